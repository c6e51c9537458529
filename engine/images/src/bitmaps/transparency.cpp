// The transparency flags and the premultiply passes, which run only over
// bitmaps that have transparency.
#include "images/bitmap.h"

// Converts pixels between straight and premultiplied alpha and keeps the two flags that say
// whether this work is needed. ZnImageBitmapCheckTransparency sets has_transparency when some
// alpha is below 255 and has_alpha when some alpha is 1 to 254. Three of the passes return at once
// when has_transparency is false, so the flags must be current before they run. The passes leave
// each pixel's alpha alone, so the flags hold afterwards.
uint32_t ZnImagePixelPremultiply(uint32_t pixel) {
  uint32_t a = pixel >> 24;
  if (a == 0) return 0;
  if (a == 255) return pixel;
  // Red and blue share one multiplication, 16 bits apart. Each lane stays below 65536, so nothing
  // carries over. The result is c × a / 255 rounded: 200 at alpha 128 gives 25728, then (100 +
  // 25728) >> 8 = 100.
  uint32_t rb = (pixel & 0x00FF00FFu) * a + 0x00800080u;
  uint32_t g = (pixel & 0x0000FF00u) * a + 0x8000u;
  return ((((rb >> 8) & 0x00FF00FFu) + rb) >> 8 & 0x00FF00FFu) | ((((g >> 8) & 0xFF00u) + g) >> 8 & 0xFF00u) |
         a << 24;
}

void ZnImageBitmapCheckTransparency(ZnImageBitmap* bitmap) {
  if (bitmap == nullptr) return;
  bitmap->has_transparency = false;
  bitmap->has_alpha = false;
  // Row by row in loops without branches, which the compiler turns into
  // vector code: the alphas of a row all 255, else any of them 1 to 254.
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    uint32_t all = 0xFFFFFFFFu;
    for (uint32_t x = 0; x < bitmap->width; ++x) all &= row[x];
    if ((all >> 24) == 255) continue;
    bitmap->has_transparency = true;
    uint32_t partial = 0;
    // Alpha 0 wraps to 0xFFFFFFFF and alpha 255 gives 254, so both fail the test and 1 to 254
    // pass.
    for (uint32_t x = 0; x < bitmap->width; ++x) partial |= uint32_t((row[x] >> 24) - 1 < 254);
    if (partial != 0) {
      bitmap->has_alpha = true;
      // Both flags are now true and no later row can change them.
      return;
    }
  }
}

bool ZnImageBitmapHasTransparency(const ZnImageBitmap* bitmap) { return bitmap != nullptr && bitmap->has_transparency; }

bool ZnImageBitmapGetTransparency(const ZnImageBitmap* bitmap, bool* r_has_alpha) {
  if (bitmap == nullptr) return false;
  *r_has_alpha = bitmap->has_alpha;
  return bitmap->has_transparency;
}

void ZnImageBitmapPremultiply(ZnImageBitmap* bitmap) {
  if (!bitmap->has_transparency) return;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) row[x] = ZnImagePixelPremultiply(row[x]);
  }
}

namespace {

// floor(c × 255 / a), kept to its byte lane.
inline uint32_t Unpremultiplied(uint32_t c, uint32_t a) { return (c * 255 / a) & 0xFF; }

// Every pixel that is neither opaque nor clear, mapped by `change` (clear
// pixels become 0).
template <typename Change>
void ChangePartlyClearPixels(ZnImageBitmap* bitmap, Change change) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      uint32_t pixel = row[x];
      uint32_t a = pixel >> 24;
      if (a == 255) continue;
      row[x] = a == 0 ? 0 : change(pixel, a);
    }
  }
}

}  // namespace

void ZnImageBitmapUnpremultiply(ZnImageBitmap* bitmap) {
  if (!bitmap->has_transparency) return;
  ChangePartlyClearPixels(bitmap, [](uint32_t pixel, uint32_t a) {
    return ZnImagePixelMake(a, Unpremultiplied(ZnImagePixelRed(pixel), a), Unpremultiplied(ZnImagePixelGreen(pixel), a),
                            Unpremultiplied(ZnImagePixelBlue(pixel), a));
  });
}

// Caps each colour channel at alpha, the largest value a premultiplied channel can have: red 200
// at alpha 100 becomes 100.
void ZnImageBitmapFixPremultiplied(ZnImageBitmap* bitmap) {
  if (!bitmap->has_transparency) return;
  ChangePartlyClearPixels(bitmap, [](uint32_t pixel, uint32_t a) {
    uint32_t r = ZnImagePixelRed(pixel), g = ZnImagePixelGreen(pixel), b = ZnImagePixelBlue(pixel);
    return ZnImagePixelMake(a, r > a ? a : r, g > a ? a : g, b > a ? a : b);
  });
}

// Looks at every pixel whatever the flags say. A channel above its alpha becomes 255: 200 at alpha
// 100 would otherwise divide to 510.
void ZnImageBitmapUnpremultiplyClamped(ZnImageBitmap* bitmap) {
  auto channel = [](uint32_t c, uint32_t a) { return c > a ? 255u : c * 255 / a; };
  ChangePartlyClearPixels(bitmap, [&](uint32_t pixel, uint32_t a) {
    return ZnImagePixelMake(a, channel(ZnImagePixelRed(pixel), a), channel(ZnImagePixelGreen(pixel), a),
                            channel(ZnImagePixelBlue(pixel), a));
  });
}
