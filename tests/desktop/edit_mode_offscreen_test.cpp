// Edit mode in a stack window on the offscreen desktop, worked with the
// desktop's own mouse: with the pointer tool a click selects a button and
// its handles appear in the window, a drag on the bottom-right handle
// resizes it, and a drag on the empty card shows its dashed rubber band
// while the button is held, which goes away with the release.
#include <gtest/gtest.h>

#include <string>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Editing"
on preOpenStack
  set the rect of this stack to 100,100,500,400
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create button "Box"
  set the rect of it to 100,100,180,140
end preOpenStack
on resizeControl
  write "resizeControl" && the rect of the target & return to stdout
end resizeControl
on objectSelectionStarted
  write "objectSelectionStarted" & return to stdout
end objectSelectionStarted
on objectSelectionEnded
  write "objectSelectionEnded" & return to stdout
end objectSelectionEnded
)";

// The window stands at 100,100 of the screen without a frame.
constexpr int kOrigin = 100;

class EditModeOffscreenTest : public StackWindowTest {
 protected:
  EditModeOffscreenTest() : StackWindowTest("Editing", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    Zntool = 16;
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    box_ = card->FindControlByName(kZnObjectTypeButton, ZnNAME("Box"), 0);
    ASSERT_NE(box_, nullptr);
    Pump();
  }
  void TearDown() override {
    Zntool = 1;
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
    StackWindowTest::TearDown();
  }

  // The mouse at the card point.
  void MoveTo(int x, int y) { ZnOffscreenMoveMouse(kOrigin + x, kOrigin + y); }
  // How many pixels of the row from LEFT to RIGHT are black.
  int BlackInRow(int y, int left, int right) {
    int count = 0;
    for (int x = left; x <= right; ++x) count += Pixel(x, y) == 0 ? 1 : 0;
    return count;
  }

  ZnControl* box_ = nullptr;
};

TEST_F(EditModeOffscreenTest, AClickSelectsTheButtonAndItsHandleDragResizesIt) {
  // Just outside the button's bottom-right corner, where its handle goes.
  const uint32_t before = Pixel(182, 142);
  EXPECT_EQ(before, 0xFFFFFFu);
  MoveTo(140, 120);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  Pump();
  ASSERT_NE(box_->GetState() & kZnObjectStateSelected, 0u);
  EXPECT_NE(Pixel(182, 142), 0xFFFFFFu) << "no handle drawn";
  // The handle follows the corner.
  MoveTo(180, 140);
  Pump();
  ZnOffscreenButton(1, true);
  Pump();
  MoveTo(200, 160);
  Pump();
  MoveTo(220, 172);
  Pump();
  ZnOffscreenButton(1, false);
  const std::string written = Pump();
  const ZnRectangle& rect = box_->GetRect();
  EXPECT_EQ(rect.x, 100);
  EXPECT_EQ(rect.y, 100);
  EXPECT_EQ(rect.width, 120);
  EXPECT_EQ(rect.height, 72);
  EXPECT_EQ(written, "resizeControl 100,100,220,172\n");
  // The old handle place is card again, the new corner has one.
  EXPECT_EQ(Pixel(182, 142), 0xFFFFFFu);
  EXPECT_NE(Pixel(222, 174), 0xFFFFFFu);
}

TEST_F(EditModeOffscreenTest, ARubberBandShowsWhileTheButtonIsHeldAndSelectsWhatItMeets) {
  EXPECT_EQ(BlackInRow(250, 250, 350), 0);
  MoveTo(250, 250);
  std::string written = Pump();
  ZnOffscreenButton(1, true);
  written += Pump();
  MoveTo(300, 300);
  written += Pump();
  MoveTo(350, 330);
  written += Pump();
  // Dashes of four: about half of the top edge is black.
  const int black = BlackInRow(250, 250, 350);
  EXPECT_GT(black, 30);
  EXPECT_LT(black, 70);
  EXPECT_EQ(box_->GetState() & kZnObjectStateSelected, 0u);
  // Back over the button.
  MoveTo(150, 130);
  written += Pump();
  EXPECT_NE(box_->GetState() & kZnObjectStateSelected, 0u);
  ZnOffscreenButton(1, false);
  written += Pump();
  EXPECT_EQ(written, "objectSelectionStarted\nobjectSelectionEnded\n");
  EXPECT_EQ(BlackInRow(250, 160, 250), 0);
  EXPECT_NE(box_->GetState() & kZnObjectStateSelected, 0u);
}

}  // namespace
