// Arrays: keyed storage with case and form sensitivity, table growth and
// shrinking, deleted-slot reuse, paths, index keys, iteration, copies with
// copy-on-write sharing, equality and creation from lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "containers/array_private.h"
#include "foundation/foundation.h"
#include "test_values.h"
#include "foundation/string_compare.h"
#include "value/name_private.h"

namespace {

ZnArrayRef MakeMutable() {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  return array;
}

// Names key0, key1, ... each held by the vector.
std::vector<Held> MakeKeys(size_t count, const char* prefix = "key") {
  std::vector<Held> keys;
  for (size_t i = 0; i < count; ++i) keys.emplace_back(MakeName(prefix + std::to_string(i)));
  return keys;
}

// The table position of a key, found by iteration; -1 when absent.
int64_t PositionOf(ZnArrayRef array, ZnNameRef key) {
  uint32_t position = 0;
  ZnNameRef k;
  ZnValueRef v;
  while (ZnArrayIterate(array, &position, &k, &v))
    if (k == key) return position - 1;
  return -1;
}

TEST(ArrayKeys, CaseSensitivityOfStoreAndFetch) {
  Held array(MakeMutable());
  Held key(MakeName("Colour")), upper(MakeName("COLOUR")), value(MakeString("red"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, key.get(), value.get()));
  ZnValueRef found = nullptr;
  EXPECT_TRUE(ZnArrayFetchValue(array.get(), false, upper.get(), &found));
  EXPECT_EQ(found, value.get());
  EXPECT_FALSE(ZnArrayFetchValue(array.get(), true, upper.get(), &found));
  EXPECT_FALSE(ZnErrorIsPending());

  // A caseless store of another spelling replaces; a case-sensitive one adds.
  Held other(MakeString("blue"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, upper.get(), other.get()));
  EXPECT_EQ(ZnArrayGetCount(array.get()), 1u);
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), true, key.get(), &found));
  EXPECT_EQ(found, other.get());  // the key keeps its first spelling

  Held sensitive(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(sensitive.get(), true, key.get(), value.get()));
  ASSERT_TRUE(ZnArrayStoreValue(sensitive.get(), true, upper.get(), other.get()));
  EXPECT_EQ(ZnArrayGetCount(sensitive.get()), 2u);
  ASSERT_TRUE(ZnArrayFetchValue(sensitive.get(), true, upper.get(), &found));
  EXPECT_EQ(found, other.get());
}

TEST(ArrayKeys, FormSensitivityIsTheArraysOwn) {
  Held composed(MakeName(std::u16string(u"na\u00EFve"))), decomposed(MakeName(std::u16string(u"nai\u0308ve")));
  Held value(MakeString("v"));
  struct Case {
    bool form_sensitive;
    bool case_sensitive_fetch;
    bool found;
  };
  const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    Held array;
    ASSERT_TRUE(ZnArrayCreateMutableWithOptions(array.out(), false, c.form_sensitive));
    EXPECT_EQ(ZnArrayIsFormSensitive(array.get()), c.form_sensitive);
    ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, composed.get(), value.get()));
    ZnValueRef found = nullptr;
    EXPECT_EQ(ZnArrayFetchValue(array.get(), c.case_sensitive_fetch, decomposed.get(), &found), c.found)
        << c.form_sensitive << c.case_sensitive_fetch;
  }
  Held flags;
  ASSERT_TRUE(ZnArrayCreateMutableWithOptions(flags.out(), true, false));
  EXPECT_TRUE(ZnArrayIsCaseSensitive(flags.get()));
  EXPECT_TRUE(ZnArrayIsMutable(flags.get()));
  EXPECT_FALSE(ZnArrayIsCaseSensitive(kZnEmptyArray));
  EXPECT_FALSE(ZnArrayIsMutable(kZnEmptyArray));
}

TEST(ArrayTable, GrowthAndShrinkSequences) {
  std::vector<Held> keys = MakeKeys(12);
  Held array(MakeMutable());
  EXPECT_EQ(ZnArrayGetCapacity(array.get()), 0u);
  const uint32_t grown[12] = {3, 3, 3, 7, 7, 7, 13, 13, 13, 13, 13, 23};
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, keys[i].get(), kZnTrue));
    EXPECT_EQ(ZnArrayGetCapacity(array.get()), grown[i]) << "key " << i + 1;
  }
  // From 23 slots (index 4) the table shrinks once the count is below the
  // load limit two indices down (6): to 7 slots, which never shrink.
  const uint32_t shrunk[12] = {23, 23, 23, 23, 23, 23, 7, 7, 7, 7, 7, 7};
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(ZnArrayRemoveValue(array.get(), false, keys[i].get()));
    EXPECT_EQ(ZnArrayGetCapacity(array.get()), shrunk[i]) << "count " << 11 - i;
  }
  EXPECT_EQ(ZnArrayGetCount(array.get()), 0u);

  // 13 slots shrink to 3 when the count falls to 2.
  Held small(MakeMutable());
  for (size_t i = 0; i < 7; ++i) ASSERT_TRUE(ZnArrayStoreValue(small.get(), false, keys[i].get(), kZnTrue));
  ASSERT_EQ(ZnArrayGetCapacity(small.get()), 13u);
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(ZnArrayRemoveValue(small.get(), false, keys[i].get()));
    EXPECT_EQ(ZnArrayGetCapacity(small.get()), i < 4 ? 13u : 3u) << "count " << 6 - i;
  }
  ZnValueRef found;
  EXPECT_TRUE(ZnArrayFetchValue(small.get(), false, keys[5].get(), &found));
  EXPECT_TRUE(ZnArrayFetchValue(small.get(), false, keys[6].get(), &found));
  // Removing an absent key is fine.
  EXPECT_TRUE(ZnArrayRemoveValue(small.get(), false, keys[0].get()));
}

TEST(ArrayTable, DeletedSlotsAreReusedOnlyWhenNoEmptySlotEndsTheProbe) {
  // Keys whose hash selects slot 0 of a 3-slot table, and one for slot 1.
  std::vector<Held> home0, home1;
  for (int i = 0; home0.size() < 3 || home1.empty(); ++i) {
    Held name(MakeName("probe" + std::to_string(i)));
    uint32_t slot = ZnNameGetHash(name.get()) % 3;
    if (slot == 0 && home0.size() < 3) home0.push_back(std::move(name));
    if (slot == 1 && home1.empty()) home1.push_back(std::move(name));
  }
  ZnNameRef a = home0[0].get(), b = home0[1].get(), c = home0[2].get(), d = home1[0].get();

  // a at 0, b at 1; a removed leaves 0 deleted; c probes 0 (deleted), 1 (b),
  // then 2, which is empty: c goes to 2, not to the deleted slot.
  Held open(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(open.get(), false, a, kZnTrue));
  ASSERT_TRUE(ZnArrayStoreValue(open.get(), false, b, kZnTrue));
  ASSERT_EQ(PositionOf(open.get(), a), 0);
  ASSERT_EQ(PositionOf(open.get(), b), 1);
  ASSERT_TRUE(ZnArrayRemoveValue(open.get(), false, a));
  ASSERT_TRUE(ZnArrayStoreValue(open.get(), false, c, kZnTrue));
  EXPECT_EQ(PositionOf(open.get(), c), 2);
  EXPECT_EQ(ZnArrayGetCapacity(open.get()), 3u);

  // A full table: a at 0, b at 1, d at 2. With a removed there is no empty
  // slot, so the whole table is probed and c takes the deleted slot.
  Held full(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(full.get(), false, a, kZnTrue));
  ASSERT_TRUE(ZnArrayStoreValue(full.get(), false, b, kZnTrue));
  ASSERT_TRUE(ZnArrayStoreValue(full.get(), false, d, kZnTrue));
  ASSERT_EQ(PositionOf(full.get(), d), 2);
  ASSERT_TRUE(ZnArrayRemoveValue(full.get(), false, a));
  ASSERT_TRUE(ZnArrayStoreValue(full.get(), false, c, kZnTrue));
  EXPECT_EQ(PositionOf(full.get(), c), 0);
  EXPECT_EQ(ZnArrayGetCapacity(full.get()), 3u);
  ZnValueRef found;
  EXPECT_TRUE(ZnArrayFetchValue(full.get(), true, d, &found));
  EXPECT_FALSE(ZnArrayFetchValue(full.get(), true, a, &found));
}

TEST(ArrayPaths, NestedArraysAreMadeAndReplaceOtherValues) {
  Held a(MakeName("a")), b(MakeName("b")), c(MakeName("c")), value(MakeString("deep"));
  const ZnNameRef path[] = {a.get(), b.get(), c.get()};
  Held array(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValueOnPath(array.get(), false, path, 3, value.get()));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueOnPath(array.get(), false, path, 3, &found));
  EXPECT_EQ(found, value.get());
  ZnValueRef level1 = nullptr, level2 = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), false, a.get(), &level1));
  ASSERT_TRUE(ZnValueIsArray(level1));
  ASSERT_TRUE(ZnArrayFetchValue(level1, false, b.get(), &level2));
  ASSERT_TRUE(ZnValueIsArray(level2));
  EXPECT_EQ(ZnArrayGetCount(level2), 1u);

  // A string in the middle of a path is replaced by an array.
  Held text(MakeString("flat"));
  ASSERT_TRUE(ZnArrayStoreValueOnPath(array.get(), false, path, 2, text.get()));
  EXPECT_FALSE(ZnArrayFetchValueOnPath(array.get(), false, path, 3, &found));  // "b" holds a string
  EXPECT_FALSE(ZnErrorIsPending());
  ASSERT_TRUE(ZnArrayStoreValueOnPath(array.get(), false, path, 3, value.get()));
  ASSERT_TRUE(ZnArrayFetchValueOnPath(array.get(), false, path, 2, &found));
  EXPECT_TRUE(ZnValueIsArray(found));

  // Immutable arrays on the path are replaced by mutable copies, which the
  // frozen copy does not see.
  Held frozen;
  ASSERT_TRUE(ZnArrayCopy(array.get(), frozen.out()));
  Held other(MakeString("other"));
  ASSERT_TRUE(ZnArrayStoreValueOnPath(array.get(), false, path, 3, other.get()));
  ASSERT_TRUE(ZnArrayFetchValueOnPath(frozen.get(), false, path, 3, &found));
  EXPECT_EQ(found, value.get());
  ASSERT_TRUE(ZnArrayFetchValueOnPath(array.get(), false, path, 3, &found));
  EXPECT_EQ(found, other.get());

  // Removal along a path; an absent path is no failure.
  ASSERT_TRUE(ZnArrayRemoveValueOnPath(array.get(), false, path, 3));
  EXPECT_FALSE(ZnArrayFetchValueOnPath(array.get(), false, path, 3, &found));
  ASSERT_TRUE(ZnArrayFetchValueOnPath(array.get(), false, path, 2, &found));
  EXPECT_TRUE(ZnArrayIsEmpty(found));
  EXPECT_TRUE(ZnArrayRemoveValueOnPath(array.get(), false, path, 3));
  ASSERT_TRUE(ZnArrayFetchValueOnPath(frozen.get(), false, path, 3, &found));
  EXPECT_EQ(found, value.get());
}

TEST(ArrayIndex, KeysAreDecimalNames) {
  Held array(MakeMutable());
  Held seven(MakeName("7")), minus_one(MakeName("-1")), padded(MakeName("007"));
  Held x(MakeString("x")), y(MakeString("y")), z(MakeString("z"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, seven.get(), x.get()));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, minus_one.get(), y.get()));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, padded.get(), z.get()));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 7, &found));
  EXPECT_EQ(found, x.get());
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), -1, &found));
  EXPECT_EQ(found, y.get());
  ASSERT_TRUE(ZnArrayRemoveValueAtIndex(array.get(), 7));
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), 7, &found));  // "007" is another key
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 2147483647, x.get()));
  Held max(MakeName("2147483647"));
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), true, max.get(), &found));
  EXPECT_EQ(found, x.get());
}

// An index's text and hash are those of the name of its decimal text, at
// every length and sign, the extremes included.
TEST(ArrayIndex, TextAndHashAreTheDecimalNames) {
  std::vector<int32_t> indexes = {0, 1, -1, 9, 10, 11, 99, 100, 101, 999, 1000, 12345, -12345, 65535, 99999,
                                  100000, 999999999, 1000000000, 2147483647, -2147483647 - 1, -1000000000};
  for (int32_t power = 1; power <= 1000000000; power *= 10) {
    indexes.push_back(power - 1);
    indexes.push_back(power);
    indexes.push_back(-power);
    if (power == 1000000000) break;
  }
  for (int32_t index : indexes) {
    std::string expected = std::to_string(index);
    SCOPED_TRACE(expected);
    ZnNativeChar text[kZnArrayIndexTextMaximum];
    uint32_t length = ZnArrayIndexFormat(index, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), expected);
    Held name(MakeName(expected));
    EXPECT_EQ(ZnArrayIndexHash(index), ZnNameGetHash(name.get()));
  }
}

// The hash of an index stays that of its name whatever was hashed before
// it: runs in order up and down across tens, hundreds and the sign, jumps
// back into a run just left, and the extremes after their neighbours.
TEST(ArrayIndex, HashIsTheNamesAfterAnyIndexBefore) {
  std::vector<int32_t> order;
  for (int32_t i = -125; i <= 125; ++i) order.push_back(i);
  for (int32_t i = 1005; i >= 985; --i) order.push_back(i);
  for (int32_t i : {21, 35, 29, 35, -21, 21, -29, 7, -7, 70, -70, 9, 10, -9, -10})
    order.push_back(i);
  for (int32_t i = 2147483637; i != 2147483647; ++i) order.push_back(i);
  order.push_back(2147483647);
  for (int32_t i = -2147483647 - 1; i != -2147483637; ++i) order.push_back(i);
  order.push_back(-2147483647);
  for (int32_t index : order) {
    std::string text = std::to_string(index);
    SCOPED_TRACE(text);
    Held name(MakeName(text));
    EXPECT_EQ(ZnArrayIndexHash(index), ZnNameGetHash(name.get()));
    EXPECT_EQ(ZnArrayIndexHash(index), ZnArrayIndexTextHash(index));
  }
}

// The lowest bit of an index's hash, which index keys keep apart from the
// rest of it, follows from the sign and the digits.
TEST(ArrayIndex, TheLowestBitOfTheHashFollowsFromTheDigits) {
  std::vector<int32_t> indexes = {0, 1, -1, 2, -2, 9, 10, 11, 99, 100, 101, 1357, -1357, 2468, 10101, 2147483647,
                                  -2147483647 - 1, -2147483647, 2000000000, -999999999};
  for (int32_t i = -20000; i <= 20000; ++i) indexes.push_back(i);
  for (int32_t i = 0; i < 20000; ++i) indexes.push_back(static_cast<int32_t>(2654435761u * static_cast<uint32_t>(i)));
  for (int32_t index : indexes) {
    ASSERT_EQ(ZnArrayIndexTextHashLowBit(index), ZnArrayIndexTextHash(index) & 1u) << index;
  }
}

// A table of index keys regrown and shrunk many times, with negative and
// extreme indexes among them, keeps every element and the order of the same
// keys stored by name.
TEST(ArrayIndex, RegrownTablesKeepTheOrderOfNameKeys) {
  std::vector<int32_t> keys;
  for (int32_t i = -5000; i <= 5000; ++i) keys.push_back(i * 7919);
  keys.push_back(2147483647);
  keys.push_back(-2147483647 - 1);
  Held by_index(MakeMutable()), by_name(MakeMutable());
  for (int32_t key : keys) {
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(by_index.get(), key, kZnTrue));
    Held name(MakeName(std::to_string(key)));
    ASSERT_TRUE(ZnArrayStoreValue(by_name.get(), false, name.get(), kZnTrue));
  }
  // Most keys go again, so that the tables shrink.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i % 10 == 0) continue;
    ASSERT_TRUE(ZnArrayRemoveValueAtIndex(by_index.get(), keys[i]));
    Held name(MakeName(std::to_string(keys[i])));
    ASSERT_TRUE(ZnArrayRemoveValue(by_name.get(), false, name.get()));
  }
  ASSERT_EQ(ZnArrayGetCapacity(by_index.get()), ZnArrayGetCapacity(by_name.get()));
  ZnValueRef found = nullptr;
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(ZnArrayFetchValueAtIndex(by_index.get(), keys[i], &found), i % 10 == 0) << keys[i];
  }
  uint32_t a = 0, b = 0;
  ZnNameRef key_a, key_b;
  ZnValueRef value;
  while (ZnArrayIterate(by_name.get(), &a, &key_a, &value)) {
    ASSERT_TRUE(ZnArrayIterate(by_index.get(), &b, &key_b, &value));
    ASSERT_EQ(a, b);
    ASSERT_EQ(key_a, key_b);
  }
  EXPECT_FALSE(ZnArrayIterate(by_index.get(), &b, &key_b, &value));
}

// A table large enough to look ahead while it is visited by index answers
// the same in every order of visit, beside a second such table visited in
// turn, and keeps the order of the same keys stored by name.
TEST(ArrayIndex, LargeTablesAnswerInEveryOrderOfVisit) {
  constexpr int32_t kCount = 50000;
  std::vector<Held> values;
  for (int32_t i = 0; i <= kCount; ++i) values.emplace_back(MakeString(std::string("v").append(std::to_string(i))));
  Held by_index(MakeMutable()), by_name(MakeMutable()), other(MakeMutable());
  for (int32_t i = 1; i <= kCount; ++i) {
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(by_index.get(), i, values[i].get()));
    Held name(MakeName(std::to_string(i)));
    ASSERT_TRUE(ZnArrayStoreValue(by_name.get(), false, name.get(), values[i].get()));
    if (i % 2 == 0) {
      ASSERT_TRUE(ZnArrayStoreValueAtIndex(other.get(), i / 2, values[i].get()));
    }
  }
  ZnValueRef found = nullptr;
  for (int32_t i = 1; i <= kCount; ++i) {
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(by_index.get(), i, &found));
    ASSERT_EQ(found, values[i].get()) << i;
    ASSERT_EQ(ZnArrayFetchValueAtIndex(other.get(), i, &found), i <= kCount / 2) << i;
    if (i <= kCount / 2) {
      ASSERT_EQ(found, values[2 * i].get()) << i;
    }
  }
  for (int32_t i = kCount; i >= 1; i -= 3) {
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(by_index.get(), i, &found));
    ASSERT_EQ(found, values[i].get()) << i;
  }
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(by_index.get(), kCount + 1, &found));
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(by_index.get(), 0, &found));
  uint32_t index_position = 0, name_position = 0;
  ZnNameRef index_key, name_key;
  ZnValueRef index_value, name_value;
  while (ZnArrayIterate(by_index.get(), &index_position, &index_key, &index_value)) {
    ASSERT_TRUE(ZnArrayIterate(by_name.get(), &name_position, &name_key, &name_value));
    ASSERT_EQ(index_position, name_position);
    ASSERT_EQ(index_value, name_value);
  }
  EXPECT_FALSE(ZnArrayIterate(by_name.get(), &name_position, &name_key, &name_value));
}

TEST(ArrayIndex, TextsThatAreIndexes) {
  struct Case {
    const char* text;
    bool is_index;
    int32_t index;
  };
  const Case cases[] = {
      {"0", true, 0},           {"7", true, 7},           {"-1", true, -1},
      {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
      {"-2147483649", false, 0}, {"01", false, 0},         {"-0", false, 0},
      {"+1", false, 0},         {" 1", false, 0},         {"1 ", false, 0},
      {"1.0", false, 0},        {"1e0", false, 0},        {"-", false, 0},
      {"", false, 0},           {"0x1", false, 0},        {"12345678901", false, 0},
  };
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    int32_t index = 0;
    EXPECT_EQ(ZnArrayIndexOfText(static_cast<ZnStringRef>(text.get()), &index), c.is_index) << c.text;
    if (c.is_index) {
      EXPECT_EQ(index, c.index) << c.text;
    }
  }
  // UTF-16 digits of the same text count; other digits do not.
  Held wide(MakeUnicodeString(u"42"));
  Held fullwidth(MakeUnicodeString(u"\uFF14\uFF12"));
  int32_t index = 0;
  EXPECT_TRUE(ZnArrayIndexOfText(static_cast<ZnStringRef>(wide.get()), &index));
  EXPECT_EQ(index, 42);
  EXPECT_FALSE(ZnArrayIndexOfText(static_cast<ZnStringRef>(fullwidth.get()), &index));
}

// Keys stored by index and by the names of the same texts are one element
// under every sensitivity, and texts that only look like the number are
// keys of their own.
TEST(ArrayIndex, IndexAndNameReachOneElement) {
  for (int options = 0; options < 4; ++options) {
    bool case_sensitive = (options & 1) != 0;
    bool form_sensitive = (options & 2) != 0;
    Held array;
    ASSERT_TRUE(ZnArrayCreateMutableWithOptions(array.out(), case_sensitive, form_sensitive));
    Held x(MakeString("x")), y(MakeString("y")), z(MakeString("z"));
    Held name_12(MakeName("12")), name_012(MakeName("012")), name_minus(MakeName("-12"));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 12, x.get()));
    ZnValueRef found = nullptr;
    ASSERT_TRUE(ZnArrayFetchValue(array.get(), case_sensitive, name_12.get(), &found));
    EXPECT_EQ(found, x.get());
    EXPECT_FALSE(ZnArrayFetchValue(array.get(), case_sensitive, name_012.get(), &found));
    ASSERT_TRUE(ZnArrayStoreValue(array.get(), case_sensitive, name_12.get(), y.get()));
    EXPECT_EQ(ZnArrayGetCount(array.get()), 1u);
    ASSERT_TRUE(ZnArrayStoreValue(array.get(), case_sensitive, name_minus.get(), z.get()));
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 12, &found));
    EXPECT_EQ(found, y.get());
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), -12, &found));
    EXPECT_EQ(found, z.get());
    ASSERT_TRUE(ZnArrayRemoveValue(array.get(), case_sensitive, name_12.get()));
    EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), 12, &found));
    EXPECT_EQ(ZnArrayGetCount(array.get()), 1u);
  }
}

// Index keys hash as their names do: an array filled by index and one filled
// by name hold their keys in the same order, and are equal.
TEST(ArrayIndex, TableOrderAndEqualityMatchNameKeys) {
  Held by_index(MakeMutable()), by_name(MakeMutable());
  std::vector<Held> names;
  for (int32_t i = -300; i <= 700; i += 7) {
    names.emplace_back(MakeName(std::to_string(i)));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(by_index.get(), i, kZnTrue));
    ASSERT_TRUE(ZnArrayStoreValue(by_name.get(), false, names.back().get(), kZnTrue));
  }
  ASSERT_EQ(ZnArrayGetCapacity(by_index.get()), ZnArrayGetCapacity(by_name.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(by_index.get(), by_name.get()));
  uint32_t a = 0, b = 0;
  ZnNameRef key_a, key_b;
  ZnValueRef value;
  while (ZnArrayIterate(by_name.get(), &a, &key_a, &value)) {
    ASSERT_TRUE(ZnArrayIterate(by_index.get(), &b, &key_b, &value));
    EXPECT_EQ(a, b);
    // The key handed out is the very name of its text.
    EXPECT_EQ(key_a, key_b);
  }
  EXPECT_FALSE(ZnArrayIterate(by_index.get(), &b, &key_b, &value));
}

// Iteration names the index keys; lookups by index and by name still find
// them afterwards, in the array and in copies that share or copy its table.
TEST(ArrayIndex, NamedByIterationAndStillFound) {
  Held array(MakeMutable());
  for (int32_t i = 1; i <= 30; ++i) ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), i, kZnTrue));
  Held frozen;
  ASSERT_TRUE(ZnArrayCopy(array.get(), frozen.out()));
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  std::set<std::string> texts;
  while (ZnArrayIterate(frozen.get(), &position, &key, &value)) texts.insert(AsciiText(ZnNameGetString(key)));
  EXPECT_EQ(texts.size(), 30u);
  EXPECT_EQ(texts.count("17"), 1u);
  // The mutable array shares the named table; its first write copies it.
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 31, kZnFalse));
  Held name_5(MakeName("5"));
  for (ZnArrayRef each : {static_cast<ZnArrayRef>(frozen.get()), static_cast<ZnArrayRef>(array.get())}) {
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(each, 30, &value));
    EXPECT_EQ(value, kZnTrue);
    ASSERT_TRUE(ZnArrayFetchValue(each, true, name_5.get(), &value));
    EXPECT_EQ(value, kZnTrue);
  }
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 5, kZnFalse));
  EXPECT_EQ(ZnArrayGetCount(array.get()), 31u);
  ASSERT_TRUE(ZnArrayRemoveValueAtIndex(array.get(), 6));
  EXPECT_FALSE(ZnArrayFetchValueAtIndex(array.get(), 6, &value));
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(frozen.get(), 6, &value));
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(frozen.get(), 5, &value));
  EXPECT_EQ(value, kZnTrue);
}

// A text reaches the element of its name under every sensitivity, without
// making the name while the key exists.
TEST(ArrayText, TextKeysReachTheElementsOfTheirNames) {
  for (int options = 0; options < 4; ++options) {
    bool case_sensitive = (options & 1) != 0;
    bool form_sensitive = (options & 2) != 0;
    SCOPED_TRACE(options);
    Held array;
    ASSERT_TRUE(ZnArrayCreateMutableWithOptions(array.out(), case_sensitive, form_sensitive));
    Held name(MakeName("Colour")), x(MakeString("x")), y(MakeString("y"));
    ASSERT_TRUE(ZnArrayStoreValue(array.get(), case_sensitive, name.get(), x.get()));
    Held same(MakeString("Colour")), upper(MakeString("COLOUR"));
    // "é" composed and decomposed, as UTF-16.
    Held composed(MakeUnicodeString(u"caf\u00E9")), decomposed(MakeUnicodeString(u"cafe\u0301"));
    ZnValueRef found = nullptr;
    ASSERT_TRUE(ZnArrayFetchValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(same.get()), &found));
    EXPECT_EQ(found, x.get());
    EXPECT_EQ(ZnArrayFetchValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(upper.get()), &found),
              !case_sensitive);
    // A store of another spelling replaces the value when the spelling
    // matches, else adds a key, exactly as a store under its name would.
    ASSERT_TRUE(ZnArrayStoreValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(upper.get()), y.get()));
    EXPECT_EQ(ZnArrayGetCount(array.get()), case_sensitive ? 2u : 1u);
    Held upper_name(MakeName("COLOUR"));
    ASSERT_TRUE(ZnArrayFetchValue(array.get(), true, upper_name.get(), &found) || !case_sensitive);
    ASSERT_TRUE(ZnArrayStoreValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(composed.get()), x.get()));
    EXPECT_EQ(ZnArrayFetchValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(decomposed.get()), &found),
              !form_sensitive);
    // An index text is its index.
    Held seven(MakeString("7"));
    ASSERT_TRUE(ZnArrayStoreValueWithText(array.get(), case_sensitive, static_cast<ZnStringRef>(seven.get()), y.get()));
    ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 7, &found));
    EXPECT_EQ(found, y.get());
  }
}

TEST(ArrayIndex, RangeOfIndexKeys) {
  Held array(MakeMutable());
  int32_t lowest = 0, highest = 0;
  EXPECT_FALSE(ZnArrayGetIndexRange(array.get(), &lowest, &highest));
  for (int32_t i = -2; i <= 3; ++i) ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), i, kZnTrue));
  ASSERT_TRUE(ZnArrayGetIndexRange(array.get(), &lowest, &highest));
  EXPECT_EQ(lowest, -2);
  EXPECT_EQ(highest, 3);
  ASSERT_TRUE(ZnArrayRemoveValueAtIndex(array.get(), 0));
  EXPECT_FALSE(ZnArrayGetIndexRange(array.get(), &lowest, &highest));
  Held zero(MakeName("0")), padded(MakeName("00"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, zero.get(), kZnTrue));
  EXPECT_TRUE(ZnArrayGetIndexRange(array.get(), &lowest, &highest));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, padded.get(), kZnTrue));
  EXPECT_FALSE(ZnArrayGetIndexRange(array.get(), &lowest, &highest));
}

TEST(ArrayIteration, EveryKeyOnceInTableOrder) {
  std::vector<Held> keys = MakeKeys(20, "iter");
  Held array(MakeMutable());
  for (Held& key : keys) ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, key.get(), key.get()));
  ASSERT_TRUE(ZnArrayRemoveValue(array.get(), false, keys[3].get()));
  std::set<ZnNameRef> seen;
  uint32_t position = 0, previous = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array.get(), &position, &key, &value)) {
    EXPECT_GT(position, previous);
    previous = position;
    EXPECT_EQ(value, key);
    EXPECT_TRUE(seen.insert(key).second);
  }
  EXPECT_EQ(seen.size(), 19u);
  EXPECT_EQ(seen.count(keys[3].get()), 0u);
  EXPECT_EQ(position, ZnArrayGetCapacity(array.get()));
  EXPECT_FALSE(ZnArrayIterate(array.get(), &position, &key, &value));

  struct Visit {
    std::vector<ZnNameRef> keys;
    size_t stop_after;
  };
  auto callback = [](void* context, ZnArrayRef, ZnNameRef k, ZnValueRef) {
    auto* visit = static_cast<Visit*>(context);
    visit->keys.push_back(k);
    return visit->keys.size() < visit->stop_after;
  };
  Visit all{{}, 100};
  EXPECT_TRUE(ZnArrayApply(array.get(), callback, &all));
  EXPECT_EQ(all.keys.size(), 19u);
  Visit some{{}, 5};
  EXPECT_FALSE(ZnArrayApply(array.get(), callback, &some));
  EXPECT_EQ(some.keys.size(), 5u);
  EXPECT_TRUE(std::equal(some.keys.begin(), some.keys.end(), all.keys.begin()));
}

TEST(ArrayCopies, CopyOnWrite) {
  Held a(MakeName("a")), b(MakeName("b")), one(MakeString("1")), two(MakeString("2"));
  Held mutable_array(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(mutable_array.get(), false, a.get(), one.get()));

  Held copy;
  ASSERT_TRUE(ZnArrayCopy(mutable_array.get(), copy.out()));
  EXPECT_FALSE(ZnArrayIsMutable(copy.get()));
  EXPECT_TRUE(ZnArrayIsIndirect(mutable_array.get()));
  Held again;
  ASSERT_TRUE(ZnArrayCopy(mutable_array.get(), again.out()));
  EXPECT_EQ(again.get(), copy.get());  // an indirect array gives its target
  Held same;
  ASSERT_TRUE(ZnArrayCopy(copy.get(), same.out()));
  EXPECT_EQ(same.get(), copy.get());

  ASSERT_TRUE(ZnArrayStoreValue(mutable_array.get(), false, b.get(), two.get()));
  EXPECT_FALSE(ZnArrayIsIndirect(mutable_array.get()));
  EXPECT_EQ(ZnArrayGetCount(copy.get()), 1u);
  EXPECT_EQ(ZnArrayGetCount(mutable_array.get()), 2u);
  ZnValueRef found;
  EXPECT_FALSE(ZnArrayFetchValue(copy.get(), false, b.get(), &found));

  // A mutable copy of the immutable one shares it until written.
  Held second;
  ASSERT_TRUE(ZnArrayMutableCopy(copy.get(), second.out()));
  EXPECT_TRUE(ZnArrayIsMutable(second.get()));
  EXPECT_TRUE(ZnArrayIsIndirect(second.get()));
  EXPECT_EQ(ZnArrayGetCount(second.get()), 1u);
  ASSERT_TRUE(ZnArrayRemoveValue(second.get(), false, a.get()));
  EXPECT_EQ(ZnArrayGetCount(second.get()), 0u);
  EXPECT_EQ(ZnArrayGetCount(copy.get()), 1u);
  ASSERT_TRUE(ZnArrayFetchValue(copy.get(), false, a.get(), &found));
  EXPECT_EQ(found, one.get());
}

TEST(ArrayCopies, SoleReferencesChangeInPlace) {
  Held a(MakeName("a"));
  ZnArrayRef array = MakeMutable();
  ASSERT_TRUE(ZnArrayStoreValue(array, false, a.get(), kZnTrue));
  ZnArrayRef frozen = nullptr;
  ASSERT_TRUE(ZnArrayCopyAndRelease(array, &frozen));
  EXPECT_EQ(frozen, array);
  EXPECT_FALSE(ZnArrayIsMutable(frozen));
  ZnArrayRef thawed = nullptr;
  ASSERT_TRUE(ZnArrayMutableCopyAndRelease(frozen, &thawed));
  EXPECT_EQ(thawed, frozen);
  EXPECT_TRUE(ZnArrayIsMutable(thawed));

  // A shared one is copied instead, and the caller's reference is dropped.
  Held other(ZnValueRetain(thawed));
  ZnArrayRef copy = nullptr;
  ASSERT_TRUE(ZnArrayMutableCopyAndRelease(thawed, &copy));
  EXPECT_NE(copy, thawed);
  EXPECT_EQ(ZnValueGetRetainCount(other.get()), 1u);
  // Both share the frozen table now; a write copies it.
  ASSERT_TRUE(ZnArrayStoreValue(copy, false, a.get(), kZnFalse));
  ZnValueRef found;
  ASSERT_TRUE(ZnArrayFetchValue(other.get(), false, a.get(), &found));
  EXPECT_EQ(found, kZnTrue);
  ASSERT_TRUE(ZnArrayFetchValue(copy, false, a.get(), &found));
  EXPECT_EQ(found, kZnFalse);
  ZnValueRelease(copy);
}

TEST(ArrayCopies, TargetsHeldOnlyByTheirCopy) {
  Held a(MakeName("a")), b(MakeName("b"));
  const ZnNameRef keys[] = {a.get()};
  const ZnValueRef values[] = {kZnTrue};

  // The table moves over to the mutable copy.
  ZnArrayRef source = nullptr;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 1, &source));
  Held thawed;
  ASSERT_TRUE(ZnArrayMutableCopy(source, thawed.out()));
  ZnValueRelease(source);
  ASSERT_TRUE(ZnArrayStoreValue(thawed.get(), false, b.get(), kZnFalse));
  EXPECT_EQ(ZnArrayGetCount(thawed.get()), 2u);
  ZnValueRef found;
  ASSERT_TRUE(ZnArrayFetchValue(thawed.get(), false, a.get(), &found));
  EXPECT_EQ(found, kZnTrue);

  // An interned target keeps its table even when only the copy holds it: the
  // uniquing table still finds it by its hash.
  ZnArrayRef plain = nullptr;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 1, &plain));
  ZnArrayRef interned = nullptr;
  ASSERT_TRUE(ZnValueInterAndRelease(plain, &interned));
  Held interned_copy;
  ASSERT_TRUE(ZnArrayMutableCopy(interned, interned_copy.out()));
  ZnValueRelease(interned);
  ASSERT_EQ(ZnValueGetRetainCount(interned), 1u);
  ASSERT_TRUE(ZnArrayStoreValue(interned_copy.get(), false, b.get(), kZnFalse));
  EXPECT_EQ(ZnArrayGetCount(interned_copy.get()), 2u);
}

TEST(ArrayCopies, InterningStoresAnImmutableCopy) {
  Held a(MakeName("a"));
  Held array(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, a.get(), kZnTrue));
  Held interned;
  ASSERT_TRUE(ZnValueInter(array.get(), interned.out()));
  EXPECT_FALSE(ZnArrayIsMutable(interned.get()));
  EXPECT_TRUE(ZnArrayIsMutable(array.get()));
  EXPECT_TRUE(ZnValueIsUnique(interned.get()));
  EXPECT_FALSE(ZnValueIsUnique(array.get()));
}

TEST(ArrayCopies, ImmutableCopiesFreezeTheirValues) {
  Held a(MakeName("a")), inner_key(MakeName("inner"));
  Held inner(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(inner.get(), false, inner_key.get(), kZnTrue));
  Held outer(MakeMutable());
  ASSERT_TRUE(ZnArrayStoreValue(outer.get(), false, a.get(), inner.get()));
  Held copy;
  ASSERT_TRUE(ZnArrayCopy(outer.get(), copy.out()));
  ZnValueRef found;
  ASSERT_TRUE(ZnArrayFetchValue(copy.get(), false, a.get(), &found));
  EXPECT_FALSE(ZnArrayIsMutable(found));
}

// Values that need freezing among immutable strings, however they came
// into the table (by index, by text, replacing an element, on a path, after
// an earlier copy took the table), still come out frozen.
TEST(ArrayCopies, EveryWayOfStoringFreezesAmongImmutableStrings) {
  Held a(MakeName("a")), b(MakeName("b")), inner_key(MakeName("inner"));
  Held text(MakeString("plain"));
  auto make_mutable = [] {
    ZnStringRef grown = nullptr;
    EXPECT_TRUE(ZnStringCreateMutable(0, &grown));
    EXPECT_TRUE(ZnStringAppendNativeChar(grown, 'm'));
    return grown;
  };
  enum Way { kByIndex, kByText, kReplacing, kOnPath, kAfterCopy };
  for (Way way : {kByIndex, kByText, kReplacing, kOnPath, kAfterCopy}) {
    SCOPED_TRACE(way);
    Held array(MakeMutable());
    for (int32_t i = 1; i <= 40; ++i) ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), i, text.get()));
    ZnNameRef path[] = {b.get(), inner_key.get()};
    if (way == kAfterCopy) {
      Held first;
      ASSERT_TRUE(ZnArrayCopy(array.get(), first.out()));
    }
    Held grown(make_mutable());
    ASSERT_TRUE(ZnStringIsMutable(static_cast<ZnStringRef>(grown.get())));
    switch (way) {
      case kByIndex:
      case kAfterCopy: ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 41, grown.get())); break;
      case kByText:
        ASSERT_TRUE(ZnArrayStoreValueWithText(array.get(), false, static_cast<ZnStringRef>(text.get()),
                                              grown.get()));
        break;
      case kReplacing: ASSERT_TRUE(ZnArrayStoreValueAtIndex(array.get(), 7, grown.get())); break;
      case kOnPath: ASSERT_TRUE(ZnArrayStoreValueOnPath(array.get(), false, path, 2, grown.get())); break;
    }
    Held copy;
    ASSERT_TRUE(ZnArrayCopy(array.get(), copy.out()));
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef value;
    uint32_t seen = 0;
    while (ZnArrayIterate(copy.get(), &position, &key, &value)) {
      ++seen;
      EXPECT_FALSE(ZnValueIsArray(value) ? ZnArrayIsMutable(static_cast<ZnArrayRef>(value))
                                         : ZnStringIsMutable(static_cast<ZnStringRef>(value)));
      if (ZnValueIsArray(value)) {
        ZnValueRef inner = nullptr;
        ASSERT_TRUE(ZnArrayFetchValue(static_cast<ZnArrayRef>(value), false, inner_key.get(), &inner));
        EXPECT_FALSE(ZnStringIsMutable(static_cast<ZnStringRef>(inner)));
      }
    }
    EXPECT_EQ(seen, way == kReplacing ? 40u : 41u);
  }
}

// A number changes in place only where nothing else can see it: the
// array mutable, direct and held once, the number held by it alone.
TEST(ArrayCopies, NumbersChangeInPlaceOnlyWhenUnshared) {
  Held a(MakeName("a")), b(MakeName("b"));
  Held array(MakeMutable());
  Held number;
  ASSERT_TRUE(ZnNumberCreateWithInteger(4, number.out()));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, a.get(), number.get()));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), false, a.get(), &found));
  // The test still holds the number.
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(array.get(), found, 1.5));
  EXPECT_EQ(ZnNumberFetchAsReal(found), 4);
  number.reset();
  ASSERT_TRUE(ZnArrayChangeNumberInPlace(array.get(), found, 1.5));
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), false, a.get(), &found));
  EXPECT_TRUE(ZnNumberIsReal(found));
  EXPECT_EQ(ZnNumberFetchAsReal(found), 1.5);

  // Not a number.
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, b.get(), kZnTrue));
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(array.get(), kZnTrue, 2));

  // A second holder of the array.
  ZnValueRef again = ZnValueRetain(array.get());
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(array.get(), found, 2));
  ZnValueRelease(again);

  // A copy shares the table: neither side changes in place any more.
  Held copy;
  ASSERT_TRUE(ZnArrayCopy(array.get(), copy.out()));
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), false, a.get(), &found));
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(array.get(), found, 2));
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(copy.get(), found, 2));
  // Once the mutable side has its own table, the number is still shared.
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, b.get(), kZnFalse));
  ASSERT_TRUE(ZnArrayFetchValue(array.get(), false, a.get(), &found));
  EXPECT_FALSE(ZnArrayChangeNumberInPlace(array.get(), found, 2));
  ZnValueRef copied = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(copy.get(), false, a.get(), &copied));
  EXPECT_EQ(ZnNumberFetchAsReal(copied), 1.5);
  EXPECT_EQ(ZnNumberFetchAsReal(found), 1.5);
}

TEST(ArrayEquality, SameKeysBoundToTheSameValues) {
  Held a(MakeName("a")), upper(MakeName("A"));
  Held first(MakeString("same")), second(MakeString("same"));
  ASSERT_NE(first.get(), second.get());
  const ZnNameRef keys[] = {a.get()};
  const ZnValueRef one[] = {first.get()};
  const ZnValueRef other[] = {second.get()};
  Held x, y, z, w;
  ASSERT_TRUE(ZnArrayCreate(false, keys, one, 1, x.out()));
  ASSERT_TRUE(ZnArrayCreate(false, keys, one, 1, y.out()));
  ASSERT_TRUE(ZnArrayCreate(false, keys, other, 1, z.out()));
  const ZnNameRef upper_keys[] = {upper.get()};
  ASSERT_TRUE(ZnArrayCreate(false, upper_keys, one, 1, w.out()));
  ASSERT_NE(x.get(), y.get());
  EXPECT_TRUE(ZnValueIsEqualTo(x.get(), y.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(x.get(), z.get()));
  EXPECT_FALSE(ZnValueIsEqualTo(x.get(), w.get()));  // keys compare case-sensitively
  EXPECT_FALSE(ZnValueIsEqualTo(x.get(), kZnEmptyArray));
  EXPECT_EQ(ZnValueHash(x.get()), 1u);
  Held copy;
  ASSERT_TRUE(ZnArrayMutableCopy(x.get(), copy.out()));
  EXPECT_TRUE(ZnValueIsEqualTo(copy.get(), y.get()));
}

TEST(ArrayCreate, FromListsAndEmpty) {
  Held a(MakeName("a")), upper(MakeName("A")), b(MakeName("b"));
  const ZnNameRef keys[] = {a.get(), b.get(), upper.get()};
  const ZnValueRef values[] = {kZnTrue, kZnFalse, kZnNull};
  Held caseless, sensitive, empty;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 3, caseless.out()));
  EXPECT_FALSE(ZnArrayIsMutable(caseless.get()));
  EXPECT_EQ(ZnArrayGetCount(caseless.get()), 2u);
  ZnValueRef found;
  ASSERT_TRUE(ZnArrayFetchValue(caseless.get(), true, a.get(), &found));
  EXPECT_EQ(found, kZnNull);  // the later duplicate wins
  ASSERT_TRUE(ZnArrayCreateWithOptions(true, true, keys, values, 3, sensitive.out()));
  EXPECT_EQ(ZnArrayGetCount(sensitive.get()), 3u);
  EXPECT_TRUE(ZnArrayIsCaseSensitive(sensitive.get()));
  EXPECT_TRUE(ZnArrayIsFormSensitive(sensitive.get()));
  ASSERT_TRUE(ZnArrayCreate(false, nullptr, nullptr, 0, empty.out()));
  EXPECT_EQ(empty.get(), kZnEmptyArray);
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyArray));
  EXPECT_TRUE(ZnArrayIsEmpty(kZnEmptyArray));
  EXPECT_FALSE(ZnValueIsEmpty(caseless.get()));
}

TEST(ArrayDescription, BracesAndEntries) {
  Held empty_text, one_text;
  ASSERT_TRUE(ZnValueCopyDescription(kZnEmptyArray, empty_text.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(empty_text.get(), "{}", kZnStringOptionExact));
  Held key(MakeName("k")), value(MakeString("v"));
  const ZnNameRef keys[] = {key.get()};
  const ZnValueRef values[] = {value.get()};
  Held array;
  ASSERT_TRUE(ZnArrayCreate(false, keys, values, 1, array.out()));
  ASSERT_TRUE(ZnValueCopyDescription(array.get(), one_text.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(one_text.get(), "{k: \"v\"}", kZnStringOptionExact))
      << ZnStringGetCString(one_text.get());
  // A key held as its index reads as its text.
  Held indexed(MakeMutable()), indexed_text;
  ASSERT_TRUE(ZnArrayStoreValueAtIndex(indexed.get(), -3, value.get()));
  ASSERT_TRUE(ZnValueCopyDescription(indexed.get(), indexed_text.out()));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(indexed_text.get())), "{-3: \"v\"}");
}

}  // namespace

namespace {

// Random stores, removals and copies against a plain map of the same keys:
// growth, shrinking and deleted slots must never lose or invent a key.
TEST(ArrayTable, AgreesWithAMapUnderRandomEdits) {
  std::vector<Held> keys = MakeKeys(300, "model");
  Held array(MakeMutable());
  std::map<ZnNameRef, ZnValueRef> model;
  std::vector<std::pair<Held, std::map<ZnNameRef, ZnValueRef>>> snapshots;
  const ZnValueRef values[] = {kZnTrue, kZnFalse, kZnNull};
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  for (int step = 0; step < 20000; ++step) {
    // Phases that mostly add and mostly remove, so the table grows and shrinks.
    bool adding = (step / 2500) % 2 == 0 ? next() % 4 != 0 : next() % 4 == 0;
    ZnNameRef key = keys[next() % keys.size()].get();
    if (adding) {
      ZnValueRef value = values[next() % 3];
      ASSERT_TRUE(ZnArrayStoreValue(array.get(), true, key, value));
      model[key] = value;
    } else {
      ASSERT_TRUE(ZnArrayRemoveValue(array.get(), true, key));
      model.erase(key);
    }
    if (step % 1000 == 0) {
      Held copy;
      ASSERT_TRUE(ZnArrayCopy(array.get(), copy.out()));
      snapshots.emplace_back(std::move(copy), model);
    }
    ASSERT_EQ(ZnArrayGetCount(array.get()), model.size()) << step;
  }
  auto matches = [&](ZnArrayRef a, const std::map<ZnNameRef, ZnValueRef>& m) {
    if (ZnArrayGetCount(a) != m.size()) return false;
    for (Held& key : keys) {
      ZnValueRef found = nullptr;
      bool present = ZnArrayFetchValue(a, true, key.get(), &found);
      auto it = m.find(key.get());
      if (present != (it != m.end())) return false;
      if (present && found != it->second) return false;
    }
    return true;
  };
  EXPECT_TRUE(matches(array.get(), model));
  for (auto& [copy, snapshot] : snapshots) EXPECT_TRUE(matches(copy.get(), snapshot));
}

}  // namespace
