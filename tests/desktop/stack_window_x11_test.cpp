// A stack opened by the engine's start-up on the X11 desktop of an X server
// of the test's own (DISPLAY, from run_with_xvfb.sh): its window is painted
// through the window surface, and what the server shows (XGetImage of the
// window) equals the surface's paint buffer in every pixel (24 bits, the
// alpha ignored), after the first paint and after a script changed the
// card's colour. Both pictures go side by side into a test card.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "desktop_stack_support.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "screen/window_surface.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char kStack[] = R"(script "Painted"
on preOpenStack
  set the rect of this stack to 50,60,250,180
  set the label of this stack to "Painted"
  set the backColor of this card to "30,160,90"
  set the visible of this stack to true
end preOpenStack
on changeColour
  set the backColor of this card to "200,40,120"
end changeColour
)";

std::string g_folder;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Painted.kscript", &g_stack); }

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      row[x * 3] = uint8_t(p >> 16);
      row[x * 3 + 1] = uint8_t(p >> 8);
      row[x * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

class StackWindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-painted-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Painted.kscript") << kStack;
    ZnWin32KeepPaintRecords(true);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    ZnWin32KeepPaintRecords(false);
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // Lets the window's updates and paints run, then waits for the server.
  void Settle() {
    for (int step = 0; step < 5; ++step) {
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.05, true, true);
      Znscreen->ProcessPaintEvents();
    }
    ZnDesktopX11Sync();
  }

  // The last paint buffer of the window beside XGetImage of the same area:
  // every pixel equal (24 bits); both go into the test card.
  void ExpectServerShowsPaint(const char* card_name, uint32_t expected_colour) {
    ASSERT_NE(g_stack, nullptr);
    ZnWindow window = g_stack->GetWindow();
    ASSERT_NE(window, nullptr);
    HWND handle = window->Window();
    ZnWin32PaintRecord record;
    ASSERT_TRUE(ZnWin32GetPaintRecord(handle, &record));
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    unsigned long x_window = ZnDesktopX11Window(handle);
    ASSERT_NE(x_window, 0u);
    const int width = record.bounds.width;
    const int height = record.bounds.height;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    XImage* image = XGetImage(display, x_window, record.bounds.x, record.bounds.y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> ours(size_t(width) * height);
    std::vector<uint32_t> server(size_t(width) * height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t painted = record.pixels[size_t(y) * width + x] & 0xFFFFFF;
        uint32_t shown = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        ours[size_t(y) * width + x] = painted;
        server[size_t(y) * width + x] = shown;
        if (painted != shown) ++differing;
      }
    }
    XDestroyImage(image);
    EXPECT_EQ(differing, 0) << card_name;
    EXPECT_EQ(ours[0], expected_colour) << card_name;
    std::vector<uint32_t> card(size_t(width) * 2 * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        card[size_t(y) * width * 2 + x] = ours[size_t(y) * width + x];
        card[size_t(y) * width * 2 + width + x] = server[size_t(y) * width + x];
      }
    }
    std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
    EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + card_name + ".png", card, uint32_t(width) * 2,
                         uint32_t(height)));
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

TEST_F(StackWindowX11Test, TheServerShowsWhatTheCardPaintedBeforeAndAfterAScriptChangedItsColour) {
  Settle();
  ExpectServerShowsPaint("stack-window-x11-first-paint", 0x1EA05A);
  ASSERT_NE(g_stack->GetCurrentCard(), nullptr);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("changeColour"));
  Settle();
  ExpectServerShowsPaint("stack-window-x11-new-colour", 0xC82878);
}

}  // namespace
