// The date locales and the functions that answer the current date and time,
// the name lists and the formats of each form.

#include <cstdio>

#include "date_time_private.h"
#include "engine/exec_context.h"
#include "engine/system_services.h"
#include "engine/value_utilities.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "foundation/value.h"

// Holds the tables of names and formats that dates are written and read with, and answers requests
// for the current date, the time, name lists and formats. A form number picks both the table,
// through its thousands, and the entry within it. ZnDateInitialize must succeed before the English
// table is used, while the system table is made when first asked for. The locale getters lend
// pointers that stay owned here until ZnDateFinalize releases the tables. The choice of a 12-hour
// or 24-hour clock is one global flag shared by the time requests.
bool Zntwelvehourtime = true;
void (*Zndateresultnumberhook)(double number) = nullptr;

namespace {

// The English locale, in the table's layout.
constexpr const char* kZnDateEnglishStrings[kZnDateLocaleStringCount] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    "^%#m/%#d/%y",
    "%a, %b %#d, %#Y",
    "%A, %B %#d, %#Y",
    "!%#I:%M %p",
    "!%#I:%M:%S %p",
    "!%H:%M",
    "!%H:%M:%S",
    "AM",
    "PM",
};

// Owned by the date layer between initialise and finalise.
ZnDateLocale* g_english_locale = nullptr;
ZnDateLocale* g_system_locale = nullptr;
ZnStringRef g_internet_format = nullptr;
ZnStringRef g_items_format = nullptr;

void ReleaseLocale(ZnDateLocale* locale) {
  if (locale == nullptr) return;
  for (ZnStringRef string : locale->strings) ZnValueRelease(string);
  ZnMemoryDeallocate(locale);
}

// A locale of the English strings; null when memory runs out.
ZnDateLocale* MakeEnglishStrings() {
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnDateLocale), &block)) return nullptr;
  ZnDateLocale* locale = static_cast<ZnDateLocale*>(block);
  // With each entry null first, a failure part way leaves ReleaseLocale no stray pointers to
  // release.
  for (ZnStringRef& string : locale->strings) string = nullptr;
  for (uint32_t i = 0; i < kZnDateLocaleStringCount; ++i) {
    if (!ZnStringCreateWithCString(kZnDateEnglishStrings[i], &locale->strings[i])) {
      ReleaseLocale(locale);
      return nullptr;
    }
  }
  return locale;
}

const ZnDateLocale* LocaleForModifier(const ZnExecContext& context, int32_t form) {
  return ZnDateSelectLocale(context, form);
}

bool FormatNow(const ZnDateLocale* locale, ZnStringRef format, ZnStringRef* r_string) {
  ZnDateTime now;
  if (locale == nullptr || format == nullptr || !ZnDateGetLocalNow(&now)) return false;
  return ZnDateFormat(now, locale, format, r_string);
}

// Lists count entries from one of two runs in the table, chosen by the form; r_list is set only
// once the list is complete.
bool NameList(const ZnExecContext& context, int32_t form, uint32_t count, uint32_t full_index,
              uint32_t abbreviated_index, ZnListRef* r_list) {
  const ZnDateLocale* locale = LocaleForModifier(context, form);
  if (locale == nullptr) return false;
  const int32_t base = ZnDateFormBase(form);
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    bool ok;
    // The short form gives numbers in place of names: 1 to 12 for months and 1 to 7 for weekdays.
    if (base == kZnDateFormShort)
      ok = ZnListAppendInteger(list, static_cast<int32_t>(i + 1));
    else
      ok = ZnListAppend(list, locale->strings[(base == kZnDateFormAbbreviated ? abbreviated_index : full_index) + i]);
    if (!ok) {
      ZnValueRelease(list);
      return false;
    }
  }
  *r_list = list;
  return true;
}

// Reads Zntwelvehourtime at each call, so a change to it takes effect with the next format asked
// for, with no table to rebuild.
uint32_t TimeFormatIndex(bool long_form) {
  if (Zntwelvehourtime) return long_form ? kZnDateLocaleLongTime12Format : kZnDateLocaleShortTime12Format;
  return long_form ? kZnDateLocaleLongTime24Format : kZnDateLocaleShortTime24Format;
}

}  // namespace

bool ZnDateInitialize() {
  // A second call does nothing; the English locale stands for all three objects, since they are
  // published together below.
  if (g_english_locale != nullptr) return true;
  ZnDateLocale* english = MakeEnglishStrings();
  if (english == nullptr) return false;
  ZnStringRef internet = nullptr;
  ZnStringRef items = nullptr;
  // The second string is not tried once the first fails, which is why both start as null. The
  // globals are still untouched at this point, so a failed call can be repeated.
  if (!ZnStringCreateWithCString(kZnDateInternetFormat, &internet) ||
      !ZnStringCreateWithCString(kZnDateItemsFormat, &items)) {
    ZnValueRelease(internet);
    ReleaseLocale(english);
    return false;
  }
  g_english_locale = english;
  g_internet_format = internet;
  g_items_format = items;
  return true;
}

void ZnDateFinalize() {
  ReleaseLocale(g_english_locale);
  ReleaseLocale(g_system_locale);
  ZnValueRelease(g_internet_format);
  ZnValueRelease(g_items_format);
  // Cleared pointers let ZnDateInitialize build afresh and make ZnDateGetSystemLocale read the
  // user's formats again.
  g_english_locale = nullptr;
  g_system_locale = nullptr;
  g_internet_format = nullptr;
  g_items_format = nullptr;
}

const ZnDateLocale* ZnDateGetEnglishLocale() { return g_english_locale; }

const ZnDateLocale* ZnDateGetSystemLocale() {
  // The user's formats as the system services read them, else the English
  // ones in a table of their own.
  if (g_system_locale == nullptr) {
    void* block = nullptr;
    if (ZnMemoryAllocate(sizeof(ZnDateLocale), &block)) {
      auto* locale = static_cast<ZnDateLocale*>(block);
      for (ZnStringRef& string : locale->strings) string = nullptr;
      if (ZnSLocaleGetSystemFormats(locale)) {
        g_system_locale = locale;
      } else {
        ZnMemoryDeallocate(locale);
      }
    }
    // The English strings are built again rather than shared, because ZnDateFinalize releases both
    // tables and a shared one would be released twice. If this fails too, null is returned and the
    // next call tries again.
    if (g_system_locale == nullptr) g_system_locale = MakeEnglishStrings();
  }
  return g_system_locale;
}

ZnStringRef ZnDateGetInternetFormat() { return g_internet_format; }
ZnStringRef ZnDateGetItemsFormat() { return g_items_format; }

const ZnDateLocale* ZnDateSelectLocale(const ZnExecContext& context, int32_t form) {
  // Form 1002 gives 1 and so English, 2002 gives 2 and so the system's; other thousands or a
  // negative form leave the choice to the context flag.
  const int32_t modifier = form >= 0 ? form / 1000 : 0;
  if (modifier == 1) return g_english_locale;
  if (modifier == 2) return ZnDateGetSystemLocale();
  if ((context.flags & kZnExecFlagUseSystemDate) != 0) return ZnDateGetSystemLocale();
  return g_english_locale;
}

bool ZnDateGetDate(ZnExecContext& context, int32_t form, ZnStringRef* r_string) {
  int32_t base = ZnDateFormBase(form);
  if (base < kZnDateFormShort || base > kZnDateFormInternet) base = kZnDateFormShort;
  // The internet form ignores the thousands and the context flag: its names are English whatever
  // the user's settings.
  if (base == kZnDateFormInternet) return FormatNow(g_english_locale, g_internet_format, r_string);
  const ZnDateLocale* locale = LocaleForModifier(context, form);
  if (locale == nullptr) return false;
  // The date formats lie in the table as short, abbreviated, long, so the base picks one by its
  // offset; reordering the table or the form values would break this.
  return FormatNow(locale, locale->strings[kZnDateLocaleShortDateFormat + static_cast<uint32_t>(base - 1)],
                   r_string);
}

bool ZnDateGetTime(ZnExecContext& context, int32_t form, ZnStringRef* r_string) {
  int32_t base = ZnDateFormBase(form);
  if (base != kZnDateFormLong && base != kZnDateFormInternet) base = kZnDateFormAbbreviated;
  if (base == kZnDateFormInternet) return FormatNow(g_english_locale, g_internet_format, r_string);
  const ZnDateLocale* locale = LocaleForModifier(context, form);
  if (locale == nullptr) return false;
  return FormatNow(locale, locale->strings[TimeFormatIndex(base == kZnDateFormLong)], r_string);
}

bool ZnDateGetMonthNames(ZnExecContext& context, int32_t form, ZnListRef* r_list) {
  return NameList(context, form, 12, kZnDateLocaleMonthNames, kZnDateLocaleMonthAbbreviations, r_list);
}

bool ZnDateGetWeekdayNames(ZnExecContext& context, int32_t form, ZnListRef* r_list) {
  return NameList(context, form, 7, kZnDateLocaleWeekdayNames, kZnDateLocaleWeekdayAbbreviations, r_list);
}

bool ZnDateGetDateFormat(int32_t form, ZnStringRef* r_string) {
  int32_t base = ZnDateFormBase(form);
  if (base < kZnDateFormShort || base > kZnDateFormLong) base = kZnDateFormShort;
  const bool english = form >= 0 && form / 1000 == 1;
  // No context is passed in, so only thousands of 1 give English and the rest go to the system
  // locale.
  const ZnDateLocale* locale = english ? g_english_locale : ZnDateGetSystemLocale();
  if (locale == nullptr) return false;
  ZnStringRef format = locale->strings[kZnDateLocaleShortDateFormat + static_cast<uint32_t>(base - 1)];
  const uint32_t length = ZnStringGetLength(format);
  uint32_t start = 0;
  if (length > 0) {
    const ZnChar first = ZnStringGetCharAtIndex(format, 0);
    // The marker is cut off, so "^%#m/%#d/%y" is returned as "%#m/%#d/%y".
    if (first == u'!' || first == u'^') start = 1;
  }
  return ZnStringCopySubstring(format, start, length - start, r_string);
}

// The result tells a time format from a date format, not success from failure: it is true for time
// codes alone. That there is no format shows in r_format being null.
bool ZnDateGetFormatForCode(ZnExecContext& context, int32_t code, ZnStringRef* r_format,
                            const ZnDateLocale** r_locale) {
  const int32_t base = ZnDateFormBase(code);
  const ZnDateLocale* locale = ZnDateSelectLocale(context, code);
  *r_format = nullptr;
  *r_locale = locale;
  // These codes bring their own English locale, so they are settled before the null test on the
  // selected one.
  switch (base) {
    case kZnDateFormInternet:
    case kZnDateFormInternetDate:
      *r_format = g_internet_format;
      *r_locale = g_english_locale;
      return false;
    case kZnDateFormDateItems:
      *r_format = g_items_format;
      *r_locale = g_english_locale;
      return false;
    default:
      break;
  }
  if (locale == nullptr) return false;
  switch (base) {
    case kZnDateFormTime:
    case kZnDateFormShortTime:
    case kZnDateFormAbbreviatedTime:
      *r_format = locale->strings[TimeFormatIndex(false)];
      return true;
    case kZnDateFormLongTime:
      *r_format = locale->strings[TimeFormatIndex(true)];
      return true;
    case kZnDateFormDate:
    case kZnDateFormShortDate:
      *r_format = locale->strings[kZnDateLocaleShortDateFormat];
      return false;
    case kZnDateFormAbbreviatedDate:
      *r_format = locale->strings[kZnDateLocaleAbbreviatedDateFormat];
      return false;
    case kZnDateFormLongDate:
      *r_format = locale->strings[kZnDateLocaleLongDateFormat];
      return false;
    // An unknown code leaves r_format null but r_locale set.
    default:
      return false;
  }
}
