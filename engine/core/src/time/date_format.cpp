// Writing a date and time by a format: "%" conversions in the manner of
// strftime, with "#" for no zero padding.

#include <cstdio>

#include "date_time_private.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// Appends "%02d" (or "%d" without padding) of the number.
bool AppendNumber(ZnStringRef target, int32_t value, bool pad, const char* padded_form = "%02d") {
  // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so the text
  // always fits and the length snprintf returns is the length written.
  char buffer[16];
  const int length = snprintf(buffer, sizeof buffer, pad ? padded_form : "%d", value);
  return ZnStringAppendNativeChars(target, buffer, static_cast<uint32_t>(length));
}

}  // namespace

// Walks the format once, building the text in a mutable string; r_string is handed over only after
// the whole format has been written.
bool ZnDateFormat(const ZnDateTime& record, const ZnDateLocale* locale, ZnStringRef format,
                  ZnStringRef* r_string) {
  if (locale == nullptr || format == nullptr) return false;
  ZnDateText text;
  if (!text.Load(format)) return false;
  const char* chars = text.chars();
  const uint32_t count = text.count();
  ZnStringRef result = nullptr;
  if (!ZnStringCreateMutable(count + 16, &result)) return false;

  uint32_t i = 0;
  // A leading "!" or "^" is an instruction to DateParser::Run, not text, so it is dropped here;
  // anywhere else either is written as it stands.
  if (count > 0 && (chars[0] == '!' || chars[0] == '^')) i = 1;
  bool ok = true;
  while (ok && i < count) {
    const char c = chars[i++];
    if (c != '%') {
      ok = ZnStringAppendNativeChar(result, c);
      continue;
    }
    bool pad = true;
    if (i < count && chars[i] == '#') {
      pad = false;
      ++i;
    }
    // A format ending in "%" or "%#" simply stops, and what was written so far is the result.
    if (i >= count) break;
    const char conversion = chars[i++];
    switch (conversion) {
      case '%':
        ok = ZnStringAppendNativeChar(result, '%');
        break;
      case 'A':
      case 'a': {
        const uint32_t first = conversion == 'A' ? kZnDateLocaleWeekdayNames : kZnDateLocaleWeekdayAbbreviations;
        // ZnDateWeekday works out 1 to 7 from the year, month and day, with 1 for Sunday, so one
        // less is the offset from the first name.
        ok = ZnStringAppend(result, locale->strings[first + static_cast<uint32_t>(ZnDateWeekday(record) - 1)]);
        break;
      }
      case 'B':
      case 'b': {
        // A month outside 1-12 has no name.
        if (record.month < 1 || record.month > 12) break;
        const uint32_t first = conversion == 'B' ? kZnDateLocaleMonthNames : kZnDateLocaleMonthAbbreviations;
        ok = ZnStringAppend(result, locale->strings[first + static_cast<uint32_t>(record.month - 1)]);
        break;
      }
      case 'd':
        ok = AppendNumber(result, record.day, pad);
        break;
      case 'm':
        ok = AppendNumber(result, record.month, pad);
        break;
      case 'H':
        ok = AppendNumber(result, record.hour, pad);
        break;
      case 'M':
        ok = AppendNumber(result, record.minute, pad);
        break;
      case 'S':
        ok = AppendNumber(result, record.second, pad);
        break;
      case 'I': {
        const int32_t hour = record.hour % 12;
        // Hours 0 and 12 are both written 12, and 13 gives "01"; "%J" below gives 0 for the first
        // two.
        ok = AppendNumber(result, hour == 0 ? 12 : hour, pad);
        break;
      }
      case 'J':
        ok = AppendNumber(result, record.hour % 12, pad);
        break;
      case 'Y':
        ok = AppendNumber(result, record.year, pad, "%04d");
        break;
      case 'y':
        ok = AppendNumber(result, record.year % 100, pad);
        break;
      case 'p':
        ok = ZnStringAppend(result, locale->strings[record.hour > 11 ? kZnDateLocalePmDesignator
                                                                     : kZnDateLocaleAmDesignator]);
        break;
      case 'w':
        ok = AppendNumber(result, ZnDateWeekday(record), false);
        break;
      case 'z': {
        // Signed hours and minutes; C division truncates toward zero, so
        // -90 gives -130, written "-0130".
        const int64_t zone = record.zone;
        // Each whole hour of 60 minutes becomes 100, hence the extra 40: 330 minutes give 330 + 5
        // * 40 = 530, written "+0530".
        const int64_t packed = zone + (zone / 60) * 40;
        char buffer[24];
        const int length = snprintf(buffer, sizeof buffer, "%+05lld", static_cast<long long>(packed));
        ok = ZnStringAppendNativeChars(result, buffer, static_cast<uint32_t>(length));
        break;
      }
      default:
        // An unknown letter writes nothing, and the "%" before it is dropped too.
        break;
    }
  }
  if (!ok) {
    ZnValueRelease(result);
    return false;
  }
  if (!ZnStringCopyAndRelease(result, r_string)) {
    // ZnStringCopyAndRelease gives up the reference only when it succeeds, so a failed copy leaves
    // the release to this function.
    ZnValueRelease(result);
    return false;
  }
  return true;
}
