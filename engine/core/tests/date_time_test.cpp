// Tests of the date layer's calendar, formatter and parser.

#include "engine/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "date_test_support.h"
#include "test_values.h"

namespace {

using DateTimeTest = DateTestBase;

// A Tuesday afternoon picked by its numbers: month, day, minute and second have one digit, so
// padded and unpadded forms differ, and hour 14 reads 2 PM on a twelve-hour clock. The last field
// is the zone in minutes, zero here.
constexpr ZnDateTime kSample = {2024, 3, 5, 14, 7, 9, 0};

TEST_F(DateTimeTest, EnglishLocaleHoldsTheFortySevenStrings) {
  // The position in this array is the index into strings: 0 to 13 are weekday names, 14 to 37
  // month names, 38 to 40 date formats, 41 to 44 time formats, 45 and 46 the designators. The
  // literals 39, 40 and 42 to 44 in the loop below depend on this order.
  static const char* const kExpected[kZnDateLocaleStringCount] = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
      "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
      "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December",
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
      "^%#m/%#d/%y", "%a, %b %#d, %#Y", "%A, %B %#d, %#Y", "!%#I:%M %p", "!%#I:%M:%S %p", "!%H:%M",
      "!%H:%M:%S", "AM", "PM"};
  const ZnDateLocale* english = ZnDateGetEnglishLocale();
  const ZnDateLocale* system = ZnDateGetSystemLocale();
  ASSERT_NE(english, nullptr);
  ASSERT_NE(system, nullptr);
  // Under LANG=C both locales hold nearly the same strings, yet they have to be two separate
  // objects.
  EXPECT_NE(english, system);
  for (uint32_t i = 0; i < kZnDateLocaleStringCount; ++i) {
    EXPECT_EQ(Text(english->strings[i]), kExpected[i]) << i;
    // The system's US English writes years of four digits and has one time
    // picture for the three long time forms.
    const char* system_expected = i == 39   ? "%a, %b %#d, %Y"
                                  : i == 40 ? "%A, %B %#d, %Y"
                                  : i >= 42 && i <= 44 ? "!%#I:%M:%S %p"
                                                       : kExpected[i];
    EXPECT_EQ(Text(system->strings[i]), system_expected) << i;
  }
  EXPECT_EQ(Text(ZnDateGetInternetFormat()), "!%a, %#d %b %Y %H:%M:%S %z");
  EXPECT_EQ(Text(ZnDateGetItemsFormat()), "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w");
}

// SetUp has already initialised the layer, so there is something to tear down. The second of the
// two calls in a row runs on a live layer and must succeed as well, which SetUp relies on, since
// no fixture code finalises between tests.
TEST_F(DateTimeTest, InitialiseAgainAfterFinaliseRebuilds) {
  ZnDateFinalize();
  EXPECT_EQ(ZnDateGetEnglishLocale(), nullptr);
  ASSERT_TRUE(ZnDateInitialize());
  ASSERT_TRUE(ZnDateInitialize());
  ASSERT_NE(ZnDateGetEnglishLocale(), nullptr);
  EXPECT_EQ(Text(ZnDateGetEnglishLocale()->strings[kZnDateLocalePmDesignator]), "PM");
}

// The leading "!" and "^" of the stored formats steer parsing only and leave nothing in the
// output: "!%H:%M" gives "14:07".
TEST_F(DateTimeTest, FormatsTheSampleInEveryLocaleFormat) {
  const ZnDateLocale* english = ZnDateGetEnglishLocale();
  struct Row {
    uint32_t index;
    const char* expected;
  };
  static const Row kRows[] = {
      {kZnDateLocaleShortDateFormat, "3/5/24"},       {kZnDateLocaleAbbreviatedDateFormat, "Tue, Mar 5, 2024"},
      {kZnDateLocaleLongDateFormat, "Tuesday, March 5, 2024"},
      {kZnDateLocaleShortTime12Format, "2:07 PM"},    {kZnDateLocaleLongTime12Format, "2:07:09 PM"},
      {kZnDateLocaleShortTime24Format, "14:07"},      {kZnDateLocaleLongTime24Format, "14:07:09"},
  };
  for (const Row& row : kRows) {
    Held out;
    ASSERT_TRUE(ZnDateFormat(kSample, english, english->strings[row.index], out.out()));
    EXPECT_EQ(Text(out.get()), row.expected) << row.index;
  }
  Held out;
  ASSERT_TRUE(ZnDateFormat(kSample, english, ZnDateGetInternetFormat(), out.out()));
  EXPECT_EQ(Text(out.get()), "Tue, 5 Mar 2024 14:07:09 +0000");
  out.reset();
  // The seventh item is the weekday counted from Sunday as 1, so a Tuesday ends the list with 3.
  ASSERT_TRUE(ZnDateFormat(kSample, english, ZnDateGetItemsFormat(), out.out()));
  EXPECT_EQ(Text(out.get()), "2024,3,5,14,7,9,3");
}

// Zntwelvehourtime is a global that each row overwrites; TearDown puts the saved value back, so
// the last row's false does not reach the next test.
TEST_F(DateTimeTest, TwelveHourFlagPicksTheTimeFormats) {
  ZnExecContext context;
  struct Row {
    bool twelve;
    int32_t code;
    const char* expected;
  };
  static const Row kRows[] = {
      {true, kZnDateFormTime, "2:07 PM"},          {true, kZnDateFormShortTime, "2:07 PM"},
      {true, kZnDateFormAbbreviatedTime, "2:07 PM"}, {true, kZnDateFormLongTime, "2:07:09 PM"},
      {false, kZnDateFormTime, "14:07"},           {false, kZnDateFormLongTime, "14:07:09"},
  };
  for (const Row& row : kRows) {
    Zntwelvehourtime = row.twelve;
    ZnStringRef format = nullptr;
    const ZnDateLocale* locale = nullptr;
    // The format comes back with the locale it belongs to, and both go on to ZnDateFormat
    // together. The pointers start as null so that a call which fills in nothing is caught here.
    EXPECT_TRUE(ZnDateGetFormatForCode(context, row.code, &format, &locale));
    ASSERT_NE(format, nullptr);
    Held out;
    ASSERT_TRUE(ZnDateFormat(kSample, locale, format, out.out()));
    EXPECT_EQ(Text(out.get()), row.expected) << row.code << " " << row.twelve;
  }
}

TEST_F(DateTimeTest, FormatConversions) {
  struct Row {
    ZnDateTime record;
    const char* format;
    const char* expected;
  };
  static const Row kRows[] = {
      {{2024, 3, 5, 0, 5, 6, 0}, "%I|%#I|%J|%#J|%H|%#H", "12|12|00|0|00|0"},
      {{2024, 3, 5, 12, 5, 6, 0}, "%I %p|%J", "12 PM|00"},
      {{2024, 3, 5, 11, 5, 6, 0}, "%I %p", "11 AM"},
      {{5, 1, 2, 3, 4, 5, 0}, "%Y|%#Y|%y|%#y", "0005|5|05|5"},
      {{2024, 3, 5, 1, 2, 3, 0}, "%d.%m %M:%S|%#d.%#m %#M:%#S", "05.03 02:03|5.3 2:3"},
      {{2024, 3, 5, 1, 2, 3, 0}, "100%% %Q%w", "100% 3"},
      {{2024, 3, 5, 1, 2, 3, 330}, "%z", "+0530"},
      {{2024, 3, 5, 1, 2, 3, -300}, "%z", "-0500"},
      {{2024, 3, 5, 1, 2, 3, -90}, "%z", "-0130"},
      {{2024, 3, 5, 1, 2, 3, 0}, "^x%", "x"},
      {{2024, 3, 5, 1, 2, 3, 0}, "!%A %a %B %b", "Tuesday Tue March Mar"},
  };
  for (const Row& row : kRows) EXPECT_EQ(Format(row.record, row.format), row.expected) << row.format;
}

TEST_F(DateTimeTest, LeapYearsAndValidity) {
  struct Row {
    int32_t year;
    bool leap;
  };
  static const Row kRows[] = {{2000, true}, {2024, true}, {1900, false}, {2023, false}, {2100, false}, {1600, true}};
  for (const Row& row : kRows) {
    EXPECT_EQ(ZnDateIsLeapYear(row.year), row.leap) << row.year;
    // 29 February exists just in leap years, so validity has to agree with ZnDateIsLeapYear. 1900
    // and 2100 divide by 100 but not by 400 and are common years; 1600 and 2000 divide by 400 and
    // are leap years.
    EXPECT_EQ(ZnDateIsValid({row.year, 2, 29, 0, 0, 0, 0}), row.leap) << row.year;
    EXPECT_TRUE(ZnDateIsValid({row.year, 2, 28, 23, 59, 59, 0}));
  }
  // Each record has one field just outside its range, so a missing bound shows up by itself.
  // Second 60 is refused, which means leap seconds are not representable.
  static const ZnDateTime kInvalid[] = {{2024, 0, 1, 0, 0, 0, 0},  {2024, 13, 1, 0, 0, 0, 0},
                                        {2024, 4, 31, 0, 0, 0, 0}, {2024, 4, 0, 0, 0, 0, 0},
                                        {2024, 4, 1, 24, 0, 0, 0}, {2024, 4, 1, 0, 60, 0, 0},
                                        {2024, 4, 1, 0, 0, 60, 0}, {2024, 4, 1, -1, 0, 0, 0}};
  for (const ZnDateTime& record : kInvalid) EXPECT_FALSE(ZnDateIsValid(record));
}

TEST_F(DateTimeTest, Weekdays) {
  struct Row {
    ZnDateTime record;
    int32_t weekday;
  };
  // Sunday is 1 and Saturday 7: 1 January 2000 was a Saturday, 1 January 1970 a Thursday. The 2024
  // and 1600 rows lie on or after a leap day, where an error in counting leap years would move the
  // result.
  static const Row kRows[] = {{{2024, 3, 5, 0, 0, 0, 0}, 3},  {{2000, 1, 1, 0, 0, 0, 0}, 7},
                              {{1970, 1, 1, 0, 0, 0, 0}, 5},  {{2024, 1, 1, 0, 0, 0, 0}, 2},
                              {{2024, 2, 29, 0, 0, 0, 0}, 5}, {{2025, 1, 1, 0, 0, 0, 0}, 4},
                              {{1600, 3, 1, 0, 0, 0, 0}, 4}};
  for (const Row& row : kRows) EXPECT_EQ(ZnDateWeekday(row.record), row.weekday) << row.record.year;
  // Years far before the era still give 1 to 7.
  const int32_t weekday = ZnDateWeekday({-400000, 1, 1, 0, 0, 0, 0});
  // In C++ the remainder of a negative number is zero or negative, so a bare % 7 on a negative day
  // count would fall below 1.
  EXPECT_GE(weekday, 1);
  EXPECT_LE(weekday, 7);
}

TEST_F(DateTimeTest, NormaliseCarriesAndBorrows) {
  struct Row {
    ZnDateTime in;
    ZnDateTime out;
  };
  // Months carry into years first, and days are then counted from the month reached. Month 0 is
  // December of the year before, so month -11 of 2024 is January 2023 and -12 is December 2022.
  // Day 0 is the last day of the month before: 2023 has 365 days, so day -364 of January 2024 is 1
  // January 2023 and day -365 is 31 December 2022.
  static const Row kRows[] = {
      {{2024, 13, 1, 0, 0, 0, 0}, {2025, 1, 1, 0, 0, 0, 0}},
      {{2024, 3, 0, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 0}},
      {{2023, 3, 0, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0, 0}},
      {{2024, 0, 15, 0, 0, 0, 60}, {2023, 12, 15, 0, 0, 0, 60}},
      {{2024, 1, 1, 0, 0, -1, 0}, {2023, 12, 31, 23, 59, 59, 0}},
      {{2024, 1, 1, 0, -61, 0, 0}, {2023, 12, 31, 22, 59, 0, 0}},
      {{2024, 12, 31, 23, 59, 60, 0}, {2025, 1, 1, 0, 0, 0, 0}},
      {{2024, 2, 30, 0, 0, 0, 0}, {2024, 3, 1, 0, 0, 0, 0}},
      {{2024, 1, 366, 0, 0, 0, 0}, {2024, 12, 31, 0, 0, 0, 0}},
      {{2024, 1, -365, 0, 0, 0, 0}, {2022, 12, 31, 0, 0, 0, 0}},
      {{2024, 25, 1, 48, 0, 0, 0}, {2026, 1, 3, 0, 0, 0, 0}},
      {{2024, -11, 1, 0, 0, 0, 0}, {2023, 1, 1, 0, 0, 0, 0}},
      {{2024, -12, 1, 0, 0, 0, 0}, {2022, 12, 1, 0, 0, 0, 0}},
  };
  for (const Row& row : kRows) {
    ZnDateTime record = row.in;
    ASSERT_TRUE(ZnDateNormalize(&record));
    EXPECT_EQ(record.year, row.out.year) << row.in.month << "/" << row.in.day;
    EXPECT_EQ(record.month, row.out.month) << row.in.month << "/" << row.in.day;
    EXPECT_EQ(record.day, row.out.day) << row.in.month << "/" << row.in.day;
    EXPECT_EQ(record.hour, row.out.hour);
    EXPECT_EQ(record.minute, row.out.minute);
    EXPECT_EQ(record.second, row.out.second);
    // Carrying moves the date and clock fields only; the zone passes through unchanged, as the row
    // with zone 60 shows.
    EXPECT_EQ(record.zone, row.out.zone);
  }
}

TEST_F(DateTimeTest, NormaliseHugeFieldsNeitherOverflowsNorLoops) {
  // The hours alone add about 89 million days to a day field already at the 32-bit limit, so the
  // sum needs a wider type. The total is about 2.24 billion days, or some 6.1 million years.
  ZnDateTime record = {2000, 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0};
  ASSERT_TRUE(ZnDateNormalize(&record));
  EXPECT_TRUE(ZnDateIsValid(record));
  EXPECT_GT(record.year, 5000000);

  record = {2000, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0};
  ASSERT_TRUE(ZnDateNormalize(&record));
  EXPECT_TRUE(ZnDateIsValid(record));
  // INT32_MIN months are about 178.96 million years back, and the day and time fields take off
  // some 6 million more. Stepping through that a month or a year at a time would take far too
  // long.
  EXPECT_LT(record.year, -178000000);

  // 2^31 - 1 days after 1970-01-01 is 5881580-07-11.
  record = {1970, 1, INT32_MAX, 0, 0, 0, 0};
  ASSERT_TRUE(ZnDateNormalize(&record));
  EXPECT_EQ(record.year, 5881580);
  EXPECT_EQ(record.month, 7);
  // Day 1 is 1 January itself, so day 2^31 - 1 lies 2^31 - 2 days after it, one day before the
  // date named above.
  EXPECT_EQ(record.day, 10);

  // A year that leaves 32 bits fails and leaves the record alone.
  record = {INT32_MAX, 13, 1, 0, 0, 0, 0};
  // Month 13 carries one into a year already at INT32_MAX. The result has to be checked before
  // anything is stored, so that a caller still has its input after a failure.
  EXPECT_FALSE(ZnDateNormalize(&record));
  EXPECT_EQ(record.year, INT32_MAX);
  EXPECT_EQ(record.month, 13);
}

// ---- Parsing ----------------------------------------------------------------

struct ParseRow {
  const char* format;
  const char* text;
  bool permissive;
  // When this is false the three fields below are not compared, and the rows leave them empty.
  bool ok;
  ZnDateTime expected;  // fields not found stay at the sentinel -7
  // Bits for the fields read: 1 is the year, 6 month and day together, 24 hour and minute
  // together, 32 the second. A full date and time gives 63. Weekday and zone have no bit here.
  uint32_t found;
  uint32_t end;
};

constexpr int32_t S = -7;

// Parses each row from position 0 into a fresh record with the English locale. Two-digit years
// below the cutoff belong to the 2000s and the others to the 1900s.
void RunParseRows(const ParseRow* rows, size_t count, uint16_t cutoff = 35) {
  for (size_t i = 0; i < count; ++i) {
    const ParseRow& row = rows[i];
    Held format(MakeString(row.format));
    Held text(MakeString(row.text));
    ZnDateTime record = {S, S, S, S, S, S, S};
    uint32_t position = 0;
    // 64 lies outside the bits the parser reports. It must survive a success, which shows that the
    // bits are added to the caller's value and do not replace it.
    uint32_t found = 64;
    const bool ok = ZnDateParse(ZnDateGetEnglishLocale(), cutoff, row.permissive, format.get(), text.get(),
                                &position, &record, &found);
    SCOPED_TRACE(std::string(row.format) + " on \"" + row.text + "\"");
    // A failed ASSERT returns from this function, so later rows are not run; the trace set above
    // tells which row it was.
    ASSERT_EQ(ok, row.ok);
    if (!ok) {
      EXPECT_EQ(position, 0u);
      EXPECT_EQ(found, 64u);
      // A successful parse without %z sets the zone to 0, so finding the sentinel here shows that
      // the failed parse did not write even that default.
      EXPECT_EQ(record.zone, S);
      continue;
    }
    EXPECT_EQ(record.year, row.expected.year);
    EXPECT_EQ(record.month, row.expected.month);
    EXPECT_EQ(record.day, row.expected.day);
    EXPECT_EQ(record.hour, row.expected.hour);
    EXPECT_EQ(record.minute, row.expected.minute);
    EXPECT_EQ(record.second, row.expected.second);
    EXPECT_EQ(record.zone, row.expected.zone);
    EXPECT_EQ(found, 64u | row.found);
    EXPECT_EQ(position, row.end);
  }
}

TEST_F(DateTimeTest, ParseShortDatesWithTheCenturyCutoff) {
  // With cutoff 35, "34" gives 2034 and "35" gives 1935. The century rule goes by the width read,
  // skipped space included: " 5" is two characters and gives 2005, but " 05" is three and stays
  // year 5, as "0034" stays 34. Text left over after the format is no error; the end position
  // tells where reading stopped.
  static const ParseRow kRows[] = {
      {"^%#m/%#d/%y", "1/2/34", true, true, {2034, 1, 2, S, S, S, 0}, 7, 6},
      {"^%#m/%#d/%y", "1/2/35", true, true, {1935, 1, 2, S, S, S, 0}, 7, 6},
      {"^%#m/%#d/%y", "1/2/0034", true, true, {34, 1, 2, S, S, S, 0}, 7, 8},
      {"^%#m/%#d/%y", "1/2/ 5", true, true, {2005, 1, 2, S, S, S, 0}, 7, 6},
      {"^%#m/%#d/%y", "1/2/ 05", true, true, {5, 1, 2, S, S, S, 0}, 7, 7},
      {"^%#m/%#d/%y", "12/31/99", true, true, {1999, 12, 31, S, S, S, 0}, 7, 8},
      {"^%#m/%#d/%y", "3/5/2024 2:07", true, true, {2024, 3, 5, S, S, S, 0}, 7, 8},
      // The year may be missing in partial mode.
      {"^%#m/%#d/%y", "3/5/", true, true, {S, 3, 5, S, S, S, 0}, 6, 4},
      {"^%#m/%#d/%y", "3/5/x", true, true, {S, 3, 5, S, S, S, 0}, 6, 5},
      {"^%#m/%#d/%y", "3/5/-", true, true, {S, 3, 5, S, S, S, 0}, 6, 5},
      {"!%#m/%#d/%y", "3/5/", true, false, {}, 0, 0},
      {"^%#m/%#d/%y", "3/5/", false, false, {}, 0, 0},
      // "^" allows a mismatch only with one conversion left.
      {"^%#m/%#d/%y", "3/5 24", true, true, {2024, 3, 5, S, S, S, 0}, 7, 6},
      {"^%#m/%#d/%#y", "3/5 24", true, true, {2024, 3, 5, S, S, S, 0}, 7, 6},
      {"^%#m/%#d/%y", "3 5 24", true, false, {}, 0, 0},
      {"^%#m/%#d/%y/%d", "3/5 24", true, false, {}, 0, 0},
      // Without a prefix permissive parsing is lenient as well.
      {"%#m/%#d/%y", "3 5 24", true, true, {2024, 3, 5, S, S, S, 0}, 7, 6},
      {"%#m/%#d/%y", "3 5 24", false, false, {}, 0, 0},
      {"!%#m/%#d/%y", "3 5 24", true, false, {}, 0, 0},
      // A year needs a month; month and day need each other.
      {"%Y", "2024", false, false, {}, 0, 0},
      {"%m", "3", false, false, {}, 0, 0},
      {"%m/%Y", "3/2024", false, false, {}, 0, 0},
      {"%d/%m", "5/3", false, true, {S, 3, 5, S, S, S, 0}, 6, 3},
      // Numbers that do not fit 32 bits are no numbers.
      {"!%#m/%#d", "1/99999999999", false, false, {}, 0, 0},
      {"!%#m/%#d", "1/+2147483647", false, true, {S, 1, 2147483647, S, S, S, 0}, 6, 13},
      {"!%#m/%#d", "1/-2147483648", false, true, {S, 1, INT32_MIN, S, S, S, 0}, 6, 13},
  };
  RunParseRows(kRows, sizeof kRows / sizeof kRows[0]);
}

TEST_F(DateTimeTest, ParseTimesWithDesignators) {
  // 12 AM becomes hour 0, 12 PM stays 12, and other PM hours gain 12. Designators match in either
  // case, and the format's space may match nothing, as in "1:05am". "!" keeps parsing strict even
  // when permissive is set. "!%H:%M" accepts "14:07:09" and stops at 5, so a caller who wants the
  // seconds must try the longer format first.
  static const ParseRow kRows[] = {
      {"!%#I:%M %p", "12:30 AM", true, true, {S, S, S, 0, 30, S, 0}, 24, 8},
      {"!%#I:%M %p", "12:30 PM", true, true, {S, S, S, 12, 30, S, 0}, 24, 8},
      {"!%#I:%M %p", "1:05 pm", true, true, {S, S, S, 13, 5, S, 0}, 24, 7},
      {"!%#I:%M %p", "1:05am", true, true, {S, S, S, 1, 5, S, 0}, 24, 6},
      {"!%#I:%M %p", "1:05", true, false, {}, 0, 0},
      {"!%#I:%M:%S %p", "2:07 PM", true, false, {}, 0, 0},
      {"!%#I:%M:%S %p", "2:07:09 PM", true, true, {S, S, S, 14, 7, 9, 0}, 56, 10},
      {"!%H:%M", "14:07:09", true, true, {S, S, S, 14, 7, S, 0}, 24, 5},
      {"!%H:%M:%S", "  14:07:09", true, true, {S, S, S, 14, 7, 9, 0}, 56, 10},
      // Only spaces are skipped before a conversion.
      {"!%H:%M", "\t14:07", true, false, {}, 0, 0},
      // Format white space skips any white space.
      {"!%H:%M %S", "14:07\t\n 09", true, true, {S, S, S, 14, 7, 9, 0}, 56, 10},
      {"!%H:%M  %S", "14:07 \t 09", true, true, {S, S, S, 14, 7, 9, 0}, 56, 10},
      {"!%H:%M %S", "14:07", true, false, {}, 0, 0},
      // An hour and a minute need each other; a second needs a minute.
      {"!%H", "14", true, false, {}, 0, 0},
      {"!%M:%S", "07:09", true, false, {}, 0, 0},
      {"!%H:%M %z", "14:07 +0530", true, true, {S, S, S, 14, 7, S, 330}, 24, 11},
      {"!%H:%M %z", "14:07 -0130", true, true, {S, S, S, 14, 7, S, -90}, 24, 11},
      {"!%H:%M %Q", "14:07 x", true, false, {}, 0, 0},
  };
  RunParseRows(kRows, sizeof kRows / sizeof kRows[0]);
}

TEST_F(DateTimeTest, ParseNames) {
  // Names match without regard to case. The parser checks no ranges: month 13 comes back as read.
  // Nor is the weekday held against the date: the items row says 1, a Sunday, although month 13 of
  // 2024 begins on a Wednesday.
  static const ParseRow kRows[] = {
      {"%A, %B %#d, %#Y", "Tuesday, March 5, 2024", true, true, {2024, 3, 5, S, S, S, 0}, 7, 22},
      {"%A, %B %#d, %#Y", "tuesday, MARCH 5, 2024", false, true, {2024, 3, 5, S, S, S, 0}, 7, 22},
      // Partial mode tries the other list too.
      {"%A, %B %#d, %#Y", "tue, mar 5, 2024", true, true, {2024, 3, 5, S, S, S, 0}, 7, 16},
      {"%A, %B %#d, %#Y", "tue, mar 5, 2024", false, false, {}, 0, 0},
      {"%a, %b %#d, %#Y", "Tuesday, March 5, 2024", false, false, {}, 0, 0},
      // An unknown weekday is skipped in partial mode, a month is not.
      {"%A, %B %#d, %#Y", "X March 5, 2024", true, true, {2024, 3, 5, S, S, S, 0}, 7, 15},
      {"%A, %B %#d, %#Y", "Tuesday, Marsh 5, 2024", true, false, {}, 0, 0},
      {"!%a, %#d %b %Y %H:%M:%S %z", "Tue, 5 Mar 2024 14:07:09 +0100", false, true,
       {2024, 3, 5, 14, 7, 9, 60}, 63, 30},
      {"!%#Y,%#m,%#d,%#H,%#M,%#S,%#w", "2024,13,1,0,0,0,1", false, true, {2024, 13, 1, 0, 0, 0, 0}, 63, 17},
      {"!%#Y,%#m,%#d,%#H,%#M,%#S,%#w", "2024,3,0", false, false, {}, 0, 0},
  };
  RunParseRows(kRows, sizeof kRows / sizeof kRows[0]);
}

TEST_F(DateTimeTest, ParseStartsAtThePosition) {
  Held format(MakeString("!%H:%M"));
  Held text(MakeString("at 14:07 now"));
  ZnDateTime record = {};
  uint32_t found = 0;
  // Skips "at ". The position is an index into the whole text on the way out too, so the five
  // characters of the time end at 8, not 5.
  uint32_t position = 3;
  ASSERT_TRUE(ZnDateParse(ZnDateGetEnglishLocale(), 35, false, format.get(), text.get(), &position, &record,
                          &found));
  EXPECT_EQ(position, 8u);
  EXPECT_EQ(record.hour, 14);
  // The text has 12 characters, so this start lies beyond its end; the call has to fail and leave
  // the position as it was.
  position = 13;
  EXPECT_FALSE(ZnDateParse(ZnDateGetEnglishLocale(), 35, false, format.get(), text.get(), &position, &record,
                           &found));
  EXPECT_EQ(position, 13u);
}

TEST_F(DateTimeTest, ParseUnicodeText) {
  Held format(MakeString("!%H:%M"));
  // The dash does not fit in one byte, so this string needs wide characters. Parsing must stop in
  // front of it, with the position counted in characters.
  Held text(MakeUnicodeString(u"14:07\u2014"));
  ZnDateTime record = {};
  uint32_t found = 0;
  uint32_t position = 0;
  ASSERT_TRUE(ZnDateParse(ZnDateGetEnglishLocale(), 35, false, format.get(), text.get(), &position, &record,
                          &found));
  EXPECT_EQ(position, 5u);
  EXPECT_EQ(record.minute, 7);
}

TEST_F(DateTimeTest, ParseTimeTriesTheFourFormatsEnglishFirst) {
  ZnExecContext context;
  struct Row {
    const char* text;
    int32_t hour, minute, second;
    uint32_t found, end;
  };
  // A second of -7 is the sentinel: the short forms leave that field unwritten.
  static const Row kRows[] = {
      {"2:07:09 PM", 14, 7, 9, 56, 10}, {"2:07 PM", 14, 7, -7, 24, 7},   {"14:07:09", 14, 7, 9, 56, 8},
      {"14:07", 14, 7, -7, 24, 5},      {"12:00 am", 0, 0, -7, 24, 8},
  };
  // The system locale's four time formats all ask for %p, so there "14:07" and "14:07:09" can be
  // read only through the English formats. The end of 8 for "14:07:09" also shows that the form
  // with seconds wins over the short one, which would stop at 5.
  for (const ZnDateLocale* locale : {ZnDateGetEnglishLocale(), ZnDateGetSystemLocale()}) {
    for (const Row& row : kRows) {
      Held text(MakeString(row.text));
      ZnDateTime record = {S, S, S, S, S, S, S};
      uint32_t found = 0;
      uint32_t position = 0;
      ASSERT_TRUE(ZnDateParseTime(context, locale, text.get(), &position, &record, &found)) << row.text;
      EXPECT_EQ(record.hour, row.hour) << row.text;
      EXPECT_EQ(record.minute, row.minute) << row.text;
      EXPECT_EQ(record.second, row.second) << row.text;
      EXPECT_EQ(found, row.found) << row.text;
      EXPECT_EQ(position, row.end) << row.text;
    }
  }
  // Slashes fit none of the time formats, which are all strict and want a colon after the hour.
  Held text(MakeString("3/5/24"));
  ZnDateTime record = {};
  uint32_t found = 0;
  uint32_t position = 0;
  EXPECT_FALSE(ZnDateParseTime(context, ZnDateGetEnglishLocale(), text.get(), &position, &record, &found));
}

}  // namespace
