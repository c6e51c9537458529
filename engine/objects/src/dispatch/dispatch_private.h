// What the dispatcher's loading and saving share among themselves.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/stack.h"

class ZnSystemFileHandle;
using ZnIOHandle = ZnSystemFileHandle;

// byte_count bytes of the handle (-1: up to the end of the data) in a new
// block (the caller frees it with ZnMemoryDeallocate; null for none). The
// block grows with what arrives, never by what a count only claims. False
// when reading fails or fewer bytes than asked arrive.
bool ZnDispatchReadBytes(ZnIOHandle* handle, int64_t byte_count, uint8_t** r_bytes, uint32_t* r_count);

// The result holds a text (not empty).
bool ZnDispatchResultIsSet();

// Calls the visit with each stack of the ring until it answers false; a
// stack appended meanwhile is visited too. False when a visit answered
// false.
template <typename Visit>
bool ZnDispatchEachStack(ZnStack* ring, Visit visit) {
  ZnStack* stack = ring;
  if (stack == nullptr) return true;
  do {
    ZnStack* next = static_cast<ZnStack*>(stack->Next());
    if (!visit(stack)) return false;
    stack = next;
  } while (stack != ring);
  return true;
}
