// The event wait of the screen without windows: what the main loop, script
// waits and polling functions call between script steps. Each turn runs the
// run-loop actions, delivers at most one due pending message (or, when
// nothing was due and input may be handled, one event of the event queue),
// delivers signals, drains the notify queue, and then sleeps until the next
// due time, the end of the wait or a wake of the notify queue: a push from
// another thread, or a message that another thread adds, ends the sleep at
// once.
#pragma once

#include <cstdint>

class ZnPendingMessages;
class ZnObjectMoves;
class ZnRunloopActions;

// The system wait: sleeps up to the given seconds (0: only looks) for
// activity on the notify queue's wake descriptor (-1 when there is none).
// Sets *r_woken when the wake descriptor fired (the wake is then consumed).
// Answers whether it handled any activity.
typedef bool (*ZnSystemWaitFunction)(void* context, double seconds, int wake_descriptor, bool* r_woken);

// The default system wait: poll(2) on the wake descriptor with the time as
// its timeout (rounded up to whole milliseconds).
bool ZnSystemWaitPoll(void* context, double seconds, int wake_descriptor, bool* r_woken);

// Why the last wait ended.
enum class ZnWaitOutcome : uint8_t {
  kNone,      // no wait has ended yet
  kDeadline,  // its time was over
  kHandled,   // something was delivered or a notification ran (anyevent)
  kWoken,     // the notify queue's wake ended the sleep (anyevent)
  kActivity,  // the system wait handled other activity (anyevent)
  kQuit,      // the quit flag was set
};

class ZnBaseEventWait {
 public:
  // The parts the wait runs; none is owned and any may be null.
  ZnBaseEventWait(ZnPendingMessages* messages, ZnObjectMoves* moves, ZnRunloopActions* actions)
      : messages_(messages), moves_(moves), actions_(actions) {}

  // Replaces the system wait (null puts the poll back).
  void SetSystemWait(ZnSystemWaitFunction function, void* context);

  // Waits for duration seconds (negative counts as 0). With dispatch the
  // engine may handle input and script messages; with anyevent the wait
  // ends as soon as something was handled. True only when quitting.
  // Main thread; waits nest.
  bool Wait(double duration, bool dispatch, bool anyevent);

  ZnWaitOutcome LastOutcome() const { return last_outcome_; }

 private:
  ZnPendingMessages* messages_;
  ZnObjectMoves* moves_;
  ZnRunloopActions* actions_;
  ZnSystemWaitFunction system_wait_ = nullptr;
  void* system_wait_context_ = nullptr;
  ZnWaitOutcome last_outcome_ = ZnWaitOutcome::kNone;
};
