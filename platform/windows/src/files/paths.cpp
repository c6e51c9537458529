// Paths: the conversions between engine and native form (the same form on
// this host), resolving relative paths against the current folder, and the
// long and short forms.
#include <cstring>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "winapi/file_system.h"

namespace {

bool Copy(ZnStringRef path, ZnStringRef* r_copy) {
  if (ZnStringCopy(path, r_copy)) return true;
  ZnWin32DropPendingError();
  return false;
}

// A reserved device name: "COMn:" or "LPTn:" (n digits, at least one), or
// "CON:", "PRN:", "AUX:", "NUL:", without regard to case.
bool IsReservedDeviceName(ZnStringRef path) {
  uint32_t length = ZnStringGetLength(path);
  if (length < 4 || ZnStringGetCharAtIndex(path, length - 1) != ':') return false;
  static const char* const kPrefixes[] = {"COM", "LPT", "CON", "PRN", "AUX", "NUL"};
  for (const char* prefix : kPrefixes) {
    if (!ZnStringBeginsWithCString(path, prefix, kZnStringOptionCaseless)) continue;
    bool numbered = prefix[0] == 'C' ? prefix[1] == 'O' && prefix[2] == 'M' : prefix[0] == 'L';
    if (!numbered) return length == 4;
    if (length == 4) return false;
    for (uint32_t i = 3; i + 1 < length; ++i) {
      ZnChar c = ZnStringGetCharAtIndex(path, i);
      if (c < '0' || c > '9') return false;
    }
    return true;
  }
  return false;
}

// The long form of an existing path, without a trailing "/" (but "/").
bool LongForm(ZnStringRef path, ZnStringRef* r_long) {
  ZnStringRef absolute = nullptr;
  if (!Znsystem->ResolvePath(path, &absolute)) return false;
  ZnUtf8Path utf8;
  bool converted = utf8.Convert(absolute);
  ZnValueRelease(absolute);
  if (!converted) return false;
  char buffer[4096];
  DWORD length = GetLongPathNameA(utf8.get(), buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return ZnWin32Fail();
  if (length > 1 && buffer[length - 1] == '/') buffer[length - 1] = '\0';
  return ZnWin32StringFromUtf8(buffer, r_long);
}

}  // namespace

bool ZnWin32System::PathToNative(ZnStringRef path, ZnStringRef* r_native) { return Copy(path, r_native); }

bool ZnWin32System::PathFromNative(ZnStringRef native, ZnStringRef* r_path) { return Copy(native, r_path); }

bool ZnWin32System::ResolvePath(ZnStringRef path, ZnStringRef* r_absolute) {
  ZnStringRef current = nullptr;
  if (ZnStringIsEmpty(path)) return GetCurrentFolder(r_absolute);
  // Absolute paths ("//" network paths too) and device names stay.
  if (ZnStringGetCharAtIndex(path, 0) == '/' || IsReservedDeviceName(path)) return Copy(path, r_absolute);
  if (!GetCurrentFolder(&current)) return false;
  bool root = ZnStringIsEqualToCString(current, "/", kZnStringOptionExact);
  bool made = ZnStringFormat(r_absolute, root ? "%@%@" : "%@/%@", current, path);
  ZnValueRelease(current);
  if (!made) ZnWin32DropPendingError();
  return made;
}

bool ZnWin32System::GetLongFilePath(ZnStringRef path, ZnStringRef* r_long) { return LongForm(path, r_long); }

// There are no short names here: the short form is the long one.
bool ZnWin32System::GetShortFilePath(ZnStringRef path, ZnStringRef* r_short) { return LongForm(path, r_short); }
