// Text in the engine's fonts for the graphics library. Screen fonts are
// measured on the device (hinted for the context's transform, answered in
// the text's own units) and drawn by GDI into a bitmap at the exact device
// position, then composited into the context: over opaque pixels GDI draws
// over the real background, over transparent or translucent ones the text
// is a grey coverage of the fill colour. Fonts formatted for printing are
// measured with a 256-pixel copy of the font and drawn as filled outlines.
//
// The text is byte_length ÷ 2 UTF-16 units (an odd byte is dropped). Main
// thread only.
#pragma once

#include <cstdint>

#include "graphics/platform_text.h"
#include "winapi/text.h"

// The measuring and drawing contexts, made at the first use; finalizing
// frees them.
void ZnWin32TextFinalize();

float ZnWin32MeasureText(ZnGContextRef context, const char16_t* text, uint32_t byte_length, const ZnGPlatformFont& font,
                         const ZnGAffineTransform& transform);
// Draws with the baseline origin at (x, y) in user space, in the fill
// paint. A GDI failure while drawing as pixels clears the context's valid
// flag; an invalid context draws nothing.
void ZnWin32DrawText(ZnGContextRef context, const char16_t* text, uint32_t byte_length, float x, float y,
                     const ZnGPlatformFont& font, bool right_to_left);
// The ink bounds of the text's outline at the origin under the scale's a
// and d; all zero for a text without ink. True.
bool ZnWin32MeasureTextBounds(ZnGContextRef context, const char16_t* text, uint32_t byte_length,
                              const ZnGPlatformFont& font, const ZnGAffineTransform& scale, ZnGRectangle* r_bounds);

// Light text (0.3 red + 0.59 green + 0.11 blue of the packed fill colour at
// least 127) is masked as white on black, dark text as black on white.
bool ZnWin32TextIsLight(uint32_t fill_color);

// ---- Glyph runs with fallback, for printing ----------------------------------------

struct ZnWin32PlatformFont;

// A glyph of a run, in points of the requested size from the start of the
// line (y up).
struct ZnWin32PositionedGlyph {
  uint32_t index;
  double x;
  double y;
};

struct ZnWin32GlyphRunInfo {
  // The run's characters in logical order, and for each the index of its
  // cluster's first glyph.
  const char16_t* characters;
  const uint16_t* cluster_map;
  uint32_t character_count;
  // The glyphs in visual order.
  const ZnWin32PositionedGlyph* glyphs;
  uint32_t glyph_count;
  // The run's font, made 256 pixels high.
  HFONT font;
};

using ZnWin32GlyphRunCallback = bool (*)(void* context, const ZnWin32GlyphRunInfo& run);

// Lays the text out in the font: pieces by bidirectional level and script,
// each character in the first of the font and fontconfig's fallback for it
// that holds it (the font itself, as missing glyphs with no script, when
// none does), shaped, the runs put in visual order; the callback gets each
// run in that order. False for an empty text, a font without a GDI font,
// a failure, or as soon as the callback answers false (runs handed over
// stay handed over). The pointers in a run are valid during its call only.
bool ZnWin32LayoutText(const char16_t* characters, uint32_t count, const ZnWin32PlatformFont& font,
                       ZnWin32GlyphRunCallback callback, void* context);
// trunc(-lfHeight × scale ÷ 256) of the font: the scale itself for the
// fonts of the runs.
int32_t ZnWin32GetScaledFontHeight(double scale, HFONT font);
// The fallback of other systems' font links stands on fontconfig here:
// there is no table to read (true).
bool ZnWin32LoadFontLinks();
// Frees the fonts that layouts made.
void ZnWin32FreeTextLayoutCaches();
