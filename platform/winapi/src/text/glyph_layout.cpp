/*
 * Shapes UTF-16 text through a HarfBuzz buffer, then walks the resulting glyphs with a pen that
 * gives each glyph its place and the text its advance. The pen moves by HarfBuzz's own advance,
 * rounded glyph by glyph, or by the caller's `dx` widths summed over a cluster.
 * GetTextExtentPoint32W uses the same feature list and rounding, so both count advances alike.
 */
#include "text/glyph_layout.h"

#include <climits>
#include <cmath>

const hb_feature_t kZnTextPlainFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, 0, UINT_MAX},
    {HB_TAG('l', 'i', 'g', 'a'), 0, 0, UINT_MAX},
    {HB_TAG('c', 'l', 'i', 'g'), 0, 0, UINT_MAX},
};
const unsigned int kZnTextPlainFeatureCount = sizeof(kZnTextPlainFeatures) / sizeof(kZnTextPlainFeatures[0]);

// Halves go up: 96 (1.5 pixels) gives 2, 95 gives 1 and -32 gives 0.
LONG ZnTextWholePixels(hb_position_t value) { return static_cast<LONG>(std::floor((value + 32) / 64.0)); }

bool ZnTextLayoutGlyphs(ZnTextFont* font, const char16_t* text, int count, const int* dx, bool right_to_left,
                        std::vector<ZnTextPlacedGlyph>* r_glyphs, double* r_advance) {
  r_glyphs->clear();
  *r_advance = 0;
  if (count <= 0) return true;
  hb_buffer_t* buffer = Znhb.hb_buffer_create();
  Znhb.hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), count, 0, count);
  Znhb.hb_buffer_guess_segment_properties(buffer);
  // Set after the guess, so that it overrides the direction guessed from the text.
  if (right_to_left) Znhb.hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
  if (!Znhb.hb_buffer_allocation_successful(buffer)) {
    Znhb.hb_buffer_destroy(buffer);
    return false;
  }
  Znhb.hb_shape(font->hb, buffer, kZnTextPlainFeatures, kZnTextPlainFeatureCount);
  unsigned int glyphs = 0;
  const hb_glyph_info_t* infos = Znhb.hb_buffer_get_glyph_infos(buffer, &glyphs);
  const hb_glyph_position_t* positions = Znhb.hb_buffer_get_glyph_positions(buffer, &glyphs);
  const bool backwards = HB_DIRECTION_IS_BACKWARD(Znhb.hb_buffer_get_direction(buffer));
  r_glyphs->reserve(glyphs);
  double pen = 0;
  for (unsigned int i = 0; i < glyphs; i++) {
    // After shaping, `codepoint` holds a glyph index. HarfBuzz's y offsets grow upwards, hence the
    // sign change.
    r_glyphs->push_back({infos[i].codepoint, pen + positions[i].x_offset / 64.0, -positions[i].y_offset / 64.0});
    if (dx == nullptr) {
      pen += ZnTextWholePixels(positions[i].x_advance);
      continue;
    }
    // The glyph that starts a cluster (in visual order) advances by the
    // units of the whole cluster; its other glyphs do not advance.
    const unsigned int cluster = infos[i].cluster;
    const bool starts = backwards ? (i + 1 == glyphs || infos[i + 1].cluster != cluster)
                                  : (i == 0 || infos[i - 1].cluster != cluster);
    if (!starts) continue;
    // Clusters are code unit indices, and a cluster ends where the next larger one begins. With
    // clusters 0 and 2 in three units, `dx` {5, 4, 7} advances the first by 9 and the second by 7.
    unsigned int end = static_cast<unsigned int>(count);
    for (unsigned int j = 0; j < glyphs; j++) {
      if (infos[j].cluster > cluster && infos[j].cluster < end) end = infos[j].cluster;
    }
    for (unsigned int unit = cluster; unit < end; unit++) pen += dx[unit];
  }
  *r_advance = pen;
  Znhb.hb_buffer_destroy(buffer);
  return true;
}
