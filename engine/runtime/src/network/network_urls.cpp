// The URL operations of scripts and the proxy and header settings. The
// engine deletes "file:" and "binfile:" URLs itself; every other URL goes
// to the scripts as a message ("loadURL", "postURL", "deleteURL", ...) that
// a library stack may handle, since this engine has no transfer of its own.
// A host name's addresses come from the platform's resolver.
#include <cstdlib>
#include <string>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/socket_services.h"
#include "engine/system_services.h"
#include "engine/url_put.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "runtime/network_ops.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/variable.h"

namespace {

// The FTP proxy: its host (empty: none) and port.
std::string g_ftp_proxy_host;
uint32_t g_ftp_proxy_port = 80;

void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void Empty(ZnStringRef* r_string) { *r_string = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

bool Utf8Of(ZnStringRef string, std::string* r_text) {
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) return false;
  r_text->assign(bytes, count);
  ZnMemoryDeallocate(bytes);
  return true;
}

// "invalid URL: <url>" in the result.
void RefuseUrl(ZnStringRef url) {
  ZnStringRef text = nullptr;
  if (ZnStringFormat(&text, "invalid URL: %@", url)) ZnResultSetToValue(text);
  ZnValueRelease(text);
  ZnExecDropPendingError();
}

// The value that the URL's handler left with "return ... for value with
// urlresult" (or "put ... into the urlResponse"), retained; empty when none.
ZnValueRef UrlResponse() {
  ZnVariable* variable = ZnGlobalVariableFindByCString("Znurlresult");
  ZnValueRef value = variable != nullptr ? variable->GetValue() : nullptr;
  return ZnValueRetain(value != nullptr ? value : kZnEmptyString);
}

// Sends the message to the script's object along its message path: the
// status (not handled without an object).
int32_t Send(ZnExecContext& context, ZnNameRef message, ZnValueRef first, ZnValueRef second) {
  if (context.object == nullptr) return kZnExecStatusNotHandled;
  if (second != nullptr) return context.object->SendMessageWithValues(message, first, second);
  if (first != nullptr) return context.object->SendMessageWithValue(message, first);
  return context.object->SendMessage(message);
}

// Sends a question whose answer the handler leaves in the result (a plain
// send empties the result after its handler): the status (not handled
// without an object). An error stays in the error list for the caller.
int32_t Ask(ZnExecContext& context, ZnNameRef message, ZnValueRef first) {
  if (context.object == nullptr) return kZnExecStatusNotHandled;
  ZnParameter parameter;
  if (first != nullptr && !parameter.SetValue(first)) {
    Fail(context);
    return kZnExecStatusError;
  }
  return ZnScriptSendMessage(context.object, message, first != nullptr ? &parameter : nullptr, true, true);
}

// The rest of the URL after a local scheme, when more follows it.
bool LocalPath(ZnStringRef url, const char* scheme, ZnStringRef* r_path) {
  uint32_t length = ZnStringGetLength(url);
  uint32_t count = 0;
  while (scheme[count] != '\0') ++count;
  return length > count && ZnStringBeginsWithCString(url, scheme, kZnStringOptionCaseless) &&
         ZnStringCopySubstring(url, count, length - count, r_path);
}

// The answer a handler gave in the result, as the operation's value.
void ResultAnswer(ZnExecContext& context, ZnStringRef* r_value) {
  ZnValueRef result = ZnResultGetValue();
  ZnStringRef text = nullptr;
  if (result != nullptr && ZnExecConvertToString(context, result, &text)) {
    *r_value = text;
    return;
  }
  ZnExecDropPendingError();
  Empty(r_value);
}

void ReplaceString(ZnStringRef* x_global, ZnStringRef value) {
  ZnStringRef old = *x_global;
  *x_global = static_cast<ZnStringRef>(ZnValueRetain(value != nullptr ? value : kZnEmptyString));
  ZnValueRelease(old);
}

bool IsData(ZnValueRef value) { return value != nullptr && ZnValueGetTypeCode(value) == kZnValueTypeCodeData; }

// The three pieces joined as bytes.
bool JoinData(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef third, ZnValueRef* r_joined) {
  std::string bytes;
  for (ZnValueRef piece : {first, second, third}) {
    if (piece == nullptr) continue;
    ZnDataRef data = nullptr;
    if (!ZnExecConvertToData(context, piece, &data)) return false;
    bytes.append(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
    ZnValueRelease(data);
  }
  return ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), r_joined);
}

// The three pieces joined as text.
bool JoinText(ZnExecContext& context, ZnValueRef first, ZnValueRef second, ZnValueRef third, ZnValueRef* r_joined) {
  ZnStringRef texts[3] = {};
  ZnValueRef pieces[3] = {first, second, third};
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    ok = pieces[i] == nullptr ? ZnStringCopy(kZnEmptyString, &texts[i])
                              : ZnExecConvertToString(context, pieces[i], &texts[i]);
  }
  ok = ok && ZnStringFormat(r_joined, "%@%@%@", texts[0], texts[1], texts[2]);
  for (ZnStringRef text : texts) ZnValueRelease(text);
  return ok;
}

// The part [start, end) of the content, as its kind (bytes or text).
bool Piece(ZnValueRef content, uint32_t start, uint32_t end, ZnValueRef* r_piece) {
  if (IsData(content)) {
    uint32_t length = ZnDataGetLength(content);
    start = start < length ? start : length;
    end = end < length ? end : length;
    return ZnDataCreateWithBytes(ZnDataGetBytePtr(content) + start, end > start ? end - start : 0, r_piece);
  }
  uint32_t length = ZnStringGetLength(content);
  start = start < length ? start : length;
  end = end < length ? end : length;
  return ZnStringCopySubstring(content, start, end > start ? end - start : 0, r_piece);
}

}  // namespace

void ZnNetworkExecPutIntoUrl(ZnExecContext& context, ZnValueRef value, uint32_t preposition, ZnStringRef url,
                             bool ranged, uint32_t start, uint32_t end) {
  constexpr uint32_t kAfter = 1;
  constexpr uint32_t kBefore = 4;
  ZnValueRef joined = nullptr;
  bool ok = true;
  if (!ranged && preposition != kAfter && preposition != kBefore) {
    joined = ZnValueRetain(value);
  } else {
    // The url's current content, read as a url container reads.
    ZnValueRef content = nullptr;
    ZnEngineFetchUrl(context, url, &content);
    if (context.IsFailedStatus()) {
      ZnValueRelease(content);
      return;
    }
    ZnValueRef head = nullptr;
    ZnValueRef tail = nullptr;
    bool data = IsData(content) || (!ranged && IsData(value));
    if (ranged) {
      // Into replaces the range; before and after put the value at its
      // start or its end.
      uint32_t cut = preposition == kAfter ? end : start;
      uint32_t resume = preposition == kBefore || preposition == kAfter ? cut : end;
      ok = Piece(content, 0, cut, &head) && Piece(content, resume, 0xffffffffu, &tail);
    } else if (preposition == kAfter) {
      head = ZnValueRetain(content);
    } else {
      tail = ZnValueRetain(content);
    }
    ok = ok && (data ? JoinData(context, head, value, tail, &joined) : JoinText(context, head, value, tail, &joined));
    ZnValueRelease(head);
    ZnValueRelease(tail);
    ZnValueRelease(content);
  }
  if (!ok) {
    ZnValueRelease(joined);
    return Fail(context);
  }
  ZnResultClear();
  ZnEngineStoreUrl(context, url, joined);
  ZnValueRelease(joined);
}

void ZnNetworkEvalHostNameToAddress(ZnExecContext& context, ZnStringRef name, ZnNameRef message,
                                    ZnStringRef* r_list) {
  *r_list = nullptr;
  if (!ZnExecContextEnsureNetworkAccessIsAllowed(context)) return Empty(r_list);
  ZnSocketServices* sockets = ZnSSockets();
  bool with_message = message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message));
  if (sockets == nullptr ||
      !sockets->HostNameToAddress(name, context.object, with_message ? message : nullptr, r_list)) {
    if (ZnErrorIsPending()) Fail(context);
    ZnValueRelease(*r_list);
    Empty(r_list);
  }
}

void ZnNetworkExecLoadUrl(ZnExecContext& context, ZnStringRef url, ZnNameRef message) {
  if (Send(context, Znloadurlname, url, message != nullptr ? message : kZnEmptyName) == kZnExecStatusError) {
    context.status = kZnExecStatusError;
  }
}

void ZnNetworkExecUnloadUrl(ZnExecContext& context, ZnStringRef url) {
  if (Send(context, Znunloadurlname, url, nullptr) == kZnExecStatusError) context.status = kZnExecStatusError;
}

void ZnNetworkExecPostToUrl(ZnExecContext& context, ZnValueRef data, ZnStringRef url) {
  if (!ZnUtilStringHasUrlScheme(url)) return RefuseUrl(url);
  if (Send(context, Znposturlname, data, url) == kZnExecStatusError) {
    context.status = kZnExecStatusError;
    return;
  }
  ZnValueRef response = UrlResponse();
  bool set = ZnExecContextSetItToValue(context, response);
  ZnValueRelease(response);
  if (!set) Fail(context);
}

void ZnNetworkExecDeleteUrl(ZnExecContext& context, ZnStringRef url) {
  ZnStringRef path = nullptr;
  if (LocalPath(url, "file:", &path) || LocalPath(url, "binfile:", &path)) {
    if (ZnExecContextEnsureDiskAccessIsAllowed(context)) {
      if (ZnSFileDeleteAtPath(path)) {
        ZnResultClear();
      } else {
        ZnExecDropPendingError();
        ZnResultSetToCString("can't delete that file");
      }
    }
    ZnValueRelease(path);
    return;
  }
  ZnExecDropPendingError();
  if (LocalPath(url, "resfile:", &path)) {
    // There are no resource forks here.
    ZnValueRelease(path);
    ZnResultSetToCString("not supported");
    return;
  }
  ZnExecDropPendingError();
  if (!ZnUtilStringHasUrlScheme(url)) return RefuseUrl(url);
  // A library stack must see "deleteURL" even while messages are locked.
  bool locked = Znlockmessages;
  Znlockmessages = false;
  int32_t status = Send(context, Zndeleteurlname, url, nullptr);
  Znlockmessages = locked;
  if (status == kZnExecStatusError) context.status = kZnExecStatusError;
}

void ZnNetworkEvalUrlStatus(ZnExecContext& context, ZnStringRef url, ZnStringRef* r_status) {
  ZnResultClear();
  if (Ask(context, Zngeturlstatusname, url) == kZnExecStatusError) context.status = kZnExecStatusError;
  ResultAnswer(context, r_status);
}

void ZnNetworkEvalCachedUrls(ZnExecContext& context, ZnStringRef* r_list) {
  ZnResultClear();
  if (Ask(context, Zngetcachedurlsname, nullptr) == kZnExecStatusError) context.status = kZnExecStatusError;
  ResultAnswer(context, r_list);
}

void ZnNetworkEvalUrlResponse(ZnExecContext& context, ZnStringRef* r_response) {
  ZnValueRef response = UrlResponse();
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, response, &text)) {
    ZnExecDropPendingError();
    Empty(&text);
  }
  ZnValueRelease(response);
  *r_response = text;
}

void ZnNetworkGetFtpProxy(ZnExecContext& context, ZnStringRef* r_proxy) {
  *r_proxy = nullptr;
  if (g_ftp_proxy_host.empty()) return Empty(r_proxy);
  std::string text = g_ftp_proxy_host + ":" + std::to_string(g_ftp_proxy_port);
  if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                               kZnStringEncodingUTF8, false, r_proxy)) {
    Fail(context);
    Empty(r_proxy);
  }
}

void ZnNetworkSetFtpProxy(ZnExecContext& context, ZnStringRef proxy) {
  std::string text;
  if (!Utf8Of(proxy, &text)) return Fail(context);
  size_t colon = text.find(':');
  g_ftp_proxy_host = text.substr(0, colon);
  if (colon == std::string::npos) {
    g_ftp_proxy_port = 80;
    return;
  }
  // A port that is not a number up to 65535 leaves the port as it was.
  std::string port = text.substr(colon + 1);
  char* end = nullptr;
  unsigned long number = port.empty() ? 0 : std::strtoul(port.c_str(), &end, 10);
  if (!port.empty() && port[0] >= '0' && port[0] <= '9' && *end == '\0' && number <= 65535) {
    g_ftp_proxy_port = static_cast<uint32_t>(number);
  }
}

void ZnNetworkGetHttpProxy(ZnExecContext&, ZnStringRef* r_proxy) {
  *r_proxy = static_cast<ZnStringRef>(ZnValueRetain(Znhttpproxy != nullptr ? Znhttpproxy : kZnEmptyString));
}

void ZnNetworkSetHttpProxy(ZnExecContext&, ZnStringRef proxy) { ReplaceString(&Znhttpproxy, proxy); }

void ZnNetworkGetHttpHeaders(ZnExecContext&, ZnStringRef* r_headers) {
  *r_headers = static_cast<ZnStringRef>(ZnValueRetain(Znhttpheaders != nullptr ? Znhttpheaders : kZnEmptyString));
}

void ZnNetworkSetHttpHeaders(ZnExecContext&, ZnStringRef headers) { ReplaceString(&Znhttpheaders, headers); }
