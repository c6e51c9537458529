// Copying rectangles between bitmaps and foreign rows.
#include <algorithm>
#include <cstring>

#include "images/bitmap.h"

// Copies blocks of 4-byte pixels between two bitmaps, or between a bitmap and a caller's rows that
// lie row_step bytes apart. The bitmap-to-bitmap copies meet in ZnImageBitmapCopyRect, which
// clamps negative origins to 0 without shortening the size, so callers that allow negative origins
// first move the cut to the other side. The plain buffer copies clip nothing and need a rectangle
// that lies inside the bitmap. Writes into a bitmap may change its transparency flags, which are
// then computed again.
void ZnImageBitmapCopyRect(const ZnImageBitmap* source, ZnImageBitmap* destination, int32_t sx, int32_t sy,
                           int32_t dx, int32_t dy, uint32_t width, uint32_t height) {
  sx = std::max(sx, 0);
  sy = std::max(sy, 0);
  dx = std::max(dx, 0);
  dy = std::max(dy, 0);
  int64_t w = std::min<int64_t>({int64_t(width), int64_t(source->width) - sx, int64_t(destination->width) - dx});
  int64_t h = std::min<int64_t>({int64_t(height), int64_t(source->height) - sy, int64_t(destination->height) - dy});
  if (w > 0 && h > 0) {
    for (int64_t row = 0; row < h; ++row) {
      std::memcpy(ZnImageBitmapRow(destination, uint32_t(dy + row)) + dx, ZnImageBitmapRow(source, uint32_t(sy + row)) + sx,
                  size_t(w) * 4);
    }
  }
  // A destination that had transparency is scanned even after an opaque copy, since the copy may
  // have covered its last transparent pixel.
  if (source->has_transparency || destination->has_transparency) ZnImageBitmapCheckTransparency(destination);
}

void ZnImageBitmapCopyRectClipped(ZnImageBitmap* destination, const ZnImageBitmap* source, uint32_t destination_point,
                                  uint32_t source_point, uint32_t size) {
  // Points pack x in the low and y in the high 16 bits, both signed; the halves of the size are
  // unsigned, up to 65535.
  int32_t dx = int16_t(destination_point & 0xFFFF), dy = int16_t(destination_point >> 16);
  int32_t sx = int16_t(source_point & 0xFFFF), sy = int16_t(source_point >> 16);
  int32_t w = int32_t(size & 0xFFFF), h = int32_t(size >> 16);
  // Clip the source rectangle, carrying the cut over to the destination,
  // then the other way round.
  auto clip = [](int32_t& a, int32_t& b, int32_t& length, int32_t limit) {
    // A source x of -5 with destination x 10 and width 20 becomes source 0, destination 15 and
    // width 15.
    if (a < 0) {
      b -= a;
      length += a;
      a = 0;
    }
    if (a + length > limit) length = limit - a;
  };
  clip(sx, dx, w, int32_t(source->width));
  clip(sy, dy, h, int32_t(source->height));
  // This second pass raises the source start by as much as it cuts the length, so the source end
  // fixed by the first pass still holds.
  clip(dx, sx, w, int32_t(destination->width));
  clip(dy, sy, h, int32_t(destination->height));
  if (w <= 0 || h <= 0) return;
  ZnImageBitmapCopyRect(source, destination, sx, sy, dx, dy, uint32_t(w), uint32_t(h));
}

void ZnImageBitmapCopyFromBuffer(ZnImageBitmap* bitmap, const ZnRectangle& rectangle, const void* pixels,
                                 uint32_t row_step) {
  for (uint32_t row = 0; row < rectangle.height; ++row) {
    std::memcpy(ZnImageBitmapRow(bitmap, uint32_t(rectangle.y) + row) + rectangle.x,
                static_cast<const uint8_t*>(pixels) + size_t(row_step) * row, size_t(rectangle.width) * 4);
  }
  ZnImageBitmapCheckTransparency(bitmap);
}

void ZnImageBitmapCopyRectToBuffer(const ZnImageBitmap* bitmap, uint32_t x, uint32_t y, uint32_t width,
                                   uint32_t height, uint32_t row_step, void* pixels) {
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(static_cast<uint8_t*>(pixels) + size_t(row_step) * row, ZnImageBitmapRow(bitmap, y + row) + x,
                size_t(width) * 4);
  }
}

void ZnImageBitmapCopyRectPremultiplied(const ZnImageBitmap* bitmap, int32_t x, int32_t y, uint32_t width,
                                        uint32_t height, uint32_t row_step, void* pixels) {
  // The first pixel inside the bitmap goes to the start of the buffer, even when x or y is
  // negative: x = -2 and width 5 write columns 0 to 2 to out[0] to out[2].
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(int64_t(x) + width, bitmap->width);
  int64_t bottom = std::min<int64_t>(int64_t(y) + height, bitmap->height);
  for (int64_t row = top; row < bottom; ++row) {
    const uint32_t* in = ZnImageBitmapRow(bitmap, uint32_t(row));
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(row_step) * size_t(row - top));
    for (int64_t column = left; column < right; ++column) out[column - left] = ZnImagePixelPremultiply(in[column]);
  }
}

bool ZnImageBitmapCopySubImage(const ZnImageBitmap* bitmap, const ZnRectangle& rectangle, ZnImageBitmap** r_bitmap) {
  if (rectangle.x == 0 && rectangle.y == 0 && rectangle.width == bitmap->width && rectangle.height == bitmap->height) {
    return ZnImageBitmapCopy(bitmap, r_bitmap);
  }
  ZnImageBitmap* part = nullptr;
  if (!ZnImageBitmapCreate(rectangle.width, rectangle.height, &part)) return false;
  std::memset(part->pixels, 0, size_t(part->stride) * part->height);
  // Where the rectangle starts left of or above the bitmap, the part's
  // first pixels stay 0.
  int32_t sx = rectangle.x, sy = rectangle.y, dx = 0, dy = 0;
  if (sx < 0) dx = -sx;
  if (sy < 0) dy = -sy;
  // The part shrinks by what lies left of the bitmap: x = -3 and width 10 give dx 3 and width 7. A
  // rectangle wholly outside gets width 0 and stays clear.
  uint32_t width = rectangle.width > uint32_t(dx) ? rectangle.width - uint32_t(dx) : 0;
  uint32_t height = rectangle.height > uint32_t(dy) ? rectangle.height - uint32_t(dy) : 0;
  ZnImageBitmapCopyRect(bitmap, part, sx, sy, dx, dy, width, height);
  if (bitmap->has_transparency) ZnImageBitmapCheckTransparency(part);
  *r_bitmap = part;
  return true;
}
