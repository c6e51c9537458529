// BMP writing: uncompressed, bottom-up rows after a 54-byte header and the
// colour table; indexed (1, 4 or 8 bits) when the picture converts
// exactly, else 24-bit. Fields are little-endian.
#include <algorithm>
#include <new>
#include <vector>

#include "foundation/error.h"
#include "images/bmp.h"
#include "images/indexed.h"

namespace {

// Writes a bitmap as a BMP stream, composing the header and colour table in memory, sending them
// in one write and then sending the rows one at a time. The exact palette conversion comes first,
// since its outcome fixes the bit depth, and the depth fixes every size in the header. A null
// palette image stands for 24-bit output from there on.
void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(uint8_t(value));
  out->push_back(uint8_t(value >> 8));
}
// The low half goes first: 0x00010436 becomes 36 04 01 00.
void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

bool ZnBMPWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  // Fully transparent pixels take the palette's white transparent entry,
  // written as an ordinary colour.
  ZnImageIndexed* indexed = nullptr;
  if (!ZnImageIndexedFromBitmapExact(bitmap, false, &indexed)) {
    // Without a pending error the picture merely has no exact palette form, and 24-bit output
    // follows.
    if (ZnErrorIsPending()) return false;
    indexed = nullptr;
  }
  const uint32_t colors = indexed != nullptr ? indexed->color_count : 0;
  // Up to 2 colours take 1 bit, 3 to 16 take 4, more take 8.
  const uint32_t bits = indexed == nullptr ? 24 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
  const uint64_t row_bytes = (uint64_t{bitmap->width} * bits + 31) / 32 * 4;
  const uint64_t image_size = row_bytes * bitmap->height;
  const uint64_t file_size = 54 + 4 * uint64_t{colors} + image_size;
  // The header's size fields hold 32 bits, so a larger file is refused before anything is written.
  bool ok = file_size <= UINT32_MAX;
  try {
    std::vector<uint8_t> header;
    if (ok) {
      header.push_back('B');
      header.push_back('M');
      Put32(&header, uint32_t(file_size));
      Put32(&header, 0);
      // The offset of the pixels, just past the colour table: 118 with 16 colours.
      Put32(&header, 54 + 4 * colors);
      Put32(&header, 40);
      Put32(&header, bitmap->width);
      // A positive height declares bottom-up rows, which the loop below must keep to.
      Put32(&header, bitmap->height);
      Put16(&header, 1);
      Put16(&header, bits);
      Put32(&header, 0);
      Put32(&header, uint32_t(image_size));
      Put32(&header, 0);
      Put32(&header, 0);
      Put32(&header, colors);
      Put32(&header, 0);
      for (uint32_t i = 0; i < colors; ++i) {
        header.push_back(ZnImageChannel8(indexed->colors[i].blue));
        header.push_back(ZnImageChannel8(indexed->colors[i].green));
        header.push_back(ZnImageChannel8(indexed->colors[i].red));
        header.push_back(0);
      }
      ok = ZnSHandleWrite(header.data(), uint32_t(header.size()), 1, stream) == kZnSHandleStatusOk;
    }
    std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
    for (uint32_t y = bitmap->height; ok && y-- > 0;) {
      // Indices are ORed in, and the padding should be zero, so each row starts cleared.
      std::fill(row.begin(), row.end(), 0);
      if (indexed != nullptr) {
        const uint8_t* indices = indexed->indices + size_t(indexed->stride) * y;
        for (uint32_t x = 0; x < bitmap->width; ++x) {
          const uint32_t bit = x * bits;
          // The leftmost pixel takes the high bits: at 4 bits, x = 2 goes to the high nibble of
          // byte 1 and x = 3 to the low one.
          row[bit / 8] |= uint8_t(indices[x] << (8 - bits - bit % 8));
        }
      } else {
        const uint32_t* pixels = ZnImageBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; ++x) {
          row[3 * x] = uint8_t(ZnImagePixelBlue(pixels[x]));
          row[3 * x + 1] = uint8_t(ZnImagePixelGreen(pixels[x]));
          row[3 * x + 2] = uint8_t(ZnImagePixelRed(pixels[x]));
        }
      }
      ok = row.empty() || ZnSHandleWrite(row.data(), uint32_t(row.size()), 1, stream) == kZnSHandleStatusOk;
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that the palette image is still freed below.
    ok = ZnErrorThrowOutOfMemory();
  }
  ZnImageIndexedFree(indexed);
  if (ok) *r_byte_count = uint32_t(file_size);
  return ok;
}
