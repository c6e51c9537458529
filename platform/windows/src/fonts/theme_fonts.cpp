// The fonts of themed controls: the system's non-client fonts by control
// type, their size in points at the screen's resolution, and the fallback
// of this Windows version when the system's font cannot be had.
#include <algorithm>

#include "foundation/foundation.h"
#include "windows/win32_fonts.h"
#include "system/win32_system.h"

namespace {

constexpr uint32_t kTooltipControl = 20;
// Fonts from this version on fall back to Segoe UI of 12 points, before it
// to Tahoma of 11.
constexpr uint32_t kSegoeVersion = 0x0600;

bool IsMenuControl(uint32_t type) { return (type >= 9 && type <= 12) || type == 14; }

bool Fallback(uint32_t state, LOGFONTW* r_logfont, uint32_t control_type) {
  return (state & 0x80000000u) != 0 || !ZnWin32GetNonClientFont(control_type, r_logfont);
}

int32_t ScreenDpi() {
  HDC dc = CreateCompatibleDC(nullptr);
  const int dpi = std::max(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
  DeleteDC(dc);
  return dpi > 0 ? dpi : 96;
}

int32_t FallbackSize() { return kZnWin32OSVersion >= kSegoeVersion ? 12 : 11; }

}  // namespace

bool ZnWin32GetNonClientFont(uint32_t control_type, LOGFONTW* r_logfont) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = 500;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0)) return false;
  if (IsMenuControl(control_type)) {
    *r_logfont = metrics.lfMenuFont;
  } else if (control_type == kTooltipControl) {
    *r_logfont = metrics.lfStatusFont;
  } else {
    *r_logfont = metrics.lfMessageFont;
  }
  return true;
}

bool ZnWin32GetThemeFontSize(uint32_t control_type, int32_t, uint32_t state, int32_t property, int32_t* r_size) {
  if (property != 2) return false;
  LOGFONTW logfont{};
  if (Fallback(state, &logfont, control_type)) {
    *r_size = FallbackSize();
    return true;
  }
  *r_size = static_cast<int32_t>(-logfont.lfHeight / (ScreenDpi() / 96.0));
  return true;
}

bool ZnWin32GetThemeFont(uint32_t control_type, int32_t part, uint32_t state, int32_t property, ZnNameRef* r_face,
                         int32_t* r_size) {
  if (property != 0) return false;
  LOGFONTW logfont{};
  int32_t size = 0;
  if (Fallback(state, &logfont, control_type)) {
    size = FallbackSize();
    *r_face = static_cast<ZnNameRef>(ZnValueRetain(ZnNAME(kZnWin32OSVersion >= kSegoeVersion ? "Segoe UI" : "Tahoma")));
    *r_size = size;
    return true;
  }
  ZnWin32GetThemeFontSize(control_type, part, state, 2, &size);
  size_t length = 0;
  while (length < LF_FACESIZE && logfont.lfFaceName[length] != 0) length++;
  ZnNameRef face = nullptr;
  if (!ZnNameCreateWithChars(logfont.lfFaceName, static_cast<uint32_t>(length), &face)) return false;
  *r_face = face;
  *r_size = size;
  return true;
}
