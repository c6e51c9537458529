// A browser over the web engine: one page target of the browser process,
// with its session. Navigation and properties become commands on the
// session; script evaluation is a command answered on the reader thread
// while the main thread waits (with a deadline, ending when the process
// ends). The client receives the session's events on the reader thread and
// posts the library's events to the main thread, where the handlers run.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "browser/browser_object.h"
#include "devtools/devtools_connection.h"

class ZnCefBrowserBase;
class ZnCefBrowserView;
class ZnCefScreencast;

// Links posted records to their browser; cleared when the browser goes, so
// that records delivered later are dropped. Main thread only, apart from
// the reference count.
class ZnCefBrowserToken : public ZnBrowserRefCounted {
 public:
  ZnCefBrowserBase* owner = nullptr;
};

class ZnCefBrowserClient : public ZnBrowserRefCounted, public ZnDevToolsListener {
 public:
  ZnCefBrowserClient(std::string target, std::string session, ZnCefBrowserToken* token);
  ~ZnCefBrowserClient() override;

  void OnDevToolsEvent(std::string_view method, const ZnJsonValue& params) override;
  // The answer to a navigation of the main frame to url (reader thread).
  void OnNavigateAnswer(const std::string& url, const ZnJsonValue& result);

  std::atomic<bool> allow_new_windows{false};

  // Where the page's screencast frames go (null: they are only
  // acknowledged). Any thread.
  void SetScreencast(ZnCefScreencast* screencast);
  // Starts the page's screencast. A page that cannot start it yet (a load
  // is under way) starts it once its main frame has stopped loading.
  void StartScreencast();
  // One picture of the page as it stands, handed on as a frame: a page that
  // was drawn before the screencast began sends none until it changes.
  void CaptureFrame();

  static constexpr const char* kBindingName = "__kestrovaHandlerCall";

 private:
  struct Frame {
    std::string url;
    bool main = false;
    bool begun = false;
    bool failed = false;
    std::string error;
  };
  void PostRequest(ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame, const std::string& url,
                   const char* error);
  void FrameNavigated(const ZnJsonValue& frame);
  void FrameStopped(const std::string& id);
  void BindingCalled(const ZnJsonValue& params);
  void AuthRequired(const ZnJsonValue& params);
  void ScreencastFrame(const ZnJsonValue& params);

  std::string target_;
  std::string session_;
  ZnCefBrowserToken* token_;
  // Reader thread only.
  std::map<std::string, Frame> frames_;
  std::string pending_error_;
  int64_t main_context_ = 0;
  std::mutex screencast_mutex_;
  ZnCefScreencast* screencast_ = nullptr;
  std::atomic<bool> screencast_wanted_{false};
  std::atomic<bool> screencast_started_{false};
};

class ZnCefBrowserBase : public ZnBrowser {
 public:
  ZnCefBrowserBase();
  ~ZnCefBrowserBase() override;
  void Destroy() override;

  // Makes the page target and its session; false when the engine refuses.
  bool Create();

  void* GetNativeLayer() override;
  bool GetRect(ZnBrowserRect* r_rect) override { return PlatformGetRect(r_rect); }
  bool SetRect(const ZnBrowserRect& rect) override { return PlatformSetRect(rect); }
  bool GetBoolProperty(ZnBrowserProperty property, bool* r_value) override;
  bool SetBoolProperty(ZnBrowserProperty property, bool value) override;
  bool GetStringProperty(ZnBrowserProperty property, char** r_utf8) override;
  bool SetStringProperty(ZnBrowserProperty property, const char* utf8) override;
  bool GoBack() override;
  bool GoForward() override;
  bool GoToURL(const char* url) override;
  bool EvaluateJavaScript(const char* script, char** r_result) override;

  virtual char* GetUserAgent();
  virtual char* GetHtmlText();
  virtual void SetHtmlText(const char* utf8);
  virtual bool GetVerticalScrollbarEnabled() { return GetScrollbarEnabled("document.body.style.overflowY"); }
  virtual void SetVerticalScrollbarEnabled(bool value) { SetScrollbarEnabled("document.body.style.overflowY", value); }
  virtual bool GetHorizontalScrollbarEnabled() { return GetScrollbarEnabled("document.body.style.overflowX"); }
  virtual void SetHorizontalScrollbarEnabled(bool value) {
    SetScrollbarEnabled("document.body.style.overflowX", value);
  }
  virtual void SetUserAgent(const char* utf8);
  virtual bool GetAllowNewWindows() { return client_ != nullptr && client_->allow_new_windows.load(); }
  virtual void SetAllowNewWindows(bool value) {
    if (client_ != nullptr) client_->allow_new_windows.store(value);
  }
  virtual bool GetEnableContextMenu() { return enable_context_menu_; }
  virtual void SetEnableContextMenu(bool value) { enable_context_menu_ = value; }
  virtual char* GetUrl();
  virtual bool SetJavaScriptHandlers(const char* utf8);
  virtual bool GetJavaScriptHandlers(char** r_utf8);

  // The host's part: the rectangle (the page's viewport), the native view
  // (on a desktop, a window that shows the page's screencast inside the
  // parent view given at creation; none headless), and the credentials
  // prompt.
  virtual bool PlatformGetRect(ZnBrowserRect* r_rect);
  virtual bool PlatformSetRect(const ZnBrowserRect& rect);
  virtual bool PlatformGetWindow(void** r_window);
  virtual bool PlatformGetAuthCredentials(bool is_proxy, const std::string& url, const std::string& realm,
                                          int scheme_index, std::string* r_user, std::string* r_password);

  // Answers a credentials challenge of the session (main thread).
  void AnswerAuthentication(const std::string& request_id, bool is_proxy, const std::string& origin,
                            const std::string& realm, const std::string& scheme);

  const std::string& Target() const { return target_; }
  // The view's parent: the parent view given to the factory.
  void SetParentView(void* parent_view) { parent_view_ = parent_view; }

 private:
  // Evaluates the script in the page: a string gives its text, a whole
  // number its decimal form; anything else fails.
  bool RoundTrip(const std::string& script, std::string* r_text);
  bool GetScrollbarEnabled(const char* expression);
  void SetScrollbarEnabled(const char* expression, bool enabled);
  bool Command(std::string_view method, const std::string& params, ZnJsonValue* r_result = nullptr);

  ZnCefBrowserClient* client_ = nullptr;
  ZnCefBrowserToken* token_ = nullptr;
  std::string target_;
  std::string session_;
  std::string user_agent_;
  std::string handler_text_;
  std::string handler_script_id_;
  ZnBrowserRect rect_{0, 0, 1, 1};
  bool enable_context_menu_ = false;
  void* parent_view_ = nullptr;
  ZnCefBrowserView* view_ = nullptr;
  ZnCefScreencast* screencast_ = nullptr;
};

class ZnCefBrowserFactory : public ZnBrowserFactory {
 public:
  ~ZnCefBrowserFactory() override;
  bool CreateBrowser(void* display, void* parent_view, ZnBrowser** r_browser) override;
};

// The count of live browsers (for diagnostics and tests).
uint32_t ZnCefBrowserUserCount();
