// Rasters into bitmaps, and images: immutable bitmaps with an atomic count.
#include <atomic>
#include <cstring>
#include <new>

#include "foundation/value.h"
#include "graphics/image.h"
#include "images/raster_bitmap.h"

// Turns rasters into kit bitmaps by sharing, copying or adopting their pixels, and wraps a bitmap
// in a reference-counted image. Unpremultiplied pixels are premultiplied on the way in, so the
// images made from rasters hold premultiplied, opaque or alpha-only data. The creating functions
// end in ZnGImageCreateWithBitmap, which locks the pixels; the last release unlocks them, so the
// readers in between use the pixel pointer without locking.
struct ZnGImage {
  kit::Bitmap bitmap;
  bool valid;
  std::atomic<int32_t> references;
};

namespace {

// Formats other than 0, 1 and 2 are alpha-only.
uint32_t NormalisedFormat(uint32_t format) { return format <= kZnGRasterFormatUnpremultipliedARGB ? format : kZnGRasterFormatA; }

// Source and target may be the same memory, as each pixel is read before its own place is written.
// Strides are in bytes, and padding after raster.width pixels is left alone.
void PremultiplyRows(const ZnGRaster& raster, const uint8_t* source, size_t source_stride, uint8_t* target,
                     size_t target_stride) {
  for (uint32_t y = 0; y < raster.height; ++y) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(source + source_stride * y);
    uint32_t* out = reinterpret_cast<uint32_t*>(target + target_stride * y);
    for (uint32_t x = 0; x < raster.width; ++x) out[x] = ZnGPixelPremultiply(in[x]);
  }
}

}  // namespace

bool ZnGRasterToBitmap(const ZnGRaster& raster, ZnGRasterCopyMode mode, kit::Bitmap* bitmap) {
  uint32_t format = NormalisedFormat(raster.format);
  kit::ImageInfo info;
  info.color_type = format == kZnGRasterFormatA ? kit::ColorType::kAlpha8 : kit::ColorType::kN32;
  info.alpha_type = format == kZnGRasterFormatxRGB ? kit::AlphaType::kOpaque : kit::AlphaType::kPremultiplied;
  info.width = raster.width;
  info.height = raster.height;
  bitmap->SetInfo(info, raster.stride);
  // Sharing would mean premultiplying in the caller's own memory, so this format gets a separate
  // buffer instead.
  if (format == kZnGRasterFormatUnpremultipliedARGB && mode == kZnGRasterCopyShare) mode = kZnGRasterCopyAllocate;
  // The widening comes before the product, which could overflow 32 bits. The raster must hold this
  // many bytes, padding of the last row included, because the copies read them all.
  size_t size = size_t(raster.stride) * raster.height;

  switch (mode) {
    case kZnGRasterCopyShare:
      // Nothing is copied, so the caller's pixels must outlive the bitmap and any image made from
      // it.
      return bitmap->InstallPixels(raster.pixels);
    case kZnGRasterCopyData: {
      kit::DataBlock* block = kit::DataBlock::MakeCopy(raster.pixels, size);
      if (block == nullptr) return false;
      kit::PixelStore* store = kit::PixelStore::OverBlock(block);
      // Our reference to the block is dropped before the null test, so the block does not leak
      // when the store could not be made.
      block->Release();
      if (store == nullptr) return false;
      bitmap->SetPixelStore(store);
      store->Release();
      if (format == kZnGRasterFormatUnpremultipliedARGB) {
        bitmap->LockPixels();
        uint8_t* pixels = static_cast<uint8_t*>(bitmap->Pixels());
        PremultiplyRows(raster, pixels, raster.stride, pixels, raster.stride);
        bitmap->UnlockPixels();
      }
      return true;
    }
    case kZnGRasterCopyAllocate:
    default:
      if (!bitmap->AllocatePixels()) return false;
      bitmap->LockPixels();
      if (format == kZnGRasterFormatUnpremultipliedARGB) {
        PremultiplyRows(raster, static_cast<const uint8_t*>(raster.pixels), raster.stride,
                        static_cast<uint8_t*>(bitmap->Pixels()), bitmap->RowBytes());
      } else if (size > 0) {
        // One copy for all rows works because SetInfo gave the bitmap the raster's stride. A size
        // of 0 is skipped, as the pointers may then be null.
        std::memcpy(bitmap->Pixels(), raster.pixels, size);
      }
      bitmap->UnlockPixels();
      return true;
  }
}

bool ZnGImageCreateWithBitmap(const kit::Bitmap& bitmap, ZnGImageRef* r_image) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGImage), &block)) return false;
  ZnGImage* image = new (block) ZnGImage{bitmap, true, {1}};
  // This lock is held for the image's whole life and is paired with the unlock in ZnGImageRelease.
  // The first reference, set to 1 above, belongs to the caller.
  image->bitmap.LockPixels();
  *r_image = image;
  return true;
}

bool ZnGImageCreateWithRasterMode(const ZnGRaster& raster, ZnGRasterCopyMode mode, ZnGImageRef* r_image) {
  kit::Bitmap bitmap;
  if (!ZnGRasterToBitmap(raster, mode, &bitmap)) return false;
  return ZnGImageCreateWithBitmap(bitmap, r_image);
}

bool ZnGImageCreateWithRasterAdopt(const ZnGRaster& raster, void (*release)(void* pixels), ZnGImageRef* r_image) {
  uint32_t format = NormalisedFormat(raster.format);
  kit::ImageInfo info;
  info.color_type = format == kZnGRasterFormatA ? kit::ColorType::kAlpha8 : kit::ColorType::kN32;
  info.alpha_type = format == kZnGRasterFormatxRGB ? kit::AlphaType::kOpaque : kit::AlphaType::kPremultiplied;
  info.width = raster.width;
  info.height = raster.height;
  kit::PixelStore* store = kit::PixelStore::Adopt(raster.pixels, release);
  if (store == nullptr) return false;
  kit::Bitmap bitmap;
  bitmap.SetInfo(info, raster.stride);
  bitmap.SetPixelStore(store);
  ZnGImageRef image = nullptr;
  bool made = ZnGImageCreateWithBitmap(bitmap, &image);
  // Disown has to come before the store's references go, so that a failed call does not run
  // release and the pixels stay with the caller.
  if (!made) store->Disown();
  store->Release();
  if (!made) return false;
  if (format == kZnGRasterFormatUnpremultipliedARGB) {
    uint8_t* pixels = static_cast<uint8_t*>(raster.pixels);
    // The adopted pixels are changed in place, and only once nothing can fail any more, so a
    // failed call leaves them as they were.
    PremultiplyRows(raster, pixels, raster.stride, pixels, raster.stride);
  }
  *r_image = image;
  return true;
}

// Unpremultiplied rasters are copied even here, because ZnGRasterToBitmap turns sharing into
// allocating for them.
bool ZnGImageCreateWithRasterNoCopy(const ZnGRaster& raster, ZnGImageRef* r_image) {
  return ZnGImageCreateWithRasterMode(raster, kZnGRasterCopyShare, r_image);
}

bool ZnGImageCreateWithRasterCopy(const ZnGRaster& raster, ZnGImageRef* r_image) {
  return ZnGImageCreateWithRasterMode(raster, kZnGRasterCopyData, r_image);
}

bool ZnGImageCreateWithRasterAllocate(const ZnGRaster& raster, ZnGImageRef* r_image) {
  return ZnGImageCreateWithRasterMode(raster, kZnGRasterCopyAllocate, r_image);
}

ZnGImageRef ZnGImageRetain(ZnGImageRef image) {
  // Relaxed order is enough, since the caller already holds a reference that keeps the image
  // alive.
  if (image != nullptr) image->references.fetch_add(1, std::memory_order_relaxed);
  return image;
}

void ZnGImageRelease(ZnGImageRef image) {
  if (image == nullptr) return;
  // fetch_sub returns the count before the step, so 1 means this was the last reference. The
  // acquire and release order makes other threads' earlier use of the image finish before it is
  // destroyed.
  if (image->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  image->bitmap.UnlockPixels();
  image->~ZnGImage();
  ZnMemoryDelete(image);
}

bool ZnGImageIsValid(ZnGImageRef image) { return image != nullptr && image->valid; }

const kit::Bitmap* ZnGImageGetBitmap(ZnGImageRef image) { return ZnGImageIsValid(image) ? &image->bitmap : nullptr; }

// Neither null nor valid is tested here, so the image must not be null; ZnGImageGetSize returns
// {0, 0} for such images.
uint32_t ZnGImageGetWidth(ZnGImageRef image) { return image->bitmap.Width(); }

uint32_t ZnGImageGetHeight(ZnGImageRef image) { return image->bitmap.Height(); }

ZnGSize ZnGImageGetSize(ZnGImageRef image) {
  if (!ZnGImageIsValid(image)) return {0, 0};
  return {float(image->bitmap.Width()), float(image->bitmap.Height())};
}

// The answer comes from the alpha type, not the pixels: an ARGB image whose alphas are all 255 is
// still not opaque.
bool ZnGImageIsOpaque(ZnGImageRef image) {
  return image != nullptr && image->bitmap.Info().alpha_type == kit::AlphaType::kOpaque;
}

// The raster points at the image's own pixels, so it is usable only while a reference is held, and
// writing through it would change the image. An image made from unpremultiplied data is reported
// as ARGB.
bool ZnGImageGetRaster(ZnGImageRef image, ZnGRaster* r_raster) {
  if (!ZnGImageIsValid(image)) return false;
  const kit::Bitmap& bitmap = image->bitmap;
  uint32_t format = kZnGRasterFormatA;
  if (bitmap.Info().color_type == kit::ColorType::kN32) {
    format = bitmap.Info().alpha_type == kit::AlphaType::kOpaque ? kZnGRasterFormatxRGB : kZnGRasterFormatARGB;
  }
  *r_raster = {format, bitmap.Width(), bitmap.Height(), static_cast<uint32_t>(bitmap.RowBytes()), bitmap.Pixels()};
  return true;
}

bool ZnGImageGetPixel(ZnGImageRef image, uint32_t x, uint32_t y, uint32_t* r_value) {
  ZnGRaster raster;
  if (!ZnGImageGetRaster(image, &raster) || x >= raster.width || y >= raster.height) return false;
  const uint8_t* row = static_cast<const uint8_t*>(raster.pixels) + size_t(raster.stride) * y;
  if (raster.format == kZnGRasterFormatA) {
    *r_value = row[x];
  } else {
    std::memcpy(r_value, row + size_t(x) * 4, 4);
  }
  return true;
}

bool ZnGImageHasPartialTransparency(ZnGImageRef image) {
  ZnGRaster raster;
  if (image == nullptr || ZnGImageIsOpaque(image) || !ZnGImageGetRaster(image, &raster)) return false;
  // Alpha-only images answer true without a scan, even if their bytes are all 0 or 255.
  if (raster.format == kZnGRasterFormatA) return true;
  for (uint32_t y = 0; y < raster.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(raster.pixels) + size_t(raster.stride) * y);
    for (uint32_t x = 0; x < raster.width; ++x) {
      uint32_t alpha = row[x] >> 24;
      // Fully clear and fully solid pixels do not count; the first alpha from 1 to 254 settles the
      // answer.
      if (alpha != 0 && alpha != 255) return true;
    }
  }
  return false;
}
