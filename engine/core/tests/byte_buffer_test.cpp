// Growable byte buffers of counted pieces.
#include "engine/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/value.h"

namespace {

// Checks how a growable buffer takes plain and counted pieces. The block, its capacity and the
// bytes used live in one small struct; the append calls update all three through pointers, and the
// destructor frees the block.
struct Buffer {
  void* block = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
  ~Buffer() { ZnMemoryDeallocate(block); }
  std::vector<uint8_t> Bytes() const {
    const auto* bytes = static_cast<const uint8_t*>(block);
    return std::vector<uint8_t>(bytes, bytes + used);
  }
};

TEST(EngineByteBufferTest, CountedPieces) {
  Buffer buffer;
  // Nothing to append reads no source and changes nothing.
  EXPECT_TRUE(ZnBufferAppendBytes(&buffer.block, &buffer.capacity, &buffer.used, nullptr, 0));
  EXPECT_EQ(buffer.block, nullptr);
  EXPECT_EQ(buffer.capacity, 0u);
  ASSERT_TRUE(ZnBufferAppendCountedBytes(&buffer.block, &buffer.capacity, &buffer.used, "abc", 3));
  // A counted piece is its length in four bytes, lowest first, followed by the bytes: 4 + 3 = 7.
  EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(buffer.capacity, 7u);
  // An empty counted piece still writes its length, so the buffer grows from 7 to 11 bytes.
  ASSERT_TRUE(ZnBufferAppendCountedBytes(&buffer.block, &buffer.capacity, &buffer.used, nullptr, 0));
  EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));
  // The block grows to exactly what is used.
  EXPECT_EQ(buffer.capacity, buffer.used);
}

TEST(EngineByteBufferTest, RoomAlreadyThereIsUsed) {
  Buffer buffer;
  ASSERT_TRUE(ZnMemoryAllocate(16, &buffer.block));
  buffer.capacity = 16;
  void* block = buffer.block;
  ASSERT_TRUE(ZnBufferAppendBytes(&buffer.block, &buffer.capacity, &buffer.used, "0123456789", 10));
  // Ten bytes fit in the 16 there, so the block must not move.
  EXPECT_EQ(buffer.block, block);
  EXPECT_EQ(buffer.capacity, 16u);
  ASSERT_TRUE(ZnBufferAppendBytes(&buffer.block, &buffer.capacity, &buffer.used, "0123456789", 10));
  // Now 20 bytes are needed and 16 are there, so the block grows to exactly 20.
  EXPECT_EQ(buffer.capacity, 20u);
  EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(buffer.block) + 10, "0123456789", 10), 0);
}

}  // namespace
