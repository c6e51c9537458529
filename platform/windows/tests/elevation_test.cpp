// The elevated helper: its argument, the blocks of the exchange, the
// environment a child gets, and a child started through a helper that
// relays its exit status and the engine's signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "elevation/elevation_protocol.h"
#include "engine/process_entry.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "test_values.h"
#include "windows/win32_system.h"

namespace {

std::vector<uint8_t> BlockContent(const std::string& block) { return {block.begin() + 4, block.end()}; }

}  // namespace

TEST(ElevationTest, OnlyTheTwentyThreeCharacterArgumentEntersTheHelper) {
  EXPECT_TRUE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0000abcd"));
  EXPECT_FALSE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0000abc"));
  EXPECT_FALSE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0000abcde"));
  EXPECT_TRUE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0000abcz"));
  uint32_t id = 0;
  EXPECT_TRUE(ZnElevationParseSlaveArgument("-elevated-slave0000abcd", &id));
  EXPECT_EQ(id, 0xabcdu);
  // Digits that do not parse to the end: the helper stops at once.
  EXPECT_FALSE(ZnElevationParseSlaveArgument("-elevated-slave0000abcz", &id));
  EXPECT_EQ(ZnWin32ElevatedSlaveMain("-elevated-slave0000abcz"), 0);
  EXPECT_EQ(ZnElevationSlaveArgument(0x1f), "-elevated-slave0000001f");
  EXPECT_EQ(ZnElevationSocketName(0x1f), "kestrova-elevate-0000001f");
}

TEST(ElevationTest, BlocksCarryTheirByteCounts) {
  std::string line = ZnElevationEncodeCommandLine("C:\\x.exe");
  ASSERT_EQ(line.size(), 4u + 18u);
  EXPECT_EQ(line.substr(0, 4), std::string("\x12\x00\x00\x00", 4));
  EXPECT_EQ(line.substr(4, 4), std::string("C\0:\0", 4));
  std::string decoded;
  ASSERT_TRUE(ZnElevationDecodeCommandLine(BlockContent(line), &decoded));
  EXPECT_EQ(decoded, "C:\\x.exe");

  // No environment: the count 0 and nothing after it.
  EXPECT_EQ(ZnElevationEncodeEnvironment({}), std::string(4, '\0'));
  std::vector<std::string> entries;
  std::string environment = ZnElevationEncodeEnvironment({"LANG=C", "TZ=\xc3\xa9"});
  ASSERT_TRUE(ZnElevationDecodeEnvironment(BlockContent(environment), &entries));
  EXPECT_EQ(entries, (std::vector<std::string>{"LANG=C", "TZ=\xc3\xa9"}));

  // Blocks that are not what they must be are refused.
  EXPECT_FALSE(ZnElevationDecodeCommandLine({'a', 0, 'b'}, &decoded));
  EXPECT_FALSE(ZnElevationDecodeCommandLine({'a', 0}, &decoded));
  EXPECT_FALSE(ZnElevationDecodeEnvironment({'a', 0, 0, 0, 'b', 0}, &entries));
  EXPECT_FALSE(ZnElevationDecodeEnvironment({'a', 0, 0, 0}, &entries));

  // A count past the limit is refused before anything is read.
  std::string bytes("\x01\x00\x01\x00", 4);
  size_t offset = 0;
  auto reader = [&](uint8_t* out, size_t count) {
    if (offset + count > bytes.size()) return false;
    std::copy(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count), out);
    offset += count;
    return true;
  };
  std::vector<uint8_t> block;
  EXPECT_FALSE(ZnElevationReadBlock(reader, 0x1000, &block));
  EXPECT_EQ(offset, 4u);
}

TEST(ElevationTest, TheChildKeepsOnlyTheLocaleTimeZoneAndTerminal) {
  std::vector<std::string> kept = ZnElevationChildEnvironment(
      {"LANG=de_DE.UTF-8", "LC_TIME=C", "TZ=UTC", "TERM=xterm", "PATH=/evil", "LD_PRELOAD=/evil.so", "HOME=/x",
       "LANGUAGE=de", "=x"});
  EXPECT_EQ(kept, (std::vector<std::string>{"LANG=de_DE.UTF-8", "LC_TIME=C", "TZ=UTC", "TERM=xterm",
                                             std::string("PATH=") + kZnElevationChildPath}));
}

class ElevatedChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    elevator_ = ::testing::TempDir() + "/helper_elevator.sh";
    std::ofstream(elevator_) << "#!/bin/sh\nexec \"" << KESTROVA_RUN_HANDLER << "\" \"$2\"\n";
    chmod(elevator_.c_str(), 0755);
    setenv("KESTROVA_ELEVATOR", elevator_.c_str(), 1);
    ZnWin32ElevateEvenAsRoot(true);
  }
  void TearDown() override {
    ZnWin32ElevateEvenAsRoot(false);
    unsetenv("KESTROVA_ELEVATOR");
    while (ZnProcessTableCount() > 0) ZnProcessTableRemove(ZnProcessTableCount() - 1);
  }
  // Checks the processes until the record's child has ended.
  bool WaitForEnd(uint32_t index) {
    for (int i = 0; i < 500; ++i) {
      ZnSProcessesCheck();
      if (ZnProcessTableAt(index).process_id == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string elevator_;
};

TEST_F(ElevatedChildTest, TheHelperRelaysTheExitStatusAndSignals) {
  ZnNameRef name = MakeName("sh -c \"exit 3\"");
  const char* failure = nullptr;
  ASSERT_TRUE(ZnSProcessStart(name, nullptr, 1, true, &failure)) << (failure != nullptr ? failure : "");
  ASSERT_EQ(ZnProcessTableCount(), 1u);
  EXPECT_NE(ZnProcessTableAt(0).process_id, 0u);
  ASSERT_TRUE(WaitForEnd(0));
  EXPECT_EQ(ZnProcessTableAt(0).exit_code, 3);
  ZnValueRelease(name);

  name = MakeName("sleep 30");
  ASSERT_TRUE(ZnSProcessStart(name, nullptr, 1, true, &failure));
  ASSERT_EQ(ZnProcessTableCount(), 2u);
  uint32_t child = ZnProcessTableAt(1).process_id;
  ASSERT_NE(child, 0u);
  EXPECT_TRUE(ZnSProcessKill(child, SIGTERM));
  ASSERT_TRUE(WaitForEnd(1));
  EXPECT_EQ(ZnProcessTableAt(1).exit_code, 128 + SIGTERM);
  ZnValueRelease(name);
}
