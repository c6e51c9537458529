// Float to integer steps of the rasteriser, written out so that they stay
// inline (the C library's rounding functions are calls here). Callers hold
// their arguments well inside the 64-bit range first.
#pragma once

#include <cstdint>

namespace kit {

inline int64_t FloorToInt64(double v) {
  int64_t t = int64_t(v);
  return double(t) > v ? t - 1 : t;
}

// Halves round up.
inline int64_t RoundToInt64(double v) { return FloorToInt64(v + 0.5); }

}  // namespace kit
