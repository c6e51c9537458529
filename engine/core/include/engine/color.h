// Colours and their text forms.
//
// A colour keeps 16-bit channels; the 8-bit value of a channel is its high
// byte, and an 8-bit value v is stored as v × 257. Colour texts are three
// comma-separated channel values, one number into the 256-colour number
// palette, a "#" hexadecimal form or a colour name. Names are looked up
// through a lookup that starts as the engine's colour-name table
// (ZnColorLookupName) and that the screen sets again when it is made
// (ZnColorSetNameLookup).
//
// Parsing never raises errors of its own: false means the text is no
// colour, with nothing pending, except when memory runs out (that error is
// then pending).
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
  uint8_t flags;
};

// "%d,%d,%d" of the high bytes of red, green and blue.
bool ZnColorFormat(const ZnColor& color, ZnStringRef* r_string);

// A colour name lookup: the name is the text with ASCII capitals lowered and
// every white-space character removed (not NUL-terminated). True with the
// colour (flags 0) when the name is known.
using ZnColorNameLookup = bool (*)(const ZnNativeChar* name, uint32_t length, ZnColor* r_color);

// Installs the lookup that ZnColorParseName uses for names; null puts the
// colour-name table (ZnColorLookupName) back.
void ZnColorSetNameLookup(ZnColorNameLookup lookup);
ZnColorNameLookup ZnColorGetNameLookup();

// The number palette of single-number colours: row n - 1 for the number n
// (row 0 to 214 the colour cube of the levels 255, 204, 153, 102, 51, 0 with
// red slowest, without its last colour; then ten levels each of red, green,
// blue and gray; row 255 black). A row above 255 gives black.
ZnColor ZnColorGetNumberPaletteColor(uint32_t row);

// The text as a colour:
// - three integers (the engine's integer scanner, "," separating them) and
//   nothing after them: each channel is the value × 257 kept in 16 bits;
// - one integer and nothing after it: the value, taken as a signed 16-bit
//   number and held to 1 .. 256, selects the number palette's row value - 1;
// - text that does not begin with an integer: ZnColorParseName;
// - anything else is no colour.
// When x_name is given, the string it holds (or null) is released and
// cleared first; when the text was a name ("#" forms included) it receives
// the text, retained. A UTF-16 text is taken in its native form.
bool ZnColorParse(ZnStringRef text, ZnColor* r_color, ZnStringRef* x_name);
// ZnColorParse without the name.
bool ZnColorParseValue(ZnStringRef text, ZnColor* r_color);
// A "#" form or a colour name. The text is lowered (ASCII). "#" followed by
// 3, 6, 9 or 12 hexadecimal digits (nothing else) gives one to four digits
// per channel, widened to 16 bits by repeating the digit pattern: d gives
// dddd, v of two digits v × 257, v of three digits (v << 4) | (v >> 8), four
// digits stand as they are. Any other text loses every white-space character
// and goes to the name lookup.
bool ZnColorParseName(const ZnNativeChar* chars, uint32_t count, ZnColor* r_color);
