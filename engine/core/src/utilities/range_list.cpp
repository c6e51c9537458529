// Sorted lists of inclusive integer ranges (the pages chosen for printing).
#include <utility>

#include "engine/value_utilities.h"
#include "foundation/value.h"

bool ZnUtilRangeListAdd(ZnIntegerRange** x_ranges, uint32_t* x_count, int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  const ZnIntegerRange* old = *x_ranges;
  uint32_t count = old == nullptr ? 0 : *x_count;
  void* block;
  if (!ZnMemoryAllocate((size_t{count} + 1) * sizeof(ZnIntegerRange), &block)) return false;
  ZnIntegerRange* ranges = static_cast<ZnIntegerRange*>(block);

  // 64-bit bounds so that first − 1 and last + 1 cannot overflow.
  int64_t before = int64_t{first} - 1;
  int64_t after = int64_t{last} + 1;
  uint32_t in = 0;
  uint32_t out = 0;
  while (in < count && old[in].last < before) ranges[out++] = old[in++];
  ZnIntegerRange merged{first, last};
  if (in < count && old[in].first < merged.first) merged.first = old[in].first;
  while (in < count && old[in].first <= after) {
    if (old[in].last > merged.last) merged.last = old[in].last;
    ++in;
  }
  ranges[out++] = merged;
  while (in < count) ranges[out++] = old[in++];

  ZnMemoryDeallocate(*x_ranges);
  *x_ranges = ranges;
  *x_count = out;
  return true;
}

bool ZnUtilRangeListContains(const ZnIntegerRange* ranges, uint32_t count, int32_t value) {
  // The last range whose first is at most the value is the only candidate.
  uint32_t low = 0;
  uint32_t high = count;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (ranges[middle].first <= value)
      low = middle + 1;
    else
      high = middle;
  }
  return low > 0 && value <= ranges[low - 1].last;
}
