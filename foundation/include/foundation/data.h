// Data values: byte sequences with copy-on-write sharing between a mutable
// value and its immutable copies, and a buffer that grows in 64-byte steps.
#pragma once

#include "foundation/api.h"

// The empty immutable data; made when the library starts.
ZN_API ZnDataRef kZnEmptyData;

// An immutable copy of the bytes; a count of 0 or null bytes give
// kZnEmptyData retained.
ZN_API bool ZnDataCreateWithBytes(const void* bytes, uint32_t count, ZnDataRef* r_data);
// Takes over a block from ZnMemoryAllocate; on failure the caller keeps it.
ZN_API bool ZnDataCreateWithBytesAndRelease(void* bytes, uint32_t count, ZnDataRef* r_data);
// An immutable data of the first value's bytes followed by the second's.
ZN_API bool ZnDataCreateWithData(ZnDataRef* r_data, ZnDataRef first, ZnDataRef second);
// A mutable data of the length; the caller fills its bytes (they start zeroed).
ZN_API bool ZnDataCreateMutable(uint32_t length, ZnDataRef* r_data);
// The string's native (Windows-1252) bytes.
ZN_API bool ZnDataConvertStringToData(ZnStringRef string, ZnDataRef* r_data);

ZN_API bool ZnDataIsMutable(ZnDataRef data);
ZN_API bool ZnDataIsEmpty(ZnDataRef data);
ZN_API uint32_t ZnDataGetLength(ZnDataRef data);
// The first byte (for a mutable value: valid until the next edit).
ZN_API const uint8_t* ZnDataGetBytePtr(ZnDataRef data);
// The index must be below the length.
ZN_API uint8_t ZnDataGetByteAtIndex(ZnDataRef data, uint32_t index);

ZN_API bool ZnDataIsEqualTo(ZnDataRef left, ZnDataRef right);
// The sign of the first differing byte; for a prefix, the length difference.
ZN_API int32_t ZnDataCompareTo(ZnDataRef left, ZnDataRef right);
// An empty second value is always found.
ZN_API bool ZnDataBeginsWith(ZnDataRef data, ZnDataRef prefix);
ZN_API bool ZnDataEndsWith(ZnDataRef data, ZnDataRef suffix);
ZN_API bool ZnDataContains(ZnDataRef data, ZnDataRef needle);
// Offsets are relative to the clamped start; a miss of the first form sets
// *r_offset to 0. False with no error pending when not found.
ZN_API bool ZnDataFirstIndexOf(ZnDataRef data, ZnDataRef needle, uint32_t start, uint32_t count,
                               uint32_t* r_offset);
ZN_API bool ZnDataLastIndexOf(ZnDataRef data, ZnDataRef needle, uint32_t start, uint32_t count,
                              uint32_t* r_offset);

// An immutable value of the clamped range; one byte gives the shared
// one-byte value, none gives kZnEmptyData.
ZN_API bool ZnDataCopyRange(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef* r_data);
ZN_API bool ZnDataCopyRangeAndRelease(ZnDataRef data, uint32_t start, uint32_t count,
                                      ZnDataRef* r_data);

// Editing; every one needs a mutable value.
ZN_API bool ZnDataAppendBytes(ZnDataRef data, const void* bytes, uint32_t count);
ZN_API bool ZnDataPrependBytes(ZnDataRef data, const void* bytes, uint32_t count);
ZN_API bool ZnDataAppendByte(ZnDataRef data, uint8_t byte);
ZN_API bool ZnDataPrependByte(ZnDataRef data, uint8_t byte);
// The index is at most the length.
ZN_API bool ZnDataInsertBytes(ZnDataRef data, uint32_t index, const void* bytes, uint32_t count);
ZN_API bool ZnDataAppend(ZnDataRef data, ZnDataRef other);
ZN_API bool ZnDataPrepend(ZnDataRef data, ZnDataRef other);
ZN_API bool ZnDataInsert(ZnDataRef data, uint32_t index, ZnDataRef other);
ZN_API bool ZnDataRemove(ZnDataRef data, uint32_t start, uint32_t count);
ZN_API bool ZnDataReplaceBytes(ZnDataRef data, uint32_t start, uint32_t count, const void* bytes,
                               uint32_t new_count);
ZN_API bool ZnDataReplace(ZnDataRef data, uint32_t start, uint32_t count, ZnDataRef other);
// Appends count copies of the byte.
ZN_API bool ZnDataPad(ZnDataRef data, uint8_t byte, uint32_t count);

ZN_API bool ZnDataCopy(ZnDataRef data, ZnDataRef* r_copy);
ZN_API bool ZnDataCopyAndRelease(ZnDataRef data, ZnDataRef* r_copy);
ZN_API bool ZnDataMutableCopy(ZnDataRef data, ZnDataRef* r_copy);
ZN_API bool ZnDataMutableCopyAndRelease(ZnDataRef data, ZnDataRef* r_copy);
