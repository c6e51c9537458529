// Float to integer steps shared by the rectangle and region code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zn_geometry {

// A whole-valued float as a 32-bit integer, held to the integer range; NaN
// becomes 0.
inline int32_t ClampToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

inline int32_t FloorToInt(float value) { return ClampToInt(std::floor(value)); }
inline int32_t CeilToInt(float value) { return ClampToInt(std::ceil(value)); }

// A 64-bit result held to the 32-bit range.
inline int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace zn_geometry
