// The per-pixel ink operations as inline functions, so that the operation
// table and the blit kernels expand the same arithmetic.
//
// Legacy inks (0-23): a source of alpha 0 leaves the destination, a
// destination of alpha 0 takes the source; otherwise the part covered by
// only one of the two keeps that pixel and the part covered by both,
// u = rnd(sa * da), gets the ink's function of the unpremultiplied pixels:
//   result = rnd((255 - sa) * D + (255 - da) * S) + rnd(u * F).
// Porter-Duff and the separable blends follow their usual premultiplied
// forms, with one rounding per channel as written.
#pragma once

#include "inks/ink_arithmetic.h"

namespace zn_ink {

template <unsigned kOp>
inline uint32_t LegacyOperation(uint32_t dst, uint32_t src) {
  uint32_t sa = Alpha(src);
  uint32_t da = Alpha(dst);
  if (sa == 0) return dst;
  if (da == 0) return src;
  uint32_t covered = Round255(sa * da);
  uint32_t single = Mix(dst, 255 - sa, src, 255 - da);
  uint32_t f = LegacyPixel<kOp>(Unpremultiply(src), Unpremultiply(dst));
  return single + Scale(f, covered);
}

inline uint32_t ClearOperation(uint32_t, uint32_t) { return 0; }
inline uint32_t SourceOperation(uint32_t, uint32_t src) { return src; }
inline uint32_t DestinationOperation(uint32_t dst, uint32_t) { return dst; }
inline uint32_t SourceOverOperation(uint32_t dst, uint32_t src) { return src + Scale(dst, 255 - Alpha(src)); }
inline uint32_t DestinationOverOperation(uint32_t dst, uint32_t src) { return dst + Scale(src, 255 - Alpha(dst)); }
inline uint32_t SourceInOperation(uint32_t dst, uint32_t src) { return Scale(src, Alpha(dst)); }
inline uint32_t DestinationInOperation(uint32_t dst, uint32_t src) { return Scale(dst, Alpha(src)); }
inline uint32_t SourceOutOperation(uint32_t dst, uint32_t src) { return Scale(src, 255 - Alpha(dst)); }
inline uint32_t DestinationOutOperation(uint32_t dst, uint32_t src) { return Scale(dst, 255 - Alpha(src)); }
inline uint32_t SourceAtopOperation(uint32_t dst, uint32_t src) { return Mix(src, Alpha(dst), dst, 255 - Alpha(src)); }
inline uint32_t DestinationAtopOperation(uint32_t dst, uint32_t src) {
  return Mix(dst, Alpha(src), src, 255 - Alpha(dst));
}
inline uint32_t XorOperation(uint32_t dst, uint32_t src) { return Mix(src, 255 - Alpha(dst), dst, 255 - Alpha(src)); }

inline uint32_t PlusOperation(uint32_t dst, uint32_t src) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = ((src >> shift) & 0xff) + ((dst >> shift) & 0xff);
    result |= (sum < 255 ? sum : 255) << shift;
  }
  return result;
}

inline uint32_t MultiplyOperation(uint32_t dst, uint32_t src) {
  uint32_t uncovered = Mix(src, 255 - Alpha(dst), dst, 255 - Alpha(src));
  uint32_t product = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    product |= Round255(((src >> shift) & 0xff) * ((dst >> shift) & 0xff)) << shift;
  }
  return uncovered + product;
}

inline uint32_t ScreenOperation(uint32_t dst, uint32_t src) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t s = (src >> shift) & 0xff;
    uint32_t d = (dst >> shift) & 0xff;
    result |= ((d + Round255(s * (255 - d))) & 0xff) << shift;
  }
  return result;
}

// B of a separable blend for one channel; divisions truncate.
template <unsigned kOp>
inline uint32_t SeparableTerm(uint32_t s, uint32_t d, uint32_t sa, uint32_t da) {
  if constexpr (kOp == kZnInkOpOverlay) {
    return 2 * d < da ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
  } else if constexpr (kOp == kZnInkOpDarken) {
    return s * da < d * sa ? s * da : d * sa;
  } else if constexpr (kOp == kZnInkOpLighten) {
    return s * da > d * sa ? s * da : d * sa;
  } else if constexpr (kOp == kZnInkOpColorDodge) {
    if (d * sa + s * da < sa * da) return s == sa ? 0 : sa * sa * d / (sa - s);
    return sa * da;
  } else if constexpr (kOp == kZnInkOpColorBurn) {
    if (sa * d + da * s > sa * da) return s == 0 ? 0 : sa * (sa * d + da * s - sa * da) / s;
    return 0;
  } else if constexpr (kOp == kZnInkOpHardLight) {
    return 2 * s < sa ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s);
  } else if constexpr (kOp == kZnInkOpSoftLight) {
    if (2 * s < sa) {
      if (da == 0) return 0;
      uint32_t w = (sa * da + (sa - 2 * s) * (da - d)) & 0xffff;
      return d * w / da;
    }
    if (8 * d >= da) return (2 * s - sa) * (IntegerSqrt(d * da) - d) + sa * d;
    uint32_t t = sa * da * da - (3 * da - 8 * d) * (2 * s - sa) * (da - d);
    return t * d / (da * da);
  } else if constexpr (kOp == kZnInkOpExclusion) {
    return s * da + d * sa - 2 * s * d;
  } else {
    static_assert(kOp == kZnInkOpOverlay, "not a separable blend with a term");
  }
}

template <unsigned kOp>
inline uint32_t SeparableChannel(uint32_t s, uint32_t d, uint32_t sa, uint32_t da) {
  if constexpr (kOp == kZnInkOpDifference) {
    uint32_t m = s * da < d * sa ? s * da : d * sa;
    return (s + d - 2 * Round255(m)) & 0xff;
  } else {
    uint32_t sum = s * (255 - da) + d * (255 - sa) + SeparableTerm<kOp>(s, d, sa, da);
    // Soft light keeps the sum to 16 bits; every other blend stays within
    // 0 .. 65025 for premultiplied pixels, where the mask changes nothing.
    return Round255(sum & 0xffff) & 0xff;
  }
}

template <unsigned kOp>
inline uint32_t SeparableOperation(uint32_t dst, uint32_t src) {
  uint32_t sa = Alpha(src);
  uint32_t da = Alpha(dst);
  uint32_t alpha = sa + da - Round255(sa * da);
  return Pack(alpha & 0xff, SeparableChannel<kOp>(Red(src), Red(dst), sa, da),
              SeparableChannel<kOp>(Green(src), Green(dst), sa, da),
              SeparableChannel<kOp>(Blue(src), Blue(dst), sa, da));
}

// Operation number kOp of the table (see inks.h), as an inline function.
template <unsigned kOp>
inline uint32_t NumberedOperation(uint32_t dst, uint32_t src) {
  if constexpr (kOp == 3 || kOp == kZnInkOpSourceOver) return SourceOverOperation(dst, src);
  else if constexpr (kOp < 24) return LegacyOperation<kOp>(dst, src);
  else if constexpr (kOp == kZnInkOpClear) return ClearOperation(dst, src);
  else if constexpr (kOp == kZnInkOpSource) return SourceOperation(dst, src);
  else if constexpr (kOp == kZnInkOpDestination) return DestinationOperation(dst, src);
  else if constexpr (kOp == kZnInkOpDestinationOver) return DestinationOverOperation(dst, src);
  else if constexpr (kOp == kZnInkOpSourceIn) return SourceInOperation(dst, src);
  else if constexpr (kOp == kZnInkOpDestinationIn) return DestinationInOperation(dst, src);
  else if constexpr (kOp == kZnInkOpSourceOut) return SourceOutOperation(dst, src);
  else if constexpr (kOp == kZnInkOpDestinationOut) return DestinationOutOperation(dst, src);
  else if constexpr (kOp == kZnInkOpSourceAtop) return SourceAtopOperation(dst, src);
  else if constexpr (kOp == kZnInkOpDestinationAtop) return DestinationAtopOperation(dst, src);
  else if constexpr (kOp == kZnInkOpXor) return XorOperation(dst, src);
  else if constexpr (kOp == kZnInkOpPlus) return PlusOperation(dst, src);
  else if constexpr (kOp == kZnInkOpMultiply) return MultiplyOperation(dst, src);
  else if constexpr (kOp == kZnInkOpScreen) return ScreenOperation(dst, src);
  else return SeparableOperation<kOp>(dst, src);
}

}  // namespace zn_ink
