// The web engine shared by every browser of a run: one browser process,
// started by the first factory or browser and shut down once when the
// factory is deleted at library finalise. It refuses the windows that a
// page opens unless the opener's browser allows new windows.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "devtools/devtools_connection.h"

class ZnCefBrowserClient;

class ZnCefEngine : public ZnDevToolsListener {
 public:
  static ZnCefEngine& Get();

  // Starts the browser process when it is not running; true when it runs.
  bool Ensure();
  void Shutdown();
  bool IsReady() const { return connection_ != nullptr && connection_->IsRunning(); }
  ZnDevToolsConnection& Connection() { return *connection_; }
  const std::string& DefaultUserAgent() const { return default_user_agent_; }

  // The clients by target, for the new-window rule (any thread).
  void AddTarget(const std::string& target, ZnCefBrowserClient* client);
  void RemoveTarget(const std::string& target);

  // How often the browser process was started (for diagnostics and tests).
  uint32_t StartCount() const { return start_count_; }

  void OnDevToolsEvent(std::string_view method, const ZnJsonValue& params) override;

 private:
  ZnDevToolsConnection* connection_ = nullptr;
  std::string default_user_agent_;
  uint32_t start_count_ = 0;
  std::mutex targets_mutex_;
  std::map<std::string, ZnCefBrowserClient*, std::less<>> targets_;
};
