// Making, copying and freeing bitmaps and frame arrays; filling, masks and
// single pixels.
#include "images/bitmap.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"

namespace {

// Pixels from the system allocator, so that ZnMemoryDeallocate frees them:
// a large buffer aligned to huge pages and asked to be backed by them,
// which spares most of the page faults of touching it.
bool AllocatePixels(size_t size, void** r_pixels) {
  // This is 2 MiB, so a 1024 × 512 picture at 4 bytes a pixel (2097152 bytes) just reaches the
  // aligned path, and a smaller one goes to ZnMemoryAllocate.
  constexpr size_t kHugePage = size_t{1} << 21;
  if (size < kHugePage) return ZnMemoryAllocate(size, r_pixels);
  void* block = nullptr;
  if (posix_memalign(&block, kHugePage, size) != 0) return ZnErrorThrowOutOfMemory();
  // Only a hint: the block is usable whether or not the kernel follows it, so the result is not
  // checked.
  madvise(block, size, MADV_HUGEPAGE);
  *r_pixels = block;
  return true;
}

// Writes *r_bitmap only on success. Without cleared, the pixels hold whatever the allocator
// returned, so the caller has to write them before reading any.
bool CreateBitmap(uint32_t width, uint32_t height, bool cleared, ZnImageBitmap** r_bitmap) {
  void* header = nullptr;
  if (!ZnMemoryNew(sizeof(ZnImageBitmap), &header)) return false;
  auto* bitmap = static_cast<ZnImageBitmap*>(header);
  void* pixels = nullptr;
  // Widened before multiplying: 40000 × 30000 pixels take 4800000000 bytes, which would wrap in 32
  // bits.
  const size_t size = size_t(width) * 4 * height;
  // Zeroed pixels come from calloc, which takes a large block straight
  // from fresh pages without writing them.
  if (!(cleared ? ZnMemoryNew(size, &pixels) : AllocatePixels(size, &pixels))) {
    ZnMemoryDelete(header);
    return false;
  }
  bitmap->width = width;
  bitmap->height = height;
  bitmap->stride = width * 4;
  bitmap->pixels = static_cast<uint32_t*>(pixels);
  // Zeroed pixels have alpha 0, so a cleared bitmap starts as transparent; an uncleared one counts
  // as opaque until whoever fills it sets the flag.
  bitmap->has_transparency = cleared;
  bitmap->has_alpha = false;
  *r_bitmap = bitmap;
  return true;
}

}  // namespace

bool ZnImageBitmapCreate(uint32_t width, uint32_t height, ZnImageBitmap** r_bitmap) {
  return CreateBitmap(width, height, false, r_bitmap);
}

bool ZnImageBitmapCreateCleared(uint32_t width, uint32_t height, ZnImageBitmap** r_bitmap) {
  return CreateBitmap(width, height, true, r_bitmap);
}

void ZnImageBitmapDestroy(ZnImageBitmap* bitmap) {
  if (bitmap == nullptr) return;
  ZnMemoryDeallocate(bitmap->pixels);
  ZnMemoryDelete(bitmap);
}

bool ZnImageBitmapCopy(const ZnImageBitmap* bitmap, ZnImageBitmap** r_copy) {
  if (bitmap == nullptr) return false;
  ZnImageBitmap* copy = nullptr;
  if (!ZnImageBitmapCreate(bitmap->width, bitmap->height, &copy)) return false;
  // Equal strides allow one block copy, row padding included. Otherwise only the width × 4 pixel
  // bytes of each row move, because the copy is packed tightly whatever the source's stride.
  if (bitmap->stride == copy->stride) {
    std::memcpy(copy->pixels, bitmap->pixels, size_t(bitmap->stride) * bitmap->height);
  } else {
    for (uint32_t y = 0; y < bitmap->height; ++y) {
      std::memcpy(ZnImageBitmapRow(copy, y), ZnImageBitmapRow(bitmap, y), size_t(bitmap->width) * 4);
    }
  }
  copy->has_transparency = bitmap->has_transparency;
  copy->has_alpha = bitmap->has_alpha;
  *r_copy = copy;
  return true;
}

// Sets only the frame's bitmap; its other fields stay as the caller left them. Both flags of the
// new bitmap are false, so a caller whose pixels carry alpha has to set them afterwards.
bool ZnImageBitmapCreateWithPixels(const void* pixels, uint32_t source_stride, uint32_t width, uint32_t height,
                                   ZnImageFrame* r_frame) {
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(width, height, &bitmap)) return false;
  if (source_stride == bitmap->stride) {
    std::memcpy(bitmap->pixels, pixels, size_t(source_stride) * height);
  } else {
    for (uint32_t y = 0; y < height; ++y) {
      std::memcpy(ZnImageBitmapRow(bitmap, y), static_cast<const uint8_t*>(pixels) + size_t(source_stride) * y,
                  size_t(width) * 4);
    }
  }
  r_frame->bitmap = bitmap;
  return true;
}

void ZnImageBitmapArrayFree(ZnImageFrame* frames, uint32_t count) {
  if (frames == nullptr) return;
  // Entries whose bitmap is null are passed over, so an array filled only in part can be freed
  // with its full count.
  for (uint32_t i = 0; i < count; ++i) ZnImageBitmapDestroy(frames[i].bitmap);
  ZnMemoryDeleteArray(frames);
}

void ZnGImageFrameArrayFree(ZnGImageFrame* frames, uint32_t count) {
  if (frames == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) ZnGImageRelease(frames[i].image);
  ZnMemoryDeleteArray(frames);
}

void ZnImageBitmapClear(ZnImageBitmap* bitmap) {
  std::memset(bitmap->pixels, 0, size_t(bitmap->stride) * bitmap->height);
  bitmap->has_transparency = true;
}

// Nothing is clipped: the rectangle must lie inside the bitmap. An empty one writes no pixels but
// still sets the transparency flag.
void ZnImageBitmapClearRect(ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  for (uint32_t row = y; row < y + height; ++row) std::memset(ZnImageBitmapRow(bitmap, row) + x, 0, size_t(width) * 4);
  bitmap->has_transparency = true;
}

// Leaves both flags alone, so a caller that fills with a pixel of alpha below 255 has to set
// has_transparency itself.
void ZnImageBitmapFill(ZnImageBitmap* bitmap, uint32_t pixel) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) row[x] = pixel;
  }
}

void ZnImageBitmapSetAlpha(ZnImageBitmap* bitmap) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) row[x] |= 0xFF000000u;
  }
  bitmap->has_transparency = false;
  bitmap->has_alpha = false;
}

// The mask has one bit per pixel, leftmost in the high bit: x = 10 tests byte 1 against 0x80 >> 2
// = 0x20. A clear bit drops the alpha but keeps the colour bits. The transparency flag is only
// ever raised here, so a fully set mask leaves it as it was.
void ZnImageBitmapSetAlphaFromMask(ZnImageBitmap* bitmap, const uint8_t* bits, uint32_t row_step) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    const uint8_t* mask = bits + size_t(row_step) * y;
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      if ((mask[x >> 3] & (0x80 >> (x & 7))) != 0) {
        row[x] |= 0xFF000000u;
      } else {
        row[x] &= 0x00FFFFFFu;
        bitmap->has_transparency = true;
      }
    }
  }
  // Every alpha is now exactly 0 or 255, so no partial alpha is left.
  bitmap->has_alpha = false;
}

void ZnImageBitmapMaskToBits(const ZnImageBitmap* bitmap, uint8_t* bits, uint32_t row_step, uint8_t threshold) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    uint8_t* mask = bits + size_t(row_step) * y;
    // Rounded up to whole bytes, so 10 pixels clear 2. Bytes from there to row_step are not
    // touched.
    std::memset(mask, 0, (bitmap->width + 7) / 8);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      // Strictly above: with threshold 127 an alpha of 128 sets the bit and 127 does not;
      // threshold 255 gives an empty mask.
      if (ZnImagePixelAlpha(row[x]) > threshold) mask[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
  }
}

uint32_t ZnImageBitmapGetPixel(const ZnImageBitmap* bitmap, uint32_t x, uint32_t y) {
  if (bitmap == nullptr || x >= bitmap->width || y >= bitmap->height) return 0;
  return ZnImageBitmapRow(bitmap, y)[x];
}

// Unlike ZnImageBitmapGetPixel this checks neither null nor range, and it does not update the
// flags for the new pixel's alpha.
void ZnImageBitmapSetPixel(ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t pixel) {
  ZnImageBitmapRow(bitmap, y)[x] = pixel;
}
