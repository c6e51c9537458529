// The sockets of the system services as the script runtime's network
// operations use them: a table of TCP and UDP sockets known by name, read
// and written blocking or with a message to the script's object when the
// work is done, name resolution, and the network settings. The platform
// installs them with its system-services hooks (system_services_hooks.h);
// ZnSSockets answers null without them.
//
// Operations that fail put their text into the result ("socket is already
// open", "can't resolve hostname", "timeout", ...); the caller clears the
// result first where the script's operation does.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnObjectBase;

class ZnSocketServices {
 public:
  ZnSocketServices() = default;
  ZnSocketServices(const ZnSocketServices&) = delete;
  ZnSocketServices& operator=(const ZnSocketServices&) = delete;
  virtual ~ZnSocketServices() = default;

  // Starts the sockets once; false with the result set when they cannot.
  virtual bool Startup() = 0;
  // A socket of that name is in the table (compared without regard to
  // case); a datagram one.
  virtual bool IsOpen(ZnNameRef name) = 0;
  virtual bool IsDatagram(ZnNameRef name) = 0;
  // Opens a socket to "host:port" (an id may follow "|") and adds it to the
  // table. With a message the host is resolved and connected in the
  // background and the message goes to the owner once it is connected;
  // without one the host is resolved and the connection started before the
  // answer.
  virtual bool Open(ZnNameRef name, bool datagram, ZnObjectBase* owner, ZnNameRef message, bool secure, bool verify,
                    ZnNameRef host) = 0;
  // Listens on the port: each connection (or datagram) sends the message to
  // the owner.
  virtual bool Listen(uint32_t port, ZnObjectBase* owner, ZnNameRef message, bool datagram, bool secure) = 0;
  // False when no socket has the name.
  virtual bool Close(ZnNameRef name) = 0;
  // A read of count bytes (until null), or up to and including the until
  // text (empty: what there is; a first byte 4: to the end of the stream).
  // Without a message it blocks and answers the data (null on a stop, with
  // its text in the result); with one it answers at once and the message
  // brings the data. False when no socket has the name.
  virtual bool Read(ZnNameRef name, ZnObjectBase* requester, uint32_t count, ZnStringRef until, ZnNameRef message,
                    ZnDataRef* r_data) = 0;
  virtual bool Write(ZnNameRef name, ZnDataRef data, ZnObjectBase* requester, ZnNameRef message) = 0;
  // Makes an open plain socket a TLS client from its next read or write.
  virtual bool MakeSecure(ZnNameRef name, bool verify, ZnNameRef host) = 0;
  // The numeric IPv4 address of the socket's own end and of its peer.
  virtual bool GetLocalAddress(ZnNameRef name, ZnStringRef* r_address) = 0;
  virtual bool GetPeerAddress(ZnNameRef name, ZnStringRef* r_address) = 0;
  // The names of the sockets that are not closing, one per line.
  virtual bool ListOpen(ZnStringRef* r_list) = 0;

  // Names: the computer's, a host's addresses (one per line; with a
  // message they come later, as the message's parameters), an address's
  // name.
  virtual bool GetHostName(ZnStringRef* r_name) = 0;
  virtual bool HostNameToAddress(ZnStringRef name, ZnObjectBase* requester, ZnNameRef message, ZnStringRef* r_list) = 0;
  virtual bool HostAddressToName(ZnStringRef address, ZnStringRef* r_name) = 0;

  // Proxy auto-configuration: the script (empty drops the one kept) is
  // kept when it runs, else dropped (false); the proxy its
  // "__FindProxyForURL" gives for a URL and host, empty without a script.
  virtual bool SetProxyScript(ZnStringRef script) = 0;
  virtual bool ProxyForUrl(ZnStringRef url, ZnStringRef host, ZnStringRef* r_proxy) = 0;

  // The settings: the time-out interval (seconds), the address to bind
  // outgoing sockets to (empty: none), datagram broadcasts, the addresses
  // of the computer's interfaces (one per line), and the certificate
  // authorities' files and folders of TLS (lines).
  virtual double GetTimeoutInterval() = 0;
  virtual void SetTimeoutInterval(double seconds) = 0;
  virtual bool GetDefaultInterface(ZnStringRef* r_address) = 0;
  virtual bool SetDefaultInterface(ZnStringRef address) = 0;
  virtual bool GetAllowBroadcasts() = 0;
  virtual void SetAllowBroadcasts(bool allow) = 0;
  virtual bool ListInterfaces(ZnStringRef* r_list) = 0;
  virtual bool GetCertificates(ZnStringRef* r_text) = 0;
  virtual bool SetCertificates(ZnStringRef text) = 0;
};

ZnSocketServices* ZnSSockets();
