// Palette images: one 8-bit index per pixel into a table of up to 256
// colours with 16-bit channels (an 8-bit value c is kept as c × 257), and
// an optional index that stands for a fully transparent pixel.
#pragma once

#include <cstdint>

#include "images/bitmap.h"

struct ZnImageIndexedColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

constexpr uint32_t kZnImageIndexedMaxColors = 256;
// The transparent index of an image without one.
constexpr uint32_t kZnImageIndexedNoTransparent = 256;

struct ZnImageIndexed {
  uint32_t width;
  uint32_t height;
  uint32_t stride;  // bytes per row (the width)
  uint8_t* indices;
  uint32_t color_count;
  uint32_t transparent_index;
  ZnImageIndexedColor* colors;
};

// Zeroed indices, 256 zeroed colours, count 0, no transparent index.
bool ZnImageIndexedCreate(uint32_t width, uint32_t height, ZnImageIndexed** r_image);
// Null is ignored.
void ZnImageIndexedFree(ZnImageIndexed* image);
bool ZnImageIndexedHasTransparency(const ZnImageIndexed* image);
// Appends a transparent entry (white) unless there is one; false when the
// palette is full.
bool ZnImageIndexedAddTransparent(ZnImageIndexed* image);
// The exact conversion: false when a pixel has partial alpha or there are
// more than 256 colours (the transparent entry included, unless fully
// transparent pixels are to be index 0).
bool ZnImageIndexedFromBitmapExact(const ZnImageBitmap* bitmap, bool transparent_as_zero, ZnImageIndexed** r_image);
// The exact conversion, else a reduction to the first 255 colours of the
// default palette, dithered when asked.
bool ZnImageIndexedFromBitmap(const ZnImageBitmap* bitmap, bool dither, ZnImageIndexed** r_image);
// Opaque pixels of the entries; the transparent index becomes 0.
bool ZnImageIndexedToBitmap(const ZnImageIndexed* image, ZnImageBitmap** r_bitmap);

// The 8-bit value of a 16-bit channel.
inline uint8_t ZnImageChannel8(uint16_t channel) { return uint8_t(channel >> 8); }
