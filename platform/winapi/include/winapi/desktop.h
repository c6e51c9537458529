// The desktop that the windows of user.h live on: the X11 backend (libX11
// loaded by soname at the first open, libXext for shared-memory images and
// libXrandr for the monitors when they are there), or an offscreen desktop
// of memory framebuffers whose monitors, clock and input the tests set.
//
// One desktop is open at a time, on the thread that opened it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "winapi/user.h"

enum class ZnDesktopKind : uint8_t { kNone, kOffscreen, kX11 };

// Opens the X display of that name, or of $DISPLAY when the name is null or
// empty. On failure *r_failure (may be null) is the reason as start-up
// reports it: "cannot open display: libX11.so.6 not found" (or another
// reason of the library loader), "cannot open display: DISPLAY is not
// set", "cannot open display NAME" when the server does not answer or
// refuses, or "cannot open display NAME: no 24-bit TrueColor visual".
bool ZnDesktopOpenX11(const char* display_name, std::string* r_failure);
// An offscreen desktop: one primary monitor of 1280 by 1024 pixels at 96
// dots per inch, the real clock, the mouse at 0, 0.
bool ZnDesktopOpenOffscreen();
// Destroys every window (WM_DESTROY is sent to each) and closes the
// desktop; posts still queued are dropped.
void ZnDesktopClose();
ZnDesktopKind ZnDesktopGetKind();

// ---- The X11 desktop ----------------------------------------------------------------------

// libX11's Display and the X window of a window (0 when it has none), for
// tests and benchmarks that talk to the server themselves.
void* ZnDesktopX11Display();
unsigned long ZnDesktopX11Window(HWND window);
// Whether windows are shown through shared-memory images (MIT-SHM), and
// turning that off (or on again where the server has it).
bool ZnDesktopX11UsesSharedMemory();
void ZnDesktopX11SetSharedMemory(bool on);
// Waits until the server has shown everything asked of it.
void ZnDesktopX11Sync();
// Whether the X11 desktop opened next may put windows with alpha of their
// own on the server's 32-bit visual (it may by default); without it they
// are shaped to their pixels instead, as on a server that has none.
void ZnDesktopX11AllowArgbVisual(bool allow);

// ---- The offscreen desktop -------------------------------------------------------------

struct ZnOffscreenMonitor {
  RECT rect;
  RECT work;
  UINT dpi;
  bool primary;
};
// Replaces the monitors (listed in this order); WM_DISPLAYCHANGE is not
// sent.
void ZnOffscreenSetMonitors(const ZnOffscreenMonitor* monitors, size_t count);
// A fake clock that starts at the given tick count and moves only when the
// test moves it, or when a message wait would sleep (it moves on by the
// time instead of sleeping); false puts the real clock back.
void ZnOffscreenUseFakeClock(bool on, DWORD start);
void ZnOffscreenAdvanceClock(DWORD milliseconds);
// Input as a user would give it: the mouse moves to the screen point (the
// window under it, or the capture, gets WM_MOUSEMOVE), a button (1 left, 2
// middle, 3 right) goes down or up (double clicks as the class asks), the
// wheel turns by the delta (WHEEL_DELTA a notch) to the focused window.
void ZnOffscreenMoveMouse(int x, int y);
void ZnOffscreenButton(int button, bool down);
void ZnOffscreenWheel(int delta, bool horizontal);
// A key message for the focused window as a keyboard driver makes it: the
// message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP), the
// virtual key, the lParam (repeat count, scan code, extended bit and the
// previous-state and transition bits, as given), the characters the key
// types (may be null) and whether it is a dead key. The asynchronous key
// state follows at once (caps lock toggles on its press).
void ZnOffscreenKey(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, bool dead);
// The desktop moves or resizes the window as a user dragging its frame
// does: the size is held within the limits the window answers
// WM_GETMINMAXINFO with, and the window hears of it when the message is
// reached in the queue.
void ZnOffscreenDragFrame(HWND window, const RECT& rect);
// A user of the offscreen desktop, for tests that drive a whole program:
// whenever a message wait finds nothing to take, the desktop first lets
// the user act (move the mouse, press, type, as above) and takes what it
// did; the answer is how many milliseconds may pass before the user wants
// to act again (INFINITE when it has nothing more to do). Null takes the
// user away.
using ZnOffscreenUser = DWORD (*)(void* context);
void ZnOffscreenSetUser(ZnOffscreenUser user, void* context);
// The window's pixels (read-only) and their geometry; false for a window
// without pixels.
bool ZnOffscreenGetPixels(HWND window, const uint32_t** r_pixels, int* r_width, int* r_height, size_t* r_stride);

// ---- Either desktop -------------------------------------------------------------------

// The screen's pixels of the rectangle (screen pixels) as the user sees
// them, rows width x 4 bytes apart, alpha 255: the root window of the X
// display, or the shown windows of the offscreen desktop over black.
// False when there is no desktop or the pixels cannot be read.
bool ZnDesktopReadScreen(const RECT& rect, uint32_t* r_pixels);

// The last sound asked for: 0 none, 1 Beep (with its frequency and
// duration), 2 MessageBeep (with its type as the frequency).
void ZnDesktopGetLastSound(int* r_kind, DWORD* r_frequency, DWORD* r_duration);
// The opacity the desktop was asked to show the window with (255 when
// opaque) and whether it offers a close (the system menu's close item).
BYTE ZnDesktopGetWindowAlpha(HWND window);
bool ZnDesktopWindowCanClose(HWND window);
