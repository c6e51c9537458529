// The object model's side of the screen's window events: each event goes
// to the dispatcher for the stack of its window, and the screen walks the
// open stacks and runs the deferred update of their windows through this
// table.
#include "objects/window_events.h"

#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/screen_lock.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

namespace {

// GetStackMode reports this value in place of the stack's own mode while the stack is open and
// iconified.
constexpr uint32_t kModeIconified = 12;

// Looked up afresh for each event and may be null, so the handlers below test it and drop the
// event, or answer with null, false, zero or no action.
ZnDispatch* Dispatcher() { return ZnDispatch::Get(); }

// The screen gets the stack as a plain ZnObjectBase; the functions below that take one back turn
// it into a ZnStack with ZnStack::From and allow for a null result.
ZnObjectBase* FindStack(ZnWindow window) {
  ZnDispatch* dispatch = Dispatcher();
  return dispatch == nullptr ? nullptr : dispatch->FindStackByWindow(window);
}

void Close(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnCloseRequest(window);
}
void Focus(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnFocusIn(window);
}
void Unfocus(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnFocusOut(window);
}
// The stack takes note of its moved window first, then the dispatcher is told, so the dispatcher's
// handling runs against a stack that has already seen the change. An event for a window that
// belongs to no stack is dropped before either call.
void Configured(ZnWindow window) {
  ZnDispatch* dispatch = Dispatcher();
  ZnStack* stack = dispatch == nullptr ? nullptr : dispatch->FindStackByWindow(window);
  if (stack == nullptr) return;
  stack->OnWindowMoved(true);
  dispatch->OnWindowMoved(window);
}
// The result tells the screen whether the dispatcher took the key; without a dispatcher it is
// false, so the key counts as not handled.
bool KeyDown(ZnWindow window, ZnStringRef text, uint32_t key) {
  ZnDispatch* dispatch = Dispatcher();
  return dispatch != nullptr && dispatch->OnKeyDown(window, text, key);
}
void KeyUp(ZnWindow window, ZnStringRef text, uint32_t key) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnKeyUp(window, text, key);
}
void MouseMove(ZnWindow window, int32_t x, int32_t y) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnMouseMove(window, x, y);
}
void MouseDown(ZnWindow window, uint32_t button) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnMouseDown(window, button);
}
void MouseUp(ZnWindow window, uint32_t button) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnMouseUp(window, button);
}
void DoubleDown(ZnWindow window, uint32_t button) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnMouseDoubleDown(window, button);
}
void DoubleUp(ZnWindow window, uint32_t button) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnMouseDoubleUp(window, button);
}
void DragEnter(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnDragEnter(window);
}
// The drag action in force once the objects under the point heard of it.
uint32_t DragMove(ZnWindow window, int32_t x, int32_t y) {
  ZnDispatch* dispatch = Dispatcher();
  // Zndragaction is global, so a window without a stack has to answer "none" here; reading the
  // global would report an action that some other window left behind.
  if (dispatch == nullptr || dispatch->FindStackByWindow(window) == nullptr) return kZnDragActionNone;
  // Has to run before the return below, because the handlers it reaches may change Zndragaction.
  dispatch->OnDragMove(window, x, y);
  return Zndragaction;
}
// Unlike DragMove, this returns the dispatcher's own answer and does not read Zndragaction.
uint32_t DragDrop(ZnWindow window) {
  ZnDispatch* dispatch = Dispatcher();
  return dispatch == nullptr ? kZnDragActionNone : dispatch->OnDragDrop(window);
}
void DragLeave(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->OnDragLeave(window);
}
uint32_t Relaunch(ZnMessageParameter* words, ZnWindow* r_window) {
  ZnDispatch* dispatch = Dispatcher();
  *r_window = nullptr;
  // The caller's window has been set to null by now, so it is defined even when there is no
  // dispatcher to fill it in.
  return dispatch == nullptr ? 0 : dispatch->OnRelaunch(words, r_window);
}
void StartDrag(ZnWindow window) {
  if (ZnDispatch* dispatch = Dispatcher()) dispatch->StartDrag(window);
}

// Passes each open stack with its window, iconic state and visibility to the caller's function;
// context goes through untouched, and what the visitor returns is handed on to ZnRingEach.
void VisitStackWindows(ZnStackWindowVisit visit, void* context) {
  if (Znopenstacks == nullptr) return;
  ZnRingEach(Znopenstacks->GetNodes(), [&](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    return visit(context, stack, stack->GetWindow(), stack->IsIconic(), stack->IsVisible(false));
  });
}

// Does nothing when the object is not a stack or when there is no list of open stacks.
void MoveStackToTop(ZnObjectBase* stack) {
  ZnStack* own = ZnStack::From(stack);
  if (own != nullptr && Znopenstacks != nullptr) Znopenstacks->MoveToTop(own);
}

// Zero stands for "not a stack". The iconic state counts only while the stack is open: a closed
// stack that is still marked iconic reports its own mode.
uint32_t GetStackMode(ZnObjectBase* stack) {
  ZnStack* own = ZnStack::From(stack);
  if (own == nullptr) return 0;
  return own->IsOpen() && own->IsIconic() ? kModeIconified : own->GetMode();
}

bool StackCantAbort(ZnObjectBase* stack) {
  ZnStack* own = ZnStack::From(stack);
  return own != nullptr && (own->GetFlags() & kZnStackFlagCantAbort) != 0;
}

// The parent is the owner named in the window traits that the stack works out for itself; null
// means that the object is not a stack or that its traits name no owner.
ZnWindow GetParentWindow(ZnObjectBase* stack) {
  ZnStack* own = ZnStack::From(stack);
  if (own == nullptr) return nullptr;
  ZnStackWindowTraits traits;
  own->GetWindowTraits(&traits);
  return traits.owner;
}

// Needs only the list of open stacks, not the dispatcher, so the list is what gets tested here and
// in the palette update below.
void UpdateModalBlocking(ZnWindow window, bool leaving) {
  if (Znopenstacks != nullptr) Znopenstacks->UpdateModalBlocking(window, leaving);
}

void UpdatePalettesForActivation(bool deactivating) {
  if (Znopenstacks != nullptr) Znopenstacks->UpdatePalettesForActivation(deactivating);
}

// The open stacks' windows, front first: a window waiting for its rect
// takes it, then every stack's title, opacity and pending redraw. While
// the screen is locked nothing changes: the update is asked for again when
// the lock goes.
void RunDeferredUpdate() {
  if (Znopenstacks == nullptr) return;
  if (ZnScreenIsLocked()) {
    Znredrawpending = true;
    return;
  }
  // Cleared before the walk, not after it, so that a redraw asked for while the stacks update
  // stays pending and is not wiped at the end.
  Znredrawpending = false;
  ZnRingEach(Znopenstacks->GetNodes(), [](ZnStackNode* node) {
    ZnStack* stack = node->GetStack();
    // Applying the rect can end in the stack being deleted. The reference then reads null, and the
    // redraw is skipped instead of running on a stack that is gone.
    ZnObjectRef held;
    held.Set(stack);
    stack->ApplyPendingWindowRect();
    if (held.Get() != nullptr) stack->RunStackUpdate();
  });
}

// Has static storage, so the pointer that is installed stays valid for as long as the program
// runs. Designated initialisers must follow the order in which the struct declares its fields, so
// a new hook goes at the matching place.
const ZnEngineWindowEventsHooks kHooks = {
    .find_stack_by_window = FindStack,
    .window_close = Close,
    .window_focus = Focus,
    .window_unfocus = Unfocus,
    .window_configured = Configured,
    .key_down = KeyDown,
    .key_up = KeyUp,
    .mouse_move = MouseMove,
    .mouse_down = MouseDown,
    .mouse_up = MouseUp,
    .double_down = DoubleDown,
    .double_up = DoubleUp,
    .start_drag = StartDrag,
    .drag_enter = DragEnter,
    .drag_move = DragMove,
    .drag_leave = DragLeave,
    .drag_drop = DragDrop,
    .relaunch = Relaunch,
    .visit_stack_windows = VisitStackWindows,
    .move_stack_to_top = MoveStackToTop,
    .get_stack_mode = GetStackMode,
    .stack_cant_abort = StackCantAbort,
    .get_parent_window = GetParentWindow,
    .update_modal_blocking = UpdateModalBlocking,
    .update_palettes_for_activation = UpdatePalettesForActivation,
    .run_deferred_update = RunDeferredUpdate,
};

}  // namespace

// Hands the engine the address of the one constant table; calling it again just sets the same
// pointer.
void ZnObjectsInstallWindowEvents() { ZnEngineSetWindowEventsHooks(&kHooks); }

void ZnObjectsRemoveWindowEvents() { ZnEngineSetWindowEventsHooks(nullptr); }
