// The statistics of the Math module over a list of numbers, which the
// function nodes gather from their parameters. An empty list gives 0 for
// every statistic. The median sorts the list in place; nothing else changes
// it. None of them raises an error.
#pragma once

#include <cstdint>

class ZnExecContext;

// The sum divided by the count.
void ZnMathEvalArithmeticMean(ZnExecContext& context, double* values, uint32_t count, double* r_result);
// The mean of |x - mean|.
void ZnMathEvalAverageDeviation(ZnExecContext& context, double* values, uint32_t count, double* r_result);
// The product of x^(1 / count).
void ZnMathEvalGeometricMean(ZnExecContext& context, double* values, uint32_t count, double* r_result);
// The count divided by the sum of 1 / x.
void ZnMathEvalHarmonicMean(ZnExecContext& context, double* values, uint32_t count, double* r_result);
// The middle number of the sorted list, or the mean of the two middle ones.
void ZnMathEvalMedian(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalMin(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalMax(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalSum(ZnExecContext& context, double* values, uint32_t count, double* r_result);
// The sum of (x - mean)^2 over the count (population) or over count - 1
// (sample); the standard deviations are their square roots.
void ZnMathEvalPopulationVariance(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalPopulationStdDev(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalSampleVariance(ZnExecContext& context, double* values, uint32_t count, double* r_result);
void ZnMathEvalSampleStdDev(ZnExecContext& context, double* values, uint32_t count, double* r_result);
