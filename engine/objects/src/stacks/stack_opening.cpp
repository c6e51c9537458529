// Opening and closing a stack: the mode it opens in, where it is placed,
// the card made current, and the opening and closing messages in their
// order. Any handler may close the stack or go to another card while the
// messages run, so each step checks again that the stack is still open on
// the card it began with. Windows belong to the screen: the stack asks it
// for one, shows it once the open messages ran and hides it as it closes;
// headless there is none, and the stack is open at object level with its
// messages sent.
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

// A request for the stack's own mode, and the modes opening treats apart.
constexpr uint32_t kModeOwn = 16;
constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeBrowseOnly = 2;
constexpr uint32_t kModeModeless = 3;
constexpr uint32_t kModeModal = 5;
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModePulldown = 7;
constexpr uint32_t kModePopup = 8;
constexpr uint32_t kModeOption = 9;
constexpr uint32_t kModeCascade = 10;
constexpr uint32_t kModeComboBox = 11;
constexpr uint32_t kModeTooltip = 14;
constexpr uint32_t kModeCentred = 15;

bool Failed(int32_t status) { return status == kZnExecStatusError; }

int16_t Clamp16(int32_t value) {
  return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

// The rect centred on the reference both ways.
ZnRectangle CentredOn(const ZnRectangle& rect, const ZnRectangle& on) {
  ZnRectangle placed = rect;
  placed.x = Clamp16(on.x + (int32_t{on.width} - rect.width) / 2);
  placed.y = Clamp16(on.y + (int32_t{on.height} - rect.height) / 2);
  return placed;
}

// Messages locked for the time of a close that opening does first.
class LockedMessages {
 public:
  LockedMessages() : old_(Znlockmessages) { Znlockmessages = true; }
  ~LockedMessages() { Znlockmessages = old_; }
  LockedMessages(const LockedMessages&) = delete;
  LockedMessages& operator=(const LockedMessages&) = delete;

 private:
  bool old_;
};

}  // namespace

uint32_t ZnStack::ResolveOpenMode(uint32_t mode) const {
  if (mode == kModeOwn) {
    if (IsOpen() && mode_ != 0) {
      mode = mode_;
    } else {
      mode = GetStyle() != 0 ? GetStyle() + 2 : kModeTopLevel;
    }
  }
  if (mode == kModeTopLevel && IsCantModify()) mode = kModeBrowseOnly;
  return mode;
}

ZnRectangle ZnStack::PlaceForMode(uint32_t mode, const ZnRectangle& reference, uint32_t position) {
  ZnRectangle rect = GetRect();
  switch (mode) {
    case kModeModal:
    case kModeSheet:
    case kModeCentred:
      return CentredOn(rect, reference);
    case kModePulldown:
    case kModeComboBox:
    case kModeTooltip:
      // Below the reference; the screen's displays are not known headless,
      // so nothing moves it above.
      rect.x = reference.x;
      rect.y = Clamp16(int32_t{reference.y} + reference.height);
      return rect;
    case kModePopup:
      // At the point given; without the exact flag at the mouse, which
      // headless is the point given too.
      (void)position;
      rect.x = reference.x;
      rect.y = reference.y;
      return rect;
    case kModeOption:
      rect.x = Clamp16(reference.x + (int32_t{reference.width} - rect.width) / 2);
      rect.y = Clamp16(reference.y + reference.height / 2 - GetCurrentItemCentre());
      return rect;
    case kModeCascade:
      rect.x = Clamp16(int32_t{reference.x} + reference.width - 4);
      rect.y = Clamp16(int32_t{reference.y} - 4);
      return rect;
    default:
      return rect;
  }
}

int32_t ZnStack::OpenInRect(const ZnRectangle& reference, uint32_t mode, ZnStack* attach_to, uint32_t position,
                            uint32_t alignment) {
  // 1. Nothing to do while the stack is opening, closing or going.
  if ((GetState() & (kZnStackStateOpening | kZnStackStateClosing | kZnStackStateBeingDeleted)) != 0) return 1;
  if (Zndeletedstacks != nullptr) Zndeletedstacks->Remove(this);

  // 2.-3. An open stack in the same mode comes to the top; any other mode
  // closes it first, with messages locked.
  mode = ResolveOpenMode(mode);
  bool relocked = false;
  bool old_lock_messages = Znlockmessages;
  if (IsOpen()) {
    if (mode == mode_ && attach_to == nullptr) {
      if (IsIconic()) {
        if (GetWindow() != nullptr && Znscreen != nullptr) Znscreen->UniconifyWindow(GetWindow());
        SetIconic(false);
        if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(this);
      } else if (GetWindow() != nullptr && ZnScreenIsLocked()) {
        SetWindowUpdatePending(true);
        Zndeferredwork |= kZnDeferredStackUpdates;
        if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(this);
      } else {
        if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(this);
        if (GetWindow() != nullptr && Znscreen != nullptr) {
          Znscreen->RaiseWindow(GetWindow());
          if (mode < kModePulldown && mode != 4 && IsVisible(false) && (GetState() & kZnStackStateFocused) == 0)
            Znscreen->SetInputFocus(GetWindow());
        }
      }
      if ((GetFlags() & kZnStackFlagDynamicPaths) != 0) ZnSetDynamicCard(current_card_);
      return 1;
    }
    relocked = true;
    LockedMessages locked;
    Close();
    // A window of another mode is made again for the new one.
    DestroyWindow();
  }

  // 4.-6. The mode, the drawer fields and the attachment; then the open
  // count (a stack held for its substacks only counts).
  mode_ = mode;
  drawer_position_ = position;
  drawer_alignment_ = alignment;
  if (attach_to != nullptr) attached_to_.Set(attach_to);
  // The window, hidden until the open messages ran.
  if (!EnsureWindow()) ZnExecDropPendingError();
  // Its externals load with the window, headless where it would be made.
  AttachExternals();
  if ((extra_stack_flags_ & kZnStackExtraSubstackHold) != 0) {
    AdjustOpenCount(1);
  } else {
    ZnObject::Open();
  }

  // 7. The placement; top-level windows make the stack the fallback default.
  if (mode == kModeTopLevel || mode == kModeBrowseOnly) Znstaticdefaultstack.Set(this);
  SetRect(PlaceForMode(mode, reference, position));

  // 8. A card to open on.
  if (!MakeFirstCard()) ZnExecDropPendingError();
  if (current_card_ == nullptr) current_card_ = cards_;
  ZnObject* card = current_card_;

  // 9. The stack becomes the top stack and its card opens at its size.
  Znlockscreen += 1;
  if (Znopenstacks != nullptr && !Znopenstacks->Add(this)) ZnExecDropPendingError();
  if (card != nullptr) {
    card->Open();
    ZnCard* opened = ZnCard::From(card);
    if (opened != nullptr) opened->SetSize(GetRect().width, static_cast<uint16_t>(GetRect().height + vertical_scroll_));
  }

  // 10. Dialogs and the like run with the engine's locks reset.
  ZnEngineLockState locks;
  ZnEngineSaveLocks(&locks);
  Znlockscreen = locks.screen_lock_count > 0 ? locks.screen_lock_count - 1 : 0;
  if (mode >= kModeModeless) ZnEngineResetLocks(false);
  auto finish = [&](int32_t answer) {
    if (mode >= kModeModeless) {
      ZnEngineRestoreLocks(&locks);
      if (Znlockscreen > 0) Znlockscreen -= 1;
    }
    if (relocked) Znlockmessages = old_lock_messages;
    return answer;
  };

  // 12.-13. The preOpen messages, each while the last did not fail and the
  // card is still current.
  SetStateBits(true, kZnStackStateOpening);
  if ((GetFlags() & kZnStackFlagDynamicPaths) != 0) ZnSetDynamicCard(current_card_);
  auto still_on = [&]() { return IsOpen() && current_card_ == card; };
  auto send_sequence = [&](bool pre_open) {
    ZnObject* target = current_card_;
    if (target == nullptr) return true;
    ZnCard* target_card = ZnCard::From(target);
    bool ok = !Failed(target->SendMessage(pre_open ? ZnNAME("preOpenStack") : ZnNAME("openStack")));
    if (ok && still_on() && target_card != nullptr) ok = target_card->OpenBackgrounds(pre_open, nullptr);
    if (ok && still_on()) ok = !Failed(target->SendMessage(pre_open ? ZnNAME("preOpenCard") : ZnNAME("openCard")));
    if (ok && still_on() && target_card != nullptr) ok = target_card->OpenGroups(pre_open);
    return ok || !still_on();
  };
  if (!send_sequence(true)) {
    SetStateBits(false, kZnStackStateOpening);
    if (IsOpen()) ShowWindow();
    return finish(0);
  }

  // 15. Only top-level windows record their cards among the recent ones.
  if (still_on() && (mode == kModeTopLevel || mode == kModeBrowseOnly) && Znrecentcards != nullptr &&
      !Znlockrecent && !Znrecentcards->Push(current_card_))
    ZnExecDropPendingError();
  MarkTitleChanged();
  DirtyAll();

  // 17. A visible stack's window is shown; an invisible stack gets its
  // messages without being shown.
  if (still_on()) ShowWindow();

  // 18. The open messages.
  if (!IsOpen()) {
    SetStateBits(false, kZnStackStateOpening);
    return finish(0);
  }
  if (!send_sequence(false)) {
    SetStateBits(false, kZnStackStateOpening);
    return finish(0);
  }

  // 19. A modal stack with a window runs its loop until it closes or the
  // engine quits; headless there is nobody to close it, so it stays open
  // like any other.
  SetStateBits(false, kZnStackStateOpening);
  if ((mode == kModeModal || mode == kModeSheet) && GetWindow() != nullptr && Znscreen != nullptr && !Znnoui) {
    ZnObjectRef self;
    self.Set(this);
    while (self.Get() != nullptr && IsOpen() && (mode_ == kModeModal || mode_ == kModeSheet) && Znquit == 0) {
      ZnEngineResetLocks(true);
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(10.0, true, true);
    }
    if (self.Get() == nullptr) return 0;
  }
  // A dialog's run ends when it closes (after its loop, or from its own
  // open messages headless): that is its success, not a handler that
  // closed it while it opened.
  if (mode == kModeModal || mode == kModeSheet) return finish(1);
  return finish(IsOpen() ? 1 : 0);
}

void ZnStack::Open() { OpenInRect(GetRect(), kModeOwn, nullptr, 0, 0); }

void ZnStack::Close() {
  // 1.-3. Only an open stack closes, a menu unscrolled and at its full
  // height; a second close while closing only ends the first.
  if (!IsOpen()) return;
  UndoMenuScroll();
  if ((GetState() & kZnStackStateClosing) != 0) {
    SetStateBits(false, kZnStackStateClosing);
    return;
  }
  StopEditingGroup();
  Znlockscreen += 1;

  // 4. The closing messages on the current card, then the card closes.
  SetStateBits(true, kZnStackStateClosing);
  ZnObject* card = current_card_;
  ZnCard* closing = ZnCard::From(card);
  if (card != nullptr) {
    bool ok = closing == nullptr || closing->CloseGroups();
    if (ok) ok = !Failed(card->SendMessage(ZnNAME("closeCard")));
    if (ok && closing != nullptr) ok = closing->CloseBackgrounds(nullptr);
    if (ok) card->SendMessage(ZnNAME("closeStack"));
  }
  SetStateBits(false, kZnStackStateSuspended);
  // A handler may have gone to another card: the card open now closes.
  if (current_card_ != nullptr) current_card_->Close();

  // 5.-7. The stack leaves the engine's stack references and the open
  // stacks.
  if (IsIconic()) SetIconic(false);
  if (Znmousestack.Get() == this) Znmousestack.Set(nullptr);
  if (!IsIconic() && Znopenstacks != nullptr) Znopenstacks->Remove(this);

  // 8. The window is hidden, and destroyed with "destroywindow".
  if (GetWindow() != nullptr && Znscreen != nullptr) {
    Znscreen->HideWindow(GetWindow());
    if ((GetFlags() & kZnStackFlagDestroyWindow) != 0) DestroyWindow();
  }

  // 9. A stack with substacks stays open at object level for them.
  if (substacks_ != nullptr && (extra_stack_flags_ & kZnStackExtraSubstackHold) != 0) {
    AdjustOpenCount(-1);
  } else {
    ZnObject::Close();
  }
  if (!IsOpen()) {
    mode_ = 0;
    // Its externals go with its window; opening again loads them again.
    DetachExternals();
  }
  SetStateBits(false, kZnStackStateClosing | kZnStackStateFocused);
  if (Znlockscreen > 0) Znlockscreen -= 1;
}
