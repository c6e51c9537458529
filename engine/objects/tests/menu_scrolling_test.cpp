// A menu taller than its window scrolls while the pointer rests in an
// arrow zone: by the height of the first item every "repeatRate" inside
// the window and every "syncRate" beyond it, down to the last item's
// bottom at the window's and up to the top, with no item tracking the
// pointer meanwhile; test double items and a clock of the test's own.
#include <string>
#include <vector>

#include "objects/card.h"
#include "objects/stack.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;

double g_now = 0.0;
double TestClock(void*) { return g_now; }

class MenuScrollingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MakeScreen();
    g_now = 100.0;
    ZnScreenSetClock(&TestClock, nullptr);
    stack_ = path().stack;
    card_ = path().card;
    // Ten items 20 high (the fixture's button is the first) in a window
    // 50 high: the menu is 200 high.
    path().button->SetRectRaw(ZnRectangle{0, 0, 100, 20});
    for (uint32_t i = 1; i < 10; ++i)
      path().AddControl(card_, 1100 + i, "")->SetRectRaw(ZnRectangle{0, static_cast<int16_t>(20 * i), 100, 20});
    stack_->SetRectRaw(ZnRectangle{0, 0, 100, 50});
    stack_->SetMenuStack(true);
    stack_->SetMenuHeight(200);
    stack_->Open();
  }
  void TearDown() override {
    stack_->Close();
    ZnScreenSetClock(nullptr, nullptr);
    ObjectsTest::TearDown();
  }
  // The stack's pending messages as "name@milliseconds after 100 s".
  std::vector<std::string> Pending() {
    std::vector<std::string> pending;
    ZnPendingMessages& messages = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < messages.Count(); ++i) {
      ZnPendingMessageInfo info;
      if (!messages.GetInfo(i, &info) || info.target != stack_) continue;
      pending.push_back(AsciiText(ZnNameGetString(info.name)) + "@" +
                        std::to_string(static_cast<int>((info.time - 100.0) * 1000.0 + 0.5)));
    }
    return pending;
  }
  // The pending step, delivered as the screen would.
  void Step() {
    Znscreen->PendingMessages().CancelMessagesForObject(stack_, nullptr, nullptr);
    stack_->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  }
  int16_t FirstItemTop() const { return path_->button->GetRect().y; }
  using Lines = std::vector<std::string>;

  ZnStack* stack_ = nullptr;
  ZnCard* card_ = nullptr;
};

TEST_F(MenuScrollingTest, TheBottomZoneScrollsDownSlowlyThenFastAndStopsAtTheLastItem) {
  // Inside the bottom 16 pixels: one step at once, the next after 50 ms.
  stack_->MouseMove(50, 40);
  EXPECT_EQ(stack_->GetMenuScrollState(), 4);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -20);
  EXPECT_EQ(FirstItemTop(), -20);
  EXPECT_EQ(Pending(), (Lines{"internal@50"}));
  // No item tracks the pointer while the menu scrolls.
  EXPECT_EQ(card_->GetMouseFocus(), nullptr);
  // Below the window: the running scroll goes fast, without a step of
  // its own.
  stack_->MouseMove(50, 60);
  EXPECT_EQ(stack_->GetMenuScrollState(), 6);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -20);
  Step();
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -40);
  EXPECT_EQ(Pending(), (Lines{"internal@20"}));
  EXPECT_EQ(card_->GetMouseFocus(), nullptr);
  // Steps of 20 to -140, then the last 10: the last item's bottom meets
  // the window's and scrolling stops.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -140);
  Step();
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -150);
  EXPECT_EQ(stack_->GetMenuScrollState(), 0);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(FirstItemTop() + 200, 50);
  // At the end the bottom zone scrolls no further.
  stack_->MouseMove(50, 45);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -150);
  EXPECT_EQ(stack_->GetMenuScrollState(), 0);
}

TEST_F(MenuScrollingTest, TheTopZoneScrollsUpAndStopsAtTheTop) {
  stack_->MouseMove(50, 40);
  for (int i = 0; i < 7; ++i) Step();
  ASSERT_EQ(stack_->GetMenuScrollOffset(), -150);
  // Within 8 pixels of the top: slowly; above the window: fast.
  stack_->MouseMove(50, 5);
  EXPECT_EQ(stack_->GetMenuScrollState(), 3);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -130);
  EXPECT_EQ(Pending(), (Lines{"internal@50"}));
  stack_->MouseMove(50, -3);
  EXPECT_EQ(stack_->GetMenuScrollState(), 5);
  Step();
  EXPECT_EQ(Pending(), (Lines{"internal@20"}));
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -10);
  Step();
  EXPECT_EQ(stack_->GetMenuScrollOffset(), 0);
  EXPECT_EQ(FirstItemTop(), 0);
  EXPECT_EQ(stack_->GetMenuScrollState(), 0);
  EXPECT_TRUE(Pending().empty());
  // Unscrolled, the top zone does nothing.
  stack_->MouseMove(50, 2);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), 0);
}

TEST_F(MenuScrollingTest, LeavingTheZonesStopsTheScrollAndItemsTrackThePointerAgain) {
  stack_->MouseMove(50, 40);
  ASSERT_EQ(Pending(), (Lines{"internal@50"}));
  stack_->MouseMove(50, 25);
  EXPECT_EQ(stack_->GetMenuScrollState(), 0);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(stack_->GetMenuScrollOffset(), -20);
  // The item now under the pointer: the third, at 40 .. 60 less 20.
  ASSERT_NE(card_->GetMouseFocus(), nullptr);
  EXPECT_EQ(card_->GetMouseFocus()->GetObject()->GetRect().y, 20);
  // A menu that fits its window never scrolls.
  stack_->SetMenuHeight(50);
  stack_->ScrollMenu(20, false);
  EXPECT_EQ(stack_->GetMenuScrollOffset(), 0);
  stack_->MouseMove(50, 45);
  EXPECT_EQ(stack_->GetMenuScrollState(), 0);
  EXPECT_TRUE(Pending().empty());
}

}  // namespace
