// The frame every blit kernel shares: rows of pixels, the result of the ink
// for each pixel, then the opacity step. An ink is a type with
//   static uint32_t Result(uint32_t d, uint32_t s)
// giving the pixel before the opacity step; the frame is a template over it
// so that the per-pixel arithmetic is expanded in the loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "inks/ink_arithmetic.h"

namespace zn_kernel {

inline uint32_t* RowAt(void* base, int32_t stride, uint32_t row) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(base) + static_cast<ptrdiff_t>(stride) * row);
}

inline const uint32_t* RowAt(const void* base, int32_t stride, uint32_t row) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(base) +
                                           static_cast<ptrdiff_t>(stride) * row);
}

template <class Ink>
void RunInkKernel(void* dst, int32_t dst_stride, const void* src, int32_t src_stride, uint32_t width,
                  uint32_t height, uint8_t opacity) {
  if (opacity == 0) return;
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* d = RowAt(dst, dst_stride, y);
    const uint32_t* s = RowAt(src, src_stride, y);
    if (opacity == 255) {
      for (uint32_t x = 0; x < width; ++x) d[x] = Ink::Result(d[x], s[x]);
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t old = d[x];
        d[x] = zn_ink::Fade(Ink::Result(old, s[x]), old, opacity);
      }
    }
  }
}

// Source over as every table has it: declared here, built with vector
// arithmetic in source_over_kernel.cpp.
void SourceOverKernel(void* dst, int32_t dst_stride, const void* src, int32_t src_stride, uint32_t width,
                      uint32_t height, uint8_t opacity);

}  // namespace zn_kernel
