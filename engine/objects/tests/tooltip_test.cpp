// The tooltip: arming after the delay, opening only for a focused stack,
// its size from its lines, staying while the mouse moves and closing once
// it rested for the display time; with a test double control as target
// and a clock of the test's own.
#include <string>
#include <vector>

#include "fixed_test_font.h"
#include "objects/card.h"
#include "objects/tooltip.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;

double g_now = 0.0;
double TestClock(void*) { return g_now; }

class TooltipTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    g_now = 100.0;
    ZnScreenSetClock(&TestClock, nullptr);
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    tooltip_ = new ZnTooltip();
    target_ = path().button;
    target_->SetRectRaw(ZnRectangle{10, 10, 50, 20});
    path().stack->SetStateBits(true, kZnStackStateFocused);
  }
  void TearDown() override {
    if (tooltip_->IsOpen()) tooltip_->Close();
    delete tooltip_;
    font_.reset();
    ZnScreenSetClock(nullptr, nullptr);
    ObjectsTest::TearDown();
  }
  // The tooltip's pending messages as "name@milliseconds after 100 s".
  std::vector<std::string> Pending() {
    std::vector<std::string> pending;
    ZnPendingMessages& messages = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < messages.Count(); ++i) {
      ZnPendingMessageInfo info;
      if (!messages.GetInfo(i, &info) || info.target != tooltip_) continue;
      pending.push_back(AsciiText(ZnNameGetString(info.name)) + "@" +
                        std::to_string(static_cast<int>((info.time - 100.0) * 1000.0 + 0.5)));
    }
    return pending;
  }
  void SetTip(const char* text) {
    Held tip(MakeString(text));
    tooltip_->SetTip(static_cast<ZnStringRef>(tip.get()));
  }
  using Lines = std::vector<std::string>;

  std::unique_ptr<fixture::FixedTestFontScope> font_;
  ZnTooltip* tooltip_ = nullptr;
  ZnControl* target_ = nullptr;
};

TEST_F(TooltipTest, TheSameTextTwiceKeepsTheDelayAndANewTextRestartsIt) {
  EXPECT_EQ(AsciiText(ZnNameGetString(tooltip_->GetName())), "Tool Tip");
  SetTip("Save");
  EXPECT_EQ(Pending(), (Lines{"internal@500"}));
  g_now = 100.2;
  SetTip("Save");
  EXPECT_EQ(Pending(), (Lines{"internal@500"}));
  SetTip("Save all");
  EXPECT_EQ(Pending(), (Lines{"internal@700"}));
  // Clearing cancels it; clearing again does nothing.
  tooltip_->ClearTip();
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(ZnStringGetLength(tooltip_->GetTip()), 0u);
  tooltip_->ClearTip();
}

TEST_F(TooltipTest, WithToolTipDelayZeroNoTipIsArmed) {
  Zntooltipdelay = 0;
  SetTip("Save");
  tooltip_->MouseAt(20, 20, target_);
  EXPECT_TRUE(Pending().empty());
  EXPECT_FALSE(tooltip_->IsOpen());
}

TEST_F(TooltipTest, ATipOpensOnlyOverItsTargetInAStackThatHasTheFocus) {
  SetTip("Save");
  tooltip_->MouseAt(20, 20, target_);
  path().stack->SetStateBits(false, kZnStackStateFocused);
  tooltip_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  EXPECT_FALSE(tooltip_->IsOpen());
  path().stack->SetStateBits(true, kZnStackStateFocused);
  tooltip_->MouseAt(80, 20, target_);  // no longer over the target
  tooltip_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  EXPECT_FALSE(tooltip_->IsOpen());
  tooltip_->MouseAt(20, 20, target_);
  tooltip_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  EXPECT_TRUE(tooltip_->IsOpen());
  EXPECT_TRUE(tooltip_->IsShown());
  EXPECT_EQ(tooltip_->GetMode(), kZnStackModeTooltip);
  // A target that goes away is forgotten.
  tooltip_->ForgetTarget(target_);
  EXPECT_EQ(tooltip_->GetTarget(), nullptr);
}

TEST_F(TooltipTest, ATwoLineTipIsEightWiderThanItsWiderLineAndTwoLinesPlusSixHigh) {
  SetTip("ab\nabcd");
  tooltip_->MouseAt(20, 20, target_);
  tooltip_->Show();
  ASSERT_TRUE(tooltip_->IsOpen());
  // 7 pixels a character; lines of ascent 10 and descent 3.
  EXPECT_EQ(tooltip_->GetRect().width, 4 * 7 + 8);
  EXPECT_EQ(tooltip_->GetRect().height, 2 * (10 + 3) + 6);
}

TEST_F(TooltipTest, AnOpenTipStaysForTheDisplayTimeAfterTheLastMove) {
  SetTip("Save");
  tooltip_->MouseAt(20, 20, target_);
  tooltip_->Show();
  ASSERT_TRUE(tooltip_->IsOpen());
  tooltip_->MouseAt(21, 20, target_);
  EXPECT_EQ(Pending(), (Lines{"internal2@5000"}));
  g_now = 103.0;
  tooltip_->MouseAt(22, 20, target_);
  EXPECT_EQ(Pending(), (Lines{"internal2@8000"}));
  tooltip_->DeliverPendingMessage(ZnNAME("internal2"), nullptr);
  EXPECT_FALSE(tooltip_->IsOpen());
  // Shown once for this text: moving again does not arm it.
  tooltip_->MouseAt(23, 20, target_);
  EXPECT_TRUE(Pending().empty());
}

// A key pressed on a card or the stack's window made an icon: the tip goes,
// armed or open.
TEST_F(TooltipTest, AKeyOrIconifyingTheStackHidesTheTip) {
  ASSERT_EQ(ZnTooltipGet(), tooltip_);
  SetTip("Save");
  ASSERT_EQ(Pending(), (Lines{"internal@500"}));
  path().card->KeyDown(ZnSTR("a"), 'a');
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(ZnStringGetLength(tooltip_->GetTip()), 0u);
  // Open, then iconified.
  SetTip("Save");
  tooltip_->MouseAt(20, 20, target_);
  tooltip_->Show();
  ASSERT_TRUE(tooltip_->IsOpen());
  path().stack->Iconify();
  EXPECT_FALSE(tooltip_->IsOpen());
  EXPECT_FALSE(tooltip_->IsShown());
  EXPECT_EQ(ZnStringGetLength(tooltip_->GetTip()), 0u);
  EXPECT_TRUE(Pending().empty());
  // An iconified stack iconified again leaves a new tip alone.
  SetTip("Open");
  path().stack->Iconify();
  EXPECT_EQ(Pending(), (Lines{"internal@500"}));
}

}  // namespace
