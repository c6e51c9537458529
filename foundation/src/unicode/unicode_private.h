// Helpers shared by the Unicode services' own files.
#pragma once

#include <unicode/utypes.h>

#include "foundation/unicode.h"
#include "foundation/value.h"

namespace zn_unicode {

inline bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline ZnCodepoint JoinSurrogates(uint32_t high, uint32_t low) {
  return (((high & 0x3FF) + 0x40) << 10) | (low & 0x3FF);
}

// The code point at index (a valid pair joined) and its width in units.
inline ZnCodepoint CodepointAt(const ZnChar* chars, uint32_t count, uint32_t index, uint32_t* r_width) {
  ZnChar unit = chars[index];
  if (IsHighSurrogate(unit) && index + 1 < count && IsLowSurrogate(chars[index + 1])) {
    *r_width = 2;
    return JoinSurrogates(unit, chars[index + 1]);
  }
  *r_width = 1;
  return unit;
}

// Writes a code point as one or two units; returns the number written.
inline uint32_t PutCodepoint(ZnChar* buffer, uint32_t at, ZnCodepoint cp) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    buffer[at] = static_cast<ZnChar>(0xD800 + ((cp - 0x10000) >> 10));
    buffer[at + 1] = static_cast<ZnChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return 2;
  }
  buffer[at] = static_cast<ZnChar>(cp);
  return 1;
}

// The ICU property number behind a property index (UCHAR_INVALID_CODE for
// an index out of range).
int32_t PropertyForIndex(uint32_t index);

}  // namespace zn_unicode

// The ICU locale id of a locale value (null: the default locale).
const char* ZnUnicodeLocaleId(ZnLocaleRef locale);

// Allocates units + 1 elements with ZnMemoryAllocate (false on failure).
bool ZnUnicodeAllocateUnits(uint32_t units, ZnChar** r_chars);

// Runs an ICU transform that measures with capacity 0 and then fills:
// transform(dest, capacity, &status) returns the length needed or written.
// The result carries a NUL not counted in its length; false on an ICU error
// or when memory runs out.
template <typename Transform>
bool ZnUnicodeRunTransform(Transform transform, ZnChar** r_chars, uint32_t* r_count) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = transform(nullptr, 0, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  if (U_FAILURE(status) || needed < 0 || needed >= INT32_MAX) return false;
  ZnChar* chars;
  if (!ZnUnicodeAllocateUnits(static_cast<uint32_t>(needed), &chars)) return false;
  int32_t written = transform(chars, needed + 1, &status);
  if (U_FAILURE(status) || written < 0 || written > needed) {
    ZnMemoryDeallocate(chars);
    return false;
  }
  chars[written] = 0;
  *r_chars = chars;
  *r_count = static_cast<uint32_t>(written);
  return true;
}
