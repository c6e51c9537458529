// The statistics of the Math module over lists of numbers.
#include "runtime/math_statistics.h"

#include <cmath>
#include <vector>

#include "runtime_test_support.h"

namespace {

using Statistic = void (*)(ZnExecContext&, double*, uint32_t, double*);

struct Case {
  const char* name;
  Statistic statistic;
  std::vector<double> values;
  double expected;
};

class MathStatisticsTest : public RuntimeTest {};

// Worked values: the harmonic mean of 1, 2 and 4 is 3 / (1 + 0.5 + 0.25) = 12/7. For 1 and 3 the
// squared distances from the mean add up to 2, which the population variance divides by 2 and the
// sample variance by 1.
TEST_F(MathStatisticsTest, ResultTable) {
  const Case kCases[] = {
      {"mean", ZnMathEvalArithmeticMean, {1, 2, 3, 4}, 2.5},
      {"median odd", ZnMathEvalMedian, {3, 1, 2}, 2},
      {"median even", ZnMathEvalMedian, {4, 1, 3, 2}, 2.5},
      {"harmonic mean", ZnMathEvalHarmonicMean, {1, 2, 4}, 12.0 / 7.0},
      {"average deviation", ZnMathEvalAverageDeviation, {1, 3}, 1},
      {"population variance", ZnMathEvalPopulationVariance, {1, 3}, 1},
      {"sample variance", ZnMathEvalSampleVariance, {1, 3}, 2},
      {"population deviation", ZnMathEvalPopulationStdDev, {2, 4, 4, 4, 5, 5, 7, 9}, 2},
      {"sample deviation", ZnMathEvalSampleStdDev, {1, 3}, std::sqrt(2.0)},
      {"geometric mean", ZnMathEvalGeometricMean, {2, 8}, 4},
      {"min", ZnMathEvalMin, {3, -1, 2}, -1},
      {"max", ZnMathEvalMax, {3, -1, 7}, 7},
      {"sum", ZnMathEvalSum, {1, 2, 3}, 6},
      {"single", ZnMathEvalMedian, {5}, 5},
  };
  for (const Case& c : kCases) {
    // The functions take a pointer they may write through, and the median does reorder its input,
    // so each works on a copy of the constant row.
    std::vector<double> values = c.values;
    double result = -1;
    c.statistic(context, values.data(), static_cast<uint32_t>(values.size()), &result);
    EXPECT_DOUBLE_EQ(result, c.expected) << c.name;
  }
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

TEST_F(MathStatisticsTest, EmptyListsGiveZero) {
  for (Statistic statistic :
       {ZnMathEvalArithmeticMean, ZnMathEvalAverageDeviation, ZnMathEvalGeometricMean, ZnMathEvalHarmonicMean,
        ZnMathEvalMedian, ZnMathEvalMin, ZnMathEvalMax, ZnMathEvalSum, ZnMathEvalPopulationVariance,
        ZnMathEvalPopulationStdDev, ZnMathEvalSampleVariance, ZnMathEvalSampleStdDev}) {
    double result = -1;
    // With a count of zero the list may be null. Starting from -1 shows that the zero is really
    // written.
    statistic(context, nullptr, 0, &result);
    EXPECT_EQ(result, 0);
  }
}

// The caller's list is left sorted as 1, 3, 5, 9, and the median of this even count is the mean of
// the middle two, (3 + 5) / 2 = 4. Callers that need the old order must keep a copy.
TEST_F(MathStatisticsTest, MedianSortsInPlace) {
  double values[] = {9, 1, 5, 3};
  double result = 0;
  ZnMathEvalMedian(context, values, 4, &result);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[3], 9);
}

}  // namespace
