// The values at the top of the inheritance chain: the dispatcher's table of
// 29 read-only properties (text attributes, pixels, colours and patterns),
// which an object whose own and inherited settings are all empty reads, and
// the colour-name lookup that ends there.
#include <cstring>

#include "engine/color.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/runtime_binding.h"

namespace {

// Property ids of the inherited text attributes, pixels, colours and
// patterns.
enum : uint32_t {
  // GetDefaultColorName compares these ids as a range, and the rows below repeat them as plain
  // numbers, so the two must stay in step.
  kFirstPixel = 230,
  kBackgroundPixel = 231,
  kFifthPixel = 234,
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
constexpr char kDefaultTextFont[] = "Helvetica";

// The screen's colours (those the screen starts with while there is none).
ZnColor ScreenColor(uint32_t property) {
  // Without a screen the same three greys come from constants, so pixels can be read before a
  // screen exists. Id 231 gives light grey, 234 white, and whatever else is passed gives black.
  const ZnScreen* screen = Znscreen;
  if (property == kBackgroundPixel) return screen != nullptr ? screen->GetLightGray() : ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0};
  if (property == kFifthPixel) return screen != nullptr ? screen->GetWhite() : ZnColor{0xFFFF, 0xFFFF, 0xFFFF, 0};
  return screen != nullptr ? screen->GetBlack() : ZnColor{0, 0, 0, 0};
}

ZnColor NamedColor(uint32_t property) {
  const char* name = ZnDispatch::GetDefaultColorName(property);
  // The colour starts as black, and a name that does not parse has its pending error dropped, so
  // callers get a colour in either case.
  ZnColor color = {0, 0, 0, 0};
  if (!ZnColorParseName(reinterpret_cast<const ZnNativeChar*>(name), static_cast<uint32_t>(std::strlen(name)), &color))
    ZnExecDropPendingError();
  return color;
}

// ---- The rows' getters --------------------------------------------------------------------

void GetTextFont(ZnExecContext& context, const ZnPropertyTarget&, ZnStringRef* r_font) {
  if (!ZnStringCreateWithCString(kDefaultTextFont, r_font)) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
  }
}
void GetTextSize(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_size) { *r_size = kDefaultTextSize; }
void GetTextHeight(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_height) { *r_height = kDefaultTextHeight; }
void GetTextAlign(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_align) { *r_align = 0; }
// The row is of custom kind, so the result comes as an untyped pointer. The width written here has
// to match the storage that goes with kZnTextStyleType.
void GetTextStyle(ZnExecContext&, const ZnPropertyTarget&, void* r_style) {
  *static_cast<uint16_t*>(r_style) = kZnTextStylePlain;
}
// A getter is not told which property is being read, so the id is a template argument and each
// pixel row gets its own instance.
template <uint32_t Property>
void GetPixel(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_pixel) {
  *r_pixel = ZnDispatch::GetDefaultPixel(Property);
}
// Gives the colour together with its name, so that a reader can get back "white" or "black" and
// not just the numbers.
template <uint32_t Property>
void GetColor(ZnExecContext&, const ZnPropertyTarget&, void* r_color) {
  *static_cast<ZnNamedColor*>(r_color) = ZnNamedColorMake(NamedColor(Property), ZnSTR(ZnDispatch::GetDefaultColorName(Property)));
}
// One function serves all the pattern rows, since the answer does not depend on the id.
void GetPattern(ZnExecContext&, const ZnPropertyTarget&, uint32_t* r_pattern) { *r_pattern = 0; }

template <auto Code>
constexpr ZnMethod Op(const char* name) {
  return ZnMethodRow<Code>(name);
}
// An empty method in the setter's place is what makes a row read-only.
constexpr ZnMethod kReadOnly = {{nullptr, 0}, nullptr, nullptr};

// One row for both forms, without a setter.
constexpr ZnObjectPropertyInfo Row(uint32_t id, uint32_t kind, const void* type, ZnMethod getter, const char* name) {
  return {id, 0, kind, type, nullptr, getter, kReadOnly, 0, 0, 0, name};
}

// The macro uses the id twice, as the row's id and as the getter's template argument, so a row
// cannot answer for a different property than it is listed under.
#define ZN_DEFAULT_PIXEL(id, name) Row(id, kZnPropertyKindUInt32, nullptr, Op<&GetPixel<id>>("Dispatch.Pixel"), name)
#define ZN_DEFAULT_COLOR(id, name) \
  Row(id, kZnPropertyKindCustom, &kZnNamedColorType, Op<&GetColor<id>>("Dispatch.Color"), name)
#define ZN_DEFAULT_PATTERN(id, name) Row(id, kZnPropertyKindUInt32, nullptr, Op<&GetPattern>("Dispatch.Pattern"), name)

// GetDefaultProperty searches these rows from the top and stops at the first match, so an id
// should appear once.
const ZnObjectPropertyInfo kDispatchRows[] = {
    Row(kTextFont, kZnPropertyKindString, nullptr, Op<&GetTextFont>("Dispatch.TextFont"), "textfont"),
    Row(kTextSize, kZnPropertyKindUInt16, nullptr, Op<&GetTextSize>("Dispatch.TextSize"), "textsize"),
    Row(kTextAlign, kZnPropertyKindEnum, &kZnTextAlignType, Op<&GetTextAlign>("Dispatch.TextAlign"), "textalign"),
    Row(kTextStyle, kZnPropertyKindCustom, &kZnTextStyleType, Op<&GetTextStyle>("Dispatch.TextStyle"), "textstyle"),
    Row(kTextHeight, kZnPropertyKindUInt16, nullptr, Op<&GetTextHeight>("Dispatch.TextHeight"), "textheight"),
    ZN_DEFAULT_PIXEL(230, "forepixel"),
    ZN_DEFAULT_PIXEL(232, "hilitepixel"),
    ZN_DEFAULT_PIXEL(233, "borderpixel"),
    ZN_DEFAULT_PIXEL(235, "bottompixel"),
    ZN_DEFAULT_PIXEL(236, "shadowpixel"),
    ZN_DEFAULT_PIXEL(237, "focuspixel"),
    ZN_DEFAULT_PIXEL(231, "backpixel"),
    ZN_DEFAULT_PIXEL(234, "toppixel"),
    ZN_DEFAULT_COLOR(238, "forecolor"),
    ZN_DEFAULT_COLOR(241, "bordercolor"),
    ZN_DEFAULT_COLOR(242, "topcolor"),
    ZN_DEFAULT_COLOR(243, "bottomcolor"),
    ZN_DEFAULT_COLOR(244, "shadowcolor"),
    ZN_DEFAULT_COLOR(245, "focuscolor"),
    ZN_DEFAULT_COLOR(239, "backcolor"),
    ZN_DEFAULT_COLOR(240, "hilitecolor"),
    ZN_DEFAULT_PATTERN(247, "forepattern"),
    ZN_DEFAULT_PATTERN(248, "backpattern"),
    ZN_DEFAULT_PATTERN(249, "hilitepattern"),
    ZN_DEFAULT_PATTERN(250, "borderpattern"),
    ZN_DEFAULT_PATTERN(251, "toppattern"),
    ZN_DEFAULT_PATTERN(252, "bottompattern"),
    ZN_DEFAULT_PATTERN(253, "shadowpattern"),
    ZN_DEFAULT_PATTERN(254, "focuspattern"),
};

#undef ZN_DEFAULT_PIXEL
#undef ZN_DEFAULT_COLOR
#undef ZN_DEFAULT_PATTERN

// The row count is computed from the array, so adding a row needs no change here.
const ZnPropertyTable kDispatchPropertyTable = {&kZnRootPropertyTable, sizeof(kDispatchRows) / sizeof(kDispatchRows[0]),
                                                kDispatchRows};

}  // namespace

const ZnPropertyTable* ZnDispatch::GetPropertyTable() const { return &kDispatchPropertyTable; }

// Ids 239 and 240 are white; 238 and 241 to 245 are black. Others, such as 247, give an empty
// string and never null, which lets NamedColor measure the result and GetDefaultColor test its
// first character without a check.
const char* ZnDispatch::GetDefaultColorName(uint32_t property) {
  if (property == kBackColor || property == kHiliteColor) return "white";
  if (property == kFirstColor || (property >= kBorderColor && property <= kEighthColor)) return "black";
  return "";
}

// There is no failure result: an id without a case of its own in ScreenColor, such as 230, gives
// the pixel for black.
uint32_t ZnDispatch::GetDefaultPixel(uint32_t property) {
  return ZnColorPixel(ScreenColor(property));
}

bool ZnDispatch::GetDefaultColor(uint32_t property, ZnColor* r_color) {
  // An empty name means that the property has no default colour; r_color is then left untouched.
  if (*GetDefaultColorName(property) == '\0') return false;
  *r_color = NamedColor(property);
  return true;
}

// Reads a default by running the row's getter as a script read would, then converting the result.
// False means that no row has the id, or that the fetch or the conversion failed.
bool ZnDispatch::GetDefaultProperty(uint32_t property, ZnValueRef* r_value) {
  for (const ZnObjectPropertyInfo& row : kDispatchRows) {
    if (row.property != property) continue;
    // The read has a context of its own, so its status does not mix with that of a running script.
    // The target has no object, which works because the getters in this table ignore it.
    ZnExecContext context;
    const ZnPropertyTarget target = {nullptr, 0, nullptr};
    ZnExecValue value = ZnExecValueMakeNone();
    ZnExecFetchObjectProperty(context, row, target, value);
    // The conversion has to come before the release below, which is done whether or not it
    // succeeded.
    bool made = !context.IsFailedStatus() && ZnExecValueToValueRef(context, value, r_value);
    ZnExecValueRelease(value);
    return made;
  }
  return false;
}
