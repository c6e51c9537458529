// Bitmaps as graphics-library rasters and images, and back.
#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"
#include "images/bitmap.h"

namespace {

// Converts between bitmaps and the graphics library's rasters and images. A raster is only a view
// of the bitmap's pixels, and its format follows from the transparency flag and from whether the
// caller says the pixels are premultiplied. Images are made from such a view either by copying the
// pixels or by handing them over. The way back copies each image's pixels into a new bitmap and
// undoes premultiplication.
uint32_t RasterFormat(const ZnImageBitmap* bitmap, bool premultiplied) {
  if (!bitmap->has_transparency) return kZnGRasterFormatxRGB;
  return premultiplied ? kZnGRasterFormatARGB : kZnGRasterFormatUnpremultipliedARGB;
}

void FreePixels(void* pixels) { ZnMemoryDeallocate(pixels); }

}  // namespace

void ZnImageBitmapGetRaster(const ZnImageBitmap* bitmap, bool premultiplied, ZnGRaster* r_raster) {
  *r_raster = {RasterFormat(bitmap, premultiplied), bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels};
}

// The bitmap borrows the raster's pixels, so it must not outlive them or go to
// ZnImageBitmapDestroy, which would free them. The format alone sets both flags; no pixel is
// examined.
void ZnImageBitmapInitFromRaster(ZnImageBitmap* r_bitmap, const ZnGRaster& raster) {
  bool transparent = raster.format != kZnGRasterFormatxRGB;
  *r_bitmap = {raster.width, raster.height, raster.stride, static_cast<uint32_t*>(raster.pixels), transparent,
               transparent};
}

bool ZnImageBitmapCopyAsGImage(const ZnImageBitmap* bitmap, bool premultiplied, ZnGImageRef* r_image) {
  ZnGRaster raster;
  ZnImageBitmapGetRaster(bitmap, premultiplied, &raster);
  if (!ZnGImageCreateWithRasterAllocate(raster, r_image)) return ZnErrorThrowOutOfMemory();
  return true;
}

bool ZnImageFrameAdoptAsGImage(ZnImageFrame* frame, bool premultiplied, ZnGImageRef* r_image) {
  ZnImageBitmap* bitmap = frame->bitmap;
  ZnGRaster raster;
  ZnImageBitmapGetRaster(bitmap, premultiplied, &raster);
  if (!ZnGImageCreateWithRasterAdopt(raster, FreePixels, r_image)) return ZnErrorThrowOutOfMemory();
  // The pixels now belong to the image, which frees them through FreePixels, so only the header
  // goes. On the failure path above, the frame still holds its bitmap.
  ZnMemoryDelete(bitmap);
  frame->bitmap = nullptr;
  return true;
}

bool ZnGImageFramesToImageFrames(const ZnGImageFrame* images, const uint32_t* durations, uint32_t count,
                                 ZnImageFrame** r_frames) {
  ZnImageFrame* frames = nullptr;
  if (!ZnMemoryNewArray(count, frames)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ZnGRaster raster;
    ZnImageBitmap* bitmap = nullptr;
    if (!ZnGImageGetRaster(images[i].image, &raster) || !ZnImageBitmapCreate(raster.width, raster.height, &bitmap)) {
      ZnImageBitmapArrayFree(frames, count);
      return false;
    }
    // Copied by rows because the raster's stride may differ from the new bitmap's packed one.
    for (uint32_t y = 0; y < raster.height; ++y) {
      std::memcpy(ZnImageBitmapRow(bitmap, y), static_cast<const uint8_t*>(raster.pixels) + size_t(raster.stride) * y,
                  size_t(raster.width) * 4);
    }
    if (raster.format == kZnGRasterFormatARGB) {
      bitmap->has_transparency = bitmap->has_alpha = true;
      ZnImageBitmapUnpremultiply(bitmap);
    }
    // Without a durations array every frame gets 0.
    frames[i] = {bitmap, durations != nullptr ? durations[i] : 0, images[i].x_scale, images[i].y_scale};
  }
  *r_frames = frames;
  return true;
}
