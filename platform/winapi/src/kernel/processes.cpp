// Child processes: started by argv with posix_spawnp, waited for, ended
// and signalled; children whose handles are closed while they run are
// reaped later, so that none is left as a zombie.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <vector>

#include "kernel/kernel_object.h"
#include "winapi/command_line.h"

// Turns a command line into a spawned child and keeps its pid in a kernel object, from which the
// waiting, exit-code and signalling calls work. Those calls check the handle through Process;
// waits and exit-code queries then go through Reap, which collects the status once and stores it
// in the object. An object with a relay descriptor takes the same path, but its status and signals
// travel over that connection instead of through waitpid and kill. Orphaned pids sit in a
// mutex-guarded list that is swept by process creation and by waits.
extern char** environ;

namespace {

std::mutex g_orphans_mutex;
// Children given up while they ran; reaped as they end.
std::vector<pid_t>* g_orphans = nullptr;

// A child killed by SIGKILL (9) gives 128 + 9 = 137, as in a shell. A normal exit keeps only its
// low 8 bits, so exit(256) reads as 0.
DWORD StatusToExitCode(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

// Reaps the child when it has ended (waiting when asked); true when it has.
bool Reap(ZnKernelObject* process, bool wait) {
  // Once waited for, the pid may be reused by the system, so it must not reach waitpid again; the
  // stored exit code stands.
  if (process->reaped) return true;
  if (process->relay >= 0) return ZnKernelRelayReap(process, wait);
  int status = 0;
  pid_t done;
  do {
    done = waitpid(process->pid, &status, wait ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  // Only WNOHANG yields 0: the child still runs.
  if (done == 0) return false;
  process->reaped = true;
  if (done < 0) {
    // Someone else reaped it (ECHILD): it has ended, its status is lost.
    process->exit_code = 0;
  } else {
    process->exit_code = StatusToExitCode(status);
  }
  // Replaces the 137 that SIGKILL would otherwise leave.
  if (process->terminated) process->exit_code = process->terminate_code;
  return true;
}

ZnKernelObject* Process(HANDLE handle) {
  if (handle == nullptr || handle->kind != ZnKernelKind::kProcess) {
    ZnKernelFail(EBADF);
    return nullptr;
  }
  return handle;
}

// One standard descriptor for the child: the handle's, or /dev/null.
bool AddStandardDescriptor(posix_spawn_file_actions_t* actions, HANDLE handle, int target, bool writable) {
  if (handle != nullptr) {
    int fd = ZnKernelDescriptor(handle);
    if (fd < 0) return false;
    return posix_spawn_file_actions_adddup2(actions, fd, target) == 0;
  }
  return posix_spawn_file_actions_addopen(actions, target, "/dev/null", writable ? O_WRONLY : O_RDONLY, 0) == 0;
}

}  // namespace

void ZnKernelAdoptOrphan(pid_t pid) {
  std::lock_guard<std::mutex> lock(g_orphans_mutex);
  // Allocated on first use and never freed, so no static destructor can take the list from a
  // thread still running at exit.
  if (g_orphans == nullptr) g_orphans = new (std::nothrow) std::vector<pid_t>;
  if (g_orphans == nullptr) return;
  try {
    g_orphans->push_back(pid);
  } catch (...) {
    // Without memory the child stays a zombie until the engine ends.
  }
}

void ZnKernelInitSpawnAttributes(posix_spawnattr_t* r_attributes) {
  posix_spawnattr_init(r_attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  // An exec resets caught signals but keeps ignored ones and the blocked mask, so both have to be
  // set explicitly.
  posix_spawnattr_setsigdefault(r_attributes, &all);
  posix_spawnattr_setsigmask(r_attributes, &none);
  // Without these flags the two sets stored above would have no effect.
  posix_spawnattr_setflags(r_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

void ZnKernelReapOrphans() {
  std::lock_guard<std::mutex> lock(g_orphans_mutex);
  if (g_orphans == nullptr) return;
  // Removal moves the last pid into slot i, which must then be looked at too, so i advances only
  // past children that stay. With {5, 7, 9} and 5 ended, the list becomes {9, 7} and i stays 0.
  for (size_t i = 0; i < g_orphans->size();) {
    int status = 0;
    // Asks for each pid by itself: waiting for any child would also swallow the status of children
    // whose handles are still open.
    pid_t done = waitpid((*g_orphans)[i], &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    (*g_orphans)[i] = g_orphans->back();
    g_orphans->pop_back();
  }
}

bool CreateProcessA(const char* command_line, const STARTUPINFOA& startup, PROCESS_INFORMATION* r_info) {
  *r_info = PROCESS_INFORMATION{};
  ZnKernelReapOrphans();
  int count = 0;
  char** arguments = CommandLineToArgvA(command_line != nullptr ? command_line : "", &count);
  if (arguments == nullptr) return ZnKernelFail(ENOMEM);
  if (count == 0) {
    LocalFree(arguments);
    return ZnKernelFail(ENOENT);
  }
  auto* process = new (std::nothrow) ZnKernelObject;
  if (process == nullptr) {
    LocalFree(arguments);
    return ZnKernelFail(ENOMEM);
  }
  process->kind = ZnKernelKind::kProcess;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  ZnKernelInitSpawnAttributes(&attributes);
  bool prepared = AddStandardDescriptor(&actions, startup.std_input, 0, false) &&
                  AddStandardDescriptor(&actions, startup.std_output, 1, true) &&
                  AddStandardDescriptor(&actions, startup.std_error, 2, true);
  // Looks arguments[0] up in PATH when it has no slash, and returns the error number rather than
  // setting errno.
  int error = prepared ? posix_spawnp(&process->pid, arguments[0], &actions, &attributes, arguments, environ)
                       : EBADF;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  LocalFree(arguments);
  if (error != 0) {
    delete process;
    return ZnKernelFail(error);
  }
  r_info->process = process;
  r_info->process_id = static_cast<DWORD>(process->pid);
  return true;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  ZnKernelObject* process = Process(handle);
  if (process == nullptr) return WAIT_FAILED;
  ZnKernelReapOrphans();
  if (milliseconds == INFINITE) {
    Reap(process, true);
    return WAIT_OBJECT_0;
  }
  // Polls in steps of at most 10 ms until the time is over.
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    // Checked before the clock, so a timeout of 0 still makes one check without blocking.
    if (Reap(process, false)) return WAIT_OBJECT_0;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed >= milliseconds) return WAIT_TIMEOUT;
    // The last pause is cut to the time left: a 25 ms wait sleeps about 10, 10 and 5 ms.
    int64_t step = milliseconds - elapsed < 10 ? milliseconds - elapsed : 10;
    struct timespec pause = {0, static_cast<long>(step) * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

// Asking also reaps, without blocking: the first query after the child has ended collects its
// status. A child that itself exits with the value of STILL_ACTIVE cannot be told from a running
// one.
bool GetExitCodeProcess(HANDLE handle, DWORD* r_code) {
  ZnKernelObject* process = Process(handle);
  if (process == nullptr) return false;
  *r_code = Reap(process, false) ? process->exit_code : STILL_ACTIVE;
  return true;
}

bool TerminateProcess(HANDLE handle, DWORD exit_code) {
  ZnKernelObject* process = Process(handle);
  if (process == nullptr) return false;
  // A reaped pid may already belong to an unrelated process, so it is not signalled.
  if (process->reaped) return ZnKernelFail(ESRCH);
  if (process->relay >= 0 ? !ZnKernelRelaySignal(process, SIGKILL) : kill(process->pid, SIGKILL) != 0)
    return ZnKernelFail();
  // Recorded only once the signal has been sent; the call does not wait, and the code shows up
  // when a later Reap sees the end.
  process->terminated = true;
  process->terminate_code = exit_code;
  return true;
}

bool SignalProcess(HANDLE handle, int signal) {
  ZnKernelObject* process = Process(handle);
  if (process == nullptr) return false;
  if (process->reaped) return ZnKernelFail(ESRCH);
  if (process->relay >= 0) return ZnKernelRelaySignal(process, signal);
  if (kill(process->pid, signal) != 0) return ZnKernelFail();
  return true;
}

DWORD GetProcessId(HANDLE handle) {
  ZnKernelObject* process = Process(handle);
  return process != nullptr ? static_cast<DWORD>(process->pid) : 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
