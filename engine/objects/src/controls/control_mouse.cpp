// How any control answers the mouse under the browse, help and pointer
// tools: entering and leaving ("mouseEnter", "mouseLeave"), moving
// ("mouseMove"), a release that ends elsewhere ("mouseRelease"), double
// clicks, following the mouse after "grab", the idle ticks that deliver
// "mouseWithin" and "mouseStillDown", and the routing of the mouse to the
// scrollbars that fields and groups own. Every message may delete the
// control, so each step after one checks it again.
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/scrollbar.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/tooltip.h"
#include "script/exec_context_ops.h"

// Moves come in through MouseMove, which saves the position in mouse_x_ and mouse_y_, sends the
// message and returns whether the control claims the point. The idle ticks, BeginGrab,
// MouseRelease and the scrollbar routing work from that saved position, so a move has to come
// before them. Znmousecontrol is the state shared between controls: MouseEnter leaves the previous
// control, sends its own message and only then records itself, while MouseLeave clears the record
// first and sends afterwards. Methods that go on after sending a message hold a ZnObjectRef to the
// control and stop when it has become null.
ZnObjectRef Znmousecontrol;
// Distance from the control's top left corner to the mouse at the moment of the grab. BeginGrab
// writes the pair and MouseMove subtracts it from each new position while the grabbed bit is set.
int16_t Zndragoffsetx = 0;
int16_t Zndragoffsety = 0;
// Set by MouseEnter before "dragEnter" goes out and cleared by MouseLeave after "dragLeave", so
// both handlers run while it is still filled in.
ZnObjectRef Zndragdestination;

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kPropertyLocation = 258;
constexpr uint32_t kPropertyRectangle = 263;

// Under these tools MouseMove claims a point only on a selected control or while the button is
// held; the double click methods accept button 1 under them as well.
bool IsCreationTool(uint32_t tool) {
  return tool == 4 || tool == 8 || tool == 9 || tool == 11 || tool == 21 || tool == 22;
}

// The name made here is owned here and released after the send. Nothing touches the control once
// the message has gone out, because its handler may have deleted it. If the name can't be made, no
// message is sent and the error status is returned.
int32_t SendNumber(ZnControl* control, const char* name, int32_t number) {
  ZnNameRef message = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(name),
                                   static_cast<uint32_t>(__builtin_strlen(name)), &message)) {
    ZnExecDropPendingError();
    return kZnExecStatusError;
  }
  int32_t status = control->SendMessageWithNumber(message, number);
  ZnValueRelease(message);
  return status;
}

bool DragIsOver() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch != nullptr && dispatch->IsDragOver();
}

}  // namespace

// A control without a stack counts as being under the browse tool, so the stricter browse rules
// for disabled controls apply to it.
uint32_t ZnControl::GetEffectiveTool() {
  ZnStack* stack = ZnStack::From(GetStackObject());
  return stack != nullptr ? stack->GetEffectiveTool(this) : kToolBrowse;
}

// An invisible control still answers the mouse when its stack's setting is exactly 1; any other
// value, or no stack, leaves it out of reach.
bool ZnControl::IsShownForMouse() {
  if (IsVisible(false)) return true;
  ZnStack* stack = ZnStack::From(GetStackObject());
  return stack != nullptr && stack->GetShowInvisibles() == 1;
}

// ---- Hit test ------------------------------------------------------------------------------

bool ZnControl::IntersectsRect(const ZnRectangle& rect) {
  if (!IsShownForMouse()) return false;
  const ZnRectangle overlap = ZnRectangleIntersect(rect, GetRect());
  // Both sides must overlap by at least one pixel, so rectangles that merely touch at an edge
  // don't count as a hit.
  return overlap.width != 0 && overlap.height != 0;
}

ZnControl* ZnControl::ContainsPoint(int32_t x, int32_t y) {
  if (!IsShownForMouse()) return nullptr;
  // A disabled control lets the mouse through only under the browse tool; the other tools can
  // still hit it.
  if (IsDisabled() && GetEffectiveTool() == kToolBrowse) return nullptr;
  // The point is tested as a rectangle of one pixel: a control at x 10 with width 20 is hit from
  // 10 to 29 but not at 30.
  return IntersectsRect({static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1}) ? this : nullptr;
}

// ---- Entering and leaving ------------------------------------------------------------------

void ZnControl::MouseEnter() {
  ZnObjectRef self;
  self.Set(this);
  ZnControl* current = ZnControl::From(Znmousecontrol.Get());
  // MouseLeave works on Znmousecontrol and not on the object it is called on, so this call sends
  // the leaving message to the previous control. That handler may delete this control, hence the
  // check that follows.
  if (current != nullptr && current != this) MouseLeave();
  if (self.Get() == nullptr) return;
  if (DragIsOver()) {
    // Each control the drag comes to chooses afresh; an unlocked field
    // whose script leaves the drag alone takes its text.
    Zndragaction = kZnDragActionNone;
    Zndragdestination.Set(this);
    const int32_t status = SendMessage(ZnNAME("dragEnter"));
    // Looked up through the reference and not through this, since the "dragEnter" handler may have
    // deleted the control.
    ZnField* field = ZnField::From(self.Get());
    if (status != kZnExecStatusNormal && field != nullptr && field->AcceptsTextDrop())
      field->StartDropTarget(GetMouseX(), GetMouseY());
  } else {
    SendMessage(ZnNAME("mouseEnter"));
  }
  if (self.Get() == nullptr) return;
  // The idle ticks deliver "mouseWithin" while the mouse rests here; an own
  // "idle" handler keeps them going already.
  if (ZnObjectHasHandlerInChain(this, ZnNAME("mouseWithin")) && (GetHandlerBits() & kZnHandlerBitIdle) == 0 &&
      Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("idle"), Znidlerate))
    ZnExecDropPendingError();
  // Under the browse tool the tooltip takes the control's tip.
  if (ZnTooltip* tooltip = ZnTooltipGet(); tooltip != nullptr && GetEffectiveTool() == kToolBrowse)
    tooltip->SetTip(GetTooltip());
  // Recorded last, so a control that its own entering message deleted never becomes the mouse
  // control.
  Znmousecontrol.Set(this);
}

void ZnControl::MouseLeave() {
  ZnObjectRef left;
  left.Set(Znmousecontrol.Get());
  // Cleared before a message goes out, so a MouseEnter or MouseRelease that runs during the
  // handler finds no control to leave a second time.
  Znmousecontrol.Set(nullptr);
  ZnControl* control = ZnControl::From(left.Get());
  if (DragIsOver()) {
    if (ZnField* field = ZnField::From(control)) field->EndDropTarget();
    if (control != nullptr) control->SendMessage(ZnNAME("dragLeave"));
    // Reset after "dragLeave" has been handled, and also when the control is already gone, so the
    // next control entered doesn't inherit the choice.
    Zndragaction = kZnDragActionNone;
    Zndragdestination.Set(nullptr);
  } else if (control != nullptr) {
    control->SendMessage(ZnNAME("mouseLeave"));
  }
}

// ---- Moves and releases -------------------------------------------------------------------

bool ZnControl::MouseMove(int32_t x, int32_t y) {
  if ((GetState() & kZnObjectStatePopupMenuOpen) != 0) return ZnObject::MouseMove(x, y);
  const uint32_t tool = GetEffectiveTool();
  // Returning here leaves the saved mouse position as it was, because a control that can't be hit
  // doesn't follow the mouse.
  if (!IsShownForMouse() || (IsDisabled() && tool == kToolBrowse)) return false;
  ZnObjectRef self;
  self.Set(this);
  if ((GetState() & kZnControlStateGrabbed) != 0) {
    const ZnRectangle& rect = GetRect();
    // Grabbed at x 130 with its left edge at 100, the control has an offset of 30; a mouse at 150
    // then gives a left edge of 120, and the same spot stays under the mouse.
    const auto left = static_cast<int16_t>(x - Zndragoffsetx);
    const auto top = static_cast<int16_t>(y - Zndragoffsety);
    // Saved before the rectangle changes and the message is sent, so whatever runs from those
    // steps already sees the new position.
    mouse_x_ = static_cast<int16_t>(x);
    mouse_y_ = static_cast<int16_t>(y);
    if (left != rect.x || top != rect.y) {
      SetRect({left, top, rect.width, rect.height});
      NotePropertyChanged(kPropertyLocation);
      if (self.Get() == nullptr) return true;
    }
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return true;
  }
  if ((GetState() & kZnControlStateMoving) != 0) {
    // The selection follows the mouse.
    mouse_x_ = static_cast<int16_t>(x);
    mouse_y_ = static_cast<int16_t>(y);
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->MoveTo(x, y);
    if (self.Get() == nullptr) return true;
    NotePropertyChanged(kPropertyLocation);
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return true;
  }
  if ((GetState() & kZnControlStateResizing) != 0) {
    ResizeToPoint(x, y);
    if (self.Get() == nullptr) return true;
    NotePropertyChanged(kPropertyRectangle);
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return true;
  }
  mouse_x_ = static_cast<int16_t>(x);
  mouse_y_ = static_cast<int16_t>(y);
  bool inside = IntersectsRect({static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1});
  // A selected control also holds the mouse over its handles.
  if (!inside && (GetState() & kZnObjectStateSelected) != 0 && IsShownForMouse()) inside = HandleEdgesAt(x, y) != 0;
  // Read before the message goes out, so the value returned below reflects the button as it was
  // when the move arrived, even if the handler changes the state.
  const bool pressed = (GetState() & kZnObjectStateMousePressed) != 0;
  // The control the mouse is over hears every move, and one the button
  // went down in keeps hearing them wherever the mouse goes.
  if (Znmousecontrol.Get() == this || pressed) {
    SendMessageWithNumbers(DragIsOver() ? ZnNAME("dragMove") : ZnNAME("mouseMove"), x, y);
    if (self.Get() == nullptr) return true;
  }
  if (tool == kToolBrowse || tool == kToolHelp || tool == kToolPointer) return pressed || inside;
  // Under a creation tool an unselected control leaves the point unclaimed, although it may
  // already have been sent the move above.
  if (IsCreationTool(tool)) return pressed || (inside && (GetState() & kZnObjectStateSelected) != 0);
  return false;
}

void ZnControl::MouseRelease() {
  // Only the control the mouse is over is sent messages here; another one just has its saved
  // position reset and goes on to the base class.
  if (Znmousecontrol.Get() == this) {
    ZnObjectRef self;
    self.Set(this);
    if ((GetState() & kZnObjectStateMousePressed) != 0) {
      // One last move where the mouse was seen, then the release.
      MouseMove(mouse_x_, mouse_y_);
      if (self.Get() == nullptr) return;
      // The bits are cleared after the last move, which still has to follow a grab, and before the
      // message, so its handler finds the control neither pressed nor grabbed.
      SetStateBits(false, uint32_t{kZnControlStateGrabbed} | kZnObjectStateMousePressed);
      SendMessageWithValue(ZnNAME("mouseRelease"), ZnSTR("1"));
      if (self.Get() == nullptr) return;
    } else {
      MouseLeave();
      if (self.Get() == nullptr) return;
    }
  }
  // Puts the saved position just outside the rectangle: a control at 40,60 remembers 39,59. Later
  // idle ticks then fail the hit test and send no "mouseWithin" until a new move arrives.
  mouse_x_ = static_cast<int16_t>(GetRect().x - 1);
  mouse_y_ = static_cast<int16_t>(GetRect().y - 1);
  ZnObject::MouseRelease();
}

// Button 1 is refused without a message under tools other than browse, pointer and the creation
// tools. Buttons 2 and 3 are reported whatever the tool, and other buttons are claimed silently.
bool ZnControl::MouseDoubleDown(uint32_t button) {
  const uint32_t tool = GetEffectiveTool();
  if (button == 1) {
    if (tool != kToolBrowse && tool != kToolPointer && !IsCreationTool(tool)) return false;
    SendNumber(this, "mouseDoubleDown", 1);
    return true;
  }
  if (button == 2 || button == 3) SendNumber(this, "mouseDoubleDown", static_cast<int32_t>(button));
  return true;
}

bool ZnControl::MouseDoubleUp(uint32_t button) {
  const uint32_t tool = GetEffectiveTool();
  if (button == 1) {
    if (tool != kToolBrowse && tool != kToolPointer && !IsCreationTool(tool)) return false;
    // The edit-mode drag that the first click began ends without a mouse
    // message.
    if (tool != kToolBrowse) {
      // Ending the drag can delete the control, so it is held across the call; the click still
      // counts as taken if it is gone.
      ZnObjectRef self;
      self.Set(this);
      EndEditDrag(false, false);
      if (self.Get() == nullptr) return true;
    }
    SendNumber(this, "mouseDoubleUp", 1);
    return true;
  }
  if (button == 2 || button == 3) SendNumber(this, "mouseDoubleUp", static_cast<int32_t>(button));
  return true;
}

// ---- Grab ----------------------------------------------------------------------------------

void ZnControl::BeginGrab() {
  // A grab needs a button that went down in this control, since it is the release that ends it.
  if ((GetState() & kZnObjectStateMousePressed) == 0) return;
  SetStateBits(true, kZnControlStateGrabbed);
  Zndragoffsetx = static_cast<int16_t>(mouse_x_ - GetRect().x);
  Zndragoffsety = static_cast<int16_t>(mouse_y_ - GetRect().y);
}

// The grabbed bit goes first, so a move that arrives while "mouseUp" is being handled no longer
// drags the control along.
void ZnControl::SendMouseUpAfterGrab(uint32_t button) {
  SetStateBits(false, kZnControlStateGrabbed);
  RedrawAll();
  SendNumber(this, "mouseUp", static_cast<int32_t>(button));
}

// ---- Idle ticks -----------------------------------------------------------------------------

void ZnControl::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (!ZnNameIsEqualToCaseless(name, ZnNAME("idle"))) {
    ZnObject::DeliverPendingMessage(name, parameters);
    return;
  }
  // Returning without queueing the message again ends the ticks for a closed control or another
  // tool; MouseEnter can start them anew.
  if (!IsOpen() || GetEffectiveTool() != kToolBrowse) return;
  ZnObjectRef self;
  self.Set(this);
  // Set by either message below that didn't fail. An error in "mouseWithin" therefore doesn't stop
  // the ticks as long as the button is down and "mouseStillDown" goes well.
  bool again = false;
  if (IntersectsRect({mouse_x_, mouse_y_, 1, 1})) {
    // An error is reported by the send itself.
    if (SendMessageIfHandled(kZnHandlerBitMouseWithin, ZnNAME("mouseWithin")) != kZnExecStatusError) again = true;
    if (self.Get() == nullptr) return;
  }
  // Tested apart from the position: a control the button went down in keeps getting
  // "mouseStillDown" after the mouse has left its rectangle.
  if ((GetState() & kZnObjectStateMousePressed) != 0) {
    if (SendMessageIfHandled(kZnHandlerBitMouseStillDown, ZnNAME("mouseStillDown")) != kZnExecStatusError)
      again = true;
    if (self.Get() == nullptr) return;
  }
  if ((GetHandlerBits() & kZnHandlerBitIdle) != 0) {
    // The object's own idle handling sends "idle", reports its failure and
    // keeps the ticks going unless it fails.
    ZnObject::DeliverPendingMessage(name, parameters);
    if (self.Get() == nullptr) return;
  }
  if (again && Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, name, Znidlerate))
    ZnExecDropPendingError();
}

// ---- The owned scrollbars ------------------------------------------------------------------

namespace {

bool HoldsPoint(ZnControl* bar, int16_t x, int16_t y) {
  return bar != nullptr && ZnRectangleContainsPoint(bar->GetRect(), x, y);
}

}  // namespace

bool ZnControl::RouteMouseDownToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar) {
  struct Bar {
    ZnControl* bar;
    uint32_t flag;
    uint32_t grab;
  };
  // The horizontal bar is tried first and wins if both hold the point. A bar takes part only when
  // its flag is set and the bar exists.
  for (const Bar& each : {Bar{hbar, kZnControlFlagHScrollbar, kZnControlStateHScrollbarGrab},
                          Bar{vbar, kZnControlFlagVScrollbar, kZnControlStateVScrollbarGrab}}) {
    if ((GetFlags() & each.flag) == 0 || !HoldsPoint(each.bar, mouse_x_, mouse_y_)) continue;
    // From here the grab bit, not the mouse position, decides where moves and the release go, so a
    // drag that slips off the bar still reaches it.
    SetStateBits(true, each.grab);
    // The bar gets the position as a move first, so that its own saved position is current when
    // the press arrives.
    each.bar->MouseMove(mouse_x_, mouse_y_);
    each.bar->MouseDown(button);
    SyncScrollFromScrollbars();
    return true;
  }
  return false;
}

bool ZnControl::RouteDoubleDownToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar) {
  if ((GetFlags() & kZnControlFlagHScrollbar) != 0 && HoldsPoint(hbar, mouse_x_, mouse_y_)) {
    SetStateBits(true, kZnControlStateHScrollbarGrab);
    hbar->MouseDoubleDown(button);
  } else if ((GetFlags() & kZnControlFlagVScrollbar) != 0 && HoldsPoint(vbar, mouse_x_, mouse_y_)) {
    SetStateBits(true, kZnControlStateVScrollbarGrab);
    vbar->MouseDoubleDown(button);
  } else {
    return false;
  }
  SyncScrollFromScrollbars();
  return true;
}

// The grab bit is cleared before the bar hears of the release. The release counts as taken even
// when the bar no longer exists, and a release without a grab is left to the caller.
bool ZnControl::RouteMouseUpToScrollbars(uint32_t button, ZnControl* hbar, ZnControl* vbar, bool double_up) {
  ZnControl* bar = nullptr;
  if ((GetState() & kZnControlStateHScrollbarGrab) != 0) {
    SetStateBits(false, kZnControlStateHScrollbarGrab);
    bar = hbar;
  } else if ((GetState() & kZnControlStateVScrollbarGrab) != 0) {
    SetStateBits(false, kZnControlStateVScrollbarGrab);
    bar = vbar;
  } else {
    return false;
  }
  if (bar != nullptr) {
    if (double_up) {
      bar->MouseDoubleUp(button);
    } else {
      bar->MouseUp(button, 0);
    }
  }
  SyncScrollFromScrollbars();
  return true;
}

bool ZnControl::RouteMouseMoveToScrollbars(int32_t x, int32_t y, ZnControl* hbar, ZnControl* vbar) {
  const auto px = static_cast<int16_t>(x);
  const auto py = static_cast<int16_t>(y);
  // A grab bit whose bar is null gives no holder, and the move is then treated like one without a
  // grab.
  ZnControl* holding = (GetState() & kZnControlStateHScrollbarGrab) != 0   ? hbar
                       : (GetState() & kZnControlStateVScrollbarGrab) != 0 ? vbar
                                                                           : nullptr;
  if (holding != nullptr) {
    holding->MouseMove(x, y);
    SyncScrollFromScrollbars();
    mouse_x_ = px;
    mouse_y_ = py;
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return true;
  }
  const bool on_bar = ((GetFlags() & kZnControlFlagHScrollbar) != 0 && HoldsPoint(hbar, px, py)) ||
                      ((GetFlags() & kZnControlFlagVScrollbar) != 0 && HoldsPoint(vbar, px, py));
  const bool is_group = GetType() == kZnObjectTypeGroup;
  // Over a bar that isn't grabbed, a selected control doesn't take this path. A group takes it
  // under any tool, other controls only under the browse tool.
  if ((GetState() & kZnObjectStateSelected) == 0 && on_bar && (is_group || GetEffectiveTool() == kToolBrowse)) {
    mouse_x_ = px;
    mouse_y_ = py;
    // A group's own bars are the group's: the move is the card's.
    ZnObject* receiver = this;
    if (is_group) {
      // Climbs to the nearest enclosing card; without one, the group itself receives the message.
      for (ZnObject* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->GetType() == kZnObjectTypeCard) {
          receiver = parent;
          break;
        }
      }
    }
    receiver->SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return true;
  }
  // The move isn't for the bars, so both are released, which ends the hover of a bar the mouse was
  // over. Returning false lets the caller handle the move itself.
  if (hbar != nullptr) hbar->MouseRelease();
  if (vbar != nullptr) vbar->MouseRelease();
  return false;
}
