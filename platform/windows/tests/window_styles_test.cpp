// The styles of a stack's window, from its mode, decorations, opacity and
// mouse flag; and the beep settings of the Windows screen.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "engine/stack_window.h"
#include "windows/win32_screen.h"

namespace {

// Window styles are checked by a table: each row describes a stack's window and gives the exact
// style and extended style it must get, and one loop copies the row into the traits and compares
// both words. Whole words are compared, so a stray extra bit fails as surely as a missing one. The
// beep test is separate and uses a screen object of its own.
constexpr uint32_t kCustom = kZnStackCustomDecorations;
constexpr uint32_t kResizable = kZnStackResizable;

// One row: the window's traits up to the alpha shape, then the two expected words. The name only
// labels failures.
struct StyleCase {
  const char* what;
  uint32_t mode;
  uint32_t flags;
  uint16_t decorations;
  uint8_t opacity;
  bool ignore_mouse;
  bool alpha_shape;
  DWORD style;
  DWORD ex_style;
};

// Rows differ from a neighbour in few traits, so a failure points at one rule. With custom
// decorations, for instance, a maximize decoration adds the system menu in either case, but its
// box stays only if the window is resizable. Opacity below 100, an alpha shape and ignoring the
// mouse each add WS_EX_LAYERED.
const StyleCase kStyleCases[] = {
    {"toplevel", 1, 0, 0, 100, false, false, (0x00CA0000 | WS_OVERLAPPEDWINDOW) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX), 0},
    {"toplevel resizable", 1, kResizable, 0, 100, false, false, 0x00CA0000 | WS_OVERLAPPEDWINDOW, 0},
    {"toplevel without editing", 2, 0, 0, 100, false, false, (0x00CA0000 | WS_OVERLAPPEDWINDOW) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX), 0},
    {"modeless", 3, 0, 0, 100, false, false, (0x00CA0000 | 0x80400800) & ~WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
    {"modeless resizable", 3, kResizable, 0, 100, false, false, 0x00CA0000 | 0x80400800 | WS_THICKFRAME,
     WS_EX_TOOLWINDOW},
    {"palette", 4, 0, 0, 100, false, false, 0x00CA0000, WS_EX_TOOLWINDOW},
    {"drawer resizable", 13, kResizable, 0, 100, false, false, 0x00CA0000 | WS_THICKFRAME, WS_EX_TOOLWINDOW},
    {"modal", 5, 0, 0, 100, false, false, 0x880 | 0x80C00000, WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW},
    {"sheet resizable", 6, kResizable, 0, 100, false, false, 0x880 | 0x80C00000 | WS_THICKFRAME,
     WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW},
    {"pulldown", 7, 0, 0, 100, false, false, WS_POPUP, 0x88},
    {"popup", 8, 0, 0, 100, false, false, WS_POPUP, 0x88},
    {"another popup kind", 15, 0, 0, 100, false, false, WS_POPUP, 0x88},
    // Custom decorations.
    {"no decorations", 1, kCustom, 0, 100, false, false, WS_POPUP, WS_EX_TOOLWINDOW},
    {"title", 1, kCustom, kZnDecorationTitle, 100, false, false, WS_CAPTION, 0},
    {"minimize", 1, kCustom, kZnDecorationTitle | kZnDecorationMinimize, 100, false, false,
     WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU, 0},
    {"maximize resizable", 1, kCustom | kResizable, kZnDecorationTitle | kZnDecorationMaximize, 100, false, false,
     WS_CAPTION | WS_MAXIMIZEBOX | WS_SYSMENU | WS_THICKFRAME, 0},
    {"maximize kept only when resizable", 1, kCustom, kZnDecorationTitle | kZnDecorationMaximize, 100, false, false,
     WS_CAPTION | WS_SYSMENU, 0},
    {"system", 1, kCustom, kZnDecorationTitle | kZnDecorationSystem, 100, false, false, WS_CAPTION, WS_EX_TOPMOST},
    {"system resizable", 4, kCustom | kResizable, kZnDecorationTitle | kZnDecorationSystem, 100, false, false,
     WS_CAPTION | WS_THICKFRAME, WS_EX_TOPMOST | WS_EX_TOOLWINDOW},
    {"forcetaskbar", 1, kCustom, kZnDecorationTitle | kZnDecorationForceTaskbar, 100, false, false, WS_CAPTION,
     WS_EX_APPWINDOW},
    {"untitled palette", 4, kCustom, kZnDecorationMenu, 100, false, false, WS_SYSMENU, 0},
    {"untitled modal", 5, kCustom, kZnDecorationMenu, 100, false, false, 0x880, WS_EX_DLGMODALFRAME},
    // Opacity, shape and mouse.
    {"half opaque", 1, kResizable, 0, 50, false, false, 0x00CA0000 | WS_OVERLAPPEDWINDOW, WS_EX_LAYERED},
    {"alpha shape", 5, 0, 0, 100, false, true, 0x880 | WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_LAYERED},
    {"ignoring the mouse", 8, 0, 0, 100, true, false, WS_POPUP, 0x88 | WS_EX_LAYERED | WS_EX_TRANSPARENT},
};

TEST(WindowStylesTest, ModeDecorationsOpacityAndMouseChooseTheStyles) {
  for (const StyleCase& test : kStyleCases) {
    // Made anew for each row, so nothing carries over from the row before.
    ZnStackWindowTraits traits;
    traits.mode = test.mode;
    traits.flags = test.flags;
    traits.decorations = test.decorations;
    traits.opacity = test.opacity;
    traits.ignore_mouse_events = test.ignore_mouse;
    traits.alpha_shape = test.alpha_shape;
    DWORD style = 0;
    DWORD ex_style = 0;
    ZnWin32ComputeWindowStyles(traits, &style, &ex_style);
    // The labels switch the stream to hexadecimal, which makes the differing bits readable in a
    // failure.
    EXPECT_EQ(style, test.style) << test.what << std::hex << " style " << style;
    EXPECT_EQ(ex_style, test.ex_style) << test.what << std::hex << " extended " << ex_style;
  }
}

TEST(WindowStylesTest, ABeepSettingOfMinusOneIsTheDefault) {
  ZnWin32Screen screen;
  int32_t value = 0;
  // Read before anything is set, so this is the loudness a new screen starts with.
  screen.GetBeepProperty(kZnBeepLoudness, &value);
  EXPECT_EQ(value, 100);
  // Moves the pitch off its default first; otherwise the reset below could not be told from a call
  // that does nothing.
  screen.SetBeepProperty(kZnBeepPitch, 880);
  screen.GetBeepProperty(kZnBeepPitch, &value);
  EXPECT_EQ(value, 880);
  screen.SetBeepProperty(kZnBeepPitch, -1);
  screen.GetBeepProperty(kZnBeepPitch, &value);
  // Setting -1 is not stored as a value: reading back gives the default pitch, 1440, and neither
  // -1 nor the earlier 880.
  EXPECT_EQ(value, 1440);
  // Here -1 comes with no earlier setting, and the default must be read back all the same.
  screen.SetBeepProperty(kZnBeepDuration, -1);
  screen.GetBeepProperty(kZnBeepDuration, &value);
  EXPECT_EQ(value, 1000);
}

}  // namespace
