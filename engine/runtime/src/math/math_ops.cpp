// Scalar arithmetic and bitwise operations. Every library function runs
// between a clear and a test of errno (the processor's own +, -, * and /
// cannot set it), and a result that is not a number counts as failure too;
// a failure leaves errno clear. Build without -ffast-math and with the
// default -fmath-errno: the library functions must set errno, and the
// infinity and not-a-number tests must not be folded away.
#include "runtime/math_ops.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/exec_context.h"
#include "frame/runtime_throw.h"

namespace {

constexpr double kPositiveInfinity = std::numeric_limits<double>::infinity();

// Whether the last computation failed: errno set, or a result that is not a
// number; positive infinity counts only where the operation says so.
bool ComputationFailed(double result, bool infinity_fails) {
  return errno != 0 || std::isnan(result) || (infinity_fails && result == kPositiveInfinity);
}

// For an operation of the processor alone (+, -, *, /), which cannot set
// errno: stores the result unless it is not a number (or is a failing
// infinity), else raises the error.
void FinishPlain(ZnExecContext& context, double result, bool infinity_fails, uint16_t error, double* r_result) {
  if (std::isnan(result) || (infinity_fails && result == kPositiveInfinity)) {
    errno = 0;
    ZnRuntimeThrow(context, error);
    return;
  }
  *r_result = result;
}

// Stores the result, or raises the error and clears errno again.
void Finish(ZnExecContext& context, double result, bool infinity_fails, uint16_t error, double* r_result) {
  if (ComputationFailed(result, infinity_fails)) {
    errno = 0;
    ZnRuntimeThrow(context, error);
    return;
  }
  *r_result = result;
}

// The remainder of two whole numbers below 2^53 for a divisor that is not
// zero, divided as integers, much faster than fmod, and to the same result:
// fmod is exact too, and its sign is the dividend's (a zero remainder
// included). False for other numbers.
bool WholeRemainder(double left, double right, double* r_result) {
  constexpr double kExactLimit = 9007199254740992.0;
  if (!(std::fabs(left) < kExactLimit && std::fabs(right) < kExactLimit)) return false;
  int64_t dividend = static_cast<int64_t>(left);
  int64_t divisor = static_cast<int64_t>(right);
  if (static_cast<double>(dividend) != left || static_cast<double>(divisor) != right) return false;
  // The 32-bit division is the quicker one where both fit.
  constexpr int64_t kLimit32 = int64_t{1} << 31;
  int64_t remainder = dividend > -kLimit32 && dividend < kLimit32 && divisor > -kLimit32 && divisor < kLimit32
                          ? static_cast<int32_t>(dividend) % static_cast<int32_t>(divisor)
                          : dividend % divisor;
  *r_result = remainder == 0 ? std::copysign(0.0, left) : static_cast<double>(remainder);
  return true;
}

}  // namespace

void ZnMathEvalAddNumberToNumber(ZnExecContext& context, double left, double right, double* r_result) {
  double result = left + right;
  FinishPlain(context, result, false, 396, r_result);
}

void ZnMathEvalSubtractNumberFromNumber(ZnExecContext& context, double left, double right, double* r_result) {
  double result = left - right;
  FinishPlain(context, result, false, 315, r_result);
}

void ZnMathEvalMultiplyNumberByNumber(ZnExecContext& context, double left, double right, double* r_result) {
  double result = left * right;
  FinishPlain(context, result, true, 396, r_result);
}

void ZnMathEvalDivideNumberByNumber(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 379);
    return;
  }
  double result = left / right;
  FinishPlain(context, result, false, 378, r_result);
}

void ZnMathEvalDiv(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 159);
    return;
  }
  errno = 0;
  double result = std::trunc(left / right);
  Finish(context, result, true, 158, r_result);
}

void ZnMathEvalMod(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 322);
    return;
  }
  // An exact integer remainder cannot fail.
  if (WholeRemainder(left, right, r_result)) return;
  errno = 0;
  double result = std::fmod(left, right);
  Finish(context, result, false, 321, r_result);
}

void ZnMathEvalWrap(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 647);
    return;
  }
  errno = 0;
  double modulus = std::fabs(right);
  // 1..modulus for 0 and above (0 itself gives 0), the mirror image below.
  double result = left >= 0 ? std::fmod(left - 1, modulus) + 1 : -(std::fmod(-left - 1, modulus) + 1);
  Finish(context, result, false, 646, r_result);
}

void ZnMathEvalPower(ZnExecContext& context, double left, double right, double* r_result) {
  errno = 0;
  double result = std::pow(left, right);
  Finish(context, result, true, 402, r_result);
}

void ZnMathEvalBitwiseAnd(ZnExecContext&, uint32_t left, uint32_t right, uint32_t* r_result) {
  *r_result = left & right;
}

void ZnMathEvalBitwiseOr(ZnExecContext&, uint32_t left, uint32_t right, uint32_t* r_result) {
  *r_result = left | right;
}

void ZnMathEvalBitwiseXor(ZnExecContext&, uint32_t left, uint32_t right, uint32_t* r_result) {
  *r_result = left ^ right;
}

void ZnMathEvalBitwiseNot(ZnExecContext&, uint32_t operand, uint32_t* r_result) {
  *r_result = ~operand;
}
