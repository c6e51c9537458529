// The engine clock: the wall clock read once, then carried on by the
// system's millisecond tick counter, so that the clock is fine-grained and
// never jumps with the wall clock between two resynchronisations. When the
// 32-bit tick counter wraps, the clock takes a fresh wall-clock reading as
// its new base.
#include <time.h>

#include <atomic>

#include "system/win32_system.h"
#include "windows/win32_system.h"

namespace {

std::atomic<uint32_t (*)()> g_tick_source{nullptr};

// The milliseconds since an arbitrary start, modulo 2^32.
uint32_t SystemTick() {
  if (uint32_t (*source)() = g_tick_source.load()) return source();
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(milliseconds);
}

double WallClock() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Millisecond resolution, as the base reading has.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec / 1000000) / 1000.0;
}

}  // namespace

void ZnWin32SetTickSource(uint32_t (*source)()) { g_tick_source.store(source); }

double ZnWin32System::GetClockTime() {
  std::lock_guard<std::mutex> guard(clock_.lock);
  if (clock_.base_tick != 0) {
    uint32_t tick = SystemTick();
    if (tick >= clock_.base_tick) {
      clock_.last_time = clock_.base_seconds + static_cast<double>(tick - clock_.base_tick) / 1000.0;
      return clock_.last_time;
    }
    // The counter wrapped: it starts a new base from the wall clock.
    clock_.base_tick = tick;
  }
  clock_.base_seconds = WallClock();
  clock_.last_time = clock_.base_seconds;
  return clock_.last_time;
}

void ZnWin32System::ResyncTime() {
  if (clock_.no_fine_timer) return;
  {
    std::lock_guard<std::mutex> guard(clock_.lock);
    clock_.base_tick = 0;
  }
  GetClockTime();
  std::lock_guard<std::mutex> guard(clock_.lock);
  clock_.base_tick = SystemTick();
}
