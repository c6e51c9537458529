// Rasters into kit bitmaps, and images over them.
#pragma once

#include "graphics/image.h"
#include "kit/bitmap.h"

// Fills bitmap from raster in the given copy mode (straight-alpha pixels
// are never shared: mode 0 for format 2 works as mode 2). False when an
// allocation fails; the bitmap is then left as far as it got.
bool ZnGRasterToBitmap(const ZnGRaster& raster, ZnGRasterCopyMode mode, kit::Bitmap* bitmap);

// A new image holding its own copy of bitmap (sharing its pixel store),
// pixels locked for the image's life, valid, count 1.
bool ZnGImageCreateWithBitmap(const kit::Bitmap& bitmap, ZnGImageRef* r_image);

// The image's bitmap; null for a missing or invalid image.
const kit::Bitmap* ZnGImageGetBitmap(ZnGImageRef image);
