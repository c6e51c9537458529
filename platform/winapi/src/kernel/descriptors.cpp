// Handles over descriptors: files, devices, pipes and the standard streams.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <new>

#include "kernel/kernel_object.h"

namespace {

// Offers a Windows-style handle interface on top of POSIX descriptors. ZnKernelWrapDescriptor ties
// a descriptor to a new handle object, ZnKernelDescriptor checks a handle and yields its
// descriptor for the I/O calls, and CloseHandle releases whatever the object's kind holds.
// Failures pass through ZnKernelFail into this per-thread slot, which holds errno values, not
// Windows error codes; the I/O calls do not reset it on success, so it means something only after
// a failure. The standard stream handles are shared by all threads and outlive CloseHandle.
thread_local DWORD t_last_error = 0;

// The standard streams, made on first use and kept for the whole run.
std::mutex g_std_mutex;
// Indexed by descriptor number, 0 to 2, and read or filled only while g_std_mutex is held.
ZnKernelObject* g_std_handles[3] = {};

// Adds O_CLOEXEC to every open, so the descriptor does not leak into programs started later by
// exec.
int RetryOpen(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// write(2) with SIGPIPE held back: a reader that has gone shows as EPIPE,
// as a Windows pipe reports a broken pipe, instead of ending the engine.
ssize_t WriteWithoutSigpipe(int fd, const void* bytes, size_t size) {
  sigset_t pipe_only;
  sigset_t previous;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  // The mask belongs to the calling thread, and a SIGPIPE caused by write goes to that same
  // thread, so other threads are not affected.
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
  ssize_t done;
  do {
    done = write(fd, bytes, size);
  } while (done < 0 && errno == EINTR);
  // The calls below can change errno, so the result of the write is kept here and put back before
  // returning.
  int saved = errno;
  if (done < 0 && saved == EPIPE) {
    // The signal that the failed write raised is pending: take it.
    const struct timespec zero = {0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &zero) == SIGPIPE) {
    }
  }
  // The pending signal has to be taken before this: restoring a mask that lets SIGPIPE through
  // would deliver it at once.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = saved;
  return done;
}

}  // namespace

bool ZnKernelFail() { return ZnKernelFail(errno); }

// The result is always false, so a bool function can record the error and fail in one return
// statement.
bool ZnKernelFail(int error) {
  t_last_error = static_cast<DWORD>(error);
  return false;
}

// Takes over the descriptor even on failure, when it closes it. Callers must not close it
// themselves after a null result.
HANDLE ZnKernelWrapDescriptor(int fd) {
  auto* object = new (std::nothrow) ZnKernelObject;
  if (object == nullptr) {
    close(fd);
    ZnKernelFail(ENOMEM);
    return nullptr;
  }
  object->fd = fd;
  return object;
}

int ZnKernelDescriptor(HANDLE handle) {
  // Descriptor 0 is valid, so only negative values are refused. The error is already recorded on
  // return, and callers just pass the failure on.
  if (handle == nullptr || handle->kind != ZnKernelKind::kDescriptor || handle->fd < 0) {
    ZnKernelFail(EBADF);
    return -1;
  }
  return handle->fd;
}

DWORD GetLastError() { return t_last_error; }

void SetLastError(DWORD error) { t_last_error = error; }

bool CloseHandle(HANDLE handle) {
  if (handle == nullptr) return ZnKernelFail(EBADF);
  // Shared standard stream objects report success but stay open and allocated, because
  // GetStdHandle will hand out the same object again.
  if (handle->borrowed) return true;
  bool ok = true;
  switch (handle->kind) {
    case ZnKernelKind::kDescriptor:
      // A close that EINTR interrupts has still closed the descriptor.
      if (handle->fd >= 0 && close(handle->fd) != 0 && errno != EINTR) ok = ZnKernelFail();
      break;
    case ZnKernelKind::kProcess:
      // The helper of a relayed child sees the connection end; it reaps it.
      if (handle->relay >= 0) {
        // This break skips the adoption and reaping below, which are for children without a relay.
        close(handle->relay);
        break;
      }
      if (!handle->reaped) ZnKernelAdoptOrphan(handle->pid);
      ZnKernelReapOrphans();
      break;
    case ZnKernelKind::kFind:
      if (handle->folder != nullptr) closedir(handle->folder);
      delete[] handle->folder_path;
      break;
    case ZnKernelKind::kMapping:
      if (munmap(handle->view, handle->view_size) != 0) ok = ZnKernelFail();
      break;
  }
  // Reached even when the release above failed, so unless it is borrowed, a handle is gone after
  // CloseHandle whatever the result.
  delete handle;
  return ok;
}

HANDLE CreateFileA(const char* path, DWORD access, DWORD creation) {
  if (path == nullptr || path[0] == '\0') {
    ZnKernelFail(ENOENT);
    return nullptr;
  }
  bool read = (access & GENERIC_READ) != 0;
  bool write = (access & GENERIC_WRITE) != 0;
  if (!read && !write) {
    ZnKernelFail(EINVAL);
    return nullptr;
  }
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (creation) {
    case CREATE_NEW:
      // O_EXCL makes the open fail with EEXIST if the path is already there, and the check and the
      // creation are one atomic step.
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    default:
      ZnKernelFail(EINVAL);
      return nullptr;
  }
  // A device that is a terminal must not become the engine's controlling
  // terminal; a FIFO opened for reading must not wait for a writer here.
  int fd = RetryOpen(path, flags | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    ZnKernelFail();
    return nullptr;
  }
  struct stat status;
  // Opening a directory for reading succeeds on POSIX, so it has to be refused here.
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(fd);
    ZnKernelFail(error);
    return nullptr;
  }
  // Reads and writes wait as they do on Windows.
  int status_flags = fcntl(fd, F_GETFL);
  if (status_flags >= 0) fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK);
  return ZnKernelWrapDescriptor(fd);
}

HANDLE CreateFileMappingA(HANDLE file) {
  int fd = ZnKernelDescriptor(file);
  struct stat status;
  if (fd < 0) return nullptr;
  if (fstat(fd, &status) != 0) {
    ZnKernelFail();
    return nullptr;
  }
  // mmap rejects a length of zero, so an empty file cannot be mapped.
  if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
    ZnKernelFail(EINVAL);
    return nullptr;
  }
  auto size = static_cast<size_t>(status.st_size);
  // The mapping remains valid after the descriptor is closed, so the object keeps no reference to
  // the file handle. Its size is fixed now and does not follow later growth of the file.
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) {
    ZnKernelFail();
    return nullptr;
  }
  auto* mapping = new (std::nothrow) ZnKernelObject;
  if (mapping == nullptr) {
    // No handle owns the view yet, so it would stay mapped for good without this.
    munmap(view, size);
    ZnKernelFail(ENOMEM);
    return nullptr;
  }
  mapping->kind = ZnKernelKind::kMapping;
  mapping->view = view;
  mapping->view_size = size;
  return mapping;
}

// The view was already made by CreateFileMappingA; each call returns the same address. It is valid
// until CloseHandle on the mapping, which unmaps it.
const void* MapViewOfFile(HANDLE mapping, uint64_t* r_size) {
  if (mapping == nullptr || mapping->kind != ZnKernelKind::kMapping) {
    ZnKernelFail(EBADF);
    return nullptr;
  }
  *r_size = mapping->view_size;
  return mapping->view;
}

DWORD GetFileType(HANDLE handle) {
  int fd = ZnKernelDescriptor(handle);
  struct stat status;
  // FILE_TYPE_UNKNOWN therefore covers failures as well as kinds not listed below, such as block
  // devices.
  if (fd < 0 || fstat(fd, &status) != 0) return FILE_TYPE_UNKNOWN;
  if (S_ISREG(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

bool ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* r_read) {
  *r_read = 0;
  int fd = ZnKernelDescriptor(handle);
  if (fd < 0) return false;
  if (size == 0) return true;
  ssize_t done;
  do {
    done = read(fd, buffer, size);
  } while (done < 0 && errno == EINTR);
  // A single read may deliver less than size, and end of file is a success with a count of 0.
  // Callers that need the full amount have to loop.
  if (done < 0) return ZnKernelFail();
  *r_read = static_cast<DWORD>(done);
  return true;
}

bool WriteFile(HANDLE handle, const void* bytes, DWORD size, DWORD* r_written) {
  if (r_written != nullptr) *r_written = 0;
  int fd = ZnKernelDescriptor(handle);
  if (fd < 0) return false;
  const auto* next = static_cast<const unsigned char*>(bytes);
  DWORD remaining = size;
  // Unlike ReadFile, this continues until everything is written. If 60 of 100 bytes go out and the
  // next write fails, the result is false and the count is 60.
  while (remaining > 0) {
    ssize_t done = WriteWithoutSigpipe(fd, next, remaining);
    if (done < 0) return ZnKernelFail();
    // Without progress the loop would never end, so a zero result counts as an I/O error.
    if (done == 0) return ZnKernelFail(EIO);
    next += done;
    remaining -= static_cast<DWORD>(done);
    if (r_written != nullptr) *r_written += static_cast<DWORD>(done);
  }
  return true;
}

bool SetFilePointerEx(HANDLE handle, int64_t distance, int64_t* r_position, DWORD method) {
  int fd = ZnKernelDescriptor(handle);
  if (fd < 0) return false;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return ZnKernelFail(EINVAL);
  // Pipes and terminals have no position, so a pipe fails here with ESPIPE.
  off_t position = lseek(fd, static_cast<off_t>(distance), whence);
  if (position < 0) return ZnKernelFail();
  if (r_position != nullptr) *r_position = static_cast<int64_t>(position);
  return true;
}

bool GetFileSizeEx(HANDLE handle, int64_t* r_size) {
  int fd = ZnKernelDescriptor(handle);
  struct stat status;
  if (fd < 0) return false;
  if (fstat(fd, &status) != 0) return ZnKernelFail();
  *r_size = static_cast<int64_t>(status.st_size);
  return true;
}

bool SetEndOfFile(HANDLE handle) {
  int64_t position = 0;
  if (!SetFilePointerEx(handle, 0, &position, FILE_CURRENT)) return false;
  // The handle was checked inside SetFilePointerEx, so fd can be used directly. In a file of 100
  // bytes, a position of 40 cuts it to 40, and a position of 150 extends it with zeros to 150.
  if (ftruncate(handle->fd, static_cast<off_t>(position)) != 0) return ZnKernelFail();
  return true;
}

bool FlushFileBuffers(HANDLE handle) {
  int fd = ZnKernelDescriptor(handle);
  if (fd < 0) return false;
  // Pipes and terminals have nothing to flush.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return ZnKernelFail();
  return true;
}

HANDLE GetStdHandle(DWORD which) {
  int fd = which == STD_INPUT_HANDLE ? 0 : which == STD_OUTPUT_HANDLE ? 1 : which == STD_ERROR_HANDLE ? 2 : -1;
  if (fd < 0) {
    ZnKernelFail(EINVAL);
    return nullptr;
  }
  // Runs on every call, before the cached object is considered, so a stream closed in the meantime
  // is reported as EBADF.
  if (fcntl(fd, F_GETFD) < 0) {
    ZnKernelFail(EBADF);
    return nullptr;
  }
  // Covers both the test and the creation, so threads asking at the same time get one object.
  std::lock_guard<std::mutex> lock(g_std_mutex);
  if (g_std_handles[fd] == nullptr) {
    auto* object = new (std::nothrow) ZnKernelObject;
    if (object == nullptr) {
      ZnKernelFail(ENOMEM);
      return nullptr;
    }
    object->fd = fd;
    object->borrowed = true;
    g_std_handles[fd] = object;
  }
  return g_std_handles[fd];
}

bool CreatePipe(HANDLE* r_read, HANDLE* r_write) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ZnKernelFail();
  HANDLE read_end = ZnKernelWrapDescriptor(ends[0]);
  HANDLE write_end = ZnKernelWrapDescriptor(ends[1]);
  // A failed wrap has already closed its own descriptor, so only the end that succeeded needs
  // closing. The outputs are not touched on failure.
  if (read_end == nullptr || write_end == nullptr) {
    if (read_end != nullptr) CloseHandle(read_end);
    if (write_end != nullptr) CloseHandle(write_end);
    return ZnKernelFail(ENOMEM);
  }
  *r_read = read_end;
  *r_write = write_end;
  return true;
}

bool PeekNamedPipe(HANDLE handle, DWORD* r_available) {
  *r_available = 0;
  int fd = ZnKernelDescriptor(handle);
  if (fd < 0) return false;
  // Readiness first, then the count: bytes that arrive in between are
  // counted, never taken for the end.
  struct pollfd probe = {fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&probe, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return ZnKernelFail();
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) != 0) return ZnKernelFail();
  // Tested before the hang-up check, so bytes left by a writer that has gone are still reported.
  // After 5 bytes and a close, the result is true with 5; once they are read, it is false with
  // EPIPE.
  if (waiting > 0) {
    *r_available = static_cast<DWORD>(waiting);
    return true;
  }
  // Nothing waits: a stream that is readable all the same (or hung up) is
  // at its end, as a Windows pipe whose writer has gone.
  if (ready > 0 && (probe.revents & (POLLIN | POLLHUP | POLLERR)) != 0) return ZnKernelFail(EPIPE);
  // An open pipe with nothing in it is a success with a count of 0.
  return true;
}
