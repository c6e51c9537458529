// Records over a connected Unix socket, and the handles of processes that a
// helper watches at its other end.
#include "winapi/relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "kernel/kernel_object.h"

namespace {

// Moves one fixed-size record per message, with up to this many descriptors passed alongside as
// SCM_RIGHTS data. A relayed process is a kernel object whose relay field holds the connection:
// ZnKernelRelayReap reads from it until an exit record or a failed read settles the exit code, and
// ZnKernelRelaySignal writes a kill record to it. The general process functions turn to these two
// whenever relay is not negative.
constexpr int kMostDescriptors = 4;

}  // namespace

bool ZnRelaySend(int connection, ZnRelayRecord record, const int* descriptors, int descriptor_count) {
  if (descriptor_count < 0 || descriptor_count > kMostDescriptors) return ZnKernelFail(EINVAL);
  iovec part = {&record, sizeof record};
  msghdr message = {};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)] = {};
  if (descriptor_count > 0) {
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * static_cast<size_t>(descriptor_count));
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    // The header's length leaves out the trailing padding that msg_controllen includes: for three
    // descriptors on 64-bit Linux, 28 against 32 bytes.
    header->cmsg_len = CMSG_LEN(sizeof(int) * static_cast<size_t>(descriptor_count));
    std::memcpy(CMSG_DATA(header), descriptors, sizeof(int) * static_cast<size_t>(descriptor_count));
  }
  ssize_t sent;
  do {
    // Without MSG_NOSIGNAL a closed peer would raise SIGPIPE and could end the process; with it
    // the call fails with EPIPE.
    sent = sendmsg(connection, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return ZnKernelFail();
  return sent == static_cast<ssize_t>(sizeof record) || ZnKernelFail(EPIPE);
}

// Answers 1 for a record, 0 when the time runs out and -1 on failure. On entry x_count is the room
// in r_descriptors, on return the number stored; it is zeroed first, so a timeout or failure
// reports none. A negative time waits without limit.
int ZnRelayReceive(int connection, ZnRelayRecord* r_record, int* r_descriptors, int* x_count, int milliseconds) {
  int wanted = x_count != nullptr ? *x_count : 0;
  if (x_count != nullptr) *x_count = 0;
  pollfd probe = {connection, POLLIN, 0};
  int ready;
  do {
    ready = poll(&probe, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) {
    ZnKernelFail();
    return -1;
  }
  if (ready == 0) return 0;
  iovec part = {r_record, sizeof *r_record};
  msghdr message = {};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)] = {};
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t received;
  do {
    // Marks the descriptors close-on-exec as they arrive, leaving no gap in which another thread's
    // spawn could inherit them.
    received = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
  } while (received < 0 && errno == EINTR);
  // Whatever descriptors came are taken, or closed when not wanted.
  int taken = 0;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    // The length includes the header: on 64-bit Linux, (24 - 16) / 4 = 2 descriptors.
    size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
      if (taken < wanted && received == static_cast<ssize_t>(sizeof *r_record)) {
        r_descriptors[taken++] = fd;
      } else {
        close(fd);
      }
    }
  }
  // A closed connection reads as 0 bytes and is reported as EPIPE, like a short record.
  if (received != static_cast<ssize_t>(sizeof *r_record)) {
    for (int i = 0; i < taken; ++i) close(r_descriptors[i]);
    ZnKernelFail(received < 0 ? errno : EPIPE);
    return -1;
  }
  if (x_count != nullptr) *x_count = taken;
  return 1;
}

HANDLE ZnKernelAdoptDescriptor(int fd) {
  if (fd < 0) {
    ZnKernelFail(EBADF);
    return nullptr;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return ZnKernelWrapDescriptor(fd);
}

// Takes the connection over, closing it even when there is no memory, so the caller must not close
// it after either outcome.
HANDLE ZnKernelCreateRelayedProcess(int connection, DWORD process_id) {
  auto* process = new (std::nothrow) ZnKernelObject;
  if (process == nullptr) {
    close(connection);
    ZnKernelFail(ENOMEM);
    return nullptr;
  }
  process->kind = ZnKernelKind::kProcess;
  process->pid = static_cast<pid_t>(process_id);
  process->relay = connection;
  return process;
}

bool ZnKernelRelayReap(ZnKernelObject* process, bool wait) {
  for (;;) {
    ZnRelayRecord record = {};
    int answer = ZnRelayReceive(process->relay, &record, nullptr, nullptr, wait ? -1 : 0);
    if (answer == 0) return false;
    if (answer < 0) {
      // The helper has gone: so has what it watched, as far as anyone here
      // can tell; its status is lost.
      process->exit_code = 0;
    } else if (record.kind == kZnRelayExit) {
      process->exit_code = static_cast<DWORD>(record.value);
    } else {
      // Other kinds of record are dropped; without waiting, the loop goes on until the queue is
      // empty or the exit turns up.
      continue;
    }
    process->reaped = true;
    if (process->terminated) process->exit_code = process->terminate_code;
    return true;
  }
}

bool ZnKernelRelaySignal(ZnKernelObject* process, int signal) {
  // True means that the request was sent, not that the signal has reached the process.
  return ZnRelaySend(process->relay, {kZnRelayKill, signal}, nullptr, 0);
}
