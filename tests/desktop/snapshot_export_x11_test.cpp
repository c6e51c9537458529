// Snapshots of the screen and of a stack window exported by a script on the
// X11 desktop of an X server of the test's own (DISPLAY, from
// run_with_xvfb.sh): the window's pictures (by its id, and of the screen at
// the window's place), written as PNG and read back by libpng, equal the
// window surface's paint buffer in every pixel (24 bits), and the card's
// own offscreen drawing too. The pictures go into a test card.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "screen/window_surface.h"
#include "test_card_png.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

// The window's pictures go beside the stack file: by the window's id, of
// the screen where the window is, and the card drawn by itself.
const char kStack[] = R"(script "Shots"
on preOpenStack
  set the rect of this stack to 40,50,200,150
  set the backColor of this card to "250,200,40"
  create button "mark"
  set the rect of button "mark" to 10,10,70,40
  set the opaque of button "mark" to true
  set the showBorder of button "mark" to false
  set the label of button "mark" to empty
  set the backColor of button "mark" to "20,60,200"
  set the visible of this stack to true
end preOpenStack
on takeShots
  set the itemDelimiter to "/"
  put item 1 to -2 of the filename of this stack into tFolder
  set the itemDelimiter to ","
  put the rect of this stack into tStack
  put the width of this stack into tWidth
  put the height of this stack into tHeight
  export snapshot from rect 0, 0, tWidth, tHeight of window the windowID of this stack \
      to file tFolder & "/window.png" as png
  export snapshot from rect tStack to file tFolder & "/screen.png" as png
  export snapshot from this card to file tFolder & "/card.png" as png
end takeShots
)";

std::string g_folder;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Shots.kscript", &g_stack); }

// The PNG's pixels as 0xRRGGBB, read by libpng; empty when it cannot.
std::vector<uint32_t> ReadPng(const std::string& path, uint32_t* r_width, uint32_t* r_height) {
  std::vector<uint32_t> pixels;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> buffer(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return pixels;
  *r_width = image.width;
  *r_height = image.height;
  for (uint32_t pixel : buffer) pixels.push_back(pixel & 0xFFFFFF);
  return pixels;
}

class SnapshotExportX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-shots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Shots.kscript") << kStack;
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

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

TEST_F(SnapshotExportX11Test, TheWindowAndTheScreenSnapshotsAreThePaintBuffer) {
  Settle();
  ASSERT_NE(g_stack, nullptr);
  ZnWindow window = g_stack->GetWindow();
  ASSERT_NE(window, nullptr);
  ZnWin32PaintRecord record;
  ASSERT_TRUE(ZnWin32GetPaintRecord(window->Window(), &record));
  const int width = record.bounds.width;
  const int height = record.bounds.height;
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);

  // The first paint covers the whole window, which the pictures take.
  ASSERT_EQ(record.bounds.x, 0);
  ASSERT_EQ(record.bounds.y, 0);
  ASSERT_NE(g_stack->GetCurrentCard(), nullptr);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("takeShots"));

  std::vector<uint32_t> painted(size_t(width) * height);
  for (size_t i = 0; i < painted.size(); ++i) painted[i] = record.pixels[i] & 0xFFFFFF;
  std::vector<uint32_t> card_picture = painted;
  for (const char* name : {"window.png", "screen.png", "card.png"}) {
    uint32_t read_width = 0, read_height = 0;
    std::vector<uint32_t> read = ReadPng(g_folder + "/" + name, &read_width, &read_height);
    ASSERT_FALSE(read.empty()) << name;
    ASSERT_EQ(read_width, uint32_t(width)) << name;
    ASSERT_EQ(read_height, uint32_t(height)) << name;
    int differing = 0;
    for (size_t i = 0; i < read.size(); ++i) differing += read[i] != painted[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << name;
    if (std::string(name) == "screen.png") card_picture = read;
  }
  // The paint buffer beside what the screen snapshot read.
  std::vector<uint32_t> card(size_t(width) * 2 * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      card[size_t(y) * width * 2 + x] = painted[size_t(y) * width + x];
      card[size_t(y) * width * 2 + width + x] = card_picture[size_t(y) * width + x];
    }
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/snapshot-export-x11.png", card, uint32_t(width) * 2,
                       uint32_t(height)));
}

}  // namespace
