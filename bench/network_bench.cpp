// The sockets side by side with their peers on 127.0.0.1: an echo server
// run by the engine (a script under run-handler) beside socat's, measured by
// this program as the client, for bulk data (256 MiB in 64 KiB writes, in
// MB/s) and for small messages (lines of a few bytes, one answer awaited
// before the next, in lines/s); and TLS bulk data written by the engine's
// secure client beside openssl s_client doing the same, to a TLS server of
// socat's that counts what it takes in (openssl s_server does not write
// what it reads when its input is not a terminal).
// Every run has a deadline; the ratios are engine / peer (above 1: the
// engine is faster).
//
//   bench-network [--mib=N] [--lines=N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr int kDeadlineSeconds = 120;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Starts a shell command in its own process group; its id.
pid_t Start(const std::string& command) {
  pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

void Stop(pid_t child) {
  if (child <= 0) return;
  kill(-child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Lets the server end by itself (it ends when its client hangs up), within
// a few seconds, else stops it.
void Finish(pid_t child) {
  for (int wait = 0; wait < 100; ++wait) {
    if (waitpid(child, nullptr, WNOHANG) == child) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop(child);
}

// Connects to the port, trying for a few seconds while the server starts.
int Connect(int port) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return fd;
    }
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Sends the bytes and reads their echo at once: MB/s, or 0 on failure.
double Bulk(int port, size_t mib) {
  int fd = Connect(port);
  if (fd < 0) return 0;
  std::vector<char> chunk(kChunk, 'x');
  std::vector<char> back(kChunk * 4);
  size_t total = mib << 20;
  size_t sent = 0;
  size_t received = 0;
  double start = Now();
  double deadline = start + kDeadlineSeconds;
  while (received < total && Now() < deadline) {
    pollfd wait = {fd, static_cast<short>(POLLIN | (sent < total ? POLLOUT : 0)), 0};
    if (poll(&wait, 1, 1000) <= 0) continue;
    if ((wait.revents & POLLOUT) != 0 && sent < total) {
      ssize_t done = send(fd, chunk.data(), std::min(kChunk, total - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (done > 0) sent += static_cast<size_t>(done);
    }
    if ((wait.revents & (POLLIN | POLLHUP)) != 0) {
      ssize_t done = recv(fd, back.data(), back.size(), MSG_DONTWAIT);
      if (done == 0) break;
      if (done > 0) received += static_cast<size_t>(done);
    }
  }
  double seconds = Now() - start;
  close(fd);
  return received == total ? static_cast<double>(total) / (1 << 20) / seconds : 0;
}

// One line at a time, each answer awaited: lines/s, or 0 on failure.
double Lines(int port, int count) {
  int fd = Connect(port);
  if (fd < 0) return 0;
  const char line[] = "ping 123\n";
  char back[256];
  double start = Now();
  double deadline = start + kDeadlineSeconds;
  int answered = 0;
  for (; answered < count && Now() < deadline; ++answered) {
    if (send(fd, line, sizeof line - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof line - 1)) break;
    size_t got = 0;
    while (got < sizeof line - 1) {
      pollfd wait = {fd, POLLIN, 0};
      if (poll(&wait, 1, 5000) <= 0) break;
      ssize_t done = recv(fd, back, sizeof back, 0);
      if (done <= 0) break;
      got += static_cast<size_t>(done);
    }
    if (got != sizeof line - 1) break;
  }
  double seconds = Now() - start;
  close(fd);
  return answered == count ? count / seconds : 0;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The engine's echo server: everything read is written back; it ends once
// its client hangs up.
const char kEchoScript[] = R"(on main pPort
  accept connections on port pPort with message "ClientCame"
end main

on ClientCame pSocket
  read from socket pSocket with message "DataCame"
end ClientCame

on DataCame pSocket, pData
  write pData to socket pSocket
  read from socket pSocket with message "DataCame"
end DataCame

on socketClosed pSocket
  repeat for each line tSocket in the openSockets
    close socket tSocket
  end repeat
end socketClosed
)";

const char kLineScript[] = R"(on main pPort
  accept connections on port pPort with message "ClientCame"
end main

on ClientCame pSocket
  read from socket pSocket until return with message "LineCame"
end ClientCame

on LineCame pSocket, pData
  write pData to socket pSocket
  read from socket pSocket until return with message "LineCame"
end LineCame

on socketClosed pSocket
  repeat for each line tSocket in the openSockets
    close socket tSocket
  end repeat
end socketClosed
)";

// The engine writes the megabytes to the TLS server in 64 KiB writes and
// closes once the last one is out.
const char kTlsScript[] = R"(on main pPort, pMiB
  put "127.0.0.1:" & pPort into tSocket
  open secure socket to tSocket without verification
  put "x" into tChunk
  repeat 16 times
    put tChunk after tChunk
  end repeat
  repeat pMiB * 16 - 1 times
    write tChunk to socket tSocket
  end repeat
  -- Closed once the last write is out.
  write tChunk to socket tSocket with message "AllWritten"
end main

on AllWritten pSocket
  close socket pSocket
end AllWritten
)";

// How many bytes the TLS server took in.
size_t Received(const std::string& work) {
  std::ifstream file(work + "/received.bin", std::ios::binary | std::ios::ate);
  return file ? static_cast<size_t>(file.tellg()) : 0;
}

double Ratio(double engine, double peer) { return peer > 0 ? engine / peer : 0; }

}  // namespace

int main(int argc, char** argv) {
  size_t mib = 256;
  int lines = 20000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--mib=", 6) == 0) mib = static_cast<size_t>(std::atol(argv[i] + 6));
    if (std::strncmp(argv[i], "--lines=", 8) == 0) lines = std::atoi(argv[i] + 8);
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string runner = KESTROVA_BENCH_RUN_HANDLER;
  const char* temporary = std::getenv("TMPDIR");
  const std::string work = std::string(temporary != nullptr ? temporary : "/tmp") + "/bench-network";
  std::system(("rm -rf " + Quote(work) + " && mkdir -p " + Quote(work)).c_str());
  WriteFile(work + "/echo.kscript", kEchoScript);
  WriteFile(work + "/lines.kscript", kLineScript);
  WriteFile(work + "/tls.kscript", kTlsScript);
  std::mt19937 random(static_cast<unsigned>(getpid()));
  auto port = [&]() { return 20000 + static_cast<int>(random() % 30000); };
  auto engine = [&](const std::string& script, const std::string& arguments) {
    return Start("timeout " + std::to_string(kDeadlineSeconds) + " " + Quote(runner) + " --folder " + Quote(work) +
                 " " + Quote(work + "/" + script) + " main " + arguments + " > /dev/null 2>&1");
  };
  auto socat = [&](int at) {
    return Start("timeout " + std::to_string(kDeadlineSeconds) + " socat TCP4-LISTEN:" + std::to_string(at) +
                 ",bind=127.0.0.1,reuseaddr PIPE");
  };
  int status = 0;

  int at = port();
  pid_t server = engine("echo.kscript", std::to_string(at));
  double engine_bulk = Bulk(at, mib);
  Stop(server);
  at = port();
  server = socat(at);
  double socat_bulk = Bulk(at, mib);
  Stop(server);
  std::printf("bulk echo, %zu MiB in 64 KiB writes: engine %.1f MB/s, socat %.1f MB/s, ratio %.2f\n", mib,
              engine_bulk, socat_bulk, Ratio(engine_bulk, socat_bulk));

  at = port();
  server = engine("lines.kscript", std::to_string(at));
  double engine_lines = Lines(at, lines);
  Stop(server);
  at = port();
  server = socat(at);
  double socat_lines = Lines(at, lines);
  Stop(server);
  std::printf("line echo, %d lines: engine %.0f lines/s, socat %.0f lines/s, ratio %.2f\n", lines, engine_lines,
              socat_lines, Ratio(engine_lines, socat_lines));

  // TLS: a certificate made here; the server writes what it takes in to a
  // file; the engine and s_client each send the same amount.
  std::string make = "cd " + Quote(work) +
                     " && openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 "
                     "-subj /CN=localhost > /dev/null 2>&1 && head -c " +
                     std::to_string(mib << 20) + " /dev/zero | tr '\\0' x > bulk.bin";
  double engine_tls = 0;
  double openssl_tls = 0;
  if (std::system(make.c_str()) == 0) {
    auto tls_server = [&](int on) {
      return Start("cd " + Quote(work) + " && exec timeout " + std::to_string(kDeadlineSeconds) +
                   " socat -u OPENSSL-LISTEN:" + std::to_string(on) +
                   ",bind=127.0.0.1,reuseaddr,cert=cert.pem,key=key.pem,verify=0 OPEN:received.bin,creat,trunc");
    };
    at = port();
    server = tls_server(at);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double start = Now();
    pid_t client = engine("tls.kscript", std::to_string(at) + " " + std::to_string(mib));
    waitpid(client, nullptr, 0);
    double seconds = Now() - start;
    Finish(server);
    engine_tls = Received(work) == (mib << 20) ? static_cast<double>(mib) / seconds : 0;
    at = port();
    server = tls_server(at);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    start = Now();
    std::string send = "cd " + Quote(work) + " && timeout " + std::to_string(kDeadlineSeconds) +
                       " openssl s_client -quiet -no_ign_eof -connect 127.0.0.1:" + std::to_string(at) +
                       " < bulk.bin > /dev/null 2>&1";
    std::system(send.c_str());
    seconds = Now() - start;
    Finish(server);
    openssl_tls = Received(work) == (mib << 20) ? static_cast<double>(mib) / seconds : 0;
  } else {
    status = 1;
  }
  std::printf("TLS bulk, %zu MiB written: engine %.1f MB/s, openssl s_client %.1f MB/s, ratio %.2f\n", mib, engine_tls,
              openssl_tls, Ratio(engine_tls, openssl_tls));
  if (engine_bulk == 0 || socat_bulk == 0 || engine_lines == 0 || socat_lines == 0 || engine_tls == 0 ||
      openssl_tls == 0) {
    status = 1;
  }
  return status;
}
