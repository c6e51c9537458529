// The graphic control: its data, how its rectangle follows its points and
// its points follow its rectangle, its effective points, its flips, and
// its class registration.
#include "objects/graphic.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "foundation/foundation.h"
#include "graphics/graphic_geometry.h"
#include "objects/object_visitor.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"

namespace {

// One value of the alignment field that kZnObjectFlagTextAlign masks, so the constructor clears
// the whole mask before it sets this bit.
constexpr uint32_t kTextAlignCentre = 0x200;

// For these styles the points decide the rectangle. RecomputeRect leaves the rectangle of other
// styles alone.
bool DrawsPath(uint32_t style) {
  return style == kZnGraphicStylePolygon || style == kZnGraphicStyleCurve || style == kZnGraphicStyleLine;
}

// Limits a coordinate to 16 bits, so 40000 becomes 32767 instead of wrapping to a negative value.
// The 64-bit parameter lets callers multiply before the limit applies.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

}  // namespace

ZnGraphic::ZnGraphic() {
  // The clear comes before the set: alignment bits left by the base constructor would otherwise
  // mix with the centre value.
  SetFlagBits(false, uint32_t{kZnObjectFlagTraversalOn} | kZnGraphicFlagFilled | uint32_t{kZnObjectFlagShowBorder} |
                         uint32_t{kZnObjectFlagTextAlign} | kZnGraphicFlagFillRuleNonZero);
  SetFlagBits(true, kZnGraphicFlagAntialiased | kZnGraphicFlagRoundCap | kTextAlignCentre |
                        kZnGraphicFlagFillRuleNone);
}

// The resize reference, the edit tool and the cached regular points are not copied, so the copy
// measures its own reference at its first resize. The label is shared by taking one more
// reference, which the destructor gives back.
ZnGraphic::ZnGraphic(const ZnGraphic& source)
    : ZnControl(source),
      line_size_(source.line_size_),
      angle_(source.angle_),
      start_angle_(source.start_angle_),
      arc_angle_(source.arc_angle_),
      round_radius_(source.round_radius_),
      arrow_size_(source.arrow_size_),
      poly_sides_(source.poly_sides_),
      marker_line_size_(source.marker_line_size_),
      dashes_(source.dashes_),
      points_(source.points_),
      markers_(source.markers_),
      label_(source.label_ == nullptr ? nullptr : static_cast<ZnStringRef>(ZnValueRetain(source.label_))),
      miter_limit_(source.miter_limit_) {
  // Gradients are copied by value, so a later change to one graphic's gradient leaves the other's
  // alone.
  if (source.fill_gradient_ != nullptr) fill_gradient_ = std::make_unique<ZnGradient>(*source.fill_gradient_);
  if (source.stroke_gradient_ != nullptr) stroke_gradient_ = std::make_unique<ZnGradient>(*source.stroke_gradient_);
}

ZnGraphic::~ZnGraphic() {
  if (label_ != nullptr) ZnValueRelease(label_);
}

// A checked downcast: null or an object of another type gives null, so callers can pass whatever
// object they have.
ZnGraphic* ZnGraphic::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeGraphic ? static_cast<ZnGraphic*>(object) : nullptr;
}

bool ZnGraphic::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnGraphic(this); }

// Without attach the caller receives a copy that has not been placed. A null result means the
// allocation failed.
ZnControl* ZnGraphic::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnGraphic(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// ---- Shape and rectangle --------------------------------------------------------------------

void ZnGraphic::FillStroke(ZnGraphicStroke* r_stroke) const {
  // Gathers what the geometry helpers need to turn the rectangle into the shape's bounds and back.
  // RecomputeRect, SetRectRaw and the gradient scaling share it, so both directions allow the same
  // room for strokes, arrows and markers.
  ZnGraphicStroke& stroke = *r_stroke;
  stroke.style = GetStyle();
  stroke.line_size = line_size_;
  stroke.mitred_join = GetJoinStyle() == kZnGraphicJoinMiter;
  stroke.miter_limit = miter_limit_;
  stroke.square_cap = HasFlag(kZnGraphicFlagSquareCap);
  stroke.arrows = HasFlag(kZnGraphicFlagStartArrow) || HasFlag(kZnGraphicFlagEndArrow);
  stroke.arrow_size = arrow_size_;
  stroke.dont_resize = HasFlag(kZnGraphicFlagDontResize);
  stroke.markers_drawn = HasFlag(kZnGraphicFlagMarkerDrawn) && !markers_.empty();
  // Zeroed first because the bounds are measured only when markers are drawn.
  stroke.marker_bounds = {};
  if (stroke.markers_drawn) ZnGraphicPointBounds(markers_.data(), static_cast<uint32_t>(markers_.size()),
                                                 &stroke.marker_bounds);
  stroke.marker_line_size = marker_line_size_;
}

ZnRectangle ZnGraphic::GetShapeBounds() const {
  ZnGraphicStroke stroke;
  FillStroke(&stroke);
  return ZnGraphicRectToShape(stroke, GetRect());
}

void ZnGraphic::RecomputeRect() {
  // Goes from points to rectangle, the reverse of SetRectRaw. With the don't-resize flag the
  // rectangle stays as it was set, wherever the points lie.
  if (!DrawsPath(GetStyle()) || HasFlag(kZnGraphicFlagDontResize)) return;
  ZnRectangle box = {};
  if (!ZnGraphicPointBounds(points_.data(), static_cast<uint32_t>(points_.size()), &box)) return;
  ZnGraphicStroke stroke;
  FillStroke(&stroke);
  // Calls the base version on purpose: this class's SetRectRaw would move or scale the very points
  // the new rectangle was measured from.
  ZnControl::SetRectRaw(ZnGraphicShapeToRect(stroke, box));
  regular_.clear();
}

void ZnGraphic::SetRectRaw(const ZnRectangle& rect) {
  // Copied before the base call below replaces it; the move distance and the first reference
  // depend on the old values.
  const ZnRectangle old = GetRect();
  if (rect.width == old.width && rect.height == old.height) {
    // A pure move shifts the points by the same distance and involves no rounding: from (10, 10)
    // to (15, 8) adds 5 and -2.
    ZnPointArrayOffset(points_.data(), static_cast<uint32_t>(points_.size()), int32_t{rect.x} - old.x,
                       int32_t{rect.y} - old.y);
  } else if (!points_.empty()) {
    ZnGraphicStroke stroke;
    FillStroke(&stroke);
    const ZnRectangle shape = ZnGraphicRectToShape(stroke, rect);
    // The reference is taken at the first resize and reused by later ones. Scaling from it, not
    // from points already rounded, lets a shape shrink and grow again without adding up rounding
    // errors.
    if (resize_reference_ == nullptr) {
      const ZnRectangle current = ZnGraphicRectToShape(stroke, old);
      resize_reference_ = std::make_unique<ZnGraphicResizeReference>(
          ZnGraphicMakeResizeReference(points_.data(), static_cast<uint32_t>(points_.size()), current));
    }
    std::vector<ZnPoint> scaled;
    ZnGraphicScaleFromReference(*resize_reference_, shape, &scaled);
    points_ = std::move(scaled);
  }
  ScaleGradientPoints(old, rect);
  ZnControl::SetRectRaw(rect);
  // The cached regular points were computed from the old rectangle.
  regular_.clear();
}

void ZnGraphic::ScaleGradientPoints(const ZnRectangle& old_rect, const ZnRectangle& rect) {
  const bool same_size = rect.width == old_rect.width && rect.height == old_rect.height;
  ZnGraphicStroke stroke;
  FillStroke(&stroke);
  for (ZnGradient* gradient : {fill_gradient_.get(), stroke_gradient_.get()}) {
    if (gradient == nullptr) continue;
    if (same_size) {
      const int32_t dx = int32_t{rect.x} - old_rect.x, dy = int32_t{rect.y} - old_rect.y;
      // Only the absolute points move. The relative ones are offsets from the reference's origin
      // and hold wherever the shape is.
      for (ZnPoint* p : {&gradient->from, &gradient->to, &gradient->via}) *p = {Clamp16(p->x + dx), Clamp16(p->y + dy)};
      continue;
    }
    const ZnRectangle shape = ZnGraphicRectToShape(stroke, rect);
    // As with the points, the first resize records the gradient in the old shape and later resizes
    // scale from that record.
    if (!gradient->HasReference()) {
      const ZnRectangle s = ZnGraphicRectToShape(stroke, old_rect);
      gradient->reference = s;
      gradient->relative_from = {Clamp16(gradient->from.x - s.x), Clamp16(gradient->from.y - s.y)};
      gradient->relative_to = {Clamp16(gradient->to.x - s.x), Clamp16(gradient->to.y - s.y)};
      gradient->relative_via = {Clamp16(gradient->via.x - s.x), Clamp16(gradient->via.y - s.y)};
    }
    const ZnRectangle& ref = gradient->reference;
    auto scale = [&](const ZnPoint& relative, ZnPoint* x_point) {
      // With a reference 200 wide, a relative x of 50 and a shape at 10 that is 100 wide, x
      // becomes 10 + 100 * 50 / 200 = 35. A reference without width keeps the old x, which also
      // avoids dividing by zero.
      if (ref.width != 0) x_point->x = Clamp16(shape.x + int64_t{shape.width} * relative.x / ref.width);
      if (ref.height != 0) x_point->y = Clamp16(shape.y + int64_t{shape.height} * relative.y / ref.height);
    };
    scale(gradient->relative_from, &gradient->from);
    scale(gradient->relative_to, &gradient->to);
    scale(gradient->relative_via, &gradient->via);
  }
}

void ZnGraphic::FlipHorizontal() {
  // Mirrors just the stored references, so that the next resize, which scales from them, gives the
  // flipped shape. In a reference 200 wide, a relative x of 50 becomes 150. Where no reference
  // exists, nothing changes here.
  if (resize_reference_ != nullptr) ZnGraphicFlipReference(resize_reference_.get(), true);
  for (ZnGradient* gradient : {fill_gradient_.get(), stroke_gradient_.get()}) {
    if (gradient == nullptr || !gradient->HasReference()) continue;
    for (ZnPoint* p : {&gradient->relative_from, &gradient->relative_to, &gradient->relative_via})
      p->x = Clamp16(int64_t{gradient->reference.width} - p->x);
  }
}

void ZnGraphic::FlipVertical() {
  // The same mirroring on the other axis, using the reference's height.
  if (resize_reference_ != nullptr) ZnGraphicFlipReference(resize_reference_.get(), false);
  for (ZnGradient* gradient : {fill_gradient_.get(), stroke_gradient_.get()}) {
    if (gradient == nullptr || !gradient->HasReference()) continue;
    for (ZnPoint* p : {&gradient->relative_from, &gradient->relative_to, &gradient->relative_via})
      p->y = Clamp16(int64_t{gradient->reference.height} - p->y);
  }
}

const std::vector<ZnPoint>& ZnGraphic::GetRegularPoints() {
  // An empty cache means stale. Code that changes the rectangle, the side count or the angle must
  // clear it, or the old outline is returned. The reference given out follows the cache, so copy
  // it to keep the points.
  if (regular_.empty()) regular_ = ZnGraphicRegularPoints(GetRect(), poly_sides_, angle_);
  return regular_;
}

std::vector<ZnPoint> ZnGraphic::GetEffectivePoints() {
  const ZnRectangle r = GetRect();
  switch (GetStyle()) {
    case kZnGraphicStyleRectangle: {
      const int16_t right = Clamp16(int64_t{r.x} + r.width), bottom = Clamp16(int64_t{r.y} + r.height);
      return {{r.x, r.y}, {right, r.y}, {right, bottom}, {r.x, bottom}};
    }
    case kZnGraphicStyleRoundRect:
    case kZnGraphicStyleOval: {
      const bool oval = GetStyle() == kZnGraphicStyleOval;
      // An oval's radius is half its longer side: 50 for 100 by 60.
      const int32_t radius = oval ? std::max(r.width, r.height) / 2 : round_radius_;
      ZnPoint* made = nullptr;
      uint32_t count = 0;
      if (!ZnUtilMakeOvalPoints(&made, &count, r, radius, oval ? start_angle_ : 0, oval ? arc_angle_ : 360, 0)) {
        ZnErrorRef error = nullptr;
        // The failure is answered with an empty list, so the pending error is taken and released
        // here rather than left for a later caller.
        if (ZnErrorCatch(&error)) ZnValueRelease(error);
        return {};
      }
      std::vector<ZnPoint> points(made, made + count);
      ZnMemoryDeallocate(made);
      return points;
    }
    case kZnGraphicStyleRegular: return GetRegularPoints();
    // Stored points may contain gap entries, which callers have to skip.
    default: return points_;
  }
}

void ZnGraphic::SetPoint(uint32_t index, int16_t x, int16_t y, bool recompute) {
  if (index >= points_.size()) return;
  const ZnRectangle old = GetRect();
  points_[index] = {x, y};
  // The reference still describes the points before this edit; kept, it would make the next resize
  // undo the edit.
  resize_reference_.reset();
  // Without recompute, the rectangle and the redraw are left to the caller, which suits setting
  // several points in a row.
  if (!recompute) return;
  RecomputeRect();
  const ZnRectangle& now = GetRect();
  if (fill_gradient_ != nullptr &&
      (now.x != old.x || now.y != old.y || now.width != old.width || now.height != old.height))
    fill_gradient_->ClearReference();
  Changed(old);
}

void ZnGraphic::Changed(const ZnRectangle& old_rect) {
  const ZnRectangle& rect = GetRect();
  const bool moved = rect.x != old_rect.x || rect.y != old_rect.y || rect.width != old_rect.width ||
                     rect.height != old_rect.height;
  // When the parent group reports that it has dealt with the change, no redraw is issued from
  // here.
  if (moved && NotifyParentGroup()) return;
  if (!IsOpen()) return;
  // A negative inset grows the rectangle, so the old focus border is erased as well.
  ZnRectangle old_visible = ZnRectangleInset(old_rect, -int32_t{GetFocusBorderWidth()});
  if ((GetState() & kZnObjectStateSelected) != 0) {
    // Selection handles reach past the rectangle, so both their old and new places need redrawing.
    old_visible = ZnRectangleUnion(old_visible, GetRectWithHandles(old_rect));
    RedrawIfVisible(GetRectWithHandles(rect));
  }
  if (edit_tool_ != nullptr) old_visible = ZnRectangleUnion(old_visible, edit_tool_->GetRect());
  RedrawChanged(old_visible, true, IsShownForRedraw());
}

ZnRectangle ZnGraphic::GetVisibleRect() const {
  // The edit tool can reach outside the control's own area.
  ZnRectangle visible = ZnControl::GetVisibleRect();
  if (edit_tool_ != nullptr) visible = ZnRectangleUnion(visible, edit_tool_->GetRect());
  return visible;
}

void ZnGraphic::SetColorAt(ZnExecContext& context, uint32_t index, const ZnNamedColor& color) {
  // Index 0 colours the stroke and index 1 the fill. A plain colour replaces the gradient in that
  // place; GradientChanged does the reverse.
  if (index == 0) RemoveGradient(false);
  if (index == 1) RemoveGradient(true);
  ZnControl::SetColorAt(context, index, color);
}

void ZnGraphic::SetPatternAt(ZnExecContext& context, uint32_t index, const uint32_t* pattern) {
  if (index == 0) RemoveGradient(false);
  if (index == 1) RemoveGradient(true);
  ZnControl::SetPatternAt(context, index, pattern);
}

ZnGradient* ZnGraphic::EnsureGradient(bool fill, bool* r_made) {
  // The graphic keeps ownership: the pointer is good until RemoveGradient. r_made tells the caller
  // whether it got a new default gradient, spanning the current rectangle, or the existing one.
  std::unique_ptr<ZnGradient>& slot = fill ? fill_gradient_ : stroke_gradient_;
  *r_made = false;
  if (slot == nullptr) {
    slot = std::make_unique<ZnGradient>(ZnGradientMakeDefault(GetRect()));
    *r_made = true;
  }
  return slot.get();
}

void ZnGraphic::RemoveGradient(bool fill) {
  std::unique_ptr<ZnGradient>& slot = fill ? fill_gradient_ : stroke_gradient_;
  if (slot == nullptr) return;
  // A gradient tool over the gradient goes with it.
  if (edit_tool_ != nullptr && edit_tool_->GetMode() == (fill ? kZnGraphicEditFillGradient : kZnGraphicEditStrokeGradient))
    edit_tool_.reset();
  slot.reset();
  RedrawAll();
}

void ZnGraphic::GradientChanged(bool fill) {
  // Drops the colour and pattern in the gradient's place, so that just one kind of paint is set
  // there.
  const uint32_t index = fill ? 1 : 0;
  RemoveColor(index);
  RemovePatternId(index);
  RedrawAll();
}

// ---- Class registration ---------------------------------------------------------------------

namespace {

ZnObject* CreateGraphic() { return new (std::nothrow) ZnGraphic; }
// The cast is unchecked, so the source must be a ZnGraphic.
ZnObject* CopyGraphic(const ZnObject& source) {
  return new (std::nothrow) ZnGraphic(static_cast<const ZnGraphic&>(source));
}

// Registered and unregistered by address, so it has to be one object that outlives the
// registration.
const ZnStackChildClass kGraphicClass = {kZnStackFileTagGraphic, kZnObjectTypeGraphic, CreateGraphic, CopyGraphic};

}  // namespace

void ZnGraphicsRegisterClass() { ZnStackRegisterChildClass(&kGraphicClass); }
void ZnGraphicsUnregisterClass() { ZnStackUnregisterChildClass(&kGraphicClass); }
