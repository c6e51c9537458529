// The native character set, UTF-8 conversion, surrogates, the case tables
// and integer text in a base.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/native_charset.h"

namespace {

// glibc's CP1252 decoder for one byte; false for the bytes it leaves
// undefined.
bool IconvCp1252(uint8_t byte, ZnChar* r_unit) {
  // Naming the byte order keeps iconv from writing a byte order mark, and puts the low byte first
  // for the assembly below.
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  // iconv_open reports failure as -1 cast to the handle type, not as null.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char in[1] = {static_cast<char>(byte)};
  char out[4] = {};
  char* inp = in;
  char* outp = out;
  size_t in_left = 1, out_left = sizeof out;
  size_t result = iconv(cd, &inp, &in_left, &outp, &out_left);
  // Closing comes before the result is examined, so both ways out release the descriptor.
  iconv_close(cd);
  // Two of the four output bytes must remain, which means that exactly one UTF-16 unit was
  // written.
  if (result == static_cast<size_t>(-1) || out_left != 2) return false;
  *r_unit = static_cast<ZnChar>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
  return true;
}

// iconv serves as an independent reference for the 251 defined bytes; the other five are expected
// to keep their own value. Each unit must then lead back to the byte it came from.
TEST(NativeCharset, EveryByteMatchesWindows1252BothWays) {
  const uint8_t undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  int defined = 0;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<uint8_t>(b);
    ZnChar unit = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(byte));
    bool is_undefined = std::memchr(undefined, byte, sizeof undefined) != nullptr;
    ZnChar expected;
    if (is_undefined) {
      // The C1 control of the same value.
      expected = byte;
    } else {
      ASSERT_TRUE(IconvCp1252(byte, &expected)) << "byte " << b;
      ++defined;
    }
    EXPECT_EQ(unit, expected) << "byte " << b;
    ZnNativeChar back;
    ASSERT_TRUE(ZnUnicodeUnitToNative(unit, &back)) << "byte " << b;
    EXPECT_EQ(static_cast<uint8_t>(back), byte);
    if (byte >= 0x80 && byte <= 0x9F) {
      EXPECT_EQ(ZnUnicodeNativeTableToUnit(static_cast<ZnNativeChar>(byte)), unit);
    }
    // The strict lookup knows only the Windows-1252 letters of 0x80-0x9F.
    ZnNativeChar strict;
    // Byte 0x80 gives U+20AC, which the strict lookup finds. It does not find 0xE9, whose unit has
    // the same value, nor 0x81, which has no letter.
    bool strict_found = ZnUnicodeCodepointToNative(unit, &strict);
    EXPECT_EQ(strict_found, byte >= 0x80 && byte <= 0x9F && !is_undefined) << "byte " << b;
    if (strict_found) {
      EXPECT_EQ(static_cast<uint8_t>(strict), byte);
    }
  }
  // 256 bytes less the five undefined ones; this proves that the reference was really consulted
  // for the rest.
  EXPECT_EQ(defined, 251);
}

TEST(NativeCharset, UnitsWithoutNativeCharacter) {
  // U+0080 has no native character although U+0081 has: byte 0x80 already belongs to the euro
  // sign, and only the undefined bytes stand for the control of the same value.
  const ZnChar units[] = {0x0080, 0x0100, 0x4E00, 0xD800, 0x2123, 0xFFFF};
  for (ZnChar unit : units) {
    ZnNativeChar nchar = 'x';
    EXPECT_FALSE(ZnUnicodeUnitToNative(unit, &nchar)) << int{unit};
    EXPECT_EQ(ZnUnicodeUnitToNativeOrQuestion(unit), '?') << int{unit};
  }
  // One bad unit does not stop the conversion. It is replaced by the given character, the count
  // still covers all four units, and only the return value tells of the loss. The last two units
  // become the bytes 0x80 and 0x81.
  const ZnChar text[] = {'a', 0x0100, 0x20AC, 0x0081};
  ZnNativeChar out[4];
  uint32_t count = 0;
  EXPECT_FALSE(ZnUnicodeUnitsToNative(text, 4, out, &count, '#'));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(std::string(out, 4), "a#\x80\x81");
  const ZnChar good[] = {'h', 0xE9};
  EXPECT_TRUE(ZnUnicodeUnitsToNative(good, 2, out, &count, '#'));
  EXPECT_EQ(std::string(out, 2), "h\xE9");
}

TEST(NativeCharset, Combinations) {
  struct Case {
    ZnCodepoint letter, mark;
    bool found;
    uint8_t byte;
  };
  // A letter and a combining mark merge only if the result is itself a native character. S with a
  // caron is 0x8A, but A with a macron would be U+0100, which the set lacks.
  const Case cases[] = {
      {'A', 0x0300, true, 0xC0}, {'S', 0x030C, true, 0x8A}, {'y', 0x0308, true, 0xFF}, {'e', 0x0301, true, 0xE9},
      {'c', 0x0327, true, 0xE7}, {'z', 0x030C, true, 0x9E}, {'Y', 0x0308, true, 0x9F}, {'a', 0x030A, true, 0xE5},
      {'B', 0x0300, false, 0},   {'e', 0x0327, false, 0},   {'A', 0x0304, false, 0},   {0x100, 0x0300, false, 0},
  };
  for (const Case& c : cases) {
    ZnNativeChar out = 0;
    EXPECT_EQ(ZnUnicodeCombinationToNative(c.letter, c.mark, &out), c.found) << c.letter << "+" << c.mark;
    // On failure only the return value counts; the output is not examined.
    if (c.found) {
      EXPECT_EQ(static_cast<uint8_t>(out), c.byte);
    }
  }
}

TEST(NativeCharset, CaseTables) {
  for (int b = 0; b < 256; ++b) {
    auto nchar = static_cast<ZnNativeChar>(b);
    // Unsigned results keep bytes from 0x80 up positive, so that they compare correctly with the
    // int b.
    uint8_t lower = ZnNativeToLower(nchar), upper = ZnNativeToUpper(nchar);
    bool cased = ZnNativeIsCasedLetter(nchar);
    // Every cased letter other than the two without a partner changes in
    // exactly one direction, and the partners map back.
    if (lower != b) {
      EXPECT_TRUE(cased) << b;
      EXPECT_EQ(ZnNativeToUpper(static_cast<ZnNativeChar>(lower)), b) << b;
    }
    if (upper != b) {
      EXPECT_TRUE(cased) << b;
      EXPECT_EQ(ZnNativeToLower(static_cast<ZnNativeChar>(upper)), b) << b;
    }
    if (cased && lower == b && upper == b) {
      EXPECT_TRUE(b == 0xB5 || b == 0xDF) << b;
    }
  }
  struct Case {
    uint8_t byte, lower, upper;
    bool cased;
  };
  // A fixed distance of 0x20 would not do for these tables: 0xFF pairs with 0x9F, while 0xD7 and
  // 0xF7 lie 0x20 apart but are the multiplication and division signs and have no case.
  const Case cases[] = {
      {'A', 'a', 'A', true},   {'z', 'z', 'Z', true},   {0x8A, 0x9A, 0x8A, true}, {0x9F, 0xFF, 0x9F, true},
      {0xFF, 0xFF, 0x9F, true}, {0xC0, 0xE0, 0xC0, true}, {0xD7, 0xD7, 0xD7, false}, {0xF7, 0xF7, 0xF7, false},
      {0xDF, 0xDF, 0xDF, false}, {0xB5, 0xB5, 0xB5, false}, {0xDE, 0xFE, 0xDE, true}, {'1', '1', '1', false},
  };
  for (const Case& c : cases) {
    auto nchar = static_cast<ZnNativeChar>(c.byte);
    EXPECT_EQ(ZnNativeToLower(nchar), c.lower) << int{c.byte};
    EXPECT_EQ(ZnNativeToUpper(nchar), c.upper) << int{c.byte};
    EXPECT_EQ(ZnNativeIsCasedLetter(nchar), c.cased) << int{c.byte};
  }
}

// Decodes into a buffer one unit longer than the capacity it announces and cuts it to the returned
// count, so comparing vectors checks the count along with the units.
std::vector<ZnChar> Decode(const std::string& bytes, uint32_t capacity) {
  std::vector<ZnChar> units(capacity + 1, 0xFFFF);
  uint32_t count = ZnUnicodeUTF8ToUnits(bytes.data(), static_cast<uint32_t>(bytes.size()), units.data(), capacity);
  units.resize(count);
  return units;
}

TEST(NativeCharset, UTF8Decoding) {
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t capacity;
    std::vector<ZnChar> units;
  };
  // Malformed input costs one U+FFFD for each byte that cannot be used, and decoding resumes at
  // the next byte: 0xE2 0x82 cut short gives two. Encoded surrogates and overlong forms are
  // decoded by their bits, so 0xC0 0xAF becomes 0x2F. The limit is U+10FFFF, the sequence 0xF4
  // 0x8F 0xBF 0xBF.
  const Case cases[] = {
      {"ascii", "Ab", 8, {'A', 'b'}},
      {"two bytes", "\xC3\xA9", 8, {0xE9}},
      {"lead without continuation", "\xC3\x28", 8, {0xFFFD, 0x28}},
      {"lone lead", "\xC3", 8, {0xFFFD}},
      {"stray continuation", "\x80\x41", 8, {0xFFFD, 0x41}},
      {"four bytes", "\xF0\x9F\x98\x80", 8, {0xD83D, 0xDE00}},
      {"pair does not fit", "a\xF0\x9F\x98\x80", 2, {'a'}},
      {"pair never split", "\xF0\x9F\x98\x80", 1, {}},
      {"encoded surrogate", "\xED\xA0\x80", 8, {0xD800}},
      {"cut short", "\xE2\x82", 8, {0xFFFD, 0xFFFD}},
      {"lead 11111xxx", "\xF8\x41", 8, {0xFFFD, 0x41}},
      {"past the last code point", "\xF5\x8B\x9A\x87" "a", 8, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 'a'}},
      {"last code point", "\xF4\x8F\xBF\xBF", 8, {0xDBFF, 0xDFFF}},
      {"just past it", "\xF4\x90\x80\x80", 8, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"overlong kept", "\xC0\xAF", 8, {0x2F}},
      {"capacity stops", "abc", 2, {'a', 'b'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes, c.capacity), c.units) << c.name;
    // Measuring gives the count of the full conversion.
    uint32_t measured = ZnUnicodeUTF8ToUnits(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), nullptr, 0);
    // Measuring ignores the capacity, so it is compared with a roomy conversion and not with the
    // row's own. For "pair does not fit" it gives three units although only one fitted.
    EXPECT_EQ(measured, Decode(c.bytes, 64).size()) << c.name;
  }
}

TEST(NativeCharset, UTF8Encoding) {
  struct Case {
    const char* name;
    std::vector<ZnChar> units;
    uint32_t capacity;
    std::string bytes;
  };
  // A lone surrogate is written as a three-byte sequence, 0xD800 as 0xED 0xA0 0x80, which the
  // decoder above turns back into the same unit. A sequence is written whole or not at all: after
  // "a" two bytes are left, too few for the three of U+20AC.
  const Case cases[] = {
      {"ascii", {'h', 'i'}, 8, "hi"},
      {"two bytes", {0xE9}, 8, "\xC3\xA9"},
      {"three bytes", {0x20AC}, 8, "\xE2\x82\xAC"},
      {"pair", {0xD83D, 0xDE00}, 8, "\xF0\x9F\x98\x80"},
      {"lone high surrogate", {0xD800}, 8, "\xED\xA0\x80"},
      {"lone low surrogate", {0xDC00, 'a'}, 8, "\xED\xB0\x80" "a"},
      {"sequence does not fit", {'a', 0x20AC}, 3, "a"},
  };
  for (const Case& c : cases) {
    std::string out(c.capacity, '\0');
    uint32_t count = ZnUnicodeUnitsToUTF8(c.units.data(), static_cast<uint32_t>(c.units.size()), out.data(),
                                          c.capacity);
    EXPECT_EQ(out.substr(0, count), c.bytes) << c.name;
    std::string full(64, '\0');
    uint32_t full_count =
        ZnUnicodeUnitsToUTF8(c.units.data(), static_cast<uint32_t>(c.units.size()), full.data(), 64);
    // A null buffer only measures, and must agree with what a large enough buffer receives.
    EXPECT_EQ(ZnUnicodeUnitsToUTF8(c.units.data(), static_cast<uint32_t>(c.units.size()), nullptr, 0), full_count)
        << c.name;
  }
}

TEST(NativeCharset, Surrogates) {
  ZnChar units[2] = {};
  // Up to 0xFFFF one unit is enough: it is stored in the first place and the false result says
  // that there is no pair.
  EXPECT_FALSE(ZnUnicodeCodepointToSurrogates(0xFFFF, units));
  EXPECT_EQ(units[0], 0xFFFF);
  // Less 0x10000 this is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower ten,
  // 0x200, to 0xDC00.
  EXPECT_TRUE(ZnUnicodeCodepointToSurrogates(0x1F600, units));
  EXPECT_EQ(units[0], 0xD83D);
  EXPECT_EQ(units[1], 0xDE00);
  EXPECT_EQ(ZnUnicodeSurrogatesToCodepoint(0xD83D, 0xDE00), 0x1F600u);
  EXPECT_TRUE(ZnUnicodeCodepointToSurrogates(0x10FFFF, units));
  EXPECT_EQ(ZnUnicodeSurrogatesToCodepoint(units[0], units[1]), 0x10FFFFu);
}

// Copies by pointer and length, so it does not rely on a terminator. It is meant for strings held
// as native characters, as the formatted integers are.
std::string Text(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

TEST(NativeCharset, FormatIntegerInBase) {
  struct Case {
    uint32_t magnitude;
    bool negative;
    uint32_t base;
    const char* text;
  };
  // Sign and magnitude are passed separately, so -4294967295 can be written although no 32-bit
  // integer holds it, and a negative zero keeps its sign. Digits above 9 are capitals. The longest
  // magnitude is 32 binary digits.
  const Case cases[] = {
      {255, false, 16, "FF"}, {0, false, 10, "0"},      {5, true, 2, "-101"},
      {35, false, 36, "Z"},   {0xFFFFFFFFu, false, 2, "11111111111111111111111111111111"},
      {0xFFFFFFFFu, true, 10, "-4294967295"}, {0, true, 8, "-0"},
  };
  for (const Case& c : cases) {
    ZnStringRef string;
    ASSERT_TRUE(ZnNumberFormatIntegerInBase(c.magnitude, c.negative, c.base, &string));
    EXPECT_EQ(Text(string), c.text);
    EXPECT_TRUE(ZnStringIsNative(string));
    // The formatter hands over a reference, which the caller must release.
    ZnValueRelease(string);
  }
}

TEST(NativeCharset, ParseIntegerInBase) {
  struct Case {
    const char* text;
    uint32_t base;
    bool ok;
    bool negative;
    uint32_t value;
    bool invalid;
  };
  // A sign alone is accepted as zero but an empty text is invalid, and no white space is allowed.
  // "zz" is 35 * 36 + 35 = 1295, and 4294967296 is 2 to the 32nd, which leaves 0.
  const Case cases[] = {
      {"ff", 16, true, false, 255, false},  {"-7", 8, true, true, 7, false},     {"19", 8, false, false, 0, true},
      {"+", 10, true, false, 0, false},     {"-", 10, true, true, 0, false},     {"", 10, false, false, 0, true},
      {"zz", 36, true, false, 1295, false}, {"1 ", 10, false, false, 0, true},   {"+101", 2, true, false, 5, false},
      {"4294967296", 10, true, false, 0, false},  // wraps silently; callers check the range
      {"\xE9", 36, false, false, 0, true},
  };
  for (const Case& c : cases) {
    ZnStringRef string;
    ASSERT_TRUE(ZnStringCreateWithCString(c.text, &string));
    bool negative = false, invalid = false;
    uint32_t value = 0;
    EXPECT_EQ(ZnNumberParseIntegerInBase(string, c.base, &negative, &value, &invalid), c.ok) << c.text;
    EXPECT_EQ(invalid, c.invalid) << c.text;
    // Sign and value carry a meaning only after success, whereas the invalid flag is compared for
    // every row.
    if (c.ok) {
      EXPECT_EQ(negative, c.negative) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    }
    ZnValueRelease(string);
  }
  // UTF-16 text: a unit without a native character is no digit.
  const ZnChar units[] = {'1', 0x4E00};
  ZnStringRef wide;
  ASSERT_TRUE(ZnStringCreateWithChars(units, 2, &wide));
  bool negative = false, invalid = false;
  uint32_t value = 0;
  // The valid digit in front does not rescue the text: the parse fails as a whole.
  EXPECT_FALSE(ZnNumberParseIntegerInBase(wide, 10, &negative, &value, &invalid));
  EXPECT_TRUE(invalid);
  ZnValueRelease(wide);
}

}  // namespace
