// The socket table: every socket the scripts opened, accepted, listen on or
// received datagrams from, with its queued reads and writes, its buffered
// input and its messages. Readiness comes from the wait of the screen
// (WaitForSockets), which polls every socket's descriptor; results reach
// the scripts as pending messages of the screen.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/object_handle.h"
#include "foundation/api.h"
#include "sockets/socket_reads.h"

struct ZnSocketReadRequest {
  ZnSocketReadRule rule;
  double deadline = 0;
  ZnObjectRef requester;
  ZnNameRef message = nullptr;
  ~ZnSocketReadRequest();
};

struct ZnSocketWriteRequest {
  double deadline = 0;
  ZnObjectRef requester;
  ZnNameRef message = nullptr;
  std::string bytes;
  size_t sent = 0;
  ~ZnSocketWriteRequest();
};

enum class ZnResolveState : uint8_t { kNone, kResolving, kResolved, kClosedWhileResolving, kFailed };

struct ZnSocketRecord {
  ZnNameRef name = nullptr;
  bool closing = false;
  bool busy = false;
  bool datagram = false;
  bool accepting = false;
  bool read_pending = false;
  bool activity = false;
  bool connected = false;
  bool shared = false;
  // "socketClosed" was sent: it is sent once.
  bool closed_reported = false;
  // Tells the record apart from any other, for answers that come later.
  uint64_t serial = 0;
  ZnResolveState resolve_state = ZnResolveState::kNone;
  ZnObjectRef owner;
  ZnNameRef message = nullptr;
  std::deque<std::unique_ptr<ZnSocketReadRequest>> reads;
  std::deque<std::unique_ptr<ZnSocketWriteRequest>> writes;
  std::string input;
  bool has_error = false;
  std::string error;
  double connection_deadline = 0;
  // The descriptor stays allocated, shut down, once the socket is closed
  // (open false) until the record leaves the table, so that no later
  // socket takes its number while its name is in use.
  int fd = -1;
  bool open = false;
  // The listening socket whose descriptor a shared datagram peer uses.
  sockaddr_in peer = {};
  sockaddr_in address = {};
  // TLS.
  bool secure = false;
  bool verify = false;
  ZnNameRef verify_host = nullptr;
  void* tls = nullptr;
  uint16_t tls_state = 0;
  ~ZnSocketRecord();
};

std::vector<std::unique_ptr<ZnSocketRecord>>& ZnSocketTable();
// The record of the name (without regard to case), after a time-out check.
ZnSocketRecord* ZnSocketFind(ZnNameRef name);
// Checks the deadlines, sending "socketTimeout", and drops the records
// that have nothing left; the earliest deadline still ahead.
double ZnSocketCheckTimeouts(double now);
// Closes every socket and empties the table (engine shutdown).
void ZnSocketsCloseAll();
uint32_t ZnSocketsCount();
bool ZnSocketsWait(double seconds, const int* extra_descriptors, uint32_t extra_count, uint32_t* r_ready);

// The settings the sockets read (and Znsockettimeout of the engine's
// globals).
extern std::string Zndefaultnetworkinterface;
extern bool Znallowdatagrambroadcasts;
extern std::string Znsslcertificates;
