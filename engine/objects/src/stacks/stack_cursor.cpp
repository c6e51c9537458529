// The cursor of a stack's window: chosen by the tool in effect, replaced by
// the cursor a script locked, and handed to the screen when it changed.
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include "objects/image.h"
#include "objects/stack.h"

namespace {

// Tools with cursors of their own.
enum : uint32_t {
  kToolBrowse = 1,
  kToolHelp = 10,
  kToolPointer = 16,
  kToolBrowser = 23,
};

// Numbers of the engine's cursor table.
enum : uint32_t {
  kCursorPointer = 1,
  kCursorCross = 7,
  kCursorArrow = 8,
  kCursorBusy = 14,
  kCursorHelp = 15,
};

ZnCursorRecord* TableCursor(uint32_t number) {
  return number < kZnCursorCount ? static_cast<ZnCursorRecord*>(Zncursors[number]) : nullptr;
}

// The cursor a script locked: a number of the table, or above it the
// cursor made from the image of that id when it was set.
ZnCursorRecord* LockedCursor() {
  if (Znscriptcursor < kZnCursorCount) return TableCursor(Znscriptcursor);
  return ZnImageGetPrimaryCursor();
}

}  // namespace

ZnCursorRecord* ZnStack::ChooseCursor() const {
  switch (GetEffectiveTool(nullptr)) {
    case kToolBrowse:
    case kToolBrowser:
      return TableCursor(Znbusycursor ? kCursorBusy : kCursorArrow);
    case kToolHelp:
      return TableCursor(kCursorHelp);
    case kToolPointer:
      return TableCursor(kCursorPointer);
    default:
      return TableCursor(kCursorCross);
  }
}

void ZnStack::ResetCursor(bool force) { SetCursor(ChooseCursor(), force); }

void ZnStack::SetCursor(ZnCursorRecord* cursor, bool force) {
  if (window_ == nullptr || Znscreen == nullptr) return;
  ZnCursorRecord* used = cursor;
  if (Znlockcursor || Znscriptcursor != 0) {
    if (ZnCursorRecord* locked = LockedCursor()) used = locked;
  }
  if (!force && used == cursor_) return;
  cursor_ = used;
  Znscreen->SetCursor(window_, used);
}
