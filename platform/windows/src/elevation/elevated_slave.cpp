// The elevated helper: started by an elevator with the engine's process id,
// it connects to the engine, checks that the engine is that process and
// belongs to the user who asked for the elevation, makes the child's pipes
// and hands their far ends over, reads the child's command line and
// environment from the input pipe, starts the child with only its three
// pipe ends, and stays until the child ends: it relays the engine's signals
// to the child and the child's exit status to the engine (a user can
// neither reap nor signal a child that runs as another user). It runs
// before anything of the engine is started and needs none of it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "elevation/elevation_protocol.h"
#include "windows/win32_system.h"
#include "winapi/command_line.h"
#include "winapi/relay.h"

namespace {

// How long the engine may take with each step of the exchange.
constexpr int kStepMilliseconds = 30000;

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The user the engine must run as: the one the elevator names, else the
// helper's own (an elevator that does not change the user).
uid_t ExpectedUser() {
  for (const char* name : {"PKEXEC_UID", "SUDO_UID"}) {
    const char* text = std::getenv(name);
    if (text == nullptr || text[0] == '\0') continue;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (end != nullptr && *end == '\0' && value <= 0xFFFFFFFFul) return static_cast<uid_t>(value);
  }
  return getuid();
}

int ConnectToEngine(uint32_t engine_id) {
  int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string name = ZnElevationSocketName(engine_id);
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int done;
  do {
    done = connect(connection, reinterpret_cast<sockaddr*>(&address), size);
  } while (done != 0 && errno == EINTR);
  ucred peer = {};
  socklen_t peer_size = sizeof peer;
  // Whoever holds the name must be the engine of the argument, run by the
  // user who asked.
  if (done != 0 || getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) != 0 ||
      static_cast<uint32_t>(peer.pid) != engine_id || peer.uid != ExpectedUser()) {
    close(connection);
    return -1;
  }
  return connection;
}

// Reads exactly the bytes from the pipe, each wait within the step's time.
bool ReadExactly(int fd, uint8_t* bytes, size_t count) {
  while (count > 0) {
    pollfd probe = {fd, POLLIN, 0};
    int ready = poll(&probe, 1, kStepMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t got = read(fd, bytes, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

// The program of a command line's first argument: a path as it is, else
// found along the child's fixed PATH.
std::string ProgramPath(const char* name) {
  if (std::strchr(name, '/') != nullptr) return name;
  std::string folders = kZnElevationChildPath;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

// Starts the child with its pipe ends as its standard streams; its pid, or
// -1 with errno.
pid_t StartChild(const std::string& command_line, const std::vector<std::string>& environment, int input,
                 int output) {
  int count = 0;
  char** arguments = CommandLineToArgvA(command_line.c_str(), &count);
  if (arguments == nullptr || count == 0) {
    if (arguments != nullptr) LocalFree(arguments);
    errno = ENOENT;
    return -1;
  }
  std::vector<char*> variables;
  for (const std::string& entry : environment) variables.push_back(const_cast<char*>(entry.c_str()));
  variables.push_back(nullptr);
  std::string program = ProgramPath(arguments[0]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, output, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  int error = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, variables.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  LocalFree(arguments);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return child;
}

int32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// Until the child ends: the engine's signals go to it; then its status goes
// to the engine.
void WatchChild(int connection, pid_t child) {
  bool engine_there = true;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (engine_there) ZnRelaySend(connection, {kZnRelayExit, ExitCodeOf(status)}, nullptr, 0);
      return;
    }
    if (done < 0 && errno != EINTR) return;
    if (!engine_there) {
      usleep(100000);
      continue;
    }
    ZnRelayRecord record = {};
    int answer = ZnRelayReceive(connection, &record, nullptr, nullptr, 100);
    if (answer < 0) {
      // The engine has gone; the child lives on as any child would.
      engine_there = false;
    } else if (answer > 0 && record.kind == kZnRelayKill && record.value > 0 && record.value < NSIG) {
      kill(child, record.value);
    }
  }
}

}  // namespace

int32_t ZnWin32ElevatedSlaveMain(const char* argument) {
  uint32_t engine_id = 0;
  if (!ZnElevationParseSlaveArgument(argument, &engine_id)) return 0;
  int connection = ConnectToEngine(engine_id);
  if (connection < 0) return 0;
  if (!ZnRelaySend(connection, {kZnElevationHello, static_cast<int32_t>(getpid())}, nullptr, 0)) {
    close(connection);
    return 0;
  }
  ZnRelayRecord answer = {};
  if (ZnRelayReceive(connection, &answer, nullptr, nullptr, kStepMilliseconds) != 1 ||
      answer.kind != kZnElevationGo || answer.value != 0) {
    close(connection);
    return 0;
  }

  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  pid_t child = -1;
  if (pipe2(input, O_CLOEXEC) == 0 && pipe2(output, O_CLOEXEC) == 0) {
    int far_ends[2] = {output[0], input[1]};
    if (ZnRelaySend(connection, {kZnElevationPipes, 0}, far_ends, 2)) {
      CloseIfOpen(output[0]);
      CloseIfOpen(input[1]);
      auto read_exactly = [&](uint8_t* bytes, size_t count) { return ReadExactly(input[0], bytes, count); };
      std::vector<uint8_t> line_block;
      std::vector<uint8_t> environment_block;
      std::string command_line;
      std::vector<std::string> environment;
      if (ZnElevationReadBlock(read_exactly, kZnElevationCommandLineLimit, &line_block) &&
          ZnElevationReadBlock(read_exactly, kZnElevationEnvironmentLimit, &environment_block) &&
          ZnElevationDecodeCommandLine(line_block, &command_line) &&
          ZnElevationDecodeEnvironment(environment_block, &environment)) {
        child = StartChild(command_line, ZnElevationChildEnvironment(environment), input[0], output[1]);
        if (child < 0) {
          ZnRelaySend(connection, {kZnElevationFailed, errno}, nullptr, 0);
        } else if (!ZnRelaySend(connection, {kZnElevationStarted, static_cast<int32_t>(child)}, nullptr, 0)) {
          // Its handle never reached the engine: it may not run on.
          kill(child, SIGKILL);
          waitpid(child, nullptr, 0);
          child = -1;
        }
      } else {
        ZnRelaySend(connection, {kZnElevationFailed, EINVAL}, nullptr, 0);
      }
    }
  }
  for (int* fd : {&input[0], &input[1], &output[0], &output[1]}) CloseIfOpen(*fd);
  if (child > 0) WatchChild(connection, child);
  close(connection);
  return 0;
}
