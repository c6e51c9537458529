// What the benchmarks that open a stack file on the offscreen desktop share:
// starting the engine there, opening the file as the default stack, and
// timing a job.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "windows/win32_screen.h"

// Starts the program's libraries and the engine on the offscreen desktop
// with the hooks (which must outlive the run), as the shipped program starts;
// false when the engine did not start. The libraries are started either way:
// the caller finalises them, and shuts the engine down when it started.
inline bool ZnBenchStartOffscreenEngine(ZnEngineModeHooks* hooks) {
  ZnWin32Screen::UseOffscreenDesktop(true);
  ZnProgramInstallLibraries();
  ZnEngineSetModeHooks(hooks);
  if (!ZnEngineInitializeLibraries()) return false;
  ZnStringRef program = nullptr;
  if (!ZnStringCreateWithCString("/opt/kestrova/kestrova", &program)) return false;
  ZnStringRef arguments[] = {program};
  ZnStringRef environment[] = {nullptr};
  const bool started = ZnEngineInitialize(1, arguments, environment);
  ZnValueRelease(program);
  return started;
}

// Loads the stack file at the path, makes it the default stack and opens
// it; kZnDispatchFailed when it cannot be loaded.
inline int32_t ZnBenchOpenStackFile(const std::string& path, ZnStack** r_stack) {
  ZnStringRef name = nullptr;
  if (!ZnStringCreateWithCString(path.c_str(), &name)) return kZnDispatchFailed;
  const int32_t status = ZnDispatch::Get()->LoadStackFromPath(name, r_stack);
  ZnValueRelease(name);
  if (status != kZnDispatchOk || *r_stack == nullptr) return kZnDispatchFailed;
  Zndefaultstack.Set(*r_stack);
  Znstaticdefaultstack.Set(*r_stack);
  (*r_stack)->Open();
  return kZnDispatchOk;
}

// The wall time of one run of the job, in seconds.
inline double ZnBenchSeconds(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
