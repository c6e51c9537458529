// Waits for fields and styled text.
// Stands in for the font-style operations of the styled-text code until it
// exists: the weight and width names of a style word, and the style
// attributes that a text style index names ("the textStyle["bold"]").
//
// A style word holds the weight in bits 0-3, the width in bits 4-7 and the
// attribute bits from 0x100 on (italic, oblique, box, threedbox, underline,
// strikeout, link).
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The names of the weight and width nibbles 0 to 9; null beyond 9.
const char* ZnFontStyleWeightName(uint32_t weight);
const char* ZnFontStyleWidthName(uint32_t width);
// The nibble a name gives (without regard to case): true with the style
// word's weight or width replaced.
bool ZnFontStyleLookupWeight(ZnStringRef name, uint16_t* x_style);
bool ZnFontStyleLookupWidth(ZnStringRef name, uint16_t* x_style);

// The attribute a style word names: 1 bold, 2 condensed, 3 expanded, 4
// italic, 5 oblique, 6 box, 7 threedbox, 8 underline, 9 strikeout, 10 link;
// false for any other text.
bool ZnFontStyleParse(ZnStringRef text, uint32_t* r_attribute);
bool ZnFontStyleHasAttribute(uint16_t style, uint32_t attribute);
// Bold sets the weight to bold or medium, condensed and expanded the width
// to theirs or normal; the others set or clear their bit.
uint16_t ZnFontStyleSetAttribute(uint16_t style, uint32_t attribute, bool on);
