// Scalar arithmetic, bitwise operations and the numeric functions. Every
// library function runs between a clear and a test of errno (the
// processor's own +, -, * and / cannot set it), and a result that is not a
// number counts as failure too; a failure leaves errno clear. Build without
// -ffast-math and with the default -fmath-errno: the library functions must
// set errno, and the infinity and not-a-number tests must not be folded
// away.
#include "runtime/math_ops.h"

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "engine/exec_context.h"
#include "engine/random_math.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/number_operations.h"

#if defined(__FAST_MATH__) || defined(__NO_MATH_ERRNO__)
#error "The math module needs errno from the math library and exact IEEE tests: no -ffast-math, no -fno-math-errno"
#endif

namespace {

// Whether the last computation failed: errno set, a result that is not a
// number, or (for the arithmetic operations) an infinite one.
bool ComputationFailed(double result, bool infinity_fails) {
  // errno can carry a failure from any earlier library call, so this test means something only if
  // the caller cleared errno just before computing.
  return errno != 0 || std::isnan(result) || (infinity_fails && std::isinf(result));
}

// Stores the result, or raises the error and clears errno again.
void Finish(ZnExecContext& context, double result, bool infinity_fails, uint16_t error, double* r_result) {
  if (ComputationFailed(result, infinity_fails)) {
    // Cleared before the throw, so the failure just reported cannot be taken for one of a later
    // computation. On this path r_result is not written.
    errno = 0;
    ZnRuntimeThrow(context, error);
    return;
  }
  *r_result = result;
}

// The arithmetic operations: an overflow of either sign is an error.
void FinishArithmetic(ZnExecContext& context, double result, uint16_t error, double* r_result) {
  // Infinity is tested explicitly because a plain division, such as the one inside ZnMathEvalDiv,
  // can overflow without touching errno.
  Finish(context, result, true, error, r_result);
}

// The arithmetic operations of the processor alone (+, -, *, /), which
// cannot set errno: an overflow of either sign or a result that is not a
// number is an error.
void FinishPlainArithmetic(ZnExecContext& context, double result, uint16_t error, double* r_result) {
  // Rejects both infinities and not-a-number in one test. errno is not consulted, so callers need
  // not clear it first.
  if (!std::isfinite(result)) {
    ZnRuntimeThrow(context, error);
    return;
  }
  *r_result = result;
}

// The functions: checked through errno (cleared by the caller before the
// computation) and not-a-number only.
void FinishFunction(ZnExecContext& context, double result, uint16_t error, double* r_result) {
  // An infinite result is let through by itself: the exponential of infinity is rightly infinite.
  // An overflow from a finite argument is still caught, because the library sets errno for it.
  Finish(context, result, false, error, r_result);
}

// The scale of rounding to a precision: the double just above 10 (bit
// pattern 4024000000000001), raised to the precision.
double RoundingScale(double precision) { return std::pow(10.000000000000002, precision); }

// Without a precision the scale is exactly 1: that is what the power of 0
// gives, without calling pow.
double RoundHalfAwayFromZero(double value, double scale) {
  // Half is added away from zero and the rest cut off: 2.5 becomes 3.0 and gives 3, -2.5 becomes
  // -3.0 and gives -3, and -2.4 becomes -2.9 and gives -2. Using floor for negative values would
  // turn -2.4 into -3.
  double scaled = value * scale;
  scaled = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
  return scaled / scale;
}

// Ties go to the even neighbour. After half is added, an exact odd whole number can only come from
// a tie that would round to odd, so it is moved back by 1: 2.5 gives edge 3 and result 2, while
// 3.5 gives edge 4 and stays 4. Negative values mirror this, since fmod keeps the sign: -2.5 gives
// edge -3, remainder -1 and result -2.
double RoundHalfToEven(double value, double scale) {
  double scaled = value * scale;
  double edge;
  if (scaled < 0) {
    edge = scaled - 0.5;
    scaled = std::fmod(edge, 2.0) == -1.0 ? edge + 1 : std::ceil(edge);
  } else {
    edge = scaled + 0.5;
    scaled = std::fmod(edge, 2.0) == 1.0 ? edge - 1 : std::floor(edge);
  }
  return scaled / scale;
}

// The value of a digit in bases up to 36, or 36 for anything else.
uint32_t DigitValue(ZnChar unit) {
  // Small and capital letters count the same. The 36 for anything else is not below any permitted
  // base, so the caller's single comparison rejects signs, spaces and punctuation along with
  // digits too large for the base.
  if (unit >= '0' && unit <= '9') return unit - '0';
  if (unit >= 'a' && unit <= 'z') return unit - 'a' + 10;
  if (unit >= 'A' && unit <= 'Z') return unit - 'A' + 10;
  return 36;
}

// 36 is the ten digits plus 26 letters. The lower limit also protects the output loop of
// ZnMathEvalBaseConvert: base 0 would divide by zero and base 1 would never finish.
bool IsBase(uint32_t base) { return base >= 2 && base <= 36; }

}  // namespace

// The ZnMathTry functions take no context and report failure only through their return value. The
// Eval forms of add, subtract and multiply turn a false into a runtime error.
bool ZnMathTryAdd(double left, double right, double* r_result) { return ZnNumberTryAdd(left, right, r_result); }

bool ZnMathTrySubtract(double left, double right, double* r_result) {
  return ZnNumberTrySubtract(left, right, r_result);
}

bool ZnMathTryMultiply(double left, double right, double* r_result) {
  return ZnNumberTryMultiply(left, right, r_result);
}

bool ZnMathTryMod(double left, double right, double* r_result) { return ZnNumberTryMod(left, right, r_result); }

bool ZnMathTryDivide(double left, double right, double* r_result) { return ZnNumberTryDivide(left, right, r_result); }

void ZnMathEvalAddNumberToNumber(ZnExecContext& context, double left, double right, double* r_result) {
  if (!ZnMathTryAdd(left, right, r_result)) ZnRuntimeThrow(context, 396);
}

void ZnMathEvalSubtractNumberFromNumber(ZnExecContext& context, double left, double right, double* r_result) {
  if (!ZnMathTrySubtract(left, right, r_result)) ZnRuntimeThrow(context, 315);
}

void ZnMathEvalMultiplyNumberByNumber(ZnExecContext& context, double left, double right, double* r_result) {
  if (!ZnMathTryMultiply(left, right, r_result)) ZnRuntimeThrow(context, 396);
}

void ZnMathEvalDivideNumberByNumber(ZnExecContext& context, double left, double right, double* r_result) {
  // Matches negative zero too. Testing first gives division by zero its own code, 379, leaving 378
  // for a quotient that is not finite, as when 1e308 is divided by 0.1.
  if (right == 0) {
    ZnRuntimeThrow(context, 379);
    return;
  }
  double result = left / right;
  FinishPlainArithmetic(context, result, 378, r_result);
}

// Divides, then drops the fraction toward zero: 7 div 2 is 3 and -7 div 2 is -3.
void ZnMathEvalDiv(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 159);
    return;
  }
  // Without this, an errno left over from unrelated code would be reported as a failure of this
  // division.
  errno = 0;
  double result = std::trunc(left / right);
  FinishArithmetic(context, result, 158, r_result);
}

void ZnMathEvalMod(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 322);
    return;
  }
  // An exact integer remainder cannot fail.
  if (ZnNumberWholeRemainder(left, right, r_result)) return;
  errno = 0;
  // The remainder takes the sign of left: -5.5 mod 2 gives -1.5. An infinite left gives
  // not-a-number and so raises 321.
  double result = std::fmod(left, right);
  FinishArithmetic(context, result, 321, r_result);
}

void ZnMathEvalWrap(ZnExecContext& context, double left, double right, double* r_result) {
  if (right == 0) {
    ZnRuntimeThrow(context, 647);
    return;
  }
  errno = 0;
  // The sign of right is ignored. Shifting down by 1 before the remainder and back up after it
  // makes a multiple give the modulus instead of 0: 6 wrap 3 is fmod(5, 3) + 1 = 3, and 7 wrap 3
  // is 1. Below zero, -4 wrap 3 is -1.
  double modulus = std::fabs(right);
  // 1..modulus for 0 and above (0 itself gives 0), the mirror image below.
  double result = left >= 0 ? std::fmod(left - 1, modulus) + 1 : -(std::fmod(-left - 1, modulus) + 1);
  FinishArithmetic(context, result, 646, r_result);
}

// Overflow, a negative base with a fractional exponent, and 0 raised to a negative power all end
// in error 402.
void ZnMathEvalPower(ZnExecContext& context, double left, double right, double* r_result) {
  errno = 0;
  double result = std::pow(left, right);
  FinishArithmetic(context, result, 402, r_result);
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

// Flips all 32 bits of an unsigned operand, so the result is never negative: 5 gives 4294967290.
void ZnMathEvalBitwiseNot(ZnExecContext&, uint32_t operand, uint32_t* r_result) {
  *r_result = ~operand;
}

// ---- Functions of one number ------------------------------------------------

void ZnMathEvalAbs(ZnExecContext&, double value, double* r_result) { *r_result = std::fabs(value); }

// Chooses the rounding direction by sign to move toward zero: -2.7 gives -2 and 2.7 gives 2.
void ZnMathEvalTrunc(ZnExecContext&, double value, double* r_result) {
  *r_result = value < 0 ? std::ceil(value) : std::floor(value);
}

void ZnMathEvalFloor(ZnExecContext&, double value, double* r_result) { *r_result = std::floor(value); }

void ZnMathEvalCeil(ZnExecContext&, double value, double* r_result) { *r_result = std::ceil(value); }

// Arguments outside -1 to 1 give not-a-number and raise the error; the same range applies to
// ZnMathEvalAsin. The angle is in radians.
void ZnMathEvalAcos(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::acos(value);
  FinishFunction(context, result, 7, r_result);
}

void ZnMathEvalAsin(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::asin(value);
  FinishFunction(context, result, 27, r_result);
}

void ZnMathEvalAtan(ZnExecContext&, double value, double* r_result) { *r_result = std::atan(value); }

// y comes first. The signs of both arguments select the quadrant, which a single quotient could
// not do, and x may be 0.
void ZnMathEvalAtan2(ZnExecContext&, double y, double x, double* r_result) { *r_result = std::atan2(y, x); }

void ZnMathEvalCos(ZnExecContext&, double value, double* r_result) { *r_result = std::cos(value); }

void ZnMathEvalSin(ZnExecContext&, double value, double* r_result) { *r_result = std::sin(value); }

void ZnMathEvalTan(ZnExecContext&, double value, double* r_result) { *r_result = std::tan(value); }

void ZnMathEvalExp(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::exp(value);
  FinishFunction(context, result, 196, r_result);
}

// Computes e to the value, minus 1. expm1 keeps digits for values near 0 that subtracting 1 from
// exp would lose.
void ZnMathEvalExp1(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::expm1(value);
  FinishFunction(context, result, 185, r_result);
}

void ZnMathEvalExp2(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::exp2(value);
  FinishFunction(context, result, 187, r_result);
}

void ZnMathEvalExp10(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::pow(10.0, value);
  FinishFunction(context, result, 183, r_result);
}

// 0 and negative values are both refused: the first gives negative infinity with errno set, the
// second not-a-number.
void ZnMathEvalLn(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::log(value);
  FinishFunction(context, result, 287, r_result);
}

// The logarithm of 1 + value, accurate for values near 0. The value must be above -1.
void ZnMathEvalLn1(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::log1p(value);
  FinishFunction(context, result, 285, r_result);
}

void ZnMathEvalLog2(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  // log(2.0) cannot fail, so an error found afterwards stems from the argument. The quotient is
  // rounded and may differ from a whole number in the last place.
  double result = std::log(value) / std::log(2.0);
  FinishFunction(context, result, 294, r_result);
}

void ZnMathEvalLog10(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::log10(value);
  FinishFunction(context, result, 292, r_result);
}

void ZnMathEvalSqrt(ZnExecContext& context, double value, double* r_result) {
  errno = 0;
  double result = std::sqrt(value);
  FinishFunction(context, result, 555, r_result);
}

// ---- Rounding -------------------------------------------------------------------

void ZnMathEvalRound(ZnExecContext&, double value, double* r_result) {
  *r_result = RoundHalfAwayFromZero(value, 1);
}

// The scale slightly above 10 helps decimals stored a little too low: 1.005 times exactly 100
// falls short of 100.5 and would round down to 1, but with this scale it reaches the half and
// gives about 1.01. A negative precision rounds left of the decimal point: -2 takes 1234 to about
// 1200.
void ZnMathEvalRoundToPrecision(ZnExecContext&, double value, double precision, double* r_result) {
  *r_result = RoundHalfAwayFromZero(value, RoundingScale(precision));
}

void ZnMathEvalStatRound(ZnExecContext&, double value, double* r_result) { *r_result = RoundHalfToEven(value, 1); }

void ZnMathEvalStatRoundToPrecision(ZnExecContext&, double value, double precision, double* r_result) {
  *r_result = RoundHalfToEven(value, RoundingScale(precision));
}

// ---- Financial formulas -------------------------------------------------------

void ZnMathEvalAnnuity(ZnExecContext&, double rate, double periods, double* r_result) {
  *r_result = (1 - std::pow(1 + rate, -periods)) / rate;
}

// The growth factor, not the interest alone: a rate of 0.1 over 2 periods gives 1.21.
void ZnMathEvalCompound(ZnExecContext&, double rate, double periods, double* r_result) {
  *r_result = std::pow(1 + rate, periods);
}

// ---- Random numbers -------------------------------------------------------------

void ZnMathEvalRandom(ZnExecContext& context, double limit, double* r_result) {
  // The limit is rounded to a whole number first, so 2.5 allows 1 to 3 and 0.4 becomes 0 and is
  // refused. With limit 6, a draw of 0.5 gives floor(3) + 1 = 4.
  double rounded = std::floor(limit + 0.5);
  // Also refuses a limit that is not a number.
  if (!(rounded >= 1 && rounded < 4294967296.0)) {
    ZnRuntimeThrow(context, 469);
    return;
  }
  *r_result = std::floor(ZnUtilRandomReal() * rounded) + 1;
}

void ZnMathGetRandomSeed(ZnExecContext&, int32_t* r_seed) { *r_seed = Znrandomseed; }

void ZnMathSetRandomSeed(ZnExecContext&, int32_t seed) {
  // The seed is stored first because the reseed call takes no argument and has to find it in the
  // shared variable, which ZnMathGetRandomSeed also reads.
  Znrandomseed = seed;
  ZnUtilRandomReseed();
}

// ---- Number tests -----------------------------------------------------------------

void ZnMathEvalIsANumber(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  double number;
  *r_result = value != nullptr && !ZnValueIsEmpty(value) && ZnExecConvertToReal(context, value, &number);
  // Dropped whatever the outcome, so asking about text that is not a number raises nothing. Null
  // and empty values answer false before any conversion is tried.
  ZnExecDropPendingError();
}

void ZnMathEvalIsNotANumber(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  bool result = false;
  ZnMathEvalIsANumber(context, value, &result);
  *r_result = !result;
}

void ZnMathEvalIsAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  // Tests the converted value, not its stored type, so a real 4.0 counts as an integer here,
  // unlike in the strict test. The comparison with floor runs only after a successful conversion.
  double number = 0;
  *r_result = value != nullptr && !ZnValueIsEmpty(value) && ZnExecConvertToReal(context, value, &number) &&
              std::floor(number) == number;
  ZnExecDropPendingError();
}

void ZnMathEvalIsNotAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result) {
  bool result = false;
  ZnMathEvalIsAnInteger(context, value, &result);
  *r_result = !result;
}

// ---- Base conversion ------------------------------------------------------------

void ZnMathEvalBaseConvert(ZnExecContext& context, ZnStringRef value, uint32_t source_base, uint32_t target_base,
                           ZnStringRef* r_result) {
  if (!IsBase(source_base)) {
    ZnRuntimeThrow(context, 41);
    return;
  }
  if (!IsBase(target_base)) {
    ZnRuntimeThrow(context, 39);
    return;
  }
  uint32_t length = ZnStringGetLength(value);
  uint64_t number = 0;
  // Empty text is refused from the start, rather than read as 0.
  bool ok = length != 0;
  for (uint32_t i = 0; i < length && ok; ++i) {
    uint32_t digit = DigitValue(ZnStringGetCharAtIndex(value, i));
    // Cannot overflow 64 bits: number is at most UINT32_MAX before each step and the base at most
    // 36, and the loop stops once the limit is passed. "ff" in base 16 goes 15, then 15 * 16 + 15
    // = 255.
    number = number * source_base + digit;
    ok = digit < source_base && number <= UINT32_MAX;
  }
  if (!ok) {
    // Passes the offending text along with the error, unlike the two base errors above.
    ZnExecContextThrow(context, 42, value);
    return;
  }
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Base 2 is the longest case: 32 digits for a 32-bit number, plus the terminator.
  char written[33];
  uint32_t start = sizeof written - 1;
  written[start] = '\0';
  // Digits come out lowest first, so they are written backwards from the end: 255 in base 36
  // writes 3, then 7, giving "73". Testing after the body makes 0 come out as "0" instead of empty
  // text.
  do {
    written[--start] = kDigits[number % target_base];
    number /= target_base;
  } while (number != 0);
  ZnStringRef result = nullptr;
  if (!ZnStringCreateWithCString(written + start, &result)) {
    context.status = kZnExecStatusError;
    return;
  }
  *r_result = result;
}
