// Where text is in the field: the paragraphs of a range of offsets or of
// lines, the paragraph at a height, the card rectangle of a range on one
// line and the point of a character, the range under a card point, and
// copies of ranges and of the selection as paragraphs, inserted again at
// the caret.
#include <new>

#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/stack_file.h"
#include "objects/styled_text.h"
#include "script/exec_context_ops.h"

namespace {

// Each paragraph counts its length plus one for the break after it, so with lengths 3 and 5 the
// third paragraph starts at 4 + 6 = 10. The sum runs in 64 bits and is capped at INT32_MAX.
int32_t OffsetOf(const ZnParagraph* ring, const ZnParagraph* target) {
  int64_t offset = 0;
  for (const ZnParagraph* paragraph = ring; paragraph != target;) {
    offset += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
    // Back at the ring's head the target was not found; without this stop the walk would circle
    // for good. The result is then the sum over the whole ring.
    if (paragraph == ring) break;
  }
  return offset > INT32_MAX ? INT32_MAX : static_cast<int32_t>(offset);
}

}  // namespace

// ---- Ranges ---------------------------------------------------------------------------------

void ZnField::FindParagraphRange(int32_t first, int32_t last, ZnParagraph** r_first, uint32_t* r_first_number,
                                 ZnParagraph** r_last, uint32_t* r_last_number) {
  int32_t start = first;
  int32_t end = last;
  *r_first = FindParagraph(view_, &start, &end, r_first_number);
  // FindParagraph rewrites the offsets it is given into offsets inside the paragraph it finds, so
  // both are loaded afresh before the second lookup.
  start = last;
  end = last;
  *r_last = FindParagraph(view_, &start, &end, r_last_number);
}

// Lines here are whole paragraphs, counted from 1, not the wrapped lines of the layout. A number
// outside the field leaves its result null, so callers must test both.
void ZnField::FindLineRange(uint32_t first, uint32_t last, ZnParagraph** r_first, ZnParagraph** r_last) {
  *r_first = *r_last = nullptr;
  uint32_t number = 1;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    if (number == first) *r_first = paragraph;
    if (number == last) *r_last = paragraph;
    number += 1;
  });
}

// Adds up paragraph heights from the top of the text and gives the offset at which the paragraph
// covering the height starts. A negative height gives the first paragraph, as does an empty view's
// 0.
int32_t ZnField::CharOffsetAtHeight(int32_t height) {
  int64_t top = 0;
  int32_t offset = 0;
  ZnParagraph* paragraph = view_;
  if (paragraph == nullptr) return 0;
  do {
    const int64_t bottom = top + paragraph->GetHeight(fixed_height_);
    if (height < bottom) return offset;
    top = bottom;
    offset += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != view_);
  // Past the bottom the answer is the start of the last paragraph. With lengths 3 and 5 the loop
  // ends at offset 10, and 10 - 5 - 1 = 4 is where the second one starts.
  return offset - view_->PrevParagraph()->GetLength() - 1;
}

// ---- Geometry -------------------------------------------------------------------------------

bool ZnField::GetRangeRect(int32_t* x_start, int32_t* x_end, ZnRectangle* r_rect) {
  if (view_ == nullptr) return false;
  // Despite their names these are character offsets of the field, not x positions. From the lookup
  // on, start and end count inside the paragraph.
  int32_t start = *x_start;
  int32_t end = *x_end;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &start, &end, &number);
  // The range ends on the line of its start.
  int32_t line_start = 0;
  int32_t line_end = 0;
  paragraph->LineRangeAt(start, &line_start, &line_end);
  // Clips the range to one line: on a line of offsets 0 to 10, a range 4 to 25 becomes 4 to 10.
  // The second test turns a range that came out reversed into an empty one at start.
  if (end > line_end) end = line_end;
  if (end < start) end = start;
  int32_t left = start;
  int32_t right = end;
  // The extremes start out crossed, so that if no extent is found max_x stays below min_x and the
  // width below comes out as 0 rather than negative.
  int32_t min_x = 0x7fff;
  int32_t max_x = 0;
  paragraph->GetRangeExtents(&left, &right, &min_x, &max_x);
  int32_t caret_x = 0;
  int32_t line_top = 0;
  paragraph->GetCaretPoint(start, fixed_height_, &caret_x, &line_top);
  const int32_t top = GetParagraphTop(paragraph);
  const int32_t x = GetContentOriginX() + min_x;
  const int32_t y = GetContentOriginY() + top + line_top - paragraph->TopSpace();
  const int32_t width = max_x > min_x ? max_x - min_x : 0;
  const uint32_t height = paragraph->LineHeightAt(start, fixed_height_);
  *r_rect = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width > 65535 ? 65535 : width),
             static_cast<uint16_t>(height > 65535 ? 65535 : height)};
  // The caller gets the clipped range back in field offsets, so it can go on with the rest of a
  // longer range from where this line stopped.
  const int32_t base = OffsetOf(view_, paragraph);
  *x_start = base + start;
  *x_end = base + end;
  return true;
}

// Looks the offset up as an empty range and writes the caret point as "x,y" in card coordinates:
// content origin, plus paragraph top, plus the place inside the paragraph. A field without text
// gives the empty string and does not count as a failure.
bool ZnField::GetCharLocation(int32_t offset, ZnStringRef* r_text) {
  if (view_ == nullptr) return ZnStringCopy(kZnEmptyString, r_text);
  int32_t start = offset;
  int32_t end = offset;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &start, &end, &number);
  int32_t x = 0;
  int32_t y = 0;
  paragraph->GetCaretPoint(start, fixed_height_, &x, &y);
  return ZnStringFormat(r_text, "%d,%d", GetContentOriginX() + x, GetContentOriginY() + GetParagraphTop(paragraph) + y);
}

bool ZnField::LocateAtPoint(int32_t x, int32_t y, bool whole_line, bool list_as_line, bool require_inside, bool extend,
                            int32_t* r_start, int32_t* r_end, bool word, bool at_line_end) {
  *r_start = *r_end = 0;
  if (view_ == nullptr) return false;
  const int32_t local_x = x - GetContentOriginX();
  const int32_t local_y = y - GetContentOriginY();
  // The search starts at the first visible paragraph, not at the top of the text, so a point above
  // it lands in that paragraph. top and offset have to begin at the same paragraph.
  ZnParagraph* paragraph = first_visible_ != nullptr ? first_visible_ : view_;
  int32_t top = GetParagraphTop(paragraph);
  int32_t offset = OffsetOf(view_, paragraph);
  for (;;) {
    const int32_t bottom = top + static_cast<int32_t>(paragraph->GetHeight(fixed_height_));
    if (local_y < bottom) break;
    if (paragraph->NextParagraph() == view_) {
      // The loop itself refuses just the points below the last paragraph. Callers that need a
      // character under the point also test for an empty range, as PressLinkAt does.
      if (require_inside) return false;
      break;
    }
    top = bottom;
    offset += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
  }
  const bool last = paragraph->NextParagraph() == view_;
  if (whole_line || (list_as_line && HasFlag(kZnFieldFlagListBehavior))) {
    *r_start = offset;
    *r_end = offset + paragraph->GetLength();
    // Takes in the paragraph break, which the last paragraph lacks: one at offset 4 with length 5
    // gives 4 to 9, or 4 to 10 when extended. Lists keep to the text of the line.
    if (extend && !last && !HasFlag(kZnFieldFlagListBehavior)) *r_end += 1;
    return true;
  }
  int32_t start = 0;
  int32_t end = 0;
  paragraph->LocateAtPoint(local_x, local_y - top, fixed_height_, word, !at_line_end, &start, &end);
  *r_start = offset + start;
  *r_end = offset + end;
  return true;
}

// ---- Copies of paragraphs -------------------------------------------------------------------

ZnParagraph* ZnField::CopyRangeParagraphs(int32_t start, int32_t end) {
  if (view_ == nullptr || end < start) return nullptr;
  ZnParagraph* ring = nullptr;
  int32_t offset = 0;
  bool ok = true;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    const int32_t length = paragraph->GetLength();
    const int32_t from = start - offset;
    const int32_t to = end - offset;
    // Both bounds are inclusive, so that a break at the edge of the range survives as an empty
    // part. With lengths 3 and 5, the range 1 to 4 gives characters 1 to 3 of the first paragraph
    // and an empty copy of the second.
    if (ok && to >= 0 && from <= length) {
      ZnParagraph* part = paragraph->CopyRange(from < 0 ? 0 : from, to > length ? length : to);
      if (part == nullptr) {
        ok = false;
      } else {
        part->SetOwner(this);
        part->AppendTo(ring);
      }
    }
    offset += length + 1;
  });
  if (!ok) ZnParagraphRingDelete(ring);
  return ring;
}

// In a list the hilited lines need not be neighbours, so whole paragraphs are gathered by their
// hilite and not by a range. Elsewhere the selection range is copied, and an empty one gives null.
ZnParagraph* ZnField::CopySelectedParagraphs() {
  if (view_ == nullptr) return nullptr;
  if (HasFlag(kZnFieldFlagListBehavior)) {
    ZnParagraph* ring = nullptr;
    ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
      if (!paragraph->IsWholeSelected()) return;
      auto* copy = new (std::nothrow) ZnParagraph(*paragraph);
      if (copy != nullptr) copy->AppendTo(ring);
    });
    return ring;
  }
  int32_t start = 0;
  int32_t end = 0;
  if (!GetSelectionRange(false, &start, &end, true, false) || start == end) return nullptr;
  return CopyRangeParagraphs(start, end);
}

bool ZnField::GetSelectedStyledData(ZnDataRef* r_data) {
  *r_data = nullptr;
  ZnStyledText styled;
  styled.SetHolder(this);
  styled.SetParagraphs(CopySelectedParagraphs());
  ZnIOHandle* handle = nullptr;
  if (!ZnSHandleCreateForMemory(&handle)) return false;
  const bool saved = styled.Save(handle, false, false, kZnStackFileVersionNewest) == kZnIOStatusOk;
  void* bytes = nullptr;
  uint32_t length = 0;
  // The buffer is taken and the handle closed before the result of the save is looked at, so a
  // failed save still gives up both.
  if (ZnSHandleTakeBufferAndClose(handle, &bytes, &length) != kZnIOStatusOk) return false;
  const bool made = saved && ZnDataCreateWithBytes(static_cast<const uint8_t*>(bytes), length, r_data);
  ZnMemoryDeallocate(bytes);
  return made;
}

bool ZnField::InsertParagraphsAtCaret(const ZnParagraph* ring) {
  if (!IsOpen() || view_ == nullptr || focused_ == nullptr || ring == nullptr) return false;
  NoteTextEdited();
  // The selection goes first; the copies go in at the caret, the first
  // joined to the text before it and the last to the text after it.
  int32_t start = 0;
  int32_t end = 0;
  if (GetSelectionRange(false, &start, &end, true, false) && start != end) {
    if (!ReplaceTextRange(0, start, end, kZnEmptyString, true, false)) return false;
  }
  // The caret is read after the selection is gone, since the removal changes the text it stands
  // in. The given ring is copied and stays the caller's.
  ZnParagraph* at = focused_;
  const int32_t caret = at->GetCaret();
  ZnParagraph* copies = ZnParagraphRingCopy(ring, this);
  if (copies == nullptr) return false;
  ZnParagraph* after = at->SplitAt(caret);
  ZnParagraph* last = copies->PrevParagraph();
  // Taken before the joins, because the text after the caret is later joined to this same
  // paragraph and would be counted too.
  const int32_t last_length = last->GetLength();
  ZnFont* font = GetFont();
  ZnParagraphRingEach(copies, [&](ZnParagraph* paragraph) { paragraph->Open(font); });
  const bool several = copies->NextParagraph() != copies;
  // The ring goes in in its order: its last paragraph leads the splice.
  last->InsertBefore(after != nullptr ? after : at->NextParagraph());
  // With "ab|cd" and the copies "X" and "YZ", the result is "abX" and "YZcd" with the caret at 2
  // in the second. With "X" alone it is "abXcd" and the caret at 2 + 1 = 3.
  const int32_t joined_at = at->GetLength();
  at->JoinNext(false);
  ZnParagraph* end_paragraph = several ? last : at;
  const int32_t caret_after = several ? last_length : joined_at + last_length;
  if (after != nullptr) end_paragraph->JoinNext(true);
  end_paragraph->SetCaret(caret_after);
  end_paragraph->SetMarks(caret_after, caret_after, caret_after);
  focused_ = end_paragraph;
  SetStateBits(true, kZnFieldStateChanged);
  RecomputeLayout(false);
  // The paragraph's top depends on the heights above it, so it is read after the layout has been
  // recomputed.
  focused_top_ = GetParagraphTop(focused_);
  RedrawAll();
  return true;
}
