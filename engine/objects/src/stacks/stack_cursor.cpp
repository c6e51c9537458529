// The cursor a stack's window shows: the one the tool in effect names, the
// text cursor while a field's text lies under the pointer, the busy cursor
// while the engine is busy; the default cursor a script set stands in for
// them, and a script's locked cursor (a number of the table or a cursor
// made from an image) stands in front of them all.
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include "objects/image.h"
#include "objects/stack.h"

namespace {

// The engine's cursor numbers.
constexpr uint32_t kCursorArrow = 1;
constexpr uint32_t kCursorBrush = 2;
constexpr uint32_t kCursorBucket = 3;
constexpr uint32_t kCursorDropper = 4;
constexpr uint32_t kCursorEraser = 5;
constexpr uint32_t kCursorBusy = 6;
constexpr uint32_t kCursorCross = 7;
constexpr uint32_t kCursorText = 9;
constexpr uint32_t kCursorPencil = 10;
constexpr uint32_t kCursorPointer = 11;
constexpr uint32_t kCursorSpray = 12;
constexpr uint32_t kCursorHelp = 15;

// Tool numbers.
constexpr uint32_t kToolBrowse = 1, kToolBrush = 2, kToolBucket = 3, kToolDropper = 6, kToolEraser = 7,
                   kToolHelp = 10, kToolPencil = 15, kToolPointer = 16, kToolBrowser = 23, kToolSpray = 25;

ZnCursorRecord* Standard(uint32_t number) {
  return number < kZnCursorCount ? static_cast<ZnCursorRecord*>(Zncursors[number]) : nullptr;
}

// The cursor a script locked: a number of the table, or above it the
// cursor made from the image of that id when it was set.
ZnCursorRecord* LockedCursor() {
  if (Znscriptcursor < kZnCursorCount) return Standard(Znscriptcursor);
  return ZnImageGetPrimaryCursor();
}

}  // namespace

ZnCursorRecord* ZnStack::ChooseCursor() const {
  uint32_t number = kCursorCross;
  switch (GetEffectiveTool(nullptr)) {
    case kToolBrowse:
    case kToolBrowser:
      number = Znbusycursor ? kCursorBusy : text_cursors_ > 0 ? kCursorText : kCursorArrow;
      break;
    case kToolBrush: number = kCursorBrush; break;
    case kToolBucket: number = kCursorBucket; break;
    case kToolDropper: number = kCursorDropper; break;
    case kToolEraser: number = kCursorEraser; break;
    case kToolHelp: number = kCursorHelp; break;
    case kToolPencil: number = kCursorPencil; break;
    case kToolPointer: number = kCursorPointer; break;
    case kToolSpray: number = kCursorSpray; break;
    default: break;
  }
  return Standard(number);
}

void ZnStack::SetCursor(ZnCursorRecord* cursor, bool force) {
  if (window_ == nullptr || Znscreen == nullptr) return;
  ZnCursorRecord* used = cursor;
  ZnCursorRecord* locked = Znlockcursor ? LockedCursor() : nullptr;
  if (locked != nullptr) {
    used = locked;
  } else if (Zndefaultcursor != nullptr) {
    used = static_cast<ZnCursorRecord*>(Zndefaultcursor);
  }
  if (!force && used == cursor_) return;
  cursor_ = used;
  Znscreen->SetCursor(window_, used);
}

void ZnStack::ForgetStandardCursor() {
  for (void* entry : Zncursors)
    if (entry != nullptr && entry == cursor_) cursor_ = nullptr;
}

void ZnStack::BeginTextCursor() {
  text_cursors_ += 1;
  if (IsOpen()) ResetCursor(false);
}

void ZnStack::EndTextCursor() {
  if (text_cursors_ > 0) text_cursors_ -= 1;
  if (IsOpen()) ResetCursor(false);
}
