// A card's layers in its stack's tile cache: each frame the card lists its
// controls from the topmost (a control that owns a sprite layer as a
// sprite, every other one as scenery) and then its background, and the
// cache calls back to draw the tiles it is missing. Scenery draws in the
// window's device pixels through the stack's device transform; a sprite
// draws at its own origin, so that moving it needs no new tiles.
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
