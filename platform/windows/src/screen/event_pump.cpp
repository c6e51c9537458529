// The Windows screen's event wait and message pump: due pending messages
// and window messages in the order of their times, one of each per turn;
// input saved while the engine may not handle it and replayed first later;
// messages other threads queue; paints now; flushing saved input; and the
// abort key.
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/main_loop.h"
#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "screen/screen_private.h"

namespace {

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The abort key is looked at no more often than a polling timer would let
// it.
constexpr DWORD kAbortPollInterval = 100;

void DeleteSaved(ZnListNode*& list, ZnSavedInputEvent* event) {
  event->RemoveFrom(list);
  delete event;
}

}  // namespace

ZnWin32Screen* ZnWin32ScreenGet() { return dynamic_cast<ZnWin32Screen*>(Znscreen); }

void ZnWin32Screen::SaveInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t translated_key) {
  auto* event = new (std::nothrow) ZnSavedInputEvent();
  if (event == nullptr) return;
  event->window = window;
  event->message = message;
  event->wParam = wParam;
  event->lParam = lParam;
  event->modifiers = Znmodifiers;
  event->time = Zneventtime;
  event->translated_key = translated_key;
  event->AppendTo(saved_input_);
}

bool ZnWin32Screen::AddMessageAt(ZnObjectHandle* target, ZnNameRef name, double time,
                                 ZnMessageParameter* parameters) {
  // The pending messages take it under their own lock (or hand it over to
  // the main thread when the lock cannot be had), never unlocked; the post
  // wakes a waiting wait so that it sees the new message.
  bool added = ZnScreen::AddMessageAt(target, name, time, parameters);
  if (added && dummy_window_ != nullptr) PostMessageW(dummy_window_, WM_USER, 0, 0);
  return added;
}

bool ZnWin32Screen::Wait(double duration, bool dispatch, bool anyevent) {
  ZnEngineDeletionPoolPush(dispatch);
  Znwaitdepth += 1;
  double now = ZnScreenGetCurrentTime();
  double end = now + (duration > 0.0 ? duration : 0.0);
  bool done = false;
  for (;;) {
    RunloopActions().Run();
    if (ZnNotifyDispatch(dispatch) && anyevent) break;

    ZnPendingMessageInfo first = {};
    double next_due = messages_.GetInfo(0, &first) ? first.time : end;

    // The time of the message the pump would take next: saved input first
    // when it may be handled, else the queue's; its ticks are taken on the
    // engine's clock through an anchor renewed whenever it runs ahead.
    double message_time = DBL_MAX;
    DWORD ticks = 0;
    bool waiting = false;
    if (dispatch && saved_input_ != nullptr) {
      ticks = static_cast<ZnSavedInputEvent*>(saved_input_)->time;
      waiting = true;
    } else {
      MSG message;
      if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        ticks = message.time;
        waiting = true;
      }
    }
    if (waiting) {
      if (!anchored_ || static_cast<int32_t>(ticks - anchor_ticks_) < 0) {
        anchor_time_ = ZnScreenGetCurrentTime();
        anchor_ticks_ = GetTickCount();
        anchored_ = true;
      }
      // A message read before the anchor lies that much before it, not a
      // wrapped 49 days after.
      message_time = anchor_time_ + static_cast<double>(static_cast<int32_t>(ticks - anchor_ticks_)) / 1000.0;
    }

    bool handled = false;
    double time_to_wait = 0.0;
    if (next_due < message_time) {
      double next_deadline = end;
      handled = messages_.DeliverDueMessage(&now, dispatch);
      if (!object_moves_.IsEmpty()) object_moves_.Step(now, &next_deadline, &messages_);
      messages_.LowerDeadline(&next_deadline, dispatch);
      time_to_wait = handled ? 0.0 : next_deadline - now;
    } else {
      time_to_wait = next_due - now;
    }
    if (time_to_wait < 0.0) time_to_wait = 0.0;

    if (Znquit != 0) {
      done = true;
      break;
    }
    bool took = dispatch && ZnEventQueueDispatchNext();
    if (!took) {
      bool input_handled = false;
      took = FetchAndHandleMessage(time_to_wait, dispatch, anyevent, &done, &input_handled) || handled;
    }
    if (took && anyevent) break;
    if (done) break;
    if (Znquit != 0) {
      done = true;
      break;
    }
    if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
    now = ZnScreenGetCurrentTime();
    if (now >= end) break;
  }
  Znwaitdepth -= 1;
  if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
  ZnEngineDeletionPoolPop(dispatch);
  return done || Znquit != 0;
}

bool ZnWin32Screen::FetchAndHandleMessage(double time_to_wait, bool dispatch, bool, bool* r_done,
                                          bool* r_input_handled, UINT first, UINT last) {
  ZnMessageContext saved = Znmessagecontext;
  Znmessagecontext = ZnMessageContext{dispatch, false, false, false, true, 2, 0};
  auto restore = [&](bool answer) {
    *r_done = Znmessagecontext.abort_requested;
    *r_input_handled = Znmessagecontext.input_handled;
    Znmessagecontext = saved;
    return answer;
  };

  MSG message = {};
  uint32_t stored_key = 0;
  bool replayed = false;
  if (dispatch && saved_input_ != nullptr && first == 0 && last == 0) {
    auto* event = static_cast<ZnSavedInputEvent*>(saved_input_);
    message.hwnd = event->window;
    message.message = event->message;
    message.wParam = event->wParam;
    message.lParam = event->lParam;
    message.time = event->time;
    Znmodifiers = event->modifiers;
    stored_key = event->translated_key;
    DeleteSaved(saved_input_, event);
    replayed = true;
  } else if (!PeekMessageW(&message, nullptr, first, last, PM_REMOVE)) {
    bool got = false;
    if (time_to_wait != 0.0) {
      double milliseconds = std::floor(time_to_wait * 1000.0);
      DWORD wait = milliseconds >= static_cast<double>(UINT32_MAX - 1) ? UINT32_MAX - 1 : static_cast<DWORD>(milliseconds);
      int notify = ZnNotifyGetWakeDescriptor();
      DWORD answer = MsgWaitForMultipleObjects(notify >= 0 ? 1 : 0, &notify, false, wait, QS_ALLINPUT);
      if (answer == WAIT_OBJECT_0 && notify >= 0) ZnNotifyConsumeWake();
      if (answer != WAIT_TIMEOUT) got = PeekMessageW(&message, nullptr, first, last, PM_REMOVE);
    }
    if (!got) return restore(false);
  }

  Znmessagecontext.fetched = true;
  Zneventtime = message.time;
  if (IsKeyMessage(message.message)) {
    Znmessagecontext.translated_key =
        replayed && stored_key != 0 ? stored_key
                                    : ZnWin32TranslateKey(static_cast<uint32_t>(message.wParam), message.lParam);
    Znmessagecontext.key_state = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN ? 0 : 1;
  } else if (replayed) {
    Znmessagecontext.translated_key = stored_key;
    // A character saved while the engine could not take it was typed: on
    // its replay it is a press again, whose key message is long gone.
    if (message.message == WM_CHAR || message.message == WM_SYSCHAR) Znmessagecontext.key_state = 0;
  }
  // A character the input method committed has no key message of its own:
  // it is a press, whatever key came last.
  if (message.message == WM_IME_CHAR) Znmessagecontext.key_state = 0;

  ZnWindowRecord temporary = {0, 0};
  ZnObjectBase* stack = ZnEngineFindStackByWindow(RecordFor(message.hwnd, &temporary));
  if (IsKeyMessage(message.message)) {
    TranslateMessage(&message);
    if (stack != nullptr) {
      bool system = message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP;
      MSG character;
      UINT from = system ? WM_SYSCHAR : WM_CHAR;
      UINT to = system ? WM_SYSDEADCHAR : WM_DEADCHAR;
      if (PeekMessageW(&character, nullptr, from, to, PM_REMOVE)) message = character;
    }
  }
  if (!dispatch || stack == nullptr) {
    DispatchMessageW(&message);
  } else {
    ZnWin32WindowProc(message.hwnd, message.message, message.wParam, message.lParam);
  }
  return restore(Znmessagecontext.handled);
}

void ZnWin32Screen::ProcessPaintEvents() {
  MSG message;
  // A window that does not validate its area would paint for ever.
  for (int turn = 0; turn < 4096 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++turn)
    DispatchMessageW(&message);
}

void ZnWin32Screen::FlushEvents(ZnNameRef kind_name) {
  static const char* const kKinds[] = {"all",       "mouseDown", "mouseUp",   "keyDown", "keyUp",
                                       "autokey",   "disk",      "activate",  "highlevel", "system"};
  int kind = -1;
  for (int i = 0; i < 10; ++i)
    if (kind_name != nullptr && ZnNameIsEqualTo(kind_name, ZnNAME(kKinds[i]), kZnStringOptionCaseless)) kind = i;
  // What waits moves into the saved input.
  bool done = false;
  bool input = false;
  for (int turn = 0; turn < 100000 && FetchAndHandleMessage(0.0, false, true, &done, &input); ++turn) {
  }
  if (kind < 0) return;
  auto removes = [kind](UINT message) {
    switch (kind) {
      case 0:
        return true;
      case 1:
        return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
               message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
      case 2:
        return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
      case 3:
        return message == WM_KEYDOWN || message == WM_CHAR;
      case 4:
        return message == WM_KEYUP;
      case 7:
        return message == WM_SETFOCUS;
      default:
        return false;
    }
  };
  ZnListNode* node = saved_input_;
  while (node != nullptr) {
    auto* event = static_cast<ZnSavedInputEvent*>(node);
    ZnListNode* next = node->Next();
    bool last = next == saved_input_;
    if (removes(event->message)) DeleteSaved(saved_input_, event);
    if (last || saved_input_ == nullptr) break;
    node = next;
  }
}

bool ZnWin32Screen::PollAbortKey() {
  if (Znabort) return true;
  DWORD now = GetTickCount();
  if (static_cast<int32_t>(now - next_abort_poll_) < 0) return false;
  next_abort_poll_ = now + kAbortPollInterval;

  bool abort = false;
  bool done = false;
  bool input = false;
  MSG waiting;
  for (int turn = 0; turn < 100000 && PeekMessageW(&waiting, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE); ++turn) {
    FetchAndHandleMessage(0.0, false, true, &done, &input, WM_KEYDOWN, WM_KEYDOWN);
    abort = abort || done;
  }
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  ZnListNode* node = saved_input_;
  while (node != nullptr) {
    auto* event = static_cast<ZnSavedInputEvent*>(node);
    ZnListNode* next = node->Next();
    bool last = next == saved_input_;
    bool cancels = event->message == WM_KEYDOWN &&
                   (event->wParam == VK_CANCEL || (event->wParam == VK_OEM_PERIOD && control));
    if (cancels) {
      abort = true;
      DeleteSaved(saved_input_, event);
    }
    if (last || saved_input_ == nullptr) break;
    node = next;
  }
  if (!abort) return false;
  if (Znallowinterrupts && !ZnEngineStackCantAbort(Zndefaultstack.Get())) return true;
  Zninterrupt = true;
  return false;
}
