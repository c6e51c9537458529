// The hooks through which statements reach what the running mode provides.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// Forms of the put hook.
enum : uint32_t {
  kZnModePutFormInto = 1,
  kZnModePutFormAfter = 2,
  kZnModePutFormBefore = 3,
  // A put without a destination.
  kZnModePutFormOutput = 4,
};

// Puts the value into the message variable "msg" (forms 1 and 4), after its
// value (2) or before it (3). False for any other form, or when there is no
// message variable or the store fails; the caller raises its own error.
bool ZnModePutIntoMessage(ZnExecContext& context, uint32_t form, ZnValueRef value);
