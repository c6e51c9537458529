// The "QDCT" keyed block reader. The first input byte picks the form: 0 (or
// any even byte) passes the rest as the block itself; an odd byte wraps the
// rest in a header with the right magic, length and checksum, so that the
// entry reader is reached. The block is copied into a buffer of exactly its
// size, so that any read past its end is caught. A rejected block leaves
// nothing pending; an accepted one pickles again into a block that reads
// back to the same entries.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/keyed_block.h"
#include "foundation/value.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

void PutBig(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

uint32_t CountEntries(const ZnDictionary& dict) {
  uint32_t count = 0;
  for (const ZnDictionaryEntry* entry = dict.head; entry != nullptr; entry = entry->next) ++count;
  return count;
}

// Every entry of `from` is in `to` with the same bytes, and the counts agree.
bool SameEntries(const ZnDictionary& from, const ZnDictionary& to) {
  if (CountEntries(from) != CountEntries(to)) return false;
  for (const ZnDictionaryEntry* entry = from.head; entry != nullptr; entry = entry->next) {
    const uint8_t* bytes;
    uint32_t length;
    if (!ZnDictionaryGet(&to, entry->key, &bytes, &length)) return false;
    if (length != entry->length || (length != 0 && std::memcmp(bytes, entry->data, length) != 0)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size == 0 || size > kMaximumInput) return 0;
  const bool sealed = (data[0] & 1) != 0;
  const uint8_t* rest = data + 1;
  const size_t rest_size = size - 1;

  const size_t block_size = sealed ? rest_size + 12 : rest_size;
  std::unique_ptr<uint8_t[]> block(new uint8_t[block_size == 0 ? 1 : block_size]);
  if (sealed) {
    std::memcpy(block.get(), "QDCT", 4);
    PutBig(block.get() + 4, static_cast<uint32_t>(block_size));
    if (rest_size != 0) std::memcpy(block.get() + 12, rest, rest_size);
    PutBig(block.get() + 8, ZnDictionaryChecksum(block.get() + 12, static_cast<uint32_t>(rest_size)));
  } else if (rest_size != 0) {
    std::memcpy(block.get(), rest, rest_size);
  }

  ZnDictionary read;
  ZnDictionaryInitialize(&read);
  const bool accepted = ZnDictionaryUnpickle(&read, block.get(), static_cast<uint32_t>(block_size));
  FuzzCheckNoPendingError("a rejected block leaves nothing pending");
  if (accepted) {
    FuzzCheck(block_size >= 12 && block_size % 4 == 0, "an accepted block is a header and whole entries");
    uint8_t* pickled;
    uint32_t pickled_size;
    FuzzCheck(ZnDictionaryPickle(&read, &pickled, &pickled_size), "ZnDictionaryPickle");
    FuzzCheck(pickled_size <= block_size, "keys read twice take no more room");
    ZnDictionary again;
    ZnDictionaryInitialize(&again);
    FuzzCheck(ZnDictionaryUnpickle(&again, pickled, pickled_size), "a pickled block reads back");
    FuzzCheck(SameEntries(read, again), "a pickled block reads back to the same entries");
    ZnDictionaryFinalize(&again);
    ZnMemoryDeallocate(pickled);
  }
  ZnDictionaryFinalize(&read);
  return 0;
}
