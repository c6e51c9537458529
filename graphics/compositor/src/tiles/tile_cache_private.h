// The tile cache's records, shared by its rooms: the records and lists
// (tile_records.cpp), the settings and change reports (tile_cache.cpp), the
// frame (tile_frame.cpp), the rendering of missing tiles
// (tile_rendering.cpp) and the composite walk (tile_composite.cpp).
#pragma once

#include <cstdint>

#include "compositor/tile_cache.h"
#include "tiles/grow_array.h"

constexpr uint32_t kZnTileLimit = 0x10000;     // records, index 0 reserved
constexpr uint32_t kZnSpriteLimit = 0x10000;   // sprite slots
constexpr uint16_t kZnMarkClosed = 0xFFFF;     // mark.last of a cell an opaque layer closed
constexpr int32_t kZnSpriteGridEnd = 255;      // sprite cells are 0 .. 254

enum ZnTileList : uint8_t { kZnTileListFree = 0, kZnTileListInUse = 1, kZnTileListRetired = 2 };
enum ZnTileKind : uint8_t { kZnTileKindScenery = 0, kZnTileKindSprite = 1 };

struct ZnTileCacheTile {
  uint16_t first;  // scenery: front layer of the run; sprite: sprite id
  uint16_t last;   // scenery: back layer of the run; sprite: 0
  uint16_t older;
  uint16_t newer;
  uint16_t column;  // scenery: cell of the viewport grid; sprite: of its own grid
  uint16_t row;
  uint8_t coverage;  // 0 nothing to draw, 127 partly transparent, 255 opaque
  uint8_t solid;     // every pixel the same: image is that pixel
  uint8_t list;      // ZnTileList
  uint8_t kind;      // ZnTileKind
  ZnTileCacheTileHandle image;
};

struct ZnTileCacheCell {
  ZnGrowArray<uint16_t> tiles;
};

// This frame's open run of scenery layers in a cell: {0, 0} empty,
// {0, kZnMarkClosed} closed by an opaque tile. `fresh` notes that a layer of
// the run is new this frame, so no cached tile can show it.
struct ZnTileCacheCellMark {
  uint16_t first;
  uint16_t last;
  uint16_t first_id;
  uint16_t last_id;
  bool fresh;
};

struct ZnTileCacheSprite {
  ZnTileCacheRenderer renderer;  // null: a free slot
  void* context;
  int32_t x_offset;
  int32_t y_offset;
  int32_t first_column;  // of its grid, 0 .. 255
  int32_t first_row;
  int32_t end_column;
  int32_t end_row;
  uint16_t* grid;  // (end - first) columns × rows of tile indices
};

struct ZnTileList2 {
  uint16_t newest;
  uint16_t oldest;
};

struct ZnTileCacheSceneryLayer {
  ZnTileCacheRenderer renderer;
  void* context;
};

struct ZnTileCache {
  bool valid;
  bool flushed;
  uint32_t tile_size;
  uint32_t cached_bytes;
  uint32_t cache_limit;
  uint32_t compositor_type;
  ZnTileCacheCompositor compositor;
  ZnRectangle viewport;
  uint32_t columns;
  uint32_t rows;
  ZnTileCacheCell* cells;  // columns × rows
  ZnGrowArray<ZnTileCacheSprite> sprites;
  ZnGrowArray<ZnTileCacheTile> tiles;  // count: the next never-used index
  uint32_t tiles_touched;
  uint32_t tile_limit;
  ZnTileList2 in_use;
  ZnTileList2 retired;
  ZnTileList2 free_list;
  uint16_t eviction_boundary;
  ZnGrowArray<uint16_t> display_list;
  ZnGrowArray<uint16_t> renumbering;
  uint32_t last_scenery_count;
  ZnGrowArray<ZnTileCacheSceneryLayer> scenery;
  ZnGrowArray<uint16_t> new_scenery;
  ZnGrowArray<uint16_t> new_sprite;
  ZnTileCacheCellMark* marks;
  // What the last frame did, for tests and benchmarks.
  uint32_t scenery_rendered;
  uint32_t sprite_rendered;
  uint32_t renderer_calls;
};

// --- Records and lists (tile_records.cpp) ---
uint32_t ZnTileBytes(const ZnTileCache* cache);
void ZnTileUnlink(ZnTileCache* cache, ZnTileList2* list, uint16_t index);
void ZnTilePushNewest(ZnTileCache* cache, ZnTileList2* list, uint16_t index);
// A new record at the newest end of the in-use list, counted as touched;
// 0 (and the cache invalid) when none can be had.
uint16_t ZnTileMake(ZnTileCache* cache);
// Moves an in-use tile to the newest end, counted as touched.
void ZnTileTouch(ZnTileCache* cache, uint16_t index);
// Takes an in-use tile out of use until the next frame releases it.
void ZnTileRetire(ZnTileCache* cache, uint16_t index);
// Drops the tile's image and removes it from its cell or sprite grid.
void ZnTileDiscard(ZnTileCache* cache, uint16_t index);
// Releases every retired tile into the free list.
void ZnTileReleaseRetired(ZnTileCache* cache);
// Evicts the oldest tiles until an image of one more tile fits; false (and
// the cache invalid) when only tiles of this frame are left.
bool ZnTileMakeRoom(ZnTileCache* cache);
void ZnTileEvictOldest(ZnTileCache* cache);
void ZnTileCacheMakeInvalid(ZnTileCache* cache);

// --- Cells and sprites ---
ZnTileCacheCell* ZnTileCell(ZnTileCache* cache, uint32_t column, uint32_t row);
bool ZnTileCellAdd(ZnTileCacheCell* cell, uint16_t index);
void ZnTileCellRemove(ZnTileCacheCell* cell, uint16_t index);
ZnTileCacheSprite* ZnTileSprite(ZnTileCache* cache, uint32_t sprite);
uint16_t* ZnTileSpriteSlot(ZnTileCacheSprite* sprite, int32_t column, int32_t row);

// The cells a rectangle touches (rounded outwards) or lies wholly over
// (rounded inwards), clipped to the grid: [c0, c1) × [r0, r1).
struct ZnTileCellRange {
  int32_t c0, r0, c1, r1;
};
ZnTileCellRange ZnTileCellsTouched(const ZnTileCache* cache, const ZnRectangle32& rect);
ZnTileCellRange ZnTileCellsInside(const ZnTileCache* cache, const ZnRectangle32& rect);
int32_t ZnTileFloorDiv(int64_t value, int32_t size);
int32_t ZnTileCeilDiv(int64_t value, int32_t size);

// --- Rendering (tile_rendering.cpp) ---
void ZnTileRenderSprites(ZnTileCache* cache);
void ZnTileRenderScenery(ZnTileCache* cache);
// Gives the cells' cached tiles this frame's layer numbers and adds the
// frame's new scenery tiles to their cells.
void ZnTileRenumber(ZnTileCache* cache);
