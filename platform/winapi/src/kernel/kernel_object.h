// The record behind a HANDLE, shared by the files, pipes, processes and
// folder listings of this layer.
#pragma once

#include <dirent.h>
#include <spawn.h>
#include <sys/types.h>

#include <cerrno>

#include "winapi/kernel.h"

enum class ZnKernelKind : unsigned char {
  kDescriptor,  // a file, device, pipe end or standard stream
  kProcess,
  kFind,
  kMapping,
};

struct ZnKernelObject {
  ZnKernelKind kind = ZnKernelKind::kDescriptor;
  int fd = -1;
  // The standard streams belong to the process: closing leaves them open.
  bool borrowed = false;
  // Processes.
  pid_t pid = 0;
  bool reaped = false;
  DWORD exit_code = STILL_ACTIVE;
  // Set by TerminateProcess: the exit code reported once the child is reaped.
  bool terminated = false;
  DWORD terminate_code = 0;
  // A child that a helper watches for this process: the connection to the
  // helper (-1 for a child of this process).
  int relay = -1;
  // Folder listings: the open folder and its path with a trailing "/".
  DIR* folder = nullptr;
  char* folder_path = nullptr;
  // Maps of files: the view and its size.
  void* view = nullptr;
  size_t view_size = 0;
};

// Stores errno as the last error and answers false.
bool ZnKernelFail();
bool ZnKernelFail(int error);
// A new descriptor object over fd (taken over), or null (fd closed).
HANDLE ZnKernelWrapDescriptor(int fd);
// The descriptor of a descriptor object, -1 (EBADF as last error) for others.
int ZnKernelDescriptor(HANDLE handle);
// Reaps the children whose handles were closed while they ran.
void ZnKernelReapOrphans();
// Keeps the pid to be reaped later.
void ZnKernelAdoptOrphan(pid_t pid);
// Starts the attributes of a child process: every signal at its default and
// none blocked in the child, whatever the engine holds.
void ZnKernelInitSpawnAttributes(posix_spawnattr_t* r_attributes);
// Relayed processes (relay.cpp): reads the child's end from the helper
// (waiting when asked), true once it has ended; asks the helper for a
// signal.
bool ZnKernelRelayReap(ZnKernelObject* process, bool wait);
bool ZnKernelRelaySignal(ZnKernelObject* process, int signal);
