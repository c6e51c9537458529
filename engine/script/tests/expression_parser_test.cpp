// The expression parser: tree shapes by precedence, the numbered parse
// errors with their positions, and the limits on nesting.
#include <gtest/gtest.h>

#include <string>

#include "expression_test_support.h"

namespace {

using expression_test::ExpressionFixture;
using expression_test::Shape;

// Feeds short expression texts to the parser and checks the tree, the status, the error list and
// where the cursor stops. Most tests use the fixture's Parse, whose cursor is gone when it
// returns; a test that must see the next unread token builds its own cursor and calls
// ZnScriptCursorParseExpression. Shape turns the tree into text for comparison, and ErrorText does
// the same for the shared Znparseerrors list. The test owns the returned root, even after a failed
// parse.
class ExpressionParserTest : public ExpressionFixture {};

// The expected shape uses Shape's notation: braces for a parenthesised group, round brackets for
// an operator with its operands, and literals without their quotes.
struct ShapeCase {
  const char* text;
  const char* shape;
};

TEST_F(ExpressionParserTest, BuildsTreesByRank) {
  // "is" takes its rank from the words after it: "x is in y" groups before "<", while plain "x is
  // y < z" compares y with z first. A call prints as its name and "()", so the f and zork rows
  // show that the parentheses were consumed but not what the argument became.
  const ShapeCase cases[] = {
      {"a-b-c", "((a - b) - c)"},
      {"2^3^2", "(2 ^ (3 ^ 2))"},
      {"-3+2", "((- 3) + 2)"},
      {"x is in y < z", "((x is in y) < z)"},
      {"x is y < z", "(x is (y < z))"},
      {"x is not in y", "(x is not in y)"},
      {"not a and b", "((not a) and b)"},
      {"1 + 2 * 3", "(1 + (2 * 3))"},
      {"2 * 3 + 1", "((2 * 3) + 1)"},
      {"(1 + 2) * 3", "({(1 + 2)} * 3)"},
      {"1 + -2", "(1 + (- 2))"},
      {"(-2)", "{(- 2)}"},
      {"a or b and c", "(a or (b and c))"},
      {"a and b or c", "((a and b) or c)"},
      {"a & b && c", "((a & b) && c)"},
      {"a contains b = c", "((a contains b) = c)"},
      {"a begins with b", "(a begins with b)"},
      {"a ends with b and c", "((a ends with b) and c)"},
      {"1 < 2 <> 3 <= 4", "((1 < 2) <> (3 <= 4))"},
      {"a bitor b bitxor c bitand d", "(a bitor (b bitxor (c bitand d)))"},
      {"bitnot a bitand b", "((bitnot a) bitand b)"},
      {"a mod b div c wrap d / e", "((((a mod b) div c) wrap d) / e)"},
      {"2 ^ -1", "(2 ^ (- 1))"},
      {"f(1 + 2) * 3", "(f() * 3)"},
      {"the zork(1) & 2", "(zork() & 2)"},
      {"\"q\" & 1.5", "(q & 1.5)"},
  };
  for (const ShapeCase& c : cases) {
    ZnParseStatus status;
    ZnExpression* root = Parse(c.text, &status);
    EXPECT_EQ(status, kZnParseNormal) << c.text << ": " << ErrorText(Znparseerrors);
    EXPECT_EQ(Shape(root), c.shape) << c.text;
    delete root;
  }
}

TEST_F(ExpressionParserTest, RanksOfUnaryAndGroupNodes) {
  ZnParseStatus status;
  ZnExpression* root = Parse("-3 + (2)", &status);
  ASSERT_EQ(status, kZnParseNormal);
  ASSERT_NE(root->left, nullptr);
  EXPECT_EQ(root->rank, 10u);
  EXPECT_EQ(root->left->rank, kZnExpressionRankUnary);
  // The group counts as an operand, so a neighbouring operator cannot pull the bracketed part
  // apart by rank.
  EXPECT_EQ(root->right->rank, kZnExpressionRankOperand);
  delete root;
}

TEST_F(ExpressionParserTest, StopsBeforeAWordThatCannotContinue) {
  Held source(MakeString("a + 1 into b"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnExpression* root = nullptr;
  ASSERT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseNormal);
  EXPECT_EQ(Shape(root), "(a + 1)");
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  // The word that ended the expression is still unread, so the statement that called the parser
  // can act on it.
  EXPECT_TRUE(cursor.TokenIs("into"));
  delete root;
}

TEST_F(ExpressionParserTest, FactorOnlyReturnsAfterOneOperand) {
  Held source(MakeString("-a + b"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnExpression* root = nullptr;
  // The second argument asks for a single factor. A leading sign belongs to that factor, so "-a +
  // b" stops before the "+".
  ASSERT_EQ(ZnScriptCursorParseExpression(cursor, true, false, &root), kZnParseNormal);
  EXPECT_EQ(Shape(root), "(- a)");
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_TRUE(cursor.TokenIs("+"));
  delete root;
}

TEST_F(ExpressionParserTest, Commas) {
  ZnParseStatus status;
  // Inside parentheses commas always build list nodes.
  ZnExpression* root = Parse("(a, b)", &status);
  ASSERT_EQ(status, kZnParseNormal);
  EXPECT_EQ(Shape(root), "{(a , b)}");
  delete root;
  // With commas allowed at depth 0 as well.
  root = Parse("a, b + c", &status, true);
  ASSERT_EQ(status, kZnParseNormal);
  // "+" binds tighter than the comma, so b + c becomes the comma's right operand.
  EXPECT_EQ(Shape(root), "(a , (b + c))");
  delete root;
  // The list comma has the rank of "&", so the two group to the left.
  root = Parse("a, b & c", &status, true);
  ASSERT_EQ(status, kZnParseNormal);
  EXPECT_EQ(Shape(root), "((a , b) & c)");
  delete root;

  // Without, the comma ends the expression and stays for the caller; a
  // leading one gives the empty literal.
  Held source(MakeString(", b"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  root = nullptr;
  // An empty operand before a comma is normal here, whereas the same comma inside parentheses, as
  // in "(, 2)", is error 112.
  ASSERT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseNormal);
  EXPECT_EQ(Shape(root), "");
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_EQ(type, kZnTokenComma);
  delete root;
}

// TestCall::Parse relies on this: it parses its argument with the same parser and then expects to
// read the ")" itself.
TEST_F(ExpressionParserTest, ACloseParenthesisAtDepthZeroBelongsToTheCaller) {
  Held source(MakeString("a + b) c"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnExpression* root = nullptr;
  ASSERT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseNormal);
  EXPECT_EQ(Shape(root), "(a + b)");
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_EQ(type, kZnTokenCloseParenthesis);
  delete root;
}

// An error line reads number, line, column and sometimes the token. "1 +" has three characters, so
// its 114 stands at column 4, one past the end, with no token.
struct ErrorCase {
  const char* text;
  const char* error;  // the first line of the parse error list
};

TEST_F(ExpressionParserTest, RaisesNumberedErrorsAtTheToken) {
  const ErrorCase cases[] = {
      {"1 + * 2", "112,1,5,*"},
      {"(, 2)", "112,1,2,,"},
      {"a not b", "113,1,3,not"},
      {"a bitnot b", "113,1,3,bitnot"},
      {"a there is b", "113,1,3,there"},
      {"", "114,1,1"},
      {"1 +", "114,1,4"},
      {")", "114,1,1,)"},
      {"()", "114,1,2,)"},
      {"(1 + 2", "116,1,7"},
      {"1 + ]", "117,1,5,]"},
      {"(1 2)", "119,1,4,2"},
      {"a begins b", "473,1,10"},
      {"the line", "109,1,5,line"},
      {"sum(1)", "110,1,1,sum"},
      {"the name", "297,1,5,name"},
  };
  for (const ErrorCase& c : cases) {
    // SetUp clears the list once per test, so without this the first line would still be an
    // earlier case's error.
    Znparseerrors->Clear();
    ZnParseStatus status;
    ZnExpression* root = Parse(c.text, &status);
    EXPECT_EQ(status, kZnParseError) << c.text;
    std::string errors = ErrorText(Znparseerrors);
    // With a single error there is no newline, and substr then takes the whole text.
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.error) << c.text << " gave " << errors;
    delete root;
  }
}

// A unary operator after a complete operand would be hung on the leaf and
// dropped without a word; it is an error instead.
TEST_F(ExpressionParserTest, AUnaryOperatorAfterAnOperandIsNotDropped) {
  ZnParseStatus status;
  ZnExpression* root = Parse("a not b", &status);
  EXPECT_EQ(status, kZnParseError);
  EXPECT_EQ(Shape(root), "a");
  // The root read so far is returned despite the error, and the refused operator has left nothing
  // on it.
  EXPECT_EQ(root->right, nullptr);
  delete root;
}

TEST_F(ExpressionParserTest, AnOpenParenthesisAfterAnOperandEndsTheExpression) {
  Held source(MakeString("1 (b)"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnExpression* root = nullptr;
  ASSERT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseNormal);
  EXPECT_EQ(Shape(root), "1");
  uint32_t type;
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  EXPECT_EQ(type, kZnTokenOpenParenthesis);
  delete root;
}

TEST_F(ExpressionParserTest, ErrorsCarryTheirLine) {
  Held source(MakeString("put x\n  1 + * 2"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  // Moves to the second line before parsing. There the "*" follows two spaces and "1 + ", which
  // makes it column 7.
  ASSERT_EQ(cursor.NextLine(), kZnParseNormal);
  ZnExpression* root = nullptr;
  EXPECT_EQ(ZnScriptCursorParseExpression(cursor, false, false, &root), kZnParseError);
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 8), "112,2,7,");
  delete root;
}

TEST_F(ExpressionParserTest, ExplicitVariablesRefuseUndeclaredWords) {
  Znexplicitvariables = true;
  ZnParseStatus status;
  ZnExpression* root = Parse("1 + undeclared", &status);
  EXPECT_EQ(status, kZnParseError);
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 4), "118,");
  delete root;
  // Constants and literals still parse.
  Znparseerrors->Clear();
  root = Parse("1 + \"x\"", &status);
  EXPECT_EQ(status, kZnParseNormal);
  delete root;
}

TEST_F(ExpressionParserTest, WithoutVariableServicesAWordIsAnError) {
  // Removes the services that SetUp installed.
  ZnExpressionParserSetServices(nullptr);
  ZnParseStatus status;
  ZnExpression* root = Parse("a", &status);
  EXPECT_EQ(status, kZnParseError);
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 4), "117,");
  delete root;
}

TEST_F(ExpressionParserTest, InsertingAnOperatorWithNothingOnTheLeft) {
  Held source(MakeString("x"));
  ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
  ZnExpression* current = nullptr;
  ZnExpression* root = nullptr;
  // Called directly with no current node and no root, the state before any operand has been read.
  // The node must be refused and root left null.
  EXPECT_FALSE(ZnExpressionInsertOperator(ZnNewOperator(kZnOperatorAdd), current, root, cursor));
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 4), "115,");
}

TEST_F(ExpressionParserTest, DeepParenthesesRaiseAnErrorInsteadOfCrashing) {
  std::string text(100000, '(');
  text += "1";
  ZnParseStatus status;
  ZnExpression* root = Parse(text.c_str(), &status);
  EXPECT_EQ(status, kZnParseError);
  // The text has no ")" at all, yet the first error is 117 and not the 116 of an unclosed
  // parenthesis: the limit stops the parse before the end is reached.
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 4), "117,");
  delete root;
}

TEST_F(ExpressionParserTest, LongLeftDeepChainsRaiseAnErrorInsteadOfCrashing) {
  std::string text = "1";
  // Each "+" takes the whole tree so far as its left operand, so depth grows by one per operator
  // without any parentheses. Code that recurses to the left, as Shape does, would go equally deep.
  for (int i = 1; i < 100000; ++i) text += "+1";
  ZnParseStatus status;
  ZnExpression* root = Parse(text.c_str(), &status);
  EXPECT_EQ(status, kZnParseError);
  EXPECT_EQ(ErrorText(Znparseerrors).substr(0, 4), "117,");
  delete root;

  // A chain under the limit parses.
  Znparseerrors->Clear();
  text = "1";
  // Makes 499 operators, which must stay within the limit.
  for (int i = 1; i < 500; ++i) text += "+1";
  root = Parse(text.c_str(), &status);
  EXPECT_EQ(status, kZnParseNormal);
  delete root;
}

TEST_F(ExpressionParserTest, NestedCallsAreBounded) {
  std::string text;
  // Each call's Parse starts the expression parser anew, so a depth counted only within one run
  // would start over at every "f(".
  for (int i = 0; i < 1000; ++i) text += "f(";
  text += "1";
  for (int i = 0; i < 1000; ++i) text += ")";
  ZnParseStatus status;
  ZnExpression* root = Parse(text.c_str(), &status);
  EXPECT_EQ(status, kZnParseError);
  // Searches the whole list, so the position of 117 among the errors does not matter.
  EXPECT_NE(ErrorText(Znparseerrors).find("117,"), std::string::npos);
  delete root;
}

}  // namespace
