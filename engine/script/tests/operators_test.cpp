// The operator nodes: the factory's classes and ranks, evaluation of
// literal expressions, operand errors, and the short circuits of "and" and
// "or".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expression_test_support.h"
#include "script/operator_runtime.h"

namespace {

using expression_test::ExpressionFixture;
using expression_test::Native;
using expression_test::ValueText;

// Runs short expressions through the whole path, from text to node tree to exec value, and
// compares results as text and type. Most tests go through Evaluate, which parses, evaluates and
// cleans up; the others build nodes from the factory or walk the tree's result themselves. The
// word "boom" is an operand that fails with error 900 and counts its evaluations, which shows what
// was evaluated and what was skipped. The error lists, the operator factory and the runtime's
// operations are shared state, so a test that changes them clears or restores them before the next
// check.
class OperatorsTest : public ExpressionFixture {
 protected:
  // Parses and evaluates the text; the result as text ("<failed>" when the
  // status says nothing was produced) and its exec type.
  std::string Evaluate(const char* text, uint32_t* r_type = nullptr) {
    ZnParseStatus status;
    ZnExpression* root = Parse(text, &status);
    EXPECT_EQ(status, kZnParseNormal) << text << ": " << ErrorText(Znparseerrors);
    if (status != kZnParseNormal) {
      // A failed parse may still have left a tree, and deleting null does nothing.
      delete root;
      return "<parse error>";
    }
    ZnExecContext context;
    ZnExecValue value = ZnExecValueMakeNone();
    root->Eval(context, value);
    // The tree goes before the value is read, so a result that still depended on its nodes would
    // show up here.
    delete root;
    // Stored before the failure check, so a failed evaluation reports its type as well. After a
    // parse error the caller's variable is untouched.
    if (r_type != nullptr) *r_type = value.type;
    if (context.IsFailedStatus()) {
      // A failed status and a stored value exclude each other; operators rely on this when an
      // operand fails.
      EXPECT_EQ(value.type, kZnExecTypeNone) << text;
      ZnExecValueRelease(value);
      return "<failed>";
    }
    std::string result;
    char buffer[64];
    switch (value.type) {
      case kZnExecTypeBool:
        result = value.bool_value ? "true" : "false";
        break;
      case kZnExecTypeDouble:
        // Prints whole doubles without a decimal point, so 7.0 reads "7", while a result that is
        // slightly off shows its digits.
        std::snprintf(buffer, sizeof buffer, "%.17g", value.double_value);
        result = buffer;
        break;
      case kZnExecTypeUInt:
        std::snprintf(buffer, sizeof buffer, "%u", value.uint_value);
        result = buffer;
        break;
      default:
        result = ZnExecValueTypeIsValueRef(value.type) ? ValueText(value.valueref) : "<other>";
    }
    ZnExecValueRelease(value);
    return result;
  }
};

// Ids 1 to 29 each have a class of their own. The ranks decide how the parser groups operators, so
// a change here changes the meaning of scripts.
TEST_F(OperatorsTest, FactoryBuildsEachClassWithItsRank) {
  struct Row {
    int16_t id;
    uint32_t rank;
  };
  const Row rows[] = {{1, 1},  {2, 13}, {3, 13}, {4, 12}, {5, 13}, {6, 11}, {7, 11}, {8, 11}, {9, 11}, {10, 10},
                      {11, 10}, {12, 9}, {13, 9}, {14, 8}, {15, 8}, {16, 8}, {17, 8}, {18, 8}, {19, 7}, {20, 7},
                      {21, 7},  {22, 6}, {23, 5}, {24, 4}, {25, 3}, {26, 2}, {27, 11}, {28, 8}, {29, 8}};
  for (const Row& row : rows) {
    ZnExpression* node = ZnNewOperator(row.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->rank, row.rank) << row.id;
    // typeid of the object gives its actual class, so this fails for an id that got the plain base
    // node.
    EXPECT_NE(typeid(*node), typeid(ZnExpression)) << row.id;
    delete node;
  }
  ZnExpression* there = ZnNewOperator(kZnOperatorThere);
  EXPECT_NE(dynamic_cast<ZnOpThereIs*>(there), nullptr);
  delete there;
  // Ids just outside the range on both sides, and one far above it. They give a plain node and not
  // null, so callers need no null check.
  for (int16_t id : {int16_t{0}, int16_t{30}, int16_t{-1}, int16_t{400}}) {
    ZnExpression* node = ZnNewOperator(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(typeid(*node), typeid(ZnExpression)) << id;
    delete node;
  }
}

TEST_F(OperatorsTest, BeforeStartUpEveryIdGivesAPlainNode) {
  // Empties the factory, after which even a known id gives the plain node.
  ZnOperatorFactoryFinalize();
  ZnExpression* node = ZnNewOperator(kZnOperatorAdd);
  EXPECT_EQ(typeid(*node), typeid(ZnExpression));
  delete node;
  // Puts the factory and the runtime back, since the tests that follow build their nodes from
  // them.
  ZnOperatorFactoryInitialize();
  ZnRuntimeInitialize();
}

struct EvalCase {
  const char* text;
  const char* result;
  uint32_t type;
};

// Each case must also leave the error list empty, so an operator that gives the right answer but
// records an error on the way fails.
TEST_F(OperatorsTest, EvaluatesLiteralExpressions) {
  // "2 ^ 3 ^ 2" is 512 because powers group from the right; from the left it would be 64. div cuts
  // toward zero and mod keeps the sign of the left side, so -7 gives -3 and -1. wrap counts from
  // 1, so "3 wrap 3" is 3 and not 0. Quoted numbers compare as numbers: "2" > "10" is false,
  // though it would be true as text. "not 1" is true because 1 is not the word true.
  const EvalCase cases[] = {
      {"1 + 2 * 3", "7", kZnExecTypeDouble},
      {"-3 + 2", "-1", kZnExecTypeDouble},
      {"+4", "4", kZnExecTypeDouble},
      {"2 ^ 3 ^ 2", "512", kZnExecTypeDouble},
      {"(1 + 2) * 3", "9", kZnExecTypeDouble},
      {"10 - 2 - 3", "5", kZnExecTypeDouble},
      {"7 / 2", "3.5", kZnExecTypeDouble},
      {"7 div 2", "3", kZnExecTypeDouble},
      {"-7 div 2", "-3", kZnExecTypeDouble},
      {"7 mod 3", "1", kZnExecTypeDouble},
      {"-7 mod 3", "-1", kZnExecTypeDouble},
      {"7 wrap 3", "1", kZnExecTypeDouble},
      {"3 wrap 3", "3", kZnExecTypeDouble},
      {"-1 wrap 3", "-1", kZnExecTypeDouble},
      {"\"2\" + \"3\"", "5", kZnExecTypeDouble},
      {"\"ab\" & \"cd\"", "abcd", kZnExecTypeStringRef},
      {"\"ab\" & 1", "ab1", kZnExecTypeStringRef},
      {"\"ab\" && \"cd\"", "ab cd", kZnExecTypeStringRef},
      {"1 < 2", "true", kZnExecTypeBool},
      {"2 <= 2", "true", kZnExecTypeBool},
      {"2 > 10", "false", kZnExecTypeBool},
      {"\"2\" > \"10\"", "false", kZnExecTypeBool},
      {"\"b\" > \"a\"", "true", kZnExecTypeBool},
      {"3 >= 4", "false", kZnExecTypeBool},
      {"2 = 2.0", "true", kZnExecTypeBool},
      {"\"A\" = \"a\"", "true", kZnExecTypeBool},
      {"1 <> 2", "true", kZnExecTypeBool},
      {"0.1 + 0.2 = 0.3", "true", kZnExecTypeBool},
      {"\"abc\" contains \"B\"", "true", kZnExecTypeBool},
      {"\"abc\" contains \"x\"", "false", kZnExecTypeBool},
      {"\"abc\" begins with \"ab\"", "true", kZnExecTypeBool},
      {"\"abc\" begins with \"bc\"", "false", kZnExecTypeBool},
      {"\"abc\" ends with \"bc\"", "true", kZnExecTypeBool},
      {"\"b\" is in \"abc\"", "true", kZnExecTypeBool},
      {"\"x\" is not in \"abc\"", "true", kZnExecTypeBool},
      {"3 is 3", "true", kZnExecTypeBool},
      {"3 is not 4", "true", kZnExecTypeBool},
      {"\"b\" is in \"abc\" = true", "true", kZnExecTypeBool},
      {"not true", "false", kZnExecTypeBool},
      {"not \"TRUE\"", "false", kZnExecTypeBool},
      {"not 1", "true", kZnExecTypeBool},
      {"true and false", "false", kZnExecTypeBool},
      {"true and true", "true", kZnExecTypeBool},
      {"false or true", "true", kZnExecTypeBool},
      {"not false and true", "true", kZnExecTypeBool},
      {"5 bitand 3", "1", kZnExecTypeUInt},
      {"5 bitor 3", "7", kZnExecTypeUInt},
      {"5 bitxor 3", "6", kZnExecTypeUInt},
      {"bitnot 0", "4294967295", kZnExecTypeUInt},
  };
  for (const EvalCase& c : cases) {
    // Reset for each case, so a type left over from the last one can't pass.
    uint32_t type = kZnExecTypeNone;
    EXPECT_EQ(Evaluate(c.text, &type), c.result) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(ErrorText(Znexecerrors), "") << c.text;
    Znexecerrors->Clear();
  }
}

struct FailureCase {
  const char* text;
  const char* error;  // first execution error number
};

// Most binary operators have separate error numbers for the left and the right operand: "x" + 1
// gives 394 and 1 + "x" gives 395. Results too large for a double are errors as well, such as 10 ^
// 400 with 402. "-1 ^ 0.5" fails as a power of -1, so the minus sign binds before the power.
TEST_F(OperatorsTest, OperandAndOperationErrors) {
  const FailureCase cases[] = {
      {"1 / 0", "379"},       {"1 div 0", "159"},    {"1 mod 0", "322"},     {"1 wrap 0", "647"},
      {"\"x\" + 1", "394"},   {"1 + \"x\"", "395"},  {"\"x\" * 2", "594"},   {"2 * \"x\"", "595"},
      {"\"x\" - 1", "312"},   {"1 - \"y\"", "313"},  {"\"x\" / 1", "375"},   {"1 / \"y\"", "376"},
      {"\"x\" div 1", "155"}, {"\"x\" mod 1", "318"}, {"\"x\" wrap 1", "643"}, {"\"x\" ^ 2", "400"},
      {"2 ^ \"y\"", "401"},   {"10 ^ 400", "402"},   {"1e300 * 1e300", "396"}, {"-1 ^ 0.5", "402"},
      {"bitnot \"x\"", "340"}, {"\"x\" bitand 1", "16"}, {"1 bitand \"y\"", "17"},
      {"\"x\" bitxor 1", "630"}, {"\"x\" bitor 1", "372"}, {"boom & 1", "900"}, {"1 + boom", "900"},
  };
  for (const FailureCase& c : cases) {
    Znexecerrors->Clear();
    EXPECT_EQ(Evaluate(c.text), "<failed>") << c.text;
    std::string errors = ErrorText(Znexecerrors);
    // Takes the text up to the first comma, which is the number of the first error. For "boom & 1"
    // that is 900: the operand's own error stands ahead of what the operator adds.
    EXPECT_EQ(errors.substr(0, errors.find(',')), c.error) << c.text << " gave " << errors;
  }
  Znexecerrors->Clear();
}

// Where the runtime binds other operations than its plain ones, the nodes
// call them: for literal operands, operands at hand and conditions too.
TEST_F(OperatorsTest, OperationsBoundInPlaceOfThePlainOnesAreCalled) {
  const ZnOperatorRuntime* original = ZnOperatorRuntimeGet();
  ASSERT_NE(original, nullptr);
  // A copy, so only the replaced operations differ and the original table stays unchanged.
  ZnOperatorRuntime replaced = *original;
  replaced.mod = [](ZnExecContext&, double, double, double* r_result) { *r_result = 42; };
  // Cleared together with the main operation, so a node can't get the plain result from the quiet
  // one.
  replaced.quiet_mod = nullptr;
  // Multiplying by ten shows both operands and their order: 1 + 2 gives 12, where swapped operands
  // would give 21.
  replaced.add = [](ZnExecContext&, double left, double right, double* r_result) { *r_result = left * 10 + right; };
  replaced.quiet_add = nullptr;
  // Every pair of values in the opposite order (equality asks values_equal).
  replaced.compare_values = [](ZnExecContext&, ZnValueRef, ZnValueRef, int32_t* r_order) {
    *r_order = 1;
    return true;
  };
  replaced.compare_numbers = nullptr;
  // The runtime now points at a local variable, so the original has to be back in place before
  // this function returns.
  ZnOperatorRuntimeSet(&replaced);
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"7 mod 3", "42"}, {"(7 mod 3)", "42"}, {"1 + 2", "12"}, {"-(1 + 2)", "-12"},
      {"2 < 3", "false"}, {"3 > 2", "true"}, {"(7 mod 3) = 42", "true"}, {"not (2 < 3)", "true"},
      {"2 < 3 or 3 < 4", "false"}, {"3 > 2 and 4 > 3", "true"},
  };
  for (const auto& c : cases) EXPECT_EQ(Evaluate(c.text), c.result) << c.text;
  ZnOperatorRuntimeSet(original);
  // Shows that the nodes ask the runtime at work and keep nothing from the replaced table.
  EXPECT_EQ(Evaluate("7 mod 3"), "1");
  EXPECT_EQ(Evaluate("2 < 3"), "true");
}

TEST_F(OperatorsTest, ArithmeticOnArrays) {
  struct Case {
    const char* text;
    double first;
    double second;
  };
  // The results imply that arr holds 1 and 4, and arr2 holds 10 and 20: arr * 2 gives 2 and 8,
  // arr2 - arr gives 9 and 16. Two arrays are combined element by element, a single number with
  // each element.
  const Case cases[] = {
      {"arr * 2", 2, 8}, {"2 * arr", 2, 8}, {"arr + 1", 2, 5},     {"1 + arr", 2, 5},
      {"arr - 1", 0, 3}, {"arr / 2", 0.5, 2}, {"arr2 - arr", 9, 16}, {"arr2 mod arr", 0, 0},
  };
  for (const Case& c : cases) {
    ZnParseStatus status;
    ZnExpression* root = Parse(c.text, &status);
    ASSERT_EQ(status, kZnParseNormal) << c.text;
    ZnExecContext context;
    ZnExecValue value = ZnExecValueMakeNone();
    root->Eval(context, value);
    delete root;
    ASSERT_FALSE(context.IsFailedStatus()) << c.text << ": " << ErrorText(Znexecerrors);
    ASSERT_EQ(value.type, kZnExecTypeArrayRef) << c.text;
    EXPECT_EQ(ZnArrayGetCount(value.arrayref), 2u);
    double elements[2] = {0, 0};
    for (int32_t i = 0; i < 2; ++i) {
      ZnValueRef element = nullptr;
      // Array indexes start at 1, the loop at 0.
      ASSERT_TRUE(ZnArrayFetchValueAtIndex(value.arrayref, i + 1, &element));
      ASSERT_TRUE(ZnExecConvertToReal(context, element, &elements[i]));
    }
    EXPECT_EQ(elements[0], c.first) << c.text;
    EXPECT_EQ(elements[1], c.second) << c.text;
    ZnExecValueRelease(value);
  }

  // Addition and multiplication take the array on either side, but for these operators a number on
  // the left with an array on the right is an error of its own. Division by zero inside an array
  // gives the same 379 as for plain numbers.
  const FailureCase failures[] = {{"2 - arr", "314"}, {"2 / arr", "377"}, {"2 div arr", "157"},
                                  {"2 mod arr", "320"}, {"2 wrap arr", "645"}, {"arr / 0", "379"}};
  for (const FailureCase& c : failures) {
    Znexecerrors->Clear();
    EXPECT_EQ(Evaluate(c.text), "<failed>") << c.text;
    std::string errors = ErrorText(Znexecerrors);
    EXPECT_EQ(errors.substr(0, errors.find(',')), c.error) << c.text << " gave " << errors;
  }
  Znexecerrors->Clear();
}

TEST_F(OperatorsTest, WhenTheLeftOperandFailsTheRightIsNotEvaluated) {
  EXPECT_EQ(Evaluate("boom + boom"), "<failed>");
  // Two operands are written but only the left one ran. The check relies on the count being 0 when
  // the test starts.
  EXPECT_EQ(expression_test::g_boom_evaluations, 1);
}

TEST_F(OperatorsTest, AndAndOrShortCircuit) {
  EXPECT_EQ(Evaluate("false and boom"), "false");
  // A text other than true counts as false here and raises no error, so it settles "and" just as
  // false does.
  EXPECT_EQ(Evaluate("\"no\" and boom"), "false");
  EXPECT_EQ(Evaluate("true or boom"), "true");
  EXPECT_EQ(Evaluate("1 < 2 or boom"), "true");
  // Covers all four expressions above: none of them touched its right side.
  EXPECT_EQ(expression_test::g_boom_evaluations, 0);
  EXPECT_EQ(ErrorText(Znexecerrors), "");

  // Otherwise the right side is evaluated, and its failure is the answer.
  EXPECT_EQ(Evaluate("true and boom"), "<failed>");
  EXPECT_EQ(Evaluate("false or boom"), "<failed>");
  // One evaluation for each of the two expressions. The error list isn't cleared between them, so
  // the numbers added by both operators can be looked up in one text.
  EXPECT_EQ(expression_test::g_boom_evaluations, 2);
  std::string errors = ErrorText(Znexecerrors);
  EXPECT_NE(errors.find("15,"), std::string::npos) << errors;
  EXPECT_NE(errors.find("371,"), std::string::npos) << errors;
}

TEST_F(OperatorsTest, LongChainsUnderTheLimitEvaluate) {
  std::string text = "1";
  // Adds 999 terms to the first one, which gives 1000.
  for (int i = 1; i < 1000; ++i) text += "+1";
  EXPECT_EQ(Evaluate(text.c_str()), "1000");
  // Each parenthesis is a nested group, so this reaches 500 levels deep.
  text = std::string(500, '(') + "2" + std::string(500, ')');
  uint32_t type = 0;
  EXPECT_EQ(Evaluate(text.c_str(), &type), "2");
  // The group passes the literal's own typed value through.
  EXPECT_EQ(type, kZnExecTypeValueRef);
}

TEST_F(OperatorsTest, AnEmptyGroupRaises239) {
  // Built straight from the factory, without the parser, so the group has no expression inside it.
  ZnExpression* group = ZnNewOperator(kZnOperatorGroup);
  ZnExecContext context;
  ZnExecValue value = ZnExecValueMakeNone();
  group->Eval(context, value);
  EXPECT_TRUE(context.IsFailedStatus());
  EXPECT_EQ(value.type, kZnExecTypeNone);
  // The comma is part of the comparison, so a longer number that begins with 239 doesn't pass.
  EXPECT_EQ(ErrorText(Znexecerrors).substr(0, 4), "239,");
  delete group;
}

TEST_F(OperatorsTest, BeginsWithNeverLeavesAnUndefinedAnswer) {
  // A failing operand stores nothing; a good pair stores a definite answer.
  EXPECT_EQ(Evaluate("boom begins with \"a\""), "<failed>");
  EXPECT_EQ(ErrorText(Znexecerrors).find("649,") != std::string::npos, true);
  // Clears the list so that the next check sees only its own errors.
  Znexecerrors->Clear();
  EXPECT_EQ(Evaluate("\"abc\" ends with boom"), "<failed>");
  EXPECT_EQ(ErrorText(Znexecerrors).find("648,") != std::string::npos, true);
  Znexecerrors->Clear();
  EXPECT_EQ(Evaluate("\"\" begins with \"a\""), "false");
  // Every text ends with the empty text. Together with the case above, this pins down the answers
  // at zero length.
  EXPECT_EQ(Evaluate("\"abc\" ends with \"\""), "true");
}

TEST_F(OperatorsTest, IsInTakesTheRankOfContains) {
  ZnParseStatus status;
  ZnExpression* root = Parse("x is in y", &status);
  ASSERT_EQ(status, kZnParseNormal);
  // Reading "is" alone gives rank 7, as the second half shows. The word "in" after it has to raise
  // the rank to 8, or the expression would group with its neighbours as an equality would.
  EXPECT_EQ(root->rank, 8u);
  delete root;
  root = Parse("x is y", &status);
  ASSERT_EQ(status, kZnParseNormal);
  EXPECT_EQ(root->rank, 7u);
  delete root;
}

}  // namespace
