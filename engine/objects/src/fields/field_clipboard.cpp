// A field's selection on the engine clipboard and back: copying and cutting
// put the selected styled text and its plain text on the clipboard, pasting
// puts the clipboard's styled text (or its plain text) in place of the
// selection; a middle-button paste of the selection clipboard's text goes
// through "keyDown" and "keyUp" character by character.
#include "fields/clipboard_styled_text.h"

#include "engine/clipboard.h"
#include "engine/screen_lock.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/object_blobs.h"
#include "objects/styled_text.h"
#include "script/exec_context_ops.h"

#include <vector>

namespace {

// Whether the field's selection went onto the clipboard: its styled text
// (which brings its plain text along), else its plain text alone.
bool PutSelection(ZnField& field, ZnClipboard* clipboard) {
  if (clipboard == nullptr) return false;
  // The styled text as the clipboards keep it: the objects block of one
  // styled-text object.
  ZnDataRef styled = nullptr;
  ZnStyledText object;
  object.SetHolder(&field);
  // The copies resolve their runs' fonts against the field, as the font
  // table of the record is made from the field's.
  ZnParagraph* copies = field.CopySelectedParagraphs();
  ZnParagraphRingEach(copies, [&field](ZnParagraph* paragraph) { paragraph->SetOwner(&field); });
  object.SetParagraphs(copies);
  const bool has_styled = ZnObjectsToData(&object, 0, &styled);
  if (!has_styled) ZnExecDropPendingError();
  ZnStringRef plain = nullptr;
  if (!has_styled && !field.GetSelectedText(&plain)) {
    ZnExecDropPendingError();
    return false;
  }
  bool done = clipboard->Lock();
  done = done && clipboard->Clear() && (has_styled ? clipboard->AddStyledText(styled) : clipboard->AddText(plain));
  clipboard->Unlock();
  ZnValueRelease(styled);
  ZnValueRelease(plain);
  if (!done) ZnExecDropPendingError();
  return done;
}

}  // namespace

bool ZnField::CopySelection() {
  int32_t start = 0, end = 0;
  if (!GetSelectionRange(false, &start, &end, true, false) || start == end) return false;
  return PutSelection(*this, Znclipboard);
}

bool ZnField::PutSelectionOnDragboard() {
  int32_t start = 0, end = 0;
  if (!GetSelectionRange(false, &start, &end, true, false) || start == end) return false;
  return PutSelection(*this, Zndragboard);
}

void ZnField::CutSelection() {
  if (!IsOpen() || !CopySelection()) return;
  ZnScreenLock();
  HideCaret();
  DeleteSelection(true);
  FinishEdit();
  ZnScreenUnlock();
  NoteTextChanged();
}

void ZnField::PasteClipboard() {
  if (!IsOpen() || focused_ == nullptr || Znclipboard == nullptr) return;
  if (!Znclipboard->Lock()) {
    ZnExecDropPendingError();
    return;
  }
  ZnParagraph* ring = ZnClipboardCopyAsParagraphs(*Znclipboard, this);
  Znclipboard->Unlock();
  if (ring == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  ZnScreenLock();
  HideCaret();
  DeleteSelection(false);
  InsertParagraphsAtCaret(ring);
  ZnParagraphRingDelete(ring);
  FinishEdit();
  ZnScreenUnlock();
  NoteTextChanged();
}

void ZnField::PasteText(ZnStringRef text) {
  if (text == nullptr || ZnStringIsEmpty(text) || !IsOpen()) return;
  if (Znfocusedfield.Get() == this) Unselect();
  ZnObjectRef self;
  self.Set(this);
  ZnStringRef kept = text;
  ZnValueRetain(kept);
  const uint32_t length = ZnStringGetLength(text);
  if (length < 32) {
    // Each character passes through the scripts: a handled "keyDown" drops it.
    std::vector<ZnChar> accepted;
    for (uint32_t i = 0; i < length; ++i) {
      const ZnChar unit = ZnStringGetCharAtIndex(text, i);
      ZnStringRef one = nullptr;
      if (!ZnStringCreateWithChars(&unit, 1, &one)) {
        ZnExecDropPendingError();
        continue;
      }
      const bool handled = SendMessageWithValue(ZnNAME("keyDown"), one) == kZnExecStatusNormal;
      if (self.Get() == nullptr) {
        ZnValueRelease(one);
        ZnValueRelease(kept);
        return;
      }
      if (!handled) accepted.push_back(unit);
      SendMessageWithValue(ZnNAME("keyUp"), one);
      ZnValueRelease(one);
      if (self.Get() == nullptr) {
        ZnValueRelease(kept);
        return;
      }
    }
    ZnValueRelease(kept);
    kept = nullptr;
    if (!ZnStringCreateWithChars(accepted.data(), static_cast<uint32_t>(accepted.size()), &kept)) {
      ZnExecDropPendingError();
      return;
    }
  }
  if (focused_ != nullptr && !ZnStringIsEmpty(kept)) {
    const int32_t at = GetCaretOffset();
    ReplaceTextRange(0, at, at, kept, true, false);
    PlaceCaretAtOffset(at + static_cast<int32_t>(ZnStringGetLength(kept)));
    SetStateBits(true, kZnFieldStateChanged);
    RecomputeLayout(false);
    focused_top_ = GetParagraphTop(focused_);
  }
  RedrawAll();
  ZnValueRelease(kept);
}
