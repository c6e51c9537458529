// The system object's own services: its numbered services, the clock and
// the wrap of its tick counter, the alarm's periods, the environment, the
// code pages and the DNS servers.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "test_values.h"
#include "windows/win32_system.h"

namespace {

std::atomic<int64_t> g_tick_offset{0};

// The system's milliseconds moved by the offset, so that the counter wraps
// at a time the test chooses.
uint32_t ShiftedTick() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t milliseconds = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  // The narrowing to 32 bits makes the wrap: a sum of 0x100000005 milliseconds comes out as 5.
  return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds + g_tick_offset.load()));
}

// The same clock in 64 bits, with neither offset nor wrap. The wrap test needs it to work out how
// far to move the counter.
int64_t MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TEST(SystemObjectTest, OnlyServiceOneIsPresent) {
  for (int32_t number : {0, 2, -1, 100}) EXPECT_EQ(Znsystem->GetService(number), nullptr) << number;
  EXPECT_NE(Znsystem->GetService(1), nullptr);
  // Media control strings are not to be had here.
  ZnStringRef reply = nullptr;
  bool error = false;
  // The call itself succeeds; the refusal is told by the error flag and the reply, which the
  // caller has to release.
  ASSERT_TRUE(ZnSMciSendString(kZnEmptyString, &reply, &error));
  EXPECT_TRUE(error);
  EXPECT_EQ(Utf8Text(reply), "not supported");
  ZnValueRelease(reply);
}

TEST(SystemObjectTest, TheClockStillIncreasesWhenItsTickCounterWraps) {
  // 300 ms before the counter wraps.
  g_tick_offset = static_cast<int64_t>(0x100000000LL) - 300 - MonotonicMilliseconds();
  ZnWin32SetTickSource(&ShiftedTick);
  // Makes the clock take its base from the shifted counter. Without it, the base would still
  // belong to the unshifted one.
  ZnSTimeResync();
  double before = ZnSTimeGetCurrent();
  timespec wall;
  clock_gettime(CLOCK_REALTIME, &wall);
  EXPECT_NEAR(before, static_cast<double>(wall.tv_sec) + wall.tv_nsec / 1e9, 0.05);
  double previous = before;
  // 12 sleeps of 50 ms are at least 600 ms, so the wrap at 300 ms falls about halfway through,
  // with readings on both sides of it.
  for (int i = 0; i < 12; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double now = ZnSTimeGetCurrent();
    EXPECT_GE(now, previous) << "step " << i;
    previous = now;
  }
  // The wrap is behind: the clock took a new base and runs on.
  EXPECT_LT(ShiftedTick(), 1000u);
  // At least 0.6 seconds were slept; the upper limit leaves room for a slow machine. A wrap
  // counted wrongly would be off by 2^32 ms, nearly 50 days.
  EXPECT_GT(previous - before, 0.5);
  EXPECT_LT(previous - before, 2.0);
  ZnWin32SetTickSource(nullptr);
  // The base must be taken anew once more, now that the usual counter is back.
  ZnSTimeResync();
}

TEST(SystemObjectTest, TheAlarmKeepsItsFirstPeriodUntilStopped) {
  // The alarm is shared by the whole process, and a period already running would make the starts
  // below do nothing.
  ASSERT_EQ(ZnWin32AlarmPeriod(), 0u);
  // Headless the alarm does nothing.
  bool headless = Znnoui;
  Znnoui = true;
  Znsystem->SetAlarm(0.5);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 0u);
  // Puts the global flag back before the alarm is really started.
  Znnoui = headless;

  ZnWin32StartAlarm(0.05);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 50u);
  // The alarm already runs, so this start is ignored: the period stays at 50 ms and does not
  // become 200.
  ZnWin32StartAlarm(0.2);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 50u);
  // Cleared first, then polled for at most 100 times 10 ms. With a period of 50 ms the loop
  // normally ends long before that second is over.
  Znalarmfired = 0;
  for (int i = 0; i < 100 && Znalarmfired.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Znalarmfired.load(), 1);

  // A period of 0 stops the alarm, and only after that does the next start take its own 0.2
  // seconds.
  ZnWin32StartAlarm(0);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 0u);
  ZnWin32StartAlarm(0.2);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 200u);
  // Stops the alarm so that it does not go on firing during later tests.
  ZnWin32StartAlarm(0);
  EXPECT_EQ(ZnWin32AlarmPeriod(), 0u);
}

TEST(SystemObjectTest, EnvironmentVariablesSetEmptyAndUnset) {
  ZnStringRef value = nullptr;
  // A value inherited from the shell would spoil the first check.
  unsetenv("KESTROVA_TEST_SET");
  EXPECT_FALSE(ZnSEnvironmentGetVariable("KESTROVA_TEST_SET", &value));

  ZnStringRef empty = MakeString("");
  ASSERT_TRUE(ZnSEnvironmentSetVariable("KESTROVA_TEST_SET", empty));
  // Set to empty is not the same as unset: the lookup succeeds and gives an empty string.
  ASSERT_TRUE(ZnSEnvironmentGetVariable("KESTROVA_TEST_SET", &value));
  EXPECT_EQ(Utf8Text(value), "");
  ZnValueRelease(value);

  ZnStringRef text = MakeUtf8String("caf\xc3\xa9");
  ASSERT_TRUE(ZnSEnvironmentSetVariable("KESTROVA_TEST_SET", text));
  // Read back with the C library, to see that the UTF-8 bytes reached the process's real
  // environment unchanged.
  EXPECT_STREQ(std::getenv("KESTROVA_TEST_SET"), "caf\xc3\xa9");
  ASSERT_TRUE(ZnSEnvironmentUnsetVariable("KESTROVA_TEST_SET"));
  EXPECT_FALSE(ZnSEnvironmentGetVariable("KESTROVA_TEST_SET", &value));
  // An equals sign ends the name in an environment entry, so it can't be part of one.
  EXPECT_FALSE(ZnSEnvironmentSetVariable("A=B", text));
  ZnValueRelease(empty);
  ZnValueRelease(text);
}

TEST(SystemObjectTest, VersionMachineProcessorAndAddress) {
  ZnStringRef text = nullptr;
  ASSERT_TRUE(ZnSSystemGetVersion(&text));
  // A search from the end that may start only at 0 is a test for a prefix; what follows "Linux "
  // depends on the machine.
  EXPECT_EQ(Utf8Text(text).rfind("Linux ", 0), 0u);
  ZnValueRelease(text);
  ASSERT_TRUE(ZnSSystemGetMachine(&text));
  EXPECT_EQ(Utf8Text(text), "x86_64");
  ZnValueRelease(text);
  ZnNameRef processor = nullptr;
  ASSERT_TRUE(ZnSSystemGetProcessor(&processor));
  EXPECT_EQ(Utf8Text(ZnNameGetString(processor)), "x86_64");
  ZnValueRelease(processor);
  ASSERT_TRUE(ZnSSystemGetAddress(&text));
  // One byte more than gethostname is told of, and all zero, so the name ends properly even if it
  // fills the 64.
  char host[65] = {};
  gethostname(host, 64);
  EXPECT_EQ(Utf8Text(text).rfind(std::string(host) + ":/", 0), 0u) << Utf8Text(text);
  ZnValueRelease(text);
  EXPECT_GE(kZnWin32OSVersion, 0x600u);
}

TEST(SystemObjectTest, CodePagesConvertToUtf16) {
  struct Case {
    uint32_t code_page;
    std::string bytes;
    std::u16string units;
  };
  // From 0x10000 up, the rest is the Windows code page itself: 0x10000 + 1252 is page 1252, where
  // byte 0x80 is the euro sign. In the last row, page 65001 is UTF-8, and the stray byte 0xff
  // becomes U+FFFD without failing the call.
  const Case cases[] = {
      {0x10000 + 1252, "a\x80\xe9", u"a\u20ac\u00e9"},
      // The engine's numbers from 1024 name code pages after 10000.
      {1024, "\x80\xa5", u"\u00c4\u2022"},
      {0x10000 + 10000, "\x8a", u"\u00e4"},
      {0x10000 + 65001, "\xc3\xa9\xff", u"\u00e9\ufffd"},
  };
  for (const Case& c : cases) {
    char16_t output[16] = {};
    // Counted in bytes, not units: it tells the room on the way in.
    uint32_t size = sizeof output;
    uint32_t produced = 0;
    ASSERT_TRUE(ZnSTextConvertCodePage(c.code_page, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), output,
                                       &size, &produced))
        << c.code_page;
    // The count produced is in bytes too, so it is halved to get UTF-16 units.
    EXPECT_EQ(std::u16string(output, produced / 2), c.units) << c.code_page;
  }
  // Too little room: the size needed comes back.
  char16_t small[1];
  uint32_t size = sizeof small;
  uint32_t produced = 0;
  EXPECT_FALSE(ZnSTextConvertCodePage(0x10000 + 1252, "abc", 3, small, &size, &produced));
  // Three units of two bytes each, while the buffer has room for one.
  EXPECT_EQ(size, 6u);
  // Below 1024 nothing is converted; an empty input gives nothing.
  size = sizeof small;
  EXPECT_TRUE(ZnSTextConvertCodePage(5, "abc", 3, small, &size, &produced));
  EXPECT_EQ(produced, 0u);
  EXPECT_TRUE(ZnSTextConvertCodePage(0x10000 + 1252, "", 0, small, &size, &produced));
  EXPECT_EQ(produced, 0u);
}

TEST(SystemObjectTest, NameServersSplitAtLineFeedsSpacesAndCommas) {
  EXPECT_EQ(ZnWin32SplitNameServers("10.0.0.1,10.0.0.2"), "10.0.0.1\n10.0.0.2");
  // The comma and the space each become a line feed, so an empty line stands between the two
  // addresses.
  EXPECT_EQ(ZnWin32SplitNameServers("10.0.0.1, 10.0.0.2"), "10.0.0.1\n\n10.0.0.2");
  // A separator at the very end is dropped and leaves no empty line.
  EXPECT_EQ(ZnWin32SplitNameServers("10.0.0.1\n"), "10.0.0.1");
  EXPECT_EQ(ZnWin32SplitNameServers(""), "");

  std::string path = ::testing::TempDir() + "/resolv.conf";
  // The stream is a temporary, so the file is written out and closed by the end of this statement,
  // before it is read. The two spaces before the second address must not give an empty entry, and
  // the other two lines must be passed over.
  std::ofstream(path) << "# comment\nsearch example.org\nnameserver 192.0.2.1\nnameserver  192.0.2.2\n";
  ZnWin32SetResolverConfigurationPath(path.c_str());
  ZnStringRef list = nullptr;
  ASSERT_TRUE(ZnSDnsServersList(&list));
  EXPECT_EQ(Utf8Text(list), "192.0.2.1\n192.0.2.2");
  ZnValueRelease(list);
  // Null ends the override, so the temporary file is not used by later lookups.
  ZnWin32SetResolverConfigurationPath(nullptr);
}
