// The event wait of the screen without windows.
#include "engine/event_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "engine/pending_messages.h"
#include "engine/run_loop.h"
#include "foundation/value.h"
#include "screen_test_support.h"
#include "test_values.h"

namespace {

// Drives the event wait with a fake clock and a fake sleeper, so that waits of seconds finish at
// once and give exact times. The clock reads s_now, and a sleep only moves s_now forward and
// records its length, so a test can check both when something happened and how the wait slept to
// get there. The fixture installs these fakes with pool-counting hooks before a test and removes
// the clock and hooks after it. The last tests put the real clock and system wait back, because a
// wake from another thread needs a wait that really blocks.
double s_now = 0.0;
double FakeClock(void*) { return s_now; }

// Sleeps by moving the injected clock on; records every sleep.
struct FakeSleeper {
  std::vector<double> sleeps;
};
// Reports no wake, so with this sleeper a wait ends only through passing time, delivered work or a
// quit. Moving s_now by exactly the requested seconds makes the next turn see the time the wait
// was aiming for.
bool FakeSystemWait(void* context, double seconds, int, bool* r_woken) {
  static_cast<FakeSleeper*>(context)->sleeps.push_back(seconds);
  s_now += seconds;
  *r_woken = false;
  return false;
}

// The depth of the deletion pools that waits push, and whether each push
// and pop was asked for a dispatching wait.
int s_pool_depth = 0;
std::vector<bool> s_pool_calls;
void PushPool(bool active) {
  s_pool_depth += 1;
  s_pool_calls.push_back(active);
}
void PopPool(bool active) {
  s_pool_depth -= 1;
  s_pool_calls.push_back(active);
}
// Needs static lifetime, because the fixture hands its address to the engine and takes it back
// only in TearDown.
const ZnEngineObjectsHooks kCountingPools = {.push_pool = PushPool, .pop_pool = PopPool};

class EventWaitTest : public ::testing::Test {
 protected:
  // The counters are cleared before the hooks go in, so they cover only pools pushed after that
  // point. If the notify queue fails to start, the ASSERT leaves SetUp early and the test body is
  // skipped.
  void SetUp() override {
    ASSERT_TRUE(ZnNotifyInitialize());
    s_pool_depth = 0;
    s_pool_calls.clear();
    ZnEngineSetObjectsHooks(&kCountingPools);
    ResetScreenTestState();
    // A start well above zero gives the tests absolute due times: 100.5 means half a second into
    // the wait.
    s_now = 100.0;
    ZnScreenSetClock(&FakeClock, nullptr);
    wait.SetSystemWait(&FakeSystemWait, &sleeper);
  }
  void TearDown() override {
    ZnEngineSetObjectsHooks(nullptr);
    ZnScreenSetClock(nullptr, nullptr);
    ResetScreenTestState();
    ZnNotifyFinalize();
  }

  // Counts over the whole log, so a test that cares only about later calls must remember
  // call_count first.
  uint32_t CountOperation(ScreenObjectOperation operation) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < g_screen_object_log.call_count; i += 1) {
      if (g_screen_object_log.calls[i].operation == operation) count += 1;
    }
    return count;
  }

  ScreenObjectDouble object;
  ZnPendingMessages messages;
  ZnObjectMoves moves;
  ZnRunloopActions actions;
  FakeSleeper sleeper;
  // Declared after the three objects it points to. Members are destroyed in reverse order, so the
  // wait goes before anything it refers to.
  ZnBaseEventWait wait{&messages, &moves, &actions};
};

void CountTurn(void* context) { *static_cast<uint32_t*>(context) += 1; }

// With no time to wait there is still exactly one turn, and the sleeper is not called even with a
// length of 0. A negative duration behaves like 0 and also ends as kDeadline.
TEST_F(EventWaitTest, AZeroOrNegativeWaitRunsOneTurn) {
  const double durations[] = {0.0, -5.0};
  for (double duration : durations) {
    uint32_t turns = 0;
    ZnRunloopActionRef action = nullptr;
    ASSERT_TRUE(actions.Add(&CountTurn, &turns, &action));
    EXPECT_FALSE(wait.Wait(duration, true, false));
    EXPECT_EQ(turns, 1u) << duration;
    EXPECT_TRUE(sleeper.sleeps.empty());
    EXPECT_EQ(wait.LastOutcome(), ZnWaitOutcome::kDeadline);
    EXPECT_EQ(Znwaitdepth, 0u);
    EXPECT_EQ(s_pool_depth, 0);
    // The action holds the address of turns, which dies at the end of this loop pass. Left
    // registered, it would write to a dead variable in the next pass.
    actions.Remove(action);
  }
}

TEST_F(EventWaitTest, AWaitPushesADeletionPoolAndPopsItWithItsDispatchFlag) {
  EXPECT_FALSE(wait.Wait(0.0, true, false));
  EXPECT_FALSE(wait.Wait(0.0, false, false));
  // One push and one pop per wait, both carrying that wait's own dispatch flag: true, true for the
  // first and false, false for the second.
  EXPECT_EQ(s_pool_calls, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(s_pool_depth, 0);
}

TEST_F(EventWaitTest, MessagesAreDeliveredAtTheirTimesWithinOneWait) {
  std::vector<double> delivered_at;
  // A lambda without captures converts to a plain function pointer. It can still read s_now, which
  // has static storage; the vector has to come in through the context.
  g_screen_object_log.after_delivery = [](void* context) {
    static_cast<std::vector<double>*>(context)->push_back(s_now);
  };
  g_screen_object_log.after_delivery_context = &delivered_at;
  Held late(MakeName("late"));
  Held early(MakeName("early"));
  // The later message is added first, so the delivery order shows that due time counts and not the
  // order of adding.
  ASSERT_TRUE(messages.AddMessageAt(&object, late.get(), 101.0, nullptr, nullptr));
  ASSERT_TRUE(messages.AddMessageAt(&object, early.get(), 100.5, nullptr, nullptr));
  EXPECT_FALSE(wait.Wait(2.0, true, false));
  EXPECT_EQ(delivered_at, (std::vector<double>{100.5, 101.0}));
  EXPECT_EQ(s_now, 102.0);
  // It slept up to each due time and then to the end, never spinning; after
  // a delivery it only looked (a sleep of 0) before the next turn.
  std::vector<double> sleeps;
  for (double sleep : sleeper.sleeps) {
    if (sleep != 0.0) sleeps.push_back(sleep);
  }
  EXPECT_EQ(sleeps, (std::vector<double>{0.5, 0.5, 1.0}));
  // Three real sleeps plus one sleep of 0 after each of the two deliveries.
  EXPECT_EQ(sleeper.sleeps.size(), 5u);
}

TEST_F(EventWaitTest, AnyEventEndsTheWaitAfterOneDelivery) {
  Held first(MakeName("first"));
  Held second(MakeName("second"));
  ASSERT_TRUE(messages.AddMessageAt(&object, first.get(), 100.5, nullptr, nullptr));
  // Both messages are due at the same moment, so only the any-event flag, the last argument of
  // Wait, can keep the second from going out in the same wait. It stays queued, and the clock
  // stops at 100.5 instead of running on to 110.
  ASSERT_TRUE(messages.AddMessageAt(&object, second.get(), 100.5, nullptr, nullptr));
  EXPECT_FALSE(wait.Wait(10.0, true, true));
  EXPECT_EQ(wait.LastOutcome(), ZnWaitOutcome::kHandled);
  EXPECT_EQ(s_now, 100.5);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kDeliverPendingMessage), 1u);
  EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(EventWaitTest, WithoutDispatchScriptMessagesWaitForALaterWait) {
  Held script(MakeName("scripted"));
  uint32_t id = 0;
  ASSERT_TRUE(messages.SendMessageInTime(&object, script.get(), 100.25, nullptr, &id));
  // This wait runs from 100 to 101, past the due time of 100.25, yet delivers nothing because
  // dispatch is off. The message is kept, and the next dispatching wait delivers it at once,
  // although it is overdue and that wait has no length.
  EXPECT_FALSE(wait.Wait(1.0, false, false));
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kDeliverPendingMessage), 0u);
  EXPECT_FALSE(wait.Wait(0.0, true, false));
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kDeliverPendingMessage), 1u);
}

TEST_F(EventWaitTest, QuitEndsTheWaitWithTrue) {
  ZnRunloopActionRef action = nullptr;
  // The action raises the quit flag during the first turn, and the wait checks it before sleeping,
  // so none of the 60 seconds is used.
  ASSERT_TRUE(actions.Add([](void*) { Znquit = 1; }, nullptr, &action));
  EXPECT_TRUE(wait.Wait(60.0, true, false));
  EXPECT_EQ(wait.LastOutcome(), ZnWaitOutcome::kQuit);
  EXPECT_TRUE(sleeper.sleeps.empty());
}

TEST_F(EventWaitTest, AMoveOfFourHundredPixelsEndsAfterTwoSeconds) {
  object.rect = {0, 0, 20, 20};
  void* block = nullptr;
  ASSERT_TRUE(ZnMemoryAllocate(2 * sizeof(ZnMovePoint), &block));
  auto* points = static_cast<ZnMovePoint*>(block);
  points[0] = {0, 0};
  points[1] = {400, 0};
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(&object, points, 2, &duration, false));
  ASSERT_EQ(duration, 2.0);

  // Exact turns at chosen times.
  struct Case {
    double time;
    int32_t x;
  };
  // The points place the centre of the 20 pixel wide object, so its left edge is 10 less. The
  // speed is 400 pixels in 2 seconds: at 100.5 the centre is at 100 and x is 90, at 101.0 it is
  // 200 and x is 190.
  const Case cases[] = {{100.5, 90}, {101.0, 190}, {101.5, 290}};
  for (const Case& c : cases) {
    s_now = c.time;
    wait.Wait(0.0, true, false);
    EXPECT_EQ(object.rect.x, c.x) << c.time;
  }
  // Nothing is sent to the object while it is still moving; the single message comes when the move
  // ends, as the count of 1 further down shows.
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 0u);

  // The rest in one wait: the wait wakes at the sync rate and the object
  // only moves forward until it stops at the end.
  uint32_t before = g_screen_object_log.call_count;
  EXPECT_FALSE(wait.Wait(1.0, true, false));
  EXPECT_TRUE(moves.IsEmpty());
  EXPECT_EQ(object.rect.x, 390);
  int32_t last_x = 290;
  for (uint32_t i = before; i < g_screen_object_log.call_count; i += 1) {
    const ScreenObjectCall& call = g_screen_object_log.calls[i];
    if (call.operation != ScreenObjectOperation::kApplyNewRect) continue;
    // Strictly greater, so a repeated position fails too. At 200 pixels a second, a step of 0.02
    // seconds moves the object 4 pixels.
    EXPECT_GT(call.rect.x, last_x);
    last_x = call.rect.x;
  }
  EXPECT_EQ(last_x, 390);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 1u);
  // While the object moved the wait woke at the sync rate; once it stopped,
  // the wait slept to its end in one go.
  ASSERT_GE(sleeper.sleeps.size(), 2u);
  for (size_t i = 0; i + 1 < sleeper.sleeps.size(); i += 1) EXPECT_LE(sleeper.sleeps[i], 0.02 + 1e-9) << i;
  // The wait runs from 101.5 to 102.5 and the move ends at about 102.0, which leaves nearly half a
  // second for the last sleep. The limit of 0.4 allows for a wake slightly after the end of the
  // move.
  EXPECT_GT(sleeper.sleeps.back(), 0.4);
}

// Real clock and poll(2) from here on.
class EventWaitThreadTest : public EventWaitTest {
 protected:
  // The base SetUp installs the fakes, so the null values must come after it to bring back the
  // real clock and wait.
  void SetUp() override {
    EventWaitTest::SetUp();
    ZnScreenSetClock(nullptr, nullptr);
    wait.SetSystemWait(nullptr, nullptr);
  }
};

std::atomic<bool> s_notified{false};
void Notified(void*) { s_notified = true; }

// The worker pauses for 20 ms so that the main thread is normally already blocked when the push
// arrives. Without a wake from the push, the test would hang for an hour. Either outcome is
// accepted, since the wait may count the push as a wake or as handled work.
TEST_F(EventWaitThreadTest, AWorkersPushWakesAWaitWhoseEndIsFarAway) {
  s_notified = false;
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ZnNotifyPush(&Notified, nullptr, false, false));
  });
  EXPECT_FALSE(wait.Wait(3600.0, true, true));
  worker.join();
  // It returned because of the push: the notification ran inside the wait.
  EXPECT_TRUE(s_notified.load());
  EXPECT_TRUE(wait.LastOutcome() == ZnWaitOutcome::kHandled || wait.LastOutcome() == ZnWaitOutcome::kWoken);
}

// Any-event is off here, so a delivery alone would not end the wait; the quit flag set after it
// does. A wait that is already asleep with nothing due has to notice the new message and shorten
// its sleep to the due time, 0.05 seconds after the worker reads the clock.
TEST_F(EventWaitThreadTest, AMessageAddedByAWorkerIsDeliveredAtItsTime) {
  // The delivery ends the otherwise hour-long wait by quitting.
  g_screen_object_log.after_delivery = [](void*) { Znquit = 1; };
  ZnNameRef name = ZnNAME("fromWorker");
  // The lambda captures locals by reference, which holds only because the thread is joined before
  // they go out of scope.
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(messages.AddMessageAt(&object, name, ZnScreenGetCurrentTime() + 0.05, nullptr, nullptr));
  });
  EXPECT_TRUE(wait.Wait(3600.0, true, false));
  worker.join();
  EXPECT_EQ(wait.LastOutcome(), ZnWaitOutcome::kQuit);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kDeliverPendingMessage), 1u);
  EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
