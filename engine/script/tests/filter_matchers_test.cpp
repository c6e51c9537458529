// The filter command's pattern matchers: the native wildcard path answers
// as the foundation's matcher does over the same text as UTF-16 (every
// pair of native characters, literally, in sets and in ranges, with and
// without case), stays fast on patterns that make naive matchers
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

TEST(FilterMatchersTest, NativeCharactersMatchAsTheirUnicodeTwinsDo) {
  int differences = 0;
  for (bool case_sensitive : {true, false}) {
    for (int t = 1; t < 256 && differences < 10; ++t) {
      for (int p = 1; p < 256 && differences < 10; ++p) {
        std::string text(1, static_cast<char>(t));
        const std::string patterns[] = {std::string(1, static_cast<char>(p)),
                                        "[" + std::string(1, static_cast<char>(p)) + "]",
                                        "[!A-" + std::string(1, static_cast<char>(p)) + "]"};
        for (const std::string& pattern : patterns) {
          if (MatchesNative(text, pattern, case_sensitive) != MatchesUnicode(text, pattern, case_sensitive)) {
            ++differences;
            ADD_FAILURE() << "text " << t << ", pattern " << pattern << (case_sensitive ? "" : ", caseless");
          }
        }
      }
    }
  }
}

TEST(FilterMatchersTest, WildcardTable) {
  struct Case {
    const char* text;
    const char* pattern;
    bool case_sensitive;
    bool expected;
  };
  const Case cases[] = {
      {"abc", "a*", true, true},    {"abc", "a?c", true, true},  {"", "*", true, true},
      {"dx", "[!a-c]x", true, true}, {"bx", "[!a-c]x", true, false}, {"]", "[]]", true, true},
      {"a", "[a-]", true, true},    {"-", "[a-]", true, true},   {"b", "[a-]", true, false},
      {"ABC", "a*", false, true},   {"ABC", "a*", true, false},  {"a", "a?", true, false},
      {"abbc", "a*c", true, true},  {"ab", "[ab", true, false},  {"a", "", true, false},
      {"\xe4", "\xc4", false, true}, {"\xe4", "\xc4", true, false}, {"\xff", "\x9f", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(MatchesNative(c.text, c.pattern, c.case_sensitive), c.expected);
    EXPECT_EQ(MatchesUnicode(c.text, c.pattern, c.case_sensitive), c.expected);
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
