// The native character set (Windows-1252, the five undefined bytes standing
// for the C1 controls of the same value), UTF-8 conversion, surrogates, and
// integer text in a base. None of the buffer kernels allocates or fails with
// a pending error; a capacity of 0 measures.
#pragma once

#include <array>

#include "foundation/api.h"

ZN_API ZnChar ZnUnicodeNativeToUnit(ZnNativeChar nchar);
// The caller guarantees a byte from 0x80 to 0x9F.
ZN_API ZnChar ZnUnicodeNativeTableToUnit(ZnNativeChar nchar);
ZN_API uint32_t ZnUnicodeNativeToUnits(const ZnNativeChar* chars, uint32_t count, ZnChar* r_units);
ZN_API bool ZnUnicodeUnitToNative(ZnChar unit, ZnNativeChar* r_nchar);
ZN_API ZnNativeChar ZnUnicodeUnitToNativeOrQuestion(ZnChar unit);
// Writes one byte per unit (the replacement for an unmapped unit); true when
// every unit mapped.
ZN_API bool ZnUnicodeUnitsToNative(const ZnChar* units, uint32_t count, ZnNativeChar* r_chars, uint32_t* r_count,
                                   ZnNativeChar replacement);
// Strict lookup over the 27 Windows-1252 entries of 0x80-0x9F (no C1).
ZN_API bool ZnUnicodeCodepointToNative(ZnCodepoint codepoint, ZnNativeChar* r_nchar);
ZN_API bool ZnUnicodeCombinationToNative(ZnCodepoint letter, ZnCodepoint mark, ZnNativeChar* r_nchar);
ZN_API uint32_t ZnUnicodeUTF8ToUnits(const char* bytes, uint32_t byte_count, ZnChar* r_units, uint32_t capacity);
ZN_API uint32_t ZnUnicodeUnitsToUTF8(const ZnChar* units, uint32_t count, char* r_bytes, uint32_t capacity);
// False with one unit written below U+10000, true with a pair otherwise.
ZN_API bool ZnUnicodeCodepointToSurrogates(ZnCodepoint codepoint, ZnChar* r_units);
ZN_API ZnCodepoint ZnUnicodeSurrogatesToCodepoint(ZnChar high, ZnChar low);

// Integer text in a base from 2 to 36 (the callers check the base).
ZN_API bool ZnNumberFormatIntegerInBase(uint32_t magnitude, bool negative, uint32_t base, ZnStringRef* r_string);
ZN_API bool ZnNumberParseIntegerInBase(ZnStringRef string, uint32_t base, bool* r_negative, uint32_t* r_value,
                                       bool* r_invalid);

// The native case tables and the cased-letter set (internal).
extern const std::array<uint8_t, 256> kZnNativeLowercaseTable;
extern const std::array<uint8_t, 256> kZnNativeUppercaseTable;
extern const std::array<uint32_t, 8> kZnNativeCasedLetterSet;

inline uint8_t ZnNativeToLower(ZnNativeChar nchar) { return kZnNativeLowercaseTable[static_cast<uint8_t>(nchar)]; }
inline uint8_t ZnNativeToUpper(ZnNativeChar nchar) { return kZnNativeUppercaseTable[static_cast<uint8_t>(nchar)]; }
inline bool ZnNativeIsCasedLetter(ZnNativeChar nchar) {
  uint8_t b = static_cast<uint8_t>(nchar);
  return (kZnNativeCasedLetterSet[b >> 5] >> (b & 31)) & 1;
}
