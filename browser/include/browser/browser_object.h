// The library's objects: the reference-counted base, the browser with its
// two handler holders and events, the holders themselves and the factory.
// The library-wide hooks (allocation, waiting) and the run-loop registry
// that browser implementations use are declared here too.
#pragma once

#include <atomic>
#include <cstdint>

#include "browser/browser.h"

class ZnBrowserRefCounted {
 public:
  ZnBrowserRefCounted() = default;
  virtual ~ZnBrowserRefCounted() = default;
  ZnBrowserRefCounted(const ZnBrowserRefCounted&) = delete;
  ZnBrowserRefCounted& operator=(const ZnBrowserRefCounted&) = delete;

  virtual void Destroy() { delete this; }

  void Retain() { count_.fetch_add(1, std::memory_order_relaxed); }
  // Destroys the object when the count was 1 or less.
  void Release() {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) <= 1) Destroy();
  }
  uint32_t ReferenceCount() const { return count_.load(std::memory_order_relaxed); }

 private:
  // Atomic: a JavaScript call's argument list crosses from the reader
  // thread to the main thread.
  std::atomic<uint32_t> count_{1};
};

class ZnBrowserRequestHandler : public ZnBrowserRefCounted {
 public:
  ZnBrowserRequestHandler(ZnBrowserRequestCallback callback, void* context) : callback_(callback), context_(context) {}
  virtual void OnNavigationBegin(ZnBrowser* browser, bool frame, const char* url);
  virtual void OnNavigationComplete(ZnBrowser* browser, bool frame, const char* url);
  virtual void OnNavigationFailed(ZnBrowser* browser, bool frame, const char* url, const char* error);
  virtual void OnDocumentLoadBegin(ZnBrowser* browser, bool frame, const char* url);
  virtual void OnDocumentLoadComplete(ZnBrowser* browser, bool frame, const char* url);
  virtual void OnDocumentLoadFailed(ZnBrowser* browser, bool frame, const char* url, const char* error);
  virtual void OnNavigationRequestUnhandled(ZnBrowser* browser, bool frame, const char* url);

 private:
  void Call(ZnBrowser* browser, ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame, const char* url,
            const char* error);
  ZnBrowserRequestCallback callback_;
  void* context_;
};

class ZnBrowserJavaScriptHandler : public ZnBrowserRefCounted {
 public:
  ZnBrowserJavaScriptHandler(ZnBrowserJavaScriptCallback callback, void* context)
      : callback_(callback), context_(context) {}
  virtual void OnJavaScriptCall(ZnBrowser* browser, const char* handler, ZnBrowserListRef arguments);

 private:
  ZnBrowserJavaScriptCallback callback_;
  void* context_;
};

class ZnBrowser : public ZnBrowserRefCounted {
 public:
  ~ZnBrowser() override;

  virtual void SetRequestHandler(ZnBrowserRequestHandler* handler);
  virtual void SetJavaScriptHandler(ZnBrowserJavaScriptHandler* handler);
  virtual void* GetNativeLayer() = 0;
  virtual bool GetRect(ZnBrowserRect* r_rect) = 0;
  virtual bool SetRect(const ZnBrowserRect& rect) = 0;
  virtual bool GetBoolProperty(ZnBrowserProperty property, bool* r_value) = 0;
  virtual bool SetBoolProperty(ZnBrowserProperty property, bool value) = 0;
  virtual bool GetStringProperty(ZnBrowserProperty property, char** r_utf8) = 0;
  virtual bool SetStringProperty(ZnBrowserProperty property, const char* utf8) = 0;
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual bool GoToURL(const char* url) = 0;
  virtual bool EvaluateJavaScript(const char* script, char** r_result) = 0;
  // The events: passed on to the holders, with this browser first.
  virtual void OnNavigationBegin(bool frame, const char* url);
  virtual void OnNavigationComplete(bool frame, const char* url);
  virtual void OnNavigationFailed(bool frame, const char* url, const char* error);
  virtual void OnDocumentLoadBegin(bool frame, const char* url);
  virtual void OnDocumentLoadComplete(bool frame, const char* url);
  virtual void OnDocumentLoadFailed(bool frame, const char* url, const char* error);
  virtual void OnNavigationRequestUnhandled(bool frame, const char* url);
  virtual void OnJavaScriptCall(const char* handler, ZnBrowserListRef arguments);

  ZnBrowserRequestHandler* RequestHandler() const { return request_handler_; }
  ZnBrowserJavaScriptHandler* JavaScriptHandler() const { return javascript_handler_; }

 private:
  ZnBrowserRequestHandler* request_handler_ = nullptr;
  ZnBrowserJavaScriptHandler* javascript_handler_ = nullptr;
};

class ZnBrowserFactory : public ZnBrowserRefCounted {
 public:
  virtual bool CreateBrowser(void* display, void* parent_view, ZnBrowser** r_browser) = 0;
};

// The allocation hooks (malloc, realloc and free by default).
bool ZnBrowserMemoryAllocate(size_t size, void** r_block);
bool ZnBrowserMemoryReallocate(void* block, size_t size, void** r_block);
void ZnBrowserMemoryDeallocate(void* block);

// One turn of a wait: calls the wait hook and answers what it answers; with
// no hook set, sleeps briefly, runs what other threads queued for the main
// thread, and answers true.
bool ZnBrowserWaitOnce();
// Calls the break-wait hook when one is set.
void ZnBrowserBreakWait();

// The run-loop registry that the run-loop callback walks.
bool ZnBrowserRunloopAdd(ZnBrowserRunloopCallback callback, void* context);
void ZnBrowserRunloopRemove(ZnBrowserRunloopCallback callback, void* context);
