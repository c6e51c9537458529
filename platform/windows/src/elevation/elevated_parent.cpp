// The engine's side of an elevated start: it listens for its helper,
// starts the elevator that starts the helper, takes only a helper that the
// elevator started, and hands it the child's command line and environment.
// Every wait lets the main loop's notifications run and has a time-out.
#include "elevation/elevated_parent.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "elevation/elevation_protocol.h"
#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/system_services.h"
#include "winapi/file_system.h"
#include "winapi/relay.h"

extern char** environ;

namespace {

// How long the user has to answer the elevator's prompt, and how long each
// later step of the exchange may take.
constexpr double kPromptSeconds = 120;
constexpr double kStepSeconds = 30;

// The descriptor closes with its holder.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(); }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

double Now() { return ZnSTimeGetCurrent(); }

// Waits until the descriptor can be read, letting the notify queue run.
// 1 readable, 0 the deadline passed, -1 the wait was aborted (a quit or an
// interrupt).
int WaitReadable(int fd, double deadline) {
  for (;;) {
    double left = deadline - Now();
    if (left <= 0) return 0;
    int wake = ZnNotifyIsMainThread() ? ZnNotifyGetWakeDescriptor() : -1;
    pollfd probes[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    int step = left > 0.25 ? 250 : static_cast<int>(left * 1000) + 1;
    int ready = poll(probes, wake >= 0 ? 2 : 1, step);
    if (ready > 0 && (probes[1].revents & POLLIN) != 0) {
      ZnNotifyConsumeWake();
      ZnNotifyDispatch(false);
    }
    if (Zninterrupt || Znquit != 0) return -1;
    if (ready > 0 && (probes[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) return 1;
  }
}

// One record within the step's time.
bool Receive(int connection, ZnRelayRecord* r_record, int* r_descriptors, int* x_count) {
  if (WaitReadable(connection, Now() + kStepSeconds) != 1) return false;
  return ZnRelayReceive(connection, r_record, r_descriptors, x_count, 0) == 1;
}

// The parent of a process, from its status line; 0 when unknown.
pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The name in parentheses may hold anything: the fields go on after the
  // last closing parenthesis.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  char state = 0;
  long parent = 0;
  if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2) return 0;
  return static_cast<pid_t>(parent);
}

// The process is the elevator or one of its descendants.
bool DescendsFrom(pid_t pid, pid_t ancestor) {
  for (int depth = 0; depth < 64 && pid > 1; ++depth) {
    if (pid == ancestor) return true;
    pid = ParentOf(pid);
  }
  return false;
}

// The elevator's command line: the named program, pkexec or sudo -n, with
// the engine's path and the helper's argument.
bool ElevatorCommandLine(const std::string& argument, std::string* r_line) {
  std::string engine;
  char path[4096];
  DWORD length = GetModuleFileNameA(sizeof path, path);
  if (length == 0 || length >= sizeof path) return false;
  engine = path;
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  const char* chosen = std::getenv("KESTROVA_ELEVATOR");
  std::string elevator;
  if (chosen != nullptr && chosen[0] != '\0') {
    elevator = quoted(chosen);
  } else if (access("/usr/bin/pkexec", X_OK) == 0) {
    elevator = quoted("/usr/bin/pkexec");
  } else if (access("/usr/bin/sudo", X_OK) == 0) {
    elevator = quoted("/usr/bin/sudo") + " -n";
  } else {
    return false;
  }
  if (engine.find('"') != std::string::npos) return false;
  *r_line = elevator + " " + quoted(engine) + " " + argument;
  return true;
}

// The environment the child is to have, as the block carries it.
std::vector<std::string> KeptEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (ZnElevationKeepsVariable(*entry)) entries.push_back(*entry);
  return entries;
}

bool WriteAll(HANDLE pipe, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written) && written == bytes.size();
}

// Accepts connections until one comes from a process of the elevator; the
// others are closed. -1 when none came: *r_refused tells whether the
// elevator ended with a refusal.
int AcceptHelper(int listener, HANDLE elevator, DWORD elevator_id, bool* r_refused) {
  double deadline = Now() + kPromptSeconds;
  for (;;) {
    int ready = WaitReadable(listener, Now() + 0.25 < deadline ? Now() + 0.25 : deadline);
    if (ready < 0) return -1;
    if (ready > 0) {
      int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        ucred peer = {};
        socklen_t size = sizeof peer;
        if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            DescendsFrom(peer.pid, static_cast<pid_t>(elevator_id)))
          return connection;
        // Not the elevator's helper: it may not take part.
        close(connection);
      }
      continue;
    }
    if (WaitForSingleObject(elevator, 0) == WAIT_OBJECT_0) {
      // The elevator ended without a helper: a refusal when it says so.
      DWORD code = 0;
      GetExitCodeProcess(elevator, &code);
      *r_refused = code != 0;
      return -1;
    }
    if (Now() >= deadline) return -1;
  }
}

}  // namespace

bool ZnElevatedStart(const std::string& command_line, HANDLE* r_input_write, HANDLE* r_output_read,
                     HANDLE* r_process, DWORD* r_process_id, bool* r_refused) {
  *r_refused = false;
  std::string line_block = ZnElevationEncodeCommandLine(command_line);
  std::string environment_block = ZnElevationEncodeEnvironment(KeptEnvironment());
  if (line_block.size() - 4 > kZnElevationCommandLineLimit ||
      environment_block.size() - 4 > kZnElevationEnvironmentLimit) {
    ZnSErrnoSet(E2BIG);
    return false;
  }

  uint32_t own_id = static_cast<uint32_t>(getpid());
  Descriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listener.get() < 0) {
    ZnSErrnoSet(errno);
    return false;
  }
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string name = ZnElevationSocketName(own_id);
  // An abstract name: a zero byte, then the name.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  socklen_t address_size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), address_size) != 0 ||
      listen(listener.get(), 4) != 0) {
    ZnSErrnoSet(errno);
    return false;
  }

  std::string elevator_line;
  if (!ElevatorCommandLine(ZnElevationSlaveArgument(own_id), &elevator_line)) {
    ZnSErrnoSet(ENOENT);
    return false;
  }
  STARTUPINFOA startup;
  startup.std_error = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION elevator;
  if (!CreateProcessA(elevator_line.c_str(), startup, &elevator)) {
    ZnSErrnoSet(static_cast<int32_t>(GetLastError()));
    return false;
  }

  bool started = false;
  Descriptor connection(AcceptHelper(listener.get(), elevator.process, elevator.process_id, r_refused));
  listener.Reset();
  HANDLE input_write = nullptr;
  HANDLE output_read = nullptr;
  ZnRelayRecord record = {};
  if (connection.get() >= 0 && Receive(connection.get(), &record, nullptr, nullptr) &&
      record.kind == kZnElevationHello && ZnRelaySend(connection.get(), {kZnElevationGo, 0}, nullptr, 0)) {
    int pipes[2] = {-1, -1};
    int count = 2;
    if (Receive(connection.get(), &record, pipes, &count) && record.kind == kZnElevationPipes && count == 2) {
      output_read = ZnKernelAdoptDescriptor(pipes[0]);
      input_write = ZnKernelAdoptDescriptor(pipes[1]);
      if (output_read != nullptr && input_write != nullptr && WriteAll(input_write, line_block) &&
          WriteAll(input_write, environment_block) && Receive(connection.get(), &record, nullptr, nullptr) &&
          record.kind == kZnElevationStarted && record.value > 0) {
        DWORD child_id = static_cast<DWORD>(record.value);
        HANDLE child = ZnKernelCreateRelayedProcess(connection.release(), child_id);
        if (child != nullptr) {
          *r_input_write = input_write;
          *r_output_read = output_read;
          *r_process = child;
          *r_process_id = child_id;
          started = true;
        }
      }
    }
  }
  if (!started) {
    if (record.kind == kZnElevationFailed) ZnSErrnoSet(record.value);
    if (output_read != nullptr) CloseHandle(output_read);
    if (input_write != nullptr) CloseHandle(input_write);
  }
  // The elevator ends with the helper; it is reaped then.
  CloseHandle(elevator.process);
  return started;
}
