// Tabbed buttons: the lines of the menu text are the tabs, laid out left to
// right from two pixels inside the button, each as wide as its text (without
// a leading "(") and a margin; the current tab is the menu history. A press
// on a tab chooses it, or, when tabs are native, the release on the tab that
// was pressed.
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/font.h"
#include "objects/looks.h"

namespace {

constexpr uint32_t kToolPointer = 16;
constexpr int32_t kTabRowExtra = 8;
constexpr int32_t kTabMargin = 12;
constexpr int32_t kNoTab = -1;

// The tab pressed last (one press at a time).
int32_t g_pressed_tab = kNoTab;

std::vector<std::u16string> Tabs(ZnStringRef menu_string) {
  const std::u16string text = ZnStringToUnits(menu_string);
  std::vector<std::u16string> tabs;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    tabs.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return tabs;
}

bool IsDisabledTab(const std::u16string& tab) { return !tab.empty() && tab[0] == u'('; }

}  // namespace

bool ZnButton::UsesNativeTabs() const { return Znlookandfeel == kLookMacintosh; }

int32_t ZnButton::TabWidth(ZnFont* font, const std::u16string& tab) const {
  const int32_t margin =
      UsesNativeTabs() ? static_cast<int32_t>(2 * (ZnFontGetAscent(font) + 10) / 3) + 7 : kTabMargin;
  ZnStringRef text = ZnStringFromUnits(IsDisabledTab(tab) ? tab.substr(1) : tab);
  if (text == nullptr) return margin;
  const ZnGAffineTransform identity = {1, 0, 0, 1, 0, 0};
  const int32_t width = ZnFontMeasureText(font, text, identity);
  ZnValueRelease(text);
  return margin + width;
}

int32_t ZnButton::TabAtPoint(int32_t left) {
  if (!IsPointerInside()) return kNoTab;
  const std::vector<std::u16string> tabs = Tabs(menu_string_);
  ZnFont* font = CopyFontHandle();
  int32_t right = left;
  int32_t found = static_cast<int32_t>(tabs.size());
  for (size_t i = 0; i < tabs.size(); ++i) {
    right += TabWidth(font, tabs[i]);
    if (right > GetMouseX()) {
      found = static_cast<int32_t>(i);
      break;
    }
  }
  ZnFontRelease(font);
  return found;
}

bool ZnButton::IntersectsRect(const ZnRectangle& rect) {
  if (!IsMenuButton() || menu_mode_ != kZnMenuModeTabbed || GetEffectiveTool() == kToolPointer)
    return ZnControl::IntersectsRect(rect);
  if (!IsShownForMouse()) return false;
  ZnFont* font = CopyFontHandle();
  const auto row = static_cast<int32_t>(ZnFontGetAscent(font)) + kTabRowExtra;
  ZnFontRelease(font);
  ZnRectangle tabs = GetRect();
  if (row < tabs.height) tabs.height = static_cast<uint16_t>(row);
  const ZnRectangle overlap = ZnRectangleIntersect(rect, tabs);
  return overlap.width != 0 && overlap.height != 0;
}

void ZnButton::ChooseTab(int32_t tab) {
  const std::vector<std::u16string> tabs = Tabs(menu_string_);
  if (tab < 0 || tab >= static_cast<int32_t>(tabs.size()) || tab + 1 == menu_history_ ||
      IsDisabledTab(tabs[static_cast<size_t>(tab)]))
    return;
  const uint16_t old = menu_history_;
  // The press is under way, so the setter sends no pick of its own.
  SetMenuHistory(static_cast<uint16_t>(tab + 1));
  RedrawAllIfOpen();
  ZnStringRef pick = ZnStringFromUnits(tabs[static_cast<size_t>(tab)]);
  ZnStringRef before = ZnStringFromUnits(old >= 1 && old <= tabs.size() ? tabs[old - 1u] : std::u16string());
  if (pick != nullptr && before != nullptr) SendMenuPickWithOld(pick, before);
  if (pick != nullptr) ZnValueRelease(pick);
  if (before != nullptr) ZnValueRelease(before);
}

void ZnButton::PressTab() {
  g_pressed_tab = kNoTab;
  if (ZnStringIsEmpty(menu_string_)) return;
  g_pressed_tab = TabAtPoint(GetRect().x + 2);
  if (UsesNativeTabs()) {
    RedrawAllIfOpen();
    return;
  }
  ChooseTab(g_pressed_tab);
}

void ZnButton::ReleaseTab() {
  if (!UsesNativeTabs() || ZnStringIsEmpty(menu_string_)) return;
  const int32_t tab = TabAtPoint(GetRect().x + 2);
  if (tab == g_pressed_tab) ChooseTab(tab);
}
