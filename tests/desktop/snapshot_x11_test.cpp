// A screen snapshot on the X11 desktop of an X server of the test's own
// (DISPLAY, from run_with_xvfb.sh): it reads what the server shows, so a
// window painted red with a blue square comes back in those colours, at
// the window's place, cut to the screen where it reaches beyond it.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

uint32_t At(const ZnImageBitmap* image, uint32_t x, uint32_t y) { return ZnImageBitmapRow(image, y)[x] & 0xFFFFFFu; }

TEST(SnapshotX11, AScreenSnapshotReadsWhatTheServerShows) {
  ZnWin32Screen::UseOffscreenDesktop(false);
  ZnWin32Screen screen;
  ASSERT_TRUE(screen.Open()) << "the test's own X server";
  ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
  ZnScreen* saved = Znscreen;
  Znscreen = &screen;
  HWND window =
      CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  ZnDesktopX11Sync();
  HDC dc = GetDC(window);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT all = {0, 0, 200, 100};
  const RECT square = {20, 10, 40, 30};
  FillRect(dc, &all, red);
  FillRect(dc, &square, blue);
  ReleaseDC(window, dc);
  DeleteObject(red);
  DeleteObject(blue);
  ZnDesktopX11Sync();

  ZnRectangle area = {90, 90, 220, 120};
  ZnImageBitmap* image = screen.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, 220u);
  EXPECT_EQ(At(image, 10 + 5, 10 + 5), 0xFF0000u);
  EXPECT_EQ(At(image, 10 + 25, 10 + 15), 0x0000FFu);
  EXPECT_EQ(At(image, 10 + 199, 10 + 99), 0xFF0000u);
  EXPECT_EQ(ZnImageBitmapRow(image, 0)[0] >> 24, 255u) << "opaque";
  ZnImageBitmapDestroy(image);

  // The server's screen is 640 x 480: an area beyond it is cut.
  area = ZnRectangle{600, 400, 100, 100};
  image = screen.TakeSnapshot(&area, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(area.width, 40);
  EXPECT_EQ(area.height, 80);
  ZnImageBitmapDestroy(image);

  DestroyWindow(window);
  screen.Close(true);
  Znscreen = saved;
  ZnDesktopClose();
}

}  // namespace
