/*
 * Checks the comparison, boolean and type-test operators of the script language, mostly through
 * tables of operand pairs. Helpers build the operands as references that the table owns until the
 * loop hands each one to a `Held`, which lets it go. Two operands that both read as numbers are
 * compared as numbers within a small tolerance; otherwise text is compared under the case option
 * in the context. That option has to be set before each evaluation. Results are preset to a wrong
 * answer, so an operator that writes nothing fails its row.
 */
#include "runtime/logic_ops.h"

#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime_test_support.h"
#include "test_values.h"

using namespace std::literals;

namespace {

// The caller owns the reference that is returned, as with the other helpers below.
ZnValueRef Num(double value) {
  ZnNumberRef number = nullptr;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles only
  // in void functions.
  EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
  return number;
}

ZnValueRef Str(std::string_view text) { return MakeString(text); }

// Takes its length from the view, so the bytes may include zeros, as in the "ab\0c" row.
ZnValueRef Bytes(std::string_view bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

// An array of the pairs (the values are taken over).
ZnValueRef Array(std::vector<std::pair<std::string_view, ZnValueRef>> pairs) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (auto& [key, value] : pairs) {
    Held name(MakeName(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, false, name.get(), value));
    // This is where the pair's own reference ends; the table must not use the value again after
    // passing it in.
    ZnValueRelease(value);
  }
  return array;
}

// These are the two values the tables give to `context.string_options`; they differ in whether
// letter case counts.
constexpr uint32_t kCaseless = kZnStringOptionCaselessNormalized;
constexpr uint32_t kCaseSensitive = kZnStringOptionNormalized;

class LogicOpsTest : public RuntimeTest {};

TEST_F(LogicOpsTest, EqualityTable) {
  struct Case {
    const char* name;
    ZnValueRef left;
    ZnValueRef right;
    uint32_t options;
    bool equal;
  };
  // The tolerance depends on size: 0 and 1e-16 are equal, but 1e-14 and 2e-14 are not, although
  // they differ by only 1e-14, because that is as much as the smaller one. Empty is not the number
  // 0. Arrays match by key in any order, with the same rules for their elements, while data
  // compares byte for byte even when caseless.
  const Case cases[] = {
      {"1 = 1.0000000000000004", Num(1), Num(1.0000000000000004), kCaseless, true},
      {"0 = 1e-16", Num(0), Num(1e-16), kCaseless, true},
      {"1e-14 = 2e-14", Num(1e-14), Num(2e-14), kCaseless, false},
      {"1 = 1.00001", Num(1), Num(1.00001), kCaseless, false},
      {"'1.0' = '1'", Str("1.0"), Str("1"), kCaseless, true},
      {"'10' = 10", Str("10"), Num(10), kCaseless, true},
      {"'1e0' = '1' (numbers)", Str("1e0"), Str("1"), kCaseSensitive, true},
      {"'abc' = 'ABC' caseless", Str("abc"), Str("ABC"), kCaseless, true},
      {"'abc' = 'ABC' case-sensitive", Str("abc"), Str("ABC"), kCaseSensitive, false},
      {"'abc' = 'abd'", Str("abc"), Str("abd"), kCaseless, false},
      {"empty = 0", Str(""), Num(0), kCaseless, false},
      {"0 = empty", Num(0), Str(""), kCaseless, false},
      {"empty = empty", Str(""), Str(""), kCaseless, true},
      {"empty array = empty", ZnValueRetain(kZnEmptyArray), Str(""), kCaseless, true},
      {"[a:1] = '1'", Array({{"a", Num(1)}}), Str("1"), kCaseless, false},
      {"'1' = [a:1]", Str("1"), Array({{"a", Num(1)}}), kCaseless, false},
      {"[a:1,b:2] = [b:2,a:1]", Array({{"a", Num(1)}, {"b", Num(2)}}), Array({{"b", Num(2)}, {"a", Num(1)}}),
       kCaseless, true},
      {"[a:1] = [a:'1.0']", Array({{"a", Num(1)}}), Array({{"a", Str("1.0")}}), kCaseless, true},
      {"[a:1] = [a:2]", Array({{"a", Num(1)}}), Array({{"a", Num(2)}}), kCaseless, false},
      {"[a:1] = [b:1]", Array({{"a", Num(1)}}), Array({{"b", Num(1)}}), kCaseless, false},
      {"[a:1] = [a:1,b:2]", Array({{"a", Num(1)}}), Array({{"a", Num(1)}, {"b", Num(2)}}), kCaseless, false},
      {"[a:[x:'p']] = [a:[x:'P']] caseless", Array({{"a", Array({{"x", Str("p")}})}}),
       Array({{"a", Array({{"x", Str("P")}})}}), kCaseless, true},
      {"data = data", Bytes("ab\0c"sv), Bytes("ab\0c"sv), kCaseless, true},
      {"data <> data", Bytes("abc"), Bytes("ABC"), kCaseless, false},
      {"true = 'TRUE' caseless", ZnValueRetain(kZnTrue), Str("TRUE"), kCaseless, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held left(c.left);
    Held right(c.right);
    Reset();
    context.string_options = c.options;
    // Starts as the wrong answer, and is turned round again before the second operator, so neither
    // can pass by leaving it alone.
    bool result = !c.equal;
    ZnLogicEvalEquals(context, left.get(), right.get(), &result);
    EXPECT_EQ(result, c.equal);
    result = c.equal;
    ZnLogicEvalNotEquals(context, left.get(), right.get(), &result);
    EXPECT_EQ(result, !c.equal);
    // Operands of different types are simply unequal; no row may raise an error.
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    EXPECT_FALSE(ZnErrorIsPending());
  }
}

// Both operands are the very same reference here, where the table uses separate values even for
// equal texts.
TEST_F(LogicOpsTest, TheSameValueIsEqualToItself) {
  Held text(Str("x"));
  bool result = false;
  ZnLogicEvalEquals(context, text.get(), text.get(), &result);
  EXPECT_TRUE(result);
}

TEST_F(LogicOpsTest, OrderingTable) {
  struct Case {
    const char* name;
    ZnValueRef left;
    ZnValueRef right;
    uint32_t options;
    int32_t order;
  };
  // The text "10" sorts before "9" since "1" comes before "9", yet as numbers it is greater. One
  // operand that is no number is enough to go back to text order, as in '10' vs '9a'. In the
  // case-sensitive row "abc" follows "ABC" because small letters have the higher codes.
  const Case cases[] = {
      // Both numbers: numeric order.
      {"'10' vs '9'", Str("10"), Str("9"), kCaseless, 1},
      {"'9' vs '10'", Str("9"), Str("10"), kCaseless, -1},
      {"'10' vs 9", Str("10"), Num(9), kCaseless, 1},
      // Not both numbers: text order.
      {"'10a' vs '9a'", Str("10a"), Str("9a"), kCaseless, -1},
      {"'10' vs '9a'", Str("10"), Str("9a"), kCaseless, -1},
      {"1 vs 1.0000000000000004", Num(1), Num(1.0000000000000004), kCaseless, 0},
      {"-2 vs 1", Num(-2), Num(1), kCaseless, -1},
      {"'abc' vs 'ABD' caseless", Str("abc"), Str("ABD"), kCaseless, -1},
      {"'abc' vs 'ABC' caseless", Str("abc"), Str("ABC"), kCaseless, 0},
      {"'abc' vs 'ABC' case-sensitive", Str("abc"), Str("ABC"), kCaseSensitive, 1},
      {"'apple' vs 'banana'", Str("apple"), Str("banana"), kCaseSensitive, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held left(c.left);
    Held right(c.right);
    Reset();
    context.string_options = c.options;
    // 99 is none of the three possible orders, so a comparison that leaves it unset is noticed.
    int32_t order = 99;
    ASSERT_TRUE(ZnLogicCompareValues(context, left.get(), right.get(), &order));
    EXPECT_EQ(order, c.order);
    bool less = false, less_equal = false, greater = false, greater_equal = false;
    // The four operators must agree with the sign of the order; for order 0 only the two "or
    // equal" forms are true.
    ZnLogicEvalLessThan(context, left.get(), right.get(), &less);
    ZnLogicEvalLessThanOrEqual(context, left.get(), right.get(), &less_equal);
    ZnLogicEvalGreaterThan(context, left.get(), right.get(), &greater);
    ZnLogicEvalGreaterThanOrEqual(context, left.get(), right.get(), &greater_equal);
    EXPECT_EQ(less, c.order < 0);
    EXPECT_EQ(less_equal, c.order <= 0);
    EXPECT_EQ(greater, c.order > 0);
    EXPECT_EQ(greater_equal, c.order >= 0);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
  }
}

// The tolerance is relative to the smaller magnitude (absolute below the
// tolerance itself); a NaN is close to nothing and orders after.
TEST_F(LogicOpsTest, NumbersCompareWithinTheTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // The sum is 0.30000000000000004 in doubles, so an exact comparison would call it greater.
  EXPECT_EQ(ZnLogicCompareNumbers(0.1 + 0.2, 0.3), 0);
  EXPECT_EQ(ZnLogicCompareNumbers(-0.0, 0.0), 0);
  // Opposite signs are still equal this close to zero, where the absolute tolerance applies.
  EXPECT_EQ(ZnLogicCompareNumbers(1e-20, -1e-20), 0);
  // The relative difference is 1e-13, which is outside the tolerance. In the next line it is
  // 1e-17, finer than a double can tell apart at this size.
  EXPECT_EQ(ZnLogicCompareNumbers(1e300, 1.0000000000001e300), -1);
  EXPECT_EQ(ZnLogicCompareNumbers(1e300, 1.00000000000000001e300), 0);
  EXPECT_EQ(ZnLogicCompareNumbers(2, 1), 1);
  // Infinity minus infinity is a NaN, so the difference alone could not show these two as equal.
  EXPECT_EQ(ZnLogicCompareNumbers(infinity, infinity), 0);
  EXPECT_EQ(ZnLogicCompareNumbers(infinity, 1e308), 1);
  EXPECT_EQ(ZnLogicCompareNumbers(-infinity, 0), -1);
  // The result is 1 with the NaN on either side, so swapping the operands does not flip the sign
  // as it does for other unequal numbers. A NaN is not even equal to itself.
  EXPECT_EQ(ZnLogicCompareNumbers(nan, 1), 1);
  EXPECT_EQ(ZnLogicCompareNumbers(1, nan), 1);
  EXPECT_EQ(ZnLogicCompareNumbers(nan, nan), 1);
  EXPECT_EQ(ZnLogicCompareNumbers(nan, 0), 1);
}

TEST_F(LogicOpsTest, BooleanOperators) {
  const bool values[] = {false, true};
  for (bool left : values) {
    for (bool right : values) {
      // Preset to the opposite of the expected value for each of the four pairs.
      bool result = !(left && right);
      ZnLogicEvalAnd(context, left, right, &result);
      EXPECT_EQ(result, left && right);
      result = !(left || right);
      ZnLogicEvalOr(context, left, right, &result);
      EXPECT_EQ(result, left || right);
    }
    bool negated = left;
    ZnLogicEvalNegation(context, left, &negated);
    EXPECT_EQ(negated, !left);
  }
}

TEST_F(LogicOpsTest, IsABoolean) {
  struct Case {
    const char* name;
    ZnValueRef value;
    bool expected;
  };
  // Text, names and data all count when they spell true or false in full, in any case for text.
  // Nothing is trimmed, so "true " is refused, and neither the number 1 nor an array holding
  // "true" is taken for a boolean.
  const Case cases[] = {
      {"true", ZnValueRetain(kZnTrue), true},
      {"false", ZnValueRetain(kZnFalse), true},
      {"'TRUE'", Str("TRUE"), true},
      {"'False'", Str("False"), true},
      {"name 'true'", MakeName("true"), true},
      {"data 'false'", Bytes("false"), true},
      {"'yes'", Str("yes"), false},
      {"'true '", Str("true "), false},
      {"1", Num(1), false},
      {"empty", Str(""), false},
      {"array", Array({{"a", Str("true")}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held value(c.value);
    bool result = !c.expected;
    ZnLogicEvalIsABoolean(context, value.get(), &result);
    EXPECT_EQ(result, c.expected);
    // A value that is not a boolean is an ordinary false answer and must not put the context in an
    // error status.
    EXPECT_EQ(context.status, kZnExecStatusNormal);
  }
}

}  // namespace
