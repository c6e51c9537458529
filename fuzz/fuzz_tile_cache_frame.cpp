// Frames of the tile cache with the software compositor over random layer
// lists: scenery and sprite layers with random rectangles, clips, inks and
// opacities, changed between frames (and the changes reported), with
// random viewports, tile sizes, cache limits, flushes and compactions.
// Whenever the cache stays valid its composite must equal the same layers
// drawn directly, pixel for pixel.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "graphics/context.h"
#include "tile_scene.h"

namespace {

// Reads bytes while there are any; past the end every read gives 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // Takes two bytes, high byte first, and wraps them into the range: Range(-40, 210) has a span of
  // 251, so bytes 01 00 (256) give 5 and the result is -35. Once the input has run out the result
  // is low. high must not be below low, since high == low - 1 would make the span 0 and divide by
  // it.
  int32_t Range(int32_t low, int32_t high) {  // low .. high inclusive
    const uint32_t span = uint32_t(high - low) + 1;
    const uint32_t value = (uint32_t(Next()) << 8) | Next();
    return low + int32_t(value % span);
  }
  bool More() const { return at_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A colour whose bytes come out exactly: c × 255 truncated is k.
float Channel(uint8_t k) { return (float(k) + 0.5f) / 255.0f; }

// The values a layer's drawing is built from. One alpha serves both colours.
struct Paint {
  uint8_t r, g, b, a;
  ZnRectangle32 inner;  // a second colour's rectangle, in the layer's coordinates
  uint8_t r2, g2, b2;
};

// The returned function holds copies of the paint and the rectangle, so it stays usable when the
// layer list moves its entries. For the same reason a later change to either shows only after
// Repaint.
SceneDraw PaintDraw(const Paint& paint, ZnRectangle32 rect) {
  return [paint, rect](ZnGContextRef context) {
    ZnGContextSetShouldAntialias(context, false);
    ZnGContextSetFillRGBAColor(context, Channel(paint.r), Channel(paint.g), Channel(paint.b), Channel(paint.a));
    ZnGContextAddRectangle(context, ZnGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
    ZnGContextFill(context);
    ZnGContextSetFillRGBAColor(context, Channel(paint.r2), Channel(paint.g2), Channel(paint.b2), Channel(paint.a));
    ZnGContextAddRectangle(context, ZnGRectangle{float(paint.inner.x), float(paint.inner.y), float(paint.inner.width),
                                                 float(paint.inner.height)});
    ZnGContextFill(context);
  };
}

// Right and bottom edges are exclusive, so rectangles that only touch do not meet: {0, 0, 10, 10}
// and {10, 0, 5, 5} have left and right both 10. The result is then empty at a's corner, and a
// size is not negative.
ZnRectangle32 Intersect(const ZnRectangle32& a, const ZnRectangle32& b) {
  const int32_t left = std::max(a.x, b.x);
  const int32_t top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return ZnRectangle32{a.x, a.y, 0, 0};
  return ZnRectangle32{left, top, right - left, bottom - top};
}

// Keeps the paint beside the layer, because layer.draw is opaque to later changes and has to be
// rebuilt from it.
struct FuzzLayer {
  SceneLayer layer;
  Paint paint;
};

// Rebuilds the draw function; needed after any change to the paint or the size, and for scenery
// also after a move, since its rectangle is part of the drawing.
void Repaint(FuzzLayer& entry) {
  SceneLayer& layer = entry.layer;
  // Scenery draws in viewport coordinates, a sprite in its own.
  const ZnRectangle32 own = layer.sprite ? ZnRectangle32{0, 0, layer.bounds.width, layer.bounds.height} : layer.bounds;
  Paint paint = entry.paint;
  // The stored inner rectangle is an offset from the layer's corner: with scenery at x 30, an
  // inner x of 5 is drawn at 35. Only the local copy is moved and clipped, so a layer that grows
  // later can show more of it.
  paint.inner = Intersect(ZnRectangle32{own.x + paint.inner.x, own.y + paint.inner.y, paint.inner.width,
                                        paint.inner.height},
                          own);
  layer.draw = PaintDraw(paint, own);
}

// The bytes read depend on the kind of layer, so the order of reads decides what an input means.
// With no input left this gives scenery of one pixel at (-40, -40), not marked opaque.
FuzzLayer MakeLayer(Bytes& in, uint16_t width, uint16_t height) {
  FuzzLayer entry;
  SceneLayer& layer = entry.layer;
  layer.sprite = in.Next() & 1;
  layer.bounds = {in.Range(-40, width + 10), in.Range(-40, height + 10), in.Range(1, width + 40),
                  in.Range(1, height + 40)};
  entry.paint = {in.Next(), in.Next(), in.Next(), 255, {in.Range(0, 60), in.Range(0, 60), in.Range(0, 60), in.Range(0, 60)},
                 in.Next(), in.Next(), in.Next()};
  if (layer.sprite) {
    // A sprite paints every pixel of its bounds with a colour that is not 0
    // (its ink then meets the same pixels in both drawings); only source
    // over of opaque pixels may call itself opaque.
    entry.paint.a = uint8_t(1 + in.Next() % 255);
    // No colour may exceed its alpha: an alpha of 100 turns a red of 200 into 100. Later colour
    // changes keep the same bound.
    entry.paint.r = std::min(entry.paint.r, entry.paint.a);
    entry.paint.g = std::min(entry.paint.g, entry.paint.a);
    entry.paint.b = std::min(entry.paint.b, entry.paint.a);
    entry.paint.r2 = std::min(entry.paint.r2, entry.paint.a);
    entry.paint.g2 = std::min(entry.paint.g2, entry.paint.a);
    entry.paint.b2 = std::min(entry.paint.b2, entry.paint.a);
    layer.ink = uint8_t(in.Next() % kZnInkCount);
    layer.opacity = in.Next();
    layer.opaque = entry.paint.a == 255 && (in.Next() & 1);
    const ZnRectangle32 clip = {in.Range(-40, width + 10), in.Range(-40, height + 10), in.Range(0, width + 40),
                                in.Range(0, height + 40)};
    // The clip shares the coordinates of the bounds and lies inside them; it may be empty.
    layer.clip = Intersect(clip, layer.bounds);
  } else {
    // Either answer is true for scenery, whose alpha stays 255 and whose first fill covers its
    // whole bounds.
    layer.opaque = in.Next() & 1;
  }
  Repaint(entry);
  return entry;
}

// Runs one frame and compares the two drawings. The background goes last in the list, after every
// fuzzed layer.
void RunFrame(ZnTileCacheRef cache, std::vector<FuzzLayer>& layers, SceneLayer& background, uint16_t width,
              uint16_t height) {
  Scene scene;
  for (FuzzLayer& entry : layers) scene.layers.push_back(entry.layer);
  scene.layers.push_back(background);
  scene.Frame(cache);
  // The scene works on copies, so the ids must be brought back for later change reports to name
  // the right layers. This comes before the early return, because an invalid cache still goes on
  // to further frames. It relies on Frame keeping the order of the list.
  for (size_t i = 0; i < layers.size(); ++i) layers[i].layer.id = scene.layers[i].id;
  background.id = scene.layers.back().id;
  if (!ZnTileCacheIsValid(cache) || width == 0 || height == 0) return;
  // Both surfaces start from the same value, so a pixel neither drawing touches compares equal.
  MemorySurface tiled(width, height, 0xFF000000);
  MemorySurface direct(width, height, 0xFF000000);
  FuzzCheck(CompositeAll(cache, tiled), "the composite succeeds");
  scene.Direct(direct);
  FuzzCheck(tiled.Pixels() == direct.Pixels(), "tiled equals direct");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  static const bool started = ZnGInitialize();
  FuzzCheck(started, "the graphics library starts");
  if (size > 4096) return 0;
  Bytes in(data, size);
  uint16_t width = uint16_t(in.Range(1, 200));
  uint16_t height = uint16_t(in.Range(1, 150));
  // 32 is listed twice and so comes up for half of the byte values.
  const uint32_t tile_sizes[] = {16, 32, 64, 32};
  uint32_t tile_size = tile_sizes[in.Next() % 4];
  // Most byte values give the large limit; from 200 up it is 0 to 40 times 4096 (32 × 32 × 4), at
  // most 163840, so that small limits are tried too.
  const uint32_t limit = in.Next() < 200 ? 0x2000000 : uint32_t(in.Range(0, 40)) * 32 * 32 * 4;
  ZnTileCacheRef cache = MakeSoftwareCache(width, height, limit, tile_size);
  FuzzCheck(cache != nullptr, "the cache is made");

  SceneLayer background;
  // Larger than the largest viewport of 200 by 150, so it covers every pixel after any resize.
  background.bounds = {0, 0, 8192, 8192};
  background.opaque = true;
  background.draw = FillRect({0, 0, 8192, 8192}, Channel(in.Next()), Channel(in.Next()), Channel(in.Next()));

  std::vector<FuzzLayer> layers;
  const int count = in.Next() % 10;
  for (int i = 0; i < count; ++i) layers.push_back(MakeLayer(in, width, height));
  RunFrame(cache, layers, background, width, height);

  // A frame may have no changes, which tests plain reuse. Input that ends inside a frame still
  // finishes it, with zeros.
  for (int frame = 0; frame < 6 && in.More(); ++frame) {
    const int changes = in.Next() % 4;
    for (int c = 0; c < changes; ++c) {
      const uint8_t what = in.Next() % 11;
      const size_t which = layers.empty() ? 0 : in.Next() % layers.size();
      // Changes 0 to 5 need an existing layer; the others work on an empty list.
      if (layers.empty() && what < 6) continue;
      FuzzLayer* entry = layers.empty() ? nullptr : &layers[which];
      switch (what) {
        case 0: {  // new colours
          entry->paint.r = std::min(in.Next(), entry->paint.a);
          entry->paint.g2 = std::min(in.Next(), entry->paint.a);
          Repaint(*entry);
          if (entry->layer.sprite) {
            // A sprite's new picture is reported by its id, scenery's by the area it covers.
            ZnTileCacheDirtySprite(cache, entry->layer.id);
          } else {
            ZnTileCacheUpdateScenery(cache, entry->layer.id, entry->layer.bounds);
          }
          break;
        }
        case 1: {  // moved by whole pixels
          const int32_t dx = in.Range(-50, 50);
          const int32_t dy = in.Range(-50, 50);
          const ZnRectangle32 old = entry->layer.bounds;
          entry->layer.bounds.x += dx;
          entry->layer.bounds.y += dy;
          // A moved sprite reports nothing, as its picture is in its own coordinates and the new
          // bounds go in with the next frame. Its clip moves along to show the same part. Scenery
          // reports both the place it left and the place it reached.
          if (entry->layer.sprite) {
            entry->layer.clip.x += dx;
            entry->layer.clip.y += dy;
          } else {
            ZnTileCacheUpdateScenery(cache, entry->layer.id, old);
            ZnTileCacheUpdateScenery(cache, entry->layer.id, entry->layer.bounds);
          }
          Repaint(*entry);
          break;
        }
        case 2:  // a new ink and opacity
          if (entry->layer.sprite) {
            entry->layer.ink = uint8_t(in.Next() % kZnInkCount);
            entry->layer.opacity = in.Next();
            // With any other ink the result may depend on what lies below, so the layer must stop
            // calling itself opaque.
            if (entry->layer.ink != kZnInkSrcCopy && entry->layer.ink != kZnInkBlendSrcOver) entry->layer.opaque = false;
          }
          break;
        case 3: {  // removed
          // Reported before the erase, which ends the entry that holds the id and bounds.
          if (entry->layer.sprite) {
            ZnTileCacheRemoveSprite(cache, entry->layer.id);
          } else {
            ZnTileCacheUpdateScenery(cache, entry->layer.id, entry->layer.bounds);
          }
          layers.erase(layers.begin() + long(which));
          break;
        }
        case 4:  // a sprite's clip
          if (entry->layer.sprite) {
            const ZnRectangle32 clip = {in.Range(-40, width + 10), in.Range(-40, height + 10), in.Range(0, width + 40),
                                        in.Range(0, height + 40)};
            entry->layer.clip = Intersect(clip, entry->layer.bounds);
          }
          break;
        case 5:  // resized
          // The old area is reported before the size changes and the new one after, so shrinking
          // and growing are both covered.
          if (entry->layer.sprite) ZnTileCacheDirtySprite(cache, entry->layer.id);
          if (!entry->layer.sprite) ZnTileCacheUpdateScenery(cache, entry->layer.id, entry->layer.bounds);
          entry->layer.bounds.width = in.Range(1, width + 40);
          entry->layer.bounds.height = in.Range(1, height + 40);
          if (!entry->layer.sprite) ZnTileCacheUpdateScenery(cache, entry->layer.id, entry->layer.bounds);
          // The clip can only shrink here: cut from 50 to 30 wide by smaller bounds, it stays 30
          // when they grow again.
          entry->layer.clip = Intersect(entry->layer.clip, entry->layer.bounds);
          Repaint(*entry);
          break;
        case 6:  // a new layer somewhere
          // Any position up to the end of the list is possible, still ahead of the background.
          // Inserting may move the entries, so entry must not be used afterwards.
          layers.insert(layers.begin() + long(layers.empty() ? 0 : in.Next() % (layers.size() + 1)),
                        MakeLayer(in, width, height));
          break;
        case 7:
          // Existing layers keep their bounds; the new size only sets the ranges of later reads
          // and the surfaces compared.
          width = uint16_t(in.Range(1, 200));
          height = uint16_t(in.Range(1, 150));
          ZnTileCacheSetViewport(cache, ZnRectangle{0, 0, width, height});
          break;
        case 8:
          ZnTileCacheCompact(cache);
          break;
        case 9:
          if (in.Next() & 1) {
            ZnTileCacheFlush(cache);
          } else {
            ZnTileCacheSetCacheLimit(cache, uint32_t(in.Range(0, 60)) * 32 * 32 * 4);
          }
          break;
        case 10:
          tile_size = tile_sizes[in.Next() % 4];
          ZnTileCacheSetTileSize(cache, tile_size);
          break;
      }
    }
    RunFrame(cache, layers, background, width, height);
  }
  ZnTileCacheDestroy(cache);
  // An error left by this input must not be pending when the next one runs in the same process.
  FuzzDropPendingError();
  return 0;
}
