// The input-method composition of the focused field: its start, the
// composed length, the cursor inside it and the range being converted.
// The composed text itself arrives as typing.
#include <algorithm>
#include <cstdint>

#include "objects/field.h"

ZnFieldComposition Zncomposition;

void ZnField::StartComposition() {
  if (Zncomposition.composing) return;
  Zncomposition.composing = true;
  Zncomposition.length = 0;
  Zncomposition.cursor = 0;
  Zncomposition.converting_start = Zncomposition.converting_end = 0;
  int32_t start = 0, end = 0;
  GetSelectionRange(false, &start, &end, false, false);
  Zncomposition.start = start;
}

void ZnField::SetCompositionCursorOffset(int32_t offset) { Zncomposition.cursor = offset; }

void ZnField::SetCompositionCursorOffset(uint32_t offset) {
  Zncomposition.cursor = static_cast<int32_t>(std::min<uint32_t>(offset / 2, INT32_MAX));
  if (Zncomposition.composing && Znfocusedfield.Get() == this) ShowCaret(false, false);
}

ZnRectangle32 ZnField::GetCompositionRect() {
  ZnRectangle32 rect = {0, 0, 0, 0};
  return GetCompositionRect(-1, &rect) ? rect : ZnRectangle32{0, 0, 0, 0};
}

bool ZnField::GetCompositionRect(int32_t offset, ZnRectangle32* r_rect) {
  *r_rect = ZnRectangle32{0, 0, 0, 0};
  int32_t start = 0, end = 0;
  if (!IsOpen() || view_ == nullptr || !GetCompositionRange(&start, &end)) return false;
  if (offset > end - start) return false;
  if (end == start && focused_ == nullptr) return false;
  // The paragraph and index of the offset; the caret is the focused
  // paragraph's. A composition that wraps ends on a later line than it
  // starts, and the rectangle is on the line of the offset.
  ZnParagraph* paragraph = focused_;
  int32_t index = -1;
  if (offset >= 0) {
    int32_t at = start + offset, at_end = at;
    uint32_t number = 0;
    paragraph = FindParagraph(view_, &at, &at_end, &number);
    index = at;
  }
  if (paragraph == nullptr) return false;
  const ZnTextRect caret = paragraph->GetCaretRect(index, fixed_height_, false, 0);
  const int32_t top = paragraph == focused_ ? focused_top_ : GetParagraphTop(paragraph);
  // Paragraph to card coordinates, as the caret itself is placed.
  const ZnRectangle& field_rect = GetRect();
  const int32_t border = GetBorderWidth();
  r_rect->x = field_rect.x + border + caret.x + GetLeftMargin() - hscroll_ - 2;
  r_rect->y = top + border + field_rect.y + caret.y - 6;
  r_rect->width = caret.width;
  r_rect->height = caret.height;
  return true;
}

void ZnField::SetCompositionConvertingRange(int32_t start, int32_t end) {
  Zncomposition.converting_start = start;
  Zncomposition.converting_end = end;
}

bool ZnField::GetCompositionRange(int32_t* r_start, int32_t* r_end) const {
  *r_start = *r_end = 0;
  if (!Zncomposition.composing || Znfocusedfield.Get() != this) return false;
  *r_start = Zncomposition.start;
  *r_end = Zncomposition.start + Zncomposition.length;
  return true;
}
