// The user of a dialog under Xvfb, played by xdotool (and xclip) on a
// thread of its own while the main thread is inside the dialog, and the
// programs it runs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline void Pause(int milliseconds) {
  timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000L * 1000L};
  nanosleep(&pause, nullptr);
}

// Runs a program (xdotool or xclip, from scripts/install-deps) and waits up to the
// time for it; its output, and whether it ended with status 0.
inline bool RunTool(std::vector<std::string> arguments, int milliseconds, std::string* r_output) {
  int out[2];
  if (pipe(out) != 0) return false;
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    ADD_FAILURE() << arguments[0] << " (from scripts/install-deps) did not start";
    return false;
  }
  std::string output;
  int status = 0;
  bool ended = false;
  for (int waited = 0; waited < milliseconds && !ended; waited += 10) {
    char buffer[256];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) Pause(10);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  char buffer[256];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  if (r_output != nullptr) *r_output = output;
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user at the keyboard, on a thread of its own while the main thread
// is inside the dialog. Each step is a program run; the first that fails
// is noted, and then the user presses Escape (so that a dialog never
// stays up) and does nothing more.
class User {
 public:
  explicit User(std::function<void(User&)> acts) {
    thread_ = std::thread([this, acts] {
      acts(*this);
      EnsureGone();
    });
  }
  ~User() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the user to finish; what went wrong, empty when nothing did.
  std::string Finish() {
    if (thread_.joinable()) thread_.join();
    return failure_;
  }

  // Finds the shown window of that title (20 seconds at most) and gives
  // it the keyboard; its id.
  std::string FindDialog(const std::string& title) {
    std::string id;
    if (!Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, 20000, &id)) return "";
    id = id.substr(0, id.find('\n'));
    dialog_ = id;
    // The dialog takes its first events before the keys come.
    Pause(700);
    Run({"xdotool", "windowfocus", id}, 5000, nullptr);
    Pause(300);
    return id;
  }
  void Keys(const std::string& keys) { Run({"xdotool", "key", "--delay", "120", keys}, 10000, nullptr); }
  void Type(const std::string& text) {
    Run({"xdotool", "type", "--delay", "60", text}, 20000, nullptr);
    // The location entry's completion settles before Return.
    Pause(600);
  }
  // Puts the path into the location entry and presses Return. A name is
  // typed; a whole path is pasted (xclip puts it on the clipboard), as
  // typing it letter by letter opens the entry's completion list at every
  // folder whose name begins like a sibling's. When the list still shows
  // as Return comes, that Return only closes it: the user presses it
  // again.
  void ChoosePath(const std::string& path) {
    Keys("ctrl+l");
    Pause(400);
    if (path.find('/') == std::string::npos) {
      Type(path);
    } else {
      char name[] = "/tmp/kestrova-dialog-path-XXXXXX";
      const int file = mkstemp(name);
      if (file < 0) return Fail("no file for the clipboard");
      const bool written = write(file, path.data(), path.size()) == static_cast<ssize_t>(path.size());
      close(file);
      const bool put = written && Run({"xclip", "-selection", "clipboard", "-i", name}, 10000, nullptr);
      unlink(name);
      if (!put) return;
      Pause(300);
      Keys("ctrl+v");
      Pause(600);
    }
    Keys("Return");
    for (int waited = 0; waited < 2000 && Visible(); waited += 100) Pause(100);
    if (Visible()) Keys("Return");
  }
  bool Run(std::vector<std::string> arguments, int milliseconds, std::string* r_output) {
    if (!failure_.empty()) return false;
    if (RunTool(arguments, milliseconds, r_output)) return true;
    std::string words;
    for (const std::string& argument : arguments) words += argument + " ";
    failure_ = words + "failed";
    RunTool({"xdotool", "key", "Escape"}, 5000, nullptr);
    return false;
  }
  void Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    RunTool({"xdotool", "key", "Escape"}, 5000, nullptr);
  }

 private:
  // A dialog the user found must have gone within 10 seconds of the last
  // step; one that stays is a failure, and is closed (Escape, else its
  // connection is cut) so that the test never hangs in it.
  void EnsureGone() {
    if (dialog_.empty()) return;
    for (int waited = 0; waited < 10000; waited += 100) {
      if (!Visible()) return;
      Pause(100);
    }
    if (failure_.empty()) failure_ = "the dialog stayed up";
    // Escape closes an open completion list first, then the dialog.
    for (int press = 0; press < 3 && Visible(); ++press) {
      RunTool({"xdotool", "windowfocus", dialog_}, 5000, nullptr);
      RunTool({"xdotool", "key", "Escape"}, 5000, nullptr);
      Pause(1000);
    }
    if (!Visible()) return;
    // Cutting GTK's connection ends the process.
    std::fprintf(stderr, "the dialog stayed up after Escape: its connection is cut\n");
    RunTool({"xdotool", "windowkill", dialog_}, 5000, nullptr);
  }
  bool Visible() {
    std::string shown;
    RunTool({"xdotool", "search", "--onlyvisible", "--name", "."}, 5000, &shown);
    return ("\n" + shown).find("\n" + dialog_ + "\n") != std::string::npos;
  }

  std::thread thread_;
  std::string failure_;
  std::string dialog_;
};
