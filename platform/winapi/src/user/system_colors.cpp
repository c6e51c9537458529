// The classic scheme of system colours.
#include "winapi/system_colors.h"

// Looks a system colour up in a fixed table, so index 5 gives white.
COLORREF GetSysColor(int index) {
  // The classic scheme's colours, by index from 0 (scroll bar) to 30 (menu
  // bar).
  static const COLORREF kClassic[] = {
      RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
      RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
      RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
      RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
      RGB(212, 208, 200),
  };
  // An index outside 0 to 30 gives 0, which is also the value of black entries such as 6; a caller
  // cannot tell the two apart by the result.
  if (index < 0 || index >= static_cast<int>(sizeof(kClassic) / sizeof(kClassic[0]))) return 0;
  return kClassic[index];
}

