// Font handles: the global list of shared handles, finding or making the
// handle for a combination, the monospace probe, re-making every platform
// font after font files changed, and the metrics read from the platform
// font record.
#include <new>

#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "objects/font.h"
#include "render/drawing_context.h"

namespace {

// Head of the linked list of live handles. New ones go in front, holders share a handle through
// its count, and ZnFontRelease unlinks it when the count reaches 0.
ZnFont* g_fonts = nullptr;
const ZnFontPlatform* g_platform = nullptr;

// The five characters the probe measures, in order.
constexpr ZnChar kProbeChars[] = {u' ', u'i', u'l', u'm', u'w'};

ZnDrawFontRecord ProbeRecord(const ZnPlatformFont& platform) {
  return {platform.handle, platform.size, 0, platform.ascent, platform.descent, platform.leading,
          static_cast<uint8_t>(platform.printer_metrics != 0 ? 1 : 0)};
}

// The width every character of a monospaced font has, or 0.
uint16_t ProbeFixedAdvance(const ZnPlatformFont* platform_font) {
  // With no platform, no text_measure or no platform font there is nothing to measure with, and 0
  // means not monospaced.
  if (platform_font == nullptr || g_platform == nullptr || g_platform->text_measure == nullptr) return 0;
  const ZnDrawFontRecord record = ProbeRecord(*platform_font);
  const ZnGAffineTransform identity = {1, 0, 0, 1, 0, 0};
  float first = 0;
  for (uint32_t i = 0; i < sizeof kProbeChars / sizeof kProbeChars[0]; ++i) {
    // Each character is measured alone; the length of 2 is one ZnChar in bytes.
    float width = g_platform->text_measure(nullptr, &kProbeChars[i], 2, record, identity);
    // The widths must be exactly equal: 7.5 five times passes, but a single 7.4 among them gives
    // 0.
    if (width == 0 || (i > 0 && width != first)) return 0;
    if (i == 0) first = width;
  }
  // Rounds to the nearest whole number: 7.6 becomes 8.1 and is cut to 8. The limit keeps the cast
  // within 16 bits.
  float advance = first + 0.5f;
  return advance >= 65535.0f ? 65535 : static_cast<uint16_t>(advance);
}

// What the drawing context draws and measures text with.
const ZnDrawingContextText kContextText = {ZnFontDrawSubstring, ZnFontMeasureSubstring, ZnFontGetAscent,
                                           ZnFontGetDescent};

ZnPlatformFont* RequestPlatformFont(ZnNameRef name, uint32_t flags, uint32_t size) {
  // Held at the limit instead of wrapping: 70000 asks for 65535, where a plain cast would give
  // 4464. The dispatch gets the address of this local, so the size kept in the handle stays the
  // one requested.
  uint16_t requested = static_cast<uint16_t>(size > 65535 ? 65535 : size);
  return ZnDispatch::CreatePlatformFont(name, &requested, ZnFontStyleFromFlags(flags),
                                        (flags & kZnFontFlagPrinterMetrics) != 0);
}

}  // namespace

void ZnFontSetPlatform(const ZnFontPlatform* platform) { g_platform = platform; }

const ZnFontPlatform* ZnFontGetPlatform() { return g_platform; }

void ZnFontInitialize() {
  g_fonts = nullptr;
  ZnDrawingContextSetText(&kContextText);
}

// Looks first for the same combination, comparing names by reference. A hit only adds to the
// count, and the platform is asked for a font only on a miss. Each success must be matched by a
// ZnFontRelease.
bool ZnFontCreate(ZnNameRef name, uint32_t flags, uint32_t size, ZnFontRef* r_font) {
  for (ZnFont* font = g_fonts; font != nullptr; font = font->next) {
    if (font->name == name && font->flags == flags && font->size == size) {
      font->count += 1;
      *r_font = font;
      return true;
    }
  }
  return ZnFontCreateWithPlatformFont(name, flags, size, RequestPlatformFont(name, flags, size), r_font);
}

bool ZnFontCreateWithPlatformFont(ZnNameRef name, uint32_t flags, uint32_t size, ZnPlatformFont* platform_font,
                                  ZnFontRef* r_font) {
  // Different combinations can lead to the same platform font. They then share one handle, whose
  // name, flags and size stay those it was made with.
  for (ZnFont* font = g_fonts; font != nullptr; font = font->next) {
    if (font->platform_font == platform_font) {
      font->count += 1;
      *r_font = font;
      return true;
    }
  }
  auto* font = new (std::nothrow) ZnFont;
  if (font == nullptr) return ZnErrorThrowOutOfMemory() && false;
  font->count = 1;
  font->name = static_cast<ZnNameRef>(ZnValueRetain(name != nullptr ? name : kZnEmptyName));
  font->flags = flags;
  font->size = size;
  font->platform_font = platform_font;
  font->fixed_advance = ProbeFixedAdvance(platform_font);
  font->next = g_fonts;
  g_fonts = font;
  *r_font = font;
  return true;
}

ZnFontRef ZnFontRetain(ZnFontRef font) {
  if (font != nullptr) font->count += 1;
  return font;
}

void ZnFontRelease(ZnFontRef font) {
  // Null is ignored. When the last reference goes, the handle and its name are released, while the
  // platform font itself is not freed here.
  if (font == nullptr || --font->count > 0) return;
  for (ZnFont** link = &g_fonts; *link != nullptr; link = &(*link)->next) {
    if (*link == font) {
      *link = font->next;
      break;
    }
  }
  ZnValueRelease(font->name);
  delete font;
}

// The handles stay where they are and only their platform fonts are replaced, so references held
// elsewhere remain valid. Between deleting the table and the end of the loop the old platform_font
// pointers must be taken as gone.
void ZnFontRecreateAll() {
  ZnDispatch::DeleteFontTable();
  for (ZnFont* font = g_fonts; font != nullptr; font = font->next)
    font->platform_font = RequestPlatformFont(font->name, font->flags, font->size);
}

// After this the metrics below read as 0 until ZnFontRecreateAll fills the pointers again.
void ZnFontDetachPlatformFonts() {
  for (ZnFont* font = g_fonts; font != nullptr; font = font->next) font->platform_font = nullptr;
}

uint32_t ZnFontCountHandles() {
  uint32_t count = 0;
  for (ZnFont* font = g_fonts; font != nullptr; font = font->next) count += 1;
  return count;
}

// This and the next three getters need a real handle, as they do not test for null; the metrics
// functions do, and give 0.
ZnNameRef ZnFontGetName(ZnFontRef font) { return font->name; }

uint32_t ZnFontGetFlags(ZnFontRef font) { return font->flags; }

uint32_t ZnFontGetSize(ZnFontRef font) { return font->size; }

ZnPlatformFont* ZnFontGetPlatformFont(ZnFontRef font) { return font->platform_font; }

bool ZnFontHasPrinterMetrics(ZnFontRef font) {
  return font != nullptr && font->platform_font != nullptr && (font->flags & kZnFontFlagPrinterMetrics) != 0;
}

float ZnFontGetAscent(ZnFontRef font) {
  return font == nullptr || font->platform_font == nullptr ? 0 : font->platform_font->ascent;
}

float ZnFontGetDescent(ZnFontRef font) {
  return font == nullptr || font->platform_font == nullptr ? 0 : font->platform_font->descent;
}

float ZnFontGetLeading(ZnFontRef font) {
  return font == nullptr || font->platform_font == nullptr ? 0 : font->platform_font->leading;
}

float ZnFontGetAverageCharWidth(ZnFontRef font) {
  return font == nullptr || font->platform_font == nullptr ? 0 : font->platform_font->average_char_width;
}
