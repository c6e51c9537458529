// The window events that the screen hands to the dispatcher: each goes to
// the stack of its window (or to the stack shown as a menu while one is),
// and none does anything for a window that no stack has.
#include <algorithm>
#include <climits>

#include "engine/clipboard.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

// The option key (Alt) in the screen's modifier state.
bool OptionKeyDown() { return Znscreen != nullptr && (Znscreen->GetModifierState() & kZnModifierOption) != 0; }

}  // namespace

ZnStack* ZnDispatch::EventTarget(ZnStack* stack) const {
  ZnStack* menu = GetMenuStack();
  return menu != nullptr ? menu : stack;
}

namespace {

// The button whose menu is up takes the pointer and the keys, wherever the
// pointer is: it maps them into its menu.
ZnButton* MenuButton() {
  ZnButton* button = ZnButton::From(Znmenuobject.Get());
  return button != nullptr && button->HasState(kZnButtonStateMenuOpen) ? button : nullptr;
}

// The window's coordinates as those of the button's window.
void ToButtonWindow(ZnStack* stack, ZnButton* button, int32_t* x, int32_t* y) {
  ZnStack* own = ZnStack::From(button->GetStackObject());
  if (own == nullptr || own == stack) return;
  *x += stack->GetRect().x - own->GetRect().x;
  *y += stack->GetRect().y - own->GetRect().y;
}

}  // namespace

void ZnDispatch::OnCloseRequest(ZnWindow window) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr || (stack->GetStackExtraFlags() & kZnStackExtraBlocked) != 0) return;
  ZnObjectRef held;
  held.Set(stack);
  ZnObject* card = stack->GetCurrentCard();
  int32_t status = card == nullptr ? kZnExecStatusNotHandled : card->SendMessage(ZnNAME("closeStackRequest"));
  stack = ZnStack::From(held.Get());
  if (stack == nullptr || !ZnMessageGoesOn(status)) return;
  stack->FocusOut();
  stack->Close();
  stack->ReleaseIfDestroyable();
}

void ZnDispatch::OnFocusIn(ZnWindow window) {
  if (ZnStack* stack = FindStackByWindow(window)) stack->FocusIn();
}

void ZnDispatch::OnFocusOut(ZnWindow window) {
  if (ZnStack* stack = FindStackByWindow(window)) stack->FocusOut();
}

void ZnDispatch::OnMouseMove(ZnWindow window, int32_t x, int32_t y) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return;
  // The window's point in the stack's coordinates, through its view.
  const ZnPoint point = stack->MapPointFromWindow(
      ZnPoint{int16_t(std::clamp<int32_t>(x, -32768, 32767)), int16_t(std::clamp<int32_t>(y, -32768, 32767))});
  x = point.x;
  y = point.y;
  if (ZnButton* button = MenuButton()) {
    ToButtonWindow(stack, button, &x, &y);
    button->MouseMove(x, y);
    return;
  }
  EventTarget(stack)->MouseMove(x, y);
}

void ZnDispatch::OnMouseDown(ZnWindow window, uint32_t button) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return;
  // Outside a drag a press starts afresh: a drag it may begin offers a copy
  // of what its "dragStart" puts on the empty drag board.
  if (!dragging_ && !drag_over_) {
    Znallowabledragactions = kZnDragActionCopy;
    if (Zndragboard != nullptr && !Zndragboard->Clear()) ZnExecDropPendingError();
  }
  if (ZnButton* menu_button = MenuButton()) {
    menu_button->MouseDown(button);
    return;
  }
  EventTarget(stack)->MouseDown(button);
}

void ZnDispatch::OnMouseUp(ZnWindow window, uint32_t button) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return;
  if (ZnButton* menu_button = MenuButton()) {
    menu_button->MouseUp(button, 0);
    return;
  }
  EventTarget(stack)->MouseUp(button, 0);
}

void ZnDispatch::OnMouseDoubleDown(ZnWindow window, uint32_t button) {
  if (ZnStack* stack = FindStackByWindow(window)) EventTarget(stack)->MouseDoubleDown(button);
}

void ZnDispatch::OnMouseDoubleUp(ZnWindow window, uint32_t button) {
  if (ZnStack* stack = FindStackByWindow(window)) EventTarget(stack)->MouseDoubleUp(button);
}

bool ZnDispatch::OnKeyDown(ZnWindow window, ZnStringRef text, uint32_t key) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return false;
  bool option = OptionKeyDown();
  // Open stacks show their option-key look once their views redraw; there
  // is no view to mark yet.
  if (option) option_down_ = true;
  if (ZnButton* button = MenuButton()) return button->KeyDown(text, key);
  ZnStack* menu = GetMenuStack();
  if (menu != nullptr) return menu->KeyDown(text, key);
  if (stack->KeyDown(text, key)) return true;
  if (!option || Znopenstacks == nullptr) return false;
  ZnButton* button = ZnButton::From(Znopenstacks->FindMenuShortcut(key));
  if (button == nullptr) return false;
  button->Activate(key);
  return true;
}

void ZnDispatch::OnKeyUp(ZnWindow window, ZnStringRef text, uint32_t key) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return;
  if (!OptionKeyDown()) option_down_ = false;
  EventTarget(stack)->KeyUp(text, key);
}

void ZnDispatch::OnWindowMoved(ZnWindow window) {
  // The stack took the window's geometry already (ZnStack::OnWindowMoved);
  // the updates it asked for run now.
  if (FindStackByWindow(window) == nullptr) return;
  Znlockscreen = 0;
  if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
}

void ZnDispatch::OnDragEnter(ZnWindow window) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return;
  ZnStack* previous = ZnStack::From(drag_target_.Get());
  if (previous != nullptr && previous != stack) previous->MouseRelease();
  drag_target_.Set(stack);
  drag_over_ = true;
  // The first move is news whatever its point.
  drag_x_ = drag_y_ = INT32_MIN;
  if (!dragging_) drop_handled_ = false;
}

bool ZnDispatch::OnDragMove(ZnWindow window, int32_t x, int32_t y) {
  ZnStack* stack = FindStackByWindow(window);
  if (stack == nullptr) return false;
  // The objects hear again when the point or the modifier keys (which
  // choose between moving and copying) changed.
  if (x != drag_x_ || y != drag_y_ || Znmodifiers != drag_modifiers_) {
    drag_x_ = x;
    drag_y_ = y;
    drag_modifiers_ = Znmodifiers;
    stack->MouseMove(x, y);
  }
  return Zndragaction != kZnDragActionNone;
}

void ZnDispatch::OnDragLeave(ZnWindow window) {
  if (FindStackByWindow(window) == nullptr) return;
  ZnStack* target = ZnStack::From(drag_target_.Get());
  if (target != nullptr) target->MouseRelease();
  drag_target_.Set(nullptr);
  drag_over_ = false;
}
