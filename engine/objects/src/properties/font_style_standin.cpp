// Waits for fields and styled text.
#include "properties/font_style_standin.h"

#include "foundation/foundation.h"

namespace {

// The position of a name is the value stored in the style word, so the order must not change:
// "medium" is 5 and "bold" is 7, matching the constants below.
const char* const kWeights[] = {"undefined", "ultralight", "extralight", "light",     "semilight",
                                "medium",    "demibold",   "bold",       "extrabold", "ultrabold"};
const char* const kWidths[] = {"undefined", "ultracondensed", "extracondensed", "condensed",     "semicondensed",
                               "normal",    "semiexpanded",   "expanded",       "extraexpanded", "ultraexpanded"};
// The length of both tables above; it bounds the lookups in each direction.
constexpr uint32_t kNameCount = 10;

// The attribute words, by attribute number - 1.
const char* const kAttributes[] = {"bold", "condensed", "expanded",  "italic",    "oblique",
                                   "box",  "threedbox", "underline", "strikeout", "link"};
// The bits of attributes 4 to 10.
constexpr uint16_t kAttributeBits[] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000};

constexpr uint16_t kWeightBold = 7;
constexpr uint16_t kWeightMedium = 5;
constexpr uint16_t kWidthCondensed = 3;
constexpr uint16_t kWidthNormal = 5;
constexpr uint16_t kWidthExpanded = 7;

bool Is(ZnStringRef text, const char* name) { return ZnStringIsEqualToCString(text, name, kZnStringOptionCaseless); }

// Gives the position of the first match, or -1 when no name matches.
int32_t Find(ZnStringRef text, const char* const* names, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (Is(text, names[i])) return static_cast<int32_t>(i);
  return -1;
}

// The new weight is not masked, so it must fit in four bits. Weight 7 put into 0x0155 gives
// 0x0157, and the width and attribute bits stay.
uint16_t WithWeight(uint16_t style, uint16_t weight) { return static_cast<uint16_t>((style & ~0x0F) | weight); }
// Width 3 put into 0x0155 gives 0x0135.
uint16_t WithWidth(uint16_t style, uint16_t width) { return static_cast<uint16_t>((style & ~0xF0) | (width << 4)); }

}  // namespace

const char* ZnFontStyleWeightName(uint32_t weight) { return weight < kNameCount ? kWeights[weight] : nullptr; }

const char* ZnFontStyleWidthName(uint32_t width) { return width < kNameCount ? kWidths[width] : nullptr; }

bool ZnFontStyleLookupWeight(ZnStringRef name, uint16_t* x_style) {
  int32_t weight = Find(name, kWeights, kNameCount);
  // An unknown name leaves the caller's style word untouched. "undefined" is a known name and
  // stores 0.
  if (weight < 0) return false;
  *x_style = WithWeight(*x_style, static_cast<uint16_t>(weight));
  return true;
}

bool ZnFontStyleLookupWidth(ZnStringRef name, uint16_t* x_style) {
  int32_t width = Find(name, kWidths, kNameCount);
  if (width < 0) return false;
  *x_style = WithWidth(*x_style, static_cast<uint16_t>(width));
  return true;
}

bool ZnFontStyleParse(ZnStringRef text, uint32_t* r_attribute) {
  // The position is turned into a number counted from 1, so "italic" at position 3 gives 4.
  int32_t found = Find(text, kAttributes, sizeof kAttributes / sizeof kAttributes[0]);
  if (found < 0) return false;
  *r_attribute = static_cast<uint32_t>(found) + 1;
  return true;
}

bool ZnFontStyleHasAttribute(uint16_t style, uint32_t attribute) {
  switch (attribute) {
    case 1:
      // An exact match: "extrabold", weight 8, does not count as bold. Condensed and expanded are
      // tested the same way and, sharing one nibble, cannot both hold.
      return (style & 0x0F) == kWeightBold;
    case 2:
      return ((style >> 4) & 0x0F) == kWidthCondensed;
    case 3:
      return ((style >> 4) & 0x0F) == kWidthExpanded;
    default:
      // The range test must come before the table is indexed. Attribute 4 reads entry 0 (0x100)
      // and attribute 10 entry 6 (0x4000); numbers outside the range give false.
      return attribute >= 4 && attribute <= 10 && (style & kAttributeBits[attribute - 4]) != 0;
  }
}

uint16_t ZnFontStyleSetAttribute(uint16_t style, uint32_t attribute, bool on) {
  switch (attribute) {
    case 1:
      // Off writes medium whatever the weight was, so a previous weight such as demibold is not
      // restored by switching bold on and off again.
      return WithWeight(style, on ? kWeightBold : kWeightMedium);
    case 2:
      return WithWidth(style, on ? kWidthCondensed : kWidthNormal);
    case 3:
      return WithWidth(style, on ? kWidthExpanded : kWidthNormal);
    default:
      // An unknown attribute number returns the style unchanged and keeps the table index within 0
      // to 6.
      if (attribute < 4 || attribute > 10) return style;
      return on ? static_cast<uint16_t>(style | kAttributeBits[attribute - 4])
                : static_cast<uint16_t>(style & ~kAttributeBits[attribute - 4]);
  }
}
