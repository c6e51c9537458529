// The base part of an object's extension block: one tagged record whose tag
// says which parts follow (property sets with nested arrays, the behavior
// reference, bitmap effects, layer mode, explicit text attributes, theme).
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "objects/array_forms.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"

namespace {

// The behavior part starts with two bytes that readers pass over.
constexpr uint8_t kBehaviorLead[2] = {1, 0x80};

// The result serves both as the list of parts to write and as the tag of the saved block, which is
// how the loader learns what to expect.
uint32_t PartsPresent(const ZnObjectRecord& record, uint32_t version) {
  uint32_t parts = 0;
  if (version < kZnStackFileVersionUnicode && record.nested_property_set_count > 0)
    parts |= kZnObjectExtensionPropertySets;
  if (record.has_behavior) parts |= kZnObjectExtensionBehavior;
  if (record.is_control && record.effects != nullptr) parts |= kZnObjectExtensionEffects;
  if (record.is_control && (record.layer_mode & 7) != 0) parts |= kZnObjectExtensionLayerMode;
  if (record.has_text_attributes &&
      (record.text_attr_flags & kZnObjectTextAttributesExplicit) != kZnObjectTextAttributesExplicit)
    parts |= kZnObjectExtensionTextAttributes;
  // One theme string is enough to include the part; both are then written, a null one as an empty
  // string.
  if (record.theme_name != nullptr || record.theme_class_name != nullptr) parts |= kZnObjectExtensionTheme;
  return parts;
}

ZnStringRef OrEmpty(ZnStringRef string) { return string == nullptr ? kZnEmptyString : string; }

// Adds up the body's size before anything is written, because the tag carries the length. It must
// follow ZnObjectRecordSaveExtensions part by part. The sum is 64-bit so that large parts cannot
// wrap it before the 31-bit limit is checked.
uint64_t MeasureParts(const ZnObjectRecord& record, uint32_t parts, uint32_t version) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  uint64_t length = 0;
  if ((parts & kZnObjectExtensionPropertySets) != 0) {
    // Each set takes 4 bytes of position plus its array, and the list ends in a 4-byte zero. A
    // single array measuring 20 bytes makes 20 + 4 + 4 = 28.
    for (uint32_t i = 0; i < record.nested_property_set_count; ++i)
      length += ZnArrayMeasure(record.nested_property_sets[i].values, true) + 4;
    length += 4;
  }
  if ((parts & kZnObjectExtensionBehavior) != 0) {
    // With no stack name this comes to 2 + 4 + 4 + 4 = 14 bytes in the unicode form, and 2 + 4 + 1
    // + 1 = 8 in the native one.
    length += sizeof(kBehaviorLead) + 4 + ZnObjectOutputStream::MeasureString(OrEmpty(record.behavior_stack_name), unicode) +
              ZnObjectOutputStream::MeasureString(kZnEmptyString, unicode);
  }
  if ((parts & kZnObjectExtensionEffects) != 0) length += record.effects->Measure(version);
  if ((parts & kZnObjectExtensionLayerMode) != 0) length += 1;
  if ((parts & kZnObjectExtensionTextAttributes) != 0) length += 1;
  if ((parts & kZnObjectExtensionTheme) != 0) {
    length += ZnObjectOutputStream::MeasureString(OrEmpty(record.theme_name), unicode) +
              ZnObjectOutputStream::MeasureString(OrEmpty(record.theme_class_name), unicode);
  }
  return length;
}

// Reads pairs of position and array until a position of 0, which ends the list with success. Sets
// added before a failure stay in the record.
int32_t ReadPropertySets(ZnObjectInputStream& stream, ZnObjectRecord& record) {
  for (;;) {
    uint32_t position;
    int32_t status = stream.ReadUInt32(&position);
    if (status != kZnIOStatusOk || position == 0) return status;
    ZnOwnedValue values;
    if (!ZnArrayCreateMutable(values.out())) return kZnIOStatusError;
    status = ZnArrayLoad(values.get(), stream);
    if (status != kZnIOStatusOk) return status;
    if (!record.AddNestedPropertySet(position, values.get())) return kZnIOStatusError;
  }
}

int32_t ReadBehavior(ZnObjectInputStream& stream, ZnObjectRecord& record) {
  bool unicode = stream.IsVersion7000();
  int32_t status = stream.Read(nullptr, sizeof(kBehaviorLead));
  if (status == kZnIOStatusOk) status = stream.ReadUInt32(&record.behavior_button_id);
  ZnOwnedValue stack_name;
  if (status == kZnIOStatusOk) status = stream.ReadString(stack_name.out(), unicode);
  // The second string is read only to move past it; a save writes it empty.
  ZnOwnedValue reserved;
  if (status == kZnIOStatusOk) status = stream.ReadString(reserved.out(), unicode);
  if (status != kZnIOStatusOk) return status;
  // Set only after the whole part was read. The button id, by contrast, goes straight into the
  // record and may have changed even when a later field fails.
  record.has_behavior = true;
  record.SetBehaviorStackName(stack_name.get());
  return kZnIOStatusOk;
}

int32_t ReadTheme(ZnObjectInputStream& stream, ZnObjectRecord& record) {
  bool unicode = stream.IsVersion7000();
  ZnOwnedValue theme;
  ZnOwnedValue theme_class;
  int32_t status = stream.ReadString(theme.out(), unicode);
  if (status == kZnIOStatusOk) status = stream.ReadString(theme_class.out(), unicode);
  // Both strings are set together, so a failure on the second leaves the record's theme as it was.
  if (status == kZnIOStatusOk) record.SetTheme(theme.get(), theme_class.get());
  return status;
}

}  // namespace

int32_t ZnObjectRecordExtensions::Save(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool,
                                       uint32_t version) {
  return ZnObjectRecordSaveWithPrefix(stream, record, version);
}

int32_t ZnObjectRecordExtensions::Load(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                       uint32_t length) {
  return ZnObjectRecordLoadExtensionBlock(stream, record, version, length);
}

int32_t ZnObjectRecordSaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, uint32_t version) {
  uint32_t parts = PartsPresent(record, version);
  uint64_t body = MeasureParts(record, parts, version);
  // With nothing to store, not even a tag is written. The loader accepts this as a remaining
  // length of 0.
  if (body == 0) return kZnIOStatusOk;
  // Lengths are at most 31 bits.
  if (body >= (uint64_t{1} << 31)) return kZnIOStatusError;
  bool unicode = version >= kZnStackFileVersionUnicode;
  int32_t status = stream.WriteTag(parts, static_cast<uint32_t>(body));
  // The parts carry no tags or lengths of their own, so their order here must be the order in
  // which ZnObjectRecordLoadExtensions reads them.
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionPropertySets) != 0) {
    for (uint32_t i = 0; status == kZnIOStatusOk && i < record.nested_property_set_count; ++i) {
      status = stream.WriteUInt32(record.nested_property_sets[i].position);
      if (status == kZnIOStatusOk) status = ZnArraySave(record.nested_property_sets[i].values, true, stream);
    }
    // The zero position ends the list for ReadPropertySets, and it is included in the measured
    // length.
    if (status == kZnIOStatusOk) status = stream.WriteUInt32(0);
  }
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionBehavior) != 0) {
    status = stream.Write(kBehaviorLead, sizeof(kBehaviorLead));
    if (status == kZnIOStatusOk) status = stream.WriteUInt32(record.behavior_button_id);
    if (status == kZnIOStatusOk) status = stream.WriteString(OrEmpty(record.behavior_stack_name), unicode);
    if (status == kZnIOStatusOk) status = stream.WriteString(kZnEmptyString, unicode);
  }
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionEffects) != 0) status = record.effects->Write(stream, version);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionLayerMode) != 0)
    status = stream.WriteUInt8(record.layer_mode & 7);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionTextAttributes) != 0)
    status = stream.WriteUInt8(record.text_attr_flags & kZnObjectTextAttributesExplicit);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionTheme) != 0) {
    status = stream.WriteString(OrEmpty(record.theme_name), unicode);
    if (status == kZnIOStatusOk) status = stream.WriteString(OrEmpty(record.theme_class_name), unicode);
  }
  return status;
}

int32_t ZnObjectRecordLoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                     uint32_t length) {
  if (length == 0) return kZnIOStatusOk;
  uint32_t parts;
  uint32_t body;
  uint32_t header;
  int32_t status = stream.ReadTag(&parts, &body, &header);
  if (status != kZnIOStatusOk) return status;
  // The mark goes right after the header, since the length in the tag counts the body only.
  stream.Mark();
  if ((parts & kZnObjectExtensionPropertySets) != 0) status = ReadPropertySets(stream, record);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionBehavior) != 0) status = ReadBehavior(stream, record);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionEffects) != 0) {
    // Without a reader for the effects, nothing after them can be found:
    // the rest of the record is passed over.
    if (record.effects == nullptr) return stream.Skip(body);
    status = record.effects->Read(stream, version);
  }
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionLayerMode) != 0) {
    status = stream.ReadUInt8(&record.layer_mode);
    // Lets a mode that came from the block be told from one that was there before. A failed read
    // leaves it false.
    record.layer_mode_read = status == kZnIOStatusOk;
  }
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionTextAttributes) != 0)
    status = stream.ReadUInt8(&record.text_attr_flags);
  if (status == kZnIOStatusOk && (parts & kZnObjectExtensionTheme) != 0) status = ReadTheme(stream, record);
  if (status != kZnIOStatusOk) return status;
  // Passes over whatever the parts above did not consume, such as data of part bits not known
  // here: with a body of 30 and 28 bytes read, 2 are skipped. Parts that ran past the body make
  // this an error, because the target then lies behind the position.
  return stream.Skip(body);
}

// Puts an empty record with tag 0 and length 0 ahead of the extension record.
// ZnObjectRecordLoadExtensionBlock expects this prefix, so the two must change together.
int32_t ZnObjectRecordSaveWithPrefix(ZnObjectOutputStream& stream, const ZnObjectRecord& record, uint32_t version) {
  int32_t status = stream.WriteTag(0, 0);
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

// Reads the prefix record, passes over its body whatever its tag, and gives the remaining bytes to
// ZnObjectRecordLoadExtensions. A length of 0 means there is no block at all.
int32_t ZnObjectRecordLoadExtensionBlock(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                         uint32_t length) {
  if (length == 0) return kZnIOStatusOk;
  uint32_t tag;
  uint32_t body;
  uint32_t header;
  int32_t status = stream.ReadTag(&tag, &body, &header);
  if (status != kZnIOStatusOk) return status;
  // Added in 64 bits so that a huge body cannot wrap past the test. It also keeps the subtraction
  // in the last line from going below zero: a length of 40 with header 4 and body 0 leaves 36,
  // while a body of 40 is refused.
  if (uint64_t{header} + body > length) return kZnIOStatusError;
  // Skip fails without a fresh mark, so this is needed even when the body is empty.
  stream.Mark();
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  return ZnObjectRecordLoadExtensions(stream, record, version, length - header - body);
}
