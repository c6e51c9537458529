// The edit statement: its parse errors, and an object that is not there.
#include <algorithm>

#include "core_statements_test_support.h"

namespace {

using core_statements_test::ScriptFixture;

class StatementEditScriptTest : public ScriptFixture {};

TEST_F(StatementEditScriptTest, ParseErrors) {
  struct Case {
    const char* script;
    int error;
  };
  const Case cases[] = {
      {"on t\n  edit the text of button 1\nend t\n", 94},
      {"on t\n  edit script button 1\nend t\n", 93},
      {"on t\n  edit the script of\nend t\n", 95},
      {"on t\n  edit the script of button 1 at\nend t\n", 536},
  };
  // The errors are cleared before each script, so a code left by the one before cannot satisfy the
  // search. The search looks for the code anywhere in the list, so other errors beside it do not
  // fail the case.
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Load(c.script)) << c.script;
    std::vector<int> errors = ParseErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << c.script;
  }
  // Both forms parse.
  EXPECT_TRUE(Load("on t\n  edit the script of button 1 at 4\n  edit script of button 1\nend t\n"));
}

TEST_F(StatementEditScriptTest, AnObjectThatIsNotThereIs179) {
  ASSERT_TRUE(Load("on t\n"
                   "  edit the script of button 1\n"
                   "end t\n"));
  // Load has already succeeded, so the missing button does not matter to the parser. It is
  // reported when the handler runs, with 179 somewhere among the execution errors.
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  const std::vector<int> errors = ExecErrors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), 179), errors.end());
}

}  // namespace
