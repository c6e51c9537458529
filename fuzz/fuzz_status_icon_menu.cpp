// The status icon's menu text: each byte pair of the input is one UTF-16
// unit. Every item stays inside its line, ids follow the lines, each item's
// menu is held by an earlier, shallower item, a pick path is the holders'
// data and the item's own joined by bars, and the tool tip is cut to 127
// units.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "windows/status_icon.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); i += 1) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const uint32_t length = static_cast<uint32_t>(text.size());
  const ZnStatusMenu menu = ZnStatusMenuRead(text.data(), length);

  size_t lines = 0;
  for (size_t start = 0; start < text.size(); lines += 1) {
    const size_t end = text.find(u'\n', start);
    start = end == std::u16string::npos ? text.size() : end + 1;
  }
  FuzzCheck(menu.items.size() == lines, "one item a line");

  size_t used = 0;
  for (uint32_t i = 0; i < menu.items.size(); i += 1) {
    const ZnStatusMenuItem& item = menu.items[i];
    FuzzCheck(item.id == i + 1, "ids follow the lines");
    used += item.depth + item.label.size();
    FuzzCheck(used <= length, "tabs and labels stay inside the text");
    FuzzCheck(item.data.size() <= length, "the data stays inside the text");
    FuzzCheck(item.label.find(u'\n') == std::u16string::npos && item.label.find(u'|') == std::u16string::npos,
              "a label stops at the line's end and its first bar");
    FuzzCheck(item.parent < static_cast<int32_t>(i), "an item's menu is held by an earlier item");
    if (item.parent >= 0) {
      FuzzCheck(menu.items[item.parent].depth < item.depth, "a sub-menu is deeper than its holder");
    }
    std::u16string path;
    FuzzCheck(menu.PathOf(item.id, &path), "every item has a path");
    FuzzCheck(path.size() >= item.data.size() && path.compare(path.size() - item.data.size(), std::u16string::npos,
                                                              item.data) == 0,
              "a path ends in the item's data");
  }
  std::u16string unused;
  FuzzCheck(!menu.PathOf(0, &unused) && !menu.PathOf(static_cast<uint32_t>(menu.items.size() + 1), &unused),
            "ids outside the menu have no path");
  FuzzCheck(menu.items.empty() || (menu.items[0].parent == -1 && menu.ItemsOf(-1).front() == 0),
            "the first item stands in the top menu");

  const std::u16string tip = ZnStatusIconToolTip(text.data(), length);
  FuzzCheck(tip.size() <= kZnStatusIconToolTipMaximum && text.compare(0, tip.size(), tip) == 0,
            "the tool tip is the text's first 127 units at most");
  return 0;
}
