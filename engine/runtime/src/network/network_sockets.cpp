// The socket operations of scripts: each checks that network access is
// allowed, finds the socket by name and hands the work to the platform's
// sockets, with the caller's object as the one that gets the messages.
#include "engine/socket_services.h"
#include "foundation/foundation.h"
#include "runtime/files_stream_reader.h"
#include "runtime/network_ops.h"
#include "script/exec_context_ops.h"

namespace {

// Raised when a datagram socket is read without a message to bring its
// datagrams.
constexpr uint16_t kExecErrorDatagramReadWithoutMessage = 779;

// For library failures. Conditions a script is expected to meet, such as a closed socket, go into
// the result instead and leave the status alone.
void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// The sockets, or null with the result set when the platform has none.
ZnSocketServices* Sockets() {
  // Callers just return on null, as the result already tells the script why.
  ZnSocketServices* sockets = ZnSSockets();
  if (sockets == nullptr) ZnResultSetToCString("can't create socket");
  return sockets;
}

// A null name and an empty one both mean that no message was given.
bool HasMessage(ZnNameRef message) { return message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message)); }

// The order of the tests matters: access first, then the platform, then the name, so nothing is
// opened under a name already in use.
void Open(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host, bool datagram, bool secure,
          bool verify) {
  if (!ZnExecContextEnsureNetworkAccessIsAllowed(context)) return;
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  if (sockets->IsOpen(name)) {
    ZnResultSetToCString("socket is already open");
    return;
  }
  // Cleared before the call, so anything Open puts into the result is not wiped afterwards.
  ZnResultClear();
  sockets->Open(name, datagram, context.object, HasMessage(message) ? message : nullptr, secure, verify, host);
}

// The result is cleared first here, so the text Sockets sets when there is no platform survives.
// The message is passed on as given, without the empty-to-null step that Open and Read make.
void Accept(ZnExecContext& context, uint32_t port, ZnNameRef message, bool datagram, bool secure) {
  ZnResultClear();
  if (!ZnExecContextEnsureNetworkAccessIsAllowed(context)) return;
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  sockets->Listen(port, context.object, message, datagram, secure);
}

// Callers set either count or until: a counted read has a null until, and a delimited read has a
// count of 0.
void Read(ZnExecContext& context, ZnNameRef name, uint32_t count, ZnStringRef until, ZnNameRef message) {
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  if (!sockets->IsOpen(name)) {
    ZnResultSetToCString("socket is not open");
    return;
  }
  // Tested before the read, so a refused call takes nothing from the socket.
  if (sockets->IsDatagram(name) && !HasMessage(message)) {
    ZnExecContextThrow(context, kExecErrorDatagramReadWithoutMessage, nullptr);
    return;
  }
  ZnResultClear();
  ZnDataRef data = nullptr;
  sockets->Read(name, context.object, count, until, HasMessage(message) ? message : nullptr, &data);
  // With a message the call ends here and "it" keeps its old value; only a read without one
  // delivers into "it".
  if (HasMessage(message)) return;
  bool set = data != nullptr ? ZnExecContextSetItToValue(context, data) : ZnExecContextSetItToEmpty(context);
  // Released before the outcome is tested, so the reference is given up whether or not setting
  // "it" worked.
  ZnValueRelease(data);
  if (!set) Fail(context);
}

}  // namespace

// The three flags are datagram, secure and verify, in that order. Only the secure variant below
// passes on a verify value from its caller.
void ZnNetworkExecOpenSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host) {
  Open(context, name, message, host, false, false, false);
}

void ZnNetworkExecOpenDatagramSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host) {
  Open(context, name, message, host, true, false, false);
}

void ZnNetworkExecOpenSecureSocket(ZnExecContext& context, ZnNameRef name, ZnNameRef message, ZnNameRef host,
                                   bool verify) {
  Open(context, name, message, host, false, true, verify);
}

void ZnNetworkExecCloseSocket(ZnExecContext&, ZnNameRef name) {
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  // Close itself reports whether the name was open, so there is no separate IsOpen test.
  if (!sockets->Close(name)) {
    ZnResultSetToCString("socket is not open");
    return;
  }
  ZnResultClear();
}

void ZnNetworkExecAcceptConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message) {
  Accept(context, port, message, false, false);
}

void ZnNetworkExecAcceptDatagramConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message) {
  Accept(context, port, message, true, false);
}

void ZnNetworkExecAcceptSecureConnectionsOnPort(ZnExecContext& context, uint32_t port, ZnNameRef message, bool) {
  Accept(context, port, message, false, true);
}

void ZnNetworkExecReadFromSocketFor(ZnExecContext& context, ZnNameRef name, uint32_t count, uint32_t unit,
                                    ZnNameRef message) {
  // Items, lines and words read up to their delimiter, whatever the count.
  const char* until = unit == kZnFilesUnitItem ? "," : unit == kZnFilesUnitLine ? "\n" : unit == kZnFilesUnitWord ? " " : nullptr;
  // Reading 3 lines becomes a count of 0 with a newline as delimiter, so one call brings a single
  // line. For other units a count of 512 stays 512 and the delimiter is null.
  Read(context, name, until != nullptr ? 0 : count, until != nullptr ? ZnSTR(until) : nullptr, message);
}

void ZnNetworkExecReadFromSocketUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef until, ZnNameRef message) {
  // Null is replaced because Read would otherwise get the null delimiter that marks a counted
  // read.
  Read(context, name, 0, until != nullptr ? until : kZnEmptyString, message);
}

void ZnNetworkExecWriteToSocket(ZnExecContext& context, ZnNameRef name, ZnStringRef text, ZnNameRef message) {
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  if (!sockets->IsOpen(name)) {
    ZnResultSetToCString("socket is not open");
    return;
  }
  ZnResultClear();
  // The text goes over the wire as its native bytes.
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  ZnDataRef data = nullptr;
  // The text is converted in full before Write is called, so a failed conversion sends nothing.
  if (!ZnStringConvertToNative(text, &chars, &count)) return Fail(context);
  // On success the data takes over the buffer, which must not be freed here again; on failure it
  // is still this function's to free.
  if (!ZnDataCreateWithBytesAndRelease(chars, count, &data)) {
    ZnMemoryDeallocate(chars);
    return Fail(context);
  }
  sockets->Write(name, data, context.object, HasMessage(message) ? message : nullptr);
  // Gives up this function's own reference once Write has returned.
  ZnValueRelease(data);
}

// Works on a socket that is already open, found by name. The result is cleared only after success,
// so anything MakeSecure put there is wiped then.
void ZnSecurityExecSecureSocket(ZnExecContext&, ZnNameRef name, bool verify, ZnNameRef host) {
  ZnSocketServices* sockets = Sockets();
  if (sockets == nullptr) return;
  if (!sockets->MakeSecure(name, verify, host)) {
    ZnResultSetToCString("socket is not open");
    return;
  }
  ZnResultClear();
}
