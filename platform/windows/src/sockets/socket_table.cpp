// The socket table and what happens on its sockets: readiness handled as
// the wait of the screen finds it, reads and writes queued and completed,
// connections accepted, datagrams received, closes reported and deadlines
// checked. Everything here runs on the main thread.
#include "sockets/socket_table.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "sockets/socket_internal.h"
#include "sockets/tls.h"

// Moves bytes between the table's descriptors and the messages of the sockets' owners.
// ZnSocketsWait polls the open descriptors and passes readiness to ZnSocketHandleRead and
// ZnSocketHandleWrite, which fill a record's input or drain its write queue and announce results
// through ZnSocketQueue. The table owns the records, and a closed one leaves it in
// ZnSocketCheckTimeouts. ZnSocketFind and ZnSocketsCount run that check too, so a pointer to a
// record that may be closed must not be kept across them; hold its serial and use
// ZnSocketFindBySerial instead.
std::string Zndefaultnetworkinterface;
bool Znallowdatagrambroadcasts = false;
std::string Znsslcertificates;

namespace {

// The main loop's longest wait.
constexpr double kLongestWait = 60;

// Records are held by pointer, so their addresses survive growth of the vector; erasing an entry
// destroys the record and with it closes an unshared descriptor.
std::vector<std::unique_ptr<ZnSocketRecord>> g_table;

ZnValueRef NameValue(ZnSocketRecord& socket) { return ZnNameGetString(socket.name); }

// Takes in what the peer sent that nobody will read: a descriptor closed
// with unread input resets the connection, and the reset throws away what
// it still had to send (a TLS server's session tickets, which a client that
// only writes never reads, would cost the end of its data).
void DiscardUnreadInput(int fd) {
  char buffer[16384];
  // At most 64 reads of 16384 bytes, 1 MiB in all, so a peer that keeps sending cannot hold the
  // main thread here.
  for (int round = 0; round < 64; ++round) {
    if (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
  }
}

}  // namespace

// A request owns a reference to its message name, given back when the request leaves its queue and
// is destroyed.
ZnSocketReadRequest::~ZnSocketReadRequest() { ZnValueRelease(message); }
ZnSocketWriteRequest::~ZnSocketWriteRequest() { ZnValueRelease(message); }

// The TLS session goes first because it works on the descriptor closed below. A shared datagram
// peer leaves the descriptor alone: it belongs to the socket that received the datagram.
ZnSocketRecord::~ZnSocketRecord() {
  ZnSocketTLSFree(*this);
  if (fd >= 0 && !shared) {
    DiscardUnreadInput(fd);
    close(fd);
  }
  ZnValueRelease(name);
  ZnValueRelease(message);
  ZnValueRelease(verify_host);
}

std::vector<std::unique_ptr<ZnSocketRecord>>& ZnSocketTable() { return g_table; }

double ZnSocketNow() { return ZnSTimeGetCurrent(); }

void ZnSocketQueue(ZnObjectBase* target, ZnNameRef message, bool timed, ZnValueRef first, ZnValueRef second,
                   ZnValueRef third) {
  if (target == nullptr || message == nullptr || Znscreen == nullptr) return;
  ZnMessageParameter* parameters = nullptr;
  for (ZnValueRef value : {first, second, third}) {
    // The first null ends the list, so a value after a null one would not be sent.
    if (value == nullptr) break;
    if (!ZnMessageParameterAppend(&parameters, value)) {
      ZnWin32DropPendingError();
      ZnMessageParametersFree(parameters);
      return;
    }
  }
  // Results of reads run in time order with the other timed messages; the
  // rest as soon as possible.
  if (!Znscreen->PendingMessages().AddMessageAt(target, message, timed ? ZnSocketNow() : 0, parameters, nullptr)) {
    // The queue did not take the message, so the parameter list is still ours to free.
    ZnWin32DropPendingError();
    ZnMessageParametersFree(parameters);
  }
}

// Null on failure, with the pending error dropped; otherwise the caller owns the data and releases
// it.
ZnDataRef ZnSocketMakeData(const std::string& bytes) {
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data)) {
    ZnWin32DropPendingError();
    return nullptr;
  }
  return data;
}

// Only records the error. ZnSocketReportClosed is what closes the socket and tells the owner.
void ZnSocketSetError(ZnSocketRecord& socket, const std::string& text) {
  socket.has_error = true;
  socket.error = text;
}

// The format must take exactly one int, and the text is cut at 63 characters.
void ZnSocketSetErrorNumber(ZnSocketRecord& socket, const char* format, int number) {
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  ZnSocketSetError(socket, text);
}

// Drops unsent writes without their messages but keeps the buffered input, which can still be
// read. The descriptor number stays taken until the record is destroyed. A second call finds open
// false and does nothing more.
void ZnSocketCloseDescriptor(ZnSocketRecord& socket) {
  socket.writes.clear();
  if (socket.open) {
    // Must come before the shutdown below, since the closing alert of TLS still has to go out
    // through the descriptor.
    if (socket.secure) ZnSocketTLSShutdown(socket);
    if (!socket.shared) {
      DiscardUnreadInput(socket.fd);
      shutdown(socket.fd, SHUT_RDWR);
    }
  }
  socket.open = false;
}

// Closes first, then decides what to tell. A busy socket tells nothing, an error takes the place
// of the close message, and a plain close is told only when no input is left. With 10 unread bytes
// nothing is sent here; ZnSocketTellClosedWhenDrained sends it once a read has taken them.
void ZnSocketReportClosed(ZnSocketRecord& socket) {
  ZnSocketCloseDescriptor(socket);
  if (socket.busy) return;
  ZnValueRef name = NameValue(socket);
  if (socket.has_error) {
    ZnStringRef text = nullptr;
    if (ZnWin32StringFromUtf8(socket.error.c_str(), &text)) {
      ZnSocketQueue(socket.owner.Get(), ZnNAME("socketError"), false, name, text, nullptr);
      ZnValueRelease(text);
    }
  } else if (socket.input.empty() && !socket.closed_reported) {
    // Buffered input is read first; the close is told after it.
    socket.closed_reported = true;
    ZnSocketQueue(socket.owner.Get(), ZnNAME("socketClosed"), false, name, nullptr, nullptr);
  }
  socket.activity = true;
}

// Hands the first request its bytes when it is satisfied: its data, else
// null (nothing taken). Tells the close once the input has gone.
ZnDataRef ZnSocketTakeFirstRead(ZnSocketRecord& socket, bool* r_eof) {
  *r_eof = false;
  if (socket.reads.empty()) return nullptr;
  ZnSocketReadRequest& request = *socket.reads.front();
  ZnSocketReadTake take;
  if (!ZnSocketReadSatisfied(request.rule, socket.input, socket.open, socket.has_error, &take)) return nullptr;
  ZnDataRef data = ZnSocketMakeData(socket.input.substr(0, take.handed));
  // The input is cut only after the data exists, so a failed creation loses no bytes and the
  // request stays queued.
  if (data == nullptr) return nullptr;
  socket.input.erase(0, take.consumed);
  *r_eof = take.eof;
  return data;
}

// The second place that can send the close, for sockets that still held input when they closed. It
// shares closed_reported with ZnSocketReportClosed, so only one of them sends it.
void ZnSocketTellClosedWhenDrained(ZnSocketRecord& socket) {
  if (socket.input.empty() && !socket.open && !socket.has_error && !socket.closed_reported) {
    socket.closed_reported = true;
    ZnSocketQueue(socket.owner.Get(), ZnNAME("socketClosed"), false, NameValue(socket), nullptr, nullptr);
  }
}

// Serves requests strictly in queue order until the first one that is not satisfied; one arrival
// can complete several. While the socket is busy the queue is left untouched.
void ZnSocketProcessReads(ZnSocketRecord& socket) {
  if (socket.busy) return;
  for (;;) {
    bool eof = false;
    ZnDataRef data = ZnSocketTakeFirstRead(socket, &eof);
    if (data == nullptr) break;
    // Taken off the queue but kept alive for this round, because its requester and message name
    // are still needed for the message below.
    std::unique_ptr<ZnSocketReadRequest> request = std::move(socket.reads.front());
    socket.reads.pop_front();
    if (eof) ZnEngineScriptSetResult(ZnSTR("eof"));
    ZnSocketQueue(request->requester.Get(), request->message, true, NameValue(socket), data, nullptr);
    ZnValueRelease(data);
    ZnSocketTellClosedWhenDrained(socket);
  }
  // Set even when no request was satisfied: if the socket is still open, the next ZnSocketsWait
  // polls it without sleeping.
  socket.activity = true;
}

namespace {

// The port arrives in network order; without ntohs, port 80 would read as 20480 on a little-endian
// machine.
bool MakeSenderName(const sockaddr_in& from, std::string* r_name) {
  char address[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &from.sin_addr, address, sizeof address) == nullptr) return false;
  *r_name = std::string(address) + ":" + std::to_string(ntohs(from.sin_port));
  return true;
}

void HandleDatagram(ZnSocketRecord& socket) {
  int waiting = 0;
  if (ioctl(socket.fd, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
  // FIONREAD gives the size of the next datagram on Linux, so 512 waiting bytes get a buffer of
  // 513. The extra byte keeps the buffer from being empty when the size is 0.
  std::string bytes(static_cast<size_t>(waiting) + 1, '\0');
  sockaddr_in from = {};
  socklen_t size = sizeof from;
  ssize_t got = recvfrom(socket.fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
  if (got < 0) {
    // Nothing to read after all, or an interrupted call: the socket stays open and a later wait
    // tries again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
    ZnSocketSetErrorNumber(socket, "Error %d on socket", errno);
    ZnSocketReportClosed(socket);
    return;
  }
  bytes.resize(static_cast<size_t>(got));
  ZnObjectBase* owner = socket.owner.Get();
  // Checked after the datagram was received: it is dropped here, where leaving it in the
  // descriptor would wake every poll.
  if (socket.message == nullptr || owner == nullptr) return;
  std::string sender;
  if (!MakeSenderName(from, &sender)) return;
  ZnNameRef sender_name = ZnSocketMakeName(sender);
  if (sender_name == nullptr) return;
  // ZnSocketFind may erase closed records from the table, but this socket is open and so stays
  // valid. A socket that is not accepting gets no peer record and still sends its message.
  if (socket.accepting && ZnSocketFind(sender_name) == nullptr) {
    // A new sender: a peer that answers it through this socket.
    auto peer = std::make_unique<ZnSocketRecord>();
    // The peer keeps its own reference, since the one held here is released at the end.
    peer->name = ZnValueRetain(sender_name);
    peer->owner.Set(owner);
    peer->datagram = true;
    peer->shared = true;
    peer->connected = true;
    peer->open = true;
    peer->fd = socket.fd;
    peer->peer = from;
    peer->serial = ZnSocketNextSerial();
    g_table.push_back(std::move(peer));
  }
  ZnDataRef data = ZnSocketMakeData(bytes);
  if (data != nullptr)
    ZnSocketQueue(owner, socket.message, true, ZnNameGetString(sender_name), data, NameValue(socket));
  ZnValueRelease(data);
  ZnValueRelease(sender_name);
}

}  // namespace

void ZnSocketHandleAccept(ZnSocketRecord& listener) {
  sockaddr_in from = {};
  socklen_t size = sizeof from;
  int fd = accept4(listener.fd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  // A failed accept is not reported; the listener stays open and is polled again.
  if (fd < 0) return;
  ZnObjectBase* owner = listener.owner.Get();
  char address[INET_ADDRSTRLEN] = {};
  // Without an owner nobody could be told of the connection, so it is closed at once.
  if (owner == nullptr || inet_ntop(AF_INET, &from.sin_addr, address, sizeof address) == nullptr) {
    close(fd);
    return;
  }
  // Named after the peer's address and the new descriptor (not the peer's
  // port): descriptors stay taken while their records live, so the names
  // are unique.
  ZnNameRef name = ZnSocketMakeName(std::string(address) + ":" + std::to_string(fd));
  if (name == nullptr) {
    close(fd);
    return;
  }
  auto socket = std::make_unique<ZnSocketRecord>();
  // The record takes over the reference, which is why this function does not release the name.
  socket->name = name;
  socket->owner.Set(owner);
  socket->fd = fd;
  socket->open = true;
  socket->connected = true;
  socket->connection_deadline = ZnSocketNow() + Znsockettimeout;
  socket->serial = ZnSocketNextSerial();
  ZnSocketRecord* added = socket.get();
  g_table.push_back(std::move(socket));
  ZnSocketQueue(owner, listener.message, false, ZnNameGetString(added->name), NameValue(listener), nullptr);
  // One connection is accepted per call. The flag makes the next wait poll without sleeping, so
  // others in the backlog follow quickly.
  listener.activity = true;
}

void ZnSocketHandleRead(ZnSocketRecord& socket) {
  if (socket.datagram && socket.open) {
    // A shared peer never reads: its datagrams arrive through the socket whose descriptor it
    // borrows.
    if (!socket.shared) HandleDatagram(socket);
    return;
  }
  if (socket.accepting) {
    if (socket.open) ZnSocketHandleAccept(socket);
    socket.activity = true;
    return;
  }
  if (socket.open) {
    int waiting = 0;
    // At least one byte is asked for, because a read that returns 0 is how the end of the peer's
    // data shows itself.
    if (ioctl(socket.fd, FIONREAD, &waiting) != 0 || waiting < 1) waiting = 1;
    // For TLS the waiting count is of encrypted bytes and does not tell how much plain text there
    // is, so a fixed size is used.
    size_t amount = socket.secure ? 65536 : static_cast<size_t>(waiting);
    size_t buffered = socket.input.size();
    // The buffer is grown so that the read lands directly behind the buffered input, then cut to
    // what came. With 100 buffered, 50 asked for and 20 received, it goes to 150 and back to 120.
    socket.input.resize(buffered + amount);
    int error = 0;
    long got = socket.secure ? ZnSocketTLSRead(socket, &socket.input[buffered], amount, &error)
                             : recv(socket.fd, &socket.input[buffered], amount, 0);
    if (!socket.secure && got < 0) error = errno;
    socket.input.resize(buffered + (got > 0 ? static_cast<size_t>(got) : 0));
    if (got > 0) {
      // Each arrival renews the deadline of the first read, so the time-out measures silence and
      // not the length of the whole transfer.
      if (!socket.reads.empty()) socket.reads.front()->deadline = ZnSocketNow() + Znsockettimeout;
    } else if (!socket.read_pending) {
      // Reached only when the read was not forced by read_pending: a forced one may simply find
      // nothing yet, which must not close the socket.
      if (got == 0) {
        ZnSocketReportClosed(socket);
      } else if (socket.secure) {
        // EAGAIN also covers a handshake still waiting for the peer, so it is no failure.
        if (error != EAGAIN) {
          ZnSocketSetError(socket, ZnSocketTLSErrorText());
          ZnSocketReportClosed(socket);
        }
      } else if (error != EAGAIN && error != EWOULDBLOCK && error != ENOTCONN && error != EINTR) {
        ZnSocketSetErrorNumber(socket, "Error %d reading socket", error);
        ZnSocketReportClosed(socket);
      }
    }
  }
  // ZnSocketsWait repeats its first loop while a record has this flag, so it is cleared whatever
  // the read brought.
  socket.read_pending = false;
  // Runs for a closed socket as well, so that queued reads can still use the buffered input.
  ZnSocketProcessReads(socket);
}

void ZnSocketHandleWrite(ZnSocketRecord& socket) {
  // The first call on an unconnected socket means the connection is made. Its message is sent once
  // and given up; a listener keeps its own, which it needs for each new connection.
  if (!socket.connected && socket.message != nullptr && !socket.accepting) {
    ZnSocketQueue(socket.owner.Get(), socket.message, false, NameValue(socket), nullptr, nullptr);
    socket.activity = true;
    ZnValueRelease(socket.message);
    // Without this the destructor would release the name a second time.
    socket.message = nullptr;
  }
  socket.connected = true;
  while (socket.open && !socket.writes.empty()) {
    ZnSocketWriteRequest& request = *socket.writes.front();
    size_t left = request.bytes.size() - request.sent;
    int error = 0;
    long sent = 0;
    // An empty write skips the send and completes at once, with its message.
    if (left > 0) {
      sent = socket.secure ? ZnSocketTLSWrite(socket, request.bytes.data() + request.sent, left, &error)
                           : send(socket.fd, request.bytes.data() + request.sent, left, MSG_NOSIGNAL);
      if (!socket.secure && sent < 0) error = errno;
    }
    if (sent < 0) {
      // The request stays at the front with bytes and sent unchanged, and POLLOUT brings us back.
      // TLS depends on this, as a repeated SSL_write must present the same data.
      if (error == EAGAIN || error == EWOULDBLOCK || error == ENOTCONN || error == EINTR) break;
      if (socket.secure) {
        ZnSocketSetError(socket, ZnSocketTLSErrorText());
      } else {
        ZnSocketSetErrorNumber(socket, "Error %d on socket", error);
      }
      ZnSocketReportClosed(socket);
      // The report has cleared the write queue, so request no longer exists and must not be
      // touched.
      return;
    }
    request.sent += static_cast<size_t>(sent);
    request.deadline = ZnSocketNow() + Znsockettimeout;
    // A partial send waits for the next readiness: with 300 of 1000 bytes out, the next call
    // starts at offset 300.
    if (request.sent < request.bytes.size()) break;
    // A blocking writer takes its own request off the queue.
    if (request.message == nullptr) break;
    std::unique_ptr<ZnSocketWriteRequest> done = std::move(socket.writes.front());
    socket.writes.pop_front();
    ZnSocketQueue(done->requester.Get(), done->message, false, NameValue(socket), nullptr, nullptr);
    socket.activity = true;
  }
  if (socket.closing && socket.writes.empty() && socket.open) {
    // The last write of a closed socket is out: it closes quietly.
    socket.busy = true;
    ZnSocketReportClosed(socket);
  }
}

// The check comes first so that a closed, fully read socket no longer answers to its name. It can
// also queue time-out messages.
ZnSocketRecord* ZnSocketFind(ZnNameRef name) {
  ZnSocketCheckTimeouts(ZnSocketNow());
  for (const auto& socket : g_table)
    if (ZnNameIsEqualToCaseless(socket->name, name)) return socket.get();
  return nullptr;
}

// Null when the record has gone. It runs no time-out check, so the lookup itself removes nothing.
ZnSocketRecord* ZnSocketFindBySerial(uint64_t serial) {
  for (const auto& socket : g_table)
    if (socket->serial == serial) return socket.get();
  return nullptr;
}

double ZnSocketCheckTimeouts(double now) {
  double earliest = now + kLongestWait;
  for (size_t i = 0; i < g_table.size();) {
    ZnSocketRecord& socket = *g_table[i];
    bool resolving = socket.resolve_state == ZnResolveState::kResolving;
    // A closed record stays while a blocking operation uses it, while input is unread, or while
    // its name is being resolved.
    if (!socket.busy && !socket.open && socket.input.empty() && !resolving) {
      // The index is not advanced, because the next record moves into this place.
      g_table.erase(g_table.begin() + static_cast<long>(i));
      continue;
    }
    ZnSocketReadRequest* read = socket.reads.empty() ? nullptr : socket.reads.front().get();
    ZnSocketWriteRequest* write = socket.writes.empty() ? nullptr : socket.writes.front().get();
    if (!socket.busy && !socket.accepting) {
      // Only the front request of each queue counts; those behind it are not timed until they
      // reach the front.
      bool late = (!socket.connected && now > socket.connection_deadline) || (read != nullptr && now > read->deadline) ||
                  (write != nullptr && now > write->deadline);
      if (late) {
        // The request stays queued and its deadline moves on, so the message repeats once per
        // period and not at each check. With a time-out of 10, a read due at 100 and found late at
        // 101 is next due at 111.
        double renewed = now + Znsockettimeout;
        if (!socket.connected) socket.connection_deadline = renewed;
        if (read != nullptr) read->deadline = renewed;
        if (write != nullptr) write->deadline = renewed;
        ZnSocketQueue(socket.owner.Get(), ZnNAME("socketTimeout"), false, NameValue(socket), nullptr, nullptr);
      }
    }
    if (!socket.connected && !socket.accepting && socket.connection_deadline < earliest)
      earliest = socket.connection_deadline;
    if (read != nullptr && read->deadline < earliest) earliest = read->deadline;
    if (write != nullptr && write->deadline < earliest) earliest = write->deadline;
    ++i;
  }
  return earliest;
}

void ZnSocketsCloseAll() {
  while (!g_table.empty()) {
    // The destructor alone would free the TLS session without its closing alert. No messages are
    // sent to the owners here.
    ZnSocketCloseDescriptor(*g_table.back());
    g_table.pop_back();
  }
}

// Closed sockets with unread input, listeners and shared datagram peers count too.
uint32_t ZnSocketsCount() {
  ZnSocketCheckTimeouts(ZnSocketNow());
  return static_cast<uint32_t>(g_table.size());
}

// True when a socket had an event; the extra descriptors are reported only through r_ready, one
// bit each.
bool ZnSocketsWait(double seconds, const int* extra_descriptors, uint32_t extra_count, uint32_t* r_ready) {
  *r_ready = 0;
  // Reads forced without a window come first.
  for (bool again = true; again;) {
    again = false;
    for (const auto& socket : g_table) {
      if (!socket->read_pending) continue;
      ZnSocketHandleRead(*socket);
      again = true;
      // The handler may have changed the table, which ends the life of this iterator, so the
      // search starts again.
      break;
    }
  }
  double now = ZnSocketNow();
  double earliest = ZnSocketCheckTimeouts(now);
  // Sleeps no longer than the nearest deadline: with now at 100, a deadline at 103 and 10 seconds
  // asked for, it waits 3.
  if (earliest - now < seconds) seconds = earliest - now > 0 ? earliest - now : 0;

  std::vector<pollfd> probes;
  std::vector<uint64_t> serials;
  // r_ready has 32 bits, so further descriptors are not polled.
  uint32_t extras = extra_count < 32 ? extra_count : 32;
  for (uint32_t i = 0; i < extras; ++i) probes.push_back({extra_descriptors[i], POLLIN, 0});
  for (const auto& socket : g_table) {
    if (!socket->open || socket->resolve_state == ZnResolveState::kResolving ||
        socket->resolve_state == ZnResolveState::kFailed)
      continue;
    short events = 0;
    // A closing socket is no longer read; it only sends what is still queued.
    if ((socket->connected && !socket->closing && !socket->shared) || socket->accepting) events |= POLLIN;
    // Asked for only while connecting or with data to send: an idle socket is nearly always
    // writable and would end each wait at once.
    if (!socket->accepting && (!socket->connected || !socket->writes.empty())) events |= POLLOUT;
    if (socket->shared) continue;
    if (socket->activity) {
      socket->activity = false;
      seconds = 0;
    }
    // Both lists grow together, so serials[k] belongs to probes[extras + k]; a record skipped must
    // be skipped in both.
    probes.push_back({socket->fd, events, 0});
    serials.push_back(socket->serial);
  }
  // Rounded up, since 0.0004 seconds cut to 0 milliseconds would make the loop spin until the
  // deadline. Negative times become 0, because poll takes a negative one as endless.
  double milliseconds = seconds > 0 ? std::ceil(seconds * 1000.0) : 0.0;
  int timeout = milliseconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
  int ready = poll(probes.data(), probes.size(), timeout);
  bool handled = false;
  if (ready > 0) {
    for (uint32_t i = 0; i < extras; ++i)
      if (probes[i].fd >= 0 && (probes[i].revents & (POLLIN | POLLHUP)) != 0) *r_ready |= 1u << i;
    for (size_t k = 0; k < serials.size(); ++k) {
      short revents = probes[extras + k].revents;
      if (revents == 0) continue;
      // A handler may have dropped or added records: find it again.
      ZnSocketRecord* socket = ZnSocketFindBySerial(serials[k]);
      if (socket == nullptr) continue;
      handled = true;
      // With POLLIN also set, the read path runs instead, so data that arrived before the error is
      // not lost.
      if ((revents & POLLERR) != 0 && (revents & POLLIN) == 0) {
        // The socket's own error (a refused connection, a reset), as the
        // event of a failed operation carries it. A blocking read or write
        // on the socket stops with its text: left alone, the error would
        // wake every wait at once until the operation timed out.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
          ZnSocketSetErrorNumber(*socket, "Error %d on socket", error);
        } else {
          ZnSocketSetError(*socket, "select error");
        }
        ZnSocketReportClosed(*socket);
        continue;
      }
      if ((revents & (POLLIN | POLLHUP)) != 0) ZnSocketHandleRead(*socket);
      // The read may have dropped or closed the record, so it is looked up and tested again before
      // writing.
      socket = ZnSocketFindBySerial(serials[k]);
      if (socket != nullptr && socket->open && (revents & POLLOUT) != 0) ZnSocketHandleWrite(*socket);
    }
  }
  // Drops the records that the handlers closed and reports deadlines that passed during the poll.
  ZnSocketCheckTimeouts(ZnSocketNow());
  return handled;
}
