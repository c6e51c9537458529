// Real numbers as text under a number format, and the patterns that name
// number formats.
#include "engine/number_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// Tiny negative results of arithmetic (down to about ten units in the last
// place of 1) print as 0, not as "-0".
constexpr double kZnNegativeZeroBand = -2.220446049250313e-15;

uint16_t ZnClampToUInt16(uint32_t value) { return value > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(value); }

// Removes a "-" that stands before nothing but zeros and points (up to the
// end or an exponent): ‘-0.00’ becomes ‘0.00’.
void ZnRemoveNegativeZeroSign(char* text) {
  if (text[0] != '-') return;
  const char* p = text + 1;
  while (*p == '0' || *p == '.') ++p;
  if (*p != '\0' && *p != 'e') return;
  std::memmove(text, text + 1, std::strlen(text));
}

// Whole numbers under a format that forces no fraction digits come out as
// their plain digits whenever the field, fraction included, is at least as
// wide as the width (no zero padding). Loops that build text from counters
// format these all the time, so they skip snprintf. The first test: a whole
// number below 10^15 under such a format (the width is asked apart).
bool ZnWholeUnderFormat(double value, uint16_t trailing, uint16_t forced, int64_t* r_whole) {
  constexpr double kLimit = 1e15;
  if (forced != 0 || trailing == 0 || !(value > -kLimit && value < kLimit)) return false;
  int64_t whole = static_cast<int64_t>(value);
  if (static_cast<double>(whole) != value) return false;
  *r_whole = whole;
  return true;
}

// The length of a whole number's text, a "-" included.
uint32_t ZnWholeNumberLength(int64_t whole) {
  uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
  uint32_t length = whole < 0 ? 2 : 1;
  for (; magnitude >= 10000; magnitude /= 10000) length += 4;
  return length + (magnitude >= 10) + (magnitude >= 100) + (magnitude >= 1000);
}

// snprintf's field: the digits (a "-" included), the point and the fraction
// digits; the width pads it only when it is narrower.
bool ZnFieldIsWideEnough(uint32_t length, uint16_t width, uint16_t trailing) {
  return size_t{length} + 1 + trailing >= width;
}

// Writes the whole number's digits; the length, or 0 when the value needs
// the general path or the buffer is too small.
uint32_t ZnFormatWholeNumberInto(char* buffer, size_t capacity, double value, uint16_t width, uint16_t trailing,
                                 uint16_t forced) {
  int64_t whole = 0;
  if (!ZnWholeUnderFormat(value, trailing, forced, &whole)) return 0;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint64_t magnitude = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
  uint32_t length = ZnWholeNumberLength(whole);
  if (!ZnFieldIsWideEnough(length, width, trailing) || length >= capacity) return 0;
  char* out = buffer + length;
  *out = '\0';
  // Two digits at a time from the right (in 32 bits once they fit), then the
  // last one or two.
  while (magnitude > UINT32_MAX) {
    uint64_t pair = magnitude % 100;
    magnitude /= 100;
    out -= 2;
    out[0] = kPairs[pair * 2];
    out[1] = kPairs[pair * 2 + 1];
  }
  uint32_t low = static_cast<uint32_t>(magnitude);
  while (low >= 100) {
    uint32_t pair = low % 100;
    low /= 100;
    out -= 2;
    out[0] = kPairs[pair * 2];
    out[1] = kPairs[pair * 2 + 1];
  }
  if (low >= 10) {
    out -= 2;
    out[0] = kPairs[low * 2];
    out[1] = kPairs[low * 2 + 1];
  } else {
    *--out = static_cast<char>('0' + low);
  }
  if (whole < 0) *--out = '-';
  return length;
}

// Tiny negative results print as 0 (see kZnNegativeZeroBand).
double ZnWithoutNegativeZero(double value) { return value >= kZnNegativeZeroBand && value < 0 ? 0 : value; }

// The general form, through snprintf (kept out of line: the whole numbers
// before it are the common case).
[[gnu::noinline]] uint32_t ZnFormatRealByPrintf(char* buffer, size_t capacity, double value, uint16_t width,
                                                uint16_t trailing, uint16_t forced) {
  int needed = std::snprintf(buffer, capacity, "%0*.*f", static_cast<int>(width), static_cast<int>(trailing), value);
  if (needed < 0) {
    // Not reachable for "%f"; an empty text is the safe answer.
    buffer[0] = '\0';
    return 0;
  }
  if (static_cast<size_t>(needed) >= capacity) return static_cast<uint32_t>(needed);
  ZnUtilTrimFraction(buffer, trailing, forced);
  ZnRemoveNegativeZeroSign(buffer);
  return static_cast<uint32_t>(std::strlen(buffer));
}

// Formats into the buffer; returns the length the text needs. When that is
// not below the capacity, the buffer holds no finished text and the caller
// tries again with a capacity above it.
inline uint32_t ZnFormatRealInto(char* buffer, size_t capacity, double value, uint16_t width, uint16_t trailing,
                                 uint16_t forced) {
  value = ZnWithoutNegativeZero(value);
  uint32_t whole_length = ZnFormatWholeNumberInto(buffer, capacity, value, width, trailing, forced);
  if (whole_length != 0) return whole_length;
  return ZnFormatRealByPrintf(buffer, capacity, value, width, trailing, forced);
}

}  // namespace

bool ZnUtilFormatsAsWholeNumber(double value, uint16_t width, uint16_t trailing, uint16_t forced, int64_t* r_whole) {
  if (!ZnWholeUnderFormat(ZnWithoutNegativeZero(value), trailing, forced, r_whole)) return false;
  // One digit, the point and the fraction fill a width up to this at once.
  if (width <= 2u + trailing) return true;
  return ZnFieldIsWideEnough(ZnWholeNumberLength(*r_whole), width, trailing);
}

uint32_t ZnUtilFormatRealIntoBuffer(char* buffer, size_t capacity, double value, uint16_t width, uint16_t trailing,
                                    uint16_t forced) {
  return ZnFormatRealInto(buffer, capacity, value, width, trailing, forced);
}

void ZnUtilParseNumberFormat(ZnStringRef pattern, uint16_t* r_width, uint16_t* r_trailing, uint16_t* r_forced) {
  uint32_t length = ZnStringGetLength(pattern);
  uint32_t width = length;
  uint32_t trailing = 0;
  uint32_t forced = 0;
  uint32_t point = 0;
  while (point < length && ZnStringGetCharAtIndex(pattern, point) != u'.') ++point;
  if (point < length) {
    if (point == length - 1) width = length - 1;
    uint32_t index = point + 1;
    while (index < length && ZnStringGetCharAtIndex(pattern, index) != u'#') ++index;
    forced = index - (point + 1);
    trailing = forced;
    while (index < length && ZnStringGetCharAtIndex(pattern, index) == u'#') ++index, ++trailing;
  }
  *r_width = ZnClampToUInt16(width);
  *r_trailing = ZnClampToUInt16(trailing);
  *r_forced = ZnClampToUInt16(forced);
}

bool ZnUtilFormatNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced, ZnStringRef* r_pattern) {
  if (forced > trailing) forced = trailing;
  int32_t zeros = int32_t{width} - int32_t{trailing} >= 2 ? int32_t{width} - int32_t{trailing} - 1 : 0;
  uint32_t length = static_cast<uint32_t>(zeros) + (trailing > 0 ? 1u + trailing : 0u);
  void* block;
  if (!ZnMemoryAllocate(size_t{length} + 1, &block)) return false;
  char* text = static_cast<char*>(block);
  char* p = text;
  std::memset(p, '0', static_cast<size_t>(zeros));
  p += zeros;
  if (trailing > 0) {
    *p++ = '.';
    std::memset(p, '0', forced);
    p += forced;
    std::memset(p, '#', trailing - forced);
    p += trailing - forced;
  }
  *p = '\0';
  bool ok = ZnStringCreateWithNativeChars(text, length, r_pattern);
  ZnMemoryDeallocate(text);
  return ok;
}

void ZnUtilTrimFraction(char* text, uint16_t trailing, uint16_t forced) {
  if (trailing == 0) return;
  char* point = std::strchr(text, '.');
  if (point == nullptr) return;
  size_t length = std::strlen(text);
  size_t digits = length - static_cast<size_t>(point - text) - 1;
  while (digits > forced && text[length - 1] == '0') --length, --digits;
  if (digits == 0) length = static_cast<size_t>(point - text);
  text[length] = '\0';
}

bool ZnUtilFormatRealToBuffer(char** x_buffer, uint32_t* x_capacity, double value, uint16_t width,
                              uint16_t trailing, uint16_t forced, uint32_t* r_length) {
  if (*x_buffer == nullptr || *x_capacity < kZnNumberFormatMinimumBuffer) {
    void* block;
    if (!ZnMemoryAllocate(kZnNumberFormatMinimumBuffer, &block)) return false;
    ZnMemoryDeallocate(*x_buffer);
    *x_buffer = static_cast<char*>(block);
    *x_capacity = kZnNumberFormatMinimumBuffer;
  }
  uint32_t length = ZnFormatRealInto(*x_buffer, *x_capacity, value, width, trailing, forced);
  if (length >= *x_capacity) {
    // Very wide fields or many digits: grow to what the text needs.
    void* block;
    if (!ZnMemoryAllocate(size_t{length} + 1, &block)) return false;
    ZnMemoryDeallocate(*x_buffer);
    *x_buffer = static_cast<char*>(block);
    *x_capacity = length + 1;
    length = ZnFormatRealInto(*x_buffer, *x_capacity, value, width, trailing, forced);
  }
  *r_length = length;
  return true;
}

bool ZnUtilFormatReal(double value, uint16_t width, uint16_t trailing, uint16_t forced, ZnStringRef* r_text) {
  char local[kZnNumberFormatMinimumBuffer];
  char* text = local;
  uint32_t length = ZnFormatRealInto(local, sizeof local, value, width, trailing, forced);
  if (length >= sizeof local) {
    void* block;
    if (!ZnMemoryAllocate(size_t{length} + 1, &block)) return false;
    text = static_cast<char*>(block);
    length = ZnFormatRealInto(text, size_t{length} + 1, value, width, trailing, forced);
  }
  ZnStringRef string;
  bool ok = ZnStringCreateWithNativeChars(text, length, &string);
  if (text != local) ZnMemoryDeallocate(text);
  if (!ok) return false;
  // The empty string is shared: only a string of our own (new, so
  // immutable, which is all the cache asks) carries the number.
  if (length > 0) ZnStringSetNumericValue(string, value);
  *r_text = string;
  return true;
}
