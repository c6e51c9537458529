// Snapshots on an offscreen desktop: a window's equals its paint buffer, an
// empty rectangle copies its whole client area and one of a size the part
// of it there, an area beyond the displays is cut to them, an image size
// scales the copy; the user's selection: a drag gives its rectangle, a click
// without a drag and escape give none.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

// Gives each test an offscreen desktop, an open screen installed as the global Znscreen, and one
// painted window. TearDown undoes this, so the global and the desktop mode do not leak into other
// tests.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
    saved_screen_ = Znscreen;
    Znscreen = &screen_;
    // A window at 100, 100 of 200 x 100: red, with a blue square at 20, 10.
    window_ = CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    HDC dc = GetDC(window_);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT all = {0, 0, 200, 100};
    // Right and bottom are exclusive: blue covers x 20 to 39 and y 10 to 29 of the window, which
    // is 120 to 139 and 110 to 129 on the screen.
    const RECT square = {20, 10, 40, 30};
    FillRect(dc, &all, red);
    // Painted after the red, which would otherwise cover it.
    FillRect(dc, &square, blue);
    DeleteObject(red);
    DeleteObject(blue);
    ReleaseDC(window_, dc);
  }
  void TearDown() override {
    // The user's context is a local of the test body and is gone by now, so the callback is
    // detached before anything else runs.
    ZnOffscreenSetUser(nullptr, nullptr);
    DestroyWindow(window_);
    screen_.Close(true);
    // screen_ dies with the fixture, so the global must not go on pointing at it.
    Znscreen = saved_screen_;
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
  }
  // The window's handle as the 32-bit number TakeSnapshot takes; 0 in its place means the screen.
  uint32_t Id() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_)); }
  // The window's own pixel, opaque.
  uint32_t WindowPixel(int x, int y) {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
    EXPECT_TRUE(ZnOffscreenGetPixels(window_, &pixels, &width, &height, &stride));
    // The stride counts bytes, hence the step through a byte pointer. The alpha bits are forced on
    // because a snapshot's pixels are expected to be opaque.
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * stride + x * 4) |
           0xFF000000u;
  }
  static uint32_t At(const ZnImageBitmap* image, uint32_t x, uint32_t y) { return ZnImageBitmapRow(image, y)[x]; }

  ZnWin32Screen screen_;
  ZnScreen* saved_screen_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(SnapshotTest, AWindowsSnapshotEqualsItsPaintBuffer) {
  // The area is both input and output: it goes in relative to the window and comes back in screen
  // coordinates, here as 100, 100, 200, 100.
  ZnRectangle area = {0, 0, 0, 0};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, Id(), nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, 200u);
  ASSERT_EQ(image->height, 100u);
  EXPECT_EQ(area.x, 100);
  EXPECT_EQ(area.y, 100);
  EXPECT_EQ(area.width, 200);
  EXPECT_EQ(area.height, 100);
  for (uint32_t y = 0; y < 100; ++y) {
    for (uint32_t x = 0; x < 200; ++x) ASSERT_EQ(At(image, x, y), WindowPixel(int(x), int(y))) << x << "," << y;
  }
  // Fixed colours as well as the comparison, which would also hold if both sides were blank.
  // Pixels read as alpha, red, green, blue from the top byte down, unlike the order of RGB().
  EXPECT_EQ(At(image, 25, 15), 0xFF0000FFu);
  EXPECT_EQ(At(image, 5, 5), 0xFFFF0000u);
  ZnImageBitmapDestroy(image);
}

TEST_F(SnapshotTest, ARectangleOfAWindowIsTakenFromItsClientArea) {
  ZnRectangle area = {20, 10, 30, 30};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, Id(), nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(area.x, 120);
  EXPECT_EQ(area.y, 110);
  // Image pixel 0, 0 is the window's 20, 10, the first blue one; 25, 25 is its 45, 35, past the
  // square.
  EXPECT_EQ(At(image, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(At(image, 25, 25), 0xFFFF0000u);
  ZnImageBitmapDestroy(image);
  // An empty rectangle at any place is the whole client area.
  area = ZnRectangle{50, 50, 0, 0};
  image = screen_.TakeSnapshot(&area, Id(), nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 200u);
  EXPECT_EQ(image->height, 100u);
  ZnImageBitmapDestroy(image);
}

TEST_F(SnapshotTest, AnEmptyScreenRectangleTakesTheWindowUnderItsOrigin) {
  // 150, 150 lies inside the window, which spans 100 to 299 by 100 to 199.
  ZnRectangle area = {150, 150, 0, 0};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 200u);
  // Counted from the window's corner, 25, 15 is blue. Counted from the origin given, it would be
  // the window's 75, 65, which is red.
  EXPECT_EQ(At(image, 25, 15), 0xFF0000FFu);
  ZnImageBitmapDestroy(image);
  // Still on the display, but outside the window.
  area = ZnRectangle{900, 900, 0, 0};
  EXPECT_EQ(screen_.TakeSnapshot(&area, 0, nullptr), nullptr) << "no window there";
}

TEST_F(SnapshotTest, AnAreaBeyondTheDisplaysIsCutToThem) {
  ZnRectangle area = {1200, 1000, 200, 100};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(area.x, 1200);
  EXPECT_EQ(area.y, 1000);
  // The display is 1280 x 1024, so 1280 - 1200 = 80 columns and 1024 - 1000 = 24 rows remain.
  // Where no window lies the copy is opaque black.
  EXPECT_EQ(area.width, 80);
  EXPECT_EQ(area.height, 24);
  EXPECT_EQ(image->width, 80u);
  EXPECT_EQ(image->height, 24u);
  EXPECT_EQ(At(image, 0, 0), 0xFF000000u) << "no window there";
  ZnImageBitmapDestroy(image);
  // Two displays side by side: their union.
  const ZnOffscreenMonitor two[] = {{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96, true},
                                    {{1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}, 96, false}};
  ZnOffscreenSetMonitors(two, 2);
  area = ZnRectangle{1200, 1000, 200, 100};
  image = screen_.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  // 1200 + 200 = 1400 now falls within the union's 2560, so the width is kept; the height is still
  // cut at 1024.
  EXPECT_EQ(area.width, 200);
  EXPECT_EQ(area.height, 24);
  ZnImageBitmapDestroy(image);
}

TEST_F(SnapshotTest, AGivenSizeScalesTheCopy) {
  ZnRectangle area = {100, 100, 200, 100};
  const ZnPoint size = {50, 25};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, 0, &size);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 50u);
  EXPECT_EQ(image->height, 25u);
  // At a quarter, pixel 6, 4 stands for the window's 24 to 27 by 16 to 19, wholly inside the
  // square, so blending at the edges does not affect it.
  EXPECT_EQ(At(image, 6, 4), 0xFF0000FFu) << "the blue square at a quarter of its size";
  EXPECT_EQ(At(image, 40, 20), 0xFFFF0000u);
  ZnImageBitmapDestroy(image);
}

TEST_F(SnapshotTest, ALayeredWindowLiesOverWhatIsBehindItAtItsOpacity) {
  HWND over = CreateWindowExA(WS_EX_LAYERED, "ZnVideoWinClass", "", WS_POPUP, 150, 120, 100, 50, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(over, nullptr);
  ShowWindow(over, SW_SHOWNOACTIVATE);
  HDC dc = GetDC(over);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all = {0, 0, 100, 50};
  FillRect(dc, &all, white);
  DeleteObject(white);
  ReleaseDC(over, dc);
  // An opacity of 50 percent: alpha 127.
  ASSERT_TRUE(SetLayeredWindowAttributes(over, 0, 127, LWA_ALPHA));
  ZnRectangle area = {140, 110, 30, 30};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  // 5, 5 is screen 145, 115, left of the layered window's edge at 150; 15, 15 is 155, 125, under
  // it and clear of the blue square.
  EXPECT_EQ(At(image, 5, 5), 0xFFFF0000u) << "the red window alone";
  // White over red at 127: red stays 255, green and blue (255 x 127 + 127) / 255.
  EXPECT_EQ(At(image, 15, 15), 0xFFFF7F7Fu);
  ZnImageBitmapDestroy(image);
  // TearDown destroys just the fixture's own window, so this one is removed here.
  DestroyWindow(over);
}

// The user of the selection: a list of steps, one each time the selection
// waits.
struct Steps {
  // x and y matter for a move alone; a press or release happens wherever the last move left the
  // mouse.
  struct Step {
    int kind;  // 0 move, 1 press, 2 release, 3 escape
    int x, y;
  };
  std::vector<Step> steps;
  size_t next = 0;
};

// Plays one step per call and returns 0, or INFINITE once the list is used up. The index advances
// before the input is sent, so a step is not played twice.
DWORD Act(void* context) {
  auto* steps = static_cast<Steps*>(context);
  if (steps->next == steps->steps.size()) return INFINITE;
  const Steps::Step& step = steps->steps[steps->next++];
  switch (step.kind) {
    case 0: ZnOffscreenMoveMouse(step.x, step.y); break;
    case 1: ZnOffscreenButton(1, true); break;
    case 2: ZnOffscreenButton(1, false); break;
    default: ZnOffscreenKey(WM_KEYDOWN, VK_ESCAPE, 0x00010001, nullptr, false); break;
  }
  return 0;
}

TEST_F(SnapshotTest, TheUsersDragIsTheArea) {
  Steps steps;
  steps.steps = {{0, 110, 105}, {1, 0, 0}, {0, 130, 120}, {0, 160, 140}, {2, 0, 0}};
  ZnOffscreenSetUser(&Act, &steps);
  // An x of -32768 is what asks the user for the area here, in place of a rectangle on the screen.
  ZnRectangle area = {-32768, 0, 0, 0};
  ZnImageBitmap* image = screen_.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(area.x, 110);
  EXPECT_EQ(area.y, 105);
  // From 110 to 160 with both ends counted is 160 - 110 + 1 = 51, and 140 - 105 + 1 = 36. The stop
  // at 130, 120 on the way has no effect.
  EXPECT_EQ(area.width, 51) << "the corners are both inside";
  EXPECT_EQ(area.height, 36);
  // 110 + 15 and 105 + 10 give screen 125, 115, the window's 25, 15.
  EXPECT_EQ(At(image, 15, 10), 0xFF0000FFu) << "the window's blue square, not the selection window";
  ZnImageBitmapDestroy(image);
}

TEST_F(SnapshotTest, AClickWithoutADragOrEscapeGivesNone) {
  Steps click;
  // Press and release at one point give no image, although counting both corners would make it a 1
  // x 1 area.
  click.steps = {{0, 150, 150}, {1, 0, 0}, {2, 0, 0}};
  ZnOffscreenSetUser(&Act, &click);
  ZnRectangle area = {-32768, 0, 0, 0};
  EXPECT_EQ(screen_.TakeSnapshot(&area, 0, nullptr), nullptr);

  Steps escape;
  // Escape comes in the middle of a real drag, with the button still down.
  escape.steps = {{0, 150, 150}, {1, 0, 0}, {0, 170, 170}, {3, 0, 0}};
  ZnOffscreenSetUser(&Act, &escape);
  // Distinct values in the other fields make a write to the area show up in the checks below.
  area = ZnRectangle{-32768, 7, 8, 9};
  EXPECT_EQ(screen_.TakeSnapshot(&area, 0, nullptr), nullptr);
  EXPECT_EQ(area.x, -32768) << "a cancelled selection leaves the area as it was";
  EXPECT_EQ(area.height, 9);
}

}  // namespace
