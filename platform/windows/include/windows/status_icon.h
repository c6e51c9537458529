// The status icon's parts that need no desktop: the pop-up menu read from
// the menu text, the path a pick reports, the tool tip's cut and what each
// mouse notice of the icon sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "winapi/user.h"

// One line of the menu text. Items stand in text order (the id is the
// position plus 1); each names the item whose sub-menu holds it, so no walk
// of the tree needs to recurse however deep the text nests.
struct ZnStatusMenuItem {
  uint32_t id = 0;
  // The number of leading tabs.
  uint32_t depth = 0;
  bool disabled = false;
  // A label that is exactly "-".
  bool separator = false;
  std::u16string label;
  // What a pick reports: the tag, or the label when the tag is empty.
  std::u16string data;
  // The index of the item holding this one's menu, -1 at the top.
  int32_t parent = -1;
};

struct ZnStatusMenu {
  std::vector<ZnStatusMenuItem> items;
  // The indices of one menu's items, in order (parent -1: the top menu).
  std::vector<uint32_t> ItemsOf(int32_t parent) const;
  // The pick path of the item with the id: the data of each item holding
  // a menu above it, then its own, joined by "|". False for an id of no
  // item.
  bool PathOf(uint32_t id, std::u16string* r_path) const;
};

// Reads the menu text: one item a line feed-separated line (a last line
// feed adds none); leading tabs give the depth, the label runs to the
// line's first "|" and the tag from there to the line's end; a label
// starting with one "(" (not two) is disabled and keeps it. An item deeper
// than the one before it starts that item's sub-menu, which takes every
// following item at least as deep as its first.
ZnStatusMenu ZnStatusMenuRead(const ZnChar* text, uint32_t length);

// The menu as pop-up menus of the desktop: one a level, each item with its
// id, its label (a separator for "-"), greyed when disabled and holding its
// sub-menu; null when it cannot be made. DestroyMenu frees it all.
HMENU ZnStatusMenuBuild(const ZnStatusMenu& menu);
// Shows the menu at the pointer and answers the id of the item chosen (0
// for none).
uint32_t ZnStatusMenuTrack(const ZnStatusMenu& menu);

// The tool tip as the notification area takes it: its first 127 units.
constexpr uint32_t kZnStatusIconToolTipMaximum = 127;
std::u16string ZnStatusIconToolTip(const ZnChar* text, uint32_t length);

// The notification message the icon sends its owner window.
constexpr UINT kZnStatusIconCallbackMessage = WM_USER + 1;
// A click on the icon's balloon.
constexpr UINT kZnStatusIconBalloonClick = WM_USER + 5;

// What one mouse notice of the icon asks for.
struct ZnStatusIconNotice {
  enum Kind { kNothing, kClick, kDoubleClick, kMenu };
  Kind kind = kNothing;
  // 1 left, 2 right, 3 middle (and the balloon).
  int32_t button = 0;
};

// Turns the icon's mouse notices into what they send. The button-up that
// follows a double-click sends nothing.
class ZnStatusIconMouse {
 public:
  ZnStatusIconNotice Translate(UINT message, bool has_menu);

 private:
  bool after_double_click_ = false;
};
