// Compositing the display list, from its last word to its first: scenery
// and sprite tiles through the compositor's tile and colour entries, and
// each sprite layer between a begin layer from its header and an end layer.
// Snapshots composite the same list into a raster of their own.
#include <algorithm>
#include <cstring>

#include "tiles/tile_cache_private.h"

namespace {

// Relies on Push32 appending the high word first, so from the end the low one turns up before it.
// For -2 the list holds 0xFFFF, 0xFFFE; this reads 0xFFFE, then 0xFFFF, and joins them to
// 0xFFFFFFFE, which is -2 again. Leaves `x_at` on the last word read.
int32_t Read32(const uint16_t* words, uint32_t* x_at) {
  // Read backwards: the low word comes first.
  const uint32_t low = words[--*x_at];
  const uint32_t high = words[--*x_at];
  return static_cast<int32_t>((high << 16) | low);
}

bool Walk(ZnTileCache* cache) {
  const ZnTileCacheCompositor& compositor = cache->compositor;
  const uint16_t* words = cache->display_list.items;
  const int32_t size = static_cast<int32_t>(cache->tile_size);
  int64_t origin_x = 0;
  int64_t origin_y = 0;
  bool in_layer = false;
  uint32_t at = cache->display_list.count;
  while (at > 0) {
    const uint16_t word = words[--at];
    // Zero can stand for a marker because ZnTileMake never hands out record 0. Outside a layer it
    // starts a header, inside one it ends the layer.
    if (word == 0) {
      if (in_layer) {
        in_layer = false;
        origin_x = origin_y = 0;
        if (compositor.end_layer != nullptr && !compositor.end_layer(compositor.context)) return false;
        continue;
      }
      // A header is six 32-bit values and one word of ink and opacity: 6 × 2 + 1 = 13 words. The
      // reads below must mirror the pushes at the end of ZnTileCacheAddSpriteLayer, in reverse.
      if (at < 13) return false;
      origin_x = Read32(words, &at);
      origin_y = Read32(words, &at);
      const int32_t x = Read32(words, &at);
      const int32_t y = Read32(words, &at);
      const int32_t width = Read32(words, &at);
      const int32_t height = Read32(words, &at);
      const uint16_t ink_opacity = words[--at];
      // ZnRectangle has 16-bit fields, so values are limited before the casts: a width of 70000
      // becomes 65535 instead of wrapping to 4464.
      const ZnRectangle clip = {static_cast<int16_t>(std::clamp(x, -32768, 32767)),
                                static_cast<int16_t>(std::clamp(y, -32768, 32767)),
                                static_cast<uint16_t>(std::clamp(width, 0, 65535)),
                                static_cast<uint16_t>(std::clamp(height, 0, 65535))};
      in_layer = true;
      if (compositor.begin_layer != nullptr &&
          !compositor.begin_layer(compositor.context, clip, static_cast<uint8_t>(ink_opacity >> 8),
                                  static_cast<uint8_t>(ink_opacity & 0xFF)))
        return false;
      continue;
    }
    if (word >= cache->tiles.count) continue;
    const ZnTileCacheTile& tile = cache->tiles[word];
    const int64_t tile_x = origin_x + int64_t{tile.column} * size;
    const int64_t tile_y = origin_y + int64_t{tile.row} * size;
    if (tile_x < INT32_MIN || tile_x > INT32_MAX || tile_y < INT32_MIN || tile_y > INT32_MAX) continue;
    // For a solid tile `image` holds a colour, not a handle, so it must go to the colour entry.
    if (tile.solid) {
      if (tile.coverage == 0) continue;
      if (compositor.composite_colour != nullptr &&
          !compositor.composite_colour(compositor.context, static_cast<int32_t>(tile_x), static_cast<int32_t>(tile_y),
                                       static_cast<uint32_t>(tile.image)))
        return false;
    } else if (tile.image != 0) {
      if (compositor.composite_tile != nullptr &&
          !compositor.composite_tile(compositor.context, static_cast<int32_t>(tile_x), static_cast<int32_t>(tile_y),
                                     tile.image))
        return false;
    }
  }
  return true;
}

}  // namespace

bool ZnTileCacheComposite(ZnTileCacheRef cache, ZnStackSurface* surface, const ZnGEdgeRectangle& area) {
  if (!cache->valid) return false;
  const ZnTileCacheCompositor& compositor = cache->compositor;
  if (compositor.begin_composite != nullptr && !compositor.begin_composite(compositor.context, surface, area))
    return false;
  // Once begin_composite has succeeded, end_composite runs even if the walk failed, so the pair
  // stays balanced. Either failure makes the result false.
  const bool walked = Walk(cache);
  const bool ended = compositor.end_composite == nullptr || compositor.end_composite(compositor.context, surface);
  return walked && ended;
}

bool ZnTileCacheSnapshot(ZnTileCacheRef cache, const ZnRectangle& area, uint16_t width, uint16_t height,
                         ZnGImageRef* r_image) {
  const ZnTileCacheCompositor& compositor = cache->compositor;
  if (!cache->valid || compositor.begin_snapshot == nullptr || compositor.end_snapshot == nullptr) return false;
  if (width == 0 || height == 0) return false;
  void* block = nullptr;
  const size_t bytes = size_t{width} * height * 4;
  if (!ZnMemoryAllocate(bytes, &block)) return false;
  // Pixels no tile reaches stay zero in the snapshot.
  std::memset(block, 0, bytes);
  ZnGRaster raster = {kZnGRasterFormatxRGB, width, height, uint32_t{width} * 4, block};
  bool made = compositor.begin_snapshot(compositor.context, area, width, height, &raster);
  if (made) {
    made = Walk(cache);
    // The call stands before `&& made` so that end_snapshot still runs after a failed walk;
    // swapped, short-circuiting would skip it.
    made = compositor.end_snapshot(compositor.context, area, width, height, &raster) && made;
  }
  // The image is made from a copy of the raster, which is why the block can be freed right after,
  // whether or not the snapshot succeeded.
  if (made) made = ZnGImageCreateWithRasterCopy(raster, r_image);
  ZnMemoryDeallocate(block);
  return made;
}
