// interrupted-install: an installer stopped by a signal in the middle of an
// extraction, or writing to a pipe that nobody reads.
//
//   interrupted-install PACKER ENGINE SCRIPT WORK (INT | TERM | HUP | pipe)
//
// Packs SCRIPT (interrupted_install.kscript) with a payload holding one
// large member into WORK/installer and runs it headless into WORK/target.
// With a signal, the installer is sent that signal once its payloadProgress
// handler has written WORK/marker (it then waits inside the extraction): it
// must end with status 128 + the signal's number and leave no temporary
// file in the target. With "pipe", its standard output is a pipe whose
// reading end is closed: it must install the member, quit with 0, and the
// script must have seen the failed write as the result "error writing file".
// Every wait has a time-out; a process that overstays it is killed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kMarkerTimeout = 60;
constexpr double kExitTimeout = 60;
// Large enough for many chunks, compressible enough to pack quickly.
constexpr size_t kMemberSize = size_t{8} << 20;

double Now() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

void Pause() {
  timespec pause = {0, 20000000L};
  nanosleep(&pause, nullptr);
}

// Starts the program with the standard output given (or the test's own),
// its standard error into the file, and every signal at its default.
bool Start(const std::vector<std::string>& arguments, int output, const std::string& error_file, pid_t* r_pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal_number);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int failed = posix_spawn(r_pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) std::fprintf(stderr, "can't start %s: %s\n", argv[0], std::strerror(failed));
  return failed == 0;
}

// The wait status of the process, or false (after killing it) when it has
// not ended in time.
bool Finish(pid_t pid, double timeout, int* r_status) {
  double deadline = Now() + timeout;
  for (;;) {
    pid_t done = waitpid(pid, r_status, WNOHANG);
    if (done == pid) return true;
    if (done < 0) return false;
    if (Now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, r_status, 0);
      std::fprintf(stderr, "the process did not end within %.0f seconds\n", timeout);
      return false;
    }
    Pause();
  }
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Described(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + std::to_string(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

bool Pack(const std::string& packer, const std::string& engine, const std::string& script, const fs::path& work) {
  fs::create_directories(work / "payload");
  std::ofstream member(work / "payload" / "large.bin", std::ios::binary);
  uint32_t state = 12345;
  for (size_t i = 0; i < kMemberSize; ++i) {
    // Words of a small alphabet: compressible, not trivially.
    state = state * 1103515245u + 12345u;
    member.put(static_cast<char>('a' + (state >> 16) % 16));
  }
  member.close();
  pid_t pid = 0;
  int status = 0;
  if (!Start({packer, "build", "-o", (work / "installer").string(), "--engine", engine, "--main", script, "--payload",
              (work / "payload").string()},
             -1, (work / "pack.err").string(), &pid) ||
      !Finish(pid, kExitTimeout, &status))
    return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::fprintf(stderr, "kestrova-pack failed (%s): %s\n", Described(status).c_str(),
               Contents(work / "pack.err").c_str());
  return false;
}

// What the target holds besides the installed member.
std::vector<std::string> Leftovers(const fs::path& target) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(target)) {
    std::string name = entry.path().filename().string();
    if (name != "large.bin") names.push_back(name);
  }
  return names;
}

int SignalNumber(const std::string& name) {
  if (name == "INT") return SIGINT;
  if (name == "TERM") return SIGTERM;
  if (name == "HUP") return SIGHUP;
  return 0;
}

bool Interrupted(const fs::path& work, int signal_number) {
  const fs::path marker = work / "marker";
  pid_t pid = 0;
  if (!Start({(work / "installer").string(), "-u", (work / "target").string(), marker.string()},
             open("/dev/null", O_WRONLY | O_CLOEXEC), (work / "installer.err").string(), &pid))
    return false;
  double deadline = Now() + kMarkerTimeout;
  while (!fs::exists(marker)) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "the installer ended before its extraction began (%s): %s\n", Described(status).c_str(),
                   Contents(work / "installer.err").c_str());
      return false;
    }
    if (Now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "no extraction began within %.0f seconds\n", kMarkerTimeout);
      return false;
    }
    Pause();
  }
  kill(pid, signal_number);
  int status = 0;
  if (!Finish(pid, kExitTimeout, &status)) return false;
  bool ok = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + signal_number) {
    std::fprintf(stderr, "expected exit status %d, got %s\n", 128 + signal_number, Described(status).c_str());
    ok = false;
  }
  for (const std::string& name : Leftovers(work / "target")) {
    std::fprintf(stderr, "left in the target: %s\n", name.c_str());
    ok = false;
  }
  if (fs::exists(work / "target" / "large.bin")) {
    std::fprintf(stderr, "the member was installed although the extraction was stopped\n");
    ok = false;
  }
  return ok;
}

bool IntoClosedPipe(const fs::path& work) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  close(ends[0]);
  const fs::path record = work / "write-result";
  pid_t pid = 0;
  bool started = Start({(work / "installer").string(), "-u", (work / "target").string(), "", record.string()}, ends[1],
                       (work / "installer.err").string(), &pid);
  close(ends[1]);
  int status = 0;
  if (!started || !Finish(pid, kExitTimeout, &status)) return false;
  bool ok = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "expected exit status 0, got %s: %s\n", Described(status).c_str(),
                 Contents(work / "installer.err").c_str());
    ok = false;
  }
  std::error_code error;
  if (fs::file_size(work / "target" / "large.bin", error) != kMemberSize) {
    std::fprintf(stderr, "the member was not installed whole\n");
    ok = false;
  }
  std::string seen = Contents(record);
  if (seen != "error writing file") {
    std::fprintf(stderr, "the script saw the write's result as \"%s\"\n", seen.c_str());
    ok = false;
  }
  for (const std::string& name : Leftovers(work / "target")) {
    std::fprintf(stderr, "left in the target: %s\n", name.c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: interrupted-install PACKER ENGINE SCRIPT WORK (INT | TERM | HUP | pipe)\n");
    return 2;
  }
  const std::string mode = argv[5];
  const int signal_number = SignalNumber(mode);
  if (signal_number == 0 && mode != "pipe") {
    std::fprintf(stderr, "interrupted-install: unknown case %s\n", mode.c_str());
    return 2;
  }
  const fs::path work = argv[4];
  fs::remove_all(work);
  fs::create_directories(work / "target");
  if (!Pack(argv[1], argv[2], argv[3], work)) return 1;
  bool ok = signal_number != 0 ? Interrupted(work, signal_number) : IntoClosedPipe(work);
  std::printf("%s\n", ok ? "ok" : "failed");
  return ok ? 0 : 1;
}
