// Rendering the tiles a frame is missing: each sprite's new tiles over one
// bitmap of their cells, and every new scenery tile in one pass over one
// bitmap, each layer drawn once, back to front, however many tiles need it.
// A tile is captured from the bitmap as a colour when all its pixels are
// the same, else as a compositor image.
#include <algorithm>
#include <cstring>

#include "graphics/context.h"
#include "graphics/region.h"
#include "tiles/tile_cache_private.h"

namespace {

// A cleared bitmap over a rectangle of tile cells and a context drawing
// into it in the rectangle's coordinates, clipped to the cells.
class TileBitmap {
 public:
  // A step that fails returns early, and IsValid then tells the caller. The caller's region is
  // shifted in place into bitmap coordinates, so afterwards it no longer gives the cells where
  // they were.
  TileBitmap(ZnTileCache* cache, const ZnGIntegerRectangle& bounds, ZnGRegionRef cells)
      : cache_(cache), bounds_(bounds) {
    stride_ = static_cast<uint32_t>(bounds.width) * 4;
    void* block = nullptr;
    // The product is taken in size_t so that a large rectangle does not wrap at 32 bits.
    const size_t bytes = size_t{stride_} * static_cast<uint32_t>(bounds.height);
    if (!ZnMemoryAllocate(bytes, &block)) return;
    // Pixels that no layer reaches must read as transparent zero, since Capture compares and keeps
    // them like drawn ones.
    std::memset(block, 0, bytes);
    pixels_ = static_cast<uint32_t*>(block);
    if (!ZnGContextCreateWithPixels(bounds.width, bounds.height, stride_, pixels_, true, &context_)) return;
    ZnGRegionOffset(cells, -bounds.x, -bounds.y);
    // The clip is in device pixels, hence the shift of the region above. The translation then lets
    // a renderer use its own coordinates: with bounds.x = 64, a pixel drawn at x = 70 lands in
    // column 6.
    ZnGContextClipToDeviceRegion(context_, cells);
    ZnGContextTranslateCTM(context_, static_cast<float>(-bounds.x), static_cast<float>(-bounds.y));
  }
  // The context draws into pixels_, so it is released before that memory.
  ~TileBitmap() {
    if (context_ != nullptr) ZnGContextRelease(context_);
    ZnMemoryDeallocate(pixels_);
  }
  TileBitmap(const TileBitmap&) = delete;
  TileBitmap& operator=(const TileBitmap&) = delete;

  bool IsValid() const { return context_ != nullptr && ZnGContextIsValid(context_); }

  // Layers share one context, so saving and restoring around the call keeps one layer's state from
  // reaching the next. The call is counted before it is made, so a renderer that fails counts too.
  bool Render(ZnTileCacheRenderer renderer, void* layer_context) {
    cache_->renderer_calls += 1;
    ZnGContextSave(context_);
    const bool drawn = renderer(layer_context, context_, bounds_);
    ZnGContextRestore(context_);
    return drawn && ZnGContextIsValid(context_);
  }

  // The stride is in bytes, hence the division by 4. With bounds {32, 0, 64, 32} the pixel (64, 1)
  // is at 1 * 64 + 32 = 96. The point must lie within bounds_.
  uint32_t* At(int32_t x, int32_t y) {
    return pixels_ + static_cast<size_t>(y - bounds_.y) * (stride_ / 4) + (x - bounds_.x);
  }

  void Clear(int32_t x, int32_t y) {
    const uint32_t size = cache_->tile_size;
    // Cleared row by row, because neighbouring cells share the same bitmap rows.
    for (uint32_t row = 0; row < size; ++row) std::memset(At(x, y + static_cast<int32_t>(row)), 0, size * 4);
  }

  // The tile whose top-left pixel is (x, y) takes the pixels there.
  void Capture(uint16_t index, int32_t x, int32_t y) {
    const uint32_t size = cache_->tile_size;
    // The OR and the AND of the pixels are equal only when no bit differs between them. 0xFF0000FF
    // and 0xFF000000 give just those two values, so such a tile needs an image.
    uint32_t any = 0;
    uint32_t all = 0xFFFFFFFFu;
    for (uint32_t row = 0; row < size; ++row) {
      const uint32_t* line = At(x, y + static_cast<int32_t>(row));
      for (uint32_t column = 0; column < size; ++column) {
        any |= line[column];
        all &= line[column];
      }
    }
    ZnTileCacheTile& tile = cache_->tiles[index];
    if (any == all) {
      tile.solid = 1;
      tile.coverage = static_cast<uint8_t>(any >> 24);
      tile.image = any;
      return;
    }
    // Solid tiles have returned by now and take no room. For an image, room is made before the
    // compositor is asked for the tile.
    if (!ZnTileMakeRoom(cache_)) return;
    // The AND reaches 0xFF000000 only if each pixel has alpha 255. The 127 is not measured: it
    // says that the tile is not opaque throughout.
    tile.coverage = all >= 0xFF000000u ? 255 : 127;
    ZnTileCacheTileHandle handle = 0;
    const ZnTileCacheCompositor& compositor = cache_->compositor;
    if (!compositor.create_tile(compositor.context, size, At(x, y), stride_, &handle)) {
      ZnTileCacheMakeInvalid(cache_);
      return;
    }
    tile.solid = 0;
    tile.image = handle;
    // Only image tiles are added to the total, so a frame of plain colours leaves it unchanged.
    cache_->cached_bytes += ZnTileBytes(cache_);
  }

 private:
  ZnTileCache* cache_;
  ZnGIntegerRectangle bounds_;
  uint32_t stride_ = 0;
  uint32_t* pixels_ = nullptr;
  ZnGContextRef context_ = nullptr;
};

// The region of the tiles' cells and its bounds, with each cell's corner
// given by `corner`.
template <typename Corner>
bool CellRegion(ZnTileCache* cache, const uint16_t* tiles, uint32_t count, Corner corner, ZnGRegionRef* r_region,
                ZnGIntegerRectangle* r_bounds) {
  // On success the caller owns the region and must destroy it; on failure it is already gone and
  // the outputs are untouched.
  ZnGRegionRef region = nullptr;
  if (!ZnGRegionCreate(&region)) return false;
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  // The extremes start inverted, so count must be at least 1 for the bounds to mean anything.
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (uint32_t i = 0; i < count; ++i) {
    int64_t x = 0, y = 0;
    corner(cache->tiles[tiles[i]], &x, &y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + size);
    bottom = std::max(bottom, y + size);
    if (!ZnGRegionAddRect(region, ZnGIntegerRectangle{static_cast<int32_t>(x), static_cast<int32_t>(y), size, size})) {
      ZnGRegionDestroy(region);
      return false;
    }
  }
  *r_region = region;
  *r_bounds = ZnGIntegerRectangle{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                  static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top)};
  return true;
}

// The tiles must all belong to the sprite of the first one. With a size of 32 and an x_offset of
// 4096, column 129 begins at x = 32 in the sprite's own coordinates.
void RenderSpriteGroup(ZnTileCache* cache, const uint16_t* tiles, uint32_t count) {
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, cache->tiles[tiles[0]].first);
  if (sprite == nullptr) return;
  const int64_t size = cache->tile_size;
  auto corner = [&](const ZnTileCacheTile& tile, int64_t* x, int64_t* y) {
    *x = tile.column * size - sprite->x_offset;
    *y = tile.row * size - sprite->y_offset;
  };
  ZnGRegionRef region = nullptr;
  ZnGIntegerRectangle bounds;
  if (!CellRegion(cache, tiles, count, corner, &region, &bounds)) {
    ZnTileCacheMakeInvalid(cache);
    return;
  }
  {
    // The enclosing block ends the bitmap, and with it the context clipped to the region, before
    // the region is destroyed.
    TileBitmap bitmap(cache, bounds, region);
    if (!bitmap.IsValid() || !bitmap.Render(sprite->renderer, sprite->context)) {
      ZnTileCacheMakeInvalid(cache);
    } else {
      // A capture can make the cache invalid, which ends the loop.
      for (uint32_t i = 0; i < count && cache->valid; ++i) {
        int64_t x = 0, y = 0;
        corner(cache->tiles[tiles[i]], &x, &y);
        bitmap.Capture(tiles[i], static_cast<int32_t>(x), static_cast<int32_t>(y));
        cache->sprite_rendered += 1;
      }
    }
  }
  ZnGRegionDestroy(region);
}

}  // namespace

// Only neighbours in the list are grouped, so a sprite is drawn once if its tiles stand together.
// With sprites 1, 1, 2 the groups are the first two tiles and then the third.
void ZnTileRenderSprites(ZnTileCache* cache) {
  const uint32_t count = cache->new_sprite.count;
  uint32_t start = 0;
  while (start < count && cache->valid) {
    const uint16_t sprite = cache->tiles[cache->new_sprite[start]].first;
    uint32_t end = start + 1;
    while (end < count && cache->tiles[cache->new_sprite[end]].first == sprite) ++end;
    RenderSpriteGroup(cache, cache->new_sprite.items + start, end - start);
    start = end;
  }
}

// Layers count from 1 at the front, and a tile shows the run first..last. For runs 1..4, 2..4 and
// 2..4 the layers 4, 3 and 2 are drawn, the last two tiles captured, then layer 1 drawn and the
// first tile captured.
void ZnTileRenderScenery(ZnTileCache* cache) {
  const uint32_t count = cache->new_scenery.count;
  if (count == 0) return;
  uint16_t* tiles = cache->new_scenery.items;
  ZnGrowArray<uint16_t> by_first;
  ZnGrowArray<uint8_t> state;  // per cell: 0 untouched, 2 started, 1 captured
  ZnGRegionRef region = nullptr;
  ZnGIntegerRectangle bounds;
  const int64_t size = cache->tile_size;
  auto corner = [&](const ZnTileCacheTile& tile, int64_t* x, int64_t* y) {
    *x = tile.column * size;
    *y = tile.row * size;
  };
  if (!by_first.Reserve(count, count) || !state.Reserve(cache->columns * cache->rows, cache->columns * cache->rows) ||
      !CellRegion(cache, tiles, count, corner, &region, &bounds)) {
    // CellRegion comes last in the condition and cleans up after itself, so there is no region to
    // destroy here.
    by_first.Free();
    state.Free();
    ZnTileCacheMakeInvalid(cache);
    return;
  }
  // Two orders are needed at once: by descending first for capturing and by ascending last for
  // starting. The copy holds the former, while the cache's own list is reordered in place.
  std::copy(tiles, tiles + count, by_first.items);
  std::stable_sort(by_first.items, by_first.items + count,
                   [cache](uint16_t a, uint16_t b) { return cache->tiles[a].first > cache->tiles[b].first; });
  std::stable_sort(tiles, tiles + count,
                   [cache](uint16_t a, uint16_t b) { return cache->tiles[a].last < cache->tiles[b].last; });
  {
    TileBitmap bitmap(cache, bounds, region);
    if (!bitmap.IsValid()) ZnTileCacheMakeInvalid(cache);
    // Walk the tiles by last from the back: `next` is the first not started.
    int64_t started_end = count;  // tiles[started_end ..] have started
    uint32_t captured = 0;
    while (cache->valid && started_end > 0) {
      const uint32_t m = cache->tiles[tiles[started_end - 1]].last;
      while (started_end > 0 && cache->tiles[tiles[started_end - 1]].last == m) {
        const ZnTileCacheTile& tile = cache->tiles[tiles[--started_end]];
        uint8_t& cell = state[tile.row * cache->columns + tile.column];
        // Layers further back have painted this cell too, as the clip takes in all cells, and must
        // be wiped before its run starts. A cell in state 2 has a run in progress whose pixels
        // must stay.
        if (cell != 2) bitmap.Clear(static_cast<int32_t>(tile.column * size), static_cast<int32_t>(tile.row * size));
        cell = 2;
      }
      // Drawing pauses above the next run's last layer. With lasts 2, 4, 4 the first round draws 4
      // and 3; then the remaining tile is cleared and 2 and 1 follow.
      const uint32_t c = started_end > 0 ? cache->tiles[tiles[started_end - 1]].last : 0;
      // Once the tiles are all captured, the layers further in front are not drawn.
      for (uint32_t layer = m; layer > c && cache->valid && captured < count; --layer) {
        if (layer > cache->scenery.count) continue;
        const ZnTileCacheSceneryLayer& entry = cache->scenery[layer - 1];
        if (entry.renderer != nullptr && !bitmap.Render(entry.renderer, entry.context)) {
          ZnTileCacheMakeInvalid(cache);
          break;
        }
        // A tile is taken right after its first layer is drawn, before a layer in front can paint
        // over the cell. This happens even if the layer has no renderer.
        while (captured < count && cache->tiles[by_first[captured]].first == layer && cache->valid) {
          const uint16_t index = by_first[captured++];
          const ZnTileCacheTile& tile = cache->tiles[index];
          bitmap.Capture(index, static_cast<int32_t>(tile.column * size), static_cast<int32_t>(tile.row * size));
          // State 1 makes the next run that starts in this cell clear the captured pixels.
          state[tile.row * cache->columns + tile.column] = 1;
          cache->scenery_rendered += 1;
        }
      }
    }
  }
  ZnGRegionDestroy(region);
  by_first.Free();
  state.Free();
}

void ZnTileRenumber(ZnTileCache* cache) {
  const uint32_t cells = cache->columns * cache->rows;
  auto renumber = [cache](uint16_t id) -> uint16_t {
    // Zero means the layer has no new number; an id beyond the table counts as gone too.
    return id < cache->renumbering.count ? cache->renumbering[id] : 0;
  };
  for (uint32_t i = 0; i < cells; ++i) {
    ZnTileCacheCell& cell = cache->cells[i];
    for (uint32_t t = 0; t < cell.tiles.count; ++t) {
      ZnTileCacheTile& tile = cache->tiles[cell.tiles[t]];
      // With 2 becoming 3 and 4 becoming 5, a run 2..4 keeps its length and its tile. With 2
      // staying 2 and 4 becoming 5, it grows by one layer and is retired.
      const uint16_t first = renumber(tile.first);
      const uint16_t last = renumber(tile.last);
      // A run whose ends moved apart or together lost or gained a layer
      // between them: its pixels no longer show the run it would match.
      if (first == 0 || last == 0 || last - first != tile.last - tile.first) {
        ZnTileRetire(cache, cell.tiles[t]);
        // Layers are numbered from 1, so a run of 0 names none of them.
        tile.first = tile.last = 0;
        continue;
      }
      tile.first = first;
      tile.last = last;
    }
  }
  uint16_t* tiles = cache->new_scenery.items;
  const uint32_t count = cache->new_scenery.count;
  // The sort groups the new tiles by cell. Being stable, it keeps tiles of the same cell in the
  // order they already had in the list.
  std::stable_sort(tiles, tiles + count, [cache](uint16_t a, uint16_t b) {
    const ZnTileCacheTile& x = cache->tiles[a];
    const ZnTileCacheTile& y = cache->tiles[b];
    return x.row != y.row ? x.row < y.row : x.column < y.column;
  });
  // The new tiles join their cells after the loop above, which would otherwise put their numbers
  // through the renumbering as well.
  for (uint32_t i = 0; i < count; ++i) {
    const ZnTileCacheTile& tile = cache->tiles[tiles[i]];
    ZnTileCacheCell* cell = ZnTileCell(cache, tile.column, tile.row);
    if (cell != nullptr && !ZnTileCellAdd(cell, tiles[i])) {
      ZnTileCacheMakeInvalid(cache);
      return;
    }
  }
}
