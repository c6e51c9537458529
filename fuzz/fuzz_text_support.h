// What the fuzz targets of field text share: the invariants every
// paragraph keeps (at least one run; the runs cover the text in order
// without gaps; no empty image run; the length within bounds), checked
// over a ring, and a font platform whose code units measure what the input
// says, so that layout gets widths from the data.
#pragma once

#include <cstdint>

#include "fuzz_support.h"
#include "objects/font_platform.h"
#include "objects/paragraph.h"

inline void FuzzCheckParagraph(const ZnParagraph* paragraph) {
  const ZnBlock* first = paragraph->GetBlocks();
  const int32_t length = paragraph->GetLength();
  FuzzCheck(length >= 0 && length <= kZnParagraphMaxLength, "a paragraph's length is in bounds");
  if (first == nullptr) return;
  int32_t at = 0;
  const ZnBlock* block = first;
  do {
    FuzzCheck(block->GetStart() == at, "the runs follow one another");
    FuzzCheck(block->GetLength() >= 0, "a run has a length");
    FuzzCheck(!block->HasImageSource() || block->GetLength() > 0, "an image run is never empty");
    FuzzCheck(block->GetParagraph() == paragraph, "a run belongs to its paragraph");
    at += block->GetLength();
    block = block->NextBlock();
  } while (block != first);
  FuzzCheck(at == length, "the runs cover the text");
}

inline uint32_t FuzzCheckRing(const ZnParagraph* ring) {
  uint32_t count = 0;
  const ZnParagraph* paragraph = ring;
  if (paragraph == nullptr) return 0;
  do {
    FuzzCheckParagraph(paragraph);
    count += 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  return count;
}

// The width of each code unit: one of 16 widths the input gives, by the
// unit's low bits.
inline uint8_t g_fuzz_unit_widths[16] = {};

inline ZnPlatformFont* FuzzCreateFont(ZnNameRef, uint16_t* x_size, uint16_t, bool) {
  static ZnPlatformFont font = {&font, 12, 0, 10, 3, 2, 7};
  font.size = *x_size;
  return &font;
}
inline void FuzzDeleteFont(ZnPlatformFont*) {}
inline float FuzzMeasure(ZnGContextRef, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord&,
                         const ZnGAffineTransform&) {
  float width = 0;
  for (uint32_t i = 0; i < byte_length / 2; ++i) width += g_fuzz_unit_widths[units[i] & 15];
  return width;
}
inline bool FuzzBounds(ZnGContextRef, const ZnChar*, uint32_t, const ZnDrawFontRecord&, const ZnGAffineTransform&,
                       ZnGRectangle*) {
  return false;
}
inline void FuzzDraw(ZnGContextRef, const ZnChar*, uint32_t, float, float, const ZnDrawFontRecord&, bool) {}
inline ZnGAffineTransform FuzzDeviceTransform(ZnGContextRef) { return {1, 0, 0, 1, 0, 0}; }
inline const ZnFontPlatform kFuzzFontPlatform = {FuzzCreateFont, FuzzDeleteFont, FuzzMeasure,
                                                 FuzzBounds,     FuzzDraw,       FuzzDeviceTransform};
