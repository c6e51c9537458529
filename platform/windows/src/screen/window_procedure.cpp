// The window procedure of stack windows and the dummy window: window
// messages become the dispatcher's events, with the engine's mouse, click
// and keyboard bookkeeping, input saved while the engine may not handle
// it, the z-order of stack windows following the stack list, the mouse
// leaving a window, and the application's activation.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/script_hooks.h"
#include "engine/objects_hooks.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "screen/screen_private.h"
#include "windows/relaunch.h"
#include "winapi/imm.h"

namespace {

// What the procedure keeps between messages.
struct ProcedureState {
  // The window for which ButtonFlow took the mouse on a press; null again after the release or
  // once the capture is lost. It shows that the mouse may rightly be outside the window.
  HWND capture_window = nullptr;
  // The button held during the capture, 0 for none. WM_CAPTURECHANGED uses it to give the engine
  // the release that would otherwise never come.
  uint32_t captured_button = 0;
  // Set by a double-click message until the release that belongs to it, which is then reported as
  // a double up.
  bool double_click_seen = false;
  // Set by the double up and used up by the next press, which is a triple click if it comes soon
  // enough and close enough.
  bool double_completed = false;
  DWORD double_completed_time = 0;
  // Keeps the start of a drag to one for each press.
  bool drag_started = false;
  // Set by WM_DEADCHAR and cleared by the next key press, so it still holds when the composed
  // character arrives.
  bool dead_key = false;
  // Set while a character is being entered by its number with Alt and plus. Until it arrives, key
  // presses and releases are kept from the engine.
  bool alt_entry = false;
  // The last key and its character, so that KeyUpFlow can report a release with the same text as
  // its press.
  uint32_t last_key = 0;
  char16_t last_character = 0;
};
ProcedureState g_state;

constexpr uint32_t kKeyEscape = 0xFF1B;
// Wheel turns reach the engine as key presses with these codes, see WheelFlow.
constexpr uint32_t kWheelDown = 0xFF1C;
constexpr uint32_t kWheelUp = 0xFF1D;
constexpr uint32_t kWheelLeft = 0xFF1E;
constexpr uint32_t kWheelRight = 0xFF1F;
constexpr uint32_t kModeIconified = 12;
// In milliseconds, as timeSetEvent takes it.
constexpr DWORD kLeaveDelay = 500;

void Handled() { Znmessagecontext.handled = true; }
// For the mouse, keyboard and composition flows, which mark user input as well as a handled
// message; Handled alone is for other notices.
void InputHandled() {
  Znmessagecontext.handled = true;
  Znmessagecontext.input_handled = true;
}

// The default procedure has to match the window's character set, or text carried by messages such
// as WM_SETTEXT would be misread.
LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                 : DefWindowProcA(window, message, wParam, lParam);
}

ZnPoint LogicalPoint(LPARAM lParam) {
  // Each half is a signed 16-bit number: a low word of 0xFFF6 is -10, a point left of the origin,
  // which does occur while the mouse is captured.
  ZnPoint device = {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
  ZnPoint logical = device;
  if (Znscreen != nullptr) Znscreen->ScreenToLogicalPoint(&logical, device);
  return logical;
}

// Input to the stack that the debugger holds is ignored.
bool IsDebuggedWindow(ZnObjectBase* stack) {
  return stack != nullptr && Zntraceheldstack.Get() != nullptr && Zntraceheldstack.Get() == stack;
}

bool IsDebugged(ZnObjectBase* object) { return object != nullptr && object == Zntraceheldstack.Get(); }

// Always returns a reference that the caller must release. The shared empty string is retained for
// that reason when the unit is 0 or the string cannot be made.
ZnStringRef TextOf(char16_t unit) {
  ZnStringRef text = nullptr;
  if (unit == 0 || !ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(&unit), 1, &text)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  return text;
}

// The leave timer's callback: it only forgets its id and asks the dummy
// window to look (its thread is the desktop's here, but it acts as one of
// its own would).
void LeaveTimerFired(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  ZnWin32Screen* screen = ZnWin32ScreenGet();
  if (screen == nullptr) return;
  // The id is cleared before the message is posted, since the check may want to start the timer
  // again and StartLeaveTimer does nothing while an id is set.
  screen->SetLeaveTimer(0);
  PostMessageW(screen->GetDummyWindow(), WM_APP, 0, 0);
}

void StartLeaveTimer(ZnWin32Screen* screen) {
  // A one-shot timer, and only one at a time: a call while it runs neither restarts nor extends
  // it.
  if (screen->GetLeaveTimer() == 0) screen->SetLeaveTimer(timeSetEvent(kLeaveDelay, 100, &LeaveTimerFired, 0, TIME_ONESHOT));
}

ZnObjectBase* MouseStack() {
  ZnObjectBase* stack = nullptr;
  ZnPoint point;
  ZnMouseGetStackAndLocation(&stack, &point);
  return stack;
}

// Accepts null, so callers can pass whatever the mouse stack was. The stack held by the debugger
// gets no release.
void MouseLeft(ZnObjectBase* stack) {
  if (stack != nullptr && !IsDebugged(stack)) stack->MouseRelease();
}

// WM_APP from the leave timer, and WM_TIMER: whether the mouse left the
// mouse stack's window.
void LeaveCheck(ZnWin32Screen* screen, bool from_timer) {
  ZnObjectBase* stack = MouseStack();
  // While a menu is open the mouse may move out of the window without leaving the stack.
  if (stack == nullptr || ZnEngineObjectsGetMenuStack() != nullptr) return;
  // The mouse stack is known only as an object, so the walk over the stack windows finds the
  // window that belongs to it.
  std::pair<ZnObjectBase*, ZnWindow> found = {stack, nullptr};
  ZnEngineVisitStackWindows(
      [](void* context, ZnObjectBase* candidate, ZnWindow candidate_window, bool, bool) {
        auto* sought = static_cast<std::pair<ZnObjectBase*, ZnWindow>*>(context);
        if (candidate != sought->first) return true;
        sought->second = candidate_window;
        return false;
      },
      &found);
  ZnWindow window = found.second;
  ZnRectangle geometry;
  if (from_timer) {
    if (window == nullptr || !screen->GetWindowGeometry(window, &geometry)) return;
    int16_t x = 0;
    int16_t y = 0;
    screen->QueryMouse(&x, &y);
    if (ZnRectangleContainsPoint(geometry, x, y)) {
      // Still inside, so another look follows after the delay. Outside, no timer is started, and
      // the next WM_SETCURSOR over a stack begins the checks again.
      StartLeaveTimer(screen);
      Handled();
      return;
    }
    MouseLeft(stack);
    return;
  }
  if (window == nullptr || !screen->GetWindowGeometry(window, &geometry) || g_state.capture_window != nullptr ||
      screen->IsPointerGrabbed())
    return;
  int16_t x = 0;
  int16_t y = 0;
  screen->QueryMouse(&x, &y);
  if (ZnRectangleContainsPoint(geometry, x, y)) return;
  MouseLeft(stack);
  // Forgotten after the release is sent, so that a later WM_SETCURSOR sees a change of stack and
  // calls EnterWindow, even on returning to the same one.
  Znmousestack.Set(nullptr);
}

// A whole key stroke with messages locked. The earlier lock state is put back rather than cleared,
// so a caller that had already locked them stays locked.
void SendEscape(ZnWindow record) {
  bool locked = Znlockmessages;
  Znlockmessages = true;
  ZnStringRef escape = TextOf(0x1B);
  ZnEngineWindowKeyDown(record, escape, kKeyEscape);
  ZnEngineWindowKeyUp(record, escape, kKeyEscape);
  ZnValueRelease(escape);
  Znlockmessages = locked;
}

}  // namespace

// The stack windows follow the order of the stack list, front first; a
// shown backdrop (or raiseWindows) keeps every stack window in front of the
// backdrop window, which comes after the last of them.
void ZnWin32PlaceInStackOrder(HWND window, ZnObjectBase* stack, WINDOWPOS* x_position) {
  ZnStackWindowData* data = stack != nullptr ? ZnWin32Screen::StackWindowData(window) : nullptr;
  // A window whose custom decorations include the system flag is left out of this order.
  bool system = data != nullptr && (data->traits.flags & kZnStackCustomDecorations) != 0 &&
                (data->traits.decorations & kZnDecorationSystem) != 0;
  UINT flags = x_position->flags;
  // Nothing is arranged when the change touches neither order nor activation, or when it hides the
  // window.
  if (system || ((flags & SWP_NOZORDER) != 0 && (flags & SWP_NOACTIVATE) != 0) || (flags & SWP_HIDEWINDOW) != 0)
    return;
  HWND insert_after = (flags & SWP_NOZORDER) != 0 ? nullptr : x_position->hwndInsertAfter;
  bool activating = (flags & SWP_NOACTIVATE) == 0;
  if (activating) {
    // The activated stack becomes the first in the list, so the walk below meets it before any
    // other and it lands at the top.
    if (stack != nullptr) ZnEngineMoveStackToTop(stack);
    insert_after = HWND_TOP();
  }
  ZnWin32Screen* screen = ZnWin32ScreenGet();
  HWND backdrop = screen != nullptr ? screen->GetBackdropWindow() : nullptr;
  const bool backdrop_shown = backdrop != nullptr && IsWindowVisible(backdrop);
  // Decides how far the walk goes. When false it stops at the window's own stack; when true it
  // goes through the whole list, so that the backdrop can follow the last window.
  const bool behind_stacks = window != backdrop && stack != nullptr && (backdrop_shown || Znraisewindows);
  // The walk's running state. insert_after is the window that the next one placed goes behind, and
  // reached tells whether the changed window has had its turn.
  struct Walk {
    HWND window;
    ZnObjectBase* stack;
    HWND insert_after;
    bool activating;
    bool behind_stacks;
    bool reached;
  } walk = {window, stack, insert_after, activating, behind_stacks, false};
  // With the list A, B, C, a shown backdrop and B changing without activation, A stays and becomes
  // the anchor, B goes behind A, C behind B, and the backdrop behind C. Without a backdrop the
  // walk ends at B, and the last call below puts B behind A.
  ZnEngineVisitStackWindows(
      [](void* context, ZnObjectBase* candidate, ZnWindow candidate_window, bool iconified, bool visible) {
        auto* state = static_cast<Walk*>(context);
        if (state->stack != nullptr && candidate == state->stack) {
          if (!state->behind_stacks) return false;
          // The window's own place, with the change's activation.
          SetWindowPos(state->window, state->insert_after, 0, 0, 0, 0,
                       SWP_NOSENDCHANGING | SWP_NOMOVE | SWP_NOSIZE | (state->activating ? 0u : SWP_NOACTIVATE));
          state->insert_after = state->window;
          state->reached = true;
          return true;
        }
        HWND handle = candidate_window == nullptr ? nullptr : candidate_window->Window();
        // Windows that are not on show, and topmost ones, which the system keeps in a band of
        // their own, are neither moved nor used as an anchor.
        if (handle == nullptr || handle == state->window || iconified || !visible ||
            (GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
          return true;
        // Windows ahead of the changed one keep their places unless it is being activated; they
        // only supply the anchor.
        if (state->activating || state->reached)
          SetWindowPos(handle, state->insert_after, 0, 0, 0, 0,
                       SWP_NOSENDCHANGING | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        state->insert_after = handle;
        return true;
      },
      &walk);
  if (behind_stacks && walk.reached) {
    if (backdrop_shown)
      SetWindowPos(backdrop, walk.insert_after, 0, 0, 0, 0,
                   SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // The window was placed, and activated if asked, by the nested call during the walk, so the
    // change still under way must do neither again.
    x_position->flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    return;
  }
  SetWindowPos(window, walk.insert_after, 0, 0, 0, 0,
               SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  // Only the order is settled here. An activation in the pending change is left in its flags and
  // happens after the return.
  x_position->flags |= SWP_NOZORDER;
}

namespace {

void MouseFlow(ZnWin32Screen* screen, HWND window, UINT message, WPARAM wParam, LPARAM lParam, ZnObjectBase* stack,
               ZnWindow record) {
  ZnPoint point = LogicalPoint(lParam);
  ZnObjectBase* previous = nullptr;
  ZnPoint location;
  ZnMouseGetStackAndLocation(&previous, &location);
  // The system also sends mouse moves when the pointer has not moved, for instance when a window
  // appears beneath it. These are dropped without being marked as handled.
  if (point.x == location.x && point.y == location.y) return;
  // The new location counts at once, but the stack stays the previous one until the move may be
  // dispatched.
  screen->SetMouseStackAndLocation(previous, point);
  if (!Znmessagecontext.dispatch) {
    // The engine may not handle input now, so the message is kept together with its translated
    // key.
    screen->SaveInput(window, message, wParam, lParam, Znmessagecontext.translated_key);
    return;
  }
  if (message == WM_MOUSEMOVE) screen->SetMouseStackAndLocation(stack, point);
  if (!IsDebuggedWindow(stack)) {
    if (previous != nullptr && previous != MouseStack()) MouseLeft(previous);
    if (message == WM_MOUSEMOVE) {
      ZnEngineWindowMouseMove(record, point.x, point.y);
      // A drag needs the capture, a button that is down and no drag since the press. Either axis
      // is enough: with a delta of 4 and a click at 100, 100, the move to 103, 100 is still a
      // click and 104, 100 starts the drag.
      if (g_state.capture_window != nullptr && Znbuttonstate != 0 && !g_state.drag_started) {
        ZnObjectBase* click_stack = nullptr;
        ZnPoint click;
        screen->GetClickStackAndLocation(&click_stack, &click);
        if (std::abs(point.x - click.x) >= Zndragdelta || std::abs(point.y - click.y) >= Zndragdelta) {
          g_state.drag_started = true;
          ZnEngineWindowStartDrag(record);
        }
      }
    } else {
      // The move was over the frame, so the mouse has left the stack's content.
      MouseLeft(MouseStack());
    }
  }
  InputHandled();
}

void ButtonFlow(ZnWin32Screen* screen, HWND window, UINT message, WPARAM wParam, LPARAM lParam, ZnObjectBase* stack,
                ZnWindow record) {
  // Relies on the order of the message numbers: left, then right, then middle, each as down, up
  // and double click. The engine counts the right button as 3 and the middle one as 2.
  uint32_t button = message <= WM_LBUTTONDBLCLK ? 1 : message <= WM_RBUTTONDBLCLK ? 3 : 2;
  UINT base = button == 1 ? WM_LBUTTONDOWN : button == 3 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  bool press = message == base || message == base + 2;
  bool double_click = message == base + 2;
  // One bit for each button: left 1, middle 2, right 4.
  uint32_t bit = 1u << (button - 1);
  bool was_down = (Znbuttonstate & bit) != 0;
  // The capture brings moves and the release to this window even when the mouse is outside it. It
  // is skipped while the pointer is grabbed, since that grab already holds the capture.
  if (Znmessagecontext.fetched && !screen->IsPointerGrabbed()) {
    if (press) {
      SetCapture(window);
      g_state.capture_window = window;
      g_state.captured_button = button;
    } else {
      ReleaseCapture();
      g_state.capture_window = nullptr;
    }
  }
  if (press) {
    // The button state is updated before the dispatch check, so it is right even when the click
    // itself is saved for later.
    Znbuttonstate |= bit;
  } else {
    Znbuttonstate &= ~bit;
    g_state.captured_button = 0;
  }
  if (double_click) g_state.double_click_seen = true;
  if (!Znmessagecontext.dispatch) {
    screen->SaveInput(window, message, wParam, lParam, Znmessagecontext.translated_key);
    return;
  }
  if (IsDebuggedWindow(stack)) {
    if (press) {
      InputHandled();
    } else {
      Handled();
    }
    return;
  }
  ZnPoint point = LogicalPoint(lParam);
  // The system sends the second press of a double click as this message in place of a button down,
  // so the press branch does not run for it.
  if (double_click) {
    ZnEngineWindowDoubleDown(record, button);
  } else if (press) {
    ZnObjectBase* click_stack = nullptr;
    ZnPoint click;
    screen->GetClickStackAndLocation(&click_stack, &click);
    // A triple click is a press that follows a completed double click within the interval and near
    // the last single press. The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to
    // 0x10 is 32 milliseconds.
    bool triple = g_state.double_completed &&
                  static_cast<uint32_t>(Zneventtime - g_state.double_completed_time) < Zndoubleclickinterval &&
                  std::abs(point.x - click.x) < Zndoubleclickdelta && std::abs(point.y - click.y) < Zndoubleclickdelta;
    screen->SetTripleClick(triple);
    g_state.double_completed = false;
    // Stored only after the triple test has used the old place. From here on it is the point from
    // which MouseFlow measures a drag.
    screen->SetClickStackAndLocation(MouseStack(), point);
    g_state.drag_started = false;
    // The engine gets the position first, so the press goes to whatever lies under the pointer
    // now.
    ZnEngineWindowMouseMove(record, point.x, point.y);
    ZnEngineWindowMouseDown(record, button);
  } else if (g_state.double_click_seen) {
    g_state.double_completed_time = Zneventtime;
    g_state.double_click_seen = false;
    g_state.double_completed = true;
    ZnEngineWindowDoubleUp(record, button);
  } else if (was_down) {
    // A release whose button is already up was taken by the press's own
    // handling (a handler waited for it): it reaches no one again.
    ZnEngineWindowMouseUp(record, button);
  }
  InputHandled();
}

LRESULT KeyDownFlow(ZnWin32Screen* screen, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                    ZnObjectBase* stack, ZnWindow record) {
  // Control by itself is no key stroke.
  if (wParam == VK_CONTROL) return 0;
  // A key that was translated earlier keeps its code; only an untranslated one is worked out here.
  uint32_t code = Znmessagecontext.translated_key != 0
                      ? Znmessagecontext.translated_key
                      : ZnWin32TranslateKey(static_cast<uint32_t>(wParam), lParam);
  g_state.dead_key = false;
  g_state.last_key = code;
  // Forgotten until CharacterFlow supplies this key's character, so a key without one is released
  // without text.
  g_state.last_character = 0;
  // Control with Break or with the full stop asks the running script to stop. It is looked at
  // before the dispatch check, so it works while input is only being saved. When interrupts are
  // not allowed or the default stack cannot be aborted, only Zninterrupt is set.
  if ((Znmodifiers & kZnModifierControlBit) != 0 && (wParam == VK_CANCEL || code == '.')) {
    if (!Znallowinterrupts || ZnEngineStackCantAbort(Zndefaultstack.Get())) {
      Zninterrupt = true;
    } else {
      Znmessagecontext.abort_requested = true;
    }
  }
  if (!Znmessagecontext.dispatch) {
    screen->SaveInput(window, message, wParam, lParam, Znmessagecontext.translated_key);
    return 0;
  }
  if (IsDebuggedWindow(stack) || g_state.alt_entry) return 0;
  // The low word counts the presses merged into this message, and bit 30 tells that the key was
  // already down before it.
  uint32_t repeats = static_cast<uint32_t>(lParam & 0xFFFF);
  bool was_down = (lParam & (LPARAM{1} << 30)) != 0;
  for (uint32_t i = 0; i < repeats; ++i) {
    bool handled = ZnEngineWindowKeyDown(record, kZnEmptyString, code);
    // An unclaimed system key goes on to the system, which keeps combinations such as Alt+F4
    // working.
    if (!handled && message == WM_SYSKEYDOWN) return Default(window, message, wParam, lParam);
    bool last = i + 1 == repeats;
    // With a count of 3 on a fresh press the engine gets down, up, down, up, down, and the last up
    // comes with WM_KEYUP. When the key was already down, every press gets its release here.
    if (!last || was_down || g_state.dead_key) ZnEngineWindowKeyUp(record, kZnEmptyString, code);
  }
  InputHandled();
  return 0;
}

// One of the input context's strings, empty when it has none.
std::u16string CompositionString(HIMC context, DWORD index) {
  // The first call asks only for the size, which is in bytes: 8 bytes are 4 units. A negative size
  // is an error and counts as empty.
  const LONG size = ImmGetCompositionStringW(context, index, nullptr, 0);
  if (size <= 0) return std::u16string();
  std::u16string units(static_cast<size_t>(size) / sizeof(char16_t), u'\0');
  const LONG copied = ImmGetCompositionStringW(context, index, units.data(), static_cast<DWORD>(size));
  // Cut to what the second call really copied, which also turns an error there into an empty
  // string.
  units.resize(copied > 0 ? static_cast<size_t>(copied) / sizeof(char16_t) : 0);
  return units;
}

// A UTF-16 string as an engine string; null when memory ran out.
ZnStringRef StringOfUnits(const std::u16string& units) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &text)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return nullptr;
  }
  return text;
}

// WM_IME_COMPOSITION with inline input: the field being edited shows the
// composition in its own text. The committed result ends the composition
// and is inserted; a composition string (re)starts it and takes the
// composed text's place; the cursor is placed last, as inserting resets it.
// Without a field being edited the system's handling gives the result as
// WM_IME_CHAR, so that typing still reaches the card.
LRESULT CompositionFlow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Znallowinlineinput) return Default(window, message, wParam, lParam);
  ZnObjectBase* field = ZnEngineObjectsGetActiveField();
  if (field == nullptr) return Default(window, message, wParam, lParam);
  HIMC context = ImmGetContext(window);
  if (context == nullptr) return Default(window, message, wParam, lParam);
  // One message may carry a result and a new composition together. The result goes first, so the
  // finished text is in the field before the next composition starts.
  if ((lParam & GCS_RESULTSTR) != 0) {
    field->StopComposition();
    if (ZnStringRef text = StringOfUnits(CompositionString(context, GCS_RESULTSTR))) {
      field->InsertComposedText(text);
      ZnValueRelease(text);
    }
  }
  if ((lParam & GCS_COMPSTR) != 0) {
    const std::u16string composed = CompositionString(context, GCS_COMPSTR);
    if (composed.empty()) {
      // Nothing left composed: the composed text goes.
      field->StopComposition();
    } else {
      field->StartComposition();
      if (ZnStringRef text = StringOfUnits(composed)) {
        field->InsertComposedText(text);
        ZnValueRelease(text);
      }
    }
  }
  if ((lParam & GCS_CURSORPOS) != 0) {
    const LONG cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    // The system counts the cursor in UTF-16 units and the field in bytes, so position 3 becomes
    // offset 6.
    if (cursor >= 0) field->SetCompositionCursorOffset(static_cast<uint32_t>(cursor) * 2);
  }
  ImmReleaseContext(window, context);
  InputHandled();
  return 0;
}

// WM_IME_NOTIFY: the candidate windows open just below the composed text
// of the field being edited; a change of the open status puts the
// composition window back where the system wants it.
LRESULT ImeNotifyFlow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam == IMN_OPENCANDIDATE && (ImmGetProperty(window, IGP_PROPERTY) & IME_PROP_AT_CARET) != 0) {
    ZnObjectBase* field = ZnEngineObjectsGetActiveField();
    HIMC context = field != nullptr ? ImmGetContext(window) : nullptr;
    if (context != nullptr) {
      const ZnRectangle32 rect = field->GetCompositionRect();
      // The 32 is added below the text's lower edge: text at y 100 with a height of 20 gives 152.
      ZnPoint logical = {static_cast<int16_t>(rect.x), static_cast<int16_t>(rect.y + rect.height + 32)};
      ZnPoint device = logical;
      if (Znscreen != nullptr) Znscreen->LogicalToScreenPoint(&device, logical);
      // An input context has up to four candidate windows, numbered 0 to 3, and each is given the
      // same place.
      for (DWORD index = 0; index < 4; ++index) {
        CANDIDATEFORM form = {};
        form.dwIndex = index;
        form.dwStyle = CFS_CANDIDATEPOS;
        form.ptCurrentPos = POINT{device.x, device.y};
        ImmSetCandidateWindow(context, &form);
      }
      ImmReleaseContext(window, context);
    }
  } else if (wParam == IMN_SETOPENSTATUS) {
    if (HIMC context = ImmGetContext(window)) {
      COMPOSITIONFORM form = {};
      form.dwStyle = CFS_DEFAULT;
      ImmSetCompositionWindow(context, &form);
      ImmReleaseContext(window, context);
    }
  }
  // The system still gets the notice after the positions are set, since it is the one that opens
  // the windows.
  return Default(window, message, wParam, lParam);
}

// Turns a character message into the engine's key down or key up with its text, and remembers that
// text for the release.
LRESULT CharacterFlow(ZnWin32Screen* screen, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      ZnObjectBase* stack, ZnWindow record) {
  if (!Znmessagecontext.dispatch) {
    screen->SaveInput(window, message, wParam, lParam, Znmessagecontext.translated_key);
    return 0;
  }
  uint32_t repeats = static_cast<uint32_t>(lParam & 0xFFFF);
  // One character is handled now and the rest goes back as a message with a smaller count: a count
  // of 3 saves 2, that one saves 1, and the last saves nothing. The upper bits of lParam stay as
  // they are.
  if (repeats > 1) screen->SaveInput(window, message, wParam, (lParam & ~LPARAM{0xFFFF}) | (repeats - 1),
                                     Znmessagecontext.translated_key);
  uint32_t unit = static_cast<uint32_t>(wParam & 0xFFFF);
  uint32_t code = Znmessagecontext.translated_key;
  if (code == 0) {
    if (g_state.dead_key) {
      code = unit;
    } else {
      // Backspace, tab, return and escape arrive as control characters and are turned into their
      // virtual keys before translation; other units are passed as they are.
      uint32_t key = unit;
      if (unit == 8) key = VK_BACK;
      if (unit == 9) key = VK_TAB;
      if (unit == 13) key = VK_RETURN;
      if (unit == 27) key = VK_ESCAPE;
      code = ZnWin32TranslateKey(key, lParam);
    }
  }
  g_state.last_key = code;
  uint16_t control_alt = kZnModifierControlBit | kZnModifierAltBit;
  // Control and Alt together are how AltGr arrives. The modifiers are cleared so that the
  // character typed with it counts as text and not as a shortcut.
  if ((Znmodifiers & control_alt) == control_alt) Znmodifiers = 0;
  // Every window's character is a UTF-16 unit here (ANSI windows' bytes are
  // Windows-1252, whose units the desktop gives already).
  char16_t character = static_cast<char16_t>(unit);
  if (character >= 0x20) g_state.last_character = character;
  // A printable character is its own key code, with bit 24 added from 256 upwards: U+00E9 stays
  // 0xE9, while U+20AC becomes 0x010020AC. Control characters keep the translated code.
  if (unit >= 0x20) code = unit | (unit >= 256 ? 1u << 24 : 0);
  if (!IsDebuggedWindow(stack)) {
    ZnStringRef text = TextOf(character);
    uint32_t key_state = Znmessagecontext.key_state;
    // A key state of 0 brings only the down and 1 only the up. A character finished after a dead
    // key gets both, because its own press and release were not reported with this text.
    if (key_state == 0 || g_state.dead_key || g_state.alt_entry) {
      bool only_alt = (Znmodifiers & (kZnModifierControlBit | kZnModifierShiftBit | kZnModifierAltBit)) ==
                      kZnModifierAltBit;
      // Alt with plus begins entry by number, which the system carries out. The flag keeps the
      // digits that follow from the engine until the resulting character arrives.
      if (character == u'+' && only_alt) {
        g_state.alt_entry = true;
        ZnValueRelease(text);
        return Default(window, message, wParam, lParam);
      }
      g_state.alt_entry = false;
      bool handled = ZnEngineWindowKeyDown(record, text, code);
      // An unclaimed Alt character goes to the system, which looks for a menu with that letter.
      if (!handled && message == WM_SYSCHAR) {
        ZnValueRelease(text);
        return Default(window, message, wParam, lParam);
      }
    }
    if (key_state == 1 || g_state.dead_key) ZnEngineWindowKeyUp(record, text, code);
    ZnValueRelease(text);
    InputHandled();
  }
  g_state.alt_entry = false;
  return 0;
}

void KeyUpFlow(ZnWin32Screen* screen, HWND window, UINT message, WPARAM wParam, LPARAM lParam, ZnObjectBase* stack,
               ZnWindow record) {
  bool translated = Znmessagecontext.translated_key != 0;
  uint32_t code = translated ? Znmessagecontext.translated_key
                             : ZnWin32TranslateKey(static_cast<uint32_t>(wParam), lParam);
  // The release of the dead key itself is not reported; the composed character brings its own down
  // and up.
  if (translated && g_state.dead_key && message == WM_KEYUP) return;
  char16_t character = 0;
  // When this is the key pressed last, its release carries the same character. For a different key
  // the remembered pair is replaced and the text stays empty.
  if (code == g_state.last_key && g_state.last_character != 0) {
    character = g_state.last_character;
  } else {
    g_state.last_key = code;
    g_state.last_character = 0;
  }
  if (!Znmessagecontext.dispatch) {
    screen->SaveInput(window, message, wParam, lParam, Znmessagecontext.translated_key);
    return;
  }
  if (IsDebuggedWindow(stack)) return;
  Zneventtime = static_cast<uint32_t>(GetMessageTime());
  // During entry by number the release is kept from the engine but still counts as handled input.
  if (!g_state.alt_entry) {
    ZnStringRef text = TextOf(character);
    ZnEngineWindowKeyUp(record, text, code);
    ZnValueRelease(text);
  }
  InputHandled();
}

// The turn goes to the focused control of the card under the mouse, or to the card itself when
// nothing has the focus.
void WheelFlow(WPARAM wParam, bool horizontal) {
  ZnObjectBase* stack = MouseStack();
  if (stack == nullptr) return;
  ZnObjectBase* card = stack->GetCard(0);
  if (card == nullptr) return;
  ZnObjectBase* target = card->GetFocusedControl();
  if (target == nullptr) target = card;
  // The high word is a signed distance, and only its sign counts: 0xFF88 is -120, a turn down, or
  // left on a horizontal wheel. A distance of 240 is still one key press.
  bool away = static_cast<int16_t>((wParam >> 16) & 0xFFFF) >= 0;
  uint32_t code = horizontal ? (away ? kWheelRight : kWheelLeft) : (away ? kWheelUp : kWheelDown);
  target->KeyDown(kZnEmptyString, code);
}

// A second start's command line (data code 1027, UTF-16): "relaunch" with
// its words to the home stack. 0 when no handler took it, 1 when one did
// and the default stack stays behind, else its window, which comes to the
// front.
LRESULT Relaunched(const COPYDATASTRUCT* data) {
  if (data == nullptr || data->dwData != kZnRelaunchDataCode) return 0;
  // Cleared before the message and again after it, so that neither an old result reaches the
  // handler nor its result stays behind.
  ZnEngineScriptSetResult(nullptr);
  std::vector<std::u16string> words =
      ZnRelaunchSplitWords(static_cast<const char16_t*>(data->lpData), data->cbData / 2);
  ZnMessageParameter* parameters = nullptr;
  for (const std::u16string& word : words) {
    ZnStringRef text = nullptr;
    bool made = ZnStringCreateWithChars(word.data(), static_cast<uint32_t>(word.size()), &text) &&
                ZnMessageParameterAppend(&parameters, text);
    // This function's own reference goes whether or not the word was appended. On a failure the
    // list built so far is freed, and the answer is that no handler took it.
    if (text != nullptr) ZnValueRelease(text);
    if (!made) {
      ZnErrorRef error;
      if (ZnErrorCatch(&error)) ZnValueRelease(error);
      ZnMessageParametersFree(parameters);
      return 0;
    }
  }
  ZnWindow front = nullptr;
  uint32_t answer = ZnEngineWindowRelaunch(parameters, &front);
  ZnMessageParametersFree(parameters);
  ZnEngineScriptSetResult(nullptr);
  if (answer == 2) {
    HWND handle = front == nullptr ? nullptr : front->Window();
    // An answer that asks for the window but names none falls back to 1, handled without a window
    // to bring forward.
    return handle == nullptr ? 1 : reinterpret_cast<LRESULT>(handle);
  }
  return answer == 1 ? 1 : 0;
}

void ActivateApp(ZnWin32Screen*, bool active) {
  // Repeated notices of the same state are dropped, so resume and suspend alternate.
  if (active == Znapplicationactive) return;
  ZnEngineUpdatePalettesForActivation(!active);
  ZnObjectBase* stack = Zndefaultstack.Get();
  ZnObjectBase* card = stack == nullptr ? nullptr : stack->GetCard(0);
  // Set before the message goes out, so its handler already sees the new state.
  Znapplicationactive = active;
  if (card != nullptr) card->SendMessage(active ? ZnNAME("resume") : ZnNAME("suspend"));
}

}  // namespace

LRESULT ZnWin32WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ZnWin32Screen* screen = ZnWin32ScreenGet();
  if (screen == nullptr) return Default(window, message, wParam, lParam);
  ZnWindowRecord temporary = {0, 0};
  // May point at the local record above, so nothing called from here may keep it beyond this
  // message.
  ZnWindow record = ZnWin32Screen::RecordFor(window, &temporary);
  bool is_stack_window = ZnWin32Screen::StackWindowData(window) != nullptr;
  ZnObjectBase* stack = ZnEngineFindStackByWindow(record);
  bool dummy = window == screen->GetDummyWindow();

  switch (message) {
    case WM_MOVE:
      // A minimized window also reports a move, to a place that means nothing for the stack, so
      // its geometry is not passed on.
      if (IsIconic(window)) {
        if (stack != nullptr) stack->Iconify();
      } else {
        ZnEngineWindowConfigured(record);
      }
      Handled();
      return 0;
    case WM_SIZE:
      if (is_stack_window && stack != nullptr) {
        if (wParam == SIZE_MINIMIZED) {
          stack->Iconify();
        } else if (ZnEngineGetStackMode(stack) != kModeIconified) {
          ZnEngineWindowConfigured(record);
        } else {
          // A size other than minimized while the stack still counts as iconified means that the
          // window was just restored. The geometry goes first, then the stack leaves the iconified
          // state, and the last call only has the frame worked out again.
          ZnEngineWindowConfigured(record);
          stack->Uniconify();
          SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED |
                                                         SWP_NOACTIVATE | SWP_NOSENDCHANGING);
        }
      }
      Handled();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!Znmessagecontext.dispatch) {
        screen->SaveInput(window, message, wParam, lParam, 0);
        return 0;
      }
      if (!IsDebuggedWindow(stack)) {
        if (message == WM_SETFOCUS) {
          ZnWindowRecord focused_temporary = {0, 0};
          // The window that has the focus now is asked for, as it may no longer be the one this
          // message went to.
          ZnEngineWindowFocus(ZnWin32Screen::RecordFor(GetFocus(), &focused_temporary));
        } else {
          ZnEngineWindowUnfocus(record);
        }
      }
      Handled();
      return 0;
    case WM_PAINT:
      if (is_stack_window) {
        screen->PaintStackWindow(window);
      } else {
        // Without this the window would stay invalid and the system would keep sending WM_PAINT.
        ValidateRect(window, nullptr);
      }
      return 0;
    case WM_CLOSE:
      // The engine decides about closing. The default handling is not called, as it would destroy
      // the window without asking.
      ZnEngineWindowClose(record);
      Handled();
      return 0;
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
      // These notices go to every top-level window; acting only for the dummy window handles each
      // change once.
      if (dummy) screen->HandleDisplayChange(true, true);
      return 0;
    case WM_ACTIVATEAPP:
      ActivateApp(screen, wParam != 0);
      return 0;
    case WM_CANCELMODE:
      // The system is calling the grab off. Escape goes out while the grab still stands, then it
      // is released, and the move to -1, -1 leaves nothing under the mouse.
      if (screen->IsPointerGrabbed()) {
        SendEscape(record);
        Handled();
        screen->UngrabPointer();
        screen->SetMouseStackAndLocation(MouseStack(), ZnPoint{-1, -1});
        ZnEngineWindowMouseMove(record, -1, -1);
      }
      return 0;
    case WM_SETCURSOR: {
      // Over the frame the system chooses the pointer, such as the sizing arrows.
      if (Znmessagecontext.fetched && !screen->IsPointerGrabbed() && (lParam & 0xFFFF) != HTCLIENT)
        return Default(window, message, wParam, lParam);
      ZnObjectBase* previous = MouseStack();
      ZnPoint location = Znmouseloc;
      Znmousestack.Set(stack);
      Znmouseloc = location;
      if (stack != nullptr) {
        ZnEngineObjectsResetCursor(stack, false);
        StartLeaveTimer(screen);
      }
      if (previous != stack) {
        // The old stack is left before the new one is entered.
        MouseLeft(previous);
        if (stack != nullptr && !IsDebugged(stack)) stack->EnterWindow();
      }
      // Tells the system that the pointer is set, so it does not put the class cursor in its
      // place.
      return 1;
    }
    case WM_GETMINMAXINFO:
      if (is_stack_window) screen->GetStackSizeLimits(window, reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_WINDOWPOSCHANGING:
      // The structure is changed in place, and the system reads its flags back after the return.
      if (is_stack_window && stack != nullptr) ZnWin32PlaceInStackOrder(window, stack, reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      MouseFlow(screen, window, message, wParam, lParam, stack, record);
      // Moves over the frame also go to the system, which needs them for its title bar buttons.
      if (message == WM_NCMOUSEMOVE) return Default(window, message, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return KeyDownFlow(screen, window, message, wParam, lParam, stack, record);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyUpFlow(screen, window, message, wParam, lParam, stack, record);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_IME_CHAR:
      return CharacterFlow(screen, window, message, wParam, lParam, stack, record);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      // With inline input the field shows the composition: no window of
      // the system's own for it.
      if (Znallowinlineinput) return 0;
      return Default(window, message, wParam, lParam);
    case WM_IME_COMPOSITION:
      return CompositionFlow(window, message, wParam, lParam);
    case WM_IME_NOTIFY:
      return ImeNotifyFlow(window, message, wParam, lParam);
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      g_state.dead_key = true;
      return 0;
    case WM_TIMER:
      Handled();
      LeaveCheck(screen, false);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      ButtonFlow(screen, window, message, wParam, lParam, stack, record);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      WheelFlow(wParam, message == WM_MOUSEHWHEEL);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture during a grab. The engine gets the missing release and an
      // Escape. Only the flag is cleared, as there is no capture left to release.
      if (Znmessagecontext.fetched && screen->IsPointerGrabbed() && is_stack_window) {
        if (g_state.captured_button != 0) ZnEngineWindowMouseUp(record, g_state.captured_button);
        SendEscape(record);
        MouseLeft(stack);
        screen->SetPointerGrabbed(false);
        Handled();
      }
      g_state.capture_window = nullptr;
      return 0;
    case WM_POWERBROADCAST:
      return 1;
    case WM_COPYDATA:
      // The data belongs to the sender and is valid only during this call, so it is read before
      // returning.
      return Relaunched(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kZnRelaunchRequestMessage:
      // A hand-over that the relaunch listener brought to this thread.
      if (dummy) ZnRelaunchDeliverRequest(window, lParam);
      return 0;
    case WM_USER:
      // A socket's notice; wParam 0 is the wake-up of AddMessageAt, which
      // names no socket.
      Handled();
      return 0;
    case kZnStatusIconCallbackMessage:
      // The status icon's notice: the mouse message in lParam.
      if (dummy) screen->HandleStatusIconMessage(static_cast<UINT>(lParam));
      return 0;
    case WM_APP:
      LeaveCheck(screen, true);
      return 0;
    default:
      return Default(window, message, wParam, lParam);
  }
}
