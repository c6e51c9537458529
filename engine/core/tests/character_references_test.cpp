// Character references, line splitting and the line-ending conversions of
// string values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_values.h"
#include "engine/cstring_utilities.h"

namespace {

// Checks character references and the routines built on them: searching, lowercasing, splitting
// into lines and converting line ends. A reference is a pointer and a length into text that
// someone else owns, so the helpers here copy nothing and the source text has to outlive them.
// Most tests run a table of rows through one routine and compare results, lengths and offsets.
ZnCStringRef Ref(const char* s) {
  ZnCStringRef ref;
  ref.Set(s);
  return ref;
}

// Takes the length from the string, so text with zero bytes inside, such as wide text, is covered
// whole.
ZnCStringRef Ref(const std::string& s) { return {s.data(), static_cast<uint32_t>(s.size())}; }

TEST(ZnCStringRef, SetAndSetFromCString) {
  ZnCStringRef ref;
  EXPECT_TRUE(ref.Set("abc"));
  EXPECT_EQ(ref.length, 3u);
  EXPECT_TRUE(ref.Set(nullptr));
  EXPECT_EQ(ref.chars, nullptr);
  EXPECT_EQ(ref.length, 0u);
  EXPECT_TRUE(ref.SetFromCString(""));
  EXPECT_EQ(ref.length, 0u);
  EXPECT_TRUE(ref.SetFromCString("xy"));
  EXPECT_EQ(ref.length, 2u);
}

// The source has no terminator and goes on after the reference ends, so the copy must take three
// characters and add the terminator itself.
TEST(ZnCStringRef, CloneIsTerminated) {
  const char text[] = {'a', 'b', 'c', 'd'};
  ZnCStringRef ref{text, 3};
  char* copy = nullptr;
  ASSERT_TRUE(ref.Clone(&copy));
  EXPECT_STREQ(copy, "abc");
  ZnMemoryDeallocate(copy);
}

TEST(ZnCStringRef, IsEqualCaseless) {
  EXPECT_TRUE(Ref("ABC").IsEqualCaseless(Ref("abc")));
  EXPECT_FALSE(Ref("ab").IsEqualCaseless(Ref("abc")));
  EXPECT_FALSE(Ref("abd").IsEqualCaseless(Ref("abc")));
  // Two references of length zero are equal even when one has a null pointer.
  EXPECT_TRUE(Ref("").IsEqualCaseless(Ref(nullptr)));
  ZnCStringRef same = Ref("q");
  EXPECT_TRUE(same.IsEqualCaseless(same));
}

TEST(ZnCStringRef, FindCharNarrow) {
  std::string text = "ab,cd";
  const ZnNativeChar* chars = text.data();
  uint32_t length = 5;
  EXPECT_TRUE(ZnCStringRefFindChar(&chars, &length, ',', false));
  // A hit moves the pointer to the match and takes the skipped characters off the length: 5 - 2 =
  // 3.
  EXPECT_EQ(chars, text.data() + 2);
  EXPECT_EQ(length, 3u);
  // Not found: both stay.
  EXPECT_FALSE(ZnCStringRefFindChar(&chars, &length, 'z', false));
  EXPECT_EQ(chars, text.data() + 2);
  EXPECT_EQ(length, 3u);
  // The low byte of 0x12C is 0x2C, the comma the pointer stands on, so a search that cut the code
  // to one byte would wrongly succeed.
  EXPECT_FALSE(ZnCStringRefFindChar(&chars, &length, 0x12C, false));
  // A character past the length is not seen.
  chars = text.data();
  length = 2;
  EXPECT_FALSE(ZnCStringRefFindChar(&chars, &length, ',', false));
}

TEST(ZnCStringRef, FindCharWide) {
  // The units 'a', U+012C, ',' in machine order, starting at an odd address.
  std::vector<char> buffer(1 + 6 + 1);
  const char16_t units[] = {u'a', u'\u012C', u','};
  // The units are copied as bytes because a char16_t pointer to an odd address would be
  // misaligned.
  std::memcpy(buffer.data() + 1, units, sizeof units);
  const ZnNativeChar* chars = buffer.data() + 1;
  uint32_t length = 7;  // an odd byte length: the last byte is no unit
  EXPECT_TRUE(ZnCStringRefFindChar(&chars, &length, 0x12C, true));
  EXPECT_EQ(chars, buffer.data() + 3);
  // One unit was skipped, so two bytes come off: 7 - 2 = 5.
  EXPECT_EQ(length, 5u);
  EXPECT_TRUE(ZnCStringRefFindChar(&chars, &length, ',', true));
  EXPECT_EQ(chars, buffer.data() + 5);
  EXPECT_EQ(length, 3u);
  // The 'a' lies before the current position, and the search only goes forward.
  EXPECT_FALSE(ZnCStringRefFindChar(&chars, &length, 'a', true));
}

TEST(ZnUtilChars, Lowercase) {
  // Only ASCII letters change: the byte 0xC9 stays, and so does '[', which directly follows 'Z' in
  // the table.
  std::string text = "AbC\xC9[Z]";
  std::string buffer(text.size(), '?');
  ZnUtilCharsLowercase(buffer.data(), Ref(text));
  EXPECT_EQ(buffer, "abc\xC9[z]");
}

// An empty pattern is never found, and neither is one longer than the text. Where there are
// several matches the first one counts, so "ab" in "abab" gives 0.
TEST(ZnUtilChars, Find) {
  struct Row {
    const char* text;
    const char* pattern;
    bool case_sensitive;
    bool found;
    uint32_t offset;
  };
  const Row rows[] = {
      {"hello world", "world", true, true, 6}, {"hello world", "WORLD", true, false, 0},
      {"hello world", "WORLD", false, true, 6}, {"hello", "", true, false, 0},
      {"", "a", true, false, 0},                 {"ab", "abc", false, false, 0},
      {"abab", "ab", true, true, 0},             {"xaB", "Ab", false, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.pattern);
    uint32_t offset = 99;
    EXPECT_EQ(ZnUtilCharsFind(Ref(row.text), Ref(row.pattern), &offset, row.case_sensitive), row.found);
    if (row.found) {
      EXPECT_EQ(offset, row.offset);
    }
  }
}

// Returns the lines as copies, since the entries point into the text and their array is freed
// here. The count starts at 99 so that a call which forgot to set it would show.
std::vector<std::string> SplitLines(ZnCStringRef text, bool wide) {
  ZnCStringRef* lines = nullptr;
  uint16_t count = 99;
  EXPECT_TRUE(ZnUtilSplitLines(text, &lines, &count, wide));
  std::vector<std::string> result;
  for (uint16_t i = 0; i < count; ++i) {
    EXPECT_GE(lines[i].chars, text.chars);
    EXPECT_LE(lines[i].chars + lines[i].length, text.chars + text.length);
    result.emplace_back(lines[i].chars, lines[i].length);
  }
  ZnMemoryDeleteArray(lines);
  return result;
}

TEST(ZnUtilSplitLines, NarrowText) {
  using Lines = std::vector<std::string>;
  struct Row {
    const char* text;
    Lines lines;
  };
  const Row rows[] = {
      {"a\nb\nc", {"a", "b", "c"}},
      {"a\nb\n", {"a", "b"}},  // a final line feed makes no empty line
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"", {""}},
      {"one line", {"one line"}},
      {"\r\n", {"\r"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(SplitLines(Ref(row.text), false), row.lines);
  }
  // A null text has no lines at all, whereas the empty string above has one empty line.
  EXPECT_EQ(SplitLines(ZnCStringRef{nullptr, 0}, false), Lines{});
}

// The first line is bytes 0 to 3, the two-byte line feed takes 4 and 5, and the second line is
// bytes 6 to 9.
TEST(ZnUtilSplitLines, WideText) {
  std::u16string text = u"ab\ncd\n";
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  bytes.push_back('!');  // an odd byte length is cut to even
  std::vector<std::string> lines = SplitLines(Ref(bytes), true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], bytes.substr(0, 4));
  EXPECT_EQ(lines[1], bytes.substr(6, 4));
  // A byte 0x0A inside a unit is no line feed.
  std::u16string inner = u"\u0A41x";
  // One half of the unit 0x0A41 is the byte 0x0A, so a search byte by byte would split here.
  std::string inner_bytes(reinterpret_cast<const char*>(inner.data()), inner.size() * 2);
  EXPECT_EQ(SplitLines(Ref(inner_bytes), true).size(), 1u);
}

TEST(ZnUtilSplitLines, FreesTheArrayAlreadyThere) {
  ZnCStringRef* lines = nullptr;
  uint16_t count = 0;
  ASSERT_TRUE(ZnUtilSplitLines(Ref("a\nb"), &lines, &count, false));
  EXPECT_EQ(count, 2);
  // The second call frees the first array (the sanitizer would see a leak).
  ASSERT_TRUE(ZnUtilSplitLines(Ref("c"), &lines, &count, false));
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(ZnUtilSplitLines(ZnCStringRef{nullptr, 0}, &lines, &count, false));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(lines, nullptr);
}

TEST(ZnUtilSplitLines, TooManyLinesFailsInsteadOfWrapping) {
  // One line feed fewer than the maximum, plus a last line "x", gives exactly 65535 lines, the
  // most a 16-bit count can hold. One more would wrap the count to 0.
  std::string most(kZnUtilSplitLinesMaximum - 1, '\n');
  most += "x";
  ZnCStringRef* lines = nullptr;
  uint16_t count = 0;
  ASSERT_TRUE(ZnUtilSplitLines(Ref(most), &lines, &count, false));
  EXPECT_EQ(count, 65535);
  EXPECT_EQ(lines[65534].length, 1u);
  std::string too_many = "\n" + most;
  // The failing call also drops the array of the call before: both outputs are reset, and no error
  // is left pending.
  EXPECT_FALSE(ZnUtilSplitLines(Ref(too_many), &lines, &count, false));
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ZnErrorIsPending());
}

// A length cut to 16 bits would come out as 70000 - 65536 = 4464.
TEST(ZnUtilSplitLines, LongLinesKeepTheirLength) {
  std::string text(70000, 'a');
  text += "\nb";
  std::vector<std::string> lines = SplitLines(Ref(text), false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 70000u);
}

std::string NativeText(ZnStringRef string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  return std::string(chars, length);
}

// Each line feed gets a return in front, even when one is already there, so text that already has
// return and line feed ends up with two returns.
TEST(ZnStringLineEndings, ToCRLF) {
  struct Row {
    const char* text;
    const char* result;
  };
  const Row rows[] = {
      {"a\nb", "a\r\nb"}, {"\n\n", "\r\n\r\n"}, {"a\r\nb", "a\r\r\nb"}, {"", ""}, {"none", "none"},
  };
  for (const Row& row : rows) {
    Held source(MakeString(row.text));
    Held result;
    ASSERT_TRUE(ZnCStringToCRLF(source.get(), result.out()));
    EXPECT_EQ(NativeText(result.get()), row.result);
    // The conversion must leave its source unchanged.
    EXPECT_EQ(NativeText(source.get()), row.text);
  }
  Held wide(MakeUnicodeString(u"\u0416\n"));
  Held wide_result;
  ASSERT_TRUE(ZnCStringToCRLF(wide.get(), wide_result.out()));
  Held expected(MakeUnicodeString(u"\u0416\r\n"));
  EXPECT_TRUE(ZnStringIsEqualTo(wide_result.get(), expected.get(), kZnStringOptionExact));
}

// A return and a line feed side by side make one line end in either order, so "c\n\rd" has a
// single break. Two returns are two ends, and "\n\r\n" also gives two.
TEST(ZnStringLineEndings, Normalize) {
  struct Row {
    const char* text;
    const char* result;
  };
  const Row rows[] = {
      {"a\r\nb\rc\n\rd", "a\nb\nc\nd"},
      {"\r\n\r\n", "\n\n"},
      {"\n\r\n", "\n\n"},
      {"\r\r", "\n\n"},
      {"plain", "plain"},
      {"line\nfeeds\n", "line\nfeeds\n"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Held source(MakeString(row.text));
    Held result;
    ASSERT_TRUE(ZnStringNormalizeLineEndings(source.get(), result.out()));
    EXPECT_EQ(NativeText(result.get()), row.result);
  }
}

// The line separator U+2028 becomes a vertical tab and the paragraph separator U+2029 a line feed.
TEST(ZnStringLineEndings, NormalizeMapsTheUnicodeSeparators) {
  Held source(MakeUnicodeString(u"a\u2028b\u2029c\r\nd"));
  Held result;
  ASSERT_TRUE(ZnStringNormalizeLineEndings(source.get(), result.out()));
  Held expected(MakeUnicodeString(u"a\vb\nc\nd"));
  EXPECT_TRUE(ZnStringIsEqualTo(result.get(), expected.get(), kZnStringOptionExact));
}

TEST(ZnCStringRef, StringsAndData) {
  Held string;
  // The reference's length decides, not the terminator, so only the first three of six characters
  // are taken.
  ASSERT_TRUE(ZnStringCreateWithCStringRef(ZnCStringRef{"abcdef", 3}, string.out()));
  EXPECT_EQ(NativeText(string.get()), "abc");

  Held wide(MakeUnicodeString(u"x\u00E9y"));
  ZnCStringRef ref{nullptr, 0};
  ASSERT_TRUE(ZnCStringRefInitFromString(&ref, wide.get()));
  // The accented letter becomes the single native byte 0xE9.
  EXPECT_EQ(std::string(ref.chars, ref.length), "x\xE9y");

  const uint8_t bytes[] = {'d', 'a', 't', 'a'};
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, sizeof bytes, data.out()));
  ZnCStringRefInitFromData(&ref, data.get());
  EXPECT_EQ(ref.length, 4u);
  EXPECT_EQ(std::string(ref.chars, ref.length), "data");
}

}  // namespace
