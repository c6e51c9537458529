// The event queue: posting, coalescing, dispatching by kind, click queries
// and flushing. Everything runs on the main thread.
#include "engine/event_queue.h"

#include <pthread.h>

#include <atomic>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/mode_hooks.h"
#include "engine/object_handle.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "engine/script_hooks.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// Keeps pending events in a singly linked list that belongs to the thread which called
// ZnEventQueueInitialize; until that call every post is refused. A post allocates a record, takes
// references to what it needs, links it in and pings the screen's wait. ZnEventQueueDispatchNext
// takes the head off, turns it into object operations, messages or callbacks, and frees it.
// Dispatching also maintains the global mouse, click and modifier state, which later events and
// the click query read. Whoever unlinks an event must free it with ZnEventFree, which drops the
// references it holds.
ZnEvent* s_head = nullptr;
// Null exactly when s_head is null. Append tests only the tail and Prepend relies on it too, so
// each unlinking must keep the pair in step.
ZnEvent* s_tail = nullptr;

// The thread that initialised the queue. Nothing else may touch it: calls
// from other threads are refused (without a pending error, which belongs to
// the main thread) instead of racing the main thread's list.
pthread_t s_main_thread;
std::atomic<bool> s_has_main_thread{false};

bool OnMainThread() {
  // The acquire load pairs with the release store in ZnEventQueueInitialize, so a thread that sees
  // the flag also sees the thread id written before it.
  return s_has_main_thread.load(std::memory_order_acquire) && pthread_equal(s_main_thread, pthread_self()) != 0;
}

// A zero-filled record of the kind; out of memory pending on failure, and
// false with nothing pending off the main thread.
bool NewEvent(uint32_t kind, ZnEvent** r_event) {
  // Checked before allocating, since a failed allocation would leave an error pending on the wrong
  // thread.
  if (!OnMainThread()) return false;
  void* block;
  if (!ZnMemoryNew(sizeof(ZnEvent), &block)) return false;
  auto* event = static_cast<ZnEvent*>(block);
  event->kind = kind;
  *r_event = event;
  return true;
}

void Append(ZnEvent* event) {
  event->next = nullptr;
  if (s_tail == nullptr) {
    s_head = event;
  } else {
    s_tail->next = event;
  }
  s_tail = event;
}

void Prepend(ZnEvent* event) {
  event->next = s_head;
  s_head = event;
  if (s_tail == nullptr) s_tail = event;
}

// The screen's wake operation: the wait sees the new event at once.
void WakeScreen() {
  // Without a screen the event simply stays queued.
  if (Znscreen != nullptr) Znscreen->PingWait();
}

// Appends the event and wakes the screen's wait.
bool Queue(ZnEvent* event) {
  Append(event);
  // Only after the event is linked in, so that the woken wait finds it. The result is always true,
  // which lets the posting functions return it directly.
  WakeScreen();
  return true;
}

// The stack's handle, retained for an event (null for a null stack or a
// stack that has none).
ZnObjectHandle* RetainStackHandle(ZnObjectBase* stack) {
  ZnObjectHandle* handle = stack == nullptr ? nullptr : stack->GetHandle();
  // The event owns this reference and ZnEventFree gives it back. It keeps the handle valid, not
  // the stack: dispatch asks the handle for the object and may get null.
  if (handle != nullptr) handle->Retain();
  return handle;
}

ZnObjectBase* ObjectOf(ZnObjectHandle* handle) { return handle == nullptr ? nullptr : handle->Get(); }

ZnObjectBase* CurrentCardOf(ZnObjectBase* stack) { return stack == nullptr ? nullptr : stack->GetCard(0); }

// The current card of the stack the dispatcher shows as a popup menu.
ZnObjectBase* MenuTarget() { return CurrentCardOf(ZnEngineObjectsGetMenuStack()); }

ZnObjectBase* DefaultCard() { return CurrentCardOf(Zndefaultstack.Get()); }

bool IsMouseStack(ZnObjectBase* stack) { return stack != nullptr && stack == Znmousestack.Get(); }

// Messages go out unless "lockmessages" is set or sending stopped (a quit
// was granted, or "exit to top"); a message that does not go out is not
// handled.
bool MessagesBlocked() { return Znlockmessages || Znexittotop; }

int32_t Send(ZnObjectBase* target, ZnNameRef message) {
  // The block is tested first, so a blocked message never touches the target. Otherwise the target
  // must not be null.
  return MessagesBlocked() ? kZnExecStatusNotHandled : target->SendMessage(message);
}

int32_t SendWithValue(ZnObjectBase* target, ZnNameRef message, ZnStringRef value) {
  return MessagesBlocked() ? kZnExecStatusNotHandled : target->SendMessageWithValue(message, value);
}

int32_t SendWithNumber(ZnObjectBase* target, ZnNameRef message, int32_t number) {
  return MessagesBlocked() ? kZnExecStatusNotHandled : target->SendMessageWithNumber(message, number);
}

// A window point (as 16-bit values) in the mouse stack's coordinates; taken
// as it is when there is no mouse stack to convert it.
ZnPoint MapFromMouseStack(int32_t x, int32_t y) {
  // The casts keep the low 16 bits: 70000 becomes 4464.
  ZnPoint point = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  ZnObjectBase* mouse_stack = Znmousestack.Get();
  return mouse_stack == nullptr ? point : mouse_stack->MapPointFromWindow(point);
}

void MoveMouseOver(ZnObjectBase* target) { target->MouseMove(Znmouseloc.x, Znmouseloc.y); }

bool MatchesButton(const ZnEvent* event, uint32_t button) {
  // Queries count buttons from 1 and events from 0, so query 1 matches stored button 0. Query 0
  // matches any button.
  return button == 0 || event->words.mouse_press.button + 1 == button;
}

uint32_t Distance(int32_t a, int32_t b) {
  // Subtracts in 64 bits, so that no pair of 32-bit values can overflow.
  int64_t difference = static_cast<int64_t>(a) - static_cast<int64_t>(b);
  return static_cast<uint32_t>(difference < 0 ? -difference : difference);
}

// Unlinks the event, given the one before it (null for the head).
void Unlink(ZnEvent* previous, ZnEvent* event) {
  // The event is not freed here. The given previous must be its direct predecessor, or the list
  // loses events; when the only event goes, both ends become null.
  if (previous == nullptr) {
    s_head = event->next;
  } else {
    previous->next = event->next;
  }
  if (s_tail == event) s_tail = previous;
  event->next = nullptr;
}

// A one-unit string, or the empty string for unit 0.
bool MakeCharacterString(ZnChar character, ZnStringRef* r_string) {
  if (character == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  return ZnStringCreateWithChars(&character, 1, r_string);
}

// Dispatching may fail only in making a string; the event is then dropped
// and the out-of-memory error, which no caller of the wait would look at,
// is not left pending.
void DropPendingError() {
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

void DispatchQuitRequest() {
  ZnObjectBase* card = DefaultCard();
  // With no card, or with messages blocked, nobody can object and the quit goes ahead.
  int32_t status = card == nullptr ? kZnExecStatusNotHandled : Send(card, Znshutdownrequestname);
  // A handler that handles "shutDownRequest" (or fails) cancels the quit.
  if (status != kZnExecStatusPass && status != kZnExecStatusNotHandled) return;
  // Looked up again, since the handler just run may have changed the default stack or its card.
  card = DefaultCard();
  if (card != nullptr) Send(card, Znshutdownname);
  // No message goes out from here on, and the debugger lets go.
  Znquit = 1;
  // Must follow the shutdown message: once this is set, Send refuses everything.
  Znexittotop = true;
  ZnEngineScriptStopDebugger();
}

void DispatchMouseFocus(const ZnEvent* event, ZnObjectBase* stack) {
  if (event->words.mouse_focus.inside != 0) {
    // Entering again the stack that already has the mouse skips EnterWindow and only repeats the
    // mouse move.
    if (stack != Znmousestack.Get()) {
      Znmousestack.Set(stack);
      stack->EnterWindow();
    }
    ZnObjectBase* target = MenuTarget();
    // An open popup menu takes the move. Otherwise the mouse stack is read again, as EnterWindow
    // may have changed it.
    if (target == nullptr) target = Znmousestack.Get();
    if (target != nullptr) MoveMouseOver(target);
  } else if (stack == Znmousestack.Get()) {
    stack->MouseRelease();
    Znmousestack.Set(nullptr);
  }
}

void DispatchMousePress(const ZnEvent* event, ZnObjectBase* stack) {
  ZnObjectBase* menu_target = MenuTarget();
  // While a popup menu is open, presses from every stack are let through and go to the menu's
  // card.
  if (!IsMouseStack(stack) && menu_target == nullptr) return;

  const auto& press = event->words.mouse_press;
  // Buttons beyond the 32 bits of the state keep no bit.
  const uint32_t bit = press.button < 32 ? 1u << press.button : 0;
  const bool pressed = press.state == kZnMousePressPressed;
  if (pressed) {
    Znbuttonstate |= bit;
    // Unsigned subtraction survives a wrap of the clock: a release at 0xFFFFFFF0 and a press at 10
    // are 26 apart. The interval runs from the last release to this press.
    const bool quick = press.time - Znlastreleasetime < Zndoubleclickinterval;
    const bool near = Distance(Znmouseloc.x, Znclickloc.x) < Zndoubleclickdelta &&
                      Distance(Znmouseloc.y, Znclickloc.y) < Zndoubleclickdelta;
    // Counts the presses that followed closely: 0 for a first press, 1 for the second, 2 for the
    // third. A press that is late or too far from the previous one starts again at 0.
    Znclickcount = quick && near ? Znclickcount + 1 : 0;
    Znclickloc = Znmouseloc;
  } else {
    Znbuttonstate &= ~bit;
    // Any other state clears the button's bit but leaves the release time alone, so it has no part
    // in timing the next click.
    if (press.state == kZnMousePressReleased || press.state == kZnMousePressReleasedElsewhere) {
      Znlastreleasetime = press.time;
    }
  }
  Zneventtime = press.time;
  Znmodifiers = static_cast<uint16_t>(press.modifiers & 0xFFFF);
  Znclickstack.Set(Znmousestack.Get());

  // The click stack is null when the press came in through a menu while no stack had the mouse;
  // the menu card then serves as target.
  ZnObjectBase* target = menu_target != nullptr ? menu_target : Znclickstack.Get();
  if (target == nullptr) return;
  const uint32_t button = press.button + 1;
  switch (press.state) {
    case kZnMousePressPressed:
      if (Znclickcount == 2) Zndoubleclick = true;
      // Count 1 is the second press. The count does not change on a normal release, so a double
      // down is matched by a double up below.
      if (Znclickcount == 1) {
        target->MouseDoubleDown(button);
      } else {
        target->MouseDown(button);
      }
      break;
    case kZnMousePressReleased:
      if (Znclickcount == 1) {
        target->MouseDoubleUp(button);
      } else {
        target->MouseUp(button, 0);
      }
      break;
    case kZnMousePressReleasedElsewhere: {
      Zndoubleclick = false;
      Znclickcount = 0;
      const bool lock_messages = Znlockmessages;
      // The flag is set only while MouseUp runs. It must be restored before the release message,
      // which SendWithNumber would otherwise refuse; restoring the saved value keeps a lock that
      // was already in force.
      Znlockmessages = true;
      target->MouseUp(button, 0);
      Znlockmessages = lock_messages;
      SendWithNumber(target, Znmousereleasename, static_cast<int32_t>(button));
      break;
    }
    default:
      break;
  }
}

// The focused control of the mouse stack's current card, else that card,
// else the stack.
ZnObjectBase* WheelTarget() {
  ZnObjectBase* mouse_stack = Znmousestack.Get();
  ZnObjectBase* card = CurrentCardOf(mouse_stack);
  ZnObjectBase* control = card == nullptr ? nullptr : card->GetFocusedControl();
  if (control != nullptr) return control;
  return card != nullptr ? card : mouse_stack;
}

void DispatchMouseWheel(const ZnEvent* event, ZnObjectBase* stack) {
  if (!IsMouseStack(stack)) return;
  const auto& wheel = event->words.mouse_wheel;
  Zneventtime = wheel.time;
  Znmodifiers = static_cast<uint16_t>(wheel.modifiers);
  if (wheel.vertical != 0) {
    ZnObjectBase* target = WheelTarget();
    // Only the sign of the movement matters: 1 and 3 both give a single KeyDown with an empty
    // string.
    if (target != nullptr) target->KeyDown(kZnEmptyString, wheel.vertical > 0 ? kZnKeyWheelUp : kZnKeyWheelDown);
  }
  if (wheel.horizontal != 0) {
    // Found afresh, because the vertical KeyDown may have moved the focus or changed the card.
    ZnObjectBase* target = WheelTarget();
    if (target != nullptr) {
      target->KeyDown(kZnEmptyString, wheel.horizontal > 0 ? kZnKeyWheelRight : kZnKeyWheelLeft);
    }
  }
}

void DispatchMousePosition(const ZnEvent* event, ZnObjectBase* stack) {
  ZnObjectBase* menu_target = MenuTarget();
  if (!IsMouseStack(stack) && menu_target == nullptr) return;
  const auto& position = event->words.mouse_position;
  Zneventtime = position.time;
  Znmodifiers = static_cast<uint16_t>(position.modifiers);
  // Stored before the move is delivered, as MoveMouseOver reads the position from Znmouseloc.
  Znmouseloc = MapFromMouseStack(position.x, position.y);
  ZnObjectBase* target = menu_target != nullptr ? menu_target : Znmousestack.Get();
  if (target != nullptr) MoveMouseOver(target);
}

void DispatchKeyPress(const ZnEvent* event, ZnObjectBase* stack) {
  const auto& key = event->words.key_press;
  ZnObjectBase* target = MenuTarget();
  // Without a menu, keys go to the stack named in the event, wherever the mouse is.
  if (target == nullptr) target = stack;
  Znmodifiers = static_cast<uint16_t>(key.modifiers);
  ZnStringRef string;
  if (!MakeCharacterString(key.character, &string)) {
    DropPendingError();
    return;
  }
  // One queued key press yields both the down and the up, sharing one string that is released
  // after both.
  target->KeyDown(string, key.key_code);
  target->KeyUp(string, key.key_code);
  ZnValueRelease(string);
}

void DispatchImeCompose(const ZnEvent* event) {
  // Composition goes to the active field, not to the event's stack, which only has to be alive for
  // the event to get here. With no active field the event does nothing.
  ZnObjectBase* field = ZnEngineObjectsGetActiveField();
  if (field == nullptr) return;
  const auto& compose = event->words.ime_compose;
  if (compose.enabled != 0) {
    field->StartComposition();
  } else {
    field->StopComposition();
  }
  // The caret offset is counted in characters; the field takes it doubled.
  const uint32_t offset = compose.caret_offset > UINT32_MAX / 2 ? UINT32_MAX : compose.caret_offset * 2;
  field->SetCompositionCursorOffset(offset);
  ZnStringRef text;
  if (!ZnStringCreateWithChars(compose.characters, compose.count, &text)) {
    DropPendingError();
    return;
  }
  field->InsertComposedText(text);
  ZnValueRelease(text);
  if (compose.enabled != 0) {
    // Asked for after the text is inserted, so that it reflects the new text. The point passed on
    // is the lower left corner: a rectangle at 10, 20 with height 15 gives 10, 35.
    const ZnRectangle32 rect = field->GetCompositionRect();
    ZnObjectHandle* stack = field->GetStack();
    ZnEngineModeUpdateTextComposition(stack == nullptr ? nullptr : stack->Get(), true, rect.x, rect.y + rect.height);
    // GetStack hands over a reference, which is given back here.
    if (stack != nullptr) stack->Release();
  }
}

void Dispatch(const ZnEvent* event) {
  // The kinds that need no stack are finished in this switch; the rest fall out of it to the stack
  // lookup below.
  switch (event->kind) {
    case kZnEventCallback:
      if (event->words.callback.callback != nullptr) {
        // The flag tells the callback that it was dispatched; Discard passes false when the queue
        // is being emptied instead.
        event->words.callback.callback(event->words.callback.context, true);
      }
      return;
    case kZnEventQuitRequest:
      DispatchQuitRequest();
      return;
    case kZnEventSuspend:
    case kZnEventResume: {
      ZnObjectBase* card = DefaultCard();
      if (card != nullptr) Send(card, event->kind == kZnEventSuspend ? Znsuspendname : Znresumename);
      return;
    }
    case kZnEventObjectMouseDown: {
      // The event keeps only the handle, so the object may be gone by now; the message is then
      // dropped.
      ZnObjectBase* object = ObjectOf(event->words.object_mouse_down.object);
      if (object != nullptr) SendWithValue(object, Znmousedownname, kZnEmptyString);
      return;
    }
    case kZnEventMenuPick: {
      ZnObjectBase* object = ObjectOf(event->words.menu_pick.object);
      if (object != nullptr) SendWithValue(object, Znmenupickname, event->words.menu_pick.string);
      return;
    }
    case kZnEventAction:
      // The queue runs the action but does not own it: ZnEventFree leaves the pointer alone.
      if (event->words.action.action != nullptr) event->words.action.action->Run();
      return;
    default:
      break;
  }

  // The stack events: nothing happens once the stack has gone.
  ZnObjectBase* stack = ObjectOf(ZnEventGetStackHandle(event));
  if (stack == nullptr) return;
  switch (event->kind) {
    case kZnEventStackScale:
      stack->SetScaleFactor(event->words.stack_scale.scale);
      stack->UpdateView(1);
      break;
    case kZnEventMouseFocus:
      DispatchMouseFocus(event, stack);
      break;
    case kZnEventMousePress:
      DispatchMousePress(event, stack);
      break;
    case kZnEventMouseWheel:
      DispatchMouseWheel(event, stack);
      break;
    case kZnEventMousePosition:
      DispatchMousePosition(event, stack);
      break;
    case kZnEventKeyFocus:
      if (event->words.key_focus.gained != 0) {
        stack->KeyboardFocus();
      } else {
        stack->KeyboardUnfocus();
      }
      break;
    case kZnEventKeyPress:
      DispatchKeyPress(event, stack);
      break;
    case kZnEventImeCompose:
      DispatchImeCompose(event);
      break;
    default:
      break;
  }
}

// Takes every event off the queue and frees it, calling callbacks with
// dispatched = false when told to.
void Discard(bool call_callbacks) {
  // The head is read anew each round and the event is unlinked before its callback runs, so events
  // the callback posts are discarded as well.
  while (ZnEvent* event = s_head) {
    Unlink(nullptr, event);
    if (call_callbacks && event->kind == kZnEventCallback && event->words.callback.callback != nullptr) {
      event->words.callback.callback(event->words.callback.context, false);
    }
    ZnEventFree(event);
  }
}

}  // namespace

// Releases what the event holds according to its kind, then the record. The event must be off the
// list already. Callback contexts and actions are not freed.
void ZnEventFree(ZnEvent* event) {
  if (event == nullptr) return;
  switch (event->kind) {
    case kZnEventObjectMouseDown:
      if (event->words.object_mouse_down.object != nullptr) event->words.object_mouse_down.object->Release();
      break;
    case kZnEventMenuPick:
      if (event->words.menu_pick.object != nullptr) event->words.menu_pick.object->Release();
      ZnValueRelease(event->words.menu_pick.string);
      break;
    case kZnEventImeCompose:
      ZnMemoryDeallocate(event->words.ime_compose.characters);
      // The characters are gone; the stack handle is still to be released, which the default
      // branch does for every stack event.
      [[fallthrough]];
    default:
      if (ZnObjectHandle* stack = ZnEventGetStackHandle(event)) stack->Release();
      break;
  }
  ZnMemoryDelete(event);
}

// Returns the event's own reference, not a new one. A kind that carries a stack needs a case here:
// without it ZnEventFree would leak the handle, and Dispatch would find no stack and ignore the
// event.
ZnObjectHandle* ZnEventGetStackHandle(const ZnEvent* event) {
  switch (event->kind) {
    case kZnEventStackScale:
      return event->words.stack_scale.stack;
    case kZnEventMouseFocus:
      return event->words.mouse_focus.stack;
    case kZnEventMousePress:
      return event->words.mouse_press.stack;
    case kZnEventMouseWheel:
      return event->words.mouse_wheel.stack;
    case kZnEventMousePosition:
      return event->words.mouse_position.stack;
    case kZnEventKeyFocus:
      return event->words.key_focus.stack;
    case kZnEventKeyPress:
      return event->words.key_press.stack;
    case kZnEventImeCompose:
      return event->words.ime_compose.stack;
    default:
      return nullptr;
  }
}

bool ZnEventIsMouseEvent(const ZnEvent* event) {
  // Relies on the numeric order of the kinds: whatever lies between mouse focus and mouse position
  // is treated as a mouse event when moves are coalesced and clicks are taken.
  return event->kind >= kZnEventMouseFocus && event->kind <= kZnEventMousePosition;
}

// The event stays in the queue and may be freed by the next dispatch, so the pointer must not be
// kept.
ZnEvent* ZnEventQueuePeekHead() { return OnMainThread() ? s_head : nullptr; }

// Matches by address. On true the event belongs to the caller, who must free it; on false nothing
// was changed.
bool ZnEventQueueRemove(ZnEvent* event) {
  if (!OnMainThread()) return false;
  ZnEvent* previous = nullptr;
  for (ZnEvent* current = s_head; current != nullptr; previous = current, current = current->next) {
    if (current == event) {
      Unlink(previous, current);
      return true;
    }
  }
  return false;
}

bool ZnEventQueuePostMouseFocus(ZnObjectBase* stack, uint32_t time, bool inside) {
  ZnEvent* event;
  if (!NewEvent(kZnEventMouseFocus, &event)) return false;
  event->words.mouse_focus.time = time;
  event->words.mouse_focus.stack = RetainStackHandle(stack);
  event->words.mouse_focus.inside = inside ? 1 : 0;
  return Queue(event);
}

// The button is counted from 0; dispatching adds 1 before the target sees it.
bool ZnEventQueuePostMousePress(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, uint32_t state,
                                uint32_t button) {
  ZnEvent* event;
  if (!NewEvent(kZnEventMousePress, &event)) return false;
  event->words.mouse_press.time = time;
  event->words.mouse_press.stack = RetainStackHandle(stack);
  event->words.mouse_press.modifiers = modifiers;
  event->words.mouse_press.state = state;
  event->words.mouse_press.button = button;
  return Queue(event);
}

bool ZnEventQueuePostMousePosition(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, int32_t x, int32_t y) {
  ZnEvent* event;
  // Allocated before the old move is dropped, so that running out of memory loses nothing already
  // queued.
  if (!NewEvent(kZnEventMousePosition, &event)) return false;
  ZnObjectHandle* handle = stack == nullptr ? nullptr : stack->GetHandle();

  // Coalesce with the most recent mouse event of the same stack when it is
  // a move as well.
  ZnEvent* last = nullptr;
  ZnEvent* before_last = nullptr;
  ZnEvent* previous = nullptr;
  // The list has no back links, so the whole of it is walked to find the last match and its
  // predecessor.
  for (ZnEvent* current = s_head; current != nullptr; previous = current, current = current->next) {
    if (ZnEventIsMouseEvent(current) && ZnEventGetStackHandle(current) == handle) {
      last = current;
      before_last = previous;
    }
  }
  // A press between two moves keeps both, so the press is still dispatched at the position it was
  // made at. A key press between them does not: the older move goes and the new one lands after
  // the key.
  if (last != nullptr && last->kind == kZnEventMousePosition) {
    Unlink(before_last, last);
    ZnEventFree(last);
  }

  event->words.mouse_position.time = time;
  event->words.mouse_position.stack = RetainStackHandle(stack);
  event->words.mouse_position.modifiers = modifiers;
  event->words.mouse_position.x = x;
  event->words.mouse_position.y = y;
  return Queue(event);
}

bool ZnEventQueuePostKeyFocus(ZnObjectBase* stack, bool gained) {
  ZnEvent* event;
  if (!NewEvent(kZnEventKeyFocus, &event)) return false;
  event->words.key_focus.stack = RetainStackHandle(stack);
  event->words.key_focus.gained = gained ? 1 : 0;
  return Queue(event);
}

bool ZnEventQueuePostKeyPress(ZnObjectBase* stack, uint32_t modifiers, ZnChar character, uint32_t key_code) {
  ZnEvent* event;
  if (!NewEvent(kZnEventKeyPress, &event)) return false;
  event->words.key_press.stack = RetainStackHandle(stack);
  event->words.key_press.modifiers = modifiers;
  event->words.key_press.key_code = key_code;
  event->words.key_press.character = character;
  return Queue(event);
}

bool ZnEventQueuePostImeCompose(ZnObjectBase* stack, bool enabled, uint32_t caret_offset, const ZnChar* characters,
                                uint32_t count) {
  // Tested before the copy is made, as NewEvent's own check would come too late to keep a failed
  // allocation off another thread.
  if (!OnMainThread()) return false;
  if (characters == nullptr) count = 0;
  void* copy = nullptr;
  // The event gets its own copy of the characters, so the caller's buffer need not outlive the
  // call.
  if (count != 0 && !ZnMemoryAllocateCopy(characters, size_t{count} * sizeof(ZnChar), &copy)) return false;
  ZnEvent* event;
  if (!NewEvent(kZnEventImeCompose, &event)) {
    // No event has taken the copy yet, so it must be freed here.
    ZnMemoryDeallocate(copy);
    return false;
  }
  event->words.ime_compose.stack = RetainStackHandle(stack);
  event->words.ime_compose.enabled = enabled ? 1 : 0;
  event->words.ime_compose.caret_offset = caret_offset;
  event->words.ime_compose.count = count;
  event->words.ime_compose.characters = static_cast<ZnChar*>(copy);
  return Queue(event);
}

// Dispatching calls back with true and finalizing with false. An event dropped by
// ZnEventQueueFilter, by ZnEventQueueRemove or on initializing gets no call, so a context released
// only in the callback would stay allocated.
bool ZnEventQueuePostCallback(ZnEventCallback callback, void* context) {
  ZnEvent* event;
  if (!NewEvent(kZnEventCallback, &event)) return false;
  event->words.callback.callback = callback;
  event->words.callback.context = context;
  return Queue(event);
}

bool ZnEventQueuePostQuit() {
  ZnEvent* event;
  // Queued at the end, so events posted earlier are dispatched before the quit is considered.
  return NewEvent(kZnEventQuitRequest, &event) && Queue(event);
}

bool ZnEventQueuePostSuspend() {
  ZnEvent* event;
  return NewEvent(kZnEventSuspend, &event) && Queue(event);
}

bool ZnEventQueuePostResume() {
  ZnEvent* event;
  return NewEvent(kZnEventResume, &event) && Queue(event);
}

bool ZnEventQueuePostObjectMouseDown(ZnObjectHandle* object) {
  if (!OnMainThread()) return false;  // the handle stays the caller's
  ZnEvent* event;
  if (!NewEvent(kZnEventObjectMouseDown, &event)) {
    // On the main thread the caller's reference is taken over even when the post fails, so it is
    // released here.
    if (object != nullptr) object->Release();
    return false;
  }
  event->words.object_mouse_down.object = object;
  return Queue(event);
}

bool ZnEventQueuePostMenuPick(ZnObjectHandle* object, ZnStringRef string) {
  // Off the main thread the handle cannot be released either: it stays the
  // caller's.
  if (!OnMainThread()) return false;
  ZnStringRef copy;
  // The event keeps its own string, with a null one stored as empty, so dispatching always has a
  // string to send.
  if (!ZnStringCopy(string != nullptr ? string : kZnEmptyString, &copy)) {
    if (object != nullptr) object->Release();
    return false;
  }
  ZnEvent* event;
  if (!NewEvent(kZnEventMenuPick, &event)) {
    ZnValueRelease(copy);
    if (object != nullptr) object->Release();
    return false;
  }
  event->words.menu_pick.object = object;
  event->words.menu_pick.string = copy;
  return Queue(event);
}

bool ZnEventQueuePostStackScale(ZnObjectBase* stack, float scale) {
  ZnEvent* event;
  if (!NewEvent(kZnEventStackScale, &event)) return false;
  ZnObjectHandle* handle = stack == nullptr ? nullptr : stack->GetHandle();
  ZnEvent* last = nullptr;
  ZnEvent* before_last = nullptr;
  ZnEvent* previous = nullptr;
  for (ZnEvent* current = s_head; current != nullptr; previous = current, current = current->next) {
    // Unlike mouse moves, scale changes merge whatever lies between them, so at most one per stack
    // is queued. Posting 1.0 and then 2.0 dispatches only 2.0, at the later place.
    if (current->kind == kZnEventStackScale && current->words.stack_scale.stack == handle) {
      last = current;
      before_last = previous;
    }
  }
  if (last != nullptr) {
    Unlink(before_last, last);
    ZnEventFree(last);
  }
  event->words.stack_scale.stack = RetainStackHandle(stack);
  event->words.stack_scale.scale = scale;
  return Queue(event);
}

bool ZnEventQueuePostMouseWheel(ZnObjectBase* stack, uint32_t time, uint32_t modifiers, int32_t horizontal,
                                int32_t vertical) {
  ZnEvent* event;
  if (!NewEvent(kZnEventMouseWheel, &event)) return false;
  event->words.mouse_wheel.time = time;
  event->words.mouse_wheel.stack = RetainStackHandle(stack);
  event->words.mouse_wheel.modifiers = modifiers;
  event->words.mouse_wheel.horizontal = horizontal;
  event->words.mouse_wheel.vertical = vertical;
  return Queue(event);
}

bool ZnEventQueuePostAction(ZnEventAction* action) {
  ZnEvent* event;
  if (!NewEvent(kZnEventAction, &event)) return false;
  // Only the pointer is stored, so the action must live until it has run or its event is gone.
  event->words.action.action = action;
  return Queue(event);
}

bool ZnEventQueuePostActionFirst(ZnEventAction* action) {
  ZnEvent* event;
  if (!NewEvent(kZnEventAction, &event)) return false;
  event->words.action.action = action;
  // Goes ahead of everything waiting. Actions posted this way run in reverse order: after A and
  // then B, B runs first.
  Prepend(event);
  WakeScreen();
  return true;
}

void ZnEventQueueInitialize() {
  // Written before the flag is stored, since other threads read the id only once they see the
  // flag.
  s_main_thread = pthread_self();
  s_has_main_thread.store(true, std::memory_order_release);
  // Events left from an earlier run are freed, not dispatched.
  Discard(false);
}

void ZnEventQueueFinalize() {
  // Calls the waiting callbacks with false. The thread id stays registered, so later posts are
  // still accepted; the next initialization frees them.
  if (OnMainThread()) Discard(true);
}

bool ZnEventQueueDispatchNext() {
  if (!OnMainThread()) return false;
  ZnEvent* event = s_head;
  if (event == nullptr) return false;
  // Off the queue first: what the event runs may dispatch further events.
  Unlink(nullptr, event);
  Dispatch(event);
  ZnEventFree(event);
  // True means an event was taken, even if it had no effect, for instance because its stack was
  // gone.
  return true;
}

bool ZnEventQueueGetMouseClick(uint32_t button) {
  if (!OnMainThread()) return false;
  ZnEvent* position = nullptr;
  ZnEvent* press = s_head;
  for (; press != nullptr; press = press->next) {
    // Remembers the last move before the press, which tells where the click happened.
    if (press->kind == kZnEventMousePosition) position = press;
    if (press->kind == kZnEventMousePress && press->words.mouse_press.state == kZnMousePressPressed &&
        MatchesButton(press, button)) {
      break;
    }
  }
  if (press == nullptr) return false;
  ZnEvent* release = press->next;
  for (; release != nullptr; release = release->next) {
    // With button 0 any release after the press completes the click, even that of another button.
    if (release->kind == kZnEventMousePress && release->words.mouse_press.state == kZnMousePressReleased &&
        MatchesButton(release, button)) {
      break;
    }
  }
  // A press still waiting for its release is not a click yet; the queue and the globals are left
  // untouched.
  if (release == nullptr) return false;

  Znmodifiers = static_cast<uint16_t>(release->words.mouse_press.modifiers & 0xFFFF);
  Znclickstack.Set(Znmousestack.Get());
  // Must be read before the loop below frees the position event. With no queued move, the current
  // mouse location serves.
  Znclickloc = position == nullptr
                   ? Znmouseloc
                   : MapFromMouseStack(position->words.mouse_position.x, position->words.mouse_position.y);

  // Every mouse event up to and including the release goes; others stay.
  ZnEvent* previous = nullptr;
  ZnEvent* current = s_head;
  // Removes the mouse events of all stacks without dispatching them. For move, press, key,
  // release, move, the key and the last move remain. The loop needs no null test, because the
  // release is known to be in the list.
  for (;;) {
    ZnEvent* next = current->next;
    // Compared before the event is freed, as are the links read above.
    const bool last = current == release;
    if (ZnEventIsMouseEvent(current)) {
      Unlink(previous, current);
      ZnEventFree(current);
    } else {
      previous = current;
    }
    if (last) break;
    current = next;
  }
  return true;
}

void ZnEventQueueFlushStack(ZnObjectBase* stack) {
  if (!OnMainThread()) return;
  ZnEvent* previous = nullptr;
  ZnEvent* current = s_head;
  while (current != nullptr) {
    ZnEvent* next = current->next;
    bool remove = false;
    // Depends on the stack kinds being numbered without a gap from stack scale to composition;
    // other kinds are kept.
    if (current->kind >= kZnEventStackScale && current->kind <= kZnEventImeCompose) {
      ZnObjectBase* object = ObjectOf(ZnEventGetStackHandle(current));
      // Events whose stack no longer exists go too, so flushing with a null stack clears just
      // those.
      remove = object == nullptr || object == stack;
    }
    if (remove) {
      Unlink(previous, current);
      ZnEventFree(current);
    } else {
      previous = current;
    }
    current = next;
  }
}

void ZnEventQueueFilter(ZnEventPredicate predicate, void* context) {
  if (!OnMainThread()) return;
  ZnEvent* previous = nullptr;
  ZnEvent* current = s_head;
  while (current != nullptr) {
    ZnEvent* next = current->next;
    // True keeps the event and false frees it. The loop holds pointers to the neighbouring events,
    // so the predicate must not remove or dispatch any itself.
    if (predicate(context, current)) {
      previous = current;
    } else {
      Unlink(previous, current);
      ZnEventFree(current);
    }
    current = next;
  }
}
