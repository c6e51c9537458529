// The table of squared differences and the search that uses it.
#pragma once

#include <cstdint>

#include "images/quantise.h"

// Entry [a × 256 + b] is (a − b)²; null when it cannot be made (the
// out-of-memory error is then pending).
const uint32_t* ZnImageSquaredDifferences();
uint32_t ZnImageNearestWithTable(const uint32_t* squares, uint32_t red, uint32_t green, uint32_t blue,
                                 const ZnImageIndexedColor* colors, uint32_t count);
