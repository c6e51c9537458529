/*
 * Puts rectangle edges in order and maps points through a 3x3 matrix of floats. Writing the nine
 * values marks the cached kind unknown, and the next query works it out again from the values.
 * Point mapping asks for that kind to decide whether a perspective divide is needed.
 */
#include "kit/geometry.h"

#include <algorithm>

#include "kit/matrix.h"

namespace kit {

Rect Rect::Sorted() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

void Matrix::SetIdentity() { SetAll(1, 0, 0, 0, 1, 0, 0, 0, 1); }

void Matrix::SetAll(float scale_x, float skew_x, float trans_x, float skew_y, float scale_y, float trans_y,
                    float persp0, float persp1, float persp2) {
  values_[kScaleX] = scale_x;
  values_[kSkewX] = skew_x;
  values_[kTransX] = trans_x;
  values_[kSkewY] = skew_y;
  values_[kScaleY] = scale_y;
  values_[kTransY] = trans_y;
  values_[kPersp0] = persp0;
  values_[kPersp1] = persp1;
  values_[kPersp2] = persp2;
  kind_ = kUnknownKind;
}

// A result of 0 means identity. For example, scales of 2 with a translation of 5 and no skew or
// perspective give kScale | kTranslate.
uint8_t Matrix::GetKind() const {
  if (kind_ != kUnknownKind) return kind_;
  uint8_t kind = 0;
  if (values_[kPersp0] != 0 || values_[kPersp1] != 0 || values_[kPersp2] != 1) kind |= kPerspective;
  if (values_[kSkewX] != 0 || values_[kSkewY] != 0) kind |= kAffine;
  if (values_[kScaleX] != 1 || values_[kScaleY] != 1) kind |= kScale;
  if (values_[kTransX] != 0 || values_[kTransY] != 0) kind |= kTranslate;
  kind_ = kind;
  return kind;
}

Point Matrix::MapPoint(Point p) const {
  float x = values_[kScaleX] * p.x + values_[kSkewX] * p.y + values_[kTransX];
  float y = values_[kSkewY] * p.x + values_[kScaleY] * p.y + values_[kTransY];
  if (GetKind() & kPerspective) {
    float w = values_[kPersp0] * p.x + values_[kPersp1] * p.y + values_[kPersp2];
    // When w is 0 the divide is skipped and the undivided x and y are returned.
    if (w != 0) {
      x /= w;
      y /= w;
    }
  }
  return {x, y};
}

void Matrix::MapPoints(Point* points, size_t count) const {
  for (size_t i = 0; i < count; ++i) points[i] = MapPoint(points[i]);
}

}  // namespace kit
