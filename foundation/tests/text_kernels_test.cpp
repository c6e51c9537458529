// The comparison kernels over raw buffers: every option on native and
// UTF-16 text, the searching kernels, hashing and wildcard matching.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/native_charset.h"
#include "foundation/unicode.h"
#include "string/text_filter.h"

namespace {

// A text for the kernels: UTF-16 or native.
struct Text {
  // A value uses one of the two strings and leaves the other empty; native tells the helpers below
  // which one to hand to a kernel.
  std::u16string units;
  std::string bytes;
  bool native = false;

  static Text U(std::u16string s) { return Text{std::move(s), {}, false}; }
  static Text N(std::string s) { return Text{{}, std::move(s), true}; }
  // The pointer is borrowed from this object, so the Text must outlive the kernel call. The
  // temporaries built inside the EXPECT lines do, since they live until the end of the full
  // expression.
  const void* data() const { return native ? static_cast<const void*>(bytes.data()) : units.data(); }
  // Counts bytes or UTF-16 units, not code points: U+00010000 alone has size 2. Kernel lengths and
  // indexes are in the same measure.
  uint32_t size() const { return static_cast<uint32_t>(native ? bytes.size() : units.size()); }
};

// Returns the kernel's number unchanged rather than just its sign, because some tests check the
// exact difference.
int32_t Compare(const Text& a, const Text& b, uint32_t option) {
  return ZnUnicodeCompare(a.data(), a.size(), a.native, b.data(), b.size(), b.native, option);
}

std::pair<uint32_t, uint32_t> Prefix(const Text& a, const Text& b, uint32_t option) {
  // 99 is a marker that no expected pair contains, so a kernel that left an output unwritten would
  // fail the test instead of passing by luck on a zero.
  uint32_t x = 99, y = 99;
  ZnUnicodeSharedPrefix(a.data(), a.size(), a.native, b.data(), b.size(), b.native, option, &x, &y);
  return {x, y};
}

std::pair<uint32_t, uint32_t> Suffix(const Text& a, const Text& b, uint32_t option) {
  uint32_t x = 99, y = 99;
  ZnUnicodeSharedSuffix(a.data(), a.size(), a.native, b.data(), b.size(), b.native, option, &x, &y);
  return {x, y};
}

// -1: not found.
int64_t FirstIndex(const Text& s, const Text& needle, uint32_t option) {
  // Left unset on purpose to be read only after the kernel returns true. The int64_t result keeps
  // -1 distinct from every uint32_t index.
  uint32_t index;
  if (!ZnUnicodeFirstIndexOf(s.data(), s.size(), s.native, needle.data(), needle.size(), needle.native, option,
                             &index))
    return -1;
  return index;
}

int64_t LastIndex(const Text& s, const Text& needle, uint32_t option) {
  uint32_t index;
  if (!ZnUnicodeLastIndexOf(s.data(), s.size(), s.native, needle.data(), needle.size(), needle.native, option,
                            &index))
    return -1;
  return index;
}

// Gives start and count as a pair. The count is the length of the matched stretch in the text,
// which can differ from the needle's length once normalisation is on.
std::pair<int64_t, int64_t> Find(const Text& s, const Text& needle, uint32_t option) {
  ZnRange range{0, 0};
  if (!ZnUnicodeFind(s.data(), s.size(), s.native, needle.data(), needle.size(), needle.native, option, &range))
    return {-1, -1};
  return {range.start, range.count};
}

// Gives the number of units of s that the prefix covered, or -1. An empty prefix yields 0, which
// is a match, so callers must test against -1 and not against zero.
int64_t Begins(const Text& s, const Text& prefix, uint32_t option) {
  uint32_t matched = 99;
  if (!ZnUnicodeBeginsWith(s.data(), s.size(), s.native, prefix.data(), prefix.size(), prefix.native, option,
                           &matched))
    return -1;
  return matched;
}

int64_t Ends(const Text& s, const Text& suffix, uint32_t option) {
  uint32_t matched = 99;
  if (!ZnUnicodeEndsWith(s.data(), s.size(), s.native, suffix.data(), suffix.size(), suffix.native, option,
                         &matched))
    return -1;
  return matched;
}

bool Wild(const Text& s, const Text& pattern, uint32_t option) {
  return ZnUnicodeWildcardMatch(s.data(), s.size(), s.native, pattern.data(), pattern.size(), pattern.native,
                                option);
}

uint32_t Hash(const std::u16string& s, uint32_t option) {
  return ZnUnicodeHash(s.data(), static_cast<uint32_t>(s.size()), option);
}

// A separate FNV-1a used as the reference for the kernel's hash. Each 16-bit unit is fed low byte
// first, then high byte, and the multiplication wraps modulo 2^32. Swapping the two byte steps
// would change the value for 'a', which feeds 0x61 and then 0x00.
uint32_t Fnv(const std::vector<uint16_t>& units) {
  uint32_t hash = 0x811C9DC5u;
  for (uint16_t u : units) {
    hash = (hash ^ (u & 0xFFu)) * 16777619u;
    hash = (hash ^ (u >> 8)) * 16777619u;
  }
  return hash;
}

// As the expectations below show, 0 compares code points exactly, 1 lets composed and decomposed
// forms match, 2 ignores case, and 3 does both. The values also serve as indexes into Case::equal.
const uint32_t kOptions[] = {0, 1, 2, 3};

// ---------------------------------------------------------------------------

TEST(TextKernelsCompare, OptionMatrix) {
  struct Case {
    Text left;
    Text right;
    // Expected equality under options 0, 1, 2, 3.
    bool equal[4];
  };
  // Folding maps one code point to one code point, so the sharp s does not equal "SS" under any
  // option. An accented pair that differs in both form and case, such as E plus U+0301 against
  // U+00E9, needs option 3. Byte 0x80 equals U+20AC even under option 0, because native bytes are
  // decoded to code points before they are compared.
  const Case cases[] = {
      {Text::U(u"Stra\u00DFe"), Text::U(u"STRASSE"), {false, false, false, false}},
      {Text::U(u"e\u0301"), Text::U(u"\u00E9"), {false, true, false, true}},
      {Text::U(u"E\u0301"), Text::U(u"\u00E9"), {false, false, false, true}},
      {Text::U(u"abc"), Text::U(u"ABC"), {false, false, true, true}},
      {Text::U(u"\U00010000"), Text::U(u"\U00010000"), {true, true, true, true}},
      {Text::U(u"\U0010FFFF"), Text::U(u"\U0010FFFF"), {true, true, true, true}},
      {Text::U(u"\U00010428"), Text::U(u"\U00010400"), {false, false, true, true}},
      {Text::N("\xE9"), Text::U(u"e\u0301"), {false, true, false, true}},
      {Text::N("\x80"), Text::U(u"\u20AC"), {true, true, true, true}},
      {Text::N("\xC9T\xC9"), Text::N("\xE9t\xE9"), {false, false, true, true}},
      {Text::U(u""), Text::N(""), {true, true, true, true}},
  };
  for (const Case& c : cases) {
    for (uint32_t option : kOptions) {
      EXPECT_EQ(Compare(c.left, c.right, option) == 0, c.equal[option]) << "option " << option;
      // Repeats the case with the sides swapped, since equality has to be symmetric even when one
      // side is native or decomposed and the other is not.
      EXPECT_EQ(Compare(c.right, c.left, option) == 0, c.equal[option]) << "option " << option;
    }
  }
}

TEST(TextKernelsCompare, DifferencesAndLengths) {
  // The result is the difference of the first code points that differ: 'a' - 'c' is -2. When one
  // text is a prefix of the other, the result is 1 or -1 by which is longer.
  EXPECT_EQ(Compare(Text::U(u"a"), Text::U(u"c"), 0), -2);
  EXPECT_EQ(Compare(Text::N("a"), Text::N("c"), 0), -2);
  EXPECT_EQ(Compare(Text::U(u"ab"), Text::U(u"a"), 0), 1);
  EXPECT_EQ(Compare(Text::U(u"a"), Text::U(u"ab"), 0), -1);
  EXPECT_EQ(Compare(Text::U(u""), Text::U(u"a"), 0), -1);
  EXPECT_EQ(Compare(Text::U(u"\U0010FFFF"), Text::U(u"\U0010FFFE"), 1), 1);
  // A code point above U+FFFF is one code point, not two units.
  EXPECT_EQ(Compare(Text::U(u"\U00010000"), Text::U(u"\uFFFF"), 0), 0x10000 - 0xFFFF);
  // Both second characters start with the unit 0xD800 and differ only in the trailing one, 0xDC00
  // against 0xDC01, so the difference of the code points is -1 whatever the option.
  for (uint32_t option : kOptions)
    EXPECT_EQ(Compare(Text::U(u"a\U00010000"), Text::U(u"a\U00010001"), option), -1) << option;
}

TEST(TextKernelsAffixes, SharedPrefixAndSuffix) {
  // Each side reports the shared part in its own units: two for e plus U+0301, one for U+00E9. The
  // counts are therefore only usable with the text they belong to.
  EXPECT_EQ(Prefix(Text::U(u"e\u0301"), Text::U(u"\u00E9"), 1), std::make_pair(2u, 1u));
  EXPECT_EQ(Prefix(Text::U(u"e\u0301x"), Text::U(u"\u00E9y"), 1), std::make_pair(2u, 1u));
  EXPECT_EQ(Prefix(Text::U(u"abc"), Text::U(u"abd"), 0), std::make_pair(2u, 2u));
  EXPECT_EQ(Prefix(Text::U(u"ABC"), Text::N("abd"), 2), std::make_pair(2u, 2u));
  EXPECT_EQ(Prefix(Text::U(u""), Text::U(u"abd"), 0), std::make_pair(0u, 0u));
  // The shared character takes two units on each side, so the counts are 2 although one code point
  // matches.
  EXPECT_EQ(Prefix(Text::U(u"\U00010000x"), Text::U(u"\U00010000y"), 3), std::make_pair(2u, 2u));
  // Reading from the end meets the mark before its base letter, and the two must still be joined
  // to equal U+00E9.
  EXPECT_EQ(Suffix(Text::U(u"xe\u0301"), Text::U(u"y\u00E9"), 1), std::make_pair(2u, 1u));
  EXPECT_EQ(Suffix(Text::U(u"abc"), Text::N("zbc"), 0), std::make_pair(2u, 2u));
  EXPECT_EQ(Suffix(Text::U(u"x\U0010FFFF"), Text::U(u"y\U0010FFFF"), 1), std::make_pair(2u, 2u));
}

// Runs of marks longer than one chunk of the normalising filter.
TEST(TextKernelsCompare, LongMarkSequences) {
  // One letter and 300 marks, 301 units in all.
  std::u16string acute = u"a";
  for (int i = 0; i < 300; ++i) acute += u"\u0301";
  std::u16string stems = u"b";
  // This combining mark lies above U+FFFF, so 200 of them take 400 units, and a chunk border that
  // fell inside a surrogate pair would show up here.
  for (int i = 0; i < 200; ++i) stems += u"\U0001D165";
  for (const std::u16string& text : {acute, stems, acute + stems + acute}) {
    Text t = Text::U(text);
    for (uint32_t option : kOptions) {
      EXPECT_EQ(Compare(t, t, option), 0) << option;
      // Identical texts must share everything, so both counts equal the full length, for example
      // 301 for the first text.
      auto whole = std::make_pair(t.size(), t.size());
      EXPECT_EQ(Prefix(t, t, option), whole) << option;
      EXPECT_EQ(Suffix(t, t, option), whole) << option;
      EXPECT_EQ(Begins(t, t, option), t.size()) << option;
    }
  }
  // A single extra mark at the far end of the run must still be noticed, so nothing may be cut off
  // when a chunk is full.
  EXPECT_NE(Compare(Text::U(acute), Text::U(acute + u"\u0301"), 1), 0);
  std::u16string precomposed(1, u'\u00E1');
  // Copying from index 2 skips the letter and its first mark, which U+00E1 already holds. That
  // leaves 299 marks, so texts of 300 and 301 units must compare equal.
  precomposed.append(acute, 2, std::u16string::npos);
  EXPECT_EQ(Compare(Text::U(precomposed), Text::U(acute), 1), 0);
}

TEST(TextKernelsAffixes, BeginsAndEndsWith) {
  // The result counts units of the text, not of the prefix: the one-unit U+00E9 covers two units
  // here. The first Ends check below is the mirror case, where a two-unit suffix covers one unit.
  EXPECT_EQ(Begins(Text::U(u"e\u0301tc"), Text::U(u"\u00E9"), 1), 2);
  EXPECT_EQ(Begins(Text::U(u"abc"), Text::U(u""), 0), 0);
  EXPECT_EQ(Begins(Text::U(u"ab"), Text::U(u"abc"), 0), -1);
  EXPECT_EQ(Begins(Text::U(u""), Text::U(u"a"), 0), -1);
  EXPECT_EQ(Begins(Text::U(u"ABc"), Text::N("ab"), 2), 2);
  // U+0958 normalises to two code points; the text holds only the first.
  EXPECT_EQ(Begins(Text::U(u"\u0915"), Text::U(u"\u0958"), 1), -1);
  EXPECT_EQ(Ends(Text::U(u"abc\u00E9"), Text::U(u"e\u0301"), 1), 1);
  EXPECT_EQ(Ends(Text::U(u"abc"), Text::U(u""), 0), 0);
  EXPECT_EQ(Ends(Text::U(u"bc"), Text::U(u"abc"), 0), -1);
  EXPECT_EQ(Ends(Text::N("xABC"), Text::U(u"bc"), 3), 2);
}

TEST(TextKernelsSearch, IndexesOfStrings) {
  EXPECT_EQ(LastIndex(Text::U(u"xabab"), Text::U(u"ab"), 0), 3);
  EXPECT_EQ(LastIndex(Text::U(u"ab"), Text::U(u"ab"), 0), 0);
  EXPECT_EQ(LastIndex(Text::N("xabab"), Text::U(u"AB"), 2), 3);
  EXPECT_EQ(FirstIndex(Text::U(u"xabab"), Text::U(u"ab"), 0), 1);
  EXPECT_EQ(FirstIndex(Text::U(u"xabab"), Text::N("AB"), 2), 1);
  EXPECT_EQ(FirstIndex(Text::U(u"xabab"), Text::N("AB"), 0), -1);
  EXPECT_EQ(FirstIndex(Text::U(u"xe\u0301"), Text::U(u"\u00E9"), 1), 1);
  EXPECT_EQ(FirstIndex(Text::U(u"ab"), Text::U(u"abc"), 0), -1);
  EXPECT_EQ(FirstIndex(Text::U(u""), Text::U(u"a"), 0), -1);
  // An empty needle is not found, in contrast to an empty prefix or suffix, which matches with
  // length 0.
  EXPECT_EQ(FirstIndex(Text::U(u"a"), Text::U(u""), 0), -1);
  EXPECT_EQ(FirstIndex(Text::U(u"a\U00010000b"), Text::U(u"\U00010000b"), 0), 1);
  // The units are a at 0, the pair at 1 and 2, b at 3 and the second pair at 4 and 5, so the last
  // match starts at 4.
  EXPECT_EQ(LastIndex(Text::U(u"a\U00010000b\U00010000"), Text::U(u"\U00010000"), 0), 4);
  EXPECT_TRUE(ZnUnicodeContains(u"hello", 5, false, "LL", 2, true, 2));
  EXPECT_FALSE(ZnUnicodeContains(u"hello", 5, false, "LL", 2, true, 0));
}

TEST(TextKernelsSearch, IndexesOfCharacters) {
  uint32_t index = 99;
  EXPECT_TRUE(ZnUnicodeLastIndexOfChar(u"xa", 2, 'A', 2, &index));
  EXPECT_EQ(index, 1u);
  // Only the return value is checked after a failed search; index is read again after the next
  // successful one.
  EXPECT_FALSE(ZnUnicodeLastIndexOfChar(u"xa", 2, 'A', 0, &index));
  EXPECT_TRUE(ZnUnicodeFirstIndexOfChar(u"abcb", 4, 'B', 3, &index));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(ZnUnicodeLastIndexOfChar(u"abcb", 4, 'b', 0, &index));
  EXPECT_EQ(index, 3u);
  EXPECT_FALSE(ZnUnicodeFirstIndexOfChar(u"", 0, 'a', 0, &index));
  // A code point of two units is found at its first unit either way.
  EXPECT_TRUE(ZnUnicodeFirstIndexOfChar(u"a\U00010000b", 4, 0x10000, 0, &index));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(ZnUnicodeLastIndexOfChar(u"a\U00010000b", 4, 0x10000, 0, &index));
  EXPECT_EQ(index, 1u);
  // The character sought is one code point, but under option 1 it matches the two units e and
  // U+0301, and the index is that of the base letter.
  EXPECT_TRUE(ZnUnicodeFirstIndexOfChar(u"xe\u0301", 3, 0xE9, 1, &index));
  EXPECT_EQ(index, 1u);
}

TEST(TextKernelsSearch, Find) {
  EXPECT_EQ(Find(Text::U(u"abcbc"), Text::U(u"bc"), 0), std::make_pair(int64_t{1}, int64_t{2}));
  // The needle has one unit and the match has two. A caller that replaced needle-length units at
  // the start would leave the mark behind.
  EXPECT_EQ(Find(Text::U(u"xe\u0301y"), Text::U(u"\u00E9"), 1), std::make_pair(int64_t{1}, int64_t{2}));
  EXPECT_EQ(Find(Text::N("xABy"), Text::U(u"ab"), 2), std::make_pair(int64_t{1}, int64_t{2}));
  EXPECT_EQ(Find(Text::U(u"abc"), Text::U(u"abd"), 0), std::make_pair(int64_t{-1}, int64_t{-1}));
  // Half of a surrogate pair is never a match.
  EXPECT_EQ(Find(Text::U(u"\U00010000"), Text::U(std::u16string(1, char16_t(0xDC00))), 0),
            std::make_pair(int64_t{-1}, int64_t{-1}));
}

TEST(TextKernelsHash, FoldingAndCodepoints) {
  // With no input the hash is its starting value, the same constant that Fnv begins with.
  EXPECT_EQ(Hash(u"", 0), 0x811C9DC5u);
  EXPECT_EQ(Hash(u"HeLLo", 2), Hash(u"HeLLo", 3));
  // Folding goes to lower case before hashing, so the folded hash of mixed case equals the exact
  // hash of the lower-case text.
  EXPECT_EQ(Hash(u"HeLLo", 2), Hash(u"hello", 0));
  EXPECT_NE(Hash(u"HeLLo", 0), Hash(u"hello", 0));
  EXPECT_EQ(Hash(u"abc", 0), Fnv({'a', 'b', 'c'}));
  EXPECT_EQ(Hash(u"e\u0301", 1), Hash(u"\u00E9", 0));
  EXPECT_EQ(Hash(u"E\u0301", 3), Hash(u"\u00E9", 0));
  // A code point enters the hash through its low 16 bits only: U+10000 hashes like the single unit
  // 0x0000 and U+10FFFF like 0xFFFF. Hashing the two surrogates instead would give other values.
  for (uint32_t option : kOptions) {
    EXPECT_EQ(Hash(u"\U00010000", option), Fnv({0x0000})) << option;
    EXPECT_EQ(Hash(u"\U0010FFFF", option), Fnv({0xFFFF})) << option;
  }
}

// ---------------------------------------------------------------------------
// Heap chains.

std::vector<ZnCodepoint> Drain(ZnTextFilter* chain) {
  // HasMore is asked before each Current, because the value read past the end cannot be told from
  // a real U+FFFF. The chain is left exhausted and still belongs to the caller.
  std::vector<ZnCodepoint> cps;
  while (chain->HasMore()) {
    cps.push_back(chain->Current());
    chain->Advance();
  }
  return cps;
}

TEST(TextKernelsFilters, HeapChainsByOption) {
  const std::u16string text = u"E\u0301\U00010400x";
  struct Case {
    uint32_t option;
    bool reversed;
    std::vector<ZnCodepoint> stream;
  };
  // Normalising shows as one code point, 0x00C9, where option 0 gives two. Reversed reading with
  // option 3 still yields the composed 0x00E9, while option 0 reversed gives the mark before its
  // letter.
  const Case cases[] = {
      {0, false, {'E', 0x0301, 0x10400, 'x'}},
      {1, false, {0x00C9, 0x10400, 'x'}},
      {2, false, {'e', 0x0301, 0x10428, 'x'}},
      {3, false, {0x00E9, 0x10428, 'x'}},
      {3, true, {'x', 0x10428, 0x00E9}},
      {0, true, {'x', 0x10400, 0x0301, 'E'}},
  };
  for (const Case& c : cases) {
    ZnTextFilter* chain = ZnTextFilterCreate(text.data(), static_cast<uint32_t>(text.size()), false, c.option,
                                             c.reversed);
    // Stops the test here, since Drain would dereference the pointer.
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Drain(chain), c.stream) << "option " << c.option << " reversed " << c.reversed;
    // Deleting the top deletes the chain (the sanitizer run sees any leak).
    delete chain;
  }
  // Native text is never normalised; folding still applies.
  ZnTextFilter* native = ZnTextFilterCreate("A\x80", 2, true, 3, false);
  ASSERT_NE(native, nullptr);
  // Byte 0x80 arrives as U+20AC, so the stream carries code points and not bytes; 'A' is folded by
  // option 3.
  EXPECT_EQ(Drain(native), (std::vector<ZnCodepoint>{'a', 0x20AC}));
  delete native;
}

TEST(TextKernelsFilters, SourcesTakeNoSource) {
  ZnNativeTextFilter native("a", 1, false);
  ZnUnicodeTextFilter unicode(u"a", 1, false);
  ZnFoldTextFilter fold;
  EXPECT_FALSE(native.AttachSource(&fold));
  EXPECT_FALSE(unicode.AttachSource(&fold));
  EXPECT_EQ(native.MarkedLength(), 0u);  // nothing marked yet
  // Marking covers the current character without moving past it: the length becomes 1, and Current
  // at the end of the test is still 'a'.
  native.Mark();
  EXPECT_EQ(native.MarkedLength(), 1u);
  EXPECT_EQ(unicode.Current(), u'a');
  unicode.Advance();
  EXPECT_EQ(unicode.Current(), 0xFFFFu);  // past the end
  EXPECT_EQ(native.Current(), u'a');
}

// ---------------------------------------------------------------------------
// Wildcards.

TEST(TextKernelsWildcard, Table) {
  struct Case {
    std::u16string text;
    std::u16string pattern;
    uint32_t option;
    bool match;
  };
  // The table fixes the pattern rules. A star takes any run, even an empty one, and ? takes one
  // code point, so a surrogate pair counts as one. In a set, ! right after the bracket negates, ]
  // in first place is a literal, and a hyphen at either edge is a literal, while [a-c] is a range.
  // A set that is not closed matches nothing. The whole text must be consumed, so "*b" fails on
  // "abc".
  const Case cases[] = {
      {u"abbc", u"a*c", 0, true},
      {u"bx", u"[!a-c]x", 0, false},
      {u"dx", u"[!a-c]x", 0, true},
      {u"]", u"[]a]", 0, true},
      {u"a", u"[]a]", 0, true},
      {u"b", u"[]a]", 0, false},
      {u"a", u"a?", 0, false},
      {u"", u"*", 0, true},
      {u"", u"**", 0, true},
      {u"", u"", 0, true},
      {u"x", u"", 0, false},
      {u"", u"?", 0, false},
      {u"a", u"[a", 0, false},
      {u"a", u"[!", 0, false},
      {u"ab", u"[a-", 0, false},
      {u"abc", u"*", 0, true},
      {u"abc", u"a*", 0, true},
      {u"abc", u"*c", 0, true},
      {u"abc", u"*b", 0, false},
      {u"abc", u"?b?", 0, true},
      {u"abc", u"a**c", 0, true},
      {u"ABC", u"a*c", 0, false},
      {u"ABC", u"a*c", 2, true},
      {u"abc", u"A[A-C]C", 3, true},
      {u"a-", u"a[a-]", 0, true},
      {u"b", u"[a-c]", 0, true},
      {u"-", u"[a-c]", 0, false},
      {u"-", u"[-a]", 0, true},
      {u"aXb", u"a[!x]b", 0, true},
      {u"axb", u"a[!x]b", 0, false},
      {u"abcabd", u"*abd", 0, true},
      {u"mississippi", u"m*iss*ss*ppi", 0, true},
      {u"mississippi", u"m*iss*ss*pi*x", 0, false},
      {u"e\u0301", u"?", 1, true},
      {u"e\u0301", u"?", 0, false},
      {u"\u00E9", u"e\u0301", 1, true},
      {u"\U00010000", u"?", 0, true},
      {u"\U00010000z", u"[\U00010000]z", 0, true},
      // A NUL in the pattern ends it: the answer is whether the text has a
      // NUL there.
      {std::u16string(u"a\0x", 3), std::u16string(u"a\0y", 3), 0, true},
      {std::u16string(u"abx", 3), std::u16string(u"a\0y", 3), 0, false},
  };
  for (const Case& c : cases) {
    // Subtracting the array start from the address of c gives the row number. This works because c
    // is a reference into cases; a copy would have an unrelated address.
    EXPECT_EQ(Wild(Text::U(c.text), Text::U(c.pattern), c.option), c.match)
        << "case " << (&c - cases) << " option " << c.option;
  }
}

TEST(TextKernelsWildcard, PathologicalPatternsStayLinear) {
  // A matcher that retried every star would have about 10000^6 / 720 ways, over 10^21, to place
  // the six letters before finding that no b follows. There is no time check, so such a matcher
  // would show as a test that does not finish.
  std::u16string text(10000, u'a');
  EXPECT_FALSE(Wild(Text::U(text), Text::U(u"*a*a*a*a*a*a*b"), 0));
  EXPECT_TRUE(Wild(Text::U(text), Text::U(u"*a*a*a*a*a*a*"), 0));
  EXPECT_TRUE(Wild(Text::U(text + u"b"), Text::U(u"*a*a*a*a*a*a*b"), 2));
  std::string native(10000, 'a');
  EXPECT_FALSE(Wild(Text::N(native), Text::N("*a*a*a*a*a*a*b"), 3));
  // Many sets after stars.
  EXPECT_FALSE(Wild(Text::U(text), Text::U(u"*[a]*[a]*[a]*[a]*[!a]"), 0));
}

// ---------------------------------------------------------------------------
// Differential: native text and its UTF-16 form give the same answers
// under every option (native text is already normalised).

TEST(TextKernelsDifferential, NativeAndUnicodeAgree) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // used below may draw differently in another one.
  std::mt19937 random(12345);
  // ASCII letters and punctuation, wildcard characters, and
  // Windows-1252 letters with case partners (and some without).
  const std::string alphabet = std::string("aAbBzZ*?[]!-") + "\x8A\x9A\x8C\x9C\x9F\xFF\xC0\xE0\xC9\xE9\xDF\xB5\x80";
  auto random_text = [&](size_t max_length) {
    std::uniform_int_distribution<size_t> length(0, max_length);
    // Both ends of the distribution are included, hence size() - 1. The length drawn above can be
    // 0, so empty texts take part too.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (size_t n = length(random); n > 0; --n) text.push_back(alphabet[pick(random)]);
    return text;
  };
  auto widen = [](const std::string& native) {
    // One unit per byte, with the buffer sized before the call writes into it. Because both forms
    // have equal length, their indexes and counts can be compared directly.
    std::u16string units(native.size(), u'\0');
    ZnUnicodeNativeToUnits(native.data(), static_cast<uint32_t>(native.size()), units.data());
    return units;
  };
  for (int round = 0; round < 400; ++round) {
    std::string a = random_text(12);
    // Every third round takes the first half of a, so that shared prefixes and found needles occur
    // often; random pairs alone would mostly differ. With a of length 0 or 1, this half is empty.
    std::string b = round % 3 == 0 ? a.substr(0, a.size() / 2) : random_text(4);
    Text an = Text::N(a), au = Text::U(widen(a));
    Text bn = Text::N(b), bu = Text::U(widen(b));
    const Text* lefts[] = {&an, &au};
    const Text* rights[] = {&bn, &bu};
    for (uint32_t option : kOptions) {
      // The answers for native against native are the baseline for all four pairings of the two
      // forms below.
      int32_t compare = Compare(an, bn, option);
      auto prefix = Prefix(an, bn, option);
      auto suffix = Suffix(an, bn, option);
      int64_t first = FirstIndex(an, bn, option);
      int64_t last = LastIndex(an, bn, option);
      auto found = Find(an, bn, option);
      int64_t begins = Begins(an, bn, option);
      int64_t ends = Ends(an, bn, option);
      bool wild = Wild(an, bn, option);
      for (const Text* l : lefts) {
        for (const Text* r : rights) {
          SCOPED_TRACE("a=" + a + " b=" + b + " option " + std::to_string(option) + " native " +
                       std::to_string(l->native) + std::to_string(r->native));
          EXPECT_EQ(Compare(*l, *r, option), compare);
          EXPECT_EQ(Prefix(*l, *r, option), prefix);
          EXPECT_EQ(Suffix(*l, *r, option), suffix);
          EXPECT_EQ(FirstIndex(*l, *r, option), first);
          EXPECT_EQ(LastIndex(*l, *r, option), last);
          EXPECT_EQ(Find(*l, *r, option), found);
          EXPECT_EQ(Begins(*l, *r, option), begins);
          EXPECT_EQ(Ends(*l, *r, option), ends);
          EXPECT_EQ(Wild(*l, *r, option), wild);
        }
      }
      // Hashes agree with equality.
      if (compare == 0) {
        EXPECT_EQ(Hash(au.units, option), Hash(bu.units, option));
      }
    }
  }
}

}  // namespace

namespace {

// The first match of the needle's code points in the text's code points, as
// a unit index of the text (lone surrogates are code points of their own).
bool ReferenceFind(const std::u16string& text, const std::u16string& needle, uint32_t* r_index) {
  // Fills two parallel lists: the code points, and for each the unit index where it starts, which
  // lets a match position be turned back into a unit index.
  auto decode = [](const std::u16string& units, std::vector<uint32_t>* r_starts) {
    std::vector<uint32_t> cps;
    for (uint32_t i = 0; i < units.size();) {
      r_starts->push_back(i);
      // The length test comes before the look at the next unit, so a high surrogate at the very
      // end is kept as a lone code point.
      if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
          units[i + 1] <= 0xDFFF) {
        // For 0xD83D 0xDE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cps.push_back(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
        i += 2;
      } else {
        cps.push_back(units[i]);
        i += 1;
      }
    }
    return cps;
  };
  std::vector<uint32_t> text_starts, needle_starts;
  std::vector<uint32_t> t = decode(text, &text_starts), n = decode(needle, &needle_starts);
  auto found = std::search(t.begin(), t.end(), n.begin(), n.end());
  // std::search reports an empty needle as found at the beginning, so that case is refused
  // explicitly to agree with the kernel. On failure *r_index is left untouched.
  if (n.empty() || found == t.end()) return false;
  *r_index = text_starts[found - t.begin()];
  return true;
}

// Exact search over UTF-16 texts rich in surrogates agrees with a search over
// their decoded code points.
TEST(TextKernelsSearch, ExactUnitSearchKeepsSurrogatePairsWhole) {
  // Two letters, two high surrogates and two low ones, so random strings hold whole pairs, lone
  // halves and needles that equal just one half of a pair. For example, 0xDE00 must not be found
  // in 0xD83D 0xDE00.
  const char16_t alphabet[] = {u'a', u'b', 0xD83D, 0xDE00, 0xDE01, 0xD800};
  uint32_t seed = 12345;
  // A small generator with wrapping unsigned arithmetic gives the same strings on every platform.
  // The upper bits are returned because the low bits of such a generator repeat after short
  // periods.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 2000; ++round) {
    std::u16string text, needle;
    // The length is drawn once, in the loop's initialiser, and lies between 1 and 24; the needle's
    // lies between 1 and 3, so neither is empty.
    for (uint32_t i = 0, n = 1 + next() % 24; i < n; ++i) text += alphabet[next() % 6];
    for (uint32_t i = 0, n = 1 + next() % 3; i < n; ++i) needle += alphabet[next() % 6];
    uint32_t expected = 0, index = 0;
    bool expected_found = ReferenceFind(text, needle, &expected);
    bool found = ZnUnicodeFirstIndexOf(text.data(), static_cast<uint32_t>(text.size()), false, needle.data(),
                                       static_cast<uint32_t>(needle.size()), false, 0, &index);
    ASSERT_EQ(found, expected_found) << round;
    // The index is compared only after a match, as it carries no answer otherwise.
    if (found) {
      ASSERT_EQ(index, expected) << round;
    }
  }
}

}  // namespace
