// do and debugdo: the text runs in the running handler, in its caller (the
// context listed below it) or in the debugger's context; the forms that need
// a browser or another script language fail.
#include "core_statements_test_support.h"
#include "script/run_script_text.h"
#include "script/secure_mode.h"

namespace {

using core_statements_test::ErrorText;
using core_statements_test::ScriptFixture;
using testing::ElementsAre;

class StatementDoTest : public ScriptFixture {};

TEST_F(StatementDoTest, DoInCallerAtTheOutermostLevelIs778) {
  ASSERT_TRUE(Load("on t\n"
                   "  do \"put 1 into x\" in caller\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnExecErrorDoInCallerOutermost, 241));
  EXPECT_EQ(ZnExecContextStackCount(), 0u);
}

TEST_F(StatementDoTest, DoInCallerRunsInTheHandlerThatRanTheCallingText) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put 1 into x\n"
                   "  do \"helper\"\n"
                   "  put x into g\n"
                   "end t\n"
                   "on helper\n"
                   "  put 5 into x\n"
                   "  do \"put 7 into x\" in caller\n"
                   "end helper\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(Global("g"), "7");
  EXPECT_EQ(ZnExecContextStackCount(), 0u);
}

TEST_F(StatementDoTest, AFailingTextInTheCallerFailsTheStatement) {
  ASSERT_TRUE(Load("on t\n"
                   "  do \"helper\"\n"
                   "end t\n"
                   "on helper\n"
                   "  do \"put into\" in caller\n"
                   "end helper\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  std::vector<int> errors = ExecErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), kZnExecErrorDoParse) << ErrorText(Znexecerrors);
}

TEST_F(StatementDoTest, DebugDoRunsInTheInnermostContextAndNeverFails) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put 1 into x\n"
                   "  debugdo \"put 2 into x\"\n"
                   "  debugdo \"put into\"\n"
                   "  put x into g\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "2");
  // The failed text is reported, but the statement's status was reset.
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnExecErrorDoParse));
  // The selection beyond the list was moved to its last entry.
  EXPECT_EQ(ZnExecContextStackGetSelected(), 0);
}

TEST_F(StatementDoTest, DebugDoRunsInTheSelectedContext) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"outer\" into x\n"
                   "  do \"helper\"\n"
                   "  put x into g\n"
                   "end t\n"
                   "on helper\n"
                   "  put \"inner\" into x\n"
                   "  debugdo \"put x && 1 into x\"\n"
                   "end helper\n"));
  ZnExecContextStackSetSelected(0);
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(Global("g"), "outer 1");
}

TEST_F(StatementDoTest, TextsForABrowserOrAnotherLanguageFail) {
  ASSERT_TRUE(Load("on b\n"
                   "  do \"alert(1)\" in browser\n"
                   "end b\n"
                   "on l\n"
                   "  do \"x = 1\" as \"vbscript\"\n"
                   "end l\n"));
  EXPECT_EQ(Run("b"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(241));
  Znexecerrors->Clear();
  EXPECT_EQ(Run("l"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(241));
  // Forbidden, the language form reports the security category.
  Znexecerrors->Clear();
  uint32_t saved = Znsecurityflags;
  Znsecurityflags |= kZnSecureDoAlternate;
  EXPECT_EQ(Run("l"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnErrorSecureDoAlternate, 241));
  Znsecurityflags = saved;
}

TEST_F(StatementDoTest, ParseErrors) {
  struct Case {
    const char* script;
    int error;
  };
  const Case cases[] = {
      {"on t\n  do\nend t\n", kZnParseErrorDoBadExpression},
      {"on t\n  do \"x\" in\nend t\n", kZnParseErrorDoBadTarget},
      // Widget chunks are not parsed yet.
      {"on t\n  do \"x\" in widget 1\nend t\n", kZnParseErrorDoBadTarget},
      {"on t\n  do \"x\" as\nend t\n", kZnParseErrorDoBadLanguage},
      {"on t\n  debugdo\nend t\n", kZnParseErrorDoBadExpression},
  };
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Load(c.script)) << c.script;
    std::vector<int> errors = ParseErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << c.script;
  }
}

TEST_F(StatementDoTest, ABadTextValueIs163) {
  ASSERT_TRUE(Load("on t\n"
                   "  do 1 + \"a\"\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(testing::_, kZnExecErrorDoBadText, 241));
}

TEST_F(StatementDoTest, TheContextListHoldsAtMostOneHundred) {
  ZnExecContext contexts[kZnExecContextStackLimit + 1];
  for (uint32_t i = 0; i < kZnExecContextStackLimit; ++i) EXPECT_TRUE(ZnExecContextStackPush(contexts[i]));
  EXPECT_FALSE(ZnExecContextStackPush(contexts[kZnExecContextStackLimit]));
  EXPECT_EQ(ZnExecContextStackCount(), kZnExecContextStackLimit);
  EXPECT_EQ(ZnExecContextStackAt(0), &contexts[0]);
  EXPECT_EQ(ZnExecContextStackAt(kZnExecContextStackLimit), nullptr);
  {
    // A full list: the entry does not push, so it does not pop either.
    ZnExecContextStackEntry entry(contexts[kZnExecContextStackLimit]);
    EXPECT_FALSE(entry.Pushed());
  }
  EXPECT_EQ(ZnExecContextStackCount(), kZnExecContextStackLimit);
  ZnExecContextStackPop();
  EXPECT_EQ(ZnExecContextStackCount(), kZnExecContextStackLimit - 1);
  ZnExecContextStackReset();
  EXPECT_EQ(ZnExecContextStackCount(), 0u);
  ZnExecContextStackPop();
  EXPECT_EQ(ZnExecContextStackCount(), 0u);
}

TEST_F(StatementDoTest, DoStillRunsWithAFullContextList) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  do \"put 3 into g\"\n"
                   "end t\n"));
  ZnExecContext contexts[kZnExecContextStackLimit];
  for (ZnExecContext& context : contexts) ASSERT_TRUE(ZnExecContextStackPush(context));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "3");
  EXPECT_EQ(ZnExecContextStackCount(), kZnExecContextStackLimit);
}

}  // namespace
