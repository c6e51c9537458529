// The export's palette reduction, flattening alpha, palette texts and the
// GIF writer's conversion onto the default palette.
#include <algorithm>

#include "engine/color.h"
#include "engine/color_names.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_search.h"
#include "foundation/value.h"
#include "images/quantise.h"

void ZnImageBitmapFlattenAlpha(ZnImageBitmap* bitmap, bool keep_transparency) {
  // With transparency kept, a bitmap without has_alpha is left as it is. Otherwise the pixels
  // between clear and opaque have to be resolved.
  if (!bitmap->has_transparency || (keep_transparency && !bitmap->has_alpha)) return;
  const bool had_alpha = bitmap->has_alpha;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t a = row[x] >> 24;
      if (a == 255) continue;
      if (a == 0) {
        // A kept pixel has alpha 0, which ZnImageBitmapToIndexed later maps to the transparent
        // entry. Without transparency it becomes opaque black.
        row[x] = keep_transparency ? 0 : 0xFF000000u;
        continue;
      }
      // Over black: each channel c × a / 255, rounded.
      auto over_black = [a](uint32_t c) {
        // Divides by 255 with rounding, using shifts only: c = 200 and a = 128 give v = 25728,
        // then (25728 + 100) >> 8 = 100, where the exact value is about 100.4.
        uint32_t v = c * a + 128;
        return (v + (v >> 8)) >> 8;
      };
      row[x] = ZnImagePixelMake(255, over_black(ZnImagePixelRed(row[x])), over_black(ZnImagePixelGreen(row[x])),
                                over_black(ZnImagePixelBlue(row[x])));
    }
  }
  bitmap->has_transparency = keep_transparency && had_alpha;
  bitmap->has_alpha = false;
}

namespace {

// The 216 colours whose channels each take 255, 204, 153, 102, 51 and 0,
// red slowest.
void WebSafeColors(ZnImageIndexedColor* colors) {
  static const uint16_t kLevels[6] = {255, 204, 153, 102, 51, 0};
  uint32_t i = 0;
  for (uint16_t r : kLevels) {
    for (uint16_t g : kLevels) {
      // Multiplying by 257 spreads 8 bits over 16, so 204 becomes 52428 and 255 becomes 65535.
      // Blue runs fastest: pure red lies at 0 × 36 + 5 × 6 + 5 = 35 and black comes last, at 215.
      for (uint16_t b : kLevels) colors[i++] = {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
    }
  }
}

constexpr uint32_t kWebSafeCount = 216;

}  // namespace

bool ZnImageReduceToPalette(const ZnImageBitmap* bitmap, const ZnImagePaletteSettings& settings, bool dither,
                            bool keep_transparency, ZnImageIndexed** r_image) {
  // The web-safe palette has a fixed size, so color_count is ignored for it.
  const uint32_t wanted = settings.kind == kZnImagePaletteWebSafe ? kWebSafeCount : settings.color_count;
  if (settings.kind < kZnImagePaletteWebSafe || settings.kind > kZnImagePaletteCustom || wanted == 0) return false;
  if (settings.kind == kZnImagePaletteCustom && settings.colors == nullptr) return false;
  // Flattening writes to the pixels, so it is done on a copy and the caller's bitmap stays
  // unchanged.
  ZnImageBitmap* copy = nullptr;
  if (!ZnImageBitmapCopy(bitmap, &copy)) return false;
  ZnImageBitmapFlattenAlpha(copy, keep_transparency);
  const bool transparent = keep_transparency && copy->has_transparency;
  // The smallest depth of 1, 2, 4 or 8 bits that holds the wanted colours.
  const uint32_t bits = wanted <= 2 ? 1 : wanted <= 4 ? 2 : wanted <= 16 ? 4 : 8;
  // The transparent entry must fit in the same depth. 16 wanted colours take 4 bits and become 15
  // beside a transparent entry, while 10 stay 10. Anything above 256 is cut to 256, or to 255 with
  // transparency.
  const uint32_t colors = std::min(wanted, (1u << bits) - (transparent ? 1 : 0));

  ZnImageIndexedColor* palette = nullptr;
  bool ok = true;
  switch (settings.kind) {
    case kZnImagePaletteOptimal:
      ok = ZnImageOptimalPalette(copy, colors, &palette);
      break;
    case kZnImagePaletteCustom:
      ok = ZnMemoryNewArray(colors, palette);
      // The first colors entries are taken, so the settings must hold at least that many. They are
      // copied because the palette is freed below whatever its kind.
      if (ok) std::copy(settings.colors, settings.colors + colors, palette);
      break;
    default:
      // Here colors is 216 as well, since 8 bits leave at least 255 entries.
      ok = ZnMemoryNewArray(kWebSafeCount, palette);
      if (ok) WebSafeColors(palette);
      break;
  }
  ok = ok && ZnImageBitmapToIndexed(copy, palette, colors, dither, transparent, r_image);
  // The indexed image holds its own copy of the entries, so the palette and the bitmap copy go on
  // success and on failure alike.
  ZnMemoryDeleteArray(palette);
  ZnImageBitmapDestroy(copy);
  return ok;
}

bool ZnImagePaletteParse(ZnStringRef text, uint32_t* r_count, ZnImageIndexedColor** r_colors) {
  const uint32_t length = ZnStringGetLength(text);
  if (length == 0) return false;
  // There is one line more than there are line feeds. A line feed at the end therefore adds an
  // empty last line, which must parse as a colour like the others.
  uint32_t lines = 1;
  for (uint32_t i = 0; i < length; ++i) lines += ZnStringGetCharAtIndex(text, i) == '\n' ? 1 : 0;
  ZnImageIndexedColor* colors = nullptr;
  if (!ZnMemoryNewArray(lines, colors)) return false;
  uint32_t start = 0;
  for (uint32_t line = 0; line < lines; ++line) {
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(text, end) != '\n') ++end;
    ZnStringRef part = nullptr;
    ZnColor color = {};
    bool parsed = ZnStringCopySubstring(text, start, end - start, &part) && ZnColorParseValue(part, &color);
    // The colour has been read into color, so the substring is released before the result is
    // looked at and neither path leaks it.
    ZnValueRelease(part);
    // One bad line rejects the whole text. The results are written only after the loop, so the
    // caller's variables keep their values.
    if (!parsed) {
      ZnMemoryDeleteArray(colors);
      return false;
    }
    colors[line] = {color.red, color.green, color.blue};
    // Steps over the line feed. After the last line this is length + 1, which is not read because
    // the loop ends.
    start = end + 1;
  }
  *r_count = lines;
  *r_colors = colors;
  return true;
}

bool ZnImageIndexedFromBitmap(const ZnImageBitmap* bitmap, bool dither, ZnImageIndexed** r_image) {
  if (ZnImageIndexedFromBitmapExact(bitmap, false, r_image)) return true;
  // A failure without a pending error means only that the exact conversion did not apply, and the
  // default palette is used. A pending error ends the call.
  if (ZnErrorIsPending()) return false;
  // The first 255 colours of the default palette, the last entry left for
  // the transparent one.
  ZnImageIndexedColor palette[255];
  for (uint32_t i = 0; i < 255; ++i) {
    ZnColor color = ZnColorGetDefaultPaletteColor(i);
    palette[i] = {color.red, color.green, color.blue};
  }
  return ZnImageBitmapToIndexed(bitmap, palette, 255, dither, true, r_image);
}
