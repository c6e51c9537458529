// Not in the Windows kernel: processes that a helper process started and
// watches on this process's behalf (an elevated child, which this process
// may neither reap nor signal), reached over a connected Unix socket that
// carries small records, with descriptors passed alongside.
//
// A record is a kind and a value, 8 bytes in the host's byte order (both
// ends run on one machine). The helper reports the child's end with
// kZnRelayExit and its exit code (128 plus the signal when a signal ended
// it); this process asks for a signal with kZnRelayKill.
#pragma once

#include <cstdint>

#include "winapi/kernel.h"

struct ZnRelayRecord {
  uint32_t kind;
  int32_t value;
};

enum : uint32_t {
  kZnRelayExit = 0x45584954,  // "EXIT"
  kZnRelayKill = 0x4b494c4c,  // "KILL"
};

// Sends one record with up to 4 descriptors (SCM_RIGHTS); MSG_NOSIGNAL, so
// a helper that has gone shows as EPIPE. False on any failure.
bool ZnRelaySend(int connection, ZnRelayRecord record, const int* descriptors, int descriptor_count);
// Receives one record, waiting at most the milliseconds (-1: as long as it
// takes). 1: a record, with the descriptors that came with it in
// r_descriptors (at most *x_count, made close-on-exec; *x_count gets how
// many came, the others are closed); 0: none in time; -1: the connection
// ended or failed (or a record came in pieces).
int ZnRelayReceive(int connection, ZnRelayRecord* r_record, int* r_descriptors, int* x_count, int milliseconds);

// A handle over a descriptor that came from another process (taken over).
HANDLE ZnKernelAdoptDescriptor(int fd);
// A process handle for a child that the helper at the other end of the
// connection (taken over) started and watches: WaitForSingleObject and
// GetExitCodeProcess read its end from the connection, TerminateProcess and
// SignalProcess ask the helper for the signal. An ended connection counts
// as the child's end.
HANDLE ZnKernelCreateRelayedProcess(int connection, DWORD process_id);
