// The libraries above the engine core that the program's start-up and
// shutdown drive: they start once the foundation runs and stop before it
// does, and the running mode's start-up (the dispatcher's, which opens the
// embedded project) runs at the end of engine start-up. The object model
// installs them at its start-up (ZnEngineSetLibraryHooks); without them the
// engine starts with nothing above it and opens no project.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnEngineLibraryHooks {
  // After the foundation and its system layer: false fails the start.
  bool (*initialize)();
  // The mode's start-up: 0 on success, 2 on failure (with the failure text
  // in the result).
  int32_t (*start_project)();
  // Engine shutdown deletes the project's objects with the dispatcher, before
  // the deletion pools drain.
  void (*stop_project)();
  // After engine shutdown, before the foundation stops.
  void (*finalize)();
  // Whether a stack is still open: the main loop goes on while one is.
  bool (*has_open_stacks)();
  // The mode's report of a failed start-up (title and message); without it
  // the reason is unknown.
  bool (*get_startup_error_report)(ZnStringRef* r_title, ZnStringRef* r_message);
  // The script globals that start-up makes ("$0" to "$n", "$#" and the
  // environment's "$NAME"): stores the value in the script library's global
  // of that name, made when missing; false fails the start.
  bool (*set_script_global)(ZnNameRef name, ZnValueRef value);
  // Whether the script library has any global yet.
  bool (*script_globals_exist)();
  // Leaves the reason of a failed engine start-up in the result, where the
  // mode's report finds it.
  void (*set_startup_failure)(ZnStringRef reason);
};

// Installs the hooks (the table is the caller's and must outlive its use);
// null removes them.
void ZnEngineSetLibraryHooks(const ZnEngineLibraryHooks* hooks);
const ZnEngineLibraryHooks* ZnEngineGetLibraryHooks();
