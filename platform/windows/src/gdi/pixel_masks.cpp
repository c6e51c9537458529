// Pixels and masks, and ANSI text as UTF-16.
#include "windows/pixel_masks.h"

#include <cstring>

#include "foundation/foundation.h"
#include "winapi/user.h"

// Makes the pixels under set mask bits opaque with their colour kept, and clears the others to 0
// entirely. Mask bits run from the highest bit of each byte.
void ZnBitmaskApplyToPixels(uint32_t* x_pixels, uint32_t pixel_stride, const uint8_t* mask, uint32_t mask_stride,
                            uint32_t first_bit, uint32_t width, uint32_t height) {
  uint32_t pixel_step = pixel_stride & ~3u;
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(x_pixels) + static_cast<size_t>(y) * pixel_step);
    const uint8_t* bytes = mask + static_cast<size_t>(y) * mask_stride;
    // Only the position within a byte is taken from first_bit, so mask must already point at the
    // byte that holds it: 10 starts at bit 0x20.
    uint32_t bit = 0x80u >> (first_bit & 7);
    for (uint32_t x = 0; x < width; ++x) {
      row[x] = (*bytes & bit) != 0 ? row[x] | 0xFF000000u : 0;
      bit >>= 1;
      if (bit == 0) {
        bit = 0x80;
        ++bytes;
      }
    }
  }
}

// Sets a bit where alpha is strictly above the threshold, so a threshold of 255 sets none.
void ZnBitmaskFromAlpha(const uint32_t* pixels, uint32_t pixel_stride, uint8_t* r_mask, uint32_t mask_stride,
                        uint32_t width, uint32_t height, uint8_t threshold) {
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pixel_stride);
    uint8_t* bytes = r_mask + static_cast<size_t>(y) * mask_stride;
    uint8_t value = 0;
    uint32_t bit = 0x80;
    for (uint32_t x = 0; x < width; ++x) {
      if ((row[x] >> 24) > threshold) value = static_cast<uint8_t>(value | bit);
      bit >>= 1;
      if (bit == 0) {
        *bytes++ = value;
        value = 0;
        bit = 0x80;
      }
    }
    // Writes the last, partly filled byte: 10 pixels give two bytes, 8 pixels just one. Padding up
    // to mask_stride is left as it was.
    if (bit != 0x80) *bytes = value;
  }
}

void ZnAlphaMaskFromPixels(const uint32_t* pixels, uint32_t pixel_stride, uint8_t* r_mask, uint32_t mask_stride,
                           uint32_t width, uint32_t height) {
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pixel_stride);
    uint8_t* values = r_mask + static_cast<size_t>(y) * mask_stride;
    for (uint32_t x = 0; x < width; ++x) values[x] = static_cast<uint8_t>(row[x] >> 24);
  }
}

// The caller owns the returned block. A conversion that yields no units gives an empty string;
// null means that no memory was had.
char16_t* ZnWin32AnsiToWide(const char* bytes, int32_t count) {
  // The first call only measures, so the block can be allocated at the right size with one unit
  // more for the terminator.
  int units = MultiByteToWideChar(CP_ACP, 0, bytes, count, nullptr, 0);
  if (units < 0) return nullptr;
  void* block = nullptr;
  if (!ZnMemoryAllocate((static_cast<size_t>(units) + 1) * sizeof(char16_t), &block)) return nullptr;
  auto* wide = static_cast<char16_t*>(block);
  if (units > 0) MultiByteToWideChar(CP_ACP, 0, bytes, count, wide, units);
  wide[units] = 0;
  return wide;
}
