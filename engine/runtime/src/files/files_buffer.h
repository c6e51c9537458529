// A growing array of plain elements (bytes, UTF-16 units) for the Files
// module's readers and writers.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/foundation.h"

// It grows geometrically; an operation that needs more memory than there
// is answers false (error pending).
template <typename Element>
class ZnFilesBuffer {
 public:
  ZnFilesBuffer() = default;
  ZnFilesBuffer(const ZnFilesBuffer&) = delete;
  ZnFilesBuffer& operator=(const ZnFilesBuffer&) = delete;
  ~ZnFilesBuffer() { ZnMemoryDeallocate(data_); }

  bool Reserve(uint32_t wanted) {
    if (wanted <= capacity_) return true;
    uint64_t capacity = capacity_ < 64 ? 64 : capacity_;
    while (capacity < wanted) capacity *= 2;
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    void* grown = data_;
    if (!ZnMemoryReallocate(data_, static_cast<size_t>(capacity) * sizeof(Element), &grown)) return false;
    data_ = static_cast<Element*>(grown);
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
  }
  bool Push(Element element) {
    if (size_ == capacity_) {
      if (size_ == UINT32_MAX) return ZnErrorThrowOutOfMemory();
      if (!Reserve(size_ + 1)) return false;
    }
    data_[size_++] = element;
    return true;
  }
  bool Append(const Element* elements, uint32_t count) {
    if (count > UINT32_MAX - size_) return ZnErrorThrowOutOfMemory();
    if (!Reserve(size_ + count)) return false;
    if (count > 0) std::memcpy(data_ + size_, elements, count * sizeof(Element));
    size_ += count;
    return true;
  }
  Element* data() { return data_; }
  const Element* data() const { return data_; }
  uint32_t size() const { return size_; }
  void set_size(uint32_t size) { size_ = size; }
  Element& back() { return data_[size_ - 1]; }
  void pop_back() { --size_; }
  // The last n elements equal the pattern.
  bool EndsWith(const Element* pattern, uint32_t n) const {
    return n <= size_ && std::memcmp(data_ + size_ - n, pattern, n * sizeof(Element)) == 0;
  }

 private:
  Element* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};
