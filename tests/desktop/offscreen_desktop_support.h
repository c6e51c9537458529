// What the tests of stack windows on the offscreen desktop share: letting
// the queued stack updates, events and paints run, and ending a test's
// engine, paint records, desktop and folder.
#pragma once

#include <filesystem>
#include <string>

#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "screen/window_surface.h"
#include "windows/win32_screen.h"

// Five rounds of the pending stack updates, the events (each wait taking up
// to WAIT seconds, returning at any event when ANY_EVENT) and the paints.
inline void OffscreenTestSettle(double wait = 0.0, bool any_event = false) {
  for (int step = 0; step < 5; ++step) {
    if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
    Znscreen->Wait(wait, true, any_event);
    Znscreen->ProcessPaintEvents();
  }
}

// Stops what DesktopTestStartEngine started, forgets the paint records,
// leaves the offscreen desktop and removes the test's FOLDER.
inline void OffscreenTestStop(bool started, const std::string& folder) {
  DesktopTestStopEngine(started);
  ZnWin32KeepPaintRecords(false);
  ZnWin32Screen::UseOffscreenDesktop(false);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
