// The widget event manager: pointer state shared by all widgets, the choice
// of the widget each event goes to, click counting and the offer of pointer
// handlers up the owner chain.
#include "extension/widget_event_manager.h"

#include <cfloat>
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "extension/widget_control.h"
#include "foundation/foundation.h"
#include "objects/tooltip.h"

// Null until a manager is installed. The widget control tests it before each use, so without one
// its events are dropped or left to the base class.
ZnWidgetEventManager* Znwidgetevents = nullptr;

namespace {

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;

// The help tool counts as browsing here, although the widget control itself treats only the browse
// tool that way. A null control answers false, which lets callers pass the host of a detached
// widget without a test of their own.
bool BrowseLike(ZnWidget* control) {
  if (control == nullptr) return false;
  const uint32_t tool = control->GetEffectiveTool();
  return tool == kToolBrowse || tool == kToolHelp;
}

ZnWidget* HostOf(ZnWidgetRef widget) {
  ZnWidgetBase* base = ZnWidgetGetBase(widget);
  return base != nullptr ? base->GetHost() : nullptr;
}

// The slot owns a reference to what it holds. The new widget is retained before the old one is
// released, because letting the old one go may take down others with it.
void Assign(ZnWidgetRef* slot, ZnWidgetRef widget) {
  if (*slot == widget) return;
  if (widget != nullptr) ZnValueRetain(widget);
  if (*slot != nullptr) ZnValueRelease(*slot);
  *slot = widget;
}

// Drops the fraction and clamps to the range of int16_t: 12.7 gives 12, -3.9 gives -3 and FLT_MAX
// gives 32767. The first test is written as a negation so that NaN, which fails every comparison,
// ends there as -32768 and never reaches the cast.
int16_t Truncated(float value) {
  const double truncated = std::trunc(static_cast<double>(value));
  if (!(truncated >= -32768.0)) return -32768;
  if (truncated > 32767.0) return 32767;
  return static_cast<int16_t>(truncated);
}

}  // namespace

// No 16-bit coordinate equals FLT_MAX, so the first pointer move always counts as a move, and the
// first click is too far from the starting point to count as a repeat.
ZnWidgetEventManager::ZnWidgetEventManager()
    : mouse_x_(FLT_MIN),
      mouse_y_(FLT_MAX),
      click_x_(FLT_MIN),
      click_y_(FLT_MAX),
      double_click_interval_(Zndoubleclickinterval),
      double_click_delta_(static_cast<float>(Zndoubleclickdelta)) {}

// Only hover and press own references; the target is a plain pointer and has nothing to release.
ZnWidgetEventManager::~ZnWidgetEventManager() {
  Assign(&hover_, nullptr);
  Assign(&press_, nullptr);
}

void ZnWidgetEventManager::SetHover(ZnWidgetRef widget) { Assign(&hover_, widget); }
void ZnWidgetEventManager::SetPress(ZnWidgetRef widget) { Assign(&press_, widget); }

// Drops a widget from the shared state without sending it any message, unlike CancelPress.
// ReleaseWidget uses it while a control is taking its tree down.
void ZnWidgetEventManager::Forget(ZnWidgetRef widget) {
  if (hover_ == widget) SetHover(nullptr);
  if (press_ == widget) {
    SetPress(nullptr);
    // The mask goes together with the press: Press picks a new pressed widget only when no button
    // is down, so a leftover bit would keep the next one from being recorded.
    button_mask_ = 0;
    click_button_ = 0;
  }
  if (target_ == widget) target_ = nullptr;
}

// ---- Routing -------------------------------------------------------------------------------

bool ZnWidgetEventManager::Bubble(bool broadcast, ZnWidgetRef widget, ZnNameRef name, ZnValueRef* arguments,
                                  uint32_t count) {
  // Offers a handler to the widget and then to each owner up to the root. A broadcast reaches them
  // all; otherwise the first widget that does not pass the event on ends the walk. While an
  // owner's handler runs, the target is the widget below it: for a child C in a group G in a root
  // R, G runs with target C and R with target G. The earlier target is put back on both exits, so
  // an event raised inside a handler leaves the outer one intact.
  ZnWidgetRef saved_target = target_;
  bool result = true;
  // Each widget of the chain is held while its handler runs.
  ZnWidgetRef at = widget != nullptr ? ZnValueRetain(widget) : nullptr;
  while (at != nullptr) {
    // A widget should not find itself as the target of its own event.
    if (target_ == at) target_ = nullptr;
    ZnWidgetBase* base = ZnWidgetGetBase(at);
    bool pass = true;
    if (!base->Offer(name, arguments, count, &pass)) {
      // A handler that fails counts as one that passed the event on. The error is dropped and the
      // walk continues, but the result is false.
      pass = true;
      result = false;
      ZnErrorRef error = nullptr;
      if (ZnErrorCatch(&error)) ZnValueRelease(error);
    }
    if (!broadcast && !pass) {
      ZnValueRelease(at);
      target_ = saved_target;
      return result;
    }
    target_ = at;
    ZnWidgetRef owner = base->GetOwner();
    // The owner is held before the child is let go, since releasing the child could otherwise take
    // away what keeps the owner reachable.
    if (owner != nullptr) ZnValueRetain(owner);
    ZnValueRelease(at);
    at = owner;
  }
  target_ = saved_target;
  return result;
}

void ZnWidgetEventManager::Enter(ZnWidgetRef widget) {
  Bubble(true, widget, ZnNAME("OnMouseEnter"), nullptr, 0);
  ZnWidgetBase* base = ZnWidgetGetBase(widget);
  // The message goes up the whole chain, but the engine's mouse control is set only when the
  // widget entered is the root itself.
  if (base != nullptr && base->IsRoot()) Znmousecontrol.Set(base->GetHost());
}

void ZnWidgetEventManager::Leave(ZnWidgetRef widget) {
  Bubble(true, widget, ZnNAME("OnMouseLeave"), nullptr, 0);
  ZnWidgetBase* base = ZnWidgetGetBase(widget);
  // Cleared only if it still names this host, so that a control which took over in the meantime is
  // not disturbed.
  if (base != nullptr && base->IsRoot() && Znmousecontrol.Get() == base->GetHost()) Znmousecontrol.Set(nullptr);
}

// Finds the widget under the pointer and derives enter, leave and move events from the difference
// to the last hover. MouseDown and KeyDown later rely on the hover set here and do no hit test of
// their own. Answers true if a widget was found or one is pressed.
bool ZnWidgetEventManager::MouseMove(ZnWidget* control, int16_t x, int16_t y) {
  if (!BrowseLike(control)) return false;
  ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget());
  if (root == nullptr) return false;
  const float fx = x, fy = y;
  ZnWidgetRef found = nullptr;
  if (!root->HitTest(fx, fy, &found)) {
    // A failed hit test counts as a miss.
    found = nullptr;
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  // The handles of a selected control can lie outside its widgets; a point on one counts as a hit
  // on the root.
  if (found == nullptr && (control->GetState() & kZnObjectStateSelected) != 0 && control->HitTestHandles(x, y) != 0)
    found = control->GetWidget();
  if (found == nullptr) {
    // A miss here says nothing about a hover or press that belongs to another control, so the
    // shared state is left alone, the pointer position included.
    if (hover_ != nullptr && HostOf(hover_) != control) return false;
    if (press_ != nullptr && HostOf(press_) != control) return false;
  }
  // False when WidgetPlaced or WidgetUnplaced repeats the last position. Enter and leave can then
  // still follow from a changed tree, but no OnMouseMove is sent.
  const bool moved = fx != mouse_x_ || fy != mouse_y_;
  mouse_x_ = fx;
  mouse_y_ = fy;
  const bool changed = found != hover_;
  // The found widget is held through the handlers below.
  ZnWidgetRef held = found != nullptr ? ZnValueRetain(found) : nullptr;
  bool answer = false;
  if (press_ != nullptr) {
    // A press captures the pointer. With A pressed and the pointer sliding from A to B, A gets the
    // leave and goes on receiving the moves, while B gets nothing. Sliding back sends A an enter.
    ZnWidgetRef press = ZnValueRetain(press_);
    if (changed) {
      if (found != press)
        Leave(press);
      else if (hover_ != press)
        Enter(press);
    }
    SetHover(found);
    if (moved) Bubble(true, press, ZnNAME("OnMouseMove"), nullptr, 0);
    ZnValueRelease(press);
    answer = true;
  } else if (found != nullptr) {
    if (changed) {
      // The old widget hears the leave while it is still the hover; the new one is the hover
      // before its enter runs, so handlers see matching state.
      if (hover_ != nullptr) Leave(hover_);
      SetHover(found);
      Enter(found);
      if (control->GetEffectiveTool() == kToolBrowse) {
        if (ZnTooltip* tooltip = static_cast<ZnTooltip*>(Zntooltip.Get())) tooltip->SetTip(control->GetTooltip());
      }
    }
    if (moved) Bubble(true, found, ZnNAME("OnMouseMove"), nullptr, 0);
    answer = true;
  } else if (changed) {
    if (hover_ != nullptr) Leave(hover_);
    SetHover(nullptr);
  }
  if (held != nullptr) ZnValueRelease(held);
  return answer;
}

bool ZnWidgetEventManager::MouseDown(ZnWidget* control, uint32_t button) {
  // The class is named on purpose: an ordinary virtual call would land in ZnWidget again, which
  // calls back here.
  if (!BrowseLike(control)) return control->ZnObject::MouseDown(button);
  // Presses the widget that the last MouseMove found, so a press without a preceding move over
  // this control does nothing.
  if (hover_ != nullptr && HostOf(hover_) == control) return Press(hover_, button);
  return false;
}

bool ZnWidgetEventManager::MouseDoubleDown(ZnWidget* control, uint32_t button) {
  if (!BrowseLike(control)) return control->ZnControl::MouseDoubleDown(button);
  if (hover_ != nullptr && HostOf(hover_) == control) return Press(hover_, button);
  return false;
}

// Several buttons make one press. The first one down picks the pressed widget and the click
// button; later ones only join the mask and send no OnMouseDown. Button 1 gives mask 2, adding
// button 3 gives 10, and only when both are up again does ButtonUp end the press.
bool ZnWidgetEventManager::Press(ZnWidgetRef widget, uint32_t button) {
  // Shifting a 32-bit value by 32 or more is undefined, so such buttons get no bit.
  const uint32_t bit = button < 32 ? 1u << button : 0;
  if ((button_mask_ & bit) != 0) return true;
  // A handler may remove the widget from its tree; this reference keeps it valid until the end.
  ZnWidgetRef held = ZnValueRetain(widget);
  if (button_mask_ == 0) {
    SetPress(widget);
    click_button_ = button;
  }
  button_mask_ |= bit;
  ZnWidget* host = HostOf(widget);
  if (host != nullptr) host->SetStateBits(true, kZnObjectStateMousePressed);
  bool answer = true;
  if (!BrowseLike(host)) {
    answer = false;
  } else if (button == click_button_) {
    // A repeat must come within the interval and stay within the delta on both axes, measured from
    // the previous click. With an interval of 500 and a delta of 4, a click at time 1000 at (10,
    // 10) and one at 1400 at (12, 9) count 2; another at 2000 is past 1900 and starts again at 1.
    // The count is updated before the handler runs, so the handler can read it.
    const uint32_t now = Zneventtime;
    if (now <= last_click_time_ + double_click_interval_ && std::fabs(mouse_x_ - click_x_) <= double_click_delta_ &&
        std::fabs(mouse_y_ - click_y_) <= double_click_delta_)
      click_count_ += 1;
    else
      click_count_ = 1;
    click_x_ = mouse_x_;
    click_y_ = mouse_y_;
    click_button_ = button;
    last_click_time_ = now;
    Bubble(false, widget, ZnNAME("OnMouseDown"), nullptr, 0);
  }
  ZnValueRelease(held);
  return answer;
}

bool ZnWidgetEventManager::MouseUp(ZnWidget* control, uint32_t button, bool release) {
  if (!BrowseLike(control)) return control->ZnObject::MouseUp(button, release ? 1 : 0);
  // The release goes to the widget that was pressed, wherever the pointer is now. A press
  // belonging to another control is not touched.
  if (press_ == nullptr || HostOf(press_) != control) return false;
  // With the release flag the press is given up: the widget gets OnMouseCancel instead of
  // OnMouseUp and OnClick.
  if (release)
    CancelPress(press_);
  else
    ButtonUp(press_, button);
  return true;
}

bool ZnWidgetEventManager::MouseDoubleUp(ZnWidget* control, uint32_t button) {
  if (!BrowseLike(control)) return control->ZnControl::MouseDoubleUp(button);
  if (press_ == nullptr || HostOf(press_) != control) return false;
  return ButtonUp(press_, button);
}

bool ZnWidgetEventManager::ButtonUp(ZnWidgetRef widget, uint32_t button) {
  const uint32_t bit = button < 32 ? 1u << button : 0;
  if ((button_mask_ & bit) == 0) return true;
  button_mask_ &= ~bit;
  // The press lasts until the last button is up, so releasing one of several sends nothing.
  if (button_mask_ != 0) return true;
  // The widget passed in is usually the one held by the press slot, so it needs its own reference
  // before that slot is emptied.
  ZnWidgetRef held = ZnValueRetain(widget);
  // Emptied before the handlers run, so a handler that moves or rebuilds widgets finds no press in
  // progress.
  SetPress(nullptr);
  ZnWidget* host = HostOf(held);
  if (host != nullptr) host->SetStateBits(false, kZnObjectStateMousePressed);
  if (BrowseLike(host)) {
    Bubble(false, held, ZnNAME("OnMouseUp"), nullptr, 0);
    Bubble(false, held, ZnNAME("OnClick"), nullptr, 0);
  }
  click_button_ = 0;
  ZnValueRelease(held);
  return true;
}

// Ends the press for all buttons at once and clears the state before OnMouseCancel is sent. The
// button-up that may follow finds no pressed widget and is ignored.
void ZnWidgetEventManager::CancelPress(ZnWidgetRef widget) {
  ZnWidgetRef held = ZnValueRetain(widget);
  click_button_ = 0;
  button_mask_ = 0;
  SetPress(nullptr);
  ZnWidget* host = HostOf(held);
  if (host != nullptr) host->SetStateBits(false, kZnObjectStateMousePressed);
  if (BrowseLike(host)) Bubble(false, held, ZnNAME("OnMouseCancel"), nullptr, 0);
  ZnValueRelease(held);
}

// The press is cancelled before the hover is left, so the leave is sent with no press outstanding.
// State that belongs to other controls stays.
void ZnWidgetEventManager::MouseRelease(ZnWidget* control) {
  if (press_ != nullptr && HostOf(press_) == control) CancelPress(press_);
  if (hover_ != nullptr && HostOf(hover_) == control) {
    ZnWidgetRef hover = ZnValueRetain(hover_);
    Leave(hover);
    // The leave handler may have led to another hover, which must not be wiped out here.
    if (hover_ == hover) SetHover(nullptr);
    ZnValueRelease(hover);
  }
}

bool ZnWidgetEventManager::KeyDown(ZnWidget* control, uint32_t key) {
  // Scrolling follows the pointer, not the focus: the key goes to the hovered widget, and only if
  // it belongs to this control.
  if (hover_ == nullptr || HostOf(hover_) != control) return false;
  switch (key) {
    case 0xFF1C:
      Scroll(hover_, 0, 1);
      break;
    case 0xFF1D:
      Scroll(hover_, 0, -1);
      break;
    case 0xFF1E:
      Scroll(hover_, 1, 0);
      break;
    case 0xFF1F:
      Scroll(hover_, -1, 0);
      break;
    default:
      break;
  }
  // Answers false even after a scroll, so the caller also passes the key to the base control.
  return false;
}

void ZnWidgetEventManager::Scroll(ZnWidgetRef widget, double dx, double dy) {
  if (!BrowseLike(HostOf(widget))) return;
  // Both start as null because the second is not created once the first has failed; the loop at
  // the end then releases only what exists.
  ZnNumberRef numbers[2] = {nullptr, nullptr};
  if (ZnNumberCreateWithReal(dx, &numbers[0]) && ZnNumberCreateWithReal(dy, &numbers[1])) {
    ZnWidgetRef held = ZnValueRetain(widget);
    ZnValueRef arguments[2] = {numbers[0], numbers[1]};
    Bubble(false, held, ZnNAME("OnMouseScroll"), arguments, 2);
    ZnValueRelease(held);
  } else {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
  }
  for (ZnNumberRef number : numbers)
    if (number != nullptr) ZnValueRelease(number);
}

// Only asks and leaves hover and position as they are. A failed hit test answers true here,
// whereas MouseMove treats it as a miss.
bool ZnWidgetEventManager::ContainsPoint(ZnWidget* control, int32_t x, int32_t y) {
  ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget());
  if (root == nullptr) return false;
  ZnWidgetRef found = nullptr;
  if (!root->HitTest(static_cast<float>(x), static_cast<float>(y), &found)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return true;
  }
  return found != nullptr;
}

void ZnWidgetEventManager::ControlOpened(ZnWidget* control) {
  ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget());
  if (root == nullptr) return;
  root->Open();
  // Only a tool other than browse is announced; a widget opened while browsing gets no tool
  // message.
  if (Zntool != kToolBrowse) root->ToolChanged(Zntool);
}

void ZnWidgetEventManager::ControlClosed(ZnWidget* control) {
  // Press and hover end before the root is closed, so that the cancel and leave handlers still run
  // in an open tree.
  if (press_ != nullptr && HostOf(press_) == control) CancelPress(press_);
  if (hover_ != nullptr && HostOf(hover_) == control) {
    ZnWidgetRef hover = ZnValueRetain(hover_);
    Leave(hover);
    if (hover_ == hover) SetHover(nullptr);
    ZnValueRelease(hover);
  }
  if (ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget())) root->Close();
}

void ZnWidgetEventManager::ToolChanged(ZnWidget* control, uint32_t tool) {
  if (ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget())) root->ToolChanged(tool);
}

void ZnWidgetEventManager::LayerChanged(ZnWidget* control) {
  // Sent to the root alone, with no walk along the owner chain and no use of the result.
  if (ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget()))
    root->CallInContext(ZnNAME("OnLayerChanged"), nullptr, 0, nullptr);
}

void ZnWidgetEventManager::GeometryChanged(ZnWidget* control) {
  if (ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget()))
    root->CallInContext(ZnNAME("OnGeometryChanged"), nullptr, 0, nullptr);
}

void ZnWidgetEventManager::VisibilityChanged(ZnWidget* control, bool visible) {
  ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget());
  if (root == nullptr) return;
  // These are shared constants used without taking a reference, so nothing is released afterwards.
  ZnValueRef arguments[1] = {visible ? kZnTrue : kZnFalse};
  root->CallInContext(ZnNAME("OnVisibilityChanged"), arguments, 1, nullptr);
}

void ZnWidgetEventManager::ParentPropertyChanged(ZnWidget* control) {
  if (ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget())) root->ParentPropertyChanged();
}

void ZnWidgetEventManager::Timer(ZnWidget*, ZnNameRef name, ZnMessageParameter* parameters) {
  if (!ZnNameIsEqualToCaseless(name, ZnNAME("internal")) || parameters == nullptr) return;
  // The widget that asked for the timer travels in the message, so it can be any widget of the
  // tree, not just the root. The control is not consulted. It is held while its handler runs.
  ZnWidgetRef widget = parameters->value;
  ZnWidgetBase* base = ZnWidgetGetBase(widget);
  if (base == nullptr) return;
  ZnValueRetain(widget);
  base->Timer();
  ZnValueRelease(widget);
}

bool ZnWidgetEventManager::Paint(ZnWidget* control, ZnGContextRef context) {
  ZnWidgetBase* root = ZnWidgetGetBase(control->GetWidget());
  return root != nullptr && root->Paint(context);
}

void ZnWidgetEventManager::WidgetPlaced(ZnWidgetRef child) {
  // A new child can cover the point under the pointer, but only if it lies within the hovered
  // widget. The last position is then tested again, so enter and leave follow without the pointer
  // moving.
  if (hover_ == nullptr || !ZnWidgetIsWithin(child, hover_)) return;
  if (ZnWidget* host = HostOf(child)) MouseMove(host, Truncated(mouse_x_), Truncated(mouse_y_));
}

void ZnWidgetEventManager::WidgetUnplaced(ZnWidgetRef child) {
  // The reverse test: the hover may be the removed widget or anything inside it. Testing the last
  // position again finds what is under the pointer now.
  if (hover_ != nullptr && ZnWidgetIsWithin(hover_, child)) {
    if (ZnWidget* host = HostOf(child)) MouseMove(host, Truncated(mouse_x_), Truncated(mouse_y_));
  }
  if (press_ != nullptr && ZnWidgetIsWithin(press_, child)) CancelPress(child);
}
