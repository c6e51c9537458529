// The addresses and names scripts ask of the network, and its properties.
#include <regex>
#include <string>

#include "engine/engine_globals.h"
#include "engine/socket_services.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/network_ops.h"
#include "script/exec_context_ops.h"

namespace {

// Raised when the default network interface is set to a text without an
// IPv4 address.
constexpr uint16_t kExecErrorNotAnAddress = 742;

// The pending error is dropped so that a later ZnErrorIsPending test, such as the one in Answer,
// does not mistake it for its own.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Takes a reference to the shared empty string, so the caller owns this answer just like any other
// and may release it.
void Empty(ZnStringRef* r_string) { *r_string = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString)); }

// Hands back the answer of a platform call, or empty when there is no
// platform or it gave none.
template <typename Call>
void Answer(ZnExecContext& context, ZnStringRef* r_string, Call call) {
  *r_string = nullptr;
  ZnSocketServices* sockets = ZnSSockets();
  // Without a platform the call is never made, so the lambdas may use sockets without a null test.
  if (sockets == nullptr || !call(sockets, r_string)) {
    // A call that gives nothing is an error only when it left one pending; otherwise the script
    // simply gets an empty string. The string is delivered in both cases.
    if (ZnErrorIsPending()) Fail(context);
    // Gives up whatever the failed call may have left in r_string before it is overwritten.
    ZnValueRelease(*r_string);
    Empty(r_string);
  }
}

// Shared by the host and peer queries; peer chooses the far end of the connection over the local
// one.
void Address(ZnExecContext& context, ZnNameRef name, bool peer, ZnStringRef* r_address) {
  Answer(context, r_address, [&](ZnSocketServices* sockets, ZnStringRef* r_string) {
    bool open = peer ? sockets->GetPeerAddress(name, r_string) : sockets->GetLocalAddress(name, r_string);
    // A name with no open socket is answered in words, with no error status. If an error is
    // pending, false goes back to Answer, which reports it.
    if (!open && !ZnErrorIsPending()) return ZnStringCreateWithCString("not an open socket", r_string);
    return open;
  });
}

// Assigns by byte count, so a zero byte inside the text does not cut it short. On failure r_text
// is untouched and the error is left for the caller to handle.
bool Utf8Of(ZnStringRef string, std::string* r_text) {
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) return false;
  r_text->assign(bytes, count);
  ZnMemoryDeallocate(bytes);
  return true;
}

}  // namespace

void ZnNetworkEvalHostAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address) {
  Address(context, name, false, r_address);
}

void ZnNetworkEvalPeerAddress(ZnExecContext& context, ZnNameRef name, ZnStringRef* r_address) {
  Address(context, name, true, r_address);
}

void ZnNetworkEvalHostAddressToName(ZnExecContext& context, ZnStringRef address, ZnStringRef* r_name) {
  // Where the network is forbidden no lookup is made at all: a reverse
  // lookup is itself traffic to a name server.
  if (!ZnExecContextEnsureNetworkAccessIsAllowed(context)) return Empty(r_name);
  Answer(context, r_name, [&](ZnSocketServices* sockets, ZnStringRef* r_string) {
    return sockets->HostAddressToName(address, r_string);
  });
}

void ZnNetworkEvalHostName(ZnExecContext& context, ZnStringRef* r_name) {
  Answer(context, r_name, [](ZnSocketServices* sockets, ZnStringRef* r_string) {
    // The name is asked for only once Startup has succeeded; if it fails, the answer is empty.
    return sockets->Startup() && sockets->GetHostName(r_string);
  });
}

void ZnNetworkEvalOpenSockets(ZnExecContext& context, ZnStringRef* r_list) {
  Answer(context, r_list, [](ZnSocketServices* sockets, ZnStringRef* r_string) { return sockets->ListOpen(r_string); });
}

void ZnNetworkEvalDNSServers(ZnExecContext& context, ZnStringRef* r_list) {
  *r_list = nullptr;
  if (!ZnExecContextEnsureNetworkAccessIsAllowed(context)) return Empty(r_list);
  // This list does not come from the sockets object, so Answer is not used. It is also more
  // lenient: a pending error is dropped and the script gets an empty list without an error status.
  if (!ZnSDnsServersList(r_list)) {
    ZnExecDropPendingError();
    ZnValueRelease(*r_list);
    Empty(r_list);
  }
}

// The global is in seconds and scripts see milliseconds, so 2.5 reads as 2500.
void ZnNetworkGetSocketTimeout(ZnExecContext&, double* r_milliseconds) { *r_milliseconds = Znsockettimeout * 1000.0; }

// Setting 250 stores 0.25; zero and negative values store 0.001.
void ZnNetworkSetSocketTimeout(ZnExecContext&, double milliseconds) {
  // Below a millisecond the interval is one millisecond.
  Znsockettimeout = milliseconds < 1 ? 0.001 : milliseconds / 1000.0;
}

void ZnNetworkGetAllowDatagramBroadcasts(ZnExecContext&, bool* r_allow) {
  ZnSocketServices* sockets = ZnSSockets();
  *r_allow = sockets != nullptr && sockets->GetAllowBroadcasts();
}

// Without a platform the setting is not remembered, and the getter goes on answering false.
void ZnNetworkSetAllowDatagramBroadcasts(ZnExecContext&, bool allow) {
  if (ZnSocketServices* sockets = ZnSSockets()) sockets->SetAllowBroadcasts(allow);
}

void ZnNetworkGetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef* r_address) {
  Answer(context, r_address,
         [](ZnSocketServices* sockets, ZnStringRef* r_string) { return sockets->GetDefaultInterface(r_string); });
}

void ZnNetworkSetDefaultNetworkInterface(ZnExecContext& context, ZnStringRef address) {
  std::string text;
  if (!Utf8Of(address, &text)) return Fail(context);
  // An empty text skips the address test and goes to the platform as it is.
  if (!text.empty()) {
    // Static, so the pattern is compiled on the first call only. Each group takes 0 to 255, and
    // the word boundaries keep a match from starting or ending inside a longer number.
    static const std::regex kIPv4(
        "\\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
        "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b");
    // A search, not a full match: an address anywhere in the text is enough, and the whole text is
    // then passed on.
    if (!std::regex_search(text, kIPv4)) {
      // Thrown before the platform is touched, so the previous interface stays in force.
      ZnExecContextThrow(context, kExecErrorNotAnAddress, address);
      return;
    }
  }
  ZnSocketServices* sockets = ZnSSockets();
  if (sockets != nullptr && !sockets->SetDefaultInterface(address)) Fail(context);
}

void ZnNetworkGetNetworkInterfaces(ZnExecContext& context, ZnStringRef* r_list) {
  Answer(context, r_list, [](ZnSocketServices* sockets, ZnStringRef* r_string) { return sockets->ListInterfaces(r_string); });
}

void ZnSecurityGetSslCertificates(ZnExecContext& context, ZnStringRef* r_text) {
  Answer(context, r_text, [](ZnSocketServices* sockets, ZnStringRef* r_string) { return sockets->GetCertificates(r_string); });
}

void ZnSecuritySetSslCertificates(ZnExecContext& context, ZnStringRef text) {
  ZnSocketServices* sockets = ZnSSockets();
  if (sockets != nullptr && !sockets->SetCertificates(text)) Fail(context);
}

void ZnNetworkEvalHTTPProxyForURLWithPAC(ZnExecContext& context, ZnStringRef url, ZnStringRef host, ZnStringRef pac,
                                         ZnStringRef* r_proxy) {
  // A script that does not run is dropped: the answer is then empty.
  if (ZnSocketServices* sockets = ZnSSockets()) sockets->SetProxyScript(pac);
  // Must come before the query below: Answer would take an error left by SetProxyScript for its
  // own and set the error status.
  ZnExecDropPendingError();
  ZnNetworkEvalHTTPProxyForURL(context, url, host, r_proxy);
}

void ZnNetworkEvalHTTPProxyForURL(ZnExecContext& context, ZnStringRef url, ZnStringRef host, ZnStringRef* r_proxy) {
  Answer(context, r_proxy, [&](ZnSocketServices* sockets, ZnStringRef* r_string) {
    return sockets->ProxyForUrl(url, host, r_string);
  });
}
