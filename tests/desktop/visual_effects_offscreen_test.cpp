// Visual effects in a stack's window: a dissolve queued before going to the
// next card plays through the window's paints for its duration and the
// window ends on the next card's pixels. Built twice: for the offscreen
// desktop, and with VISUAL_EFFECTS_X11 for an X server of the test's own
// (run_with_xvfb.sh), where the server must show the window's last paint.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "offscreen_desktop_support.h"
#include "screen/window_surface.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

#ifdef VISUAL_EFFECTS_X11
// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

const char kStack[] = R"(script "Faded"
on preOpenStack
  set the rect of this stack to 100,100,260,220
  set the visible of this stack to true
end preOpenStack
on makeCards
  set the backColor of this card to "255,0,0"
  create card "b"
  set the backColor of card "b" to "0,255,0"
  go card 1
end makeCards
on fade
  set the effectRate to 300
  visual effect dissolve fast
  go card "b"
end fade
)";

class VisualEffectsOffscreenTest : public StackWindowTest {
 protected:
  VisualEffectsOffscreenTest() : StackWindowTest("Faded", kStack) {
    keep_paint_records_ = true;
#ifdef VISUAL_EFFECTS_X11
    offscreen_desktop_ = false;
#endif
  }
  void SetUp() override {
#ifdef VISUAL_EFFECTS_X11
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
#endif
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
#ifdef VISUAL_EFFECTS_X11
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
#endif
  }
  void Settle() {
    OffscreenTestSettle(0.05, true);
#ifdef VISUAL_EFFECTS_X11
    ZnDesktopX11Sync();
#endif
  }
  // The pixels the server shows at the middle of the window, or the
  // paint's own without a server.
  uint32_t Shown() {
#ifdef VISUAL_EFFECTS_X11
    HWND handle = g_stack->GetWindow()->Window();
    ZnWin32PaintRecord record;
    if (!ZnWin32GetPaintRecord(handle, &record)) return 0;
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    XImage* image = XGetImage(display, ZnDesktopX11Window(handle), record.bounds.x + record.bounds.width / 2,
                              record.bounds.y + record.bounds.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
#else
    return Middle();
#endif
  }
  // The colour at the middle of the window's last paint.
  uint32_t Middle() {
    ZnWin32PaintRecord record;
    if (!ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record)) return 0;
    return record.pixels[size_t(record.bounds.height / 2) * record.bounds.width + record.bounds.width / 2] &
           0xFFFFFF;
  }

};

TEST_F(VisualEffectsOffscreenTest, ADissolveToTheNextCardPlaysItsDurationAndEndsOnThatCard) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeCards"));
  g_stack->DirtyAll();
  Settle();
  EXPECT_EQ(Middle(), 0xFF0000u) << "the first card shows";
  EXPECT_EQ(Shown(), 0xFF0000u);
  const auto start = std::chrono::steady_clock::now();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("fade"));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Fast: 300 / 4 = 75 ms, doubled for a dissolve; the last frame is the
  // after image, the new card itself.
  EXPECT_GE(seconds, 0.150);
  EXPECT_EQ(Middle(), 0x00FF00u);
  Settle();
  EXPECT_EQ(Middle(), 0x00FF00u) << "the card replaces the last frame";
  EXPECT_EQ(Shown(), 0x00FF00u) << "the window shows the card";
}

}  // namespace
