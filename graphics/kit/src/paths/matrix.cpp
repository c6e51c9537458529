/*
 * Maps points and rectangles through a 3x3 matrix, and builds, joins and inverts such matrices.
 * The setters all end in SetAll, which drops the cached kind; GetKind works it out again when next
 * asked, and MapPoint uses it to decide whether to divide by w. Points act as column vectors, so
 * in a product the right-hand matrix applies first.
 */
#include "kit/matrix.h"

#include <algorithm>
#include <cmath>

#include "kit/geometry.h"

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
  // Any change to the values has to drop the cached kind, or MapPoint could go on skipping the
  // perspective divide.
  kind_ = kUnknownKind;
}

// The kind is a set of flags, 0 for the identity, worked out on first request and stored even
// though the method is const.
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
    // A point with w = 0 has no finite image; its x and y are returned undivided.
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

// All four corners are mapped because a rotation or skew can make any of them the extreme. The
// result is sorted even under a mirror: x from 2 to 5 scaled by -1 gives -5 to -2.
Rect Matrix::MapRect(const Rect& rect) const {
  Point corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
  MapPoints(corners, 4);
  Rect bounds = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  return bounds;
}

void Matrix::SetTranslate(float dx, float dy) { SetAll(1, 0, dx, 0, 1, dy, 0, 0, 1); }

void Matrix::SetScale(float sx, float sy) { SetAll(sx, 0, 0, 0, sy, 0, 0, 0, 1); }

bool Matrix::SetRectToRect(const Rect& from, const Rect& to) {
  float fw = from.right - from.left, fh = from.bottom - from.top;
  // An empty source side has no scale that fits, so the matrix becomes the identity and false
  // tells the caller.
  if (fw == 0 || fh == 0) {
    SetIdentity();
    return false;
  }
  float sx = (to.right - to.left) / fw, sy = (to.bottom - to.top) / fh;
  // The translation takes the scaled source corner onto the target's. From 10..20 to 0..100, sx is
  // 10 and the shift 0 - 10 * 10 = -100, so x = 15 lands on 50.
  SetAll(sx, 0, to.left - sx * from.left, 0, sy, to.top - sy * from.top, 0, 0, 1);
  return true;
}

void Matrix::SetConcat(const Matrix& a, const Matrix& b) {
  const float* m = a.values_;
  const float* n = b.values_;
  // The product is complete before SetAll writes, so a or b may be this matrix itself.
  float r[9];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r[row * 3 + col] = m[row * 3] * n[col] + m[row * 3 + 1] * n[3 + col] + m[row * 3 + 2] * n[6 + col];
    }
  }
  SetAll(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
}

// other applies to points before the present matrix does; PostConcat puts it after. On a scale by
// 2, PreTranslate(3, 0) sends x = 1 to (1 + 3) * 2 = 8.
void Matrix::PreConcat(const Matrix& other) {
  Matrix copy = *this;
  SetConcat(copy, other);
}

void Matrix::PostConcat(const Matrix& other) {
  Matrix copy = *this;
  SetConcat(other, copy);
}

void Matrix::PreTranslate(float dx, float dy) {
  Matrix t;
  t.SetTranslate(dx, dy);
  PreConcat(t);
}

bool Matrix::Invert(Matrix* r_inverse) const {
  double a = values_[kScaleX], c = values_[kSkewX], tx = values_[kTransX];
  double b = values_[kSkewY], d = values_[kScaleY], ty = values_[kTransY];
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  double itx = (c * ty - d * tx) / det, ity = (b * tx - a * ty) / det;
  float v[6] = {float(ia), float(ic), float(itx), float(ib), float(id), float(ity)};
  // Checked after narrowing, since a tiny determinant can give quotients that fit a double but
  // become infinite as floats. r_inverse is written only on success and may be this matrix, whose
  // values have been read by then.
  for (float f : v) {
    if (!std::isfinite(f)) return false;
  }
  r_inverse->SetAll(v[0], v[1], v[2], v[3], v[4], v[5], 0, 0, 1);
  return true;
}

float Matrix::MaxScale() const {
  // The larger singular value of the 2x2 part.
  double a = values_[kScaleX], c = values_[kSkewX], b = values_[kSkewY], d = values_[kScaleY];
  double s = a * a + b * b + c * c + d * d;
  double det = a * d - b * c;
  // s is the sum of the squared singular values and det * det their product, so these are the
  // roots of a quadratic. Scales 3 and 2 give s = 13, det = 6, root = 5 and sqrt(18 / 2) = 3. With
  // equal scales rounding could make the difference slightly negative, hence the max.
  double root = std::sqrt(std::max(0.0, s * s - 4 * det * det));
  return float(std::sqrt((s + root) / 2));
}

}  // namespace kit
