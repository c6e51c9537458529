// The simplest formats: netpbm read (P1 to P6, loader code 8) and written
// (P6 for pictures, P4 for masks), X window dumps read (loader code 9, also
// tried for data nothing else names), and headerless raw pixels written.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"
#include "images/indexed.h"

// Export formats of the raw writers: the byte order of each pixel.
enum : uint32_t {
  kZnImageExportRawARGB = 18,
  kZnImageExportRawABGR = 19,
  kZnImageExportRawRGBA = 20,
  kZnImageExportRawBGRA = 21,
  kZnImageExportRawIndexed = 26,
};

// The first frame of a netpbm picture on the stream (a mask file).
bool ZnNetPBMReadBitmap(ZnSystemFileHandle* stream, ZnImageBitmap** r_bitmap);
// "P6\n%d %d\n255\n" and red, green, blue of every pixel.
bool ZnPPMWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// "P4\n%d %d\n" and a bit a pixel, set where its alpha is above 0.
bool ZnPBMWriteMask(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// Four bytes a pixel in the format's order, rows top to bottom, no padding.
bool ZnRawWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t format,
                      uint32_t* r_byte_count);
// Palette indices packed 1, 2, 4 or 8 bits each (by the number of colours),
// most significant first, each row to whole bytes; no palette, no header.
bool ZnRawWriteIndexed(const ZnImageIndexed* image, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// The same through the bitmap's exact palette; false when it has none.
bool ZnRawWriteBitmapIndexed(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
