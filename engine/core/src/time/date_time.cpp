// Calendar arithmetic and the clock and time-zone services of the date layer.

#include "engine/date_time.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>

namespace {

// The year range of the system's date record.
constexpr int64_t kZnDateSystemFirstYear = 1601;
constexpr int64_t kZnDateSystemLastYear = 30827;

// Floor division and the matching remainder (never negative).
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar,
// counted by 400-year eras (146097 days each) so any 64-bit year within
// reason works in constant time.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t year_of_era = year - era * 400;
  const int64_t shifted_month = month > 2 ? month - 3 : month + 9;
  const int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int64_t* r_year, int64_t* r_month, int64_t* r_day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  *r_day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  *r_month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  *r_year = year_of_era + era * 400 + (*r_month <= 2 ? 1 : 0);
}

// Seconds since the epoch of a record read as universal time (fields may
// lie outside their ranges; 64 bits hold any 32-bit field values).
int64_t RecordToSeconds(const ZnDateTime& record) {
  // Months and days are added as offsets so that out-of-range values carry.
  int64_t month0 = static_cast<int64_t>(record.month) - 1;
  const int64_t year = record.year + FloorDiv(month0, 12);
  month0 = FloorMod(month0, 12);
  const int64_t first = DaysFromCivil(year, month0 + 1, 1);
  return (first + static_cast<int64_t>(record.day) - 1) * 86400 + static_cast<int64_t>(record.hour) * 3600 +
         static_cast<int64_t>(record.minute) * 60 + record.second;
}

void SecondsToRecord(int64_t seconds, ZnDateTime* r_record) {
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  int64_t year, month, day;
  CivilFromDays(days, &year, &month, &day);
  r_record->year = static_cast<int32_t>(year);
  r_record->month = static_cast<int32_t>(month);
  r_record->day = static_cast<int32_t>(day);
  r_record->hour = static_cast<int32_t>(rest / 3600);
  r_record->minute = static_cast<int32_t>(rest / 60 % 60);
  r_record->second = static_cast<int32_t>(rest % 60);
  r_record->zone = 0;
}

void TmToRecord(const struct tm& tm, ZnDateTime* r_record) {
  r_record->year = tm.tm_year + 1900;
  r_record->month = tm.tm_mon + 1;
  r_record->day = tm.tm_mday;
  r_record->hour = tm.tm_hour;
  r_record->minute = tm.tm_min;
  // A leap second reads as the last ordinary one.
  r_record->second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  // C truncating division: offsets are whole minutes in practice.
  r_record->zone = static_cast<int32_t>(tm.tm_gmtoff / 60);
}

bool InLocalRange(int64_t seconds) { return seconds >= 0 && seconds <= kZnDateMaximumSeconds; }

}  // namespace

bool ZnDateGetLocalNow(ZnDateTime* r_record) {
  const time_t now = time(nullptr);
  struct tm tm;
  if (now == static_cast<time_t>(-1) || localtime_r(&now, &tm) == nullptr) return false;
  TmToRecord(tm, r_record);
  return true;
}

bool ZnDateUniversalToLocal(ZnDateTime* x_record) {
  const int64_t seconds = RecordToSeconds(*x_record);
  if (!InLocalRange(seconds)) return false;
  const time_t t = static_cast<time_t>(seconds);
  struct tm tm;
  if (localtime_r(&t, &tm) == nullptr) return false;
  TmToRecord(tm, x_record);
  return true;
}

bool ZnDateLocalToUniversal(ZnDateTime* x_record) {
  // Keep tm_year well inside int: anything outside this span is out of the
  // local range anyway.
  if (x_record->year < 1900 || x_record->year > 3100) return false;
  struct tm tm = {};
  tm.tm_year = x_record->year - 1900;
  tm.tm_mon = x_record->month - 1;
  tm.tm_mday = x_record->day;
  tm.tm_hour = x_record->hour;
  tm.tm_min = x_record->minute;
  tm.tm_sec = x_record->second;
  tm.tm_isdst = -1;
  errno = 0;
  const time_t t = mktime(&tm);
  if (t == static_cast<time_t>(-1) && errno != 0) return false;
  if (!InLocalRange(static_cast<int64_t>(t))) return false;
  SecondsToRecord(static_cast<int64_t>(t), x_record);
  return true;
}

bool ZnDateConvertToSeconds(const ZnDateTime& record, double* r_seconds) {
  if (record.year < kZnDateSystemFirstYear || record.year > kZnDateSystemLastYear) return false;
  *r_seconds = static_cast<double>(RecordToSeconds(record));
  return true;
}

bool ZnDateFromSeconds(double seconds, ZnDateTime* r_record) {
  if (!std::isfinite(seconds)) return false;
  const double rounded = std::floor(seconds + 0.5);
  const double first = static_cast<double>(DaysFromCivil(kZnDateSystemFirstYear, 1, 1) * 86400);
  const double after_last = static_cast<double>(DaysFromCivil(kZnDateSystemLastYear + 1, 1, 1) * 86400);
  if (rounded < first || rounded >= after_last) return false;
  SecondsToRecord(static_cast<int64_t>(rounded), r_record);
  return true;
}

bool ZnDateIsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t ZnDateMonthLength(int32_t year, int32_t month) {
  static constexpr int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ZnDateIsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

bool ZnDateNormalize(ZnDateTime* x_record) {
  // Each carry in 64 bits with floor division, so negative values borrow.
  int64_t minutes = static_cast<int64_t>(x_record->minute) + FloorDiv(x_record->second, 60);
  const int64_t second = FloorMod(x_record->second, 60);
  int64_t hours = static_cast<int64_t>(x_record->hour) + FloorDiv(minutes, 60);
  minutes = FloorMod(minutes, 60);
  const int64_t days = static_cast<int64_t>(x_record->day) + FloorDiv(hours, 24);
  hours = FloorMod(hours, 24);
  const int64_t month0 = static_cast<int64_t>(x_record->month) - 1;
  const int64_t year = static_cast<int64_t>(x_record->year) + FloorDiv(month0, 12);
  const int64_t month = FloorMod(month0, 12) + 1;
  // Borrowing and carrying whole months is the same as counting the days
  // from the first of the month; the era arithmetic does it without loops.
  int64_t new_year, new_month, new_day;
  CivilFromDays(DaysFromCivil(year, month, 1) + days - 1, &new_year, &new_month, &new_day);
  if (new_year < INT32_MIN || new_year > INT32_MAX) return false;
  x_record->year = static_cast<int32_t>(new_year);
  x_record->month = static_cast<int32_t>(new_month);
  x_record->day = static_cast<int32_t>(new_day);
  x_record->hour = static_cast<int32_t>(hours);
  x_record->minute = static_cast<int32_t>(minutes);
  x_record->second = static_cast<int32_t>(second);
  return true;
}

bool ZnDateIsValid(const ZnDateTime& record) {
  if (record.month < 1 || record.month > 12) return false;
  if (record.day < 1 || record.day > ZnDateMonthLength(record.year, record.month)) return false;
  if (record.hour < 0 || record.hour > 23) return false;
  if (record.minute < 0 || record.minute > 59) return false;
  return record.second >= 0 && record.second <= 59;
}

int32_t ZnDateWeekday(const ZnDateTime& record) {
  int64_t month = record.month;
  int64_t year = record.year;
  if (month < 3) {
    month += 12;
    --year;
  }
  const int64_t sum = (6 * month + 6) / 10 + record.day + year / 400 + 2 * month + year / 4 + year - year / 100 + 1;
  // The remainder is kept non-negative so that years before 1 still give 1-7.
  return static_cast<int32_t>(FloorMod(sum, 7)) + 1;
}
