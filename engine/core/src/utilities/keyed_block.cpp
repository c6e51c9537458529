// The keyed dictionary and its "QDCT" block.
#include "engine/keyed_block.h"

#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"

namespace {

// Byte strings are kept under 32-bit keys in a linked list, which can be written to one block and
// read back. The block starts with 12 bytes: this magic number, the total length and a checksum.
// Then each entry follows as its key, its unpadded length, its data and zeros up to a multiple of
// four. The numbers are big-endian on every machine, through LoadBig and StoreBig.
constexpr uint32_t kMagic = 0x51444354;  // "QDCT"
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kEntryHeadSize = 8;

// An entry's length with its padding, kept in 64 bits so that no length
// near 4 GB wraps.
uint64_t Padded(uint32_t length) { return (static_cast<uint64_t>(length) + 3) & ~static_cast<uint64_t>(3); }

uint32_t LoadBig(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

void StoreBig(uint32_t x, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x >> 24);
  p[1] = static_cast<uint8_t>(x >> 16);
  p[2] = static_cast<uint8_t>(x >> 8);
  p[3] = static_cast<uint8_t>(x);
}

}  // namespace

// Adler-32: a is one plus the sum of the bytes, b the sum of the successive values of a. No bytes
// give 1; the single byte 97 makes both sums 98, so the result is 0x00620062.
uint32_t ZnDictionaryChecksum(const uint8_t* bytes, uint32_t length) {
  constexpr uint32_t kBase = 65521;
  // The most bytes whose sums cannot overflow 32 bits before the modulo.
  constexpr uint32_t kRun = 5552;
  uint32_t a = 1, b = 0;
  while (length > 0) {
    const uint32_t run = length < kRun ? length : kRun;
    for (uint32_t i = 0; i < run; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kBase;
    b %= kBase;
    bytes += run;
    length -= run;
  }
  return b << 16 | a;
}

void ZnDictionaryInitialize(ZnDictionary* dict) { dict->head = nullptr; }

void ZnDictionaryFinalize(ZnDictionary* dict) {
  ZnDictionaryEntry* entry = dict->head;
  while (entry != nullptr) {
    // The link is read before the entry that holds it is deleted.
    ZnDictionaryEntry* next = entry->next;
    ZnMemoryDeallocate(entry->data);
    ZnMemoryDelete(entry);
    entry = next;
  }
  dict->head = nullptr;
}

ZnDictionaryEntry* ZnDictionaryFind(const ZnDictionary* dict, uint32_t key) {
  for (ZnDictionaryEntry* entry = dict->head; entry != nullptr; entry = entry->next)
    if (entry->key == key) return entry;
  return nullptr;
}

// The returned pointer is the entry's own data, not a copy. It holds until the key is set again or
// the dictionary is finalized. When the key is absent, the outputs are left untouched.
bool ZnDictionaryGet(const ZnDictionary* dict, uint32_t key, const uint8_t** r_bytes, uint32_t* r_length) {
  const ZnDictionaryEntry* entry = ZnDictionaryFind(dict, key);
  if (entry == nullptr) return false;
  *r_bytes = entry->data;
  *r_length = entry->length;
  return true;
}

bool ZnDictionarySet(ZnDictionary* dict, uint32_t key, const void* bytes, uint32_t length) {
  // The copy is made before anything changes, so a failure leaves the
  // dictionary as it was and the bytes may be an entry's own data.
  void* copy;
  if (!ZnMemoryAllocateCopy(bytes, length, &copy)) return false;

  ZnDictionaryEntry* entry = ZnDictionaryFind(dict, key);
  if (entry != nullptr) {
    // An existing entry keeps its place in the list and only its data is replaced, so a key occurs
    // once at most.
    ZnMemoryDeallocate(entry->data);
  } else {
    void* block;
    if (!ZnMemoryNew(sizeof(ZnDictionaryEntry), &block)) {
      ZnMemoryDeallocate(copy);
      return false;
    }
    entry = static_cast<ZnDictionaryEntry*>(block);
    entry->key = key;
    entry->next = dict->head;
    dict->head = entry;
  }
  entry->data = static_cast<uint8_t*>(copy);
  entry->length = length;
  return true;
}

bool ZnDictionaryPickle(const ZnDictionary* dict, uint8_t** r_block, uint32_t* r_length) {
  // The total is summed in 64 bits and checked after each entry, because the header stores it in
  // 32. An entry of 5 bytes adds 8 + 8, which makes a block of 28.
  uint64_t total = kHeaderSize;
  for (const ZnDictionaryEntry* entry = dict->head; entry != nullptr; entry = entry->next) {
    total += kEntryHeadSize + Padded(entry->length);
    if (total > UINT32_MAX) return ZnErrorThrowOutOfMemory();
  }

  void* allocated;
  if (!ZnMemoryAllocate(total, &allocated)) return false;
  auto* block = static_cast<uint8_t*>(allocated);
  StoreBig(kMagic, block);
  StoreBig(static_cast<uint32_t>(total), block + 4);

  uint8_t* cursor = block + kHeaderSize;
  for (const ZnDictionaryEntry* entry = dict->head; entry != nullptr; entry = entry->next) {
    StoreBig(entry->key, cursor);
    StoreBig(entry->length, cursor + 4);
    cursor += kEntryHeadSize;
    if (entry->length != 0) std::memcpy(cursor, entry->data, entry->length);
    const auto padded = static_cast<size_t>(Padded(entry->length));
    // The padding is zeroed because the checksum covers it: equal entries in equal order must give
    // equal blocks.
    std::memset(cursor + entry->length, 0, padded - entry->length);
    cursor += padded;
  }

  const auto length = static_cast<uint32_t>(total);
  // The checksum skips the header, which contains it, and can be taken only once all entries are
  // written.
  StoreBig(ZnDictionaryChecksum(block + kHeaderSize, length - kHeaderSize), block + 8);
  *r_block = block;
  *r_length = length;
  return true;
}

// Entries are added to what the dictionary already holds, and a key that is present gets the
// block's data. On a failure partway, the entries read so far stay. As each new key goes to the
// front of the list, a round trip into an empty dictionary reverses the order.
bool ZnDictionaryUnpickle(ZnDictionary* dict, const void* block, uint32_t length) {
  if (length < kHeaderSize || block == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (LoadBig(bytes) != kMagic) return false;
  if (LoadBig(bytes + 4) != length) return false;
  if (LoadBig(bytes + 8) != ZnDictionaryChecksum(bytes + kHeaderSize, length - kHeaderSize)) return false;

  uint32_t offset = kHeaderSize;
  while (offset < length) {
    const uint32_t remaining = length - offset;
    // Besides guarding the two loads, this keeps the subtraction of the head size below from
    // wrapping.
    if (remaining < kEntryHeadSize) return false;
    const uint32_t key = LoadBig(bytes + offset);
    const uint32_t count = LoadBig(bytes + offset + 4);
    // The whole entry, padding included, must lie inside the block; the
    // first one that does not stops the reading before it is stored.
    if (Padded(count) > remaining - kEntryHeadSize) return false;
    if (!ZnDictionarySet(dict, key, bytes + offset + kEntryHeadSize, count)) return false;
    offset += kEntryHeadSize + static_cast<uint32_t>(Padded(count));
  }
  return true;
}
