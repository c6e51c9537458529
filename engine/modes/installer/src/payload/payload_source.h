// Where an archive's bytes come from: memory that stays valid while the
// archive is open (the executable's own section, mapped read-only), or a
// file named by path. A file is read with pread rather than mapped, so that
// a file cut short under the reader makes a read fail instead of raising
// SIGBUS in whatever code touches the missing pages.
#pragma once

#include <cstdint>

class ZnPayloadSource {
 public:
  ZnPayloadSource() = default;
  ZnPayloadSource(const ZnPayloadSource&) = delete;
  ZnPayloadSource& operator=(const ZnPayloadSource&) = delete;
  ~ZnPayloadSource();

  void SetMemory(const uint8_t* data, uint32_t size);
  // False when the file cannot be opened or read, or holds 4 GiB or more.
  bool SetFile(const char* native_path);

  uint32_t size() const { return size_; }
  bool in_memory() const { return fd_ < 0; }

  // Copies the `count` bytes at `offset`; false when they run past the
  // archive or the file no longer holds them.
  bool Read(uint64_t offset, void* r_bytes, uint32_t count) const;
  // The `count` bytes at `offset`: in memory a pointer into the archive,
  // from a file a copy in `buffer` (which holds at least `count` bytes).
  // Null when they run past the archive or the file no longer holds them.
  const uint8_t* View(uint64_t offset, uint32_t count, uint8_t* buffer) const;

 private:
  const uint8_t* data_ = nullptr;
  int fd_ = -1;
  uint32_t size_ = 0;
};
