// A 3x3 float matrix in row order (scale x, skew x, translate x; skew y,
// scale y, translate y; the perspective row), with a cached kind that is
// worked out when first asked for after a change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/geometry.h"

namespace kit {

class Matrix {
 public:
  enum Index { kScaleX, kSkewX, kTransX, kSkewY, kScaleY, kTransY, kPersp0, kPersp1, kPersp2 };
  // Kind bits; 0 is the identity.
  enum Kind : uint8_t { kTranslate = 1, kScale = 2, kAffine = 4, kPerspective = 8 };

  Matrix() { SetIdentity(); }

  void SetIdentity();
  // Sets all nine values; the kind is worked out again when next asked for.
  void SetAll(float scale_x, float skew_x, float trans_x, float skew_y, float scale_y, float trans_y,
              float persp0, float persp1, float persp2);

  float Get(Index index) const { return values_[index]; }
  bool IsKindKnown() const { return kind_ != kUnknownKind; }
  uint8_t GetKind() const;

  Point MapPoint(Point p) const;
  void MapPoints(Point* points, size_t count) const;

 private:
  static constexpr uint8_t kUnknownKind = 0x80;
  float values_[9];
  mutable uint8_t kind_;
};

}  // namespace kit
