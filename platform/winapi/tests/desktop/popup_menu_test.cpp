// Pop-up menus on the offscreen desktop: items inserted and read back, and
// TrackPopupMenu worked by a user of the offscreen desktop: moving onto an
// item opens its sub-menu beside it and a release on a sub-menu's item
// chooses it; a press outside, Escape, and releases on disabled items,
// separators and items holding a sub-menu choose nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "winapi/desktop.h"
#include "winapi/menus.h"
#include "winapi/user.h"

namespace {

MENUITEMINFOW Item(UINT id, const char16_t* label, UINT type = MFT_STRING, UINT state = 0, HMENU sub = nullptr) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
  info.fType = type;
  info.fState = state;
  info.wID = id;
  info.hSubMenu = sub;
  info.dwTypeData = const_cast<char16_t*>(label);
  return info;
}

// Open, a separator, Recent (File A, File B), a greyed Gone, Quit.
HMENU MakeMenu() {
  HMENU recent = CreatePopupMenu();
  MENUITEMINFOW a = Item(4, u"File A");
  MENUITEMINFOW b = Item(5, u"File B");
  InsertMenuItemW(recent, 0, true, &a);
  InsertMenuItemW(recent, 1, true, &b);
  HMENU top = CreatePopupMenu();
  const MENUITEMINFOW items[] = {Item(1, u"Open"), Item(2, u"-", MFT_SEPARATOR), Item(3, u"Recent", 0, 0, recent),
                                 Item(6, u"Gone", 0, MFS_GRAYED), Item(7, u"Quit")};
  for (const MENUITEMINFOW& item : items) InsertMenuItemW(top, 99, true, &item);
  return top;
}

// The user's steps, one each time the menu's wait finds nothing to do.
std::vector<std::function<void()>> g_steps;
size_t g_step = 0;

DWORD Act(void*) {
  if (g_step >= g_steps.size()) return INFINITE;
  g_steps[g_step++]();
  return 0;
}

RECT MenuRect(int level) {
  HWND windows[4] = {};
  RECT rect = {0, 0, 0, 0};
  if (ZnDesktopShownMenus(windows, 4) > level) GetWindowRect(windows[level], &rect);
  return rect;
}

void Click(int button) {
  ZnOffscreenButton(button, true);
  ZnOffscreenButton(button, false);
}

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    g_steps.clear();
    g_step = 0;
    ZnOffscreenSetUser(&Act, nullptr);
    menu_ = MakeMenu();
  }
  void TearDown() override {
    ZnOffscreenSetUser(nullptr, nullptr);
    DestroyMenu(menu_);
    ZnDesktopClose();
  }
  int Track() { return TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, nullptr, nullptr); }

  HMENU menu_ = nullptr;
};

TEST_F(PopupMenuTest, ItemsReadBackAsInserted) {
  EXPECT_EQ(GetMenuItemCount(menu_), 5);
  char16_t label[16] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
  info.dwTypeData = label;
  info.cch = 16;
  ASSERT_TRUE(GetMenuItemInfoW(menu_, 2, true, &info));
  EXPECT_EQ(std::u16string(label), u"Recent");
  EXPECT_EQ(info.wID, 3u);
  ASSERT_NE(info.hSubMenu, nullptr);
  EXPECT_EQ(GetMenuItemCount(info.hSubMenu), 2);
  ASSERT_TRUE(GetMenuItemInfoW(menu_, 1, true, &info));
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
  ASSERT_TRUE(GetMenuItemInfoW(menu_, 6, false, &info));
  EXPECT_EQ(info.fState, static_cast<UINT>(MFS_GRAYED));
  EXPECT_FALSE(GetMenuItemInfoW(menu_, 9, true, &info));
  EXPECT_EQ(GetMenuItemCount(nullptr), -1);
}

TEST_F(PopupMenuTest, MovingOntoAnItemOpensItsSubMenuAndAReleaseThereChoosesIt) {
  RECT top = {}, sub = {};
  g_steps = {
      [&] {
        top = MenuRect(0);
        // Onto Recent: below Open and the separator.
        ZnOffscreenMoveMouse(top.left + 10, top.top + kZnMenuItemHeight + kZnMenuSeparatorHeight + 5);
      },
      [&] {
        sub = MenuRect(1);
        ZnOffscreenMoveMouse(sub.left + 10, sub.top + kZnMenuItemHeight + 5);
      },
      [&] { Click(3); },
  };
  EXPECT_EQ(Track(), 5);
  EXPECT_EQ(top.left, 100);
  EXPECT_EQ(top.top, 100);
  EXPECT_EQ(sub.left, top.right);
  EXPECT_EQ(sub.top, top.top + kZnMenuItemHeight + kZnMenuSeparatorHeight);
  // The menus are gone again.
  EXPECT_EQ(ZnDesktopShownMenus(nullptr, 0), 0);
  EXPECT_EQ(WindowFromPoint(POINT{top.left + 10, top.top + 5}), nullptr);
}

TEST_F(PopupMenuTest, OnlyEnabledItemsWithoutASubMenuAreChosen) {
  RECT top = {};
  const int gone = kZnMenuItemHeight * 2 + kZnMenuSeparatorHeight + 5;
  g_steps = {
      [&] {
        top = MenuRect(0);
        // The separator, Recent (it holds a sub-menu) and the greyed Gone.
        ZnOffscreenMoveMouse(top.left + 10, top.top + kZnMenuItemHeight + 2);
      },
      [&] { Click(1); },
      [&] { ZnOffscreenMoveMouse(top.left + 10, top.top + kZnMenuItemHeight + kZnMenuSeparatorHeight + 5); },
      [&] { Click(1); },
      [&] { ZnOffscreenMoveMouse(top.left + 10, top.top + gone); },
      [&] { Click(1); },
      [&] { ZnOffscreenMoveMouse(top.left + 10, top.top + gone + kZnMenuItemHeight); },
      [&] { Click(1); },
  };
  EXPECT_EQ(Track(), 7);
}

TEST_F(PopupMenuTest, APressOutsideOrEscapeChoosesNothing) {
  g_steps = {[] { ZnOffscreenMoveMouse(20, 20); }, [] { Click(1); }};
  EXPECT_EQ(Track(), 0);
  // Keys go to the focused window; the menu takes them from the queue.
  WNDCLASSEXW window_class = {};
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.lpszClassName = u"Focused";
  ASSERT_NE(RegisterClassExW(&window_class), 0);
  HWND focused = CreateWindowExW(0, u"Focused", u"", WS_POPUP, 400, 400, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(focused, SW_SHOW);
  ASSERT_EQ(GetFocus(), focused);
  g_step = 0;
  g_steps = {[] { ZnOffscreenKey(WM_KEYDOWN, VK_ESCAPE, 0x00010001, nullptr, false); },
             [] { ZnOffscreenKey(WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u), nullptr, false); }};
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(GetFocus(), focused);
  // Without TPM_RETURNCMD the answer says whether something was chosen.
  g_step = 0;
  g_steps = {[] { ZnOffscreenMoveMouse(110, 105); }, [] { Click(1); }};
  EXPECT_EQ(TrackPopupMenu(menu_, 0, 100, 100, 0, nullptr, nullptr), 1);
  // The right button chooses only with TPM_RIGHTBUTTON.
  g_step = 0;
  g_steps = {[] { ZnOffscreenMoveMouse(110, 105); }, [] { Click(3); }, [] { Click(1); }};
  EXPECT_EQ(TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, nullptr, nullptr), 1);
  EXPECT_EQ(g_step, 3u);
}

}  // namespace
