// The edit tools of graphics: handles over the vertices (the polygon tool)
// or over the three points of a gradient (the gradient tool), drawn as
// filled circles in the selection-handle colour and dragged with the mouse.
#include <algorithm>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "graphics/inks.h"
#include "objects/graphic.h"
#include "render/drawing_context.h"
#include "runtime/interface_settings.h"

namespace {

// Bit tested in Znmodifiers while a gradient handle is dragged; when it is set, the dragged handle
// moves alone.
constexpr uint16_t kModifierShift = 1;
// Passed to NoteChanges when a gradient handle is pressed; kChangeEdited follows when that drag
// ends.
constexpr uint32_t kChangeEditing = 8;
constexpr uint32_t kChangeEdited = 16;

// The lower limit is -32767, so -32768 is never produced.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

// The right and bottom edges lie outside: a rectangle at x 10 that is 7 wide holds 10 to 16. One
// without width or height holds nothing.
bool Contains(const ZnRectangle& r, int32_t x, int32_t y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Full opacity, the copy ink, a solid fill and hairline attributes, with
// the graphic's antialiasing; the handle colour as the foreground.
void BeginHandles(ZnDrawingContext& context, const ZnGraphic& graphic) {
  context.SetOpacity(255);
  context.SetInk(kZnInkSrcCopy);
  context.SetFillStyle(0, nullptr, 0, 0);
  context.SetLineAttributes(1, 0, 1, 2);
  context.SetAntialias(graphic.HasFlag(kZnGraphicFlagAntialiased) ? 1 : 0);
}

void SetHandleColor(ZnDrawingContext& context) {
  ZnInterfaceNamedColor colour = {nullptr, 0, 0, 0};
  ZnExecContext exec;
  ZnInterfaceGetSelectionHandleColor(exec, &colour);
  context.SetForeground(ZnColor{colour.red, colour.green, colour.blue, 0});
}

}  // namespace

// The side is halved with truncation. With a size of 7 a point at x 100 gets 97 to 103; with a
// size of 8 it gets 96 to 103, one pixel more on the left. Drawing and hit testing both go through
// here, so what is seen is what can be grabbed.
ZnRectangle ZnGraphicEditTool::HandleRect(const ZnPoint& point) {
  const uint16_t size = Znhandlesize;
  return {Clamp16(int64_t{point.x} - size / 2), Clamp16(int64_t{point.y} - size / 2), size, size};
}

// ---- The polygon tool ---------------------------------------------------------------------

int32_t ZnPolygonEditTool::HitTest(int32_t x, int32_t y) {
  const std::vector<ZnPoint>& points = graphic_->GetPointList();
  // The lowest index wins where handles overlap. A closed sub-path is therefore hit at its first
  // point, not at the equal point that closes it, and MouseDown relies on this to find the pair.
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].x == kZnPointGap) continue;
    if (Contains(HandleRect(points[i]), x, y)) return static_cast<int32_t>(i);
  }
  return -1;
}

// A press that misses returns false before any drag state is touched.
bool ZnPolygonEditTool::MouseDown(int32_t x, int32_t y, uint32_t) {
  const int32_t index = HitTest(x, y);
  if (index < 0) return false;
  const std::vector<ZnPoint>& points = graphic_->GetPointList();
  const ZnPoint point = points[static_cast<size_t>(index)];
  // The distance from the vertex to the press is kept so that the vertex does not jump to the
  // pointer. A vertex at x 100 pressed at 103 gives 3, and moving the pointer to 120 then puts the
  // vertex at 117.
  offset_ = {Clamp16(x - point.x), Clamp16(y - point.y)};
  dragged_ = index;
  pair_ = -1;
  // The first point of a closed sub-path moves with the point that closes it.
  if (index == 0 || points[static_cast<size_t>(index) - 1].x == kZnPointGap) {
    // Walks to the end of the sub-path, which is the next gap or the end of the list.
    size_t last = static_cast<size_t>(index);
    while (last + 1 < points.size() && points[last + 1].x != kZnPointGap) ++last;
    // The index test keeps a sub-path of a single point from being paired with itself. For points
    // 0 to 3 where 3 equals 0, a press on 0 gives dragged_ 3 and pair_ 0.
    if (last != static_cast<size_t>(index) && points[last].x == point.x && points[last].y == point.y) {
      dragged_ = static_cast<int32_t>(last);
      pair_ = index;
    }
  }
  return true;
}

bool ZnPolygonEditTool::MouseMove(int32_t x, int32_t y) {
  // Without a drag the result tells whether the pointer is over a handle.
  if (dragged_ < 0) return HitTest(x, y) >= 0;
  const int16_t px = Clamp16(int64_t{x} - offset_.x), py = Clamp16(int64_t{y} - offset_.y);
  // The last argument is true just for the final SetPoint of a move: a lone vertex gets true at
  // once, a pair gets false here and true on the second call. Both ends receive the same
  // coordinates, so the sub-path stays closed.
  graphic_->SetPoint(static_cast<uint32_t>(dragged_), px, py, pair_ < 0);
  if (pair_ >= 0) graphic_->SetPoint(static_cast<uint32_t>(pair_), px, py, true);
  return true;
}

bool ZnPolygonEditTool::MouseUp(int32_t, int32_t, uint32_t) {
  if (dragged_ < 0) return false;
  dragged_ = -1;
  pair_ = -1;
  return true;
}

void ZnPolygonEditTool::Draw(ZnDrawingContext& context) {
  BeginHandles(context, *graphic_);
  SetHandleColor(context);
  for (const ZnPoint& point : graphic_->GetPointList())
    if (point.x != kZnPointGap) context.FillArc(HandleRect(point), 0, 360, false);
  context.SetAntialias(0);
}

ZnRectangle ZnPolygonEditTool::GetRect() {
  ZnRectangle rect = {0, 0, 0, 0};
  for (const ZnPoint& point : graphic_->GetPointList())
    if (point.x != kZnPointGap) rect = ZnRectangleUnion(rect, HandleRect(point));
  return rect;
}

ZnRectangle ZnPolygonEditTool::GetGradientRect() { return {kZnPointGap, kZnPointGap, 0, 0}; }

// ---- The gradient tool --------------------------------------------------------------------

ZnGradient* ZnGradientEditTool::Gradient() const {
  // Each mode other than the fill one selects the stroke gradient. It is looked up anew on each
  // call and can be null, which the callers test.
  return mode_ == kZnGraphicEditFillGradient ? graphic_->GetFillGradient() : graphic_->GetStrokeGradient();
}

int32_t ZnGradientEditTool::HitTest(int32_t x, int32_t y) {
  const ZnGradient* gradient = Gradient();
  if (gradient == nullptr) return -1;
  // The order is the reverse of the one Draw paints in, so the handle on top wins where they
  // overlap. The results 0, 1 and 2 stand for from, to and via, and are what dragged_ holds.
  if (Contains(HandleRect(gradient->via), x, y)) return 2;
  if (Contains(HandleRect(gradient->to), x, y)) return 1;
  if (Contains(HandleRect(gradient->from), x, y)) return 0;
  return -1;
}

bool ZnGradientEditTool::MouseDown(int32_t x, int32_t y, uint32_t) {
  ZnGradient* gradient = Gradient();
  const int32_t handle = HitTest(x, y);
  if (gradient == nullptr || handle < 0) return false;
  graphic_->NoteChanges(kChangeEditing);
  if (handle == 1) {
    gradient->ClearReference();
    // MouseMove turns via from these starting positions and not from the previous move, so
    // rounding does not build up during a drag.
    old_to_ = gradient->to;
    old_via_ = gradient->via;
  }
  const ZnPoint& point = handle == 0 ? gradient->from : handle == 1 ? gradient->to : gradient->via;
  offset_ = {Clamp16(int64_t{x} - point.x), Clamp16(int64_t{y} - point.y)};
  dragged_ = handle;
  return true;
}

bool ZnGradientEditTool::MouseMove(int32_t x, int32_t y) {
  ZnGradient* gradient = Gradient();
  if (dragged_ < 0 || gradient == nullptr) return HitTest(x, y) >= 0;
  // Read before a point changes, so that RedrawIfVisible receives the rectangle as it was before
  // the move.
  const ZnRectangle old_visible = graphic_->GetVisibleRect();
  const ZnPoint p = {Clamp16(int64_t{x} - offset_.x), Clamp16(int64_t{y} - offset_.y)};
  // Read on each move, so pressing or releasing Shift takes effect in the middle of a drag.
  const bool shift = (Znmodifiers & kModifierShift) != 0;
  ZnGradient& g = *gradient;
  if (dragged_ == 0) {
    // The step must be taken before from is overwritten. Without Shift the other two points follow
    // by the same step and the gradient keeps its shape.
    const int32_t dx = p.x - g.from.x, dy = p.y - g.from.y;
    g.from = p;
    if (!shift) {
      g.to = {Clamp16(g.to.x + dx), Clamp16(g.to.y + dy)};
      g.via = {Clamp16(g.via.x + dx), Clamp16(g.via.y + dy)};
    }
  } else if (dragged_ == 1) {
    g.to = p;
    if (!shift) {
      // The second axis turns and scales with the first.
      const int64_t ux = old_to_.x - g.from.x, uy = old_to_.y - g.from.y;
      const int64_t wx = old_via_.x - g.from.x, wy = old_via_.y - g.from.y;
      const int64_t tx = g.to.x - g.from.x, ty = g.to.y - g.from.y;
      // dot / n and cross / n are the cosine and sine of the turn times the change in length. With
      // from (0,0), old to (10,0), old via (0,10) and new to (0,20), n is 100, dot 0 and cross
      // 200, so via becomes (-20,0): a quarter turn at twice the length.
      const int64_t n = ux * ux + uy * uy;
      const int64_t dot = tx * ux + ty * uy, cross = ux * ty - uy * tx;
      // An old axis of no length has no direction to turn from, so via then stays where it is.
      if (n != 0) g.via = {Clamp16(g.from.x + (dot * wx - cross * wy) / n), Clamp16(g.from.y + (dot * wy + cross * wx) / n)};
    } else {
      // Renewing the starting positions while Shift is held lets the turn go on from the current
      // shape once Shift is released, instead of jumping back to the one at the press.
      old_to_ = g.to;
      old_via_ = g.via;
    }
  } else {
    g.via = p;
  }
  g.ClearReference();
  graphic_->RedrawIfVisible(old_visible);
  graphic_->RedrawAllIfOpen();
  graphic_->SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
  return true;
}

bool ZnGradientEditTool::MouseUp(int32_t, int32_t, uint32_t) {
  // A release without a drag notes no change.
  if (dragged_ < 0) return false;
  graphic_->NoteChanges(kChangeEdited);
  dragged_ = -1;
  return true;
}

void ZnGradientEditTool::Draw(ZnDrawingContext& context) {
  const ZnGradient* gradient = Gradient();
  if (Znhidehandles || gradient == nullptr) return;
  BeginHandles(context, *graphic_);
  // The axes are drawn before the handles, so the discs cover the line ends.
  context.SetForeground(context.GetBlack());
  context.DrawLine(gradient->from.x, gradient->from.y, gradient->to.x, gradient->to.y);
  context.DrawLine(gradient->from.x, gradient->from.y, gradient->via.x, gradient->via.y);
  SetHandleColor(context);
  for (const ZnPoint& point : {gradient->from, gradient->to, gradient->via})
    context.FillArc(HandleRect(point), 0, 360, false);
  context.SetAntialias(0);
}

ZnRectangle ZnGradientEditTool::GetRect() {
  const ZnGradient* gradient = Gradient();
  if (gradient == nullptr) return {0, 0, 0, 0};
  ZnRectangle rect = HandleRect(gradient->from);
  rect = ZnRectangleUnion(rect, HandleRect(gradient->to));
  return ZnRectangleUnion(rect, HandleRect(gradient->via));
}

// The box of the bare points, without the room for handles that GetRect includes. From (10,10), to
// (50,10) and via (10,40) give 40 by 30 at (10,10).
ZnRectangle ZnGradientEditTool::GetGradientRect() {
  const ZnGradient* gradient = Gradient();
  if (gradient == nullptr) return {kZnPointGap, kZnPointGap, 0, 0};
  const int32_t left = std::min({gradient->from.x, gradient->to.x, gradient->via.x});
  const int32_t right = std::max({gradient->from.x, gradient->to.x, gradient->via.x});
  const int32_t top = std::min({gradient->from.y, gradient->to.y, gradient->via.y});
  const int32_t bottom = std::max({gradient->from.y, gradient->to.y, gradient->via.y});
  // Points on one vertical or horizontal line enclose no area and are answered like a missing
  // gradient.
  if (right == left || bottom == top) return {kZnPointGap, kZnPointGap, 0, 0};
  return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(right - left),
          static_cast<uint16_t>(bottom - top)};
}
