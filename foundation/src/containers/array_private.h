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
// Writes the decimal text of the index; its length.
inline uint32_t ZnArrayIndexFormat(int32_t index, ZnNativeChar (&r_text)[kZnArrayIndexTextMaximum]) {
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

// The hash that the name of the index's decimal text carries: the caseless
// hash of the text as a name stores it, each character as a UTF-16 unit,
// low byte then high byte. The high byte of a digit or "-" is 0, so each
// character's two steps are one multiply by the prime's square. Asked on
// every lookup and every move of an index key, so inline.
inline uint32_t ZnArrayIndexHash(int32_t index) {
  constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
  constexpr uint32_t kFnvPrime = 16777619u;
  constexpr uint32_t kPrimeSquared = kFnvPrime * kFnvPrime;
  ZnNativeChar text[kZnArrayIndexTextMaximum];
  uint32_t length = ZnArrayIndexFormat(index, text);
  uint32_t hash = kFnvOffsetBasis;
  for (uint32_t i = 0; i < length; ++i) hash = (hash ^ static_cast<uint8_t>(text[i])) * kPrimeSquared;
  return hash;
}
