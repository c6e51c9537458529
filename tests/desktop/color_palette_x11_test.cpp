// A colour palette in a stack window on an X server of the test's own
// (DISPLAY, from run_with_xvfb.sh), clicked through xdotool: the cell in
// row 2, column 3 of the 16 × 16 grid becomes palette index 35, the server
// shows that cell highlighted where no cell was before, and the card hears
// "mouseDown" and "mouseUp" with 1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "objects/card.h"
#include "objects/color_palette.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/variable.h"
#include "test_values.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "x11_input_support.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char kStack[] = R"(script "PaletteWindow"
on preOpenStack
  set the rect of this stack to 100,100,400,400
  set the label of this stack to "Kestrova Palette Window"
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
end preOpenStack
on mouseDown b
  global gLog
  put "down" && b & ";" after gLog
end mouseDown
on mouseUp b
  global gLog
  put "up" && b & ";" after gLog
end mouseUp
)";

class ColorPaletteX11Test : public StackWindowTest {
 protected:
  ColorPaletteX11Test() : StackWindowTest("PaletteWindow", kStack) { offscreen_desktop_ = false; }
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    // Cells of 10 × 10 inside a border of 2, which is not shown.
    palette_ = new ZnColorPalette;
    palette_->SetRectRaw({40, 40, 164, 164});
    palette_->SetBorderWidthRaw(2);
    palette_->SetFlagBits(false, kZnObjectFlagShowBorder);
    palette_->SetParent(card);
    palette_->PlaceNewControl(kZnPlaceAsIs, false);
    if (!palette_->IsOpen()) palette_->Open();
    palette_->RedrawAll();
    Settle();
    window_ = ZnDesktopX11Window(g_stack->GetWindow()->Window());
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    StackWindowTest::TearDown();
  }

  void Settle() { DesktopTestSettleX11(); }
  void Xdotool(std::vector<std::string> arguments) { DesktopTestXdotool(std::move(arguments)); }
  void MoveTo(int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
  }
  void Button(bool down) { Xdotool({down ? "mousedown" : "mouseup", "1"}); }

  // The server's pixel of the window point (RGB).
  unsigned long Pixel(int x, int y) {
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    XImage* image = XGetImage(display, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADBEEF;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }
  static std::string Log() { return OffscreenTestGlobalText(); }

  ZnColorPalette* palette_ = nullptr;
  unsigned long window_ = 0;
};

TEST_F(ColorPaletteX11Test, AClickOnRowTwoColumnThreePicksIndex35AndTheServerShowsItHighlighted) {
  const unsigned long cell = ZnColorPalette::GetCellColor(35) & 0xFFFFFF;
  ASSERT_EQ(cell, 0x00CC33u);
  // The cell spans 72 .. 81 across and 62 .. 71 down.
  EXPECT_EQ(Pixel(77, 67), cell);
  EXPECT_EQ(Pixel(72, 67), cell) << "a cell is highlighted before the first click";
  MoveTo(77, 67);
  Button(true);
  Button(false);
  EXPECT_EQ(palette_->GetSelectedColor(), ZnColorPalette::GetCellColor(35));
  EXPECT_EQ(Log(), "down 1;up 1;");
  EXPECT_EQ(Pixel(77, 67), cell);
  EXPECT_NE(Pixel(72, 67), cell) << "the server shows no highlight on the picked cell";
  EXPECT_EQ(Pixel(82, 67), ZnColorPalette::GetCellColor(36) & 0xFFFFFF) << "its neighbour shows a highlight";
}

}  // namespace
