// The largest pictures the readers accept, computed in 64 bits: a side of
// 65535 pixels, 2^28 pixels a frame, and 1 GiB of composed GIF frames
// (each is a full copy of the screen). A file over a limit fails like a
// damaged one.
#pragma once

#include <cstdint>

constexpr uint32_t kZnImageMaxSide = 65535;
constexpr uint64_t kZnImageMaxPixels = uint64_t{1} << 28;
constexpr uint64_t kZnImageMaxComposedBytes = uint64_t{1} << 30;

inline bool ZnImageSizeIsWithinLimits(uint64_t width, uint64_t height) {
  return width <= kZnImageMaxSide && height <= kZnImageMaxSide && width * height <= kZnImageMaxPixels;
}
