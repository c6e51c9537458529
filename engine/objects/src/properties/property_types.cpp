// The value types of object properties: the layer, text style, shadow and
// three-state records, and the enumerations of the root table.
#include "properties/property_types.h"

#include <cstring>

#include "engine/exec_context.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "script/exec_context_ops.h"

namespace {

// Converts property values between script text and the fixed records that getters and setters
// exchange, and lists the words of the enumerated properties. Each custom type has a parse, a
// format and a free function, tied together with the record size in a descriptor at the end. A
// parser writes its record only on success and otherwise throws an execution error into the
// context; a formatter builds a string and hands it over through one shared helper. Only the
// colour record owns a reference, so the other types share a free function that does nothing.
constexpr uint32_t kLayerTop = 32767;
constexpr uint32_t kLayerBottom = 1;

bool Is(ZnStringRef text, const char* word) { return ZnStringIsEqualToCString(text, word, kZnStringOptionCaseless); }

// Common end of the formatters that create text. On success the caller's reference to the text
// passes to `r_value`; on failure the pending error is dropped, the context status carries the
// failure and `r_value` is left unset.
bool Deliver(ZnExecContext& context, bool made, ZnStringRef text, ZnValueRef* r_value) {
  if (!made) {
    ZnExecDropPendingError();
    context.status = kZnExecStatusError;
    return false;
  }
  *r_value = text;
  return true;
}

void NoFree(ZnExecContext&, void*) {}

// ---- Named colours ----------------------------------------------------------------

bool ParseNamedColor(ZnExecContext& context, ZnStringRef text, void* r_record) {
  // The record must not own a name on entry, because both successful paths overwrite the field
  // without releasing it.
  auto* record = static_cast<ZnNamedColor*>(r_record);
  // The empty text is no colour: its name is empty, its channels untouched.
  if (ZnStringIsEmpty(text)) {
    record->name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return true;
  }
  // Starts from the channels already in the record, not from black.
  ZnColor color = {record->red, record->green, record->blue, 0};
  ZnStringRef name = nullptr;
  if (!ZnColorParse(text, &color, &name)) {
    ZnExecDropPendingError();
    ZnExecContextThrow(context, kZnExecErrorBadColor, text);
    // The record still holds its old contents here.
    return false;
  }
  *record = {name, color.red, color.green, color.blue};
  return true;
}

bool FormatNamedColor(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  const auto* named = static_cast<const ZnNamedColor*>(record);
  // A name wins over the channels, so a colour set by name reads back as that name, and one set
  // from empty text reads back as empty. Only a null name leads to text made from the channels.
  if (named->name != nullptr) {
    *r_value = ZnValueRetain(named->name);
    return true;
  }
  ZnStringRef text = nullptr;
  bool made = ZnExecContextFormatColor(context, ZnNamedColorGetColor(*named), &text);
  return Deliver(context, made, text, r_value);
}

void FreeNamedColor(ZnExecContext&, void* record) {
  auto* named = static_cast<ZnNamedColor*>(record);
  if (named->name != nullptr) ZnValueRelease(named->name);
  // Clearing the field means a second call finds nothing to release.
  named->name = nullptr;
}

// ---- Layer ----------------------------------------------------------------------

bool ParseLayer(ZnExecContext& context, ZnStringRef text, void* r_record) {
  uint32_t layer = 0;
  int32_t number = 0;
  // The words are tried before the number. They are not remembered: "top" is stored as 32767 and
  // reads back as "32767".
  if (Is(text, "top")) {
    layer = kLayerTop;
  } else if (Is(text, "bottom")) {
    layer = kLayerBottom;
  } else if (ZnUtilStringToInt32(text, &number)) {
    // No range is enforced. A negative number wraps, so -1 is stored as 4294967295, and the signed
    // cast in FormatLayer turns it back into -1.
    layer = static_cast<uint32_t>(number);
  } else {
    ZnExecContextThrow(context, kZnExecErrorLayer, nullptr);
    return false;
  }
  // Records arrive as untyped memory; copying bytes makes no assumption about their alignment. The
  // size must equal the one in the type's descriptor.
  std::memcpy(r_record, &layer, sizeof layer);
  return true;
}

bool FormatLayer(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  uint32_t layer = 0;
  std::memcpy(&layer, record, sizeof layer);
  ZnStringRef text = nullptr;
  bool made = ZnStringFormat(&text, "%d", static_cast<int32_t>(layer));
  return Deliver(context, made, text, r_value);
}

// ---- Text style -------------------------------------------------------------------

bool ParseTextStyleRecord(ZnExecContext& context, ZnStringRef text, void* r_record) {
  uint16_t style = 0;
  // The error has already been thrown into the context by ZnTextStyleParse.
  if (!ZnTextStyleParse(context, text, &style)) return false;
  std::memcpy(r_record, &style, sizeof style);
  return true;
}

bool FormatTextStyleRecord(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  uint16_t style = 0;
  std::memcpy(&style, record, sizeof style);
  ZnStringRef text = nullptr;
  bool made = ZnTextStyleFormat(style, &text);
  return Deliver(context, made, text, r_value);
}

// ---- Shadow and three-state values ---------------------------------------------------

bool ParseBooleanText(ZnStringRef text, bool* r_value) {
  if (Is(text, "true")) {
    *r_value = true;
    return true;
  }
  if (Is(text, "false")) {
    *r_value = false;
    return true;
  }
  return false;
}

// Stores either a truth value or a number and remembers which: "true" becomes {1, 1}, while "1"
// becomes {0, 1}. The flag lets FormatShadow give back "true" for the first and "1" for the
// second.
bool ParseShadow(ZnExecContext& context, ZnStringRef text, void* r_record) {
  ZnShadowValue shadow = {0, 0};
  bool flag = false;
  int16_t number = 0;
  if (ParseBooleanText(text, &flag)) {
    shadow = {1, static_cast<int16_t>(flag ? 1 : 0)};
  } else if (ZnUtilStringToInt16(text, &number)) {
    shadow = {0, number};
  } else {
    ZnExecContextThrow(context, kZnExecErrorShadowOrTriState, nullptr);
    return false;
  }
  std::memcpy(r_record, &shadow, sizeof shadow);
  return true;
}

bool FormatShadow(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnShadowValue shadow;
  std::memcpy(&shadow, record, sizeof shadow);
  ZnStringRef text = nullptr;
  bool made = shadow.is_boolean != 0 ? ZnStringCreateWithCString(shadow.value != 0 ? "true" : "false", &text)
                                     : ZnStringFormat(&text, "%d", static_cast<int>(shadow.value));
  return Deliver(context, made, text, r_value);
}

// The first field tells a definite state from a mixed one: "true" gives {1, 1}, "false" gives {1,
// 0} and "mixed" gives {0, 2}.
bool ParseTriState(ZnExecContext& context, ZnStringRef text, void* r_record) {
  ZnTriStateValue state = {0, 2};
  bool flag = false;
  if (Is(text, "mixed")) {
    state = {0, 2};
  } else if (ParseBooleanText(text, &flag)) {
    state = {1, static_cast<uint8_t>(flag ? 1 : 0)};
  } else {
    ZnExecContextThrow(context, kZnExecErrorShadowOrTriState, nullptr);
    return false;
  }
  std::memcpy(r_record, &state, sizeof state);
  return true;
}

bool FormatTriState(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  ZnTriStateValue state;
  std::memcpy(&state, record, sizeof state);
  // Any kind other than 1 reads as "mixed", and the value is then ignored.
  const char* word = state.kind != 1 ? "mixed" : state.value != 0 ? "true" : "false";
  ZnStringRef text = nullptr;
  bool made = ZnStringCreateWithCString(word, &text);
  return Deliver(context, made, text, r_value);
}

// ---- Enumerations ---------------------------------------------------------------------

constexpr ZnExecEnumEntry kTextAlignEntries[] = {
    {"left", 0, false}, {"", 0, false}, {"center", 512, false}, {"right", 1024, false}, {"justify", 1536, false},
};

// The ink names as scripts write them, spellings included.
constexpr ZnExecEnumEntry kInkEntries[] = {
    {"clear", 0, false},
    {"srcAnd", 1, false},
    {"srcAndReverse", 2, false},
    {"srcCopy", 3, false},
    {"notSrcAnd", 4, false},
    {"noop", 5, false},
    {"srcXor", 6, false},
    {"srcOr", 7, false},
    {"notSrcAndReverse", 8, false},
    {"notSrcXor", 9, false},
    {"reverse", 10, false},
    {"srcOrReverse", 11, false},
    {"notSrcCopy", 12, false},
    {"notSrcOr", 13, false},
    {"notSrcOrReverse", 14, false},
    {"set", 15, false},
    {"srcBic", 16, false},
    {"notSrcBic", 17, false},
    {"blend", 18, false},
    {"addpin", 19, false},
    {"addOver", 20, false},
    {"subPin", 21, false},
    {"transparent", 22, false},
    {"addMax", 23, false},
    {"subOver", 24, false},
    {"adMin", 25, false},
    {"blendClear", 26, false},
    {"blendSrc", 27, false},
    {"blendDst", 28, false},
    {"blendSrcOver", 29, false},
    {"blendDstOver", 30, false},
    {"blendSrcIn", 31, false},
    {"blendDstIn", 32, false},
    {"blendSrcOut", 33, false},
    {"blendDstOut", 34, false},
    {"blendSrcAtop", 35, false},
    {"blendDstAtop", 36, false},
    {"blendXor", 37, false},
    {"blendPlus", 38, false},
    {"blendMultiply", 39, false},
    {"blendScreen", 40, false},
    {"blendOverlay", 41, false},
    {"blendDarken", 42, false},
    {"blendLighten", 43, false},
    {"blendDodge", 44, false},
    {"blendBurn", 45, false},
    {"blendHardLight", 46, false},
    {"blendSoftLight", 47, false},
    {"blendDifference", 48, false},
    {"blendExclusion", 49, false},
};

constexpr ZnExecEnumEntry kEncodingEntries[] = {{"native", 0, true}, {"unicode", 1, true}};

// The empty word is an entry of its own with value 0, distinct from "native" and "legacy".
constexpr ZnExecEnumEntry kThemeEntries[] = {{"", 0, false}, {"native", 1, false}, {"legacy", 2, false}};

// The values run from 0 to 22 without a gap, but not in the order of the rows: "richtext" (16) and
// "tooltip" (20) stand at the end. A row's position is therefore not its value; the row at index
// 16 is "scrollbar", with value 17.
constexpr ZnExecEnumEntry kControlTypeEntries[] = {
    {"", 0, false},
    {"button", 1, false},
    {"checkbox", 2, false},
    {"radiobutton", 3, false},
    {"tabbutton", 4, false},
    {"tabpane", 5, false},
    {"label", 6, false},
    {"inputfield", 7, false},
    {"list", 8, false},
    {"menu", 9, false},
    {"menuitem", 10, false},
    {"optionmenu", 11, false},
    {"pulldownmenu", 12, false},
    {"combobox", 13, false},
    {"popupmenu", 14, false},
    {"progressbar", 15, false},
    {"scrollbar", 17, false},
    {"slider", 18, false},
    {"spinarrows", 19, false},
    {"window", 21, false},
    {"messagebox", 22, false},
    {"richtext", 16, false},
    {"tooltip", 20, false},
};

constexpr ZnExecEnumEntry kScriptStatusEntries[] = {
    {"compiled", 0, false}, {"uncompiled", 1, false}, {"warning", 2, false}, {"error", 3, false}};

// Takes the length from the array's type, so a descriptor follows its table when an entry is
// added. A plain pointer does not compile here.
template <size_t N>
constexpr uint32_t Count(const ZnExecEnumEntry (&)[N]) {
  return N;
}

}  // namespace

// ---- Text style words ----------------------------------------------------------------------

bool ZnTextStyleParse(ZnExecContext& context, ZnStringRef text, uint16_t* r_style) {
  if (ZnStringIsEmpty(text)) {
    *r_style = 0;
    return true;
  }
  uint16_t style = kZnTextStylePlain;
  if (!ZnFontStyleApplyWords(text, &style)) {
    ZnExecContextThrow(context, kZnExecErrorTextStyle, nullptr);
    return false;
  }
  *r_style = style;
  return true;
}

bool ZnTextStyleFormat(uint16_t style, ZnStringRef* r_text) {
  // Handled apart from the word formatter, so that an unset style gives empty text.
  if (style == 0) return ZnStringCopy(kZnEmptyString, r_text);
  return ZnFontStyleFormat(style, r_text);
}

// ---- Named colour records ------------------------------------------------------------------

ZnNamedColor ZnNamedColorMake(const ZnColor& color, ZnStringRef name) {
  // Takes its own reference to the name, which FreeNamedColor later releases; the caller keeps the
  // one it passed. A null name stays null and makes the colour read back from its channels.
  return {name != nullptr ? static_cast<ZnStringRef>(ZnValueRetain(name)) : nullptr, color.red, color.green,
          color.blue};
}

// Drops the name and sets the fourth field of the colour to 0, as the record has no place for it.
ZnColor ZnNamedColorGetColor(const ZnNamedColor& named) { return {named.red, named.green, named.blue, 0}; }

// ---- The descriptors ---------------------------------------------------------------------------

const ZnExecCustomTypeInfo kZnNamedColorType = {"Interface.NamedColor", sizeof(ZnNamedColor), ParseNamedColor,
                                                FormatNamedColor, FreeNamedColor};
// The size given here is the number of bytes that the parse and format functions copy, so a change
// of the layer's type has to be made in all three places.
const ZnExecCustomTypeInfo kZnLayerType = {"Interface.Layer", sizeof(uint32_t), ParseLayer, FormatLayer, NoFree};
const ZnExecCustomTypeInfo kZnTextStyleType = {"Interface.TextStyle", sizeof(uint16_t), ParseTextStyleRecord,
                                               FormatTextStyleRecord, NoFree};
// The whole structure is copied as bytes, so it must stay free of owned references as long as
// NoFree is its free function.
const ZnExecCustomTypeInfo kZnShadowType = {"Interface.Shadow", sizeof(ZnShadowValue), ParseShadow, FormatShadow,
                                            NoFree};
const ZnExecCustomTypeInfo kZnTriStateType = {"Interface.TriState", sizeof(ZnTriStateValue), ParseTriState,
                                              FormatTriState, NoFree};

// Two words share the value 0 in this table, "left" and the empty word, with "left" listed first.
const ZnExecEnumTypeInfo kZnTextAlignType = {"Interface.TextAlign", Count(kTextAlignEntries), kTextAlignEntries};
const ZnExecEnumTypeInfo kZnInkNamesType = {"Interface.InkNames", Count(kInkEntries), kInkEntries};
const ZnExecEnumTypeInfo kZnEncodingType = {"Interface.Encoding", Count(kEncodingEntries), kEncodingEntries};
const ZnExecEnumTypeInfo kZnThemeType = {"Interface.Theme", Count(kThemeEntries), kThemeEntries};
const ZnExecEnumTypeInfo kZnControlTypeType = {"Interface.ControlType", Count(kControlTypeEntries),
                                               kControlTypeEntries};
const ZnExecEnumTypeInfo kZnScriptStatusType = {"Interface.ScriptStatus", Count(kScriptStatusEntries),
                                                kScriptStatusEntries};
