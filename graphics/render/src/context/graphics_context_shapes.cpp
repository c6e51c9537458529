// What the graphics context draws, on the engine's pixel grid: one-pixel
// lines and outlines through pixel centres, shapes inset by half the line
// width, arcs and rounded corners on a doubled grid, and images (plain or
// in nine slices).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/foundation.h"
#include "paths/arc_pieces.h"
#include "render/drawing_context.h"
#include "render/engine_path.h"

namespace {

// The handle length of a quarter circle over its radius, in 1/65536.
constexpr int64_t kQuarterHandle = 36195;

// A doubled-grid coordinate halved.
float Half(int64_t value) { return static_cast<float>(value) / 2.0f; }

}  // namespace

// Moves each edge in by d. A width of 10 with d 0.5 starts half a pixel later and is 9 wide. A
// rectangle too small for the inset gets size 0 rather than a negative one, though its corner
// still moves by d.
ZnGRectangle ZnGraphicsContext::Inset(const ZnRectangle& rect, float d) {
  float width = static_cast<float>(rect.width) - 2.0f * d;
  float height = static_cast<float>(rect.height) - 2.0f * d;
  return ZnGRectangle{static_cast<float>(rect.x) + d, static_cast<float>(rect.y) + d, width < 0.0f ? 0.0f : width,
                      height < 0.0f ? 0.0f : height};
}

// How far an outline's path lies inside its rectangle. Line width 0 always gives 0.5, putting the
// path through pixel centres. Otherwise, inside, a width of 4 gives 2, so the stroke's outer edge
// meets the rectangle's; when not inside, the path is the rectangle's edge and half the stroke
// falls outside.
float ZnGraphicsContext::StrokeInset(bool inside) const {
  if (line_width_ == 0) return 0.5f;
  return inside ? static_cast<float>(line_width_) / 2.0f : 0.0f;
}

// Matches StrokeInset when inside, so fill and outline share one path. When not inside, the whole
// rectangle is filled, even at line width 0, where the outline would still be inset by 0.5.
float ZnGraphicsContext::FillInset(bool inside) const {
  if (!inside) return 0.0f;
  return line_width_ == 0 ? 0.5f : static_cast<float>(line_width_) / 2.0f;
}

// The half pixel puts the line through pixel centres: a horizontal line at y 5 runs along 5.5, and
// with a width of 1 it covers 5 to 6, one full row instead of half of two.
void ZnGraphicsContext::DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  ZnGContextMoveTo(context_, x1 + 0.5f, y1 + 0.5f);
  ZnGContextLineTo(context_, x2 + 0.5f, y2 + 0.5f);
  ZnGContextStroke(context_);
}

// Strokes the points as one path, shifted to pixel centres as in DrawLine, so corners are joined
// with the current join style.
void ZnGraphicsContext::DrawLines(const ZnPoint* points, uint16_t count, bool closed) {
  if (context_ == nullptr || points == nullptr || count == 0) return;
  ZnGContextBeginPath(context_);
  if (count == 1) {
    // A dot the size of the line.
    ZnGContextSave(context_);
    // The dot needs its own join, cap and miter limit. They are set on the context alone, between
    // its save and restore, so line_width_, cap_, join_ and the caller's settings stay in step.
    ZnGContextSetStrokeJoinStyle(context_, kZnGJoinStyleMiter);
    ZnGContextSetStrokeCapStyle(context_, kZnGCapStyleButt);
    ZnGContextSetStrokeMiterLimit(context_, 4.0f);
    ZnGContextAddDot(context_, points[0].x + 0.5f, points[0].y + 0.5f);
    ZnGContextStroke(context_);
    ZnGContextRestore(context_);
    return;
  }
  std::vector<ZnGPoint> converted(count);
  for (uint16_t i = 0; i < count; ++i) converted[i] = ZnGPoint{points[i].x + 0.5f, points[i].y + 0.5f};
  // A closed shape also gets the edge from the last point back to the first.
  if (closed) {
    ZnGContextAddPolygon(context_, converted.data(), count);
  } else {
    ZnGContextAddPolyline(context_, converted.data(), count);
  }
  ZnGContextStroke(context_);
}

// Unlike DrawLine, the coordinates are used as they are, with no half-pixel shift, so callers
// place the ends themselves. The segments go into one path and are stroked once; they are not
// joined to each other.
void ZnGraphicsContext::DrawSegments(const int16_t (*segments)[4], uint16_t count) {
  if (context_ == nullptr || segments == nullptr) return;
  ZnGContextBeginPath(context_);
  for (uint16_t i = 0; i < count; ++i) {
    ZnGContextMoveTo(context_, segments[i][0], segments[i][1]);
    ZnGContextLineTo(context_, segments[i][2], segments[i][3]);
  }
  ZnGContextStroke(context_);
}

// With line width 2 and inside set, a 10 by 10 rectangle at 0 gets a path from 1 to 9, and the
// stroke covers 0 to 2 and 8 to 10, staying within the rectangle.
void ZnGraphicsContext::DrawRect(const ZnRectangle& rect, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  ZnGContextAddRectangle(context_, Inset(rect, StrokeInset(inside)));
  ZnGContextStroke(context_);
}

void ZnGraphicsContext::FillRect(const ZnRectangle& rect, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  ZnGContextAddRectangle(context_, Inset(rect, FillInset(inside)));
  ZnGContextFill(context_);
}

// Takes the rectangles at full size, with no inset from the line width, and fills them together as
// one path.
void ZnGraphicsContext::FillRects(const ZnRectangle* rects, uint16_t count) {
  if (context_ == nullptr || rects == nullptr) return;
  ZnGContextBeginPath(context_);
  for (uint16_t i = 0; i < count; ++i)
    ZnGContextAddRectangle(context_, ZnGRectangle{static_cast<float>(rects[i].x), static_cast<float>(rects[i].y),
                                                  static_cast<float>(rects[i].width),
                                                  static_cast<float>(rects[i].height)});
  ZnGContextFill(context_);
}

void ZnGraphicsContext::FillPolygon(const ZnPoint* points, uint16_t count) {
  if (context_ == nullptr || points == nullptr || count == 0) return;
  std::vector<ZnGPoint> converted(count);
  // A quarter pixel, half the shift used for lines: x 3 becomes 3.25, which is still left of the
  // pixel centre at 3.5.
  for (uint16_t i = 0; i < count; ++i) converted[i] = ZnGPoint{points[i].x + 0.25f, points[i].y + 0.25f};
  ZnGContextBeginPath(context_);
  ZnGContextAddPolygon(context_, converted.data(), count);
  ZnGContextFill(context_);
}

// Adds a closed rounded rectangle to the path the caller has begun; the caller also checks the
// context. The corner is a diameter: it is used as a radius on a grid of half pixels, so on a 20
// by 20 rectangle corner 10 gives a radius of 5. Corner 0 leaves a plain rectangle.
void ZnGraphicsContext::AddRoundRect(const ZnGRectangle& rect, uint16_t corner) {
  // The insets are multiples of a half, so doubling makes these values whole and the cast loses
  // nothing.
  int64_t l = static_cast<int64_t>(2.0f * rect.x);
  int64_t t = static_cast<int64_t>(2.0f * rect.y);
  int64_t w = static_cast<int64_t>(2.0f * rect.width);
  int64_t h = static_cast<int64_t>(2.0f * rect.height);
  // Held to half the side, so two corners never overlap: corner 100 on a side of 20 (40 doubled)
  // is cut to 20, a radius of 10, and the whole side is curve.
  int64_t rx = std::min<int64_t>(corner, w / 2);
  int64_t ry = std::min<int64_t>(corner, h / 2);
  // The Bezier handle for a quarter circle is about 0.5523 of the radius. It is truncated on the
  // doubled grid: radius 10 gives 5.
  int64_t kx = rx * kQuarterHandle / 65536;
  int64_t ky = ry * kQuarterHandle / 65536;
  // Starts at the right end of the top edge and goes on by the right, bottom and left sides;
  // closing the subpath draws the top edge.
  ZnGContextMoveTo(context_, Half(l + w - rx), Half(t));
  ZnGContextCubicTo(context_, Half(l + w - rx + kx), Half(t), Half(l + w), Half(t + ry - ky), Half(l + w), Half(t + ry));
  ZnGContextLineTo(context_, Half(l + w), Half(t + h - ry));
  ZnGContextCubicTo(context_, Half(l + w), Half(t + h - ry + ky), Half(l + w - rx + kx), Half(t + h), Half(l + w - rx),
                    Half(t + h));
  ZnGContextLineTo(context_, Half(l + rx), Half(t + h));
  ZnGContextCubicTo(context_, Half(l + rx - kx), Half(t + h), Half(l), Half(t + h - ry + ky), Half(l), Half(t + h - ry));
  ZnGContextLineTo(context_, Half(l), Half(t + ry));
  ZnGContextCubicTo(context_, Half(l), Half(t + ry - ky), Half(l + rx - kx), Half(t), Half(l + rx), Half(t));
  ZnGContextCloseSubpath(context_);
}

void ZnGraphicsContext::DrawRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  AddRoundRect(Inset(rect, StrokeInset(inside)), corner);
  ZnGContextStroke(context_);
}

// The corner is the same as for the outline, but the inset comes from FillInset, so when not
// inside the fill reaches the full rectangle.
void ZnGraphicsContext::FillRoundRect(const ZnRectangle& rect, uint16_t corner, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  AddRoundRect(Inset(rect, FillInset(inside)), corner);
  ZnGContextFill(context_);
}

// Adds an arc of the ellipse in the rectangle, with the angle in degrees, to the path the caller
// has begun. An empty rectangle or a zero angle adds nothing, and the caller's stroke or fill then
// has an empty path.
void ZnGraphicsContext::AddArc(const ZnGRectangle& rect, uint16_t start, uint16_t angle, bool pie) {
  if (rect.width == 0.0f || rect.height == 0.0f || angle == 0) return;
  // Twice the centre, which stays whole for half-pixel insets: x 0.5 and width 9 give 10, a centre
  // at 5. The width and height passed below are not doubled, as each is already twice its radius.
  int64_t cx2 = static_cast<int64_t>(2.0f * rect.x + rect.width);
  int64_t cy2 = static_cast<int64_t>(2.0f * rect.y + rect.height);
  // The loop reads as many pieces as ZnArcPieces reports, so this array must stay as large as the
  // most it can fill.
  ZnArcPiece pieces[5];
  uint32_t count = ZnArcPieces(cx2, cy2, static_cast<int64_t>(rect.width), static_cast<int64_t>(rect.height), start,
                               angle, pieces);
  for (uint32_t i = 0; i < count; ++i) {
    const ZnArcPiece& piece = pieces[i];
    // Only the first piece moves the pen; each later curve goes on from the end of the one before,
    // keeping the arc a single subpath.
    if (i == 0) ZnGContextMoveTo(context_, Half(piece.p0.x), Half(piece.p0.y));
    ZnGContextCubicTo(context_, Half(piece.c1.x), Half(piece.c1.y), Half(piece.c2.x), Half(piece.c2.y),
                      Half(piece.p3.x), Half(piece.p3.y));
  }
  // A pie runs from the arc's end to the centre, and closing adds the edge back to its start, even
  // at 360 degrees. A plain arc is closed only from 360 up, so its ends join instead of getting
  // caps.
  if (pie) {
    ZnGContextLineTo(context_, Half(cx2), Half(cy2));
    ZnGContextCloseSubpath(context_);
  } else if (angle >= 360) {
    ZnGContextCloseSubpath(context_);
  }
}

// An open curve, without the lines to the centre that DrawSegment adds.
void ZnGraphicsContext::DrawArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  AddArc(Inset(rect, StrokeInset(inside)), start, angle, false);
  ZnGContextStroke(context_);
}

void ZnGraphicsContext::DrawSegment(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  AddArc(Inset(rect, StrokeInset(inside)), start, angle, true);
  ZnGContextStroke(context_);
}

// Fills the wedge to the centre; without the pie form the fill would be cut off along the chord
// between the arc's ends.
void ZnGraphicsContext::FillArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, bool inside) {
  if (context_ == nullptr) return;
  ZnGContextBeginPath(context_);
  AddArc(Inset(rect, FillInset(inside)), start, angle, true);
  ZnGContextFill(context_);
}

// The converted path belongs to this call and is released after the stroke. Its coordinates are
// taken as they are, without inset or pixel-centre shift.
void ZnGraphicsContext::DrawPath(ZnPath* path) {
  if (context_ == nullptr || path == nullptr) return;
  ZnGPathRef converted = path->ToGPath();
  if (converted == nullptr) return;
  ZnGContextBeginPath(context_);
  ZnGContextAddPath(context_, converted);
  ZnGContextStroke(context_);
  ZnGPathRelease(converted);
}

void ZnGraphicsContext::FillPath(ZnPath* path, bool even_odd) {
  if (context_ == nullptr || path == nullptr) return;
  ZnGPathRef converted = path->ToGPath();
  if (converted == nullptr) return;
  // Keeps the fill rule from leaking into later fills. It comes after the early returns, so each
  // save meets its restore.
  ZnGContextSave(context_);
  // When even_odd is false the context's current rule stays in force; none is set here.
  if (even_odd) ZnGContextSetFillRule(context_, kZnGFillRuleEvenOdd);
  ZnGContextBeginPath(context_);
  ZnGContextAddPath(context_, converted);
  ZnGContextFill(context_);
  ZnGContextRestore(context_);
  ZnGPathRelease(converted);
}

// Draws an image so that its point (sx, sy) lands on (dx, dy), either whole or, when it has a
// centre, in nine slices whose corners keep their size while the middle stretches.
void ZnGraphicsContext::DrawImage(const ZnImageDescriptor& image, int16_t sx, int16_t sy, uint16_t sw, uint16_t sh,
                                  int16_t dx, int16_t dy) {
  if (context_ == nullptr || image.image == nullptr) return;
  ZnGRaster raster;
  if (!ZnGImageGetRaster(image.image, &raster)) return;
  // Where the image's own corner goes: with sx 10 and dx 100 it is 90.
  float ox = static_cast<float>(dx - sx);
  float oy = static_cast<float>(dy - sy);
  float width = static_cast<float>(raster.width);
  float height = static_cast<float>(raster.height);
  // A scale of 0 counts as unset and becomes 1, which also keeps the divisions below from dividing
  // by zero.
  float xs = image.x_scale == 0.0f ? 1.0f : image.x_scale;
  float ys = image.y_scale == 0.0f ? 1.0f : image.y_scale;
  bool transformed = (image.flags & ZnImageDescriptor::kHasTransform) != 0;
  // The slices use only the transform's a and d, so an image that is rotated or skewed is drawn
  // whole instead.
  bool nine = (image.flags & ZnImageDescriptor::kHasCentre) != 0 &&
              (!transformed || (image.transform.b == 0.0f && image.transform.c == 0.0f));
  // Shrinks by the image's scale about (ox, oy), which stays in place: a 200 pixel image with
  // scale 2 takes 100 units.
  auto scale_about_corner = [&]() {
    if (xs == 1.0f && ys == 1.0f) return;
    ZnGContextTranslateCTM(context_, ox, oy);
    ZnGContextScaleCTM(context_, 1.0f / xs, 1.0f / ys);
    ZnGContextTranslateCTM(context_, -ox, -oy);
  };
  ZnGContextSave(context_);
  if (!nine) {
    // The clip cuts the image down to the wanted part and is set before the transform, so it stays
    // in the caller's coordinates. With sx and sy both 0 there is no clip, and sw and sh have no
    // effect.
    if (sx != 0 || sy != 0)
      ZnGContextClipToRect(context_, ZnGRectangle{static_cast<float>(dx), static_cast<float>(dy),
                                                  static_cast<float>(sw), static_cast<float>(sh)});
    if (transformed) {
      ZnGContextTranslateCTM(context_, ox, oy);
      ZnGContextConcatCTM(context_, image.transform);
      ZnGContextTranslateCTM(context_, -ox, -oy);
    }
    scale_about_corner();
    ZnGContextDrawImage(context_, image.image, ZnGRectangle{ox, oy, width, height},
                        static_cast<ZnGImageFilter>(image.filter));
    ZnGContextRestore(context_);
    return;
  }

  ZnGRectangle centre = image.centre;
  scale_about_corner();
  // From here the context is scaled, so lengths are in image pixels and the centre has to follow:
  // x 4 at scale 2 becomes 8.
  if (xs != 1.0f || ys != 1.0f) centre = ZnGRectangle{centre.x * xs, centre.y * ys, centre.width * xs, centre.height * ys};
  ZnGIntegerRectangle c = ZnGRectangleGetIntegerBounds(centre);
  float sx_t = transformed ? image.transform.a : 1.0f;
  float sy_t = transformed ? image.transform.d : 1.0f;
  // The total size after stretching. An image 30 wide with a centre from 10 to 20 and an a of 3
  // becomes 90 wide: the margins stay 10 each and the middle grows from 10 to 70.
  float tw = width * sx_t;
  float th = height * sy_t;
  // A centre reaching past the image would give negative margins; they are held at 0.
  float left = std::max<float>(static_cast<float>(c.x), 0.0f);
  float top = std::max<float>(static_cast<float>(c.y), 0.0f);
  float right = std::max<float>(width - static_cast<float>(c.x + c.width), 0.0f);
  float bottom = std::max<float>(height - static_cast<float>(c.y + c.height), 0.0f);
  // The stretched middle lands on whole device pixels.
  ZnGRectangle middle = {ox + left, oy + top, tw - left - right, th - top - bottom};
  ZnGAffineTransform device = ZnGContextGetDeviceTransform(context_);
  ZnGAffineTransform inverse;
  // Without an inverse the middle keeps its unrounded edges.
  if (ZnGAffineTransformInvert(device, &inverse)) {
    ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(middle, device);
    float l = std::floor(mapped.x);
    float t = std::floor(mapped.y);
    float r = std::ceil(mapped.x + mapped.width);
    float b = std::ceil(mapped.y + mapped.height);
    middle = ZnGRectangleApplyAffineTransform(ZnGRectangle{l, t, r - l, b - t}, inverse);
  }
  float source_x[4] = {0.0f, static_cast<float>(c.x), static_cast<float>(c.x + c.width), width};
  float source_y[4] = {0.0f, static_cast<float>(c.y), static_cast<float>(c.y + c.height), height};
  // Neighbouring slices take the same edge from these arrays, so rounding the middle shifts their
  // common border without opening a gap or an overlap.
  float target_x[4] = {ox, middle.x, middle.x + middle.width, ox + tw};
  float target_y[4] = {oy, middle.y, middle.y + middle.height, oy + th};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      ZnGRectangle source = {source_x[column], source_y[row], source_x[column + 1] - source_x[column],
                             source_y[row + 1] - source_y[row]};
      ZnGRectangle destination = {target_x[column], target_y[row], target_x[column + 1] - target_x[column],
                                  target_y[row + 1] - target_y[row]};
      // A centre that touches an edge of the image leaves a row or column with no size, for
      // example c.x 0 and the left column; such slices are skipped.
      if (source.width <= 0.0f || source.height <= 0.0f || destination.width <= 0.0f || destination.height <= 0.0f)
        continue;
      ZnGContextDrawRectOfImage(context_, image.image, source, destination, static_cast<ZnGImageFilter>(image.filter));
    }
  }
  ZnGContextRestore(context_);
}
