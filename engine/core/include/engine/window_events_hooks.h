// What the screen hands to the object model about stack windows: the
// dispatcher's window events (each for the stack whose window it is), the
// open stacks in window order, and the deferred update of the stacks'
// windows that the main loop runs.
//
// The object model installs its table at its start
// (ZnEngineSetWindowEventsHooks). Without one, or for an entry left null,
// no window belongs to a stack: every event does nothing, and there is
// nothing to update.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;
struct ZnMessageParameter;
struct ZnWindowRecord;
using ZnWindow = ZnWindowRecord*;

// One stack of the open stacks: its window (null when it has none),
// whether it is iconified and whether it is visible. False ends the walk.
using ZnStackWindowVisit = bool (*)(void* context, ZnObjectBase* stack, ZnWindow window, bool iconified,
                                    bool visible);

struct ZnEngineWindowEventsHooks {
  // The stack whose window it is: the loaded stacks and their substacks,
  // the menu stacks and the internal stacks; none.
  ZnObjectBase* (*find_stack_by_window)(ZnWindow window) = nullptr;
  // The dispatcher's entries.
  void (*window_close)(ZnWindow window) = nullptr;
  void (*window_focus)(ZnWindow window) = nullptr;
  void (*window_unfocus)(ZnWindow window) = nullptr;
  // The window moved or changed size: the stack follows it.
  void (*window_configured)(ZnWindow window) = nullptr;
  bool (*key_down)(ZnWindow window, ZnStringRef text, uint32_t key) = nullptr;
  void (*key_up)(ZnWindow window, ZnStringRef text, uint32_t key) = nullptr;
  // Points in the window's logical coordinates; buttons 1 to 3.
  void (*mouse_move)(ZnWindow window, int32_t x, int32_t y) = nullptr;
  void (*mouse_down)(ZnWindow window, uint32_t button) = nullptr;
  void (*mouse_up)(ZnWindow window, uint32_t button) = nullptr;
  void (*double_down)(ZnWindow window, uint32_t button) = nullptr;
  void (*double_up)(ZnWindow window, uint32_t button) = nullptr;
  void (*start_drag)(ZnWindow window) = nullptr;
  // Another program's drag over the window: its entry, each move (answering
  // the drag action in force: 0 none, 1 move, 2 copy, 4 link), its leaving
  // and its drop (answering the action performed).
  void (*drag_enter)(ZnWindow window) = nullptr;
  uint32_t (*drag_move)(ZnWindow window, int32_t x, int32_t y) = nullptr;
  void (*drag_leave)(ZnWindow window) = nullptr;
  uint32_t (*drag_drop)(ZnWindow window) = nullptr;
  // A second start's command line, as its words: "relaunch" goes to the
  // home stack with them. 0 when no handler took it (passed, not handled
  // or failed); 1 when one did and the default stack stays where it is (the
  // result "background", or it has no window); 2 when one did, with the
  // default stack's window.
  uint32_t (*relaunch)(ZnMessageParameter* words, ZnWindow* r_window) = nullptr;

  // The open stacks, front first.
  void (*visit_stack_windows)(ZnStackWindowVisit visit, void* context) = nullptr;
  // The stack comes to the front of the open stacks.
  void (*move_stack_to_top)(ZnObjectBase* stack) = nullptr;
  // The stack's window mode (0 when closed), whether its scripts may not
  // be aborted, and the window of the stack it is attached to.
  uint32_t (*get_stack_mode)(ZnObjectBase* stack) = nullptr;
  bool (*stack_cant_abort)(ZnObjectBase* stack) = nullptr;
  ZnWindow (*get_parent_window)(ZnObjectBase* stack) = nullptr;
  // Recomputes which stacks modal stacks block (leaving: the window's stack
  // no longer counts).
  void (*update_modal_blocking)(ZnWindow window, bool leaving) = nullptr;
  // Palette stacks follow the application's activation.
  void (*update_palettes_for_activation)(bool deactivating) = nullptr;

  // The deferred update of the open stacks' windows (the main loop's, once
  // the screen is unlocked).
  void (*run_deferred_update)() = nullptr;
};

// Installs the table (the caller's, which must outlive its use); null
// removes it.
void ZnEngineSetWindowEventsHooks(const ZnEngineWindowEventsHooks* hooks);
const ZnEngineWindowEventsHooks* ZnEngineGetWindowEventsHooks();

// Each answers as without stacks when its entry is missing.
ZnObjectBase* ZnEngineFindStackByWindow(ZnWindow window);
void ZnEngineWindowClose(ZnWindow window);
void ZnEngineWindowFocus(ZnWindow window);
void ZnEngineWindowUnfocus(ZnWindow window);
void ZnEngineWindowConfigured(ZnWindow window);
bool ZnEngineWindowKeyDown(ZnWindow window, ZnStringRef text, uint32_t key);
void ZnEngineWindowKeyUp(ZnWindow window, ZnStringRef text, uint32_t key);
void ZnEngineWindowMouseMove(ZnWindow window, int32_t x, int32_t y);
void ZnEngineWindowMouseDown(ZnWindow window, uint32_t button);
void ZnEngineWindowMouseUp(ZnWindow window, uint32_t button);
void ZnEngineWindowDoubleDown(ZnWindow window, uint32_t button);
void ZnEngineWindowDoubleUp(ZnWindow window, uint32_t button);
void ZnEngineWindowStartDrag(ZnWindow window);
void ZnEngineWindowDragEnter(ZnWindow window);
uint32_t ZnEngineWindowDragMove(ZnWindow window, int32_t x, int32_t y);
void ZnEngineWindowDragLeave(ZnWindow window);
uint32_t ZnEngineWindowDragDrop(ZnWindow window);
uint32_t ZnEngineWindowRelaunch(ZnMessageParameter* words, ZnWindow* r_window);
void ZnEngineVisitStackWindows(ZnStackWindowVisit visit, void* context);
void ZnEngineMoveStackToTop(ZnObjectBase* stack);
uint32_t ZnEngineGetStackMode(ZnObjectBase* stack);
bool ZnEngineStackCantAbort(ZnObjectBase* stack);
ZnWindow ZnEngineGetParentWindow(ZnObjectBase* stack);
void ZnEngineUpdateModalBlocking(ZnWindow window, bool leaving);
void ZnEngineUpdatePalettesForActivation(bool deactivating);
void ZnEngineRunDeferredStackUpdate();
