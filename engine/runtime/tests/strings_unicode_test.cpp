// The Strings module's tables and the conversions that depend on the
// context: the property names of codepointproperty, the reduction of text
// encoding names, the "useunicode" forms of numtochar and chartonum, and
// the ASCII test.
#include <cstring>
#include <set>
#include <string>

#include "runtime/strings_chars.h"
#include "runtime/strings_unicode.h"
#include "runtime/text_encoding_names.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Feeds the Unicode string operations small tables of inputs and compares the status, the type and
// the content of what comes back. Results are delivered through a Held value's out() and passed on
// with get(), so that one call's result can feed the next, as the two-byte character does between
// numtochar and chartonum. A test may first change the flags of the fixture's context, on which
// the operations depend.
class StringsUnicodeTest : public RuntimeTest {};

TEST_F(StringsUnicodeTest, PropertyNamesAreTheTableOfNumbers) {
  std::set<uint32_t> numbers;
  std::set<std::string> names;
  for (uint32_t i = 0; i < kZnCodepointPropertyNameCount; ++i) {
    const ZnCodepointPropertyName& row = kZnCodepointPropertyNames[i];
    EXPECT_TRUE(numbers.insert(row.number).second) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    if (i > 0) {
      EXPECT_LT(kZnCodepointPropertyNames[i - 1].number, row.number) << row.name;
    }
  }
  // 0 to 94 but 17.
  EXPECT_EQ(numbers.size(), 94u);
  // 0 to 94 makes 95 numbers, so 94 distinct ones with 17 absent and 94 the largest leave no other
  // gap.
  EXPECT_EQ(numbers.count(17), 0u);
  EXPECT_EQ(*numbers.rbegin(), 94u);
  struct Spot {
    uint32_t index;
    const char* name;
    uint32_t number;
  };
  // Up to index 16 a row's index is its number; the gap at 17 shifts the rest by one, so index 33
  // holds number 34 and index 93 holds 94.
  const Spot spots[] = {{16, "ID Start", 16},          {17, "IDS Binary Operator", 18},
                        {33, "CASE SENSITIVE", 34},    {34, "STerm", 35},
                        {56, "Bidi Class", 57},        {78, "GENERAL CATEGORY MASK", 79},
                        {79, "Numeric Value", 80},     {93, "Uppercase Mapping", 94}};
  for (const Spot& spot : spots) {
    EXPECT_STREQ(kZnCodepointPropertyNames[spot.index].name, spot.name);
    EXPECT_EQ(kZnCodepointPropertyNames[spot.index].number, spot.number);
  }
}

TEST_F(StringsUnicodeTest, EveryPropertyAnswersWithItsKind) {
  Held letter(MakeString("A"));
  for (const ZnCodepointPropertyName& row : kZnCodepointPropertyNames) {
    SCOPED_TRACE(row.name);
    Held name(MakeString(row.name));
    Held value;
    ZnStringsEvalCodepointProperty(context, letter.get(), name.get(), value.out());
    ASSERT_EQ(context.status, kZnExecStatusNormal);
    ASSERT_NE(value.get(), nullptr);
    uint32_t code = ZnValueGetTypeCode(value.get());
    // Numbers 57 to 79 match none of the branches: for them only the normal status and a value
    // that is not null are checked.
    if (row.number <= 56) {
      EXPECT_EQ(code, kZnValueTypeCodeBoolean);
    } else if (row.number == 80) {
      EXPECT_EQ(code, kZnValueTypeCodeNumber);
    } else if (row.number > 80) {
      EXPECT_EQ(code, kZnValueTypeCodeString);
    }
  }
  // Blanks as "_", any case.
  Held name(MakeString("SIMPLE_lowercase_MAPPING"));
  Held value;
  ZnStringsEvalCodepointProperty(context, letter.get(), name.get(), value.out());
  EXPECT_EQ(AsciiText(value.get()), "a");
}

TEST_F(StringsUnicodeTest, EncodingNamesAreReducedFirst) {
  struct Case {
    const char* name;
    bool known;
    uint32_t encoding;
  };
  // Case, blanks and punctuation do not matter, and a 0 goes when no digit stands before it:
  // "UTF-08" becomes utf8 and "utf-016" utf16, while the 0 of "utf-80" follows the 8 and stays,
  // which makes the name unknown.
  const Case cases[] = {
      {"UTF-8", true, kZnStringEncodingUTF8},      {"utf8", true, kZnStringEncodingUTF8},
      {"UTF-08", true, kZnStringEncodingUTF8},     {"utf 8", true, kZnStringEncodingUTF8},
      {"Utf_16LE", true, kZnStringEncodingUTF16LE}, {"UTF-16", true, kZnStringEncodingUTF16},
      {"{utf-32be}", true, kZnStringEncodingUTF32BE}, {"ISO-8859-1", true, kZnStringEncodingISO8859_1},
      {"Mac Roman", true, kZnStringEncodingMacRoman}, {"CP1252", true, kZnStringEncodingNative},
      {"Native", true, kZnStringEncodingNative},   {"US-ASCII", false, 0},
      {"ascii", true, kZnStringEncodingASCII},     {"utf-80", false, 0},
      {"utf-016", true, kZnStringEncodingUTF16},   {"utf7", false, 0},
      {"", false, 0},                              {"utf-8-bom", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held name(MakeString(c.name));
    uint32_t encoding = 99;
    EXPECT_EQ(ZnStringEncodingFromName(name.get(), &encoding), c.known);
    if (c.known) {
      EXPECT_EQ(encoding, c.encoding);
    }
  }
  // A character above code 128 is dropped but counts as a letter before a 0.
  Held accented(MakeUnicodeString(u"utf8\u00e90"));
  uint32_t encoding = 99;
  EXPECT_TRUE(ZnStringEncodingFromName(accented.get(), &encoding));
  EXPECT_EQ(encoding, kZnStringEncodingUTF8);
  // Without the accented letter the 0 comes straight after the digit 8 and is kept, so this is
  // utf80 and not utf8.
  Held after_digit(MakeUnicodeString(u"utf80"));
  EXPECT_FALSE(ZnStringEncodingFromName(after_digit.get(), &encoding));
}

TEST_F(StringsUnicodeTest, UseUnicodeMakesCharactersTwoBytes) {
  context.flags |= kZnExecFlagUseUnicode;
  Held two;
  // Only the low 16 bits fit a two-byte character: 0x12345 becomes 0x2345.
  ZnStringsEvalNumToChar(context, 0x12345, two.out());
  ASSERT_EQ(ZnValueGetTypeCode(two.get()), kZnValueTypeCodeData);
  ASSERT_EQ(ZnDataGetLength(two.get()), 2u);
  uint16_t unit = 0;
  std::memcpy(&unit, ZnDataGetBytePtr(two.get()), 2);
  EXPECT_EQ(unit, 0x2345);
  Held number;
  ZnStringsEvalCharToNum(context, two.get(), number.out());
  EXPECT_EQ(ZnNumberFetchAsInteger(number.get()), 0x2345);
  Held one_byte;
  ASSERT_TRUE(ZnDataCreateWithBytes("A", 1, one_byte.out()));
  Held too_short;
  ZnStringsEvalCharToNum(context, one_byte.get(), too_short.out());
  // One byte is too short for a two-byte character; the answer is then 4294967295 (2^32 - 1) with
  // no error raised. It is fetched as a real because it exceeds a signed 32-bit integer.
  EXPECT_EQ(ZnNumberFetchAsReal(too_short.get()), 4294967295.0);
  EXPECT_EQ(ExecErrors(), "");
}

TEST_F(StringsUnicodeTest, AsciiTest) {
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
  struct Case {
    const char* name;
    ZnValueRef value;
    bool ascii;
  };
  Held empty(MakeString(""));
  Held plain(MakeString("abc 123"));
  // The last byte is 0xE9, code 233, beyond the ASCII limit of 127.
  Held accented(MakeString("caf\xe9"));
  Held wide(MakeUnicodeString(u"abc"));
  Held number;
  ASSERT_TRUE(ZnNumberCreateWithInteger(42, number.out()));
  const Case cases[] = {
      {"an array", array.get(), false},     {"empty", empty.get(), false},   {"plain", plain.get(), true},
      {"accented", accented.get(), false}, {"UTF-16 ASCII", wide.get(), true}, {"a number", number.get(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from the opposite answer makes a call that writes nothing fail. The second call is
    // covered too, since result then holds c.ascii and must turn into its opposite.
    bool result = !c.ascii;
    ZnStringsEvalIsAscii(context, c.value, &result);
    EXPECT_EQ(result, c.ascii);
    ZnStringsEvalIsNotAscii(context, c.value, &result);
    EXPECT_EQ(result, !c.ascii);
  }
}

}  // namespace
