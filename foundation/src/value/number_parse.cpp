// Text to numbers: the parse functions that make number values, the integer
// scanner, and the three text conversions (boolean, real, integer).
//
// `long` is 64 bits here, so the range of a signed 32-bit integer is checked
// explicitly after strtol rather than relying on it to overflow.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "number_private.h"

namespace {

// The longest text that the real conversion hands to strtod.
constexpr uint32_t kZnRealTextLimit = 383;

inline bool ZnIsSpace(ZnNativeChar c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
inline bool ZnIsDigit(ZnNativeChar c) { return c >= '0' && c <= '9'; }
inline bool ZnIsHexDigit(ZnNativeChar c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
inline bool ZnIsLetter(ZnNativeChar c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A zero-terminated native copy of some text; short texts stay on the stack.
class ZnNativeBuffer {
 public:
  ZnNativeBuffer() = default;
  ZnNativeBuffer(const ZnNativeBuffer&) = delete;
  ZnNativeBuffer& operator=(const ZnNativeBuffer&) = delete;
  ~ZnNativeBuffer() {
    if (chars_ != inline_) ZnMemoryDeallocate(chars_);
  }

  // Room for count characters and the terminator (already written).
  bool Reserve(uint32_t count) {
    if (count >= sizeof(inline_)) {
      void* block;
      if (!ZnMemoryAllocate(static_cast<size_t>(count) + 1, &block)) return false;
      chars_ = static_cast<ZnNativeChar*>(block);
    }
    chars_[count] = '\0';
    count_ = count;
    return true;
  }
  bool Copy(const ZnNativeChar* chars, uint32_t count) {
    if (!Reserve(count)) return false;
    if (count != 0) std::memcpy(chars_, chars, count);
    return true;
  }
  // False when some unit has no native character (it becomes "?").
  bool CopyUnits(const ZnChar* units, uint32_t count, bool* r_all_native) {
    if (!Reserve(count)) return false;
    uint32_t written = 0;
    *r_all_native = count == 0 || ZnUnicodeUnitsToNative(units, count, chars_, &written, '?');
    chars_[count] = '\0';
    return true;
  }

  ZnNativeChar* chars() { return chars_; }
  uint32_t count() const { return count_; }

 private:
  ZnNativeChar inline_[128];
  ZnNativeChar* chars_ = inline_;
  uint32_t count_ = 0;
};

// The parse core over a zero-terminated buffer of count characters.
bool ZnNumberParseTerminated(ZnNativeChar* chars, uint32_t count, bool full, uint32_t* r_consumed,
                             ZnNumberRef* r_number) {
  int base = 10;
  uint32_t scan_start = 0;
  if (count > 2 && chars[0] == '0' && (chars[1] == 'x' || chars[1] == 'X')) {
    // Hexadecimal text is digits right after the prefix: no space, sign or
    // second prefix, which strtol would otherwise let through.
    if (!ZnIsHexDigit(chars[2])) return false;
    base = 16;
    scan_start = 2;
  }

  char* end = nullptr;
  errno = 0;
  long integer = std::strtol(chars + scan_start, &end, base);
  bool overflowed = errno == ERANGE || integer < INT32_MIN || integer > INT32_MAX;
  uint32_t consumed = static_cast<uint32_t>(end - chars);
  bool integer_ok = !overflowed && end > chars + scan_start && (!full || consumed == count);
  if (integer_ok) {
    if (!ZnNumberCreateWithInteger(static_cast<int32_t>(integer), r_number)) return false;
    if (r_consumed != nullptr) *r_consumed = consumed;
    return true;
  }
  if (base == 16) return false;

  double real;
  ZnNativeChar* real_end;
  if (!ZnNumberReadDecimalReal(chars, &real_end, &real)) return false;
  consumed = static_cast<uint32_t>(real_end - chars);
  if (full && consumed != count) return false;
  if (!ZnNumberCreateWithReal(real, r_number)) return false;
  if (r_consumed != nullptr) *r_consumed = consumed;
  return true;
}

}  // namespace

bool ZnNumberReadDecimalReal(ZnNativeChar* text, ZnNativeChar** r_end, double* r_real) {
  // Only the decimal form is a number: blanks, a sign, digits with an
  // optional point, an optional exponent. The C library would also take
  // "inf", "nan" and hexadecimal reals, which would silently turn such
  // words into numbers.
  ZnNativeChar* p = text;
  while (ZnIsSpace(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  ZnNativeChar* digits = p;
  while (ZnIsDigit(*p)) ++p;
  bool any_digit = p != digits;
  if (*p == '.') {
    digits = ++p;
    while (ZnIsDigit(*p)) ++p;
    any_digit = any_digit || p != digits;
  }
  if (!any_digit) return false;
  if (*p == 'e' || *p == 'E') {
    ZnNativeChar* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (ZnIsDigit(*exponent)) {
      while (ZnIsDigit(*exponent)) ++exponent;
      p = exponent;
    }
  }
  // strtod reads exactly the decimal text: cut the buffer there for the call.
  ZnNativeChar saved = *p;
  *p = '\0';
  errno = 0;
  double real = std::strtod(text, nullptr);
  bool overflowed = errno == ERANGE && std::isinf(real);
  *p = saved;
  if (overflowed) return false;
  *r_end = p;
  *r_real = real;
  return true;
}

namespace {

// The native characters of the string, copied; false when a unit has no
// native character (or memory runs out, with the error pending).
bool ZnCopyNativeText(ZnStringRef string, ZnNativeBuffer* buffer) {
  uint32_t length = ZnStringGetLength(string);
  if (ZnStringIsNative(string)) return buffer->Copy(ZnStringGetNativeCharPtr(string), length);
  const ZnChar* units = ZnStringGetCharPtr(string);
  if (units == nullptr) return false;
  bool all_native;
  return buffer->CopyUnits(units, length, &all_native) && all_native;
}

}  // namespace

bool ZnNumberParseNativeChars(const ZnNativeChar* chars, uint32_t count, bool full, uint32_t* r_consumed,
                              ZnNumberRef* r_number) {
  ZnNativeBuffer buffer;
  if (!buffer.Copy(chars, count)) return false;
  return ZnNumberParseTerminated(buffer.chars(), count, full, r_consumed, r_number);
}

bool ZnNumberParseUnicodeChars(const ZnChar* chars, uint32_t count, ZnNumberRef* r_number) {
  ZnNativeBuffer buffer;
  bool all_native;
  if (!buffer.CopyUnits(chars, count, &all_native)) return false;
  return ZnNumberParseTerminated(buffer.chars(), count, true, nullptr, r_number);
}

bool ZnNumberParseOffset(ZnStringRef string, uint32_t offset, uint32_t length, ZnNumberRef* r_number) {
  uint32_t total = ZnStringGetLength(string);
  if (offset > total) offset = total;
  if (length > total - offset) length = total - offset;
  if (ZnStringIsNative(string))
    return ZnNumberParseNativeChars(ZnStringGetNativeCharPtr(string) + offset, length, true, nullptr, r_number);
  const ZnChar* units = ZnStringGetCharPtr(string);
  if (units == nullptr) return false;
  return ZnNumberParseUnicodeChars(units + offset, length, r_number);
}

bool ZnNumberParse(ZnStringRef string, ZnNumberRef* r_number) {
  return ZnNumberParseOffset(string, 0, UINT32_MAX, r_number);
}

bool ZnNumberParseOffsetPartial(ZnStringRef string, uint32_t offset, uint32_t* r_consumed, ZnNumberRef* r_number) {
  uint32_t total = ZnStringGetLength(string);
  if (offset > total) offset = total;
  uint32_t length = total - offset;
  if (ZnStringIsNative(string))
    return ZnNumberParseNativeChars(ZnStringGetNativeCharPtr(string) + offset, length, false, r_consumed, r_number);
  const ZnChar* units = ZnStringGetCharPtr(string);
  if (units == nullptr) return false;
  ZnNativeBuffer buffer;
  bool all_native;
  if (!buffer.CopyUnits(units + offset, length, &all_native)) return false;
  if (!all_native) return false;
  return ZnNumberParseTerminated(buffer.chars(), length, false, r_consumed, r_number);
}

bool ZnNumberScanInteger(const ZnNativeChar** x_chars, uint32_t* x_length, int delimiter, bool round, bool octals,
                         int32_t* r_value) {
  const ZnNativeChar* p = *x_chars;
  uint32_t left = *x_length;
  auto advance = [&]() {
    ++p;
    --left;
  };
  auto skip_spaces = [&]() {
    while (left != 0 && ZnIsSpace(*p)) advance();
  };
  auto is_delimiter = [&](ZnNativeChar c) {
    return delimiter != kZnNumberNoDelimiter && static_cast<unsigned char>(c) == static_cast<unsigned>(delimiter);
  };

  if (left == 0) return false;
  skip_spaces();
  if (left == 0) return false;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    advance();
  } else if (*p == '+') {
    advance();
  }
  if (left == 0) return false;
  const uint32_t left_after_sign = left;

  uint32_t base = 10;
  // Text without a single digit ("-", "0x", "+ 5") is not an integer.
  bool any_digit = false;
  if (*p == '0' && left > 2 && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    advance();
    advance();
  } else if (octals && *p == '0') {
    base = 8;
    any_digit = true;
    advance();
  }

  uint32_t value = 0;
  while (left != 0) {
    ZnNativeChar c = *p;
    if (ZnIsDigit(c)) {
      uint32_t digit = static_cast<uint32_t>(c - '0');
      // Refuses exactly the values above 0x7FFFFFFF. (Read as
      // "0x7FFFFFFF / base - digit" the test would also refuse values that
      // fit, 2147483647 and 2147483639 among them.)
      if (base < 16 && value > (0x7FFFFFFFu - digit) / base) return false;
      value = base * value + digit;
      any_digit = true;
      advance();
      continue;
    }
    if (ZnIsLetter(c)) {
      uint32_t lower = static_cast<uint32_t>(c | 0x20);
      if (base != 16 || lower < 'a' || lower > 'f') return false;
      value = 16 * value + (lower - 'a' + 10);
      any_digit = true;
      advance();
      continue;
    }
    if (ZnIsSpace(c)) {
      skip_spaces();
      if (left != 0 && is_delimiter(*p)) advance();
      break;
    }
    if (c == '.') {
      if (left_after_sign < 2) return false;
      advance();
      if (round) {
        if (left != 0 && ZnIsDigit(*p) && *p > '4') value += 1;
        while (left != 0 && ZnIsDigit(*p)) {
          any_digit = true;
          advance();
        }
      } else {
        while (left != 0 && *p == '0') {
          any_digit = true;
          advance();
        }
      }
      if (left != 0) {
        if (!is_delimiter(*p) && !ZnIsSpace(*p)) return false;
        advance();
      }
      break;
    }
    if (is_delimiter(c)) {
      advance();
      break;
    }
    return false;
  }
  if (!any_digit) return false;

  skip_spaces();
  // Unsigned negation: the result keeps the low 32 bits.
  *r_value = static_cast<int32_t>(negative ? 0u - value : value);
  *x_chars = p;
  *x_length = left;
  return true;
}

bool ZnTypeConvertStringToBool(ZnStringRef string, bool* r_bool) {
  if (ZnStringIsEqualTo(string, kZnTrueString, kZnStringOptionCaselessNormalized)) {
    *r_bool = true;
    return true;
  }
  if (ZnStringIsEqualTo(string, kZnFalseString, kZnStringOptionCaselessNormalized)) {
    *r_bool = false;
    return true;
  }
  return false;
}

bool ZnTypeConvertStringToLongInteger(ZnStringRef string, int32_t* r_integer) {
  ZnNativeBuffer buffer;
  if (!ZnCopyNativeText(string, &buffer)) return false;
  const ZnNativeChar* chars = buffer.chars();
  uint32_t left = buffer.count();
  int32_t value;
  if (!ZnNumberScanInteger(&chars, &left, kZnNumberNoDelimiter, false, false, &value)) return false;
  *r_integer = value;
  return true;
}

bool ZnTypeConvertStringToReal(ZnStringRef string, double* r_real, bool convert_octals) {
  ZnNativeBuffer buffer;
  if (!ZnCopyNativeText(string, &buffer)) return false;
  const ZnNativeChar* chars = buffer.chars();
  uint32_t left = buffer.count();
  int32_t integer;
  if (ZnNumberScanInteger(&chars, &left, kZnNumberNoDelimiter, false, convert_octals, &integer)) {
    if (left != 0) return false;
    *r_real = static_cast<double>(integer);
    return true;
  }

  // The double form: at most the first 383 characters. Text beyond the cut
  // that is not white space is refused rather than silently dropped.
  ZnNativeChar* text = buffer.chars();
  uint32_t count = buffer.count();
  if (count > kZnRealTextLimit) {
    for (uint32_t i = kZnRealTextLimit; i < count; ++i)
      if (!ZnIsSpace(text[i])) return false;
    count = kZnRealTextLimit;
  }
  uint32_t start = 0;
  while (start < count && ZnIsSpace(text[start])) ++start;
  const ZnNativeChar* t = text + start;
  uint32_t n = count - start;
  if (n >= 2 && (t[1] == '+' || t[1] == '-')) return false;
  if (n >= 2 && (t[1] == 'x' || t[1] == 'X') && (n == 2 || !ZnIsHexDigit(t[2]))) return false;

  // The buffer is ours: cut it in place.
  text[count] = '\0';
  ZnNativeChar* end;
  double real;
  if (!ZnNumberReadDecimalReal(text + start, &end, &real)) return false;
  for (const ZnNativeChar* rest = end; rest < text + count; ++rest)
    if (!ZnIsSpace(*rest)) return false;
  *r_real = real;
  return true;
}
