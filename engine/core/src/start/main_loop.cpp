// The main-loop step, deferred work and the lock state.
#include "engine/call_extras.h"
#include "engine/clipboard.h"
#include "engine/main_loop.h"

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "engine/event_queue.h"
#include "engine/notify_queue.h"
#include "engine/pending_messages.h"
#include "engine/system_services_hooks.h"
#include "engine/window_events_hooks.h"

namespace {

// The stack whose cursor is reset: the given one, else the one under the
// mouse, else the default stack.
void ResetCursorOf(ZnObjectBase* stack, bool flag) {
  ZnObjectBase* target = stack != nullptr ? stack : Znmousestack.Get();
  if (target == nullptr) target = Zndefaultstack.Get();
  ZnEngineObjectsResetCursor(target, flag);
}

ZnObjectHandle* RetainHandleOf(const ZnObjectRef& ref) {
  ZnObjectHandle* handle = ref.GetHandle();
  if (handle == nullptr || !handle->IsValid()) return nullptr;
  handle->Retain();
  return handle;
}

// Sets the reference to the handle's object (none when gone) and lets go of
// the handle.
void RestoreFromHandle(ZnObjectRef& ref, ZnObjectHandle*& handle) {
  ref.Set(handle == nullptr ? nullptr : handle->Get());
  if (handle != nullptr) handle->Release();
  handle = nullptr;
}

}  // namespace

// Headless no window takes input: only the engine's own queues end a wait.
// With all of them empty and nothing on another thread or socket that may
// still bring work, waiting would never end.
bool ZnEngineNothingCanWake() {
  if (Znscreen != nullptr && (Znscreen->PendingMessages().Count() != 0 || !Znscreen->ObjectMoves().IsEmpty() ||
                              Znscreen->RunloopActions().Head() != nullptr))
    return false;
  return ZnEventQueuePeekHead() == nullptr && ZnNotifyIsIdle() && ZnSSocketsCount() == 0;
}

namespace {

// Whether nothing can give the engine more to do: headless, nothing can
// wake its wait; with a user interface, no stack is open or iconified (the
// object model's), no message is pending (the screen's) and no socket is
// open (the system services').
bool NothingLeft() {
  if (Znnoui) return ZnEngineNothingCanWake();
  return !ZnEngineObjectsHaveOpenStacks() && Zniconifiedstacks == 0 &&
         (Znscreen == nullptr || Znscreen->PendingMessages().Count() == 0) && ZnSSocketsCount() == 0;
}

}  // namespace

ZnEngineLockState::~ZnEngineLockState() {
  if (dynamic_card != nullptr) dynamic_card->Release();
  if (error_object != nullptr) error_object->Release();
  if (error_dialog_target != nullptr) error_dialog_target->Release();
}

void ZnEngineMainLoopStep() {
  int bottom = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);

  if (NothingLeft()) {
    // Without a default stack there is no card to tell; quitting goes ahead.
    ZnObjectBase* stack = Zndefaultstack.Get();
    ZnObjectBase* card = stack == nullptr ? nullptr : stack->GetCard(0);
    if (card != nullptr && Znshutdownname != nullptr) card->SendMessage(Znshutdownname);
    // An engine that ends by itself after a reported script problem says so
    // to whatever ran it.
    Znexitcode = Znreportedscripterrors != 0 ? 1 : 0;
    Znquit = 1;
    return;
  }

  // Returns as soon as something was handled, or at the deadline.
  Znscreen->Wait(Znwaitdeadline, true, true);
  ZnEngineResetLocks(true);
  if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
  Znabort = false;

  ZnObjectBase* trace_target = Zntracetarget.Get();
  if (trace_target != nullptr) {
    trace_target->SendMessage(Zntracedonename);
    Zntracetarget.Set(nullptr);
  }

  if (ZnEngineObjectsHaveStacksToDelete()) {
    // (The object model has no tooltip to hide before them.)
    bool old_lock = Znlockmessages;
    Znerrorsuppressdepth += 1;
    Znlockmessages = true;
    ZnEngineObjectsDeletePendingStacks();
    Znlockmessages = old_lock;
    Znerrorsuppressdepth -= 1;
  }

  ZnEngineDeleteScriptListEntries();
  ZnScreenDeliverSignals();
  if (Zndefaultstack.Get() != Znstaticdefaultstack.Get()) Zndefaultstack.Set(Znstaticdefaultstack.Get());
  ZnSAlarmSet(0);
}

void ZnEngineRunPending(uint32_t mask) {
  if ((mask & kZnDeferredDrainPool) != 0 && (Zndeferredwork & kZnDeferredDrainPool) != 0) {
    Zndeferredwork &= ~kZnDeferredDrainPool;
    ZnEngineDeletionPoolDrain();
  }
  if ((mask & kZnDeferredStackUpdates) != 0 && (Zndeferredwork & kZnDeferredStackUpdates) != 0) {
    Zndeferredwork &= ~kZnDeferredStackUpdates;
    // The stacks' windows catch up with what changed (the object model's
    // update pass, which does nothing while the screen is locked).
    ZnEngineRunDeferredStackUpdate();
  }
}

void ZnEngineRunPendingUpdates() {
  if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
}

void ZnEngineResetLocks(bool full) {
  if (full) {
    if (Znbusycursor || Znscriptcursor != 0) {
      if (!Znlockcursor) Znscriptcursor = 0;
      Znbusycursor = false;
      ResetCursorOf(nullptr, true);
    }
    ZnScreenResetLock();
    if (Znlockmenus) {
      if (Znscreen != nullptr) Znscreen->UpdateMenuBar(true);
      Znlockmenus = false;
    }
    Znselectiondirty = false;
  }
  Znerrorsuppressdepth = 0;
  Znlockrecent = false;
  Znlockmessages = false;
  Znlockerrordialogs = false;
  Znlockmoves = false;
  if (Znscreen != nullptr) Znscreen->ObjectMoves().SetLocked(false);
  Znerrordialogtarget.Set(nullptr);
  Zninterrupt = false;
  Zndragspeed = 0;
  ZnSetDynamicCard(nullptr);
  Znfrontscriptsbusy = false;
  Znexittotop = false;
  // Clipboard locks the scripts left behind: the system clipboard is
  // unlocked once for each (locks that engine code took stay).
  while (Znclipboardlocks > 0) {
    Znclipboardlocks -= 1;
    if (Znclipboard != nullptr) Znclipboard->Unlock();
  }
}

void ZnEngineSaveLocks(ZnEngineLockState* r_state) {
  r_state->screen_lock_count = Znlockscreen;
  r_state->error_suppress_depth = Znerrorsuppressdepth;
  r_state->busy_cursor = Znbusycursor;
  r_state->lock_error_dialogs = Znlockerrordialogs;
  r_state->lock_messages = Znlockmessages;
  r_state->lock_moves = Znlockmoves;
  r_state->lock_recent = Znlockrecent;
  r_state->interrupt = Zninterrupt;
  r_state->drag_speed = Zndragspeed;
  r_state->dynamic_card = RetainHandleOf(Zndynamiccard);
  r_state->error_object = RetainHandleOf(Znerrorobject);
  r_state->error_dialog_target = RetainHandleOf(Znerrordialogtarget);
  r_state->exit_to_top = Znexittotop;
  Znbusycursor = false;
}

void ZnEngineRestoreLocks(ZnEngineLockState* x_state) {
  Znbusycursor = x_state->busy_cursor;
  ZnScreenSetLockCount(x_state->screen_lock_count);
  Znerrorsuppressdepth = x_state->error_suppress_depth;
  RestoreFromHandle(Znerrordialogtarget, x_state->error_dialog_target);
  Znlockerrordialogs = x_state->lock_error_dialogs;
  Znlockmessages = x_state->lock_messages;
  Znlockmoves = x_state->lock_moves;
  if (Znscreen != nullptr) Znscreen->ObjectMoves().SetLocked(x_state->lock_moves);
  Znlockrecent = x_state->lock_recent;
  Zninterrupt = x_state->interrupt;
  Zndragspeed = x_state->drag_speed;
  RestoreFromHandle(Zndynamiccard, x_state->dynamic_card);
  RestoreFromHandle(Znerrorobject, x_state->error_object);
  Znexittotop = x_state->exit_to_top;
}

void ZnEngineShowBusyCursor(ZnObjectBase* stack, bool flag) {
  if (Znlockcursor) return;
  Znbusycursor = true;
  ResetCursorOf(stack, flag);
}

void ZnEngineHideBusyCursor(ZnObjectBase* stack, bool flag) {
  if (Znlockcursor) return;
  Znbusycursor = false;
  ResetCursorOf(stack, flag);
}

bool ZnEngineDeleteScriptListEntry(ZnListNode*& list) {
  ZnListNode* entry = list;
  if (entry == nullptr) return false;
  do {
    if (static_cast<ZnScriptListEntry*>(entry)->disabled) {
      entry->RemoveFrom(list);
      delete entry;
      return true;
    }
    entry = entry->Next();
  } while (entry != list);
  return false;
}

void ZnEngineDeleteScriptListEntries() {
  while (ZnEngineDeleteScriptListEntry(Znbackscripts)) {
  }
  while (ZnEngineDeleteScriptListEntry(Znfrontscripts)) {
  }
  while (ZnEngineDeleteScriptListEntry(Znlibrarystacks)) {
  }
}
