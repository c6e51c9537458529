// Numbers: creation and fetching, comparison and hashing, parsing of text
// into number values, the integer scanner and the three text conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/foundation.h"
#include "test_values.h"
#include "foundation/string_compare.h"
#include "value/number_private.h"

namespace {


// Returns a reference that the caller owns; the tests hand it to a Held. EXPECT is used because
// the ASSERT macros return without a value and cannot stand in a function that returns one.
ZnNumberRef Integer(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

ZnNumberRef Real(double value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
  return number;
}

// The expected outcome of a parse: refused, stored as an integer, or stored as a real.
enum Kind { kNot, kInt, kReal };

TEST(NumberValue, ConstantsAndCreation) {
  EXPECT_EQ(ZnNumberFetchAsInteger(kZnZero), 0);
  EXPECT_EQ(ZnNumberFetchAsInteger(kZnOne), 1);
  EXPECT_EQ(ZnNumberFetchAsInteger(kZnMinusOne), -1);
  EXPECT_TRUE(ZnNumberIsInteger(kZnMinusOne));
  EXPECT_FALSE(ZnValueIsEmpty(kZnZero));

  Held small, big;
  // 2147483647 is the largest value an integer number can hold. One more is stored as a real,
  // which represents every 32-bit value exactly, so the unsigned fetch below gets it back
  // unchanged.
  ASSERT_TRUE(ZnNumberCreateWithUnsignedInteger(2147483647u, small.out()));
  ASSERT_TRUE(ZnNumberCreateWithUnsignedInteger(2147483648u, big.out()));
  EXPECT_TRUE(ZnNumberIsInteger(small.get()));
  EXPECT_TRUE(ZnNumberIsReal(big.get()));
  EXPECT_EQ(ZnNumberFetchAsReal(big.get()), 2147483648.0);
  EXPECT_EQ(ZnNumberFetchAsUnsignedInteger(big.get()), 2147483648u);
}

TEST(NumberValue, FetchConversions) {
  struct Case {
    double real;
    int32_t as_integer;
    uint32_t as_unsigned;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The unsigned fetch turns
  // negative values into 0. Above the signed range the low 32 bits are kept: 3e9 reads as a
  // negative integer, and 4294967303 as 7. A NaN gives 0 both ways.
  const Case cases[] = {
      {2.5, 3, 3},
      {-2.5, -3, 0},
      {2.4, 2, 2},
      {-2.6, -3, 0},
      {-0.4, 0, 0},
      {0.5, 1, 1},
      {3e9, static_cast<int32_t>(3000000000u), 3000000000u},
      {4294967296.0 + 7, 7, 7},  // the low 32 bits
      {std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    Held number(Real(c.real));
    EXPECT_EQ(ZnNumberFetchAsInteger(number.get()), c.as_integer) << c.real;
    EXPECT_EQ(ZnNumberFetchAsUnsignedInteger(number.get()), c.as_unsigned) << c.real;
  }
  // A stored integer follows the same rule: -5 becomes 0 and does not wrap to 4294967291.
  Held negative(Integer(-5));
  EXPECT_EQ(ZnNumberFetchAsUnsignedInteger(negative.get()), 0u);
  EXPECT_EQ(ZnNumberFetchAsReal(negative.get()), -5.0);
}

TEST(NumberValue, ComparisonEqualityAndHash) {
  Held five(Integer(5)), five_real(Real(5.0)), six(Integer(6)), half(Real(5.5)), nan(Real(std::nan("")));
  // Equality goes by value and not by the way it is stored, so the integer and the real must hash
  // alike too, or a hashed lookup could miss one given the other.
  EXPECT_TRUE(ZnValueIsEqualTo(five.get(), five_real.get()));
  EXPECT_EQ(ZnValueHash(five.get()), ZnValueHash(five_real.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(five.get(), six.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(five.get(), half.get()));
  EXPECT_EQ(ZnNumberCompareTo(five.get(), six.get()), -1);
  EXPECT_EQ(ZnNumberCompareTo(half.get(), five.get()), 1);
  EXPECT_EQ(ZnNumberCompareTo(five_real.get(), five.get()), 0);
  // A NaN is neither smaller nor larger than anything.
  EXPECT_EQ(ZnNumberCompareTo(nan.get(), six.get()), 0);
  EXPECT_TRUE(ZnValueIsEqualTo(nan.get(), five.get()));
  EXPECT_EQ(ZnValueHash(nan.get()), 0u);
}

TEST(NumberValue, Descriptions) {
  Held integer(Integer(-42)), real(Real(2.5));
  Held a, b;
  ASSERT_TRUE(ZnValueCopyDescription(integer.get(), a.out()));
  ASSERT_TRUE(ZnValueCopyDescription(real.get(), b.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(a.get(), "-42", kZnStringOptionExact));
  // A real is described with six decimals, as printf's %f would write it.
  EXPECT_TRUE(ZnStringIsEqualToCString(b.get(), "2.500000", kZnStringOptionExact));
}

// The number must reach to the end of the text; white space is tolerated only in front. A decimal
// integer beyond 32 bits falls back to a real, but a hexadecimal one is refused, and a leading
// zero does not mean octal.
TEST(NumberParse, WholeTexts) {
  struct Case {
    const char* text;
    Kind kind;
    double value;
  };
  const Case cases[] = {
      {"42", kInt, 42},
      {" \t42", kInt, 42},  // leading white space
      {"42 ", kNot, 0},     // trailing white space
      {"+7", kInt, 7},
      {"-17", kInt, -17},
      {"2147483647", kInt, 2147483647.0},
      {"2147483648", kReal, 2147483648.0},  // beyond 32 bits: a real
      {"-2147483648", kInt, -2147483648.0},
      {"-2147483649", kReal, -2147483649.0},
      {"99999999999999999999", kReal, 1e20},
      {"0x1F", kInt, 31},
      {"0X1f", kInt, 31},
      {"0x7FFFFFFF", kInt, 2147483647.0},
      {"0x80000000", kNot, 0},  // hexadecimal is only ever an integer
      {"0xFFFFFFFF", kNot, 0},
      {"0x", kNot, 0},
      {"0x1.5", kNot, 0},
      {"0x.5", kNot, 0},
      {"0x 5", kNot, 0},
      {"0x-1", kNot, 0},
      {"0xg", kNot, 0},
      {"1.5", kReal, 1.5},
      {"-2.5e-1", kReal, -0.25},
      {"1e3", kReal, 1000},
      {".5", kReal, 0.5},
      {"007", kInt, 7},
      {"1e999", kNot, 0},  // overflow is refused
      {"inf", kNot, 0},  // only the decimal form is a number
      {"infinity", kNot, 0},
      {"0x1p3", kNot, 0},
      {"1e", kNot, 0},
      {"1e+", kNot, 0},
      {"abc", kNot, 0},
      {"12abc", kNot, 0},
      {"", kNot, 0},
      {" ", kNot, 0},
      {"-", kNot, 0},
  };
  for (const Case& c : cases) {
    Held string(MakeString(c.text));
    Held number;
    bool parsed = ZnNumberParse(string.get(), number.out());
    EXPECT_EQ(parsed, c.kind != kNot) << '"' << c.text << '"';
    // A refusal is told by the return value alone and must leave no error pending.
    EXPECT_FALSE(ZnErrorIsPending()) << c.text;
    // Without a number there is nothing more to compare; a wrong outcome has already been reported
    // above.
    if (!parsed || c.kind == kNot) continue;
    EXPECT_EQ(ZnNumberIsInteger(number.get()), c.kind == kInt) << c.text;
    // A double holds every 32-bit integer exactly, so one column of expected values serves both
    // kinds.
    EXPECT_EQ(ZnNumberFetchAsReal(number.get()), c.value) << c.text;
  }
  Held nan_text(MakeString("nan")), nan;
  EXPECT_FALSE(ZnNumberParse(nan_text.get(), nan.out()));
}

TEST(NumberParse, RangesAndPartialParses) {
  // The text has 15 units: "1.5" starts at 1, "0x1F" at 6, the blank before "42" is at 11, and 15
  // is the end. The offsets below refer to these places.
  Held text(MakeString("a1.5b 0x1Fz 42 "));
  Held range;
  // A range must be a number as a whole, so the three units give 1.5, while the partial parse from
  // the same offset stops after the integer 1.
  ASSERT_TRUE(ZnNumberParseOffset(text.get(), 1, 3, range.out()));
  EXPECT_EQ(ZnNumberFetchAsReal(range.get()), 1.5);
  Held clamped;
  // The offset lies far past the end, which leaves nothing to parse.
  EXPECT_FALSE(ZnNumberParseOffset(text.get(), 100, 5, clamped.out()));

  struct Case {
    uint32_t offset;
    Kind kind;
    double value;
    uint32_t consumed;
  };
  const Case cases[] = {
      {1, kInt, 1, 1},  // an integer is taken first: ".5" is left over
      {2, kReal, 0.5, 2},
      {6, kInt, 31, 4},
      {11, kInt, 42, 3},   // the trailing space is left over
      {0, kNot, 0, 0},
      {15, kNot, 0, 0},
  };
  for (const Case& c : cases) {
    Held number;
    uint32_t consumed = 0;
    bool parsed = ZnNumberParseOffsetPartial(text.get(), c.offset, &consumed, number.out());
    ASSERT_EQ(parsed, c.kind != kNot) << c.offset;
    if (!parsed) continue;
    EXPECT_EQ(ZnNumberIsInteger(number.get()), c.kind == kInt) << c.offset;
    EXPECT_EQ(ZnNumberFetchAsReal(number.get()), c.value) << c.offset;
    // The count starts at the offset and includes leading white space: from 11 it is one blank and
    // two digits, so 3.
    EXPECT_EQ(consumed, c.consumed) << c.offset;
  }
}

TEST(NumberParse, UnicodeText) {
  Held number;
  ASSERT_TRUE(ZnNumberParseUnicodeChars(u"-12", 3, number.out()));
  EXPECT_EQ(ZnNumberFetchAsInteger(number.get()), -12);
  Held none;
  EXPECT_FALSE(ZnNumberParseUnicodeChars(u"1\u0100", 2, none.out()));  // becomes "1?"

  // The first unit has no native character and spoils the parse of the whole string, but a range
  // or an offset that starts after it never meets it.
  Held text(MakeUnicodeString(u"\u0100 25"));
  Held whole, partial, tail;
  EXPECT_FALSE(ZnNumberParse(text.get(), whole.out()));
  ASSERT_TRUE(ZnNumberParseOffset(text.get(), 1, 3, whole.out()));
  EXPECT_EQ(ZnNumberFetchAsInteger(whole.get()), 25);
  uint32_t consumed = 0;
  ASSERT_TRUE(ZnNumberParseOffsetPartial(text.get(), 1, &consumed, partial.out()));
  EXPECT_EQ(consumed, 3u);
  // In a partial parse every unit from the offset on must be native.
  Held mixed(MakeUnicodeString(u"25\u0100"));
  // A native character after the number is merely left over, as the "z" after "0x1F" was; one
  // without a native form makes the whole call fail.
  EXPECT_FALSE(ZnNumberParseOffsetPartial(mixed.get(), 0, &consumed, tail.out()));
}

TEST(NumberScanner, WhatTheIntegerScannerAccepts) {
  struct Case {
    const char* text;
    bool round;
    bool octals;
    bool done;
    int32_t value;
    uint32_t left;
  };
  // A number must be followed by the end or by white space, and that white space is consumed: "12
  // abc" leaves three characters, "12abc" is refused. A fraction other than zeros needs the round
  // flag, which takes 12.5 to 13 and 12.49 to 12. With octals on, "019" is 1 * 8 + 9 = 17, and
  // "020000000000" is 2 to the 31st, one too many.
  const Case cases[] = {
      {"12", false, false, true, 12, 0},
      {"  -12  ", false, false, true, -12, 0},
      {"12 abc", false, false, true, 12, 3},
      {"12abc", false, false, false, 0, 0},
      {"0x1F", false, false, true, 31, 0},
      {"0xFFFFFFFF", false, false, true, -1, 0},  // base 16 is not range-checked
      {"0x", false, false, false, 0, 0},
      {"0x ", false, false, false, 0, 0},
      {"010", false, false, true, 10, 0},
      {"010", false, true, true, 8, 0},
      {"019", false, true, true, 17, 0},  // 8 and 9 are digits in base 8 too
      {"0", false, true, true, 0, 0},
      {"12.000", false, false, true, 12, 0},
      {"12.5", false, false, false, 0, 0},
      {"12.5", true, false, true, 13, 0},
      {"12.49", true, false, true, 12, 0},
      {"12. x", false, false, true, 12, 1},
      {"12.x", false, false, false, 0, 0},
      {".", false, false, false, 0, 0},
      {".0", false, false, true, 0, 0},
      // Exactly the values above 0x7FFFFFFF overflow.
      {"214748364", false, false, true, 214748364, 0},
      {"2147483640", false, false, true, 2147483640, 0},
      {"2147483639", false, false, true, 2147483639, 0},
      {"2147483647", false, false, true, 2147483647, 0},
      {"017777777777", false, true, true, 2147483647, 0},
      {"020000000000", false, true, false, 0, 0},
      {"2147483648", false, false, false, 0, 0},
      {"", false, false, false, 0, 0},
      {"   ", false, false, false, 0, 0},
      {"+", false, false, false, 0, 0},
      {"- ", false, false, false, 0, 0},
      {"+ 5", false, false, false, 0, 0},
      {"1,2", false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The scanner moves this pointer and the remaining length forward together, so each row needs
    // fresh copies of both.
    const ZnNativeChar* chars = c.text;
    uint32_t left = static_cast<uint32_t>(std::strlen(c.text));
    int32_t value = 0;
    bool done = ZnNumberScanInteger(&chars, &left, kZnNumberNoDelimiter, c.round, c.octals, &value);
    EXPECT_EQ(done, c.done) << '"' << c.text << '"';
    // Value and remainder are compared only where both the scanner and the table report success.
    if (!done || !c.done) continue;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(left, c.left) << c.text;
  }

  // A delimiter after the number (and its white space) is consumed.
  const ZnNativeChar* chars = "12 ,x";
  uint32_t left = 5;
  int32_t value = 0;
  // With the comma as delimiter, four of the five characters are used up: two digits, the blank
  // and the comma. The pointer is left on the "x", where a further scan could begin.
  ASSERT_TRUE(ZnNumberScanInteger(&chars, &left, ',', false, false, &value));
  EXPECT_EQ(value, 12);
  EXPECT_EQ(left, 1u);
  EXPECT_EQ(*chars, 'x');
}

// The accepted texts are those the scanner takes with round and octals both off: "12.5" is
// refused, "010" is ten, and words after white space are ignored.
TEST(NumberConvert, StringToLongInteger) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"12", true, 12},       {" 12 ", true, 12},     {"12 abc", true, 12}, {"12abc", false, 0},
      {"-7", true, -7},       {"0x1F", true, 31},     {"010", true, 10},    {"12.0", true, 12},
      {"12.5", false, 0},     {"abc", false, 0},      {"", false, 0},
  };
  for (const Case& c : cases) {
    Held string(MakeString(c.text));
    // The odd starting value proves that a failed conversion leaves the caller's variable
    // untouched.
    int32_t value = -999;
    EXPECT_EQ(ZnTypeConvertStringToLongInteger(string.get(), &value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : -999) << c.text;
  }
  // A single unit without a native character makes the text unusable, even after valid digits.
  Held unicode(MakeUnicodeString(u"12\u0100"));
  int32_t value = 0;
  EXPECT_FALSE(ZnTypeConvertStringToLongInteger(unicode.get(), &value));
}

// Stricter than the integer conversion: nothing but white space may follow the number, so "12 abc"
// is refused here. The octals flag decides whether "010" is 8 or 10.
TEST(NumberConvert, StringToReal) {
  struct Case {
    std::string text;
    bool octals;
    bool ok;
    double value;
  };
  // The long rows probe a length of 383 characters. The one with the exponent has 2 + 378 + 3 =
  // 383 and is read in full. Three blanks beyond that length do no harm, but a digit there refuses
  // the text, since dropping it would change the number unnoticed.
  const Case cases[] = {
      {"010", true, true, 8},
      {"010", false, true, 10},
      {"1e3", false, true, 1000},
      {"2.5", false, true, 2.5},
      {" -2.5 ", false, true, -2.5},
      {"12 abc", false, false, 0},
      {"12.5abc", false, false, 0},
      {"0x1A", false, true, 26},
      {"0x1.8", false, false, 0},  // neither an integer nor a decimal real
      {"1e5", false, true, 100000},
      {"nan", false, false, 0},
      {"0x", false, false, 0},
      {"0xg", false, false, 0},
      {"1-2", false, false, 0},
      {"-+2", false, false, 0},
      {"", false, false, 0},
      {"0." + std::string(378, '1') + "e-3", false, true, 0},
      {"0." + std::string(381, '1') + "   ", false, true, 0},
      {"0." + std::string(381, '1') + "9", false, false, 0},  // nothing past the cut is dropped
      {std::string(383, ' ') + "5", false, true, 5},  // the integer scanner reads it whole
  };
  for (const Case& c : cases) {
    Held string(MakeString(c.text));
    double value = -999;
    bool ok = ZnTypeConvertStringToReal(string.get(), &value, c.octals);
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    EXPECT_FALSE(ZnErrorIsPending());
    // In the long rows an expected 0 means that only success is tested; the value of one of them
    // is checked after the loop.
    if (ok && c.value != 0) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  Held long_text(MakeString("0." + std::string(381, '1') + "   "));
  double value = 0;
  ASSERT_TRUE(ZnTypeConvertStringToReal(long_text.get(), &value, false));
  // A row of 381 ones after the point is one ninth to the precision of a double. The comparison
  // allows for a few units in the last place.
  EXPECT_DOUBLE_EQ(value, 1.0 / 9.0);
}

TEST(NumberConvert, StringToBool) {
  struct Case {
    std::u16string text;
    bool ok;
    bool value;
  };
  // Only the two words count, in any case. White space is not skipped, unlike in the numeric
  // conversions, and an empty text is refused, not taken as false.
  const Case cases[] = {
      {u"true", true, true},   {u"TRUE", true, true},  {u"False", true, false}, {u"yes", false, false},
      {u"", false, false},     {u"true ", false, false},
  };
  for (const Case& c : cases) {
    Held string(MakeUnicodeString(c.text));
    // Starting from the opposite of the expected result exposes a conversion that reports success
    // without storing anything.
    bool value = !c.value;
    EXPECT_EQ(ZnTypeConvertStringToBool(string.get(), &value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
