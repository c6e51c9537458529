// Rectangles and the grid. Every sum is formed in 64-bit arithmetic and held
// to the stored range at the end, so nothing wraps in 16 bits.
#include "engine/geometry.h"

#include <algorithm>

#include "geometry_private.h"

// Does rectangle arithmetic on 16-bit positions and sizes: building, testing, combining, resizing
// and placing, plus snapping a coordinate to a grid. Right and bottom edges are exclusive and are
// computed on demand from position and size. Results that could leave the stored range pass
// through ZnClampCoordinate or ZnClampSize, so they saturate. The grid switch and step are globals
// read at each snap.
bool Zngrid = true;
uint16_t Zngridsize = 4;

namespace {

bool ZnRectangleIsEmpty(const ZnRectangle& r) { return r.width == 0 || r.height == 0; }

// Needs more than 16 bits: 32767 + 65535 is 98302.
int64_t ZnRight(const ZnRectangle& r) { return int64_t{r.x} + r.width; }
int64_t ZnBottom(const ZnRectangle& r) { return int64_t{r.y} + r.height; }

// Moves one edge into [low, high] (high below low counting as low).
int64_t ZnPullInside(int64_t value, int64_t low, int64_t high) {
  if (high < low) high = low;
  return std::clamp(value, low, high);
}

}  // namespace

ZnRectangle ZnRectangleSet(int16_t x, int16_t y, uint16_t width, uint16_t height) {
  return ZnRectangle{x, y, width, height};
}

void ZnRectangle32Set(ZnRectangle32* r_rect, int32_t x, int32_t y, int32_t width, int32_t height) {
  *r_rect = ZnRectangle32{x, y, width, height};
}

// Both points belong to the result, hence the + 1: x from 5 to 2 gives x 2 and width 4. The full
// span of 65536 is held to 65535.
ZnRectangle ZnRectangleFromPoints(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int64_t width = int64_t{x2} - x1;
  int64_t height = int64_t{y2} - y1;
  return ZnRectangle{std::min(x1, x2), std::min(y1, y2), ZnClampSize((width < 0 ? -width : width) + 1),
                     ZnClampSize((height < 0 ? -height : height) + 1)};
}

// With x 10 and width 5 the columns 10 to 14 count, and 15 does not. An empty rectangle contains
// no point.
bool ZnRectangleContainsPoint(const ZnRectangle& r, int16_t x, int16_t y) {
  return x >= r.x && x < ZnRight(r) && y >= r.y && y < ZnBottom(r);
}

bool ZnRectangleIsInside(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x >= b.x && a.y >= b.y && ZnRight(a) <= ZnRight(b) && ZnBottom(a) <= ZnBottom(b);
}

// An empty input is returned as it stands, position included. For disjoint rectangles the
// difference is negative and the clamp makes it 0.
ZnRectangle ZnRectangleIntersect(const ZnRectangle& a, const ZnRectangle& b) {
  if (ZnRectangleIsEmpty(a)) return a;
  if (ZnRectangleIsEmpty(b)) return b;
  int16_t x = std::max(a.x, b.x);
  int16_t y = std::max(a.y, b.y);
  int64_t width = std::min(ZnRight(a), ZnRight(b)) - x;
  int64_t height = std::min(ZnBottom(a), ZnBottom(b)) - y;
  return ZnRectangle{x, y, ZnClampSize(width), ZnClampSize(height)};
}

// Empty rectangles add nothing, so their position cannot stretch the result.
ZnRectangle ZnRectangleUnion(const ZnRectangle& a, const ZnRectangle& b) {
  if (ZnRectangleIsEmpty(a)) return b;
  if (ZnRectangleIsEmpty(b)) return a;
  int16_t x = std::min(a.x, b.x);
  int16_t y = std::min(a.y, b.y);
  int64_t width = std::max(ZnRight(a), ZnRight(b)) - x;
  int64_t height = std::max(ZnBottom(a), ZnBottom(b)) - y;
  return ZnRectangle{x, y, ZnClampSize(width), ZnClampSize(height)};
}

// A side of zero in b is tested as one unit, so a line or point can overlap. An empty a overlaps
// nothing, because the intersection hands it back unchanged.
bool ZnRectangleOverlaps(const ZnRectangle& a, const ZnRectangle& b) {
  ZnRectangle probe = b;
  if (probe.width == 0) {
    probe.width = 1;
    if (probe.x < a.x) probe.x = ZnClampCoordinate(int64_t{probe.x} - 1);
  }
  if (probe.height == 0) {
    probe.height = 1;
    if (probe.y < a.y) probe.y = ZnClampCoordinate(int64_t{probe.y} - 1);
  }
  ZnRectangle overlap = ZnRectangleIntersect(a, probe);
  return overlap.width > 0 && overlap.height > 0;
}

// A negative n grows the rectangle. With n 3, width 10 becomes 4 and width 5 becomes 0, while x
// moves by 3 in both cases.
ZnRectangle ZnRectangleInset(const ZnRectangle& r, int32_t n) {
  int64_t twice = int64_t{n} * 2;
  int64_t width = r.width < twice ? 0 : r.width - twice;
  int64_t height = r.height < twice ? 0 : r.height - twice;
  return ZnRectangle{ZnClampCoordinate(int64_t{r.x} + n), ZnClampCoordinate(int64_t{r.y} + n), ZnClampSize(width),
                     ZnClampSize(height)};
}

// A negative n divides: -2 halves, dropping fractions toward zero, so x -7 becomes -3. Widening
// before the negation keeps the smallest int32_t valid.
ZnRectangle ZnRectangleScale(const ZnRectangle& r, int32_t n) {
  if (n >= 0) {
    return ZnRectangle{ZnClampCoordinate(int64_t{r.x} * n), ZnClampCoordinate(int64_t{r.y} * n),
                       ZnClampSize(int64_t{r.width} * n), ZnClampSize(int64_t{r.height} * n)};
  }
  int64_t divisor = -int64_t{n};
  return ZnRectangle{ZnClampCoordinate(r.x / divisor), ZnClampCoordinate(r.y / divisor),
                     ZnClampSize(r.width / divisor), ZnClampSize(r.height / divisor)};
}

ZnRectangle ZnRectangleOffset(const ZnRectangle& r, int32_t dx, int32_t dy) {
  return ZnRectangle{ZnClampCoordinate(int64_t{r.x} + dx), ZnClampCoordinate(int64_t{r.y} + dy), r.width,
                     r.height};
}

ZnRectangle ZnRectangleCenterIn(const ZnRectangle& outer, const ZnRectangle& inner) {
  // Signed differences: an unsigned one would put a larger inner rectangle
  // far off to the right.
  int32_t dx = int32_t{outer.width} - int32_t{inner.width};
  int32_t dy = int32_t{outer.height} - int32_t{inner.height};
  // The shift rounds down: outer width 10 and inner 15 give -5 >> 1 = -3.
  return ZnRectangle{ZnClampCoordinate(int64_t{outer.x} + (dx >> 1)),
                     ZnClampCoordinate(int64_t{outer.y} + (dy >> 1)), inner.width, inner.height};
}

// The far edge is pulled in first and the near edge second, so the near edge wins when the
// rectangle is too large: width 120 at x 10 in bounds 0 to 100 goes to -20, then to 0.
ZnRectangle ZnRectangleConstrainTo(const ZnRectangle& r, int32_t bx, int32_t by, int32_t bw, int32_t bh) {
  int64_t x = r.x;
  if (x + r.width > int64_t{bx} + bw) x = int64_t{bx} + bw - r.width;
  if (x < bx) x = bx;
  int64_t y = r.y;
  if (y + r.height > int64_t{by} + bh) y = int64_t{by} + bh - r.height;
  if (y < by) y = by;
  return ZnRectangle{ZnClampCoordinate(x), ZnClampCoordinate(y), r.width, r.height};
}

// Both edges are pulled into the bounds, so a rectangle wholly outside collapses to size zero on
// the nearest bound.
ZnRectangle ZnRectangleClipTo(const ZnRectangle& r, int32_t bx, int32_t by, int32_t bw, int32_t bh) {
  int64_t left = ZnPullInside(r.x, bx, int64_t{bx} + bw);
  int64_t right = ZnPullInside(ZnRight(r), bx, int64_t{bx} + bw);
  int64_t top = ZnPullInside(r.y, by, int64_t{by} + bh);
  int64_t bottom = ZnPullInside(ZnBottom(r), by, int64_t{by} + bh);
  return ZnRectangle{ZnClampCoordinate(left), ZnClampCoordinate(top), ZnClampSize(right - left),
                     ZnClampSize(bottom - top)};
}

void ZnUtilSnapToGrid(int16_t* x_value) {
  if (!Zngrid) return;
  // A grid size of 0 counts as 1, which avoids a division by zero. With size 4, 5 becomes 4 and 6
  // becomes 8.
  int32_t size = std::max<int32_t>(Zngridsize, 1);
  int32_t value = *x_value;
  *x_value = ZnClampCoordinate(int64_t{(value + size / 2) / size} * size);
}
