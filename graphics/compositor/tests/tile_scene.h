// Scenes for the tile-cache tests and the fuzz target: a memory surface
// standing for a window's, layers with renderers of their own, a frame run
// through the cache and composited onto the surface, and the same layers
// drawn directly for comparison.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "compositor/software_compositor.h"
#include "compositor/tile_cache.h"
#include "graphics/context.h"
#include "graphics/ink_kernels.h"

// A window surface over pixels of its own; the locked area is cut to it.
class MemorySurface final : public ZnStackSurface {
 public:
  MemorySurface(uint32_t width, uint32_t height, uint32_t fill = 0)
      : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

  bool LockGraphics(const ZnGIntegerRectangle&, ZnGContextRef*, ZnGRaster*) override { return false; }
  void UnlockGraphics(const ZnGIntegerRectangle&, ZnGContextRef, const ZnGRaster&) override {}
  bool LockPixels(const ZnGIntegerRectangle& area, ZnGRaster* r_raster, ZnGIntegerRectangle* r_locked) override {
    locks += 1;
    const int32_t left = std::max(area.x, 0);
    const int32_t top = std::max(area.y, 0);
    const int32_t right = std::min<int64_t>(int64_t{area.x} + area.width, width_);
    const int32_t bottom = std::min<int64_t>(int64_t{area.y} + area.height, height_);
    if (right <= left || bottom <= top) return false;
    *r_locked = ZnGIntegerRectangle{left, top, right - left, bottom - top};
    *r_raster = ZnGRaster{kZnGRasterFormatxRGB, uint32_t(right - left), uint32_t(bottom - top), width_ * 4,
                          pixels_.data() + size_t(top) * width_ + left};
    return true;
  }
  void UnlockPixels(const ZnGIntegerRectangle&, const ZnGRaster&) override { unlocks += 1; }
  bool LockTarget(void**) override { return false; }
  void UnlockTarget() override {}
  bool Composite(const ZnGRectangle&, ZnGImageRef, const ZnGRectangle&, float, int32_t) override { return false; }

  std::vector<uint32_t>& Pixels() { return pixels_; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[size_t(y) * width_ + x]; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  int locks = 0;
  int unlocks = 0;

 private:
  uint32_t width_, height_;
  std::vector<uint32_t> pixels_;
};

// Draws a layer in its own coordinates (viewport ones for scenery, the
// sprite's for a sprite).
using SceneDraw = std::function<void(ZnGContextRef)>;

struct SceneLayer {
  bool sprite = false;
  ZnRectangle32 bounds{0, 0, 0, 0};
  ZnRectangle32 clip{0, 0, 0, 0};  // sprites; scenery uses its bounds
  bool opaque = false;
  uint8_t opacity = 255;
  uint8_t ink = kZnInkBlendSrcOver;
  SceneDraw draw;
  uint32_t id = 0;  // what the cache gave
  int calls = 0;    // renderer calls
  bool fail = false;
};

inline bool SceneRender(void* context, ZnGContextRef target, const ZnGIntegerRectangle&) {
  SceneLayer* layer = static_cast<SceneLayer*>(context);
  layer->calls += 1;
  if (layer->fail) return false;
  if (layer->draw) layer->draw(target);
  return true;
}

inline SceneDraw FillRect(ZnGRectangle rect, float r, float g, float b, float a = 1.0f) {
  return [=](ZnGContextRef context) {
    ZnGContextSetFillRGBAColor(context, r, g, b, a);
    ZnGContextAddRectangle(context, rect);
    ZnGContextFill(context);
  };
}

// Layers front to back; the last is normally the opaque background.
struct Scene {
  std::vector<SceneLayer> layers;

  // One frame through the cache (flushing first when it is not valid).
  void Frame(ZnTileCacheRef cache) {
    if (!ZnTileCacheIsValid(cache)) ZnTileCacheFlush(cache);
    ZnTileCacheBeginFrame(cache);
    for (SceneLayer& layer : layers) {
      ZnTileCacheLayer record{layer.id,    layer.bounds, layer.opaque, layer.sprite ? layer.clip : layer.bounds,
                              layer.opacity, layer.ink,  SceneRender,  &layer};
      if (layer.sprite) {
        ZnTileCacheAddSpriteLayer(cache, &record);
      } else {
        ZnTileCacheAddLayer(cache, &record);
      }
      layer.id = record.id;
    }
    ZnTileCacheEndFrame(cache);
  }

  // The same layers drawn straight onto the surface, back to front: scenery
  // into it, each sprite into a clear bitmap of its own blitted through its
  // ink's kernel over its clip.
  void Direct(MemorySurface& surface) const {
    const uint32_t width = surface.Width();
    const uint32_t height = surface.Height();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      if (!layer->sprite) {
        ZnGContextRef context = nullptr;
        ZnGContextCreateWithPixels(width, height, width * 4, surface.Pixels().data(), true, &context);
        if (layer->draw) layer->draw(context);
        ZnGContextRelease(context);
        continue;
      }
      std::vector<uint32_t> own(size_t(width) * height, 0);
      ZnGContextRef sprite = nullptr;
      ZnGContextCreateWithPixels(width, height, width * 4, own.data(), true, &sprite);
      ZnGContextTranslateCTM(sprite, float(layer->bounds.x), float(layer->bounds.y));
      if (layer->draw) layer->draw(sprite);
      ZnGContextRelease(sprite);
      const int64_t left = std::max<int64_t>({0, layer->clip.x, layer->bounds.x});
      const int64_t top = std::max<int64_t>({0, layer->clip.y, layer->bounds.y});
      const int64_t right = std::min<int64_t>({int64_t{width}, int64_t{layer->clip.x} + layer->clip.width,
                                               int64_t{layer->bounds.x} + layer->bounds.width});
      const int64_t bottom = std::min<int64_t>({int64_t{height}, int64_t{layer->clip.y} + layer->clip.height,
                                                int64_t{layer->bounds.y} + layer->bounds.height});
      if (right <= left || bottom <= top) continue;
      const size_t at = size_t(top) * width + size_t(left);
      ZnInkKernelTable[layer->ink](surface.Pixels().data() + at, int32_t(width * 4), own.data() + at,
                                   int32_t(width * 4), uint32_t(right - left), uint32_t(bottom - top),
                                   layer->opacity);
    }
  }
};

// A software-composited cache over a viewport at (0, 0).
inline ZnTileCacheRef MakeSoftwareCache(uint16_t width, uint16_t height, uint32_t limit = 0x2000000,
                                        uint32_t tile_size = 32) {
  ZnTileCacheRef cache = nullptr;
  if (!ZnTileCacheCreate(tile_size, limit, &cache)) return nullptr;
  ZnTileCacheSetCompositorType(cache, kZnTileCacheCompositorSoftware);
  ZnTileCacheSetViewport(cache, ZnRectangle{0, 0, width, height});
  return cache;
}

inline bool CompositeAll(ZnTileCacheRef cache, MemorySurface& surface) {
  return ZnTileCacheComposite(cache, &surface,
                              ZnGEdgeRectangle{0, 0, int32_t(surface.Width()), int32_t(surface.Height())});
}
