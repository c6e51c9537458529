// Chunk index and range resolution, and the text chunk iterators of every
// chunk type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/chunk.h"
#include "test_values.h"

namespace {

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

// ---------------------------------------------------------------------------
// Resolution.

struct Counter {
  // The number the callback hands back, standing in for the length of a real value.
  uint32_t count;
  // Goes up by one per callback, so a test can check how often the resolver asked for the count.
  uint32_t calls = 0;
};

// Matches the callback shape the resolvers expect. The context pointer must be a Counter, and the
// range is ignored because the tests that use this callback pass a null sub-range.
uint32_t CountWith(void* context, const ZnRange*) {
  Counter* counter = static_cast<Counter*>(context);
  counter->calls += 1;
  return counter->count;
}

// One call of the range resolver and what it should give. `first` and `last` are one-based, with
// negative values counted from the end, while `start` is zero-based. `start` and `length` are
// compared when `ok` is true, so the zeros in refused rows are filler.
struct RangeCase {
  bool strict;
  bool before;
  bool after;
  int32_t first;
  int32_t last;
  uint32_t count;
  bool ok;
  uint32_t start;
  uint32_t length;
};

// A negative index becomes count + 1 + index, so -1 of 5 is chunk 5 and 2 to -1 gives start 1,
// length 4. In strict rows `before` admits position 0 and `after` admits count + 1: with five
// chunks, 0 to 2 is refused without `before` and gives start 0, length 2 with it, and 5 to 6 needs
// `after` and gives start 4, length 2. Lenient rows raise a low start to the first chunk but do
// not cut a high finish, so 4 to 10 of 5 gives length 7.
const RangeCase kRangeCases[] = {
    {true, false, false, 2, -1, 5, true, 1, 4},
    {true, false, false, 0, 2, 5, false, 0, 0},
    {true, true, false, 0, 2, 5, true, 0, 2},
    {true, false, false, 5, 6, 5, false, 0, 0},
    {true, false, true, 5, 6, 5, true, 4, 2},
    {true, false, false, 3, 2, 5, false, 0, 0},
    {false, false, false, 4, 10, 5, true, 3, 7},
    // A finish two or more before the start is the empty range at the start.
    {true, false, false, 3, 1, 5, true, 2, 0},
    {true, false, false, 1, 5, 5, true, 0, 5},
    {true, false, false, 1, 6, 5, false, 0, 0},
    {true, false, false, -5, -1, 5, true, 0, 5},
    {true, false, false, -6, -1, 5, false, 0, 0},
    {true, true, false, -6, -1, 5, true, 0, 5},
    {true, true, true, -7, -1, 5, false, 0, 0},
    {false, false, false, -10, 2, 5, true, 0, 2},
    {false, false, false, 3, -10, 5, true, 2, 0},
    {true, false, false, 1, 1, 0, false, 0, 0},
    // Sums that would wrap in 32 bits.
    {false, false, false, INT32_MAX, INT32_MAX, 5, true, 2147483646u, 1},
    {false, false, false, -1, -1, UINT32_MAX, true, UINT32_MAX - 1, 1},
    {true, false, false, 1, -1, UINT32_MAX, true, 0, UINT32_MAX},
    {true, false, false, -1, -1, UINT32_MAX, true, UINT32_MAX - 1, 1},
    {true, false, false, INT32_MIN, -1, 5, false, 0, 0},
    {false, false, false, INT32_MIN, INT32_MAX, 5, true, 0, INT32_MAX},
    {false, false, false, INT32_MIN, INT32_MAX, UINT32_MAX, true, INT32_MAX, 0},
};

// Feeds the whole table through the resolver with a counting callback. The assertion on `ok` ends
// the test at the first wrong verdict, so extents are compared just for calls that went as
// expected.
TEST(ChunkExtents, ResolvesRanges) {
  for (const RangeCase& c : kRangeCases) {
    Counter counter{c.count};
    // 99 is not an expected start or length in this table, so a successful call that leaves an
    // output unwritten shows up as a mismatch.
    uint32_t start = 99, length = 99;
    bool ok = ZnChunkGetExtentsByRangeWithCounter(c.strict, c.before, c.after, c.first, c.last, CountWith,
                                                  &counter, nullptr, &start, &length);
    // The row's position in the table, taken from its address. This works because the loop
    // variable is a reference to the element, and a copy would break the subtraction.
    size_t index = &c - kRangeCases;
    ASSERT_EQ(ok, c.ok) << "case " << index;
    // Counting may mean walking a whole text, so one resolution may ask at most once, even when
    // both ends are negative.
    EXPECT_LE(counter.calls, 1u) << "case " << index;
    // The extents are unspecified here after a refusal, so they are not compared.
    if (!ok) continue;
    EXPECT_EQ(start, c.start) << "case " << index;
    EXPECT_EQ(length, c.length) << "case " << index;
  }
}

// One call of the single-index resolver. As in the range table, the index is one-based or
// negative, `start` is zero-based, and a refused row's extents are not compared.
struct IndexCase {
  bool strict;
  bool before;
  bool after;
  int32_t index;
  uint32_t count;
  bool ok;
  uint32_t start;
  uint32_t length;
};

// With five chunks, -5 is the first chunk and -6 falls on position 0, which strict mode takes with
// `before` as the empty extent at 0. -7 lies one further out and is refused even then. At the
// other end, 6 with `after` gives start 5, length 1, and 7 is refused. Lenient mode keeps 100 as
// start 99 and turns -100 into the empty extent at 0. The UINT32_MAX rows check that adding a
// negative index to a huge count does not wrap.
const IndexCase kIndexCases[] = {
    {true, false, false, 6, 5, false, 0, 0},
    {true, false, true, 6, 5, true, 5, 1},
    {true, false, true, 7, 5, false, 0, 0},
    {true, false, false, -5, 5, true, 0, 1},
    {true, false, false, -6, 5, false, 0, 0},
    {true, true, false, -6, 5, true, 0, 0},
    {true, true, false, -7, 5, false, 0, 0},
    {true, false, false, 0, 5, false, 0, 0},
    {true, true, false, 0, 5, true, 0, 0},
    {true, false, false, 1, 5, true, 0, 1},
    {true, false, false, 5, 5, true, 4, 1},
    {true, false, false, -1, 5, true, 4, 1},
    {true, false, false, 1, 0, false, 0, 0},
    {false, false, false, 100, 5, true, 99, 1},
    {false, false, false, -100, 5, true, 0, 0},
    {false, false, false, -1, UINT32_MAX, true, UINT32_MAX - 1, 1},
    {true, false, false, INT32_MAX, UINT32_MAX, true, INT32_MAX - 1, 1},
};

// Same scheme as the range test: a fresh counter and fresh outputs for each row, so no result can
// leak from one row into the next.
TEST(ChunkExtents, ResolvesSingleIndexes) {
  for (const IndexCase& c : kIndexCases) {
    Counter counter{c.count};
    uint32_t start = 99, length = 99;
    bool ok = ZnChunkGetExtentsByExpressionWithCounter(c.strict, c.before, c.after, c.index, CountWith, &counter,
                                                       nullptr, &start, &length);
    size_t index = &c - kIndexCases;
    ASSERT_EQ(ok, c.ok) << "case " << index;
    if (!ok) continue;
    EXPECT_EQ(start, c.start) << "case " << index;
    EXPECT_EQ(length, c.length) << "case " << index;
  }
}

// The same counter runs through all four calls, so the expected totals are cumulative: 0 after the
// two lenient positive calls, 1 after the lenient negative range, 2 after the strict one. A
// resolver that counted without need would make callers pay for a full scan.
TEST(ChunkExtents, LenientPositiveIndexesNeverCount) {
  Counter counter{5};
  uint32_t start, length;
  ASSERT_TRUE(ZnChunkGetExtentsByRangeWithCounter(false, false, false, 2, 3, CountWith, &counter, nullptr, &start,
                                                  &length));
  ASSERT_TRUE(ZnChunkGetExtentsByExpressionWithCounter(false, false, false, 2, CountWith, &counter, nullptr, &start,
                                                       &length));
  EXPECT_EQ(counter.calls, 0u);
  // Negative ends cannot be placed without the count, and the two of them share one callback.
  ASSERT_TRUE(ZnChunkGetExtentsByRangeWithCounter(false, false, false, -2, -1, CountWith, &counter, nullptr, &start,
                                                  &length));
  EXPECT_EQ(counter.calls, 1u);
  ASSERT_TRUE(ZnChunkGetExtentsByRangeWithCounter(true, false, false, -2, -1, CountWith, &counter, nullptr, &start,
                                                  &length));
  EXPECT_EQ(counter.calls, 2u);
}

// Runs the typed entry points, which take the value itself and find its count on their own.
// `start` and `length` are reused throughout, so each pair of checks relies on the successful call
// just before it.
TEST(ChunkExtents, CodeunitsBytesAndElements) {
  Held text(MakeString("abcde"));
  uint32_t start = 0, length = 0;
  ASSERT_TRUE(ZnChunkGetExtentsOfCodeunitByRange(text.get(), true, false, false, 2, -1, nullptr, &start, &length));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(length, 4u);
  EXPECT_FALSE(ZnChunkGetExtentsOfCodeunitByExpression(text.get(), true, false, false, 6, nullptr, &start, &length));

  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes("\x01\x02\x03", 3, data.out()));
  ASSERT_TRUE(ZnChunkGetExtentsOfByteByExpression(data.get(), true, false, false, -1, nullptr, &start, &length));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(length, 1u);
  // Byte 4 lies one past the three bytes: refused in strict mode, then accepted below with `after`
  // as start 1, length 3, which reaches past the data.
  EXPECT_FALSE(ZnChunkGetExtentsOfByteByRange(data.get(), true, false, false, 2, 4, nullptr, &start, &length));
  ASSERT_TRUE(ZnChunkGetExtentsOfByteByRange(data.get(), true, false, true, 2, 4, nullptr, &start, &length));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(length, 3u);

  ZnValueRef values[] = {kZnTrueString, kZnFalseString, kZnCommaString, kZnTabString, kZnEmptyString};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(values, 5, list.out()));
  EXPECT_FALSE(ZnChunkGetExtentsOfElementByExpression(list.get(), true, false, false, 6, nullptr, &start, &length));
  ASSERT_TRUE(ZnChunkGetExtentsOfElementByExpression(list.get(), true, false, true, 6, nullptr, &start, &length));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(length, 1u);
  ASSERT_TRUE(ZnChunkGetExtentsOfElementByExpression(list.get(), true, false, false, -5, nullptr, &start, &length));
  EXPECT_EQ(start, 0u);
  EXPECT_FALSE(ZnChunkGetExtentsOfElementByExpression(list.get(), true, false, false, -6, nullptr, &start, &length));
  ASSERT_TRUE(ZnChunkGetExtentsOfElementByExpression(list.get(), true, true, false, -6, nullptr, &start, &length));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(length, 0u);
  // Of five elements, -3 is element 3 and -2 is element 4, hence start 2, length 2.
  ASSERT_TRUE(ZnChunkGetExtentsOfElementByRange(list.get(), true, false, false, -3, -2, nullptr, &start, &length));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(length, 2u);
}

// With a sub-range, the count is taken inside it and the start comes back relative to it. For
// "cdef" inside "abcdef", index -1 gives 3 and not 5, so a caller has to add the sub-range's own
// start to get a position in the whole text.
TEST(ChunkExtents, CountsInsideSubRanges) {
  Held text(MakeString("abcdef"));
  struct Case {
    // Start and count in code units. A count that runs past the end of the text is cut there, so
    // UINT32_MAX means the rest of the text.
    ZnRange sub_range;
    uint32_t start;
  } cases[] = {
      {{2, UINT32_MAX}, 3},  // "cdef": count 4
      {{2, 10}, 3},          // runs past the end: count 4
      {{1, 2}, 1},           // "bc": count 2
      {{6, 3}, 0},           // empty: count 0, lenient start 0
  };
  for (const Case& c : cases) {
    uint32_t start = 99, length = 99;
    ASSERT_TRUE(ZnChunkGetExtentsOfCodeunitByExpression(text.get(), false, false, false, -1, &c.sub_range, &start,
                                                        &length));
    EXPECT_EQ(start, c.start) << c.sub_range.start << "," << c.sub_range.count;
  }
  // A sub-range starting past the end holds no code units, and strict mode has no last unit to
  // return. The lenient calls above accept an empty sub-range instead.
  ZnRange beyond{8, 3};
  uint32_t start, length;
  EXPECT_FALSE(ZnChunkGetExtentsOfCodeunitByExpression(text.get(), true, false, false, -1, &beyond, &start, &length));
}

// Starts and lengths of character extents are counted in characters, not code units: "y" is
// character 3 and so has start 2, although it sits at unit 3. The two grapheme helpers at the end
// take and return unit offsets, apart from the count itself.
TEST(ChunkExtents, CharactersAreGraphemeClusters) {
  // e + combining acute, x, y: three characters in four units.
  Held text(MakeUnicodeString(u"e\u0301xy"));
  uint32_t start = 0, length = 0;
  ASSERT_TRUE(ZnChunkGetExtentsOfCharByExpression(text.get(), true, false, false, -1, nullptr, &start, &length));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(length, 1u);
  EXPECT_FALSE(ZnChunkGetExtentsOfCharByExpression(text.get(), true, false, false, 4, nullptr, &start, &length));
  ASSERT_TRUE(ZnChunkGetExtentsOfCharByRange(text.get(), true, false, false, 1, -1, nullptr, &start, &length));
  EXPECT_EQ(length, 3u);
  // Skips the two units of the accented e, which leaves x and y, so 1 to -1 covers two characters.
  ZnRange tail{2, UINT32_MAX};
  ASSERT_TRUE(ZnChunkGetExtentsOfCharByRange(text.get(), true, false, false, 1, -1, &tail, &start, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(ZnChunkCountGraphemes(text.get(), 0, 4), 3u);
  // An end beyond the text is cut to its length, so 100 gives the same count as 4.
  EXPECT_EQ(ZnChunkCountGraphemes(text.get(), 0, 100), 3u);
  EXPECT_EQ(ZnChunkNextGraphemeBoundary(text.get(), 0), 2u);
  EXPECT_EQ(ZnChunkNextGraphemeBoundary(text.get(), 3), 4u);
}

// Judging by the iterator tables below, type 7 walks grapheme clusters, 8 walks code points and 9
// walks code units. Index kinds 0, 1 and 2 map to 9, 8 and 7, and the unknown kind 99 falls back
// to 7.
TEST(ChunkExtents, TypeMappings) {
  EXPECT_EQ(ZnChunkIndexKindToTextChunkType(0), 9u);
  EXPECT_EQ(ZnChunkIndexKindToTextChunkType(1), 8u);
  EXPECT_EQ(ZnChunkIndexKindToTextChunkType(2), 7u);
  EXPECT_EQ(ZnChunkIndexKindToTextChunkType(99), 7u);

  Held native(MakeString("abc"));
  Held combining(MakeUnicodeString(u"e\u0301"));
  Held astral(MakeUnicodeString(u"\U0001D400"));
  struct Case {
    ZnStringRef string;
    uint32_t type;
    uint32_t adjusted;
  } cases[] = {
      {native.get(), 7, 9},    {native.get(), 8, 9},    {native.get(), 1, 1},   {combining.get(), 7, 7},
      {astral.get(), 8, 8},    {astral.get(), 7, 7},   {astral.get(), 9, 9},
      {combining.get(), 3, 3},
  };
  // Adjustment swaps a costly type for code units where both give the same chunks. "abc" goes from
  // 7 or 8 to 9, but a combining mark keeps 7 and a surrogate pair keeps 7 and 8. Types 1 and 3
  // come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(ZnChunkAdjustTextChunkType(c.string, c.type), c.adjusted) << c.type;
}

// ---------------------------------------------------------------------------
// Iterators.

using IteratorPtr = std::unique_ptr<ZnTextChunkIterator>;

// Builds an iterator from plain C strings and hands ownership to the caller. A null delimiter is
// passed on as null. The result is null when the type has no iterator, so tests that expect one
// check it before use. In these tables type 0 splits at `delimiter` and type 3 at
// `item_delimiter`, while the quoted words of type 5 treat `delimiter` as a line end.
IteratorPtr MakeIterator(ZnStringRef text, uint32_t type, const char* delimiter = nullptr,
                         const char* item_delimiter = ",", const ZnRange* sub_range = nullptr, uint32_t options = 0) {
  // Both delimiter strings are held just until this function returns, so the iterator has to keep
  // its own hold on what it will search for later.
  Held delimiter_string(delimiter != nullptr ? MakeString(delimiter) : nullptr);
  Held item_string(item_delimiter != nullptr ? MakeString(item_delimiter) : nullptr);
  return IteratorPtr(ZnChunkCreateTextChunkIterator(text, sub_range, type, delimiter_string.get(), item_string.get(),
                                                    options));
}

// Runs the iterator to its end and collects each chunk as start and count in code units. GetRange
// is read after a successful Next, and the iterator is used up afterwards, so a count or a second
// walk of the chunks needs a new one.
Ranges Walk(ZnTextChunkIterator* iterator) {
  Ranges ranges;
  while (iterator->Next()) {
    ZnRange range = iterator->GetRange();
    ranges.emplace_back(range.start, range.count);
    // Stops after 101 chunks, far more than any table expects, so an iterator that fails to
    // advance gives a failed comparison instead of a hang.
    if (ranges.size() > 100) break;
  }
  return ranges;
}

// A text and the chunks a full walk of it should give, as start and count pairs in UTF-16 code
// units whatever the chunk type.
struct IteratorCase {
  uint32_t type;
  std::u16string text;
  const char* delimiter;
  Ranges ranges;
};

// A delimiter in the middle closes a chunk even if it is empty, but one at the very end opens no
// further chunk: "a;b;;c;" gives four chunks, among them the empty {4, 0}, and a lone newline
// gives one empty chunk. Sentences (type 2) keep their trailing blank, so "Hello there. " is 13
// long. Type 4 leaves out punctuation and blanks, while type 5 keeps the quotes as part of the
// word, so "two three" with its quotes is 11 long.
const IteratorCase kIteratorCases[] = {
    {0, u"a;b;;c;", ";", {{0, 1}, {2, 1}, {4, 0}, {5, 1}}},
    {0, u"a::b", "::", {{0, 1}, {3, 1}}},
    {0, u"abc", nullptr, {{0, 3}}},
    {1, u"a\n\nb", nullptr, {{0, 1}, {2, 0}, {3, 1}}},
    {1, u"a\n", nullptr, {{0, 1}}},
    {1, u"\n", nullptr, {{0, 0}}},
    {2, u"Hello there. How are you? Fine.", nullptr, {{0, 13}, {13, 13}, {26, 5}}},
    {3, u"x,,y", nullptr, {{0, 1}, {2, 0}, {3, 1}}},
    {3, u",x", nullptr, {{0, 0}, {1, 1}}},
    {4, u"hello, world", nullptr, {{0, 5}, {7, 5}}},
    {4, u"  42 apples!", nullptr, {{2, 2}, {5, 6}}},
    {5, u"one \"two three\" four", "\n", {{0, 3}, {4, 11}, {16, 4}}},
    {5, u"  a\t b  ", "\n", {{2, 1}, {5, 1}}},
    // A line delimiter before the closing quote ends the quoted word.
    {5, u"say \"hi\nthere\" x", "\n", {{0, 3}, {4, 4}, {8, 6}, {15, 1}}},
    {5, u"a \"bc", "\n", {{0, 1}, {2, 3}}},
    {5, u"a\u00A0b\u3000c", "\n", {{0, 1}, {2, 1}, {4, 1}}},
    {7, u"e\u0301x", nullptr, {{0, 2}, {2, 1}}},
    {7, u"\U0001D400b", nullptr, {{0, 2}, {2, 1}}},
    {7, u"ab", nullptr, {{0, 1}, {1, 1}}},
    {8, u"\U0001D400b", nullptr, {{0, 2}, {2, 1}}},
    {8, u"a\xD800", nullptr, {{0, 1}, {1, 1}}},
    {9, u"\U0001D400b", nullptr, {{0, 1}, {1, 1}, {2, 1}}},
    {9, u"ab", nullptr, {{0, 1}, {1, 1}}},
};

// Each row is walked and counted by separate iterators, so the two ways of going through the text
// are checked against each other as well as against the table.
TEST(TextChunkIterator, WalksEveryType) {
  for (const IteratorCase& c : kIteratorCases) {
    Held text(MakeUnicodeString(c.text));
    IteratorPtr iterator = MakeIterator(text.get(), c.type, c.delimiter);
    size_t index = &c - kIteratorCases;
    ASSERT_NE(iterator, nullptr) << "case " << index;
    EXPECT_EQ(Walk(iterator.get()), c.ranges) << "case " << index << " type " << c.type;
    EXPECT_TRUE(iterator->IsExhausted()) << "case " << index;
    // Next must go on returning false once the end is reached, so a caller may ask again without
    // restarting the walk.
    EXPECT_FALSE(iterator->Next()) << "case " << index;
    // A fresh iterator, because the walk above has already consumed the first one.
    IteratorPtr counted = MakeIterator(text.get(), c.type, c.delimiter);
    EXPECT_EQ(counted->CountChunks(), c.ranges.size()) << "case " << index;
  }
}

// Repeats the quoted-word row on text made from native characters, which takes a different notion
// of a blank. In the second text the words are "a" at 0 and the three units from 3 to 5, since
// 0x85 joins b and c.
TEST(TextChunkIterator, NativeTextWalksTheSame) {
  Held text(MakeString("one \"two three\" four"));
  IteratorPtr words = MakeIterator(text.get(), 5, "\n");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(Walk(words.get()), (Ranges{{0, 3}, {4, 11}, {16, 4}}));
  // Native blanks: tab to carriage return, space and the no-break space;
  // 0x85 is a native character (an ellipsis), not a blank.
  const ZnNativeChar blanks[] = {'a', '\t', static_cast<ZnNativeChar>(0xA0), 'b', static_cast<ZnNativeChar>(0x85), 'c',
                                 '\r', '\n', ' '};
  ZnStringRef native = nullptr;
  ASSERT_TRUE(ZnStringCreateWithNativeChars(blanks, sizeof blanks, &native));
  Held native_text(native);
  IteratorPtr native_words = MakeIterator(native, 5, "\n");
  ASSERT_NE(native_words, nullptr);
  EXPECT_EQ(Walk(native_words.get()), (Ranges{{0, 1}, {3, 3}}));
  // Characters of trivial text are code units.
  IteratorPtr chars = MakeIterator(text.get(), 7);
  ASSERT_NE(chars, nullptr);
  // Asking for type 7 on this text yields a type 9 iterator, so code that looks at GetType may see
  // another type than it requested. The count of 20 is the text's length in units.
  EXPECT_EQ(chars->GetType(), 9u);
  EXPECT_EQ(chars->CountChunks(), 20u);
}

// An unsupported type gives a null iterator without raising an error, so a caller has to test the
// pointer and cannot rely on the pending error.
TEST(TextChunkIterator, NoIteratorForTypeSixOrUnknownTypes) {
  Held text(MakeString("abc"));
  for (uint32_t type : {6u, 10u, 71u, UINT32_MAX}) {
    EXPECT_EQ(MakeIterator(text.get(), type), nullptr) << type;
    EXPECT_FALSE(ZnErrorIsPending());
  }
}

// Covers an empty text and two empty stretches of "abc" for every type that has an iterator. This
// differs from a text holding just a delimiter, which has one empty chunk. An iterator over
// nothing is exhausted before its first Next.
TEST(TextChunkIterator, EmptyWalksHaveNoChunks) {
  Held text(MakeString("abc"));
  ZnRange empty{1, 0};
  // Starts exactly at the end of the three-unit text, so the count of 2 has nothing to cover.
  ZnRange beyond{3, 2};
  for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u}) {
    IteratorPtr none = MakeIterator(kZnEmptyString, type, ",");
    ASSERT_NE(none, nullptr) << type;
    EXPECT_TRUE(none->IsExhausted()) << type;
    EXPECT_FALSE(none->Next()) << type;
    EXPECT_EQ(MakeIterator(kZnEmptyString, type, ",")->CountChunks(), 0u) << type;
    EXPECT_EQ(MakeIterator(text.get(), type, ",", ",", &empty)->CountChunks(), 0u) << type;
    EXPECT_EQ(MakeIterator(text.get(), type, ",", ",", &beyond)->CountChunks(), 0u) << type;
  }
}

// Like IteratorCase, but the walk is confined to `sub_range`, and the expected ranges are still
// offsets into the whole text.
struct SubRangeCase {
  uint32_t type;
  std::u16string text;
  ZnRange sub_range;
  Ranges ranges;
};

// Chunks are cut at both borders of the sub-range. On "aa\nbb\ncc", {1, 3} sees "a\nb" and gives
// {1, 1} and {3, 1}, while {1, 2} sees "a\n", whose final delimiter opens no further chunk. A
// count of UINT32_MAX means up to the end of the text.
const SubRangeCase kSubRangeCases[] = {
    {1, u"aa\nbb\ncc", {3, 5}, {{3, 2}, {6, 2}}},
    {1, u"aa\nbb\ncc", {3, UINT32_MAX}, {{3, 2}, {6, 2}}},
    {1, u"aa\nbb\ncc", {1, 3}, {{1, 1}, {3, 1}}},
    {1, u"aa\nbb\ncc", {1, 2}, {{1, 1}}},
    {3, u"a,b,c,d", {2, 3}, {{2, 1}, {4, 1}}},
    {4, u"hello, big world", {7, 9}, {{7, 3}, {11, 5}}},
    {2, u"One. Two. Three.", {5, 11}, {{5, 5}, {10, 6}}},
    // A word that would run on stops where the walk ends.
    {5, u"ab \"cd ef\" gh", {3, 4}, {{3, 4}}},
    {5, u"abc def", {1, 4}, {{1, 2}, {4, 1}}},
    {7, u"xe\u0301y", {1, 2}, {{1, 2}}},
    {8, u"x\U0001D400y", {1, 3}, {{1, 2}, {3, 1}}},
    {9, u"abcd", {1, 2}, {{1, 1}, {2, 1}}},
};

// Unlike the extents functions, the iterators report positions in the full text, so their ranges
// can be used on it directly without adding the sub-range's start.
TEST(TextChunkIterator, WalksSubRanges) {
  for (const SubRangeCase& c : kSubRangeCases) {
    Held text(MakeUnicodeString(c.text));
    IteratorPtr iterator = MakeIterator(text.get(), c.type, "\n", ",", &c.sub_range);
    size_t index = &c - kSubRangeCases;
    ASSERT_NE(iterator, nullptr) << "case " << index;
    EXPECT_EQ(Walk(iterator.get()), c.ranges) << "case " << index;
    EXPECT_EQ(MakeIterator(text.get(), c.type, "\n", ",", &c.sub_range)->CountChunks(), c.ranges.size())
        << "case " << index;
  }
}

// Option value 2 makes the delimiter match without regard to case. "aXbxc" split at "x" gives
// "aXb" and "c" exactly, but three one-unit chunks with the option.
TEST(TextChunkIterator, DelimitersFollowTheOptions) {
  Held text(MakeString("aXbxc"));
  IteratorPtr exact = MakeIterator(text.get(), 0, "x");
  EXPECT_EQ(Walk(exact.get()), (Ranges{{0, 3}, {4, 1}}));
  IteratorPtr caseless = MakeIterator(text.get(), 0, "x", ",", nullptr, 2);
  EXPECT_EQ(Walk(caseless.get()), (Ranges{{0, 1}, {2, 1}, {4, 1}}));
  IteratorPtr later = MakeIterator(text.get(), 0, "x");
  // Options set after creation take effect as long as no step has been made, so creation must not
  // have located the first delimiter already.
  later->SetOptions(2);
  EXPECT_EQ(later->GetOptions(), 2u);
  EXPECT_EQ(later->CountChunks(), 3u);
}

TEST(TextChunkIterator, DelimiterCanBeSetBeforeTheFirstStep) {
  Held text(MakeString("a;b,c"));
  IteratorPtr iterator = MakeIterator(text.get(), 3);
  ASSERT_NE(iterator, nullptr);
  Held semicolon(MakeString(";"));
  // The cast is unchecked and holds because type 3 is built as this class. The delimiter is
  // replaced before the first Next, so the comma in "b,c" no longer splits and the second chunk is
  // three units long.
  static_cast<ZnDelimitedTextChunkIterator*>(iterator.get())->SetDelimiter(semicolon.get());
  EXPECT_EQ(Walk(iterator.get()), (Ranges{{0, 1}, {2, 3}}));
}

// Whether `needle` is one of the chunks of `text`, with `options` given to the iterator when it is
// made.
struct AmongCase {
  uint32_t type;
  std::u16string text;
  std::u16string needle;
  uint32_t options;
  bool among;
};

// Apart from code units, the needle must equal a complete chunk: "b" is not among "ab,c" but is
// among "ab,c,b". An empty needle matches an empty item, so it is found in "x,,y" but not in
// "x,y,", where the final comma opens no item. For types 7, 8 and 9 an empty needle is not found,
// and "e" alone does not match an e with a combining accent.
const AmongCase kAmongCases[] = {
    {3, u"x,,y", u"", 0, true},
    {3, u"x,y", u"", 0, false},
    {3, u"x,y,", u"", 0, false},
    {3, u"x,,y", u"x", 0, true},
    {3, u"x,,y", u"y", 0, true},
    {3, u"x,,y", u",", 0, false},
    {3, u"ab,c", u"b", 0, false},
    {3, u"ab,c,b", u"b", 0, true},
    {3, u"ab,c", u"a", 0, false},
    {3, u"Ab,c", u"ab", 2, true},
    {3, u"Ab,c", u"ab", 0, false},
    {1, u"one\ntwo", u"two", 0, true},
    {1, u"one\ntwo", u"tw", 0, false},
    {5, u"one \"two\" three", u"\"two\"", 0, true},
    {5, u"one two", u"tw", 0, false},
    {4, u"hello, world", u"world", 0, true},
    {4, u"hello, world", u",", 0, false},
    {2, u"One. Two.", u"Two.", 0, true},
    {7, u"e\u0301x", u"x", 0, true},
    {7, u"e\u0301x", u"e", 0, false},
    {7, u"e\u0301x", u"e\u0301", 0, true},
    {7, u"e\u0301x", u"", 0, false},
    {8, u"\U0001D400b", u"\U0001D400", 0, true},
    {8, u"\U0001D400b", u"", 0, false},
    {9, u"abc", u"b", 0, true},
    // The code-unit test asks whether the needle occurs anywhere.
    {9, u"abc", u"bc", 0, true},
    {9, u"abc", u"", 0, false},
    {9, u"abc", u"B", 2, true},
};

// Uses a new iterator for each row, so the search begins at the first chunk.
TEST(TextChunkIterator, IsAmong) {
  for (const AmongCase& c : kAmongCases) {
    Held text(MakeUnicodeString(c.text));
    Held needle(MakeUnicodeString(c.needle));
    IteratorPtr iterator = MakeIterator(text.get(), c.type, "\n", ",", nullptr, c.options);
    size_t index = &c - kAmongCases;
    ASSERT_NE(iterator, nullptr) << "case " << index;
    EXPECT_EQ(iterator->IsAmong(needle.get()), c.among) << "case " << index;
  }
}

// The code-unit test searches the text directly rather than stepping through chunks, so it has to
// respect the sub-range itself. {1, 3} covers "bcd", where "a" must not be found though the text
// contains it.
TEST(TextChunkIterator, CodeunitIsAmongStaysInsideItsWalk) {
  Held text(MakeString("abcd"));
  Held a(MakeString("a"));
  Held c(MakeString("c"));
  ZnRange tail{1, 3};
  EXPECT_FALSE(MakeIterator(text.get(), 9, nullptr, ",", &tail)->IsAmong(a.get()));
  EXPECT_TRUE(MakeIterator(text.get(), 9, nullptr, ",", &tail)->IsAmong(c.get()));
}

// One search for the position of a chunk. `skip` chunks are passed over first, `whole` asks for a
// complete match instead of containment, and `offset` is one-based, with 0 for not found.
struct OffsetCase {
  uint32_t type;
  std::u16string text;
  std::u16string needle;
  uint32_t skip;
  int64_t bound;  // -1: none
  bool whole;
  uint32_t offset;
};

// In "a,b,c,b", skipping 2 leaves "c" and "b", so "b" is at 2, and skipping 3 puts it at 1. The
// bound is the last position that still counts: with 2 skipped, bound 1 misses it and bound 2
// finds it. In "ab,b" a partial search stops at "ab", a whole one at the second item. An empty
// needle is found just by a whole search, at an empty item. Two units cannot equal a one-unit
// chunk, so "bc" fails as a whole code-unit match.
const OffsetCase kOffsetCases[] = {
    {3, u"a,b,c,b", u"b", 0, -1, false, 2},
    // Counted from the chunk after the skipped ones.
    {3, u"a,b,c,b", u"b", 2, -1, false, 2},
    {3, u"a,b,c,b", u"b", 3, -1, false, 1},
    {3, u"a,b,c,b", u"b", 4, -1, false, 0},
    {3, u"a,b,c,b", u"b", 2, 1, false, 0},
    {3, u"a,b,c,b", u"b", 2, 2, false, 2},
    {3, u"a,b,c,b", u"d", 0, -1, false, 0},
    {3, u"ab,b", u"b", 0, -1, false, 1},
    {3, u"ab,b", u"b", 0, -1, true, 2},
    {3, u"ab,bc", u"b", 0, -1, true, 0},
    {3, u"a,,b", u"", 0, -1, true, 2},
    {3, u"a,,b", u"", 0, -1, false, 0},
    {3, u"a,,b", u"", 0, 1, true, 0},
    {1, u"x\ny\nzy", u"y", 0, -1, false, 2},
    {1, u"x\ny\nzy", u"y", 2, -1, false, 1},
    // Words use the base rule: chunk by chunk.
    {5, u"one two three two", u"two", 0, -1, true, 2},
    {5, u"one two three two", u"two", 2, -1, true, 2},
    {5, u"one two three two", u"tw", 0, -1, false, 2},
    {5, u"one two three two", u"tw", 0, -1, true, 0},
    {5, u"one two three two", u"two", 0, 1, true, 0},
    {7, u"e\u0301xy", u"y", 0, -1, true, 3},
    {8, u"\U0001D400by", u"y", 1, -1, true, 2},
    // Code units: a search from unit `skip`, counted from there.
    {9, u"abcabc", u"c", 0, -1, false, 3},
    {9, u"abcabc", u"c", 3, -1, false, 3},
    {9, u"abcabc", u"c", 3, 2, false, 0},
    {9, u"abcabc", u"bc", 0, -1, false, 2},
    {9, u"abcabc", u"bc", 0, -1, true, 0},
    {9, u"abcabc", u"c", 9, -1, false, 0},
};

TEST(TextChunkIterator, ChunkOffset) {
  for (const OffsetCase& c : kOffsetCases) {
    Held text(MakeUnicodeString(c.text));
    Held needle(MakeUnicodeString(c.needle));
    IteratorPtr iterator = MakeIterator(text.get(), c.type, "\n");
    size_t index = &c - kOffsetCases;
    ASSERT_NE(iterator, nullptr) << "case " << index;
    // The 0 is a placeholder. When there is no bound the call gets a null pointer, which is how it
    // tells "no bound" from a bound of 0.
    uint32_t bound = c.bound < 0 ? 0 : static_cast<uint32_t>(c.bound);
    EXPECT_EQ(iterator->ChunkOffset(needle.get(), c.skip, c.bound < 0 ? nullptr : &bound, c.whole), c.offset)
        << "case " << index;
  }
}

// For code units the count depends on how far the walk has come: {2, 3} has 3 units, and 2 after
// one step. The first count must leave the position alone, or the Next after it would fail.
TEST(TextChunkIterator, CodeunitCountIsWhatRemainsOfTheWalk) {
  Held text(MakeString("abcdef"));
  ZnRange middle{2, 3};
  IteratorPtr iterator = MakeIterator(text.get(), 9, nullptr, ",", &middle);
  EXPECT_EQ(iterator->CountChunks(), 3u);
  ASSERT_TRUE(iterator->Next());
  EXPECT_EQ(iterator->CountChunks(), 2u);
  IteratorPtr whole = MakeIterator(text.get(), 9);
  EXPECT_EQ(whole->CountChunks(), 6u);
}

// The iterator has to take its own reference to the text, since callers may drop theirs while the
// walk goes on.
TEST(TextChunkIterator, IteratorsKeepTheirText) {
  ZnStringRef text = MakeString("a,b");
  IteratorPtr iterator = MakeIterator(text, 3);
  // Gives up the creator's reference before the first step. From here on the text lives through
  // the iterator, and the walk below would read freed memory if it had not been retained.
  ZnValueRelease(text);
  EXPECT_EQ(iterator->GetText(), text);
  EXPECT_EQ(Walk(iterator.get()), (Ranges{{0, 1}, {2, 1}}));
}

}  // namespace
