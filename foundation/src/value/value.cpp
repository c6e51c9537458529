// The value core: cells with per-type free lists, reference counting, the
// generic operations that dispatch on the type code, custom values, null
// and the booleans.
#include <cstdlib>
#include <cstring>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"
#include "string/string_private.h"
#include "uniquing_table.h"
#include "value_private.h"

ZnValueRef kZnNull = nullptr;
ZnBooleanRef kZnTrue = nullptr;
ZnBooleanRef kZnFalse = nullptr;

namespace {

// Recycled cells of the eight most frequent type codes.
constexpr uint32_t kZnFreeListTypeCount = 8;
constexpr uint32_t kZnFreeListLimit = 32;

struct ZnFreeCell : ZnValue {
  ZnFreeCell* next;
};

// A free cell with room for a second link: the cell that was let go
// kZnFreeAheadDistance releases before it, which lies that far deeper in
// the list. Cells come back in the order their holders let them go, which
// for a large array is no order of memory, so walking the list is a cache
// miss per cell; the second link lets an allocation fetch the cell it will
// hand out that many allocations later. A link made stale by allocations in
// between only fetches the wrong line: fetching never faults.
struct ZnFreeCellAhead : ZnFreeCell {
  ZnFreeCell* ahead;
};
constexpr uint32_t kZnFreeAheadDistance = 8;

struct ZnFreeList {
  ZnFreeCell* head;
  uint32_t count;
  // The cells let go most recently, in turn (only for codes whose cells
  // hold the second link).
  uint32_t recent_next;
  ZnFreeCell* recent[kZnFreeAheadDistance];
};

ZnFreeList* s_free_lists = nullptr;

// Cells of the free-list codes are carved in turn from slabs, zero-filled
// blocks of many cells, and a destroyed one always goes back to its list:
// no allocator call per cell, and cells made together lie together. The
// slabs last for the whole process (a release after the library stopped
// touches memory that is still there) and serve a restart too. Sanitizer
// builds keep one block per cell, freed as the lists overflow, so that the
// sanitizer watches every cell.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kZnCellSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kZnCellSlabs = false;
#else
constexpr bool kZnCellSlabs = true;
#endif
#else
constexpr bool kZnCellSlabs = true;
#endif
constexpr size_t kZnSlabBytes = 16 * 1024;

struct ZnCellSlab {
  char* next = nullptr;
  char* end = nullptr;
  // The cell size of the code, set by its first cell.
  size_t cell_size = 0;
};
ZnCellSlab s_slabs[kZnFreeListTypeCount];

// Whether the cells of the code hold the second link: every cell of a slab
// code has the slab's size.
inline bool ZnFreeCellsHoldAhead(uint32_t type_code) {
  return kZnCellSlabs && s_slabs[type_code].cell_size >= sizeof(ZnFreeCellAhead);
}

// A zero-filled cell from the code's slab, or null (nothing pending) when
// the size is not the code's or no slab can be had.
ZnValueRef ZnCarveCell(uint32_t type_code, size_t size) {
  ZnCellSlab& slab = s_slabs[type_code];
  if (slab.cell_size == 0) slab.cell_size = (size + 15) & ~size_t{15};
  if (size > slab.cell_size) return nullptr;
  if (slab.end - slab.next < static_cast<ptrdiff_t>(slab.cell_size)) {
    void* block = std::calloc(1, kZnSlabBytes);
    if (block == nullptr) return nullptr;
    slab.next = static_cast<char*>(block);
    slab.end = slab.next + kZnSlabBytes;
  }
  ZnValueRef cell = reinterpret_cast<ZnValueRef>(slab.next);
  slab.next += slab.cell_size;
  return cell;
}
const ZnValueTypeOps* s_type_ops[16] = {};

struct ZnCustomCell : ZnTypedCell {
  // The extra bytes follow, aligned for any scalar.
  alignas(std::max_align_t) unsigned char extra[];
};

const ZnValueCustomCallbacks* ZnCustomCallbacksOf(ZnValueRef value) {
  return ZnCustomTypeInfoGetCallbacks(static_cast<ZnCustomCell*>(value)->type_info);
}

bool ZnCustomIsUniqueType(ZnValueRef value) {
  const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
  return callbacks != nullptr && (callbacks->flags & kZnCustomTypeFlagUnique) != 0;
}

void ZnCustomDestroy(ZnValueRef value) {
  const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
  if (callbacks != nullptr && callbacks->destroy != nullptr) callbacks->destroy(value);
  ZnValueRelease(static_cast<ZnCustomCell*>(value)->type_info);
}

// Hands back the value itself as its own copy (retained unless consumed).
bool ZnValueCopyIdentity(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  *r_copy = release ? value : ZnValueRetain(value);
  return true;
}

bool ZnCustomCopy(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
  if (callbacks != nullptr && callbacks->copy != nullptr) return callbacks->copy(value, release, r_copy);
  if (ZnValueIsMutable(value)) return false;
  return ZnValueCopyIdentity(value, release, r_copy);
}

bool ZnCustomMutableCopy(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
  if (callbacks == nullptr || callbacks->mutable_copy == nullptr) return false;
  return callbacks->mutable_copy(value, release, r_copy);
}

bool ZnDescribeAddress(const char* format, ZnValueRef value, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, format, static_cast<void*>(value));
}

}  // namespace

void ZnValueRegisterTypeOps(uint32_t type_code, const ZnValueTypeOps* ops) { s_type_ops[type_code & 15] = ops; }

bool ZnValueAllocateCell(uint32_t type_code, size_t size, ZnValueRef* r_cell) {
  ZnValueRef cell;
  if (type_code < kZnFreeListTypeCount && s_free_lists != nullptr && s_free_lists[type_code].head != nullptr) {
    ZnFreeList& list = s_free_lists[type_code];
    ZnFreeCell* recycled = list.head;
    list.head = recycled->next;
    list.count -= 1;
    // The next cell, and the one that many allocations ahead, are fetched
    // now so that those allocations do not wait for them.
#if defined(__GNUC__) || defined(__clang__)
    if (list.head != nullptr) __builtin_prefetch(list.head, 1);
    if (ZnFreeCellsHoldAhead(type_code)) {
      ZnFreeCell* ahead = static_cast<ZnFreeCellAhead*>(recycled)->ahead;
      if (ahead != nullptr) {
        // Its last byte too: a cell may end in the next cache line.
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(reinterpret_cast<char*>(ahead) + s_slabs[type_code].cell_size - 1, 1);
      }
    }
#endif
    std::memset(static_cast<void*>(recycled), 0, size < kZnMinimumCellSize ? kZnMinimumCellSize : size);
    cell = recycled;
  } else {
    size_t bytes = size < kZnMinimumCellSize ? kZnMinimumCellSize : size;
    cell = kZnCellSlabs && type_code < kZnFreeListTypeCount ? ZnCarveCell(type_code, bytes) : nullptr;
    if (cell == nullptr) {
      void* block;
      if (!ZnMemoryNew(bytes, &block)) return false;
      cell = static_cast<ZnValueRef>(block);
    }
  }
  cell->references = 1;
  cell->flags = type_code << kZnValueTypeCodeShift;
  *r_cell = cell;
  return true;
}

void ZnValueDestroy(ZnValueRef value) {
  if ((value->flags & kZnValueFlagInterned) != 0) {
    ZnUniquingTableRemove(value);
    value->flags &= ~kZnValueFlagInterned;
  }
  uint32_t code = ZnValueTypeCodeOf(value);
  if (code == kZnValueTypeCodeCustom) {
    ZnCustomDestroy(value);
  } else if (const ZnValueTypeOps* ops = s_type_ops[code]; ops != nullptr && ops->destroy != nullptr) {
    ops->destroy(value);
  }
  if (code < kZnFreeListTypeCount && s_free_lists != nullptr &&
      (kZnCellSlabs || s_free_lists[code].count < kZnFreeListLimit)) {
    ZnFreeList& list = s_free_lists[code];
    ZnFreeCell* cell = static_cast<ZnFreeCell*>(value);
    cell->next = list.head;
    if (ZnFreeCellsHoldAhead(code)) {
      ZnFreeCell*& recent = list.recent[list.recent_next % kZnFreeAheadDistance];
      static_cast<ZnFreeCellAhead*>(cell)->ahead = recent;
      recent = cell;
      list.recent_next += 1;
    }
    list.head = cell;
    list.count += 1;
    return;
  }
  // A cell that may lie in a slab is never handed to the allocator (once
  // the library has stopped there is no list to take it back).
  if (kZnCellSlabs && code < kZnFreeListTypeCount) return;
  ZnMemoryDelete(value);
}

uint32_t ZnValueGetTypeCode(ZnValueRef value) { return ZnValueTypeCodeOf(value); }

ZnTypeInfoRef ZnValueGetTypeInfo(ZnValueRef value) {
  switch (ZnValueTypeCodeOf(value)) {
    case kZnValueTypeCodeNull: return kZnNullTypeInfo;
    case kZnValueTypeCodeBoolean: return kZnBooleanTypeInfo;
    case kZnValueTypeCodeNumber: return kZnNumberTypeInfo;
    case kZnValueTypeCodeName: return kZnNameTypeInfo;
    case kZnValueTypeCodeString: return kZnStringTypeInfo;
    case kZnValueTypeCodeData: return kZnDataTypeInfo;
    case kZnValueTypeCodeArray: return kZnArrayTypeInfo;
    case kZnValueTypeCodeList: return kZnListTypeInfo;
    case kZnValueTypeCodeSet: return kZnSetTypeInfo;
    case kZnValueTypeCodeProperList: return kZnProperListTypeInfo;
    case kZnValueTypeCodeTypeInfo: return kZnNullTypeInfo;
    default: return static_cast<ZnTypedCell*>(value)->type_info;
  }
}

uint32_t ZnValueGetRetainCount(ZnValueRef value) { return value->references; }

ZnValueRef ZnValueRetain(ZnValueRef value) { return ZnValueRetainInline(value); }

void ZnValueRelease(ZnValueRef value) { ZnValueReleaseInline(value); }

uint32_t ZnValueHash(ZnValueRef value) {
  switch (ZnValueTypeCodeOf(value)) {
    case kZnValueTypeCodeNull: return 0xDEADBEEF;
    case kZnValueTypeCodeBoolean: return value == kZnTrue ? 0xFEEDBEEF : 0xDEADFEED;
    case kZnValueTypeCodeCustom: {
      const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
      if (callbacks != nullptr && callbacks->hash != nullptr) return callbacks->hash(value);
      return ZnHashPointer(value);
    }
    case kZnValueTypeCodeHandler: return ZnHashPointer(value);
    case kZnValueTypeCodeError: return 0;
    default: {
      const ZnValueTypeOps* ops = s_type_ops[ZnValueTypeCodeOf(value)];
      return ops != nullptr && ops->hash != nullptr ? ops->hash(value) : ZnHashPointer(value);
    }
  }
}

bool ZnValueIsEqualTo(ZnValueRef left, ZnValueRef right) {
  if (left == right) return true;
  uint32_t code = ZnValueTypeCodeOf(left);
  if (code != ZnValueTypeCodeOf(right)) return false;
  if (ZnValueIsUnique(left) && ZnValueIsUnique(right)) return false;
  if (code == kZnValueTypeCodeCustom) {
    ZnTypeInfoRef type = static_cast<ZnCustomCell*>(left)->type_info;
    if (type != static_cast<ZnCustomCell*>(right)->type_info) return false;
    const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(left);
    return callbacks != nullptr && callbacks->equal != nullptr && callbacks->equal(left, right);
  }
  const ZnValueTypeOps* ops = s_type_ops[code];
  return ops != nullptr && ops->equal != nullptr && ops->equal(left, right);
}

bool ZnValueCopyDescription(ZnValueRef value, ZnStringRef* r_description) {
  switch (ZnValueTypeCodeOf(value)) {
    case kZnValueTypeCodeNull: return ZnStringCreateWithCString("<null>", r_description);
    case kZnValueTypeCodeBoolean:
      return ZnStringCreateWithCString(value == kZnTrue ? "true" : "false", r_description);
    case kZnValueTypeCodeCustom: {
      const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
      if (callbacks != nullptr && callbacks->describe != nullptr) return callbacks->describe(value, r_description);
      return ZnDescribeAddress("<custom: %p>", value, r_description);
    }
    default: {
      const ZnValueTypeOps* ops = s_type_ops[ZnValueTypeCodeOf(value)];
      if (ops == nullptr || ops->describe == nullptr) return ZnDescribeAddress("<value: %p>", value, r_description);
      return ops->describe(value, r_description);
    }
  }
}

static bool ZnValueCopyWith(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  uint32_t code = ZnValueTypeCodeOf(value);
  // Null, booleans, numbers, names and immutable strings, the values that
  // scripts copy all the time, are their own copies.
  if (code <= kZnValueTypeCodeName ||
      (code == kZnValueTypeCodeString && (ZnValueTypeFlags(value) & kZnStringFlagMutable) == 0)) {
    *r_copy = release ? value : ZnValueRetain(value);
    return true;
  }
  if (code == kZnValueTypeCodeCustom) return ZnCustomCopy(value, release, r_copy);
  const ZnValueTypeOps* ops = s_type_ops[code];
  if (ops != nullptr && ops->copy != nullptr) return ops->copy(value, release, r_copy);
  return ZnValueCopyIdentity(value, release, r_copy);
}

bool ZnValueCopy(ZnValueRef value, ZnValueRef* r_copy) { return ZnValueCopyWith(value, false, r_copy); }

bool ZnValueCopyAndRelease(ZnValueRef value, ZnValueRef* r_copy) { return ZnValueCopyWith(value, true, r_copy); }

bool ZnValueIsMutable(ZnValueRef value) {
  if (ZnValueTypeCodeOf(value) != kZnValueTypeCodeCustom) return false;
  const ZnValueCustomCallbacks* callbacks = ZnCustomCallbacksOf(value);
  return callbacks != nullptr && callbacks->is_mutable != nullptr && callbacks->is_mutable(value);
}

bool ZnValueMutableCopy(ZnValueRef value, ZnValueRef* r_copy) {
  if (ZnValueTypeCodeOf(value) != kZnValueTypeCodeCustom) return false;
  return ZnCustomMutableCopy(value, false, r_copy);
}

bool ZnValueMutableCopyAndRelease(ZnValueRef value, ZnValueRef* r_copy) {
  if (ZnValueTypeCodeOf(value) != kZnValueTypeCodeCustom) return false;
  return ZnCustomMutableCopy(value, true, r_copy);
}

bool ZnValueIsUnique(ZnValueRef value) {
  if ((value->flags & kZnValueFlagInterned) != 0) return true;
  switch (ZnValueTypeCodeOf(value)) {
    case kZnValueTypeCodeNull:
    case kZnValueTypeCodeBoolean:
    case kZnValueTypeCodeName: return true;
    case kZnValueTypeCodeCustom: return ZnCustomIsUniqueType(value);
    default: return false;
  }
}

bool ZnValueCreateCustom(ZnTypeInfoRef type, uint32_t extra_bytes, ZnCustomValueRef* r_value) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeCustom, sizeof(ZnCustomCell) + extra_bytes, &cell)) return false;
  static_cast<ZnCustomCell*>(cell)->type_info = ZnValueRetain(type);
  *r_value = cell;
  return true;
}

void* ZnValueGetExtraBytesPtr(ZnCustomValueRef value) { return static_cast<ZnCustomCell*>(value)->extra; }

bool ZnBooleanCreateWithBool(bool value, ZnBooleanRef* r_boolean) {
  *r_boolean = ZnValueRetain(value ? kZnTrue : kZnFalse);
  return true;
}

bool ZnValueIsEmpty(ZnValueRef value) {
  uint32_t code = ZnValueTypeCodeOf(value);
  if (code == kZnValueTypeCodeNull) return true;
  if (code == kZnValueTypeCodeBoolean || code == kZnValueTypeCodeCustom) return false;
  const ZnValueTypeOps* ops = s_type_ops[code];
  return ops != nullptr && ops->is_empty != nullptr && ops->is_empty(value);
}

bool ZnValueIsArray(ZnValueRef value) { return ZnValueTypeCodeOf(value) == kZnValueTypeCodeArray; }

void ZnValueBuffer::Free() {
  if (values == nullptr) return;
  for (size_t i = 0; i < count; ++i) ZnValueRelease(values[i]);
  ZnMemoryDeleteArray(values);
  values = nullptr;
  count = 0;
}

bool ZnValueBuffer::Extend(size_t new_count) {
  void* block = values;
  if (!ZnMemoryResizeArray(new_count, sizeof(ZnValueRef), &block, &count)) return false;
  values = static_cast<ZnValueRef*>(block);
  return true;
}

bool ZnValueCoreInitialize() {
  void* lists;
  if (!ZnMemoryNewArray(kZnFreeListTypeCount, sizeof(ZnFreeList), &lists)) return false;
  s_free_lists = static_cast<ZnFreeList*>(lists);
  if (!ZnValueAllocateCell(kZnValueTypeCodeNull, kZnMinimumCellSize, &kZnNull) ||
      !ZnValueAllocateCell(kZnValueTypeCodeBoolean, kZnMinimumCellSize, &kZnTrue) ||
      !ZnValueAllocateCell(kZnValueTypeCodeBoolean, kZnMinimumCellSize, &kZnFalse) || !ZnUniquingTableInitialize()) {
    ZnValueCoreFinalize();
    return false;
  }
  return true;
}

void ZnValueCoreFinalize() {
  ZnValueRelease(kZnFalse);
  ZnValueRelease(kZnTrue);
  ZnValueRelease(kZnNull);
  kZnFalse = kZnTrue = kZnNull = nullptr;
  ZnUniquingTableFinalize();
  if (s_free_lists == nullptr) return;
  for (uint32_t code = 0; code < kZnFreeListTypeCount; ++code) {
    ZnFreeCell* cell = s_free_lists[code].head;
    // Cells from slabs stay in their slab.
    while (!kZnCellSlabs && cell != nullptr) {
      ZnFreeCell* next = cell->next;
      ZnMemoryDelete(cell);
      cell = next;
    }
  }
  ZnMemoryDeleteArray(s_free_lists);
  s_free_lists = nullptr;
}
