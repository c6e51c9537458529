// A bounded hash store from byte strings to 4-byte values: open addressing,
// FNV-1a hashing, and eviction of entries at random (rand()) when the count
// or the byte budget is exceeded. The graphics library keeps one as the
// cache of measured text widths. Used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct ZnKeyedStore;
using ZnKeyedStoreRef = ZnKeyedStore*;

// capacity slots; fails (nothing left allocated) when capacity * 16 + 24
// bytes is not below max_bytes or memory runs out.
bool ZnKeyedStoreCreate(uint32_t capacity, uint32_t max_count, uint32_t max_bytes, ZnKeyedStoreRef* r_store);
// Frees every key, the slots and the store; null is accepted.
void ZnKeyedStoreDestroy(ZnKeyedStoreRef store);
// The stored 4-byte value, or null when the key is absent or the store null.
void* ZnKeyedStoreFind(ZnKeyedStoreRef store, const void* key, uint32_t length);
// Takes ownership of key (a block from ZnMemoryAllocate); value_size is 4.
// Replaces the value of a key already there (freeing the new key); a full
// store overwrites the key's home slot.
void ZnKeyedStoreInsert(ZnKeyedStoreRef store, void* key, uint32_t length, const void* value, uint32_t value_size);
void ZnKeyedStoreClear(ZnKeyedStoreRef store);

// Figures for tests and diagnostics.
uint32_t ZnKeyedStoreGetCount(ZnKeyedStoreRef store);
uint32_t ZnKeyedStoreGetBytesUsed(ZnKeyedStoreRef store);
