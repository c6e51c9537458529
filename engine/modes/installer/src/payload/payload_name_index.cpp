#include "payload/payload_name_index.h"

#include <cstdlib>

#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "payload/payload_private.h"

// Names that are equal without regard to case have the same caseless hash,
// so they share a home slot; with linear probing and no removals the
// earlier of two such entries always lies earlier on the probe run, and
// the first match found is the first in directory order.

ZnPayloadNameIndex::~ZnPayloadNameIndex() { std::free(slots_); }

bool ZnPayloadNameIndex::Build(const ZnPayloadEntry* entries, uint32_t count) {
  uint64_t capacity = 16;
  while (capacity < uint64_t{count} * 2) capacity *= 2;
  slots_ = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
  if (slots_ == nullptr) return false;
  mask_ = static_cast<uint32_t>(capacity - 1);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t hash = ZnStringHash(entries[i].name, kZnStringOptionCaseless);
    uint32_t at = hash & mask_;
    while (slots_[at].entry != 0) at = (at + 1) & mask_;
    slots_[at] = {hash, i + 1};
  }
  return true;
}

bool ZnPayloadNameIndex::Find(const ZnPayloadEntry* entries, ZnStringRef name, uint32_t* r_index) const {
  if (slots_ == nullptr) return false;
  const uint32_t hash = ZnStringHash(name, kZnStringOptionCaseless);
  for (uint32_t at = hash & mask_; slots_[at].entry != 0; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && ZnStringIsEqualTo(entries[slot.entry - 1].name, name, kZnStringOptionCaseless)) {
      *r_index = slot.entry - 1;
      return true;
    }
  }
  return false;
}
