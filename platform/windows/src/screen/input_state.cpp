// The keyboard and mouse as scripts ask about them: the modifiers, the
// mouse's place and buttons, a click waiting in the saved input and the
// keys held down.
#include <cstdlib>

#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "foundation/foundation.h"
#include "screen/screen_private.h"
#include "winapi/imm.h"

namespace {

// A script that polls the mouse buttons waits this long between polls.
constexpr double kButtonPollPause = 0.009;

// Button 0, like any number outside 1 to 3, falls to the default and matches a press of any of the
// three buttons; the recursion ends there, since 1, 2 and 3 have cases of their own. A
// double-click message counts as a press because Windows sends it in place of the second
// button-down.
bool IsPress(UINT message, uint16_t button) {
  switch (button) {
    case 1:
      return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    case 2:
      return message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
    case 3:
      return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
    default:
      return IsPress(message, 1) || IsPress(message, 2) || IsPress(message, 3);
  }
}

bool IsRelease(UINT message, uint16_t button) {
  switch (button) {
    case 1:
      return message == WM_LBUTTONUP;
    case 2:
      return message == WM_MBUTTONUP;
    case 3:
      return message == WM_RBUTTONUP;
    default:
      return IsRelease(message, 1) || IsRelease(message, 2) || IsRelease(message, 3);
  }
}

// Relies on Windows numbering down, up and double-click of one button in a row, so a range test
// covers all three. What is neither left nor right is answered as 2, so pass only messages that
// IsPress or IsRelease has matched.
uint16_t ButtonOf(UINT message) {
  if (message >= WM_LBUTTONDOWN && message <= WM_LBUTTONDBLCLK) return 1;
  if (message >= WM_RBUTTONDOWN && message <= WM_RBUTTONDBLCLK) return 3;
  return 2;
}

}  // namespace

uint16_t ZnWin32Screen::GetModifierState() {
  // While input is simulated the keyboard is not asked: the engine's own modifiers are the answer.
  if (GetInputSimulated()) return Znmodifiers;
  uint16_t state = 0;
  if ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0) state |= kZnModifierShiftBit;
  if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0) state |= kZnModifierControlBit;
  if ((GetAsyncKeyState(VK_MENU) & 0x8000) != 0) state |= kZnModifierAltBit;
  // Caps Lock counts while it is switched on, not while it is held: that is the low bit of
  // GetKeyState, whereas the tests above take the high bit, which means held down.
  if ((GetKeyState(VK_CAPITAL) & 1) != 0) state |= kZnModifierCapsLockBit;
  return state;
}

void ZnWin32Screen::QueryMouse(int16_t* r_x, int16_t* r_y) {
  POINT point;
  // On failure both results stay as the caller left them.
  if (!GetCursorPos(&point)) return;
  ZnPoint logical;
  ScreenToLogicalPoint(&logical, ZnPoint{static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)});
  *r_x = logical.x;
  *r_y = logical.y;
}

void ZnWin32Screen::SetMouse(int16_t x, int16_t y) {
  ZnPoint device;
  LogicalToScreenPoint(&device, ZnPoint{x, y});
  SetCursorPos(device.x, device.y);
}

bool ZnWin32Screen::GetMouseButtonState(uint16_t button, bool* r_aborted) {
  double now = ZnScreenGetCurrentTime();
  *r_aborted = false;
  // A negative last poll means no pause. Otherwise a poll too soon after the last one waits the
  // whole pause, not the rest of it: polls at 5.000 and 5.004 make the second wait 9 ms, so a
  // tight script loop does not use up the processor.
  if (last_button_poll_ >= 0.0 && now - last_button_poll_ < kButtonPollPause) {
    *r_aborted = Wait(kButtonPollPause, false, false);
    // The clock is read again because now is from before the wait; with the old value the next
    // poll would seem later than it is and skip its pause.
    last_button_poll_ = ZnScreenGetCurrentTime();
    if (*r_aborted) return false;
  } else {
    last_button_poll_ = now;
  }
  // GetAsyncKeyState reports the physical buttons, so with swapped buttons the script's button 1
  // is the physical right one.
  bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
  switch (button) {
    case 1:
      return down(swapped ? VK_RBUTTON : VK_LBUTTON);
    case 2:
      return down(VK_MBUTTON);
    case 3:
      return down(swapped ? VK_LBUTTON : VK_RBUTTON);
    default:
      return down(VK_LBUTTON) || down(VK_MBUTTON) || down(VK_RBUTTON);
  }
}

bool ZnWin32Screen::GetMouseClick(uint16_t button, bool* r_aborted) {
  *r_aborted = false;
  // Every waiting mouse message goes into the saved input.
  MSG waiting;
  bool done = false;
  bool input = false;
  // The peek only looks; the fetch below takes the message off the queue. The turn limit ends the
  // loop even if messages keep coming.
  for (int turn = 0; turn < 100000 && PeekMessageW(&waiting, nullptr, WM_MOUSEMOVE, WM_XBUTTONDBLCLK, PM_NOREMOVE);
       ++turn) {
    FetchAndHandleMessage(0.0, false, true, &done, &input, WM_MOUSEMOVE, WM_XBUTTONDBLCLK);
    if (done) {
      *r_aborted = true;
      return false;
    }
  }
  // A click is the first matching press and the first matching release after it. If either is
  // lacking, both results are false and nothing leaves the saved input, so a press still held can
  // be paired by a later call.
  ZnSavedInputEvent* press = nullptr;
  ZnSavedInputEvent* release = nullptr;
  ZnListNode* node = saved_input_;
  while (node != nullptr) {
    auto* event = static_cast<ZnSavedInputEvent*>(node);
    if (press == nullptr) {
      if (IsPress(event->message, button)) {
        press = event;
        // Bit 0 stands for button 1, bit 1 for button 2 and bit 2 for button 3.
        Znbuttonstate |= 1u << (ButtonOf(event->message) - 1);
      }
    } else if (IsRelease(event->message, button == 0 ? 0 : button)) {
      release = event;
      Znbuttonstate &= ~(1u << (ButtonOf(event->message) - 1));
      ZnPoint point;
      // The low word of lParam is x and the high word y; the casts keep the sign, so 0xFFFF is -1
      // and not 65535.
      ScreenToLogicalPoint(&point, ZnPoint{static_cast<int16_t>(event->lParam & 0xFFFF),
                                           static_cast<int16_t>((event->lParam >> 16) & 0xFFFF)});
      ZnObjectBase* stack = Znmousestack.Get();
      SetClickStackAndLocation(stack, point);
      break;
    }
    node = node->Next();
    // The list is a ring, so its end is the return to the head, not null.
    if (node == saved_input_) break;
  }
  if (press == nullptr || release == nullptr) return false;
  // Each event is unlinked before it is deleted, as RemoveFrom may have to move the list's head.
  press->RemoveFrom(saved_input_);
  delete press;
  release->RemoveFrom(saved_input_);
  delete release;
  return true;
}

bool ZnWin32Screen::ListKeysDown(ZnListRef* r_list) {
  Znmodifiers = GetModifierState();
  if (!ZnListCreateMutable(',', r_list)) return false;
  BYTE state[256];
  // With no keyboard state to read, the answer is still a success with an empty list.
  if (!GetKeyboardState(state)) return true;
  bool shifted = (Znmodifiers & (kZnModifierShiftBit | kZnModifierCapsLockBit)) != 0;
  for (uint32_t key = 0; key < 256; ++key) {
    if ((state[key] & 0x80) == 0) continue;
    // Keys above 222 stand for themselves; a held A is listed as 97, or as 65 with Shift. Keys
    // without a code are left out.
    uint32_t code = key > 222 ? key : ZnWin32KeyTableCode(key, shifted);
    if (code == 0) continue;
    ZnStringRef text = nullptr;
    bool appended = ZnStringFormat(&text, "%u", code) && ZnListAppend(*r_list, text);
    // The formatted string is released whether or not the append worked; on failure the list goes
    // too, so the caller never gets a partial one.
    if (text != nullptr) ZnValueRelease(text);
    if (!appended) {
      ZnValueRelease(*r_list);
      *r_list = nullptr;
      return false;
    }
  }
  return true;
}

// The window's input method drops the string it composes.
void ZnWin32Screen::CancelComposition(ZnWindow window) {
  HWND handle = window == nullptr ? nullptr : window->Window();
  HIMC context = handle == nullptr ? nullptr : ImmGetContext(handle);
  // No window or no input context means there is nothing to cancel; a context that was obtained
  // must be released below.
  if (context == nullptr) return;
  ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
  ImmReleaseContext(handle, context);
}

uint8_t ZnWin32Screen::GetFontCharset(ZnStringRef) {
  // Platform fonts come with the text library; until then every face is
  // taken for the ANSI set.
  return 0;
}
