// Number-format patterns and real numbers formatted under them.
#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "test_values.h"

namespace {

// The string is sized before the copy, so exactly the counted native characters arrive and no
// terminator is relied on.
std::string Text(ZnStringRef string) {
  uint32_t length = ZnStringGetLength(string);
  std::string text(length, '\0');
  ZnStringGetNativeChars(string, 0, length, text.data());
  return text;
}

// A failed call is recorded by EXPECT_TRUE and the test goes on. The null check turns a missing
// result into an empty std::string, so Text never gets a null reference and a table row fails with
// its own message.
std::string Format(double value, uint16_t width, uint16_t trailing, uint16_t forced) {
  Held text;
  EXPECT_TRUE(ZnUtilFormatReal(value, width, trailing, forced, text.out()));
  return text.get() == nullptr ? std::string() : Text(text.get());
}

// Width is the length of the whole pattern, so "0.######" gives 8, though a closing point is left
// out ("0." gives 1). After the point, leading characters other than # count as forced digits, as
// the x in "0.x#" shows, and the # marks that follow add to trailing only. A 0 behind a # ends the
// count, so "0.#0#" gives trailing 1 and forced 0 while its width stays 5.
TEST(EngineNumberFormatTest, ParsePatternTable) {
  struct {
    const char* pattern;
    uint16_t width, trailing, forced;
  } cases[] = {
      {"0.######", 8, 6, 0}, {"00.00", 5, 2, 2}, {"0.", 1, 0, 0},   {"#.##0", 5, 2, 0},
      {"0.00##", 6, 4, 2},   {"000", 3, 0, 0},   {"", 0, 0, 0},     {".", 0, 0, 0},
      {"0.#0#", 5, 1, 0},    {"0.x#", 4, 2, 1},
  };
  for (const auto& c : cases) {
    Held pattern(MakeString(c.pattern));
    // No row expects 99, so an output that the parser leaves unwritten fails the comparison.
    uint16_t width = 99, trailing = 99, forced = 99;
    ZnUtilParseNumberFormat(pattern.get(), &width, &trailing, &forced);
    EXPECT_EQ(width, c.width) << c.pattern;
    EXPECT_EQ(trailing, c.trailing) << c.pattern;
    EXPECT_EQ(forced, c.forced) << c.pattern;
  }
}

// The middle dot counts as one character of the width: dot, 0, point, 0 and # make 5.
TEST(EngineNumberFormatTest, ParsePatternOfUnicodeText) {
  Held pattern(MakeUnicodeString(u"\u00b70.0#"));
  uint16_t width, trailing, forced;
  ZnUtilParseNumberFormat(pattern.get(), &width, &trailing, &forced);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(trailing, 2);
  EXPECT_EQ(forced, 1);
}

// The whole part gets width - trailing - 1 zeros, the 1 being the point: 8,6 gives one zero, and
// 3,0 gives "00". If nothing is left, as with 2,2, the pattern starts at the point. Forced digits
// are capped at trailing, so 4,1,5 gives "00.0". This is no exact inverse of the parser: "000"
// parses to 3,0,0, which comes back as "00".
TEST(EngineNumberFormatTest, FormatPatternTable) {
  struct {
    uint16_t width, trailing, forced;
    const char* pattern;
  } cases[] = {
      {8, 6, 0, "0.######"}, {5, 2, 2, "00.00"}, {1, 0, 0, ""},   {6, 4, 2, "0.00##"},
      {3, 0, 0, "00"},       {2, 2, 1, ".0#"},   {0, 0, 0, ""},   {4, 1, 5, "00.0"},
  };
  for (const auto& c : cases) {
    Held pattern;
    ASSERT_TRUE(ZnUtilFormatNumberFormat(c.width, c.trailing, c.forced, pattern.out()));
    EXPECT_EQ(Text(pattern.get()), c.pattern) << c.width << "," << c.trailing << "," << c.forced;
  }
}

TEST(EngineNumberFormatTest, FormatRealTable) {
  struct {
    double value;
    uint16_t width, trailing, forced;
    const char* text;
  } cases[] = {
      {1.5, 8, 6, 0, "1.5"},
      {3, 8, 6, 0, "3"},
      {0.1 + 0.2, 8, 6, 0, "0.3"},
      {-1e-20, 8, 6, 0, "0"},
      {1.0 / 3.0, 8, 6, 0, "0.333333"},
      {1234567.891, 8, 6, 0, "1234567.891"},
      {-1.5, 8, 6, 0, "-1.5"},
      {-0.0, 8, 6, 0, "0"},
      {2147483647, 8, 6, 0, "2147483647"},
      {1.5, 5, 2, 2, "01.50"},
      {100, 8, 6, 0, "100"},
      {-0.001, 4, 2, 0, "0"},
      {3.7, 3, 0, 0, "004"},
      {3.7, 1, 0, 0, "4"},
      // The C runtime's rounding: glibc rounds halves to even.
      {2.5, 1, 0, 0, "2"},
      {3.5, 1, 0, 0, "4"},
      {0.125, 1, 2, 0, "0.12"},
      // The zero band ends at -2.220446049250313e-15.
      {-2.220446049250313e-15, 20, 18, 0, "0"},
      {-2e-15, 20, 18, 0, "0"},
      {-3e-15, 20, 18, 0, "-0.000000000000003"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.value, c.width, c.trailing, c.forced), c.text)
        << c.value << " with " << c.width << "," << c.trailing << "," << c.forced;
  }
}

// The numeric value comes back equal to the double that was formatted, and the string is
// immutable, so no edit can part the text from its number.
TEST(EngineNumberFormatTest, FormattedStringKeepsTheNumber) {
  Held text;
  ASSERT_TRUE(ZnUtilFormatReal(0.1, 8, 6, 0, text.out()));
  double cached = 0;
  ASSERT_TRUE(ZnStringGetNumericValue(text.get(), &cached));
  EXPECT_EQ(cached, 0.1);
  EXPECT_FALSE(ZnStringIsMutable(text.get()));
}

// The field is padded to 1000 characters as zeros followed by "1.500000"; trimming then takes five
// zeros. That leaves 995 characters, with the 1 at index 992.
TEST(EngineNumberFormatTest, VeryWideFieldsAndPrecisionsFit) {
  std::string wide = Format(1.5, 1000, 6, 0);
  ASSERT_EQ(wide.size(), 995u);
  EXPECT_EQ(wide.substr(wide.size() - 3), "1.5");
  EXPECT_EQ(wide.find_first_not_of('0'), 992u);

  // All 1000 fraction digits are forced, so nothing is trimmed: "0." and 1000 digits make 1002.
  std::string precise = Format(0.5, 8, 1000, 1000);
  ASSERT_EQ(precise.size(), 1002u);
  EXPECT_EQ(precise.substr(0, 3), "0.5");

  std::string huge = Format(1e308, 8, 6, 0);
  EXPECT_EQ(huge.size(), 309u);
  EXPECT_EQ(huge[0], '1');

  // Sign, 309 whole digits, point and 65535 forced digits already exceed the width of 65535, so no
  // padding is added.
  std::string widest = Format(-1e308, 65535, 65535, 65535);
  EXPECT_EQ(widest.size(), 1 + 309 + 1 + 65535u);
  EXPECT_EQ(widest[0], '-');
}

// Zero padding does not apply to infinities; the field of 8 is filled with five blanks. The C
// library may print a sign or extra text for NaN, so only a non-empty result is asked for.
TEST(EngineNumberFormatTest, NonFiniteValuesFormat) {
  EXPECT_EQ(Format(INFINITY, 8, 6, 0), "     inf");
  EXPECT_EQ(Format(-INFINITY, 1, 6, 0), "-inf");
  EXPECT_FALSE(Format(NAN, 1, 6, 0).empty());
}

// The caller owns the buffer and passes its address and capacity, because a call may replace both.
// A null buffer with capacity 0 is a valid start. Whatever pointer is held after the last call
// must be given to ZnMemoryDeallocate once.
TEST(EngineNumberFormatTest, FormatRealToBufferReplacesAndGrowsItsBuffer) {
  char* buffer = nullptr;
  uint32_t capacity = 0;
  uint32_t length = 0;
  ASSERT_TRUE(ZnUtilFormatRealToBuffer(&buffer, &capacity, 1.5, 5, 2, 2, &length));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(capacity, kZnNumberFormatMinimumBuffer);
  EXPECT_EQ(length, 5u);
  EXPECT_STREQ(buffer, "01.50");

  // A buffer smaller than the minimum is replaced (and the old one freed).
  void* small;
  // The block has to come from ZnMemoryAllocate because the formatter frees it; an array on the
  // stack could not be passed here.
  ASSERT_TRUE(ZnMemoryAllocate(16, &small));
  char* small_buffer = static_cast<char*>(small);
  uint32_t small_capacity = 16;
  ASSERT_TRUE(ZnUtilFormatRealToBuffer(&small_buffer, &small_capacity, 2, 8, 6, 0, &length));
  EXPECT_EQ(small_capacity, kZnNumberFormatMinimumBuffer);
  EXPECT_STREQ(small_buffer, "2");
  ZnMemoryDeallocate(small_buffer);

  // This goes on with the buffer of the first call. The length leaves out the terminator, so 2000
  // characters need a capacity above 2000.
  ASSERT_TRUE(ZnUtilFormatRealToBuffer(&buffer, &capacity, 7, 2000, 0, 0, &length));
  EXPECT_EQ(length, 2000u);
  EXPECT_GT(capacity, 2000u);
  EXPECT_EQ(std::strlen(buffer), 2000u);
  EXPECT_EQ(buffer[1999], '7');
  ZnMemoryDeallocate(buffer);
}

// Zeros are removed from the end until the forced digits remain, and the point goes with the last
// fraction digit. Text without a point keeps its zeros ("100"), and trailing 0 means no trimming
// at all ("1.000"). The sign is left alone, so "-0.00" becomes "-0".
TEST(EngineNumberFormatTest, TrimFractionTable) {
  struct {
    const char* before;
    uint16_t trailing, forced;
    const char* after;
  } cases[] = {
      {"1.500", 3, 1, "1.5"}, {"1.000", 3, 0, "1"},    {"1.000", 3, 2, "1.00"}, {"100", 2, 0, "100"},
      {"1.000", 0, 0, "1.000"}, {"10.10", 2, 0, "10.1"}, {"0.00", 2, 0, "0"},     {"-0.00", 2, 0, "-0"},
  };
  for (const auto& c : cases) {
    char text[32];
    // Trimming writes into the text, so each literal is copied to a writable array first.
    std::strcpy(text, c.before);
    ZnUtilTrimFraction(text, c.trailing, c.forced);
    EXPECT_STREQ(text, c.after) << c.before;
  }
}

}  // namespace

// Whole numbers take a shortcut past snprintf; it must give exactly what the
// general formatting gives, padding and signs included.
TEST(EngineNumberFormatTest, WholeNumbersMatchTheGeneralFormatting) {
  // Negative zero must stay out of this list: snprintf prints its sign and trimming keeps it,
  // whereas Format gives "0".
  const double values[] = {0, 1, -1, 7, 10, -10, 99, 100, 12345, -98765, 1234567, 99999999, 123456789012345.0,
                           -123456789012345.0, 1e15, -1e15, 4503599627370496.0};
  const uint16_t formats[][3] = {{8, 6, 0}, {1, 1, 0}, {8, 2, 0}, {3, 1, 0}, {12, 3, 0}, {0, 6, 0}, {8, 6, 2},
                                 {8, 0, 0}, {2, 0, 0}};
  for (double value : values) {
    for (const auto& f : formats) {
      char expected[512];
      // The expected text is built in the same two steps, pad and then trim. For -10 under 8,2,0
      // that is "-0010.00" and then "-0010", with the zeros behind the sign.
      std::snprintf(expected, sizeof expected, "%0*.*f", f[0], f[1], value);
      ZnUtilTrimFraction(expected, f[1], f[2]);
      EXPECT_EQ(Format(value, f[0], f[1], f[2]), expected) << value << " " << f[0] << "." << f[1] << "." << f[2];
    }
  }
}

// Whole numbers of every length up to 15 digits, either sign, come out as
// their plain digits, and a width wider than the field pads them as
// snprintf does.
TEST(EngineNumberFormatTest, WholeNumbersOfEveryLength) {
  int64_t power = 1;
  for (int digits = 1; digits <= 15; ++digits, power *= 10) {
    // These sit on both sides of each change of length: for power 100 they are 100, 99, 101, 900,
    // -100 and -999.
    for (int64_t whole : {power, power - 1, power + 1, 9 * power, -power, 1 - 10 * power}) {
      if (whole > 999999999999999 || whole < -999999999999999) continue;
      SCOPED_TRACE(whole);
      // Even one digit with six decimals fills the width of 8 ("7.000000"), so padding can never
      // show here.
      EXPECT_EQ(Format(static_cast<double>(whole), 8, 6, 0), std::to_string(whole));
      for (uint16_t width : {uint16_t{5}, uint16_t{9}, uint16_t{17}, uint16_t{20}}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%0*.*f", width, 2, static_cast<double>(whole));
        ZnUtilTrimFraction(expected, 2, 0);
        EXPECT_EQ(Format(static_cast<double>(whole), width, 2, 0), expected) << width;
      }
    }
  }
}

// ZnUtilFormatsAsWholeNumber answers only for values whose text is the
// plain decimal form of that whole number (it may leave a plain text to the
// formatting), and does answer for whole numbers under the default format.
TEST(EngineNumberFormatTest, FormatsAsWholeNumberAgreesWithTheText) {
  // The check runs one way only: a true answer must match the text, while a false answer is
  // accepted for any value in the table. The calls below the loop pin down which answers are
  // required.
  const double values[] = {0, -0.0, 1, -1, 7, 10, -10, 12345, 2147483647.0, -2147483648.0, 2147483648.0,
                           1e15, -1e15, 0.5, -1e-16, 2.0000000001, 1e300};
  const uint16_t formats[][3] = {{8, 6, 0}, {1, 1, 0}, {8, 2, 0}, {12, 3, 0}, {0, 6, 0}, {8, 6, 2}, {8, 0, 0}};
  for (double value : values) {
    for (const auto& f : formats) {
      int64_t whole = 0;
      if (ZnUtilFormatsAsWholeNumber(value, f[0], f[1], f[2], &whole)) {
        EXPECT_EQ(Format(value, f[0], f[1], f[2]), std::to_string(whole))
            << value << " " << f[0] << "." << f[1] << "." << f[2];
      }
    }
  }
  int64_t whole = 0;
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(-12345, 8, 6, 0, &whole));
  EXPECT_EQ(whole, -12345);
  // The value lies in the band that formats as "0", so it counts as the whole number 0 although it
  // is not whole.
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(-1e-16, 8, 6, 0, &whole));
  EXPECT_EQ(whole, 0);
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(0.5, 8, 6, 0, &whole));
  // Forced digits keep a fraction in the text, so it cannot be plain.
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(5, 8, 2, 2, &whole));
  // A field narrower than the width is padded with zeros: no plain text.
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(7, 4, 2, 0, &whole));
  // "7.00" fills a width of 4 exactly; a width of 5 would give "07".
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(7, 5, 2, 0, &whole));
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(12345, 8, 2, 0, &whole));
  // "12345.00" has 8 characters, "1234.00" only 7, so the second would be padded.
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(1234, 8, 2, 0, &whole));
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(-12, 6, 2, 0, &whole));
  // The sign takes a place in the field: "-12.00" has 6 characters.
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(-12, 7, 2, 0, &whole));
  EXPECT_TRUE(ZnUtilFormatsAsWholeNumber(123456789012345, 17, 1, 0, &whole));
  // Fifteen digits, the point and one decimal make 17, so 18 is the first width that pads.
  EXPECT_FALSE(ZnUtilFormatsAsWholeNumber(123456789012345, 18, 1, 0, &whole));
}
