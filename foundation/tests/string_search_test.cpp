// Searching and counting in string values: the native byte kernels, the
// mixed native and UTF-16 rule, the Unicode road, and a differential test
// that searches the same random text stored natively and as UTF-16.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/string_search.h"
#include "string/string_search_private.h"
#include "test_values.h"

namespace {

// Checks substring and character searching at two levels. The byte kernels run over plain char
// buffers against tabled counts and offsets; the string functions run over native and UTF-16
// values, first on chosen edge cases and then on random text. In the random test, searching native
// text with a native needle gives the reference, and RunAll must return the same list of numbers
// for the three pairs that have UTF-16 storage on one or both sides. Option 1 asks for normalised
// matching, 2 for caseless, 3 for both, and 0 for exact.
const uint32_t kOptions[] = {0, 1, 2, 3};

// A UTF-16 string whose units all have native characters and whose
// property bits are unknown: a mutable string that held U+0100 once.
ZnStringRef ForcedUnicode(std::string_view native) {
  // Each native byte is mapped to its UTF-16 unit first, so the finished string holds the same
  // text as MakeString(native) and differs in storage alone.
  std::u16string units;
  for (char c : native) units.push_back(ZnUnicodeNativeToUnit(c));
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateMutable(0, &string));
  const ZnChar wide = 0x0100;
  // The wide character must go in before the rest: it forces UTF-16 storage, and the units
  // appended after it then join a string that is already wide.
  EXPECT_TRUE(ZnStringAppendChars(string, &wide, 1));
  EXPECT_TRUE(ZnStringAppendChars(string, units.data(), static_cast<uint32_t>(units.size())));
  // Taking out unit 0 leaves just the native text. The check that follows matters, because if the
  // string went back to native storage here, the tests built on this helper would compare native
  // with native and prove nothing.
  EXPECT_TRUE(ZnStringRemove(string, ZnRange{0, 1}));
  EXPECT_FALSE(ZnStringIsNative(string));
  return string;
}

// ---------------------------------------------------------------------------
// Byte kernels.

TEST(StringSearchKernels, CaseClassesHaveAtMostTwoBytes) {
  // The caseless scanners look for a lower-case byte and its one upper-case
  // partner; no third byte may fold to the same letter.
  for (int lower = 0; lower < 256; ++lower) {
    // For 'a' the count is 2, from 'A' and 'a'. For 'A' it is 0, because nothing folds to an
    // upper-case letter that has a partner; the upper bound lets that pass.
    int members = 0;
    for (int b = 0; b < 256; ++b)
      if (ZnNativeToLower(static_cast<char>(b)) == lower) ++members;
    EXPECT_LE(members, 2) << lower;
  }
}

// One text and needle with the results expected from both directions. The offset is that of the
// last match a scan took, so for the backward scan it is the leftmost one. A max_count of 0 means
// no limit, and an expected offset is ignored where its count is 0.
struct KernelCase {
  const char* text;
  const char* needle;
  uint32_t option;
  uint32_t max_count;
  uint32_t forward_count;
  uint32_t forward_offset;
  uint32_t backward_count;
  uint32_t backward_offset;
};

TEST(StringSearchKernels, ForwardAndBackward) {
  // Direction changes which overlapping matches are taken. In "aaaaa" the forward scan takes "aa"
  // at 0 and 2 and ends with offset 2, while the backward scan takes 3 and 1 and ends with 1. With
  // max_count 1 in "abcabc", forward stops at 1 and backward at 4.
  const KernelCase cases[] = {
      {"abcabc", "bc", 0, 0, 2, 4, 2, 1},
      {"abcabc", "bc", 0, 1, 1, 1, 1, 4},
      {"aaaa", "aa", 0, 0, 2, 2, 2, 0},
      {"aaaaa", "aa", 0, 0, 2, 2, 2, 1},
      {"aAaA", "a", 2, 0, 4, 3, 4, 0},
      {"aAaA", "a", 0, 0, 2, 2, 2, 0},
      {"xABCx", "abc", 2, 0, 1, 1, 1, 1},
      {"xABCx", "abc", 1, 0, 0, 0, 0, 0},
      {"\x8A\x9A\x9F\xFF", "\x9A", 3, 0, 2, 1, 2, 0},
      {"\x9F\xFF", "\xFF", 2, 0, 2, 1, 2, 0},
      // ß and µ have no partner: caseless equals exact for them.
      {"\xDF\xB5", "\xDF", 2, 0, 1, 0, 1, 0},
      {"12-12", "12", 2, 0, 2, 3, 2, 0},
      {"ab", "abc", 0, 0, 0, 0, 0, 0},
      {"abcab", "ab", 0, 2, 2, 3, 2, 0},
  };
  for (const KernelCase& c : cases) {
    // Lengths come from strlen, so a row cannot hold a zero byte in its text or needle.
    uint32_t text_length = static_cast<uint32_t>(std::strlen(c.text));
    uint32_t needle_length = static_cast<uint32_t>(std::strlen(c.needle));
    // 777 lies beyond any offset in the table, so it still being there afterwards proves that a
    // scan without a match did not write its result.
    uint32_t offset = 777;
    EXPECT_EQ(ZnNativeSearchForward(c.text, text_length, c.needle, needle_length, c.max_count, c.option, &offset),
              c.forward_count)
        << c.text << " / " << c.needle;
    EXPECT_EQ(offset, c.forward_count != 0 ? c.forward_offset : 777u) << c.text << " / " << c.needle;
    // The marker is set again because the forward scan may have overwritten it; otherwise a
    // backward scan that writes nothing would be judged by the forward offset.
    offset = 777;
    EXPECT_EQ(ZnNativeSearchBackward(c.text, text_length, c.needle, needle_length, c.max_count, c.option, &offset),
              c.backward_count)
        << c.text << " / " << c.needle;
    EXPECT_EQ(offset, c.backward_count != 0 ? c.backward_offset : 777u) << c.text << " / " << c.needle;
  }
}

TEST(StringSearchKernels, LongCaselessNeedles) {
  // Needles of 64 bytes or more fold both sides at every comparison; the
  // results are those of the shorter scratch-buffer kernel.
  std::string upper;
  // The letters run A to Z and start again, so the text repeats with period 26. A needle of 63 or
  // more cannot match 26 places further on within a 70-letter run, as 26 + 63 is 89, and each run
  // therefore gives one match.
  for (int i = 0; i < 70; ++i) upper.push_back(static_cast<char>('A' + i % 26));
  std::string lower;
  for (char c : upper) lower.push_back(static_cast<char>(c - 'A' + 'a'));
  // The layout fixes the offsets below: two dashes, the lower-case run at 2 to 71, two dashes, the
  // upper-case run at 74 to 143, and a final dash at 144.
  std::string text = "--" + lower + "--" + upper + "-";
  // 63 is the longest needle still below the switch at 64 bytes, 64 the shortest above it, and 70
  // fills a whole run.
  for (uint32_t length : {63u, 64u, 70u}) {
    uint32_t offset = 0;
    EXPECT_EQ(ZnNativeSearchForward(text.data(), static_cast<uint32_t>(text.size()), upper.data(), length, 0, 2,
                                    &offset),
              2u)
        << length;
    EXPECT_EQ(offset, 74u);
    EXPECT_EQ(ZnNativeSearchBackward(text.data(), static_cast<uint32_t>(text.size()), upper.data(), length, 0, 2,
                                     &offset),
              2u);
    EXPECT_EQ(offset, 2u);
    // Exact matching leaves the upper-case run at 74 as the sole match, which shows that the
    // second match above came from folding.
    EXPECT_EQ(ZnNativeSearchForward(text.data(), static_cast<uint32_t>(text.size()), upper.data(), length, 0, 0,
                                    &offset),
              1u);
    EXPECT_EQ(offset, 74u);
  }
}

// ---------------------------------------------------------------------------
// Operations on strings: the edge cases.

TEST(StringSearch, FirstAndLastIndexOf) {
  Held text(MakeString("abcabc")), bc(MakeString("bc")), abc(MakeString("abc"));
  uint32_t offset = 99;
  EXPECT_TRUE(ZnStringFirstIndexOf(text.get(), bc.get(), 0, 0, &offset));
  EXPECT_EQ(offset, 1u);
  // The start offset is the first place where a match may begin. From 2 the "bc" at 1 is passed
  // over and 4 is found; from 5 just "c" is left, so the next search fails.
  EXPECT_TRUE(ZnStringFirstIndexOf(text.get(), bc.get(), 2, 0, &offset));
  EXPECT_EQ(offset, 4u);
  EXPECT_FALSE(ZnStringFirstIndexOf(text.get(), bc.get(), 5, 0, &offset));
  // For the backward searches the number is an exclusive end that the whole match must fit below.
  // With 6 the match at 4 to 5 fits; with 5 it does not, and the answer drops to 1. A value past
  // the end, such as 1000, acts like the length.
  EXPECT_TRUE(ZnStringLastIndexOf(text.get(), bc.get(), 6, 0, &offset));
  EXPECT_EQ(offset, 4u);
  // A match that ends exactly at the end of the range is found.
  EXPECT_TRUE(ZnStringLastIndexOf(text.get(), abc.get(), 3, 0, &offset));
  EXPECT_EQ(offset, 0u);
  EXPECT_TRUE(ZnStringLastIndexOf(text.get(), bc.get(), 5, 0, &offset));
  EXPECT_EQ(offset, 1u);
  EXPECT_TRUE(ZnStringLastIndexOf(text.get(), bc.get(), 1000, 0, &offset));
  EXPECT_EQ(offset, 4u);
  // The range covers units 2 to 5, yet the offset is counted from the start of the string: 4, not
  // 2. Cut down to {2, 2} the range holds "ca" and nothing is found.
  EXPECT_TRUE(ZnStringFirstIndexOfStringInRange(text.get(), bc.get(), ZnRange{2, 4}, 0, &offset));
  EXPECT_EQ(offset, 4u);
  EXPECT_FALSE(ZnStringFirstIndexOfStringInRange(text.get(), bc.get(), ZnRange{2, 2}, 0, &offset));
  EXPECT_TRUE(ZnStringLastIndexOfStringInRange(text.get(), bc.get(), ZnRange{0, 5}, 0, &offset));
  EXPECT_EQ(offset, 1u);
  // Nothing found: the out-parameter is untouched.
  offset = 42;
  // An end of 2 leaves "ab" to search, which is too little for the "bc" at 1.
  EXPECT_FALSE(ZnStringLastIndexOf(text.get(), bc.get(), 2, 0, &offset));
  EXPECT_EQ(offset, 42u);
}

TEST(StringSearch, CountsAreNonOverlapping) {
  Held aaaa(MakeString("aaaa")), aa(MakeString("aa"));
  // After a match the count goes on behind it, so "aaaa" gives matches at 0 and 2 but not at 1.
  // The three units from 1 have room for one.
  EXPECT_EQ(ZnStringCount(aaaa.get(), ZnRange{0, 4}, aa.get(), 0), 2u);
  EXPECT_EQ(ZnStringCount(aaaa.get(), ZnRange{1, 3}, aa.get(), 0), 1u);
  // The count of 100 is cut to the three units that remain after offset 1, and caseless matching
  // takes each 'a' for 'A'.
  EXPECT_EQ(ZnStringCountChar(aaaa.get(), ZnRange{1, 100}, 'A', 2), 3u);
  EXPECT_EQ(ZnStringCountChar(aaaa.get(), ZnRange{0, 4}, 'A', 0), 0u);
  Held wide(MakeUnicodeString(u"aaaa\u4E00aa"));
  // Matches lie at 0, 2 and 5; the wide character at 4 separates the two runs.
  EXPECT_EQ(ZnStringCount(wide.get(), ZnRange{0, 7}, aa.get(), 0), 3u);
  // A range that starts at 3 counts only what lies inside it.
  EXPECT_EQ(ZnStringCount(wide.get(), ZnRange{3, 4}, aa.get(), 0), 1u);
  EXPECT_EQ(ZnStringCountChar(wide.get(), ZnRange{3, 4}, 'a', 0), 3u);
  EXPECT_EQ(ZnStringCountChar(wide.get(), ZnRange{0, 7}, 0x4E00, 2), 1u);
  // Normalised, each match covers one composed unit although the needle
  // has two: the walk goes on after the matched text, so neither is skipped.
  Held composed(MakeUnicodeString(u"\u00E9\u00E9\u4E00")), decomposed(MakeUnicodeString(u"e\u0301"));
  // Each composed unit equals the two-unit needle. Stepping on by the needle's length would go
  // from 0 to 2 and miss the second one, giving 1 instead of 2.
  EXPECT_EQ(ZnStringCount(composed.get(), ZnRange{0, 3}, decomposed.get(), 1), 2u);
  EXPECT_EQ(ZnStringCount(composed.get(), ZnRange{0, 3}, decomposed.get(), 0), 0u);
  Held native_composed(MakeString("\xE9x\xE9"));
  // The same needle in UTF-16 must also find bytes in native text, here at 0 and 2, with the 'x'
  // between them left alone.
  EXPECT_EQ(ZnStringCount(native_composed.get(), ZnRange{0, 3}, decomposed.get(), 3), 2u);
}

TEST(StringSearch, EmptyAndNullNeedles) {
  Held text(MakeString("abc")), wide(MakeUnicodeString(u"a\u4E00"));
  uint32_t offset = 0;
  ZnRange found{};
  for (uint32_t option : kOptions) {
    for (ZnStringRef haystack : {text.get(), wide.get()}) {
      // An empty needle is not found even at offset 0, under any option and in either text, and a
      // null one is treated as not found too. Code that wants an empty needle to match has to test
      // for it first.
      EXPECT_FALSE(ZnStringContains(haystack, kZnEmptyString, option));
      EXPECT_FALSE(ZnStringContains(haystack, nullptr, option));
      // The wide text has two units, so for it the range {0, 3} also reaches past the end.
      EXPECT_FALSE(ZnStringFind(haystack, ZnRange{0, 3}, kZnEmptyString, option, &found));
      EXPECT_FALSE(ZnStringFirstIndexOf(haystack, kZnEmptyString, 0, option, &offset));
      EXPECT_FALSE(ZnStringLastIndexOf(haystack, nullptr, 3, option, &offset));
      EXPECT_EQ(ZnStringCount(haystack, ZnRange{0, 3}, kZnEmptyString, option), 0u);
    }
  }
  // An empty text contains nothing.
  EXPECT_FALSE(ZnStringContains(kZnEmptyString, text.get(), 0));
}

TEST(StringSearch, CharacterSearches) {
  Held upper(MakeString("ABC"));
  uint32_t offset = 99;
  EXPECT_TRUE(ZnStringFirstIndexOfCharInRange(upper.get(), 'b', ZnRange{0, 3}, 2, &offset));
  EXPECT_EQ(offset, 1u);
  EXPECT_FALSE(ZnStringFirstIndexOfCharInRange(upper.get(), 'b', ZnRange{0, 3}, 0, &offset));
  // The range {2, 1} holds "C" alone, so the 'B' at 1 is outside it.
  EXPECT_FALSE(ZnStringFirstIndexOfCharInRange(upper.get(), 'B', ZnRange{2, 1}, 0, &offset));
  EXPECT_TRUE(ZnStringLastIndexOfChar(upper.get(), 'a', 3, 3, &offset));
  EXPECT_EQ(offset, 0u);
  // The end is exclusive for characters as well: 'C' sits at 2 and an end of 2 stops before it.
  EXPECT_FALSE(ZnStringLastIndexOfChar(upper.get(), 'C', 2, 0, &offset));
  // The euro sign is native byte 0x80; U+0100 and code points above 0xFFFF
  // are never found in native text.
  Held euro(MakeString("x\x80"));
  EXPECT_TRUE(ZnStringFirstIndexOfChar(euro.get(), 0x20AC, 0, 0, &offset));
  EXPECT_EQ(offset, 1u);
  EXPECT_FALSE(ZnStringFirstIndexOfChar(euro.get(), 0x0100, 0, 0, &offset));
  // The low 16 bits of 0x10078 are those of 'x', and the low byte of 0x10080 is the euro's 0x80.
  // Both occur in this text, so a code point cut down before the comparison would give a false
  // match.
  EXPECT_FALSE(ZnStringFirstIndexOfChar(euro.get(), 0x10078, 0, 0, &offset));
  EXPECT_EQ(ZnStringCountChar(euro.get(), ZnRange{0, 2}, 0x10080, 0), 0u);
}

TEST(StringSearch, IndirectMutableCopySearchesItsTarget) {
  Held text(MakeString("hello world")), copy;
  ASSERT_TRUE(ZnStringMutableCopy(text.get(), copy.out()));
  uint32_t offset = 0;
  // The copy is searched as the text first, with 'w' at 6 and 'o' at 4 and 7, and then serves as
  // the needle, where it matches the original over its full length.
  EXPECT_TRUE(ZnStringFirstIndexOfChar(copy.get(), 'w', 0, 0, &offset));
  EXPECT_EQ(offset, 6u);
  Held o(MakeString("O"));
  EXPECT_EQ(ZnStringCount(copy.get(), ZnRange{0, 100}, o.get(), 2), 2u);
  EXPECT_TRUE(ZnStringContains(text.get(), copy.get(), 0));
}

TEST(StringSearch, FindUsesExactMatchingForOneUnitBelowA) {
  // "=" followed by U+0338 composes to U+2260 under normalisation; the find
  // step matches a one-unit needle below "A" exactly whatever the option.
  Held text(MakeUnicodeString(u"a=\u0338b,\u0301")), equals(MakeString("=")), comma(MakeString(","));
  ZnRange found{};
  for (uint32_t option : kOptions) {
    ASSERT_TRUE(ZnStringFind(text.get(), ZnRange{0, 6}, equals.get(), option, &found)) << option;
    // The match is the one unit itself: "=" at 1 without the mark at 2, and further on the comma
    // at 4 without the mark at 5.
    EXPECT_EQ(found.start, 1u);
    EXPECT_EQ(found.count, 1u);
    ASSERT_TRUE(ZnStringFind(text.get(), ZnRange{0, 6}, comma.get(), option, &found)) << option;
    EXPECT_EQ(found.start, 4u);
    EXPECT_EQ(found.count, 1u);
  }
  // The index searches keep the option: normalised, "=" is not there.
  uint32_t offset = 0;
  EXPECT_TRUE(ZnStringFirstIndexOf(text.get(), equals.get(), 0, 0, &offset));
  // This is where the two functions part: with option 1 ZnStringFind reports the "=" at 1, while
  // ZnStringFirstIndexOf treats it as part of the composed character and fails.
  EXPECT_FALSE(ZnStringFirstIndexOf(text.get(), equals.get(), 0, 1, &offset));
}

TEST(StringSearch, FindReportsTheSearchedStringsOffsets) {
  Held text(MakeString("xxABCxxabc")), abc(MakeString("abc"));
  ZnRange found{};
  // The range begins inside "ABC", after its 'A', so the caseless search goes on to the "abc" at
  // 7. The found start is counted from the string's start, not from 3.
  ASSERT_TRUE(ZnStringFind(text.get(), ZnRange{3, 100}, abc.get(), 2, &found));
  EXPECT_EQ(found.start, 7u);
  EXPECT_EQ(found.count, 3u);
  // The found range may be null when a caller needs just the yes or no.
  EXPECT_TRUE(ZnStringFind(text.get(), ZnRange{0, 100}, abc.get(), 2, nullptr));
  EXPECT_TRUE(ZnStringSubstringContains(text.get(), ZnRange{2, 3}, abc.get(), 3));
  EXPECT_FALSE(ZnStringSubstringContains(text.get(), ZnRange{2, 3}, abc.get(), 1));
}

// ---------------------------------------------------------------------------
// The option matrix: native, mixed and UTF-16 pairs.

struct MatrixCase {
  std::u16string text;
  std::u16string needle;
  // Expected first match per option as {start, count}; count 0: not found.
  ZnRange expected[4];
};

// The four ranges of a row stand for options 0 to 3 in order. A normalised match can differ in
// length from its needle: the single "é" finds {3, 2} in decomposed text, and the two-unit needle
// finds {3, 1} in composed text. Callers must therefore step by the found count, not by the
// needle's length.
TEST(StringSearchOptions, Matrix) {
  const MatrixCase cases[] = {
      // ß has only its simple fold: STRASSE never matches Straße.
      {u"Stra\u00DFe", u"STRASSE", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {u"Stra\u00DFe", u"STRA\u00DFE", {{0, 0}, {0, 0}, {0, 6}, {0, 6}}},
      {u"Stra\u00DFe\u4E00", u"STRASSE", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {u"Stra\u00DFe\u4E00", u"STRA\u00DFE", {{0, 0}, {0, 0}, {0, 6}, {0, 6}}},
      {u"\u4E00STRASSE", u"stra\u00DFe", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // A decomposed é in UTF-16 text against the native é.
      {u"cafe\u0301!", u"\u00E9", {{0, 0}, {3, 2}, {0, 0}, {3, 2}}},
      {u"CAFE\u0301!", u"\u00E9", {{0, 0}, {0, 0}, {0, 0}, {3, 2}}},
      // And the other way round: native text, UTF-16 needle.
      {u"caf\u00E9!", u"e\u0301", {{0, 0}, {3, 1}, {0, 0}, {3, 1}}},
      {u"CAF\u00C9!", u"e\u0301", {{0, 0}, {0, 0}, {0, 0}, {3, 1}}},
      // The last code point, a surrogate pair.
      {u"a\U0010FFFFb", u"\U0010FFFF", {{1, 2}, {1, 2}, {1, 2}, {1, 2}}},
      {u"a\U0010FFFFb", u"\U0010FFFFB", {{0, 0}, {0, 0}, {1, 3}, {1, 3}}},
      // A UTF-16 needle outside the native set never matches native text.
      {u"abc", u"\u4E00", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {u"ab\u00B5", u"\u00B5", {{2, 1}, {2, 1}, {2, 1}, {2, 1}}},
  };
  for (const MatrixCase& c : cases) {
    Held text(MakeUnicodeString(c.text)), needle(MakeUnicodeString(c.needle));
    for (uint32_t option : kOptions) {
      ZnRange found{};
      const ZnRange& want = c.expected[option];
      // A count of UINT32_MAX stands for "to the end of the text".
      bool ok = ZnStringFind(text.get(), ZnRange{0, UINT32_MAX}, needle.get(), option, &found);
      SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " option " << option);
      EXPECT_EQ(ok, want.count != 0);
      EXPECT_EQ(ZnStringContains(text.get(), needle.get(), option), want.count != 0);
      // A row may have at most one match, since the count is compared with 1 and the last index
      // with the first. A row with two matches would need fields of its own.
      EXPECT_EQ(ZnStringCount(text.get(), ZnRange{0, UINT32_MAX}, needle.get(), option), want.count != 0 ? 1u : 0u);
      uint32_t offset = 0;
      EXPECT_EQ(ZnStringFirstIndexOf(text.get(), needle.get(), 0, option, &offset), want.count != 0);
      // Found ranges and offsets are compared just for rows that expect a match.
      if (want.count != 0) {
        EXPECT_EQ(found.start, want.start);
        EXPECT_EQ(found.count, want.count);
        EXPECT_EQ(offset, want.start);
        EXPECT_TRUE(ZnStringLastIndexOf(text.get(), needle.get(), UINT32_MAX, option, &offset));
        EXPECT_EQ(offset, want.start);
      }
    }
  }
}

TEST(StringSearchOptions, SupplementaryCharacters) {
  // Each supplementary character takes two units, so they start at 1 and 4 and the length is 6.
  // ZnStringCountChar counts the pair once, giving 2 and not 4.
  Held text(MakeUnicodeString(u"a\U0010FFFFb\U0010FFFF"));
  uint32_t offset = 0;
  for (uint32_t option : kOptions) {
    EXPECT_TRUE(ZnStringFirstIndexOfChar(text.get(), 0x10FFFF, 0, option, &offset));
    EXPECT_EQ(offset, 1u);
    EXPECT_TRUE(ZnStringLastIndexOfChar(text.get(), 0x10FFFF, 6, option, &offset));
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(ZnStringCountChar(text.get(), ZnRange{0, 6}, 0x10FFFF, option), 2u);
  }
  EXPECT_TRUE(ZnStringFirstIndexOfChar(text.get(), 'B', 0, 2, &offset));
  EXPECT_EQ(offset, 3u);
}

TEST(StringSearchOptions, UnknownBitsAreScannedBeforeTheNativeRule) {
  // UTF-16 storage, native characters only, property bits unknown: still
  // found in native text under the literal options.
  Held text(MakeString("one Two three")), two(ForcedUnicode("two"));
  uint32_t offset = 0;
  // The case of "Two" makes this fail, not the needle's storage: the caseless search finds it at
  // 4, and a needle built the same way matches exactly in the lower-case text below.
  EXPECT_FALSE(ZnStringFirstIndexOf(text.get(), two.get(), 0, 0, &offset));
  EXPECT_TRUE(ZnStringFirstIndexOf(text.get(), two.get(), 0, 2, &offset));
  EXPECT_EQ(offset, 4u);
  Held lower(MakeString("one two")), forced(ForcedUnicode("two"));
  EXPECT_TRUE(ZnStringContains(lower.get(), forced.get(), 0));
}

// ---------------------------------------------------------------------------
// Internal operations for splitting.

TEST(StringSearchInternal, NthAndLast) {
  Held text(MakeString("a,b,c,d")), comma(MakeString(","));
  ZnRange found{};
  // Occurrences are numbered from 1. The commas lie at 1, 3 and 5, so the second is at 3; a fourth
  // does not exist, and number 0 fails as well.
  ASSERT_TRUE(ZnStringFindNth(text.get(), ZnRange{0, 7}, comma.get(), 2, 0, &found));
  EXPECT_EQ(found.start, 3u);
  EXPECT_EQ(found.count, 1u);
  EXPECT_FALSE(ZnStringFindNth(text.get(), ZnRange{0, 7}, comma.get(), 4, 0, &found));
  EXPECT_FALSE(ZnStringFindNth(text.get(), ZnRange{0, 7}, comma.get(), 0, 0, &found));
  ZnRange last{};
  // The range covers "b,c", so the comma at 3 is both the one match and the last.
  EXPECT_EQ(ZnStringCountAndFindLast(text.get(), ZnRange{2, 3}, comma.get(), 0, &last), 1u);
  EXPECT_EQ(last.start, 3u);
  EXPECT_EQ(ZnStringCountAndFindLast(text.get(), ZnRange{0, 7}, comma.get(), 0, &last), 3u);
  EXPECT_EQ(last.start, 5u);
  Held wide(MakeUnicodeString(u"\u4E00,\u4E01,\u4E02"));
  ASSERT_TRUE(ZnStringFindNth(wide.get(), ZnRange{0, 5}, comma.get(), 2, 3, &found));
  EXPECT_EQ(found.start, 3u);
  EXPECT_EQ(ZnStringCountAndFindLast(wide.get(), ZnRange{0, 5}, comma.get(), 3, &last), 2u);
  EXPECT_EQ(last.start, 3u);
  // {9, 9} is a marker: with no match the count is 0 and the last range keeps what the caller put
  // in.
  last = ZnRange{9, 9};
  EXPECT_EQ(ZnStringCountAndFindLast(wide.get(), ZnRange{0, 1}, comma.get(), 3, &last), 0u);
  EXPECT_EQ(last.start, 9u);
}

// ---------------------------------------------------------------------------
// Differential test: the same text, native and as UTF-16 storage.

struct Outcome {
  // Results are compared as whole lists, so their order is fixed. A failed search is stored as -1,
  // which no uint32_t can equal once widened to 64 bits. Entry 0 is the ZnStringContains result,
  // which the differential test reads to count successful searches.
  std::vector<int64_t> values;
  void Add(bool ok, uint32_t value) { values.push_back(ok ? int64_t{value} : -1); }
  void Add(uint32_t value) { values.push_back(value); }
};

Outcome RunAll(ZnStringRef text, ZnStringRef needle, ZnCodepoint character, uint32_t option, ZnRange range,
               uint32_t start, uint32_t before, uint32_t nth) {
  Outcome out;
  uint32_t offset = 0;
  ZnRange found{};
  // This has to stay the first entry, because the caller takes values[0] >= 0 to mean that the
  // needle was found.
  out.Add(ZnStringContains(text, needle, option), 0);
  out.Add(ZnStringSubstringContains(text, range, needle, option), 0);
  bool ok = ZnStringFind(text, range, needle, option, &found);
  out.Add(ok, found.start);
  out.Add(ok, found.count);
  out.Add(ZnStringFirstIndexOf(text, needle, start, option, &offset), offset);
  out.Add(ZnStringFirstIndexOfStringInRange(text, needle, range, option, &offset), offset);
  out.Add(ZnStringLastIndexOf(text, needle, before, option, &offset), offset);
  out.Add(ZnStringLastIndexOfStringInRange(text, needle, range, option, &offset), offset);
  out.Add(ZnStringCount(text, range, needle, option));
  ok = ZnStringFindNth(text, range, needle, nth, option, &found);
  out.Add(ok, found.start);
  out.Add(ok, found.count);
  // Cleared because ZnStringCountAndFindLast leaves the range alone when it finds nothing; the
  // start recorded after it would otherwise be a leftover from an earlier find.
  found = ZnRange{0, 0};
  out.Add(ZnStringCountAndFindLast(text, range, needle, option, &found));
  out.Add(found.start);
  out.Add(ZnStringFirstIndexOfChar(text, character, start, option, &offset), offset);
  out.Add(ZnStringFirstIndexOfCharInRange(text, character, range, option, &offset), offset);
  out.Add(ZnStringLastIndexOfChar(text, character, before, option, &offset), offset);
  out.Add(ZnStringCountChar(text, range, character, option));
  return out;
}

// Takes the engine's output modulo the alphabet size instead of using a standard distribution,
// whose results differ between libraries. The alphabet must not be empty, or the modulo divides by
// zero.
std::string RandomText(std::mt19937& random, const std::string& alphabet, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
  return text;
}

// A needle: a piece of the text with some letters' case flipped, or random.
std::string RandomNeedle(std::mt19937& random, const std::string& text, const std::string& alphabet,
                         size_t length) {
  // The length test comes first and protects the subtraction below, which would wrap for a text
  // shorter than the needle.
  if (text.size() < length || random() % 4 == 0) return RandomText(random, alphabet, length);
  // The + 1 lets the piece end at the text's last byte: with 10 bytes and a length of 4, the start
  // runs from 0 to 6.
  size_t at = random() % (text.size() - length + 1);
  std::string needle = text.substr(at, length);
  for (char& c : needle) {
    // About one byte in three is folded up or down, which may leave it as it was. Such needles can
    // match caselessly where they fail exactly.
    if (random() % 3 == 0) c = static_cast<char>(random() % 2 ? ZnNativeToUpper(c) : ZnNativeToLower(c));
  }
  return needle;
}

TEST(StringSearchDifferential, NativeAndUnicodeStorageAgree) {
  // The fixed seed makes a failing round repeatable. Each draw moves the one shared engine, so
  // adding or reordering draws changes the data of the rounds that follow.
  std::mt19937 random(20261221);
  const std::string ascii = "aAbBcC ,.\r\n-=01";
  std::string windows;
  for (int b = 1; b < 256; ++b) {
    // Takes cased letters, the upper half of the byte range, and one byte in 16 from the rest.
    // Starting at 1 keeps the zero byte out.
    if (ZnNativeIsCasedLetter(static_cast<char>(b)) || b >= 0x80 || b % 16 == 0) windows.push_back(static_cast<char>(b));
  }
  // The literal is split before "aA" because a hex escape takes in as many hex digits as follow,
  // and both letters are hex digits.
  const std::string cased_1252 = "\x8A\x9A\x9F\xFF\xC0\xE0\xC9\xE9\xDF\xB5\xD7\xF7" "aA";
  const std::string* alphabets[] = {&ascii, &windows, &cased_1252};
  int compared = 0;
  int found = 0;
  int found_long_caseless = 0;
  for (int round = 0; round < 240; ++round) {
    const std::string& alphabet = *alphabets[round % 3];
    size_t text_length = random() % 200;
    std::string text = RandomText(random, alphabet, text_length);
    // Every tenth round uses a needle of 64 to 75 bytes, to reach the kernel for long needles; the
    // others use 1 to 4 bytes, which match often.
    size_t needle_length = round % 10 == 9 ? 64 + random() % 12 : 1 + random() % 4;
    std::string needle = RandomNeedle(random, text, alphabet, needle_length);
    ZnCodepoint character = ZnUnicodeNativeToUnit(alphabet[random() % alphabet.size()]);
    uint32_t length = static_cast<uint32_t>(text.size());
    // Start and count are drawn separately, so the range can be empty or run past the end. For a
    // length of 5 the start is 0 to 5 and the count 0 to 7.
    ZnRange range{length == 0 ? 0 : static_cast<uint32_t>(random() % (length + 1)),
                  static_cast<uint32_t>(random() % (length + 3))};
    uint32_t start = length == 0 ? 0 : static_cast<uint32_t>(random() % (length + 2));
    uint32_t before = static_cast<uint32_t>(random() % (length + 3));
    uint32_t nth = 1 + static_cast<uint32_t>(random() % 3);

    Held native_text(MakeString(text)), wide_text(ForcedUnicode(text));
    for (uint32_t option : kOptions) {
      // The needles are made anew for each option, so whatever a search may record in a needle
      // does not carry over to the next option.
      Held native_needle(MakeString(needle)), wide_needle(ForcedUnicode(needle));
      Outcome expected = RunAll(native_text.get(), native_needle.get(), character, option, range, start, before, nth);
      if (expected.values[0] >= 0) ++found;
      if (needle_length >= 64 && option >= 2 && expected.values[0] >= 0) ++found_long_caseless;
      const std::pair<ZnStringRef, ZnStringRef> pairs[] = {{wide_text.get(), native_needle.get()},
                                                          {native_text.get(), wide_needle.get()},
                                                          {wide_text.get(), wide_needle.get()}};
      for (int pair = 0; pair < 3; ++pair) {
        Outcome got = RunAll(pairs[pair].first, pairs[pair].second, character, option, range, start, before, nth);
        EXPECT_EQ(got.values, expected.values) << "round " << round << " option " << option << " pair " << pair;
        ++compared;
      }
    }
  }
  // 2880 comparisons show that no round or option was skipped.
  EXPECT_EQ(compared, 240 * 4 * 3);
  // The texts and needles are made so that many searches succeed.
  EXPECT_GT(found, 240 * 4 / 3);
  // 24 rounds have long needles and two of the four options are caseless, so 48 such searches are
  // possible. The bound keeps this path from going untested if the random data changes.
  EXPECT_GT(found_long_caseless, 10);
}

}  // namespace
