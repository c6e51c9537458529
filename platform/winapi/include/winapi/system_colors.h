// The system colours: the classic Windows scheme (there are no visual
// styles here).
#pragma once

#include "winapi/gdi.h"

enum : int {
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_MENUHILIGHT = 29,
};
// 0 for an index beyond the scheme.
COLORREF GetSysColor(int index);
