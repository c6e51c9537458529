// The value types of object properties that are neither plain numbers nor
// strings: custom types that turn a text into a small stored record and back
// (the layer, the text style, the shadow, a three-state boolean), and the
// enumerations of the root table's rows.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "script/property_descriptors.h"

// Errors of the parses.
enum : uint16_t {
  kZnExecErrorTextStyle = 346,
  kZnExecErrorLayer = 349,
  kZnExecErrorShadowOrTriState = 352,
  kZnExecErrorBadColor = 415,
};

// The plain style word (weight and width medium and normal, no attribute).
constexpr uint16_t kZnTextStylePlain = 85;

// "Interface.NamedColor": a colour and the text it was given as (a name, or
// none for a colour given by value). A record whose name is the empty
// string stands for no colour. The record holds a reference to the name.
struct ZnNamedColor {
  ZnStringRef name;
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// The record of a colour (the name retained), and the colour of a record.
ZnNamedColor ZnNamedColorMake(const ZnColor& color, ZnStringRef name);
ZnColor ZnNamedColorGetColor(const ZnNamedColor& named);

// The pixel value of a colour: the high byte of each channel, as 0xRRGGBB.
inline uint32_t ZnColorPixel(const ZnColor& color) {
  return ((uint32_t{color.red} >> 8) << 16) | ((uint32_t{color.green} >> 8) << 8) | (uint32_t{color.blue} >> 8);
}

// "Interface.Shadow": a boolean, or a shadow offset.
struct ZnShadowValue {
  uint8_t is_boolean;
  int16_t value;
};

// "Interface.TriState": kind 1 a boolean value, 0 mixed.
struct ZnTriStateValue {
  uint32_t kind;
  uint8_t value;
};

extern const ZnExecCustomTypeInfo kZnNamedColorType;
extern const ZnExecCustomTypeInfo kZnLayerType;
extern const ZnExecCustomTypeInfo kZnTextStyleType;
extern const ZnExecCustomTypeInfo kZnShadowType;
extern const ZnExecCustomTypeInfo kZnTriStateType;

extern const ZnExecEnumTypeInfo kZnTextAlignType;
extern const ZnExecEnumTypeInfo kZnInkNamesType;
extern const ZnExecEnumTypeInfo kZnEncodingType;
extern const ZnExecEnumTypeInfo kZnThemeType;
extern const ZnExecEnumTypeInfo kZnControlTypeType;
extern const ZnExecEnumTypeInfo kZnScriptStatusType;

// The text style's text as a style word (0 for the empty text); false after
// raising 346.
bool ZnTextStyleParse(ZnExecContext& context, ZnStringRef text, uint16_t* r_style);
// The text of a style word: "plain" for 85, empty for 0, else the names of
// its parts joined by commas.
bool ZnTextStyleFormat(uint16_t style, ZnStringRef* r_text);
