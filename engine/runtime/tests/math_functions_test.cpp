// The numeric functions of the Math module: exact rounding results, the
// domain errors of the functions of one number, random numbers and their
// seed, the number tests and base conversion.
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "engine/random_math.h"
#include "runtime/math_ops.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

class MathFunctionsTest : public RuntimeTest {};

using Unary = void (*)(ZnExecContext&, double, double*);
using WithPrecision = void (*)(ZnExecContext&, double, double, double*);

// Results are compared with EXPECT_EQ and not with a tolerance, so a change in the order of the
// floating point steps that moves the last digit fails the test.
TEST_F(MathFunctionsTest, RoundingIsExact) {
  struct Case {
    WithPrecision operation;
    double value;
    double precision;
    double expected;
  };
  // At precision 2 the scale is about 100.00000000000004. So 1.005 becomes a little over 100.5,
  // rounds to 101, and dividing by the scale gives 1.0099999999999996 and not 1.01. The same
  // excess lifts 0.125 just above 12.5, which is why the statistical form also rounds it up to 13
  // although it sends an exact 2.5 to 2.
  const Case kCases[] = {
      // The scale is 10.000000000000002 raised to the precision.
      {ZnMathEvalRoundToPrecision, 1.005, 2, 1.0099999999999996},
      {ZnMathEvalRoundToPrecision, 1234.5, -2, 1200.0000000000005},
      {ZnMathEvalRoundToPrecision, 0.125, 2, 0.12999999999999995},
      {ZnMathEvalRoundToPrecision, -2.5, 0, -3},
      {ZnMathEvalStatRoundToPrecision, 0.125, 2, 0.12999999999999995},
      {ZnMathEvalStatRoundToPrecision, 2.5, 0, 2},
  };
  for (const Case& c : kCases) {
    double result = 0;
    c.operation(context, c.value, c.precision, &result);
    EXPECT_EQ(result, c.expected) << c.value << " to " << c.precision;
  }
  struct Plain {
    Unary operation;
    double value;
    double expected;
  };
  // ZnMathEvalRound takes halves away from zero (2.5 to 3, -2.5 to -3), while ZnMathEvalStatRound
  // takes them to the even neighbour (2.5 to 2, 3.5 to 4). Values that are not halves go to the
  // nearest whole number in both.
  const Plain kPlain[] = {
      {ZnMathEvalRound, 2.5, 3},      {ZnMathEvalRound, -2.5, -3},     {ZnMathEvalRound, 0.4999, 0},
      {ZnMathEvalStatRound, 2.5, 2},  {ZnMathEvalStatRound, 3.5, 4},   {ZnMathEvalStatRound, -2.5, -2},
      {ZnMathEvalStatRound, -3.5, -4}, {ZnMathEvalStatRound, 2.6, 3},  {ZnMathEvalStatRound, -2.4, -2},
      {ZnMathEvalTrunc, -1.7, -1},    {ZnMathEvalTrunc, 1.7, 1},       {ZnMathEvalFloor, -1.5, -2},
      {ZnMathEvalCeil, -1.5, -1},     {ZnMathEvalAbs, -0.0, 0},
  };
  for (const Plain& c : kPlain) {
    // No row expects 99, so a function that writes nothing is noticed.
    double result = 99;
    c.operation(context, c.value, &result);
    // Equality does not tell 0 from -0.0, so the row for the absolute value of -0.0 checks the
    // value but not the sign.
    EXPECT_EQ(result, c.expected) << c.value;
  }
  // Nothing resets the context in this test, so this one check covers the calls of both loops.
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

// Every function reports its own error number, whether the argument lies outside the domain (acos
// 1.5) or the result is too large for a double (exp2 1025). Ln1 takes the logarithm of one plus
// its argument, so its limit is -1 where that of ln is 0.
TEST_F(MathFunctionsTest, DomainErrorsOfTheFunctions) {
  struct Case {
    const char* name;
    Unary operation;
    double value;
    int error;
  };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const Case kCases[] = {
      {"acos 1.5", ZnMathEvalAcos, 1.5, 7},      {"asin -1.5", ZnMathEvalAsin, -1.5, 27},
      {"exp 1000", ZnMathEvalExp, 1000, 196},    {"exp1 1000", ZnMathEvalExp1, 1000, 185},
      {"exp2 1025", ZnMathEvalExp2, 1025, 187},  {"exp10 400", ZnMathEvalExp10, 400, 183},
      {"ln 0", ZnMathEvalLn, 0, 287},            {"ln -1", ZnMathEvalLn, -1, 287},
      {"ln1 -1", ZnMathEvalLn1, -1, 285},        {"ln1 -2", ZnMathEvalLn1, -2, 285},
      {"log2 0", ZnMathEvalLog2, 0, 294},        {"log10 -1", ZnMathEvalLog10, -1, 292},
      {"sqrt -1", ZnMathEvalSqrt, -1, 555},      {"sqrt -inf", ZnMathEvalSqrt, -kInfinity, 555},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Reset();
    // A value none of the functions would produce, to show below that a failed call leaves the
    // caller's variable alone.
    double result = -12345;
    c.operation(context, c.value, &result);
    EXPECT_EQ(context.status, kZnExecStatusError);
    EXPECT_EQ(FirstErrorNumber(), c.error);
    EXPECT_EQ(result, -12345);
    // The error number of the C library must not linger, or a later check of errno could blame the
    // wrong operation.
    EXPECT_EQ(errno, 0);
  }
  // At the edges that still lie inside the domain.
  Reset();
  // The context was reset just before, because the last row of the table left it in the error
  // state.
  double result = 0;
  ZnMathEvalAcos(context, -1, &result);
  EXPECT_EQ(result, std::acos(-1.0));
  ZnMathEvalSqrt(context, 0, &result);
  EXPECT_EQ(result, 0);
  ZnMathEvalLog2(context, 1024, &result);
  EXPECT_EQ(result, 10);
  ZnMathEvalLn1(context, -0.5, &result);
  EXPECT_EQ(result, std::log1p(-0.5));
  // An infinite result without an error number passes.
  ZnMathEvalTan(context, kInfinity, &result);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

TEST_F(MathFunctionsTest, RandomNumbersFollowTheSeed) {
  ZnMathSetRandomSeed(context, 1234);
  int32_t seed = 0;
  ZnMathGetRandomSeed(context, &seed);
  EXPECT_EQ(seed, 1234);
  double first[5], second[5];
  // The first run draws five numbers right after seeding. Setting the same seed again must restart
  // the sequence, so the second run has to match it number by number.
  for (double& value : first) ZnMathEvalRandom(context, 100, &value);
  ZnMathSetRandomSeed(context, 1234);
  for (double& value : second) ZnMathEvalRandom(context, 100, &value);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(first[i], second[i]);
    EXPECT_GE(first[i], 1);
    EXPECT_LE(first[i], 100);
    EXPECT_EQ(first[i], std::floor(first[i]));
  }
  double result = 0;
  // A limit of 1.4 leaves 1 as the only whole number to draw, so the result is known without
  // regard to the seed.
  ZnMathEvalRandom(context, 1.4, &result);
  EXPECT_EQ(result, 1);
  // Limits that leave no usable range: 0.4 and -3 are below 1, 4294967295.6 is above the largest
  // unsigned 32-bit number, 4294967295, and a NaN compares with nothing.
  for (double refused : {0.4, -3.0, 4294967295.6, std::nan("")}) {
    Reset();
    result = -1;
    ZnMathEvalRandom(context, refused, &result);
    EXPECT_EQ(FirstErrorNumber(), 469) << refused;
    EXPECT_EQ(result, -1);
  }
}

// The value decides and not the spelling: "-3.0" and "1e3" count as integers, and spaces around a
// number are accepted. The empty text is neither a number nor an integer.
TEST_F(MathFunctionsTest, NumberTests) {
  struct Case {
    const char* text;
    bool number;
    bool integer;
  };
  const Case kCases[] = {{"12", true, true},   {"1.5", true, false}, {"-3.0", true, true},
                         {"", false, false},   {"x", false, false},  {"1e3", true, true},
                         {" 7 ", true, true}};
  for (const Case& c : kCases) {
    Held text(MakeString(c.text));
    // Each variable starts as the opposite of the answer expected from its function, so a call
    // that writes nothing fails the comparison.
    bool number = !c.number, integer = !c.integer, not_number = c.number, not_integer = c.integer;
    ZnMathEvalIsANumber(context, text.get(), &number);
    ZnMathEvalIsAnInteger(context, text.get(), &integer);
    ZnMathEvalIsNotANumber(context, text.get(), &not_number);
    ZnMathEvalIsNotAnInteger(context, text.get(), &not_integer);
    EXPECT_EQ(number, c.number) << "[" << c.text << "]";
    EXPECT_EQ(integer, c.integer) << "[" << c.text << "]";
    EXPECT_EQ(not_number, !c.number) << "[" << c.text << "]";
    EXPECT_EQ(not_integer, !c.integer) << "[" << c.text << "]";
  }
  // Text that is not a number is an ordinary answer for these tests and raises no error.
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

// Numbers pass through an unsigned 32-bit value: "zz" in base 36 is 35 * 36 + 35 = 1295, and
// 4294967295 is the largest accepted. One more is refused, as are an empty text, a minus sign, a
// trailing space and a digit outside the source base, such as the 9 of "19" in base 8.
TEST_F(MathFunctionsTest, BaseConversion) {
  struct Case {
    const char* text;
    uint32_t source;
    uint32_t target;
    const char* expected;  // null: error
    int error;
  };
  const Case kCases[] = {
      {"ff", 16, 10, "255", 0},         {"FF", 16, 2, "11111111", 0},  {"zz", 36, 10, "1295", 0},
      {"0", 10, 36, "0", 0},            {"4294967295", 10, 16, "FFFFFFFF", 0},
      {"4294967296", 10, 16, nullptr, 42}, {"19", 8, 10, nullptr, 42}, {"", 10, 2, nullptr, 42},
      {"-1", 10, 2, nullptr, 42},       {"1 ", 10, 2, nullptr, 42},
      // The source base is checked before the target base.
      {"1", 37, 1, nullptr, 41},        {"1", 1, 10, nullptr, 41},    {"1", 10, 37, nullptr, 39},
  };
  for (const Case& c : kCases) {
    Reset();
    Held text(MakeString(c.text));
    ZnStringRef result = nullptr;
    ZnMathEvalBaseConvert(context, static_cast<ZnStringRef>(text.get()), c.source, c.target, &result);
    if (c.expected != nullptr) {
      EXPECT_EQ(context.status, kZnExecStatusNormal) << c.text;
      // Digits above 9 are read in either case but written in upper case, as in FFFFFFFF.
      EXPECT_EQ(AsciiText(result), c.expected) << c.text;
      // The converted string belongs to the caller, who has to release it.
      ZnValueRelease(result);
    } else {
      EXPECT_EQ(FirstErrorNumber(), c.error) << c.text;
      EXPECT_EQ(result, nullptr);
    }
  }
  // Error 42 carries the text as its hint.
  Reset();
  Held text(MakeString("xyz"));
  ZnStringRef result = nullptr;
  ZnMathEvalBaseConvert(context, static_cast<ZnStringRef>(text.get()), 10, 2, &result);
  // The text lists the error number, line, column and hint; the position is 0,0 because this test
  // sets none.
  EXPECT_EQ(ExecErrors(), "42,0,0,xyz");
}

TEST_F(MathFunctionsTest, FinancialFormulas) {
  double result = 0;
  ZnMathEvalAnnuity(context, 0.1, 2, &result);
  // At a rate of 0.1 over 2 periods this is about 1.7355. The expected value is worked out by the
  // same formula, so exact equality can be asked for.
  EXPECT_EQ(result, (1 - std::pow(1.1, -2.0)) / 0.1);
  ZnMathEvalCompound(context, 0.1, 2, &result);
  // Neither 1.1 nor 1.21 is exact in binary, so the compound factor 1.1 * 1.1 is compared with the
  // small tolerance of EXPECT_DOUBLE_EQ.
  EXPECT_DOUBLE_EQ(result, 1.21);
  // The vertical coordinate comes first: 1, -1 gives three quarters of pi, while swapped arguments
  // would give minus one quarter.
  ZnMathEvalAtan2(context, 1, -1, &result);
  EXPECT_DOUBLE_EQ(result, std::atan2(1.0, -1.0));
}

}  // namespace
