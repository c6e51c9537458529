// Windows, the message queue, painting, timers and input on the offscreen
// desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "winapi/desktop.h"
#include "winapi/user.h"

namespace {

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The window procedure appends here whether a message was dispatched from the queue or sent
// directly by a call, so tests can read what a call such as SetWindowPos sent without draining.
std::vector<Seen> g_seen;
bool g_validate_paint = true;

// Answers 0 to everything and never calls DefWindowProcW, so no default handling adds messages.
// The BeginPaint and EndPaint pair empties the update area; without it WM_PAINT would be due again
// at once and Drain would not end.
LRESULT CALLBACK_Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({window, message, wParam, lParam});
  if (message == WM_PAINT && g_validate_paint) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
  }
  return 0;
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    // A class without CS_DBLCLKS gets plain presses instead of WM_LBUTTONDBLCLK.
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = &CALLBACK_Record;
    window_class.cbWndExtra = sizeof(LONG_PTR);
    window_class.lpszClassName = u"Recorder";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    g_seen.clear();
    g_validate_paint = true;
  }
  // The real clock is put back because the fake one is not tied to a single test and would carry
  // over into the next.
  void TearDown() override {
    ZnDesktopClose();
    ZnOffscreenUseFakeClock(false, 0);
  }

  // The default style lacks WS_VISIBLE, so a window starts hidden. Tests show it with SW_SHOW to
  // give it the focus or with SW_SHOWNA to leave the focus alone.
  HWND Make(int x, int y, int width, int height, DWORD style = WS_POPUP) {
    return CreateWindowExW(0, u"Recorder", u"A window", style, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
  }

  // Takes and dispatches every message there is; the messages seen.
  std::vector<UINT> Drain() {
    // Messages recorded before the call, such as those of creating and showing, are dropped here.
    // What the loop records stays in g_seen afterwards, so Of can look at the details of the last
    // drain.
    g_seen.clear();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::vector<UINT> messages;
    for (const Seen& seen : g_seen) messages.push_back(seen.message);
    return messages;
  }

  std::vector<Seen> Of(UINT kind) {
    std::vector<Seen> found;
    for (const Seen& seen : g_seen)
      if (seen.message == kind) found.push_back(seen);
    return found;
  }
};

TEST_F(DesktopTest, PaintAndTimersComeOnlyWhenTheQueueIsEmpty) {
  ZnOffscreenUseFakeClock(true, 1000);
  HWND window = Make(0, 0, 50, 40);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNA);
  SetTimer(window, 7, 10, nullptr);
  // The timer falls due at 1010 and the clock now stands at 1020, so it is already due when the
  // two messages are posted, yet they must be taken first.
  ZnOffscreenAdvanceClock(20);
  PostMessageW(window, WM_USER + 1, 0, 0);
  PostMessageW(window, WM_USER + 2, 0, 0);
  std::vector<UINT> messages = Drain();
  // Timers fire again only after their interval.
  EXPECT_EQ(messages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
  // Nothing is left: the recorder validated the window, and the fake clock has not moved since the
  // timer fired.
  EXPECT_EQ(Drain(), std::vector<UINT>{});
  // Invalid areas unite into one paint.
  RECT a = {0, 0, 5, 5};
  RECT b = {20, 20, 30, 30};
  InvalidateRect(window, &a, false);
  InvalidateRect(window, &b, false);
  // GetUpdateRgn copies into a region that must already exist, hence the empty one. The two
  // squares do not touch, so their union is no single rectangle and the answer is COMPLEXREGION.
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(window, update, false), COMPLEXREGION);
  DeleteObject(update);
  EXPECT_EQ(Drain(), std::vector<UINT>{WM_PAINT});
  // Hidden windows are not painted.
  ShowWindow(window, SW_HIDE);
  InvalidateRect(window, nullptr, false);
  EXPECT_EQ(Drain(), std::vector<UINT>{});
}

TEST_F(DesktopTest, ACharacterMessageGoesDirectlyBehindItsKey) {
  HWND window = Make(0, 0, 20, 20);
  ShowWindow(window, SW_SHOW);
  ASSERT_EQ(GetFocus(), window);
  Drain();
  // The lParam holds a repeat count of 1 in its low word and scan code 30 above it. The WM_CHAR
  // made from this key must carry the same value.
  ZnOffscreenKey(WM_KEYDOWN, 'A', 1 | (30 << 16), u"a", false);
  // Posted before TranslateMessage runs, so a character simply added at the end of the queue would
  // come out after it.
  PostMessageW(window, WM_USER, 0, 0);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_TRUE(TranslateMessage(&message));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CHAR);
  EXPECT_EQ(message.wParam, u'a');
  EXPECT_EQ(message.lParam, 1 | (30 << 16));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER);
  // A dead key gives a dead character.
  ZnOffscreenKey(WM_KEYDOWN, VK_OEM_7, 1, nullptr, true);
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(TranslateMessage(&message));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_DEADCHAR);
}

TEST_F(DesktopTest, KeyStateFollowsTakenMessagesWhileTheAsynchronousStateFollowsInput) {
  HWND window = Make(0, 0, 20, 20);
  ShowWindow(window, SW_SHOW);
  Drain();
  ZnOffscreenKey(WM_KEYDOWN, VK_CAPITAL, 1, nullptr, false);
  ZnOffscreenKey(WM_KEYUP, VK_CAPITAL, 1 | (3 << 30), nullptr, false);
  ZnOffscreenKey(WM_KEYDOWN, VK_SHIFT, 1, nullptr, false);
  // Nothing has been taken from the queue yet: the asynchronous state already shows Shift down,
  // while GetKeyState still shows the state before all three key events.
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  Drain();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // The input named plain VK_SHIFT, yet the left Shift key must read as down too.
  EXPECT_NE(GetKeyState(VK_LSHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);  // toggled, not down
  BYTE state[256];
  ASSERT_TRUE(GetKeyboardState(state));
  // The byte array marks a held key with 0x80, where the 16-bit results of GetKeyState use 0x8000.
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
}

TEST_F(DesktopTest, PressesMakeDoubleClicksOnlyCloseInTimeAndPlace) {
  ZnOffscreenUseFakeClock(true, 5000);
  HWND window = Make(100, 100, 200, 100);
  ShowWindow(window, SW_SHOW);
  Drain();
  // The clock moves after the release, so the last argument is the gap before the next click's
  // press.
  auto click = [](int x, int y, DWORD later) {
    ZnOffscreenMoveMouse(x, y);
    ZnOffscreenButton(1, true);
    ZnOffscreenButton(1, false);
    ZnOffscreenAdvanceClock(later);
  };
  // All three are close enough in time and place, but a double click uses up its pair: the second
  // press becomes WM_LBUTTONDBLCLK and the third starts afresh as a plain press.
  click(110, 110, 100);
  click(111, 111, 100);
  click(112, 112, 100);
  std::vector<UINT> buttons;
  for (UINT message : Drain())
    if (message != WM_MOUSEMOVE) buttons.push_back(message);
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                        WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // Too late, or too far, for a double click.
  ZnOffscreenAdvanceClock(1000);
  // The second click comes 600 ms after the first, which is too late. The third follows it with no
  // delay but 10 pixels away, which is too far.
  click(110, 110, 600);
  click(110, 110, 0);
  click(120, 110, 0);
  buttons.clear();
  for (UINT message : Drain())
    if (message != WM_MOUSEMOVE) buttons.push_back(message);
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                        WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // Mouse points are in the window's own coordinates.
  std::vector<Seen> ups = Of(WM_LBUTTONUP);
  ASSERT_FALSE(ups.empty());
  // The last release was at (120, 110) on the screen and the window stands at (100, 100), giving x
  // 20 in the low word and y 10 in the high word.
  EXPECT_EQ(ups.back().lParam, 20 | (10 << 16));
}

TEST_F(DesktopTest, ThePressFocusesAndTheCaptureTakesTheMouseAnywhere) {
  HWND left = Make(0, 0, 100, 100);
  HWND right = Make(200, 0, 100, 100);
  ShowWindow(left, SW_SHOW);
  ShowWindow(right, SW_SHOWNA);
  EXPECT_EQ(GetFocus(), left);
  Drain();
  ZnOffscreenMoveMouse(250, 50);
  ZnOffscreenButton(1, true);
  std::vector<UINT> messages = Drain();
  EXPECT_EQ(GetFocus(), right);
  EXPECT_EQ(Of(WM_KILLFOCUS).size(), 1u);
  EXPECT_EQ(Of(WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(Of(WM_SETFOCUS)[0].window, right);
  // Focus moved within the application: no activation change.
  EXPECT_TRUE(Of(WM_ACTIVATEAPP).empty());
  SetCapture(right);
  ZnOffscreenMoveMouse(10, 10);
  Drain();
  ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].window, right);
  // The pointer is at screen x 10 and the capturing window starts at 200, so x is -190. It is kept
  // as 16 bits (65346), hence the cast before comparing.
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].lParam & 0xFFFF, static_cast<LPARAM>(static_cast<uint16_t>(-190)));
  g_seen.clear();
  ReleaseCapture();
  // ReleaseCapture sends this message during the call, so no drain is needed to see it.
  ASSERT_EQ(Of(WM_CAPTURECHANGED).size(), 1u);
  // Leaving the application's windows and coming back: WM_ACTIVATEAPP.
  g_seen.clear();
  SetFocus(nullptr);
  EXPECT_EQ(Of(WM_ACTIVATEAPP).size(), 2u);
  // A wParam of 0 in WM_ACTIVATEAPP tells that the application is being deactivated.
  EXPECT_EQ(Of(WM_ACTIVATEAPP)[0].wParam, 0u);
}

TEST_F(DesktopTest, MovingAndSizingTellTheWindowAndAskItFirst) {
  HWND window = Make(10, 10, 50, 50);
  Drain();
  ASSERT_TRUE(SetWindowPos(window, nullptr, 20, 30, 60, 70, SWP_NOZORDER | SWP_NOACTIVATE));
  std::vector<UINT> messages;
  // No drain comes first: the three messages are sent inside SetWindowPos. WM_MOVE and WM_SIZE
  // arrive although the recorder never hands anything to DefWindowProcW.
  for (const Seen& seen : g_seen) messages.push_back(seen.message);
  EXPECT_EQ(messages, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_MOVE, WM_SIZE}));
  EXPECT_EQ(Of(WM_MOVE)[0].lParam, 20 | (30 << 16));
  EXPECT_EQ(Of(WM_SIZE)[0].lParam, 60 | (70 << 16));
  RECT rect;
  GetWindowRect(window, &rect);
  // The edges are position plus size: 20 + 60 = 80 and 30 + 70 = 100.
  EXPECT_EQ(rect.right, 80);
  EXPECT_EQ(rect.bottom, 100);
  // The window is its client area.
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 60);
  RECT adjusted = rect;
  // Windows have no frame here, so even an overlapped style with caption and borders leaves the
  // rectangle as it was.
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, false, 0);
  EXPECT_EQ(adjusted.left, rect.left);
  EXPECT_EQ(adjusted.right, rect.right);
  g_seen.clear();
  // The flags rule out a move, a resize and a reorder, and SWP_NOSENDCHANGING also drops the
  // question beforehand, so the window hears nothing.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING | SWP_NOACTIVATE);
  EXPECT_TRUE(g_seen.empty());
  // Minimising and restoring.
  ShowWindow(window, SW_SHOWNA);
  g_seen.clear();
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window));
  ASSERT_EQ(Of(WM_SIZE).size(), 1u);
  EXPECT_EQ(Of(WM_SIZE)[0].wParam, SIZE_MINIMIZED);
  ShowWindow(window, SW_RESTORE);
  EXPECT_FALSE(IsIconic(window));
  // The record was not cleared after minimising, so the restoring WM_SIZE is the last one found,
  // not the first.
  EXPECT_EQ(Of(WM_SIZE).back().wParam, SIZE_RESTORED);
}

TEST_F(DesktopTest, ThePointFindsTheTopmostVisibleWindowAndItsPixels) {
  HWND back = Make(0, 0, 100, 100);
  HWND front = Make(50, 50, 100, 100);
  ShowWindow(back, SW_SHOWNA);
  ShowWindow(front, SW_SHOWNA);
  // The windows overlap from 50 to 100 on both axes, so this point lies in both and the newer
  // window wins. Raising the other one below turns the answer round.
  EXPECT_EQ(WindowFromPoint({60, 60}), front);
  EXPECT_EQ(WindowFromPoint({10, 10}), back);
  SetWindowPos(back, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint({60, 60}), back);
  EXPECT_EQ(GetWindow(back, GW_HWNDNEXT), front);
  EXPECT_EQ(WindowFromPoint({500, 500}), nullptr);
  // Drawing into the window reaches its pixels.
  HDC dc = GetDC(front);
  ASSERT_TRUE(BitBlt(dc, 1, 2, 1, 1, nullptr, 0, 0, WHITENESS));
  ReleaseDC(front, dc);
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  ASSERT_TRUE(ZnOffscreenGetPixels(front, &pixels, &width, &height, &stride));
  EXPECT_EQ(width, 100);
  // The stride is in bytes and a pixel has 4, so this is row 2, column 1, where the one-pixel blit
  // went. Pixel 0 staying zero shows that nothing around it was filled.
  EXPECT_EQ(pixels[2 * stride / 4 + 1], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[0], 0u);
  DestroyWindow(front);
  EXPECT_FALSE(IsWindow(front));
  // This point lay in the destroyed window alone, since the other one ends at 100.
  EXPECT_EQ(WindowFromPoint({120, 120}), nullptr);
}

TEST_F(DesktopTest, PaintingClipsToTheUpdateAreaAndEmptiesIt) {
  // The test paints by itself, so the recorder must not empty the update area on its own.
  g_validate_paint = false;
  HWND window = Make(0, 0, 10, 10);
  ShowWindow(window, SW_SHOWNA);
  // Showing the window makes it invalid as a whole. Validating it first leaves just the small
  // square as the update area.
  ValidateRect(window, nullptr);
  RECT area = {2, 2, 4, 4};
  InvalidateRect(window, &area, false);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(paint.rcPaint.left, 2);
  EXPECT_EQ(paint.rcPaint.bottom, 4);
  // The blit asks for the whole window, but the device context from BeginPaint is clipped to
  // columns and rows 2 and 3. So (3, 3) turns white and (1, 1) stays zero.
  BitBlt(dc, 0, 0, 10, 10, nullptr, 0, 0, WHITENESS);
  EndPaint(window, &paint);
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
  ASSERT_TRUE(ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride));
  EXPECT_EQ(pixels[3 * 10 + 3], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[1 * 10 + 1], 0u);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(window, update, false), NULLREGION);
  DeleteObject(update);
  // Scrolling moves pixels and makes what was uncovered invalid.
  EXPECT_EQ(ScrollWindowEx(window, 1, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE), SIMPLEREGION);
  // The white columns 2 and 3 moved right to 3 and 4, and the zero column 1 moved into 2. Column 0
  // was uncovered, so the new update box runs from 0 to 1. The pixel pointer fetched before the
  // scroll is still read here.
  EXPECT_EQ(pixels[3 * 10 + 4], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[3 * 10 + 2], 0u);
  RECT box;
  HRGN scrolled = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, scrolled, false);
  GetRgnBox(scrolled, &box);
  DeleteObject(scrolled);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 1);
}

TEST_F(DesktopTest, TheFakeClockMovesInsteadOfSleepingAndOneShotsFire) {
  ZnOffscreenUseFakeClock(true, 100);
  Make(0, 0, 10, 10);
  // Static because the callback must be a plain function pointer and so cannot capture a local. It
  // is reset by hand since it would keep its value if the test ran again in one process.
  static int fired = 0;
  fired = 0;
  // The callback adds the user value, so a total of 3 means that it ran exactly once.
  UINT id = timeSetEvent(500, 100, [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) { fired += static_cast<int>(user); }, 3,
                         TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  // The wait stops at the timer's deadline, not at the end of its time.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, false, 2000, QS_ALLINPUT), WAIT_OBJECT_0);
  // The clock started at 100 and the timer was set for 500 ms, so the wait ends at 600 and not at
  // 2100.
  EXPECT_EQ(GetTickCount(), 600u);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(fired, 3);
  // The one-shot is spent, so nothing cuts this wait short and the clock moves the full 2000 ms,
  // from 600 to 2600. For the same reason killing the timer below fails.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, false, 2000, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount(), 2600u);
  EXPECT_FALSE(timeKillEvent(id));
}

TEST_F(DesktopTest, APostFromAnotherThreadEndsTheWait) {
  HWND window = Make(0, 0, 10, 10);
  auto started = std::chrono::steady_clock::now();
  std::thread poster([window] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessageW(window, WM_USER, 0, 0);
  });
  // This test runs on the real clock. A wait that missed the post would last the full 20 seconds
  // and fail both the answer check and the 10-second limit.
  DWORD answer = MsgWaitForMultipleObjects(0, nullptr, false, 20000, QS_ALLINPUT);
  // Joined before any check that can leave the test early, because destroying a std::thread that
  // is still joinable ends the program.
  poster.join();
  EXPECT_EQ(answer, WAIT_OBJECT_0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER);
}

TEST_F(DesktopTest, MonitorsAndDotsPerInchAreWhatTheTestSets) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 96);
  // The primary monitor listed second.
  ZnOffscreenMonitor monitors[] = {
      {{-800, 0, 0, 600}, {-800, 0, 0, 560}, 96, false},
      {{0, 0, 1920, 1080}, {0, 30, 1920, 1080}, 144, true},
  };
  ZnOffscreenSetMonitors(monitors, 2);
  // The system-wide values follow the monitor flagged as primary, not the first in the list: 144
  // dots per inch, a width of 1920 and a work area starting at 30.
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 144);
  EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.top, 30);
  std::vector<MONITORINFO> infos;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, RECT*, LPARAM data) {
        // The structure's size goes in first, since GetMonitorInfoA needs it set by the caller.
        // The vector travels through the LPARAM because the callback captures nothing, and
        // returning true keeps the enumeration going.
        MONITORINFO info = {sizeof(MONITORINFO), {}, {}, 0};
        GetMonitorInfoA(monitor, &info);
        reinterpret_cast<std::vector<MONITORINFO>*>(data)->push_back(info);
        return true;
      },
      reinterpret_cast<LPARAM>(&infos));
  ASSERT_EQ(infos.size(), 2u);
  // Monitors are enumerated in the order they were set, so the primary one comes second here.
  EXPECT_EQ(infos[0].dwFlags, 0u);
  EXPECT_EQ(infos[1].dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(infos[0].rcWork.bottom, 560);
}

TEST_F(DesktopTest, AnsiTextIsWindows1252) {
  HWND window = Make(0, 0, 10, 10);
  ASSERT_TRUE(SetWindowTextA(window, "\x80 caf\xE9"));
  char16_t title[16];
  // In Windows-1252 byte 0x80 is the euro sign and 0xE9 is é, one unit each, so the title has 6
  // units. The terminator is not counted.
  EXPECT_EQ(GetWindowTextW(window, title, 16), 6);
  EXPECT_EQ(std::u16string(title), u"\u20AC caf\u00E9");
  char16_t units[8];
  // The first two bytes form é, and 0xFF can never occur in UTF-8, so it becomes the replacement
  // character instead of failing the call. The explicit length of 3 keeps the terminator out of
  // the count.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xFF", 3, units, 8), 2);
  EXPECT_EQ(units[0], 0xE9);
  EXPECT_EQ(units[1], 0xFFFD);
}

}  // namespace
