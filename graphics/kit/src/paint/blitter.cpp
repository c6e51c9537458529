/*
 * Writes spans of premultiplied 32-bit pixels into a target bitmap. Each span is first cut to the
 * bitmap, then takes one of three routes: a plain colour, a full-strength image laid straight
 * over, or the general blend, which builds coverage and source rows before combining them. The
 * route is settled at construction, and Prepare must succeed before the first span, since it
 * checks the pixel format and gives the shaders their matrix. Scratch rows are shared by the
 * blitters of one thread and hold nothing between spans.
 */
#include "paint/blitter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "kit/fast_paths.h"

namespace kit {

namespace {

// Divides a product of two bytes by 255, rounded: 128 * 128 = 16384 gives 64.
uint32_t Round255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Multiplies four channels by a / 255, two at a time in 16-bit fields. The largest sum, 255 * 255
// + 128 = 65153, still fits its field, so nothing carries into the neighbour. A channel of 200
// with a = 128 becomes 100.
uint32_t Scale(uint32_t p, uint32_t a) {
  uint32_t rb = (p & 0x00ff00ff) * a + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  uint32_t ag = ((p >> 8) & 0x00ff00ff) * a + 0x00800080;
  ag = ((ag + ((ag >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  return rb | (ag << 8);
}

// Scale would also multiply alpha by itself, so the original alpha is put back: 0x80ff0000 becomes
// 0x80800000.
uint32_t Premultiply(uint32_t c) { return (Scale(c, c >> 24) & 0x00ffffffu) | (c & 0xff000000u); }

// Expects s premultiplied: its channels are then at most its alpha, the scaled destination is at
// most 255 less that alpha, and the plain addition cannot carry between channels.
uint32_t Over(uint32_t s, uint32_t d) { return s + Scale(d, 255 - (s >> 24)); }

// Each 16-bit lane rnd(x * f), as Scale: mulhi(x * f + 128, 257) equals
// (t + (t >> 8)) >> 8 for every t = x * f + 128 up to 65025 + 128.
inline __m128i ScaleLanes(__m128i x, __m128i f) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

// Over(Scale(s, c), d) for two pixels in 16-bit lanes, c in each pixel's
// four lanes. No lane passes 255: a premultiplied colour's channels stay
// at or below its alpha, and the destination is scaled by 255 less it.
inline __m128i CoverageOverLanes(__m128i s, __m128i c, __m128i d) {
  __m128i thinned = ScaleLanes(s, c);
  // Copies each pixel's alpha, lane 3 of its four, over all its lanes; the xor with 255 below then
  // gives 255 - alpha.
  __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(thinned, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(thinned, ScaleLanes(d, _mm_xor_si128(alpha, _mm_set1_epi16(0xff))));
}

// The plain colour s laid over dst by coverage, four pixels at a time
// (coverage 0 and 255 come out as the scalar loop leaves them: the pixel
// kept, or s over it); answers how many pixels were done.
int32_t CoverageOver4(uint32_t s, uint32_t* dst, const uint8_t* coverage, int32_t count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(s)), zero);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t four;
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) continue;
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(four)), zero);
    // Doubles each coverage value here and again in the 32-bit unpacks below, so that one value
    // fills the four channel lanes of its pixel.
    c = _mm_unpacklo_epi16(c, c);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i low = CoverageOverLanes(colour, _mm_unpacklo_epi32(c, c), _mm_unpacklo_epi8(d, zero));
    __m128i high = CoverageOverLanes(colour, _mm_unpackhi_epi32(c, c), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
  }
  // A multiple of four; the caller finishes the remaining pixels.
  return i;
}

}  // namespace

// The target and paint are kept by reference and must outlive the blitter. The premultiplied
// colour and the route flags are computed once here, so later changes to the paint would not reach
// them.
PaintBlitter::PaintBlitter(const DeviceTarget& target, const Paint& paint, Shader* coverage_shader)
    : target_(target), paint_(paint), coverage_shader_(coverage_shader), premultiplied_(Premultiply(paint.color)) {
  plain_ = !paint.shader && !paint.mask_filter && !paint.xfermode && coverage_shader == nullptr;
  image_over_ = paint.shader && !paint.shader->IsAlphaOnly() && paint.Alpha() == 255 && !paint.mask_filter &&
                !paint.xfermode && coverage_shader == nullptr;
}

bool PaintBlitter::Prepare(const Matrix& total) {
  // Row treats the pixels as 32-bit words, so other colour types are refused here.
  if (target_.bitmap.Pixels() == nullptr || target_.bitmap.Info().color_type != ColorType::kN32) return false;
  if (paint_.shader && !paint_.shader->SetContext(total, paint_.filter)) return false;
  if (coverage_shader_ != nullptr && !coverage_shader_->SetContext(total, paint_.filter)) return false;
  return true;
}

// Moves x and count to the part inside the bitmap, leaving x in device coordinates for shaders and
// filters. With the target at x = 10, a span at 5 of 20 pixels becomes x = 10, count = 15, skipped
// = 5. On null the arguments are unchanged.
uint32_t* PaintBlitter::Row(int32_t* x, int32_t y, int32_t* count, int32_t* skipped) {
  // A span never runs past the bitmap, whatever the clip said.
  int64_t row = int64_t(y) - target_.y;
  if (row < 0 || row >= int64_t(target_.bitmap.Height())) return nullptr;
  int64_t left = int64_t(*x) - target_.x, right = left + *count;
  int64_t clipped_left = std::max<int64_t>(left, 0);
  int64_t clipped_right = std::min<int64_t>(right, target_.bitmap.Width());
  if (clipped_left >= clipped_right) return nullptr;
  *skipped = int32_t(clipped_left - left);
  *x += *skipped;
  *count = int32_t(clipped_right - clipped_left);
  auto* base = static_cast<uint8_t*>(target_.bitmap.Pixels()) + size_t(row) * target_.bitmap.RowBytes();
  return reinterpret_cast<uint32_t*>(base) + clipped_left;
}

void PaintBlitter::BlitSolid(int32_t x, int32_t y, int32_t count) {
  int32_t skipped = 0;
  uint32_t* dst = Row(&x, y, &count, &skipped);
  if (dst == nullptr) return;
  if (image_over_) {
    // A colour shader at full strength laid over: no coverage to apply.
    Scratch& scratch = ThreadScratch();
    if (scratch.source.size() < size_t(count)) scratch.source.resize(size_t(count));
    uint32_t* src = scratch.source.data();
    paint_.shader->ShadeSpan(x, y, src, count);
    int32_t i = 0;
    // Four opaque source pixels at a time are copied (what Over gives).
    for (; i + 4 <= count; i += 4) {
      __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      // Tests only the alpha bytes, bits 3, 7, 11 and 15 of the mask. The first group with a pixel
      // that is not opaque ends the copying, and the scalar loop takes the rest of the span.
      if ((_mm_movemask_epi8(_mm_cmpeq_epi8(four, _mm_set1_epi32(-1))) & 0x8888) != 0x8888) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
    }
    for (; i < count; ++i) {
      uint32_t s = src[i];
      if (s >> 24 == 255) {
        dst[i] = s;
      } else if (s != 0) {
        dst[i] = Over(s, dst[i]);
      }
    }
    return;
  }
  if (plain_) {
    uint32_t s = premultiplied_;
    if ((s >> 24) == 255) {
      std::fill(dst, dst + count, s);
    } else if (s != 0) {
      for (int32_t i = 0; i < count; ++i) dst[i] = Over(s, dst[i]);
    }
    return;
  }
  Blend(dst, x, y, count, nullptr);
}

void PaintBlitter::WillBlit(const IRect& area) {
  if (!FastPathsEnabled() || area.bottom - area.top > 64 || area.right <= area.left) return;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // Row changes its arguments, so each row starts from fresh copies.
    int32_t x = area.left, count = area.right - area.left, skipped = 0;
    uint32_t* row = Row(&x, y, &count, &skipped);
    if (row == nullptr) continue;
    __builtin_prefetch(row, 1);
    __builtin_prefetch(row + count - 1, 1);
  }
}

PaintBlitter::Scratch& PaintBlitter::ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void PaintBlitter::BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) {
  int32_t skipped = 0;
  uint32_t* dst = Row(&x, y, &count, &skipped);
  if (dst == nullptr) return;
  // Coverage is indexed from the caller's x, so it must advance by the pixels cut off at the left
  // to stay aligned with dst.
  coverage += skipped;
  if (plain_) {
    uint32_t s = premultiplied_;
    int32_t i = count >= 8 && FastPathsEnabled() ? CoverageOver4(s, dst, coverage, count) : 0;
    for (; i < count; ++i) {
      uint32_t c = coverage[i];
      if (c != 0) dst[i] = Over(c == 255 ? s : Scale(s, c), dst[i]);
    }
    return;
  }
  Blend(dst, x, y, count, coverage);
}

void PaintBlitter::Blend(uint32_t* dst, int32_t x, int32_t y, int32_t count, const uint8_t* coverage) {
  size_t n = size_t(count);
  Scratch& scratch = ThreadScratch();
  // Testing coverage alone is enough: the three rows are sized together here, and elsewhere only
  // source is resized, and only upwards.
  if (scratch.coverage.size() < n) {
    scratch.coverage.resize(n);
    scratch.source.resize(n);
    scratch.samples.resize(n);
  }
  uint8_t* cov = scratch.coverage.data();
  // The coverage is copied because the mask filter and the coverage shader change it in place,
  // while the caller's array is const.
  if (coverage != nullptr) {
    std::memcpy(cov, coverage, n);
  } else {
    std::memset(cov, 255, n);
  }
  if (paint_.mask_filter) paint_.mask_filter->FilterSpan(x, y, cov, count);
  if (coverage_shader_ != nullptr) {
    uint32_t* samples = scratch.samples.data();
    coverage_shader_->ShadeSpan(x, y, samples, count);
    for (size_t i = 0; i < n; ++i) cov[i] = uint8_t(Round255(uint32_t(cov[i]) * (samples[i] >> 24)));
  }
  uint32_t* src = scratch.source.data();
  if (paint_.shader) {
    paint_.shader->ShadeSpan(x, y, src, count);
    uint32_t alpha = paint_.Alpha();
    // The premultiplied colour already carries the paint's alpha, so this branch does not apply it
    // a second time.
    if (paint_.shader->IsAlphaOnly()) {
      // An alpha-only pattern tints the paint's colour.
      for (size_t i = 0; i < n; ++i) src[i] = Scale(premultiplied_, src[i] >> 24);
    } else if (alpha != 255) {
      for (size_t i = 0; i < n; ++i) src[i] = Scale(src[i], alpha);
    }
  } else {
    std::fill(src, src + n, premultiplied_);
  }
  // The transfer mode receives the source unthinned, with the coverage beside it; thinning the
  // source first would apply coverage twice.
  if (paint_.xfermode) {
    paint_.xfermode->CombineSpan(dst, src, count, cov);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = cov[i];
    if (c == 0) continue;
    // For source over, thinning the source by coverage also lowers its alpha, so Over keeps
    // correspondingly more of the old pixel.
    uint32_t s = c == 255 ? src[i] : Scale(src[i], c);
    dst[i] = Over(s, dst[i]);
  }
}

}  // namespace kit
