// Array internals exposed for tests.
#pragma once

#include "foundation/array.h"

// The number of slots of the table that holds the array's entries (the
// shared table for an indirect array).
uint32_t ZnArrayGetCapacity(ZnArrayRef array);
// True when the array is mutable and shares the table of an immutable array.
bool ZnArrayIsIndirect(ZnArrayRef array);

// The longest index key text: a "-" and ten digits.
constexpr uint32_t kZnArrayIndexTextMaximum = 11;
// Writes the decimal text of the index; its length.
uint32_t ZnArrayIndexFormat(int32_t index, ZnNativeChar (&r_text)[kZnArrayIndexTextMaximum]);
// The hash that the name of the index's decimal text carries.
uint32_t ZnArrayIndexHash(int32_t index);
