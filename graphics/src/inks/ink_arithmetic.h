// The byte arithmetic that every ink shares: rounded division by 255, the
// two-lane form, scaling, unpremultiplying and the integer square root. The
// per-pixel operations and the blit kernels both expand these in place, so
// they must give the same bits wherever they are used.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/inks.h"

namespace zn_ink {

constexpr uint32_t kLaneMask = 0x00ff00ffu;
constexpr uint32_t kLaneHalf = 0x00800080u;

constexpr uint32_t Alpha(uint32_t p) { return p >> 24; }
constexpr uint32_t Red(uint32_t p) { return (p >> 16) & 0xff; }
constexpr uint32_t Green(uint32_t p) { return (p >> 8) & 0xff; }
constexpr uint32_t Blue(uint32_t p) { return p & 0xff; }
constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// x / 255 rounded to nearest, halves up, for 0 <= x <= 65025 (and a little
// beyond: exact while x + 128 stays below 65536).
constexpr uint32_t Round255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Round255 on both 16-bit lanes of x at once.
constexpr uint32_t RoundLanes(uint32_t x) {
  uint32_t t = x + kLaneHalf;
  t += (t >> 8) & kLaneMask;
  return (t >> 8) & kLaneMask;
}

// Each channel c of p becomes Round255(c * a).
constexpr uint32_t Scale(uint32_t p, uint32_t a) {
  uint32_t rb = RoundLanes((p & kLaneMask) * a);
  uint32_t ag = RoundLanes(((p >> 8) & kLaneMask) * a);
  return rb | (ag << 8);
}

// Each channel becomes Round255(p * a + q * b), one rounding per channel;
// a + b <= 255 keeps every lane within 16 bits.
constexpr uint32_t Mix(uint32_t p, uint32_t a, uint32_t q, uint32_t b) {
  uint32_t rb = RoundLanes((p & kLaneMask) * a + (q & kLaneMask) * b);
  uint32_t ag = RoundLanes(((p >> 8) & kLaneMask) * a + ((q >> 8) & kLaneMask) * b);
  return rb | (ag << 8);
}

// The opacity step of the kernels: each channel Round255(c * r + (255 - c) * d).
constexpr uint32_t Fade(uint32_t r, uint32_t d, uint32_t c) { return Mix(r, c, d, 255 - c); }

// Reciprocals for unpremultiplying: (c * kUnpremultiplyFactor[a]) >> 16 is
// c * 255 / a with the integer division's truncation for every c and a of
// 1 .. 255 (the factor is 255 * 65536 / a rounded up; the error term
// c * a * (factor - 255 * 65536 / a) stays below 65536, so no quotient is
// pushed over an integer). One multiplication in place of a division.
constexpr std::array<uint32_t, 256> MakeUnpremultiplyFactors() {
  std::array<uint32_t, 256> factors{};
  for (uint32_t a = 1; a < 256; ++a) factors[a] = (255u * 65536u + a - 1) / a;
  return factors;
}
inline constexpr std::array<uint32_t, 256> kUnpremultiplyFactor = MakeUnpremultiplyFactors();

// One colour channel c of a pixel with alpha a (1 .. 254): c * 255 / a,
// low 8 bits kept.
constexpr uint32_t UnpremultiplyChannel(uint32_t c, uint32_t a) {
  return ((c * kUnpremultiplyFactor[a]) >> 16) & 0xff;
}

// unpm(p) for a pixel of alpha a >= 1: unchanged when a is 255, alpha byte
// included; otherwise each colour channel c * 255 / a and the alpha byte 0.
constexpr uint32_t Unpremultiply(uint32_t p) {
  uint32_t a = Alpha(p);
  if (a == 255) return p;
  return Pack(0, UnpremultiplyChannel(Red(p), a), UnpremultiplyChannel(Green(p), a),
              UnpremultiplyChannel(Blue(p), a));
}

// Integer square root of 0 .. 65535 through the 4.11 fixed-point table.
inline uint32_t IntegerSqrt(uint32_t v) {
  if (v == 0) return 0;
  int m = 31 - __builtin_clz(v);
  if (m < 10) return kZnSqrtTable[v] >> 11;
  int k = (m - 9 + 1) / 2;
  return kZnSqrtTable[v >> (2 * k)] >> (11 - k);
}

// The per-channel functions of the legacy inks, by operation number (0-23,
// not 3 or 20, which work on whole pixels). s is the unpremultiplied source
// channel, d the destination channel the caller chose; NOT is 255 - x.
template <unsigned kOp>
constexpr uint32_t LegacyChannel(uint32_t s, uint32_t d) {
  if constexpr (kOp == 0) return 0;
  else if constexpr (kOp == 1) return s & d;
  else if constexpr (kOp == 2) return s & (255 - d);
  else if constexpr (kOp == 4) return (255 - s) & d;
  else if constexpr (kOp == 5) return d;
  else if constexpr (kOp == 6) return s ^ d;
  else if constexpr (kOp == 7) return s | d;
  else if constexpr (kOp == 8) return 255 - (s | d);
  else if constexpr (kOp == 9) return 255 - (s ^ d);
  else if constexpr (kOp == 10) return 255 - d;
  else if constexpr (kOp == 11) return s | (255 - d);
  else if constexpr (kOp == 12) return 255 - s;
  else if constexpr (kOp == 13) return (255 - s) | d;
  else if constexpr (kOp == 14) return 255 - (s & d);
  else if constexpr (kOp == 15) return 255;
  else if constexpr (kOp == 16) return (s + d) >> 1;
  else if constexpr (kOp == 17) return s + d < 255 ? s + d : 255;
  else if constexpr (kOp == 18) return (s + d) & 0xff;
  else if constexpr (kOp == 19) return s > d ? s - d : 0;
  else if constexpr (kOp == 21) return s > d ? s : d;
  else if constexpr (kOp == 22) return (s - d) & 0xff;
  else if constexpr (kOp == 23) return s < d ? s : d;
  else static_assert(kOp == 0, "no per-channel function for this operation");
}

constexpr unsigned kLegacyTransparentOp = 20;

// F of a legacy ink: alpha 255, colour channels from the unpremultiplied
// source s1 and the destination d1 (unpremultiplied or as it stands, as the
// caller decides). "transparent" takes the whole of d1 where s1 is the key,
// else s1.
template <unsigned kOp>
constexpr uint32_t LegacyPixel(uint32_t s1, uint32_t d1) {
  if constexpr (kOp == kLegacyTransparentOp) {
    return (s1 == kZnTransparentKey ? d1 : s1) | 0xff000000u;
  } else {
    return Pack(255, LegacyChannel<kOp>(Red(s1), Red(d1)), LegacyChannel<kOp>(Green(s1), Green(d1)),
                LegacyChannel<kOp>(Blue(s1), Blue(d1)));
  }
}

}  // namespace zn_ink
