#include "installer/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "installer/signal_cleanup.h"

namespace {

// Attempts at a fresh temporary name before giving up.
constexpr int kNameAttempts = 64;

uint64_t RandomNameBits() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    static uint64_t counter = 0;
    bits = (static_cast<uint64_t>(getpid()) << 32) ^ ++counter;
  }
  return bits;
}

}  // namespace

bool ZnReplacementFile::Open(const char* native_path) {
  Discard();
  target_ = native_path;
  if (target_.empty() || target_.back() == '/') return false;
  // A short name of its own in the target's folder (so that the rename
  // stays within one file system), whatever the length of the target's name.
  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, ".kestrova-%016" PRIx64 ".part", RandomNameBits());
    temporary_ = folder + name;
    // Known to the signal handler before it exists, so that a signal at any
    // moment of the write leaves no temporary file behind.
    registered_ = ZnSignalCleanupAddPath(temporary_.c_str());
    // 0666 before the umask, as for any new file.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    const int failure = errno;
    Forget();
    if (failure != EEXIST) break;
  }
  return false;
}

bool ZnReplacementFile::Write(const void* bytes, size_t count) {
  if (fd_ < 0) return false;
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t written = write(fd_, at, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool ZnReplacementFile::Commit() {
  if (fd_ < 0) return false;
  const int fd = fd_;
  fd_ = -1;
  // A failing close can mean that written bytes never reached the file.
  if (close(fd) != 0 || rename(temporary_.c_str(), target_.c_str()) != 0) {
    unlink(temporary_.c_str());
    Forget();
    return false;
  }
  Forget();
  return true;
}

void ZnReplacementFile::Discard() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
  Forget();
}

void ZnReplacementFile::Forget() {
  if (registered_) ZnSignalCleanupRemovePath(temporary_.c_str());
  registered_ = false;
  temporary_.clear();
}
