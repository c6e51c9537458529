// The native character set (Windows-1252 with the C1 identities), UTF-8
// conversion, surrogates and integer text in a base.
#include "foundation/native_charset.h"

#include <array>

#include "string_private.h"

namespace {

// Bytes 0x80-0x9F; the five bytes Windows-1252 leaves undefined stand for
// the C1 controls of the same value.
constexpr ZnChar kNativeHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Native byte << 24 | code point, sorted by code point.
constexpr uint32_t kReverseTable[32] = {
    0x81000081u, 0x8D00008Du, 0x8F00008Fu, 0x90000090u, 0x9D00009Du, 0x8C000152u, 0x9C000153u, 0x8A000160u,
    0x9A000161u, 0x9F000178u, 0x8E00017Du, 0x9E00017Eu, 0x83000192u, 0x880002C6u, 0x980002DCu, 0x96002013u,
    0x97002014u, 0x91002018u, 0x92002019u, 0x8200201Au, 0x9300201Cu, 0x9400201Du, 0x8400201Eu, 0x86002020u,
    0x87002021u, 0x95002022u, 0x85002026u, 0x89002030u, 0x8B002039u, 0x9B00203Au, 0x800020ACu, 0x99002122u,
};

// The same without the five C1 identities.
constexpr uint32_t kStrictReverseTable[27] = {
    0x8C000152u, 0x9C000153u, 0x8A000160u, 0x9A000161u, 0x9F000178u, 0x8E00017Du, 0x9E00017Eu,
    0x83000192u, 0x880002C6u, 0x980002DCu, 0x96002013u, 0x97002014u, 0x91002018u, 0x92002019u,
    0x8200201Au, 0x9300201Cu, 0x9400201Du, 0x8400201Eu, 0x86002020u, 0x87002021u, 0x95002022u,
    0x85002026u, 0x89002030u, 0x8B002039u, 0x9B00203Au, 0x800020ACu, 0x99002122u,
};

// Native byte << 24 | ASCII letter << 16 | combining mark, sorted by
// (letter << 16 | mark): the Windows-1252 characters that decompose into one
// letter and one mark.
constexpr uint32_t kCompositionTable[58] = {
    0xC0410300u, 0xC1410301u, 0xC2410302u, 0xC3410303u, 0xC4410308u, 0xC541030Au, 0xC7430327u, 0xC8450300u,
    0xC9450301u, 0xCA450302u, 0xCB450308u, 0xCC490300u, 0xCD490301u, 0xCE490302u, 0xCF490308u, 0xD14E0303u,
    0xD24F0300u, 0xD34F0301u, 0xD44F0302u, 0xD54F0303u, 0xD64F0308u, 0x8A53030Cu, 0xD9550300u, 0xDA550301u,
    0xDB550302u, 0xDC550308u, 0xDD590301u, 0x9F590308u, 0x8E5A030Cu, 0xE0610300u, 0xE1610301u, 0xE2610302u,
    0xE3610303u, 0xE4610308u, 0xE561030Au, 0xE7630327u, 0xE8650300u, 0xE9650301u, 0xEA650302u, 0xEB650308u,
    0xEC690300u, 0xED690301u, 0xEE690302u, 0xEF690308u, 0xF16E0303u, 0xF26F0300u, 0xF36F0301u, 0xF46F0302u,
    0xF56F0303u, 0xF66F0308u, 0x9A73030Cu, 0xF9750300u, 0xFA750301u, 0xFB750302u, 0xFC750308u, 0xFD790301u,
    0xFF790308u, 0x9E7A030Cu,
};

// Binary search of a byte << 24 | key table by its low 24 bits.
bool SearchTable(const uint32_t* table, uint32_t size, uint32_t key, ZnNativeChar* r_nchar) {
  // The search interval is [lo, hi), and it is correct only while the table stays sorted by its
  // low 24 bits. A new entry must go in at its sorted place, not at the end.
  uint32_t lo = 0, hi = size;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    // The top byte is the answer, not part of the key. For key 0x20AC the entry 0x800020AC
    // compares equal, and the shift yields 0x80.
    uint32_t entry = table[mid] & 0xFFFFFFu;
    if (key < entry) {
      hi = mid;
    } else if (key > entry) {
      lo = mid + 1;
    } else {
      *r_nchar = static_cast<ZnNativeChar>(table[mid] >> 24);
      return true;
    }
  }
  // On a miss the output is left unwritten, so callers must test the result or supply their own
  // replacement.
  return false;
}

// Begins as the identity map and then overrides the capitals, so a byte without a lowercase
// partner maps to itself.
constexpr std::array<uint8_t, 256> MakeLowercase() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  for (int i = 0x41; i <= 0x5A; ++i) t[i] = static_cast<uint8_t>(i + 0x20);
  // In this range the two cases are 0x20 apart. 0xD7 is the multiplication sign, and shifting it
  // would turn it into the division sign 0xF7.
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<uint8_t>(i + 0x20);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  // The lowercase partner of 0x9F is 0xFF, outside the 0x20 pattern, so the pair is set by hand
  // here and in the reverse direction in MakeUppercase.
  t[0x9F] = 0xFF;
  return t;
}

// The mirror of MakeLowercase; a pair changed in one must be changed in the other. 0xDF is in
// neither loop and maps to itself, because its capital has no single byte in this set.
constexpr std::array<uint8_t, 256> MakeUppercase() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  for (int i = 0x61; i <= 0x7A; ++i) t[i] = static_cast<uint8_t>(i - 0x20);
  for (int i = 0xE0; i <= 0xFE; ++i)
    if (i != 0xF7) t[i] = static_cast<uint8_t>(i - 0x20);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  t[0xFF] = 0x9F;
  return t;
}

// A bit set of 256 entries in eight words: byte b is bit b & 31 of word b >> 5, so 0x41 is bit 1
// of word 2. Its members are exactly the bytes that one of the two case tables changes, which
// leaves out 0xD7, 0xDF and 0xF7. Keep it in step with those tables.
constexpr std::array<uint32_t, 8> MakeCasedSet() {
  std::array<uint32_t, 8> s{};
  auto add = [&s](int from, int to) {
    for (int i = from; i <= to; ++i) s[i >> 5] |= 1u << (i & 31);
  };
  add(0x41, 0x5A);
  add(0x61, 0x7A);
  add(0x8A, 0x8A);
  add(0x8C, 0x8C);
  add(0x8E, 0x8E);
  add(0x9A, 0x9A);
  add(0x9C, 0x9C);
  add(0x9E, 0x9F);
  add(0xC0, 0xD6);
  add(0xD8, 0xDE);
  add(0xE0, 0xF6);
  add(0xF8, 0xFF);
  return s;
}

}  // namespace

// The three tables are constant expressions, so they are ready before any dynamic initialisation
// runs.
constexpr std::array<uint8_t, 256> kZnNativeLowercaseTable = MakeLowercase();
constexpr std::array<uint8_t, 256> kZnNativeUppercaseTable = MakeUppercase();
constexpr std::array<uint32_t, 8> kZnNativeCasedLetterSet = MakeCasedSet();

ZnChar ZnUnicodeNativeToUnit(ZnNativeChar nchar) {
  // The cast gives an index from 0 to 255 even if the native character type is signed.
  uint8_t b = static_cast<uint8_t>(nchar);
  if (b >= 0x80 && b <= 0x9F) return kNativeHighTable[b - 0x80];
  return b;
}

// For bytes already known to be 0x80-0x9F. The mask keeps the index within the 32 entries for
// other bytes too, but the unit returned is then unrelated: 0x41 would read entry 1.
ZnChar ZnUnicodeNativeTableToUnit(ZnNativeChar nchar) {
  return kNativeHighTable[(static_cast<uint8_t>(nchar) - 0x80) & 0x1F];
}

// Each byte becomes exactly one unit, so r_units needs room for count units.
uint32_t ZnUnicodeNativeToUnits(const ZnNativeChar* chars, uint32_t count, ZnChar* r_units) {
  for (uint32_t i = 0; i < count; ++i) r_units[i] = ZnUnicodeNativeToUnit(chars[i]);
  return count;
}

// The inverse of ZnUnicodeNativeToUnit: every native byte converts to a unit and back to itself.
bool ZnUnicodeUnitToNative(ZnChar unit, ZnNativeChar* r_nchar) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
    *r_nchar = static_cast<ZnNativeChar>(unit);
    return true;
  }
  // Units 0x80-0x9F also come here, and just the five C1 identities among them are found. 0x81
  // gives byte 0x81, while 0x80 fails because that byte belongs to U+20AC.
  return SearchTable(kReverseTable, 32, unit, r_nchar);
}

// The result can't tell a replaced unit from a real question mark; use ZnUnicodeUnitToNative where
// that matters.
ZnNativeChar ZnUnicodeUnitToNativeOrQuestion(ZnChar unit) {
  ZnNativeChar nchar;
  return ZnUnicodeUnitToNative(unit, &nchar) ? nchar : '?';
}

// A failure does not stop the loop: the output is complete and as long as the input, and false
// reports that at least one unit was replaced. A surrogate pair yields two replacements. An empty
// input returns true.
bool ZnUnicodeUnitsToNative(const ZnChar* units, uint32_t count, ZnNativeChar* r_chars, uint32_t* r_count,
                            ZnNativeChar replacement) {
  bool all = true;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnUnicodeUnitToNative(units[i], &r_chars[i])) {
      r_chars[i] = replacement;
      all = false;
    }
  }
  *r_count = count;
  return all;
}

// Covers the 27 characters whose byte differs from their code point. Characters with equal values,
// such as 0x41 or 0xE9, return false, and so do the C1 controls.
bool ZnUnicodeCodepointToNative(ZnCodepoint codepoint, ZnNativeChar* r_nchar) {
  if (codepoint > 0xFFFFFFu) return false;
  return SearchTable(kStrictReverseTable, 27, codepoint, r_nchar);
}

bool ZnUnicodeCombinationToNative(ZnCodepoint letter, ZnCodepoint mark, ZnNativeChar* r_nchar) {
  // These limits keep the combined key within 24 bits and stop the mark from spilling into the
  // letter's bits. Letter 0x65 with mark 0x0301 gives key 0x650301, which finds byte 0xE9.
  if (letter > 0xFF || mark > 0xFFFF) return false;
  return SearchTable(kCompositionTable, 58, letter << 16 | mark, r_nchar);
}

// A capacity of 0 measures: nothing is written and the result is the number of units needed. With
// any other capacity, decoding stops before the first character that does not fit. No terminator
// is added.
uint32_t ZnUnicodeUTF8ToUnits(const char* bytes, uint32_t byte_count, ZnChar* r_units, uint32_t capacity) {
  const uint8_t* in = reinterpret_cast<const uint8_t*>(bytes);
  uint32_t produced = 0;
  uint32_t i = 0;
  // Does no bounds check of its own. The branches below test remaining first, and the
  // short-circuit keeps each read inside the input.
  auto is_continuation = [&](uint32_t at) { return (in[at] & 0xC0) == 0x80; };
  while (i < byte_count) {
    uint8_t lead = in[i];
    uint32_t remaining = byte_count - i;
    uint32_t value;
    uint32_t size;
    if (lead < 0x80) {
      value = lead;
      size = 1;
    } else if ((lead & 0xE0) == 0xC0 && remaining >= 2 && is_continuation(i + 1)) {
      // The lead's low five bits go above the six payload bits of the next byte: C3 A9 gives 3 <<
      // 6 | 0x29, which is 0xE9.
      value = (lead & 0x1Fu) << 6 | (in[i + 1] & 0x3Fu);
      size = 2;
    } else if ((lead & 0xF0) == 0xE0 && remaining >= 3 && is_continuation(i + 1) && is_continuation(i + 2)) {
      value = (lead & 0x0Fu) << 12 | (in[i + 1] & 0x3Fu) << 6 | (in[i + 2] & 0x3Fu);
      size = 3;
    } else if ((lead & 0xF8) == 0xF0 && remaining >= 4 && is_continuation(i + 1) && is_continuation(i + 2) &&
               is_continuation(i + 3)) {
      value = (lead & 0x07u) << 18 | (in[i + 1] & 0x3Fu) << 12 | (in[i + 2] & 0x3Fu) << 6 | (in[i + 3] & 0x3Fu);
      size = 4;
      // Past the last code point there is no surrogate pair: the lead is
      // malformed like any other.
      if (value > 0x10FFFF) {
        value = 0xFFFD;
        // Only the lead is consumed, so its three continuation bytes are then malformed in turn,
        // and the four bytes give four U+FFFD.
        size = 1;
      }
    } else {
      // Malformed: this one byte stands for U+FFFD, and decoding goes on
      // at the next (text is never lost without a trace).
      value = 0xFFFD;
      size = 1;
    }
    uint32_t units = value < 0x10000 ? 1 : 2;
    if (capacity != 0) {
      // produced never exceeds capacity, so the subtraction can't wrap. Testing both units
      // together means a surrogate pair is never split at the end of the buffer.
      if (capacity - produced < units) break;
      if (units == 1) {
        r_units[produced] = static_cast<ZnChar>(value);
      } else {
        // For U+1F600 the offset is 0xF600: its top bits 0x3D give 0xD83D and its low ten bits
        // 0x200 give 0xDE00.
        r_units[produced] = static_cast<ZnChar>(0xD800 + ((value - 0x10000) >> 10));
        r_units[produced + 1] = static_cast<ZnChar>(0xDC00 + ((value - 0x10000) & 0x3FF));
      }
    }
    produced += units;
    i += size;
  }
  return produced;
}

// Follows the same capacity rule as ZnUnicodeUTF8ToUnits, counted in bytes: 0 measures, and there
// is no terminator.
uint32_t ZnUnicodeUnitsToUTF8(const ZnChar* units, uint32_t count, char* r_bytes, uint32_t capacity) {
  uint32_t produced = 0;
  uint32_t i = 0;
  while (i < count) {
    uint32_t cp = units[i];
    uint32_t consumed = 1;
    // The pair is joined only if a low surrogate really follows within count. A lone surrogate
    // goes on as a single unit and takes the three-byte form, which ZnUnicodeUTF8ToUnits decodes
    // to the same unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = ZnUnicodeSurrogatesToCodepoint(units[i], units[i + 1]);
      consumed = 2;
    }
    uint8_t seq[4];
    uint32_t size;
    if (cp < 0x80) {
      seq[0] = static_cast<uint8_t>(cp);
      size = 1;
    } else if (cp < 0x800) {
      seq[0] = static_cast<uint8_t>(0xC0 | cp >> 6);
      seq[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      size = 2;
    } else if (cp < 0x10000) {
      // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
      seq[0] = static_cast<uint8_t>(0xE0 | cp >> 12);
      seq[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      seq[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      size = 3;
    } else {
      seq[0] = static_cast<uint8_t>(0xF0 | cp >> 18);
      seq[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
      seq[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
      seq[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
      size = 4;
    }
    if (capacity != 0) {
      // A sequence is written whole or not at all, so a short buffer never ends in the middle of a
      // character.
      if (capacity - produced < size) break;
      for (uint32_t k = 0; k < size; ++k) r_bytes[produced + k] = static_cast<char>(seq[k]);
    }
    produced += size;
    i += consumed;
  }
  return produced;
}

// The result says whether two units were written. Below 0x10000 the second slot is left untouched,
// but r_units must have room for two.
bool ZnUnicodeCodepointToSurrogates(ZnCodepoint codepoint, ZnChar* r_units) {
  if (codepoint < 0x10000) {
    r_units[0] = static_cast<ZnChar>(codepoint);
    return false;
  }
  r_units[0] = static_cast<ZnChar>(0xD800 + ((codepoint - 0x10000) >> 10));
  r_units[1] = static_cast<ZnChar>(0xDC00 + ((codepoint - 0x10000) & 0x3FF));
  return true;
}

ZnCodepoint ZnUnicodeSurrogatesToCodepoint(ZnChar high, ZnChar low) {
  // Adding 0x40 before the shift by 10 adds the 0x10000 offset of the supplementary planes. 0xD83D
  // and 0xDE00 give 0x7D << 10 | 0x200, which is 0x1F600. The inputs are not checked, so the
  // caller must pass a real pair.
  return ((high & 0x3FFu) + 0x40u) << 10 | (low & 0x3FFu);
}

bool ZnNumberFormatIntegerInBase(uint32_t magnitude, bool negative, uint32_t base, ZnStringRef* r_string) {
  if (base < 2 || base > 36) base = 10;  // callers check; never divide by 0 or 1
  // The longest text is 32 binary digits and a sign, 33 characters, so the buffer can't run out.
  char scratch[64];
  uint32_t at = sizeof scratch;
  // Digits come out lowest first, so the buffer is filled from its end. The body runs before the
  // test so that 0 gives "0". In base 16, 255 stores "F" twice and yields "FF".
  do {
    uint32_t digit = magnitude % base;
    magnitude /= base;
    scratch[--at] = static_cast<char>(digit < 10 ? 0x30 + digit : 0x41 + digit - 10);
  } while (magnitude != 0);
  if (negative) scratch[--at] = '-';
  return ZnStringCreateWithNativeChars(scratch + at, static_cast<uint32_t>(sizeof scratch - at), r_string);
}

// Sign and magnitude come back separately: "-1F" in base 16 gives negative true and value 1 * 16 +
// 15 = 31. They are written only on success, and r_invalid only on failure, so the caller must
// clear r_invalid beforehand.
bool ZnNumberParseIntegerInBase(ZnStringRef string, uint32_t base, bool* r_negative, uint32_t* r_value,
                                bool* r_invalid) {
  ZnStringCell* cell = ZnStringResolved(string);
  uint32_t length = cell->length;
  bool native = ZnStringCellIsNative(cell);
  // The native form one character at a time: a unit without a native
  // character reads as "?", which no base accepts.
  auto char_at = [&](uint32_t i) -> uint8_t {
    return native ? static_cast<uint8_t>(cell->native_chars[i])
                  : static_cast<uint8_t>(ZnUnicodeUnitToNativeOrQuestion(cell->chars[i]));
  };
  if (length == 0) {
    *r_invalid = true;
    return false;
  }
  uint32_t i = 0;
  bool negative = false;
  if (char_at(0) == '+') {
    i = 1;
  } else if (char_at(0) == '-') {
    i = 1;
    negative = true;
  }
  uint32_t value = 0;
  for (; i < length; ++i) {
    value *= base;
    // Folding to capitals makes "ff" and "FF" the same number.
    uint8_t c = kZnNativeUppercaseTable[char_at(i)];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A') {
      // "A" is 65, so it becomes 10 and "Z" becomes 35. Characters after "Z" give 36 or more and
      // fail the check against any base up to 36.
      digit = c - 55u;
    } else {
      // Makes the common check below reject characters that are neither digits nor at or above
      // "A", such as a space or "?".
      digit = base;
    }
    if (digit >= base) {
      *r_invalid = true;
      return false;
    }
    value += digit;
  }
  *r_negative = negative;
  *r_value = value;
  return true;
}
