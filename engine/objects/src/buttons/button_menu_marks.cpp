// The marks of menu lines in a button's text: disabling a range of lines
// puts "(" before each, enabling takes it away; hiliting turns the
// unchecked marks "!n" and "!u" into the checked "!c" and "!r" (after a
// disabling "("), unhiliting turns them back.
#include <string>

#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/button_menu.h"

namespace {

// Where a line's mark would stand: after the "(" of a disabled line. A line
// that starts with "((" shows a literal "(" and is not disabled.
bool IsDisabled(const std::u16string& text, size_t at) {
  return at < text.size() && text[at] == u'(' && !(at + 1 < text.size() && text[at + 1] == u'(');
}

void EditLine(std::u16string& text, size_t at, ZnButton::MenuMark mark) {
  switch (mark) {
    case ZnButton::MenuMark::kDisable:
      // A disabled line stays as it is: a second "(" would make the first
      // a literal one and enable the line.
      if (!IsDisabled(text, at)) text.insert(at, 1, u'(');
      return;
    case ZnButton::MenuMark::kEnable:
      if (IsDisabled(text, at)) text.erase(at, 1);
      return;
    case ZnButton::MenuMark::kHilite:
    case ZnButton::MenuMark::kUnhilite: {
      const size_t bang = IsDisabled(text, at) ? at + 1 : at;
      if (bang + 1 >= text.size() || text[bang] != u'!') return;
      const bool hilite = mark == ZnButton::MenuMark::kHilite;
      char16_t& letter = text[bang + 1];
      if (letter == (hilite ? u'n' : u'c')) letter = hilite ? u'c' : u'n';
      else if (letter == (hilite ? u'u' : u'r')) letter = hilite ? u'r' : u'u';
      return;
    }
  }
}

}  // namespace

void ZnButton::MarkMenuLines(uint32_t first, uint32_t last, MenuMark mark) {
  if (first == 0 || last < first) return;
  std::u16string text = ZnStringToUnits(GetMenuString());
  uint32_t line = 1;
  for (size_t at = 0; line <= last;) {
    const size_t end = text.find(u'\n', at);
    if (line >= first) EditLine(text, at, mark);
    if (end == std::u16string::npos) break;
    // The edit may have moved the line's end.
    at = text.find(u'\n', at) + 1;
    line += 1;
  }
  ZnStringRef edited = ZnStringFromUnits(text);
  if (edited == nullptr) return;
  // The same items with new marks: the menu is built again, the choice
  // stays.
  FreeMenu(false);
  SetMenuStringRaw(edited);
  ZnValueRelease(edited);
  if (IsOpen() && !ZnStringIsEmpty(GetMenuString())) FindMenu(true);
  SyncLabelWithMenuHistory();
  RedrawAllIfOpen();
}
