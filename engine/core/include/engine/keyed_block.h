// A small keyed store of byte blocks that flattens into one self-checking
// binary block ("QDCT") and reads back. Keys are four-character codes. The
// printer settings travel in this form.
//
// The block, all integers big-endian:
//   0   "QDCT"
//   4   total length of the block, header included
//   8   Adler-32 of every byte from offset 12 to the end
//   12  entries: key (4), data length n (4), n data bytes, zero padding to a
//       multiple of 4
#pragma once

#include <cstdint>

struct ZnDictionaryEntry {
  ZnDictionaryEntry* next;
  uint32_t key;
  uint8_t* data;  // owned; allocated with ZnMemoryAllocate
  uint32_t length;
};

// A singly linked list of entries, the most recently added first; an empty
// dictionary has a null head.
struct ZnDictionary {
  ZnDictionaryEntry* head;
};

// The four-character code of four letters: 'N','M','E','A' gives the key
// that the block stores as the bytes "NMEA".
constexpr uint32_t ZnDictionaryKey(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

void ZnDictionaryInitialize(ZnDictionary* dict);
// Frees every entry and its data; the dictionary is empty afterwards.
void ZnDictionaryFinalize(ZnDictionary* dict);

// Stores a copy of the bytes under the key: an existing entry keeps its
// place and gets the new data, otherwise a new entry goes to the head. False
// with the out-of-memory error pending when the copy cannot be made; the
// dictionary is then unchanged.
bool ZnDictionarySet(ZnDictionary* dict, uint32_t key, const void* bytes, uint32_t length);
// The data of the first entry with the key, borrowed. False, with nothing
// pending, when there is none.
bool ZnDictionaryGet(const ZnDictionary* dict, uint32_t key, const uint8_t** r_bytes, uint32_t* r_length);
ZnDictionaryEntry* ZnDictionaryFind(const ZnDictionary* dict, uint32_t key);

// Writes the block, entries in list order. The block is allocated with
// ZnMemoryAllocate and belongs to the caller. False with the out-of-memory
// error pending when it cannot be made (or would exceed 4 GB).
bool ZnDictionaryPickle(const ZnDictionary* dict, uint8_t** r_block, uint32_t* r_length);
// Reads a block into the dictionary, which is not emptied first: a key of
// the block replaces that key's data, other entries stay. A malformed block
// (too short, wrong magic, a stored length other than `length`, a checksum
// mismatch, an entry that does not fit in the bytes that remain, or bytes
// after the last entry) gives false with nothing pending; the entries read
// before the fault stay stored. Running out of memory gives false with the
// error pending.
bool ZnDictionaryUnpickle(ZnDictionary* dict, const void* block, uint32_t length);

// The Adler-32 checksum of RFC 1950 (1 for no bytes).
uint32_t ZnDictionaryChecksum(const uint8_t* bytes, uint32_t length);
