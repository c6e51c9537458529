// Rectangles, points and point lists: the geometry that the object model,
// the controls and the drawing code share. Building, testing, combining,
// moving, clipping and snapping rectangles; hit tests against polylines and
// polygons; the outline of an oval, arc or rounded rectangle; point lists
// read from text.
//
// Coordinates are signed 16-bit and sizes unsigned 16-bit. Results are
// computed in 32-bit (or wider) arithmetic and held to the stored range when
// they are stored: coordinates to -32767 .. 32767 (so that no computed point
// is ever taken for a gap marker) and sizes to 0 .. 65535.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// An object position: an empty rectangle has width 0 or height 0.
struct ZnRectangle {
  int16_t x;
  int16_t y;
  uint16_t width;
  uint16_t height;
};

// A rectangle for sums that do not fit 16 bits.
struct ZnRectangle32 {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// A point. In point lists a point whose x is kZnPointGap separates one
// polyline (or polygon) from the next.
struct ZnPoint {
  int16_t x;
  int16_t y;
};

constexpr int16_t kZnPointGap = -32768;

constexpr bool ZnPointIsGap(const ZnPoint& point) { return point.x == kZnPointGap; }

// The grid: the "grid" property (on at start-up) and "gridsize" (4 at
// start-up; a size below 1 snaps as 1).
extern bool Zngrid;
extern uint16_t Zngridsize;

ZnRectangle ZnRectangleSet(int16_t x, int16_t y, uint16_t width, uint16_t height);
void ZnRectangle32Set(ZnRectangle32* r_rect, int32_t x, int32_t y, int32_t width, int32_t height);

// The rectangle spanning both corners inclusively: x = the smaller x, width
// = |x2 - x1| + 1; likewise for y.
ZnRectangle ZnRectangleFromPoints(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// x in [r.x, r.x + width) and y in [r.y, r.y + height).
bool ZnRectangleContainsPoint(const ZnRectangle& r, int16_t x, int16_t y);
// a lies wholly within b; edges may touch.
bool ZnRectangleIsInside(const ZnRectangle& a, const ZnRectangle& b);

// An empty a is the result, else an empty b; otherwise the overlap from the
// larger left and top edges, a size without overlap being 0.
ZnRectangle ZnRectangleIntersect(const ZnRectangle& a, const ZnRectangle& b);
// An empty operand is ignored (the other is the result); otherwise the
// smallest rectangle holding both.
ZnRectangle ZnRectangleUnion(const ZnRectangle& a, const ZnRectangle& b);
// The intersection of a with b has width and height above 0. A zero width of
// b counts as 1 first (b's x moving one left when b lies left of a), and a
// zero height likewise, so that lines can be hit.
bool ZnRectangleOverlaps(const ZnRectangle& a, const ZnRectangle& b);

// x + n, y + n, width - 2n, height - 2n; a size smaller than 2n becomes 0,
// and a negative n grows the rectangle.
ZnRectangle ZnRectangleInset(const ZnRectangle& r, int32_t n);
// n >= 0: every field times n; n < 0: every field divided by -n (towards
// zero).
ZnRectangle ZnRectangleScale(const ZnRectangle& r, int32_t n);
ZnRectangle ZnRectangleOffset(const ZnRectangle& r, int32_t dx, int32_t dy);
// A rectangle of inner's size at outer.x + ((outer.width - inner.width) >> 1)
// and likewise for y; the difference is signed and the shift arithmetic, so
// an inner rectangle wider than outer stands out by the larger half on the
// left.
ZnRectangle ZnRectangleCenterIn(const ZnRectangle& outer, const ZnRectangle& inner);
// r moved (size unchanged) inside the bounds: first so that its right edge
// is not beyond bx + bw, then so that its left edge is not before bx (the
// left edge wins when r is wider); the same for y.
ZnRectangle ZnRectangleConstrainTo(const ZnRectangle& r, int32_t bx, int32_t by, int32_t bw, int32_t bh);
// Every edge of r pulled inside the bounds; without overlap the size is 0.
ZnRectangle ZnRectangleClipTo(const ZnRectangle& r, int32_t bx, int32_t by, int32_t bw, int32_t bh);

// With the grid on: v = (v + gridsize / 2) / gridsize × gridsize (integer
// division, towards zero); with the grid off nothing changes.
void ZnUtilSnapToGrid(int16_t* x_value);

// Moves every point except gap markers.
void ZnPointArrayOffset(ZnPoint* x_points, uint32_t count, int32_t dx, int32_t dy);

// True when some segment of the polyline comes close to the point: its
// squared distance from the segment (the projection held to the segment's
// ends, its coordinates truncated) is below (width >> 1)² + 16. Segments
// that touch a gap marker are no segments.
bool ZnUtilPolylineHit(const ZnPoint* points, uint32_t count, int16_t px, int16_t py, uint16_t width);

// Even-odd crossing test of the point against the polygon, counting the
// crossings of the ray from the point towards positive x. Each run of points
// between gap markers is walked on its own, edge by edge as given (a filled
// polygon's runs are closed by their owner); fewer than 2 points give false.
// The points are not changed.
bool ZnUtilPolygonContains(const ZnPoint* points, uint32_t count, int16_t px, int16_t py);

// Flag of ZnUtilMakeOvalPoints: a left-out step of an arc adds the centre,
// so the outline becomes a pie wedge.
constexpr uint32_t kZnOvalPieWedge = 0x40;

// The outline of an oval, arc or rounded rectangle in 360 one-degree steps,
// counter-clockwise from the middle of the right side, built from the
// quarter-circle table (ZnEngineInitializeMath fills it). The corner radii
// are min(radius, (width - 1) >> 1) and min(radius, (height - 1) >> 1): a
// radius at least the half sizes gives the full oval. arc = 0 uses every
// step; otherwise, with o = start + arc - 360, o <= 0 uses the steps start
// to start + arc and o > 0 leaves out the steps o + 1 to start - 1. A point
// equal to the one before is not added. The array (from ZnMemoryAllocate,
// freed by the caller; null for no points) is exactly the count long. False
// only when memory runs out (error pending, nothing allocated).
bool ZnUtilMakeOvalPoints(ZnPoint** r_points, uint32_t* r_count, const ZnRectangle& rect, int32_t radius,
                          int32_t start, int32_t arc, uint32_t flags);

// Reads lines of ‘x,y’ pairs (fractions round, values held to the coordinate
// range) into a new array (from ZnMemoryAllocate, freed by the caller; null
// for no points). Characters between pairs up to the next digit, "-" or "+"
// are skipped. A pair that does not read gives the point (-32768, -32768),
// and so does an empty line (two line feeds just before the next pair): both
// make the result false, with the points still handed out and nothing
// pending. When memory runs out the result is false with the error pending
// and no array.
bool ZnUtilStringToPointList(ZnStringRef text, ZnPoint** r_points, uint32_t* r_count);
