/*
 * Applies the Math operators to keyed arrays, first with one number for every element and then
 * with a second array matched by key. MakeArray turns key and number pairs into an immutable
 * operand, the operator writes its answer through result.out(), and Read turns that answer into a
 * std::map that can be compared whole. The tables choose the operator by code, while the last test
 * calls the named functions directly. Errors collect in the context the fixture provides, so the
 * table loops call Reset before each case.
 */
#include "runtime/math_array_ops.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/math_ops.h"
#include "runtime_test_support.h"
#include "script/exec_value.h"
#include "test_values.h"

namespace {

using Pairs = std::vector<std::pair<std::string_view, double>>;
using Contents = std::map<std::string, double>;

// An immutable array of the key and number pairs.
ZnArrayRef MakeArray(const Pairs& pairs) {
  // Elements can only be stored while the array is mutable, so the pairs go into a mutable array
  // first and the immutable one is made from it at the end. An empty list of pairs skips the loop
  // and gives an empty array.
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (auto& [key, value] : pairs) {
    Held name(MakeName(key));
    ZnNumberRef number = nullptr;
    EXPECT_TRUE(ZnNumberCreateWithReal(value, &number));
    EXPECT_TRUE(ZnArrayStoreValue(array, false, name.get(), number));
    // The reference made by ZnNumberCreateWithReal belongs to this loop and is given up once the
    // store has returned.
    ZnValueRelease(number);
  }
  ZnArrayRef result = nullptr;
  // The call also releases the mutable array, so array must not be used or released after this
  // line. The caller owns the returned reference; the tests hand it to a Held.
  EXPECT_TRUE(ZnArrayCopyAndRelease(array, &result));
  return result;
}

class MathArrayOpsTest : public RuntimeTest {
 protected:
  // The array's elements as numbers by key.
  Contents Read(ZnArrayRef array) {
    // A std::map orders its keys itself, so the comparison with the expected contents does not
    // depend on the order in which the array is iterated.
    Contents out;
    // ZnArrayIterate keeps its place in position, which has to start at zero and be left alone
    // between calls.
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef element;
    while (ZnArrayIterate(array, &position, &key, &element)) {
      double number = 0;
      // Results are read through the same conversion the script engine uses, so an element that
      // does not convert fails the test here.
      EXPECT_TRUE(ZnExecConvertToReal(context, element, &number));
      out[ZnStringGetCString(ZnNameGetString(key))] = number;
    }
    return out;
  }
};

// The number is applied to each element and the keys stay as they are. Div drops the fraction
// toward zero (7 div 2 is 3.5, giving 3, and -7 div 2 gives -3), mod keeps the sign of the element
// (-7 mod 3 is -1), and an empty array gives an empty array. One failing element fails the whole
// operation.
TEST_F(MathArrayOpsTest, ArrayByNumberTable) {
  struct Case {
    const char* name;
    uint32_t code;
    Pairs array;
    double number;
    Contents expected;
    // Zero means the case must succeed and expected is compared; otherwise expected stays empty
    // and this is the first error number raised.
    int error;
  };
  const Case cases[] = {
      {"[a:1,b:2] * 3", kZnMathOperatorMultiply, {{"a", 1}, {"b", 2}}, 3, {{"a", 3}, {"b", 6}}, 0},
      {"[a:1,b:2] + 10", kZnMathOperatorAdd, {{"a", 1}, {"b", 2}}, 10, {{"a", 11}, {"b", 12}}, 0},
      {"[a:1] - 4", kZnMathOperatorSubtract, {{"a", 1}}, 4, {{"a", -3}}, 0},
      {"[a:7,b:-7] div 2", kZnMathOperatorDiv, {{"a", 7}, {"b", -7}}, 2, {{"a", 3}, {"b", -3}}, 0},
      {"[a:-7] mod 3", kZnMathOperatorMod, {{"a", -7}}, 3, {{"a", -1}}, 0},
      {"[a:7,b:0] wrap 3", kZnMathOperatorWrap, {{"a", 7}, {"b", 0}}, 3, {{"a", 1}, {"b", 0}}, 0},
      {"[a:1] / 4", kZnMathOperatorDivide, {{"a", 1}}, 4, {{"a", 0.25}}, 0},
      {"[] + 1", kZnMathOperatorAdd, {}, 1, {}, 0},
      {"[a:1] / 0", kZnMathOperatorDivide, {{"a", 1}}, 0, {}, 379},
      {"[a:1] div 0", kZnMathOperatorDiv, {{"a", 1}}, 0, {}, 159},
      {"[a:1e308] * 10", kZnMathOperatorMultiply, {{"a", 1e308}}, 10, {}, 396},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Held array(MakeArray(c.array));
    Held result;
    ZnMathEvalArrayByNumber(context, c.code, array.get(), c.number, result.out());
    if (c.error == 0) {
      EXPECT_EQ(context.status, kZnExecStatusNormal);
      // A null result has to end the test here, before Read would iterate over it.
      ASSERT_NE(result.get(), nullptr);
      EXPECT_EQ(Read(result.get()), c.expected);
    } else {
      EXPECT_EQ(context.status, kZnExecStatusError);
      EXPECT_EQ(FirstErrorNumber(), c.error);
      // No partly computed array may be delivered after an error.
      EXPECT_EQ(result.get(), nullptr);
    }
  }
}

// The first array decides which keys the result has. An empty first array is the exception to the
// missing key error: [] + [a:1] succeeds with an empty result, while [a:10] + [a:1,b:2] fails with
// 8 because b has nothing to be added to.
TEST_F(MathArrayOpsTest, ArrayByArrayTable) {
  struct Case {
    const char* name;
    uint32_t code;
    Pairs left;
    Pairs right;
    Contents expected;
    int error;
  };
  const Case cases[] = {
      // Keys only in the first array keep their values.
      {"[a:1,b:2] + [a:10]", kZnMathOperatorAdd, {{"a", 1}, {"b", 2}}, {{"a", 10}}, {{"a", 11}, {"b", 2}}, 0},
      {"[a:5,b:2] - [b:3]", kZnMathOperatorSubtract, {{"a", 5}, {"b", 2}}, {{"b", 3}}, {{"a", 5}, {"b", -1}}, 0},
      {"[a:2,b:3] * [a:4,b:5]", kZnMathOperatorMultiply, {{"a", 2}, {"b", 3}}, {{"a", 4}, {"b", 5}},
       {{"a", 8}, {"b", 15}}, 0},
      {"[] + [a:1]", kZnMathOperatorAdd, {}, {{"a", 1}}, {}, 0},
      {"[a:1] + []", kZnMathOperatorAdd, {{"a", 1}}, {}, {{"a", 1}}, 0},
      // A key of the second array missing from the first raises the
      // operation's error.
      {"[a:10] + [a:1,b:2]", kZnMathOperatorAdd, {{"a", 10}}, {{"a", 1}, {"b", 2}}, {}, 8},
      {"[a:1] - [b:1]", kZnMathOperatorSubtract, {{"a", 1}}, {{"b", 1}}, {}, 311},
      {"[a:1] * [b:1]", kZnMathOperatorMultiply, {{"a", 1}}, {{"b", 1}}, {}, 332},
      {"[a:1] / [b:1]", kZnMathOperatorDivide, {{"a", 1}}, {{"b", 1}}, {}, 374},
      {"[a:1] div [b:1]", kZnMathOperatorDiv, {{"a", 1}}, {{"b", 1}}, {}, 147},
      {"[a:1] mod [b:1]", kZnMathOperatorMod, {{"a", 1}}, {{"b", 1}}, {}, 593},
      {"[a:1] wrap [b:1]", kZnMathOperatorWrap, {{"a", 1}}, {{"b", 1}}, {}, 642},
      // The scalar operation's own errors.
      {"[a:1] / [a:0]", kZnMathOperatorDivide, {{"a", 1}}, {{"a", 0}}, {}, 379},
      {"[a:1] mod [a:0]", kZnMathOperatorMod, {{"a", 1}}, {{"a", 0}}, {}, 322},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Held left(MakeArray(c.left));
    Held right(MakeArray(c.right));
    Held result;
    ZnMathEvalArrayByArray(context, c.code, left.get(), right.get(), result.out());
    if (c.error == 0) {
      EXPECT_EQ(context.status, kZnExecStatusNormal);
      ASSERT_NE(result.get(), nullptr);
      EXPECT_EQ(Read(result.get()), c.expected);
    } else {
      EXPECT_EQ(context.status, kZnExecStatusError);
      EXPECT_EQ(FirstErrorNumber(), c.error);
      EXPECT_EQ(result.get(), nullptr);
    }
    // The operands are not changed.
    EXPECT_EQ(ZnArrayGetCount(left.get()), c.left.size());
  }
}

TEST_F(MathArrayOpsTest, ElementThatIsNotANumberFails) {
  ZnArrayRef mutable_array = nullptr;
  ASSERT_TRUE(ZnArrayCreateMutable(&mutable_array));
  Held array(mutable_array);
  Held key(MakeName("a"));
  Held text(MakeString("abc"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, key.get(), text.get()));
  Held result;
  ZnMathEvalAddNumberToArray(context, array.get(), 1, result.out());
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(result.get(), nullptr);
  // No number of its own for the array-with-number form.
  EXPECT_EQ(ExecErrors(), "");

  Reset();
  Held numbers(MakeArray({{"a", 1}}));
  // Key "a" is in both arrays here, so error 8 comes from the text "abc" that does not convert and
  // not from a missing key.
  ZnMathEvalAddArrayToArray(context, numbers.get(), array.get(), result.out());
  EXPECT_EQ(FirstErrorNumber(), 8);
  EXPECT_EQ(result.get(), nullptr);
}

TEST_F(MathArrayOpsTest, KeysMatchPerTheContextsCaseOption) {
  Held upper(MakeArray({{"A", 1}}));
  Held lower(MakeArray({{"a", 10}}));
  Held result;
  ZnMathEvalAddArrayToArray(context, upper.get(), lower.get(), result.out());
  ASSERT_EQ(context.status, kZnExecStatusNormal);
  // With the context's initial options "A" and "a" are the same key. The sum 1 + 10 is stored
  // under the first array's spelling.
  EXPECT_EQ(Read(result.get()), (Contents{{"A", 11}}));

  result.reset();
  Reset();
  // Set after Reset so that it is in force for the call. With this option alone the case of a key
  // counts, so "a" is missing from the first array and the addition raises its error.
  context.string_options = kZnStringOptionNormalized;
  ZnMathEvalAddArrayToArray(context, upper.get(), lower.get(), result.out());
  EXPECT_EQ(FirstErrorNumber(), 8);
}

// Each function is run as 7 with 2, so a name bound to the wrong arithmetic shows up in the value:
// 7 - 2 is 5, 7 / 2 is 3.5 and 7 div 2 is 3.
TEST_F(MathArrayOpsTest, NamedFormsUseTheirOperation) {
  using Form = void (*)(ZnExecContext&, ZnArrayRef, double, ZnArrayRef*);
  struct Case {
    const char* name;
    Form form;
    double expected;
  };
  const Case cases[] = {
      {"add", ZnMathEvalAddNumberToArray, 9},          {"subtract", ZnMathEvalSubtractNumberFromArray, 5},
      {"multiply", ZnMathEvalMultiplyArrayByNumber, 14}, {"divide", ZnMathEvalDivideArrayByNumber, 3.5},
      {"div", ZnMathEvalDivArrayByNumber, 3},          {"mod", ZnMathEvalModArrayByNumber, 1},
      {"wrap", ZnMathEvalWrapArrayByNumber, 1},
  };
  Held array(MakeArray({{"k", 7}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held result;
    c.form(context, array.get(), 2, result.out());
    ASSERT_EQ(context.status, kZnExecStatusNormal);
    EXPECT_EQ(Read(result.get()), (Contents{{"k", c.expected}}));
  }
}

}  // namespace
