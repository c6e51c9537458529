// One browser process driven over its debugging pipe: the process is
// started with posix_spawn (argv, no shell) with the command pipe on its
// descriptor 3 and the reply pipe on 4; one JSON message per NUL byte each
// way. A reader thread reads the replies continuously (the process blocks
// when its pipe fills), hands answers to the waiting caller and events to
// the listener of their session.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "devtools/json_value.h"

// Receives the events of one session on the reader thread.
class ZnDevToolsListener {
 public:
  virtual ~ZnDevToolsListener() = default;
  virtual void OnDevToolsEvent(std::string_view method, const ZnJsonValue& params) = 0;
};

class ZnDevToolsConnection {
 public:
  // Called on the reader thread with the answer's result (or null on an
  // error answer or when the process ends).
  using Continuation = std::function<void(bool ok, const ZnJsonValue& result)>;

  ZnDevToolsConnection() = default;
  ~ZnDevToolsConnection();
  ZnDevToolsConnection(const ZnDevToolsConnection&) = delete;
  ZnDevToolsConnection& operator=(const ZnDevToolsConnection&) = delete;

  // Starts the browser process with a profile folder of its own. False when
  // the program is missing or does not answer.
  bool Start();
  // Asks the process to close, waits for it (a deadline, then it is
  // killed), joins the reader and removes the profile folder.
  void Shutdown();
  bool IsRunning() const { return started_ && !ended_.load(); }
  // The browser process (for diagnostics and tests); -1 when not started.
  pid_t ProcessId() const { return pid_; }

  // Sends a command (params a JSON object text, session empty for the
  // browser itself); answers its id, or 0 when it could not be sent.
  uint64_t Send(std::string_view method, std::string_view params, std::string_view session,
                Continuation continuation = nullptr);
  // Sends a command and waits for its answer, calling the library's wait
  // hook; ends at the deadline, when the hook answers false or when the
  // process ends. True with the result of a successful answer.
  bool Call(std::string_view method, std::string_view params, std::string_view session, ZnJsonValue* r_result,
            int timeout_ms = kDefaultTimeoutMs);

  void AddListener(const std::string& session, ZnDevToolsListener* listener);
  // After this returns the listener is not called again.
  void RemoveListener(const std::string& session);
  // Events without a session (the targets of the browser).
  void SetBrowserListener(ZnDevToolsListener* listener);

  static constexpr int kDefaultTimeoutMs = 10000;

 private:
  struct Answer {
    bool done = false;
    bool ok = false;
    ZnJsonValue result;
  };

  uint64_t SendMessage(std::string_view method, std::string_view params, std::string_view session,
                       Continuation continuation, bool awaited);
  void ReadLoop();
  void WatchProcess();
  void Dispatch(std::string_view message);
  void EndAll();

  bool started_ = false;
  pid_t pid_ = -1;
  int command_fd_ = -1;
  int reply_fd_ = -1;
  std::string profile_;
  std::thread reader_;
  // Reaps the process; when it ends, kills what is left of its group (its
  // helpers keep the reply pipe open) and shuts the pipe, so that the
  // reader and every wait end.
  std::thread watcher_;
  std::atomic<bool> ended_{false};
  std::atomic<bool> exited_{false};

  std::mutex write_mutex_;
  std::mutex answers_mutex_;
  uint64_t next_id_ = 1;
  std::map<uint64_t, Answer> answers_;  // awaited by Call
  std::map<uint64_t, Continuation> continuations_;

  std::mutex listeners_mutex_;
  std::map<std::string, ZnDevToolsListener*, std::less<>> listeners_;
  ZnDevToolsListener* browser_listener_ = nullptr;
};

// Wakes a wait on the main thread from any thread: queues a notification
// that calls the library's break-wait hook there.
void ZnDevToolsWakeMainThread();
