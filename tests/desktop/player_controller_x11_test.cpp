// A player's controller bar in a stack window on an X server of the test's
// own (DISPLAY, from run_with_xvfb.sh), worked through xdotool over a
// platform player whose movie the test describes: the play button toggles,
// a click in the well and a drag of the knob move the time, a Shift-click
// marks the selection, the step button steps; at 150 pixels wide there are
// no step buttons and at 77 no well. The volume button opens the volume
// popup as a window of its own, whose track sets the loudness and which
// Escape closes; Shift on a step button opens the rate popup, whose knob the
// server shows at 2, 20 and 38 pixels for the rates -3, 0 and 3. The bar as
// the server shows it equals the engine's own drawing of it, and goes into
// a test card.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "media/player_popups.h"
#include "objects/card.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "settable_platform_player.h"
#include "test_card_png.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "x11_input_support.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char kStack[] = R"(script "PlayerWindow"
on preOpenStack
  set the rect of this stack to 100,100,460,400
  set the label of this stack to "Kestrova Player Window"
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create player "Movie"
  set the showBorder of it to false
  set the lockLocation of it to true
  set the showController of it to true
  set the rect of it to 20,20,340,286
end preOpenStack
)";

// The bar's parts in window coordinates at 320 pixels wide: the bar's top
// is 260, its middle 273.
constexpr int kBarY = 273;
constexpr int kWellX = 20 + 52;

class PlayerControllerX11Test : public StackWindowTest {
 protected:
  PlayerControllerX11Test() : StackWindowTest("PlayerWindow", kStack) { offscreen_desktop_ = false; }
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    player_ = ZnPlayer::From(card->FindControlByName(kZnObjectTypePlayer, ZnNAME("Movie"), 0));
    ASSERT_NE(player_, nullptr);
    // The player starts again over the test's platform player with a movie.
    ZnPlatformPlayerSetFactory(SettablePlatformPlayer::Make);
    player_->Close();
    player_->Open();
    ZnStringRef name = DesktopTestString("/dev/null");
    player_->SetFileName(name);
    ZnValueRelease(name);
    ASSERT_TRUE(player_->IsPrepared());
    platform_ = SettablePlatformPlayer::last;
    ASSERT_NE(platform_, nullptr);
    player_->RedrawAll();
    Settle();
    window_ = ZnDesktopX11Window(g_stack->GetWindow()->Window());
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    StackWindowTest::TearDown();
    ZnPlatformPlayerSetFactory(nullptr);
  }

  void Settle() { DesktopTestSettleX11(); }
  void Xdotool(std::vector<std::string> arguments) { DesktopTestXdotool(std::move(arguments)); }
  void MoveTo(int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
  }
  void Button(bool down) { Xdotool({down ? "mousedown" : "mouseup", "1"}); }
  void Click(int x, int y) {
    MoveTo(x, y);
    Button(true);
    Button(false);
  }
  void Key(const char* key) { Xdotool({"key", key}); }
  void ShiftClick(int x, int y) {
    MoveTo(x, y);
    Xdotool({"keydown", "shift"});
    Button(true);
    Button(false);
    Xdotool({"keyup", "shift"});
  }
  void SetWidth(int width) {
    player_->SetRect(ZnRectangle{20, 20, static_cast<uint16_t>(width), 266});
    player_->RedrawAll();
    Settle();
  }

  // The server's pixels of a window's rectangle (0xFFRRGGBB).
  static std::vector<uint32_t> Pixels(unsigned long window, int x, int y, int width, int height) {
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels[size_t(row) * width + column] = 0xFF000000u | (XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
  static int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }
  unsigned long PopupWindow(ZnStack* popup) {
    if (popup == nullptr || popup->GetWindow() == nullptr) return 0;
    return ZnDesktopX11Window(popup->GetWindow()->Window());
  }

  ZnPlayer* player_ = nullptr;
  SettablePlatformPlayer* platform_ = nullptr;
  unsigned long window_ = 0;
};

TEST_F(PlayerControllerX11Test, PlayWellKnobSelectionAndSteps) {
  Click(20 + 38, kBarY);
  EXPECT_TRUE(platform_->playing);
  Click(20 + 38, kBarY);
  EXPECT_FALSE(platform_->playing);
  // The well is 216 wide: its middle is half the movie.
  Click(kWellX + 108, kBarY);
  EXPECT_EQ(platform_->time, 3000u);
  // The knob (at 52 + 101 + 2 in the bar) dragged to a quarter.
  MoveTo(20 + 52 + 101 + 2 + 4, kBarY);
  Button(true);
  EXPECT_EQ(player_->GetPressedPart(), kZnPlayerPartKnob);
  MoveTo(kWellX + 80, kBarY);
  MoveTo(kWellX + 54, kBarY);
  Button(false);
  EXPECT_EQ(platform_->time, 1500u);
  // With showselection a Shift-click right of the middle marks the end.
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  ShiftClick(kWellX + 180, kBarY);
  EXPECT_EQ(player_->GetStartTime(), 1500u);
  EXPECT_EQ(player_->GetEndTime(), 5000u);
  EXPECT_EQ(platform_->finish, 5000u);
  // A click on step forward steps one frame and leaves the movie paused.
  Click(20 + 300, kBarY);
  EXPECT_EQ(platform_->steps, std::vector<int32_t>{1});
  EXPECT_FALSE(platform_->playing);
  Click(20 + 280, kBarY);
  EXPECT_EQ(platform_->steps, (std::vector<int32_t>{1, -1}));
}

TEST_F(PlayerControllerX11Test, NarrowBarsLoseTheStepsThenTheWell) {
  SetWidth(150);
  // Where step forward would be, the well (52 to 150) takes the click.
  Click(20 + 150 - 13, kBarY);
  EXPECT_TRUE(platform_->steps.empty());
  EXPECT_EQ(platform_->time, 6000u * (150 - 13 - 52) / 98);
  SetWidth(77);
  platform_->time = 100;
  Click(20 + 65, kBarY);
  EXPECT_EQ(platform_->time, 100u);
  Click(20 + 38, kBarY);
  EXPECT_TRUE(platform_->playing);
}

TEST_F(PlayerControllerX11Test, TheVolumePopupSetsTheLoudnessAndEscapeClosesIt) {
  Click(20 + 13, kBarY);
  ZnPlayerVolumePopup* popup = ZnPlayerVolumePopup::Get();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShown());
  const unsigned long popup_window = PopupWindow(popup);
  ASSERT_NE(popup_window, 0u);
  // The popup on the server sits above the volume button: the bar grey at
  // its corner.
  const std::vector<uint32_t> corner = Pixels(popup_window, 1, 1, 1, 1);
  EXPECT_EQ(corner[0], 0xFF222222u);
  // Half way up its track: loudness 50.
  Xdotool({"mousemove", "--window", std::to_string(popup_window), "12", "40"});
  Button(true);
  Button(false);
  EXPECT_EQ(player_->GetLoudness(), 50);
  EXPECT_EQ(platform_->volume, 50);
  Key("Escape");
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(player_->GetPlayerFlags() & kZnPlayerVolumePopupShown, 0);
  // Opened again, a click outside it closes it.
  Click(20 + 13, kBarY);
  ASSERT_TRUE(popup->IsShown());
  Click(200, 100);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PlayerControllerX11Test, TheRatePopupsKnob) {
  ShiftClick(20 + 300, kBarY);
  ZnPlayerRatePopup* popup = ZnPlayerRatePopup::Get();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShown());
  const unsigned long popup_window = PopupWindow(popup);
  ASSERT_NE(popup_window, 0u);
  // The knob's white middle where its left edge is 2, 20 and 38.
  for (const auto& [rate, left] : {std::pair{-3.0, 2}, {0.0, 20}, {3.0, 38}}) {
    SCOPED_TRACE(rate);
    player_->SetPlayRate(rate);
    popup->DirtyAll();
    Settle();
    const std::vector<uint32_t> row = Pixels(popup_window, 0, 12, 52, 1);
    // The knob's middle row is white from edge to edge: its run is centred
    // on the knob.
    int first = -1, last = -1;
    for (int x = 0; x < 52; ++x) {
      if (Brightness(row[x]) < 3 * 230) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, left + 6.5, 1.0);
  }
  // A click on the track's right end sets rate 3; the release tells.
  Xdotool({"mousemove", "--window", std::to_string(popup_window), "47", "13"});
  Button(true);
  Button(false);
  EXPECT_EQ(player_->GetPlayRate(), 3.0);
  Key("Escape");
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PlayerControllerX11Test, TheServerShowsTheBarAsTheEngineDrawsIt) {
  platform_->time = 3000;
  platform_->loaded = 4500;
  player_->SetFlagBits(true, kZnPlayerFlagShowSelection);
  player_->SetSelectionTimes(1200, 2400);
  player_->RedrawAll();
  Settle();
  constexpr int kWidth = 320;
  constexpr int kHeight = 26;
  const std::vector<uint32_t> shown = Pixels(window_, 20, 260, kWidth, kHeight);
  // The engine's own drawing of the same bar, on a white card.
  std::vector<uint32_t> drawn(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
  {
    ZnGraphicsContext context(kWidth, kHeight, kWidth * 4, drawn.data(), true);
    context.Translate(-20, -260);
    player_->DrawClipped(context, ZnRectangle{20, 260, kWidth, kHeight});
  }
  std::vector<uint32_t> card = shown;
  card.insert(card.end(), drawn.begin(), drawn.end());
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/player-controller.png", card, kWidth, 2 * kHeight));
  int differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((shown[i] >> shift) & 0xFF) - int((drawn[i] >> shift) & 0xFF)) > 2) {
        ++differing;
        break;
      }
  }
  EXPECT_EQ(differing, 0);
  // And it is the bar: grey above the well, the played part in the hilite.
  EXPECT_EQ(shown[2 * kWidth + 60], 0xFF222222u);
}

}  // namespace
