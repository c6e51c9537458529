// The backdrop on an offscreen desktop: its two requesters, the colour it
// is painted with, no repaint for the colour and pattern it already has,
// its size on a display whose task bar hides itself, and none without a
// user interface.
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
    saved_screen_ = Znscreen;
    saved_noui_ = Znnoui;
    Znscreen = &screen_;
    Znnoui = false;
  }
  void TearDown() override {
    screen_.Close(true);
    Znscreen = saved_screen_;
    Znnoui = saved_noui_;
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
  }
  // Paints what is waiting; the pixel at x, y of the backdrop.
  uint32_t Pixel(int x, int y) {
    HWND window = screen_.GetBackdropWindow();
    UpdateWindow(window);
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
    if (!ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride) || x >= width || y >= height) return 0;
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * stride + x * 4);
  }
  bool Waiting() {
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    int kind = GetUpdateRgn(screen_.GetBackdropWindow(), update, false);
    DeleteObject(update);
    return kind != NULLREGION;
  }

  ZnWin32Screen screen_;
  ZnScreen* saved_screen_ = nullptr;
  bool saved_noui_ = false;
};

TEST_F(BackdropTest, ShowsInItsColourAndRepaintsOnlyForANewOne) {
  screen_.ShowBackdrop(0);
  HWND window = screen_.GetBackdropWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu) << "white until a colour is given";
  const ZnColor red = {65535, 0, 0, 0};
  screen_.ConfigureBackdrop(&red, 0, nullptr);
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
  const uint32_t paints = screen_.GetBackdropPaintCount();
  screen_.ConfigureBackdrop(&red, 0, nullptr);
  EXPECT_FALSE(Waiting()) << "the same colour and pattern again";
  Pixel(0, 0);
  EXPECT_EQ(screen_.GetBackdropPaintCount(), paints);
  screen_.ConfigureBackdrop(&red, 3, nullptr);
  EXPECT_TRUE(Waiting()) << "another pattern";
  // A second show of the same requester leaves the window as it is.
  screen_.ShowBackdrop(0);
  EXPECT_EQ(screen_.GetBackdropWindow(), window);
}

TEST_F(BackdropTest, ShowsWhileEitherRequesterAsks) {
  screen_.ShowBackdrop(0);
  screen_.ShowBackdrop(1);
  HWND window = screen_.GetBackdropWindow();
  ASSERT_NE(window, nullptr);
  Pixel(0, 0);
  screen_.HideBackdrop(0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(Waiting()) << "hiding one of two repaints it";
  screen_.HideBackdrop(0);
  screen_.HideBackdrop(1);
  EXPECT_FALSE(IsWindowVisible(window));
  // A requester shown again makes the window anew.
  screen_.ShowBackdrop(1);
  EXPECT_TRUE(IsWindowVisible(screen_.GetBackdropWindow()));
}

TEST_F(BackdropTest, CoversTheWorkingAreaAndLeavesAStripForATaskBarThatHidesItself) {
  const ZnOffscreenMonitor bar = {{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true};
  ZnOffscreenSetMonitors(&bar, 1);
  screen_.ShowBackdrop(0);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.right - rect.left, 1280);
  EXPECT_EQ(rect.bottom - rect.top, 984);
  screen_.HideBackdrop(0);
  const ZnOffscreenMonitor hiding = {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96, true};
  ZnOffscreenSetMonitors(&hiding, 1);
  screen_.ShowBackdrop(0);
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.bottom - rect.top, 1022);
}

TEST_F(BackdropTest, NoneShowsWithoutAUserInterface) {
  Znnoui = true;
  screen_.ShowBackdrop(0);
  EXPECT_EQ(screen_.GetBackdropWindow(), nullptr);
}

}  // namespace
