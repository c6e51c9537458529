// Appends to a growable byte buffer that the caller keeps as three
// variables: a block of the foundation's heap (which may move as it grows),
// its capacity and the bytes used so far. The printer-settings writers build
// their blobs of counted pieces with them.
//
// The block grows to exactly the size needed, never more: a caller that
// knows the total allocates it first and no append reallocates.
#pragma once

#include <cstdint>

// Appends count bytes (count 0 does nothing and reads no source). False when
// the block cannot grow: the out-of-memory error is then pending and block,
// capacity and used length keep their values.
bool ZnBufferAppendBytes(void** x_block, uint32_t* x_capacity, uint32_t* x_used, const void* bytes, uint32_t count);
// Appends a counted piece: the count as 4 bytes little-endian, then the
// bytes. When the bytes cannot follow, the count stays appended.
bool ZnBufferAppendCountedBytes(void** x_block, uint32_t* x_capacity, uint32_t* x_used, const void* bytes,
                                uint32_t count);
