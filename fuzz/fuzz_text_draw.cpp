// Measuring and drawing arbitrary UTF-16 text (lone surrogates, controls,
// an odd last byte dropped) under any transform, in a font of the tests'
// pinned set: GDI's own drawing and outlining into a bitmap, and the
// graphics library's text (measured, bounded, drawn as pixels or as the
// outlines of a printing font, laid out in glyph runs). The first byte
// picks the face, the size and the kind; the next 24 are the transform's
// six floats as they come (NaN and infinities included); the next picks
// the destination; the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "graphics/context.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

struct Setup {
  ZnWin32FontTable* table = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  Setup() {
    setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 0);
    FuzzStartFoundation();
    FuzzCheck(ZnWin32FontTableCreate(&table), "the table is made");
    ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    SetGraphicsMode(dc, GM_ADVANCED);
  }
};

bool Accept(void*, const ZnWin32GlyphRunInfo& run) {
  FuzzCheck(run.character_count > 0 && run.font != nullptr, "a run has characters and a font");
  for (uint32_t i = 0; i < run.character_count; i++)
    FuzzCheck(run.cluster_map[i] < run.glyph_count || run.glyph_count == 0, "clusters point at the run's glyphs");
  for (uint32_t i = 0; i < run.glyph_count; i++)
    FuzzCheck(std::isfinite(run.glyphs[i].x) && std::isfinite(run.glyphs[i].y), "glyphs are placed");
  return true;
}

// A bounded copy of a float for the context's transform (the rasteriser's
// matrices are not this target's subject).
float Bounded(float value, float limit) { return std::isfinite(value) ? std::fmax(-limit, std::fmin(limit, value)) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size < 26) return 0;
  const char* faces[3] = {"DejaVu Sans", "Liberation Serif", "Liberation Mono"};
  const uint16_t sizes[4] = {1, 9, 12, 24};
  const uint8_t printing = data[0] >> 7;
  ZnWin32PlatformFont* font =
      ZnWin32FontTableGetFont(setup.table, ZnNAME(faces[data[0] % 3]), sizes[(data[0] >> 2) % 4], 0, printing);
  FuzzCheck(font != nullptr && font->font != nullptr, "the pinned fonts are there");
  float m[6];
  std::memcpy(m, data + 1, sizeof(m));
  const uint8_t mode = data[25];
  const size_t count = (size - 26) / 2;
  std::vector<char16_t> text(count + 1);
  for (size_t i = 0; i < count; i++) text[i] = static_cast<char16_t>(data[26 + 2 * i] | data[27 + 2 * i] << 8);
  const uint32_t bytes = static_cast<uint32_t>(size - 26);

  // GDI itself: drawn and outlined through the world transform.
  const XFORM world = {m[0], m[1], m[2], m[3], m[4], m[5]};
  SetWorldTransform(setup.dc, &world);
  SelectObject(setup.dc, font->font);
  SetBkMode(setup.dc, (mode & 1) != 0 ? OPAQUE : TRANSPARENT);
  SetTextAlign(setup.dc, (mode >> 1 & 3) == 0 ? TA_BASELINE : (mode >> 1 & 3) == 1 ? TA_CENTER : TA_RIGHT | TA_BOTTOM);
  FuzzCheck(ExtTextOutW(setup.dc, 3, 30, (mode & 8) != 0 ? static_cast<UINT>(ETO_RTLREADING) : 0u, nullptr, text.data(),
                        static_cast<UINT>(count), nullptr),
            "any text is drawn");
  BeginPath(setup.dc);
  TextOutW(setup.dc, 0, 0, text.data(), static_cast<int>(count));
  EndPath(setup.dc);
  const int points = GetPath(setup.dc, nullptr, nullptr, 0);
  FuzzCheck(points >= 0, "a closed path is read");
  AbortPath(setup.dc);
  SelectObject(setup.dc, GetStockObject(SYSTEM_FONT));

  // The graphics library's text.
  const ZnGPlatformFont g = {font->font,    font->id,      font->size, static_cast<uint16_t>((mode & 16) != 0 ? 7 : 0),
                             font->ascent, font->descent, font->leading, printing};
  const ZnGAffineTransform transform = {m[0], m[1], m[2], m[3], m[4], m[5]};
  const float width = ZnWin32MeasureText(nullptr, text.data(), bytes, g, transform);
  FuzzCheck(std::isfinite(width) && width >= 0, "widths are finite");
  ZnGRectangle bounds = {0, 0, 0, 0};
  FuzzCheck(ZnWin32MeasureTextBounds(nullptr, text.data(), bytes, g, transform, &bounds), "bounds answer");
  FuzzCheck(bounds.width >= 0 && bounds.height >= 0, "bounds are not negative");
  ZnGContextRef context = nullptr;
  FuzzCheck(ZnGContextCreate(48, 32, (mode & 32) != 0, &context), "the context is made");
  if ((mode & 64) != 0) {
    ZnGContextSetFillRGBAColor(context, 1, 1, 1, 1);
    ZnGContextBeginPath(context);
    ZnGContextAddRectangle(context, {0, 0, 24, 32});
    ZnGContextFill(context);
  }
  ZnGContextConcatCTM(context, {Bounded(m[0], 16), Bounded(m[1], 16), Bounded(m[2], 16), Bounded(m[3], 16),
                                Bounded(m[4], 1000), Bounded(m[5], 1000)});
  ZnGContextSetFillRGBAColor(context, (mode & 128) != 0 ? 1.0f : 0.2f, 0.5f, 0.3f, 1);
  ZnWin32DrawText(context, text.data(), bytes, 2, 20, g, (mode & 8) != 0);
  ZnGContextRelease(context);
  ZnWin32LayoutText(text.data(), static_cast<uint32_t>(count), *font, Accept, nullptr);
  return 0;
}
