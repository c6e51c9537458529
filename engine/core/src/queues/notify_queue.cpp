// The notify queue: two locked FIFO queues of notifications, a pool of wait
// records for blocking pushes and an eventfd as the auto-reset wake event.
//
// Ownership rules that keep threads apart:
// - A non-blocking notification belongs to the queue from its push on; the
//   main thread frees it after running it (or at finalise).
// - A blocking notification and its wait record belong to the blocked pusher.
//   The main thread never frees them: it signals the wait record and then
//   touches neither again. The pusher, once woken, returns the wait record to
//   the pool while it is still attached, or frees it when finalise detached
//   it, and frees the notification.
// - The lock lives as long as the process (it is never destroyed), so a
//   pusher that wakes after finalise can still take it.
// - Finalise closes the eventfd only once no pusher is between unlocking and
//   setting the wake event, so no write can reach a descriptor that was
//   closed and handed out again.
#include "engine/notify_queue.h"

#include <errno.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace {

// A blocked pusher's wake-up: a flag with its own mutex and condition
// variable (the auto-reset event of a wait record). The waiter holds the
// mutex when it leaves its wait, so it can only destroy the record after the
// signalling thread has let go of it.
struct ZnNotifyWaitRecord {
  ZnNotifyWaitRecord* next = nullptr;
  std::mutex mutex;
  std::condition_variable condition;
  bool signalled = false;
};

struct ZnNotification {
  ZnNotification* next;
  bool two_argument;
  ZnNotifyAnyCallback callback;
  void* context;
  // Set for a blocking push; cleared by finalise when it gives the record up.
  ZnNotifyWaitRecord* wait;
};

struct ZnNotifyFifo {
  ZnNotification* head;
  ZnNotification* tail;
};

// Recursive because finalise calls the cancelled callbacks with the lock
// held, and those may call back into the queue (push, wake, main-thread
// test) on the same thread.
constinit std::recursive_mutex s_lock;

// Everything below is guarded by s_lock, except s_wakers.
ZnNotifyFifo s_immediate = {nullptr, nullptr};
ZnNotifyFifo s_safe = {nullptr, nullptr};
ZnNotifyWaitRecord* s_pool = nullptr;
int s_wake_fd = -1;
bool s_initialized = false;
bool s_finalizing = false;
bool s_has_main_thread = false;
pthread_t s_main_thread;
// Threads that read s_wake_fd under the lock and have not yet written to it.
std::atomic<uint32_t> s_wakers{0};
// Sources on other threads that may push later (see ZnNotifyRetainSource).
std::atomic<uint32_t> s_sources{0};

void SetWakeDescriptor(int fd) {
  const uint64_t one = 1;
  ssize_t written;
  // EAGAIN means the counter is saturated: the event is set already.
  do {
    written = write(fd, &one, sizeof one);
  } while (written < 0 && errno == EINTR);
}

bool ResetWakeDescriptor(int fd) {
  if (fd < 0) return false;
  uint64_t value;
  ssize_t got;
  do {
    got = read(fd, &value, sizeof value);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof value);
}

// Called with the lock held: notes that this thread will write the wake
// event after unlocking, and returns the descriptor to write (-1: none).
int BeginWake() {
  if (!s_initialized || s_wake_fd < 0) return -1;
  s_wakers.fetch_add(1, std::memory_order_relaxed);
  return s_wake_fd;
}

// Called without the lock, after BeginWake gave a descriptor.
void EndWake(int fd) {
  if (fd < 0) return;
  SetWakeDescriptor(fd);
  s_wakers.fetch_sub(1, std::memory_order_release);
}

bool IsMainThreadLocked() {
  return s_has_main_thread && pthread_equal(s_main_thread, pthread_self()) != 0;
}

void RunCallback(ZnNotifyAnyCallback callback, void* context, bool two_argument, bool cancelled) {
  if (two_argument) {
    reinterpret_cast<ZnNotifyTwoArgumentCallback>(callback)(context, cancelled);
  } else {
    reinterpret_cast<ZnNotifyCallback>(callback)(context);
  }
}

void Append(ZnNotifyFifo& queue, ZnNotification* record) {
  record->next = nullptr;
  if (queue.tail == nullptr) {
    queue.head = record;
  } else {
    queue.tail->next = record;
  }
  queue.tail = record;
}

ZnNotification* TakeHead(ZnNotifyFifo& queue) {
  ZnNotification* record = queue.head;
  if (record == nullptr) return nullptr;
  queue.head = record->next;
  if (queue.head == nullptr) queue.tail = nullptr;
  record->next = nullptr;
  return record;
}

// Releases the pusher blocked on the record. The caller must not touch the
// record (nor the notification it belonged to) afterwards.
void SignalWaitRecord(ZnNotifyWaitRecord* wait) {
  std::lock_guard<std::mutex> guard(wait->mutex);
  wait->signalled = true;
  // Notified while the mutex is held: the waiter cannot leave its wait and
  // destroy the condition variable before this call is over.
  wait->condition.notify_one();
}

bool DrainQueue(ZnNotifyFifo& queue) {
  bool ran = false;
  for (;;) {
    ZnNotification* record;
    {
      std::lock_guard<std::recursive_mutex> guard(s_lock);
      if (queue.head == nullptr) break;
      // Reset before taking the record: a push that lands after this either
      // joins this drain or leaves the event set for the next wait.
      ResetWakeDescriptor(s_wake_fd);
      record = TakeHead(queue);
    }
    ran = true;
    RunCallback(record->callback, record->context, record->two_argument, false);
    ZnNotifyWaitRecord* wait = record->wait;
    if (wait != nullptr) {
      SignalWaitRecord(wait);
    } else {
      delete record;
    }
  }
  return ran;
}

// With the lock held: empties the queue for finalise, detaching the wait
// records of blocking notifications onto *x_released.
void DiscardQueue(ZnNotifyFifo& queue, ZnNotifyWaitRecord** x_released) {
  while (ZnNotification* record = TakeHead(queue)) {
    if (record->two_argument) RunCallback(record->callback, record->context, true, true);
    ZnNotifyWaitRecord* wait = record->wait;
    if (wait != nullptr) {
      // The blocked pusher owns the notification and, from now on, the
      // detached wait record as well.
      record->wait = nullptr;
      wait->next = *x_released;
      *x_released = wait;
    } else {
      delete record;
    }
  }
}

}  // namespace

bool ZnNotifyInitialize() {
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  if (s_initialized) return true;
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return false;
  s_wake_fd = fd;
  s_initialized = true;
  s_finalizing = false;
  s_main_thread = pthread_self();
  s_has_main_thread = true;
  return true;
}

void ZnNotifyFinalize() {
  ZnNotifyWaitRecord* released = nullptr;
  int fd;
  {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (!IsMainThreadLocked() || !s_initialized) return;
    s_finalizing = true;
    s_initialized = false;
    DiscardQueue(s_immediate, &released);
    DiscardQueue(s_safe, &released);
    while (ZnNotifyWaitRecord* pooled = s_pool) {
      s_pool = pooled->next;
      delete pooled;
    }
    fd = s_wake_fd;
    s_wake_fd = -1;
  }
  while (released != nullptr) {
    ZnNotifyWaitRecord* next = released->next;
    SignalWaitRecord(released);
    released = next;
  }
  // A pusher that read the descriptor before finalise began is at most one
  // write away from being done with it.
  while (s_wakers.load(std::memory_order_acquire) != 0) std::this_thread::yield();
  close(fd);
}

bool ZnNotifyPush(ZnNotifyAnyCallback callback, void* context, bool blocking, bool safe, bool two_argument) {
  if (callback == nullptr) return false;
  if (blocking && ZnNotifyIsMainThread()) {
    // The main thread would wait for itself: the safe queue could never be
    // served, the immediate one is served by running the callback now.
    if (safe) return false;
    RunCallback(callback, context, two_argument, false);
    return true;
  }

  auto* record = new (std::nothrow) ZnNotification{nullptr, two_argument, callback, context, nullptr};
  if (record == nullptr) return false;

  ZnNotifyWaitRecord* wait = nullptr;
  int fd;
  {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (!s_initialized || s_finalizing) {
      delete record;
      return false;
    }
    if (blocking) {
      wait = s_pool;
      if (wait != nullptr) {
        s_pool = wait->next;
        wait->next = nullptr;
      } else {
        wait = new (std::nothrow) ZnNotifyWaitRecord;
        if (wait == nullptr) {
          delete record;
          return false;
        }
      }
      record->wait = wait;
    }
    Append(safe ? s_safe : s_immediate, record);
    fd = BeginWake();
  }
  EndWake(fd);
  if (!blocking) return true;

  {
    std::unique_lock<std::mutex> hold(wait->mutex);
    wait->condition.wait(hold, [wait] { return wait->signalled; });
  }
  {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (record->wait == wait) {
      // Served by a dispatch: the record goes back to the pool, unless the
      // queue has been finalised since (its pool is gone then).
      record->wait = nullptr;
      wait->signalled = false;
      if (s_initialized && !s_finalizing) {
        wait->next = s_pool;
        s_pool = wait;
        wait = nullptr;
      }
    }
  }
  // Detached by finalise, or not wanted by the pool any more.
  delete wait;
  delete record;
  return true;
}

bool ZnNotifyDispatch(bool include_safe) {
  if (!ZnNotifyIsMainThread()) return false;
  bool ran = DrainQueue(s_immediate);
  if (include_safe && DrainQueue(s_safe)) ran = true;
  return ran;
}

void ZnNotifyWake() {
  int fd;
  {
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    fd = BeginWake();
  }
  EndWake(fd);
}

bool ZnNotifyIsMainThread() {
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return IsMainThreadLocked();
}

int ZnNotifyGetWakeDescriptor() {
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return s_wake_fd;
}

bool ZnNotifyConsumeWake() {
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return ResetWakeDescriptor(s_wake_fd);
}

void ZnNotifyRetainSource() { s_sources.fetch_add(1, std::memory_order_relaxed); }

void ZnNotifyReleaseSource() { s_sources.fetch_sub(1, std::memory_order_relaxed); }

bool ZnNotifyIsIdle() {
  if (s_sources.load(std::memory_order_relaxed) != 0) return false;
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return s_immediate.head == nullptr && s_safe.head == nullptr;
}

uint32_t ZnNotifyCountPooledWaitRecords() {
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  uint32_t count = 0;
  for (ZnNotifyWaitRecord* wait = s_pool; wait != nullptr; wait = wait->next) count += 1;
  return count;
}
