// The event wait of the screen without windows.
#include "engine/event_wait.h"

#include <cerrno>
#include <climits>
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "engine/pending_messages.h"
#include "engine/run_loop.h"
#include "engine/system_services.h"

bool ZnSystemWaitPoll(void* context, double seconds, int wake_descriptor, bool* r_woken) {
  (void)context;
  *r_woken = false;
  // The sockets are waited for with the wake: their readiness ends the
  // sleep as a push does.
  uint32_t ready = 0;
  bool activity = ZnSSocketsWait(seconds > 0.0 ? seconds : 0.0, &wake_descriptor, 1, &ready);
  if ((ready & 1) != 0) {
    // The wake event resets when it is seen, so the next sleep sleeps.
    ZnNotifyConsumeWake();
    *r_woken = true;
  }
  return activity;
}

void ZnBaseEventWait::SetSystemWait(ZnSystemWaitFunction function, void* context) {
  system_wait_ = function;
  system_wait_context_ = context;
}

bool ZnBaseEventWait::Wait(double duration, bool dispatch, bool anyevent) {
  Znwaitdepth += 1;
  ZnEngineDeletionPoolPush(dispatch);

  double now = ZnScreenGetCurrentTime();
  double end = now + (duration > 0.0 ? duration : 0.0);
  ZnWaitOutcome outcome = ZnWaitOutcome::kDeadline;
  for (;;) {
    if (actions_ != nullptr) actions_->Run();

    // At most one due message, then the moves, then the deadline of the
    // first message still pending (a move that ended may have queued one).
    double next_deadline = end;
    bool handled = messages_ != nullptr && messages_->DeliverDueMessage(&now, dispatch);
    if (moves_ != nullptr && !moves_->IsEmpty()) moves_->Step(now, &next_deadline, messages_);
    if (messages_ != nullptr) messages_->LowerDeadline(&next_deadline, dispatch);
    if (!handled && dispatch) handled = ZnEventQueueDispatchNext();

    ZnScreenDeliverSignals();

    if (ZnNotifyDispatch(dispatch)) handled = true;
    if (handled && anyevent) {
      outcome = ZnWaitOutcome::kHandled;
      break;
    }
    if (Znquit != 0) {
      outcome = ZnWaitOutcome::kQuit;
      break;
    }

    bool activity = false;
    bool woken = false;
    if (now < next_deadline) {
      ZnSystemWaitFunction system_wait = system_wait_ != nullptr ? system_wait_ : &ZnSystemWaitPoll;
      activity = system_wait(system_wait_context_, handled ? 0.0 : next_deadline - now,
                             ZnNotifyGetWakeDescriptor(), &woken);
      // A push is served at once, not one turn later.
      if (woken && ZnNotifyDispatch(dispatch)) handled = true;
      now = ZnScreenGetCurrentTime();
    }
    if (now >= end) {
      outcome = ZnWaitOutcome::kDeadline;
      break;
    }
    if (anyevent && (activity || woken || handled)) {
      outcome = handled ? ZnWaitOutcome::kHandled : (woken ? ZnWaitOutcome::kWoken : ZnWaitOutcome::kActivity);
      break;
    }
  }

  ZnEngineDeletionPoolPop(dispatch);
  Znwaitdepth -= 1;
  last_outcome_ = outcome;
  return Znquit != 0;
}
