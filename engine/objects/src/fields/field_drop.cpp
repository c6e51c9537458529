// A field as the place a drag of text ends: the drop state while a drag with
// text is over an unlocked field, the drop caret that follows the pointer
// (the selection stays as it was) and scrolls the field while the pointer
// is beyond its text, the drag action the modifier keys choose, and the
// dropped text going in at the drop caret.
#include "objects/field.h"

#include "engine/clipboard.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "fields/clipboard_styled_text.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kStateSelecting = 0x2000;
constexpr uint16_t kCommand = 0x02, kOption = 0x04;

// One drag at a time: where its caret stands.
int32_t g_drop_position = 0;

// The action a drop would have now: a copy, unless moving is allowed and
// asked for (option held; for a drag that began in the engine, command not
// held).
uint32_t ChosenAction() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  const bool own = dispatch != nullptr && dispatch->IsDragging();
  const bool moving = own ? (Znmodifiers & kCommand) == 0 : (Znmodifiers & kOption) != 0;
  return moving && (Znallowabledragactions & kZnDragActionMove) != 0 ? kZnDragActionMove : kZnDragActionCopy;
}

}  // namespace

bool ZnField::AcceptsTextDrop() {
  return !HasFlag(kZnFieldFlagLockText) && Zndragboard != nullptr && Zndragboard->HasAnyText();
}

void ZnField::StartDropTarget(int32_t x, int32_t y) {
  SetStateBits(false, 0x20);
  SetStateBits(true, kZnFieldStateDropTarget);
  Zndragaction = kZnDragActionCopy;
  TrackDropTarget(x, y);
  // The drop caret scrolls the field while the pointer rests beyond its
  // text ("internal2", until the drag leaves or drops).
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znsyncrate))
    ZnExecDropPendingError();
}

void ZnField::TrackDropTarget(int32_t x, int32_t y) {
  if (!IsDropTarget() || !IsOpen() || view_ == nullptr) return;
  int32_t start = 0, end = 0;
  // Past the end of a line the caret stands at that end.
  LocateAtPoint(x, y, false, false, false, false, &start, &end, false, true);
  g_drop_position = start;
  HideCaret();
  int32_t relative = start, relative_end = start;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &relative, &relative_end, &number);
  if (paragraph != nullptr) {
    const ZnTextRect caret = paragraph->GetCaretRect(relative, fixed_height_, false, 0);
    PlaceCaret(true, false, caret, GetParagraphTop(paragraph), true);
  }
  Zndragaction = ChosenAction();
}

void ZnField::EndDropTarget() {
  if (!IsDropTarget()) return;
  HideCaret();
  SetStateBits(false, kZnFieldStateDropTarget | kZnFieldStateTextCursor);
  // The autoscroll of the drop ends with it; a selection being made keeps
  // its own.
  if (Znscreen != nullptr && (GetState() & kStateSelecting) == 0)
    Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal2"), nullptr);
  // The caret the field had before the drag comes back when it has the focus.
  if ((GetState() & kZnObjectStateFocused) != 0 && !HasFlag(kZnFieldFlagLockText)) ShowCaret(false, false);
}

int32_t ZnField::GetDropPosition() const { return g_drop_position; }

bool ZnField::DropTextAt(int32_t position, int32_t moved_start, int32_t moved_end) {
  if (!IsOpen() || view_ == nullptr || Zndragboard == nullptr) return false;
  if (!Zndragboard->Lock()) {
    ZnExecDropPendingError();
    return false;
  }
  ZnParagraph* ring = ZnClipboardCopyAsParagraphs(*Zndragboard, this);
  Zndragboard->Unlock();
  if (ring == nullptr) {
    ZnExecDropPendingError();
    return false;
  }
  const int32_t length = GetTextLength(ring);
  ZnScreenLock();
  HideCaret();
  if (moved_start < moved_end) {
    SelectUnits(moved_start, moved_end);
    DeleteSelection(true);
    if (position >= moved_end) {
      position -= moved_end - moved_start;
    } else if (position > moved_start) {
      position = moved_start;
    }
  }
  PlaceCaretAtOffset(position);
  InsertParagraphsAtCaret(ring);
  ZnParagraphRingDelete(ring);
  FinishEdit();
  SelectUnits(position, position + length);
  ZnScreenUnlock();
  NoteTextChanged();
  return true;
}
