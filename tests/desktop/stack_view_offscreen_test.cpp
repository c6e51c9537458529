// The stack's view on the offscreen desktop with a display of 1920 by 1080:
// the scale factor, the full-screen modes (the transform, the window and
// the stack rect, the black bars painted beside a letterboxed stack), a
// scale set twice, a window the user moves, a click through a scaled view,
// the window's rect held while the screen is locked, the pixel scale, the
// cached image and a region of the stack drawn again.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "compositor/tile_cache.h"
#include "offscreen_desktop_support.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "screen/window_surface.h"
#include "winapi/desktop.h"
#include "winapi/user.h"
#include "windows/win32_screen.h"

// Cards make the engine's fonts, and fontconfig loses a little of what it
// allocates while it scans them: the sanitizers leave that unreported (its
// frames have no frame pointers, so it is known by the library alone).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so.1\n"; }

namespace {

const char kStack[] = R"(script "Viewed"
on preOpenStack
  set the rect of this stack to 100,100,500,400
  set the backColor of this card to "40,160,90"
  set the visible of this stack to true
end preOpenStack
on makeTarget
  create button "Target"
  set the rect of it to 95,95,106,106
end makeTarget
on mouseDown
  write the short name of the target && the clickLoc & return to stdout
end mouseDown
)";

class StackViewOffscreenTest : public StackWindowTest {
 protected:
  StackViewOffscreenTest() : StackWindowTest("Viewed", kStack) { keep_paint_records_ = true; }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    const ZnOffscreenMonitor monitor = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 96, true};
    ZnOffscreenSetMonitors(&monitor, 1);
    bool changed = false;
    Znscreen->RefreshDisplays(&changed);
  }
};

struct ViewCase {
  const char* what;
  ZnRectangle rect;  // asked for
  float scale;
  bool full_screen;
  uint32_t mode;
  ZnRectangle window;  // the view's window rect
  ZnRectangle stack;   // the stack rect in effect
  float a, d, tx, ty;  // the view transform
};

TEST_F(StackViewOffscreenTest, TheViewOfEachScaleAndFullScreenMode) {
  const ViewCase cases[] = {
      {"scale 2", {100, 100, 400, 300}, 2, false, 1, {200, 200, 800, 600}, {100, 100, 400, 300}, 2, 2, 0, 0},
      {"letterbox", {100, 100, 400, 300}, 1, true, 3, {0, 0, 1920, 1080}, {100, 100, 400, 300}, 3.6f, 3.6f, 240, 0},
      {"noBorder", {100, 100, 400, 300}, 1, true, 4, {0, 0, 1920, 1080}, {100, 100, 400, 300}, 4.8f, 4.8f, 0, -180},
      {"noScale", {0, 0, 2000, 1200}, 1, true, 5, {0, 0, 1920, 1080}, {-40, -60, 2000, 1200}, 1, 1, -40, -60},
      {"mode 1", {100, 100, 400, 300}, 1, true, 1, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1, 1, 0, 0},
      {"exactFit", {100, 100, 400, 300}, 1, true, 2, {0, 0, 1920, 1080}, {100, 100, 400, 300}, 4.8f, 3.6f, 0, 0},
  };
  for (const ViewCase& test : cases) {
    SCOPED_TRACE(test.what);
    g_stack->SetFullScreen(false);
    g_stack->SetScaleFactor(1);
    g_stack->SetRectRaw(test.rect);
    g_stack->SetFullScreenMode(test.mode);
    g_stack->SetScaleFactor(test.scale);
    g_stack->SetFullScreen(test.full_screen);
    const ZnRectangle& window = g_stack->GetViewWindowRect();
    EXPECT_EQ(window.x, test.window.x);
    EXPECT_EQ(window.y, test.window.y);
    EXPECT_EQ(window.width, test.window.width);
    EXPECT_EQ(window.height, test.window.height);
    const ZnRectangle& stack = g_stack->GetRect();
    EXPECT_EQ(stack.x, test.stack.x);
    EXPECT_EQ(stack.y, test.stack.y);
    EXPECT_EQ(stack.width, test.stack.width);
    EXPECT_EQ(stack.height, test.stack.height);
    const ZnGAffineTransform& view = g_stack->GetViewTransform();
    EXPECT_FLOAT_EQ(view.a, test.a);
    EXPECT_FLOAT_EQ(view.d, test.d);
    EXPECT_FLOAT_EQ(view.b, 0);
    EXPECT_FLOAT_EQ(view.c, 0);
    EXPECT_NEAR(view.tx, test.tx, 1e-3);
    EXPECT_NEAR(view.ty, test.ty, 1e-3);
  }
}

TEST_F(StackViewOffscreenTest, ALetterboxedStackHasBlackBarsPaintedBesideIt) {
  for (bool tiled : {false, true}) {
    SCOPED_TRACE(tiled ? "through the tile cache" : "drawn directly");
    g_stack->SetAcceleratedRendering(tiled);
    g_stack->SetFullScreen(false);
    g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
    // First the card fills the whole display, so that bars left unpainted
    // would keep its colour.
    g_stack->SetFullScreenMode(1);
    g_stack->SetFullScreen(true);
    g_stack->DirtyAll();
    Settle();
    ZnWin32PaintRecord record;
    ASSERT_TRUE(ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record));
    ASSERT_EQ(record.bounds.width, 1920);
    EXPECT_EQ(record.pixels[100] & 0xFFFFFF, 0x28A05Au);
    g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
    g_stack->SetFullScreenMode(3);
    g_stack->DirtyAll();
    Settle();
    ASSERT_TRUE(ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record));
    ASSERT_EQ(record.bounds.width, 1920);
    ASSERT_EQ(record.bounds.height, 1080);
    EXPECT_EQ(g_stack->GetRect().width, 400);
    auto at = [&](int x, int y) { return record.pixels[size_t(y) * record.bounds.width + x] & 0xFFFFFF; };
    // Bars of 240 on each side, the card between them.
    for (int y : {0, 540, 1079}) {
      EXPECT_EQ(at(0, y), 0u);
      EXPECT_EQ(at(239, y), 0u);
      EXPECT_EQ(at(240, y), 0x28A05Au);
      EXPECT_EQ(at(1679, y), 0x28A05Au);
      EXPECT_EQ(at(1680, y), 0u);
      EXPECT_EQ(at(1919, y), 0u);
    }
  }
}

TEST_F(StackViewOffscreenTest, TheSameScaleTwiceRecomputesNothing) {
  g_stack->SetScaleFactor(2);
  const uint32_t changes = g_stack->GetViewChanges();
  g_stack->SetScaleFactor(2);
  EXPECT_EQ(g_stack->GetViewChanges(), changes);
  EXPECT_EQ(g_stack->GetViewWindowRect().width, 800);
}

TEST_F(StackViewOffscreenTest, AWindowMovedByTheUserKeepsTheStacksSize) {
  g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
  g_stack->SetScaleFactor(2);
  Settle();
  HWND window = g_stack->GetWindow()->Window();
  ASSERT_TRUE(MoveWindow(window, 300, 240, 800, 600, true));
  Settle();
  EXPECT_EQ(g_stack->GetRect().width, 400);
  EXPECT_EQ(g_stack->GetRect().height, 300);
  EXPECT_EQ(g_stack->GetRect().x, 150);
  EXPECT_EQ(g_stack->GetRect().y, 120);
  EXPECT_EQ(g_stack->GetViewWindowRect().x, 300);
  EXPECT_EQ(g_stack->GetViewWindowRect().width, 800);
}

TEST_F(StackViewOffscreenTest, AClickThroughAScaledViewReachesTheCardAtItsOwnCoordinates) {
  g_stack->GetCard(0)->SendMessage(ZnNAME("makeTarget"));
  g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
  g_stack->SetScaleFactor(2);
  Settle();
  const ZnRectangle& window = g_stack->GetViewWindowRect();
  ASSERT_EQ(window.x, 200);
  ASSERT_EQ(window.width, 800);
  ::testing::internal::CaptureStdout();
  // Window 200,200 is card 100,100, inside the button at 95,95,106,106.
  ZnOffscreenMoveMouse(window.x + 200, window.y + 200);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  Settle();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Target 100,100\n");
  // The mouse location comes back in the window's coordinates.
  ZnObjectBase* stack = nullptr;
  ZnPoint point = {0, 0};
  ASSERT_TRUE(ZnMouseGetStackAndLocation(&stack, &point));
  EXPECT_EQ(stack, g_stack);
  EXPECT_EQ(point.x, 200);
  EXPECT_EQ(point.y, 200);
  EXPECT_EQ(Znmouseloc.x, 100);
  EXPECT_EQ(Znmouseloc.y, 100);
}

TEST_F(StackViewOffscreenTest, TheWindowKeepsItsRectWhileTheScreenIsLocked) {
  g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
  Settle();
  HWND handle = g_stack->GetWindow()->Window();
  auto native = [&]() {
    ZnRectangle rect = {0, 0, 0, 0};
    EXPECT_TRUE(Znscreen->GetStackWindowRect(g_stack->GetWindow(), &rect));
    return rect;
  };
  ASSERT_EQ(native().width, 400);
  ZnScreenLock();
  g_stack->SetScaleFactor(2);
  EXPECT_EQ(g_stack->GetViewWindowRect().width, 800);
  EXPECT_EQ(native().width, 400);
  EXPECT_TRUE(g_stack->IsWindowUpdatePending());
  // The pending rect is applied on request, the lock still held.
  g_stack->ApplyPendingWindowRect();
  EXPECT_FALSE(g_stack->IsWindowUpdatePending());
  EXPECT_EQ(native().width, 800);
  EXPECT_EQ(native().height, 600);
  // The window's move ended the lock (a window the system moves may not
  // wait for scripts). Locked again, the next rect waits for the stack
  // update once the lock goes.
  EXPECT_FALSE(ZnScreenIsLocked());
  ZnScreenLock();
  g_stack->SetScaleFactor(1);
  EXPECT_EQ(native().width, 800);
  ZnScreenUnlock();
  Settle();
  EXPECT_EQ(native().width, 400);
  EXPECT_EQ(native().height, 300);
  EXPECT_EQ(native().x, 100);
  EXPECT_NE(handle, nullptr);
}

TEST_F(StackViewOffscreenTest, APixelScaleSizesTheTileCacheAndTheDeviceTransform) {
  g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
  g_stack->SetAcceleratedRendering(true);
  Settle();
  ZnTileCacheRef cache = g_stack->GetTileCache();
  ASSERT_NE(cache, nullptr);
  EXPECT_FALSE(ZnTileCacheIsFlushed(cache));
  EXPECT_EQ(ZnTileCacheGetViewport(cache).width, 400);
  g_stack->SetPixelScale(2);
  EXPECT_FLOAT_EQ(g_stack->GetPixelScale(), 2);
  EXPECT_TRUE(ZnTileCacheIsFlushed(cache));
  EXPECT_EQ(ZnTileCacheGetViewport(cache).width, 800);
  EXPECT_EQ(ZnTileCacheGetViewport(cache).height, 600);
  const ZnRectangle32 device = g_stack->CardRectToDevice(ZnRectangle{10, 20, 30, 40});
  EXPECT_EQ(device.x, 20);
  EXPECT_EQ(device.y, 40);
  EXPECT_EQ(device.width, 60);
  EXPECT_EQ(device.height, 80);
  g_stack->SetPixelScale(1);
  Settle();
  EXPECT_FALSE(ZnTileCacheIsFlushed(cache));
  // An equal scale keeps the tiles.
  g_stack->SetPixelScale(1);
  EXPECT_FALSE(ZnTileCacheIsFlushed(cache));
  EXPECT_EQ(ZnTileCacheGetViewport(cache).width, 400);
}

TEST_F(StackViewOffscreenTest, TheSoftwareCompositorGivesNoCachedImage) {
  ZnGImageRef image = nullptr;
  EXPECT_FALSE(g_stack->GetCachedImage(ZnRectangle{0, 0, 50, 50}, &image));
  g_stack->SetAcceleratedRendering(true);
  Settle();
  ASSERT_TRUE(ZnTileCacheIsValid(g_stack->GetTileCache()));
  EXPECT_FALSE(g_stack->GetCachedImage(ZnRectangle{0, 0, 50, 50}, &image));
  EXPECT_EQ(image, nullptr);
}

TEST_F(StackViewOffscreenTest, ARegionOfTheStackIsDrawnAgainThroughTheView) {
  g_stack->SetRectRaw(ZnRectangle{100, 100, 400, 300});
  g_stack->SetScaleFactor(2);
  Settle();
  ZnGRegionRef region = nullptr;
  ASSERT_TRUE(ZnGRegionCreate(&region));
  ASSERT_TRUE(ZnGRegionSetRect(region, ZnGIntegerRectangle{10, 15, 20, 25}));
  g_stack->InvalidateRegion(region);
  ZnGRegionDestroy(region);
  ZnWin32PaintRecord record;
  ASSERT_TRUE(ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record));
  EXPECT_EQ(record.bounds.x, 20);
  EXPECT_EQ(record.bounds.y, 30);
  EXPECT_EQ(record.bounds.width, 40);
  EXPECT_EQ(record.bounds.height, 50);
  EXPECT_EQ(record.pixels[0] & 0xFFFFFF, 0x28A05Au);
}

}  // namespace
