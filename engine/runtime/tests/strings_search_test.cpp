// The Strings module's tests and searches on cases that script tests cannot
// reach under the default options: form-sensitive comparisons, where an
// occurrence that ends inside a character (a grapheme cluster) does not
// count; the same text stored native and UTF-16; "is among" of every chunk
// type; and the offsets of byte data.
#include "runtime/strings_search.h"

#include <string>

#include "runtime_test_support.h"
#include "test_values.h"

namespace {

class StringsSearchTest : public RuntimeTest {
 protected:
  // Exact comparisons: case- and form-sensitive.
  void SetUp() override {
    RuntimeTest::SetUp();
    // Set after the base set-up and before each test body; a test that wants other comparison
    // rules overwrites the options itself, as the native and Unicode comparison does.
    context.string_options = kZnStringOptionExact;
  }

  // Takes over both strings and releases them on return, so callers pass freshly made values and
  // must not use them again. Operands go to the operation in the order given: text first for
  // "contains", but needle first for "is among".
  bool Test(void (*operation)(ZnExecContext&, ZnStringRef, ZnStringRef, bool*), ZnStringRef text,
            ZnStringRef other) {
    Held held_text(text);
    Held held_other(other);
    bool result = false;
    operation(context, held_text.get(), held_other.get(), &result);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    return result;
  }

  // The needle comes before the text here, the reverse of the "contains" calls. Both strings are
  // released on return.
  uint32_t Offset(void (*operation)(ZnExecContext&, ZnStringRef, ZnStringRef, uint32_t, uint32_t*),
                  ZnStringRef needle, ZnStringRef text, uint32_t skip) {
    Held held_needle(needle);
    Held held_text(text);
    // Starts at a value that no test expects, so an operation that leaves its result unwritten
    // cannot pass for "not found", which is 0.
    uint32_t result = 99;
    operation(context, held_needle.get(), held_text.get(), skip, &result);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    return result;
  }
};

// "e" with a combining acute accent, and other clusters.
const std::u16string kAcuteE = u"e\u0301";

TEST_F(StringsSearchTest, OccurrencesMustStartAndEndOnCharacterBoundaries) {
  struct Case {
    const char* name;
    void (*operation)(ZnExecContext&, ZnStringRef, ZnStringRef, bool*);
    std::u16string text;
    std::u16string other;
    bool expected;
  };
  // In the second row, the "e" at unit 0 is refused because its cluster runs on to the accent at
  // unit 1, and the match is the "e" at unit 2. An empty needle is answered differently by
  // operation: "contains" says false, "ends with" says true.
  const Case cases[] = {
      {"e+acute contains e", ZnStringsEvalContains, kAcuteE, u"e", false},
      {"e+acute+e contains e: the search goes on", ZnStringsEvalContains, kAcuteE + u"e", u"e", true},
      {"e+acute contains e+acute", ZnStringsEvalContains, u"x" + kAcuteE, kAcuteE, true},
      {"e+acute contains the accent alone", ZnStringsEvalContains, kAcuteE, u"\u0301", false},
      {"a pair contains its high half", ZnStringsEvalContains, u"\U0001F600", u"\xD83D", false},
      {"'a' contains ''", ZnStringsEvalContains, u"a", u"", false},
      {"e+acute does not contain e", ZnStringsEvalDoesNotContain, kAcuteE, u"e", true},
      {"e+acute begins with e", ZnStringsEvalBeginsWith, kAcuteE, u"e", false},
      {"e+acute+x begins with e+acute", ZnStringsEvalBeginsWith, kAcuteE + u"x", kAcuteE, true},
      {"xe+acute ends with e+acute", ZnStringsEvalEndsWith, u"x" + kAcuteE, kAcuteE, true},
      {"x+acute ends with the accent", ZnStringsEvalEndsWith, u"x\u0301", u"\u0301", false},
      {"'abc' ends with ''", ZnStringsEvalEndsWith, u"abc", u"", true},
      {"exact: 'abc' contains 'B'", ZnStringsEvalContains, u"abc", u"B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Test(c.operation, MakeUnicodeString(c.text), MakeUnicodeString(c.other)), c.expected);
  }
}

TEST_F(StringsSearchTest, NativeAndUnicodeTextAnswerAlike) {
  // Replaces the exact options of the set-up, so that "BETA" can be found in "alpha beta" and "c"
  // in "ABC".
  context.string_options = kZnStringOptionCaseless;
  const char* texts[] = {"alpha beta", "ABC", "", "x"};
  const char* needles[] = {"BETA", "a b", "c", "", "abcd"};
  for (const char* text : texts) {
    for (const char* needle : needles) {
      SCOPED_TRACE(std::string(text) + " / " + needle);
      // Widening char by char gives correct UTF-16 only because these texts are all ASCII.
      std::u16string wide_text(text, text + std::string(text).size());
      std::u16string wide_needle(needle, needle + std::string(needle).size());
      // The two storage forms are checked against each other, not against a fixed answer, so this
      // catches a difference between them but not a mistake they share.
      EXPECT_EQ(Test(ZnStringsEvalContains, MakeString(text), MakeString(needle)),
                Test(ZnStringsEvalContains, MakeUnicodeString(wide_text), MakeUnicodeString(wide_needle)));
      // Skips one character, which also covers a skip past the end of the empty text. For "BETA"
      // in "alpha beta" the match starts at character 7, so both forms should answer 6.
      EXPECT_EQ(Offset(ZnStringsEvalOffset, MakeString(needle), MakeString(text), 1),
                Offset(ZnStringsEvalOffset, MakeUnicodeString(wide_needle), MakeUnicodeString(wide_text), 1));
    }
  }
}

TEST_F(StringsSearchTest, CharacterOffsetsCountClusters) {
  // Skipping one character skips the whole cluster; the answer counts
  // clusters from the character after the skipped ones.
  std::u16string text = kAcuteE + u"x" + kAcuteE + u"y";
  // The clusters are e+acute, x, e+acute, y, so "y" is the fourth; with one skipped it is the
  // third of those left. Skipping two passes over "x" itself, and the answer is 0.
  EXPECT_EQ(Offset(ZnStringsEvalOffset, MakeString("y"), MakeUnicodeString(text), 0), 4u);
  EXPECT_EQ(Offset(ZnStringsEvalOffset, MakeString("y"), MakeUnicodeString(text), 1), 3u);
  EXPECT_EQ(Offset(ZnStringsEvalOffset, MakeString("x"), MakeUnicodeString(text), 2), 0u);
  // By code units the accents count separately: e, accent, x, e, accent, y puts "y" at 6.
  EXPECT_EQ(Offset(ZnStringsEvalCodeunitOffset, MakeString("y"), MakeUnicodeString(text), 0), 6u);
  // Skipping one codepoint drops only the bare "e" and leaves the accent first, so "x" is second.
  // The skip is counted in the operation's own unit, not in clusters.
  EXPECT_EQ(Offset(ZnStringsEvalCodepointOffset, MakeString("x"), MakeUnicodeString(text), 1), 2u);
}

TEST_F(StringsSearchTest, IsAmongEveryChunkType) {
  struct Case {
    const char* name;
    ZnStringsIsAmong among;
    ZnStringsIsAmong not_among;
    const char* needle;
    const char* text;
    bool expected;
  };
  // For delimited chunks the needle must equal a whole chunk: "b" is not among the lines "a" and
  // "bc". An empty needle can match too, as with the empty item between the commas of "a,,b".
  const Case cases[] = {
      {"lines", ZnStringsEvalIsAmongTheLinesOf, ZnStringsEvalIsNotAmongTheLinesOf, "b", "a\nb\nc", true},
      {"lines, a part", ZnStringsEvalIsAmongTheLinesOf, ZnStringsEvalIsNotAmongTheLinesOf, "b", "a\nbc", false},
      {"paragraphs", ZnStringsEvalIsAmongTheParagraphsOf, ZnStringsEvalIsNotAmongTheParagraphsOf, "b c", "a\nb c",
       true},
      {"sentences", ZnStringsEvalIsAmongTheSentencesOf, ZnStringsEvalIsNotAmongTheSentencesOf, "No.",
       "Yes. No.", true},
      {"items", ZnStringsEvalIsAmongTheItemsOf, ZnStringsEvalIsNotAmongTheItemsOf, "b", "a,b", true},
      {"items, empty", ZnStringsEvalIsAmongTheItemsOf, ZnStringsEvalIsNotAmongTheItemsOf, "", "a,,b", true},
      {"words", ZnStringsEvalIsAmongTheWordsOf, ZnStringsEvalIsNotAmongTheWordsOf, "two", "one two", true},
      {"true words", ZnStringsEvalIsAmongTheTrueWordsOf, ZnStringsEvalIsNotAmongTheTrueWordsOf, "two",
       "one, two!", true},
      {"tokens", ZnStringsEvalIsAmongTheTokensOf, ZnStringsEvalIsNotAmongTheTokensOf, "+", "a + b", true},
      {"chars", ZnStringsEvalIsAmongTheCharsOf, ZnStringsEvalIsNotAmongTheCharsOf, "b", "abc", true},
      // Among the characters, as "is in": a needle the text holds.
      {"chars, two", ZnStringsEvalIsAmongTheCharsOf, ZnStringsEvalIsNotAmongTheCharsOf, "bc", "abc", true},
      {"codepoints", ZnStringsEvalIsAmongTheCodepointsOf, ZnStringsEvalIsNotAmongTheCodepointsOf, "c", "abc", true},
      {"codeunits", ZnStringsEvalIsAmongTheCodeunitsOf, ZnStringsEvalIsNotAmongTheCodeunitsOf, "x", "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Test(c.among, MakeString(c.needle), MakeString(c.text)), c.expected);
    // Every row is also run through the negated operation, which must give the opposite answer.
    // The strings are made anew because the call before has already released its own.
    EXPECT_EQ(Test(c.not_among, MakeString(c.needle), MakeString(c.text)), !c.expected);
  }
}

TEST_F(StringsSearchTest, BytesAreSearchedAsData) {
  // Takes an explicit count because the bytes include zeros, and returns a holder that owns the
  // new data, so the values last until the test ends.
  auto data = [](const char* bytes, uint32_t count) {
    ZnDataRef made = nullptr;
    EXPECT_TRUE(ZnDataCreateWithBytes(bytes, count, &made));
    return Held(made);
  };
  Held haystack = data("ab\0cab", 6);
  Held needle = data("\0c", 2);
  Held empty = data("", 0);
  bool result = false;
  ZnStringsEvalIsAmongTheBytesOf(context, needle.get(), haystack.get(), &result);
  EXPECT_TRUE(result);
  // The result still holds true from the call before, so reading false shows that the operation
  // wrote it. Empty data is among no bytes, and the negated form below agrees.
  ZnStringsEvalIsAmongTheBytesOf(context, empty.get(), haystack.get(), &result);
  EXPECT_FALSE(result);
  ZnStringsEvalIsNotAmongTheBytesOf(context, empty.get(), haystack.get(), &result);
  EXPECT_TRUE(result);
  uint32_t offset = 0;
  // The haystack is a, b, 0, c, a, b and the needle is 0, c, so the match starts at the third byte
  // and the offset counts from 1.
  ZnStringsEvalByteOffset(context, needle.get(), haystack.get(), 0, &offset);
  EXPECT_EQ(offset, 3u);
  // Skipping three bytes passes the zero byte where the only match starts, leaving "cab" and an
  // answer of 0. A skip of 99, beyond the six bytes, also gives 0 rather than an error value.
  ZnStringsEvalByteOffset(context, needle.get(), haystack.get(), 3, &offset);
  EXPECT_EQ(offset, 0u);
  ZnStringsEvalByteOffset(context, needle.get(), haystack.get(), 99, &offset);
  EXPECT_EQ(offset, 0u);
}

}  // namespace
