// Writing the common object record.
#include "foundation/array.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"

namespace {

// Below 2700 the ink is one of the first 25; a newer one is written as the
// default.
constexpr uint8_t kFirstNewInk = 25;

int32_t WriteColors(const ZnObjectRecord& record, ZnIOHandle* handle, bool unicode) {
  int32_t status = ZnIOWriteUInt16(record.color_pattern_bits, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(record.color_count, handle);
  for (uint16_t i = 0; status == kZnIOStatusOk && i < record.color_count; ++i) {
    const ZnObjectRecordColor& color = record.colors[i];
    status = ZnIOWriteColor(color.color, handle);
    // A colour without a name is written as an empty string, which ReadColors turns back into no
    // name.
    if (status == kZnIOStatusOk)
      status = ZnIOWriteString(color.name == nullptr ? kZnEmptyString : color.name, handle, unicode, 2);
  }
  return status;
}

int32_t WriteRect(const ZnObjectRecord& record, ZnIOHandle* handle) {
  // The save offsets go only into the file, and the record's own rect is left as it is: an x of
  // 100 with an offset of -20 is stored as 80. Width and height are not shifted.
  int32_t status = ZnIOWriteInt16(static_cast<int16_t>(record.rect.x + record.save_offset_x), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteInt16(static_cast<int16_t>(record.rect.y + record.save_offset_y), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(record.rect.width, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(record.rect.height, handle);
  return status;
}

// The fields that follow the rect, each present by its bit of the word.
int32_t WriteOptionalFields(const ZnObjectRecord& record, ZnIOHandle* handle, uint16_t word, uint32_t version) {
  int32_t status = kZnIOStatusOk;
  if (version < kZnStackFileVersionUnicode && (word & kZnObjectRecordHasPropertySets) != 0) {
    // The bit in word has promised an array to the reader, so a missing set is still written, as
    // an empty one.
    ZnArrayRef values = record.default_property_set == nullptr ? kZnEmptyArray : record.default_property_set;
    status = ZnArraySaveLegacy(values, handle);
  }
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasBorderWidth) != 0)
    status = ZnIOWriteUInt8(record.border_width, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasShadowOffset) != 0)
    status = ZnIOWriteInt8(record.shadow_offset, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasTooltip) != 0)
    status = ZnObjectRecordWriteText(record.tooltip, handle, version);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasAltId) != 0) status = ZnIOWriteUInt16(record.alt_id, handle);
  if (status == kZnIOStatusOk && (word & kZnObjectRecordHasInk) != 0) {
    // Only the written byte changes: at version 2400 an ink of 30 is stored as 3 while 24 stays
    // 24, and the record keeps its own ink.
    bool too_new = version < kZnStackFileVersion2700 && record.ink >= kFirstNewInk;
    status = ZnIOWriteUInt8(too_new ? 3 : record.ink, handle);
  }
  return status;
}

// The extension block: a length word, patched once the block is written,
// then (below 7000) the script, then the class's extension records through
// an extension stream, then (below 7000) a terminating 0.
int32_t WriteExtensionBlock(ZnIOHandle* handle, const ZnObjectRecord& record, bool without_id, uint32_t version,
                            ZnObjectRecordExtensions& extensions) {
  // The place of the length word is noted first, because the length is known only once the block
  // is written. A handle that cannot tell its position fails here, before any byte of the block
  // goes out.
  int64_t length_at = ZnSHandleTell(handle);
  if (length_at < 0) return kZnIOStatusError;
  int32_t status = ZnIOWriteUInt32(0, handle);
  if (status != kZnIOStatusOk) return status;
  ZnObjectOutputStream* stream = nullptr;
  if (!ZnObjectOutputStream::Create(handle, &stream)) return kZnIOStatusError;
  bool unicode = version >= kZnStackFileVersionUnicode;
  if (!unicode) status = stream->WriteString(record.script, false);
  if (status == kZnIOStatusOk) status = extensions.Save(*stream, record, without_id, version);
  // The terminator goes to the handle directly, so the stream's bytes must be out before it, and
  // before the end position is taken.
  if (status == kZnIOStatusOk) status = stream->Flush();
  // Deleted before the status is looked at, so that a failed write releases the stream too.
  delete stream;
  if (status == kZnIOStatusOk && !unicode) status = ZnIOWriteUInt8(0, handle);
  if (status != kZnIOStatusOk) return status;
  int64_t end = ZnSHandleTell(handle);
  // The 4 bytes of the length word are not counted but the terminator is: with length_at 1000 and
  // a block of 50 bytes the handle ends at 1054 and the length is 50.
  int64_t length = end - (length_at + 4);
  // A block too long for the 32-bit length word fails instead of being stored with its length cut
  // off.
  if (end < 0 || length > UINT32_MAX) return kZnIOStatusError;
  return ZnIOWriteUInt32At(static_cast<uint32_t>(length), length_at, handle);
}

}  // namespace

// Counterpart of ZnObjectRecordReadText; the version limits and the forms have to change in both
// together.
int32_t ZnObjectRecordWriteText(ZnStringRef text, ZnIOHandle* handle, uint32_t version) {
  if (version < kZnStackFileVersion5500) return ZnIOWriteStringAsBytes(text, handle, false, 2);
  if (version < kZnStackFileVersionUnicode) return ZnIOWriteUTF8CString(text, handle, 2);
  return ZnIOWriteString(text, handle, true, 2);
}

int32_t ZnObjectRecordSave(ZnIOHandle* handle, const ZnObjectRecord& record, bool without_id, bool force_extension,
                           uint32_t version, ZnObjectRecordExtensions* extensions) {
  bool unicode = version >= kZnStackFileVersionUnicode;
  // Both words are worked out before anything is written. The flags go out well ahead of the word,
  // and the tests below use these same values, so the bits in the file agree with the bytes that
  // follow them.
  uint16_t word = ZnObjectRecordExtraFlagsWord(record, force_extension, version);
  uint32_t flags = ZnObjectRecordFlagsWord(record, force_extension, version);
  uint32_t id = without_id ? 0 : record.id;

  int32_t status = ZnIOWriteUInt32(id, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteName(record.name, handle, unicode, 2);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(flags, handle);
  if (status == kZnIOStatusOk && record.has_text_attributes) {
    status = ZnIOWriteUInt16(record.logical_font_index, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(record.text_height, handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnObjectFlagHasScript) != 0)
    status = ZnIOWriteString(record.script, handle, unicode, 2);
  if (status == kZnIOStatusOk) status = WriteColors(record, handle, unicode);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(word, handle);
  // The count is the one held in the word, so pattern_ids must have at least that many entries.
  for (uint8_t i = 0; status == kZnIOStatusOk && i < (word & kZnObjectRecordPatternCountMask); ++i)
    status = ZnIOWriteUInt32(record.pattern_ids[i], handle);
  if (status == kZnIOStatusOk) status = WriteRect(record, handle);
  if (status == kZnIOStatusOk) status = WriteOptionalFields(record, handle, word, version);
  if (status != kZnIOStatusOk) return status;

  // The same choice, in the same order, as in ZnObjectRecordLoad; the two must stay alike.
  if ((word & kZnObjectRecordHasExtension) != 0) {
    ZnObjectRecordExtensions default_extensions;
    status = WriteExtensionBlock(handle, record, without_id, version,
                                 extensions == nullptr ? default_extensions : *extensions);
  } else if ((word & kZnObjectRecordScriptMoved) != 0) {
    status = ZnIOWriteString(record.script, handle, false, 4);
  }
  // Below 2700 the record ends here, with neither opacity nor check byte.
  if (status != kZnIOStatusOk || version < kZnStackFileVersion2700) return status;
  if ((word & kZnObjectRecordHasOpacity) != 0) status = ZnIOWriteUInt8(record.opacity, handle);
  // Computed from the id and flags as written, not as held in the record, so with without_id the
  // id that counts is 0.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(ZnObjectRecordCheckByte(id, flags), handle);
  return status;
}
