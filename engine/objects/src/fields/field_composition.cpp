// The input-method composition of the focused field: its start, the
// composed length, the cursor inside it and the range being converted.
// The composed text itself arrives as typing.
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
