// The integer scanner, the real reader and the whole-text wrappers.
#include "engine/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "test_values.h"

namespace {

// The result only points into the text, which must outlive it. The length is carried along, so no
// terminator is needed.
ZnCStringRef Ref(std::string_view text) { return ZnCStringRef{text.data(), static_cast<uint32_t>(text.size())}; }

// For a row with ok false, value and remaining are placeholders that the test does not compare.
struct IntegerCase {
  const char* text;
  char stop;
  bool round;
  bool octal;
  bool ok;
  int32_t value;
  uint32_t remaining;  // what is left after a successful scan
};

// Decimal and octal values above 2147483647 are refused in either sign, so even "-2147483648"
// fails, while hexadecimal keeps the low 32 bits: 0xFFFFFFFF gives -1. Octal mode multiplies by 8
// without refusing a 9, so "019" is 8 + 9 = 17. With rounding the first digit after the point
// decides, away from zero (-3.5 gives -4); without it the fraction may hold only zeros. A blank
// ends the number, so "12 abc" succeeds with "abc" left, but "12abc" fails.
TEST(EngineNumberParseTest, IntegerScannerTable) {
  const IntegerCase cases[] = {
      {" 42 ", kZnUtilNoStop, false, false, true, 42, 0},
      {"+42", kZnUtilNoStop, false, false, true, 42, 0},
      {"-42", kZnUtilNoStop, false, false, true, -42, 0},
      {"-0x10", kZnUtilNoStop, false, false, true, -16, 0},
      {"0x1f", kZnUtilNoStop, false, false, true, 31, 0},
      {"0XAB", kZnUtilNoStop, false, false, true, 171, 0},
      {"0x", kZnUtilNoStop, false, false, false, 0, 0},
      {"0x", kZnUtilNoStop, false, true, false, 0, 0},
      {"2147483647", kZnUtilNoStop, false, false, true, 2147483647, 0},
      {"2147483648", kZnUtilNoStop, false, false, false, 0, 0},
      {"-2147483647", kZnUtilNoStop, false, false, true, -2147483647, 0},
      {"-2147483648", kZnUtilNoStop, false, false, false, 0, 0},
      {"99999999999", kZnUtilNoStop, false, false, false, 0, 0},
      {"0xFFFFFFFF", kZnUtilNoStop, false, false, true, -1, 0},
      {"0x100000001", kZnUtilNoStop, false, false, true, 1, 0},
      {"017", kZnUtilNoStop, false, true, true, 15, 0},
      {"019", kZnUtilNoStop, false, true, true, 17, 0},
      {"017", kZnUtilNoStop, false, false, true, 17, 0},
      {"017777777777", kZnUtilNoStop, false, true, true, 2147483647, 0},
      {"020000000000", kZnUtilNoStop, false, true, false, 0, 0},
      {"3.49", kZnUtilNoStop, true, false, true, 3, 0},
      {"3.5", kZnUtilNoStop, true, false, true, 4, 0},
      {"-3.5", kZnUtilNoStop, true, false, true, -4, 0},
      {"3.x", kZnUtilNoStop, true, false, false, 0, 0},
      {"3.000", kZnUtilNoStop, false, false, true, 3, 0},
      {"3.001", kZnUtilNoStop, false, false, false, 0, 0},
      {"3.5", kZnUtilNoStop, false, false, false, 0, 0},
      {"2147483647.5", kZnUtilNoStop, true, false, false, 0, 0},
      {".", kZnUtilNoStop, true, false, false, 0, 0},
      {"-.", kZnUtilNoStop, false, false, false, 0, 0},
      {".5", kZnUtilNoStop, true, false, true, 1, 0},
      {"5.", kZnUtilNoStop, false, false, true, 5, 0},
      {"", kZnUtilNoStop, false, false, false, 0, 0},
      {"   ", kZnUtilNoStop, false, false, false, 0, 0},
      {"-", kZnUtilNoStop, false, false, false, 0, 0},
      {"12abc", kZnUtilNoStop, false, false, false, 0, 0},
      {"12 abc", kZnUtilNoStop, false, false, true, 12, 3},
      {"1,2", ',', false, false, true, 1, 1},
      {"1 , 2", ',', false, false, true, 1, 1},
      {"1.6,2", ',', true, false, true, 2, 1},
      {"1.0 ,2", ',', false, false, true, 1, 2},
      {"1;2", ';', true, false, true, 1, 1},
      // A stop character above "4" after the point does not round up.
      {"1.;2", ';', true, false, true, 1, 1},
      {"1,2", kZnUtilNoStop, false, false, false, 0, 0},
  };
  for (const IntegerCase& c : cases) {
    std::string_view text = c.text;
    const ZnNativeChar* chars = text.data();
    uint32_t remaining = static_cast<uint32_t>(text.size());
    // Starting from the opposite of the expected answer makes a scanner that never sets ok fail
    // the row.
    bool ok = !c.ok;
    int32_t value = ZnUtilParseInteger(&chars, &remaining, c.stop, &ok, c.round, c.octal);
    EXPECT_EQ(ok, c.ok) << "'" << c.text << "'";
    // Value and cursor are compared after a successful scan only.
    if (!c.ok || !ok) continue;
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    EXPECT_EQ(remaining, c.remaining) << "'" << c.text << "'";
    // Pointer and count must move together: their sum has to stay at the end of the text, or the
    // next read on the same cursor would run short or past the end.
    EXPECT_EQ(chars, text.data() + text.size() - remaining);
  }
}

// The "no stop" setting must not match a real zero byte. Otherwise this text would read as 1 with
// a stop behind it instead of failing as "12abc" does. The array has no terminator, so the length
// of 3 is given by hand.
TEST(EngineNumberParseTest, IntegerScannerTreatsNulAsTextWithoutStop) {
  const char text[] = {'1', '\0', '2'};
  const ZnNativeChar* chars = text;
  uint32_t remaining = 3;
  bool ok;
  ZnUtilParseInteger(&chars, &remaining, kZnUtilNoStop, &ok, false, false);
  EXPECT_FALSE(ok);
}

// The six leading characters are skipped and the cursor halts at 0xA0, leaving that byte and the
// x.
TEST(EngineNumberParseTest, SkipSpaceUsesTheCLocaleClasses) {
  std::string text = " \t\n\v\f\r\xA0x";
  const ZnNativeChar* chars = text.data();
  uint32_t remaining = static_cast<uint32_t>(text.size());
  ZnUtilSkipSpace(&chars, &remaining);
  // 0xA0 (no-break space in the native set) is not white space in the C locale.
  EXPECT_EQ(remaining, 2u);
  EXPECT_EQ(*chars, '\xA0');
}

// As with the integer rows, value counts only where ok is true.
struct RealCase {
  const char* text;
  bool octal;
  bool ok;
  double value;
};

// The whole text must be one number apart from blanks around it, so "12 abc" fails here although
// the integer scanner takes it. Hexadecimal and, when asked for, octal text is read as a 32-bit
// integer, so "0xFFFFFFFF" is -1 and not 4294967295. A fraction or binary exponent after 0x is
// refused.
TEST(EngineNumberParseTest, CharsToRealTable) {
  const RealCase cases[] = {
      {"1.5e3", false, true, 1500},
      {" 2.25 ", false, true, 2.25},
      {"-0.5", false, true, -0.5},
      {".5", false, true, 0.5},
      {"5.", false, true, 5},
      {"1e-2", false, true, 0.01},
      {"42", false, true, 42},
      {"0x10", false, true, 16},
      {"0xFFFFFFFF", false, true, -1},
      {"017", true, true, 15},
      {"017", false, true, 17},
      {"1e", false, false, 0},
      {"1-2", false, false, 0},
      {"+-1", false, false, 0},
      {"-+1", false, false, 0},
      {"0xZ", false, false, 0},
      {"0x", false, false, 0},
      {"12 abc", false, false, 0},
      {"", false, false, 0},
      {"   ", false, false, 0},
      {".", false, false, 0},
      {"-", false, false, 0},
      {"e5", false, false, 0},
      // Only decimal text is a number.
      {"inf", false, false, 0},
      {"-inf", false, false, 0},
      {"nan", false, false, 0},
      {"infinity", false, false, 0},
      {"0x1p3", false, false, 0},
      {"0x1.8", false, false, 0},
  };
  for (const RealCase& c : cases) {
    double value = -12345;
    EXPECT_EQ(ZnUtilCharsToReal(Ref(c.text), &value, c.octal), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(EngineNumberParseTest, RealTextLimit) {
  // A numeral of 383 characters is read; a longer one is not a number
  // (rather than being cut and read as a different value).
  std::string longest = "0.5" + std::string(380, '0');
  // 3 + 380 characters; the assertion ties this text to the constant, so changing the limit stops
  // the test here.
  ASSERT_EQ(longest.size(), kZnUtilRealTextLimit);
  double value = 0;
  EXPECT_TRUE(ZnUtilCharsToReal(Ref(longest), &value, false));
  EXPECT_EQ(value, 0.5);
  // One more zero would not change the value, yet the text is refused: the limit is on length, not
  // on precision.
  std::string too_long = longest + "0";
  EXPECT_FALSE(ZnUtilCharsToReal(Ref(too_long), &value, false));
  // Blanks do not count against the limit.
  std::string padded = std::string(500, ' ') + "1.5" + std::string(500, ' ');
  EXPECT_TRUE(ZnUtilCharsToReal(Ref(padded), &value, false));
  EXPECT_EQ(value, 1.5);
}

// Each successful read also takes the separator behind the number, so the next call starts at the
// following field, and blanks on either side are skipped. The last field ends with the text and
// needs no separator. Since 1.5, 2 and -25 are exact doubles, they can be compared with EXPECT_EQ.
TEST(EngineNumberParseTest, ParseRealOnACursor) {
  std::string_view text = "1.5, 2 ,-2.5e1";
  const ZnNativeChar* chars = text.data();
  uint32_t remaining = static_cast<uint32_t>(text.size());
  bool ok;
  EXPECT_EQ(ZnUtilParseReal(&chars, &remaining, ',', &ok, false), 1.5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ZnUtilParseReal(&chars, &remaining, ',', &ok, false), 2);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ZnUtilParseReal(&chars, &remaining, ',', &ok, false), -25);
  EXPECT_TRUE(ok);
  EXPECT_EQ(remaining, 0u);
  // A failed read leaves the cursor where it was.
  std::string_view bad = "abc";
  chars = bad.data();
  remaining = 3;
  ZnUtilParseReal(&chars, &remaining, ',', &ok, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(chars, bad.data());
  EXPECT_EQ(remaining, 3u);
}

// Overflow counts as a successful read, so a caller that needs a finite value has to test for it.
// Five characters are consumed and the x is left to the caller; trailing text is no error at this
// level.
TEST(EngineNumberParseTest, ReadDecimalRealOverflowIsInfinite) {
  uint32_t consumed;
  double value;
  ASSERT_TRUE(ZnUtilReadDecimalReal("1e999x", 6, &consumed, &value));
  EXPECT_EQ(consumed, 5u);
  EXPECT_TRUE(std::isinf(value));
}

struct PointCase {
  const char* text;
  bool ok;
  int16_t x;
  int16_t y;
};

// Both fields round (1.5 gives 2, 2.4 gives 2) and are then cut to 16 bits without a range check:
// 65537 - 65536 = 1, and -65537 gives -1. The two fields are not treated alike, since an empty
// first one reads as 0 but an empty second one fails. A third field is refused as well.
TEST(EngineNumberParseTest, PointTable) {
  const PointCase cases[] = {
      {"1,2", true, 1, 2},
      {"1 , 2", true, 1, 2},
      {" -3,4 ", true, -3, 4},
      {"1.5,2.4", true, 2, 2},
      {"1,", false, 0, 0},
      {",2", true, 0, 2},  // an empty first field reads as 0
      {"1", false, 0, 0},
      {"1,2,3", false, 0, 0},
      {"a,b", false, 0, 0},
      {"65537,-65537", true, 1, -1},
  };
  for (const PointCase& c : cases) {
    int16_t x = 99, y = 99;
    EXPECT_EQ(ZnUtilCharsToPoint(Ref(c.text), &x, &y), c.ok) << "'" << c.text << "'";
    // The string forms are run only for text that the character form accepts, and must give the
    // same coordinates.
    if (!c.ok) continue;
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
    Held string(MakeString(c.text));
    // Resetting to 99 keeps the results of the call before from passing for those of the next.
    x = y = 99;
    EXPECT_TRUE(ZnUtilStringToPoint(string.get(), &x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    x = y = 99;
    EXPECT_TRUE(ZnUtilStringToPointValue(string.get(), &x, &y));
    EXPECT_EQ(x, c.x);
  }
}

// Exactly four fields are needed: three, an empty fourth and a fifth all fail. Fractions round, so
// 4.5 becomes 5.
TEST(EngineNumberParseTest, FourIntegersAndRectangles) {
  int32_t a, b, c, d;
  EXPECT_TRUE(ZnUtilCharsToFourIntegers(Ref("1, 2 ,3,4.5"), &a, &b, &c, &d));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 5);
  EXPECT_FALSE(ZnUtilCharsToFourIntegers(Ref("1,2,3"), &a, &b, &c, &d));
  EXPECT_FALSE(ZnUtilCharsToFourIntegers(Ref("1,2,3,"), &a, &b, &c, &d));
  EXPECT_FALSE(ZnUtilCharsToFourIntegers(Ref("1,2,3,4,5"), &a, &b, &c, &d));

  Held text(MakeString("10,20,70000,-70000"));
  int16_t left, top, right, bottom;
  // The 16-bit form keeps the low 16 bits of each side: 70000 becomes 4464 and -70000 becomes
  // -4464. The 32-bit form below returns both unchanged.
  ASSERT_TRUE(ZnUtilStringToRectangle(text.get(), &left, &top, &right, &bottom));
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(right, static_cast<int16_t>(70000 - 65536));
  EXPECT_EQ(bottom, static_cast<int16_t>(-70000 + 131072));
  ASSERT_TRUE(ZnUtilStringToRectangle32(text.get(), &a, &b, &c, &d));
  EXPECT_EQ(c, 70000);
  EXPECT_EQ(d, -70000);
}

// Unlike the coordinates of a point, these values are refused when out of range instead of being
// cut. Fractions round to the nearest whole number, so "12.5" gives 13, and the string forms also
// ignore blanks at both ends.
TEST(EngineNumberParseTest, SixteenBitValuesAreRangeChecked) {
  int16_t i16;
  uint16_t u16;
  EXPECT_TRUE(ZnUtilCharsToInt16(Ref("-32768"), &i16));
  EXPECT_EQ(i16, -32768);
  EXPECT_TRUE(ZnUtilCharsToInt16(Ref("12.5"), &i16));
  EXPECT_EQ(i16, 13);
  EXPECT_FALSE(ZnUtilCharsToInt16(Ref("32768"), &i16));
  EXPECT_TRUE(ZnUtilCharsToUInt16(Ref("65535"), &u16));
  EXPECT_EQ(u16, 65535);
  EXPECT_FALSE(ZnUtilCharsToUInt16(Ref("65536"), &u16));
  EXPECT_FALSE(ZnUtilCharsToUInt16(Ref("-1"), &u16));
  Held text(MakeString(" 7.6 "));
  EXPECT_TRUE(ZnUtilStringToInt16(text.get(), &i16));
  EXPECT_EQ(i16, 8);
  EXPECT_TRUE(ZnUtilStringToUInt16(text.get(), &u16));
  EXPECT_EQ(u16, 8);
}

// Letter case does not matter, but the text must be the whole word: a trailing blank, a missing
// letter or an extra one is refused.
TEST(EngineNumberParseTest, BooleanTable) {
  struct {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {{"TRUE", true, true}, {"False", true, false}, {"true", true, true}, {"yes", false, false},
               {"true ", false, false}, {"fals", false, false}, {"", false, false}, {"falsey", false, false}};
  for (const auto& c : cases) {
    // Starting from the opposite value shows that the converter really writes its result.
    bool value = !c.value;
    EXPECT_EQ(ZnUtilCharsToBoolean(Ref(c.text), &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(EngineNumberParseTest, StringWrappers) {
  int32_t i;
  uint32_t u;
  double real;
  {
    // Blanks at both ends and the 0x prefix are accepted by the 32-bit form.
    Held text(MakeString(" 0x7FFFFFFF "));
    EXPECT_TRUE(ZnUtilStringToInt32(text.get(), &i));
    EXPECT_EQ(i, 2147483647);
  }
  {
    Held text(MakeString("3.5"));
    // This conversion does not round, unlike the 16-bit ones: a fraction that is not zero makes it
    // fail, while the same string still reads as a real.
    EXPECT_FALSE(ZnUtilStringToInt32(text.get(), &i));
    EXPECT_TRUE(ZnUtilStringToReal(text.get(), &real));
    EXPECT_EQ(real, 3.5);
  }
  {
    Held text(MakeString("0xFFFFFFFF"));
    // The same digits that give -1 as a signed integer keep all 32 bits here.
    EXPECT_TRUE(ZnUtilStringToUInt32(text.get(), &u));
    EXPECT_EQ(u, 0xFFFFFFFFu);
  }
  {
    // A UTF-16 string is read through its native characters.
    Held text(MakeUnicodeString(u" 12\u2003"));
    // The wide space after the digits is not skipped as a blank, so it makes the whole text fail.
    EXPECT_FALSE(ZnUtilStringToInt32(text.get(), &i));
    Held good(MakeUnicodeString(u"\u00e9"));
    EXPECT_FALSE(ZnUtilStringToInt32(good.get(), &i));
    Held number(MakeUnicodeString(u"-77"));
    EXPECT_TRUE(ZnUtilStringToInt32(number.get(), &i));
    EXPECT_EQ(i, -77);
  }
  {
    Held text(MakeString("12 abc"));
    // Here the number may be followed by other text as long as a blank comes between.
    EXPECT_TRUE(ZnUtilStringToNumber(text.get(), &i));
    EXPECT_EQ(i, 12);
    Held glued(MakeString("12abc"));
    EXPECT_FALSE(ZnUtilStringToNumber(glued.get(), &i));
  }
}

// This is stricter than ZnUtilCharsToReal: blanks may lead but not trail, so "1e3 " fails, and
// "0x10" is refused where the other reader gives 16.
TEST(EngineNumberParseTest, StringToRealReadsDecimalTextOnly) {
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.25", true, 1.25}, {"  -1e3", true, -1000}, {"1e3 ", false, 0}, {"", false, 0},
               {"nan", false, 0},   {"inf", false, 0},       {"0x10", false, 0}, {"1,5", false, 0}};
  for (const auto& c : cases) {
    Held text(MakeString(c.text));
    double value = 0;
    EXPECT_EQ(ZnUtilStringToReal(text.get(), &value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// This reader covers the full signed range, including -2147483648, which ZnUtilParseInteger
// refuses. It takes decimal digits only, with leading blanks and a sign allowed but no trailing
// blank. 4294967296 is there because its low 32 bits are zero, so a check made after cutting would
// let it through as 0; the twenty nines do not fit in 64 bits either.
TEST(EngineNumberParseTest, StringToDecimalTable) {
  struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
               {"-2147483649", false, 0},         {"4294967296", false, 0},        {" +12", true, 12},
               {"12 ", false, 0},                 {"", false, 0},                  {"-", false, 0},
               {"0x10", false, 0},                {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    Held text(MakeString(c.text));
    int32_t value = 0;
    EXPECT_EQ(ZnUtilStringToDecimal(text.get(), &value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
