// How a control decides its layer mode, and which rectangles of its
// stack's window a change dirties, with a test double control that writes
// down the rectangles it hands its stack.
#include <string>
#include <vector>

#include "objects/stack.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;

// Gives a rectangle as "x,y,width,height", so that the expectations compare plain strings and a
// failed one prints the numbers.
std::string Text(const ZnRectangle& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
         std::to_string(rect.height);
}

// Every rectangle that reaches the stack, from this control or from a
// group it lies in.
std::vector<std::string>* g_dirty = nullptr;

// Overrides the call through which a rectangle leaves a control. It does not call the base, so a
// rectangle stops here and is only written down. The override writes through g_dirty without a
// check, so controls of this type may dirty things only between the fixture's SetUp and TearDown.
class DirtyingControl : public fixture::Control {
 public:
  explicit DirtyingControl(uint32_t type = kZnObjectTypeButton) : fixture::Control(type) {}
  void DirtyStackRect(const ZnRectangle& rect) override { g_dirty->push_back(Text(rect)); }
};

// Owns the list that the controls write to. Add must leave that list empty: the hiding test
// expects exactly one entry without clearing first.
class ControlRedrawTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    g_dirty = &dirty_;
  }
  void TearDown() override {
    g_dirty = nullptr;
    ObjectsTest::TearDown();
  }
  // An open control placed on the owner, at the rectangle.
  DirtyingControl* Add(ZnObject* owner, const ZnRectangle& rect, uint32_t type = kZnObjectTypeButton) {
    // The tests close the control they get back but do not delete it, unlike the children that the
    // clipping test makes by hand.
    auto* control = new DirtyingControl(type);
    fixture::Place(owner, control);
    control->SetRectRaw(rect);
    control->Open();
    return control;
  }
  std::vector<std::string> dirty_;
  ZnExecContext context_;
};

TEST_F(ControlRedrawTest, TheEffectiveLayerModeFollowsTheRequestTheInkAndTheLook) {
  // A row's flags_off bits are cleared before its flags_on bits are set. A bit named in neither
  // keeps what the constructor gave it, which is why the group rows spell out both opaque and
  // border.
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t requested;
    uint32_t ink;
    uint32_t flags_on;
    uint32_t flags_off;
    uint32_t effective;
  };
  constexpr uint32_t kOpaque = kZnObjectFlagOpaque;
  constexpr uint32_t kBorder = kZnObjectFlagShowBorder;
  const Case cases[] = {
      {"static srcCopy", kZnObjectTypeButton, kZnLayerModeStatic, 3, 0, 0, kZnLayerModeStatic},
      {"static blendSrcOver", kZnObjectTypeButton, kZnLayerModeStatic, 29, 0, 0, kZnLayerModeStatic},
      {"static blendMultiply", kZnObjectTypeButton, kZnLayerModeStatic, 39, 0, 0, kZnLayerModeDynamic},
      {"dynamic", kZnObjectTypeField, kZnLayerModeDynamic, 3, 0, 0, kZnLayerModeDynamic},
      {"scrolling button", kZnObjectTypeButton, kZnLayerModeScrolling, 3, 0, 0, kZnLayerModeDynamic},
      {"scrolling plain group", kZnObjectTypeGroup, kZnLayerModeScrolling, 3, 0, kOpaque | kBorder,
       kZnLayerModeScrolling},
      {"scrolling bordered group", kZnObjectTypeGroup, kZnLayerModeScrolling, 3, kBorder, 0, kZnLayerModeDynamic},
      {"container opaque group", kZnObjectTypeGroup, kZnLayerModeContainer, 3, kOpaque, kBorder,
       kZnLayerModeStatic},
      {"container plain group", kZnObjectTypeGroup, kZnLayerModeContainer, 3, 0, kOpaque | kBorder,
       kZnLayerModeContainer},
  };
  for (const Case& test : cases) {
    fixture::Control control(test.type);
    control.ChangeFlags(false, test.flags_off);
    control.ChangeFlags(true, test.flags_on);
    control.SetInk(context_, test.ink);
    control.SetRequestedLayerMode(test.requested);
    // Asked with false first, while nothing has been committed yet, then with true, which also
    // commits the layer bits. Both must give the same mode. For example, a static request stays
    // static with inks 3 and 29 but turns dynamic with 39, and a scrolling request turns dynamic
    // as soon as the group has a border.
    EXPECT_EQ(control.ComputeLayerMode(false), test.effective) << test.what;
    EXPECT_EQ(control.ComputeLayerMode(true), test.effective) << test.what;
    // Only the dynamic and scrolling results go with a sprite; static and container controls have
    // none. This is read after the committing call.
    const bool sprite = test.effective == kZnLayerModeDynamic || test.effective == kZnLayerModeScrolling;
    EXPECT_EQ(control.OwnsSprite(), sprite) << test.what;
  }
}

TEST_F(ControlRedrawTest, TheLayerBitsSayWhatTheControlPaints) {
  // A plain group that is opaque and has a back colour of its own paints
  // all of itself and is unadorned.
  fixture::Control group(kZnObjectTypeGroup);
  group.ChangeFlags(false, kZnObjectFlagShowBorder);
  group.ChangeFlags(true, kZnObjectFlagOpaque);
  ASSERT_TRUE(group.SetColor(1, ZnColor{1, 2, 3, 0}, nullptr));
  group.ComputeLayerMode(true);
  // The mask 0x1E keeps bits 1 to 4. The sum must be 0x0A, so 0x04 and 0x10 have to be clear as
  // well.
  EXPECT_EQ(group.GetLayerAttributes() & 0x1E, 0x02 | 0x08);
  // A dynamic button showing only its icon is a plain sprite.
  fixture::Control button(kZnObjectTypeButton);
  button.ChangeFlags(false, kZnObjectFlagShowBorder | kZnObjectFlagOpaque);
  button.ChangeFlags(true, 0x20000);
  // The focus border is turned off along with the border and opaque flags, so that none of the
  // three adds to the icon.
  button.SetShowFocusBorder(context_, false);
  button.SetRequestedLayerMode(kZnLayerModeDynamic);
  button.ComputeLayerMode(true);
  EXPECT_EQ(button.GetLayerAttributes() & 0x1E, 0x04 | 0x08 | 0x10);
  // Committed bits stay until something marks them again.
  button.ChangeFlags(true, kZnObjectFlagShowBorder);
  button.ComputeLayerMode(true);
  EXPECT_EQ(button.GetLayerAttributes() & 0x1E, 0x04 | 0x08 | 0x10);
  // Without this mark the new border goes unnoticed, as the check before shows. With it the next
  // commit works the bits out afresh, and the border takes away 0x04 and 0x08: 0x1C becomes 0x10.
  button.MarkLayerChanged();
  button.ComputeLayerMode(true);
  EXPECT_EQ(button.GetLayerAttributes() & 0x1E, 0x10);
  button.ResetLayerAttributes();
  EXPECT_EQ(button.GetLayerAttributes() & 0x1E, 0);
  EXPECT_EQ(button.GetLayerId(), 0u);
}

TEST_F(ControlRedrawTest, HidingDirtiesTheOldVisibleRectangleAndShowingTheNewOne) {
  DirtyingControl* control = Add(path().card, ZnRectangle{10, 20, 30, 40});
  control->SetVisible(context_, 0, false);
  EXPECT_EQ(dirty_, (std::vector<std::string>{"10,20,30,40"}));
  dirty_.clear();
  // Moving the hidden control adds no entry: the list after showing it holds the new rectangle
  // alone.
  control->SetRectRaw(ZnRectangle{50, 60, 5, 6});
  control->SetVisible(context_, 0, true);
  EXPECT_EQ(dirty_, (std::vector<std::string>{"50,60,5,6"}));
  dirty_.clear();
  // Setting it again changes nothing; a whole redraw dirties it all.
  control->SetVisible(context_, 0, true);
  EXPECT_TRUE(dirty_.empty());
  control->RedrawAll();
  // RedrawIfVisible passes on the part it is given, here 2 by 2 inside the control, where
  // RedrawAll passes the whole rectangle. The list also fixes their order.
  control->RedrawIfVisible(ZnRectangle{51, 61, 2, 2});
  EXPECT_EQ(dirty_, (std::vector<std::string>{"50,60,5,6", "51,61,2,2"}));
  control->Close();
}

TEST_F(ControlRedrawTest, HiddenOrClosedControlsDirtyNothingEvenWithASprite) {
  DirtyingControl* sprite = Add(path().card, ZnRectangle{0, 0, 10, 10});
  sprite->SetRequestedLayerMode(kZnLayerModeDynamic);
  sprite->ComputeLayerMode(true);
  sprite->SetVisible(context_, 0, false);
  dirty_.clear();
  // Without a sprite the checks below would say nothing about the case in the test's name.
  ASSERT_TRUE(sprite->OwnsSprite());
  sprite->RedrawAll();
  sprite->RedrawIfVisible(ZnRectangle{1, 1, 2, 2});
  EXPECT_TRUE(dirty_.empty());
  // Shown by the stack's showInvisibles, the hidden control dirties again.
  path().stack->SetShowInvisibles(1);
  sprite->RedrawAll();
  EXPECT_EQ(dirty_, (std::vector<std::string>{"0,0,10,10"}));
  path().stack->SetShowInvisibles(0);
  sprite->Close();
  dirty_.clear();
  // The control is now flagged visible but closed. Being closed is enough to keep both this change
  // and the redraw after it from dirtying anything.
  sprite->SetVisible(context_, 0, true);
  sprite->RedrawAll();
  EXPECT_TRUE(dirty_.empty());
}

TEST_F(ControlRedrawTest, GroupsClipWhatTheirChildrenDirtyAndAScrollingGroupTakesOver) {
  // Groups of the test's own (their rectangles stay as set), each with one
  // child inside.
  auto child_of = [](ZnObject* group, const ZnRectangle& rect) {
    // The child is only given a parent and is not placed in the group, so the test has to delete
    // it itself.
    auto* child = new DirtyingControl();
    child->SetParent(group);
    child->SetRectRaw(rect);
    child->Open();
    return child;
  };
  DirtyingControl* plain = Add(path().card, ZnRectangle{0, 0, 20, 20}, kZnObjectTypeGroup);
  DirtyingControl* clipped = child_of(plain, ZnRectangle{15, 15, 10, 10});
  clipped->RedrawAll();
  // The group covers 0 to 20 and the child 15 to 25 on both axes, which leaves 5 by 5 at 15,15.
  // There is one entry, so the unclipped rectangle is never handed over too.
  EXPECT_EQ(dirty_, (std::vector<std::string>{"15,15,5,5"}));
  dirty_.clear();
  DirtyingControl* scroller = Add(path().card, ZnRectangle{100, 100, 30, 30}, kZnObjectTypeGroup);
  // Both flags must go, or the request for scrolling would not be granted.
  scroller->ChangeFlags(false, kZnObjectFlagShowBorder | kZnObjectFlagOpaque);
  scroller->SetRequestedLayerMode(kZnLayerModeScrolling);
  ASSERT_EQ(scroller->ComputeLayerMode(true), kZnLayerModeScrolling);
  DirtyingControl* inner = child_of(scroller, ZnRectangle{120, 90, 20, 20});
  inner->RedrawAll();
  // Across, 120 to 140 is cut at the group's right edge 130; down, 90 to 110 is cut at its top
  // edge 100. That leaves 10 by 10 at 120,100.
  EXPECT_EQ(dirty_, (std::vector<std::string>{"120,100,10,10"}));
  // The children go first, while the groups they name as parents are still open.
  for (DirtyingControl* child : {clipped, inner}) {
    child->Close();
    delete child;
  }
  plain->Close();
  scroller->Close();
}

}  // namespace
