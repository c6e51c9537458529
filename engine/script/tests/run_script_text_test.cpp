// "do" and "value" run on text made at run time: the text is cut into
// statements, nothing runs when a line fails to parse, statements share the
// handler's variables but not its settings, and errors carry the calling
// statement's position.
#include "script/run_script_text.h"

#include "script/parameter.h"

#include "core_statements_test_support.h"

namespace {

using core_statements_test::ErrorText;
using core_statements_test::ScriptFixture;
using core_statements_test::ValueText;
using testing::ElementsAre;

// Runs script text made at run time in two ways. Some tests load a handler whose "do" statement
// runs the text, start it with Run and read the outcome from the global g. Others hand the text
// straight to ZnExecContextDoScript or one of the ZnExecContextEvalString functions on a context
// of their own, where status and position can be checked without a handler around them. Both
// report into the shared Znexecerrors list, so loops that run several cases clear it before each
// one. The last fixture also changes the process-wide stack settings and puts them back.
class RunScriptTextTest : public ScriptFixture {};

TEST_F(RunScriptTextTest, EmptyTextRunsNothingAndSucceeds) {
  ZnExecContext context;
  ZnExecContextDoScript(context, kZnEmptyString, 3, 4);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_TRUE(ExecErrors().empty());
}

// The text sets x to 5 and then g to 5 + 1 = 6, so the handler's last line joins "5" and "6". With
// an x private to the text the handler would still see 1 and give "16".
TEST_F(RunScriptTextTest, StatementsShareTheHandlersVariables) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put 1 into x\n"
                   "  do \"put 5 into x\" & return & \"put x + 1 into g\"\n"
                   "  put x & g into g\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "56");
}

// The first line of the text is valid, yet g keeps "before": the whole text is parsed before its
// first statement runs.
TEST_F(RunScriptTextTest, ALineThatDoesNotParseRunsNothing) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"before\" into g\n"
                   "  do \"put 1 into g\" & return & \"put into\"\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  EXPECT_EQ(Global("g"), "before");
  // The do error at the calling statement (hint: the text up to its first
  // line end), then the handler's.
  std::vector<int> errors = ExecErrors();
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[0], kZnExecErrorDoParse);
  EXPECT_EQ(errors.back(), 241);
  EXPECT_NE(ErrorText(Znexecerrors).find("161,4,1,put 1 into g"), std::string::npos) << ErrorText(Znexecerrors);
}

TEST_F(RunScriptTextTest, LinesThatCannotBeginAStatement) {
  struct Case {
    const char* text;
    int error;
  };
  // In the last case ";" cuts the text in two, and the valid "return 1" does not save the text
  // from the refused "then".
  const Case cases[] = {
      {"\"quoted\"", kZnExecErrorDoNotAWord},
      {"42", kZnExecErrorDoNotAWord},
      {"end t", kZnExecErrorDoNotACommand},
      {"else", kZnExecErrorDoNotACommand},
      {"return 1; then", kZnExecErrorDoNotACommand},
  };
  for (const Case& c : cases) {
    Znexecerrors->Clear();
    ZnExecContext context;
    Held text(MakeString(c.text));
    ZnExecContextDoScript(context, static_cast<ZnStringRef>(text.get()), 7, 2);
    EXPECT_EQ(context.status, kZnExecStatusError) << c.text;
    // Exactly one error is expected, since no handler runs here to add its 241.
    EXPECT_THAT(ExecErrors(), ElementsAre(c.error)) << c.text;
    // Reported at the calling position.
    EXPECT_EQ(ErrorText(Znexecerrors).rfind(std::to_string(c.error) + ",7,2", 0), 0u) << ErrorText(Znexecerrors);
  }
}

// The word after the name becomes the parameter: n is 4, so g ends as 4 * 2 = 8.
TEST_F(RunScriptTextTest, ALineBeginningWithAHandlerNameCallsIt) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  do \"helper 4\"\n"
                   "end t\n"
                   "on helper n\n"
                   "  put n * 2 into g\n"
                   "end helper\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "8");
}

TEST_F(RunScriptTextTest, AFailingStatementReportsInnerErrorFirstAtTheCallingPosition) {
  ASSERT_TRUE(Load("on t\n"
                   "  put 1 into x\n"
                   "  do \"return 1 + \" & quote & \"a\" & quote\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  // The operator's error, the return's own, the do error, the handler's.
  EXPECT_THAT(ExecErrors(), ElementsAre(testing::_, kZnExecErrorReturnBadValue, kZnExecErrorDoStatement, 241))
      << ErrorText(Znexecerrors);
  std::string text = ErrorText(Znexecerrors);
  EXPECT_NE(text.find("511,3,1\n162,3,1,return 1 + \"a\""), std::string::npos) << text;
  // The inner errors too carry the calling statement's position.
  EXPECT_EQ(text.find(",3,1"), text.find(',')) << text;
}

// The handler's last put writes g whatever the text did, so "after" shows that the handler went on
// past the "do", while Result() still holds the 9 the text returned.
TEST_F(RunScriptTextTest, ReturnEndsTheTextButNotTheCaller) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  do \"return 9\" & return & \"put 1 into g\"\n"
                   "  put \"after\" into g\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "after");
  EXPECT_EQ(Result(), "9");
}

TEST_F(RunScriptTextTest, ExplicitVariablesIsOffOnlyWhileTheTextParses) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  do \"put 3 into fresh\" & return & \"put fresh into g\"\n"
                   "end t\n"
                   "on u\n"
                   "  do \"put into\"\n"
                   "end u\n"));
  // Set after Load, so the handlers themselves were parsed without it. The undeclared "fresh" is
  // then accepted only because the text is parsed with the setting off.
  Znexplicitvariables = true;
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "3");
  EXPECT_TRUE(Znexplicitvariables);
  // The text of u does not parse, so this checks that the setting is put back on the failing path
  // as well.
  EXPECT_EQ(Run("u"), kZnExecStatusError);
  EXPECT_TRUE(Znexplicitvariables);
}

TEST_F(RunScriptTextTest, LocalsDeclaredByDoGoWhenTheHandlerReturns) {
  ASSERT_TRUE(Load("global g\n"
                   "on t v\n"
                   "  do \"local zz = \" & v\n"
                   "  do \"put zz into g\"\n"
                   "end t\n"));
  // The handler is found and executed directly, because it needs a parameter value; both rounds
  // use the same ZnHandler with a new context. Within one round zz must outlive the "do" that
  // declared it, as the second "do" reads it.
  ZnHandler* handler = nullptr;
  ASSERT_EQ(list_.FindHandler(kZnHandlerKindMessage, ZnNAME("t"), &handler), 1);
  for (const char* value : {"5", "6"}) {
    Znexecerrors->Clear();
    Held text(MakeString(value));
    ZnParameter parameter;
    ASSERT_TRUE(parameter.SetValue(text.get()));
    ZnExecContext context(nullptr, &list_, handler);
    // Declared again on the second call: no 220, since the first call's
    // declaration went with it.
    EXPECT_EQ(handler->Execute(context, &parameter), kZnExecStatusNormal) << ErrorText(Znexecerrors);
    EXPECT_EQ(Global("g"), value);
  }
}

TEST_F(RunScriptTextTest, ValueOfOneExpression) {
  ZnExecContext context;
  Held text(MakeString("2 * 3"));
  Held value;
  EXPECT_TRUE(ZnExecContextEvalStringAsExpression(context, static_cast<ZnStringRef>(text.get()), value.out()));
  EXPECT_EQ(ValueText(value.get()), "6");
}

TEST_F(RunScriptTextTest, ValueOfTwoNumbersFailsWithoutAnExecutionError) {
  ZnExecContext context;
  Held text(MakeString("1 2"));
  Held value;
  EXPECT_FALSE(ZnExecContextEvalStringAsExpression(context, static_cast<ZnStringRef>(text.get()), value.out()));
  // Nothing is handed out on failure, and with no error in the list the caller learns of it only
  // from the false result and the status.
  EXPECT_EQ(value.get(), nullptr);
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_TRUE(ExecErrors().empty());
}

TEST_F(RunScriptTextTest, ValueThatFailsToEvaluateAdds831) {
  ZnExecContext context;
  Held text(MakeString("1 + \"a\""));
  ZnExecValue value = ZnExecValueMakeNone();
  EXPECT_FALSE(ZnExecContextEvalStringAsExecValue(context, static_cast<ZnStringRef>(text.get()), value));
  EXPECT_EQ(context.status, kZnExecStatusError);
  std::vector<int> errors = ExecErrors();
  ASSERT_FALSE(errors.empty());
  // The list starts with what went wrong inside the expression; the error of "value" is added
  // after it, so it is looked for at the end.
  EXPECT_EQ(errors.back(), kZnExecErrorValue);
  ZnExecValueRelease(value);
}

TEST_F(RunScriptTextTest, ValueAsExecValueKeepsTheType) {
  ZnExecContext context;
  Held text(MakeString("1 + 2"));
  ZnExecValue value = ZnExecValueMakeNone();
  ASSERT_TRUE(ZnExecContextEvalStringAsExecValue(context, static_cast<ZnStringRef>(text.get()), value));
  // The sum stays a number in double_value and is not turned into a string on the way out.
  EXPECT_EQ(value.type, kZnExecTypeDouble);
  EXPECT_EQ(value.double_value, 3.0);
  ZnExecValueRelease(value);
}

}  // namespace

namespace {

class RunScriptTextDepthTest : public core_statements_test::ScriptFixture {
 protected:
  // Both settings are globals and would otherwise carry over into later tests. A bottom of 0 means
  // that no entry is recorded, which turns the limit check off.
  void TearDown() override {
    Znstackbottom = 0;
    Znrecursionlimit = kZnDefaultRecursionLimit;
    ScriptFixture::TearDown();
  }
};

// x holds the text "do x" and the text sees the handler's x, so each level runs the same text
// again and only the stack limit ends it.
TEST_F(RunScriptTextDepthTest, TextThatRunsItselfStopsAtTheRecursionLimit) {
  ASSERT_TRUE(Load("on t\n"
                   "  put \"do x\" into x\n"
                   "  do x\n"
                   "end t\n"));
  char bottom = 0;
  // The stack in use is measured as the distance from this local, so the 256 KiB set below count
  // from this test's frame and not from the start of the thread.
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);
  Znrecursionlimit = 256 * 1024;
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  std::vector<int> errors = ExecErrors();
  ASSERT_FALSE(errors.empty());
  // The deepest level fails first and its error heads the list; the outer levels add theirs as
  // they unwind, and the handler's 241 comes last.
  EXPECT_EQ(errors.front(), kZnExecErrorDoRecursionLimit);
  EXPECT_EQ(errors.back(), 241);
}

}  // namespace
