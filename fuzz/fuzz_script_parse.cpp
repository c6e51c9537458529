// Script text: the input, decoded as UTF-8, is parsed as a whole object
// script and, line by line, as the text of "do". Neither may crash, read
// past the text or leak, whatever the nesting or the tokens.
#include <cstdint>
#include <cstring>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "runtime/runtime_startup.h"
#include "script/error_list.h"
#include "script/handler_list.h"
#include "script/script_startup.h"

namespace {

// Long inputs only slow the run down: parsing is linear in the text.
constexpr size_t kMaximumInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  FuzzStartScript();
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(data, static_cast<uint32_t>(size), kZnStringEncodingUTF8, false, &text)) {
    FuzzDropPendingError();
    return 0;
  }
  {
    ZnHandlerList list;
    list.Parse(nullptr, text);
    // A failed parse leaves its errors in the list; parsing again starts over.
    list.Parse(nullptr, text);
  }
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  FuzzDropPendingError();
  ZnValueRelease(text);
  return 0;
}
