// The screen lock: its count, and when the deferred update is asked for.
#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "engine/screen_lock.h"

namespace {

// Follows the screen lock's count and checks when the stack update bit appears in Zndeferredwork.
// Locks nest: a redraw requested while locked is only noted in Znredrawpending, and the update is
// asked for once the count is back at 0. The state lives in three globals, cleared before and
// after each test.
class ScreenLockTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    Znlockscreen = 0;
    Znredrawpending = false;
    Zndeferredwork = 0;
  }

  static bool UpdateAsked() { return (Zndeferredwork & kZnDeferredStackUpdates) != 0; }

  static uint16_t Count() {
    // Starts at a value none of the tests expect, so a call that wrote nothing would show.
    uint16_t count = 0xFFFF;
    ZnScreenGetLockCount(&count);
    return count;
  }
};

TEST_F(ScreenLockTest, TheUpdateIsAskedForOnlyWhenTheLastLockGoes) {
  EXPECT_TRUE(ZnScreenLock());
  EXPECT_TRUE(ZnScreenLock());
  EXPECT_TRUE(ZnScreenIsLocked());
  EXPECT_TRUE(ZnScreenRequestRedraw());
  EXPECT_TRUE(Znredrawpending);
  EXPECT_FALSE(UpdateAsked());
  ZnScreenUnlock();
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(UpdateAsked());
  ZnScreenUnlock();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(ZnScreenIsLocked());
  EXPECT_TRUE(UpdateAsked());
}

TEST_F(ScreenLockTest, UnlockingAtZeroStaysAtZeroAndAsksNothing) {
  // Set directly, so a wrong release at count 0 would ask for the update.
  Znredrawpending = true;
  ZnScreenUnlock();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(UpdateAsked());
  ZnScreenUnlockWithEffect();
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(UpdateAsked());
}

TEST_F(ScreenLockTest, WithoutAPendingRedrawNothingIsAsked) {
  ZnScreenLock();
  ZnScreenUnlock();
  ZnScreenResetLock();
  ZnScreenSetLockCount(0);
  EXPECT_FALSE(UpdateAsked());
  // Asked at once while unlocked.
  ZnScreenRequestRedraw();
  EXPECT_TRUE(UpdateAsked());
}

TEST_F(ScreenLockTest, LockingAtTheLargestCountWrapsToAFullUnlock) {
  ZnScreenSetLockCount(65535);
  ZnScreenRequestRedraw();
  EXPECT_FALSE(UpdateAsked());
  // The 16-bit count goes from 65535 to 0, so this lock succeeds yet leaves the screen unlocked
  // and releases the noted redraw.
  EXPECT_TRUE(ZnScreenLock());
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(ZnScreenIsLocked());
  EXPECT_TRUE(UpdateAsked());
}

TEST_F(ScreenLockTest, ASavedCountIsRestoredAndTheResetUnlocksAll) {
  ZnScreenRequestRedraw();
  // The request asked at once; only that bit is cleared, and the pending redraw stays for the
  // final reset.
  Zndeferredwork = 0;
  ZnScreenSetLockCount(3);
  EXPECT_EQ(Count(), 3);
  EXPECT_FALSE(UpdateAsked());
  ZnScreenUnlockWithEffect();
  EXPECT_EQ(Count(), 2);
  EXPECT_FALSE(UpdateAsked());
  ZnScreenResetLock();
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(UpdateAsked());
}

}  // namespace
