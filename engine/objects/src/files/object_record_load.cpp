// Reading the common object record.
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"

namespace {

// Below this version text attributes are a font name, size and style rather
// than an index into the stack's font table.
constexpr uint32_t kLogicalFontVersion = 1301;
// The least a colour takes: its channels and an empty name.
constexpr uint64_t kLeastColorBytes = 8;

// Two layouts, chosen by version. In both, text_height goes straight into the record, so a later
// failure can leave it changed. text_attr_flags is replaced, not added to.
int32_t ReadTextAttributes(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version) {
  record.text_attr_flags = kZnObjectTextAttributesExplicit;
  if (version >= kLogicalFontVersion) {
    int32_t status = ZnIOReadUInt16(&record.logical_font_index, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&record.text_height, handle);
    // True only when both the index and the height were read. ZnObjectRecordLoad tests it at its
    // end to decide whether the text attributes flag stays set for a later lookup.
    record.has_logical_font_index = status == kZnIOStatusOk;
    return status;
  }
  ZnOwnedValue font_name;
  int32_t status = ZnIOReadString(font_name.out(), handle, false, 2);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&record.text_height, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&record.legacy_text_size, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&record.legacy_text_style, handle);
  if (status == kZnIOStatusOk) {
    // The old name is released and the new reference moved in only after all four reads have
    // succeeded, so a failure leaves the previous name in place and font_name drops what it holds.
    ZnValueRelease(record.legacy_font_name);
    record.legacy_font_name = font_name.take();
  }
  return status;
}

int32_t ReadColors(ZnIOHandle* handle, ZnObjectRecord& record, bool unicode) {
  uint16_t count;
  int32_t status = ZnIOReadUInt16(&record.color_pattern_bits, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&count, handle);
  if (status != kZnIOStatusOk) return status;
  // The count comes from the file, so it is checked against the bytes left before room is made for
  // it: a count of 100 needs at least 800 bytes. The product is 64 bits wide, so even 65535 * 8 =
  // 524280 cannot overflow.
  if (count * kLeastColorBytes > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  if (!record.SetColorCount(count)) return kZnIOStatusError;
  // A failure leaves the names not yet read as none.
  for (uint16_t i = 0; i < count; ++i) {
    ZnObjectRecordColor& color = record.colors[i];
    status = ZnIOReadColor(&color.color, handle);
    ZnOwnedValue name;
    if (status == kZnIOStatusOk) status = ZnIOReadString(name.out(), handle, unicode, 2);
    if (status != kZnIOStatusOk) return status;
    // An empty name is kept as no name; WriteColors turns that back into an empty string.
    if (!ZnStringIsEmpty(name.get())) color.name = name.take();
  }
  return kZnIOStatusOk;
}

int32_t ReadPatterns(ZnIOHandle* handle, ZnObjectRecord& record, uint8_t count) {
  if (!record.SetPatternCount(count)) return kZnIOStatusError;
  int32_t status = kZnIOStatusOk;
  for (uint8_t i = 0; status == kZnIOStatusOk && i < count; ++i) status = ZnIOReadUInt32(&record.pattern_ids[i], handle);
  return status;
}

int32_t ReadRect(ZnIOHandle* handle, ZnObjectRecord& record) {
  // Filled as a local and copied only when the four reads have worked, so half a rectangle does
  // not reach the record.
  ZnRectangle rect;
  int32_t status = ZnIOReadInt16(&rect.x, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadInt16(&rect.y, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&rect.width, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&rect.height, handle);
  if (status == kZnIOStatusOk) record.rect = rect;
  return status;
}

int32_t ReadTooltip(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version) {
  ZnOwnedValue tooltip;
  int32_t status = ZnObjectRecordReadText(tooltip.out(), handle, version);
  if (status == kZnIOStatusOk) record.SetTooltip(tooltip.get());
  return status;
}

// The fields carry no tags: the bits of word alone say which are present, so the tests must keep
// the order in which WriteOptionalFields writes. A swapped or missed field would shift everything
// read after it. A field whose bit is clear keeps the value the record had before.
int32_t ReadOptionalFields(ZnIOHandle* handle, ZnObjectRecord& record, uint16_t word, uint32_t version) {
  int32_t status = kZnIOStatusOk;
  record.has_property_sets = (word & kZnObjectRecordHasPropertySets) != 0;
  // From 7000 on the bit is only noted in has_property_sets and no bytes are taken here.
  if (version < kZnStackFileVersionUnicode && record.has_property_sets) {
    ZnOwnedValue values;
    if (!ZnArrayCreateMutable(values.out())) return kZnIOStatusError;
    status = ZnArrayLoadLegacy(values.get(), handle);
    if (status != kZnIOStatusOk) return status;
    record.SetDefaultPropertySet(values.get());
  }
  if ((word & kZnObjectRecordHasBorderWidth) != 0) status = ZnIOReadUInt8(&record.border_width, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasShadowOffset) != 0)
    status = ZnIOReadInt8(&record.shadow_offset, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasTooltip) != 0) status = ReadTooltip(handle, record, version);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasAltId) != 0) status = ZnIOReadUInt16(&record.alt_id, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasInk) != 0) status = ZnIOReadUInt8(&record.ink, handle);
  // These two bits have no bytes of their own. A clear bit does not remove a flag that is already
  // set.
  if ((word & kZnObjectRecordCantSelect) != 0) record.extra_flags |= kZnObjectExtraCantSelect;
  if ((word & kZnObjectRecordNoFocusBorder) != 0) record.extra_flags |= kZnObjectExtraNoFocusBorder;
  return status;
}

// The extension block: its length, then through an extension stream over
// that many bytes (below 7000) the script and a terminating 0 around the
// class's records; the stream then passes over what is left of the block.
int32_t ReadExtensionBlock(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version,
                           ZnObjectRecordExtensions& extensions) {
  uint32_t length;
  int32_t status = ZnIOReadUInt32(&length, handle);
  if (status != kZnIOStatusOk) return status;
  if (length > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  bool unicode = version >= kZnStackFileVersionUnicode;
  ZnObjectInputStream stream(handle, length, unicode);
  if (!unicode) {
    // One byte of the block is the terminator.
    if (length == 0) return kZnIOStatusError;
    // The bytes the script took are measured as the drop in what the stream has available, not
    // from the length of the string.
    uint64_t before = stream.GetAvailable();
    ZnOwnedValue script;
    status = stream.ReadString(script.out(), false);
    if (status != kZnIOStatusOk) return status;
    uint64_t used = before - stream.GetAvailable();
    // With a length of 100 and a script taking 40 bytes, Load is told 59 and the last byte is the
    // terminator. A script that takes all 100 fails here, which also keeps length - 1 - used from
    // wrapping below zero.
    if (used > length - 1) return kZnIOStatusError;
    record.SetScript(script.get());
    status = extensions.Load(stream, record, version, static_cast<uint32_t>(length - 1 - used));
    uint8_t terminator = 0;
    if (status == kZnIOStatusOk) status = stream.ReadUInt8(&terminator);
    if (status == kZnIOStatusOk && terminator != 0) status = kZnIOStatusError;
  } else {
    status = extensions.Load(stream, record, version, length);
  }
  if (status != kZnIOStatusOk) return kZnIOStatusError;
  // Brings the handle to the end of the block even when the extensions read less than length, so
  // that the opacity and the check byte are read from the right place.
  return stream.SkipRest();
}

}  // namespace

// The version limits must match those of ZnObjectRecordWriteText, or the text and whatever follows
// it are misread.
int32_t ZnObjectRecordReadText(ZnStringRef* r_text, ZnIOHandle* handle, uint32_t version) {
  if (version < kZnStackFileVersion5500) return ZnIOReadStringFromBytes(r_text, handle, false, 2);
  if (version < kZnStackFileVersionUnicode) return ZnIOReadUTF8CString(r_text, handle, 2);
  return ZnIOReadString(r_text, handle, true, 2);
}

// The status is carried from step to step, and the first failure stops the reading. The record is
// filled as the reads go, so after a failure it may be partly loaded and must not be taken as
// complete.
int32_t ZnObjectRecordLoad(ZnIOHandle* handle, ZnObjectRecord& record, uint32_t version,
                           ZnObjectRecordExtensions* extensions) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  ZnOwnedValue name;
  int32_t status = ZnIOReadUInt32(&record.id, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadName(name.out(), handle, unicode, 2);
  if (status == kZnIOStatusOk) {
    record.SetName(name.get());
    status = ZnIOReadUInt32(&record.flags, handle);
  }
  if (status != kZnIOStatusOk) return status;
  // Cleared before the optional read, because the test at the end relies on it even when the
  // record holds no text attributes.
  record.has_logical_font_index = false;
  record.text_attr_flags = 0;
  if ((record.flags & kZnObjectFlagHasTextAttributes) != 0) status = ReadTextAttributes(handle, record, version);
  if (status == kZnIOStatusOk && (record.flags & kZnObjectFlagHasScript) != 0) {
    ZnOwnedValue script;
    status = ZnIOReadString(script.out(), handle, unicode, 2);
    if (status == kZnIOStatusOk) record.SetScript(script.get());
    // An empty script drops the flag, so that after loading the flag stands for a script with
    // text.
    if (status == kZnIOStatusOk && ZnStringIsEmpty(script.get())) record.flags &= ~kZnObjectFlagHasScript;
  }
  if (status == kZnIOStatusOk) status = ReadColors(handle, record, unicode);
  uint16_t word = 0;
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&word, handle);
  // One word holds both the pattern count and the presence bits, so it is read ahead of the
  // patterns and used again for the fields after the rect.
  if (status == kZnIOStatusOk) status = ReadPatterns(handle, record, word & kZnObjectRecordPatternCountMask);
  if (status == kZnIOStatusOk) status = ReadRect(handle, record);
  if (status == kZnIOStatusOk) status = ReadOptionalFields(handle, record, word, version);
  if (status != kZnIOStatusOk) return status;

  // The extension block wins when both bits are set: below 7000 it holds the script itself, so a
  // moved script is looked for only without a block.
  if ((word & kZnObjectRecordHasExtension) != 0) {
    ZnObjectRecordExtensions default_extensions;
    status = ReadExtensionBlock(handle, record, version, extensions == nullptr ? default_extensions : *extensions);
  } else if ((word & kZnObjectRecordScriptMoved) != 0) {
    ZnOwnedValue script;
    status = ZnIOReadString(script.out(), handle, false, 4);
    if (status == kZnIOStatusOk) record.SetScript(script.get());
  }
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasOpacity) != 0) status = ZnIOReadUInt8(&record.opacity, handle);
  uint8_t check;
  // Consumed so that the handle stands at the first byte after the record.
  if (status == kZnIOStatusOk && version >= kZnStackFileVersion2700) status = ZnIOReadUInt8(&check, handle);
  // The stack resolves a logical font index once its font table is read;
  // every other object applies it at once and clears the bit then.
  if (status == kZnIOStatusOk && !record.has_logical_font_index) record.flags &= ~kZnObjectFlagHasTextAttributes;
  return status;
}
