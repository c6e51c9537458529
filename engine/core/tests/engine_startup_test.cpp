/*
 * Runs engine start-up and shutdown in one process, over doubles of the script library and the
 * object model, and checks what the command line, the environment and the mode hooks leave in the
 * engine's globals. A test builds a StartupInput and passes it to the fixture's Start, which
 * records the outcome in started_; TearDown reads that flag to choose between a normal shutdown
 * and the release that follows a failed start. The engine's state is process-wide, so a test that
 * starts more than once must undo each run itself before the next. The last test works without the
 * fixture and checks the defaults directly.
 */
#include "engine/engine_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/constant_names.h"
#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "doubles/objects_double.h"
#include "doubles/script_double.h"
#include "engine/geometry.h"
#include "engine/mode_hooks.h"
#include "engine/random_math.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// Expects null, a number or a string; numbers are cut to whole ones. The UTF-8 buffer belongs to
// the caller, so it is copied and then deallocated.
std::string Text(ZnValueRef value) {
  if (value == nullptr) return "<null>";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    double number = ZnNumberFetchAsReal(static_cast<ZnNumberRef>(value));
    return std::to_string(static_cast<long>(number));
  }
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(static_cast<ZnStringRef>(value), &text)) return "<error>";
  std::string result(text);
  ZnMemoryDeallocate(text);
  return result;
}

std::string Global(const char* name) { return ScriptDoubleGlobal(name); }

// Arguments and environment as start-up receives them; owns the strings.
class StartupInput {
 public:
  StartupInput(std::vector<std::string> arguments, std::vector<std::string> environment) {
    // Argument 0 is put in here, so a test lists only what follows the program's path, and argc is
    // one more than the length of its list.
    argv_.push_back(MakeString("/opt/kestrova/bin/kestrova"));
    for (const std::string& argument : arguments) argv_.push_back(MakeString(argument));
    for (const std::string& entry : environment) envp_.push_back(MakeString(entry));
    // The environment has no count of its own; a null entry marks its end, which is why envp has
    // no matching length method.
    envp_.push_back(nullptr);
  }
  ~StartupInput() {
    for (ZnStringRef s : argv_) ZnValueRelease(s);
    for (ZnStringRef s : envp_) ZnValueRelease(s);
  }
  int32_t argc() const { return static_cast<int32_t>(argv_.size()); }
  const ZnStringRef* argv() const { return argv_.data(); }
  const ZnStringRef* envp() const { return envp_.data(); }

 private:
  std::vector<ZnStringRef> argv_;
  std::vector<ZnStringRef> envp_;
};

// Runs start-up over doubles of the script library and the object model;
// when it succeeds the test's checks run and shutdown follows, else what
// start-up made is let go. Standard error is captured.
class EngineStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptDoubleInstall(&script_);
    ObjectsDoubleInstall(&objects_);
  }
  // Standard error is captured just around start-up, so errors_ holds what start-up printed and
  // nothing from the test's own checks. started_ must match the engine's real state, since
  // TearDown relies on it.
  bool Start(const StartupInput& input) {
    ::testing::internal::CaptureStderr();
    bool started = ZnEngineInitialize(input.argc(), input.argv(), input.envp());
    errors_ = ::testing::internal::GetCapturedStderr();
    started_ = started;
    return started;
  }
  void TearDown() override {
    if (started_) {
      // A test that leaves the engine running must also leave Znexitcode at 0, because shutdown
      // returns that code.
      EXPECT_EQ(ZnEngineShutdown(), 0);
    } else {
      ZnEngineReleaseAfterFailedStartup();
    }
    ZnErrorRef error;
    // Takes any error still pending, so that it doesn't reach the next test; the caught error is
    // owned here and must be released.
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    // The doubles go after the engine has let go, since shutdown and release still call through
    // their hooks.
    ObjectsDoubleRemove();
    ScriptDoubleRemove();
  }
  std::string EnginePath() const { return Text(Znenginepath); }

  ScriptDouble script_;
  ObjectsDouble objects_;
  std::string errors_;
  bool started_ = false;
};

// A switch that needs a value fails when the value is missing, as "-u -d" shows, or unfit:
// "-display" refuses "-x" for its leading dash, and "-v" refuses both "12a" and "-12".
TEST_F(EngineStartupTest, BadSwitchesFailWithTheirMessage) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"-u", "-d"}, "bad display name"},       {{"-display", "-x"}, "bad display name"},
      {{"-v", "12a"}, "bad visual id"},          {{"-visualid"}, "bad visual id"},
      {{"-v", "-12"}, "bad visual id"},          {{"-g"}, "bad geometry"},
      {{"stack", "-geometry"}, "bad geometry"},
  };
  for (const Case& c : cases) {
    StartupInput input(c.arguments, {});
    EXPECT_FALSE(Start(input)) << c.message;
    // The message is prefixed with the engine's path, so Znenginepath must already be set when
    // switches are parsed and must survive the failure until this line reads it.
    EXPECT_EQ(errors_, EnginePath() + ": " + c.message + "\n");
    // Each failed start is released before the next case begins; TearDown then releases once more
    // after the last, so the release has to stand being repeated.
    ZnEngineReleaseAfterFailedStartup();
  }
}

TEST_F(EngineStartupTest, SwitchesSetTheirGlobals) {
  StartupInput input({"-u", "-f", "-m", "-n", "-x", "-s", "+s", "-v", "12", "-d", "host:0"}, {});
  ASSERT_TRUE(Start(input)) << errors_;
  EXPECT_EQ(errors_, "");
  EXPECT_TRUE(Znnoui);
  EXPECT_TRUE(Znsecuremode);
  EXPECT_EQ(Znsecurityflags, 1023u);
  EXPECT_FALSE(Znmmapfiles);
  EXPECT_TRUE(Znnopixmaps);
  EXPECT_EQ(Znvisualid, 12);
  EXPECT_EQ(Text(Zndisplayname), "host:0");
  // "12" and "host:0" were taken as the values of "-v" and "-d" and the rest as switches, so none
  // of them is counted as a plain argument.
  EXPECT_EQ(Global("$#"), "1");  // only "$0"
}

TEST_F(EngineStartupTest, PlainArgumentsBecomeDollarGlobals) {
  // "-g" eats the next argument even when it looks like a switch; "-h" is
  // ordinary because "$0" exists; "-i", "-p" and "-w" are unknown switches.
  StartupInput input({"stack1", "-u", "stack2", "-g", "-x", "-h", "-i"}, {});
  ASSERT_TRUE(Start(input)) << errors_;
  EXPECT_EQ(errors_, "");
  EXPECT_EQ(Global("$0"), "/opt/kestrova/bin/kestrova");
  EXPECT_EQ(Global("$1"), "stack1");
  EXPECT_EQ(Global("$2"), "stack2");
  EXPECT_EQ(Global("$3"), "-h");
  EXPECT_EQ(Global("$4"), "-i");
  EXPECT_EQ(Global("$5"), "<none>");
  // The count includes "$0": the path, "stack1", "stack2", "-h" and "-i" make 5, while "-u" and
  // the pair "-g -x" are taken out.
  EXPECT_EQ(Global("$#"), "5");
  EXPECT_TRUE(Znnoui);
  EXPECT_EQ(Znstartstackcount, 5);
  // The command-line service has the plain arguments, argument 0 as name.
  ZnProperListRef arguments;
  ASSERT_TRUE(ZnSCommandLineGetArguments(&arguments));
  Held held(arguments);
  ASSERT_EQ(ZnProperListGetLength(arguments), 4u);
  EXPECT_EQ(Text(ZnProperListFetchElementAtIndex(arguments, 0)), "stack1");
  // The command name and arguments of the script functions.
  EXPECT_EQ(Text(Zncommandname), "/opt/kestrova/bin/kestrova");
  // The script-level argument list is unfiltered: it keeps all seven arguments after the path,
  // switches included, unlike the four that the command-line service returns.
  EXPECT_EQ(ZnArrayGetCount(Zncommandarguments), 7u);
}

TEST_F(EngineStartupTest, ThreeArgumentsGiveACountOfThree) {
  StartupInput input({"stack1", "-u", "stack2"}, {});
  ASSERT_TRUE(Start(input));
  EXPECT_EQ(Global("$#"), "3");
}

// With all three answers false, the same kind of input that fills the globals elsewhere leaves an
// empty command name, an empty argument array and no environment array at all.
TEST_F(EngineStartupTest, AModeThatKeepsNothingGetsNoArgumentsOrEnvironment) {
  static const ZnEngineModeHooks kKeepsNothing = {
      .should_parse_switches = [] { return false; },
      .should_keep_arguments = [] { return false; },
      .should_expose_environment = [] { return false; },
  };
  ZnEngineSetModeHooks(&kKeepsNothing);
  StartupInput input({"stack1", "-u"}, {"HOME=/home/u"});
  bool started = Start(input);
  // The hooks are taken out before the assertion, because a failing ASSERT returns at once and
  // would leave them installed for later tests.
  ZnEngineSetModeHooks(nullptr);
  ASSERT_TRUE(started) << errors_;
  EXPECT_EQ(Text(Zncommandname), "");
  EXPECT_EQ(ZnArrayGetCount(Zncommandarguments), 0u);
  EXPECT_EQ(Znenvironment, nullptr);
}

// The environment lands in two places with different rules. Znenvironment stores each name, while
// a "$" global is made only for an entry that has "=" and a name that is a single token. So
// "1ABC=x" is stored without a global, and "FOO" is stored as empty without one, but "E=" gets an
// empty global.
TEST_F(EngineStartupTest, EnvironmentBecomesGlobalsWhenNamesAreTokens) {
  StartupInput input({"-u"}, {"Path=a", "PATH=b", "1ABC=x", "A B=y", "#x=1", "FOO", "HOME=/home/u", "E=",
                              "EQ=a=b"});
  ASSERT_TRUE(Start(input)) << errors_;
  struct Case {
    const char* name;
    const char* stored;  // in Znenvironment, caseless; null: absent
    const char* global;  // "$name"
  };
  const Case cases[] = {
      {"PATH", "a", "a"},       {"path", "a", "a"},           {"1ABC", "x", "<none>"},
      {"A B", "y", "<none>"},   {"#x", "1", "<none>"},        {"FOO", "", "<none>"},
      {"HOME", "/home/u", "/home/u"}, {"E", "", ""},          {"EQ", "a=b", "a=b"},
  };
  ASSERT_NE(Znenvironment, nullptr);
  EXPECT_FALSE(ZnArrayIsMutable(Znenvironment));
  // Nine entries give eight names: "Path" and "PATH" are one caseless key, and the first value,
  // "a", wins over "b".
  EXPECT_EQ(ZnArrayGetCount(Znenvironment), 8u);
  for (const Case& c : cases) {
    ZnValueRef value = nullptr;
    Held name(MakeName(c.name));
    ASSERT_TRUE(ZnArrayFetchValue(Znenvironment, false, static_cast<ZnNameRef>(name.get()), &value)) << c.name;
    EXPECT_EQ(Text(value), c.stored) << c.name;
    EXPECT_EQ(Global((std::string("$") + c.name).c_str()), c.global) << c.name;
  }
  EXPECT_FALSE(Znsecuremode);
}

// The name is matched without regard to case, and only the first character of the value counts:
// "0x" leaves secure mode off, while "1", an empty value and a missing "=" turn it on.
TEST_F(EngineStartupTest, NoFilesTurnsSecureModeOnUnlessItBeginsWithZero) {
  struct Case {
    const char* entry;
    bool secure;
  };
  const Case cases[] = {{"ZnNOFILES=0x", false}, {"ZnNOFILES=0", false}, {"znnofiles=1", true},
                        {"ZnNOFILES=", true},    {"ZnNOFILES", true},    {"OTHER=1", false}};
  for (const Case& c : cases) {
    StartupInput input({"-u"}, {c.entry});
    ASSERT_TRUE(Start(input)) << c.entry;
    EXPECT_EQ(Znsecuremode, c.secure) << c.entry;
    EXPECT_EQ(Znsecurityflags, c.secure ? 1023u : 0u) << c.entry;
    EXPECT_EQ(ZnEngineShutdown(), 0);
    // The engine is already down, so TearDown must not shut it down a second time.
    started_ = false;
  }
}

// The second run shows that shutdown puts back enough for a fresh start: a pointer left set or a
// global left behind by run 0 would fail the checks at the end of the loop.
TEST_F(EngineStartupTest, StartsAndShutsDownTwiceLeavingNothing) {
  for (int run = 0; run < 2; ++run) {
    StartupInput input({"-u", "stack"}, {"HOME=/x"});
    ASSERT_TRUE(Start(input)) << run;
    EXPECT_NE(Znscreen, nullptr);
    EXPECT_NE(Zndispatcher, nullptr);
    EXPECT_EQ(Zndispatcher, objects_.dispatcher);
    EXPECT_TRUE(script_.engine_variables);
    EXPECT_EQ(Global("msg"), "<null>");
    EXPECT_NE(Znprinter, nullptr);
    EXPECT_NE(Znversionname, nullptr);
    EXPECT_EQ(Text(Znfiletype), "ttxtTEXT");
    EXPECT_EQ(Text(Znstackfiletype), "QuorRSTK");
    EXPECT_EQ(Text(Znserialcontrolstring), "baud=9600 parity=N data=8 stop=1");
    EXPECT_TRUE(Znbyteswap);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Zntrue.chars), Zntrue.length), "true");
    // A different code for each run, 3 and then 4, shows that shutdown returns the current value
    // and not one kept from the run before.
    Znexitcode = 3 + run;
    EXPECT_EQ(ZnEngineShutdown(), 3 + run);
    started_ = false;
    EXPECT_EQ(Znscreen, nullptr);
    EXPECT_EQ(Zndispatcher, nullptr);
    EXPECT_EQ(Znenvironment, nullptr);
    EXPECT_EQ(Znenglishlocale, nullptr);
    EXPECT_EQ(Znversionname, nullptr);
    EXPECT_EQ(Zntooltip.GetHandle(), nullptr);
    EXPECT_EQ(Znprinter, nullptr);
    EXPECT_EQ(objects_.dispatcher, nullptr);
    EXPECT_FALSE(script_.engine_variables);
    EXPECT_TRUE(script_.globals.empty());
  }
}

// A nonzero answer from the mode's start_project, here 2, makes start-up fail although the objects
// have been made by then.
TEST_F(EngineStartupTest, AFailingModeStartupFailsStartup) {
  static const ZnEngineModeHooks kFailingMode = {.start_project = [] { return int32_t{2}; }};
  ZnEngineSetModeHooks(&kFailingMode);
  StartupInput input({"-u"}, {});
  EXPECT_FALSE(Start(input));
  ZnEngineSetModeHooks(nullptr);
  // What start-up made goes with the failure: the dispatcher too.
  ZnEngineReleaseAfterFailedStartup();
  EXPECT_EQ(objects_.dispatcher, nullptr);
}

// Without "-u" the display opens while the global objects are made; when
// none opens start-up fails, with the reason left for the mode's report
// and nothing printed by the engine itself.
TEST_F(EngineStartupTest, AWindowedStartFailsWhenNoDisplayOpens) {
  const char* caller_display = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may go stale once setenv changes the variable.
  const std::string saved = caller_display == nullptr ? "" : caller_display;
  struct Case {
    std::vector<std::string> arguments;
    const char* display;  // DISPLAY
    const char* reason;
  };
  // No X server answers on display 6583.
  const Case cases[] = {
      {{"-display", ":6583"}, "", "cannot open display :6583"},
      {{"-d", ":6583", "stack"}, ":0", "cannot open display :6583"},
      {{}, ":6583", "cannot open display :6583"},
      {{"stack"}, "", "cannot open display: DISPLAY is not set"},
  };
  for (const Case& c : cases) {
    setenv("DISPLAY", c.display, 1);
    StartupInput input(c.arguments, {});
    EXPECT_FALSE(Start(input)) << c.reason;
    EXPECT_EQ(script_.result == nullptr ? "" : Text(script_.result), c.reason);
    // The double owns a count of the result, so the test releases it and then clears the field; a
    // pointer left there would be released again by the next store.
    ZnValueRelease(script_.result);
    script_.result = nullptr;
    EXPECT_EQ(errors_, "");
    ZnEngineReleaseAfterFailedStartup();
  }
  // An unset variable and an empty one differ, so the caller's DISPLAY is removed again if it was
  // not there before.
  if (caller_display == nullptr) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", saved.c_str(), 1);
  }
}

// The globals set first get values unlike their defaults, so their checks can't pass on untouched
// state; the others are compared with their defaults alone. No double is installed, so the
// clearing and the release are run without any script or object hooks.
TEST(EngineClearGlobalsTest, ResetsEveryGlobalToItsDefault) {
  Znquit = 1;
  Znexitcode = 9;
  Znnoui = Znsecuremode = Znnopixmaps = true;
  Znsecurityflags = 5;
  Znmmapfiles = false;
  Znargcount = 4;
  Zntool = 7;
  Zngrid = false;
  Zngridsize = 1;
  Zntwelvehourtime = false;
  Znrecursionlimit = 5;
  Znlockmessages = Znexittotop = Znabort = true;
  Zndeferredwork = 5;
  Znlinkcolor = {1, 2, 3};
  Znrecordcompression[0] = 'x';
  ZnEngineClearGlobals();

  EXPECT_EQ(Znquit, 0u);
  EXPECT_EQ(Znexitcode, 0);
  EXPECT_FALSE(Znnoui || Znsecuremode || Znnopixmaps || Znlockmessages || Znexittotop || Znabort);
  EXPECT_EQ(Znsecurityflags, 0u);
  EXPECT_TRUE(Znmmapfiles);
  EXPECT_EQ(Znargcount, 0u);
  EXPECT_EQ(Zndeferredwork, 0u);
  EXPECT_EQ(Zntool, 1u);
  EXPECT_TRUE(Zngrid);
  EXPECT_TRUE(Zntwelvehourtime);
  EXPECT_EQ(Zngridsize, 4u);
  EXPECT_EQ(Znrecursionlimit, 400000u);
  EXPECT_EQ(Znidlerate, 200u);
  EXPECT_EQ(Znextendkey, 5u);
  EXPECT_DOUBLE_EQ(Znscreengamma, 2.2);
  EXPECT_EQ(Znpenpattern, 136u);
  EXPECT_EQ(Znbrushpattern, 136u);
  EXPECT_EQ(Znhilitecolor.blue, 0x8080);
  EXPECT_EQ(Znlinkcolor.red, 0);
  EXPECT_EQ(Znlinkcolor.green, 0);
  EXPECT_EQ(Znlinkcolor.blue, 0xEFBE);
  EXPECT_EQ(Znlinkhilitecolor.red, 0xFFFF);
  EXPECT_EQ(Znlinkvisitedcolor.red, 0x5144);
  EXPECT_EQ(Znlinkvisitedcolor.green, 0x1861);
  EXPECT_EQ(Znlinkvisitedcolor.blue, 0x8038);
  EXPECT_STREQ(Znrecordcompression, "raw ");
  EXPECT_STREQ(Znrecordinput, "dflt");
  EXPECT_DOUBLE_EQ(Znrecordrate, 22.05);
  EXPECT_EQ(Znrecordformat, 13u);
  EXPECT_DOUBLE_EQ(Znsockettimeout, 10.0);
  EXPECT_EQ(Znstackfileversion, 8100u);
  EXPECT_EQ(Znlookandfeel, 2u);
  EXPECT_EQ(Znbrush, 108u);
  EXPECT_EQ(Znspray, 134u);
  EXPECT_EQ(Zneraser, 102u);
  EXPECT_EQ(Znuserlevel, 8u);
  EXPECT_EQ(Zneffectrate, 2000u);
  EXPECT_EQ(Zntooltipdelay, 500u);
  EXPECT_DOUBLE_EQ(Znwaitdeadline, 60.0);
  EXPECT_EQ(ZnStringGetLength(Znfiletype), 0u);
  // Clearing twice holds nothing twice.
  ZnEngineClearGlobals();
  ZnEngineReleaseGlobalsForShutdown();
}

}  // namespace
