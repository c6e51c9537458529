// Waits for the installer mode.
#include "installer_mode_standin.h"

#include "engine/engine_globals.h"
#include "engine/library_hooks.h"
#include "foundation/foundation.h"
#include "script_standin.h"

int32_t Znmodestartupstatusstandin = 0;

void ZnModeAttachConsoleStandIn() {}

void ZnModeStartupHookStandIn() {}

int32_t ZnDispatchStartupStandIn() {
  const ZnEngineLibraryHooks* libraries = ZnEngineGetLibraryHooks();
  if (libraries != nullptr && libraries->start_project != nullptr) return libraries->start_project();
  return Znmodestartupstatusstandin;
}
