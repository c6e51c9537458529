// The state behind user.h: window classes, window records, the message
// queue, timers, the input state, and the backend that shows windows and
// reads input (X11 or offscreen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/region_set.h"
#include "winapi/desktop.h"
#include "winapi/user.h"

struct ZnWindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  size_t extra_slots = 1;
  bool unicode = true;
};

struct ZnDesktopWindow {
  uint32_t id = 0;
  const ZnWindowClass* window_class = nullptr;
  bool unicode = true;
  DWORD style = 0;
  DWORD ex_style = 0;
  // Screen pixels (the window is its client area).
  RECT rect = {0, 0, 0, 0};
  bool visible = false;
  bool iconic = false;
  bool enabled = true;
  bool destroying = false;
  std::u16string title;
  LONG_PTR user_data = 0;
  std::vector<LONG_PTR> extra;
  HWND owner = nullptr;
  // A child window (WS_CHILD) lives inside its parent: its rect is still in
  // screen pixels, it moves with its parent, and it stands among its
  // siblings (front to back) instead of among the top-level windows.
  HWND parent = nullptr;
  std::vector<ZnDesktopWindow*> children;
  ZnRegionSet update;
  bool has_shape = false;
  ZnRegionSet shape;
  BYTE alpha = 255;
  // The pixels carry their own premultiplied alpha (UpdateLayeredWindow),
  // shown at `alpha` over what is behind.
  bool per_pixel_alpha = false;
  bool can_close = true;
  // The window's pixels (rows `stride` bytes apart), made by the backend.
  uint32_t* pixels = nullptr;
  int pixel_width = 0;
  int pixel_height = 0;
  size_t stride = 0;
  // The backend's own data (the X window and its image).
  void* native = nullptr;
};

// A monitor as a backend lists it.
struct ZnDesktopMonitor {
  RECT rect;
  RECT work;
  UINT dpi;
  bool primary;
};

class ZnDesktopBackend {
 public:
  virtual ~ZnDesktopBackend() = default;
  virtual ZnDesktopKind Kind() const = 0;
  // Makes the native window and the window's pixels at its size.
  virtual bool CreateWindow(ZnDesktopWindow* window) = 0;
  virtual void DestroyWindow(ZnDesktopWindow* window) = 0;
  // New pixels at the window's new size (the old ones are gone).
  virtual bool ResizePixels(ZnDesktopWindow* window) = 0;
  virtual void ShowWindow(ZnDesktopWindow* window, bool shown) = 0;
  virtual void MoveWindow(ZnDesktopWindow* window) = 0;
  // The window went into another parent (or none: onto the screen).
  virtual void ReparentWindow(ZnDesktopWindow* window) { (void)window; }
  // Restacks the window in front of every other one, or just behind the
  // given one.
  virtual void RaiseWindow(ZnDesktopWindow* window, ZnDesktopWindow* below) = 0;
  virtual void IconifyWindow(ZnDesktopWindow* window) = 0;
  // The title, the styles, the owner, the size limits and whether it may
  // close changed.
  virtual void UpdateWindow(ZnDesktopWindow* window, const MINMAXINFO* limits) = 0;
  // Shows the window's pixels of the rectangle (window coordinates).
  virtual void Present(ZnDesktopWindow* window, const RECT& rect) = 0;
  // Whether the window's own alpha can be shown; without it a window of
  // per-pixel alpha is cut to its pixels above 0.
  virtual bool ShowsPerPixelAlpha(const ZnDesktopWindow* window) const {
    (void)window;
    return true;
  }
  virtual void FocusWindow(ZnDesktopWindow* window) = 0;
  virtual void SetCursor(HCURSOR cursor) = 0;
  virtual bool GetPointer(POINT* r_point) = 0;
  virtual void WarpPointer(int x, int y) = 0;
  virtual void Bell(DWORD frequency, DWORD duration) = 0;
  virtual std::vector<ZnDesktopMonitor> ListMonitors() = 0;
  // The dots per inch the desktop asks applications to draw at.
  virtual UINT Dpi() = 0;
  // Reads every input event that is there without waiting and queues it.
  virtual void Pump() = 0;
  // The descriptor that becomes readable when input arrives; -1 for none.
  virtual int EventDescriptor() = 0;
  virtual void Flush() = 0;
  // The screen's pixels of the rectangle (screen pixels) as the user sees
  // them, rows width x 4 bytes apart, each with alpha 255; false when they
  // cannot be read.
  virtual bool ReadScreen(const RECT& rect, uint32_t* r_pixels) = 0;
};

ZnDesktopBackend* ZnDesktopMakeOffscreenBackend();
ZnDesktopBackend* ZnDesktopMakeX11Backend(const char* display_name, std::string* r_failure);

// ---- What the backends and the calls share ------------------------------------------

// Reads what input is there and shows again, from the windows' own pixels,
// every part of a window that the desktop exposed, taking nothing else from
// the queue: for the wait of another toolkit's dialog, while the engine's
// own loop does not run.
void ZnDesktopPresentExposures();

ZnDesktopBackend* ZnDesktopBackendGet();
ZnDesktopWindow* ZnDesktopFind(HWND window);
HWND ZnDesktopHandle(const ZnDesktopWindow* window);
// Every top-level window, front to back (the first is on top).
const std::vector<ZnDesktopWindow*>& ZnDesktopZOrder();
// The record of a child window's parent (null for a top-level window), and
// the window's rect as its backend places it: relative to the parent, or
// in screen pixels for a top-level window.
ZnDesktopWindow* ZnDesktopParentOf(const ZnDesktopWindow* window);
RECT ZnDesktopPlacement(const ZnDesktopWindow* window);
void ZnDesktopMoveToFront(ZnDesktopWindow* window, ZnDesktopWindow* below);
// The window record behind a native window of the backend, or null.
ZnDesktopWindow* ZnDesktopFindNative(bool (*matches)(const ZnDesktopWindow* window, const void* context),
                                    const void* context);

DWORD ZnDesktopTicks();
bool ZnDesktopClockIsFake();
void ZnDesktopAdvanceFakeClock(DWORD milliseconds);

// Input the backend read, as the user layer takes it: the asynchronous
// state follows, and the message is queued with the tick count of now.
// The window is where the event happened (null: the one under the point);
// a capture takes mouse input wherever it happened.
void ZnDesktopInputMouseMove(HWND window, POINT screen);
void ZnDesktopInputButton(HWND window, POINT screen, int button, bool down);
// The same for a press or release that the server stamped with its own
// time (milliseconds): double clicks are told by the times the presses
// happened at, not by when the engine came to read them.
void ZnDesktopInputButtonAt(HWND window, POINT screen, int button, bool down, DWORD time);
void ZnDesktopInputWheel(POINT screen, int delta, bool horizontal);
void ZnDesktopInputKey(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, size_t text_length,
                       bool dead);
// The desktop moved or resized the window (its rect in screen pixels),
// asked to close it, showed part of it again, or gave or took the focus.
void ZnDesktopInputConfigure(HWND window, const RECT& rect);
void ZnDesktopInputClose(HWND window);
void ZnDesktopInputExpose(HWND window, const RECT& rect);
void ZnDesktopInputFocus(HWND window, bool gained);

// Sends WM_GETMINMAXINFO and answers the limits (none asked: the
// backend's defaults).
bool ZnDesktopQueryLimits(HWND window, MINMAXINFO* r_limits);
// The window's pixels changed in the rectangle (window coordinates).
void ZnDesktopPresent(ZnDesktopWindow* window, const RECT& rect);
// Whether the desktop's opened and closed backend.
bool ZnDesktopIsOpen();
