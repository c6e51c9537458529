// Where start-up's script globals go.
#include "startup_globals.h"

#include "engine/library_hooks.h"
#include "script_standin.h"

namespace {

const ZnEngineLibraryHooks* ScriptLibrary() {
  const ZnEngineLibraryHooks* libraries = ZnEngineGetLibraryHooks();
  return libraries != nullptr && libraries->set_script_global != nullptr ? libraries : nullptr;
}

}  // namespace

bool ZnEngineSetStartupGlobal(ZnNameRef name, ZnValueRef value) {
  if (const ZnEngineLibraryHooks* libraries = ScriptLibrary()) return libraries->set_script_global(name, value);
  ZnVariableStandIn* variable;
  if (!ZnGlobalVariableFindOrCreateStandIn(name, &variable)) return false;
  ZnVariableStandInSetValue(variable, value);
  return true;
}

bool ZnEngineStartupGlobalsExist() {
  if (const ZnEngineLibraryHooks* libraries = ScriptLibrary()) return libraries->script_globals_exist();
  return ZnGlobalVariablesStandInExist();
}
