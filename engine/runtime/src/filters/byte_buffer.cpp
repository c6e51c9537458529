// The growable byte buffer.
#include "filters/byte_buffer.h"

#include <cstring>

#include "foundation/foundation.h"

namespace {

// Data values count their bytes in 32 bits; the string layer keeps one more
// for a terminator, and so do we, so that the bytes can become either.
constexpr uint64_t kLongest = UINT32_MAX - 1;
constexpr uint32_t kFirstCapacity = 64;

}  // namespace

ZnByteBuffer::~ZnByteBuffer() { ZnMemoryDeallocate(bytes_); }

bool ZnByteBuffer::Grow(uint32_t n, uint8_t** r_added) {
  uint64_t needed = uint64_t{count_} + n;
  if (needed > kLongest) return ZnErrorThrowOutOfMemory();
  if (needed > capacity_) {
    uint64_t capacity = capacity_ < kFirstCapacity ? kFirstCapacity : uint64_t{capacity_} * 2;
    if (capacity < needed) capacity = needed;
    if (capacity > kLongest) capacity = kLongest;
    void* grown = nullptr;
    if (!ZnMemoryReallocate(bytes_, static_cast<size_t>(capacity), &grown)) return false;
    bytes_ = static_cast<uint8_t*>(grown);
    capacity_ = static_cast<uint32_t>(capacity);
  }
  uint8_t* added = bytes_ + count_;
  std::memset(added, 0, n);
  count_ = static_cast<uint32_t>(needed);
  if (r_added != nullptr) *r_added = added;
  return true;
}

bool ZnByteBuffer::Append(const void* bytes, uint32_t n) {
  uint8_t* added = nullptr;
  if (n == 0) return true;
  if (!Grow(n, &added)) return false;
  std::memcpy(added, bytes, n);
  return true;
}

bool ZnByteBuffer::AppendRepeated(uint8_t byte, uint32_t n) {
  uint8_t* added = nullptr;
  if (n == 0) return true;
  if (!Grow(n, &added)) return false;
  std::memset(added, byte, n);
  return true;
}

bool ZnByteBuffer::TakeAsData(ZnDataRef* r_data) {
  if (count_ == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  // The block is cut to the bytes first: a shrinking reallocation that
  // fails leaves the block as it was, which serves as well.
  void* block = nullptr;
  if (capacity_ > count_) {
    if (ZnMemoryReallocate(bytes_, count_, &block)) {
      bytes_ = static_cast<uint8_t*>(block);
      capacity_ = count_;
    } else {
      ZnErrorRef ignored = nullptr;
      if (ZnErrorCatch(&ignored)) ZnValueRelease(ignored);
    }
  }
  if (!ZnDataCreateWithBytesAndRelease(bytes_, count_, r_data)) return false;
  bytes_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  return true;
}
