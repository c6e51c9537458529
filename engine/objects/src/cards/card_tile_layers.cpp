// A card's layers in its stack's tile cache: each frame the card lists its
// selection feedback, its controls from the topmost (a control that owns a
// sprite layer as a sprite, every other one as scenery) and then its
// background, and the cache calls back to draw the tiles it is missing.
// Scenery draws in the window's device pixels through the stack's device
// transform; a sprite draws at its own origin, so that moving it needs no
// new tiles. Between frames the card tells the cache which tiles its
// changes spoil: controls coming and going, the selection moving, the card
// growing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cards/pointed_controls.h"
#include "compositor/tile_cache.h"
#include "graphics/context.h"
#include "graphics/inks.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

constexpr uint8_t kOpaqueAttribute = 0x02;

ZnRectangle32 Intersect(const ZnRectangle32& a, const ZnRectangle32& b) {
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return ZnRectangle32{0, 0, 0, 0};
  return ZnRectangle32{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

ZnRectangle ShortRect(double left, double top, double right, double bottom) {
  left = std::clamp(std::floor(left), -32768.0, 32767.0);
  top = std::clamp(std::floor(top), -32768.0, 32767.0);
  right = std::clamp(std::ceil(right), left, left + 65535.0);
  bottom = std::clamp(std::ceil(bottom), top, top + 65535.0);
  return ZnRectangle{int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

ZnRectangle VisibleArea(const ZnStack& stack) {
  const ZnRectangle& rect = stack.GetRect();
  return ZnRectangle{0, int16_t(stack.GetVerticalScroll()), rect.width, rect.height};
}

// Device pixels back to card coordinates, rounded outwards.
ZnRectangle ToCard(const ZnGAffineTransform& device, const ZnGIntegerRectangle& area) {
  ZnGAffineTransform inverse;
  if (!ZnGAffineTransformInvert(device, &inverse)) return ZnRectangle{0, 0, 0, 0};
  const ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(
      ZnGRectangle{float(area.x), float(area.y), float(area.width), float(area.height)}, inverse);
  return ShortRect(mapped.x, mapped.y, double(mapped.x) + mapped.width,
                   double(mapped.y) + mapped.height);
}

// A scenery tile: viewport pixels mapped to the card through the device
// transform, and the control drawn clipped to the tile's area.
bool RenderScenery(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  ZnControl* control = static_cast<ZnControl*>(context);
  ZnStack* stack = ZnStack::From(control->GetStackObject());
  if (stack == nullptr) return true;
  const ZnGAffineTransform device = stack->GetDeviceTransform();
  ZnGContextConcatCTM(target, device);
  ZnGraphicsContext drawing(target);
  control->DrawClipped(drawing, ToCard(device, area));
  return true;
}

// A sprite tile: the sprite's own pixels (its origin at the control's
// visible rectangle), scaled but not moved.
bool RenderSprite(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  ZnControl* control = static_cast<ZnControl*>(context);
  ZnStack* stack = ZnStack::From(control->GetStackObject());
  if (stack == nullptr) return true;
  ZnGAffineTransform device = stack->GetDeviceTransform();
  device.tx = device.ty = 0;
  const ZnRectangle region = control->ComputeLayerMode(false) == kZnLayerModeScrolling
                                 ? control->GetScrollingContentRect()
                                 : control->GetVisibleRect();
  const ZnRectangle tile = ZnRectangleOffset(ToCard(device, area), region.x, region.y);
  const ZnRectangle cut = ZnRectangleIntersect(tile, region);
  if (cut.width == 0 || cut.height == 0) return true;
  ZnGContextConcatCTM(target, device);
  ZnGraphicsContext drawing(target);
  drawing.Translate(int16_t(-region.x), int16_t(-region.y));
  drawing.ClipToRect(cut);
  drawing.SetInk(kZnInkSrcCopy);
  drawing.SetOpacity(255);
  control->Draw(drawing, cut, false, true);
  return true;
}

// The selection feedback: the handles of the selected controls, drawn over
// every control.
bool RenderCardForeground(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  ZnCard* card = static_cast<ZnCard*>(context);
  ZnStack* stack = ZnStack::From(card->GetStackObject());
  if (stack == nullptr) return true;
  const ZnGAffineTransform device = stack->GetDeviceTransform();
  ZnGContextConcatCTM(target, device);
  ZnGraphicsContext drawing(target);
  drawing.ClipToRect(ToCard(device, area));
  card->DrawSelectionHandles(drawing);
  return true;
}

bool RenderCardBackground(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  ZnCard* card = static_cast<ZnCard*>(context);
  ZnStack* stack = ZnStack::From(card->GetStackObject());
  if (stack == nullptr) return true;
  const ZnGAffineTransform device = stack->GetDeviceTransform();
  ZnGContextConcatCTM(target, device);
  card->RenderBackground(target, ZnRectangleIntersect(ToCard(device, area), VisibleArea(*stack)));
  return true;
}

}  // namespace

void ZnCard::RegisterLayers() {
  ZnStack* stack = GetOwnStack();
  ZnTileCacheRef cache = stack != nullptr ? stack->GetTileCache() : nullptr;
  if (cache == nullptr) return;
  const bool flushed = ZnTileCacheIsFlushed(cache);
  std::vector<ZnControl*> controls;
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) { controls.push_back(control); });
  if (flushed) {
    for (ZnControl* control : controls) control->ResetLayerAttributes();
    background_layer_id_ = 0;
  }
  const ZnRectangle32 visible = stack->CardRectToDevice(VisibleArea(*stack));
  ZnRectangle selected = {0, 0, 0, 0};
  if (GetForegroundBounds(&selected)) {
    ZnTileCacheLayer foreground{};
    foreground.id = flushed ? 0 : foreground_layer_id_;
    foreground.bounds = Intersect(stack->CardRectToDevice(selected), visible);
    foreground.clip = foreground.bounds;
    foreground.opaque = false;
    foreground.opacity = 255;
    foreground.ink = kZnInkBlendSrcOver;
    foreground.renderer = RenderCardForeground;
    foreground.context = this;
    ZnTileCacheAddLayer(cache, &foreground);
    foreground_layer_id_ = foreground.id;
  } else {
    foreground_layer_id_ = 0;
  }
  for (auto at = controls.rbegin(); at != controls.rend(); ++at) {
    ZnControl* control = *at;
    const bool was_sprite = control->OwnsSprite();
    const uint32_t mode = control->ComputeLayerMode(true);
    const bool sprite = control->OwnsSprite();
    ZnTileCacheLayer layer{};
    layer.id = control->GetLayerId();
    layer.opacity = uint8_t(uint32_t(control->GetOpacity()) * 255 / 100);
    layer.ink = control->GetInk();
    layer.opaque = (control->GetLayerAttributes() & kOpaqueAttribute) != 0;
    layer.context = control;
    if (control->IsShownForRedraw()) {
      const ZnRectangle region =
          mode == kZnLayerModeScrolling ? control->GetScrollingContentRect() : control->GetVisibleRect();
      layer.bounds = stack->CardRectToDevice(region);
      layer.clip = Intersect(stack->CardRectToDevice(control->GetVisibleRect()), visible);
    }
    if (sprite) {
      if (!was_sprite && layer.id != 0) {
        ZnTileCacheUpdateScenery(cache, layer.id, layer.bounds);
        layer.id = 0;
      }
      layer.renderer = RenderSprite;
      ZnTileCacheAddSpriteLayer(cache, &layer);
    } else {
      if (was_sprite && layer.id != 0) {
        ZnTileCacheRemoveSprite(cache, layer.id);
        layer.id = 0;
      }
      layer.bounds = Intersect(layer.bounds, layer.clip);
      layer.clip = layer.bounds;
      layer.renderer = RenderScenery;
      ZnTileCacheAddLayer(cache, &layer);
    }
    control->SetLayerId(layer.id);
  }
  ZnTileCacheLayer background{};
  background.id = background_layer_id_;
  background.bounds = background.clip = visible;
  background.opaque = true;
  background.opacity = 255;
  background.ink = kZnInkBlendSrcOver;
  background.renderer = RenderCardBackground;
  background.context = this;
  ZnTileCacheAddLayer(cache, &background);
  background_layer_id_ = background.id;
}

// ---- Between frames ------------------------------------------------------------------------

namespace {

ZnTileCacheRef CacheOf(ZnCard& card, ZnStack** r_stack) {
  ZnStack* stack = ZnStack::From(card.GetStackObject());
  *r_stack = stack;
  // The cache holds the layers of the card the stack shows.
  return stack != nullptr && stack->GetCurrentCard() == &card ? stack->GetTileCache() : nullptr;
}

}  // namespace

void ZnCard::UpdateForegroundLayer(const ZnRectangle& old_rect, const ZnRectangle& new_rect) {
  ZnStack* stack = nullptr;
  ZnTileCacheRef cache = CacheOf(*this, &stack);
  if (cache == nullptr || foreground_layer_id_ == 0) return;
  ZnTileCacheUpdateScenery(cache, foreground_layer_id_, stack->CardRectToDevice(old_rect));
  ZnTileCacheUpdateScenery(cache, foreground_layer_id_, stack->CardRectToDevice(new_rect));
}

void ZnCard::ControlLayerAdded(ZnControl* control, ZnControl* below, ZnControl* above) {
  ZnStack* stack = nullptr;
  ZnTileCacheRef cache = CacheOf(*this, &stack);
  if (stack == nullptr) return;
  stack->DirtyRect(control->GetVisibleRect());
  if (cache == nullptr) return;
  control->ResetLayerAttributes();
  control->ComputeLayerMode(true);
  // A scenery control over a scenery neighbour joins its layer: the
  // neighbour's tiles under the control are drawn again with it.
  if (control->OwnsSprite() || below == nullptr || above == nullptr || below->GetLayerId() == 0 ||
      below->OwnsSprite())
    return;
  ZnTileCacheFlushSceneryBelow(cache, below->GetLayerId(), stack->CardRectToDevice(control->GetVisibleRect()));
  control->SetLayerId(below->GetLayerId());
}

void ZnCard::ControlLayerRemoved(ZnControl* control, ZnControl* below, ZnControl* above) {
  ZnStack* stack = nullptr;
  ZnTileCacheRef cache = CacheOf(*this, &stack);
  if (cache == nullptr || control->GetLayerId() == 0) return;
  const uint32_t id = control->GetLayerId();
  if (control->OwnsSprite()) {
    ZnTileCacheRemoveSprite(cache, id);
    control->ResetLayerAttributes();
    return;
  }
  ZnTileCacheUpdateScenery(cache, id, stack->CardRectToDevice(control->GetVisibleRect()));
  control->ResetLayerAttributes();
  if (below == nullptr || above == nullptr || below->OwnsSprite() || below->GetLayerId() == 0) return;
  // The controls above that have no layer yet join the one below, up to
  // the first that has a layer of its own.
  ZnObjectPtr* pointer = FindPointer(above);
  for (ZnObjectPtr* at = pointer; at != nullptr;) {
    ZnControl* next = at->GetObject();
    if (next == nullptr || next == below || next->GetLayerId() != 0 || next->OwnsSprite()) break;
    next->SetLayerId(below->GetLayerId());
    at = at->NextPointer();
    if (at == GetPointers()) break;
  }
}

void ZnCard::ResizeAndDirty(uint16_t width, uint16_t height) {
  const ZnRectangle old = GetRect();
  SetSize(width, height);
  ZnStack* stack = nullptr;
  ZnTileCacheRef cache = CacheOf(*this, &stack);
  if (stack == nullptr) return;
  if ((GetFlags() & kZnObjectFlagShowBorder) != 0) {
    // The border moved with the edges: the whole card is drawn again, its
    // background's tiles too.
    const ZnRectangle all = {0, 0, width, height};
    if (cache != nullptr && background_layer_id_ != 0)
      ZnTileCacheUpdateScenery(cache, background_layer_id_, stack->CardRectToDevice(all));
    stack->DirtyRect(all);
    return;
  }
  if (width > old.width) stack->DirtyRect(ZnRectangle{int16_t(old.width), 0, uint16_t(width - old.width), height});
  if (height > old.height)
    stack->DirtyRect(ZnRectangle{0, int16_t(old.height), width, uint16_t(height - old.height)});
}
