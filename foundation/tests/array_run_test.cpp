// Arrays filled with index keys in rising order (runs): the same elements,
// the same table order and capacity, and the same answers as arrays whose
// keys went into the table one by one.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "array_entries.h"
#include "containers/array_private.h"
#include "foundation/foundation.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

ZnArrayRef MakeMutable() {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  return array;
}


// One array takes the edits as they come; the other has its table made
// after the first edit, so that every later key goes into the table.
struct RunBesideTable {
  Held run{MakeMutable()};
  Held table{MakeMutable()};

  void Both(const std::function<void(ZnArrayRef)>& edit) {
    edit(run.get());
    edit(table.get());
  }
  void MakeTable() { ZnArrayGetCapacity(table.get()); }
  void ExpectSame() {
    EXPECT_EQ(ZnArrayGetCount(run.get()), ZnArrayGetCount(table.get()));
    EXPECT_TRUE(ZnValueIsEqualTo(run.get(), table.get()));
    EXPECT_EQ(DescriptionText(run.get()), DescriptionText(table.get()));
    EXPECT_EQ(ZnArrayGetCapacity(run.get()), ZnArrayGetCapacity(table.get()));
    EXPECT_EQ(ArrayEntriesOf(run.get()), ArrayEntriesOf(table.get()));
  }
};

void StoreRange(ZnArrayRef array, int32_t first, int32_t last, ZnValueRef value) {
  for (int64_t i = first; i <= last; ++i)
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(array, static_cast<int32_t>(i), value));
}

TEST(ArrayRun, KeepsTheTableOrderOfItsStores) {
  struct Case {
    int32_t first;
    int32_t count;
  };
  const Case cases[] = {{1, 1}, {1, 3}, {1, 4}, {0, 12}, {-40, 100}, {1, 2000}, {INT32_MAX - 99, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " x" + std::to_string(c.count));
    RunBesideTable arrays;
    Held value(MakeString("v"));
    arrays.Both([&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, c.first, value.get())); });
    arrays.MakeTable();
    if (c.count > 1) {
      arrays.Both([&](ZnArrayRef a) { StoreRange(a, c.first + 1, c.first + (c.count - 1), value.get()); });
    }
    // Equal before either is visited in order, and after.
    EXPECT_TRUE(ZnValueIsEqualTo(arrays.run.get(), arrays.table.get()));
    arrays.ExpectSame();
  }
}

// Every edit that a run cannot take makes the table first, which then
// holds what the same edits made of a table.
TEST(ArrayRun, EditsThatEndARun) {
  Held x(MakeString("x")), y(MakeString("y"));
  Held text_key(MakeName("name")), padded(MakeName("07")), upper(MakeName("A")), lower(MakeName("a"));
  struct Case {
    const char* what;
    std::function<void(ZnArrayRef)> edit;
  };
  const Case cases[] = {
      {"a text key", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValue(a, false, text_key.get(), y.get())); }},
      {"an index text with a zero before it",
       [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValue(a, false, padded.get(), y.get())); }},
      {"a gap", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 52, y.get())); }},
      {"the index before the first", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 0, y.get())); }},
      {"a negative index", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, -51, y.get())); }},
      {"a removal", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayRemoveValueAtIndex(a, 25)); }},
      {"removing the last", [&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayRemoveValueAtIndex(a, 50)); }},
      {"removing most",
       [&](ZnArrayRef a) {
         for (int32_t i = 1; i <= 48; ++i) ASSERT_TRUE(ZnArrayRemoveValueAtIndex(a, i));
       }},
      {"caseless text keys",
       [&](ZnArrayRef a) {
         ASSERT_TRUE(ZnArrayStoreValue(a, false, upper.get(), x.get()));
         ASSERT_TRUE(ZnArrayStoreValue(a, false, lower.get(), y.get()));
       }},
      {"a text that is the next index",
       [&](ZnArrayRef a) {
         Held text(MakeString("51"));
         ASSERT_TRUE(ZnArrayStoreValueWithText(a, false, static_cast<ZnStringRef>(text.get()), y.get()));
         StoreRange(a, 52, 60, x.get());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunBesideTable arrays;
    arrays.Both([&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 1, x.get())); });
    arrays.MakeTable();
    arrays.Both([&](ZnArrayRef a) { StoreRange(a, 2, 50, x.get()); });
    arrays.Both(c.edit);
    arrays.Both([&](ZnArrayRef a) { StoreRange(a, 100, 140, x.get()); });
    arrays.ExpectSame();
  }
}

// Removing an absent key, fetching and replacing elements and storing on
// paths through them leave a run as it was, and its order as the table's.
TEST(ArrayRun, EditsThatKeepARun) {
  RunBesideTable arrays;
  Held x(MakeString("x")), y(MakeString("y")), inner(MakeName("inner"));
  arrays.Both([&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 1, x.get())); });
  arrays.MakeTable();
  arrays.Both([&](ZnArrayRef a) {
    StoreRange(a, 2, 30, x.get());
    ASSERT_TRUE(ZnArrayRemoveValueAtIndex(a, 31));
    ASSERT_TRUE(ZnArrayRemoveValueAtIndex(a, 0));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 10, y.get()));
    Held ten(MakeName("10")), three(MakeName("3"));
    const ZnNameRef path[] = {three.get(), inner.get()};
    ASSERT_TRUE(ZnArrayStoreValueOnPath(a, false, path, 2, y.get()));
    ZnValueRef found = nullptr;
    ASSERT_TRUE(ZnArrayFetchValueOnPath(a, false, path, 2, &found));
    EXPECT_EQ(found, y.get());
    ASSERT_TRUE(ZnArrayFetchValue(a, true, ten.get(), &found));
    EXPECT_EQ(found, y.get());
    ASSERT_TRUE(ZnArrayRemoveValueOnPath(a, false, path, 2));
    // Each array made a nested array of its own there.
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, 3, x.get()));
    StoreRange(a, 31, 40, x.get());
  });
  int32_t lowest = 0, highest = 0;
  ASSERT_TRUE(ZnArrayGetIndexRange(arrays.run.get(), &lowest, &highest));
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 40);
  arrays.ExpectSame();
}

// Only the plain decimal text of an index finds its element; texts that
// look like the number are other keys, and are absent.
TEST(ArrayRun, FoundByIndexNameAndTextOnly) {
  Held array(MakeMutable());
  std::vector<Held> values;
  for (int32_t i = -3; i <= 20; ++i) {
    values.emplace_back(MakeString(std::to_string(i)));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), i, values.back().get()));
  }
  struct Case {
    const char* text;
    int32_t found;  // the index found, or INT32_MIN for none
  };
  const Case cases[] = {{"7", 7},       {"-3", -3},        {"0", 0},          {"20", 20},     {"07", INT32_MIN},
                        {"7.0", INT32_MIN}, {" 7", INT32_MIN}, {"7 ", INT32_MIN}, {"+7", INT32_MIN}, {"-0", INT32_MIN},
                        {"21", INT32_MIN},  {"-4", INT32_MIN}, {"4294967303", INT32_MIN}, {"", INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZnValueRef found = nullptr;
    Held text(MakeString(c.text));
    bool by_text = ZnArrayFetchValueWithText(array.get(), false, static_cast<ZnStringRef>(text.get()), &found);
    ASSERT_EQ(by_text, c.found != INT32_MIN);
    if (by_text) {
      EXPECT_EQ(found, values[c.found + 3].get());
    }
    bool by_chars = ZnArrayFetchValueWithNativeChars(array.get(), true, reinterpret_cast<const ZnNativeChar*>(c.text),
                                                     static_cast<uint32_t>(std::string(c.text).size()), &found);
    EXPECT_EQ(by_chars, by_text);
    if (std::string(c.text).empty()) continue;
    Held name(MakeName(c.text));
    EXPECT_EQ(ZnArrayFetchValue(array.get(), false, name.get(), &found), by_text);
  }
  ZnValueRef found = nullptr;
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), 21, &found));
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), -4, &found));
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), INT32_MIN, &found));
  EXPECT_FALSE(ZnErrorIsPending());
}

// The last index ends a run: the next store is of another key.
TEST(ArrayRun, TheLastIndexIsNotFollowedByTheFirst) {
  RunBesideTable arrays;
  Held x(MakeString("x"));
  arrays.Both([&](ZnArrayRef a) { ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, INT32_MAX - 1, x.get())); });
  arrays.MakeTable();
  arrays.Both([&](ZnArrayRef a) {
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, INT32_MAX, x.get()));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, INT32_MIN, x.get()));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(a, INT32_MIN + 1, x.get()));
  });
  EXPECT_EQ(ZnArrayGetCount(arrays.run.get()), 4u);
  int32_t lowest = 0, highest = 0;
  EXPECT_FALSE(ZnArrayGetIndexRange(arrays.run.get(), &lowest, &highest));
  arrays.ExpectSame();
}

// Copies share a run as they share a table, and a write to one leaves the
// others as they were.
TEST(ArrayRun, CopiesOfARun) {
  Held x(MakeString("x")), y(MakeString("y"));
  Held array(MakeMutable());
  StoreRange(array.get(), 1, 20, x.get());
  Held frozen, second;
  ASSERT_TRUE(ZnArrayCopy(array.get(), frozen.out()));
  ASSERT_TRUE(ZnArrayMutableCopy(frozen.get(), second.out()));
  // The shared table is copied for the write, then grows on its own.
  StoreRange(second.get(), 21, 60, y.get());
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 5, y.get()));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(frozen.get(), 5, &found));
  EXPECT_EQ(found, x.get());
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(frozen.get(), 21, &found));
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(second.get(), 60, &found));
  EXPECT_EQ(found, y.get());
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(second.get(), 5, &found));
  EXPECT_EQ(found, x.get());
  EXPECT_EQ(ZnArrayGetCount(frozen.get()), 20u);
  EXPECT_EQ(ZnArrayGetCount(second.get()), 60u);

  // Visiting the immutable copy in order leaves its copies' answers alone.
  Held reference(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(reference.get(), 1, x.get()));
  ZnArrayGetCapacity(reference.get());
  StoreRange(reference.get(), 2, 20, x.get());
  EXPECT_EQ(ArrayEntriesOf(frozen.get()), ArrayEntriesOf(reference.get()));
  Held third;
  ASSERT_TRUE(ZnArrayMutableCopy(frozen.get(), third.out()));
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(third.get(), 21, y.get()));
  EXPECT_EQ(ZnArrayGetCount(third.get()), 21u);
  EXPECT_EQ(ZnArrayGetCount(frozen.get()), 20u);
  EXPECT_TRUE(ZnArrayFetchValueAtIndex(third.get(), 21, &found));
}

// Immutable copies of a run freeze its values as a table's.
TEST(ArrayRun, ImmutableCopiesFreezeTheValues) {
  Held array(MakeMutable());
  Held inner(MakeMutable());
  Held key(MakeName("k"));
  ASSERT_TRUE(ZnArrayStoreValue(inner.get(), false, key.get(), kZnTrue));
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 1, inner.get()));
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 2, inner.get()));
  Held frozen;
  ASSERT_TRUE(ZnArrayCopy(array.get(), frozen.out()));
  for (int32_t i = 1; i <= 2; ++i) {
    ZnValueRef found = nullptr;
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(frozen.get(), i, &found));
    ASSERT_TRUE(ZnValueIsArray(found));
    EXPECT_FALSE(ZnArrayIsMutable(found));
  }
}

}  // namespace
