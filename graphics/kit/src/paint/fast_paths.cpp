/*
 * Holds one process-wide on/off flag, initially on, read and written atomically without ordering
 * other memory accesses.
 */
#include "kit/fast_paths.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<bool> fast_paths{true};

}  // namespace

bool FastPathsEnabled() { return fast_paths.load(std::memory_order_relaxed); }

void SetFastPathsEnabled(bool enabled) { fast_paths.store(enabled, std::memory_order_relaxed); }

}  // namespace kit
