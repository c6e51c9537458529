// The engine's length-prefixed buffer reader: a walk of blocks over any
// bytes never reads past them, never allocates more than remains, and leaves
// the offset where it was when a block does not fit.
#include <cstdint>

#include "engine/value_utilities.h"
#include "foundation/value.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > (1u << 20)) return 0;
  const auto length = static_cast<uint32_t>(size);
  uint32_t offset = 0;
  uint8_t fixed[16];
  for (int round = 0; round < 64 && offset < length; ++round) {
    const uint32_t before = offset;
    uint8_t* buffer = nullptr;
    uint32_t block_size = 0;
    // Alternate between a new block and a small fixed buffer.
    if (round % 2 == 1) {
      buffer = fixed;
      block_size = sizeof fixed;
    }
    if (!ZnBufferReadBlock(data, length, &offset, &buffer, &block_size)) {
      FuzzCheck(offset == before, "a failed read leaves the offset");
      FuzzCheckNoPendingError("a block that does not fit is no error");
      uint32_t word;
      if (!ZnBufferReadUInt32(data, length, &offset, &word)) break;
      continue;
    }
    FuzzCheck(offset >= before && offset <= length, "the offset stays inside the bytes");
    FuzzCheck(block_size <= offset - before, "a block is never longer than what was read");
    if (buffer != fixed && buffer != nullptr) ZnMemoryDeallocate(buffer);
  }
  return 0;
}
