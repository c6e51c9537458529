// Starting, talking to and stopping the browser process.
#include "devtools/devtools_connection.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "browser/browser_host.h"
#include "browser/browser_object.h"
#include "engine/notify_queue.h"

// Starts the browser process, exchanges NUL-terminated JSON messages with it and stops it.
// Commands are written by whichever thread sends them; the reader thread passes each reply to
// Dispatch, which fills the slot a Call polls, runs a continuation or notifies a listener. The
// watcher thread reaps the process and shuts the reply socket so that the reader ends too.
// Answers, writes and listeners each have a mutex of their own, while two atomic flags tell the
// threads that the process has ended.
extern char** environ;

namespace {

constexpr const char* kProgram = "chromium-headless-shell";

void RunBreakWait(void*) { ZnBrowserBreakWait(); }

// A descriptor of at least 10, close-on-exec, so that placing it on 3 or
// 4 in the child is always a real dup2 (which clears close-on-exec).
int MoveHigh(int fd) {
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

// Start and Shutdown walk with FTW_DEPTH, so a folder comes after its contents and remove finds it
// empty; FTW_PHYS removes a symbolic link itself and does not follow it.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

std::string MakeProfileFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kestrova-browser-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return {};
  return buffer.data();
}

}  // namespace

void ZnDevToolsWakeMainThread() {
  if (!ZnNotifyPush(RunBreakWait, nullptr, false, true)) ZnNotifyWake();
}

ZnDevToolsConnection::~ZnDevToolsConnection() { Shutdown(); }

bool ZnDevToolsConnection::Start() {
  if (started_) return IsRunning();
  profile_ = MakeProfileFolder();
  if (profile_.empty()) return false;
  int command[2] = {-1, -1};
  int reply[2] = {-1, -1};
  // Socket pairs, not pipes, because send with MSG_NOSIGNAL and shutdown work only on sockets.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, command) != 0) return false;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, reply) != 0) {
    close(command[0]);
    close(command[1]);
    return false;
  }
  // High numbers also keep the two dup2 calls apart: were reply[1] 3, placing command[1] there
  // would close it before it was used.
  for (int* fd : {&command[0], &command[1], &reply[0], &reply[1]}) *fd = MoveHigh(*fd);

  std::string profile_switch = "--user-data-dir=" + profile_;
  std::vector<const char*> argv = {kProgram, "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
                                   "--no-default-browser-check", "--mute-audio", profile_switch.c_str()};
  // Chromium refuses to start its sandbox as root.
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  argv.push_back("about:blank");
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, command[1], 3);
  posix_spawn_file_actions_adddup2(&actions, reply[1], 4);
  // Comes last, since it closes the high-numbered originals that the dup2 actions read from.
  posix_spawn_file_actions_addclosefrom_np(&actions, 5);
  // A process group of its own, so that its helpers go with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means that the child's own pid becomes the group id, which lets WatchProcess signal
  // -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);
  int rc = posix_spawnp(&pid_, kProgram, &actions, &attributes, const_cast<char* const*>(argv.data()), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With its own copy of reply[1] open, the parent would not get end of file when the last other
  // holder closes.
  close(command[1]);
  close(reply[1]);
  // started_ is still false here, so Shutdown would do nothing and this path cleans up itself.
  if (rc != 0) {
    close(command[0]);
    close(reply[0]);
    pid_ = -1;
    nftw(profile_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    profile_.clear();
    return false;
  }
  command_fd_ = command[0];
  reply_fd_ = reply[0];
  shutdown(command_fd_, SHUT_RD);
  // Set before the first Call, which refuses to send otherwise. The threads start after pid_ and
  // the descriptors they use are in place.
  started_ = true;
  reader_ = std::thread([this] { ReadLoop(); });
  watcher_ = std::thread([this] { WatchProcess(); });
  ZnJsonValue version;
  if (!Call("Browser.getVersion", "{}", "", &version)) {
    Shutdown();
    return false;
  }
  return true;
}

void ZnDevToolsConnection::Shutdown() {
  if (!started_) return;
  if (!ended_.load()) Send("Browser.close", "{}", "");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The watcher sets exited_; after five seconds without it the process is killed, which also lets
  // the watcher's waitpid return.
  while (!exited_.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!exited_.load()) kill(pid_, SIGKILL);
  if (watcher_.joinable()) watcher_.join();
  if (reader_.joinable()) reader_.join();
  // Both threads use the descriptors, so they are closed only after the joins. The reader thread
  // must not come here, as it would join itself.
  close(command_fd_);
  close(reply_fd_);
  command_fd_ = reply_fd_ = -1;
  pid_ = -1;
  started_ = false;
  if (!profile_.empty()) nftw(profile_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  profile_.clear();
}

uint64_t ZnDevToolsConnection::Send(std::string_view method, std::string_view params, std::string_view session,
                                    Continuation continuation) {
  return SendMessage(method, params, session, std::move(continuation), false);
}

uint64_t ZnDevToolsConnection::SendMessage(std::string_view method, std::string_view params,
                                           std::string_view session, Continuation continuation, bool awaited) {
  if (!started_ || ended_.load()) return 0;
  uint64_t id;
  {
    // Registered before the write, because the answer can reach Dispatch before send returns. Ids
    // start at 1, which leaves 0 to mean not sent.
    std::lock_guard<std::mutex> lock(answers_mutex_);
    id = next_id_++;
    if (continuation) continuations_[id] = std::move(continuation);
    if (awaited) answers_[id];
  }
  std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":";
  ZnJsonAppendQuoted(&message, method);
  if (!session.empty()) {
    message += ",\"sessionId\":";
    ZnJsonAppendQuoted(&message, session);
  }
  message += ",\"params\":";
  message += params.empty() ? std::string_view("{}") : params;
  message += '}';
  // A finished message reads {"id":7,"method":"Browser.close","params":{}} and then the NUL.
  message.push_back('\0');
  // The message may carry credentials: it is wiped once written.
  bool written = true;
  {
    // send may take only part of the message; the lock covers the whole loop so that two messages
    // cannot interleave.
    std::lock_guard<std::mutex> lock(write_mutex_);
    size_t sent = 0;
    while (written && sent < message.size()) {
      ssize_t n = send(command_fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        written = false;
      else
        sent += static_cast<size_t>(n);
    }
  }
  ZnBrowserWipeSecret(&message);
  if (!written) {
    std::lock_guard<std::mutex> answers(answers_mutex_);
    continuations_.erase(id);
    answers_.erase(id);
    return 0;
  }
  return id;
}

// Polls its slot in answers_ between waits, with the lock released so that Dispatch can fill it.
// Not for the reader thread, which would wait for an answer only it can read.
bool ZnDevToolsConnection::Call(std::string_view method, std::string_view params, std::string_view session,
                                ZnJsonValue* r_result, int timeout_ms) {
  if (!started_ || ended_.load()) return false;
  // The answer slot exists before the command goes out.
  uint64_t id = SendMessage(method, params, session, nullptr, true);
  if (id == 0) return false;
  // Without its slot a late answer matches nothing in Dispatch and is dropped.
  auto release = [&] {
    std::lock_guard<std::mutex> lock(answers_mutex_);
    answers_.erase(id);
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(answers_mutex_);
      Answer& answer = answers_[id];
      // Looked at before ended_, so an answer that arrived just before the process ended still
      // counts.
      if (answer.done) {
        bool ok = answer.ok;
        if (r_result != nullptr) *r_result = std::move(answer.result);
        answers_.erase(id);
        return ok;
      }
    }
    if (ended_.load() || std::chrono::steady_clock::now() >= deadline || !ZnBrowserWaitOnce()) {
      release();
      return false;
    }
  }
}

void ZnDevToolsConnection::AddListener(const std::string& session, ZnDevToolsListener* listener) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  listeners_[session] = listener;
}

void ZnDevToolsConnection::RemoveListener(const std::string& session) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  listeners_.erase(session);
}

void ZnDevToolsConnection::SetBrowserListener(ZnDevToolsListener* listener) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  browser_listener_ = listener;
}

void ZnDevToolsConnection::WatchProcess() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exited_.store(true);
  ended_.store(true);
  kill(-pid_, SIGKILL);
  // Makes the reader's blocked read return 0 even if some process still holds the other end.
  shutdown(reply_fd_, SHUT_RDWR);
  ZnDevToolsWakeMainThread();
}

void ZnDevToolsConnection::ReadLoop() {
  ZnDevToolsFramer framer;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(reply_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    framer.Add(buffer, static_cast<size_t>(n), [this](std::string_view message) { Dispatch(message); });
  }
  // New commands are refused from here on, before the waiting ones are failed.
  ended_.store(true);
  EndAll();
}

void ZnDevToolsConnection::EndAll() {
  std::map<uint64_t, Continuation> waiting;
  {
    std::lock_guard<std::mutex> lock(answers_mutex_);
    waiting.swap(continuations_);
  }
  ZnJsonValue none;
  // Called without the lock, since a continuation may call Send, which takes answers_mutex_.
  for (auto& entry : waiting) entry.second(false, none);
  ZnDevToolsWakeMainThread();
}

void ZnDevToolsConnection::Dispatch(std::string_view message) {
  ZnJsonValue value;
  if (!ZnJsonRead(message, &value) || value.kind != ZnJsonValue::Kind::kObject) return;
  const ZnJsonValue* id = value.Find("id");
  if (id != nullptr && id->kind == ZnJsonValue::Kind::kNumber) {
    auto key = static_cast<uint64_t>(id->number);
    const ZnJsonValue* result = value.Find("result");
    bool ok = result != nullptr && value.Find("error") == nullptr;
    Continuation continuation;
    {
      std::lock_guard<std::mutex> lock(answers_mutex_);
      auto awaited = answers_.find(key);
      if (awaited != answers_.end()) {
        awaited->second.done = true;
        awaited->second.ok = ok;
        if (ok) awaited->second.result = *result;
      } else {
        auto found = continuations_.find(key);
        if (found != continuations_.end()) {
          continuation = std::move(found->second);
          continuations_.erase(found);
        }
      }
    }
    if (continuation) continuation(ok, ok ? *result : ZnJsonValue());
    ZnDevToolsWakeMainThread();
    return;
  }
  std::string_view method = value.Text("method");
  const ZnJsonValue* params = value.Find("params");
  static const ZnJsonValue kEmpty;
  std::string_view session = value.Text("sessionId");
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  ZnDevToolsListener* listener = browser_listener_;
  // An event of an unknown session is dropped, not given to the browser listener.
  if (!session.empty()) {
    auto found = listeners_.find(session);
    listener = found != listeners_.end() ? found->second : nullptr;
  }
  // Called under listeners_mutex_, which is what makes RemoveListener wait for a running event. A
  // listener must therefore not add or remove listeners from inside it: the mutex is not
  // recursive.
  if (listener != nullptr) listener->OnDevToolsEvent(method, params != nullptr ? *params : kEmpty);
}
