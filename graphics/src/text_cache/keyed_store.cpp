// The keyed byte store. Eviction empties slots in the middle of probe
// chains, so a key stored beyond such a slot may no longer be found; the
// cache then measures and inserts it again, which costs time, never
// correctness.
#include <cstdlib>
#include <cstring>

#include "foundation/value.h"
#include "graphics/keyed_store.h"

namespace {

// Maps byte-string keys to four-byte values in a fixed table with linear probing. Find and Insert
// hash the key and let Probe walk on from its home slot; Insert first evicts at random when the
// byte or entry limit is reached. A null key pointer marks an empty slot. The store owns its key
// blocks: Insert takes the pointer over on each of its paths, freeing it when it is not kept.
struct Slot {
  uint32_t hash;
  uint32_t length;
  void* key;
  uint8_t value[4];
};

constexpr uint32_t kSlotBytes = 16;
constexpr uint32_t kStoreBytes = 24;

}  // namespace

struct ZnKeyedStore {
  uint32_t capacity;
  uint32_t count;
  uint32_t max_count;
  uint32_t max_bytes;
  uint64_t bytes_used;
  Slot* slots;
};

namespace {

// The fixed charge for an empty store: 65535 slots give 65535 * 16 + 24 = 1048584 bytes. Key
// lengths are added on top.
uint64_t BaseBytes(uint32_t capacity) { return uint64_t(capacity) * kSlotBytes + kStoreBytes; }

uint32_t Fnv1a(const void* key, uint32_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(key);
  uint32_t hash = 0x811c9dc5u;
  for (uint32_t i = 0; i < length; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  return hash;
}

// The slot holding the key or the first empty slot on its chain; -1 when
// the store is full or has no slots, or the chain visits every slot.
int64_t Probe(const ZnKeyedStore& store, const void* key, uint32_t length, uint32_t hash) {
  if (store.capacity == 0 || store.count == store.capacity) return -1;
  uint32_t index = hash % store.capacity;
  for (uint32_t visited = 0; visited < store.capacity; ++visited) {
    const Slot& slot = store.slots[index];
    if (slot.key == nullptr) return index;
    // Equal lengths are checked before memcmp, which keeps the comparison inside both keys.
    if (slot.hash == hash && slot.length == length && std::memcmp(slot.key, key, length) == 0) return index;
    index = index + 1 == store.capacity ? 0 : index + 1;
  }
  return -1;
}

// Leaves count alone: EvictOne lowers it, Clear resets it, and Insert's full path refills the slot
// at once. The length must be read before the memset wipes it.
void EmptySlot(ZnKeyedStore* store, Slot* slot) {
  store->bytes_used -= slot->length;
  ZnMemoryDeallocate(slot->key);
  std::memset(slot, 0, sizeof(Slot));
}

// Removes the first occupied slot at or after a random start.
void EvictOne(ZnKeyedStore* store) {
  if (store->count == 0) return;
  // The nonzero count checked above also rules out a zero capacity here, and ensures the walk
  // meets an occupied slot.
  uint32_t index = static_cast<uint32_t>(std::rand()) % store->capacity;
  while (store->slots[index].key == nullptr) index = index + 1 == store->capacity ? 0 : index + 1;
  EmptySlot(store, &store->slots[index]);
  store->count -= 1;
}

}  // namespace

bool ZnKeyedStoreCreate(uint32_t capacity, uint32_t max_count, uint32_t max_bytes, ZnKeyedStoreRef* r_store) {
  // bytes_used never drops below this base, so a limit at or under it would make each insert empty
  // the whole store.
  if (BaseBytes(capacity) >= max_bytes) return false;
  void* record = nullptr;
  if (!ZnMemoryNew(sizeof(ZnKeyedStore), &record)) return false;
  void* slots = nullptr;
  if (!ZnMemoryNewArray(capacity, sizeof(Slot), &slots)) {
    ZnMemoryDelete(record);
    return false;
  }
  ZnKeyedStore* store = static_cast<ZnKeyedStore*>(record);
  *store = {capacity, 0, max_count, max_bytes, BaseBytes(capacity), static_cast<Slot*>(slots)};
  *r_store = store;
  return true;
}

void ZnKeyedStoreClear(ZnKeyedStoreRef store) {
  if (store == nullptr) return;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    if (store->slots[i].key != nullptr) EmptySlot(store, &store->slots[i]);
  }
  store->count = 0;
  store->bytes_used = BaseBytes(store->capacity);
}

void ZnKeyedStoreDestroy(ZnKeyedStoreRef store) {
  if (store == nullptr) return;
  ZnKeyedStoreClear(store);
  ZnMemoryDeleteArray(store->slots);
  ZnMemoryDelete(store);
}

// The result points into the slot, so copy the value out before the next insert, clear or destroy.
void* ZnKeyedStoreFind(ZnKeyedStoreRef store, const void* key, uint32_t length) {
  if (store == nullptr) return nullptr;
  int64_t index = Probe(*store, key, length, Fnv1a(key, length));
  if (index < 0 || store->slots[index].key == nullptr) return nullptr;
  return store->slots[index].value;
}

void ZnKeyedStoreInsert(ZnKeyedStoreRef store, void* key, uint32_t length, const void* value, uint32_t value_size) {
  if (store == nullptr) {
    ZnMemoryDeallocate(key);
    return;
  }
  while (store->bytes_used >= store->max_bytes && store->count > 0) EvictOne(store);
  // One eviction is enough, since an insert raises count by at most one.
  if (store->count >= store->max_count) EvictOne(store);

  uint32_t hash = Fnv1a(key, length);
  // Values are cut to four bytes; shorter ones are padded with zeros, so a 2-byte value leaves the
  // last two bytes 0.
  uint32_t size = value_size < 4 ? value_size : 4;
  int64_t index = Probe(*store, key, length, hash);
  if (index < 0) {
    if (store->capacity == 0) {
      ZnMemoryDeallocate(key);
      return;
    }
    // Full: the home slot gives way.
    Slot& home = store->slots[hash % store->capacity];
    EmptySlot(store, &home);
    home = {hash, length, key, {}};
    std::memcpy(home.value, value, size);
    store->bytes_used += length;
    return;
  }
  Slot& slot = store->slots[index];
  // The key is already stored: the old block stays, the new one is freed, and neither count nor
  // bytes_used changes.
  if (slot.key != nullptr) {
    ZnMemoryDeallocate(key);
    std::memset(slot.value, 0, sizeof(slot.value));
    std::memcpy(slot.value, value, size);
    return;
  }
  slot = {hash, length, key, {}};
  std::memcpy(slot.value, value, size);
  // Added after the limit check, so the total may pass max_bytes by up to this key's length until
  // the next insert evicts.
  store->bytes_used += length;
  store->count += 1;
}

uint32_t ZnKeyedStoreGetCount(ZnKeyedStoreRef store) { return store == nullptr ? 0 : store->count; }

uint32_t ZnKeyedStoreGetBytesUsed(ZnKeyedStoreRef store) {
  return store == nullptr ? 0 : static_cast<uint32_t>(store->bytes_used);
}
