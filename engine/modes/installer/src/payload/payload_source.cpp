/*
 * Serves byte ranges of an archive from memory or from an open file, with fd_ telling the two
 * apart. Read goes through View, so both share one bounds check. The size is fixed when the source
 * is set, and later reads are measured against it.
 */
#include "payload_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ZnPayloadSource::~ZnPayloadSource() {
  if (fd_ >= 0) close(fd_);
}

void ZnPayloadSource::SetMemory(const uint8_t* data, uint32_t size) {
  data_ = data;
  size_ = size;
}

bool ZnPayloadSource::SetFile(const char* native_path) {
  const int fd = open(native_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  // Only regular files pass, since the size must be known beforehand and fit the 32-bit size_.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
      static_cast<uint64_t>(status.st_size) > UINT32_MAX) {
    close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint32_t>(status.st_size);
  return true;
}

bool ZnPayloadSource::Read(uint64_t offset, void* r_bytes, uint32_t count) const {
  const uint8_t* bytes = View(offset, count, static_cast<uint8_t*>(r_bytes));
  if (bytes == nullptr) return false;
  if (bytes != r_bytes && count != 0) std::memcpy(r_bytes, bytes, count);
  return true;
}

const uint8_t* ZnPayloadSource::View(uint64_t offset, uint32_t count, uint8_t* buffer) const {
  // Subtracting avoids overflow: with size 100, offset 90 and count 20, 10 < 20 answers null.
  if (offset > size_ || size_ - offset < count) return nullptr;
  // An empty archive in memory may have no data pointer at all.
  if (fd_ < 0) return data_ == nullptr ? buffer : data_ + offset;
  uint32_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // End of file before the bytes the archive had: the file was cut short.
    if (got <= 0) return nullptr;
    done += static_cast<uint32_t>(got);
  }
  return buffer;
}
