// The engine's own text conversions: UTF-16 (the in-memory form of Unicode
// text) to and from UTF-8, and to and from the legacy character sets that
// scripts name ("ansi", "japanese", ...), numbered by the engine itself.
//
// UTF-8 is converted here, leniently: bytes that do not form a sequence are
// skipped instead of failing the conversion, so that imported text of
// unknown quality always gives something. Every other character set is
// converted by the system services.
//
// Buffer kernels measure when given no output: they return the bytes that
// the conversion would produce. Blocks and strings handed out come from the
// foundation's allocator and are freed with ZnMemoryDeallocate.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The engine's character-set numbers.
enum : uint32_t {
  kZnCharsetAnsi = 0,
  kZnCharsetRoman = 1,
  kZnCharsetJapanese = 2,
  kZnCharsetChinese = 3,
  kZnCharsetKorean = 4,
  kZnCharsetArabic = 5,
  kZnCharsetHebrew = 6,
  kZnCharsetRussian = 7,
  kZnCharsetTurkish = 8,
  kZnCharsetBulgarian = 9,
  kZnCharsetUkrainian = 10,
  kZnCharsetPolish = 11,
  kZnCharsetGreek = 12,
  kZnCharsetSimpleChinese = 13,
  kZnCharsetThai = 14,
  kZnCharsetVietnamese = 15,
  kZnCharsetLithuanian = 16,
  kZnCharsetUnicode = 17,
  kZnCharsetUtf8 = 18,
};

// ---------------------------------------------------------------------------
// UTF-8.

// Decodes UTF-8 bytes into UTF-16 units and returns the bytes of UTF-16
// produced (two per unit), or needed when r_units is null. A byte that does
// not begin a complete sequence (a stray continuation byte, a lead byte
// without its continuation bytes, 0xF8 and above) is skipped, as is the lead
// byte of a four-byte sequence above U+10FFFF. Code points above U+FFFF give
// a surrogate pair; overlong forms and encoded surrogates are kept. With an
// output, conversion stops before the first code point whose units do not
// fit completely in capacity bytes.
uint32_t ZnUtilUtf8Decode(const uint8_t* bytes, uint32_t length, ZnChar* r_units, uint32_t capacity);
// Encodes UTF-16 units (length in bytes; a trailing odd byte is ignored)
// and returns the bytes of UTF-8 produced, or needed when r_bytes is null. A
// high surrogate followed by a low one forms one code point; any other unit,
// an unpaired surrogate included, is encoded on its own. With an output,
// conversion stops before a sequence that does not fit.
uint32_t ZnUtilUtf8Encode(const ZnChar* units, uint32_t length, uint8_t* r_bytes, uint32_t capacity);

// A new NUL-terminated UTF-16 string of the NUL-terminated UTF-8 text (null
// reads as empty).
bool ZnUtilUtf8ToWide(const char* utf8, ZnChar** r_wide);
// A new NUL-terminated UTF-8 string of count UTF-16 units.
bool ZnUtilWideToUtf8(const ZnChar* units, uint32_t count, char** r_utf8);
// The same for NUL-terminated units (null reads as empty).
bool ZnUtilWideCStringToUtf8(const ZnChar* units, char** r_utf8);

// ---------------------------------------------------------------------------
// Character sets.

// Bytes in the character set to UTF-16 (capacity and result in bytes; null
// output measures). UTF-8 (18) is decoded here, any other set by the system
// services' conversion to Unicode (17).
uint32_t ZnUtilCharsetToWide(const uint8_t* bytes, uint32_t length, ZnChar* r_units, uint32_t capacity,
                             uint32_t charset);
// UTF-16 (length in bytes) to bytes in the character set; the reverse.
uint32_t ZnUtilWideToCharset(const ZnChar* units, uint32_t length, uint8_t* r_bytes, uint32_t capacity,
                             uint32_t charset);
// The same for whole data values: the data's bytes in the character set
// become data holding UTF-16 units in machine order, and back.
bool ZnUtilDataToWide(ZnDataRef data, uint32_t charset, ZnDataRef* r_data);
bool ZnUtilWideToData(ZnDataRef data, uint32_t charset, ZnDataRef* r_data);

// The name of a character-set number (the first name with that number; the
// constant name, not retained); the empty name for a number without one.
ZnNameRef ZnUtilCharsetName(uint32_t charset);
// The number of a character-set name, compared caselessly; 0 ("ansi") for
// a name that is none.
uint32_t ZnUtilCharsetNumber(ZnNameRef name);
// The same for a string.
uint32_t ZnUtilStringToCharset(ZnStringRef string);
// The engine number of a platform font character set; 0 for one it does not
// know.
uint32_t ZnUtilCharsetFromPlatform(uint32_t font_charset);
