// Reading a date and time by a format, strictly or with the partial and
// lenient allowances of permissive parsing.

#include <cctype>
#include <climits>

#include "date_time_private.h"
#include "engine/exec_context.h"
#include "foundation/string.h"
#include "foundation/value.h"

// Reads a date or time from text by walking a format and the text side by side. ZnDateParseTime
// tries several formats in turn through ZnDateParse, which loads both strings into ZnDateText
// buffers, freed with those objects, and runs one DateParser over them. The parser collects the
// fields with a bit for each kind found, and checks at the end that they belong together. Only
// then does ZnDateParse copy them and the new position to the caller, so a failed attempt leaves
// the caller's data untouched and another format can start at the same place.
ZnDateText::~ZnDateText() { ZnMemoryDeallocate(chars_); }

// Replaces what the object held. The old buffer is freed and the members cleared before anything
// can fail, so a failed load leaves an empty object that the destructor can handle. A null string
// loads as empty text.
bool ZnDateText::Load(ZnStringRef string) {
  ZnMemoryDeallocate(chars_);
  chars_ = nullptr;
  count_ = 0;
  const uint32_t count = string != nullptr ? ZnStringGetLength(string) : 0;
  void* block = nullptr;
  if (!ZnMemoryAllocate(static_cast<size_t>(count) + 1, &block)) return false;
  chars_ = static_cast<char*>(block);
  count_ = count > 0 ? ZnStringGetNativeChars(string, 0, count, chars_) : 0;
  chars_[count_] = '\0';
  return true;
}

namespace {

// C-locale white space: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Serves one Run only, since the position, flags and fields carry over. It borrows the format, the
// text and the locale, which must outlive it.
class DateParser {
 public:
  DateParser(const ZnDateLocale* locale, uint16_t century_cutoff, const char* format, uint32_t format_count,
             const char* text, uint32_t text_count, uint32_t position)
      : locale_(locale),
        cutoff_(century_cutoff),
        format_(format),
        format_count_(format_count),
        text_(text),
        text_count_(text_count),
        pos_(position) {}

  bool Run(bool permissive);

  ZnDateTime fields = {};
  uint32_t found = 0;
  uint32_t position() const { return pos_; }

 private:
  void SkipTextWhiteSpace() {
    while (pos_ < text_count_ && IsSpace(text_[pos_])) ++pos_;
  }
  // The index of the next "%" of the format from fi, or its end.
  uint32_t NextConversion(uint32_t fi) const {
    while (fi < format_count_ && format_[fi] != '%') ++fi;
    return fi;
  }
  // The allowance for a conversion that found nothing in partial mode: the
  // text moves past the character looked at (two with a sign), the format
  // to its next "%", and white space is skipped.
  void SkipConversion(uint32_t* x_fi) {
    if (pos_ < text_count_) {
      const uint32_t step = (text_[pos_] == '+' || text_[pos_] == '-') ? 2 : 1;
      pos_ = pos_ + step > text_count_ ? text_count_ : pos_ + step;
    }
    *x_fi = NextConversion(*x_fi);
    SkipTextWhiteSpace();
  }
  bool ReadNumber(int32_t* r_value);
  // Whether the string's text is at the position, caselessly; an empty
  // string never matches.
  bool Matches(ZnStringRef name, uint32_t* r_length) const;
  // The index (0-based) of the first of count names at the position.
  bool MatchName(uint32_t first, uint32_t count, int32_t* r_index);
  bool Conversion(char letter, uint32_t* x_fi);

  const ZnDateLocale* locale_;
  uint16_t cutoff_;
  const char* format_;
  uint32_t format_count_;
  const char* text_;
  uint32_t text_count_;
  uint32_t pos_;
  bool partial_ = false;
  bool lenient_ = false;
  // Kept until the end of Run, because "%p" may come before the hour in a format.
  bool pm_ = false;
};

// Works on a copy of the position, so a failure moves nothing, and SkipConversion can step from
// where the number should have begun.
bool DateParser::ReadNumber(int32_t* r_value) {
  uint32_t p = pos_;
  bool negative = false;
  if (p < text_count_ && (text_[p] == '+' || text_[p] == '-')) {
    negative = text_[p] == '-';
    ++p;
  }
  if (p >= text_count_ || !IsDigit(text_[p])) return false;
  int64_t value = 0;
  while (p < text_count_ && IsDigit(text_[p])) {
    // The limit is tested at each digit, so the 64-bit value cannot overflow however many digits
    // follow. One more than INT32_MAX passes here because -2147483648 is a valid result; the same
    // digits without the minus are refused below.
    value = value * 10 + (text_[p] - '0');
    // Fields are 32-bit: a longer number is no number.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
    ++p;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *r_value = static_cast<int32_t>(value);
  pos_ = p;
  return true;
}

bool DateParser::Matches(ZnStringRef name, uint32_t* r_length) const {
  const uint32_t length = name != nullptr ? ZnStringGetLength(name) : 0;
  // ZnDateParse refuses a start beyond the text and pos_ never passes text_count_ afterwards, so
  // the subtraction cannot wrap round.
  if (length == 0 || length > text_count_ - pos_) return false;
  for (uint32_t i = 0; i < length; ++i) {
    const unsigned char a = static_cast<unsigned char>(ZnStringGetNativeCharAtIndex(name, i));
    const unsigned char b = static_cast<unsigned char>(text_[pos_ + i]);
    if (tolower(a) != tolower(b)) return false;
  }
  *r_length = length;
  return true;
}

bool DateParser::MatchName(uint32_t first, uint32_t count, int32_t* r_index) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length;
    if (Matches(locale_->strings[first + i], &length)) {
      pos_ += length;
      *r_index = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

// Reads the text for one letter, after skipping spaces. False ends the whole parse, so the
// position need not be put back; x_fi changes only when SkipConversion passes over part of the
// format.
bool DateParser::Conversion(char letter, uint32_t* x_fi) {
  const uint32_t start = pos_;
  while (pos_ < text_count_ && text_[pos_] == ' ') ++pos_;
  int32_t value = 0;
  switch (letter) {
    case 'd':
    case 'm':
    case 'H':
    case 'J':
    case 'I':
    case 'M':
    case 'S':
    case 'w':
      if (!ReadNumber(&value)) return false;
      switch (letter) {
        case 'd':
          fields.day = value;
          found |= kZnDateFoundDay;
          break;
        case 'm':
          fields.month = value;
          found |= kZnDateFoundMonth;
          break;
        case 'I':
          // 12 on a 12-hour clock is hour 0, so that the 12 added by Run makes 12 PM 12, while 12
          // AM stays 0.
          if (value == 12) value = 0;
          [[fallthrough]];
        case 'H':
        case 'J':
          fields.hour = value;
          found |= kZnDateFoundHour;
          break;
        case 'M':
          fields.minute = value;
          found |= kZnDateFoundMinute;
          break;
        case 'S':
          fields.second = value;
          found |= kZnDateFoundSecond;
          break;
        default:
          // The weekday is read and ignored.
          break;
      }
      return true;
    case 'Y':
    case 'y':
      if (!ReadNumber(&value)) {
        if (!partial_) return false;
        SkipConversion(x_fi);
        return true;
      }
      // Two characters at most, spaces included: a two-digit year.
      if (value < 100 && pos_ - start <= 2) value += value < cutoff_ ? 2000 : 1900;
      fields.year = value;
      found |= kZnDateFoundYear;
      return true;
    case 'B':
    case 'b': {
      const uint32_t own = letter == 'B' ? kZnDateLocaleMonthNames : kZnDateLocaleMonthAbbreviations;
      const uint32_t other = letter == 'B' ? kZnDateLocaleMonthAbbreviations : kZnDateLocaleMonthNames;
      int32_t index;
      // With the English names, a "%B" that meets "Sep" fails in strict mode but is read from the
      // other list in partial mode. Unlike a weekday, a month found in neither list is not stepped
      // over.
      if (!MatchName(own, 12, &index) && !(partial_ && MatchName(other, 12, &index))) return false;
      fields.month = index + 1;
      found |= kZnDateFoundMonth;
      return true;
    }
    case 'A':
    case 'a': {
      const uint32_t own = letter == 'A' ? kZnDateLocaleWeekdayNames : kZnDateLocaleWeekdayAbbreviations;
      const uint32_t other = letter == 'A' ? kZnDateLocaleWeekdayAbbreviations : kZnDateLocaleWeekdayNames;
      int32_t index;
      if (MatchName(own, 7, &index)) return true;
      if (!partial_) return false;
      if (!MatchName(other, 7, &index)) SkipConversion(x_fi);
      return true;
    }
    case 'p': {
      uint32_t length;
      ZnStringRef pm = locale_->strings[kZnDateLocalePmDesignator];
      ZnStringRef am = locale_->strings[kZnDateLocaleAmDesignator];
      // PM is tried first. When it does not match, a locale with an empty AM text leaves the hour
      // as read, while one with an AM text must find it.
      if (Matches(pm, &length)) {
        pos_ += length;
        pm_ = true;
      } else if (ZnStringGetLength(am) != 0) {
        if (!Matches(am, &length)) return false;
        pos_ += length;
      }
      return true;
    }
    case 'z': {
      if (!ReadNumber(&value)) return false;
      // Signed hours and minutes to minutes: 530 gives 330.
      const int64_t n = value;
      // Truncating division keeps the sign: -130 gives -130 + 40 = -90 minutes, undoing what "%z"
      // writes in ZnDateFormat.
      fields.zone = static_cast<int32_t>(n - (n / 100) * 40);
      return true;
    }
    default:
      return false;
  }
}

bool DateParser::Run(bool permissive) {
  uint32_t fi = 0;
  if (format_count_ > 0 && format_[0] == '!') {
    fi = 1;
  } else if (format_count_ > 0 && format_[0] == '^') {
    // Partial without lenient; the prefix is never a literal to match.
    fi = 1;
    partial_ = permissive;
  } else {
    partial_ = permissive;
    lenient_ = permissive;
  }

  while (fi < format_count_) {
    const char c = format_[fi];
    if (IsSpace(c)) {
      SkipTextWhiteSpace();
      while (fi < format_count_ && IsSpace(format_[fi])) ++fi;
      continue;
    }
    if (c != '%') {
      if (pos_ < text_count_ && text_[pos_] == c) {
        ++pos_;
        ++fi;
        continue;
      }
      const uint32_t next = NextConversion(fi);
      // With a permissive "^%#m/%#d/%y" and the text "5/6", the second "/" has no match; "%y" is
      // left, two characters, so it is allowed and the year stays unfound. The text "5" stops at
      // the first "/" with six characters left and fails.
      const uint32_t rest = format_count_ - next;
      // Partial mode allows the mismatch only when at most one conversion
      // ("%", an optional "#" and a letter) is left.
      if (lenient_ || (partial_ && (rest == 0 || rest == 2 || rest == 3))) {
        fi = next;
        SkipTextWhiteSpace();
        continue;
      }
      return false;
    }
    ++fi;
    if (fi < format_count_ && format_[fi] == '#') ++fi;
    if (fi >= format_count_) return false;
    const char letter = format_[fi++];
    if (!Conversion(letter, &fi)) return false;
  }

  const bool year = (found & kZnDateFoundYear) != 0;
  const bool month = (found & kZnDateFoundMonth) != 0;
  const bool day = (found & kZnDateFoundDay) != 0;
  const bool hour = (found & kZnDateFoundHour) != 0;
  const bool minute = (found & kZnDateFoundMinute) != 0;
  const bool second = (found & kZnDateFoundSecond) != 0;
  // A year needs a month, month and day come together, as do hour and minute, and seconds need
  // minutes. Finding no field at all also passes, and shows only in the found bits.
  if (year && !month) return false;
  if (month != day) return false;
  if (second && !minute) return false;
  if (hour != minute) return false;
  if (pm_ && hour) fields.hour += 12;
  return true;
}

}  // namespace

bool ZnDateParse(const ZnDateLocale* locale, uint16_t century_cutoff, bool permissive, ZnStringRef format,
                 ZnStringRef text, uint32_t* x_position, ZnDateTime* x_record, uint32_t* x_found) {
  if (locale == nullptr || format == nullptr || text == nullptr) return false;
  ZnDateText format_text;
  ZnDateText text_text;
  if (!format_text.Load(format) || !text_text.Load(text)) return false;
  if (*x_position > text_text.count()) return false;
  DateParser parser(locale, century_cutoff, format_text.chars(), format_text.count(), text_text.chars(),
                    text_text.count(), *x_position);
  if (!parser.Run(permissive)) return false;
  const uint32_t found = parser.found;
  if ((found & kZnDateFoundYear) != 0) x_record->year = parser.fields.year;
  if ((found & kZnDateFoundMonth) != 0) x_record->month = parser.fields.month;
  if ((found & kZnDateFoundDay) != 0) x_record->day = parser.fields.day;
  if ((found & kZnDateFoundHour) != 0) x_record->hour = parser.fields.hour;
  if ((found & kZnDateFoundMinute) != 0) x_record->minute = parser.fields.minute;
  if ((found & kZnDateFoundSecond) != 0) x_record->second = parser.fields.second;
  // No found bit goes with the zone: it is written on each success and is 0 when the format has no
  // "%z".
  x_record->zone = parser.fields.zone;
  *x_position = parser.position();
  *x_found |= found;
  return true;
}

bool ZnDateParseTime(ZnExecContext& context, const ZnDateLocale* locale, ZnStringRef text,
                     uint32_t* x_position, ZnDateTime* x_record, uint32_t* x_found) {
  if (locale == nullptr) return false;
  const ZnDateLocale* english = ZnDateGetEnglishLocale();
  // English is tried before another locale; the inner call is given English itself, so it goes no
  // deeper.
  if (english != nullptr && locale != english &&
      ZnDateParseTime(context, english, text, x_position, x_record, x_found))
    return true;
  // The order matters because text may be left over: "!%H:%M" would take "5:30" from "5:30:10" or
  // "5:30 PM" and leave the rest unread, so long comes before short and 12-hour before 24-hour.
  static constexpr uint32_t kOrder[] = {kZnDateLocaleLongTime12Format, kZnDateLocaleShortTime12Format,
                                        kZnDateLocaleLongTime24Format, kZnDateLocaleShortTime24Format};
  for (uint32_t index : kOrder) {
    if (ZnDateParse(locale, context.century_cutoff, true, locale->strings[index], text, x_position, x_record,
                    x_found))
      return true;
  }
  return false;
}
