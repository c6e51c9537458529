// The inline number comparison: its quick answer for numbers at least 1
// apart is the answer of the tolerance rule, at the edges of that case too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/number_operations.h"

namespace {

// The comparison by the tolerance rule alone.
int32_t CompareByTolerance(double left, double right) {
  if (ZnNumbersAreClose(left, right)) return 0;
  return left < right ? -1 : 1;
}

TEST(NumberOperationsTest, CompareAgreesWithTheToleranceRule) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double left;
    double right;
    int32_t expected;
  };
  const Case cases[] = {
      {1, 2, -1},
      {2, 1, 1},
      {0, 1, -1},
      {-1, 0, -1},
      {0.5, 1.5, -1},
      {0, 0.999, -1},
      {3, 3, 0},
      {-0.0, 0.0, 0},
      {0.1 + 0.2, 0.3, 0},
      // 1 apart below 2^48: never close.
      {281474976710654.0, 281474976710655.0, -1},
      {-281474976710655.0, -281474976710654.0, -1},
      // 1 apart from 2^48 up: close within the tolerance.
      {281474976710656.0, 281474976710657.0, -1},
      {1e15, 1e15 + 1, 0},
      {4503599627370496.0, 4503599627370497.0, 0},
      {-1e15, -1e15 - 1, 0},
      {-1e20, 1e20, -1},
      {1e300, 1e299, 1},
      {kInfinity, 1, 1},
      {1, kInfinity, -1},
      {-kInfinity, kInfinity, -1},
      {kNaN, 1, 1},
      {1, kNaN, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnNumbersCompare(c.left, c.right), c.expected) << c.left << " vs " << c.right;
    EXPECT_EQ(ZnNumbersCompare(c.left, c.right), CompareByTolerance(c.left, c.right))
        << c.left << " vs " << c.right;
  }
}

TEST(NumberOperationsTest, CompareAgreesWithTheToleranceRuleAroundTheLimit) {
  // Whole and half numbers around 2^48, 1 and 2 apart, either sign.
  for (double base : {281474976710650.0, 281474976710655.5, 281474976710656.0, 140737488355328.0}) {
    for (double step = 0; step < 8; step += 0.5) {
      for (double apart : {1.0, 1.5, 2.0}) {
        for (double sign : {1.0, -1.0}) {
          double left = sign * (base + step);
          double right = left + sign * apart;
          EXPECT_EQ(ZnNumbersCompare(left, right), CompareByTolerance(left, right)) << left << " vs " << right;
          EXPECT_EQ(ZnNumbersCompare(right, left), CompareByTolerance(right, left)) << right << " vs " << left;
        }
      }
    }
  }
}

}  // namespace
