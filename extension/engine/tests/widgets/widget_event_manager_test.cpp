// The widget event manager driven through a widget control with two
// children: a table of event sequences and what each widget hears (the
// root and the children A and B log the handlers they receive). Pointer
// handlers answer false unless a step makes one pass, so downs, ups,
// clicks, cancels and scrolls stop at the first widget; enters, leaves and
// moves reach every owner.
#include <sstream>
#include <vector>

#include "widget_test_support.h"

namespace {

using widget_test::WidgetTest;

// One row of the table: the steps run in order on a fresh control, then the three logs are
// compared as whole strings. A handler that is extra, missing or out of order in one widget
// therefore fails the row.
struct EventCase {
  const char* name;
  // One step a line: "move X Y", "down B", "up B", "cancel B" (a mouse-up
  // delivered as a release), "double B", "key CODE", "release" (the mouse
  // leaves the control), "time MS", "pass W" (W's pointer handlers answer
  // true), "count N" (the click count now), "press W" (the widget holding
  // the press now: root, A, B or none).
  std::vector<const char*> steps;
  // Handler names joined by commas in the order heard, with a scroll's two arguments after its
  // name. The logs are emptied once the children are placed, so they hold just what the steps
  // cause.
  const char* root_log;
  const char* a_log;
  const char* b_log;
};

// Points to read the rows by: (20, 20) lies in A, (60, 20) in B, (95, 95) in the root alone and
// (200, 200) outside them all. In the click count row the presses at 1000, 1200 and 1400 count 1,
// 2 and 3, and the one at 1700 comes 300 ms after the last and counts 1 again. A press holds its
// widget: after "down 1" in A and a move to B, "up 1" still gives A the OnMouseUp and the OnClick.
// Neighbouring string literals join into one log.
const EventCase kCases[] = {
    {"TheFirstMoveCountsAndAStillPointerDoesNot",
     {"move 20 20", "move 20 20"},
     "OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove",
     ""},
    {"PressesAt200MsCountUpAndOneAt300MsStartsAgain",
     {"move 20 20", "time 1000", "down 1", "count 1", "up 1", "time 1200", "down 1", "count 2", "up 1", "time 1400",
      "double 1", "count 3", "up 1", "time 1700", "down 1", "count 1", "up 1"},
     "OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseUp,OnClick,OnMouseDown,OnMouseUp,OnClick,OnMouseDown,OnMouseUp,"
     "OnClick,OnMouseDown,OnMouseUp,OnClick",
     ""},
    {"APressFartherThanTheDeltaCountsOne",
     {"move 20 20", "time 1000", "down 1", "up 1", "move 25 20", "time 1100", "down 1", "count 1", "up 1"},
     "OnMouseEnter,OnMouseMove,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseUp,OnClick,OnMouseMove,OnMouseDown,OnMouseUp,OnClick",
     ""},
    {"TheRightButtonDuringALeftPressChangesNothing",
     {"move 20 20", "time 1000", "down 1", "count 1", "move 60 20", "down 3", "count 1", "press A", "up 3",
      "press A", "up 1", "press none"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseLeave,OnMouseMove,OnMouseUp,OnClick",
     ""},
    {"DraggingOffAndBackLeavesAndEntersThePressedWidget",
     {"move 20 20", "down 1", "move 60 20", "move 61 20", "move 20 20", "up 1"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave,OnMouseMove,OnMouseMove,OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseLeave,OnMouseMove,OnMouseMove,OnMouseEnter,OnMouseMove,"
     "OnMouseUp,OnClick",
     ""},
    {"EveryChangeWhilePressedLeavesAgainAndTheCrossedWidgetsHearNothing",
     {"move 20 20", "down 1", "move 60 20", "move 95 95", "up 1", "move 96 96", "move 60 20"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave,OnMouseMove,OnMouseLeave,OnMouseMove,OnMouseMove,OnMouseLeave,"
     "OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseLeave,OnMouseMove,OnMouseLeave,OnMouseMove,OnMouseUp,OnClick",
     "OnMouseEnter,OnMouseMove"},
    {"AReleaseOverAnotherWidgetMakesNoEnterForIt",
     {"move 20 20", "down 1", "move 60 20", "up 1", "move 61 20", "move 20 20", "move 60 20"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave,OnMouseMove,OnMouseMove,OnMouseLeave,OnMouseEnter,OnMouseMove,"
     "OnMouseLeave,OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseLeave,OnMouseMove,OnMouseUp,OnClick,OnMouseEnter,OnMouseMove,"
     "OnMouseLeave",
     "OnMouseMove,OnMouseLeave,OnMouseEnter,OnMouseMove"},
    {"AReleaseCancelsThePress",
     {"move 20 20", "down 1", "cancel 1", "press none", "count 1"},
     "OnMouseEnter,OnMouseMove",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseCancel",
     ""},
    {"AWheelStepScrollsTheWidgetUnderThePointer",
     {"move 60 20", "key 65308", "key 65309", "key 65310", "key 65311", "key 65"},
     "OnMouseEnter,OnMouseMove",
     "",
     "OnMouseEnter,OnMouseMove,OnMouseScroll,0,1,OnMouseScroll,0,-1,OnMouseScroll,1,0,OnMouseScroll,-1,0"},
    {"AHandlerThatAnswersTrueLetsTheEventGoOn",
     {"pass A", "move 20 20", "down 1", "up 1"},
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseUp,OnClick",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseUp,OnClick",
     ""},
    {"LeavingTheControlLeavesTheHoverWidget",
     {"move 20 20", "down 1", "release", "press none"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave",
     "OnMouseEnter,OnMouseMove,OnMouseDown,OnMouseCancel,OnMouseLeave",
     ""},
    {"MovingOffEveryWidgetLeavesAndAnswersFalse",
     {"move 20 20", "move 200 200"},
     "OnMouseEnter,OnMouseMove,OnMouseLeave",
     "OnMouseEnter,OnMouseMove,OnMouseLeave",
     ""},
};

class WidgetEvents : public WidgetTest, public ::testing::WithParamInterface<EventCase> {};

// Turns each step's text into a call on the control or the manager, or into a check made in the
// middle of the sequence. The logs are read once, after the last step.
TEST_P(WidgetEvents, Sequence) {
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  ASSERT_NE(root, nullptr);
  // A spans 10 to 40 and B 50 to 80 across, both 10 to 40 down. They don't touch or overlap, so a
  // point has at most one child under it.
  ZnWidgetRef a = PlaceChild(root, 10, 10, 30, 30);
  ZnWidgetRef b = PlaceChild(root, 50, 10, 30, 30);
  ZnWidgetBase* widgets[3] = {root, ZnWidgetGetBase(a), ZnWidgetGetBase(b)};
  // Drops whatever making and placing the widgets logged, so that the expected logs start at the
  // first step.
  for (ZnWidgetBase* widget : widgets) TakeLog(widget);
  ZnWidgetEventManager* manager = Znwidgetevents;
  for (const char* step : GetParam().steps) {
    // Names the step in a failure message, since many steps share the same few checks.
    SCOPED_TRACE(step);
    std::istringstream in(step);
    std::string verb, word;
    int32_t first = 0, second = 0;
    in >> verb;
    if (verb == "move") {
      in >> first >> second;
      control->MouseMove(first, second);
    } else if (verb == "down") {
      in >> first;
      control->MouseDown(static_cast<uint32_t>(first));
    } else if (verb == "double") {
      in >> first;
      control->MouseDoubleDown(static_cast<uint32_t>(first));
    } else if (verb == "up" || verb == "cancel") {
      in >> first;
      // The second argument tells a release from a real mouse-up: with 1 the pressed widget hears
      // OnMouseCancel and no OnClick.
      control->MouseUp(static_cast<uint32_t>(first), verb == "cancel" ? 1 : 0);
    } else if (verb == "key") {
      in >> first;
      // The key goes to the manager directly, and the answer is false even for the four codes that
      // scroll. Key 65 adds nothing to the log.
      EXPECT_FALSE(manager->KeyDown(control, static_cast<uint32_t>(first)));
    } else if (verb == "release") {
      control->MouseRelease();
    } else if (verb == "time") {
      in >> first;
      // The event time is a global that stays until the next "time" step, so a down and the up
      // after it share one time.
      Zneventtime = static_cast<uint32_t>(first);
    } else if (verb == "pass") {
      in >> word;
      // A word other than A or B picks the root.
      ZnWidgetBase* widget = word == "A" ? widgets[1] : word == "B" ? widgets[2] : widgets[0];
      ASSERT_TRUE(widget->SetProperty(ZnNAME("pass"), kZnTrue));
    } else if (verb == "count") {
      in >> first;
      EXPECT_EQ(manager->GetClickCount(), static_cast<uint32_t>(first));
    } else if (verb == "press") {
      in >> word;
      // "none" has no branch of its own: it falls through to nullptr, which stands for no press.
      ZnWidgetRef expected = word == "A" ? a : word == "B" ? b : word == "root" ? control->GetWidget() : nullptr;
      EXPECT_EQ(manager->GetPressWidget(), expected);
    } else {
      // FAIL leaves the test body at once, so a misspelt verb can't pass as a step that did
      // nothing.
      FAIL() << "unknown step";
    }
  }
  // Order is checked within one widget; how the calls of two widgets interleave is not compared.
  EXPECT_EQ(TakeLog(widgets[0]), GetParam().root_log) << "root";
  EXPECT_EQ(TakeLog(widgets[1]), GetParam().a_log) << "A";
  EXPECT_EQ(TakeLog(widgets[2]), GetParam().b_log) << "B";
}

// The row's name becomes part of the test's name, so it must be unique in the table and a plain
// identifier.
INSTANTIATE_TEST_SUITE_P(Table, WidgetEvents, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(WidgetTest, TheMouseStateStartsAtTheEdgesOfTheFloats) {
  // A manager of its own, not the global one, so that no earlier event has touched its state.
  ZnWidgetEventManager manager;
  float x = 0, y = 0;
  manager.GetMousePosition(&x, &y);
  // This is the smallest positive normal float, not the most negative one, while y starts at the
  // largest finite float. Both are compared exactly.
  EXPECT_EQ(x, 1.17549435e-38f);
  EXPECT_EQ(y, 3.40282347e+38f);
  EXPECT_EQ(manager.GetClickCount(), 0u);
  EXPECT_EQ(manager.GetClickButton(), 0u);
}

TEST_F(WidgetTest, TheTargetIsNullForTheFirstWidgetAndTheChildForItsOwners) {
  ZnWidget* control = MakeControl();
  ZnWidgetRef child = PlaceChild(Root(control), 10, 10, 30, 30);
  ZnWidgetBase* base = ZnWidgetGetBase(child);
  // With "pass" set the child's handler answers true, so the event goes on from the child to the
  // root.
  ASSERT_TRUE(base->SetProperty(ZnNAME("pass"), kZnTrue));
  // Bubbling sets the target before each offer and puts it back after.
  ZnWidgetRef outer = control->GetWidget();
  // A target that isn't null makes the restoring visible: if bubbling merely cleared the target,
  // the check below would fail.
  Znwidgetevents->SetTarget(outer);
  EXPECT_TRUE(Znwidgetevents->Bubble(false, child, ZnNAME("OnMouseDown"), nullptr, 0));
  EXPECT_EQ(Znwidgetevents->GetTarget(), outer);
  // The manager is a global, so the target set here is taken back.
  Znwidgetevents->SetTarget(nullptr);
}

// A widget without pointer handlers passes every event on to its owner.
TEST_F(WidgetTest, AWidgetWithoutTheHandlerOffersTheEventToItsOwner) {
  // The module defines no handlers at all, which is what makes its widget deaf to pointer events.
  widget_test::LoadModuleText("module test.widget.deaf widget\nuse __builtin__\nimport type undefined from __builtin__\n");
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  ZnWidgetRef a = PlaceChild(root, 10, 10, 40, 40);
  ZnWidgetRef deaf = nullptr;
  ASSERT_TRUE(ZnWidgetCreateChild(ZnNAME("test.widget.deaf"), &deaf));
  // The frame is in A's coordinates: 5 inside an A that starts at 10 gives 15 to 25 in the
  // control, so (20, 20) hits the deaf widget.
  static_cast<ZnWidgetChild*>(ZnWidgetGetBase(deaf))->SetFrame(5, 5, 10, 10);
  ASSERT_TRUE(ZnWidgetGetBase(a)->Place(deaf, nullptr, false));
  // Gives up the reference from the creation; from here on the widget tree keeps the child, which
  // is compared again below.
  ZnValueRelease(deaf);
  control->MouseMove(20, 20);
  // Drops the enter and move logs, so that just the press and the release are left to compare.
  TakeLog(root);
  TakeLog(ZnWidgetGetBase(a));
  control->MouseDown(1);
  control->MouseUp(1, 0);
  // The deaf widget is still the hover widget: lacking handlers changes who hears the event, not
  // who is hit.
  EXPECT_EQ(Znwidgetevents->GetHoverWidget(), deaf);
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a)), "OnMouseDown,OnMouseUp,OnClick");
  // A's handlers answer false, so the events that passed the deaf widget stop at A.
  EXPECT_EQ(TakeLog(root), "");
}

}  // namespace
