// The byte shuffles between red-green-blue rows and pixels (blue, green,
// red, alpha in memory). The shuffling loops read and write 16 bytes at a
// time, of which 12 are RGB: they stop while those 16 bytes still lie
// inside the row, and the plain loop does the rest.
#include "bitmaps/rgb_rows.h"

#include <tmmintrin.h>

namespace {

void FromRGBPlain(const uint8_t* rgb, uint32_t from, uint32_t width, uint32_t* pixels) {
  for (uint32_t x = from; x < width; ++x) {
    const uint8_t* in = rgb + size_t(x) * 3;
    pixels[x] = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
}

void ToRGBPlain(const uint32_t* pixels, uint32_t from, uint32_t width, uint8_t* rgb) {
  for (uint32_t x = from; x < width; ++x) {
    const uint32_t pixel = pixels[x];
    uint8_t* out = rgb + size_t(x) * 3;
    out[0] = uint8_t(pixel >> 16);
    out[1] = uint8_t(pixel >> 8);
    out[2] = uint8_t(pixel);
  }
}

__attribute__((target("ssse3"))) void FromRGBShuffled(const uint8_t* rgb, uint32_t width, uint32_t* pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  uint32_t x = 0;
  // Reads bytes 3x to 3x + 15: inside the row while x + 6 <= width.
  for (; x + 6 <= width; x += 4) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + size_t(x) * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), _mm_or_si128(_mm_shuffle_epi8(in, order), opaque));
  }
  FromRGBPlain(rgb, x, width, pixels);
}

__attribute__((target("ssse3"))) void ToRGBShuffled(const uint32_t* pixels, uint32_t width, uint8_t* rgb) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  uint32_t x = 0;
  // Writes bytes 3x to 3x + 15 (the last four are written again by the
  // next step): inside the row while x + 6 <= width.
  for (; x + 6 <= width; x += 4) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + size_t(x) * 3), _mm_shuffle_epi8(in, order));
  }
  ToRGBPlain(pixels, x, width, rgb);
}

bool CanShuffle() {
  static const bool can = __builtin_cpu_supports("ssse3");
  return can;
}

}  // namespace

void ZnImageRowFromRGB(const uint8_t* rgb, uint32_t width, uint32_t* pixels) {
  if (CanShuffle()) {
    FromRGBShuffled(rgb, width, pixels);
  } else {
    FromRGBPlain(rgb, 0, width, pixels);
  }
}

void ZnImageRowToRGB(const uint32_t* pixels, uint32_t width, uint8_t* rgb) {
  if (CanShuffle()) {
    ToRGBShuffled(pixels, width, rgb);
  } else {
    ToRGBPlain(pixels, 0, width, rgb);
  }
}
