// The button's record in stack files: tag 8, the common record (with an
// extension block for the hover icon and the icon gravity), the icon ids,
// the label, the margins unless all are the default, the menu name and
// text, the mouse button and family byte, the menu mode (stored one lower
// above 5), the menu history and lines, the accelerator, the mnemonic, the
// property sets and one hilite record (tag 9) per card.
#include <new>

#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/per_card_data.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint8_t kTagHilite = 9;
constexpr uint32_t kOldestIconVersion = 2300;
constexpr uint32_t kOldVersion = 2000;
constexpr uint32_t kExtensionGravity = 1;
constexpr uint16_t kDefaultBorderInset = 4;

// Accelerator keys below 256 in files: printable characters are
// themselves; the control codes of backspace, tab, return and escape are
// their keys.
uint16_t LegacyKey(uint16_t key) {
  switch (key) {
    case 8:
      return 0xFF08;
    case 9:
      return 0xFF09;
    case 13:
      return 0xFF0D;
    case 27:
      return 0xFF1B;
    default:
      return key;
  }
}

uint8_t StoredMode(uint8_t mode) { return mode > 5 ? static_cast<uint8_t>(mode - 1) : mode; }
uint8_t LoadedMode(uint8_t mode) { return mode > 5 ? static_cast<uint8_t>(mode + 1) : mode; }

}  // namespace

// ---- Strings in the button's form ----------------------------------------------------------------

namespace {

int32_t WriteText(ZnStringRef text, ZnIOHandle* handle, bool utf16, uint32_t version) {
  if (text == nullptr) text = kZnEmptyString;
  return version >= kZnStackFileVersionUnicode ? ZnIOWriteString(text, handle, true, 2)
                                               : ZnIOWriteStringAsBytes(text, handle, utf16, 2);
}

int32_t ReadText(ZnStringRef* r_text, ZnIOHandle* handle, bool utf16, uint32_t version) {
  return version >= kZnStackFileVersionUnicode ? ZnIOReadString(r_text, handle, true, 2)
                                               : ZnIOReadStringFromBytes(r_text, handle, utf16, 2);
}

int32_t WriteNameText(ZnNameRef name, ZnIOHandle* handle, bool utf16, uint32_t version) {
  if (name == nullptr) name = kZnEmptyName;
  return version >= kZnStackFileVersionUnicode ? ZnIOWriteName(name, handle, true, 2)
                                               : ZnIOWriteNameAsBytes(name, handle, utf16, 2);
}

int32_t ReadNameText(ZnNameRef* r_name, ZnIOHandle* handle, bool utf16, uint32_t version) {
  return version >= kZnStackFileVersionUnicode ? ZnIOReadName(r_name, handle, true, 2)
                                               : ZnIOReadNameFromBytes(r_name, handle, utf16, 2);
}

// A text read and handed to the store (which retains what it keeps).
template <typename Ref, typename Read, typename Store>
int32_t ReadInto(Read read, Store store) {
  Ref value = nullptr;
  const int32_t status = read(&value);
  if (status == kZnIOStatusOk && value != nullptr) store(value);
  if (value != nullptr) ZnValueRelease(value);
  return status;
}

}  // namespace

// ---- Saving ------------------------------------------------------------------------------------------

int32_t ZnButton::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  SyncLabelFromEntryField();
  const bool default_margins = GetLeftMargin() == kZnControlDefaultMargin &&
                               GetRightMargin() == kZnControlDefaultMargin &&
                               GetTopMargin() == kZnControlDefaultMargin &&
                               GetBottomMargin() == kZnControlDefaultMargin;
  SetFlagBits(default_margins, kZnButtonFlagDefaultMargins);
  bool ids = false;
  for (uint32_t slot = 0; slot < kZnIconHover; ++slot) ids = ids || GetIconId(slot) != 0;
  SetFlagBits(ids, kZnButtonFlagHasIcons);
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  const bool extension = force_extension || GetIconId(kZnIconHover) != 0 || icon_gravity_ != 0;
  const bool utf16 = (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
  const uint32_t flags = GetFlags();
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagButton, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, extension, version);
  if ((flags & kZnButtonFlagHasIcons) != 0) {
    for (uint32_t slot : {kZnIconArmed, kZnIconDisabled, kZnIconHilited, kZnIconIcon, kZnIconVisited})
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(GetIconId(slot), handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnButtonFlagHasLabel) != 0)
    status = WriteText(label_, handle, utf16, version);
  if (status == kZnIOStatusOk && (flags & kZnButtonFlagHasLabelWidth) != 0)
    status = ZnIOWriteUInt16(label_width_, handle);
  if ((flags & kZnButtonFlagDefaultMargins) == 0) {
    for (int16_t margin : {GetLeftMargin(), GetRightMargin(), GetTopMargin(), GetBottomMargin()})
      if (status == kZnIOStatusOk) status = ZnIOWriteInt16(margin, handle);
  }
  if (status == kZnIOStatusOk) status = WriteNameText(menu_name_, handle, utf16, version);
  if (status == kZnIOStatusOk && (flags & kZnButtonFlagHasMenuString) != 0)
    status = WriteText(menu_string_, handle, utf16, version);
  if (status == kZnIOStatusOk)
    status = ZnIOWriteUInt8(static_cast<uint8_t>((menu_mouse_button_ & 0x0F) | ((family_ & 0x0F) << 4)), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(StoredMode(menu_mode_), handle);
  const bool has_menu = !ZnStringIsEmpty(ZnNameGetString(menu_name_)) || !ZnStringIsEmpty(menu_string_);
  if (status == kZnIOStatusOk && (menu_mode_ == kZnMenuModeOption || menu_mode_ == kZnMenuModeTabbed) && has_menu)
    status = ZnIOWriteUInt16(menu_history_, handle);
  if (status == kZnIOStatusOk && (flags & kZnButtonFlagHasMenuLines) != 0)
    status = ZnIOWriteUInt16(menu_lines_, handle);
  if (status == kZnIOStatusOk) status = WriteText(accelerator_text_, handle, utf16, version);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(accelerator_key_, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(accelerator_modifiers_, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(mnemonic_, handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  if (status == kZnIOStatusOk && card_data_ != nullptr) {
    ZnPerCardData* each = card_data_;
    do {
      status = each->Save(handle, kTagHilite, 0, nullptr, version);
      each = each->NextRecord();
    } while (status == kZnIOStatusOk && each != card_data_);
  }
  return status;
}

int32_t ZnButton::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  int32_t status = stream.WriteUInt32(GetIconId(kZnIconHover));
  if (status == kZnIOStatusOk) status = stream.WriteTag(icon_gravity_ != 0 ? kExtensionGravity : 0, icon_gravity_ != 0 ? 4 : 0);
  if (status == kZnIOStatusOk && icon_gravity_ != 0)
    status = stream.WriteUInt32(static_cast<uint32_t>(static_cast<int32_t>(icon_gravity_)));
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

// ---- Loading -----------------------------------------------------------------------------------------

int32_t ZnButton::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                 uint32_t length) {
  if (length < 4) return ZnControl::LoadExtensions(stream, record, version, length);
  uint32_t hover = 0;
  int32_t status = stream.ReadUInt32(&hover);
  if (status != kZnIOStatusOk) return status;
  delete icons_;
  icons_ = new (std::nothrow) ZnButtonIcons{};
  if (icons_ == nullptr) return kZnIOStatusError;
  icons_->ids[kZnIconHover] = hover;
  length -= 4;
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint32_t tag = 0;
  uint32_t body = 0;
  uint32_t rest = 0;
  status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  if ((tag & kExtensionGravity) != 0 && body >= 4) {
    uint32_t gravity = 0;
    status = stream.ReadUInt32(&gravity);
    if (status != kZnIOStatusOk) return status;
    SetIconGravity(gravity);
  }
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  return ZnControl::LoadExtensions(stream, record, version, rest);
}

int32_t ZnButton::Load(ZnIOHandle* handle, uint32_t version) {
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  if ((GetTextAttributeFlags() & kZnObjectTextUnicodeFont) != 0) SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
  const bool utf16 = (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
  if (version <= kOldestIconVersion) {
    uint32_t icon = 0;
    uint32_t hilited = 0;
    status = ZnIOReadUInt32(&icon, handle);
    if (status == kZnIOStatusOk && HasFlag(kZnButtonFlagHasIcons)) status = ZnIOReadUInt32(&hilited, handle);
    if (status != kZnIOStatusOk) return status;
    if (icon == 0 && hilited == 0) {
      SetFlagBits(false, kZnButtonFlagHasIcons);
    } else {
      SetFlagBits(true, kZnButtonFlagHasIcons);
      if (icons_ == nullptr) icons_ = new (std::nothrow) ZnButtonIcons{};
      if (icons_ == nullptr) return kZnIOStatusError;
      icons_->ids[kZnIconIcon] = icon;
      icons_->ids[kZnIconHilited] = hilited;
    }
  } else if (HasFlag(kZnButtonFlagHasIcons)) {
    if (icons_ == nullptr) icons_ = new (std::nothrow) ZnButtonIcons{};
    if (icons_ == nullptr) return kZnIOStatusError;
    for (uint32_t slot : {kZnIconArmed, kZnIconDisabled, kZnIconHilited, kZnIconIcon, kZnIconVisited})
      if (status == kZnIOStatusOk) status = ZnIOReadUInt32(&icons_->ids[slot], handle);
    if (status != kZnIOStatusOk) return status;
  }
  if (HasFlag(kZnButtonFlagHasLabel)) {
    status = ReadInto<ZnStringRef>([&](ZnStringRef* r_text) { return ReadText(r_text, handle, utf16, version); },
                                   [this](ZnStringRef text) {
      ZnValueRelease(label_);
      label_ = static_cast<ZnStringRef>(ZnValueRetain(text));
    });
    if (status != kZnIOStatusOk) return status;
  }
  if (HasFlag(kZnButtonFlagHasLabelWidth)) {
    status = ZnIOReadUInt16(&label_width_, handle);
    if (status != kZnIOStatusOk) return status;
  }
  if (!HasFlag(kZnButtonFlagDefaultMargins)) {
    int16_t margins[4] = {0, 0, 0, 0};
    for (int16_t& margin : margins)
      if (status == kZnIOStatusOk) status = ZnIOReadInt16(&margin, handle);
    if (status != kZnIOStatusOk) return status;
    SetMarginsRaw(margins[0], margins[1], margins[2], margins[3]);
  }
  if (GetLeftMargin() == kZnControlDefaultMargin && GetRightMargin() == kZnControlDefaultMargin &&
      GetTopMargin() == kZnControlDefaultMargin && GetBottomMargin() == kZnControlDefaultMargin)
    SetFlagBits(true, kZnButtonFlagDefaultMargins);
  status = ReadInto<ZnNameRef>([&](ZnNameRef* r_name) { return ReadNameText(r_name, handle, utf16, version); },
                               [this](ZnNameRef name) {
    ZnValueRelease(menu_name_);
    menu_name_ = static_cast<ZnNameRef>(ZnValueRetain(name));
  });
  if (status != kZnIOStatusOk) return status;
  if (HasFlag(kZnButtonFlagHasMenuString)) {
    status = ReadInto<ZnStringRef>([&](ZnStringRef* r_text) { return ReadText(r_text, handle, utf16, version); },
                                   [this](ZnStringRef value) {
      ZnValueRelease(menu_string_);
      menu_string_ = static_cast<ZnStringRef>(ZnValueRetain(value));
    });
    if (status != kZnIOStatusOk) return status;
  }
  uint8_t byte = 0;
  status = ZnIOReadUInt8(&byte, handle);
  if (status != kZnIOStatusOk) return status;
  menu_mouse_button_ = byte & 0x0F;
  family_ = byte >> 4;
  status = ZnIOReadUInt8(&byte, handle);
  if (status != kZnIOStatusOk) return status;
  menu_mode_ = LoadedMode(byte);
  const bool has_menu = !ZnStringIsEmpty(ZnNameGetString(menu_name_)) || !ZnStringIsEmpty(menu_string_);
  if ((menu_mode_ == kZnMenuModeOption || menu_mode_ == kZnMenuModeTabbed) && has_menu)
    status = ZnIOReadUInt16(&menu_history_, handle);
  if (status == kZnIOStatusOk && HasFlag(kZnButtonFlagHasMenuLines)) status = ZnIOReadUInt16(&menu_lines_, handle);
  if (status != kZnIOStatusOk) return status;
  status = ReadInto<ZnStringRef>([&](ZnStringRef* r_text) { return ReadText(r_text, handle, utf16, version); },
                                 [this](ZnStringRef text) {
    ZnValueRelease(accelerator_text_);
    accelerator_text_ = static_cast<ZnStringRef>(ZnValueRetain(text));
  });
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&accelerator_key_, handle);
  if (status == kZnIOStatusOk && accelerator_key_ < 256) accelerator_key_ = LegacyKey(accelerator_key_);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt8(&accelerator_modifiers_, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt8(&mnemonic_, handle);
  if (status != kZnIOStatusOk) return status;
  if (version <= kOldVersion) {
    if (HasFlag(kZnButtonFlagDefault)) {
      SetRect(ZnRectangleInset(GetRect(), kDefaultBorderInset));
    } else if (HasFlag(kZnObjectFlagTraversalOn) && !HasFlag(kZnButtonFlagAutoArm)) {
      SetRect(ZnRectangleInset(GetRect(), kZnControlFocusBorderWidth));
    }
    if (!ZnStringIsEmpty(ZnNameGetString(menu_name_))) {
      SetFlagBits(false, kZnButtonFlagStyleMask);
      SetFlagBits(true, kZnButtonStyleMenu | kZnObjectFlagOpaque);
      if (menu_mode_ != kZnMenuModeCascade) SetFlagBits(false, kZnButtonFlagAutoArm);
    }
    if (HasFlag(kZnButtonFlagAutoArm)) SetFlagBits(true, kZnObjectFlagTraversalOn | kZnObjectFlagOpaque);
  }
  status = LoadPropertySets(handle, version);
  if (status != kZnIOStatusOk) return status;
  for (;;) {
    uint8_t tag = 0;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    if (tag != kTagHilite) return ZnSHandlePutBack(tag, handle);
    auto* record = new (std::nothrow) ZnPerCardData;
    if (record == nullptr) return kZnIOStatusError;
    status = record->Load(handle, this, nullptr, version);
    if (status != kZnIOStatusOk) {
      delete record;
      return status;
    }
    record->AppendTo(card_data_);
  }
}
