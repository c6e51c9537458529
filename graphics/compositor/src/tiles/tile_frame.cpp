// A frame of the tile cache: the layers, listed front to back, become a
// display list of cached or new tiles. Scenery layers extend the open run
// of layers in every cell they touch, and an opaque one closes the run as a
// tile; a sprite layer closes the runs in front of it and lists its own
// tiles between a marker and its header.
#include <algorithm>
#include <cstring>

#include "graphics/inks.h"
#include "tiles/tile_cache_private.h"

namespace {

// Failure is recorded in `cache->valid` as well as returned, so callers may ignore the result and
// test the flag later.
bool PushWord(ZnTileCache* cache, uint16_t word) {
  if (cache->display_list.Push(word, 16)) return true;
  ZnTileCacheMakeInvalid(cache);
  return false;
}

void Push32(ZnTileCache* cache, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  PushWord(cache, static_cast<uint16_t>(bits >> 16));
  PushWord(cache, static_cast<uint16_t>(bits & 0xFFFF));
}

// Layer numbers start at 1, so `first` == 0 cannot be a run. That leaves `last` free to tell a
// closed cell from an empty one.
bool IsClosed(const ZnTileCacheCellMark& mark) { return mark.first == 0 && mark.last == kZnMarkClosed; }
bool IsEmptyRun(const ZnTileCacheCellMark& mark) { return mark.first == 0 && mark.last == 0; }

// Ends the open run of the cell as a tile: the cached one showing the same
// layers, else a new one to render.
void CloseRun(ZnTileCache* cache, uint32_t column, uint32_t row, uint8_t coverage) {
  ZnTileCacheCellMark& mark = cache->marks[row * cache->columns + column];
  ZnTileCacheCell* cell = ZnTileCell(cache, column, row);
  uint16_t found = 0;
  // A fresh run contains a layer without a number from the last frame, so no cached tile can show
  // it and the search is skipped.
  if (!mark.fresh) {
    for (uint32_t i = 0; i < cell->tiles.count && found == 0; ++i) {
      const ZnTileCacheTile& tile = cache->tiles[cell->tiles[i]];
      // Cached tiles are compared by the numbers their layers had last frame (`first_id`,
      // `last_id`), not by this frame's. If last frame's layers 2 to 4 are now 3 to 5, the tile
      // still says 2 and 4, and so do the ids.
      if (tile.list == kZnTileListInUse && tile.first == mark.first_id && tile.last == mark.last_id)
        found = cell->tiles[i];
    }
  }
  if (found != 0) {
    ZnTileTouch(cache, found);
  } else {
    // A layer new in the run leaves its first and last layers as they were,
    // so a cached tile of those two shows the run without it: it goes, or a
    // later frame would find it in place of the tile made now.
    for (uint32_t i = 0; mark.fresh && i < cell->tiles.count; ++i) {
      const ZnTileCacheTile& tile = cache->tiles[cell->tiles[i]];
      if (tile.list == kZnTileListInUse && tile.first == mark.first_id && tile.last == mark.last_id)
        ZnTileRetire(cache, cell->tiles[i]);
    }
    found = ZnTileMake(cache);
    if (found == 0) return;
    // Taken only after ZnTileMake, which may grow the tile array and leave earlier references
    // dangling. The new tile gets this frame's numbers, unlike the ids used in the search.
    ZnTileCacheTile& tile = cache->tiles[found];
    tile.first = mark.first;
    tile.last = mark.last;
    tile.column = static_cast<uint16_t>(column);
    tile.row = static_cast<uint16_t>(row);
    tile.coverage = coverage;
    tile.kind = kZnTileKindScenery;
    if (!cache->new_scenery.Push(found, 2)) ZnTileCacheMakeInvalid(cache);
  }
  const uint8_t result = cache->tiles[found].coverage;
  // A tile with coverage 0 is kept for reuse but not listed, as there is nothing of it to
  // composite.
  if (result != 0) PushWord(cache, found);
  // The run is over either way. With coverage 255 the cell closes and layers further back skip it;
  // otherwise it is empty and the next layer behind starts a new run.
  mark = ZnTileCacheCellMark{};
  if (result == 255) mark.last = kZnMarkClosed;
}

// A free sprite slot for the layer; 0 (the cache invalid) when none.
uint32_t MakeSprite(ZnTileCache* cache, const ZnTileCacheLayer& layer) {
  uint32_t slot = 0;
  while (slot < cache->sprites.count && cache->sprites[slot].renderer != nullptr) ++slot;
  if (slot == cache->sprites.count) {
    if (slot >= kZnSpriteLimit || !cache->sprites.Reserve(slot + 1, 4, kZnSpriteLimit)) {
      ZnTileCacheMakeInvalid(cache);
      return 0;
    }
    cache->sprites.count += 1;
  }
  ZnTileCacheSprite& sprite = cache->sprites[slot];
  sprite = ZnTileCacheSprite{};
  sprite.renderer = layer.renderer;
  sprite.context = layer.context;
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  // Puts the top left of the sprite's bounds at cell 128, or at cell 64 for tiles larger than 255,
  // so the grid can grow both ways before it has to shift. Size 128 gives 128 × 128 = 16384, and
  // size 256 gives 256 × 64 = 16384 too.
  sprite.x_offset = sprite.y_offset = size * (size > 255 ? 64 : 128);
  return slot + 1;
}

// Grows the sprite's grid to hold the cells [c0, c1) × [r0, r1), keeping
// every cell number within 0 .. 254: a grid that would start below 0 or end
// past 255 shifts, its tiles with it, and the offsets follow. The range
// shifts too. False (the cache invalid) without memory.
bool GrowSpriteGrid(ZnTileCache* cache, uint32_t sprite_id, ZnTileCacheSprite* sprite, ZnTileCellRange* x_range) {
  ZnTileCellRange want = *x_range;
  if (sprite->grid != nullptr) {
    if (want.c0 >= sprite->first_column && want.c1 <= sprite->end_column && want.r0 >= sprite->first_row &&
        want.r1 <= sprite->end_row)
      return true;
    // The new grid is the union of the old one and the wanted cells, so tiles outside the current
    // range are kept where they fit.
    want.c0 = std::min(want.c0, sprite->first_column);
    want.r0 = std::min(want.r0, sprite->first_row);
    want.c1 = std::max(want.c1, sprite->end_column);
    want.r1 = std::max(want.r1, sprite->end_row);
  }
  int32_t shift_x = 0;
  int32_t shift_y = 0;
  // Moves one axis back into range. Cells -2 .. 10 shift by 2 to 0 .. 12; with the grid end at
  // 255, cells 250 .. 258 shift by -3 to 247 .. 255. A span too long for the grid is cut: 10 ..
  // 300 shifts by -45 and becomes 0 .. 255, losing its first 35 cells.
  auto fit = [](int32_t* start, int32_t* end, int32_t* shift) {
    if (*start < 0) {
      *shift = -*start;
      *start = 0;
      *end = std::min(*end + *shift, kZnSpriteGridEnd);
    } else if (*end > kZnSpriteGridEnd) {
      *shift = kZnSpriteGridEnd - *end;
      *start = std::max(*start + *shift, 0);
      *end = kZnSpriteGridEnd;
    }
  };
  fit(&want.c0, &want.c1, &shift_x);
  fit(&want.r0, &want.r1, &shift_y);
  const int32_t width = want.c1 - want.c0;
  const int32_t height = want.r1 - want.r0;
  void* block = nullptr;
  if (width <= 0 || height <= 0 || !ZnMemoryAllocate(sizeof(uint16_t) * width * height, &block)) {
    ZnTileCacheMakeInvalid(cache);
    return false;
  }
  std::memset(block, 0, sizeof(uint16_t) * width * height);
  uint16_t* grid = static_cast<uint16_t*>(block);
  // Copies while the sprite still has its old grid and bounds, since ZnTileSpriteSlot looks cells
  // up through both. They are replaced only after the loop.
  for (int32_t row = sprite->first_row; sprite->grid != nullptr && row < sprite->end_row; ++row) {
    for (int32_t column = sprite->first_column; column < sprite->end_column; ++column) {
      uint16_t index = *ZnTileSpriteSlot(sprite, column, row);
      if (index == 0) continue;
      const int32_t to_column = column + shift_x;
      const int32_t to_row = row + shift_y;
      ZnTileCacheTile& tile = cache->tiles[index];
      if (to_column < want.c0 || to_column >= want.c1 || to_row < want.r0 || to_row >= want.r1) {
        ZnTileRetire(cache, index);
        // With sprite id 0, ZnTileDiscard finds no sprite for this record and so cannot clear a
        // slot of the new grid at the tile's old position.
        tile.first = 0;  // no longer in any grid
        continue;
      }
      // The record must follow its slot: ZnTileDiscard gets from tile to slot through these two
      // fields.
      tile.column = static_cast<uint16_t>(to_column);
      tile.row = static_cast<uint16_t>(to_row);
      grid[(to_row - want.r0) * width + (to_column - want.c0)] = index;
    }
  }
  (void)sprite_id;
  ZnMemoryDeallocate(sprite->grid);
  sprite->grid = grid;
  sprite->first_column = want.c0;
  sprite->first_row = want.r0;
  sprite->end_column = want.c1;
  sprite->end_row = want.r1;
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  // Moving the offset by as many cells as the grid keeps each tile in place on screen: a column
  // grows by `shift_x`, and the origin, from which the offset is subtracted, moves back by the
  // same number of pixels. The caller must work out its origin after this.
  sprite->x_offset += size * shift_x;
  sprite->y_offset += size * shift_y;
  // Shifted but not cut to the grid, so the caller has to clamp the range before using it.
  x_range->c0 += shift_x;
  x_range->c1 += shift_x;
  x_range->r0 += shift_y;
  x_range->r1 += shift_y;
  return true;
}

// Edges are added in 64 bits, as x + width may pass the 32-bit range. An empty overlap comes back
// as all zeros, so callers need only test for a zero width or height.
ZnRectangle32 Intersect(const ZnRectangle32& a, const ZnRectangle32& b) {
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0 || right <= left || bottom <= top)
    return ZnRectangle32{0, 0, 0, 0};
  return ZnRectangle32{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                       static_cast<int32_t>(bottom - top)};
}

}  // namespace

// Must run before the frame's layers are added: it makes the marks and the renumbering table they
// write to, and empties the lists they push to.
void ZnTileCacheBeginFrame(ZnTileCacheRef cache) {
  if (!cache->flushed) {
    // One entry for each scenery number of the last frame, plus the unused entry 0. After a flush
    // no old number holds, and the count of 0 set below makes every id look unknown.
    if (!cache->renumbering.Reserve(cache->last_scenery_count + 1, 4)) ZnTileCacheMakeInvalid(cache);
  }
  if (cache->renumbering.capacity != 0)
    std::memset(cache->renumbering.items, 0, sizeof(uint16_t) * cache->renumbering.capacity);
  cache->renumbering.count = cache->flushed ? 0 : std::min(cache->last_scenery_count + 1, cache->renumbering.capacity);
  ZnMemoryDeallocate(cache->marks);
  cache->marks = nullptr;
  const uint32_t cells = cache->columns * cache->rows;
  if (cells != 0) {
    void* block = nullptr;
    if (ZnMemoryAllocate(sizeof(ZnTileCacheCellMark) * cells, &block)) {
      // All zero is the empty run, so each cell starts open with no layer in it.
      std::memset(block, 0, sizeof(ZnTileCacheCellMark) * cells);
      cache->marks = static_cast<ZnTileCacheCellMark*>(block);
    } else {
      ZnTileCacheMakeInvalid(cache);
    }
  }
  // Tiles retired since the last release give up their images and become free here, so this frame
  // can reuse their records.
  ZnTileReleaseRetired(cache);
  cache->display_list.count = 0;
  cache->new_scenery.count = 0;
  cache->new_sprite.count = 0;
  cache->scenery.count = 0;
  // At this point no tile has been used in the new frame. Tiles touched or made from now on go
  // behind this one on the newest side, so those from the oldest up to the boundary are the ones
  // that may be evicted.
  cache->eviction_boundary = cache->in_use.newest;
  cache->tiles_touched = 0;
  cache->scenery_rendered = cache->sprite_rendered = cache->renderer_calls = 0;
}

// On entry `layer->id` is the number from the last frame, or 0 for a new layer; on return it is
// this frame's number, counted from 1. The caller has to keep the layer between frames for its
// tiles to be found, and add layers front to back.
uint32_t ZnTileCacheAddLayer(ZnTileCacheRef cache, ZnTileCacheLayer* layer) {
  const uint32_t id = cache->flushed ? 0 : layer->id;
  const uint32_t number = cache->scenery.count + 1;
  layer->id = number;
  if (!cache->valid || number > 0xFFFE) {
    ZnTileCacheMakeInvalid(cache);
    return number;
  }
  if (!cache->scenery.Push(ZnTileCacheSceneryLayer{layer->renderer, layer->context}, 4)) {
    ZnTileCacheMakeInvalid(cache);
    return number;
  }
  // Maps the old number to the new one. With a new layer put in front, last frame's layer 1
  // becomes number 2, so entry 1 holds 2. Entries still 0 belong to layers not added this frame.
  if (id != 0 && id < cache->renumbering.count) cache->renumbering[id] = static_cast<uint16_t>(number);
  if (cache->marks == nullptr) return number;
  const ZnTileCellRange touched = ZnTileCellsTouched(cache, layer->bounds);
  // Both conditions are needed: an opaque layer at opacity 200 still lets the layers behind it
  // show through.
  const bool closes = layer->opaque && layer->opacity == 255;
  const ZnTileCellRange inside = closes ? ZnTileCellsInside(cache, layer->bounds) : ZnTileCellRange{0, 0, 0, 0};
  for (int32_t row = touched.r0; row < touched.r1; ++row) {
    for (int32_t column = touched.c0; column < touched.c1; ++column) {
      ZnTileCacheCellMark& mark = cache->marks[row * cache->columns + column];
      // A closed cell is already hidden by something in front, so this layer does not become part
      // of any run there.
      if (IsClosed(mark)) continue;
      if (IsEmptyRun(mark)) {
        mark.first = static_cast<uint16_t>(number);
        mark.first_id = static_cast<uint16_t>(id);
        mark.fresh = false;
      }
      mark.last = static_cast<uint16_t>(number);
      mark.last_id = static_cast<uint16_t>(id);
      // A layer the cache never saw, or an id it cannot have given.
      if (id == 0 || id >= cache->renumbering.count) mark.fresh = true;
      // Only cells wholly inside the layer may close. In a cell it covers partly, layers behind
      // still show at the edge, so the run stays open.
      if (closes && column >= inside.c0 && column < inside.c1 && row >= inside.r0 && row < inside.r1)
        CloseRun(cache, column, row, 255);
      if (!cache->valid) return number;
    }
  }
  return number;
}

// Unlike scenery numbers, a sprite's id stays the same from frame to frame as long as its slot is
// in use. An unknown id, or any id after a flush, gets a new sprite, and `layer->id` is updated to
// match.
uint32_t ZnTileCacheAddSpriteLayer(ZnTileCacheRef cache, ZnTileCacheLayer* layer) {
  if (!cache->valid) return layer->id;
  uint32_t sprite_id = cache->flushed ? 0 : layer->id;
  if (ZnTileSprite(cache, sprite_id) == nullptr) sprite_id = 0;
  if (sprite_id == 0) sprite_id = MakeSprite(cache, *layer);
  layer->id = sprite_id;
  if (sprite_id == 0) return 0;
  // Looked up after MakeSprite, which may grow the sprite array and move its items.
  ZnTileCacheSprite* sprite = ZnTileSprite(cache, sprite_id);
  sprite->renderer = layer->renderer;
  sprite->context = layer->context;
  if (cache->marks == nullptr) return sprite_id;

  const ZnRectangle viewport = cache->viewport;
  const ZnRectangle32 view = {viewport.x, viewport.y, viewport.width, viewport.height};
  const ZnRectangle32 area = Intersect(Intersect(layer->bounds, layer->clip), view);
  // A sprite with nothing visible keeps its id, grid and tiles, but adds no words and cuts no
  // runs.
  if (area.width == 0 || area.height == 0) return sprite_id;

  // The runs in front of the sprite end here.
  const ZnTileCellRange under = ZnTileCellsTouched(cache, area);
  for (int32_t row = under.r0; row < under.r1; ++row) {
    for (int32_t column = under.c0; column < under.c1; ++column) {
      const ZnTileCacheCellMark& mark = cache->marks[row * cache->columns + column];
      // These tiles must enter the list before the sprite's words. Walk goes from the end, so what
      // is pushed earlier is composited later and lands on top.
      if (!IsEmptyRun(mark) && !IsClosed(mark)) CloseRun(cache, column, row, 127);
      if (!cache->valid) return sprite_id;
    }
  }

  const int32_t size = static_cast<int32_t>(cache->tile_size);
  // The visible area in the sprite's own grid space, which moves with its bounds and not with the
  // viewport, so a moved sprite finds the same cells. With size 128, offset 16384, bounds at x 40
  // and an area at x 100, 200 wide, gx is 16444 and the columns are 128 up to, not including, 131.
  const int64_t gx = int64_t{area.x} + sprite->x_offset - layer->bounds.x;
  const int64_t gy = int64_t{area.y} + sprite->y_offset - layer->bounds.y;
  ZnTileCellRange range = {ZnTileFloorDiv(gx, size), ZnTileFloorDiv(gy, size), ZnTileCeilDiv(gx + area.width, size),
                           ZnTileCeilDiv(gy + area.height, size)};
  if (!GrowSpriteGrid(cache, sprite_id, sprite, &range)) return sprite_id;
  // Keeps the range within the grid, so that ZnTileSpriteSlot below cannot return null.
  range.c0 = std::max(range.c0, sprite->first_column);
  range.r0 = std::max(range.r0, sprite->first_row);
  range.c1 = std::min(range.c1, sprite->end_column);
  range.r1 = std::min(range.r1, sprite->end_row);

  // Where the sprite's cell (0, 0) lies in the viewport.
  const int64_t origin_x = int64_t{layer->bounds.x} - viewport.x - sprite->x_offset;
  const int64_t origin_y = int64_t{layer->bounds.y} - viewport.y - sprite->y_offset;
  auto open = [&](int64_t x, int64_t y) {
    if (x < 0 || y < 0) return false;
    const int64_t column = x / size;
    const int64_t row = y / size;
    if (column >= cache->columns || row >= cache->rows) return false;
    return !IsClosed(cache->marks[row * cache->columns + column]);
  };
  bool pushed = false;
  for (int32_t row = range.r0; row < range.r1 && cache->valid; ++row) {
    for (int32_t column = range.c0; column < range.c1 && cache->valid; ++column) {
      const int64_t x = origin_x + int64_t{column} * size;
      const int64_t y = origin_y + int64_t{row} * size;
      // Sprite tiles are as large as the cells but need not line up with them, so one overlaps at
      // most four cells, and its corners reach them all. It is left out only if each corner is in
      // a closed cell or outside the viewport. At x -50 with size 128 the right corners are at 77,
      // in column 0.
      if (!open(x, y) && !open(x + size - 1, y) && !open(x, y + size - 1) && !open(x + size - 1, y + size - 1))
        continue;
      if (!pushed) {
        // Pushed once, before the first tile listed, so a fully hidden sprite leaves no empty
        // layer. Walk meets this marker last and ends the layer on it.
        PushWord(cache, 0);
        pushed = true;
      }
      uint16_t* slot = ZnTileSpriteSlot(sprite, column, row);
      uint16_t index = *slot;
      // A slot may still point at a retired tile, whose content is no longer valid; that one is
      // replaced by a new tile.
      if (index != 0 && cache->tiles[index].list == kZnTileListInUse) {
        ZnTileTouch(cache, index);
      } else {
        index = ZnTileMake(cache);
        if (index == 0) return sprite_id;
        ZnTileCacheTile& tile = cache->tiles[index];
        // For sprite tiles `first` holds the sprite id, not a layer number. ZnTileDiscard uses it
        // to find the grid.
        tile.first = static_cast<uint16_t>(sprite_id);
        tile.last = 0;
        tile.column = static_cast<uint16_t>(column);
        tile.row = static_cast<uint16_t>(row);
        tile.coverage = layer->opaque ? 255 : 127;
        tile.kind = kZnTileKindSprite;
        *slot = index;
        if (!cache->new_sprite.Push(index, 2)) ZnTileCacheMakeInvalid(cache);
      }
      if (cache->tiles[index].coverage != 0) PushWord(cache, index);
    }
  }
  if (pushed) {
    // The header follows the tiles because the list is read from its end, where Walk needs it
    // first. Opacity goes in the high byte and ink in the low one.
    PushWord(cache, static_cast<uint16_t>(layer->ink | (layer->opacity << 8)));
    Push32(cache, layer->clip.height);
    Push32(cache, layer->clip.width);
    Push32(cache, layer->clip.y);
    Push32(cache, layer->clip.x);
    Push32(cache, static_cast<int32_t>(std::clamp<int64_t>(origin_y, INT32_MIN, INT32_MAX)));
    Push32(cache, static_cast<int32_t>(std::clamp<int64_t>(origin_x, INT32_MIN, INT32_MAX)));
    PushWord(cache, 0);
  }
  // Only a sprite laid over with source over hides what is behind it: every
  // other ink combines with it.
  const bool covers = layer->ink == kZnInkSrcCopy || layer->ink == kZnInkBlendSrcOver;
  if (layer->opaque && layer->opacity == 255 && covers) {
    const ZnTileCellRange inside = ZnTileCellsInside(cache, area);
    for (int32_t row = inside.r0; row < inside.r1; ++row) {
      for (int32_t column = inside.c0; column < inside.c1; ++column) {
        ZnTileCacheCellMark& mark = cache->marks[row * cache->columns + column];
        // Resetting the mark loses no layers: runs open in these cells were already closed as
        // tiles above.
        mark = ZnTileCacheCellMark{};
        mark.last = kZnMarkClosed;
      }
    }
  }
  return sprite_id;
}

void ZnTileCacheEndFrame(ZnTileCacheRef cache) {
  // Without marks, a layer added after this is still numbered but reaches no cell.
  ZnMemoryDeallocate(cache->marks);
  cache->marks = nullptr;
  if (cache->valid) {
    const ZnTileCacheCompositor& compositor = cache->compositor;
    if (compositor.create_tile == nullptr) ZnTileCacheMakeInvalid(cache);
    // Each step may make the cache invalid, so each tests the flag again and the rest are skipped
    // after a failure.
    if (cache->valid && compositor.begin_frame != nullptr && !compositor.begin_frame(compositor.context))
      ZnTileCacheMakeInvalid(cache);
    if (cache->valid) ZnTileRenderSprites(cache);
    if (cache->valid) ZnTileRenderScenery(cache);
    if (cache->valid) ZnTileRenumber(cache);
    if (cache->valid && compositor.end_frame != nullptr && !compositor.end_frame(compositor.context))
      ZnTileCacheMakeInvalid(cache);
  }
  // Sizes the renumbering table of the next frame, whose layers come back with this frame's
  // numbers as ids.
  cache->last_scenery_count = cache->scenery.count;
  // From here the ids given out in this frame count as known again.
  cache->flushed = false;
}
