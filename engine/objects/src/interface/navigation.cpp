// The object model's side of going from card to card and opening stacks:
// the lookups a go makes, going to a card with its stack opened in a mode,
// the recent and pushed cards, and the stack-mode commands. A stack takes
// over no other stack's window, so a go in a named window can only reuse
// the target stack's own window.
#include "interface/navigation.h"

#include "access/object_finds.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "model/rings.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"
#include "stacks/visual_effect_queue.h"

namespace {

// The numbers are compared as ranges as well as one by one: 3 and above unlock the screen, 7 to 9
// are treated as menus by GoCard, and above 1 the default stack is put back. A new mode must be
// given a number that fits these tests.
constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeBrowseOnly = 2;
constexpr uint32_t kModeModeless = 3;
constexpr uint32_t kModeModal = 5;
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModePulldown = 7;
constexpr uint32_t kModeOption = 9;
constexpr uint32_t kModeDrawer = 13;
// Not covered by the unlocking in GoCard, which names it as an exception, but covered by the one
// in OpenStackInRect, which tests only for 3 and above.
constexpr uint32_t kModeOwn = 16;

constexpr uint32_t kShortNameForm = 217;
constexpr uint16_t kErrorGoWindow = 229;
constexpr uint16_t kErrorGoMenuMode = 230;
// Thrown in two situations: by OpenStackWithParent for a parent that is not found or not open, and
// by PopupStack when a stack would pop up over itself.
constexpr uint16_t kErrorOpenParent = 582;
constexpr uint16_t kErrorPopupNoClickStack = 894;
constexpr uint16_t kErrorPopupButtonNoMouseStack = 583;

// Null for null and for an object outside a stack. The navigation class has a method of the same
// name, so its members must write ::StackOf to reach this one.
ZnStack* StackOf(ZnObjectBase* object) {
  ZnObject* found = ZnObject::From(object);
  return found == nullptr ? nullptr : ZnStack::From(found->GetStackObject());
}

// A result that a handler or an earlier step has already set is kept, so the more specific message
// is not overwritten.
void SetResultWhenEmpty(const char* text) {
  ZnValueRef result = ZnResultGetValue();
  if (result == nullptr || ZnValueIsEmpty(result)) ZnResultSetToCString(text);
}

// The stack whose handler runs.
ZnStack* RunningStack(const ZnExecContext& context) { return StackOf(context.object); }

// The caller releases the name. Null comes back both for a null text and for a failed creation, so
// a caller that must tell them apart has to look at the text too, as FindCard does.
ZnNameRef NameOf(ZnStringRef text) {
  ZnNameRef name = nullptr;
  if (text == nullptr) return nullptr;
  if (!ZnNameCreate(text, &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return name;
}

// Opens the stack in the rect in the mode; the default stack comes back
// for modes above 1, so that a palette, dialog or menu does not take over
// unqualified references.
int32_t OpenStackInRect(ZnStack* stack, ZnStack* parent, const ZnRectangle& rect, uint32_t position,
                        uint32_t alignment, uint32_t mode) {
  // The default stack is held as a reference and read again after the opening, not kept as a bare
  // pointer, because handlers can run in between.
  ZnObjectRef held_default;
  held_default.Set(Zndefaultstack.Get());
  // A locked screen would keep a dialog or menu from being drawn. Modes 1 and 2 leave the lock as
  // the script set it.
  if (mode >= kModeModeless) Znlockscreen = 0;
  int32_t answer = 0;
  answer = stack->OpenInRect(rect, mode, parent, position, alignment);
  // With stack A as the default and B opened in mode 3, an opening that made B the default is
  // undone and A is the default again. With mode 1 the change stands.
  if (mode > kModeTopLevel && held_default.Get() != nullptr && held_default.Get() != Zndefaultstack.Get())
    Zndefaultstack.Set(held_default.Get());
  return answer;
}

}  // namespace

ZnObjectBase* ZnObjectsNavigation::DefaultStack() { return Zndefaultstack.Get(); }

ZnObjectBase* ZnObjectsNavigation::HomeStack() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  // The head of the dispatch's ring of stacks is the home stack. The finds below fall back on it
  // when they are given no stack to start from.
  return dispatch == nullptr ? nullptr : dispatch->GetStacks();
}

ZnObjectBase* ZnObjectsNavigation::HelpStack(ZnObjectBase* from) {
  // There is no fallback on the home stack here, unlike in FindStackById and FindStackByString:
  // without a stack to ask, there is no help stack.
  ZnStack* stack = ZnStack::From(from);
  return stack == nullptr ? nullptr : stack->FindStackByString(ZnSTR("help"));
}

ZnObjectBase* ZnObjectsNavigation::FindStackById(ZnObjectBase* from, uint32_t id) {
  ZnStack* stack = ZnStack::From(from);
  // Any stack can start the search, so an object that is no stack is replaced by the home stack
  // instead of failing.
  if (stack == nullptr) stack = ZnStack::From(HomeStack());
  return stack == nullptr ? nullptr : stack->FindStackById(id);
}

ZnObjectBase* ZnObjectsNavigation::FindStackByString(ZnObjectBase* from, ZnStringRef text) {
  ZnStack* stack = ZnStack::From(from);
  if (stack == nullptr) stack = ZnStack::From(HomeStack());
  return stack == nullptr ? nullptr : stack->FindStackByString(text);
}

ZnObjectBase* ZnObjectsNavigation::FindSubstackByName(ZnObjectBase* stack, ZnStringRef name) {
  ZnStack* from = ZnStack::From(stack);
  ZnNameRef key = NameOf(name);
  ZnObjectBase* found = from == nullptr || key == nullptr ? nullptr : from->FindSubstackByName(key);
  // Reached with a null key too, when there was no name or it could not be made.
  ZnValueRelease(key);
  return found;
}

ZnObjectBase* ZnObjectsNavigation::FindSubstackById(ZnObjectBase* stack, uint32_t id) {
  ZnStack* from = ZnStack::From(stack);
  return from == nullptr ? nullptr : from->FindSubstackById(id);
}

bool ZnObjectsNavigation::IsStackText(ZnStringRef text) { return ZnIsStackText(text); }

ZnObjectBase* ZnObjectsNavigation::BuildStackFromText(ZnStringRef text) { return ZnBuildStackFromText(text); }

void ZnObjectsNavigation::StopEditingGroup(ZnObjectBase* stack) {
  if (ZnStack* from = ZnStack::From(stack)) from->StopEditingGroup();
}

ZnObjectBase* ZnObjectsNavigation::FindBackground(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  ZnNameRef key = NameOf(text);
  ZnObjectBase* found = from->FindBackgroundByChunk(kind, key, kZnObjectTypeGroup);
  ZnValueRelease(key);
  return found;
}

// The filter stays on the stack after the search, as does the one for marked cards. Whoever sets
// either must call ClearCardFilters afterwards, or later searches are narrowed as well.
void ZnObjectsNavigation::SetBackgroundFilter(ZnObjectBase* stack, ZnObjectBase* group) {
  ZnStack* from = ZnStack::From(stack);
  if (from != nullptr) from->SetBackgroundFilter(ZnObject::From(group));
}

void ZnObjectsNavigation::SetMarkedCardsOnly(ZnObjectBase* stack) {
  ZnStack* from = ZnStack::From(stack);
  if (from != nullptr) from->SetMarkedCardsOnly();
}

void ZnObjectsNavigation::ClearCardFilters(ZnObjectBase* stack) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return;
  // Both are cleared without asking which was set, so one call ends any combination of the two.
  from->ClearBackgroundFilter();
  from->ClearMarkedCardsOnly();
}

ZnObjectBase* ZnObjectsNavigation::FindCard(ZnObjectBase* stack, uint32_t kind, ZnStringRef text) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  ZnNameRef key = NameOf(text);
  // A null key is valid for kinds that need no text. A text whose name could not be made must not
  // pass for one, as the search would then run without the name asked for.
  if (text != nullptr && key == nullptr) return nullptr;
  ZnObjectBase* found = from->FindCardByChunk(kind, key, kZnObjectTypeCard);
  ZnValueRelease(key);
  return found;
}

ZnObjectBase* ZnObjectsNavigation::CurrentCard(ZnObjectBase* stack) {
  ZnStack* from = ZnStack::From(stack);
  if (from == nullptr) return nullptr;
  // A stack can have no current card yet. It is then asked for its "this" card through the chunk
  // search, which gives callers a card without opening the stack.
  if (from->GetCurrentCard() == nullptr) return from->FindCardByChunk(kZnOrdinalThis, nullptr, kZnObjectTypeCard);
  return from->GetCurrentCard();
}

ZnObjectBase* ZnObjectsNavigation::StackOf(ZnObjectBase* object) { return ::StackOf(object); }

bool ZnObjectsNavigation::IsCard(ZnObjectBase* object) { return ZnCard::From(object) != nullptr; }

bool ZnObjectsNavigation::IsButton(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeButton;
}

// ---- Going to cards ---------------------------------------------------------------

void ZnObjectsNavigation::GoCard(ZnExecContext& context, ZnObjectBase* target, ZnStringRef window, uint32_t mode,
                                 bool this_window, bool visible) {
  // 1.-2. The card and its stack.
  ZnObject* card = ZnObject::From(target);
  // Taken before the null test, which is fine because the helper accepts a null object.
  ZnStack* stack = ::StackOf(card);
  if (card == nullptr || stack == nullptr) {
    // A missing card throws nothing and leaves the status alone. The script finds out from the
    // result.
    SetResultWhenEmpty("No such card");
    return;
  }

  // 3. Where the stack is placed: menus at the button that runs, other
  // modes against the running stack, or the top stack.
  ZnRectangle rect = stack->GetRect();
  if (mode >= kModePulldown && mode <= kModeOption) {
    ZnObject* button = ZnObject::From(context.object);
    // A menu mode needs a button as the running object. With anything else the command throws
    // before the stack or the screen lock has been changed.
    if (button == nullptr || button->GetType() != kZnObjectTypeButton) {
      ZnExecContextThrow(context, kErrorGoMenuMode, nullptr);
      return;
    }
    rect = button->GetRect();
  } else {
    ZnStack* running = RunningStack(context);
    ZnStack* top = ZnStack::From(Zntopstack.Get());
    // The running stack is preferred while it is open, and also when there is no top stack to use
    // in its place. A closed running stack yields to the top stack, and with neither the target's
    // own rectangle stays.
    ZnStack* placing = running != nullptr && (running->IsOpen() || top == nullptr) ? running : top;
    if (placing != nullptr) rect = placing->GetRect();
  }

  // 5. A window named: it must be an open stack's, not a modal one's; the
  // target keeps its own window (no stack takes over another's).
  if (window != nullptr || this_window) {
    // The test for this_window comes first, so a name given beside it is not looked up.
    ZnStack* owner = nullptr;
    if (this_window) {
      owner = ZnStack::From(Zndefaultstack.Get());
    } else {
      ZnStack* from = ZnStack::From(Zndefaultstack.Get());
      owner = from == nullptr ? nullptr : from->FindStackByString(window);
    }
    // A target that already owns the named window skips the checks, even when it is modal. For
    // another owner they only decide whether the command throws, since the target opens in its own
    // window either way.
    if (owner != stack) {
      if (owner == nullptr || !owner->IsOpen() || owner->GetWindow() == nullptr || owner->GetMode() == kModeModal ||
          owner->GetMode() == kModeSheet) {
        ZnExecContextThrow(context, kErrorGoWindow, nullptr);
        return;
      }
    }
  }

  // 6.-8. Dialogs and the like draw at once; hidden when asked.
  if (window == nullptr && mode != kModeOwn && mode >= kModeModeless) Znlockscreen = 0;
  // Hidden before it is opened, so that it does not flash up first. The reverse is not done:
  // asking for a visible go does not show a stack that was hidden.
  if (!visible && stack->IsVisible(false)) stack->SetFlagBits(false, kZnObjectFlagVisible);
  if (mode != kModeSheet && mode != kModeDrawer) rect = stack->GetRect();

  // 9. The card, then the stack opened on it.
  int32_t opened = 0;
  // The card is set first so that the stack opens on it. SetCard answers 0 when it fails; the
  // opening is then skipped and the zero left in opened becomes the error status at the end.
  if (stack->SetCard(card, true, true) != 0) opened = stack->OpenInRect(rect, mode, nullptr, 0, 0);

  // 11.-12. A top-level stack becomes the default stack.
  if (stack->GetMode() == kModeTopLevel || stack->GetMode() == kModeBrowseOnly) Zndefaultstack.Set(stack);
  if (opened == 0) context.status = kZnExecStatusError;
}

// The count is signed and relative to the present place in the list: -1 is the card before it,
// which is what PushRecentCard asks for.
void ZnObjectsNavigation::GoRecentRelative(ZnExecContext&, int32_t n) {
  if (Znrecentcards != nullptr) Znrecentcards->GoRelative(n);
}

void ZnObjectsNavigation::GoRecentEnd(ZnExecContext&, bool first) {
  if (Znrecentcards != nullptr) Znrecentcards->GoEnd(first);
}

bool ZnObjectsNavigation::RecentCardNames(uint32_t form, ZnStringRef* r_text) {
  // Without a list of recent cards the caller still gets an empty text that it owns, not an unset
  // pointer.
  if (Znrecentcards == nullptr) return ZnStringCopy(ZnSTR(""), r_text);
  return Znrecentcards->ListCardNames(form, nullptr, r_text);
}

bool ZnObjectsNavigation::QueueVisualEffect(const ZnVisualEffectRequest& request) {
  return ZnVisualEffectQueueAdd(request);
}

// Zero lists the names of the open stacks. One lists the open stacks by file name, with the short
// name for a stack that has no file. Any other value lists the stacks in the dispatch's ring by
// short name.
bool ZnObjectsNavigation::ListStacks(uint32_t which, ZnStringRef* r_text) {
  if (which == 0) {
    if (Znopenstacks == nullptr) return ZnStringCopy(ZnSTR(""), r_text);
    return Znopenstacks->GetNames(kShortNameForm, r_text);
  }
  ZnStringRef lines = nullptr;
  if (!ZnStringCreateMutable(0, &lines)) return false;
  bool ok = true;
  bool first = true;
  // Serves both walks below. A false answer stops the ring walk, while the numbered walk watches
  // ok, so the first failure ends either of them.
  auto add = [&](ZnStack* stack) {
    ZnStringRef text = nullptr;
    if (which == 1 && stack->GetFileName() != nullptr && !ZnValueIsEmpty(stack->GetFileName())) {
      // Retained so that the release further down is right for both branches, since FormatName
      // hands over a text of its own.
      text = static_cast<ZnStringRef>(ZnValueRetain(stack->GetFileName()));
    } else if (!stack->FormatName(kShortNameForm, &text)) {
      ok = false;
      return false;
    }
    // The line break goes in front of each entry but the first, so stacks A and B give "A\nB" with
    // no break at the end.
    ok = (first || ZnStringAppendChar(lines, '\n')) && ZnStringAppend(lines, text);
    ZnValueRelease(text);
    first = false;
    return ok;
  };
  if (which == 1) {
    // Stack numbers start at 1, and the first number without a stack ends the list.
    for (uint32_t n = 1; Znopenstacks != nullptr && ok; ++n) {
      ZnStack* stack = Znopenstacks->GetStackByNumber(n);
      if (stack == nullptr) break;
      add(stack);
    }
  } else {
    ZnDispatch* dispatch = ZnDispatch::Get();
    if (dispatch != nullptr) ZnRingEach(dispatch->GetStacks(), [&](ZnStack* stack) { return add(stack); });
  }
  // The half-built list is released here, and r_text has not been written. On success the caller
  // takes over the list.
  if (!ok) {
    ZnValueRelease(lines);
    return false;
  }
  *r_text = lines;
  return true;
}

void ZnObjectsNavigation::ShowCards(ZnObjectBase* target, uint32_t count, bool marked_only) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return;
  // The filter is on only while the cards are shown. A marked-cards filter that was set before the
  // call is cleared too.
  if (marked_only) stack->SetMarkedCardsOnly();
  stack->ShowCards(count);
  if (marked_only) stack->ClearMarkedCardsOnly();
}

bool ZnObjectsNavigation::SortCards(ZnExecContext& context, ZnObjectBase* target, bool ascending, uint32_t sort_type,
                                    ZnExpression* key, bool marked_only) {
  ZnStack* stack = ZnStack::From(target);
  return stack != nullptr && stack->SortCards(context, ascending, sort_type, key, marked_only);
}

// ---- Pushed cards ------------------------------------------------------------------

void ZnObjectsNavigation::PushCard(ZnObjectBase* card) {
  // A push that fails is dropped silently: the command goes on and the card is simply not on the
  // list.
  if (Znpushedcards != nullptr && !Znpushedcards->PushFront(ZnObject::From(card))) ZnExecDropPendingError();
}

void ZnObjectsNavigation::PushRecentCard() {
  if (Znrecentcards != nullptr) PushCard(Znrecentcards->GetRelative(-1));
}

// CurrentCard also finds a card for a default stack that has none set, so such a stack can still
// be pushed.
void ZnObjectsNavigation::PushCurrentCard() { PushCard(CurrentCard(Zndefaultstack.Get())); }

// Only takes the card off the list. Going there is a separate step, GoToPoppedCard, so a card can
// be popped without being shown.
ZnObjectBase* ZnObjectsNavigation::PopCard() { return Znpushedcards == nullptr ? nullptr : Znpushedcards->Pop(); }

bool ZnObjectsNavigation::GoToPoppedCard(ZnObjectBase* target) {
  ZnObject* card = ZnObject::From(target);
  ZnStack* stack = ::StackOf(card);
  if (stack == nullptr) return false;
  // Set before the card is, and not put back when a later step fails, so even a false answer can
  // leave the default stack changed.
  Zndefaultstack.Set(stack);
  if (stack->SetCard(card, true, false) == 0) return false;
  // OpenInRect is called directly because OpenStackInRect would restore the earlier default stack
  // for this mode, 16 being above 1, and undo the change made above.
  return stack->OpenInRect(stack->GetRect(), kModeOwn, nullptr, 0, 0) != 0;
}

// ---- Opening and closing stacks ------------------------------------------------------

void ZnObjectsNavigation::OpenStack(ZnExecContext& context, ZnObjectBase* target, uint32_t mode) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return;
  ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
  ZnStack* top = ZnStack::From(Zntopstack.Get());
  ZnRectangle rect = stack->GetRect();
  // The rectangle comes from the default stack if that is open and visible, then from a visible
  // top stack, and last from the stack itself. A hidden stack is passed over, since its place
  // would mean nothing to the user.
  if (default_stack != nullptr && default_stack->IsOpen() && default_stack->IsVisible(false)) {
    rect = default_stack->GetRect();
  } else if (top != nullptr && top->IsVisible(false)) {
    rect = top->GetRect();
  }
  // A handler that closes the stack again is no failure of the command.
  (void)context;
  OpenStackInRect(stack, nullptr, rect, 0, 0, mode);
}

void ZnObjectsNavigation::OpenStackWithParent(ZnExecContext& context, ZnObjectBase* target, ZnStringRef parent_name,
                                              bool parent_is_default, uint32_t position, uint32_t alignment,
                                              uint32_t mode) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return;
  ZnStack* parent = nullptr;
  if (parent_name != nullptr) {
    // The name is looked up from the stack whose handler runs, so that its own surroundings come
    // first, and from the default stack only when no stack is running.
    ZnStack* from = RunningStack(context);
    if (from == nullptr) from = ZnStack::From(Zndefaultstack.Get());
    parent = from == nullptr ? nullptr : from->FindStackByString(parent_name);
    if (parent == nullptr) {
      ZnExecContextThrow(context, kErrorOpenParent, nullptr);
      return;
    }
  }
  // Replaces a parent found by name, but only after the name was checked: a name that is not found
  // throws even when the default stack is asked for.
  if (parent_is_default) parent = ZnStack::From(Zndefaultstack.Get());
  // The target named as its own parent is let through although it may still be closed, because the
  // next step replaces it.
  if (parent != nullptr && parent != stack && !parent->IsOpen()) {
    ZnExecContextThrow(context, kErrorOpenParent, nullptr);
    return;
  }
  if (parent == nullptr || parent == stack) {
    ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
    ZnStack* top = ZnStack::From(Zntopstack.Get());
    // With the default stack closed and a top stack present the top stack is the parent, otherwise
    // the default stack is. The answer can be null, or the target once more, and both are dealt
    // with below.
    parent = (default_stack == nullptr || !default_stack->IsOpen()) && top != nullptr ? top : default_stack;
  }
  ZnRectangle rect = parent != nullptr ? parent->GetRect() : stack->GetRect();
  // A stack cannot be its own parent, so it is opened without one, though its rectangle has
  // already been used for the placing.
  OpenStackInRect(stack, parent == stack ? nullptr : parent, rect, position, alignment, mode);
}

void ZnObjectsNavigation::PopupStack(ZnExecContext& context, ZnObjectBase* target, bool has_point, int32_t x,
                                     int32_t y, uint32_t mode) {
  ZnStack* stack = ZnStack::From(target);
  ZnStack* click_stack = ZnStack::From(Znclickstack.Get());
  // Tested before the target, so without a clicked stack the command throws even when there is
  // nothing to open.
  if (click_stack == nullptr) {
    ZnExecContextThrow(context, kErrorPopupNoClickStack, nullptr);
    return;
  }
  if (stack == nullptr) return;
  if (stack == click_stack) {
    ZnExecContextThrow(context, kErrorOpenParent, nullptr);
    return;
  }
  ZnRectangle rect = click_stack->GetRect();
  // Only the corner moves to the point. The width and height stay those of the clicked stack, and
  // the coordinates are cut to 16 bits.
  if (has_point) {
    rect.x = static_cast<int16_t>(x);
    rect.y = static_cast<int16_t>(y);
  }
  OpenStackInRect(stack, nullptr, rect, 0, 0, mode);
  // An abort while the stack was up must also stop the handler that opened it, so it is passed on
  // as an error status.
  if (Znabort) context.status = kZnExecStatusError;
}

void ZnObjectsNavigation::PopupButton(ZnExecContext& context, ZnObjectBase* target, bool has_point, int32_t x,
                                      int32_t y) {
  ZnButton* button = ZnButton::From(target);
  ZnStack* mouse_stack = ZnStack::From(Znmousestack.Get());
  if (mouse_stack == nullptr) {
    ZnExecContextThrow(context, kErrorPopupButtonNoMouseStack, nullptr);
    return;
  }
  if (button == nullptr) return;
  // Overwrites the engine's click location, which the menu position below is worked out from. The
  // new value stays after the command.
  if (has_point) Znclickloc = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  ZnStack* click_stack = ZnStack::From(Znclickstack.Get());
  if (click_stack == nullptr) click_stack = mouse_stack;
  // The pressed mouse buttons are let go first, so that nothing stays
  // captured by the press.
  ZnCard* card = ZnCard::From(mouse_stack->GetCurrentCard());
  // Bit 0 stands for button 1, so a state of 5, binary 101, releases buttons 1 and 3 and skips 2.
  for (uint32_t pressed = 1; pressed <= 3; ++pressed) {
    if ((Znbuttonstate & (1u << (pressed - 1))) == 0 || card == nullptr) continue;
    // Asked for again in each round, because the release before it may have changed which control
    // has the focus.
    ZnObjectPtr* focus = card->GetMouseFocus();
    if (focus != nullptr && focus->GetObject() != nullptr) focus->GetObject()->MouseUp(pressed, 1);
  }
  const ZnRectangle& window = click_stack->GetRect();
  // The click location is relative to the stack's window, so the window's corner is added: a
  // window at 100, 50 and a click at 20, 10 put the menu at 120, 60.
  button->PopupMenuAt({static_cast<int16_t>(window.x + Znclickloc.x), static_cast<int16_t>(window.y + Znclickloc.y)});
}

bool ZnObjectsNavigation::OpenDialogStack(ZnExecContext&, ZnObjectBase* target, bool sheet) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return false;
  ZnStack* default_stack = ZnStack::From(Zndefaultstack.Get());
  ZnStack* top = ZnStack::From(Zntopstack.Get());
  // Chosen as in OpenStackWithParent: the top stack stands in only when the default stack is
  // missing or closed.
  ZnStack* parent = (default_stack == nullptr || !default_stack->IsOpen()) && top != nullptr ? top : default_stack;
  if (parent == stack) parent = nullptr;
  const ZnRectangle rect = parent != nullptr ? parent->GetRect() : stack->GetRect();
  // Only a sheet is attached to the parent. A modal dialog merely uses the parent's rectangle for
  // its placing, and false tells the caller that the stack did not open.
  return OpenStackInRect(stack, sheet ? parent : nullptr, rect, 0, 0, sheet ? kModeSheet : kModeModal) != 0;
}

void ZnObjectsNavigation::CloseStack(ZnObjectBase* target) {
  ZnStack* stack = ZnStack::From(target);
  if (stack == nullptr) return;
  stack->Close();
  // The main stack is fetched after the closing but before the release, which comes last because
  // it may destroy the main stack. Neither stack may be used after it.
  ZnStack* main_stack = stack->GetMainStack();
  if (main_stack != nullptr) main_stack->ReleaseIfDestroyable();
}
