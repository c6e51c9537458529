// The object id cache of a stack: an open-addressing table from object id to
// object handle, so that a repeated lookup by id does not walk the stack's
// controls. The table holds each object's handle (retained); an entry whose
// object has gone is treated as deleted the next time a probe meets it.
// Cached objects carry a mark (watch bit 7), so that adding twice and
// removing an object that is not cached change nothing.
//
// Capacities are primes chosen from a table of 40 by the number of entries
// each is meant for; a table grows only when an insertion finds no free
// slot, so it fills up to its capacity (deleted entries count as free).
#pragma once

#include <cstdint>

struct ZnObjectHandle;
class ZnObject;

class ZnObjectIdCache {
 public:
  static constexpr uint32_t kCapacityCount = 40;
  static const uint32_t kCapacities[kCapacityCount];
  static const uint32_t kThresholds[kCapacityCount];

  ZnObjectIdCache() = default;
  // Clear, then the table goes.
  ~ZnObjectIdCache();
  ZnObjectIdCache(const ZnObjectIdCache&) = delete;
  ZnObjectIdCache& operator=(const ZnObjectIdCache&) = delete;

  static uint32_t Hash(uint32_t id);

  uint32_t GetCapacity() const { return kCapacities[capacity_index_]; }
  // The entries counted as live (dead ones are uncounted when met).
  uint32_t GetCount() const { return count_; }

  // The probe from the id's home slot: the slot of the live object with
  // that id; without one, -1 when find_only is set, else the first free
  // slot met (-1 when there is none).
  int32_t Find(uint32_t id, uint32_t hash, bool find_only);
  // Re-makes the table for extra more entries than it counts (0: the same
  // capacity), re-inserting the live entries; false when no capacity is
  // large enough or memory runs out.
  bool Grow(uint32_t extra);
  // Adds an uncached object (growing by one entry when no slot is free);
  // false when the table cannot grow.
  bool Add(ZnObject* object);
  // Removes a cached object.
  void Remove(ZnObject* object);
  // The live object cached under that id, or null.
  ZnObject* Lookup(uint32_t id);
  // Clears the mark of every live cached object and releases every handle.
  void Clear();

 private:
  uint32_t capacity_index_ = 0;
  uint32_t count_ = 0;
  ZnObjectHandle** slots_ = nullptr;
};
