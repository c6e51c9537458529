// Random data and reals: lengths, immutability, a coarse sanity check of the
// bytes (bounds far beyond chance, so never flaky), the mapping of a draw to
// [0, 1) with its redraws, and the failure messages.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/data.h"
#include "foundation/foundation.h"
#include "filters/random_private.h"
#include "test_values.h"

namespace {

uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

std::string NativeOf(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

TEST(RandomTest, ZeroBytesGiveEmptyData) {
  Held data;
  ASSERT_TRUE(ZnSRandomData(0, data.out()));
  EXPECT_EQ(ZnDataGetLength(data.get()), 0u);
  EXPECT_FALSE(ZnDataIsMutable(data.get()));
}

TEST(RandomTest, GivesTheCountOfBytesAndDifferentBytesEachTime) {
  Held first, second;
  ASSERT_TRUE(ZnSRandomData(16, first.out()));
  ASSERT_TRUE(ZnSRandomData(16, second.out()));
  EXPECT_EQ(ZnDataGetLength(first.get()), 16u);
  EXPECT_EQ(ZnDataGetLength(second.get()), 16u);
  EXPECT_FALSE(ZnDataIsMutable(first.get()));
  // Two equal draws of 128 bits would take far more than a lifetime.
  EXPECT_FALSE(ZnDataIsEqualTo(first.get(), second.get()));

  for (uint32_t count : {1u, 7u, 255u, 4096u}) {
    Held data;
    ASSERT_TRUE(ZnSRandomData(count, data.out()));
    EXPECT_EQ(ZnDataGetLength(data.get()), count);
  }
}

TEST(RandomTest, BytesAreSpreadOverEveryValue) {
  // 1 MiB: each value is expected 4096 times (deviation about 64), each bit
  // set half the time (deviation about 1448 of 8 Mi bits). The bounds are
  // dozens of deviations wide.
  constexpr uint32_t kCount = 1 << 20;
  Held data;
  ASSERT_TRUE(ZnSRandomData(kCount, data.out()));
  ASSERT_EQ(ZnDataGetLength(data.get()), kCount);
  const uint8_t* bytes = ZnDataGetBytePtr(data.get());
  uint32_t counts[256] = {};
  uint64_t ones = 0;
  for (uint32_t i = 0; i < kCount; ++i) {
    ++counts[bytes[i]];
    ones += static_cast<uint64_t>(__builtin_popcount(bytes[i]));
  }
  for (int value = 0; value < 256; ++value) {
    EXPECT_GT(counts[value], 3000u) << value;
    EXPECT_LT(counts[value], 5200u) << value;
  }
  const uint64_t bits = uint64_t{kCount} * 8;
  EXPECT_GT(ones, bits / 2 - bits / 100);
  EXPECT_LT(ones, bits / 2 + bits / 100);
}

TEST(RandomTest, DrawsMapIntoTheHalfOpenUnitInterval) {
  struct Case {
    double draw;
    bool accepted;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double max = std::numeric_limits<double>::max();
  const Case cases[] = {
      {0.0, false, 0},  // would give -1
      {-0.0, false, 0},
      {inf, false, 0},
      {-inf, false, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, 0},
      {1.0, true, 0.0},
      {-4.0, true, 0.0},
      {0.75, true, 0.5},
      {-3.0, true, 0.5},
      {std::numeric_limits<double>::denorm_min(), true, 0.0},
      {max, true, 1.0 - std::ldexp(1.0, -52)},
      {-max, true, 1.0 - std::ldexp(1.0, -52)},
      {std::nextafter(1.0, 0.0), true, 1.0 - std::ldexp(1.0, -52)},
  };
  for (const Case& c : cases) {
    double real = -7;
    EXPECT_EQ(ZnSRandomRealFromDraw(BitsOf(c.draw), &real), c.accepted) << c.draw;
    if (c.accepted) {
      EXPECT_EQ(real, c.expected) << c.draw;
      EXPECT_GE(real, 0.0);
      EXPECT_LT(real, 1.0);
    }
  }
  // A signalling NaN pattern and the all-ones pattern are redrawn as well.
  double real;
  EXPECT_FALSE(ZnSRandomRealFromDraw(0x7FF0000000000001ull, &real));
  EXPECT_FALSE(ZnSRandomRealFromDraw(~0ull, &real));
  EXPECT_TRUE(ZnSRandomRealFromDraw(1, &real));
  EXPECT_EQ(real, 0.0);
}

TEST(RandomTest, RealsLieInTheHalfOpenUnitInterval) {
  double smallest = 1, largest = 0;
  for (int i = 0; i < 20000; ++i) {
    const double real = ZnSRandomReal();
    ASSERT_FALSE(std::isnan(real));
    ASSERT_GE(real, 0.0);
    ASSERT_LT(real, 1.0);
    smallest = std::fmin(smallest, real);
    largest = std::fmax(largest, real);
  }
  EXPECT_FALSE(ZnErrorIsPending());
  // 20000 draws spread over the interval.
  EXPECT_LT(smallest, 0.01);
  EXPECT_GT(largest, 0.99);
}

TEST(RandomTest, FailuresRaiseGenericErrorsWithTheReason) {
  const std::pair<int, const char*> cases[] = {
      {ENOSYS, "Failed to generate random data: failed to acquire cryptographic context"},
      {EIO, "Failed to generate random data"},
      {EFAULT, "Failed to generate random data"},
  };
  for (const auto& [code, message] : cases) {
    EXPECT_FALSE(ZnSRandomThrowFailure(code));
    Held error;
    ASSERT_TRUE(ZnErrorCatch(error.out()));
    EXPECT_EQ(ZnValueGetTypeInfo(error.get()), kZnGenericErrorTypeInfo);
    EXPECT_EQ(NativeOf(ZnErrorGetMessage(error.get())), message);
  }
}

}  // namespace
