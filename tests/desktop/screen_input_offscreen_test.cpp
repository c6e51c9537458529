// The Windows screen's wait and input on the offscreen desktop, with a
// stack that the engine's start-up opened there and whose script writes
// what it hears: input saved while the engine may not take it, pending
// messages and window messages in the order of their times, flushing
// saved key presses, the abort key, a message another thread adds during a
// long wait, clicks, drags, repeated keys, the wheel, the debugger's held
// stack, the keys that need translating, and the displays.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/pending_messages.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "offscreen_desktop_support.h"
#include "kestrova/program_libraries.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Heard"
on preOpenStack
  set the rect of this stack to 100,100,300,250
  set the visible of this stack to true
end preOpenStack
on mouseDown pButton
  Say "mouseDown" && pButton
end mouseDown
on mouseUp pButton
  Say "mouseUp" && pButton
end mouseUp
on mouseDoubleDown pButton
  Say "mouseDoubleDown" && pButton
end mouseDoubleDown
on dragStart
  Say "dragStart"
end dragStart
on rawKeyDown pKey
  Say "rawKeyDown" && pKey
  pass rawKeyDown
end rawKeyDown
on keyDown pKey
  Say "keyDown" && pKey && the capsLockKey
end keyDown
on keyUp pKey
  Say "keyUp"
end keyUp
on enterKey
  Say "enterKey"
end enterKey
on returnKey
  Say "returnKey"
end returnKey
on PingLater
  send "Ping" to me in 0 milliseconds
end PingLater
on Ping
  Say "Ping"
end Ping
on HalfSeen
  set the blendLevel of this stack to 50
end HalfSeen
on Say pText
  write pText & return to stdout
end Say
)";

constexpr LPARAM kReleased = (LPARAM{1} << 30) | (LPARAM{1} << 31);
constexpr LPARAM kExtended = LPARAM{1} << 24;

class ScreenInputOffscreenTest : public StackWindowTest {
 protected:
  ScreenInputOffscreenTest() : StackWindowTest("Heard", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    Pump();
  }
  void TearDown() override {
    ZnOffscreenUseFakeClock(false, 0);
    Zntraceheldstack.Set(nullptr);
    Znallowinterrupts = true;
    Zninterrupt = false;
    StackWindowTest::TearDown();
  }

  // Handles what waits (dispatching, or saving the input when not); what
  // the scripts wrote meanwhile.
  std::string Pump(bool dispatch = true) {
    ::testing::internal::CaptureStdout();
    for (int step = 0; step < 40; ++step) Znscreen->Wait(0.0, dispatch, false);
    return ::testing::internal::GetCapturedStdout();
  }

  void Click(int x, int y) {
    ZnOffscreenMoveMouse(x, y);
    ZnOffscreenButton(1, true);
    ZnOffscreenButton(1, false);
  }

  void TypeLetter(int virtual_key, const char16_t* text) {
    ZnOffscreenKey(WM_KEYDOWN, virtual_key, 1, text, false);
    ZnOffscreenKey(WM_KEYUP, virtual_key, 1 | kReleased, nullptr, false);
  }
};

TEST_F(ScreenInputOffscreenTest, InputSavedWhileTheEngineMayNotTakeItComesBeforeNewerInput) {
  Click(160, 140);
  // A wait that may not dispatch keeps the click for later.
  EXPECT_EQ(Pump(false), "");
  TypeLetter('A', u"a");
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\nrawKeyDown 97\nkeyDown a up\nkeyUp\n");
}

TEST_F(ScreenInputOffscreenTest, PendingAndWindowMessagesComeInTheOrderOfTheirTimes) {
  // The message is due before the click happened: it comes first.
  g_stack->GetCard(0)->SendMessage(ZnNAME("PingLater"));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Click(160, 140);
  EXPECT_EQ(Pump(), "Ping\nmouseDown 1\nmouseUp 1\n");
  // The click happened before the message was due: the click comes first.
  Click(220, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  g_stack->GetCard(0)->SendMessage(ZnNAME("PingLater"));
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\nPing\n");
}

TEST_F(ScreenInputOffscreenTest, FlushingKeyDownDropsOnlyTheSavedKeyPresses) {
  // The press focuses the window, which then takes the keys.
  Click(220, 200);
  Pump();
  TypeLetter('A', u"a");
  Click(160, 140);
  Znscreen->FlushEvents(ZnNAME("keyDown"));
  // The press and its character are gone (the release, whose character
  // went with them, types nothing); the click stays.
  std::string heard = Pump();
  EXPECT_EQ(heard.find("KeyDown"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("keyDown"), std::string::npos) << heard;
  EXPECT_NE(heard.find("mouseDown 1\nmouseUp 1\n"), std::string::npos) << heard;
}

TEST_F(ScreenInputOffscreenTest, ControlPeriodAbortsOnlyWhileInterruptsAreAllowed) {
  ZnOffscreenUseFakeClock(true, 10000);
  for (bool allowed : {true, false}) {
    Znallowinterrupts = allowed;
    Zninterrupt = false;
    ZnOffscreenKey(WM_KEYDOWN, VK_CONTROL, 1, nullptr, false);
    ZnOffscreenKey(WM_KEYDOWN, VK_OEM_PERIOD, 1, nullptr, false);
    EXPECT_EQ(Znscreen->PollAbortKey(), allowed);
    // With interrupts off the script only learns of it.
    EXPECT_EQ(Zninterrupt, !allowed);
    ZnOffscreenKey(WM_KEYUP, VK_OEM_PERIOD, 1 | kReleased, nullptr, false);
    ZnOffscreenKey(WM_KEYUP, VK_CONTROL, 1 | kReleased, nullptr, false);
    Pump();
    ZnOffscreenAdvanceClock(200);
  }
}

TEST_F(ScreenInputOffscreenTest, AMessageAnotherThreadAddsDuringALongWaitComesOnTime) {
  ZnObjectHandle* card = g_stack->GetCard(0)->GetHandle();
  std::thread worker([card] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Znscreen->AddMessageAt(card, ZnNAME("Ping"), ZnScreenGetCurrentTime() + 0.05, nullptr);
  });
  // Long waits, as the main loop makes them: the post wakes the one under
  // way, and the message comes at its time, not at the wait's end.
  auto start = std::chrono::steady_clock::now();
  ::testing::internal::CaptureStdout();
  for (int turn = 0; turn < 10 && Znscreen->PendingMessages().Count() == 0; ++turn) Znscreen->Wait(10.0, true, true);
  Znscreen->Wait(10.0, true, true);
  std::string heard = ::testing::internal::GetCapturedStdout();
  std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  worker.join();
  EXPECT_EQ(heard, "Ping\n");
  EXPECT_GE(waited.count(), 0.09);
  EXPECT_LT(waited.count(), 2.0);
}

TEST_F(ScreenInputOffscreenTest, AThirdPressSoonAfterADoubleClickIsATripleClick) {
  ZnOffscreenUseFakeClock(true, 10000);
  Click(160, 140);
  Click(160, 140);
  ZnOffscreenButton(1, true);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\nmouseDoubleDown 1\nmouseDown 1\n");
  EXPECT_TRUE(Znscreen->IsTripleClick());
  ZnOffscreenButton(1, false);
  Pump();
  // Long after, the next press is a single click again.
  ZnOffscreenAdvanceClock(2000);
  ZnOffscreenButton(1, true);
  EXPECT_EQ(Pump(), "mouseDown 1\n");
  EXPECT_FALSE(Znscreen->IsTripleClick());
  ZnOffscreenButton(1, false);
  Pump();
}

TEST_F(ScreenInputOffscreenTest, ADragStartsOnceTheMouseMovedTheDragDelta) {
  ASSERT_EQ(Zndragdelta, 4);
  ZnOffscreenMoveMouse(160, 140);
  ZnOffscreenButton(1, true);
  ZnOffscreenMoveMouse(163, 142);
  EXPECT_EQ(Pump(), "mouseDown 1\n");
  ZnOffscreenMoveMouse(164, 142);
  EXPECT_EQ(Pump(), "dragStart\n");
  ZnOffscreenMoveMouse(170, 150);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseUp 1\n");
}

TEST_F(ScreenInputOffscreenTest, AKeyRepeatedThreeTimesIsPressedThreeTimes) {
  ZnOffscreenKey(WM_KEYDOWN, 'B', 3, u"b", false);
  std::string heard = Pump();
  size_t presses = 0;
  for (size_t at = heard.find("rawKeyDown 98"); at != std::string::npos; at = heard.find("rawKeyDown 98", at + 1))
    ++presses;
  EXPECT_EQ(presses, 3u) << heard;
}

TEST_F(ScreenInputOffscreenTest, AWheelNotchIsOneKeyPressWithoutARelease) {
  ZnOffscreenMoveMouse(160, 140);
  Pump();
  ZnOffscreenWheel(120, false);
  EXPECT_EQ(Pump(), "rawKeyDown 65309\n");
  ZnOffscreenWheel(-120, false);
  EXPECT_EQ(Pump(), "rawKeyDown 65308\n");
}

TEST_F(ScreenInputOffscreenTest, InputToTheStackTheDebuggerHoldsIsIgnored) {
  Zntraceheldstack.Set(g_stack);
  Click(160, 140);
  TypeLetter('A', u"a");
  EXPECT_EQ(Pump(), "");
  Zntraceheldstack.Set(nullptr);
  Click(220, 200);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\n");
}

TEST_F(ScreenInputOffscreenTest, CapsLockAltGrAndTheKeypadEnterTranslate) {
  // Caps lock toggles on its press and types capitals.
  ZnOffscreenKey(WM_KEYDOWN, VK_CAPITAL, 1, nullptr, false);
  ZnOffscreenKey(WM_KEYUP, VK_CAPITAL, 1 | kReleased, nullptr, false);
  TypeLetter('A', u"A");
  EXPECT_EQ(Pump(), "rawKeyDown 65509\nrawKeyDown 65\nkeyDown A down\nkeyUp\n");
  ZnOffscreenKey(WM_KEYDOWN, VK_CAPITAL, 1, nullptr, false);
  ZnOffscreenKey(WM_KEYUP, VK_CAPITAL, 1 | kReleased, nullptr, false);
  Pump();
  // AltGr comes as control, then alt with only the extended bit; what it
  // types is a character, not a command.
  ZnOffscreenKey(WM_KEYDOWN, VK_CONTROL, 1, nullptr, false);
  ZnOffscreenKey(WM_KEYDOWN, VK_MENU, 0x01000000, nullptr, false);
  ZnOffscreenKey(WM_KEYDOWN, 'Q', 1, u"@", false);
  ZnOffscreenKey(WM_KEYUP, 'Q', 1 | kReleased, nullptr, false);
  ZnOffscreenKey(WM_KEYUP, VK_MENU, 0x01000000 | kReleased, nullptr, false);
  ZnOffscreenKey(WM_KEYUP, VK_CONTROL, 1 | kReleased, nullptr, false);
  std::string heard = Pump();
  EXPECT_NE(heard.find("keyDown @ up\n"), std::string::npos) << heard;
  // The keypad's Enter is the extended return key.
  ZnOffscreenKey(WM_KEYDOWN, VK_RETURN, 1 | kExtended, u"\r", false);
  ZnOffscreenKey(WM_KEYUP, VK_RETURN, 1 | kExtended | kReleased, nullptr, false);
  heard = Pump();
  EXPECT_NE(heard.find("enterKey\n"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("returnKey"), std::string::npos) << heard;
  ZnOffscreenKey(WM_KEYDOWN, VK_RETURN, 1, u"\r", false);
  ZnOffscreenKey(WM_KEYUP, VK_RETURN, 1 | kReleased, nullptr, false);
  heard = Pump();
  EXPECT_NE(heard.find("returnKey\n"), std::string::npos) << heard;
}

TEST_F(ScreenInputOffscreenTest, RectanglesBelongToTheDisplayTheyOverlapMostAndStayInsideTheirArea) {
  const ZnOffscreenMonitor monitors[] = {
      {{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true},
      {{1280, 0, 2560, 1024}, {1280, 40, 2560, 1024}, 96, false},
  };
  ZnOffscreenSetMonitors(monitors, 2);
  bool changed = false;
  Znscreen->RefreshDisplays(&changed);
  EXPECT_TRUE(changed);
  Znscreen->RefreshDisplays(&changed);
  EXPECT_FALSE(changed);
  auto display_of = [](int16_t x, int16_t y, uint16_t width, uint16_t height) {
    const ZnDisplayInfo* display = Znscreen->FindDisplayForRect(ZnRectangle{x, y, width, height});
    return display == nullptr ? -1 : static_cast<int>(display->index);
  };
  EXPECT_EQ(display_of(1200, 100, 200, 100), 1);
  // Equal overlaps: the earlier display.
  EXPECT_EQ(display_of(1180, 100, 200, 100), 0);
  // On no display: the one whose working area's centre is nearest.
  EXPECT_EQ(display_of(3000, 500, 100, 100), 1);
  EXPECT_EQ(display_of(-3000, 500, 100, 100), 0);

  // Top-level windows stay inside the bounding rectangle, titled ones 16
  // pixels below its top; modal ones inside their display's working area.
  Znwindowboundingrect = ZnRectangle{0, 0, 1280, 984};
  ZnRectangle rect = {100, 5, 300, 200};
  Znscreen->ConstrainWindowRect(&rect, true, 1, 0);
  EXPECT_EQ(rect.y, 16);
  rect = {100, 5, 300, 200};
  Znscreen->ConstrainWindowRect(&rect, false, 1, 0);
  EXPECT_EQ(rect.y, 5);
  rect = {-50, 900, 2000, 200};
  Znscreen->ConstrainWindowRect(&rect, false, 1, 0);
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 784);
  rect = {2500, 10, 300, 200};
  Znscreen->ConstrainWindowRect(&rect, true, 5, 0);
  EXPECT_EQ(rect.x, 2260);
  EXPECT_EQ(rect.y, 56);
}

TEST_F(ScreenInputOffscreenTest, AStackOfOpacityFiftyIsShownWithAlpha127) {
  HWND window = g_stack->GetWindow()->Window();
  EXPECT_EQ(ZnDesktopGetWindowAlpha(window), 255);
  g_stack->GetCard(0)->SendMessage(ZnNAME("HalfSeen"));
  Pump();
  window = g_stack->GetWindow()->Window();
  EXPECT_EQ(ZnDesktopGetWindowAlpha(window), 127);
}

}  // namespace
