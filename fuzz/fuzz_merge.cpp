// The merge scanner and merge itself. The input, as UTF-8, is scanned for
// blocks: every block the scanner reports must be the one a plain scan of
// the text from that position finds (the first "?>" after "<?"; for "[[",
// the first "]]" met at depth 0), and positions without a block must have
// none. Then the text is merged in a handler with a few variables: every
// byte outside the block delimiters is first mapped into a small alphabet of
// digits, operators, names and blanks, so that blocks run arithmetic and
// variable reads that always end. Checks that a merge that succeeds leaves
// the errors of its failed blocks out of the execution error list (the
// parser may accept an expression after noting parse errors, as it does
// for a key it cannot read: such a block counts as evaluated).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/runtime_startup.h"
#include "runtime/strings_merge.h"
#include "script/error_list.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/script_startup.h"

namespace {

constexpr size_t kMaximumInput = 1 << 11;

// The block a plain scan finds at the position.
ZnMergeBlock PlainBlockAt(const std::u16string& text, uint32_t at) {
  ZnMergeBlock block;
  const uint32_t length = static_cast<uint32_t>(text.size());
  if (at + 1 >= length) return block;
  if (text[at] == '<' && text[at + 1] == '?') {
    for (uint32_t i = at + 2; i + 1 < length; ++i)
      if (text[i] == '?' && text[i + 1] == '>') return ZnMergeBlock{kZnMergeBlockScript, at + 2, i, i + 2};
  } else if (text[at] == '[' && text[at + 1] == '[' && at + 4 <= length) {
    int depth = 0;
    for (uint32_t i = at + 2; i < length; ++i) {
      if (depth == 0 && text[i] == ']' && i + 1 < length && text[i + 1] == ']')
        return ZnMergeBlock{kZnMergeBlockExpression, at + 2, i, i + 2};
      depth += text[i] == '[' ? 1 : text[i] == ']' ? -1 : 0;
    }
  }
  return block;
}

void CheckScanner(const std::u16string& text) {
  ZnMergeScanner scanner(reinterpret_cast<const ZnChar*>(text.data()), static_cast<uint32_t>(text.size()));
  for (uint32_t at = 0; at < text.size(); ++at) {
    ZnMergeBlock found;
    FuzzCheck(scanner.BlockAt(at, &found), "the scanner has its memory");
    ZnMergeBlock plain = PlainBlockAt(text, at);
    FuzzCheck(found.kind == plain.kind, "the scanner sees the block a plain scan sees");
    if (found.kind == kZnMergeBlockNone) continue;
    FuzzCheck(found.content_start == plain.content_start && found.content_end == plain.content_end &&
                  found.end == plain.end,
              "the scanner's block is the plain scan's");
    FuzzCheck(found.end <= text.size(), "a block ends inside the text");
  }
}

// Digits, operators, names of the handler's variables and blanks.
const char kAlphabet[] = "0123456789+-*/ ()&,xyz";

std::string Mapped(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    bool delimiter = c == '[' || c == ']' || c == '<' || c == '>' || c == '?';
    text += delimiter ? c : kAlphabet[data[i] % (sizeof kAlphabet - 1)];
  }
  return text;
}

ZnStringRef MakeText(const std::string& bytes) {
  ZnStringRef string = nullptr;
  FuzzCheck(ZnStringCreateWithNativeChars(bytes.data(), static_cast<uint32_t>(bytes.size()), &string),
            "the text is made");
  return string;
}

void RunMerge(const std::string& text) {
  static const char kScript[] =
      "on main pText\n"
      "  put 1 into x\n"
      "  put 2 into y\n"
      "  put \"z\" into z\n"
      "  put merge(pText) into tMerged\n"
      "end main\n";
  ZnStringRef script = MakeText(kScript);
  ZnHandlerList list;
  FuzzCheck(list.Parse(nullptr, script), "the handler parses");
  ZnHandler* handler = nullptr;
  ZnNameRef name = nullptr;
  FuzzCheck(ZnNameCreateWithNativeChars("main", 4, &name), "the name is made");
  FuzzCheck(list.FindHandler(kZnHandlerKindMessage, name, &handler) == 1 && handler != nullptr, "main is found");
  ZnExecContext context(nullptr, &list, handler);
  ZnParameter parameter;
  ZnStringRef argument = MakeText(text);
  FuzzCheck(parameter.SetValue(argument), "the parameter is set");
  Znexecerrors->Clear();
  Znparseerrors->Clear();
  int32_t status = handler->Execute(context, &parameter);
  if (status != kZnExecStatusError) {
    FuzzCheck(Znexecerrors->Count() == 0, "a merge that succeeds leaves no execution errors");
  }
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  ZnValueRelease(argument);
  ZnValueRelease(name);
  ZnValueRelease(script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartScript();
  if (size > kMaximumInput) return 0;
  ZnStringRef utf8 = nullptr;
  FuzzCheck(ZnStringCreateWithBytes(data, static_cast<uint32_t>(size), kZnStringEncodingUTF8, false, &utf8),
            "a UTF-8 text becomes a string");
  std::u16string units(ZnStringGetLength(utf8), u'\0');
  ZnStringGetChars(utf8, 0, static_cast<uint32_t>(units.size()), reinterpret_cast<ZnChar*>(units.data()));
  ZnValueRelease(utf8);
  CheckScanner(units);
  RunMerge(Mapped(data, size));
  return 0;
}
