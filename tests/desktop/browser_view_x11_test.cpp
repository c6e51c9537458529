// A web page in a card on an X server of the test's own (DISPLAY, from
// run_with_xvfb.sh): the browser view widget of tests/browser, loaded by
// the stack's script, shows /block.html of the browser tests' server on
// 127.0.0.1 through the browser binding module. The server's pixels show
// the page's green block at the page's place inside the widget's rect and
// the page's white around it (a test card keeps them); a click through
// xdotool on the block reaches the page, whose onclick calls a handler,
// and the card's script hears the call with the page point clicked. On a
// page with a text field, the keys typed go into the field and the wheel
// scrolls the page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/process_entry.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "desktop_widget_support.h"
#include "offscreen_desktop_support.h"
#include "test_card_png.h"
#include "test_values.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "x11_input_support.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The widget's rectangle on the card, and the page's block inside it.
constexpr int kLeft = 40, kTop = 30, kWidth = 200, kHeight = 150;
constexpr int kBlockLeft = 50, kBlockTop = 40, kBlockWidth = 60, kBlockHeight = 50;
constexpr uint32_t kBlockColor = 0x14A03Cu;  // rgb(20,160,60)
constexpr uint32_t kPageColor = 0xFFFFFFu;
constexpr uint32_t kCardColor = 0xC8C8C8u;

// The stack starts the test server (its port is its first line) and makes
// the widget on its card showing the server's PAGE, with the page handlers
// of the script expression HANDLERS; the card's script logs the page's
// handler calls with their first two arguments.
#define KESTROVA_BROWSER_STACK(PAGE, HANDLERS)                                                                     \
  "script \"BrowserWindow\"\n"                                                                                      \
  "on preOpenStack\n"                                                                                               \
  "  global gLog, gServer\n"                                                                                        \
  "  set the rect of this stack to 100,100,400,300\n"                                                               \
  "  set the backColor of this card to \"200,200,200\"\n"                                                           \
  "  put \"python3\" && quote & \"" KESTROVA_BROWSER_TEST_SERVER "\" & quote into gServer\n"                       \
  "  open process gServer for update\n"                                                                             \
  "  read from process gServer until return\n"                                                                      \
  "  put \"http://127.0.0.1:\" & line 1 of it & \"" PAGE "\" into tPage\n"                                          \
  "  load extension from file \"" KESTROVA_BROWSER_VIEW_MODULE "\"\n"                                               \
  "  choose browse tool\n"                                                                                          \
  "  create widget \"Page\" as \"test.widget.browserview\"\n"                                                       \
  "  set the rect of widget \"Page\" to 40,30,240,180\n"                                                            \
  "  set the handlers of widget \"Page\" to " HANDLERS "\n"                                                         \
  "  set the url of widget \"Page\" to tPage\n"                                                                     \
  "  set the script of this card to \"on browserCall pHandler, pArguments\" & return & \"global gLog\" & return & " \
  "\"put pHandler && pArguments[1] & comma & pArguments[2] & \" & quote & \";\" & quote & \" after gLog\" & "        \
  "return & \"end browserCall\"\n"                                                                                  \
  "  set the visible of this stack to true\n"                                                                       \
  "end preOpenStack\n"                                                                                              \
  "on closeStack\n"                                                                                                 \
  "  global gServer\n"                                                                                              \
  "  close process gServer\n"                                                                                       \
  "end closeStack\n"                                                                                                \
  "on errorDialog pError\n"                                                                                         \
  "  global gLog\n"                                                                                                 \
  "  put \"error \" & line 2 of pError & \";\" after gLog\n"                                                        \
  "end errorDialog\n"

const char kBlockStack[] = KESTROVA_BROWSER_STACK("/block.html", "\"blockClicked\"");
const char kFieldStack[] = KESTROVA_BROWSER_STACK("/field.html", "\"typed\" & return & \"scrolled\"");

class BrowserViewX11Test : public StackWindowTest {
 protected:
  explicit BrowserViewX11Test(const char* stack = kBlockStack) : StackWindowTest("BrowserWindow", stack) {
    offscreen_desktop_ = false;
  }
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_NO_FATAL_FAILURE(DesktopTestFindBoundWidget("Page", &page_));
    DesktopTestSettleX11();
    window_ = ZnDesktopX11Window(g_stack->GetWindow()->Window());
    ASSERT_NE(window_, 0u);
  }

  // The server's pixels of the window's rectangle, as 0xRRGGBB.
  std::vector<uint32_t> ServerPixels(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    XImage* image = XGetImage(display, window_, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels[size_t(row) * width + column] = XGetPixel(image, column, row) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixels;
  }
  uint32_t ServerPixel(int x, int y) { return ServerPixels(x, y, 1, 1)[0]; }

  // Lets the engine run (the browser's frames and events come through its
  // wait) until the condition holds or 30 seconds have passed.
  template <typename Condition>
  bool RunUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      DesktopTestSettleX11();
    }
    return true;
  }

  void ClickAt(int x, int y) {
    DesktopTestXdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
    DesktopTestXdotool({"mousedown", "1"});
    DesktopTestXdotool({"mouseup", "1"});
  }

  ZnWidget* page_ = nullptr;
  unsigned long window_ = 0;
};

TEST_F(BrowserViewX11Test, TheCardShowsThePageAndAClickOnItReachesThePage) {
  const int block_x = kLeft + kBlockLeft + kBlockWidth / 2, block_y = kTop + kBlockTop + kBlockHeight / 2;
  const bool shown = RunUntil([&] { return ServerPixel(block_x, block_y) == kBlockColor; });
  // What the window shows, for a person to look at.
  const int window_width = 300, window_height = 200;
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/browser-view.png",
                       ServerPixels(0, 0, window_width, window_height), window_width, window_height));
  ASSERT_TRUE(shown) << "the block never showed; the window has " << std::hex << ServerPixel(block_x, block_y)
                     << " there; log: " << OffscreenTestGlobalText();
  // The block fills exactly its place in the page; the page's white is
  // around it inside the widget, and the card's grey outside.
  const std::vector<uint32_t> view = ServerPixels(kLeft, kTop, kWidth, kHeight);
  int misplaced = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool in_block =
          x >= kBlockLeft && x < kBlockLeft + kBlockWidth && y >= kBlockTop && y < kBlockTop + kBlockHeight;
      const uint32_t expected = in_block ? kBlockColor : kPageColor;
      const uint32_t pixel = view[size_t(y) * kWidth + x];
      if (pixel != expected && misplaced++ < 8)
        ADD_FAILURE() << "page pixel " << x << "," << y << ": " << std::hex << pixel << ", not " << expected;
    }
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(ServerPixel(kLeft - 5, kTop + 10), kCardColor) << "left of the widget";
  EXPECT_EQ(ServerPixel(kLeft + kWidth + 5, kTop + 10), kCardColor) << "right of the widget";
  EXPECT_EQ(ServerPixel(kLeft + 10, kTop + kHeight + 5), kCardColor) << "below the widget";

  // A click on the block: the page's onclick calls its handler with the
  // page point, which is the point in the widget.
  ClickAt(kLeft + 70, kTop + 55);
  EXPECT_TRUE(RunUntil([] { return !OffscreenTestGlobalText().empty(); }));
  EXPECT_EQ(OffscreenTestGlobalText(), "blockClicked 70,55;");
  // Beside the block the page hears the click, but nothing calls.
  ClickAt(kLeft + 150, kTop + 120);
  ClickAt(kLeft + 80, kTop + 60);
  EXPECT_TRUE(RunUntil([] { return OffscreenTestGlobalText().size() > 20; }));
  EXPECT_EQ(OffscreenTestGlobalText(), "blockClicked 70,55;blockClicked 80,60;");
}

// The same widget showing a page with a text field.
class BrowserFieldX11Test : public BrowserViewX11Test {
 protected:
  BrowserFieldX11Test() : BrowserViewX11Test(kFieldStack) {}
};

TEST_F(BrowserFieldX11Test, KeysTypeIntoThePageAndTheWheelScrollsIt) {
  // The field shows once the page is there: its border is dark.
  ASSERT_TRUE(RunUntil([&] { return (ServerPixel(kLeft + 10, kTop + 20) & 0xFFu) < 0xC0u; }))
      << "the page never showed; log: " << OffscreenTestGlobalText();
  // A click in the field focuses it, and what the keys type goes into it.
  ClickAt(kLeft + 40, kTop + 22);
  DesktopTestXdotool({"type", "--delay", "50", "hi"});
  EXPECT_TRUE(RunUntil([] { return OffscreenTestGlobalText().find("typed hi,2;") != std::string::npos; }))
      << OffscreenTestGlobalText();
  EXPECT_EQ(OffscreenTestGlobalText(), "typed h,1;typed hi,2;");
  // The wheel turned towards the user over the page scrolls it down.
  DesktopTestXdotool({"mousemove", "--window", std::to_string(window_), std::to_string(kLeft + 100),
                      std::to_string(kTop + 100)});
  DesktopTestXdotool({"click", "5"});
  EXPECT_TRUE(RunUntil([] { return OffscreenTestGlobalText().find("scrolled true,0;") != std::string::npos; }))
      << OffscreenTestGlobalText();
}

}  // namespace
