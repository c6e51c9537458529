// The stable merge sort behind ZnProperListStableSort.
#include <cstring>

#include "foundation/value.h"
#include "proper_list_private.h"

namespace {

struct MergeSort {
  ZnValueRef* temporary;
  bool descending;
  ZnProperListStableCompareCallback compare;
  void* context;

  // The right head is taken only when it strictly precedes the left head, so
  // equal elements keep their order.
  bool TakesRight(ZnValueRef left, ZnValueRef right) const {
    int32_t order = compare(context, left, right);
    return descending ? order < 0 : order > 0;
  }

  void Sort(ZnValueRef* run, uint32_t count) {
    if (count < 2) return;
    uint32_t left_count = count / 2;
    ZnValueRef* right = run + left_count;
    uint32_t right_count = count - left_count;
    Sort(run, left_count);
    Sort(right, right_count);
    uint32_t l = 0, r = 0, out = 0;
    while (l < left_count && r < right_count) {
      if (TakesRight(run[l], right[r]))
        temporary[out++] = right[r++];
      else
        temporary[out++] = run[l++];
    }
    while (l < left_count) temporary[out++] = run[l++];
    while (r < right_count) temporary[out++] = right[r++];
    std::memcpy(run, temporary, sizeof(ZnValueRef) * count);
  }
};

}  // namespace

bool ZnProperListMergeSort(ZnValueRef* elements, uint32_t count, bool descending,
                           ZnProperListStableCompareCallback compare, void* context) {
  if (count < 2) return true;
  ZnValueRef* temporary;
  if (!ZnMemoryNewArray(count, temporary)) return false;
  MergeSort sort{temporary, descending, compare, context};
  sort.Sort(elements, count);
  ZnMemoryDeleteArray(temporary);
  return true;
}
