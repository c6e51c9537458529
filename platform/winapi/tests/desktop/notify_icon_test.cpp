// Icons in the notification area on the offscreen desktop: adding,
// changing and removing them, the tool tip's cut, and the mouse on a shown
// icon posted to the owner as its callback message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "winapi/desktop.h"
#include "winapi/notify_icon.h"
#include "winapi/user.h"

namespace {

// Drives Shell_NotifyIconW on an offscreen desktop and follows simulated mouse input to the icon's
// owner. Icons are told apart by owner window and id, and Owner stores each callback message in
// g_notices. Those messages wait in the queue, so Pump has to run before the notices are read.
// Icons can be added without a tray but are not shown, so the mouse test sets one first.
constexpr UINT kCallback = WM_USER + 7;

// One callback as the owner receives it: the icon's id came in wParam, the mouse message in
// lParam.
struct Notice {
  WPARAM id;
  LPARAM mouse;
};
// Global because the window procedure cannot reach the fixture; SetUp empties it for each test.
std::vector<Notice> g_notices;

LRESULT Owner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kCallback) g_notices.push_back({wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

class NotifyIconTest : public ::testing::Test {
 protected:
  // The desktop has to be open before the class and window are made. A failed ASSERT here keeps
  // the test body from running.
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW window_class = {};
    window_class.lpfnWndProc = &Owner;
    window_class.lpszClassName = u"Owner";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    owner_ = CreateWindowExW(0, u"Owner", u"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    g_notices.clear();
  }
  // Takes the tray away so that the next test starts without one, as the test without a tray
  // expects.
  void TearDown() override {
    ZnOffscreenSetTray(nullptr);
    ZnDesktopClose();
  }
  // The tip may have at most 127 units: the copy is not bounded, and the zeroed struct supplies
  // the terminator.
  NOTIFYICONDATAW Data(UINT id, const std::u16string& tip) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kCallback;
    std::copy(tip.begin(), tip.end(), data.szTip);
    return data;
  }
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  HWND owner_ = nullptr;
};

TEST_F(NotifyIconTest, IconsAreAddedOnceChangedWhileThereAndRemoved) {
  NOTIFYICONDATAW data = Data(3, u"first");
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  HWND window = ZnDesktopNotifyIconWindow(owner_, 3);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ZnDesktopNotifyIconWindow(owner_, 4), nullptr);
  // Larger than a full tip with its zero, so an overlong text would show up in the comparison.
  char16_t tip[130] = {};
  ASSERT_TRUE(ZnDesktopNotifyIconToolTip(owner_, 3, tip, 130));
  EXPECT_EQ(std::u16string(tip), u"first");

  // A tip of 127 units and its zero is all there is room for.
  NOTIFYICONDATAW changed = Data(3, std::u16string(127, u'a'));
  changed.uFlags = NIF_TIP;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &changed));
  ASSERT_TRUE(ZnDesktopNotifyIconToolTip(owner_, 3, tip, 130));
  EXPECT_EQ(std::u16string(tip), std::u16string(127, u'a'));
  EXPECT_EQ(ZnDesktopNotifyIconWindow(owner_, 3), window);

  // Removal goes by window and id; data still carries the old tip here.
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(ZnDesktopNotifyIconWindow(owner_, 3), nullptr);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, nullptr));
}

TEST_F(NotifyIconTest, WithoutATrayNothingShowsAndNothingIsPosted) {
  NOTIFYICONDATAW data = Data(1, u"");
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(ZnDesktopNotifyIconShown(owner_, 1));
  ZnOffscreenMoveMouse(-40, -40);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  // Pumping first makes the empty list mean that nothing was posted, not that something is still
  // waiting.
  Pump();
  EXPECT_TRUE(g_notices.empty());
}

TEST_F(NotifyIconTest, TheMouseOnAShownIconIsPostedToTheOwner) {
  const RECT tray = {600, 0, 624, 24};
  ZnOffscreenSetTray(&tray);
  NOTIFYICONDATAW first = Data(1, u"");
  NOTIFYICONDATAW second = Data(2, u"");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &first));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &second));
  EXPECT_TRUE(ZnDesktopNotifyIconShown(owner_, 2));
  // The second stands left of the first.
  RECT place = {};
  GetWindowRect(ZnDesktopNotifyIconWindow(owner_, 2), &place);
  // The tray starts at 600 and an icon takes 24, so 600 - 24 = 576. Below, x 590 therefore hits
  // the second icon and x 610 the first.
  EXPECT_EQ(place.left, 576);
  // A clock moved by hand keeps the two left clicks exactly 50 apart, however slowly the test
  // runs.
  ZnOffscreenUseFakeClock(true, 5000);
  ZnOffscreenMoveMouse(590, 10);
  ZnOffscreenButton(3, true);
  ZnOffscreenButton(3, false);
  ZnOffscreenAdvanceClock(50);
  ZnOffscreenMoveMouse(610, 10);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  ZnOffscreenAdvanceClock(50);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  ZnOffscreenUseFakeClock(false, 0);
  Pump();
  // The second left press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN. The
  // right click before it, on the other icon, does not count towards the pair, and the mouse moves
  // add no notices.
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {
      {2, WM_RBUTTONDOWN}, {2, WM_RBUTTONUP},     {1, WM_LBUTTONDOWN},
      {1, WM_LBUTTONUP},   {1, WM_LBUTTONDBLCLK}, {1, WM_LBUTTONUP}};
  ASSERT_EQ(g_notices.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(g_notices[i].id, expected[i].first) << i;
    EXPECT_EQ(g_notices[i].mouse, expected[i].second) << i;
  }
  // Clicks on an icon leave the focus where it was.
  EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
