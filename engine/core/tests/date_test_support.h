// The fixture shared by the date layer's tests: TZ and LANG are set per
// test and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/date_time.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

std::string Text(ZnStringRef string) {
  std::string out;
  const uint32_t length = ZnStringGetLength(string);
  for (uint32_t i = 0; i < length; ++i) out.push_back(ZnStringGetNativeCharAtIndex(string, i));
  return out;
}

// Sets TZ and LANG for a test and puts back what was there.
class DateTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("TZ", &saved_tz_, &had_tz_);
    Save("LANG", &saved_lang_, &had_lang_);
    setenv("TZ", "UTC", 1);
    // The system locale follows LANG: C reads as US English.
    setenv("LANG", "C", 1);
    tzset();
    ASSERT_TRUE(ZnDateInitialize());
    saved_twelve_ = Zntwelvehourtime;
  }
  void TearDown() override {
    Zntwelvehourtime = saved_twelve_;
    Restore("TZ", saved_tz_, had_tz_);
    Restore("LANG", saved_lang_, had_lang_);
    tzset();
  }
  static void Save(const char* name, std::string* r_value, bool* r_had) {
    const char* value = getenv(name);
    *r_had = value != nullptr;
    if (value != nullptr) *r_value = value;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had)
      setenv(name, value.c_str(), 1);
    else
      unsetenv(name);
  }
  static void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  std::string Format(const ZnDateTime& record, const char* format) {
    Held format_string(MakeString(format));
    Held out;
    EXPECT_TRUE(ZnDateFormat(record, ZnDateGetEnglishLocale(), format_string.get(), out.out())) << format;
    return out.get() != nullptr ? Text(out.get()) : std::string("<failed>");
  }

 private:
  std::string saved_tz_, saved_lang_;
  bool had_tz_ = false, had_lang_ = false;
  bool saved_twelve_ = true;
};

}  // namespace
