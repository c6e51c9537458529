// The geometry of a graphic's shape apart from the control: the rectangle
// that holds its points with the room its stroke, arrows and markers need
// (and back), the bounds of its points, points scaled from a resize
// reference, closed sub-paths, the outline of a regular polygon and the
// angles it keeps. Points are 16-bit; an x of kZnPointGap ends a sub-path.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

enum : uint32_t {
  kZnGraphicRectangle = 0,
  kZnGraphicRoundRect = 1,
  kZnGraphicPolygon = 2,
  kZnGraphicCurve = 3,
  kZnGraphicOval = 4,
  kZnGraphicRegular = 5,
  kZnGraphicLine = 6,
};

// At most this many points in a point list (and in markers).
constexpr uint32_t kZnGraphicMaxPoints = 65535;

// What the room around a shape depends on.
struct ZnGraphicStroke {
  uint32_t style = kZnGraphicRectangle;
  uint16_t line_size = 1;
  bool mitred_join = false;
  double miter_limit = 10.0;
  bool square_cap = false;
  bool arrows = false;  // a start or an end arrow
  uint16_t arrow_size = 3;
  bool dont_resize = false;
  // Polygons: markers drawn at the vertices, their own bounds relative to
  // a vertex (the box of the marker points) and their line size.
  bool markers_drawn = false;
  ZnRectangle marker_bounds = {};
  uint16_t marker_line_size = 1;
};

// The box of the points that are not gaps (its width and height are the
// spans, so a horizontal line is 0 high); false when there is none.
bool ZnGraphicPointBounds(const ZnPoint* points, uint32_t count, ZnRectangle* r_box);

// The control's rectangle for the box of its points, and the box back from
// a rectangle given.
ZnRectangle ZnGraphicShapeToRect(const ZnGraphicStroke& stroke, const ZnRectangle& box);
ZnRectangle ZnGraphicRectToShape(const ZnGraphicStroke& stroke, const ZnRectangle& rect);

// The points relative to the shape bounds they were taken from, which
// later sizes scale from.
struct ZnGraphicResizeReference {
  std::vector<ZnPoint> points;
  uint16_t width = 0;
  uint16_t height = 0;
};
ZnGraphicResizeReference ZnGraphicMakeResizeReference(const ZnPoint* points, uint32_t count,
                                                      const ZnRectangle& shape);
// The reference's points placed in the new shape bounds (gaps kept); a
// reference side of 0 leaves that coordinate as the reference has it.
void ZnGraphicScaleFromReference(const ZnGraphicResizeReference& reference, const ZnRectangle& shape,
                                 std::vector<ZnPoint>* r_points);
// Mirrors the reference across its width (horizontal) or height.
void ZnGraphicFlipReference(ZnGraphicResizeReference* x_reference, bool horizontal);

// Each sub-path whose last point is not its first gets its first point
// again (a trailing gap stays last); false, with the points unchanged,
// when that would make more than kZnGraphicMaxPoints.
bool ZnGraphicCloseSubpaths(std::vector<ZnPoint>* x_points);

// The n + 1 vertices of a regular polygon of n sides in the rectangle,
// turned by the angle in degrees, the first repeated last.
std::vector<ZnPoint> ZnGraphicRegularPoints(const ZnRectangle& rect, uint16_t sides, uint16_t angle);

// An angle in 0..359, negative ones counted back from 360; an arc's
// extent held to 0..360.
uint16_t ZnGraphicNormaliseAngle(int64_t degrees);
uint16_t ZnGraphicClampArcAngle(int64_t degrees);
