// Character properties by index, character classes, and the foundation's
// combining-mark, break-anywhere and line-break restriction tables.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/unicode.h"

namespace {

// Checks property lookups against ICU's constants and fixed values, first one code point at a time
// and then as arrays filled per UTF-16 unit. Properties are chosen by the foundation's own index,
// and an index that does not suit the getter has a defined answer, which differs from getter to
// getter. The second half covers the character classes and the tables for combining marks,
// break-anywhere and line-break restriction. There the tests probe both sides of range ends or
// sweep every code point below 0x10000, with expected ranges written as hexadecimal text and
// expanded by a small parser.
std::u16string StringProperty(ZnCodepoint cp, uint32_t index) {
  const ZnChar* text = ZnUnicodeGetStringProperty(cp, index);
  // A string cannot be built from a null pointer, and the marker keeps "no such text" apart from
  // an empty text. The result is copied up to its NUL and the pointer is not deallocated here.
  return text == nullptr ? u"<null>" : std::u16string(text);
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

TEST(UnicodeProperties, BinaryAndIntegerByIndex) {
  EXPECT_TRUE(ZnUnicodeGetBinaryProperty('A', kZnUnicodePropertyAlphabetic));
  EXPECT_FALSE(ZnUnicodeGetBinaryProperty('1', kZnUnicodePropertyAlphabetic));
  EXPECT_TRUE(ZnUnicodeGetBinaryProperty(' ', kZnUnicodePropertyWhiteSpace));
  EXPECT_TRUE(ZnUnicodeGetBinaryProperty(0x4E00, kZnUnicodePropertyIDStart));
  EXPECT_TRUE(ZnUnicodeGetBinaryProperty(0x00DF, 56));  // Changes_When_NFKC_Casefolded
  EXPECT_FALSE(ZnUnicodeGetBinaryProperty('A', 57));    // not a binary property

  EXPECT_EQ(ZnUnicodeGetIntegerProperty('A', kZnUnicodePropertyBidiClass), U_LEFT_TO_RIGHT);
  EXPECT_EQ(ZnUnicodeGetIntegerProperty(0x05D0, kZnUnicodePropertyBidiClass), U_RIGHT_TO_LEFT);
  EXPECT_EQ(ZnUnicodeGetIntegerProperty(0x0301, kZnUnicodePropertyGraphemeClusterBreak), U_GCB_EXTEND);
  EXPECT_EQ(ZnUnicodeGetIntegerProperty(0x0301, 59), 230);  // 0x1002 Canonical_Combining_Class
  EXPECT_EQ(ZnUnicodeGetIntegerProperty('(', 78), U_BPT_OPEN);  // 0x1015 Bidi_Paired_Bracket_Type
  // The mask form has one bit per category, unlike the category number itself, so it is compared
  // with ICU's mask constant.
  EXPECT_EQ(ZnUnicodeGetIntegerProperty('A', kZnUnicodePropertyGeneralCategoryMask),
            static_cast<int32_t>(U_GC_LU_MASK));
  // Index 95 and an index far out of range both give 0. Since 0 is also a real value
  // (U_LEFT_TO_RIGHT is 0), a caller cannot detect a bad index from the result.
  EXPECT_EQ(ZnUnicodeGetIntegerProperty('A', 95), 0);
  EXPECT_EQ(ZnUnicodeGetIntegerProperty('A', 1000), 0);

  EXPECT_STREQ(ZnUnicodeGetPropertyValueName(kZnUnicodePropertyBidiClass, U_LEFT_TO_RIGHT), "Left_To_Right");
  EXPECT_STREQ(ZnUnicodeGetPropertyValueName(kZnUnicodePropertyGraphemeClusterBreak, U_GCB_EXTEND), "Extend");
  EXPECT_EQ(ZnUnicodeGetPropertyValueName(1000, 0), nullptr);
}

TEST(UnicodeProperties, NumericAndCodepointValues) {
  EXPECT_EQ(ZnUnicodeGetFloatProperty('7', kZnUnicodePropertyNumericValue), 7.0);
  EXPECT_EQ(ZnUnicodeGetFloatProperty(0x00BD, kZnUnicodePropertyNumericValue), 0.5);
  // A character without a number gives ICU's marker value, while an index that is no numeric
  // property gives NaN, as the next line checks. NaN is unequal to itself, hence isnan rather than
  // EXPECT_EQ.
  EXPECT_EQ(ZnUnicodeGetFloatProperty('x', kZnUnicodePropertyNumericValue), U_NO_NUMERIC_VALUE);
  EXPECT_TRUE(std::isnan(ZnUnicodeGetFloatProperty('7', 79)));

  // The value is signed so that -1, the answer for an index that has no code point value, cannot
  // be mistaken for a character.
  struct Case {
    ZnCodepoint cp;
    uint32_t index;
    int32_t value;
  };
  // Indexes 82 and 83 both take 'A' to 'a'; the micro sign tells them apart, because folding moves
  // it to U+03BC while its lower case is itself. Sharp s stays unchanged at 85, as a single code
  // point cannot hold "SS".
  const Case cases[] = {
      {'(', 81, ')'},        {'A', 82, 'a'},        {0x00B5, 82, 0x03BC}, {'A', 83, 'a'},
      {0x01C6, 84, 0x01C5},  {'a', 85, 'A'},        {0x00DF, 85, 0x00DF}, {'[', 86, ']'},
      {'a', 80, -1},         {'a', 87, -1},         {'a', 94, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZnUnicodeGetCharacterProperty(c.cp, c.index), c.value) << std::hex << c.cp << " " << c.index;
}

TEST(UnicodeProperties, StringValues) {
  EXPECT_EQ(Narrow(StringProperty('A', kZnUnicodePropertyName)), "LATIN CAPITAL LETTER A");
  EXPECT_EQ(Narrow(StringProperty(0x1F600, kZnUnicodePropertyName)), "GRINNING FACE");
  // Null is the answer for properties that are not served as text, in contrast to the empty
  // Unicode 1.0 name at the end of this test.
  EXPECT_EQ(Narrow(StringProperty('A', kZnUnicodePropertyTitlecaseMapping)), "<null>");
  EXPECT_EQ(Narrow(StringProperty('A', kZnUnicodePropertyAge)), "<null>");
  // The full mapping may grow to several characters, unlike the simple mapping at index 85, which
  // returns sharp s itself.
  EXPECT_EQ(Narrow(StringProperty(0x00DF, kZnUnicodePropertyUppercaseMapping)), "SS");
  EXPECT_EQ(Narrow(StringProperty(0x00DF, kZnUnicodePropertyCaseFolding)), "ss");
  // Compared as UTF-16, since Narrow would turn U+0307 into '?' and hide which mark it was.
  EXPECT_EQ(StringProperty(0x0130, kZnUnicodePropertyLowercaseMapping), u"i\u0307");
  EXPECT_EQ(Narrow(StringProperty(0x10400, kZnUnicodePropertyLowercaseMapping)), "??");  // a surrogate pair
  // ICU no longer carries Unicode 1.0 names: an empty text, not null.
  EXPECT_EQ(Narrow(StringProperty(0x0009, kZnUnicodePropertyUnicode1Name)), "");
}

TEST(UnicodeProperties, ArraysPerUnit) {
  // Three characters in four units: the Deseret capital takes units 1 and 2. Output has one
  // element per unit, so both halves of the pair carry the value of the whole character, and the
  // array must be sized by units, not characters.
  const std::u16string text = u"a\U00010400b";
  std::vector<uint8_t> lower(text.size());
  ASSERT_TRUE(ZnUnicodeGetProperties(text.data(), 4, kZnUnicodePropertyLowercase, kZnUnicodePropertyKindBool,
                                     lower.data()));
  EXPECT_EQ(lower, (std::vector<uint8_t>{1, 0, 0, 1}));

  // The element type has to match the kind passed in, because the function receives only an
  // untyped pointer to fill.
  std::vector<uint32_t> upper(text.size());
  ASSERT_TRUE(ZnUnicodeGetProperties(text.data(), 4, kZnUnicodePropertySimpleUppercaseMapping,
                                     kZnUnicodePropertyKindCodepoint, upper.data()));
  EXPECT_EQ(upper, (std::vector<uint32_t>{'A', 0x10400, 0x10400, 'B'}));

  const std::u16string hebrew = u"a\u05D0";
  std::vector<uint8_t> bidi(2);
  ASSERT_TRUE(ZnUnicodeGetProperties(hebrew.data(), 2, kZnUnicodePropertyBidiClass, kZnUnicodePropertyKindUInt8,
                                     bidi.data()));
  EXPECT_EQ(bidi, (std::vector<uint8_t>{U_LEFT_TO_RIGHT, U_RIGHT_TO_LEFT}));

  // A general category mask above 16 bits fits 32-bit output only.
  const std::u16string math = u"+";
  // U_GC_SM_MASK is bit 24, so a 16-bit element would keep only zeros. The call reports failure
  // instead of storing a cut-off value.
  uint16_t narrow = 0;
  uint32_t wide = 0;
  EXPECT_FALSE(ZnUnicodeGetProperties(math.data(), 1, kZnUnicodePropertyGeneralCategoryMask,
                                      kZnUnicodePropertyKindUInt16, &narrow));
  EXPECT_TRUE(ZnUnicodeGetProperties(math.data(), 1, kZnUnicodePropertyGeneralCategoryMask,
                                     kZnUnicodePropertyKindUInt32, &wide));
  EXPECT_EQ(wide, static_cast<uint32_t>(U_GC_SM_MASK));

  const std::u16string digits = u"7\u00BD";
  double values[2];
  float floats[2];
  ASSERT_TRUE(ZnUnicodeGetProperties(digits.data(), 2, kZnUnicodePropertyNumericValue, kZnUnicodePropertyKindDouble,
                                     values));
  EXPECT_EQ(values[0], 7.0);
  EXPECT_EQ(values[1], 0.5);
  // An integer property asked for as floats still succeeds, but the element is filled with NaN, so
  // a true result alone does not mean usable numbers.
  ASSERT_TRUE(ZnUnicodeGetProperties(digits.data(), 2, kZnUnicodePropertyBidiClass, kZnUnicodePropertyKindFloat,
                                     floats));
  EXPECT_TRUE(std::isnan(floats[0]));
  // Nothing to fill is trivially complete.
  EXPECT_TRUE(ZnUnicodeGetProperties(nullptr, 0, 0, kZnUnicodePropertyKindBool, nullptr));
}

TEST(UnicodeProperties, CharacterClasses) {
  using Class = bool (*)(ZnCodepoint);
  // Each class is tried on members and on near misses; the name is only for the failure message.
  struct Case {
    const char* name;
    Class test;
    std::vector<ZnCodepoint> yes;
    std::vector<ZnCodepoint> no;
  };
  // Many entries mark where a class differs from a plain guess: U+2160, a Roman numeral, counts as
  // upper case, U+01C5 is title case and not upper case, U+0660 is accepted as a hex digit, and
  // '_' may continue an identifier but not start one.
  const Case cases[] = {
      {"alphabetic", ZnUnicodeIsAlphabetic, {'a', 0x4E00, 0x0345}, {'1', ' ', '_'}},
      {"lowercase", ZnUnicodeIsLowercase, {'a', 0x00DF, 0x00AA}, {'A', '1'}},
      {"uppercase", ZnUnicodeIsUppercase, {'A', 0x00C0, 0x2160}, {'a', 0x01C5}},
      {"titlecase", ZnUnicodeIsTitlecase, {0x01C5, 0x1F88}, {'A', 'a'}},
      {"whitespace", ZnUnicodeIsWhitespace, {' ', '\t', 0x00A0, 0x3000, 0x2028}, {'a', 0x200B}},
      {"punctuation", ZnUnicodeIsPunctuation, {'!', '(', '_', 0x3002}, {'+', 'a', '$'}},
      {"digit", ZnUnicodeIsDigit, {'0', 0x0660, 0x1D7CE}, {'a', 0x00BD, 0x2460}},
      {"hex digit", ZnUnicodeIsHexDigit, {'0', 'a', 'F', 0xFF21, 0x0660}, {'g', 0x00BD}},
      {"alphanumeric", ZnUnicodeIsAlphanumeric, {'a', '0', 0x4E00}, {'_', ' '}},
      {"blank", ZnUnicodeIsBlank, {' ', '\t', 0x3000}, {'\n', 'a'}},
      {"control", ZnUnicodeIsControl, {0x0000, 0x001F, 0x007F, 0x009F}, {' ', 0x200B}},
      {"graphic", ZnUnicodeIsGraphic, {'a', '!', 0x4E00}, {' ', '\n'}},
      {"printable", ZnUnicodeIsPrintable, {'a', ' '}, {'\n', 0x007F}},
      {"identifier initial", ZnUnicodeIsIdentifierInitial, {'a', 0x4E00, 0x00C0}, {'1', '_', 0x0301}},
      {"identifier continue", ZnUnicodeIsIdentifierContinue, {'a', '1', '_', 0x0301}, {'-', ' '}},
  };
  for (const Case& c : cases) {
    for (ZnCodepoint cp : c.yes) EXPECT_TRUE(c.test(cp)) << c.name << " " << std::hex << cp;
    for (ZnCodepoint cp : c.no) EXPECT_FALSE(c.test(cp)) << c.name << " " << std::hex << cp;
    // 0x110000 is the first value past the last code point, and every class must reject it.
    EXPECT_FALSE(c.test(0x110000)) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Tables.

TEST(UnicodeTables, CombiningMarks) {
  for (ZnCodepoint cp : {0x0300u, 0x034Eu, 0x05BFu, 0x0350u, 0x036Fu, 0x1D165u, 0x1D244u, 0xFE23u})
    EXPECT_TRUE(ZnUnicodeIsCombiningMark(cp)) << std::hex << cp;
  // U+034F is a hole between two marks accepted above, U+034E and U+0350. U+0370 and U+1D245 come
  // just after the accepted U+036F and U+1D244.
  for (ZnCodepoint cp : {0x0370u, 0x0671u, 0x034Fu, 0x02FFu, 0x05C0u, 0x1D245u, 0x41u, 0x110000u})
    EXPECT_FALSE(ZnUnicodeIsCombiningMark(cp)) << std::hex << cp;
}

TEST(UnicodeTables, BreakAnywhere) {
  for (ZnCodepoint cp : {0x4E00u, 0xAC00u, 0x0E01u, 0x0E3Au, 0x3042u, 0x9FBBu, 0xFFE4u, 0x3000u})
    EXPECT_TRUE(ZnUnicodeIsBreakAnywhere(cp)) << std::hex << cp;
  // Several values directly follow an accepted one: U+0E3B after U+0E3A, U+9FBC after U+9FBB,
  // U+FFE5 after U+FFE4. An end that is off by one fails here.
  for (ZnCodepoint cp : {0x41u, 0x0E3Bu, 0x3043u, 0x9FBCu, 0xFFE5u, 0x20000u, 0x3001u})
    EXPECT_FALSE(ZnUnicodeIsBreakAnywhere(cp)) << std::hex << cp;
}

// Parses comma-separated hexadecimal items into inclusive ranges: "035C-0362" gives (0x35C,
// 0x362), and "2060" gives a range whose two ends are equal. An empty or non-hexadecimal item
// makes std::stoul throw, so a damaged list does not go unnoticed.
std::vector<std::pair<ZnCodepoint, ZnCodepoint>> Ranges(const std::string& list) {
  std::vector<std::pair<ZnCodepoint, ZnCodepoint>> ranges;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    size_t dash = item.find('-');
    ZnCodepoint first = static_cast<ZnCodepoint>(std::stoul(item.substr(0, dash), nullptr, 16));
    ZnCodepoint last =
        dash == std::string::npos ? first : static_cast<ZnCodepoint>(std::stoul(item.substr(dash + 1), nullptr, 16));
    ranges.emplace_back(first, last);
  }
  return ranges;
}

TEST(UnicodeTables, LineBreakRestrictionClasses) {
  EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(0x3002), 1u);
  EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(0x300C), 2u);
  EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(0x00A0), 3u);
  EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(0x0041), 0u);

  // Classes 3 and 2 hold exactly these code points.
  const auto glue = Ranges("00A0,034F,035C-0362,0F08,0F0C,0F12,180E,2007,2011,202F,2060,FEFF");
  // The literals are joined before parsing, so each one but the last must end in a comma; without
  // it "2768" and "276A" would merge into one number.
  const auto opening = Ranges(
      "0022,0027-0028,005B,007B,00AB,00BB,0F3A,0F3C,169B,2018-201F,2039-203A,2045,207D,208D,2329,275B-275E,2768,"
      "276A,276C,276E,2770,2772,2774,27C5,27E6,27E8,27EA,2983,2985,2987,2989,298B,298D,298F,2991,2993,2995,2997,"
      "29D8,29DA,29FC,2E00-2E0D,2E1C-2E1D,3008,300A,300C,300E,3010,3014,3016,3018,301A,301D,FD3E,FE17,FE35,FE37,"
      "FE39,FE3B,FE3D,FE3F,FE41,FE43,FE47,FE59,FE5B,FE5D,FF08,FF3B,FF5B,FF5F,FF62");
  // Counts list items, not code points, to catch an entry lost while editing.
  EXPECT_EQ(opening.size(), 72u);
  // Zero here means "in neither list", which still allows class 1. Every listed range ends below
  // 0x10000, so indexing stays in bounds.
  std::vector<uint32_t> expected(0x10000, 0);
  for (auto [first, last] : glue)
    for (ZnCodepoint cp = first; cp <= last; ++cp) expected[cp] = 3;
  for (auto [first, last] : opening)
    for (ZnCodepoint cp = first; cp <= last; ++cp) expected[cp] = 2;
  for (ZnCodepoint cp = 0; cp < 0x10000; ++cp) {
    uint32_t actual = ZnUnicodeGetLineBreakRestriction(cp);
    // Works in both directions: a listed code point must have its class, and an unlisted one that
    // answers 2 or 3 fails against 0. Unlisted code points in class 1 are passed over.
    if (expected[cp] != 0 || actual >= 2) {
      EXPECT_EQ(actual, expected[cp]) << std::hex << cp;
    }
  }

  // Rows of class 1 named for the table.
  const auto closing = Ranges(
      "0000-0008,000E-001F,0021,0029,003F,005D,007D,007F-0084,0086-009F,0300-034E,0350-035B,0363-036F,0483-0486,"
      "0488-0489,0591-05BD,060C,061B,3001-3002,FE00-FE0F,FF01,FF09,FF0C,FF0E,FF1F,FF3D,FF5D,FF60-FF61,FF63-FF64,"
      "FFF9-FFFB,0E38-0E3A,3009,301B,FD3F");
  // Checked one way only, as these rows are not the whole of class 1. They step around U+034F and
  // U+035C-0362, which the glue list puts in class 3.
  for (auto [first, last] : closing)
    for (ZnCodepoint cp = first; cp <= last; ++cp) {
      EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(cp), 1u) << std::hex << cp;
    }
  // U+0009 and U+0085 sit in gaps between the rows above, and U+10000 is the first code point past
  // the range swept here.
  for (ZnCodepoint cp : {0x0009u, 0x0085u, 0x0487u, 0x0E01u, 0x4E00u, 0xFFFCu, 0x10000u})
    EXPECT_EQ(ZnUnicodeGetLineBreakRestriction(cp), 0u) << std::hex << cp;

  // Every combining mark of the combining-mark table forbids a break before.
  for (ZnCodepoint cp = 0; cp < 0x10000; ++cp) {
    if (ZnUnicodeIsCombiningMark(cp)) {
      // Only the low bit is tested, because classes 1 and 3 both have it set and either one
      // satisfies the rule.
      EXPECT_NE(ZnUnicodeGetLineBreakRestriction(cp) & 1, 0u) << std::hex << cp;
    }
  }
}

}  // namespace
