// The interrupt alarm: a periodic timer on a thread of its own whose only
// work is to set the alarm-fired byte, which the main thread polls while
// scripts run. Headless there is no keyboard to poll, so no alarm runs.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "system/win32_system.h"
#include "windows/win32_system.h"

namespace {

struct Alarm {
  std::mutex lock;
  std::condition_variable wake;
  std::thread thread;
  uint32_t period_milliseconds = 0;
  bool stopping = false;
};

Alarm& TheAlarm() {
  static Alarm alarm;
  return alarm;
}

void Run(Alarm* alarm, uint32_t period) {
  std::unique_lock<std::mutex> hold(alarm->lock);
  while (!alarm->stopping) {
    if (!alarm->wake.wait_for(hold, std::chrono::milliseconds(period), [alarm] { return alarm->stopping; }))
      Znalarmfired.store(1);
  }
}

void Stop(Alarm& alarm) {
  std::thread thread;
  {
    std::lock_guard<std::mutex> guard(alarm.lock);
    if (alarm.period_milliseconds == 0) return;
    alarm.stopping = true;
    alarm.period_milliseconds = 0;
    thread = std::move(alarm.thread);
  }
  alarm.wake.notify_all();
  if (thread.joinable()) thread.join();
}

}  // namespace

void ZnWin32StartAlarm(double seconds) {
  Alarm& alarm = TheAlarm();
  if (seconds == 0) {
    Stop(alarm);
    return;
  }
  std::lock_guard<std::mutex> guard(alarm.lock);
  // A running timer keeps its period.
  if (alarm.period_milliseconds != 0) return;
  double milliseconds = seconds * 1000.0;
  uint32_t period = milliseconds < 1 ? 1 : milliseconds > 4.0e9 ? 4000000000u : static_cast<uint32_t>(milliseconds);
  alarm.stopping = false;
  try {
    alarm.thread = std::thread(Run, &alarm, period);
  } catch (...) {
    return;
  }
  alarm.period_milliseconds = period;
}

uint32_t ZnWin32AlarmPeriod() {
  Alarm& alarm = TheAlarm();
  std::lock_guard<std::mutex> guard(alarm.lock);
  return alarm.period_milliseconds;
}

void ZnWin32System::SetAlarm(double seconds) {
  if (Znnoui) return;
  ZnWin32StartAlarm(seconds);
}
