// The recursion limit check: the native stack used since the recorded entry,
// either way from it, against the limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_globals.h"
#include "script/statement_list.h"

namespace {

class RecursionLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_bottom_ = Znstackbottom;
    saved_limit_ = Znrecursionlimit;
  }
  void TearDown() override {
    Znstackbottom = saved_bottom_;
    Znrecursionlimit = saved_limit_;
  }

 private:
  uintptr_t saved_bottom_ = 0;
  uint32_t saved_limit_ = 0;
};

// Never reached while no entry is recorded, whatever the limit.
TEST_F(RecursionLimitTest, NoRecordedEntryNeverReachesTheLimit) {
  Znstackbottom = 0;
  for (uint32_t limit : {0u, 1u, 1000000u}) {
    Znrecursionlimit = limit;
    EXPECT_FALSE(ZnExecRecursionLimitReached()) << limit;
  }
}

// The entry recorded above or below the stack in use (a fiber's stack may
// lie on either side of the main one), near and far from the limit. The
// check's own frame is within a few kilobytes of this one.
TEST_F(RecursionLimitTest, TheDistanceEitherWayCountsAgainstTheLimit) {
  char here = 0;
  const uintptr_t address = reinterpret_cast<uintptr_t>(&here);
  constexpr uint32_t kLimit = 1u << 20;
  constexpr uintptr_t kSlack = 64u * 1024u;
  struct Case {
    intptr_t offset;
    bool reached;
  };
  const Case cases[] = {
      {0, false},
      {static_cast<intptr_t>(kLimit - kSlack), false},
      {-static_cast<intptr_t>(kLimit - kSlack), false},
      {static_cast<intptr_t>(kLimit + kSlack), true},
      {-static_cast<intptr_t>(kLimit + kSlack), true},
      {static_cast<intptr_t>(16 * kLimit), true},
      {-static_cast<intptr_t>(16 * kLimit), true},
  };
  Znrecursionlimit = kLimit;
  for (const Case& c : cases) {
    Znstackbottom = address + static_cast<uintptr_t>(c.offset);
    EXPECT_EQ(ZnExecRecursionLimitReached(), c.reached) << c.offset;
  }
}

// A limit larger than the address of the entry: nothing wraps into a false
// answer either way.
TEST_F(RecursionLimitTest, ALimitBeyondTheEntryAddressStillMeasuresTheDistance) {
  char here = 0;
  const uintptr_t address = reinterpret_cast<uintptr_t>(&here);
  Znrecursionlimit = UINT32_MAX;
  Znstackbottom = address;
  EXPECT_FALSE(ZnExecRecursionLimitReached());
  if (address > (uintptr_t{1} << 33)) {
    Znstackbottom = address - (uintptr_t{1} << 33);
    EXPECT_TRUE(ZnExecRecursionLimitReached());
  }
  Znstackbottom = 4096;
  EXPECT_TRUE(ZnExecRecursionLimitReached() == (address - 4096 > UINT32_MAX));
}

}  // namespace
