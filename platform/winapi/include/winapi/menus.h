// Pop-up menus in the manner of the Windows user interface: menus of
// items (strings, separators, sub-menus) built with CreatePopupMenu and
// InsertMenuItemW, shown at a point by TrackPopupMenu, which runs until an
// item is chosen, the mouse presses outside the menus or Escape is typed.
#pragma once

#include "winapi/user.h"

enum : UINT {
  MIIM_STATE = 0x0001,
  MIIM_ID = 0x0002,
  MIIM_SUBMENU = 0x0004,
  MIIM_DATA = 0x0020,
  MIIM_STRING = 0x0040,
  MIIM_FTYPE = 0x0100,
};

enum : UINT {
  MFT_STRING = 0x0000,
  MFT_SEPARATOR = 0x0800,
  MFS_GRAYED = 0x0003,
  MFS_DISABLED = 0x0003,
};

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  ULONG_PTR dwItemData;
  // The label (copied) for MIIM_STRING; on the way out, the buffer of cch
  // units that receives it.
  char16_t* dwTypeData;
  UINT cch;
};

HMENU CreatePopupMenu();
// Destroys the menu and the sub-menus its items hold.
bool DestroyMenu(HMENU menu);
// Inserts the item before the item at that position (or with that id);
// a position past the end appends.
bool InsertMenuItemW(HMENU menu, UINT item, bool by_position, const MENUITEMINFOW* info);
int GetMenuItemCount(HMENU menu);
bool GetMenuItemInfoW(HMENU menu, UINT item, bool by_position, MENUITEMINFOW* x_info);

enum : UINT {
  TPM_RIGHTBUTTON = 0x0002,
  TPM_NONOTIFY = 0x0080,
  TPM_RETURNCMD = 0x0100,
};

// Shows the menu with its top left corner at the screen point, in front of
// every window, and takes the input until it ends: moving over an item
// marks it and opens its sub-menu beside it; releasing a button on an
// enabled item that holds no sub-menu chooses it (the right button too with
// TPM_RIGHTBUTTON), once the pointer moved or pressed in the menus (so the
// release of the press that opened the menu chooses nothing); a press
// outside the menus or Escape chooses nothing.
// Other messages are dispatched meanwhile. With TPM_RETURNCMD the answer is
// the chosen item's id (0 for none); without it, true when one was chosen.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* unused);

// The height of a string item and of a separator in a shown menu, and the
// menu windows shown now (the top menu first, then each open sub-menu).
constexpr int kZnMenuItemHeight = 20;
constexpr int kZnMenuSeparatorHeight = 8;
int ZnDesktopShownMenus(HWND* r_windows, int capacity);
