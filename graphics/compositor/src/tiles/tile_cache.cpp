// The tile cache's life and settings (compositor, limit, viewport, tile
// size), flushing and compacting, and the change reports that retire the
// tiles a change makes stale.
#include <algorithm>
#include <cstring>

#include "compositor/software_compositor.h"
#include "tiles/tile_cache_private.h"

namespace {

// Settings that make images useless go through a flush, which hands them back to the compositor
// and empties the cache, while change reports only retire the tiles they hit and leave the release
// to the next frame. Reports find scenery tiles through the cells of the viewport grid and sprite
// tiles through each sprite's own grid, and they return early while the cache is invalid or
// flushed. Because images belong to the compositor that made them, replacing or destroying it has
// to follow a flush. A flush also sets the valid flag again, so code that wants the cache invalid
// must clear the flag afterwards.
void FreeCells(ZnTileCache* cache, ZnTileCacheCell* cells, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) cells[i].tiles.Free();
  ZnMemoryDeallocate(cells);
  (void)cache;
}

// Each slot owns its grid, so the grids go before the array that holds their pointers.
void FreeSprites(ZnTileCache* cache) {
  for (uint32_t i = 0; i < cache->sprites.count; ++i) ZnMemoryDeallocate(cache->sprites[i].grid);
  cache->sprites.Free();
}

// Emptying the table keeps later flushes from calling into a destroyed context, since they test
// each entry for null.
void DestroyCompositor(ZnTileCache* cache) {
  if (cache->compositor.destroy != nullptr) cache->compositor.destroy(cache->compositor.context);
  cache->compositor = ZnTileCacheCompositor{};
}

// Any type other than the software one succeeds with an empty table.
bool InstallCompositor(ZnTileCache* cache) {
  DestroyCompositor(cache);
  if (cache->compositor_type == kZnTileCacheCompositorSoftware)
    return ZnTileCacheInstallSoftwareCompositor(cache, &cache->compositor);
  return true;
}

// Retires the scenery tiles under the rectangle whose run passes `test`.
template <typename Test>
void RetireScenery(ZnTileCache* cache, const ZnRectangle32& rect, Test test) {
  if (!cache->valid || cache->flushed) return;
  const ZnTileCellRange range = ZnTileCellsTouched(cache, rect);
  for (int32_t row = range.r0; row < range.r1; ++row) {
    for (int32_t column = range.c0; column < range.c1; ++column) {
      ZnTileCacheCell* cell = ZnTileCell(cache, column, row);
      // The walk goes by position, so it relies on ZnTileRetire leaving the index in the cell's
      // list; the index is taken out only when the tile is discarded.
      for (uint32_t i = 0; i < cell->tiles.count; ++i) {
        const ZnTileCacheTile& tile = cache->tiles[cell->tiles[i]];
        if (test(tile.first, tile.last)) ZnTileRetire(cache, cell->tiles[i]);
      }
    }
  }
}

// Cuts the half-open range to the sprite's grid first: columns 0 to 4 asked of a grid spanning 2
// to 6 visit just 2 and 3. A slot of 0 means no tile, as record 0 is reserved.
void RetireSpriteTiles(ZnTileCache* cache, ZnTileCacheSprite* sprite, int32_t c0, int32_t r0, int32_t c1,
                       int32_t r1) {
  for (int32_t row = std::max(r0, sprite->first_row); row < std::min(r1, sprite->end_row); ++row) {
    for (int32_t column = std::max(c0, sprite->first_column); column < std::min(c1, sprite->end_column); ++column) {
      uint16_t* slot = ZnTileSpriteSlot(sprite, column, row);
      if (slot != nullptr && *slot != 0) ZnTileRetire(cache, *slot);
    }
  }
}

}  // namespace

bool ZnTileCacheCreate(uint32_t tile_size, uint32_t cache_limit, ZnTileCacheRef* r_cache) {
  void* block = nullptr;
  // A tile size of 0 is refused because the viewport is divided by it.
  if (tile_size == 0 || !ZnMemoryAllocate(sizeof(ZnTileCache), &block)) return false;
  // Zero bytes serve as the initial state of every member: empty arrays, empty lists, no
  // compositor and an empty viewport without cells.
  std::memset(block, 0, sizeof(ZnTileCache));
  ZnTileCache* cache = static_cast<ZnTileCache*>(block);
  cache->valid = true;
  cache->flushed = true;
  cache->tile_size = tile_size;
  cache->cache_limit = cache_limit;
  cache->tile_limit = kZnTileLimit;
  *r_cache = cache;
  return true;
}

void ZnTileCacheDestroy(ZnTileCacheRef cache) {
  if (cache == nullptr) return;
  // Must come while the compositor is still installed, because the images are released through its
  // table.
  ZnTileCacheFlush(cache);
  DestroyCompositor(cache);
  FreeCells(cache, cache->cells, cache->columns * cache->rows);
  FreeSprites(cache);
  cache->tiles.Free();
  cache->display_list.Free();
  cache->renumbering.Free();
  cache->scenery.Free();
  cache->new_scenery.Free();
  cache->new_sprite.Free();
  ZnMemoryDeallocate(cache->marks);
  ZnMemoryDeallocate(cache);
}

bool ZnTileCacheIsCompositorTypeSupported(uint32_t type) {
  return type == kZnTileCacheCompositorNone || type == kZnTileCacheCompositorSoftware;
}

bool ZnTileCacheSetCompositorType(ZnTileCacheRef cache, uint32_t type) {
  ZnTileCacheFlush(cache);
  DestroyCompositor(cache);
  // The type is kept even when installing fails, so a later ZnTileCacheActivate tries the same one
  // again.
  cache->compositor_type = type;
  if (!InstallCompositor(cache)) {
    ZnTileCacheMakeInvalid(cache);
    return false;
  }
  return true;
}

void ZnTileCacheDeactivate(ZnTileCacheRef cache) {
  ZnTileCacheFlush(cache);
  DestroyCompositor(cache);
  // Comes after the flush, which would set the flag back to true. The compositor type and the cell
  // grid stay for ZnTileCacheActivate.
  cache->valid = false;
}

// On failure the valid flag is left as it was.
bool ZnTileCacheActivate(ZnTileCacheRef cache) {
  if (!InstallCompositor(cache)) return false;
  cache->valid = true;
  return true;
}

void ZnTileCacheSetCacheLimit(ZnTileCacheRef cache, uint32_t bytes) {
  // A limit equal to the bytes now cached keeps everything.
  if (bytes < cache->cached_bytes) ZnTileCacheFlush(cache);
  cache->cache_limit = bytes;
}

void ZnTileCacheFlush(ZnTileCacheRef cache) {
  // Every image goes back to the compositor, in use or retired.
  for (uint32_t index = 1; index < cache->tiles.count; ++index) {
    ZnTileCacheTile& tile = cache->tiles[index];
    // For a solid tile the image word is a pixel value and not a handle, so it must never reach
    // release_tile.
    if (tile.list != kZnTileListFree && !tile.solid && tile.image != 0 && cache->compositor.release_tile != nullptr)
      cache->compositor.release_tile(cache->compositor.context, tile.image);
  }
  cache->cached_bytes = 0;
  // Only the index lists are freed; the grid itself still fits the viewport and is kept.
  for (uint32_t i = 0; i < cache->columns * cache->rows; ++i) cache->cells[i].tiles.Free();
  FreeSprites(cache);
  if (cache->compositor.flush != nullptr) cache->compositor.flush(cache->compositor.context);
  cache->tiles.Free();
  cache->valid = true;
  cache->flushed = true;
  // The list heads are indices into the records just freed, so they have to be cleared along with
  // them.
  cache->in_use = cache->retired = cache->free_list = ZnTileList2{};
  cache->eviction_boundary = 0;
  // Setting the count to 0 keeps the allocation for the next frame.
  cache->display_list.count = 0;
  cache->new_scenery.count = 0;
  cache->new_sprite.count = 0;
}

// Evicts from the oldest end. The loop ends once ZnTileEvictOldest has brought the boundary to 0
// or emptied the in-use list, so it depends on that call changing one of them.
void ZnTileCacheCompact(ZnTileCacheRef cache) {
  while (cache->eviction_boundary != 0 && cache->in_use.oldest != 0) ZnTileEvictOldest(cache);
  if (cache->compositor.flush != nullptr) cache->compositor.flush(cache->compositor.context);
}

void ZnTileCacheSetViewport(ZnTileCacheRef cache, const ZnRectangle& viewport) {
  if (!cache->valid) ZnTileCacheFlush(cache);
  const ZnRectangle old = cache->viewport;
  if (old.x == viewport.x && old.y == viewport.y && old.width == viewport.width && old.height == viewport.height)
    return;
  const uint32_t size = cache->tile_size;
  // Rounds up so that a partly covered cell at the edge counts: a width of 1000 with tiles of 256
  // gives (1000 + 255) / 256 = 4 columns.
  const uint32_t columns = (viewport.width + size - 1) / size;
  const uint32_t rows = (viewport.height + size - 1) / size;
  ZnTileCacheCell* cells = nullptr;
  if (columns * rows != 0) {
    void* block = nullptr;
    // The new grid is allocated before the old one is touched, so a failure leaves the old cells
    // and viewport consistent.
    if (!ZnMemoryAllocate(sizeof(ZnTileCacheCell) * columns * rows, &block)) {
      ZnTileCacheMakeInvalid(cache);
      return;
    }
    std::memset(block, 0, sizeof(ZnTileCacheCell) * columns * rows);
    cells = static_cast<ZnTileCacheCell*>(block);
  }
  // With the origin kept, the complete cells of the old grid keep their
  // tiles; everything else is retired.
  uint32_t keep_rows = 0;
  uint32_t keep_columns = 0;
  if (old.x == viewport.x && old.y == viewport.y) {
    // Here the old size is rounded down: a height of 1000 with tiles of 256 has 3 complete rows,
    // and the fourth, cut by the old edge, is not kept.
    keep_rows = std::min<uint32_t>(old.height / size, rows);
    keep_columns = std::min<uint32_t>(old.width / size, columns);
  }
  for (uint32_t row = 0; row < cache->rows; ++row) {
    for (uint32_t column = 0; column < cache->columns; ++column) {
      ZnTileCacheCell& cell = cache->cells[row * cache->columns + column];
      if (row < keep_rows && column < keep_columns) {
        // Copying the cell hands over its list pointer, and clearing the old cell below keeps
        // FreeCells from freeing a list the new grid now owns. The index changes with the column
        // count: row 1, column 2 moves from 1 * 4 + 2 = 6 to 1 * 5 + 2 = 7 when a fifth column is
        // added.
        cells[row * columns + column] = cell;
        cell = ZnTileCacheCell{};
        continue;
      }
      for (uint32_t i = 0; i < cell.tiles.count; ++i) {
        ZnTileRetire(cache, cell.tiles[i]);
        // The record keeps no cell once its cell is gone.
        cache->tiles[cell.tiles[i]].column = 0xFFFF;
      }
    }
  }
  // Uses the old column and row counts, so they may be replaced only after this call.
  FreeCells(cache, cache->cells, cache->columns * cache->rows);
  cache->cells = cells;
  cache->columns = columns;
  cache->rows = rows;
  cache->viewport = viewport;
}

void ZnTileCacheSetTileSize(ZnTileCacheRef cache, uint32_t size) {
  if (size == 0) return;
  if (size != cache->tile_size) ZnTileCacheFlush(cache);
  cache->tile_size = size;
  const ZnRectangle old = cache->viewport;
  // ZnTileCacheSetViewport returns early for an unchanged viewport, so passing through an empty
  // one forces the grid to be rebuilt for the new tile size. As no cell survives the empty grid,
  // the scenery tiles go even when the size is the same.
  ZnTileCacheSetViewport(cache, ZnRectangle{old.x, old.y, 0, 0});
  ZnTileCacheSetViewport(cache, old);
}

bool ZnTileCacheIsValid(ZnTileCacheRef cache) { return cache->valid; }
bool ZnTileCacheIsFlushed(ZnTileCacheRef cache) { return cache->flushed; }
uint32_t ZnTileCacheGetTileSize(ZnTileCacheRef cache) { return cache->tile_size; }
uint32_t ZnTileCacheGetCacheLimit(ZnTileCacheRef cache) { return cache->cache_limit; }
uint32_t ZnTileCacheGetCompositorType(ZnTileCacheRef cache) { return cache->compositor_type; }
ZnRectangle ZnTileCacheGetViewport(ZnTileCacheRef cache) { return cache->viewport; }
uint32_t ZnTileCacheGetCachedBytes(ZnTileCacheRef cache) { return cache->cached_bytes; }

void ZnTileCacheUpdateScenery(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect) {
  // Both ends of a run are inclusive: layer 3 hits a run of 2 to 5 but not one of 4 to 6.
  RetireScenery(cache, rect, [layer](uint32_t first, uint32_t last) { return first <= layer && layer <= last; });
}

void ZnTileCacheUpdateSceneryBoundary(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect) {
  // Layer 1 has no layer in front of it, and for 0 the unsigned layer - 1 would wrap around.
  if (layer <= 1) return;
  // For layer 4 a run of 2 to 4 is retired, while one of 4 to 6 stays because it does not hold
  // layer 3.
  RetireScenery(cache, rect, [layer](uint32_t first, uint32_t last) { return first <= layer - 1 && layer <= last; });
}

void ZnTileCacheMoveScenery(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& old_rect,
                            const ZnRectangle32& new_rect) {
  ZnTileCacheUpdateScenery(cache, layer, old_rect);
  if (layer == 0) return;
  // Only runs that continue behind the layer are hit: for layer 3 a run of 3 to 5 is retired and
  // one of 1 to 3 stays.
  RetireScenery(cache, new_rect, [layer](uint32_t first, uint32_t last) { return first <= layer && layer + 1 <= last; });
}

void ZnTileCacheFlushSceneryBelow(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect) {
  // Numbers grow from front to back, so the last layer alone decides whether a run reaches this
  // layer or one behind it.
  RetireScenery(cache, rect, [layer](uint32_t, uint32_t last) { return layer <= last; });
}

void ZnTileCacheUpdateSprite(ZnTileCacheRef cache, uint32_t sprite_id, const ZnRectangle32& rect) {
  if (!cache->valid || cache->flushed || rect.width <= 0 || rect.height <= 0) return;
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, sprite_id);
  if (sprite == nullptr) return;
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  // Adding the offset turns the sprite's coordinates into those of its grid, in 64 bits so that
  // the sum cannot overflow. With an offset of 300 and tiles of 256, a rectangle from 100 to 150
  // covers 400 to 450 in the grid, which is column 1 alone.
  const int64_t x = int64_t{rect.x} + sprite->x_offset;
  const int64_t y = int64_t{rect.y} + sprite->y_offset;
  RetireSpriteTiles(cache, sprite, ZnTileFloorDiv(x, size), ZnTileFloorDiv(y, size),
                    ZnTileCeilDiv(x + rect.width, size), ZnTileCeilDiv(y + rect.height, size));
}

void ZnTileCacheDirtySprite(ZnTileCacheRef cache, uint32_t sprite_id) {
  if (!cache->valid || cache->flushed) return;
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, sprite_id);
  if (sprite == nullptr) return;
  RetireSpriteTiles(cache, sprite, sprite->first_column, sprite->first_row, sprite->end_column, sprite->end_row);
}

void ZnTileCacheScrollSprite(ZnTileCacheRef cache, uint32_t sprite_id, int32_t dx, int32_t dy) {
  if (!cache->valid || cache->flushed) return;
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, sprite_id);
  if (sprite == nullptr) return;
  // The offset moves against the content so that each pixel keeps its place in the grid and no
  // tile is retired. With an offset of 300, content at 100 sits at 400; after a scroll by 20 it is
  // at 120 with an offset of 280, still 400.
  sprite->x_offset -= dx;
  sprite->y_offset -= dy;
}

void ZnTileCacheRemoveSprite(ZnTileCacheRef cache, uint32_t sprite_id) {
  if (!cache->valid || cache->flushed) return;
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, sprite_id);
  if (sprite == nullptr) return;
  // Has to run before the grid is freed, since the tiles are found through it.
  RetireSpriteTiles(cache, sprite, sprite->first_column, sprite->first_row, sprite->end_column, sprite->end_row);
  // The retired tiles no longer name the slot; their images go at the
  // next frame.
  for (uint16_t index = cache->retired.oldest; index != 0; index = cache->tiles[index].newer) {
    ZnTileCacheTile& tile = cache->tiles[index];
    // A retired record may outlast the sprite, and a slot can be taken again, so a leftover id
    // could point at another sprite's grid.
    if (tile.kind == kZnTileKindSprite && tile.first == sprite_id) tile.first = 0;
  }
  // Clearing the slot afterwards leaves its renderer null, the mark of a free slot.
  ZnMemoryDeallocate(sprite->grid);
  *sprite = ZnTileCacheSprite{};
}

// The two list counts come from walking the lists, so their cost grows with the number of tiles;
// the other values are read from stored counters.
void ZnTileCacheGetStatistics(ZnTileCacheRef cache, ZnTileCacheStatistics* r_statistics) {
  ZnTileCacheStatistics statistics{};
  for (uint16_t i = cache->in_use.newest; i != 0; i = cache->tiles[i].older) statistics.tiles_in_use += 1;
  for (uint16_t i = cache->retired.newest; i != 0; i = cache->tiles[i].older) statistics.tiles_retired += 1;
  statistics.tiles_touched = cache->tiles_touched;
  statistics.scenery_rendered = cache->scenery_rendered;
  statistics.sprite_rendered = cache->sprite_rendered;
  statistics.renderer_calls = cache->renderer_calls;
  statistics.display_words = cache->display_list.count;
  *r_statistics = statistics;
}

const uint16_t* ZnTileCacheGetDisplayList(ZnTileCacheRef cache, uint32_t* r_count) {
  *r_count = cache->display_list.count;
  // The cache keeps ownership, and the pointer goes stale when the list is reallocated or the
  // cache destroyed. It can be null with a count of 0 before anything was listed.
  return cache->display_list.items;
}
