// One turn of the engine's event loop, the work deferred while scripts ran,
// and the per-event lock state that is reset after each event and saved and
// restored around nested event handling.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"

// The saved lock state. The three object fields hold retained handles (null
// when the reference was empty or its object gone), so a saved state never
// points at a deleted object; restoring gives them back. Destroying a state
// that was not restored lets go of its handles.
struct ZnEngineLockState {
  uint16_t screen_lock_count = 0;
  uint32_t error_suppress_depth = 0;
  bool busy_cursor = false;
  bool lock_error_dialogs = false;
  bool lock_messages = false;
  bool lock_moves = false;
  bool lock_recent = false;
  bool interrupt = false;
  uint16_t drag_speed = 0;
  ZnObjectHandle* dynamic_card = nullptr;
  ZnObjectHandle* error_object = nullptr;
  ZnObjectHandle* error_dialog_target = nullptr;
  bool exit_to_top = false;

  ZnEngineLockState() = default;
  ~ZnEngineLockState();
  ZnEngineLockState(const ZnEngineLockState&) = delete;
  ZnEngineLockState& operator=(const ZnEngineLockState&) = delete;
};

void ZnEngineMainLoopStep();
// Headless: true when no queue, pending message, thread or socket can end
// a wait, so that waiting would never end.
bool ZnEngineNothingCanWake();
void ZnEngineRunPending(uint32_t mask);
void ZnEngineRunPendingUpdates();
void ZnEngineResetLocks(bool full);
void ZnEngineSaveLocks(ZnEngineLockState* r_state);
void ZnEngineRestoreLocks(ZnEngineLockState* x_state);
void ZnEngineShowBusyCursor(ZnObjectBase* stack, bool flag);
void ZnEngineHideBusyCursor(ZnObjectBase* stack, bool flag);
void ZnEngineDeleteScriptListEntries();
bool ZnEngineDeleteScriptListEntry(ZnListNode*& list);
