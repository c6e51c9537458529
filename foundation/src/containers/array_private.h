// Array internals exposed for tests.
#pragma once

#include "foundation/array.h"

// The number of slots of the table that holds the array's entries (the
// shared table for an indirect array).
uint32_t ZnArrayGetCapacity(ZnArrayRef array);
// True when the array is mutable and shares the table of an immutable array.
bool ZnArrayIsIndirect(ZnArrayRef array);
