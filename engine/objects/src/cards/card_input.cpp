// The card's keyboard and mouse: which control holds the keyboard focus
// and the mouse, and the card-level messages when no control takes an
// event. Every message may close the stack, delete the card or go to
// another card, so each step after a message checks the card again.
#include <algorithm>
#include <vector>

#include "cards/pointed_controls.h"
#include "editing/create_drag.h"
#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "model/object_message_names.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/graphic.h"
#include "objects/group.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/tooltip.h"
#include "engine/tool_selection.h"
#include "script/exec_context_ops.h"

// The marquee and its starting point are global, so there is one for all cards. MouseDown sets
// both, and TrackMarquee spans each new rectangle from the fixed start.
ZnRectangle Zncardmarquee = {0, 0, 0, 0};
ZnPoint Zncardmarqueestart = {0, 0};

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolButton = 4;
constexpr uint32_t kToolField = 8;
constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolImage = 11;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolScrollbar = 21;
constexpr uint32_t kToolPlayer = 22;
// The card's state bits: the mouse is inside the card.
constexpr uint32_t kStateMouseInside = 0x8000;

// Messages locked for the time of a release that a handler consumed.
class LockedMessages {
 public:
  // The old value is saved instead of assuming false, so a lock inside another one leaves messages
  // locked when it ends.
  LockedMessages() : old_(Znlockmessages) { Znlockmessages = true; }
  ~LockedMessages() { Znlockmessages = old_; }
  LockedMessages(const LockedMessages&) = delete;
  LockedMessages& operator=(const LockedMessages&) = delete;

 private:
  bool old_;
};

// Button n is bit n - 1, so button 3 tests 0x4. The range check keeps the shift within 32 bits,
// and a number outside 1 to 32 counts as not down.
bool ButtonDown(uint32_t button) { return button >= 1 && button <= 32 && (Znbuttonstate & (1u << (button - 1))) != 0; }

constexpr uint16_t kShiftModifier = 0x1;
// The group flag that keeps a group whole under a rubber band.
constexpr uint32_t kGroupFlagSelectedAsOne = 0x4000000;

// Holds the value at the limit instead of wrapping: 40000 becomes 32767, where a plain cast would
// give -25536.
int16_t Coordinate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

// The rectangle spanned by two points, both included.
ZnRectangle Spanned(ZnPoint a, int32_t x, int32_t y) {
  // The points may come in either order. From (10, 20) to (4, 25) the result is x 4, y 20, width 7
  // and height 6, the extra 1 counting the end point. A mouse that has not moved gives 1 by 1.
  const int32_t left = std::min<int32_t>(a.x, x), right = std::max<int32_t>(a.x, x);
  const int32_t top = std::min<int32_t>(a.y, y), bottom = std::max<int32_t>(a.y, y);
  return {Coordinate(left), Coordinate(top), static_cast<uint16_t>(std::min(right - left + 1, 65535)),
          static_cast<uint16_t>(std::min(bottom - top + 1, 65535))};
}

// An overlap needs both a width and a height, so rectangles that merely share an edge do not meet.
bool Meets(const ZnRectangle& a, const ZnRectangle& b) {
  const ZnRectangle overlap = ZnRectangleIntersect(a, b);
  return overlap.width != 0 && overlap.height != 0;
}

// A control counts as covered by a marquee it meets ("selectionMode"
// intersect) or lies inside (surround).
bool Covered(const ZnRectangle& control, const ZnRectangle& marquee) {
  // An empty marquee covers nothing. This happens when the marquee was clipped to a group it does
  // not reach.
  if (marquee.width == 0 || marquee.height == 0) return false;
  if (Znselectionmode != 0) return Meets(control, marquee);
  // Edges may coincide. The sums are made in 32 bits: x 30000 and width 10000 give 40000, which an
  // int16_t cannot hold.
  return control.x >= marquee.x && control.y >= marquee.y &&
         int32_t{control.x} + control.width <= int32_t{marquee.x} + marquee.width &&
         int32_t{control.y} + control.height <= int32_t{marquee.y} + marquee.height;
}

}  // namespace

namespace {

// A card without a stack behaves as under the browse tool.
uint32_t ToolOf(ZnCard& card) {
  ZnStack* stack = ZnStack::From(card.GetStackObject());
  return stack == nullptr ? kToolBrowse : stack->GetEffectiveTool(&card);
}

// The template whose copies a creation tool makes, or -1 for other tools.
int32_t TemplateOfTool(uint32_t tool) {
  switch (tool) {
    case kToolButton: return kZnTemplateButton;
    case kToolField: return kZnTemplateField;
    case kToolGraphic: return kZnTemplateGraphic;
    case kToolImage: return kZnTemplateImage;
    case kToolScrollbar: return kZnTemplateScrollbar;
    case kToolPlayer: return kZnTemplatePlayer;
    default: return -1;
  }
}

// The control of a focus entry, or none.
ZnControl* ControlOf(ZnObjectPtr* entry) { return entry == nullptr ? nullptr : entry->GetObject(); }

// The mouse left a control: a group none of whose children holds the mouse
// only forgets its mouse state.
void TellMouseLeft(ZnControl* control) {
  ZnGroup* group = ZnGroup::From(control);
  if (group != nullptr && group->GetMouseChild() == nullptr) {
    group->ResetMouseState();
  } else {
    control->MouseRelease();
  }
}

}  // namespace

// ---- The mouse ---------------------------------------------------------------------------

bool ZnCard::MouseMove(int32_t x, int32_t y) {
  // This reference reads null once the card is deleted. Calls below can run handlers, so it is
  // tested before a member is touched again.
  ZnObjectRef self;
  self.Set(this);
  const ZnRectangle& rect = GetRect();
  ZnTooltip* tooltip = ZnTooltipGet();
  if (!mouse_grabbed_ && tooltip != nullptr) tooltip->MouseAt(static_cast<int16_t>(x), static_cast<int16_t>(y), this);
  // While the mouse is grabbed the card counts as inside, even with the pointer beyond its edge,
  // so a drag that ends outside still passes the inside test in MouseUp.
  bool inside = mouse_grabbed_ || ZnRectangleContainsPoint(rect, static_cast<int16_t>(x), static_cast<int16_t>(y));
  SetStateBits(inside, kStateMouseInside);
  // MouseDown gets no position, so it takes this one as the start of a marquee or of a creation
  // drag.
  last_mouse_ = {Coordinate(x), Coordinate(y)};
  if (pointers_ == nullptr) {
    mouse_focus_ = nullptr;
    SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
    return false;
  }
  // During a grab the holder gets the move first, wherever the pointer is. If it refuses, the grab
  // ends and the usual search below runs. A grab without a holder belongs to the card, which
  // tracks its marquee and sends the message itself.
  if (mouse_grabbed_) {
    ZnControl* holder = ControlOf(mouse_focus_);
    if (holder != nullptr) {
      if (holder->MouseMove(x, y)) return true;
      if (self.Get() == nullptr) return true;
    } else {
      if (IsSelectingByMarquee()) TrackMarquee(x, y);
      if (self.Get() == nullptr) return true;
      SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
      return true;
    }
  }
  mouse_grabbed_ = false;
  // The controls from the top layer down: the first that takes the move
  // holds the mouse.
  ZnObjectPtr* hit = nullptr;
  // A selected control holds the mouse over its resize handles, even where
  // another control lies on top of them.
  for (ZnObjectPtr* entry = pointers_->PreviousPointer();; entry = entry->PreviousPointer()) {
    ZnControl* control = entry->GetObject();
    // HandleEdgesAt gives 0 when the point is on no handle. Only a selected control that is shown
    // and can move is asked.
    if (control != nullptr && (control->GetState() & kZnObjectStateSelected) != 0 && control->IsShownForMouse() &&
        control->CanMove() && control->HandleEdgesAt(x, y) != 0) {
      // The answer is not looked at: over its handles the control holds the mouse whatever
      // MouseMove returns.
      control->MouseMove(x, y);
      hit = entry;
      break;
    }
    // The head is the bottom layer. It is tested before the walk stops, so each pointer gets its
    // turn once.
    if (entry == pointers_) break;
  }
  // The handle may have been hit by a control whose move ran a handler, so both the card and its
  // ring are checked before more is read.
  if (self.Get() == nullptr || pointers_ == nullptr) return true;
  // The loop is skipped when a handle was hit. Otherwise it starts at the head's predecessor,
  // which is the top layer.
  for (ZnObjectPtr* entry = pointers_->PreviousPointer(); hit == nullptr; entry = entry->PreviousPointer()) {
    ZnControl* control = entry->GetObject();
    if (control != nullptr && control->MouseMove(x, y)) {
      hit = entry;
      break;
    }
    if (self.Get() == nullptr || pointers_ == nullptr) return true;
    if (entry == pointers_) break;
  }
  if (hit != nullptr) {
    ZnObjectPtr* previous = mouse_focus_;
    // The new holder is recorded before the old control is told, so code run from its leaving
    // already finds the new one in mouse_focus_.
    mouse_focus_ = hit;
    if (previous != hit) {
      if (ZnControl* left = ControlOf(previous)) TellMouseLeft(left);
      if (self.Get() == nullptr) return true;
      // A group enters the child under the mouse itself.
      ZnControl* entered = hit->GetObject();
      if (entered != nullptr && ZnGroup::From(entered) == nullptr) {
        // MouseEnter can end with the control deleted, so the move that follows goes through only
        // if the reference still finds it.
        ZnObjectRef held;
        held.Set(entered);
        entered->MouseEnter();
        if (held.Get() != nullptr) entered->MouseMove(x, y);
      }
    }
    return true;
  }
  // Over no control there is no tip.
  if (ZnTooltip* shown = ZnTooltipGet()) shown->ClearTip();
  // The mouse went from a control to the bare card. The entry is emptied before the control is
  // told, then the card sends its own mouseMove, and false says that no control took the move.
  if (ZnControl* left = ControlOf(mouse_focus_)) {
    mouse_focus_ = nullptr;
    TellMouseLeft(left);
    if (self.Get() == nullptr) return false;
  }
  SendMessageWithNumbers(ZnNAME("mouseMove"), x, y);
  return false;
}

// The mouse left the card. During a grab the holder keeps its entry, so it still gets the drag and
// the button release, and the card sends mouseLeave itself.
void ZnCard::MouseRelease() {
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ClearTip();
  SetStateBits(false, kStateMouseInside);
  ZnControl* holder = ControlOf(mouse_focus_);
  if (holder == nullptr || mouse_grabbed_) {
    SendMessage(ZnNAME("mouseLeave"));
    return;
  }
  // Emptied before the call, after which no member of the card is touched, since a handler may
  // have deleted it.
  mouse_focus_ = nullptr;
  holder->MouseRelease();
}

// A drag needs the grab that a press sets, and the browse tool. The control under the mouse gets
// it first, and the card acts for itself only when there is none.
void ZnCard::BeginDrag() {
  if (!mouse_grabbed_ || ToolOf(*this) != kToolBrowse) return;
  if (ZnControl* holder = ControlOf(mouse_focus_)) {
    holder->BeginDrag();
    return;
  }
  ZnObject::BeginDrag();
}

bool ZnCard::MouseDown(uint32_t button) {
  ZnObjectRef self;
  self.Set(this);
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ClearTip();
  // Set before any handler runs, so moves that arrive in the meantime already go to the holder.
  mouse_grabbed_ = true;
  // Read once at the start, so the rest of the press follows the tool it began with even if a
  // handler changes the tool.
  uint32_t tool = ToolOf(*this);
  ZnControl* holder = ControlOf(mouse_focus_);
  bool handled = true;
  if (holder != nullptr) {
    ZnObjectRef held;
    held.Set(holder);
    // The idle ticks deliver "mouseStillDown" to the deepest control under
    // the mouse while the button stays down.
    ZnControl* deepest = holder;
    // Follows the mouse child from group to group. For a button inside a group inside another
    // group this ends at the button, while a group without a mouse child stands for itself.
    while (ZnGroup* group = ZnGroup::From(deepest)) {
      if (group->GetMouseChild() == nullptr) break;
      deepest = group->GetMouseChild();
    }
    // The click functions answer from the field the button went down in.
    Znclickedfield.Set(ZnField::From(deepest));
    // The idle message is queued only when some handler in the chain would receive
    // "mouseStillDown". If it cannot be queued the error is dropped and the press goes on.
    if (Znscreen != nullptr && ZnObjectHasHandlerInChain(deepest, ZnNAME("mouseStillDown")) &&
        !Znscreen->PendingMessages().DelayMessage(deepest, ZnNAME("idle"), Znidlerate))
      ZnExecDropPendingError();
    // The card sends mouseDown only when the holder did not take the press. The order of the tests
    // matters: self is read after the holder's handlers have run.
    if (!holder->MouseDown(button) && tool == kToolBrowse && self.Get() != nullptr)
      SendMessageWithNumber(ZnNAME("mouseDown"), 1);
    // The early release: the button went up while a handler ran.
    if (self.Get() != nullptr && !ButtonDown(button)) {
      // The lock lasts to the end of this block, so the release clears the grab and the control's
      // mouse state while messages are locked.
      LockedMessages locked;
      if (!MouseUp(button, 0) && held.Get() != nullptr) holder->MouseUp(button, 0);
    }
    return true;
  }
  Znclickedfield.Set(nullptr);
  // On the bare card these buttons only send their message, whatever the tool, and start neither a
  // marquee nor a new control.
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return false;
  }
  switch (tool) {
    case kToolBrowse:
      // A click on the bare card takes the keyboard from the control that had it, before the
      // card's own mouseDown. FocusOut can run handlers too, hence the test that follows.
      FocusOut();
      if (self.Get() != nullptr) SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      break;
    case kToolPointer: {
      const int32_t status = SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      if (self.Get() == nullptr) return true;
      // A normal status without an abort means that a handler dealt with the press, so no marquee
      // starts.
      if (status == kZnExecStatusNormal && !Znabort) break;
      // A drag on the empty card selects what it covers.
      Znabort = false;
      ZnSelectionList* selection = ZnSelectionList::Get();
      // With Shift held the old selection stays and the marquee adds to it. Without it the marquee
      // starts from nothing selected.
      if (selection != nullptr && (Znmodifiers & kShiftModifier) == 0) selection->Clear(true);
      if (self.Get() == nullptr) return true;
      SetStateBits(true, kZnCardStateMarquee);
      // Reset here so that the first control this marquee changes sends "objectSelectionStarted",
      // and later ones do not.
      selection_started_ = false;
      Zncardmarqueestart = last_mouse_;
      // The same 1 by 1 rectangle that Spanned gives for an unmoved point, so TrackMarquee sees no
      // change until the mouse has moved.
      Zncardmarquee = {last_mouse_.x, last_mouse_.y, 1, 1};
      InvalidateMarquee(Zncardmarquee);
      break;
    }
    case kToolHelp:
      break;
    default: {
      // The creation tools make their control; painting waits for the
      // paint tools.
      const int32_t slot = TemplateOfTool(tool);
      ZnStack* stack = ZnStack::From(GetStackObject());
      ZnControl* model = ZnControl::From(ZnObjectsTemplate(slot));
      // The clone is tried only with both a stack and a template. When any of the three is
      // missing, the press is reported as not handled.
      ZnControl* made = stack != nullptr && model != nullptr ? model->Clone(false, kZnPlaceAsIs, false) : nullptr;
      if (made == nullptr) {
        handled = false;
        break;
      }
      // A copy of the template with the stack's next id at the top layer;
      // it holds the mouse while the drag sizes it.
      made->SetParent(this);
      made->SetId(stack->NewObjectId());
      stack->CacheObject(made);
      stack->AddControl(made);
      // Together with the grab set at the start, this entry sends the following moves and the
      // release to the new control.
      mouse_focus_ = AppendControl(made);
      if (ZnGraphic* graphic = ZnGraphic::From(made)) graphic->BeginCreation();
      ZnControlBeginCreateDrag(*made, last_mouse_.x, last_mouse_.y);
      break;
    }
  }
  // The button may have come up while a handler ran, as above. A press with a creation tool is not
  // released here.
  if (self.Get() != nullptr && (tool == kToolBrowse || tool == kToolPointer) && !ButtonDown(button)) {
    LockedMessages locked;
    MouseUp(button, 0);
  }
  return handled;
}

// A holder gets the release whatever the tool. Without one the card answers, and a nonzero release
// turns "mouseUp" into "mouseRelease".
bool ZnCard::MouseUp(uint32_t button, uint32_t release) {
  ZnControl* holder = ControlOf(mouse_focus_);
  if (holder != nullptr) {
    // Cleared before the holder runs its handlers, because the card may be gone when they return.
    mouse_grabbed_ = false;
    return holder->MouseUp(button, release);
  }
  // With the mouse outside and no marquee under way, the release is not the card's, so it ends the
  // grab and sends nothing.
  if ((GetState() & (kStateMouseInside | kZnCardStateMarquee)) == 0) {
    mouse_grabbed_ = false;
    return false;
  }
  mouse_grabbed_ = false;
  if (button == 1 && IsSelectingByMarquee()) {
    // The state is off before the area is invalidated, so the repaint finds no marquee under way.
    SetStateBits(false, kZnCardStateMarquee);
    InvalidateMarquee(Zncardmarquee);
    // Pairs with "objectSelectionStarted": a marquee that changed no control sends neither
    // message.
    if (selection_started_) {
      selection_started_ = false;
      ZnObjectRef self;
      self.Set(this);
      SendMessage(ZnNAME("objectSelectionEnded"));
      if (self.Get() == nullptr) return true;
    }
  }
  if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME(release != 0 ? "mouseRelease" : "mouseUp"), static_cast<int32_t>(button));
    return true;
  }
  if (button != 1) return true;
  // Read only now, after a handler of "objectSelectionEnded" may have changed the tool. Creation
  // tools send no message here.
  uint32_t tool = ToolOf(*this);
  if (tool == kToolBrowse || tool == kToolPointer) {
    SendMessageWithNumber(ZnNAME(release != 0 ? "mouseRelease" : "mouseUp"), 1);
  } else if (tool == kToolHelp) {
    SendMessage(ZnNAME("help"));
  }
  return true;
}

// Without a holder the card sends the message itself: button 1 only under the browse and pointer
// tools, buttons 2 and 3 under any tool. With a holder the press grabs the mouse as in MouseDown.
bool ZnCard::MouseDoubleDown(uint32_t button) {
  ZnObjectRef self;
  self.Set(this);
  ZnControl* holder = ControlOf(mouse_focus_);
  uint32_t tool = ToolOf(*this);
  if (holder == nullptr) {
    if (button == 1 && (tool == kToolBrowse || tool == kToolPointer)) {
      SendMessageWithNumber(ZnNAME("mouseDoubleDown"), 1);
    } else if (button == 2 || button == 3) {
      SendMessageWithNumber(ZnNAME("mouseDoubleDown"), static_cast<int32_t>(button));
    }
    return true;
  }
  mouse_grabbed_ = true;
  ZnObjectRef held;
  held.Set(holder);
  if (!holder->MouseDoubleDown(button) && tool == kToolBrowse && self.Get() != nullptr)
    SendMessageWithNumber(ZnNAME("mouseDoubleDown"), 1);
  // If the button is already up, the second release is made at once with messages locked, or the
  // grab would last beyond the click.
  if (self.Get() != nullptr && !ButtonDown(button)) {
    LockedMessages locked;
    if (!MouseDoubleUp(button) && held.Get() != nullptr) holder->MouseDoubleUp(button);
  }
  return true;
}

bool ZnCard::MouseDoubleUp(uint32_t button) {
  ZnControl* holder = ControlOf(mouse_focus_);
  if (holder != nullptr) {
    mouse_grabbed_ = false;
    return holder->MouseDoubleUp(button);
  }
  uint32_t tool = ToolOf(*this);
  if (button == 1 && tool == kToolBrowse) {
    SendMessageWithNumber(ZnNAME("mouseDoubleUp"), 1);
  } else if (button == 1 && tool == kToolPointer) {
    // Under the pointer tool, Option turns the double click into a request to edit the script,
    // sent in place of "mouseDoubleUp".
    if ((Znmodifiers & kZnModifierOption) != 0) {
      SendMessage(ZnNAME("editScript"));
    } else {
      SendMessageWithNumber(ZnNAME("mouseDoubleUp"), 1);
    }
  } else if (button == 2 || button == 3) {
    SendMessageWithNumber(ZnNAME("mouseDoubleUp"), static_cast<int32_t>(button));
  }
  return true;
}

// ---- The keyboard --------------------------------------------------------------------------

bool ZnCard::KeyDown(ZnStringRef text, uint32_t code) {
  // A key press ends the tip.
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ClearTip();
  // The focused control gets keys only under the browse tool. Under other tools the card handles
  // them as an object, even though key_focus_ is still set.
  ZnControl* focused = ControlOf(key_focus_);
  if (focused != nullptr && ToolOf(*this) == kToolBrowse) return focused->KeyDown(text, code);
  return ZnObject::KeyDown(text, code);
}

// The tool is asked again here, so a press and its release can go to different receivers if the
// tool changed between them.
bool ZnCard::KeyUp(ZnStringRef text, uint32_t code) {
  ZnControl* focused = ControlOf(key_focus_);
  if (focused != nullptr && ToolOf(*this) == kToolBrowse) return focused->KeyUp(text, code);
  return ZnObject::KeyUp(text, code);
}

namespace {

// The screen hears which control gained or lost the keyboard.
void TellScreen(ZnCard& card, ZnControl* control, bool focused) {
  // A pointer that resolves to no control gives null, so callers can pass on GetObject's answer
  // without a test.
  if (Znscreen == nullptr || control == nullptr) return;
  ZnStack* stack = ZnStack::From(card.GetStackObject());
  if (focused) {
    Znscreen->ControlFocused(stack, control);
  } else {
    Znscreen->ControlUnfocused(stack, control);
  }
}

}  // namespace

// Gives the keyboard back to the entry that FocusOut saved. The last test comes after the
// control's handlers, so if they dropped the focus again, or there was nothing to restore, the
// card looks for another control.
void ZnCard::FocusIn() {
  if (previous_key_focus_ != nullptr && key_focus_ == nullptr) {
    key_focus_ = previous_key_focus_;
    ZnControl* control = key_focus_->GetObject();
    TellScreen(*this, control, true);
    if (control != nullptr) control->FocusIn();
  }
  if (key_focus_ == nullptr) FocusNext(1);
}

// The entry is saved for FocusIn and emptied before the control is told, so its handlers find no
// holder. A card whose focus is on no control forgets the saved entry too and sends the message
// itself.
void ZnCard::FocusOut() {
  if (key_focus_ == nullptr) {
    previous_key_focus_ = nullptr;
    SendMessage(ZnObjectsMessageName(ZnObjectsMessage::kFocusOut));
    return;
  }
  previous_key_focus_ = key_focus_;
  ZnControl* control = key_focus_->GetObject();
  key_focus_ = nullptr;
  TellScreen(*this, control, false);
  if (control != nullptr) control->FocusOut();
}

namespace {

// One step of the focus walk, forward or backward.
ZnObjectPtr* Step(ZnObjectPtr* entry, bool forward) { return forward ? entry->NextPointer() : entry->PreviousPointer(); }

}  // namespace

// Asks the controls in turn, starting at the holder, and stops at the first that accepts. Only
// then does the old holder lose the focus and the new one get it. The answer is also true when no
// control accepts and the card takes the focus itself.
bool ZnCard::MoveFocus(bool forward, uint32_t from_top) {
  if (!IsOpen()) return false;
  if (pointers_ == nullptr) {
    key_focus_ = nullptr;
    previous_key_focus_ = nullptr;
    return false;
  }
  ZnObjectRef self;
  self.Set(this);
  // Forward starts at the head, the bottom layer. Backward starts at its predecessor, the top
  // layer.
  ZnObjectPtr* bottom = forward ? pointers_ : pointers_->PreviousPointer();
  // The walk starts at the control holding the focus: a group passes it on
  // among its children before the card moves on.
  ZnObjectPtr* start = key_focus_ == nullptr || from_top != 0 ? bottom : key_focus_;
  default_button_.Set(nullptr);
  ZnObjectPtr* found = nullptr;
  for (ZnObjectPtr* entry = start;;) {
    ZnControl* control = entry->GetObject();
    if (control != nullptr && (forward ? control->FocusNext(from_top) : control->FocusPrevious(from_top))) {
      found = entry;
      break;
    }
    // Asking a control can run handlers, so the card and its ring are checked before the next
    // step.
    if (self.Get() == nullptr || pointers_ == nullptr) return false;
    entry = Step(entry, forward);
    // Back at the start, the walk has gone once round the ring.
    if (entry == start) break;
  }
  if (found == nullptr && key_focus_ != nullptr) {
    // The walk asked the holder with from_top as given. Asking again with 1 lets a group that had
    // reached its last child begin again, so the focus can go round when no other control accepts.
    ZnControl* control = key_focus_->GetObject();
    if (control != nullptr && (forward ? control->FocusNext(1) : control->FocusPrevious(1))) found = key_focus_;
  }
  if (found == nullptr) {
    SendMessage(ZnNAME("focusIn"));
    return true;
  }
  if (found != key_focus_ && key_focus_ != nullptr) {
    ZnControl* leaving = key_focus_->GetObject();
    previous_key_focus_ = key_focus_;
    key_focus_ = nullptr;
    TellScreen(*this, leaving, false);
    if (leaving != nullptr) leaving->FocusOut();
    // The previous entry was set just above, so null here means that a handler deleted that
    // pointer or cleared its focus. The ring may have changed and found is not used any more.
    if (self.Get() == nullptr || previous_key_focus_ == nullptr) return false;
  }
  // Skipped when the holder itself accepted, because a group has then moved the focus among its
  // children. It is also skipped when a handler of the leaving control has already placed the
  // focus.
  if (key_focus_ == nullptr) {
    key_focus_ = found;
    ZnControl* control = found->GetObject();
    TellScreen(*this, control, true);
    if (control != nullptr) control->FocusIn();
  }
  return true;
}

bool ZnCard::FocusOnControl(ZnControl* control) {
  if (!IsOpen() || pointers_ == nullptr) return false;
  ZnObjectPtr* found = nullptr;
  for (ZnObjectPtr* entry = pointers_;;) {
    // Climbs from the pointed control through its parents, stopping at this card, and matches if
    // the wanted control is met on the way.
    for (ZnObject* object = entry->GetObject(); object != nullptr && object != this; object = object->GetParent()) {
      if (object == control) found = entry;
    }
    if (found != nullptr) break;
    entry = entry->NextPointer();
    if (entry == pointers_) return false;
  }
  ZnObjectRef self;
  self.Set(this);
  // The entry already holds the keyboard, so no one is told again.
  if (key_focus_ == found) return true;
  if (key_focus_ != nullptr) {
    ZnControl* leaving = key_focus_->GetObject();
    // The old holder is emptied and told before the new one is set, in the same order as in
    // MoveFocus. Its handlers may delete the card, which ends the change.
    previous_key_focus_ = key_focus_;
    key_focus_ = nullptr;
    TellScreen(*this, leaving, false);
    if (leaving != nullptr) leaving->FocusOut();
    if (self.Get() == nullptr) return false;
  }
  key_focus_ = found;
  TellScreen(*this, control, true);
  control->FocusIn();
  return true;
}

bool ZnCard::FocusNext(uint32_t from_top) { return MoveFocus(true, from_top); }

bool ZnCard::FocusPrevious(uint32_t from_top) { return MoveFocus(false, from_top); }

// ---- The rubber band --------------------------------------------------------------------------

bool ZnCard::IsSelectingByMarquee() const { return (GetState() & kZnCardStateMarquee) != 0; }

// The area is grown by a pixel on each side: a marquee of 10 by 10 at (5, 5) dirties 12 by 12 at
// (4, 4).
void ZnCard::InvalidateMarquee(const ZnRectangle& marquee) {
  ZnStack* stack = GetOwnStack();
  if (stack == nullptr) return;
  // The dashes' antialiased edge reaches a pixel beyond the rectangle.
  const ZnRectangle area = ZnRectangleInset(marquee, -1);
  UpdateForegroundLayer(area, area);
  stack->DirtyRect(area);
}

void ZnCard::TrackMarquee(int32_t x, int32_t y) {
  const ZnRectangle old_marquee = Zncardmarquee;
  const ZnRectangle new_marquee = Spanned(Zncardmarqueestart, x, y);
  if (old_marquee.x == new_marquee.x && old_marquee.y == new_marquee.y && old_marquee.width == new_marquee.width &&
      old_marquee.height == new_marquee.height)
    return;
  ZnObjectRef self;
  self.Set(this);
  // Stored before any control changes, since the messages sent in the loop can run handlers that
  // come back to the card.
  Zncardmarquee = new_marquee;
  ZnRectangle dirty = {0, 0, 0, 0};
  bool found = false;
  // The controls are gathered first and then held by references. Selecting one sends messages that
  // may delete others or change the ring, and a walk of the ring itself would not survive that.
  std::vector<ZnControl*> pointed;
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) { pointed.push_back(control); });
  std::vector<ZnObjectRef> controls(pointed.size());
  for (size_t i = 0; i < pointed.size(); ++i) controls[i].Set(pointed[i]);
  for (ZnObjectRef& each : controls) {
    ZnControl* control = ZnControl::From(each.Get());
    if (control != nullptr) UpdateSelectionFromMarquee(control, old_marquee, new_marquee, &dirty, &found);
    if (self.Get() == nullptr) break;
  }
  if (self.Get() == nullptr) return;
  // The union takes in both the place the marquee left and the place it now has, so the old
  // outline is redrawn as well.
  InvalidateMarquee(ZnRectangleUnion(old_marquee, new_marquee));
  if (ZnStack* stack = GetOwnStack(); stack != nullptr && found) stack->DirtyRect(dirty);
}

void ZnCard::UpdateSelectionFromMarquee(ZnControl* control, const ZnRectangle& old_marquee,
                                        const ZnRectangle& new_marquee, ZnRectangle* x_dirty, bool* x_found) {
  ZnGroup* group = ZnGroup::From(control);
  if (group != nullptr && Znselectgroupedcontrols) {
    // The members of the group are selected one by one.
    ZnControl* first = group->GetChildren();
    // A group that is empty, hidden or kept whole is left alone in this mode, and so are its
    // members.
    if (first == nullptr || !group->IsVisible(false) || (group->GetFlags() & kGroupFlagSelectedAsOne) != 0) return;
    const ZnRectangle& area = group->GetRect();
    // Clipping keeps the marquee from reaching parts of a child that lie outside the group. In
    // nested groups each level clips again through the recursion.
    const ZnRectangle old_clipped = ZnRectangleIntersect(old_marquee, area);
    const ZnRectangle new_clipped = ZnRectangleIntersect(new_marquee, area);
    size_t count = 0;
    // The children form a ring too, so the count ends on coming back to the first. It gives the
    // vector its size before the references are set.
    for (ZnControl* child = first; child != nullptr;) {
      ++count;
      child = static_cast<ZnControl*>(child->Next());
      if (child == first) break;
    }
    std::vector<ZnObjectRef> children(count);
    ZnControl* member = first;
    for (ZnObjectRef& each : children) {
      each.Set(member);
      member = static_cast<ZnControl*>(member->Next());
    }
    for (ZnObjectRef& each : children) {
      ZnControl* child = ZnControl::From(each.Get());
      // The old marquee is tested as well, because a child it has just left must be deselected.
      if (child != nullptr && (Meets(child->GetRect(), old_clipped) || Meets(child->GetRect(), new_clipped)))
        UpdateSelectionFromMarquee(child, old_clipped, new_clipped, x_dirty, x_found);
    }
    return;
  }
  if (!control->CanSelect(true) || !control->IsShownForMouse()) return;
  const ZnRectangle& rect = control->GetRect();
  // Only a change in coverage acts. A control that was selected before and lies outside both
  // rectangles stays selected, which is what lets Shift add to a selection.
  const bool was = Covered(rect, old_marquee);
  const bool now = Covered(rect, new_marquee);
  if (was == now) return;
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr) return;
  if (now) {
    // A control that is already selected is not added twice, though its rectangle still counts as
    // dirty.
    if ((control->GetState() & kZnObjectStateSelected) == 0) selection->Add(control, false);
  } else {
    selection->Remove(control, false);
  }
  *x_dirty = *x_found ? ZnRectangleUnion(*x_dirty, rect) : rect;
  *x_found = true;
  // The flag is set before the message goes out, so a handler that leads back here does not send
  // it again.
  if (!selection_started_) {
    selection_started_ = true;
    SendMessage(ZnNAME("objectSelectionStarted"));
  }
}
