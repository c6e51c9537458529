// Statistics over lists of doubles.
#include "runtime/math_statistics.h"

#include <algorithm>
#include <cmath>

namespace {

// Reduces a list of doubles to one figure per entry point, written through r_result, with 0 as the
// answer for an empty list. Sum feeds Mean and Mean feeds SquaredDeviations; the variance and
// standard deviation entry points differ in their divisor and in a final square root. Mean divides
// by count unguarded, so the entry points settle count == 0 before they call it. Nothing is kept
// between calls, but the median reorders the caller's array.
double Sum(const double* values, uint32_t count) {
  double sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += values[i];
  return sum;
}

double Mean(const double* values, uint32_t count) { return Sum(values, count) / count; }

// The sum of the squared distances from the mean.
double SquaredDeviations(const double* values, uint32_t count) {
  // The mean has to be complete before any distance is taken, hence two passes. For 1, 2, 3, 4 the
  // mean is 2.5 and the sum is 2.25 + 0.25 + 0.25 + 2.25 = 5.
  double mean = Mean(values, count);
  double sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += (values[i] - mean) * (values[i] - mean);
  return sum;
}

}  // namespace

void ZnMathEvalArithmeticMean(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  *r_result = count == 0 ? 0 : Mean(values, count);
}

void ZnMathEvalAverageDeviation(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  if (count == 0) {
    *r_result = 0;
    return;
  }
  double mean = Mean(values, count);
  double sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += std::fabs(values[i] - mean);
  *r_result = sum / count;
}

void ZnMathEvalGeometricMean(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  if (count == 0) {
    *r_result = 0;
    return;
  }
  double product = 1;
  // Taking the root of each value before multiplying keeps the running product from overflowing on
  // long lists. For 2 and 8 it multiplies their square roots and gives 4, within rounding.
  for (uint32_t i = 0; i < count; ++i) product *= std::pow(values[i], 1.0 / count);
  *r_result = product;
}

void ZnMathEvalHarmonicMean(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  if (count == 0) {
    *r_result = 0;
    return;
  }
  double sum = 0;
  // For 1 and 4 the reciprocals sum to 1.25, and 2 / 1.25 gives 1.6.
  for (uint32_t i = 0; i < count; ++i) sum += 1 / values[i];
  *r_result = count / sum;
}

void ZnMathEvalMedian(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  if (count == 0) {
    *r_result = 0;
    return;
  }
  // Sorts in place, so the caller's values come back in ascending order.
  std::sort(values, values + count);
  // With 5 values this is index 2, the middle one; with 4 it is also 2, and indexes 1 and 2 are
  // averaged.
  uint32_t middle = count / 2;
  *r_result = count % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ZnMathEvalMin(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  double result = count == 0 ? 0 : values[0];
  // The first value already seeds the result, so a list of one never enters the loop.
  for (uint32_t i = 1; i < count; ++i)
    if (values[i] < result) result = values[i];
  *r_result = result;
}

void ZnMathEvalMax(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  double result = count == 0 ? 0 : values[0];
  for (uint32_t i = 1; i < count; ++i)
    if (values[i] > result) result = values[i];
  *r_result = result;
}

void ZnMathEvalSum(ZnExecContext&, double* values, uint32_t count, double* r_result) { *r_result = Sum(values, count); }

void ZnMathEvalPopulationVariance(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  *r_result = count == 0 ? 0 : SquaredDeviations(values, count) / count;
}

void ZnMathEvalPopulationStdDev(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  *r_result = count == 0 ? 0 : std::sqrt(SquaredDeviations(values, count) / count);
}

// Divides by one less than the count: 1, 2, 3, 4 give 5 / 3, where the population variance gives 5
// / 4.
void ZnMathEvalSampleVariance(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  *r_result = count == 0 ? 0 : SquaredDeviations(values, count) / (count - 1);
}

void ZnMathEvalSampleStdDev(ZnExecContext&, double* values, uint32_t count, double* r_result) {
  *r_result = count == 0 ? 0 : std::sqrt(SquaredDeviations(values, count) / (count - 1));
}
