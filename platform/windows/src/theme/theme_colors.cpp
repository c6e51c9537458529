// Theme colours from the system colours, by colour kind, control type and
// state; and the theme that never loads.
#include "windows/win32_theme.h"
#include "winapi/system_colors.h"

namespace {

constexpr uint32_t kDisabled = 0x01;
constexpr uint32_t kHighlighted = 0x100;

bool IsMenuType(uint32_t type) { return type >= 9 && type <= 13; }

// A COLORREF keeps red in its low byte, then green, then blue. Multiplying by 257 spreads 8 bits
// over the full 16, so 0xFF becomes exactly 65535 and 0x80 becomes 0x8080.
void Store(COLORREF color, ZnColor* r_color) {
  r_color->red = static_cast<uint16_t>((color & 0xFF) * 257);
  r_color->green = static_cast<uint16_t>((color >> 8 & 0xFF) * 257);
  r_color->blue = static_cast<uint16_t>((color >> 16 & 0xFF) * 257);
  r_color->flags = 0;
}

}  // namespace

bool ZnWin32ThemeLoad() { return false; }

// Returns false for a kind outside the switch and then leaves r_color unwritten, so callers must
// check the result first.
bool ZnWin32GetThemeColor(uint32_t type, uint32_t, uint32_t state, uint32_t kind, ZnColor* r_color) {
  int index = -1;
  switch (kind) {
    case 1:
      // The order decides: a control both disabled and highlighted gets the grey text.
      index = (state & kDisabled) != 0      ? COLOR_GRAYTEXT
              : (state & kHighlighted) != 0 ? COLOR_HIGHLIGHTTEXT
              : type == 1                   ? COLOR_BTNTEXT
              : IsMenuType(type)            ? COLOR_MENUTEXT
                                            : COLOR_WINDOWTEXT;
      break;
    case 3:
      // Highlight is tested before type, so types 11 and 13 are white only while not highlighted;
      // highlighted, they take the menu highlight.
      if ((state & kHighlighted) != 0) {
        index = IsMenuType(type) ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
      } else if (type == 7 || type == 8 || type == 11 || type == 13) {
        Store(RGB(255, 255, 255), r_color);
        return true;
      } else {
        index = type == 10 ? COLOR_MENU : COLOR_BTNFACE;
      }
      break;
    case 8:
    case 10:
      index = COLOR_BTNHIGHLIGHT;
      break;
    case 9:
    case 11:
      index = COLOR_BTNSHADOW;
      break;
    default:
      return false;
  }
  Store(GetSysColor(index), r_color);
  return true;
}
