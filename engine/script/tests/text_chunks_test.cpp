// Text chunk ranges at the level of marks: the missing lines or items a
// put would pad, where a mark lands, the delimiter a delete takes in, the
// padding arithmetic and its limit, extents of ordinals, the token
// iterator, the chunks of whole strings, and what a parsed chunk holds. What scripts show of chunks is tested by the script tests
// (tests/scripts/chunks/).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/chunk.h"
#include "script/expression_parser.h"
#include "script/text_chunks.h"
#include "script_test_support.h"

namespace {

using script_test::ScriptTest;

// Half-open range of text offsets: end is the first offset after the range, so start == end marks
// an insertion point. Tests wrap literals as (Mark{3, 3}) because the preprocessor would otherwise
// split the macro argument at the comma inside the braces.
struct Mark {
  uint32_t start;
  uint32_t end;
  bool operator==(const Mark& other) const { return start == other.start && end == other.end; }
};

// gtest finds this through argument-dependent lookup and prints a failed comparison as "(2, 3)"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Mark& mark) {
  return out << "(" << mark.start << ", " << mark.end << ")";
}

// gtest builds a new fixture for each test, so a status or line delimiter set on context_ in one
// test does not reach the next.
class TextChunksTest : public ScriptTest {
 protected:
  // The search over the whole text, or over the region given.
  Mark Find(const std::u16string& text, uint32_t type, uint32_t skip, uint32_t count, bool include = false,
            uint32_t region_start = 0, uint32_t region_length = UINT32_MAX, uint32_t* r_missing = nullptr) {
    Held string(MakeUnicodeString(text));
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t missing = 0;
    // skip is the number of chunks before the first wanted one, so item 5 is skip 4, count 1. The
    // check is EXPECT and not ASSERT because gtest's fatal checks can only be used in functions
    // that return void.
    EXPECT_TRUE(ZnChunkFindRange(context_, static_cast<ZnStringRef>(string.get()), region_start, region_length, type,
                                 skip, count, &first, &last, include, false, true, &missing));
    if (r_missing != nullptr) *r_missing = missing;
    return Mark{first, last};
  }

  ZnExecContext context_;
};

// "a,b" has two items, so reaching item 5 takes three more delimiters. The search itself only
// reports that number and puts the empty mark at the text's end, offset 3.
TEST_F(TextChunksTest, ItemFiveOfTwoItemsIsMissingThreeAndPadsAtTheEnd) {
  uint32_t missing = 0;
  EXPECT_EQ(Find(u"a,b", kZnChunkTypeItem, 4, 1, false, 0, UINT32_MAX, &missing), (Mark{3, 3}));
  EXPECT_EQ(missing, 3u);

  ZnTextMark mark;
  mark.Reset(MakeString("a,b"));
  // Marking takes the first and last chunk numbers counted from 1, unlike the search above, which
  // took skip 4. Here the three missing commas really go into the text: the mark moves from 3 to
  // 6, and growth records the units added.
  ASSERT_TRUE(ZnChunkMarkRange(context_, kZnChunkTypeItem, 5, 5, true, false, false, mark));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(mark.text)), "a,b,,,");
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{6, 6}));
  EXPECT_EQ(mark.growth, 3);
}

// A chunk takes the delimiter after it, the last chunk takes the one before it, and a sole chunk
// has none to take. Cutting the included range therefore leaves no stray delimiter: (2, 4) cut
// from "a\nb\nc" leaves "a\nc", and (3, 5) leaves "a\nb". Words take the whole run of spaces, and
// a last word takes the runs on both sides: "c" at (5, 6) in "a b  c  " becomes (3, 8).
TEST_F(TextChunksTest, IncludeTakesTheDelimiterAfterOrForTheLastChunkBefore) {
  struct Case {
    std::u16string text;
    uint32_t type;
    uint32_t skip;
    Mark plain;
    Mark included;
  } cases[] = {
      {u"a\nb\nc", kZnChunkTypeLine, 1, {2, 3}, {2, 4}},
      {u"a\nb\nc", kZnChunkTypeLine, 2, {4, 5}, {3, 5}},
      {u"a", kZnChunkTypeItem, 0, {0, 1}, {0, 1}},
      {u"a b  c", kZnChunkTypeWord, 1, {2, 3}, {2, 5}},
      {u"a b  c  ", kZnChunkTypeWord, 2, {5, 6}, {3, 8}},
      {u"a\nb\nc", kZnChunkTypeParagraph, 1, {2, 3}, {2, 4}},
      // Tokens and characters never take a delimiter.
      {u"put x", kZnChunkTypeToken, 1, {4, 5}, {4, 5}},
      {u"ab", kZnChunkTypeChar, 0, {0, 1}, {0, 1}},
  };
  // Each case runs with and without include, so the flag is the only difference between the two
  // expected marks.
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.text, c.type, c.skip, 1), c.plain) << c.type << " " << c.skip;
    EXPECT_EQ(Find(c.text, c.type, c.skip, 1, true), c.included) << c.type << " " << c.skip;
  }
}

TEST_F(TextChunksTest, ParagraphsEndAtASeparatorButSkipOnlyLineFeeds) {
  EXPECT_EQ(Find(u"a\u2029b\nc", kZnChunkTypeParagraph, 0, 1), (Mark{0, 1}));
  EXPECT_EQ(Find(u"a\u2029b\nc", kZnChunkTypeParagraph, 1, 1), (Mark{4, 5}));
}

TEST_F(TextChunksTest, ACountOfZeroSitsAtTheStartOfTheWholeText) {
  // Also when the region starts later; words and characters are the
  // exception and stay in the region.
  EXPECT_EQ(Find(u"a,b\nc,d", kZnChunkTypeItem, 0, 0, false, 4, 3), (Mark{0, 0}));
  EXPECT_EQ(Find(u"a,b\nc,d", kZnChunkTypeLine, 1, 0), (Mark{0, 0}));
  // Words still honour the skip: passing "ab" and its space leaves the empty mark at 3, the start
  // of "cd".
  EXPECT_EQ(Find(u"ab cd", kZnChunkTypeWord, 1, 0), (Mark{3, 3}));
  EXPECT_EQ(Find(u"abcd", kZnChunkTypeChar, 0, 0, false, 2, 2), (Mark{2, 2}));
}

// Chunks are counted from the start of the region, but the returned offsets belong to the whole
// text. From offset 2 the lines are b, c and d, so skipping one gives "c" at (4, 5) and not at (2,
// 3).
TEST_F(TextChunksTest, OffsetsCountFromTheRegion) {
  // Line 2 of the region that starts at the second line.
  EXPECT_EQ(Find(u"a\nb\nc\nd", kZnChunkTypeLine, 1, 1, false, 2, UINT32_MAX), (Mark{4, 5}));
  // A region that ends inside a word cuts the word.
  EXPECT_EQ(Find(u"abc def", kZnChunkTypeWord, 1, 1, false, 0, 6), (Mark{4, 6}));
  // A region past the end of the text is empty at its end.
  uint32_t missing = 0;
  // Start 9 is pulled back to the text length, 2. An empty region still counts as one item when
  // padding is worked out, so item 2 is missing one delimiter, not two.
  EXPECT_EQ(Find(u"ab", kZnChunkTypeItem, 1, 1, false, 9, 4, &missing), (Mark{2, 2}));
  EXPECT_EQ(missing, 1u);
}

// Middle skips half the line count, rounded down: 4 lines skip 2 and 3 lines skip 1. An empty text
// has no line, so last and any give a count of 0. A numbered ordinal does not look at the text:
// the third line of "a" is still skip 2, count 1. Any is tried only with texts of at most one
// line, where its result is fixed.
TEST_F(TextChunksTest, OrdinalExtents) {
  struct Case {
    const char* text;
    uint32_t ordinal;
    uint32_t skip;
    uint32_t count;
  } cases[] = {
      {"a\nb\nc\nd", kZnChunkOrdinalMiddle, 2, 1}, {"a\nb\nc", kZnChunkOrdinalMiddle, 1, 1},
      {"a\nb\nc", kZnChunkOrdinalLast, 2, 1},      {"", kZnChunkOrdinalAny, 0, 0},
      {"", kZnChunkOrdinalLast, 0, 0},             {"a", kZnChunkOrdinalFirst + 2, 2, 1},
      {"a", kZnChunkOrdinalAny, 0, 1},
  };
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    // Starting at 99 shows that both results are written even where the expected value is 0.
    uint32_t skip = 99;
    uint32_t count = 99;
    ASSERT_TRUE(ZnChunkGetOrdinalExtents(context_, kZnChunkTypeLine, c.ordinal, text.get(), nullptr, &skip, &count));
    EXPECT_EQ(skip, c.skip) << c.text << " " << c.ordinal;
    EXPECT_EQ(count, c.count) << c.text << " " << c.ordinal;
  }
  Held text(MakeString("a"));
  uint32_t skip = 0;
  uint32_t count = 0;
  // Next has no extent here. The call must return false, print its message, set the error status
  // and record error 810. Capture starts just before the call so that the whole output can be
  // compared.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(
      ZnChunkGetOrdinalExtents(context_, kZnChunkTypeLine, kZnChunkOrdinalNext, text.get(), nullptr, &skip, &count));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZnChunk: ERROR bad extents\n");
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(script_test::ErrorNumbers(Znexecerrors), (std::vector<int>{810}));
}

TEST_F(TextChunksTest, PaddingIsCountedIn64BitsAndLimited) {
  // With a two-unit delimiter, 2^31 missing lines would need 2^32 units,
  // which is 0 in 32 bits.
  Held delimiter(MakeString("||"));
  context_.SetLineDelimiter(static_cast<ZnStringRef>(delimiter.get()));
  ZnTextMark mark;
  mark.Reset(MakeString("ab"));
  // An empty mark at the end of "ab" is where the padding is to go in.
  mark.start = mark.end = 2;
  // A refused pad must leave no half-made change: the text, both ends of the mark and the growth
  // are checked to be as they were.
  EXPECT_FALSE(ZnChunkPadDelimiters(context_, kZnChunkTypeLine, 0x80000000u, mark));
  EXPECT_EQ(script_test::ErrorNumbers(Znexecerrors), (std::vector<int>{1}));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(mark.text)), "ab");
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{2, 2}));
  EXPECT_EQ(mark.growth, 0);

  // Within the limit the delimiters go in at the mark's end.
  context_.status = kZnExecStatusNormal;
  // Three delimiters of two units add six units, so both ends move from 2 to 8. Growth counts
  // units and not delimiters, which one-unit delimiters cannot show.
  ASSERT_TRUE(ZnChunkPadDelimiters(context_, kZnChunkTypeLine, 3, mark));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(mark.text)), "ab||||||");
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{8, 8}));
  EXPECT_EQ(mark.growth, 6);
}

TEST_F(TextChunksTest, EvaluationAndChangesMarkLinesDifferently) {
  // Evaluation: line 0 and a reversed range are empty at (0, 0)...
  ZnTextMark mark;
  mark.Reset(MakeString("a\nb\nc"));
  ASSERT_TRUE(ZnChunkMarkDelimitedRange(context_, kZnChunkTypeLine, context_.GetLineDelimiter(), 3, 2, mark));
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{0, 0}));
  // ...and lines past the end are empty at the end.
  mark.Reset(MakeString("a\nb\nc"));
  ASSERT_TRUE(ZnChunkMarkDelimitedRange(context_, kZnChunkTypeLine, context_.GetLineDelimiter(), 2, 9, mark));
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{2, 5}));
  // Negative positions count lines from the end.
  mark.Reset(MakeString("a\nb\nc\n"));
  ASSERT_TRUE(ZnChunkMarkDelimitedRange(context_, kZnChunkTypeLine, context_.GetLineDelimiter(), -1, -1, mark));
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{4, 5}));
}

TEST_F(TextChunksTest, BytesTurnTheMarkIntoData) {
  ZnTextMark mark;
  mark.Reset(MakeString("abcd"));
  // Byte numbers count from 1 and the end is cut to the length: bytes 2 to 9 of four bytes become
  // offsets 1 to 4.
  ASSERT_TRUE(ZnChunkMarkBytesRange(context_, 2, 9, mark));
  EXPECT_TRUE(mark.HoldsData());
  EXPECT_EQ((Mark{mark.start, mark.end}), (Mark{1, 4}));
}

// A trailing delimiter adds no chunk, so "a\nb\n" has two lines and "\n" has one. An empty region,
// or one that starts past the end, counts 0. Regions are cut to the text and may cut words: offset
// 2, length 4 of "one two" is "e tw", still two words.
TEST_F(TextChunksTest, CountsInRegions) {
  struct Case {
    const char* text;
    uint32_t type;
    uint32_t start;
    uint32_t length;
    uint32_t count;
  } cases[] = {
      {"a\nb\n", kZnChunkTypeLine, 0, UINT32_MAX, 2}, {"\n", kZnChunkTypeLine, 0, UINT32_MAX, 1},
      {"a,b,c", kZnChunkTypeItem, 2, 3, 2},           {"a,b", kZnChunkTypeItem, 5, 1, 0},
      {"a,b", kZnChunkTypeItem, 1, 0, 0},             {"put x+1", kZnChunkTypeToken, 0, UINT32_MAX, 4},
      {"abc", kZnChunkTypeChar, 1, 9, 2},             {"one two", kZnChunkTypeWord, 2, 4, 2},
  };
  for (const Case& c : cases) {
    Held text(MakeString(c.text));
    uint32_t count = 99;
    ASSERT_TRUE(ZnChunkCountInRange(context_, c.type, static_cast<ZnStringRef>(text.get()), c.start, c.length, &count));
    EXPECT_EQ(count, c.count) << c.text << " " << c.type;
  }
}

TEST_F(TextChunksTest, TokenIteratorKnowsItsLastToken) {
  Held text(MakeString("put \"a b\" -- note\ninto y"));
  ZnTextChunkIterator* tokens = ZnTextChunkIteratorCreate(context_, static_cast<ZnStringRef>(text.get()),
                                                          kZnChunkTypeToken);
  ASSERT_NE(tokens, nullptr);
  std::string seen;
  while (tokens->Next()) {
    ZnRange range = tokens->GetRange();
    // Each token is written as start:count, followed by a dot when the iterator already reports
    // its end. The single dot after 23:1 shows that it knows this while the last token is still
    // current, before Next returns false.
    seen += std::to_string(range.start) + ":" + std::to_string(range.count) + (tokens->IsExhausted() ? "." : " ");
  }
  // The quoted token is its text inside the quotes; the comment is no token.
  EXPECT_EQ(seen, "0:3 5:3 18:4 23:1.");
  // The caller owns the iterator and must delete it before the pointer is reused below.
  delete tokens;
  // A lexical error ends the walk.
  Held broken(MakeString("a \"b"));
  tokens = ZnTextChunkIteratorCreateForRange(context_, static_cast<ZnStringRef>(broken.get()), ZnRange{0, 4},
                                             kZnChunkTypeToken);
  ASSERT_NE(tokens, nullptr);
  // Only "a" is counted; the unclosed quote after it stops the walk. The last check shows that
  // this leaves nothing in the parse error list.
  EXPECT_EQ(tokens->CountChunks(), 1u);
  delete tokens;
  EXPECT_EQ(Znparseerrors->Count(), 0u);
}

}  // namespace

namespace {

// Keeps the latest parsed chunk alive. The next Parse destroys it, so a returned pointer must not
// be used after that call.
class ChunkNodeTest : public ScriptTest {
 protected:
  // The chunk that the expression parses into (null when it is no chunk).
  ZnChunk* Parse(const char* text) {
    Held source(MakeString(text));
    ZnScriptCursor cursor(nullptr, nullptr, static_cast<ZnStringRef>(source.get()));
    ZnExpression* root = nullptr;
    EXPECT_TRUE(ZnScriptCursorParseExpressionOrNothing(cursor, false, false, &root)) << text;
    // chunk_ takes the root over only when it is a chunk. For other nodes the cast gives null and
    // the root is deleted here; a null root passes through both lines harmlessly.
    chunk_.reset(dynamic_cast<ZnChunk*>(root));
    if (chunk_ == nullptr) delete root;
    return chunk_.get();
  }

  std::unique_ptr<ZnChunk> chunk_;
};

// Chunks made of object parts alone have finest type 0 and denote no text. "word 1 of field 1"
// tells the last two flags apart: it denotes text, yet it has an object part. Line-only fails as
// soon as a finer part such as char is added.
TEST_F(ChunkNodeTest, WhatAChunkHolds) {
  struct Case {
    const char* text;
    uint32_t finest;
    bool line_only;
    bool denotes_text;
    bool no_object_parts;
  } cases[] = {
      {"line 2 of \"x\"", kZnChunkTypeLine, true, true, true},
      {"char 2 to 5 of line 1 of \"x\"", kZnChunkTypeChar, false, true, true},
      // Item is tested before word when the finest part is asked for.
      {"word 1 of item 2 of line 3 of \"x\"", kZnChunkTypeItem, false, true, true},
      {"byte 1 of \"x\"", kZnChunkTypeByte, false, true, true},
      {"token 1 of line 2 of \"x\"", kZnChunkTypeToken, false, true, true},
      {"card button 3", 0, false, false, false},
      {"background field \"name\" of card 2", 0, false, false, false},
      {"group 1 of group 2", 0, false, false, false},
      {"word 1 of field 1", kZnChunkTypeWord, false, true, false},
  };
  for (const Case& c : cases) {
    ZnChunk* chunk = Parse(c.text);
    ASSERT_NE(chunk, nullptr) << c.text;
    EXPECT_EQ(chunk->GetTextChunkType(), c.finest) << c.text;
    EXPECT_EQ(chunk->IsLineOnly(), c.line_only) << c.text;
    EXPECT_EQ(chunk->DenotesText(), c.denotes_text) << c.text;
    EXPECT_EQ(chunk->HasNoObjectParts(), c.no_object_parts) << c.text;
    EXPECT_FALSE(chunk->IsPlainVariable()) << c.text;
  }
}

// The whole-string forms that the runtime library uses.
TEST_F(ChunkNodeTest, ChunksOfWholeStrings) {
  ZnExecContext context;
  Held text(MakeString("a,b,c"));
  ZnStringRef text_string = static_cast<ZnStringRef>(text.get());
  Held chunk;
  // Both ends are included and counted from 1. The comma between items 2 and 3 is kept; the one
  // before item 2 is not.
  ASSERT_TRUE(ZnChunkCopyRangeOfString(context, kZnChunkTypeItem, 2, 3, text_string,
                                       reinterpret_cast<ZnStringRef*>(chunk.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(chunk.get())), "b,c");
  // Emptied before each copy, so a later comparison cannot pass on the previous result.
  chunk.reset();
  ASSERT_TRUE(ZnChunkCopyIndexOfString(context, kZnChunkTypeItem, -1, text_string,
                                       reinterpret_cast<ZnStringRef*>(chunk.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(chunk.get())), "c");
  chunk.reset();
  // Half of three items, rounded down, is skipped, which leaves the second.
  ASSERT_TRUE(ZnChunkCopyOrdinalOfString(context, kZnChunkTypeItem, kZnChunkOrdinalMiddle, text_string,
                                         reinterpret_cast<ZnStringRef*>(chunk.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(chunk.get())), "b");
  chunk.reset();
  // An input as well as a result: it is the base to which the chunk's position is added. Item 2
  // lies at (2, 3), so 10 gives 12 for the start and 13 for the end.
  uint32_t offset = 10;
  uint32_t end = 0;
  ASSERT_TRUE(ZnChunkCopyRangeOfStringWithOffsets(context, kZnChunkTypeItem, 2, 2, text_string,
                                                  reinterpret_cast<ZnStringRef*>(chunk.out()), &offset, &end));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(chunk.get())), "b");
  EXPECT_EQ(offset, 12u);
  EXPECT_EQ(end, 13u);

  // Before and after insert at the edges of the item, inside its delimiters, while into replaces
  // it. Item 5 of three needs two more commas first, so item 4 comes out empty: "a,b,c,,X".
  struct Put {
    uint32_t preposition;
    int32_t index;
    const char* result;
  } puts[] = {
      {kZnChunkPrepositionInto, 2, "a,X,c"},
      {kZnChunkPrepositionAfter, 2, "a,bX,c"},
      {kZnChunkPrepositionBefore, 2, "a,Xb,c"},
      {kZnChunkPrepositionInto, 5, "a,b,c,,X"},
  };
  Held value(MakeString("X"));
  for (const Put& put : puts) {
    // Each round starts from its own reference to the unchanged "a,b,c". The call puts the new
    // string in changed, and the release below drops whatever is there at the end.
    ZnStringRef changed = static_cast<ZnStringRef>(ZnValueRetain(text.get()));
    ASSERT_TRUE(ZnChunkPutIntoIndexOfString(context, kZnChunkTypeItem, put.index, put.preposition,
                                            static_cast<ZnStringRef>(value.get()), &changed));
    EXPECT_EQ(AsciiText(changed), put.result);
    ZnValueRelease(changed);
  }
  // From here on one string is carried through the calls, so each expected text depends on the put
  // before it.
  ZnStringRef changed = static_cast<ZnStringRef>(ZnValueRetain(text.get()));
  // Items 1 and 2 are replaced as one range, and the comma between them goes too.
  ASSERT_TRUE(ZnChunkPutIntoRangeOfString(context, kZnChunkTypeItem, 1, 2, kZnChunkPrepositionInto,
                                          static_cast<ZnStringRef>(value.get()), &changed));
  EXPECT_EQ(AsciiText(changed), "X,c");
  ASSERT_TRUE(ZnChunkPutIntoOrdinalOfString(context, kZnChunkTypeItem, kZnChunkOrdinalLast, kZnChunkPrepositionAfter,
                                            static_cast<ZnStringRef>(value.get()), &changed));
  EXPECT_EQ(AsciiText(changed), "X,cX");
  // Another preposition changes nothing and says so.
  testing::internal::CaptureStderr();
  // Success is still returned, so the result alone does not tell a caller whether anything was
  // put.
  ASSERT_TRUE(ZnChunkPutIntoIndexOfString(context, kZnChunkTypeItem, 1, 3, static_cast<ZnStringRef>(value.get()),
                                          &changed));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZnChunk: ERROR bad prep in gets\n");
  EXPECT_EQ(AsciiText(changed), "X,cX");
  ZnValueRelease(changed);
}

}  // namespace
