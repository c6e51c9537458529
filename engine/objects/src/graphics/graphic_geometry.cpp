// The geometry of a graphic's shape (graphic_geometry.h).
#include "graphics/graphic_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Callers add in 64 bits and narrow here, so a sum past the 16-bit range stops at its limit
// instead of wrapping round.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

uint16_t ClampSize(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 65535)); }

// A box of 20 by 20 at (10,10) grown by 3 on all sides becomes 26 by 26 at (7,7). Position and
// size are held to their ranges separately, so at the limits the far edge can shift.
ZnRectangle Grown(const ZnRectangle& box, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {Clamp16(box.x - left), Clamp16(box.y - top), ClampSize(int64_t{box.width} + left + right),
          ClampSize(int64_t{box.height} + top + bottom)};
}

bool DrawsPath(uint32_t style) {
  return style == kZnGraphicPolygon || style == kZnGraphicCurve || style == kZnGraphicLine;
}

// Marker bounds that are zero throughout count as no markers, and the stroke margin applies
// instead.
bool HasMarkers(const ZnGraphicStroke& stroke) {
  return stroke.style == kZnGraphicPolygon && stroke.markers_drawn &&
         (stroke.marker_bounds.width != 0 || stroke.marker_bounds.height != 0 || stroke.marker_bounds.x != 0 ||
          stroke.marker_bounds.y != 0);
}

// The room on every side of the box that the stroke and the arrows need.
int64_t StrokeMargin(const ZnGraphicStroke& stroke) {
  // A line size of 0 needs no room, even with arrows set.
  if (stroke.line_size == 0) return 0;
  const uint32_t style = stroke.style;
  double d = stroke.line_size;
  // A mitred corner can reach out by the miter limit times the line size: size 4 with limit 10
  // makes d 40 and the margin 21.
  if ((style == kZnGraphicPolygon || style == kZnGraphicCurve) && stroke.mitred_join && stroke.miter_limit > 1)
    d = std::ceil(stroke.line_size * stroke.miter_limit);
  if (DrawsPath(style) && stroke.square_cap) {
    // The corner of a square cap lies further out than its side by the square root of 2. Size 4
    // without a mitre gives 6, so the margin is 4 instead of 3.
    const double squared = std::ceil(d * 1.414213562);
    if (squared >= d) d = squared;
  }
  // Arrows replace the mitre and cap result altogether. Line size 4 with arrow size 3 gives 5 (5.5
  // cut off) + 3 + 2 = 10.
  if ((DrawsPath(style) || style == kZnGraphicRegular) && stroke.arrows)
    return static_cast<int64_t>(stroke.line_size * (stroke.arrow_size + 8) / 8.0) + stroke.arrow_size + 2;
  // Half the stroke lies outside the path; the extra pixel makes up for the half that is cut off,
  // so a line of size 1 still gets a margin of 1.
  return static_cast<int64_t>(d / 2) + 1;
}

}  // namespace

bool ZnGraphicPointBounds(const ZnPoint* points, uint32_t count, ZnRectangle* r_box) {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (points[i].x == kZnPointGap) continue;
    // The first real point sets all four sides. Starting from the zeros would stretch the box to
    // the origin.
    if (!any) {
      left = right = points[i].x;
      top = bottom = points[i].y;
      any = true;
      continue;
    }
    left = std::min<int32_t>(left, points[i].x);
    right = std::max<int32_t>(right, points[i].x);
    top = std::min<int32_t>(top, points[i].y);
    bottom = std::max<int32_t>(bottom, points[i].y);
  }
  *r_box = any ? ZnRectangle{static_cast<int16_t>(left), static_cast<int16_t>(top), ClampSize(right - left),
                             ClampSize(bottom - top)}
               : ZnRectangle{};
  return any;
}

ZnRectangle ZnGraphicShapeToRect(const ZnGraphicStroke& stroke, const ZnRectangle& box) {
  // ZnGraphicRectToShape makes the same exception, so rectangle and box are then one and the same.
  if (stroke.dont_resize) return box;
  if (HasMarkers(stroke)) {
    // The markers reach past the vertices by their own bounds.
    const ZnRectangle& marks = stroke.marker_bounds;
    // Holding each reach at 0 keeps markers that lie wholly to one side of the vertex from
    // shrinking the box. Bounds of 6 by 6 at (-3,-3) reach 3 each way; with a marker line of 1 the
    // box grows by 4 on each side.
    const int64_t near_x = std::max<int64_t>(0, -int64_t{marks.x}), near_y = std::max<int64_t>(0, -int64_t{marks.y});
    const int64_t far_x = std::max<int64_t>(0, int64_t{marks.x} + marks.width);
    const int64_t far_y = std::max<int64_t>(0, int64_t{marks.y} + marks.height);
    const int64_t margin = stroke.marker_line_size / 2 + 1;
    return Grown(box, near_x + margin, near_y + margin, far_x + margin, far_y + margin);
  }
  const int64_t margin = StrokeMargin(stroke);
  ZnRectangle rect = Grown(box, margin, margin, margin, margin);
  if (stroke.style == kZnGraphicPolygon) {
    // A thin polygon is given room to be picked, around its centre.
    if (rect.width < 8) rect = Grown(rect, (8 - rect.width) / 2, 0, 8 - rect.width - (8 - rect.width) / 2, 0);
    // The missing height is split with the odd pixel below: a height of 3 gets 2 above and 3
    // below. ZnGraphicRectToShape does not take this room off again, so a flat line of size 1 goes
    // from height 0 to 8 and comes back as 6.
    if (rect.height < 8) rect = Grown(rect, 0, (8 - rect.height) / 2, 0, 8 - rect.height - (8 - rect.height) / 2);
  }
  return rect;
}

// Must subtract the same margins as ZnGraphicShapeToRect adds; a change to one needs the same
// change in the other.
ZnRectangle ZnGraphicRectToShape(const ZnGraphicStroke& stroke, const ZnRectangle& rect) {
  if (stroke.dont_resize) return rect;
  if (HasMarkers(stroke)) {
    const ZnRectangle& marks = stroke.marker_bounds;
    const int64_t margin = stroke.marker_line_size / 2 + 1;
    const int64_t near_x = std::max<int64_t>(0, -int64_t{marks.x}) + margin;
    const int64_t near_y = std::max<int64_t>(0, -int64_t{marks.y}) + margin;
    const int64_t far_x = std::max<int64_t>(0, int64_t{marks.x} + marks.width) + margin;
    const int64_t far_y = std::max<int64_t>(0, int64_t{marks.y} + marks.height) + margin;
    // At least a pixel of each side is left.
    return {Clamp16(rect.x + near_x), Clamp16(rect.y + near_y),
            ClampSize(std::max<int64_t>(1, int64_t{rect.width} - near_x - far_x)),
            ClampSize(std::max<int64_t>(1, int64_t{rect.height} - near_y - far_y))};
  }
  // A rectangle smaller than its margins gives a side of 0: width 5 with margin 3 would otherwise
  // be negative.
  const int64_t margin = StrokeMargin(stroke);
  return {Clamp16(rect.x + margin), Clamp16(rect.y + margin),
          ClampSize(std::max<int64_t>(0, int64_t{rect.width} - 2 * margin)),
          ClampSize(std::max<int64_t>(0, int64_t{rect.height} - 2 * margin))};
}

ZnGraphicResizeReference ZnGraphicMakeResizeReference(const ZnPoint* points, uint32_t count,
                                                      const ZnRectangle& shape) {
  ZnGraphicResizeReference reference;
  reference.width = shape.width;
  reference.height = shape.height;
  reference.points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Gaps are kept as they are, since shifting one would turn it into an ordinary point and join
    // two sub-paths.
    if (points[i].x == kZnPointGap) {
      reference.points.push_back(points[i]);
      continue;
    }
    reference.points.push_back({Clamp16(int64_t{points[i].x} - shape.x), Clamp16(int64_t{points[i].y} - shape.y)});
  }
  // Two points on one vertical (or horizontal) line keep a side to scale.
  if (count == 2 && points[0].x != kZnPointGap && points[1].x != kZnPointGap) {
    // A vertical line has width 0, which gives nothing to scale. Moving the second point by 1 and
    // widening the reference to 1 lets a new width of 50 put the points 50 apart, while a width of
    // 0 still puts both on one x.
    if (points[0].x == points[1].x) {
      reference.points[1].x = Clamp16(int64_t{reference.points[1].x} + 1);
      reference.width = ClampSize(int64_t{reference.width} + 1);
    }
    if (points[0].y == points[1].y) {
      reference.points[1].y = Clamp16(int64_t{reference.points[1].y} + 1);
      reference.height = ClampSize(int64_t{reference.height} + 1);
    }
  }
  return reference;
}

void ZnGraphicScaleFromReference(const ZnGraphicResizeReference& reference, const ZnRectangle& shape,
                                 std::vector<ZnPoint>* r_points) {
  // The output is emptied before the reference is read, so it must not be the reference's own
  // point list.
  r_points->clear();
  r_points->reserve(reference.points.size());
  for (const ZnPoint& point : reference.points) {
    if (point.x == kZnPointGap) {
      r_points->push_back(point);
      continue;
    }
    const int64_t x = reference.width == 0 ? point.x
                                           : int64_t{shape.x} + int64_t{shape.width} * point.x / reference.width;
    // Multiplying before dividing, in 64 bits, keeps the precision: 33 of a reference 100 placed
    // in 250 gives 82. Scaling starts from the reference each time, so a shape shrunk to nothing
    // regains its form when enlarged.
    const int64_t y = reference.height == 0 ? point.y
                                            : int64_t{shape.y} + int64_t{point.y} * shape.height / reference.height;
    r_points->push_back({Clamp16(x), Clamp16(y)});
  }
}

void ZnGraphicFlipReference(ZnGraphicResizeReference* x_reference, bool horizontal) {
  for (ZnPoint& point : x_reference->points) {
    if (point.x == kZnPointGap) continue;
    // The reference's points count from 0, so the mirror is the side minus the coordinate: 30 of
    // 100 becomes 70, and a second flip brings back 30.
    if (horizontal) point.x = Clamp16(int64_t{x_reference->width} - point.x);
    else point.y = Clamp16(int64_t{x_reference->height} - point.y);
  }
}

bool ZnGraphicCloseSubpaths(std::vector<ZnPoint>* x_points) {
  const std::vector<ZnPoint>& points = *x_points;
  // The result is built apart, so the points given are still whole if the limit is passed. A B C
  // gap D E becomes A B C A gap D E D.
  std::vector<ZnPoint> closed;
  closed.reserve(points.size() + 1);
  size_t start = 0;
  while (start < points.size()) {
    size_t end = start;
    while (end < points.size() && points[end].x != kZnPointGap) ++end;
    for (size_t i = start; i < end; ++i) closed.push_back(points[i]);
    if (end > start) {
      const ZnPoint& first = points[start];
      const ZnPoint& last = points[end - 1];
      // A single point is its own first and last, so it is not doubled.
      if (first.x != last.x || first.y != last.y) closed.push_back(first);
    }
    if (end < points.size()) closed.push_back(points[end]);
    // Steps over the gap; after the last sub-path this lands past the end and stops the loop.
    start = end + 1;
  }
  if (closed.size() > kZnGraphicMaxPoints) return false;
  *x_points = std::move(closed);
  return true;
}

std::vector<ZnPoint> ZnGraphicRegularPoints(const ZnRectangle& rect, uint16_t sides, uint16_t angle) {
  // Fewer than 3 sides are drawn as 3.
  const uint32_t n = std::max<uint32_t>(sides, 3);
  // The radii are a pixel short of half the side, which keeps the vertices off the rectangle's
  // edge. Four sides at angle 0 in 100 by 100 at the origin give (99,50), (50,99), (1,50) and
  // (50,1).
  const int32_t rx = rect.width / 2 - 1, ry = rect.height / 2 - 1;
  const int32_t cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
  const double start = angle * kTwoPi / 360.0;
  std::vector<ZnPoint> points;
  points.reserve(n + 1);
  for (uint32_t i = 0; i < n; ++i) {
    const double t = start + kTwoPi * i / n;
    points.push_back({Clamp16(cx + static_cast<int64_t>(std::cos(t) * rx)),
                      Clamp16(cy + static_cast<int64_t>(std::sin(t) * ry))});
  }
  // Copied rather than computed again, so that first and last are exactly equal and count as
  // closed.
  points.push_back(points.front());
  return points;
}

uint16_t ZnGraphicNormaliseAngle(int64_t degrees) {
  // The remainder keeps the sign of the dividend: -90 stays -90 here and becomes 270 below, while
  // 360 becomes 0.
  int64_t angle = degrees % 360;
  if (angle < 0) angle += 360;
  return static_cast<uint16_t>(angle);
}

// Unlike a normalised angle, 360 stays 360 here, which keeps a full circle apart from an empty
// arc.
uint16_t ZnGraphicClampArcAngle(int64_t degrees) { return static_cast<uint16_t>(std::clamp<int64_t>(degrees, 0, 360)); }
