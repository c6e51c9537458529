// The paint tools that draw paths into the bitmap: line, rectangle,
// rounded rectangle, oval, regular polygon, pencil, polygon and curve,
// with their previews wiped from a snapshot and their paints taken from
// the global paint settings.
#include <cmath>
#include <cstdlib>

#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "paint_state.h"
#include "render/fill_pattern.h"
#include "runtime/interface_settings.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kModifierShift = 1;
constexpr uint16_t kModifierOption = 4;
// A pattern id of this value, like 0, means the plain colour is used.
constexpr uint32_t kNoPattern = 136;
constexpr double kPi = 3.14159265358979323846;

// How far a stroke can reach beyond its path, with a pixel to spare: 3 for a line size of 5, and 1
// for a size of 0.
int32_t Grow(const ZnInterfacePaintSettings& settings) { return settings.line_size / 2 + 1; }

// The inclusive rectangle of two points.
ZnRectangle Inclusive(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Both end points count, so 3 and 7 give x 3 and width 5, and two equal points still give a 1 by
  // 1 rectangle. The points may come in either order.
  return {static_cast<int16_t>(x1 < x2 ? x1 : x2), static_cast<int16_t>(y1 < y2 ? y1 : y2),
          static_cast<uint16_t>(std::abs(x2 - x1) + 1), static_cast<uint16_t>(std::abs(y2 - y1) + 1)};
}

// Grows a rectangle on all sides, with the extra added only at the right and bottom. At x 20 and
// 10 wide, by 3 and extra 1 give x 17 and width 17. An empty rectangle is returned as it is, so
// that nothing does not grow into an area.
ZnRectangle Outset(const ZnRectangle& rect, int32_t by, int32_t extra) {
  if (rect.width == 0 || rect.height == 0) return rect;
  return {static_cast<int16_t>(rect.x - by), static_cast<int16_t>(rect.y - by),
          static_cast<uint16_t>(rect.width + 2 * by + extra), static_cast<uint16_t>(rect.height + 2 * by + extra)};
}

// Snaps a point's angle from the centre to the nearest of the slices.
void SnapAngle(int32_t px, int32_t py, int16_t* x_x, int16_t* x_y) {
  // Keeps the distance and changes only the direction. With 8 slices the step is 45 degrees: a
  // point 10 right and 8 down lies at about 38.7 degrees, goes to 45, and at a distance of about
  // 12.8 ends up at 9 and 9 after truncation. A point on the centre stays there, since its
  // distance is 0.
  const double dx = *x_x - px, dy = *x_y - py;
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double theta = std::atan2(dy, dx);
  // Fewer than 2 slices count as 2, which also keeps the division away from zero.
  const double step = 2 * kPi / (Znslices < 2 ? 2 : Znslices);
  const double k = std::floor((theta + step / 2) / step);
  *x_x = static_cast<int16_t>(px + std::trunc(distance * std::cos(k * step)));
  *x_y = static_cast<int16_t>(py + std::trunc(distance * std::sin(k * step)));
}

// A colour or the pattern the setting names, for the fill or the stroke.
void SetPaint(ZnGContextRef context, ZnImage* owner, bool erasing, uint32_t pattern_id, const ZnColor& color,
              bool stroke) {
  if (erasing) {
    if (stroke) {
      ZnGContextSetStrokeRGBAColor(context, 0, 0, 0, 0);
    } else {
      ZnGContextSetFillRGBAColor(context, 0, 0, 0, 0);
    }
    return;
  }
  // A pattern that cannot be found or locked does not stop the drawing: the error is dropped and
  // the plain colour below is used instead. On both paths the use taken by AcquireById is
  // released, and on success the image is unlocked before that.
  if (pattern_id != 0 && pattern_id != kNoPattern) {
    ZnPattern* pattern = ZnImageUseList::AcquireById(pattern_id, owner);
    ZnGImageRef image = nullptr;
    ZnGAffineTransform transform = {};
    if (pattern != nullptr &&
        ZnPatternLockImage(pattern, ZnGContextGetDeviceTransform(context), &image, &transform)) {
      const auto filter = static_cast<ZnGImageFilter>(ZnPatternGetFilter(pattern));
      if (stroke) {
        ZnGContextSetStrokePattern(context, image, transform, filter);
      } else {
        ZnGContextSetFillPattern(context, image, transform, filter);
      }
      ZnPatternUnlockImage(pattern, image);
      ZnImageUseList::Release(&pattern);
      return;
    }
    ZnExecDropPendingError();
    ZnImageUseList::Release(&pattern);
  }
  // Colour channels are 16 bits wide, so 65535 becomes 1.0.
  const float red = color.red / 65535.0f, green = color.green / 65535.0f, blue = color.blue / 65535.0f;
  if (stroke) {
    ZnGContextSetStrokeRGBAColor(context, red, green, blue, 1.0f);
  } else {
    ZnGContextSetFillRGBAColor(context, red, green, blue, 1.0f);
  }
}

}  // namespace

// ---- Snapshots and the shape rectangle ------------------------------------------------------------

void ZnEditableImageRep::TakeSnapshot() {
  // The old snapshot goes first, so a scripted drag, a missing bitmap or a failed copy all leave a
  // null pointer. ConstrainShape and DrawRegularPolygon take null to mean that there is nothing to
  // wipe, and draw straight onto what is there.
  ZnImageBitmapDestroy(snapshot_);
  snapshot_ = nullptr;
  if (Znpaintscripteddrag || bitmap_ == nullptr) return;
  if (!ZnImageBitmapCopy(bitmap_, &snapshot_)) {
    ZnExecDropPendingError();
    snapshot_ = nullptr;
  }
}

void ZnEditableImageRep::FreeSnapshot() {
  if (Znpaintscripteddrag) return;
  ZnImageBitmapDestroy(snapshot_);
  snapshot_ = nullptr;
}

// Must run before any drawing step. It fixes the anchor in the previous point, which the shape
// steps read but do not change, and takes the snapshot while the bitmap is still free of the
// preview.
void ZnEditableImageRep::BeginShape() {
  state_ |= kZnPaintStateDragging;
  ZnUtilSnapToGrid(&current_x_);
  ZnUtilSnapToGrid(&current_y_);
  previous_x_ = current_x_;
  previous_y_ = current_y_;
  // The shape starts as the pixel under the press, which gives the first step a sound old
  // rectangle for its union.
  ZnPaintGetState().shape_rect = {BitmapX(current_x_), BitmapY(current_y_), 1, 1};
  TakeSnapshot();
}

// Prepares one step of a shape drag: snaps and constrains the pointer, updates the shared shape
// rectangle and wipes the previous preview. It writes the constrained point back to current_x_ and
// current_y_, so callers must read these, and shape_rect, only after the call. The result is the
// card area to redraw.
ZnRectangle ZnEditableImageRep::ConstrainShape(bool angle_steps, bool apply_centered) {
  const ZnInterfacePaintSettings settings = ZnInterfaceGetPaintSettings();
  ZnUtilSnapToGrid(&current_x_);
  ZnUtilSnapToGrid(&current_y_);
  ZnRectangle& shape = ZnPaintGetState().shape_rect;
  // A copy is needed because shape refers to the shared state and is overwritten below.
  const ZnRectangle old = shape;
  if ((Znmodifiers & kModifierShift) != 0) {
    if (angle_steps) {
      SnapAngle(previous_x_, previous_y_, &current_x_, &current_y_);
    } else {
      const int32_t dx = current_x_ - previous_x_, dy = current_y_ - previous_y_;
      // Limits the longer side to the shorter and keeps its direction. With the anchor at (10, 10)
      // and the pointer at (40, 4), dx is 30 and dy is -6, so the pointer becomes (16, 4).
      if (std::abs(dy) < std::abs(dx)) {
        current_x_ = static_cast<int16_t>(previous_x_ + (dx < 0 ? -std::abs(dy) : std::abs(dy)));
      } else {
        current_y_ = static_cast<int16_t>(previous_y_ + (dy < 0 ? -std::abs(dx) : std::abs(dx)));
      }
    }
  }
  int32_t far_x = previous_x_, far_y = previous_y_;
  if (settings.centered && apply_centered) {
    // Mirrors the pointer through the anchor. An anchor at 50 and a pointer at 70 give a far side
    // at 30 and a shape 41 pixels wide.
    far_x = 2 * previous_x_ - current_x_;
    far_y = 2 * previous_y_ - current_y_;
  }
  shape = Inclusive(far_x - origin_x_, far_y - origin_y_, BitmapX(current_x_), BitmapY(current_y_));
  // Covers the old shape, which has to be wiped, and the new one, which is about to be drawn, both
  // widened by the reach of the stroke. Copying this area from the snapshot brings back the pixels
  // from before the drag, so the steps do not pile up.
  const ZnRectangle touched = Outset(ZnRectangleUnion(old, shape), Grow(settings), 1);
  if (snapshot_ != nullptr)
    ZnImageBitmapCopyRect(snapshot_, bitmap_, touched.x, touched.y, touched.x, touched.y, touched.width,
                          touched.height);
  return ToCard(touched);
}

// ---- Paints and contexts ------------------------------------------------------------------------------

ZnGContextRef ZnEditableImageRep::BitmapContext() {
  if (bitmap_ == nullptr) return nullptr;
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreateWithPixels(bitmap_->width, bitmap_->height, bitmap_->stride, bitmap_->pixels, true,
                                  &context)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnGContextSetBlendMode(context, kZnGBlendModeSourceOver);
  return context;
}

void ZnEditableImageRep::FinishContext(ZnGContextRef context) {
  // The context is released first, so that the transparency check runs on the finished pixels.
  ZnGContextRelease(context);
  ZnImageBitmapCheckTransparency(bitmap_);
}

void ZnEditableImageRep::SetFillPaint(ZnGContextRef context) {
  SetPaint(context, owner_, ZnPaintGetState().erasing, Znbrushpattern, Znbrushcolor, false);
}

void ZnEditableImageRep::SetStrokePaint(ZnGContextRef context, bool option) {
  // With the option the outline takes the brush's pattern and colour in place of the pen's.
  if (option) {
    SetPaint(context, owner_, ZnPaintGetState().erasing, Znbrushpattern, Znbrushcolor, true);
  } else {
    SetPaint(context, owner_, ZnPaintGetState().erasing, Znpenpattern, Znpencolor, true);
  }
}

void ZnEditableImageRep::ApplyStrokeAttributes(ZnGContextRef context) {
  const ZnInterfacePaintSettings settings = ZnInterfaceGetPaintSettings();
  if (settings.dash_count > 0) {
    float lengths[256];
    // The count is capped at the size of the local array, so dashes beyond the first 256 are
    // ignored.
    const uint32_t count = settings.dash_count < 256 ? settings.dash_count : 256;
    for (uint32_t i = 0; i < count; ++i) lengths[i] = settings.dashes[i];
    ZnGContextSetStrokeDashes(context, 0, lengths, count);
  }
  if (settings.round_ends) {
    ZnGContextSetStrokeCapStyle(context, kZnGCapStyleRound);
  } else {
    ZnGContextSetStrokeCapStyle(context, kZnGCapStyleSquare);
    ZnGContextSetStrokeJoinStyle(context, kZnGJoinStyleMiter);
    ZnGContextSetStrokeMiterLimit(context, 1);
  }
  // Lines and curves stroke even at a line size of 0 and then get a width of 1. Closed shapes do
  // not get here at that size, because DrawClosedShape leaves out their outline.
  ZnGContextSetStrokeWidth(context, settings.line_size == 0 ? 1.0f : float(settings.line_size));
}

// Runs the whole cycle for one fill: context, paint, path, fill, finish. The build callback only
// adds the path. It may be called again by StrokePath with a different context, so it must give
// the same path each time.
template <typename Build>
void ZnEditableImageRep::FillPath(const Build& build) {
  ZnGContextRef context = BitmapContext();
  if (context == nullptr) return;
  SetFillPaint(context);
  ZnGContextBeginPath(context);
  build(context);
  ZnGContextFill(context);
  FinishContext(context);
}

template <typename Build>
void ZnEditableImageRep::StrokePath(const Build& build) {
  ZnGContextRef context = BitmapContext();
  if (context == nullptr) return;
  // The option key is read at each stroke, so pressing or letting go of it during a drag takes
  // effect at the next step.
  SetStrokePaint(context, (Znmodifiers & kModifierOption) != 0);
  ApplyStrokeAttributes(context);
  ZnGContextBeginPath(context);
  build(context);
  ZnGContextStroke(context);
  FinishContext(context);
}

template <typename Build>
void ZnEditableImageRep::DrawClosedShape(const Build& build) {
  const ZnInterfacePaintSettings settings = ZnInterfaceGetPaintSettings();
  // The fill comes first so that the outline lies on top of it. An unfilled shape with a line size
  // of 0 draws nothing at all.
  if (settings.filled) FillPath(build);
  if (settings.line_size != 0) StrokePath(build);
}

// ---- The shapes -------------------------------------------------------------------------------------------

ZnRectangle ZnEditableImageRep::DrawShapeStep(uint32_t tool) {
  switch (tool) {
    case kZnPaintToolLine: return DrawLine(true);
    case kZnPaintToolOval: return DrawOval();
    case kZnPaintToolRectangle: return DrawRectangle(false);
    case kZnPaintToolRoundRect: return DrawRectangle(true);
    case kZnPaintToolRegularPolygon: return DrawRegularPolygon();
    default: return {0, 0, 0, 0};
  }
}

ZnRectangle ZnEditableImageRep::DrawLine(bool centered_applies) {
  // This call comes first because it wipes the last preview and may move the current point to one
  // of the slice angles. Both ends of the line are worked out from the adjusted point.
  const ZnRectangle touched = ConstrainShape(true, centered_applies);
  int32_t from_x = previous_x_, from_y = previous_y_;
  if (centered_applies && ZnInterfaceGetPaintSettings().centered) {
    from_x = 2 * previous_x_ - current_x_;
    from_y = 2 * previous_y_ - current_y_;
  }
  const ZnGPoint from = {float(from_x - origin_x_), float(from_y - origin_y_)};
  const ZnGPoint to = {float(BitmapX(current_x_)), float(BitmapY(current_y_))};
  StrokePath([&](ZnGContextRef context) {
    ZnGContextMoveTo(context, from.x, from.y);
    ZnGContextLineTo(context, to.x, to.y);
  });
  return touched;
}

ZnRectangle ZnEditableImageRep::DrawRectangle(bool rounded) {
  const ZnRectangle touched = ConstrainShape(false, true);
  const ZnRectangle& shape = ZnPaintGetState().shape_rect;
  // The size counts both end pixels, so a drag from 10 to 14 gives a rectangle 5 wide. One radius
  // serves both directions of the rounded corners.
  const ZnGRectangle rect = {float(shape.x), float(shape.y), float(shape.width), float(shape.height)};
  const float radius = Znroundheight;
  DrawClosedShape([&](ZnGContextRef context) {
    if (rounded) {
      ZnGContextAddRoundedRectangle(context, rect, ZnGSize{radius, radius});
    } else {
      ZnGContextAddRectangle(context, rect);
    }
  });
  return touched;
}

ZnRectangle ZnEditableImageRep::DrawOval() {
  const ZnRectangle touched = ConstrainShape(false, true);
  const ZnRectangle& shape = ZnPaintGetState().shape_rect;
  const ZnGPoint centre = {shape.x + shape.width / 2.0f, shape.y + shape.height / 2.0f};
  const ZnGSize radii = {shape.width / 2.0f, shape.height / 2.0f};
  const float start_angle = ZnInterfaceGetPaintSettings().start_angle;
  const float arc = Znarcangle;
  // The start and arc angles are counted the opposite way round from the context's, hence the
  // subtraction from 360. A start of 0 with an arc of 90 draws from 270 to 360.
  const float from = 360 - start_angle - arc, to = 360 - start_angle;
  // Full turns use a plain arc, since a sector would add a line to the centre. An arc of 0 is not
  // a full turn and goes to the sector with two equal angles.
  const bool whole = Znarcangle != 0 && Znarcangle % 360 == 0;
  DrawClosedShape([&](ZnGContextRef context) {
    if (whole) {
      ZnGContextAddArc(context, centre, radii, 0, from, to);
    } else {
      ZnGContextAddSector(context, centre, radii, 0, from, to);
    }
  });
  return touched;
}

// Does its own snapping and wiping instead of calling ConstrainShape, because the anchor is always
// the centre here and the bounds follow from the corners, not from two opposite points.
ZnRectangle ZnEditableImageRep::DrawRegularPolygon() {
  const ZnInterfacePaintSettings settings = ZnInterfaceGetPaintSettings();
  ZnUtilSnapToGrid(&current_x_);
  ZnUtilSnapToGrid(&current_y_);
  const double dx = current_x_ - previous_x_, dy = current_y_ - previous_y_;
  const double radius = std::sqrt(dx * dx + dy * dy);
  // With the pointer on the anchor the radius is 0 and all corners fall on the centre.
  double theta = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
  int32_t first_x = current_x_, first_y = current_y_;
  // Shift turns the first corner to the nearest slice angle at the same radius. Without it the
  // first corner is exactly the pointer's position. The current point itself stays unchanged.
  if ((Znmodifiers & kModifierShift) != 0) {
    const double step = 2 * kPi / (Znslices < 2 ? 2 : Znslices);
    theta = std::floor((theta + step / 2) / step) * step;
    first_x = previous_x_ + static_cast<int32_t>(std::trunc(radius * std::cos(theta)));
    first_y = previous_y_ + static_cast<int32_t>(std::trunc(radius * std::sin(theta)));
  }
  // Fewer than 3 sides are drawn as a triangle.
  const uint32_t sides = Znpolysides < 3 ? 3 : Znpolysides;
  std::vector<ZnGPoint> corners;
  corners.reserve(sides);
  corners.push_back({float(first_x - origin_x_), float(first_y - origin_y_)});
  int32_t left = first_x, top = first_y, right = first_x, bottom = first_y;
  for (uint32_t i = 1; i < sides; ++i) {
    // The other corners follow at equal angles from the first. With 4 sides, a radius of 10 and
    // theta 0, they lie at (10, 0), (0, 10), (-10, 0) and (0, -10) from the centre, which makes
    // the box 21 pixels wide.
    const double angle = theta + i * 2 * kPi / sides;
    const auto x = previous_x_ + static_cast<int32_t>(std::trunc(radius * std::cos(angle)));
    const auto y = previous_y_ + static_cast<int32_t>(std::trunc(radius * std::sin(angle)));
    corners.push_back({float(x - origin_x_), float(y - origin_y_)});
    left = x < left ? x : left;
    right = x > right ? x : right;
    top = y < top ? y : top;
    bottom = y > bottom ? y : bottom;
  }
  ZnRectangle& shape = ZnPaintGetState().shape_rect;
  const ZnRectangle old = shape;
  shape = Inclusive(left - origin_x_, top - origin_y_, right - origin_x_, bottom - origin_y_);
  const ZnRectangle touched = Outset(ZnRectangleUnion(old, shape), Grow(settings), 0);
  // The wipe has to come before the drawing, or it would take the new polygon away along with the
  // old one.
  if (snapshot_ != nullptr)
    ZnImageBitmapCopyRect(snapshot_, bitmap_, touched.x, touched.y, touched.x, touched.y, touched.width,
                          touched.height);
  DrawClosedShape([&](ZnGContextRef context) {
    ZnGContextAddPolygon(context, corners.data(), static_cast<uint32_t>(corners.size()));
  });
  return ToCard(touched);
}

// Draws one segment from the previous point to the current one, leaving aside the line size,
// dashes and patterns that the other tools use. Nothing is wiped, so the segments add up to the
// stroke.
ZnRectangle ZnEditableImageRep::DrawPencil() {
  ZnGContextRef context = BitmapContext();
  if (context != nullptr) {
    if (ZnPaintGetState().erasing) {
      ZnGContextSetStrokeRGBAColor(context, 0, 0, 0, 0);
    } else {
      ZnGContextSetStrokeRGBAColor(context, Znpencolor.red / 65535.0f, Znpencolor.green / 65535.0f,
                                   Znpencolor.blue / 65535.0f, 1.0f);
    }
    ZnGContextBeginPath(context);
    if (previous_x_ == current_x_ && previous_y_ == current_y_) {
      // A line of no length strokes nothing: the press marks its pixel.
      ZnGContextSetFillRGBAColor(context, Znpencolor.red / 65535.0f, Znpencolor.green / 65535.0f,
                                 Znpencolor.blue / 65535.0f, ZnPaintGetState().erasing ? 0.0f : 1.0f);
      ZnGContextAddRectangle(context, {float(BitmapX(current_x_)), float(BitmapY(current_y_)), 1, 1});
      ZnGContextFill(context);
    } else {
      ZnGContextMoveTo(context, float(BitmapX(previous_x_)), float(BitmapY(previous_y_)));
      ZnGContextLineTo(context, float(BitmapX(current_x_)), float(BitmapY(current_y_)));
      ZnGContextStroke(context);
    }
    FinishContext(context);
  }
  // Unlike the shape rectangles this one is already in card coordinates. Moving from 12 back to 9
  // gives x 9 and width 4. It is returned even when no context could be made.
  return Inclusive(previous_x_, previous_y_, current_x_, current_y_);
}

// ---- Polygon and curve --------------------------------------------------------------------------------

void ZnEditableImageRep::StartPoints() {
  ZnPaintState& state = ZnPaintGetState();
  state.points.clear();
  state.points.shrink_to_fit();
  // Without a screen the capacity is 1, which makes ContinueCurve add nothing after the starting
  // point.
  state.points_capacity = Znscreen != nullptr ? Znscreen->GetMaxPoints() : 1;
  state.points.push_back({current_x_, current_y_});
}

// Points are stored in card coordinates, like the one StartPoints adds, and are turned into bitmap
// coordinates only when drawn. The capacity is not looked at here.
void ZnEditableImageRep::AppendPoint(int16_t x, int16_t y) { ZnPaintGetState().points.push_back({x, y}); }

ZnRectangle ZnEditableImageRep::ContinueCurve() {
  ZnPaintState& state = ZnPaintGetState();
  // Stops one short of the capacity: with a capacity of 10 the ninth point is the last one taken.
  // The empty test covers a call without StartPoints, or one after EndCurve. The empty result
  // means nothing needs redrawing.
  if (state.points.empty() || state.points.size() + 1 >= state.points_capacity) return {0, 0, 0, 0};
  // A copy, not a reference, because push_back may move the stored points.
  const ZnPaintPoint before = state.points.back();
  state.points.push_back({current_x_, current_y_});
  // Only the new segment is drawn, directly onto the bitmap and without a wipe. EndCurve strokes
  // the complete path over these pieces.
  StrokePath([&](ZnGContextRef context) {
    ZnGContextMoveTo(context, float(BitmapX(before.x)), float(BitmapY(before.y)));
    ZnGContextLineTo(context, float(BitmapX(current_x_)), float(BitmapY(current_y_)));
  });
  return Outset(Inclusive(before.x, before.y, current_x_, current_y_), Grow(ZnInterfaceGetPaintSettings()), 0);
}

void ZnEditableImageRep::EndCurve() {
  ZnPaintState& state = ZnPaintGetState();
  std::vector<ZnGPoint> points;
  points.reserve(state.points.size() + 1);
  for (const ZnPaintPoint& point : state.points) points.push_back({float(BitmapX(point.x)), float(BitmapY(point.y))});
  if (!points.empty()) {
    const ZnGPoint first = points.front();
    // A filled curve is closed only from 3 points up, as fewer enclose no area. An open one is
    // just stroked.
    const bool closed = ZnInterfaceGetPaintSettings().filled && points.size() > 2;
    auto build = [&](ZnGContextRef context) {
      ZnGContextMoveTo(context, first.x, first.y);
      // The loop begins with the first point again, so even a single point yields a segment,
      // though one of no length.
      for (const ZnGPoint& point : points) ZnGContextLineTo(context, point.x, point.y);
      if (closed) ZnGContextCloseSubpath(context);
    };
    if (closed) FillPath(build);
    StrokePath(build);
  }
  state.points.clear();
  state.points.shrink_to_fit();
  // With no points and a capacity of 0, ContinueCurve does nothing until StartPoints is called
  // again.
  state.points_capacity = 0;
  // The closing line and the fill can reach far from the last segment, so the whole image is
  // redrawn.
  RedrawAll();
}
