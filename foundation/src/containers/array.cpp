// Arrays: name keys to values in an open-addressing table with linear
// probing. A mutable array either owns its table or, after a copy, shares the
// table of an immutable array (indirect) until its first write.
#include <cstdio>

#include "array_private.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "value/name_private.h"
#include "value/value_private.h"

ZnArrayRef kZnEmptyArray = nullptr;

namespace {

// Flag bits of the array cell.
constexpr uint32_t kZnArrayCapacityIndexMask = 0x3F;
constexpr uint32_t kZnArrayFlagMutable = 1u << 6;
constexpr uint32_t kZnArrayFlagIndirect = 1u << 7;
constexpr uint32_t kZnArrayFlagCaseSensitive = 1u << 8;
constexpr uint32_t kZnArrayFlagFormSensitive = 1u << 9;
constexpr uint32_t kZnArraySensitivityFlags = kZnArrayFlagCaseSensitive | kZnArrayFlagFormSensitive;
constexpr uint32_t kZnHashTableSizeCount = 40;

struct ZnArraySlot {
  ZnNameRef key;
  // Null: empty slot. All ones (with a null key): deleted slot.
  ZnValueRef value;
};

const ZnValueRef kZnArrayDeletedValue = reinterpret_cast<ZnValueRef>(~static_cast<uintptr_t>(0));

inline bool ZnArraySlotIsLive(const ZnArraySlot& slot) {
  return slot.value != nullptr && slot.value != kZnArrayDeletedValue;
}

struct ZnArrayCell : ZnValue {
  union {
    // Direct array: the slot array (null while the capacity is 0).
    ZnArraySlot* slots;
    // Indirect array: the immutable array whose table it shares (owned).
    ZnArrayCell* target;
  };
  // Direct array: the number of live keys.
  uint32_t count;
};

inline ZnArrayCell* ZnArrayCellOf(ZnArrayRef array) { return static_cast<ZnArrayCell*>(array); }
inline bool ZnArrayCellIsMutable(const ZnArrayCell* cell) { return (cell->flags & kZnArrayFlagMutable) != 0; }
inline bool ZnArrayCellIsIndirect(const ZnArrayCell* cell) { return (cell->flags & kZnArrayFlagIndirect) != 0; }
inline ZnArrayCell* ZnArrayResolved(ZnArrayRef array) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  return ZnArrayCellIsIndirect(cell) ? cell->target : cell;
}
inline uint32_t ZnArrayCapacityIndex(const ZnArrayCell* cell) { return cell->flags & kZnArrayCapacityIndexMask; }
inline uint32_t ZnArrayCellCapacity(const ZnArrayCell* cell) {
  return kZnHashTableCapacities[ZnArrayCapacityIndex(cell)];
}
inline void ZnArraySetCapacityIndex(ZnArrayCell* cell, uint32_t index) {
  cell->flags = (cell->flags & ~kZnArrayCapacityIndexMask) | index;
}

// The result of a lookup: the slot of the key when found; otherwise the slot
// where it would go (null when the table has no room).
struct ZnArrayLookup {
  bool found;
  ZnArraySlot* slot;
};

// Lookup in a direct table. The key hash is the name's stored caseless hash,
// so every spelling of a key starts at the same slot. The insertion slot is
// the empty slot that ends the probe even when a deleted slot came before it;
// a deleted slot is used only when the whole table was probed.
ZnArrayLookup ZnArrayFind(const ZnArrayCell* cell, bool case_sensitive, ZnNameRef key) {
  uint32_t capacity = ZnArrayCellCapacity(cell);
  if (capacity == 0 || cell->slots == nullptr) return {false, nullptr};
  bool form_sensitive = (cell->flags & kZnArrayFlagFormSensitive) != 0;
  uint32_t index = ZnNameGetHash(key) % capacity;
  ZnArraySlot* first_deleted = nullptr;
  for (uint32_t probe = 0; probe < capacity; ++probe) {
    ZnArraySlot* slot = &cell->slots[index];
    if (slot->value == nullptr) return {false, slot};
    if (slot->value == kZnArrayDeletedValue) {
      if (first_deleted == nullptr) first_deleted = slot;
    } else if (ZnNameIsEqualToWithSensitivity(slot->key, key, case_sensitive, form_sensitive)) {
      return {true, slot};
    }
    if (++index == capacity) index = 0;
  }
  return {false, first_deleted};
}

// Places a live slot in a fresh table (no deleted slots, no equal keys), at
// the first empty slot from its hash.
void ZnArrayPlace(ZnArraySlot* slots, uint32_t capacity, const ZnArraySlot& slot) {
  uint32_t index = ZnNameGetHash(slot.key) % capacity;
  while (slots[index].value != nullptr) {
    if (++index == capacity) index = 0;
  }
  slots[index] = slot;
}

// Resizes a direct table to hold `more` keys beyond the count: the smallest
// capacity index from 1 whose load limit takes them (index 0 for none).
bool ZnArrayResize(ZnArrayCell* cell, uint32_t more) {
  uint64_t needed = static_cast<uint64_t>(cell->count) + more;
  uint32_t index = 0;
  if (needed != 0) {
    index = 1;
    while (index < kZnHashTableSizeCount && kZnHashTableLoadLimits[index] < needed) ++index;
    if (index == kZnHashTableSizeCount) return ZnErrorThrowOutOfMemory();
  }
  uint32_t capacity = kZnHashTableCapacities[index];
  ZnArraySlot* slots = nullptr;
  if (capacity != 0) {
    void* block;
    if (!ZnMemoryNew(sizeof(ZnArraySlot) * capacity, &block)) return false;
    slots = static_cast<ZnArraySlot*>(block);
  }
  uint32_t old_capacity = ZnArrayCellCapacity(cell);
  if (cell->slots != nullptr) {
    for (uint32_t i = 0; i < old_capacity; ++i)
      if (ZnArraySlotIsLive(cell->slots[i])) ZnArrayPlace(slots, capacity, cell->slots[i]);
    ZnMemoryDelete(cell->slots);
  }
  cell->slots = slots;
  ZnArraySetCapacityIndex(cell, index);
  return true;
}

// Before any write: an indirect array gets a table of its own. A target held
// only here hands its table over; otherwise the table is copied. An interned
// target is never emptied, since the uniquing table finds it by its hash.
bool ZnArrayMakeDirect(ZnArrayCell* cell) {
  if (!ZnArrayCellIsIndirect(cell)) return true;
  ZnArrayCell* target = cell->target;
  uint32_t index = ZnArrayCapacityIndex(target);
  uint32_t count = target->count;
  ZnArraySlot* slots = nullptr;
  if (target->references == 1 && (target->flags & kZnValueFlagInterned) == 0) {
    slots = target->slots;
    target->slots = nullptr;
    target->count = 0;
    ZnArraySetCapacityIndex(target, 0);
  } else if (target->slots != nullptr) {
    uint32_t capacity = kZnHashTableCapacities[index];
    void* block;
    if (!ZnMemoryAllocateCopy(target->slots, sizeof(ZnArraySlot) * capacity, &block)) return false;
    slots = static_cast<ZnArraySlot*>(block);
    for (uint32_t i = 0; i < capacity; ++i) {
      if (!ZnArraySlotIsLive(slots[i])) continue;
      ZnValueRetain(slots[i].key);
      ZnValueRetain(slots[i].value);
    }
  }
  if (slots == nullptr) index = 0;
  cell->slots = slots;
  cell->count = count;
  cell->flags &= ~kZnArrayFlagIndirect;
  ZnArraySetCapacityIndex(cell, index);
  ZnValueRelease(target);
  return true;
}

bool ZnArrayCreateCell(uint32_t flags, ZnArrayCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeArray, sizeof(ZnArrayCell), &cell)) return false;
  cell->flags |= flags;
  *r_cell = ZnArrayCellOf(cell);
  return true;
}

// A new mutable array for the inner levels of a path.
bool ZnArrayCreateNested(bool case_sensitive, const ZnNameRef* path, uint32_t length, ZnValueRef value,
                         ZnArrayRef* r_array);

bool ZnArrayStoreOnPath(ZnArrayCell* cell, bool case_sensitive, const ZnNameRef* path, uint32_t length,
                        ZnValueRef value) {
  if (!ZnArrayMakeDirect(cell)) return false;
  ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, path[0]);
  if (!lookup.found) {
    if (lookup.slot == nullptr || cell->count >= kZnHashTableLoadLimits[ZnArrayCapacityIndex(cell)]) {
      if (!ZnArrayResize(cell, 1)) return false;
      lookup = ZnArrayFind(cell, case_sensitive, path[0]);
    }
    ZnValueRef stored;
    if (length == 1) {
      stored = ZnValueRetain(value);
    } else if (!ZnArrayCreateNested(case_sensitive, path + 1, length - 1, value, &stored)) {
      return false;
    }
    lookup.slot->key = ZnValueRetain(path[0]);
    lookup.slot->value = stored;
    cell->count += 1;
    return true;
  }

  ZnValueRef current = lookup.slot->value;
  if (length == 1) {
    lookup.slot->value = ZnValueRetain(value);
    ZnValueRelease(current);
    return true;
  }
  if (!ZnValueIsArray(current)) {
    ZnArrayRef nested;
    if (!ZnArrayCreateNested(case_sensitive, path + 1, length - 1, value, &nested)) return false;
    lookup.slot->value = nested;
    ZnValueRelease(current);
    return true;
  }
  if (!ZnArrayCellIsMutable(ZnArrayCellOf(current))) {
    ZnArrayRef copy;
    if (!ZnArrayMutableCopyAndRelease(current, &copy)) return false;
    lookup.slot->value = current = copy;
  }
  return ZnArrayStoreOnPath(ZnArrayCellOf(current), case_sensitive, path + 1, length - 1, value);
}

bool ZnArrayCreateNested(bool case_sensitive, const ZnNameRef* path, uint32_t length, ZnValueRef value,
                         ZnArrayRef* r_array) {
  ZnArrayRef nested;
  if (!ZnArrayCreateMutable(&nested)) return false;
  if (!ZnArrayStoreOnPath(ZnArrayCellOf(nested), case_sensitive, path, length, value)) {
    ZnValueRelease(nested);
    return false;
  }
  *r_array = nested;
  return true;
}

bool ZnArrayRemoveOnPath(ZnArrayCell* cell, bool case_sensitive, const ZnNameRef* path, uint32_t length) {
  if (!ZnArrayMakeDirect(cell)) return false;
  ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, path[0]);
  if (!lookup.found) return true;
  if (length == 1) {
    ZnValueRelease(lookup.slot->key);
    ZnValueRelease(lookup.slot->value);
    lookup.slot->key = nullptr;
    lookup.slot->value = kZnArrayDeletedValue;
    cell->count -= 1;
    uint32_t index = ZnArrayCapacityIndex(cell);
    if (index > 2 && cell->count < kZnHashTableLoadLimits[index - 2]) return ZnArrayResize(cell, 0);
    return true;
  }
  ZnValueRef current = lookup.slot->value;
  if (!ZnValueIsArray(current)) return true;
  if (!ZnArrayCellIsMutable(ZnArrayCellOf(current))) {
    ZnArrayRef copy;
    if (!ZnArrayMutableCopyAndRelease(current, &copy)) return false;
    lookup.slot->value = current = copy;
  }
  return ZnArrayRemoveOnPath(ZnArrayCellOf(current), case_sensitive, path + 1, length - 1);
}

// Replaces every live value of a direct table by its immutable copy.
bool ZnArrayFreezeValues(ZnArrayCell* cell) {
  if (cell->slots == nullptr) return true;
  uint32_t capacity = ZnArrayCellCapacity(cell);
  for (uint32_t i = 0; i < capacity; ++i) {
    ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnValueRef frozen;
    if (!ZnValueCopyAndRelease(slot.value, &frozen)) return false;
    slot.value = frozen;
  }
  return true;
}

bool ZnArrayCopyWith(ZnArrayRef array, bool release, ZnArrayRef* r_copy) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  if (!ZnArrayCellIsMutable(cell)) {
    *r_copy = release ? array : ZnValueRetain(array);
    return true;
  }
  if (ZnArrayCellIsIndirect(cell)) {
    *r_copy = ZnValueRetain(cell->target);
    if (release) ZnValueRelease(array);
    return true;
  }
  if (!ZnArrayFreezeValues(cell)) return false;
  if (release && cell->references == 1) {
    cell->flags &= ~kZnArrayFlagMutable;
    *r_copy = array;
    return true;
  }
  // The new immutable array takes the table; the mutable one refers to it.
  ZnArrayCell* frozen;
  if (!ZnArrayCreateCell((cell->flags & (kZnArraySensitivityFlags | kZnArrayCapacityIndexMask)), &frozen))
    return false;
  frozen->slots = cell->slots;
  frozen->count = cell->count;
  cell->target = frozen;
  cell->count = 0;
  cell->flags = (cell->flags & ~kZnArrayCapacityIndexMask) | kZnArrayFlagIndirect;
  *r_copy = ZnValueRetain(frozen);
  if (release) ZnValueRelease(array);
  return true;
}

bool ZnArrayMutableCopyWith(ZnArrayRef array, bool release, ZnArrayRef* r_copy) {
  ZnArrayCell* cell = ZnArrayCellOf(array);
  if (release && cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    cell->flags |= kZnArrayFlagMutable;
    *r_copy = array;
    return true;
  }
  ZnArrayRef target;
  if (!ZnArrayCopyWith(array, false, &target)) return false;
  ZnArrayCell* copy;
  if (!ZnArrayCreateCell(kZnArrayFlagMutable | kZnArrayFlagIndirect | (cell->flags & kZnArraySensitivityFlags),
                         &copy)) {
    ZnValueRelease(target);
    return false;
  }
  copy->target = ZnArrayCellOf(target);
  if (release) ZnValueRelease(array);
  *r_copy = copy;
  return true;
}

bool ZnArrayKeyForIndex(int32_t index, ZnNameRef* r_key) {
  char text[16];
  int length = std::snprintf(text, sizeof(text), "%d", index);
  return ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(length), r_key);
}

void ZnArrayDestroy(ZnValueRef value) {
  ZnArrayCell* cell = ZnArrayCellOf(value);
  if (ZnArrayCellIsIndirect(cell)) {
    ZnValueRelease(cell->target);
    return;
  }
  if (cell->slots == nullptr) return;
  uint32_t capacity = ZnArrayCellCapacity(cell);
  for (uint32_t i = 0; i < capacity; ++i) {
    ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnValueRelease(slot.key);
    ZnValueRelease(slot.value);
  }
  ZnMemoryDelete(cell->slots);
}

uint32_t ZnArrayHashOp(ZnValueRef value) { return ZnArrayResolved(value)->count; }

// Equal when both hold the same keys bound to the very same values.
bool ZnArrayEqualOp(ZnValueRef left, ZnValueRef right) {
  const ZnArrayCell* a = ZnArrayResolved(left);
  const ZnArrayCell* b = ZnArrayResolved(right);
  if (a->count != b->count) return false;
  if (a->slots == nullptr) return true;
  uint32_t capacity = ZnArrayCellCapacity(a);
  for (uint32_t i = 0; i < capacity; ++i) {
    const ZnArraySlot& slot = a->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    ZnArrayLookup lookup = ZnArrayFind(b, true, slot.key);
    if (!lookup.found || lookup.slot->value != slot.value) return false;
  }
  return true;
}

bool ZnArrayDescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  const ZnArrayCell* cell = ZnArrayResolved(value);
  if (cell->count == 0) return ZnStringCreateWithCString("{}", r_description);
  ZnStringRef text;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = ZnStringAppendNativeChar(text, '{');
  uint32_t capacity = ZnArrayCellCapacity(cell);
  bool first = true;
  for (uint32_t i = 0; ok && i < capacity; ++i) {
    const ZnArraySlot& slot = cell->slots[i];
    if (!ZnArraySlotIsLive(slot)) continue;
    if (!first) ok = ZnStringAppendNativeChars(text, ", ", 2);
    first = false;
    // A string value is shown by its description (in quotes), not as is.
    ZnStringRef value_text = nullptr;
    ok = ok && ZnValueCopyDescription(slot.value, &value_text) &&
         ZnStringAppendFormat(text, "%@: %@", slot.key, value_text);
    ZnValueRelease(value_text);
  }
  ok = ok && ZnStringAppendNativeChar(text, '}') && ZnStringCopyAndRelease(text, r_description);
  if (!ok) ZnValueRelease(text);
  return ok;
}

bool ZnArrayCopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  return ZnArrayCopyWith(value, release, r_copy);
}

bool ZnArrayIsEmptyOp(ZnValueRef value) { return ZnArrayResolved(value)->count == 0; }

constexpr ZnValueTypeOps kZnArrayTypeOps = {
    ZnArrayDestroy, ZnArrayHashOp, ZnArrayEqualOp, ZnArrayDescribeOp, ZnArrayCopyOp, ZnArrayIsEmptyOp, nullptr,
};

}  // namespace

bool ZnArrayCreateWithOptions(bool case_sensitive, bool form_sensitive, const ZnNameRef* keys,
                              const ZnValueRef* values, uint32_t count, ZnArrayRef* r_array) {
  if (count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  ZnArrayRef array;
  if (!ZnArrayCreateMutableWithOptions(&array, case_sensitive, form_sensitive)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnArrayStoreValue(array, case_sensitive, keys[i], values[i])) {
      ZnValueRelease(array);
      return false;
    }
  }
  if (ZnArrayCopyAndRelease(array, r_array)) return true;
  ZnValueRelease(array);
  return false;
}

bool ZnArrayCreate(bool case_sensitive, const ZnNameRef* keys, const ZnValueRef* values, uint32_t count,
                   ZnArrayRef* r_array) {
  if (count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnArrayStoreValue(array, case_sensitive, keys[i], values[i])) {
      ZnValueRelease(array);
      return false;
    }
  }
  if (ZnArrayCopyAndRelease(array, r_array)) return true;
  ZnValueRelease(array);
  return false;
}

bool ZnArrayCreateMutable(ZnArrayRef* r_array) { return ZnArrayCreateMutableWithOptions(r_array, false, false); }

bool ZnArrayCreateMutableWithOptions(ZnArrayRef* r_array, bool case_sensitive, bool form_sensitive) {
  ZnArrayCell* cell;
  uint32_t flags = kZnArrayFlagMutable | (case_sensitive ? kZnArrayFlagCaseSensitive : 0) |
                   (form_sensitive ? kZnArrayFlagFormSensitive : 0);
  if (!ZnArrayCreateCell(flags, &cell)) return false;
  *r_array = cell;
  return true;
}

bool ZnArrayIsMutable(ZnArrayRef array) { return ZnArrayCellIsMutable(ZnArrayCellOf(array)); }

bool ZnArrayIsCaseSensitive(ZnArrayRef array) { return (array->flags & kZnArrayFlagCaseSensitive) != 0; }

bool ZnArrayIsFormSensitive(ZnArrayRef array) { return (array->flags & kZnArrayFlagFormSensitive) != 0; }

uint32_t ZnArrayGetCount(ZnArrayRef array) { return ZnArrayResolved(array)->count; }

bool ZnArrayIsEmpty(ZnArrayRef array) { return ZnArrayResolved(array)->count == 0; }

bool ZnArrayFetchValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key, ZnValueRef* r_value) {
  return ZnArrayFetchValueOnPath(array, case_sensitive, &key, 1, r_value);
}

bool ZnArrayFetchValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length,
                             ZnValueRef* r_value) {
  if (path_length == 0) return false;
  const ZnArrayCell* cell = ZnArrayResolved(array);
  for (uint32_t level = 0;; ++level) {
    ZnArrayLookup lookup = ZnArrayFind(cell, case_sensitive, path[level]);
    if (!lookup.found) return false;
    ZnValueRef value = lookup.slot->value;
    if (level + 1 == path_length) {
      *r_value = value;
      return true;
    }
    if (!ZnValueIsArray(value)) return false;
    cell = ZnArrayResolved(value);
  }
}

bool ZnArrayStoreValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key, ZnValueRef value) {
  return ZnArrayStoreOnPath(ZnArrayCellOf(array), case_sensitive, &key, 1, value);
}

bool ZnArrayStoreValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length,
                             ZnValueRef value) {
  if (path_length == 0) return true;
  return ZnArrayStoreOnPath(ZnArrayCellOf(array), case_sensitive, path, path_length, value);
}

bool ZnArrayRemoveValue(ZnArrayRef array, bool case_sensitive, ZnNameRef key) {
  return ZnArrayRemoveOnPath(ZnArrayCellOf(array), case_sensitive, &key, 1);
}

bool ZnArrayRemoveValueOnPath(ZnArrayRef array, bool case_sensitive, const ZnNameRef* path, uint32_t path_length) {
  if (path_length == 0) return true;
  return ZnArrayRemoveOnPath(ZnArrayCellOf(array), case_sensitive, path, path_length);
}

bool ZnArrayFetchValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef* r_value) {
  ZnNameRef key;
  if (!ZnArrayKeyForIndex(index, &key)) return false;
  bool found = ZnArrayFetchValue(array, true, key, r_value);
  ZnValueRelease(key);
  return found;
}

bool ZnArrayStoreValueAtIndex(ZnArrayRef array, int32_t index, ZnValueRef value) {
  ZnNameRef key;
  if (!ZnArrayKeyForIndex(index, &key)) return false;
  bool stored = ZnArrayStoreValue(array, true, key, value);
  ZnValueRelease(key);
  return stored;
}

bool ZnArrayRemoveValueAtIndex(ZnArrayRef array, int32_t index) {
  ZnNameRef key;
  if (!ZnArrayKeyForIndex(index, &key)) return false;
  bool removed = ZnArrayRemoveValue(array, true, key);
  ZnValueRelease(key);
  return removed;
}

bool ZnArrayIterate(ZnArrayRef array, uint32_t* x_position, ZnNameRef* r_key, ZnValueRef* r_value) {
  const ZnArrayCell* cell = ZnArrayResolved(array);
  uint32_t capacity = ZnArrayCellCapacity(cell);
  uint32_t position = *x_position;
  if (cell->slots != nullptr) {
    while (position < capacity) {
      const ZnArraySlot& slot = cell->slots[position++];
      if (!ZnArraySlotIsLive(slot)) continue;
      *r_key = slot.key;
      *r_value = slot.value;
      *x_position = position;
      return true;
    }
  }
  *x_position = capacity;
  return false;
}

bool ZnArrayApply(ZnArrayRef array, ZnArrayApplyCallback callback, void* context) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (!callback(context, array, key, value)) return false;
  }
  return true;
}

bool ZnArrayCopy(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayCopyWith(array, false, r_copy); }

bool ZnArrayCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayCopyWith(array, true, r_copy); }

bool ZnArrayMutableCopy(ZnArrayRef array, ZnArrayRef* r_copy) { return ZnArrayMutableCopyWith(array, false, r_copy); }

bool ZnArrayMutableCopyAndRelease(ZnArrayRef array, ZnArrayRef* r_copy) {
  return ZnArrayMutableCopyWith(array, true, r_copy);
}

uint32_t ZnArrayGetCapacity(ZnArrayRef array) { return ZnArrayCellCapacity(ZnArrayResolved(array)); }

bool ZnArrayIsIndirect(ZnArrayRef array) { return ZnArrayCellIsIndirect(ZnArrayCellOf(array)); }

bool ZnArraysInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeArray, &kZnArrayTypeOps);
  ZnArrayCell* cell;
  if (!ZnArrayCreateCell(0, &cell)) return false;
  kZnEmptyArray = cell;
  return true;
}

void ZnArraysFinalize() {
  ZnValueRelease(kZnEmptyArray);
  kZnEmptyArray = nullptr;
}
