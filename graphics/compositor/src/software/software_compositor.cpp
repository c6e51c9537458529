// The software compositor: tiles are plain blocks of premultiplied pixels,
// and compositing blends them, or a row of one colour, straight into the
// locked pixels of the surface through the blit kernel of the current
// layer's ink at its opacity.
#include <algorithm>
#include <cstring>

#include "compositor/software_compositor.h"
#include "foundation/value.h"
#include "graphics/ink_kernels.h"
#include "graphics/region.h"
#include "render/engine_regions.h"

namespace {

// Once installed, the callbacks share one state record that a composite passes through in a fixed
// order. Beginning a composite locks the surface and records the locked area, the raster and the
// tile size; beginning a layer narrows the clip and picks kernel and opacity; each tile or colour
// is then cut to that clip and blended; ending the composite unlocks the pixels. Tile images are
// separate heap blocks whose address is the handle, so the state keeps no list of them and the
// cache must release each one itself.
constexpr uint32_t kSourceOverInk = 3;

struct ZnSoftwareCompositor {
  ZnTileCacheRef cache;
  int32_t tile_size;
  // Also the origin of target.pixels: the raster's first pixel stands for the top left corner of
  // this rectangle, and Destination subtracts it.
  ZnGIntegerRectangle locked;  // the locked part of the surface
  ZnGRaster target;
  ZnGIntegerRectangle clip;
  ZnInkKernel kernel;
  uint8_t opacity;
  // Null until CompositeColour first needs it in a composite; row_colour tells what a non-null row
  // is filled with.
  uint32_t* row;  // one row of tile-size pixels of one colour
  uint32_t row_colour;
};

ZnSoftwareCompositor* Of(void* context) { return static_cast<ZnSoftwareCompositor*>(context); }

// The edges are added in 64 bits because a position plus a size can pass the 32-bit range, as
// 2147483000 + 1000 does. Rectangles that only touch count as disjoint, and an empty result is all
// zero, so callers need test only the width or height.
ZnGIntegerRectangle Intersect(const ZnGIntegerRectangle& a, const ZnGIntegerRectangle& b) {
  const int64_t left = std::max<int64_t>(a.x, b.x);
  const int64_t top = std::max<int64_t>(a.y, b.y);
  const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return ZnGIntegerRectangle{0, 0, 0, 0};
  return ZnGIntegerRectangle{static_cast<int32_t>(left), static_cast<int32_t>(top),
                             static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top)};
}

ZnGIntegerRectangle FromShort(const ZnRectangle& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

void FreeRow(ZnSoftwareCompositor* state) {
  ZnMemoryDeallocate(state->row);
  state->row = nullptr;
  state->row_colour = 0;
}

// Frees the row and the state but no tile block, so the cache has to release its tiles before it
// calls this.
void Destroy(void* context) {
  ZnSoftwareCompositor* state = Of(context);
  FreeRow(state);
  ZnMemoryDeallocate(state);
}

// Packs the rows without padding, whatever the stride of the incoming pixels, and CompositeTile
// relies on that when it uses size * 4 as the source stride. A tile of 128 takes 128 * 128 * 4 =
// 65536 bytes. The handle is written only on success.
bool CopyTile(void*, uint32_t size, const void* pixels, uint32_t stride, ZnTileCacheTileHandle* r_tile) {
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t{size} * size * 4, &block)) return false;
  for (uint32_t row = 0; row < size; ++row)
    std::memcpy(static_cast<uint8_t*>(block) + size_t{row} * size * 4,
                static_cast<const uint8_t*>(pixels) + size_t{row} * stride, size_t{size} * 4);
  *r_tile = reinterpret_cast<ZnTileCacheTileHandle>(block);
  return true;
}

void FreeTile(void*, ZnTileCacheTileHandle tile) { ZnMemoryDeallocate(reinterpret_cast<void*>(tile)); }

// The state outside a layer: the whole locked area, full opacity, source over. It reads locked,
// which must therefore be set first.
void UseSourceOver(ZnSoftwareCompositor* state) {
  state->clip = state->locked;
  state->opacity = 255;
  state->kernel = ZnInkKernelTable[kSourceOverInk];
}

bool BeginComposite(void* context, ZnStackSurface* surface, const ZnGEdgeRectangle& area) {
  ZnSoftwareCompositor* state = Of(context);
  if (surface == nullptr) return false;
  const ZnGIntegerRectangle wanted = ZnGRegionRectangleFromBounds(&area);
  ZnGRaster raster{};
  ZnGIntegerRectangle locked{};
  // On a failed lock the state still describes the previous composite, so nothing may be drawn
  // after a false answer.
  if (!surface->LockPixels(wanted, &raster, &locked)) return false;
  state->target = raster;
  // The row is as long as the tile size of the composite that made it, and that size may have
  // changed since; dropping it here makes CompositeColour allocate one of the right length.
  FreeRow(state);
  state->tile_size = static_cast<int32_t>(ZnTileCacheGetTileSize(state->cache));
  state->locked = FromShort(ZnRectToShortRect(ZnRectangle32{locked.x, locked.y, locked.width, locked.height}));
  UseSourceOver(state);
  return true;
}

bool EndComposite(void* context, ZnStackSurface* surface) {
  ZnSoftwareCompositor* state = Of(context);
  surface->UnlockPixels(state->locked, state->target);
  return true;
}

bool BeginLayer(void* context, const ZnRectangle& clip, uint8_t opacity, uint8_t ink) {
  ZnSoftwareCompositor* state = Of(context);
  // Cutting the layer's clip to the locked area keeps the kernels inside the pixels the surface
  // handed out, since drawing checks nothing but state->clip.
  state->clip = Intersect(state->locked, FromShort(clip));
  state->opacity = opacity;
  // An ink beyond the table draws as source over.
  state->kernel = ZnInkKernelTable[ink < kZnInkCount ? ink : kSourceOverInk];
  return true;
}

bool EndLayer(void* context) {
  UseSourceOver(Of(context));
  return true;
}

// With the locked area at (100, 50) and a stride of 2048, a rectangle at (164, 82) starts 32 *
// 2048 + 64 * 4 = 65792 bytes into the raster. The rectangle must lie within the locked area.
uint8_t* Destination(ZnSoftwareCompositor* state, const ZnGIntegerRectangle& rect) {
  return static_cast<uint8_t*>(state->target.pixels) + static_cast<ptrdiff_t>(rect.y - state->locked.y) * state->target.stride +
         static_cast<ptrdiff_t>(rect.x - state->locked.x) * 4;
}

bool CompositeTile(void* context, int32_t x, int32_t y, ZnTileCacheTileHandle tile) {
  ZnSoftwareCompositor* state = Of(context);
  const int32_t size = state->tile_size;
  const ZnGIntegerRectangle rect = Intersect(ZnGIntegerRectangle{x, y, size, size}, state->clip);
  if (rect.width == 0 || rect.height == 0) return true;
  // Skips the part of the tile that the clip cuts off above and to the left. For a tile of 128 at
  // (0, 0) and a clip starting at (16, 8) that is (8 * 128 + 16) * 4 = 4160 bytes.
  const uint8_t* source = reinterpret_cast<const uint8_t*>(tile) +
                          (static_cast<ptrdiff_t>(rect.y - y) * size + (rect.x - x)) * 4;
  state->kernel(Destination(state, rect), static_cast<int32_t>(state->target.stride), source, size * 4,
                static_cast<uint32_t>(rect.width), static_cast<uint32_t>(rect.height), state->opacity);
  return true;
}

bool CompositeColour(void* context, int32_t x, int32_t y, uint32_t colour) {
  ZnSoftwareCompositor* state = Of(context);
  const int32_t size = state->tile_size;
  if (state->row == nullptr) {
    void* block = nullptr;
    if (!ZnMemoryAllocate(size_t(size) * 4, &block)) return false;
    state->row = static_cast<uint32_t*>(block);
    // Filling with 0 makes the new row agree with row_colour, so the comparison below stays right
    // even when the first colour asked for is 0.
    std::fill(state->row, state->row + size, 0u);
    state->row_colour = 0;
  }
  if (colour != state->row_colour) {
    std::fill(state->row, state->row + size, colour);
    state->row_colour = colour;
  }
  const ZnGIntegerRectangle rect = Intersect(ZnGIntegerRectangle{x, y, size, size}, state->clip);
  uint8_t* destination = Destination(state, rect);
  for (int32_t row = 0; row < rect.height; ++row) {
    // The source is a single row, so the kernel gets a height of 1 and the same row is blended
    // again for each line of the destination.
    state->kernel(destination, static_cast<int32_t>(state->target.stride), state->row, size * 4,
                  static_cast<uint32_t>(rect.width), 1, state->opacity);
    destination += state->target.stride;
  }
  return true;
}

}  // namespace

bool ZnTileCacheInstallSoftwareCompositor(ZnTileCacheRef cache, ZnTileCacheCompositor* r_table) {
  *r_table = ZnTileCacheCompositor{};
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnSoftwareCompositor), &block) || block == nullptr) return false;
  // Zeroing leaves row null, which CompositeColour reads as not yet made.
  std::memset(block, 0, sizeof(ZnSoftwareCompositor));
  ZnSoftwareCompositor* state = static_cast<ZnSoftwareCompositor*>(block);
  // A borrowed pointer, used to read the tile size at each composite; the cache must outlive this
  // state.
  state->cache = cache;
  r_table->context = state;
  r_table->destroy = Destroy;
  r_table->create_tile = CopyTile;
  r_table->release_tile = FreeTile;
  r_table->begin_composite = BeginComposite;
  r_table->end_composite = EndComposite;
  r_table->begin_layer = BeginLayer;
  r_table->end_layer = EndLayer;
  r_table->composite_tile = CompositeTile;
  r_table->composite_colour = CompositeColour;
  return true;
}

