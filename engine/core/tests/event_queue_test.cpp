// The event queue: posting and the event words, coalescing, dispatching each
// kind onto recording objects, double and triple clicks, the mouse wheel,
// click queries, flushing, filtering and finalise.
#include "engine/event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "doubles/event_dispatch_double.h"
#include "doubles/script_double.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

using Op = DispatchOperation;

// The operand of sizeof is not evaluated, so no event is built. The asserts stop the build if a
// pointer word is ever declared narrower than a pointer, which would cut handles and contexts
// short on a 64-bit platform.
static_assert(sizeof(ZnEvent{}.words.callback.context) == sizeof(void*), "pointer words are pointer-sized");
static_assert(sizeof(ZnEvent{}.words.mouse_press.stack) == sizeof(void*), "pointer words are pointer-sized");

// Valid only between DispatchDoubleInstall and DispatchDoubleRemove, that is, inside a test body
// or the fixture's own steps.
DispatchDouble& G() { return *g_dispatch_double; }

// Returns a copy, so a test can keep the calls in a local and hold references into it while the
// log is cleared or grows.
std::vector<DispatchCall> Calls() { return G().calls; }

std::vector<Op> Operations() {
  std::vector<Op> operations;
  for (const DispatchCall& call : Calls()) operations.push_back(call.operation);
  return operations;
}

void ClearLog() { G().calls.clear(); }

std::u16string TextOf(const DispatchCall& call) { return call.text; }

// Runs until the queue reports itself empty, so events posted by a handler during the loop are
// dispatched too.
void DispatchAll() {
  while (ZnEventQueueDispatchNext()) {
  }
}

// Walks the links from the head without taking anything out, so a test can look at the order and
// still dispatch the same events afterwards.
std::vector<uint32_t> QueuedKinds() {
  std::vector<uint32_t> kinds;
  for (const ZnEvent* event = ZnEventQueuePeekHead(); event != nullptr; event = event->next) {
    kinds.push_back(event->kind);
  }
  return kinds;
}

// Holds two stacks, each with its own current card, and the doubles that record what dispatching
// does to them. The stacks are members, so they outlive the queue's finalisation in TearDown and
// events left pending by a test can still release their handles.
class ZnEventQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    // The names come first because tests compare recorded messages with name globals such as
    // Znsuspendname.
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    DispatchDoubleInstall(&dispatch_);
    ScriptDoubleInstall(&script_);
    ZnEventQueueInitialize();
    stack.current_card = &card;
    other_stack.current_card = &other_card;
  }
  void TearDown() override {
    // Finalised while the doubles are still installed, since events left in the queue may have
    // callbacks to tell and handles to release. Some tests finalise the queue themselves, so this
    // also runs on a queue that is already finalised.
    ZnEventQueueFinalize();
    ScriptDoubleRemove();
    DispatchDoubleRemove();
    ZnEngineFinalizeConstantNames();
    // Also holds each test to leaving no error pending, whatever it posted or had refused.
    EXPECT_FALSE(ZnErrorIsPending());
  }

  // Back to no stacks and an empty log.
  void Reset() {
    DispatchDoubleResetInputState();
    G().calls.clear();
    // 10 stands for a message that was not handled: the quit test shows that the engine goes on to
    // quit with it, while 0 and 1 stop the quit.
    G().message_status = 10;
    G().menu_stack = nullptr;
    G().active_field = nullptr;
    script_.debugger_stops = 0;
  }

  // Makes `stack` the mouse stack with the mouse at (x, y), and clears the
  // log.
  void EnterStack(int32_t x = 10, int32_t y = 10) {
    // The focus comes before the position because mouse events of a stack that is not the mouse
    // stack are dropped. A failing ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(ZnEventQueuePostMouseFocus(&stack, 1, true));
    ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 2, 0, x, y));
    DispatchAll();
    ASSERT_EQ(Znmousestack.Get(), &stack);
    ClearLog();
  }

  DispatchDouble dispatch_;
  ScriptDouble script_;
  DispatchObjectDouble stack;
  DispatchObjectDouble card;
  DispatchObjectDouble other_stack;
  DispatchObjectDouble other_card;
};

// Checks the words of each event as posted, before any dispatch. The kinds are written as numbers
// on purpose in the expected list, so a renumbered constant is noticed. Seven posts wake the
// screen seven times, since none of them replaces another.
TEST_F(ZnEventQueueTest, PostingAppendsInOrderAndWakesTheScreen) {
  ASSERT_TRUE(ZnEventQueuePostMouseFocus(&stack, 100, true));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 101, 0x12345, kZnMousePressPressed, 2));
  ASSERT_TRUE(ZnEventQueuePostMouseWheel(&stack, 102, 3, -1, 2));
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 103, 4, 5, 6));
  ASSERT_TRUE(ZnEventQueuePostKeyFocus(&stack, true));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 7, u'x', 0x78));
  ASSERT_TRUE(ZnEventQueuePostQuit());
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{7, 8, 9, 10, 11, 12, 1}));
  EXPECT_EQ(G().screen->wakes, 7u);

  const ZnEvent* event = ZnEventQueuePeekHead();
  EXPECT_EQ(event->words.mouse_focus.time, 100u);
  EXPECT_EQ(event->words.mouse_focus.stack, stack.GetHandle());
  EXPECT_EQ(event->words.mouse_focus.inside, 1);
  event = event->next;
  EXPECT_EQ(event->words.mouse_press.modifiers, 0x12345u);
  EXPECT_EQ(event->words.mouse_press.state, kZnMousePressPressed);
  EXPECT_EQ(event->words.mouse_press.button, 2u);
  event = event->next;
  EXPECT_EQ(event->words.mouse_wheel.horizontal, -1);
  EXPECT_EQ(event->words.mouse_wheel.vertical, 2);
  // From the wheel event this passes the position and the key focus and lands on the sixth event,
  // the key press.
  event = event->next->next->next;
  // The key press: stack, modifiers, key code (word 3), character (word 4).
  ASSERT_EQ(event->kind, kZnEventKeyPress);
  EXPECT_EQ(event->words.key_press.stack, stack.GetHandle());
  EXPECT_EQ(event->words.key_press.modifiers, 7u);
  EXPECT_EQ(event->words.key_press.key_code, 0x78u);
  EXPECT_EQ(event->words.key_press.character, u'x');
  for (const ZnEvent* e = ZnEventQueuePeekHead(); e != nullptr; e = e->next) {
    EXPECT_EQ(ZnEventIsMouseEvent(e), e->kind >= 7 && e->kind <= 10) << e->kind;
    // The quit request belongs to no stack and answers null; the other six give the handle of the
    // stack they were posted for.
    EXPECT_EQ(ZnEventGetStackHandle(e), e->kind == kZnEventQuitRequest ? nullptr : stack.GetHandle());
  }
}

TEST_F(ZnEventQueueTest, EventsRetainTheStackHandleAndStaySafeAfterTheStackGoes) {
  auto* doomed = new DispatchObjectDouble;
  doomed->current_card = &card;
  ZnObjectHandle* handle = doomed->GetHandle();
  handle->Retain();
  ASSERT_TRUE(ZnEventQueuePostKeyPress(doomed, 0, u'a', 0x61));
  ASSERT_TRUE(ZnEventQueuePostKeyFocus(doomed, true));
  // Four counts: the object's own, the test's and one for each of the two events.
  EXPECT_EQ(handle->count, 4u);
  // Deleting the stack gives up its own count and marks the handle invalid, but the handle itself
  // stays alive through the remaining three counts. Dispatch therefore finds an invalid handle to
  // skip and not a dangling stack pointer.
  delete doomed;
  EXPECT_EQ(handle->count, 3u);
  EXPECT_FALSE(handle->IsValid());
  DispatchAll();
  EXPECT_TRUE(Operations().empty());  // events of a vanished stack do nothing
  EXPECT_EQ(handle->count, 1u);
  handle->Release();
}

// A new move takes out the pending one and goes to the end of the queue; it doesn't overwrite in
// place. That is why move, key, move gives {12, 10}, with the key now first. A press of the same
// stack between two moves keeps both, so that the press is still handled at the point where it
// happened.
TEST_F(ZnEventQueueTest, MovesOfOneStackCoalesceUnlessAnotherMouseEventIsBetween) {
  struct Case {
    const char* name;
    std::vector<char> posts;  // m move, p press, k key press, o move of the other stack
    std::vector<uint32_t> kinds;
  };
  const Case cases[] = {
      {"two moves", {'m', 'm'}, {10}},
      {"move press move", {'m', 'p', 'm'}, {10, 8, 10}},
      {"a key between does not count", {'m', 'k', 'm'}, {12, 10}},
      {"another stack's move does not count", {'m', 'o', 'm'}, {10, 10}},
  };
  for (const Case& c : cases) {
    ZnEventQueueInitialize();
    // x counts the posts, so the newest move holds the number of posts: for move, press, move that
    // is (3, -3). Finding (1, -1) in the last event would mean that the old point had been kept.
    int32_t x = 0;
    for (char post : c.posts) {
      x += 1;
      switch (post) {
        case 'm': ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 0, 0, x, -x)); break;
        case 'o': ASSERT_TRUE(ZnEventQueuePostMousePosition(&other_stack, 0, 0, x, -x)); break;
        case 'p': ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, 1, 0)); break;
        case 'k': ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, 0, 1)); break;
      }
    }
    EXPECT_EQ(QueuedKinds(), c.kinds) << c.name;
    // The last event is the newest move, holding the last point.
    const ZnEvent* last = ZnEventQueuePeekHead();
    while (last->next != nullptr) last = last->next;
    EXPECT_EQ(last->words.mouse_position.x, x) << c.name;
    EXPECT_EQ(last->words.mouse_position.y, -x) << c.name;
    EXPECT_EQ(last->words.mouse_position.stack, stack.GetHandle()) << c.name;
  }
}

TEST_F(ZnEventQueueTest, AScaleChangeReplacesThePendingOneOfTheSameStack) {
  ASSERT_TRUE(ZnEventQueuePostStackScale(&stack, 1.5f));
  ASSERT_TRUE(ZnEventQueuePostStackScale(&other_stack, 3.0f));
  ASSERT_TRUE(ZnEventQueuePostStackScale(&stack, 2.0f));
  // The first scale of the stack is gone and its replacement stands behind the other stack's
  // event, so the order is other_stack, then stack with 2.0.
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{6, 6}));
  EXPECT_EQ(ZnEventQueuePeekHead()->words.stack_scale.stack, other_stack.GetHandle());
  EXPECT_EQ(ZnEventQueuePeekHead()->next->words.stack_scale.scale, 2.0f);
  DispatchAll();
  const auto calls = Calls();
  // Each scale event makes two calls, setting the factor and then updating the view, so calls 2
  // and 3 belong to the second event.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].operation, Op::kSetScaleFactor);
  EXPECT_EQ(calls[2].target, &stack);
  EXPECT_EQ(calls[2].scale, 2.0f);
  EXPECT_EQ(calls[3].operation, Op::kUpdateView);
  EXPECT_EQ(calls[3].first, 1);
}

// Time is measured from the last release to the next press and must be under 250 ms: after a
// release at 1050, a press at 1299 is a double click and one at 1300 is not. Distance may be at
// most 3 pixels from the earlier press: from x 10, 13 is near and 14 is too far.
TEST_F(ZnEventQueueTest, DoubleAndTripleClicksFollowTheIntervalAndTheDelta) {
  struct Step {
    uint32_t time;
    uint32_t state;
    int32_t x;  // the mouse is moved here first (y stays 10)
    Op expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool double_click_flag;
  };
  const Case cases[] = {
      {"single click",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}},
       false},
      {"double click",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1200, 1, 10, Op::kMouseDoubleDown},
        {1240, 0, 10, Op::kMouseDoubleUp}},
       false},
      {"triple click: count 2 sets the flag and is an ordinary press",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1200, 1, 10, Op::kMouseDoubleDown},
        {1240, 0, 10, Op::kMouseDoubleUp}, {1400, 1, 10, Op::kMouseDown}, {1450, 0, 10, Op::kMouseUp}},
       true},
      {"250 ms after the release is too late",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1300, 1, 10, Op::kMouseDown}},
       false},
      {"249 ms is in time",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1299, 1, 10, Op::kMouseDoubleDown}},
       false},
      {"3 pixels away is near",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1100, 1, 13, Op::kMouseDoubleDown}},
       false},
      {"4 pixels away is too far",
       {{1000, 1, 10, Op::kMouseDown}, {1050, 0, 10, Op::kMouseUp}, {1100, 1, 14, Op::kMouseDown}},
       false},
  };
  for (const Case& c : cases) {
    // Click state outlives a case, and each case starts its clock at 1000 again, so without the
    // reset the first press could be judged against the release of the case before.
    Reset();
    EnterStack();
    for (const Step& step : c.steps) {
      // The press carries no point of its own, so the mouse is moved first. The moves are not
      // merged although all are posted before dispatch, because a press stands between each two of
      // them.
      ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, step.time, 0, step.x, 10));
      ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, step.time, 0, step.state, 0));
    }
    DispatchAll();
    std::vector<Op> presses;
    for (const DispatchCall& call : Calls()) {
      // The moves are logged as well, but the case is about the presses, whose order is compared
      // with the expected operations.
      if (call.operation == Op::kMouseMove) continue;
      presses.push_back(call.operation);
      EXPECT_EQ(call.first, 1) << c.name << ": buttons are 1-based";
      EXPECT_EQ(call.target, &stack) << c.name;
    }
    std::vector<Op> expected;
    for (const Step& step : c.steps) expected.push_back(step.expected);
    EXPECT_EQ(presses, expected) << c.name;
    EXPECT_EQ(Zndoubleclick, c.double_click_flag) << c.name;
  }
}

TEST_F(ZnEventQueueTest, PressStateAndModifiersAreTakenFromTheEvent) {
  EnterStack();
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 5000, 0xABCD1234, kZnMousePressPressed, 2));
  ZnEventQueueDispatchNext();
  // The state is a mask with one bit for each button: the event's button 2 sets bit 2, which is 4.
  // The button is counted from 0 in the event and from 1 in the calls, hence the 3 below.
  EXPECT_EQ(Znbuttonstate, 1u << 2);
  // Only the low 16 bits of the posted modifiers are kept, so 0xABCD1234 becomes 0x1234.
  EXPECT_EQ(Znmodifiers, 0x1234u);
  EXPECT_EQ(Zneventtime, 5000u);
  EXPECT_EQ(Znclickstack.Get(), &stack);
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 5100, 0, kZnMousePressReleased, 2));
  ZnEventQueueDispatchNext();
  EXPECT_EQ(Znbuttonstate, 0u);
  EXPECT_EQ(Znlastreleasetime, 5100u);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, Op::kMouseDown);
  EXPECT_EQ(calls[0].first, 3);
  EXPECT_EQ(calls[1].operation, Op::kMouseUp);
  EXPECT_EQ(calls[1].second, 0);
}

// The third press falls within the double-click limits, so the release elsewhere ends a double
// click. The target first gets a plain mouse up with messages locked, which lets it settle its
// state without telling scripts, and then the mouse release message with button number 1.
TEST_F(ZnEventQueueTest, ReleaseElsewhereClearsTheClickAndSendsMouseReleaseAfterALockedMouseUp) {
  EnterStack();
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 1000, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 1010, 0, kZnMousePressReleased, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 1020, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 1030, 0, kZnMousePressReleasedElsewhere, 0));
  DispatchAll();
  EXPECT_EQ(Znclickcount, 0u);
  EXPECT_FALSE(Zndoubleclick);
  // The lock covers just the one mouse up; left on, it would also silence the message that follows
  // and those after it.
  EXPECT_FALSE(Znlockmessages);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[2].operation, Op::kMouseDoubleDown);
  EXPECT_EQ(calls[3].operation, Op::kMouseUp);
  EXPECT_TRUE(calls[3].lock_messages);
  EXPECT_EQ(calls[4].operation, Op::kSendMessage);
  EXPECT_EQ(calls[4].message, Znmousereleasename);
  EXPECT_TRUE(calls[4].has_number);
  EXPECT_EQ(calls[4].first, 1);
  EXPECT_FALSE(calls[4].lock_messages);
}

// With no menu open, mouse events for a stack that isn't the mouse stack are dropped before they
// touch any state, so even the button mask stays 0. With a menu open, presses, moves and keys
// posted to another stack are all redirected to the current card of the menu's stack.
TEST_F(ZnEventQueueTest, MouseEventsOfAnotherStackGoToTheMenuTargetOrNowhere) {
  EnterStack();
  ASSERT_TRUE(ZnEventQueuePostMousePress(&other_stack, 1000, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&other_stack, 1000, 0, 1, 1));
  ASSERT_TRUE(ZnEventQueuePostMouseWheel(&other_stack, 1000, 0, 0, 120));
  DispatchAll();
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(Znbuttonstate, 0u);

  DispatchObjectDouble menu_stack;
  DispatchObjectDouble menu_card;
  menu_stack.current_card = &menu_card;
  G().menu_stack = &menu_stack;
  ASSERT_TRUE(ZnEventQueuePostMousePress(&other_stack, 1000, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&other_stack, 1000, 0, 1, 1));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&other_stack, 0, u'k', 0x6B));
  DispatchAll();
  EXPECT_EQ(Operations(), (std::vector<Op>{Op::kMouseDown, Op::kMouseMove, Op::kKeyDown, Op::kKeyUp}));
  for (const DispatchCall& call : Calls()) EXPECT_EQ(call.target, &menu_card);
}

// The sign of each axis picks a key code, and the amount is not passed on. Vertical comes before
// horizontal: (120, -120) gives 0xFF1C, then 0xFF1F. An axis at 0 sends nothing, so (0, 0) makes
// no call at all.
TEST_F(ZnEventQueueTest, TheWheelBecomesKeyDownsOnTheFocusedControlCardOrStack) {
  struct Case {
    int32_t horizontal;
    int32_t vertical;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {0, -120, {0xFF1C}}, {0, 120, {0xFF1D}},          {-120, 0, {0xFF1E}},
      {120, 0, {0xFF1F}},  {120, -120, {0xFF1C, 0xFF1F}}, {0, 0, {}},
  };
  DispatchObjectDouble control;
  for (int target_kind = 0; target_kind < 3; ++target_kind) {
    // Takes one level away in each round: the card's focused control is the target if there is
    // one, else the card, and the stack itself when it has no current card.
    card.focused_control = target_kind == 0 ? &control : nullptr;
    stack.current_card = target_kind == 2 ? nullptr : &card;
    ZnObjectBase* expected_target = target_kind == 0 ? static_cast<ZnObjectBase*>(&control)
                                : target_kind == 1 ? static_cast<ZnObjectBase*>(&card)
                                                   : static_cast<ZnObjectBase*>(&stack);
    for (const Case& c : cases) {
      EnterStack();
      ASSERT_TRUE(ZnEventQueuePostMouseWheel(&stack, 77, 5, c.horizontal, c.vertical));
      DispatchAll();
      std::vector<int32_t> codes;
      for (const DispatchCall& call : Calls()) {
        EXPECT_EQ(call.operation, Op::kKeyDown);
        EXPECT_EQ(call.target, expected_target);
        EXPECT_TRUE(call.has_text);
        // The key down carries a text that is present but empty, since a wheel step has no
        // character.
        EXPECT_TRUE(call.text.empty());
        codes.push_back(call.first);
      }
      EXPECT_EQ(codes, c.codes) << c.horizontal << "," << c.vertical << " target " << target_kind;
      // The time and modifiers are taken from the event even when both axes are 0 and no key is
      // sent.
      EXPECT_EQ(Zneventtime, 77u);
      EXPECT_EQ(Znmodifiers, 5u);
    }
  }
  // The control is a local of this test while the card belongs to the fixture, so the card must
  // not keep pointing at it.
  card.focused_control = nullptr;
}

TEST_F(ZnEventQueueTest, PositionsAreMappedFromTheWindowAsSixteenBitValues) {
  stack.window_origin = ZnPoint{100, 200};
  EnterStack();
  // Just the low 16 bits of a coordinate count: 0x10000 + 150 is read as 150, and taking off the
  // window's origin of 100 gives 50. Likewise 260 - 200 gives 60.
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 9, 3, 0x10000 + 150, 260));
  DispatchAll();
  EXPECT_EQ(Znmouseloc.x, 50);
  EXPECT_EQ(Znmouseloc.y, 60);
  EXPECT_EQ(Zneventtime, 9u);
  EXPECT_EQ(Znmodifiers, 3u);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, Op::kMouseMove);
  EXPECT_EQ(calls[0].target, &stack);
  EXPECT_EQ(calls[0].first, 50);
  EXPECT_EQ(calls[0].second, 60);
}

// Entering makes the stack the mouse stack and sends it a move at the location already known, (3,
// 4), because a focus event holds no point. Leaving counts only for the current mouse stack, so
// the event of other_stack causes no call, and the last event clears Znmousestack.
TEST_F(ZnEventQueueTest, MouseFocusEntersAndLeavesTheMouseStack) {
  Znmouseloc = ZnPoint{3, 4};
  ASSERT_TRUE(ZnEventQueuePostMouseFocus(&stack, 1, true));
  ASSERT_TRUE(ZnEventQueuePostMouseFocus(&stack, 2, true));  // already the mouse stack
  ASSERT_TRUE(ZnEventQueuePostMouseFocus(&other_stack, 3, false));  // not the mouse stack
  ASSERT_TRUE(ZnEventQueuePostMouseFocus(&stack, 4, false));
  DispatchAll();
  EXPECT_EQ(Operations(),
            (std::vector<Op>{Op::kEnterWindow, Op::kMouseMove, Op::kMouseMove, Op::kMouseRelease}));
  const auto calls = Calls();
  EXPECT_EQ(calls[1].first, 3);
  EXPECT_EQ(calls[1].second, 4);
  for (const DispatchCall& call : calls) EXPECT_EQ(call.target, &stack);
  EXPECT_EQ(Znmousestack.Get(), nullptr);
}

// One key press event produces both the key down and the key up, with the same text and code. A
// character of 0, as with code 0xFF0D, still passes a text, but an empty one. The focus events
// don't change Znmodifiers, which keeps the 0x21 of the last key press.
TEST_F(ZnEventQueueTest, KeyPressesSendKeyDownAndKeyUpWithTheCharacter) {
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0x20, u'\u00E9', 0xE9));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0x21, 0, 0xFF0D));
  ASSERT_TRUE(ZnEventQueuePostKeyFocus(&stack, true));
  ASSERT_TRUE(ZnEventQueuePostKeyFocus(&stack, false));
  DispatchAll();
  EXPECT_EQ(Operations(), (std::vector<Op>{Op::kKeyDown, Op::kKeyUp, Op::kKeyDown, Op::kKeyUp,
                                           Op::kKeyboardFocus, Op::kKeyboardUnfocus}));
  const auto calls = Calls();
  EXPECT_EQ(TextOf(calls[0]), u"\u00E9");
  EXPECT_EQ(calls[0].first, 0xE9);
  EXPECT_EQ(TextOf(calls[1]), u"\u00E9");
  EXPECT_TRUE(calls[2].has_text);
  EXPECT_EQ(TextOf(calls[2]), u"");
  EXPECT_EQ(calls[3].first, 0xFF0D);
  for (const DispatchCall& call : calls) EXPECT_EQ(call.target, &stack);
  EXPECT_EQ(Znmodifiers, 0x21u);
}

// The request is first offered as a message to the current card of the default stack. Statuses 0
// and 1 stop the quit there; with 8 and 10 a second message, Znshutdownname, is sent and the quit
// flags are set.
TEST_F(ZnEventQueueTest, AQuitRequestQuitsUnlessShutDownRequestIsHandled) {
  struct Case {
    int32_t status;
    bool quits;
  };
  const Case cases[] = {{1, false}, {0, false}, {8, true}, {10, true}};
  for (const Case& c : cases) {
    Reset();
    // Set again in each case because the reset has taken the stacks away; the messages need a
    // default stack to find their card.
    Zndefaultstack.Set(&stack);
    // The order of the cases matters: the last one has to quit, because the check after the loop
    // relies on Znquit still being set.
    G().message_status = c.status;
    ASSERT_TRUE(ZnEventQueuePostQuit());
    DispatchAll();
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), c.quits ? 2u : 1u) << c.status;
    EXPECT_EQ(calls[0].message, Znshutdownrequestname);
    EXPECT_EQ(calls[0].target, &card);
    EXPECT_FALSE(calls[0].has_text || calls[0].has_number);
    if (c.quits) {
      EXPECT_EQ(calls[1].message, Znshutdownname);
    }
    EXPECT_EQ(Znquit != 0, c.quits) << c.status;
    EXPECT_EQ(Znexittotop, c.quits);
    // The debugger lets go only when the engine quits.
    EXPECT_EQ(script_.debugger_stops, c.quits ? 1u : 0u);
  }
  // Once quitting, messages stop.
  ASSERT_TRUE(ZnEventQueuePostSuspend());
  ClearLog();
  DispatchAll();
  EXPECT_TRUE(Operations().empty());
}

TEST_F(ZnEventQueueTest, EngineEventsSendTheirMessages) {
  Zndefaultstack.Set(&stack);
  DispatchObjectDouble button;
  // Posting an object event hands over one count of the handle, so the caller retains once for
  // each post. Both counts are given back after dispatch, which leaves the button's own.
  button.GetHandle()->Retain();
  ASSERT_TRUE(ZnEventQueuePostSuspend());
  ASSERT_TRUE(ZnEventQueuePostResume());
  ASSERT_TRUE(ZnEventQueuePostObjectMouseDown(button.GetHandle()));
  button.GetHandle()->Retain();
  // The text is held by the test until the end of the scope, after dispatch, while the event
  // carries it to the menu pick message.
  Held pick(MakeString("Copy"));
  ASSERT_TRUE(ZnEventQueuePostMenuPick(button.GetHandle(), pick.get()));
  DispatchAll();
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].message, Znsuspendname);
  EXPECT_EQ(calls[0].target, &card);
  EXPECT_EQ(calls[1].message, Znresumename);
  EXPECT_EQ(calls[2].message, Znmousedownname);
  EXPECT_EQ(calls[2].target, &button);
  EXPECT_TRUE(calls[2].has_text);
  EXPECT_EQ(TextOf(calls[2]), u"");
  EXPECT_EQ(calls[3].message, Znmenupickname);
  EXPECT_EQ(TextOf(calls[3]), u"Copy");
  EXPECT_EQ(button.GetHandle()->count, 1u);  // both events released their counts
}

// Differs from the stack events in that the post takes over the caller's count. Three retains
// serve the two events and the test; deleting the button drops its own count, dispatch drops two,
// and the test's is the one left.
TEST_F(ZnEventQueueTest, EventsForADeletedObjectDoNothing) {
  auto* button = new DispatchObjectDouble;
  ZnObjectHandle* handle = button->GetHandle();
  handle->Retain();
  ASSERT_TRUE(ZnEventQueuePostObjectMouseDown(handle));
  handle->Retain();
  ASSERT_TRUE(ZnEventQueuePostMenuPick(handle, nullptr));
  handle->Retain();  // the test's own count
  // Deleted between posting and dispatch, so the events must notice from the handle that their
  // target has gone.
  delete button;
  DispatchAll();
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(handle->count, 1u);
  handle->Release();
}

// The event names a stack, but composition is applied to whichever field is active at dispatch.
// With none, the event is used up without effect, so it doesn't turn up later once a field is
// active.
TEST_F(ZnEventQueueTest, CompositionGoesToTheActiveField) {
  // Without an active field nothing happens.
  ASSERT_TRUE(ZnEventQueuePostImeCompose(&stack, true, 1, u"a", 1));
  DispatchAll();
  EXPECT_TRUE(Operations().empty());

  DispatchObjectDouble field;
  field.stack = &stack;
  field.composition_rect = ZnRectangle32{30, 40, 5, 12};
  G().active_field = &field;
  std::u16string characters = u"\u65E5\u672C";
  ASSERT_TRUE(ZnEventQueuePostImeCompose(&stack, true, 1, characters.data(), 2));
  characters[0] = u'x';  // the event holds its own copy
  // The end of a composition still sets the caret offset and inserts a text, with null and length
  // 0 giving an empty one; that is why the stop is followed by two more calls.
  ASSERT_TRUE(ZnEventQueuePostImeCompose(&stack, false, 0, nullptr, 0));
  DispatchAll();
  EXPECT_EQ(Operations(), (std::vector<Op>{Op::kStartComposition, Op::kSetCompositionCursorOffset,
                                           Op::kInsertComposedText, Op::kUpdateTextComposition,
                                           Op::kStopComposition, Op::kSetCompositionCursorOffset,
                                           Op::kInsertComposedText}));
  const auto calls = Calls();
  for (const DispatchCall& call : calls) {
    if (call.operation != Op::kUpdateTextComposition) {
      EXPECT_EQ(call.target, &field);
    }
  }
  // One UTF-16 unit takes two bytes, so the posted offset of 1 arrives as 2.
  EXPECT_EQ(calls[1].first, 2);  // the caret offset, doubled
  EXPECT_EQ(TextOf(calls[2]), u"\u65E5\u672C");
  // The input window goes to the caret rectangle's left edge and bottom.
  EXPECT_EQ(calls[3].target, &stack);
  EXPECT_EQ(calls[3].first, 30);
  // The bottom edge is the rectangle's top plus its height: 40 + 12 = 52.
  EXPECT_EQ(calls[3].second, 52);
  EXPECT_EQ(calls[3].third, 1);
  EXPECT_EQ(calls[5].first, 0);
  EXPECT_TRUE(calls[6].has_text);
  EXPECT_EQ(TextOf(calls[6]), u"");
}

struct CallbackLog {
  std::vector<std::pair<int, bool>> calls;
};

// The context of one posted callback. The queue sees just its address, so the entry and its log
// must live until the callback has run or the queue is finalised.
struct CallbackEntry {
  CallbackLog* log;
  int tag;
};

// Writes down the flag with the tag, so a test can tell a callback that was dispatched (true) from
// one dropped by finalising (false), and can check the order as well.
void RecordCallback(void* context, bool dispatched) {
  auto* entry = static_cast<CallbackEntry*>(context);
  entry->log->calls.emplace_back(entry->tag, dispatched);
}

// Adds its tag to a vector owned by the test, so the order of the tags is the order of the runs.
// The tests post instances that live on the stack, which therefore have to stay in scope until
// they have been dispatched.
class RecordingAction : public ZnEventAction {
 public:
  explicit RecordingAction(std::vector<int>* runs, int tag) : runs_(runs), tag_(tag) {}
  void Run() override { runs_->push_back(tag_); }

 private:
  std::vector<int>* runs_;
  int tag_;
};

// The action posted last goes to the head of the queue, before the callback and the other action,
// so the tags run 3 and then 2 with the callback between them. Posting at the head wakes the
// screen like any other post, hence three wakes.
TEST_F(ZnEventQueueTest, CallbacksAndActionsRunInOrderAndTheFirstActionJumpsTheQueue) {
  CallbackLog log;
  CallbackEntry one = {&log, 1};
  std::vector<int> runs;
  RecordingAction late(&runs, 2);
  RecordingAction early(&runs, 3);
  ASSERT_TRUE(ZnEventQueuePostCallback(RecordCallback, &one));
  ASSERT_TRUE(ZnEventQueuePostAction(&late));
  ASSERT_TRUE(ZnEventQueuePostActionFirst(&early));
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{20, 0, 20}));
  EXPECT_EQ(G().screen->wakes, 3u);
  DispatchAll();
  EXPECT_EQ(runs, (std::vector<int>{3, 2}));
  EXPECT_EQ(log.calls, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_FALSE(ZnEventQueueDispatchNext());
}

// A callback may own what its context points to, so finalising still calls each one, in queue
// order, with false to say that its event was not dispatched. The key press between them just
// gives back its handle, which leaves the stack with its own count of 1.
TEST_F(ZnEventQueueTest, FinalisingCallsPendingCallbacksWithDispatchedFalse) {
  CallbackLog log;
  CallbackEntry one = {&log, 1};
  CallbackEntry two = {&log, 2};
  ASSERT_TRUE(ZnEventQueuePostCallback(RecordCallback, &one));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'a', 1));
  ASSERT_TRUE(ZnEventQueuePostCallback(RecordCallback, &two));
  ZnEventQueueFinalize();
  EXPECT_EQ(log.calls, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
  EXPECT_EQ(ZnEventQueuePeekHead(), nullptr);
  EXPECT_EQ(stack.GetHandle()->count, 1u);
  EXPECT_TRUE(Operations().empty());
}

// A press without its release is not a click yet, so the query must leave it for normal dispatch.
// The 99 in Znmodifiers would be overwritten if the query had taken anything from the events it
// looked at.
TEST_F(ZnEventQueueTest, GetMouseClickWithoutAReleaseChangesNothing) {
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 0, 0, 1, 1));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'a', 1));
  const std::vector<uint32_t> before = QueuedKinds();
  Znmodifiers = 99;
  EXPECT_FALSE(ZnEventQueueGetMouseClick(0));
  EXPECT_FALSE(ZnEventQueueGetMouseClick(1));
  EXPECT_EQ(QueuedKinds(), before);
  EXPECT_EQ(Znmodifiers, 99u);
}

// The query removes the move, the press and the release without dispatching them, but leaves the
// key press that stood between them and the move that came after the release.
TEST_F(ZnEventQueueTest, GetMouseClickTakesTheMouseEventsUpToTheReleaseAndKeepsTheRest) {
  stack.window_origin = ZnPoint{5, 5};
  Znmousestack.Set(&stack);
  Znmouseloc = ZnPoint{1, 1};
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 0, 0, 25, 35));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'a', 1));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0x10007, kZnMousePressReleased, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&stack, 0, 0, 50, 50));
  EXPECT_TRUE(ZnEventQueueGetMouseClick(1));
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{12, 10}));
  // The modifiers come from the release, cut to 16 bits: 0x10007 becomes 7.
  EXPECT_EQ(Znmodifiers, 7u);
  EXPECT_EQ(Znclickstack.Get(), &stack);
  // The click point is the last move before the release, mapped from the window: (25, 35) less the
  // origin (5, 5) gives (20, 30). Neither the old location (1, 1) nor the later move to (50, 50)
  // plays a part.
  EXPECT_EQ(Znclickloc.x, 20);
  EXPECT_EQ(Znclickloc.y, 30);
  EXPECT_TRUE(Operations().empty());
}

// The query counts buttons from 1 and the events from 0, so asking for 2 matches the release
// posted with button 1. Its click lies behind that of the first button, and taking it drops the
// earlier click too. No move is queued, so the point is Znmouseloc, (8, 9).
TEST_F(ZnEventQueueTest, GetMouseClickMatchesTheButtonAndFallsBackToTheMouseLocation) {
  Znmousestack.Set(&stack);
  Znmouseloc = ZnPoint{8, 9};
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressPressed, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressReleased, 0));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressPressed, 1));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, kZnMousePressReleased, 1));
  EXPECT_FALSE(ZnEventQueueGetMouseClick(3));  // no third button
  EXPECT_EQ(QueuedKinds().size(), 4u);
  EXPECT_TRUE(ZnEventQueueGetMouseClick(2));  // the second button's click, and all before it
  EXPECT_TRUE(QueuedKinds().empty());
  EXPECT_EQ(Znclickloc.x, 8);
  EXPECT_EQ(Znclickloc.y, 9);
}

// Seven events are posted; the key press, the scale and the composition of the stack go, and so
// does the key focus of the deleted one. The quit request names no stack and must survive,
// together with the two events of other_stack in their old order.
TEST_F(ZnEventQueueTest, FlushStackDropsTheEventsOfTheStackAndOfVanishedStacks) {
  auto* vanished = new DispatchObjectDouble;
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'a', 1));
  ASSERT_TRUE(ZnEventQueuePostQuit());
  ASSERT_TRUE(ZnEventQueuePostMousePosition(&other_stack, 0, 0, 1, 1));
  ASSERT_TRUE(ZnEventQueuePostStackScale(&stack, 2.0f));
  ASSERT_TRUE(ZnEventQueuePostKeyFocus(vanished, true));
  ASSERT_TRUE(ZnEventQueuePostImeCompose(&stack, true, 0, u"a", 1));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&other_stack, 0, u'b', 2));
  // Deleted before the flush, so the queued key focus has a handle that no longer leads to a
  // stack.
  delete vanished;
  ZnEventQueueFlushStack(&stack);
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{1, 10, 12}));
  for (const ZnEvent* e = ZnEventQueuePeekHead(); e != nullptr; e = e->next) {
    if (e->kind != kZnEventQuitRequest) {
      EXPECT_EQ(ZnEventGetStackHandle(e), other_stack.GetHandle());
    }
  }
  // The dropped events gave back their counts, so just the stack's own is left.
  EXPECT_EQ(stack.GetHandle()->count, 1u);
}

// Returning true keeps the event. The counter behind the context shows how often the filter asked.
bool KeepKeyPresses(void* context, const ZnEvent* event) {
  *static_cast<int*>(context) += 1;
  return event->kind == kZnEventKeyPress;
}

TEST_F(ZnEventQueueTest, FilterKeepsWhatThePredicateAcceptsInOrder) {
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'a', 1));
  ASSERT_TRUE(ZnEventQueuePostMousePress(&stack, 0, 0, 1, 0));
  ASSERT_TRUE(ZnEventQueuePostKeyPress(&stack, 0, u'b', 2));
  ASSERT_TRUE(ZnEventQueuePostQuit());
  int asked = 0;
  ZnEventQueueFilter(KeepKeyPresses, &asked);
  // Each of the four events is asked about once, including those that are then removed.
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{12, 12}));
  EXPECT_EQ(ZnEventQueuePeekHead()->next->words.key_press.key_code, 2u);
  // The tail is right after removals: a new event lands at the end.
  ASSERT_TRUE(ZnEventQueuePostResume());
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{12, 12, 3}));
}

// Removing an event unlinks it and passes it to the caller, who has to free it. The second call
// answers false because the event is no longer queued, and it is made before the free, while the
// pointer is still valid.
TEST_F(ZnEventQueueTest, RemoveUnlinksOnlyQueuedEvents) {
  ASSERT_TRUE(ZnEventQueuePostQuit());
  ASSERT_TRUE(ZnEventQueuePostSuspend());
  ZnEvent* last = ZnEventQueuePeekHead()->next;
  EXPECT_TRUE(ZnEventQueueRemove(last));
  EXPECT_FALSE(ZnEventQueueRemove(last));
  ZnEventFree(last);
  // The removed event was the last one, so this post shows that the tail moved back to the quit
  // request; a stale tail would lose the new event.
  ASSERT_TRUE(ZnEventQueuePostResume());
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{1, 3}));
}

// The queue belongs to the thread that set it up. From another thread, posts, dispatch and peeking
// answer false or null, while flushing and finalising do nothing, and no error is raised on that
// thread.
TEST_F(ZnEventQueueTest, OtherThreadsAreRefused) {
  ASSERT_TRUE(ZnEventQueuePostQuit());
  ZnObjectHandle* handle = card.GetHandle();
  handle->Retain();
  // These start as true, so a false read after the join must have come from the calls.
  bool results[6] = {true, true, true, true, true, true};
  bool error_pending = true;
  std::thread worker([&] {
    results[0] = ZnEventQueuePostKeyPress(&stack, 0, u'a', 1);
    results[1] = ZnEventQueuePostMousePosition(&stack, 0, 0, 1, 1);
    results[2] = ZnEventQueuePostImeCompose(&stack, true, 0, u"a", 1);
    results[3] = ZnEventQueuePostObjectMouseDown(handle);
    results[4] = ZnEventQueueDispatchNext();
    results[5] = ZnEventQueuePeekHead() != nullptr;
    ZnEventQueueFlushStack(&stack);
    ZnEventQueueFinalize();
    error_pending = ZnErrorIsPending();
  });
  worker.join();
  for (bool result : results) EXPECT_FALSE(result);
  EXPECT_FALSE(error_pending);
  // The quit request posted by the owning thread is still there after the worker's flush and
  // finalise, and the single wake is its own: a refused post doesn't wake the screen.
  EXPECT_EQ(QueuedKinds(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(G().screen->wakes, 1u);
  EXPECT_EQ(handle->count, 2u);  // a refused post leaves the count with the caller
  handle->Release();
}

TEST_F(ZnEventQueueTest, DispatchingAnEmptyQueueAnswersFalse) { EXPECT_FALSE(ZnEventQueueDispatchNext()); }

}  // namespace
