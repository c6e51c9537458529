// Line layout in the fixed-advance test font (7 pixels a unit): where lines
// break, tab stops, right-to-left placement, and the index and x of points
// on laid-out lines (the caret after a tab, clicks on either half of a
// character, a click past the end of a wrapped line).
#include <string>
#include <vector>

#include "fields_test_support.h"
#include "objects/text_line.h"

namespace {

using fields_test::Lines;
using fields_test::OpenFieldTest;

using LineLayoutTest = OpenFieldTest;

TEST_F(LineLayoutTest, TheBreakRuleOfTheEngine) {
  struct Case {
    const char* what;
    uint16_t width;
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const std::vector<Case> cases = {
      {"after a space", 28, u"ab cd", {u"ab ", u"cd"}},
      {"not at a no-break space", 28, u"ab\u00a0cd", {u"ab\u00a0cd"}},
      {"between ideographs", 14, u"\u4e00\u4e01\u4e02", {u"\u4e00\u4e01", u"\u4e02"}},
      {"not before a closing mark", 14, u"\u4e00\u4e01\u3001", {u"\u4e00", u"\u4e01\u3001"}},
      {"not after an opening bracket", 14, u"\u4e00\u3008\u4e01", {u"\u4e00", u"\u3008\u4e01"}},
      {"after a line separator", 200, u"ab\u000bcd", {u"ab\u000b", u"cd"}},
      {"a long word moves down whole", 28, u"a bbbbbb", {u"a ", u"bbbbbb"}},
      {"a long first word stays whole", 28, u"bbbbbb c", {u"bbbbbb ", u"c"}},
      // The empty segment after a trailing tab stays on the line it ends.
      {"a trailing tab past the width", 28, u"abc\t", {u"abc\t"}},
      {"a line separator at the end", 200, u"ab\u000b", {u"ab\u000b", u""}},
  };
  for (const Case& c : cases) {
    SetWidth(c.width);
    ZnParagraph* paragraph = Show(c.text);
    EXPECT_EQ(Lines(paragraph), c.lines) << c.what;
  }
}

TEST_F(LineLayoutTest, ARunEndingInASpaceBreaksOnlyWhereTheWidthEnds) {
  struct Case {
    uint16_t width;
    std::vector<std::u16string> lines;
  };
  // "plain " and a bold "bold" (70 pixels without the space after it),
  // then a run of one space and a last run "x".
  for (const Case& c : {Case{200, {u"plain bold x"}}, Case{70, {u"plain bold ", u"x"}},
                        Case{49, {u"plain ", u"bold x"}}, Case{28, {u"plain ", u"bold ", u"x"}}}) {
    SetWidth(c.width);
    ASSERT_TRUE(field_->SetTextParagraphs(fields_test::MakeParagraph({"plain ", "*bold", " ", "x"}), 0, false));
    field_->RecomputeLayout(true);
    EXPECT_EQ(Lines(field_->GetView()), c.lines) << c.width;
  }
}

// The x of the index on its line, from the line's left.
float XOf(ZnParagraph* paragraph, int32_t index) {
  ZnLine* line = paragraph->LineContaining(index);
  return line->XOfIndex(index, false);
}

TEST_F(LineLayoutTest, TabStopsRepeatAtTheLastInterval) {
  SetWidth(1000);
  // The default stop is 8 spaces of the font.
  ZnParagraph* paragraph = Show(u"a\tb");
  EXPECT_EQ(XOf(paragraph, 2), 56);
  const uint16_t one[] = {100};
  field_->SetTabStops(one, 1);
  paragraph = Show(u"a\t\tb");
  EXPECT_EQ(XOf(paragraph, 2), 100);
  EXPECT_EQ(XOf(paragraph, 3), 200);
  const uint16_t two[] = {100, 150};
  field_->SetTabStops(two, 2);
  paragraph = Show(u"\t\t\t\tb");
  EXPECT_EQ(XOf(paragraph, 1), 100);
  EXPECT_EQ(XOf(paragraph, 2), 150);
  EXPECT_EQ(XOf(paragraph, 3), 200);
  EXPECT_EQ(XOf(paragraph, 4), 250);
}

TEST_F(LineLayoutTest, AVGridLineWithStopsAtTwoHundredIsOneNinetyNineWide) {
  SetWidth(1000);
  const uint16_t stops[] = {100, 200, 200};
  field_->SetTabStops(stops, 3);
  field_->SetFlagBits(true, kZnFieldFlagVGrid | kZnFieldFlagDontWrap);
  ZnParagraph* paragraph = Show(u"a\tb\tc");
  ASSERT_NE(paragraph->GetLines(), nullptr);
  EXPECT_EQ(paragraph->GetLines()->GetWidth(), 199);
}

TEST_F(LineLayoutTest, RightToLeftFieldsMirrorTheSegmentsOfALine) {
  SetWidth(200);
  // Left to right (and automatic): "a" at 0, "b" at the default stop 56.
  ZnParagraph* paragraph = Show(u"a\tb");
  EXPECT_EQ(XOf(paragraph, 0), 0);
  EXPECT_EQ(XOf(paragraph, 2), 56);
  // Right to left: the segments change sides and align right in their
  // cells, so "b" comes first and "a" ends at the line's end.
  field_->SetTextDirection(1);
  paragraph = Show(u"a\tb");
  EXPECT_EQ(XOf(paragraph, 2), 0);
  EXPECT_EQ(XOf(paragraph, 0), 56);
  EXPECT_EQ(paragraph->LineOffset(200, paragraph->GetLines()), 0);
}

TEST_F(LineLayoutTest, TheCaretAfterATrailingTabStandsAtTheNextStop) {
  SetWidth(1000);
  ZnParagraph* paragraph = Show(u"ab\t");
  ZnTextRect caret = paragraph->GetCaretRect(3, 0, false, 0);
  EXPECT_EQ(caret.x, 56);
}

TEST_F(LineLayoutTest, ClicksTakeTheNearerSideOfACharacter) {
  SetWidth(1000);
  ZnParagraph* paragraph = Show(u"abc");
  ZnLine* line = paragraph->GetLines();
  EXPECT_EQ(line->IndexAtX(3, false, false), 0);
  EXPECT_EQ(line->IndexAtX(4, false, false), 1);
  EXPECT_EQ(line->IndexAtX(10, false, false), 1);
  EXPECT_EQ(line->IndexAtX(11, false, false), 2);
  // In a right-to-left run the halves swap.
  paragraph = Show(u"\u05d0\u05d1\u05d2");
  line = paragraph->GetLines();
  EXPECT_EQ(line->IndexAtX(2, false, false), 3);
  EXPECT_EQ(line->IndexAtX(5, false, false), 2);
}

TEST_F(LineLayoutTest, AClickPastAWrappedLineEndsBeforeItsSpace) {
  SetWidth(28);
  ZnParagraph* paragraph = Show(u"ab cd");
  ASSERT_EQ(Lines(paragraph).size(), 2u);
  paragraph->SetCaretFromPoint(27, 5, 0, false, false, false, 0, true, true, false);
  EXPECT_EQ(paragraph->GetCaret(), 2);
}

}  // namespace
