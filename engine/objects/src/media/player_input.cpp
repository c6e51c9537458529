// The keys and the mouse on a player: the arrows step and space or Return
// toggle pause; under the browse tool a press works the controller bar, and
// a held step button hears "internal" after the blink rate until release.
// Under the editing tools a press selects the player and pauses it.
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Sends key and mouse events on a player to its controller bar, to script messages or to an edit
// drag, choosing by the effective tool, the button and the state bits. MouseDown sets the pressed
// bit, MouseMove drags only while it is set, and MouseUp refuses a release without it. Messages
// and controller actions can end with the player gone, so the handlers that go on afterwards hold
// a ZnObjectRef to it and test that first.
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolEdit = 22;
constexpr uint16_t kShiftKey = 0x01;

uint16_t Modifiers() { return Znscreen != nullptr ? Znscreen->GetModifierState() : Znmodifiers; }

bool ShiftHeld() { return (Modifiers() & kShiftKey) != 0; }

}  // namespace

// Queues a single "internal" after Znblinkrate; MouseUp cancels it by the same name. A failure to
// queue is dropped, so the press itself still counts.
void ZnPlayer::QueueInternal() {
  if (Znscreen == nullptr) return;
  if (!Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal"), Znblinkrate)) ZnExecDropPendingError();
}

bool ZnPlayer::KeyDown(ZnStringRef text, uint32_t code) {
  ZnObjectRef self;
  self.Set(this);
  if (ShiftHeld()) {
    // Shift keys belong to the player alone.
    if (IsPrepared() && code == kSpace) StartSelectionRecording();
    if (self.Get() != nullptr) RedrawController();
    return true;
  }
  if (IsPrepared()) {
    if (code == kLeft || code == kRight) {
      const bool was_paused = IsPaused();
      if (code == kLeft)
        StepBackward();
      else
        StepForward();
      // Toggles whatever state the step left: a player that was playing and still plays is paused
      // here, while one already paused before the step is not touched.
      if (!was_paused) SetPaused(!IsPaused());
    } else if (code == kSpace || code == kReturn) {
      SetPaused(!IsPaused());
    }
    if (self.Get() == nullptr) return true;
    RedrawController();
  }
  // The base class hears the key even when the player has used it, and its answer is ignored: the
  // key counts as handled either way.
  if ((GetState() & kZnObjectStateNoMessages) == 0) ZnObject::KeyDown(text, code);
  return true;
}

bool ZnPlayer::KeyUp(ZnStringRef, uint32_t) { return false; }

bool ZnPlayer::MouseDown(uint32_t button) {
  // A second press before the release is refused, since MouseUp has not yet cleared the bit.
  if ((GetState() & kZnObjectStateMousePressed) != 0 || IsDisabled()) return false;
  if ((GetState() & kZnObjectStatePopupMenuOpen) != 0) return ZnObject::MouseDown(button);
  SetStateBits(true, kZnObjectStateMousePressed);
  ZnObjectRef self;
  self.Set(this);
  if ((GetFlags() & kZnObjectFlagTraversalOn) != 0 && (GetState() & kZnObjectStateFocused) == 0) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
    if (card != nullptr) card->FocusOnControl(this);
    if (self.Get() == nullptr) return true;
  }
  // Other buttons send their number whatever the tool, and never reach the controller.
  if (button != 1) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  switch (GetEffectiveTool()) {
    case kToolBrowse:
      if (ShiftHeld())
        ControllerShiftClick();
      else
        ControllerClick();
      if (self.Get() == nullptr) return true;
      SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      if (self.Get() != nullptr) QueueInternal();
      return true;
    // Help acts on the release; the pressed bit stays set so that MouseUp gets past its first
    // test.
    case kToolHelp:
      return true;
    case kToolPointer:
    case kToolEdit:
      EditModeMouseDown(true);
      if (self.Get() != nullptr) SetPaused(true);
      return true;
    default:
      // Takes the bit back, so the release that follows is refused as well.
      SetStateBits(false, kZnObjectStateMousePressed);
      return false;
  }
}

bool ZnPlayer::MouseUp(uint32_t button, uint32_t release) {
  if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
  if ((GetState() & kZnObjectStatePopupMenuOpen) != 0) return ZnObject::MouseUp(button, release);
  SetStateBits(false, kZnObjectStateMousePressed);
  if ((GetState() & kZnControlStateGrabbed) != 0) {
    SendMouseUpAfterGrab(button);
    return true;
  }
  const bool inside = ZnRectangleContainsPoint(GetRect(), GetMouseX(), GetMouseY());
  // "mouseUp" needs both a zero release and the pointer inside; a zero release outside the
  // rectangle gives "mouseRelease".
  const char* message = release == 0 && inside ? "mouseUp" : "mouseRelease";
  ZnObjectRef self;
  self.Set(this);
  const uint32_t tool = GetEffectiveTool();
  if (button == 1) {
    if (tool == kToolBrowse) {
      SendMessageWithNumber(ZnNAME(message), 1);
      if (self.Get() == nullptr) return true;
      // Without the cancel, a click shorter than the blink rate would still deliver "internal"
      // after the button is up.
      if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal"), nullptr);
      ControllerMouseUp();
    } else if (tool == kToolHelp) {
      SendHelpMessage();
    } else if (tool == kToolPointer || tool == kToolEdit) {
      EndEditDrag(true, release != 0);
    }
    return true;
  }
  if (button == 2 || button == 3) SendMessageWithNumber(ZnNAME(message), static_cast<int32_t>(button));
  return true;
}

bool ZnPlayer::MouseMove(int32_t x, int32_t y) {
  if (!IsVisible(false) && !GetEffectiveShowInvisibles()) return false;
  // A disabled player ignores the pointer under the browse tool only; the editing tools still
  // track it.
  if (IsDisabled() && GetEffectiveTool() == kToolBrowse) return false;
  ZnObjectRef self;
  self.Set(this);
  if (!ZnControl::MouseMove(x, y)) return false;
  if (self.Get() != nullptr && (GetState() & kZnObjectStateMousePressed) != 0) ControllerDrag(x, y);
  return true;
}

bool ZnPlayer::MouseDoubleDown(uint32_t button) {
  const bool on_part = HitTestController(GetMouseX(), GetMouseY()) != kZnPlayerPartNone;
  const uint32_t tool = GetEffectiveTool();
  // On the controller a double click works as another plain click, so quick clicks on a button all
  // count. Elsewhere, or under the pointer tool, the base class decides.
  if (!on_part || (button == 1 && tool == kToolPointer)) return ZnControl::MouseDoubleDown(button);
  if (button == 1 && tool == kToolBrowse) {
    if (ShiftHeld())
      ControllerShiftClick();
    else
      ControllerClick();
  }
  return true;
}

bool ZnPlayer::MouseDoubleUp(uint32_t button) {
  const bool on_part = HitTestController(GetMouseX(), GetMouseY()) != kZnPlayerPartNone;
  const uint32_t tool = GetEffectiveTool();
  if (!on_part || (button == 1 && tool == kToolPointer)) return ZnControl::MouseDoubleUp(button);
  if (button == 1 && tool == kToolBrowse) ControllerMouseUp();
  return true;
}

void ZnPlayer::MouseRelease() {
  if (ZnStack* stack = ZnStack::From(GetStackObject())) stack->ResetCursor(false);
  ZnControl::MouseRelease();
}
