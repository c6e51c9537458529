#include "allocation_failure.h"

#include <cstddef>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
}

namespace {

// Allocations left before the one that fails; 0 when nothing is armed.
int g_countdown = 0;

bool ShouldFail() { return g_countdown > 0 && --g_countdown == 0; }

}  // namespace

extern "C" void* __wrap_malloc(size_t size) { return ShouldFail() ? nullptr : __real_malloc(size); }

extern "C" void* __wrap_calloc(size_t count, size_t size) {
  return ShouldFail() ? nullptr : __real_calloc(count, size);
}

ScopedAllocationFailure::ScopedAllocationFailure(int nth) { g_countdown = nth; }

ScopedAllocationFailure::~ScopedAllocationFailure() { g_countdown = 0; }
