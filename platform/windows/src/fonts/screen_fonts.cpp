// The Windows screen's font lists, as the script functions fontNames,
// fontSizes and fontStyles read them: the font table's lists as text of
// lines.
#include "foundation/foundation.h"
#include "windows/win32_fonts.h"
#include "windows/win32_screen.h"

bool ZnWin32Screen::ListFontNames(ZnStringRef kind, ZnStringRef* r_names) {
  ZnListRef list = nullptr;
  return ZnWin32ListFontNames(kind, &list) && ZnListCopyAsStringAndRelease(list, r_names);
}

bool ZnWin32Screen::ListFontSizes(ZnStringRef font, ZnStringRef* r_sizes) {
  ZnListRef list = nullptr;
  return ZnWin32ListFontSizes(font, &list) && ZnListCopyAsStringAndRelease(list, r_sizes);
}

bool ZnWin32Screen::ListFontStyles(ZnStringRef font, uint16_t size, ZnStringRef* r_styles) {
  ZnListRef list = nullptr;
  return ZnWin32ListFontStyles(font, size, &list) && ZnListCopyAsStringAndRelease(list, r_styles);
}
