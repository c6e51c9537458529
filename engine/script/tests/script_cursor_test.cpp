// The lexer: tokens with their types, lines and columns, comments and
// continuations, stepping back, keyword and constant lookup, and the two
// lexical errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/error_list.h"
#include "script/script_cursor.h"

namespace {

// Puts a ZnScriptCursor over short UTF-16 texts and checks the tokens, positions and errors it
// yields. The local wrapper class owns the text that the cursor reads, and Tokens walks a whole
// text into printable strings for the table test, while the other tests step by hand. Lexical
// errors go to the shared Znparseerrors list, which the fixture creates before each test and drops
// after it. The last two tests need no cursor: one asks for the class of single characters, the
// other fills an error list of its own.
ZnStringRef MakeText(const std::u16string& units) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string));
  return string;
}

// A cursor over a text, positioned like the handler-list parser's.
class Cursor {
 public:
  explicit Cursor(const std::u16string& units) : text_(MakeText(units)), cursor_(nullptr, nullptr, text_) {}
  ~Cursor() { ZnValueRelease(text_); }
  ZnScriptCursor& operator*() { return cursor_; }
  ZnScriptCursor* operator->() { return &cursor_; }

 private:
  // Has to stay ahead of cursor_: members are initialised in the order of declaration, and cursor_
  // is built from this string.
  ZnStringRef text_;
  ZnScriptCursor cursor_;
};

std::u16string TokenText(ZnScriptCursor& cursor) {
  // Copies by length and not up to a terminator, so a NUL inside a token is kept.
  return std::u16string(cursor.TokenText(), cursor.TokenLength());
}

// Every token of the text across lines, as "type:text@line:column" (the
// column of the token's start).
std::vector<std::string> Tokens(const std::u16string& units) {
  Cursor cursor(units);
  std::vector<std::string> out;
  for (;;) {
    uint32_t type = 0;
    uint16_t line_before = cursor->Line();
    (void)line_before;
    ZnParseStatus status = cursor->NextTokenAcrossLines(&type);
    if (status != kZnParseNormal) {
      // Any status but normal ends the walk, and the last entry tells the end of the script from
      // an error.
      out.push_back(status == kZnParseEndOfScript ? "end" : "error");
      return out;
    }
    std::string text;
    // Units beyond ASCII are shown as "~", which keeps the expected strings plain and still shows
    // how many units a token has.
    for (ZnChar unit : TokenText(*cursor)) text += unit < 0x80 ? static_cast<char>(unit) : '~';
    // The cursor stands just after the token, so its start is found by going back over the length,
    // plus 2 for the quotes that the token text leaves out. For "a b" in quotes at the start of a
    // line: column 6, less 3, less 2, is 1.
    uint32_t start_column = cursor->Column() - cursor->TokenLength() - (type == kZnTokenQuoted ? 2 : 0);
    out.push_back(std::to_string(type) + ":" + text + "@" + std::to_string(cursor->Line()) + ":" +
                  std::to_string(start_column));
  }
}

class ScriptCursorTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnErrorListsInitialize()); }
  void TearDown() override { ZnErrorListsFinalize(); }
  std::string ParseErrors() {
    ZnStringRef text;
    EXPECT_TRUE(Znparseerrors->CopyText(&text));
    std::string out;
    const char* c = ZnStringGetCString(text);
    // A null pointer must not be assigned to a std::string, so in that case the result stays
    // empty.
    if (c != nullptr) out = c;
    ZnValueRelease(text);
    return out;
  }
};

TEST_F(ScriptCursorTest, TokenTable) {
  struct Case {
    std::u16string text;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {u"put x -- a comment", {"15:put@1:1", "15:x@1:5", "end"}},
      {u"a - b", {"15:a@1:1", "7:-@1:3", "15:b@1:5", "end"}},
      {u"a--b", {"15:a@1:1", "end"}},
      {u"a // c\nb", {"15:a@1:1", "15:b@2:1", "end"}},
      {u"a # c\nb", {"15:a@1:1", "15:b@2:1", "end"}},
      {u"a /* x\ny */ b", {"15:a@1:1", "15:b@2:6", "end"}},
      {u"x <> y <= z >= w", {"15:x@1:1", "6:<>@1:3", "15:y@1:6", "6:<=@1:8", "15:z@1:11", "6:>=@1:13", "15:w@1:16", "end"}},
      {u"x =- y", {"15:x@1:1", "6:=@1:3", "7:-@1:4", "15:y@1:6", "end"}},
      {u"a\r\nb\rc\nd", {"15:a@1:1", "15:b@2:1", "15:c@3:1", "15:d@4:1", "end"}},
      {u"1 + \\ ignored\n2", {"8:1@1:1", "6:+@1:3", "8:2@2:1", "end"}},
      {u"0x1F 1e+5 1.2.3 12ab 12g", {"8:0x1F@1:1", "8:1e+5@1:6", "8:1.2.3@1:11", "8:12ab@1:17", "8:12@1:22", "15:g@1:24", "end"}},
      {u"$# $1 a?b c.d", {"15:$#@1:1", "15:$1@1:4", "15:a?b@1:7", "15:c.d@1:11", "end"}},
      {u"\u03B1\u03B2\u03B3 \u00B2", {"15:~~~@1:1", "0:~@1:5", "end"}},
      {u"\"a b\" c", {"17:a b@1:1", "15:c@1:7", "end"}},
      {u"a\u00A0b", {"15:a@1:1", "15:b@1:3", "end"}},
      {u"a \u00A8 x\nb", {"15:a@1:1", "15:b@2:1", "end"}},
      {u"\x1F" u"a", {"15:\x1F" "a@1:1", "end"}},
      {u"f(1,2)", {"15:f@1:1", "9:(@1:2", "8:1@1:3", "13:,@1:4", "8:2@1:5", "10:)@1:6", "end"}},
      {u"a ; b", {"15:a@1:1", "15:b@1:5", "end"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (ZnChar unit : c.text) shown += unit < 0x80 ? static_cast<char>(unit) : '~';
    EXPECT_EQ(Tokens(c.text), c.tokens) << shown;
  }
  // The list is read once after all the rows, so this covers every text in the table.
  EXPECT_EQ(ParseErrors(), "");
}

TEST_F(ScriptCursorTest, LineEndsAndSeparatorsEndTheStatement) {
  Cursor cursor(u"a b\nc");
  uint32_t type;
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  // NextToken does not cross the line end by itself; NextLine has to be called before c can be
  // read.
  EXPECT_EQ(cursor->NextToken(&type), kZnParseEndOfLine);
  EXPECT_EQ(cursor->NextLine(), kZnParseNormal);
  EXPECT_EQ(cursor->Line(), 2);
  EXPECT_EQ(cursor->Column(), 1);
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(cursor->NextToken(&type), kZnParseEndOfScript);

  // ";" inside quotes does not end the statement.
  Cursor quoted(u"put \"a;b\" ; next");
  // Called before any token is read, NextLine passes over the rest of the statement and stops
  // after the ";" outside the quotes, so the next token is "next".
  ASSERT_EQ(quoted->NextLine(), kZnParseNormal);
  ASSERT_EQ(quoted->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(TokenText(*quoted), u"next");
}

TEST_F(ScriptCursorTest, UnclosedCommentAndStringRaiseTheirErrors) {
  {
    Cursor cursor(u"put x\n  a /* never closed\nmore");
    uint32_t type;
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    EXPECT_EQ(cursor->NextToken(&type), kZnParseError);
    EXPECT_EQ(cursor->Line(), 2);
    EXPECT_EQ(cursor->Column(), 5);
  }
  EXPECT_EQ(ParseErrors(), "267,2,5");
  Znparseerrors->Clear();
  {
    Cursor cursor(u"put \"abc\nx");
    uint32_t type;
    ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
    EXPECT_EQ(cursor->NextToken(&type), kZnParseError);
  }
  // The string has to close on its own line. The error points just behind the opening quote,
  // column 6, and carries the text up to the line end.
  EXPECT_EQ(ParseErrors(), "268,1,6,abc");
}

// A NUL is a character like any other inside a quoted string or a comment;
// anywhere else it is the lexical error at its own position, not the end
// of the text.
TEST_F(ScriptCursorTest, NulOutsideAStringIsALexicalError) {
  // Joined from pieces because a literal passed as a pointer would end at its first NUL.
  const std::u16string with_nuls = std::u16string(u"put \"a") + u'\0' + u"b\" -- c" + u'\0' + u"d\nnext";
  // The length of 10 is given for the same reason: it counts the NUL, where a plain literal would
  // be cut to "17:a".
  EXPECT_EQ(Tokens(with_nuls), (std::vector<std::string>{"15:put@1:1", std::string("17:a\0b@1:5", 10),
                                                          "15:next@2:1", "end"}));
  {
    Cursor quoted(with_nuls);
    uint32_t type;
    ASSERT_EQ(quoted->NextToken(&type), kZnParseNormal);
    ASSERT_EQ(quoted->NextToken(&type), kZnParseNormal);
    EXPECT_EQ(TokenText(*quoted), (std::u16string(u"a") + u'\0' + u"b"));
  }
  EXPECT_EQ(ParseErrors(), "");
  {
    Cursor cursor(std::u16string(u"put x\n  ab") + u'\0' + u"cd");
    uint32_t type;
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    ASSERT_EQ(cursor->NextTokenAcrossLines(&type), kZnParseNormal);
    EXPECT_EQ(TokenText(*cursor), u"ab");
    EXPECT_EQ(cursor->NextToken(&type), kZnParseError);
    EXPECT_EQ(cursor->Line(), 2);
    // The token "ab" ends normally in columns 3 and 4, and only the next read meets the NUL in
    // column 5.
    EXPECT_EQ(cursor->Column(), 5);
  }
  EXPECT_EQ(ParseErrors().rfind("267,2,5", 0), 0u) << ParseErrors();
}

TEST_F(ScriptCursorTest, StepBackTwiceReachesThePreviousToken) {
  Cursor cursor(u"one two three");
  uint32_t type;
  cursor->NextToken(&type);
  cursor->NextToken(&type);
  cursor->NextToken(&type);
  EXPECT_EQ(TokenText(*cursor), u"three");
  cursor->StepBack();
  cursor->StepBack();
  // Three tokens were read, so one step back stands before "three" and the second before "two",
  // which starts in column 5. Reading on from there gives "two" again.
  EXPECT_EQ(cursor->Column(), 5);
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(TokenText(*cursor), u"two");
}

TEST_F(ScriptCursorTest, CopiesAndAssignmentUndoTrialParses) {
  Cursor cursor(u"alpha beta gamma");
  uint32_t type;
  cursor->NextToken(&type);
  // Taken after "alpha", so assigning it back later drops both reads in between and the next token
  // is "beta" again. A parser can try one reading of a statement this way and then start over.
  ZnScriptCursor saved(*cursor);
  cursor->NextToken(&type);
  cursor->NextToken(&type);
  *cursor = saved;
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(TokenText(*cursor), u"beta");
}

TEST_F(ScriptCursorTest, KeywordsAndConstants) {
  Cursor cursor(u"AND \"and\" Previous pi QUOTE nothing");
  uint32_t type;
  const ZnKeywordEntry* entry = nullptr;
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  ASSERT_EQ(cursor->LookupKeyword(kZnKeywordTableFactor, &entry), kZnParseNormal);
  EXPECT_EQ(entry->type, kZnKeywordTypeBinaryOperator);
  // The text has "AND" in capitals, so the lookup ignores case, as TokenIs does below.
  EXPECT_EQ(entry->id, 25u);
  EXPECT_TRUE(cursor->TokenIs("and"));
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(type, kZnTokenQuoted);
  // A quoted word is not a keyword, even when its text is one.
  EXPECT_EQ(cursor->LookupKeyword(kZnKeywordTableFactor, &entry), kZnParseNoMatch);
  // SkipKeyword reads the next token itself, so it tests "Previous" and not the quoted word; on a
  // match that token is used up and the next read gives "pi".
  EXPECT_EQ(cursor->SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeChunk, 23), kZnParseNormal);
  const ZnConstantEntry* constant = nullptr;
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  ASSERT_TRUE(cursor->LookupConstant(&constant));
  EXPECT_EQ(constant->number, 3.141592653589793);
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  ASSERT_TRUE(cursor->LookupConstant(&constant));
  // This constant is given by its text, where pi above is given by its number.
  EXPECT_STREQ(constant->text, "\"");
  // A word that is in no table is given back.
  EXPECT_EQ(cursor->SkipKeyword(kZnKeywordTableFactor, kZnKeywordTypeChunk, 0), kZnParseNoMatch);
  // Reads the word that the failed SkipKeyword gave back; had it been used up, the text would be
  // at its end here.
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  EXPECT_EQ(TokenText(*cursor), u"nothing");
  EXPECT_FALSE(cursor->LookupConstant(&constant));
}

TEST_F(ScriptCursorTest, TokenNamesAreMadeOnce) {
  Cursor cursor(u"Hello");
  uint32_t type;
  ASSERT_EQ(cursor->NextToken(&type), kZnParseNormal);
  ZnNameRef name = cursor->GetTokenName();
  EXPECT_EQ(cursor->GetTokenName(), name);
  // The exact option compares case too, so the token string keeps the capital of the script.
  EXPECT_TRUE(ZnStringIsEqualToCString(cursor->GetTokenString(), "Hello", kZnStringOptionExact));
}

TEST(ScriptCharClasses, ClassesOfTheLatinAndMacRomanCharacters) {
  struct Case {
    ZnCodepoint codepoint;
    uint32_t char_class;
  };
  // The class alone does not decide the token: alpha is classed as other here, yet TokenTable
  // expects Greek letters to form a word, while the superscript two, of the same class, becomes a
  // token of type 0. The point is classed as a digit, in line with "1.2.3" being one number token
  // there.
  const Case cases[] = {
      {0x00, kZnCharEndOfText}, {'\r', kZnCharLineEnd},  {0xA0, kZnCharBlank},       {'#', kZnCharComment},
      {'|', kZnCharOperator},   {'-', kZnCharMinus},     {'.', kZnCharDigit},        {';', kZnCharSeparator},
      {'$', kZnCharLetter},     {0x7F, kZnCharLetter},   {0x85, kZnCharOther},       {0xB2, kZnCharOther},
      {0xA8, kZnCharContinuation}, {0xAC, kZnCharContinuation}, {'\\', kZnCharContinuation}, {0xE9, kZnCharLetter},
      {'?', kZnCharQuestionMark}, {0x2260, kZnCharOperator}, {0x20AC, kZnCharLetter}, {0xFB02, kZnCharLetter},
      {0x03B1, kZnCharOther},   {0x1F600, kZnCharOther},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnScriptCursor::ClassifyChar(c.codepoint), c.char_class) << c.codepoint;
}

TEST(ScriptErrorList, LinesLimitsAndSuppression) {
  ZnErrorList list;
  ZnStringRef foo;
  ASSERT_TRUE(ZnStringCreateWithCString("foo\nbar", &foo));
  list.Add(219, 12, 5, nullptr);
  list.Add(573, 3, 1, foo);
  ZnStringRef text;
  ASSERT_TRUE(list.CopyText(&text));
  // The second entry's text is "foo\nbar", but only its first line is kept, so that each entry
  // stays on one line of the list.
  EXPECT_STREQ(ZnStringGetCString(text), "219,12,5\n573,3,1,foo");
  ZnValueRelease(text);
  uint16_t line, column;
  // The position comes from the first entry, 12 and 5, and not from the one added last.
  list.GetLineAndColumn(&line, &column);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(column, 5);

  list.Clear();
  list.AddAt(1, 0, 0);
  list.GetLineAndColumn(&line, &column);
  EXPECT_EQ(line, 0);
  list.AddAt(2, 7, 3);
  list.GetLineAndColumn(&line, &column);
  EXPECT_EQ(line, 7);

  list.Clear();
  // One more than the list takes: the count stops at 1025 and the last entry is dropped without a
  // failure.
  for (int i = 0; i < 1026; ++i) list.AddAt(1, 1, 1);
  EXPECT_EQ(list.Count(), 1025);

  list.Clear();
  // This switch is a global that holds for every list, so it is set back at once, before the
  // check.
  Znerrorsuppression = 1;
  list.AddAt(1, 1, 1);
  Znerrorsuppression = 0;
  EXPECT_EQ(list.Count(), 0);
  // After a text is set this way the list takes no more entries, and its count stays 0 until Clear
  // makes it accept them again.
  list.SetText(foo, true);
  list.AddAt(1, 1, 1);
  EXPECT_EQ(list.Count(), 0);
  list.Clear();
  list.AddAt(1, 1, 1);
  EXPECT_EQ(list.Count(), 1);
  ZnValueRelease(foo);
}

}  // namespace
