// A growable array of plain records over the engine's allocator: growth by
// doubling from a first capacity, never past a limit, and a failed
// allocation reported instead of thrown.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/value.h"

template <typename T>
struct ZnGrowArray {
  T* items = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  // Room for at least `needed` items, doubling from `first`; false beyond
  // `limit` or without memory. New room is zeroed.
  bool Reserve(uint32_t needed, uint32_t first, uint32_t limit = 0xFFFFFFFFu) {
    if (needed <= capacity) return true;
    if (needed > limit) return false;
    uint64_t size = capacity == 0 ? first : capacity;
    while (size < needed) size *= 2;
    if (size > limit) size = limit;
    void* block = nullptr;
    if (!ZnMemoryReallocate(items, static_cast<size_t>(size) * sizeof(T), &block)) return false;
    items = static_cast<T*>(block);
    std::memset(items + capacity, 0, (static_cast<size_t>(size) - capacity) * sizeof(T));
    capacity = static_cast<uint32_t>(size);
    return true;
  }
  bool Push(const T& item, uint32_t first, uint32_t limit = 0xFFFFFFFFu) {
    if (!Reserve(count + 1, first, limit)) return false;
    items[count++] = item;
    return true;
  }
  void Free() {
    ZnMemoryDeallocate(items);
    items = nullptr;
    count = capacity = 0;
  }
  T& operator[](uint32_t index) { return items[index]; }
};
