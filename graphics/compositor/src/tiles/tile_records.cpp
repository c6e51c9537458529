// Tile records and their three lists: in use (holding an image, by last
// use), retired (invalidated, image still held until the next frame) and
// free; making records, eviction by least recent use, and the cells and
// sprite grids that point at the records.
#include <algorithm>

#include "tiles/tile_cache_private.h"

// Four bytes a pixel: a tile of size 256 takes 262144 bytes.
uint32_t ZnTileBytes(const ZnTileCache* cache) { return cache->tile_size * cache->tile_size * 4; }

// C++ division rounds towards zero, so negative values with a remainder need one less: -1 / 256
// gives 0, but the cell is -1. `size` must be above zero.
int32_t ZnTileFloorDiv(int64_t value, int32_t size) {
  int64_t q = value / size;
  if (value % size != 0 && value < 0) q -= 1;
  return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

// Here positive values need the correction: 257 / 256 gives 1, and the ceiling is 2. For negative
// ones rounding towards zero already is the ceiling.
int32_t ZnTileCeilDiv(int64_t value, int32_t size) {
  int64_t q = value / size;
  if (value % size != 0 && value > 0) q += 1;
  return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

// Only sets the flag. Nothing is freed and the running call goes on, so callers must return or
// test `valid` themselves.
void ZnTileCacheMakeInvalid(ZnTileCache* cache) { cache->valid = false; }

// The links are record indices, with 0 for the end of the list. `list` must be the one that holds
// the tile, as its ends are updated here. `tile.list` is left for the caller to set.
void ZnTileUnlink(ZnTileCache* cache, ZnTileList2* list, uint16_t index) {
  ZnTileCacheTile& tile = cache->tiles[index];
  if (tile.older != 0) {
    cache->tiles[tile.older].newer = tile.newer;
  } else {
    list->oldest = tile.newer;
  }
  if (tile.newer != 0) {
    cache->tiles[tile.newer].older = tile.older;
  } else {
    list->newest = tile.older;
  }
  tile.older = tile.newer = 0;
}

void ZnTilePushNewest(ZnTileCache* cache, ZnTileList2* list, uint16_t index) {
  ZnTileCacheTile& tile = cache->tiles[index];
  tile.older = list->newest;
  tile.newer = 0;
  if (list->newest != 0) {
    cache->tiles[list->newest].newer = index;
  } else {
    list->oldest = index;
  }
  list->newest = index;
}

// Takes a free record first and grows the array only when there is none. Growing may move the
// array, so references to tiles must be taken again after this call. Returns 0, with the cache
// invalid, at the limit or without memory.
uint16_t ZnTileMake(ZnTileCache* cache) {
  uint16_t index = cache->free_list.oldest;
  if (index != 0) {
    ZnTileUnlink(cache, &cache->free_list, index);
  } else {
    // Record 0 is given up for good: index 0 means no tile in links, grids and cells, and a marker
    // in the display list.
    if (cache->tiles.count == 0) cache->tiles.count = 1;
    if (cache->tiles.count >= cache->tile_limit ||
        !cache->tiles.Reserve(cache->tiles.count + 1, 4, cache->tile_limit)) {
      ZnTileCacheMakeInvalid(cache);
      return 0;
    }
    index = static_cast<uint16_t>(cache->tiles.count++);
  }
  cache->tiles[index] = ZnTileCacheTile{};
  cache->tiles[index].list = kZnTileListInUse;
  ZnTilePushNewest(cache, &cache->in_use, index);
  cache->tiles_touched += 1;
  return index;
}

void ZnTileTouch(ZnTileCache* cache, uint16_t index) {
  // The boundary tile used again no longer bounds what may be evicted.
  if (cache->eviction_boundary == index) cache->eviction_boundary = cache->tiles[index].older;
  ZnTileUnlink(cache, &cache->in_use, index);
  ZnTilePushNewest(cache, &cache->in_use, index);
  cache->tiles_touched += 1;
}

// Takes the tile out of reuse but keeps its image, which a display list may still name. The image
// goes in ZnTileReleaseRetired. Tiles not in use are left as they are, so a second call does no
// harm.
void ZnTileRetire(ZnTileCache* cache, uint16_t index) {
  ZnTileCacheTile& tile = cache->tiles[index];
  if (tile.list != kZnTileListInUse) return;
  if (cache->eviction_boundary == index) cache->eviction_boundary = tile.older;
  ZnTileUnlink(cache, &cache->in_use, index);
  ZnTilePushNewest(cache, &cache->retired, index);
  tile.list = kZnTileListRetired;
}

ZnTileCacheCell* ZnTileCell(ZnTileCache* cache, uint32_t column, uint32_t row) {
  if (column >= cache->columns || row >= cache->rows) return nullptr;
  return &cache->cells[row * cache->columns + column];
}

bool ZnTileCellAdd(ZnTileCacheCell* cell, uint16_t index) { return cell->tiles.Push(index, 2); }

void ZnTileCellRemove(ZnTileCacheCell* cell, uint16_t index) {
  for (uint32_t i = 0; i < cell->tiles.count; ++i) {
    if (cell->tiles[i] != index) continue;
    std::copy(cell->tiles.items + i + 1, cell->tiles.items + cell->tiles.count, cell->tiles.items + i);
    cell->tiles.count -= 1;
    return;
  }
}

// Ids count from 1, so id 3 is slot 2. A slot without a renderer is free and gives null, as do 0
// and ids past the end.
ZnTileCacheSprite* ZnTileSprite(ZnTileCache* cache, uint32_t sprite) {
  if (sprite == 0 || sprite > cache->sprites.count) return nullptr;
  ZnTileCacheSprite* slot = &cache->sprites[sprite - 1];
  return slot->renderer != nullptr ? slot : nullptr;
}

// The grid is stored by rows and starts at its first column and row, not at 0. With columns 120 ..
// 130 and first row 126, cell (128, 127) is item 1 × 10 + 8 = 18.
uint16_t* ZnTileSpriteSlot(ZnTileCacheSprite* sprite, int32_t column, int32_t row) {
  if (sprite->grid == nullptr || column < sprite->first_column || column >= sprite->end_column ||
      row < sprite->first_row || row >= sprite->end_row)
    return nullptr;
  const int32_t width = sprite->end_column - sprite->first_column;
  return &sprite->grid[(row - sprite->first_row) * width + (column - sprite->first_column)];
}

// Clears what points at the tile and lets its image go, but leaves the record in its list. The
// caller moves it to the free list.
void ZnTileDiscard(ZnTileCache* cache, uint16_t index) {
  ZnTileCacheTile& tile = cache->tiles[index];
  if (tile.kind == kZnTileKindScenery) {
    if (ZnTileCacheCell* cell = ZnTileCell(cache, tile.column, tile.row)) ZnTileCellRemove(cell, index);
  } else if (ZnTileCacheSprite* sprite = ZnTileSprite(cache, tile.first)) {
    uint16_t* slot = ZnTileSpriteSlot(sprite, tile.column, tile.row);
    // The slot may already hold the tile that replaced this one after it was retired; clearing it
    // then would lose the new tile.
    if (slot != nullptr && *slot == index) *slot = 0;
  }
  // A solid tile keeps a colour in `image`, so it has nothing to release and does not count in
  // `cached_bytes`.
  if (!tile.solid && tile.image != 0) {
    cache->cached_bytes -= std::min(cache->cached_bytes, ZnTileBytes(cache));
    if (cache->compositor.release_tile != nullptr) cache->compositor.release_tile(cache->compositor.context, tile.image);
  }
  tile.image = 0;
  tile.solid = 0;
}

void ZnTileReleaseRetired(ZnTileCache* cache) {
  // Unlinking moves `oldest` on to the next tile, and index 0 ends the loop.
  while (uint16_t index = cache->retired.oldest) {
    ZnTileDiscard(cache, index);
    ZnTileUnlink(cache, &cache->retired, index);
    cache->tiles[index].list = kZnTileListFree;
    ZnTilePushNewest(cache, &cache->free_list, index);
  }
}

void ZnTileEvictOldest(ZnTileCache* cache) {
  uint16_t index = cache->in_use.oldest;
  if (index == 0) return;
  // The boundary is the last tile not used in this frame. With it gone, 0 tells ZnTileMakeRoom to
  // stop before it evicts tiles the frame needs.
  if (cache->eviction_boundary == index) cache->eviction_boundary = 0;
  ZnTileDiscard(cache, index);
  ZnTileUnlink(cache, &cache->in_use, index);
  cache->tiles[index].list = kZnTileListFree;
  ZnTilePushNewest(cache, &cache->free_list, index);
}

// Makes room for one more tile image but does not count it in `cached_bytes`. With size 256, a
// limit of 1000000 and 786432 bytes cached, the sum is 1048576, so one image is evicted and 786432
// fits.
bool ZnTileMakeRoom(ZnTileCache* cache) {
  const uint64_t bytes = ZnTileBytes(cache);
  while (uint64_t{cache->cache_limit} < cache->cached_bytes + bytes) {
    if (cache->eviction_boundary == 0 || cache->in_use.oldest == 0) {
      ZnTileCacheMakeInvalid(cache);
      return false;
    }
    // Evicting a solid tile frees no bytes, so one pass may not be enough.
    ZnTileEvictOldest(cache);
  }
  return true;
}

// Cells the rectangle overlaps at all: the start is rounded down and the end up, and the end is
// not included. With size 256 and the viewport at 0, x 100 and width 500 give columns 0 .. 3.
ZnTileCellRange ZnTileCellsTouched(const ZnTileCache* cache, const ZnRectangle32& rect) {
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  if (rect.width <= 0 || rect.height <= 0) return {0, 0, 0, 0};
  const int64_t x = int64_t{rect.x} - cache->viewport.x;
  const int64_t y = int64_t{rect.y} - cache->viewport.y;
  ZnTileCellRange range;
  range.c0 = std::max(0, ZnTileFloorDiv(x, size));
  range.r0 = std::max(0, ZnTileFloorDiv(y, size));
  range.c1 = std::min(static_cast<int32_t>(cache->columns), ZnTileCeilDiv(x + rect.width, size));
  range.r1 = std::min(static_cast<int32_t>(cache->rows), ZnTileCeilDiv(y + rect.height, size));
  // A rectangle outside the viewport leaves the end before the start; this makes the range empty.
  if (range.c1 < range.c0) range.c1 = range.c0;
  if (range.r1 < range.r0) range.r1 = range.r0;
  return range;
}

// Cells the rectangle covers completely, so the rounding is the other way round: x 100 and width
// 500 with size 256 give only column 1. A rectangle within a single cell gives start 1 and end 0,
// which is made empty below.
ZnTileCellRange ZnTileCellsInside(const ZnTileCache* cache, const ZnRectangle32& rect) {
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  if (rect.width <= 0 || rect.height <= 0) return {0, 0, 0, 0};
  const int64_t x = int64_t{rect.x} - cache->viewport.x;
  const int64_t y = int64_t{rect.y} - cache->viewport.y;
  ZnTileCellRange range;
  range.c0 = std::max(0, ZnTileCeilDiv(x, size));
  range.r0 = std::max(0, ZnTileCeilDiv(y, size));
  range.c1 = std::min(static_cast<int32_t>(cache->columns), ZnTileFloorDiv(x + rect.width, size));
  range.r1 = std::min(static_cast<int32_t>(cache->rows), ZnTileFloorDiv(y + rect.height, size));
  if (range.c1 < range.c0) range.c1 = range.c0;
  if (range.r1 < range.r0) range.r1 = range.r0;
  return range;
}
