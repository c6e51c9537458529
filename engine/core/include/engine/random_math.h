// Small numeric services shared across the engine: its own pseudo-random
// generator (so that setting "randomseed" reproduces a sequence), the
// quarter-circle table behind ovals and arcs, one step of the statistics
// functions, the "wrap" operator's modulo, fixed-point and 80-bit extended
// numbers of media files, and byte-order and channel-mask helpers.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The seed last given to the generator: the "randomseed" global property.
extern int32_t Znrandomseed;
// Whether the big-endian readers swap bytes: always on this little-endian
// host.
extern bool Znbyteswap;

// One point of the quarter-circle table.
struct ZnQuarterCirclePoint {
  int16_t x;
  int16_t y;
};

// Point i (one per degree from 0 to 90) is (trunc(sin(i°) × 32767),
// 32767 − trunc(cos(i°) × 32767)); filled by ZnEngineInitializeMath.
constexpr uint32_t kZnQuarterCircleCount = 91;
extern ZnQuarterCirclePoint ZnQuarterCircle[kZnQuarterCircleCount];

// Fills the quarter-circle table and seeds the generator from 4 random
// bytes of the system (or, failing that, from the time, the process id and
// an address fixed for the run), storing the seed in Znrandomseed.
void ZnEngineInitializeMath();

// The generator is the 48-bit linear congruential generator of the POSIX
// drand48 family: X = (0x5DEECE66D × X + 0xB) mod 2^48.

// Seeds the generator again from Znrandomseed (the property setter stores
// the new seed first): X = seed × 65536 + 0x330E.
void ZnUtilRandomReseed();
// The next value in [0, 1): the new X / 2^48.
double ZnUtilRandomReal();
// trunc(ZnUtilRandomReal() × factor).
int32_t ZnUtilRandomScaled(int32_t factor);

// The "wrap" operator: for value ≥ 0, fmod(value − 1, |modulus|) + 1;
// otherwise −(fmod(−value − 1, |modulus|) + 1).
double ZnUtilWrap(double value, double modulus);

// Function ids of the statistics functions in the function keyword table.
enum : uint16_t {
  kZnStatisticAverage = 6,
  kZnStatisticAverageDeviation = 10,
  kZnStatisticGeometricMean = 88,
  kZnStatisticHarmonicMean = 91,
  kZnStatisticMax = 121,
  kZnStatisticMedian = 125,
  kZnStatisticMin = 130,
  kZnStatisticPopulationStandardDeviation = 167,
  kZnStatisticPopulationVariance = 168,
  kZnStatisticSampleStandardDeviation = 207,
  kZnStatisticSampleVariance = 208,
  kZnStatisticSum = 215,
};

// One step of a statistics function over the index-th value: adds the
// value's contribution to the accumulator (mean_or_count is the mean for
// the deviations and variances, the count for the geometric mean); for the
// median the value is stored as a number at key index of the mutable array
// values. Any other function leaves everything unchanged. False only when
// storing the median's value fails (error pending).
bool ZnMathAccumulate(uint16_t function, int32_t index, double* x_accumulator, double value,
                      double mean_or_count, ZnArrayRef values);

// A big-endian 80-bit extended-precision number (sign, 15-bit exponent,
// 64-bit mantissa with an explicit leading bit).
double ZnUtilReadExtended80(const uint8_t bytes[10]);

// 16.16-style fixed point with 65535 as one.
double ZnUtilFixedToReal(int32_t value);
// trunc(x × 65535), held to the 32-bit range (NaN gives 0).
int32_t ZnUtilRealToFixed(double x);

uint32_t ZnUtilSwapBytes32(uint32_t value);
// Reverses the two bytes of *x_word in place when Znbyteswap is set;
// returns the (possibly swapped) value.
uint16_t ZnUtilSwapUint16IfNeeded(uint16_t* x_word);

// shift: the zero bits below the lowest set bit (32 for a mask of 0, then
// width 0); width: the consecutive set bits from there.
void ZnUtilMaskToShift(uint32_t mask, uint16_t* r_shift, uint16_t* r_width);
