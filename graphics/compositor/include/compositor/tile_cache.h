// The tile cache: a stack window cut into square tiles that keep rendered
// runs of layers between frames. Each frame the caller lists its layers
// front to back (scenery for static content, sprites for content that
// moves, scrolls or fades), the cache renders only the tiles it does not
// hold, builds a display list and composites it onto the window's surface
// through a compositor, a table of callbacks it never looks into.
//
// A frame: flush when not valid, begin frame, add every layer front to
// back (the stack's background last, as an opaque scenery layer), end
// frame; then, while valid, composite when the window paints. Anything
// that fails (memory, a renderer or compositor answering false, a cache
// full of tiles used in this frame) clears the valid flag: the caller then
// draws directly and flushes before its next frame.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "engine/stack_window.h"
#include "graphics/context.h"
#include "graphics/geometry.h"
#include "graphics/image.h"

struct ZnTileCache;
using ZnTileCacheRef = ZnTileCache*;

// Draws a layer into a context clipped to the tiles being rendered and
// translated so that the layer draws in its own coordinates (viewport
// coordinates for scenery, the sprite's for a sprite); area is the bounding
// box of those tiles in the same coordinates. False makes the cache invalid.
using ZnTileCacheRenderer = bool (*)(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area);

// One layer of a frame.
struct ZnTileCacheLayer {
  // In: 0 for a new layer, else what the cache gave last frame; out: the
  // layer's number (scenery) or sprite id (sprite), to pass back next frame.
  uint32_t id;
  ZnRectangle32 bounds;  // what the layer draws
  bool opaque;           // the layer covers its bounds fully
  ZnRectangle32 clip;    // the visible part of the bounds
  uint8_t opacity;       // 0 .. 255
  uint8_t ink;           // engine ink, 0 .. 49
  ZnTileCacheRenderer renderer;
  void* context;
};

// A compositor's tile handle (a pointer-sized word).
using ZnTileCacheTileHandle = uintptr_t;

// The compositor table: its own context, then the callbacks, each given the
// context first. An empty entry counts as succeeding, except create tile
// (without it the cache is unusable) and the two snapshot entries (without
// them a snapshot fails).
struct ZnTileCacheCompositor {
  void* context;
  void (*destroy)(void* context);
  void (*flush)(void* context);
  bool (*begin_frame)(void* context);
  bool (*end_frame)(void* context);
  bool (*create_tile)(void* context, uint32_t tile_size, const void* pixels, uint32_t stride,
                      ZnTileCacheTileHandle* r_tile);
  void (*release_tile)(void* context, ZnTileCacheTileHandle tile);
  bool (*begin_composite)(void* context, ZnStackSurface* surface, const ZnGEdgeRectangle& area);
  bool (*end_composite)(void* context, ZnStackSurface* surface);
  bool (*begin_layer)(void* context, const ZnRectangle& clip, uint8_t opacity, uint8_t ink);
  bool (*end_layer)(void* context);
  bool (*composite_tile)(void* context, int32_t x, int32_t y, ZnTileCacheTileHandle tile);
  bool (*composite_colour)(void* context, int32_t x, int32_t y, uint32_t colour);
  bool (*begin_snapshot)(void* context, const ZnRectangle& area, uint16_t width, uint16_t height,
                         ZnGRaster* raster);
  bool (*end_snapshot)(void* context, const ZnRectangle& area, uint16_t width, uint16_t height,
                       ZnGRaster* raster);
};

enum ZnTileCacheCompositorType : uint32_t {
  kZnTileCacheCompositorNone = 0,
  kZnTileCacheCompositorSoftware = 1,
};

// --- Life and settings ----------------------------------------------------

// A valid, empty cache without a compositor (type 0).
bool ZnTileCacheCreate(uint32_t tile_size, uint32_t cache_limit, ZnTileCacheRef* r_cache);
void ZnTileCacheDestroy(ZnTileCacheRef cache);
// Flushes, destroys the current compositor and installs the one of the type
// (1, the software compositor; any other type none). False when the
// software compositor cannot be made.
bool ZnTileCacheSetCompositorType(ZnTileCacheRef cache, uint32_t type);
bool ZnTileCacheIsCompositorTypeSupported(uint32_t type);
void ZnTileCacheDeactivate(ZnTileCacheRef cache);
bool ZnTileCacheActivate(ZnTileCacheRef cache);
// Flushes first when the new limit is below the bytes now cached.
void ZnTileCacheSetCacheLimit(ZnTileCacheRef cache, uint32_t bytes);
void ZnTileCacheSetViewport(ZnTileCacheRef cache, const ZnRectangle& viewport);
void ZnTileCacheSetTileSize(ZnTileCacheRef cache, uint32_t size);
void ZnTileCacheFlush(ZnTileCacheRef cache);
// Drops every tile not used since the last frame began.
void ZnTileCacheCompact(ZnTileCacheRef cache);

bool ZnTileCacheIsValid(ZnTileCacheRef cache);
bool ZnTileCacheIsFlushed(ZnTileCacheRef cache);
uint32_t ZnTileCacheGetTileSize(ZnTileCacheRef cache);
uint32_t ZnTileCacheGetCacheLimit(ZnTileCacheRef cache);
uint32_t ZnTileCacheGetCompositorType(ZnTileCacheRef cache);
ZnRectangle ZnTileCacheGetViewport(ZnTileCacheRef cache);
// Bytes held by compositor images (tile size² × 4 each).
uint32_t ZnTileCacheGetCachedBytes(ZnTileCacheRef cache);

// --- Change reports between frames (nothing while invalid or flushed) -----

// Retires the scenery tiles under the rectangle whose run holds layer n.
void ZnTileCacheUpdateScenery(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect);
// ... whose run holds both n - 1 and n (n above 1).
void ZnTileCacheUpdateSceneryBoundary(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect);
// ... holding n under the old rectangle, and n and n + 1 under the new one.
void ZnTileCacheMoveScenery(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& old_rect,
                            const ZnRectangle32& new_rect);
// Retires the scenery tiles under the rectangle whose run holds layer n or
// any layer behind it.
void ZnTileCacheFlushSceneryBelow(ZnTileCacheRef cache, uint32_t layer, const ZnRectangle32& rect);
// The sprite's tiles under the rectangle (the sprite's own coordinates).
void ZnTileCacheUpdateSprite(ZnTileCacheRef cache, uint32_t sprite, const ZnRectangle32& rect);
void ZnTileCacheDirtySprite(ZnTileCacheRef cache, uint32_t sprite);
// The sprite's content moves by (dx, dy) without being drawn again.
void ZnTileCacheScrollSprite(ZnTileCacheRef cache, uint32_t sprite, int32_t dx, int32_t dy);
// Retires the sprite's tiles and frees its slot.
void ZnTileCacheRemoveSprite(ZnTileCacheRef cache, uint32_t sprite);

// --- Frames -----------------------------------------------------------------

void ZnTileCacheBeginFrame(ZnTileCacheRef cache);
// The layer's number, also stored in its id.
uint32_t ZnTileCacheAddLayer(ZnTileCacheRef cache, ZnTileCacheLayer* layer);
// The sprite id, also stored in the layer's id.
uint32_t ZnTileCacheAddSpriteLayer(ZnTileCacheRef cache, ZnTileCacheLayer* layer);
// Renders the missing tiles.
void ZnTileCacheEndFrame(ZnTileCacheRef cache);
// Composites the display list onto the surface; area in the surface's
// pixels. False when the surface could not be locked or a callback failed.
bool ZnTileCacheComposite(ZnTileCacheRef cache, ZnStackSurface* surface, const ZnGEdgeRectangle& area);
// Composites into an opaque raster of the size through the compositor's
// snapshot entries; false without them.
bool ZnTileCacheSnapshot(ZnTileCacheRef cache, const ZnRectangle& area, uint16_t width, uint16_t height,
                         ZnGImageRef* r_image);

// --- What tests and benchmarks look at ---------------------------------------

struct ZnTileCacheStatistics {
  uint32_t tiles_in_use;       // holding an image or a colour
  uint32_t tiles_retired;
  uint32_t tiles_touched;      // reused or made in the last frame
  uint32_t scenery_rendered;   // tiles rendered by the last frame
  uint32_t sprite_rendered;
  uint32_t renderer_calls;     // by the last frame
  uint32_t display_words;
};
void ZnTileCacheGetStatistics(ZnTileCacheRef cache, ZnTileCacheStatistics* r_statistics);
// The display list of the last frame, front to back.
const uint16_t* ZnTileCacheGetDisplayList(ZnTileCacheRef cache, uint32_t* r_count);
