// Reading a date and time by a format, strictly or with the partial and
// lenient allowances of permissive parsing.

#include <cctype>
#include <climits>

#include "date_time_private.h"
#include "engine/exec_context.h"
#include "foundation/string.h"
#include "foundation/value.h"

ZnDateText::~ZnDateText() { ZnMemoryDeallocate(m_chars); }

bool ZnDateText::Load(ZnStringRef string) {
  ZnMemoryDeallocate(m_chars);
  m_chars = nullptr;
  m_count = 0;
  const uint32_t count = string != nullptr ? ZnStringGetLength(string) : 0;
  void* block = nullptr;
  if (!ZnMemoryAllocate(static_cast<size_t>(count) + 1, &block)) return false;
  m_chars = static_cast<char*>(block);
  m_count = count > 0 ? ZnStringGetNativeChars(string, 0, count, m_chars) : 0;
  m_chars[m_count] = '\0';
  return true;
}

namespace {

// C-locale white space: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class DateParser {
 public:
  DateParser(const ZnDateLocale* locale, uint16_t century_cutoff, const char* format, uint32_t format_count,
             const char* text, uint32_t text_count, uint32_t position)
      : m_locale(locale),
        m_cutoff(century_cutoff),
        m_format(format),
        m_format_count(format_count),
        m_text(text),
        m_text_count(text_count),
        m_pos(position) {}

  bool Run(bool permissive);

  ZnDateTime fields = {};
  uint32_t found = 0;
  uint32_t position() const { return m_pos; }

 private:
  void SkipTextWhiteSpace() {
    while (m_pos < m_text_count && IsSpace(m_text[m_pos])) ++m_pos;
  }
  // The index of the next "%" of the format from fi, or its end.
  uint32_t NextConversion(uint32_t fi) const {
    while (fi < m_format_count && m_format[fi] != '%') ++fi;
    return fi;
  }
  // The allowance for a conversion that found nothing in partial mode: the
  // text moves past the character looked at (two with a sign), the format
  // to its next "%", and white space is skipped.
  void SkipConversion(uint32_t* x_fi) {
    if (m_pos < m_text_count) {
      const uint32_t step = (m_text[m_pos] == '+' || m_text[m_pos] == '-') ? 2 : 1;
      m_pos = m_pos + step > m_text_count ? m_text_count : m_pos + step;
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

  const ZnDateLocale* m_locale;
  uint16_t m_cutoff;
  const char* m_format;
  uint32_t m_format_count;
  const char* m_text;
  uint32_t m_text_count;
  uint32_t m_pos;
  bool m_partial = false;
  bool m_lenient = false;
  bool m_pm = false;
};

bool DateParser::ReadNumber(int32_t* r_value) {
  uint32_t p = m_pos;
  bool negative = false;
  if (p < m_text_count && (m_text[p] == '+' || m_text[p] == '-')) {
    negative = m_text[p] == '-';
    ++p;
  }
  if (p >= m_text_count || !IsDigit(m_text[p])) return false;
  int64_t value = 0;
  while (p < m_text_count && IsDigit(m_text[p])) {
    value = value * 10 + (m_text[p] - '0');
    // Fields are 32-bit: a longer number is no number.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
    ++p;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *r_value = static_cast<int32_t>(value);
  m_pos = p;
  return true;
}

bool DateParser::Matches(ZnStringRef name, uint32_t* r_length) const {
  const uint32_t length = name != nullptr ? ZnStringGetLength(name) : 0;
  if (length == 0 || length > m_text_count - m_pos) return false;
  for (uint32_t i = 0; i < length; ++i) {
    const unsigned char a = static_cast<unsigned char>(ZnStringGetNativeCharAtIndex(name, i));
    const unsigned char b = static_cast<unsigned char>(m_text[m_pos + i]);
    if (tolower(a) != tolower(b)) return false;
  }
  *r_length = length;
  return true;
}

bool DateParser::MatchName(uint32_t first, uint32_t count, int32_t* r_index) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length;
    if (Matches(m_locale->strings[first + i], &length)) {
      m_pos += length;
      *r_index = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

bool DateParser::Conversion(char letter, uint32_t* x_fi) {
  const uint32_t start = m_pos;
  while (m_pos < m_text_count && m_text[m_pos] == ' ') ++m_pos;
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
        if (!m_partial) return false;
        SkipConversion(x_fi);
        return true;
      }
      // Two characters at most, spaces included: a two-digit year.
      if (value < 100 && m_pos - start <= 2) value += value < m_cutoff ? 2000 : 1900;
      fields.year = value;
      found |= kZnDateFoundYear;
      return true;
    case 'B':
    case 'b': {
      const uint32_t own = letter == 'B' ? kZnDateLocaleMonthNames : kZnDateLocaleMonthAbbreviations;
      const uint32_t other = letter == 'B' ? kZnDateLocaleMonthAbbreviations : kZnDateLocaleMonthNames;
      int32_t index;
      if (!MatchName(own, 12, &index) && !(m_partial && MatchName(other, 12, &index))) return false;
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
      if (!m_partial) return false;
      if (!MatchName(other, 7, &index)) SkipConversion(x_fi);
      return true;
    }
    case 'p': {
      uint32_t length;
      ZnStringRef pm = m_locale->strings[kZnDateLocalePmDesignator];
      ZnStringRef am = m_locale->strings[kZnDateLocaleAmDesignator];
      if (Matches(pm, &length)) {
        m_pos += length;
        m_pm = true;
      } else if (ZnStringGetLength(am) != 0) {
        if (!Matches(am, &length)) return false;
        m_pos += length;
      }
      return true;
    }
    case 'z': {
      if (!ReadNumber(&value)) return false;
      // Signed hours and minutes to minutes: 530 gives 330.
      const int64_t n = value;
      fields.zone = static_cast<int32_t>(n - (n / 100) * 40);
      return true;
    }
    default:
      return false;
  }
}

bool DateParser::Run(bool permissive) {
  uint32_t fi = 0;
  if (m_format_count > 0 && m_format[0] == '!') {
    fi = 1;
  } else if (m_format_count > 0 && m_format[0] == '^') {
    // Partial without lenient; the prefix is never a literal to match.
    fi = 1;
    m_partial = permissive;
  } else {
    m_partial = permissive;
    m_lenient = permissive;
  }

  while (fi < m_format_count) {
    const char c = m_format[fi];
    if (IsSpace(c)) {
      SkipTextWhiteSpace();
      while (fi < m_format_count && IsSpace(m_format[fi])) ++fi;
      continue;
    }
    if (c != '%') {
      if (m_pos < m_text_count && m_text[m_pos] == c) {
        ++m_pos;
        ++fi;
        continue;
      }
      const uint32_t next = NextConversion(fi);
      const uint32_t rest = m_format_count - next;
      // Partial mode allows the mismatch only when at most one conversion
      // ("%", an optional "#" and a letter) is left.
      if (m_lenient || (m_partial && (rest == 0 || rest == 2 || rest == 3))) {
        fi = next;
        SkipTextWhiteSpace();
        continue;
      }
      return false;
    }
    ++fi;
    if (fi < m_format_count && m_format[fi] == '#') ++fi;
    if (fi >= m_format_count) return false;
    const char letter = m_format[fi++];
    if (!Conversion(letter, &fi)) return false;
  }

  const bool year = (found & kZnDateFoundYear) != 0;
  const bool month = (found & kZnDateFoundMonth) != 0;
  const bool day = (found & kZnDateFoundDay) != 0;
  const bool hour = (found & kZnDateFoundHour) != 0;
  const bool minute = (found & kZnDateFoundMinute) != 0;
  const bool second = (found & kZnDateFoundSecond) != 0;
  if (year && !month) return false;
  if (month != day) return false;
  if (second && !minute) return false;
  if (hour != minute) return false;
  if (m_pm && hour) fields.hour += 12;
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
  x_record->zone = parser.fields.zone;
  *x_position = parser.position();
  *x_found |= found;
  return true;
}

bool ZnDateParseTime(ZnExecContext& context, const ZnDateLocale* locale, ZnStringRef text,
                     uint32_t* x_position, ZnDateTime* x_record, uint32_t* x_found) {
  if (locale == nullptr) return false;
  const ZnDateLocale* english = ZnDateGetEnglishLocale();
  if (english != nullptr && locale != english &&
      ZnDateParseTime(context, english, text, x_position, x_record, x_found))
    return true;
  static constexpr uint32_t kOrder[] = {kZnDateLocaleLongTime12Format, kZnDateLocaleShortTime12Format,
                                        kZnDateLocaleLongTime24Format, kZnDateLocaleShortTime24Format};
  for (uint32_t index : kOrder) {
    if (ZnDateParse(locale, context.century_cutoff, true, locale->strings[index], text, x_position, x_record,
                    x_found))
      return true;
  }
  return false;
}
