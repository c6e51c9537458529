// Mapping pixels to a palette, plainly or with serpentine Floyd-Steinberg
// error diffusion, and the alpha dither of cursors.
#include <algorithm>
#include <cstring>

#include "foundation/value.h"
#include "images/quantise.h"
#include "quantise/nearest_color.h"

namespace {

// The share of an error: (e × w + 8) / 16, truncated toward zero.
inline int32_t Share(int32_t error, int32_t weight) { return (error * weight + 8) / 16; }

// Walks the rows alternately left to right and right to left with two
// error rows of `channels` values a pixel; visit(pixel index, current
// errors, spread) handles one pixel and calls spread(errors) to pass its
// error on.
template <typename Visit>
bool Serpentine(uint32_t width, uint32_t height, uint32_t channels, Visit visit) {
  int32_t* rows = nullptr;
  if (!ZnMemoryNewArray(size_t(width) * channels * 2, rows)) return false;
  int32_t* current = rows;
  int32_t* next = rows + size_t(width) * channels;
  for (uint32_t y = 0; y < height; ++y) {
    const bool forward = y % 2 == 0;
    const bool last_row = y + 1 == height;
    for (uint32_t i = 0; i < width; ++i) {
      const uint32_t x = forward ? i : width - 1 - i;
      const bool first = i == 0, last = i + 1 == width;
      const int32_t ahead = forward ? 1 : -1;
      auto spread = [&](const int32_t* error) {
        for (uint32_t c = 0; c < channels; ++c) {
          if (!last) current[(x + ahead) * channels + c] += Share(error[c], 7);
          if (last_row) continue;
          if (!first) next[(x - ahead) * channels + c] += Share(error[c], 3);
          next[x * channels + c] += Share(error[c], 5);
          if (!last) next[(x + ahead) * channels + c] += Share(error[c], 1);
        }
      };
      visit(x, y, current + size_t(x) * channels, spread);
    }
    std::memset(current, 0, sizeof(int32_t) * width * channels);
    std::swap(current, next);
  }
  ZnMemoryDeleteArray(rows);
  return true;
}

// Pictures of at least this many pixels go through the nearest-colour
// cache.
constexpr uint64_t kCachedPixels = uint64_t{1} << 18;

}  // namespace

bool ZnImageBitmapToIndexed(const ZnImageBitmap* bitmap, const ZnImageIndexedColor* colors, uint32_t count,
                            bool dither, bool transparency, ZnImageIndexed** r_image) {
  const uint32_t* squares = ZnImageSquaredDifferences();
  if (squares == nullptr) return false;
  ZnImageIndexed* image = nullptr;
  if (!ZnImageIndexedCreate(bitmap->width, bitmap->height, &image)) return false;
  const uint32_t entries = std::min(count, kZnImageIndexedMaxColors);
  for (uint32_t i = 0; i < entries; ++i) image->colors[i] = colors[i];
  image->color_count = entries;
  bool ok = true;
  // A fully transparent pixel under the transparency flag gets the
  // transparent entry, added on first need.
  auto unmapped = [&](uint32_t pixel, uint8_t* r_index) {
    if (!transparency || (pixel >> 24) != 0) return false;
    if (!ZnImageIndexedAddTransparent(image)) ok = false;
    *r_index = uint8_t(image->transparent_index);
    return true;
  };
  // Large pictures look each colour up once; small ones search directly,
  // sparing the cache's tables.
  const bool cached = uint64_t{bitmap->width} * bitmap->height >= kCachedPixels;
  ZnImageNearestCache cache(squares, colors, entries);
  auto nearest = [&](uint32_t red, uint32_t green, uint32_t blue) {
    return cached ? cache.Find(red, green, blue) : ZnImageNearestWithTable(squares, red, green, blue, colors, entries);
  };
  if (!dither) {
    for (uint32_t y = 0; ok && y < bitmap->height; ++y) {
      const uint32_t* row = ZnImageBitmapRow(bitmap, y);
      uint8_t* indices = image->indices + size_t(image->stride) * y;
      for (uint32_t x = 0; ok && x < bitmap->width; ++x) {
        if (unmapped(row[x], &indices[x])) continue;
        indices[x] = uint8_t(nearest(ZnImagePixelRed(row[x]), ZnImagePixelGreen(row[x]), ZnImagePixelBlue(row[x])));
      }
    }
  } else {
    ok = Serpentine(bitmap->width, bitmap->height, 3, [&](uint32_t x, uint32_t y, const int32_t* error, auto spread) {
      if (!ok) return;
      uint32_t pixel = ZnImageBitmapRow(bitmap, y)[x];
      uint8_t* index = image->indices + size_t(image->stride) * y + x;
      if (unmapped(pixel, index)) return;
      int32_t v[3] = {std::clamp(int32_t(ZnImagePixelRed(pixel)) + error[0], 0, 255),
                      std::clamp(int32_t(ZnImagePixelGreen(pixel)) + error[1], 0, 255),
                      std::clamp(int32_t(ZnImagePixelBlue(pixel)) + error[2], 0, 255)};
      const uint32_t found = nearest(uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2]));
      *index = uint8_t(found);
      const ZnImageIndexedColor& entry = colors[found];
      int32_t e[3] = {v[0] - ZnImageChannel8(entry.red), v[1] - ZnImageChannel8(entry.green),
                      v[2] - ZnImageChannel8(entry.blue)};
      spread(e);
    }) && ok;
  }
  if (!ok) {
    ZnImageIndexedFree(image);
    return false;
  }
  *r_image = image;
  return true;
}

bool ZnImageBitmapDitherAlpha(ZnImageBitmap* bitmap) {
  bool dithered = Serpentine(bitmap->width, bitmap->height, 1, [&](uint32_t x, uint32_t y, const int32_t* error, auto spread) {
    uint32_t& pixel = ZnImageBitmapRow(bitmap, y)[x];
    int32_t v = int32_t(pixel >> 24) + error[0];
    bool on = v > 127;
    pixel = (pixel & 0x00FFFFFFu) | (on ? 0xFF000000u : 0);
    int32_t e = on ? v - 255 : v;
    spread(&e);
  });
  if (dithered) {
    bitmap->has_alpha = false;
    ZnImageBitmapCheckTransparency(bitmap);
  }
  return dithered;
}
