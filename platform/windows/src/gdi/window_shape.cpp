// A window's shape from the pixels of its shape image: translucent pixels
// keep their alpha in a mask, pixels that are only opaque or transparent
// make a region of the opaque ones, and an opaque image shapes nothing.
#include <new>

#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "windows/gdi_utilities.h"
#include "windows/pixel_masks.h"
#include "windows/window_regions.h"

ZnWindowShape* ZnWin32CreateWindowShape(const ZnImageBitmap* bitmap) {
  if (bitmap == nullptr || bitmap->pixels == nullptr || !bitmap->has_transparency) return nullptr;
  auto* shape = new (std::nothrow) ZnWindowShape{bitmap->width, bitmap->height, false, 0, nullptr, nullptr};
  if (shape == nullptr) return nullptr;
  if (bitmap->has_alpha) {
    shape->stride = (bitmap->width + 3) & ~3u;
    shape->mask = new (std::nothrow) uint8_t[static_cast<size_t>(shape->stride) * bitmap->height];
    if (shape->mask == nullptr) {
      delete shape;
      return nullptr;
    }
    ZnAlphaMaskFromPixels(bitmap->pixels, bitmap->stride, shape->mask, shape->stride, bitmap->width, bitmap->height);
    return shape;
  }
  shape->is_region = true;
  const ZnGRaster raster = {kZnGRasterFormatARGB, bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels};
  shape->region = ZnWin32CreateRegionFromMask(&raster);
  if (shape->region == nullptr) {
    delete shape;
    return nullptr;
  }
  return shape;
}

void ZnWin32DestroyWindowShape(ZnWindowShape* shape) {
  if (shape == nullptr) return;
  delete[] shape->mask;
  if (shape->region != nullptr) DeleteObject(shape->region);
  delete shape;
}
