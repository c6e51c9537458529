// The values at the top of the inheritance chain: an object whose own and
// inherited text, colour and pattern settings are all empty reads these.
#include "engine/color.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"

namespace {

// Property ids of the inherited text attributes, pixels, colours and
// patterns.
enum : uint32_t {
  kFirstPixel = 230,
  kBackgroundPixel = 231,
  kHilitePixel = 232,
  kFourthPixel = 233,
  kFifthPixel = 234,
  kBottomPixel = 235,
  kSeventhPixel = 236,
  kEighthPixel = 237,
  kFirstColor = 238,
  kBackColor = 239,
  kHiliteColor = 240,
  kBorderColor = 241,
  kEighthColor = 245,
  kFirstPattern = 247,
  kLastPattern = 254,
  kTextAlign = 296,
  kTextFont = 297,
  kTextHeight = 298,
  kTextSize = 299,
  kTextStyle = 658,
};

constexpr uint32_t kDefaultTextSize = 14;
constexpr uint32_t kDefaultTextHeight = 18;
// The style word of plain text.
constexpr uint32_t kPlainStyleWord = 85;

// The screen's colours (those the screen starts with while there is none).
ZnColor ScreenColor(uint32_t property) {
  const ZnScreen* screen = Znscreen;
  if (property == kBackgroundPixel) return screen != nullptr ? screen->GetLightGray() : ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0};
  if (property == kFifthPixel) return screen != nullptr ? screen->GetWhite() : ZnColor{0xFFFF, 0xFFFF, 0xFFFF, 0};
  return screen != nullptr ? screen->GetBlack() : ZnColor{0, 0, 0, 0};
}

bool Number(uint32_t value, ZnValueRef* r_value) {
  ZnNumberRef number = nullptr;
  if (!ZnNumberCreateWithUnsignedInteger(value, &number)) return false;
  *r_value = number;
  return true;
}

}  // namespace

const char* ZnDispatch::GetDefaultColorName(uint32_t property) {
  if (property == kBackColor || property == kHiliteColor) return "white";
  if (property == kFirstColor || (property >= kBorderColor && property <= kEighthColor)) return "black";
  return "";
}

bool ZnDispatch::GetDefaultProperty(uint32_t property, ZnValueRef* r_value) {
  switch (property) {
    case kTextFont:
      *r_value = ZnValueRetain(ZnSTR("Helvetica"));
      return true;
    case kTextSize:
      return Number(kDefaultTextSize, r_value);
    case kTextAlign:
      return Number(0, r_value);
    case kTextStyle:
      return Number(kPlainStyleWord, r_value);
    case kTextHeight:
      return Number(kDefaultTextHeight, r_value);
    default:
      break;
  }
  if (property >= kFirstPixel && property <= kEighthPixel) {
    ZnColor color = ScreenColor(property);
    return Number((uint32_t{color.red} >> 8) * 65536 + (uint32_t{color.green} >> 8) * 256 + (uint32_t{color.blue} >> 8),
                  r_value);
  }
  if (property >= kFirstColor && property <= kEighthColor) {
    *r_value = ZnValueRetain(ZnSTR(GetDefaultColorName(property)));
    return true;
  }
  if (property >= kFirstPattern && property <= kLastPattern) return Number(0, r_value);
  return false;
}
