// Beeps: the screen counts them headless; between two beeps (not after
// the last) the command waits half a second, and an abort in a wait stops
// it with 624.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "runtime/interface_user_actions.h"
#include "runtime_test_support.h"

namespace {

class WaitRecordingScreen : public ZnScreen {
 public:
  bool Wait(double duration, bool, bool) override {
    waits.push_back(duration);
    return waits.size() == abort_at;
  }
  std::vector<double> waits;
  size_t abort_at = 0;
};

class InterfaceBeepTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    saved_screen_ = Znscreen;
    Znscreen = &screen;
  }
  void TearDown() override {
    Znscreen = saved_screen_;
    RuntimeTest::TearDown();
  }
  WaitRecordingScreen screen;
  ZnScreen* saved_screen_ = nullptr;
};

TEST_F(InterfaceBeepTest, ThreeBeepsWaitTwice) {
  ZnInterfaceExecBeep(context, 3);
  EXPECT_EQ(screen.GetBeepCount(), 3u);
  EXPECT_EQ(screen.waits, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(FirstErrorNumber(), 0);
  ZnInterfaceExecBeep(context, 1);
  EXPECT_EQ(screen.GetBeepCount(), 4u);
  EXPECT_EQ(screen.waits.size(), 2u);
  ZnInterfaceExecBeep(context, 0);
  EXPECT_EQ(screen.GetBeepCount(), 4u);
}

TEST_F(InterfaceBeepTest, AnAbortBetweenBeepsStopsWith624) {
  screen.abort_at = 1;
  ZnInterfaceExecBeep(context, 3);
  EXPECT_EQ(screen.GetBeepCount(), 1u);
  EXPECT_EQ(FirstErrorNumber(), 624);
}

}  // namespace
