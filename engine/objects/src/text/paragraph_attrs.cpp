// A paragraph's attributes: the record's setters, the effective values
// (own, else the field's, else the default), the value record of the
// export framework, and list numbering.
#include <cmath>
#include <cstdint>
#include <new>

#include "foundation/foundation.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

// A missing record counts as every bit unset, so a getter may read attrs_ without its own null
// test once this has returned true.
bool Has(const ZnParagraphAttrs* attrs, uint32_t bit) { return attrs != nullptr && (attrs->flags & bit) != 0; }

// The list indent that the shared indent slot holds: its magnitude, kept
// to 32767, since a list indent is read back as a signed 16-bit number and
// the magnitude of -32768 has no such form.
int32_t ListIndentOf(int16_t indent) { return indent == INT16_MIN ? INT16_MAX : std::abs(indent); }

// A list indent that stands in for an unset one: 8 spaces of the field's
// font.
int32_t DefaultListIndent(const ZnField* field) {
  return static_cast<int32_t>(8 * zn_field_values::SpaceWidth(field));
}

}  // namespace

// Makes the record on first need, so a paragraph without attributes costs only a null pointer. The
// result is null when memory runs out, and callers must test it before they touch attrs_.
ZnParagraphAttrs* ZnParagraph::EnsureAttrs() {
  if (attrs_ == nullptr) attrs_ = ZnParagraphAttrsCreate();
  return attrs_;
}

void ZnParagraph::ClearAttrs() {
  ZnParagraphAttrsDelete(attrs_);
  attrs_ = nullptr;
}

// Only the presence flags decide: values left in a record whose flags are all clear are dropped
// with it.
void ZnParagraph::FreeAttrsIfEmpty() {
  if (attrs_ != nullptr && (attrs_->flags & kZnParagraphAttrPresenceMask) == 0) ClearAttrs();
}

// The own record is freed before the other's is read, so other must be a different paragraph. If
// the copy can't be made, this paragraph ends up with no attributes.
void ZnParagraph::CopyAttrs(const ZnParagraph& other) {
  ClearAttrs();
  if (other.attrs_ != nullptr) attrs_ = ZnParagraphAttrsCopy(*other.attrs_);
}

void ZnParagraph::SetListStyle(uint32_t style) {
  if (style == kZnListStyleNone) {
    // Clearing never makes a record just to hold nothing.
    if (attrs_ == nullptr) return;
    attrs_->flags &= ~kZnParagraphAttrListStyle;
    attrs_->SetListStyle(0);
    attrs_->SetListDepth(0);
    return;
  }
  if (EnsureAttrs() == nullptr) return;
  // The depth starts at 0 only when the paragraph becomes a list item. A later change of style
  // keeps it: an item at depth 2 that goes from disc to square stays at depth 2.
  if ((attrs_->flags & kZnParagraphAttrListStyle) == 0) {
    attrs_->flags |= kZnParagraphAttrListStyle;
    attrs_->SetListDepth(0);
  }
  attrs_->SetListStyle(style);
}

// Index 0 means "no index of its own". GetListIndex also returns 0 for the unset case, and
// ListNumber then counts back through the list instead.
void ZnParagraph::SetListIndex(uint16_t index) {
  if (index == 0) {
    if (attrs_ == nullptr) return;
    attrs_->flags &= ~kZnParagraphAttrListIndex;
    attrs_->list_index = 0;
    return;
  }
  if (EnsureAttrs() == nullptr) return;
  attrs_->flags |= kZnParagraphAttrListIndex;
  attrs_->list_index = index;
}

// The old string is released before the new one is read, so a caller that passes the record's own
// string must hold its own reference to it.
void ZnParagraph::SetMetadata(ZnStringRef metadata) {
  if (attrs_ != nullptr) {
    if (attrs_->metadata != nullptr) ZnValueRelease(attrs_->metadata);
    attrs_->metadata = nullptr;
    attrs_->flags &= ~kZnParagraphAttrMetadata;
  }
  // EnsureAttrs stands last so that null or empty text, which just clears the attribute, doesn't
  // create a record.
  if (metadata == nullptr || ZnStringIsEmpty(metadata) || EnsureAttrs() == nullptr) return;
  ZnValueRef interned = nullptr;
  if (!ZnValueInter(metadata, &interned)) {
    // The setter has no result to report through, so a failed interning drops the pending error
    // and leaves the metadata unset.
    ZnExecDropPendingError();
    return;
  }
  attrs_->metadata = static_cast<ZnStringRef>(interned);
  attrs_->flags |= kZnParagraphAttrMetadata;
}

// Gives the paragraph's own attributes only, with no values from the field. The tab stops and
// metadata in the result still belong to the paragraph: they are neither copied nor retained, and
// hold only until its attributes change.
void ZnParagraph::GetAttrsRecord(ZnTextParagraphAttrs* r_record) const {
  ZnTextParagraphAttrs record = {};
  const ZnParagraphAttrs* a = attrs_;
  if (a == nullptr) {
    *r_record = record;
    return;
  }
  const uint32_t f = a->flags;
  // Alignment and list style set just a presence bit here; their values travel together in the
  // style word filled in below.
  if ((f & kZnParagraphAttrTextAlign) != 0) record.present_a |= 0x01;
  if ((f & kZnParagraphAttrListStyle) != 0) record.present_a |= 0x02;
  if ((f & kZnParagraphAttrFirstIndent) != 0) {
    record.present_a |= 0x04;
    record.first_indent = a->indent;
  }
  if ((f & kZnParagraphAttrLeftIndent) != 0) {
    record.present_a |= 0x08;
    record.left_indent = a->left_indent;
  }
  if ((f & kZnParagraphAttrRightIndent) != 0) {
    record.present_a |= 0x10;
    record.right_indent = a->right_indent;
  }
  if ((f & kZnParagraphAttrSpaceAbove) != 0) {
    record.present_a |= 0x20;
    record.space_above = a->space_above;
  }
  if ((f & kZnParagraphAttrSpaceBelow) != 0) {
    record.present_a |= 0x40;
    record.space_below = a->space_below;
  }
  if ((f & kZnParagraphAttrTabStops) != 0) {
    record.present_a |= 0x80;
    record.tab_stop_count = a->tab_stop_count;
    record.tab_stops = a->tab_stops;
  }
  if ((f & kZnParagraphAttrBackgroundColor) != 0) {
    record.present_b |= 0x01;
    record.background_color = a->background_color;
  }
  if ((f & kZnParagraphAttrBorderWidth) != 0) {
    record.present_b |= 0x02;
    record.border_width = a->border_width;
  }
  // First indent and list indent share one slot in the paragraph. The first indent is exported
  // with its sign, the list indent as a magnitude, so a slot of -120 gives a list indent of 120.
  if ((f & kZnParagraphAttrListIndent) != 0) {
    record.present_b |= 0x04;
    record.list_indent = static_cast<uint16_t>(ListIndentOf(a->indent));
  }
  if ((f & kZnParagraphAttrHGrid) != 0) record.present_b |= 0x08;
  if ((f & kZnParagraphAttrVGrid) != 0) record.present_b |= 0x10;
  if ((f & kZnParagraphAttrBorderColor) != 0) {
    record.present_b |= 0x20;
    record.border_color = a->border_color;
  }
  if ((f & kZnParagraphAttrDontWrap) != 0) record.present_b |= 0x40;
  if ((f & kZnParagraphAttrPadding) != 0) {
    record.present_b |= 0x80;
    record.padding = a->padding;
  }
  if ((f & kZnParagraphAttrMetadata) != 0) {
    record.present_c |= 0x01;
    record.metadata = a->metadata;
  }
  if ((f & kZnParagraphAttrListIndex) != 0) {
    record.present_c |= 0x02;
    record.list_index = a->list_index;
  }
  // Bits 0-1 hold the alignment, 2-5 the list style and 6-9 the depth. Alignment 1, style 2 and
  // depth 3 give 1 + 8 + 192 = 201. The word is filled whatever the flags say; the presence bits
  // tell which parts count.
  record.style = a->GetTextAlign() | a->GetListStyle() << 2 | a->GetListDepth() << 6;
  // The hidden state has no presence bit in the record, so this switch alone carries it to
  // SetAttrsRecord.
  record.switches = a->switches;
  *r_record = record;
}

// Replaces all attributes, including those the record doesn't carry, such as tab alignments. The
// old ones go first, so the record must not hold pointers that GetAttrsRecord gave for this same
// paragraph: they would be freed before they are read.
void ZnParagraph::SetAttrsRecord(const ZnTextParagraphAttrs& record) {
  ClearAttrs();
  ZnParagraphAttrs* a = ZnParagraphAttrsCreate();
  if (a == nullptr) return;
  attrs_ = a;
  a->switches = record.switches & (kZnParagraphSwitchVGrid | kZnParagraphSwitchHGrid | kZnParagraphSwitchDontWrap);
  if ((record.present_a & 0x01) != 0) {
    a->flags |= kZnParagraphAttrTextAlign;
    a->SetTextAlign(record.style & 0x3);
  }
  if ((record.present_a & 0x02) != 0) {
    a->flags |= kZnParagraphAttrListStyle;
    a->SetListStyle((record.style >> 2) & 0xF);
    a->SetListDepth((record.style >> 6) & 0xF);
  }
  if ((record.present_a & 0x04) != 0) {
    a->flags |= kZnParagraphAttrFirstIndent;
    a->indent = record.first_indent;
  }
  if ((record.present_a & 0x08) != 0) {
    a->flags |= kZnParagraphAttrLeftIndent;
    a->left_indent = record.left_indent;
  }
  if ((record.present_a & 0x10) != 0) {
    a->flags |= kZnParagraphAttrRightIndent;
    a->right_indent = record.right_indent;
  }
  if ((record.present_a & 0x20) != 0) {
    a->flags |= kZnParagraphAttrSpaceAbove;
    a->space_above = record.space_above;
  }
  if ((record.present_a & 0x40) != 0) {
    a->flags |= kZnParagraphAttrSpaceBelow;
    a->space_below = record.space_below;
  }
  // The flag and count are set only once the array exists. Without memory the paragraph falls back
  // to the field's tab stops, and the rest of the record is still applied.
  if ((record.present_a & 0x80) != 0 && record.tab_stop_count > 0 && record.tab_stops != nullptr) {
    a->tab_stops = new (std::nothrow) uint16_t[record.tab_stop_count];
    if (a->tab_stops != nullptr) {
      for (uint16_t i = 0; i < record.tab_stop_count; ++i) a->tab_stops[i] = record.tab_stops[i];
      a->tab_stop_count = record.tab_stop_count;
      a->flags |= kZnParagraphAttrTabStops;
    }
  }
  if ((record.present_b & 0x01) != 0) {
    a->flags |= kZnParagraphAttrBackgroundColor;
    a->background_color = record.background_color;
  }
  if ((record.present_b & 0x02) != 0) {
    a->flags |= kZnParagraphAttrBorderWidth;
    a->border_width = record.border_width;
  }
  // The shared slot can hold only one of the two, and the first indent wins. With a first indent
  // of -20 and a list indent of 40, the slot holds -20 and the list indent stays unset.
  if ((record.present_b & 0x04) != 0 && (record.present_a & 0x04) == 0) {
    a->flags |= kZnParagraphAttrListIndent;
    a->indent = static_cast<int16_t>(record.list_indent);
  }
  if ((record.present_b & 0x08) != 0) a->flags |= kZnParagraphAttrHGrid;
  if ((record.present_b & 0x10) != 0) a->flags |= kZnParagraphAttrVGrid;
  if ((record.present_b & 0x20) != 0) {
    a->flags |= kZnParagraphAttrBorderColor;
    a->border_color = record.border_color;
  }
  if ((record.present_b & 0x40) != 0) a->flags |= kZnParagraphAttrDontWrap;
  if ((record.present_b & 0x80) != 0) {
    a->flags |= kZnParagraphAttrPadding;
    a->padding = record.padding;
  }
  // Both are needed: IsHidden reads the switch, while the saved form stores the flag and rebuilds
  // the switch from it on load.
  if ((record.switches & kZnParagraphSwitchHidden) != 0) {
    a->flags |= kZnParagraphAttrHidden;
    a->switches |= kZnParagraphSwitchHidden;
  }
  // The setters work on the record already placed in attrs_. They intern the text and treat empty
  // text or index 0 as unset, even though the presence bit was set.
  if ((record.present_c & 0x01) != 0) SetMetadata(record.metadata);
  if ((record.present_c & 0x02) != 0) SetListIndex(record.list_index);
  // A record that named nothing usable leaves the paragraph with a null attrs_ again.
  FreeAttrsIfEmpty();
}

// ---- Effective values --------------------------------------------------------------------

uint32_t ZnParagraph::GetTextAlign() const {
  if (Has(attrs_, kZnParagraphAttrTextAlign)) return attrs_->GetTextAlign();
  return zn_field_values::TextAlign(owner_);
}

// List style, depth and index have no counterpart in the field: unset means 0, not a lookup
// through owner_.
uint32_t ZnParagraph::GetListStyle() const {
  return Has(attrs_, kZnParagraphAttrListStyle) ? attrs_->GetListStyle() : 0;
}

uint32_t ZnParagraph::GetListDepth() const {
  return Has(attrs_, kZnParagraphAttrListStyle) ? attrs_->GetListDepth() : 0;
}

uint16_t ZnParagraph::GetListIndex() const { return Has(attrs_, kZnParagraphAttrListIndex) ? attrs_->list_index : 0; }

int32_t ZnParagraph::GetSpaceAbove() const {
  return Has(attrs_, kZnParagraphAttrSpaceAbove) ? attrs_->space_above : 0;
}

int32_t ZnParagraph::GetSpaceBelow() const {
  return Has(attrs_, kZnParagraphAttrSpaceBelow) ? attrs_->space_below : 0;
}

int32_t ZnParagraph::GetLeftIndent() const {
  return Has(attrs_, kZnParagraphAttrLeftIndent) ? attrs_->left_indent : 0;
}

int32_t ZnParagraph::GetRightIndent() const {
  return Has(attrs_, kZnParagraphAttrRightIndent) ? attrs_->right_indent : 0;
}

int32_t ZnParagraph::GetBorderWidth() const {
  return Has(attrs_, kZnParagraphAttrBorderWidth) ? attrs_->border_width : 0;
}

int32_t ZnParagraph::GetPadding() const { return Has(attrs_, kZnParagraphAttrPadding) ? attrs_->padding : 0; }

bool ZnParagraph::GetHGrid() const {
  // The flag says that the paragraph decides, the switch what it decides, so an own "off"
  // overrides a field that is on.
  if (Has(attrs_, kZnParagraphAttrHGrid)) return (attrs_->switches & kZnParagraphSwitchHGrid) != 0;
  return zn_field_values::HGrid(owner_);
}

bool ZnParagraph::GetVGrid() const {
  // A list item is never a vertical grid row. This test comes first, so it beats both the
  // paragraph's own switch and the field's.
  if (Has(attrs_, kZnParagraphAttrListStyle)) return false;
  if (Has(attrs_, kZnParagraphAttrVGrid)) return (attrs_->switches & kZnParagraphSwitchVGrid) != 0;
  return zn_field_values::VGrid(owner_);
}

bool ZnParagraph::GetDontWrap() const {
  // A grid row doesn't wrap, even if the paragraph's own setting asks for wrapping.
  if (GetVGrid()) return true;
  if (Has(attrs_, kZnParagraphAttrDontWrap)) return (attrs_->switches & kZnParagraphSwitchDontWrap) != 0;
  return zn_field_values::DontWrap(owner_);
}

bool ZnParagraph::IsHidden() const { return attrs_ != nullptr && (attrs_->switches & kZnParagraphSwitchHidden) != 0; }

ZnStringRef ZnParagraph::GetMetadata() const {
  return Has(attrs_, kZnParagraphAttrMetadata) && attrs_->metadata != nullptr ? attrs_->metadata : kZnEmptyString;
}

int32_t ZnParagraph::GetFirstIndent() const {
  // In a grid row even the paragraph's own first indent is ignored.
  if (GetVGrid()) return 0;
  if (Has(attrs_, kZnParagraphAttrFirstIndent)) return attrs_->indent;
  return zn_field_values::FirstIndent(owner_);
}

int32_t ZnParagraph::GetListIndent() const {
  if (Has(attrs_, kZnParagraphAttrListIndent)) return ListIndentOf(attrs_->indent);
  return DefaultListIndent(owner_);
}

// A negative first indent hangs, and its size is the room for the label: -24 gives 24, while 10
// gives 0. The negation is done in int, so -32768 gives 32768 without overflow. With no own first
// indent, the list indent is used.
int32_t ZnParagraph::GetLabelIndent() const {
  if (Has(attrs_, kZnParagraphAttrFirstIndent)) return attrs_->indent < 0 ? -attrs_->indent : 0;
  return GetListIndent();
}

// The array stays the property of the paragraph or field. x_default is passed on only when the
// field's stops are used; with own stops it is left untouched, so the caller must set it
// beforehand.
const uint16_t* ZnParagraph::GetTabStops(uint16_t* r_count, bool* r_vgrid, uint16_t* x_default) const {
  *r_vgrid = GetVGrid();
  if (Has(attrs_, kZnParagraphAttrTabStops) && attrs_->tab_stop_count > 0) {
    *r_count = attrs_->tab_stop_count;
    return attrs_->tab_stops;
  }
  return zn_field_values::TabStops(owner_, r_count, x_default);
}

const int32_t* ZnParagraph::GetTabAlignments(uint16_t* r_count) const {
  // Unlike the tab stops, an own list of alignments counts even when it is empty, and hides the
  // field's.
  if (Has(attrs_, kZnParagraphAttrTabAlignments)) {
    *r_count = attrs_->tab_alignment_count;
    return attrs_->tab_alignments;
  }
  return zn_field_values::TabAlignments(owner_, r_count);
}

int32_t ZnParagraph::GetCellPadding() const {
  if (Has(attrs_, kZnParagraphAttrPadding)) return attrs_->padding;
  // An own grid setting, on or off, ends the search with 0; only a grid inherited from the field
  // takes its padding from the margin.
  if (Has(attrs_, kZnParagraphAttrVGrid)) return 0;
  if (zn_field_values::VGrid(owner_)) {
    int32_t margin = zn_field_values::LeftMargin(owner_);
    // The left margin less 3, but not below 0: a margin of 8 gives 5, a margin of 2 gives 0.
    return margin < 3 ? 0 : margin - 3;
  }
  return 0;
}

// ---- List numbering --------------------------------------------------------------------

uint32_t ZnParagraph::ListNumber(const ZnParagraph* first) const {
  if (GetListIndex() != 0) return GetListIndex();
  const uint32_t style = GetListStyle();
  const uint32_t depth = GetListDepth();
  uint32_t n = 1;
  if (this == first) return n;
  const ZnParagraph* paragraph = PrevParagraph();
  for (;;) {
    const uint32_t other_style = paragraph->GetListStyle();
    const uint32_t other_depth = paragraph->GetListDepth();
    if (other_style == kZnListStyleNone) break;
    // Deeper items and skipped items at this depth neither count nor end the list.
    const bool passed = other_depth > depth || (other_style == kZnListStyleSkip && other_depth == depth);
    if (!passed) {
      // Another style at this depth, or any item less deep, means that this run of numbers began
      // after it.
      if (other_style != style || other_depth < depth) break;
      // An own index fixes the count from there. If an item has index 5 and two plain items
      // follow, the second of them reaches it with n = 2 and gets 7.
      if (paragraph->GetListIndex() != 0) return n + paragraph->GetListIndex();
      n += 1;
    }
    // Tested after counting, so that first itself is included. The second test ends the walk when
    // it has come round to this paragraph without meeting first.
    if (paragraph == first || paragraph->PrevParagraph() == this) break;
    paragraph = paragraph->PrevParagraph();
  }
  return n;
}

bool ZnParagraph::ListLabel(const ZnParagraph* first, ZnStringRef* r_label) const {
  const uint32_t style = GetListStyle();
  // Relies on the bullet styles having consecutive values from disc to square. A bullet needs no
  // number, so the walk through the list is spared.
  if (style >= kZnListStyleDisc && style <= kZnListStyleSquare) {
    ZnChar bullet = ZnListBulletChar(style);
    return ZnStringCreateWithChars(&bullet, 1, r_label);
  }
  return ZnListLabelText(style, ListNumber(first), r_label);
}
