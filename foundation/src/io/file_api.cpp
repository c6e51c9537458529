// The file API of the system layer: path conversion at the operating
// system's edge, whole-file get and set, file streams, deletion,
// directories, listings and file types.
//
// Paths travel in the engine's form, with forward slashes, which is already
// the form Linux uses; at the edge they become zero-terminated UTF-8. The
// "//?/" prefix that marks a long path on Windows has no meaning here: such a
// path is passed on like any other. A backslash is an ordinary file-name
// character on Linux, so it is kept as it is and names that hold one come
// back unchanged from listings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/file.h"
#include "foundation/proper_list.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "value/value_private.h"

namespace {

// Frees the native path when the operation ends.
class NativePath {
 public:
  NativePath() = default;
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;
  ~NativePath() { ZnMemoryDeallocate(path_); }
  bool Convert(ZnStringRef path) { return ZnSFilePathToNative(path, &path_); }
  const char* get() const { return path_; }
  char* data() { return path_; }

 private:
  char* path_ = nullptr;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

constexpr uint64_t kZnLargestFile = 0xFFFFFFFFu;

bool ReadWholeFile(int fd, const char* native, ZnDataRef* r_data) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    return ZnSFileThrowSystemError("Failed to read from '%{path}'; GetFileSizeEx() failed: %{description}", errno,
                                   native);
  }
  const uint64_t size = status.st_size < 0 ? 0 : static_cast<uint64_t>(status.st_size);
  if (size > kZnLargestFile) return ZnSFileThrowSystemError("File '%{path}' is too large", 0, native);
  void* block;
  if (!ZnMemoryAllocate(size, &block)) return false;
  uint8_t* bytes = static_cast<uint8_t*>(block);
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = read(fd, bytes + filled, size - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error_number = errno;
      ZnMemoryDeallocate(block);
      return ZnSFileThrowSystemError("Failed to read from file '%{path}': %{description}", error_number, native);
    }
    // A file that shrank gives the bytes that were there.
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (!ZnDataCreateWithBytesAndRelease(block, static_cast<uint32_t>(filled), r_data)) {
    ZnMemoryDeallocate(block);
    return false;
  }
  return true;
}

// The folder part of a native path, for a temporary beside the file.
bool FolderOf(const char* native, char** r_folder) {
  const char* slash = std::strrchr(native, '/');
  const char* folder = ".";
  size_t length = 1;
  if (slash == native) {
    folder = "/";
  } else if (slash != nullptr) {
    folder = native;
    length = static_cast<size_t>(slash - native);
  }
  void* block;
  if (!ZnMemoryAllocate(length + 1, &block)) return false;
  std::memcpy(block, folder, length);
  static_cast<char*>(block)[length] = '\0';
  *r_folder = static_cast<char*>(block);
  return true;
}

// The mode a replacement takes: the target's own, or for a new file what a
// plain creation would give (0666 less the process's mask).
mode_t ReplacementMode(const char* native) {
  struct stat status;
  if (stat(native, &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the data through a C stream stream over the descriptor, then flushes
// it to the disk and closes it. The descriptor is consumed.
bool WriteTemporary(int fd, const char* native_temp, ZnDataRef data) {
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error_number = errno;
    close(fd);
    return ZnSFileThrowSystemError("Failed to open file '%{path}': %{description}", error_number, native_temp);
  }
  ZnStreamRef stream;
  if (!ZnSCStreamCreate(file, &stream)) {
    std::fclose(file);
    return false;
  }
  if (!ZnStreamWrite(stream, ZnDataGetBytePtr(data), ZnDataGetLength(data))) {
    ZnValueRelease(stream);
    return false;
  }
  // Closed here rather than by the stream, so that a failed flush, sync or
  // close (a full disk, say) is reported instead of lost.
  file = ZnSCStreamTakeFile(stream);
  ZnValueRelease(stream);
  int error_number = 0;
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) error_number = errno;
  if (std::fclose(file) != 0 && error_number == 0) error_number = errno;
  if (error_number != 0) return ZnSStreamThrowCError("Failed to write to stream: %{description}", error_number);
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes
// nothing about the result.
void SyncFolder(const char* folder) {
  const int fd = OpenRetrying(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

bool ReplaceContents(const char* native, ZnDataRef data) {
  char* folder;
  if (!FolderOf(native, &folder)) return false;
  // An unpredictable name, created and kept open by mkostemp, in the target's
  // own folder so that the rename stays on one file system.
  static constexpr char kSuffix[] = "/.tmp-XXXXXX";
  const size_t folder_length = std::strlen(folder);
  void* block;
  if (!ZnMemoryAllocate(folder_length + sizeof(kSuffix), &block)) {
    ZnMemoryDeallocate(folder);
    return false;
  }
  char* temp = static_cast<char*>(block);
  std::memcpy(temp, folder, folder_length);
  std::memcpy(temp + folder_length, kSuffix, sizeof(kSuffix));

  bool done = false;
  const int fd = mkostemp(temp, O_CLOEXEC);
  if (fd < 0) {
    ZnSFileThrowSystemError("Failed to create temporary file; GetTempFileNameW() failed: %{description}", errno,
                            native);
  } else if (fchmod(fd, ReplacementMode(native)) != 0) {
    const int error_number = errno;
    close(fd);
    unlink(temp);
    ZnSFileThrowSystemError("Failed to create temporary file; GetTempFileNameW() failed: %{description}",
                            error_number, native);
  } else if (!WriteTemporary(fd, temp, data)) {
    unlink(temp);
  } else if (rename(temp, native) != 0) {
    const int error_number = errno;
    unlink(temp);
    ZnSFileThrowErrorWithTempPath("Failed to rename file '%{temp_path}' to '%{path}': %{description}",
                                  error_number, native, temp);
  } else {
    SyncFolder(folder);
    done = true;
  }
  ZnMemoryDeallocate(temp);
  ZnMemoryDeallocate(folder);
  return done;
}

// The open(2) flags and fdopen mode of an open mode; false when it has
// neither the read nor the write bit.
bool OpenFlagsFor(uint32_t mode, int* r_flags, const char** r_stdio_mode) {
  const bool read = (mode & kZnSFileOpenModeRead) != 0;
  const bool write = (mode & kZnSFileOpenModeWrite) != 0;
  const bool append = (mode & kZnSFileOpenModeAppend) != 0;
  const bool create_new = (mode & kZnSFileOpenModeCreateNew) != 0;
  if (read && !write) {
    *r_flags = O_RDONLY;
    *r_stdio_mode = "r";
  } else if (read && write) {
    *r_flags = O_RDWR | O_CREAT | (create_new ? O_EXCL : 0) | (append ? O_APPEND : 0);
    *r_stdio_mode = append ? "ab+" : "rb+";
  } else if (write) {
    int creation = O_CREAT | O_TRUNC;
    if (create_new) {
      creation = O_CREAT | O_EXCL;
    } else if (append) {
      creation = O_CREAT;
    }
    *r_flags = O_WRONLY | creation | (append ? O_APPEND : 0);
    *r_stdio_mode = append ? "ab" : "wb";
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ZnSFilePathToNative(ZnStringRef path, char** r_native) {
  if (ZnStringIsEmpty(path)) return ZnSFileThrowInvalidPath(path);
  char* bytes;
  uint32_t count;
  if (!ZnStringConvertToUTF8(path, &bytes, &count)) return false;
  // The system ends a path at a zero byte: such a path has no native form.
  if (std::memchr(bytes, 0, count) != nullptr) {
    ZnMemoryDeallocate(bytes);
    return ZnSFileThrowInvalidPath(path);
  }
  *r_native = bytes;
  return true;
}

bool ZnSFilePathFromNative(const char* native, ZnStringRef* r_path) {
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(native),
                                 static_cast<uint32_t>(std::strlen(native)), kZnStringEncodingUTF8, false, r_path);
}

bool ZnSFileGetContents(ZnStringRef path, ZnDataRef* r_data) {
  NativePath native;
  if (!native.Convert(path)) return false;
  const int fd = OpenRetrying(native.get(), O_RDONLY);
  if (fd < 0) return ZnSFileThrowSystemError("Failed to open file '%{path}': %{description}", errno, native.get());
  const bool read = ReadWholeFile(fd, native.get(), r_data);
  close(fd);
  return read;
}

bool ZnSFileSetContents(ZnStringRef path, ZnDataRef data) {
  NativePath native;
  if (!native.Convert(path)) return false;
  return ReplaceContents(native.get(), data);
}

bool ZnSFileCreateStream(ZnStringRef path, uint32_t mode, ZnStreamRef* r_stream) {
  NativePath native;
  if (!native.Convert(path)) return false;
  int flags;
  const char* stdio_mode;
  if (!OpenFlagsFor(mode, &flags, &stdio_mode)) return false;
  const int fd = OpenRetrying(native.get(), flags, 0666);
  if (fd < 0) return ZnSFileThrowSystemError("Failed to open file '%{path}': %{description}", errno, native.get());
  errno = 0;
  FILE* file = fdopen(fd, stdio_mode);
  if (file == nullptr) {
    const int error_number = errno;
    close(fd);
    return ZnSFileThrowCError("Failed to open file '%{path}': %{description}", error_number, native.get());
  }
  if (!ZnSCStreamCreate(file, r_stream)) {
    std::fclose(file);
    return false;
  }
  return true;
}

bool ZnSFileDelete(ZnStringRef path) {
  NativePath native;
  if (!native.Convert(path)) return false;
  if (unlink(native.get()) != 0) {
    return ZnSFileThrowSystemError("Failed to delete file %{path}: %{description}", errno, native.get());
  }
  return true;
}

bool ZnSFileCreateDirectory(ZnStringRef path) {
  NativePath native;
  if (!native.Convert(path)) return false;
  if (mkdir(native.get(), 0777) != 0) {
    return ZnSFileThrowSystemError("Failed to create directory %{path}: %{description}", errno, native.get());
  }
  return true;
}

bool ZnSFileDeleteDirectory(ZnStringRef path) {
  NativePath native;
  if (!native.Convert(path)) return false;
  if (rmdir(native.get()) != 0) {
    return ZnSFileThrowSystemError("Failed to delete directory %{path}: %{description}", errno, native.get());
  }
  return true;
}

bool ZnSFileGetType(ZnStringRef path, bool follow_links, uint32_t* r_type) {
  NativePath native;
  if (!native.Convert(path)) return false;
  struct stat status;
  const int result = follow_links ? stat(native.get(), &status) : lstat(native.get(), &status);
  if (result != 0) {
    return ZnSFileThrowSystemError("Failed to get attributes from file '%{path}': %{description}", errno,
                                   native.get());
  }
  if (S_ISLNK(status.st_mode)) {
    *r_type = kZnSFileTypeSymbolicLink;
  } else if (S_ISDIR(status.st_mode)) {
    *r_type = kZnSFileTypeDirectory;
  } else {
    *r_type = kZnSFileTypeRegular;
  }
  return true;
}

bool ZnSFileGetDirectoryEntries(ZnStringRef path, ZnProperListRef* r_entries) {
  NativePath native;
  if (!native.Convert(path)) return false;
  // One trailing slash is dropped (never the root's own).
  const size_t length = std::strlen(native.get());
  if (length > 1 && native.get()[length - 1] == '/') native.data()[length - 1] = '\0';

  DIR* folder = opendir(native.get());
  if (folder == nullptr) {
    if (errno == ENOTDIR) {
      // The file-not-found code, as the listing has always reported it.
      return ZnSFileThrowSystemError("Failed to get entries of directory %{path}: %{path} is not a directory",
                                     ENOENT, native.get());
    }
    return ZnSFileThrowSystemError("Failed to get entries of directory %{path}: %{description}", errno,
                                   native.get());
  }
  // `names.count` is the capacity; the slots past `filled` stay null.
  ZnValueBuffer names;
  size_t filled = 0;
  bool listed = true;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) {
      if (errno != 0) {
        listed = ZnSFileThrowSystemError("Failed to get entries of directory %{path}: %{description}", errno,
                                         native.get());
      }
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (filled == names.count && !names.Extend(names.count == 0 ? 16 : names.count * 2)) {
      listed = false;
      break;
    }
    if (!ZnSFilePathFromNative(entry->d_name, &names.values[filled])) {
      listed = false;
      break;
    }
    filled += 1;
  }
  closedir(folder);
  if (listed && filled > UINT32_MAX) listed = ZnErrorThrowOutOfMemory();
  if (listed) listed = ZnProperListCreate(names.values, static_cast<uint32_t>(filled), r_entries);
  names.Free();
  return listed;
}
