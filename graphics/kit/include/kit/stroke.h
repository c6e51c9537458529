// Stroking: the outline a pen of some width draws along a path, as closed
// contours that the non-zero rule fills (see stroker.cpp for their shape).
#pragma once

#include "kit/paint.h"
#include "kit/path.h"

namespace kit {

struct StrokeStyle {
  float width = 1;
  Join join = Join::kMiter;
  Cap cap = Cap::kButt;
  // Miters longer than this many widths become bevels.
  float miter_limit = 4;
};

// Curves, round joins and round caps are followed within tolerance. False
// when memory runs out.
bool StrokePath(const Path& path, const StrokeStyle& style, float tolerance, Path* r_outline);

}  // namespace kit
