// The netpbm writers (P6 pictures, P4 masks) and the raw writers (four
// bytes a pixel in one of four orders, or packed palette indices).
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "bitmaps/rgb_rows.h"
#include "foundation/error.h"
#include "images/netpbm.h"

namespace {

// Writes uncompressed pictures, masks and packed indices to a stream. Each writer gives WriteRows
// a function that makes one row; WriteRows gathers rows into blocks, writes them and adds to a
// 64-bit byte count, which Finish narrows for the caller. The netpbm writers send a text header
// first and start the count with its length, while the raw ones begin at 0. Empty writes succeed
// without touching the stream.
bool Write(ZnSystemFileHandle* stream, const void* bytes, size_t count) {
  return count == 0 || (count <= UINT32_MAX && ZnSHandleWrite(bytes, uint32_t(count), 1, stream) == kZnSHandleStatusOk);
}

// Rows made one by one by make(y, row) and written, a block of rows at a
// time.
// Rows that make sets only in part are cleared first.
template <typename Make>
bool WriteRows(ZnSystemFileHandle* stream, uint32_t height, size_t row_bytes, Make make, uint64_t* x_count,
               bool clear = true) {
  // A picture of no width has no rows to write, and the division below would be by zero.
  if (row_bytes == 0) return true;
  // Blocks are about 256 KiB, or one row if that is longer: rows of 3000 bytes go 87 at a time.
  const size_t rows_a_block = std::max<size_t>(1, (size_t(1) << 18) / row_bytes);
  try {
    std::vector<uint8_t> block(row_bytes * rows_a_block);
    for (uint32_t y = 0; y < height;) {
      const size_t rows = std::min<size_t>(rows_a_block, height - y);
      // The block is reused, so row makers that OR bits in would otherwise mix with the rows
      // before. Makers that set every byte pass clear as false to skip this.
      if (clear) std::fill(block.begin(), block.begin() + long(rows * row_bytes), 0);
      for (size_t i = 0; i < rows; ++i) make(y + uint32_t(i), block.data() + i * row_bytes);
      // Blocks already written stay in the stream when a later one fails.
      if (!Write(stream, block.data(), rows * row_bytes)) return false;
      *x_count += rows * row_bytes;
      y += uint32_t(rows);
    }
  } catch (const std::bad_alloc&) {
    return ZnErrorThrowOutOfMemory();
  }
  return true;
}

// The check comes after the writing, so a count too big for 32 bits reports failure although the
// bytes are out.
bool Finish(uint64_t count, uint32_t* r_byte_count) {
  if (count > UINT32_MAX) return false;
  *r_byte_count = uint32_t(count);
  return true;
}

}  // namespace

bool ZnPPMWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  char header[64];
  // Two sizes of 10 digits make a header of 29 characters, so the buffer cannot cut it short.
  const int length = std::snprintf(header, sizeof header, "P6\n%u %u\n255\n", bitmap->width, bitmap->height);
  if (!Write(stream, header, size_t(length))) return false;
  uint64_t count = uint64_t(length);
  bool written = WriteRows(stream, bitmap->height, size_t(bitmap->width) * 3, [&](uint32_t y, uint8_t* row) {
    ZnImageRowToRGB(ZnImageBitmapRow(bitmap, y), bitmap->width, row);
  }, &count, false);
  return written && Finish(count, r_byte_count);
}

// Rows are padded to whole bytes: 10 pixels take 2 bytes, with the last 6 bits left 0 by the
// clearing in WriteRows.
bool ZnPBMWriteMask(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  char header[64];
  const int length = std::snprintf(header, sizeof header, "P4\n%u %u\n", bitmap->width, bitmap->height);
  if (!Write(stream, header, size_t(length))) return false;
  uint64_t count = uint64_t(length);
  // Visible pixels are black: set bits.
  bool written = WriteRows(stream, bitmap->height, (size_t(bitmap->width) + 7) / 8, [&](uint32_t y, uint8_t* row) {
    const uint32_t* pixels = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      // Any alpha above 0 counts as visible, so a nearly transparent pixel is as black in the mask
      // as an opaque one.
      if (ZnImagePixelAlpha(pixels[x]) > 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
  }, &count);
  return written && Finish(count, r_byte_count);
}

// The output has no header, so whoever reads it must already know the size and the channel order.
bool ZnRawWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t format,
                      uint32_t* r_byte_count) {
  // Refused before any output; it also leaves BGRA as the one order for the default case below.
  if (format < kZnImageExportRawARGB || format > kZnImageExportRawBGRA) return false;
  uint64_t count = 0;
  bool written = WriteRows(stream, bitmap->height, size_t(bitmap->width) * 4, [&](uint32_t y, uint8_t* row) {
    const uint32_t* pixels = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint8_t a = uint8_t(ZnImagePixelAlpha(pixels[x])), r = uint8_t(ZnImagePixelRed(pixels[x]));
      const uint8_t g = uint8_t(ZnImagePixelGreen(pixels[x])), b = uint8_t(ZnImagePixelBlue(pixels[x]));
      uint8_t* out = row + 4 * size_t(x);
      switch (format) {
        case kZnImageExportRawARGB:
          out[0] = a, out[1] = r, out[2] = g, out[3] = b;
          break;
        case kZnImageExportRawABGR:
          out[0] = a, out[1] = b, out[2] = g, out[3] = r;
          break;
        case kZnImageExportRawRGBA:
          out[0] = r, out[1] = g, out[2] = b, out[3] = a;
          break;
        default:
          out[0] = b, out[1] = g, out[2] = r, out[3] = a;
          break;
      }
    }
  }, &count, false);
  return written && Finish(count, r_byte_count);
}

// Only indices are written, without size or palette. Unlike BMP, 3 or 4 colours use 2 bits, and
// rows are padded to a byte, not to four.
bool ZnRawWriteIndexed(const ZnImageIndexed* image, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  const uint32_t colors = image->color_count;
  const uint32_t bits = colors <= 2 ? 1 : colors <= 4 ? 2 : colors <= 16 ? 4 : 8;
  uint64_t count = 0;
  bool written = WriteRows(stream, image->height, (size_t(image->width) * bits + 7) / 8, [&](uint32_t y, uint8_t* row) {
    const uint8_t* indices = image->indices + size_t(image->stride) * y;
    for (uint32_t x = 0; x < image->width; ++x) {
      const uint32_t bit = x * bits;
      // The first pixel takes the high bits: at 2 bits, x = 5 starts at bit 10, so it goes into
      // byte 1 shifted left by 4. The mask keeps an oversized index from spilling into its
      // neighbours.
      row[bit / 8] |= uint8_t((indices[x] & ((1u << bits) - 1)) << (8 - bits - bit % 8));
    }
  }, &count);
  return written && Finish(count, r_byte_count);
}

// There is no fallback here: a picture that does not convert exactly makes the export fail with
// nothing written.
bool ZnRawWriteBitmapIndexed(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  ZnImageIndexed* image = nullptr;
  if (!ZnImageIndexedFromBitmapExact(bitmap, false, &image)) return false;
  bool written = ZnRawWriteIndexed(image, stream, r_byte_count);
  ZnImageIndexedFree(image);
  return written;
}
