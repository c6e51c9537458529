// The object's side of the common object record: the base Save and Load
// that every class's record begins with, the base extension block, and the
// passage of the fields between the object and the record that the
// stack-file layer writes and reads.
#include <cstring>
#include <new>

#include "engine/engine_globals.h"
#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "behaviors/behavior_table.h"
#include "objects/byte_layer.h"
#include "objects/card.h"
#include "objects/object.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/property_sets.h"
#include "script/exec_context_ops.h"

ZnPoint Znsaveoffset = {0, 0};
bool Znbehaviorreferenced = false;

namespace {

// The theme and the theme class travel as the names of their enumeration
// values; a value without a name cannot be written, a name without a value
// reads as 0.
struct EnumerationName {
  const char* name;
  uint32_t value;
};

constexpr EnumerationName kThemeNames[] = {{"", 0}, {"native", 1}, {"legacy", 2}};

constexpr EnumerationName kControlTypeNames[] = {
    {"", 0},
    {"button", 1},
    {"checkbox", 2},
    {"radiobutton", 3},
    {"tabbutton", 4},
    {"tabpane", 5},
    {"label", 6},
    {"inputfield", 7},
    {"list", 8},
    {"menu", 9},
    {"menuitem", 10},
    {"optionmenu", 11},
    {"pulldownmenu", 12},
    {"combobox", 13},
    {"popupmenu", 14},
    {"progressbar", 15},
    {"scrollbar", 17},
    {"slider", 18},
    {"spinarrows", 19},
    {"window", 21},
    {"messagebox", 22},
    {"richtext", 16},
    {"tooltip", 20},
};

template <size_t N>
const char* NameOf(const EnumerationName (&table)[N], uint32_t value) {
  for (const EnumerationName& row : table) {
    if (row.value == value) return row.name;
  }
  return nullptr;
}

template <size_t N>
uint32_t ValueOf(const EnumerationName (&table)[N], ZnStringRef name) {
  if (name == nullptr) return 0;
  for (const EnumerationName& row : table) {
    if (ZnStringIsEqualTo(name, ZnSTR(row.name), kZnStringOptionCaseless)) return row.value;
  }
  return 0;
}

// Hands the class's part of the extension block to the object.
class ObjectExtensions final : public ZnObjectRecordExtensions {
 public:
  explicit ObjectExtensions(ZnObject& object) : object_(object) {}
  int32_t Save(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool without_id, uint32_t version) override {
    return object_.SaveExtensions(stream, record, without_id, version);
  }
  int32_t Load(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version, uint32_t length) override {
    return object_.LoadExtensions(stream, record, version, length);
  }

 private:
  ZnObject& object_;
};

}  // namespace

bool ZnObject::FillRecord(ZnObjectRecord& record, bool for_save, uint32_t version) const {
  record.id = id_;
  record.SetName(GetName());
  record.flags = flags_;
  record.text_height = text_height_;
  record.SetScript(script_);
  record.color_pattern_bits = color_pattern_bits_;
  if (!record.SetColorCount(color_count_) || !record.SetPatternCount(static_cast<uint8_t>(pattern_count_)))
    return false;
  for (uint16_t i = 0; i < color_count_; ++i) {
    record.colors[i].color = colors_[i];
    record.colors[i].name = color_names_[i] == nullptr ? nullptr : ZnValueRetain(color_names_[i]);
  }
  for (uint16_t i = 0; i < pattern_count_; ++i) record.pattern_ids[i] = patterns_[i].image_id;
  record.rect = rect_;
  record.extra_flags = extra_flags_;
  record.border_width = border_width_;
  record.shadow_offset = shadow_offset_;
  record.ink = ink_;
  record.opacity = opacity_;
  record.alt_id = alt_id_;
  record.SetTooltip(tooltip_);
  record.text_attr_flags = text_attr_flags_;
  record.effects = RecordEffects(for_save);
  if (!for_save) return true;

  record.save_offset_x = Znsaveoffset.x;
  record.save_offset_y = Znsaveoffset.y;
  record.has_text_attributes = HasTextAttributesToSave();
  if (record.has_text_attributes) record.logical_font_index = GetLogicalFontIndex();
  if (!FillPropertySetRecord(record, version)) return false;
  if (behavior_use_ != nullptr) {
    ZnParentScript* behavior = behavior_use_->GetParentScript();
    record.has_behavior = true;
    record.behavior_button_id = behavior->GetId();
    record.SetBehaviorStackName(behavior->GetStackName() == nullptr ? kZnEmptyString
                                                                    : ZnNameGetString(behavior->GetStackName()));
  }
  record.is_control = GetType() >= kZnObjectTypeGroup;
  if (theme_ != 0 || theme_class_ != 0) {
    const char* theme = NameOf(kThemeNames, theme_);
    const char* theme_class = NameOf(kControlTypeNames, theme_class_);
    if (theme == nullptr || theme_class == nullptr) return false;
    record.SetTheme(ZnSTR(theme), ZnSTR(theme_class));
  }
  return true;
}

int32_t ZnObject::WriteRecord(ZnIOHandle* handle, const ZnObjectRecord& record, bool without_id, bool force_extension,
                              uint32_t version) {
  ObjectExtensions extensions(*this);
  int32_t status = ZnObjectRecordSave(handle, record, without_id, force_extension, version, &extensions);
  if (!ZnStringIsEmpty(script_)) flags_ |= kZnObjectFlagHasScript;
  return status;
}

int32_t ZnObject::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  return WriteRecord(handle, record, without_id, force_extension, version);
}

int32_t ZnObject::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  return ZnObjectRecordSaveExtensions(stream, record, version);
}

int32_t ZnObject::SaveExtensionsWithPrefix(ZnObjectOutputStream& stream, const ZnObjectRecord& record,
                                           uint32_t version) {
  return ZnObjectRecordSaveWithPrefix(stream, record, version);
}

int32_t ZnObject::ReadRecord(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version) {
  if (!FillRecord(record, false, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  ObjectExtensions extensions(*this);
  int32_t status = ZnObjectRecordLoad(handle, record, version, &extensions);
  // A nested array names its set by position; the sets it names must be
  // the ones whose records the rest of the data can still hold.
  if (status == kZnIOStatusOk && !ZnPropertySetPositionsFit(record, ZnIOGetRemaining(handle))) return kZnIOStatusError;
  return status;
}

bool ZnObject::ReplaceColors(const ZnObjectRecord& record) {
  ZnColor* colors = nullptr;
  ZnStringRef* names = nullptr;
  ZnObjectPattern* patterns = nullptr;
  if (record.color_count > 0) {
    colors = new (std::nothrow) ZnColor[record.color_count];
    names = new (std::nothrow) ZnStringRef[record.color_count];
  }
  if (record.pattern_count > 0) patterns = new (std::nothrow) ZnObjectPattern[record.pattern_count];
  if ((record.color_count > 0 && (colors == nullptr || names == nullptr)) ||
      (record.pattern_count > 0 && patterns == nullptr)) {
    delete[] colors;
    delete[] names;
    delete[] patterns;
    return ZnErrorThrowOutOfMemory() && false;
  }
  for (uint16_t i = 0; i < color_count_; ++i) {
    if (color_names_[i] != nullptr) ZnValueRelease(color_names_[i]);
  }
  delete[] colors_;
  delete[] color_names_;
  delete[] patterns_;
  colors_ = colors;
  color_names_ = names;
  patterns_ = patterns;
  color_count_ = record.color_count;
  pattern_count_ = record.pattern_count;
  for (uint16_t i = 0; i < color_count_; ++i) {
    colors_[i] = record.colors[i].color;
    color_names_[i] = record.colors[i].name == nullptr ? nullptr : ZnValueRetain(record.colors[i].name);
  }
  for (uint16_t i = 0; i < pattern_count_; ++i) patterns_[i] = {record.pattern_ids[i], nullptr};
  color_pattern_bits_ = record.color_pattern_bits;
  return true;
}

bool ZnObject::TakeRecord(const ZnObjectRecord& record) {
  id_ = record.id;
  ZnObjectsRearranged();
  ZnCard::NotePointedControlsChanged();
  SetName(record.name);
  flags_ = record.flags;
  text_height_ = record.text_height;
  SetScriptText(record.script);
  if (!ReplaceColors(record)) return false;
  rect_ = record.rect;
  extra_flags_ = record.extra_flags;
  border_width_ = record.border_width;
  shadow_offset_ = record.shadow_offset;
  ink_ = record.ink;
  opacity_ = record.opacity;
  alt_id_ = record.alt_id;
  ZnStringRef tooltip = record.tooltip == nullptr ? kZnEmptyString : record.tooltip;
  ZnValueRetain(tooltip);
  ZnValueRelease(tooltip_);
  tooltip_ = tooltip;

  // Text attributes: those the record marks as set, or else the parent's
  // Unicode font mark.
  uint8_t explicit_bits = record.text_attr_flags & kZnObjectTextAttributesSet;
  bool attributes = (record.flags & kZnObjectFlagTextAttributesSaved) != 0 || record.legacy_font_name != nullptr;
  text_attr_flags_ = static_cast<uint8_t>(
      (text_attr_flags_ & ~(kZnObjectTextAttributesSet | kZnObjectTextUnicodeFont)) | (attributes ? explicit_bits : 0));
  ZnObject* parent = GetParent();
  if (!attributes && parent != nullptr && (parent->text_attr_flags_ & kZnObjectTextUnicodeFont) != 0)
    text_attr_flags_ |= kZnObjectTextUnicodeFont;
  if (record.legacy_font_name != nullptr &&
      !SetFontAttributesFromText(record.legacy_font_name, record.legacy_text_size, record.legacy_text_style))
    return false;

  if (!TakePropertySetRecord(record)) return false;
  if (record.has_behavior) {
    ZnNameRef stack_name = nullptr;
    if (!ZnNameCreate(record.behavior_stack_name == nullptr ? kZnEmptyString : record.behavior_stack_name, &stack_name))
      return false;
    bool set = SetBehaviorReference(record.behavior_button_id, stack_name);
    ZnValueRelease(stack_name);
    if (!set) return false;
    Znbehaviorreferenced = true;
  }
  if (record.theme_name != nullptr || record.theme_class_name != nullptr) {
    theme_ = ValueOf(kThemeNames, record.theme_name);
    theme_class_ = ValueOf(kControlTypeNames, record.theme_class_name);
  }
  return true;
}

int32_t ZnObject::Load(ZnIOHandle* handle, uint32_t version) {
  ZnObjectRecord record;
  int32_t status = ReadRecord(handle, record, version);
  if (status != kZnIOStatusOk) return status;
  if (!TakeRecord(record)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Every object but a stack is read after the table its index names.
  if (record.has_logical_font_index) {
    flags_ &= ~kZnObjectFlagTextAttributesSaved;
    SetFontFromLogicalFont(record.logical_font_index);
  }
  return kZnIOStatusOk;
}

int32_t ZnObject::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                 uint32_t length) {
  return ZnObjectRecordLoadExtensions(stream, record, version, length);
}

int32_t ZnObject::LoadExtensionBlock(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                     uint32_t length) {
  return ZnObjectRecordLoadExtensionBlock(stream, record, version, length);
}
