// Growable byte buffers of counted pieces.
#include "engine/byte_buffer.h"

#include <cstring>

#include "foundation/error.h"
#include "foundation/value.h"

namespace {

// Makes room for `count` more bytes, growing the block to exactly what is
// needed.
bool Reserve(void** x_block, uint32_t* x_capacity, uint32_t used, uint32_t count) {
  // The sum is taken in 64 bits, so two large 32-bit counts cannot wrap round and pass for a small
  // size.
  uint64_t needed = uint64_t{used} + count;
  if (needed <= *x_capacity) return true;
  if (needed > UINT32_MAX) return ZnErrorThrowOutOfMemory();
  void* block;
  // The new address goes to a local first, so a failed call leaves the caller's pointer and
  // capacity as they were.
  if (!ZnMemoryReallocate(*x_block, needed, &block)) return false;
  *x_block = block;
  *x_capacity = static_cast<uint32_t>(needed);
  return true;
}

}  // namespace

bool ZnBufferAppendBytes(void** x_block, uint32_t* x_capacity, uint32_t* x_used, const void* bytes, uint32_t count) {
  // An empty piece returns before memcpy, so bytes may be null when count is 0.
  if (count == 0) return true;
  if (!Reserve(x_block, x_capacity, *x_used, count)) return false;
  std::memcpy(static_cast<uint8_t*>(*x_block) + *x_used, bytes, count);
  *x_used += count;
  return true;
}

bool ZnBufferAppendCountedBytes(void** x_block, uint32_t* x_capacity, uint32_t* x_used, const void* bytes,
                                uint32_t count) {
  if (!Reserve(x_block, x_capacity, *x_used, 4)) return false;
  uint8_t* at = static_cast<uint8_t*>(*x_block) + *x_used;
  // The count is stored lowest byte first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(count >> (8 * i));
  *x_used += 4;
  return ZnBufferAppendBytes(x_block, x_capacity, x_used, bytes, count);
}
