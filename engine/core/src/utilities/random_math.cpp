// The engine's random generator, the quarter-circle table and the small
// numeric conversions shared by the engine.
#include "engine/random_math.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/random.h"
#include "foundation/value.h"

// A new seed has no effect on the running sequence until ZnUtilRandomReseed copies it into the
// generator's state.
int32_t Znrandomseed = 0;
bool Znbyteswap = true;
ZnQuarterCirclePoint ZnQuarterCircle[kZnQuarterCircleCount] = {};

namespace {

constexpr uint64_t kZnRandomMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kZnRandomAddend = 0xB;
constexpr uint64_t kZnRandomMask = (uint64_t{1} << 48) - 1;
constexpr uint64_t kZnRandomSeedLow = 0x330E;

// The generator's 48-bit state X (the three 16-bit words of the drand48
// family, held in one integer).
uint64_t gZnRandomState = kZnRandomSeedLow;

// Entry i is the point at i degrees on a circle of radius 32767, starting at (0, 0) for 0 degrees.
// x grows with the sine, and y is the radius less the cosine part.
void ZnFillQuarterCircle() {
  for (uint32_t i = 0; i < kZnQuarterCircleCount; ++i) {
    double radians = static_cast<double>(i) * M_PI / 180.0;
    ZnQuarterCircle[i].x = static_cast<int16_t>(std::trunc(std::sin(radians) * 32767.0));
    ZnQuarterCircle[i].y = static_cast<int16_t>(32767 - static_cast<int32_t>(std::trunc(std::cos(radians) * 32767.0)));
  }
}

// 4 bytes of the system's random source, else the time, the process id and
// the address of one of the engine's globals (fixed for the run).
int32_t ZnMakeSeed() {
  ZnDataRef data;
  if (ZnSRandomData(4, &data)) {
    uint32_t seed = 0;
    if (ZnDataGetLength(data) == 4) std::memcpy(&seed, ZnDataGetBytePtr(data), 4);
    ZnValueRelease(data);
    return static_cast<int32_t>(seed);
  }
  ZnErrorRef error;
  // The failed read may have left an error pending; it is taken and released here because the
  // fallback below still yields a seed.
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  uintptr_t address = reinterpret_cast<uintptr_t>(&Znrandomseed);
  // Unsigned arithmetic lets the sum wrap freely, and the address has its upper half folded into
  // the lower so that both halves count.
  uint32_t seed = static_cast<uint32_t>(std::time(nullptr)) + static_cast<uint32_t>(getpid()) +
                  static_cast<uint32_t>(address ^ (static_cast<uint64_t>(address) >> 32));
  return static_cast<int32_t>(seed);
}

}  // namespace

void ZnEngineInitializeMath() {
  ZnFillQuarterCircle();
  // The seed has to be stored before the reseed, which reads it from the global.
  Znrandomseed = ZnMakeSeed();
  ZnUtilRandomReseed();
}

void ZnUtilRandomReseed() {
  uint64_t seed = static_cast<uint32_t>(Znrandomseed);
  // The seed fills the upper 32 bits of the state and a constant the lower 16, so equal seeds give
  // equal sequences.
  gZnRandomState = ((seed << 16) | kZnRandomSeedLow) & kZnRandomMask;
}

double ZnUtilRandomReal() {
  // The product may overflow 64 bits, but unsigned wrapping leaves the low 48 bits right, and the
  // mask keeps just those. All callers share this one state, so each call shifts what the next one
  // gets.
  gZnRandomState = (kZnRandomMultiplier * gZnRandomState + kZnRandomAddend) & kZnRandomMask;
  // Exact: 48 bits fit a double's mantissa.
  return std::ldexp(static_cast<double>(gZnRandomState), -48);
}

// The real is below 1, so a positive factor gives 0 to factor - 1 and the factor itself is not
// reached.
int32_t ZnUtilRandomScaled(int32_t factor) {
  return static_cast<int32_t>(std::trunc(ZnUtilRandomReal() * static_cast<double>(factor)));
}

// Wraps into 1 to modulus instead of 0 to modulus - 1, by shifting down one before fmod and up
// again after. With modulus 5, 5 stays 5 and 6 becomes 1; negative values mirror this, so -6
// becomes -1. Zero stays 0, and the sign of the modulus is ignored.
double ZnUtilWrap(double value, double modulus) {
  double divisor = std::fabs(modulus);
  if (value >= 0) return std::fmod(value - 1, divisor) + 1;
  return -(std::fmod(-value - 1, divisor) + 1);
}

// Adds one value to a running statistic; the caller passes each value in turn, with index 0 first.
// mean_or_count is the mean for the deviations and variances, and the count for the geometric
// mean. Final steps such as dividing by the count or taking a root are not done here.
bool ZnMathAccumulate(uint16_t function, int32_t index, double* x_accumulator, double value,
                      double mean_or_count, ZnArrayRef values) {
  double& accumulator = *x_accumulator;
  switch (function) {
    case kZnStatisticAverage:
    case kZnStatisticSum:
      accumulator += value;
      break;
    case kZnStatisticAverageDeviation:
      accumulator += std::fabs(value - mean_or_count);
      break;
    case kZnStatisticGeometricMean:
      if (index == 0) accumulator = 1;
      // Taking the root of each factor keeps the running product small: 2 and 8 with a count of 2
      // give about 1.414 * 2.828 = 4.
      accumulator *= std::pow(value, 1 / mean_or_count);
      break;
    case kZnStatisticHarmonicMean:
      accumulator += 1 / value;
      break;
    case kZnStatisticMax:
      // The first value is taken whatever the accumulator held, so it needs no special starting
      // value.
      if (index == 0 || value > accumulator) accumulator = value;
      break;
    case kZnStatisticMin:
      if (index == 0 || value < accumulator) accumulator = value;
      break;
    case kZnStatisticMedian: {
      // A median cannot be accumulated, so the values are collected in the array and the
      // accumulator stays as it was.
      if (values == nullptr) break;
      ZnNumberRef number;
      if (!ZnNumberCreateWithReal(value, &number)) return false;
      bool stored = ZnArrayStoreValueAtIndex(values, index, number);
      ZnValueRelease(number);
      return stored;
    }
    case kZnStatisticPopulationStandardDeviation:
    case kZnStatisticPopulationVariance:
    case kZnStatisticSampleStandardDeviation:
    case kZnStatisticSampleVariance: {
      double deviation = value - mean_or_count;
      accumulator += deviation * deviation;
      break;
    }
    default:
      break;
  }
  return true;
}

// Reads a big-endian 80-bit float: a sign bit, 15 bits of exponent, then a 64-bit mantissa whose
// top bit is the integer part. For 3F FF 80 followed by zeros, the exponent comes to 0 and high is
// 2^31, which gives 1.0.
double ZnUtilReadExtended80(const uint8_t bytes[10]) {
  bool negative = (bytes[0] & 0x80) != 0;
  int32_t exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
  uint32_t high = (uint32_t{bytes[2]} << 24) | (uint32_t{bytes[3]} << 16) | (uint32_t{bytes[4]} << 8) | bytes[5];
  uint32_t low = (uint32_t{bytes[6]} << 24) | (uint32_t{bytes[7]} << 16) | (uint32_t{bytes[8]} << 8) | bytes[9];
  double value;
  if (exponent == 0x7FFF) {
    // The infinity itself rather than a global that is set only once the
    // system layer is up, so the reader is right from the start.
    value = std::numeric_limits<double>::infinity();
  } else if (exponent == 0 && high == 0 && low == 0) {
    value = 0;
  } else {
    exponent -= 16383;
    value = std::ldexp(static_cast<double>(high), exponent - 31) + std::ldexp(static_cast<double>(low), exponent - 63);
  }
  return negative ? -value : value;
}

// Here 65535 stands for 1.0, and ZnUtilRealToFixed uses the same scale, so the two must change
// together.
double ZnUtilFixedToReal(int32_t value) { return static_cast<double>(value) / 65535.0; }

int32_t ZnUtilRealToFixed(double x) {
  double scaled = std::trunc(x * 65535.0);
  // NaN and values out of range are dealt with first, since converting them to int32_t is
  // undefined.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

uint32_t ZnUtilSwapBytes32(uint32_t value) { return __builtin_bswap32(value); }

// The word is changed in place as well as returned, so a second call on it swaps it back.
uint16_t ZnUtilSwapUint16IfNeeded(uint16_t* x_word) {
  if (Znbyteswap) *x_word = __builtin_bswap16(*x_word);
  return *x_word;
}

void ZnUtilMaskToShift(uint32_t mask, uint16_t* r_shift, uint16_t* r_width) {
  if (mask == 0) {
    *r_shift = 32;
    *r_width = 0;
    return;
  }
  // The zero mask has returned by now, as __builtin_ctz is undefined for 0. The width counts the
  // unbroken run of ones from the lowest set bit: 0x00FF0000 gives shift 16 and width 8.
  uint16_t shift = static_cast<uint16_t>(__builtin_ctz(mask));
  uint16_t width = 0;
  while (shift + width < 32 && (mask & (uint32_t{1} << (shift + width))) != 0) ++width;
  *r_shift = shift;
  *r_width = width;
}
