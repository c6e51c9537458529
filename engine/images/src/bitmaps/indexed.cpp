// Palette images: making and freeing them, the exact conversion from a
// bitmap and the way back.
#include "images/indexed.h"

#include <new>

#include "foundation/error.h"
#include "foundation/value.h"

// Builds palette images, one index byte per pixel plus a table of 16-bit colours, and converts
// them from and to bitmaps. The conversion from a bitmap is exact or fails: it gives each new
// opaque colour the next table entry, using a hash of pixel words to find those already met, and
// then trims the table. A new image starts with a full-sized table, no colours and no transparent
// entry. The way back looks each index up again.
bool ZnImageIndexedCreate(uint32_t width, uint32_t height, ZnImageIndexed** r_image) {
  void* record = nullptr;
  void* indices = nullptr;
  void* colors = nullptr;
  if (!ZnMemoryNew(sizeof(ZnImageIndexed), &record) || !ZnMemoryNew(size_t(width) * height, &indices) ||
      !ZnMemoryNewArray(kZnImageIndexedMaxColors, sizeof(ZnImageIndexedColor), &colors)) {
    // The colour table is allocated last, so when any step fails there is no table to free.
    ZnMemoryDelete(record);
    ZnMemoryDelete(indices);
    return false;
  }
  auto* image = static_cast<ZnImageIndexed*>(record);
  *image = {width, height, width, static_cast<uint8_t*>(indices), 0, kZnImageIndexedNoTransparent,
            static_cast<ZnImageIndexedColor*>(colors)};
  *r_image = image;
  return true;
}

void ZnImageIndexedFree(ZnImageIndexed* image) {
  if (image == nullptr) return;
  ZnMemoryDeleteArray(image->colors);
  ZnMemoryDelete(image->indices);
  ZnMemoryDelete(image);
}

// Transparency is present only while the index lies inside the used part of the table, so the
// "none" value must never be below color_count.
bool ZnImageIndexedHasTransparency(const ZnImageIndexed* image) {
  return image->transparent_index < image->color_count;
}

// Safe to repeat: an existing transparent entry is kept. Otherwise a white entry is appended,
// which uses up one colour place, and a full table answers false.
bool ZnImageIndexedAddTransparent(ZnImageIndexed* image) {
  if (ZnImageIndexedHasTransparency(image)) return true;
  if (image->color_count >= kZnImageIndexedMaxColors) return false;
  image->colors[image->color_count] = {0xFFFF, 0xFFFF, 0xFFFF};
  image->transparent_index = image->color_count++;
  return true;
}

namespace {

// The colours seen so far, in 719 chains keyed by the pixel word.
class ColorChains {
 public:
  static constexpr uint32_t kChains = 719;

  ColorChains() {
    for (uint32_t& head : heads_) head = kNone;
  }
  // The index of the pixel, or kNone.
  uint32_t Find(uint32_t pixel) const {
    for (uint32_t node = heads_[pixel % kChains]; node != kNone; node = nodes_[node].next) {
      if (nodes_[node].pixel == pixel) return nodes_[node].index;
    }
    return kNone;
  }
  // Puts the node at the head of its chain without looking for a duplicate or a full table; the
  // caller does both first, through Find and the colour limit.
  void Add(uint32_t pixel, uint32_t index) {
    uint32_t node = count_++;
    nodes_[node] = {pixel, index, heads_[pixel % kChains]};
    heads_[pixel % kChains] = node;
  }
  static constexpr uint32_t kNone = UINT32_MAX;

 private:
  struct Node {
    uint32_t pixel;
    uint32_t index;
    uint32_t next;
  };
  uint32_t heads_[kChains];
  Node nodes_[kZnImageIndexedMaxColors];
  uint32_t count_ = 0;
};

// Cuts the table from its full size to the colours in use. Afterwards there is no room to append,
// so this has to be the last step of the conversion.
bool ShrinkColors(ZnImageIndexed* image) {
  void* colors = image->colors;
  size_t count = kZnImageIndexedMaxColors;
  if (!ZnMemoryResizeArray(image->color_count, sizeof(ZnImageIndexedColor), &colors, &count)) return false;
  image->colors = static_cast<ZnImageIndexedColor*>(colors);
  return true;
}

}  // namespace

// False covers a partly transparent pixel, too many colours and a full memory alike; the
// unfinished image is freed and *r_image stays unwritten.
bool ZnImageIndexedFromBitmapExact(const ZnImageBitmap* bitmap, bool transparent_as_zero, ZnImageIndexed** r_image) {
  ZnImageIndexed* image = nullptr;
  if (!ZnImageIndexedCreate(bitmap->width, bitmap->height, &image)) return false;
  auto* chains = new (std::nothrow) ColorChains;
  if (chains == nullptr) {
    ZnImageIndexedFree(image);
    return ZnErrorThrowOutOfMemory();
  }
  bool ok = true;
  for (uint32_t y = 0; ok && y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    uint8_t* indices = image->indices + size_t(image->stride) * y;
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      uint32_t pixel = row[x];
      uint32_t alpha = pixel >> 24;
      // A palette entry is either opaque or the transparent one, so an alpha such as 128 has no
      // exact form.
      if (alpha != 0 && alpha != 255) {
        ok = false;
        break;
      }
      if (alpha == 0) {
        // Index 0 is then shared with the first opaque colour found, and no transparent entry is
        // recorded, so the indices alone no longer tell the two apart.
        if (transparent_as_zero) {
          indices[x] = 0;
          continue;
        }
        if (!ZnImageIndexedAddTransparent(image)) {
          ok = false;
          break;
        }
        // Every pixel of alpha 0 gets this one entry, whatever its colour bits.
        indices[x] = uint8_t(image->transparent_index);
        continue;
      }
      uint32_t index = chains->Find(pixel);
      if (index == ColorChains::kNone) {
        // The transparent entry counts towards this limit too, so it leaves room for one opaque
        // colour fewer.
        if (image->color_count >= kZnImageIndexedMaxColors) {
          ok = false;
          break;
        }
        index = image->color_count++;
        // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes
        // 65535, so the full 16-bit range is reached.
        image->colors[index] = {uint16_t(ZnImagePixelRed(pixel) * 257), uint16_t(ZnImagePixelGreen(pixel) * 257),
                                uint16_t(ZnImagePixelBlue(pixel) * 257)};
        chains->Add(pixel, index);
      }
      indices[x] = uint8_t(index);
    }
  }
  delete chains;
  if (!ok || !ShrinkColors(image)) {
    ZnImageIndexedFree(image);
    return false;
  }
  *r_image = image;
  return true;
}

bool ZnImageIndexedToBitmap(const ZnImageIndexed* image, ZnImageBitmap** r_bitmap) {
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(image->width, image->height, &bitmap)) return false;
  for (uint32_t y = 0; y < image->height; ++y) {
    const uint8_t* indices = image->indices + size_t(image->stride) * y;
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < image->width; ++x) {
      uint32_t index = indices[x];
      // Tested before the table lookup, so the white stored in the transparent entry never shows;
      // such pixels become 0.
      if (index == image->transparent_index) {
        row[x] = 0;
        bitmap->has_transparency = true;
        continue;
      }
      // An index beyond the table reads as black.
      ZnImageIndexedColor color = index < image->color_count ? image->colors[index] : ZnImageIndexedColor{0, 0, 0};
      row[x] = ZnImagePixelMake(255, ZnImageChannel8(color.red), ZnImageChannel8(color.green),
                                ZnImageChannel8(color.blue));
    }
  }
  *r_bitmap = bitmap;
  return true;
}
