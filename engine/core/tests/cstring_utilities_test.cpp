// Native C strings: comparisons, search, copies, formatting, splitting and
// key codes.
#include "engine/cstring_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/value.h"

namespace {

// Owns a C string handed out by the library.
struct OwnedCString {
  char* chars = nullptr;
  // Also runs when an ASSERT leaves the test early, so the text is released on that path too.
  ~OwnedCString() { ZnMemoryDeallocate(chars); }
};

TEST(ZnCString, Length) {
  EXPECT_EQ(ZnCStringLength(nullptr), 0u);
  EXPECT_EQ(ZnCStringLength(""), 0u);
  EXPECT_EQ(ZnCStringLength("abc"), 3u);
}

// The three comparisons differ over null. The plain and caseless ones treat null as an empty
// string, so null equals ""; the null-safe one keeps them apart and finds null equal just to null.
TEST(ZnCString, Equality) {
  struct Row {
    const char* a;
    const char* b;
    bool equal, null_safe, caseless;
  };
  const Row rows[] = {
      {"abc", "abc", true, true, true},     {"abc", "ABC", false, false, true},
      {"abc", "abd", false, false, false},  {"abc", "ab", false, false, false},
      {"", "", true, true, true},           {nullptr, nullptr, true, true, true},
      {nullptr, "", true, false, true},     {"x", nullptr, false, false, false},
      {"\xC9", "\xE9", false, false, false},  // only ASCII capitals are lowered
      {"[", "{", false, false, false},        // nor the characters between the cases
  };
  for (const Row& row : rows) {
    // std::string cannot be built from a null pointer, so the trace puts a word in its place.
    SCOPED_TRACE(std::string(row.a ? row.a : "(null)") + " / " + (row.b ? row.b : "(null)"));
    EXPECT_EQ(ZnCStringIsEqual(row.a, row.b), row.equal);
    EXPECT_EQ(ZnCStringIsEqualNullSafe(row.a, row.b), row.null_safe);
    EXPECT_EQ(ZnCStringIsEqualCaseless(row.a, row.b), row.caseless);
    // The ordering function must agree with the caseless equality: zero exactly where that reports
    // equal.
    EXPECT_EQ(ZnCStringCompareCaseless(row.a, row.b) == 0, row.caseless);
  }
}

TEST(ZnCString, NullSafeEqualityOfTheSamePointer) {
  const char* text = "same";
  EXPECT_TRUE(ZnCStringIsEqualNullSafe(text, text));
}

TEST(ZnCString, EqualityUpTo) {
  struct Row {
    const char* a;
    const char* b;
    uint32_t n;
    bool exact, caseless;
  };
  // The count is an upper limit, and comparison ends early at a shared NUL: "ab" equals "ab" up to
  // 10. For "ab" and "abc" up to 3, the third position sets NUL against 'c' and fails. A count of
  // zero compares nothing and is equal.
  const Row rows[] = {
      {"abcdef", "abcxyz", 3, true, true}, {"abcdef", "abcxyz", 4, false, false},
      {"ABCdef", "abcxyz", 3, false, true}, {"ab", "ab", 10, true, true},
      {"ab", "abc", 3, false, false},       {"AB", "ab", 10, false, true},
      {"x", "y", 0, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " / " + row.b + " / " + std::to_string(row.n));
    EXPECT_EQ(ZnCStringIsEqualUpTo(row.a, row.b, row.n), row.exact);
    EXPECT_EQ(ZnCStringIsEqualCaselessUpTo(row.a, row.b, row.n), row.caseless);
    EXPECT_EQ(ZnCStringEqualFirstChars(row.a, row.b, row.n), row.exact);
  }
}

TEST(ZnCString, EqualFirstCharsWithNulls) {
  // Two nulls are equal for a nonzero count as well; one null against a text is not.
  EXPECT_TRUE(ZnCStringEqualFirstChars(nullptr, nullptr, 5));
  EXPECT_FALSE(ZnCStringEqualFirstChars(nullptr, "a", 1));
  EXPECT_FALSE(ZnCStringEqualFirstChars("a", nullptr, 1));
}

TEST(ZnCString, CaselessCompareGivesTheDifference) {
  // The result is the difference of the first unequal characters after lowering, here 99 - 100 =
  // -1, and not just a sign.
  EXPECT_EQ(ZnCStringCompareCaseless("abc", "ABD"), 'c' - 'd');
  // The shorter text supplies its NUL, so the difference is the whole value of 'c', 99, and its
  // negative when the arguments are swapped.
  EXPECT_EQ(ZnCStringCompareCaseless("ABC", "ab"), 'c');
  EXPECT_EQ(ZnCStringCompareCaseless("ab", "ABC"), -'c');
  // Bytes compare as unsigned.
  EXPECT_GT(ZnCStringCompareCaseless("\xE9", "a"), 0);
}

TEST(ZnCString, CaselessCompareOfFirstCharsDoesNotStopAtNul) {
  // The arrays have no closing NUL, so the count is what keeps the comparison inside them.
  const char left[] = {'A', '\0', 'x'};
  const char right[] = {'a', '\0', 'Y'};
  EXPECT_EQ(ZnCStringCompareCaselessFirstChars(left, right, 2), 0);
  // The third pair is reached past the NULs and is lowered too: 'Y' becomes 'y', which gives -1.
  EXPECT_EQ(ZnCStringCompareCaselessFirstChars(left, right, 3), 'x' - 'y');
}

TEST(ZnCString, BeginsAndEndsWith) {
  EXPECT_TRUE(ZnCStringBeginsWith("hello", "he"));
  EXPECT_TRUE(ZnCStringBeginsWith("hello", ""));
  EXPECT_FALSE(ZnCStringBeginsWith("hello", "He"));
  EXPECT_FALSE(ZnCStringBeginsWith("he", "hello"));
  EXPECT_TRUE(ZnCStringEndsWith("hello", "llo"));
  EXPECT_TRUE(ZnCStringEndsWith("hello", ""));
  EXPECT_FALSE(ZnCStringEndsWith("hello", "LLO"));
  EXPECT_FALSE(ZnCStringEndsWith("lo", "hello"));
  EXPECT_FALSE(ZnCStringBeginsWith(nullptr, "a"));
  // Null acts as an empty text on both sides, and an empty text ends with an empty text.
  EXPECT_TRUE(ZnCStringEndsWith(nullptr, nullptr));
}

TEST(ZnCString, Find) {
  struct Row {
    const char* s;
    const char* t;
    bool found_first;
    uint32_t first;
    bool found_last;
    uint32_t last;
  };
  // An empty search text is found at both ends: first at 0, last at 3, the length of "abc". A
  // search text longer than the subject is not found.
  const Row rows[] = {
      {"abcabc", "bc", true, 1, true, 4}, {"abcabc", "x", false, 0, false, 0},
      {"abc", "abcd", false, 0, false, 0}, {"abc", "abc", true, 0, true, 0},
      {"abc", "", true, 0, true, 3},      {nullptr, "a", false, 0, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.s ? row.s : "(null)") + " / " + row.t);
    // 99 is no expected offset, so a search that reports success without writing the offset is
    // caught. After a failed search the offset is not checked.
    uint32_t offset = 99;
    EXPECT_EQ(ZnCStringFind(row.s, row.t, &offset), row.found_first);
    if (row.found_first) {
      EXPECT_EQ(offset, row.first);
    }
    offset = 99;
    EXPECT_EQ(ZnCStringFindLast(row.s, row.t, &offset), row.found_last);
    if (row.found_last) {
      EXPECT_EQ(offset, row.last);
    }
    EXPECT_EQ(ZnCStringContains(row.s, row.t), row.found_first);
  }
}

TEST(ZnCString, FindChar) {
  uint32_t offset = 99;
  EXPECT_TRUE(ZnCStringFindChar("a,b,c", ',', &offset));
  EXPECT_EQ(offset, 1u);
  EXPECT_TRUE(ZnCStringFindLastChar("a,b,c", ',', &offset));
  EXPECT_EQ(offset, 3u);
  EXPECT_FALSE(ZnCStringFindChar("abc", ',', &offset));
  EXPECT_FALSE(ZnCStringFindLastChar("abc", ',', &offset));
  EXPECT_FALSE(ZnCStringFindChar(nullptr, ',', &offset));
  // The closing NUL is not part of the text and cannot be searched for.
  EXPECT_FALSE(ZnCStringFindChar("abc", '\0', &offset));
  // A byte above 127 must match itself whether char is signed or not.
  EXPECT_TRUE(ZnCStringFindChar("x\xE9y", '\xE9', &offset));
  EXPECT_EQ(offset, 1u);
}

TEST(ZnCString, IsEmpty) {
  EXPECT_TRUE(ZnCStringIsEmpty(nullptr));
  EXPECT_TRUE(ZnCStringIsEmpty(""));
  EXPECT_FALSE(ZnCStringIsEmpty(" "));
}

TEST(ZnCString, Copies) {
  char* duplicate = ZnCStringDuplicate("abc");
  ASSERT_NE(duplicate, nullptr);
  EXPECT_STREQ(duplicate, "abc");
  // Copies belong to the caller and go back through ZnMemoryDeallocate.
  ZnMemoryDeallocate(duplicate);
  EXPECT_EQ(ZnCStringDuplicate(nullptr), nullptr);

  OwnedCString clone;
  ASSERT_TRUE(ZnCStringClone("xyz", &clone.chars));
  EXPECT_STREQ(clone.chars, "xyz");
  // Starts as a non-null value that must not be dereferenced, to show that cloning null succeeds
  // and writes null instead of leaving the output alone.
  char* null_clone = reinterpret_cast<char*>(1);
  ASSERT_TRUE(ZnCStringClone(nullptr, &null_clone));
  EXPECT_EQ(null_clone, nullptr);

  OwnedCString part;
  ASSERT_TRUE(ZnCStringCopyChars("abcdef", 3, &part.chars));
  EXPECT_STREQ(part.chars, "abc");
  OwnedCString none;
  // Copying zero characters from null gives a real empty string, not null; EXPECT_STREQ would tell
  // the two apart.
  ASSERT_TRUE(ZnCStringCopyChars(nullptr, 0, &none.chars));
  EXPECT_STREQ(none.chars, "");

  const unsigned char bytes[] = {0, 1, 2, 255};
  // The size is passed because these bytes begin with a zero, where a string copy would stop.
  void* copy = ZnMemoryDuplicate(bytes, sizeof bytes);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, bytes, sizeof bytes), 0);
  ZnMemoryDeallocate(copy);
}

TEST(ZnCString, Format) {
  OwnedCString text;
  ASSERT_TRUE(ZnCStringFormat(&text.chars, "%s-%d-%.2f", "a", 42, 1.5));
  EXPECT_STREQ(text.chars, "a-42-1.50");
  // The text pointer goes in by address, so text.chars is read afresh after each append and not
  // kept in a local variable.
  ASSERT_TRUE(ZnCStringAppendFormat(&text.chars, "+%c%s", 'x', "yz"));
  EXPECT_STREQ(text.chars, "a-42-1.50+xyz");
  ASSERT_TRUE(ZnCStringAppendFormat(&text.chars, "%s", ""));
  EXPECT_STREQ(text.chars, "a-42-1.50+xyz");

  OwnedCString from_null;
  // Appending to a null pointer starts a new text, so the first piece needs no separate call.
  ASSERT_TRUE(ZnCStringAppendFormat(&from_null.chars, "%u", 7u));
  EXPECT_STREQ(from_null.chars, "7");

  OwnedCString long_text;
  // Long enough that a small fixed buffer in the formatter would cut it short.
  std::string expected(5000, 'q');
  ASSERT_TRUE(ZnCStringFormat(&long_text.chars, "%s", expected.c_str()));
  // With a std::string on one side the characters are compared, not the pointers.
  EXPECT_EQ(long_text.chars, expected);
}

// Copies the parts into strings and releases the library's array, so the test rows can compare
// plain vectors without owning anything.
std::vector<std::string> Split(const char* s, char separator) {
  char** parts = nullptr;
  uint32_t count = 99;
  EXPECT_TRUE(ZnCStringSplit(s, separator, &parts, &count));
  std::vector<std::string> result;
  for (uint32_t i = 0; i < count; ++i) result.emplace_back(parts[i]);
  // No parts means no array either, so a caller gets null and zero together.
  if (count == 0) {
    EXPECT_EQ(parts, nullptr);
  }
  // The count goes along with the array so that each part can be released as well as the array.
  ZnCStringArrayFree(parts, count);
  return result;
}

// A text with n separators gives n + 1 parts, including empty ones: "a b c " has three spaces and
// four parts, the last empty. An empty text is one empty part, while null gives none.
TEST(ZnCString, Split) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(Split("a,,b", ','), (Parts{"a", "", "b"}));
  EXPECT_EQ(Split("", ','), (Parts{""}));
  EXPECT_EQ(Split(nullptr, ','), (Parts{}));
  EXPECT_EQ(Split(",", ','), (Parts{"", ""}));
  EXPECT_EQ(Split("abc", ','), (Parts{"abc"}));
  EXPECT_EQ(Split("a b c ", ' '), (Parts{"a", "b", "c", ""}));
}

TEST(ZnKeyCode, Lowercase) {
  struct Row {
    uint32_t code, lowered;
  };
  // Capitals gain 0x20, as in 0x41 to 0x61, both as plain codes and in the rows starting at
  // 0x1000000. The neighbour 0x5B, the accented 0xC1 and the code 0x2000041 stay as they are.
  const Row rows[] = {
      {0x1000041, 0x1000061}, {0x41, 0x61},         {0xC1, 0xC1},         {0x1FFFF5A, 0x1FFFF7A},
      {0x10000C1, 0x10000C1}, {0x7A, 0x7A},         {0x5B, 0x5B},         {0xFF1C, 0xFF1C},
      {0x2000041, 0x2000041}, {0x0FFFFFF, 0x0FFFFFF}, {0, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(ZnKeyCodeLowercase(row.code), row.lowered) << std::hex << row.code;
}

}  // namespace
