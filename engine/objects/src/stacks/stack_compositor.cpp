// The stack's tile cache: switched on by accelerated rendering or a
// compositor type, sized to the window's client area in device pixels, and
// painted through when the window paints: the card lists its layers, the
// cache renders what it is missing and composites the display list onto
// the window's surface. While the cache is not valid the card is drawn
// directly.
#include <algorithm>
#include <cmath>

#include "compositor/tile_cache.h"
#include "engine/screen.h"
#include "graphics/context.h"
#include "graphics/inks.h"
#include "objects/card.h"
#include "objects/stack.h"

namespace {

// Must satisfy IsValidTileSize like any size set later: 32 is within 16 to 256, and 32 & 31 is 0.
constexpr uint32_t kTileSize = 32;
// 32 MiB for a cache made by SetAcceleratedRendering; the limit below gives one made by
// SetCompositorType 4 MiB. Whichever call creates the cache decides, since neither changes the
// limit of a cache that already exists.
constexpr uint32_t kAcceleratedCacheLimit = 0x2000000;
constexpr uint32_t kCompositorCacheLimit = 0x400000;

}  // namespace

float ZnStack::GetDevicePixelScale() const { return pixel_scale_; }

// The scroll is part of this transform, so a rect passed through it has to be in card coordinates.
// GetCachedImage starts from a rect that already has the scroll taken off and adds it back first.
ZnGAffineTransform ZnStack::GetDeviceTransform() const {
  const float scale = GetDevicePixelScale();
  ZnGAffineTransform transform = ZnGAffineTransformConcat(
      view_transform_, ZnGAffineTransformMakeTranslation(0.0f, float(-vertical_scroll_)));
  return ZnGAffineTransformConcat(ZnGAffineTransformMakeScale(scale, scale), transform);
}

ZnRectangle32 ZnStack::CardRectToDevice(const ZnRectangle& rect) const {
  const ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(
      ZnGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, GetDeviceTransform());
  // Edges are rounded outwards so that a partly covered device pixel is included. With a scale of
  // 1.5 and no scroll or view transform, x 1 and width 1 map to 1.5 and 3.0, giving left 1, right
  // 3 and width 2.
  const double left = std::floor(mapped.x);
  const double top = std::floor(mapped.y);
  const double right = std::ceil(double(mapped.x) + mapped.width);
  const double bottom = std::ceil(double(mapped.y) + mapped.height);
  return ZnRectangle32{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

void ZnStack::UpdateTileCacheViewport() {
  if (tile_cache_ == nullptr) return;
  const float scale = GetDevicePixelScale();
  ZnTileCacheSetViewport(tile_cache_, ZnRectangle{0, 0, uint16_t(std::ceil(window_rect_.width * scale)),
                                                  uint16_t(std::ceil(window_rect_.height * scale))});
}

namespace {

// The stack's own background behind every card: opaque black, so that what
// a full-screen view leaves of the window is painted.
bool RenderStackBackground(void*, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  ZnGContextSetFillRGBAColor(target, 0, 0, 0, 1);
  ZnGContextAddRectangle(target, ZnGRectangle{float(area.x), float(area.y), float(area.width), float(area.height)});
  ZnGContextFill(target);
  return true;
}

}  // namespace

// Needs a cache: unlike its neighbours it does not test tile_cache_. The layer goes in with the id
// kept from the last call, and whatever id it holds afterwards is stored for the next one.
void ZnStack::AddTileCacheBackground() {
  ZnTileCacheLayer layer{};
  layer.id = stack_layer_id_;
  layer.bounds = layer.clip = ZnRectangle32{0, 0, 8192, 8192};
  layer.opaque = true;
  layer.opacity = 255;
  layer.ink = kZnInkBlendSrcOver;
  layer.renderer = RenderStackBackground;
  layer.context = this;
  ZnTileCacheAddLayer(tile_cache_, &layer);
  stack_layer_id_ = layer.id;
}

void ZnStack::FlushTileCache() {
  if (tile_cache_ != nullptr) ZnTileCacheFlush(tile_cache_);
}

// Turning it on while a cache exists keeps that cache with its limit and compositor type. The
// window is dirtied on every path, also when creation fails, in which case tile_cache_ stays null.
void ZnStack::SetAcceleratedRendering(bool on) {
  if (on && tile_cache_ == nullptr) {
    ZnTileCacheRef cache = nullptr;
    if (ZnTileCacheCreate(kTileSize, kAcceleratedCacheLimit, &cache)) {
      tile_cache_ = cache;
      // The new cache has received no layers yet, so the card noted for an earlier cache must not
      // be taken as its content.
      tile_cache_card_ = nullptr;
      UpdateTileCacheViewport();
      ZnTileCacheSetCompositorType(cache, kZnTileCacheCompositorSoftware);
    }
  } else if (!on && tile_cache_ != nullptr) {
    ZnTileCacheDestroy(tile_cache_);
    tile_cache_ = nullptr;
  }
  DirtyAll();
}

// Type 0 drops the cache; any other type creates one if needed and then switches it. If creation
// fails the stack is left as it was and nothing is dirtied.
void ZnStack::SetCompositorType(uint32_t type) {
  if (type != 0) {
    if (tile_cache_ == nullptr) {
      ZnTileCacheRef cache = nullptr;
      if (!ZnTileCacheCreate(kTileSize, kCompositorCacheLimit, &cache)) return;
      tile_cache_ = cache;
      tile_cache_card_ = nullptr;
      UpdateTileCacheViewport();
    }
    ZnTileCacheSetCompositorType(tile_cache_, type);
  } else if (tile_cache_ != nullptr) {
    ZnTileCacheDestroy(tile_cache_);
    tile_cache_ = nullptr;
  }
  DirtyAll();
}

// 0 stands for having no cache, the same meaning it has in SetCompositorType, so a value read here
// can be set again.
uint32_t ZnStack::GetCompositorType() const {
  return tile_cache_ != nullptr ? ZnTileCacheGetCompositorType(tile_cache_) : 0;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32 and is
// refused.
bool ZnStack::IsValidTileSize(uint32_t size) { return size >= 16 && size <= 256 && (size & (size - 1)) == 0; }

void ZnStack::SetCompositorTileSize(uint32_t size) {
  if (tile_cache_ == nullptr) return;
  ZnTileCacheSetTileSize(tile_cache_, size);
  DirtyAll();
}

void ZnStack::SetCompositorCacheLimit(uint32_t bytes) {
  if (tile_cache_ == nullptr) return;
  ZnTileCacheSetCacheLimit(tile_cache_, bytes);
  DirtyAll();
}

// False means there is no cache, and r_size is then left untouched.
bool ZnStack::GetCompositorTileSize(uint32_t* r_size) const {
  if (tile_cache_ == nullptr) return false;
  *r_size = ZnTileCacheGetTileSize(tile_cache_);
  return true;
}

bool ZnStack::GetCompositorCacheLimit(uint32_t* r_bytes) const {
  if (tile_cache_ == nullptr) return false;
  *r_bytes = ZnTileCacheGetCacheLimit(tile_cache_);
  return true;
}

bool ZnStack::GetCachedImage(const ZnRectangle& rect, ZnGImageRef* r_image) {
  if (tile_cache_ == nullptr) return false;
  // The rect in the window's device pixels, kept to its client area.
  const ZnRectangle32 device = CardRectToDevice(ZnRectangleOffset(rect, 0, vertical_scroll_));
  // The sum is done in 64 bits because x plus width can exceed 32 bits. Only the part inside the
  // client area is kept.
  const int64_t right = std::min<int64_t>(int64_t{device.x} + device.width,
                                          int64_t(std::ceil(window_rect_.width * pixel_scale_)));
  const int64_t bottom = std::min<int64_t>(int64_t{device.y} + device.height,
                                           int64_t(std::ceil(window_rect_.height * pixel_scale_)));
  const int64_t left = std::max<int64_t>(device.x, 0);
  const int64_t top = std::max<int64_t>(device.y, 0);
  // An empty intersection has no image. The upper bound is there because the area below stores its
  // position in signed 16-bit fields.
  if (right <= left || bottom <= top || right > 32767 || bottom > 32767) return false;
  const ZnRectangle area = {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
  // The output size equals the area's size, so the snapshot is asked for without scaling.
  return ZnTileCacheSnapshot(tile_cache_, area, area.width, area.height, r_image);
}
