/*
 * Checks the scalar arithmetic of the Math module: values, error numbers, the sign of zero and the
 * handling of errno. The operations share one shape, with the context first and the result written
 * through a pointer, so a table of function pointers can run them all. A failure is recorded in
 * the context and leaves the result alone. The second group of tests compares the context-free
 * ZnMathTry functions with these operations, and mod with std::fmod. The rest covers the error
 * position, a leftover errno and the bitwise operations.
 */
#include "runtime/math_ops.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "runtime_test_support.h"

namespace {

using BinaryOperation = void (*)(ZnExecContext&, double, double, double*);

struct Case {
  const char* name;
  BinaryOperation operation;
  double left;
  double right;
  double expected;  // when error is 0
  int error;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Div drops the fraction toward zero and mod takes the sign of the left operand: -7 mod 3 is -1
// and 7 mod -3 is 1. Wrap counts from 1 up to the size of the right operand and keeps the left
// sign, so 3 wrap 3 is 3, 7 wrap 3 is 1 and -4 wrap 3 is -1, while 0 stays 0. Division, div, mod
// and wrap use one number for a zero divisor and another for a result that is not finite, for
// example 379 and 378.
const Case kCases[] = {
    {"1 + 2", ZnMathEvalAddNumberToNumber, 1, 2, 3, 0},
    {"0.1 + 0.2", ZnMathEvalAddNumberToNumber, 0.1, 0.2, 0.30000000000000004, 0},
    // Plain overflow sets no errno: every arithmetic operation tests that its
    // result is finite, for both signs.
    {"1e308 + 1e308", ZnMathEvalAddNumberToNumber, 1e308, 1e308, 0, 396},
    {"-1e308 + -1e308", ZnMathEvalAddNumberToNumber, -1e308, -1e308, 0, 396},
    {"1.7e308 + 1e292", ZnMathEvalAddNumberToNumber, 1.7e308, 1e292, 1.7e308 + 1e292, 0},
    {"inf + -inf", ZnMathEvalAddNumberToNumber, kInfinity, -kInfinity, 0, 396},
    {"5 - 7", ZnMathEvalSubtractNumberFromNumber, 5, 7, -2, 0},
    {"inf - inf", ZnMathEvalSubtractNumberFromNumber, kInfinity, kInfinity, 0, 315},
    {"-1e308 - 1e308", ZnMathEvalSubtractNumberFromNumber, -1e308, 1e308, 0, 315},
    {"1e308 - -1e308", ZnMathEvalSubtractNumberFromNumber, 1e308, -1e308, 0, 315},
    {"6 * 7", ZnMathEvalMultiplyNumberByNumber, 6, 7, 42, 0},
    {"1e308 * 10", ZnMathEvalMultiplyNumberByNumber, 1e308, 10, 0, 396},
    {"-1e308 * 10", ZnMathEvalMultiplyNumberByNumber, -1e308, 10, 0, 396},
    {"0 * inf", ZnMathEvalMultiplyNumberByNumber, 0, kInfinity, 0, 396},
    {"7 / 2", ZnMathEvalDivideNumberByNumber, 7, 2, 3.5, 0},
    {"1 / 0", ZnMathEvalDivideNumberByNumber, 1, 0, 0, 379},
    {"0 / -0", ZnMathEvalDivideNumberByNumber, 0, -0.0, 0, 379},
    {"inf / inf", ZnMathEvalDivideNumberByNumber, kInfinity, kInfinity, 0, 378},
    {"1e308 / 1e-308", ZnMathEvalDivideNumberByNumber, 1e308, 1e-308, 0, 378},
    {"-1e308 / 1e-308", ZnMathEvalDivideNumberByNumber, -1e308, 1e-308, 0, 378},
    {"7 div 2", ZnMathEvalDiv, 7, 2, 3, 0},
    {"7 div -2", ZnMathEvalDiv, 7, -2, -3, 0},
    {"-7 div 2", ZnMathEvalDiv, -7, 2, -3, 0},
    {"-7 div -2", ZnMathEvalDiv, -7, -2, 3, 0},
    {"1 div 0", ZnMathEvalDiv, 1, 0, 0, 159},
    {"1e308 div 1e-308", ZnMathEvalDiv, 1e308, 1e-308, 0, 158},
    {"-1e308 div 1e-308", ZnMathEvalDiv, -1e308, 1e-308, 0, 158},
    {"7 mod 3", ZnMathEvalMod, 7, 3, 1, 0},
    {"-7 mod 3", ZnMathEvalMod, -7, 3, -1, 0},
    {"7 mod -3", ZnMathEvalMod, 7, -3, 1, 0},
    {"-7 mod -3", ZnMathEvalMod, -7, -3, -1, 0},
    {"5.5 mod 2", ZnMathEvalMod, 5.5, 2, 1.5, 0},
    {"1 mod 0", ZnMathEvalMod, 1, 0, 0, 322},
    {"inf mod 3", ZnMathEvalMod, kInfinity, 3, 0, 321},
    {"7 wrap 3", ZnMathEvalWrap, 7, 3, 1, 0},
    {"3 wrap 3", ZnMathEvalWrap, 3, 3, 3, 0},
    {"0 wrap 3", ZnMathEvalWrap, 0, 3, 0, 0},
    {"-1 wrap 3", ZnMathEvalWrap, -1, 3, -1, 0},
    {"-4 wrap 3", ZnMathEvalWrap, -4, 3, -1, 0},
    {"-3 wrap 3", ZnMathEvalWrap, -3, 3, -3, 0},
    {"7 wrap -3", ZnMathEvalWrap, 7, -3, 1, 0},
    {"1 wrap 0", ZnMathEvalWrap, 1, 0, 0, 647},
    {"inf wrap 3", ZnMathEvalWrap, kInfinity, 3, 0, 646},
    {"2 ^ 10", ZnMathEvalPower, 2, 10, 1024, 0},
    {"2 ^ -1", ZnMathEvalPower, 2, -1, 0.5, 0},
    {"10 ^ 309", ZnMathEvalPower, 10, 309, 0, 402},
    {"-10 ^ 309", ZnMathEvalPower, -10, 309, 0, 402},
    {"0 ^ -1", ZnMathEvalPower, 0, -1, 0, 402},
    {"-8 ^ (1/3)", ZnMathEvalPower, -8, 1.0 / 3.0, 0, 402},
};

class MathOpsTest : public RuntimeTest {};

TEST_F(MathOpsTest, ScalarResultTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reset();
    // No row expects this value, so the failure branch can tell that nothing was written.
    double result = -12345;
    c.operation(context, c.left, c.right, &result);
    if (c.error == 0) {
      EXPECT_EQ(context.status, kZnExecStatusNormal);
      EXPECT_EQ(result, c.expected);
      // A successful operation must not leave an entry in the error list either.
      EXPECT_EQ(ExecErrors(), "");
    } else {
      EXPECT_EQ(context.status, kZnExecStatusError);
      EXPECT_EQ(FirstErrorNumber(), c.error);
      // A failed operation delivers nothing and leaves errno clear.
      EXPECT_EQ(result, -12345);
      EXPECT_EQ(errno, 0);
    }
  }
}

// The quiet forms answer exactly where their operations cannot fail, with
// the operation's result and the sign of its zero; where they decline, the
// operation fails or takes its long way (mod of a fraction).
TEST_F(MathOpsTest, QuietFormsAgreeWithTheirOperations) {
  using Quiet = bool (*)(double, double, double*);
  // Ties an operation that reports into the context to the quiet form, which has no context and
  // answers with a bool.
  struct Pair {
    BinaryOperation operation;
    Quiet quiet;
  };
  const Pair pairs[] = {{ZnMathEvalAddNumberToNumber, ZnMathTryAdd},
                        {ZnMathEvalSubtractNumberFromNumber, ZnMathTrySubtract},
                        {ZnMathEvalMultiplyNumberByNumber, ZnMathTryMultiply},
                        {ZnMathEvalMod, ZnMathTryMod}};
  // Chosen for the edges: both zeros, fractions, 9007199254740992 (2 to the 53rd, past which a
  // double skips whole numbers), values whose sum or product overflows, the infinities and NaN.
  // Every value meets every other and itself, 256 pairs for each operation.
  const double values[] = {0, -0.0, 1, -1, 3, -7, 5.5, -2.5, 1e15, 9007199254740992.0, 4294967296.0, 1e308,
                           -1e308, kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()};
  for (const Pair& pair : pairs) {
    for (double left : values) {
      for (double right : values) {
        SCOPED_TRACE(std::to_string(left) + " and " + std::to_string(right));
        Reset();
        double loud = -12345;
        pair.operation(context, left, right, &loud);
        double quiet = -12345;
        bool answered = pair.quiet(left, right, &quiet);
        if (answered) {
          EXPECT_EQ(context.status, kZnExecStatusNormal);
          // NaN is not equal to itself, so a quiet form that answered with a NaN would fail here
          // even if the operation gave one too.
          EXPECT_EQ(quiet, loud);
          // The equality above accepts 0 for -0.0, so the sign is compared on its own.
          EXPECT_EQ(std::signbit(quiet), std::signbit(loud));
        } else {
          // A form that declines must leave the output alone, so the caller can go on to the full
          // operation.
          EXPECT_EQ(quiet, -12345);
          // Only mod declines an operation that succeeds: a fraction.
          if (pair.quiet != ZnMathTryMod) {
            // For add, subtract and multiply, declining has to mean that the operation itself
            // fails.
            EXPECT_EQ(context.status, kZnExecStatusError);
          }
        }
      }
    }
  }
  double result = 0;
  // Declined although ZnMathEvalMod answers 1.5, because the left operand has a fraction; the next
  // line is declined because the divisor is zero.
  EXPECT_FALSE(ZnMathTryMod(5.5, 2, &result));
  EXPECT_FALSE(ZnMathTryMod(1, 0, &result));
  EXPECT_TRUE(ZnMathTryMod(-6, 3, &result));
  // -6 mod 3 leaves no remainder, but the zero keeps the sign of the left operand and is -0.0.
  EXPECT_TRUE(std::signbit(result));
}

// Whole numbers take a shortcut past fmod: every result, its sign and the
// sign of a zero remainder stay fmod's.
TEST_F(MathOpsTest, ModOfWholeNumbersIsFmod) {
  // Whole numbers on both sides of 32 bits and of 2 to the 53rd, together with 1e300, which no
  // 64-bit integer holds, and two fractions. Wherever the shortcut begins or ends, the answer must
  // not change.
  const double values[] = {0,   -0.0, 1,      -1,      2,       3,      -3,     7,        -7,         12,
                           -12, 50000, 49999, 1e15, -1e15, 9007199254740991.0, -9007199254740991.0,
                           9007199254740992.0, 1e300, 0.5,  -2.5,   4294967296.0, -2147483648.0};
  for (double left : values) {
    for (double right : values) {
      // Skips 0 and -0.0 alike, since both compare equal to zero. Mod raises an error there, so
      // there is no remainder to compare.
      if (right == 0) continue;
      SCOPED_TRACE(std::to_string(left) + " mod " + std::to_string(right));
      Reset();
      double result = 0;
      ZnMathEvalMod(context, left, right, &result);
      double expected = std::fmod(left, right);
      EXPECT_EQ(result, expected);
      // Needed for pairs such as -12 and 3, where fmod gives -0.0 and equality alone would also
      // accept 0.
      EXPECT_EQ(std::signbit(result), std::signbit(expected));
    }
  }
}

TEST_F(MathOpsTest, ErrorsCarryTheStatementPosition) {
  // The position is set before the call because the error entry takes its line and column from the
  // context; they follow the error number in the text.
  context.line = 12;
  context.column = 5;
  double result;
  ZnMathEvalDivideNumberByNumber(context, 1, 0, &result);
  EXPECT_EQ(ExecErrors(), "379,12,5");
}

TEST_F(MathOpsTest, StaleErrnoDoesNotFailAnOperation) {
  // Stands for an error left by some earlier library call. An operation that looked at errno
  // without clearing it first would report 1 + 1 as failed.
  errno = ERANGE;
  double result = 0;
  ZnMathEvalAddNumberToNumber(context, 1, 1, &result);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_EQ(result, 2);
}

// The operands and results are unsigned, so the complement of 0 is 4294967295 and not -1. And
// keeps the bits set in both operands: 0xF0F0 with 0xFF00 leaves 0xF000.
TEST_F(MathOpsTest, BitwiseOperationsOn32BitIntegers) {
  uint32_t result = 0;
  ZnMathEvalBitwiseAnd(context, 0xF0F0u, 0xFF00u, &result);
  EXPECT_EQ(result, 0xF000u);
  ZnMathEvalBitwiseOr(context, 0xF0F0u, 0x0F0Fu, &result);
  EXPECT_EQ(result, 0xFFFFu);
  ZnMathEvalBitwiseXor(context, 0xFFFFFFFFu, 0x1u, &result);
  EXPECT_EQ(result, 0xFFFFFFFEu);
  ZnMathEvalBitwiseNot(context, 0, &result);
  EXPECT_EQ(result, 4294967295u);
  ZnMathEvalBitwiseNot(context, 0xFFFF0000u, &result);
  EXPECT_EQ(result, 0x0000FFFFu);
  // The context is not reset between the calls, so this covers all of them.
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

}  // namespace
