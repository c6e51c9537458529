// How a change of a control becomes dirty rectangles of its stack's
// window: the whole control, a part of it, a band around it, a move or a
// resize, a change of visibility; through the enclosing groups (a
// scrolling group takes over, the others clip) to the card.
#include <cmath>

#include "compositor/tile_cache.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "render/engine_regions.h"
#include "runtime/interface_settings.h"

namespace {

// No area on either side is enough to be empty; the callers use it to skip rectangles that would
// draw nothing.
bool IsEmpty(const ZnRectangle& rect) { return rect.width == 0 || rect.height == 0; }

}  // namespace

// The stack decides first: 1 shows, 2 hides. Any other value leaves the choice to the
// interface-wide setting, and without a stack the answer is no.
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

// Forgets the layer but keeps the chosen mode in the low three bits. The dirty bit makes the next
// ComputeLayerMode work everything out again.
void ZnControl::ResetLayerAttributes() {
  layer_mode_bits_ &= 0x7;
  layer_attrs_ &= static_cast<uint8_t>(~0x1E);
  layer_dirty_ |= 1;
  layer_id_ = 0;
}

ZnRectangle ZnControl::GetScrollingContentRect() const {
  const ZnGroup* group = GetType() == kZnObjectTypeGroup ? static_cast<const ZnGroup*>(this) : nullptr;
  if (group == nullptr) return GetVisibleRect();
  // All that scrolling can show, where it lies unscrolled: the layer keeps
  // its place while its content moves inside it.
  const ZnRectangle unscrolled = ZnRectangleOffset(group->GetChildrenBox(), group->GetHScroll(), group->GetVScroll());
  ZnRectangle content = ZnRectangleUnion(group->GetContentRect(), unscrolled);
  if ((GetFlags() & kZnObjectFlagOpaque) != 0) content = ZnRectangleIntersect(content, GetRect());
  return content;
}

void ZnControl::RedrawAll() {
  const bool visible = IsShownForRedraw();
  // A hidden control that still owns a sprite goes on, because its tiles must be dropped even
  // though the window needs no drawing.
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
  // The grown rectangle is passed as the old one, so the band around the control and the control
  // itself are both drawn. For a shown control a margin of 0 makes the two equal, and nothing is
  // drawn.
  RedrawChanged(ZnRectangleInset(GetVisibleRect(), -int32_t{margin}), false, visible);
}

void ZnControl::RedrawAfterVisibilityChange(const ZnRectangle& old_visible) {
  if (!IsOpen()) return;
  const ZnObject* parent = GetParent();
  // Under a hidden parent the change can't be seen, so nothing is drawn.
  const bool parent_shown = parent == nullptr || parent->IsVisible(true) || GetEffectiveShowInvisibles();
  if (!parent_shown) return;
  if (IsVisible(false)) {
    // A control that has just appeared has no old area, so only its present one is drawn. One that
    // has just gone passes its former area, with visible forced to true because by now it would
    // count as hidden.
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
    // The same rectangle with no resize means nothing changed on screen.
    if (!resized) return;
    if (scrolling) {
      InvalidateScrollingContent(GetScrollingContentRect(), visible);
    } else {
      InvalidateArea(current, visible);
    }
    return;
  }
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnTileCacheRef cache = stack != nullptr ? stack->GetTileCache() : nullptr;
  // Inside a group, or without a tile cache, both areas go through InvalidateArea, which applies
  // the clipping of the enclosing groups.
  if (cache == nullptr || ZnCard::From(GetParent()) == nullptr) {
    InvalidateArea(old, visible);
    InvalidateArea(current, visible);
    return;
  }
  // A card control over a tile cache: both areas of the window are drawn
  // again; a scenery layer drops its tiles there, a sprite only when its
  // size changed (a sprite that moved keeps its tiles).
  if (visible) {
    DirtyStackRect(old);
    DirtyStackRect(current);
  }
  if (layer_id_ == 0) return;
  if (!OwnsSprite()) {
    ZnTileCacheUpdateScenery(cache, layer_id_, stack->CardRectToDevice(old));
    ZnTileCacheUpdateScenery(cache, layer_id_, stack->CardRectToDevice(current));
  } else if (resized) {
    const ZnRectangle region = scrolling ? GetScrollingContentRect() : current;
    // The sprite's size is rounded up so that a partly covered pixel keeps its place: a width of
    // 101 at scale 1.5 is 151.5 and becomes 152.
    const float scale = stack->GetDevicePixelScale();
    ZnTileCacheUpdateSprite(cache, layer_id_,
                            ZnRectangle32{0, 0, int32_t(std::ceil(region.width * scale)),
                                          int32_t(std::ceil(region.height * scale))});
  }
}

void ZnControl::InvalidateArea(const ZnRectangle& rect, bool visible) {
  ZnRectangle area = rect;
  // The control that holds a layer of the card's: this one, or the
  // outermost group around it.
  ZnControl* holder = this;
  for (ZnObject* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const uint32_t type = parent->GetType();
    // Reaching the stack without passing a card means the control isn't on a card, so there is
    // nothing to draw.
    if (type == kZnObjectTypeStack) return;
    if (type == kZnObjectTypeCard) break;
    if (type == kZnObjectTypeGroup) {
      ZnControl* group = ZnControl::From(parent);
      holder = group;
      if (group->ComputeLayerMode(false) == kZnLayerModeScrolling) {
        group->InvalidateScrollingContent(area, visible);
        return;
      }
      // Each group that doesn't scroll cuts the area down to its own rectangle, so a part hidden
      // by an enclosing group isn't drawn.
      area = ZnRectangleIntersect(area, group->GetRect());
    }
  }
  // The card's tile cache drops the layer's tiles under the area.
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnTileCacheRef cache = stack != nullptr ? stack->GetTileCache() : nullptr;
  if (cache != nullptr && holder->layer_id_ != 0 && !IsEmpty(area)) {
    if (holder->OwnsSprite()) {
      // Sprite tiles are counted from the holder's own corner in device pixels and the area is
      // rounded outwards. With the holder at x 10, an area at 15 with width 3 and scale 1.5 runs
      // from 7.5 to 12 and becomes 7 to 12.
      const ZnRectangle origin = holder->GetVisibleRect();
      const float scale = stack->GetDevicePixelScale();
      const double left = std::floor((double(area.x) - origin.x) * scale);
      const double top = std::floor((double(area.y) - origin.y) * scale);
      const double right = std::ceil((double(area.x) + area.width - origin.x) * scale);
      const double bottom = std::ceil((double(area.y) + area.height - origin.y) * scale);
      ZnTileCacheUpdateSprite(cache, holder->layer_id_,
                              ZnRectangle32{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)});
    } else {
      ZnTileCacheUpdateScenery(cache, holder->layer_id_, stack->CardRectToDevice(area));
    }
  }
  // The tiles above are dropped even for a hidden control; the window is touched only for a
  // visible one.
  if (visible && !IsEmpty(area)) DirtyStackRect(area);
}

void ZnControl::InvalidateScrollingContent(const ZnRectangle& rect, bool visible) {
  if (IsEmpty(rect) || !visible) return;
  // The content can reach far beyond what shows, so only the part inside the visible rectangle is
  // drawn again.
  ZnRectangle area = ZnRectangleIntersect(rect, GetVisibleRect());
  if (!IsEmpty(area)) DirtyStackRect(area);
}

void ZnControl::DirtyStackRect(const ZnRectangle& rect) {
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack != nullptr) stack->DirtyRect(rect);
}

void ZnControl::ApplyNewRect(const ZnRectangle& rect, bool resized) {
  const bool visible = IsShownForRedraw();
  if (!IsOpen() || !(visible || OwnsSprite())) {
    SetRect(rect);
    return;
  }
  const bool selected = (GetState() & kZnObjectStateSelected) != 0;
  ZnCard* card = nullptr;
  // Climbs until it finds a card and gives up at the stack, in which case the handles are left
  // out.
  for (ZnObject* parent = GetParent(); parent != nullptr && card == nullptr; parent = parent->GetParent()) {
    card = ZnCard::From(parent);
    if (parent->GetType() == kZnObjectTypeStack) break;
  }
  // The handles are invalidated both before and after SetRect, since they have to vanish from the
  // old place and appear at the new one.
  if (selected && card != nullptr) card->InvalidateWithHandles(this);
  // Copied before SetRect, as RedrawChanged needs the former area to clear it.
  const ZnRectangle old = GetVisibleRect();
  const ZnRectangle& now = GetRect();
  // A new size counts as a resize even if the caller didn't say so. A scrolling group is left out
  // because its layer is sized by its content and not by its rectangle.
  if (ComputeLayerMode(false) != kZnLayerModeScrolling && (rect.width != now.width || rect.height != now.height))
    resized = true;
  SetRect(rect);
  if (selected && card != nullptr) card->InvalidateWithHandles(this);
  RedrawChanged(old, resized, visible);
}

void ZnControl::RedrawAfterScroll() {
  const bool visible = IsShownForRedraw();
  if (!IsOpen() || !(visible || OwnsSprite())) return;
  if (ComputeLayerMode(false) == kZnLayerModeScrolling) {
    // The sprite's tiles moved with the content (ScrollLayer): only the
    // window shows it anew.
    if (visible) DirtyStackRect(GetVisibleRect());
    return;
  }
  // Without a scrolling layer the content was drawn in place, so the whole visible area has to be
  // painted again.
  InvalidateArea(GetVisibleRect(), visible);
}

void ZnControl::ScrollLayer(int32_t dx, int32_t dy) {
  if (!IsOpen() || layer_id_ == 0 || ComputeLayerMode(false) != kZnLayerModeScrolling) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnTileCacheRef cache = stack != nullptr ? stack->GetTileCache() : nullptr;
  if (cache == nullptr) return;
  // The offset in device pixels: the device transform without its
  // translation.
  ZnGAffineTransform device = stack->GetDeviceTransform();
  // A scroll is a distance and not a place, so the translation must not be added. At a scale of 2,
  // a dx of 5 moves the sprite by 10 device pixels.
  device.tx = device.ty = 0;
  const ZnGPoint moved = ZnGAffineTransformApplyToPoint(ZnGPoint{float(dx), float(dy)}, device);
  ZnTileCacheScrollSprite(cache, layer_id_, int32_t(std::lround(moved.x)), int32_t(std::lround(moved.y)));
}
