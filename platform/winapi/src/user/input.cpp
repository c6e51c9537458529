// Input: what the backends read becomes queued messages (with double
// clicks, the capture and the focus applied), the key state that taken
// messages leave, the mouse capture, the keyboard focus with activation,
// the mouse position and cursors.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "gdi/gdi_objects.h"
#include "user/cursors.h"
#include "user/desktop_state.h"

namespace {

// Casting to uint16_t first keeps the low 16 bits of a coordinate, so a negative one cannot spill
// its sign bits over the other half. The point (-1, 2) packs to 0x0002FFFF.
LPARAM PackPoint(LONG x, LONG y) {
  return static_cast<LPARAM>(static_cast<uint16_t>(x)) | static_cast<LPARAM>(static_cast<uint16_t>(y)) << 16;
}

// In both key tables bit 0x80 means the key is down and bit 1 holds the toggle of a lock key. The
// key indexes the table unchecked, so it must lie in 0 to 255.
bool AsyncDown(ZnDesktopState* desktop, int key) { return (desktop->async_state[key] & 0x80) != 0; }

// Builds the MK_ flags from the async state, not from the state of taken messages. Callers update
// that state first, so a press carries its own button's flag and a release does not.
WPARAM MouseKeys(ZnDesktopState* desktop) {
  WPARAM keys = 0;
  if (AsyncDown(desktop, VK_LBUTTON)) keys |= MK_LBUTTON;
  if (AsyncDown(desktop, VK_RBUTTON)) keys |= MK_RBUTTON;
  if (AsyncDown(desktop, VK_MBUTTON)) keys |= MK_MBUTTON;
  if (AsyncDown(desktop, VK_SHIFT)) keys |= MK_SHIFT;
  if (AsyncDown(desktop, VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// The window that takes mouse input at the point: the capture, else the
// window where it happened, else the one under the point.
HWND MouseTarget(ZnDesktopState* desktop, HWND window, POINT screen) {
  // A capture whose window is gone is passed over here, not cleared, and the search goes on as if
  // nothing were captured.
  if (desktop->capture != nullptr && ZnDesktopFind(desktop->capture) != nullptr) return desktop->capture;
  ZnDesktopWindow* record = ZnDesktopFind(window);
  if (record != nullptr && record->visible) return window;
  return WindowFromPoint(screen);
}

// Queues a mouse message with its point relative to the top left of the target's rect, while pt
// keeps the screen point. With the rect at (100, 50), the screen point (110, 70) gives (10, 20). A
// target that is gone gets nothing.
void QueueMouse(HWND target, UINT message, WPARAM wParam, POINT screen) {
  ZnDesktopWindow* record = ZnDesktopFind(target);
  if (record == nullptr) return;
  ZnQueuedMessage entry = {};
  entry.message.hwnd = target;
  entry.message.message = message;
  entry.message.wParam = wParam;
  entry.message.lParam = PackPoint(screen.x - record->rect.left, screen.y - record->rect.top);
  entry.message.time = ZnDesktopTicks();
  entry.message.pt = screen;
  ZnQueueAppend(entry);
}

// Button 1 is left, 2 is middle and any other value is right; the caller has already limited it to
// 1 to 3.
int ButtonKey(int button) { return button == 1 ? VK_LBUTTON : button == 2 ? VK_MBUTTON : VK_RBUTTON; }

UINT ButtonMessage(int button, int kind) {
  // kind 0 down, 1 up, 2 double click.
  UINT base = button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_RBUTTONDOWN;
  // This relies on down, up and double click having consecutive message numbers for a button.
  // Button 3 with kind 2 gives WM_RBUTTONDOWN + 2, which is WM_RBUTTONDBLCLK.
  return base + static_cast<UINT>(kind);
}

void SetAsync(ZnDesktopState* desktop, int key, bool down) {
  BYTE& state = desktop->async_state[key & 0xFF];
  // The toggle flips only on the step from up to down, so the repeats of a held lock key leave it
  // alone. The test must come before the down bit is set below.
  if (down && (state & 0x80) == 0 && (key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL)) state ^= 1;
  state = static_cast<BYTE>(down ? state | 0x80 : state & ~0x80);
}

// The generic and the left or right key of a modifier follow each other.
void SetModifierSide(BYTE* states, int key, bool extended, bool down) {
  // Zero stands for a key that is no modifier, and then the table stays as it is.
  int side = 0;
  if (key == VK_SHIFT) side = extended ? VK_RSHIFT : VK_LSHIFT;
  if (key == VK_CONTROL) side = extended ? VK_RCONTROL : VK_LCONTROL;
  if (key == VK_MENU) side = extended ? VK_RMENU : VK_LMENU;
  if (side != 0) states[side] = static_cast<BYTE>(down ? states[side] | 0x80 : states[side] & ~0x80);
}

void SendToAll(ZnDesktopState* desktop, UINT message, WPARAM wParam) {
  std::vector<HWND> handles;
  // The handles are copied before anything is sent, because a window procedure may create, destroy
  // or reorder windows and so change z_order during the loop.
  for (ZnDesktopWindow* window : desktop->z_order) handles.push_back(ZnDesktopHandle(window));
  for (HWND handle : handles) SendMessageW(handle, message, wParam, 0);
}

}  // namespace

// ---- Input from the backends ---------------------------------------------------------

void ZnDesktopInputMouseMove(HWND window, POINT screen) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return;
  // The position is stored before a target is sought, so it stays current even when no window
  // takes the move.
  desktop->mouse = screen;
  HWND target = MouseTarget(desktop, window, screen);
  if (target != nullptr) QueueMouse(target, WM_MOUSEMOVE, MouseKeys(desktop), screen);
}

void ZnDesktopInputButton(HWND window, POINT screen, int button, bool down) {
  ZnDesktopInputButtonAt(window, screen, button, down, ZnDesktopTicks());
}

void ZnDesktopInputButtonAt(HWND window, POINT screen, int button, bool down, DWORD time) {
  ZnDesktopState* desktop = ZnDesktopState_();
  // Other button numbers are refused before they touch the state. Button 0 in particular is kept
  // as the mark for "no earlier click".
  if (desktop == nullptr || button < 1 || button > 3) return;
  desktop->mouse = screen;
  // The state changes before the target is looked up: a release over no window still clears the
  // button, and MouseKeys below sees the new state.
  SetAsync(desktop, ButtonKey(button), down);
  HWND target = MouseTarget(desktop, window, screen);
  ZnDesktopWindow* record = ZnDesktopFind(target);
  if (record == nullptr) return;
  int kind = down ? 0 : 1;
  if (down) {
    const DWORD now = time;
    // The metrics give the whole width and height of the double click area, so half of each is
    // allowed to either side of the first press. A width of 4 accepts 2 pixels left or right.
    int half_width = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    int half_height = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click needs the same button and window, a near point and a short enough gap. The
    // unsigned subtraction holds across a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32
    // milliseconds.
    bool double_click = (record->window_class->style & CS_DBLCLKS) != 0 && desktop->click_button == button &&
                        desktop->click_window == target && now - desktop->click_time < GetDoubleClickTime() &&
                        std::abs(screen.x - desktop->click_point.x) <= half_width &&
                        std::abs(screen.y - desktop->click_point.y) <= half_height;
    if (double_click) {
      kind = 2;
      // Forgetting the button makes a third quick press an ordinary one that starts a new pair,
      // since 0 matches no valid button.
      desktop->click_button = 0;
    } else {
      // A press that completes no pair becomes the first of a possible new one, replacing what was
      // remembered.
      desktop->click_button = button;
      desktop->click_window = target;
      desktop->click_time = now;
      desktop->click_point = screen;
    }
  }
  QueueMouse(target, ButtonMessage(button, kind), MouseKeys(desktop), screen);
}

void ZnDesktopInputWheel(POINT screen, int delta, bool horizontal) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return;
  // The wheel follows the focus, and the window under the point is used only when there is no
  // focus. The capture plays no part here.
  HWND target = desktop->focus != nullptr ? desktop->focus : WindowFromPoint(screen);
  if (ZnDesktopFind(target) == nullptr) return;
  ZnQueuedMessage entry = {};
  entry.message.hwnd = target;
  entry.message.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  // The signed delta sits in the high word and the key flags in the low one. A delta of -120
  // becomes 0xFF88, so with no keys held wParam is 0xFF880000.
  entry.message.wParam = static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16 | MouseKeys(desktop);
  // Wheel messages carry screen coordinates, unlike the window coordinates that QueueMouse packs.
  entry.message.lParam = PackPoint(screen.x, screen.y);
  entry.message.time = ZnDesktopTicks();
  entry.message.pt = screen;
  ZnQueueAppend(entry);
}

void ZnDesktopInputKey(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, size_t text_length,
                       bool dead) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return;
  bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // The async state follows the key as it is read, before the focus is checked, so keys are
  // tracked even while no window can receive them. GetKeyState changes later, when the message is
  // taken.
  SetAsync(desktop, virtual_key, down);
  // Bit 24 of lparam is the extended key flag, which tells the right Control or Alt from the left.
  SetModifierSide(desktop->async_state, virtual_key, (lparam & (1 << 24)) != 0, down);
  HWND target = desktop->focus;
  if (ZnDesktopFind(target) == nullptr) return;
  ZnQueuedMessage entry = {};
  entry.message.hwnd = target;
  entry.message.message = message;
  entry.message.wParam = static_cast<WPARAM>(virtual_key);
  entry.message.lParam = lparam;
  entry.message.time = ZnDesktopTicks();
  entry.message.pt = desktop->mouse;
  // At most 8 units of text travel with the key message, the same bound that TranslateMessage
  // keeps when it turns them into characters. Longer text is cut.
  size_t count = std::min<size_t>(text_length, 8);
  for (size_t i = 0; i < count; ++i) entry.message.text[i] = text[i];
  entry.message.text_length = static_cast<uint8_t>(count);
  entry.message.dead = dead;
  ZnQueueAppend(entry);
}

// PeekMessageW calls this for a message it removes. Applying input to key_state here, not on
// arrival, lets GetKeyState answer for the moment of the message being handled, even with later
// keys already queued.
void ZnInputTakeMessage(const MSG& message) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return;
  BYTE* states = desktop->key_state;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      int key = static_cast<int>(message.wParam & 0xFF);
      bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      // Bit 30 says the key was already down before this message. Repeats of a held Caps Lock
      // therefore do not flip its toggle again.
      bool repeat = (message.lParam & (1 << 30)) != 0;
      if (down && !repeat && (key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL)) states[key] ^= 1;
      states[key] = static_cast<BYTE>(down ? states[key] | 0x80 : states[key] & ~0x80);
      SetModifierSide(states, key, (message.lParam & (1 << 24)) != 0, down);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      // The message numbers run left, right, middle, so two upper bounds tell the buttons apart.
      // The order of these tests matters: a left press would also pass the second one.
      int key = message.message <= WM_LBUTTONDBLCLK   ? VK_LBUTTON
                : message.message <= WM_RBUTTONDBLCLK ? VK_RBUTTON
                                                      : VK_MBUTTON;
      states[key] |= 0x80;
      // A press brings its window to the front and gives it the focus:
      // without a window manager nothing else would.
      ZnDesktopWindow* window = ZnDesktopFind(message.hwnd);
      // A disabled window gets neither the front nor the focus, and one that already has the focus
      // is not raised again.
      if (window != nullptr && window->enabled && desktop->focus != message.hwnd) {
        // An activating change: the window's procedure sees it coming. A
        // child window keeps its place among its siblings.
        SetWindowPos(message.hwnd, HWND_TOP(), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | (window->parent != nullptr ? SWP_NOZORDER : 0u));
      }
      break;
    }
    case WM_LBUTTONUP:
      states[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
      break;
    case WM_RBUTTONUP:
      states[VK_RBUTTON] &= static_cast<BYTE>(~0x80);
      break;
    case WM_MBUTTONUP:
      states[VK_MBUTTON] &= static_cast<BYTE>(~0x80);
      break;
    default:
      break;
  }
}

// ---- Key state ----------------------------------------------------------------------------

SHORT GetKeyState(int virtual_key) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || virtual_key < 0 || virtual_key > 255) return 0;
  BYTE state = desktop->key_state[virtual_key];
  // The down bit moves to the top bit of the SHORT, which makes the result negative while the key
  // is held. A lock key both held and toggled on gives 0x8001.
  return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 1));
}

SHORT GetAsyncKeyState(int virtual_key) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || virtual_key < 0 || virtual_key > 255) return 0;
  // Pumping first lets a loop that polls a key without taking messages still see it change.
  desktop->backend->Pump();
  return static_cast<SHORT>((desktop->async_state[virtual_key] & 0x80) != 0 ? 0x8000 : 0);
}

// The caller's buffer must hold 256 bytes, one for each virtual key. This copies the state left by
// taken messages, not the async one.
bool GetKeyboardState(BYTE* r_state) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || r_state == nullptr) return false;
  std::copy(desktop->key_state, desktop->key_state + 256, r_state);
  return true;
}

// ---- Capture and focus ----------------------------------------------------------------------

HWND SetCapture(HWND window) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return nullptr;
  HWND old = desktop->capture;
  // A null or unknown window changes nothing, and the present holder is returned. Letting go of
  // the capture is the work of ReleaseCapture.
  if (ZnDesktopFind(window) == nullptr) return old;
  // The new holder is stored before the old one is told, so a handler of WM_CAPTURECHANGED that
  // calls GetCapture sees the new window.
  desktop->capture = window;
  if (old != nullptr && old != window) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

bool ReleaseCapture() {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  HWND old = desktop->capture;
  // The capture is cleared before the message goes out, and a handler that calls ReleaseCapture
  // again finds nothing held, which ends the recursion.
  desktop->capture = nullptr;
  if (old != nullptr) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() {
  ZnDesktopState* desktop = ZnDesktopState_();
  return desktop == nullptr ? nullptr : desktop->capture;
}

// Moves the focus in a fixed order: the field, WM_KILLFOCUS to the old window, the backend's
// focus, WM_ACTIVATEAPP if the application was inactive, then WM_SETFOCUS. Handlers can run in
// between and change things, hence the repeated checks. A null window takes the focus away.
HWND SetFocus(HWND window) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return nullptr;
  HWND old = desktop->focus;
  if (window == old) return old;
  ZnDesktopWindow* record = ZnDesktopFind(window);
  if (window != nullptr && record == nullptr) return nullptr;
  desktop->focus = window;
  if (old != nullptr) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The handler of WM_KILLFOCUS may itself have set the focus elsewhere. That inner call did its
  // own work, so going on would undo it.
  if (desktop->focus != window) return old;
  if (window != nullptr) {
    desktop->active = window;
    // The record is looked up again because the message above may have destroyed the window,
    // leaving the earlier pointer dangling.
    record = ZnDesktopFind(window);
    if (record != nullptr) desktop->backend->FocusWindow(record);
    // The broadcast goes out only when the application had no focus before. Moving the focus
    // between two of its windows sends none.
    if (!desktop->application_active) {
      desktop->application_active = true;
      SendToAll(desktop, WM_ACTIVATEAPP, 1);
    }
    // The broadcast may also have moved the focus or destroyed the window, so both are checked
    // again before WM_SETFOCUS.
    if (desktop->focus == window && ZnDesktopFind(window) != nullptr)
      SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  } else if (desktop->application_active) {
    desktop->application_active = false;
    SendToAll(desktop, WM_ACTIVATEAPP, 0);
  }
  return old;
}

HWND GetFocus() {
  ZnDesktopState* desktop = ZnDesktopState_();
  return desktop == nullptr ? nullptr : desktop->focus;
}

HWND GetActiveWindow() {
  ZnDesktopState* desktop = ZnDesktopState_();
  return desktop == nullptr || ZnDesktopFind(desktop->active) == nullptr ? nullptr : desktop->active;
}

// ---- The mouse and cursors -------------------------------------------------------------------

bool GetCursorPos(POINT* r_point) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || r_point == nullptr) return false;
  POINT point;
  // When the backend cannot tell the position, the last one from input or SetCursorPos is
  // returned.
  if (desktop->backend->GetPointer(&point)) desktop->mouse = point;
  *r_point = desktop->mouse;
  return true;
}

bool SetCursorPos(int x, int y) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  desktop->mouse = {x, y};
  desktop->backend->WarpPointer(x, y);
  return true;
}

HCURSOR LoadCursorA(void*, uintptr_t id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZE:
    case IDC_HELP:
      return reinterpret_cast<HCURSOR>(id);
    default:
      return nullptr;
  }
}

// Tells the system cursors of LoadCursorA, whose handle is the id itself, from pointers to cursors
// made by CreateIconIndirect. Zero means a null handle or such a pointer.
uintptr_t ZnCursorSystemId(HCURSOR cursor) {
  uintptr_t value = reinterpret_cast<uintptr_t>(cursor);
  return value != 0 && value < 0x10000 ? value : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return nullptr;
  HCURSOR old = desktop->cursor;
  if (cursor != old) {
    desktop->cursor = cursor;
    desktop->backend->SetCursor(cursor);
  }
  return old;
}

HICON CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr || info->hbmColor == nullptr || info->hbmColor->kind != ZnGdiKind::kBitmap ||
      info->hbmColor->bits_per_pixel != 32)
    return nullptr;
  const ZnGdiObject* color = info->hbmColor;
  auto* cursor = new (std::nothrow) ZnCursorHandle();
  if (cursor == nullptr) return nullptr;
  cursor->width = color->width;
  cursor->height = color->height;
  // An icon's hot spot is put at its top left corner, and the given one counts only for a cursor.
  cursor->hot_x = info->fIcon ? 0 : info->xHotspot;
  cursor->hot_y = info->fIcon ? 0 : info->yHotspot;
  cursor->icon = info->fIcon;
  // The copy is packed without gaps, while the bitmap's rows lie stride bytes apart, so it goes
  // row by row. For a width of 3, row 2 starts at element 6.
  cursor->pixels.resize(static_cast<size_t>(color->width) * static_cast<size_t>(color->height));
  for (int y = 0; y < color->height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(color->bits + static_cast<size_t>(y) * color->stride);
    std::copy(row, row + color->width, cursor->pixels.begin() + static_cast<ptrdiff_t>(y) * color->width);
  }
  // The pixels are copied, so the bitmap may go afterwards. The caller owns the handle and frees
  // it with DestroyIcon.
  return cursor;
}

bool DestroyIcon(HICON icon) {
  // A system cursor's handle is a small number and not an allocated object, so it must not reach
  // the delete below.
  if (icon == nullptr || ZnCursorSystemId(icon) != 0) return false;
  ZnDesktopState* desktop = ZnDesktopState_();
  // A cursor still in use is unset first, or the desktop would keep a pointer to freed memory.
  if (desktop != nullptr && desktop->cursor == icon) SetCursor(nullptr);
  delete icon;
  return true;
}
