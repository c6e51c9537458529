// The lists behind fontNames, fontSizes and fontStyles: installed faces
// once each in the order GDI reports them, the sizes of a face (a scalable
// face lists "0"), and the four styles every face has.
#include <set>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "windows/win32_fonts.h"

namespace {

struct NameWalk {
  ZnListRef list;
  std::set<std::u16string> seen;
};

int AddName(const LOGFONTW* logfont, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* walk = reinterpret_cast<NameWalk*>(data);
  size_t length = 0;
  while (length < LF_FACESIZE && logfont->lfFaceName[length] != 0) length++;
  std::u16string face(logfont->lfFaceName, length);
  if (!walk->seen.insert(face).second) return 1;
  ZnStringRef name = nullptr;
  if (!ZnStringCreateWithChars(face.data(), static_cast<uint32_t>(face.size()), &name)) return 0;
  const bool appended = ZnListAppend(walk->list, name);
  ZnValueRelease(name);
  return appended ? 1 : 0;
}

struct SizeWalk {
  ZnListRef list;
  std::set<uint16_t> seen;
  bool failed = false;
};

int AddSize(const LOGFONTW* logfont, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto* walk = reinterpret_cast<SizeWalk*>(data);
  if ((type & TRUETYPE_FONTTYPE) != 0) {
    walk->failed = !ZnListAppendFormat(walk->list, "0");
    return 0;
  }
  const uint16_t size = ZnWin32FontSizeOfCellHeight(logfont->lfHeight);
  if (walk->seen.insert(size).second && !ZnListAppendFormat(walk->list, "%d", static_cast<int>(size))) {
    walk->failed = true;
    return 0;
  }
  return 1;
}

bool EmptyList(ZnListRef* r_list) { return ZnListCreateMutable('\n', r_list); }

}  // namespace

bool ZnWin32ListFontNames(ZnStringRef, ZnListRef* r_list) {
  if (!EmptyList(r_list)) return false;
  if (Znnoui) return true;
  // There is no printer here: the printer's fonts are the screen's.
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW logfont{};
  logfont.lfCharSet = DEFAULT_CHARSET;
  NameWalk walk{*r_list, {}};
  const int answer = EnumFontFamiliesExW(dc, &logfont, AddName, reinterpret_cast<LPARAM>(&walk), 0);
  DeleteDC(dc);
  if (answer == 1) return true;
  ZnValueRelease(*r_list);
  *r_list = nullptr;
  return false;
}

bool ZnWin32ListFontSizes(ZnStringRef face, ZnListRef* r_list) {
  if (!EmptyList(r_list)) return false;
  if (Znnoui) return true;
  const uint32_t length = face != nullptr ? ZnStringGetLength(face) : 0;
  if (length >= LF_FACESIZE) {
    ZnValueRelease(*r_list);
    *r_list = nullptr;
    return false;
  }
  LOGFONTW logfont{};
  if (length > 0) ZnStringGetChars(face, 0, length, logfont.lfFaceName);
  logfont.lfCharSet = DEFAULT_CHARSET;
  logfont.lfPitchAndFamily = DEFAULT_PITCH;
  HDC dc = CreateCompatibleDC(nullptr);
  SizeWalk walk{*r_list, {}};
  EnumFontFamiliesExW(dc, &logfont, AddSize, reinterpret_cast<LPARAM>(&walk), 0);
  DeleteDC(dc);
  if (!walk.failed) return true;
  ZnValueRelease(*r_list);
  *r_list = nullptr;
  return false;
}

bool ZnWin32ListFontStyles(ZnStringRef, uint16_t, ZnListRef* r_list) {
  if (!EmptyList(r_list)) return false;
  if (Znnoui) return true;
  for (const char* style : {"plain", "bold", "italic", "bold-italic"}) {
    if (!ZnListAppendFormat(*r_list, "%s", style)) {
      ZnValueRelease(*r_list);
      *r_list = nullptr;
      return false;
    }
  }
  return true;
}
