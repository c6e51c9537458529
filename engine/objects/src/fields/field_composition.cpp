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
  if (!IsOpen() || focused_ == nullptr) return ZnRectangle32{0, 0, 0, 0};
  int32_t start = 0, end = 0;
  if (!GetCompositionRange(&start, &end)) {
    start = end = GetCaretOffset();
  }
  int32_t first = start, last = end;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &first, &last, &number);
  if (paragraph != focused_) return ZnRectangle32{0, 0, 0, 0};
  const ZnTextRect left = focused_->GetCaretRect(first, fixed_height_, false, 0);
  const ZnTextRect right = focused_->GetCaretRect(last, fixed_height_, false, 0);
  const ZnRectangle& field_rect = GetRect();
  const int32_t border = GetBorderWidth();
  const int32_t x = field_rect.x + border + left.x + GetLeftMargin() - hscroll_;
  const int32_t y = focused_top_ + border + field_rect.y + left.y;
  const int32_t width = right.y == left.y && right.x > left.x ? right.x - left.x : 0;
  return ZnRectangle32{x, y, width, left.height};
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
