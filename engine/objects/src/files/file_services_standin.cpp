// Waits for the system services.
// The file services of stack loading and saving that the system services
// do not have yet, over POSIX calls.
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

}  // namespace

bool ZnSFileSetPermissions(ZnStringRef path, uint32_t mode) {
  NativePath native(path);
  return native && chmod(native.get(), static_cast<mode_t>(mode & 0777)) == 0;
}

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
