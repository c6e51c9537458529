// The object id cache: probing, growing, adding and removing.
#include "objects/object_id_cache.h"

#include "engine/object_handle.h"
#include "foundation/foundation.h"
#include "objects/object.h"

// Maps object ids to objects with an open-addressed hash table of retained handles, probed
// linearly. A slot holds no id of its own: Find reads it from the live object, so an object's id
// must not change while it is cached. A null slot ends a probe, while a tombstone does not. The
// object's kZnObjectInIdCache bit records membership, and Add and Remove test it before they
// probe.
const uint32_t ZnObjectIdCache::kCapacities[kCapacityCount] = {
    0,       3,        7,        13,       23,       41,       71,        127,       191,       251,
    383,     631,      1087,     1723,     2803,     4523,     7351,      11959,     19447,     31231,
    50683,   81919,    132607,   214519,   346607,   561109,   907759,    1468927,   2376191,   3845119,
    6221311, 10066421, 16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251,
};

// The most entries for which Grow picks the capacity at the same index: 4 entries pass over 3 and
// take threshold 6, so capacity 7.
const uint32_t ZnObjectIdCache::kThresholds[kCapacityCount] = {
    0,       3,       6,        11,       19,       32,       52,       85,        118,       155,
    237,     390,     672,      1065,     1732,     2795,     4543,     7391,      12019,     19302,
    31324,   50629,   81956,    132580,   214215,   346784,   561026,   907847,    1468567,   2376414,
    3844982, 6221390, 10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755,
};

namespace {

// A slot once used and now free: probes go on past it.
ZnObjectHandle g_deleted_entry = {0, nullptr};
ZnObjectHandle* const kDeleted = &g_deleted_entry;

ZnObject* LiveObject(ZnObjectHandle* slot) {
  return slot == nullptr || slot == kDeleted ? nullptr : ZnObject::From(slot->Get());
}

}  // namespace

ZnObjectIdCache::~ZnObjectIdCache() {
  Clear();
  ZnMemoryDeallocate(slots_);
}

// Folds the high bits into the low ones before the modulo. Id 1003 gives b = 1003 and hash 978,
// which is slot 5 at capacity 7.
uint32_t ZnObjectIdCache::Hash(uint32_t id) {
  uint32_t b = id ^ (id >> 12) ^ (id >> 20);
  return b ^ ((b ^ (b >> 3)) >> 4);
}

// Returns the slot of the live object with this id. Failing that, find_only gives -1, and
// otherwise the first reusable slot on the probe path, or -1 when there is none.
int32_t ZnObjectIdCache::Find(uint32_t id, uint32_t hash, bool find_only) {
  const uint32_t capacity = GetCapacity();
  if (capacity == 0) return -1;
  int32_t free_slot = -1;
  ZnObjectHandle** const slots = slots_;
  uint32_t index = hash % capacity;
  // The probe goes from the home slot to the end of the array, then from
  // slot 0 on, capacity slots in all; each run needs no test for the wrap.
  // A live entry of another id, the common step of a long probe, costs a
  // read of the slot and of its object's id.
  for (uint32_t left = capacity; left > 0; index = 0) {
    // With capacity 7 and home slot 5, the first run covers slots 5 and 6 and leaves 5, and the
    // second covers 0 to 4.
    const uint32_t end = capacity - index <= left ? capacity : index + left;
    left -= end - index;
    for (; index < end; ++index) {
      ZnObjectHandle* const slot = slots[index];
      if (slot == nullptr) {
        if (free_slot < 0) free_slot = static_cast<int32_t>(index);
        return find_only ? -1 : free_slot;
      }
      if (slot != kDeleted) {
        const ZnObjectBase* const object = slot->Get();
        if (object != nullptr) {
          if (static_cast<const ZnObject*>(object)->GetId() == id) return static_cast<int32_t>(index);
          continue;
        }
        // The object has gone: its entry becomes a tombstone.
        slot->Release();
        // Null here would cut off entries stored further along the same probe path. Even a plain
        // lookup can make this change.
        slots[index] = kDeleted;
        count_ -= 1;
      }
      if (free_slot < 0) free_slot = static_cast<int32_t>(index);
    }
  }
  return find_only ? -1 : free_slot;
}

// Rebuilds the table with room for extra more entries; 0 keeps the capacity and only drops
// tombstones and dead entries.
bool ZnObjectIdCache::Grow(uint32_t extra) {
  uint32_t index = capacity_index_;
  if (extra > 0) {
    uint64_t wanted = uint64_t{extra} + count_;
    index = 0;
    while (index < kCapacityCount && kThresholds[index] < wanted) ++index;
    if (index == kCapacityCount) return false;
  }
  ZnObjectHandle** slots = nullptr;
  uint32_t capacity = kCapacities[index];
  // Nothing has been changed yet, so a failed allocation leaves the old table usable.
  if (capacity > 0 && !ZnMemoryNewArray(capacity, slots)) return false;
  uint32_t old_capacity = GetCapacity();
  uint32_t count = 0;
  for (uint32_t i = 0; i < old_capacity; ++i) {
    ZnObjectHandle* slot = slots_[i];
    if (slot == nullptr || slot == kDeleted) continue;
    ZnObject* object = LiveObject(slot);
    if (object == nullptr) {
      slot->Release();
      continue;
    }
    uint32_t at = Hash(object->GetId()) % capacity;
    while (slots[at] != nullptr) at = at + 1 == capacity ? 0 : at + 1;
    // The table's reference moves with the handle, so it is neither retained nor released.
    slots[at] = slot;
    count += 1;
  }
  ZnMemoryDeallocate(slots_);
  slots_ = slots;
  capacity_index_ = index;
  count_ = count;
  return true;
}

bool ZnObjectIdCache::Add(ZnObject* object) {
  if ((object->GetWatchBits() & kZnObjectInIdCache) != 0) return true;
  ZnObjectHandle* handle = object->GetHandle();
  if (handle == nullptr) return false;
  uint32_t hash = Hash(object->GetId());
  int32_t index = Find(object->GetId(), hash, false);
  if (index < 0) {
    // Reached only when no slot is free, not when a threshold is passed: a table of 3 takes three
    // entries, and the fourth moves it to 7.
    if (!Grow(1)) return false;
    // The slot depends on the capacity, so it must be looked up again.
    index = Find(object->GetId(), hash, false);
    if (index < 0) return false;
  }
  object->SetWatchBits(object->GetWatchBits() | kZnObjectInIdCache);
  handle->Retain();
  slots_[index] = handle;
  count_ += 1;
  return true;
}

void ZnObjectIdCache::Remove(ZnObject* object) {
  if ((object->GetWatchBits() & kZnObjectInIdCache) == 0) return;
  // Probes by the object's present id, so removal has to come before any change of id.
  int32_t index = Find(object->GetId(), Hash(object->GetId()), true);
  // Another object under the same id stays.
  if (index < 0 || LiveObject(slots_[index]) != object) return;
  ZnObjectHandle* slot = slots_[index];
  object->SetWatchBits(static_cast<uint8_t>(object->GetWatchBits() & ~kZnObjectInIdCache));
  slots_[index] = kDeleted;
  count_ -= 1;
  slot->Release();
}

ZnObject* ZnObjectIdCache::Lookup(uint32_t id) {
  int32_t index = Find(id, Hash(id), true);
  return index < 0 ? nullptr : LiveObject(slots_[index]);
}

void ZnObjectIdCache::Clear() {
  uint32_t capacity = GetCapacity();
  for (uint32_t i = 0; i < capacity; ++i) {
    ZnObjectHandle* slot = slots_[i];
    if (slot == nullptr || slot == kDeleted) continue;
    ZnObject* object = LiveObject(slot);
    // With the bit left set, a later Add would report success without entering the object.
    if (object != nullptr) object->SetWatchBits(static_cast<uint8_t>(object->GetWatchBits() & ~kZnObjectInIdCache));
    slot->Release();
    slots_[i] = nullptr;
  }
  count_ = 0;
}
