// A stack opened by the engine's start-up on the offscreen desktop, whose
// mouse the test moves and presses: the card hears the press, the release
// and double clicks with their buttons, the stack follows its window, and
// a button's tooltip opens once the mouse rested on it for the delay.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "desktop_stack_support.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "objects/tooltip.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Clicked"
on preOpenStack
  set the rect of this stack to 100,100,300,250
  set the visible of this stack to true
end preOpenStack
on mouseDown pButton
  write "mouseDown" && pButton & return to stdout
end mouseDown
on mouseUp pButton
  write "mouseUp" && pButton & return to stdout
end mouseUp
on mouseDoubleDown pButton
  write "mouseDoubleDown" && pButton & return to stdout
end mouseDoubleDown
on mouseDoubleUp pButton
  write "mouseDoubleUp" && pButton & return to stdout
end mouseDoubleUp
on makeTip
  create button "Save"
  set the rect of it to 20,20,120,60
  set the toolTip of it to "Saves the file"
end makeTip
on moveStack pX, pY
  write "moveStack" && pX && pY & return to stdout
end moveStack
)";

std::string g_folder;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Clicked.kscript", &g_stack); }

class StackWindowOffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrova-clicked-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Clicked.kscript") << kStack;
    ZnWin32Screen::UseOffscreenDesktop(true);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kOffscreen);
    ASSERT_NE(g_stack, nullptr);
    ASSERT_NE(g_stack->GetWindow(), nullptr);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    ZnWin32Screen::UseOffscreenDesktop(false);
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // Handles what the desktop queued; what the scripts wrote meanwhile.
  std::string Pump() {
    ::testing::internal::CaptureStdout();
    for (int step = 0; step < 20; ++step) Znscreen->Wait(0.0, true, false);
    return ::testing::internal::GetCapturedStdout();
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

TEST_F(StackWindowOffscreenTest, TheCardHearsPressesAndReleasesWithTheirButtons) {
  // The window's client area starts at the stack's rect (no frame here).
  ZnOffscreenMoveMouse(160, 140);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\n");
  ZnOffscreenButton(3, true);
  ZnOffscreenButton(3, false);
  EXPECT_EQ(Pump(), "mouseDown 3\nmouseUp 3\n");
  // A second press soon after, at the same place, is a double click.
  ZnOffscreenMoveMouse(170, 150);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\nmouseDoubleDown 1\nmouseDoubleUp 1\n");
}

TEST_F(StackWindowOffscreenTest, AButtonsTipOpensAfterTheTooltipDelayAndGoesWhenTheMouseLeaves) {
  ZnTooltip* tooltip = ZnTooltipGet();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(Zntooltip.Get(), tooltip);
  ASSERT_TRUE(ZnDispatch::Get()->IsInternalStack(tooltip));
  ASSERT_NE(g_stack->GetCurrentCard(), nullptr);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeTip"));
  Pump();
  ASSERT_NE(g_stack->GetState() & kZnStackStateFocused, 0u);
  Zntooltipdelay = 100;
  // Over the button, 50,40 of the card.
  ZnOffscreenMoveMouse(150, 140);
  Znscreen->Wait(0.0, true, false);
  EXPECT_EQ(ZnStringGetLength(tooltip->GetTip()), 14u);
  EXPECT_FALSE(tooltip->IsOpen());
  for (int step = 0; step < 300 && !tooltip->IsOpen(); ++step) Znscreen->Wait(0.01, true, false);
  ASSERT_TRUE(tooltip->IsOpen());
  EXPECT_EQ(tooltip->GetMode(), kZnStackModeTooltip);
  EXPECT_TRUE(tooltip->IsShown());
  EXPECT_EQ(tooltip->GetTarget(), g_stack->GetCurrentCard());
  EXPECT_NE(tooltip->GetWindow(), nullptr);
  // Off the button, over the bare card: the tip goes.
  ZnOffscreenMoveMouse(270, 220);
  Pump();
  EXPECT_FALSE(tooltip->IsOpen());
  EXPECT_EQ(ZnStringGetLength(tooltip->GetTip()), 0u);
}

TEST_F(StackWindowOffscreenTest, AMovedWindowMovesItsStack) {
  HWND window = g_stack->GetWindow()->Window();
  ASSERT_NE(window, nullptr);
  // The window's own messages come while it moves.
  ::testing::internal::CaptureStdout();
  bool moved = MoveWindow(window, 40, 60, 200, 150, true);
  std::string heard = ::testing::internal::GetCapturedStdout();
  heard += Pump();
  ASSERT_TRUE(moved);
  EXPECT_EQ(heard, "moveStack 40 60\n");
  EXPECT_EQ(g_stack->GetRect().x, 40);
  EXPECT_EQ(g_stack->GetRect().y, 60);
  EXPECT_EQ(g_stack->GetRect().width, 200);
}

}  // namespace
