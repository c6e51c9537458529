// The caseless index of an archive's member names: built once when the
// archive opens, so that finding a member by name costs one hash and, on
// average, a comparison or two, however many members there are.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnPayloadEntry;

class ZnPayloadNameIndex {
 public:
  ZnPayloadNameIndex() = default;
  ZnPayloadNameIndex(const ZnPayloadNameIndex&) = delete;
  ZnPayloadNameIndex& operator=(const ZnPayloadNameIndex&) = delete;
  ~ZnPayloadNameIndex();

  // Indexes the `count` entries' names; false when memory runs out.
  bool Build(const ZnPayloadEntry* entries, uint32_t count);
  // The first entry, in directory order, whose name equals `name` without
  // regard to case (the foundation's caseless comparison).
  bool Find(const ZnPayloadEntry* entries, ZnStringRef name, uint32_t* r_index) const;

 private:
  struct Slot {
    uint32_t hash;
    // The entry's index plus one; 0 for an empty slot.
    uint32_t entry;
  };
  Slot* slots_ = nullptr;
  // A power of two, at least twice the entries, so that probe runs stay short.
  uint32_t mask_ = 0;
};
