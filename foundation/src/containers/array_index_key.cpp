// Index keys: the key texts that are the plain decimal form of a signed
// 32-bit number. No other text equals such a text under any case or form
// option (digits and "-" neither fold nor normalise), so arrays may hold
// these keys as the number alone and make the name only when asked for it.
#include "array_private.h"
#include "foundation/string.h"

bool ZnArrayIndexOfNativeChars(const ZnNativeChar* chars, uint32_t count, int32_t* r_index) {
  if (count == 0 || count > kZnArrayIndexTextMaximum) return false;
  uint32_t i = chars[0] == '-' ? 1 : 0;
  if (i == count) return false;
  // "0" alone; no leading zeros and no "-0".
  if (chars[i] == '0' && (count - i > 1 || i == 1)) return false;
  int64_t value = 0;
  for (; i < count; ++i) {
    if (chars[i] < '0' || chars[i] > '9') return false;
    value = value * 10 + (chars[i] - '0');
  }
  if (chars[0] == '-') value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *r_index = static_cast<int32_t>(value);
  return true;
}

bool ZnArrayIndexOfText(ZnStringRef text, int32_t* r_index) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0 || length > kZnArrayIndexTextMaximum) return false;
  // Most keys that are not numbers are told at their first character.
  ZnChar first = ZnStringGetCharAtIndex(text, 0);
  if (first != '-' && (first < '0' || first > '9')) return false;
  ZnNativeChar chars[kZnArrayIndexTextMaximum];
  for (uint32_t i = 0; i < length; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit > 0x7F) return false;
    chars[i] = static_cast<ZnNativeChar>(unit);
  }
  return ZnArrayIndexOfNativeChars(chars, length, r_index);
}
