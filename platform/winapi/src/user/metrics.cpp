// System metrics, monitors, sounds and the ANSI code page.
#include <string>
#include <vector>

#include "user/desktop_state.h"

namespace {

// The double-click area, the drag threshold and the cursor size.
constexpr int kDoubleClickSize = 4;
constexpr int kDragSize = 4;
constexpr int kCursorSize = 32;

// Without a backend the list is empty, so callers treat a missing desktop and a desktop without
// monitors alike. The backend is asked anew on each call, so two calls may see different lists.
std::vector<ZnDesktopMonitor> Monitors() {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  return backend == nullptr ? std::vector<ZnDesktopMonitor>() : backend->ListMonitors();
}

// Writes r_monitor only when it returns true.
bool PrimaryMonitor(ZnDesktopMonitor* r_monitor) {
  for (const ZnDesktopMonitor& monitor : Monitors()) {
    if (monitor.primary) {
      *r_monitor = monitor;
      return true;
    }
  }
  // No monitor is flagged as primary, so the first in the list stands in; false therefore means
  // that there are no monitors.
  std::vector<ZnDesktopMonitor> all = Monitors();
  if (all.empty()) return false;
  *r_monitor = all.front();
  return true;
}

// Windows-1252's bytes 0x80 to 0x9F; the five it leaves undefined stand for
// the C1 controls of the same value.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Appends the UTF-16 units of the UTF-8 bytes; a byte that begins no
// well-formed sequence becomes U+FFFD.
void DecodeUtf8(const unsigned char* bytes, size_t count, std::u16string* x_units) {
  // The least code point that needs 0, 1, 2 or 3 continuation bytes. A smaller value is an
  // overlong form: C0 80 decodes to 0, below 0x80, and is refused.
  static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < count;) {
    unsigned char lead = bytes[i];
    // The number of continuation bytes the lead calls for; 4 marks a byte that cannot lead, such
    // as a stray 0x80 to 0xBF or anything from 0xF8 up.
    size_t needed = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 4;
    uint32_t code = lead;
    // Stays 1 for a bad sequence, so decoding resumes at the very next byte: E2 82 41 gives
    // U+FFFD, U+FFFD and then "A".
    size_t length = 1;
    if (needed == 4) {
      code = 0xFFFD;
    } else if (needed > 0) {
      // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation
      // bytes. E2 82 AC starts at 2, becomes 0x82 and ends as 0x20AC.
      uint32_t value = lead & (0x3Fu >> needed);
      // A sequence cut off by the end of the input is bad from the start, which keeps the loop
      // from reading past count.
      bool good = i + needed < count;
      for (size_t k = 1; good && k <= needed; ++k) {
        good = (bytes[i + k] & 0xC0) == 0x80;
        value = value << 6 | (bytes[i + k] & 0x3F);
      }
      // Besides overlong forms, this refuses values above U+10FFFF and the surrogates, which would
      // otherwise enter the UTF-16 output as unpaired halves.
      good = good && value >= kSmallest[needed] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
      code = good ? value : 0xFFFD;
      if (good) length = needed + 1;
    }
    // Beyond the 16-bit range a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which
    // splits into D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      x_units->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      x_units->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      x_units->push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
}

}  // namespace

// Zero stands both for an index not handled here and for a screen size asked for when there is no
// monitor.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      ZnDesktopMonitor monitor;
      if (!PrimaryMonitor(&monitor)) return 0;
      return index == SM_CXSCREEN ? monitor.rect.right - monitor.rect.left : monitor.rect.bottom - monitor.rect.top;
    }
    case SM_CXCURSOR:
      return kCursorSize;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return kDoubleClickSize;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return kDragSize;
    case SM_CMONITORS:
      return static_cast<int>(Monitors().size());
    default:
      return 0;
  }
}

UINT GetDoubleClickTime() { return 500; }
UINT GetCaretBlinkTime() { return 530; }

bool SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETWORKAREA || data == nullptr) return false;
  ZnDesktopMonitor monitor;
  if (!PrimaryMonitor(&monitor)) return false;
  *static_cast<RECT*>(data) = monitor.work;
  return true;
}

// Walks a local copy of the list, so a callback that changes the monitors does not disturb the
// loop. A callback that returns false ends the walk, yet the result is still true.
bool EnumDisplayMonitors(HDC, const RECT*, MONITORENUMPROC procedure, LPARAM data) {
  if (procedure == nullptr || !ZnDesktopIsOpen()) return false;
  std::vector<ZnDesktopMonitor> monitors = Monitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT rect = monitors[i].rect;
    // Handles are list positions counted from 1, so that no monitor gets the null handle;
    // FindMonitor subtracts the 1 again.
    if (!procedure(reinterpret_cast<HMONITOR>(i + 1), nullptr, &rect, data)) break;
  }
  return true;
}

namespace {

bool FindMonitor(HMONITOR handle, ZnDesktopMonitor* r_monitor) {
  std::vector<ZnDesktopMonitor> monitors = Monitors();
  uintptr_t index = reinterpret_cast<uintptr_t>(handle);
  // A handle is checked against the list as it is now. After the monitors change, an old handle
  // may fail or name a different monitor.
  if (index == 0 || index > monitors.size()) return false;
  *r_monitor = monitors[index - 1];
  return true;
}

}  // namespace

bool GetMonitorInfoA(HMONITOR handle, MONITORINFO* r_info) {
  ZnDesktopMonitor monitor;
  if (r_info == nullptr || !FindMonitor(handle, &monitor)) return false;
  r_info->rcMonitor = monitor.rect;
  r_info->rcWork = monitor.work;
  r_info->dwFlags = monitor.primary ? MONITORINFOF_PRIMARY : 0;
  return true;
}

// Failure is a negative result and leaves both outputs untouched; a monitor has one dpi, which
// serves both axes.
int32_t GetDpiForMonitor(HMONITOR handle, int, UINT* r_dpi_x, UINT* r_dpi_y) {
  ZnDesktopMonitor monitor;
  if (!FindMonitor(handle, &monitor)) return -1;
  *r_dpi_x = monitor.dpi;
  *r_dpi_y = monitor.dpi;
  return 0;
}

bool Beep(DWORD frequency, DWORD duration) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  // Kind 1 marks a Beep and 2 a MessageBeep. The record is what ZnDesktopGetLastSound reports,
  // even when the backend's Bell makes no sound.
  desktop->last_sound = 1;
  desktop->sound_frequency = frequency;
  desktop->sound_duration = duration;
  desktop->backend->Bell(frequency, duration);
  return true;
}

bool MessageBeep(UINT type) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  desktop->last_sound = 2;
  // The frequency field carries the beep's type here, and the duration is zeroed so that none is
  // left over from an earlier Beep.
  desktop->sound_frequency = type;
  desktop->sound_duration = 0;
  desktop->backend->Bell(0, 0);
  return true;
}

void ZnDesktopGetLastSound(int* r_kind, DWORD* r_frequency, DWORD* r_duration) {
  ZnDesktopState* desktop = ZnDesktopState_();
  *r_kind = desktop == nullptr ? 0 : desktop->last_sound;
  *r_frequency = desktop == nullptr ? 0 : desktop->sound_frequency;
  *r_duration = desktop == nullptr ? 0 : desktop->sound_duration;
}

UINT GetACP() { return 1252; }

int MultiByteToWideChar(UINT code_page, DWORD, const char* bytes, int count, char16_t* r_units, int capacity) {
  if (bytes == nullptr) return 0;
  // A negative count means a terminated string, and its terminator is converted too: "abc" with -1
  // gives 4 units. With an explicit count, no terminator is added.
  size_t length = count < 0 ? std::char_traits<char>::length(bytes) + 1 : static_cast<size_t>(count);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  std::u16string units;
  if (code_page == CP_ACP || code_page == 1252) {
    for (size_t i = 0; i < length; ++i) {
      unsigned char byte = data[i];
      // Only 0x80 to 0x9F need the table, as in 0x80 to U+20AC; other bytes equal their code
      // point, as in 0xE9 to U+00E9.
      units.push_back(byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : static_cast<char16_t>(byte));
    }
  } else if (code_page == CP_UTF8) {
    DecodeUtf8(data, length, &units);
  } else {
    return 0;
  }
  // The sizing call: nothing is written and the number of units needed is returned.
  if (r_units == nullptr || capacity == 0) return static_cast<int>(units.size());
  // A buffer that is too small gets nothing, not a shortened text.
  if (units.size() > static_cast<size_t>(capacity)) return 0;
  std::copy(units.begin(), units.end(), r_units);
  return static_cast<int>(units.size());
}
