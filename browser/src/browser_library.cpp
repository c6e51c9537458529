// The library's start and end, its allocation and wait hooks, the run-loop
// registry, the factory table and the browser exports.
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "browser/browser_object.h"
#include "browser_factory_table.h"
#include "engine/notify_queue.h"

namespace {

bool DefaultAllocate(size_t size, void** r_block) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return false;
  *r_block = block;
  return true;
}

bool DefaultReallocate(void* block, size_t size, void** r_block) {
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  if (moved == nullptr) return false;
  *r_block = moved;
  return true;
}

void DefaultDeallocate(void* block) { std::free(block); }

ZnBrowserAllocateFunction s_allocate = DefaultAllocate;
ZnBrowserReallocateFunction s_reallocate = DefaultReallocate;
ZnBrowserDeallocateFunction s_deallocate = DefaultDeallocate;
ZnBrowserWaitFunction s_wait = nullptr;
ZnBrowserBreakWaitFunction s_break_wait = nullptr;

struct RunloopRecord {
  ZnBrowserRunloopCallback callback;
  void* context;
  uint32_t use_count;
  bool removed;
  RunloopRecord* next;
};
RunloopRecord* s_runloop_records = nullptr;
uint32_t s_runloop_running = 0;

RunloopRecord* FindRecord(ZnBrowserRunloopCallback callback, void* context) {
  for (RunloopRecord* record = s_runloop_records; record != nullptr; record = record->next)
    if (!record->removed && record->callback == callback && record->context == context) return record;
  return nullptr;
}

void Unlink(RunloopRecord* target) {
  for (RunloopRecord** link = &s_runloop_records; *link != nullptr; link = &(*link)->next) {
    if (*link == target) {
      *link = target->next;
      ZnBrowserMemoryDeallocate(target);
      return;
    }
  }
}

void RunloopCallback(void*) {
  s_runloop_running += 1;
  RunloopRecord** link = &s_runloop_records;
  while (*link != nullptr) {
    RunloopRecord* record = *link;
    if (!record->removed) record->callback(record->context);
    if (record->removed) {
      *link = record->next;
      ZnBrowserMemoryDeallocate(record);
    } else {
      link = &record->next;
    }
  }
  s_runloop_running -= 1;
}

bool IsDefaultId(const char* id) {
  if (id == nullptr || *id == '\0') return true;
  const char* word = "default";
  for (; *id != '\0' && *word != '\0'; ++id, ++word)
    if (std::tolower(static_cast<unsigned char>(*id)) != *word) return false;
  return *id == '\0' && *word == '\0';
}

bool SameIdCaseless(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == '\0' && *b == '\0';
}

bool EnsureInstance(ZnBrowserFactoryEntry* entry) {
  if (entry->instance != nullptr) return true;
  ZnBrowserFactory* factory = nullptr;
  if (!entry->create(&factory)) return false;
  entry->instance = factory;
  return true;
}

}  // namespace

bool ZnBrowserMemoryAllocate(size_t size, void** r_block) { return s_allocate(size, r_block); }
bool ZnBrowserMemoryReallocate(void* block, size_t size, void** r_block) {
  return s_reallocate(block, size, r_block);
}
void ZnBrowserMemoryDeallocate(void* block) {
  if (block != nullptr) s_deallocate(block);
}

bool ZnBrowserWaitOnce() {
  if (s_wait != nullptr) return s_wait();
  // No hook: sleep until the reader thread wakes the main thread (it does
  // on every answer and event) or briefly, then run what it queued.
  int wake = ZnNotifyIsMainThread() ? ZnNotifyGetWakeDescriptor() : -1;
  if (wake < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  pollfd entry{wake, POLLIN, 0};
  if (poll(&entry, 1, 10) > 0) ZnNotifyConsumeWake();
  ZnNotifyDispatch(true);
  return true;
}

void ZnBrowserBreakWait() {
  if (s_break_wait != nullptr) s_break_wait();
}

bool ZnBrowserRunloopAdd(ZnBrowserRunloopCallback callback, void* context) {
  if (RunloopRecord* record = FindRecord(callback, context)) {
    record->use_count += 1;
    return true;
  }
  void* block = nullptr;
  if (!ZnBrowserMemoryAllocate(sizeof(RunloopRecord), &block)) return false;
  auto* record = static_cast<RunloopRecord*>(block);
  *record = RunloopRecord{callback, context, 1, false, s_runloop_records};
  s_runloop_records = record;
  return true;
}

void ZnBrowserRunloopRemove(ZnBrowserRunloopCallback callback, void* context) {
  RunloopRecord* record = FindRecord(callback, context);
  if (record == nullptr || --record->use_count != 0) return;
  if (s_runloop_running != 0)
    record->removed = true;
  else
    Unlink(record);
}

// ---------------------------------------------------------------------------
// Holders and the browser base

void ZnBrowserRequestHandler::Call(ZnBrowser* browser, ZnBrowserRequestType type, ZnBrowserRequestState state,
                                   bool frame, const char* url, const char* error) {
  if (callback_ != nullptr) callback_(context_, browser, type, state, frame, url, error);
}
void ZnBrowserRequestHandler::OnNavigationBegin(ZnBrowser* browser, bool frame, const char* url) {
  Call(browser, kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateBegin, frame, url, nullptr);
}
void ZnBrowserRequestHandler::OnNavigationComplete(ZnBrowser* browser, bool frame, const char* url) {
  Call(browser, kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateComplete, frame, url, nullptr);
}
void ZnBrowserRequestHandler::OnNavigationFailed(ZnBrowser* browser, bool frame, const char* url, const char* error) {
  Call(browser, kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateFailed, frame, url, error);
}
void ZnBrowserRequestHandler::OnDocumentLoadBegin(ZnBrowser* browser, bool frame, const char* url) {
  Call(browser, kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateBegin, frame, url, nullptr);
}
void ZnBrowserRequestHandler::OnDocumentLoadComplete(ZnBrowser* browser, bool frame, const char* url) {
  Call(browser, kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateComplete, frame, url, nullptr);
}
void ZnBrowserRequestHandler::OnDocumentLoadFailed(ZnBrowser* browser, bool frame, const char* url,
                                                   const char* error) {
  Call(browser, kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateFailed, frame, url, error);
}
void ZnBrowserRequestHandler::OnNavigationRequestUnhandled(ZnBrowser* browser, bool frame, const char* url) {
  Call(browser, kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateUnhandled, frame, url, nullptr);
}

void ZnBrowserJavaScriptHandler::OnJavaScriptCall(ZnBrowser* browser, const char* handler,
                                                  ZnBrowserListRef arguments) {
  if (callback_ != nullptr) callback_(context_, browser, handler, arguments);
}

ZnBrowser::~ZnBrowser() {
  if (request_handler_ != nullptr) request_handler_->Release();
  if (javascript_handler_ != nullptr) javascript_handler_->Release();
}

void ZnBrowser::SetRequestHandler(ZnBrowserRequestHandler* handler) {
  if (handler != nullptr) handler->Retain();
  if (request_handler_ != nullptr) request_handler_->Release();
  request_handler_ = handler;
}

void ZnBrowser::SetJavaScriptHandler(ZnBrowserJavaScriptHandler* handler) {
  if (handler != nullptr) handler->Retain();
  if (javascript_handler_ != nullptr) javascript_handler_->Release();
  javascript_handler_ = handler;
}

void ZnBrowser::OnNavigationBegin(bool frame, const char* url) {
  if (request_handler_ != nullptr) request_handler_->OnNavigationBegin(this, frame, url);
}
void ZnBrowser::OnNavigationComplete(bool frame, const char* url) {
  if (request_handler_ != nullptr) request_handler_->OnNavigationComplete(this, frame, url);
}
void ZnBrowser::OnNavigationFailed(bool frame, const char* url, const char* error) {
  if (request_handler_ != nullptr) request_handler_->OnNavigationFailed(this, frame, url, error);
}
void ZnBrowser::OnDocumentLoadBegin(bool frame, const char* url) {
  if (request_handler_ != nullptr) request_handler_->OnDocumentLoadBegin(this, frame, url);
}
void ZnBrowser::OnDocumentLoadComplete(bool frame, const char* url) {
  if (request_handler_ != nullptr) request_handler_->OnDocumentLoadComplete(this, frame, url);
}
void ZnBrowser::OnDocumentLoadFailed(bool frame, const char* url, const char* error) {
  if (request_handler_ != nullptr) request_handler_->OnDocumentLoadFailed(this, frame, url, error);
}
void ZnBrowser::OnNavigationRequestUnhandled(bool frame, const char* url) {
  if (request_handler_ != nullptr) request_handler_->OnNavigationRequestUnhandled(this, frame, url);
}
void ZnBrowser::OnJavaScriptCall(const char* handler, ZnBrowserListRef arguments) {
  if (javascript_handler_ != nullptr) javascript_handler_->OnJavaScriptCall(this, handler, arguments);
}

// ---------------------------------------------------------------------------
// Exports

extern "C" {

bool ZnBrowserLibraryInitialize() { return true; }

void ZnBrowserLibraryFinalize() {
  for (ZnBrowserFactoryEntry* entry = ZnBrowserFactoryTable(); entry->id != nullptr; ++entry) {
    if (entry->instance != nullptr) {
      delete entry->instance;
      entry->instance = nullptr;
    }
  }
}

void ZnBrowserLibrarySetWaitFunction(ZnBrowserWaitFunction wait) { s_wait = wait; }
void ZnBrowserLibrarySetBreakWaitFunction(ZnBrowserBreakWaitFunction break_wait) { s_break_wait = break_wait; }

bool ZnBrowserLibraryGetRunloopCallback(ZnBrowserRunloopCallback* r_callback, void** r_context) {
  if (r_callback == nullptr || r_context == nullptr) return false;
  *r_callback = RunloopCallback;
  *r_context = nullptr;
  return true;
}

void ZnBrowserLibrarySetAllocator(ZnBrowserAllocateFunction allocate) {
  s_allocate = allocate != nullptr ? allocate : DefaultAllocate;
}
void ZnBrowserLibrarySetReallocator(ZnBrowserReallocateFunction reallocate) {
  s_reallocate = reallocate != nullptr ? reallocate : DefaultReallocate;
}
void ZnBrowserLibrarySetDeallocator(ZnBrowserDeallocateFunction deallocate) {
  s_deallocate = deallocate != nullptr ? deallocate : DefaultDeallocate;
}

bool ZnBrowserFactoryGet(const char* factory_id, ZnBrowserFactoryRef* r_factory) {
  ZnBrowserFactoryEntry* table = ZnBrowserFactoryTable();
  if (table == nullptr || r_factory == nullptr) return false;
  for (ZnBrowserFactoryEntry* entry = table; entry->id != nullptr; ++entry) {
    if (!IsDefaultId(factory_id) && !SameIdCaseless(entry->id, factory_id)) continue;
    if (EnsureInstance(entry)) {
      *r_factory = entry->instance;
      return true;
    }
    if (!IsDefaultId(factory_id)) return false;
  }
  return false;
}

bool ZnBrowserFactoryCreateBrowser(ZnBrowserFactoryRef factory, void* display, void* parent_view,
                                   ZnBrowserRef* r_browser) {
  if (factory == nullptr || r_browser == nullptr) return false;
  return factory->CreateBrowser(display, parent_view, r_browser);
}

ZnBrowserRef ZnBrowserRetain(ZnBrowserRef browser) {
  if (browser != nullptr) browser->Retain();
  return browser;
}

void ZnBrowserRelease(ZnBrowserRef browser) {
  if (browser != nullptr) browser->Release();
}

void* ZnBrowserGetNativeLayer(ZnBrowserRef browser) { return browser != nullptr ? browser->GetNativeLayer() : nullptr; }

bool ZnBrowserGetRect(ZnBrowserRef browser, ZnBrowserRect* r_rect) {
  return browser != nullptr && r_rect != nullptr && browser->GetRect(r_rect);
}
bool ZnBrowserSetRect(ZnBrowserRef browser, ZnBrowserRect rect) { return browser != nullptr && browser->SetRect(rect); }

bool ZnBrowserGetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool* r_value) {
  return browser != nullptr && r_value != nullptr && browser->GetBoolProperty(property, r_value);
}
bool ZnBrowserSetBoolProperty(ZnBrowserRef browser, ZnBrowserProperty property, bool value) {
  return browser != nullptr && browser->SetBoolProperty(property, value);
}
bool ZnBrowserGetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, char** r_utf8) {
  return browser != nullptr && r_utf8 != nullptr && browser->GetStringProperty(property, r_utf8);
}
bool ZnBrowserSetStringProperty(ZnBrowserRef browser, ZnBrowserProperty property, const char* utf8) {
  return browser != nullptr && browser->SetStringProperty(property, utf8);
}
bool ZnBrowserGoBack(ZnBrowserRef browser) { return browser != nullptr && browser->GoBack(); }
bool ZnBrowserGoForward(ZnBrowserRef browser) { return browser != nullptr && browser->GoForward(); }
bool ZnBrowserGoToURL(ZnBrowserRef browser, const char* url) {
  return browser != nullptr && url != nullptr && browser->GoToURL(url);
}
bool ZnBrowserEvaluateJavaScript(ZnBrowserRef browser, const char* script, char** r_result) {
  return browser != nullptr && script != nullptr && r_result != nullptr && browser->EvaluateJavaScript(script, r_result);
}

bool ZnBrowserSetRequestHandler(ZnBrowserRef browser, ZnBrowserRequestCallback callback, void* context) {
  if (browser == nullptr) return false;
  if (callback == nullptr) {
    browser->SetRequestHandler(nullptr);
    return true;
  }
  auto* handler = new (std::nothrow) ZnBrowserRequestHandler(callback, context);
  if (handler == nullptr) return false;
  browser->SetRequestHandler(handler);
  handler->Release();
  return true;
}

bool ZnBrowserSetJavaScriptHandler(ZnBrowserRef browser, ZnBrowserJavaScriptCallback callback, void* context) {
  if (browser == nullptr) return false;
  if (callback == nullptr) {
    browser->SetJavaScriptHandler(nullptr);
    return true;
  }
  auto* handler = new (std::nothrow) ZnBrowserJavaScriptHandler(callback, context);
  if (handler == nullptr) return false;
  browser->SetJavaScriptHandler(handler);
  handler->Release();
  return true;
}

}  // extern "C"
