// local, constant and global: declarations that take effect while they are
// parsed, inside a handler for that handler, outside for the whole script.
#include "core_statements_test_support.h"
#include "script/run_script_text.h"

namespace {

using core_statements_test::ErrorText;
using core_statements_test::ScriptFixture;

// Loads scripts that declare names inside a handler or at script level, then looks at the parse
// errors or at what the handler leaves in globals. Because declarations act during parsing, a bad
// one already makes Load fail, and running a handler merely passes over them. Znparseerrors keeps
// its lines from one load to the next, so tests that read the errors of several loads clear it in
// between. Znexplicitvariables is a global switch that changes which declarations the parser
// accepts.
class StatementDeclarationTest : public ScriptFixture {};

TEST_F(StatementDeclarationTest, InitialValuesOfLocalsAndConstants) {
  struct Case {
    const char* declaration;
    const char* value;
    // At script level, when that differs: a declared script local without
    // a value starts empty, where a handler's holds its own name.
    const char* script_value = nullptr;
  };
  // An unquoted number keeps its spelling, so 2.50 does not turn into 2.5, although a leading plus
  // sign is dropped. An unquoted word stands for its own text. In "local y, x = 1" the value
  // belongs to x, the name directly before it.
  const Case cases[] = {
      {"local x = -5", "-5"},
      {"local x = +5", "5"},
      {"local x = 2.50", "2.50"},
      {"local x = \"a b\"", "a b"},
      {"local x = word", "word"},
      {"local x", "x", ""},
      {"local y, x = 1", "1"},
      {"constant x = 7", "7"},
      {"constant x = -1.5", "-1.5"},
      {"var x = 3", "3"},
      {"variable x = 4", "4"},
  };
  for (const Case& c : cases) {
    // In a handler and at script level.
    const std::string scripts[] = {
        std::string("global g\non t\n  ") + c.declaration + "\n  put x into g\nend t\n",
        std::string("global g\n") + c.declaration + "\non t\n  put x into g\nend t\n",
    };
    for (const std::string& script : scripts) {
      // Only the first script indents the declaration by two spaces, so this pattern skips the
      // handler form of both "var" and "variable" and still lets their script-level form run.
      if (script.find("\n  var") != std::string::npos) continue;  // "var" is only a script-level word
      // Comparing addresses works only because the loop variable is a reference into the array;
      // with a copy this would be false for both scripts.
      const bool script_level = &script == &scripts[1];
      Znparseerrors->Clear();
      ASSERT_TRUE(Load(script)) << script << ErrorText(Znparseerrors);
      EXPECT_EQ(Run("t"), kZnExecStatusNormal) << script;
      // A null script_value means that both places give the same value. The test is for null and
      // not for a lack of text, so a row can expect an empty value at script level.
      EXPECT_EQ(Global("g"), script_level && c.script_value != nullptr ? c.script_value : c.value) << script;
    }
  }
}

TEST_F(StatementDeclarationTest, ParseErrorsOfLocalsAndConstants) {
  struct Case {
    const char* declaration;
    int error;
  };
  // The rows separate errors that lie close together. A repeated name differs from a missing one
  // after a comma, and a second value after a complete one is trailing text, not a bad initial
  // value. A sign must be followed by a number, and an expression in parentheses is not accepted.
  // In "constant c, d = 1" the value belongs to d alone, so c is reported as having none.
  const Case cases[] = {
      {"local", kZnParseErrorLocalBadName},
      {"local 5", kZnParseErrorLocalBadName},
      {"local \"x\"", kZnParseErrorLocalBadName},
      {"local the", kZnParseErrorLocalBadName},
      {"local pi", kZnParseErrorLocalBadName},
      {"local x, x", kZnParseErrorLocalDeclaredTwice},
      {"local x,", kZnParseErrorLocalBadName},
      {"local x y", kZnParseErrorDeclarationTrailing},
      {"local x =", kZnParseErrorLocalBadInitial},
      {"local x = -", kZnParseErrorLocalBadInitial},
      {"local x = - a", kZnParseErrorLocalBadInitial},
      {"local x = (1)", kZnParseErrorLocalBadInitial},
      {"local x = 1 2", kZnParseErrorDeclarationTrailing},
      {"constant c", kZnParseErrorConstantNoValue},
      {"constant c, d = 1", kZnParseErrorConstantNoValue},
      {"constant c =", kZnParseErrorConstantBadInitial},
  };
  for (const Case& c : cases) {
    const std::string scripts[] = {
        std::string("on t\n  ") + c.declaration + "\nend t\n",
        std::string(c.declaration) + "\n",
    };
    for (const std::string& script : scripts) {
      Znparseerrors->Clear();
      EXPECT_FALSE(Load(script)) << script;
      std::vector<int> errors = ParseErrors();
      // Taking front() of an empty vector is undefined, so the test stops here if nothing was
      // reported. Only the first error is compared, which leaves room for others that follow from
      // it.
      ASSERT_FALSE(errors.empty()) << script;
      EXPECT_EQ(errors.front(), c.error) << script << ErrorText(Znparseerrors);
    }
  }
}

TEST_F(StatementDeclarationTest, TheNameOfAConstant) {
  // In a handler the cursor sees the handler's constants: the name is no
  // longer a plain name. At script level it is a name declared before.
  EXPECT_FALSE(Load("on t\n  constant c = 1\n  local c\nend t\n"));
  ASSERT_FALSE(ParseErrors().empty());
  EXPECT_EQ(ParseErrors().front(), kZnParseErrorLocalBadName);
  // Without this, front() below would still give the error of the first script.
  Znparseerrors->Clear();
  EXPECT_FALSE(Load("constant c = 1\nlocal c\n"));
  ASSERT_FALSE(ParseErrors().empty());
  EXPECT_EQ(ParseErrors().front(), kZnParseErrorLocalDeclaredTwice);
}

TEST_F(StatementDeclarationTest, ItIsNeverDeclaredTwice) {
  // The second declaration even brings an initial value and is still accepted, whereas "local x,
  // x" is an error for an ordinary name.
  EXPECT_TRUE(Load("on t\n  local it\n  local it = 5\nend t\n")) << ErrorText(Znparseerrors);
  EXPECT_TRUE(Load("local it\nlocal it\n")) << ErrorText(Znparseerrors);
}

TEST_F(StatementDeclarationTest, ExplicitVariablesRestrictsInitialValues) {
  struct Case {
    const char* declaration;
    int error;  // 0: parses
  };
  // With explicit variables on, an unquoted word no longer stands for its own text, so it is
  // refused as an initial value. Numbers, quoted text and the named constants empty and quote
  // remain valid.
  const Case cases[] = {
      {"local x = word", kZnParseErrorLocalBadInitial},
      {"constant x = word", kZnParseErrorConstantBadInitial},
      {"local x = 5", 0},
      {"local x = \"word\"", 0},
      {"local x = empty", 0},
      {"constant x = quote", 0},
  };
  // This has to be set before Load, because initial values are judged while the script is parsed.
  Znexplicitvariables = true;
  for (const Case& c : cases) {
    Znparseerrors->Clear();
    std::string script = std::string("on t\n  ") + c.declaration + "\nend t\n";
    if (c.error == 0) {
      EXPECT_TRUE(Load(script)) << script << ErrorText(Znparseerrors);
    } else {
      EXPECT_FALSE(Load(script)) << script;
      std::vector<int> errors = ParseErrors();
      ASSERT_FALSE(errors.empty()) << script;
      EXPECT_EQ(errors.front(), c.error) << script;
    }
  }
}

TEST_F(StatementDeclarationTest, GlobalsInHandlersAndScripts) {
  // The name a is declared at script level and b and c inside the handler, and both kinds must
  // reach the same table of globals. A declaration without effect would leave the put working on a
  // variable of the handler, and the global would not show the number.
  ASSERT_TRUE(Load("global a\n"
                   "on t\n"
                   "  global b, c\n"
                   "  put 1 into a\n"
                   "  put 2 into b\n"
                   "  put 3 into c\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(Global("a"), "1");
  EXPECT_EQ(Global("b"), "2");
  EXPECT_EQ(Global("c"), "3");
}

TEST_F(StatementDeclarationTest, ParseErrorsOfGlobals) {
  struct Case {
    const char* declaration;
    int error;
  };
  // A global takes no initial value: in "global a = 1" the declaration is complete after a, so the
  // equals sign is trailing text just like the b in "global a b".
  const Case cases[] = {
      {"global", kZnParseErrorGlobalBadName},
      {"global 1", kZnParseErrorGlobalBadName},
      {"global the", kZnParseErrorGlobalBadName},
      {"global empty", kZnParseErrorGlobalBadName},
      {"global a,", kZnParseErrorGlobalBadName},
      {"global a b", kZnParseErrorDeclarationTrailing},
      {"global a = 1", kZnParseErrorDeclarationTrailing},
  };
  for (const Case& c : cases) {
    const std::string scripts[] = {
        std::string("on t\n  ") + c.declaration + "\nend t\n",
        std::string(c.declaration) + "\n",
    };
    for (const std::string& script : scripts) {
      Znparseerrors->Clear();
      EXPECT_FALSE(Load(script)) << script;
      std::vector<int> errors = ParseErrors();
      ASSERT_FALSE(errors.empty()) << script;
      EXPECT_EQ(errors.front(), c.error) << script << ErrorText(Znparseerrors);
    }
  }
}

TEST_F(StatementDeclarationTest, AGlobalThatWouldHideAVariableUnderExplicitVariables) {
  const char* script = "on t\n  local a\n  global a\nend t\n";
  // With the switch off, the same script is accepted; turning it on below is the only difference
  // between the two loads.
  EXPECT_TRUE(Load(script)) << ErrorText(Znparseerrors);
  Znexplicitvariables = true;
  Znparseerrors->Clear();
  EXPECT_FALSE(Load(script));
  std::vector<int> errors = ParseErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), kZnParseErrorGlobalShadows);
  // So would a script local that has a value.
  Znparseerrors->Clear();
  EXPECT_FALSE(Load("local s = 1\non t\n  global s\nend t\n"));
  errors = ParseErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), kZnParseErrorGlobalShadows);
}

TEST_F(StatementDeclarationTest, DeclarationsDoNothingWhenRun) {
  // The declarations stand between the running statements on purpose. Both x and k already have
  // their values from parsing, so the sum is 1 + 2 + 3 = 6, and passing over the three
  // declarations must neither change g nor add an error.
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put 1 into g\n"
                   "  local x = 2\n"
                   "  constant k = 3\n"
                   "  global h\n"
                   "  put g + x + k into g\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(Global("g"), "6");
  EXPECT_TRUE(ExecErrors().empty());
}

TEST_F(StatementDeclarationTest, ADeclarationInDoWithoutAnyScriptHasNowhereToGo) {
  // A context built without arguments has neither a handler nor a handler list, so there is
  // nothing the new local could belong to.
  ZnExecContext context;
  Held text(MakeString("local x"));
  ZnExecContextDoScript(context, static_cast<ZnStringRef>(text.get()), 1, 1);
  EXPECT_EQ(context.status, kZnExecStatusError);
  // The text is parsed only when it is run, so the reason is found in the parse error list
  // although the failure shows in the status of the context.
  std::vector<int> errors = ParseErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), kZnParseErrorLocalBadName);
}

}  // namespace
