// The two words every foundation value starts with, and the inline forms of
// retaining, releasing and copying that the program's own hot paths use
// (the interpreter copies and drops values at every step; a call for each
// would cost more than the count it changes). Internal to the program: the
// exported API keeps the functions of value.h.
#pragma once

#include "foundation/api.h"

struct ZnValue {
  uint32_t references;
  // Bits 28-31: type code; bit 27: interned; bits 0-26: owned by the type.
  uint32_t flags;
};

// Runs the type's finaliser and frees or recycles the cell (the last
// reference went).
void ZnValueDestroy(ZnValueRef value);

inline ZnValueRef ZnValueRetainInline(ZnValueRef value) {
  value->references += 1;
  return value;
}

// ZnValueRelease: null is fine.
inline void ZnValueReleaseInline(ZnValueRef value) {
  if (value == nullptr) return;
  if (value->references > 1) {
    value->references -= 1;
    return;
  }
  ZnValueDestroy(value);
}

inline uint32_t ZnValueTypeCodeInline(ZnValueRef value) { return value->flags >> 28; }
