// The shared browser process.
#include "chromium/cef_engine.h"

#include "chromium/cef_browser.h"

// Keeps one shared connection to the browser process, which Ensure replaces once the old process
// has ended. Target events reach the engine on the connection's reader thread, where it looks up
// the opener in the target map and closes a new window whose opener does not allow it.
ZnCefEngine& ZnCefEngine::Get() {
  static ZnCefEngine engine;
  return engine;
}

bool ZnCefEngine::Ensure() {
  if (IsReady()) return true;
  // An ended connection may still be held here; it is freed before a new one takes its place.
  Shutdown();
  connection_ = new ZnDevToolsConnection();
  connection_->SetBrowserListener(this);
  if (!connection_->Start()) {
    delete connection_;
    connection_ = nullptr;
    return false;
  }
  start_count_ += 1;
  ZnJsonValue version;
  if (connection_->Call("Browser.getVersion", "{}", "", &version))
    default_user_agent_ = std::string(version.Text("userAgent"));
  connection_->Call("Target.setDiscoverTargets", "{\"discover\":true}", "", nullptr);
  return true;
}

void ZnCefEngine::Shutdown() {
  if (connection_ == nullptr) return;
  connection_->Shutdown();
  delete connection_;
  connection_ = nullptr;
}

void ZnCefEngine::AddTarget(const std::string& target, ZnCefBrowserClient* client) {
  std::lock_guard<std::mutex> lock(targets_mutex_);
  targets_[target] = client;
}

void ZnCefEngine::RemoveTarget(const std::string& target) {
  std::lock_guard<std::mutex> lock(targets_mutex_);
  targets_.erase(target);
}

void ZnCefEngine::OnDevToolsEvent(std::string_view method, const ZnJsonValue& params) {
  if (method != "Target.targetCreated") return;
  const ZnJsonValue* info = params.Find("targetInfo");
  if (info == nullptr) return;
  std::string_view opener = info->Text("openerId");
  if (opener.empty()) return;
  bool allowed = false;
  {
    std::lock_guard<std::mutex> lock(targets_mutex_);
    auto found = targets_.find(opener);
    // Windows whose opener is not in the map are left alone.
    if (found == targets_.end()) return;
    allowed = found->second->allow_new_windows.load();
  }
  if (allowed) return;
  std::string request = "{\"targetId\":";
  ZnJsonAppendQuoted(&request, info->Text("targetId"));
  request += '}';
  // Send does not wait. Call would block the reader thread, the one thread that can deliver its
  // answer.
  connection_->Send("Target.closeTarget", request, "");
}
