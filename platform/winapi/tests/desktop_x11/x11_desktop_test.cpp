// The X11 desktop on the X server that the test harness started for it
// (DISPLAY names it): windows show their pixels, input comes back as
// messages, and the window's hints follow its styles.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <string>
#include <vector>

#include "winapi/desktop.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

namespace {

// Every message sent or dispatched to a Recorder window, in order. It outlives a single test, so
// SetUp clears it, and a test that makes several windows must clear it between them.
std::vector<UINT> g_seen;

LRESULT Record(HWND window, UINT message, WPARAM, LPARAM) {
  g_seen.push_back(message);
  // Validating empties the update region. Without it WM_PAINT would be produced again and again,
  // and the inner loop of PumpUntil would not run dry.
  if (message == WM_PAINT) ValidateRect(window, nullptr);
  return 0;
}

class X11DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(ZnDesktopOpenX11(nullptr, &failure)) << failure;
    WNDCLASSEXW window_class = {};
    window_class.lpfnWndProc = &Record;
    window_class.lpszClassName = u"Recorder";
    // Without this class style a second quick press would arrive as another WM_LBUTTONDOWN, and
    // the double-click test could not see WM_LBUTTONDBLCLK.
    window_class.style = CS_DBLCLKS;
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    g_seen.clear();
  }
  void TearDown() override { ZnDesktopClose(); }

  // The desktop's own connection, so a test's X requests are queued in order with those of the
  // desktop.
  Display* X() { return static_cast<Display*>(ZnDesktopX11Display()); }

  // Takes and dispatches messages for a while, until the predicate holds.
  template <typename Done>
  bool PumpUntil(Done done) {
    // The deadline uses the steady clock, so a change of the system time neither shortens nor
    // stretches it. False means that ten seconds passed without the predicate holding.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      if (done()) return true;
      // Sleeps until input comes, but at most 50 ms, so the predicate and the deadline are looked
      // at again even when nothing arrives.
      MsgWaitForMultipleObjects(0, nullptr, false, 50, QS_ALLINPUT);
    }
    return false;
  }

  // The window's pixels as the server holds them, 24 bits each.
  std::vector<uint32_t> ServerPixels(HWND window, int width, int height) {
    // Drawing may still be waiting in the desktop or in Xlib's buffer; it has to reach the server
    // before the pixels are read back.
    ZnDesktopX11Sync();
    XImage* image = XGetImage(X(), ZnDesktopX11Window(window), 0, 0, width, height, AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    // A failed read gives an empty vector, which the caller's check of the size reports before any
    // pixel is indexed.
    if (image == nullptr) return pixels;
    // Row by row, so pixel (x, y) is at y * width + x. The mask drops whatever the server keeps
    // above the 24 colour bits.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
  }
};

TEST_F(X11DesktopTest, AWindowShowsWhatIsDrawnIntoIt) {
  // Runs the same drawing through shared memory and then without it, as both ways must give the
  // same pixels.
  for (bool shared : {true, false}) {
    ZnDesktopX11SetSharedMemory(shared);
    HWND window = CreateWindowExW(0, u"Recorder", u"Pixels", WS_POPUP, 10, 20, 30, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ZnDesktopX11UsesSharedMemory(), shared);
    ShowWindow(window, SW_SHOW);
    // The window has to be on the screen before XGetImage can read it; the first WM_PAINT is taken
    // as the sign of that.
    ASSERT_TRUE(PumpUntil([] {
      for (UINT message : g_seen)
        if (message == WM_PAINT) return true;
      return false;
    }));
    HDC dc = GetDC(window);
    // BLACKNESS and WHITENESS use no source, so the source context may be null.
    BitBlt(dc, 0, 0, 30, 10, nullptr, 0, 0, BLACKNESS);
    BitBlt(dc, 5, 2, 10, 3, nullptr, 0, 0, WHITENESS);
    ReleaseDC(window, dc);
    std::vector<uint32_t> pixels = ServerPixels(window, 30, 10);
    ASSERT_EQ(pixels.size(), 300u);
    // The white block covers columns 5 to 14 and rows 2 to 4. Index 3 * 30 + 6 is column 6 of row
    // 3, inside it; 5 * 30 + 6 is the same column in row 5, the first row below it.
    EXPECT_EQ(pixels[3 * 30 + 6], 0xFFFFFFu);
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[5 * 30 + 6], 0u);
    DestroyWindow(window);
    // Otherwise the WM_PAINT of the first window would end the wait for the second at once.
    g_seen.clear();
  }
}

TEST_F(X11DesktopTest, TheTitleAndTheStylesBecomeHints) {
  HWND window = CreateWindowExW(WS_EX_TOPMOST, u"Recorder", u"Caf\u00E9 \u05D0", WS_CAPTION | WS_SYSMENU, 0, 0,
                                40, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ZnDesktopX11Sync();
  Window x_window = ZnDesktopX11Window(window);
  // Returns the raw bytes of a property of the window. Xlib counts the limit of 64 in 32-bit
  // units, so at most 256 bytes come back, enough for the short values here.
  auto property = [&](const char* name, Atom* r_type) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(X(), x_window, XInternAtom(X(), name, False), 0, 64, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    // Xlib hands 32-bit items over as longs.
    size_t item = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    std::string bytes(reinterpret_cast<char*>(data), count * item);
    if (data != nullptr) XFree(data);
    *r_type = type;
    return bytes;
  };
  Atom type = 0;
  EXPECT_EQ(property("_NET_WM_NAME", &type), "Caf\xC3\xA9 \xD7\x90");
  EXPECT_EQ(property("WM_NAME", &type), "Caf\xE9 ?");
  std::string state = property("_NET_WM_STATE", &type);
  // Exactly one atom is expected. Its size is that of a long, not four bytes, because of how Xlib
  // returns items of format 32.
  ASSERT_EQ(state.size(), sizeof(Atom));
  EXPECT_EQ(*reinterpret_cast<const Atom*>(state.data()), XInternAtom(X(), "_NET_WM_STATE_ABOVE", False));
  // Not resizable: the size limits hold the size.
  XSizeHints hints = {};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(X(), x_window, &hints, &supplied));
  // The styles include no sizing border, so the smallest and largest widths are both the window's
  // own 40.
  EXPECT_EQ(hints.min_width, 40);
  EXPECT_EQ(hints.max_width, 40);
  DestroyWindow(window);
}

TEST_F(X11DesktopTest, AClickInTheWindowComesBackAsMessagesAndFocusesIt) {
  HWND window = CreateWindowExW(0, u"Recorder", u"Click", WS_POPUP, 50, 50, 60, 40, nullptr, nullptr, nullptr,
                                nullptr);
  ShowWindow(window, SW_SHOWNA);
  ASSERT_TRUE(PumpUntil([] {
    for (UINT message : g_seen)
      if (message == WM_PAINT) return true;
    return false;
  }));
  // The server's test extension is not loaded by the engine: the test moves
  // the pointer and sends the press itself.
  XWarpPointer(X(), None, DefaultRootWindow(X()), 0, 0, 0, 0, 70, 60);
  // The window's origin is (50, 50), so the window position (20, 10) and the root position (70,
  // 60) name the same point, where the pointer was just moved.
  XEvent press = {};
  press.type = ButtonPress;
  press.xbutton.window = ZnDesktopX11Window(window);
  press.xbutton.button = Button1;
  press.xbutton.x = 20;
  press.xbutton.y = 10;
  press.xbutton.x_root = 70;
  press.xbutton.y_root = 60;
  press.xbutton.same_screen = True;
  XSendEvent(X(), press.xbutton.window, True, ButtonPressMask, &press);
  press.type = ButtonRelease;
  XSendEvent(X(), press.xbutton.window, True, ButtonReleaseMask, &press);
  XFlush(X());
  ASSERT_TRUE(PumpUntil([] {
    for (UINT message : g_seen)
      if (message == WM_LBUTTONUP) return true;
    return false;
  }));
  // SW_SHOWNA shows the window without activating it, so the focus can be put down to the click.
  EXPECT_EQ(GetFocus(), window);
  POINT point;
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 70);
  DestroyWindow(window);
}

// Two presses are a double click by the server's times of the presses,
// not by when the desktop came to read them: presses 700 ms apart that are
// read together stay two presses; 200 ms apart they are a double click.
TEST_F(X11DesktopTest, ADoubleClickIsToldByTheServersTimesOfThePresses) {
  HWND window = CreateWindowExW(0, u"Recorder", u"Double", WS_POPUP, 50, 50, 60, 40, nullptr, nullptr, nullptr,
                                nullptr);
  ShowWindow(window, SW_SHOWNA);
  ASSERT_TRUE(PumpUntil([] {
    for (UINT message : g_seen)
      if (message == WM_PAINT) return true;
    return false;
  }));
  XWarpPointer(X(), None, DefaultRootWindow(X()), 0, 0, 0, 0, 70, 60);
  // Queues a press at the given server time and its release 20 ms later. Nothing is flushed here,
  // so several clicks can be sent in one go.
  auto click = [&](Time time) {
    XEvent press = {};
    press.type = ButtonPress;
    press.xbutton.window = ZnDesktopX11Window(window);
    press.xbutton.button = Button1;
    press.xbutton.x = 20;
    press.xbutton.y = 10;
    press.xbutton.x_root = 70;
    press.xbutton.y_root = 60;
    press.xbutton.same_screen = True;
    press.xbutton.time = time;
    XSendEvent(X(), press.xbutton.window, True, ButtonPressMask, &press);
    press.type = ButtonRelease;
    press.xbutton.time = time + 20;
    XSendEvent(X(), press.xbutton.window, True, ButtonReleaseMask, &press);
  };
  // The gaps between presses are 700, 3300 and 200 ms. All four clicks go out before the desktop
  // reads any, so arrival times would make them all look quick.
  click(1000);
  click(1700);
  click(5000);
  click(5200);
  XFlush(X());
  std::vector<UINT> presses;
  ASSERT_TRUE(PumpUntil([&] {
    // The predicate runs many times over the whole of g_seen, so the list is rebuilt each time
    // instead of growing with repeats.
    presses.clear();
    for (UINT message : g_seen)
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) presses.push_back(message);
    return presses.size() == 4;
  }));
  // Only the last press follows its forerunner closely enough; the third is far from the second
  // and starts afresh.
  EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  DestroyWindow(window);
}

}  // namespace

namespace {

// The LPARAM carries the caller's vector. Returning true keeps the enumeration going, so every
// monitor is collected, and a monitor whose information cannot be read is left out.
bool CollectMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) reinterpret_cast<std::vector<MONITORINFO>*>(data)->push_back(info);
  return true;
}

TEST_F(X11DesktopTest, AWindowRegionIsItsShapeOnTheServerWhateverItsAlpha) {
  HWND window = CreateWindowExW(WS_EX_LAYERED, u"Recorder", u"Shaped", WS_POPUP, 10, 10, 40, 30, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  Window x_window = ZnDesktopX11Window(window);
  // Reads the bounding shape back from the server as {x, y, width, height} lists, after a sync so
  // that a shape just set is already there.
  auto shape = [&]() {
    ZnDesktopX11Sync();
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(X(), x_window, ShapeBounding, &count, &ordering);
    std::vector<std::vector<int>> kept;
    for (int i = 0; i < count; ++i) kept.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
    if (rects != nullptr) XFree(rects);
    return kept;
  };
  using Rects = std::vector<std::vector<int>>;
  EXPECT_EQ(shape(), (Rects{{0, 0, 40, 30}})) << "unshaped: the whole window";
  HRGN region = CreateRectRgn(0, 0, 10, 5);
  HRGN second = CreateRectRgn(20, 10, 40, 30);
  CombineRgn(region, region, second, RGN_OR);
  DeleteObject(second);
  // CombineRgn copied second into region, so second could be deleted. A region that SetWindowRgn
  // accepts belongs to the window afterwards, so region is not deleted here.
  ASSERT_EQ(SetWindowRgn(window, region, true), 1);
  // Regions are given by their edges, the server's shape by sizes: the part from (20, 10) to (40,
  // 30) comes back as 20 by 20.
  EXPECT_EQ(shape(), (Rects{{0, 0, 10, 5}, {20, 10, 20, 20}}));
  // Opacity goes to the window manager's property; the shape and the X
  // window stay.
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 128, LWA_ALPHA));
  EXPECT_EQ(ZnDesktopX11Window(window), x_window);
  EXPECT_EQ(shape(), (Rects{{0, 0, 10, 5}, {20, 10, 20, 20}}));
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(X(), x_window, XInternAtom(X(), "_NET_WM_WINDOW_OPACITY", False), 0, 1, False, XA_CARDINAL,
                     &type, &format, &count, &after, &data);
  ASSERT_EQ(count, 1u);
  // The alpha 128 is 0x80, repeated in all four bytes to scale it to 32 bits. The item arrives as
  // a long, so the mask removes any upper half.
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFu, 0x80808080u);
  XFree(data);
  // A null region takes the shape off, and the server again reports one rectangle of the full 40
  // by 30.
  ASSERT_EQ(SetWindowRgn(window, nullptr, true), 1);
  EXPECT_EQ(shape(), (Rects{{0, 0, 40, 30}})) << "the shape taken off";
  DestroyWindow(window);
}

}  // namespace

TEST_F(X11DesktopTest, TheServersScreenIsOnePrimaryMonitor) {
  // The server's monitors as RandR lists them (else its one screen): the
  // test server has one screen of 640 by 480 pixels.
  std::vector<MONITORINFO> monitors;
  // The vector's address travels through the LPARAM to CollectMonitor, which fills it before the
  // call returns.
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors)));
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].rcMonitor.left, 0);
  EXPECT_EQ(monitors[0].rcMonitor.top, 0);
  EXPECT_EQ(monitors[0].rcMonitor.right, 640);
  EXPECT_EQ(monitors[0].rcMonitor.bottom, 480);
  EXPECT_EQ(monitors[0].dwFlags & MONITORINFOF_PRIMARY, MONITORINFOF_PRIMARY);
}
