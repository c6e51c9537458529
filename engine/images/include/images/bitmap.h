// Pixel buffers and the frames that carry them.
//
// A pixel is a 32-bit word 0xAARRGGBB in host (little-endian) order, so its
// bytes in memory are blue, green, red, alpha. A bitmap holds straight
// (not premultiplied) colour, except while it is painted and inside
// graphics images. Its two flags are advisory: "has transparency" (some
// alpha below 255) and "has alpha" (some alpha strictly between 0 and 255,
// which implies the first); they let the alpha passes skip opaque buffers.
//
// Operations answer false when memory runs out, with the out-of-memory
// error pending and nothing half-made left behind. Bounds are the caller's
// duty except where a comment says otherwise.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "graphics/image.h"

struct ZnImageBitmap {
  uint32_t width;
  uint32_t height;
  uint32_t stride;  // bytes from one row to the next: width × 4 for buffers made here
  uint32_t* pixels;
  bool has_transparency;
  bool has_alpha;
};

// One frame of a possibly animated picture. The scales are its density in
// pixels per logical point (1.0, or 2.0 for a double-density variant).
struct ZnImageFrame {
  ZnImageBitmap* bitmap;  // owned
  uint32_t duration;      // milliseconds
  float x_scale;
  float y_scale;
};

// The drawing form of a frame: one reference to a premultiplied graphics
// image.
struct ZnGImageFrame {
  ZnGImageRef image;
  float x_scale;
  float y_scale;
};

// Facts from a file header: bit 0 of flags is set when the density (dots
// per inch) is known.
struct ZnImageMetadata {
  uint32_t flags;
  double density;
};
constexpr uint32_t kZnImageMetadataHasDensity = 1u << 0;

inline uint32_t ZnImagePixelAlpha(uint32_t pixel) { return pixel >> 24; }
inline uint32_t ZnImagePixelRed(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline uint32_t ZnImagePixelGreen(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline uint32_t ZnImagePixelBlue(uint32_t pixel) { return pixel & 0xFF; }
inline uint32_t ZnImagePixelMake(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}
// Row y of a bitmap.
inline uint32_t* ZnImageBitmapRow(const ZnImageBitmap* bitmap, uint32_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bitmap->pixels) + size_t(bitmap->stride) * y);
}

// ---- Making, copying and freeing ------------------------------------------------

// A bitmap of width × height with stride width × 4, both flags clear; the
// pixels are allocated but not cleared.
bool ZnImageBitmapCreate(uint32_t width, uint32_t height, ZnImageBitmap** r_bitmap);
// The same with every pixel 0 and has transparency set, from memory that
// the system hands out zeroed where it can: its pages are touched only when
// written, so a large bitmap of which little is drawn costs little.
bool ZnImageBitmapCreateCleared(uint32_t width, uint32_t height, ZnImageBitmap** r_bitmap);
// Frees the pixels and the header; null is ignored.
void ZnImageBitmapDestroy(ZnImageBitmap* bitmap);
// Same size, flags and pixel rows; false for a null source.
bool ZnImageBitmapCopy(const ZnImageBitmap* bitmap, ZnImageBitmap** r_copy);
// A new bitmap, stored as the frame's bitmap, filled from foreign rows.
bool ZnImageBitmapCreateWithPixels(const void* pixels, uint32_t source_stride, uint32_t width, uint32_t height,
                                   ZnImageFrame* r_frame);
// Destroys each frame's bitmap, then the array (allocated as one block with
// ZnMemoryNewArray); null is ignored.
void ZnImageBitmapArrayFree(ZnImageFrame* frames, uint32_t count);
// Releases each image, then the array; null is ignored.
void ZnGImageFrameArrayFree(ZnGImageFrame* frames, uint32_t count);

// ---- Filling and pixels ------------------------------------------------------------

// Every byte 0; has transparency set.
void ZnImageBitmapClear(ZnImageBitmap* bitmap);
// The rectangle's pixels 0 (no clipping); has transparency set.
void ZnImageBitmapClearRect(ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
// Every pixel the word; the flags stay as they were.
void ZnImageBitmapFill(ZnImageBitmap* bitmap, uint32_t pixel);
// Every alpha 255 (colour kept); both flags cleared.
void ZnImageBitmapSetAlpha(ZnImageBitmap* bitmap);
// A 1-bit mask, most significant bit first, a row every row_step bytes: a
// set bit makes the alpha 255, a clear one 0 (has transparency set); has
// alpha is cleared.
void ZnImageBitmapSetAlphaFromMask(ZnImageBitmap* bitmap, const uint8_t* bits, uint32_t row_step);
// A 1-bit mask, most significant bit first, rows row_step bytes apart, a bit
// set where the alpha is above the threshold (a partial last byte too).
void ZnImageBitmapMaskToBits(const ZnImageBitmap* bitmap, uint8_t* bits, uint32_t row_step, uint8_t threshold);
// The pixel, or 0 for a null bitmap or a point outside.
uint32_t ZnImageBitmapGetPixel(const ZnImageBitmap* bitmap, uint32_t x, uint32_t y);
// Without bounds checks.
void ZnImageBitmapSetPixel(ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t pixel);

// ---- Transparency and premultiplying -------------------------------------------------

// Recomputes both flags from the alphas; null is ignored.
void ZnImageBitmapCheckTransparency(ZnImageBitmap* bitmap);
bool ZnImageBitmapHasTransparency(const ZnImageBitmap* bitmap);
// Has transparency, with has alpha delivered; false for null.
bool ZnImageBitmapGetTransparency(const ZnImageBitmap* bitmap, bool* r_has_alpha);
// In place, only when has transparency is set: c × a / 255 rounded, the
// graphics library's own rounding.
void ZnImageBitmapPremultiply(ZnImageBitmap* bitmap);
// In place, only when has transparency is set: floor(c × 255 / a).
void ZnImageBitmapUnpremultiply(ZnImageBitmap* bitmap);
// When has transparency is set: each component of a pixel with alpha 1 to
// 254 held to at most the alpha; alpha 0 pixels become 0.
void ZnImageBitmapFixPremultiplied(ZnImageBitmap* bitmap);
// Always: alpha 0 gives 0, opaque pixels stay, else each component above
// the alpha becomes 255 and the others c × 255 / a.
void ZnImageBitmapUnpremultiplyClamped(ZnImageBitmap* bitmap);
// One pixel premultiplied with ZnImageBitmapPremultiply's rounding.
uint32_t ZnImagePixelPremultiply(uint32_t pixel);

// ---- Rectangles -------------------------------------------------------------------------

// Negative origins are raised to 0 and the size cut to what fits in both
// bitmaps; when either has transparency the destination's flags are
// recomputed.
void ZnImageBitmapCopyRect(const ZnImageBitmap* source, ZnImageBitmap* destination, int32_t sx, int32_t sy,
                           int32_t dx, int32_t dy, uint32_t width, uint32_t height);
// Points and the size packed as two signed (points) or unsigned (size)
// 16-bit halves, x or width in the low half. Both rectangles are clipped to
// their bitmaps first.
void ZnImageBitmapCopyRectClipped(ZnImageBitmap* destination, const ZnImageBitmap* source, uint32_t destination_point,
                                  uint32_t source_point, uint32_t size);
inline uint32_t ZnImagePackPoint(int32_t x, int32_t y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }
// Foreign rows into the rectangle (which lies inside), then the flags are
// recomputed.
void ZnImageBitmapCopyFromBuffer(ZnImageBitmap* bitmap, const ZnRectangle& rectangle, const void* pixels,
                                 uint32_t row_step);
// The rectangle out into foreign rows (no clipping).
void ZnImageBitmapCopyRectToBuffer(const ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                                   uint32_t height, uint32_t row_step, void* pixels);
// The rectangle clipped to the bitmap out into foreign rows, premultiplied.
void ZnImageBitmapCopyRectPremultiplied(const ZnImageBitmap* bitmap, int32_t x, int32_t y, uint32_t width,
                                        uint32_t height, uint32_t row_step, void* pixels);
// A copy of the part under the rectangle (a plain copy for the whole
// bitmap); parts outside stay 0.
bool ZnImageBitmapCopySubImage(const ZnImageBitmap* bitmap, const ZnRectangle& rectangle, ZnImageBitmap** r_bitmap);

// ---- Graphics views ----------------------------------------------------------------------

// Describes the bitmap without copying: format 0 without transparency, else
// 1 when the caller says the pixels are premultiplied, else 2.
void ZnImageBitmapGetRaster(const ZnImageBitmap* bitmap, bool premultiplied, ZnGRaster* r_raster);
// A header over the raster's pixels (not owned); both flags set unless the
// raster is opaque.
void ZnImageBitmapInitFromRaster(ZnImageBitmap* r_bitmap, const ZnGRaster& raster);
// A graphics image over a copy of the pixels.
bool ZnImageBitmapCopyAsGImage(const ZnImageBitmap* bitmap, bool premultiplied, ZnGImageRef* r_image);
// A graphics image that takes over the frame bitmap's pixel buffer; on
// success the bitmap header is freed and the frame's bitmap cleared.
bool ZnImageFrameAdoptAsGImage(ZnImageFrame* frame, bool premultiplied, ZnGImageRef* r_image);
// Bitmap frames copied out of graphics images (premultiplied ones
// unpremultiplied), durations from the array (0 without one).
bool ZnGImageFramesToImageFrames(const ZnGImageFrame* images, const uint32_t* durations, uint32_t count,
                                 ZnImageFrame** r_frames);
