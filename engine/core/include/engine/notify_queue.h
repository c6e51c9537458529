// The notify queue: how work finished on other threads reaches the main
// thread. Any thread pushes {callback, context} notifications onto one of two
// locked FIFO queues; the main thread runs them from the screen's wait. The
// immediate queue is drained by every wait, the safe queue only by waits that
// let scripts run. A push sets the wake event, which the screen's wait polls
// beside its other sources, and a blocking push waits until the main thread
// has run its callback.
//
// The main thread is the one that called ZnNotifyInitialize (the screen's
// constructor). Dispatch and finalise run on it alone; on any other thread
// they do nothing.
//
// This file needs nothing of the foundation: it is used from threads on which
// the foundation's pending error must not be touched, so failures are
// reported by the result alone.
#pragma once

#include <cstdint>

// The one-argument form of a callback: called with the pushed context.
typedef void (*ZnNotifyCallback)(void* context);
// The two-argument form: called with the context and a cancelled flag,
// false when the notification runs normally and true when finalise
// discards it.
typedef void (*ZnNotifyTwoArgumentCallback)(void* context, bool cancelled);
// Either form, as the queue stores it; the two-argument flag says which one
// to cast it back to.
typedef void (*ZnNotifyAnyCallback)();

// Creates the wake event and records the calling thread as the main thread.
// True at once when already initialised. False only when the wake event
// cannot be created (nothing is then initialised).
bool ZnNotifyInitialize();

// Refuses new pushes from now on, empties both queues (immediate first)
// calling two-argument callbacks with cancelled = true and dropping
// one-argument ones uncalled, releases every blocked pusher, frees the
// pooled wait records and closes the wake event. Main thread only.
void ZnNotifyFinalize();

// Queues a notification; true when it was queued (or, for a blocking
// immediate push from the main thread, run at once), false when it was
// refused: a blocking safe push from the main thread, a push while the queue
// is not initialised or is being finalised, a null callback, or no memory.
// The callback is a ZnNotifyTwoArgumentCallback when two_argument is set and
// a ZnNotifyCallback otherwise. A blocking push returns only after the main
// thread ran the callback, or after finalise discarded it.
bool ZnNotifyPush(ZnNotifyAnyCallback callback, void* context, bool blocking, bool safe, bool two_argument);
// The same with the form taken from the callback's type.
inline bool ZnNotifyPush(ZnNotifyCallback callback, void* context, bool blocking, bool safe) {
  return ZnNotifyPush(reinterpret_cast<ZnNotifyAnyCallback>(callback), context, blocking, safe, false);
}
inline bool ZnNotifyPush(ZnNotifyTwoArgumentCallback callback, void* context, bool blocking, bool safe) {
  return ZnNotifyPush(reinterpret_cast<ZnNotifyAnyCallback>(callback), context, blocking, safe, true);
}

// Runs the immediate queue's notifications and then, with include_safe, the
// safe queue's, each queue until it is empty (notifications pushed meanwhile
// join the same drain). True when at least one ran. Main thread only.
bool ZnNotifyDispatch(bool include_safe);

// Sets the wake event (the screen's wake operation). Any thread.
void ZnNotifyWake();

// Whether the calling thread is the main thread.
bool ZnNotifyIsMainThread();

// The wake event's file descriptor (an eventfd, readable while the event is
// set), for the screen's wait to poll; -1 while not initialised.
int ZnNotifyGetWakeDescriptor();

// What a satisfied wait on the auto-reset wake event does: clears it,
// answering whether it was set.
bool ZnNotifyConsumeWake();

// A source of notifications on another thread that outlives the script that
// started it (a name-resolution worker, an open socket's reader) counts
// itself while it may still push; a headless engine with nothing else to
// wait for goes on waiting while one is counted. Any thread.
void ZnNotifyRetainSource();
void ZnNotifyReleaseSource();
// Nothing is queued and no source is counted: no notification can come.
bool ZnNotifyIsIdle();

// The number of wait records in the pool (for diagnostics and tests).
uint32_t ZnNotifyCountPooledWaitRecords();
