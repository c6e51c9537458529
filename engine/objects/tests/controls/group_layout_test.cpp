// The group's layout: the rect that follows its visible children (margins,
// border, hidden children), a locked location, scrolling clamped to the
// children and unbounded, the places of the group's scrollbars, and moving
// and resizing with the children.
#include <tuple>

#include "objects/button.h"
#include "objects/group.h"
#include "objects/scrollbar.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;

// Takes plain ints so that callers can pass sums such as rect.x + 10 without casting to the
// narrower field types. Each field is checked on its own, so a failure shows which one is off.
void ExpectRect(const ZnRectangle& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

// Fixture with a group holding one visible child at {100, 100, 50, 20}. No layout is run in SetUp,
// so tests call ComputeMinRect themselves when they need a settled rect. The script handlers let
// tests add and remove both scrollbars through the group's properties.
class GroupLayoutTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    group_ = path().AddGroup(path().card, 2000,
                             "on makeBars\n  set the hScrollbar of me to true\n  set the vScrollbar of me to true\n"
                             "end makeBars\n"
                             "on dropBars\n  set the hScrollbar of me to false\n  set the vScrollbar of me to false\n"
                             "end dropBars\n");
    child_ = AddChild(2001, {100, 100, 50, 20});
  }
  ZnButton* AddChild(uint32_t id, const ZnRectangle& rect) {
    ZnButton* child = path().AddButton(group_, id, nullptr);
    child->SetFlagBits(true, kZnObjectFlagVisible);
    child->SetRectRaw(rect);
    return child;
  }

  ZnGroup* group_ = nullptr;
  ZnButton* child_ = nullptr;
};

TEST_F(GroupLayoutTest, RectFollowsTheVisibleChildrenWithMarginsAndBorder) {
  // Returns whether the rect changed, so the repeated call below returns false. The default margin
  // of 4 on each side gives x 100 - 4 = 96, width 50 + 8 = 58 and height 20 + 8 = 28.
  EXPECT_TRUE(group_->ComputeMinRect(false));
  ExpectRect(group_->GetChildrenBox(), 96, 96, 58, 28);
  ExpectRect(group_->GetRect(), 96, 96, 58, 28);
  EXPECT_FALSE(group_->ComputeMinRect(false));

  group_->SetFlagBits(true, kZnGroupFlagShowBorder);
  group_->SetBorderWidthRaw(2);
  EXPECT_TRUE(group_->ComputeMinRect(false));
  // The border of 2 is added outside the margins: 96 - 2 = 94 and 58 + 4 = 62. The content rect
  // stays where it was.
  ExpectRect(group_->GetRect(), 94, 94, 62, 32);
  ExpectRect(group_->GetContentRect(), 96, 96, 58, 28);
}

TEST_F(GroupLayoutTest, OnlyHiddenChildrenLeaveTheMarginsAtTheStartPoint) {
  group_->ComputeMinRect(false);
  child_->SetFlagBits(false, kZnObjectFlagVisible);
  group_->SetLeftMargin(3);
  group_->SetRightMargin(5);
  group_->SetTopMargin(2);
  group_->SetBottomMargin(6);
  // The start point is the old top-left inside the margins.
  ExpectRect(group_->GetRect(), 96, 96, 8, 8);
  ExpectRect(group_->GetChildrenBox(), 96, 96, 8, 8);
}

TEST_F(GroupLayoutTest, LockedLocationKeepsTheRectWhenAChildLiesOutside) {
  group_->ComputeMinRect(false);
  group_->SetFlagBits(true, kZnGroupFlagLockLocation);
  AddChild(2002, {300, 300, 40, 40});
  // False means only that the rect stayed; the children box is still recomputed. It now reaches
  // from 100 - 4 = 96 to 340 + 4 = 344, hence 248.
  EXPECT_FALSE(group_->ComputeMinRect(false));
  ExpectRect(group_->GetRect(), 96, 96, 58, 28);
  ExpectRect(group_->GetChildrenBox(), 96, 96, 248, 248);
}

TEST_F(GroupLayoutTest, HorizontalScrollIsClampedToTheChildrenUnlessUnbounded) {
  // Without the lock, ComputeMinRect would fit the rect to the child and leave nothing to scroll.
  group_->SetFlagBits(true, kZnGroupFlagLockLocation);
  group_->SetRectRaw({0, 0, 200, 100});
  child_->SetRectRaw({4, 4, 292, 20});
  group_->ComputeMinRect(false);
  ExpectRect(group_->GetChildrenBox(), 0, 0, 300, 28);

  // The box is 300 wide and the content 200, so the scroll stops at 100. Scrolling shifts the
  // child's own rect: 4 - 100 = -96.
  EXPECT_TRUE(group_->HScroll(1000, false));
  EXPECT_EQ(group_->GetHScroll(), 100);
  EXPECT_EQ(child_->GetRect().x, -96);
  EXPECT_TRUE(group_->HScroll(-5000, false));
  EXPECT_EQ(group_->GetHScroll(), 0);
  EXPECT_EQ(child_->GetRect().x, 4);

  group_->SetFlagBits(true, kZnGroupFlagUnboundedHScroll);
  EXPECT_TRUE(group_->HScroll(1000, false));
  EXPECT_EQ(group_->GetHScroll(), 1000);
  EXPECT_EQ(child_->GetRect().x, -996);
  // Vertically the scroll stays bounded: the children box is shorter than
  // the content.
  EXPECT_TRUE(group_->VScroll(50, false));
  EXPECT_EQ(group_->GetVScroll(), 0);
}

TEST_F(GroupLayoutTest, ScrollbarPairStopsShortOfTheCorner) {
  group_->SetFlagBits(true, kZnGroupFlagLockLocation);
  group_->SetRectRaw({10, 30, 200, 100});
  group_->SendMessage(ZnNAME("makeBars"));
  ASSERT_NE(group_->GetHScrollbar(), nullptr);
  ASSERT_NE(group_->GetVScrollbar(), nullptr);
  group_->LayoutScrollbars();
  // The bars are 20 thick, and each runs one pixel into the other: the horizontal one is 200 - 20
  // + 1 = 181 wide and ends on column 190, where the vertical one begins. The content rect loses
  // the full 20 both ways.
  ExpectRect(group_->GetHScrollbar()->GetRect(), 10, 110, 181, 20);
  ExpectRect(group_->GetVScrollbar()->GetRect(), 190, 30, 20, 81);
  ExpectRect(group_->GetContentRect(), 10, 30, 180, 80);
}

TEST_F(GroupLayoutTest, ABoundedGroupWithoutANameKeepsItsScrollAsItsBarsComeAndGo) {
  group_->ComputeMinRect(false);
  group_->SetGroupBits(true, kZnGroupBitClipsToRect);
  // At 80 by 60 the rect is larger than the children box of 58 by 28, so there is nothing to
  // scroll and the child must be back at its place after the bars are gone.
  group_->SetRectRaw({96, 96, 80, 60});
  path().card->Open();
  group_->SendMessage(ZnNAME("makeBars"));
  EXPECT_EQ(group_->GetHScroll(), 0);
  EXPECT_EQ(group_->GetVScroll(), 0);
  group_->SendMessage(ZnNAME("dropBars"));
  EXPECT_EQ(group_->GetHScrollbar(), nullptr);
  EXPECT_EQ(group_->GetVScroll(), 0);
  ExpectRect(child_->GetRect(), 100, 100, 50, 20);
  path().card->Close();
}

TEST_F(GroupLayoutTest, MovingTakesTheChildrenAlongAndATopLeftResizeLeavesThem) {
  ZnButton* other = AddChild(2002, {160, 130, 10, 10});
  group_->ComputeMinRect(false);
  ZnRectangle rect = group_->GetRect();
  // Same size at a new origin counts as a move, so the children and their box shift by 10 and 5.
  // The casts are needed because the sums are ints, which braces do not narrow implicitly.
  group_->SetRect({static_cast<int16_t>(rect.x + 10), static_cast<int16_t>(rect.y + 5), rect.width, rect.height});
  ExpectRect(child_->GetRect(), 110, 105, 50, 20);
  ExpectRect(other->GetRect(), 170, 135, 10, 10);
  ExpectRect(group_->GetChildrenBox(), rect.x + 10, rect.y + 5, rect.width, rect.height);

  // The same right and bottom edges: the top-left handle was dragged.
  rect = group_->GetRect();
  // The rect goes from {106, 101, 78, 48} to {86, 91, 98, 58}; the right edge stays at 184 and the
  // bottom at 149, so the children stay put.
  group_->SetRect({static_cast<int16_t>(rect.x - 20), static_cast<int16_t>(rect.y - 10),
                   static_cast<uint16_t>(rect.width + 20), static_cast<uint16_t>(rect.height + 10)});
  ExpectRect(child_->GetRect(), 110, 105, 50, 20);
  ExpectRect(other->GetRect(), 170, 135, 10, 10);
}

}  // namespace
