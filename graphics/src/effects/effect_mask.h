// Coverage masks of the effects: one byte per device pixel over integer
// device bounds (right and bottom exclusive), rows row_length bytes apart,
// and the operations that grow and soften them: the elliptical spread and
// the blur of three box passes per axis.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct ZnGEffectMask {
  uint8_t* buffer;  // none: bounds only
  ZnGEdgeRectangle bounds;
  uint32_t row_length;
};

// A zeroed buffer of size bytes, or null when it can't be had (size 0 or
// beyond what a mask may hold included).
uint8_t* ZnGEffectMaskAllocate(uint64_t size);
void ZnGEffectMaskFree(uint8_t* buffer);

// The widest and tallest mask the effects make, in pixels.
constexpr int64_t kZnGEffectMaskMaxExtent = 1 << 15;

// One box pass of radius over height rows of width bytes (rows
// source_row_length apart); each output row is width + 2 radius bytes,
// written transposed (output x, y at x * height + y) when asked. Answers the
// output width.
int32_t ZnGBoxBlurPass(int32_t radius, const uint8_t* source, uint32_t source_row_length, uint8_t* destination,
                       int32_t width, int32_t height, bool transpose);

// The source dilated by an ellipse of radii (radius_x, radius_y) into
// destination, (width + 2 radius_x) x (height + 2 radius_y) bytes, rows as
// wide as the output. One radius 0 dilates along the other axis alone.
void ZnGSpreadMask(const uint8_t* source, uint32_t source_row_length, uint8_t* destination, int32_t radius_x,
                   int32_t radius_y, int32_t width, int32_t height, int32_t* r_out_width, int32_t* r_out_height);

// The source spread and blurred: bounds grown by the spread and blur radii,
// a new buffer when the source has one. Sizes and spread factors count by
// their magnitudes. False when a buffer can't be had.
bool ZnGBlurMask(const ZnGEffectMask& source, float size_x, float size_y, float spread_x, float spread_y,
                 ZnGEffectMask* r_result);
