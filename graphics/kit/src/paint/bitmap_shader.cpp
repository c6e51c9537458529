// Sampling a bitmap for a draw: every device pixel centre is mapped back
// through the inverse of (total matrix * local matrix), from its absolute
// position, so that a pixel's colour never depends on where its span began.
// Nearest pixel for filter none, bilinear (7-bit weights) for low and
// medium, Mitchell-Netravali bicubic (B = C = 1/3) for high.
//
// The general code fetches every sample through the tile rule. The fast
// paths take the run of a span whose samples all lie inside the image
// straight from its rows: nearest as a copy along one row when the
// transform only scales or translates, bilinear with SSE2 (the same integer
// sums, so the same pixels), bicubic with the same double sums two channels
// at a time and a row's weights kept while the row stays.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kit/fast_paths.h"
#include "kit/paint.h"
#include "raster/fixed_point.h"

namespace kit {

namespace {

class BitmapShader : public Shader {
 public:
  BitmapShader(const Bitmap& bitmap, TileMode x_mode, TileMode y_mode, const IRect* clamp_rect)
      : bitmap_(bitmap), x_mode_(x_mode), y_mode_(y_mode) {
    area_ = clamp_rect != nullptr ? *clamp_rect
                                  : IRect{0, 0, int32_t(bitmap.Width()), int32_t(bitmap.Height())};
    area_.left = std::clamp<int32_t>(area_.left, 0, int32_t(bitmap.Width()));
    area_.right = std::clamp<int32_t>(area_.right, area_.left, int32_t(bitmap.Width()));
    area_.top = std::clamp<int32_t>(area_.top, 0, int32_t(bitmap.Height()));
    area_.bottom = std::clamp<int32_t>(area_.bottom, area_.top, int32_t(bitmap.Height()));
  }

  bool IsAlphaOnly() const override { return bitmap_.Info().color_type == ColorType::kAlpha8; }

  bool SetContext(const Matrix& total, FilterLevel filter) override {
    if (area_.IsEmpty() || bitmap_.Pixels() == nullptr) return false;
    Matrix m;
    m.SetConcat(total, LocalMatrix());
    if (!m.Invert(&inverse_)) return false;
    filter_ = filter;
    const ImageInfo& info = bitmap_.Info();
    direct_ = FastPathsEnabled() && info.color_type == ColorType::kN32;
    opaque_bits_ = info.color_type == ColorType::kN32 && info.alpha_type == AlphaType::kOpaque ? 0xff000000u : 0;
    return true;
  }

  void ShadeSpan(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) override {
    double a = inverse_.Get(Matrix::kScaleX), c = inverse_.Get(Matrix::kSkewX), tx = inverse_.Get(Matrix::kTransX);
    double b = inverse_.Get(Matrix::kSkewY), d = inverse_.Get(Matrix::kScaleY), ty = inverse_.Get(Matrix::kTransY);
    if (filter_ == FilterLevel::kHigh) {
      ShadeBicubic(x, y, r_pixels, count);
      return;
    }
    // Positions in 16.16 fixed point from the matrix in 16.16 fixed point
    // at the pixel centre: U(x) = (A * (x + 1/2) + C * (y + 1/2)) + TX,
    // the product rounded once. U(x + 1) - U(x) is exactly A, so stepping
    // gives what each pixel would compute alone.
    auto fixed = [](double m) { return RoundToInt64(std::clamp(m, -1048576.0, 1048576.0) * 65536); };
    int64_t A = fixed(a), B = fixed(b), C = fixed(c), D = fixed(d), TX = fixed(tx), TY = fixed(ty);
    __int128 xf = __int128(x) * 65536 + 32768, yf = __int128(y) * 65536 + 32768;
    int64_t u = int64_t((A * xf + C * yf + 32768) >> 16) + TX;
    int64_t v = int64_t((B * xf + D * yf + 32768) >> 16) + TY;
    bool nearest = filter_ == FilterLevel::kNone;
    if (!nearest) {
      u -= 32768;
      v -= 32768;
    }
    // The run of the span whose samples (with their right and lower
    // neighbours when bilinear) lie inside the image.
    int64_t first = 0, end = direct_ ? count : 0;
    int32_t reach = nearest ? 0 : 1;
    InsideRun(u, A, area_.left, area_.right, reach, &first, &end);
    InsideRun(v, B, area_.top, area_.bottom, reach, &first, &end);
    if (first >= end) first = end = count;
    if (nearest) {
      for (int64_t i = 0; i < first; ++i) r_pixels[i] = Fetch((u + i * A) >> 16, (v + i * B) >> 16);
      NearestInside(u + first * A, v + first * B, A, B, r_pixels + first, int32_t(end - first));
      for (int64_t i = end; i < count; ++i) r_pixels[i] = Fetch((u + i * A) >> 16, (v + i * B) >> 16);
      return;
    }
    for (int64_t i = 0; i < first; ++i) r_pixels[i] = Bilinear(u + i * A, v + i * B);
    if (B == 0) {
      BilinearInside<true>(u + first * A, v + first * B, A, B, r_pixels + first, int32_t(end - first));
    } else {
      BilinearInside<false>(u + first * A, v + first * B, A, B, r_pixels + first, int32_t(end - first));
    }
    for (int64_t i = end; i < count; ++i) r_pixels[i] = Bilinear(u + i * A, v + i * B);
  }

 private:
  static int64_t Tile(int64_t i, int32_t lo, int32_t hi, TileMode mode) {
    if (mode == TileMode::kClamp) return std::clamp<int64_t>(i, lo, hi - 1);
    int64_t n = hi - lo;
    int64_t m = (i - lo) % n;
    return lo + (m < 0 ? m + n : m);
  }

  static int64_t FloorToInt(double v) { return FloorToInt64(std::clamp(v, -4.0e15, 4.0e15)); }

  uint32_t Fetch(int64_t x, int64_t y) const {
    x = Tile(x, area_.left, area_.right, x_mode_);
    y = Tile(y, area_.top, area_.bottom, y_mode_);
    const uint8_t* row = static_cast<const uint8_t*>(bitmap_.Pixels()) + size_t(y) * bitmap_.RowBytes();
    if (bitmap_.Info().color_type == ColorType::kAlpha8) return uint32_t(row[x]) << 24;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return bitmap_.Info().alpha_type == AlphaType::kOpaque ? p | 0xff000000u : p;
  }

  // Two channels in the 32-bit lanes of a 64-bit word: blue and red, or
  // green and alpha.
  static uint64_t LowLanes(uint32_t p) { return (p & 0xff) | (uint64_t((p >> 16) & 0xff) << 32); }
  static uint64_t HighLanes(uint32_t p) { return ((p >> 8) & 0xff) | (uint64_t(p >> 24) << 32); }

  // Four neighbours mixed with weights of 7 bits (fx, fy: 0 .. 127).
  static uint32_t Mix(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint64_t fx, uint64_t fy) {
    uint64_t w00 = (128 - fx) * (128 - fy), w10 = fx * (128 - fy), w01 = (128 - fx) * fy, w11 = fx * fy;
    uint64_t low = LowLanes(p00) * w00 + LowLanes(p10) * w10 + LowLanes(p01) * w01 + LowLanes(p11) * w11;
    uint64_t high = HighLanes(p00) * w00 + HighLanes(p10) * w10 + HighLanes(p01) * w01 + HighLanes(p11) * w11;
    const uint64_t half = (uint64_t(8192) << 32) | 8192;
    low = ((low + half) >> 14) & 0x000000ff000000ffull;
    high = ((high + half) >> 14) & 0x000000ff000000ffull;
    return uint32_t(low) | uint32_t(low >> 16) | (uint32_t(high) << 8) | (uint32_t(high >> 32) << 24);
  }

  // At a position in 16.16 fixed point, half a pixel back; the weights'
  // fractions truncated.
  uint32_t Bilinear(int64_t fixed_u, int64_t fixed_v) const {
    int64_t x0 = fixed_u >> 16, y0 = fixed_v >> 16;
    return Mix(Fetch(x0, y0), Fetch(x0 + 1, y0), Fetch(x0, y0 + 1), Fetch(x0 + 1, y0 + 1),
               uint64_t(fixed_u >> 9) & 0x7f, uint64_t(fixed_v >> 9) & 0x7f);
  }

  // The pixels i of a span (positions w + i dw) whose samples lie inside
  // [lo, hi - reach), so that they and their reach neighbours to the right
  // or below lie in the image: a run [*r_first, *r_end), since the
  // positions are linear.
  static void InsideRun(int64_t w, int64_t dw, int32_t lo, int32_t hi, int32_t reach, int64_t* r_first,
                        int64_t* r_end) {
    int64_t low = int64_t(lo) * 65536, high = (int64_t(hi) - reach) * 65536;
    auto ceil_div = [](int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    if (dw == 0) {
      if (w < low || w >= high) *r_end = *r_first;
      return;
    }
    int64_t first, end;
    if (dw > 0) {
      first = ceil_div(low - w, dw);
      end = ceil_div(high - w, dw);
    } else {
      first = ceil_div(w - high + 1, -dw);
      end = ceil_div(w - low + 1, -dw);
    }
    *r_first = std::max(*r_first, first);
    *r_end = std::min(*r_end, end);
  }

  void NearestInside(int64_t u, int64_t v, int64_t du, int64_t dv, uint32_t* r_pixels, int32_t count) const {
    const uint8_t* base = static_cast<const uint8_t*>(bitmap_.Pixels());
    size_t row_bytes = bitmap_.RowBytes();
    uint32_t bits = opaque_bits_;
    if (dv == 0) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(base + size_t(v >> 16) * row_bytes);
      if (du == 65536) {
        const uint32_t* from = row + (u >> 16);
        for (int32_t i = 0; i < count; ++i) r_pixels[i] = from[i] | bits;
        return;
      }
      for (int32_t i = 0; i < count; ++i, u += du) r_pixels[i] = row[u >> 16] | bits;
      return;
    }
    for (int32_t i = 0; i < count; ++i, u += du, v += dv) {
      r_pixels[i] = reinterpret_cast<const uint32_t*>(base + size_t(v >> 16) * row_bytes)[u >> 16] | bits;
    }
  }

  // Mix's sums for one sample whose rows are top and top + row_bytes: the
  // rows mixed down first in 16-bit lanes (at most 255 * 128), then across
  // by the pairs of weights, in 32-bit lanes.
  static __m128i BilinearSums(const uint8_t* top, size_t row_bytes, int64_t u, __m128i wy0, __m128i wy1) {
    const __m128i zero = _mm_setzero_si128();
    const uint8_t* at = top + size_t(u >> 16) * 4;
    __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero);
    __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + row_bytes)), zero);
    __m128i down = _mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1));
    __m128i pairs = _mm_unpacklo_epi16(down, _mm_srli_si128(down, 8));
    int32_t fx = int32_t(u >> 9) & 0x7f;
    __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32((fx << 16) | (128 - fx)));
    return _mm_srli_epi32(_mm_add_epi32(sums, _mm_set1_epi32(8192)), 14);
  }

  // Enlarging along one row: each source column the span reaches is mixed
  // down once (the sums of its two rows, in 16-bit lanes), and each sample
  // then mixes its two columns across. The integer sums are Mix's, in
  // another order.
  void BilinearEnlarged(const uint8_t* top, size_t row_bytes, int64_t u, int64_t du, __m128i wy0, __m128i wy1,
                        uint32_t* r_pixels, int32_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bits = _mm_set1_epi32(int32_t(opaque_bits_));
    int64_t last = u + du * (count - 1);
    int64_t from = std::min(u, last) >> 16, to = (std::max(u, last) >> 16) + 2;
    thread_local std::vector<uint16_t> columns;
    size_t needed = size_t(to - from) * 4 + 4;
    if (columns.size() < needed) columns.resize(needed);
    uint16_t* down = columns.data();
    const uint8_t* upper = top + size_t(from) * 4;
    const uint8_t* lower = upper + row_bytes;
    int64_t n = to - from;
    int64_t k = 0;
    for (; k + 2 <= n; k += 2) {
      __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + k * 4)), zero);
      __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + k * 4)), zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(down + k * 4),
                       _mm_add_epi16(_mm_mullo_epi16(a, wy0), _mm_mullo_epi16(b, wy1)));
    }
    if (k < n) {
      __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(reinterpret_cast<const int32_t*>(upper)[k]), zero);
      __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(reinterpret_cast<const int32_t*>(lower)[k]), zero);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(down + k * 4),
                       _mm_add_epi16(_mm_mullo_epi16(a, wy0), _mm_mullo_epi16(b, wy1)));
    }
    // Every row of a scaled rectangle asks for the same positions: where
    // each sample's columns are and their weights are kept for the next.
    if (u != across_u_ || du != across_du_ || count != across_count_) {
      if (across_at_.size() < size_t(count)) {
        across_at_.resize(size_t(count));
        across_weights_.resize(size_t(count));
      }
      for (int32_t i = 0; i < count; ++i) {
        int64_t at = u + i * du;
        int32_t fx = int32_t(at >> 9) & 0x7f;
        across_at_[size_t(i)] = int32_t((at >> 16) - from) * 4;
        _mm_store_si128(reinterpret_cast<__m128i*>(&across_weights_[size_t(i)]), _mm_set1_epi32((fx << 16) | (128 - fx)));
      }
      across_u_ = u;
      across_du_ = du;
      across_count_ = count;
    }
    const int32_t* offsets = across_at_.data();
    const __m128i* weights = reinterpret_cast<const __m128i*>(across_weights_.data());
    const __m128i half = _mm_set1_epi32(8192);
    auto across = [&](int32_t i) {
      __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + offsets[i]));
      __m128i lanes = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
      __m128i sums = _mm_madd_epi16(lanes, _mm_load_si128(weights + i));
      return _mm_srli_epi32(_mm_add_epi32(sums, half), 14);
    };
    int32_t i = 0;
    for (; i + 2 <= count; i += 2) {
      __m128i two = _mm_packus_epi16(_mm_packs_epi32(across(i), across(i + 1)), zero);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(r_pixels + i), _mm_or_si128(two, bits));
    }
    if (i < count) {
      __m128i one = across(i);
      r_pixels[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(one, one), zero))) | opaque_bits_;
    }
  }

  // Bilinear samples inside the image, two at a time; one_row: dv is 0, so
  // the rows and their weights stay.
  template <bool one_row>
  void BilinearInside(int64_t u, int64_t v, int64_t du, int64_t dv, uint32_t* r_pixels, int32_t count) {
    const uint8_t* base = static_cast<const uint8_t*>(bitmap_.Pixels());
    size_t row_bytes = bitmap_.RowBytes();
    const __m128i zero = _mm_setzero_si128();
    const __m128i bits = _mm_set1_epi32(int32_t(opaque_bits_));
    auto rows = [&](int64_t at) { return base + size_t(at >> 16) * row_bytes; };
    auto weight = [](int64_t at) { return int16_t(int32_t(at >> 9) & 0x7f); };
    const uint8_t* top = rows(v);
    __m128i wy1 = _mm_set1_epi16(weight(v)), wy0 = _mm_set1_epi16(int16_t(128 - weight(v)));
    auto sample = [&](int64_t su, int64_t sv) {
      if (!one_row) {
        top = rows(sv);
        wy1 = _mm_set1_epi16(weight(sv));
        wy0 = _mm_set1_epi16(int16_t(128 - weight(sv)));
      }
      return BilinearSums(top, row_bytes, su, wy0, wy1);
    };
    int32_t i = 0;
    if (one_row && count >= 8 && du > -65536 && du < 65536) {
      BilinearEnlarged(top, row_bytes, u, du, wy0, wy1, r_pixels, count);
      return;
    }
    for (; i + 2 <= count; i += 2, u += 2 * du, v += 2 * dv) {
      __m128i first = sample(u, v);
      __m128i second = sample(u + du, v + dv);
      __m128i two = _mm_or_si128(_mm_packus_epi16(_mm_packs_epi32(first, second), zero), bits);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(r_pixels + i), two);
    }
    if (i < count) {
      __m128i last = sample(u, v);
      r_pixels[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(last, last), zero))) | opaque_bits_;
    }
  }

  static double Mitchell(double t) {
    constexpr double B = 1.0 / 3, C = 1.0 / 3;
    t = std::fabs(t);
    if (t < 1) return ((12 - 9 * B - 6 * C) * t * t * t + (-18 + 12 * B + 6 * C) * t * t + (6 - 2 * B)) / 6;
    if (t < 2) return ((-B - 6 * C) * t * t * t + (6 * B + 30 * C) * t * t + (-12 * B - 48 * C) * t + (8 * B + 24 * C)) / 6;
    return 0;
  }

  static void MitchellWeights(double w, int64_t* r_first, double* r_weights) {
    w -= 0.5;
    *r_first = FloorToInt(w);
    for (int k = 0; k < 4; ++k) r_weights[k] = Mitchell(w - double(*r_first - 1 + k));
  }

  // Alpha first; colour channels stay at or below it (premultiplied).
  static uint32_t Clamped(const double* sums) {
    long alpha = std::clamp<long>(std::lround(sums[3]), 0, 255);
    uint32_t result = uint32_t(alpha) << 24;
    for (int ch = 0; ch < 3; ++ch) result |= uint32_t(std::clamp<long>(std::lround(sums[ch]), 0, alpha)) << (ch * 8);
    return result;
  }

  uint32_t Bicubic(double u, double v) const {
    int64_t x0, y0;
    double wx[4], wy[4];
    MitchellWeights(u, &x0, wx);
    MitchellWeights(v, &y0, wy);
    double sums[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        uint32_t p = Fetch(x0 - 1 + k, y0 - 1 + j);
        double w = wx[k] * wy[j];
        for (int ch = 0; ch < 4; ++ch) sums[ch] += w * double((p >> (ch * 8)) & 0xff);
      }
    }
    return Clamped(sums);
  }

  void ShadeBicubic(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) const {
    double a = inverse_.Get(Matrix::kScaleX), c = inverse_.Get(Matrix::kSkewX), tx = inverse_.Get(Matrix::kTransX);
    double b = inverse_.Get(Matrix::kSkewY), d = inverse_.Get(Matrix::kScaleY), ty = inverse_.Get(Matrix::kTransY);
    double py = double(y) + 0.5;
    if (!direct_) {
      for (int32_t i = 0; i < count; ++i) {
        double px = double(x) + i + 0.5;
        r_pixels[i] = Bicubic(a * px + c * py + tx, b * px + d * py + ty);
      }
      return;
    }
    // The same products and sums as Bicubic, in the same order, two
    // channels to a register; rows whose taps all lie inside the image are
    // read straight, and the row weights are kept while the sample's row
    // position stays.
    const uint8_t* base = static_cast<const uint8_t*>(bitmap_.Pixels());
    size_t row_bytes = bitmap_.RowBytes();
    const __m128i zero = _mm_setzero_si128();
    double last_v = 0, wy[4] = {0, 0, 0, 0};
    int64_t y0 = 0;
    bool have_row = false;
    for (int32_t i = 0; i < count; ++i) {
      double px = double(x) + i + 0.5;
      double u = a * px + c * py + tx, v = b * px + d * py + ty;
      if (!have_row || !(v == last_v)) {
        MitchellWeights(v, &y0, wy);
        last_v = v;
        have_row = true;
      }
      int64_t x0;
      double wx[4];
      MitchellWeights(u, &x0, wx);
      bool inside = x0 - 1 >= area_.left && x0 + 2 < area_.right && y0 - 1 >= area_.top && y0 + 2 < area_.bottom;
      if (!inside) {
        double sums[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j) {
          for (int k = 0; k < 4; ++k) {
            uint32_t p = Fetch(x0 - 1 + k, y0 - 1 + j);
            double w = wx[k] * wy[j];
            for (int ch = 0; ch < 4; ++ch) sums[ch] += w * double((p >> (ch * 8)) & 0xff);
          }
        }
        r_pixels[i] = Clamped(sums);
        continue;
      }
      __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
      const __m128i bits = _mm_cvtsi32_si128(int32_t(opaque_bits_));
      for (int j = 0; j < 4; ++j) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(base + size_t(y0 - 1 + j) * row_bytes) + (x0 - 1);
        for (int k = 0; k < 4; ++k) {
          __m128i p = _mm_or_si128(_mm_cvtsi32_si128(int32_t(row[k])), bits);
          __m128i channels = _mm_unpacklo_epi16(_mm_unpacklo_epi8(p, zero), zero);
          __m128d w = _mm_set1_pd(wx[k] * wy[j]);
          low = _mm_add_pd(low, _mm_mul_pd(w, _mm_cvtepi32_pd(channels)));
          high = _mm_add_pd(high, _mm_mul_pd(w, _mm_cvtepi32_pd(_mm_srli_si128(channels, 8))));
        }
      }
      double sums[4];
      _mm_storeu_pd(sums, low);
      _mm_storeu_pd(sums + 2, high);
      r_pixels[i] = Clamped(sums);
    }
  }

  Bitmap bitmap_;
  TileMode x_mode_;
  TileMode y_mode_;
  IRect area_;
  Matrix inverse_;
  FilterLevel filter_ = FilterLevel::kNone;
  bool direct_ = false;        // fast paths, over 32-bit pixels
  uint32_t opaque_bits_ = 0;   // or'ed into pixels read from an opaque bitmap
  // The last enlarged row's sample positions: byte offsets of the columns
  // and the pairs of weights.
  int64_t across_u_ = INT64_MIN;
  int64_t across_du_ = 0;
  int32_t across_count_ = 0;
  std::vector<int32_t> across_at_;
  struct alignas(16) Lanes {
    int32_t lane[4];
  };
  std::vector<Lanes> across_weights_;
};

class StippleMaskFilter : public MaskFilter {
 public:
  void FilterSpan(int32_t x, int32_t y, uint8_t* coverage, int32_t count) const override {
    for (int32_t i = (x + y) & 1 ? 0 : 1; i < count; i += 2) coverage[i] = 0;
  }
};

}  // namespace

RefPtr<Shader> MakeBitmapShader(const Bitmap& bitmap, TileMode x_mode, TileMode y_mode, const Matrix& local,
                                const IRect* clamp_rect) {
  BitmapShader* shader = new (std::nothrow) BitmapShader(bitmap, x_mode, y_mode, clamp_rect);
  if (shader == nullptr) return nullptr;
  shader->SetLocalMatrix(local);
  return RefPtr<Shader>::Adopt(shader);
}

RefPtr<MaskFilter> MakeStippleMaskFilter() {
  return RefPtr<MaskFilter>::Adopt(new (std::nothrow) StippleMaskFilter);
}

}  // namespace kit
