// The screen's pending messages: a time-ordered array of messages waiting
// for their time, shared with other threads under one mutex.
#include "engine/pending_messages.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ctime>

#include "engine/notify_queue.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/value.h"
#include "engine/message_parameters.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/system_services.h"

namespace {

ZnScreenClockFunction s_clock_function = nullptr;
void* s_clock_context = nullptr;

// How long another thread waits for the array's mutex before it hands its
// message over to the main thread instead.
constexpr std::chrono::milliseconds kLockWait{1000};

// A message that another thread could not insert itself, on its way to the
// main thread through the notify queue.
struct HandedOverMessage {
  ZnPendingMessages* owner;
  ZnObjectHandle* target;  // retained
  ZnNameRef name;          // retained
  double time;
  uint32_t id;
  ZnMessageParameter* parameters;
};

void RaiseOutOfMemoryOnMainThread() {
  // Other threads must not touch the foundation's pending error.
  if (ZnNotifyIsMainThread()) ZnErrorThrowOutOfMemory();
}

}  // namespace

void ZnScreenSetClock(ZnScreenClockFunction function, void* context) {
  s_clock_function = function;
  s_clock_context = context;
}

double ZnScreenGetCurrentTime() {
  if (s_clock_function != nullptr) return s_clock_function(s_clock_context);
  return ZnSTimeGetCurrent();
}

ZnPendingMessages::~ZnPendingMessages() {
  std::lock_guard<std::timed_mutex> guard(lock_);
  for (uint32_t i = 0; i < count_; i += 1) FreeParts(&messages_[i]);
  std::free(messages_);
  messages_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

void ZnPendingMessages::FreeParts(ZnPendingMessage* message) {
  ZnMessageParametersFree(message->parameters);
  ZnValueRelease(message->name);
  if (message->target != nullptr) message->target->Release();
  *message = ZnPendingMessage{};
}

bool ZnPendingMessages::InsertLocked(ZnObjectHandle* target, ZnNameRef name, double time, uint32_t id,
                                     ZnMessageParameter* parameters) {
  if (count_ == capacity_) {
    // Doubling keeps a long queue of script messages linear to build.
    uint64_t capacity = capacity_ == 0 ? 8 : static_cast<uint64_t>(capacity_) * 2;
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    if (capacity == capacity_) return false;
    void* grown = std::realloc(messages_, capacity * sizeof(ZnPendingMessage));
    if (grown == nullptr) return false;
    messages_ = static_cast<ZnPendingMessage*>(grown);
    capacity_ = static_cast<uint32_t>(capacity);
  }
  // After every message of the same or an earlier time: equal times keep
  // the order in which they were added.
  uint32_t index = count_;
  while (index > 0 && messages_[index - 1].time > time) index -= 1;
  std::memmove(&messages_[index + 1], &messages_[index], (count_ - index) * sizeof(ZnPendingMessage));
  if (target != nullptr) target->Retain();
  messages_[index] = ZnPendingMessage{target, static_cast<ZnNameRef>(ZnValueRetain(name)), time, parameters, id};
  count_ += 1;
  return true;
}

bool ZnPendingMessages::InsertPendingMessage(ZnObjectBase* target, ZnNameRef name, double time, uint32_t id,
                                             ZnMessageParameter* parameters) {
  ZnObjectHandle* handle = target == nullptr ? nullptr : target->GetHandle();
  bool inserted;
  {
    std::lock_guard<std::timed_mutex> guard(lock_);
    inserted = InsertLocked(handle, name, time, id, parameters);
  }
  if (!inserted) RaiseOutOfMemoryOnMainThread();
  return inserted;
}

bool ZnPendingMessages::AddMessage(ZnObjectBase* target, ZnNameRef name, ZnValueRef first, ZnValueRef second) {
  ZnMessageParameter* parameters = nullptr;
  if (first != nullptr) {
    if (!ZnMessageParameterAppend(&parameters, first) ||
        (second != nullptr && !ZnMessageParameterAppend(&parameters, second))) {
      ZnMessageParametersFree(parameters);
      return false;
    }
  }
  if (!AddMessageAt(target, name, ZnScreenGetCurrentTime(), parameters, nullptr)) {
    ZnMessageParametersFree(parameters);
    return false;
  }
  return true;
}

void ZnPendingMessages::InsertHandedOver(void* context, bool cancelled) {
  auto* message = static_cast<HandedOverMessage*>(context);
  // A message dropped as the notify queue closes may outlive its array (the
  // screen frees its messages first): the array is not touched then.
  std::unique_lock<std::timed_mutex> guard;
  if (!cancelled) guard = std::unique_lock<std::timed_mutex>(message->owner->lock_);
  // Counts change under the mutex, as everywhere else.
  bool inserted = !cancelled && message->owner->InsertLocked(message->target, message->name, message->time,
                                                             message->id, message->parameters);
  // The insert took its own counts of the target and the name.
  if (!inserted) ZnMessageParametersFree(message->parameters);
  if (message->target != nullptr) message->target->Release();
  ZnValueRelease(message->name);
  if (guard.owns_lock()) guard.unlock();
  delete message;
}

bool ZnPendingMessages::AddMessageAt(ZnObjectBase* target, ZnNameRef name, double time,
                                     ZnMessageParameter* parameters, uint32_t* r_id) {
  ZnObjectHandle* handle = target == nullptr ? nullptr : target->GetHandle();
  bool on_main_thread = ZnNotifyIsMainThread();
  uint32_t id = last_id_.fetch_add(1) + 1;
  bool inserted = false;
  std::unique_lock<std::timed_mutex> guard(lock_, std::defer_lock);
  if (on_main_thread) {
    guard.lock();
  } else {
    (void)guard.try_lock_for(kLockWait);
  }
  if (guard.owns_lock()) {
    inserted = InsertLocked(handle, name, time, id, parameters);
    guard.unlock();
    if (!inserted) {
      RaiseOutOfMemoryOnMainThread();
      return false;
    }
  } else {
    // The lock is held too long elsewhere: the main thread inserts it.
    auto* message = new (std::nothrow) HandedOverMessage{this, handle, name, time, id, parameters};
    if (message == nullptr) return false;
    if (handle != nullptr) handle->Retain();
    ZnValueRetain(name);
    if (!ZnNotifyPush(&ZnPendingMessages::InsertHandedOver, message, false, false)) {
      if (handle != nullptr) handle->Release();
      ZnValueRelease(name);
      delete message;
      return false;
    }
  }
  // A waiting main thread recomputes its deadline with the new message.
  if (!on_main_thread) ZnNotifyWake();
  if (r_id != nullptr) *r_id = id;
  return true;
}

bool ZnPendingMessages::DelayMessage(ZnObjectBase* target, ZnNameRef name, uint32_t milliseconds) {
  CancelMessagesForObject(target, name, nullptr);
  return InsertPendingMessage(target, name, ZnScreenGetCurrentTime() + milliseconds / 1000.0, 0, nullptr);
}

bool ZnPendingMessages::DelayMessageWithParameter(ZnObjectBase* target, ZnValueRef value, ZnNameRef name,
                                                  uint32_t milliseconds) {
  CancelMessagesForObject(target, name, value);
  ZnMessageParameter* parameters = nullptr;
  if (!ZnMessageParameterAppend(&parameters, value)) return false;
  if (!InsertPendingMessage(target, name, ZnScreenGetCurrentTime() + milliseconds / 1000.0, 0, parameters)) {
    ZnMessageParametersFree(parameters);
    return false;
  }
  return true;
}

bool ZnPendingMessages::SendMessageInTime(ZnObjectBase* target, ZnNameRef name, double time,
                                          ZnMessageParameter* parameters, uint32_t* r_id) {
  if (Count() >= kZnPendingMessageScriptLimit) return false;
  return AddMessageAt(target, name, time, parameters, r_id);
}

void ZnPendingMessages::CancelMessagesForObject(ZnObjectBase* target, ZnNameRef name, ZnValueRef value) {
  ZnObjectHandle* handle = target == nullptr ? nullptr : target->GetHandle();
  std::lock_guard<std::timed_mutex> guard(lock_);
  for (uint32_t i = count_; i > 0; i -= 1) {
    ZnPendingMessage& message = messages_[i - 1];
    if (message.target != handle) continue;
    if (name != nullptr && !ZnNameIsEqualToCaseless(message.name, name)) continue;
    if (value != nullptr && (message.parameters == nullptr || message.parameters->value != value)) continue;
    ZnPendingMessage removed;
    TakeOutLocked(i - 1, &removed);
    FreeParts(&removed);
  }
}

void ZnPendingMessages::CancelMessageById(uint32_t id) {
  std::lock_guard<std::timed_mutex> guard(lock_);
  for (uint32_t i = 0; i < count_; i += 1) {
    if (messages_[i].id != id) continue;
    ZnPendingMessage removed;
    TakeOutLocked(i, &removed);
    FreeParts(&removed);
    return;
  }
}

void ZnPendingMessages::TakeOutLocked(uint32_t index, ZnPendingMessage* r_message) {
  *r_message = messages_[index];
  std::memmove(&messages_[index], &messages_[index + 1], (count_ - index - 1) * sizeof(ZnPendingMessage));
  count_ -= 1;
}

bool ZnPendingMessages::RemovePendingMessageAt(uint32_t index, bool free, ZnPendingMessage* r_message) {
  ZnPendingMessage removed;
  std::lock_guard<std::timed_mutex> guard(lock_);
  if (index >= count_) return false;
  TakeOutLocked(index, &removed);
  if (free) {
    FreeParts(&removed);
  } else if (r_message != nullptr) {
    *r_message = removed;
  }
  return true;
}

uint32_t ZnPendingMessages::RescheduleLocked(uint32_t index, double time) {
  ZnPendingMessage message = messages_[index];
  message.time = time;
  // Only later: the search starts after the message's own position.
  uint32_t last = index;
  while (last + 1 < count_ && messages_[last + 1].time <= time) last += 1;
  std::memmove(&messages_[index], &messages_[index + 1], (last - index) * sizeof(ZnPendingMessage));
  messages_[last] = message;
  return last;
}

uint32_t ZnPendingMessages::ReschedulePendingMessage(uint32_t index, double time) {
  std::lock_guard<std::timed_mutex> guard(lock_);
  if (index >= count_) return index;
  return RescheduleLocked(index, time);
}

bool ZnPendingMessages::DeliverDueMessage(double* x_now, bool dispatch) {
  ZnNameRef idle = ZnNAME("idle");
  bool delivered = false;
  ZnPendingMessage message{};
  {
    std::lock_guard<std::timed_mutex> guard(lock_);
    // Each message is looked at once, so idle timers rescheduled to a time
    // that is still due cannot keep the walk going.
    uint32_t index = 0;
    for (uint32_t looked = count_; looked > 0 && index < count_ && messages_[index].time <= *x_now;
         looked -= 1) {
      ZnPendingMessage& due = messages_[index];
      if (!dispatch) {
        if (due.id != 0) {
          index += 1;
          continue;
        }
        if (ZnNameIsEqualToCaseless(due.name, idle)) {
          double time = *x_now + Znidlerate / 1000.0;
          // A message that moved leaves its successor at this index.
          if (RescheduleLocked(index, time) == index) index += 1;
          continue;
        }
      }
      TakeOutLocked(index, &message);
      delivered = true;
      break;
    }
  }
  if (delivered) {
    // Delivered without the lock: the handler may queue and cancel.
    ZnObjectBase* target = message.target == nullptr ? nullptr : message.target->Get();
    if (target != nullptr) {
      ZnEngineLockState locks;
      ZnEngineSaveLocks(&locks);
      ZnEngineResetLocks(false);
      target->DeliverPendingMessage(message.name, message.parameters);
      ZnEngineRestoreLocks(&locks);
    }
    {
      // Counts of names and handles change under the mutex only, as other
      // threads retain them while inserting.
      std::lock_guard<std::timed_mutex> guard(lock_);
      FreeParts(&message);
    }
    *x_now = ZnScreenGetCurrentTime();
  }
  return delivered;
}

void ZnPendingMessages::LowerDeadline(double* x_next_deadline, bool dispatch) {
  std::lock_guard<std::timed_mutex> guard(lock_);
  if (count_ > 0 && (dispatch || messages_[0].id == 0) && messages_[0].time < *x_next_deadline) {
    *x_next_deadline = messages_[0].time;
  }
}

uint32_t ZnPendingMessages::Count() {
  std::lock_guard<std::timed_mutex> guard(lock_);
  return count_;
}

bool ZnPendingMessages::GetInfo(uint32_t index, ZnPendingMessageInfo* r_info) {
  std::lock_guard<std::timed_mutex> guard(lock_);
  if (index >= count_) return false;
  const ZnPendingMessage& message = messages_[index];
  *r_info = ZnPendingMessageInfo{message.target == nullptr ? nullptr : message.target->Get(), message.name,
                                 message.time, message.id, ZnMessageParametersCount(message.parameters)};
  return true;
}
