// The debugger on the fixture's objects: the trace messages in order,
// breakpoints and watches (also as text), the error hook, the list of
// execution contexts, and the dormant state.
#include <algorithm>

#include "engine/call_extras.h"
#include "engine/constant_names.h"
#include "objects_test_support.h"
#include "runtime/debugging_ops.h"
#include "script/debugger.h"
#include "script/parameter.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// The debugger's scripts "let go" at once: the delivery's wait ends with
// "tracereturn" set, as a debugger's Continue button would set it.
bool LetGo(void*, double, int, bool* r_woken) {
  *r_woken = false;
  // The flag is a global, so whoever reads it after the wait needs nothing from the screen. It is
  // raised at each wait, which lets a run with several stops pass through all of them without a
  // pause.
  Zntracereturn = true;
  return true;
}

// "noteStepping": logs whether statement stepping is on where it runs.
bool HandlesNoteStepping(ZnNameRef name) { return ZnNameIsEqualToCaseless(name, ZnNAME("noteStepping")); }

// Reads the whole of gLog, adds one line and stores the text back, so its lines fall in order
// among those the scripts put after gLog. Without a gLog it writes nothing but still reports a
// normal status.
bool CallNoteStepping(ZnNameRef, ZnParameter*, int32_t* r_status) {
  ZnVariable* log = ZnGlobalVariableFindByCString("gLog");
  std::string text = log == nullptr ? "" : objects_test::ValueText(log->GetValue());
  text += ZnDebugIsActive() ? "stepping on\n" : "stepping off\n";
  if (log != nullptr) {
    Held value(MakeString(text.c_str()));
    log->SetValue(static_cast<ZnStringRef>(value.get()));
  }
  *r_status = kZnExecStatusNormal;
  return true;
}

// Lives as long as the program because it is registered by address; a test that registers it must
// unregister it with the same address before it ends.
const ZnExtensionHandlerCallbacks kNoteStepping = {HandlesNoteStepping, CallNoteStepping};

// The engine's constant names (the dialog stacks' names among them) for
// the length of a test, released again when the test made them.
class ConstantNames {
 public:
  // made_ is set in the initializer list, before the body runs. Read after the initialize call,
  // the name would exist in either case and the destructor could not tell whose names they are.
  ConstantNames() : made_(Znanswerdialogname == nullptr) { EXPECT_TRUE(ZnEngineInitializeConstantNames()); }
  ~ConstantNames() {
    // Names that existed before this object are left alone, since others may still hold them.
    if (made_) ZnEngineFinalizeConstantNames();
  }
  // A copy would carry made_ along, and both destructors would then finalize the names.
  ConstantNames(const ConstantNames&) = delete;
  ConstantNames& operator=(const ConstantNames&) = delete;

 private:
  // True when Znanswerdialogname was still null as the constructor began.
  bool made_;
};

// A debugger stack whose script is a front script and logs what it hears.
const char* const kDebuggerScript =
    "on trace pHandler, pLine, pColumn\n"
    "  put \"trace\" && pHandler && pLine & return after gLog\n"
    "end trace\n"
    "on traceBreak pHandler, pLine, pColumn, pCondition\n"
    "  put \"traceBreak\" && pHandler && pLine && pCondition & return after gLog\n"
    "end traceBreak\n"
    "on traceError pHandler, pLine, pColumn, pErrors\n"
    "  put \"traceError\" && pHandler && pLine && item 1 of line 1 of pErrors & return after gLog\n"
    "end traceError\n"
    "on traceDone\n"
    "  put \"traceDone\" & return after gLog\n"
    "end traceDone\n"
    "on updateVariable pLine, pName, pValue\n"
    "  put \"updateVariable\" && pLine && pName && pValue & return after gLog\n"
    "end updateVariable\n";

// Gives each test a reset debugger, a screen whose waits end through LetGo, and a front script
// that writes the debugger's messages to gLog. Tests compare that log as one string, so both the
// order and the number of messages count.
class DebuggerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    ZnDebugReset();
    // A message to the debugger is followed by a wait for it to let go. This hook has to be in
    // place before a test runs a script that can stop, or nothing would answer that wait.
    MakeScreen()->EventWait().SetSystemWait(&LetGo, nullptr);
    debugger_ = path().AddStack("debugger", Logged(kDebuggerScript));
    path().InsertFrontScript(debugger_);
    // Object descriptions start from the default stack, as they do while
    // the engine runs.
    Zndefaultstack.Set(path().stack);
  }
  // The globals that SetUp filled are emptied while the fixture's objects still exist; the base
  // class takes its turn last.
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    ZnDebugReset();
    ObjectsTest::TearDown();
  }

  // Breakpoints, watches and execution contexts name objects by this id in their text. The tests
  // build their expected text from it too, so no id is spelled out by hand.
  std::string LongId(ZnObject* object) { return objects_test::NameText(object, kZnPropertyLongId); }

  // Set by SetUp; kept so that a test can replace the debugger's script.
  ZnStack* debugger_ = nullptr;
};

// Takes over the caller's reference: the characters are copied, then the string is released. The
// variable passed in must not be read again until a getter has filled it anew.
std::string Text(ZnStringRef text) {
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

TEST_F(DebuggerTest, NothingTracedLeavesTheDebuggerDormant) {
  EXPECT_FALSE(ZnDebugIsActive());
  fixture::SetScript(path().button, "on run\n  put 1 into tA\nend run\n");
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  // Not even a traceDone is sent when no stepping took place.
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(ZnDebugIsActive());
}

TEST_F(DebuggerTest, ATracedStackSendsTraceForEachStatementThenTraceDone) {
  fixture::SetScript(path().button,
                     "on run\n"
                     "  put 1 into tA\n"
                     "  helper\n"
                     "end run\n"
                     "on helper\n"
                     "  put 2 into tB\n"
                     "end helper\n");
  // Tracing is chosen by stack, and the button lies in this one. The script's seven lines give the
  // expected numbers: "on run" is 1, the call of helper is 3, and helper spans 5 to 7.
  ZnCallExtrasSetObject(Zntracestack, path().stack, kZnCallExtraTraceStack);
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_EQ(Log(),
            "trace run 1\ntrace run 2\ntrace run 3\ntrace helper 5\ntrace helper 6\ntrace helper 7\n"
            "trace run 4\ntraceDone\n");
  // Stepping went on after each handled message, and ended with the handler.
  EXPECT_FALSE(ZnDebugIsTracing());
}

TEST_F(DebuggerTest, ATraceThatNobodyHandlesTurnsTracingOff) {
  path().InsertFrontScript(debugger_);
  // With its script emptied, the debugger stack has no trace handler left and the button has none
  // either, so the first trace message finds no taker.
  fixture::SetScript(debugger_, "");
  fixture::SetScript(path().button, "on run\n  put 1 into tA\n  put 2 into tB\nend run\n");
  ZnCallExtrasSetObject(Zntracestack, path().stack, kZnCallExtraTraceStack);
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_FALSE(ZnDebugIsTracing());
}

TEST_F(DebuggerTest, BreakpointsFireOnTheirLineAndRoundTripAsText) {
  // A stack file whose name holds a comma: the long id keeps it quoted.
  ZnStringRef file = nullptr;
  ASSERT_TRUE(ZnStringCreateWithCString("/tmp/a,b.kstack", &file));
  path().stack->SetFileName(file);
  ZnValueRelease(file);
  fixture::SetScript(path().button, "on run\n  put 1 into tA\n  put 2 into tB\nend run\n");
  // Read after the file name is set, so the id holds the comma. Splitting a breakpoint line at its
  // first comma would cut the id in two.
  std::string button = LongId(path().button);
  std::string text = button + ",3\n" + button + ",3,tA > 0\n" + button + ",0\nno such object,2";
  ZnExecContext context(path().button, nullptr, nullptr);
  Held value(MakeString(text.c_str()));
  ZnDebuggingSetBreakpoints(context, static_cast<ZnStringRef>(value.get()));
  EXPECT_TRUE(ZnDebugIsActive());
  EXPECT_EQ(ZnDebugBreakpointCount(), 2u);
  ZnStringRef listed = nullptr;
  ZnDebuggingGetBreakpoints(context, &listed);
  // Entries are joined by line breaks with none at the end, and one without a condition ends at
  // its line number.
  EXPECT_EQ(Text(listed), button + ",3\n" + button + ",3,tA > 0");

  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "traceBreak run 3 \ntraceBreak run 3 tA > 0\n");

  // Cleared for the object, the entries keep their places but list nothing.
  ZnDebugClearBreakpoints(path().button);
  EXPECT_EQ(ZnDebugBreakpointCount(), 2u);
  ZnDebuggingGetBreakpoints(context, &listed);
  EXPECT_EQ(Text(listed), "");
  ClearLog();
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "");
  ZnDebugClearBreakpoints(nullptr);
  EXPECT_FALSE(ZnDebugIsActive());
}

TEST_F(DebuggerTest, TheBreakpointCommandStopsInTheDebugger) {
  fixture::SetScript(path().button, "on run\n  breakpoint\n  put 1 into tA\nend run\n");
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  // The statement stops by itself, with no breakpoint listed and no stack traced. It has no
  // condition, hence the space at the end.
  EXPECT_EQ(Log(), "traceBreak run 2 \n");
}

TEST_F(DebuggerTest, AnErrorIsOfferedOnceAndTheErrorsOfTheUnwindingHandlersAreNotRecorded) {
  fixture::SetScript(path().button,
                     "on run\n"
                     "  breakpoint\n"
                     "  put 1 / 0 into tA\n"
                     "end run\n");
  // A breakpoint anywhere makes the debugger active: errors are offered.
  ZnExecContext context(path().button, nullptr, nullptr);
  Held value(MakeString((LongId(path().button) + ",99").c_str()));
  ZnDebuggingSetBreakpoints(context, static_cast<ZnStringRef>(value.get()));
  // Offering the error to the debugger does not swallow it: the sender still gets the error
  // status.
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusError);
  EXPECT_EQ(Log(), "traceBreak run 2 \ntraceError run 3 379\n");
  // The delivery emptied the list and the unwinding added nothing to it.
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "");
}

TEST_F(DebuggerTest, WatchesRoundTripAndAWatchOfNoObjectSeesOnlyGlobals) {
  fixture::SetScript(path().button,
                     "global gWatched\n"
                     "on run\n"
                     "  put 1 into gWatched\n"
                     "  put 2 into tLocal\n"
                     "  put 3 into gOther\n"
                     "end run\n");
  std::string button = LongId(path().button);
  // The fields are object, handler, variable and condition. The first line leaves object and
  // handler empty, which makes it a watch on a global; the third has two commas only.
  std::string text = ",,gWatched,\n" + button + ",run,tLocal,tLocal > 1\n" + button + ",,x";
  ZnExecContext context(path().button, nullptr, nullptr);
  Held value(MakeString(text.c_str()));
  ZnDebuggingSetWatchedVariables(context, static_cast<ZnStringRef>(value.get()));
  // The line without three commas ends the list.
  EXPECT_EQ(ZnDebugWatchCount(), 2u);
  ZnStringRef listed = nullptr;
  ZnDebuggingGetWatchedVariables(context, &listed);
  // The comma before the condition is written even when there is none, so the first watch keeps
  // its trailing comma.
  EXPECT_EQ(Text(listed), ",,gWatched,\n" + button + ",run,tLocal,tLocal > 1");
  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "updateVariable 3 gWatched 1\nupdateVariable 4 tLocal 2\n");
}

TEST_F(DebuggerTest, TheExecutionContextsListEveryRunningTextUpToAHundred) {
  // Each level runs the next through "do": the list grows by one each time,
  // and the getter's own context ends it.
  fixture::SetScript(path().button,
                     "on run pDepth\n"
                     "  if pDepth < 120 then do \"run \" & (pDepth + 1)\n"
                     "  if pDepth = 120 then probe\n"
                     "end run\n");
  // Static because the callbacks take no data pointer, and a member function of a local class
  // can't use the test's automatic variables.
  static std::string s_listed;
  struct Probe {
    static bool Handles(ZnNameRef name) { return ZnNameIsEqualToCaseless(name, ZnNAME("probe")); }
    static bool Call(ZnNameRef, ZnParameter*, int32_t* r_status) {
      uint32_t count = ZnExecContextStackCount();
      // The probe is called from a running handler, so the count is at least 1 and the subtraction
      // can't wrap.
      ZnExecContext* innermost = ZnExecContextStackAt(count - 1);
      ZnStringRef text = nullptr;
      ZnDebuggingGetExecutionContexts(*innermost, &text);
      s_listed = Text(text);
      *r_status = kZnExecStatusNormal;
      return true;
    }
  };
  static const ZnExtensionHandlerCallbacks kProbe = {Probe::Handles, Probe::Call};
  // Registered before the run, as the script calls probe at depth 120; the matching call below
  // removes it so later tests don't meet it.
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kProbe));
  ZnParameter depth;
  depth.SetNumber(1);
  EXPECT_EQ(path().button->SendMessage(ZnNAME("run"), &depth, true, false, false), kZnExecStatusNormal);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kProbe);
  // The last line has no line break after it, so the lines are one more than the breaks.
  size_t lines = std::count(s_listed.begin(), s_listed.end(), '\n') + 1;
  EXPECT_EQ(lines, 100u);
  EXPECT_EQ(s_listed.substr(0, s_listed.find('\n')), LongId(path().button) + ",run,2");
}

TEST_F(DebuggerTest, ADialogStackRunsWithSteppingOffAndSteppingComesBackAfterIt) {
  // The answer command finds its dialog stack through these names, so they must exist before the
  // script runs.
  ConstantNames names;
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kNoteStepping));
  fixture::SetScript(path().button,
                     "on run\n"
                     "  answer \"Hi\"\n"
                     "  noteStepping\n"
                     "  put it into tReply\n"
                     "end run\n");
  ZnStack* dialog = path().AddStack("Answer Dialog",
                                    Logged("on openStack\n"
                                           "  noteStepping\n"
                                           "  put \"opened\" & return after gLog\n"
                                           "  set the dialogData to \"OK\"\n"
                                           "  close stack \"Answer Dialog\"\n"
                                           "end openStack\n"),
                                    path().stack);
  path().AddCard(dialog, 5002, "");
  // A breakpoint in the dialog's script and one after the answer: only the
  // second one stops.
  const std::string text = LongId(dialog) + ",4\n" + LongId(path().button) + ",4";
  ZnExecContext context(path().button, nullptr, nullptr);
  Held value(MakeString(text.c_str()));
  ZnDebuggingSetBreakpoints(context, static_cast<ZnStringRef>(value.get()));
  // If the debugger were dormant here, "stepping off" in the dialog would prove nothing.
  ASSERT_TRUE(ZnDebugIsActive());

  EXPECT_EQ(Send(path().button, "run"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "stepping off\nopened\nstepping on\ntraceBreak run 4 \n");
  EXPECT_TRUE(ZnDebugIsActive());
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kNoteStepping);
}

TEST_F(DebuggerTest, SteppingComesBackWhenTheDialogStackFails) {
  ConstantNames names;
  fixture::SetScript(path().button,
                     "on run\n"
                     "  answer \"Hi\"\n"
                     "end run\n");
  // The dialog closes itself before it divides by zero, so the failure comes from a handler whose
  // stack is already closed.
  ZnStack* dialog = path().AddStack("Answer Dialog",
                                    "on openStack\n"
                                    "  close stack \"Answer Dialog\"\n"
                                    "  put 1 / 0 into tA\n"
                                    "end openStack\n",
                                    path().stack);
  path().AddCard(dialog, 5002, "");
  ZnExecContext context(path().button, nullptr, nullptr);
  Held value(MakeString((LongId(path().button) + ",99").c_str()));
  ZnDebuggingSetBreakpoints(context, static_cast<ZnStringRef>(value.get()));
  ASSERT_TRUE(ZnDebugIsActive());
  Send(path().button, "run");
  // Stepping has to be restored on the failing way out of the dialog as well as on the normal one.
  EXPECT_TRUE(ZnDebugIsActive());
}

}  // namespace
