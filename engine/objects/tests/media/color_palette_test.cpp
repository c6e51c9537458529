// The colour palette: its grid by screen depth, a click that picks the
// cell under the mouse and highlights it (none before the first click, none
// in a copy), the messages of each button and tool (the help tool records
// the press and sends nothing), and what its mouse moves answer.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "objects/color_palette.h"
#include "objects/selection_list.h"
#include "objects_test_support.h"
#include "render/drawing_context.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

constexpr int kSize = 170;
constexpr uint32_t kToolBrowse = 1, kToolHelp = 10, kToolPointer = 16;

class Canvas {
 public:
  Canvas() : pixels_(kSize * kSize, 0xFF123456u), context_(kSize, kSize, kSize * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * kSize + x]; }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

class DepthScreen : public ZnScreen {
 public:
  uint16_t GetDepth() override { return depth; }
  uint16_t depth = 32;
};

class ColorPaletteTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    depth_screen_ = std::make_unique<DepthScreen>();
    Znscreen = depth_screen_.get();
    saved_tool_ = Zntool;
    Zntool = kToolBrowse;
    palette_ = new ZnColorPalette;
    // Cells of 10 × 10 inside a border of 2, which is not shown.
    palette_->SetRectRaw({0, 0, 164, 164});
    palette_->SetBorderWidthRaw(2);
    palette_->SetFlagBits(false, kZnObjectFlagShowBorder);
    palette_->SetId(path().stack->NewObjectId());
    fixture::Place(path().card, palette_);
    fixture::SetScript(palette_, Logged("on mouseDown b\n  put \"down \" & b & \";\" after gLog\nend mouseDown\n"
                                        "on mouseUp b\n  put \"up \" & b & \";\" after gLog\nend mouseUp\n"
                                        "on mouseRelease b\n  put \"release \" & b & \";\" after gLog\n"
                                        "end mouseRelease\n"));
    ASSERT_TRUE(palette_->ParseScript(false, true));
    path().card->Open();
  }
  void TearDown() override {
    Zntool = saved_tool_;
    ObjectsTest::TearDown();
    Znscreen = nullptr;
    depth_screen_.reset();
  }
  // The palette's pixels with the cell of row 2, column 3 checked: its
  // middle always shows its colour; its edge shows it unless highlighted.
  static bool CellHighlighted(ZnColorPalette& palette, uint32_t* r_middle) {
    Canvas canvas;
    palette.DrawClipped(canvas.context(), {0, 0, kSize, kSize});
    *r_middle = canvas.At(37, 27);
    return canvas.At(32, 27) != *r_middle;
  }

  std::unique_ptr<DepthScreen> depth_screen_;
  ZnColorPalette* palette_ = nullptr;
  uint32_t saved_tool_ = 0;
};

TEST_F(ColorPaletteTest, TheGridFollowsTheScreenDepth) {
  struct Row {
    uint16_t depth;
    uint32_t rows, columns;
  };
  for (const Row& row : {Row{1, 1, 2}, Row{2, 2, 2}, Row{4, 4, 4}, Row{6, 8, 8}, Row{8, 16, 16}, Row{24, 16, 16},
                         Row{32, 16, 16}, Row{0, 16, 16}}) {
    SCOPED_TRACE(row.depth);
    depth_screen_->depth = row.depth;
    uint32_t rows = 0, columns = 0;
    ZnColorPalette::GetGrid(&rows, &columns);
    EXPECT_EQ(rows, row.rows);
    EXPECT_EQ(columns, row.columns);
  }
  // Cells take the default palette's colours, black beyond its 256.
  EXPECT_EQ(ZnColorPalette::GetCellColor(35), 0xFF00CC33u);
  EXPECT_EQ(ZnColorPalette::GetCellColor(255), 0xFFFFFFFFu);
  EXPECT_EQ(ZnColorPalette::GetCellColor(300), 0xFF000000u);
}

TEST_F(ColorPaletteTest, ClickingRowTwoColumnThreePicksIndex35AndHighlightsItsCell) {
  uint32_t middle = 0;
  EXPECT_FALSE(CellHighlighted(*palette_, &middle)) << "no cell is highlighted before the first click";
  EXPECT_EQ(middle, 0xFF00CC33u);
  EXPECT_EQ(palette_->GetSelectedColor(), 0u);
  EXPECT_TRUE(palette_->MouseMove(37, 27));
  EXPECT_TRUE(palette_->MouseDown(1));
  EXPECT_EQ(palette_->GetSelectedColor(), ZnColorPalette::GetCellColor(35));
  // Released outside: the palette still sends "mouseUp".
  EXPECT_TRUE(palette_->MouseMove(300, 300));
  EXPECT_TRUE(palette_->MouseUp(1, 0));
  EXPECT_EQ(Log(), "down 1;up 1;");
  EXPECT_TRUE(CellHighlighted(*palette_, &middle));
  EXPECT_EQ(middle, 0xFF00CC33u);
  // The neighbour in the row is not highlighted.
  Canvas canvas;
  palette_->DrawClipped(canvas.context(), {0, 0, kSize, kSize});
  EXPECT_EQ(canvas.At(42, 27), canvas.At(47, 27));

  // The index is taken over the whole rectangle, border and all.
  EXPECT_TRUE(palette_->MouseMove(1, 163));
  EXPECT_TRUE(palette_->MouseDown(1));
  EXPECT_TRUE(palette_->MouseUp(1, 0));
  EXPECT_EQ(palette_->GetSelectedColor(), ZnColorPalette::GetCellColor(15 * 16));
}

TEST_F(ColorPaletteTest, ACopyHighlightsNoCell) {
  palette_->MouseMove(37, 27);
  palette_->MouseDown(1);
  palette_->MouseUp(1, 0);
  ASSERT_NE(palette_->GetSelectedColor(), 0u);
  std::unique_ptr<ZnControl> copy(palette_->Clone(false, 0, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<ZnColorPalette*>(copy.get())->GetSelectedColor(), 0u);
}

TEST_F(ColorPaletteTest, TheHelpToolRecordsThePressAndSendsNothing) {
  // The help tool is in force in any stack.
  Zntool = kToolHelp;
  EXPECT_FALSE(palette_->MouseMove(37, 27)) << "the help tool's moves are not the palette's";
  EXPECT_FALSE(palette_->MouseDown(1));
  EXPECT_NE(palette_->GetState() & kZnObjectStateMousePressed, 0u);
  EXPECT_FALSE(palette_->MouseDown(1)) << "a second press while one is recorded";
  EXPECT_TRUE(palette_->MouseMove(300, 300)) << "outside, a recorded press keeps the mouse";
  EXPECT_FALSE(palette_->MouseUp(1, 0));
  EXPECT_EQ(palette_->GetState() & kZnObjectStateMousePressed, 0u);
  EXPECT_FALSE(palette_->MouseMove(300, 300));
  EXPECT_EQ(palette_->GetSelectedColor(), 0u);
  EXPECT_EQ(Log(), "");
}

TEST_F(ColorPaletteTest, OtherButtonsSendTheirNumbersAndPickNothing) {
  palette_->MouseMove(37, 27);
  for (uint32_t button : {2u, 3u}) {
    EXPECT_TRUE(palette_->MouseDown(button));
    EXPECT_TRUE(palette_->MouseUp(button, 1));
  }
  EXPECT_TRUE(palette_->MouseDown(4));
  EXPECT_TRUE(palette_->MouseUp(4, 0));
  EXPECT_EQ(Log(), "down 2;up 2;down 3;up 3;");
  EXPECT_EQ(palette_->GetSelectedColor(), 0u);
  // Without a press recorded a release is not the palette's.
  EXPECT_FALSE(palette_->MouseUp(1, 0));
}

TEST_F(ColorPaletteTest, ThePointerToolSelectsItAndAHiddenPaletteTakesNoMoves) {
  // Tools other than help need an open, editable stack.
  path().stack->Open();
  path().stack->SetMode(1);
  Zngrid = false;
  Zntool = kToolPointer;
  EXPECT_TRUE(palette_->MouseMove(37, 27));
  EXPECT_TRUE(palette_->MouseDown(1));
  EXPECT_TRUE(palette_->MouseUp(1, 0));
  EXPECT_EQ(palette_->GetSelectedColor(), 0u) << "the pointer tool picks no colour";
  // A handled "mouseDown" keeps the selection as it is; without a handler
  // the press selects the palette.
  EXPECT_EQ(Log(), "down 1;up 1;");
  EXPECT_EQ(palette_->GetState() & kZnObjectStateSelected, 0u);
  auto* plain = new ZnColorPalette;
  plain->SetRectRaw({200, 0, 40, 40});
  plain->SetId(path().stack->NewObjectId());
  fixture::Place(path().card, plain);
  plain->Open();
  EXPECT_TRUE(plain->MouseMove(220, 20));
  EXPECT_TRUE(plain->MouseDown(1));
  EXPECT_TRUE(plain->MouseUp(1, 0));
  EXPECT_NE(plain->GetState() & kZnObjectStateSelected, 0u);
  EXPECT_EQ(plain->GetSelectedColor(), 0u);
  if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
  Zngrid = true;
  Zntool = kToolBrowse;
  path().stack->Close();
  palette_->SetFlagBits(false, kZnObjectFlagVisible);
  EXPECT_FALSE(palette_->MouseMove(37, 27));
}

TEST_F(ColorPaletteTest, APaletteWithoutHeightPicksNothing) {
  palette_->SetRectRaw({0, 0, 164, 0});
  palette_->SetMousePosition(37, 0);
  EXPECT_TRUE(palette_->MouseDown(1));
  EXPECT_TRUE(palette_->MouseUp(1, 0));
  EXPECT_EQ(palette_->GetSelectedColor(), 0u);
  EXPECT_EQ(Log(), "down 1;up 1;");
}

TEST_F(ColorPaletteTest, TheBorderIsDrawnOverTheCellsWhenShown) {
  Canvas plain;
  palette_->DrawClipped(plain.context(), {0, 0, kSize, kSize});
  // Not shown: the band of the border width stays as it was.
  EXPECT_EQ(plain.At(0, 80), 0xFF123456u);
  EXPECT_EQ(plain.At(2, 80), plain.At(5, 80));
  palette_->SetFlagBits(true, kZnObjectFlagShowBorder);
  palette_->SetFlagBits(false, kZnObjectFlagThreeD);
  Canvas bordered;
  palette_->DrawClipped(bordered.context(), {0, 0, kSize, kSize});
  EXPECT_NE(bordered.At(0, 80), 0xFF123456u);
  EXPECT_EQ(bordered.At(0, 80), bordered.At(1, 80));
  EXPECT_EQ(bordered.At(5, 80), plain.At(5, 80)) << "the cells stay inside the border";
}

}  // namespace
