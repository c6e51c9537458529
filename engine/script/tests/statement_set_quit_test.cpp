// set needs property references, which no parser service provides yet, so
// it fails to parse; quit records the exit code and unwinds every handler.
#include "core_statements_test_support.h"

namespace {

using core_statements_test::ErrorText;
using core_statements_test::ScriptFixture;
using testing::ElementsAre;

class StatementSetQuitTest : public ScriptFixture {};

TEST_F(StatementSetQuitTest, SetFailsToParseWithoutAPropertyReference) {
  struct Case {
    const char* script;
    int error;
  };
  const Case cases[] = {
      {"on t\n  set\nend t\n", kZnParseErrorSetNothing},
      // A custom property needs "of"; the property adds no error of its own.
      {"on t\n  set the myProp to \";\"\nend t\n", kZnParseErrorSetBadProperty},
      // The property's own error comes first.
      {"on t\n  set the internet time to 1\nend t\n", 122},
  };
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Load(c.script)) << c.script;
    std::vector<int> errors = ParseErrors();
    // The test stops here when the list is empty, because front needs at least one element.
    // Comparing the front also makes the order count: the code must be the first one reported.
    ASSERT_FALSE(errors.empty()) << c.script;
    EXPECT_EQ(errors.front(), c.error) << ErrorText(Znparseerrors);
  }
}

// A property node standing in for the property classes: it reads one word
// and is stored into through the store operation below.
class TestProperty : public ZnExpression {
 public:
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool) override {
    uint32_t type = 0;
    // One word is read and no more, so "the" in "set the width" has to be consumed before this is
    // called. What follows the property is left for the set statement.
    if (cursor.NextToken(&type) != kZnParseNormal || type != kZnTokenWord) return kZnParseError;
    refuse = cursor.TokenIs("readonly");
    return kZnParseNormal;
  }
  // Set while parsing when the word is "readonly", and read by Store to play a property that
  // cannot be set.
  bool refuse = false;
};

// Global because Store is handed over as a plain function and has no fixture to write to. SetUp
// clears it between tests.
std::string g_stored;

void Store(ZnExecContext& context, ZnExpression* property, const ZnExecValue& value) {
  // The cast holds because NewTestProperty makes the property nodes while this fixture's services
  // are in place. A refusal sets the status and adds no error, so the codes the tests see come
  // from the code that called Store.
  if (static_cast<TestProperty*>(property)->refuse) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnExecValue copy = ZnExecValueMakeNone();
  ZnValueRef as_value = nullptr;
  // The value is const, so the conversion is given a copy. A failed assertion leaves this function
  // but not the test that is running.
  ASSERT_TRUE(ZnExecValueCopy(value, copy));
  ASSERT_TRUE(ZnExecValueToValueRef(context, copy, &as_value));
  g_stored = core_statements_test::ValueText(as_value);
  ZnValueRelease(as_value);
}

ZnExpression* NewTestProperty() { return new TestProperty(); }

class StatementSetWithPropertiesTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ZnExpressionParserServices services = ZnExpressionParserGetServices();
    // The services are copied before the change, so the other entries stay as they were and
    // TearDown can restore the whole set.
    saved_ = services;
    services.new_property = NewTestProperty;
    ZnExpressionParserSetServices(&services);
    g_stored.clear();
  }
  void TearDown() override {
    // Both settings live outside the fixture and are undone before the base class is torn down.
    // Otherwise a later test would parse with TestProperty.
    ZnSetStatementSetPropertyStore(nullptr);
    ZnExpressionParserSetServices(&saved_);
    ScriptFixture::TearDown();
  }
  ZnExpressionParserServices saved_ = {};
};

TEST_F(StatementSetWithPropertiesTest, SetStoresTheValueAndClearsTheResult) {
  ASSERT_TRUE(Load("on t\n"
                   "  set the width to 2 * 3\n"
                   "end t\n"
                   "on r\n"
                   "  set readonly to 1\n"
                   "end r\n"
                   "on n\n"
                   "  set width to 1 + \"a\"\n"
                   "end n\n"));
  // Installed after Load, since the store operation is needed when a set runs and not when it is
  // parsed.
  ZnSetStatementSetPropertyStore(Store);
  ZnResultSetToCString("old");
  // The set stores 2 * 3 as "6" and replaces the result "old" with empty, which is why a text was
  // put there first.
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(g_stored, "6");
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(Run("r"), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnExecErrorSetFailed, 241));
  Znexecerrors->Clear();
  EXPECT_EQ(Run("n"), kZnExecStatusError);
  // In n the value itself fails, so the expression's error comes first and the set reports a bad
  // value, not a failed store.
  EXPECT_THAT(ExecErrors(), ElementsAre(testing::_, kZnExecErrorSetBadValue, 241));
  // Without a store operation no property can be set.
  Znexecerrors->Clear();
  ZnSetStatementSetPropertyStore(nullptr);
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  // The handler t worked above. With the store gone it gives the same two codes as the property
  // that refused.
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnExecErrorSetFailed, 241));
}

TEST_F(StatementSetWithPropertiesTest, ParseErrorsAfterTheProperty) {
  struct Case {
    const char* script;
    int error;
  };
  const Case cases[] = {
      {"on t\n  set the width\nend t\n", kZnParseErrorSetNoTo},
      {"on t\n  set width of 1\nend t\n", kZnParseErrorSetNoTo},
      {"on t\n  set width to\nend t\n", kZnParseErrorSetBadValue},
  };
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    EXPECT_FALSE(Load(c.script)) << c.script;
    std::vector<int> errors = ParseErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << ErrorText(Znparseerrors);
  }
}

TEST_F(StatementSetQuitTest, QuitRecordsTheExitCodeAndUnwinds) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"before\" into g\n"
                   "  helper\n"
                   "  put \"after\" into g\n"
                   "end t\n"
                   "on helper\n"
                   "  quit 1 + 2\n"
                   "end helper\n"));
  // The run counts as normal although it was cut short: g keeps "before", because the put after
  // the helper call in t is not reached. The code is 1 + 2, so 3.
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("g"), "before");
  EXPECT_EQ(Znexitcode, 3);
  EXPECT_NE(Znquit, 0u);
  EXPECT_TRUE(Znexittotop);
}

TEST_F(StatementSetQuitTest, QuitWithoutACodeExitsWithZero) {
  ASSERT_TRUE(Load("on t\n"
                   "  quit\n"
                   "end t\n"));
  // A value other than zero is set first, so that the zero below has to come from quit.
  Znexitcode = 9;
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Znexitcode, 0);
  EXPECT_NE(Znquit, 0u);
  // The trial parse of the missing code left no error.
  EXPECT_TRUE(ParseErrors().empty());
}

TEST_F(StatementSetQuitTest, AnExitCodeThatIsNoNumberFailsWithoutQuitting) {
  ASSERT_TRUE(Load("on t\n"
                   "  quit \"soon\"\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  EXPECT_EQ(Znquit, 0u);
  EXPECT_FALSE(Znexittotop);
  // 241 must be the one error in the list. Neither quit flag is raised, so the failure is an
  // ordinary error and not a quit with some default code.
  EXPECT_THAT(ExecErrors(), ElementsAre(241));
}

}  // namespace
