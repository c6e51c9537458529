// The message queue, its posts from any thread, taking and dispatching
// messages, the character messages of keys, the message wait, and timers.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <deque>
#include <mutex>
#include <vector>

#include "user/desktop_state.h"

namespace {

// The offscreen desktop's user (ZnOffscreenSetUser), asked to act when a
// wait finds nothing to take.
ZnOffscreenUser g_offscreen_user = nullptr;
void* g_offscreen_user_context = nullptr;

// The queue outlives desktops: another thread may post while one closes.
std::mutex g_queue_lock;
// Holds posted messages, input and desktop events in one order. Reads and changes of it go under
// g_queue_lock.
std::deque<ZnQueuedMessage> g_queue;
int g_wake = -1;

// If the descriptor cannot be made it stays at -1, and the next call tries again.
int WakeDescriptor() {
  // Made once, under the queue's lock, and kept for the process.
  if (g_wake < 0) g_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return g_wake;
}

void Wake() {
  int descriptor = WakeDescriptor();
  if (descriptor < 0) return;
  uint64_t one = 1;
  // Several wakes add up in one counter, and the descriptor stays readable until ConsumeWake reads
  // it. The result can be ignored: a counter too full to add to is already readable.
  ssize_t written = write(descriptor, &one, sizeof one);
  (void)written;
}

void ConsumeWake() {
  int descriptor;
  {
    std::lock_guard<std::mutex> hold(g_queue_lock);
    descriptor = WakeDescriptor();
  }
  if (descriptor < 0) return;
  uint64_t count;
  // One read sets the counter back to zero however many wakes it holds. With none pending the read
  // fails at once, since the descriptor does not block.
  ssize_t got = read(descriptor, &count, sizeof count);
  (void)got;
}

bool InRange(UINT message, UINT first, UINT last) {
  // A range of 0 to 0 means no filter; otherwise both ends are included.
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Runs the one-shot timers that are due, each once.
void RunDueOneShots(ZnDesktopState* desktop) {
  // The time is read once, so a timer that a callback sets for later than this moment waits for
  // another call.
  DWORD now = ZnDesktopTicks();
  for (;;) {
    auto& timers = desktop->one_shots;
    auto due = std::find_if(timers.begin(), timers.end(), [now](const ZnOneShotTimer& timer) {
      // The signed difference keeps the order right when the clock wraps. With now at 5 and due at
      // 0xFFFFFFFB it is 10, so the timer is due.
      return static_cast<int32_t>(now - timer.due) >= 0;
    });
    if (due == timers.end()) return;
    // The timer is copied and erased before its callback runs, because the callback may add or
    // kill timers and so invalidate the iterator. The search then starts over.
    ZnOneShotTimer timer = *due;
    timers.erase(due);
    timer.callback(timer.id, 0, timer.user, 0, 0);
  }
}

// A queued message for a window that is gone is dropped as it is reached.
bool Deliverable(const MSG& message) {
  // A message without a window belongs to the thread and is kept.
  return message.hwnd == nullptr || ZnDesktopFind(message.hwnd) != nullptr;
}

// Finds the first queued message that fits the filter. Desktop events and messages for vanished
// windows met on the way leave the queue even if the caller only peeks.
bool TakeQueued(MSG* r_message, HWND window, UINT first, UINT last, bool remove) {
  for (;;) {
    ZnQueuedMessage event;
    bool have_event = false;
    {
      std::lock_guard<std::mutex> hold(g_queue_lock);
      for (auto at = g_queue.begin(); at != g_queue.end();) {
        if (at->kind != ZnQueuedMessage::Kind::kMessage) {
          // Desktop events take effect as soon as a look at the queue
          // reaches them, outside the lock (they send messages).
          event = *at;
          g_queue.erase(at);
          have_event = true;
          break;
        }
        // This comes before the filter, so messages for vanished windows are cleared out whatever
        // range was asked for.
        if (!Deliverable(at->message)) {
          at = g_queue.erase(at);
          continue;
        }
        if ((window == nullptr || at->message.hwnd == window) && InRange(at->message.message, first, last)) {
          *r_message = at->message;
          // Without removal the message keeps its place, and the next look finds it again.
          if (remove) g_queue.erase(at);
          return true;
        }
        ++at;
      }
    }
    if (!have_event) return false;
    // The event runs after the lock is released, as it may post messages and the mutex is not
    // recursive. The scan then restarts from the front, since the queue may have changed.
    ZnDesktopApplyEvent(event);
  }
}

// Makes a WM_TIMER message on demand from the first due timer in list order, which need not be the
// one due longest.
bool TakeTimer(ZnDesktopState* desktop, MSG* r_message, HWND window, bool remove) {
  DWORD now = ZnDesktopTicks();
  for (ZnWindowTimer& timer : desktop->timers) {
    if (static_cast<int32_t>(now - timer.due) < 0) continue;
    if (window != nullptr && timer.window != window) continue;
    *r_message = MSG{};
    r_message->hwnd = timer.window;
    r_message->message = WM_TIMER;
    r_message->wParam = timer.id;
    // The procedure travels in lParam, where DispatchMessageW finds it; null sends the message to
    // the window instead.
    r_message->lParam = reinterpret_cast<LPARAM>(timer.procedure);
    r_message->time = now;
    // The next time counts from now, not from the old due time, so missed periods merge into one
    // message. A 10 millisecond timer due at 100 and taken at 135 is next due at 145.
    if (remove) timer.due = now + timer.interval;
    return true;
  }
  return false;
}

// The milliseconds until the next timer of either kind is due; -1 for
// none.
int64_t UntilNextTimer(ZnDesktopState* desktop) {
  DWORD now = ZnDesktopTicks();
  int64_t soonest = -1;
  auto consider = [&](DWORD due) {
    int64_t left = static_cast<int32_t>(due - now);
    // An overdue timer counts as 0, which keeps it apart from the -1 that means no timer.
    if (left < 0) left = 0;
    if (soonest < 0 || left < soonest) soonest = left;
  };
  for (const ZnWindowTimer& timer : desktop->timers) consider(timer.due);
  for (const ZnOneShotTimer& timer : desktop->one_shots) consider(timer.due);
  return soonest;
}

bool QueueHasEntries() {
  std::lock_guard<std::mutex> hold(g_queue_lock);
  return !g_queue.empty();
}

// Asks whether another look at the queue is worthwhile, without any filter. Any entry counts, even
// a desktop event or a message that will be dropped.
bool SomethingWaits(ZnDesktopState* desktop) {
  return QueueHasEntries() || ZnPaintingNextWindow() != nullptr || UntilNextTimer(desktop) == 0;
}

}  // namespace

void ZnQueueAppend(const ZnQueuedMessage& entry) {
  {
    std::lock_guard<std::mutex> hold(g_queue_lock);
    g_queue.push_back(entry);
  }
  // The entry is in the queue before the wake, so a waiter that is woken finds it.
  Wake();
}

void ZnQueueClear() {
  std::lock_guard<std::mutex> hold(g_queue_lock);
  g_queue.clear();
}

// Takes just the expose entries out of the queue, leaving the rest in order, and shows the pixels
// the windows already have. No window procedure has to paint for this.
void ZnDesktopPresentExposures() {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return;
  desktop->backend->Pump();
  std::vector<ZnQueuedMessage> exposed;
  {
    std::lock_guard<std::mutex> hold(g_queue_lock);
    for (auto at = g_queue.begin(); at != g_queue.end();) {
      if (at->kind != ZnQueuedMessage::Kind::kExpose) {
        ++at;
        continue;
      }
      exposed.push_back(*at);
      at = g_queue.erase(at);
    }
  }
  for (const ZnQueuedMessage& entry : exposed) {
    ZnDesktopWindow* window = ZnDesktopFind(entry.message.hwnd);
    if (window == nullptr || window->pixels == nullptr) continue;
    RECT rect = entry.rect;
    // The exposed rectangle is clipped to the window's pixel buffer. On a buffer 200 wide, -5 to
    // 300 becomes 0 to 200, and a rectangle left empty is skipped.
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, window->pixel_width);
    rect.bottom = std::min<LONG>(rect.bottom, window->pixel_height);
    if (rect.left < rect.right && rect.top < rect.bottom) desktop->backend->Present(window, rect);
  }
  if (!exposed.empty()) desktop->backend->Flush();
}

int ZnQueueWakeDescriptor() {
  std::lock_guard<std::mutex> hold(g_queue_lock);
  return WakeDescriptor();
}

// Looks in a fixed order: queued messages, then painting, then timers, so a paint or timer message
// comes only when nothing queued fits. Due one-shot timers run first, whatever the filter.
bool PeekMessageW(MSG* r_message, HWND window, UINT first, UINT last, UINT remove) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || r_message == nullptr) return false;
  desktop->backend->Pump();
  RunDueOneShots(desktop);
  bool removing = (remove & PM_REMOVE) != 0;
  bool found = TakeQueued(r_message, window, first, last, removing);
  if (!found && InRange(WM_PAINT, first, last)) {
    // WM_PAINT is made up here and not stored in the queue. Removing it clears nothing, so it
    // returns for as long as the window is still named as needing paint.
    HWND painting = ZnPaintingNextWindow();
    if (painting != nullptr && (window == nullptr || window == painting)) {
      *r_message = MSG{};
      r_message->hwnd = painting;
      r_message->message = WM_PAINT;
      r_message->time = ZnDesktopTicks();
      found = true;
    }
  }
  if (!found && InRange(WM_TIMER, first, last)) found = TakeTimer(desktop, r_message, window, removing);
  // The message time and key state follow removal only. A message that is merely peeked at must
  // not count, or its key would be applied twice.
  if (found && removing) {
    desktop->message_time = static_cast<LONG>(r_message->time);
    ZnInputTakeMessage(*r_message);
  }
  return found;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) return 0;
  // A timer with a procedure calls it directly, and the window procedure does not see the message.
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  return ZnDesktopCall(message->hwnd, message->message, message->wParam, message->lParam);
}

// Turns the text carried by a key press into character messages. It returns false if the message
// is no key press or yields no characters.
bool TranslateMessage(const MSG* message) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return false;
  bool system = message->message == WM_SYSKEYDOWN;
  std::deque<ZnQueuedMessage> characters;
  auto add = [&](UINT kind, WPARAM unit) {
    ZnQueuedMessage entry = {};
    // The copy keeps the window, lParam, time and point of the key press. Its text is cleared so
    // that the character message carries none of its own.
    entry.message = *message;
    entry.message.message = kind;
    entry.message.wParam = unit;
    entry.message.text_length = 0;
    entry.message.dead = false;
    characters.push_back(entry);
  };
  if (message->dead) {
    add(system ? WM_SYSDEADCHAR : WM_DEADCHAR, message->text_length > 0 ? message->text[0] : 0);
  } else {
    for (uint8_t i = 0; i < message->text_length && i < 8; ++i) add(system ? WM_SYSCHAR : WM_CHAR, message->text[i]);
  }
  if (characters.empty()) return false;
  {
    std::lock_guard<std::mutex> hold(g_queue_lock);
    // The characters go to the front in their own order, ahead of input already waiting. If the
    // release of the key is queued, WM_CHAR is still taken before WM_KEYUP.
    g_queue.insert(g_queue.begin(), characters.begin(), characters.end());
  }
  Wake();
  return true;
}

// The window is not checked here: a message for one that is gone is dropped when TakeQueued
// reaches it.
bool PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ZnQueuedMessage entry = {};
  entry.message.hwnd = window;
  entry.message.message = message;
  entry.message.wParam = wParam;
  entry.message.lParam = lParam;
  // The clock is read without the desktop: any thread may post.
  entry.message.time = ZnDesktopTicks();
  ZnQueueAppend(entry);
  return true;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ZnDesktopCall(window, message, wParam, lParam);
}

LONG GetMessageTime() {
  ZnDesktopState* desktop = ZnDesktopState_();
  return desktop == nullptr ? 0 : desktop->message_time;
}

DWORD GetTickCount() { return ZnDesktopTicks(); }

// Returns the index of a readable descriptor, or count when the queue, painting or a timer has
// something. With 2 descriptors, WAIT_OBJECT_0 + 2 means messages. The wait-all flag and the wake
// mask are ignored.
DWORD MsgWaitForMultipleObjects(DWORD count, const int* descriptors, bool, DWORD milliseconds, DWORD) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return WAIT_FAILED;
  DWORD input = WAIT_OBJECT_0 + count;
  DWORD start = ZnDesktopTicks();
  for (;;) {
    // The wake is consumed before the checks. A post that arrives after them makes the descriptor
    // readable again and ends the poll; in the other order its wake could be swallowed and the
    // wait sleep on.
    ConsumeWake();
    desktop->backend->Pump();
    if (SomethingWaits(desktop)) return input;
    // The remaining time is worked out anew on every turn, so wakes do not lengthen the wait. With
    // 120 of 500 milliseconds gone, 380 are left.
    int64_t timeout = milliseconds == INFINITE ? -1 : static_cast<int64_t>(milliseconds) -
                                                          static_cast<int32_t>(ZnDesktopTicks() - start);
    if (timeout < 0 && milliseconds != INFINITE) timeout = 0;
    if (g_offscreen_user != nullptr && desktop->backend->Kind() == ZnDesktopKind::kOffscreen) {
      // Nothing to take: the offscreen desktop's user acts now.
      DWORD again = g_offscreen_user(g_offscreen_user_context);
      // The user may just have posted input, so the queue is checked again before sleeping.
      if (SomethingWaits(desktop)) return input;
      // The user's time can shorten the wait but not lengthen it.
      if (again != INFINITE && (timeout < 0 || static_cast<int64_t>(again) < timeout)) timeout = again;
    }
    int64_t timer = UntilNextTimer(desktop);
    // The sleep ends no later than the next timer, as timers have no descriptor to wake the poll.
    if (timer >= 0 && (timeout < 0 || timer < timeout)) timeout = timer;

    std::vector<pollfd> watched;
    // The caller's descriptors come first, so their index here is also the index that is returned.
    for (DWORD i = 0; i < count; ++i) watched.push_back({descriptors[i], POLLIN, 0});
    watched.push_back({ZnQueueWakeDescriptor(), POLLIN, 0});
    int backend = desktop->backend->EventDescriptor();
    if (backend >= 0) watched.push_back({backend, POLLIN, 0});
    // Drawing still held by the backend is sent out before the thread may sleep.
    desktop->backend->Flush();
    bool fake = ZnDesktopClockIsFake();
    // With the fake clock the poll only looks and returns at once. Otherwise -1 waits without end,
    // and a long time is limited to what an int holds.
    int wait = fake || timeout < 0 ? (fake ? 0 : -1) : static_cast<int>(std::min<int64_t>(timeout, INT_MAX));
    int ready = poll(watched.data(), watched.size(), wait);
    // A wait broken by a signal is no failure; the loop goes round again with the time recomputed.
    if (ready < 0 && errno != EINTR) return WAIT_FAILED;
    if (ready > 0) {
      // When several descriptors are readable, the lowest index wins.
      for (DWORD i = 0; i < count; ++i)
        if ((watched[i].revents & POLLIN) != 0) return WAIT_OBJECT_0 + i;
      // A post or input: looked at on the next turn.
      continue;
    }
    if (fake) {
      // The fake clock moves on by the time instead of sleeping.
      if (timeout < 0) return WAIT_TIMEOUT;
      // The clock jumps by the shortest of the times found above. In a 500 millisecond wait with a
      // timer due in 40, it moves by 40 and the timer is reported as input.
      ZnDesktopAdvanceFakeClock(static_cast<DWORD>(timeout));
      if (UntilNextTimer(desktop) == 0) return input;
      return WAIT_TIMEOUT;
    }
    if (ready == 0) {
      if (UntilNextTimer(desktop) == 0) return input;
      // The poll may have ended early for the offscreen user's time. Then the whole wait is not
      // yet over and the loop goes on.
      if (milliseconds != INFINITE && static_cast<int32_t>(ZnDesktopTicks() - start) >= static_cast<int32_t>(milliseconds))
        return WAIT_TIMEOUT;
    }
  }
}

// ---- Timers ----------------------------------------------------------------------------

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || (window != nullptr && ZnDesktopFind(window) == nullptr)) return 0;
  // A timer without a window ignores the given id and gets a fresh one, from 0x7001 upwards. The
  // caller needs the returned id to kill it.
  if (window == nullptr) {
    static UINT_PTR next_id = 0x7000;
    id = ++next_id;
  }
  DWORD due = ZnDesktopTicks() + milliseconds;
  for (ZnWindowTimer& timer : desktop->timers) {
    if (timer.window == window && timer.id == id) {
      // The same window and id restart the existing timer with the new interval and procedure, so
      // no second one is added.
      timer = {window, id, milliseconds, due, procedure};
      return id;
    }
  }
  desktop->timers.push_back({window, id, milliseconds, due, procedure});
  return id;
}

bool KillTimer(HWND window, UINT_PTR id) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  auto& timers = desktop->timers;
  // Window and id must both match, so a timer set without a window is killed with a null window
  // and its returned id.
  auto found = std::find_if(timers.begin(), timers.end(),
                            [&](const ZnWindowTimer& timer) { return timer.window == window && timer.id == id; });
  if (found == timers.end()) return false;
  timers.erase(found);
  return true;
}

// The callback runs once, whatever event type is asked for, and on the thread that calls
// PeekMessageW rather than on one of its own. A program that stops looking for messages delays it.
UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr || callback == nullptr) return 0;
  UINT id = desktop->next_one_shot++;
  // Zero is the failure result, so the counter skips it when it wraps.
  if (desktop->next_one_shot == 0) desktop->next_one_shot = 1;
  desktop->one_shots.push_back({id, ZnDesktopTicks() + delay, callback, user});
  return id;
}

bool timeKillEvent(UINT id) {
  ZnDesktopState* desktop = ZnDesktopState_();
  if (desktop == nullptr) return false;
  auto& timers = desktop->one_shots;
  auto found = std::find_if(timers.begin(), timers.end(), [id](const ZnOneShotTimer& timer) { return timer.id == id; });
  // A timer that has fired is no longer in the list, even while its callback runs, so killing it
  // then returns false.
  if (found == timers.end()) return false;
  timers.erase(found);
  return true;
}

// The period calls change nothing and report success, which is 0.
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

// ---- The clock --------------------------------------------------------------------------

namespace {

// The clock is atomic because posts from any thread read it.
std::atomic<bool> g_fake_clock{false};
std::atomic<DWORD> g_fake_ticks{0};

}  // namespace

DWORD ZnDesktopTicks() {
  if (g_fake_clock.load()) return g_fake_ticks.load();
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 5 seconds and 250000000 nanoseconds make 5250 milliseconds. The cast below keeps
  // the low 32 bits, so the count wraps after about 49.7 days and times must be compared by
  // difference.
  uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(milliseconds);
}

bool ZnDesktopClockIsFake() { return g_fake_clock.load(); }

void ZnDesktopAdvanceFakeClock(DWORD milliseconds) { g_fake_ticks.fetch_add(milliseconds); }

void ZnOffscreenUseFakeClock(bool on, DWORD start) {
  // The start time is stored before the switch, so a thread that sees the fake clock turned on
  // does not read an older count.
  g_fake_ticks.store(start);
  g_fake_clock.store(on);
}

void ZnOffscreenAdvanceClock(DWORD milliseconds) { ZnDesktopAdvanceFakeClock(milliseconds); }

// Null as the user turns the callback off. The context is kept as a bare pointer, so it must stay
// valid for as long as the user is set.
void ZnOffscreenSetUser(ZnOffscreenUser user, void* context) {
  g_offscreen_user = user;
  g_offscreen_user_context = context;
}
