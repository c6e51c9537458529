// The project beside the engine, read as a script-only stack: any bytes,
// decoded as UTF-8, give either a stack name and its script or a refusal,
// never a crash, a read past the text or a leak.
#include <cstdint>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "script/script_startup.h"
#include "start/project_startup_standin.h"

namespace {

constexpr size_t kMaximumInput = 64 * 1024;

void StartScript() {
  static const bool started = [] {
    FuzzStartFoundation();
    return ZnScriptInitialize();
  }();
  FuzzCheck(started, "the script library starts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  StartScript();
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(data, static_cast<uint32_t>(size), kZnStringEncodingUTF8, false, &text)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return 0;
  }
  ZnStringRef name = nullptr;
  ZnStringRef script = nullptr;
  if (ZnParseScriptOnlyStack(text, &name, &script)) {
    FuzzCheck(name != nullptr && script != nullptr, "a stack has a name and a script");
    FuzzCheck(ZnStringGetLength(script) <= ZnStringGetLength(text), "the script lies within the text");
  } else {
    FuzzCheck(name == nullptr && script == nullptr, "a refusal gives nothing");
  }
  ZnValueRelease(name);
  ZnValueRelease(script);
  ZnValueRelease(text);
  return 0;
}
