// Array internals exposed for tests.
#pragma once

#include "foundation/array.h"

// The number of slots of the table that holds the array's entries (the
// shared table for an indirect array).
uint32_t ZnArrayGetCapacity(ZnArrayRef array);
// True when the array is mutable and shares the table of an immutable array.
bool ZnArrayIsIndirect(ZnArrayRef array);

// The longest index key text: a "-" and ten digits.
constexpr uint32_t kZnArrayIndexTextMaximum = 11;

// "00" to "99", two digits at a time.
inline constexpr char kZnArrayDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of the magnitude, written to the end of the buffer;
// the first digit. Asked on every lookup of an index key, so two digits at
// a time.
inline const char* ZnArrayIndexDigits(uint32_t magnitude, char (&r_buffer)[kZnArrayIndexTextMaximum]) {
  char* first = r_buffer + kZnArrayIndexTextMaximum;
  while (magnitude >= 100) {
    const char* pair = kZnArrayDigitPairs + 2 * (magnitude % 100);
    magnitude /= 100;
    first -= 2;
    first[0] = pair[0];
    first[1] = pair[1];
  }
  if (magnitude >= 10) {
    first -= 2;
    first[0] = kZnArrayDigitPairs[2 * magnitude];
    first[1] = kZnArrayDigitPairs[2 * magnitude + 1];
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  return first;
}

inline uint32_t ZnArrayIndexMagnitude(int32_t index) {
  return index < 0 ? 0u - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
}

// Writes the decimal text of the index; its length.
inline uint32_t ZnArrayIndexFormat(int32_t index, ZnNativeChar (&r_text)[kZnArrayIndexTextMaximum]) {
  char buffer[kZnArrayIndexTextMaximum];
  const char* digit = ZnArrayIndexDigits(ZnArrayIndexMagnitude(index), buffer);
  uint32_t length = 0;
  if (index < 0) r_text[length++] = '-';
  for (; digit < buffer + kZnArrayIndexTextMaximum; ++digit) r_text[length++] = static_cast<ZnNativeChar>(*digit);
  return length;
}

// The hash that the name of the index's decimal text carries: the caseless
// hash of the text as a name stores it, each character as a UTF-16 unit,
// low byte then high byte. The high byte of a digit or "-" is 0, so each
// character's two steps are one multiply by the prime's square. Asked on
// every lookup and every move of an index key, so inline.
inline uint32_t ZnArrayIndexHash(int32_t index) {
  constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
  constexpr uint32_t kFnvPrime = 16777619u;
  constexpr uint32_t kPrimeSquared = kFnvPrime * kFnvPrime;
  char buffer[kZnArrayIndexTextMaximum];
  const char* digit = ZnArrayIndexDigits(ZnArrayIndexMagnitude(index), buffer);
  uint32_t hash = kFnvOffsetBasis;
  if (index < 0) hash = (hash ^ static_cast<uint8_t>('-')) * kPrimeSquared;
  for (; digit < buffer + kZnArrayIndexTextMaximum; ++digit)
    hash = (hash ^ static_cast<uint8_t>(*digit)) * kPrimeSquared;
  return hash;
}
