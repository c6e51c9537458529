// Text chunks: chunk expressions (type, position or range or ordinal,
// delimiters) run over random text, both through the range functions and
// through scripts that evaluate, put into and delete chunks of a variable.
// Every mark must stay inside its text, every copy must be a piece of it,
// and puts and deletes must change the text by no more than they say.
//
// Input: byte 0 picks the text's form and the delimiters, byte 1 the chunk
// type, byte 2 the form (position, range or ordinal) and flags, bytes 3-10
// two signed 32-bit positions (small ones are taken near the text's length),
// byte 11 a second, coarser chunk type for nesting; the rest is the text.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/text_chunks.h"
#include "script/variable.h"

namespace {

constexpr size_t kHeader = 12;
constexpr size_t kMaximumText = 4096;

const char* const kTypeWords[] = {"line", "paragraph", "sentence", "item",     "word",    "trueword",
                                  "token", "char",     "codepoint", "codeunit", "byte"};
const char* const kOrdinalWords[] = {"first", "third", "tenth", "last", "middle", "any", "next", "this"};
const uint32_t kOrdinals[] = {11, 13, 20, 21, 24, 25, 22, 10};
// Delimiters, as UTF-8: the empty one, one and two units, native and not.
const char* const kDelimiters[] = {",", ";", "ab", "", "\n", "\xc3\xa9", "\xce\xa9", "||"};

ZnStringRef MakeUtf8(const char* text) {
  ZnStringRef string = nullptr;
  ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                          kZnStringEncodingUTF8, false, &string);
  return string;
}

int32_t ReadInt32(const uint8_t* bytes) {
  uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(value);
}

// Positions near the text's length, except the extremes, which test the
// 64-bit padding arithmetic and its limit: from two units on, padding up to
// line 2^31 - 1 always passes the limit, so nothing huge is allocated.
int32_t Position(int32_t raw, uint32_t length) {
  if ((raw == INT32_MAX && length >= 2) || raw == INT32_MIN) return raw;
  int32_t span = static_cast<int32_t>(length) + 8;
  return raw % (span + 1);
}

// The mark functions directly: every mark stays inside its text.
void RunMarks(ZnExecContext& context, ZnStringRef text, uint32_t type, uint32_t form, int32_t first, int32_t last,
              uint32_t ordinal) {
  for (int pass = 0; pass < 3; ++pass) {
    ZnTextMark mark;
    mark.Reset(ZnValueRetain(text));
    const bool pad = pass == 1;
    const bool include = pass == 2;
    bool marked = false;
    if (form == 2) {
      marked = ZnChunkMarkOrdinal(context, type, ordinal, pad, include, false, mark);
    } else if (pass == 0 && (type == kZnChunkTypeLine || type == kZnChunkTypeItem)) {
      marked = ZnChunkMarkDelimitedRange(context, type,
                                         type == kZnChunkTypeLine ? context.GetLineDelimiter()
                                                                  : context.GetItemDelimiter(),
                                         first, last, mark);
    } else {
      marked = ZnChunkMarkRange(context, type, first, form == 1 ? last : first, pad, include, false, mark);
    }
    context.status = kZnExecStatusNormal;
    FuzzDropPendingError();
    if (!marked) continue;
    FuzzCheck(mark.start <= mark.end && mark.end <= mark.Length(), "a mark stays inside its text");
    if (mark.HoldsData()) {
      ZnDataRef piece = nullptr;
      FuzzCheck(ZnChunkCopyDataRange(context, static_cast<ZnDataRef>(mark.text), mark.start, mark.end, &piece),
                "marked bytes copy");
      FuzzCheck(ZnDataGetLength(piece) == mark.end - mark.start, "the copy holds the marked bytes");
      ZnValueRelease(piece);
    } else {
      ZnStringRef piece = nullptr;
      FuzzCheck(ZnChunkCopySubstring(context, static_cast<ZnStringRef>(mark.text), mark.start, mark.end, &piece),
                "a marked range copies");
      FuzzCheck(ZnStringGetLength(piece) == mark.end - mark.start, "the copy holds the marked units");
      ZnValueRelease(piece);
    }
    // A byte chunk's data may be shorter than the text it came from.
    if (!pad && !mark.HoldsData())
      FuzzCheck(mark.growth == 0 && mark.Length() == ZnStringGetLength(text), "only padding grows a text");
  }
  uint32_t count = 0;
  if (ZnChunkTypeIsText(type) && type != kZnChunkTypeByte && ZnChunkCountInString(context, type, text, &count))
    FuzzCheck(count <= ZnStringGetLength(text), "no more chunks than units");
  context.status = kZnExecStatusNormal;
  FuzzDropPendingError();
}

// The same chunk through a script over the variable gText: evaluated, put
// into and deleted.
void RunScript(ZnExecContext& context_template, ZnStringRef text, const std::string& chunk) {
  const std::string script =
      "global gText, gOut, gPut, gDeleted\n"
      "on f\n"
      "  put " + chunk + " of gText into gOut\n"
      "  put gText into gPut\n"
      "  put \"V\" into " + chunk + " of gPut\n"
      "  put gText into gDeleted\n"
      "  delete " + chunk + " of gDeleted\n"
      "end f\n";
  ZnStringRef source = MakeUtf8(script.c_str());
  ZnStringRef name_text = MakeUtf8("f");
  ZnNameRef name = nullptr;
  FuzzCheck(source != nullptr && name_text != nullptr && ZnNameCreate(name_text, &name), "script text");
  ZnVariable* variables[4] = {};
  const char* const kNames[] = {"gText", "gOut", "gPut", "gDeleted"};
  for (int i = 0; i < 4; ++i) {
    ZnStringRef variable_name = MakeUtf8(kNames[i]);
    ZnNameRef interned = nullptr;
    FuzzCheck(ZnNameCreate(variable_name, &interned) && ZnGlobalVariableFindOrCreate(interned, &variables[i]),
              "globals");
    ZnValueRelease(interned);
    ZnValueRelease(variable_name);
    variables[i]->Clear();
  }
  variables[0]->SetValue(text);
  {
    ZnHandlerList list;
    ZnHandler* handler = nullptr;
    if (list.Parse(nullptr, source) && list.FindHandler(kZnHandlerKindMessage, name, &handler) == 1) {
      ZnExecContext context(nullptr, &list, handler);
      context.SetItemDelimiter(context_template.GetItemDelimiter());
      context.SetLineDelimiter(context_template.GetLineDelimiter());
      handler->Execute(context, nullptr);
      const uint32_t length = ZnStringGetLength(text);
      ZnExecContext plain;
      ZnStringRef out = nullptr;
      if (!variables[1]->IsEmpty() && ZnExecConvertToString(plain, variables[1]->GetValue(), &out)) {
        FuzzCheck(ZnStringGetLength(out) <= length, "a chunk is no longer than its text");
        ZnValueRelease(out);
      }
      ZnStringRef deleted = nullptr;
      if (!variables[3]->IsEmpty() && ZnExecConvertToString(plain, variables[3]->GetValue(), &deleted)) {
        FuzzCheck(ZnStringGetLength(deleted) <= length, "a delete never grows the text");
        ZnValueRelease(deleted);
      }
    }
  }
  for (ZnVariable* variable : variables) variable->Clear();
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  FuzzDropPendingError();
  ZnValueRelease(name);
  ZnValueRelease(name_text);
  ZnValueRelease(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader || size - kHeader > kMaximumText) return 0;
  FuzzStartScript();
  const uint8_t* body = data + kHeader;
  const uint32_t body_size = static_cast<uint32_t>(size - kHeader);
  ZnStringRef text = nullptr;
  uint32_t encoding = (data[0] & 1) != 0 ? kZnStringEncodingUTF16LE : kZnStringEncodingUTF8;
  if (!ZnStringCreateWithBytes(body, body_size & ((data[0] & 1) != 0 ? ~1u : ~0u), encoding, false, &text)) {
    FuzzDropPendingError();
    return 0;
  }
  ZnExecContext context;
  ZnStringRef item = MakeUtf8(kDelimiters[(data[0] >> 1) & 7]);
  ZnStringRef line = MakeUtf8(kDelimiters[(data[0] >> 4) & 7]);
  context.SetItemDelimiter(item);
  context.SetLineDelimiter(line);
  if ((data[0] & 0x80) != 0) context.string_options = kZnStringOptionExact;

  const uint32_t type_index = data[1] % 11;
  const uint32_t type = kZnChunkTypeLine + type_index;
  const uint32_t form = data[2] % 3;
  const uint32_t length = ZnStringGetLength(text);
  const int32_t first = Position(ReadInt32(data + 3), length);
  const int32_t last = Position(ReadInt32(data + 7), length);
  const uint32_t ordinal_index = (data[2] >> 2) % 8;
  RunMarks(context, text, type, form, first, last, kOrdinals[ordinal_index]);

  // The script form, nested inside a coarser part when byte 11 names one.
  std::string chunk;
  if (form == 2)
    chunk = std::string("the ") + kOrdinalWords[ordinal_index] + " " + kTypeWords[type_index];
  else if (form == 1)
    chunk = std::string(kTypeWords[type_index]) + " " + std::to_string(first) + " to " + std::to_string(last);
  else
    chunk = std::string(kTypeWords[type_index]) + " " + std::to_string(first);
  const uint32_t outer = data[11] % 12;
  if (outer < type_index) chunk += std::string(" of ") + kTypeWords[outer] + " " + std::to_string(1 + data[11] / 12);
  RunScript(context, text, chunk);

  ZnValueRelease(item);
  ZnValueRelease(line);
  ZnValueRelease(text);
  FuzzDropPendingError();
  return 0;
}
