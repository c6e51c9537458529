// Splitting strings into arrays, lists and ranges, dividing them in two, and
// the delimited-region searches behind line and item chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/array_private.h"
#include "foundation/string_split.h"
#include "test_values.h"

namespace {

// The text of a string as UTF-16 (native strings widened).
std::u16string Units(ZnStringRef string) {
  // The buffer is sized from the string's own length before the characters are copied out, so the
  // result has no terminator or spare units to upset a comparison.
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, static_cast<uint32_t>(units.size()), units.data());
  return units;
}

// Converts byte by byte through the native character set, not as UTF-8, so that expected text
// written as bytes can be compared with what Units returns.
std::u16string Widen(std::string_view native) {
  std::u16string units;
  for (char c : native) units.push_back(ZnUnicodeNativeToUnit(c));
  return units;
}

std::vector<std::u16string> ArrayElements(ZnArrayRef array) {
  std::vector<std::u16string> elements;
  uint32_t count = ZnArrayGetCount(array);
  // Array indexes start at 1. A gap in them is reported and still adds an entry, so the elements
  // after it keep their places in the comparison.
  for (uint32_t i = 1; i <= count; ++i) {
    ZnValueRef value = nullptr;
    EXPECT_TRUE(ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(i), &value)) << i;
    elements.push_back(value != nullptr ? Units(value) : u"<missing>");
  }
  return elements;
}

std::vector<std::u16string> ListElements(ZnProperListRef list) {
  std::vector<std::u16string> elements;
  // Lists count from 0, unlike the arrays above.
  for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i)
    elements.push_back(Units(ZnProperListFetchElementAtIndex(list, i)));
  return elements;
}

std::vector<std::u16string> Widened(const std::vector<std::string>& natives) {
  std::vector<std::u16string> widened;
  for (const std::string& native : natives) widened.push_back(Widen(native));
  return widened;
}

// Empty ranges at different places are different here: {5, 0} does not equal {3, 0}. The region
// and offset tables rely on this to check where an empty result lies.
bool SameRange(ZnRange left, ZnRange right) { return left.start == right.start && left.count == right.count; }

// ---------------------------------------------------------------------------
// Splitting into arrays and lists.

struct SplitCase {
  // The chunks are written as native bytes and serve for the array and the list result, from both
  // native and wide text.
  const char* text;
  const char* delimiter;
  uint32_t option;
  std::vector<std::string> chunks;
};

// A delimiter at the very end adds no empty chunk, so "a,b," gives two and "," gives one empty
// chunk. Leading and inner empty chunks are kept, as in "a::b::::c". An empty delimiter matches
// nothing and leaves the text whole. Splitting at "\n" keeps a preceding "\r" in the chunk.
const SplitCase kSplitCases[] = {
    {"a,,b", ",", 0, {"a", "", "b"}},
    {"a,b,", ",", 0, {"a", "b"}},
    {",a", ",", 0, {"", "a"}},
    {",", ",", 0, {""}},
    {"a", ",", 0, {"a"}},
    {"abc", "", 0, {"abc"}},
    {"a::b::::c", "::", 0, {"a", "b", "", "c"}},
    {"aXbxc", "x", 2, {"a", "b", "c"}},
    {"aXbxc", "x", 0, {"aXb", "c"}},
    {"one\ntwo\n", "\n", 0, {"one", "two"}},
    {"one\r\n\ntwo\r\n", "\n", 3, {"one\r", "", "two\r"}},
    {"one\r\ntwo\r\n", "\r\n", 0, {"one", "two"}},
    {"a,b,,c,", ",", 2, {"a", "b", "", "c"}},
    {"aXbxc", "X", 0, {"a", "bxc"}},
    {"aXbxc", "X", 3, {"a", "b", "c"}},
    {"a\xC9" "b\xE9" "c", "\xE9", 0, {"a\xC9" "b", "c"}},
    {"a\xC9" "b\xE9" "c", "\xE9", 2, {"a", "b", "c"}},
    {"\n\n", "\n", 0, {"", ""}},
};

TEST(StringSplit, SplitsIntoIndexedElements) {
  for (const SplitCase& c : kSplitCases) {
    for (bool wide : {false, true}) {
      Held text(wide ? MakeUnicodeString(Widen(c.text)) : MakeString(c.text));
      Held delimiter(MakeString(c.delimiter));
      Held array;
      // A null key delimiter asks for elements indexed 1, 2, 3 and so on; passing a delimiter
      // there gives keyed elements instead.
      ASSERT_TRUE(ZnStringSplit(text.get(), delimiter.get(), nullptr, c.option, array.out())) << c.text;
      EXPECT_FALSE(ZnArrayIsMutable(array.get()));
      EXPECT_EQ(ArrayElements(array.get()), Widened(c.chunks)) << c.text << " wide " << wide;
      EXPECT_EQ(ZnArrayGetCount(array.get()), c.chunks.size()) << c.text;

      Held list;
      // The list version follows the same rules for empty chunks and a trailing delimiter, so one
      // table checks both.
      ASSERT_TRUE(ZnStringSplitByDelimiter(text.get(), delimiter.get(), c.option, list.out())) << c.text;
      EXPECT_FALSE(ZnProperListIsMutable(list.get()));
      EXPECT_EQ(ListElements(list.get()), Widened(c.chunks)) << c.text << " wide " << wide;
    }
  }
}

// A split stores its pieces a batch at a time: the keys come out in the
// order, and with the values, that storing them one at a time gives, for
// counts on both sides of a batch and of the table's growth steps.
TEST(StringSplit, ManyPiecesKeepTheOrderOfStoresOneAtATime) {
  for (uint32_t count : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u, 4099u, 70001u}) {
    std::string text;
    Held by_one(nullptr);
    ASSERT_TRUE(ZnArrayCreateMutable(by_one.out()));
    for (uint32_t i = 1; i <= count; ++i) {
      // Pieces short enough to live in their cell and longer ones.
      std::string piece = "piece " + std::to_string(i) + (i % 3 == 0 ? " and a longer tail of text" : "");
      // Each piece, the last included, is followed by a line end. As a trailing delimiter adds no
      // chunk, the split must give exactly count elements.
      text += piece + (i % 5 == 0 ? "\r\n" : "\n");
      // The split is at "\n" alone, so every fifth piece keeps its "\r". Piece 15 is stored as
      // "piece 15 and a longer tail of text" with "\r" behind it.
      Held value(MakeString(i % 5 == 0 ? (piece + "\r").c_str() : piece.c_str()));
      ASSERT_TRUE(ZnArrayStoreValueAtIndex(by_one.get(), static_cast<int32_t>(i), value.get()));
    }
    Held source(MakeString(text.c_str()));
    Held delimiter(MakeString("\n"));
    Held split;
    ASSERT_TRUE(ZnStringSplit(source.get(), delimiter.get(), nullptr, 0, split.out())) << count;
    ASSERT_EQ(ZnArrayGetCount(split.get()), count);
    uint32_t a = 0, b = 0;
    ZnNameRef key_a, key_b;
    ZnValueRef value_a, value_b;
    // Both arrays are walked in step, and the positions a and b are compared as well as keys and
    // values. Equal contents in a different iteration order would therefore fail.
    while (ZnArrayIterate(by_one.get(), &a, &key_a, &value_a)) {
      ASSERT_TRUE(ZnArrayIterate(split.get(), &b, &key_b, &value_b)) << count;
      ASSERT_EQ(a, b) << count;
      ASSERT_TRUE(ZnNameIsEqualToWithSensitivity(key_a, key_b, true, true)) << count;
      ASSERT_EQ(Units(value_a), Units(value_b)) << count;
    }
    // The loop ends with the array built one at a time, so this last call shows that the split has
    // no further entries.
    EXPECT_FALSE(ZnArrayIterate(split.get(), &b, &key_b, &value_b));
  }
}

// Indexes past the largest one fail as out of memory, and the values handed
// over are released.
TEST(StringSplit, AppendingPastTheLastIndexFails) {
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
  Held kept(MakeString("a text longer than a cell keeps"));
  // Two references are retained because the append takes over one for each value, whether it
  // succeeds or not.
  ZnValueRef values[2] = {ZnValueRetain(kept.get()), ZnValueRetain(kept.get())};
  // The second value would need index INT32_MAX + 1. The call fails as a whole: the count stays 0,
  // so the first value, whose index would have fitted, is not stored either.
  EXPECT_FALSE(ZnArrayAppendValuesAtNewIndexes(array.get(), INT32_MAX, values, 2));
  ZnErrorRef error = nullptr;
  // The failure leaves an error pending. Catching it clears the way for the calls below, and the
  // caught error is the caller's to release.
  EXPECT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  // The one reference left is the test's own, which shows that both handed-over references were
  // given back.
  EXPECT_EQ(ZnValueGetRetainCount(kept.get()), 1u);
  EXPECT_EQ(ZnArrayGetCount(array.get()), 0u);
  ZnValueRef last[1] = {ZnValueRetain(kept.get())};
  // INT32_MAX itself is a valid index, so the same call with one value succeeds.
  ASSERT_TRUE(ZnArrayAppendValuesAtNewIndexes(array.get(), INT32_MAX, last, 1));
  ZnValueRef found = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), INT32_MAX, &found));
  EXPECT_EQ(found, kept.get());
}

TEST(StringSplit, EmptyStringGivesTheSharedEmptyValues) {
  Held comma(MakeString(","));
  Held array;
  ASSERT_TRUE(ZnStringSplit(kZnEmptyString, comma.get(), nullptr, 0, array.out()));
  // Compares pointers, not contents: an empty text gives the shared empty array itself. It does
  // not give one empty chunk, as ZnStringBreakIntoChunks does for the same text.
  EXPECT_EQ(array.get(), kZnEmptyArray);
  Held keyed;
  Held equals(MakeString("="));
  ASSERT_TRUE(ZnStringSplit(kZnEmptyString, comma.get(), equals.get(), 0, keyed.out()));
  EXPECT_EQ(keyed.get(), kZnEmptyArray);
  Held list;
  ASSERT_TRUE(ZnStringSplitByDelimiter(kZnEmptyString, comma.get(), 0, list.out()));
  EXPECT_EQ(list.get(), kZnEmptyProperList);
}

TEST(StringSplit, TabSplitGivesTwoStrings) {
  Held text(MakeString("a\tb"));
  Held list;
  ASSERT_TRUE(ZnStringSplitByDelimiter(text.get(), kZnTabString, 0, list.out()));
  EXPECT_EQ(ListElements(list.get()), Widened({"a", "b"}));
}

TEST(StringSplit, PiecesOfUnicodeTextAreNativeWhenTheyCanBe) {
  // U+0100 has no native character, so the text is wide, while its first piece "ab" consists of
  // native characters.
  Held text(MakeUnicodeString(u"ab,\u0100"));
  Held array;
  ASSERT_TRUE(ZnStringSplit(text.get(), kZnCommaString, nullptr, 0, array.out()));
  ZnValueRef first = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 1, &first));
  EXPECT_EQ(Units(first), u"ab");
  ZnValueRef second = nullptr;
  ASSERT_TRUE(ZnArrayFetchValueAtIndex(array.get(), 2, &second));
  EXPECT_EQ(Units(second), u"\u0100");
}

// The count is the number of distinct keys expected. It is checked apart from the pairs because
// those are looked up one by one and would not reveal an extra element.
struct KeyedCase {
  const char* text;
  const char* element_delimiter;
  const char* key_delimiter;
  std::vector<std::pair<std::string, std::string>> pairs;
  uint32_t count;
};

// A chunk without a key delimiter becomes a key with an empty value, like "beta" in the first row.
// A chunk that begins with one gets the empty key, as in "=v".
const KeyedCase kKeyedCases[] = {
    {"alpha=one,beta", ",", "=", {{"alpha", "one"}, {"beta", ""}}, 2},
    {"a:=1,b", ",", ":=", {{"a", "1"}, {"b", ""}}, 2},
    // A later chunk with the same key replaces the earlier one.
    {"k=1,k=2", ",", "=", {{"k", "2"}}, 1},
    // A key delimiter in a later chunk does not belong to this one.
    {"a,b=c", ",", "=", {{"a", ""}, {"b", "c"}}, 2},
    // Only the first key delimiter of a chunk splits it.
    {"x=1=2,y=", ",", "=", {{"x", "1=2"}, {"y", ""}}, 2},
    // An occurrence starting where the element delimiter starts counts.
    {"a;b", ";", ";", {{"a", ""}, {"b", ""}}, 2},
    {"=v", ",", "=", {{"", "v"}}, 1},
};

TEST(StringSplit, SplitsIntoKeyedElements) {
  for (const KeyedCase& c : kKeyedCases) {
    Held text(MakeString(c.text));
    Held element(MakeString(c.element_delimiter));
    Held key(MakeString(c.key_delimiter));
    Held array;
    ASSERT_TRUE(ZnStringSplit(text.get(), element.get(), key.get(), 0, array.out())) << c.text;
    EXPECT_EQ(ZnArrayGetCount(array.get()), c.count) << c.text;
    for (const auto& [name, value] : c.pairs) {
      Held key_name(MakeName(name));
      ZnValueRef found = nullptr;
      ASSERT_TRUE(ZnArrayFetchValue(array.get(), true, key_name.get(), &found)) << c.text << " key " << name;
      EXPECT_EQ(Units(found), Widen(value)) << c.text << " key " << name;
    }
  }
}

TEST(StringSplit, KeysMatchCaseSensitively) {
  Held text(MakeString("Key=1,key=2"));
  Held equals(MakeString("="));
  Held array;
  ASSERT_TRUE(ZnStringSplit(text.get(), kZnCommaString, equals.get(), 0, array.out()));
  // A caseless key match would make the second chunk replace the first and leave a count of 1.
  EXPECT_EQ(ZnArrayGetCount(array.get()), 2u);
}

// ---------------------------------------------------------------------------
// Breaking into ranges.

struct BreakCase {
  // Each expected range is a start and a count in units of the whole text, with the delimiters
  // left out.
  std::u16string text;
  ZnChar delimiter;
  uint32_t option;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

// The trailing delimiter is treated as in a split: "a,b," gives {0, 1} and {2, 1} and nothing
// after them. The text "," and the empty text both give the single range {0, 0}, so a caller
// cannot tell them apart from the ranges.
const BreakCase kBreakCases[] = {
    {u"a,b,", u',', 0, {{0, 1}, {2, 1}}},
    {u"a,,b", u',', 0, {{0, 1}, {2, 0}, {3, 1}}},
    {u",a", u',', 0, {{0, 0}, {1, 1}}},
    {u",", u',', 0, {{0, 0}}},
    {u"abc", u',', 0, {{0, 3}}},
    // The empty text is one empty range.
    {u"", u',', 0, {{0, 0}}},
    // A last unit without a native character reads as "?" natively; it is
    // not a delimiter and its chunk is kept.
    {u"a?b\u0100", u'?', 0, {{0, 1}, {2, 2}}},
    {u"a\u0100", u'?', 0, {{0, 2}}},
    {u"?\u4E00", u'?', 0, {{0, 0}, {1, 1}}},
    // Caseless options find the delimiter in either case.
    {u"aXb", u'x', 2, {{0, 1}, {2, 1}}},
    {u"aXb", u'x', 0, {{0, 3}}},
    {u"aXbx", u'x', 3, {{0, 1}, {2, 1}}},
    {u"xX", u'X', 2, {{0, 0}, {1, 0}}},
};

TEST(StringSplit, BreaksIntoRanges) {
  for (const BreakCase& c : kBreakCases) {
    for (bool native : {false, true}) {
      std::string narrow;
      bool all_native = true;
      for (char16_t unit : c.text) {
        ZnNativeChar nchar;
        if (!ZnUnicodeUnitToNative(unit, &nchar)) all_native = false;
        narrow.push_back(nchar);
      }
      // Rows with a unit outside the native set run as UTF-16 only, because their narrow copy
      // would not be the same text.
      if (native && !all_native) continue;
      Held text(native ? MakeString(narrow) : MakeUnicodeString(c.text));
      ZnRange* ranges = nullptr;
      uint32_t count = 0;
      ASSERT_TRUE(ZnStringBreakIntoChunks(text.get(), c.delimiter, c.option, &ranges, &count));
      std::vector<std::pair<uint32_t, uint32_t>> got;
      for (uint32_t i = 0; i < count; ++i) got.emplace_back(ranges[i].start, ranges[i].count);
      // The caller owns the range array and frees it with ZnMemoryDeallocate, so the values are
      // copied out first.
      ZnMemoryDeallocate(ranges);
      EXPECT_EQ(got, c.ranges) << "case " << (&c - kBreakCases) << " native " << native;
    }
  }
}

// ---------------------------------------------------------------------------
// Dividing in two.

TEST(StringSplit, DividesAtACharacter) {
  struct Case {
    const char* text;
    const char* head;
    const char* tail;
  } cases[] = {{"key=value", "key", "value"}, {"keyvalue", "keyvalue", ""}, {"=v", "", "v"}, {"k=", "k", ""},
               {"a=b=c", "a", "b=c"}};
  // The text is cut at the first match, so "a=b=c" gives "a" and "b=c". Without a match the whole
  // text becomes the head and the tail is empty.
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    Held head, tail;
    ASSERT_TRUE(ZnStringDivideAtChar(text.get(), u'=', 0, head.out(), tail.out())) << c.text;
    EXPECT_EQ(Units(head.get()), Widen(c.head)) << c.text;
    EXPECT_EQ(Units(tail.get()), Widen(c.tail)) << c.text;
  }
  Held text(MakeString("keyvalue"));
  Held head, tail;
  ASSERT_TRUE(ZnStringDivideAtChar(text.get(), u'=', 0, head.out(), tail.out()));
  // A missing character gives the shared empty string as the tail, so a caller can compare
  // pointers.
  EXPECT_EQ(tail.get(), kZnEmptyString);
}

TEST(StringSplit, DividesCaselessly) {
  Held text(MakeString("abXcd"));
  Held head, tail;
  // The delimiter 'x' matches the 'X' at 2, and that unit goes into neither part.
  ASSERT_TRUE(ZnStringDivideAtChar(text.get(), u'x', 2, head.out(), tail.out()));
  EXPECT_EQ(Units(head.get()), u"ab");
  EXPECT_EQ(Units(tail.get()), u"cd");
}

TEST(StringSplit, DividesAtAnIndex) {
  struct Case {
    uint32_t index;
    const char16_t* head;
    const char16_t* tail;
  } cases[] = {{0, u"", u"bcd"}, {1, u"a", u"cd"}, {3, u"abc", u""}, {4, u"abcd", u""}, {UINT32_MAX, u"abcd", u""}};
  for (const Case& c : cases) {
    Held text(MakeString("abcd"));
    Held head, tail;
    ASSERT_TRUE(ZnStringDivideAtIndex(text.get(), c.index, head.out(), tail.out())) << c.index;
    EXPECT_EQ(Units(head.get()), c.head) << c.index;
    EXPECT_EQ(Units(tail.get()), c.tail) << c.index;
  }
}

// ---------------------------------------------------------------------------
// Forward delimited regions.

struct RegionCase {
  // Skip passes over that many chunks and take joins up to that many of the next. The region keeps
  // the delimiters between taken chunks but not the one after the last.
  const char* text;
  const char* delimiter;
  ZnRange range;
  uint32_t skip;
  uint32_t take;
  uint32_t option;
  ZnRange region;
};

// In the first row "a" is skipped and "b" and "c" are taken, so the region runs from 2 to 4, {2,
// 3}. Skipping too far gives an empty region at the end of the range, {7, 0} here or {5, 0} in the
// sub-range {2, 3}. Starts are counted from the beginning of the text even within a sub-range.
const RegionCase kRegionCases[] = {
    {"a,b,c,d", ",", {0, UINT32_MAX}, 1, 2, 0, {2, 3}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 5, 1, 0, {7, 0}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 1, 10, 0, {2, 5}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 0, 1, 0, {0, 1}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 3, 1, 0, {6, 1}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 2, 3, 0, {4, 3}},
    // A take of 0 (a reversed chunk range) is the empty region at 0.
    {"a,b,c,d", ",", {0, UINT32_MAX}, 0, 0, 0, {0, 0}},
    {"a,b,c,d", ",", {0, UINT32_MAX}, 2, 0, 0, {0, 0}},
    // Inside a sub-range "b,c".
    {"a,b,c,d", ",", {2, 3}, 1, 1, 0, {4, 1}},
    {"a,b,c,d", ",", {2, 3}, 0, 5, 0, {2, 3}},
    {"a,b,c,d", ",", {2, 3}, 2, 1, 0, {5, 0}},
    // The empty chunk after a trailing delimiter.
    {"a,b,", ",", {0, UINT32_MAX}, 2, 1, 0, {4, 0}},
    {"a::b::c", "::", {0, UINT32_MAX}, 1, 1, 0, {3, 1}},
    {"aXbxc", "x", {0, UINT32_MAX}, 1, 1, 2, {2, 1}},
    // An empty delimiter matches nothing.
    {"abc", "", {0, UINT32_MAX}, 0, 1, 0, {0, 3}},
    {"abc", "", {0, UINT32_MAX}, 1, 1, 0, {3, 0}},
    {"", ",", {0, UINT32_MAX}, 0, 1, 0, {0, 0}},
    // The range is clamped.
    {"a,b", ",", {10, 5}, 0, 1, 0, {3, 0}},
};

TEST(StringSplit, FindsForwardDelimitedRegions) {
  for (const RegionCase& c : kRegionCases) {
    Held text(MakeString(c.text));
    Held delimiter(MakeString(c.delimiter));
    // No row expects {99, 99}, so a call that returns true without writing its result is caught,
    // also for the rows that expect {0, 0}.
    ZnRange region{99, 99};
    ASSERT_TRUE(
        ZnStringForwardDelimitedRegion(text.get(), c.range, delimiter.get(), c.skip, c.take, c.option, &region));
    EXPECT_TRUE(SameRange(region, c.region))
        << "case " << (&c - kRegionCases) << ": got {" << region.start << ", " << region.count << "}";
  }
}

// ---------------------------------------------------------------------------
// Delimited offsets.

struct OffsetCase {
  // The index is the number of the chunk holding the match, counted from 0 and including skipped
  // chunks. Before and after are the delimiters around that chunk, not around the match; at either
  // end of the text they are empty ranges.
  const char* needle;
  uint32_t skip;
  bool found;
  uint32_t index;
  ZnRange match;
  ZnRange before;
  ZnRange after;
};

// In "one\ntwo\nthree" the line ends lie at 3 and 7 and the length is 13. For "e" with skip 1 the
// match at 2 is passed over, "two" has none, and the one at 11 is found: index 2, before {7, 1},
// after {13, 0}. Skipping past the chunk that holds the needle finds nothing.
const OffsetCase kOffsetCases[] = {
    {"three", 0, true, 2, {8, 5}, {7, 1}, {13, 0}},
    {"three", 1, true, 2, {8, 5}, {7, 1}, {13, 0}},
    {"three", 2, true, 2, {8, 5}, {7, 1}, {13, 0}},
    {"one", 0, true, 0, {0, 3}, {0, 0}, {3, 1}},
    {"one", 1, false, 0, {}, {}, {}},
    {"two", 0, true, 1, {4, 3}, {3, 1}, {7, 1}},
    {"two", 1, true, 1, {4, 3}, {3, 1}, {7, 1}},
    // The match does not fill its chunk: before ends at 4, after starts at 7.
    {"tw", 0, true, 1, {4, 2}, {3, 1}, {7, 1}},
    {"e", 0, true, 0, {2, 1}, {0, 0}, {3, 1}},
    {"e", 1, true, 2, {11, 1}, {7, 1}, {13, 0}},
    {"four", 0, false, 0, {}, {}, {}},
    {"one", 3, false, 0, {}, {}, {}},
    {"", 0, false, 0, {}, {}, {}},
};

TEST(StringSplit, FindsDelimitedOffsets) {
  Held text(MakeString("one\ntwo\nthree"));
  for (const OffsetCase& c : kOffsetCases) {
    Held needle(MakeString(c.needle));
    uint32_t index = 99;
    ZnRange match{99, 99}, before{99, 99}, after{99, 99};
    bool found = ZnStringDelimitedOffset(text.get(), ZnRange{0, UINT32_MAX}, needle.get(), kZnLineEndString, c.skip,
                                         0, &index, &match, &before, &after);
    ASSERT_EQ(found, c.found) << c.needle << " skip " << c.skip;
    // Not finding the needle is an ordinary result, so no error may be pending after it.
    EXPECT_FALSE(ZnErrorIsPending());
    // The results of a failed search are not compared, so callers should not read them.
    if (!found) continue;
    EXPECT_EQ(index, c.index) << c.needle << " skip " << c.skip;
    EXPECT_TRUE(SameRange(match, c.match)) << c.needle << " skip " << c.skip;
    EXPECT_TRUE(SameRange(before, c.before))
        << c.needle << " skip " << c.skip << ": before {" << before.start << ", " << before.count << "}";
    EXPECT_TRUE(SameRange(after, c.after))
        << c.needle << " skip " << c.skip << ": after {" << after.start << ", " << after.count << "}";
  }
}

TEST(StringSplit, DelimitedOffsetEdges) {
  Held text(MakeString("a,B,c"));
  uint32_t index = 0;
  // Null needle, and the last three results may be null.
  EXPECT_FALSE(ZnStringDelimitedOffset(text.get(), ZnRange{0, 5}, nullptr, kZnCommaString, 0, 0, &index, nullptr,
                                       nullptr, nullptr));
  Held needle(MakeString("b"));
  EXPECT_FALSE(ZnStringDelimitedOffset(text.get(), ZnRange{0, 5}, needle.get(), kZnCommaString, 0, 0, &index,
                                       nullptr, nullptr, nullptr));
  // The exact search above fails on the capital "B"; with option 2 it matches in chunk 1.
  ASSERT_TRUE(ZnStringDelimitedOffset(text.get(), ZnRange{0, 5}, needle.get(), kZnCommaString, 0, 2, &index,
                                      nullptr, nullptr, nullptr));
  EXPECT_EQ(index, 1u);
  // Inside a sub-range the chunks count from the range's start.
  Held c(MakeString("c"));
  ZnRange before{}, after{};
  // The range covers "B,c", so "c" is chunk 1 here although it is chunk 2 of the whole text.
  ASSERT_TRUE(ZnStringDelimitedOffset(text.get(), ZnRange{2, 3}, c.get(), kZnCommaString, 0, 0, &index, nullptr,
                                      &before, &after));
  EXPECT_EQ(index, 1u);
  // The chunk number is relative to the range, but the ranges are not: the comma is at 3 in the
  // whole text, and the empty range after "c" lies at the range's end, 5.
  EXPECT_TRUE(SameRange(before, ZnRange{3, 1}));
  EXPECT_TRUE(SameRange(after, ZnRange{5, 0}));
  // A match outside the range is not found.
  Held a(MakeString("a"));
  EXPECT_FALSE(ZnStringDelimitedOffset(text.get(), ZnRange{2, 3}, a.get(), kZnCommaString, 0, 0, &index, nullptr,
                                       nullptr, nullptr));
  EXPECT_FALSE(ZnErrorIsPending());
}

}  // namespace
