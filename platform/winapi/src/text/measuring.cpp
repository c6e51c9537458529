// Measuring text: HarfBuzz shapes it (kerning and ligatures off, as the
// plain text calls have it) and each glyph's advance counts in whole pixels.
#include "text/fonts.h"
#include "text/glyph_layout.h"

// Null text passes only with a count of 0, which gives width 0 and still the font's height.
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* r_size) {
  ZnTextFont* font = ZnTextFontOf(dc);
  if (font == nullptr || r_size == nullptr || count < 0 || (text == nullptr && count > 0)) return false;
  LONG width = 0;
  if (count > 0) {
    hb_buffer_t* buffer = Znhb.hb_buffer_create();
    Znhb.hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), count, 0, count);
    Znhb.hb_buffer_guess_segment_properties(buffer);
    if (!Znhb.hb_buffer_allocation_successful(buffer)) {
      Znhb.hb_buffer_destroy(buffer);
      return false;
    }
    Znhb.hb_shape(font->hb, buffer, kZnTextPlainFeatures, kZnTextPlainFeatureCount);
    unsigned int glyphs = 0;
    const hb_glyph_position_t* positions = Znhb.hb_buffer_get_glyph_positions(buffer, &glyphs);
    // Rounded per glyph, not once for the sum: two advances of 96 (1.5 pixels) make 2 + 2 = 4, not
    // 3.
    for (unsigned int i = 0; i < glyphs; i++) width += ZnTextWholePixels(positions[i].x_advance);
    Znhb.hb_buffer_destroy(buffer);
  }
  r_size->cx = width;
  r_size->cy = font->metrics.tmHeight;
  return true;
}

// Fills `last - first + 1` entries, so `r_widths` must hold that many. A glyph that fails to load
// ends the call with false, the entries before it already written.
bool GetCharABCWidthsFloatW(HDC dc, UINT first, UINT last, ABCFLOAT* r_widths) {
  ZnTextFont* font = ZnTextFontOf(dc);
  if (font == nullptr || r_widths == nullptr || last < first || last > 0x10FFFF) return false;
  for (UINT c = first;; c++) {
    // A character the face lacks is measured as its missing glyph.
    const FT_UInt glyph = Znft.FT_Get_Char_Index(font->ft, c);
    if (Znft.FT_Load_Glyph(font->ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Glyph_Metrics& metrics = font->ft->glyph->metrics;
    // The advance is in whole pixels, while the bearing and the width keep their fractions.
    const float advance = static_cast<float>(ZnTextWholePixels(static_cast<hb_position_t>(font->ft->glyph->advance.x)));
    ABCFLOAT& widths = r_widths[c - first];
    widths.abcfA = static_cast<float>(metrics.horiBearingX) / 64.0f;
    widths.abcfB = static_cast<float>(metrics.width) / 64.0f;
    // C is what remains, so that A + B + C is the advance: bearing 1, width 6.5 and advance 8 give
    // C = 0.5. It is negative when the glyph reaches past its advance.
    widths.abcfC = advance - widths.abcfA - widths.abcfB;
    if (c == last) break;
  }
  return true;
}
