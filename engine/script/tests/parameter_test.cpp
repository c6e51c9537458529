// Parameter parsing: parenthesised lists, chains, command parameters,
// modifier keys and time clauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "expression_test_support.h"
#include "script/parameter.h"

namespace {

using expression_test::ExpressionFixture;
using expression_test::Shape;

// Runs short script texts through the parameter parsers and checks the returned status, the
// expression trees, the error codes and the token at which parsing stopped. Cursor puts a text and
// a cursor into the fixture, the parser under test advances that cursor, and NextTokenText goes on
// from the same position. Successful parses hand expressions or chains to the test, which deletes
// them. Error codes gather in the shared Znparseerrors, so a test that loops over failing texts
// clears it before each parse and then reads the first code.
class ParameterTest : public ExpressionFixture {
 protected:
  // A cursor over the text (kept alive by the fixture).
  ZnScriptCursor& Cursor(const char* text) {
    source_.reset();
    *source_.out() = MakeString(text);
    // The assignment destroys the previous cursor, so a reference returned by an earlier call must
    // not be used after this one.
    cursor_ = std::make_unique<ZnScriptCursor>(nullptr, nullptr, static_cast<ZnStringRef>(source_.get()));
    return *cursor_;
  }
  // Cuts the error text at its first comma, which leaves the code of the earliest entry: "114,..."
  // gives "114". Without a comma the whole text comes back, so an empty list gives "".
  std::string FirstError() {
    std::string errors = ErrorText(Znparseerrors);
    return errors.substr(0, errors.find(','));
  }
  // Shows whether a parser left the token it stopped at unread. Any status but normal gives
  // "<end>", a scan error as well as the end of the text.
  std::string NextTokenText() {
    uint32_t type;
    if (cursor_->NextToken(&type) != kZnParseNormal) return "<end>";
    return expression_test::Native(cursor_->GetTokenString());
  }

  // Declared before cursor_ because members are destroyed in reverse order: the cursor goes first,
  // while its text is still held.
  Held source_;
  std::unique_ptr<ZnScriptCursor> cursor_;
};

TEST_F(ParameterTest, ListsOfUpToSevenExpressions) {
  ZnExpression* array[kZnMaximumParameters] = {};
  // Starts at 99 so that the check for 0 proves the parser writes the count for an empty list too.
  uint16_t count = 99;
  ASSERT_EQ(ZnExpressionParseParameterList(Cursor("()"), array, &count), kZnParseNormal);
  EXPECT_EQ(count, 0);

  // The comma inside "(c, d)" belongs to the inner list, so the count is 3 and not 4.
  ASSERT_EQ(ZnExpressionParseParameterList(Cursor("(a + 1, b, (c, d)) x"), array, &count), kZnParseNormal);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(Shape(array[0]), "(a + 1)");
  EXPECT_EQ(Shape(array[1]), "b");
  EXPECT_EQ(Shape(array[2]), "{(c , d)}");
  EXPECT_EQ(NextTokenText(), "x");
  ZnExpressionArrayDelete(array, count);

  // Seven is the most a list takes; the same text with ",8" added fails with 125 in ListErrors.
  ASSERT_EQ(ZnExpressionParseParameterList(Cursor("(1,2,3,4,5,6,7)"), array, &count), kZnParseNormal);
  EXPECT_EQ(count, 7);
  ZnExpressionArrayDelete(array, count);
}

// The code is kept as text because it is compared with the string from FirstError.
struct ListErrorCase {
  const char* text;
  const char* error;
};

TEST_F(ParameterTest, ListErrors) {
  // 124 is a missing "(", 125 covers an eighth parameter as well as a list broken off before ")",
  // and 126 is a second operand without a comma. 114 is the expression's own error.
  const ListErrorCase cases[] = {
      {"1, 2", "124"},
      {"(1,2,3,4,5,6,7,8)", "125"},
      {"(1, 2", "125"},
      {"(1 ; 2)", "125"},
      {"(1 2)", "126"},
      {"(1, +)", "114"},
  };
  for (const ListErrorCase& c : cases) {
    // Without this, FirstError would still see the code of the previous case.
    Znparseerrors->Clear();
    ZnExpression* array[kZnMaximumParameters] = {};
    uint16_t count = 0;
    EXPECT_EQ(ZnExpressionParseParameterList(Cursor(c.text), array, &count), kZnParseError) << c.text;
    EXPECT_EQ(count, 0);
    // Nothing may be handed back on failure, even where earlier parameters parsed well, as the
    // first seven of eight do. That is why this loop deletes nothing.
    for (ZnExpression* expression : array) EXPECT_EQ(expression, nullptr);
    EXPECT_EQ(FirstError(), c.error) << c.text << ": " << ErrorText(Znparseerrors);
  }
  // A failing expression is also reported as a bad parameter.
  Znparseerrors->Clear();
  ZnExpression* array[kZnMaximumParameters] = {};
  uint16_t count = 0;
  EXPECT_EQ(ZnExpressionParseParameterList(Cursor("(1, +)"), array, &count), kZnParseError);
  EXPECT_NE(ErrorText(Znparseerrors).find("122,"), std::string::npos);
}

TEST_F(ParameterTest, FixedCounts) {
  ZnExpression* first = nullptr;
  ZnExpression* second = nullptr;
  ZnExpression* third = nullptr;
  EXPECT_EQ(ZnExpressionParseNoParameters(Cursor("()")), kZnParseNormal);
  EXPECT_EQ(ZnExpressionParseNoParameters(Cursor("(1)")), kZnParseError);

  ASSERT_EQ(ZnExpressionParseTwoParameters(Cursor("(1, 2)"), &first, &second), kZnParseNormal);
  EXPECT_EQ(Shape(first), "1");
  EXPECT_EQ(Shape(second), "2");
  delete first;
  delete second;
  // The deleted pointers are set to null so that the check after the failing call shows that no
  // expression was delivered.
  first = second = nullptr;
  EXPECT_EQ(ZnExpressionParseTwoParameters(Cursor("(1)"), &first, &second), kZnParseError);
  EXPECT_EQ(first, nullptr);

  // The third parameter is optional: with two given the call succeeds and leaves third null.
  ASSERT_EQ(ZnExpressionParseTwoOrThreeParameters(Cursor("(1, 2)"), &first, &second, &third), kZnParseNormal);
  EXPECT_EQ(third, nullptr);
  delete first;
  delete second;

  // With the flag false the parameter stands in parentheses; with true it follows a word such as
  // "of" or "on".
  ASSERT_EQ(ZnExpressionParseOptionalParameter(Cursor("()"), false, &first), kZnParseNormal);
  first = nullptr;
  ASSERT_EQ(ZnExpressionParseOneOrTwoParameters(Cursor("(1, 2, 3)"), false, &first, &second), kZnParseError);

  ZnExpression* six[6] = {};
  ASSERT_EQ(ZnExpressionParseSixParameters(Cursor("(1,2,3,4,5,6)"), six), kZnParseNormal);
  ZnExpressionArrayDelete(six, 6);
  ZnExpression* five[5] = {};
  ASSERT_EQ(ZnExpressionParseFourOrFiveParameters(Cursor("(1,2,3,4)"), five), kZnParseNormal);
  EXPECT_EQ(five[4], nullptr);
  // All five slots are passed, the null fifth included, so the array delete has to accept empty
  // entries.
  ZnExpressionArrayDelete(five, 5);
}

TEST_F(ParameterTest, AfterTheOfTakesAnOperand) {
  ZnExpression* first = nullptr;
  // Only the operand is taken: "of x + 1" gives "x", and "+ 1" stays behind for the surrounding
  // expression.
  ASSERT_EQ(ZnExpressionParseOneParameter(Cursor("of x + 1"), true, &first), kZnParseNormal);
  EXPECT_EQ(Shape(first), "x");
  EXPECT_EQ(NextTokenText(), "+");
  delete first;

  first = nullptr;
  EXPECT_EQ(ZnExpressionParseOneParameter(Cursor("x"), true, &first), kZnParseError);
  EXPECT_EQ(FirstError(), "123");

  // A missing "of" is an error for a required parameter, but here it means that no parameter was
  // given.
  ASSERT_EQ(ZnExpressionParseOptionalParameter(Cursor("+ 1"), true, &first), kZnParseNormal);
  EXPECT_EQ(first, nullptr);
  // Unlike the required form above, this one takes a whole expression, operator included.
  ASSERT_EQ(ZnExpressionParseOptionalParameter(Cursor("on a & b"), true, &first), kZnParseNormal);
  EXPECT_EQ(Shape(first), "(a & b)");
  delete first;
}

TEST_F(ParameterTest, Chains) {
  ZnParameter* chain = nullptr;
  ASSERT_EQ(ZnExpressionParseParameterChain(Cursor("()"), &chain), kZnParseNormal);
  EXPECT_EQ(chain, nullptr);

  // One expression, a comma and ")" give two parameters, the second empty.
  ASSERT_EQ(ZnExpressionParseParameterChain(Cursor("(a,)"), &chain), kZnParseNormal);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(Shape(chain->expression), "a");
  ASSERT_NE(chain->next, nullptr);
  EXPECT_EQ(chain->next->expression, nullptr);
  EXPECT_EQ(chain->next->next, nullptr);
  ZnParameterChainDelete(chain);

  ASSERT_EQ(ZnExpressionParseParameterChain(Cursor("(1, b & c, 3)"), &chain), kZnParseNormal);
  int count = 0;
  for (ZnParameter* p = chain; p != nullptr; p = p->next) ++count;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Shape(chain->next->expression), "(b & c)");
  ZnParameterChainDelete(chain);

  // The "(*)" case has to stay last, because the check after the loop reads the errors it leaves.
  const ListErrorCase errors[] = {{"a", "124"}, {"(1, 2", "125"}, {"(1 2)", "126"}, {"(*)", "112"}};
  for (const ListErrorCase& c : errors) {
    Znparseerrors->Clear();
    chain = nullptr;
    EXPECT_EQ(ZnExpressionParseParameterChain(Cursor(c.text), &chain), kZnParseError) << c.text;
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(FirstError(), c.error) << c.text << ": " << ErrorText(Znparseerrors);
  }
  // The list is not cleared after the last case, so "(*)" must have added 265 behind its first
  // error, 112.
  EXPECT_NE(ErrorText(Znparseerrors).find("265,"), std::string::npos);
}

TEST_F(ParameterTest, CommandParameters) {
  ZnParameter* chain = nullptr;
  // The line end closes the list, so "next" does not become a fourth parameter.
  ASSERT_EQ(ZnParseCommandParameters(Cursor("a, b + 1, \"c\"\nnext"), &chain), kZnParseNormal);
  int count = 0;
  for (ZnParameter* p = chain; p != nullptr; p = p->next) ++count;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Shape(chain->next->expression), "(b + 1)");
  ZnParameterChainDelete(chain);

  // "else" ends the parameters without an error and stays unread for the caller.
  ASSERT_EQ(ZnParseCommandParameters(Cursor("a else b"), &chain), kZnParseNormal);
  EXPECT_EQ(Shape(chain->expression), "a");
  EXPECT_EQ(NextTokenText(), "else");
  ZnParameterChainDelete(chain);

  ASSERT_EQ(ZnParseCommandParameters(Cursor(""), &chain), kZnParseNormal);
  EXPECT_EQ(chain, nullptr);

  const ListErrorCase errors[] = {{"a,\nb", "394"}, {"a )", "396"}, {"a, \"b", "268"}};
  for (const ListErrorCase& c : errors) {
    Znparseerrors->Clear();
    chain = nullptr;
    EXPECT_EQ(ZnParseCommandParameters(Cursor(c.text), &chain), kZnParseError) << c.text;
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(FirstError(), c.error) << c.text << ": " << ErrorText(Znparseerrors);
  }
}

TEST_F(ParameterTest, ModifierKeys) {
  uint16_t flags = 0;
  ASSERT_EQ(ZnParseModifierKeys(Cursor("shiftkey, cmdkey"), &flags), kZnParseNormal);
  EXPECT_EQ(flags, 3);
  // The result is 6, not 7, so the bits of the call before (3) are replaced and not added to.
  ASSERT_EQ(ZnParseModifierKeys(Cursor("altkey, ctrlkey else x"), &flags), kZnParseNormal);
  EXPECT_EQ(flags, 6);
  EXPECT_EQ(NextTokenText(), "else");

  const ListErrorCase errors[] = {{"sum", "393"}, {"shiftkey x", "396"}, {"", "397"}};
  for (const ListErrorCase& c : errors) {
    Znparseerrors->Clear();
    EXPECT_EQ(ZnParseModifierKeys(Cursor(c.text), &flags), kZnParseError) << c.text;
    EXPECT_EQ(FirstError(), c.error) << c.text;
  }
}

TEST_F(ParameterTest, TimeClauses) {
  struct Case {
    const char* text;
    const char* shape;
    uint16_t unit;
  };
  // A clause without a unit counts in ticks. The expression reaches up to the unit word, so "2 + 3
  // millisecs" gives the sum as one expression.
  const Case cases[] = {
      {"in 5 seconds", "5", kZnTimeUnitSeconds},
      {"in 1 second", "1", kZnTimeUnitSeconds},
      {"in 2 + 3 millisecs", "(2 + 3)", kZnTimeUnitMilliseconds},
      {"in 10 ticks", "10", kZnTimeUnitTicks},
      {"in 10", "10", kZnTimeUnitTicks},
  };
  for (const Case& c : cases) {
    ZnExpression* expression = nullptr;
    uint16_t unit = 0;
    ASSERT_EQ(ZnParseTimeClause(Cursor(c.text), &expression, &unit), kZnParseNormal) << c.text;
    EXPECT_EQ(Shape(expression), c.shape) << c.text;
    EXPECT_EQ(unit, c.unit) << c.text;
    delete expression;
  }
  ZnExpression* expression = nullptr;
  uint16_t unit = 0;
  // Without "in" there is no clause: the status is normal, the expression stays null and the word
  // is left unread.
  ASSERT_EQ(ZnParseTimeClause(Cursor("with x"), &expression, &unit), kZnParseNormal);
  EXPECT_EQ(expression, nullptr);
  EXPECT_EQ(NextTokenText(), "with");
  EXPECT_EQ(ZnParseTimeClause(Cursor("in +"), &expression, &unit), kZnParseError);
  EXPECT_NE(ErrorText(Znparseerrors).find("392,"), std::string::npos);
}

}  // namespace
