// String index mapping: code points, characters, index kinds, true words and
// sentences in both directions, grapheme-boundary tests, the word-part and
// left-to-right tests, and the identity paths for trivial text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

bool NothingPending() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return true;
  ZnValueRelease(error);
  return false;
}

struct RangeCase {
  ZnRange in;
  ZnRange out;
};

void ExpectRange(ZnRange actual, ZnRange expected, const char* what, ZnRange in) {
  EXPECT_EQ(actual.start, expected.start) << what << " of {" << in.start << ", " << in.count << "}";
  EXPECT_EQ(actual.count, expected.count) << what << " of {" << in.start << ", " << in.count << "}";
}

// U+1D400 (a surrogate pair) followed by b.
const std::u16string kPairText = u"\U0001D400b";
// e, combining acute, x.
const std::u16string kMarkText = u"e\u0301x";
// a, U+1D400, combining acute, b: four code points, three characters.
const std::u16string kMixedText = u"a\U0001D400\u0301b";

TEST(StringIndexMapTest, CodepointsOfSurrogatePair) {
  Held string(MakeUnicodeString(kPairText));
  ASSERT_FALSE(ZnStringIsBasic(string.get()));
  const RangeCase cases[] = {
      {{1, 1}, {2, 1}},          {{0, 1}, {0, 2}},         {{2, 1}, {3, 0}},
      {{0, 2}, {0, 3}},          {{0, 0}, {0, 0}},         {{1, 0}, {2, 0}},
      {{0, UINT32_MAX}, {0, 3}}, {{1, UINT32_MAX}, {2, 1}}, {{UINT32_MAX, UINT32_MAX}, {3, 0}},
  };
  for (const RangeCase& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapCodepointIndices(string.get(), c.in, &out));
    ExpectRange(out, c.out, "map", c.in);
  }
}

TEST(StringIndexMapTest, UnmapCodepointsOfSurrogatePair) {
  Held string(MakeUnicodeString(kPairText));
  const RangeCase cases[] = {
      {{2, 1}, {1, 1}}, {{0, 2}, {0, 1}}, {{0, 3}, {0, 2}}, {{3, 0}, {2, 0}},
      // A range starting inside the pair: the pair starts before it.
      {{1, 1}, {1, 0}},
      {{1, 2}, {1, 1}},
  };
  for (const RangeCase& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringUnmapCodepointIndices(string.get(), c.in, &out));
    ExpectRange(out, c.out, "unmap", c.in);
  }
  // Past the end of text that needs walking, and a range whose end would
  // wrap in 32 bits.
  ZnRange out = {99, 99};
  EXPECT_FALSE(ZnStringUnmapCodepointIndices(string.get(), {0, 4}, &out));
  EXPECT_FALSE(ZnStringUnmapCodepointIndices(string.get(), {UINT32_MAX, 2}, &out));
  EXPECT_FALSE(ZnStringUnmapCodepointIndices(string.get(), {2, UINT32_MAX}, &out));
  EXPECT_EQ(out.start, 99u);
  EXPECT_TRUE(NothingPending());
}

TEST(StringIndexMapTest, GraphemesOfCombiningMark) {
  Held string(MakeUnicodeString(kMarkText));
  ASSERT_FALSE(ZnStringIsTrivial(string.get()));
  const RangeCase map_cases[] = {
      {{1, 1}, {2, 1}}, {{0, 1}, {0, 2}},          {{2, 1}, {3, 0}},          {{0, 5}, {0, 3}},
      {{0, 0}, {0, 0}}, {{1, UINT32_MAX}, {2, 1}}, {{UINT32_MAX, 1}, {3, 0}}, {{0, 2}, {0, 3}},
  };
  for (const RangeCase& c : map_cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapGraphemeIndices(string.get(), c.in, &out));
    ExpectRange(out, c.out, "map", c.in);
  }
  const RangeCase unmap_cases[] = {
      {{2, 1}, {1, 1}}, {{0, 3}, {0, 2}},   {{0, 2}, {0, 1}}, {{1, 2}, {1, 1}},
      {{0, 100}, {0, 2}}, {{5, 1}, {2, 0}}, {{UINT32_MAX, UINT32_MAX}, {2, 0}},
  };
  for (const RangeCase& c : unmap_cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringUnmapGraphemeIndices(string.get(), c.in, &out));
    ExpectRange(out, c.out, "unmap", c.in);
  }
}

TEST(StringIndexMapTest, TrivialTextMapsByIdentity) {
  Held native(MakeString("abc"));
  // UTF-16 text whose units all have native characters (a mutable copy of
  // a range keeps the UTF-16 form).
  Held wide_source(MakeUnicodeString(u"\u0100abc"));
  Held wide;
  ASSERT_TRUE(ZnStringMutableCopySubstring(wide_source.get(), 1, 3, wide.out()));
  ASSERT_FALSE(ZnStringIsNative(wide.get()));
  const RangeCase cases[] = {
      {{1, 1}, {1, 1}}, {{2, 5}, {2, 1}}, {{5, 1}, {3, 0}}, {{UINT32_MAX, UINT32_MAX}, {3, 0}},
      {{1, UINT32_MAX}, {1, 2}},
  };
  for (ZnStringRef string : {native.get(), wide.get()}) {
    for (const RangeCase& c : cases) {
      ZnRange out;
      ASSERT_TRUE(ZnStringMapGraphemeIndices(string, c.in, &out));
      ExpectRange(out, c.out, "grapheme map", c.in);
      ASSERT_TRUE(ZnStringUnmapGraphemeIndices(string, c.in, &out));
      ExpectRange(out, c.out, "grapheme unmap", c.in);
      ASSERT_TRUE(ZnStringMapCodepointIndices(string, c.in, &out));
      ExpectRange(out, c.out, "code point map", c.in);
      // The identity path clamps instead of failing.
      ASSERT_TRUE(ZnStringUnmapCodepointIndices(string, c.in, &out));
      ExpectRange(out, c.out, "code point unmap", c.in);
    }
  }
}

TEST(StringIndexMapTest, GraphemeClusterBoundaries) {
  Held pair(MakeUnicodeString(kPairText));
  Held mark(MakeUnicodeString(kMarkText));
  Held mixed(MakeUnicodeString(kMixedText));
  Held native(MakeString("ab"));
  struct Case {
    ZnStringRef string;
    uint32_t index;
    bool boundary;
  } cases[] = {
      {pair.get(), 0, true},   {pair.get(), 1, false},  {pair.get(), 2, true},   {pair.get(), 3, true},
      {pair.get(), 50, true},  {mark.get(), 1, false},  {mark.get(), 2, true},   {mark.get(), 0, true},
      {mixed.get(), 1, true},  {mixed.get(), 2, false}, {mixed.get(), 3, false}, {mixed.get(), 4, true},
      {native.get(), 1, true}, {native.get(), 9, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZnStringIsGraphemeClusterBoundary(c.string, c.index), c.boundary) << "index " << c.index;
}

TEST(StringIndexMapTest, IndexKinds) {
  Held mixed(MakeUnicodeString(kMixedText));
  // Kind 0 code units, 1 code points, anything else characters.
  struct Case {
    uint32_t kind;
    ZnRange in;
    ZnRange out;
    ZnRange back;
  } cases[] = {
      {0, {2, 1}, {2, 1}, {2, 1}}, {0, {3, 9}, {3, 2}, {3, 2}}, {1, {2, 1}, {3, 1}, {2, 1}},
      {1, {1, 1}, {1, 2}, {1, 1}}, {2, {2, 1}, {4, 1}, {2, 1}}, {2, {1, 1}, {1, 3}, {1, 1}},
      {7, {1, 1}, {1, 3}, {1, 1}}, {9, {2, 1}, {4, 1}, {2, 1}},
  };
  for (const Case& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapIndices(mixed.get(), c.kind, c.in, &out)) << "kind " << c.kind;
    ExpectRange(out, c.out, "map", c.in);
    ZnRange back = {99, 99};
    ASSERT_TRUE(ZnStringUnmapIndices(mixed.get(), c.kind, out, &back)) << "kind " << c.kind;
    ExpectRange(back, c.back, "unmap", out);
  }
}

TEST(StringIndexMapTest, MappingRoundTrips) {
  // Every character range of a text with pairs and marks comes back
  // unchanged through map then unmap, by index kind and directly.
  Held text(MakeUnicodeString(u"\u05D0e\u0301\U0001F600\U0001D400\u0301\u0301z"));
  ZnRange whole;
  ASSERT_TRUE(ZnStringUnmapGraphemeIndices(text.get(), {0, UINT32_MAX}, &whole));
  ASSERT_EQ(whole.count, 5u);
  ZnRange cps;
  ASSERT_TRUE(ZnStringUnmapCodepointIndices(text.get(), {0, ZnStringGetLength(text.get())}, &cps));
  ASSERT_EQ(cps.count, 8u);
  for (uint32_t kind : {1u, 2u}) {
    uint32_t total = kind == 1 ? 8 : 5;
    for (uint32_t start = 0; start < total; ++start) {
      for (uint32_t count = 1; start + count <= total; ++count) {
        ZnRange units, back;
        ASSERT_TRUE(ZnStringMapIndices(text.get(), kind, {start, count}, &units));
        ASSERT_TRUE(ZnStringUnmapIndices(text.get(), kind, units, &back));
        EXPECT_EQ(back.start, start) << "kind " << kind;
        EXPECT_EQ(back.count, count) << "kind " << kind;
      }
    }
  }
}

TEST(StringIndexMapTest, IndirectMutableStringIsWalkedThroughItsTarget) {
  Held source(MakeUnicodeString(kPairText));
  Held copy;
  ASSERT_TRUE(ZnStringMutableCopy(source.get(), copy.out()));
  ZnRange out;
  ASSERT_TRUE(ZnStringMapCodepointIndices(copy.get(), {1, 1}, &out));
  EXPECT_EQ(out.start, 2u);
  EXPECT_EQ(out.count, 1u);
  EXPECT_FALSE(ZnStringIsGraphemeClusterBoundary(copy.get(), 1));
}

TEST(StringIndexMapTest, TrueWords) {
  Held text(MakeString("hello, world"));
  Held wide(MakeUnicodeString(u"\u05E9\u05DC\u05D5\u05DD, \U0001D400b 42"));
  const RangeCase cases[] = {
      {{1, 1}, {7, 5}},  {{0, 1}, {0, 5}},          {{0, 2}, {0, 12}}, {{2, 1}, {12, 0}},
      {{0, 0}, {0, 0}},  {{1, 5}, {7, 5}},          {{1, 0}, {7, 0}},  {{UINT32_MAX, 1}, {12, 0}},
      {{0, UINT32_MAX}, {0, 12}},
  };
  for (const RangeCase& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapTrueWordIndices(text.get(), kZnDefaultLocale, c.in, &out));
    ExpectRange(out, c.out, "map", c.in);
  }
  // Hebrew word, comma, space, a word with a surrogate pair, space, digits.
  const RangeCase wide_cases[] = {{{0, 1}, {0, 4}}, {{1, 1}, {6, 3}}, {{2, 1}, {10, 2}}, {{1, 2}, {6, 6}}};
  for (const RangeCase& c : wide_cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapTrueWordIndices(wide.get(), kZnDefaultLocale, c.in, &out));
    ExpectRange(out, c.out, "wide map", c.in);
  }
}

TEST(StringIndexMapTest, UnmapTrueWords) {
  Held text(MakeString("hello, world"));
  const RangeCase cases[] = {
      {{7, 5}, {1, 1}}, {{0, 12}, {0, 2}}, {{0, 5}, {0, 1}}, {{5, 2}, {1, 0}},
      {{12, 0}, {2, 0}}, {{0, 0}, {0, 0}}, {{3, 6}, {0, 1}},
  };
  for (const RangeCase& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringUnmapTrueWordIndices(text.get(), kZnDefaultLocale, c.in, &out));
    ExpectRange(out, c.out, "unmap", c.in);
  }
  ZnRange out = {99, 99};
  EXPECT_FALSE(ZnStringUnmapTrueWordIndices(text.get(), kZnDefaultLocale, {0, 13}, &out));
  EXPECT_FALSE(ZnStringUnmapTrueWordIndices(text.get(), kZnDefaultLocale, {UINT32_MAX, 2}, &out));
  EXPECT_EQ(out.start, 99u);
  EXPECT_TRUE(NothingPending());
}

TEST(StringIndexMapTest, Sentences) {
  // Sentences of 10, 13 and 5 units.
  Held text(MakeString("Hi there. How are you? Fine."));
  ASSERT_EQ(ZnStringGetLength(text.get()), 28u);
  const RangeCase cases[] = {
      {{0, 1}, {0, 10}},  {{1, 1}, {10, 13}}, {{1, 2}, {10, 18}},         {{2, 5}, {23, 5}},
      {{3, 1}, {28, 0}},  {{10, 1}, {28, 0}}, {{UINT32_MAX, 1}, {28, 0}}, {{1, 0}, {10, 0}},
      {{0, UINT32_MAX}, {0, 28}},
  };
  for (const RangeCase& c : cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringMapSentenceIndices(text.get(), kZnDefaultLocale, c.in, &out));
    ExpectRange(out, c.out, "map", c.in);
  }
  const RangeCase unmap_cases[] = {
      {{10, 13}, {1, 1}}, {{0, 28}, {0, 3}}, {{0, 10}, {0, 1}}, {{23, 5}, {2, 1}}, {{28, 0}, {3, 0}},
  };
  for (const RangeCase& c : unmap_cases) {
    ZnRange out = {99, 99};
    ASSERT_TRUE(ZnStringUnmapSentenceIndices(text.get(), kZnDefaultLocale, c.in, &out));
    ExpectRange(out, c.out, "unmap", c.in);
  }
  ZnRange out = {99, 99};
  EXPECT_FALSE(ZnStringUnmapSentenceIndices(text.get(), kZnDefaultLocale, {0, 29}, &out));
  EXPECT_FALSE(ZnStringUnmapSentenceIndices(text.get(), kZnDefaultLocale, {1, UINT32_MAX}, &out));
  EXPECT_TRUE(NothingPending());

  Held empty(MakeString(""));
  ASSERT_TRUE(ZnStringMapSentenceIndices(empty.get(), kZnDefaultLocale, {0, 1}, &out));
  EXPECT_EQ(out.start, 0u);
  EXPECT_EQ(out.count, 0u);
}

TEST(StringIndexMapTest, WordsAndSentencesWithOwnLocale) {
  Held name(MakeString("en_US"));
  ZnLocaleRef locale = nullptr;
  ASSERT_TRUE(ZnLocaleCreate(name.get(), &locale));
  Held text(MakeString("One two. Three"));
  ZnRange out;
  ASSERT_TRUE(ZnStringMapTrueWordIndices(text.get(), locale, {2, 1}, &out));
  EXPECT_EQ(out.start, 9u);
  EXPECT_EQ(out.count, 5u);
  ASSERT_TRUE(ZnStringMapSentenceIndices(text.get(), locale, {1, 1}, &out));
  EXPECT_EQ(out.start, 9u);
  EXPECT_EQ(out.count, 5u);
  ZnLocaleRelease(locale);
}

TEST(StringIndexMapTest, CodepointIsWordPart) {
  const struct {
    ZnCodepoint cp;
    bool part;
  } cases[] = {
      {'a', true},     {0x00E9, true}, {'7', true},     {0x0661, true}, {0x05D0, true},
      {0x1D400, true}, {',', false},   {' ', false},    {'-', false},   {0x0301, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ZnStringCodepointIsWordPart(c.cp), c.part) << std::hex << c.cp;
}

TEST(StringIndexMapTest, ResolvesLeftToRight) {
  Held native(MakeString("abc"));
  Held empty(MakeString(""));
  Held hebrew_first(MakeUnicodeString(u"\u05D0abc"));
  Held latin_first(MakeUnicodeString(u"abc\u05D0"));
  Held arabic_after_digits(MakeUnicodeString(u"123\u0627"));
  Held isolated_hebrew(MakeUnicodeString(u"\u2067\u05D0\u2069a"));
  Held neutral_only(MakeUnicodeString(u"\u2192 12"));
  EXPECT_TRUE(ZnStringResolvesLeftToRight(native.get()));
  EXPECT_TRUE(ZnStringResolvesLeftToRight(empty.get()));
  EXPECT_FALSE(ZnStringResolvesLeftToRight(hebrew_first.get()));
  EXPECT_TRUE(ZnStringResolvesLeftToRight(latin_first.get()));
  EXPECT_FALSE(ZnStringResolvesLeftToRight(arabic_after_digits.get()));
  EXPECT_TRUE(ZnStringResolvesLeftToRight(isolated_hebrew.get()));
  EXPECT_TRUE(ZnStringResolvesLeftToRight(neutral_only.get()));
}

}  // namespace
