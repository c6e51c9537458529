// PNG, the lossless format: reading through the loader of format code 2
// (every colour type and depth becomes 32-bit straight pixels, colour
// managed or gamma corrected), and writing.
//
// Both writers report the bytes they wrote; metadata (or none) carries the
// density written as pHYs.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"
#include "images/indexed.h"

// A palette PNG when the bitmap converts exactly (no partial alpha, at most
// 256 colours with the transparent one), else RGBA or RGB.
bool ZnPNGWriteBitmap(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                      uint32_t* r_byte_count);
// A palette PNG of 8-bit indices, with tRNS when there is a transparent
// index.
bool ZnPNGWriteIndexed(const ZnImageIndexed* image, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                       uint32_t* r_byte_count);
// The bitmap as PNG bytes in a new data value.
bool ZnImageBitmapEncodePNG(const ZnImageBitmap* bitmap, ZnDataRef* r_data);
