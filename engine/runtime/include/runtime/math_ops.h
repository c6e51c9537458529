// The arithmetic and bitwise operations of the script language on numbers:
// what the operators "+", "-", "*", "/", "div", "mod", "wrap", "^" and the
// commands "add", "subtract", "multiply" and "divide" compute, and the
// functions "bitand", "bitor", "bitxor" and "bitnot".
//
// Each operation receives evaluated operands. On success it stores the
// result; on failure it raises its numbered error on the context (status
// "error") and leaves the result untouched. Floating-point failure is
// detected through errno (cleared before, tested after, cleared again after
// a failure) and by a result that is not a number; the rows that say so
// also treat a result of positive infinity as failure.
#pragma once

#include <cstdint>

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

// left + right; error 396.
void ZnMathEvalAddNumberToNumber(ZnExecContext& context, double left, double right, double* r_result);
// left - right; error 315.
void ZnMathEvalSubtractNumberFromNumber(ZnExecContext& context, double left, double right, double* r_result);
// left times right; error 396 (also for a result of positive infinity).
void ZnMathEvalMultiplyNumberByNumber(ZnExecContext& context, double left, double right, double* r_result);
// left / right; error 379 for a right of 0, else 378.
void ZnMathEvalDivideNumberByNumber(ZnExecContext& context, double left, double right, double* r_result);
// left / right truncated toward zero; error 159 for a right of 0, else 158
// (also for a result of positive infinity).
void ZnMathEvalDiv(ZnExecContext& context, double left, double right, double* r_result);
// The remainder of left / right with the sign of left; error 322 for a
// right of 0, else 321.
void ZnMathEvalMod(ZnExecContext& context, double left, double right, double* r_result);
// left wrapped into 1..|right| (or -|right|..-1 for a negative left);
// error 647 for a right of 0, else 646.
void ZnMathEvalWrap(ZnExecContext& context, double left, double right, double* r_result);
// left raised to right; error 402 (also for a result of positive infinity).
void ZnMathEvalPower(ZnExecContext& context, double left, double right, double* r_result);

// Bitwise operations on 32-bit integers; they cannot fail.
void ZnMathEvalBitwiseAnd(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseOr(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseXor(ZnExecContext& context, uint32_t left, uint32_t right, uint32_t* r_result);
void ZnMathEvalBitwiseNot(ZnExecContext& context, uint32_t operand, uint32_t* r_result);

