// The Engine module's messages on the fixture's objects: pending messages
// of deleted objects, the cap on pending messages, the library list and the
// units of the waits.
#include <algorithm>
#include <vector>

#include "engine/message_parameters.h"
#include "objects_test_support.h"
#include "runtime/engine_messages.h"
#include "script/parameter.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// Releases the value after copying it. The cast checks nothing, so the caller must pass a value
// that is a string.
std::string Text(ZnValueRef text) {
  std::string result = AsciiText(static_cast<ZnStringRef>(text));
  ZnValueRelease(text);
  return result;
}

// The waits the screen was asked for, on a clock that jumps to the end of
// each wait at once.
double s_now = 1000.0;
std::vector<double> s_waits;
double FakeClock(void*) { return s_now; }
// Moves the clock on by just the time asked for, so the wait finds its end reached when this
// returns. With a clock that stood still it would keep asking.
bool RecordWait(void*, double seconds, int, bool* r_woken) {
  *r_woken = false;
  s_waits.push_back(seconds);
  s_now += seconds;
  return false;
}

class EngineMessagesTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    Zndefaultstack.Set(path().stack);
  }
  // The clock is set for the program rather than for one screen, so it is given back here;
  // otherwise the next test would run on s_now.
  void TearDown() override {
    ZnScreenSetClock(nullptr, nullptr);
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }
};

TEST_F(EngineMessagesTest, APendingMessageOfADeletedObjectIsDropped) {
  fixture::Control* doomed = path().AddControl(path().card, 1010, Logged("on arrive\n  put 1 after gLog\nend arrive\n"));
  ZnExecContext context(path().button, nullptr, nullptr);
  // Both messages have a delay of 0, so timing can't explain why one of them is missing later.
  ZnEngineExecSendInTime(context, ZnSTR("arrive"), doomed, 0, kZnTimeUnitTicks);
  ZnEngineExecSendInTime(context, ZnSTR("arrive"), path().button, 0, kZnTimeUnitTicks);
  ASSERT_EQ(context.status, kZnExecStatusNormal);
  path().DeleteControl(doomed);
  // The drain finishes the deletion while the message is still queued, which is the state this
  // test is about.
  ZnDeletionPoolDrain();
  // Only the message of the object that lives is listed and delivered.
  ZnValueRef list = nullptr;
  ZnEngineEvalPendingMessages(context, &list);
  std::string text = Text(list);
  // No line break means one entry at most; the search below shows that it is the button's.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0) << text;
  EXPECT_NE(text.find(",arrive,button id 1003 "), std::string::npos) << text;
  while (Znscreen->PendingMessages().Count() > 0) Znscreen->Wait(0, true, false);
  // The deleted control's handler would have written 1.
  EXPECT_EQ(Log(), "");
}

TEST_F(EngineMessagesTest, NoMessageIsQueuedBeyondTheCapOnPendingMessages) {
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  // Counts up from what is already queued, so the queue ends exactly at the limit.
  for (uint32_t i = pending.Count(); i < kZnPendingMessageScriptLimit; ++i) {
    ASSERT_TRUE(pending.AddMessageAt(path().button, ZnNAME("filler"), 1e9 + i, nullptr, nullptr));
  }
  ZnExecContext context(path().button, nullptr, nullptr);
  // A marker: the refused send must report its error without touching the result.
  ZnResultSetToCString("before");
  ZnEngineExecSendInTime(context, ZnSTR("oneTooMany 1"), path().button, 1, kZnTimeUnitSeconds);
  EXPECT_EQ(context.status, kZnExecStatusError);
  // The error's last item is the message name alone, without the parameter 1 that was sent with
  // it.
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "807,0,0,oneTooMany");
  EXPECT_EQ(pending.Count(), kZnPendingMessageScriptLimit);
  EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "before");
  // Takes the fillers out again before the fixture is torn down.
  pending.CancelMessagesForObject(path().button, nullptr, nullptr);
}

TEST_F(EngineMessagesTest, StartingALibraryTwiceKeepsOneEntryAtTheEnd) {
  ZnStack* first = path().AddStack("first", Logged("on libraryStack\n  put \"first\" after gLog\nend libraryStack\n"));
  ZnStack* second = path().AddStack("second", "");
  ZnExecContext context(path().button, nullptr, nullptr);
  ZnEngineExecStartUsingStack(context, first);
  ZnEngineExecStartUsingStackByName(context, ZnSTR("second"));
  // The third start moves "first" behind "second" instead of adding another entry.
  ZnEngineExecStartUsingStack(context, first);
  ZnStringRef names = nullptr;
  ZnEngineGetStacksInUse(context, &names);
  // The list is read from its end, so the stack started last comes first. Without the move this
  // would be "second", then "first".
  EXPECT_EQ(Text(names), "first\nsecond");
  // Each start tells the stack; the second's message reached the first
  // through the library list.
  EXPECT_EQ(Log(), "firstfirstfirst");
  ZnEngineExecStopUsingStackByName(context, ZnSTR("first"));
  ZnEngineGetStacksInUse(context, &names);
  EXPECT_EQ(Text(names), "second");
  ZnEngineExecStartUsingStackByName(context, ZnSTR("no such stack"));
  // A name that matches no stack sets the error status on the context.
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "568,0,0");
  (void)second;
}

TEST_F(EngineMessagesTest, WaitsConvertTheirUnitsWithTicksByDefault) {
  ZnScreenSetClock(&FakeClock, nullptr);
  Znscreen->EventWait().SetSystemWait(&RecordWait, nullptr);
  struct Case {
    double duration;
    uint32_t unit;
    double seconds;
  };
  // A tick is a sixtieth of a second: 30 ticks are 30 / 60 = 0.5 seconds and 30 milliseconds are
  // 0.03. Unit 0 falls back to ticks, so 6 gives 6 / 60 = 0.1.
  const Case cases[] = {{30, kZnTimeUnitTicks, 0.5},
                        {30, kZnTimeUnitMilliseconds, 0.03},
                        {2, kZnTimeUnitSeconds, 2.0},
                        {6, 0, 0.1}};
  ZnExecContext context(path().button, nullptr, nullptr);
  for (const Case& c : cases) {
    s_waits.clear();
    ZnEngineExecWaitFor(context, c.duration, c.unit, false);
    // One system wait per command, because RecordWait jumps straight to the end.
    ASSERT_EQ(s_waits.size(), 1u);
    EXPECT_NEAR(s_waits[0], c.seconds, 1e-9) << c.duration << " in unit " << c.unit;
  }
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

TEST_F(EngineMessagesTest, AWaitWithoutMessagesLeavesScriptMessagesPending) {
  fixture::SetScript(path().button, Logged("on arrive\n  put \"arrived\" after gLog\nend arrive\n"));
  ZnExecContext context(path().button, nullptr, nullptr);
  // No target is given, so the message goes to the context's object, the button.
  ZnEngineExecSendInTime(context, ZnSTR("arrive"), nullptr, 0, kZnTimeUnitTicks);
  // The message is already due, but the last argument keeps this wait from delivering it. The same
  // wait with true then does.
  ZnEngineExecWaitFor(context, 1, kZnTimeUnitMilliseconds, false);
  EXPECT_EQ(Log(), "");
  ZnEngineExecWaitFor(context, 1, kZnTimeUnitMilliseconds, true);
  EXPECT_EQ(Log(), "arrived");
}

}  // namespace
