// The engine's own gradients as a kit shader: seven kinds (linear, radial,
// conical, diamond, spiral, xy, sqrtxy) with repeats, mirroring and
// wrapping, in fixed point (65535 is one axis length, ramp weights are
// 8-bit), optionally supersampled 2 x 2.
#pragma once

#include <cstdint>

#include "kit/paint.h"
#include "paints/paint_records.h"

struct ZnGLegacyGradientStop {
  uint32_t position;    // stop x 65535, truncated
  uint32_t colour;      // 0xAARRGGBB, straight alpha
  uint32_t reciprocal;  // 0xFF000000 / (next position - position), 0xFF00 for none
};

struct ZnGLegacyGradientCombiner;

// Made for one draw from the gradient and the clip bounds in user space.
class ZnGLegacyGradientShader : public kit::Shader {
 public:
  ZnGLegacyGradientShader(ZnGGradientRef gradient, const ZnGRectangle& rectangle);
  ~ZnGLegacyGradientShader() override;

  // Maps the rectangle to the device and makes the combiner; false when
  // the gradient can't draw (kind or filter out of range, memory).
  bool SetContext(const kit::Matrix& total, kit::FilterLevel filter) override;
  void ShadeSpan(int32_t x, int32_t y, uint32_t* r_pixels, int32_t count) override;

 private:
  ZnGGradientRef gradient_;
  ZnGRectangle rectangle_;
  ZnGLegacyGradientCombiner* combiner_ = nullptr;
  int32_t last_row_ = 0;
};

// A new shader (one reference) for the gradient; false when memory runs
// out. A gradient without stops makes no combiner: it draws nothing.
bool ZnGLegacyGradientShaderCreate(ZnGGradientRef gradient, float x, float y, float width, float height,
                                   kit::RefPtr<kit::Shader>* r_shader);

// The combiner of a gradient for a device rectangle under matrix; null
// when the kind or the filter is out of range, there are no stops, or
// memory runs out.
ZnGLegacyGradientCombiner* ZnGLegacyGradientCombinerCreate(ZnGGradientRef gradient, const ZnGRectangle& device,
                                                           const ZnGAffineTransform& matrix);
void ZnGLegacyGradientCombinerDestroy(ZnGLegacyGradientCombiner* combiner);
