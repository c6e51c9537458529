// Colour texts: formatting, the numeric forms, "#" hexadecimal forms and the
// hook through which colour names are looked up.
#include "engine/color.h"

#include <cstring>

#include "engine/color_names.h"
#include "engine/number_parse.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

namespace {

// The lookup in use: the colour-name table unless another was installed.
ZnColorNameLookup s_name_lookup = ZnColorLookupName;

// No colour name comes near this length once white space is gone; longer
// texts are no name, and parsing needs no allocation.
constexpr uint32_t kZnColorNameLimit = 256;

// Brightest first, so row 0 of the palette is white and the numbers run towards black.
constexpr uint8_t kZnCubeLevels[6] = {255, 204, 153, 102, 51, 0};
// The multiples of 17 from 238 down to 17, without 204, 153, 102 and 51, which the cube levels
// already hold.
constexpr uint8_t kZnRampLevels[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
constexpr bool ZnIsSpace(ZnNativeChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr ZnNativeChar ZnLower(ZnNativeChar c) {
  return c >= 'A' && c <= 'Z' ? static_cast<ZnNativeChar>(c + ('a' - 'A')) : c;
}

// Lowered already: a to f only.
bool ZnHexDigitValue(ZnNativeChar c, uint32_t* r_value) {
  if (c >= '0' && c <= '9') {
    *r_value = static_cast<uint32_t>(c - '0');
    return true;
  }
  if (c >= 'a' && c <= 'f') {
    *r_value = static_cast<uint32_t>(c - 'a' + 10);
    return true;
  }
  return false;
}

// One to four hexadecimal digits widened to 16 bits by repeating their
// pattern.
uint16_t ZnWidenChannel(uint32_t value, uint32_t digits) {
  switch (digits) {
    // Full scale stays full scale at each width: f gives ffff, ff gives ffff, and abc gives abca,
    // its first digit repeated at the end.
    case 1:
      return static_cast<uint16_t>(value * 0x1111);
    case 2:
      return static_cast<uint16_t>(value * 257);
    case 3:
      return static_cast<uint16_t>((value << 4) | (value >> 8));
    default:
      return static_cast<uint16_t>(value);
  }
}

// Multiplying by 257 puts the byte in both halves of the channel, so 255 becomes 65535 and the
// shift by 8 in ZnColorFormat gives the same byte back.
ZnColor ZnColorFromBytes(uint32_t red, uint32_t green, uint32_t blue) {
  return ZnColor{static_cast<uint16_t>(red * 257), static_cast<uint16_t>(green * 257),
                 static_cast<uint16_t>(blue * 257), 0};
}

// The count includes the "#", which the caller has already checked. The result is written only
// after all three channels have parsed, so "#f80" gives ffff, 8888, 0000 and "#f8g" leaves r_color
// untouched.
bool ZnParseHexForm(const ZnNativeChar* chars, uint32_t count, ZnColor* r_color) {
  if (count != 4 && count != 7 && count != 10 && count != 13) return false;
  uint32_t digits = (count - 1) / 3;
  uint16_t channels[3];
  const ZnNativeChar* p = chars + 1;
  for (uint16_t& channel : channels) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < digits; ++i) {
      uint32_t digit;
      if (!ZnHexDigitValue(ZnLower(*p++), &digit)) return false;
      value = value * 16 + digit;
    }
    channel = ZnWidenChannel(value, digits);
  }
  *r_color = ZnColor{channels[0], channels[1], channels[2], 0};
  return true;
}

// The native characters of a string: its own storage, or a converted copy
// that this owns.
class ZnColorText {
 public:
  ZnColorText() = default;
  // A copy would make two destructors release the same buffer.
  ZnColorText(const ZnColorText&) = delete;
  ZnColorText& operator=(const ZnColorText&) = delete;
  ~ZnColorText() { ZnMemoryDeallocate(owned_); }

  bool Init(ZnStringRef string) {
    // When the string lends its own storage, owned_ stays null and chars() is valid only as long
    // as that storage is.
    chars_ = ZnStringGetNativeCharPtrAndLength(string, &length_);
    if (chars_ != nullptr) return true;
    if (!ZnStringConvertToNative(string, &owned_, &length_)) return false;
    chars_ = owned_;
    return true;
  }

  const ZnNativeChar* chars() const { return chars_; }
  uint32_t length() const { return length_; }

 private:
  const ZnNativeChar* chars_ = nullptr;
  uint32_t length_ = 0;
  ZnNativeChar* owned_ = nullptr;
};

}  // namespace

bool ZnColorFormat(const ZnColor& color, ZnStringRef* r_string) {
  return ZnStringFormat(r_string, "%d,%d,%d", color.red >> 8, color.green >> 8, color.blue >> 8);
}

void ZnColorSetNameLookup(ZnColorNameLookup lookup) {
  s_name_lookup = lookup != nullptr ? lookup : ZnColorLookupName;
}

ZnColorNameLookup ZnColorGetNameLookup() { return s_name_lookup; }

ZnColor ZnColorGetNumberPaletteColor(uint32_t row) {
  // Rows 0 to 214 read as three base-6 digits, red first: row 37 is 1, 0, 1 and gives 204, 255,
  // 204. The digits 5, 5, 5 would be row 215, so black is left out here and comes last.
  if (row < 215) {
    return ZnColorFromBytes(kZnCubeLevels[row / 36], kZnCubeLevels[(row / 6) % 6], kZnCubeLevels[row % 6]);
  }
  if (row < 255) {
    // Four ramps of ten rows follow: red, green, blue, grey. Row 226 is ramp 1, entry 1, which
    // gives 0, 221, 0.
    uint32_t ramp = (row - 215) / 10;
    uint32_t level = kZnRampLevels[(row - 215) % 10];
    switch (ramp) {
      case 0:
        return ZnColorFromBytes(level, 0, 0);
      case 1:
        return ZnColorFromBytes(0, level, 0);
      case 2:
        return ZnColorFromBytes(0, 0, level);
      default:
        return ZnColorFromBytes(level, level, level);
    }
  }
  return ZnColorFromBytes(0, 0, 0);
}

bool ZnColorParseName(const ZnNativeChar* chars, uint32_t count, ZnColor* r_color) {
  // A text starting with "#" is never tried as a name, even when its digits are bad.
  if (count > 0 && chars[0] == '#') return ZnParseHexForm(chars, count, r_color);
  ZnNativeChar name[kZnColorNameLimit];
  uint32_t length = 0;
  for (uint32_t i = 0; i < count; ++i) {
    ZnNativeChar c = chars[i];
    if (ZnIsSpace(c)) continue;
    // Only characters that are kept count towards the limit, and the test comes before the write,
    // so the buffer cannot overrun.
    if (length == kZnColorNameLimit) return false;
    name[length++] = ZnLower(c);
  }
  ZnColor color{0, 0, 0, 0};
  if (!s_name_lookup(name, length, &color)) return false;
  *r_color = color;
  return true;
}

bool ZnColorParse(ZnStringRef text, ZnColor* r_color, ZnStringRef* x_name) {
  // Cleared before any parsing, so the caller holds a name afterwards only if the text was
  // accepted as one.
  if (x_name != nullptr) {
    ZnValueRelease(*x_name);
    *x_name = nullptr;
  }
  ZnColorText native;
  if (!native.Init(text)) return false;
  const ZnNativeChar* p = native.chars();
  uint32_t remaining = native.length();

  bool ok = false;
  int32_t first = ZnUtilParseInteger(&p, &remaining, ',', &ok, false, false);
  if (!ok) {
    // Starts again from the whole text, because p and remaining were handed to the number parser.
    // Once a first number has parsed, a later failure does not come back here.
    if (!ZnColorParseName(native.chars(), native.length(), r_color)) return false;
    if (x_name != nullptr) *x_name = ZnValueRetain(text);
    return true;
  }
  if (remaining == 0) {
    // A palette number: its low 16 bits as a signed value, held to 1 .. 256.
    int32_t number = static_cast<int16_t>(static_cast<uint16_t>(first));
    // For example, 0 gives entry 1, white; 300 gives entry 256, black; 65537 wraps to 1.
    if (number < 1) number = 1;
    if (number > 256) number = 256;
    *r_color = ZnColorGetNumberPaletteColor(static_cast<uint32_t>(number - 1));
    return true;
  }
  int32_t second = ZnUtilParseInteger(&p, &remaining, ',', &ok, false, false);
  // Exactly three numbers are needed: text must remain after the second and none after the third.
  if (!ok || remaining == 0) return false;
  int32_t third = ZnUtilParseInteger(&p, &remaining, ',', &ok, false, false);
  if (!ok || remaining != 0) return false;
  // Channel values are not limited to 0 .. 255: value × 257 keeps 16 bits.
  *r_color = ZnColor{static_cast<uint16_t>(static_cast<uint32_t>(first) * 257u),
                     static_cast<uint16_t>(static_cast<uint32_t>(second) * 257u),
                     static_cast<uint16_t>(static_cast<uint32_t>(third) * 257u), 0};
  return true;
}

bool ZnColorParseValue(ZnStringRef text, ZnColor* r_color) { return ZnColorParse(text, r_color, nullptr); }
