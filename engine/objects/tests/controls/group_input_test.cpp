// The group between its card and its children: focus passed to the
// children, a tab group reached as one stop whose children the arrows walk
// (wrapping), radio buttons kept exclusive by clicks, the hit test, and
// the mouse routed to the child under it or, under the pointer tool, taken
// by the group as one object.
#include <string>

#include "engine/engine_globals.h"
#include "engine/tool_selection.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// Key codes passed as KeyDown's second argument, with kZnEmptyString as the first. The arrows are
// sent straight to the group, while Tab is sent to the card, which owns the walk between its
// controls.
constexpr uint32_t kTab = 0xFF09;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kDown = 0xFF54;

// Each handler notes its message, the object's short name and its first
// parameter.
std::string MouseScript(const std::string& name) {
  // Builds one handler per message. For the name "one", a mouseDown with parameter 1 appends
  // "mouseDown one 1;" to gLog, and a mouseEnter without a parameter appends "mouseEnter one;".
  // Tail supplies the leading space only when there is a parameter, so the expected logs hold no
  // stray blanks.
  std::string script;
  for (const char* message : {"mouseDown", "mouseUp", "mouseEnter", "mouseLeave", "mouseRelease", "focusIn"}) {
    script += std::string("on ") + message + " p\n  put \"" + message + " " + name +
              "\" & Tail(p) & \";\" after gLog\nend " + message + "\n";
  }
  return Logged(script + "function Tail p\n  if p is empty then return empty\n  return \" \" & p\nend Tail\n");
}

// Fixture with one group, "g", on the card. Tests add children to it with AddChild and rivals
// beside it with AddOnCard; rects and mouse points share one coordinate system, so (15, 15) hits a
// child at {10, 10, 20, 20} whether sent to the card or to the group.
class GroupInputTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    group_ = path().AddGroup(path().card, 3000, MouseScript("g"));
    group_->SetNameFromCString("g");
  }
  // The tool and the grouped-select setting are globals that outlive a test, so they are put back
  // here, where a failed ASSERT cannot skip it.
  void TearDown() override {
    Zntool = 1;
    Znselectgroupedcontrols = false;
    ObjectsTest::TearDown();
  }
  // Sets visible and traversal-on explicitly, because the focus walk passes a child that lacks
  // either. A test that wants a child skipped clears one flag afterwards.
  ZnButton* AddChild(ZnGroup* group, uint32_t id, const char* name, const ZnRectangle& rect) {
    ZnButton* button = path().AddButton(group, id, name, MouseScript(name));
    button->SetFlagBits(true, kZnObjectFlagVisible | kZnObjectFlagTraversalOn);
    button->SetRectRaw(rect);
    return button;
  }
  ZnButton* AddOnCard(uint32_t id, const char* name, const ZnRectangle& rect) {
    ZnButton* button = path().AddButton(path().card, id, name, MouseScript(name));
    button->SetFlagBits(true, kZnObjectFlagVisible | kZnObjectFlagTraversalOn);
    button->SetRectRaw(rect);
    return button;
  }
  // Reads the object's own state bit. GetFocusedChild is checked separately because the group
  // remembers its child after FocusOut, when this bit is already clear.
  static bool Focused(ZnObject* object) { return (object->GetState() & kZnObjectStateFocused) != 0; }

  ZnGroup* group_ = nullptr;
};

// Each of the first three children fails exactly one condition of the walk, so FocusNext stays
// false until "last", which meets them all, is added.
TEST_F(GroupInputTest, AGroupWithoutChildrenTakesNoFocusAndNoKeys) {
  path().card->Open();
  EXPECT_FALSE(group_->FocusNext(1));
  EXPECT_FALSE(group_->FocusPrevious(1));
  EXPECT_FALSE(group_->KeyDown(kZnEmptyString, kRight));
  // A disabled, hidden or not traversable child is passed by the walk.
  ZnButton* off = AddChild(group_, 3001, "off", {10, 10, 20, 20});
  off->SetFlagBits(true, kZnObjectFlagDisabled);
  ZnButton* hidden = AddChild(group_, 3002, "hidden", {40, 10, 20, 20});
  hidden->SetFlagBits(false, kZnObjectFlagVisible);
  ZnButton* fixed = AddChild(group_, 3003, "fixed", {70, 10, 20, 20});
  fixed->SetFlagBits(false, kZnObjectFlagTraversalOn);
  EXPECT_FALSE(group_->FocusNext(1));
  ZnButton* last = AddChild(group_, 3004, "last", {100, 10, 20, 20});
  // The card was opened before this child existed, so the child is opened by hand before it is
  // given the focus.
  last->Open();
  EXPECT_TRUE(group_->FocusNext(1));
  group_->FocusIn();
  EXPECT_EQ(group_->GetFocusedChild(), last);
  EXPECT_TRUE(Focused(last));
  EXPECT_TRUE(Focused(group_));
  // Losing the focus remembers the child, which has it again next time.
  group_->FocusOut();
  EXPECT_FALSE(Focused(last));
  EXPECT_FALSE(Focused(group_));
  group_->FocusIn();
  EXPECT_EQ(group_->GetFocusedChild(), last);
  path().card->Close();
}

// Walks one, two, three and back to one with Right, Down, Right, then wraps the other way to three
// with Left. Down steps forward just as Right does.
TEST_F(GroupInputTest, TabGroupArrowsWrapAndTabLeavesForTheCardsNextControl) {
  ZnButton* one = AddChild(group_, 3001, "one", {10, 10, 20, 20});
  ZnButton* two = AddChild(group_, 3002, "two", {40, 10, 20, 20});
  ZnButton* three = AddChild(group_, 3003, "three", {70, 10, 20, 20});
  ZnButton* after = AddOnCard(3100, "after", {10, 100, 20, 20});
  group_->SetFlagBits(true, kZnGroupFlagTabGroupBehavior);
  path().card->Open();
  ASSERT_TRUE(path().card->FocusNext(1));
  // Focus is held at two levels: the card's key focus is the group, and the group in turn names
  // the focused child.
  EXPECT_EQ(ZnControl::From(path().card->GetKeyFocus()->GetObject()), group_);
  EXPECT_EQ(group_->GetFocusedChild(), one);
  EXPECT_TRUE(group_->KeyDown(kZnEmptyString, kRight));
  EXPECT_EQ(group_->GetFocusedChild(), two);
  EXPECT_TRUE(group_->KeyDown(kZnEmptyString, kDown));
  EXPECT_EQ(group_->GetFocusedChild(), three);
  EXPECT_TRUE(group_->KeyDown(kZnEmptyString, kRight));
  EXPECT_EQ(group_->GetFocusedChild(), one);
  EXPECT_TRUE(Focused(one));
  EXPECT_FALSE(Focused(three));
  EXPECT_TRUE(group_->KeyDown(kZnEmptyString, kLeft));
  EXPECT_EQ(group_->GetFocusedChild(), three);
  EXPECT_TRUE(Focused(group_));
  // One stop: a focused tab group refuses the walk, so Tab moves on.
  EXPECT_FALSE(group_->FocusNext(0));
  EXPECT_TRUE(path().card->KeyDown(kZnEmptyString, kTab));
  EXPECT_EQ(ZnControl::From(path().card->GetKeyFocus()->GetObject()), after);
  EXPECT_TRUE(Focused(after));
  EXPECT_FALSE(Focused(three));
  EXPECT_FALSE(Focused(group_));
  path().card->Close();
}

// The counterpart of the tab group: the card's FocusNext(0) is first used up inside the group, one
// to two, and reaches "after" only when no child is left to take it.
TEST_F(GroupInputTest, WithoutTabGroupBehaviorTabWalksTheChildren) {
  ZnButton* one = AddChild(group_, 3001, "one", {10, 10, 20, 20});
  ZnButton* two = AddChild(group_, 3002, "two", {40, 10, 20, 20});
  ZnButton* after = AddOnCard(3100, "after", {10, 100, 20, 20});
  path().card->Open();
  ASSERT_TRUE(path().card->FocusNext(1));
  EXPECT_EQ(group_->GetFocusedChild(), one);
  ASSERT_TRUE(path().card->FocusNext(0));
  EXPECT_EQ(group_->GetFocusedChild(), two);
  EXPECT_TRUE(Focused(two));
  ASSERT_TRUE(path().card->FocusNext(0));
  EXPECT_TRUE(Focused(after));
  EXPECT_FALSE(Focused(two));
  path().card->Close();
}

TEST_F(GroupInputTest, ClickingARadioButtonUnhilitesItsRadioSiblingsOnly) {
  group_->SetFlagBits(true, kZnGroupFlagRadioBehavior);
  ZnButton* one = AddChild(group_, 3001, "one", {10, 10, 20, 20});
  ZnButton* two = AddChild(group_, 3002, "two", {40, 10, 20, 20});
  ZnButton* push = AddChild(group_, 3003, "push", {70, 10, 20, 20});
  for (ZnButton* radio : {one, two}) {
    radio->SetStyle(kZnButtonStyleRadio);
    radio->SetFlagBits(true, kZnButtonFlagAutoHilite);
  }
  // The push button hilites automatically too but has no radio style. It starts hilited so that
  // the test can show the group leaves it alone.
  push->SetFlagBits(true, kZnButtonFlagAutoHilite);
  path().card->Open();
  push->SetHilite(0, kZnHiliteTrue);
  two->SetHilite(0, kZnHiliteTrue);
  EXPECT_EQ(group_->GetHilitedRadioButton(path().card), two);
  ClearLog();
  // The global button state is kept in step with the simulated press: 1 while the button is down,
  // 0 before MouseUp.
  Znbuttonstate = 1;
  // MouseDown carries no position, so this move must come first: it makes "one" the mouse child
  // that the press is then routed to.
  ASSERT_TRUE(group_->MouseMove(15, 15));
  EXPECT_EQ(group_->GetMouseChild(), one);
  ASSERT_TRUE(group_->MouseDown(1));
  Znbuttonstate = 0;
  ASSERT_TRUE(group_->MouseUp(1, 0));
  EXPECT_TRUE(one->GetHilite(0));
  EXPECT_FALSE(two->GetHilite(0));
  EXPECT_TRUE(push->GetHilite(0));
  EXPECT_EQ(group_->GetHilitedRadioButton(path().card), one);
  EXPECT_EQ(Log(), "mouseEnter one;mouseDown one 1;mouseUp one 1;");
  path().card->Close();
}

// The children span 10 to 50 and 30 to 70 on both axes, so (35, 35) lies in both and goes to the
// one added later, while (15, 15) lies only in "below".
TEST_F(GroupInputTest, TheHitTestFindsTheTopChildAndAnOpaqueGroupItself) {
  ZnButton* below = AddChild(group_, 3001, "below", {10, 10, 40, 40});
  ZnButton* above = AddChild(group_, 3002, "above", {30, 30, 40, 40});
  path().card->Open();
  EXPECT_EQ(group_->ContainsPoint(35, 35), above);
  EXPECT_EQ(group_->ContainsPoint(15, 15), below);
  // Inside the group's rect but on no child.
  EXPECT_EQ(group_->ContainsPoint(65, 15), nullptr);
  group_->SetFlagBits(true, kZnGroupFlagOpaque);
  EXPECT_EQ(group_->ContainsPoint(65, 15), group_);
  EXPECT_EQ(group_->ContainsPoint(500, 500), nullptr);
  // The group is still opaque here, yet a rect at (65, 15) does not intersect it: opacity changes
  // ContainsPoint, whereas IntersectsRect goes by the children.
  EXPECT_TRUE(group_->IntersectsRect({35, 35, 1, 1}));
  EXPECT_FALSE(group_->IntersectsRect({65, 15, 1, 1}));
  // A disabled child lets the point through to the one beneath it; a disabled group hides its
  // children from the hit test altogether.
  above->SetFlagBits(true, kZnObjectFlagDisabled);
  EXPECT_EQ(group_->ContainsPoint(35, 35), below);
  group_->SetFlagBits(true, kZnObjectFlagDisabled);
  EXPECT_EQ(group_->ContainsPoint(15, 15), nullptr);
  path().card->Close();

  ZnGroup* empty = path().AddGroup(path().card, 3200, "");
  empty->SetFlagBits(true, kZnObjectFlagVisible);
  empty->SetRectRaw({200, 200, 20, 20});
  EXPECT_FALSE(empty->IntersectsRect({205, 205, 1, 1}));
  // With the pointer tool and the stack in mode 1, a group without children is hit by its own
  // rect, 200 to 220 on both axes. Under the ordinary tool the same query found nothing.
  Zntool = 16;
  path().stack->Open();
  path().stack->SetMode(1);
  EXPECT_TRUE(empty->IntersectsRect({205, 205, 1, 1}));
  path().stack->Close();
}

TEST_F(GroupInputTest, TheMouseEntersAndLeavesTheChildrenItCrosses) {
  AddChild(group_, 3001, "one", {10, 10, 20, 20});
  AddChild(group_, 3002, "two", {40, 10, 20, 20});
  path().card->Open();
  ClearLog();
  // The moves go through the card so that leaving the group is covered too. The third stays inside
  // "two" and logs nothing; the last hits no control, so the card returns false.
  EXPECT_TRUE(path().card->MouseMove(15, 15));
  EXPECT_TRUE(path().card->MouseMove(45, 15));
  EXPECT_TRUE(path().card->MouseMove(46, 16));
  EXPECT_FALSE(path().card->MouseMove(300, 300));
  // The group enters its children; leaving the last forgets the group's
  // mouse state without a message.
  EXPECT_EQ(Log(), "mouseEnter one;mouseLeave one;mouseEnter two;mouseLeave two;");
  EXPECT_EQ(group_->GetMouseChild(), nullptr);
  path().card->Close();
}

TEST_F(GroupInputTest, UnderThePointerToolTheGroupTakesPressesAsOneObject) {
  ZnButton* child = AddChild(group_, 3001, "child", {10, 10, 20, 20});
  path().stack->Open();
  path().stack->SetMode(1);
  Zntool = 16;
  path().card->Open();
  // One move serves all the presses below: the child is recorded as the mouse child even while the
  // group takes the press for itself.
  ASSERT_TRUE(group_->MouseMove(15, 15));
  EXPECT_EQ(group_->GetMouseChild(), child);
  ClearLog();
  EXPECT_TRUE(group_->MouseDown(3));
  EXPECT_TRUE(group_->MouseUp(3, 0));
  EXPECT_EQ(Log(), "mouseDown g 3;mouseUp g 3;");
  // Selecting grouped controls one by one lets the child have them.
  Znselectgroupedcontrols = true;
  ClearLog();
  EXPECT_TRUE(group_->MouseDown(3));
  EXPECT_TRUE(group_->MouseUp(3, 0));
  EXPECT_EQ(Log(), "mouseDown child 3;mouseUp child 3;");
  // The group's own flag outranks the global setting, which is still true, so the press goes back
  // to the group.
  group_->SetFlagBits(true, kZnGroupFlagNoGroupedSelect);
  ClearLog();
  EXPECT_TRUE(group_->MouseDown(3));
  EXPECT_EQ(Log(), "mouseDown g 3;");
  path().card->Close();
  path().stack->Close();
}

}  // namespace
