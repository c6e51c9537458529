// The stored form of a picture: its encoded bytes (GIF, JPEG, PNG, picture
// data) or the engine's own run-length form with its colour table, mask
// and planes. The compression codes are those of the paint-compression
// setting.
#pragma once

#include <cstdint>

#include "images/indexed.h"

enum : uint32_t {
  kZnImageCompressionRLE = 0,
  kZnImageCompressionGIF = 0x20000,
  kZnImageCompressionJPEG = 0x40000,
  kZnImageCompressionPNG = 0x60000,
  kZnImageCompressionPICT = 0x400000,
};

struct ZnImageCompressed {
  uint32_t compression;
  uint8_t* data;
  uint32_t data_size;
  uint32_t width;
  uint32_t height;
  uint32_t depth;  // run-length: 8 for palette layouts, 32 for full colour
  ZnImageIndexedColor* colors;
  uint32_t color_count;  // also the number of planes
  uint8_t* mask;
  uint32_t mask_size;
  uint8_t** planes;
  uint32_t* plane_sizes;
};

// A zeroed record with the compression.
bool ZnImageCompressedCreate(uint32_t compression, ZnImageCompressed** r_record);
// A deep copy: data, colours, mask, planes, width, height.
bool ZnImageCompressedCopy(const ZnImageCompressed* record, ZnImageCompressed** r_copy);
// Null is ignored.
void ZnImageCompressedFree(ZnImageCompressed* record);
