// How a change of a control becomes dirty rectangles of its stack's
// window: the whole control, a part of it, a band around it, a move or a
// resize, a change of visibility; through the enclosing groups (a
// scrolling group takes over, the others clip) to the card.
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "render/engine_regions.h"
#include "runtime/interface_settings.h"

namespace {

bool IsEmpty(const ZnRectangle& rect) { return rect.width == 0 || rect.height == 0; }

}  // namespace

bool ZnObject::GetEffectiveShowInvisibles() const {
  const ZnStack* stack = ZnStack::From(const_cast<ZnObject*>(this)->GetStackObject());
  if (stack == nullptr) return false;
  if (stack->GetShowInvisibles() == 1) return true;
  if (stack->GetShowInvisibles() == 2) return false;
  ZnExecContext context;
  bool shown = false;
  ZnInterfaceGetShowInvisibles(context, &shown);
  return shown;
}

bool ZnControl::IsShownForRedraw() const {
  return IsOpen() && (IsVisible(true) || GetEffectiveShowInvisibles());
}

void ZnControl::ResetLayerAttributes() {
  layer_mode_bits_ &= 0x7;
  layer_attrs_ &= static_cast<uint8_t>(~0x1E);
  layer_dirty_ |= 1;
  layer_id_ = 0;
}

ZnRectangle ZnControl::GetScrollingContentRect() const {
  const ZnGroup* group = GetType() == kZnObjectTypeGroup ? static_cast<const ZnGroup*>(this) : nullptr;
  if (group == nullptr) return GetVisibleRect();
  ZnRectangle content = group->GetContentRect();
  if ((GetFlags() & kZnObjectFlagOpaque) != 0) content = ZnRectangleIntersect(content, GetRect());
  return content;
}

void ZnControl::RedrawAll() {
  const bool visible = IsShownForRedraw();
  if (!IsOpen() || !(visible || OwnsSprite())) return;
  if (ComputeLayerMode(false) == kZnLayerModeScrolling) {
    InvalidateScrollingContent(GetScrollingContentRect(), visible);
  } else {
    InvalidateArea(GetVisibleRect(), visible);
  }
}

void ZnControl::RedrawIfVisible(const ZnRectangle& rect) {
  const bool visible = IsShownForRedraw();
  if (!IsOpen() || !(visible || OwnsSprite())) return;
  if (ComputeLayerMode(false) == kZnLayerModeScrolling) {
    InvalidateScrollingContent(rect, visible);
  } else {
    InvalidateArea(rect, visible);
  }
}

void ZnControl::RedrawGrownBy(int16_t margin) {
  const bool visible = IsShownForRedraw();
  RedrawChanged(ZnRectangleInset(GetVisibleRect(), -int32_t{margin}), false, visible);
}

void ZnControl::RedrawAfterVisibilityChange(const ZnRectangle& old_visible) {
  if (!IsOpen()) return;
  const ZnObject* parent = GetParent();
  const bool parent_shown = parent == nullptr || parent->IsVisible(true) || GetEffectiveShowInvisibles();
  if (!parent_shown) return;
  if (IsVisible(false)) {
    RedrawChanged(ZnRectangle{0, 0, 0, 0}, false, true);
  } else {
    RedrawChanged(old_visible, false, true);
  }
}

void ZnControl::RedrawChanged(const ZnRectangle& old, bool resized, bool visible) {
  const ZnRectangle current =
      IsVisible(true) || GetEffectiveShowInvisibles() ? GetVisibleRect() : ZnRectangle{0, 0, 0, 0};
  const bool scrolling = ComputeLayerMode(false) == kZnLayerModeScrolling;
  if (ZnRectangleEqual(old, current)) {
    if (!resized) return;
    if (scrolling) {
      InvalidateScrollingContent(GetScrollingContentRect(), visible);
    } else {
      InvalidateArea(current, visible);
    }
    return;
  }
  // No stack keeps a tile cache here: both rectangles are drawn again.
  InvalidateArea(old, visible);
  InvalidateArea(current, visible);
}

void ZnControl::InvalidateArea(const ZnRectangle& rect, bool visible) {
  ZnRectangle area = rect;
  for (ZnObject* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const uint32_t type = parent->GetType();
    if (type == kZnObjectTypeStack) return;
    if (type == kZnObjectTypeCard) break;
    if (type == kZnObjectTypeGroup) {
      ZnControl* group = ZnControl::From(parent);
      if (group->ComputeLayerMode(false) == kZnLayerModeScrolling) {
        group->InvalidateScrollingContent(area, visible);
        return;
      }
      area = ZnRectangleIntersect(area, group->GetRect());
    }
  }
  if (visible && !IsEmpty(area)) DirtyStackRect(area);
}

void ZnControl::InvalidateScrollingContent(const ZnRectangle& rect, bool visible) {
  if (IsEmpty(rect) || !visible) return;
  ZnRectangle area = ZnRectangleIntersect(rect, GetVisibleRect());
  if (!IsEmpty(area)) DirtyStackRect(area);
}

void ZnControl::DirtyStackRect(const ZnRectangle& rect) {
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack != nullptr) stack->DirtyRect(rect);
}
