// The group record in stack files: tag 5, the common object record (its
// extension block opening with the group's own record, which says whether
// it clips to its rect), the label, the margins and the children box when
// their flags say so, the custom property sets, the group's own
// scrollbars, each child's record, and tag 6. The children are written at
// their unscrolled places: the group adds its scroll to the save offset
// while they are written.
#include <new>

#include "engine/stream_handle.h"
#include "files/owned_value.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/byte_layer.h"
#include "objects/group.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

namespace {

// The version whose groups lose their frame when they fit their children.
constexpr uint32_t kFirstFramedVersion = 1000;

// Restores the save offset when the group's children have been written.
class SaveOffsetScope {
 public:
  // The whole offset is saved before the scroll is added. Scopes nest with the groups: an outer
  // scroll of 10 and an inner one of 5 give 15 while the inner children are written.
  SaveOffsetScope(int32_t dx, int32_t dy) : saved_(Znsaveoffset) {
    Znsaveoffset.x = static_cast<int16_t>(Znsaveoffset.x + dx);
    Znsaveoffset.y = static_cast<int16_t>(Znsaveoffset.y + dy);
  }
  // Puts the saved copy back instead of subtracting, so the offset is exact again on whichever
  // return path ends the scope.
  ~SaveOffsetScope() { Znsaveoffset = saved_; }
  // A copy would restore the offset a second time, at the end of its own life, so copying is ruled
  // out.
  SaveOffsetScope(const SaveOffsetScope&) = delete;
  SaveOffsetScope& operator=(const SaveOffsetScope&) = delete;

 private:
  ZnPoint saved_;
};

}  // namespace

// ---- Saving ----------------------------------------------------------------------------

int32_t ZnGroup::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  ZnObjectRecord record;
  // The record is filled before the first byte is written, so a failure here adds nothing to the
  // file. The pending error is dropped and the caller learns of it through the status.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    return kZnIOStatusError;
  }
  // Without the extension block a group that clips to its rect would not
  // say so.
  bool clips = (group_bits_ & kZnGroupBitClipsToRect) != 0;
  int32_t status = ZnIOWriteUInt8(kZnStackFileTagGroup, handle);
  // Clipping forces the extension block for this group's own record. SaveContents gets the
  // caller's force_extension unchanged, so the children are not made to carry one.
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension || clips, version);
  if (status == kZnIOStatusOk) status = SaveContents(handle, without_id, force_extension, version);
  return status;
}

int32_t ZnGroup::SaveExtensions(ZnObjectOutputStream& stream, const ZnObjectRecord& record, bool, uint32_t version) {
  // The clip setting travels in the low bit of the tag, which is the bit LoadExtensions tests. It
  // must come before the common extensions, as the loader reads it first.
  int32_t status = stream.WriteTag((group_bits_ & kZnGroupBitClipsToRect) != 0 ? 1 : 0, 0);
  if (status == kZnIOStatusOk) status = ZnObjectRecordSaveExtensions(stream, record, version);
  return status;
}

// Fields are written with no marker of their own, so their order and the flags that include them
// must match LoadAt exactly.
int32_t ZnGroup::SaveContents(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  uint32_t flags = GetFlags();
  int32_t status = kZnIOStatusOk;
  if ((flags & kZnGroupFlagHasLabel) != 0) {
    // The flag promises a string to the loader, so a missing label is written as an empty one.
    ZnStringRef label = label_ == nullptr ? kZnEmptyString : label_;
    bool utf16 = (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
    status = version >= kZnStackFileVersionUnicode ? ZnIOWriteString(label, handle, true, 2)
                                                   : ZnIOWriteStringAsBytes(label, handle, utf16, 2);
  }
  if (status == kZnIOStatusOk && (flags & kZnGroupFlagMarginsSaved) != 0) {
    // Left, right, top, bottom: LoadAt assigns the four values by position.
    for (int16_t margin : {GetLeftMargin(), GetRightMargin(), GetTopMargin(), GetBottomMargin()}) {
      if (status == kZnIOStatusOk) status = ZnIOWriteInt16(margin, handle);
    }
  }
  if (status != kZnIOStatusOk) return status;
  // With an offset of 0 on entry, a scroll of 30 and a box at x -30, the box is written at x 0.
  // The scope lasts until this function returns.
  SaveOffsetScope scrolled(hscroll_, vscroll_);
  if ((flags & kZnGroupFlagBoundsLocked) != 0) {
    status = ZnIOWriteInt16(static_cast<int16_t>(children_box_.x + Znsaveoffset.x), handle);
    if (status == kZnIOStatusOk)
      status = ZnIOWriteInt16(static_cast<int16_t>(children_box_.y + Znsaveoffset.y), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(children_box_.width, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(children_box_.height, handle);
  }
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  // Vertical first, and both ahead of the children: TakeScrollbar hands out its slots in this
  // order as the scrollbar records arrive.
  for (ZnControl* scrollbar : {vscrollbar_, hscrollbar_}) {
    if (status == kZnIOStatusOk && scrollbar != nullptr)
      status = scrollbar->Save(handle, without_id, force_extension, version);
  }
  ZnRingEach(children_, [&](ZnControl* child) {
    if (status == kZnIOStatusOk) status = child->Save(handle, without_id, force_extension, version);
    return status == kZnIOStatusOk;
  });
  // LoadChildren reads records until it meets this tag. It is left out once a write has failed.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(kZnStackFileTagGroupEnd, handle);
  return status;
}

// ---- Loading ---------------------------------------------------------------------------

int32_t ZnGroup::Load(ZnIOHandle* handle, uint32_t version) { return LoadAt(handle, version, 0); }

int32_t ZnGroup::LoadExtensions(ZnObjectInputStream& stream, ZnObjectRecord& record, uint32_t version,
                                uint32_t length) {
  // No extension data means no group record either, so the clip bit keeps its present value.
  if (length == 0) return ZnControl::LoadExtensions(stream, record, version, 0);
  uint32_t tag;
  uint32_t body;
  uint32_t rest;
  int32_t status = ZnObjectRecordReadClassTag(stream, length, &tag, &body, &rest);
  if (status != kZnIOStatusOk) return status;
  if ((tag & 1) != 0) SetGroupBits(true, kZnGroupBitClipsToRect);
  // The body of the group's own record is skipped unread, which brings the stream to the common
  // extensions. The remaining length, not the full one, is what the base class may read.
  status = stream.Skip(body);
  if (status != kZnIOStatusOk) return status;
  return ZnControl::LoadExtensions(stream, record, version, rest);
}

int32_t ZnGroup::LoadAt(ZnIOHandle* handle, uint32_t version, uint32_t depth) {
  // The common record comes first because the flags it brings decide which of the fields below are
  // present.
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  if (IsBackground()) SetFlagBits(true, kZnGroupFlagShared);
  // A group in a Unicode font has a Unicode label.
  if ((GetTextAttributeFlags() & kZnObjectTextUnicodeFont) != 0) SetTextAttributeFlagBits(true, kZnObjectTextUnicode);
  // Taken once, after the base load. Clearing the margins flag further down does not alter this
  // copy.
  uint32_t flags = GetFlags();
  if ((flags & kZnGroupFlagHasLabel) != 0) {
    ZnOwnedValue label;
    // Read after the font check above, so a Unicode font also makes an older file's label decode
    // as UTF-16.
    bool utf16 = (GetTextAttributeFlags() & kZnObjectTextUnicode) != 0;
    status = version >= kZnStackFileVersionUnicode
                 ? ZnIOReadString(label.out(), handle, true, 2)
                 : ZnIOReadStringFromBytes(label.out(), handle, utf16, 2);
    if (status != kZnIOStatusOk) return status;
    SetLabel(label.get());
  }
  if ((flags & kZnGroupFlagMarginsSaved) != 0) {
    int16_t margins[4];
    for (int16_t& margin : margins) {
      // After a failed read the rest are skipped, and no margin is applied unless all four
      // arrived.
      if (status == kZnIOStatusOk) status = ZnIOReadInt16(&margin, handle);
    }
    if (status != kZnIOStatusOk) return status;
    ZnControl::SetLeftMargin(margins[0]);
    ZnControl::SetRightMargin(margins[1]);
    ZnControl::SetTopMargin(margins[2]);
    ZnControl::SetBottomMargin(margins[3]);
    // Four default margins need no saving, so the flag is dropped and the next save omits them.
    // One differing margin keeps all four.
    bool plain = true;
    for (int16_t margin : margins) plain = plain && margin == kZnControlDefaultMargin;
    if (plain) SetFlagBits(false, kZnGroupFlagMarginsSaved);
  }
  if ((flags & kZnGroupFlagBoundsLocked) != 0) {
    status = ZnIOReadInt16(&children_box_.x, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadInt16(&children_box_.y, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&children_box_.width, handle);
    if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&children_box_.height, handle);
    if (status != kZnIOStatusOk) return status;
  }
  status = LoadPropertySets(handle, version);
  if (status != kZnIOStatusOk) return status;
  return LoadChildren(handle, version, depth);
}

// Reads one tag at a time until the end tag, a tag that is no control's, or a failure.
int32_t ZnGroup::LoadChildren(ZnIOHandle* handle, uint32_t version, uint32_t depth) {
  for (;;) {
    uint8_t tag;
    int32_t status = ZnIOReadUInt8(&tag, handle);
    if (status != kZnIOStatusOk) return status;
    if (tag == kZnStackFileTagGroupEnd) {
      if (version == kFirstFramedVersion) {
        // A group that only frames its visible children loses its frame.
        ZnRectangle box = {0, 0, 0, 0};
        bool any = false;
        ZnRingEach(children_, [&](ZnControl* child) {
          if (!child->IsVisible(false)) return;
          // The first visible child replaces the zero box and later ones are joined to it, so the
          // origin does not count as part of the frame.
          box = any ? ZnRectangleUnion(box, child->GetRect()) : child->GetRect();
          any = true;
        });
        const ZnRectangle& rect = GetRect();
        if (rect.x == box.x && rect.y == box.y && rect.width == box.width && rect.height == box.height)
          SetFlagBits(false, kZnGroupFlagShowBorder | kZnGroupFlagOpaque);
      }
      return kZnIOStatusOk;
    }
    // The tag belongs to whoever reads next, so it is put back and the group ends here.
    if (ZnStackChildListForTag(tag) != kZnStackChildControls) return ZnSHandlePutBack(tag, handle);
    ZnControl* child = nullptr;
    if (tag == kZnStackFileTagGroup) {
      // Checked before anything is allocated, which bounds the recursion. The outermost group is
      // at depth 0; if the limit were 4, depth 3 would load and depth 4 would fail.
      if (depth + 1 >= kZnGroupNestingLimit) return kZnIOStatusError;
      auto* nested = new (std::nothrow) ZnGroup;
      if (nested == nullptr) return kZnIOStatusError;
      nested->SetParent(this);
      // The flags are corrected after the load because LoadAt can set the shared flag itself.
      status = nested->LoadAt(handle, version, depth + 1);
      // A nested group is never a background and never shared.
      nested->SetFlagBits(false, kZnGroupFlagShared);
      nested->SetFlagBits(true, kZnGroupFlagNotBackground);
      child = nested;
    } else {
      child = ZnStackCreateControl(tag);
      if (child == nullptr) return kZnIOStatusError;
      child->SetParent(this);
      status = child->Load(handle, version);
    }
    if (status != kZnIOStatusOk) {
      // The child is not in the ring yet, so nothing else would delete it. Children already
      // appended stay with the group.
      delete child;
      return status;
    }
    // A scrollbar that fills one of the group's slots stays out of the children ring; one that is
    // not taken becomes an ordinary child.
    if (tag == kZnStackFileTagScrollbar && TakeScrollbar(child)) continue;
    child->AppendTo(children_);
  }
}

bool ZnGroup::TakeScrollbar(ZnControl* scrollbar) {
  // With both flags set, the first scrollbar becomes the vertical one, the second the horizontal
  // one, and a third is refused. With only the horizontal flag, the first goes there.
  if ((GetFlags() & kZnGroupFlagVScrollbar) != 0 && vscrollbar_ == nullptr) {
    vscrollbar_ = scrollbar;
    scrollbar_width_ = scrollbar->GetRect().width;
  } else if ((GetFlags() & kZnGroupFlagHScrollbar) != 0 && hscrollbar_ == nullptr) {
    hscrollbar_ = scrollbar;
  } else {
    return false;
  }
  // The group's own bars receive no messages and take on its disabled state, whatever their
  // records said.
  scrollbar->SetReceivesMessages(false);
  scrollbar->SetFlagBits(IsDisabled(), kZnObjectFlagDisabled);
  return true;
}
