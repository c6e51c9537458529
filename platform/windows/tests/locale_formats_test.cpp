// The user's date and time formats: the system's pictures converted to the
// engine's, and the record of a locale read from ICU.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/date_time.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "test_values.h"

namespace {

std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The record of the locale that LANG names.
std::string Entry(const char* lang, uint32_t index) {
  const char* old = std::getenv("LANG");
  std::string saved = old != nullptr ? old : "";
  setenv("LANG", lang, 1);
  ZnDateLocale locale = {};
  std::string text;
  if (ZnSLocaleGetSystemFormats(&locale)) text = Utf8Text(locale.strings[index]);
  for (ZnStringRef string : locale.strings) ZnValueRelease(string);
  if (old != nullptr) {
    setenv("LANG", saved.c_str(), 1);
  } else {
    unsetenv("LANG");
  }
  return text;
}

}  // namespace

TEST(LocaleFormatsTest, DatePicturesConvert) {
  struct Case {
    const char* picture;
    const char* engine;
  };
  const Case cases[] = {
      {"dd/MM/yyyy", "%d/%m/%Y"},
      {"d. MMMM yyyy", "%#d. %B %Y"},
      {"yyy", ""},
      {"d 'de' MMMM", "%#d de %B"},
      {"dddd, MMMM d, yyyy", "%A, %B %#d, %Y"},
      {"M/d/yy", "%#m/%#d/%y"},
      {"ddddd", ""},
      {"''d", "%#d"},
      {"'open", "open"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ascii(ZnLocaleConvertDatePicture(Wide(c.picture))), c.engine) << c.picture;
}

TEST(LocaleFormatsTest, TimePicturesConvert) {
  EXPECT_EQ(Ascii(ZnLocaleConvertTimePicture(u"HH:mm:ss")), "%H:%M:%S");
  EXPECT_EQ(Ascii(ZnLocaleConvertTimePicture(u"h:mm tt")), "%#I:%M %p");
  EXPECT_EQ(Ascii(ZnLocaleConvertTimePicture(u"hhh 't'")), " t");
  EXPECT_EQ(Ascii(ZnLocaleConvertTimePicture(u"H:m:s t")), "%#H:%#M:%#S %p");
}

TEST(LocaleFormatsTest, TheRecordOfALocale) {
  EXPECT_EQ(Entry("C", 0), "Sunday");
  EXPECT_EQ(Entry("C", 7), "Sun");
  EXPECT_EQ(Entry("C", 14), "January");
  EXPECT_EQ(Entry("C", 38), "^%#m/%#d/%y");
  EXPECT_EQ(Entry("C", 40), "%A, %B %#d, %Y");
  EXPECT_EQ(Entry("C", 39), "%a, %b %#d, %Y");
  EXPECT_EQ(Entry("C", 41), "!%#I:%M %p");
  EXPECT_EQ(Entry("C", 44), "!%#I:%M:%S %p");
  EXPECT_EQ(Entry("C", 45), "AM");
  EXPECT_EQ(Entry("de_DE.UTF-8", 0), "Sonntag");
  EXPECT_EQ(Entry("de_DE.UTF-8", 38), "^%d.%m.%y");
  for (uint32_t index : {42u, 43u, 44u}) EXPECT_EQ(Entry("de_DE.UTF-8", index), "!%H:%M:%S") << index;
}
