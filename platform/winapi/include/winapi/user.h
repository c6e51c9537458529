// Windows, window classes, messages, timers, input state and monitors in
// the manner of the Windows user interface, over a desktop backend of our
// own (desktop.h): X11, or an offscreen desktop that tests drive.
//
// A window here is what Windows calls its client area: it has no frame of
// its own (a window manager may draw one outside it), so its window
// rectangle and its client rectangle cover the same screen pixels and
// AdjustWindowRectEx changes nothing. Every window has its pixels (the
// 32-bit packed pixels its device contexts draw into, gdi.h), which the
// backend shows.
//
// Messages: each thread-safe post (PostMessageW) and every input event the
// backend reads go into one queue, in the order they came; WM_PAINT and
// WM_TIMER are made only when that queue is empty. A message's time is the
// tick count (GetTickCount: milliseconds of CLOCK_MONOTONIC, or the
// offscreen desktop's fake clock) when the backend read its event or the
// post was made. SendMessageW is a direct call of the window procedure.
//
// Apart from PostMessageW, every call belongs to the thread that opened the
// desktop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winapi/gdi.h"
#include "winapi/kernel.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using ATOM = uint16_t;
using SHORT = int16_t;
using DWORD_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;

// A window: a 32-bit number (as a pointer-sized handle) that stays unused
// once its window is gone, so that a stale handle names no window.
struct ZnWindowHandle;
using HWND = ZnWindowHandle*;
struct ZnMonitorHandle;
using HMONITOR = ZnMonitorHandle*;
struct ZnCursorHandle;
using HCURSOR = ZnCursorHandle*;
using HICON = ZnCursorHandle*;
struct ZnMenuHandle;
using HMENU = ZnMenuHandle*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Messages ---------------------------------------------------------------------------

enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SYSCOLORCHANGE = 0x0015,
  WM_SHOWWINDOW = 0x0018,
  WM_SETTINGCHANGE = 0x001A,
  WM_ACTIVATEAPP = 0x001C,
  WM_CANCELMODE = 0x001F,
  WM_SETCURSOR = 0x0020,
  WM_GETMINMAXINFO = 0x0024,
  WM_WINDOWPOSCHANGING = 0x0046,
  WM_WINDOWPOSCHANGED = 0x0047,
  WM_COPYDATA = 0x004A,
  WM_INPUTLANGCHANGE = 0x0051,
  WM_DISPLAYCHANGE = 0x007E,
  WM_NCACTIVATE = 0x0086,
  WM_NCMOUSEMOVE = 0x00A0,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_DEADCHAR = 0x0103,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_SYSDEADCHAR = 0x0107,
  WM_IME_STARTCOMPOSITION = 0x010D,
  WM_IME_ENDCOMPOSITION = 0x010E,
  WM_IME_COMPOSITION = 0x010F,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
  WM_XBUTTONDOWN = 0x020B,
  WM_XBUTTONUP = 0x020C,
  WM_XBUTTONDBLCLK = 0x020D,
  WM_MOUSEHWHEEL = 0x020E,
  WM_CAPTURECHANGED = 0x0215,
  WM_POWERBROADCAST = 0x0218,
  WM_IME_NOTIFY = 0x0282,
  WM_IME_CHAR = 0x0286,
  WM_PALETTECHANGED = 0x0311,
  WM_PRINT = 0x0317,
  WM_THEMECHANGED = 0x031A,
  WM_USER = 0x0400,
  WM_APP = 0x8000,
};

// WM_COPYDATA's lParam: a code of the sender's choosing and its bytes.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  void* lpData;
};

// The key flags of mouse messages' wParam, and a turn of the wheel.
enum : WPARAM {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
  MK_MBUTTON = 0x0010,
};
constexpr int WHEEL_DELTA = 120;

// WM_SIZE's wParam.
enum : WPARAM {
  SIZE_RESTORED = 0,
  SIZE_MINIMIZED = 1,
  SIZE_MAXIMIZED = 2,
};

// The hit-test code of WM_SETCURSOR's lParam: the client area (every
// window here is its client area).
constexpr int HTCLIENT = 1;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
  // The characters the key of a WM_KEYDOWN or WM_SYSKEYDOWN typed, as the
  // backend looked them up (UTF-16, at most 8 units; a dead key types none
  // and sets `dead`). TranslateMessage posts them.
  char16_t text[8];
  uint8_t text_length;
  bool dead;
};

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// The first message in range (0, 0: any) for the window (null: any
// window) without waiting: the queued messages in order, then WM_PAINT of a
// window whose update area is not empty, then WM_TIMER of a due timer. Due
// one-shot multimedia timers run their callbacks first. False when there
// is none.
bool PeekMessageW(MSG* r_message, HWND window, UINT first, UINT last, UINT remove);
// Calls the window procedure of the message's window (nothing for a window
// that is gone) and answers its result. WM_TIMER with a timer procedure in
// lParam calls that instead.
LRESULT DispatchMessageW(const MSG* message);
// For WM_KEYDOWN and WM_SYSKEYDOWN: the characters the key typed become
// WM_CHAR (WM_SYSCHAR) messages, one per UTF-16 unit, put directly behind
// the key message (at the front of the queue, before anything that came
// later); a dead key gives WM_DEADCHAR (WM_SYSDEADCHAR). True when it
// posted something.
bool TranslateMessage(const MSG* message);
// Any thread: queues the message with the tick count of now and wakes the
// thread that waits for messages. False for a window that is gone (a null
// window names the thread).
bool PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The time of the message taken last by PeekMessageW with PM_REMOVE.
LONG GetMessageTime();
DWORD GetTickCount();

constexpr DWORD QS_ALLINPUT = 0x04FF;
// Waits until one of the descriptors can be read (the answer is
// WAIT_OBJECT_0 + its index), input or a post arrives, a message is
// already waiting, a window needs painting or a timer is due (WAIT_OBJECT_0
// + count), or the time has passed (WAIT_TIMEOUT; INFINITE waits without
// end). The descriptors replace the kernel objects that Windows waits on.
// The offscreen desktop's fake clock does not sleep: it moves on by the
// time instead.
DWORD MsgWaitForMultipleObjects(DWORD count, const int* descriptors, bool wait_all, DWORD milliseconds,
                                DWORD wake_mask);

// ---- Window classes and windows ------------------------------------------------------

enum : UINT {
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  CS_DBLCLKS = 0x0008,
  CS_CLASSDC = 0x0040,
  CS_SAVEBITS = 0x0800,
  CS_DROPSHADOW = 0x00020000,
};

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  void* hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  void* hbrBackground;
  const char16_t* lpszMenuName;
  const char16_t* lpszClassName;
  HICON hIconSm;
};

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  void* hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  void* hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

// A class of that name (names compare exactly); 0 when it is registered
// already or memory runs out. The extra bytes are pointer-sized slots
// (cbWndExtra / sizeof(LONG_PTR), at least one), read with
// GetWindowLongPtrW at the byte offset of the slot. Windows of a class
// registered with the W form are Unicode windows.
ATOM RegisterClassExW(const WNDCLASSEXW* window_class);
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);

enum : DWORD {
  WS_OVERLAPPED = 0x00000000,
  WS_POPUP = 0x80000000,
  WS_CHILD = 0x40000000,
  WS_MINIMIZE = 0x20000000,
  WS_VISIBLE = 0x10000000,
  WS_DISABLED = 0x08000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_CLIPCHILDREN = 0x02000000,
  WS_MAXIMIZE = 0x01000000,
  WS_CAPTION = 0x00C00000,
  WS_BORDER = 0x00800000,
  WS_DLGFRAME = 0x00400000,
  WS_SYSMENU = 0x00080000,
  WS_THICKFRAME = 0x00040000,
  WS_MINIMIZEBOX = 0x00020000,
  WS_MAXIMIZEBOX = 0x00010000,
  WS_OVERLAPPEDWINDOW = 0x00CF0000,
};

enum : DWORD {
  WS_EX_DLGMODALFRAME = 0x00000001,
  WS_EX_TOPMOST = 0x00000008,
  WS_EX_TRANSPARENT = 0x00000020,
  WS_EX_TOOLWINDOW = 0x00000080,
  WS_EX_WINDOWEDGE = 0x00000100,
  WS_EX_CLIENTEDGE = 0x00000200,
  WS_EX_STATICEDGE = 0x00020000,
  WS_EX_APPWINDOW = 0x00040000,
  WS_EX_LAYERED = 0x00080000,
};

// x for a position the desktop chooses.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// A top-level window (a parent is its owner) at x, y of the given size in
// screen pixels, hidden unless WS_VISIBLE is in the style. With WS_CHILD
// the window is a child of the parent (which it needs) at x, y of the
// parent's client area: it moves with the parent and is clipped to it. WM_CREATE is
// sent before the answer. Null when the class is unknown, the size is not
// positive or the backend cannot make the window.
HWND CreateWindowExW(DWORD ex_style, const char16_t* class_name, const char16_t* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, void* instance, void* parameter);
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, void* instance, void* parameter);
// Sends WM_DESTROY, takes the window off the screen, releases the capture
// and the focus it held and drops its queued messages.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
bool IsWindowUnicode(HWND window);
// The desktop: the root of the screen (it takes no message).
HWND GetDesktopWindow();

enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_MAXIMIZE = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
  SW_SHOWNA = 8,
  SW_RESTORE = 9,
};
// Whether the window was visible before. Showing with activation makes it
// the active window and gives it the focus; minimising sends WM_SIZE with
// SIZE_MINIMIZED, restoring WM_SIZE with SIZE_RESTORED.
bool ShowWindow(HWND window, int command);
// Whether the window and every parent it is in are shown.
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);

enum : UINT {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOREDRAW = 0x0008,
  SWP_NOACTIVATE = 0x0010,
  SWP_FRAMECHANGED = 0x0020,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
  SWP_NOOWNERZORDER = 0x0200,
  SWP_NOSENDCHANGING = 0x0400,
  SWP_DEFERERASE = 0x2000,
};
// Places for the window to go in the z-order.
inline HWND HWND_TOP() { return nullptr; }
inline HWND HWND_BOTTOM() { return reinterpret_cast<HWND>(uintptr_t{1}); }
inline HWND HWND_TOPMOST() { return reinterpret_cast<HWND>(~uintptr_t{0}); }

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
// Moves, sizes, restacks (after the given window; HWND_TOP in front;
// a child among its siblings, in its parent's client coordinates),
// shows or hides the window. Unless SWP_NOSENDCHANGING, WM_WINDOWPOSCHANGING
// goes first with a WINDOWPOS that the procedure may change. A move sends
// WM_MOVE and a size change WM_SIZE; newly exposed pixels become invalid.
bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// Both answer the window's screen pixels (there is no frame).
bool GetWindowRect(HWND window, RECT* r_rect);
// 0, 0 to the window's size.
bool GetClientRect(HWND window, RECT* r_rect);
bool ClientToScreen(HWND window, POINT* x_point);
bool ScreenToClient(HWND window, POINT* x_point);
// The rectangle stays as it is: the window is its client area.
bool AdjustWindowRectEx(RECT* x_rect, DWORD style, bool menu, DWORD ex_style);
// The topmost visible window at the screen point, or null.
HWND WindowFromPoint(POINT point);
// The window behind the given one in z-order (GW_HWNDNEXT), in front of it
// (GW_HWNDPREV), or null; for a child, among its siblings. GW_CHILD gives
// the window's front child.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT relation);

enum : int {
  GWL_EXSTYLE = -20,
  GWL_STYLE = -16,
  GWLP_USERDATA = -21,
};
// The styles, the user data word, or an extra-bytes slot at a byte
// offset; the old value. Setting the extended style changes what the
// backend shows (always on top, click-through).
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

bool SetWindowTextW(HWND window, const char16_t* text);
// The text in the ANSI code page (Windows-1252).
bool SetWindowTextA(HWND window, const char* text);
// The title as UTF-16 into the buffer (cut to fit, ended by a zero); the
// units written.
int GetWindowTextW(HWND window, char16_t* r_text, int capacity);

bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// The parent of a child window, the owner of a top-level window (its
// parent at creation), or null.
HWND GetParent(HWND window);
// Makes the window a child of the new parent (null: a window of its own on
// the screen), keeping its place relative to the client area it is in;
// it goes in front of its new siblings. The previous parent (null for
// none); null too when either window is gone or the parent is the window
// itself or inside it.
HWND SetParent(HWND window, HWND new_parent);

// The window's system menu; its close item greyed (SC_CLOSE, MF_GRAYED)
// tells the desktop that the window offers no close.
HMENU GetSystemMenu(HWND window, bool revert);
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
// The previous state; -1 for an item that is not there.
int EnableMenuItem(HMENU menu, UINT item, UINT enable);

// The window's shape: a region in window coordinates (null: the whole
// window), which the window takes over.
int SetWindowRgn(HWND window, HRGN region, bool redraw);
constexpr DWORD LWA_ALPHA = 0x2;
// The opacity of a WS_EX_LAYERED window, 0 to 255.
bool SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);

// How UpdateLayeredWindow lays the source over the desktop: with
// AC_SRC_ALPHA and ULW_ALPHA the source's own (premultiplied) alpha, at
// the constant alpha.
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
constexpr DWORD ULW_ALPHA = 0x2;
struct SIZE;
// A WS_EX_LAYERED window shows the pixels of the source context's bitmap
// from source_at (the origin when null), as many as the size (the window's
// when null) and the window hold; the window keeps its place (position is
// not used). A desktop that cannot show a window's own alpha shows the
// pixels whose alpha is above 0.
bool UpdateLayeredWindow(HWND window, HDC screen, const POINT* position, const SIZE* size, HDC source,
                         const POINT* source_at, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

// WM_PRINT's lParam: what to draw into the device context of its wParam.
enum : LPARAM {
  PRF_CLIENT = 0x04,
  PRF_CHILDREN = 0x10,
};

// WM_CLOSE destroys the window; WM_PAINT validates; WM_PRINT with
// PRF_CLIENT copies the window's pixels as they are into the context's
// pixels, from its origin.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_GETMINMAXINFO's lParam: the sizes and the place of a maximised window
// and the smallest and largest sizes the user may give it, in screen
// pixels. The desktop asks for them as it makes the window and when its
// style changes (SWP_FRAMECHANGED).
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// ---- Painting ---------------------------------------------------------------------------

// Adds to the window's update area (null: all of it). Erasing is not done
// here: windows paint all of their area.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool InvalidateRgn(HWND window, HRGN region, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
// The update area into the region; its kind.
int GetUpdateRgn(HWND window, HRGN r_region, bool erase);
// Sends WM_PAINT now when the update area is not empty.
bool UpdateWindow(HWND window);

enum : UINT {
  RDW_INVALIDATE = 0x0001,
  RDW_ERASE = 0x0004,
  RDW_UPDATENOW = 0x0100,
  RDW_FRAME = 0x0400,
};
bool RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

struct PAINTSTRUCT {
  HDC hdc;
  bool fErase;
  RECT rcPaint;
};
// A device context of the window clipped to its update area, which is
// emptied; EndPaint frees the context.
HDC BeginPaint(HWND window, PAINTSTRUCT* r_paint);
bool EndPaint(HWND window, const PAINTSTRUCT* paint);
// A device context of the whole window; ReleaseDC frees it.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

constexpr UINT SW_INVALIDATE = 0x0002;
// Moves the window's pixels of the rectangle (null: all) by dx, dy within
// the clip (null: the window); with SW_INVALIDATE what was uncovered
// becomes invalid. The kind of the uncovered area, which goes into the
// region and the rectangle when given.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN r_update,
                   RECT* r_update_rect, UINT flags);

// ---- Timers -----------------------------------------------------------------------------

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);
// WM_TIMER for the window every interval milliseconds (made when the queue
// is empty); a timer of the same window and id is replaced. The id.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
bool KillTimer(HWND window, UINT_PTR id);

// One-shot multimedia timers: deadlines of the message wait, whose
// callbacks run on the thread of the desktop when due (not on a thread of
// their own). The id, never 0.
using LPTIMECALLBACK = void (*)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
constexpr UINT TIME_ONESHOT = 0;
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
bool timeKillEvent(UINT id);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

// ---- Keyboard and mouse --------------------------------------------------------------

enum : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_CANCEL = 0x03,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_PRINT = 0x2A,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD9 = 0x69,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F10 = 0x79,
  VK_F24 = 0x87,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0,
  VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2,
  VK_RCONTROL = 0xA3,
  VK_LMENU = 0xA4,
  VK_RMENU = 0xA5,
  VK_OEM_1 = 0xBA,
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,
  VK_OEM_3 = 0xC0,
  VK_OEM_4 = 0xDB,
  VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD,
  VK_OEM_7 = 0xDE,
};

// The state of a key as the messages taken so far left it: bit 15 down,
// bit 0 toggled (caps lock and the like).
SHORT GetKeyState(int virtual_key);
// The state of the key now, as the backend last saw it (input not yet
// taken from the queue counts): bit 15 down.
SHORT GetAsyncKeyState(int virtual_key);
// GetKeyState of all 256 keys (bit 7 down, bit 0 toggled).
bool GetKeyboardState(BYTE* r_state);

// The window that takes the mouse's messages wherever the mouse goes;
// the one that held it before. WM_CAPTURECHANGED goes to the window that
// loses it.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// The keyboard focus: WM_KILLFOCUS goes to the window that loses it and
// WM_SETFOCUS to the one that gains it; the active window follows the
// focus, and WM_ACTIVATEAPP goes to every window when the focus enters or
// leaves the application's windows. The backend is asked to give the
// window the focus of the desktop too (a press in a window focuses it:
// without a window manager nothing else would). Answers the window that
// had it.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();

// The mouse in screen pixels.
bool GetCursorPos(POINT* r_point);
bool SetCursorPos(int x, int y);

// Cursors: the system cursors by id, and cursors made from a colour and a
// mask bitmap.
constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_IBEAM = 32513;
constexpr uintptr_t IDC_WAIT = 32514;
constexpr uintptr_t IDC_CROSS = 32515;
constexpr uintptr_t IDC_SIZE = 32640;
constexpr uintptr_t IDC_HELP = 32651;
// The system cursor (no module is used); null for an unknown id.
HCURSOR LoadCursorA(void* instance, uintptr_t id);
// The cursor shown while the mouse is over the application's windows (null:
// none); the one before.
HCURSOR SetCursor(HCURSOR cursor);
struct ICONINFO {
  bool fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
// A cursor (or icon) from the colour bitmap's pixels (their alpha kept)
// and its hot spot; the bitmaps stay the caller's.
HICON CreateIconIndirect(const ICONINFO* info);
bool DestroyIcon(HICON icon);

// ---- Metrics, monitors and sounds ---------------------------------------------------------

enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXCURSOR = 13,
  SM_SWAPBUTTON = 23,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
  SM_CXDRAG = 68,
  SM_CYDRAG = 69,
  SM_CMONITORS = 80,
  SM_REMOTESESSION = 0x1000,
};
int GetSystemMetrics(int index);
// 500 milliseconds, and 530 for the caret.
UINT GetDoubleClickTime();
UINT GetCaretBlinkTime();

constexpr UINT SPI_GETWORKAREA = 0x0030;
// The primary monitor's work area into the RECT of `data`.
bool SystemParametersInfoA(UINT action, UINT parameter, void* data, UINT flags);

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
constexpr DWORD MONITORINFOF_PRIMARY = 1;
using MONITORENUMPROC = bool (*)(HMONITOR monitor, HDC dc, RECT* rect, LPARAM data);
// Calls the procedure for each monitor in the backend's order until it
// answers false.
bool EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC procedure, LPARAM data);
bool GetMonitorInfoA(HMONITOR monitor, MONITORINFO* r_info);
constexpr int MDT_EFFECTIVE_DPI = 0;
// The monitor's dots per inch; 0 (S_OK) on success.
int32_t GetDpiForMonitor(HMONITOR monitor, int type, UINT* r_dpi_x, UINT* r_dpi_y);

// A tone (the backend's bell, whose pitch and length it may not follow).
bool Beep(DWORD frequency, DWORD duration);
bool MessageBeep(UINT type);

// The ANSI code page: Windows-1252.
UINT GetACP();
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
// Windows-1252 (CP_ACP, 1252) or UTF-8 bytes as UTF-16: count -1 takes the
// bytes up to and including their zero. Without an output buffer (or
// capacity 0) the units needed are answered; 0 when they do not fit or the
// code page is another.
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* bytes, int count, char16_t* r_units,
                        int capacity);
