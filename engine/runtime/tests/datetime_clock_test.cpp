// The whole clock units: the engine clock counts whole milliseconds from a
// wall-clock base, so the milliseconds, seconds and ticks of a reading are
// its exact whole units, never one less through the rounding of the double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/pending_messages.h"
#include "runtime/datetime_ops.h"
#include "runtime_test_support.h"

namespace {

double g_now = 0;
double FixedClock(void*) { return g_now; }

class DateTimeClockTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ZnScreenSetClock(FixedClock, nullptr);
  }
  void TearDown() override {
    ZnScreenSetClock(nullptr, nullptr);
    RuntimeTest::TearDown();
  }
};

TEST_F(DateTimeClockTest, AReadingOfWholeMillisecondsGivesThemExactly) {
  // A base as the clock takes it (seconds and milliseconds of the wall
  // clock), then a tick count in milliseconds, over a spread of both.
  uint64_t low_readings = 0;
  for (uint64_t i = 0; i < 20000; i += 1) {
    uint64_t seconds = 1800000000u + i * 7919u;
    uint64_t base_ms = (i * 389u) % 1000u;
    uint64_t ticks = (i * 104729u) % 3600000u;
    g_now = (static_cast<double>(seconds) + static_cast<double>(base_ms) / 1000.0) + static_cast<double>(ticks) / 1000.0;
    uint64_t exact = seconds * 1000u + base_ms + ticks;
    double milliseconds = 0, whole_seconds = 0, eval_milliseconds = 0;
    ZnDateTimeGetMilliseconds(context, &milliseconds);
    ZnDateTimeEvalMilliseconds(context, &eval_milliseconds);
    ZnDateTimeGetSeconds(context, &whole_seconds);
    if (milliseconds != static_cast<double>(exact) || eval_milliseconds != milliseconds ||
        whole_seconds != static_cast<double>(exact / 1000u))
      low_readings += 1;
  }
  EXPECT_EQ(low_readings, 0u);
}

TEST_F(DateTimeClockTest, ATimeBetweenUnitsStillCountsOnlyWholeOnes) {
  g_now = 100.0999;
  double milliseconds = 0, ticks = 0, seconds = 0;
  ZnDateTimeGetMilliseconds(context, &milliseconds);
  ZnDateTimeGetTicks(context, &ticks);
  ZnDateTimeGetSeconds(context, &seconds);
  EXPECT_EQ(milliseconds, 100099);
  EXPECT_EQ(ticks, 6005);  // 6005.994 ticks
  EXPECT_EQ(seconds, 100);
  double long_milliseconds = 0;
  ZnDateTimeGetLongMilliseconds(context, &long_milliseconds);
  EXPECT_NEAR(long_milliseconds, 100099.9, 1e-6);
}

}  // namespace
