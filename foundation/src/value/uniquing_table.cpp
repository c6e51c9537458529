// Open-addressing table of interned values with linear probing. Deleted
// slots are reused by later insertions on the same probe path; the table
// grows only when no slot at all can be reused.
#include "uniquing_table.h"

#include "foundation/error.h"

namespace {

struct ZnUniquingSlot {
  uint32_t hash;
  ZnValueRef value;
};

const ZnValueRef kZnDeletedSlot = reinterpret_cast<ZnValueRef>(~uintptr_t{0});

struct {
  uint8_t capacity_index = 0;
  uint32_t used = 0;
  ZnUniquingSlot* slots = nullptr;
} s_table;

uint32_t ZnCapacity() { return kZnHashTableCapacities[s_table.capacity_index]; }

bool ZnIsLive(const ZnUniquingSlot& slot) { return slot.value != nullptr && slot.value != kZnDeletedSlot; }

// The slot that holds a value equal to the given one, else the slot where it
// would go (the first deleted slot on the probe path, else the empty slot
// that ends it), else null when every slot holds another live value.
ZnUniquingSlot* ZnFindSlot(ZnValueRef value, uint32_t hash) {
  uint32_t capacity = ZnCapacity();
  if (capacity == 0) return nullptr;
  ZnUniquingSlot* first_deleted = nullptr;
  uint32_t index = hash % capacity;
  for (uint32_t probes = 0; probes < capacity; ++probes) {
    ZnUniquingSlot& slot = s_table.slots[index];
    if (slot.value == nullptr) return first_deleted != nullptr ? first_deleted : &slot;
    if (slot.value == kZnDeletedSlot) {
      if (first_deleted == nullptr) first_deleted = &slot;
    } else if (slot.value == value || (slot.hash == hash && ZnValueIsEqualTo(slot.value, value))) {
      return &slot;
    }
    index = index + 1 == capacity ? 0 : index + 1;
  }
  return first_deleted;
}

ZnUniquingSlot* ZnFirstEmptySlot(ZnUniquingSlot* slots, uint32_t capacity, uint32_t hash) {
  uint32_t index = hash % capacity;
  while (slots[index].value != nullptr) index = index + 1 == capacity ? 0 : index + 1;
  return &slots[index];
}

bool ZnGrow() {
  uint8_t index = ZnHashTableCapacityIndexFor(s_table.used + 1);
  uint32_t capacity = kZnHashTableCapacities[index];
  void* block;
  if (!ZnMemoryNewArray(capacity, sizeof(ZnUniquingSlot), &block)) return false;
  ZnUniquingSlot* slots = static_cast<ZnUniquingSlot*>(block);
  uint32_t old_capacity = ZnCapacity();
  for (uint32_t i = 0; i < old_capacity; ++i) {
    if (ZnIsLive(s_table.slots[i])) *ZnFirstEmptySlot(slots, capacity, s_table.slots[i].hash) = s_table.slots[i];
  }
  ZnMemoryDeleteArray(s_table.slots);
  s_table.slots = slots;
  s_table.capacity_index = index;
  return true;
}

bool ZnInter(ZnValueRef value, bool release, ZnValueRef* r_unique) {
  if (ZnValueIsUnique(value)) {
    *r_unique = release ? value : ZnValueRetain(value);
    return true;
  }
  uint32_t hash = ZnValueHash(value);
  ZnUniquingSlot* slot = ZnFindSlot(value, hash);
  if (slot == nullptr) {
    if (!ZnGrow()) return false;
    slot = ZnFirstEmptySlot(s_table.slots, ZnCapacity(), hash);
  }
  if (ZnIsLive(*slot)) {
    *r_unique = ZnValueRetain(slot->value);
    if (release) ZnValueRelease(value);
    return true;
  }
  ZnValueRef copy;
  if (!(release ? ZnValueCopyAndRelease(value, &copy) : ZnValueCopy(value, &copy))) return false;
  copy->flags |= kZnValueFlagInterned;
  slot->hash = hash;
  slot->value = copy;
  s_table.used += 1;
  *r_unique = copy;
  return true;
}

}  // namespace

bool ZnValueInter(ZnValueRef value, ZnValueRef* r_unique) { return ZnInter(value, false, r_unique); }

bool ZnValueInterAndRelease(ZnValueRef value, ZnValueRef* r_unique) { return ZnInter(value, true, r_unique); }

void ZnUniquingTableRemove(ZnValueRef value) {
  uint32_t capacity = ZnCapacity();
  if (capacity == 0) return;
  uint32_t index = ZnValueHash(value) % capacity;
  for (uint32_t probes = 0; probes < capacity && s_table.slots[index].value != nullptr; ++probes) {
    if (s_table.slots[index].value == value) {
      s_table.slots[index] = {0, kZnDeletedSlot};
      s_table.used -= 1;
      return;
    }
    index = index + 1 == capacity ? 0 : index + 1;
  }
  // A value whose hash changed since it was interned is found by a full pass.
  for (uint32_t i = 0; i < capacity; ++i) {
    if (s_table.slots[i].value == value) {
      s_table.slots[i] = {0, kZnDeletedSlot};
      s_table.used -= 1;
      return;
    }
  }
}

bool ZnUniquingTableInitialize() {
  s_table = {};
  return ZnGrow();
}

void ZnUniquingTableFinalize() {
  ZnMemoryDeleteArray(s_table.slots);
  s_table = {};
}

uint32_t ZnUniquingTableCapacity() { return ZnCapacity(); }

uint32_t ZnUniquingTableUsedCount() { return s_table.used; }

int64_t ZnUniquingTableSlotIndexOf(ZnValueRef value) {
  for (uint32_t i = 0; i < ZnCapacity(); ++i)
    if (s_table.slots[i].value == value) return i;
  return -1;
}
