// Waits for the system services.
// The file-system services of stack loading and saving over POSIX calls.
#include "files/file_services_standin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/path_utilities.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"

namespace {

// The native form of an engine path for one call; an empty path or one
// that cannot be converted has none.
class NativePath {
 public:
  explicit NativePath(ZnStringRef path) {
    if (path == nullptr || ZnStringIsEmpty(path) || !ZnSFilePathToNative(path, &native_)) {
      ZnExecDropPendingError();
      native_ = nullptr;
    }
  }
  ~NativePath() { ZnMemoryDeallocate(native_); }
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;
  explicit operator bool() const { return native_ != nullptr; }
  const char* get() const { return native_; }

 private:
  char* native_ = nullptr;
};

bool FromNative(const char* native, ZnStringRef* r_path) {
  if (ZnSFilePathFromNative(native, r_path)) return true;
  ZnExecDropPendingError();
  return false;
}

}  // namespace

bool ZnSFolderGetCurrent(ZnStringRef* r_folder) {
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) return false;
  bool made = FromNative(folder, r_folder);
  std::free(folder);
  return made;
}

bool ZnSPathResolve(ZnStringRef path, ZnStringRef* r_absolute) {
  NativePath native(path);
  if (!native) return false;
  ZnStringRef joined = nullptr;
  if (native.get()[0] == '/') {
    joined = static_cast<ZnStringRef>(ZnValueRetain(path));
  } else {
    ZnStringRef folder = nullptr;
    if (!ZnSFolderGetCurrent(&folder)) return false;
    bool made = ZnStringFormat(&joined, "%@/%@", folder, path);
    ZnValueRelease(folder);
    if (!made) {
      ZnExecDropPendingError();
      return false;
    }
  }
  bool normalized = ZnUtilNormalizePath(joined, r_absolute);
  ZnValueRelease(joined);
  if (!normalized) ZnExecDropPendingError();
  return normalized;
}

bool ZnSPathExists(ZnStringRef path, bool file_flag) {
  NativePath native(path);
  struct stat status;
  if (!native || stat(native.get(), &status) != 0) return false;
  return file_flag ? !S_ISDIR(status.st_mode) : S_ISDIR(status.st_mode);
}

bool ZnSPathIsFolderOrReadOnly(ZnStringRef path) {
  NativePath native(path);
  struct stat status;
  if (!native || stat(native.get(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  // A file without write bits counts as read-only even for a process that
  // could write it anyway.
  return (status.st_mode & 0222) == 0 || access(native.get(), W_OK) != 0;
}

bool ZnSFileDeleteAtPath(ZnStringRef path) {
  NativePath native(path);
  return native && unlink(native.get()) == 0;
}

bool ZnSFileBackup(ZnStringRef path, ZnStringRef backup_path) {
  NativePath from(path);
  NativePath to(backup_path);
  return from && to && std::rename(from.get(), to.get()) == 0;
}

bool ZnSFileRestore(ZnStringRef backup_path, ZnStringRef path) { return ZnSFileBackup(backup_path, path); }

bool ZnSFileSetPermissions(ZnStringRef path, uint32_t mode) {
  NativePath native(path);
  return native && chmod(native.get(), static_cast<mode_t>(mode & 0777)) == 0;
}

uint32_t ZnSFileGetUMask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

uint32_t ZnSFileSetUMask(uint32_t mask) { return umask(static_cast<mode_t>(mask & 0777)); }

void ZnSFileCopyAttributes(ZnStringRef, ZnStringRef) {}

bool ZnSGetEnvironment(const char* name, ZnStringRef* r_text) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  if (ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(value), static_cast<uint32_t>(std::strlen(value)),
                              kZnStringEncodingUTF8, false, r_text))
    return true;
  ZnExecDropPendingError();
  return false;
}

uint32_t ZnSTextDetectEncoding(const uint8_t* bytes, uint32_t length, uint32_t* r_mark_length) {
  struct Mark {
    uint8_t bytes[4];
    uint32_t length;
    uint32_t encoding;
  };
  static constexpr Mark kMarks[] = {
      {{0xFF, 0xFE, 0x00, 0x00}, 4, kZnSTextEncodingUTF32LE}, {{0x00, 0x00, 0xFE, 0xFF}, 4, kZnSTextEncodingUTF32BE},
      {{0xFE, 0xFF}, 2, kZnSTextEncodingUTF16BE},             {{0xFF, 0xFE}, 2, kZnSTextEncodingUTF16LE},
      {{0xEF, 0xBB, 0xBF}, 3, kZnSTextEncodingUTF8},
  };
  for (const Mark& mark : kMarks) {
    if (length >= mark.length && std::memcmp(bytes, mark.bytes, mark.length) == 0) {
      *r_mark_length = mark.length;
      return mark.encoding;
    }
  }
  *r_mark_length = 0;
  return kZnSTextEncodingNone;
}
