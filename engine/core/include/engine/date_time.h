// Dates and times: the date locale (names, formats, AM and PM), a
// strftime-like formatter and the matching format-driven parser, calendar
// normalisation and validation, the date and time in their short,
// abbreviated, long and internet forms, the month and weekday name lists,
// and the convert operation that reads a date in one form and writes it in
// another.
//
// Beside them, the clock and time-zone services the date layer needs: the
// current local time, local <-> universal conversion (the zone comes from
// the C library's tm_gmtoff, so it follows TZ) and seconds since the epoch.
// Local times are limited to what the engine's reference platform can
// represent: 0 to 32535244799 seconds (1970-01-01 00:00:00 to 3001-01-01
// 07:59:59 universal).
//
// Nothing here calls setlocale: the "system" locale is a second table with
// the engine's English defaults.
//
// All operations report failure by returning false with nothing pending,
// except where memory runs out while building a value (then the
// out-of-memory error is pending and the out-parameter is unset).
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// A date and time: the full year, month 1-12, day 1-31, hour 0-23, minute,
// second, and the zone in minutes east of universal time.
struct ZnDateTime {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t zone;
};

// Indices into a date locale.
enum : uint32_t {
  kZnDateLocaleWeekdayNames = 0,        // 7: Sunday first
  kZnDateLocaleWeekdayAbbreviations = 7,  // 7
  kZnDateLocaleMonthNames = 14,         // 12
  kZnDateLocaleMonthAbbreviations = 26,  // 12
  kZnDateLocaleShortDateFormat = 38,
  kZnDateLocaleAbbreviatedDateFormat = 39,
  kZnDateLocaleLongDateFormat = 40,
  kZnDateLocaleShortTime12Format = 41,
  kZnDateLocaleLongTime12Format = 42,
  kZnDateLocaleShortTime24Format = 43,
  kZnDateLocaleLongTime24Format = 44,
  kZnDateLocaleAmDesignator = 45,
  kZnDateLocalePmDesignator = 46,
  kZnDateLocaleStringCount = 47,
};

// A date locale: 47 strings in the layout above.
struct ZnDateLocale {
  ZnStringRef strings[kZnDateLocaleStringCount];
};

// The two formats that are always used with the English locale.
constexpr const char* kZnDateInternetFormat = "!%a, %#d %b %Y %H:%M:%S %z";
constexpr const char* kZnDateItemsFormat = "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w";

// The largest number of seconds a local time may be at (3001-01-01
// 07:59:59 universal time).
constexpr int64_t kZnDateMaximumSeconds = 32535244799;

// Form codes as the script syntax produces them.
enum : int32_t {
  kZnDateFormNone = 0,
  kZnDateFormShort = 1,
  kZnDateFormAbbreviated = 2,
  kZnDateFormLong = 3,
  kZnDateFormInternet = 4,
  kZnDateFormSeconds = 5,
  kZnDateFormDateItems = 6,
  kZnDateFormTime = 7,
  kZnDateFormShortTime = 8,
  kZnDateFormAbbreviatedTime = 9,
  kZnDateFormLongTime = 10,
  kZnDateFormDate = 11,
  kZnDateFormShortDate = 12,
  kZnDateFormAbbreviatedDate = 13,
  kZnDateFormLongDate = 14,
  kZnDateFormInternetDate = 15,
  // Added to a form: use the English or the system locale.
  kZnDateFormEnglish = 1000,
  kZnDateFormSystem = 2000,
};

// The found-flags of a parse.
enum : uint32_t {
  kZnDateFoundYear = 1,
  kZnDateFoundMonth = 2,
  kZnDateFoundDay = 4,
  kZnDateFoundHour = 8,
  kZnDateFoundMinute = 16,
  kZnDateFoundSecond = 32,
};

// "twelvehourtime": the time forms use the 12-hour formats. True by default.
extern bool Zntwelvehourtime;

// Called with the number when convert writes seconds, so the engine's
// result can be set to it; null (the default) calls nothing.
extern void (*Zndateresultnumberhook)(double number);

// ---- Clock and time-zone services -------------------------------------

// The current local date and time with the zone (daylight saving included).
bool ZnDateGetLocalNow(ZnDateTime* r_record);
// A universal record to local time with its zone; false when the time lies
// outside 0 to kZnDateMaximumSeconds.
bool ZnDateUniversalToLocal(ZnDateTime* x_record);
// A local record (its zone is ignored; daylight saving is decided by the
// system) to universal time, zone 0; false when out of range.
bool ZnDateLocalToUniversal(ZnDateTime* x_record);
// A universal record to seconds since 1970-01-01 00:00:00 UTC; false when
// its year lies outside 1601 to 30827, the system record's range.
bool ZnDateConvertToSeconds(const ZnDateTime& record, double* r_seconds);
// Seconds (rounded to the nearest second) to a universal record, zone 0;
// false when the value is not finite or its year lies outside 1601 to
// 30827.
bool ZnDateFromSeconds(double seconds, ZnDateTime* r_record);

// ---- Calendar -----------------------------------------------------------

bool ZnDateIsLeapYear(int32_t year);
// The days of the month (1-12) in the year.
int32_t ZnDateMonthLength(int32_t year, int32_t month);
// Carries fields outside their ranges into the larger ones (negative values
// borrow), in 64 bits and by 400-year cycles. False, the record unchanged,
// when the resulting year does not fit 32 bits. The zone is kept.
bool ZnDateNormalize(ZnDateTime* x_record);
bool ZnDateIsValid(const ZnDateTime& record);
// 1 (Sunday) to 7.
int32_t ZnDateWeekday(const ZnDateTime& record);

// ---- Locales ------------------------------------------------------------

// Build and release the English locale (and the system locale, if it was
// made). Initialise may be called again; it then does nothing.
bool ZnDateInitialize();
void ZnDateFinalize();
// The English locale; null before ZnDateInitialize.
const ZnDateLocale* ZnDateGetEnglishLocale();
// The system locale, made on first use and kept until ZnDateFinalize; null
// when memory runs out.
const ZnDateLocale* ZnDateGetSystemLocale();
// The two fixed formats as string values (null before ZnDateInitialize).
ZnStringRef ZnDateGetInternetFormat();
ZnStringRef ZnDateGetItemsFormat();

// ---- Formatting and parsing -------------------------------------------

bool ZnDateFormat(const ZnDateTime& record, const ZnDateLocale* locale, ZnStringRef format,
                  ZnStringRef* r_string);

// Reads the text at *x_position by the format; true when it matched. On
// success the found fields are stored in *x_record, the zone always,
// *x_position moves after what was read and the found-flags are added to
// *x_found. On failure nothing is changed.
bool ZnDateParse(const ZnDateLocale* locale, uint16_t century_cutoff, bool permissive, ZnStringRef format,
                 ZnStringRef text, uint32_t* x_position, ZnDateTime* x_record, uint32_t* x_found);
// Tries the time formats (the English ones first when the locale is another
// one): long 12-hour, short 12-hour, long 24-hour, short 24-hour.
bool ZnDateParseTime(ZnExecContext& context, const ZnDateLocale* locale, ZnStringRef text,
                     uint32_t* x_position, ZnDateTime* x_record, uint32_t* x_found);

// ---- The date and time functions ---------------------------------------

bool ZnDateGetDate(ZnExecContext& context, int32_t form, ZnStringRef* r_string);
bool ZnDateGetTime(ZnExecContext& context, int32_t form, ZnStringRef* r_string);
// The names (or numbers) as lines of a list.
bool ZnDateGetMonthNames(ZnExecContext& context, int32_t form, ZnListRef* r_list);
bool ZnDateGetWeekdayNames(ZnExecContext& context, int32_t form, ZnListRef* r_list);
// The locale's date format of the form without its prefix character.
bool ZnDateGetDateFormat(int32_t form, ZnStringRef* r_string);
// The format (borrowed) and locale of a convert form; true only for the
// time forms 7 to 10. *r_format is null for a form without a format.
bool ZnDateGetFormatForCode(ZnExecContext& context, int32_t code, ZnStringRef* r_format,
                            const ZnDateLocale** r_locale);

// ---- Convert --------------------------------------------------------------

bool ZnDateConvertParse(ZnExecContext& context, ZnValueRef value, int32_t from_form, int32_t second_from_form,
                        ZnDateTime* r_universal);
bool ZnDateConvertFormat(ZnExecContext& context, const ZnDateTime& universal, int32_t to_form,
                         int32_t second_to_form, ZnValueRef* r_value);
bool ZnDateConvert(ZnExecContext& context, ZnValueRef value, int32_t from_form, int32_t second_from_form,
                   int32_t to_form, int32_t second_to_form, ZnStringRef* r_string);
