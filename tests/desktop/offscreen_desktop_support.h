// What the tests of stack windows on the offscreen desktop share: a fixture
// that writes the test's script-only stack into a folder of its own and
// starts the engine with a project that opens it; letting the queued stack
// updates, events and paints run; and ending a test's engine, paint
// records, desktop and folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "desktop_stack_support.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "screen/window_surface.h"
#include "script/exec_value.h"
#include "script/variable.h"
#include "test_values.h"
#include "winapi/desktop.h"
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

// The stack the running test's project opened. The engine's start-up hook
// takes no argument, so it belongs to the process; one test runs at a time.
// The text of the global variable that a test's scripts append to
// ("put ... after gLog"): empty when there is none.
inline std::string OffscreenTestGlobalText(const char* name = "gLog") {
  ZnVariable* log = ZnGlobalVariableFindByCString(name);
  if (log == nullptr) return "";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, log->GetValue(), &text)) return "<no text>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

inline ZnStack* g_stack = nullptr;

// A test whose engine opened its stack in a window: NAME.kscript, holding
// SCRIPT, in a new folder under /tmp. A fixture that sets up more calls
// this SetUp first (under ASSERT_NO_FATAL_FAILURE) and this TearDown last.
class StackWindowTest : public ::testing::Test {
 protected:
  StackWindowTest(const char* name, const char* script) : name_(name), script_(script) {}

  void SetUp() override {
    std::string pattern = "/tmp/kestrova-" + name_ + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/" + name_ + ".kscript";
    std::ofstream(path_) << script_;
    if (offscreen_desktop_) ZnWin32Screen::UseOffscreenDesktop(true);
    if (keep_paint_records_) ZnWin32KeepPaintRecords(true);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    if (offscreen_desktop_) {
      ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kOffscreen);
    }
    ASSERT_NE(g_stack, nullptr);
    ASSERT_NE(g_stack->GetWindow(), nullptr);
  }
  void TearDown() override {
    StopEngine();
    g_stack = nullptr;
  }
  // Ends the engine and removes the folder, once (a test may end it first).
  void StopEngine() {
    if (stopped_) return;
    OffscreenTestStop(started_, folder_);
    stopped_ = true;
  }

  // Twenty rounds of the pending stack updates, the events and the paints;
  // what the scripts wrote meanwhile.
  std::string Pump() {
    ::testing::internal::CaptureStdout();
    for (int step = 0; step < 20; ++step) {
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.0, true, false);
      Znscreen->ProcessPaintEvents();
    }
    return ::testing::internal::GetCapturedStdout();
  }
  void Settle() { OffscreenTestSettle(); }
  // The window's pixel at the card point (RGB); 0xDEADBEEF where it has none.
  uint32_t Pixel(int x, int y) {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
    if (!ZnOffscreenGetPixels(g_stack->GetWindow()->Window(), &pixels, &width, &height, &stride) || x >= width ||
        y >= height)
      return 0xDEADBEEFu;
    return pixels[size_t(y) * (stride / 4) + size_t(x)] & 0xFFFFFFu;
  }

  // What SetUp starts on, as a fixture's constructor chooses: the offscreen
  // desktop (else the display the test runs on), and whether every
  // window's paints are kept for reading back.
  bool offscreen_desktop_ = true;
  bool keep_paint_records_ = false;
  // The engine's mode hooks; a fixture may add its own beside the opening.
  ZnEngineModeHooks project_ = {.start_project = OpenStack};

 private:
  static int32_t OpenStack() { return DesktopTestOpenStack(path_, &g_stack); }

  // The stack's file, for the start-up hook.
  inline static std::string path_;
  std::string name_;
  std::string folder_;
  const char* script_;
  bool started_ = false;
  bool stopped_ = false;
};
