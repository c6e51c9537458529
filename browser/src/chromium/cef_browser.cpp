// The browser's operations as commands on its session, and the factory.
#include "chromium/cef_browser.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "browser/browser_host.h"
#include "browser_factory_table.h"
#include "chromium/cef_browser_view.h"
#include "chromium/cef_engine.h"
#include "chromium/cef_screencast.h"
#include "engine/cstring_utilities.h"
#include "winapi/desktop.h"

namespace {

constexpr const char* kEmptyDocument = "<html><head></head><body></body></html>";
uint32_t s_user_count = 0;

char* Copy(const std::string& text) {
  char* copy = nullptr;
  return ZnCStringClone(text.c_str(), &copy) ? copy : nullptr;
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  ZnJsonAppendQuoted(&quoted, text);
  return quoted;
}

// The page script that defines each handler name as a function passing its
// arguments, as JSON, to the binding that the session listens to.
std::string HandlerScript(const std::vector<std::string>& names) {
  std::string list = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i != 0) list += ',';
    ZnJsonAppendQuoted(&list, names[i]);
  }
  list += ']';
  return std::string("(function(names){var call=window.") + ZnCefBrowserClient::kBindingName +
         ";if(typeof call!=='function')return;names.forEach(function(n){window[n]=function(){"
         "call(JSON.stringify({h:n,a:Array.prototype.slice.call(arguments)}));};});})(" +
         list + ");";
}

}  // namespace

uint32_t ZnCefBrowserUserCount() { return s_user_count; }

ZnCefBrowserBase::ZnCefBrowserBase() {
  if (s_user_count == 0) ZnCefEngine::Get().Ensure();
  s_user_count += 1;
}

ZnCefBrowserBase::~ZnCefBrowserBase() { s_user_count -= 1; }

void ZnCefBrowserBase::Destroy() {
  ZnCefEngine& engine = ZnCefEngine::Get();
  // Frames still on their way find no view.
  if (client_ != nullptr) client_->SetScreencast(nullptr);
  if (screencast_ != nullptr) {
    screencast_->SetView(nullptr);
    screencast_->Release();
    screencast_ = nullptr;
  }
  delete view_;
  view_ = nullptr;
  if (engine.IsReady() && !session_.empty()) engine.Connection().RemoveListener(session_);
  // A page made by a creation that failed later is closed too.
  if (engine.IsReady() && !target_.empty())
    engine.Connection().Send("Target.closeTarget", "{\"targetId\":" + Quoted(target_) + "}", "");
  if (client_ != nullptr) {
    engine.RemoveTarget(target_);
    client_->Release();
    client_ = nullptr;
  }
  if (token_ != nullptr) {
    token_->owner = nullptr;
    token_->Release();
    token_ = nullptr;
  }
  delete this;
}

bool ZnCefBrowserBase::Command(std::string_view method, const std::string& params, ZnJsonValue* r_result) {
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (session_.empty() || !engine.IsReady()) return false;
  return engine.Connection().Call(method, params, session_, r_result);
}

bool ZnCefBrowserBase::Create() {
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (!engine.Ensure()) return false;
  ZnDevToolsConnection& connection = engine.Connection();
  ZnJsonValue created;
  if (!connection.Call("Target.createTarget", "{\"url\":\"about:blank\"}", "", &created)) return false;
  target_ = std::string(created.Text("targetId"));
  ZnJsonValue attached;
  if (target_.empty() ||
      !connection.Call("Target.attachToTarget", "{\"targetId\":" + Quoted(target_) + ",\"flatten\":true}", "",
                       &attached))
    return false;
  std::string session(attached.Text("sessionId"));
  if (session.empty()) return false;
  token_ = new (std::nothrow) ZnCefBrowserToken();
  if (token_ == nullptr) return false;
  token_->owner = this;
  client_ = new (std::nothrow) ZnCefBrowserClient(target_, session, token_);
  if (client_ == nullptr) return false;
  engine.AddTarget(target_, client_);
  session_ = session;
  connection.AddListener(session_, client_);
  return Command("Page.enable", "{}") && Command("Runtime.enable", "{}") &&
         Command("Runtime.addBinding", std::string("{\"name\":\"") + ZnCefBrowserClient::kBindingName + "\"}") &&
         Command("Fetch.enable", "{\"handleAuthRequests\":true,\"patterns\":[{\"urlPattern\":\"*\"}]}");
}

void* ZnCefBrowserBase::GetNativeLayer() {
  void* window = nullptr;
  return PlatformGetWindow(&window) ? window : nullptr;
}

bool ZnCefBrowserBase::GetBoolProperty(ZnBrowserProperty property, bool* r_value) {
  switch (property) {
    case kZnBrowserPropertyVerticalScrollbarEnabled: *r_value = GetVerticalScrollbarEnabled(); break;
    case kZnBrowserPropertyHorizontalScrollbarEnabled: *r_value = GetHorizontalScrollbarEnabled(); break;
    case kZnBrowserPropertyAllowNewWindows: *r_value = GetAllowNewWindows(); break;
    case kZnBrowserPropertyEnableContextMenu: *r_value = GetEnableContextMenu(); break;
    default: break;
  }
  return true;
}

bool ZnCefBrowserBase::SetBoolProperty(ZnBrowserProperty property, bool value) {
  switch (property) {
    case kZnBrowserPropertyVerticalScrollbarEnabled: SetVerticalScrollbarEnabled(value); break;
    case kZnBrowserPropertyHorizontalScrollbarEnabled: SetHorizontalScrollbarEnabled(value); break;
    case kZnBrowserPropertyAllowNewWindows: SetAllowNewWindows(value); break;
    case kZnBrowserPropertyEnableContextMenu: SetEnableContextMenu(value); break;
    default: break;
  }
  return true;
}

bool ZnCefBrowserBase::GetStringProperty(ZnBrowserProperty property, char** r_utf8) {
  switch (property) {
    case kZnBrowserPropertyUrl: *r_utf8 = GetUrl(); return true;
    case kZnBrowserPropertyHtmlText: *r_utf8 = GetHtmlText(); return true;
    case kZnBrowserPropertyUserAgent: *r_utf8 = GetUserAgent(); return true;
    case kZnBrowserPropertyJavaScriptHandlers: return GetJavaScriptHandlers(r_utf8);
    default: return true;
  }
}

bool ZnCefBrowserBase::SetStringProperty(ZnBrowserProperty property, const char* utf8) {
  switch (property) {
    case kZnBrowserPropertyUrl: return true;  // navigation goes through GoToURL
    case kZnBrowserPropertyHtmlText: SetHtmlText(utf8); return true;
    case kZnBrowserPropertyUserAgent: SetUserAgent(utf8); return true;
    case kZnBrowserPropertyJavaScriptHandlers: return SetJavaScriptHandlers(utf8);
    default: return true;
  }
}

bool ZnCefBrowserBase::GoBack() {
  std::string text;
  RoundTrip("history.back(),0", &text);
  return true;
}

bool ZnCefBrowserBase::GoForward() {
  std::string text;
  RoundTrip("history.forward(),0", &text);
  return true;
}

bool ZnCefBrowserBase::GoToURL(const char* url) {
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (session_.empty() || !engine.IsReady()) return false;
  std::string target(url);
  ZnCefBrowserClient* client = client_;
  client->Retain();
  // The answer comes on the reader thread once the navigation committed or
  // failed; the client keeps its error for the frame's events.
  uint64_t id = engine.Connection().Send("Page.navigate", "{\"url\":" + Quoted(target) + "}", session_,
                                         [client, target](bool ok, const ZnJsonValue& result) {
                                           if (ok) client->OnNavigateAnswer(target, result);
                                           client->Release();
                                         });
  if (id == 0) {
    client->Release();
    return false;
  }
  return true;
}

bool ZnCefBrowserBase::RoundTrip(const std::string& script, std::string* r_text) {
  ZnJsonValue answer;
  if (!Command("Runtime.evaluate", "{\"expression\":" + Quoted(script) + ",\"returnByValue\":true}", &answer))
    return false;
  if (answer.Find("exceptionDetails") != nullptr) return false;
  const ZnJsonValue* result = answer.Find("result");
  const ZnJsonValue* value = result != nullptr ? result->Find("value") : nullptr;
  if (value == nullptr) return false;
  if (value->kind == ZnJsonValue::Kind::kString) {
    *r_text = value->string;
    return true;
  }
  if (value->kind == ZnJsonValue::Kind::kNumber && std::isfinite(value->number) &&
      value->number == std::floor(value->number) && value->number >= -2147483648.0 && value->number <= 2147483647.0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(value->number));
    *r_text = digits;
    return true;
  }
  return false;
}

bool ZnCefBrowserBase::EvaluateJavaScript(const char* script, char** r_result) {
  std::string text;
  if (!RoundTrip(script, &text)) return false;
  char* copy = Copy(text);
  if (copy == nullptr) return false;
  *r_result = copy;
  return true;
}

bool ZnCefBrowserBase::GetScrollbarEnabled(const char* expression) {
  std::string text;
  return RoundTrip(expression, &text) && text != "hidden";
}

void ZnCefBrowserBase::SetScrollbarEnabled(const char* expression, bool enabled) {
  char statement[128];
  std::snprintf(statement, sizeof statement, "%s = \"%s\"", expression, enabled ? "" : "hidden");
  std::string text;
  RoundTrip(statement, &text);
}

char* ZnCefBrowserBase::GetUserAgent() { return Copy(user_agent_); }

void ZnCefBrowserBase::SetUserAgent(const char* utf8) {
  user_agent_ = utf8 != nullptr ? utf8 : "";
  const std::string& agent = user_agent_.empty() ? ZnCefEngine::Get().DefaultUserAgent() : user_agent_;
  Command("Network.setUserAgentOverride", "{\"userAgent\":" + Quoted(agent) + "}");
}

char* ZnCefBrowserBase::GetHtmlText() {
  std::string text;
  if (!RoundTrip("document.documentElement?document.documentElement.outerHTML:''", &text)) return nullptr;
  return Copy(text);
}

void ZnCefBrowserBase::SetHtmlText(const char* utf8) {
  const char* html = utf8 == nullptr || *utf8 == '\0' ? kEmptyDocument : utf8;
  // The document replaces the page's content without a navigation, so it
  // raises no events.
  Command("Page.setDocumentContent", "{\"frameId\":" + Quoted(target_) + ",\"html\":" + Quoted(html) + "}");
}

char* ZnCefBrowserBase::GetUrl() {
  ZnJsonValue tree;
  if (!Command("Page.getFrameTree", "{}", &tree)) return Copy("");
  const ZnJsonValue* root = tree.Find("frameTree");
  const ZnJsonValue* frame = root != nullptr ? root->Find("frame") : nullptr;
  return Copy(frame != nullptr ? std::string(frame->Text("url")) : std::string());
}

bool ZnCefBrowserBase::SetJavaScriptHandlers(const char* utf8) {
  std::string text = utf8 != nullptr ? utf8 : "";
  std::vector<std::string> names;
  if (!text.empty()) {
    size_t start = 0;
    for (;;) {
      size_t end = text.find('\n', start);
      names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  std::string script = HandlerScript(names);
  ZnJsonValue added;
  if (!Command("Page.addScriptToEvaluateOnNewDocument", "{\"source\":" + Quoted(script) + "}", &added)) return false;
  if (!handler_script_id_.empty())
    Command("Page.removeScriptToEvaluateOnNewDocument", "{\"identifier\":" + Quoted(handler_script_id_) + "}");
  handler_script_id_ = std::string(added.Text("identifier"));
  std::string ignored;
  RoundTrip(script + "0", &ignored);
  handler_text_ = text;
  return true;
}

bool ZnCefBrowserBase::GetJavaScriptHandlers(char** r_utf8) {
  char* copy = Copy(handler_text_);
  if (copy == nullptr) return false;
  *r_utf8 = copy;
  return true;
}

bool ZnCefBrowserBase::PlatformGetRect(ZnBrowserRect* r_rect) {
  *r_rect = rect_;
  return true;
}

bool ZnCefBrowserBase::PlatformSetRect(const ZnBrowserRect& rect) {
  int64_t width = static_cast<int64_t>(rect.right) - rect.left;
  int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  if (!Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(width) + ",\"height\":" +
                                                         std::to_string(height) +
                                                         ",\"deviceScaleFactor\":1,\"mobile\":false}"))
    return false;
  rect_ = rect;
  return true;
}

bool ZnCefBrowserBase::PlatformGetWindow(void** r_window) {
  if (view_ == nullptr) {
    // Headless there is no view; on a desktop it is made at the first ask,
    // inside the parent view.
    if (ZnDesktopGetKind() == ZnDesktopKind::kNone || session_.empty() || client_ == nullptr) return false;
    auto* screencast = new (std::nothrow) ZnCefScreencast();
    if (screencast == nullptr) return false;
    view_ = ZnCefBrowserView::Create(static_cast<HWND>(parent_view_), session_);
    if (view_ == nullptr) {
      screencast->Release();
      return false;
    }
    screencast_ = screencast;
    screencast_->SetView(view_);
    client_->SetScreencast(screencast_);
    client_->StartScreencast();
  }
  *r_window = view_->Window();
  return true;
}

bool ZnCefBrowserBase::PlatformGetAuthCredentials(bool, const std::string& url, const std::string& realm,
                                                  int scheme_index, std::string* r_user, std::string* r_password) {
  ZnBrowserCredentialsPrompt prompt;
  if (!ZnBrowserMakeCredentialsPrompt(url, realm, scheme_index, &prompt)) return false;
  prompt.parent_view = parent_view_;
  ZnBrowserCredentialsProvider provider = ZnBrowserHostGetCredentialsProvider();
  if (provider == nullptr || !provider(prompt, r_user, r_password)) {
    r_user->clear();
    r_password->clear();
  }
  return true;
}

void ZnCefBrowserBase::AnswerAuthentication(const std::string& request_id, bool is_proxy, const std::string& origin,
                                            const std::string& realm, const std::string& scheme) {
  static const char* const kSchemes[] = {"basic", "digest", "ntlm", "negotiate", "spdyproxy"};
  int index = -1;
  for (int i = 0; i < 5; ++i)
    if (scheme == kSchemes[i]) index = i;
  std::string user, password;
  bool given = index >= 0 && PlatformGetAuthCredentials(is_proxy, origin, realm, index, &user, &password) &&
               !user.empty() && !password.empty();
  std::string response = "{\"requestId\":" + Quoted(request_id) + ",\"authChallengeResponse\":{\"response\":";
  if (given) {
    std::string quoted_password = Quoted(password);
    response += "\"ProvideCredentials\",\"username\":" + Quoted(user) + ",\"password\":" + quoted_password + "}}";
    ZnBrowserWipeSecret(&quoted_password);
  } else {
    response += "\"CancelAuth\"}}";
  }
  ZnBrowserWipeSecret(&password);
  ZnCefEngine& engine = ZnCefEngine::Get();
  if (engine.IsReady()) engine.Connection().Send("Fetch.continueWithAuth", response, session_);
  ZnBrowserWipeSecret(&response);
}

// ---------------------------------------------------------------------------
// The factory

ZnCefBrowserFactory::~ZnCefBrowserFactory() { ZnCefEngine::Get().Shutdown(); }

bool ZnCefBrowserFactory::CreateBrowser(void*, void* parent_view, ZnBrowser** r_browser) {
  if (!ZnCefEngine::Get().Ensure()) return false;
  auto* browser = new (std::nothrow) ZnCefBrowserBase();
  if (browser == nullptr) return false;
  browser->SetParentView(parent_view);
  if (!browser->Create()) {
    browser->Release();
    return false;
  }
  *r_browser = browser;
  return true;
}

namespace {

bool CreateCefFactory(ZnBrowserFactory** r_factory) {
  auto* factory = new (std::nothrow) ZnCefBrowserFactory();
  if (factory == nullptr) return false;
  if (!ZnCefEngine::Get().Ensure()) {
    delete factory;
    return false;
  }
  *r_factory = factory;
  return true;
}

ZnBrowserFactoryEntry s_factories[] = {
    {"CEF", nullptr, CreateCefFactory},
    {nullptr, nullptr, nullptr},
};

}  // namespace

ZnBrowserFactoryEntry* ZnBrowserFactoryTable() { return s_factories; }
