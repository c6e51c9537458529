// Waits for the desktop layer's screen to become the program's screen.
// Stands in for the screen until the base screen and the Windows screen
// exist: the operations that start-up, the main loop and shutdown call. The
// base screen (no windows, switch "-u") has no pending messages and offers no
// system dialogs; tests set the fields to drive the main loop.
#pragma once

#include <cstdint>

class ZnScreenStandIn {
 public:
  virtual ~ZnScreenStandIn() = default;

  // The Windows screen opens its windows here; the base screen cannot fail.
  virtual bool Open() { return true; }
  virtual void Close() { closes += 1; }
  bool HasPendingMessages() const { return pending_messages; }
  // Waits for events, handling them, at most `deadline` seconds.
  void Wait(double deadline) {
    waits += 1;
    last_deadline = deadline;
    if (wait_hook != nullptr) wait_hook(wait_context);
  }
  void DeliverSignals() { signal_deliveries += 1; }
  void SetMovesLocked(bool locked) { moves_locked = locked; }
  void UpdateMenubar() { menubar_updates += 1; }
  // Kinds 1 (file), 2 (colour) and 3 (print).
  bool HasSystemDialog(uint32_t) const { return false; }

  // Called by every wait: tests act as the events would.
  void (*wait_hook)(void* context) = nullptr;
  void* wait_context = nullptr;
  bool pending_messages = false;
  bool moves_locked = false;
  uint32_t waits = 0;
  double last_deadline = 0.0;
  uint32_t signal_deliveries = 0;
  uint32_t menubar_updates = 0;
  uint32_t closes = 0;
};

// The screen lock ("lockscreen"): back to 0 with a pending redraw, read and set.
void ZnScreenResetLockStandIn();
uint16_t ZnScreenGetLockCountStandIn();
void ZnScreenSetLockCountStandIn(uint16_t count);

// The engine globals of this kind (made at start-up; null before and after).
extern ZnScreenStandIn* Znscreen;
