// The windowed start-up's display.
#include "engine/display_check.h"

#include <cstdint>
#include <string>

#include "engine/engine_globals.h"
#include "engine/script_hooks.h"
#include "foundation/foundation.h"
#include "winapi/display.h"

namespace {

void DropPendingError() {
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// The reason goes to the result, from which the mode reports a failed
// start-up; without scripts the reason stays unknown.
void ReportFailure(const std::string& reason) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(reason.data()), static_cast<uint32_t>(reason.size()),
                               kZnStringEncodingUTF8, false, &text)) {
    DropPendingError();
    return;
  }
  ZnEngineScriptSetResult(text);
  ZnValueRelease(text);
}

}  // namespace

bool ZnEngineCheckDisplay() {
  char* name = nullptr;
  if (Zndisplayname != nullptr && !ZnStringConvertToUTF8String(Zndisplayname, &name)) {
    DropPendingError();
    return false;
  }
  ZnXDisplay* display = nullptr;
  std::string failure;
  bool opened = ZnXDisplayOpen(name, &display, &failure);
  ZnMemoryDeallocate(name);
  if (!opened) {
    ReportFailure(failure);
    return false;
  }
  // The window layer that keeps the display comes later: until it does, the
  // engine goes on with the base screen, as headless, once the display has
  // shown that it opens.
  ZnXDisplayClose(display);
  return true;
}
