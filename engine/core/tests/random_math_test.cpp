// The engine's random generator (checked against the C library's drand48
// family, which runs the same generator), the quarter-circle table, the
// statistics step and the numeric helpers.
#include "engine/random_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "test_values.h"

namespace {

// Restores the generator's seed after a test that changes it.
class EngineRandomMathTest : public testing::Test {
 protected:
  // Only the seed is saved, not the position in the sequence. After a test the generator stands at
  // the start of the saved seed's sequence.
  void SetUp() override { saved_seed_ = Znrandomseed; }
  void TearDown() override {
    Znrandomseed = saved_seed_;
    // Setting the seed variable does not move the generator by itself; the reseed loads it.
    ZnUtilRandomReseed();
  }

 private:
  int32_t saved_seed_ = 0;
};

TEST_F(EngineRandomMathTest, GeneratorMatchesDrand48AfterSrand48) {
  // The two extremes and the negative seeds would show a wrong sign extension when the 32-bit seed
  // is placed in the 48-bit state.
  const int32_t seeds[] = {0, 1, -1, 12345, 0x7FFFFFFF, INT32_MIN, 0x330E, -987654321};
  for (int32_t seed : seeds) {
    Znrandomseed = seed;
    ZnUtilRandomReseed();
    srand48(seed);
    for (int i = 0; i < 2000; ++i) {
      double expected = drand48();
      double actual = ZnUtilRandomReal();
      // Exact equality is right here: a 48-bit state divided by 2 to the 48th fits a double
      // without rounding.
      ASSERT_EQ(actual, expected) << "seed " << seed << ", draw " << i;
      ASSERT_GE(actual, 0.0);
      ASSERT_LT(actual, 1.0);
    }
  }
}

TEST_F(EngineRandomMathTest, SeedZeroMatchesErand48FromTheInitialState) {
  Znrandomseed = 0;
  ZnUtilRandomReseed();
  // erand48 works on the caller's array, lowest word first. 0x330E is the low word that srand48
  // sets, and the two zeros are the seed.
  unsigned short state[3] = {0x330E, 0, 0};
  for (int i = 0; i < 500; ++i) ASSERT_EQ(ZnUtilRandomReal(), erand48(state)) << "draw " << i;
}

TEST_F(EngineRandomMathTest, ReseedingReproducesTheSequence) {
  Znrandomseed = 4242;
  ZnUtilRandomReseed();
  double first[20];
  for (double& value : first) value = ZnUtilRandomReal();
  Znrandomseed = 4242;
  ZnUtilRandomReseed();
  for (double value : first) EXPECT_EQ(ZnUtilRandomReal(), value);
}

TEST_F(EngineRandomMathTest, ScaledValuesStayBelowTheFactor) {
  Znrandomseed = 7;
  ZnUtilRandomReseed();
  srand48(7);
  for (int i = 0; i < 1000; ++i) {
    // Takes one draw per call, as the drand48 line below does, so both generators stay in step
    // through the loop.
    int32_t value = ZnUtilRandomScaled(10);
    ASSERT_EQ(value, static_cast<int32_t>(std::trunc(drand48() * 10)));
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 10);
  }
  EXPECT_EQ(ZnUtilRandomScaled(0), 0);
  // Truncation goes towards zero, so a factor of -5 gives -4 to 0. Rounding down could reach -5.
  int32_t negative = ZnUtilRandomScaled(-5);
  EXPECT_LE(negative, 0);
  EXPECT_GT(negative, -5);
}

// Each entry is one degree: x is the sine times 32767, y is 32767 less the cosine times 32767. The
// products are truncated before the subtraction: at 45 degrees 23169.77 becomes 23169, and at 30
// degrees 28377.05 becomes 28377, which gives y = 4390.
TEST_F(EngineRandomMathTest, InitializeFillsTheTableAndSeedsFromTheStoredSeed) {
  ZnEngineInitializeMath();
  int32_t seed = Znrandomseed;
  srand48(seed);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ZnUtilRandomReal(), drand48());

  EXPECT_EQ(ZnQuarterCircle[0].x, 0);
  EXPECT_EQ(ZnQuarterCircle[0].y, 0);
  EXPECT_EQ(ZnQuarterCircle[30].x, 16383);
  EXPECT_EQ(ZnQuarterCircle[30].y, 32767 - 28377);
  EXPECT_EQ(ZnQuarterCircle[45].x, 23169);
  EXPECT_EQ(ZnQuarterCircle[45].y, 32767 - 23169);
  EXPECT_EQ(ZnQuarterCircle[90].x, 32767);
  EXPECT_EQ(ZnQuarterCircle[90].y, 32767);
  // Starts at 1 because each entry is compared with the one before it. Neither coordinate may ever
  // step back.
  for (uint32_t i = 1; i < kZnQuarterCircleCount; ++i) {
    EXPECT_GE(ZnQuarterCircle[i].x, ZnQuarterCircle[i - 1].x);
    EXPECT_GE(ZnQuarterCircle[i].y, ZnQuarterCircle[i - 1].y);
  }
}

// The wrap counts from 1, so multiples of the modulus give the modulus and not 0: 6 wrap 3 is (6 -
// 1) mod 3 + 1 = 3. Zero stays zero, a negative value mirrors the positive one, and the sign of
// the modulus does not matter. A fraction may pass the modulus: 2.5 wrap 2 is 1.5 + 1 = 2.5.
TEST(EngineMathTest, WrapTable) {
  struct {
    double value, modulus, result;
  } cases[] = {
      {5, 3, 2}, {3, 3, 3}, {0, 3, 0}, {-1, 3, -1}, {4, 3, 1}, {-4, 3, -1},
      {-3, 3, -3}, {7, -3, 1}, {2.5, 2, 2.5}, {1, 1, 1}, {6, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZnUtilWrap(c.value, c.modulus), c.result) << c.value << " wrap " << c.modulus;
  }
}

// The results are those of the running step alone, before any division or root. The average of 1,
// 2, 3 stands at 6, and all four variance and deviation rows stand at 1 + 0 + 1 = 2.
TEST(EngineMathTest, AccumulateTable) {
  struct {
    uint16_t function;
    double values[3];
    double mean_or_count;
    double start;
    double result;
  } cases[] = {
      {kZnStatisticAverage, {1, 2, 3}, 0, 0, 6},
      {kZnStatisticSum, {1, 2, 3}, 0, 0, 6},
      {kZnStatisticAverageDeviation, {1, 2, 6}, 3, 0, 6},
      {kZnStatisticGeometricMean, {2, 8, 4}, 3, 99, 4},
      {kZnStatisticHarmonicMean, {2, 4, 4}, 0, 0, 1},
      {kZnStatisticMax, {-5, -2, -9}, 0, 100, -2},
      {kZnStatisticMin, {5, 2, 9}, 0, -100, 2},
      {kZnStatisticPopulationVariance, {1, 2, 3}, 2, 0, 2},
      {kZnStatisticPopulationStandardDeviation, {1, 2, 3}, 2, 0, 2},
      {kZnStatisticSampleVariance, {1, 2, 3}, 2, 0, 2},
      {kZnStatisticSampleStandardDeviation, {1, 2, 3}, 2, 0, 2},
      {1, {1, 2, 3}, 2, 17, 17},
  };
  for (const auto& c : cases) {
    double accumulator = c.start;
    for (int32_t i = 0; i < 3; ++i) {
      // The index matters: at 0 the maximum, minimum and geometric mean drop the start value, so
      // 100, -100 and 99 leave no trace. The last row, with function 1, leaves its 17 alone and
      // still succeeds.
      ASSERT_TRUE(ZnMathAccumulate(c.function, i, &accumulator, c.values[i], c.mean_or_count, nullptr));
    }
    EXPECT_NEAR(accumulator, c.result, 1e-12) << "function " << c.function;
  }
}

// The median cannot be built up in one number, so each step adds its value to the array, in input
// order and unsorted, and the accumulator keeps its 5.
TEST(EngineMathTest, MedianStoresTheValues) {
  Held values;
  ASSERT_TRUE(ZnArrayCreateMutable(values.out()));
  double accumulator = 5;
  const double input[] = {3, 1.5, 2};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(ZnMathAccumulate(kZnStatisticMedian, i, &accumulator, input[i], 0, values.get()));
  }
  EXPECT_EQ(accumulator, 5);
  ASSERT_EQ(ZnArrayGetCount(values.get()), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    ZnValueRef number;
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(values.get(), i, &number));
    EXPECT_EQ(ZnNumberFetchAsReal(number), input[i]);
  }
}

TEST(EngineMathTest, Extended80Table) {
  struct {
    uint8_t bytes[10];
    double value;
  } cases[] = {
      {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100.0},
      {{0x40, 0x0D, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}, 32000.0},
      {{0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1.0},
      {{0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, -2.0},
      {{0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0.5},
      {{0x40, 0x1F, 0x80, 0, 0, 0, 0x80, 0, 0, 0}, 4294967297.0},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
      {{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, INFINITY},
      {{0xFF, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0}, -INFINITY},
  };
  for (const auto& c : cases) EXPECT_EQ(ZnUtilReadExtended80(c.bytes), c.value) << c.value;
  const uint8_t negative_zero[10] = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  double zero = ZnUtilReadExtended80(negative_zero);
  // Negative zero compares equal to zero, so the sign needs the separate signbit check.
  EXPECT_EQ(zero, 0.0);
  EXPECT_TRUE(std::signbit(zero));
}

TEST(EngineMathTest, FixedPointUses65535AsOne) {
  EXPECT_EQ(ZnUtilFixedToReal(65535), 1.0);
  EXPECT_EQ(ZnUtilFixedToReal(-131070), -2.0);
  EXPECT_EQ(ZnUtilFixedToReal(65536), 65536.0 / 65535.0);
  EXPECT_EQ(ZnUtilRealToFixed(1.0), 65535);
  // 0.5 * 65535 is 32767.5, cut towards zero for both signs. Values out of range stop at the
  // integer limits, and NaN becomes 0.
  EXPECT_EQ(ZnUtilRealToFixed(0.5), 32767);
  EXPECT_EQ(ZnUtilRealToFixed(-0.5), -32767);
  EXPECT_EQ(ZnUtilRealToFixed(1e10), INT32_MAX);
  EXPECT_EQ(ZnUtilRealToFixed(-1e10), INT32_MIN);
  EXPECT_EQ(ZnUtilRealToFixed(NAN), 0);
}

TEST(EngineMathTest, ByteOrder) {
  EXPECT_EQ(ZnUtilSwapBytes32(0x11223344u), 0x44332211u);
  EXPECT_EQ(ZnUtilSwapBytes32(0x000000FFu), 0xFF000000u);
  ASSERT_TRUE(Znbyteswap);
  uint16_t word = 0x1234;
  // The word is swapped in place and the new value is returned as well.
  EXPECT_EQ(ZnUtilSwapUint16IfNeeded(&word), 0x3412);
  EXPECT_EQ(word, 0x3412);
  Znbyteswap = false;
  EXPECT_EQ(ZnUtilSwapUint16IfNeeded(&word), 0x3412);
  // The flag is global and the check above expects it set, so it is turned on again for whatever
  // runs next.
  Znbyteswap = true;
}

// The shift is the number of zero bits below the lowest set bit, and the width is the length of
// the first run only: 0x0000F0F0 gives 4 and 4, not 8. An empty mask gives shift 32 and width 0.
TEST(EngineMathTest, MaskToShiftTable) {
  struct {
    uint32_t mask;
    uint16_t shift, width;
  } cases[] = {
      {0x00FF0000u, 16, 8}, {0, 32, 0}, {0xFF000000u, 24, 8}, {0x80000000u, 31, 1},
      {0xFFFFFFFFu, 0, 32}, {0x0000F0F0u, 4, 4}, {1, 0, 1}, {0x000003E0u, 5, 5},
  };
  for (const auto& c : cases) {
    // 99 is in no row, so an output left unwritten shows up as a failure.
    uint16_t shift = 99, width = 99;
    ZnUtilMaskToShift(c.mask, &shift, &width);
    EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(width, c.width) << std::hex << c.mask;
  }
}

}  // namespace
