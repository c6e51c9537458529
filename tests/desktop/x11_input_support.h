// What the desktop tests under Xvfb share for driving input: the engine let
// take its events and paint, and xdotool run while the engine dispatches.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "winapi/desktop.h"

extern char** environ;

// Lets the engine take its events and paint, then waits for the server.
inline void DesktopTestSettleX11() {
  for (int step = 0; step < 6; ++step) {
    if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
    Znscreen->Wait(0.05, true, true);
    Znscreen->ProcessPaintEvents();
  }
  ZnDesktopX11Sync();
}

// Runs xdotool (a package of install-deps) with the arguments, the engine
// dispatching while it runs (it is given 20 seconds); then settles.
inline void DesktopTestXdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ), 0)
      << "xdotool (from scripts/install-deps) did not start";
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < 20000 && !ended; waited += 50) {
    Znscreen->Wait(0.05, true, true);
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool " << arguments[1] << " failed";
  DesktopTestSettleX11();
}
