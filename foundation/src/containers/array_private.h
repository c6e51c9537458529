// Array internals exposed for tests.
#pragma once

#include "foundation/array.h"

// The number of slots of the table that holds the array's entries (the
// shared table for an indirect array).
uint32_t ZnArrayGetCapacity(ZnArrayRef array);
// True when the array is mutable and shares the table of an immutable array.
bool ZnArrayIsIndirect(ZnArrayRef array);

// Stores the values under the indexes first, first + 1, ... of a mutable
// array that was made empty and has had keys added only by this function,
// none of them these indexes. Takes over the references (on failure too:
// those not stored are released). The keys end up where storing the
// values one at a time in order puts them, so their order is the same.
bool ZnArrayAppendValuesAtNewIndexes(ZnArrayRef array, int32_t first, ZnValueRef* values, uint32_t count);

// The longest index key text: a "-" and ten digits.
constexpr uint32_t kZnArrayIndexTextMaximum = 11;

// One character of the index text hashed: its two bytes' steps of the
// 32-bit FNV-1a hash, the high byte being 0.
constexpr uint32_t kZnArrayIndexHashStep = 16777619u * 16777619u;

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
// character's two steps are one multiply by the prime's square.
inline uint32_t ZnArrayIndexTextHash(int32_t index) {
  constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
  char buffer[kZnArrayIndexTextMaximum];
  const char* digit = ZnArrayIndexDigits(ZnArrayIndexMagnitude(index), buffer);
  uint32_t hash = kFnvOffsetBasis;
  if (index < 0) hash = (hash ^ static_cast<uint8_t>('-')) * kZnArrayIndexHashStep;
  for (; digit < buffer + kZnArrayIndexTextMaximum; ++digit)
    hash = (hash ^ static_cast<uint8_t>(*digit)) * kZnArrayIndexHashStep;
  return hash;
}

// For each number below 100 written with two digits, whether an odd count
// of its digits is odd.
inline constexpr auto kZnArrayOddDigitPairParity = [] {
  struct Table {
    uint8_t parity[100];
  } table{};
  for (int i = 0; i < 100; ++i) table.parity[i] = static_cast<uint8_t>(((i / 10) ^ (i % 10)) & 1);
  return table;
}();

// The lowest bit of ZnArrayIndexTextHash(index), without the hash: the
// basis is odd and every step multiplies by an odd number, which keeps the
// lowest bit, so that bit is the basis's crossed with the lowest bit of each
// character ("-" and the odd digits have it; zeros written or not change
// nothing).
inline uint32_t ZnArrayIndexTextHashLowBit(int32_t index) {
  uint32_t bit = index < 0 ? 0u : 1u;
  for (uint32_t magnitude = ZnArrayIndexMagnitude(index); magnitude != 0; magnitude /= 100)
    bit ^= kZnArrayOddDigitPairParity.parity[magnitude % 100];
  return bit;
}

// The hash of the text of an index without its last digit, for the last
// run of ten indexes asked on this thread (the run is the index divided by
// ten, which keeps the sign: -12 for -125, and so the text "-12").
struct ZnArrayIndexHashMemo {
  int32_t run = 0;
  uint32_t hash = 0;
  bool valid = false;
};
inline thread_local ZnArrayIndexHashMemo t_zn_array_index_hash_memo;

// ZnArrayIndexHash: asked on every lookup and every move of an index key.
// Indexes are mostly asked in order, and nine in ten of them share all but
// their last digit with the one before: the hash of those digits is taken
// from the memo and only the last digit is hashed.
inline uint32_t ZnArrayIndexHash(int32_t index) {
  if (index > -10 && index < 10) return ZnArrayIndexTextHash(index);
  int32_t run = index / 10;
  uint32_t last = ZnArrayIndexMagnitude(index) % 10;
  ZnArrayIndexHashMemo& memo = t_zn_array_index_hash_memo;
  if (!memo.valid || memo.run != run) {
    memo.hash = ZnArrayIndexTextHash(run);
    memo.run = run;
    memo.valid = true;
  }
  return (memo.hash ^ static_cast<uint8_t>('0' + last)) * kZnArrayIndexHashStep;
}
