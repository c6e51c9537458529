// The browser's view: absent without a desktop; on the offscreen desktop a
// child window of the parent view that draws the frames it is given scaled
// to its size and maps its points into the page's; with a page behind it,
// the page's own pixels and a click that reaches the page. And the
// decoding of the screencast's frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "chromium/cef_browser_view.h"
#include "chromium/cef_screencast.h"
#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "images/png.h"
#include "winapi/desktop.h"
#include "winapi/user.h"

namespace {

constexpr char16_t kParentClass[] = u"KTBROWSERVIEWTESTPARENT";

// A bitmap of the size, its left half one colour and its right half another.
ZnImageBitmap* TwoHalves(uint32_t width, uint32_t height, uint32_t left, uint32_t right) {
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(width, height, &bitmap)) return nullptr;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) ZnImageBitmapSetPixel(bitmap, x, y, x < width / 2 ? left : right);
  return bitmap;
}

// The bitmap as the base64 text of its PNG file, as a screencast sends it.
std::string Base64Png(const ZnImageBitmap* bitmap) {
  ZnDataRef png = nullptr;
  ZnStringRef text = nullptr;
  std::string base64;
  if (ZnImageBitmapEncodePNG(bitmap, &png) && ZnBase64Encode(png, &text)) {
    uint32_t length = 0;
    const char* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
    base64.assign(chars, length);
  }
  if (text != nullptr) ZnValueRelease(text);
  if (png != nullptr) ZnValueRelease(png);
  return base64;
}

// Takes every message waiting and what the reader thread posted.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ZnBrowserWaitOnce();
}

template <typename Condition>
bool PumpUntil(Condition condition, int milliseconds = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pump();
  }
  return true;
}

// A window on the offscreen desktop for the views to live in.
class BrowserViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZnNotifyInitialize();
    // The screen's gamma, as the engine's start-up sets it (frames without a
    // colour space are gamma corrected for it).
    Znscreengamma = 2.2;
  }
  static void TearDownTestSuite() { ZnBrowserLibraryFinalize(); }
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW parent_class = {};
    parent_class.cbSize = sizeof parent_class;
    parent_class.lpfnWndProc = &DefWindowProcW;
    parent_class.lpszClassName = kParentClass;
    RegisterClassExW(&parent_class);
    parent_ = CreateWindowExW(0, kParentClass, u"Parent", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override {
    if (parent_ != nullptr) DestroyWindow(parent_);
    ZnDesktopClose();
  }

  // The view's pixel (RGB) at the point; 0xDEADBEEF where it has none.
  static uint32_t Pixel(HWND window, int x, int y) {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
    if (!ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride) || x >= width || y >= height)
      return 0xDEADBEEFu;
    return pixels[size_t(y) * (stride / 4) + size_t(x)] & 0xFFFFFFu;
  }
  static void Place(HWND window, int x, int y, int width, int height) {
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOW);
  }

  HWND parent_ = nullptr;
};

TEST_F(BrowserViewTest, AViewIsAHiddenChildOfTheParentAndWhiteUntilAFrameComes) {
  ZnCefBrowserView* view = ZnCefBrowserView::Create(parent_, "no session");
  ASSERT_NE(view, nullptr);
  HWND window = view->Window();
  EXPECT_EQ(GetParent(window), parent_);
  EXPECT_FALSE(IsWindowVisible(window));
  RECT client = {};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1);
  EXPECT_EQ(client.bottom, 1);
  Place(window, 20, 10, 40, 30);
  Pump();
  EXPECT_EQ(Pixel(window, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(window, 39, 29), 0xFFFFFFu);
  delete view;
  EXPECT_FALSE(IsWindow(window));
  // Without a parent window there is no view.
  EXPECT_EQ(ZnCefBrowserView::Create(nullptr, "no session"), nullptr);
}

TEST_F(BrowserViewTest, AFrameIsDrawnScaledToTheViewAndPointsMapIntoThePage) {
  ZnCefBrowserView* view = ZnCefBrowserView::Create(parent_, "no session");
  ASSERT_NE(view, nullptr);
  HWND window = view->Window();
  Place(window, 0, 0, 100, 50);
  // Before any frame the page has the view's size.
  EXPECT_EQ(view->ToPage(30, 20).x, 30);
  EXPECT_EQ(view->ToPage(30, 20).y, 20);
  // A frame of a page twice the view's size.
  view->ShowFrame(TwoHalves(200, 100, 0xFFFF0000u, 0xFF0000FFu), 200, 100);
  Pump();
  EXPECT_EQ(Pixel(window, 5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(window, 45, 45), 0xFF0000u);
  EXPECT_EQ(Pixel(window, 55, 5), 0x0000FFu);
  EXPECT_EQ(Pixel(window, 99, 49), 0x0000FFu);
  EXPECT_EQ(view->ToPage(30, 20).x, 60);
  EXPECT_EQ(view->ToPage(30, 20).y, 40);
  // The view grows: the same frame fills it again.
  Place(window, 0, 0, 240, 120);
  Pump();
  EXPECT_EQ(Pixel(window, 10, 110), 0xFF0000u);
  EXPECT_EQ(Pixel(window, 230, 110), 0x0000FFu);
  EXPECT_EQ(view->ToPage(120, 60).x, 100);
  EXPECT_EQ(view->ToPage(120, 60).y, 50);
  delete view;
}

TEST_F(BrowserViewTest, ScreencastFramesDecodeAndWhatIsNoPictureFailsQuietly) {
  ZnImageBitmap* source = TwoHalves(8, 4, 0xFF102030u, 0xFF405060u);
  ASSERT_NE(source, nullptr);
  const std::string base64 = Base64Png(source);
  ZnImageBitmapDestroy(source);
  ASSERT_FALSE(base64.empty());
  ZnImageBitmap* decoded = nullptr;
  ASSERT_TRUE(ZnCefScreencast::Decode(base64, &decoded));
  EXPECT_EQ(decoded->width, 8u);
  EXPECT_EQ(decoded->height, 4u);
  EXPECT_EQ(ZnImageBitmapGetPixel(decoded, 0, 0) & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(ZnImageBitmapGetPixel(decoded, 7, 3) & 0xFFFFFFu, 0x405060u);
  ZnImageBitmapDestroy(decoded);
  for (const char* text : {"", "bm90IGEgcGljdHVyZQ==", "iVBORw0KGgo=", "!!!"}) {
    decoded = nullptr;
    EXPECT_FALSE(ZnCefScreencast::Decode(text, &decoded)) << text;
    EXPECT_EQ(decoded, nullptr) << text;
    EXPECT_FALSE(ZnErrorIsPending()) << text;
  }
}

// A page behind the view: its colours show, the view's pointer, wheel and
// keys reach it. The page's handler calls are noted as the handler's name
// and its arguments (whole numbers and strings).
void RecordCall(void* context, ZnBrowserRef, const char* handler, ZnBrowserListRef arguments) {
  std::string call = handler;
  uint32_t size = 0;
  ZnBrowserListGetSize(arguments, &size);
  for (uint32_t i = 0; i < size; ++i) {
    int32_t number = 0;
    char* text = nullptr;
    if (ZnBrowserListGetInteger(arguments, i, &number)) {
      call += ' ';
      call += std::to_string(number);
    } else if (ZnBrowserListGetUTF8String(arguments, i, &text)) {
      call += ' ';
      call += text;
      ZnMemoryDeallocate(text);
    }
  }
  static_cast<std::vector<std::string>*>(context)->push_back(call);
}

LPARAM PointParameter(int x, int y) { return LPARAM(uint16_t(x)) | LPARAM(uint16_t(y)) << 16; }

TEST_F(BrowserViewTest, WithoutADesktopABrowserHasNoView) {
  ZnDesktopClose();
  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser));
  EXPECT_EQ(ZnBrowserGetNativeLayer(browser), nullptr);
  // Everything else works as ever.
  char* result = nullptr;
  ASSERT_TRUE(ZnBrowserEvaluateJavaScript(browser, "6*7", &result));
  EXPECT_STREQ(result, "42");
  ZnMemoryDeallocate(result);
  ZnBrowserRelease(browser);
  parent_ = nullptr;
  ASSERT_TRUE(ZnDesktopOpenOffscreen());
}

TEST_F(BrowserViewTest, TheViewShowsThePageAndSendsItsPointerAndKeysToThePage) {
  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, parent_, &browser));
  std::vector<std::string> calls;
  ASSERT_TRUE(ZnBrowserSetJavaScriptHandler(browser, RecordCall, &calls));
  auto* window = static_cast<HWND>(ZnBrowserGetNativeLayer(browser));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ZnBrowserGetNativeLayer(browser), window) << "one view per browser";
  EXPECT_EQ(GetParent(window), parent_);
  ASSERT_TRUE(ZnBrowserSetStringProperty(browser, kZnBrowserPropertyJavaScriptHandlers, "hit\ntyped\nscrolled\ndoubled"));
  Place(window, 30, 20, 120, 80);
  ASSERT_TRUE(ZnBrowserSetStringProperty(
      browser, kZnBrowserPropertyHtmlText,
      "<html onmousedown=\"hit(event.button, event.clientX, event.clientY)\" "
      "ondblclick=\"doubled(event.clientX, event.clientY)\">"
      "<body style=\"margin:0;background:rgb(200,40,90)\">"
      "<input id=\"field\" style=\"position:absolute;left:0;top:0;width:40px;height:16px;border:0;padding:0\" "
      "oninput=\"typed(this.value)\"><div style=\"height:2000px\"></div></body>"
      "<script>window.onscroll = function() { scrolled(Math.round(window.scrollY)); };</script></html>"));
  ASSERT_TRUE(PumpUntil([&] { return Pixel(window, 60, 40) == 0xC8285Au; }))
      << "the view shows " << std::hex << Pixel(window, 60, 40);
  EXPECT_EQ(Pixel(window, 10, 70), 0xC8285Au);
  // Presses in the view reach the page at the same point.
  SendMessageW(window, WM_MOUSEMOVE, 0, PointParameter(25, 30));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParameter(25, 30));
  SendMessageW(window, WM_LBUTTONUP, 0, PointParameter(25, 30));
  SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, PointParameter(70, 45));
  SendMessageW(window, WM_RBUTTONUP, 0, PointParameter(70, 45));
  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 2; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"hit 0 25 30", "hit 2 70 45"}));
  // A double click: the second press counts two, and the page hears it.
  calls.clear();
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParameter(90, 60));
  SendMessageW(window, WM_LBUTTONUP, 0, PointParameter(90, 60));
  SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, PointParameter(90, 60));
  SendMessageW(window, WM_LBUTTONUP, 0, PointParameter(90, 60));
  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 3; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"hit 0 90 60", "hit 0 90 60", "doubled 90 60"}));
  // A press on the field focuses it; what the keys type goes into it.
  calls.clear();
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParameter(5, 5));
  SendMessageW(window, WM_LBUTTONUP, 0, PointParameter(5, 5));
  SendMessageW(window, WM_KEYDOWN, 'K', 0);
  SendMessageW(window, WM_CHAR, 'k', 0);
  SendMessageW(window, WM_KEYUP, 'K', 0);
  SendMessageW(window, WM_CHAR, 0xE9, 0);
  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 3; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"hit 0 5 5", "typed k", "typed k\xC3\xA9"}));
  // A turn of the wheel towards the user scrolls the page down.
  calls.clear();
  POINT screen = {60, 40};
  ClientToScreen(window, &screen);
  SendMessageW(window, WM_MOUSEWHEEL, WPARAM(uint16_t(-WHEEL_DELTA)) << 16, PointParameter(screen.x, screen.y));
  ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls.front().rfind("scrolled ", 0), 0u) << calls.front();
  EXPECT_NE(calls.front(), "scrolled 0");
  ZnBrowserRelease(browser);
  EXPECT_FALSE(IsWindow(window)) << "the view goes with its browser";
}

TEST_F(BrowserViewTest, AViewAskedForWhileThePageLoadsStillShowsIt) {
  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, parent_, &browser));
  ASSERT_TRUE(ZnBrowserGoToURL(browser, "data:text/html,<body style='background:rgb(30,60,220)'></body>"));
  auto* window = static_cast<HWND>(ZnBrowserGetNativeLayer(browser));
  ASSERT_NE(window, nullptr);
  Place(window, 0, 0, 64, 48);
  EXPECT_TRUE(PumpUntil([&] { return Pixel(window, 32, 24) == 0x1E3CDCu; }))
      << "the view shows " << std::hex << Pixel(window, 32, 24);
  ZnBrowserRelease(browser);
}

}  // namespace
