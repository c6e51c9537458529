// The Windows screen's conversions between logical and device pixels, on
// an offscreen desktop whose one monitor has 144 dots per inch.
#include <gtest/gtest.h>

#include "engine/pixel_scale.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

bool Same(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(Win32ScreenScaleTest, At144DotsPerInchRectanglesFloorToTheScreenAndCeilBack) {
  ZnWin32ScreenInstall();
  ZnInitializePixelScaling();
  ASSERT_TRUE(ZnGetUsePixelScaling());
  ASSERT_TRUE(ZnDesktopOpenOffscreen());
  ZnOffscreenMonitor monitor = {{0, 0, 1920, 1536}, {0, 0, 1920, 1500}, 144, true};
  ZnOffscreenSetMonitors(&monitor, 1);
  {
    // The screen closes the desktop when it goes.
    ZnWin32Screen screen;
    EXPECT_FLOAT_EQ(screen.GetSystemPixelScale(), 1.5f);
    EXPECT_EQ(screen.GetWidth(), 1280);
    EXPECT_EQ(screen.GetHeight(), 1024);

    ZnRectangle converted;
    screen.LogicalToScreenRect(&converted, ZnRectangle{10, 10, 101, 101});
    EXPECT_TRUE(Same(converted, ZnRectangle{15, 15, 151, 151}));
    screen.ScreenToLogicalRect(&converted, ZnRectangle{15, 15, 151, 151});
    EXPECT_TRUE(Same(converted, ZnRectangle{10, 10, 101, 101}));
    // Held to 16 bits on the way.
    screen.LogicalToScreenRect(&converted, ZnRectangle{30000, -30000, 50000, 0});
    EXPECT_TRUE(Same(converted, ZnRectangle{32767, -32768, 65535, 0}));

    // Points truncate toward zero.
    ZnPoint point;
    screen.LogicalToScreenPoint(&point, ZnPoint{-7, 30000});
    EXPECT_EQ(point.x, -10);
    EXPECT_EQ(point.y, 32767);
    screen.ScreenToLogicalPoint(&point, ZnPoint{-32768, 3});
    EXPECT_EQ(point.x, -21845);
    EXPECT_EQ(point.y, 2);
  }
  EXPECT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kNone);
  ZnWin32ScreenRemove();
}

}  // namespace
