// The bounds of a bitmap's visible content.
#include "images/bitmap_edits.h"

namespace {

// Finds the smallest rectangle holding the pixels whose alpha is above a threshold by moving four
// edges inwards. Rows are trimmed first, then columns are tested only between the remaining rows.
// Right and bottom are exclusive throughout.
bool RowHasContent(const ZnImageBitmap* bitmap, uint32_t y, uint32_t left, uint32_t right, uint8_t threshold) {
  const uint32_t* row = ZnImageBitmapRow(bitmap, y);
  for (uint32_t x = left; x < right; ++x)
    if (ZnImagePixelAlpha(row[x]) > threshold) return true;
  return false;
}

bool ColumnHasContent(const ZnImageBitmap* bitmap, uint32_t x, uint32_t top, uint32_t bottom, uint8_t threshold) {
  for (uint32_t y = top; y < bottom; ++y)
    if (ZnImagePixelAlpha(ZnImageBitmapRow(bitmap, y)[x]) > threshold) return true;
  return false;
}

}  // namespace

ZnRectangle ZnImageBitmapContentBounds(const ZnImageBitmap* bitmap, uint8_t threshold) {
  // Without the flag the pixels are not scanned: the whole bitmap counts as content, whatever the
  // threshold.
  if (!bitmap->has_transparency) return {0, 0, uint16_t(bitmap->width), uint16_t(bitmap->height)};
  uint32_t top = 0, bottom = bitmap->height, left = 0, right = bitmap->width;
  while (top < bottom && !RowHasContent(bitmap, top, left, right, threshold)) ++top;
  // No row has content; stopping here gives an all-zero rectangle.
  if (top == bottom) return {0, 0, 0, 0};
  while (bottom > top && !RowHasContent(bitmap, bottom - 1, left, right, threshold)) --bottom;
  while (left < right && !ColumnHasContent(bitmap, left, top, bottom, threshold)) ++left;
  while (right > left && !ColumnHasContent(bitmap, right - 1, top, bottom, threshold)) --right;
  // Content in columns 3 to 5 and rows 2 to 6 ends with left 3, right 6, top 2, bottom 7, which
  // gives {3, 2, 3, 5}.
  return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}
