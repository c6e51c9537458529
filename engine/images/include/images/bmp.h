// BMP: reading Windows and OS/2 bitmap files through the loader of format
// code 5 (every common header size, palettes of 1 to 8 bits, 16, 24 and
// 32-bit pixels, bit-field masks, RLE4 and RLE8), and writing uncompressed
// files, indexed when the picture has at most 256 colours.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"

bool ZnBMPWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
