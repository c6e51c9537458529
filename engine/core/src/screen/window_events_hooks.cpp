// The object model's window hooks and what the screen does without them.
#include "engine/window_events_hooks.h"

namespace {

// Passes window events and stack queries on to a table of function pointers that is installed at
// run time. Each wrapper fetches its entry through Hook and calls it if there is one; otherwise
// events are dropped and queries answer null, false or 0. Only the pointer to the table is kept,
// so the table must stay alive until another one, or null, is installed.
const ZnEngineWindowEventsHooks* g_hooks = nullptr;

// The pointer to member selects the entry, and Entry is deduced as that entry's function pointer
// type. One null result therefore covers both a table that is not installed and an entry that is
// left empty.
template <typename Entry>
Entry Hook(Entry ZnEngineWindowEventsHooks::*entry) {
  return g_hooks == nullptr ? nullptr : g_hooks->*entry;
}

}  // namespace

// Passing null removes the table and brings back the fallback answers.
void ZnEngineSetWindowEventsHooks(const ZnEngineWindowEventsHooks* hooks) { g_hooks = hooks; }

const ZnEngineWindowEventsHooks* ZnEngineGetWindowEventsHooks() { return g_hooks; }

ZnObjectBase* ZnEngineFindStackByWindow(ZnWindow window) {
  auto find = Hook(&ZnEngineWindowEventsHooks::find_stack_by_window);
  // A null window is answered here and never reaches the hook, unlike in the event wrappers below,
  // which pass the window on as it is.
  return find == nullptr || window == nullptr ? nullptr : find(window);
}

void ZnEngineWindowClose(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::window_close)) entry(window);
}

void ZnEngineWindowFocus(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::window_focus)) entry(window);
}

void ZnEngineWindowUnfocus(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::window_unfocus)) entry(window);
}

void ZnEngineWindowConfigured(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::window_configured)) entry(window);
}

bool ZnEngineWindowKeyDown(ZnWindow window, ZnStringRef text, uint32_t key) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::key_down);
  // The left operand guards the call, so an empty entry reports false.
  return entry != nullptr && entry(window, text, key);
}

void ZnEngineWindowKeyUp(ZnWindow window, ZnStringRef text, uint32_t key) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::key_up)) entry(window, text, key);
}

void ZnEngineWindowMouseMove(ZnWindow window, int32_t x, int32_t y) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::mouse_move)) entry(window, x, y);
}

void ZnEngineWindowMouseDown(ZnWindow window, uint32_t button) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::mouse_down)) entry(window, button);
}

void ZnEngineWindowMouseUp(ZnWindow window, uint32_t button) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::mouse_up)) entry(window, button);
}

void ZnEngineWindowDoubleDown(ZnWindow window, uint32_t button) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::double_down)) entry(window, button);
}

void ZnEngineWindowDoubleUp(ZnWindow window, uint32_t button) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::double_up)) entry(window, button);
}

void ZnEngineWindowStartDrag(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::start_drag)) entry(window);
}

void ZnEngineWindowDragEnter(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::drag_enter)) entry(window);
}

uint32_t ZnEngineWindowDragMove(ZnWindow window, int32_t x, int32_t y) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::drag_move);
  // 0 is also a value the hook itself may return, so a caller cannot tell a missing hook from that
  // answer.
  return entry != nullptr ? entry(window, x, y) : 0;
}

void ZnEngineWindowDragLeave(ZnWindow window) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::drag_leave)) entry(window);
}

uint32_t ZnEngineWindowDragDrop(ZnWindow window) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::drag_drop);
  return entry != nullptr ? entry(window) : 0;
}

uint32_t ZnEngineWindowRelaunch(ZnMessageParameter* words, ZnWindow* r_window) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::relaunch);
  // Without a hook *r_window is not written, so the caller must give it a value before reading it.
  return entry != nullptr ? entry(words, r_window) : 0;
}

void ZnEngineVisitStackWindows(ZnStackWindowVisit visit, void* context) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::visit_stack_windows)) entry(visit, context);
}

void ZnEngineMoveStackToTop(ZnObjectBase* stack) {
  // The initialiser keeps entry in scope for both tests; a null stack is dropped here, so the hook
  // can rely on getting an object.
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::move_stack_to_top); entry != nullptr && stack != nullptr)
    entry(stack);
}

uint32_t ZnEngineGetStackMode(ZnObjectBase* stack) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::get_stack_mode);
  return entry == nullptr || stack == nullptr ? 0 : entry(stack);
}

bool ZnEngineStackCantAbort(ZnObjectBase* stack) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::stack_cant_abort);
  // A null stack, like a missing hook, counts as one that can be aborted.
  return entry != nullptr && stack != nullptr && entry(stack);
}

ZnWindow ZnEngineGetParentWindow(ZnObjectBase* stack) {
  auto entry = Hook(&ZnEngineWindowEventsHooks::get_parent_window);
  return entry == nullptr || stack == nullptr ? nullptr : entry(stack);
}

void ZnEngineUpdateModalBlocking(ZnWindow window, bool leaving) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::update_modal_blocking)) entry(window, leaving);
}

void ZnEngineUpdatePalettesForActivation(bool deactivating) {
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::update_palettes_for_activation)) entry(deactivating);
}

void ZnEngineRunDeferredStackUpdate() {
  // The hook takes no arguments; without one the call does nothing and Zndeferredwork is not
  // touched here.
  if (auto entry = Hook(&ZnEngineWindowEventsHooks::run_deferred_update)) entry();
}
