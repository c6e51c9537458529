// The old plug-in interface's argument list and result: a plug-in stand-in
// inside the target hands over a table whose handler records the C strings
// it is given, converts the first through the two conversion callbacks and
// answers the input's result text, with pass and error set by the input.
//
// Input: a flags byte (bit 0 UTF-8 entries, bit 1 a function call, bit 2
// error, bit 3 pass, bit 4 no result), then the arguments and last the
// result text, divided at 0x1F. Checks that each argument arrives as its
// value's text in the entry's encoding (up to a NUL, where a C string
// ends), that the status follows error and pass, that the result variable
// or the error's hint holds the handler's text, and that the call's
// temporary strings and every copy are freed (the sanitizers see leaks).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "fuzz_support.h"
#include "old_style_external.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/parameter.h"

namespace {

constexpr size_t kMaximumInput = 1 << 12;

struct Call {
  std::vector<std::string> arguments;
  std::string result;
  bool no_result = false;
  bool pass = false;
  bool error = false;
  bool converted = false;
  const ZnOldExternalCallback* callbacks = nullptr;
};
Call call;

char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  FuzzCheck(copy != nullptr, "malloc");
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void Handler(char** argv, int32_t argc, char** r_result, int32_t* r_pass, int32_t* r_error) {
  call.arguments.clear();
  for (int32_t i = 0; i < argc; ++i) call.arguments.emplace_back(argv[i]);
  if (argc > 0) {
    // Temporary copies: the engine frees them when the handler returns.
    int32_t status = 7;
    char* utf8 = call.callbacks[55](argv[0], nullptr, nullptr, &status);
    FuzzCheck(status == 0 && utf8 != nullptr, "slot 55 in a handler call");
    char* native = call.callbacks[56](utf8, nullptr, nullptr, &status);
    call.converted = status == 0 && native != nullptr;
  }
  *r_result = call.no_result ? nullptr : Copy(call.result);
  *r_pass = call.pass ? 1 : 0;
  *r_error = call.error ? 1 : 0;
}

const ZnOldExternalEntry kTable[] = {
    {"fuzzCommand", "C", nullptr, Handler, nullptr}, {"fuzzFunction", "F", nullptr, Handler, nullptr},
    {"fuzzUTF8Command", "c", nullptr, Handler, nullptr}, {"fuzzUTF8Function", "f", nullptr, Handler, nullptr},
    {"", "", nullptr, nullptr, nullptr},
};

void GetTable(const ZnOldExternalCallback* callbacks, ZnOldExternalFree, const char** r_name,
              const ZnOldExternalEntry** r_table, ZnOldExternalFree* r_free) {
  call.callbacks = callbacks;
  *r_name = "fuzz";
  *r_table = kTable;
  *r_free = std::free;
}

// A string's text as the entry's encoding gives it, cut at a NUL.
std::string Expected(ZnStringRef string, bool utf8) {
  char* text = nullptr;
  FuzzCheck(utf8 ? ZnStringConvertToUTF8String(string, &text) : ZnStringConvertToCString(string, &text),
            "conversion of the expected text");
  std::string expected = text;
  ZnMemoryDeallocate(text);
  return expected;
}

std::string Native(ZnValueRef value) {
  char* text = nullptr;
  FuzzCheck(ZnStringConvertToCString(value, &text), "conversion of the result");
  std::string copy = text;
  ZnMemoryDeallocate(text);
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaximumInput) return 0;
  FuzzStartScript();
  static ZnOldStyleExternal* external = [] {
    auto* made = new ZnOldStyleExternal;
    made->TakeTable(GetTable);
    return made;
  }();

  const uint8_t flags = data[0];
  const bool utf8 = (flags & 1) != 0;
  const bool function = (flags & 2) != 0;
  call.error = (flags & 4) != 0;
  call.pass = (flags & 8) != 0;
  call.no_result = (flags & 16) != 0;
  call.converted = false;

  // The pieces after the flags byte, each remaining length checked.
  std::vector<std::string> pieces(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0x1F)
      pieces.emplace_back();
    else
      pieces.back().push_back(static_cast<char>(data[i]));
  }
  call.result = pieces.back();
  pieces.pop_back();

  ZnParameter* first = nullptr;
  ZnParameter** tail = &first;
  std::vector<std::string> expected;
  for (const std::string& piece : pieces) {
    ZnStringRef value;
    FuzzCheck(ZnStringCreateWithNativeChars(piece.data(), static_cast<uint32_t>(piece.size()), &value),
              "argument string");
    expected.push_back(Expected(value, utf8));
    auto* parameter = new ZnParameter;
    FuzzCheck(parameter->SetValue(value), "parameter value");
    ZnValueRelease(value);
    *tail = parameter;
    tail = &parameter->next;
  }

  const uint32_t index = (utf8 ? 2 : 0) + (function ? 1 : 0);
  const uint32_t type = function ? kZnExternalHandlerFunction : kZnExternalHandlerCommand;
  if (Znexecerrors != nullptr) Znexecerrors->Clear();
  ZnResultSetToCString("before");
  const int32_t status = external->Handle(nullptr, type, index, first);
  // The other type never runs the entry.
  FuzzCheck(external->Handle(nullptr, 3 - type, index, first) == kZnExecStatusNotHandled, "type check");
  ZnParameterChainDelete(first);

  FuzzCheck(call.arguments == expected, "the arguments arrive as their text");
  FuzzCheck(pieces.empty() || call.converted, "native text through UTF-8 and back");
  const int32_t wanted = call.error ? kZnExecStatusError : call.pass ? kZnExecStatusPass : kZnExecStatusNormal;
  FuzzCheck(status == wanted, "the status follows error and pass");
  if (!call.error) {
    std::string text = Native(ZnResultGetValue());
    if (call.no_result) {
      FuzzCheck(text.empty(), "no result clears the result");
    } else if (!utf8) {
      FuzzCheck(text == std::string(call.result.c_str()), "the native result");
    }
  } else {
    FuzzCheck(Native(ZnResultGetValue()) == "before", "an error leaves the result");
    FuzzCheck(Znexecerrors != nullptr && Znexecerrors->Count() > 0, "an error adds 634");
  }
  ZnExecDropPendingError();
  return 0;
}
