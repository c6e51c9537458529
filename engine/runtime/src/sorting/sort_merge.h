// The stable top-down merge sort over an index array, with the comparator
// inlined: the sorts of this room call it with their own key comparisons;
// ZnSortMergeIndices is the same sort through a function pointer.
#pragma once

#include <cstdint>
#include <cstring>

// Sorts indices[0, count) with scratch[0, count) to merge in. `may_precede`
// (left index, right index) says whether the left entry may go first; the
// left run wins every tie, so equal entries keep their order.
template <typename MayPrecede>
void ZnSortMergeRun(uint32_t* indices, uint32_t count, uint32_t* scratch, const MayPrecede& may_precede) {
  if (count < 2) return;
  const uint32_t half = count / 2;
  ZnSortMergeRun(indices, half, scratch, may_precede);
  ZnSortMergeRun(indices + half, count - half, scratch, may_precede);
  uint32_t left = 0;
  uint32_t right = half;
  uint32_t out = 0;
  while (left < half && right < count) {
    if (may_precede(indices[left], indices[right])) {
      scratch[out++] = indices[left++];
    } else {
      scratch[out++] = indices[right++];
    }
  }
  // What is left of the right run is in place already.
  while (left < half) scratch[out++] = indices[left++];
  std::memcpy(indices, scratch, sizeof(uint32_t) * out);
}

// The same in a direction, by a comparison of two entries (negative, zero
// or positive): ascending lets the left entry go first while it is not
// greater, descending while it is not less.
template <typename Compare>
void ZnSortMergeInDirection(uint32_t* indices, uint32_t count, uint32_t* scratch, bool descending,
                            const Compare& compare) {
  if (descending) {
    ZnSortMergeRun(indices, count, scratch, [&](uint32_t left, uint32_t right) { return compare(left, right) >= 0; });
  } else {
    ZnSortMergeRun(indices, count, scratch, [&](uint32_t left, uint32_t right) { return compare(left, right) <= 0; });
  }
}
