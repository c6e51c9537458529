// Scripts parsed on demand and the reports of failures: "scriptParsingError"
// once per script change, the standard-error line without a user interface,
// and "errorDialog" queued with one.
#include <string>

#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "objects_test_support.h"

namespace {

using objects_test::ErrorText;
using objects_test::Logged;
using objects_test::ObjectsTest;

// Puts small scripts on the fixture's stack, card and button, sends messages and reads the outcome
// from the script log, the two global error lists, the screen's pending messages or captured
// standard error. A script that does not parse leads to a message up the path, while a failure at
// run time ends as a printed line or as a queued errorDialog, depending on Znnoui. A surrounding
// try or a script's send keeps the errors in the list instead. The queue belongs to the screen, so
// tests that look at it call MakeScreen first.
const char* const kLogParsingErrors = "on scriptParsingError e\n  put e & \"|\" after gLog\nend scriptParsingError\n";

class ScriptReportsTest : public ObjectsTest {};

TEST_F(ScriptReportsTest, AScriptThatDoesNotParseIsReportedOncePerChange) {
  // The card is behind the button in the message path and catches its report. The handler ends
  // each report with "|", so a first bar that is also the last character means exactly one report.
  fixture::SetScript(path().card, Logged(kLogParsingErrors));
  fixture::SetScript(path().button, "on mouseUp\n  put 1 +\nend mouseUp\n");
  // A script that failed to parse has no handlers, so the message counts as not handled and not as
  // an error.
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  // The second send must not report again; the parse-failed bit checked below records that this
  // script was already tried.
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  std::string once = Log();
  // The parser's errors, then error 1 naming the object by its long id.
  EXPECT_NE(once.find("\n1,0,0,button id 1003 of card id 1002 of stack \"x\"|"), std::string::npos) << once;
  EXPECT_EQ(once.find('|'), once.size() - 1) << once;
  EXPECT_NE(path().button->GetHandlerBits() & kZnHandlerBitParseFailed, 0);
  EXPECT_EQ(path().button->GetHandlerList(), nullptr);
  // The errors have gone out with the report and must not linger for the next parse.
  EXPECT_EQ(Znparseerrors->Count(), 0u);
  // A new script is parsed again (the script property forces the parse).
  ClearLog();
  fixture::SetScript(path().button, "on mouseUp\n  if\nend mouseUp\n");
  // This parse and the send after it must together add a single report to the cleared log.
  EXPECT_FALSE(path().button->ParseScript(true, true));
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  std::string again = Log();
  EXPECT_EQ(again.find('|'), again.size() - 1) << again;
}

TEST_F(ScriptReportsTest, ATemplateNeverParsesItsScript) {
  // Belongs to no stack or card. Its text could not parse, so the true result below shows that the
  // parser was not run at all.
  fixture::Control orphan;
  fixture::SetScript(&orphan, "on mouseUp\n  this does not parse\n");
  EXPECT_TRUE(orphan.ParseScript(true, false));
  EXPECT_EQ(orphan.GetHandlerList(), nullptr);
  EXPECT_EQ(orphan.GetHandlerBits(), 0);
  Held name(MakeName("mouseUp"));
  // Neither sending nor looking up the handler may start a parse later on.
  EXPECT_EQ(orphan.HandleMessage(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), nullptr, &orphan),
            kZnExecStatusNotHandled);
  EXPECT_EQ(orphan.FindHandler(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get())), nullptr);
}

TEST_F(ScriptReportsTest, TheFrequentMessagesAScriptHandlesAreNoted) {
  struct Row {
    const char* script;
    uint8_t bits;
  };
  // The before and after handlers count as much as plain ones, while a private command or a
  // function of the same name sets no bit.
  const Row rows[] = {
      {"private command idle\nend idle\n", 0},
      {"before idle\nend idle\n", kZnHandlerBitIdle},
      {"after mouseWithin\nend mouseWithin\non mouseStillDown\nend mouseStillDown\n",
       kZnHandlerBitMouseWithin | kZnHandlerBitMouseStillDown},
      {"on openControl\nend openControl\non preOpenControl\nend preOpenControl\n"
       "on closeControl\nend closeControl\non resizeControl\nend resizeControl\n",
       kZnHandlerBitOpenControl | kZnHandlerBitPreOpenControl | kZnHandlerBitCloseControl | kZnHandlerBitResizeControl},
      {"function idle\nend idle\n", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    fixture::SetScript(path().button, row.script);
    EXPECT_TRUE(path().button->ParseScript(false, true));
    // All rows use the same button, so the last row's 0 also shows that the four bits of the row
    // before it were dropped.
    EXPECT_EQ(path().button->GetHandlerBits(), row.bits);
  }
}

TEST_F(ScriptReportsTest, AnOpenObjectThatHandlesIdleGetsItAfterTheIdleRate) {
  // Made before the button opens, since the queued idle message needs a screen to hold it.
  ZnScreen* screen = MakeScreen();
  fixture::SetScript(path().button, "on idle\nend idle\n");
  path().button->Open();
  ASSERT_TRUE(path().button->ParseScript(false, true));
  ZnPendingMessages& pending = screen->PendingMessages();
  ASSERT_EQ(pending.Count(), 1u);
  ZnPendingMessageInfo info;
  ASSERT_TRUE(pending.GetInfo(0, &info));
  EXPECT_EQ(info.target, path().button);
  EXPECT_EQ(objects_test::ValueText(info.name), "idle");
  // Znidlerate is in milliseconds and the queue's time in seconds, hence the division. The 0.05
  // allows for the time that passes between queueing and this check.
  EXPECT_NEAR(info.time - ZnScreenGetCurrentTime(), Znidlerate / 1000.0, 0.05);
  path().button->Close();
}

TEST_F(ScriptReportsTest, WithoutAUserInterfaceEveryFailedSendPrintsOneLine) {
  Held path_text(MakeString("/opt/kestrova/kestrova"));
  // A borrowed pointer into path_text, which is why it is set back to null before the test ends
  // and the string is released.
  Znenginepath = static_cast<ZnStringRef>(path_text.get());
  fixture::SetScript(path().button,
                     "on mouseUp\n  put \"a\" into v\n  add 1 to v\nend mouseUp\n"
                     "on mouseDown\n  nosuchcommand\nend mouseDown\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusError);
  EXPECT_EQ(Send(path().button, "mouseDown"), kZnExecStatusError);
  std::string printed = testing::internal::GetCapturedStderr();
  Znenginepath = nullptr;
  EXPECT_EQ(printed,
            "/opt/kestrova/kestrova: Script execution error at line 3, column 1 in button id 1003\n"
            "/opt/kestrova/kestrova: Script execution error at line 6, column 1 in button id 1003\n");
  // Printing used up the errors and the error object, so each failure starts from an empty list
  // and prints one line only.
  EXPECT_EQ(Znexecerrors->Count(), 0u);
  EXPECT_EQ(Znerrorobject.Get(), nullptr);
}

TEST_F(ScriptReportsTest, WithAUserInterfaceAFailedEngineSendQueuesOneErrorDialog) {
  // Switches from the printed line to the queued dialog; the send itself still returns the error.
  Znnoui = false;
  ZnScreen* screen = MakeScreen();
  fixture::SetScript(path().button, "on mouseUp\n  nosuchcommand\nend mouseUp\n");
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusError);
  ZnPendingMessages& pending = screen->PendingMessages();
  ASSERT_EQ(pending.Count(), 1u);
  ZnPendingMessageInfo info;
  ASSERT_TRUE(pending.GetInfo(0, &info));
  // Queued, not sent, for the innermost object that failed.
  EXPECT_EQ(info.target, path().button);
  EXPECT_EQ(objects_test::ValueText(info.name), "errorDialog");
  EXPECT_EQ(info.parameter_count, 1u);
  EXPECT_EQ(Znexecerrors->Count(), 0u);
  // Inside a try, or from a script's send, nothing is queued.
  Zntrydepth = 1;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusError);
  Zntrydepth = 0;
  Znexecerrors->Clear();
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(path().button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false),
            kZnExecStatusError);
  // Still the one message from the first send; neither of the two later failures added another.
  EXPECT_EQ(pending.Count(), 1u);
  EXPECT_NE(Znexecerrors->Count(), 0u);
}

TEST_F(ScriptReportsTest, TheErrorDialogOwnerReceivesTheReportWithTheParseErrors) {
  Znnoui = false;
  ZnScreen* screen = MakeScreen();
  // With an owner set, the report goes to the stack even though the button failed.
  Znerrordialogtarget.Set(path().stack);
  Znexecerrors->Add(573, 2, 1, nullptr);
  // The pending parse error is what adds the second parameter; the test above, with execution
  // errors alone, gets one.
  Znparseerrors->Add(166, 4, 3, nullptr);
  // Called directly, with both lists filled by hand, so no script has to fail first. Both must be
  // empty afterwards.
  ZnEngineReportExecutionError(path().button);
  ZnPendingMessageInfo info;
  ASSERT_TRUE(screen->PendingMessages().GetInfo(0, &info));
  EXPECT_EQ(info.target, path().stack);
  EXPECT_EQ(info.parameter_count, 2u);
  EXPECT_EQ(Znparseerrors->Count(), 0u);
  EXPECT_EQ(Znexecerrors->Count(), 0u);
}

TEST_F(ScriptReportsTest, ADueErrorDialogThatFailsIsNotReportedAgain) {
  Znnoui = false;
  ZnScreen* screen = MakeScreen();
  // Both handlers fail in the same way, so only the message name can explain the different
  // outcome.
  fixture::SetScript(path().button,
                     "on errorDialog\n  nosuchcommand\nend errorDialog\n"
                     "on later\n  nosuchcommand\nend later\n");
  ZnPendingMessages& pending = screen->PendingMessages();
  Held error_dialog(MakeName("errorDialog"));
  Held later(MakeName("later"));
  // Reporting this failure would queue another errorDialog for the same broken handler, and that
  // would repeat without end.
  path().button->DeliverPendingMessage(static_cast<ZnNameRef>(error_dialog.get()), nullptr);
  EXPECT_EQ(pending.Count(), 0u);
  path().button->DeliverPendingMessage(static_cast<ZnNameRef>(later.get()), nullptr);
  // Any other due message that fails is reported as usual.
  EXPECT_EQ(pending.Count(), 1u);
}

TEST_F(ScriptReportsTest, ADueMessageNobodyHandlesRunsAsText) {
  // "put" is nobody's handler: the message and its parameter run as
  // statements in the button ("msg" is the engine's global; with a user
  // interface it is not shown on standard output).
  Znnoui = false;
  Held name(MakeName("put"));
  ZnMessageParameter* values = nullptr;
  Held text(MakeString("\"ran as text\" into msg"));
  // Name and parameter together form the statement: put "ran as text" into msg.
  ASSERT_TRUE(ZnMessageParameterAppend(&values, text.get()));
  path().button->DeliverPendingMessage(static_cast<ZnNameRef>(name.get()), values);
  // Delivery leaves the parameter list with the caller, who frees it.
  ZnMessageParametersFree(values);
  ZnVariable* message = ZnGlobalVariableFindByCString("msg");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(objects_test::ValueText(message->GetValue()), "ran as text");
}

TEST_F(ScriptReportsTest, TextRunsInTheObjectsContextAndLeavesItsScriptAlone) {
  fixture::SetScript(path().button, Logged("on mouseUp\n  put \"own\" into gLog\nend mouseUp\n"));
  // Parsed beforehand so that own is a real list; the same pointer afterwards proves that running
  // text did not replace it.
  ASSERT_TRUE(path().button->ParseScript(false, false));
  ZnHandlerList* own = path().button->GetHandlerList();
  // The text runs outside the button's handlers, so it has to declare gLog as global itself.
  Held text(MakeString("global gLog\nput \"text\" into gLog"));
  EXPECT_TRUE(path().button->ExecuteMessageText(static_cast<ZnStringRef>(text.get()), false));
  EXPECT_EQ(Log(), "text");
  EXPECT_EQ(path().button->GetHandlerList(), own);
  Held bad(MakeString("put 1 +"));
  // Here the text does not parse, in contrast to the one below, which parses and fails while
  // running. Both return false and leave their error list empty.
  EXPECT_FALSE(path().button->ExecuteMessageText(static_cast<ZnStringRef>(bad.get()), false));
  EXPECT_EQ(Znparseerrors->Count(), 0u);
  Held failing(MakeString("nosuchcommand"));
  EXPECT_FALSE(path().button->ExecuteMessageText(static_cast<ZnStringRef>(failing.get()), true));
  EXPECT_EQ(Znexecerrors->Count(), 0u);
}

TEST_F(ScriptReportsTest, EvaluatingText) {
  struct Row {
    const char* text;
    const char* value;
    int32_t status;
  };
  // A syntax error and an unknown function give the same text, including its final newline, so a
  // caller tells failure from a value by the status.
  const Row rows[] = {
      {"6 * 7", "42", kZnExecStatusNormal},
      {"1+", "Error parsing expression\n", kZnExecStatusError},
      {"nosuchfunction()", "Error parsing expression\n", kZnExecStatusError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ZnExecContext context(path().card, nullptr, nullptr);
    Held text(MakeString(row.text));
    Held value;
    path().button->EvaluateExpressionText(context, static_cast<ZnStringRef>(text.get()), value.out());
    EXPECT_EQ(objects_test::ValueText(value.get()), row.value);
    EXPECT_EQ(context.status, row.status);
    // The count of running handlers must return to 0 after a failed evaluation too, or the button
    // would still seem to be running.
    EXPECT_EQ(path().button->GetRunningHandlers(), 0u);
  }
}

TEST_F(ScriptReportsTest, AnEditRequestGoesToTheCurrentCard) {
  // The handler writes with "into", so each request replaces the log and no ClearLog is needed
  // between them.
  fixture::SetScript(path().card, Logged("on editScript what, where\n  put what & \"|\" & where into gLog\n"
                                         "end editScript\n"));
  // Without a position the second part is empty and the logged text ends in "|".
  path().button->SendEditScript(nullptr);
  EXPECT_EQ(Log(), "button id 1003 of card id 1002 of stack \"x\"|");
  Held position(MakeString("12"));
  // Even a request made on the stack, which is above the card, arrives at the card's handler.
  path().stack->SendEditScript(position.get());
  EXPECT_EQ(Log(), "stack \"x\"|12");
  // With this flag on the stack the long id of the button begins "card button" instead of
  // "button"; the rest is unchanged.
  path().stack->SetFlagBits(true, kZnStackFlagHcAddressing);
  path().button->SendEditScript(nullptr);
  EXPECT_EQ(Log(), "card button id 1003 of card id 1002 of stack \"x\"|");
}

}  // namespace
