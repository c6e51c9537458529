// Shaping text into placed glyphs, as measuring, drawing and outlining see
// it: HarfBuzz with kerning and ligatures off (the plain text calls'
// shaping) and each advance in whole pixels.
#pragma once

#include <vector>

#include "text/fonts.h"

extern const hb_feature_t kZnTextPlainFeatures[];
extern const unsigned int kZnTextPlainFeatureCount;

// A 26.6 value in whole pixels, to the nearest.
LONG ZnTextWholePixels(hb_position_t value);

struct ZnTextPlacedGlyph {
  FT_UInt index;
  // The glyph's origin from the text's start on the baseline, in logical
  // units (y grows downwards).
  double x;
  double y;
};

// The text's glyphs in visual order and its whole advance. `dx`, when
// given, holds each code unit's advance (a glyph advances by the sum of
// its cluster's units); right to left reads the text as a right-to-left
// run. False when HarfBuzz cannot make its buffer.
bool ZnTextLayoutGlyphs(ZnTextFont* font, const char16_t* text, int count, const int* dx, bool right_to_left,
                        std::vector<ZnTextPlacedGlyph>* r_glyphs, double* r_advance);
