// The session's events, turned into the library's events on the main
// thread.
#include <cstring>
#include <new>

#include "chromium/cef_browser.h"
#include "chromium/cef_engine.h"
#include "chromium/cef_screencast.h"
#include "chromium/json_browser_values.h"
#include "engine/cstring_utilities.h"
#include "engine/notify_queue.h"

namespace {

// Counts as quiet along with about:blank, so loading it raises no library events.
constexpr const char* kPlaceholderUrl = "http://kestrova-blank.invalid/";

// Decides in FrameNavigated whether a load is announced. A quiet URL never sets begun, so it gets
// neither a begin nor a matching complete event.
bool IsQuiet(const std::string& url) { return url.empty() || url == "about:blank" || url == kPlaceholderUrl; }

// Schemes the engine loads itself; an aborted navigation to any other is
// one that nothing handles.
bool IsHandledScheme(const std::string& url) {
  static const char* const kSchemes[] = {"http",  "https",      "file",   "data",   "about",        "blob",
                                         "ws",    "wss",        "ftp",    "chrome", "chrome-error", "javascript",
                                         "filesystem"};
  size_t colon = url.find(':');
  // Text without a colon has no scheme and counts as one the engine does not load.
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* known : kSchemes)
    if (scheme == known) return true;
  return false;
}

// One request event on its way to the main thread. It owns its strings and holds one token
// reference, taken in Post and given back in DeliverRequest.
struct RequestRecord {
  ZnCefBrowserToken* token;
  ZnBrowserRequestType type;
  ZnBrowserRequestState state;
  bool frame;
  std::string url;
  bool has_error;
  std::string error;
};

// Runs the handler for a queued record, then frees it. Cancelled records and those whose browser
// has gone skip the handler but still reach the cleanup, so the token's count stays balanced.
void DeliverRequest(void* context, bool cancelled) {
  auto* record = static_cast<RequestRecord*>(context);
  ZnCefBrowserBase* owner = record->token->owner;
  if (!cancelled && owner != nullptr) {
    // These pointers reach into the record, so it may be deleted only after the handler has
    // returned.
    const char* url = record->url.c_str();
    const char* error = record->has_error ? record->error.c_str() : nullptr;
    // Packs type and state into one number, four states to a type. A failed document load is 1 * 4
    // + 2 = 6. The cases depend on the numeric values of both enums, so reordering either would
    // call the wrong handler.
    switch (record->type * 4 + record->state) {
      case 0: owner->OnNavigationBegin(record->frame, url); break;
      case 1: owner->OnNavigationComplete(record->frame, url); break;
      case 2: owner->OnNavigationFailed(record->frame, url, error); break;
      case 3: owner->OnNavigationRequestUnhandled(record->frame, url); break;
      case 4: owner->OnDocumentLoadBegin(record->frame, url); break;
      case 5: owner->OnDocumentLoadComplete(record->frame, url); break;
      case 6: owner->OnDocumentLoadFailed(record->frame, url, error); break;
      default: break;
    }
  }
  // Uses the record's own token reference, not the owner: a handler may have destroyed the browser
  // by now.
  record->token->Release();
  delete record;
}

struct JavaScriptRecord {
  ZnCefBrowserToken* token;
  std::string handler;
  ZnBrowserListRef arguments;
};

// The record owns the argument list, so the list is released here whether or not the handler ran.
void DeliverJavaScript(void* context, bool cancelled) {
  auto* record = static_cast<JavaScriptRecord*>(context);
  ZnCefBrowserBase* owner = record->token->owner;
  if (!cancelled && owner != nullptr) owner->OnJavaScriptCall(record->handler.c_str(), record->arguments);
  ZnBrowserListRelease(record->arguments);
  record->token->Release();
  delete record;
}

struct AuthRecord {
  ZnCefBrowserToken* token;
  std::string request_id;
  bool is_proxy;
  std::string origin;
  std::string realm;
  std::string scheme;
};

// Hands the challenge to the browser, which answers it on the main thread.
void DeliverAuth(void* context, bool cancelled) {
  auto* record = static_cast<AuthRecord*>(context);
  ZnCefBrowserBase* owner = record->token->owner;
  if (!cancelled && owner != nullptr)
    owner->AnswerAuthentication(record->request_id, record->is_proxy, record->origin, record->realm, record->scheme);
  record->token->Release();
  delete record;
}

// Queues a record for delivery and gives it its token reference. The caller gives up the record
// here and must not touch it afterwards.
template <typename Record>
void Post(void (*deliver)(void*, bool), Record* record) {
  // Retained before the push, because the main thread may deliver the record and release the token
  // before the push returns.
  record->token->Retain();
  // When the queue refuses the record, it is delivered as cancelled on the calling thread, which
  // frees it without running a handler.
  if (!ZnNotifyPush(deliver, record, false, true)) deliver(record, true);
}

}  // namespace

ZnCefBrowserClient::ZnCefBrowserClient(std::string target, std::string session, ZnCefBrowserToken* token)
    : target_(std::move(target)), session_(std::move(session)), token_(token) {
  token_->Retain();
}

ZnCefBrowserClient::~ZnCefBrowserClient() {
  // Gives back the reference held on the current screencast.
  SetScreencast(nullptr);
  token_->Release();
}

// Swaps the frame receiver. Frames are handed over under the same mutex, so once this returns no
// call into the previous receiver is still running on behalf of this client.
void ZnCefBrowserClient::SetScreencast(ZnCefScreencast* screencast) {
  // Retained before the old one is released, so passing the current receiver again cannot drop its
  // count to zero in between.
  if (screencast != nullptr) screencast->Retain();
  ZnCefScreencast* previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(screencast_mutex_);
    previous = screencast_;
    screencast_ = screencast;
  }
  // Released outside the lock, so that a destructor run by the last release does not hold up the
  // reader thread or meet the mutex again.
  if (previous != nullptr) previous->Release();
}

void ZnCefBrowserClient::StartScreencast() {
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (!engine.IsReady()) return;
  screencast_wanted_ = true;
  // Set before the command is sent, so that a main frame that stops loading while the answer is
  // pending does not start a second screencast. A refusal clears it, and the next stop tries
  // again.
  screencast_started_ = true;
  // Keeps the client alive until the answer arrives, since the callback uses this. One release
  // balances it: in the callback, or below when the command was not sent.
  Retain();
  // PNG frames: the page's colours exactly.
  uint64_t id = engine.Connection().Send("Page.startScreencast", "{\"format\":\"png\",\"everyNthFrame\":1}",
                                         session_, [this](bool ok, const ZnJsonValue&) {
                                           if (ok)
                                             CaptureFrame();
                                           else
                                             screencast_started_ = false;
                                           Release();
                                         });
  if (id == 0) {
    screencast_started_ = false;
    Release();
  }
}

// Asks for a screenshot and passes it to the screencast as an ordinary frame. The reference taken
// here is released by the callback, or at once when the send gives id 0.
void ZnCefBrowserClient::CaptureFrame() {
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (!engine.IsReady()) return;
  Retain();
  uint64_t id = engine.Connection().Send("Page.captureScreenshot", "{\"format\":\"png\"}", session_,
                                         [this](bool ok, const ZnJsonValue& result) {
                                           const ZnJsonValue* data = ok ? result.Find("data") : nullptr;
                                           if (data != nullptr && data->kind == ZnJsonValue::Kind::kString) {
                                             std::lock_guard<std::mutex> lock(screencast_mutex_);
                                             // A screenshot's answer is not read for a page size,
                                             // so both dimensions go on as 0.
                                             if (screencast_ != nullptr) screencast_->OnFrame(data->string, 0, 0);
                                           }
                                           Release();
                                         });
  if (id == 0) Release();
}

void ZnCefBrowserClient::ScreencastFrame(const ZnJsonValue& params) {
  // Acknowledged at once, so that the page sends the next frame; only the
  // latest one waits for the main thread.
  std::string ack = "{\"sessionId\":" + std::to_string(static_cast<int64_t>(params.Number("sessionId", 0))) + "}";
  // This sessionId is the number that came with the frame, while session_ names the session the
  // command is sent to. It is sent before the data is checked, so a frame without usable data is
  // acknowledged too.
  ZnCefEngine::Get().Connection().Send("Page.screencastFrameAck", ack, session_);
  const ZnJsonValue* data = params.Find("data");
  if (data == nullptr || data->kind != ZnJsonValue::Kind::kString) return;
  const ZnJsonValue* metadata = params.Find("metadata");
  static const ZnJsonValue kNone;
  // Without metadata the size is read from an empty value and both dimensions become 0.
  if (metadata == nullptr) metadata = &kNone;
  std::lock_guard<std::mutex> lock(screencast_mutex_);
  if (screencast_ != nullptr)
    screencast_->OnFrame(data->string, static_cast<int32_t>(metadata->Number("deviceWidth", 0)),
                         static_cast<int32_t>(metadata->Number("deviceHeight", 0)));
}

// Copies the event into a record and queues it. A null error is kept apart from an empty one
// through has_error, so handlers get null where no error was given. If the record cannot be
// allocated, the event is dropped.
void ZnCefBrowserClient::PostRequest(ZnBrowserRequestType type, ZnBrowserRequestState state, bool frame,
                                     const std::string& url, const char* error) {
  auto* record = new (std::nothrow)
      RequestRecord{token_, type, state, frame, url, error != nullptr, error != nullptr ? error : ""};
  if (record != nullptr) Post(DeliverRequest, record);
}

// Looks only at failures; successful navigations are reported through the frame events. An error
// is not posted from here but kept for the error page that follows.
void ZnCefBrowserClient::OnNavigateAnswer(const std::string& url, const ZnJsonValue& result) {
  std::string error(result.Text("errorText"));
  if (error.empty()) return;
  // An abort for a scheme the engine loads itself is passed over in silence. For any other scheme
  // it means nothing took the URL, which is posted as unhandled.
  if (error == "net::ERR_ABORTED") {
    if (!IsHandledScheme(url)) PostRequest(kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateUnhandled, false, url, nullptr);
    return;
  }
  // Held until the main frame shows its error page, where FrameNavigated takes it as the reason.
  pending_error_ = error;
}

// Records what a frame now shows and posts the begin events. FrameStopped later reads the same
// entry to choose between complete and failed.
void ZnCefBrowserClient::FrameNavigated(const ZnJsonValue& frame) {
  std::string id(frame.Text("id"));
  Frame& state = frames_[id];
  // A frame without a parent is the main frame.
  state.main = frame.Text("parentId").empty();
  std::string unreachable(frame.Text("unreachableUrl"));
  // An unreachable URL means the frame holds an error page in place of that URL. Nothing is posted
  // yet: FrameStopped reports the failure with the URL that was asked for.
  if (!unreachable.empty()) {
    state.url = unreachable;
    state.begun = false;
    state.failed = true;
    // Only the main frame has an answer to take its reason from. After a stored
    // "net::ERR_NAME_NOT_RESOLVED" the main frame reports that text, while a child frame reports
    // the general one.
    state.error = state.main && !pending_error_.empty() ? pending_error_ : "net::ERR_FAILED";
    if (state.main) pending_error_.clear();
    return;
  }
  state.url = std::string(frame.Text("url"));
  state.failed = false;
  state.begun = !IsQuiet(state.url);
  if (!state.begun) return;
  // Only the main frame counts as a navigation. It begins before its document load and completes
  // after it, so the two pairs nest.
  if (state.main) PostRequest(kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateBegin, false, state.url, nullptr);
  PostRequest(kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateBegin, !state.main, state.url, nullptr);
}

// Ends the load that FrameNavigated recorded. A frame with no entry, or one showing a quiet URL,
// posts nothing.
void ZnCefBrowserClient::FrameStopped(const std::string& id) {
  auto found = frames_.find(id);
  if (found == frames_.end()) return;
  Frame& state = found->second;
  if (state.failed) {
    PostRequest(kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateFailed, !state.main, state.url,
                state.error.c_str());
    if (state.main)
      PostRequest(kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateFailed, false, state.url, state.error.c_str());
  } else if (state.begun) {
    PostRequest(kZnBrowserRequestTypeDocumentLoad, kZnBrowserRequestStateComplete, !state.main, state.url, nullptr);
    if (state.main) PostRequest(kZnBrowserRequestTypeNavigate, kZnBrowserRequestStateComplete, false, state.url, nullptr);
  }
  // Cleared so that a second stop without a new navigation does not report the same load again.
  state.failed = false;
  state.begun = false;
}

// Turns a call of the page's binding into a handler call on the main thread. The payload is JSON
// with the handler's name under "h" and its arguments under "a"; malformed calls are ignored.
void ZnCefBrowserClient::BindingCalled(const ZnJsonValue& params) {
  if (params.Text("name") != kBindingName) return;
  // Only the page's own main-frame context calls handlers.
  if (static_cast<int64_t>(params.Number("executionContextId", -1)) != main_context_) return;
  ZnJsonValue call;
  if (!ZnJsonRead(params.Text("payload"), &call)) return;
  const ZnJsonValue* handler = call.Find("h");
  const ZnJsonValue* arguments = call.Find("a");
  if (handler == nullptr || handler->kind != ZnJsonValue::Kind::kString || arguments == nullptr) return;
  ZnBrowserListRef list = nullptr;
  if (!ZnBrowserListFromJson(*arguments, &list)) return;
  // From here the record owns the list, and DeliverJavaScript releases it. If the allocation
  // fails, the list must be released here.
  auto* record = new (std::nothrow) JavaScriptRecord{token_, handler->string, list};
  if (record == nullptr) {
    ZnBrowserListRelease(list);
    return;
  }
  Post(DeliverJavaScript, record);
}

void ZnCefBrowserClient::AuthRequired(const ZnJsonValue& params) {
  const ZnJsonValue* challenge = params.Find("authChallenge");
  static const ZnJsonValue kNone;
  // A challenge without details is still posted, with empty strings and as a non-proxy one, so
  // that the main thread can answer the request.
  if (challenge == nullptr) challenge = &kNone;
  auto* record = new (std::nothrow)
      AuthRecord{token_,
                 std::string(params.Text("requestId")),
                 challenge->Text("source") == "Proxy",
                 std::string(challenge->Text("origin")),
                 std::string(challenge->Text("realm")),
                 std::string(challenge->Text("scheme"))};
  if (record != nullptr) Post(DeliverAuth, record);
}

// Sorts the session's events by name; names not listed are ignored.
void ZnCefBrowserClient::OnDevToolsEvent(std::string_view method, const ZnJsonValue& params) {
  if (method == "Page.frameNavigated") {
    if (const ZnJsonValue* frame = params.Find("frame")) FrameNavigated(*frame);
  } else if (method == "Page.frameStoppedLoading") {
    std::string frame(params.Text("frameId"));
    FrameStopped(frame);
    // The main frame's id equals the target's id. Once it has stopped loading, a screencast that
    // was refused earlier is started, and a running one gets a fresh picture in case the page does
    // not change again.
    if (frame == target_ && screencast_wanted_) {
      if (!screencast_started_)
        StartScreencast();
      else
        CaptureFrame();
    }
  } else if (method == "Page.frameDetached") {
    // Drops the entry, so a later stop for this id posts nothing.
    frames_.erase(std::string(params.Text("frameId")));
  } else if (method == "Runtime.executionContextCreated") {
    const ZnJsonValue* context = params.Find("context");
    const ZnJsonValue* aux = context != nullptr ? context->Find("auxData") : nullptr;
    const ZnJsonValue* is_default = aux != nullptr ? aux->Find("isDefault") : nullptr;
    // Remembers the main frame's default context, which BindingCalled compares against. A new
    // document brings a new context, so the id is replaced each time.
    if (is_default != nullptr && is_default->boolean && aux->Text("frameId") == target_)
      main_context_ = static_cast<int64_t>(context->Number("id", 0));
  } else if (method == "Runtime.bindingCalled") {
    BindingCalled(params);
  } else if (method == "Fetch.requestPaused") {
    // A paused request stays held until it is answered, so each one is continued unchanged.
    std::string request = "{\"requestId\":";
    ZnJsonAppendQuoted(&request, params.Text("requestId"));
    request += '}';
    ZnCefEngine::Get().Connection().Send("Fetch.continueRequest", request, session_);
  } else if (method == "Fetch.authRequired") {
    AuthRequired(params);
  } else if (method == "Page.screencastFrame") {
    ScreencastFrame(params);
  }
}
