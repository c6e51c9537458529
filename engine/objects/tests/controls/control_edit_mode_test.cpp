// Edit mode under the pointer tool, driven through the card as the window
// drives it: a press selects a control and a drag moves the selection
// (snapped to the grid, undone and redone), a press on a handle resizes it
// (plain, with shift keeping its ratio, with option square), an edge
// dragged across the other one flips the control, a deletion is undone
// back to its layer and selected, and a drag on the empty card selects
// what its rubber band covers (a group's members one by one when grouped
// controls are selected singly).
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "objects_test_support.h"
#include "test_values.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::ValueText;

constexpr uint32_t kToolPointer = 16;
// Bits of Znmodifiers, which the tests set before a press and put back to 0 after it.
constexpr uint16_t kShift = 0x1, kControlKey = 0x2, kOption = 0x4;

// Writes one handler per message. Each logs the message with the given name, as in "mouseUp c;",
// and then passes it on. The pass is needed: a "mouseDown" that is handled and not passed stops
// the control from being selected or dragged.
std::string Noting(const std::string& name, std::initializer_list<const char*> messages) {
  std::string script;
  for (const char* message : messages)
    script += std::string("on ") + message + "\n  put \"" + message + " " + name + ";\" after gLog\n  pass " + message +
              "\nend " + message + "\n";
  return Logged(script);
}

// Gives x, y, width and height, not the right and bottom edges, so a failed comparison prints the
// whole rectangle.
std::string RectText(const ZnRectangle& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
         std::to_string(rect.height);
}

class EditModeTest : public ObjectsTest {
 protected:
  // The stack is open before any test adds its controls, and the tool is set last among the steps
  // the mouse depends on, so each test starts with the pointer tool and an open card.
  void SetUp() override {
    ObjectsTest::SetUp();
    path().stack->Open();
    path().stack->SetMode(1);
    path().card->SetRectRaw({0, 0, 400, 300});
    Zntool = kToolPointer;
    // The engine starts with the grid on.
    Zngrid = false;
    // The fixture's own button stays out of the way.
    path().button->SetRectRaw({380, 280, 10, 10});
  }
  // The tool, modifiers, button state and grid are globals that outlive the fixture, so they are
  // put back for the next test. The selection and the undo list are emptied while the stack is
  // still there, before the objects they deal with go.
  void TearDown() override {
    Zntool = 1;
    Znmodifiers = 0;
    Znbuttonstate = 0;
    Zngrid = false;
    Znselectgroupedcontrols = false;
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
    if (ZnUndoList* undo = ZnUndoList::Get()) undo->Clear();
    path().stack->Close();
    ObjectsTest::TearDown();
  }
  // The card is already open, so a control that did not open on being added is opened here, after
  // it has its rectangle.
  ZnControl* Add(uint32_t id, const ZnRectangle& rect, const std::string& script = "") {
    ZnControl* control = path().AddControl(path().card, id, script);
    control->SetRectRaw(rect);
    if (!control->IsOpen()) control->Open();
    return control;
  }
  // The mouse as the window hands it to the card.
  void Move(int32_t x, int32_t y) { path().card->MouseMove(x, y); }
  // MouseDown is told the button but not the position, so the pointer has to be moved first. The
  // button bit goes on before the call and comes off again in Release before MouseUp.
  void Press(int32_t x, int32_t y) {
    Move(x, y);
    Znbuttonstate |= 1;
    path().card->MouseDown(1);
  }
  void Release() {
    Znbuttonstate &= ~1u;
    path().card->MouseUp(1, 0);
  }
  // The way is covered in a single move. With the same start and end point this is a click, which
  // is how the tests select a control without moving it.
  void Drag(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) {
    Press(from_x, from_y);
    Move(to_x, to_y);
    Release();
  }
  static void Undo() { ASSERT_TRUE(ZnUndoList::Get()->Undo()); }
  void SetCardScript(const std::string& script) {
    Held text(MakeString(script));
    path().card->SetScriptText(static_cast<ZnStringRef>(text.get()));
  }
  // Looks the control up by id and gives null when the card has none. After a deletion this is the
  // way to ask for it, since the old pointer can no longer be relied on.
  ZnObject* Find(uint32_t id) { return path().card->FindControlById(kZnObjectTypeButton, id, kZnLayerNone); }
  // Reads the object's own state bit, not the selection list; tests that care about the list ask
  // it separately.
  static bool Selected(ZnObject* object) { return (object->GetState() & kZnObjectStateSelected) != 0; }
};

TEST_F(EditModeTest, APressSelectsAndADragMovesTheControlWithItsMessages) {
  ZnControl* control = Add(2001, {10, 10, 50, 20}, Noting("c", {"mouseDown", "moveControl", "mouseUp"}));
  ClearLog();
  // The pointer goes 15 right and 12 down, and the control at 10,10 follows by the same amount to
  // 25,22, whatever point inside it was pressed.
  Drag(30, 20, 45, 32);
  EXPECT_TRUE(Selected(control));
  EXPECT_EQ(ZnSelectionList::Get()->GetFirst(), control);
  EXPECT_EQ(RectText(control->GetRect()), "25,22,50,20");
  EXPECT_EQ(Log(), "mouseDown c;moveControl c;mouseUp c;");
  // A click that does not move sends no "moveControl".
  ClearLog();
  // The control now covers 25,22 to 75,42, so this click still hits it.
  Drag(45, 32, 45, 32);
  EXPECT_EQ(Log(), "mouseDown c;mouseUp c;");
}

TEST_F(EditModeTest, UndoingAMoveTwiceGoesBackAndThenForwardAgain) {
  ZnControl* control = Add(2001, {10, 10, 50, 20});
  Drag(30, 20, 45, 32);
  ASSERT_EQ(RectText(control->GetRect()), "25,22,50,20");
  Undo();
  EXPECT_EQ(RectText(control->GetRect()), "10,10,50,20");
  // The undone move stays in the list, and undoing once more applies it again: 10,10 goes back to
  // 25,22.
  Undo();
  EXPECT_EQ(RectText(control->GetRect()), "25,22,50,20");
}

TEST_F(EditModeTest, TheSelectionMovesTogetherAndOnlyTheFirstIsSnapped) {
  ZnControl* first = Add(2001, {10, 10, 20, 20});
  ZnControl* second = Add(2002, {101, 53, 20, 20});
  // A click selects the first control, and a click with shift then adds the second to it.
  Drag(20, 20, 20, 20);
  Znmodifiers = kShift;
  Drag(111, 63, 111, 63);
  Znmodifiers = 0;
  // The grid goes on only after the selecting clicks, with the second control still off it at
  // 101,53.
  Zngrid = true;
  Zngridsize = 4;
  ASSERT_TRUE(Selected(first));
  ASSERT_TRUE(Selected(second));
  // Dragged by the second one: it lands on the grid, the first keeps its
  // distance.
  Drag(111, 63, 118, 62);
  EXPECT_EQ(RectText(second->GetRect()), "108,52,20,20");
  EXPECT_EQ(RectText(first->GetRect()), "17,9,20,20");
}

TEST_F(EditModeTest, ShiftTakesASelectedControlOutOfTheSelection) {
  ZnControl* a = Add(2001, {10, 10, 20, 20});
  ZnControl* b = Add(2002, {50, 10, 20, 20});
  Drag(20, 20, 20, 20);
  Znmodifiers = kShift;
  Drag(60, 20, 60, 20);
  EXPECT_TRUE(Selected(a));
  EXPECT_TRUE(Selected(b));
  // With shift held, a press on a control that is already selected takes it out and leaves the
  // rest of the selection alone.
  Drag(20, 20, 20, 20);
  EXPECT_FALSE(Selected(a));
  EXPECT_TRUE(Selected(b));
  // Without shift a press selects only the control pressed.
  Znmodifiers = 0;
  Drag(20, 20, 20, 20);
  EXPECT_TRUE(Selected(a));
  EXPECT_FALSE(Selected(b));
}

TEST_F(EditModeTest, AHandledMouseDownNeitherSelectsNorDragsUnlessAnAbortIsPending) {
  // The handler is empty and does not pass the message, so "mouseDown" counts as handled and edit
  // mode does nothing with the press.
  ZnControl* control = Add(2001, {10, 10, 50, 20}, "on mouseDown\nend mouseDown\n");
  Drag(30, 20, 60, 40);
  EXPECT_FALSE(Selected(control));
  EXPECT_EQ(RectText(control->GetRect()), "10,10,50,20");
  // A pending abort makes the press act as if the script had not handled it, and is used up by it.
  // The drag of 30,20 then moves the control from 10,10 to 40,30.
  Znabort = true;
  Drag(30, 20, 60, 40);
  EXPECT_FALSE(Znabort);
  EXPECT_TRUE(Selected(control));
  EXPECT_EQ(RectText(control->GetRect()), "40,30,50,20");
}

TEST_F(EditModeTest, ADuplicatingDragMovesACopyAndLeavesTheSource) {
  ZnControl* control = Add(2001, {10, 10, 50, 20});
  Znmodifiers = kControlKey;
  // The copy takes the source's place in the selection and alone follows the drag, by 10,10 to
  // 20,20.
  Drag(30, 20, 40, 30);
  Znmodifiers = 0;
  EXPECT_EQ(RectText(control->GetRect()), "10,10,50,20");
  EXPECT_FALSE(Selected(control));
  auto* copy = ZnControl::From(ZnSelectionList::Get()->GetFirst());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, control);
  EXPECT_EQ(RectText(copy->GetRect()), "20,20,50,20");
}

// Each case drags the bottom-right handle of 100,100,80,40 from its corner.
struct ResizeCase {
  uint16_t modifiers;
  int32_t to_x, to_y;
  const char* rect;
};

TEST_F(EditModeTest, TheBottomRightHandleResizesPlainWithTheRatioAndSquare) {
  // The corner starts at 180,140. Plain, 220,200 gives 220-100 = 120 by 200-100 = 100. With shift
  // the width alone follows the pointer and the height is derived: 120 gives 60, and 30 gives 15.
  // With option the smaller side counts: 200 by 50 becomes 50 by 50.
  const ResizeCase cases[] = {
      {0, 220, 200, "100,100,120,100"},
      // Shift keeps the height half the width.
      {kShift, 220, 200, "100,100,120,60"},
      {kShift, 130, 200, "100,100,30,15"},
      // Option makes it square on its smaller side.
      {kOption, 220, 200, "100,100,100,100"},
      {kOption, 300, 150, "100,100,50,50"},
  };
  for (const ResizeCase& each : cases) {
    // Every case adds a control with the same id, so the one before must be deleted at the end of
    // the loop.
    ZnControl* control = Add(2001, {100, 100, 80, 40}, Noting("c", {"resizeControl"}));
    Drag(140, 120, 140, 120);
    ASSERT_TRUE(Selected(control));
    ClearLog();
    // Set after the selecting click, so that the click itself is a plain one and the modifier acts
    // on the resize alone.
    Znmodifiers = each.modifiers;
    Drag(180, 140, each.to_x, each.to_y);
    Znmodifiers = 0;
    EXPECT_EQ(RectText(control->GetRect()), each.rect) << each.modifiers << " " << each.to_x << "," << each.to_y;
    EXPECT_EQ(Log(), "resizeControl c;");
    path().DeleteControl(control);
  }
}

TEST_F(EditModeTest, UndoingAResizeTwiceRestoresTheResizedRectangle) {
  ZnControl* control = Add(2001, {100, 100, 80, 40});
  Drag(140, 120, 140, 120);
  Drag(180, 140, 220, 200);
  ASSERT_EQ(RectText(control->GetRect()), "100,100,120,100");
  Undo();
  EXPECT_EQ(RectText(control->GetRect()), "100,100,80,40");
  // As with a move, the second undo swaps the resized rectangle back in.
  Undo();
  EXPECT_EQ(RectText(control->GetRect()), "100,100,120,100");
}

TEST_F(EditModeTest, WithGridFourALeftEdgeDraggedToThirteenLandsOnTwelve) {
  ZnControl* control = Add(2001, {40, 40, 40, 20});
  Zngrid = true;
  Zngridsize = 4;
  Drag(60, 50, 60, 50);
  // The middle-left handle: no offset between the press and the edge.
  Drag(40, 50, 13, 50);
  // The edge goes to 12, the grid line next to 13, while the right edge stays at 40+40 = 80, so
  // the width becomes 80-12 = 68. This handle leaves the top and the height alone.
  EXPECT_EQ(RectText(control->GetRect()), "12,40,68,20");
}

TEST_F(EditModeTest, OnAnEightByEightControlTheBottomRightHandleWins) {
  ZnControl* control = Add(2001, {50, 50, 8, 8});
  // The state bit is set directly, without the selection list, so the test has to clear it again
  // itself.
  control->SetStateBits(true, kZnObjectStateSelected);
  // 54,54 is the middle of the control, which is so small that its handles crowd together there.
  // The answer has to be one definite corner, given as its two edge bits.
  EXPECT_EQ(control->HitTestHandles(54, 54), kZnControlStateResizeRight | kZnControlStateResizeBottom);
  control->SetFlagBits(true, kZnControlFlagLockLocation);
  // A locked location turns the handles off even though the control is still selected.
  EXPECT_EQ(control->HitTestHandles(54, 54), 0);
  control->SetStateBits(false, kZnObjectStateSelected);
}

// A control that counts its flips.
class Flipping : public fixture::Control {
 public:
  void FlipHorizontal() override { ++horizontal; }
  void FlipVertical() override { ++vertical; }
  int horizontal = 0;
  int vertical = 0;
};

TEST_F(EditModeTest, AnEdgeDraggedAcrossTheOtherFlipsOncePerCrossing) {
  // This control is on no card and is driven by ResizeToPoint directly. With both drag offsets at
  // 0, the point given is exactly where the moving edge should be.
  auto control = std::make_unique<Flipping>();
  control->SetRectRaw({100, 100, 40, 20});
  Zndragoffsetx = 0;
  Zndragoffsety = 0;
  // The resize bits say which edges follow the pointer. With the right bit alone, the y of the
  // point has no effect.
  control->SetStateBits(true, kZnControlStateResizeRight);
  control->ResizeToPoint(120, 110);
  EXPECT_EQ(RectText(control->GetRect()), "100,100,20,20");
  EXPECT_EQ(control->horizontal, 0);
  // Past the left edge: the right edge becomes the left one.
  control->ResizeToPoint(90, 110);
  // 90 lies left of the fixed edge at 100, so the control flips and the state changes from
  // resizing right to resizing left.
  EXPECT_EQ(control->horizontal, 1);
  EXPECT_EQ(control->GetState() & kZnControlStateResizing, uint32_t{kZnControlStateResizeLeft});
  // The fixed edge is still at 100, which gives 100-80 = 20 of width from 80. The pointer stayed
  // on the same side, so there is no second flip.
  control->ResizeToPoint(80, 110);
  EXPECT_EQ(RectText(control->GetRect()), "80,100,20,20");
  EXPECT_EQ(control->horizontal, 1);
  // And back across.
  control->ResizeToPoint(130, 110);
  EXPECT_EQ(control->horizontal, 2);
  EXPECT_EQ(control->GetState() & kZnControlStateResizing, uint32_t{kZnControlStateResizeRight});
  // The bottom edge above the top one flips vertically.
  control->SetStateBits(false, kZnControlStateResizing);
  control->SetStateBits(true, kZnControlStateResizeBottom);
  control->ResizeToPoint(130, 90);
  EXPECT_EQ(control->vertical, 1);
  EXPECT_EQ(control->GetState() & kZnControlStateResizing, uint32_t{kZnControlStateResizeTop});
}

TEST_F(EditModeTest, AResizeOfAZeroWidthControlWithShiftStaysFinite) {
  ZnControl* control = Add(2001, {100, 100, 0, 40});
  control->SetStateBits(true, kZnObjectStateSelected);
  // A width of 0 allows no real ratio of height to width. With the ratio at 0.0, the width follows
  // the pointer to 150-100 = 50 and the height comes out as 0, a finite number.
  Znresizeaspect = 0.0;
  Zndragoffsetx = Zndragoffsety = 0;
  Znmodifiers = kShift;
  control->SetStateBits(true, kZnControlStateResizeRight | kZnControlStateResizeBottom);
  control->ResizeToPoint(150, 150);
  EXPECT_EQ(RectText(control->GetRect()), "100,100,50,0");
  control->SetStateBits(false, static_cast<uint32_t>(kZnControlStateResizing) | kZnObjectStateSelected);
}

TEST_F(EditModeTest, UndoingADeletionPutsTheControlBackAtItsLayerAndSelectsIt) {
  // The pending messages read further down belong to Znscreen, so a screen must exist.
  MakeScreen();
  Add(2001, {10, 10, 20, 20});
  ZnControl* middle = Add(2002, {40, 10, 20, 20});
  Add(2003, {70, 10, 20, 20});
  Drag(50, 20, 50, 20);
  ASSERT_TRUE(Selected(middle));
  ZnExecContext context;
  ASSERT_TRUE(ZnSelectionList::Get()->DeleteSelected(context));
  EXPECT_EQ(Find(2002), nullptr);
  Undo();
  // Looked up again by id rather than compared with the earlier pointer, which may no longer stand
  // for a live object.
  ZnObject* back = Find(2002);
  ASSERT_NE(back, nullptr);
  uint32_t layer = 0;
  back->GetLayer(context, 0, &layer);
  EXPECT_EQ(layer, 3u);  // the fixture's own button is the first layer
  EXPECT_TRUE(Selected(back));
  EXPECT_EQ(ZnSelectionList::Get()->GetFirst(), back);
  // It hears of its selection once the undo is done.
  ZnPendingMessages& pending = Znscreen->PendingMessages();
  bool told = false;
  for (uint32_t i = 0; i < pending.Count(); ++i) {
    ZnPendingMessageInfo info{};
    // Other messages may be waiting too, so both the target and the name have to match.
    if (pending.GetInfo(i, &info) && info.target == back && ValueText(info.name) == "selectedObjectChanged")
      told = true;
  }
  EXPECT_TRUE(told);
  // The next undo deletes this object, so its waiting messages are cancelled while it still
  // exists.
  pending.CancelMessagesForObject(back, nullptr, nullptr);
  // Undoing again deletes it again.
  Undo();
  EXPECT_EQ(Find(2002), nullptr);
}

TEST_F(EditModeTest, ADragOnTheEmptyCardSelectsWhatItsRubberBandCovers) {
  const std::string card_script = Noting("card", {"objectSelectionStarted", "objectSelectionEnded"});
  // The card does the logging here, since it is the one told when a rubber band selection starts
  // and ends.
  SetCardScript(card_script);
  ZnControl* inside = Add(2001, {20, 20, 20, 20});
  ZnControl* outside = Add(2002, {200, 200, 20, 20});
  ClearLog();
  Press(10, 10);
  ASSERT_TRUE(path().card->IsSelectingByMarquee());
  EXPECT_EQ(RectText(Zncardmarquee), "10,10,1,1");
  Move(60, 50);
  // Both end points count: 60-10+1 = 51 wide and 50-10+1 = 41 high. That is also why the fresh
  // band above is 1 by 1.
  EXPECT_EQ(RectText(Zncardmarquee), "10,10,51,41");
  EXPECT_TRUE(Selected(inside));
  EXPECT_FALSE(Selected(outside));
  // The marquee is part of the card's foreground.
  ZnRectangle foreground = {0, 0, 0, 0};
  ASSERT_TRUE(path().card->GetForegroundBounds(&foreground));
  // The band covers 10 to 61 across, so the bounds must reach at least one pixel beyond it on
  // either side: 9 on the left and 62 on the right.
  EXPECT_LE(foreground.x, 9);
  EXPECT_GE(foreground.x + foreground.width, 62);
  // Back out of it: deselected again.
  Move(15, 15);
  // The selection follows the band while it is dragged. At 15,15 the band no longer reaches the
  // control at 20,20.
  EXPECT_FALSE(Selected(inside));
  Move(60, 50);
  Release();
  EXPECT_FALSE(path().card->IsSelectingByMarquee());
  EXPECT_TRUE(Selected(inside));
  // One pair of messages for the whole drag, even though the control was dropped and taken in
  // again on the way.
  EXPECT_EQ(Log(), "objectSelectionStarted card;objectSelectionEnded card;");
}

TEST_F(EditModeTest, ARubberBandThatTouchesNothingSendsNoSelectionMessages) {
  SetCardScript(Noting("card", {"objectSelectionStarted", "objectSelectionEnded"}));
  Add(2001, {200, 200, 20, 20});
  ClearLog();
  // The band ends at 60,50, far from the control at 200,200. Drawing a band is not enough for the
  // messages; it has to touch something.
  Drag(10, 10, 60, 50);
  EXPECT_EQ(Log(), "");
}

TEST_F(EditModeTest, ANewRubberBandClearsTheSelectionUnlessShiftIsHeld) {
  ZnControl* a = Add(2001, {20, 20, 20, 20});
  ZnControl* b = Add(2002, {200, 20, 20, 20});
  Drag(10, 10, 50, 50);
  ASSERT_TRUE(Selected(a));
  Znmodifiers = kShift;
  // Shift is held from the press on, so the first control stays selected although this band never
  // touches it. The same band without shift drops it.
  Drag(190, 10, 230, 50);
  EXPECT_TRUE(Selected(a));
  EXPECT_TRUE(Selected(b));
  Znmodifiers = 0;
  Drag(190, 10, 230, 50);
  EXPECT_FALSE(Selected(a));
  EXPECT_TRUE(Selected(b));
}

TEST_F(EditModeTest, WithSurroundAControlIsSelectedOnlyWhenTheBandHoldsItWhole) {
  // TearDown does not put this mode back, so the test keeps the old value and restores it at the
  // end.
  const uint16_t mode = Znselectionmode;
  Znselectionmode = 0;
  ZnControl* control = Add(2001, {20, 20, 20, 20});
  Press(10, 10);
  // The control reaches from 20 to 40, so a band ending at 30 covers only part of it, while one
  // ending at 45 holds it whole.
  Move(30, 30);
  EXPECT_FALSE(Selected(control));
  Move(45, 45);
  EXPECT_TRUE(Selected(control));
  Release();
  Znselectionmode = mode;
}

TEST_F(EditModeTest, ARubberBandOverAGroupSelectsTheMembersItCoversOneByOne) {
  ZnGroup* group = path().AddGroup(path().card, 3000, "");
  // The group and its members are made visible explicitly before the group is opened with all its
  // members in place.
  group->SetFlagBits(true, kZnObjectFlagVisible);
  std::vector<ZnControl*> members;
  // The band will run from 10,10 to 60,50. The first and third rectangles, the latter ending at
  // 55,25, lie inside it; the second at 200,150 lies far out.
  const ZnRectangle rects[] = {{20, 20, 20, 20}, {200, 150, 20, 20}, {45, 15, 10, 10}};
  for (const ZnRectangle& rect : rects) {
    ZnButton* member = path().AddButton(group, 3001 + uint32_t(members.size()), "member");
    member->SetFlagBits(true, kZnObjectFlagVisible);
    member->SetRectRaw(rect);
    members.push_back(member);
  }
  group->Open();
  Znselectgroupedcontrols = true;
  Press(10, 10);
  ASSERT_TRUE(path().card->IsSelectingByMarquee());
  Move(60, 50);
  EXPECT_TRUE(Selected(members[0]));
  EXPECT_FALSE(Selected(members[1]));
  EXPECT_TRUE(Selected(members[2]));
  // Only the members are selected singly, never the group that holds them.
  EXPECT_FALSE(Selected(group));
  Release();
}

}  // namespace
