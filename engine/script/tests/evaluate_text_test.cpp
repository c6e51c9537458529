// Expression texts evaluated on a fresh context through the helper that the
// script-level tests use: values as the context converts them, and failures
// as the error list reads.
#include "expression_test_support.h"

namespace {

using expression_test::EvaluateToText;

class EvaluateTextTest : public expression_test::ExpressionFixture {};

TEST_F(EvaluateTextTest, ValuesAndErrorsAsText) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"2 ^ 3 ^ 2", "512"},  // "^" chains to the right
      {"1 / 3", "0.333333"},
      {"10 > 9", "true"},
      {"\"10\" > \"9\"", "true"},
      {"\"abc\" < \"abd\"", "true"},
      {"\"ABC\" = \"abc\"", "true"},
      {"\"a\" & \"b\"", "ab"},
      {"\"a\" && \"b\"", "a b"},
      {"not (1 = 2)", "true"},
      {"false and boom", "false"},
      {"true or boom", "true"},
      {"7 div 2", "3"},
      {"-7 mod 2", "-1"},
      {"1e308 * 10", "error: 396,0,0"},
      {"2 - arr", "error: 314,0,0"},
      {"1 +", "parse error: 114,1,4"},
  };
  for (const Case& c : cases) EXPECT_EQ(EvaluateToText(c.text), c.result) << c.text;
}

}  // namespace
