// Pending messages: messages that scripts send "in" a time, the timers that
// controls set for themselves and notifications from other threads. Each
// waits in a time-ordered array until the screen's wait delivers it to its
// target object, at most one per turn of the wait.
//
// The array is shared with other threads, which add messages through
// AddMessageAt: every access to it holds the one mutex. A thread that cannot
// have the mutex within a second hands its message to the main thread
// through the notify queue instead; it is never inserted unlocked. No lock is
// held while a message is delivered, so delivery may add and cancel messages.
//
// Object handles and values have plain reference counts: a thread other than
// the main one must only pass a target, a name and parameter values that no
// other thread retains or releases meanwhile.
#pragma once

#include <cstdint>
#include <atomic>
#include <mutex>

#include "engine/object_handle.h"
#include "foundation/api.h"

// ---------------------------------------------------------------------------
// The engine clock

// Seconds on the engine clock. Tests install their own clock; null puts the
// system's wall clock back. Install it while no other thread reads the clock.
typedef double (*ZnScreenClockFunction)(void* context);
void ZnScreenSetClock(ZnScreenClockFunction function, void* context);
double ZnScreenGetCurrentTime();

// The parameters of a pending message (a list of retained values).
struct ZnMessageParameter;

// ---------------------------------------------------------------------------
// The pending-message array

struct ZnPendingMessage {
  ZnObjectHandle* target;          // retained; null when there is no target
  ZnNameRef name;                  // retained
  double time;                     // due time, engine seconds
  ZnMessageParameter* parameters;  // owned; null for none
  uint32_t id;                     // 0 for the engine's own timers
};

// What a query answers about one pending message (nothing retained).
struct ZnPendingMessageInfo {
  ZnObjectBase* target;  // null when there is none or it has gone
  ZnNameRef name;
  double time;
  uint32_t id;
  uint32_t parameter_count;
};

// SendMessageInTime refuses a message once this many are pending.
constexpr uint32_t kZnPendingMessageScriptLimit = 65536;

class ZnPendingMessages {
 public:
  ZnPendingMessages() = default;
  // Frees every message still pending. Main thread.
  ~ZnPendingMessages();
  ZnPendingMessages(const ZnPendingMessages&) = delete;
  ZnPendingMessages& operator=(const ZnPendingMessages&) = delete;

  // Queues the message for now with up to two values as its parameters
  // (none when first is null; second only when both are given). Main thread.
  bool AddMessage(ZnObjectBase* target, ZnNameRef name, ZnValueRef first, ZnValueRef second);
  // Takes the next id and queues the message at the time; the list passes to
  // the record on success. Any thread: when called off the main thread the
  // main thread's wait is woken. When the mutex cannot be had within 1000 ms
  // the message goes to the main thread through the notify queue and is
  // inserted there. r_id (may be null) receives the id. False when the
  // message could not be queued (no memory, or the notify queue refused it):
  // the caller then keeps the parameters.
  bool AddMessageAt(ZnObjectBase* target, ZnNameRef name, double time, ZnMessageParameter* parameters,
                    uint32_t* r_id);
  // Inserts after every message of the same or an earlier time. Takes over
  // the parameters on success; false (out of memory pending on the main
  // thread) when the array cannot grow.
  bool InsertPendingMessage(ZnObjectBase* target, ZnNameRef name, double time, uint32_t id,
                            ZnMessageParameter* parameters);
  // Cancels every message of the target with the name, then queues it with
  // no parameters and id 0 at now + milliseconds / 1000.
  bool DelayMessage(ZnObjectBase* target, ZnNameRef name, uint32_t milliseconds);
  // Cancels the target's messages of the name whose first parameter is that
  // very value, then queues it with the value as its one parameter.
  bool DelayMessageWithParameter(ZnObjectBase* target, ZnValueRef value, ZnNameRef name, uint32_t milliseconds);
  // The send-in-time command: false without queuing once 65536 messages are
  // pending (the caller keeps the parameters); otherwise queues through
  // AddMessageAt and gives the new id.
  bool SendMessageInTime(ZnObjectBase* target, ZnNameRef name, double time, ZnMessageParameter* parameters,
                         uint32_t* r_id);

  // Removes every message of the target, with the name when one is given
  // (caseless) and with that very first parameter value when one is given.
  void CancelMessagesForObject(ZnObjectBase* target, ZnNameRef name, ZnValueRef value);
  void CancelMessages(ZnObjectBase* target, ZnNameRef name, ZnValueRef value) {
    CancelMessagesForObject(target, name, value);
  }
  // Removes the first message with the id; nothing when there is none.
  void CancelMessageById(uint32_t id);
  // Removes the message at the index, freeing its parts when free is set
  // (otherwise the caller takes them, r_message may receive them).
  bool RemovePendingMessageAt(uint32_t index, bool free, ZnPendingMessage* r_message);
  // Gives the message a later time, moving it after the last message whose
  // time is not later. Answers its new index.
  uint32_t ReschedulePendingMessage(uint32_t index, double time);

  // Delivers at most one due message (see the wait): with dispatch false,
  // script messages (id not 0) stay pending, due "idle" timers move to
  // now + idleRate and other engine timers are delivered; with dispatch true
  // the first due message is delivered. x_now becomes the current time after
  // a delivery. True when a message was delivered. Main thread.
  bool DeliverDueMessage(double* x_now, bool dispatch);
  // Lowers x_next_deadline to the first message's time when that one may be
  // delivered (any with dispatch, else only the engine's timers).
  void LowerDeadline(double* x_next_deadline, bool dispatch);
  // Both in turn; the wait steps the screen's moves between them, so that
  // a message a move queues counts towards the deadline.
  bool HandlePendingMessages(double* x_now, double* x_next_deadline, bool dispatch) {
    bool delivered = DeliverDueMessage(x_now, dispatch);
    LowerDeadline(x_next_deadline, dispatch);
    return delivered;
  }

  uint32_t Count();
  // A copy of the message's fields; false for an index out of range.
  bool GetInfo(uint32_t index, ZnPendingMessageInfo* r_info);

 private:
  // Tests hold the mutex to see a message handed over.
  friend class ZnPendingMessagesTestAccess;

  bool InsertLocked(ZnObjectHandle* target, ZnNameRef name, double time, uint32_t id,
                    ZnMessageParameter* parameters);
  void TakeOutLocked(uint32_t index, ZnPendingMessage* r_message);
  uint32_t RescheduleLocked(uint32_t index, double time);
  static void FreeParts(ZnPendingMessage* message);
  static void InsertHandedOver(void* context, bool cancelled);

  std::timed_mutex lock_;
  ZnPendingMessage* messages_ = nullptr;  // malloc'd: other threads grow it
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  std::atomic<uint32_t> last_id_{0};
};
