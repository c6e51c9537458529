// Tests of convert, the clock and time-zone services and the date and time
// functions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "date_test_support.h"
#include "engine/date_time.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// Converts dates and times between text, dateItems, seconds and internet dates and checks the
// results in several time zones. Convert wraps a text as a value and ConvertValue passes it with
// context_ to ZnDateConvert; the result comes back as text, so a failure can stand in a table like
// any other answer. Conversion has two halves, which some tests call directly: parsing gives a
// universal time, and formatting writes that time in the wanted form. Local forms are read and
// written in the current zone, so a test sets the zone before it converts.
class DateConvertTest : public DateTestBase {
 protected:
  // Convert of a text; "<failed>" when it fails.
  std::string Convert(const char* text, int32_t from, int32_t from2, int32_t to, int32_t to2 = 0) {
    Held value(MakeString(text));
    return ConvertValue(value.get(), from, from2, to, to2);
  }
  std::string ConvertValue(ZnValueRef value, int32_t from, int32_t from2, int32_t to, int32_t to2 = 0) {
    Held out;
    if (!ZnDateConvert(context_, value, from, from2, to, to2, out.out())) return "<failed>";
    return Text(out.get());
  }
  // Today's local date as dateItems' first three fields.
  static std::string TodayItems() {
    ZnDateTime now;
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_TRUE(ZnDateGetLocalNow(&now));
    // The closing comma makes a prefix comparison cover the whole day field: without it, day 1
    // would also match day 15.
    return std::to_string(now.year) + "," + std::to_string(now.month) + "," + std::to_string(now.day) + ",";
  }

  // Each test gets a new fixture object, so changes to the flags or the century cutoff here do not
  // reach the next test.
  ZnExecContext context_;
};

// The same items must come out in each zone: whatever offset is applied on the way to universal
// time has to be undone on the way back.
TEST_F(DateConvertTest, DateItemsNormaliseUnderEveryZone) {
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/New_York"}) {
    SetZone(zone);
    SCOPED_TRACE(zone);
    // Month 13 of 2024 rolls over to January 2025. The weekday given, 1, is ignored and worked out
    // anew: 1 January 2025 is a Wednesday, which is 4 when Sunday is 1.
    EXPECT_EQ(Convert("2024,13,1,0,0,0,1", kZnDateFormNone, 0, kZnDateFormDateItems), "2025,1,1,0,0,0,4");
    // Day 0 of March is the last day of February, the 29th in a leap year such as 2024.
    EXPECT_EQ(Convert("2024,3,0,0,0,0,1", kZnDateFormNone, 0, kZnDateFormLongDate), "Thursday, February 29, 2024");
    EXPECT_EQ(Convert("2024,3,0,0,0,0,1", kZnDateFormDateItems, 0, kZnDateFormShortDate), "2/29/24");
    // The dateItems form is strict.
    EXPECT_EQ(Convert("2024,3,0", kZnDateFormDateItems, 0, kZnDateFormShortDate), "<failed>");
    EXPECT_EQ(Convert("2024,3,5,14,7,9,3", kZnDateFormNone, 0, kZnDateFormLongTime), "2:07:09 PM");
  }
}

TEST_F(DateConvertTest, InternetDatesCarryTheirZone) {
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/New_York"}) {
    SetZone(zone);
    SCOPED_TRACE(zone);
    // The casts give the list elements one type, which the braced list in a range-for needs. The
    // last element adds a locale modifier to a form, which is how the two are combined.
    for (int32_t from : {int32_t{kZnDateFormNone}, int32_t{kZnDateFormInternetDate}, kZnDateFormInternet + kZnDateFormEnglish}) {
      Held value(MakeString("Tue, 5 Mar 2024 14:07:09 +0100"));
      ZnDateTime universal = {};
      // Fatal, so the fields below are not checked against a time that was not filled in.
      ASSERT_TRUE(ZnDateConvertParse(context_, value.get(), from, 0, &universal)) << from;
      EXPECT_EQ(universal.year, 2024);
      EXPECT_EQ(universal.month, 3);
      EXPECT_EQ(universal.day, 5);
      // 14:07 at +0100 is 13:07 in universal time. The offset in the text decides this, so the
      // result is the same in each zone of the outer loop.
      EXPECT_EQ(universal.hour, 13);
      EXPECT_EQ(universal.minute, 7);
      EXPECT_EQ(universal.second, 9);
      EXPECT_EQ(universal.zone, 0);
    }
    EXPECT_EQ(Convert("Tue, 5 Mar 2024 14:07:09 +0100", kZnDateFormNone, 0, kZnDateFormSeconds), "1709644029");
  }
  // An invalid internet date fails; so does one with text after it.
  EXPECT_EQ(Convert("Tue, 31 Feb 2024 14:07:09 +0100", kZnDateFormInternetDate, 0, kZnDateFormSeconds),
            "<failed>");
  EXPECT_EQ(Convert("Tue, 5 Mar 2024 14:07:09 +0100 x", kZnDateFormInternetDate, 0, kZnDateFormSeconds),
            "<failed>");
}

TEST_F(DateConvertTest, SecondsAndInternetDatesInEachZone) {
  struct Row {
    const char* zone;
    const char* seconds;
    const char* internet;
  };
  // The last two New York rows are 3600 seconds apart and yet both show 01:30, since the clock
  // goes back in between; the offset is what tells them apart. In March the same step of one hour
  // goes from 01:30 to 03:30.
  static const Row kRows[] = {
      {"UTC", "0", "Thu, 1 Jan 1970 00:00:00 +0000"},
      {"Asia/Kolkata", "0", "Thu, 1 Jan 1970 05:30:00 +0530"},
      {"Asia/Kolkata", "1709644029", "Tue, 5 Mar 2024 18:37:09 +0530"},
      {"America/New_York", "1710052200", "Sun, 10 Mar 2024 01:30:00 -0500"},
      {"America/New_York", "1710055800", "Sun, 10 Mar 2024 03:30:00 -0400"},
      {"America/New_York", "1730611800", "Sun, 3 Nov 2024 01:30:00 -0400"},
      {"America/New_York", "1730615400", "Sun, 3 Nov 2024 01:30:00 -0500"},
      {"UTC", "32535244799", "Thu, 1 Jan 3001 07:59:59 +0000"},
  };
  for (const Row& row : kRows) {
    SetZone(row.zone);
    EXPECT_EQ(Convert(row.seconds, kZnDateFormNone, 0, kZnDateFormInternetDate), row.internet) << row.zone;
    // Reads the written date back. For the repeated hour this works because the internet form
    // carries its offset, which a bare local time would lack.
    EXPECT_EQ(Convert(row.internet, kZnDateFormNone, 0, kZnDateFormSeconds), row.seconds) << row.zone;
  }
}

TEST_F(DateConvertTest, LocalTimesAcrossDaylightSavingInNewYork) {
  SetZone("America/New_York");
  // The spring change at 2:00 local time on 10 March 2024.
  EXPECT_EQ(Convert("3/10/24 1:30 AM", kZnDateFormNone, 0, kZnDateFormSeconds), "1710052200");
  EXPECT_EQ(Convert("3/10/24 3:30 AM", kZnDateFormNone, 0, kZnDateFormSeconds), "1710055800");
  // Naming the date and time forms separately must give the same instant as leaving the scan to
  // find them.
  EXPECT_EQ(Convert("3/10/24 1:30 AM", kZnDateFormShortDate, kZnDateFormShortTime, kZnDateFormSeconds),
            "1710052200");
  EXPECT_EQ(Convert("Sunday, March 10, 2024 3:30:00 AM", kZnDateFormNone, 0, kZnDateFormInternetDate),
            "Sun, 10 Mar 2024 03:30:00 -0400");
  // The offset belongs to the date being converted, not to the current day: -0500 on the day
  // before the change and -0400 on the day after. A date without a time means midnight.
  EXPECT_EQ(Convert("3/9/24", kZnDateFormNone, 0, kZnDateFormInternetDate), "Sat, 9 Mar 2024 00:00:00 -0500");
  EXPECT_EQ(Convert("3/11/24", kZnDateFormNone, 0, kZnDateFormInternetDate), "Mon, 11 Mar 2024 00:00:00 -0400");
  SetZone("Asia/Kolkata");
  // Kolkata is 19800 seconds ahead, so its 1:30 comes that much before the 1:30 of UTC: 1710034200
  // - 19800 = 1710014400.
  EXPECT_EQ(Convert("3/10/24 1:30 AM", kZnDateFormNone, 0, kZnDateFormSeconds), "1710014400");
  SetZone("UTC");
  EXPECT_EQ(Convert("3/10/24 1:30 AM", kZnDateFormNone, 0, kZnDateFormSeconds), "1710034200");
}

TEST_F(DateConvertTest, WritesTwoForms) {
  SetZone("UTC");
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormLongDate, kZnDateFormLongTime),
            "Tuesday, March 5, 2024 2:07:09 PM");
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormShortDate, kZnDateFormShortTime),
            "3/5/24 2:07 PM");
  // The second form is ignored after an internet date and when it is dateItems.
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormInternetDate, kZnDateFormLongTime),
            "Tue, 5 Mar 2024 14:07:09 +0000");
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormShortDate, kZnDateFormDateItems), "3/5/24");
  // From here on times are written on the 24-hour clock, so 2:07 PM becomes 14:07.
  Zntwelvehourtime = false;
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormAbbreviatedDate, kZnDateFormTime),
            "Tue, Mar 5, 2024 14:07");
  // dateItems use hours from 0 to 23, so the clock setting makes no difference to them.
  EXPECT_EQ(Convert("1709647629", kZnDateFormNone, 0, kZnDateFormDateItems), "2024,3,5,14,7,9,3");
}

TEST_F(DateConvertTest, ScansDatesAndTimesInEitherOrder) {
  SetZone("UTC");
  struct Row {
    const char* text;
    const char* items;
  };
  // Parts not given in the text become zero, and the weekday is worked out from the date. At most
  // one date and one time are accepted, so a second time fails, as does leftover text. 2/30/24
  // fails too, because scanned dates do not roll over.
  static const Row kRows[] = {
      {"3/5/24", "2024,3,5,0,0,0,3"},
      {"Tuesday, March 5, 2024", "2024,3,5,0,0,0,3"},
      {"Tue, Mar 5, 2024", "2024,3,5,0,0,0,3"},
      {"3/5/24 2:07 PM", "2024,3,5,14,7,0,3"},
      {"2:07:09 PM 3/5/24", "2024,3,5,14,7,9,3"},
      {"3/5/24 14:07", "2024,3,5,14,7,0,3"},
      {"Tue, Mar 5, 2024 2:07 PM", "2024,3,5,14,7,0,3"},
      {"Tuesday, March 5, 2024 14:07:09", "2024,3,5,14,7,9,3"},
      {"1/2/34", "2034,1,2,0,0,0,2"},
      // 1935 lies before the range of local times.
      {"1/2/35", "<failed>"},
      {"3/5/24 2:07 PM 3:00 PM", "<failed>"},
      {"3/5/24 nonsense", "<failed>"},
      {"nonsense", "<failed>"},
      {"2/30/24", "<failed>"},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(Convert(row.text, kZnDateFormNone, 0, kZnDateFormDateItems), row.items) << row.text;
  }
  // The context's century cutoff decides two-digit years.
  EXPECT_EQ(Convert("1/2/74", kZnDateFormNone, 0, kZnDateFormDateItems).substr(0, 5), "1974,");
  // The system locale (English defaults here) scans the same way.
  context_.flags |= kZnExecFlagUseSystemDate;
  EXPECT_EQ(Convert("3/5/24 2:07 PM", kZnDateFormNone, 0, kZnDateFormDateItems), "2024,3,5,14,7,0,3");
  context_.century_cutoff = 80;
  // A two-digit year below the cutoff belongs to the 2000s and one equal to it or above to the
  // 1900s: with 80, 74 becomes 2074 and 80 becomes 1980.
  EXPECT_EQ(Convert("1/2/74", kZnDateFormNone, 0, kZnDateFormDateItems).substr(0, 5), "2074,");
  EXPECT_EQ(Convert("1/2/80", kZnDateFormNone, 0, kZnDateFormDateItems).substr(0, 5), "1980,");
}

TEST_F(DateConvertTest, BareTimesTakeTodaysDate) {
  for (const char* zone : {"UTC", "America/New_York"}) {
    SetZone(zone);
    // Read after the zone is set, because the local date at one instant can differ between zones.
    const std::string today = TodayItems();
    const std::string items = Convert("2:07 PM", kZnDateFormNone, 0, kZnDateFormDateItems);
    // Guards the substr calls below, which throw when the start lies past the end of the string.
    ASSERT_GT(items.size(), today.size()) << items;
    EXPECT_EQ(items.substr(0, today.size()), today);
    // Seven characters cover the hour, minute and second. The weekday after them is left out
    // because it depends on the day the test runs.
    EXPECT_EQ(items.substr(today.size(), 7), "14,7,0,");
    const std::string timed = Convert("14:07:09", kZnDateFormTime, 0, kZnDateFormDateItems);
    EXPECT_EQ(timed.substr(0, today.size()), today);
    EXPECT_EQ(timed.substr(today.size(), 7), "14,7,9,");
  }
}

TEST_F(DateConvertTest, FormsRequireTheWholeText) {
  SetZone("UTC");
  EXPECT_EQ(Convert("3/5/24", kZnDateFormShortDate, 0, kZnDateFormDateItems), "2024,3,5,0,0,0,3");
  // The short date form reads 3/5/24 and leaves the time over, which makes the conversion fail.
  // Naming a time form as the second source form, as in the next check, uses up the rest.
  EXPECT_EQ(Convert("3/5/24 2:07 PM", kZnDateFormShortDate, 0, kZnDateFormDateItems), "<failed>");
  EXPECT_EQ(Convert("3/5/24 2:07 PM", kZnDateFormDate, kZnDateFormTime, kZnDateFormDateItems), "2024,3,5,14,7,0,3");
  EXPECT_EQ(Convert("Tuesday, March 5, 2024", kZnDateFormLongDate, 0, kZnDateFormShortDate), "3/5/24");
  // The date filled in for a bare time does not show in a time form, so this result does not
  // depend on the current day.
  EXPECT_EQ(Convert("2:07:09 PM", kZnDateFormLongTime, 0, kZnDateFormLongTime), "2:07:09 PM");
  // The modifiers choose the locale separately for reading and for writing.
  EXPECT_EQ(Convert("3/5/24", kZnDateFormShortDate + kZnDateFormSystem, 0, kZnDateFormShortDate + kZnDateFormEnglish),
            "3/5/24");
  // The short length by itself names neither a date nor a time, so it is refused as a source form.
  EXPECT_EQ(Convert("3/5/24", kZnDateFormShort, 0, kZnDateFormDateItems), "<failed>");
  // Leaving the form open is allowed for the source, where the text can be scanned, but not for
  // the result.
  EXPECT_EQ(Convert("3/5/24", kZnDateFormNone, 0, kZnDateFormNone), "<failed>");
}

TEST_F(DateConvertTest, RangeOfSeconds) {
  SetZone("UTC");
  // Without a stated form, a number counts as seconds just from 0 to 32535244799; one step outside
  // either end fails.
  EXPECT_EQ(Convert("-1", kZnDateFormNone, 0, kZnDateFormSeconds), "<failed>");
  EXPECT_EQ(Convert("32535244800", kZnDateFormNone, 0, kZnDateFormSeconds), "<failed>");
  EXPECT_EQ(Convert("32535244799", kZnDateFormNone, 0, kZnDateFormSeconds), "32535244799");
  EXPECT_EQ(Convert("0", kZnDateFormNone, 0, kZnDateFormSeconds), "0");
  // Fractions are rounded to the nearest second: .4 goes down and .5 goes up.
  EXPECT_EQ(Convert("1709647629.4", kZnDateFormNone, 0, kZnDateFormSeconds), "1709647629");
  EXPECT_EQ(Convert("1709647629.5", kZnDateFormNone, 0, kZnDateFormSeconds), "1709647630");
  // With the seconds form there is no range check, but local times stay in
  // the range.
  EXPECT_EQ(Convert("-1", kZnDateFormSeconds, 0, kZnDateFormSeconds), "-1");
  // The seconds form lets -1 through, but writing an internet date needs a local time, and that is
  // where the limit applies.
  EXPECT_EQ(Convert("-1", kZnDateFormSeconds, 0, kZnDateFormInternetDate), "<failed>");
  EXPECT_EQ(Convert("32535244800", kZnDateFormSeconds, 0, kZnDateFormDateItems), "<failed>");
  EXPECT_EQ(Convert("1e300", kZnDateFormSeconds, 0, kZnDateFormSeconds), "<failed>");
  EXPECT_EQ(Convert("abc", kZnDateFormSeconds, 0, kZnDateFormSeconds), "<failed>");
  EXPECT_EQ(Convert("", kZnDateFormNone, 0, kZnDateFormSeconds), "<failed>");
  // Local times at the edges.
  EXPECT_EQ(Convert("1970,1,1,0,0,0,5", kZnDateFormNone, 0, kZnDateFormSeconds), "0");
  SetZone("Asia/Kolkata");
  // Midnight in Kolkata on this day is 19800 seconds before the start of the range. The limit is
  // on universal time, so the earliest local time accepted there is 5:30, which gives 0.
  EXPECT_EQ(Convert("1970,1,1,0,0,0,5", kZnDateFormNone, 0, kZnDateFormSeconds), "<failed>");
  EXPECT_EQ(Convert("1970,1,1,5,30,0,5", kZnDateFormNone, 0, kZnDateFormSeconds), "0");
  SetZone("America/New_York");
  // New York is five hours behind, so its midnight is 5 * 3600 = 18000 seconds into the range.
  EXPECT_EQ(Convert("1970,1,1,0,0,0,5", kZnDateFormNone, 0, kZnDateFormSeconds), "18000");
  // The upper end shifts in the same way: 2:59:59 plus five hours is 7:59:59 in universal time,
  // the last second accepted. One second more fails.
  EXPECT_EQ(Convert("3001,1,1,2,59,59,5", kZnDateFormNone, 0, kZnDateFormSeconds), "32535244799");
  EXPECT_EQ(Convert("3001,1,1,3,0,0,5", kZnDateFormNone, 0, kZnDateFormSeconds), "<failed>");
}

TEST_F(DateConvertTest, ClockServices) {
  SetZone("Asia/Kolkata");
  ZnDateTime now;
  ASSERT_TRUE(ZnDateGetLocalNow(&now));
  // The zone is held in minutes, so +05:30 is 330.
  EXPECT_EQ(now.zone, 330);
  EXPECT_TRUE(ZnDateIsValid(now));

  ZnDateTime record = {2024, 3, 5, 13, 7, 9, 0};
  // Converts the record in place: 13:07 plus 5:30 is 18:37, and the zone field is set to match.
  // The call back restores both, so the seconds below are taken from a universal time.
  ASSERT_TRUE(ZnDateUniversalToLocal(&record));
  EXPECT_EQ(record.hour, 18);
  EXPECT_EQ(record.minute, 37);
  EXPECT_EQ(record.zone, 330);
  ASSERT_TRUE(ZnDateLocalToUniversal(&record));
  EXPECT_EQ(record.hour, 13);
  EXPECT_EQ(record.minute, 7);
  EXPECT_EQ(record.zone, 0);

  double seconds = 0;
  ASSERT_TRUE(ZnDateConvertToSeconds(record, &seconds));
  EXPECT_EQ(seconds, 1709644029.0);
  ZnDateTime back;
  // The value rounds to -86400, exactly one day before 1970, so the hour is 0. Rounding down
  // instead would give the last second of 30 December.
  ASSERT_TRUE(ZnDateFromSeconds(-86400.4, &back));
  EXPECT_EQ(back.year, 1969);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 31);
  EXPECT_EQ(back.hour, 0);
  // One second before 1970. Breaking seconds into a record works there, but turning the record
  // into local time is refused.
  ZnDateTime outside = {1969, 12, 31, 23, 59, 59, 0};
  EXPECT_FALSE(ZnDateUniversalToLocal(&outside));
  // Values that are not a number or lie far outside the calendar must fail before they are turned
  // into fields.
  EXPECT_FALSE(ZnDateFromSeconds(std::nan(""), &back));
  EXPECT_FALSE(ZnDateFromSeconds(1e18, &back));
  EXPECT_FALSE(ZnDateConvertToSeconds({1600, 12, 31, 0, 0, 0, 0}, &seconds));
}

// The hook is a plain function that receives just the number, so what it saw has to be kept
// outside the test object.
double g_hooked = 0;
void Hook(double number) { g_hooked = number; }

TEST_F(DateConvertTest, SecondsResultReachesTheHook) {
  SetZone("UTC");
  Zndateresultnumberhook = Hook;
  g_hooked = 0;
  Held value;
  // The cast is needed because Held hands out a pointer to a general value reference while this
  // call writes a number reference.
  ASSERT_TRUE(ZnNumberCreateWithReal(1709647629.0, reinterpret_cast<ZnNumberRef*>(value.out())));
  ZnDateTime universal;
  // The source is a number and not a text, and it is read as seconds even with no form named.
  ASSERT_TRUE(ZnDateConvertParse(context_, value.get(), kZnDateFormNone, 0, &universal));
  Held out;
  ASSERT_TRUE(ZnDateConvertFormat(context_, universal, kZnDateFormSeconds, 0, out.out()));
  // The hook is global, so it is taken out before the test ends; left in place, later conversions
  // in the process would call it.
  Zndateresultnumberhook = nullptr;
  // The seconds form yields a number value, not text. The other tests do not show this, because
  // Convert turns results into text.
  EXPECT_EQ(ZnValueGetTypeCode(out.get()), kZnValueTypeCodeNumber);
  // Exact comparison works because a double holds whole numbers of this size without loss.
  EXPECT_EQ(ZnNumberFetchAsReal(out.get()), 1709647629.0);
  EXPECT_EQ(g_hooked, 1709647629.0);
}

// The thousands of a form pick the locale, 1000 for English and 2000 for the system, and the rest
// picks the length. Without thousands, form 2 gives the system's "%Y" here, while 1002 gives the
// English "%#Y". Forms 0 and 4 fall back to the short format.
TEST_F(DateConvertTest, DateFormatsAndNameLists) {
  struct Row {
    int32_t form;
    const char* expected;
  };
  // The system's (US English here) writes its years with four digits.
  static const Row kFormats[] = {{0, "%#m/%#d/%y"},        {1, "%#m/%#d/%y"},       {2, "%a, %b %#d, %Y"},
                                 {3, "%A, %B %#d, %Y"},    {4, "%#m/%#d/%y"},       {1002, "%a, %b %#d, %#Y"},
                                 {2003, "%A, %B %#d, %Y"}};
  for (const Row& row : kFormats) {
    Held out;
    ASSERT_TRUE(ZnDateGetDateFormat(row.form, out.out()));
    EXPECT_EQ(Text(out.get()), row.expected) << row.form;
  }
  // Form 0 means full names here, although it means the short format for dates; form 1 gives the
  // numbers.
  static const Row kMonths[] = {
      {1, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
      {2, "Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec"},
      {0, "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nNovember\nDecember"},
      {2003, "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nNovember\nDecember"},
  };
  for (const Row& row : kMonths) {
    Held list, text;
    ASSERT_TRUE(ZnDateGetMonthNames(context_, row.form, list.out()));
    // Joining the list with line breaks lets one expected text check the names, their order and
    // their count together.
    ASSERT_TRUE(ZnListCopyAsString(list.get(), text.out()));
    EXPECT_EQ(Text(text.get()), row.expected) << row.form;
  }
  // The lists begin with Sunday, which fits the weekday numbers in dateItems, where Sunday is 1.
  static const Row kWeekdays[] = {
      {1001, "1\n2\n3\n4\n5\n6\n7"},
      {2, "Sun\nMon\nTue\nWed\nThu\nFri\nSat"},
      {4, "Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday"},
  };
  for (const Row& row : kWeekdays) {
    Held list, text;
    ASSERT_TRUE(ZnDateGetWeekdayNames(context_, row.form, list.out()));
    ASSERT_TRUE(ZnListCopyAsString(list.get(), text.out()));
    EXPECT_EQ(Text(text.get()), row.expected) << row.form;
  }
}

TEST_F(DateConvertTest, FormatsForEachCode) {
  struct Row {
    int32_t code;
    bool time;
    const char* format;  // null: none
    bool english;
  };
  static const Row kRows[] = {
      {4, false, "!%a, %#d %b %Y %H:%M:%S %z", true}, {15, false, "!%a, %#d %b %Y %H:%M:%S %z", true},
      {2015, false, "!%a, %#d %b %Y %H:%M:%S %z", true}, {6, false, "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w", true},
      {7, true, "!%#I:%M %p", true},   {8, true, "!%#I:%M %p", true},   {9, true, "!%#I:%M %p", true},
      {10, true, "!%#I:%M:%S %p", true}, {11, false, "^%#m/%#d/%y", true}, {12, false, "^%#m/%#d/%y", true},
      {13, false, "%a, %b %#d, %#Y", true}, {14, false, "%A, %B %#d, %#Y", true},
      {2014, false, "%A, %B %#d, %Y", false}, {0, false, nullptr, true}, {5, false, nullptr, true},
      {1, false, nullptr, true},
  };
  for (const Row& row : kRows) {
    // Set to null in each pass, so a code without a format is seen to leave or make it null and
    // cannot show the format of the row before.
    ZnStringRef format = nullptr;
    const ZnDateLocale* locale = nullptr;
    // The return value tells whether the code is for a time; in these rows that holds for 7 to 10.
    // It does not report success, so a missing format has to be detected by the null.
    EXPECT_EQ(ZnDateGetFormatForCode(context_, row.code, &format, &locale), row.time) << row.code;
    if (row.format == nullptr) {
      EXPECT_EQ(format, nullptr) << row.code;
      continue;
    }
    ASSERT_NE(format, nullptr) << row.code;
    EXPECT_EQ(Text(format), row.format) << row.code;
    // Locales are compared by address, so each of the two getters must return the same object on
    // each call.
    EXPECT_EQ(locale, row.english ? ZnDateGetEnglishLocale() : ZnDateGetSystemLocale()) << row.code;
  }
  // The context's flag picks the system locale when no modifier does.
  context_.flags |= kZnExecFlagUseSystemDate;
  ZnStringRef format = nullptr;
  const ZnDateLocale* locale = nullptr;
  // Code 12 has no modifier, so the flag decides. In the next call 1012 asks for English, and the
  // modifier wins over the flag.
  ZnDateGetFormatForCode(context_, 12, &format, &locale);
  EXPECT_EQ(locale, ZnDateGetSystemLocale());
  ZnDateGetFormatForCode(context_, 1012, &format, &locale);
  EXPECT_EQ(locale, ZnDateGetEnglishLocale());
}

TEST_F(DateConvertTest, CurrentDateAndTimeReadBack) {
  SetZone("America/New_York");
  ZnDateTime before;
  ASSERT_TRUE(ZnDateGetLocalNow(&before));
  struct Row {
    bool date;
    int32_t form;
    int32_t from;
  };
  // Pairs each form of the date or time with the source form that must read it back. Form 4 gives
  // an internet date here, both for the date and for the time, whereas ZnDateGetDateFormat gives
  // the short format for 4.
  static const Row kRows[] = {
      {true, 1, kZnDateFormShortDate},        {true, 2, kZnDateFormAbbreviatedDate}, {true, 3, kZnDateFormLongDate},
      {true, 2004, kZnDateFormInternetDate},  {true, 0, kZnDateFormShortDate},       {false, 0, kZnDateFormShortTime},
      {false, 1003, kZnDateFormLongTime},     {false, 4, kZnDateFormInternetDate},
  };
  for (const Row& row : kRows) {
    Held out;
    if (row.date)
      ASSERT_TRUE(ZnDateGetDate(context_, row.form, out.out()));
    else
      ASSERT_TRUE(ZnDateGetTime(context_, row.form, out.out()));
    ZnDateTime universal;
    // The text depends on the moment the test runs, so the check is that it can be read back, not
    // what it says.
    EXPECT_TRUE(ZnDateConvertParse(context_, out.get(), row.from, 0, &universal))
        << row.form << ": " << Text(out.get());
  }
  Zntwelvehourtime = false;
  Held out;
  ASSERT_TRUE(ZnDateGetTime(context_, 3, out.out()));
  // On the 24-hour clock the long time has two digits for each part, as in 09:05:07, so its length
  // is 8 at each hour of the day.
  EXPECT_EQ(Text(out.get()).size(), 8u) << Text(out.get());
}

}  // namespace
