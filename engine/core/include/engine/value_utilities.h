// What the engine uses between its own structures and foundation values:
// values as text without an execution context, joining and measuring arrays
// for the stack-file encodings, appending numbers and C strings to lists,
// reading length-prefixed blocks out of byte buffers, the engine's raw
// allocation helpers and sorted lists of integer ranges.
//
// Every block handed out or taken over here comes from the foundation's
// allocator (ZnMemoryAllocate) and is freed with ZnMemoryDeallocate. The
// engine's own objects are made with `new (std::nothrow)` and tested for
// null.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The text of a value: null and arrays give the empty string, booleans
// "true" or "false", numbers the default number format (‘0.######’), names
// their string, strings a copy, data its bytes as native text. Any other
// type has no text: false with nothing pending.
bool ZnValueConvertToString(ZnValueRef value, ZnStringRef* r_string);
// Stores the value, retained, in *r_out; true.
bool ZnValueCopyToOut(ZnValueRef value, ZnValueRef* r_out);

// The elements of the array in its iteration order as list items separated
// by the delimiter.
bool ZnArrayJoinElements(ZnArrayRef array, char delimiter, ZnStringRef* r_string);
// Every key is a whole 32-bit integer, the keys are exactly 1 to the count.
bool ZnArrayIsSequence(ZnArrayRef array);
// No element is an array.
bool ZnArrayHasNoNestedArrays(ZnArrayRef array);
// The bytes of the array's entries in the legacy stack-file array encoding
// (only the entries holding arrays when nested_only is set, 0 when there is
// none); held at 0xFFFFFFFF.
uint32_t ZnArrayMeasureLegacy(ZnArrayRef array, bool nested_only);
// Counts the elements that are neither arrays nor proper lists, and flags an
// element whose text (string, name or data) is longer than 65535.
void ZnArrayLegacyCensus(ZnArrayRef array, uint32_t* r_count, bool* r_too_long);

// Appends a C string as the next item (null appends an empty item).
bool ZnListAppendCString(ZnListRef list, const char* s);
// Appends "%d" or "%u" of the number as the next item.
bool ZnListAppendInteger(ZnListRef list, int32_t n);
bool ZnListAppendUnsigned(ZnListRef list, uint32_t n);

// Reads 4 bytes in host order at *x_offset when 4 remain, advancing it.
bool ZnBufferReadUInt32(const uint8_t* bytes, uint32_t length, uint32_t* x_offset, uint32_t* r_value);
// Reads a u32 length n (host order) and then n bytes: into *x_buffer when
// it is not null and *x_size is at least n, else (null) into a new block of
// n bytes; *x_size becomes n. n = 0 gives size 0 and touches no buffer.
// False with nothing pending, and the offset unchanged, when fewer bytes
// remain than needed or the given buffer is too small; false with the error
// pending when memory runs out.
bool ZnBufferReadBlock(const uint8_t* bytes, uint32_t length, uint32_t* x_offset, uint8_t** x_buffer,
                       uint32_t* x_size);

// Replaces *x_block by a block of new_count × element_size bytes holding
// the first min(old, new) elements (the rest not zeroed), freeing the old
// one. When memory runs out (error pending) the old block stays.
bool ZnUtilReallocateArray(void** x_block, uint32_t old_count, uint32_t new_count, uint32_t element_size);
// A zero-filled array of count 16-bit elements.
bool ZnMemoryNewUInt16Array(uint32_t count, uint16_t** r_array);

// An inclusive range of integers.
struct ZnIntegerRange {
  int32_t first;
  int32_t last;
};

// Range lists are arrays of ranges sorted by first, non-overlapping and
// non-adjacent. Inserts first..last (given either way round), merging it
// with the ranges it overlaps or touches; false when memory runs out (error
// pending), the list unchanged.
bool ZnUtilRangeListAdd(ZnIntegerRange** x_ranges, uint32_t* x_count, int32_t first, int32_t last);
// Whether some range holds the value.
bool ZnUtilRangeListContains(const ZnIntegerRange* ranges, uint32_t count, int32_t value);
