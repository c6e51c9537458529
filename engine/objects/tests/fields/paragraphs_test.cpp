// Paragraphs and their runs: where typed text goes (image runs never take
// it), the three deletion modes, splitting and joining, the merge of like
// runs that waits for a close or a save, and list labels.
#include <string>

#include "fields_test_support.h"

namespace {

using fields_test::FixedFontTest;
using fields_test::MakeParagraph;
using fields_test::Runs;
using fields_test::ValueText;

using ParagraphTest = FixedFontTest;

// The runs around the block that typing at the index would go into.
std::string TypingRun(ZnParagraph& paragraph, int32_t index) {
  ZnBlock* block = paragraph.BlockAtIndex(index, true, false);
  return std::to_string(block->GetStart()) + "+" + std::to_string(block->GetLength()) + " " + Runs(paragraph);
}

TEST_F(ParagraphTest, TypingGoesIntoAnEmptyRunAfterARunEndAndNeverIntoAnImage) {
  // "ab", then an empty run left by deleting a styled run, then "cd".
  std::unique_ptr<ZnParagraph> runs(MakeParagraph({"ab", "*XY", "cd"}));
  runs->DeleteRange(2, 4, kZnDeleteKeepStyleAtCut);
  EXPECT_EQ(Runs(*runs), "ab|*|cd");
  EXPECT_EQ(TypingRun(*runs, 2), "2+0 ab|*|cd");
  EXPECT_EQ(TypingRun(*runs, 4), "2+2 ab|*|cd");
  EXPECT_EQ(TypingRun(*runs, 1), "0+2 ab|*|cd");

  // Before a first image run a new first run takes its style but no image;
  // after a last image run a new run follows it.
  std::unique_ptr<ZnParagraph> first(MakeParagraph({"@ ", "ab"}));
  first->GetBlocks()->SetTextStyleValue(0x0100 | 85);
  EXPECT_EQ(TypingRun(*first, 0), "0+0 *| *@|ab");
  std::unique_ptr<ZnParagraph> last(MakeParagraph({"ab", "@ "}));
  EXPECT_EQ(TypingRun(*last, 3), "3+0 ab| @|");
  // Inside the text, the run after the image takes it.
  std::unique_ptr<ZnParagraph> middle(MakeParagraph({"a", "@ ", "b"}));
  EXPECT_EQ(TypingRun(*middle, 2), "2+1 a| @|b");
  EXPECT_EQ(TypingRun(*middle, 1), "0+1 a| @|b");
}

TEST_F(ParagraphTest, TheDeletionModesLeaveAStyledAPlainOrNoEmptyRun) {
  struct Case {
    uint32_t mode;
    const char* runs;
  };
  const Case cases[] = {
      {kZnDeleteKeepStyleAtCut, "ab|*|ef"},
      {kZnDeletePlainAtCut, "ab||ef"},
      {kZnDeleteNothingAtCut, "ab|ef"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"ab", "*cd", "ef"}));
    paragraph->DeleteRange(2, 4, c.mode);
    EXPECT_EQ(Runs(*paragraph), c.runs) << c.mode;
    EXPECT_EQ(paragraph->GetLength(), 4);
  }
  // A range past the text deletes nothing.
  std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"ab"}));
  paragraph->DeleteRange(1, 9, kZnDeleteNothingAtCut);
  EXPECT_EQ(Runs(*paragraph), "ab");
}

TEST_F(ParagraphTest, SplittingDropsTheLineFeedAndAnEndSplitCopiesTheLastRun) {
  std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"ab\ncd"}));
  ZnParagraph* ring = paragraph.get();
  ZnParagraph* second = paragraph->SplitAt(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Runs(*paragraph), "ab");
  EXPECT_EQ(Runs(*second), "cd");
  EXPECT_EQ(paragraph->NextParagraph(), second);

  ZnParagraph* third = second->SplitAt(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetLength(), 0);
  EXPECT_EQ(Runs(*third), "");
  delete third;
  delete second;
  EXPECT_EQ(ring->NextParagraph(), ring);

  // The styled last run goes with an end split as an empty styled run.
  std::unique_ptr<ZnParagraph> styled(MakeParagraph({"a", "*b"}));
  std::unique_ptr<ZnParagraph> after(styled->SplitAt(2));
  EXPECT_EQ(Runs(*after), "*");
}

TEST_F(ParagraphTest, JoiningKeepsTheFirstAttributesUnlessItIsEmptyAndPlain) {
  std::unique_ptr<ZnParagraph> first(MakeParagraph({"ab"}));
  auto* second = MakeParagraph({"*cd"});
  ASSERT_TRUE(second->EnsureAttrs() != nullptr);
  second->SetListStyle(kZnListStyleDecimal);
  ZnParagraph* ring = first.get();
  second->InsertBefore(ring);
  ASSERT_TRUE(ring->JoinNext(false));
  EXPECT_EQ(Runs(*ring), "ab|cd*");
  EXPECT_EQ(ring->GetAttrs(), nullptr);

  // An empty paragraph without attributes takes the next one's.
  std::unique_ptr<ZnParagraph> empty(new ZnParagraph);
  auto* listed = MakeParagraph({"x"});
  listed->SetListStyle(kZnListStyleDisc);
  listed->InsertBefore(empty.get());
  ASSERT_TRUE(empty->JoinNext(false));
  EXPECT_EQ(empty->GetListStyle(), kZnListStyleDisc);
  EXPECT_EQ(Runs(*empty), "x");
}

TEST_F(ParagraphTest, LikeRunsMergeOnlyWhenTheParagraphClosesOrSaves) {
  std::unique_ptr<ZnParagraph> paragraph(MakeParagraph({"ab", "cd"}));
  paragraph->Open(nullptr);
  EXPECT_EQ(Runs(*paragraph), "ab|cd");
  paragraph->Close();
  EXPECT_EQ(Runs(*paragraph), "abcd");
  // Runs of different levels stay apart.
  std::unique_ptr<ZnParagraph> levels(MakeParagraph({"ab", "cd"}));
  levels->GetBlocks()->NextBlock()->SetLevel(1);
  levels->MergeLikeBlocks();
  EXPECT_EQ(Runs(*levels), "ab|cd");
  // An empty paragraph opened gets one empty run.
  ZnParagraph empty;
  EXPECT_EQ(empty.GetBlocks(), nullptr);
  empty.Open(nullptr);
  EXPECT_EQ(Runs(empty), "");
  empty.Close();
}

TEST_F(ParagraphTest, ListLabelsCountLettersAndCapRomanNumerals) {
  struct Case {
    uint32_t style;
    uint32_t number;
    const char* label;
  };
  const Case cases[] = {
      {kZnListStyleDecimal, 12, "12."},     {kZnListStyleLowerLatin, 26, "z."},  {kZnListStyleLowerLatin, 27, "aa."},
      {kZnListStyleLowerLatin, 52, "az."},  {kZnListStyleUpperLatin, 53, "BA."}, {kZnListStyleLowerRoman, 14, "xiv."},
      {kZnListStyleUpperRoman, 1999, "MCMXCIX."}, {kZnListStyleUpperRoman, 9000, "MMMM."},
  };
  for (const Case& c : cases) {
    ZnStringRef label = nullptr;
    ASSERT_TRUE(ZnListLabelText(c.style, c.number, &label));
    EXPECT_EQ(ValueText(label), c.label) << c.style << " " << c.number;
    ZnValueRelease(label);
  }
  EXPECT_EQ(ZnListBulletChar(kZnListStyleDisc), 0x2022);
}

}  // namespace
