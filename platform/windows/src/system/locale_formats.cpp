// The user's date and time formats: the day and month names, the date and
// time pictures and the day-half designators of the user's locale (the
// locale that LC_ALL, LC_TIME or LANG names; the C locale is US English),
// from ICU. ICU's patterns are first written as the system's pictures
// ("dddd, MMMM d, yyyy", "h:mm:ss tt"), which then convert to the engine's
// picture language.
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/date_time.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"

namespace {

// The ICU locale name of the user's settings.
std::string UserLocaleName() {
  const char* name = nullptr;
  // The order is the precedence of POSIX: LC_ALL overrides LC_TIME, which overrides LANG. A
  // variable that is set but empty counts as unset.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      name = value;
      break;
    }
  }
  std::string text = name != nullptr ? name : "";
  // Cuts off the encoding and the modifier, so "de_DE.UTF-8" becomes "de_DE". Without either,
  // find_first_of gives npos and the whole text stays. The cut must come before the test below, so
  // that "C.UTF-8" is also taken as the C locale.
  text = text.substr(0, text.find_first_of(".@"));
  if (text.empty() || text == "C" || text == "POSIX") return "en_US";
  return text;
}

// A run of one letter.
size_t RunLength(const std::u16string& text, size_t start) {
  // The start must lie inside the text; the result is then at least 1, which is what moves the
  // callers' loops forward.
  size_t end = start;
  while (end < text.size() && text[end] == text[start]) ++end;
  return end - start;
}

// An ICU pattern written as a system picture.
std::u16string PictureOfPattern(const icu::UnicodeString& pattern) {
  std::u16string text(reinterpret_cast<const char16_t*>(pattern.getBuffer()), static_cast<size_t>(pattern.length()));
  // For example, "EEEE, MMMM d, y" becomes "dddd, MMMM d, yyyy", and "h:mm a" becomes "h:mm tt".
  std::u16string picture;
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    if (c == u'\'') {
      // Quoted text (and a doubled quote) is the same in both.
      size_t end = text.find(u'\'', i + 1);
      // An open quote takes the rest of the text. With the quote as the last character, end equals
      // i and the quote alone is copied.
      if (end == std::u16string::npos) end = text.size() - 1;
      picture += text.substr(i, end - i + 1);
      i = end + 1;
      continue;
    }
    size_t run = RunLength(text, i);
    i += run;
    switch (c) {
      case u'E':
      case u'c':
        // One to three letters are the abbreviated weekday in ICU, and four the full name. A
        // picture needs "ddd" at least, because "d" and "dd" there mean the day of the month.
        picture += run >= 4 ? u"dddd" : u"ddd";
        break;
      case u'M':
      case u'L':
        picture += run == 1 ? u"M" : run == 2 ? u"MM" : run == 3 ? u"MMM" : u"MMMM";
        break;
      case u'd':
        picture += run == 1 ? u"d" : u"dd";
        break;
      case u'y':
      case u'Y':
      case u'u':
        // In ICU a single "y" is the full year, not a short one, so every run but "yy" becomes
        // four digits.
        picture += run == 2 ? u"yy" : u"yyyy";
        break;
      case u'h':
      case u'K':
        picture += run == 1 ? u"h" : u"hh";
        break;
      case u'H':
      case u'k':
        picture += run == 1 ? u"H" : u"HH";
        break;
      case u'm':
        picture += run == 1 ? u"m" : u"mm";
        break;
      case u's':
        picture += run == 1 ? u"s" : u"ss";
        break;
      case u'a':
      case u'b':
      case u'B':
        picture += u"tt";
        break;
      case u'\u202f':
      case u'\u00a0':
        // ICU may put a no-break space, narrow or normal, before the day half; the picture gets a
        // plain space instead.
        picture.append(run, u' ');
        break;
      default:
        // Pattern letters without a counterpart are dropped as a whole run, while the punctuation
        // and spaces around them stay. Letters meant as text are quoted in a pattern and were
        // copied above.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) break;  // eras, zones, fractions ...
        picture.append(run, c);
        break;
    }
  }
  return picture;
}

// Only a SimpleDateFormat can tell its pattern. Any other kind of format gives an empty picture,
// which the converters below turn into empty text.
std::u16string PatternPicture(icu::DateFormat* format) {
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
  if (simple == nullptr) return u"";
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return PictureOfPattern(pattern);
}

// Literal text of a picture: copied without its quotes; two quotes give
// nothing; an open quote runs to the end.
size_t CopyLiteral(const std::u16string& picture, size_t i, std::u16string* x_out) {
  // The index i must be at the opening quote. The result is the index after the closing quote, or
  // the picture's size, which ends the caller's loop.
  size_t end = picture.find(u'\'', i + 1);
  if (end == std::u16string::npos) {
    *x_out += picture.substr(i + 1);
    return picture.size();
  }
  *x_out += picture.substr(i + 1, end - i - 1);
  return end + 1;
}

bool MakeString(const std::u16string& text, ZnStringRef* r_string) {
  if (ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(text.data()), static_cast<uint32_t>(text.size()),
                              r_string))
    return true;
  // The failure is reported by the result alone, so the error left pending by the foundation must
  // not outlive the call.
  ZnWin32DropPendingError();
  return false;
}

// Copies by length, since the buffer of a UnicodeString need not end in a zero.
std::u16string Text(const icu::UnicodeString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<size_t>(text.length()));
}

}  // namespace

// Turns "dddd, MMMM d, yyyy" into "%A, %B %#d, %Y": the letter picks the table and the length of
// its run the entry. Everything that is not d, M, y or quoted text is copied as it is.
std::u16string ZnLocaleConvertDatePicture(const std::u16string& picture) {
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      i = CopyLiteral(picture, i, &out);
      continue;
    }
    if (c != u'd' && c != u'M' && c != u'y') {
      out += c;
      ++i;
      continue;
    }
    size_t run = RunLength(picture, i);
    i += run;
    static const char16_t* const kDays[] = {u"%#d", u"%d", u"%a", u"%A"};
    static const char16_t* const kMonths[] = {u"%#m", u"%m", u"%b", u"%B"};
    static const char16_t* const kYears[] = {u"%#y", u"%y", u"", u"%Y"};
    // The tables end at four letters, so a longer run must not index them. It gives no output, and
    // since i is already past it the loop still moves on.
    if (run > 4) continue;
    out += c == u'd' ? kDays[run - 1] : c == u'M' ? kMonths[run - 1] : kYears[run - 1];
  }
  return out;
}

// Turns "h:mm:ss tt" into "%#I:%M:%S %p". The case of the hour letter matters: "H" counts 24 hours
// and "h" becomes "I", the 12-hour clock.
std::u16string ZnLocaleConvertTimePicture(const std::u16string& picture) {
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      i = CopyLiteral(picture, i, &out);
      continue;
    }
    size_t run = RunLength(picture, i);
    // Any run of "t" gives one designator, so "t" and "tt" have the same result.
    if (c == u't') {
      out += u"%p";
      i += run;
      continue;
    }
    char16_t letter = c == u'H' ? u'H' : c == u'h' ? u'I' : c == u'm' ? u'M' : c == u's' ? u'S' : 0;
    // Zero marks a character that is no time letter; it is copied singly.
    if (letter == 0) {
      out += c;
      ++i;
      continue;
    }
    i += run;
    // One letter is the number without its leading zero ("%#H"), two with it.
    if (run == 1 || run == 2) {
      out += u'%';
      if (run == 1) out += u'#';
      out += letter;
    }
  }
  return out;
}

bool ZnWin32System::GetLocaleFormats(ZnDateLocale* r_locale) {
  icu::Locale locale(UserLocaleName().c_str());
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return false;
  // All texts are gathered here first, and r_locale is not touched before the last loop, so the
  // early failures leave it as it was. Slots that nothing fills become empty strings.
  std::u16string strings[kZnDateLocaleStringCount];
  int32_t count = 0;
  // Weekdays come indexed 1 (Sunday) to 7.
  const icu::UnicodeString* days = symbols.getWeekdays(count);
  // ICU leaves index 0 unused, so Sunday at index 1 lands in the first slot of the names. The test
  // against count guards against a shorter array.
  for (int32_t i = 1; i < count && i <= 7; ++i) strings[kZnDateLocaleWeekdayNames + i - 1] = Text(days[i]);
  days = symbols.getShortWeekdays(count);
  for (int32_t i = 1; i < count && i <= 7; ++i) strings[kZnDateLocaleWeekdayAbbreviations + i - 1] = Text(days[i]);
  const icu::UnicodeString* months = symbols.getMonths(count);
  // Months are indexed from 0, unlike the weekdays, so no shift is needed.
  for (int32_t i = 0; i < count && i < 12; ++i) strings[kZnDateLocaleMonthNames + i] = Text(months[i]);
  months = symbols.getShortMonths(count);
  for (int32_t i = 0; i < count && i < 12; ++i) strings[kZnDateLocaleMonthAbbreviations + i] = Text(months[i]);
  const icu::UnicodeString* halves = symbols.getAmPmStrings(count);
  if (count >= 2) {
    strings[kZnDateLocaleAmDesignator] = Text(halves[0]);
    strings[kZnDateLocalePmDesignator] = Text(halves[1]);
  }

  // The factory calls hand over ownership and may return null; all four are checked together
  // before any is used.
  std::unique_ptr<icu::DateFormat> short_date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  std::unique_ptr<icu::DateFormat> long_date(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  std::unique_ptr<icu::DateFormat> short_time(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  if (short_date == nullptr || long_date == nullptr || short_time == nullptr || time == nullptr) return false;
  strings[kZnDateLocaleShortDateFormat] =
      std::u16string(u"^").append(ZnLocaleConvertDatePicture(PatternPicture(short_date.get())));
  std::u16string long_picture = ZnLocaleConvertDatePicture(PatternPicture(long_date.get()));
  std::u16string abbreviated = long_picture;
  // The abbreviated date is the long one with short names: "%A, %B %#d, %Y" becomes "%a, %b %#d,
  // %Y".
  for (char16_t& c : abbreviated) {
    if (c == u'A') c = u'a';
    if (c == u'B') c = u'b';
  }
  strings[kZnDateLocaleAbbreviatedDateFormat] = abbreviated;
  strings[kZnDateLocaleLongDateFormat] = long_picture;
  // The version word is past 0x600: the short time has a picture of its own.
  strings[41] = std::u16string(u"!").append(ZnLocaleConvertTimePicture(PatternPicture(short_time.get())));
  std::u16string time_picture = std::u16string(u"!").append(ZnLocaleConvertTimePicture(PatternPicture(time.get())));
  // The medium style, the one with seconds, serves all three of these slots.
  strings[42] = strings[43] = strings[44] = time_picture;

  for (uint32_t i = 0; i < kZnDateLocaleStringCount; ++i) {
    if (!MakeString(strings[i], &r_locale->strings[i])) {
      // The caller gets all the strings or none: those already made are released and their slots
      // cleared, so that no released reference stays behind.
      for (uint32_t k = 0; k < i; ++k) {
        ZnValueRelease(r_locale->strings[k]);
        r_locale->strings[k] = nullptr;
      }
      return false;
    }
  }
  return true;
}
