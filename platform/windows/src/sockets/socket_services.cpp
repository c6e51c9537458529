// The sockets as the script runtime's network operations reach them:
// opening, listening, reading, writing and closing by name, resolving
// names, and the network settings.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/script_hooks.h"
#include "engine/socket_services.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "sockets/proxy_script.h"
#include "sockets/resolver.h"
#include "sockets/socket_internal.h"
#include "sockets/socket_names.h"
#include "sockets/tls.h"

namespace {

constexpr size_t kHostNameLimit = 64;
constexpr double kBlockingStep = 0.25;

uint64_t g_serial = 0;
bool g_started = false;

void SetResult(const char* text) { ZnEngineScriptSetResult(text != nullptr ? ZnSTR(text) : nullptr); }

void SetResultText(const std::string& text) {
  ZnStringRef string = nullptr;
  if (!ZnWin32StringFromUtf8(text.c_str(), &string)) return;
  ZnEngineScriptSetResult(string);
  ZnValueRelease(string);
}

bool Utf8Of(ZnStringRef string, std::string* r_text) {
  char* bytes = nullptr;
  uint32_t count = 0;
  if (string == nullptr || !ZnStringConvertToUTF8(string, &bytes, &count)) {
    ZnWin32DropPendingError();
    return false;
  }
  r_text->assign(bytes, count);
  ZnMemoryDeallocate(bytes);
  return true;
}

// A string's characters as the native bytes that go over the wire.
bool NativeBytesOf(ZnStringRef string, std::string* r_bytes) {
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(string, &chars, &count)) {
    ZnWin32DropPendingError();
    return false;
  }
  r_bytes->assign(reinterpret_cast<const char*>(chars), count);
  ZnMemoryDeallocate(chars);
  return true;
}

std::string AddressText(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

void AppendLine(std::string* x_list, const std::string& line) {
  if (!x_list->empty()) x_list->push_back('\n');
  x_list->append(line);
}

// A name's host and port: "not a valid port" in the result when the port
// is neither a number nor a service; no ":" means port 80.
bool HostAndPort(const std::string& name, std::string* r_host, uint32_t* r_port) {
  std::string port_text;
  std::string id;
  ZnSocketNameSplit(name, r_host, &port_text, &id);
  *r_port = 80;
  if (!ZnSocketNameHasPort(name)) return true;
  if (ZnSocketParsePort(port_text, r_port)) return true;
  SetResult("not a valid port");
  return false;
}

// Starts the connection of a resolved socket; false (the close reported)
// when it cannot start.
bool Connect(ZnSocketRecord& socket) {
  socket.resolve_state = ZnResolveState::kResolved;
  if (!Zndefaultnetworkinterface.empty()) {
    in_addr local;
    if (!ZnResolveHostBlocking(Zndefaultnetworkinterface, &local)) {
      ZnSocketSetError(socket, "can't resolve network interface");
      ZnSocketReportClosed(socket);
      return false;
    }
    sockaddr_in bound = {};
    bound.sin_family = AF_INET;
    bound.sin_addr = local;
    if (bind(socket.fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0) {
      ZnSocketSetError(socket, "can't bind to network interface address");
      ZnSocketReportClosed(socket);
      return false;
    }
  }
  int done = connect(socket.fd, reinterpret_cast<sockaddr*>(&socket.address), sizeof socket.address);
  if (done == 0 && socket.datagram) {
    // A datagram socket is connected at once: its open message goes now,
    // and a message set later by a read is the datagrams' alone.
    if (socket.message != nullptr) {
      ZnSocketQueue(socket.owner.Get(), socket.message, false, ZnNameGetString(socket.name), nullptr, nullptr);
      ZnValueRelease(socket.message);
      socket.message = nullptr;
    }
    socket.connected = true;
    return true;
  }
  if (done == 0 || errno == EINPROGRESS || errno == EINTR) return true;
  ZnSocketSetError(socket, "can't connect to host");
  ZnSocketReportClosed(socket);
  return false;
}

// A new socket record: its descriptor made, non-blocking.
std::unique_ptr<ZnSocketRecord> MakeRecord(ZnNameRef name, bool datagram, ZnObjectBase* owner, ZnNameRef message) {
  int fd = socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    ZnSErrnoSet(errno);
    SetResult("can't create socket");
    return nullptr;
  }
  if (datagram && Znallowdatagrambroadcasts) {
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
  }
  auto socket = std::make_unique<ZnSocketRecord>();
  socket->name = ZnValueRetain(name);
  socket->owner.Set(owner);
  socket->message = message != nullptr ? ZnValueRetain(message) : nullptr;
  socket->datagram = datagram;
  socket->fd = fd;
  socket->open = true;
  socket->connection_deadline = ZnSocketNow() + Znsockettimeout;
  socket->serial = ZnSocketNextSerial();
  return socket;
}

// Waits a step of a blocking operation; true when it was aborted.
bool WaitAStep() {
  bool quitting = Znscreen != nullptr ? Znscreen->Wait(kBlockingStep, true, true) : ZnSWait(kBlockingStep);
  return quitting || Zninterrupt;
}

class Sockets final : public ZnSocketServices {
 public:
  bool Startup() override {
    if (!g_started) {
      g_started = true;
      SetResult(nullptr);
    }
    ZnSErrnoSet(0);
    return true;
  }

  bool IsOpen(ZnNameRef name) override { return ZnSocketFind(name) != nullptr; }

  bool IsDatagram(ZnNameRef name) override {
    ZnSocketRecord* socket = ZnSocketFind(name);
    return socket != nullptr && socket->datagram;
  }

  bool Open(ZnNameRef name, bool datagram, ZnObjectBase* owner, ZnNameRef message, bool secure, bool verify,
            ZnNameRef host) override {
    if (!Startup()) return false;
    bool with_message = message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message));
    std::string text = ZnSocketNameText(name);
    std::string host_name;
    uint32_t port = 80;
    if (!HostAndPort(text, &host_name, &port)) return false;
    in_addr address = {};
    if (!with_message && !ZnResolveHostBlocking(host_name, &address)) {
      SetResult("can't resolve hostname");
      return false;
    }
    std::unique_ptr<ZnSocketRecord> socket = MakeRecord(name, datagram, owner, with_message ? message : nullptr);
    if (socket == nullptr) return false;
    socket->address.sin_family = AF_INET;
    socket->address.sin_port = htons(static_cast<uint16_t>(port));
    socket->address.sin_addr = address;
    if (secure) {
      socket->secure = true;
      socket->tls_state = kZnTLSHandshakePending;
    }
    socket->verify = verify;
    // Without a host of its own, the certificate must name the socket's.
    std::string verify_host;
    if (host != nullptr && !ZnStringIsEmpty(ZnNameGetString(host))) {
      verify_host = ZnSocketNameText(host);
    } else {
      verify_host = host_name;
    }
    if (verify) socket->verify_host = ZnSocketMakeName(verify_host);

    if (!with_message) {
      // A failure here is the result's, not a message's.
      socket->busy = true;
      bool connected = Connect(*socket);
      socket->busy = false;
      if (!connected) {
        SetResultText(socket->has_error ? socket->error : "can't connect to host");
        return false;
      }
      ZnSocketTable().push_back(std::move(socket));
      return true;
    }
    socket->resolve_state = ZnResolveState::kResolving;
    uint64_t serial = socket->serial;
    ZnSocketTable().push_back(std::move(socket));
    auto* lookup = new ZnLookup;
    lookup->host = host_name;
    lookup->completion = [serial, port](ZnLookup& answer) {
      ZnSocketRecord* found = ZnSocketFindBySerial(serial);
      if (found == nullptr) return;
      if (!found->open) {
        found->resolve_state = ZnResolveState::kClosedWhileResolving;
        return;
      }
      if (!answer.success) {
        found->resolve_state = ZnResolveState::kFailed;
        ZnSocketSetError(*found, "can't resolve hostname");
        ZnSocketReportClosed(*found);
        return;
      }
      found->address.sin_addr = answer.addresses.front();
      found->address.sin_port = htons(static_cast<uint16_t>(port));
      Connect(*found);
    };
    if (!ZnResolverStart(lookup)) {
      ZnSocketTable().pop_back();
      SetResult("can't resolve hostname");
      return false;
    }
    return true;
  }

  bool Listen(uint32_t port, ZnObjectBase* owner, ZnNameRef message, bool datagram, bool secure) override {
    if (!Startup()) return false;
    ZnNameRef name = ZnSocketMakeName(std::to_string(port));
    if (name == nullptr) return false;
    std::unique_ptr<ZnSocketRecord> socket = MakeRecord(name, datagram, owner, message);
    ZnValueRelease(name);
    if (socket == nullptr) return false;
    int error = 0;
    int yes = 1;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (secure) {
      // No certificate of its own to serve: a secure listener is refused
      // rather than served in plain text.
      error = EOPNOTSUPP;
    } else if (port > 65535 || setsockopt(socket->fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
               bind(socket->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
               (!datagram && listen(socket->fd, SOMAXCONN) != 0)) {
      error = port > 65535 ? EINVAL : errno;
    }
    if (error != 0) {
      ZnSErrnoSet(error);
      char text[64];
      std::snprintf(text, sizeof text, "Error %d on socket", error);
      SetResult(nullptr);
      SetResultText(text);
      return false;
    }
    socket->accepting = true;
    socket->connected = true;
    ZnSocketTable().push_back(std::move(socket));
    return true;
  }

  bool Close(ZnNameRef name) override {
    ZnSocketRecord* socket = ZnSocketFind(name);
    if (socket == nullptr) return false;
    socket->reads.clear();
    socket->input.clear();
    if (socket->writes.empty()) ZnSocketCloseDescriptor(*socket);
    socket->closing = true;
    return true;
  }

  bool Read(ZnNameRef name, ZnObjectBase* requester, uint32_t count, ZnStringRef until, ZnNameRef message,
            ZnDataRef* r_data) override {
    *r_data = nullptr;
    ZnSocketRecord* socket = ZnSocketFind(name);
    if (socket == nullptr) return false;
    bool with_message = message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message));
    if (socket->datagram) {
      // Datagrams arrive as messages.
      ZnValueRelease(socket->message);
      socket->message = with_message ? ZnValueRetain(message) : nullptr;
      socket->owner.Set(requester);
      return true;
    }
    if (socket->accepting) {
      SetResult("can't read from this socket");
      return true;
    }
    auto request = std::make_unique<ZnSocketReadRequest>();
    request->rule.count = count;
    if (until != nullptr) {
      request->rule.has_until = true;
      if (!NativeBytesOf(until, &request->rule.until)) return true;
    }
    request->deadline = ZnSocketNow() + Znsockettimeout;
    request->requester.Set(requester);
    request->message = with_message ? ZnValueRetain(message) : nullptr;
    ZnSocketReadRequest* mine = request.get();
    uint64_t serial = socket->serial;
    socket->reads.push_back(std::move(request));
    if (with_message) {
      socket->read_pending = true;
      ZnSocketProcessReads(*socket);
      SetResult(nullptr);
      return true;
    }

    socket->busy = true;
    ZnSocketHandleRead(*socket);
    const char* stop = nullptr;
    for (;;) {
      socket = ZnSocketFindBySerial(serial);
      if (socket == nullptr) {
        stop = "eof";
        break;
      }
      if (!socket->reads.empty() && socket->reads.front().get() == mine) {
        bool eof = false;
        ZnDataRef data = ZnSocketTakeFirstRead(*socket, &eof);
        if (data != nullptr) {
          socket->reads.pop_front();
          socket->busy = false;
          SetResult(eof ? "eof" : nullptr);
          ZnSocketTellClosedWhenDrained(*socket);
          *r_data = data;
          return true;
        }
      }
      if (socket->has_error) {
        stop = nullptr;
        SetResultText(socket->error);
        break;
      }
      if (!socket->open) {
        stop = "eof";
        break;
      }
      if (ZnSocketNow() > mine->deadline) {
        stop = "timeout";
        break;
      }
      if (WaitAStep()) {
        stop = "interrupted";
        break;
      }
    }
    if (stop != nullptr) SetResult(stop);
    socket = ZnSocketFindBySerial(serial);
    if (socket != nullptr) {
      for (auto it = socket->reads.begin(); it != socket->reads.end(); ++it) {
        if (it->get() == mine) {
          socket->reads.erase(it);
          break;
        }
      }
      socket->busy = false;
    }
    return true;
  }

  bool Write(ZnNameRef name, ZnDataRef data, ZnObjectBase* requester, ZnNameRef message) override {
    ZnSocketRecord* socket = ZnSocketFind(name);
    if (socket == nullptr) return false;
    bool with_message = message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message));
    std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
    if (socket->datagram) {
      long sent;
      if (socket->shared) {
        sent = sendto(socket->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&socket->peer),
                      sizeof socket->peer);
      } else {
        sent = send(socket->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      }
      if (sent < 0) {
        SetResult("error sending datagram");
      } else if (with_message) {
        ZnSocketQueue(requester, message, false, ZnNameGetString(socket->name), nullptr, nullptr);
        socket->activity = true;
      }
      return true;
    }
    auto request = std::make_unique<ZnSocketWriteRequest>();
    request->bytes = std::move(bytes);
    request->deadline = ZnSocketNow() + Znsockettimeout;
    request->requester.Set(requester);
    request->message = with_message ? ZnValueRetain(message) : nullptr;
    ZnSocketWriteRequest* mine = request.get();
    uint64_t serial = socket->serial;
    socket->writes.push_back(std::move(request));
    if (with_message) {
      if (socket->connected) ZnSocketHandleWrite(*socket);
      return true;
    }
    socket->busy = true;
    if (socket->connected) ZnSocketHandleWrite(*socket);
    const char* stop = nullptr;
    std::string error;
    for (;;) {
      socket = ZnSocketFindBySerial(serial);
      if (socket == nullptr || !socket->open) {
        stop = "socket closed";
        if (socket != nullptr && socket->has_error) error = socket->error;
        break;
      }
      if (socket->has_error) {
        error = socket->error;
        break;
      }
      if (!socket->writes.empty() && socket->writes.front().get() == mine && mine->sent == mine->bytes.size()) break;
      if (ZnSocketNow() > mine->deadline) {
        stop = "timeout";
        break;
      }
      if (WaitAStep()) {
        stop = "interrupted";
        break;
      }
    }
    if (!error.empty()) {
      SetResultText(error);
    } else if (stop != nullptr) {
      SetResult(stop);
    }
    socket = ZnSocketFindBySerial(serial);
    if (socket != nullptr) {
      for (auto it = socket->writes.begin(); it != socket->writes.end(); ++it) {
        if (it->get() == mine) {
          socket->writes.erase(it);
          break;
        }
      }
      socket->busy = false;
      // What waited behind the blocking write goes on.
      if (socket->open && socket->connected) ZnSocketHandleWrite(*socket);
    }
    return true;
  }

  bool MakeSecure(ZnNameRef name, bool verify, ZnNameRef host) override {
    ZnSocketRecord* socket = ZnSocketFind(name);
    if (socket == nullptr) return false;
    if (socket->secure) return true;
    socket->secure = true;
    socket->tls_state |= kZnTLSHandshakePending;
    socket->verify = verify;
    if (verify) {
      ZnValueRelease(socket->verify_host);
      std::string text = host != nullptr && !ZnStringIsEmpty(ZnNameGetString(host))
                             ? ZnSocketNameText(host)
                             : ZnSocketNameText(socket->name).substr(0, ZnSocketNameText(socket->name).find(':'));
      socket->verify_host = ZnSocketMakeName(text);
    }
    return true;
  }

  bool GetLocalAddress(ZnNameRef name, ZnStringRef* r_address) override { return Address(name, false, r_address); }
  bool GetPeerAddress(ZnNameRef name, ZnStringRef* r_address) override { return Address(name, true, r_address); }

  bool ListOpen(ZnStringRef* r_list) override {
    ZnSocketCheckTimeouts(ZnSocketNow());
    std::string list;
    for (const auto& socket : ZnSocketTable()) {
      if (socket->closing) continue;
      if (!list.empty()) list += '\n';
      list += ZnSocketNameText(socket->name);
    }
    return ZnWin32StringFromUtf8(list.c_str(), r_list);
  }

  bool SetProxyScript(ZnStringRef script) override {
    proxy_script_.clear();
    has_proxy_script_ = false;
    std::string text;
    if (!Utf8Of(script, &text)) return false;
    if (text.empty()) return true;
    if (!ZnProxyScriptRuns(text, nullptr)) return false;
    proxy_script_ = std::move(text);
    has_proxy_script_ = true;
    return true;
  }

  bool ProxyForUrl(ZnStringRef url, ZnStringRef host, ZnStringRef* r_proxy) override {
    std::string url_text;
    std::string host_text;
    if (!has_proxy_script_ || !Utf8Of(url, &url_text) || !Utf8Of(host, &host_text)) {
      return ZnStringCopy(kZnEmptyString, r_proxy);
    }
    return ZnWin32StringFromUtf8(ZnProxyScriptFind(proxy_script_, url_text, host_text).c_str(), r_proxy);
  }

  bool GetHostName(ZnStringRef* r_name) override {
    char host[kHostNameLimit + 1] = {};
    if (gethostname(host, kHostNameLimit) != 0) host[0] = '\0';
    return ZnWin32StringFromUtf8(host, r_name);
  }

  bool HostNameToAddress(ZnStringRef name, ZnObjectBase* requester, ZnNameRef message, ZnStringRef* r_list) override {
    std::string text;
    if (!Startup() || !Utf8Of(name, &text)) return ZnStringCopy(kZnEmptyString, r_list);
    std::string host;
    std::string port;
    std::string id;
    ZnSocketNameSplit(text, &host, &port, &id);
    auto* lookup = new ZnLookup;
    lookup->host = host;
    bool with_message = message != nullptr && !ZnStringIsEmpty(ZnNameGetString(message));
    if (with_message) {
      ZnObjectRef* target = new ZnObjectRef;
      target->Set(requester);
      ZnNameRef held = ZnValueRetain(message);
      lookup->completion = [target, held, host](ZnLookup& answer) {
        std::string list;
        for (const in_addr& address : answer.addresses) AppendLine(&list, AddressText(address));
        ZnStringRef host_text = nullptr;
        ZnStringRef list_text = nullptr;
        if (ZnWin32StringFromUtf8(host.c_str(), &host_text) && ZnWin32StringFromUtf8(list.c_str(), &list_text))
          ZnSocketQueue(target->Get(), held, false, host_text, list_text, nullptr);
        ZnValueRelease(host_text);
        ZnValueRelease(list_text);
        ZnValueRelease(held);
        delete target;
      };
      if (!ZnResolverStart(lookup)) {
        SetResult("invalid host address");
        return ZnStringCopy(kZnEmptyString, r_list);
      }
      SetResult(nullptr);
      return ZnStringCopy(kZnEmptyString, r_list);
    }
    if (!ZnResolverStart(lookup)) {
      SetResult("invalid host address");
      return ZnStringCopy(kZnEmptyString, r_list);
    }
    SetResult(nullptr);
    bool success = false;
    std::vector<in_addr> addresses;
    std::string list;
    if (ZnResolverWait(lookup, &success, &addresses) && success)
      for (const in_addr& address : addresses) AppendLine(&list, AddressText(address));
    return ZnWin32StringFromUtf8(list.c_str(), r_list);
  }

  bool HostAddressToName(ZnStringRef address, ZnStringRef* r_name) override {
    std::string text;
    if (!Startup() || !Utf8Of(address, &text)) return ZnStringCopy(kZnEmptyString, r_name);
    std::string host;
    std::string port;
    std::string id;
    ZnSocketNameSplit(text, &host, &port, &id);
    sockaddr_in resolved = {};
    resolved.sin_family = AF_INET;
    char name[NI_MAXHOST] = {};
    if (!ZnResolveHostBlocking(host, &resolved.sin_addr) ||
        getnameinfo(reinterpret_cast<sockaddr*>(&resolved), sizeof resolved, name, kHostNameLimit + 1, nullptr, 0,
                    NI_NAMEREQD) != 0) {
      SetResult("invalid host address");
      return ZnStringCopy(kZnEmptyString, r_name);
    }
    SetResult(nullptr);
    return ZnWin32StringFromUtf8(name, r_name);
  }

  double GetTimeoutInterval() override { return Znsockettimeout; }
  void SetTimeoutInterval(double seconds) override { Znsockettimeout = seconds < 0.001 ? 0.001 : seconds; }

  bool GetDefaultInterface(ZnStringRef* r_address) override {
    return ZnWin32StringFromUtf8(Zndefaultnetworkinterface.c_str(), r_address);
  }
  bool SetDefaultInterface(ZnStringRef address) override {
    std::string text;
    if (address != nullptr && !Utf8Of(address, &text)) return false;
    Zndefaultnetworkinterface = text;
    return true;
  }

  bool GetAllowBroadcasts() override { return Znallowdatagrambroadcasts; }
  void SetAllowBroadcasts(bool allow) override { Znallowdatagrambroadcasts = allow; }

  bool ListInterfaces(ZnStringRef* r_list) override {
    ifaddrs* interfaces = nullptr;
    std::string list;
    if (getifaddrs(&interfaces) == 0) {
      for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!list.empty()) list += '\n';
        list += AddressText(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr);
      }
      freeifaddrs(interfaces);
    }
    return ZnWin32StringFromUtf8(list.c_str(), r_list);
  }

  bool GetCertificates(ZnStringRef* r_text) override {
    return ZnWin32StringFromUtf8(Znsslcertificates.c_str(), r_text);
  }
  bool SetCertificates(ZnStringRef text) override {
    std::string value;
    if (text != nullptr && !Utf8Of(text, &value)) return false;
    Znsslcertificates = value;
    return true;
  }

 private:
  bool Address(ZnNameRef name, bool peer, ZnStringRef* r_address) {
    ZnSocketRecord* socket = ZnSocketFind(name);
    if (socket == nullptr) return false;
    sockaddr_in address = {};
    socklen_t size = sizeof address;
    bool known;
    if (peer && socket->shared) {
      address = socket->peer;
      known = true;
    } else {
      known = (peer ? getpeername(socket->fd, reinterpret_cast<sockaddr*>(&address), &size)
                    : getsockname(socket->fd, reinterpret_cast<sockaddr*>(&address), &size)) == 0;
    }
    return ZnWin32StringFromUtf8(known ? AddressText(address.sin_addr).c_str() : "", r_address);
  }

  // The proxy auto-configuration script that ran, kept for the lookups.
  std::string proxy_script_;
  bool has_proxy_script_ = false;
};

}  // namespace

uint64_t ZnSocketNextSerial() { return ++g_serial; }

ZnNameRef ZnSocketMakeName(const std::string& utf8) {
  ZnStringRef string = nullptr;
  if (!ZnWin32StringFromUtf8(utf8.c_str(), &string)) return nullptr;
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(string, &name)) {
    ZnWin32DropPendingError();
    name = nullptr;
  }
  ZnValueRelease(string);
  return name;
}

std::string ZnSocketNameText(ZnNameRef name) {
  std::string text;
  Utf8Of(ZnNameGetString(name), &text);
  return text;
}

ZnSocketServices* ZnWin32Sockets() {
  static Sockets sockets;
  return &sockets;
}

void ZnWin32SocketsShutDown() {
  ZnSocketsCloseAll();
  ZnResolverStop();
}
