// Strings for the operating system: the zero-terminated UTF-16 "system
// string" (the COM string of the Windows build) and text for the terminal.
#include "foundation/string_convert.h"
#include "string_private.h"

bool ZnStringConvertToBSTR(ZnStringRef string, ZnChar** r_bstr) {
  // There is no COM allocator here: the system string is a buffer of the
  // foundation's. As with the COM string, it ends at the first zero unit, so
  // text after an embedded NUL is dropped.
  ZnStringCell* cell = ZnStringResolved(string);
  uint32_t length = 0;
  if (ZnStringCellIsNative(cell)) {
    while (length < cell->length && cell->native_chars[length] != 0) ++length;
  } else {
    while (length < cell->length && cell->chars[length] != 0) ++length;
  }
  void* block;
  if (!ZnMemoryNew((size_t{length} + 1) * sizeof(ZnChar), &block)) return false;
  ZnChar* bstr = static_cast<ZnChar*>(block);
  ZnStringGetChars(string, 0, length, bstr);
  *r_bstr = bstr;
  return true;
}

bool ZnStringConvertToSysString(ZnStringRef string, char** r_bytes, uint32_t* r_count) {
  // Terminal text on this platform is UTF-8. The C library's codeset is not
  // asked: the program never calls setlocale, so it would always name ASCII
  // and every character beyond it would be lost.
  ZnStringCell* cell = ZnStringResolved(string);
  if (ZnStringCellIsNative(cell)) return ZnStringConvertToUTF8(string, r_bytes, r_count);
  // A surrogate without its partner has no UTF-8 form: like the system's own
  // conversion, it is written as the replacement character.
  ZnChar* units;
  uint32_t count;
  if (!ZnStringConvertToUnicode(string, &units, &count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (high && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      units[i] = 0xFFFD;
    }
  }
  ZnStringRef checked;
  bool converted = ZnStringCreateWithCharsAndRelease(units, count, &checked);
  if (!converted) {
    ZnMemoryDeallocate(units);
    return false;
  }
  converted = ZnStringConvertToUTF8(checked, r_bytes, r_count);
  ZnValueRelease(checked);
  return converted;
}
