// The button's property table: its style, the flags of arming and
// hiliting, the label, family and menu properties, the accelerator and
// mnemonic, the icons and the hilite of a card.
#include <cstring>

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

ZnButton* Of(const ZnPropertyTarget& target) { return ZnButton::From(target.object); }

void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// ---- Value types -------------------------------------------------------------------------------

constexpr ZnExecEnumEntry kStyleEntries[] = {
    {"standard", kZnButtonStyleStandard, false}, {"", kZnButtonStyleStandard, false},
    {"menu", kZnButtonStyleMenu, false},         {"popup", kZnButtonStylePopup, false},
    {"checkbox", kZnButtonStyleCheckBox, false}, {"radiobutton", kZnButtonStyleRadio, false},
    {"roundrect", kZnButtonStyleRoundRect, false}, {"rectangle", kZnButtonStyleRectangle, false},
    {"oval", kZnButtonStyleOval, false},         {"transparent", kZnButtonStyleTransparent, false},
    {"shadow", kZnButtonStyleShadow, false},     {"opaque", kZnButtonStyleOpaque, false}};
const ZnExecEnumTypeInfo kStyleType = {"Interface.ButtonStyle", 12, kStyleEntries};

constexpr ZnExecEnumEntry kMenuModeEntries[] = {
    {"tabbed", kZnMenuModeTabbed, false},   {"pulldown", kZnMenuModePulldown, false},
    {"popup", kZnMenuModePopup, false},     {"option", kZnMenuModeOption, false},
    {"cascade", kZnMenuModeCascade, false}, {"combobox", kZnMenuModeComboBox, false},
    {"", kZnMenuModeNone, false}};
const ZnExecEnumTypeInfo kMenuModeType = {"Interface.ButtonMenuMode", 7, kMenuModeEntries};

constexpr ZnExecSetEntry kModifierEntries[] = {
    {"shift", 0}, {"control", 1}, {"command", 4}, {"alt", 2}, {"option", 5}};
const ZnExecSetTypeInfo kModifiersType = {"Interface.AcceleratorModifiers", 5, kModifierEntries};

constexpr ZnExecEnumEntry kGravityEntries[] = {
    {"", 0, false},           {"left", 1, false},         {"right", 3, false},      {"bottom", 4, false},
    {"top", 2, false},        {"topLeft", 5, false},      {"topRight", 6, false},   {"bottomLeft", 7, false},
    {"bottomRight", 8, false}, {"center", 9, false},      {"resize", 10, false},    {"resizeAspect", 11, false},
    {"resizeAspectFill", 12, false}};
const ZnExecEnumTypeInfo kGravityType = {"Interface.ButtonGravity", 13, kGravityEntries};

// "Interface.ButtonIcon": kind 0 an image id, kind 1 an image name.
struct IconValue {
  uint32_t kind;
  uint32_t id;
  ZnNameRef name;
};

bool ParseIcon(ZnExecContext& context, ZnStringRef text, void* r_record) {
  IconValue value = {0, 0, nullptr};
  int32_t number = 0;
  if (ZnUtilStringToInt32(text, &number)) {
    value.id = static_cast<uint32_t>(number);
  } else {
    value.kind = 1;
    if (!ZnNameCreate(text, &value.name)) {
      Failed(context);
      return false;
    }
  }
  std::memcpy(r_record, &value, sizeof value);
  return true;
}

bool FormatIcon(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  IconValue value;
  std::memcpy(&value, record, sizeof value);
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, "%d", static_cast<int32_t>(value.id))) {
    Failed(context);
    return false;
  }
  *r_value = text;
  return true;
}

void FreeIcon(ZnExecContext&, void* record) {
  IconValue value;
  std::memcpy(&value, record, sizeof value);
  if (value.kind == 1 && value.name != nullptr) ZnValueRelease(value.name);
  value = {0, 0, nullptr};
  std::memcpy(record, &value, sizeof value);
}

const ZnExecCustomTypeInfo kIconType = {"Interface.ButtonIcon", sizeof(IconValue), ParseIcon, FormatIcon, FreeIcon};

// ---- Adapters ----------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->HasFlag(Bit);
}
template <uint32_t Bit, bool kLayer>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnButton* button = Of(target);
  if (!button->ChangeFlags(on, Bit)) return;
  if (kLayer) button->MarkLayerChanged();
  button->RedrawAllIfOpen();
}
template <uint32_t Bit>
void GetState(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->HasState(Bit);
}
template <uint32_t Bit>
void SetState(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  if (Of(target)->ChangeStateBits(on, Bit)) Of(target)->RedrawAllIfOpen();
}

void GetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_style) { *r_style = Of(target)->GetStyle(); }
void SetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t style) {
  ZnButton* button = Of(target);
  button->DeleteEntryField();
  button->SetStyle(style);
  button->CreateEntryField();
  if (button->IsMenuButton() && button->GetEntryField() == nullptr) button->FindMenu(button->IsOpen());
  button->RedrawAllIfOpen();
}

void GetLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  Of(target)->SyncLabelFromEntryField();
  if (!ZnStringCopy(Of(target)->GetLabel(), r_label)) Failed(context);
}
void SetLabel(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef label) {
  ZnButton* button = Of(target);
  if (label == nullptr) label = kZnEmptyString;
  button->SyncLabelFromEntryField();
  if (ZnStringIsEqualTo(label, button->GetLabel(), kZnStringOptionExact)) return;
  button->UnregisterMnemonic();
  button->SetLabel(label);
  button->RegisterMnemonic();
  button->RedrawAllIfOpen();
}
void GetLabelText(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  *r_label = Of(target)->CopyLabelText();
}

bool Encoded(ZnExecContext& context, ZnStringRef text, ZnDataRef* r_data) {
  if (ZnStringEncode(text, kZnStringEncodingUTF16, false, r_data)) return true;
  Failed(context);
  return false;
}
ZnStringRef Decoded(ZnExecContext& context, ZnDataRef data) {
  ZnStringRef text = nullptr;
  if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    Failed(context);
    return nullptr;
  }
  return text;
}

void GetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  Encoded(context, Of(target)->GetLabel(), r_data);
}
void SetUnicodeLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = Decoded(context, data);
  if (text == nullptr) return;
  SetLabel(context, target, text);
  ZnValueRelease(text);
}
void GetUnicodeLabelText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  ZnStringRef text = Of(target)->CopyLabelText();
  Encoded(context, text, r_data);
  ZnValueRelease(text);
}

void GetLabelWidth(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_width) {
  *r_width = Of(target)->GetLabelWidth();
}
void SetLabelWidth(ZnExecContext&, const ZnPropertyTarget& target, uint32_t width) {
  Of(target)->SetLabelWidth(static_cast<uint16_t>(width));
}
void GetFamily(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_family) {
  *r_family = Of(target)->GetFamily();
}
void SetFamily(ZnExecContext&, const ZnPropertyTarget& target, uint32_t family) {
  Of(target)->SetFamily(static_cast<uint16_t>(family));
}
void SetVisited(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  if (Of(target)->ChangeStateBits(on, kZnButtonStateVisited)) Of(target)->RedrawAllIfOpen();
}

void GetMenuHistory(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_history) {
  *r_history = Of(target)->GetMenuHistory();
}
void SetMenuHistory(ZnExecContext&, const ZnPropertyTarget& target, uint32_t history) {
  Of(target)->SetMenuHistory(static_cast<uint16_t>(history));
}
void GetMenuLines(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_lines) {
  **x_lines = Of(target)->GetMenuLines();
}
void SetMenuLines(ZnExecContext&, const ZnPropertyTarget& target, const uint32_t* lines) {
  Of(target)->SetMenuLines(lines);
}
void GetMenuMouseButton(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_button) {
  *r_button = Of(target)->GetMenuMouseButton();
}
void SetMenuMouseButton(ZnExecContext&, const ZnPropertyTarget& target, uint32_t button) {
  Of(target)->SetMenuMouseButton(static_cast<uint8_t>(button & 0xFF));
}
void GetMenuName(ZnExecContext&, const ZnPropertyTarget& target, ZnNameRef* r_name) {
  *r_name = static_cast<ZnNameRef>(ZnValueRetain(Of(target)->GetMenuName()));
}
void SetMenuName(ZnExecContext&, const ZnPropertyTarget& target, ZnNameRef name) { Of(target)->SetMenuName(name); }

void GetAcceleratorText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!ZnStringCopy(Of(target)->GetAcceleratorText(), r_text)) Failed(context);
}
void SetAcceleratorText(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) {
  Of(target)->SetAcceleratorText(text);
}
void GetUnicodeAcceleratorText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  Encoded(context, Of(target)->GetAcceleratorText(), r_data);
}

void GetAcceleratorKey(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_key) {
  const uint16_t key = Of(target)->GetAcceleratorKey();
  bool ok = true;
  if (key == 0) {
    *r_key = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  } else if (key < 256) {
    const auto c = static_cast<ZnChar>(key);
    ok = ZnStringCreateWithChars(&c, 1, r_key);
  } else {
    const char* name = ZnKeyCodeToName(key);
    ok = ZnStringFormat(r_key, "%s", name != nullptr ? name : "");
  }
  if (!ok) Failed(context);
}
void SetAcceleratorKey(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnButton* button = Of(target);
  uint32_t key = 0;
  if (text != nullptr && !ZnStringIsEmpty(text)) {
    key = ZnStringGetCharAtIndex(text, 0);
    if (ZnStringGetLength(text) >= 2) {
      const uint32_t named = ZnKeyNameToCode(ZnStringToUnits(text));
      if (named != 0) key = named;
    }
  }
  button->SetAccelerator(static_cast<uint16_t>(key), button->GetAcceleratorModifiers());
}
void GetAcceleratorModifiers(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mask) {
  *r_mask = Of(target)->GetAcceleratorModifiers() & 0x7;
}
void SetAcceleratorModifiers(ZnExecContext&, const ZnPropertyTarget& target, uint32_t mask) {
  // "command" is stored as "control" and "option" as "alt".
  uint32_t bits = mask & 0x7;
  if ((mask & 0x10) != 0) bits |= 0x2;
  if ((mask & 0x20) != 0) bits |= 0x4;
  ZnButton* button = Of(target);
  button->SetAccelerator(button->GetAcceleratorKey(), static_cast<uint8_t>(bits));
}

void GetMnemonic(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mnemonic) {
  *r_mnemonic = Of(target)->GetMnemonic();
}
void SetMnemonic(ZnExecContext&, const ZnPropertyTarget& target, uint32_t mnemonic) {
  Of(target)->SetMnemonic(static_cast<uint8_t>(mnemonic & 0xFF));
}
void GetFormattedWidth(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_size) {
  *r_size = Of(target)->FormattedWidth();
}
void GetFormattedHeight(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_size) {
  *r_size = Of(target)->FormattedHeight();
}

void SetDefault(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  ZnButton* button = Of(target);
  if (!button->ChangeFlags(on, kZnButtonFlagDefault)) return;
  if (button->IsOpen() && button->HasState(kZnButtonStateDefaultLook) != on) {
    button->SetStateBits(on, kZnButtonStateDefaultLook);
  }
  button->RedrawAllIfOpen();
}

void GetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  if (!ZnStringCopy(Of(target)->GetMenuString(), r_text)) Failed(context);
}
void SetText(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef text) { Of(target)->SetMenuText(text); }
void GetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  Encoded(context, Of(target)->GetMenuString(), r_data);
}
void SetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = Decoded(context, data);
  if (text == nullptr) return;
  Of(target)->SetMenuText(text);
  ZnValueRelease(text);
}

void GetIconGravity(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_gravity) {
  *r_gravity = static_cast<uint32_t>(Of(target)->GetIconGravity()) & 0x1F;
}
void SetIconGravity(ZnExecContext&, const ZnPropertyTarget& target, uint32_t gravity) {
  Of(target)->SetIconGravity(gravity);
}

template <uint32_t Slot>
void GetIcon(ZnExecContext&, const ZnPropertyTarget& target, void* r_record) {
  IconValue value = {0, Of(target)->GetIconId(Slot), nullptr};
  std::memcpy(r_record, &value, sizeof value);
}
template <uint32_t Slot>
void SetIcon(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  IconValue value;
  std::memcpy(&value, record, sizeof value);
  ZnButton* button = Of(target);
  uint32_t id = value.id;
  if (value.kind == 1) {
    ZnObject* image = button->FindImageByName(value.name);
    id = image != nullptr ? image->GetId() : 0;
  }
  if (button->GetIconId(Slot) != id || button->GetIcons() == nullptr) button->SetIconId(Slot, id);
}

void GetHilite(ZnExecContext&, const ZnPropertyTarget& target, void* r_record) {
  const uint32_t value = Of(target)->GetHiliteValue(target.part);
  ZnTriStateValue tri = {value == kZnHiliteMixed ? 0u : 1u, static_cast<uint8_t>(value == kZnHiliteTrue ? 1 : 0)};
  std::memcpy(r_record, &tri, sizeof tri);
}
void SetHilite(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  ZnTriStateValue tri;
  std::memcpy(&tri, record, sizeof tri);
  ZnButton* button = Of(target);
  const uint32_t value = tri.kind == 0 ? kZnHiliteMixed : (tri.value != 0 ? kZnHiliteTrue : kZnHiliteFalse);
  if (!button->SetHilite(target.part, value)) return;
  if (value == kZnHiliteTrue) button->UnhiliteFamily();
  button->RedrawAllIfOpen();
}

void GetMenuMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_mode) {
  *r_mode = Of(target)->GetMenuMode();
}
void SetMenuMode(ZnExecContext&, const ZnPropertyTarget& target, uint32_t mode) {
  Of(target)->SetMenuMode(static_cast<uint8_t>(mode));
}

const ZnObjectPropertyInfo kButtonRows[] = {
    Both(456, kEnum, &kStyleType, Op<&GetStyle>("Button.Style"), Op<&SetStyle>("Button.SetStyle"), "style"),
    Both(459, kBool, nullptr, Op<&GetFlag<kZnButtonFlagAutoArm>>("Button.AutoArm"),
         Op<&SetFlag<kZnButtonFlagAutoArm, false>>("Button.SetAutoArm"), "autoarm"),
    Both(460, kBool, nullptr, Op<&GetFlag<kZnButtonFlagAutoHilite>>("Button.AutoHilite"),
         Op<&SetFlag<kZnButtonFlagAutoHilite, false>>("Button.SetAutoHilite"), "autohilite"),
    Both(461, kBool, nullptr, Op<&GetFlag<kZnButtonFlagArmBorder>>("Button.ArmBorder"),
         Op<&SetFlag<kZnButtonFlagArmBorder, true>>("Button.SetArmBorder"), "armborder"),
    Both(462, kBool, nullptr, Op<&GetFlag<kZnButtonFlagArmFill>>("Button.ArmFill"),
         Op<&SetFlag<kZnButtonFlagArmFill, false>>("Button.SetArmFill"), "armfill"),
    Both(463, kBool, nullptr, Op<&GetFlag<kZnButtonFlagHiliteBorder>>("Button.HiliteBorder"),
         Op<&SetFlag<kZnButtonFlagHiliteBorder, true>>("Button.SetHiliteBorder"), "hiliteborder"),
    Both(464, kBool, nullptr, Op<&GetFlag<kZnButtonFlagHiliteFill>>("Button.HiliteFill"),
         Op<&SetFlag<kZnButtonFlagHiliteFill, false>>("Button.SetHiliteFill"), "hilitefill"),
    Both(474, kBool, nullptr, Op<&GetFlag<kZnButtonFlagShowHilite>>("Button.ShowHilite"),
         Op<&SetFlag<kZnButtonFlagShowHilite, false>>("Button.SetShowHilite"), "showhilite"),
    Both(465, kBool, nullptr, Op<&GetState<kZnButtonStateArmed>>("Button.Armed"),
         Op<&SetState<kZnButtonStateArmed>>("Button.SetArmed"), "arm"),
    Both(473, kBool, nullptr, Op<&GetFlag<kZnButtonFlagSharedHilite>>("Button.SharedHilite"),
         Op<&SetFlag<kZnButtonFlagSharedHilite, false>>("Button.SetSharedHilite"), "sharedhilite"),
    Both(475, kBool, nullptr, Op<&GetFlag<kZnButtonFlagShowIcon>>("Button.ShowIcon"),
         Op<&SetFlag<kZnButtonFlagShowIcon, true>>("Button.SetShowIcon"), "showicon"),
    Both(476, kBool, nullptr, Op<&GetFlag<kZnButtonFlagShowName>>("Button.ShowName"),
         Op<&SetFlag<kZnButtonFlagShowName, true>>("Button.SetShowName"), "showname"),
    Plain(493, kString, nullptr, Op<&GetLabel>("Button.Label"), Op<&SetLabel>("Button.SetLabel"), "label"),
    Effective(493, kString, nullptr, Op<&GetLabelText>("Button.EffectiveLabel"), kReadOnly, "label"),
    Plain(398, kData, nullptr, Op<&GetUnicodeLabel>("Button.UnicodeLabel"),
          Op<&SetUnicodeLabel>("Button.SetUnicodeLabel"), "unicodelabel"),
    Effective(398, kData, nullptr, Op<&GetUnicodeLabelText>("Button.EffectiveUnicodeLabel"), kReadOnly,
              "unicodelabel"),
    Both(494, kUInt16, nullptr, Op<&GetLabelWidth>("Button.LabelWidth"), Op<&SetLabelWidth>("Button.SetLabelWidth"),
         "labelwidth"),
    Both(495, kUInt16, nullptr, Op<&GetFamily>("Button.Family"), Op<&SetFamily>("Button.SetFamily"), "family"),
    Both(496, kBool, nullptr, Op<&GetState<kZnButtonStateVisited>>("Button.Visited"),
         Op<&SetVisited>("Button.SetVisited"), "visited"),
    Both(478, kUInt16, nullptr, Op<&GetMenuHistory>("Button.MenuHistory"),
         Op<&SetMenuHistory>("Button.SetMenuHistory"), "menuhistory"),
    Both(479, kOptUInt16, nullptr, Op<&GetMenuLines>("Button.MenuLines"), Op<&SetMenuLines>("Button.SetMenuLines"),
         "menulines"),
    Both(477, kUInt16, nullptr, Op<&GetMenuMouseButton>("Button.MenuMouseButton"),
         Op<&SetMenuMouseButton>("Button.SetMenuMouseButton"), "menumousebutton"),
    Both(481, kZnPropertyKindName, nullptr, Op<&GetMenuName>("Button.MenuName"),
         Op<&SetMenuName>("Button.SetMenuName"), "menuname"),
    Both(482, kString, nullptr, Op<&GetAcceleratorText>("Button.AcceleratorText"),
         Op<&SetAcceleratorText>("Button.SetAcceleratorText"), "acceleratortext"),
    Both(483, kData, nullptr, Op<&GetUnicodeAcceleratorText>("Button.UnicodeAcceleratorText"), kReadOnly,
         "unicodeacceleratortext"),
    Both(484, kString, nullptr, Op<&GetAcceleratorKey>("Button.AcceleratorKey"),
         Op<&SetAcceleratorKey>("Button.SetAcceleratorKey"), "acceleratorkey"),
    Both(485, kZnPropertyKindSet, &kModifiersType, Op<&GetAcceleratorModifiers>("Button.AcceleratorModifiers"),
         Op<&SetAcceleratorModifiers>("Button.SetAcceleratorModifiers"), "acceleratormodifiers"),
    Both(486, kUInt16, nullptr, Op<&GetMnemonic>("Button.Mnemonic"), Op<&SetMnemonic>("Button.SetMnemonic"),
         "mnemonic"),
    Both(557, kInt16, nullptr, Op<&GetFormattedWidth>("Button.FormattedWidth"), kReadOnly, "formattedwidth"),
    Both(558, kInt16, nullptr, Op<&GetFormattedHeight>("Button.FormattedHeight"), kReadOnly, "formattedheight"),
    Both(492, kBool, nullptr, Op<&GetFlag<kZnButtonFlagDefault>>("Button.Default"), Op<&SetDefault>("Button.SetDefault"),
         "default"),
    Both(568, kString, nullptr, Op<&GetText>("Button.Text"), Op<&SetText>("Button.SetText"), "text"),
    Both(569, kData, nullptr, Op<&GetUnicodeText>("Button.UnicodeText"), Op<&SetUnicodeText>("Button.SetUnicodeText"),
         "unicodetext"),
    Both(644, kEnum, &kGravityType, Op<&GetIconGravity>("Button.IconGravity"),
         Op<&SetIconGravity>("Button.SetIconGravity"), "icongravity"),
    Both(470, kCustom, &kIconType, Op<&GetIcon<kZnIconIcon>>("Button.Icon"),
         Op<&SetIcon<kZnIconIcon>>("Button.SetIcon"), "icon"),
    Both(467, kCustom, &kIconType, Op<&GetIcon<kZnIconArmed>>("Button.ArmedIcon"),
         Op<&SetIcon<kZnIconArmed>>("Button.SetArmedIcon"), "armedicon"),
    Both(468, kCustom, &kIconType, Op<&GetIcon<kZnIconDisabled>>("Button.DisabledIcon"),
         Op<&SetIcon<kZnIconDisabled>>("Button.SetDisabledIcon"), "disabledicon"),
    Both(469, kCustom, &kIconType, Op<&GetIcon<kZnIconHilited>>("Button.HilitedIcon"),
         Op<&SetIcon<kZnIconHilited>>("Button.SetHilitedIcon"), "hilitedicon"),
    Both(471, kCustom, &kIconType, Op<&GetIcon<kZnIconVisited>>("Button.VisitedIcon"),
         Op<&SetIcon<kZnIconVisited>>("Button.SetVisitedIcon"), "visitedicon"),
    Both(472, kCustom, &kIconType, Op<&GetIcon<kZnIconHover>>("Button.HoverIcon"),
         Op<&SetIcon<kZnIconHover>>("Button.SetHoverIcon"), "hovericon"),
    Both(466, kCustom, &kZnTriStateType, Op<&GetHilite>("Button.Hilite"), Op<&SetHilite>("Button.SetHilite"),
         "hilite"),
    Both(480, kEnum, &kMenuModeType, Op<&GetMenuMode>("Button.MenuMode"), Op<&SetMenuMode>("Button.SetMenuMode"),
         "menumode"),
};

}  // namespace

const ZnPropertyTable kZnButtonPropertyTable = {&kZnControlPropertyTable, sizeof kButtonRows / sizeof kButtonRows[0],
                                                kButtonRows};

const ZnPropertyTable* ZnButton::GetPropertyTable() const { return &kZnButtonPropertyTable; }
