// Affine transforms: making, composing, inverting, comparing and applying.
#include <cmath>

#include "graphics/geometry.h"

namespace {

// Builds and combines 2D transforms of six floats, in which a point (x, y) goes to (a * x + c * y
// + tx, b * x + d * y + ty). Composition runs through one product that applies its second argument
// first. The Pre functions therefore add the new step after t, in output space, while their
// namesakes without Pre add it before t, in input space. Inverting and solving from three point
// pairs can fail, and they write their result only when it is finite.
float DegreesToRadians(float degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180.0); }

}  // namespace

ZnGAffineTransform ZnGAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  return {a, b, c, d, tx, ty};
}

ZnGAffineTransform ZnGAffineTransformMakeIdentity() { return {1, 0, 0, 1, 0, 0}; }

ZnGAffineTransform ZnGAffineTransformMakeTranslation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

ZnGAffineTransform ZnGAffineTransformMakeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

ZnGAffineTransform ZnGAffineTransformMakeRotation(float degrees) {
  float r = DegreesToRadians(degrees);
  float cos_r = std::cos(r);
  float sin_r = std::sin(r);
  // At 90 degrees (1, 0) goes to about (0, 1), so x turns towards y. Rounding leaves sin_r
  // slightly off 0 at 180 degrees, so a half turn does not pass as rectilinear.
  return {cos_r, sin_r, -sin_r, cos_r, 0, 0};
}

// x and y are plain factors, not angles: an x of 0.5 sends (0, 10) to (5, 10).
ZnGAffineTransform ZnGAffineTransformMakeSkew(float x, float y) { return {1, y, x, 1, 0, 0}; }

ZnGAffineTransform ZnGAffineTransformConcat(const ZnGAffineTransform& m, const ZnGAffineTransform& n) {
  return {m.a * n.a + m.c * n.b,         m.b * n.a + m.d * n.b,         m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d,         m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

// With a t that scales by 2, a move by 10 gives tx 10 here, since t does not scale it;
// ZnGAffineTransformTranslate gives 2 * 10 = 20.
ZnGAffineTransform ZnGAffineTransformPreTranslate(const ZnGAffineTransform& t, float tx, float ty) {
  return ZnGAffineTransformConcat(ZnGAffineTransformMakeTranslation(tx, ty), t);
}
ZnGAffineTransform ZnGAffineTransformPreScale(const ZnGAffineTransform& t, float sx, float sy) {
  return ZnGAffineTransformConcat(ZnGAffineTransformMakeScale(sx, sy), t);
}
ZnGAffineTransform ZnGAffineTransformPreRotate(const ZnGAffineTransform& t, float degrees) {
  return ZnGAffineTransformConcat(ZnGAffineTransformMakeRotation(degrees), t);
}
ZnGAffineTransform ZnGAffineTransformPreSkew(const ZnGAffineTransform& t, float x, float y) {
  return ZnGAffineTransformConcat(ZnGAffineTransformMakeSkew(x, y), t);
}
ZnGAffineTransform ZnGAffineTransformTranslate(const ZnGAffineTransform& t, float tx, float ty) {
  return ZnGAffineTransformConcat(t, ZnGAffineTransformMakeTranslation(tx, ty));
}
ZnGAffineTransform ZnGAffineTransformScale(const ZnGAffineTransform& t, float sx, float sy) {
  return ZnGAffineTransformConcat(t, ZnGAffineTransformMakeScale(sx, sy));
}
ZnGAffineTransform ZnGAffineTransformRotate(const ZnGAffineTransform& t, float degrees) {
  return ZnGAffineTransformConcat(t, ZnGAffineTransformMakeRotation(degrees));
}
ZnGAffineTransform ZnGAffineTransformSkew(const ZnGAffineTransform& t, float x, float y) {
  return ZnGAffineTransformConcat(t, ZnGAffineTransformMakeSkew(x, y));
}

bool ZnGAffineTransformInvert(const ZnGAffineTransform& t, ZnGAffineTransform* r_inverse) {
  float det = t.a * t.d - t.b * t.c;
  if (det == 0 || !std::isfinite(det)) return false;
  ZnGAffineTransform inverse = {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det,
                                (t.b * t.tx - t.a * t.ty) / det};
  // A determinant that passed the test can still be too small to divide by: a 1 and d 1e-39 put a
  // / det beyond the float range. Testing before the write keeps r_inverse unchanged on failure.
  if (!ZnGAffineTransformIsFinite(inverse)) return false;
  *r_inverse = inverse;
  return true;
}

bool ZnGAffineTransformIsIdentity(const ZnGAffineTransform& t) {
  return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

// The comparison is exact, with no tolerance, and a NaN in any field makes a transform unequal
// even to itself.
bool ZnGAffineTransformIsEqual(const ZnGAffineTransform& t1, const ZnGAffineTransform& t2) {
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

bool ZnGAffineTransformIsRectilinear(const ZnGAffineTransform& t) { return t.b == 0 && t.c == 0; }

bool ZnGAffineTransformIsNotRectilinear(const ZnGAffineTransform& t) { return !ZnGAffineTransformIsRectilinear(t); }

bool ZnGAffineTransformIsFinite(const ZnGAffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty);
}

ZnGPoint ZnGAffineTransformApplyToPoint(const ZnGPoint& p, const ZnGAffineTransform& t) {
  return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// The translation is left out because a size is a difference between points. A mirroring transform
// gives negative results, so callers that need a length take the magnitude.
ZnGSize ZnGAffineTransformApplyToSize(const ZnGSize& s, const ZnGAffineTransform& t) {
  return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

// Going from x 10, width 20 to x 100, width 40 gives a = 2 and tx = 100 - 2 * 10 = 80. The width
// and height of from are divisors and must not be zero.
ZnGAffineTransform ZnGAffineTransformFromRectangles(const ZnGRectangle& from, const ZnGRectangle& to) {
  float a = to.width / from.width;
  float d = to.height / from.height;
  return {a, 0, 0, d, to.x - a * from.x, to.y - d * from.y};
}

bool ZnGAffineTransformFromPoints(const ZnGPoint from[3], const ZnGPoint to[3], ZnGAffineTransform* r_transform) {
  // Taking the first point from the others leaves, for each output axis, a
  // 2x2 system in the two linear coefficients; the translation follows.
  double x1 = double(from[1].x) - from[0].x, y1 = double(from[1].y) - from[0].y;
  double x2 = double(from[2].x) - from[0].x, y2 = double(from[2].y) - from[0].y;
  double det = x1 * y2 - x2 * y1;
  // The determinant is zero when the source points lie on one line, repeated points included, and
  // then no single transform fits.
  if (det == 0 || !std::isfinite(det)) return false;
  auto solve = [&](double v0, double v1, double v2, double* r_p, double* r_q, double* r_offset) {
    double u1 = v1 - v0, u2 = v2 - v0;
    *r_p = (u1 * y2 - u2 * y1) / det;
    *r_q = (x1 * u2 - x2 * u1) / det;
    *r_offset = v0 - *r_p * from[0].x - *r_q * from[0].y;
  };
  double a, c, tx, b, d, ty;
  solve(to[0].x, to[1].x, to[2].x, &a, &c, &tx);
  solve(to[0].y, to[1].y, to[2].y, &b, &d, &ty);
  ZnGAffineTransform t = {float(a), float(b), float(c), float(d), float(tx), float(ty)};
  // The test follows the narrowing to float, since a value that is finite as a double can be too
  // large for a float.
  if (!ZnGAffineTransformIsFinite(t)) return false;
  *r_transform = t;
  return true;
}
