// Rasters (descriptions of a caller's pixel buffer), images (reference-
// counted, immutable pixel stores) and the packed-pixel operations.
//
// Packed pixels: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

enum ZnGRasterFormat : uint32_t {
  kZnGRasterFormatxRGB = 0,                 // 32-bit, alpha byte ignored, drawn as opaque
  kZnGRasterFormatARGB = 1,                 // 32-bit premultiplied
  kZnGRasterFormatUnpremultipliedARGB = 2,  // 32-bit straight alpha, premultiplied on entry
  kZnGRasterFormatA = 3,                    // 8-bit alpha (any other value counts as this)
};

// How pixels enter a bitmap: shared with the caller (who keeps them alive),
// copied into an immutable block, or copied into a store of the bitmap's own.
enum ZnGRasterCopyMode : uint32_t {
  kZnGRasterCopyShare = 0,
  kZnGRasterCopyData = 1,
  kZnGRasterCopyAllocate = 2,
};

// A caller's pixels; the library never frees them.
struct ZnGRaster {
  uint32_t format;
  uint32_t width;
  uint32_t height;
  uint32_t stride;  // bytes from one row to the next
  void* pixels;
};

struct ZnGImage;
using ZnGImageRef = ZnGImage*;

// Creators answer false when memory runs out and leave r_image untouched.
bool ZnGImageCreateWithRasterNoCopy(const ZnGRaster& raster, ZnGImageRef* r_image);
bool ZnGImageCreateWithRasterCopy(const ZnGRaster& raster, ZnGImageRef* r_image);
bool ZnGImageCreateWithRasterAllocate(const ZnGRaster& raster, ZnGImageRef* r_image);
bool ZnGImageCreateWithRasterMode(const ZnGRaster& raster, ZnGRasterCopyMode mode, ZnGImageRef* r_image);
// An image that takes over the raster's pixels (straight-alpha ones are
// premultiplied in place) and frees them with release(pixels) when its last
// holder lets go. On failure the pixels stay the caller's, unchanged.
bool ZnGImageCreateWithRasterAdopt(const ZnGRaster& raster, void (*release)(void* pixels), ZnGImageRef* r_image);

// The count changes atomically: images may be retained and released on any
// thread. Null passes through both.
ZnGImageRef ZnGImageRetain(ZnGImageRef image);
void ZnGImageRelease(ZnGImageRef image);

bool ZnGImageIsValid(ZnGImageRef image);
// The caller passes a real image.
uint32_t ZnGImageGetWidth(ZnGImageRef image);
uint32_t ZnGImageGetHeight(ZnGImageRef image);
// (0, 0) for a missing or invalid image.
ZnGSize ZnGImageGetSize(ZnGImageRef image);
bool ZnGImageIsOpaque(ZnGImageRef image);
// The image's pixels, valid while the image is held: format 3 for alpha-only
// bitmaps, 0 for opaque and 1 for other 32-bit ones.
bool ZnGImageGetRaster(ZnGImageRef image, ZnGRaster* r_raster);
// The alpha byte (format 3) or the premultiplied pixel at (x, y); false
// outside the image.
bool ZnGImageGetPixel(ZnGImageRef image, uint32_t x, uint32_t y, uint32_t* r_value);
// Some pixel has an alpha that is neither 0 nor 255 (always for alpha-only
// images, never for opaque ones).
bool ZnGImageHasPartialTransparency(ZnGImageRef image);

// Each channel c becomes rnd(c * s) (s 0 .. 255, rnd the rounded division by 255).
uint32_t ZnGPixelScale(uint32_t pixel, uint8_t s);
// Red, green and blue scaled by the pixel's own alpha, exactly round(c * a / 255).
uint32_t ZnGPixelPremultiply(uint32_t pixel);
