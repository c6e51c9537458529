/*
 * Checks that fibers switch with their state intact, that their stacks have the promised size and
 * a guard page, and that bad requests are refused. The fixture turns the test's thread into a
 * fiber, and the routines get that main fiber through their parameter to switch back to it. No
 * routine returns: each ends in an endless loop of switches, so its fiber is parked, not running,
 * when a test deletes it. The last test stands outside the fixture because it needs a thread that
 * is not a fiber.
 */
#include "winapi/fiber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every test runs with the thread converted and converts it back.
class FiberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The marker's address is the main fiber's data; a test later expects it back from
    // GetFiberData.
    main_ = ConvertThreadToFiber(&main_marker_);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override { EXPECT_TRUE(ConvertFiberToThread()); }

  int main_marker_ = 0;
  void* main_ = nullptr;
};

// Shared by the main fiber and the routine without a lock: both run on one thread, and only one of
// them at a time.
struct PingPong {
  void* main;
  std::vector<int> trace;
  void* seen_data;
  void* seen_current;
  uintptr_t local_address;
};

void PingPongRoutine(void* parameter) {
  PingPong* state = static_cast<PingPong*>(parameter);
  int local = 0;
  state->local_address = reinterpret_cast<uintptr_t>(&local);
  state->seen_data = GetFiberData();
  state->seen_current = GetCurrentFiber();
  for (int i = 0; i < 3; ++i) {
    state->trace.push_back(i);
    SwitchToFiber(state->main);
  }
  // Parked for good: the test deletes this fiber from the main fiber.
  for (;;) SwitchToFiber(state->main);
}

TEST_F(FiberTest, SwitchesBackAndForthKeepingEachFibersState) {
  PingPong state{main_, {}, nullptr, nullptr, 0};
  void* fiber = CreateFiberEx(65536, 1048576, 0, PingPongRoutine, &state);
  ASSERT_NE(fiber, nullptr);
  for (int i = 0; i < 3; ++i) {
    SwitchToFiber(fiber);
    // One entry per switch shows that the routine went on inside its loop, with its local i kept,
    // instead of starting over.
    ASSERT_EQ(state.trace.size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(GetCurrentFiber(), main_);
  }
  EXPECT_EQ(state.trace, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(state.seen_data, &state);
  EXPECT_EQ(state.seen_current, fiber);
  EXPECT_EQ(GetFiberData(), &main_marker_);

  // The routine ran on the fiber's own stack.
  void* low = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ZnFiberGetStack(fiber, &low, &size));
  EXPECT_EQ(size, 1048576u);
  uintptr_t base = reinterpret_cast<uintptr_t>(low);
  EXPECT_GT(state.local_address, base);
  EXPECT_LT(state.local_address, base + size);
  DeleteFiber(fiber);
}

TEST_F(FiberTest, StackSizesRoundUpToWholePages) {
  struct Case {
    size_t reserve;
    size_t expected;
  };
  // The size goes up to a multiple of 4096: 1000000 needs 245 pages, which is 1003520, while 65536
  // is already whole and stays.
  const Case cases[] = {{1, 4096}, {4096, 4096}, {4097, 8192}, {65536, 65536}, {1000000, 1003520}};
  for (const Case& c : cases) {
    void* fiber = CreateFiberEx(0, c.reserve, 0, PingPongRoutine, nullptr);
    ASSERT_NE(fiber, nullptr) << c.reserve;
    void* low = nullptr;
    size_t size = 0;
    ASSERT_TRUE(ZnFiberGetStack(fiber, &low, &size));
    EXPECT_EQ(size, c.expected) << c.reserve;
    DeleteFiber(fiber);
  }
}

TEST_F(FiberTest, BadRequestsMakeNoFiber) {
  EXPECT_EQ(CreateFiberEx(0, 65536, 1, PingPongRoutine, nullptr), nullptr);  // flags
  EXPECT_EQ(CreateFiberEx(0, 0, 0, PingPongRoutine, nullptr), nullptr);      // no stack
  EXPECT_EQ(CreateFiberEx(0, 65536, 0, nullptr, nullptr), nullptr);          // no routine
  EXPECT_EQ(CreateFiberEx(131072, 65536, 0, PingPongRoutine, nullptr), nullptr);  // commit > reserve
  // Rounding SIZE_MAX up to a whole page would wrap around to a tiny size.
  EXPECT_EQ(CreateFiberEx(0, SIZE_MAX, 0, PingPongRoutine, nullptr), nullptr);
  EXPECT_EQ(ConvertThreadToFiber(nullptr), nullptr);  // already a fiber
  void* low = nullptr;
  size_t size = 0;
  // The main fiber runs on the thread's own stack, so there is no created stack to report.
  EXPECT_FALSE(ZnFiberGetStack(main_, &low, &size));
}

TEST_F(FiberTest, RunningAndThreadFibersAreNotDeleted) {
  DeleteFiber(main_);  // refused: the thread's own fiber
  EXPECT_EQ(GetCurrentFiber(), main_);
  SwitchToFiber(main_);  // to itself: nothing happens
  EXPECT_EQ(GetCurrentFiber(), main_);
}

struct Depth {
  void* main;
  int reached;
};

// Recurses deeply enough to need most of a 1 MiB stack.
int Recurse(int n, Depth* depth) {
  // The volatile array keeps at least 512 bytes in each frame, and reading it after the inner call
  // stops that call from becoming a jump that reuses the frame.
  volatile char pad[512];
  pad[0] = static_cast<char>(n);
  depth->reached = n;
  if (n == 0) return pad[0];
  return Recurse(n - 1, depth) + pad[0];
}

void DeepRoutine(void* parameter) {
  Depth* depth = static_cast<Depth*>(parameter);
  // 1001 frames of over 512 bytes need more than 500 KB, far beyond the 65536 bytes committed at
  // creation.
  Recurse(1000, depth);
  for (;;) SwitchToFiber(depth->main);
}

TEST_F(FiberTest, DeepRecursionFitsInTheReservedStack) {
  Depth depth{main_, -1};
  void* fiber = CreateFiberEx(65536, 4 * 1048576, 0, DeepRoutine, &depth);
  ASSERT_NE(fiber, nullptr);
  SwitchToFiber(fiber);
  EXPECT_EQ(depth.reached, 0);
  DeleteFiber(fiber);
}

void GuardRoutine(void* parameter) {
  void* fiber = GetCurrentFiber();
  void* low = nullptr;
  size_t size = 0;
  ZnFiberGetStack(fiber, &low, &size);
  // One byte below the stack: the guard page.
  volatile char* guard = static_cast<char*>(low) - 1;
  *guard = 1;
  for (;;) SwitchToFiber(parameter);
}

TEST_F(FiberTest, TheGuardPageBelowTheStackFaults) {
  // This style starts the test program anew for the dying statement instead of going on in a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  void* main = main_;
  EXPECT_DEATH(
      {
        void* fiber = CreateFiberEx(0, 65536, 0, GuardRoutine, main);
        SwitchToFiber(fiber);
      },
      "");
}

TEST(FiberWithoutThreadTest, NothingWorksBeforeTheThreadIsAFiber) {
  EXPECT_EQ(GetCurrentFiber(), nullptr);
  EXPECT_EQ(GetFiberData(), nullptr);
  EXPECT_EQ(CreateFiberEx(0, 65536, 0, PingPongRoutine, nullptr), nullptr);
  EXPECT_FALSE(ConvertFiberToThread());
}

}  // namespace
