// The text selection of fields as the select, copy, cut, paste and delete
// statements use it: the selected field is the one that last took a text
// selection and still holds the focus for it.
#include "editing/object_editing.h"

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "fields/clipboard_styled_text.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/field.h"
#include "objects/selection_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kErrorNotOpen = 93;
constexpr uint32_t kSelectAfter = 1;
constexpr uint32_t kSelectBefore = 4;

// The selected field with its selection in units; null when no open field
// holds a text selection.
ZnField* FieldWithSelection(int32_t* r_start, int32_t* r_end) {
  ZnField* field = ZnField::From(Znfocusedfield.Get());
  if (field == nullptr || !field->IsOpen()) return nullptr;
  // A bare caret passes too, with start equal to end. Delete and copy turn that case away
  // themselves, while paste inserts there.
  if (!field->GetSelectionRange(false, r_start, r_end, false, false)) return nullptr;
  return field;
}

// Swaps the units from start to end for the text and leaves a caret behind it: three units put
// over 5 to 9 leave the caret at 8. On failure the pending error is dropped, so the caller learns
// of it only through false.
bool ReplaceSelection(ZnField* field, int32_t start, int32_t end, ZnStringRef text) {
  if (!field->ReplaceTextRange(field->CurrentCardId(), start, end, text, false, true)) {
    ZnExecDropPendingError();
    return false;
  }
  // The caret follows what took the selection's place.
  const auto caret = static_cast<int32_t>(start + ZnStringGetLength(text));
  field->SelectRange(caret, caret, false, false);
  field->NoteTextChanged();
  return true;
}

}  // namespace

void ZnObjectsEditing::SelectFieldText(ZnExecContext& context, ZnObjectBase* target, uint32_t kind, uint32_t start,
                                       uint32_t end) {
  ZnField* field = ZnField::From(target);
  if (field == nullptr) return;
  // A closed field is an error only if it has a parent; one without, as templates are, is let
  // through.
  if (!field->IsOpen() && field->GetParent() != nullptr) {
    ZnExecContextThrow(context, kErrorNotOpen, nullptr);
    return;
  }
  if (kind == kSelectAfter) start = end;
  if (kind == kSelectBefore) end = start;
  // SelectRange takes signed positions, so larger values are cut to the highest one; 4000000000
  // would otherwise turn negative.
  constexpr uint32_t kLargest = 2147483647;
  field->SelectRange(static_cast<int32_t>(start > kLargest ? kLargest : start),
                     static_cast<int32_t>(end > kLargest ? kLargest : end), true, false);
}

void ZnObjectsEditing::SelectEmpty() {
  if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(true);
  // The selected field drops its text selection and the focus.
  ZnField* field = ZnField::From(Znfocusedfield.Get());
  if (field == nullptr) return;
  field->Unselect();
  // Cleared before FocusOut, so anything that runs from there already finds no selected field.
  Znfocusedfield.Set(nullptr);
  if ((field->GetState() & kZnObjectStateFocused) != 0) field->FocusOut();
}

// Selecting all goes to the entry field's text if the button has one, otherwise to the first menu
// line. An offset selects the menu line it falls in.
void ZnObjectsEditing::SelectButtonText(ZnExecContext& context, ZnObjectBase* target, bool all, uint32_t offset) {
  ZnButton* button = ZnButton::From(target);
  if (button == nullptr) return;
  if (!button->IsOpen() && button->GetParent() != nullptr) {
    ZnExecContextThrow(context, kErrorNotOpen, nullptr);
    return;
  }
  if (all) {
    if (ZnField* entry = button->GetEntryField()) {
      constexpr uint32_t kSelectRange = 3;
      constexpr uint32_t kWholeText = 2147483647;
      // Kind 3 is neither before nor after, so both ends are kept and the range is not reduced to
      // a caret.
      SelectFieldText(context, entry, kSelectRange, 0, kWholeText);
      return;
    }
    ZnStringRef label = button->GetLabel();
    if (label == nullptr || ZnStringGetLength(label) == 0) return;
    button->SetMenuHistory(1);
    return;
  }
  // The line that holds the offset: one more than the line ends before it.
  ZnStringRef text = button->GetMenuString();
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  uint32_t line = 1;
  for (uint32_t index = 0; index < offset && index < length; ++index)
    if (ZnStringGetCharAtIndex(text, index) == '\n') line += 1;
  button->SetMenuHistory(static_cast<uint16_t>(line > 65535 ? 65535 : line));
}

ZnObjectBase* ZnObjectsEditing::SelectedField() {
  ZnField* field = ZnField::From(Znfocusedfield.Get());
  return field != nullptr && field->IsOpen() ? field : nullptr;
}

bool ZnObjectsEditing::DeleteSelectedFieldText() {
  int32_t start = 0;
  int32_t end = 0;
  ZnField* field = FieldWithSelection(&start, &end);
  if (field == nullptr || start == end) return false;
  return ReplaceSelection(field, start, end, kZnEmptyString);
}

bool ZnObjectsEditing::CopySelectedFieldText(bool cut) {
  int32_t start = 0;
  int32_t end = 0;
  ZnField* field = FieldWithSelection(&start, &end);
  if (field == nullptr || start == end) return false;
  // The copy comes before the cut, so the text is removed only once it has reached the clipboard.
  if (!field->CopySelection()) {
    ZnResultSetToCString("unable to write to clipboard");
    // Still true, since there was a selection to handle; the failure is told through the result.
    return true;
  }
  if (cut) ReplaceSelection(field, start, end, kZnEmptyString);
  return true;
}

bool ZnObjectsEditing::PasteClipboardIntoSelectedField() {
  int32_t start = 0;
  int32_t end = 0;
  ZnField* field = FieldWithSelection(&start, &end);
  if (field == nullptr || Znclipboard == nullptr) return false;
  if (!Znclipboard->Lock()) {
    ZnExecDropPendingError();
    return false;
  }
  ZnParagraph* ring = ZnClipboardCopyAsParagraphs(*Znclipboard, field);
  // Unlocked before the ring is checked, so the clipboard is released whether or not the
  // conversion worked.
  Znclipboard->Unlock();
  if (ring == nullptr) {
    ZnExecDropPendingError();
    return false;
  }
  // Each paragraph counts one more for the line end between them.
  const int32_t length = ZnField::GetTextLength(ring) - 1;
  if (!field->SetParagraphsForCard(ring, field->CurrentCardId(), start, end, false)) {
    ZnExecDropPendingError();
    return false;
  }
  // The caret goes behind the pasted text. Paragraphs ab and cd count 3 each, less 1 for the
  // missing last line end, so it lands at start + 5.
  field->SelectRange(start + length, start + length, false, false);
  field->NoteTextChanged();
  return true;
}

// Copies by selecting the range first, which replaces any selection the field had.
bool ZnObjectsEditing::CopyFieldTextRange(ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end) {
  ZnField* field = ZnField::From(object);
  if (field == nullptr || !field->IsOpen() || (part != 0 && part != field->CurrentCardId())) return false;
  constexpr uint32_t kLargest = 2147483647;
  // Only the end needs the cap: the next test then refuses a start at or beyond it, so both casts
  // stay in range.
  if (end > kLargest) end = kLargest;
  if (start >= end) return false;
  field->SelectRange(static_cast<int32_t>(start), static_cast<int32_t>(end), false, false);
  if (field->CopySelection()) return true;
  ZnExecDropPendingError();
  return false;
}
