// The status icon: its menu text, tool tip and mouse notices, and the
// screen's configuration of it.
#include "windows/status_icon.h"

#include <algorithm>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "winapi/menus.h"
#include "winapi/notify_icon.h"
#include "windows/win32_screen.h"

namespace {

constexpr ZnChar kLineFeed = u'\n';
constexpr ZnChar kTab = u'\t';
constexpr ZnChar kBar = u'|';
constexpr ZnChar kOpening = u'(';

ZnStatusMenuItem ReadLine(const ZnChar* line, size_t length, uint32_t id) {
  ZnStatusMenuItem item;
  item.id = id;
  size_t at = 0;
  while (at < length && line[at] == kTab) at += 1;
  item.depth = static_cast<uint32_t>(at);
  const ZnChar* bar = std::find(line + at, line + length, kBar);
  item.label.assign(line + at, bar);
  std::u16string tag;
  if (bar != line + length) tag.assign(bar + 1, line + length);
  item.disabled = !item.label.empty() && item.label[0] == kOpening &&
                  (item.label.size() < 2 || item.label[1] != kOpening);
  item.separator = item.label == u"-";
  item.data = tag.empty() ? item.label : tag;
  return item;
}

// Gives each item the item whose sub-menu holds it: an item followed by a
// deeper one holds that one and every later item at least as deep as it.
// The walk keeps its open menus on a list of its own, not on the stack.
void Nest(std::vector<ZnStatusMenuItem>* x_items) {
  std::vector<ZnStatusMenuItem>& items = *x_items;
  struct OpenMenu {
    int32_t holder;
    size_t end;
  };
  std::vector<OpenMenu> open = {{-1, items.size()}};
  size_t at = 0;
  while (!open.empty()) {
    const OpenMenu menu = open.back();
    if (at >= menu.end) {
      open.pop_back();
      continue;
    }
    items[at].parent = menu.holder;
    const size_t next = at + 1;
    if (next < menu.end && items[next].depth > items[at].depth) {
      size_t end = next;
      while (end < menu.end && items[end].depth >= items[next].depth) end += 1;
      open.push_back({static_cast<int32_t>(at), end});
    }
    at = next;
  }
}

}  // namespace

ZnStatusMenu ZnStatusMenuRead(const ZnChar* text, uint32_t length) {
  ZnStatusMenu menu;
  if (text == nullptr) return menu;
  size_t start = 0;
  while (start < length) {
    const ZnChar* end = std::find(text + start, text + length, kLineFeed);
    const size_t line_length = static_cast<size_t>(end - (text + start));
    menu.items.push_back(ReadLine(text + start, line_length, static_cast<uint32_t>(menu.items.size() + 1)));
    start += line_length + 1;
  }
  Nest(&menu.items);
  return menu;
}

std::vector<uint32_t> ZnStatusMenu::ItemsOf(int32_t parent) const {
  std::vector<uint32_t> found;
  for (uint32_t i = 0; i < items.size(); i += 1) {
    if (items[i].parent == parent) found.push_back(i);
  }
  return found;
}

bool ZnStatusMenu::PathOf(uint32_t id, std::u16string* r_path) const {
  if (id == 0 || id > items.size()) return false;
  std::vector<int32_t> chain;
  for (int32_t at = static_cast<int32_t>(id - 1); at >= 0; at = items[at].parent) chain.push_back(at);
  std::u16string path;
  for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
    if (!path.empty() || at != chain.rbegin()) path.push_back(kBar);
    path.append(items[*at].data);
  }
  *r_path = std::move(path);
  return true;
}

std::u16string ZnStatusIconToolTip(const ZnChar* text, uint32_t length) {
  if (text == nullptr) return {};
  return std::u16string(text, std::min(length, kZnStatusIconToolTipMaximum));
}

ZnStatusIconNotice ZnStatusIconMouse::Translate(UINT message, bool has_menu) {
  ZnStatusIconNotice notice;
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case kZnStatusIconBalloonClick:
      if (after_double_click_) {
        after_double_click_ = false;
        return notice;
      }
      notice.kind = ZnStatusIconNotice::kClick;
      notice.button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 3;
      return notice;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      after_double_click_ = true;
      notice.kind = ZnStatusIconNotice::kDoubleClick;
      notice.button = message == WM_LBUTTONDBLCLK ? 1 : message == WM_RBUTTONDBLCLK ? 2 : 3;
      return notice;
    case WM_RBUTTONDOWN:
      if (has_menu) notice.kind = ZnStatusIconNotice::kMenu;
      return notice;
    default:
      return notice;
  }
}

HMENU ZnStatusMenuBuild(const ZnStatusMenu& menu) {
  const size_t count = menu.items.size();
  // The pop-up of each level: [0] the top, [i + 1] the sub-menu of item i.
  std::vector<HMENU> levels(count + 1, nullptr);
  levels[0] = CreatePopupMenu();
  if (levels[0] == nullptr) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    const int32_t parent = menu.items[i].parent;
    if (parent >= 0 && levels[size_t(parent) + 1] == nullptr) {
      levels[size_t(parent) + 1] = CreatePopupMenu();
      if (levels[size_t(parent) + 1] == nullptr) break;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const ZnStatusMenuItem& item = menu.items[i];
    HMENU into = levels[size_t(item.parent + 1)];
    if (into == nullptr) continue;
    std::u16string label = item.label;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.fType = item.separator ? MFT_SEPARATOR : MFT_STRING;
    info.fState = item.disabled ? MFS_DISABLED | MFS_GRAYED : 0;
    info.wID = item.id;
    info.hSubMenu = levels[i + 1];
    info.dwTypeData = label.data();
    InsertMenuItemW(into, static_cast<UINT>(GetMenuItemCount(into)), true, &info);
  }
  return levels[0];
}

uint32_t ZnStatusMenuTrack(const ZnStatusMenu& menu) {
  HMENU popup = ZnStatusMenuBuild(menu);
  if (popup == nullptr) return 0;
  POINT at = {0, 0};
  GetCursorPos(&at);
  const int picked = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, nullptr,
                                    nullptr);
  DestroyMenu(popup);
  return picked > 0 ? static_cast<uint32_t>(picked) : 0;
}

namespace {

std::u16string CharsOf(ZnStringRef string) {
  if (string == nullptr) return {};
  std::u16string chars(ZnStringGetLength(string), u'\0');
  if (!chars.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(chars.size()), chars.data());
  return chars;
}

// The current card of the default stack, while there is one.
ZnObjectBase* DefaultCard() {
  ZnObjectBase* stack = Zndefaultstack.Get();
  return stack == nullptr ? nullptr : stack->GetCard(0);
}

}  // namespace

// The icon of an image among the loaded stacks, made as its cursor is
// (a 32-bit alpha bitmap with a mask); null for an id of no image or an
// image that makes no icon. The record goes back through FreeCursor.
ZnCursorRecord* ZnWin32Screen::CreateIconFromImageId(uint32_t image_id) {
  ZnObjectBase* image = ZnEngineObjectsFindImageById(image_id);
  if (image == nullptr) return nullptr;
  ZnCursorRecord* made = ZnEngineObjectsMakeImageCursor(image);
  if (made != nullptr && (made->kind != 2 || made->value == 0)) {
    FreeCursor(made);
    made = nullptr;
  }
  return made;
}

void ZnWin32Screen::ConfigureStatusIcon(uint32_t icon, ZnStringRef menu_text, ZnStringRef tool_tip) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = dummy_window_;
  data.uID = 1;
  ZnCursorRecord* made = icon != 0 ? CreateIconFromImageId(icon) : nullptr;
  status_menu_.items.clear();
  if (made == nullptr) {
    // No icon (or none that could be made): the icon goes.
    Shell_NotifyIconW(NIM_DELETE, &data);
    status_icon_shown_ = false;
    status_tool_tip_.clear();
    return;
  }
  const std::u16string tip = CharsOf(tool_tip);
  status_tool_tip_ = ZnStatusIconToolTip(tip.data(), static_cast<uint32_t>(tip.size()));
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kZnStatusIconCallbackMessage;
  data.hIcon = reinterpret_cast<HICON>(made->value);
  std::copy(status_tool_tip_.begin(), status_tool_tip_.end(), data.szTip);
  data.szTip[status_tool_tip_.size()] = 0;
  // Failures of the notification area are let go: the icon counts as shown.
  Shell_NotifyIconW(status_icon_shown_ ? NIM_MODIFY : NIM_ADD, &data);
  // The notification area keeps its own copy of the icon's pixels.
  FreeCursor(made);
  const std::u16string menu = CharsOf(menu_text);
  if (!menu.empty()) status_menu_ = ZnStatusMenuRead(menu.data(), static_cast<uint32_t>(menu.size()));
  status_icon_shown_ = true;
}

void ZnWin32Screen::HandleStatusIconMessage(UINT message) {
  const ZnStatusIconNotice notice = status_mouse_.Translate(message, !status_menu_.items.empty());
  if (notice.kind == ZnStatusIconNotice::kNothing) return;
  ZnObjectBase* card = DefaultCard();
  if (card == nullptr) return;
  switch (notice.kind) {
    case ZnStatusIconNotice::kClick:
      card->SendMessageWithNumber(Znstatusiconclickname, notice.button);
      return;
    case ZnStatusIconNotice::kDoubleClick:
      card->SendMessageWithNumber(Znstatusicondoubleclickname, notice.button);
      return;
    case ZnStatusIconNotice::kMenu:
      break;
    case ZnStatusIconNotice::kNothing:
      return;
  }
  card->SendMessage(Znstatusiconmenuopeningname);
  // The handler may have changed the menu or the default stack.
  const uint32_t picked =
      status_menu_tracker_ != nullptr ? status_menu_tracker_(status_menu_) : ZnStatusMenuTrack(status_menu_);
  std::u16string path;
  card = DefaultCard();
  if (picked == 0 || card == nullptr || !status_menu_.PathOf(picked, &path)) return;
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithChars(path.data(), static_cast<uint32_t>(path.size()), &text)) return;
  card->SendMessageWithValue(Znstatusiconmenupickname, text);
  ZnValueRelease(text);
}
