// The widget tree: placing in front of and behind, moving, the placing and
// unplacing errors, hit tests on the edges, the redraw rectangle of a
// fractional frame, frames that do not change, the order of opening and
// closing, and timers held while an editing tool is chosen.
#include <memory>

#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "widget_test_support.h"

namespace {

using widget_test::WidgetTest;

// Compares by identity and reads the list from back to front, so "12" means the second child lies
// in front of the first. A child that is neither of the two shows as "?", so an unexpected extra
// child fails the comparison.
std::string ChildOrder(ZnWidgetBase* owner, ZnWidgetRef first, ZnWidgetRef second) {
  std::string order;
  for (ZnWidgetRef child : owner->GetChildren()) order += child == first ? "1" : child == second ? "2" : "?";
  return order;
}

// The caller owns the returned reference, which the tests hand to a Held. EXPECT_TRUE does not
// stop the test, so a failed creation returns null.
ZnWidgetRef MakeChild() {
  ZnWidgetRef child = nullptr;
  EXPECT_TRUE(ZnWidgetCreateChild(ZnNAME(widget_test::kRecorder), &child));
  return child;
}

TEST_F(WidgetTest, PlacingBehindAndInFrontOrdersTheChildrenAndTheFrontOneIsHit) {
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  Held first(MakeChild()), second(MakeChild());
  // With no relative widget, true puts the child behind all its siblings and false puts it in
  // front of them.
  ASSERT_TRUE(root->Place(first.get(), nullptr, true));
  // With a relative widget, false means just in front of it and true just behind it.
  ASSERT_TRUE(root->Place(second.get(), first.get(), false));
  EXPECT_EQ(ChildOrder(root, first.get(), second.get()), "12");
  static_cast<ZnWidgetChild*>(ZnWidgetGetBase(first.get()))->SetFrame(0, 0, 50, 50);
  static_cast<ZnWidgetChild*>(ZnWidgetGetBase(second.get()))->SetFrame(20, 20, 50, 50);
  ZnWidgetRef found = nullptr;
  // The frames cover 0 to 50 and 20 to 70 on both axes. At 30,30 they overlap and the front child
  // wins, 5,5 lies in the first alone, and 90,90 misses both, which gives the root widget itself
  // rather than null.
  ASSERT_TRUE(root->HitTest(30, 30, &found));
  EXPECT_EQ(found, second.get());
  ASSERT_TRUE(root->HitTest(5, 5, &found));
  EXPECT_EQ(found, first.get());
  ASSERT_TRUE(root->HitTest(90, 90, &found));
  EXPECT_EQ(found, control->GetWidget());
  // Placing again moves the child; relative to itself nothing changes.
  ASSERT_TRUE(root->Place(first.get(), nullptr, false));
  EXPECT_EQ(ChildOrder(root, first.get(), second.get()), "21");
  ASSERT_TRUE(root->Place(first.get(), first.get(), true));
  EXPECT_EQ(ChildOrder(root, first.get(), second.get()), "21");
  ASSERT_TRUE(root->Place(first.get(), second.get(), true));
  EXPECT_EQ(ChildOrder(root, first.get(), second.get()), "12");
}

TEST_F(WidgetTest, PlacingAndUnplacingErrorsLeaveTheTreesAsTheyWere) {
  ZnWidget* one = MakeControl();
  ZnWidget* other = MakeControl();
  Held child(MakeChild()), stranger(MakeChild());
  ASSERT_TRUE(Root(one)->Place(child.get(), nullptr, false));
  EXPECT_FALSE(Root(other)->Place(child.get(), nullptr, false));
  EXPECT_EQ(TakePendingErrorMessage(), "Widget is already placed inside another widget");
  EXPECT_EQ(Root(one)->GetChildren().size(), 1u);
  EXPECT_TRUE(Root(other)->GetChildren().empty());
  EXPECT_EQ(ZnWidgetGetBase(child.get())->GetOwner(), one->GetWidget());

  EXPECT_FALSE(Root(one)->Place(stranger.get(), stranger.get(), false));
  EXPECT_EQ(TakePendingErrorMessage(), "Relative widget is not a child of this widget");
  // Drops the entries from creation, so the empty log below shows that the refused Unplace sent
  // the stranger no event.
  TakeLog(ZnWidgetGetBase(stranger.get()));
  EXPECT_FALSE(Root(one)->Unplace(stranger.get()));
  EXPECT_EQ(TakePendingErrorMessage(), "Widget is not a child of this widget");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(stranger.get())), "");

  // Unplacing a child of an open host closes it.
  TakeLog(ZnWidgetGetBase(child.get()));
  ASSERT_TRUE(Root(one)->Unplace(child.get()));
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(child.get())), "OnDetach,OnClose");
  EXPECT_EQ(ZnWidgetGetBase(child.get())->GetOwner(), nullptr);
}

// A frame holds its left and top edges but not its right and bottom ones. The child at 10 with
// size 30 covers x from 10 up to, but not including, 40, so neighbours that share an edge never
// both claim a point.
TEST_F(WidgetTest, APointOnTheRightOrBottomEdgeIsOutside) {
  ZnWidget* control = MakeControl();
  ZnWidgetRef child = PlaceChild(Root(control), 10, 10, 30, 30);
  struct Probe {
    float x, y;
    bool inside;
  };
  for (const Probe& probe : {Probe{10, 10, true}, Probe{39.9f, 39.9f, true}, Probe{40, 20, false},
                             Probe{20, 40, false}, Probe{9.9f, 20, false}}) {
    SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
    ZnWidgetRef found = nullptr;
    ASSERT_TRUE(Root(control)->HitTest(probe.x, probe.y, &found));
    // A miss still succeeds and finds the root, so the test compares with the child and not with
    // null.
    EXPECT_EQ(found == child, probe.inside);
  }
}

TEST_F(WidgetTest, AFractionalFrameRedrawsEveryColumnItTouches) {
  struct Case {
    ZnWidgetFrame frame;
    ZnRectangle rect;
  };
  // Left and top round down, right and bottom round up, and the size is the difference: 0.5 + 9.7
  // = 10.2 gives columns 0 to 11, and -0.5 to 0.5 gives -1 to 1, a width of 2. Positions are
  // limited to -32768..32767 and sizes to 65535. The third case keeps its size of 10, so limiting
  // the position must not shrink the rectangle.
  const Case cases[] = {
      {{0.5f, 0, 9.7f, 1}, {0, 0, 11, 1}},
      {{-0.5f, 2.25f, 1, 1}, {-1, 2, 2, 2}},
      {{-40000, 40000, 10, 10}, {-32768, 32767, 10, 10}},
      {{0, 0, 70000, 0}, {0, 0, 65535, 0}},
  };
  for (const Case& c : cases) {
    const ZnRectangle rect = ZnWidgetRedrawRect(c.frame);
    EXPECT_EQ(rect.x, c.rect.x);
    EXPECT_EQ(rect.y, c.rect.y);
    EXPECT_EQ(rect.width, c.rect.width);
    EXPECT_EQ(rect.height, c.rect.height);
  }
}

TEST_F(WidgetTest, AnUnchangedFrameSendsNoGeometryChange) {
  ZnWidget* control = MakeControl();
  ZnWidgetRef child = PlaceChild(Root(control), 10, 10, 30, 30);
  auto* base = static_cast<ZnWidgetChild*>(ZnWidgetGetBase(child));
  TakeLog(base);
  // Setting the same frame succeeds but sends no event. A change of one unit in one dimension is
  // enough to send it.
  ASSERT_TRUE(base->SetFrame(10, 10, 30, 30));
  EXPECT_EQ(TakeLog(base), "");
  ASSERT_TRUE(base->SetFrame(10, 10, 30, 31));
  EXPECT_EQ(TakeLog(base), "OnGeometryChanged");
  // Mapping adds the frame's origin: 10 + 1 = 11 and 10 + 2 = 12.
  const ZnGPoint card = base->MapToHost(ZnGPoint{1, 2});
  EXPECT_EQ(card.x, 11);
  EXPECT_EQ(card.y, 12);
}

TEST_F(WidgetTest, OpeningAndClosingRunInTreeOrder) {
  // The control stays closed while the tree is built, so that one Open call has to reach the
  // nested child too.
  ZnWidget* control = MakeControl(widget_test::kRecorder, {0, 0, 100, 100}, false);
  ZnWidgetBase* root = Root(control);
  ZnWidgetRef a = PlaceChild(root, 0, 0, 10, 10);
  ZnWidgetRef a1 = PlaceChild(ZnWidgetGetBase(a), 0, 0, 5, 5);
  ZnWidgetRef b = PlaceChild(root, 20, 0, 10, 10);
  // Placed into a closed host, nothing opens.
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a)), "OnCreate,OnGeometryChanged");
  for (ZnWidgetRef widget : {control->GetWidget(), a, a1, b}) TakeLog(ZnWidgetGetBase(widget));
  control->Open();
  // When the control opens, OnAttach goes to the root and the children log OnOpen alone. A child
  // placed later in the open host gets its own OnAttach, and on closing the children log OnDetach
  // as well.
  EXPECT_EQ(TakeLog(root), "OnOpen,OnAttach");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a)), "OnOpen");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a1)), "OnOpen");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(b)), "OnOpen");
  // A child placed in an open host opens at once.
  ZnWidgetRef c = PlaceChild(root, 40, 0, 10, 10);
  // PlaceChild sets the frame before placing, which is why OnGeometryChanged comes ahead of
  // OnOpen.
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(c)), "OnCreate,OnGeometryChanged,OnOpen,OnAttach");
  control->Close();
  EXPECT_EQ(TakeLog(root), "OnDetach,OnClose");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a)), "OnDetach,OnClose");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(a1)), "OnDetach,OnClose");
  EXPECT_EQ(TakeLog(ZnWidgetGetBase(c)), "OnDetach,OnClose");
}

// An open stack in the editable mode, whose tool is the global one.
class EditableStack : public ZnStack {
 public:
  EditableStack() {
    AdjustOpenCount(1);
    SetMode(1);
  }
  // Balances the count raised in the constructor, before the base destructor runs.
  ~EditableStack() override { AdjustOpenCount(-1); }
};

// Timers: one pending message per widget, held under an editing tool and
// sent when the tool is browse again.
class WidgetTimers : public WidgetTest {
 protected:
  // The base set-up comes first because it clears the engine's globals, which would take a screen
  // already stored in Znscreen with them.
  void SetUp() override {
    WidgetTest::SetUp();
    screen_ = std::make_unique<ZnScreen>();
    Znscreen = screen_.get();
  }
  // The engine's globals delete the screen they hold: it goes first.
  void TearDown() override {
    // The controls go while Znscreen still points at a live screen. The same call in the base
    // TearDown then finds an empty list.
    DeleteControls();
    // Must be null before the base clears the globals, or the screen owned by screen_ would be
    // deleted twice.
    Znscreen = nullptr;
    screen_.reset();
    WidgetTest::TearDown();
  }
  // Counts the queued messages aimed at this control under the name, ignoring case. It reads
  // Znscreen, so it works only in this fixture.
  static uint32_t Pending(ZnWidget* control, const char* name) {
    uint32_t count = 0;
    ZnPendingMessages& messages = Znscreen->PendingMessages();
    for (uint32_t i = 0; i < messages.Count(); ++i) {
      ZnPendingMessageInfo info;
      if (messages.GetInfo(i, &info) && info.target == control && ZnNameIsEqualToCaseless(info.name, ZnNAME(name)))
        count += 1;
    }
    return count;
  }
  // A widget's timer is queued as an "internal" message to its control, not to the widget.
  static uint32_t PendingTimers(ZnWidget* control) { return Pending(control, "internal"); }
  std::unique_ptr<ZnScreen> screen_;
};

TEST_F(WidgetTimers, ScheduledTwiceLeavesOneMessage) {
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  root->ScheduleTimer(0.5);
  // The second call replaces the first timer instead of adding to it. Cancelling then removes the
  // message and clears the flag.
  root->ScheduleTimer(0.25);
  EXPECT_EQ(PendingTimers(control), 1u);
  EXPECT_NE(root->GetFlags() & kZnWidgetFlagTimerScheduled, 0);
  root->CancelTimer();
  EXPECT_EQ(PendingTimers(control), 0u);
  EXPECT_EQ(root->GetFlags(), 0);
}

TEST_F(WidgetTimers, AFiringUnderThePointerToolWaitsForBrowse) {
  auto* stack = new EditableStack;
  // Left closed so that it gets its stack as parent before it opens; the tool in effect depends on
  // that stack.
  ZnWidget* control = MakeControl(widget_test::kRecorder, {0, 0, 100, 100}, false);
  control->SetParent(stack);
  control->Open();
  ZnWidgetBase* root = Root(control);
  TakeLog(root);
  Zntool = 16;
  root->ScheduleTimer(0);
  ZnMessageParameter* parameters = nullptr;
  ASSERT_TRUE(ZnMessageParameterAppend(&parameters, control->GetWidget()));
  // The test delivers the message by hand, so the queued one is removed first. The count of one
  // further down can then come only from the resumption.
  Znscreen->PendingMessages().CancelMessagesForObject(control, ZnNAME("internal"), nullptr);
  control->DeliverPendingMessage(ZnNAME("internal"), parameters);
  EXPECT_EQ(TakeLog(root), "");
  EXPECT_NE(root->GetFlags() & kZnWidgetFlagTimerDeferred, 0);
  Zntool = 1;
  // The deferred timer is queued again through this notification; the test changes the global tool
  // and then tells the control.
  control->NotifyLayerToolChanged(1);
  EXPECT_EQ(PendingTimers(control), 1u);
  control->DeliverPendingMessage(ZnNAME("internal"), parameters);
  EXPECT_EQ(TakeLog(root), "OnTimer");
  // Cancelling after the resumption removes what is pending.
  root->ScheduleTimer(1);
  root->CancelTimer();
  EXPECT_EQ(PendingTimers(control), 0u);
  // Both deliveries used the same parameters, so they are freed only here.
  ZnMessageParametersFree(parameters);
  // The control outlives the stack, as TearDown deletes it, so it must be closed and detached
  // before the stack goes.
  control->Close();
  control->SetParent(nullptr);
  delete stack;
}

// Painting that fails is reported once, not at every redraw; a paint that
// works again lets the next failure be reported.
TEST_F(WidgetTimers, AFailingPaintIsReportedOnce) {
  ZnWidget* control = MakeControl();
  ZnWidgetBase* root = Root(control);
  // While "probe" is true, the recorder's paint handler fails.
  ASSERT_TRUE(root->SetProperty(ZnNAME("probe"), kZnTrue));
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(root->Paint(nullptr));
  // The report is a message queued for the control, which is why this test needs the fixture with
  // a screen. Paint leaves no error pending for its caller.
  EXPECT_EQ(Pending(control, "errorDialog"), 1u);
  EXPECT_FALSE(ZnErrorIsPending());
  ASSERT_TRUE(root->SetProperty(ZnNAME("probe"), kZnFalse));
  EXPECT_TRUE(root->Paint(nullptr));
  ASSERT_TRUE(root->SetProperty(ZnNAME("probe"), kZnTrue));
  EXPECT_FALSE(root->Paint(nullptr));
  EXPECT_EQ(Pending(control, "errorDialog"), 2u);
  // Every frame ran the handler.
  const std::string log = TakeLog(root);
  size_t paints = 0;
  for (size_t at = log.find("OnPaint"); at != std::string::npos; at = log.find("OnPaint", at + 1)) paints += 1;
  // Three failures, one success and one more failure make five runs, so a failure already reported
  // does not stop later painting.
  EXPECT_EQ(paints, 5u);
}

}  // namespace
