// Float, integer and edge rectangles.
#include <algorithm>
#include <cmath>

#include "geometry/geometry_private.h"
#include "graphics/geometry.h"

using namespace zn_geometry;

// Converts and combines rectangles held as float origin and size, integer origin and size, or
// integer edges. Steps from float to integer round the near edges down and the far edges up, so
// fractional pixels are covered. Integer sums are made in 64 bits, and integer results are held to
// the 32-bit range instead of wrapping. Intersections of the origin and size forms give size zero
// when nothing is shared, while the edge form returns crossed edges.
ZnGRectangle ZnGRectangleApplyAffineTransform(const ZnGRectangle& r, const ZnGAffineTransform& t) {
  // Without rotation or skew one corner and the size are enough. The size keeps its sign under
  // mirroring: a = -1 takes x 10, width 20 to x -10, width -20.
  if (t.b == 0 && t.c == 0) return {t.a * r.x + t.tx, t.d * r.y + t.ty, t.a * r.width, t.d * r.height};
  float right = r.x + r.width;
  float bottom = r.y + r.height;
  ZnGPoint corners[4] = {{r.x, r.y}, {right, r.y}, {r.x, bottom}, {right, bottom}};
  ZnGPoint first = ZnGAffineTransformApplyToPoint(corners[0], t);
  float left = first.x, top = first.y, far_x = first.x, far_y = first.y;
  for (int i = 1; i < 4; ++i) {
    ZnGPoint p = ZnGAffineTransformApplyToPoint(corners[i], t);
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    far_x = std::max(far_x, p.x);
    far_y = std::max(far_y, p.y);
  }
  return {left, top, far_x - left, far_y - top};
}

// The mirrored result x -10, width -20 becomes x -30, width 20: the same span, with the origin at
// its low end.
ZnGRectangle ZnGRectangleApplyAffineTransformNormalised(const ZnGRectangle& r, const ZnGAffineTransform& t) {
  ZnGRectangle box = ZnGRectangleApplyAffineTransform(r, t);
  if (box.width < 0) {
    box.x += box.width;
    box.width = -box.width;
  }
  if (box.height < 0) {
    box.y += box.height;
    box.height = -box.height;
  }
  return box;
}

ZnGRectangle ZnGRectangleIntersection(const ZnGRectangle& r1, const ZnGRectangle& r2) {
  float x = std::max(r1.x, r2.x);
  float y = std::max(r1.y, r2.y);
  float right = std::min(r1.x + r1.width, r2.x + r2.width);
  float bottom = std::min(r1.y + r1.height, r2.y + r2.height);
  return {x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y)};
}

ZnGRectangle ZnGRectangleUnion(const ZnGRectangle& r1, const ZnGRectangle& r2) {
  // Without these tests an empty rectangle would still stretch the union to its position. Only a
  // size of exactly zero counts as empty.
  if (r1.width == 0 || r1.height == 0) return r2;
  if (r2.width == 0 || r2.height == 0) return r1;
  float x = std::min(r1.x, r2.x);
  float y = std::min(r1.y, r2.y);
  float right = std::max(r1.x + r1.width, r2.x + r2.width);
  float bottom = std::max(r1.y + r1.height, r2.y + r2.height);
  return {x, y, right - x, bottom - y};
}

ZnGIntegerRectangle ZnGRectangleGetIntegerBounds(const ZnGRectangle& r) {
  int32_t x = FloorToInt(r.x);
  int32_t y = FloorToInt(r.y);
  // An empty rectangle at x 0.5 would otherwise get width 1, as the floor is 0 and the ceiling 1.
  // ZnGRectangleGetIntegerEdges has no such test and returns the edges 0 and 1.
  if (r.width == 0 || r.height == 0) return {x, y, 0, 0};
  // The far edge is rounded, not the width: x 0.5 with width 1 ends at 1.5, so the result is 0..2,
  // width 2.
  int32_t width = ClampToInt(int64_t(CeilToInt(r.x + r.width)) - x);
  int32_t height = ClampToInt(int64_t(CeilToInt(r.y + r.height)) - y);
  return {x, y, width, height};
}

ZnGEdgeRectangle ZnGRectangleGetIntegerEdges(const ZnGRectangle& r) {
  return {FloorToInt(r.x), FloorToInt(r.y), CeilToInt(r.x + r.width), CeilToInt(r.y + r.height)};
}

ZnGRectangle ZnGRectangleFromEdges(const ZnGEdgeRectangle* e) {
  if (e == nullptr) return {0, 0, 0, 0};
  return {float(e->left), float(e->top), float(int64_t(e->right) - e->left), float(int64_t(e->bottom) - e->top)};
}

ZnGIntegerRectangle ZnGIntegerRectangleIntersection(const ZnGIntegerRectangle& r1, const ZnGIntegerRectangle& r2) {
  int32_t x = std::max(r1.x, r2.x);
  int32_t y = std::max(r1.y, r2.y);
  int64_t right = std::min(int64_t(r1.x) + r1.width, int64_t(r2.x) + r2.width);
  int64_t bottom = std::min(int64_t(r1.y) + r1.height, int64_t(r2.y) + r2.height);
  return {x, y, ClampToInt(std::max<int64_t>(right, x) - x), ClampToInt(std::max<int64_t>(bottom, y) - y)};
}

ZnGIntegerRectangle ZnGIntegerRectangleApplyAffineTransform(const ZnGIntegerRectangle& r, const ZnGAffineTransform& t) {
  // Floats hold every whole number only up to 16777216, so larger coordinates may shift slightly
  // here.
  ZnGRectangle bounds = ZnGRectangleApplyAffineTransform({float(r.x), float(r.y), float(r.width), float(r.height)}, t);
  return ZnGRectangleGetIntegerBounds(bounds);
}

ZnGEdgeRectangle ZnGEdgeRectangleMake(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {left, top, right, bottom};
}

ZnGEdgeRectangle ZnGEdgeRectangleUnion(const ZnGEdgeRectangle& e1, const ZnGEdgeRectangle& e2) {
  return {std::min(e1.left, e2.left), std::min(e1.top, e2.top), std::max(e1.right, e2.right),
          std::max(e1.bottom, e2.bottom)};
}

// The ranges 0..10 and 20..30 give left 20 and right 10, so a caller has to test for crossed edges
// before using the size.
ZnGEdgeRectangle ZnGEdgeRectangleIntersection(const ZnGEdgeRectangle& e1, const ZnGEdgeRectangle& e2) {
  return {std::max(e1.left, e2.left), std::max(e1.top, e2.top), std::min(e1.right, e2.right),
          std::min(e1.bottom, e2.bottom)};
}

ZnGEdgeRectangle ZnGEdgeRectangleOffset(const ZnGEdgeRectangle& e, int32_t dx, int32_t dy) {
  return {ClampToInt(int64_t(e.left) + dx), ClampToInt(int64_t(e.top) + dy), ClampToInt(int64_t(e.right) + dx),
          ClampToInt(int64_t(e.bottom) + dy)};
}

// Negative amounts shrink the rectangle and can cross its edges: 0..8 with -5 becomes 5..3.
ZnGEdgeRectangle ZnGEdgeRectangleOutset(const ZnGEdgeRectangle& e, int32_t dx, int32_t dy) {
  return {ClampToInt(int64_t(e.left) - dx), ClampToInt(int64_t(e.top) - dy), ClampToInt(int64_t(e.right) + dx),
          ClampToInt(int64_t(e.bottom) + dy)};
}
