#include "installer/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

// Replacement files open at the same time: one per extraction or patch
// under way, and a patch's own reads; more are simply not cleaned up.
constexpr int kSlots = 8;

// A slot is free, being filled, holds a registered path, or is taken by the
// handler, which ends the process once it has removed the files.
enum SlotState : int { kFree = 0, kFilling = 1, kRegistered = 2, kTakenByHandler = 3 };

struct Slot {
  std::atomic<int> state{kFree};
  const char* path = nullptr;
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

// Only async-signal-safe calls: the registered files are unlinked, then the
// process ends without running anything else of the program.
void EndOnSignal(int signal_number) {
  for (Slot& slot : g_slots) {
    int expected = kRegistered;
    if (slot.state.compare_exchange_strong(expected, kTakenByHandler)) unlink(slot.path);
  }
  _exit(128 + signal_number);
}

void HandleUnlessIgnored(int signal_number) {
  struct sigaction current = {};
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = EndOnSignal;
  sigfillset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void ZnSignalCleanupInstall() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) HandleUnlessIgnored(signal_number);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool ZnSignalCleanupAddPath(const char* path) {
  for (Slot& slot : g_slots) {
    // The handler looks at a slot only once it is marked registered.
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    slot.path = path;
    slot.state.store(kRegistered);
    return true;
  }
  return false;
}

void ZnSignalCleanupRemovePath(const char* path) {
  for (Slot& slot : g_slots) {
    if (slot.state.load() < kRegistered || slot.path != path) continue;
    int expected = kRegistered;
    if (slot.state.compare_exchange_strong(expected, kFree)) return;
    // The handler is removing the file on another thread and ends the
    // process: the path must stay as it is until then.
    for (;;) pause();
  }
}
