// The kit's transfer modes. Porter-Duff modes work on premultiplied bytes
// with one rounded division by 255 per product; the separable blends
// (overlay to exclusion) follow their definitions on unpremultiplied colour,
// result = (1 - da) s + (1 - sa) d + sa da B(d / da, s / sa), in double
// precision, rounded once at the end.
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <new>

#include "kit/paint.h"

namespace kit {

namespace {

// Rounded x / 255 without a division, for x up to 255 * 255. For 200 * 100 = 20000: 20128 >> 8 is
// 78, and (20128 + 78) >> 8 is 78, as 78.43 rounds.
constexpr uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
constexpr uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }

// Each channel rnd(p * a).
uint32_t ScalePixel(uint32_t p, uint32_t a) {
  // Two channels share one word, each in a 16-bit lane. The largest lane value, 255 * 255 + 128 =
  // 65153, stays below 65536, so nothing carries into the other channel. The 0x80 in each lane is
  // the half that makes the division round.
  uint32_t rb = (p & 0x00ff00ff) * a + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((p >> 8) & 0x00ff00ff) * a + 0x00800080;
  ag = ((ag + ((ag >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  return rb | (ag << 8);
}

// Each channel rnd(p * a + q * b), a + b <= 255.
uint32_t MixPixels(uint32_t p, uint32_t a, uint32_t q, uint32_t b) {
  // Both products are summed before the one division, so the result is rounded once. The limit on
  // a + b keeps each lane within its 16 bits.
  uint32_t rb = (p & 0x00ff00ff) * a + (q & 0x00ff00ff) * b + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((p >> 8) & 0x00ff00ff) * a + ((q >> 8) & 0x00ff00ff) * b + 0x00800080;
  ag = ((ag + ((ag >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  return rb | (ag << 8);
}

double Overlay(double cb, double cs);
double HardLight(double cb, double cs) { return cs <= 0.5 ? cb * 2 * cs : 1 - 2 * (1 - cs) * (1 - cb); }
// Overlay is hard light with the two colours swapped: here the backdrop, not the source, chooses
// between multiplying and screening.
double Overlay(double cb, double cs) { return HardLight(cs, cb); }
double ColorDodge(double cb, double cs) {
  // The order of the tests matters: a black backdrop stays black even under a full source, and the
  // next test then keeps 1 - cs from being a zero divisor.
  if (cb == 0) return 0;
  if (cs >= 1) return 1;
  return std::min(1.0, cb / (1 - cs));
}
double ColorBurn(double cb, double cs) {
  // A full backdrop stays full even when the source is 0; only after that does the test on cs
  // guard the division.
  if (cb >= 1) return 1;
  if (cs <= 0) return 0;
  return 1 - std::min(1.0, (1 - cb) / cs);
}
double SoftLight(double cb, double cs) {
  if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
  // The two pieces meet at cb = 0.25, where the polynomial gives ((4 - 12) * 0.25 + 4) * 0.25 =
  // 0.5, the same as the square root.
  double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
  return cb + (2 * cs - 1) * (d - cb);
}

// One mode as an object. Nothing changes mode_ after construction, so Create can hand the same
// object to many holders. Combine does the integer modes itself and leaves the rest to Separable.
class KitXfermode : public Xfermode {
 public:
  explicit KitXfermode(Mode mode) : mode_(mode) {}
  bool AsMode(Mode* r_mode) const override {
    *r_mode = mode_;
    return true;
  }
  uint32_t Combine(uint32_t s, uint32_t d) const override;

 private:
  uint32_t Separable(uint32_t s, uint32_t d) const;
  Mode mode_;
};

uint32_t KitXfermode::Separable(uint32_t s, uint32_t d) const {
  double sa = Channel(s, 24) / 255.0, da = Channel(d, 24) / 255.0;
  // Coverage of the union: two halves give 0.5 + 0.5 - 0.25 = 0.75.
  double alpha = sa + da - sa * da;
  uint32_t result = uint32_t(std::lround(alpha * 255)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    double sc = Channel(s, shift) / 255.0, dc = Channel(d, shift) / 255.0;
    double blended = 0;
    // Unpremultiplying divides by both alphas. With either at 0 the blend term is 0 anyway, so it
    // is left out.
    if (sa > 0 && da > 0) {
      // A colour byte larger than its alpha would give a ratio above 1; it is held to 1, the top
      // of the blend functions' range.
      double cs = std::min(1.0, sc / sa), cb = std::min(1.0, dc / da);
      double b = 0;
      switch (mode_) {
        case kOverlay: b = Overlay(cb, cs); break;
        case kDarken: b = std::min(cb, cs); break;
        case kLighten: b = std::max(cb, cs); break;
        case kColorDodge: b = ColorDodge(cb, cs); break;
        case kColorBurn: b = ColorBurn(cb, cs); break;
        case kHardLight: b = HardLight(cb, cs); break;
        case kSoftLight: b = SoftLight(cb, cs); break;
        case kDifference: b = std::fabs(cb - cs); break;
        case kExclusion: b = cb + cs - 2 * cb * cs; break;
        case kMultiply: b = cb * cs; break;
        default: break;
      }
      blended = sa * da * b;
    }
    // sc and dc are premultiplied already, so the first two terms need no further factor of sa or
    // da.
    double c = (1 - da) * sc + (1 - sa) * dc + blended;
    // Held to a byte before the shift, since a larger value would spill into the next channel.
    uint32_t byte = uint32_t(std::clamp<long>(std::lround(c * 255), 0, 255));
    result |= byte << shift;
  }
  return result;
}

uint32_t KitXfermode::Combine(uint32_t s, uint32_t d) const {
  uint32_t sa = s >> 24, da = d >> 24;
  switch (mode_) {
    case kClear: return 0;
    case kSrc: return s;
    case kDst: return d;
    // A plain add is enough for premultiplied input: a channel of s is at most sa and the scaled d
    // at most 255 - sa, so no sum passes 255 and carries into its neighbour.
    case kSrcOver: return s + ScalePixel(d, 255 - sa);
    case kDstOver: return d + ScalePixel(s, 255 - da);
    case kSrcIn: return ScalePixel(s, da);
    case kDstIn: return ScalePixel(d, sa);
    case kSrcOut: return ScalePixel(s, 255 - da);
    case kDstOut: return ScalePixel(d, 255 - sa);
    // The weights can add up to more than 255 here (da 255 with sa 0 gives 510). Premultiplied
    // channels still fit: s <= sa and d <= da bound the sum by 255 * da.
    case kSrcATop: return MixPixels(s, da, d, 255 - sa);
    case kDstATop: return MixPixels(d, sa, s, 255 - da);
    case kXor: return MixPixels(s, 255 - da, d, 255 - sa);
    case kPlus: {
      uint32_t result = 0;
      // Each channel saturates by itself: 200 + 100 gives 255 and leaves the next channel alone.
      for (int shift = 0; shift < 32; shift += 8) {
        result |= std::min<uint32_t>(255, Channel(s, shift) + Channel(d, shift)) << shift;
      }
      return result;
    }
    case kModulate: {
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) result |= Div255(Channel(s, shift) * Channel(d, shift)) << shift;
      return result;
    }
    case kScreen: {
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t a = Channel(s, shift), b = Channel(d, shift);
        result |= (a + b - Div255(a * b)) << shift;
      }
      return result;
    }
    default: return Separable(s, d);
  }
}

}  // namespace

// The base class names no mode and leaves the output argument unwritten; KitXfermode overrides
// this.
bool Xfermode::AsMode(Mode*) const { return false; }

// Coverage blends between the old pixel and the combined one; a null array means full coverage
// throughout. The weights c and 255 - c add up to 255, as MixPixels requires. With c = 128, a
// channel going from 0 to 255 ends at 128.
void Xfermode::CombineSpan(uint32_t* dst, const uint32_t* src, int32_t count, const uint8_t* coverage) const {
  for (int32_t i = 0; i < count; ++i) {
    uint32_t c = coverage != nullptr ? coverage[i] : 255;
    if (c == 0) continue;
    uint32_t result = Combine(src[i], dst[i]);
    dst[i] = c == 255 ? result : MixPixels(result, c, dst[i], 255 - c);
  }
}

Xfermode* Xfermode::Create(int mode) {
  // Null stands for an unknown mode, for kSrcOver and for a failed allocation alike; the result
  // does not say which.
  if (mode < 0 || mode > kLastMode || mode == kSrcOver) return nullptr;
  // One shared object per mode, made on first request and kept for the
  // life of the process.
  static std::array<Xfermode*, kLastMode + 1> shared{};
  static std::mutex lock;
  // Held over both the test and the store, so two threads asking first for a mode cannot each make
  // an object.
  std::lock_guard<std::mutex> hold(lock);
  if (shared[mode] == nullptr) shared[mode] = new (std::nothrow) KitXfermode(Mode(mode));
  // Every successful call adds a reference for its caller. A failed allocation leaves the slot
  // null, and the next call tries again.
  if (shared[mode] != nullptr) shared[mode]->Ref();
  return shared[mode];
}

}  // namespace kit
