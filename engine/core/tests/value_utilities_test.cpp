// Values as text, array joins and measures, list appends, buffer reads, raw
// blocks and range lists.
#include "engine/value_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "test_values.h"

namespace {

// The buffer is sized from the string's own length, not from a terminator, so a NUL inside the
// string would be kept and compared too.
std::string Text(ZnStringRef string) {
  uint32_t length = ZnStringGetLength(string);
  std::string text(length, '\0');
  ZnStringGetNativeChars(string, 0, length, text.data());
  return text;
}

// The caller takes over the new reference, which is why the tests wrap the result in Held at once.
// On failure the result stays null and the test is marked failed.
ZnNumberRef MakeInteger(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

// A mutable array of the keys, each holding a value made by make.
template <typename Make>
ZnArrayRef MakeArray(const std::vector<std::string>& keys, Make make) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (const std::string& key : keys) {
    // Both holders let go at the end of each turn, so the array has to keep its own references to
    // the name and the value. It follows that make must return a reference the holder may release,
    // not a borrowed one.
    Held name(MakeName(key));
    Held value(make(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, false, name.get(), value.get()));
  }
  return array;
}

// Unlike the template above, this overload borrows its values: they are not put in a Held, so the
// caller keeps ownership and constants such as kZnTrue can be passed as they are.
ZnArrayRef MakeArray(const std::vector<std::pair<std::string, ZnValueRef>>& entries) {
  ZnArrayRef array = nullptr;
  EXPECT_TRUE(ZnArrayCreateMutable(&array));
  for (const auto& [key, value] : entries) {
    Held name(MakeName(key));
    EXPECT_TRUE(ZnArrayStoreValue(array, false, name.get(), value));
  }
  return array;
}

TEST(EngineValueUtilitiesTest, ConvertToStringTable) {
  Held real;
  ASSERT_TRUE(ZnNumberCreateWithReal(0.1, real.out()));
  Held two(MakeInteger(2));
  Held largest(MakeInteger(2147483647));
  Held name(MakeName("Hello"));
  Held string(MakeString("some text"));
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes("h\xE9", 2, data.out()));
  Held empty_array;
  ASSERT_TRUE(ZnArrayCreateMutable(empty_array.out()));
  // An array converts to empty text whether or not it has elements, so both an empty and a filled
  // one are in the table.
  Held full_array(MakeArray({"1"}, [](const std::string&) { return MakeString("x"); }));
  struct {
    ZnValueRef value;
    const char* text;
  } cases[] = {
      {kZnNull, ""},          {kZnTrue, "true"},          {kZnFalse, "false"},
      {real.get(), "0.1"},    {two.get(), "2"},           {largest.get(), "2147483647"},
      {name.get(), "Hello"},  {string.get(), "some text"}, {data.get(), "h\xE9"},
      {empty_array.get(), ""}, {full_array.get(), ""},
  };
  for (const auto& c : cases) {
    Held text;
    // Null and arrays must succeed with an empty string, which sets them apart from the types in
    // the next test, where the call answers false and gives no string.
    ASSERT_TRUE(ZnValueConvertToString(c.value, text.out())) << c.text;
    EXPECT_EQ(Text(text.get()), c.text);
  }
}

TEST(EngineValueUtilitiesTest, ConvertToStringOfOtherTypesGivesNoText) {
  ZnStringRef text = nullptr;
  // An unsupported type gives false, leaves the result null and raises no error, so callers have
  // to look at the return value.
  EXPECT_FALSE(ZnValueConvertToString(kZnEmptyList, &text));
  EXPECT_EQ(text, nullptr);
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST(EngineValueUtilitiesTest, CopyToOutRetains) {
  Held string(MakeString("kept"));
  uint32_t before = ZnValueGetRetainCount(string.get());
  Held out;
  // The result is the same object with one more reference, not a duplicate. The holder named out
  // gives that reference back at the end of the test.
  EXPECT_TRUE(ZnValueCopyToOut(string.get(), out.out()));
  EXPECT_EQ(out.get(), string.get());
  EXPECT_EQ(ZnValueGetRetainCount(string.get()), before + 1);
}

TEST(EngineValueUtilitiesTest, JoinElementsInIterationOrder) {
  Held array(MakeArray({"1", "2", "3"}, [](const std::string& key) { return MakeString("v" + key); }));
  Held joined;
  ASSERT_TRUE(ZnArrayJoinElements(array.get(), ',', joined.out()));
  // The expected text is built by walking the array, so the test relies on the join following
  // ZnArrayIterate and not on a particular order.
  std::string expected;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array.get(), &position, &key, &value)) {
    // An empty string can stand for "first element" here because no value is empty.
    if (!expected.empty()) expected += ',';
    expected += Text(value);
  }
  EXPECT_EQ(Text(joined.get()), expected);
  // Three values of two characters and two separators make 8, which also guards against the loop
  // above having visited nothing.
  EXPECT_EQ(Text(joined.get()).size(), 8u);

  Held empty;
  ASSERT_TRUE(ZnArrayCreateMutable(empty.out()));
  Held nothing;
  ASSERT_TRUE(ZnArrayJoinElements(empty.get(), '\n', nothing.out()));
  EXPECT_EQ(Text(nothing.get()), "");
}

TEST(EngineValueUtilitiesTest, IsSequenceTable) {
  struct {
    std::vector<std::string> keys;
    bool sequence;
  } cases[] = {
      {{"1", "2", "3"}, true}, {{"3", "1", "2"}, true}, {{"1"}, true},
      {{"2", "3"}, false},     {{"1", "2", "x"}, false}, {{}, false},
      {{"0", "1"}, false},     {{"1", "3"}, false},      {{"-1", "0", "1"}, false},
      // Keys that read as the same integer, or as one without being its
      // text, are no sequence: elements would be lost when written by index.
      {{"1", "01", "3"}, false}, {{" 1", "2"}, false},
  };
  for (const auto& c : cases) {
    Held array(MakeArray(c.keys, [](const std::string&) { return MakeString("v"); }));
    std::string label;
    for (const std::string& key : c.keys) label += "'" + key + "' ";
    // A sequence has exactly the keys 1 to n, in whatever order they were stored: {"3", "1", "2"}
    // passes, {"2", "3"} starts too late, {"1", "3"} has a gap, and an empty array does not count.
    EXPECT_EQ(ZnArrayIsSequence(array.get()), c.sequence) << label;
  }
}

TEST(EngineValueUtilitiesTest, NestedArrays) {
  // The extra retain balances the release by the holder inside MakeArray; without it the shared
  // true constant would lose a reference it never gained.
  Held inner(MakeArray({"a"}, [](const std::string&) { return ZnValueRetain(kZnTrue); }));
  Held flat(MakeArray({"a", "b"}, [](const std::string&) { return MakeString("x"); }));
  Held nested(MakeArray({{"a", kZnTrue}, {"n", inner.get()}}));
  EXPECT_TRUE(ZnArrayHasNoNestedArrays(flat.get()));
  EXPECT_FALSE(ZnArrayHasNoNestedArrays(nested.get()));
}

// In these cases an array costs 5 plus, for each element, the key length, 6 and a part for the
// value: 8 for true, 9 for false, 8 for the integer 12, length + 4 for strings, names and data,
// nothing for null, and the full measure for a nested array. For example, "ab" holding "xyz" gives
// 2 + 6 + 3 + 4 + 5 = 20.
TEST(EngineValueUtilitiesTest, MeasureLegacyTable) {
  Held number(MakeInteger(12));
  Held text(MakeString("xyz"));
  Held name(MakeName("abcd"));
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes("1234", 4, data.out()));
  // This array measures 1 + 6 + 8 + 5 = 20, the 20 that appears inside the sums for the arrays
  // that nest it.
  Held inner(MakeArray({{"a", kZnTrue}}));
  Held empty;
  ASSERT_TRUE(ZnArrayCreateMutable(empty.out()));

  struct {
    std::vector<std::pair<std::string, ZnValueRef>> entries;
    bool nested_only;
    uint32_t size;
  } cases[] = {
      {{{"a", kZnTrue}}, false, 1 + 6 + 8 + 5},
      {{{"a", kZnFalse}}, false, 1 + 6 + 9 + 5},
      {{{"k", number.get()}}, false, 1 + 6 + 8 + 5},
      {{{"ab", text.get()}}, false, 2 + 6 + 3 + 4 + 5},
      {{{"ab", name.get()}}, false, 2 + 6 + 4 + 4 + 5},
      {{{"d", data.get()}}, false, 1 + 6 + 4 + 4 + 5},
      {{{"x", kZnNull}}, false, 1 + 6 + 5},
      {{{"n", inner.get()}}, false, 1 + 6 + (1 + 6 + 8 + 5) + 5},
      {{{"a", kZnTrue}, {"n", inner.get()}}, false, (1 + 6 + 8) + (1 + 6 + 20) + 5},
      {{{"a", kZnTrue}, {"n", inner.get()}}, true, (1 + 6 + 20) + 5},
      {{{"a", kZnTrue}}, true, 0},
      {{}, false, 5},
      {{}, true, 0},
  };
  for (const auto& c : cases) {
    Held array(MakeArray(c.entries));
    // With nested_only, plain elements of the outer array are skipped, but a nested array is still
    // measured in full: {"a": true, "n": inner} gives 7 + 20 + 5 = 32. When no nested array is
    // present the result is 0, without even the 5 for the array itself.
    EXPECT_EQ(ZnArrayMeasureLegacy(array.get(), c.nested_only), c.size);
  }
}

TEST(EngineValueUtilitiesTest, LegacyCensus) {
  Held inner(MakeArray({{"a", kZnTrue}}));
  // 65535 is the largest length that 16 bits can hold, so the two strings sit on either side of
  // the limit: the first still fits and the second is one character too long.
  Held limit(MakeString(std::string(65535, 'x')));
  Held over(MakeString(std::string(65536, 'x')));
  Held big_data;
  // The block's content is never written, because the census is tested on its length alone.
  ASSERT_TRUE(ZnDataCreateMutable(65536, big_data.out()));
  // Both results start with values the first call must replace, so a census that left either one
  // unset would be noticed.
  uint32_t count = 99;
  bool too_long = true;

  // The count is not simply the number of elements: these three give 2, while the string and the
  // null in the next array are both counted.
  Held fits(MakeArray({{"a", limit.get()}, {"n", inner.get()}, {"c", kZnTrue}}));
  ZnArrayLegacyCensus(fits.get(), &count, &too_long);
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(too_long);

  Held long_string(MakeArray({{"a", over.get()}, {"b", kZnNull}}));
  ZnArrayLegacyCensus(long_string.get(), &count, &too_long);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(too_long);

  Held long_data(MakeArray({{"a", big_data.get()}}));
  ZnArrayLegacyCensus(long_data.get(), &count, &too_long);
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(too_long);
}

TEST(EngineValueUtilitiesTest, ListAppends) {
  ZnListRef list;
  ASSERT_TRUE(ZnListCreateMutable(',', &list));
  // The holder takes over the list's reference and releases it at the end; the plain pointer stays
  // usable for the calls below as long as the holder lives.
  Held owner(list);
  EXPECT_TRUE(ZnListAppendCString(list, "x"));
  // A null C string still appends an element, an empty one, which shows as the two commas in a row
  // after "x".
  EXPECT_TRUE(ZnListAppendCString(list, nullptr));
  EXPECT_TRUE(ZnListAppendInteger(list, -5));
  // The magnitude of INT32_MIN does not fit in an int32_t, so a conversion that simply negates the
  // value and then prints its digits would overflow here.
  EXPECT_TRUE(ZnListAppendInteger(list, INT32_MIN));
  // Taken as signed 32-bit, this value would come out as -1.
  EXPECT_TRUE(ZnListAppendUnsigned(list, 4294967295u));
  Held text;
  ASSERT_TRUE(ZnListCopyAsString(list, text.out()));
  EXPECT_EQ(Text(text.get()), "x,,-5,-2147483648,4294967295");
}

// Each block becomes a 4-byte length in host byte order followed by the content. The length is
// written as given and not derived from the content, so a test can announce more bytes than it
// supplies, as {10, "short"} does.
std::vector<uint8_t> Bytes(std::initializer_list<std::pair<uint32_t, std::string>> blocks) {
  std::vector<uint8_t> bytes;
  for (const auto& [length, content] : blocks) {
    uint8_t head[4];
    std::memcpy(head, &length, 4);
    bytes.insert(bytes.end(), head, head + 4);
    bytes.insert(bytes.end(), content.begin(), content.end());
  }
  return bytes;
}

TEST(EngineValueUtilitiesTest, BufferReadUInt32) {
  std::vector<uint8_t> bytes = Bytes({{7, ""}, {0x01020304, ""}});
  uint32_t offset = 0;
  uint32_t value = 0;
  ASSERT_TRUE(ZnBufferReadUInt32(bytes.data(), 8, &offset, &value));
  EXPECT_EQ(value, 7u);
  ASSERT_TRUE(ZnBufferReadUInt32(bytes.data(), 8, &offset, &value));
  EXPECT_EQ(value, 0x01020304u);
  EXPECT_EQ(offset, 8u);
  // Both words are used up and the offset equals the length, so nothing is left to read.
  EXPECT_FALSE(ZnBufferReadUInt32(bytes.data(), 8, &offset, &value));
  // From offset 5 only three of the 8 bytes remain, one too few for a word.
  offset = 5;
  EXPECT_FALSE(ZnBufferReadUInt32(bytes.data(), 8, &offset, &value));
  // With the offset beyond the end, an unsigned 8 - 100 would wrap to 4294967204 and look like
  // plenty of room. The read must fail and leave the offset alone.
  offset = 100;
  EXPECT_FALSE(ZnBufferReadUInt32(bytes.data(), 8, &offset, &value));
  EXPECT_EQ(offset, 100u);
}

TEST(EngineValueUtilitiesTest, BufferReadBlock) {
  // The blocks start at offsets 0, 7, 11 and 17, each taking 4 bytes plus its content, 26 bytes in
  // all. The last announces 10 bytes but has only 5.
  std::vector<uint8_t> bytes = Bytes({{3, "abc"}, {0, ""}, {2, "xy"}, {10, "short"}});
  uint32_t length = static_cast<uint32_t>(bytes.size());
  uint32_t offset = 0;

  // No buffer: a new block of the length.
  uint8_t* block = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(ZnBufferReadBlock(bytes.data(), length, &offset, &block, &size));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
  EXPECT_EQ(offset, 7u);
  // A block made by the call belongs to the caller, who has to free it.
  ZnMemoryDeallocate(block);

  // A length of 0 gives size 0.
  block = nullptr;
  // The odd starting size shows that the call writes 0 itself; the pointer stays null and the
  // offset moves on by the 4 bytes of the length.
  size = 55;
  ASSERT_TRUE(ZnBufferReadBlock(bytes.data(), length, &offset, &block, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(offset, 11u);

  // A given buffer that is too small fails; one that is large enough is used.
  uint8_t small[1];
  uint8_t* given = small;
  // When a buffer is given, size carries its capacity in and the block's length out. Here 1 is
  // less than the 2 bytes of "xy", and the offset stays at 11, so the same block can be read again
  // with a larger buffer.
  size = 1;
  EXPECT_FALSE(ZnBufferReadBlock(bytes.data(), length, &offset, &given, &size));
  EXPECT_EQ(offset, 11u);
  uint8_t large[8] = {};
  given = large;
  size = 8;
  ASSERT_TRUE(ZnBufferReadBlock(bytes.data(), length, &offset, &given, &size));
  EXPECT_EQ(given, large);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(std::memcmp(large, "xy", 2), 0);

  // A length beyond the bytes that remain fails before anything is made.
  uint32_t before = offset;
  block = nullptr;
  // The offset must be back at 17 after the failure, even though the 4 bytes of the length itself
  // could be read.
  EXPECT_FALSE(ZnBufferReadBlock(bytes.data(), length, &offset, &block, &size));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(offset, before);

  // In 32 bits, 4 + 0xFFFFFFFF wraps to 3, which looks as if it lay within the 5 bytes. The length
  // has to be compared with what remains instead of being added to the offset.
  std::vector<uint8_t> hostile = Bytes({{0xFFFFFFFFu, "x"}});
  offset = 0;
  EXPECT_FALSE(ZnBufferReadBlock(hostile.data(), static_cast<uint32_t>(hostile.size()), &offset, &block, &size));
  EXPECT_FALSE(ZnErrorIsPending());
  // Too few bytes for the length itself.
  offset = 0;
  EXPECT_FALSE(ZnBufferReadBlock(hostile.data(), 3, &offset, &block, &size));
}

TEST(EngineValueUtilitiesTest, ReallocateArrayKeepsTheFirstElements) {
  void* block = nullptr;
  // A null block with an old count of 0 serves as the first allocation, so no separate call is
  // needed to start an array.
  ASSERT_TRUE(ZnUtilReallocateArray(&block, 0, 3, sizeof(int32_t)));
  int32_t* values = static_cast<int32_t*>(block);
  values[0] = 10, values[1] = 20, values[2] = 30;
  ASSERT_TRUE(ZnUtilReallocateArray(&block, 3, 5, sizeof(int32_t)));
  // Reallocation may move the block, so the typed pointer is taken again after each call; the old
  // one must not be used.
  values = static_cast<int32_t*>(block);
  EXPECT_EQ(values[0], 10);
  EXPECT_EQ(values[2], 30);
  // Shrinking keeps the first two elements, and only those may be read afterwards.
  ASSERT_TRUE(ZnUtilReallocateArray(&block, 5, 2, sizeof(int32_t)));
  values = static_cast<int32_t*>(block);
  EXPECT_EQ(values[1], 20);
  ZnMemoryDeallocate(block);
}

TEST(EngineValueUtilitiesTest, NewUInt16ArrayIsZeroFilled) {
  uint16_t* array = nullptr;
  ASSERT_TRUE(ZnMemoryNewUInt16Array(100, &array));
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(array[i], 0);
  ZnMemoryDeallocate(array);
  // A count of 0 still gives a non-null block, which has to be freed like any other.
  ASSERT_TRUE(ZnMemoryNewUInt16Array(0, &array));
  EXPECT_NE(array, nullptr);
  ZnMemoryDeallocate(array);
}

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// A range list of the pairs, allocated as the range-list functions expect.
ZnIntegerRange* MakeRanges(const Ranges& pairs, uint32_t* r_count) {
  void* block;
  // One slot more than there are pairs keeps the size above zero, so an empty list also starts as
  // a real block.
  EXPECT_TRUE(ZnMemoryAllocate((pairs.size() + 1) * sizeof(ZnIntegerRange), &block));
  ZnIntegerRange* ranges = static_cast<ZnIntegerRange*>(block);
  for (size_t i = 0; i < pairs.size(); ++i) ranges[i] = {pairs[i].first, pairs[i].second};
  *r_count = static_cast<uint32_t>(pairs.size());
  return ranges;
}

Ranges Pairs(const ZnIntegerRange* ranges, uint32_t count) {
  Ranges pairs;
  for (uint32_t i = 0; i < count; ++i) pairs.emplace_back(ranges[i].first, ranges[i].last);
  return pairs;
}

// Ranges include both ends and are kept sorted, separate and joined where they touch. Adding 6 to
// {7, 9} gives {6, 9}, since no integer lies between, while adding 5 leaves a gap at 6 and stays
// apart. Bounds in the wrong order are swapped: 9 to 3 is added as 3 to 9. The INT32_MIN and
// INT32_MAX rows cover the ends, where looking for a neighbour with first - 1 or last + 1 would
// overflow.
TEST(EngineRangeListTest, AddTable) {
  struct {
    Ranges start;
    int32_t first, last;
    Ranges result;
  } cases[] = {
      {{{1, 1}, {7, 9}}, 3, 5, {{1, 1}, {3, 5}, {7, 9}}},
      {{{1, 1}, {7, 9}}, 2, 6, {{1, 9}}},
      {{{1, 1}, {7, 9}}, 0, 0, {{0, 1}, {7, 9}}},
      {{{1, 1}, {7, 9}}, -5, -3, {{-5, -3}, {1, 1}, {7, 9}}},
      {{{1, 1}, {7, 9}}, 10, 12, {{1, 1}, {7, 12}}},
      {{{1, 1}, {7, 9}}, 11, 12, {{1, 1}, {7, 9}, {11, 12}}},
      {{{1, 1}, {7, 9}}, 5, 5, {{1, 1}, {5, 5}, {7, 9}}},
      {{{1, 1}, {7, 9}}, 6, 6, {{1, 1}, {6, 9}}},
      {{{1, 1}, {7, 9}}, 8, 8, {{1, 1}, {7, 9}}},
      {{{1, 1}, {7, 9}}, 9, 3, {{1, 1}, {3, 9}}},
      {{{1, 1}, {7, 9}}, -100, 100, {{-100, 100}}},
      {{{1, 2}, {4, 5}, {7, 8}}, 3, 6, {{1, 8}}},
      {{}, 4, 4, {{4, 4}}},
      {{{0, 0}}, INT32_MIN, INT32_MIN, {{INT32_MIN, INT32_MIN}, {0, 0}}},
      {{{INT32_MAX, INT32_MAX}}, INT32_MAX - 1, INT32_MAX - 1, {{INT32_MAX - 1, INT32_MAX}}},
      {{{INT32_MIN, 0}}, 1, INT32_MAX, {{INT32_MIN, INT32_MAX}}},
  };
  for (const auto& c : cases) {
    uint32_t count;
    ZnIntegerRange* ranges = MakeRanges(c.start, &count);
    // The list and its count are passed by address because an addition can replace the block and
    // change the number of ranges; the pointer freed below is the one the call left behind.
    ASSERT_TRUE(ZnUtilRangeListAdd(&ranges, &count, c.first, c.last));
    EXPECT_EQ(Pairs(ranges, count), c.result) << c.first << "-" << c.last;
    ZnMemoryDeallocate(ranges);
  }
}

TEST(EngineRangeListTest, BuildsFromNothing) {
  ZnIntegerRange* ranges = nullptr;
  uint32_t count = 0;
  // After 5, 1 and 3 there are three single ranges; 2 joins 1 and 3 into {1, 3}, 9 stands alone,
  // and 4 closes the gap between {1, 3} and {5, 5}.
  for (int32_t page : {5, 1, 3, 2, 9, 4}) ASSERT_TRUE(ZnUtilRangeListAdd(&ranges, &count, page, page));
  EXPECT_EQ(Pairs(ranges, count), (Ranges{{1, 5}, {9, 9}}));
  ZnMemoryDeallocate(ranges);
}

TEST(EngineRangeListTest, ContainsTable) {
  uint32_t count;
  ZnIntegerRange* ranges = MakeRanges({{1, 3}, {7, 9}, {20, 20}}, &count);
  // The values include both ends of the ranges and neighbours just outside them, such as 3 and 4
  // or 9 and 10, where a wrong comparison would show.
  struct {
    int32_t value;
    bool contained;
  } cases[] = {{5, false}, {7, true}, {0, false}, {1, true}, {3, true}, {4, false},
               {9, true},  {10, false}, {20, true}, {21, false}, {INT32_MIN, false}, {INT32_MAX, false}};
  for (const auto& c : cases) EXPECT_EQ(ZnUtilRangeListContains(ranges, count, c.value), c.contained) << c.value;
  // The value 1 lies in the first stored range, yet with a count of 0 it must not be found: the
  // count alone decides how much of the list is looked at, which is also why a null list is
  // accepted next.
  EXPECT_FALSE(ZnUtilRangeListContains(ranges, 0, 1));
  EXPECT_FALSE(ZnUtilRangeListContains(nullptr, 0, 1));
  ZnMemoryDeallocate(ranges);
}

}  // namespace
