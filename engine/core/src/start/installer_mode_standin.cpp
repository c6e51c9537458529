// Waits for the installer mode.
#include "installer_mode_standin.h"

#include "engine/engine_globals.h"
#include "engine/library_hooks.h"
#include "foundation/foundation.h"
#include "script_standin.h"

int32_t Znmodestartupstatusstandin = 0;

void ZnModeAttachConsoleStandIn() {}

void ZnModeStartupHookStandIn() {}

bool ZnModeGetStartupErrorStandIn(ZnStringRef* r_title, ZnStringRef* r_message) {
  if (!ZnStringCreateWithCString("Initialization Error", r_title)) return false;
  ZnValueRef result = Znresult == nullptr ? nullptr : Znresult->value;
  if (result != nullptr && ZnValueGetTypeCode(result) == kZnValueTypeCodeString) {
    *r_message = static_cast<ZnStringRef>(ZnValueRetain(result));
    return true;
  }
  if (!ZnStringCreateWithCString("unknown reason", r_message)) {
    ZnValueRelease(*r_title);
    return false;
  }
  return true;
}

int32_t ZnDispatchStartupStandIn() {
  const ZnEngineLibraryHooks* libraries = ZnEngineGetLibraryHooks();
  if (libraries != nullptr && libraries->start_project != nullptr) return libraries->start_project();
  return Znmodestartupstatusstandin;
}
