// Index keys: the key texts that are the plain decimal form of a signed
// 32-bit number. No other text equals such a text under any case or form
// option (digits and "-" neither fold nor normalise), so arrays may hold
// these keys as the number alone and make the name only when asked for it.
#include "array_private.h"
#include "foundation/string.h"

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;

}  // namespace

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

uint32_t ZnArrayIndexFormat(int32_t index, ZnNativeChar (&r_text)[kZnArrayIndexTextMaximum]) {
  char digits[kZnArrayIndexTextMaximum];
  uint32_t count = 0;
  uint32_t magnitude = index < 0 ? 0u - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  uint32_t length = 0;
  if (index < 0) r_text[length++] = '-';
  while (count > 0) r_text[length++] = digits[--count];
  return length;
}

uint32_t ZnArrayIndexHash(int32_t index) {
  // The caseless hash of the decimal text as a name stores it: each
  // character as a UTF-16 unit, low byte then high byte. The high byte of
  // a digit or "-" is 0, so each character's two steps are one multiply by
  // the prime's square.
  constexpr uint32_t kPrimeSquared = kFnvPrime * kFnvPrime;
  ZnNativeChar text[kZnArrayIndexTextMaximum];
  uint32_t length = ZnArrayIndexFormat(index, text);
  uint32_t hash = kFnvOffsetBasis;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ static_cast<uint8_t>(text[i])) * kPrimeSquared;
  return hash;
}
