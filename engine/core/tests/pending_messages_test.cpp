// Pending messages, moves in progress, run-loop actions and signals.
#include "engine/pending_messages.h"

#include "engine/message_parameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/notify_queue.h"
#include "engine/run_loop.h"
#include "foundation/error.h"
#include "foundation/value.h"
#include "screen_test_support.h"
#include "test_values.h"

// Lets a test hold the lock itself and so force the path taken when it cannot be had. It stands
// outside the unnamed namespace, because a class of this name inside it would be a different type.
class ZnPendingMessagesTestAccess {
 public:
  static std::timed_mutex& Mutex(ZnPendingMessages& messages) { return messages.lock_; }
};

namespace {

// The time that the fake clock reports. Tests move it by hand, so due times can be compared with
// fixed numbers.
double s_now = 0.0;
double FakeClock(void*) { return s_now; }

// The notify queue is opened before each test and closed in TearDown. GoogleTest destroys the
// fixture's members after TearDown, so messages and object outlive the queue. As messages is
// declared after object, it is destroyed first.
class PendingMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnNotifyInitialize());
    ResetScreenTestState();
    // Starting at 100 leaves room for times already past: a message queued for 99.5 is due at
    // once, and one delayed by 250 milliseconds gets 100.25.
    s_now = 100.0;
    ZnScreenSetClock(&FakeClock, nullptr);
  }
  void TearDown() override {
    ZnScreenSetClock(nullptr, nullptr);
    ResetScreenTestState();
    ZnNotifyFinalize();
  }

  // The name of the message at the index as text.
  std::string NameAt(uint32_t index) {
    ZnPendingMessageInfo info;
    // An index past the end gives a readable mismatch instead of a read from an unfilled info.
    if (!messages.GetInfo(index, &info)) return "<none>";
    return NameText(info.name);
  }
  static std::string NameText(ZnNameRef name) {
    ZnStringRef string = ZnNameGetString(name);
    char* chars = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(ZnStringConvertToNative(string, &chars, &count));
    // The text is copied before the converted buffer, which the caller has to free, is given back.
    std::string text(chars, count);
    ZnMemoryDeallocate(chars);
    return text;
  }
  std::vector<std::string> DeliveredNames() {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < g_screen_object_log.call_count; i += 1) {
      const ScreenObjectCall& call = g_screen_object_log.calls[i];
      // The log holds other kinds of calls too, so deliveries are picked out. They stay in the
      // order in which they happened.
      if (call.operation == ScreenObjectOperation::kDeliverPendingMessage) names.push_back(NameText(call.name));
    }
    return names;
  }
  bool Handle(bool dispatch, double* r_deadline = nullptr) {
    double now = s_now;
    // 1e9 lies far beyond the times used here, so a deadline still at 1e9 afterwards means that no
    // message brought it down. The call gets a copy of the clock's time, so s_now itself stays as
    // the test set it.
    double deadline = 1e9;
    bool delivered = messages.HandlePendingMessages(&now, &deadline, dispatch);
    if (r_deadline != nullptr) *r_deadline = deadline;
    return delivered;
  }

  ScreenObjectDouble object;
  ZnPendingMessages messages;
};

// A new message goes behind those with an equal time. So b3, added after c, lands behind b2 at
// 5.0, and a2 lands behind a but ahead of b1.
TEST_F(PendingMessagesTest, EqualTimesKeepTheOrderOfAdding) {
  struct Case {
    const char* name;
    double time;
  };
  const Case adds[] = {{"b1", 5.0}, {"b2", 5.0}, {"a", 1.0}, {"c", 9.0}, {"b3", 5.0}, {"a2", 1.0}};
  for (const Case& add : adds) {
    Held name(MakeName(add.name));
    ASSERT_TRUE(messages.AddMessageAt(&object, name.get(), add.time, nullptr, nullptr));
  }
  const char* expected[] = {"a", "a2", "b1", "b2", "b3", "c"};
  ASSERT_EQ(messages.Count(), 6u);
  for (uint32_t i = 0; i < 6; i += 1) EXPECT_EQ(NameAt(i), expected[i]) << i;

  // Delivered in the same order, one per call.
  s_now = 10.0;
  // At time 10 all six messages are due, yet each call hands out just one. The seventh call finds
  // the array empty and returns false.
  for (uint32_t i = 0; i < 6; i += 1) {
    EXPECT_TRUE(Handle(true));
    EXPECT_EQ(DeliveredNames().size(), i + 1);
  }
  EXPECT_FALSE(Handle(true));
  std::vector<std::string> names = DeliveredNames();
  EXPECT_EQ(names, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST_F(PendingMessagesTest, OneDeliveryPerCallAndNowIsRenewed) {
  Held first(MakeName("first"));
  Held second(MakeName("second"));
  ASSERT_TRUE(messages.AddMessage(&object, first.get(), nullptr, nullptr));
  ASSERT_TRUE(messages.AddMessage(&object, second.get(), nullptr, nullptr));
  double now = 100.0;
  double deadline = 200.0;
  // Both messages were queued at 100.0. Moving the clock only now tells the renewed now, 100.25,
  // from the second message's due time, 100.0.
  s_now = 100.25;  // the clock moves on during delivery
  EXPECT_TRUE(messages.HandlePendingMessages(&now, &deadline, true));
  EXPECT_EQ(DeliveredNames(), std::vector<std::string>{"first"});
  EXPECT_EQ(now, 100.25);
  // The remaining message is due: the deadline comes down to its time.
  EXPECT_EQ(deadline, 100.0);
  EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(PendingMessagesTest, ParametersReachTheTarget) {
  Held name(MakeName("hello"));
  Held one(MakeString("one"));
  Held two(MakeString("two"));
  ASSERT_TRUE(messages.AddMessage(&object, name.get(), one.get(), two.get()));
  ASSERT_TRUE(messages.AddMessage(&object, name.get(), nullptr, two.get()));  // no first: none
  ASSERT_TRUE(Handle(true));
  ASSERT_TRUE(Handle(true));
  ASSERT_EQ(g_screen_object_log.call_count, 2u);
  EXPECT_EQ(g_screen_object_log.calls[0].parameter_count, 2u);
  // The references are compared, not the text: the target receives the very value that was queued.
  EXPECT_EQ(g_screen_object_log.calls[0].first_value, one.get());
  EXPECT_EQ(g_screen_object_log.calls[1].parameter_count, 0u);
}

TEST_F(PendingMessagesTest, WithoutDispatchScriptMessagesWaitAndIdleIsRescheduled) {
  Held script(MakeName("scriptMessage"));
  // Upper case here and lower case in the next test: the idle message is recognised in either.
  Held idle(MakeName("IDLE"));
  Held blink(MakeName("blink"));
  uint32_t id = 0;
  ASSERT_TRUE(messages.SendMessageInTime(&object, script.get(), 99.0, nullptr, &id));
  EXPECT_EQ(id, 1u);
  ASSERT_TRUE(messages.InsertPendingMessage(&object, idle.get(), 99.5, 0, nullptr));
  ASSERT_TRUE(messages.InsertPendingMessage(&object, blink.get(), 99.75, 0, nullptr));

  double deadline = 0.0;
  // Without dispatch the call passes over the script message at 99.0, moves idle from 99.5 to
  // 100.2, and delivers blink at 99.75. True stands for that one delivery.
  EXPECT_TRUE(Handle(false, &deadline));
  EXPECT_EQ(DeliveredNames(), std::vector<std::string>{"blink"});
  ASSERT_EQ(messages.Count(), 2u);
  EXPECT_EQ(NameAt(0), "scriptMessage");
  EXPECT_EQ(NameAt(1), "IDLE");
  ZnPendingMessageInfo info;
  ASSERT_TRUE(messages.GetInfo(1, &info));
  // The new time counts from the current 100.0, not from the old 99.5, which would give 99.7 and
  // leave the message still due.
  EXPECT_DOUBLE_EQ(info.time, 100.2);
  // A script message at the front keeps the deadline where it was.
  EXPECT_EQ(deadline, 1e9);

  // Nothing else is delivered, and the idle timer keeps its new time.
  EXPECT_FALSE(Handle(false));
  ASSERT_TRUE(messages.GetInfo(1, &info));
  EXPECT_DOUBLE_EQ(info.time, 100.2);
  EXPECT_EQ(DeliveredNames().size(), 1u);
}

// With a rate of 0, a rescheduled idle message is due again at 100.0. Two of them could take turns
// at the front for ever if the call kept on until nothing was due, so it has to return with both
// still waiting.
TEST_F(PendingMessagesTest, IdleWithNoIdleRateDoesNotLoop) {
  Znidlerate = 0;
  Held idle(MakeName("idle"));
  ASSERT_TRUE(messages.InsertPendingMessage(&object, idle.get(), 100.0, 0, nullptr));
  ASSERT_TRUE(messages.InsertPendingMessage(&object, idle.get(), 100.0, 0, nullptr));
  EXPECT_FALSE(Handle(false));
  EXPECT_EQ(messages.Count(), 2u);
}

// The first delay replaces the queued blink, whose parameter goes with it, and the third replaces
// the second message for the same object because BLINK matches blink. The other object's message
// at 100.1 is left alone, so two remain.
TEST_F(PendingMessagesTest, DelayMessageLeavesExactlyOne) {
  ScreenObjectDouble other;
  Held blink(MakeName("blink"));
  Held blink_upper(MakeName("BLINK"));
  Held value(MakeString("v"));
  ASSERT_TRUE(messages.AddMessage(&object, blink.get(), value.get(), nullptr));
  ASSERT_TRUE(messages.DelayMessage(&object, blink.get(), 500));
  ASSERT_TRUE(messages.DelayMessage(&other, blink.get(), 100));
  ASSERT_TRUE(messages.DelayMessage(&object, blink_upper.get(), 250));
  ASSERT_EQ(messages.Count(), 2u);
  uint32_t mine = 0;
  for (uint32_t i = 0; i < messages.Count(); i += 1) {
    ZnPendingMessageInfo info;
    ASSERT_TRUE(messages.GetInfo(i, &info));
    // The other object's message is earlier and sits in front, so the search goes by target and
    // not by a fixed index.
    if (info.target != &object) continue;
    mine += 1;
    EXPECT_DOUBLE_EQ(info.time, 100.25);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(info.parameter_count, 0u);
  }
  EXPECT_EQ(mine, 1u);
}

// The value is matched by identity. The third call replaces the message carrying a and leaves the
// one carrying b, although both read the same. That leaves b at 100.1 and a behind it at 100.3, at
// index 1.
TEST_F(PendingMessagesTest, DelayMessageWithParameterReplacesOnlyThatValue) {
  Held name(MakeName("repeat"));
  Held a(MakeString("a"));
  Held b(MakeString("a"));  // equal text, another value
  ASSERT_TRUE(messages.DelayMessageWithParameter(&object, a.get(), name.get(), 100));
  ASSERT_TRUE(messages.DelayMessageWithParameter(&object, b.get(), name.get(), 100));
  ASSERT_TRUE(messages.DelayMessageWithParameter(&object, a.get(), name.get(), 300));
  ASSERT_EQ(messages.Count(), 2u);
  ZnPendingMessageInfo info;
  ASSERT_TRUE(messages.GetInfo(1, &info));
  EXPECT_DOUBLE_EQ(info.time, 100.3);
  EXPECT_EQ(info.parameter_count, 1u);
}

TEST_F(PendingMessagesTest, CancellingByObjectNameValueAndId) {
  ScreenObjectDouble other;
  Held ping(MakeName("ping"));
  Held ping_upper(MakeName("PING"));
  Held pong(MakeName("pong"));
  Held value(MakeString("x"));
  uint32_t id_pong = 0, id_other = 0;
  ASSERT_TRUE(messages.AddMessageAt(&object, ping.get(), 1.0, nullptr, nullptr));
  ZnMessageParameter* parameters = nullptr;
  // The list passes to the message with the AddMessageAt call; the test does not free it.
  ASSERT_TRUE(ZnMessageParameterAppend(&parameters, value.get()));
  ASSERT_TRUE(messages.AddMessageAt(&object, ping.get(), 2.0, parameters, nullptr));
  ASSERT_TRUE(messages.AddMessageAt(&object, pong.get(), 3.0, nullptr, &id_pong));
  ASSERT_TRUE(messages.AddMessageAt(&other, ping.get(), 4.0, nullptr, &id_other));
  EXPECT_EQ(id_other, id_pong + 1);

  // With a value given, only the ping carrying that value goes, the one at 2.0. The name matches
  // regardless of case.
  messages.CancelMessagesForObject(&object, ping_upper.get(), value.get());
  EXPECT_EQ(messages.Count(), 3u);
  // A null value matches whatever the parameters are, so the ping at 1.0 goes too. The ping for
  // the other object stays, leaving 2.
  messages.CancelMessagesForObject(&object, ping_upper.get(), nullptr);
  EXPECT_EQ(messages.Count(), 2u);
  // An id that no message has changes nothing.
  messages.CancelMessageById(12345);
  EXPECT_EQ(messages.Count(), 2u);
  messages.CancelMessageById(id_other);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(NameAt(0), "pong");
  // With a null name and value, everything still queued for the object goes.
  messages.CancelMessages(&object, nullptr, nullptr);
  EXPECT_EQ(messages.Count(), 0u);
}

// Moving m0 from 1.0 to 2.0 puts it behind m1 and m2, so the order becomes m1, m2, m0, m3. The
// return value is the message's index after the move.
TEST_F(PendingMessagesTest, ReschedulingOnlyMovesLater) {
  const double times[] = {1.0, 2.0, 2.0, 3.0};
  const char* names[] = {"m0", "m1", "m2", "m3"};
  for (uint32_t i = 0; i < 4; i += 1) {
    Held name(MakeName(names[i]));
    ASSERT_TRUE(messages.InsertPendingMessage(&object, name.get(), times[i], 0, nullptr));
  }
  EXPECT_EQ(messages.ReschedulePendingMessage(0, 2.0), 2u);  // after both equal times
  EXPECT_EQ(NameAt(2), "m0");
  EXPECT_EQ(messages.ReschedulePendingMessage(3, 0.5), 3u);  // never earlier in the array
  EXPECT_EQ(NameAt(3), "m3");
}

TEST_F(PendingMessagesTest, ADeadTargetsMessageVanishesSilently) {
  auto doomed = std::make_unique<ScreenObjectDouble>();
  Held name(MakeName("late"));
  ASSERT_TRUE(messages.AddMessage(doomed.get(), name.get(), nullptr, nullptr));
  doomed.reset();
  // True means that an entry was taken out of the array, not that anything was reached: the target
  // is gone and the log stays empty.
  EXPECT_TRUE(Handle(true));
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_EQ(g_screen_object_log.call_count, 0u);
}

TEST_F(PendingMessagesTest, DeliveryRunsWithLocksResetAndMayQueueMore) {
  // Delivery must clear this flag while the handler runs and set it again afterwards. Queueing and
  // delivering go on while it is set.
  Znlockmessages = true;
  struct Context {
    ZnPendingMessages* messages;
    ZnObjectBase* object;
    // Starts as true, so finding it false later also proves that the callback ran.
    bool lock_messages_seen;
  } context{&messages, &object, true};
  // The hook is a lambda without captures, so all it needs comes in through the context pointer.
  g_screen_object_log.after_delivery = [](void* raw) {
    auto* context = static_cast<Context*>(raw);
    context->lock_messages_seen = Znlockmessages;
    // The array is not locked while a message is delivered.
    context->messages->AddMessage(context->object, ZnNAME("again"), nullptr, nullptr);
  };
  g_screen_object_log.after_delivery_context = &context;
  Held name(MakeName("first"));
  ASSERT_TRUE(messages.AddMessage(&object, name.get(), nullptr, nullptr));
  EXPECT_TRUE(Handle(true));
  EXPECT_FALSE(context.lock_messages_seen);
  EXPECT_TRUE(Znlockmessages);
  // The message added during the delivery waits for a later call; it is not handed out within the
  // same one.
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(NameAt(0), "again");
}

TEST_F(PendingMessagesTest, SendInTimeRefusesAt65536Pending) {
  Held name(MakeName("many"));
  // Fills all places but one through InsertPendingMessage with id 0, so the next script message
  // takes the last place and still gets id 1.
  for (uint32_t i = 0; i < kZnPendingMessageScriptLimit - 1; i += 1) {
    ASSERT_TRUE(messages.InsertPendingMessage(&object, name.get(), 1.0, 0, nullptr));
  }
  uint32_t id = 0;
  EXPECT_TRUE(messages.SendMessageInTime(&object, name.get(), 1.0, nullptr, &id));
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(messages.Count(), kZnPendingMessageScriptLimit);
  // Cleared so that the 0 checked after the refusal is not confused with the id from the
  // successful call.
  id = 0;
  EXPECT_FALSE(messages.SendMessageInTime(&object, name.get(), 1.0, nullptr, &id));
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(messages.Count(), kZnPendingMessageScriptLimit);
  // The message that got in is the last one: the others had equal times.
  ZnPendingMessageInfo info;
  ASSERT_TRUE(messages.GetInfo(kZnPendingMessageScriptLimit - 1, &info));
  EXPECT_EQ(info.id, 1u);
}

TEST_F(PendingMessagesTest, OtherThreadsAddWhileTheMainThreadDelivers) {
  constexpr uint32_t kThreads = 4;
  constexpr uint32_t kEach = 200;
  ZnNameRef name = ZnNAME("fromWorker");
  // Holds the name until every worker is joined; the matching release is at the end of the test.
  ZnValueRetain(name);  // names are created before the threads start
  std::vector<std::thread> threads;
  std::atomic<uint32_t> refused{0};
  for (uint32_t t = 0; t < kThreads; t += 1) {
    // The index t is captured by value, since the loop changes it while workers run. The rest is
    // captured by reference and outlives the threads, which are joined before the test ends.
    threads.emplace_back([&, t] {
      for (uint32_t i = 0; i < kEach; i += 1) {
        uint32_t id = 0;
        // Times from 50 to 53 lie before the clock's 100, so each message is due as soon as it is
        // in the array. The counter is atomic because all the workers may raise it.
        if (!messages.AddMessageAt(nullptr, name, 50.0 + t, nullptr, &id) || id == 0) refused += 1;
      }
    });
  }
  uint32_t delivered = 0;
  // Targetless messages are taken out without a delivery.
  while (delivered < kThreads * kEach) {
    // False here may just mean that no worker has added anything yet, so the loop keeps asking
    // until all 800 messages have been taken out.
    if (Handle(true)) delivered += 1;
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(refused.load(), 0u);
  EXPECT_EQ(messages.Count(), 0u);
  ZnValueRelease(name);
}

TEST_F(PendingMessagesTest, AddingFromAThreadThatCannotLockHandsTheMessageOver) {
  Held name(MakeName("handedOver"));
  std::timed_mutex& mutex = ZnPendingMessagesTestAccess::Mutex(messages);
  // Held by the test's thread until the worker is done, so the worker cannot get it. The add has
  // to run on another thread, because locking a std::timed_mutex again from its owner is
  // undefined.
  mutex.lock();
  bool added = false;
  uint32_t id = 0;
  std::thread worker([&] { added = messages.AddMessageAt(&object, name.get(), 7.0, nullptr, &id); });
  // After the join, added and id can be read without a lock of their own.
  worker.join();
  mutex.unlock();
  EXPECT_TRUE(added);
  // The id is given out although the message is not in the array yet, so the caller could already
  // cancel by it.
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(messages.Count(), 0u);  // not inserted without the lock
  // Dispatching the notify queue on this thread does the insertion, and the message keeps the id,
  // time and target given by the worker.
  EXPECT_TRUE(ZnNotifyDispatch(false));
  ASSERT_EQ(messages.Count(), 1u);
  ZnPendingMessageInfo info;
  ASSERT_TRUE(messages.GetInfo(0, &info));
  EXPECT_EQ(info.id, 1u);
  EXPECT_EQ(info.time, 7.0);
  EXPECT_EQ(info.target, &object);
}

TEST_F(PendingMessagesTest, AHandedOverMessageIsFreedWhenTheQueueCloses) {
  Held name(MakeName("dropped"));
  Held value(MakeString("held"));
  // The screen frees its messages before it closes the notify queue.
  auto owner = std::make_unique<ZnPendingMessages>();
  std::timed_mutex& mutex = ZnPendingMessagesTestAccess::Mutex(*owner);
  mutex.lock();
  bool added = false;
  std::thread worker([&] {
    ZnMessageParameter* parameters = nullptr;
    // A failed ASSERT inside the lambda leaves only the lambda; added then stays false and the
    // check after the join reports it.
    ASSERT_TRUE(ZnMessageParameterAppend(&parameters, value.get()));
    added = owner->AddMessageAt(&object, name.get(), 7.0, parameters, nullptr);
  });
  worker.join();
  mutex.unlock();
  EXPECT_TRUE(added);
  EXPECT_EQ(owner->Count(), 0u);
  // The handed-over message is still in the notify queue when its owner goes, and it is never
  // dispatched. Closing the queue must free the message, its name and its parameter without the
  // owner.
  owner.reset();
  ZnNotifyFinalize();  // the sanitizer build checks that nothing leaks
}

// ---------------------------------------------------------------------------
// Moves

class ObjectMovesTest : public PendingMessagesTest {
 protected:
  // Copies the points into a block from ZnMemoryAllocate, which Start takes over. The tests never
  // free it themselves, even when Start refuses the path.
  static ZnMovePoint* Points(std::initializer_list<ZnMovePoint> points) {
    void* block = nullptr;
    EXPECT_TRUE(ZnMemoryAllocate(points.size() * sizeof(ZnMovePoint), &block));
    auto* copy = static_cast<ZnMovePoint*>(block);
    uint32_t i = 0;
    for (const ZnMovePoint& point : points) copy[i++] = point;
    return copy;
  }
  void StepAt(double time) {
    // The clock and the time passed to Step are kept equal, so code that reads the clock during
    // the step sees the same moment.
    s_now = time;
    double deadline = 1e9;
    moves.Step(time, &deadline, &messages);
  }
  uint32_t CountOperation(ScreenObjectOperation operation) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < g_screen_object_log.call_count; i += 1) {
      if (g_screen_object_log.calls[i].operation == operation) count += 1;
    }
    return count;
  }

  ZnObjectMoves moves;
};

TEST_F(ObjectMovesTest, DurationFollowsFromMoveSpeed) {
  struct Case {
    uint16_t move_speed;
    double expected;
  };
  // The path is 300 plus 100, so 400 pixels: 400 / 200 gives 2 seconds and 400 / 400 gives 1. A
  // speed of 0 counts as 1 pixel per second instead of dividing by zero, giving 400.
  const Case cases[] = {{200, 2.0}, {0, 400.0}, {400, 1.0}};
  for (const Case& c : cases) {
    Znmovespeed = c.move_speed;
    // A duration of 0 asks Start to work it out from the speed and write it back; a duration given
    // by the caller is kept.
    double duration = 0.0;
    ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {300, 0}, {300, 100}}), 3, &duration, false));
    EXPECT_DOUBLE_EQ(duration, c.expected) << c.move_speed;
  }
  // Each start replaced the object's earlier move.
  EXPECT_NE(moves.Find(&object), nullptr);
  moves.Stop(&object, false);
  EXPECT_TRUE(moves.IsEmpty());
}

TEST_F(ObjectMovesTest, FourHundredPixelsAtTwoHundredTakeTwoSeconds) {
  // The path's points are centres. For a 20 by 20 rectangle, the point 0,0 gives a corner at
  // -10,-10, and every x below is 10 less than the distance travelled.
  object.rect = {500, 500, 20, 20};
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {400, 0}}), 2, &duration, false));
  EXPECT_EQ(duration, 2.0);
  // Placed on the first point at once (a control: through ApplyNewRect).
  EXPECT_EQ(object.rect.x, -10);
  EXPECT_EQ(object.rect.y, -10);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kApplyNewRect), 1u);

  struct Case {
    double time;
    int32_t x;
  };
  // Positions lose their fraction: after 1.999 seconds at 200 pixels a second the centre is at
  // 399.8, and x comes out as 389.
  const Case cases[] = {{100.5, 90}, {101.0, 190}, {101.5, 290}, {101.999, 389}};
  for (const Case& c : cases) {
    StepAt(c.time);
    EXPECT_EQ(object.rect.x, c.x) << c.time;
    EXPECT_EQ(object.rect.y, -10) << c.time;
    EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 0u);
  }
  // The end counts as reached exactly at start plus duration. The object is put on the last point
  // and moveStopped is sent once, as the last call in the log.
  StepAt(102.0);
  EXPECT_EQ(object.rect.x, 390);
  EXPECT_TRUE(moves.IsEmpty());
  ASSERT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 1u);
  const ScreenObjectCall& last = g_screen_object_log.calls[g_screen_object_log.call_count - 1];
  EXPECT_EQ(NameText(last.name), "moveStopped");
  EXPECT_EQ(last.target, &object);
}

TEST_F(ObjectMovesTest, SegmentsKeepTheTotalTime) {
  object.type = 5;  // not a control: through SetRect
  double duration = 2.0;
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {100, 0}, {100, 100}}), 3, &duration, true));
  EXPECT_EQ(duration, 2.0);
  struct Case {
    double time;
    int32_t x, y;
  };
  // The step at 101.25 comes after the corner was due, yet places the object on the corner. The
  // second segment starts there with the 0.75 seconds left: at 101.625 half of that has passed, so
  // y is 50, and the move still ends at 102.0.
  const Case cases[] = {{100.5, 50, 0}, {101.25, 100, 0}, {101.625, 100, 50}, {102.0, 100, 100}};
  for (const Case& c : cases) {
    StepAt(c.time);
    EXPECT_EQ(object.rect.x, c.x) << c.time;
    EXPECT_EQ(object.rect.y, c.y) << c.time;
  }
  EXPECT_TRUE(moves.IsEmpty());
  // Quiet: no message, and a non-control never went through ApplyNewRect.
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 0u);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kApplyNewRect), 0u);
}

TEST_F(ObjectMovesTest, LockingMovesDelaysTheEndByTheLockedTime) {
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {400, 0}}), 2, &duration, false));
  StepAt(101.0);
  EXPECT_EQ(object.rect.x, 200);
  // The clock stands at 101.0 here, with one second of the two used up.
  moves.SetLocked(true);
  EXPECT_TRUE(moves.GetLocked());
  StepAt(103.0);
  EXPECT_EQ(object.rect.x, 200);  // nothing moves while locked
  // SetLocked takes no time argument, so the clock is moved first. Three seconds locked push the
  // end from 102.0 to 105.0, and half a second after unlocking x is 200 + 100.
  s_now = 104.0;
  moves.SetLocked(false);
  StepAt(104.0);
  EXPECT_EQ(object.rect.x, 200);  // continues from where it stood
  StepAt(104.5);
  EXPECT_EQ(object.rect.x, 300);
  StepAt(104.999);
  EXPECT_FALSE(moves.IsEmpty());
  StepAt(105.0);
  EXPECT_TRUE(moves.IsEmpty());
  EXPECT_EQ(object.rect.x, 400);
}

TEST_F(ObjectMovesTest, AMoveWhoseObjectIsDeletedEndsWithoutAMessage) {
  auto doomed = std::make_unique<ScreenObjectDouble>();
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(doomed.get(), Points({{0, 0}, {400, 0}}), 2, &duration, false));
  duration = 0.0;
  // 40 pixels at the default speed take 0.2 seconds, so this move is still under way at 100.1,
  // when the dead object's move is met. Dropping that one must not disturb this one.
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {40, 0}}), 2, &duration, false));
  doomed.reset();
  StepAt(100.1);
  EXPECT_EQ(moves.Find(&object) != nullptr, true);
  StepAt(101.0);
  EXPECT_TRUE(moves.IsEmpty());
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 1u);  // only the live object's
}

TEST_F(ObjectMovesTest, WithLockMessagesTheEndIsQueued) {
  Znlockmessages = true;
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {40, 0}}), 2, &duration, false));
  // With messages locked, Step puts moveStopped into the queue passed to it instead of sending it
  // at once.
  StepAt(101.0);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 0u);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(NameAt(0), "moveStopped");
}

TEST_F(ObjectMovesTest, StopPlacesOnTheLastPointWithoutAMessage) {
  object.rect = {0, 0, 10, 30};
  double duration = 0.0;
  ASSERT_TRUE(moves.Start(&object, Points({{0, 0}, {40, 0}, {40, 80}}), 3, &duration, false));
  // True asks for the object to be placed at the end of the path, skipping the points between. The
  // centre 40,80 of a 10 by 30 rectangle gives 40 - 5 and 80 - 15.
  moves.Stop(&object, true);
  EXPECT_TRUE(moves.IsEmpty());
  EXPECT_EQ(object.rect.x, 35);
  EXPECT_EQ(object.rect.y, 65);
  EXPECT_EQ(CountOperation(ScreenObjectOperation::kSendMessage), 0u);
}

TEST_F(ObjectMovesTest, ShortPathsAreRefused) {
  double duration = 0.0;
  EXPECT_FALSE(moves.Start(&object, Points({{0, 0}}), 1, &duration, false));
  EXPECT_TRUE(moves.IsEmpty());
  // A path of length 0 given a time ends at once instead of dividing by 0.
  duration = 1.0;
  ASSERT_TRUE(moves.Start(&object, Points({{5, 5}, {5, 5}}), 2, &duration, true));
  // This step is at the start time itself, so the move ends without waiting for the one second it
  // was given.
  StepAt(100.0);
  EXPECT_TRUE(moves.IsEmpty());
}

// ---------------------------------------------------------------------------
// Run-loop actions and signals

TEST(RunloopActionsTest, SamePairCountsUsesAndCallbacksMayRemoveThemselves) {
  ZnRunloopActions actions;
  // Each callback gets its context as a raw pointer, and self lets it name its own entry when it
  // removes itself.
  struct Context {
    ZnRunloopActions* actions;
    ZnRunloopActionRef self;
    std::string* order;
    char tag;
  };
  std::string order;
  Context a{&actions, nullptr, &order, 'a'};
  Context b{&actions, nullptr, &order, 'b'};
  auto callback = [](void* raw) {
    auto* context = static_cast<Context*>(raw);
    *context->order += context->tag;
    // Removes the entry that is running. Run must still get to the next one, which the a in "ba"
    // shows.
    if (context->tag == 'b') context->actions->Remove(context->self);
  };
  ASSERT_TRUE(actions.Add(callback, &a, &a.self));
  ZnRunloopActionRef again = nullptr;
  // The same callback with the same context shares one entry and raises its use count to 2. The
  // entry for b has the same callback but another context, so it is separate.
  ASSERT_TRUE(actions.Add(callback, &a, &again));
  EXPECT_EQ(again, a.self);
  EXPECT_EQ(a.self->use_count, 2u);
  ASSERT_TRUE(actions.Add(callback, &b, &b.self));

  actions.Run();
  EXPECT_EQ(order, "ba");  // head first: the newest
  actions.Run();
  EXPECT_EQ(order, "baa");  // b removed itself
  // Only lowers the use count from 2 to 1, so the callback still runs; the second Remove takes the
  // entry out.
  actions.Remove(a.self);
  actions.Run();
  EXPECT_EQ(order, "baaa");  // one use left
  actions.Remove(a.self);
  actions.Remove(nullptr);
  EXPECT_EQ(actions.Head(), nullptr);
}

TEST_F(PendingMessagesTest, SignalsGoToTheDefaultCard) {
  // The default stack's current card is the recording object.
  struct StackOfCard : ZnObjectBase {
    ZnObjectBase* card = nullptr;
    // Answers only id 0, the id by which the current card is asked for.
    ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? card : nullptr; }
  } stack;
  stack.card = &object;
  Zndefaultstack.Set(&stack);
  // Index 0 counts signal 1 and index 1 counts signal 2, so counts of 2 and 1 give three messages
  // with the values 1, 1 and 2. Delivery sets both counts back to 0.
  Znsignalcounts[0] = 2;
  Znsignalcounts[1] = 1;
  ZnScreenDeliverSignals();
  ASSERT_EQ(g_screen_object_log.call_count, 3u);
  const char* expected[] = {"1", "1", "2"};
  for (uint32_t i = 0; i < 3; i += 1) {
    const ScreenObjectCall& call = g_screen_object_log.calls[i];
    EXPECT_EQ(call.operation, ScreenObjectOperation::kSendMessageWithValue);
    EXPECT_EQ(NameText(call.name), "signal");
    Held text(MakeString(expected[i]));
    EXPECT_TRUE(ZnStringIsEqualTo(call.first_value, text.get(), 0)) << i;
  }
  EXPECT_EQ(Znsignalcounts[0], 0u);
  EXPECT_EQ(Znsignalcounts[1], 0u);
  // The global reference outlives this test's local stack, so it is emptied while the stack still
  // exists.
  Zndefaultstack.Set(nullptr);
}

}  // namespace
