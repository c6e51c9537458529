// The common object record's fields and the words a save derives from them.
#include "objects/object_record.h"

#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "objects/stack_file.h"

namespace {

// Scripts longer than this do not fit the 2-byte length of the record's
// usual place below 7000.
constexpr uint32_t kLongestPlacedScript = 65534;

// The slot owns one reference. The new value is retained and stored before the old one is
// released, so releasing the old one cannot take the new one with it or leave the slot pointing at
// a dead value.
void Replace(ZnValueRef* x_slot, ZnValueRef value) {
  if (*x_slot == value) return;
  ZnValueRef old = *x_slot;
  *x_slot = value == nullptr ? nullptr : ZnValueRetain(value);
  ZnValueRelease(old);
}

}  // namespace

// Name, script and tooltip start as retained shared empties, and their setters turn null into the
// same empties. The flag words below test script and tooltip without a null check and depend on
// this.
ZnObjectRecord::ZnObjectRecord()
    : name(ZnValueRetain(kZnEmptyName)), script(ZnValueRetain(kZnEmptyString)), tooltip(ZnValueRetain(kZnEmptyString)) {}

ZnObjectRecord::~ZnObjectRecord() {
  ZnValueRelease(name);
  ZnValueRelease(script);
  ZnValueRelease(tooltip);
  ZnValueRelease(legacy_font_name);
  ZnValueRelease(default_property_set);
  ZnValueRelease(behavior_stack_name);
  ZnValueRelease(theme_name);
  ZnValueRelease(theme_class_name);
  ReleaseColors();
  ZnMemoryDeallocate(pattern_ids);
  ReleaseNestedPropertySets();
}

void ZnObjectRecord::SetName(ZnNameRef value) { Replace(&name, value == nullptr ? kZnEmptyName : value); }
void ZnObjectRecord::SetScript(ZnStringRef value) { Replace(&script, value == nullptr ? kZnEmptyString : value); }
void ZnObjectRecord::SetTooltip(ZnStringRef value) { Replace(&tooltip, value == nullptr ? kZnEmptyString : value); }
// For this slot, the behavior stack name and the theme strings, null is a valid value meaning
// unset.
void ZnObjectRecord::SetDefaultPropertySet(ZnArrayRef values) { Replace(&default_property_set, values); }
void ZnObjectRecord::SetBehaviorStackName(ZnStringRef value) { Replace(&behavior_stack_name, value); }

void ZnObjectRecord::SetTheme(ZnStringRef theme, ZnStringRef theme_class) {
  Replace(&theme_name, theme);
  Replace(&theme_class_name, theme_class);
}

// Drops the color names before the array that holds them. The pointer and count are reset
// together, so a second call, or the destructor after it, finds nothing to release.
void ZnObjectRecord::ReleaseColors() {
  for (uint16_t i = 0; i < color_count; ++i) ZnValueRelease(colors[i].name);
  ZnMemoryDeallocate(colors);
  colors = nullptr;
  color_count = 0;
}

void ZnObjectRecord::ReleaseNestedPropertySets() {
  for (uint32_t i = 0; i < nested_property_set_count; ++i) ZnValueRelease(nested_property_sets[i].values);
  ZnMemoryDeallocate(nested_property_sets);
  nested_property_sets = nullptr;
  nested_property_set_count = 0;
}

// Discards the old colors first, so nothing carries over to the new array. The count is set only
// after the allocation succeeds; a failure leaves an empty list.
bool ZnObjectRecord::SetColorCount(uint16_t count) {
  ReleaseColors();
  if (count == 0) return true;
  if (!ZnMemoryNewArray(count, colors)) return false;
  color_count = count;
  return true;
}

bool ZnObjectRecord::SetPatternCount(uint8_t count) {
  ZnMemoryDeallocate(pattern_ids);
  pattern_ids = nullptr;
  pattern_count = 0;
  if (count == 0) return true;
  if (!ZnMemoryNewArray(count, pattern_ids)) return false;
  pattern_count = count;
  return true;
}

// Appends one set, growing the array by a single entry. The record takes its own reference to the
// values, and the caller keeps its own. Position 0 is not usable, because in the saved block it
// ends the list. If growing fails, pointer and count are left as they were.
bool ZnObjectRecord::AddNestedPropertySet(uint32_t position, ZnArrayRef values) {
  void* grown;
  if (!ZnMemoryReallocate(nested_property_sets, sizeof(ZnObjectRecordPropertySet) * (nested_property_set_count + 1),
                          &grown))
    return false;
  nested_property_sets = static_cast<ZnObjectRecordPropertySet*>(grown);
  nested_property_sets[nested_property_set_count++] = {position, static_cast<ZnArrayRef>(ZnValueRetain(values))};
  return true;
}

// Tells whether a save must write an extension block. The conditions for nested sets, behavior,
// effects, layer mode and text attributes match those of PartsPresent, so a change to one belongs
// in the other too.
bool ZnObjectRecordNeedsExtension(const ZnObjectRecord& record, bool force_extension, uint32_t version) {
  if (force_extension && version >= kZnStackFileVersion2700) return true;
  if (version < kZnStackFileVersionUnicode && record.nested_property_set_count > 0) return true;
  if (record.has_behavior) return true;
  // Only the low three bits of the layer mode count: a mode of 8 alone asks for no extension.
  if (record.is_control && (record.effects != nullptr || (record.layer_mode & 7) != 0)) return true;
  return record.has_text_attributes &&
         (record.text_attr_flags & kZnObjectTextAttributesExplicit) != kZnObjectTextAttributesExplicit;
}

// Packs the pattern count and one bit for each optional field or option. A field at its default
// sets no bit: opacity 100, ink 3, shadow offset 4 and border width 2 are signalled as absent.
uint16_t ZnObjectRecordExtraFlagsWord(const ZnObjectRecord& record, bool force_extension, uint32_t version) {
  bool extension = ZnObjectRecordNeedsExtension(record, force_extension, version);
  uint32_t word = record.pattern_count & kZnObjectRecordPatternCountMask;
  if (extension) word |= kZnObjectRecordHasExtension;
  if (version >= kZnStackFileVersion2700 && record.opacity != 100) word |= kZnObjectRecordHasOpacity;
  if ((record.extra_flags & kZnObjectExtraNoFocusBorder) != 0) word |= kZnObjectRecordNoFocusBorder;
  if ((record.extra_flags & kZnObjectExtraBit1) != 0) word |= kZnObjectRecordExtraBit1;
  // Below the unicode version an extension of any kind also moves the script, however short it is.
  // Without one, a script of 65534 units keeps its usual place and one of 65535 moves.
  if (version < kZnStackFileVersionUnicode && (extension || ZnStringGetLength(record.script) > kLongestPlacedScript))
    word |= kZnObjectRecordScriptMoved;
  if ((record.extra_flags & kZnObjectExtraCantSelect) != 0) word |= kZnObjectRecordCantSelect;
  if (record.ink != 3) word |= kZnObjectRecordHasInk;
  if (record.alt_id != 0) word |= kZnObjectRecordHasAltId;
  if (!ZnStringIsEmpty(record.tooltip)) word |= kZnObjectRecordHasTooltip;
  if (record.shadow_offset != 4) word |= kZnObjectRecordHasShadowOffset;
  if (record.border_width != 2) word |= kZnObjectRecordHasBorderWidth;
  if (record.has_property_sets) word |= kZnObjectRecordHasPropertySets;
  return static_cast<uint16_t>(word);
}

// The stored bits for text attributes and script are ignored and derived afresh. A moved script
// leaves its bit clear although the script is not empty. Pass the same force_extension and version
// as for the extra flags word, or the two words may disagree about where the script is.
uint32_t ZnObjectRecordFlagsWord(const ZnObjectRecord& record, bool force_extension, uint32_t version) {
  uint32_t flags = record.flags & ~(uint32_t{kZnObjectFlagHasTextAttributes} | kZnObjectFlagHasScript);
  if (record.has_text_attributes) flags |= kZnObjectFlagHasTextAttributes;
  bool moved = (ZnObjectRecordExtraFlagsWord(record, force_extension, version) & kZnObjectRecordScriptMoved) != 0;
  if (!ZnStringIsEmpty(record.script) && !moved) flags |= kZnObjectFlagHasScript;
  return flags;
}

// Folds the masked difference of the two words into one byte. For id 0x1234 and flags 0, the mask
// leaves 0x1220, and 0x12 ^ 0x20 gives 0x32. Bits outside the mask have no effect, and an id equal
// to the flags gives 0.
uint8_t ZnObjectRecordCheckByte(uint32_t id, uint32_t flags) {
  uint32_t bits = (id ^ flags) & 0x5A3C96E1u;
  return static_cast<uint8_t>(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24));
}
