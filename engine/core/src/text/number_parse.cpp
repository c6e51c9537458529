// The engine's integer scanner, its decimal real reader and the whole-text
// wrappers built on them.
#include "engine/number_parse.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "number_text_private.h"

namespace {

// Numbers are read through a cursor, a character pointer with a count of what remains.
// ZnUtilParseInteger takes one number and steps over a stop character, so a list is read by
// calling it again on the same cursor. ZnUtilCharsToReal and ZnUtilParseReal try that scan first
// and, when it fails, start again from the same place with ZnUtilReadDecimalReal. The functions
// that take a string value first obtain native characters through ZnNativeText, which must stay
// alive while they are read. Failure is reported by a false result or a false r_ok.
constexpr uint32_t kZnInt32Max = 2147483647u;

// The native characters of a string value: its own storage when it is
// native, else a converted copy (a unit without a native character becomes
// "?", which no number contains). The string is never changed.
class ZnNativeText {
 public:
  ZnNativeText() = default;
  // Copying is disabled because two objects holding the same owned_ block would both free it.
  ZnNativeText(const ZnNativeText&) = delete;
  ZnNativeText& operator=(const ZnNativeText&) = delete;
  ~ZnNativeText() { ZnMemoryDeallocate(owned_); }

  // Call this once per object. On the native path ref_ borrows the string's own storage, so the
  // string must outlive this object; on the other path ref_ points into owned_, which the
  // destructor frees.
  bool Init(ZnStringRef string) {
    const ZnNativeChar* chars = ZnStringGetNativeCharPtr(string);
    if (chars != nullptr) {
      ref_.chars = chars;
      ref_.length = ZnStringGetLength(string);
      return true;
    }
    uint32_t count;
    if (!ZnStringConvertToNative(string, &owned_, &count)) return false;
    ref_.chars = owned_;
    ref_.length = count;
    return true;
  }

  const ZnCStringRef& ref() const { return ref_; }

 private:
  ZnCStringRef ref_{nullptr, 0};
  ZnNativeChar* owned_ = nullptr;
};

// The no-stop value is ruled out first, so a character in the text that happens to equal it does
// not end a number.
bool ZnIsStop(ZnNativeChar c, char stop) { return stop != kZnUtilNoStop && c == stop; }

// The checks made before a real is read: a second character "x" must be
// followed by a hexadecimal digit, and a sign may not follow the first
// character (so ‘+-1’ and ‘1-2’ are not numbers).
bool ZnRealSecondCharAllowed(const ZnNativeChar* chars, uint32_t count) {
  if (count < 2) return true;
  ZnNativeChar second = chars[1];
  if (second == 'x' || second == 'X') return count > 2 && ZnTextIsHexDigit(chars[2]);
  return second != '+' && second != '-';
}

// A 16-bit field keeps the low 16 bits of the value.
int16_t ZnTruncateToInt16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// Each coordinate is rounded, so "1.5,2" gives 2 and 2. White space alone also separates them, as
// in "1 2". The outputs are written only once both values are known to be good.
bool ZnCharsToPointValues(ZnCStringRef text, int32_t* r_x, int32_t* r_y) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  bool ok;
  int32_t x = ZnUtilParseInteger(&chars, &remaining, ',', &ok, true, false);
  if (!ok || remaining == 0) return false;
  int32_t y = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, true, false);
  if (!ok || remaining != 0) return false;
  *r_x = x;
  *r_y = y;
  return true;
}

}  // namespace

void ZnUtilSkipSpace(const ZnNativeChar** x_chars, uint32_t* x_remaining) {
  const ZnNativeChar* chars = *x_chars;
  uint32_t remaining = *x_remaining;
  while (remaining > 0 && ZnTextIsSpace(*chars)) {
    ++chars;
    --remaining;
  }
  *x_chars = chars;
  *x_remaining = remaining;
}

// Reads optional space, a sign, digits and an optional fraction, then at most one stop character
// and the space around it. Success does not mean that the text is used up: "1 2" yields 1 and
// leaves "2", so callers that want the whole text must check the remaining count. On failure it
// returns 0 with r_ok false, and the cursor has still moved.
int32_t ZnUtilParseInteger(const ZnNativeChar** x_chars, uint32_t* x_remaining, char stop, bool* r_ok,
                           bool round_fraction, bool allow_octal) {
  *r_ok = false;
  const ZnNativeChar* p = *x_chars;
  uint32_t n = *x_remaining;
  // Whatever happens, the caller's cursor ends where the scan stopped.
  struct Commit {
    const ZnNativeChar** chars;
    uint32_t* remaining;
    // These are references to the scan's own variables, so the destructor writes back their final
    // values on every return path.
    const ZnNativeChar*& p;
    uint32_t& n;
    ~Commit() {
      *chars = p;
      *remaining = n;
    }
  } commit{x_chars, x_remaining, p, n};

  if (n == 0) return 0;
  while (n > 0 && ZnTextIsSpace(*p)) ++p, --n;
  if (n == 0) return 0;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p, --n;
  }
  if (n == 0) return 0;
  // Kept so that a point which is the sole character after the sign, as in "." or "-.", can be
  // told from ".5", which is accepted.
  uint32_t after_sign = n;

  uint32_t base = 10;
  if (*p == '0') {
    // At least one character must follow the prefix. A bare "0x" stays in base 10 and then fails
    // on the "x".
    if (n > 2 && (p[1] == 'x' || p[1] == 'X')) {
      base = 16;
      p += 2, n -= 2;
    } else if (allow_octal) {
      base = 8;
      ++p, --n;
    }
  }

  // Unsigned arithmetic: hexadecimal values wrap to 32 bits by design;
  // decimal and octal ones are checked before they could pass 2147483647.
  uint32_t value = 0;
  while (n > 0) {
    ZnNativeChar c = *p;
    if (ZnTextIsDigit(c)) {
      uint32_t digit = static_cast<uint32_t>(c - '0');
      // Tests before multiplying, so the product cannot wrap. With value 214748364, digit 7 gives
      // a limit of 214748364 and passes, while digit 8 gives 214748363 and fails. The sign is not
      // considered, so "-2147483648" fails here too.
      if (base != 16 && value > (kZnInt32Max - digit) / base) return 0;
      value = value * base + digit;
      ++p, --n;
      continue;
    }
    if (ZnTextIsSpace(c)) {
      while (n > 0 && ZnTextIsSpace(*p)) ++p, --n;
      if (n > 0 && ZnIsStop(*p, stop)) ++p, --n;
      break;
    }
    if (ZnIsStop(c, stop)) {
      ++p, --n;
      break;
    }
    if (c == '.') {
      if (after_sign == 1) return 0;
      if (round_fraction) {
        // Only the first fraction digit decides. The sign is applied later, so halves go away from
        // zero: "2.49" gives 2 and "-2.5" gives -3.
        if (n > 1 && p[1] >= '5' && p[1] <= '9') {
          // Rounding 2147483647.5 up would pass the limit that the digit loop enforces.
          if (base != 16 && value == kZnInt32Max) return 0;
          ++value;
        }
        ++p, --n;
        while (n > 0 && ZnTextIsDigit(*p)) ++p, --n;
      } else {
        // Without rounding only a zero fraction is an integer: "3.00" gives 3, while "3.5" stops
        // at the 5 and fails, which sends the real readers to their decimal path.
        ++p, --n;
        while (n > 0 && *p == '0') ++p, --n;
      }
      if (n == 0) break;
      if (ZnIsStop(*p, stop) || ZnTextIsSpace(*p)) {
        ++p, --n;
        break;
      }
      return 0;
    }
    ZnNativeChar lower = c >= 'A' && c <= 'Z' ? static_cast<ZnNativeChar>(c + ('a' - 'A')) : c;
    if (base == 16 && lower >= 'a' && lower <= 'f') {
      value = value * 16 + static_cast<uint32_t>(lower - 'a' + 10);
      ++p, --n;
      continue;
    }
    return 0;
  }

  // Negation is modulo 2^32, so "0xFFFFFFFF" and "-0x1" both come out as -1.
  if (negative) value = 0u - value;
  while (n > 0 && ZnTextIsSpace(*p)) ++p, --n;
  *r_ok = true;
  return static_cast<int32_t>(value);
}

// Accepts "5.", ".5" and "1e3", but no hexadecimal, infinity or NaN spellings. Text after the
// number is not an error: r_consumed counts from chars, leading space included and trailing space
// excluded, and the caller decides what may follow.
bool ZnUtilReadDecimalReal(const ZnNativeChar* chars, uint32_t count, uint32_t* r_consumed, double* r_value) {
  uint32_t i = 0;
  while (i < count && ZnTextIsSpace(chars[i])) ++i;
  uint32_t start = i;
  if (i < count && (chars[i] == '+' || chars[i] == '-')) ++i;
  uint32_t digits = i;
  while (i < count && ZnTextIsDigit(chars[i])) ++i;
  bool any_digit = i != digits;
  if (i < count && chars[i] == '.') {
    digits = ++i;
    while (i < count && ZnTextIsDigit(chars[i])) ++i;
    any_digit = any_digit || i != digits;
  }
  if (!any_digit) return false;
  if (i < count && (chars[i] == 'e' || chars[i] == 'E')) {
    uint32_t exponent = i + 1;
    if (exponent < count && (chars[exponent] == '+' || chars[exponent] == '-')) ++exponent;
    // The exponent is taken only when it has a digit. In "2e+" the number is "2", and "e+" is left
    // unconsumed.
    if (exponent < count && ZnTextIsDigit(chars[exponent])) {
      while (exponent < count && ZnTextIsDigit(chars[exponent])) ++exponent;
      i = exponent;
    }
  }
  // strtod needs a terminated copy; the grammar above already fixed what it
  // will read, so the copy holds exactly the number.
  uint32_t length = i - start;
  // Longer numbers are refused, not cut, which also keeps the copy and its terminator within the
  // buffer.
  if (length > kZnUtilRealTextLimit) return false;
  char buffer[kZnUtilRealTextLimit + 1];
  std::memcpy(buffer, chars + start, length);
  buffer[length] = '\0';
  *r_value = std::strtod(buffer, nullptr);
  *r_consumed = i;
  return true;
}

// The integer scan goes first because it alone understands hexadecimal and octal. Once it succeeds
// there is no second attempt, so "12 13" is refused for its leftover text. A decimal too large for
// it, such as "3000000000", falls through and is read as a real.
bool ZnUtilCharsToReal(ZnCStringRef text, double* r_value, bool allow_octal) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  bool ok;
  int32_t integer = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, false, allow_octal);
  if (ok) {
    *r_value = integer;
    return remaining == 0;
  }
  // The failed scan has moved the cursor, so the decimal reader must begin again at the start.
  chars = text.chars;
  remaining = text.length;
  ZnUtilSkipSpace(&chars, &remaining);
  if (remaining == 0 || !ZnRealSecondCharAllowed(chars, remaining)) return false;
  uint32_t consumed;
  double real;
  if (!ZnUtilReadDecimalReal(chars, remaining, &consumed, &real)) return false;
  *r_value = real;
  chars += consumed;
  remaining -= consumed;
  ZnUtilSkipSpace(&chars, &remaining);
  return remaining == 0;
}

// Works on copies of the cursor, so on failure the caller's position is unchanged, unlike with
// ZnUtilParseInteger. Text after the number and its stop character is left for the next call.
double ZnUtilParseReal(const ZnNativeChar** x_chars, uint32_t* x_remaining, char stop, bool* r_ok,
                       bool allow_octal) {
  const ZnNativeChar* chars = *x_chars;
  uint32_t remaining = *x_remaining;
  int32_t integer = ZnUtilParseInteger(&chars, &remaining, stop, r_ok, false, allow_octal);
  if (*r_ok) {
    *x_chars = chars;
    *x_remaining = remaining;
    return integer;
  }
  chars = *x_chars;
  remaining = *x_remaining;
  ZnUtilSkipSpace(&chars, &remaining);
  if (remaining == 0 || !ZnRealSecondCharAllowed(chars, remaining)) return 0;
  uint32_t consumed;
  double real;
  if (!ZnUtilReadDecimalReal(chars, remaining, &consumed, &real)) return 0;
  chars += consumed;
  remaining -= consumed;
  ZnUtilSkipSpace(&chars, &remaining);
  if (remaining > 0 && ZnIsStop(*chars, stop)) ++chars, --remaining;
  *x_chars = chars;
  *x_remaining = remaining;
  *r_ok = true;
  return real;
}

// A fraction is allowed only if it is zero: "3.0" gives 3 and "3.5" fails. Hexadecimal is accepted
// and may come out negative.
bool ZnUtilCharsToInteger(ZnCStringRef text, int32_t* r_value) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  bool ok;
  int32_t value = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, false, false);
  if (!ok || remaining != 0) return false;
  *r_value = value;
  return true;
}

bool ZnUtilCharsToInt16(ZnCStringRef text, int16_t* r_value) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  bool ok;
  int32_t value = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, true, false);
  // The range is tested after rounding, so "32767.4" gives 32767 while "32767.5" becomes 32768 and
  // is refused.
  if (!ok || remaining != 0 || value < INT16_MIN || value > INT16_MAX) return false;
  *r_value = static_cast<int16_t>(value);
  return true;
}

bool ZnUtilCharsToUInt16(ZnCStringRef text, uint16_t* r_value) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  bool ok;
  int32_t value = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, true, false);
  // Rounding comes first here too: "-0.4" becomes 0 and is accepted, "65535.5" becomes 65536 and
  // is not.
  if (!ok || remaining != 0 || value < 0 || value > UINT16_MAX) return false;
  *r_value = static_cast<uint16_t>(value);
  return true;
}

// Coordinates outside 16 bits wrap instead of failing as in ZnUtilCharsToInt16: "40000,0" gives
// -25536 and 0.
bool ZnUtilCharsToPoint(ZnCStringRef text, int16_t* r_x, int16_t* r_y) {
  int32_t x, y;
  if (!ZnCharsToPointValues(text, &x, &y)) return false;
  *r_x = ZnTruncateToInt16(x);
  *r_y = ZnTruncateToInt16(y);
  return true;
}

bool ZnUtilCharsToFourIntegers(ZnCStringRef text, int32_t* r_a, int32_t* r_b, int32_t* r_c, int32_t* r_d) {
  const ZnNativeChar* chars = text.chars;
  uint32_t remaining = text.length;
  // Values are gathered here first, so a failure at the third or fourth number leaves all the
  // outputs untouched.
  int32_t values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok;
    // The last number has no stop character, so a comma after it makes the scan fail. With too few
    // numbers a later call finds no text and fails as well.
    values[i] = ZnUtilParseInteger(&chars, &remaining, i < 3 ? ',' : kZnUtilNoStop, &ok, true, false);
    if (!ok) return false;
  }
  if (remaining != 0) return false;
  *r_a = values[0];
  *r_b = values[1];
  *r_c = values[2];
  *r_d = values[3];
  return true;
}

// Upper and lower case are treated alike for ASCII letters, but space is not trimmed, so " true"
// is refused.
bool ZnUtilCharsToBoolean(ZnCStringRef text, bool* r_value) {
  auto equals = [&text](const char* word, uint32_t length) {
    if (text.length != length) return false;
    for (uint32_t i = 0; i < length; ++i) {
      ZnNativeChar c = text.chars[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<ZnNativeChar>(c + ('a' - 'A'));
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equals("true", 4)) {
    *r_value = true;
    return true;
  }
  if (equals("false", 5)) {
    *r_value = false;
    return true;
  }
  return false;
}

bool ZnUtilStringToInt16(ZnStringRef text, int16_t* r_value) {
  ZnNativeText native;
  return native.Init(text) && ZnUtilCharsToInt16(native.ref(), r_value);
}

bool ZnUtilStringToUInt16(ZnStringRef text, uint16_t* r_value) {
  ZnNativeText native;
  return native.Init(text) && ZnUtilCharsToUInt16(native.ref(), r_value);
}

bool ZnUtilStringToInt32(ZnStringRef text, int32_t* r_value) {
  ZnNativeText native;
  return native.Init(text) && ZnUtilCharsToInteger(native.ref(), r_value);
}

// Goes through the signed reader, so decimals above 2147483647 fail, while "0xFFFFFFFF" and "-1"
// both give 4294967295.
bool ZnUtilStringToUInt32(ZnStringRef text, uint32_t* r_value) {
  int32_t value;
  if (!ZnUtilStringToInt32(text, &value)) return false;
  *r_value = static_cast<uint32_t>(value);
  return true;
}

bool ZnUtilStringToPoint(ZnStringRef text, int16_t* r_x, int16_t* r_y) {
  ZnNativeText native;
  return native.Init(text) && ZnUtilCharsToPoint(native.ref(), r_x, r_y);
}

bool ZnUtilStringToRectangle(ZnStringRef text, int16_t* r_left, int16_t* r_top, int16_t* r_right,
                             int16_t* r_bottom) {
  int32_t left, top, right, bottom;
  // Parsing is done in 32 bits and each edge is then cut to 16, so a large edge wraps and does not
  // fail.
  if (!ZnUtilStringToRectangle32(text, &left, &top, &right, &bottom)) return false;
  *r_left = ZnTruncateToInt16(left);
  *r_top = ZnTruncateToInt16(top);
  *r_right = ZnTruncateToInt16(right);
  *r_bottom = ZnTruncateToInt16(bottom);
  return true;
}

bool ZnUtilStringToRectangle32(ZnStringRef text, int32_t* r_left, int32_t* r_top, int32_t* r_right,
                               int32_t* r_bottom) {
  ZnNativeText native;
  return native.Init(text) && ZnUtilCharsToFourIntegers(native.ref(), r_left, r_top, r_right, r_bottom);
}

bool ZnUtilStringToReal(ZnStringRef text, double* r_value) {
  ZnNativeText native;
  if (!native.Init(text)) return false;
  const ZnCStringRef& ref = native.ref();
  uint32_t consumed;
  double value;
  // Leading space passes because the reader skips it, but trailing space is not consumed and makes
  // the lengths differ. "0x10" fails the same way, with only its "0" consumed.
  if (!ZnUtilReadDecimalReal(ref.chars, ref.length, &consumed, &value) || consumed != ref.length) return false;
  *r_value = value;
  return true;
}

// Stricter than ZnUtilStringToInt32: plain decimal digits with no hexadecimal, fraction or
// trailing space. It does accept "-2147483648", which that function refuses.
bool ZnUtilStringToDecimal(ZnStringRef text, int32_t* r_value) {
  ZnNativeText native;
  if (!native.Init(text)) return false;
  const ZnNativeChar* chars = native.ref().chars;
  uint32_t remaining = native.ref().length;
  ZnUtilSkipSpace(&chars, &remaining);
  bool negative = false;
  if (remaining > 0 && (*chars == '+' || *chars == '-')) {
    negative = *chars == '-';
    ++chars, --remaining;
  }
  // At least one digit, all of the text, and a value that fits 32 bits
  // (‘long’ is wider here than the 32 bits the value is kept in).
  if (remaining == 0) return false;
  int64_t magnitude = 0;
  for (; remaining > 0; ++chars, --remaining) {
    if (!ZnTextIsDigit(*chars)) return false;
    magnitude = magnitude * 10 + (*chars - '0');
    // Checking after each digit keeps the 64-bit sum far from overflow however long the text is.
    // The extra 1 admits the magnitude of -2147483648; the same magnitude without a minus is
    // refused below.
    if (magnitude > int64_t{kZnInt32Max} + 1) return false;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > int64_t{kZnInt32Max}) return false;
  *r_value = static_cast<int32_t>(value);
  return true;
}

bool ZnUtilStringToNumber(ZnStringRef text, int32_t* r_value) {
  ZnNativeText native;
  if (!native.Init(text)) return false;
  const ZnNativeChar* chars = native.ref().chars;
  uint32_t remaining = native.ref().length;
  bool ok;
  int32_t value = ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, false, false);
  // The remaining count is deliberately not tested: "12 abc" gives 12, because the space ends the
  // number. "12abc" still fails, since the scan itself stops at the letter.
  if (!ok) return false;
  *r_value = value;
  return true;
}

bool ZnUtilStringToPointValue(ZnStringRef text, int16_t* r_x, int16_t* r_y) {
  return ZnUtilStringToPoint(text, r_x, r_y);
}
