// The libraries above the engine core that the program's start-up and
// shutdown drive: they start once the foundation runs and stop before it
// does, and the running mode's start-up (the dispatcher's, which opens the
// embedded project) runs at the end of engine start-up. The object model
// installs them at its start-up (ZnEngineSetLibraryHooks); without them the
// engine starts with nothing above it and opens no project.
#pragma once

#include <cstdint>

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
};

// Installs the hooks (the table is the caller's and must outlive its use);
// null removes them.
void ZnEngineSetLibraryHooks(const ZnEngineLibraryHooks* hooks);
const ZnEngineLibraryHooks* ZnEngineGetLibraryHooks();
