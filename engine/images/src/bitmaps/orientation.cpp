// Turning and mirroring a bitmap in place as an EXIF orientation asks.
#include "foundation/value.h"
#include "images/jpeg.h"
#include "images/scale.h"

namespace {

// The bitmap mirrored as asked, then transposed (pixel (x, y) of the result
// is pixel (y, x) of the mirrored source), into a new buffer; the bitmap is
// left as it was when that cannot be had.
bool MirrorAndTranspose(ZnImageBitmap* bitmap, bool left_right, bool top_bottom) {
  const uint32_t width = bitmap->width, height = bitmap->height;
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t(width) * height * 4, &block)) return false;
  auto* pixels = static_cast<uint32_t*>(block);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    const uint32_t v = top_bottom ? height - 1 - y : y;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t u = left_right ? width - 1 - x : x;
      pixels[size_t(u) * height + v] = row[x];
    }
  }
  ZnMemoryDeallocate(bitmap->pixels);
  bitmap->pixels = pixels;
  bitmap->width = height;
  bitmap->height = width;
  bitmap->stride = height * 4;
  return true;
}

}  // namespace

bool ZnImageBitmapApplyOrientation(uint32_t orientation, ZnImageBitmap* bitmap) {
  switch (orientation) {
    case 2:
      ZnImageBitmapFlip(bitmap, true, false);
      return true;
    case 3:
      ZnImageBitmapFlip(bitmap, true, true);
      return true;
    case 4:
      ZnImageBitmapFlip(bitmap, false, true);
      return true;
    case 5:
      return MirrorAndTranspose(bitmap, false, false);
    case 6:
      return MirrorAndTranspose(bitmap, false, true);
    case 7:
      return MirrorAndTranspose(bitmap, true, true);
    case 8:
      return MirrorAndTranspose(bitmap, true, false);
    default:
      return true;
  }
}
