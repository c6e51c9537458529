// The value core: reference counting, generic operations, uniquing, custom
// values, null and the booleans, memory and hashing.
#pragma once

#include "foundation/api.h"

// The eight-slot behaviour table of a custom value type.
struct ZnValueCustomCallbacks {
  // Bit 0: every value of the type is unique (identity is equality).
  uint32_t flags;
  void (*destroy)(ZnValueRef value);
  bool (*copy)(ZnValueRef value, bool release, ZnValueRef* r_copy);
  bool (*equal)(ZnValueRef left, ZnValueRef right);
  uint32_t (*hash)(ZnValueRef value);
  bool (*describe)(ZnValueRef value, ZnStringRef* r_description);
  bool (*is_mutable)(ZnValueRef value);
  bool (*mutable_copy)(ZnValueRef value, bool release, ZnValueRef* r_copy);
};
enum : uint32_t { kZnCustomTypeFlagUnique = 1u << 0 };

ZN_API const uint32_t kZnHashTableCapacities[40];
ZN_API const uint32_t kZnHashTableLoadLimits[40];

ZN_API ZnValueRef kZnNull;
ZN_API ZnBooleanRef kZnTrue;
ZN_API ZnBooleanRef kZnFalse;

ZN_API uint32_t ZnValueGetTypeCode(ZnValueRef value);
ZN_API ZnTypeInfoRef ZnValueGetTypeInfo(ZnValueRef value);
ZN_API uint32_t ZnValueGetRetainCount(ZnValueRef value);
ZN_API ZnValueRef ZnValueRetain(ZnValueRef value);
ZN_API void ZnValueRelease(ZnValueRef value);
ZN_API uint32_t ZnValueHash(ZnValueRef value);
ZN_API bool ZnValueIsEqualTo(ZnValueRef left, ZnValueRef right);
ZN_API bool ZnValueCopyDescription(ZnValueRef value, ZnStringRef* r_description);
ZN_API bool ZnValueCopy(ZnValueRef value, ZnValueRef* r_copy);
ZN_API bool ZnValueCopyAndRelease(ZnValueRef value, ZnValueRef* r_copy);
ZN_API bool ZnValueIsMutable(ZnValueRef value);
ZN_API bool ZnValueMutableCopy(ZnValueRef value, ZnValueRef* r_copy);
ZN_API bool ZnValueMutableCopyAndRelease(ZnValueRef value, ZnValueRef* r_copy);
ZN_API bool ZnValueIsUnique(ZnValueRef value);
ZN_API bool ZnValueInter(ZnValueRef value, ZnValueRef* r_unique);
ZN_API bool ZnValueInterAndRelease(ZnValueRef value, ZnValueRef* r_unique);
ZN_API bool ZnValueCreateCustom(ZnTypeInfoRef type, uint32_t extra_bytes, ZnCustomValueRef* r_value);
ZN_API bool ZnBooleanCreateWithBool(bool value, ZnBooleanRef* r_boolean);
ZN_API bool ZnValueIsEmpty(ZnValueRef value);
ZN_API bool ZnValueIsArray(ZnValueRef value);

ZN_API bool ZnMemoryAllocate(size_t size, void** r_block);
ZN_API bool ZnMemoryAllocateCopy(const void* source, size_t size, void** r_block);
ZN_API bool ZnMemoryReallocate(void* block, size_t size, void** r_block);
ZN_API void ZnMemoryDeallocate(void* block);
ZN_API bool ZnMemoryNew(size_t size, void** r_block);
ZN_API void ZnMemoryDelete(void* block);
// Internal: ZnMemoryNew for a large table read at random (array slots).
// From 2 MiB on the block is aligned to 2 MiB and the system is asked to
// back it with huge pages, which spares most page faults and address
// translation misses. Freed with ZnMemoryDelete.
bool ZnMemoryNewTable(size_t size, void** r_block);

ZN_API uint32_t ZnHashBytes(const void* bytes, size_t length);
ZN_API uint32_t ZnHashBytesStream(uint32_t seed, const void* bytes, size_t length);
ZN_API uint32_t ZnHashDouble(double value);
ZN_API uint32_t ZnHashInteger(int32_t value);
ZN_API uint32_t ZnHashSize(int32_t value);
ZN_API uint32_t ZnHashUInteger(uint32_t value);
ZN_API uint32_t ZnHashUSize(uint32_t value);
// Addresses are folded from 64 to 32 bits before hashing.
ZN_API uint32_t ZnHashPointer(const void* pointer);

// The system layer (command line, files, standard streams).
ZN_API bool ZnSInitialize();
ZN_API void ZnSFinalize();

// Library start and stop; internal to the program.
bool ZnInitialize();
void ZnFinalize();

// The extra bytes of a custom value (internal; streams export their own accessor).
void* ZnValueGetExtraBytesPtr(ZnCustomValueRef value);

// Internal memory helpers.
bool ZnMemoryNewArray(size_t count, size_t element_size, void** r_block);
bool ZnMemoryNewArrayWithCount(size_t count, size_t element_size, void** r_block, size_t* r_count);
bool ZnMemoryResizeArray(size_t new_count, size_t element_size, void** x_block, size_t* x_count);
void ZnMemoryDeleteArray(void* block);
bool ZnMemoryNewArrayOfPointers(size_t count, void*** r_block);
bool ZnMemoryAllocateBlock(size_t size, void** r_block);
bool ZnMemoryReallocateInto(void* block, size_t size, void** r_block);
void ZnMemoryDeallocateThunk(void* block);
int ZnMemoryCompare(const void* left, const void* right, size_t length);
bool ZnMemoryIsEqual(const void* left, const void* right, size_t length);

// Typed helpers for the out-parameter style: allocate or resize arrays of T.
template <typename T>
inline bool ZnMemoryNewArray(size_t count, T*& r_block) {
  void* block;
  if (!ZnMemoryNewArray(count, sizeof(T), &block)) return false;
  r_block = static_cast<T*>(block);
  return true;
}
