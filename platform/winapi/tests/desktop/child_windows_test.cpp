// Child windows on the offscreen desktop: made inside a parent at a place
// of its client area, moved with it, shown only while it shows, ordered
// among their siblings, put into another parent and out onto the screen,
// and destroyed with their parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winapi/desktop.h"
#include "winapi/user.h"

namespace {

std::vector<std::string> g_destroyed;

LRESULT Named(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    char16_t title[32] = {};
    GetWindowTextW(window, title, 32);
    g_destroyed.push_back(std::string(title, title + std::char_traits<char16_t>::length(title)));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string Text(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

class ChildWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW window_class = {};
    window_class.lpfnWndProc = &Named;
    window_class.lpszClassName = u"Named";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    g_destroyed.clear();
    top_ = Make(u"top", WS_POPUP, 100, 50, 300, 200, nullptr);
  }
  void TearDown() override { ZnDesktopClose(); }

  HWND Make(const char16_t* name, DWORD style, int x, int y, int width, int height, HWND parent) {
    return CreateWindowExW(0, u"Named", name, style, x, y, width, height, parent, nullptr, nullptr, nullptr);
  }
  std::string ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return Text(rect);
  }

  HWND top_ = nullptr;
};

TEST_F(ChildWindowsTest, AChildStandsInItsParentAndMovesWithIt) {
  HWND child = Make(u"child", WS_CHILD, 10, 20, 50, 40, top_);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), top_);
  EXPECT_EQ(GetWindow(top_, GW_CHILD), child);
  EXPECT_EQ(ScreenRect(child), "110,70,160,110");
  HWND grandchild = Make(u"grandchild", WS_CHILD, 5, 5, 10, 10, child);
  EXPECT_EQ(ScreenRect(grandchild), "115,75,125,85");
  // A child is not among the top-level windows.
  EXPECT_EQ(GetWindow(top_, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(top_, GW_HWNDPREV), nullptr);

  MoveWindow(top_, 0, 0, 300, 200, true);
  EXPECT_EQ(ScreenRect(child), "10,20,60,60");
  EXPECT_EQ(ScreenRect(grandchild), "15,25,25,35");
  // A child moves in its parent's client coordinates.
  MoveWindow(child, 30, 40, 60, 50, true);
  EXPECT_EQ(ScreenRect(child), "30,40,90,90");
  EXPECT_EQ(ScreenRect(grandchild), "35,45,45,55");
  POINT point = {0, 0};
  ClientToScreen(grandchild, &point);
  EXPECT_EQ(point.x, 35);
  EXPECT_EQ(point.y, 45);
}

TEST_F(ChildWindowsTest, AChildIsVisibleOnlyWhileItsParentsAreAndTakesNoFocus) {
  HWND child = Make(u"child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top_);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(top_, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetFocus(), top_);
  ShowWindow(child, SW_HIDE);
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(GetFocus(), top_);
  ShowWindow(top_, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(ChildWindowsTest, SiblingsKeepAnOrderOfTheirOwn) {
  HWND a = Make(u"a", WS_CHILD, 0, 0, 10, 10, top_);
  HWND b = Make(u"b", WS_CHILD, 0, 0, 10, 10, top_);
  HWND c = Make(u"c", WS_CHILD, 0, 0, 10, 10, top_);
  // The newest in front.
  EXPECT_EQ(GetWindow(top_, GW_CHILD), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  SetWindowPos(c, HWND_BOTTOM(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(top_, GW_CHILD), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  // Behind b.
  SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
  SetWindowPos(a, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(top_, GW_CHILD), a);
  // The top-level windows' order is not touched.
  EXPECT_EQ(GetWindow(top_, GW_HWNDNEXT), nullptr);
}

TEST_F(ChildWindowsTest, SetParentMovesAWindowIntoAnotherAndOut) {
  HWND other = Make(u"other", WS_POPUP, 500, 400, 100, 100, nullptr);
  HWND child = Make(u"child", WS_CHILD, 10, 20, 30, 30, top_);
  EXPECT_EQ(SetParent(child, other), top_);
  EXPECT_EQ(GetParent(child), other);
  EXPECT_EQ(GetWindow(top_, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindow(other, GW_CHILD), child);
  // The same place in the new client area.
  EXPECT_EQ(ScreenRect(child), "510,420,540,450");
  // Out onto the screen: a window of its own there, at the same numbers.
  EXPECT_EQ(SetParent(child, nullptr), other);
  EXPECT_EQ(GetParent(child), nullptr);
  EXPECT_EQ(ScreenRect(child), "10,20,40,50");
  // Into itself, or into its own child, it does not go.
  HWND inner = Make(u"inner", WS_CHILD, 0, 0, 5, 5, child);
  EXPECT_EQ(SetParent(child, inner), nullptr);
  EXPECT_EQ(SetParent(child, child), nullptr);
  EXPECT_EQ(GetParent(inner), child);
  EXPECT_EQ(SetParent(child, reinterpret_cast<HWND>(uintptr_t{0x7FFFFFF0})), nullptr);
}

TEST_F(ChildWindowsTest, ChildrenGoWithTheirParentAndNeedOne) {
  HWND child = Make(u"child", WS_CHILD, 0, 0, 10, 10, top_);
  Make(u"grandchild", WS_CHILD, 0, 0, 5, 5, child);
  EXPECT_EQ(Make(u"orphan", WS_CHILD, 0, 0, 5, 5, nullptr), nullptr);
  DestroyWindow(top_);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"top", "child", "grandchild"}));
}

}  // namespace
