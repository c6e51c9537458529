// return: the value goes into the result and the handler stops; "for
// value" hands it to the caller's "it", "for error" empties the caller's
// "it", "with urlresult" also sets the URL result.
#include "core_statements_test_support.h"

namespace {

using core_statements_test::ScriptFixture;
using testing::ElementsAre;

class StatementReturnTest : public ScriptFixture {};

TEST_F(StatementReturnTest, PlainReturnStopsTheHandlerWithTheResult) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"before\" into g\n"
                   "  return 2 + 3\n"
                   "  put \"after\" into g\n"
                   "end t\n"));
  // The handler turns the return status into 1.
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  // The second put comes after the return and is not reached, so g still holds "before" while the
  // result holds 2 + 3 as "5".
  EXPECT_EQ(Global("g"), "before");
  EXPECT_EQ(Result(), "5");
  EXPECT_EQ(Znresultmode, kZnResultModePlain);
}

TEST_F(StatementReturnTest, ReturnLeavesStatusSeven) {
  ZnExecContext context;
  Held text(MakeString("return \"x\""));
  ZnStatement* statement = ZnNewStatement(99);
  ASSERT_NE(statement, nullptr);
  ZnScriptCursor cursor(static_cast<ZnStringRef>(text.get()));
  uint32_t type = 0;
  // The word "return" is read off the cursor first, because Parse takes up the statement after its
  // keyword.
  ASSERT_EQ(cursor.NextToken(&type), kZnParseNormal);
  ASSERT_EQ(statement->Parse(cursor), kZnParseNormal);
  statement->Exec(context);
  // The statement is run on its own, without a handler around it, so the return status is still
  // visible in the context. Run would show it as normal.
  EXPECT_EQ(context.status, kZnExecStatusReturn);
  EXPECT_EQ(Result(), "x");
  delete statement;
}

TEST_F(StatementReturnTest, ForValueGoesIntoTheCallersIt) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  helper\n"
                   "  put it into g\n"
                   "end t\n"
                   "on helper\n"
                   "  return 7 for value\n"
                   "end helper\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "7");
  // Taken out of the result.
  EXPECT_EQ(Result(), "");
}

TEST_F(StatementReturnTest, ForErrorEmptiesTheCallersItAndKeepsTheResult) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"old\" into it\n"
                   "  helper\n"
                   "  put \"[\" & it & \"]\" into g\n"
                   "end t\n"
                   "on helper\n"
                   "  return \"bad\" for error\n"
                   "end helper\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  // The brackets make an empty "it" visible: "[old]" would mean that it was left alone, and "[it]"
  // that it was read as an unassigned name.
  EXPECT_EQ(Global("g"), "[]");
  EXPECT_EQ(Result(), "bad");
}

TEST_F(StatementReturnTest, WithUrlResultSetsBothResults) {
  ASSERT_TRUE(Load("on t\n"
                   "  return \"value\" with urlresult \"url\"\n"
                   "end t\n"
                   "on u\n"
                   "  return 1 with 2\n"
                   "end u\n"));
  // The words "with urlresult" and a bare "with" do the same. The handler t leaves "value" and
  // "url", then u replaces them with "1" and "2", so the second pair of checks cannot pass on
  // leftovers from the first.
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Result(), "value");
  EXPECT_EQ(Global("Znurlresult"), "url");
  EXPECT_EQ(Run("u"), kZnExecStatusNormal);
  EXPECT_EQ(Result(), "1");
  EXPECT_EQ(Global("Znurlresult"), "2");
}

TEST_F(StatementReturnTest, ParseErrors) {
  struct Case {
    const char* script;
    int error;
  };
  // A missing expression gives the same code after "return", after "with" and after "with
  // urlresult". After "for", a missing word and an unknown one share a code too. The property
  // handlers are refused while parsing, before anything runs.
  const Case cases[] = {
      {"on t\n  return\nend t\n", kZnParseErrorReturnBadExpression},
      {"on t\n  return 1 for\nend t\n", kZnParseErrorReturnNoForWord},
      {"on t\n  return 1 for nothing\nend t\n", kZnParseErrorReturnNoForWord},
      {"on t\n  return 1 with\nend t\n", kZnParseErrorReturnBadExpression},
      {"on t\n  return 1 with urlresult\nend t\n", kZnParseErrorReturnBadExpression},
      // Only commands and functions hand a value to their caller.
      {"getprop p\n  return 1 for value\nend p\n", kZnParseErrorReturnNotInHandler},
      {"setprop p v\n  return 1 for error\nend p\n", kZnParseErrorReturnNotInHandler},
  };
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Load(c.script)) << c.script;
    std::vector<int> errors = ParseErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << c.script;
  }
}

TEST_F(StatementReturnTest, ForValueFromAFunctionParses) {
  // The counterpart to the getprop and setprop cases above: the same clause is accepted in a
  // function.
  EXPECT_TRUE(Load("function f\n  return 1 for value\nend f\n"));
}

TEST_F(StatementReturnTest, AFailingValueIsError511) {
  ASSERT_TRUE(Load("on t\n"
                   "  return 1 + \"a\"\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  // ElementsAre fixes both the number of errors and their order. The failed sum reports first,
  // with a code left open here, then the return adds its own, and 241 comes last.
  EXPECT_THAT(ExecErrors(), ElementsAre(testing::_, kZnExecErrorReturnBadValue, 241));
}

}  // namespace
