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
  // The bounding box of the four mapped corners.
  Rect MapRect(const Rect& rect) const;

  void SetTranslate(float dx, float dy);
  void SetScale(float sx, float sy);
  // The matrix that maps from onto to, axis by axis (false, identity, when
  // from is empty).
  bool SetRectToRect(const Rect& from, const Rect& to);
  // this = a * b: a point is mapped by b first.
  void SetConcat(const Matrix& a, const Matrix& b);
  // this = this * other: other applies first.
  void PreConcat(const Matrix& other);
  // this = other * this: other applies last.
  void PostConcat(const Matrix& other);
  void PreTranslate(float dx, float dy);
  // The inverse of the affine part (the perspective row is taken as
  // identity); false when it is singular or not finite.
  bool Invert(Matrix* r_inverse) const;

  // Only translation (or nothing).
  bool IsTranslate() const { return (GetKind() & ~kTranslate) == 0; }
  // No skew and no perspective: rectangles stay axis-aligned.
  bool RectStaysRect() const { return (GetKind() & (kAffine | kPerspective)) == 0; }
  // The largest factor by which the matrix stretches a length.
  float MaxScale() const;

 private:
  static constexpr uint8_t kUnknownKind = 0x80;
  float values_[9];
  mutable uint8_t kind_;
};

}  // namespace kit
