// The Windows screen's fonts as scripts reach them: the font table's lists
// as text of lines (fontNames, fontSizes, fontStyles) and the font files
// that "start using font" and "stop using font" load and unload.
#include <vector>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "winapi/text.h"
#include "windows/win32_fonts.h"
#include "windows/win32_screen.h"

namespace {

// The native form of an existing file's path as terminated UTF-16; false
// when the path names no file.
bool FilePathUnits(ZnStringRef path, std::vector<char16_t>* r_units) {
  if (path == nullptr || !ZnSPathExists(path, true)) return false;
  ZnStringRef native = nullptr;
  if (!ZnSPathToNative(path, &native)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return false;
  }
  const uint32_t length = ZnStringGetLength(native);
  r_units->assign(length + 1, 0);
  if (length > 0) ZnStringGetChars(native, 0, length, r_units->data());
  ZnValueRelease(native);
  return true;
}

// Fonts are made available to this process; a font for every program
// would also tell the other programs that the fonts changed, and there are
// none to tell here.
DWORD Flags(bool globally) { return globally ? 0 : FR_PRIVATE; }

}  // namespace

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

bool ZnWin32Screen::LoadFont(ZnStringRef path, bool globally, uintptr_t) {
  std::vector<char16_t> units;
  return FilePathUnits(path, &units) && AddFontResourceExW(units.data(), Flags(globally), nullptr) > 0;
}

bool ZnWin32Screen::UnloadFont(ZnStringRef path, bool globally, uintptr_t) {
  std::vector<char16_t> units;
  return FilePathUnits(path, &units) && RemoveFontResourceExW(units.data(), Flags(globally), nullptr);
}
