// The paragraph attribute record: making, copying and freeing it, and its
// stack-file form (a compact length, the presence word, the fields it
// names, then the later fields while the length leaves room).
#include <cstring>
#include <new>

#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/paragraph_attrs.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// The presence bits whose values share the word of item 3.
constexpr uint32_t kStyleWordBits = 0x5803;
// From this version on strings are stored as Unicode. The size, the write and the read each make
// this same comparison and must agree.
constexpr uint32_t kUnicodeStringVersion = kZnStackFileVersionUnicode;

// The bytes ZnIOWriteString writes for the string at the version.
uint32_t EncodedSize(ZnStringRef string, uint32_t version) {
  // The arguments must match those that Save gives ZnIOWriteString, or the length at the head of
  // the record would not fit its content.
  return ZnIOStringWrittenSize(string, version >= kUnicodeStringVersion, 2);
}

// Both indents live in one slot, so the file holds one value even when both flags are set.
bool HasIndent(uint32_t flags) {
  return (flags & (kZnParagraphAttrFirstIndent | kZnParagraphAttrListIndent)) != 0;
}

}  // namespace

ZnParagraphAttrs* ZnParagraphAttrsCreate() { return new (std::nothrow) ZnParagraphAttrs(); }

// The member-wise copy first takes over the source's pointers; each is then replaced or retained,
// so that both records can be deleted independently. The result is null only if the record itself
// can't be allocated.
ZnParagraphAttrs* ZnParagraphAttrsCopy(const ZnParagraphAttrs& source) {
  auto* copy = new (std::nothrow) ZnParagraphAttrs(source);
  if (copy == nullptr) return nullptr;
  // Cleared before any allocation, since deleting the copy would otherwise free the source's
  // arrays.
  copy->tab_stops = nullptr;
  copy->tab_alignments = nullptr;
  if (source.tab_stop_count > 0 && source.tab_stops != nullptr) {
    copy->tab_stops = new (std::nothrow) uint16_t[source.tab_stop_count];
    if (copy->tab_stops != nullptr) {
      std::memcpy(copy->tab_stops, source.tab_stops, sizeof(uint16_t) * source.tab_stop_count);
    } else {
      // The copy goes on without its tab stops. Count and flag are cleared together, so no reader
      // trusts a count without an array and the paragraph falls back to the field's stops.
      copy->tab_stop_count = 0;
      copy->flags &= ~kZnParagraphAttrTabStops;
    }
  }
  if (source.tab_alignment_count > 0 && source.tab_alignments != nullptr) {
    copy->tab_alignments = new (std::nothrow) int32_t[source.tab_alignment_count];
    if (copy->tab_alignments != nullptr) {
      std::memcpy(copy->tab_alignments, source.tab_alignments, sizeof(int32_t) * source.tab_alignment_count);
    } else {
      copy->tab_alignment_count = 0;
      copy->flags &= ~kZnParagraphAttrTabAlignments;
    }
  }
  // The string is shared, not duplicated; this reference is the one ZnParagraphAttrsDelete gives
  // back.
  if (copy->metadata != nullptr) ZnValueRetain(copy->metadata);
  return copy;
}

// Null is accepted, so callers such as ClearAttrs needn't test first. Arrays and metadata belong
// to the record and go with it.
void ZnParagraphAttrsDelete(ZnParagraphAttrs* attrs) {
  if (attrs == nullptr) return;
  delete[] attrs->tab_stops;
  delete[] attrs->tab_alignments;
  if (attrs->metadata != nullptr) ZnValueRelease(attrs->metadata);
  delete attrs;
}

// Must follow Save item by item: any change to what is written has to be made here too, because
// Load finds the end of the record by this number. It doesn't include the compact length itself.
uint32_t ZnParagraphAttrs::SaveSize(uint32_t version) const {
  // The presence word is written even when no flag is set.
  uint32_t size = 2;
  if ((flags & kStyleWordBits) != 0) size += 2;
  if ((flags & kZnParagraphAttrBorderWidth) != 0) size += 1;
  if (HasIndent(flags)) size += 2;
  for (uint32_t bit : {kZnParagraphAttrLeftIndent, kZnParagraphAttrRightIndent, kZnParagraphAttrSpaceAbove,
                       kZnParagraphAttrSpaceBelow})
    if ((flags & bit) != 0) size += 2;
  // A count word and two bytes for each stop. A record with only a left indent and three tab stops
  // takes 2 + 2 + (2 + 6) = 12 bytes.
  if ((flags & kZnParagraphAttrTabStops) != 0) size += 2 + 2 * uint32_t{tab_stop_count};
  if ((flags & kZnParagraphAttrBackgroundColor) != 0) size += 4;
  if ((flags & kZnParagraphAttrBorderColor) != 0) size += 4;
  if ((flags & kZnParagraphAttrPadding) != 0) size += 1;
  if ((flags & 0xF0000) != 0) size += 2;
  if ((flags & kZnParagraphAttrMetadata) != 0) size += EncodedSize(metadata, version);
  if ((flags & kZnParagraphAttrListIndex) != 0) size += 2;
  // Alignments take one byte each, so three of them need 2 + 3 = 5 bytes.
  if ((flags & kZnParagraphAttrTabAlignments) != 0) size += 2 + uint32_t{tab_alignment_count};
  return size;
}

// The first write that fails sets status, which turns off all later steps and is returned; the
// file then holds a partly written record. The order of the items is the format and must match
// Load.
int32_t ZnParagraphAttrs::Save(ZnIOHandle* handle, uint32_t version) const {
  int32_t status = ZnIOWriteCompactLength(SaveSize(version), handle);
  // Only the low 16 flags fit here; the four above them follow in a word of their own.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(flags & 0xFFFF), handle);
  if (status == kZnIOStatusOk && (flags & kStyleWordBits) != 0) {
    // The low ten bits are laid out as in the style word of the export record, with the grid and
    // wrap switches above. Alignment 1, style 2, depth 3 and a horizontal grid give 201 + 2048 =
    // 2249.
    uint32_t word = GetTextAlign() | GetListStyle() << 2 | GetListDepth() << 6;
    if ((switches & kZnParagraphSwitchVGrid) != 0) word |= 1u << 10;
    if ((switches & kZnParagraphSwitchHGrid) != 0) word |= 1u << 11;
    if ((switches & kZnParagraphSwitchDontWrap) != 0) word |= 1u << 12;
    status = ZnIOWriteUInt16(static_cast<uint16_t>(word), handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrBorderWidth) != 0)
    status = ZnIOWriteUInt8(border_width, handle);
  if (status == kZnIOStatusOk && HasIndent(flags)) status = ZnIOWriteInt16(indent, handle);
  // The order of the rows is the order in the file; Load has the same table with pointers in place
  // of values.
  const struct {
    uint32_t bit;
    int16_t value;
  } spacing[] = {{kZnParagraphAttrLeftIndent, left_indent},
                 {kZnParagraphAttrRightIndent, right_indent},
                 {kZnParagraphAttrSpaceAbove, space_above},
                 {kZnParagraphAttrSpaceBelow, space_below}};
  for (const auto& item : spacing)
    if (status == kZnIOStatusOk && (flags & item.bit) != 0) status = ZnIOWriteInt16(item.value, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrTabStops) != 0) {
    status = ZnIOWriteUInt16(tab_stop_count, handle);
    for (uint16_t i = 0; status == kZnIOStatusOk && i < tab_stop_count; ++i)
      status = ZnIOWriteUInt16(tab_stops[i], handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrBackgroundColor) != 0)
    status = ZnIOWriteUInt32(background_color, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrBorderColor) != 0)
    status = ZnIOWriteUInt32(border_color, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrPadding) != 0) status = ZnIOWriteUInt8(padding, handle);
  // Flag bits 16 to 19 move down to bits 0 to 3: flags of 0x50000 are written as 5. The word is
  // left out when none is set.
  if (status == kZnIOStatusOk && (flags & 0xF0000) != 0)
    status = ZnIOWriteUInt16(static_cast<uint16_t>((flags >> 16) & 0xF), handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrMetadata) != 0)
    status = ZnIOWriteString(metadata != nullptr ? metadata : kZnEmptyString, handle,
                             version >= kUnicodeStringVersion, 2);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrListIndex) != 0)
    status = ZnIOWriteUInt16(list_index, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrTabAlignments) != 0) {
    status = ZnIOWriteUInt16(tab_alignment_count, handle);
    // Each alignment is cut to a signed byte, so only values from -128 to 127 come back unchanged.
    for (uint16_t i = 0; status == kZnIOStatusOk && i < tab_alignment_count; ++i)
      status = ZnIOWriteInt8(static_cast<int8_t>(tab_alignments[i]), handle);
  }
  return status;
}

// Frees the record in *r_attrs first, so the caller must pass null or a record it owns. On an
// error after the new record is made, *r_attrs keeps it partly filled, and the caller still has to
// delete it.
int32_t ZnParagraphAttrsLoad(ZnIOHandle* handle, uint32_t version, ZnParagraphAttrs** r_attrs) {
  ZnParagraphAttrsDelete(*r_attrs);
  *r_attrs = nullptr;
  uint32_t length = 0;
  int32_t status = ZnIOReadCompactLength(&length, handle);
  if (status != kZnIOStatusOk) return status;
  // A length that runs past the available data is refused before anything is allocated.
  if (length > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  // Taken after the length has been read, since the length counts only the bytes that follow it.
  const int64_t end = ZnSHandleTell(handle) + length;
  ZnParagraphAttrs* attrs = ZnParagraphAttrsCreate();
  if (attrs == nullptr) return kZnIOStatusError;
  *r_attrs = attrs;
  uint16_t presence = 0;
  status = ZnIOReadUInt16(&presence, handle);
  if (status != kZnIOStatusOk) return status;
  attrs->flags = presence;
  // Keeps the 16 flags of the first word for the early items; attrs->flags gains the later ones
  // further down.
  const uint32_t flags = presence;
  if ((flags & kStyleWordBits) != 0) {
    uint16_t word = 0;
    status = ZnIOReadUInt16(&word, handle);
    if (status != kZnIOStatusOk) return status;
    attrs->SetTextAlign(word & 0x3);
    attrs->SetListStyle((word >> 2) & 0xF);
    attrs->SetListDepth((word >> 6) & 0xF);
    if ((word & (1u << 10)) != 0) attrs->switches |= kZnParagraphSwitchVGrid;
    if ((word & (1u << 11)) != 0) attrs->switches |= kZnParagraphSwitchHGrid;
    if ((word & (1u << 12)) != 0) attrs->switches |= kZnParagraphSwitchDontWrap;
  }
  if ((flags & kZnParagraphAttrBorderWidth) != 0) status = ZnIOReadUInt8(&attrs->border_width, handle);
  if (status == kZnIOStatusOk && HasIndent(flags)) status = ZnIOReadInt16(&attrs->indent, handle);
  const struct {
    uint32_t bit;
    int16_t* value;
  } spacing[] = {{kZnParagraphAttrLeftIndent, &attrs->left_indent},
                 {kZnParagraphAttrRightIndent, &attrs->right_indent},
                 {kZnParagraphAttrSpaceAbove, &attrs->space_above},
                 {kZnParagraphAttrSpaceBelow, &attrs->space_below}};
  for (const auto& item : spacing)
    if (status == kZnIOStatusOk && (flags & item.bit) != 0) status = ZnIOReadInt16(item.value, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrTabStops) != 0) {
    uint16_t count = 0;
    status = ZnIOReadUInt16(&count, handle);
    // The count is checked against the bytes left before it sizes an allocation: 1000 stops need
    // at least 2000 bytes.
    if (status == kZnIOStatusOk && uint64_t{count} * 2 > ZnIOGetRemaining(handle)) status = kZnIOStatusError;
    if (status == kZnIOStatusOk && count > 0) {
      // The array starts zeroed, so a read that fails halfway leaves zeros, not undefined values,
      // in the rest.
      attrs->tab_stops = new (std::nothrow) uint16_t[count]();
      if (attrs->tab_stops == nullptr) status = kZnIOStatusError;
    }
    // Set only when the array is there, so the count never promises stops that don't exist.
    if (status == kZnIOStatusOk) attrs->tab_stop_count = count;
    for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) status = ZnIOReadUInt16(&attrs->tab_stops[i], handle);
  }
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrBackgroundColor) != 0)
    status = ZnIOReadUInt32(&attrs->background_color, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrBorderColor) != 0)
    status = ZnIOReadUInt32(&attrs->border_color, handle);
  if (status == kZnIOStatusOk && (flags & kZnParagraphAttrPadding) != 0)
    status = ZnIOReadUInt8(&attrs->padding, handle);
  if (status != kZnIOStatusOk) return status;
  // The later items only while the record's length leaves room for them.
  if (end - ZnSHandleTell(handle) >= 2) {
    uint16_t more = 0;
    status = ZnIOReadUInt16(&more, handle);
    if (status != kZnIOStatusOk) return status;
    // Only the four known bits are taken; others in the word are ignored.
    attrs->flags |= uint32_t{more & 0xFu} << 16;
    // The style word carries no hidden switch, so it is restored from the flag.
    if ((attrs->flags & kZnParagraphAttrHidden) != 0) attrs->switches |= kZnParagraphSwitchHidden;
    if ((attrs->flags & kZnParagraphAttrMetadata) != 0) {
      ZnOwnedValue text;
      status = ZnIOReadString(text.out(), handle, version >= kUnicodeStringVersion, 2);
      if (status != kZnIOStatusOk) return status;
      ZnValueRef interned = nullptr;
      // The record keeps the interned string, as SetMetadata does. Here a failure ends the load
      // with an error, whereas the setter just leaves the metadata unset.
      if (!ZnValueInter(text.get(), &interned)) {
        ZnExecDropPendingError();
        return kZnIOStatusError;
      }
      attrs->metadata = static_cast<ZnStringRef>(interned);
    }
    if ((attrs->flags & kZnParagraphAttrListIndex) != 0) status = ZnIOReadUInt16(&attrs->list_index, handle);
    if (status == kZnIOStatusOk && (attrs->flags & kZnParagraphAttrTabAlignments) != 0) {
      uint16_t count = 0;
      status = ZnIOReadUInt16(&count, handle);
      // One byte for each alignment, so the count itself is the number of bytes needed.
      if (status == kZnIOStatusOk && count > ZnIOGetRemaining(handle)) status = kZnIOStatusError;
      if (status == kZnIOStatusOk && count > 0) {
        attrs->tab_alignments = new (std::nothrow) int32_t[count]();
        if (attrs->tab_alignments == nullptr) status = kZnIOStatusError;
      }
      if (status == kZnIOStatusOk) attrs->tab_alignment_count = count;
      for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) {
        int8_t code = 0;
        status = ZnIOReadInt8(&code, handle);
        // Widening the signed byte restores negative values, so a stored byte of 0xFF becomes -1.
        attrs->tab_alignments[i] = code;
      }
    }
    if (status != kZnIOStatusOk) return status;
  }
  // The stored length, not the items read, decides where the next data starts. With a length of 11
  // and 10 bytes read, the single byte left is too short for the later flags and is skipped here.
  if (ZnSHandleSeekAbsolute(handle, end) != 0) return kZnIOStatusError;
  return kZnIOStatusOk;
}
