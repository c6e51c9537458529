// Edit mode in a stack window on an X server of the test's own (DISPLAY,
// from run_with_xvfb.sh), worked through xdotool with the pointer tool: a
// click selects a button and the server shows its handles, a drag of its
// bottom-right handle with Shift held resizes it keeping its ratio, and a
// drag on the empty card selects it with a rubber band; with the field tool
// a drag on the empty card makes a field of the dragged size, which the
// server shows. While xdotool runs, the engine's screen waits and
// dispatches.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "x11_input_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

const char kStack[] = R"(script "EditWindow"
on preOpenStack
  set the rect of this stack to 100,100,500,400
  set the label of this stack to "Kestrova Edit Window"
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create button "Box"
  set the rect of it to 100,100,180,140
end preOpenStack
)";

class EditModeX11Test : public StackWindowTest {
 protected:
  EditModeX11Test() : StackWindowTest("EditWindow", kStack) { offscreen_desktop_ = false; }
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    box_ = card->FindControlByName(kZnObjectTypeButton, ZnNAME("Box"), 0);
    ASSERT_NE(box_, nullptr);
    Zntool = 16;
    Settle();
    window_ = ZnDesktopX11Window(g_stack->GetWindow()->Window());
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    Zntool = 1;
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(false);
    StackWindowTest::TearDown();
  }

  void Settle() { DesktopTestSettleX11(); }
  void Xdotool(std::vector<std::string> arguments) { DesktopTestXdotool(std::move(arguments)); }
  // The pointer to the window point, each step on its own so that the
  // engine sees every move.
  void MoveTo(int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
  }
  void Button(bool down) { Xdotool({down ? "mousedown" : "mouseup", "1"}); }
  void Key(bool down, const char* key) { Xdotool({down ? "keydown" : "keyup", key}); }

  // The server's pixel of the window point (RGB).
  unsigned long Pixel(int x, int y) {
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    XImage* image = XGetImage(display, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xDEADBEEF;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }
  bool Selected() const { return (box_->GetState() & kZnObjectStateSelected) != 0; }

  ZnControl* box_ = nullptr;
  unsigned long window_ = 0;
};

TEST_F(EditModeX11Test, AClickSelectsAndAShiftDragOfTheCornerHandleKeepsTheRatio) {
  EXPECT_EQ(Pixel(182, 142), 0xFFFFFFu);
  MoveTo(140, 120);
  Button(true);
  Button(false);
  ASSERT_TRUE(Selected());
  EXPECT_NE(Pixel(182, 142), 0xFFFFFFu) << "the server shows no handle";
  // The bottom-right handle, dragged with Shift: 80 by 40 stays 2 to 1.
  MoveTo(180, 140);
  Key(true, "shift");
  Button(true);
  MoveTo(200, 170);
  MoveTo(240, 200);
  Button(false);
  Key(false, "shift");
  const ZnRectangle& rect = box_->GetRect();
  EXPECT_EQ(rect.x, 100);
  EXPECT_EQ(rect.y, 100);
  EXPECT_EQ(rect.width, 140);
  EXPECT_EQ(rect.height, 70);
  EXPECT_NE(Pixel(242, 172), 0xFFFFFFu) << "no handle at the new corner";
}

TEST_F(EditModeX11Test, ARubberBandOnTheEmptyCardSelectsTheButtonItMeets) {
  ASSERT_FALSE(Selected());
  MoveTo(300, 250);
  Button(true);
  MoveTo(250, 200);
  MoveTo(170, 130);
  // The band shows while the button is held: dashes along its bottom edge.
  int black = 0;
  for (int x = 170; x <= 300; ++x) black += Pixel(x, 250) == 0 ? 1 : 0;
  EXPECT_GT(black, 30);
  Button(false);
  EXPECT_TRUE(Selected());
  black = 0;
  for (int x = 190; x <= 300; ++x) black += Pixel(x, 250) == 0 ? 1 : 0;
  EXPECT_EQ(black, 0) << "the band stayed after the release";
}

TEST_F(EditModeX11Test, AFieldToolDragOnTheEmptyCardMakesAFieldOfTheDraggedSize) {
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ASSERT_EQ(card->FindControlByName(kZnObjectTypeField, ZnNAME("field 1"), 0), nullptr);
  Zntool = 8;
  EXPECT_EQ(Pixel(250, 230), 0xFFFFFFu);
  MoveTo(200, 200);
  Button(true);
  MoveTo(240, 230);
  MoveTo(300, 260);
  Button(false);
  // The top control is the new field, from 200,200 to the release.
  ZnObjectPtr* top = card->GetPointers() != nullptr ? card->GetPointers()->PreviousPointer() : nullptr;
  ZnControl* made = top != nullptr ? top->GetObject() : nullptr;
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetType(), kZnObjectTypeField);
  const ZnRectangle& rect = made->GetRect();
  EXPECT_EQ(rect.x, 200);
  EXPECT_EQ(rect.y, 200);
  EXPECT_EQ(rect.width, 100);
  EXPECT_EQ(rect.height, 60);
  EXPECT_NE(made->GetState() & kZnObjectStateSelected, 0u);
  // The server shows it: its border where the card was white, handles at
  // its corner.
  EXPECT_NE(Pixel(200, 230), 0xFFFFFFu) << "no field border on the server";
  EXPECT_NE(Pixel(302, 262), 0xFFFFFFu) << "no handle at the field's corner";
}

}  // namespace
