// Proper-list internals shared by the list sources.
#pragma once

#include "foundation/proper_list.h"

// Stable top-down merge sort of `count` references in place, using a
// temporary array of the same length; false (out of memory) when that cannot
// be allocated.
bool ZnProperListMergeSort(ZnValueRef* elements, uint32_t count, bool descending,
                           ZnProperListStableCompareCallback compare, void* context);
