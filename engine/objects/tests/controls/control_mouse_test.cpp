// Any control under the mouse: entering and leaving, a press that ends
// outside with one last move and "mouseRelease", double clicks by tool,
// the idle ticks of "mouseWithin" and "mouseStillDown", a grabbed control
// following the mouse, and presses routed to a group's own scrollbar.
#include <string>

#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/scrollbar.h"
#include "objects/stack.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::ValueText;

// Every listed message gets a handler that appends its name, the object's name and its arguments
// to gLog. Tail adds nothing for no arguments, " a" for one and " a,b" for two, so a move to 15,15
// on "a" logs "mouseMove a 15,15;" and a press of button 1 on "b" logs "mouseDown b 1;". The name
// goes into a script string literal as it is, so it must not hold a quote.
std::string Noting(const std::string& name, std::initializer_list<const char*> messages) {
  std::string script;
  for (const char* message : messages) {
    script += std::string("on ") + message + " a, b\n  put \"" + message + " " + name +
              "\" & Tail(a, b) & \";\" after gLog\nend " + message + "\n";
  }
  return Logged(script +
                "function Tail a, b\n  if a is empty then return empty\n  if b is empty then return \" \" & a\n"
                "  return \" \" & a & \",\" & b\nend Tail\n");
}

// A screen whose mouse button reads down while the test holds it.
class PressedScreen : public ZnScreen {
 public:
  // Gives the same answer for every button number, so a test steers it through down alone.
  bool GetMouseButtonState(uint16_t, bool* r_aborted) override {
    *r_aborted = false;
    return down;
  }
  bool down = false;
};

class ControlMouseTest : public ObjectsTest {
 protected:
  void TearDown() override {
    // Some tests set this global to 7 or 16. The reset sits in TearDown so that it also runs when
    // a failed ASSERT leaves a test early.
    Zntool = 1;
    ObjectsTest::TearDown();
  }
  ZnButton* AddButton(uint32_t id, const char* name, const ZnRectangle& rect, const std::string& script) {
    ZnButton* button = path().AddButton(path().card, id, name, script);
    button->SetRectRaw(rect);
    return button;
  }
  // How many "idle" ticks are pending for the object.
  static uint32_t IdleTicks(ZnObject* object) {
    uint32_t count = 0;
    ZnPendingMessages& pending = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < pending.Count(); ++i) {
      ZnPendingMessageInfo info{};
      if (pending.GetInfo(i, &info) && info.target == object && ValueText(info.name) == "idle") ++count;
    }
    return count;
  }
};

TEST_F(ControlMouseTest, EnteringAnotherControlLeavesTheFirst) {
  const auto messages = {"mouseEnter", "mouseLeave"};
  ZnButton* a = AddButton(1100, "a", {10, 10, 20, 20}, Noting("a", messages));
  ZnButton* b = AddButton(1101, "b", {40, 10, 20, 20}, Noting("b", messages));
  path().card->Open();
  ClearLog();
  a->MouseEnter();
  EXPECT_EQ(Znmousecontrol.Get(), a);
  // No call here leaves a by hand; entering b does it, which is why "mouseLeave a" stands before
  // "mouseEnter b" in the log.
  b->MouseEnter();
  EXPECT_EQ(Znmousecontrol.Get(), b);
  b->MouseLeave();
  EXPECT_EQ(Znmousecontrol.Get(), nullptr);
  EXPECT_EQ(Log(), "mouseEnter a;mouseLeave a;mouseEnter b;mouseLeave b;");
  path().card->Close();
}

// While a drag from outside is over the window, the controls hear the
// drag's messages in place of the mouse's and the control entered is the
// drag destination.
TEST_F(ControlMouseTest, ADragFromOutsideEntersMovesOverAndLeavesControls) {
  const auto messages = {"mouseEnter", "mouseLeave", "mouseMove", "dragEnter", "dragMove", "dragLeave"};
  ZnButton* a = AddButton(1100, "a", {10, 10, 20, 20}, Noting("a", messages));
  ZnButton* b = AddButton(1101, "b", {40, 10, 20, 20}, Noting("b", messages));
  // A made-up handle that is not null. The stack gets it so that the dispatcher's calls below name
  // the stack's own window.
  ZnWindow window = reinterpret_cast<ZnWindow>(uintptr_t{60});
  path().stack->SetWindow(window);
  path().card->Open();
  ClearLog();
  path().dispatcher->OnDragEnter(window);
  ASSERT_TRUE(path().dispatcher->IsDragOver());
  a->MouseEnter();
  EXPECT_EQ(Zndragdestination.Get(), a);
  a->MouseMove(15, 15);
  b->MouseEnter();
  EXPECT_EQ(Zndragdestination.Get(), b);
  b->MouseLeave();
  EXPECT_EQ(Zndragdestination.Get(), nullptr);
  path().dispatcher->OnDragLeave(window);
  a->MouseEnter();
  a->MouseLeave();
  EXPECT_EQ(Log(),
            "dragEnter a;dragMove a 15,15;dragLeave a;dragEnter b;dragLeave b;mouseEnter a;mouseLeave a;");
  path().card->Close();
  path().stack->SetWindow(nullptr);
}

TEST_F(ControlMouseTest, AControlDeletedByItsOwnMouseEnterIsLeftAlone) {
  ZnButton* doomed = AddButton(1100, "doomed", {10, 10, 20, 20}, "on mouseEnter\n  deleteMe\nend mouseEnter\n");
  path().card->Open();
  // The handler deletes the button while MouseEnter is still running, so the raw pointer must not
  // be used after that call. The reference is set beforehand and reads null once its object is
  // gone.
  ZnObjectRef watch;
  watch.Set(doomed);
  doomed->MouseEnter();
  EXPECT_EQ(watch.Get(), nullptr);
  EXPECT_EQ(Znmousecontrol.Get(), nullptr);
  path().card->Close();
}

TEST_F(ControlMouseTest, APressReleasedOutsideEndsWithALastMoveAndMouseRelease) {
  ZnButton* button = AddButton(1100, "b", {10, 10, 50, 20},
                               Noting("b", {"mouseDown", "mouseMove", "mouseUp", "mouseRelease", "mouseLeave"}));
  button->SetStyle(kZnButtonStyleCheckBox);
  path().card->Open();
  // MouseDown takes no position, so this move comes first: 20,20 lies inside the button, which
  // spans 10 to 60 across and 10 to 30 down.
  EXPECT_TRUE(path().card->MouseMove(20, 20));
  ClearLog();
  Znbuttonstate = 1;
  EXPECT_TRUE(path().card->MouseDown(1));
  // Still pressed, the button hears the moves outside it.
  EXPECT_TRUE(button->MouseMove(100, 100));
  // Sends the last move, still with the real position 100,100, and then "mouseRelease" with the
  // button number. That is why the log holds the same mouseMove twice, once from the call above
  // and once from here.
  button->MouseRelease();
  Znbuttonstate = 0;
  // After the release the stored position is 9,9, one pixel up and left of the corner at 10,10,
  // and so outside the button.
  EXPECT_EQ(button->GetMouseX(), 9);
  EXPECT_EQ(button->GetMouseY(), 9);
  // The release has used up the press, so a later MouseUp is refused and sends no "mouseUp".
  EXPECT_FALSE(button->MouseUp(1, 0));
  EXPECT_EQ(Log(), "mouseDown b 1;mouseMove b 100,100;mouseMove b 100,100;mouseRelease b 1;");
  EXPECT_FALSE(button->GetHilite(0));
  // Without a press the control only hears the mouse leave.
  button->MouseEnter();
  ClearLog();
  button->MouseRelease();
  EXPECT_EQ(Log(), "mouseLeave b;");
  path().card->Close();
}

TEST_F(ControlMouseTest, DoubleClicksGoByTool) {
  ZnButton* button =
      AddButton(1100, "b", {10, 10, 50, 20}, Noting("b", {"mouseDoubleDown", "mouseDoubleUp"}));
  path().stack->Open();
  ClearLog();
  // The qualified call runs ZnControl's own version even if ZnButton overrides it.
  EXPECT_TRUE(button->ZnControl::MouseDoubleDown(1));
  EXPECT_TRUE(button->ZnControl::MouseDoubleUp(3));
  // Button 4 is accepted, yet the log below has no message for it.
  EXPECT_TRUE(button->ZnControl::MouseDoubleDown(4));
  path().stack->SetMode(1);
  Zntool = 7;  // the eraser
  EXPECT_FALSE(button->ZnControl::MouseDoubleDown(1));
  EXPECT_FALSE(button->ZnControl::MouseDoubleUp(1));
  EXPECT_EQ(Log(), "mouseDoubleDown b 1;mouseDoubleUp b 3;");
  path().stack->Close();
}

TEST_F(ControlMouseTest, IdleTicksDeliverMouseWithinAndMouseStillDownWhileTheyAreWanted) {
  MakeScreen();
  ZnButton* within = AddButton(1100, "w", {10, 10, 20, 20}, Noting("w", {"mouseWithin", "mouseStillDown"}));
  ZnButton* plain = AddButton(1101, "p", {40, 10, 20, 20}, "");
  path().card->Open();
  Held idle(MakeName("idle"));
  auto* idle_name = static_cast<ZnNameRef>(idle.get());
  within->MouseMove(15, 15);
  within->MouseEnter();
  EXPECT_EQ(IdleTicks(within), 1u);
  ClearLog();
  // Ticks are delivered by hand, without waiting for a timer. Two deliveries leave one pending
  // tick, not one more for each.
  within->DeliverPendingMessage(idle_name, nullptr);
  // With the pressed bit on, the same tick sends "mouseStillDown" after "mouseWithin".
  within->SetStateBits(true, kZnObjectStateMousePressed);
  within->DeliverPendingMessage(idle_name, nullptr);
  EXPECT_EQ(Log(), "mouseWithin w;mouseWithin w;mouseStillDown w;");
  EXPECT_EQ(IdleTicks(within), 1u);
  // A control without any idle handler still ticks while the mouse rests
  // on it; moving out ends the ticks at the next one.
  plain->MouseMove(45, 15);
  plain->DeliverPendingMessage(idle_name, nullptr);
  EXPECT_EQ(IdleTicks(plain), 1u);
  plain->MouseMove(200, 200);
  // The tick still queued from before is cancelled, so the count afterwards shows only what the
  // next delivery adds.
  Znscreen->PendingMessages().CancelMessagesForObject(plain, idle_name, nullptr);
  plain->DeliverPendingMessage(idle_name, nullptr);
  EXPECT_EQ(IdleTicks(plain), 0u);
  // Only the browse tool ticks.
  path().stack->Open();
  path().stack->SetMode(1);
  Zntool = 16;
  Znscreen->PendingMessages().CancelMessagesForObject(within, idle_name, nullptr);
  ClearLog();
  within->DeliverPendingMessage(idle_name, nullptr);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(IdleTicks(within), 0u);
  path().stack->Close();
  path().card->Close();
}

TEST_F(ControlMouseTest, AGrabbedControlFollowsTheMouseUntilTheRelease) {
  ZnButton* button = AddButton(1100, "b", {10, 10, 50, 20}, Noting("b", {"mouseMove", "mouseUp"}));
  path().card->Open();
  // Before a press the grab is refused and the bit stays off; the second BeginGrab, after
  // MouseDown, takes hold.
  button->BeginGrab();
  EXPECT_EQ(button->GetState() & kZnControlStateGrabbed, 0u);
  ASSERT_TRUE(button->MouseMove(20, 15));
  ASSERT_TRUE(button->MouseDown(1));
  button->BeginGrab();
  ClearLog();
  EXPECT_TRUE(button->MouseMove(30, 20));
  EXPECT_TRUE(button->MouseMove(35, 40));
  // The press at 20,15 was 10 right of and 5 below the corner. The grab keeps that offset, so the
  // mouse at 35,40 puts the corner at 25,35.
  EXPECT_EQ(button->GetRect().x, 25);
  EXPECT_EQ(button->GetRect().y, 35);
  EXPECT_TRUE(button->MouseUp(1, 0));
  EXPECT_EQ(button->GetState() & kZnControlStateGrabbed, 0u);
  EXPECT_EQ(Log(), "mouseMove b 30,20;mouseMove b 35,40;mouseUp b 1;");
  // Released, it stays where it was left.
  button->MouseMove(80, 80);
  EXPECT_EQ(button->GetRect().x, 25);
  path().card->Close();
}

TEST_F(ControlMouseTest, APressOnAGroupsScrollbarScrollsTheGroup) {
  PressedScreen screen;
  Znscreen = &screen;
  ZnGroup* group =
      path().AddGroup(path().card, 1200, "on makeBar\n  set the vScrollbar of me to true\nend makeBar\n");
  group->SetFlagBits(true, kZnGroupFlagLockLocation);
  group->SetRectRaw({6, 6, 100, 100});
  ZnButton* tall = path().AddButton(group, 1201, "tall", "");
  // At 400 high in a group 100 high, the button leaves something to scroll.
  tall->SetRectRaw({10, 10, 50, 400});
  path().card->Open();
  ASSERT_EQ(Send(group, "makeBar"), kZnExecStatusNormal);
  ZnControl* bar = group->GetVScrollbar();
  ASSERT_NE(bar, nullptr);
  const ZnRectangle& at = bar->GetRect();
  const int32_t x = at.x + at.width / 2;
  // Three pixels above the bar's lower end, where a press scrolls forward.
  const int32_t y = at.y + at.height - 3;
  EXPECT_TRUE(group->MouseMove(x, y));
  // The faked screen has to agree with the calls: down before MouseDown, up again before MouseUp.
  screen.down = true;
  EXPECT_TRUE(group->MouseDown(1));
  EXPECT_NE(group->GetState() & kZnControlStateVScrollbarGrab, 0u);
  screen.down = false;
  EXPECT_TRUE(group->MouseUp(1, 0));
  EXPECT_EQ(group->GetState() & kZnControlStateVScrollbarGrab, 0u);
  EXPECT_GT(group->GetVScroll(), 0);
  // The child moves up by the scroll: a scroll of 30 would put it at -20. The exact amount is left
  // open.
  EXPECT_EQ(tall->GetRect().y, 10 - group->GetVScroll());
  path().card->Close();
  // The screen is a local, so the global must let go of it before it is destroyed.
  Znscreen = nullptr;
}

}  // namespace
