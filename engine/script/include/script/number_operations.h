// The plain number operations of the language, inline: the runtime's math
// and logic modules compute with them, and the operator nodes and the
// arithmetic statements use them directly where the runtime has bound its
// own operations (so that a number operation costs no call).
//
// Each "try" form answers true with the result, or false where the
// operation fails or needs the long way (the runtime's operation then runs
// and raises its error). Build without -ffast-math: the finite tests must
// stay.
#pragma once

#include <cmath>
#include <cstdint>

// Ten times the double epsilon: the relative (or, for magnitudes below it,
// absolute) difference under which two numbers are equal.
constexpr double kZnNumberTolerance = 2.220446049250313e-15;

// Equal within the tolerance.
inline bool ZnNumbersAreClose(double x, double y) {
  if (x == y) return true;
  // fmin of the magnitudes, without the library call: a NaN gives the other.
  double x_size = std::fabs(x), y_size = std::fabs(y);
  double smaller = x_size < y_size || std::isnan(y_size) ? x_size : y_size;
  double difference = std::fabs(x - y);
  if (smaller < kZnNumberTolerance) return difference < kZnNumberTolerance;
  return difference / smaller < kZnNumberTolerance;
}

// -1, 0 or 1: equal within the tolerance, else by value (a NaN is greater).
[[gnu::always_inline]] inline int32_t ZnNumbersCompare(double left, double right) {
  // Two numbers below 2^48 whose difference is at least 1 are never close
  // (the difference is then more than 2^-48 of the smaller, above the
  // tolerance): counters and indexes compare without a division.
  constexpr double kApartLimit = 281474976710656.0;
  double difference = left - right;
  if ((difference >= 1 || difference <= -1) && std::fabs(left) < kApartLimit && std::fabs(right) < kApartLimit)
    return left < right ? -1 : 1;
  if (ZnNumbersAreClose(left, right)) return 0;
  return left < right ? -1 : 1;
}

inline bool ZnNumberTryAdd(double left, double right, double* r_result) {
  double result = left + right;
  if (!std::isfinite(result)) return false;
  *r_result = result;
  return true;
}

inline bool ZnNumberTrySubtract(double left, double right, double* r_result) {
  double result = left - right;
  if (!std::isfinite(result)) return false;
  *r_result = result;
  return true;
}

inline bool ZnNumberTryMultiply(double left, double right, double* r_result) {
  double result = left * right;
  if (!std::isfinite(result)) return false;
  *r_result = result;
  return true;
}

inline bool ZnNumberTryDivide(double left, double right, double* r_result) {
  if (right == 0) return false;
  double result = left / right;
  if (!std::isfinite(result)) return false;
  *r_result = result;
  return true;
}

// The remainder of two whole numbers below 2^53 for a divisor that is not
// zero, divided as integers, much faster than fmod, and to the same result:
// fmod is exact too, and its sign is the dividend's (a zero remainder
// included). False for other numbers.
inline bool ZnNumberWholeRemainder(double left, double right, double* r_result) {
  int64_t remainder;
  // Both within 32 bits (the common case) take the quicker 32-bit division.
  constexpr double kLimit32 = 2147483648.0;
  if (left > -kLimit32 && left < kLimit32 && right > -kLimit32 && right < kLimit32) {
    int32_t dividend = static_cast<int32_t>(left);
    int32_t divisor = static_cast<int32_t>(right);
    if (static_cast<double>(dividend) != left || static_cast<double>(divisor) != right) return false;
    // INT32_MIN is outside the range above, so the division cannot overflow.
    remainder = dividend % divisor;
  } else {
    constexpr double kExactLimit = 9007199254740992.0;
    if (!(std::fabs(left) < kExactLimit && std::fabs(right) < kExactLimit)) return false;
    int64_t dividend = static_cast<int64_t>(left);
    int64_t divisor = static_cast<int64_t>(right);
    if (static_cast<double>(dividend) != left || static_cast<double>(divisor) != right) return false;
    remainder = dividend % divisor;
  }
  *r_result = remainder == 0 ? std::copysign(0.0, left) : static_cast<double>(remainder);
  return true;
}

inline bool ZnNumberTryMod(double left, double right, double* r_result) {
  return right != 0 && ZnNumberWholeRemainder(left, right, r_result);
}
