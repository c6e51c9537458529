// The growable byte buffer in which the binary encoder builds its output:
// {bytes, count}, growing geometrically (so that many small appends stay
// linear) with every size checked before anything is allocated. New bytes
// are zero. Taking the bytes as data hands the block over without copying
// and leaves the buffer empty; a failed operation keeps the bytes.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class ZnByteBuffer {
 public:
  ZnByteBuffer() = default;
  ZnByteBuffer(const ZnByteBuffer&) = delete;
  ZnByteBuffer& operator=(const ZnByteBuffer&) = delete;
  ~ZnByteBuffer();

  const uint8_t* Bytes() const { return bytes_; }
  uint32_t Count() const { return count_; }

  // Adds n zero bytes and gives their address (in *r_added, which may be
  // null). False when the count would pass the longest data or memory runs
  // out (the out-of-memory error is then pending).
  bool Grow(uint32_t n, uint8_t** r_added);
  bool Append(const void* bytes, uint32_t n);
  bool AppendRepeated(uint8_t byte, uint32_t n);
  // The bytes as a new data value (empty data when there are none).
  bool TakeAsData(ZnDataRef* r_data);

 private:
  uint8_t* bytes_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};
