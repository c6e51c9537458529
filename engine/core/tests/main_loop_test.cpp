/*
 * Runs steps of the engine's main loop against doubles and checks when a step waits, when it quits
 * and what state it leaves behind. The fixture starts a headless engine and replaces the screen's
 * system wait with a probe that returns at once, so a test can count waits or act from inside one.
 * Open sockets, stacks and pending messages are set in the doubles and in engine globals, which
 * tests must put back because they are shared. A derived fixture also makes the thread a fiber, to
 * follow the loop across a change of stack size. The last tests check exit codes, a command line
 * and the startup error text without starting an engine.
 */
#include "engine/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "doubles/objects_double.h"
#include "doubles/screen_object_double.h"
#include "engine/call_extras.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/notify_queue.h"
#include "engine/process_entry.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "test_values.h"
#include "winapi/fiber.h"

namespace {

// The screen's system wait, recorded: each call counts as one wait of the
// main loop, ends it at once (as activity would) and may act as the events
// would.
struct WaitProbe {
  uint32_t waits = 0;
  double last_seconds = 0.0;
  // When set, runs inside each wait after the count and the timeout are recorded, so it can change
  // what the loop sees next.
  void (*hook)(void* context) = nullptr;
  void* context = nullptr;
};
WaitProbe g_probe;

// Reports success without a wake-up, so the step carries on as if its wait had simply ended.
bool ProbeWait(void*, double seconds, int, bool* r_woken) {
  *r_woken = false;
  g_probe.waits += 1;
  g_probe.last_seconds = seconds;
  if (g_probe.hook != nullptr) g_probe.hook(g_probe.context);
  return true;
}

// Time stands still, so a message set for 1e9 never comes due and the timeouts are exact.
double FixedClock(void*) { return 1000.0; }

// A headless engine started and shut down around each test, over doubles of
// the object model and of the platform's sockets.
class MainLoopTest : public ::testing::Test {
 protected:
  // The doubles are installed before the engine starts and removed only after it has shut down, so
  // startup and shutdown both run against them.
  void SetUp() override {
    ObjectsDoubleInstall(&objects_);
    SocketsDoubleInstall(&sockets_);
    argv_ = MakeString("/opt/kestrova/kestrova");
    ZnStringRef u = MakeString("-u");
    ZnStringRef argv[] = {argv_, u};
    ZnStringRef envp[] = {nullptr};
    ASSERT_TRUE(ZnEngineInitialize(2, argv, envp));
    ZnValueRelease(u);
    // Drops whatever startup sent, so the tests count only the messages of their own steps.
    objects_.messages.clear();
    g_probe = WaitProbe();
    ZnScreenSetClock(&FixedClock, nullptr);
    ASSERT_NE(Znscreen, nullptr);
    Znscreen->EventWait().SetSystemWait(&ProbeWait, nullptr);
  }
  // The test body has ended, so stack doubles declared in it are gone. The references to them are
  // cleared before shutdown can reach them.
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    Znstaticdefaultstack.Set(nullptr);
    objects_.open_stacks.clear();
    sockets_.open_sockets = 0;
    ZnScreenSetClock(nullptr, nullptr);
    ZnEngineShutdown();
    ZnValueRelease(argv_);
    // These sizes are globals changed by the fiber tests, so both go back to the default together;
    // a difference between them would look like a pending change.
    Znstacksize = Znpendingstacksize = kZnDefaultStackSize;
    SocketsDoubleRemove();
    ObjectsDoubleRemove();
  }
  ObjectsDouble objects_;
  SocketsDouble sockets_;
  ZnStringRef argv_ = nullptr;
};

TEST_F(MainLoopTest, NothingLeftSendsShutDownAndQuits) {
  StackDouble stack;
  StackDouble card;
  stack.current_card = &card;
  Zndefaultstack.Set(&stack);
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 1u);
  EXPECT_EQ(g_probe.waits, 0u);
  ASSERT_EQ(objects_.messages.size(), 1u);
  // The message goes to the default stack's current card, not to the stack itself.
  EXPECT_EQ(objects_.messages[0].target, &card);
  EXPECT_EQ(objects_.messages[0].message, "shutDown");
  Zndefaultstack.Set(nullptr);
}

TEST_F(MainLoopTest, NothingLeftWithoutADefaultStackStillQuits) {
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 1u);
  // Without a default stack there is no card to send to, so the step quits in silence.
  EXPECT_TRUE(objects_.messages.empty());
}

TEST_F(MainLoopTest, AnOpenSocketOrStackKeepsTheEngineAlive) {
  struct Case {
    bool headless;
    uint32_t sockets;
    bool open_stack;
    uint16_t iconified;
    bool pending;
  };
  // Headless, open and iconified stacks wait for nobody: only what can wake
  // the wait keeps the engine going.
  const Case cases[] = {{true, 1, false, 0, false},  {false, 0, true, 0, false}, {false, 0, false, 1, false},
                        {true, 0, false, 0, true},   {false, 1, false, 0, false}, {false, 0, false, 0, true}};
  StackDouble stack;
  for (const Case& c : cases) {
    Znnoui = c.headless;
    sockets_.open_sockets = c.sockets;
    if (c.open_stack) objects_.open_stacks.push_back(&stack);
    Zniconifiedstacks = c.iconified;
    // A message long before it is due.
    if (c.pending) {
      // Due at 1e9 while the clock stands at 1000, so it stays pending through the step.
      ASSERT_TRUE(Znscreen->PendingMessages().AddMessageAt(&stack, ZnNAME("later"), 1e9, nullptr, nullptr));
    }
    uint32_t waits = g_probe.waits;
    ZnEngineMainLoopStep();
    EXPECT_EQ(Znquit, 0u);
    EXPECT_EQ(g_probe.waits, waits + 1);
    // The wait is capped at 60 seconds, even when the only pending message is 999,999,000 seconds
    // away.
    EXPECT_DOUBLE_EQ(g_probe.last_seconds, 60.0);
    objects_.open_stacks.clear();
    sockets_.open_sockets = 0;
    Zniconifiedstacks = 0;
    // The stack and the message list serve every case, so each source is removed again before the
    // next case is tried alone.
    Znscreen->PendingMessages().CancelMessagesForObject(&stack, nullptr, nullptr);
  }
  Znnoui = true;
}

TEST_F(MainLoopTest, HeadlessAnOpenStackWithNothingToWakeItEnds) {
  StackDouble stack;
  StackDouble card;
  stack.current_card = &card;
  Zndefaultstack.Set(&stack);
  // An open stack and an iconified one are both present, yet neither can wake a headless wait, so
  // the step ends with exit code 0 and no wait.
  objects_.open_stacks.push_back(&stack);
  Zniconifiedstacks = 1;
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 1u);
  EXPECT_EQ(Znexitcode, 0);
  EXPECT_EQ(g_probe.waits, 0u);
  ASSERT_EQ(objects_.messages.size(), 1u);
  EXPECT_EQ(objects_.messages[0].message, "shutDown");
  objects_.open_stacks.clear();
  Zniconifiedstacks = 0;
  Zndefaultstack.Set(nullptr);
}

TEST_F(MainLoopTest, EndingByItselfAfterAReportedScriptErrorExitsWithOne) {
  // Two errors still give exit code 1: the count only decides between success and failure.
  Znreportedscripterrors = 2;
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 1u);
  EXPECT_EQ(Znexitcode, 1);
}

// Each source that may still wake the wait keeps a headless engine waiting;
// once it is gone the next step ends.
TEST_F(MainLoopTest, HeadlessWhatCanWakeTheWaitKeepsTheEngineWaiting) {
  ZnRunloopActionRef action = nullptr;
  // The callback does nothing; being registered is enough to keep the engine waiting.
  ASSERT_TRUE(Znscreen->RunloopActions().Add([](void*) {}, nullptr, &action));
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 0u);
  Znscreen->RunloopActions().Remove(action);

  // Counts a source that may still push a notification. It must be matched by the release below,
  // or the last step would wait instead of quitting.
  ZnNotifyRetainSource();
  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 0u);
  ZnNotifyReleaseSource();
  EXPECT_EQ(g_probe.waits, 2u);

  ZnEngineMainLoopStep();
  EXPECT_EQ(Znquit, 1u);
}

// The program's screen is the base screen: a step sleeps in its wait until
// work arrives, and work from another thread (a notification, a message
// added there) wakes it and is handled by the main loop.
TEST_F(MainLoopTest, TheMainLoopWakesForWorkFromAnotherThread) {
  // The real clock and the real wait are put back, because the probe returns at once and would
  // hide a missed wake-up.
  ZnScreenSetClock(nullptr, nullptr);
  Znscreen->EventWait().SetSystemWait(nullptr, nullptr);
  // Keeps the headless engine from quitting while the worker has not yet delivered anything.
  sockets_.open_sockets = 1;
  ScreenObjectDouble target;
  std::atomic<bool> notified{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ZnNotifyPush([](void* context) { static_cast<std::atomic<bool>*>(context)->store(true); }, &notified, false,
                 false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The current time makes the message due at once, so the loop needs only to be woken to
    // deliver it.
    Znscreen->PendingMessages().AddMessageAt(&target, ZnNAME("fromThread"), ZnScreenGetCurrentTime(), nullptr,
                                              nullptr);
  });
  // The first step is woken by the notification; the next by the message,
  // which the step after delivers (or the same one, when it came first).
  ZnEngineMainLoopStep();
  EXPECT_TRUE(notified.load());
  while (g_screen_object_log.call_count == 0) ZnEngineMainLoopStep();
  // The worker refers to notified and target on this stack frame, so it must finish before they
  // go.
  worker.join();
  ASSERT_EQ(g_screen_object_log.call_count, 1u);
  EXPECT_EQ(g_screen_object_log.calls[0].operation, ScreenObjectOperation::kDeliverPendingMessage);
  EXPECT_EQ(g_screen_object_log.calls[0].target, &target);
  // The log is global, so it is cleared for later tests.
  ScreenObjectLogReset();
  EXPECT_EQ(Znquit, 0u);
}

TEST_F(MainLoopTest, AStepResetsLocksAndRestoresTheDefaultStack) {
  // Something has to stay open, or the step would quit and send shutDown as well.
  sockets_.open_sockets = 1;
  StackDouble static_stack;
  StackDouble other;
  StackDouble trace;
  Znstaticdefaultstack.Set(&static_stack);
  Zndefaultstack.Set(&other);
  Zntracetarget.Set(&trace);
  // Every flag is raised first, so one that the step forgets to reset shows up in the check below.
  Znlockmessages = Znlockrecent = Znlockerrordialogs = Znexittotop = Zninterrupt = Znabort = true;
  Znclipboardlocks = 3;
  Zndragspeed = 9;
  Znlockscreen = 2;
  Znsignalcounts[0] = 1;
  ZnEngineMainLoopStep();
  EXPECT_FALSE(Znlockmessages || Znlockrecent || Znlockerrordialogs || Znexittotop || Zninterrupt || Znabort);
  EXPECT_EQ(Znclipboardlocks, 0u);
  EXPECT_EQ(Zndragspeed, 0u);
  EXPECT_EQ(Znlockscreen, 0u);
  EXPECT_EQ(Zndefaultstack.Get(), &static_stack);
  // The trace target is cleared after it has been told with traceDone.
  EXPECT_EQ(Zntracetarget.GetHandle(), nullptr);
  ASSERT_EQ(objects_.messages.size(), 1u);
  EXPECT_EQ(objects_.messages[0].message, "traceDone");
  // A signal recorded before the step is used up by it.
  EXPECT_EQ(Znsignalcounts[0], 0u);
  // The interrupt alarm is cancelled at the end of the step.
  EXPECT_EQ(sockets_.alarms_cancelled, 1u);
  // Both globals refer to doubles on this frame, so they are cleared before those go.
  Znstaticdefaultstack.Set(nullptr);
  Zndefaultstack.Set(nullptr);
}

TEST_F(MainLoopTest, PendingStackDeletionsRunWithMessagesLocked) {
  sockets_.open_sockets = 1;
  StackDouble a;
  StackDouble b;
  // b refuses deletion. It still leaves the queue, so it is dropped rather than tried again on
  // each step.
  b.deletable = false;
  objects_.stacks_to_delete = {&a, &b};
  ZnEngineMainLoopStep();
  EXPECT_TRUE(objects_.stacks_to_delete.empty());
  EXPECT_TRUE(a.deleted);
  EXPECT_FALSE(b.deleted);
  EXPECT_TRUE(objects_.deleted_with_messages_locked);
  EXPECT_TRUE(objects_.deleted_with_errors_suppressed);
  // The lock and the error suppression last only for the deletions and are undone before the step
  // returns.
  EXPECT_FALSE(Znlockmessages);
  EXPECT_EQ(Znerrorsuppressdepth, 0u);
}

TEST_F(MainLoopTest, MarkedScriptListEntriesAreDeleted) {
  for (int i = 0; i < 4; ++i) {
    auto* entry = new ZnScriptListEntry;
    // Entries 0 and 2 are marked, 0 and 1 go to the front list, 2 and 3 to the back. Each list
    // thus loses its head, and its pointer has to move on to the entry left.
    entry->disabled = i % 2 == 0;
    entry->AppendTo(i < 2 ? Znfrontscripts : Znbackscripts);
  }
  ZnEngineDeleteScriptListEntries();
  ASSERT_NE(Znfrontscripts, nullptr);
  ASSERT_NE(Znbackscripts, nullptr);
  EXPECT_EQ(Znfrontscripts->Next(), Znfrontscripts);
  EXPECT_EQ(Znbackscripts->Next(), Znbackscripts);
  EXPECT_FALSE(static_cast<ZnScriptListEntry*>(Znfrontscripts)->disabled);
  // An unmarked entry is left alone, and the result says so.
  EXPECT_FALSE(ZnEngineDeleteScriptListEntry(Znfrontscripts));
}

TEST_F(MainLoopTest, SavedLocksHoldHandlesThatOutliveTheirObjects) {
  // On the heap, so that it can be deleted between saving and restoring.
  auto* card = new StackDouble;
  StackDouble target;
  ZnSetDynamicCard(card);
  Znerrordialogtarget.Set(&target);
  Znlockmessages = true;
  Znbusycursor = true;
  Znlockscreen = 4;
  Zndragspeed = 7;
  {
    ZnEngineLockState state;
    ZnEngineSaveLocks(&state);
    // Saving is not a pure read: it also clears the busy cursor, which comes back on restoring.
    EXPECT_FALSE(Znbusycursor);
    ZnEngineResetLocks(true);
    EXPECT_EQ(Zndynamiccard.GetHandle(), nullptr);
    delete card;  // gone while the state is saved
    ZnEngineRestoreLocks(&state);
  }
  // The saved handle outlives the card but no longer leads to it, so restoring gives null instead
  // of a dangling pointer. The target still exists and is found again.
  EXPECT_EQ(Zndynamiccard.Get(), nullptr);
  EXPECT_EQ(Znerrordialogtarget.Get(), &target);
  EXPECT_TRUE(Znlockmessages);
  EXPECT_TRUE(Znbusycursor);
  EXPECT_EQ(Znlockscreen, 4u);
  EXPECT_EQ(Zndragspeed, 7u);
  Znerrordialogtarget.Set(nullptr);
  ZnSetDynamicCard(nullptr);
  // A state that is never restored lets go of its handles.
  Znerrorobject.Set(&target);
  {
    ZnEngineLockState state;
    // Nothing restores this state, so its destructor has to give up the handles it holds.
    ZnEngineSaveLocks(&state);
  }
  Znerrorobject.Set(nullptr);
}

TEST_F(MainLoopTest, BusyCursorFollowsLockCursor) {
  StackDouble stack;
  ZnEngineShowBusyCursor(&stack, true);
  EXPECT_TRUE(Znbusycursor);
  EXPECT_EQ(stack.cursor_resets, 1u);
  Znlockcursor = true;
  // While the cursor is locked, hiding does nothing: the flag stays set and no reset reaches the
  // stack, which is why the final count is 2 and not 3.
  ZnEngineHideBusyCursor(&stack, true);
  EXPECT_TRUE(Znbusycursor);
  Znlockcursor = false;
  ZnEngineHideBusyCursor(&stack, true);
  EXPECT_FALSE(Znbusycursor);
  EXPECT_EQ(stack.cursor_resets, 2u);
}

// Drives the main loop from the screen's wait: changes the stack size once
// after the first wait and quits after the third.
struct Driver {
  uint32_t waits = 0;
  uint32_t new_size = 0;
  SocketsDouble* sockets = nullptr;
  // The stack size of the fiber each step ran on.
  size_t step_stacks[3] = {};
  uint32_t bottoms_on_fiber = 0;
};

void DriveWait(void* context) {
  Driver* driver = static_cast<Driver*>(context);
  void* low = nullptr;
  size_t size = 0;
  // The bound keeps a surplus wait from writing past step_stacks; it is still counted and fails
  // the test's check for three.
  if (driver->waits < 3 && ZnFiberGetStack(GetCurrentFiber(), &low, &size)) {
    driver->step_stacks[driver->waits] = size;
    // Stack depth is measured from a point on the running fiber's stack.
    uintptr_t base = reinterpret_cast<uintptr_t>(low);
    if (Znstackbottom > base && Znstackbottom < base + size) driver->bottoms_on_fiber += 1;
  }
  driver->waits += 1;
  // Set during the first wait, so the loop finds the new size when it resumes and has to move to
  // another fiber.
  if (driver->waits == 1) Znpendingstacksize = driver->new_size;
  // With the last socket gone, nothing keeps the loop alive and it quits without a fourth wait.
  if (driver->waits == 3) driver->sockets->open_sockets = 0;
}

class MainLoopFiberTest : public MainLoopTest {
 protected:
  // The thread must be a fiber itself before the loop can switch to others and come back;
  // Znmainfiber is the one to return to.
  void SetUp() override {
    MainLoopTest::SetUp();
    Znmainfiber = ConvertThreadToFiber(nullptr);
    ASSERT_NE(Znmainfiber, nullptr);
  }
  void TearDown() override {
    ConvertFiberToThread();
    Znmainfiber = nullptr;
    Znrecursionlimit = kZnDefaultRecursionLimit;
    MainLoopTest::TearDown();
  }
};

TEST_F(MainLoopFiberTest, AStackSizeChangeMakesExactlyOneNewFiber) {
  struct Case {
    uint32_t request;
    uint32_t granted;
    // The limit leaves 65536 bytes of the stack free: 200000 gives 134464. For 65536 the
    // difference is 0, so the minimum applies; for 2 MB it is 2031616, but the limit stays at
    // 400000.
    uint32_t recursion_limit;
  };
  const Case cases[] = {
      {2 * 1048576, 2 * 1048576, 400000},
      {1000, 65536, kZnMinimumRecursionLimit},       // below the floor; the limit stays sane
      {200000, 200000, 200000 - 65536},
  };
  for (const Case& c : cases) {
    Driver driver;
    driver.new_size = c.request;
    driver.sockets = &sockets_;
    // The case before this one ended by quitting, so the flag has to be cleared or the loop would
    // not run again.
    Znquit = 0;
    Znstacksize = Znpendingstacksize = kZnDefaultStackSize;
    Znrecursionlimit = kZnDefaultRecursionLimit;
    sockets_.open_sockets = 1;
    g_probe.hook = DriveWait;
    g_probe.context = &driver;
    uint32_t fibers = 0;
    ASSERT_TRUE(ZnEngineRunMainLoopFibers(&fibers));
    // One fiber of the default size and one of the new size; more would mean that the change was
    // taken up again after it had been applied.
    EXPECT_EQ(fibers, 2u) << c.request;
    EXPECT_EQ(driver.waits, 3u);
    EXPECT_EQ(driver.bottoms_on_fiber, 3u);
    EXPECT_EQ(Znquit, 1u);
    EXPECT_EQ(Znstacksize, c.granted) << c.request;
    EXPECT_EQ(Znrecursionlimit, c.recursion_limit) << c.request;
    EXPECT_GT(Znrecursionlimit, 0u);
    // The first step ran on the old fiber, the others on the new one.
    EXPECT_EQ(driver.step_stacks[0], kZnDefaultStackSize);
    // Stacks are made in whole pages of 4096 bytes: 200000 rounds up to 200704, while the other
    // two sizes are multiples already. Znstacksize keeps the unrounded value.
    EXPECT_EQ(driver.step_stacks[1], (c.granted + 4095) / 4096 * 4096);
    EXPECT_EQ(driver.step_stacks[2], (c.granted + 4095) / 4096 * 4096);
    // The driver goes out of scope here, so the probe must not keep calling a hook that uses it.
    g_probe.hook = nullptr;
  }
}

TEST_F(MainLoopFiberTest, QuittingAtOnceStillRunsOneFiber) {
  Znquit = 0;
  uint32_t fibers = 0;
  ASSERT_TRUE(ZnEngineRunMainLoopFibers(&fibers));
  // With nothing open, the first step quits, but it still needs a fiber to run on.
  EXPECT_EQ(fibers, 1u);
  EXPECT_EQ(Znquit, 1u);
}

TEST(ProcessEntryTest, ExitCodesKeepEightBits) {
  // Only the low byte survives: -1 becomes 255 and 257 becomes 1. A code of 256 therefore ends as
  // 0, which reads as success.
  const int32_t codes[][2] = {{0, 0}, {3, 3}, {-1, 255}, {255, 255}, {256, 0}, {-256, 0}, {257, 1}};
  for (const auto& code : codes) EXPECT_EQ(ZnEngineExitStatus(code[0]), code[1]) << code[0];
}

TEST(ProcessEntryTest, ElevatedSlaveNeedsExactlyEightMoreCharacters) {
  // Eight characters after the prefix are accepted; the next two lines try seven and nine, and the
  // last has the right length but a different prefix.
  EXPECT_TRUE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0123ABCD"));
  EXPECT_FALSE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0123ABC"));
  EXPECT_FALSE(ZnEngineIsElevatedSlaveCommandLine("-elevated-slave0123ABCDE"));
  EXPECT_FALSE(ZnEngineIsElevatedSlaveCommandLine("-elevated-salve0123ABCD"));
}

TEST(ProcessEntryTest, StartupFailureReportsTheResultOrUnknownReason) {
  ::testing::internal::CaptureStderr();
  // No result is available to report here, so the message falls back to the unknown reason.
  ZnEngineReportStartupFailure();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: Initialization Error: unknown reason\n");
}

}  // namespace
