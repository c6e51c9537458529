// The stack's window input: mouse and keys go to the current card, the
// stack adds its own keys (the default button on return, the navigation
// arrows), and the window's keyboard focus suspends and resumes the stack.
// Every message may close or delete the stack: each step after one checks
// again.
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kToolBrowse = 1;
// Modes are compared by order: this one and those above it are menus, which get no arrow
// navigation and no mouse move after a release.
constexpr uint32_t kFirstMenuMode = 7;
constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeBrowseOnly = 2;

// These codes equal the X11 keysyms, where 0xFF8D is the Enter key of the keypad.
constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyEnter = 0xFF8D;
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyUp = 0xFF52;
constexpr uint32_t kKeyRight = 0xFF53;
constexpr uint32_t kKeyDown = 0xFF54;

// True if at least one of the given modifier bits is down.
bool Held(uint16_t modifier) { return (Znmodifiers & modifier) != 0; }

}  // namespace

// The closing state is tested apart from IsOpen because a stack can still count as open while it
// closes. The other mouse and key handlers begin with the same test.
bool ZnStack::MouseMove(int32_t x, int32_t y) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  // Over an arrow zone of a scrolling menu no item tracks the pointer.
  if (TrackMenuScrolling(x, y)) return current_card_->MouseMove(-32767, -32767);
  return current_card_->MouseMove(x, y);
}

bool ZnStack::MouseDown(uint32_t button) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  return current_card_->MouseDown(button);
}

bool ZnStack::MouseUp(uint32_t button, uint32_t release) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  // The reference reads null once the stack is deleted. After the card's handler has run, it has
  // to be asked before any member is touched.
  ZnObjectRef self;
  self.Set(this);
  bool handled = current_card_->MouseUp(button, release);
  // The card sees the mouse where it is now, after what the release did.
  if (self.Get() != nullptr && IsOpen() && GetMode() < kFirstMenuMode && Znmousestack.Get() == this &&
      current_card_ != nullptr)
    current_card_->MouseMove(Znmouseloc.x, Znmouseloc.y);
  return handled;
}

bool ZnStack::MouseDoubleDown(uint32_t button) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  return current_card_->MouseDoubleDown(button);
}

bool ZnStack::MouseDoubleUp(uint32_t button) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  return current_card_->MouseDoubleUp(button);
}

// Has no test for being open, so a stack on its way out can still let go of the mouse. Another
// stack's hold on Znmousestack is left alone.
void ZnStack::MouseRelease() {
  if (Znmousestack.Get() == this) Znmousestack.Set(nullptr);
  if (current_card_ != nullptr) current_card_->MouseRelease();
}

void ZnStack::BeginDrag() {
  if (current_card_ != nullptr) current_card_->BeginDrag();
}

bool ZnStack::KeyDown(ZnStringRef text, uint32_t code) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  ZnObjectRef self;
  self.Set(this);
  // The card and its objects come first; the stack's own keys apply only to what they leave
  // unhandled.
  if (current_card_->KeyDown(text, code)) return true;
  // If the handler closed or deleted the stack, the key counts as used and nothing more is done
  // with it.
  if (self.Get() == nullptr || !IsOpen() || current_card_ == nullptr) return true;
  const bool control = Held(kZnModifierCommand);
  const bool option = Held(kZnModifierOption);
  switch (code) {
    case kKeyReturn:
    case kKeyEnter: {
      // Return with command or option held is reported as unhandled and does not go on to the
      // mnemonics either, because the case returns.
      if (control || option) return false;
      ZnCard* card = ZnCard::From(current_card_);
      ZnObject* button = card == nullptr ? nullptr : card->GetDefaultButton();
      if (button == nullptr) return false;
      // Press and release are both sent, so the default button goes through its ordinary click
      // handling.
      button->MouseDown(1);
      button->MouseUp(1, 0);
      return true;
    }
    case kKeyLeft:
    case kKeyRight: {
      if (GetMode() >= kFirstMenuMode || !Znnavigationarrows) return false;
      ZnObject* target = nullptr;
      if (control) {
        target = FindCardByChunk(code == kKeyLeft ? 11 : 21, nullptr, kZnObjectTypeCard);
      } else {
        target = FindCardByChunk(code == kKeyLeft ? 23 : 22, nullptr, kZnObjectTypeCard);
      }
      // The key counts as handled even if there is no other card to go to, for instance in a stack
      // with a single card.
      if (target != nullptr && target != current_card_) SetCard(target, true, false);
      return true;
    }
    case kKeyUp:
    case kKeyDown: {
      // Up and down walk the recent cards list: up goes back by one and down forward by one, or to
      // the matching end of the list with command held.
      if (GetMode() >= kFirstMenuMode || !Znnavigationarrows || Znrecentcards == nullptr) return false;
      if (control) {
        Znrecentcards->GoEnd(code == kKeyUp);
      } else {
        Znrecentcards->GoRelative(code == kKeyUp ? -1 : 1);
      }
      return true;
    }
    default:
      break;
  }
  // Reached only by keys that have no case above.
  return ActivateMnemonic(code);
}

bool ZnStack::KeyUp(ZnStringRef text, uint32_t code) {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0 || current_card_ == nullptr) return false;
  ZnObjectRef self;
  self.Set(this);
  const bool handled = current_card_->KeyUp(text, code);
  // A menu whose keys moved the focus shows the focused item.
  if (self.Get() != nullptr && IsOpen() && menu_stack_) ScrollToFocusedItem();
  return handled;
}

// Order matters here: the stack becomes the focused one before any message goes out, so that a
// handler which moves the focus elsewhere can be noticed afterwards.
void ZnStack::FocusIn() {
  if (!IsOpen() || (GetState() & kZnStackStateClosing) != 0) return;
  ZnObjectRef self;
  self.Set(this);
  if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(this);
  Znfocusedstack.Set(this);
  // Menus and other modes leave no trace in the recent cards, nor does any stack while
  // Znlockrecent is set.
  if ((mode_ == kModeTopLevel || mode_ == kModeBrowseOnly) && Znrecentcards != nullptr && !Znlockrecent &&
      current_card_ != nullptr && !Znrecentcards->Push(current_card_))
    ZnExecDropPendingError();
  // Set by FocusOut, so a stack that gets the focus for the first time receives no resumeStack.
  if ((GetState() & kZnStackStateSuspended) != 0) {
    if (current_card_ != nullptr) current_card_->SendMessage(ZnNAME("resumeStack"));
    // If the handler deleted the stack or gave the focus away, the rest is skipped, with the
    // focused bit not set here.
    if (self.Get() == nullptr || Znfocusedstack.Get() != this) return;
    SetStateBits(false, kZnStackStateSuspended);
  }
  // A repeated call while focused still updates the stack order and the recent cards above, but
  // does not send the card a second FocusIn.
  if ((GetState() & kZnStackStateFocused) != 0) return;
  SetStateBits(true, kZnStackStateFocused);
  if (GetEffectiveTool(nullptr) == kToolBrowse && current_card_ != nullptr) current_card_->FocusIn();
}

void ZnStack::FocusOut() {
  if ((GetState() & kZnStackStateFocused) == 0) return;
  ZnObjectRef self;
  self.Set(this);
  // Cleared before suspendStack is sent. If Znfocusedstack names this stack again afterwards, the
  // handler took the focus back, and the stack must not be marked suspended.
  if (Znfocusedstack.Get() == this) Znfocusedstack.Set(nullptr);
  SetStateBits(false, kZnStackStateFocused);
  if (IsOpen() && current_card_ != nullptr) current_card_->SendMessage(ZnNAME("suspendStack"));
  if (self.Get() == nullptr || Znfocusedstack.Get() == this) return;
  SetStateBits(true, kZnStackStateSuspended);
  if (current_card_ != nullptr) current_card_->FocusOut();
}

// Focus moves between controls only with the browse tool and in a stack that can be modified. The
// move can run scripts, so the stack is checked again before a menu is scrolled.
bool ZnStack::FocusNext(uint32_t argument) {
  if (!IsOpen() || IsCantModify() || GetEffectiveTool(nullptr) != kToolBrowse || current_card_ == nullptr)
    return false;
  ZnObjectRef self;
  self.Set(this);
  const bool moved = current_card_->FocusNext(argument);
  if (self.Get() != nullptr && IsOpen() && menu_stack_) ScrollToFocusedItem();
  return moved;
}

bool ZnStack::FocusPrevious(uint32_t argument) {
  if (!IsOpen() || IsCantModify() || GetEffectiveTool(nullptr) != kToolBrowse || current_card_ == nullptr)
    return false;
  ZnObjectRef self;
  self.Set(this);
  const bool moved = current_card_->FocusPrevious(argument);
  if (self.Get() != nullptr && IsOpen() && menu_stack_) ScrollToFocusedItem();
  return moved;
}
