// The field's record in stack files: tag 10, the common record (with an
// extension block for the text direction and the tab alignments), the
// margins, the first indent, the tab stops, the property sets, one record
// per card (tag 11) and the embedded scrollbars (tag 15).
#include <new>

#include "foundation/foundation.h"
#include "objects/byte_layer.h"
#include "objects/field.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/per_card_data.h"
#include "objects/scrollbar.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// The tag that Save hands to each per-card record and that the loop in Load looks for; the two
// sides have to agree.
constexpr uint8_t kTagPerCard = 11;
// Load compares with this inclusively, so a record of exactly this version still gets the old
// treatment.
constexpr uint32_t kOldVersion = 2000;
// Bits of the tag of the field's part of the extension block.
constexpr uint32_t kExtensionDirection = 1;
// The parts follow the tag in the order of their bits, direction before alignments; LoadExtensions
// reads them in that order.
constexpr uint32_t kExtensionAlignments = 2;

}  // namespace

// Writes the parts in the fixed order in which Load reads them back. After a failed write the
// later ones are skipped, but an open field still gets its layout and scroll position back at the
// end, whatever the status.
int32_t ZnField::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  const int32_t saved_hscroll = hscroll_;
  const int32_t saved_vscroll = vscroll_;
  ZnObjectRecord record;
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // A direction of -1 means none is set, so a field without direction and alignments gets no
  // extension block unless the caller forces one.
  const bool extension = force_extension || text_direction_ != -1 || tab_alignment_count_ > 0;
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagField, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, extension, version);
  for (int16_t value : {GetLeftMargin(), GetRightMargin(), GetTopMargin(), GetBottomMargin(), first_indent_})
    if (status == kZnIOStatusOk) status = ZnIOWriteInt16(value, handle);
  // The count is written only behind this flag. Load tests the same flag to know whether a count
  // follows, so the two conditions must stay alike.
  if (status == kZnIOStatusOk && HasFlag(kZnFieldFlagTabStops)) {
    status = ZnIOWriteUInt16(tab_stop_count_, handle);
    for (uint16_t i = 0; status == kZnIOStatusOk && i < tab_stop_count_; ++i)
      status = ZnIOWriteUInt16(tab_stops_[i], handle);
  }
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  if (status == kZnIOStatusOk && card_data_ != nullptr) {
    // The view is put back into the head record before the loop, so that the records written
    // include what the open field holds.
    if (IsOpen()) {
      ResetView();
      StoreViewInHeadRecord();
    }
    ZnPerCardData* each = card_data_;
    do {
      // With shared text only the record with id 0 is written; otherwise each record is. A skipped
      // record leaves the status at ok, and the walk goes on.
      if (!HasFlag(kZnFieldFlagSharedText) || each->GetId() == 0)
        status = each->Save(handle, kTagPerCard, 0, this, version);
      each = each->NextRecord();
    } while (status == kZnIOStatusOk && each != card_data_);
  }
  // Vertical before horizontal matters: both bars carry the same tag, and Load gives the first one
  // to the vertical slot if the field has that flag.
  for (ZnScrollbar* bar : {vscrollbar_, hscrollbar_})
    if (status == kZnIOStatusOk && bar != nullptr) status = bar->Save(handle, without_id, force_extension, version);
  if (IsOpen()) {
    // Messages stay off while the layout and scroll position are rebuilt, so that saving does not
    // look like scrolling to scripts.
    SetStateBits(true, kZnObjectStateNoMessages);
    if (card_data_ == nullptr) ResetView();
    RecomputeLayout(false);
    // HScroll and VScroll take distances, not positions. If 120 was saved and the field now stands
    // at 0, it scrolls by 120.
    HScroll(saved_hscroll - hscroll_, false);
    VScroll(saved_vscroll - vscroll_, false);
    UpdateScrollbars(true);
    SetStateBits(false, kZnObjectStateNoMessages);
  }
  return status;
}

int32_t ZnField::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  // Tag and length are worked out before anything is written, as they come first in the stream. A
  // direction and three alignments give tag 3 and length 1 + 2 + 3 = 6. With neither, a tag of 0
  // is still written, since LoadExtensions expects one in a block that is not empty.
  uint32_t tag = 0;
  uint32_t length = 0;
  if (text_direction_ != -1) {
    tag |= kExtensionDirection;
    length += 1;
  }
  if (tab_alignment_count_ > 0) {
    tag |= kExtensionAlignments;
    length += 2 + uint32_t{tab_alignment_count_};
  }
  int32_t status = stream.WriteTag(tag, length);
  if (status == kZnIOStatusOk && (tag & kExtensionDirection) != 0)
    status = stream.WriteUInt8(static_cast<uint8_t>(text_direction_));
  // Each alignment takes one signed byte, so the codes must lie within -128..127; LoadExtensions
  // widens them again with their sign.
  if (status == kZnIOStatusOk && (tag & kExtensionAlignments) != 0) {
    status = stream.WriteUInt16(tab_alignment_count_);
    for (uint16_t i = 0; status == kZnIOStatusOk && i < tab_alignment_count_; ++i)
      status = stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(tab_alignments_[i])));
  }
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

int32_t ZnField::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                uint32_t length) {
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint32_t tag = 0;
  uint32_t body = 0;
  uint32_t rest = 0;
  // Splits the block into the field's own body and the rest, which belongs to the base class and
  // is passed on at the end.
  int32_t status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  uint32_t used = 0;
  if ((tag & kExtensionDirection) != 0 && body >= 1) {
    uint8_t direction = 0;
    status = stream.ReadUInt8(&direction);
    if (status != kZnIOStatusOk) return status;
    text_direction_ = direction;
    used += 1;
  }
  if ((tag & kExtensionAlignments) != 0 && body >= used + 2) {
    uint16_t count = 0;
    status = stream.ReadUInt16(&count);
    if (status != kZnIOStatusOk) return status;
    // The count must fit into what is left of the body, or the alignments would run into the base
    // class's data. With a body of 6 and 1 byte used, at most 3 are accepted.
    if (uint32_t{count} > body - used - 2) return kZnIOStatusError;
    auto* alignments = new (std::nothrow) int32_t[count == 0 ? 1 : count];
    if (alignments == nullptr) return kZnIOStatusError;
    for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) {
      int8_t code = 0;
      status = stream.ReadInt8(&code);
      alignments[i] = code;
    }
    if (status == kZnIOStatusOk) SetTabAlignments(alignments, count);
    delete[] alignments;
    if (status != kZnIOStatusOk) return status;
  }
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  return ZnControl::LoadExtensions(stream, record, version, rest);
}

int32_t ZnField::Load(ZnIOHandle* handle, uint32_t version) {
  // The common record comes first because the flags tested below decide which parts follow it.
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  int16_t values[5] = {0, 0, 0, 0, 0};
  for (int16_t& value : values)
    if (status == kZnIOStatusOk) status = ZnIOReadInt16(&value, handle);
  // Margins and indent are applied only when all five values were read, in the order left, right,
  // top, bottom, first indent.
  if (status != kZnIOStatusOk) return status;
  SetMarginsRaw(values[0], values[1], values[2], values[3]);
  first_indent_ = values[4];
  if (HasFlag(kZnFieldFlagTabStops)) {
    uint16_t count = 0;
    status = ZnIOReadUInt16(&count, handle);
    if (status != kZnIOStatusOk) return status;
    // Checked before allocating, so a damaged count cannot ask for more than the file still holds.
    // A count of 1000 needs 2000 bytes to remain.
    if (uint64_t{count} * 2 > ZnIOGetRemaining(handle)) return kZnIOStatusError;
    auto* stops = new (std::nothrow) uint16_t[count == 0 ? 1 : count];
    if (stops == nullptr) return kZnIOStatusError;
    for (uint16_t i = 0; status == kZnIOStatusOk && i < count; ++i) status = ZnIOReadUInt16(&stops[i], handle);
    if (status == kZnIOStatusOk) SetTabStops(stops, count);
    delete[] stops;
    if (status != kZnIOStatusOk) return status;
  }
  if (version <= kOldVersion) {
    SetRect(ZnRectangleInset(GetRect(), kZnControlFocusBorderWidth));
    // SelectRange does nothing without the traversal flag, so an old list field would otherwise
    // not react to being selected.
    if (HasFlag(kZnFieldFlagListBehavior)) SetFlagBits(true, kZnObjectFlagTraversalOn);
  }
  if (HasFlag(kZnFieldFlagVGrid)) SetFlagBits(true, kZnFieldFlagDontWrap);
  status = LoadPropertySets(handle, version);
  if (status != kZnIOStatusOk) return status;
  // Reads tag after tag until one does not belong to the field. That tag is put back for the
  // caller, which is the normal way out; the loop has no other successful end.
  for (;;) {
    uint8_t tag = 0;
    status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    if (tag == kTagPerCard) {
      auto* record = new (std::nothrow) ZnPerCardData;
      if (record == nullptr) return kZnIOStatusError;
      status = record->Load(handle, this, this, version);
      // The record is not in the ring yet, so it has to be deleted here. Appending the loaded ones
      // keeps the order of the file.
      if (status != kZnIOStatusOk) {
        delete record;
        return status;
      }
      record->AppendTo(card_data_);
      continue;
    }
    // The slot stays null for a foreign tag, for a bar whose flag is off and for one whose place
    // is taken; in each case the tag is put back.
    ZnScrollbar** slot = nullptr;
    if (tag == kZnStackFileTagScrollbar) {
      if (HasFlag(kZnControlFlagVScrollbar) && vscrollbar_ == nullptr) {
        slot = &vscrollbar_;
      } else if (HasFlag(kZnControlFlagHScrollbar) && hscrollbar_ == nullptr) {
        slot = &hscrollbar_;
      }
    }
    if (slot == nullptr) return ZnSHandlePutBack(tag, handle);
    auto* bar = new (std::nothrow) ZnScrollbar;
    if (bar == nullptr) return kZnIOStatusError;
    status = bar->Load(handle, version);
    if (status != kZnIOStatusOk) {
      delete bar;
      return status;
    }
    bar->SetParent(this);
    bar->SetOwner(this);
    bar->SetFlagBits(IsDisabled(), kZnObjectFlagDisabled);
    bar->SetReceivesMessages(false);
    bar->SetEmbedded();
    *slot = bar;
    scrollbar_width_ = HasFlag(kZnControlFlagVScrollbar) && vscrollbar_ != nullptr ? vscrollbar_->GetRect().width
                                                                                  : bar->GetRect().height;
  }
}
