// Proper lists: ordered sequences of values with copy-on-write sharing
// between a mutable list and its immutable copies.
#pragma once

#include "foundation/api.h"

// The empty immutable proper list; made when the library starts.
ZN_API ZnProperListRef kZnEmptyProperList;

typedef bool (*ZnProperListApplyCallback)(void* context, ZnValueRef element);
typedef bool (*ZnProperListMapCallback)(void* context, ZnValueRef element, ZnValueRef* r_new_value);
// Compares two elements given by address (qsort order).
typedef int (*ZnProperListCompareCallback)(const ZnValueRef* left, const ZnValueRef* right);
typedef int32_t (*ZnProperListStableCompareCallback)(void* context, ZnValueRef left, ZnValueRef right);

// An immutable list of the values (retained).
ZN_API bool ZnProperListCreate(const ZnValueRef* values, uint32_t count, ZnProperListRef* r_list);
ZN_API bool ZnProperListCreateMutable(ZnProperListRef* r_list);

ZN_API bool ZnProperListIsMutable(ZnProperListRef list);
ZN_API uint32_t ZnProperListGetLength(ZnProperListRef list);
ZN_API bool ZnProperListIsEmpty(ZnProperListRef list);

// Borrowed elements. Head and tail need a non-empty list; an index not below
// the length gives kZnNull.
ZN_API ZnValueRef ZnProperListFetchHead(ZnProperListRef list);
ZN_API ZnValueRef ZnProperListFetchTail(ZnProperListRef list);
ZN_API ZnValueRef ZnProperListFetchElementAtIndex(ZnProperListRef list, uint32_t index);
// The element at *x_index (start at 0), which then moves on; false at the end.
ZN_API bool ZnProperListIterate(ZnProperListRef list, uint32_t* x_index, ZnValueRef* r_element);
// Stops at the first false from the callback.
ZN_API bool ZnProperListApply(ZnProperListRef list, ZnProperListApplyCallback callback, void* context);

ZN_API bool ZnProperListBeginsWithList(ZnProperListRef list, ZnProperListRef prefix);
ZN_API bool ZnProperListEndsWithList(ZnProperListRef list, ZnProperListRef suffix);
ZN_API bool ZnProperListIsListOfType(ZnProperListRef list, uint32_t type_code);
ZN_API bool ZnProperListIsHomogeneous(ZnProperListRef list, uint32_t* r_type_code);
ZN_API bool ZnProperListIsEqualTo(ZnProperListRef list, ZnProperListRef other);

// Editing; every one needs a mutable list. Inserted values are retained.
ZN_API bool ZnProperListInsertElement(ZnProperListRef list, ZnValueRef value, uint32_t index);
ZN_API bool ZnProperListInsertElements(ZnProperListRef list, const ZnValueRef* values, uint32_t count,
                                       uint32_t index);
ZN_API bool ZnProperListInsertList(ZnProperListRef list, ZnProperListRef other, uint32_t index);
ZN_API bool ZnProperListAppendList(ZnProperListRef list, ZnProperListRef other);
ZN_API bool ZnProperListPushElementOntoBack(ZnProperListRef list, ZnValueRef value);
ZN_API bool ZnProperListPushElementOntoFront(ZnProperListRef list, ZnValueRef value);
ZN_API bool ZnProperListPushElementsOntoBack(ZnProperListRef list, const ZnValueRef* values, uint32_t count);
ZN_API bool ZnProperListPushElementsOntoFront(ZnProperListRef list, const ZnValueRef* values, uint32_t count);
// The removed element's reference passes to the caller.
ZN_API bool ZnProperListPopBack(ZnProperListRef list, ZnValueRef* r_element);
ZN_API bool ZnProperListPopFront(ZnProperListRef list, ZnValueRef* r_element);
// The range must lie within the list; the elements are released.
ZN_API bool ZnProperListRemoveElements(ZnProperListRef list, uint32_t start, uint32_t count);
ZN_API bool ZnProperListRemoveElement(ZnProperListRef list, uint32_t index);

// An immutable list of the clamped range.
ZN_API bool ZnProperListCopySublist(ZnProperListRef list, uint32_t start, uint32_t count, ZnProperListRef* r_list);

// Searches: offsets relative to the clamped start; false with nothing
// pending when absent.
ZN_API bool ZnProperListFirstIndexOfElementInRange(ZnProperListRef list, ZnValueRef value, uint32_t start,
                                                   uint32_t count, uint32_t* r_offset);
ZN_API bool ZnProperListLastIndexOfElementInRange(ZnProperListRef list, ZnValueRef value, uint32_t start,
                                                  uint32_t count, uint32_t* r_offset);
ZN_API bool ZnProperListFirstIndexOfElement(ZnProperListRef list, ZnValueRef value, uint32_t start,
                                            uint32_t* r_offset);
ZN_API bool ZnProperListFirstOffsetOfListInRange(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                                 uint32_t count, uint32_t* r_offset);
ZN_API bool ZnProperListLastOffsetOfListInRange(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                                uint32_t count, uint32_t* r_offset);
ZN_API bool ZnProperListFirstOffsetOfList(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                          uint32_t* r_offset);

// An immutable list of the callback's results in order.
ZN_API bool ZnProperListMap(ZnProperListRef list, ZnProperListMapCallback callback, ZnProperListRef* r_list,
                            void* context);
// Sorts in place with qsort (not stable); the flag is not used.
ZN_API bool ZnProperListSort(ZnProperListRef list, bool unused, ZnProperListCompareCallback compare);
// Stable merge sort in place.
ZN_API bool ZnProperListStableSort(ZnProperListRef list, bool descending, ZnProperListStableCompareCallback compare,
                                   void* context);

ZN_API bool ZnProperListCopy(ZnProperListRef list, ZnProperListRef* r_copy);
ZN_API bool ZnProperListCopyAndRelease(ZnProperListRef list, ZnProperListRef* r_copy);
ZN_API bool ZnProperListMutableCopy(ZnProperListRef list, ZnProperListRef* r_copy);
ZN_API bool ZnProperListMutableCopyAndRelease(ZnProperListRef list, ZnProperListRef* r_copy);
