// What a drawing looks like: the colour or shader that gives the source
// pixels, the transfer mode that combines them with the destination, the
// mask filter and path effect, anti-aliasing, the stroke parameters and the
// filter level of image sampling.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/bitmap.h"
#include "kit/matrix.h"
#include "kit/path.h"
#include "kit/ref_counted.h"

namespace kit {

// Image sampling: nearest pixel, bilinear, bilinear, bicubic.
enum class FilterLevel : uint8_t { kNone, kLow, kMedium, kHigh };

// Combines premultiplied source pixels with destination pixels. A paint
// without one draws source over.
class Xfermode : public RefCounted {
 public:
  // The kit's own modes, by number.
  enum Mode : uint8_t {
    kClear, kSrc, kDst, kSrcOver, kDstOver, kSrcIn, kDstIn, kSrcOut, kDstOut, kSrcATop, kDstATop, kXor,
    kPlus, kModulate, kScreen, kOverlay, kDarken, kLighten, kColorDodge, kColorBurn, kHardLight, kSoftLight,
    kDifference, kExclusion, kMultiply, kLastMode = kMultiply
  };

  // The shared object of a mode, with one reference for the caller; null
  // for source over (which needs no object) and for numbers out of range.
  static Xfermode* Create(int mode);

  // Blend coefficients and a mode number, for those that have them.
  virtual bool AsCoefficients() const { return false; }
  virtual bool AsMode(Mode* r_mode) const;

  // One pixel: the result of source over destination.
  virtual uint32_t Combine(uint32_t src, uint32_t dst) const = 0;
  // A span: each pixel Combine, then mixed with the old pixel by its
  // coverage where that is below 255 (coverage may be null: all 255).
  virtual void CombineSpan(uint32_t* dst, const uint32_t* src, int32_t count, const uint8_t* coverage) const;
};

// Gives the source pixels of a draw, premultiplied, by device position.
class Shader : public RefCounted {
 public:
  void SetLocalMatrix(const Matrix& matrix) { local_matrix_ = matrix; }
  const Matrix& LocalMatrix() const { return local_matrix_; }
  // Called before a draw with its total matrix; false when the shader can't
  // draw (the draw then draws nothing).
  virtual bool SetContext(const Matrix& total, FilterLevel filter) = 0;
  // count pixels of row y from x.
  virtual void ShadeSpan(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) = 0;
  // An 8-bit alpha bitmap's shader gives coverage (in the alpha byte), not
  // colour; the draw's colour comes from the paint.
  virtual bool IsAlphaOnly() const { return false; }

 private:
  Matrix local_matrix_;
};

enum class TileMode : uint8_t { kClamp, kRepeat };

// Samples a bitmap through the inverse of (total matrix * local matrix),
// at pixel centres; with kClamp and a source rectangle the samples stay
// inside that rectangle.
RefPtr<Shader> MakeBitmapShader(const Bitmap& bitmap, TileMode x_mode, TileMode y_mode, const Matrix& local,
                                const IRect* clamp_rect = nullptr);

// Changes the coverage of a draw, by device position.
class MaskFilter : public RefCounted {
 public:
  virtual void FilterSpan(int32_t x, int32_t y, uint8_t* coverage, int32_t count) const = 0;
};

// Keeps every other pixel in a checkerboard: those where x + y is even.
RefPtr<MaskFilter> MakeStippleMaskFilter();

// Turns a path into dashes before it is stroked.
class DashEffect : public RefCounted {
 public:
  // intervals: on, off, on, off ... (an even count, none negative, some
  // above 0); the pattern starts phase along the first interval. Null when
  // the intervals can't make dashes or memory runs out.
  static DashEffect* Create(const float* intervals, int32_t count, float phase);
  // Dashes of path, every contour starting the pattern afresh; curves are
  // followed by straight pieces within tolerance.
  bool Apply(const Path& path, float tolerance, Path* r_dashes) const;
  const std::vector<float>& Intervals() const { return intervals_; }
  float Phase() const { return phase_; }

 private:
  DashEffect() = default;
  std::vector<float> intervals_;
  float phase_ = 0;
  float length_ = 0;
};

enum class Join : uint8_t { kMiter, kRound, kBevel };
enum class Cap : uint8_t { kButt, kRound, kSquare };

struct Paint {
  enum class Style : uint8_t { kFill, kStroke };

  // Straight (not premultiplied) ARGB; its alpha also scales a shader.
  uint32_t color = 0xff000000u;
  Style style = Style::kFill;
  bool antialias = false;
  // Stroke width 0 draws a hairline: one device pixel wide whatever the
  // matrix.
  float stroke_width = 0;
  float miter_limit = 4;
  Join join = Join::kMiter;
  Cap cap = Cap::kButt;
  FilterLevel filter = FilterLevel::kNone;
  RefPtr<Shader> shader;
  RefPtr<MaskFilter> mask_filter;
  RefPtr<DashEffect> dash;
  RefPtr<Xfermode> xfermode;

  uint8_t Alpha() const { return uint8_t(color >> 24); }
  void SetAlpha(uint8_t alpha) { color = (color & 0x00ffffffu) | (uint32_t(alpha) << 24); }
};

}  // namespace kit
