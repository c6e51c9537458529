// Releasing a large array: every key and value goes exactly once, whatever
// mix of numbered and named keys the table holds.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

struct ReleaseCase {
  const char* title;
  // Keys first, first + step, ... (count of them), then names.
  int32_t first;
  int32_t step;
  uint32_t count;
  uint32_t names;
};

const ReleaseCase kReleaseCases[] = {
    {"indexes 1 to count", 1, 1, 40000, 0},
    {"indexes 1 to count and names", 1, 1, 30000, 5000},
    {"every other index, half past the count", 1, 2, 30000, 0},
    {"indexes from 0 and below", -20000, 1, 30000, 0},
    {"indexes near the largest", 2147483647 - 30000, 1, 30000, 3},
    {"a small table", 1, 1, 100, 10},
};

TEST(ArrayRelease, EveryKeyAndValueGoesOnce) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.title);
    Held shared(MakeString("a value held by every element of the array"));
    Held name_value(MakeString("one for the names"));
    Held name(MakeName("kept name"));
    {
      Held array;
      ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
      for (uint32_t i = 0; i < c.count; ++i) {
        int32_t index = static_cast<int32_t>(c.first + static_cast<int64_t>(i) * c.step);
        ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), index, shared.get()));
      }
      for (uint32_t i = 0; i < c.names; ++i) {
        Held key(MakeName("name " + std::to_string(i)));
        ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, key.get(), name_value.get()));
      }
      ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, name.get(), name_value.get()));
      // Names made by iteration for numbered keys go with the table too.
      uint32_t position = 0;
      ZnNameRef key;
      ZnValueRef value;
      for (int visited = 0; visited < 100 && ZnArrayIterate(array.get(), &position, &key, &value); ++visited) {
      }
      EXPECT_EQ(ZnValueGetRetainCount(shared.get()), 1u + c.count);
      EXPECT_EQ(ZnValueGetRetainCount(name.get()), 2u);
    }
    EXPECT_EQ(ZnValueGetRetainCount(shared.get()), 1u);
    EXPECT_EQ(ZnValueGetRetainCount(name_value.get()), 1u);
    EXPECT_EQ(ZnValueGetRetainCount(name.get()), 1u);
  }
}

// A copy shares the table: the values stay until the last holder goes.
TEST(ArrayRelease, ASharedTableGoesWithItsLastHolder) {
  Held shared(MakeString("shared by the elements of two arrays"));
  Held copy;
  {
    Held array;
    ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
    for (int32_t i = 1; i <= 20000; ++i) ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), i, shared.get()));
    ASSERT_TRUE(ZnArrayCopy(array.get(), copy.out()));
  }
  EXPECT_EQ(ZnValueGetRetainCount(shared.get()), 20001u);
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(copy.get(), 20000, &found));
  EXPECT_EQ(found, shared.get());
  copy.reset();
  EXPECT_EQ(ZnValueGetRetainCount(shared.get()), 1u);
}

}  // namespace
