// Sampling a bitmap for a draw: every device pixel centre is mapped back
// through the inverse of (total matrix * local matrix), from its absolute
// position, so that a pixel's colour never depends on where its span began.
// Nearest pixel for filter none, bilinear (8-bit weights) for low and
// medium (7-bit weights), Mitchell-Netravali bicubic (B = C = 1/3) for high.
#include <algorithm>
#include <cmath>
#include <new>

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
    return true;
  }

  void ShadeSpan(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) override {
    double a = inverse_.Get(Matrix::kScaleX), c = inverse_.Get(Matrix::kSkewX), tx = inverse_.Get(Matrix::kTransX);
    double b = inverse_.Get(Matrix::kSkewY), d = inverse_.Get(Matrix::kScaleY), ty = inverse_.Get(Matrix::kTransY);
    if (filter_ == FilterLevel::kHigh) {
      double py = double(y) + 0.5;
      for (int32_t i = 0; i < count; ++i) {
        double px = double(x) + i + 0.5;
        r_pixels[i] = Bicubic(a * px + c * py + tx, b * px + d * py + ty);
      }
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
    if (filter_ == FilterLevel::kNone) {
      for (int32_t i = 0; i < count; ++i, u += A, v += B) r_pixels[i] = Fetch(u >> 16, v >> 16);
      return;
    }
    u -= 32768;
    v -= 32768;
    int64_t first = 0, end = count;
    if (bitmap_.Info().color_type != ColorType::kN32 || bitmap_.Info().alpha_type == AlphaType::kOpaque) end = 0;
    InsideRun(u, A, area_.left, area_.right, &first, &end);
    InsideRun(v, B, area_.top, area_.bottom, &first, &end);
    if (first >= end) first = end = count;
    for (int64_t i = 0; i < first; ++i) r_pixels[i] = Bilinear(u + i * A, v + i * B);
    BilinearInside(u + first * A, v + first * B, A, B, r_pixels + first, int32_t(end - first));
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
  // [lo, hi - 1) together with their right or lower neighbours: a run
  // [*r_first, *r_end), since the positions are linear.
  static void InsideRun(int64_t w, int64_t dw, int32_t lo, int32_t hi, int64_t* r_first, int64_t* r_end) {
    int64_t low = int64_t(lo) * 65536, high = (int64_t(hi) - 1) * 65536;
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

  void BilinearInside(int64_t u, int64_t v, int64_t du, int64_t dv, uint32_t* r_pixels, int32_t count) const {
    const uint8_t* base = static_cast<const uint8_t*>(bitmap_.Pixels());
    size_t row_bytes = bitmap_.RowBytes();
    for (int32_t i = 0; i < count; ++i, u += du, v += dv) {
      const uint8_t* row = base + size_t(v >> 16) * row_bytes;
      const uint32_t* top = reinterpret_cast<const uint32_t*>(row) + (u >> 16);
      const uint32_t* bottom = reinterpret_cast<const uint32_t*>(row + row_bytes) + (u >> 16);
      r_pixels[i] = Mix(top[0], top[1], bottom[0], bottom[1], uint64_t(u >> 9) & 0x7f, uint64_t(v >> 9) & 0x7f);
    }
  }

  static double Mitchell(double t) {
    constexpr double B = 1.0 / 3, C = 1.0 / 3;
    t = std::fabs(t);
    if (t < 1) return ((12 - 9 * B - 6 * C) * t * t * t + (-18 + 12 * B + 6 * C) * t * t + (6 - 2 * B)) / 6;
    if (t < 2) return ((-B - 6 * C) * t * t * t + (6 * B + 30 * C) * t * t + (-12 * B - 48 * C) * t + (8 * B + 24 * C)) / 6;
    return 0;
  }

  uint32_t Bicubic(double u, double v) const {
    u -= 0.5;
    v -= 0.5;
    int64_t x0 = FloorToInt(u), y0 = FloorToInt(v);
    double wx[4], wy[4];
    for (int k = 0; k < 4; ++k) {
      wx[k] = Mitchell(u - double(x0 - 1 + k));
      wy[k] = Mitchell(v - double(y0 - 1 + k));
    }
    double sums[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        uint32_t p = Fetch(x0 - 1 + k, y0 - 1 + j);
        double w = wx[k] * wy[j];
        for (int ch = 0; ch < 4; ++ch) sums[ch] += w * double((p >> (ch * 8)) & 0xff);
      }
    }
    // Alpha first; colour channels stay at or below it (premultiplied).
    long alpha = std::clamp<long>(std::lround(sums[3]), 0, 255);
    uint32_t result = uint32_t(alpha) << 24;
    for (int ch = 0; ch < 3; ++ch) result |= uint32_t(std::clamp<long>(std::lround(sums[ch]), 0, alpha)) << (ch * 8);
    return result;
  }

  Bitmap bitmap_;
  TileMode x_mode_;
  TileMode y_mode_;
  IRect area_;
  Matrix inverse_;
  FilterLevel filter_ = FilterLevel::kNone;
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
