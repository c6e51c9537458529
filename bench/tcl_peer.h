// Running Tcl 8.6 beside the engine in the whole-job benchmarks: a script
// fed to tclsh on its standard input, and both sides pinned to one
// processor.
#pragma once

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

// Runs the Tcl script with tclsh (the script on its standard input) and
// returns what it writes on standard output.
inline bool RunTclsh(const std::string& script, std::string* r_output) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0) return false;
  if (pipe(from_child) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  bool spawned = false;
  pid_t pid = 0;
  for (const char* program : {"tclsh8.6", "tclsh"}) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0) {
      spawned = true;
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  if (spawned) {
    // The script is small: it fits the pipe before tclsh starts reading.
    size_t written = 0;
    while (written < script.size()) {
      ssize_t count = write(to_child[1], script.data() + written, script.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
  }
  close(to_child[1]);
  char buffer[4096];
  for (;;) {
    ssize_t count = read(from_child[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    r_output->append(buffer, static_cast<size_t>(count));
  }
  close(from_child[0]);
  if (!spawned) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both sides run on the processor this program starts on (tclsh inherits
// the affinity), so that neither gets a faster or quieter one.
inline void PinToOneProcessor() {
  int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}
