// Scales in the media records: a real stored as a 32-bit integer, the value
// times 65535 (not 65536) taken toward zero.
#pragma once

#include <cstdint>

// The stored number of a scale; INT32_MIN when it does not fit. A scale
// read from a record (the stored number divided by 65535) gives that
// number back, although the product may come out a rounding error below it.
int32_t ZnMediaScaleToStored(double scale);

// The scale a stored number stands for.
double ZnMediaScaleFromStored(int32_t stored);
