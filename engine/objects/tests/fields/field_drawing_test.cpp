// Fields drawn into a context over a pixel buffer of the test's own, in the
// fixed-advance test font (which draws no glyphs, so that every pixel the
// field puts down is exact): the background and border, the selection's
// hilite, the found text's frame, the caret, a composition's underline,
// the grids, the frames of boxed runs and the dashed line under flagged
// runs, and the focus frame of a list.
#include <string>
#include <vector>

#include "fields_test_support.h"
#include "render/drawing_context.h"

namespace {

using fields_test::OpenFieldTest;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;

// A drawing context over a 200 × 100 buffer, cleared to transparent.
class Canvas {
 public:
  Canvas() : pixels_(200 * 100, 0), context_(200, 100, 200 * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * 200 + x]; }
  // Columns from..to of row y: '#' for the colour, '.' for anything else.
  std::string Row(int y, int from, int to, uint32_t colour) const {
    std::string row;
    for (int x = from; x < to; ++x) row += At(x, y) == colour ? '#' : '.';
    return row;
  }
  std::string Column(int x, int from, int to, uint32_t colour) const {
    std::string column;
    for (int y = from; y < to; ++y) column += At(x, y) == colour ? '#' : '.';
    return column;
  }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

// A field of 200 × 100 at the card's corner with margins of 8 and a plain
// border of 2, opaque, white on which the text stands in black, hilites in
// blue and borders in red. Its first line's top is at y 4, its text at
// x 8; each line is 15 high (ascent 10, descent 3, leading 2), each unit 7
// wide.
class FieldDrawingTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    field_->SetMarginsRaw(8, 8, 8, 8);
    field_->SetBorderWidthRaw(2);
    field_->SetFlagBits(false, kZnObjectFlagThreeD | kZnObjectFlagShadow | kZnFieldFlagFixedLineHeight);
    field_->SetFlagBits(true, kZnObjectFlagShowBorder | kZnObjectFlagOpaque | kZnObjectFlagTraversalOn);
    field_->SetColor(0, ZnColor{0, 0, 0, 0}, nullptr);
    field_->SetColor(1, ZnColor{0xFFFF, 0xFFFF, 0xFFFF, 0}, nullptr);
    field_->SetColor(2, ZnColor{0, 0, 0xFFFF, 0}, nullptr);
    field_->SetColor(3, ZnColor{0xFFFF, 0, 0, 0}, nullptr);
    field_->RecomputeLayout(true);
  }
  void Draw(Canvas& canvas) { field_->Draw(canvas.context(), {0, 0, 200, 100}, false, false); }
};

TEST_F(FieldDrawingTest, AnOpaqueFieldFillsItsTextAreaAndFramesItWithItsBorder) {
  Show(u"hello");
  Canvas canvas;
  Draw(canvas);
  // Two pixels of border on each side, the back colour inside.
  EXPECT_EQ(canvas.Row(50, 0, 6, kRed), "##....");
  EXPECT_EQ(canvas.At(3, 50), kWhite);
  EXPECT_EQ(canvas.Row(50, 194, 200, kRed), "....##");
  EXPECT_EQ(canvas.Column(100, 0, 4, kRed), "##..");
  EXPECT_EQ(canvas.Column(100, 96, 100, kRed), "..##");
  EXPECT_EQ(canvas.At(100, 50), kWhite);
  // Without opaque the inside stays as it was; without showBorder no frame.
  field_->SetFlagBits(false, kZnObjectFlagOpaque | kZnObjectFlagShowBorder);
  Canvas clear;
  Draw(clear);
  EXPECT_EQ(clear.At(100, 50), 0u);
  EXPECT_EQ(clear.At(0, 50), 0u);
  // Only the dirty part is drawn.
  field_->SetFlagBits(true, kZnObjectFlagOpaque | kZnObjectFlagShowBorder);
  Canvas part;
  field_->Draw(part.context(), {0, 0, 200, 50}, false, false);
  EXPECT_EQ(part.At(100, 49), kWhite);
  EXPECT_EQ(part.At(100, 50), 0u);
}

TEST_F(FieldDrawingTest, TheSelectionIsHilitedUnderItsCharactersOnly) {
  Show(u"hello world");
  field_->SelectRange(0, 5, false, false);
  Canvas canvas;
  Draw(canvas);
  // "hello" spans x 8..43 over the line's rows 4..18.
  EXPECT_EQ(canvas.Row(10, 4, 48, kBlue), "....###################################.....");
  EXPECT_EQ(canvas.Column(20, 2, 21, kBlue), "..###############..");
  // A selection across two paragraphs fills the first to the box's right
  // and the second from the box's left.
  Show(u"ab\ncd");
  field_->SelectRange(1, 4, false, false);
  Canvas two;
  Draw(two);
  EXPECT_EQ(two.Row(10, 8, 30, kBlue), ".......###############");
  EXPECT_EQ(two.At(180, 10), kBlue);
  EXPECT_EQ(two.Row(25, 4, 30, kBlue), "....#######...............");
  EXPECT_EQ(two.At(180, 25), kWhite);
}

TEST_F(FieldDrawingTest, BothWholeBitsHiliteTheWholeParagraphWhateverTheMarks) {
  Show(u"one\ntwo\nthree");
  ZnParagraph* second = field_->GetView()->NextParagraph();
  second->SetMarks(1, 1, 1);
  second->SetStateBits(true, kZnParagraphWholeFromStart | kZnParagraphWholeToEnd);
  Canvas canvas;
  Draw(canvas);
  // The second line (rows 19..33) is hilited from the box's left to its
  // right; the others are not.
  EXPECT_EQ(canvas.At(9, 25), kBlue);
  EXPECT_EQ(canvas.At(150, 25), kBlue);
  EXPECT_EQ(canvas.At(9, 10), kWhite);
  EXPECT_EQ(canvas.At(9, 40), kWhite);
}

TEST_F(FieldDrawingTest, FoundTextIsFramedInTheForegroundColour) {
  Show(u"find the word");
  Held word(MakeString("the"));
  ASSERT_TRUE(field_->FindText(kZnFindNormal, 0, 0, static_cast<ZnStringRef>(word.get()), true, false));
  Canvas canvas;
  Draw(canvas);
  // "the" is units 5..8: x 43..64, framed over the line's rows 4..18.
  EXPECT_EQ(canvas.Row(4, 40, 68, kBlack), "...#####################....");
  EXPECT_EQ(canvas.Row(18, 40, 68, kBlack), "...#####################....");
  EXPECT_EQ(canvas.Row(10, 40, 68, kBlack), "...#...................#....");
}

TEST_F(FieldDrawingTest, TheCaretIsAOnePixelLineAtTheFocusedParagraphsCaret) {
  Show(u"abc");
  field_->SelectRange(2, 2, true, false);
  ASSERT_NE(field_->GetState() & kZnObjectStateFocused, 0u);
  field_->ShowCaret(false, true);
  ASSERT_TRUE(Zncaret.shown);
  ASSERT_TRUE(field_->OwnsCaret());
  Canvas canvas;
  Draw(canvas);
  // At x 8 + 2 × 7 = 22, from a pixel above the line's top (4) to its
  // bottom, in the foreground colour.
  EXPECT_EQ(canvas.At(21, 10), kWhite);
  EXPECT_EQ(canvas.At(23, 10), kWhite);
  EXPECT_EQ(canvas.Column(22, 1, 22, kBlack), "...##############....");
  // Hidden, it is gone.
  field_->HideCaret();
  EXPECT_FALSE(Zncaret.shown);
  Canvas hidden;
  Draw(hidden);
  EXPECT_EQ(hidden.At(22, 10), kWhite);
  // A locked field shows none.
  field_->SetFlagBits(true, kZnFieldFlagLockText);
  field_->ShowCaret(false, true);
  EXPECT_FALSE(Zncaret.shown);
}

TEST_F(FieldDrawingTest, AComposedStretchIsUnderlinedOnTheLinesLastRow) {
  Show(u"abcdef");
  field_->SelectRange(1, 1, true, false);
  field_->StartComposition();
  Zncomposition.length = 3;
  field_->HideCaret();
  Canvas canvas;
  Draw(canvas);
  // Units 1..4: x 15..36 on row 4 + 15 - 1.
  EXPECT_EQ(canvas.Row(18, 12, 40, kBlack), "...#####################....");
  EXPECT_EQ(canvas.Row(17, 12, 40, kBlack), "............................");
  // The converting part is drawn two rows high.
  field_->SetCompositionConvertingRange(1, 2);
  Canvas converting;
  Draw(converting);
  EXPECT_EQ(converting.Row(17, 12, 40, kBlack), "..........#######...........");
  Zncomposition = ZnFieldComposition();
}

TEST_F(FieldDrawingTest, HGridDrawsALineUnderEachParagraphAndOnDownTheField) {
  field_->SetFlagBits(true, kZnFieldFlagHGrid);
  Show(u"a\nb");
  Canvas canvas;
  Draw(canvas);
  // Each paragraph's bottom row (y 18 and 33), then every 15 below.
  // Each paragraph grows by its grid line: lines below the first (rows
  // 4..20) and the second (21..36), then every last paragraph's height
  // (17) down the field.
  const int32_t last = static_cast<int32_t>(field_->GetView()->NextParagraph()->GetHeight(0));
  EXPECT_EQ(last, 17);
  std::string expected(96, '.');
  for (int y : {20, 36, 36 + last, 36 + 2 * last, 36 + 3 * last}) expected[y - 2] = '#';
  EXPECT_EQ(canvas.Column(100, 2, 98, kRed), expected);
}

TEST_F(FieldDrawingTest, VGridDrawsALineAtEachTabStopAndOnAtTheLastInterval) {
  const uint16_t stops[] = {40, 100};
  field_->SetTabStops(stops, 2);
  field_->SetFlagBits(true, kZnFieldFlagVGrid);
  Show(u"a\tb");
  field_->RecomputeLayout(true);
  Canvas canvas;
  Draw(canvas);
  // Below the text the lines stand at the content's left - 1 + each stop
  // and every 60 after the last.
  EXPECT_EQ(canvas.At(8 - 1 + 40, 60), kRed);
  EXPECT_EQ(canvas.At(8 - 1 + 100, 60), kRed);
  EXPECT_EQ(canvas.At(8 - 1 + 160, 60), kRed);
  EXPECT_EQ(canvas.At(8 + 40, 60), kWhite);
}

TEST_F(FieldDrawingTest, AdjoiningBoxedRunsShowOneFrame) {
  ZnParagraph* ring = fields_test::MakeParagraph({"ab", "cd", "ef"});
  ZnBlock* first = ring->GetBlocks();
  first->SetTextStyleValue(85 | 0x400);
  first->NextBlock()->SetTextStyleValue(85 | 0x400);
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  field_->RecomputeLayout(true);
  Canvas canvas;
  Draw(canvas);
  // One frame from x 7 to 36 over rows ascent above to descent below the
  // baseline (13): rows 3..15; no edge between "ab" and "cd".
  EXPECT_EQ(canvas.Row(3, 4, 40, kRed), "...##############################...");
  EXPECT_EQ(canvas.Row(8, 4, 40, kRed), "...#............................#...");
  EXPECT_EQ(canvas.Row(15, 4, 40, kRed), "...##############################...");
  EXPECT_EQ(canvas.Row(16, 4, 40, kRed), "....................................");
}

TEST_F(FieldDrawingTest, FlaggedRunsInARowShowOneDashedRedLine) {
  ZnParagraph* ring = fields_test::MakeParagraph({"ab", "cd", "ef", "gh"});
  ZnBlock* block = ring->GetBlocks();
  block->SetFlagged(true);
  block->NextBlock()->SetFlagged(true);
  block->NextBlock()->NextBlock()->SetFlagged(true);
  ASSERT_TRUE(field_->SetTextParagraphs(ring, 0, false));
  field_->RecomputeLayout(true);
  Canvas canvas;
  Draw(canvas);
  // Under x 8..50 one pixel below the baseline: red dashes (partly
  // covered where antialiased), none under "gh".
  int red = 0;
  for (int x = 8; x < 50; ++x)
    for (int y = 13; y <= 15; ++y)
      if ((canvas.At(x, y) & 0x00FF0000u) == 0x00FF0000u && (canvas.At(x, y) & 0xFFFFu) != 0xFFFFu) ++red;
  EXPECT_GT(red, 20);
  for (int x = 51; x < 66; ++x) EXPECT_EQ(canvas.At(x, 14), kWhite) << x;
}

TEST_F(FieldDrawingTest, AListFieldFramesItsFocusedLine) {
  Znlookandfeel = 2;
  field_->SetFlagBits(true, kZnFieldFlagListBehavior);
  Show(u"one\ntwo");
  field_->SelectRange(4, 7, true, false);
  field_->ShowCaret(false, false);
  ASSERT_TRUE(Zncaret.shown);
  Canvas canvas;
  Draw(canvas);
  // The second line is hilited across the box and framed in the
  // foreground colour, two pixels in from the text rectangle.
  const ZnRectangle frame = Zncaret.primary;
  EXPECT_EQ(frame.x, 4);
  EXPECT_EQ(frame.width, 192);
  EXPECT_EQ(canvas.At(frame.x, frame.y + 3), kBlack);
  EXPECT_EQ(canvas.At(frame.x + frame.width - 1, frame.y + 3), kBlack);
  EXPECT_EQ(canvas.At(frame.x + 5, frame.y + 3), kBlue);
}

}  // namespace
