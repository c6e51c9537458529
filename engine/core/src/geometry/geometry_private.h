// Holding computed geometry to the stored ranges, shared by the rectangle and
// point code.
#pragma once

#include <cstdint>

// Coordinates stop at ±32767: -32768 is reserved for gap markers.
constexpr int64_t kZnCoordinateMax = 32767;
constexpr int64_t kZnCoordinateMin = -32767;
constexpr int64_t kZnSizeMax = 65535;

constexpr int16_t ZnClampCoordinate(int64_t value) {
  return static_cast<int16_t>(value < kZnCoordinateMin ? kZnCoordinateMin
                                                       : (value > kZnCoordinateMax ? kZnCoordinateMax : value));
}

constexpr uint16_t ZnClampSize(int64_t value) {
  return static_cast<uint16_t>(value < 0 ? 0 : (value > kZnSizeMax ? kZnSizeMax : value));
}
