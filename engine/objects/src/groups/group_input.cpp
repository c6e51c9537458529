// The group between its card and its children for all input: the keyboard
// focus passed down to a child, a tab group as one tab stop whose children
// the arrow keys reach, radio buttons kept exclusive, the hit test, and
// the mouse routed to the child under it (or, under the pointer tool while
// grouped controls are not selected one by one, handled by the group as
// one object). Every call into a child may run scripts that change the
// group, so the group holds itself while it walks.
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
// The key codes are X11 keysyms.
constexpr uint32_t kKeyTab = 0xFF09;
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyUp = 0xFF52;
constexpr uint32_t kKeyRight = 0xFF53;
constexpr uint32_t kKeyDown = 0xFF54;
// The drag bits a release clears: the press and the scrollbars' holds.
constexpr uint32_t kDragBits = 0xC020;
// The group itself is being dragged in edit mode.
constexpr uint32_t kStateDraggedInEditMode = 0x80000000u;
// Scrolling towards the mouse while an edit-mode drag reaches the edge.
constexpr uint32_t kStateScrollingTowardsMouse = 0x80;

// The children form a closed ring, so the one before the head is the last. A walk has to stop by
// comparing with the head or the last child, as it never meets null.
ZnControl* RingPrevious(ZnControl* child) { return static_cast<ZnControl*>(child->Prev()); }
ZnControl* RingNext(ZnControl* child) { return static_cast<ZnControl*>(child->Next()); }

uint16_t Modifiers() { return Znscreen != nullptr ? Znscreen->GetModifierState() : Znmodifiers; }

// The card the group shows on: its parent, or the card of the group it is in.
ZnCard* CardOf(ZnObject* object) {
  // Climbs through nested groups only. A parent that is neither a card nor a group ends the search
  // with null.
  for (ZnObject* parent = object->GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (ZnCard* card = ZnCard::From(parent)) return card;
    if (parent->GetType() != kZnObjectTypeGroup) break;
  }
  return nullptr;
}

// The current card of the group's stack, which moves its focus on Tab.
ZnCard* CurrentCardOf(ZnObject* object) {
  // Without a stack or a current card, this falls back to the card the object itself sits on.
  ZnStack* stack = ZnStack::From(object->GetStackObject());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  return card != nullptr ? card : CardOf(object);
}

}  // namespace

// Null when no child is under the mouse or the referenced one is gone, so callers test the result
// each time they fetch it.
ZnControl* ZnGroup::GetMouseChild() const { return ZnControl::From(mouse_child_.Get()); }

// ---- Focus ---------------------------------------------------------------------------------

void ZnGroup::FocusIn() {
  if ((GetState() & kZnObjectStateFocused) != 0) return;
  // A group that had the focus before returns it to the same child. The focused bit is set before
  // the child's FocusIn runs, so code run from there already sees the group as focused.
  if (remembered_focus_ != nullptr) {
    focused_child_ = remembered_focus_;
    SetStateBits(true, kZnObjectStateFocused);
    focused_child_->FocusIn();
    return;
  }
  // With no focused child, the walk only records its find in remembered_focus_, and the focus
  // itself is given here. If the walk already set focused_child_, nothing is left to do.
  if (FocusNext(1)) {
    if (remembered_focus_ != nullptr && focused_child_ == nullptr) {
      focused_child_ = remembered_focus_;
      SetStateBits(true, kZnObjectStateFocused);
      focused_child_->FocusIn();
    }
    return;
  }
  // No child accepts the focus, so the card is asked to move it on.
  if (ZnCard* card = CardOf(this)) card->FocusNext(0);
}

// Walks the ring from the focused child, or from an end, and offers the focus to each child in
// turn. True means the focus found a place or was changed on the way; false tells the caller to
// look beyond this group.
bool ZnGroup::MoveFocus(bool forward, bool from_start) {
  // A focused tab group refuses to move inside itself, which makes Tab leave it after one stop.
  // KeyDown clears the focused bit first to get past this test for the arrow keys.
  if ((GetState() & kZnObjectStateFocused) != 0 && (GetFlags() & kZnGroupFlagTabGroupBehavior) != 0) return false;
  if ((GetFlags() & kZnGroupFlagTraversalOn) == 0 || !IsShownForMouse()) return false;
  if (children_ == nullptr) return false;
  // While KeyDown or MouseUp is passing an event to key_child_, a forward move settles on that
  // child without a walk.
  if (forward && key_child_ != nullptr) {
    focused_child_ = key_child_;
    return true;
  }
  ZnObjectRef self;
  self.Set(this);
  ZnControl* const head = children_;
  ZnControl* const last = RingPrevious(head);
  ZnControl* start = focused_child_;
  // The walk begins with the focused child itself, so a nested group can first move the focus
  // among its own children. With A, B, C and B focused, a forward walk asks B, then C, and stops;
  // A is reached only with from_start.
  if (start == nullptr || from_start) start = forward ? head : last;
  const ZnControl* const stop = forward ? last : head;
  ZnControl* found = nullptr;
  for (ZnControl* child = start;; child = forward ? RingNext(child) : RingPrevious(child)) {
    if (forward ? child->FocusNext(from_start ? 1 : 0) : child->FocusPrevious(from_start ? 1 : 0)) {
      found = child;
      break;
    }
    // Asking a child can destroy or empty the group, so both are checked before the ring is
    // followed any further.
    if (self.Get() == nullptr || children_ == nullptr) return false;
    if (child == stop) break;
  }
  if (found != nullptr) {
    if (focused_child_ == nullptr) {
      // The caller gives the focus (FocusIn) to the child remembered here.
      remembered_focus_ = found;
      return true;
    }
    ZnControl* leaving = focused_child_;
    leaving->FocusOut();
    // The group is gone, so no member may be touched; true stops the caller from searching on.
    if (self.Get() == nullptr) return true;
    // If focused_child_ changed during FocusOut, the focus has already been placed elsewhere in
    // the group, and that choice stands over the child found by the walk.
    if (focused_child_ == leaving) {
      focused_child_ = found;
      found->FocusIn();
      SetStateBits(true, kZnObjectStateFocused);
    }
    return true;
  }
  // No child took the focus, so the current one is told to let go. The result is true only if that
  // call itself changed focused_child_; otherwise the caller carries the focus out of the group.
  if ((GetState() & kZnObjectStateFocused) != 0 && focused_child_ != nullptr) {
    ZnControl* leaving = focused_child_;
    leaving->FocusOut();
    if (self.Get() == nullptr) return true;
    return focused_child_ != leaving;
  }
  return false;
}

bool ZnGroup::FocusNext(uint32_t from_start) { return MoveFocus(true, from_start != 0); }

bool ZnGroup::FocusPrevious(uint32_t from_start) { return MoveFocus(false, from_start != 0); }

void ZnGroup::FocusOut() {
  ZnControl* child = focused_child_;
  if (child == nullptr) {
    SetStateBits(false, kZnObjectStateFocused);
    return;
  }
  // Cleared before the child hears of it, so that a non-null value after the call can only mean
  // the focus was set again meanwhile. In that case the group stays focused and remembers nothing
  // new.
  focused_child_ = nullptr;
  ZnObjectRef self;
  self.Set(this);
  child->FocusOut();
  if (self.Get() == nullptr || focused_child_ != nullptr) return;
  SetStateBits(false, kZnObjectStateFocused);
  // FocusIn starts from this child the next time the group gets the focus.
  remembered_focus_ = child;
}

// ---- Keys ----------------------------------------------------------------------------------

bool ZnGroup::KeyDown(ZnStringRef text, uint32_t code) {
  // Keys can arrive before FocusIn has run, so the remembered child is adopted as the focused one.
  if (focused_child_ == nullptr) focused_child_ = remembered_focus_;
  ZnControl* child = focused_child_;
  if (child == nullptr) return false;
  // Without tab group behaviour the group adds nothing: Tab and the arrows go to the child like
  // any other key.
  if ((GetFlags() & kZnGroupFlagTabGroupBehavior) == 0) return child->KeyDown(text, code);
  switch (code) {
    case kKeyTab:
      // Moves the focus on the card, beyond this group. Tab counts as handled even when no card is
      // found.
      if (ZnCard* card = CurrentCardOf(this)) {
        if ((Modifiers() & kZnModifierShift) != 0) {
          card->FocusPrevious(0);
        } else {
          card->FocusNext(0);
        }
      }
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
      const bool forward = code == kKeyRight || code == kKeyDown;
      ZnObjectRef self;
      self.Set(this);
      // The group is one tab stop: its own walk runs as if it were not
      // focused, and wraps round once the end is reached.
      SetStateBits(false, kZnObjectStateFocused);
      // The second walk starts at the head going forward, or at the last child going back, which
      // gives the wrap: from the last child, Right or Down reaches the first one that accepts the
      // focus.
      if (!MoveFocus(forward, false) && self.Get() != nullptr) MoveFocus(forward, true);
      // Sets back the bit cleared for the walk, whatever its outcome, provided the group still
      // exists.
      if (self.Get() != nullptr) SetStateBits(true, kZnObjectStateFocused);
      return true;
    }
    default:
      break;
  }
  // Marks the child as busy with a key, so that a forward focus move made during the call stays on
  // it.
  key_child_ = child;
  ZnObjectRef held;
  held.Set(child);
  const bool handled = child->KeyDown(text, code);
  if (key_child_ == child) key_child_ = nullptr;
  if (!handled || held.Get() == nullptr) return handled;
  // The key may have switched a radio button on, so its siblings are brought into line afterwards.
  ApplyRadioBehavior(CardOf(this), child);
  return true;
}

bool ZnGroup::KeyUp(ZnStringRef text, uint32_t code) {
  // Uses the remembered child as a fallback like KeyDown, but without making it the focused one.
  ZnControl* child = focused_child_ != nullptr ? focused_child_ : remembered_focus_;
  return child != nullptr && child->KeyUp(text, code);
}

// ---- Radio behaviour ------------------------------------------------------------------------

ZnControl* ZnGroup::GetHilitedRadioButton(ZnCard* card) {
  // Hilites are looked up per card, with id 0 standing for no card. The first hilited button in
  // ring order is returned, whatever its style.
  const uint32_t card_id = card != nullptr ? card->GetId() : 0;
  return ZnRingFirst(children_, [&](ZnControl* child) {
    ZnButton* button = ZnButton::From(child);
    if (button == nullptr) return false;
    // The button held by the mouse is passed over while the grab lasts, so another hilited button
    // can be reported instead.
    if (mouse_grab_ == 1 && child == mouse_child_.Get()) return false;
    return button->GetHilite(card_id);
  });
}

// Switches off the other radio buttons of this group once the given one is on, or is about to be.
// It acts only for a direct child of radio style; buttons in nested groups are left to their own
// group.
void ZnGroup::ApplyRadioBehavior(ZnCard* card, ZnControl* control) {
  if ((GetFlags() & kZnGroupFlagRadioBehavior) == 0) return;
  ZnButton* button = ZnButton::From(control);
  if (button == nullptr || button->GetParent() != this || button->GetStyleCode() != kZnButtonStyleRadio) return;
  const uint32_t card_id = card != nullptr ? card->GetId() : 0;
  // A button still pressed with the mouse over it counts as on before its hilite is set. This lets
  // MouseUp clear the siblings ahead of the button's own mouseUp.
  const bool pressed_here = button->HasState(kZnButtonStatePressed) &&
                            ZnRectangleContainsPoint(button->GetRect(), GetMouseX(), GetMouseY());
  // A button that is off and not being pressed changes nothing, so a group may have no radio
  // button on at all.
  if (!button->GetHilite(card_id) && !pressed_here) return;
  ZnRingEach(children_, [&](ZnControl* child) {
    ZnButton* other = ZnButton::From(child);
    if (other != nullptr && other != button && other->GetStyleCode() == kZnButtonStyleRadio &&
        other->SetHilite(card_id, kZnHiliteFalse))
      other->RedrawAllIfOpen();
  });
}

// ---- Hit test -------------------------------------------------------------------------------

bool ZnGroup::IntersectsRect(const ZnRectangle& rect) {
  // The bars are tested before the children, and the group's own area alone is not enough: a rect
  // that falls between the children misses.
  if (!IsShownForMouse()) return false;
  const ZnRectangle overlap = ZnRectangleIntersect(rect, GetRect());
  if (overlap.width == 0 || overlap.height == 0) return false;
  for (ZnControl* bar : {hscrollbar_, vscrollbar_}) {
    if (bar != nullptr && bar->IntersectsRect(rect)) return true;
  }
  // An empty group has no child to hit, so its whole rect counts, except under the browse tool.
  if (children_ == nullptr) return GetEffectiveTool() != kToolBrowse;
  // The callback returns false to stop at the first child touched, which makes ZnRingEach return
  // false; the negation turns that into a hit.
  return !ZnRingEach(children_, [&rect](ZnControl* child) { return !child->IntersectsRect(rect); });
}

ZnControl* ZnGroup::ContainsPoint(int32_t x, int32_t y) {
  if (!IsShownForMouse()) return nullptr;
  // A disabled group is passed over only while browsing; under the other tools it can still be
  // hit.
  if (IsDisabled() && GetEffectiveTool() == kToolBrowse) return nullptr;
  if (!ZnRectangleContainsPoint(GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y))) return nullptr;
  if (children_ != nullptr) {
    // Walks from the last child back to the head, the reverse of the drawing order, so the topmost
    // child wins where children overlap.
    for (ZnControl* child = RingPrevious(children_);; child = RingPrevious(child)) {
      if (ZnControl* hit = child->ContainsPoint(x, y)) return hit;
      if (child == children_) break;
    }
  }
  // Between the children only an opaque group catches the point; otherwise whatever lies behind
  // can be hit.
  return (GetFlags() & kZnGroupFlagOpaque) != 0 ? this : nullptr;
}

// ---- The mouse ------------------------------------------------------------------------------

void ZnGroup::ResetMouseState() {
  // Forgets the mouse child without telling it, unlike DropMouseChild, which sends it a
  // MouseRelease.
  mouse_grab_ = 0;
  mouse_child_.Set(nullptr);
  SetStateBits(false, kDragBits);
}

void ZnGroup::DropMouseChild() {
  ZnControl* child = GetMouseChild();
  // The reference is emptied before the call, so anything the child triggers finds no mouse child
  // and cannot release it twice.
  mouse_child_.Set(nullptr);
  if (child != nullptr) child->MouseRelease();
}

// Offers the position to the children from the top layer down; the first to accept it becomes the
// mouse child. The previous one is released before the new one is stored, so the group never
// tracks two.
bool ZnGroup::FindMouseChild(int32_t x, int32_t y) {
  if (children_ == nullptr) return false;
  ZnObjectRef self;
  self.Set(this);
  ZnControl* hit = nullptr;
  for (ZnControl* child = RingPrevious(children_);; child = RingPrevious(child)) {
    if (child->MouseMove(x, y)) hit = child;
    if (self.Get() == nullptr || children_ == nullptr) return hit != nullptr;
    if (hit != nullptr || child == children_) break;
  }
  if (hit == nullptr) return false;
  if (hit != GetMouseChild()) {
    DropMouseChild();
    if (self.Get() == nullptr) return true;
    mouse_child_.Set(hit);
    // A nested group enters its own children.
    if (From(hit) == nullptr) {
      ZnObjectRef held;
      held.Set(hit);
      // The move that found the child came before it was entered, so the position is sent again
      // after MouseEnter, if the child survived that call.
      hit->MouseEnter();
      if (held.Get() != nullptr) hit->MouseMove(x, y);
    }
  }
  return true;
}

// The order of the tests decides who gets the move: a drag or resize of the group itself, then a
// child holding the mouse, then the scrollbars, and last the child under the pointer.
bool ZnGroup::MouseMove(int32_t x, int32_t y) {
  const uint32_t tool = GetEffectiveTool();
  if (!IsShownForMouse() || (IsDisabled() && tool == kToolBrowse)) return false;
  if ((GetState() & kStateDraggedInEditMode) != 0) return ZnObject::MouseMove(x, y);
  if ((GetState() & (kStateScrollingTowardsMouse | kZnControlStateGrabbed | kZnControlStateMoving |
                     kZnControlStateResizing)) != 0)
    return ZnControl::MouseMove(x, y);
  // Under the remaining tools the group is treated as a plain control and its children are not
  // consulted.
  if (tool != kToolBrowse && tool != kToolHelp && tool != kToolPointer) return ZnControl::MouseMove(x, y);
  SetMousePosition(x, y);
  ZnObjectRef self;
  self.Set(this);
  ZnControl* child = GetMouseChild();
  // A child that took the press keeps getting moves even when the pointer has left it. Once it
  // returns false the grab ends and the ordinary search follows.
  if (mouse_grab_ != 0 && child != nullptr) {
    if (child->MouseMove(x, y)) return true;
    if (self.Get() == nullptr) return true;
  }
  mouse_grab_ = 0;
  // A bar that takes the move also ends the hover of the child the mouse was on before.
  if (RouteMouseMoveToScrollbars(x, y, hscrollbar_, vscrollbar_)) {
    DropMouseChild();
    return true;
  }
  if (self.Get() == nullptr) return true;
  // The base class did not accept the position, so no child may stay entered either.
  if (!ZnControl::MouseMove(x, y)) {
    if (self.Get() != nullptr) DropMouseChild();
    return false;
  }
  if (self.Get() == nullptr) return true;
  // A selected group claims the move even where no child lies under the pointer.
  return FindMouseChild(x, y) || (GetState() & kZnObjectStateSelected) != 0;
}

// True only under the pointer tool, when no child is under the mouse, when grouped controls are
// not selected one by one, or when this group's flag rules it out. The press, release and double
// click handlers all ask this before they turn to a child.
bool ZnGroup::ActsAsOneObject() {
  if (GetEffectiveTool() != kToolPointer) return false;
  ZnControl* child = GetMouseChild();
  return child == nullptr || !Znselectgroupedcontrols || (GetFlags() & kZnGroupFlagNoGroupedSelect) != 0;
}

bool ZnGroup::MouseDown(uint32_t button) {
  if ((GetState() & kStateDraggedInEditMode) != 0) return ZnObject::MouseDown(button);
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolBrowse && RouteMouseDownToScrollbars(button, hscrollbar_, vscrollbar_)) return true;
  if (ActsAsOneObject()) {
    if (button == 1) {
      // A second press before the release is refused, so an edit drag is not started twice.
      if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
      SetStateBits(true, kZnObjectStateMousePressed);
      // The group is selected and dragged as one object.
      EditModeMouseDown(true);
    } else {
      SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    }
    return true;
  }
  ZnControl* child = GetMouseChild();
  if (child == nullptr) return false;
  SetStateBits(true, kZnObjectStateMousePressed);
  // The grab is set before the child sees the press, so moves arriving during that call already go
  // to it. It is undone below if the child declines.
  mouse_grab_ = 1;
  ZnObjectRef self;
  self.Set(this);
  if (child->MouseDown(button)) return true;
  if (self.Get() != nullptr) {
    SetStateBits(false, kZnObjectStateMousePressed);
    mouse_grab_ = 0;
  }
  return false;
}

bool ZnGroup::MouseUp(uint32_t button, uint32_t release) {
  if ((GetState() & kStateDraggedInEditMode) != 0) return ZnObject::MouseUp(button, release);
  ZnObjectRef self;
  self.Set(this);
  // Ends a grab of the group itself. The child first gets the last known position, then the
  // release, but only if that move left it as the mouse child.
  if ((GetState() & kZnControlStateGrabbed) != 0) {
    SetStateBits(false, uint32_t{kZnControlStateGrabbed} | kZnObjectStateMousePressed);
    mouse_grab_ = 0;
    ZnControl* child = GetMouseChild();
    if (child == nullptr) return false;
    child->MouseMove(GetMouseX(), GetMouseY());
    if (self.Get() == nullptr || GetMouseChild() != child) return true;
    return child->MouseUp(button, release);
  }
  if (RouteMouseUpToScrollbars(button, hscrollbar_, vscrollbar_, false)) return true;
  const uint32_t tool = GetEffectiveTool();
  if (ActsAsOneObject()) {
    if (button == 1) {
      // A release without a matching press is ignored, so EndEditDrag runs only for a press the
      // group took.
      if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
      SetStateBits(false, kZnObjectStateMousePressed);
      EndEditDrag(true, release != 0);
    } else {
      SendMessageWithNumber(ZnNAME(release != 0 ? "mouseRelease" : "mouseUp"), static_cast<int32_t>(button));
    }
    return true;
  }
  SetStateBits(false, kZnObjectStateMousePressed);
  ZnControl* child = GetMouseChild();
  key_child_ = child;
  ZnCard* card = CardOf(this);
  // Runs once before the child's MouseUp and once after. With A on and B pressed, the first pass
  // already switches A off, so it is off when B handles the release; the second uses the state
  // that the handling left behind.
  if (tool != kToolPointer) ApplyRadioBehavior(card, child);
  mouse_grab_ = 0;
  if (self.Get() == nullptr) return true;
  // Fetched again because the radio pass may have changed or removed the child under the mouse.
  child = GetMouseChild();
  if (child != nullptr) {
    const bool handled = child->MouseUp(button, release);
    if (self.Get() == nullptr) return handled;
    if (key_child_ == child) key_child_ = nullptr;
    if (!handled) return false;
  }
  if (tool != kToolPointer) ApplyRadioBehavior(card, child);
  return true;
}

bool ZnGroup::MouseDoubleDown(uint32_t button) {
  if (RouteDoubleDownToScrollbars(button, hscrollbar_, vscrollbar_)) return true;
  if (ActsAsOneObject()) {
    SendMessageWithNumber(ZnNAME("mouseDoubleDown"), static_cast<int32_t>(button));
    return true;
  }
  // Follows MouseDown: the pressed bit and the grab are set before the child is called and taken
  // back if it declines.
  ZnControl* child = GetMouseChild();
  if (child == nullptr) return false;
  SetStateBits(true, kZnObjectStateMousePressed);
  mouse_grab_ = 1;
  ZnObjectRef self;
  self.Set(this);
  if (child->MouseDoubleDown(button)) return true;
  if (self.Get() != nullptr) {
    SetStateBits(false, kZnObjectStateMousePressed);
    mouse_grab_ = 0;
  }
  return false;
}

bool ZnGroup::MouseDoubleUp(uint32_t button) {
  if (RouteMouseUpToScrollbars(button, hscrollbar_, vscrollbar_, true)) return true;
  if (ActsAsOneObject()) {
    SendMessageWithNumber(ZnNAME("mouseDoubleUp"), static_cast<int32_t>(button));
    return true;
  }
  SetStateBits(false, kZnObjectStateMousePressed);
  mouse_grab_ = 0;
  ZnControl* child = GetMouseChild();
  // With no child to ask, the double release counts as handled.
  return child == nullptr || child->MouseDoubleUp(button);
}

void ZnGroup::MouseRelease() {
  mouse_grab_ = 0;
  ZnObjectRef self;
  self.Set(this);
  ZnControl* child = GetMouseChild();
  // A tracked child gets the release in place of the group. Only without one does the group give
  // up Znmousecontrol and send its own mouseLeave.
  if (child != nullptr) {
    mouse_child_.Set(nullptr);
    SetStateBits(false, kZnControlStateGrabbed);
    child->MouseRelease();
  } else {
    if (Znmousecontrol.Get() == this) Znmousecontrol.Set(nullptr);
    SendMessage(ZnNAME("mouseLeave"));
  }
  if (self.Get() != nullptr) SetStateBits(false, kDragBits);
}

void ZnGroup::BeginDrag() {
  // A drag starts only from a press the group passed to a child, not while a scrollbar is held,
  // and only under the browse tool.
  if (mouse_grab_ == 0) return;
  if ((GetState() & (kZnControlStateHScrollbarGrab | kZnControlStateVScrollbarGrab)) != 0) return;
  if (GetEffectiveTool() != kToolBrowse) return;
  if (ZnControl* child = GetMouseChild()) {
    child->BeginDrag();
    return;
  }
  ZnObject::BeginDrag();
}
