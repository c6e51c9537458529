// The notify queue: order, the two queues, blocking pushes from workers and
// the reuse of their wait records, the main-thread rules and finalise.
//
// This file uses nothing of the foundation, so that it also builds into the
// ThreadSanitizer test program.
#include "engine/notify_queue.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What the callbacks saw. Callbacks run on the main thread only, so the
// vectors need no lock; the workers touch only the atomics.
struct CallLog {
  std::vector<int> order;
  std::vector<std::pair<int, bool>> cancelled;  // (tag, cancelled) of two-argument calls
  std::vector<std::thread::id> threads;
  std::atomic<bool> worker_returned{false};
  bool worker_returned_at_call = true;
};

struct Tagged {
  CallLog* log;
  int tag;
};

void RecordOne(void* context) {
  auto* tagged = static_cast<Tagged*>(context);
  tagged->log->order.push_back(tagged->tag);
  tagged->log->threads.push_back(std::this_thread::get_id());
  tagged->log->worker_returned_at_call = tagged->log->worker_returned.load();
}

void RecordTwo(void* context, bool cancelled) {
  auto* tagged = static_cast<Tagged*>(context);
  tagged->log->order.push_back(tagged->tag);
  tagged->log->cancelled.emplace_back(tagged->tag, cancelled);
  tagged->log->threads.push_back(std::this_thread::get_id());
}

// Blocks until the wake event is set (no time limit; the test program's
// own time-out catches a hang).
void WaitForWake() {
  pollfd entry = {ZnNotifyGetWakeDescriptor(), POLLIN, 0};
  ASSERT_GE(entry.fd, 0);
  while (poll(&entry, 1, -1) < 0) {
  }
}

bool WakeIsSet() {
  pollfd entry = {ZnNotifyGetWakeDescriptor(), POLLIN, 0};
  return entry.fd >= 0 && poll(&entry, 1, 0) == 1;
}

// Dispatches until the condition holds, sleeping on the wake event between
// rounds.
template <typename Condition>
void DispatchUntil(bool include_safe, Condition done) {
  while (!done()) {
    if (!ZnNotifyDispatch(include_safe)) WaitForWake();
  }
}

class ZnNotifyQueue : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnNotifyInitialize()); }
  void TearDown() override { ZnNotifyFinalize(); }
};

TEST_F(ZnNotifyQueue, TheInitialisingThreadIsTheMainThread) {
  EXPECT_TRUE(ZnNotifyIsMainThread());
  EXPECT_TRUE(ZnNotifyInitialize());  // a second call changes nothing
  bool on_worker = true;
  std::thread worker([&] { on_worker = ZnNotifyIsMainThread(); });
  worker.join();
  EXPECT_FALSE(on_worker);
  EXPECT_GE(ZnNotifyGetWakeDescriptor(), 0);
}

TEST_F(ZnNotifyQueue, BlockingImmediatePushFromTheMainThreadRunsAtOnce) {
  CallLog log;
  Tagged one = {&log, 1};
  Tagged two = {&log, 2};
  EXPECT_TRUE(ZnNotifyPush(RecordOne, &one, true, false));
  EXPECT_TRUE(ZnNotifyPush(RecordTwo, &two, true, false));
  EXPECT_EQ(log.order, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.cancelled, (std::vector<std::pair<int, bool>>{{2, false}}));
  // Nothing was queued and nothing woken.
  EXPECT_FALSE(WakeIsSet());
  EXPECT_FALSE(ZnNotifyDispatch(true));
  EXPECT_EQ(log.order.size(), 2u);
}

TEST_F(ZnNotifyQueue, BlockingSafePushFromTheMainThreadIsRefused) {
  CallLog log;
  Tagged one = {&log, 1};
  EXPECT_FALSE(ZnNotifyPush(RecordOne, &one, true, true));
  EXPECT_FALSE(ZnNotifyDispatch(true));
  EXPECT_TRUE(log.order.empty());
}

TEST_F(ZnNotifyQueue, WorkerPushesRunInPushOrderOnTheMainThread) {
  CallLog log;
  Tagged tags[3] = {{&log, 1}, {&log, 2}, {&log, 3}};
  bool pushed[3] = {};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) pushed[i] = ZnNotifyPush(RecordOne, &tags[i], false, false);
  });
  worker.join();
  EXPECT_TRUE(pushed[0] && pushed[1] && pushed[2]);
  EXPECT_TRUE(WakeIsSet());
  EXPECT_TRUE(ZnNotifyDispatch(false));
  EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3}));
  for (std::thread::id id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_FALSE(ZnNotifyDispatch(true));
}

TEST_F(ZnNotifyQueue, ImmediateQueueRunsFirstAndSafeOnlyWhenIncluded) {
  struct Case {
    bool include_safe;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {false, {2, 4}},
      {true, {2, 4, 1, 3}},
  };
  for (const Case& c : cases) {
    CallLog log;
    Tagged tags[4] = {{&log, 1}, {&log, 2}, {&log, 3}, {&log, 4}};
    // Odd tags go to the safe queue.
    for (Tagged& tag : tags) ASSERT_TRUE(ZnNotifyPush(RecordOne, &tag, false, tag.tag % 2 == 1));
    EXPECT_TRUE(ZnNotifyDispatch(c.include_safe));
    EXPECT_EQ(log.order, c.expected) << "include safe " << c.include_safe;
    // What a non-dispatching wait left stays queued for a dispatching one.
    ZnNotifyDispatch(true);
    EXPECT_EQ(log.order, (std::vector<int>{2, 4, 1, 3}));
  }
}

TEST_F(ZnNotifyQueue, PushSetsTheWakeAndDispatchResetsIt) {
  CallLog log;
  Tagged one = {&log, 1};
  EXPECT_FALSE(WakeIsSet());
  ASSERT_TRUE(ZnNotifyPush(RecordOne, &one, false, true));
  EXPECT_TRUE(WakeIsSet());
  // A dispatch that does not drain the safe queue leaves the wake alone.
  EXPECT_FALSE(ZnNotifyDispatch(false));
  EXPECT_TRUE(WakeIsSet());
  EXPECT_TRUE(ZnNotifyDispatch(true));
  EXPECT_FALSE(WakeIsSet());

  ZnNotifyWake();
  EXPECT_TRUE(WakeIsSet());
  EXPECT_TRUE(ZnNotifyConsumeWake());  // auto-reset: one wait takes it
  EXPECT_FALSE(WakeIsSet());
  EXPECT_FALSE(ZnNotifyConsumeWake());
}

struct Chain {
  CallLog* log;
  int remaining;
};

void PushAnotherFromCallback(void* context) {
  auto* chain = static_cast<Chain*>(context);
  chain->log->order.push_back(chain->remaining);
  if (chain->remaining-- > 1) ZnNotifyPush(PushAnotherFromCallback, chain, false, false);
}

TEST_F(ZnNotifyQueue, PushesMadeByCallbacksJoinTheSameDrain) {
  CallLog log;
  Chain chain = {&log, 3};
  ASSERT_TRUE(ZnNotifyPush(PushAnotherFromCallback, &chain, false, false));
  EXPECT_TRUE(ZnNotifyDispatch(false));
  EXPECT_EQ(log.order, (std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(ZnNotifyDispatch(true));
}

TEST_F(ZnNotifyQueue, BlockingWorkerPushReturnsAfterTheCallbackAndItsWaitRecordIsReused) {
  EXPECT_EQ(ZnNotifyCountPooledWaitRecords(), 0u);
  for (int round = 1; round <= 2; ++round) {
    CallLog log;
    Tagged tag = {&log, round};
    bool pushed = false;
    log.worker_returned_at_call = true;
    std::thread worker([&] {
      pushed = ZnNotifyPush(RecordOne, &tag, true, false);
      log.worker_returned = true;
    });
    WaitForWake();
    // The queued push holds the one wait record (the pooled one from the
    // second round on).
    EXPECT_EQ(ZnNotifyCountPooledWaitRecords(), 0u) << "round " << round;
    DispatchUntil(false, [&] { return !log.order.empty(); });
    worker.join();
    EXPECT_TRUE(pushed);
    EXPECT_EQ(log.order, (std::vector<int>{round}));
    EXPECT_FALSE(log.worker_returned_at_call) << "the push returned before its callback ran";
    ASSERT_EQ(log.threads.size(), 1u);
    EXPECT_EQ(log.threads[0], std::this_thread::get_id());
    EXPECT_EQ(ZnNotifyCountPooledWaitRecords(), 1u) << "round " << round;
  }
}

TEST_F(ZnNotifyQueue, BlockingSafeWorkerPushWaitsForADispatchingWait) {
  CallLog log;
  Tagged tag = {&log, 7};
  std::thread worker([&] { EXPECT_TRUE(ZnNotifyPush(RecordTwo, &tag, true, true)); });
  WaitForWake();
  EXPECT_FALSE(ZnNotifyDispatch(false));
  EXPECT_TRUE(log.order.empty());
  DispatchUntil(true, [&] { return !log.order.empty(); });
  worker.join();
  EXPECT_EQ(log.cancelled, (std::vector<std::pair<int, bool>>{{7, false}}));
}

TEST_F(ZnNotifyQueue, OnlyTheMainThreadDispatchesAndFinalises) {
  CallLog log;
  Tagged tag = {&log, 1};
  ASSERT_TRUE(ZnNotifyPush(RecordOne, &tag, false, false));
  bool dispatched = true;
  std::thread worker([&] {
    dispatched = ZnNotifyDispatch(true);
    ZnNotifyFinalize();
  });
  worker.join();
  EXPECT_FALSE(dispatched);
  EXPECT_TRUE(log.order.empty());
  // The queue is still open and still holds the notification.
  EXPECT_GE(ZnNotifyGetWakeDescriptor(), 0);
  EXPECT_TRUE(ZnNotifyDispatch(false));
  EXPECT_EQ(log.order, (std::vector<int>{1}));
}

TEST_F(ZnNotifyQueue, NullCallbacksAreRefused) {
  EXPECT_FALSE(ZnNotifyPush(static_cast<ZnNotifyCallback>(nullptr), nullptr, false, false));
  EXPECT_FALSE(ZnNotifyPush(static_cast<ZnNotifyCallback>(nullptr), nullptr, true, false));
  EXPECT_FALSE(ZnNotifyDispatch(true));
}

TEST_F(ZnNotifyQueue, FinaliseCancelsTwoArgumentsDropsOneArgumentsAndReleasesBlockedPushers) {
  CallLog log;
  Tagged safe_two = {&log, 1};
  Tagged immediate_one = {&log, 2};
  Tagged immediate_two = {&log, 3};
  Tagged blocked = {&log, 4};
  ASSERT_TRUE(ZnNotifyPush(RecordTwo, &safe_two, false, true));
  ASSERT_TRUE(ZnNotifyPush(RecordOne, &immediate_one, false, false));
  ASSERT_TRUE(ZnNotifyPush(RecordTwo, &immediate_two, false, false));
  ZnNotifyConsumeWake();
  bool pushed = false;
  std::thread worker([&] { pushed = ZnNotifyPush(RecordOne, &blocked, true, false); });
  WaitForWake();  // the blocking push is queued

  ZnNotifyFinalize();
  worker.join();
  EXPECT_TRUE(pushed);
  // Immediate queue first; one-argument notifications are not called.
  EXPECT_EQ(log.order, (std::vector<int>{3, 1}));
  EXPECT_EQ(log.cancelled, (std::vector<std::pair<int, bool>>{{3, true}, {1, true}}));
  EXPECT_EQ(ZnNotifyCountPooledWaitRecords(), 0u);
  EXPECT_EQ(ZnNotifyGetWakeDescriptor(), -1);

  // Closed: pushes are refused, except the blocking immediate one from the
  // main thread, which never touches the queue.
  EXPECT_FALSE(ZnNotifyPush(RecordOne, &immediate_one, false, false));
  EXPECT_FALSE(ZnNotifyDispatch(true));
  EXPECT_TRUE(ZnNotifyPush(RecordOne, &immediate_one, true, false));
  EXPECT_EQ(log.order.back(), 2);

  // Initialising again makes a fresh, working queue.
  ASSERT_TRUE(ZnNotifyInitialize());
  ASSERT_TRUE(ZnNotifyPush(RecordOne, &blocked, false, false));
  EXPECT_TRUE(ZnNotifyDispatch(false));
  EXPECT_EQ(log.order.back(), 4);
}

TEST(ZnNotifyQueueClosed, PushesAreRefusedBeforeInitialise) {
  int calls = 0;
  auto count = [](void* context) { ++*static_cast<int*>(context); };
  EXPECT_FALSE(ZnNotifyPush(static_cast<ZnNotifyCallback>(count), &calls, false, false));
  EXPECT_FALSE(ZnNotifyDispatch(true));
  EXPECT_EQ(ZnNotifyGetWakeDescriptor(), -1);
  ZnNotifyWake();  // harmless
  EXPECT_EQ(calls, 0);
}

// Several workers, each pushing a sequence of its own: every sequence runs
// in order, nothing is lost, blocking and non-blocking pushes mixed.
struct Sequenced {
  std::vector<int>* seen;  // per worker, main thread only
  int value;
};

void RecordSequenced(void* context) {
  auto* entry = static_cast<Sequenced*>(context);
  entry->seen->push_back(entry->value);
}

TEST_F(ZnNotifyQueue, ConcurrentWorkersKeepTheirOwnOrder) {
  constexpr int kWorkers = 4;
  constexpr int kPushes = 200;
  std::vector<int> seen[kWorkers];
  std::vector<Sequenced> entries[kWorkers];
  for (int w = 0; w < kWorkers; ++w)
    for (int i = 0; i < kPushes; ++i) entries[w].push_back({&seen[w], i});
  std::atomic<int> accepted{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kPushes; ++i) {
        // Every fifth push blocks; half of all pushes go to the safe queue.
        if (ZnNotifyPush(RecordSequenced, &entries[w][i], i % 5 == 0, (i + w) % 2 == 0)) accepted += 1;
      }
    });
  }
  auto total = [&] {
    size_t n = 0;
    for (const auto& s : seen) n += s.size();
    return n;
  };
  DispatchUntil(true, [&] { return total() == size_t{kWorkers * kPushes}; });
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(accepted.load(), kWorkers * kPushes);
  // Each worker's notifications of one queue keep their order; the two
  // queues are drained in turn, so check each queue's subsequence.
  for (int w = 0; w < kWorkers; ++w) {
    std::vector<int> per_queue[2];
    for (int value : seen[w]) per_queue[(value + w) % 2].push_back(value);
    for (const auto& sequence : per_queue) {
      EXPECT_TRUE(std::is_sorted(sequence.begin(), sequence.end())) << "worker " << w;
      EXPECT_EQ(sequence.size(), size_t{kPushes / 2});
    }
  }
}

// Finalise while workers are still pushing: every accepted two-argument
// notification is called exactly once, normally or cancelled, and every
// blocked pusher comes back.
void CountTwo(void* context, bool cancelled) {
  auto* counts = static_cast<std::pair<int, int>*>(context);
  (cancelled ? counts->second : counts->first) += 1;
}

TEST_F(ZnNotifyQueue, FinaliseWhileWorkersPushAccountsForEveryAcceptedNotification) {
  constexpr int kWorkers = 4;
  std::pair<int, int> counts = {0, 0};  // (run, cancelled); main thread only
  std::atomic<int> accepted{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; !stop.load(); ++i) {
        if (!ZnNotifyPush(CountTwo, &counts, (i + w) % 3 == 0, i % 2 == 0)) break;
        accepted += 1;
      }
    });
  }
  // Let some of them run, then close the queue under the workers' feet.
  int rounds = 0;
  // A dispatch without the safe queue resets the wake event while safe
  // notifications may still wait, so sleep only once both queues are empty.
  while (rounds < 50) {
    bool include_safe = rounds % 2 == 0;
    if (ZnNotifyDispatch(include_safe) || (!include_safe && ZnNotifyDispatch(true))) rounds += 1;
    else WaitForWake();
  }
  ZnNotifyFinalize();
  stop = true;
  for (std::thread& worker : workers) worker.join();
  EXPECT_GT(counts.first, 0);
  EXPECT_EQ(counts.first + counts.second, accepted.load());
}

}  // namespace
