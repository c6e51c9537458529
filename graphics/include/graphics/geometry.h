// Value types of the graphics library and their arithmetic: the 2x3 affine
// transform, float and integer rectangles, edge rectangles, points and sizes.
//
// A transform {a, b, c, d, tx, ty} maps (x, y) to (a x + c y + tx, b x + d y + ty).
// All arithmetic is in 32-bit float; integer results floor the origin and
// ceil the far edges. Float coordinates beyond the 32-bit integer range (and
// NaN, as 0) are held to that range before they become integers.
#pragma once

#include <cstdint>

struct ZnGAffineTransform {
  float a;
  float b;
  float c;
  float d;
  float tx;
  float ty;
};

struct ZnGPoint {
  float x;
  float y;
};

struct ZnGSize {
  float width;
  float height;
};

// A rectangle whose width or height is exactly 0 counts as empty in unions.
struct ZnGRectangle {
  float x;
  float y;
  float width;
  float height;
};

struct ZnGIntegerRectangle {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// An integer rectangle by its edges; right and bottom are exclusive.
struct ZnGEdgeRectangle {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// --- Transforms ---------------------------------------------------------

ZnGAffineTransform ZnGAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
ZnGAffineTransform ZnGAffineTransformMakeIdentity();
ZnGAffineTransform ZnGAffineTransformMakeTranslation(float tx, float ty);
ZnGAffineTransform ZnGAffineTransformMakeScale(float sx, float sy);
// {cos r, sin r, -sin r, cos r, 0, 0} with r the angle in radians as a float.
ZnGAffineTransform ZnGAffineTransformMakeRotation(float degrees);
// {1, y, x, 1, 0, 0}: the first argument skews x by y, the second y by x.
ZnGAffineTransform ZnGAffineTransformMakeSkew(float x, float y);

// m * n: a point is mapped by n first, then by m.
ZnGAffineTransform ZnGAffineTransformConcat(const ZnGAffineTransform& m, const ZnGAffineTransform& n);

// X * t: t applies first, then the new translation, scale, rotation or skew.
ZnGAffineTransform ZnGAffineTransformPreTranslate(const ZnGAffineTransform& t, float tx, float ty);
ZnGAffineTransform ZnGAffineTransformPreScale(const ZnGAffineTransform& t, float sx, float sy);
ZnGAffineTransform ZnGAffineTransformPreRotate(const ZnGAffineTransform& t, float degrees);
ZnGAffineTransform ZnGAffineTransformPreSkew(const ZnGAffineTransform& t, float x, float y);
// t * X: the new translation, scale, rotation or skew applies first.
ZnGAffineTransform ZnGAffineTransformTranslate(const ZnGAffineTransform& t, float tx, float ty);
ZnGAffineTransform ZnGAffineTransformScale(const ZnGAffineTransform& t, float sx, float sy);
ZnGAffineTransform ZnGAffineTransformRotate(const ZnGAffineTransform& t, float degrees);
ZnGAffineTransform ZnGAffineTransformSkew(const ZnGAffineTransform& t, float x, float y);

// The inverse, with det = a d - b c: {d/det, -b/det, -c/det, a/det,
// (c ty - d tx)/det, (b tx - a ty)/det}. A singular transform, or one whose
// inverse is not finite, is refused: false, r_inverse untouched.
bool ZnGAffineTransformInvert(const ZnGAffineTransform& t, ZnGAffineTransform* r_inverse);

// Exactly {1, 0, 0, 1, 0, 0}.
bool ZnGAffineTransformIsIdentity(const ZnGAffineTransform& t);
// All six components equal as floats (a NaN makes them unequal).
bool ZnGAffineTransformIsEqual(const ZnGAffineTransform& t1, const ZnGAffineTransform& t2);
// b and c both 0: rectangles stay axis-aligned.
bool ZnGAffineTransformIsRectilinear(const ZnGAffineTransform& t);
bool ZnGAffineTransformIsNotRectilinear(const ZnGAffineTransform& t);
// All six components finite.
bool ZnGAffineTransformIsFinite(const ZnGAffineTransform& t);

ZnGPoint ZnGAffineTransformApplyToPoint(const ZnGPoint& p, const ZnGAffineTransform& t);
// (a w + c h, b w + d h): no translation.
ZnGSize ZnGAffineTransformApplyToSize(const ZnGSize& s, const ZnGAffineTransform& t);

// The transform that maps from onto to, axis by axis.
ZnGAffineTransform ZnGAffineTransformFromRectangles(const ZnGRectangle& from, const ZnGRectangle& to);
// The transform mapping each of the three points of from onto the matching
// point of to; false when the points of from lie on one line (the systems
// for a, c, tx and for b, d, ty have no single solution) or the solution is
// not finite.
bool ZnGAffineTransformFromPoints(const ZnGPoint from[3], const ZnGPoint to[3], ZnGAffineTransform* r_transform);

// --- Rectangles ---------------------------------------------------------

// The bounding box of the four mapped corners; for a rectilinear transform
// the short form {a x + tx, d y + ty, a width, d height}, not normalised.
ZnGRectangle ZnGRectangleApplyAffineTransform(const ZnGRectangle& r, const ZnGAffineTransform& t);
// The same with positive sizes, also when t mirrors.
ZnGRectangle ZnGRectangleApplyAffineTransformNormalised(const ZnGRectangle& r, const ZnGAffineTransform& t);
// The larger origins, and sizes of at least 0.
ZnGRectangle ZnGRectangleIntersection(const ZnGRectangle& r1, const ZnGRectangle& r2);
// r2 when r1 has zero width or height, r1 when r2 has, else the smallest
// rectangle holding both.
ZnGRectangle ZnGRectangleUnion(const ZnGRectangle& r1, const ZnGRectangle& r2);
// Floor of the origin, ceil of the far edges; a float width or height of
// exactly 0 gives both integer sizes 0.
ZnGIntegerRectangle ZnGRectangleGetIntegerBounds(const ZnGRectangle& r);
ZnGEdgeRectangle ZnGRectangleGetIntegerEdges(const ZnGRectangle& r);
// {left, top, right - left, bottom - top}; a missing edge rectangle gives zeros.
ZnGRectangle ZnGRectangleFromEdges(const ZnGEdgeRectangle* e);

ZnGIntegerRectangle ZnGIntegerRectangleIntersection(const ZnGIntegerRectangle& r1, const ZnGIntegerRectangle& r2);
ZnGIntegerRectangle ZnGIntegerRectangleApplyAffineTransform(const ZnGIntegerRectangle& r, const ZnGAffineTransform& t);

ZnGEdgeRectangle ZnGEdgeRectangleMake(int32_t left, int32_t top, int32_t right, int32_t bottom);
ZnGEdgeRectangle ZnGEdgeRectangleUnion(const ZnGEdgeRectangle& e1, const ZnGEdgeRectangle& e2);
// Not clamped: disjoint rectangles give right < left or bottom < top.
ZnGEdgeRectangle ZnGEdgeRectangleIntersection(const ZnGEdgeRectangle& e1, const ZnGEdgeRectangle& e2);
ZnGEdgeRectangle ZnGEdgeRectangleOffset(const ZnGEdgeRectangle& e, int32_t dx, int32_t dy);
// (left - dx, top - dy, right + dx, bottom + dy).
ZnGEdgeRectangle ZnGEdgeRectangleOutset(const ZnGEdgeRectangle& e, int32_t dx, int32_t dy);

inline int32_t ZnGIntegerMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t ZnGIntegerMax(int32_t a, int32_t b) { return a > b ? a : b; }
