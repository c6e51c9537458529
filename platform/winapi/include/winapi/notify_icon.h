// Icons in the desktop's notification area (the system tray), in the
// manner of the Windows shell's Shell_NotifyIconW.
//
// Each icon is a small window of its own that shows the icon's pixels and
// hears the mouse; what the mouse does on it is posted to the owner window
// as the icon's callback message (wParam the icon's id, lParam the mouse
// message: WM_LBUTTONUP, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK …).
//
// On the X11 desktop the icon goes into the tray of the XEmbed system tray
// protocol: the window is offered to the owner of the selection
// _NET_SYSTEM_TRAY_S<screen> with a SYSTEM_TRAY_REQUEST_DOCK message, and
// the tray embeds it. Without a tray the icon is kept but not shown, and
// the calls succeed all the same. The offscreen desktop has a tray only
// where a test puts one (ZnOffscreenSetTray).
#pragma once

#include "winapi/user.h"

enum : UINT {
  NIF_MESSAGE = 0x1,
  NIF_ICON = 0x2,
  NIF_TIP = 0x4,
};

enum : DWORD {
  NIM_ADD = 0,
  NIM_MODIFY = 1,
  NIM_DELETE = 2,
};

// The tool tip holds at most 127 units and its ending zero.
struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  char16_t szTip[128];
};

// NIM_ADD makes the icon of the owner and id (false when it is there
// already), NIM_MODIFY changes what the flags name (false for an icon
// that is not there), NIM_DELETE removes it. The icon's pixels are copied:
// the handle stays the caller's. False without a desktop.
bool Shell_NotifyIconW(DWORD message, const NOTIFYICONDATAW* data);

// ---- Beyond Windows ---------------------------------------------------------------------

// The window of the owner's icon of that id, or null when there is no such
// icon; and whether a tray shows it (on X11: it was offered to a tray).
HWND ZnDesktopNotifyIconWindow(HWND owner, UINT id);
bool ZnDesktopNotifyIconShown(HWND owner, UINT id);
// The icon's tool tip as it was last given.
bool ZnDesktopNotifyIconToolTip(HWND owner, UINT id, char16_t* r_tip, int capacity);

// The offscreen desktop's tray: icons added from now on show at the
// rectangle (screen pixels), the first one there, each next one to the
// left of the one before; null takes the tray away (icons added then are
// not shown).
void ZnOffscreenSetTray(const RECT* place);
