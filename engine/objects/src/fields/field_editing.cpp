// Editing an open field at its caret: typing, deleting by function,
// return, deleting the selection, and the undo steps these record (a
// deletion with its text or a removed paragraph break, typing that may
// follow the deletion it replaced) with their undoing and redoing.
#include <algorithm>

#include "engine/screen_lock.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects/undo_list.h"

namespace {

// A step of a field's editing in the undo list.
struct FieldUndoRecord : ZnUndoRecord {
  // Offsets here count every paragraph's length plus one unit for its end, the same scale
  // GetCaretOffset and PlaceCaretAtOffset use.
  int32_t start = 0;
  // For a moved step, the offset the text goes back to; Undo swaps it with start, so undoing again
  // moves the text the other way.
  int32_t second = 0;
  // Set when the step removed a bare paragraph break; there is no saved text then, and Undo puts
  // back a "\n".
  bool joined = false;
  // Units the step put in at start. It stays 0 for a deletion, which lets InsertText find typing
  // that follows at start + count.
  int32_t count = 0;
  // The removed styled text, owned.
  ZnParagraph* saved = nullptr;
  ~FieldUndoRecord() override { ZnParagraphRingDelete(saved); }
};

// The units of a ring's text: each paragraph's length and its end, less
// the last end.
int32_t RingLength(const ZnParagraph* ring) { return ring == nullptr ? 0 : ZnField::GetTextLength(ring) - 1; }

// The last record of the undo list when the field made it.
FieldUndoRecord* LastRecordOf(ZnField* field) {
  ZnUndoList* list = ZnUndoList::Get();
  if (list == nullptr || list->IsEmpty()) return nullptr;
  ZnObject* object = nullptr;
  ZnUndoRecord* record = list->Last(&object);
  if (object != field || record == nullptr) return nullptr;
  // This check is what permits the cast below: a record of a kind outside the range may be of
  // another type.
  if (record->kind < kZnFieldUndoDeletion || record->kind > kZnFieldUndoMoved) return nullptr;
  return static_cast<FieldUndoRecord*>(record);
}

// The card the field's stack shows.
ZnCard* CardOf(ZnField& field) {
  ZnStack* stack = ZnStack::From(field.GetStackObject());
  return stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
}

// Takes ownership of the record: it goes to the undo list, or is deleted here when there is no
// list.
void AddRecord(ZnField* field, FieldUndoRecord* record) {
  ZnUndoList* list = ZnUndoList::Get();
  if (list == nullptr) {
    delete record;
    return;
  }
  // Emptying the list first leaves the new record as its one step, so an edit that should extend
  // the last step must change that record in place, as InsertText does.
  list->Clear();
  list->Add(field, record);
}

}  // namespace

// ---- Offsets of the caret ---------------------------------------------------------------------------

int32_t ZnField::GetCaretOffset() const {
  if (view_ == nullptr || focused_ == nullptr) return 0;
  int64_t offset = 0;
  // With paragraphs "abc" and "de" and the caret after the "d", this gives 3 + 1 for the first
  // paragraph and 1 for the caret: 5.
  for (ZnParagraph* paragraph = view_; paragraph != focused_; paragraph = paragraph->NextParagraph()) {
    offset += paragraph->GetLength() + 1;
    // The paragraphs form a ring, so without this stop a focused_ that is not in it would keep the
    // loop running for good.
    if (paragraph->NextParagraph() == view_) break;
  }
  return static_cast<int32_t>(std::min<int64_t>(offset + focused_->GetCaret(), INT32_MAX));
}

void ZnField::PlaceCaretAtOffset(int32_t offset) {
  if (view_ == nullptr) return;
  // A negative offset counts as 0. FindParagraph then turns the field offset into one relative to
  // the paragraph it returns.
  int32_t relative = std::max(offset, 0), relative_end = relative;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &relative, &relative_end, &number);
  if (paragraph == nullptr) return;
  // The old selection must go before focused_ and the marks change, as the new caret may stand in
  // another paragraph.
  Unselect();
  paragraph->SetCaret(relative);
  paragraph->SetMarks(relative, relative, relative);
  focused_ = paragraph;
  focused_top_ = GetParagraphTop(paragraph);
}

void ZnField::SelectUnits(int32_t start, int32_t end) {
  // This also clears the previous selection, and it is the whole result when the range is empty.
  PlaceCaretAtOffset(end);
  if (start == end || view_ == nullptr) return;
  int32_t relative = start, relative_end = end;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &relative, &relative_end, &number);
  selection_start_ = paragraph;
  selection_start_top_ = GetParagraphTop(paragraph);
  bool earlier = false;
  // Both ends are carried from paragraph to paragraph. For "abc" and "def" with 1 to 6, the first
  // gets 1..3 and continues; the ends then become -3 and 2, so the second gets 0..2 and is marked
  // as continued from an earlier one.
  for (;;) {
    const int32_t length = paragraph->GetLength();
    const bool continues = relative_end > length;
    paragraph->SetSelection(std::max(relative, 0), std::min(relative_end, length), earlier, continues);
    // A range that reaches past the text stops at the last paragraph instead of wrapping round to
    // the first.
    if (!continues || paragraph->NextParagraph() == view_) break;
    relative -= length + 1;
    relative_end -= length + 1;
    earlier = true;
    paragraph = paragraph->NextParagraph();
  }
  selection_end_ = paragraph;
  focused_ = paragraph;
  focused_top_ = GetParagraphTop(paragraph);
}

// ---- Deleting and typing --------------------------------------------------------------------------

bool ZnField::DeleteSelection(bool) {
  if (focused_ == nullptr) return false;
  int32_t start = 0, end = 0;
  GetSelectionRange(false, &start, &end, true, false);
  // Callers take false as "nothing was selected"; DeleteByFunction goes on to delete a unit at the
  // caret then.
  if (start == end) return false;
  auto* record = new FieldUndoRecord;
  record->kind = kZnFieldUndoDeletion;
  record->start = start;
  // The copy has to be taken before ReplaceTextRange removes the text, since Undo restores from
  // it. Layout, redraw and the change message are left to the caller.
  record->saved = CopyRangeParagraphs(start, end);
  AddRecord(this, record);
  ReplaceTextRange(0, start, end, kZnEmptyString, true, false);
  PlaceCaretAtOffset(start);
  return true;
}

void ZnField::InsertText(ZnStringRef text) {
  if (text == nullptr || ZnStringIsEmpty(text) || !IsOpen() || focused_ == nullptr) return;
  ZnScreenLock();
  HideCaret();
  // The selection and then the earlier composition text go first, so that the offset read next is
  // the one where the new text belongs.
  DeleteSelection(false);
  RemoveCompositionText();
  const int32_t start = GetCaretOffset();
  ReplaceTextRange(0, start, start, text, true, false);
  const int32_t end = start + static_cast<int32_t>(ZnStringGetLength(text));
  PlaceCaretAtOffset(end);
  SetStateBits(true, kZnFieldStateChanged);
  // Composed text is provisional: it gets no undo step and no change message, and its range is
  // kept so that RemoveCompositionText can take it out before the next piece.
  if (Zncomposition.composing) {
    Zncomposition.start = start;
    Zncomposition.length = end - start;
  } else {
    FieldUndoRecord* last = LastRecordOf(this);
    // Typing joins the last step when it starts where that step ends. An "a" at 5 leaves start 5
    // and count 1, so a "b" at 6 makes the count 2, while typing elsewhere starts a new record.
    if (last != nullptr && (last->kind == kZnFieldUndoDeletion || last->kind == kZnFieldUndoTyping) &&
        last->start + last->count == start) {
      // A deletion at this place turns into typing and keeps its saved text, so one undo removes
      // the typed text and brings back what it replaced.
      if (last->kind == kZnFieldUndoDeletion) {
        last->kind = kZnFieldUndoTyping;
        last->count = end - start;
      } else {
        last->count += end - start;
      }
    } else {
      auto* record = new FieldUndoRecord;
      record->kind = kZnFieldUndoTyping;
      record->start = start;
      record->count = end - start;
      AddRecord(this, record);
    }
  }
  RelayoutAfterEdit();
  RedrawAll();
  ShowCaret(true, true);
  ZnScreenUnlock();
  if (!Zncomposition.composing) NoteTextChanged();
}

void ZnField::DeleteByFunction(uint32_t code) {
  if (!IsOpen() || focused_ == nullptr) return;
  ZnScreenLock();
  HideCaret();
  if (DeleteSelection(false)) {
    FinishEdit();
    ZnScreenUnlock();
    NoteTextChanged();
    return;
  }
  uint32_t unit = code;
  // Code 2 becomes the previous character and codes above 5 the next character; the others pass
  // through as units.
  if (unit == 2 || unit > 5) unit = unit == 2 ? kZnDeletePreviousChar : kZnDeleteNextChar;
  ZnParagraph* deleted = nullptr;
  const int32_t answer = focused_->DeleteByUnit(unit, &deleted);
  auto* record = new FieldUndoRecord;
  record->kind = kZnFieldUndoDeletion;
  // Answer 0 means text within the paragraph was removed, and the record takes over the deleted
  // ring. A negative answer means the caret was at the paragraph's start, a positive one at its
  // end.
  if (answer == 0) {
    record->saved = deleted;
    NoteTextEdited();
  } else {
    ZnParagraphRingDelete(deleted);
    const bool at_start = answer < 0;
    // At the start of the first paragraph or the end of the last there is no break to remove, so
    // the undo list keeps its last step.
    if ((at_start && focused_ == view_) || (!at_start && focused_->NextParagraph() == view_)) {
      delete record;
      ShowCaret(false, false);
      ZnScreenUnlock();
      return;
    }
    // The paragraph break before (or after) the caret goes.
    int32_t break_at = GetCaretOffset();
    // For "abc" and "de" with the caret before "d", the caret offset is 4 and the break is unit 3.
    if (at_start) break_at -= 1;
    ReplaceTextRange(0, break_at, break_at + 1, kZnEmptyString, true, false);
    PlaceCaretAtOffset(break_at);
    record->joined = true;
  }
  // Read after the deletion, because deleting backwards moves the caret and Undo inserts at this
  // offset.
  record->start = GetCaretOffset();
  AddRecord(this, record);
  FinishEdit();
  ZnScreenUnlock();
  NoteTextChanged();
}

void ZnField::DoReturn(uint32_t code) {
  if (!IsOpen() || focused_ == nullptr) return;
  if (HasFlag(kZnFieldFlagAutoTab)) {
    const int32_t visible_bottom = GetRect().y + GetVisibleHeight();
    // With auto tab, return leaves the field when fewer than two caret heights fit from the
    // caret's top down. A caret at 80 of height 16 needs a bottom of 112, so 111 moves the focus
    // on and 112 inserts a break.
    if (visible_bottom < Zncaret.primary.y + 2 * (Zncaret.primary.height + Zncaret.secondary.height)) {
      if (ZnCard* card = CardOf(*this)) card->FocusNext(0);
      return;
    }
  }
  ZnScreenLock();
  HideCaret();
  DeleteSelection(false);
  const int32_t at = GetCaretOffset();
  ReplaceTextRange(0, at, at, ZnSTR("\n"), true, false);
  PlaceCaretAtOffset(at + 1);
  FinishEdit();
  ZnScreenUnlock();
  NoteTextChanged();
  // Code 22 leaves the caret before the new break, where the others leave it at the start of the
  // new paragraph.
  if (code == 22) MoveCaretByFunction(kZnEditCharLeft);
}

void ZnField::RelayoutAfterEdit() {
  // The view stays as it is: only the paragraphs the edit touched lay out.
  RecomputeLayout(false);
  // The layout may have moved the focused paragraph, and the caret is drawn from this stored top.
  if (focused_ != nullptr) focused_top_ = GetParagraphTop(focused_);
}

// Expects a focused paragraph, a hidden caret and a locked screen. The caret comes back last,
// after layout has settled its place; callers send NoteTextChanged once the screen is unlocked.
void ZnField::FinishEdit() {
  SetStateBits(true, kZnFieldStateChanged);
  RelayoutAfterEdit();
  focused_top_ = GetParagraphTop(focused_);
  RedrawAll();
  ShowCaret(true, true);
}

// ---- Undo ---------------------------------------------------------------------------------------------

void ZnField::Undo(void* data) {
  auto* base = static_cast<ZnUndoRecord*>(data);
  if (base == nullptr || base->kind < kZnFieldUndoDeletion || base->kind > kZnFieldUndoMoved) {
    ZnControl::Undo(data);
    return;
  }
  if (!IsOpen()) return;
  auto* record = static_cast<FieldUndoRecord*>(base);
  ZnScreenLock();
  HideCaret();
  if ((GetState() & kZnObjectStateFocused) == 0) {
    if (ZnCard* card = CardOf(*this)) card->FocusOnControl(this);
  }
  // The record is turned into its own opposite rather than used up, so calling Undo with it again
  // redoes the edit.
  switch (record->kind) {
    case kZnFieldUndoTyping:
    case kZnFieldUndoMoved: {
      // Copied before removal, as this text becomes saved for the next call. With "xy" typed at 5
      // over "abc", undo takes out 5..7, inserts "abc", sets count to 3 and saves "xy"; the next
      // call replaces 5..8 with "xy".
      ZnParagraph* copy = CopyRangeParagraphs(record->start, record->start + record->count);
      ReplaceTextRange(0, record->start, record->start + record->count, kZnEmptyString, true, false);
      record->count = 0;
      const int32_t insert_at = record->kind == kZnFieldUndoMoved ? record->second : record->start;
      PlaceCaretAtOffset(insert_at);
      if (record->saved != nullptr) {
        InsertParagraphsAtCaret(record->saved);
        record->count = RingLength(record->saved);
        SelectUnits(insert_at, insert_at + record->count);
      }
      // The old ring is freed after its text has been inserted and measured, and the copy takes
      // its place.
      ZnParagraphRingDelete(record->saved);
      record->saved = copy;
      if (record->kind == kZnFieldUndoMoved) std::swap(record->start, record->second);
      break;
    }
    case kZnFieldUndoDeletion:
      PlaceCaretAtOffset(record->start);
      if (record->saved != nullptr) {
        InsertParagraphsAtCaret(record->saved);
        SelectUnits(record->start, record->start + RingLength(record->saved));
      } else if (record->joined) {
        ReplaceTextRange(0, record->start, record->start, ZnSTR("\n"), true, false);
        SelectUnits(record->start, record->start + 1);
      }
      // Undoing the undone deletion deletes again.
      record->kind = kZnFieldUndoDeletionUndone;
      break;
    case kZnFieldUndoDeletionUndone: {
      // Only the length is needed here: saved stays in the record in both directions, and a
      // removed break counts as one unit.
      const int32_t length = record->saved != nullptr ? RingLength(record->saved) : record->joined ? 1 : 0;
      ReplaceTextRange(0, record->start, record->start + length, kZnEmptyString, true, false);
      PlaceCaretAtOffset(record->start);
      record->kind = kZnFieldUndoDeletion;
      break;
    }
    default:
      break;
  }
  SetStateBits(true, kZnFieldStateChanged);
  RelayoutAfterEdit();
  if (focused_ != nullptr) focused_top_ = GetParagraphTop(focused_);
  RedrawAll();
  ShowCaret(true, true);
  ZnScreenUnlock();
  NoteTextChanged();
}

// ---- Compositions ---------------------------------------------------------------------------------

void ZnField::RemoveCompositionText() {
  if (!Zncomposition.composing) return;
  if (Zncomposition.length > 0) {
    ReplaceTextRange(0, Zncomposition.start, Zncomposition.start + Zncomposition.length, kZnEmptyString, true, false);
    PlaceCaretAtOffset(Zncomposition.start);
    SetStateBits(true, kZnFieldStateChanged);
  }
  // The composing flag is left set, so InsertText can record the range of the text that replaces
  // this one.
  Zncomposition.length = 0;
  Zncomposition.cursor = 0;
}
