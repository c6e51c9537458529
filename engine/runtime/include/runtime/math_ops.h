// The Math module on numbers: what the operators "+", "-", "*", "/",
// "div", "mod", "wrap", "^" and the commands "add", "subtract", "multiply"
// and "divide" compute, the bitwise operators, and the numeric functions
// (absolute value, rounding, trigonometry, exponentials and logarithms,
// financial formulas, random numbers, number tests and base conversion).
// The statistics over lists of numbers are in math_statistics.h.
//
// Each operation receives evaluated operands. On success it stores the
// result; on failure it raises its numbered error on the context (status
// "error") and leaves the result untouched. Floating-point failure is
// detected through errno (cleared before, tested after, cleared again after
// a failure) and by a result that is not a number. The arithmetic
// operations also fail on a result that is infinite, of either sign (errno
// alone misses overflow in plain arithmetic); the functions let an infinite
// result through unless errno says otherwise.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnExecContext;

// The operator tokens of the arithmetic operators.
enum : uint32_t {
  kZnMathOperatorMultiply = 6,
  kZnMathOperatorDivide = 7,
  kZnMathOperatorDiv = 8,
  kZnMathOperatorMod = 9,
  kZnMathOperatorAdd = 10,
  kZnMathOperatorSubtract = 11,
  kZnMathOperatorWrap = 27,
};

// Every arithmetic operation fails on a result that is not finite.

// The quiet forms of +, -, *, mod and "/": true with the result that the
// operation gives; false, with nothing raised, where it would fail (mod
// answers only a remainder of two whole numbers, which cannot fail).
bool ZnMathTryAdd(double left, double right, double* r_result);
bool ZnMathTrySubtract(double left, double right, double* r_result);
bool ZnMathTryMultiply(double left, double right, double* r_result);
bool ZnMathTryMod(double left, double right, double* r_result);
bool ZnMathTryDivide(double left, double right, double* r_result);

// left + right; error 396.
void ZnMathEvalAddNumberToNumber(ZnExecContext& context, double left, double right, double* r_result);
// left - right; error 315.
void ZnMathEvalSubtractNumberFromNumber(ZnExecContext& context, double left, double right, double* r_result);
// left times right; error 396.
void ZnMathEvalMultiplyNumberByNumber(ZnExecContext& context, double left, double right, double* r_result);
// left / right; error 379 for a right of 0, else 378.
void ZnMathEvalDivideNumberByNumber(ZnExecContext& context, double left, double right, double* r_result);
// left / right truncated toward zero; error 159 for a right of 0, else 158.
void ZnMathEvalDiv(ZnExecContext& context, double left, double right, double* r_result);
// The remainder of left / right with the sign of left; error 322 for a
// right of 0, else 321.
void ZnMathEvalMod(ZnExecContext& context, double left, double right, double* r_result);
// left wrapped into 1..|right| (or -|right|..-1 for a negative left);
// error 647 for a right of 0, else 646.
void ZnMathEvalWrap(ZnExecContext& context, double left, double right, double* r_result);
// left raised to right; error 402.
void ZnMathEvalPower(ZnExecContext& context, double left, double right, double* r_result);

// Bitwise operations on 32-bit integers; they cannot fail.
void ZnMathEvalBitwiseAnd(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseOr(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseXor(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseNot(ZnExecContext& context, uint32_t operand, uint32_t* r_result);


// ---- Functions of one number (radians for the angles) ----

void ZnMathEvalAbs(ZnExecContext& context, double value, double* r_result);
// Toward zero, down, up.
void ZnMathEvalTrunc(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalFloor(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalCeil(ZnExecContext& context, double value, double* r_result);
// Error 7 (acos) and 27 (asin) outside -1 to 1.
void ZnMathEvalAcos(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalAsin(ZnExecContext& context, double value, double* r_result);
// No error.
void ZnMathEvalAtan(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalAtan2(ZnExecContext& context, double y, double x, double* r_result);
void ZnMathEvalCos(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalSin(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalTan(ZnExecContext& context, double value, double* r_result);
// e^x (196), e^x - 1 (185), 2^x (187), 10^x (183).
void ZnMathEvalExp(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalExp1(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalExp2(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalExp10(ZnExecContext& context, double value, double* r_result);
// ln x (287), ln(x + 1) (285), ln x / ln 2 (294), log10 x (292).
void ZnMathEvalLn(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalLn1(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalLog2(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalLog10(ZnExecContext& context, double value, double* r_result);
// Error 555.
void ZnMathEvalSqrt(ZnExecContext& context, double value, double* r_result);

// ---- Rounding ----

// Halves away from zero. The precision scale is 10.000000000000002 (the
// double just above 10) raised to the precision, so that decimal inputs
// such as 1.005 round up (to 1.01 at two places); without a precision the
// scale is exactly 1.
void ZnMathEvalRound(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalRoundToPrecision(ZnExecContext& context, double value, double precision, double* r_result);
// Exact halves to the even neighbour, with the same scale.
void ZnMathEvalStatRound(ZnExecContext& context, double value, double* r_result);
void ZnMathEvalStatRoundToPrecision(ZnExecContext& context, double value, double precision, double* r_result);

// ---- Financial formulas (no error checks) ----

// (1 - (1 + rate)^-periods) / rate.
void ZnMathEvalAnnuity(ZnExecContext& context, double rate, double periods, double* r_result);
// (1 + rate)^periods.
void ZnMathEvalCompound(ZnExecContext& context, double rate, double periods, double* r_result);

// ---- Random numbers ----

// A whole number from 1 to n (n rounded half up first) from the engine's
// generator; error 469 for an n below 1 or of 2^32 or more.
void ZnMathEvalRandom(ZnExecContext& context, double limit, double* r_result);
// The "randomseed" property: the stored seed; setting it reseeds.
void ZnMathGetRandomSeed(ZnExecContext& context, int32_t* r_seed);
void ZnMathSetRandomSeed(ZnExecContext& context, int32_t seed);

// ---- Number tests ----

// Not empty and convertible to a number.
void ZnMathEvalIsANumber(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnMathEvalIsNotANumber(ZnExecContext& context, ZnValueRef value, bool* r_result);
// Not empty, convertible, and whole.
void ZnMathEvalIsAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);
void ZnMathEvalIsNotAnInteger(ZnExecContext& context, ZnValueRef value, bool* r_result);

// ---- Base conversion ----

// The text read as a whole number in the source base and written in the
// target base (digits 0-9 and A-Z): error 41 for a source base outside 2 to
// 36 (tested first), 39 for such a target base, 42 with the text as hint
// when the text is not a number of at most 32 bits in the source base.
void ZnMathEvalBaseConvert(ZnExecContext& context, ZnStringRef value, uint32_t source_base, uint32_t target_base,
                           ZnStringRef* r_result);
