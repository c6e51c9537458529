// The filter command's pattern matchers: the native wildcard path compares
// set members exactly and lowers only A to Z when caseless (every pair of
// native characters, literally, in sets and in ranges, with and without
// case), while the foundation's matcher over UTF-16 folds every character,
// sets included; both stay fast on patterns that make naive matchers
// exponential, and the matchers test ranges of a text and the keys and
// elements of an array.
#include "script/filter_matchers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// The native text's UTF-16 twin.
Held Wide(const std::string& native) {
  ZnStringRef text = nullptr;
  Held made(MakeString(native));
  EXPECT_TRUE(ZnStringUnicodeCopy(made.get(), &text));
  // (The empty string has one form only.)
  if (!native.empty()) {
    EXPECT_FALSE(ZnStringIsNative(text));
  }
  return Held(text);
}

bool MatchesNative(const std::string& text, const std::string& pattern, bool case_sensitive) {
  return ZnWildcardMatchNative(text.data(), static_cast<uint32_t>(text.size()), pattern.data(),
                               static_cast<uint32_t>(pattern.size()), case_sensitive);
}

bool MatchesUnicode(const std::string& text, const std::string& pattern, bool case_sensitive) {
  Held wide_text = Wide(text);
  Held wide_pattern = Wide(pattern);
  return ZnStringWildcardMatch(wide_text.get(), 0, ZnStringGetLength(wide_text.get()), wide_pattern.get(),
                               case_sensitive ? kZnStringOptionExact : kZnStringOptionCaseless);
}

uint8_t LowerAscii(int c) { return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

TEST(FilterMatchersTest, EveryPairOfNativeCharacters) {
  int differences = 0;
  for (bool case_sensitive : {true, false}) {
    for (int t = 1; t < 256 && differences < 10; ++t) {
      for (int p = 1; p < 256 && differences < 10; ++p) {
        const std::string text(1, static_cast<char>(t));
        const std::string member(1, static_cast<char>(p));
        // A literal lowers A to Z alone when caseless; a set member and a
        // range compare the bytes themselves.
        const bool literal = p == '*' || p == '?' || (case_sensitive ? t == p : LowerAscii(t) == LowerAscii(p));
        const struct {
          std::string pattern;
          bool expected;
        } rows[] = {
            {member, p == '[' ? false : literal},
            // "[!]" is a negated set without its closing "]".
            {"[" + member + "]", p != '!' && t == p},
            {"[!A-" + member + "]", !(t >= 'A' && t <= p)},
        };
        for (const auto& row : rows) {
          if (row.pattern == "[!A-]]") continue;  // "]" closes the set there: "[!A-]" then "]"
          if (MatchesNative(text, row.pattern, case_sensitive) != row.expected) {
            ++differences;
            ADD_FAILURE() << "text " << t << ", pattern " << row.pattern << (case_sensitive ? "" : ", caseless");
          }
        }
      }
    }
  }
}

TEST(FilterMatchersTest, WildcardTable) {
  struct Case {
    std::string text;
    std::string pattern;
    bool case_sensitive;
    bool native;
    bool unicode;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"abc", "a*", true, true, true},
      {"abc", "a?c", true, true, true},
      {"", "*", true, true, true},
      {"", "**", false, true, true},
      {"", "?", true, false, false},
      {"dx", "[!a-c]x", true, true, true},
      {"bx", "[!a-c]x", true, false, false},
      {"]", "[]]", true, true, true},
      {"a", "[a-]", true, true, true},
      {"-", "[a-]", true, true, true},
      {"b", "[a-]", true, false, false},
      {"ABC", "a*", false, true, true},
      {"ABC", "a*", true, false, false},
      {"a", "a?", true, false, false},
      {"abbc", "a*c", true, true, true},
      {"ab", "[ab", true, false, false},
      {"a", "", true, false, false},
      {"", "", true, true, true},
      // Caseless, the native set compares exactly; over UTF-16 it folds.
      {"A", "[a]", false, false, true},
      {"Abc", "[a]*", false, false, true},
      {"a", "[A-C]", false, false, true},
      {"B", "[A-C]", false, true, true},
      {"A", "[!a]", false, true, false},
      // Caseless, the native comparison lowers A to Z only.
      {"\xe4", "\xc4", false, false, true},
      {"\xe4", "\xc4", true, false, false},
      {"\xff", "\x9f", false, false, true},
      {"\xe4" "bc", "\xc4*", false, false, true},
      {"x\xe4", "X\xe4", false, true, true},
      // Sets: "]" first is a member; natively "a-c-e" is a range and two
      // members (over UTF-16 the second "-" makes a range from "c"); a
      // range whose bounds are reversed takes nothing.
      {"]", "[!]]", true, false, false},
      {"^", "[]-a]", true, true, true},
      {"d", "[a-c-e]", true, false, true},
      {"-", "[a-c-e]", true, true, false},
      {"e", "[a-c-e]", true, true, true},
      {"b", "[c-a]", true, false, false},
      {"b", "[!c-a]", true, true, true},
      {"a", "[!a", true, false, false},
      // Natively a NUL in the pattern matches a NUL only and a "*" runs
      // over none; over UTF-16 a NUL in the pattern ends the match.
      {"a\0b"s, "a\0b"s, true, true, true},
      {"a\0b"s, "a\0c"s, true, false, true},
      {"a\0"s, "a\0"s, true, true, true},
      {"a\0b"s, "a?b", true, true, true},
      {"a\0b"s, "*b", true, false, true},
      {"a\0b"s, "a*", true, true, true},
      {"a\0b"s, "a[\0]b"s, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.pattern + (c.case_sensitive ? "" : ", caseless"));
    EXPECT_EQ(MatchesNative(c.text, c.pattern, c.case_sensitive), c.native);
    EXPECT_EQ(MatchesUnicode(c.text, c.pattern, c.case_sensitive), c.unicode);
  }
}

TEST(FilterMatchersTest, StarsDoNotBacktrackExponentially) {
  std::string text(4000, 'a');
  std::string pattern;
  for (int i = 0; i < 30; ++i) pattern += "*a";
  pattern += "*b";
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(MatchesNative(text, pattern, false));
  EXPECT_FALSE(MatchesUnicode(text, pattern, false));
  // Quadratic at worst: well under a second, where backtracking would not
  // end.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(FilterMatchersTest, TextRangesAndArrayEntries) {
  Held text(MakeString("alpha\nbeta"));
  Held pattern(MakeString("b*"));
  ZnWildcardMatcher wildcard(pattern.get(), text.get(), nullptr, kZnStringOptionCaseless);
  ASSERT_TRUE(wildcard.Compile());
  EXPECT_FALSE(wildcard.MatchText(0, 5));
  EXPECT_TRUE(wildcard.MatchText(6, 4));

  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
  Held key(MakeName("banana"));
  Held value(MakeString("yellow"));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, key.get(), value.get()));
  Held element_pattern(MakeString("y*"));
  ZnWildcardMatcher on_array(element_pattern.get(), nullptr, array.get(), kZnStringOptionCaseless);
  ZnExecContext context;
  EXPECT_TRUE(on_array.MatchElement(context, key.get(), false));
  EXPECT_FALSE(on_array.MatchElement(context, key.get(), true));
  Held missing(MakeName("cherry"));
  EXPECT_FALSE(on_array.MatchElement(context, missing.get(), false));
}

TEST(FilterMatchersTest, RegularExpressions) {
  Held text(MakeString("Alpha\nbeta"));
  Held pattern(MakeString("^a"));
  ZnRegexMatcher caseless(pattern.get(), text.get(), nullptr, kZnStringOptionCaselessNormalized);
  ASSERT_TRUE(caseless.Compile());
  EXPECT_TRUE(caseless.MatchText(0, 5));
  EXPECT_FALSE(caseless.MatchText(6, 4));
  ZnRegexMatcher exact(pattern.get(), text.get(), nullptr, kZnStringOptionExact);
  ASSERT_TRUE(exact.Compile());
  EXPECT_FALSE(exact.MatchText(0, 5));
  // Under the normalising options both the pattern and the text are NFC.
  Held decomposed(MakeUnicodeString(u"e\u0301"));
  Held composed(MakeUnicodeString(u"^\u00e9$"));
  ZnRegexMatcher normalized(composed.get(), decomposed.get(), nullptr, kZnStringOptionNormalized);
  ASSERT_TRUE(normalized.Compile());
  EXPECT_TRUE(normalized.MatchText(0, 2));
  Held broken(MakeString("(("));
  ZnRegexMatcher bad(broken.get(), text.get(), nullptr, kZnStringOptionExact);
  EXPECT_FALSE(bad.Compile());
  EXPECT_FALSE(bad.MatchText(0, 5));
  EXPECT_FALSE(ZnErrorIsPending());
}

}  // namespace
