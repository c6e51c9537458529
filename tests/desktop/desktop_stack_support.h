// What the desktop tests share: the engine started over the program's
// libraries, whose start-up opens a script-only stack from a file as the
// default stack, and stopped again.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_startup.h"

#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"

inline ZnStringRef DesktopTestString(const std::string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text.c_str(), &string));
  return string;
}

// Loads the stack at PATH, makes it the default stack and opens it.
inline int32_t DesktopTestOpenStack(const std::string& path, ZnStack** r_stack) {
  ZnStringRef name = DesktopTestString(path);
  int32_t status = ZnDispatch::Get()->LoadStackFromPath(name, r_stack);
  ZnValueRelease(name);
  if (status != kZnDispatchOk || *r_stack == nullptr) return kZnDispatchFailed;
  Zndefaultstack.Set(*r_stack);
  Znstaticdefaultstack.Set(*r_stack);
  (*r_stack)->Open();
  return kZnDispatchOk;
}

// Starts the engine over the program's libraries with HOOKS as its mode;
// false when it did not start.
inline bool DesktopTestStartEngine(ZnEngineModeHooks* hooks) {
  ZnProgramInstallLibraries();
  ZnEngineSetModeHooks(hooks);
  if (!ZnEngineInitializeLibraries()) return false;
  ZnStringRef argv[] = {DesktopTestString("/opt/kestrova/kestrova")};
  ZnStringRef envp[] = {nullptr};
  const bool started = ZnEngineInitialize(1, argv, envp);
  ZnValueRelease(argv[0]);
  return started;
}

// Shuts down what DesktopTestStartEngine started.
inline void DesktopTestStopEngine(bool started) {
  if (started) ZnEngineShutdown();
  ZnEngineFinalizeLibraries();
  ZnProgramRemoveLibraries();
}
