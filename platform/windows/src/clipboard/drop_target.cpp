// Drags from other programs over the engine's stack windows.
#include "windows/drop_target.h"

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "engine/screen.h"
#include "engine/window_events_hooks.h"
#include "windows/desktop_clipboard.h"
#include "windows/win32_screen.h"

namespace {

// The same values as the action bits in drag_source.cpp, but here an action is compared as a
// whole, so a combination such as 3 takes the default branch of the switches below.
constexpr uint32_t kActionNone = 0;
constexpr uint32_t kActionMove = 1;
constexpr uint32_t kActionCopy = 2;
constexpr uint32_t kActionLink = 4;

// The engine's modifier word for the length of one dispatcher call.
class ModifiersDuring {
 public:
  // Znmodifiers is a global, so the old word is kept here and put back by the destructor when the
  // caller's scope ends. Copying is deleted because a second destructor would restore the word
  // again.
  explicit ModifiersDuring(uint32_t key_state) : saved_(Znmodifiers) {
    Znmodifiers = ZnWin32ModifiersOfKeyState(key_state);
  }
  ~ModifiersDuring() { Znmodifiers = saved_; }
  ModifiersDuring(const ModifiersDuring&) = delete;
  ModifiersDuring& operator=(const ModifiersDuring&) = delete;

 private:
  uint16_t saved_;
};

// Null when the window has no stack window data; the callers then answer with no effect or send no
// event.
ZnWindow RecordOf(HWND window) {
  ZnStackWindowData* data = ZnWin32Screen::StackWindowData(window);
  return data != nullptr ? data->record : nullptr;
}

// The drag board's raw clipboard, which holds the outside contents.
ZnRawClipboardBase* DragRaw() {
  // Null also when the raw clipboard is not a ZnRawClipboardBase, in which case the callers leave
  // the outside contents alone.
  if (Zndragboard == nullptr) return nullptr;
  return dynamic_cast<ZnRawClipboardBase*>(Zndragboard->GetRawClipboard());
}

// The point in the window's logical coordinates.
bool LogicalPoint(HWND window, POINT point, ZnPoint* r_point) {
  // The point comes in screen coordinates and is a local copy, so converting it in place leaves
  // the caller's value alone. On failure r_point is not written.
  if (!ScreenToClient(window, &point)) return false;
  const ZnPoint client = {static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)};
  if (Znscreen != nullptr) {
    Znscreen->ScreenToLogicalPoint(r_point, client);
  } else {
    *r_point = client;
  }
  return true;
}

class StackDropTarget final : public ZnDesktopDropTarget {
 public:
  uint32_t DragEnter(HWND window, const std::vector<std::string>& targets, uint32_t key_state, POINT,
                     uint32_t) override {
    ZnWindow record = RecordOf(window);
    if (record == nullptr) return DROPEFFECT_NONE;
    if (ZnRawClipboardBase* raw = DragRaw()) {
      // The contents are set before the enter event goes out, so that code run by the event
      // already finds the source's targets on the drag board.
      ZnRawClipboardItem* item = ZnDesktopSelectionItemCreate(raw, ZnDesktopSelection::kDrag, targets);
      raw->SetOutsideItem(item);
    }
    ModifiersDuring modifiers(key_state);
    ZnEngineWindowDragEnter(record);
    // The first real effect comes with the first move.
    return DROPEFFECT_NONE;
  }

  uint32_t DragOver(HWND window, uint32_t key_state, POINT point, uint32_t allowed) override {
    ZnWindow record = RecordOf(window);
    ZnPoint logical = {};
    if (record == nullptr || !LogicalPoint(window, point, &logical)) return DROPEFFECT_NONE;
    ModifiersDuring modifiers(key_state);
    return ZnWin32DragOverEffect(ZnEngineWindowDragMove(record, logical.x, logical.y), allowed);
  }

  void DragLeave(HWND window) override {
    // The event goes out while the contents are still set; they are withdrawn afterwards, even
    // when the window has no record.
    if (ZnWindow record = RecordOf(window)) ZnEngineWindowDragLeave(record);
    if (ZnRawClipboardBase* raw = DragRaw()) raw->SetOutsideItem(nullptr);
  }

  uint32_t Drop(HWND window, uint32_t key_state, POINT point, uint32_t allowed) override {
    ZnWindow record = RecordOf(window);
    ZnPoint logical = {};
    uint32_t effect = DROPEFFECT_NONE;
    if (record != nullptr && LogicalPoint(window, point, &logical)) {
      ModifiersDuring modifiers(key_state);
      // A move to the final point comes before the drop, because the drop call carries no
      // coordinates of its own. Both run under the same modifiers.
      ZnEngineWindowDragMove(record, logical.x, logical.y);
      effect = ZnWin32DropEffect(ZnEngineWindowDragDrop(record), allowed);
    }
    // The source's data goes with the drag.
    if (ZnRawClipboardBase* raw = DragRaw()) raw->SetOutsideItem(nullptr);
    return effect;
  }
};

}  // namespace

// Turns the engine's answer to a move into the feedback for the source. Move and link become copy
// when the source does not allow them: kActionMove with only DROPEFFECT_COPY allowed gives copy.
// An action outside the four named values passes the whole allowed mask back.
uint32_t ZnWin32DragOverEffect(uint32_t action, uint32_t allowed) {
  switch (action) {
    case kActionNone:
      return DROPEFFECT_NONE;
    case kActionMove:
      return (allowed & DROPEFFECT_MOVE) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    case kActionCopy:
      return DROPEFFECT_COPY;
    case kActionLink:
      return (allowed & DROPEFFECT_LINK) != 0 ? DROPEFFECT_LINK : DROPEFFECT_COPY;
    default:
      return allowed;
  }
}

// Reports the action taken at the drop under its own effect, without the fallback to copy that
// ZnWin32DragOverEffect makes.
uint32_t ZnWin32DropEffect(uint32_t action, uint32_t allowed) {
  switch (action) {
    case kActionNone:
      return DROPEFFECT_NONE;
    case kActionMove:
      return DROPEFFECT_MOVE;
    case kActionCopy:
      return DROPEFFECT_COPY;
    case kActionLink:
      return DROPEFFECT_LINK;
    default:
      return allowed;
  }
}

// Shift, control and alt become bits 1, 2 and 4, so shift with alt gives 5. Other key state bits,
// such as the mouse buttons, are ignored.
uint16_t ZnWin32ModifiersOfKeyState(uint32_t key_state) {
  uint16_t modifiers = 0;
  if ((key_state & MK_SHIFT_STATE) != 0) modifiers |= 1;
  if ((key_state & MK_CONTROL_STATE) != 0) modifiers |= 2;
  if ((key_state & MK_ALT_STATE) != 0) modifiers |= 4;
  return modifiers;
}

ZnDesktopDropTarget* ZnWin32StackDropTarget() {
  // One target serves every caller. It is built on the first call and holds no fields, so nothing
  // is kept per window; callers must not delete it.
  static StackDropTarget target;
  return &target;
}
