// Lenient UTF-8 conversion, the character-set table and the conversions of
// whole data values.
#include "engine/text_encoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/constant_names.h"
#include "test_values.h"

namespace {

// Decodes in two passes, first without a buffer to learn the size and then into one of exactly
// that size. Both passes must report the same number. Sizes are bytes of UTF-16, so they are
// halved to get units.
std::u16string Decode(const std::vector<uint8_t>& bytes) {
  uint32_t length = static_cast<uint32_t>(bytes.size());
  uint32_t needed = ZnUtilUtf8Decode(bytes.data(), length, nullptr, 0);
  EXPECT_EQ(needed % 2, 0u);
  // One unit more than needed holds a marker, which shows a write past the reported size.
  std::u16string units(needed / 2 + 1, u'\xFFFF');
  uint32_t produced = ZnUtilUtf8Decode(bytes.data(), length, units.data(), needed);
  EXPECT_EQ(produced, needed);
  // Nothing is written past what was reported.
  EXPECT_EQ(units[needed / 2], u'\xFFFF');
  units.resize(produced / 2);
  return units;
}

// The counterpart of Decode, with the same two passes. The input length is given in bytes, two for
// each unit.
std::vector<uint8_t> Encode(const std::u16string& units, uint32_t extra_byte = 0) {
  uint32_t length = static_cast<uint32_t>(units.size() * 2) + extra_byte;
  uint32_t needed = ZnUtilUtf8Encode(units.data(), length, nullptr, 0);
  // The extra byte is the marker here; 0xEE must still be there after the second pass.
  std::vector<uint8_t> bytes(needed + 1, 0xEE);
  uint32_t produced = ZnUtilUtf8Encode(units.data(), length, bytes.data(), needed);
  EXPECT_EQ(produced, needed);
  EXPECT_EQ(bytes[needed], 0xEE);
  bytes.resize(produced);
  return bytes;
}

struct DecodeCase {
  const char* label;
  std::vector<uint8_t> bytes;
  std::u16string units;
};

// Each byte that does not belong to a well-formed sequence stands for
// U+FFFD, so that no text is lost without a trace.
TEST(ZnUtf8Decode, LenientTable) {
  // Replacement goes byte by byte: in 41 E2 82 the lead and its one continuation are each
  // replaced, giving "A" and two U+FFFD. The overlong C1 81 is still computed, as 1 * 64 + 1 =
  // 0x41. Some literals are split before a letter because a hex escape would otherwise take "A",
  // "B" or "C" as a further digit.
  const DecodeCase cases[] = {
      {"four-byte sequence", {0xF0, 0x9F, 0x98, 0x80}, u"\xD83D\xDE00"},
      {"lone lead byte", {0xC3}, u"\xFFFD"},
      {"stray continuation", {0x80, 0x41}, u"\xFFFD" u"A"},
      {"encoded surrogate kept", {0xED, 0xA0, 0x80}, u"\xD800"},
      {"overlong form kept", {0xC1, 0x81}, u"A"},
      {"three-byte sequence", {0xE2, 0x82, 0xAC}, u"\x20AC"},
      {"two-byte sequence", {0x63, 0x61, 0x66, 0xC3, 0xA9}, u"caf\xE9"},
      {"lead without its continuation", {0xC3, 0x41}, u"\xFFFD" u"A"},
      {"truncated at the end", {0x41, 0xE2, 0x82}, u"A\xFFFD\xFFFD"},
      {"five-byte lead", {0xF8, 0x88, 0x80, 0x80, 0x80, 0x42}, u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD" u"B"},
      {"last code point", {0xF4, 0x8F, 0xBF, 0xBF}, u"\xDBFF\xDFFF"},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0x43}, u"\xFFFD\xFFFD\xFFFD\xFFFD" u"C"},
      {"empty", {}, u""},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.units) << c.label;
  }
}

TEST(ZnUtf8Decode, ResultCountsBytesOfUtf16) {
  const uint8_t bytes[] = {0xF0, 0x9F, 0x98, 0x80};
  // One code point above U+FFFF is two units, hence 4 bytes; three ASCII letters give 6.
  EXPECT_EQ(ZnUtilUtf8Decode(bytes, 4, nullptr, 0), 4u);
  const uint8_t ascii[] = {'a', 'b', 'c'};
  EXPECT_EQ(ZnUtilUtf8Decode(ascii, 3, nullptr, 0), 6u);
  // A null source gives 0 even though the length says 3.
  EXPECT_EQ(ZnUtilUtf8Decode(nullptr, 3, nullptr, 0), 0u);
}

TEST(ZnUtf8Decode, StopsBeforeWhatDoesNotFit) {
  // "A" then U+1F600: with room for three units' bytes minus one, only "A"
  // fits, because the pair is never split.
  const uint8_t bytes[] = {0x41, 0xF0, 0x9F, 0x98, 0x80, 0x42};
  ZnChar units[4] = {0, 0, 0, 0};
  EXPECT_EQ(ZnUtilUtf8Decode(bytes, 6, units, 5), 2u);
  EXPECT_EQ(units[0], u'A');
  // Still zero: the first half of the pair was not written before the decoder found that the
  // second did not fit.
  EXPECT_EQ(units[1], 0);
  // "A" and the pair fill the six bytes exactly and "B" is left out. With a buffer, the result is
  // what was written, not what the whole text needs.
  EXPECT_EQ(ZnUtilUtf8Decode(bytes, 6, units, 6), 6u);
  EXPECT_EQ(units[1], 0xD83D);
  EXPECT_EQ(units[2], 0xDE00);
  // An odd capacity holds only whole units.
  EXPECT_EQ(ZnUtilUtf8Decode(bytes, 6, units, 3), 2u);
}

struct EncodeCase {
  const char* label;
  std::u16string units;
  std::vector<uint8_t> bytes;
};

TEST(ZnUtf8Encode, Table) {
  // A surrogate without its partner, or in the wrong order, is encoded by itself in three bytes.
  // The decoder keeps that form, so such units survive a round trip. The rows for 0x07FF and
  // 0x0800 sit on either side of the step from two bytes to three. The nul row is built by count,
  // since a literal would give an empty string.
  const EncodeCase cases[] = {
      {"surrogate pair", u"\xD83D\xDE00", {0xF0, 0x9F, 0x98, 0x80}},
      {"lone high surrogate", u"\xD800", {0xED, 0xA0, 0x80}},
      {"low before high", u"\xDC00\xD83D", {0xED, 0xB0, 0x80, 0xED, 0xA0, 0xBD}},
      {"high then a letter", u"\xD83D" u"A", {0xED, 0xA0, 0xBD, 0x41}},
      {"ascii and latin", u"A\xE9", {0x41, 0xC3, 0xA9}},
      {"two-byte limit", u"\x07FF\x0800", {0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
      {"euro sign", u"\x20AC", {0xE2, 0x82, 0xAC}},
      {"last code point", u"\xDBFF\xDFFF", {0xF4, 0x8F, 0xBF, 0xBF}},
      {"nul unit", std::u16string(1, u'\0'), {0x00}},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Encode(c.units), c.bytes) << c.label;
  }
}

TEST(ZnUtf8Encode, TrailingOddByteIsIgnored) {
  EXPECT_EQ(Encode(u"AB", 0), (std::vector<uint8_t>{0x41, 0x42}));
  // Three bytes of input: the second unit's first byte only.
  const ZnChar units[] = {u'A', u'B'};
  uint8_t bytes[4] = {};
  // Only the first unit is complete in three bytes, so "B" gives no output.
  EXPECT_EQ(ZnUtilUtf8Encode(units, 3, bytes, 4), 1u);
  EXPECT_EQ(bytes[0], 0x41);
}

TEST(ZnUtf8Encode, StopsBeforeASequenceThatDoesNotFit) {
  const ZnChar units[] = {u'A', 0x20AC, u'B'};
  uint8_t bytes[5] = {};
  // "A" takes one byte and the euro sign three, which is one too many for a capacity of 3.
  // Encoding stops there: "B" would fit in the space left but is not moved forward into it.
  EXPECT_EQ(ZnUtilUtf8Encode(units, 6, bytes, 3), 1u);
  EXPECT_EQ(ZnUtilUtf8Encode(units, 6, bytes, 4), 4u);
  EXPECT_EQ(ZnUtilUtf8Encode(units, 6, bytes, 5), 5u);
}

TEST(ZnUtf8, RoundTripOfTheFourByteSequence) {
  std::vector<uint8_t> bytes = {0xF0, 0x9F, 0x98, 0x80};
  std::u16string units = Decode(bytes);
  EXPECT_EQ(units, u"\xD83D\xDE00");
  EXPECT_EQ(Encode(units), bytes);
}

TEST(ZnUtf8, WideStringsAreNulTerminated) {
  ZnChar* wide = nullptr;
  // Each of these functions hands over a newly allocated string, which the caller frees with
  // ZnMemoryDeallocate.
  ASSERT_TRUE(ZnUtilUtf8ToWide("caf\xC3\xA9 \xF0\x9F\x98\x80", &wide));
  EXPECT_EQ(std::u16string(wide), u"caf\xE9 \xD83D\xDE00");
  char* utf8 = nullptr;
  ASSERT_TRUE(ZnUtilWideCStringToUtf8(wide, &utf8));
  EXPECT_STREQ(utf8, "caf\xC3\xA9 \xF0\x9F\x98\x80");
  ZnMemoryDeallocate(utf8);
  // The length counts units, not bytes, and the source need not end there: three units of the
  // longer text give "caf".
  ASSERT_TRUE(ZnUtilWideToUtf8(wide, 3, &utf8));
  EXPECT_STREQ(utf8, "caf");
  ZnMemoryDeallocate(utf8);
  ZnMemoryDeallocate(wide);

  // A null source succeeds with an empty string. That string is allocated as well and has to be
  // freed like the others.
  ASSERT_TRUE(ZnUtilUtf8ToWide(nullptr, &wide));
  EXPECT_EQ(wide[0], 0);
  ZnMemoryDeallocate(wide);
  ASSERT_TRUE(ZnUtilWideCStringToUtf8(nullptr, &utf8));
  EXPECT_STREQ(utf8, "");
  ZnMemoryDeallocate(utf8);
}

// The character-set names are engine constants, so they have to exist before the table can be
// searched and are taken down after each test.
class ZnCharsetTable : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnEngineInitializeConstantNames()); }
  void TearDown() override { ZnEngineFinalizeConstantNames(); }
};

// Looks up each row twice, once as a name and once as a string, and both must give the same
// number. Case is ignored, as "utf8" and "UTF8" show.
TEST_F(ZnCharsetTable, NamesToNumbers) {
  // Several names may share a number: "ansi", "English" and "*" are all 0, while "unicode" and "w"
  // are both 17.
  const struct {
    const char* name;
    uint32_t number;
  } rows[] = {
      {"ansi", 0},        {"ANSI", 0},          {"English", 0},      {"*", 0},           {"arabic", 5},
      {"bulgarian", 9},   {"chinese", 3},       {"greek", 12},       {"hebrew", 6},      {"japanese", 2},
      {"korean", 4},      {"lithuanian", 16},   {"polish", 11},      {"roman", 1},       {"russian", 7},
      {"simpleChinese", 13}, {"SIMPLECHINESE", 13}, {"thai", 14},    {"turkish", 8},     {"ukrainian", 10},
      {"unicode", 17},    {"utf8", 18},         {"UTF8", 18},        {"vietnamese", 15}, {"w", 17},
      {"W", 17},
  };
  for (const auto& row : rows) {
    Held name(MakeName(row.name));
    EXPECT_EQ(ZnUtilCharsetNumber(name.get()), row.number) << row.name;
    Held string(MakeString(row.name));
    EXPECT_EQ(ZnUtilStringToCharset(string.get()), row.number) << row.name;
  }
}

// An unknown name is no error: it gives the same number as "ansi", so a caller can't tell the two
// apart.
TEST_F(ZnCharsetTable, UnknownNamesGiveAnsi) {
  Held name(MakeName("klingon"));
  EXPECT_EQ(ZnUtilCharsetNumber(name.get()), kZnCharsetAnsi);
  Held string(MakeString(""));
  EXPECT_EQ(ZnUtilStringToCharset(string.get()), kZnCharsetAnsi);
}

// The way back gives one name per number. For 0 that is "ansi", not "English" or "*"; for 17 it is
// "unicode", not "w".
TEST_F(ZnCharsetTable, NumbersToTheFirstName) {
  const struct {
    uint32_t number;
    ZnNameRef* expected;
  } rows[] = {
      {0, &Znansiname},    {1, &Znromanname},   {2, &Znjapanesename},       {3, &Znchinesename},
      {4, &Znkoreanname},  {5, &Znarabicname},  {6, &Znhebrewname},         {7, &Znrussianname},
      {8, &Znturkishname}, {9, &Znbulgarianname}, {10, &Znukrainianname},   {11, &Znpolishname},
      {12, &Zngreekname},  {13, &Znsimplechinesename}, {14, &Znthainame},   {15, &Znvietnamesename},
      {16, &Znlithuanianname}, {17, &Znunicodename}, {18, &Znutf8name},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ZnUtilCharsetName(row.number), *row.expected) << row.number;
  }
  EXPECT_TRUE(ZnStringIsEqualToCString(ZnNameGetString(ZnUtilCharsetName(0)), "ansi", kZnStringOptionExact));
  EXPECT_TRUE(ZnStringIsEqualToCString(ZnNameGetString(ZnUtilCharsetName(17)), "unicode", kZnStringOptionExact));
  // The table's numbers end at 18. Beyond them the result is the empty name, not a null reference.
  EXPECT_EQ(ZnUtilCharsetName(19), kZnEmptyName);
  EXPECT_EQ(ZnUtilCharsetName(99), kZnEmptyName);
}

TEST(ZnCharsetPlatform, FontCharsetsToEngineNumbers) {
  // Several platform numbers may share one engine number: 178, 179 and 180 all give 5. The last
  // three rows give 0, the same number as ANSI.
  const uint32_t rows[][2] = {
      {0, 0},   {1, 0},   {128, 2}, {136, 3},  {178, 5},  {179, 5},  {180, 5}, {177, 6},
      {181, 6}, {161, 12}, {129, 4}, {222, 14}, {204, 7}, {134, 13}, {186, 0}, {2, 0}, {255, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ZnUtilCharsetFromPlatform(row[0]), row[1]) << row[0];
  }
}

TEST(ZnCharsetConvert, Utf8GoesThroughTheLenientDecoder) {
  const uint8_t bytes[] = {0x80, 0x41, 0xC3, 0xA9};
  ZnChar units[3] = {};
  // The stray 0x80, the "A" and the two-byte letter make three units, so 6 bytes. Sizes on the
  // wide side are in bytes, not units.
  EXPECT_EQ(ZnUtilCharsetToWide(bytes, 4, nullptr, 0, kZnCharsetUtf8), 6u);
  EXPECT_EQ(ZnUtilCharsetToWide(bytes, 4, units, 6, kZnCharsetUtf8), 6u);
  EXPECT_EQ(units[0], 0xFFFD);
  EXPECT_EQ(units[1], u'A');
  EXPECT_EQ(units[2], 0xE9);
  uint8_t out[3] = {};
  // Skips the replacement character and converts the two units after it, 4 bytes, into 1 + 2 bytes
  // of UTF-8.
  EXPECT_EQ(ZnUtilWideToCharset(units + 1, 4, out, 3, kZnCharsetUtf8), 3u);
  EXPECT_EQ(out[1], 0xC3);
  EXPECT_EQ(out[2], 0xA9);
}

TEST(ZnCharsetConvert, AnsiIsTheNativeSet) {
  // 0x80 is the euro sign in the native set.
  const uint8_t bytes[] = {'a', 0x80, 0xE9};
  ZnChar units[3] = {};
  EXPECT_EQ(ZnUtilCharsetToWide(bytes, 3, nullptr, 0, kZnCharsetAnsi), 6u);
  EXPECT_EQ(ZnUtilCharsetToWide(bytes, 3, units, 6, kZnCharsetAnsi), 6u);
  EXPECT_EQ(units[1], 0x20AC);
  EXPECT_EQ(units[2], 0xE9);
  uint8_t out[3] = {};
  // The native set takes one byte per unit here, so 6 bytes of UTF-16 become 3.
  EXPECT_EQ(ZnUtilWideToCharset(units, 6, out, 3, kZnCharsetAnsi), 3u);
  EXPECT_EQ(out[1], 0x80);
  // A unit without a native character becomes "?".
  const ZnChar other[] = {0x4E2D};
  EXPECT_EQ(ZnUtilWideToCharset(other, 2, out, 3, kZnCharsetAnsi), 1u);
  EXPECT_EQ(out[0], '?');
}

TEST(ZnCharsetConvert, DataValues) {
  const uint8_t utf8[] = {'h', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80};
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes(utf8, sizeof(utf8), reinterpret_cast<ZnDataRef*>(data.out())));
  Held wide;
  ASSERT_TRUE(ZnUtilDataToWide(data.get(), kZnCharsetUtf8, reinterpret_cast<ZnDataRef*>(wide.out())));
  // Seven bytes of UTF-8 become four units: one each for the two letters and two for the character
  // outside the basic plane.
  ASSERT_EQ(ZnDataGetLength(wide.get()), 8u);
  std::u16string units(4, u'\0');
  // Copies the bytes into real units, so the comparison does not depend on how the data value's
  // bytes are aligned.
  std::memcpy(units.data(), ZnDataGetBytePtr(wide.get()), 8);
  EXPECT_EQ(units, u"h\xE9\xD83D\xDE00");

  Held back;
  ASSERT_TRUE(ZnUtilWideToData(wide.get(), kZnCharsetUtf8, reinterpret_cast<ZnDataRef*>(back.out())));
  EXPECT_TRUE(ZnDataIsEqualTo(back.get(), data.get()));

  Held native;
  ASSERT_TRUE(ZnUtilWideToData(wide.get(), kZnCharsetAnsi, reinterpret_cast<ZnDataRef*>(native.out())));
  // Four units give four bytes: the surrogate pair is converted as two units, each taking a byte
  // of its own.
  ASSERT_EQ(ZnDataGetLength(native.get()), 4u);
  EXPECT_EQ(ZnDataGetByteAtIndex(native.get(), 1), 0xE9);

  Held empty;
  // Empty data converts successfully to empty data, so a zero length is not a failure here.
  ASSERT_TRUE(ZnUtilDataToWide(kZnEmptyData, kZnCharsetUtf8, reinterpret_cast<ZnDataRef*>(empty.out())));
  EXPECT_EQ(ZnDataGetLength(empty.get()), 0u);
  // Nothing but an invalid byte: it stands for U+FFFD.
  const uint8_t stray[] = {0x80};
  Held stray_data;
  ASSERT_TRUE(ZnDataCreateWithBytes(stray, 1, reinterpret_cast<ZnDataRef*>(stray_data.out())));
  Held stray_wide;
  ASSERT_TRUE(ZnUtilDataToWide(stray_data.get(), kZnCharsetUtf8, reinterpret_cast<ZnDataRef*>(stray_wide.out())));
  ASSERT_EQ(ZnDataGetLength(stray_wide.get()), 2u);
  // Puts the unit together with its low byte first: FD, then FF shifted up by eight, gives 0xFFFD.
  EXPECT_EQ(ZnDataGetByteAtIndex(stray_wide.get(), 0) | ZnDataGetByteAtIndex(stray_wide.get(), 1) << 8, 0xFFFD);
}

// The system services convert the native set and Unicode; any other set
// gives nothing.
TEST(ZnCharsetConvert, SetsThePlatformDoesNotConvertGiveNothing) {
  const uint8_t bytes[] = {0x82, 0xA0};
  // Japanese is a known name with the number 2 in the table, yet the sizing call answers 0. Having
  // a number does not mean that a set can be converted.
  EXPECT_EQ(ZnUtilCharsetToWide(bytes, 2, nullptr, 0, kZnCharsetJapanese), 0u);
}

}  // namespace
