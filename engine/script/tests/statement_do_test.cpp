// do and debugdo: the text runs in the running handler, in its caller (the
// context listed below it) or in the debugger's context; text for a browser
// fails, and text for another script language goes to the screen's script
// environment of that language (no screen offers one).
#include "core_statements_test_support.h"
#include "engine/screen.h"
#include "engine/script_environment.h"
#include "script/run_script_text.h"
#include "script/script_startup.h"
#include "script/secure_mode.h"

namespace {

using core_statements_test::ErrorText;
using core_statements_test::ScriptFixture;
using core_statements_test::ValueText;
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

TEST_F(StatementDoTest, TextForABrowserFails) {
  ASSERT_TRUE(Load("on b\n"
                   "  do \"alert(1)\" in browser\n"
                   "end b\n"));
  EXPECT_EQ(Run("b"), kZnExecStatusError);
  // 702: no browser runs text in this build.
  EXPECT_THAT(ExecErrors(), ElementsAre(702, 241));
}

// The characters of a native string as bytes.
std::string NativeBytes(ZnStringRef string) {
  std::string bytes;
  for (uint32_t i = 0; i < ZnStringGetLength(string); ++i)
    bytes += static_cast<char>(ZnStringGetCharAtIndex(string, i));
  return bytes;
}

// A screen that offers one script language, "testscript", whose environment
// answers the script's text (as it arrived) in "result", or fails to run.
class LanguageScreen : public ZnScreen {
 public:
  class Environment : public ZnScriptEnvironment {
   public:
    explicit Environment(LanguageScreen* screen) : screen_(screen) { ++screen_->alive; }
    ~Environment() override { --screen_->alive; }
    bool Define(const char*, ZnScriptHostCallback) override { return true; }
    bool Run(ZnStringRef script, ZnStringRef* r_result) override {
      screen_->scripts.push_back(NativeBytes(script));
      if (!screen_->runs) return false;
      return ZnStringCopy(script, r_result);
    }
    char* Call(const char*, const char* const*, uint32_t) override { return nullptr; }

   private:
    LanguageScreen* screen_;
  };

  ZnScriptEnvironment* CreateScriptEnvironment(ZnStringRef language) override {
    languages.push_back(ValueText(language));
    if (ValueText(language) != "testscript") return nullptr;
    return new Environment(this);
  }

  std::vector<std::string> languages;
  std::vector<std::string> scripts;
  bool runs = true;
  int alive = 0;
};

TEST_F(StatementDoTest, TextForAnotherLanguageRunsInTheScreensEnvironmentOrIsNotFound) {
  // Runs `do <text> as <language>` (both script expressions) and answers
  // its status; the result goes into the global g.
  auto run = [&](const std::string& text, const std::string& language) {
    Znexecerrors->Clear();
    EXPECT_TRUE(Load("global g\n"
                     "on l\n"
                     "  put \"before\" into g\n"
                     "  do " + text + " as " + language + "\n"
                     "  put the result into g\n"
                     "end l\n"));
    return Run("l");
  };
  auto result = [] {
    ZnVariable* variable = ZnGlobalVariableFindByCString("g");
    return variable != nullptr ? Utf8Text(variable->GetValue()) : std::string("<none>");
  };

  // The system service sets the result through the script library's hooks;
  // the screen, the hooks and the security flags are put back however the
  // test ends.
  struct Restore {
    ZnScreen* screen = Znscreen;
    uint32_t flags = Znsecurityflags;
    Restore() { ZnScriptInstallHooks(); }
    ~Restore() {
      Znscreen = screen;
      Znsecurityflags = flags;
      ZnScriptRemoveHooks();
    }
  } restore;
  // The base screen has no script language at all.
  ZnScreen base;
  Znscreen = &base;
  EXPECT_EQ(run("\"result = 1\"", "\"javascript\""), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(result(), "alternate language not found");

  // A screen that offers one: the text goes there as UTF-8 bytes and the
  // answer comes back decoded; the environment is released after the run.
  LanguageScreen screen;
  Znscreen = &screen;
  EXPECT_EQ(run("\"x = 1\"", "\"vbscript\""), kZnExecStatusNormal);
  EXPECT_EQ(result(), "alternate language not found");
  EXPECT_EQ(run("\"caf\xe9\"", "\"test\" & \"script\""), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(result(), "caf\xc3\xa9");
  ASSERT_EQ(screen.scripts.size(), 1u);
  EXPECT_EQ(screen.scripts[0], "caf\xc3\xa9") << "native characters that are the UTF-8 bytes";
  EXPECT_EQ(screen.alive, 0);
  screen.runs = false;
  EXPECT_EQ(run("\"syntax error(\"", "\"testscript\""), kZnExecStatusNormal);
  EXPECT_EQ(result(), "execution error");
  EXPECT_EQ(screen.alive, 0);
  EXPECT_EQ(screen.languages, (std::vector<std::string>{"vbscript", "testscript", "testscript"}));

  // Forbidden, the language form reports the security category and asks no
  // screen.
  Znsecurityflags |= kZnSecureDoAlternate;
  EXPECT_EQ(run("\"x\"", "\"testscript\""), kZnExecStatusError);
  EXPECT_THAT(ExecErrors(), ElementsAre(kZnErrorSecureDoAlternate, 241));
  EXPECT_EQ(screen.languages.size(), 3u);
}

TEST_F(StatementDoTest, NoAlternateLanguageIsInstalled) {
  ASSERT_TRUE(Load("global g\n"
                   "on t\n"
                   "  put \"[\" & the alternateLanguages & \"]\" into g\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(Global("g"), "[]");
  uint32_t saved_flags = Znsecurityflags;
  Znsecurityflags |= kZnSecureDoAlternate;
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(Global("g"), "[]");
  Znsecurityflags = saved_flags;
}

TEST_F(StatementDoTest, ParseErrors) {
  struct Case {
    const char* script;
    int error;
  };
  const Case cases[] = {
      {"on t\n  do\nend t\n", kZnParseErrorDoBadExpression},
      {"on t\n  do \"x\" in\nend t\n", kZnParseErrorDoBadTarget},
      // A widget chunk without its number or name.
      {"on t\n  do \"x\" in widget\nend t\n", kZnParseErrorDoBadTarget},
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

// The widget chunk parses; a target that is no widget (here none at all) is
// error 881.
TEST_F(StatementDoTest, DoInAWidgetThatIsNotThereIs881) {
  ASSERT_TRUE(Load("on t\n"
                   "  do \"put 1 into x\" in widget 1\n"
                   "end t\n"));
  EXPECT_EQ(Run("t"), kZnExecStatusError);
  const std::vector<int> errors = ExecErrors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), kZnExecErrorDoInNotAWidget), errors.end());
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
  {
    // With room again the entry pushes, and pops what it pushed.
    ZnExecContextStackEntry entry(contexts[kZnExecContextStackLimit]);
    EXPECT_TRUE(entry.Pushed());
    EXPECT_EQ(ZnExecContextStackCount(), kZnExecContextStackLimit);
    EXPECT_EQ(ZnExecContextStackAt(kZnExecContextStackLimit - 1), &contexts[kZnExecContextStackLimit]);
  }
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
