// A stack opened by the engine's start-up on the offscreen desktop, whose
// mouse the test moves and presses: the card hears the press, the release
// and double clicks with their buttons, the stack follows its window, a
// button's tooltip opens once the mouse rested on it for the delay, and a
// menu too tall for its window shows its arrow zones and scrolls; a shown
// backdrop stays behind the stack window whichever of them is clicked.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "offscreen_desktop_support.h"
#include "kestrova/program_libraries.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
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
on makeMenu
  create button "File"
end makeMenu
on moveStack pX, pY
  write "moveStack" && pX && pY & return to stdout
end moveStack
on makeShaped
  -- Opaque on the left, half clear in the middle, clear on the right, over
  -- a blue backdrop.
  set the backdrop to "0,0,255"
  set the rect of this stack to 100,100,140,120
  set the backColor of this card to "200,100,50"
  create image "shape"
  set the rect of image "shape" to 0,0,40,20
  set the visible of image "shape" to false
  repeat with y = 1 to 20
    repeat with x = 1 to 40
      put "00ff0000" after tPixels
      if x <= 20 then
        put "ff" after tAlpha
      else if x <= 30 then
        put "80" after tAlpha
      else
        put "00" after tAlpha
      end if
    end repeat
  end repeat
  set the imageData of image "shape" to binaryEncode("H*", tPixels)
  set the alphaData of image "shape" to binaryEncode("H*", tAlpha)
  set the windowShape of this stack to the id of image "shape"
end makeShaped
on halfSeen
  set the blendLevel of this stack to 50
end halfSeen
on showBackdrop
  set the backdrop to "0,0,255"
end showBackdrop
on hideBackdrop
  set the backdrop to none
end hideBackdrop
on mouseDownInBackdrop pButton
  write "mouseDownInBackdrop" && pButton & return to stdout
end mouseDownInBackdrop
)";

class StackWindowOffscreenTest : public StackWindowTest {
 protected:
  StackWindowOffscreenTest() : StackWindowTest("Clicked", kStack) {}

  // Handles what the desktop queued; what the scripts wrote meanwhile.
  std::string Pump() {
    ::testing::internal::CaptureStdout();
    for (int step = 0; step < 20; ++step) Znscreen->Wait(0.0, true, false);
    return ::testing::internal::GetCapturedStdout();
  }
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

// Whether the window lies behind the other one in z-order.
bool IsBehind(HWND window, HWND other) {
  for (HWND next = GetWindow(other, GW_HWNDNEXT); next != nullptr; next = GetWindow(next, GW_HWNDNEXT))
    if (next == window) return true;
  return false;
}

TEST_F(StackWindowOffscreenTest, AShownBackdropStaysBehindTheStackWindowWhicheverIsClicked) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("showBackdrop"));
  Pump();
  HWND backdrop = static_cast<ZnWin32Screen*>(Znscreen)->GetBackdropWindow();
  HWND window = g_stack->GetWindow()->Window();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(IsWindowVisible(backdrop));
  EXPECT_TRUE(IsBehind(backdrop, window));
  // A click on the backdrop, away from the stack, is the backdrop's.
  ZnOffscreenMoveMouse(20, 20);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseDownInBackdrop 1\n");
  EXPECT_TRUE(IsBehind(backdrop, window)) << "the click on the backdrop leaves it behind";
  EXPECT_EQ(GetActiveWindow(), window);
  ZnOffscreenMoveMouse(160, 140);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\n");
  EXPECT_TRUE(IsBehind(backdrop, window));
  // The engine's settings outlive its restart between tests.
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("hideBackdrop"));
  Pump();
  EXPECT_FALSE(IsWindowVisible(backdrop));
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

// A built menu of twelve items shown as a popup window 60 high: the bottom
// arrow zone shows first, the pointer resting in it scrolls the menu, and
// the top zone then shows as well; both triangles are drawn in the menu's
// border colour. The test plays the menu's button, which shows the menu
// and closes it.
TEST_F(StackWindowOffscreenTest, AClippedMenuDrawsItsArrowZonesAndScrollsUnderThePointer) {
  ASSERT_NE(g_stack->GetCurrentCard(), nullptr);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeMenu"));
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ZnButton* file = ZnButton::From(card->GetPointers()->GetObject());
  ASSERT_NE(file, nullptr);
  file->SetStyle(kZnButtonStyleMenu);
  file->SetMenuMode(kZnMenuModePulldown);
  std::string lines;
  for (int i = 1; i <= 12; ++i) lines += "Item " + std::to_string(i) + "\n";
  ZnStringRef text = DesktopTestString(lines);
  file->SetMenuStringRaw(text);
  ZnValueRelease(text);
  ASSERT_TRUE(file->FindMenu(true));
  ZnStack* menu = file->GetMenuStack();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->IsMenuStack());
  const ZnColor red = {0xFFFF, 0, 0, 0};
  ASSERT_TRUE(menu->SetColor(3, red, nullptr));
  const ZnRectangle full = menu->GetRect();
  ASSERT_GT(full.height, 60);
  menu->SetMenuHeight(full.height);
  menu->SetRect(ZnRectangle{0, 0, full.width, 60});
  menu->SetSizeLimits(full.width, 60, full.width, 60);
  ZnDispatch* dispatch = ZnDispatch::Get();
  ASSERT_TRUE(dispatch->AddMenuStack(menu));
  ASSERT_EQ(menu->OpenInRect(ZnRectangle{300, 200, 0, 0}, kZnMenuModePopup, nullptr, 0, 0), 1);
  dispatch->SetMenuStack(menu);
  ASSERT_NE(menu->GetWindow(), nullptr);
  HWND window = menu->GetWindow()->Window();
  ASSERT_NE(window, nullptr);
  auto pixel = [&](int x, int y) {
    Znscreen->Wait(0.0, true, false);
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    if (!ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride) || x >= width || y >= height) return 0u;
    return pixels[y * stride / 4 + x] & 0xFFFFFFu;
  };
  const int middle = full.width / 2;
  // Unscrolled: a downward triangle at the bottom, none at the top.
  EXPECT_EQ(pixel(middle, 60 - 6), 0xFF0000u);
  EXPECT_NE(pixel(middle, 6), 0xFF0000u);
  // The pointer in the bottom zone (the window stands at 300,200).
  ZnOffscreenMoveMouse(300 + middle, 200 + 52);
  for (int step = 0; step < 5; ++step) Znscreen->Wait(0.0, true, false);
  EXPECT_EQ(menu->GetMenuScrollState(), 4);
  EXPECT_LT(menu->GetMenuScrollOffset(), 0);
  for (int step = 0; step < 100 && menu->GetMenuScrollState() != 0; ++step) Znscreen->Wait(0.01, true, false);
  EXPECT_EQ(menu->GetMenuScrollState(), 0);
  EXPECT_EQ(menu->GetMenuScrollOffset(), 60 - full.height);
  // At the end: the upward triangle at the top, none at the bottom.
  EXPECT_EQ(pixel(middle, 6), 0xFF0000u);
  EXPECT_NE(pixel(middle, 60 - 6), 0xFF0000u);
  // Closing puts the items back and the menu at its full height.
  dispatch->ClearMenuStack();
  menu->Close();
  EXPECT_EQ(menu->GetMenuScrollOffset(), 0);
  EXPECT_EQ(menu->GetRect().height, full.height);
  dispatch->RemoveMenuStack(menu);
  file->FreeMenu(true);
}

// While the application is inactive a palette's title still shows active;
// with "hidePalettes" the palette hides instead and comes back when the
// application is active again.
TEST_F(StackWindowOffscreenTest, PalettesKeepAnActiveTitleOrHideWithTheApplication) {
  auto* tools = new ZnStack;
  tools->SetNameFromCString("Tools");
  ZnDispatch::Get()->AddStack(tools);
  ASSERT_EQ(tools->OpenInRect(ZnRectangle{400, 100, 80, 60}, 4, nullptr, 0, 0), 1);
  ASSERT_EQ(tools->GetMode(), 4u);
  ASSERT_NE(tools->GetWindow(), nullptr);
  HWND window = tools->GetWindow()->Window();
  ASSERT_TRUE(IsWindowVisible(window));
  // The title message the palette was sent last (-1: none).
  auto title = [&]() {
    MSG message;
    long long active = -1;
    while (PeekMessageW(&message, window, WM_NCACTIVATE, WM_NCACTIVATE, PM_REMOVE)) active = message.wParam;
    return active;
  };
  title();
  ZnEngineUpdatePalettesForActivation(true);
  EXPECT_EQ(title(), 0);
  EXPECT_FALSE(Znopenstacks->IsApplicationActive());
  ZnEngineUpdatePalettesForActivation(false);
  EXPECT_EQ(title(), 1);
  EXPECT_TRUE(Znopenstacks->IsApplicationActive());
  Znhidepalettes = true;
  ZnEngineUpdatePalettesForActivation(true);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(title(), 1);
  ZnEngineUpdatePalettesForActivation(false);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(title(), 1);
  Znhidepalettes = false;
  tools->Close();
}

TEST_F(StackWindowOffscreenTest, AnAlphaShapedWindowLiesOverTheDesktopByItsOwnAlpha) {
  g_stack->GetCard(0)->SendMessage(ZnNAME("makeShaped"));
  Pump();
  ASSERT_NE(g_stack->GetWindow(), nullptr);
  HWND handle = g_stack->GetWindow()->Window();
  const uint32_t id = Znscreen->GetNativeWindowId(g_stack->GetWindow());
  // The window's pixels: the card's, premultiplied by the shape's alpha.
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  ASSERT_TRUE(ZnOffscreenGetPixels(handle, &pixels, &width, &height, &stride));
  ASSERT_EQ(width, 40);
  ASSERT_EQ(height, 20);
  auto at = [&](int x, int y) { return pixels[size_t(y) * (stride / 4) + x]; };
  EXPECT_EQ(at(5, 5), 0xFFC86432u);
  EXPECT_EQ(at(25, 5), 0x80643219u);
  EXPECT_EQ(at(35, 5), 0u);
  // On the screen, over the blue backdrop: c + d x (255 - a) / 255.
  auto screen = [](int x, int y) {
    uint32_t pixel = 0;
    EXPECT_TRUE(ZnDesktopReadScreen(RECT{x, y, x + 1, y + 1}, &pixel));
    return pixel;
  };
  EXPECT_EQ(screen(105, 105), 0xFFC86432u);
  EXPECT_EQ(screen(125, 105), 0xFF643298u);
  EXPECT_EQ(screen(135, 105), 0xFF0000FFu);
  // At opacity 50 (alpha 127) each of the window's channels and its alpha
  // are scaled first: 100 -> 50, 50 -> 25, 25 -> 12, alpha 128 -> 64.
  g_stack->GetCard(0)->SendMessage(ZnNAME("halfSeen"));
  Pump();
  EXPECT_EQ(ZnDesktopGetWindowAlpha(handle), 127);
  EXPECT_EQ(screen(125, 105), 0xFF3219CBu);
  EXPECT_EQ(screen(105, 105), 0xFF643299u);
  EXPECT_EQ(screen(135, 105), 0xFF0000FFu);
  EXPECT_EQ(at(25, 5), 0x80643219u);
  // The clear part takes no clicks; the window stays the one it was.
  ZnOffscreenMoveMouse(105, 110);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  EXPECT_EQ(Pump(), "mouseDown 1\nmouseUp 1\n");
  EXPECT_EQ(WindowFromPoint(POINT{135, 110}), WindowFromPoint(POINT{0, 0}));
  EXPECT_EQ(WindowFromPoint(POINT{125, 110}), handle);
  EXPECT_EQ(Znscreen->GetNativeWindowId(g_stack->GetWindow()), id);
}

}  // namespace
