// The legacy gradient shader. Device pixels map back to gradient
// coordinates (u, v) by integer increments per x and per y; each kind turns
// (u, v) into a ramp position g, which repeat, mirror and wrap fold before
// the ramp gives the colour.
#include "paints/legacy_gradient_shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/value.h"
#include "geometry/kit_matrix.h"

namespace {

// The values index kPlain and kSupersampled, so both tables must list their functions in this
// order; kKindCount sizes them and bounds the kind a gradient may carry.
enum Kind : uint32_t { kLinear, kRadial, kConical, kDiamond, kSpiral, kXY, kSqrtXY, kKindCount };

// Supersampled spans work in chunks of at most this many pixels, so that
// the sample rows stay bounded whatever span the rasteriser asks for.
constexpr int32_t kMaxSampleChunk = 4096;

// x / 255 to the nearest whole number for x up to 65025: 255 * 128 = 32640 gives 128.
uint32_t Round255(uint32_t x) { return ((x + 128) + ((x + 128) >> 8)) >> 8; }

// Truncation toward zero of a float held to the 32-bit range (NaN as 0).
int32_t TruncateToInt(float f) {
  if (!(f == f)) return 0;
  // The float nearest 2147483647 is 2^31, so this catches every value too large for the cast,
  // whose result would be undefined.
  if (f >= 2147483647.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return int32_t(f);
}

// The low 32 bits of a wide value, as two's complement.
int32_t Wrap32(__int128 v) { return int32_t(uint32_t(static_cast<unsigned __int128>(v))); }

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4; NaN gives 0.
int64_t RoundHalfEven(double x) {
  double r = std::nearbyint(x);
  if (!(r == r)) return 0;
  return int64_t(r);
}

// Widening comes before the negation, so INT32_MIN gives 2147483648 instead of overflowing.
int64_t Magnitude(int32_t v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// θ in 1/256 radian, rounded to nearest with ties to even.
int64_t Angle(int32_t u, int32_t v) { return RoundHalfEven(std::atan2(double(v), double(u)) * 256.0); }

}  // namespace

// The state of one draw: the ramp, the fold settings and the inverse mapping. It owns ramp and
// samples, which ZnGLegacyGradientCombinerDestroy frees with it.
struct ZnGLegacyGradientCombiner {
  ZnGLegacyGradientStop* ramp;
  uint32_t stop_count;
  int16_t origin_x;
  int16_t origin_y;
  bool mirror;
  bool wrap;
  uint32_t repeat;
  // The per_x and per_y values are the change for one device pixel right or down; the row value
  // belongs to x = 0 on the current row and already includes the offset to the sample centre.
  int32_t u_per_x, u_per_y, u_row;
  int32_t v_per_x, v_per_y, v_row;
  void (*span)(ZnGLegacyGradientCombiner*, int32_t x, uint32_t* out, int32_t count);
  // Sub-pixels in one sample row, two for each pixel of a chunk; samples holds two such rows, the
  // upper one first.
  int32_t sample_row_length;
  uint32_t* samples;
};

namespace {

// The kind is a template argument, so the choice is made at compile time and not once per pixel.
template <uint32_t K>
int64_t Position(const ZnGLegacyGradientCombiner& c, int32_t u, int32_t v) {
  if constexpr (K == kLinear) {
    return u;
  } else if constexpr (K == kRadial) {
    // Each square is at most 2^62, but their sum can reach 2^63, which only the unsigned type
    // holds.
    uint64_t q = uint64_t(Magnitude(u) * Magnitude(u)) + uint64_t(Magnitude(v) * Magnitude(v));
    // Without wrap, Fold only asks whether g has passed the end, so 65536 stands for any greater
    // distance and the square root is saved.
    if (!c.wrap && q > uint64_t(65535) * 65535) return 65536;
    return RoundHalfEven(std::sqrt(double(q)));
  } else if constexpr (K == kConical) {
    int64_t theta = Angle(u, v);
    // 1608 is a full turn in 1/256 radian, so the angle becomes 0 to 1607. The factor 10433 / 256
    // then stretches a turn to nearly 65535: a quarter turn is 402 and gives 16383.
    if (theta < 0) theta += 1608;
    return (theta * 10433) >> 8;
  } else if constexpr (K == kDiamond) {
    return std::max(Magnitude(u), Magnitude(v));
  } else if constexpr (K == kSpiral) {
    int64_t theta = Angle(u, v);
    // The angle is brought to -1607 to 0, so subtracting its scaled value adds to the radius. The
    // sum can't be negative, and the remainder therefore stays within 0 to 65534.
    if (theta > 0) theta -= 1608;
    uint64_t q = uint64_t(Magnitude(u) * Magnitude(u)) + uint64_t(Magnitude(v) * Magnitude(v));
    int64_t r = RoundHalfEven(std::sqrt(double(q)));
    return (r - ((theta * 10433) >> 8)) % 65535;
  } else if constexpr (K == kXY) {
    // At u = v = 32768 this gives 16384, where the square root form below gives 32768.
    return int64_t(uint64_t(Magnitude(u)) * uint64_t(Magnitude(v)) / 65535);
  } else {
    return RoundHalfEven(std::sqrt(double(uint64_t(Magnitude(u)) * uint64_t(Magnitude(v)))));
  }
}

// Folds g by repeat, mirror and wrap; the products are taken modulo a power
// of two, which no wider product would change.
int64_t Fold(const ZnGLegacyGradientCombiner& c, int64_t g) {
  uint64_t n = c.repeat;
  if (!c.mirror) {
    // The mask also folds negative positions, as two's complement: -16384 becomes 49152.
    if (c.wrap) g = int64_t(uint64_t(g) & 0xffff);
    // The ends 0 and 65535 are left out so that they keep the end colours. With three repeats
    // 30000 becomes 90000, which folds to 24464.
    if (n > 1 && g >= 1 && g <= 65534) g = int64_t((uint64_t(g) * n) & 0xffff);
    return g;
  }
  // The period is two ramps, the second reversed: 70000 lies 4464 into the second and becomes
  // 61071.
  if (c.wrap) {
    uint64_t m = n > 1 ? uint64_t(g) * n : uint64_t(g);
    g = int64_t(m & 0x1ffff);
    if (g > 65535) g = 65535 - (g & 0xffff);
    return g;
  }
  // After an even number of mirrored repeats the ramp ends on its first colour; the negative
  // position makes Lookup return that one. An odd number ends on the last colour.
  if (g >= 65535) return n % 2 == 1 ? g : -g;
  if (n > 1 && g > 0) {
    g = int64_t((uint64_t(g) * n) & 0x1ffff);
    if (g > 65535) g = 65535 - (g & 0xffff);
  }
  return g;
}

// Each channel round((c0 (255 - t) + c1 t) / 255), two channels a word.
uint32_t Mix(uint32_t c0, uint32_t c1, uint32_t t) {
  // t must be at most 255. The weights then add up to 255 and each channel stays below 65536 with
  // its rounding, so nothing carries into its neighbour.
  uint32_t s = 255 - t;
  uint32_t rb = (c0 & 0x00ff00ff) * s + (c1 & 0x00ff00ff) * t + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((c0 >> 8) & 0x00ff00ff) * s + ((c1 >> 8) & 0x00ff00ff) * t + 0x00800080;
  ag = ((ag + ((ag >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  return rb | (ag << 8);
}

// The straight colour at g; segment carries the walk from pixel to pixel.
uint32_t Lookup(const ZnGLegacyGradientCombiner& c, int64_t g, uint32_t* segment) {
  const ZnGLegacyGradientStop* ramp = c.ramp;
  uint32_t last = c.stop_count - 1;
  // These two tests also cover a ramp with a single stop, so the code below can rely on a stop at
  // i + 1.
  if (g <= int64_t(ramp[0].position)) return ramp[0].colour;
  if (g >= int64_t(ramp[last].position)) return ramp[last].colour;
  // Neighbouring pixels mostly fall in the same or an adjoining segment, so the search starts from
  // the last one found instead of from the first stop.
  uint32_t i = *segment;
  while (i > 0 && g < int64_t(ramp[i].position)) --i;
  while (i + 1 < last && g > int64_t(ramp[i + 1].position)) ++i;
  *segment = i;
  // The distance is at most the segment's length, so the product stays within 0xFF000000 and t
  // within 255. For stops at 0 and 32767 the reciprocal is 130563, and g = 16384 gives t = 127.
  uint32_t t = (uint32_t(g - ramp[i].position) * ramp[i].reciprocal) >> 24;
  return Mix(ramp[i].colour, ramp[i + 1].colour, t);
}

// The colour premultiplied by its alpha, laid over the cleared pixel.
uint32_t Premultiplied(uint32_t colour) {
  // Colours are mixed straight and multiplied by alpha only here, as the last step: 0x80FF0000
  // becomes 0x80800000.
  uint32_t k = colour >> 24;
  uint32_t r = Round255(((colour >> 16) & 0xff) * k);
  uint32_t g = Round255(((colour >> 8) & 0xff) * k);
  uint32_t b = Round255((colour & 0xff) * k);
  return (k << 24) | (r << 16) | (g << 8) | b;
}

// One colour per pixel. The coordinates step in unsigned arithmetic, which wraps where signed
// overflow would be undefined; a negative x works too, modulo 2^32.
template <uint32_t K>
void PlainSpan(ZnGLegacyGradientCombiner* c, int32_t x, uint32_t* out, int32_t count) {
  uint32_t segment = 0;
  uint32_t u = uint32_t(c->u_row) + uint32_t(x) * uint32_t(c->u_per_x);
  uint32_t v = uint32_t(c->v_row) + uint32_t(x) * uint32_t(c->v_per_x);
  for (int32_t i = 0; i < count; ++i) {
    int64_t g = Fold(*c, Position<K>(*c, int32_t(u), int32_t(v)));
    out[i] = Premultiplied(Lookup(*c, g, &segment));
    u += uint32_t(c->u_per_x);
    v += uint32_t(c->v_per_x);
  }
}

// One row of straight sub-pixel colours from sub-pixel first on, at the
// halved steps.
template <uint32_t K>
void SampleRow(const ZnGLegacyGradientCombiner& c, int32_t u_row, int32_t v_row, int32_t u_step, int32_t v_step,
               int64_t first, int32_t n, uint32_t* samples) {
  // Cutting first to 32 bits loses nothing, since the sum is taken modulo 2^32 anyway.
  uint32_t segment = 0;
  uint32_t u = uint32_t(u_row) + uint32_t(first) * uint32_t(u_step);
  uint32_t v = uint32_t(v_row) + uint32_t(first) * uint32_t(v_step);
  for (int32_t i = 0; i < n; ++i) {
    samples[i] = Lookup(c, Fold(c, Position<K>(c, int32_t(u), int32_t(v))), &segment);
    u += uint32_t(u_step);
    v += uint32_t(v_step);
  }
}

// Averages four straight samples per pixel, then premultiplies. Pixel x covers sub-pixels 2x and
// 2x + 1 on two rows half a pixel apart.
template <uint32_t K>
void SupersampledSpan(ZnGLegacyGradientCombiner* c, int32_t x, uint32_t* out, int32_t count) {
  int32_t u_step = c->u_per_x / 2, v_step = c->v_per_x / 2;
  int32_t u_down = c->u_per_y / 2, v_down = c->v_per_y / 2;
  // At least 1, because the combiner is made with at least one pixel per chunk; otherwise the loop
  // wouldn't advance.
  int32_t chunk = c->sample_row_length / 2;
  uint32_t* top = c->samples;
  uint32_t* bottom = c->samples + c->sample_row_length;
  for (int32_t done = 0; done < count; done += chunk) {
    int32_t n = std::min(chunk, count - done);
    // Widened first, since twice a pixel position may not fit in 32 bits.
    int64_t first = 2 * (int64_t(x) + done);
    SampleRow<K>(*c, c->u_row, c->v_row, u_step, v_step, first, 2 * n, top);
    SampleRow<K>(*c, Wrap32(int64_t(c->u_row) + u_down), Wrap32(int64_t(c->v_row) + v_down), u_step, v_step, first,
                 2 * n, bottom);
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t s[4] = {top[2 * i], top[2 * i + 1], bottom[2 * i], bottom[2 * i + 1]};
      uint32_t ag = 0, rb = 0;
      for (uint32_t p : s) {
        // Alpha sits in the top byte with no room above it for a sum of four. Four samples of 255
        // therefore come to 4 * 63 = 252.
        ag += (p >> 2) & 0x3f003f00;  // alpha and green, each quartered first
        rb += p & 0x00ff00ff;
      }
      // Red and blue have eight spare bits above them, so they are summed whole; the mask drops
      // the bits of red shifted down towards blue.
      rb = (rb >> 2) & 0x00ff00ff;
      uint32_t a = (ag >> 24) & 0xff, g = (ag >> 8) & 0xff;
      out[done + i] = Premultiplied((a << 24) | (g << 8) | rb);
    }
  }
}

using SpanFunction = void (*)(ZnGLegacyGradientCombiner*, int32_t, uint32_t*, int32_t);

constexpr SpanFunction kPlain[kKindCount] = {PlainSpan<kLinear>,  PlainSpan<kRadial>, PlainSpan<kConical>,
                                             PlainSpan<kDiamond>, PlainSpan<kSpiral>, PlainSpan<kXY>,
                                             PlainSpan<kSqrtXY>};
constexpr SpanFunction kSupersampled[kKindCount] = {
    SupersampledSpan<kLinear>, SupersampledSpan<kRadial>, SupersampledSpan<kConical>, SupersampledSpan<kDiamond>,
    SupersampledSpan<kSpiral>, SupersampledSpan<kXY>,     SupersampledSpan<kSqrtXY>};

}  // namespace

ZnGLegacyGradientCombiner* ZnGLegacyGradientCombinerCreate(ZnGGradientRef gradient, const ZnGRectangle& device,
                                                           const ZnGAffineTransform& matrix) {
  // The kind is checked before it indexes a span table, and an empty ramp would make the last
  // index wrap.
  if (gradient->kind >= kKindCount || gradient->count == 0) return nullptr;
  if (gradient->filter < 0 || gradient->filter > 3) return nullptr;
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGLegacyGradientCombiner), &block)) return nullptr;
  auto* c = static_cast<ZnGLegacyGradientCombiner*>(block);
  ZnGAffineTransform t = ZnGAffineTransformConcat(matrix, gradient->transform);
  // Only the whole part of each coefficient counts: 1.9 acts as 1.
  int64_t a = TruncateToInt(t.a), b = TruncateToInt(t.b), cc = TruncateToInt(t.c), d = TruncateToInt(t.d);
  int64_t x0 = TruncateToInt(t.tx), y0 = TruncateToInt(t.ty);
  if (!ZnMemoryNewArray(gradient->count, sizeof(ZnGLegacyGradientStop), reinterpret_cast<void**>(&c->ramp))) {
    ZnMemoryDelete(c);
    return nullptr;
  }
  c->stop_count = gradient->count;
  for (uint32_t i = 0; i < gradient->count; ++i) {
    float stop = gradient->stops[i];
    // A NaN stop counts as 0, since clamp wouldn't bring it into range.
    stop = stop == stop ? std::clamp(stop, 0.0f, 1.0f) : 0.0f;
    c->ramp[i].position = uint32_t(stop * 65535.0f);
    c->ramp[i].colour = gradient->colours[i];
    c->ramp[i].reciprocal = 0xff00;
    if (i > 0) {
      uint32_t span = c->ramp[i].position - c->ramp[i - 1].position;
      // Comparing first keeps two stops at one position from dividing by zero.
      c->ramp[i - 1].reciprocal = c->ramp[i].position > c->ramp[i - 1].position ? 0xff000000u / span : 0xff00;
    }
  }
  c->origin_x = int16_t(x0);
  c->origin_y = int16_t(y0);
  c->mirror = gradient->mirror;
  c->wrap = gradient->wrap;
  c->repeat = gradient->repeat;
  // Δ and the row starts in wide arithmetic: no product overflows.
  int64_t delta = b * cc - a * d;
  // SetContext starts last_row_ from the same truncated value; the two must agree, or every row is
  // shifted.
  int64_t row = TruncateToInt(device.y);
  // Δ is the negated determinant, hence the signs below; at zero there is no inverse to compute. A
  // plain scale by 100 gives Δ = -10000 and u_per_x = 655.
  if (delta != 0) {
    c->u_per_x = Wrap32(-65535 * d / delta);
    c->u_per_y = Wrap32(65535 * cc / delta);
    c->u_row = Wrap32((__int128((row - y0) * cc) + __int128(x0 * d)) * 65535 / delta);
    c->v_per_x = Wrap32(65535 * b / delta);
    c->v_per_y = Wrap32(-65535 * a / delta);
    c->v_row = Wrap32((__int128((row - y0) * a) + __int128(x0 * b)) * -65535 / delta);
  }
  // Moves the start from the pixel's corner to the centre of its first sample: half a step for
  // whole pixels, a quarter for sub-pixels.
  int32_t shift = gradient->filter == 0 ? 1 : 2;
  int32_t u_centre = int32_t((int64_t(c->u_per_x) + c->u_per_y) >> shift);
  int32_t v_centre = int32_t((int64_t(c->v_per_x) + c->v_per_y) >> shift);
  c->u_row = Wrap32(int64_t(c->u_row) + u_centre);
  c->v_row = Wrap32(int64_t(c->v_row) + v_centre);
  if (gradient->filter == 0) {
    c->span = kPlain[gradient->kind];
  } else {
    float width = std::ceil(device.width);
    // The width is compared before the cast, so a huge one can't overflow it. A width of 100.3
    // gives 101 pixels, rows of 202 and 404 words in all.
    int32_t pixels = width >= float(kMaxSampleChunk) ? kMaxSampleChunk : std::max(1, int32_t(width));
    c->sample_row_length = 2 * pixels;
    if (!ZnMemoryNewArray(uint32_t(2 * c->sample_row_length), sizeof(uint32_t),
                          reinterpret_cast<void**>(&c->samples))) {
      // The ramp is allocated by now, so freeing the block alone would leak it.
      ZnGLegacyGradientCombinerDestroy(c);
      return nullptr;
    }
    c->span = kSupersampled[gradient->kind];
  }
  return c;
}

void ZnGLegacyGradientCombinerDestroy(ZnGLegacyGradientCombiner* combiner) {
  if (combiner == nullptr) return;
  ZnMemoryDeleteArray(combiner->ramp);
  ZnMemoryDeleteArray(combiner->samples);
  ZnMemoryDelete(combiner);
}

// Holds its own reference to the gradient, given back in the destructor.
ZnGLegacyGradientShader::ZnGLegacyGradientShader(ZnGGradientRef gradient, const ZnGRectangle& rectangle)
    : gradient_(ZnGGradientRetain(gradient)), rectangle_(rectangle) {}

ZnGLegacyGradientShader::~ZnGLegacyGradientShader() {
  ZnGLegacyGradientCombinerDestroy(combiner_);
  ZnGGradientRelease(gradient_);
}

// May be called again: the old combiner goes first, and a failure leaves none, so ShadeSpan then
// yields transparent pixels.
bool ZnGLegacyGradientShader::SetContext(const kit::Matrix& total, kit::FilterLevel) {
  ZnGLegacyGradientCombinerDestroy(combiner_);
  combiner_ = nullptr;
  ZnGAffineTransform m = zn_geometry::FromKitMatrix(total);
  ZnGRectangle device = ZnGRectangleApplyAffineTransformNormalised(rectangle_, m);
  // Written as a negation so that NaN is refused as well.
  if (!(device.width > 0) || !(device.height > 0)) return false;
  combiner_ = ZnGLegacyGradientCombinerCreate(gradient_, device, m);
  if (combiner_ == nullptr) return false;
  last_row_ = TruncateToInt(device.y);
  return true;
}

void ZnGLegacyGradientShader::ShadeSpan(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) {
  if (count <= 0) return;
  std::memset(r_pixels, 0, size_t(count) * sizeof(uint32_t));
  if (combiner_ == nullptr) return;
  // The row start moves by the difference from the last row shaded, so rows may come in any order:
  // from 10 to 13 adds three steps, back to 12 takes one off. u_row, v_row and last_row_ must
  // change together.
  int64_t rows = int64_t(y) - last_row_;
  combiner_->u_row = int32_t(uint32_t(combiner_->u_row) + uint32_t(rows) * uint32_t(combiner_->u_per_y));
  combiner_->v_row = int32_t(uint32_t(combiner_->v_row) + uint32_t(rows) * uint32_t(combiner_->v_per_y));
  last_row_ = y;
  combiner_->span(combiner_, x, r_pixels, count);
}

bool ZnGLegacyGradientShaderCreate(ZnGGradientRef gradient, float x, float y, float width, float height,
                                   kit::RefPtr<kit::Shader>* r_shader) {
  if (gradient == nullptr) return false;
  auto* shader = new (std::nothrow) ZnGLegacyGradientShader(gradient, ZnGRectangle{x, y, width, height});
  if (shader == nullptr) return false;
  *r_shader = kit::RefPtr<kit::Shader>::Adopt(shader);
  return true;
}
