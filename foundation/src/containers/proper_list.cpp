// Proper lists: ordered sequences of values. A mutable list either owns its
// element array or, after a copy, shares the array of an immutable list
// (indirect) until its first write.
#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "proper_list_private.h"
#include "value/value_private.h"

ZnProperListRef kZnEmptyProperList = nullptr;

namespace {

constexpr uint32_t kZnProperListFlagMutable = 1u << 0;
constexpr uint32_t kZnProperListFlagIndirect = 1u << 1;

struct ZnProperListCell : ZnValue {
  union {
    // Direct list: the element array (null when empty).
    ZnValueRef* elements;
    // Indirect list: the immutable list whose elements it shares (owned).
    ZnProperListCell* target;
  };
  // Direct list: the number of elements.
  uint32_t length;
};

inline ZnProperListCell* CellOf(ZnProperListRef list) { return static_cast<ZnProperListCell*>(list); }
inline bool IsMutable(const ZnProperListCell* cell) { return (cell->flags & kZnProperListFlagMutable) != 0; }
inline bool IsIndirect(const ZnProperListCell* cell) { return (cell->flags & kZnProperListFlagIndirect) != 0; }
inline ZnProperListCell* Resolved(ZnProperListRef list) {
  ZnProperListCell* cell = CellOf(list);
  return IsIndirect(cell) ? cell->target : cell;
}

void ClampRange(uint32_t length, uint32_t start, uint32_t count, uint32_t* r_start, uint32_t* r_end) {
  if (start > length) start = length;
  uint32_t end = count > UINT32_MAX - start ? UINT32_MAX : start + count;
  if (end > length) end = length;
  *r_start = start;
  *r_end = end;
}

bool AllocateCell(uint32_t list_flags, ZnProperListCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeProperList, sizeof(ZnProperListCell), &cell)) return false;
  cell->flags |= list_flags;
  *r_cell = static_cast<ZnProperListCell*>(cell);
  return true;
}

// Gives the array its new length, freeing it at 0. Shrinking cannot fail:
// when the allocator refuses, the larger array is kept.
bool ResizeElements(ZnProperListCell* cell, uint32_t new_length) {
  if (new_length == 0) {
    ZnMemoryDeleteArray(cell->elements);
    cell->elements = nullptr;
    return true;
  }
  if (new_length < cell->length) {
    void* shrunk = std::realloc(cell->elements, sizeof(ZnValueRef) * new_length);
    if (shrunk != nullptr) cell->elements = static_cast<ZnValueRef*>(shrunk);
    return true;
  }
  void* block = cell->elements;
  size_t count = cell->length;
  if (!ZnMemoryResizeArray(new_length, sizeof(ZnValueRef), &block, &count)) return false;
  cell->elements = static_cast<ZnValueRef*>(block);
  return true;
}

// Gives an indirect list an array of its own: takes over the target's when
// this list is its only holder, else copies the references.
bool MakeDirect(ZnProperListCell* cell) {
  if (!IsIndirect(cell)) return true;
  ZnProperListCell* target = cell->target;
  ZnValueRef* elements = nullptr;
  uint32_t length = target->length;
  if (target->references == 1) {
    elements = target->elements;
    target->elements = nullptr;
    target->length = 0;
  } else if (length != 0) {
    if (!ZnMemoryNewArray(length, elements)) return false;
    for (uint32_t i = 0; i < length; ++i) elements[i] = ZnValueRetain(target->elements[i]);
  }
  cell->elements = elements;
  cell->length = length;
  cell->flags &= ~kZnProperListFlagIndirect;
  ZnValueRelease(target);
  return true;
}

// Editing works only on mutable lists; an immutable one may be shared.
bool PrepareEdit(ZnProperListCell* cell) {
  if (!IsMutable(cell)) return ZnErrorThrowGeneric(nullptr);
  return MakeDirect(cell);
}

// Inserts n values (retained) at the index, clamped to the length.
bool InsertValues(ZnProperListRef list, const ZnValueRef* values, uint32_t n, uint32_t index) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  if (n == 0) return true;
  if (n > UINT32_MAX - cell->length) return ZnErrorThrowOutOfMemory();
  if (index > cell->length) index = cell->length;
  // Values taken from this list's own array would move with its growth.
  ZnValueRef* source_copy = nullptr;
  if (cell->elements != nullptr && values >= cell->elements && values < cell->elements + cell->length) {
    if (!ZnMemoryNewArray(n, source_copy)) return false;
    std::memcpy(source_copy, values, sizeof(ZnValueRef) * n);
    values = source_copy;
  }
  bool ok = ResizeElements(cell, cell->length + n);
  if (ok) {
    std::memmove(cell->elements + index + n, cell->elements + index, sizeof(ZnValueRef) * (cell->length - index));
    for (uint32_t i = 0; i < n; ++i) cell->elements[index + i] = ZnValueRetain(values[i]);
    cell->length += n;
  }
  ZnMemoryDeleteArray(source_copy);
  return ok;
}

// The immutable copy of a direct mutable list's elements, in place: each
// element becomes its immutable copy.
bool MakeElementsImmutable(ZnProperListCell* cell) {
  for (uint32_t i = 0; i < cell->length; ++i) {
    ZnValueRef copy;
    if (!ZnValueCopyAndRelease(cell->elements[i], &copy)) return false;
    cell->elements[i] = copy;
  }
  return true;
}

bool CopyWith(ZnProperListRef list, bool release, ZnProperListRef* r_copy) {
  ZnProperListCell* cell = CellOf(list);
  if (!IsMutable(cell)) {
    *r_copy = release ? list : ZnValueRetain(list);
    return true;
  }
  if (IsIndirect(cell)) {
    *r_copy = ZnValueRetain(cell->target);
    if (release) ZnValueRelease(list);
    return true;
  }
  if (!MakeElementsImmutable(cell)) return false;
  if (release && cell->references == 1) {
    cell->flags &= ~kZnProperListFlagMutable;
    *r_copy = list;
    return true;
  }
  ZnProperListCell* copy;
  if (!AllocateCell(0, &copy)) return false;
  copy->elements = cell->elements;
  copy->length = cell->length;
  cell->target = CellOf(ZnValueRetain(copy));
  cell->length = 0;
  cell->flags |= kZnProperListFlagIndirect;
  *r_copy = copy;
  if (release) ZnValueRelease(list);
  return true;
}

bool MutableCopyWith(ZnProperListRef list, bool release, ZnProperListRef* r_copy) {
  ZnProperListCell* cell = CellOf(list);
  if (release && cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    cell->flags |= kZnProperListFlagMutable;
    *r_copy = list;
    return true;
  }
  ZnProperListRef target;
  if (!CopyWith(list, false, &target)) return false;
  ZnProperListCell* copy;
  if (!AllocateCell(kZnProperListFlagMutable | kZnProperListFlagIndirect, &copy)) {
    ZnValueRelease(target);
    return false;
  }
  copy->target = CellOf(target);
  *r_copy = copy;
  if (release) ZnValueRelease(list);
  return true;
}

// The list's elements [start, end) as an immutable list.
bool CreateFromRange(const ZnValueRef* values, uint32_t count, ZnProperListRef* r_list) {
  if (count == 0 && kZnEmptyProperList != nullptr) {
    *r_list = ZnValueRetain(kZnEmptyProperList);
    return true;
  }
  ZnProperListRef list;
  if (!ZnProperListCreateMutable(&list)) return false;
  if (!InsertValues(list, values, count, 0) || !CopyWith(list, true, r_list)) {
    ZnValueRelease(list);
    return false;
  }
  return true;
}

// Whether the needle's elements occur in a row at the position.
bool MatchesAt(const ZnProperListCell* hay, uint32_t at, const ZnProperListCell* needle) {
  for (uint32_t i = 0; i < needle->length; ++i)
    if (!ZnValueIsEqualTo(hay->elements[at + i], needle->elements[i])) return false;
  return true;
}

void DestroyOp(ZnValueRef value) {
  ZnProperListCell* cell = CellOf(value);
  if (IsIndirect(cell)) {
    ZnValueRelease(cell->target);
    return;
  }
  for (uint32_t i = 0; i < cell->length; ++i) ZnValueRelease(cell->elements[i]);
  ZnMemoryDeleteArray(cell->elements);
}

uint32_t HashOp(ZnValueRef value) { return Resolved(value)->length; }

bool EqualOp(ZnValueRef left, ZnValueRef right) { return ZnProperListIsEqualTo(left, right); }

bool DescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  ZnProperListCell* cell = Resolved(value);
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = ZnStringAppendNativeChar(text, '[');
  for (uint32_t i = 0; ok && i < cell->length; ++i) {
    ZnStringRef element;
    if (i != 0) ok = ZnStringAppendNativeChars(text, ", ", 2);
    ok = ok && ZnValueCopyDescription(cell->elements[i], &element);
    if (!ok) break;
    ok = ZnStringAppend(text, element);
    ZnValueRelease(element);
  }
  ok = ok && ZnStringAppendNativeChar(text, ']') && ZnStringCopyAndRelease(text, r_description);
  if (!ok) ZnValueRelease(text);
  return ok;
}

bool CopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) { return CopyWith(value, release, r_copy); }

constexpr ZnValueTypeOps kZnProperListTypeOps = {
    // The value core counts no proper list as empty.
    DestroyOp, HashOp, EqualOp, DescribeOp, CopyOp, nullptr, nullptr,
};

// The comparison that the qsort trampoline forwards to.
ZnProperListCompareCallback s_sort_compare = nullptr;

int SortTrampoline(const void* left, const void* right) {
  return s_sort_compare(static_cast<const ZnValueRef*>(left), static_cast<const ZnValueRef*>(right));
}

}  // namespace

bool ZnProperListCreate(const ZnValueRef* values, uint32_t count, ZnProperListRef* r_list) {
  return CreateFromRange(values, count, r_list);
}

bool ZnProperListCreateMutable(ZnProperListRef* r_list) {
  ZnProperListCell* cell;
  if (!AllocateCell(kZnProperListFlagMutable, &cell)) return false;
  *r_list = cell;
  return true;
}

bool ZnProperListIsMutable(ZnProperListRef list) { return IsMutable(CellOf(list)); }

uint32_t ZnProperListGetLength(ZnProperListRef list) { return Resolved(list)->length; }

bool ZnProperListIsEmpty(ZnProperListRef list) { return Resolved(list)->length == 0; }

ZnValueRef ZnProperListFetchHead(ZnProperListRef list) {
  ZnProperListCell* cell = Resolved(list);
  return cell->length != 0 ? cell->elements[0] : kZnNull;
}

ZnValueRef ZnProperListFetchTail(ZnProperListRef list) {
  ZnProperListCell* cell = Resolved(list);
  return cell->length != 0 ? cell->elements[cell->length - 1] : kZnNull;
}

ZnValueRef ZnProperListFetchElementAtIndex(ZnProperListRef list, uint32_t index) {
  ZnProperListCell* cell = Resolved(list);
  return index < cell->length ? cell->elements[index] : kZnNull;
}

bool ZnProperListIterate(ZnProperListRef list, uint32_t* x_index, ZnValueRef* r_element) {
  ZnProperListCell* cell = Resolved(list);
  if (*x_index >= cell->length) return false;
  *r_element = cell->elements[(*x_index)++];
  return true;
}

bool ZnProperListApply(ZnProperListRef list, ZnProperListApplyCallback callback, void* context) {
  uint32_t index = 0;
  ZnValueRef element;
  while (ZnProperListIterate(list, &index, &element))
    if (!callback(context, element)) return false;
  return true;
}

bool ZnProperListBeginsWithList(ZnProperListRef list, ZnProperListRef prefix) {
  ZnProperListCell* hay = Resolved(list);
  ZnProperListCell* needle = Resolved(prefix);
  return needle->length <= hay->length && MatchesAt(hay, 0, needle);
}

bool ZnProperListEndsWithList(ZnProperListRef list, ZnProperListRef suffix) {
  ZnProperListCell* hay = Resolved(list);
  ZnProperListCell* needle = Resolved(suffix);
  return needle->length <= hay->length && MatchesAt(hay, hay->length - needle->length, needle);
}

bool ZnProperListIsListOfType(ZnProperListRef list, uint32_t type_code) {
  ZnProperListCell* cell = Resolved(list);
  for (uint32_t i = 0; i < cell->length; ++i)
    if (ZnValueGetTypeCode(cell->elements[i]) != type_code) return false;
  return true;
}

bool ZnProperListIsHomogeneous(ZnProperListRef list, uint32_t* r_type_code) {
  ZnProperListCell* cell = Resolved(list);
  if (cell->length == 0) {
    *r_type_code = 0;
    return true;
  }
  uint32_t code = ZnValueGetTypeCode(cell->elements[0]);
  if (!ZnProperListIsListOfType(list, code)) return false;
  *r_type_code = code;
  return true;
}

bool ZnProperListIsEqualTo(ZnProperListRef list, ZnProperListRef other) {
  ZnProperListCell* a = Resolved(list);
  ZnProperListCell* b = Resolved(other);
  return a->length == b->length && MatchesAt(a, 0, b);
}

bool ZnProperListInsertElement(ZnProperListRef list, ZnValueRef value, uint32_t index) {
  return InsertValues(list, &value, 1, index);
}

bool ZnProperListInsertElements(ZnProperListRef list, const ZnValueRef* values, uint32_t count, uint32_t index) {
  return InsertValues(list, values, count, index);
}

bool ZnProperListInsertList(ZnProperListRef list, ZnProperListRef other, uint32_t index) {
  if (other != list) {
    ZnProperListCell* source = Resolved(other);
    return InsertValues(list, source->elements, source->length, index);
  }
  // Inserting a list into itself inserts a copy of its elements.
  ZnProperListRef copy;
  if (!ZnProperListCopy(other, &copy)) return false;
  ZnProperListCell* source = Resolved(copy);
  bool ok = InsertValues(list, source->elements, source->length, index);
  ZnValueRelease(copy);
  return ok;
}

bool ZnProperListAppendList(ZnProperListRef list, ZnProperListRef other) {
  return ZnProperListInsertList(list, other, UINT32_MAX);
}

bool ZnProperListPushElementOntoBack(ZnProperListRef list, ZnValueRef value) {
  return InsertValues(list, &value, 1, UINT32_MAX);
}

bool ZnProperListPushElementOntoFront(ZnProperListRef list, ZnValueRef value) {
  return InsertValues(list, &value, 1, 0);
}

bool ZnProperListPushElementsOntoBack(ZnProperListRef list, const ZnValueRef* values, uint32_t count) {
  return InsertValues(list, values, count, UINT32_MAX);
}

bool ZnProperListPushElementsOntoFront(ZnProperListRef list, const ZnValueRef* values, uint32_t count) {
  return InsertValues(list, values, count, 0);
}

bool ZnProperListPopBack(ZnProperListRef list, ZnValueRef* r_element) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  if (cell->length == 0) return ZnErrorThrowGeneric(nullptr);
  ZnValueRef element = cell->elements[cell->length - 1];
  ResizeElements(cell, cell->length - 1);
  cell->length -= 1;
  *r_element = element;
  return true;
}

bool ZnProperListPopFront(ZnProperListRef list, ZnValueRef* r_element) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  if (cell->length == 0) return ZnErrorThrowGeneric(nullptr);
  ZnValueRef element = cell->elements[0];
  std::memmove(cell->elements, cell->elements + 1, sizeof(ZnValueRef) * (cell->length - 1));
  ResizeElements(cell, cell->length - 1);
  cell->length -= 1;
  *r_element = element;
  return true;
}

bool ZnProperListRemoveElements(ZnProperListRef list, uint32_t start, uint32_t count) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  uint32_t n = e - s;
  if (n == 0) return true;
  // The removed references are released only once the list is consistent,
  // since releasing may run other code.
  ZnValueRef local[8];
  ZnValueRef* removed = local;
  if (n > 8 && !ZnMemoryNewArray(n, removed)) return false;
  std::memcpy(removed, cell->elements + s, sizeof(ZnValueRef) * n);
  std::memmove(cell->elements + s, cell->elements + e, sizeof(ZnValueRef) * (cell->length - e));
  ResizeElements(cell, cell->length - n);
  cell->length -= n;
  for (uint32_t i = 0; i < n; ++i) ZnValueRelease(removed[i]);
  if (removed != local) ZnMemoryDeleteArray(removed);
  return true;
}

bool ZnProperListRemoveElement(ZnProperListRef list, uint32_t index) {
  return ZnProperListRemoveElements(list, index, 1);
}

bool ZnProperListCopySublist(ZnProperListRef list, uint32_t start, uint32_t count, ZnProperListRef* r_list) {
  ZnProperListCell* cell = Resolved(list);
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  if (s == 0 && e == cell->length && e != 0) return ZnProperListCopy(list, r_list);
  return CreateFromRange(cell->elements + s, e - s, r_list);
}

bool ZnProperListFirstIndexOfElementInRange(ZnProperListRef list, ZnValueRef value, uint32_t start, uint32_t count,
                                            uint32_t* r_offset) {
  ZnProperListCell* cell = Resolved(list);
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  for (uint32_t i = s; i < e; ++i) {
    if (ZnValueIsEqualTo(cell->elements[i], value)) {
      *r_offset = i - s;
      return true;
    }
  }
  return false;
}

bool ZnProperListLastIndexOfElementInRange(ZnProperListRef list, ZnValueRef value, uint32_t start, uint32_t count,
                                           uint32_t* r_offset) {
  ZnProperListCell* cell = Resolved(list);
  uint32_t s, e;
  ClampRange(cell->length, start, count, &s, &e);
  for (uint32_t i = e; i-- > s;) {
    if (ZnValueIsEqualTo(cell->elements[i], value)) {
      *r_offset = i - s;
      return true;
    }
  }
  return false;
}

bool ZnProperListFirstIndexOfElement(ZnProperListRef list, ZnValueRef value, uint32_t start, uint32_t* r_offset) {
  return ZnProperListFirstIndexOfElementInRange(list, value, start, UINT32_MAX, r_offset);
}

bool ZnProperListFirstOffsetOfListInRange(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                          uint32_t count, uint32_t* r_offset) {
  ZnProperListCell* hay = Resolved(list);
  ZnProperListCell* pattern = Resolved(needle);
  uint32_t s, e;
  ClampRange(hay->length, start, count, &s, &e);
  uint32_t n = pattern->length;
  if (n == 0 || n > e - s) return false;
  for (uint32_t at = s; at <= e - n; ++at) {
    if (MatchesAt(hay, at, pattern)) {
      *r_offset = at - s;
      return true;
    }
  }
  return false;
}

bool ZnProperListLastOffsetOfListInRange(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                         uint32_t count, uint32_t* r_offset) {
  ZnProperListCell* hay = Resolved(list);
  ZnProperListCell* pattern = Resolved(needle);
  uint32_t s, e;
  ClampRange(hay->length, start, count, &s, &e);
  uint32_t n = pattern->length;
  if (n == 0 || n > e - s) return false;
  for (uint32_t at = e - n + 1; at-- > s;) {
    if (MatchesAt(hay, at, pattern)) {
      *r_offset = at - s;
      return true;
    }
  }
  return false;
}

bool ZnProperListFirstOffsetOfList(ZnProperListRef list, ZnProperListRef needle, uint32_t start,
                                   uint32_t* r_offset) {
  return ZnProperListFirstOffsetOfListInRange(list, needle, start, UINT32_MAX, r_offset);
}

bool ZnProperListMap(ZnProperListRef list, ZnProperListMapCallback callback, ZnProperListRef* r_list,
                     void* context) {
  ZnProperListRef results;
  if (!ZnProperListCreateMutable(&results)) return false;
  ZnProperListCell* out = CellOf(results);
  uint32_t length = ZnProperListGetLength(list);
  if (length != 0 && !ZnMemoryNewArray(length, out->elements)) {
    ZnValueRelease(results);
    return false;
  }
  // The source is read by index each time: the callback may not keep it
  // unchanged, but its length is fixed here.
  for (uint32_t i = 0; i < length; ++i) {
    ZnValueRef mapped;
    if (!callback(context, ZnProperListFetchElementAtIndex(list, i), &mapped)) {
      ZnValueRelease(results);
      return false;
    }
    out->elements[i] = mapped;
    out->length = i + 1;
  }
  if (CopyWith(results, true, r_list)) return true;
  ZnValueRelease(results);
  return false;
}

bool ZnProperListSort(ZnProperListRef list, bool /*unused*/, ZnProperListCompareCallback compare) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  if (cell->length < 2) return true;
  ZnProperListCompareCallback saved = s_sort_compare;
  s_sort_compare = compare;
  std::qsort(cell->elements, cell->length, sizeof(ZnValueRef), SortTrampoline);
  s_sort_compare = saved;
  return true;
}

bool ZnProperListStableSort(ZnProperListRef list, bool descending, ZnProperListStableCompareCallback compare,
                            void* context) {
  ZnProperListCell* cell = CellOf(list);
  if (!PrepareEdit(cell)) return false;
  return ZnProperListMergeSort(cell->elements, cell->length, descending, compare, context);
}

bool ZnProperListCopy(ZnProperListRef list, ZnProperListRef* r_copy) { return CopyWith(list, false, r_copy); }

bool ZnProperListCopyAndRelease(ZnProperListRef list, ZnProperListRef* r_copy) {
  return CopyWith(list, true, r_copy);
}

bool ZnProperListMutableCopy(ZnProperListRef list, ZnProperListRef* r_copy) {
  return MutableCopyWith(list, false, r_copy);
}

bool ZnProperListMutableCopyAndRelease(ZnProperListRef list, ZnProperListRef* r_copy) {
  return MutableCopyWith(list, true, r_copy);
}

bool ZnProperListsInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeProperList, &kZnProperListTypeOps);
  return ZnProperListCreate(nullptr, 0, &kZnEmptyProperList);
}

void ZnProperListsFinalize() {
  ZnValueRelease(kZnEmptyProperList);
  kZnEmptyProperList = nullptr;
}
