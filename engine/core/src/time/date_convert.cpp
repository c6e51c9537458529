// Convert: reading a date or time given in one form into a universal
// record, and writing a universal record in another form.

#include "date_time_private.h"
#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "engine/value_utilities.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// Owns a string reference for the length of a function.
class HeldString {
 public:
  HeldString() = default;
  HeldString(const HeldString&) = delete;
  HeldString& operator=(const HeldString&) = delete;
  ~HeldString() { ZnValueRelease(string_); }
  ZnStringRef* out() { return &string_; }
  ZnStringRef get() const { return string_; }

 private:
  ZnStringRef string_ = nullptr;
};

// The value as a real number; false when it is not one.
bool ValueToReal(const ZnExecContext& context, ZnValueRef value, ZnStringRef text, double* r_real) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    *r_real = ZnNumberFetchAsReal(value);
    return true;
  }
  return ZnTypeConvertStringToReal(text, r_real, (context.flags & kZnExecFlagConvertOctals) != 0);
}

// The dateItems format (English, strict) over the whole text, normalised and
// turned from local into universal time.
bool ParseItems(const ZnExecContext& context, ZnStringRef text, ZnDateTime* r_universal) {
  ZnDateTime record = {};
  uint32_t position = 0;
  uint32_t found = 0;
  if (!ZnDateParse(ZnDateGetEnglishLocale(), context.century_cutoff, false, ZnDateGetItemsFormat(), text,
                   &position, &record, &found))
    return false;
  if (position != ZnStringGetLength(text)) return false;
  if (!ZnDateNormalize(&record) || !ZnDateLocalToUniversal(&record)) return false;
  *r_universal = record;
  return true;
}

// The internet format (English, strict) over the whole text; the zone it
// gives makes the record universal.
bool ParseInternet(const ZnExecContext& context, ZnStringRef text, ZnDateTime* r_universal) {
  ZnDateTime record = {};
  uint32_t position = 0;
  uint32_t found = 0;
  if (!ZnDateParse(ZnDateGetEnglishLocale(), context.century_cutoff, false, ZnDateGetInternetFormat(), text,
                   &position, &record, &found))
    return false;
  if (position != ZnStringGetLength(text) || !ZnDateIsValid(record)) return false;
  record.minute -= record.zone;
  record.zone = 0;
  if (!ZnDateNormalize(&record)) return false;
  *r_universal = record;
  return true;
}

// Fills what a parse left out from today's local date and midnight, checks
// the record and turns it from local into universal time.
bool CompleteLocal(ZnDateTime record, uint32_t found, ZnDateTime* r_universal) {
  if ((found & (kZnDateFoundYear | kZnDateFoundMonth | kZnDateFoundDay)) !=
      (kZnDateFoundYear | kZnDateFoundMonth | kZnDateFoundDay)) {
    ZnDateTime today;
    if (!ZnDateGetLocalNow(&today)) return false;
    if ((found & kZnDateFoundYear) == 0) record.year = today.year;
    if ((found & kZnDateFoundMonth) == 0) record.month = today.month;
    if ((found & kZnDateFoundDay) == 0) record.day = today.day;
  }
  if ((found & kZnDateFoundHour) == 0) {
    record.hour = 0;
    record.minute = 0;
    record.second = 0;
    record.zone = 0;
  } else if ((found & kZnDateFoundSecond) == 0) {
    record.second = 0;
  }
  if (!ZnDateIsValid(record) || !ZnDateLocalToUniversal(&record)) return false;
  *r_universal = record;
  return true;
}

// The text without a form: dateItems, then an internet date, then a scan
// for a date and a time in the locale's formats.
bool ParseAnyForm(ZnExecContext& context, ZnStringRef text, ZnDateTime* r_universal) {
  if (ParseItems(context, text, r_universal)) return true;
  if (ParseInternet(context, text, r_universal)) return true;

  const ZnDateLocale* locale = (context.flags & kZnExecFlagUseSystemDate) != 0 ? ZnDateGetSystemLocale()
                                                                               : ZnDateGetEnglishLocale();
  if (locale == nullptr) return false;
  static constexpr uint32_t kDateFormats[] = {kZnDateLocaleLongDateFormat, kZnDateLocaleAbbreviatedDateFormat,
                                              kZnDateLocaleShortDateFormat};
  const uint32_t count = ZnStringGetLength(text);
  ZnDateTime record = {};
  uint32_t found = 0;
  uint32_t position = 0;
  bool have_date = false;
  bool have_time = false;
  while (position < count) {
    bool progressed = false;
    if (!have_date) {
      for (uint32_t index : kDateFormats) {
        if (ZnDateParse(locale, context.century_cutoff, true, locale->strings[index], text, &position, &record,
                        &found)) {
          have_date = true;
          progressed = true;
          break;
        }
      }
    }
    if (!have_time && ZnDateParseTime(context, locale, text, &position, &record, &found)) {
      have_time = true;
      progressed = true;
    }
    if (!progressed) return false;
    if (have_date && have_time && position < count) return false;
  }
  return CompleteLocal(record, found, r_universal);
}

// Reads one form at the position: the time formats for the time forms, the
// form's own format (permissive) otherwise.
bool ParseOneForm(ZnExecContext& context, int32_t form, ZnStringRef text, uint32_t* x_position,
                  ZnDateTime* x_record, uint32_t* x_found) {
  ZnStringRef format;
  const ZnDateLocale* locale;
  if (ZnDateGetFormatForCode(context, form, &format, &locale))
    return ZnDateParseTime(context, locale, text, x_position, x_record, x_found);
  if (format == nullptr || locale == nullptr) return false;
  return ZnDateParse(locale, context.century_cutoff, true, format, text, x_position, x_record, x_found);
}

bool FormatOneForm(ZnExecContext& context, const ZnDateTime& local, int32_t form, ZnStringRef* r_string) {
  ZnStringRef format;
  const ZnDateLocale* locale;
  ZnDateGetFormatForCode(context, form, &format, &locale);
  if (format == nullptr || locale == nullptr) return false;
  return ZnDateFormat(local, locale, format, r_string);
}

}  // namespace

bool ZnDateConvertParse(ZnExecContext& context, ZnValueRef value, int32_t from_form, int32_t second_from_form,
                        ZnDateTime* r_universal) {
  HeldString text;
  if (!ZnValueConvertToString(value, text.out())) return false;
  if (ZnStringIsEmpty(text.get())) return false;
  const int32_t base = ZnDateFormBase(from_form);
  double seconds;
  switch (base) {
    case kZnDateFormNone:
      if (ValueToReal(context, value, text.get(), &seconds)) {
        if (!(seconds >= 0 && seconds <= static_cast<double>(kZnDateMaximumSeconds))) return false;
        return ZnDateFromSeconds(seconds, r_universal);
      }
      return ParseAnyForm(context, text.get(), r_universal);
    case kZnDateFormSeconds:
      // No range check here: what the system layer cannot represent fails
      // there.
      if (!ValueToReal(context, value, text.get(), &seconds)) return false;
      return ZnDateFromSeconds(seconds, r_universal);
    case kZnDateFormDateItems:
      return ParseItems(context, text.get(), r_universal);
    case kZnDateFormInternet:
    case kZnDateFormInternetDate:
      // The internet form carries its own zone: reading it as local time
      // would drop that zone.
      return ParseInternet(context, text.get(), r_universal);
    default:
      break;
  }
  ZnDateTime record = {};
  uint32_t found = 0;
  uint32_t position = 0;
  if (!ParseOneForm(context, from_form, text.get(), &position, &record, &found)) return false;
  if (ZnDateFormBase(second_from_form) != kZnDateFormNone &&
      !ParseOneForm(context, second_from_form, text.get(), &position, &record, &found))
    return false;
  if (position != ZnStringGetLength(text.get())) return false;
  return CompleteLocal(record, found, r_universal);
}

bool ZnDateConvertFormat(ZnExecContext& context, const ZnDateTime& universal, int32_t to_form,
                         int32_t second_to_form, ZnValueRef* r_value) {
  const int32_t base = ZnDateFormBase(to_form);
  if (base == kZnDateFormSeconds) {
    double seconds;
    if (!ZnDateConvertToSeconds(universal, &seconds)) return false;
    ZnNumberRef number = nullptr;
    if (!ZnNumberCreateWithReal(seconds, &number)) return false;
    if (Zndateresultnumberhook != nullptr) Zndateresultnumberhook(seconds);
    *r_value = number;
    return true;
  }
  ZnDateTime local = universal;
  if (!ZnDateUniversalToLocal(&local)) return false;
  HeldString first;
  if (!FormatOneForm(context, local, to_form, first.out())) return false;
  const int32_t second_base = ZnDateFormBase(second_to_form);
  ZnStringRef second_format;
  const ZnDateLocale* second_locale;
  ZnDateGetFormatForCode(context, second_to_form, &second_format, &second_locale);
  // A second form without a format of its own (none, seconds) adds nothing.
  if (base == kZnDateFormInternetDate || second_base == kZnDateFormDateItems || second_format == nullptr)
    return ZnStringCopy(first.get(), r_value);
  HeldString second;
  if (!ZnDateFormat(local, second_locale, second_format, second.out())) return false;
  return ZnStringCreateWithStringsAndSeparator(r_value, u' ', first.get(), second.get());
}

bool ZnDateConvert(ZnExecContext& context, ZnValueRef value, int32_t from_form, int32_t second_from_form,
                   int32_t to_form, int32_t second_to_form, ZnStringRef* r_string) {
  ZnDateTime universal;
  if (!ZnDateConvertParse(context, value, from_form, second_from_form, &universal)) return false;
  ZnValueRef result = nullptr;
  if (!ZnDateConvertFormat(context, universal, to_form, second_to_form, &result)) return false;
  bool ok;
  if (ZnValueGetTypeCode(result) == kZnValueTypeCodeNumber)
    ok = ZnUtilFormatReal(ZnNumberFetchAsReal(result), context.number_format_width,
                          context.number_format_trailing, context.number_format_forced, r_string);
  else
    ok = ZnStringCopy(result, r_string);
  ZnValueRelease(result);
  return ok;
}
