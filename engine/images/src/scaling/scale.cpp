// Nearest (16.16), bilinear (8.8 with exact stepping) and spline scaling,
// and flips.
#include "images/scale.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/error.h"
#include "foundation/value.h"
#include "scaling/spline.h"

namespace {

void ScaleNearest(const ZnImageBitmap* source, ZnImageBitmap* target) {
  // 16.16 positions in 64 bits: a side of 65536 pixels would overflow 32.
  const uint64_t x_step = (uint64_t{source->width} << 16) / target->width;
  const uint64_t y_step = (uint64_t{source->height} << 16) / target->height;
  uint64_t y_position = 0;
  for (uint32_t y = 0; y < target->height; ++y, y_position += y_step) {
    const uint32_t* in = ZnImageBitmapRow(source, uint32_t(y_position >> 16));
    uint32_t* out = ZnImageBitmapRow(target, y);
    uint64_t x_position = 0;
    for (uint32_t x = 0; x < target->width; ++x, x_position += x_step) out[x] = in[x_position >> 16];
  }
}

// Positions in 8.8 for each new pixel: the step's remainder is spread by an
// error term, so that position i is exactly floor(i × size × 256 / count).
void Positions(uint32_t size, uint32_t count, uint32_t* positions) {
  const uint64_t whole = uint64_t{size} * 256 / count, rest = uint64_t{size} * 256 % count;
  uint64_t position = 0, error = 0;
  for (uint32_t i = 0; i < count; ++i) {
    positions[i] = uint32_t(position);
    position += whole;
    error += rest;
    if (error >= count) {
      error -= count;
      ++position;
    }
  }
}

inline uint32_t Round255(uint32_t s) { return (s + ((s + 128) >> 8) + 128) >> 8; }

bool ScaleBilinear(const ZnImageBitmap* source, ZnImageBitmap* target) {
  uint32_t* xs = nullptr;
  uint32_t* ys = nullptr;
  if (!ZnMemoryNewArray(target->width, xs) || !ZnMemoryNewArray(target->height, ys)) {
    ZnMemoryDeleteArray(xs);
    return false;
  }
  Positions(source->width, target->width, xs);
  Positions(source->height, target->height, ys);
  for (uint32_t y = 0; y < target->height; ++y) {
    const uint32_t y0 = ys[y] >> 8, fy = ys[y] & 0xFF;
    // Beyond the last row the row is its own neighbour.
    const uint32_t y1 = y0 + 1 < source->height ? y0 + 1 : y0;
    const uint32_t* top = ZnImageBitmapRow(source, y0);
    const uint32_t* bottom = ZnImageBitmapRow(source, y1);
    uint32_t* out = ZnImageBitmapRow(target, y);
    for (uint32_t x = 0; x < target->width; ++x) {
      const uint32_t x0 = xs[x] >> 8, fx = xs[x] & 0xFF;
      const uint32_t x1 = x0 + 1 < source->width ? x0 + 1 : x0;
      const uint32_t w11 = (fx * fy + ((fx * fy + 128) >> 8) + 128) >> 8;
      const uint32_t w10 = fx - w11, w01 = fy - w11, w00 = 255 - fx - fy + w11;
      const uint32_t p00 = top[x0], p10 = top[x1], p01 = bottom[x0], p11 = bottom[x1];
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = w00 * ((p00 >> shift) & 0xFF) + w10 * ((p10 >> shift) & 0xFF) + w01 * ((p01 >> shift) & 0xFF) +
                     w11 * ((p11 >> shift) & 0xFF);
        pixel |= Round255(s) << shift;
      }
      out[x] = pixel;
    }
  }
  ZnMemoryDeleteArray(xs);
  ZnMemoryDeleteArray(ys);
  return true;
}

// Each row resampled to the new width, every channel on its own; eight
// rows at a time.
void SplineRows(const ZnImageBitmap* source, ZnImageBitmap* target) {
  constexpr uint32_t kRows = 8;
  ZnSplineResampler resampler(source->width, target->width);
  for (uint32_t y = 0; y < source->height; y += kRows) {
    const uint32_t rows = std::min(kRows, source->height - y);
    resampler.ResampleLanes(rows, ZnImageBitmapRow(source, y), source->stride / 4, 1, ZnImageBitmapRow(target, y),
                            target->stride / 4, 1);
  }
}

// Each column resampled to the new height, eight neighbouring columns at
// a time (two cache lines' worth of pixels from each row).
void SplineColumns(const ZnImageBitmap* source, ZnImageBitmap* target) {
  constexpr uint32_t kColumns = 8;
  ZnSplineResampler resampler(source->height, target->height);
  for (uint32_t x = 0; x < source->width; x += kColumns) {
    const uint32_t columns = std::min(kColumns, source->width - x);
    resampler.ResampleLanes(columns, ZnImageBitmapRow(source, 0) + x, 1, source->stride / 4,
                            ZnImageBitmapRow(target, 0) + x, 1, target->stride / 4);
  }
}

bool ScaleSpline(const ZnImageBitmap* source, ZnImageBitmap* target) {
  // Rows to the new width into an intermediate bitmap, then its columns to
  // the new height.
  ZnImageBitmap* middle = nullptr;
  if (!ZnImageBitmapCreate(target->width, source->height, &middle)) return false;
  bool ok = true;
  try {
    SplineRows(source, middle);
    SplineColumns(middle, target);
  } catch (const std::bad_alloc&) {
    ok = ZnErrorThrowOutOfMemory();
  }
  ZnImageBitmapDestroy(middle);
  return ok;
}

}  // namespace

bool ZnImageBitmapScale(const ZnImageBitmap* source, uint32_t width, uint32_t height, uint32_t quality,
                        ZnImageBitmap** r_bitmap) {
  ZnImageBitmap* target = nullptr;
  if (!ZnImageBitmapCreate(width, height, &target)) return false;
  // Each quality writes every pixel of the target; an empty source or an
  // unknown quality leaves it clear.
  const bool known = quality == kZnImageQualityNormal || quality == kZnImageQualityCursor ||
                     quality == kZnImageQualityGood || quality == kZnImageQualityBest;
  if (!known || source->width == 0 || source->height == 0) std::memset(target->pixels, 0, size_t(target->stride) * height);
  if (width == 0 || height == 0 || source->width == 0 || source->height == 0) {
    *r_bitmap = target;
    return true;
  }
  target->has_transparency = source->has_transparency;
  // Interpolation makes partial alpha wherever there is transparency.
  target->has_alpha = (quality == kZnImageQualityGood || quality == kZnImageQualityBest) ? source->has_transparency
                                                                                          : source->has_alpha;
  bool scaled = true;
  switch (quality) {
    case kZnImageQualityNormal:
    case kZnImageQualityCursor:
      ScaleNearest(source, target);
      break;
    case kZnImageQualityGood:
      scaled = ScaleBilinear(source, target);
      break;
    case kZnImageQualityBest:
      scaled = ScaleSpline(source, target);
      break;
    default:
      break;
  }
  if (!scaled) {
    ZnImageBitmapDestroy(target);
    return false;
  }
  *r_bitmap = target;
  return true;
}

void ZnImageBitmapFlip(ZnImageBitmap* bitmap, bool horizontally, bool vertically) {
  if (bitmap == nullptr || (!horizontally && !vertically)) return;
  const uint32_t width = bitmap->width, height = bitmap->height;
  if (horizontally) {
    for (uint32_t y = 0; y < height; ++y) {
      uint32_t* row = ZnImageBitmapRow(bitmap, y);
      for (uint32_t x = 0; x < width / 2; ++x) std::swap(row[x], row[width - 1 - x]);
    }
  }
  // Both ways is a half turn: the rows reversed, then exchanged.
  if (vertically) {
    for (uint32_t y = 0; y < height / 2; ++y) {
      uint32_t* top = ZnImageBitmapRow(bitmap, y);
      uint32_t* bottom = ZnImageBitmapRow(bitmap, height - 1 - y);
      for (uint32_t x = 0; x < width; ++x) std::swap(top[x], bottom[x]);
    }
  }
}
