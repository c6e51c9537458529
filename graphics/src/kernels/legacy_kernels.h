// The legacy inks on opaque destinations (the first row of the opaque
// kernel table): R = rnd((255 - sa) * D + sa * F), F of alpha 255 with the
// ink's function of the unpremultiplied source and the destination's own
// channels. Where the processor has AVX2, eight pixels at a time: the
// unpremultiply factors come from the shared reciprocal table, the ink's
// function works on bytes, and the rounding is mulhi(x + 128, 257) as in the
// source-over kernel. Blocks of eight transparent source pixels are skipped
// and blocks of eight opaque ones need neither unpremultiplying nor mixing;
// both give what the arithmetic would. The pixels after the last whole block
// take the per-pixel form, which gives the same bits.
#pragma once

#include <immintrin.h>

#include "kernels/kernel_frame.h"

namespace zn_kernel {

template <unsigned kOp>
struct LegacyOpaqueInk {
  static uint32_t Result(uint32_t d, uint32_t s) {
    using namespace zn_ink;
    uint32_t sa = Alpha(s);
    if (sa == 0) return d;
    if (sa == 255) return LegacyPixel<kOp>(s, d);
    return Mix(d, 255 - sa, LegacyPixel<kOp>(Unpremultiply(s), d), sa);
  }
};

#define ZN_AVX2 __attribute__((target("avx2")))

// The ink's function on every byte; s1 is the unpremultiplied source (alpha
// byte 255 where the source is opaque, else 0), d the destination. The alpha
// bytes of the result do not matter.
template <unsigned kOp>
ZN_AVX2 inline __m256i LegacyBytes(__m256i s1, __m256i d) {
  const __m256i ones = _mm256_set1_epi32(-1);
  if constexpr (kOp == 0) return _mm256_setzero_si256();
  else if constexpr (kOp == 1) return _mm256_and_si256(s1, d);
  else if constexpr (kOp == 2) return _mm256_andnot_si256(d, s1);
  else if constexpr (kOp == 4) return _mm256_andnot_si256(s1, d);
  else if constexpr (kOp == 5) return d;
  else if constexpr (kOp == 6) return _mm256_xor_si256(s1, d);
  else if constexpr (kOp == 7) return _mm256_or_si256(s1, d);
  else if constexpr (kOp == 8) return _mm256_xor_si256(_mm256_or_si256(s1, d), ones);
  else if constexpr (kOp == 9) return _mm256_xor_si256(_mm256_xor_si256(s1, d), ones);
  else if constexpr (kOp == 10) return _mm256_xor_si256(d, ones);
  else if constexpr (kOp == 11) return _mm256_or_si256(s1, _mm256_xor_si256(d, ones));
  else if constexpr (kOp == 12) return _mm256_xor_si256(s1, ones);
  else if constexpr (kOp == 13) return _mm256_or_si256(_mm256_xor_si256(s1, ones), d);
  else if constexpr (kOp == 14) return _mm256_xor_si256(_mm256_and_si256(s1, d), ones);
  else if constexpr (kOp == 15) return ones;
  else if constexpr (kOp == 16) {
    // (s + d) >> 1 without a carry out of the byte: (s & d) + ((s ^ d) >> 1).
    __m256i half = _mm256_and_si256(_mm256_srli_epi32(_mm256_xor_si256(s1, d), 1), _mm256_set1_epi8(0x7f));
    return _mm256_add_epi8(_mm256_and_si256(s1, d), half);
  } else if constexpr (kOp == 17) return _mm256_adds_epu8(s1, d);
  else if constexpr (kOp == 18) return _mm256_add_epi8(s1, d);
  else if constexpr (kOp == 19) return _mm256_subs_epu8(s1, d);
  else if constexpr (kOp == 20) {
    __m256i key = _mm256_cmpeq_epi32(s1, _mm256_set1_epi32(static_cast<int>(kZnTransparentKey)));
    return _mm256_blendv_epi8(s1, d, key);
  } else if constexpr (kOp == 21) return _mm256_max_epu8(s1, d);
  else if constexpr (kOp == 22) return _mm256_sub_epi8(s1, d);
  else if constexpr (kOp == 23) return _mm256_min_epu8(s1, d);
  else static_assert(kOp == 0, "not a legacy ink");
}

// Each 16-bit lane rnd(x).
ZN_AVX2 inline __m256i RoundLanes16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(0x80)), _mm256_set1_epi16(0x0101));
}

// Each channel rnd(p * a + q * (255 - a)), a given per pixel in every 16-bit
// lane of that pixel (lo for the unpacked low halves, hi for the high).
ZN_AVX2 inline __m256i Mix8(__m256i p, __m256i q, __m256i a_lo, __m256i a_hi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(0xff);
  __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), a_lo),
                                _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), _mm256_sub_epi16(full, a_lo)));
  __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), a_hi),
                                _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), _mm256_sub_epi16(full, a_hi)));
  return _mm256_packus_epi16(RoundLanes16(lo), RoundLanes16(hi));
}

// The alpha of each pixel in all four 16-bit lanes of that pixel.
ZN_AVX2 inline void AlphaLanes(__m256i s, __m256i* r_lo, __m256i* r_hi) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
  lo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  hi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  *r_lo = lo;
  *r_hi = hi;
}

// unpm of eight pixels: colour channels c * 255 / a through the reciprocal
// table, alpha byte 255 for opaque pixels and 0 for the others.
ZN_AVX2 inline __m256i Unpremultiply8(__m256i s) {
  const __m256i byte = _mm256_set1_epi32(0xff);
  __m256i alpha = _mm256_srli_epi32(s, 24);
  __m256i factor =
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(zn_ink::kUnpremultiplyFactor.data()), alpha, 4);
  auto channel = [&](int shift) ZN_AVX2 {
    __m256i c = _mm256_and_si256(_mm256_srli_epi32(s, shift), byte);
    return _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(c, factor), 16), byte), shift);
  };
  __m256i opaque = _mm256_and_si256(_mm256_cmpeq_epi32(alpha, byte), _mm256_set1_epi32(0xff000000u));
  return _mm256_or_si256(_mm256_or_si256(channel(16), channel(8)), _mm256_or_si256(channel(0), opaque));
}

template <unsigned kOp>
ZN_AVX2 void LegacyOpaqueRowAvx2(uint32_t* d, const uint32_t* s, uint32_t width, uint8_t opacity) {
  const __m256i alpha_mask = _mm256_set1_epi32(0xff000000u);
  const __m256i c16 = _mm256_set1_epi16(opacity);
  uint32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    if (_mm256_testz_si256(sv, alpha_mask)) continue;  // R = D
    __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alpha_mask), alpha_mask)) == -1;
    __m256i r;
    if (opaque) {
      r = _mm256_or_si256(LegacyBytes<kOp>(sv, dv), alpha_mask);
    } else {
      __m256i f = _mm256_or_si256(LegacyBytes<kOp>(Unpremultiply8(sv), dv), alpha_mask);
      __m256i a_lo, a_hi;
      AlphaLanes(sv, &a_lo, &a_hi);
      r = Mix8(f, dv, a_lo, a_hi);
    }
    if (opacity != 255) r = Mix8(r, dv, c16, c16);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), r);
  }
  for (; x < width; ++x) {
    uint32_t result = LegacyOpaqueInk<kOp>::Result(d[x], s[x]);
    d[x] = opacity == 255 ? result : zn_ink::Fade(result, d[x], opacity);
  }
}

#undef ZN_AVX2

template <unsigned kOp>
void LegacyOpaqueKernel(void* dst, int32_t dst_stride, const void* src, int32_t src_stride, uint32_t width,
                        uint32_t height, uint8_t opacity) {
  if (opacity == 0) return;
  if (!__builtin_cpu_supports("avx2")) {
    RunInkKernel<LegacyOpaqueInk<kOp>>(dst, dst_stride, src, src_stride, width, height, opacity);
    return;
  }
  for (uint32_t y = 0; y < height; ++y) {
    LegacyOpaqueRowAvx2<kOp>(RowAt(dst, dst_stride, y), RowAt(src, src_stride, y), width, opacity);
  }
}

}  // namespace zn_kernel
