// What the benchmarks that open a stack file on the offscreen desktop share:
// opening it as the default stack, and timing a job.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/stack.h"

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
