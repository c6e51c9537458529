// Edit mode under the pointer tool: a press selects the control (shift
// adds it to the selection or takes it out), a drag moves the selection,
// and a press on one of the eight handles resizes the control, snapped to
// the grid, keeping its ratio with shift, square with option, mirrored
// about its centre while "centered" is set, flipping when an edge is
// dragged across the other one. The release ends the drag with its
// message and its undo record.
#include <algorithm>
#include <cmath>
#include <new>

#include "editing/control_undo_records.h"
#include "editing/create_drag.h"
#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/looks.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "runtime/interface_settings.h"

// Height divided by width of the control when a resize starts, so 200 by 100 gives 0.5.
// EditModeMouseDown sets it and ResizeToPoint reads it while shift is held; zero stands for a
// control that had no width.
double Znresizeaspect = 1.0;

namespace {

constexpr uint32_t kToolPointer = 16;
// The change watch hears when a resize begins and ends.
constexpr uint32_t kChangeResizeStarted = 2;
constexpr uint32_t kChangeResizeEnded = 4;
constexpr uint16_t kShift = 0x1, kControl = 0x2, kOption = 0x4;

// The tools under which MouseUp may still finish an edit drag. The values are not one range, so
// each is tested by itself: 9 and 11 count, 10 does not.
bool IsCreationTool(uint32_t tool) {
  return tool == 4 || tool == 8 || tool == 9 || tool == 11 || tool == 21 || tool == 22;
}

// Clamps before narrowing, since a bare cast would wrap: 40000 becomes 32767 here, not -25536.
// Extent does the same for sizes, where a negative value becomes 0.
int16_t Coordinate(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }
uint16_t Extent(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 65535)); }

// ZnUtilSnapToGrid changes a 16-bit value in place, so the wide value is clamped first.
int32_t Snapped(int64_t value) {
  int16_t coordinate = Coordinate(value);
  ZnUtilSnapToGrid(&coordinate);
  return coordinate;
}

// The edges that each handle drags, row by row from the top-left.
constexpr uint16_t kHandleEdges[8] = {
    kZnControlStateResizeLeft | kZnControlStateResizeTop,    kZnControlStateResizeTop,
    kZnControlStateResizeRight | kZnControlStateResizeTop,   kZnControlStateResizeLeft,
    kZnControlStateResizeRight,                              kZnControlStateResizeLeft | kZnControlStateResizeBottom,
    kZnControlStateResizeBottom,                             kZnControlStateResizeRight | kZnControlStateResizeBottom,
};

}  // namespace

// Does nothing by default. ResizeToPoint calls it when the left and right edges change places,
// before the new state bits and the new rect are set, so GetState and GetRect still give the old
// ones during the call. FlipVertical is its counterpart for top and bottom.
void ZnControl::FlipHorizontal() {}

void ZnControl::FlipVertical() {}

bool ZnControl::CanMove() const { return (GetFlags() & kZnControlFlagLockLocation) == 0; }

// ---- Handles -------------------------------------------------------------------------------

uint16_t ZnControl::HandleEdgesAt(int32_t x, int32_t y) const {
  ZnRectangle handles[8];
  GetHandleRects(GetRect(), handles);
  // The bottom-right handle wins where small controls' handles overlap.
  for (int index = 7; index >= 0; --index) {
    const ZnRectangle& handle = handles[index];
    // Each handle answers one pixel beyond its rectangle on every side: a handle at x 10 with
    // width 6 takes x from 9 to 16.
    if (x >= handle.x - 1 && x < handle.x + int32_t{handle.width} + 1 && y >= handle.y - 1 &&
        y < handle.y + int32_t{handle.height} + 1)
      return kHandleEdges[index];
  }
  // No edge bits means that the point is on no handle, which the press treats as a grab of the
  // control's body.
  return 0;
}

// Besides finding the edges, this records how far the pointer is from each grabbed edge, so that
// ResizeToPoint can keep that gap and the edge does not jump to the pointer. With x 100 and width
// 50, a press at 148 on the right edge stores 2, and moving to 170 puts the edge at 172 before
// snapping.
uint16_t ZnControl::HitTestHandles(int32_t x, int32_t y) {
  // A control locked in place offers no handles, so a press on one is handled like a press on its
  // body.
  if (!CanMove()) return 0;
  const uint16_t edges = HandleEdgesAt(x, y);
  const ZnRectangle& rect = GetRect();
  if ((edges & kZnControlStateResizeTop) != 0) Zndragoffsety = Coordinate(int64_t{y} - rect.y);
  if ((edges & kZnControlStateResizeBottom) != 0) Zndragoffsety = Coordinate(int64_t{rect.y} + rect.height - y);
  if ((edges & kZnControlStateResizeLeft) != 0) Zndragoffsetx = Coordinate(int64_t{x} - rect.x);
  if ((edges & kZnControlStateResizeRight) != 0) Zndragoffsetx = Coordinate(int64_t{rect.x} + rect.width - x);
  return edges;
}

// ---- Pressing and releasing ----------------------------------------------------------------

bool ZnControl::MouseDown(uint32_t button) {
  // Only button 1 under the pointer tool edits; other presses take the ordinary object path.
  if (button != 1 || GetEffectiveTool() != kToolPointer) return ZnObject::MouseDown(button);
  SetStateBits(true, kZnObjectStateMousePressed);
  EditModeMouseDown(true);
  return true;
}

bool ZnControl::MouseUp(uint32_t button, uint32_t release) {
  // A control being created ends its drag under its creation tool.
  const uint32_t tool = GetEffectiveTool();
  // A creation tool counts only while an edit drag is under way; otherwise its release is an
  // ordinary mouse up.
  const bool editing = tool == kToolPointer || (IsCreationTool(tool) && (GetState() & kZnControlStateEditDragMask) != 0);
  if (button != 1 || !editing) return ZnObject::MouseUp(button, release);
  SetStateBits(false, kZnObjectStateMousePressed);
  EndEditDrag(true, release != 0);
  return true;
}

// Handlers and focus changes run in the middle of this and may delete the control, so self is
// tested after them before any member is touched again. start_drag is false when the press belongs
// to a control being created.
void ZnControl::EditModeMouseDown(bool start_drag) {
  ZnObjectRef self;
  self.Set(this);
  const int32_t status = SendMessageWithNumber(ZnNAME("mouseDown"), 1);
  if (self.Get() == nullptr) return;
  // A handler that dealt with mouseDown normally keeps the press: nothing is selected and no drag
  // starts. An abort does not count as that, and is cleared below.
  if (status == kZnExecStatusNormal && !Znabort) return;
  Znabort = false;
  FocusOut();
  if (self.Get() == nullptr) return;
  const uint16_t edges = HitTestHandles(GetMouseX(), GetMouseY());
  SetStateBits(true, edges);
  ZnSelectionList* selection = ZnSelectionList::Get();
  const bool shift = (Znmodifiers & kShift) != 0;
  if (selection != nullptr) {
    if ((GetState() & kZnObjectStateSelected) == 0) {
      if (shift) {
        selection->Add(this, true);
      } else {
        selection->SelectOnly(this);
      }
    } else if (shift && edges == 0) {
      // Shift takes a selected control out only when its body is pressed. On a handle, shift means
      // keeping the ratio, so the selection stays and the resize goes on.
      selection->Remove(this, true);
      return;
    } else {
      selection->MoveToFront(this);
    }
  }
  if (self.Get() == nullptr) return;
  if (Znbuttonstate == 0) {
    // The button went up while the handlers ran: no drag.
    SetStateBits(false, kZnControlStateEditDragMask);
    return;
  }
  // A control being created stops here with its edge bits set, but without a moving state, an undo
  // record or a notice that a resize started.
  if (!start_drag) return;
  if (edges == 0) {
    SetStateBits(true, kZnControlStateMoving);
    const uint16_t held = Znmodifiers & (kShift | kControl | kOption);
    const bool mac_like = Znlookandfeel == kLookMacintosh;
    // The modifiers must match exactly: option alone duplicates under the Macintosh look, control
    // alone under the others. Adding shift makes it a plain move.
    const bool duplicate = mac_like ? held == kOption : held == kControl;
    if (selection != nullptr) selection->SetDragStart(GetMouseX(), GetMouseY(), duplicate);
    return;
  }
  if (ZnUndoList* undo = ZnUndoList::Get()) {
    // Earlier undo records go first, leaving the rect from before this resize as the one to return
    // to. If the record can't be allocated, the resize goes on without undo.
    undo->Clear();
    if (auto* record = new (std::nothrow) ZnControlRectRecord) {
      record->rect = GetRect();
      undo->Add(this, record);
    }
  }
  const ZnRectangle& rect = GetRect();
  Znresizeaspect = rect.width == 0 ? 0.0 : double(rect.height) / double(rect.width);
  NoteChanges(kChangeResizeStarted);
}

// Starts the control as a square of one unit at the snapped point, with the mouse set one pixel
// inside its bottom-right corner. The press then finds that handle with an offset of 1 on both
// axes, and the drag that follows sizes the control from its top-left corner.
void ZnControlBeginCreateDrag(ZnControl& control, int32_t x, int32_t y) {
  const int32_t left = Snapped(x), top = Snapped(y);
  constexpr uint16_t unit = kZnControlCreateSizeUnit;
  control.SetRect({Coordinate(left), Coordinate(top), unit, unit});
  control.SetMousePosition(left + unit - 1, top + unit - 1);
  control.SetStateBits(true, uint32_t{kZnObjectStateMousePressed} | uint32_t{kZnControlStateCreating});
  ZnObjectRef self;
  self.Set(&control);
  // The press lands on the bottom-right handle, which selects the control.
  control.EditModeMouseDown(false);
  if (self.Get() == nullptr) return;
  control.MouseMove(left, top);
}

void ZnControl::EndEditDrag(bool send_mouse_up, bool released) {
  ZnObjectRef self;
  self.Set(this);
  // Copied before the bits are cleared: the message handlers see a control that is no longer being
  // dragged, while the tests below still know which drag it was.
  const uint32_t state = GetState();
  SetStateBits(false, kZnControlStateEditDragMask);
  if ((state & kZnControlStateMoving) != 0) {
    ZnSelectionList* selection = ZnSelectionList::Get();
    // moveControl is sent only when the selection reports a move to record, so a click without a
    // drag sends none.
    if (selection != nullptr && selection->RecordMove()) SendMessage(ZnNAME("moveControl"));
  } else if ((state & kZnControlStateCreating) != 0) {
    // Tested before resizing, because creation drags the bottom-right handle and so carries resize
    // bits too; in the other order a new control would get resizeControl instead.
    SendNewMessage();
  } else if ((state & kZnControlStateResizing) != 0) {
    SendMessage(ZnNAME("resizeControl"));
  }
  if (self.Get() == nullptr) return;
  RedrawAll();
  if (send_mouse_up) {
    SendMessageWithNumber(ZnNAME(released ? "mouseRelease" : "mouseUp"), 1);
    if (self.Get() == nullptr) return;
  }
  if ((state & kZnControlStateResizing) != 0) NoteChanges(kChangeResizeEnded);
}

// ---- Resizing -------------------------------------------------------------------------------

void ZnControl::ResizeToPoint(int32_t x, int32_t y) {
  const ZnRectangle& old = GetRect();
  // Worked out in 64 bits so that sums of coordinates and sizes can't overflow; the values are
  // clamped to the rectangle's own types at the end.
  int64_t left = old.x, top = old.y, width = old.width, height = old.height;
  uint32_t edges = GetState() & kZnControlStateResizing;
  if ((edges & kZnControlStateResizeLeft) != 0) {
    const int64_t right = left + width;
    // Stops at the right edge, so the width never goes negative. With edges at 100 and 150,
    // dragging the left one to 170 gives left 150 and width 0, and the crossing test further down
    // then turns it into the right edge.
    const int64_t new_left = std::min<int64_t>(Snapped(int64_t{x} - Zndragoffsetx), right);
    left = new_left;
    width = right - new_left;
  } else if ((edges & kZnControlStateResizeRight) != 0) {
    const int64_t new_right = Snapped(int64_t{x} + Zndragoffsetx);
    width = std::max<int64_t>(new_right - left, 0);
  }
  if ((edges & kZnControlStateResizeTop) != 0) {
    const int64_t bottom = top + height;
    const int64_t new_top = std::min<int64_t>(Snapped(int64_t{y} - Zndragoffsety), bottom);
    top = new_top;
    height = bottom - new_top;
  } else if ((edges & kZnControlStateResizeBottom) != 0) {
    const int64_t new_bottom = Snapped(int64_t{y} + Zndragoffsety);
    height = std::max<int64_t>(new_bottom - top, 0);
  }
  const bool dragging_left = (edges & kZnControlStateResizeLeft) != 0;
  const bool dragging_top = (edges & kZnControlStateResizeTop) != 0;
  if ((Znmodifiers & kShift) != 0) {
    // The ratio of the rectangle when the resize began.
    const double ratio = double(height) / double(width == 0 ? 1 : width);
    const double aspect = Znresizeaspect;
    // Here ratio is that of the rectangle as dragged now, and aspect the one from the start. The
    // side that is too long is cut, so the result stays inside the dragged rectangle. With aspect
    // 0.5, 100 by 80 becomes 100 by 50, and 200 by 80 becomes 160 by 80. A zero aspect must take
    // this branch, since the other divides by it.
    if (aspect < ratio || aspect <= 0.0) {
      const int64_t kept = static_cast<int64_t>(std::trunc(aspect * double(width)));
      // When the top edge is dragged, the cut comes off the top so that the bottom edge stays put;
      // the left edge below works the same way.
      if (dragging_top) top += height - kept;
      height = kept;
    } else {
      const int64_t kept = static_cast<int64_t>(std::trunc(double(height) / aspect));
      if (dragging_left) left += width - kept;
      width = kept;
    }
  } else if ((Znmodifiers & kOption) != 0) {
    // The shorter side wins, so 120 by 80 becomes 80 by 80.
    const int64_t side = std::min(width, height);
    if (dragging_top) top += height - side;
    if (dragging_left) left += width - side;
    width = height = side;
  }
  SetMousePosition(x, y);
  // An edge dragged across the other one becomes that edge.
  if ((edges & kZnControlStateResizeRight) != 0 && x < left) {
    edges = (edges & ~uint32_t{kZnControlStateResizeRight}) | kZnControlStateResizeLeft;
    FlipHorizontal();
  } else if ((edges & kZnControlStateResizeLeft) != 0 && x > left + width) {
    edges = (edges & ~uint32_t{kZnControlStateResizeLeft}) | kZnControlStateResizeRight;
    FlipHorizontal();
  }
  if ((edges & kZnControlStateResizeBottom) != 0 && y < top) {
    edges = (edges & ~uint32_t{kZnControlStateResizeBottom}) | kZnControlStateResizeTop;
    FlipVertical();
  } else if ((edges & kZnControlStateResizeTop) != 0 && y > top + height) {
    edges = (edges & ~uint32_t{kZnControlStateResizeTop}) | kZnControlStateResizeBottom;
    FlipVertical();
  }
  // All the resize bits are cleared first so that a flipped edge replaces the old one; the next
  // move then drags the edge now under the pointer.
  SetStateBits(false, kZnControlStateResizing);
  SetStateBits(true, edges);
  if (ZnInterfaceGetPaintSettings().centered) {
    // The opposite edges move the other way, so the centre stays.
    if (left == old.x) left -= width - old.width;
    width += old.x - left;
    if (top == old.y) top -= height - old.height;
    height += old.y - top;
  }
  const ZnRectangle rect = {Coordinate(left), Coordinate(top), Extent(width), Extent(height)};
  ZnObjectRef self;
  self.Set(this);
  // Applying the rect may delete the control, so the parent group is told only if the control is
  // still there.
  ApplyNewRect(rect, true);
  if (self.Get() != nullptr) NotifyParentGroup();
}
