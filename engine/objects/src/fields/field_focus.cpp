// The keyboard focus of a field: "openField" (or "focusIn" when locked)
// and the caret's blink on the engine clock as it comes, "closeField" when
// its text changed meanwhile, "exitField" otherwise (or "focusOut" when
// locked) as it goes; the pending messages "internal" (the blink) and
// "internal2" (following the mouse beyond the text while selecting or
// while a drag is over the field), cancelled when the field closes.
#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kStatePressed = 0x20;
constexpr uint32_t kStateSelecting = 0x2000;

void Schedule(ZnField& field, const char* message, uint32_t milliseconds) {
  // Headless no one sees a caret, and a blink would keep the engine waiting
  // on nothing.
  if (Znscreen == nullptr || Znnoui) return;
  if (!Znscreen->PendingMessages().DelayMessage(&field, ZnNAME(message), milliseconds)) ZnExecDropPendingError();
}

void Cancel(ZnField& field, const char* message) {
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(&field, ZnNAME(message), nullptr);
}

}  // namespace

void ZnField::FocusIn() {
  if (!IsOpen() || (GetState() & kZnObjectStateFocused) != 0 || !HasFlag(kZnObjectFlagTraversalOn)) return;
  SetStateBits(true, kZnObjectStateFocused);
  ZnField* other = From(Znfocusedfield.Get());
  if (other != nullptr && other != this) other->Unselect();
  Znfocusedfield.Set(this);
  ClearFound();
  SetStateBits(false, kZnFieldStateChanged);
  RedrawGrownBy(static_cast<int16_t>(GetFocusBorderWidth()));
  if (HasFlag(kZnFieldFlagListBehavior)) {
    ShowCaret(false, false);
    SendMessage(ZnNAME("focusIn"));
    return;
  }
  Schedule(*this, "internal", Znblinkrate);
  if ((GetState() & kStatePressed) == 0 && HasFlag(kZnFieldFlagAutoTab) && view_ != nullptr)
    SelectUnits(0, GetTextLength(view_) - 1);
  ZnObjectRef self;
  self.Set(this);
  SendMessage(ZnNAME(HasFlag(kZnFieldFlagLockText) ? "focusIn" : "openField"));
  if (self.Get() == nullptr) return;
  ShowCaret(false, true);
  if (!HasFlag(kZnFieldFlagLockText)) ZnEngineModeUpdateTextComposition(GetStackObject(), true, 0, 0);
}

void ZnField::FocusOut() {
  if ((GetState() & kZnObjectStateFocused) == 0) return;
  StopComposition(false, true);
  const int16_t border = static_cast<int16_t>(GetFocusBorderWidth());
  SetStateBits(false, kZnObjectStateFocused);
  ZnObjectRef self;
  self.Set(this);
  if (HasFlag(kZnFieldFlagListBehavior)) {
    if (Znfocusedfield.Get() == this) Unselect();
    RedrawGrownBy(border);
    HideCaret();
    SendMessage(ZnNAME("focusOut"));
    return;
  }
  Cancel(*this, "internal");
  HideCaret();
  RedrawGrownBy(border);
  if (HasFlag(kZnFieldFlagLockText)) {
    SendMessage(ZnNAME("focusOut"));
  } else if ((GetState() & kZnFieldStateChanged) != 0) {
    SendMessage(ZnNAME("closeField"));
    if (self.Get() != nullptr && (GetState() & kZnObjectStateFocused) == 0) SetStateBits(false, kZnFieldStateChanged);
  } else {
    SendMessage(ZnNAME("exitField"));
  }
  if (self.Get() == nullptr) return;
  if ((GetState() & kZnObjectStateFocused) == 0 && Znfocusedfield.Get() == this) {
    int32_t start = 0, end = 0;
    if (!GetSelectionRange(false, &start, &end, true, false) || start == end) Znfocusedfield.Set(nullptr);
  }
  if ((GetState() & kZnObjectStateSelected) != 0) relayout_pending_ = false;
}

void ZnField::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    if (!IsOpen() || (GetState() & kZnObjectStateFocused) == 0 || IsDropTarget()) return;
    if (OwnsCaret() && Zncaret.shown) HideCaret();
    else ShowCaret(false, false);
    Schedule(*this, "internal", Znblinkrate);
    return;
  }
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal2"))) {
    if (!IsOpen()) return;
    const bool selecting = (GetState() & kStateSelecting) != 0;
    if (!selecting && !IsDropTarget()) return;
    // Beyond the text the selection, or the drop caret of a drag over the
    // field, follows the pointer, which scrolls the field.
    const ZnRectangle text = GetTextRect();
    const int32_t x = GetMouseX(), y = GetMouseY();
    const bool beyond = x < text.x || y < text.y || x >= text.x + text.width || y >= text.y + text.height;
    ZnObjectRef self;
    self.Set(this);
    if (beyond && selecting) {
      TrackSelectionTo(x, y);
    } else if (beyond) {
      TrackDropTarget(x, y);
    }
    if (self.Get() == nullptr || !IsOpen() || ((GetState() & kStateSelecting) == 0 && !IsDropTarget())) return;
    Schedule(*this, "internal2", Znsyncrate);
    return;
  }
  ZnControl::DeliverPendingMessage(name, parameters);
}

void ZnField::CancelEditingMessages() {
  Cancel(*this, "internal");
  Cancel(*this, "internal2");
  if (OwnsCaret()) {
    Zncaret.shown = false;
    Zncaret.owner.Set(nullptr);
  }
}

void ZnField::StopComposition(bool remove_text, bool notify) {
  if (!Zncomposition.composing) return;
  if (notify) ZnEngineModeUpdateTextComposition(GetStackObject(), false, 0, 0);
  if (remove_text) {
    HideCaret();
    RemoveCompositionText();
    RelayoutAfterEdit();
    RedrawAll();
    ShowCaret(true, false);
  }
  Zncomposition.length = 0;
  Zncomposition.cursor = 0;
  Zncomposition.composing = false;
}
