// Pixel rotation: exact quarter turns, then 8.8 fixed-point sampling.
#include "images/rotate.h"

#include <cmath>
#include <cstring>

#include "images/limits.h"
#include "rotation/angles.h"

// Rotates bitmaps anticlockwise into new ones that the caller owns, leaving the source as it was.
// ZnImageBitmapRotate splits the angle into a quarter turn, which Turn does by moving whole
// pixels, and a rest, which goes to the nearest or the bilinear sampler. Both samplers take size,
// steps and start from Prepare, then walk the new bitmap and map each pixel back into the source,
// so none is left unwritten. The size is that of the box around the turned picture, rounded up:
// 100 × 100 at 45 degrees gives 142 × 142.
void ZnImageComputeRotatedSize(uint32_t width, uint32_t height, double angle, uint32_t* r_width, uint32_t* r_height) {
  double sine = 0, cosine = 0;
  ZnImageSineAndCosine(angle, &sine, &cosine);
  *r_width = uint32_t(std::ceil(std::fabs(sine) * height + std::fabs(cosine) * width));
  *r_height = uint32_t(std::ceil(std::fabs(sine) * width + std::fabs(cosine) * height));
}

namespace {

// The exact turns: by 90 (anticlockwise), 180 or 270 degrees.
bool Turn(const ZnImageBitmap* source, uint32_t quarters, ZnImageBitmap** r_bitmap) {
  const uint32_t w = source->width, h = source->height;
  ZnImageBitmap* turned = nullptr;
  if (!ZnImageBitmapCreate(quarters == 2 ? w : h, quarters == 2 ? h : w, &turned)) return false;
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t* row = ZnImageBitmapRow(source, y);
    for (uint32_t x = 0; x < w; ++x) {
      // The source's top-left pixel lands at the bottom left after one quarter, at the bottom
      // right after two and at the top right after three.
      if (quarters == 1) ZnImageBitmapRow(turned, w - 1 - x)[y] = row[x];
      else if (quarters == 2) ZnImageBitmapRow(turned, h - 1 - y)[w - 1 - x] = row[x];
      else ZnImageBitmapRow(turned, x)[h - 1 - y] = row[x];
    }
  }
  turned->has_transparency = source->has_transparency;
  turned->has_alpha = source->has_alpha;
  *r_bitmap = turned;
  return true;
}

// What both samplers share: the new size, the 8.8 sine and cosine, and the
// source position of the new pixel (0, 0).
struct Sampling {
  uint32_t width, height;
  int64_t s, c;
  int64_t x0, y0;
};

bool Prepare(const ZnImageBitmap* bitmap, double angle, Sampling* r_sampling) {
  double sine = 0, cosine = 0;
  ZnImageSineAndCosine(angle, &sine, &cosine);
  const int64_t w = bitmap->width, h = bitmap->height;
  double width = std::ceil(std::fabs(cosine) * w + std::fabs(sine) * h);
  double height = std::ceil(std::fabs(cosine) * h + std::fabs(sine) * w);
  // Checked while the sizes are still doubles, before they are narrowed and a bitmap is made.
  if (width > kZnImageMaxSide || height > kZnImageMaxSide) return false;
  Sampling& s = *r_sampling;
  s.width = uint32_t(width);
  s.height = uint32_t(height);
  // The cast cuts toward zero: at 45 degrees both values are 181, from 181.02.
  s.s = int64_t(sine * 256);
  s.c = int64_t(cosine * 256);
  // Lines up the two centres: w * 128 is half the width in 8.8, and from there it steps back half
  // the new size. For 100 × 100 at 45 degrees, x0 is 12800 and y0 is 12800 - 12851 - 12851 =
  // -12902, about 50 pixels above the source, so that corner becomes background.
  s.x0 = w * 128 - s.c * (s.width / 2) + s.s * (s.height / 2);
  s.y0 = h * 128 - s.s * (s.width / 2) - s.c * (s.height / 2);
  return true;
}

inline uint32_t Blend(uint32_t p0, uint32_t p1, uint32_t f) {
  // Two channels at a time in 0x00FF00FF lanes.
  auto lanes = [&](uint32_t a, uint32_t b) {
    // Each 16-bit lane reaches at most 255 × 255 + 128 = 65153, so neither spills into the other.
    // With the next line this divides by 255 and rounds: 0 and 255 at f = 128 give 128, while f =
    // 0 gives a exactly.
    uint32_t t = a * (255 - f) + b * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  return lanes(p0 & 0x00FF00FFu, p1 & 0x00FF00FFu) | lanes((p0 >> 8) & 0x00FF00FFu, (p1 >> 8) & 0x00FF00FFu) << 8;
}

}  // namespace

bool ZnImageBitmapRotateNearest(const ZnImageBitmap* bitmap, double angle, uint32_t background,
                                ZnImageBitmap** r_bitmap) {
  if (angle == 0) return ZnImageBitmapCopy(bitmap, r_bitmap);
  Sampling s;
  ZnImageBitmap* rotated = nullptr;
  if (!Prepare(bitmap, angle, &s) || !ZnImageBitmapCreate(s.width, s.height, &rotated)) return false;
  const int64_t w = bitmap->width, h = bitmap->height;
  int64_t row_x = s.x0, row_y = s.y0;
  // One step down in the new bitmap moves by (-s, c) in the source, and one step right by (c, s).
  for (uint32_t y = 0; y < s.height; ++y, row_x -= s.s, row_y += s.c) {
    uint32_t* out = ZnImageBitmapRow(rotated, y);
    int64_t sx = row_x, sy = row_y;
    for (uint32_t x = 0; x < s.width; ++x, sx += s.c, sy += s.s) {
      bool outside = sx < 0 || sy < 0 || (sx >> 8) >= w || (sy >> 8) >= h;
      out[x] = outside ? background : ZnImageBitmapRow(bitmap, uint32_t(sy >> 8))[sx >> 8];
    }
  }
  rotated->has_transparency = rotated->has_alpha = true;
  *r_bitmap = rotated;
  return true;
}

bool ZnImageBitmapRotateBilinear(const ZnImageBitmap* bitmap, double angle, uint32_t background,
                                 ZnImageBitmap** r_bitmap) {
  if (angle == 0) return ZnImageBitmapCopy(bitmap, r_bitmap);
  Sampling s;
  ZnImageBitmap* rotated = nullptr;
  if (!Prepare(bitmap, angle, &s) || !ZnImageBitmapCreate(s.width, s.height, &rotated)) return false;
  const int64_t w = bitmap->width, h = bitmap->height;
  // Pixels outside the bitmap count as the background, so its edges fade
  // into it over one pixel.
  auto at = [&](int64_t x, int64_t y) {
    return x < 0 || y < 0 || x >= w || y >= h ? background : ZnImageBitmapRow(bitmap, uint32_t(y))[x];
  };
  int64_t row_x = s.x0, row_y = s.y0;
  for (uint32_t y = 0; y < s.height; ++y, row_x -= s.s, row_y += s.c) {
    uint32_t* out = ZnImageBitmapRow(rotated, y);
    int64_t sx = row_x, sy = row_y;
    for (uint32_t x = 0; x < s.width; ++x, sx += s.c, sy += s.s) {
      const int64_t x0 = sx >> 8, y0 = sy >> 8;
      // An index of -1 is let through because such a pixel still touches column or row 0: sx = -64
      // gives x0 = -1 and fx = 192, which is mostly column 0 with some background.
      if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
        out[x] = background;
        continue;
      }
      const uint32_t fx = uint32_t(sx & 255), fy = uint32_t(sy & 255);
      uint32_t top = Blend(at(x0, y0), at(x0 + 1, y0), fx);
      uint32_t bottom = Blend(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
      out[x] = Blend(top, bottom, fy);
    }
  }
  rotated->has_transparency = rotated->has_alpha = true;
  *r_bitmap = rotated;
  return true;
}

bool ZnImageBitmapRotate(const ZnImageBitmap* bitmap, double angle, bool bilinear, uint32_t background,
                         ZnImageBitmap** r_bitmap) {
  uint32_t quarters = 0;
  // Within these ranges the rest is at most 45 degrees either way: 100 becomes one quarter and 10,
  // 135 one quarter and 45. Other angles, such as 350, go to the sampler whole.
  if (angle > 45 && angle <= 135) quarters = 1;
  else if (angle > 135 && angle <= 225) quarters = 2;
  else if (angle > 225 && angle <= 315) quarters = 3;
  const double rest = angle - 90.0 * quarters;
  ZnImageBitmap* turned = nullptr;
  if (quarters != 0 && !Turn(bitmap, quarters, &turned)) return false;
  if (rest == 0) {
    // The turned bitmap is already a new one and is handed over as it is; without a turn a copy is
    // made, so the caller owns the result either way.
    if (turned != nullptr) {
      *r_bitmap = turned;
      return true;
    }
    return ZnImageBitmapCopy(bitmap, r_bitmap);
  }
  const ZnImageBitmap* from = turned != nullptr ? turned : bitmap;
  bool rotated = bilinear ? ZnImageBitmapRotateBilinear(from, rest, background, r_bitmap)
                          : ZnImageBitmapRotateNearest(from, rest, background, r_bitmap);
  ZnImageBitmapDestroy(turned);
  return rotated;
}
