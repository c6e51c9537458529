// Pop-up menus: the menus' items, and TrackPopupMenu's own loop over the
// message queue with a window for each open level.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "user/desktop_state.h"
#include "winapi/menus.h"
#include "winapi/text.h"

// Keeps pop-up menus as heap objects in one process-wide list and runs a chosen one modally. A
// handle counts as a menu while it is registered in that list, which creation, insertion, queries
// and destruction all consult. TrackPopupMenu publishes a Tracker on its own stack through
// g_tracker, opens a first level and then pulls messages itself: Take turns input into marks,
// sub-menu windows or a choice, and the rest is dispatched, including the paints that find their
// level through g_tracker. Drawing, hit testing and sizing all sum the same item heights from the
// top, so they have to change together.
struct ZnMenuItem {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU sub_menu = nullptr;
  ULONG_PTR data = 0;
  std::u16string label;
};

struct ZnMenuHandle {
  // Tells a menu from the handles GetSystemMenu answers (window numbers).
  uint32_t magic = 0x4D454E55;
  std::vector<ZnMenuItem> items;
};

namespace {

constexpr char16_t kClassName[] = u"ZnTrackedMenuClass";
constexpr int kTextInset = 20;
constexpr int kMinimumWidth = 80;
constexpr COLORREF kFace = RGB(0xF2, 0xF2, 0xF2);
constexpr COLORREF kMark = RGB(0x33, 0x66, 0xCC);

std::vector<HMENU>& Menus() {
  static std::vector<HMENU> menus;
  return menus;
}

// Compares addresses without reading through the pointer, so a handle of a destroyed menu or of
// another kind is turned away rather than followed.
bool IsMenu(HMENU menu) {
  return menu != nullptr && std::find(Menus().begin(), Menus().end(), menu) != Menus().end();
}

// By id the first match in this one menu wins; entries with a sub-menu are passed over and
// sub-menus are not searched. The pointer goes into the item vector, so a later insert may leave
// it dangling.
ZnMenuItem* ItemOf(HMENU menu, UINT item, bool by_position) {
  if (!IsMenu(menu)) return nullptr;
  if (by_position) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (ZnMenuItem& entry : menu->items)
    if (entry.id == item && entry.sub_menu == nullptr) return &entry;
  return nullptr;
}

bool Selectable(const ZnMenuItem& item) { return item.type != MFT_SEPARATOR && (item.state & MFS_DISABLED) == 0; }

int HeightOf(const ZnMenuItem& item) { return item.type == MFT_SEPARATOR ? kZnMenuSeparatorHeight : kZnMenuItemHeight; }

// One open level of a tracked menu.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  RECT rect = {0, 0, 0, 0};
  // Index into the menu's items, -1 until the pointer has been over one. It may name a separator
  // or a disabled item, which Paint then shows unmarked.
  int marked = -1;
};

struct Tracker {
  std::vector<Level> levels;
  bool done = false;
  // Stays 0 when the menu ends without a choice, so an item whose id is 0 looks the same as none.
  UINT chosen = 0;
  bool right_button = false;
  // The release of the press that opened the menu chooses nothing: only
  // one after the pointer moved, or after a press in the menus, does.
  POINT opened_at = {0, 0};
  bool armed = false;
};

// Points at a local of TrackPopupMenu, so it must be null again before that returns. While it is
// set, a second TrackPopupMenu from a dispatched message answers 0.
Tracker* g_tracker = nullptr;

int TextWidth(const std::u16string& text) {
  HDC dc = GetDC(nullptr);
  SIZE size = {0, 0};
  bool measured = false;
  if (dc != nullptr) {
    HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    measured = GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
  }
  // Without a measurement 7 pixels a unit stand in: ten units give 70, and OpenLevel makes that
  // 110 with the insets.
  return measured ? size.cx : static_cast<int>(text.size()) * 7;
}

// The item at the screen point in the level, or -1.
int ItemAt(const Level& level, POINT point) {
  // The right and bottom edges lie outside, as in the walk below: if the top were 100 and the
  // heights 20 and 8, y 119 would be item 0 and y 120 item 1.
  if (point.x < level.rect.left || point.x >= level.rect.right || point.y < level.rect.top ||
      point.y >= level.rect.bottom)
    return -1;
  int top = level.rect.top;
  for (size_t i = 0; i < level.menu->items.size(); ++i) {
    const int height = HeightOf(level.menu->items[i]);
    if (point.y < top + height) return static_cast<int>(i);
    top += height;
  }
  return -1;
}

int ItemTop(const Level& level, int index) {
  int top = level.rect.top;
  for (int i = 0; i < index; ++i) top += HeightOf(level.menu->items[size_t(i)]);
  return top;
}

void CloseLevelsAfter(Tracker* tracker, size_t keep) {
  while (tracker->levels.size() > keep) {
    // The level leaves the list before its window is destroyed, so messages sent during the
    // destruction find no level for it.
    HWND window = tracker->levels.back().window;
    tracker->levels.pop_back();
    if (window != nullptr) DestroyWindow(window);
  }
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even for a window without a level, since the pair is what marks
  // the area as painted.
  HDC dc = BeginPaint(window, &paint);
  const Level* level = nullptr;
  if (g_tracker != nullptr)
    for (const Level& open : g_tracker->levels)
      if (open.window == window) level = &open;
  if (dc != nullptr && level != nullptr) {
    RECT all = {0, 0, level->rect.right - level->rect.left, level->rect.bottom - level->rect.top};
    HBRUSH face = CreateSolidBrush(kFace);
    FillRect(dc, &all, face);
    DeleteObject(face);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Client coordinates: the sum starts at 0 here, where ItemAt starts at the level's screen top.
    int top = 0;
    for (size_t i = 0; i < level->menu->items.size(); ++i) {
      const ZnMenuItem& item = level->menu->items[i];
      const int height = HeightOf(item);
      if (item.type == MFT_SEPARATOR) {
        RECT line = {4, top + height / 2, all.right - 4, top + height / 2 + 1};
        HBRUSH grey = CreateSolidBrush(RGB(0xA0, 0xA0, 0xA0));
        FillRect(dc, &line, grey);
        DeleteObject(grey);
      } else {
        const bool marked = static_cast<int>(i) == level->marked && Selectable(item);
        if (marked) {
          // Filled before the text, which is drawn over it with a transparent background.
          RECT row = {0, top, all.right, top + height};
          HBRUSH mark = CreateSolidBrush(kMark);
          FillRect(dc, &row, mark);
          DeleteObject(mark);
        }
        SetTextColor(dc, (item.state & MFS_DISABLED) != 0 ? RGB(0x90, 0x90, 0x90)
                         : marked                          ? RGB(0xFF, 0xFF, 0xFF)
                                                           : RGB(0, 0, 0));
        TextOutW(dc, kTextInset, top + 3, item.label.data(), static_cast<int>(item.label.size()));
        if (item.sub_menu != nullptr) TextOutW(dc, all.right - 14, top + 3, u">", 1);
      }
      top += height;
    }
    SelectObject(dc, previous);
  }
  EndPaint(window, &paint);
}

LRESULT MenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // A menu takes no focus and keeps its place in front.
      reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Sums the rows and takes the widest label, then shows the window without activating it. An empty
// menu or a failed window gives false, and no level is added.
bool OpenLevel(Tracker* tracker, HMENU menu, int x, int y) {
  if (menu->items.empty()) return false;
  int width = kMinimumWidth;
  int height = 0;
  for (const ZnMenuItem& item : menu->items) {
    height += HeightOf(item);
    width = std::max(width, 2 * kTextInset + TextWidth(item.label));
  }
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &MenuProcedure;
  window_class.lpszClassName = kClassName;
  // Once per desktop: a second registration fails and the class stays.
  RegisterClassExW(&window_class);
  Level level;
  level.menu = menu;
  level.rect = {x, y, x + width, y + height};
  // This mix of popup, tool window and topmost is what BypassesWindowManager in the X11 backend
  // looks for, so the window manager neither places nor decorates the menu there.
  level.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, u"", WS_POPUP, x, y, width, height,
                                 nullptr, nullptr, nullptr, nullptr);
  if (level.window == nullptr) return false;
  // Pushed before the window is shown, as Paint looks the window up among the levels. The push may
  // move the vector, so references to levels held by the caller are stale afterwards.
  tracker->levels.push_back(level);
  ShowWindow(level.window, SW_SHOWNOACTIVATE);
  SetWindowPos(level.window, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

// The pointer moved: the item under it is marked, its sub-menu opens and
// the deeper levels of other items close.
void Move(Tracker* tracker, POINT point) {
  // Deepest first, so that where levels overlap the one opened last gets the pointer. A point
  // outside them all leaves marks and open levels as they are.
  for (size_t depth = tracker->levels.size(); depth-- > 0;) {
    Level& level = tracker->levels[depth];
    const int index = ItemAt(level, point);
    if (index < 0) continue;
    // Without this test each small move within an item would close and reopen its sub-menu.
    if (index != level.marked) {
      level.marked = index;
      InvalidateRect(level.window, nullptr, false);
      CloseLevelsAfter(tracker, depth + 1);
      const ZnMenuItem& item = level.menu->items[size_t(index)];
      // IsMenu is asked again because the item holds a bare handle, and the sub-menu may have been
      // destroyed since it was inserted.
      if (item.sub_menu != nullptr && Selectable(item) && IsMenu(item.sub_menu)) {
        const Level& at = tracker->levels[depth];
        OpenLevel(tracker, item.sub_menu, at.rect.right, ItemTop(at, index));
      }
    }
    return;
  }
}

// The menus' share of the input: true for what it took.
bool Take(Tracker* tracker, const MSG& message) {
  POINT point = {0, 0};
  // The pointer's present place is used, not the one in the message; like the levels' rectangles
  // it is in screen coordinates.
  GetCursorPos(&point);
  switch (message.message) {
    case WM_MOUSEMOVE:
      if (point.x != tracker->opened_at.x || point.y != tracker->opened_at.y) tracker->armed = true;
      Move(tracker, point);
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      bool inside = false;
      for (const Level& level : tracker->levels) inside = inside || ItemAt(level, point) >= 0;
      if (!inside) tracker->done = true;
      tracker->armed = true;
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      if (message.message == WM_RBUTTONUP && !tracker->right_button) return true;
      if (!tracker->armed) return true;
      for (size_t depth = tracker->levels.size(); depth-- > 0;) {
        const int index = ItemAt(tracker->levels[depth], point);
        if (index < 0) continue;
        const ZnMenuItem& item = tracker->levels[depth].menu->items[size_t(index)];
        // A release on a separator, a disabled item or an item with a sub-menu leaves the menu
        // open.
        if (Selectable(item) && item.sub_menu == nullptr) {
          tracker->chosen = item.id;
          tracker->done = true;
        }
        break;
      }
      return true;
    }
    case WM_MBUTTONUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Escape ends the whole tracking, not just the deepest level; other keys are swallowed, so
      // they do not reach the focused window.
      if (message.wParam == VK_ESCAPE) tracker->done = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

HMENU CreatePopupMenu() {
  auto* menu = new (std::nothrow) ZnMenuHandle();
  if (menu != nullptr) Menus().push_back(menu);
  return menu;
}

bool DestroyMenu(HMENU menu) {
  if (!IsMenu(menu)) return false;
  // A worklist, not recursion: menus may nest as deep as their text does.
  std::vector<HMENU> going = {menu};
  while (!going.empty()) {
    HMENU next = going.back();
    going.pop_back();
    // A menu can be queued twice, when two items share it or menus contain each other. It leaves
    // the registry on the first visit, so the second is skipped and it is deleted once.
    if (!IsMenu(next)) continue;
    Menus().erase(std::remove(Menus().begin(), Menus().end(), next), Menus().end());
    for (ZnMenuItem& item : next->items)
      if (item.sub_menu != nullptr) going.push_back(item.sub_menu);
    delete next;
  }
  return true;
}

bool InsertMenuItemW(HMENU menu, UINT item, bool by_position, const MENUITEMINFOW* info) {
  if (!IsMenu(menu) || info == nullptr) return false;
  ZnMenuItem entry;
  // Just the separator bit is kept; other type flags make a plain text item.
  if ((info->fMask & MIIM_FTYPE) != 0) entry.type = info->fType & MFT_SEPARATOR;
  if ((info->fMask & MIIM_STATE) != 0) entry.state = info->fState;
  if ((info->fMask & MIIM_ID) != 0) entry.id = info->wID;
  if ((info->fMask & MIIM_SUBMENU) != 0) {
    if (info->hSubMenu != nullptr && (!IsMenu(info->hSubMenu) || info->hSubMenu == menu)) return false;
    entry.sub_menu = info->hSubMenu;
  }
  if ((info->fMask & MIIM_DATA) != 0) entry.data = info->dwItemData;
  if ((info->fMask & MIIM_STRING) != 0 && info->dwTypeData != nullptr)
    entry.label = info->dwTypeData;
  size_t at = menu->items.size();
  if (by_position) {
    at = std::min<size_t>(item, at);
  } else {
    // An id that no item has leaves the place at the end, so the entry is appended.
    for (size_t i = 0; i < menu->items.size(); ++i)
      if (menu->items[i].id == item) at = i;
  }
  menu->items.insert(menu->items.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
  return true;
}

int GetMenuItemCount(HMENU menu) { return IsMenu(menu) ? static_cast<int>(menu->items.size()) : -1; }

bool GetMenuItemInfoW(HMENU menu, UINT item, bool by_position, MENUITEMINFOW* x_info) {
  const ZnMenuItem* entry = ItemOf(menu, item, by_position);
  if (entry == nullptr || x_info == nullptr) return false;
  if ((x_info->fMask & MIIM_FTYPE) != 0) x_info->fType = entry->type;
  if ((x_info->fMask & MIIM_STATE) != 0) x_info->fState = entry->state;
  if ((x_info->fMask & MIIM_ID) != 0) x_info->wID = entry->id;
  if ((x_info->fMask & MIIM_SUBMENU) != 0) x_info->hSubMenu = entry->sub_menu;
  if ((x_info->fMask & MIIM_DATA) != 0) x_info->dwItemData = entry->data;
  if ((x_info->fMask & MIIM_STRING) != 0) {
    if (x_info->dwTypeData != nullptr && x_info->cch > 0) {
      // One unit is kept for the zero: a label of ten units with cch 5 copies four, and cch comes
      // back as 10, which tells the caller that the text was cut.
      const size_t count = std::min<size_t>(entry->label.size(), x_info->cch - 1);
      std::copy(entry->label.begin(), entry->label.begin() + static_cast<ptrdiff_t>(count), x_info->dwTypeData);
      x_info->dwTypeData[count] = 0;
    }
    x_info->cch = static_cast<UINT>(entry->label.size());
  }
  return true;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND, const RECT*) {
  if (!IsMenu(menu) || !ZnDesktopIsOpen() || g_tracker != nullptr) return 0;
  Tracker tracker;
  tracker.right_button = (flags & TPM_RIGHTBUTTON) != 0;
  GetCursorPos(&tracker.opened_at);
  g_tracker = &tracker;
  if (OpenLevel(&tracker, menu, x, y)) {
    // The menus take the mouse wherever it goes: a press outside them ends
    // the menu.
    HWND captured = GetCapture();
    SetCapture(tracker.levels.front().window);
    while (!tracker.done && ZnDesktopIsOpen()) {
      MSG message;
      while (!tracker.done && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (Take(&tracker, message)) continue;
        DispatchMessageW(&message);
      }
      // The 50 ms limit makes the loop check again that the desktop is open even when no input
      // comes.
      if (!tracker.done) MsgWaitForMultipleObjects(0, nullptr, false, 50, QS_ALLINPUT);
    }
    if (ZnDesktopIsOpen()) {
      ReleaseCapture();
      // Dispatched messages may have destroyed the window that held the capture before, so it is
      // checked first.
      if (captured != nullptr && IsWindow(captured)) SetCapture(captured);
    }
  }
  if (ZnDesktopIsOpen()) CloseLevelsAfter(&tracker, 0);
  g_tracker = nullptr;
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<int>(tracker.chosen);
  return tracker.chosen != 0 ? 1 : 0;
}

int ZnDesktopShownMenus(HWND* r_windows, int capacity) {
  if (g_tracker == nullptr) return 0;
  int count = 0;
  for (const Level& level : g_tracker->levels) {
    // At most capacity handles are written, but the count covers all open levels, so a null array
    // serves to ask for the size.
    if (count < capacity && r_windows != nullptr) r_windows[count] = level.window;
    count += 1;
  }
  return count;
}
