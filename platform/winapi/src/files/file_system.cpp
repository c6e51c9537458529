// Files and folders over POSIX: see winapi/file_system.h.
#include "winapi/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kernel/kernel_object.h"

namespace {

// Serves Win32-style file and folder calls from POSIX ones. Failures go through ZnKernelFail,
// whose result the bool functions return as false, while the DWORD functions return 0 or
// INVALID_FILE_ATTRIBUTES after it. A listing lives in a kernel object that holds the open folder
// and its path: FindFirstFileA makes it and reads the first entry, FindNextFileA reads on, and
// FindClose ends it. Both readers go through NextEntry and FillFindData, which share StatusOf and
// AttributesOf with GetFileAttributesA, so a listing and a direct query describe an entry alike.
// Text results leave through CopyOut.
constexpr size_t kPathBytes = 4096;

// Counts in units of 100 ns: 2 s and 500 ns make 20000000 + 5 = 20000005 intervals before the
// epoch is added.
FILETIME FileTimeOf(const struct timespec& time) {
  // Times before 1601 cannot be told: they count as its start.
  int64_t intervals = static_cast<int64_t>(time.tv_sec) * 10000000 + time.tv_nsec / 100;
  // The sum stays signed so that a time before the FILETIME epoch shows up as negative; unsigned
  // it would wrap to a date far in the future.
  int64_t value = intervals + static_cast<int64_t>(kZnFileTimeUnixEpoch);
  FILETIME result;
  result.value = value > 0 ? static_cast<uint64_t>(value) : 0;
  return result;
}

// The status is the link target's where there is one, so a link to a folder gets both the
// directory and the reparse point flag. Read-only means that no one has a write bit: 0444 is
// read-only, 0644 is not. FILE_ATTRIBUTE_NORMAL stands alone, set when no other flag applies.
DWORD AttributesOf(const struct stat& status, bool link) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((status.st_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  if (link) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return attributes;
}

// The entry's status through a link (link set), or of a dangling link
// itself. False when there is no entry.
bool StatusOf(const char* path, struct stat* r_status, bool* r_link) {
  struct stat own;
  if (lstat(path, &own) != 0) return ZnKernelFail();
  *r_link = S_ISLNK(own.st_mode);
  // stat follows the link, and when it succeeds r_status already describes the target. When it
  // fails the link dangles, and the link's own status is used below.
  if (*r_link && stat(path, r_status) == 0) return true;
  *r_status = own;
  // A dangling link is passed off as a regular file with the link's permission bits, so callers
  // that test the type see neither a folder nor an unknown kind.
  if (*r_link) r_status->st_mode = S_IFREG | (own.st_mode & 07777);
  return true;
}

// The birth time where the file system gives one.
struct timespec CreationTime(const char* path, const struct stat& status) {
  struct statx extended;
  // statx can succeed without a birth time, so the returned mask has to be checked as well.
  // Otherwise the time of the last status change stands in.
  if (statx(AT_FDCWD, path, 0, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0)
    return {static_cast<time_t>(extended.stx_btime.tv_sec), static_cast<long>(extended.stx_btime.tv_nsec)};
  return status.st_ctim;
}

// Fills the record for one name of the open folder. False means that the joined path does not fit
// the local buffer, and NextEntry then goes on to the following entry.
bool FillFindData(ZnKernelObject* find, const char* name, WIN32_FIND_DATAA* r_data) {
  *r_data = WIN32_FIND_DATAA{};
  size_t name_length = std::strlen(name);
  if (name_length >= kZnMaximumFileNameBytes) name_length = kZnMaximumFileNameBytes - 1;
  std::memcpy(r_data->name, name, name_length);
  size_t folder_length = std::strlen(find->folder_path);
  char path[kPathBytes];
  // The extra byte is for the terminating zero. No separator is counted, because folder_path
  // already ends in "/".
  if (folder_length + name_length + 1 > sizeof path) return false;
  std::memcpy(path, find->folder_path, folder_length);
  std::memcpy(path + folder_length, name, name_length + 1);
  struct stat status;
  bool link = false;
  // An entry that went away meanwhile is listed with what is known: its name.
  if (!StatusOf(path, &status, &link)) {
    r_data->attributes = FILE_ATTRIBUTE_NORMAL;
    return true;
  }
  r_data->attributes = AttributesOf(status, link);
  // Folders report size 0, not the size the file system keeps for the folder itself.
  r_data->size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  r_data->creation_time = FileTimeOf(CreationTime(path, status));
  r_data->last_access_time = FileTimeOf(status.st_atim);
  r_data->last_write_time = FileTimeOf(status.st_mtim);
  return true;
}

// The next entry of the open folder into r_data; false at the end.
bool NextEntry(ZnKernelObject* find, WIN32_FIND_DATAA* r_data) {
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end.
    // Clearing it first is what tells the two apart.
    errno = 0;
    struct dirent* entry = readdir(find->folder);
    if (entry == nullptr) return ZnKernelFail(errno != 0 ? errno : ERROR_NO_MORE_FILES);
    if (FillFindData(find, entry->d_name, r_data)) return true;
  }
}

// The result tells success from a short buffer. For "/tmp/" a size of 6 copies the text and
// returns 5, the length without its zero; a size of 5 leaves the buffer untouched and returns 6,
// the size needed.
DWORD CopyOut(const char* text, DWORD size, char* buffer) {
  size_t length = std::strlen(text);
  if (length + 1 > size) return static_cast<DWORD>(length + 1);
  std::memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}

// Copies the file's bytes to a new file at to (which must not exist).
bool CopyFileContents(const char* from, const char* to, bool write_through) {
  int source = open(from, O_RDONLY | O_CLOEXEC);
  if (source < 0) return ZnKernelFail();
  struct stat status;
  if (fstat(source, &status) != 0) {
    // close may change errno, so the cause is saved before it.
    int error = errno;
    close(source);
    return ZnKernelFail(error);
  }
  // Folders are not copied from one file system to another.
  if (!S_ISREG(status.st_mode)) {
    close(source);
    return ZnKernelFail(EXDEV);
  }
  // O_EXCL makes an existing target an error. It also means that the file removed after a failure
  // further down is one this call created. The permission bits are the source's, less the
  // process's umask.
  int target = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
  if (target < 0) {
    int error = errno;
    close(source);
    return ZnKernelFail(error);
  }
  char buffer[65536];
  bool ok = true;
  // Covers a write that returns 0, which sets no errno.
  int error = EIO;
  for (;;) {
    ssize_t got = read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      if (!ok) error = errno;
      break;
    }
    // write may take fewer bytes than offered. If 40000 of 65536 go out, the next turn starts at
    // offset 40000 with the remaining 25536.
    for (ssize_t done = 0; ok && done < got;) {
      ssize_t put = write(target, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        if (put < 0) error = errno;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  if (ok && write_through && fsync(target) != 0) {
    ok = false;
    error = errno;
  }
  // close can report a write error that was held back until then, so it counts as a failure of the
  // copy. An earlier error is kept in preference to this one.
  if (close(target) != 0 && ok) {
    ok = false;
    error = errno;
  }
  close(source);
  if (!ok) {
    // A partial copy is not left behind under the target's name.
    unlink(to);
    return ZnKernelFail(error);
  }
  return true;
}

}  // namespace

DWORD GetFileAttributesA(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    ZnKernelFail(ENOENT);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat status;
  bool link = false;
  if (!StatusOf(path, &status, &link)) return INVALID_FILE_ATTRIBUTES;
  return AttributesOf(status, link);
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* r_data) {
  size_t length = pattern != nullptr ? std::strlen(pattern) : 0;
  if (length < 2 || pattern[length - 1] != '*' || pattern[length - 2] != '/') {
    ZnKernelFail(EINVAL);
    return nullptr;
  }
  auto* find = new (std::nothrow) ZnKernelObject;
  char* folder_path = new (std::nothrow) char[length];
  // Both allocations are tried before the check; deleting a null pointer does nothing, so one
  // branch handles either failure.
  if (find == nullptr || folder_path == nullptr) {
    delete find;
    delete[] folder_path;
    ZnKernelFail(ENOMEM);
    return nullptr;
  }
  // The folder with its "/", without the "*".
  std::memcpy(folder_path, pattern, length - 1);
  folder_path[length - 1] = '\0';
  find->kind = ZnKernelKind::kFind;
  find->folder_path = folder_path;
  find->folder = opendir(folder_path);
  if (find->folder == nullptr || !NextEntry(find, r_data)) {
    // The error is picked up before CloseHandle, which could overwrite it, and set again
    // afterwards. opendir leaves its cause in errno, while NextEntry has already recorded its own
    // as the last error.
    DWORD error = find->folder == nullptr ? static_cast<DWORD>(errno) : GetLastError();
    CloseHandle(find);
    SetLastError(error);
    return nullptr;
  }
  return find;
}

bool FindNextFileA(HANDLE find, WIN32_FIND_DATAA* r_data) {
  if (find == nullptr || find->kind != ZnKernelKind::kFind || find->folder == nullptr) return ZnKernelFail(EBADF);
  return NextEntry(find, r_data);
}

// Handles of another kind are refused here, so a file handle passed by mistake stays open.
bool FindClose(HANDLE find) {
  if (find == nullptr || find->kind != ZnKernelKind::kFind) return ZnKernelFail(EBADF);
  return CloseHandle(find);
}

bool CreateDirectoryA(const char* path) {
  if (mkdir(path, 0777) != 0) return ZnKernelFail();
  return true;
}

bool RemoveDirectoryA(const char* path) {
  struct stat own;
  if (lstat(path, &own) != 0) return ZnKernelFail();
  // A link to a folder is removed itself and its target stays as it is. It needs unlink, since
  // rmdir does not accept a link. Links to files and dangling links get ENOTDIR.
  if (S_ISLNK(own.st_mode)) {
    struct stat target;
    if (stat(path, &target) != 0 || !S_ISDIR(target.st_mode)) return ZnKernelFail(ENOTDIR);
    if (unlink(path) != 0) return ZnKernelFail();
    return true;
  }
  if (rmdir(path) != 0) return ZnKernelFail();
  return true;
}

bool DeleteFileA(const char* path) {
  struct stat own;
  // lstat looks at the entry itself, so a link is deleted and not its target, even when it points
  // to a folder.
  if (lstat(path, &own) != 0) return ZnKernelFail();
  if (S_ISDIR(own.st_mode)) return ZnKernelFail(EISDIR);
  if (unlink(path) != 0) return ZnKernelFail();
  return true;
}

bool MoveFileExA(const char* from, const char* to, DWORD flags) {
  struct stat status;
  if (lstat(from, &status) != 0) return ZnKernelFail();
  int done;
  if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
    done = rename(from, to);
  } else {
    // The kernel checks for an existing target and moves in one step, failing with EEXIST when
    // there is one.
    done = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    if (done != 0 && errno == EINVAL) {
      // A file system without the no-replace move: look first.
      struct stat existing;
      if (lstat(to, &existing) == 0) return ZnKernelFail(EEXIST);
      done = rename(from, to);
    }
  }
  if (done == 0) return true;
  // rename cannot cross file systems and says so with EXDEV. Only that error leads on to the copy,
  // and only when the caller allows it.
  if (errno != EXDEV || (flags & MOVEFILE_COPY_ALLOWED) == 0) return ZnKernelFail();
  // CopyFileContents refuses an existing target, so the one to be replaced has to go first.
  if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) unlink(to);
  if (!CopyFileContents(from, to, (flags & MOVEFILE_WRITE_THROUGH) != 0)) return false;
  // The source goes last, after the whole copy has been written and closed.
  if (unlink(from) != 0) return ZnKernelFail();
  return true;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  char path[kPathBytes];
  if (getcwd(path, sizeof path) == nullptr) {
    ZnKernelFail();
    return 0;
  }
  return CopyOut(path, size, buffer);
}

bool SetCurrentDirectoryA(const char* path) {
  if (chdir(path) != 0) return ZnKernelFail();
  return true;
}

DWORD GetTempPathA(DWORD size, char* buffer) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
  char path[kPathBytes];
  size_t length = std::strlen(folder);
  // Room for a "/" that may be added and for the terminating zero.
  if (length + 2 > sizeof path) {
    ZnKernelFail(ENAMETOOLONG);
    return 0;
  }
  std::memcpy(path, folder, length);
  // An empty TMPDIR was replaced above, so length is at least 1 here. "/tmp" becomes "/tmp/",
  // while "/var/tmp/" stays as it is.
  if (path[length - 1] != '/') path[length++] = '/';
  path[length] = '\0';
  return CopyOut(path, size, buffer);
}

bool GetTempFileNameA(const char* folder, const char* prefix, char* r_path) {
  size_t folder_length = std::strlen(folder);
  size_t prefix_length = std::strlen(prefix);
  bool slash = folder_length > 0 && folder[folder_length - 1] == '/';
  // The 8 bytes are a "/", the six X characters and the zero: "/tmp" with "zn" needs 4 + 2 + 8 =
  // 14. No buffer size is passed in, so r_path must have room for the whole name.
  if (folder_length + prefix_length + 8 > kPathBytes) return ZnKernelFail(ENAMETOOLONG);
  std::snprintf(r_path, kPathBytes, "%s%s%sXXXXXX", folder, slash ? "" : "/", prefix);
  // mkostemp replaces the X characters in r_path and creates the file. The empty file stays on
  // disk and so keeps the name taken; removing it is up to the caller.
  int fd = mkostemp(r_path, O_CLOEXEC);
  if (fd < 0) return ZnKernelFail();
  close(fd);
  return true;
}

bool GetDiskFreeSpaceExA(const char* path, uint64_t* r_free_bytes) {
  struct statvfs status;
  // A null or empty path asks about the current folder's file system.
  if (statvfs(path != nullptr && path[0] != '\0' ? path : ".", &status) != 0) return ZnKernelFail();
  *r_free_bytes = static_cast<uint64_t>(status.f_bavail) * static_cast<uint64_t>(status.f_frsize);
  return true;
}

DWORD GetModuleFileNameA(DWORD size, char* buffer) {
  char path[kPathBytes];
  // readlink adds no terminating zero, so one byte is held back for it.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    ZnKernelFail();
    return 0;
  }
  path[length] = '\0';
  return CopyOut(path, size, buffer);
}

DWORD GetLongPathNameA(const char* path, char* buffer, DWORD size) {
  struct stat status;
  if (path == nullptr || lstat(path, &status) != 0) {
    // With a null path lstat was not called and errno means nothing, hence the fixed code.
    ZnKernelFail(path == nullptr ? EINVAL : errno);
    return 0;
  }
  // There are no separate long and short names here: a path that exists is returned as given. A
  // dangling link counts as existing, because lstat does not follow it.
  return CopyOut(path, size, buffer);
}

DWORD GetShortPathNameA(const char* path, char* buffer, DWORD size) { return GetLongPathNameA(path, buffer, size); }
