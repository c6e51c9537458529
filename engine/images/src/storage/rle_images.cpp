// Pictures to and from the run-length record: full colour with a mask,
// bit planes for up to 8 colours, index rows for more.
#include <cstring>
#include <utility>

#include "foundation/error.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "images/rle.h"

namespace {

// Codes a bitmap or palette image into a run-length record and decodes such a record back to a
// bitmap. Bitmap compression first tries an exact palette conversion and hands a success to the
// indexed path; otherwise it codes the pixels as 32-bit words. The indexed path picks planes or
// index rows by the number of stored colours, and decompression picks again by the record's colour
// count alone: 0 is words, 1 to 8 planes, up to 16 nibbles, more whole bytes. These thresholds
// must agree on both sides. Transparency travels as a separate bit mask in which a set bit is a
// visible pixel.
uint32_t BitRowLength(uint32_t width) { return (width + 7) / 8; }

// A zeroed buffer of 1-bit rows for the picture's size.
bool NewBitRows(uint32_t width, uint32_t height, uint8_t** r_rows) {
  // The caller owns the rows and frees them with ZnMemoryDelete; r_rows is left alone on failure.
  void* block = nullptr;
  if (!ZnMemoryNew(size_t(BitRowLength(width)) * height, &block)) return false;
  *r_rows = static_cast<uint8_t*>(block);
  return true;
}

// The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1 of its row. Bits are only ORed
// in, so a reused buffer must be cleared first.
void SetBit(uint8_t* rows, uint32_t row_length, uint32_t x, uint32_t y) {
  rows[size_t(row_length) * y + x / 8] |= uint8_t(0x80 >> (x % 8));
}

// The row length is worked out again from the width, so the rows must lie end to end with no
// padding beyond the last partial byte.
bool CodeBitRows(const uint8_t* rows, uint32_t width, uint32_t height, uint8_t** r_data, uint32_t* r_size) {
  return ZnRLEEncodeRows(rows, BitRowLength(width), height, r_data, r_size);
}

uint32_t OpaqueColor(const ZnImageIndexedColor& color) {
  return ZnImagePixelMake(255, ZnImageChannel8(color.red), ZnImageChannel8(color.green), ZnImageChannel8(color.blue));
}

}  // namespace

// Clear bits leave their pixels alone, which lets several planes be painted one after another into
// the same bitmap. Where two planes overlap, the later one wins.
void ZnImageBitmapFillPlane(ZnImageBitmap* bitmap, const uint8_t* rows, uint32_t row_length, uint32_t color) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint8_t* bits = rows + size_t(row_length) * y;
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      if ((bits[x / 8] & (0x80 >> (x % 8))) != 0) row[x] = color;
    }
  }
}

// The caller gets a record to free only on success; r_record is not written otherwise.
bool ZnImageCompressBitmapRLE(const ZnImageBitmap* bitmap, ZnImageCompressed** r_record) {
  ZnImageIndexed* indexed = nullptr;
  if (ZnImageIndexedFromBitmapExact(bitmap, false, &indexed)) {
    bool stored = ZnImageCompressIndexedRLE(indexed, r_record);
    ZnImageIndexedFree(indexed);
    return stored;
  }
  // A refused conversion without a pending error just means that the picture has no exact palette
  // form. With an error pending, going on to the 32-bit form would hide a real failure.
  if (ZnErrorIsPending()) return false;

  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressedCreate(kZnImageCompressionRLE, &record)) return false;
  record->width = bitmap->width;
  record->height = bitmap->height;
  record->depth = 32;
  // The stride is in bytes, four to a word. The product is taken in 64 bits so that the check
  // below sees its true size before it is cast down to 32.
  uint64_t words = uint64_t{bitmap->stride / 4} * bitmap->height;
  bool ok = words <= UINT32_MAX && ZnRLEEncodeWords(bitmap->pixels, uint32_t(words), &record->data, &record->data_size);
  // A bitmap without transparency stores no mask, which the decoder reads as fully opaque.
  if (ok && bitmap->has_transparency) {
    uint8_t* mask = nullptr;
    ok = NewBitRows(bitmap->width, bitmap->height, &mask);
    if (ok) {
      ZnImageBitmapMaskToBits(bitmap, mask, BitRowLength(bitmap->width), 0);
      ok = CodeBitRows(mask, bitmap->width, bitmap->height, &record->mask, &record->mask_size);
      ZnMemoryDelete(mask);
    }
  }
  if (!ok) {
    ZnImageCompressedFree(record);
    return false;
  }
  *r_record = record;
  return true;
}

// A transparent colour is left out of the stored count and lives on only in the mask. With 4
// colours and transparent index 1, three are stored: pixels of colour 3 are written as 1, and
// entries 1 and 3 of the colour table change places to match.
bool ZnImageCompressIndexedRLE(const ZnImageIndexed* image, ZnImageCompressed** r_record) {
  const uint32_t width = image->width, height = image->height, c = image->color_count;
  const bool transparent = ZnImageIndexedHasTransparency(image);
  const uint32_t t = image->transparent_index;
  // The last colour takes over the transparent slot, so that the stored
  // indices stay below the stored count.
  const uint32_t stored = transparent ? c - 1 : c;
  // Pixels of the transparent index itself come out as a valid stored index, t or 0 when t is the
  // last one. They would decode to a wrong colour, but the mask hides them.
  auto stored_index = [&](uint32_t index) {
    if (transparent && index == c - 1) return t == c - 1 ? 0u : t;
    return index;
  };

  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressedCreate(kZnImageCompressionRLE, &record)) return false;
  record->width = width;
  record->height = height;
  record->depth = 8;
  const uint32_t bit_row = BitRowLength(width);
  bool ok = true;

  // The test is on the stored count, not on c: 9 colours with one transparent store 8 and so go to
  // planes, as the decoder will expect from the count.
  if (stored > 8) {
    const bool nibbles = stored <= 16;
    // An odd width needs a last, half-used byte: 5 pixels take 3 bytes.
    const uint32_t row_length = nibbles ? (width + 1) / 2 : width;
    void* block = nullptr;
    // The nibble packing ORs into this block, so it relies on the memory starting out zeroed.
    ok = ZnMemoryNew(size_t(row_length) * height, &block);
    if (ok) {
      auto* rows = static_cast<uint8_t*>(block);
      for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* indices = image->indices + size_t(image->stride) * y;
        uint8_t* row = rows + size_t(row_length) * y;
        for (uint32_t x = 0; x < width; ++x) {
          uint32_t index = stored_index(indices[x]);
          // Two pixels a byte, the first in the low nibble.
          if (nibbles) row[x / 2] |= uint8_t((index & 0x0F) << (x % 2 == 0 ? 0 : 4));
          else row[x] = uint8_t(index);
        }
      }
      ok = ZnRLEEncodeRows(rows, row_length, height, &record->data, &record->data_size);
      ZnMemoryDelete(block);
    }
    // The mask is built from the original indices, because after the remapping the transparent
    // pixels share an index with a visible colour.
    if (ok && transparent) {
      uint8_t* mask = nullptr;
      ok = NewBitRows(width, height, &mask);
      if (ok) {
        for (uint32_t y = 0; y < height; ++y) {
          const uint8_t* indices = image->indices + size_t(image->stride) * y;
          for (uint32_t x = 0; x < width; ++x) {
            if (indices[x] != t) SetBit(mask, bit_row, x, y);
          }
        }
        ok = CodeBitRows(mask, width, height, &record->mask, &record->mask_size);
        ZnMemoryDelete(mask);
      }
    }
  } else {
    // One plane for each colour index; the transparent one, inverted,
    // becomes the mask and the last plane takes its slot.
    const uint32_t planes = stored == 0 && transparent ? 1 : stored;
    // A picture whose one colour is transparent stores no colours but still gets one plane, so
    // that its count is not 0, the mark of 32-bit words.
    ok = ZnMemoryNewArray(planes, record->planes) && ZnMemoryNewArray(planes, record->plane_sizes);
    // From here on the record frees every plane made.
    if (ok) record->color_count = planes;
    uint8_t* bits = nullptr;
    if (ok) ok = NewBitRows(width, height, &bits);
    // With 4 colours and transparent index 1, planes 0, 1 and 2 hold the pixels of colours 0, 3
    // and 2.
    for (uint32_t plane = 0; ok && plane < planes; ++plane) {
      // The colour whose pixels this stored plane holds.
      uint32_t source = transparent && plane == t ? c - 1 : plane;
      // One buffer serves every plane, and SetBit never clears, so the last plane's bits must go
      // first.
      std::memset(bits, 0, size_t(bit_row) * height);
      // For the lone transparent colour the plane stays blank; without this test it would be
      // filled with pixels the mask hides.
      if (!(stored == 0 && transparent)) {
        for (uint32_t y = 0; y < height; ++y) {
          const uint8_t* indices = image->indices + size_t(image->stride) * y;
          for (uint32_t x = 0; x < width; ++x) {
            if (indices[x] == source) SetBit(bits, bit_row, x, y);
          }
        }
      }
      ok = CodeBitRows(bits, width, height, &record->planes[plane], &record->plane_sizes[plane]);
    }
    if (ok && transparent) {
      std::memset(bits, 0, size_t(bit_row) * height);
      for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* indices = image->indices + size_t(image->stride) * y;
        for (uint32_t x = 0; x < width; ++x) {
          if (indices[x] != t) SetBit(bits, bit_row, x, y);
        }
      }
      ok = CodeBitRows(bits, width, height, &record->mask, &record->mask_size);
    }
    ZnMemoryDelete(bits);
  }

  // All c colours are copied, though fewer may be counted. After the swap the transparent colour
  // sits at c - 1, just past the stored ones.
  if (ok && c > 0) {
    ok = ZnMemoryNewArray(c, record->colors);
    if (ok) {
      for (uint32_t i = 0; i < c; ++i) record->colors[i] = image->colors[i];
      if (transparent) std::swap(record->colors[t], record->colors[c - 1]);
    }
  }
  // This sets the count for index rows and repeats the value already set for planes. It must name
  // the layout written above, since the decoder has nothing else to go by.
  if (ok) record->color_count = stored == 0 && transparent ? 1 : stored;
  if (!ok) {
    ZnImageCompressedFree(record);
    return false;
  }
  *r_record = record;
  return true;
}

// Colours are laid down first and alpha is settled last, from the mask or as opaque throughout.
// The bitmap is handed over only if every step succeeds.
bool ZnImageDecompressRLE(const ZnImageCompressed* record, ZnImageBitmap** r_bitmap) {
  const uint32_t width = record->width, height = record->height, count = record->color_count;
  // Size and colour count are checked before any buffer is sized or any table read from them.
  if (!ZnImageSizeIsWithinLimits(width, height) || count > kZnImageIndexedMaxColors) return false;
  if (count > 0 && record->colors == nullptr) return false;
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(width, height, &bitmap)) return false;
  // Pixels that no plane covers keep this 0.
  std::memset(bitmap->pixels, 0, size_t(bitmap->stride) * height);
  const uint32_t bit_row = BitRowLength(width);
  bool ok = true;
  uint8_t* bits = nullptr;

  if (count == 0) {
    uint32_t decoded = 0;
    // Missing data is accepted only together with a size of 0.
    ok = record->data != nullptr || record->data_size == 0;
    ok = ok && ZnRLEDecodeWords(record->data, record->data_size, bitmap->pixels, width * height, &decoded);
  } else if (count <= 8) {
    ok = record->planes != nullptr && record->plane_sizes != nullptr && NewBitRows(width, height, &bits);
    for (uint32_t plane = 0; ok && plane < count; ++plane) {
      std::memset(bits, 0, size_t(bit_row) * height);
      // A missing plane is not an error: its colour simply paints nothing.
      if (record->planes[plane] == nullptr) continue;
      ok = ZnRLEDecodeRows(record->planes[plane], record->plane_sizes[plane], bit_row, height, bits,
                           bit_row * height);
      if (ok) ZnImageBitmapFillPlane(bitmap, bits, bit_row, OpaqueColor(record->colors[plane]));
    }
  } else {
    // Index rows, unpacked from nibbles (low first) in place from the last
    // row up, into one index a byte.
    const bool nibbles = count <= 16;
    const uint32_t row_length = nibbles ? (width + 1) / 2 : width;
    void* block = nullptr;
    // The block has room for one index a byte even when the rows are packed, because they are
    // expanded in the same memory.
    ok = (record->data != nullptr || record->data_size == 0) && ZnMemoryNew(size_t(width) * height + 1, &block);
    auto* indices = static_cast<uint8_t*>(block);
    ok = ok && ZnRLEDecodeRows(record->data, record->data_size, row_length, height, indices, width * height + 1);
    if (ok && nibbles) {
      // Going backwards keeps each write at or beyond the packed bytes still to be read. At width
      // 5, row 1 is packed in bytes 3 to 5 and expands to bytes 5 to 9: its last pixel is read
      // from byte 5 and written to byte 9, its first read from 3 and written to 5.
      for (uint32_t y = height; y-- > 0;) {
        const uint8_t* packed = indices + size_t(row_length) * y;
        uint8_t* row = indices + size_t(width) * y;
        for (uint32_t x = width; x-- > 0;) row[x] = uint8_t((packed[x / 2] >> (x % 2 == 0 ? 0 : 4)) & 0x0F);
      }
    }
    for (uint32_t y = 0; ok && y < height; ++y) {
      uint32_t* row = ZnImageBitmapRow(bitmap, y);
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t index = indices[size_t(width) * y + x];
        // An index past the palette gives 0 instead of reading beyond the colours.
        row[x] = index < count ? OpaqueColor(record->colors[index]) : 0;
      }
    }
    ZnMemoryDelete(block);
  }

  if (ok && record->mask != nullptr) {
    // Only the plane branch has made this buffer already; there it still holds the last plane,
    // hence the clearing below.
    if (bits == nullptr) ok = NewBitRows(width, height, &bits);
    if (ok) std::memset(bits, 0, size_t(bit_row) * height);
    ok = ok && ZnRLEDecodeRows(record->mask, record->mask_size, bit_row, height, bits, bit_row * height);
    if (ok) {
      // Visible pixels become opaque, hidden ones 0.
      ZnImageBitmapSetAlphaFromMask(bitmap, bits, bit_row);
      for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = ZnImageBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < width; ++x) {
          // Clearing the whole word drops the colour under hidden pixels, such as the one that
          // took over the transparent slot. It must follow the alpha step, whose result it tests.
          if ((row[x] >> 24) == 0) row[x] = 0;
        }
      }
      ZnImageBitmapCheckTransparency(bitmap);
    }
  } else if (ok) {
    ZnImageBitmapSetAlpha(bitmap);
  }
  ZnMemoryDelete(bits);
  if (!ok) {
    ZnImageBitmapDestroy(bitmap);
    return false;
  }
  *r_bitmap = bitmap;
  return true;
}
