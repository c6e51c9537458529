// Source over, the kernel of nearly every screen update, with SSE2 (part of
// every x86-64 processor): four pixels at a time, two pixels per register
// in 16-bit lanes, rnd(x) as mulhi((x + 128), 257), which equals
// (x + 128 + ((x + 128) >> 8)) >> 8 for every x up to 65025. Blocks of four
// opaque source pixels are copied and blocks of four zero words skipped;
// both give what the arithmetic would. The two kernels outside the tables
// (unpremultiplied over and opaque copy) share the frame.
#include <emmintrin.h>

#include "graphics/ink_kernels.h"
#include "kernels/kernel_frame.h"

namespace zn_kernel {
namespace {

using namespace zn_ink;

// Each 16-bit lane rnd(x * f).
inline __m128i ScaleLanes(__m128i x, __m128i f) {
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i divider = _mm_set1_epi16(0x0101);
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, f), half), divider);
}

// 255 - alpha of each of the two pixels, in all four lanes of that pixel.
inline __m128i InverseAlphaLanes(__m128i x) {
  const __m128i byte = _mm_set1_epi16(0xff);
  x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
  x = _mm_shufflehi_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_xor_si128(x, byte);
}

// S + scale(D, 255 - sa) for four pixels.
inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i s_lo = _mm_unpacklo_epi8(s, zero);
  __m128i s_hi = _mm_unpackhi_epi8(s, zero);
  __m128i d_lo = ScaleLanes(_mm_unpacklo_epi8(d, zero), InverseAlphaLanes(s_lo));
  __m128i d_hi = ScaleLanes(_mm_unpackhi_epi8(d, zero), InverseAlphaLanes(s_hi));
  return _mm_add_epi8(s, _mm_packus_epi16(d_lo, d_hi));
}

// scale(S, c) for four pixels.
inline __m128i Thin4(__m128i s, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = ScaleLanes(_mm_unpacklo_epi8(s, zero), c);
  __m128i hi = ScaleLanes(_mm_unpackhi_epi8(s, zero), c);
  return _mm_packus_epi16(lo, hi);
}

inline bool AllZero(__m128i s) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff;
}

inline bool AllOpaque(__m128i s) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi32(-1))) & 0x8888) == 0x8888;
}

inline uint32_t OverPixel(uint32_t d, uint32_t s) { return s + Scale(d, 255 - Alpha(s)); }

void SourceOverRowOpaque(uint32_t* d, const uint32_t* s, uint32_t width) {
  uint32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    if (AllOpaque(sv)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
    } else if (!AllZero(sv)) {
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Over4(sv, dv));
    }
  }
  for (; x < width; ++x) {
    if (s[x] != 0) d[x] = OverPixel(d[x], s[x]);
  }
}

void SourceOverRowThinned(uint32_t* d, const uint32_t* s, uint32_t width, uint8_t opacity) {
  const __m128i c = _mm_set1_epi16(opacity);
  uint32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    if (AllZero(sv)) continue;
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Over4(Thin4(sv, c), dv));
  }
  for (; x < width; ++x) {
    if (s[x] != 0) d[x] = OverPixel(d[x], Scale(s[x], opacity));
  }
}

struct UnpremultipliedOverInk {
  static uint32_t Pixel(uint32_t d, uint32_t s, uint32_t opacity) {
    uint32_t sa = Alpha(s);
    if (sa == 0) return d;
    uint32_t a = opacity == 255 ? sa : Round255(sa * opacity);
    return Mix(s | 0xff000000u, a, d, 255 - a);
  }
};

}  // namespace

void SourceOverKernel(void* dst, int32_t dst_stride, const void* src, int32_t src_stride, uint32_t width,
                      uint32_t height, uint8_t opacity) {
  if (opacity == 0) return;
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* d = RowAt(dst, dst_stride, y);
    const uint32_t* s = RowAt(src, src_stride, y);
    if (opacity == 255) {
      SourceOverRowOpaque(d, s, width);
    } else {
      SourceOverRowThinned(d, s, width, opacity);
    }
  }
}

}  // namespace zn_kernel

using namespace zn_kernel;

void ZnBlitUnpremultipliedOver(void* dst, int32_t dst_stride, const void* src, int32_t src_stride,
                               uint32_t width, uint32_t height, uint8_t opacity) {
  if (opacity == 0) return;
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* d = RowAt(dst, dst_stride, y);
    const uint32_t* s = RowAt(src, src_stride, y);
    for (uint32_t x = 0; x < width; ++x) d[x] = UnpremultipliedOverInk::Pixel(d[x], s[x], opacity);
  }
}

void ZnBlitOpaqueCopy(void* dst, int32_t dst_stride, const void* src, int32_t src_stride, uint32_t width,
                      uint32_t height, uint8_t opacity) {
  if (opacity == 0) return;
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* d = RowAt(dst, dst_stride, y);
    const uint32_t* s = RowAt(src, src_stride, y);
    if (opacity == 255) {
      for (uint32_t x = 0; x < width; ++x) d[x] = s[x] | 0xff000000u;
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        d[x] = zn_ink::Scale(s[x] | 0xff000000u, opacity) + zn_ink::Scale(d[x], 255 - opacity);
      }
    }
  }
}
