// Stream handles over memory and callbacks, the result codes of the free
// functions, and the byte-order-mark probe.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"

namespace {

// Traces a ten-byte source asked for 16 bytes at a time. The first read delivers 10 with the end
// status, the second delivers 0 with the same status, so a caller has to use the count before
// acting on the status.
TEST(StreamHandlesTest, MemoryReadsEndWithWhatIsLeft) {
  const char bytes[] = "0123456789";
  ZnSystemFileHandle* handle = nullptr;
  // The length is passed as 10 although the array holds 11 bytes, so the literal's terminating nul
  // is not part of the stream.
  ASSERT_TRUE(ZnSHandleCreateForData(bytes, 10, &handle));
  char buffer[16];
  // Starts at a value that no read here can give, so a count left unwritten would show.
  uint32_t count = 99;
  EXPECT_EQ(ZnSHandleRead(buffer, 16, handle, &count), kZnSHandleStatusEnd);
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(ZnSHandleRead(buffer, 16, handle, &count), kZnSHandleStatusEnd);
  EXPECT_EQ(count, 0u);
  // Seeking to the very end works; one beyond does not.
  EXPECT_EQ(ZnSHandleSeekAbsolute(handle, 10), kZnSHandleStatusOk);
  EXPECT_EQ(ZnSHandleSeekAbsolute(handle, 11), kZnSHandleStatusError);
  // Three back from the end of ten bytes is position 7, so the next three bytes are "789".
  EXPECT_EQ(ZnSHandleSeekFromEnd(handle, -3), kZnSHandleStatusOk);
  // A read that takes exactly what is left still answers Ok; the end status needs a read that came
  // up short. ZnSHandleIsAtEnd is how a caller learns that nothing remains.
  EXPECT_EQ(ZnSHandleRead(buffer, 3, handle, &count), kZnSHandleStatusOk);
  EXPECT_EQ(std::string(buffer, count), "789");
  EXPECT_TRUE(ZnSHandleIsAtEnd(handle));
  // A fixed buffer takes no writes and is never handed over.
  EXPECT_EQ(ZnSHandleWrite("x", 1, 1, handle), kZnSHandleStatusError);
  void* taken = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(handle, &taken, &length), kZnSHandleStatusError);
  EXPECT_EQ(taken, nullptr);
  // Nothing to read needs no buffer.
  ASSERT_TRUE(ZnSHandleCreateForData(bytes, 10, &handle));
  EXPECT_EQ(ZnSHandleReadExactly(nullptr, 0, handle), kZnSHandleStatusOk);
  EXPECT_EQ(ZnSHandleReadExactly(nullptr, 1, handle), kZnSHandleStatusError);
  // Eleven of ten bytes is an error here, where ZnSHandleRead would deliver ten and report the
  // end.
  EXPECT_EQ(ZnSHandleReadExactly(buffer, 11, handle), kZnSHandleStatusError);
  ZnSHandleClose(handle);
}

TEST(StreamHandlesTest, PutBackStepsBackOverTheLastByte) {
  const char bytes[] = "ab";
  ZnSystemFileHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes, 2, &handle));
  // At position 0 there is no byte to step back over, so putting back fails whatever the character
  // is.
  EXPECT_EQ(ZnSHandlePutBack('z', handle), kZnSHandleStatusError);
  char c = 0;
  EXPECT_EQ(ZnSHandleReadExactly(&c, 1, handle), kZnSHandleStatusOk);
  // The byte put back is the one just read, and the next read delivers it again.
  EXPECT_EQ(ZnSHandlePutBack('a', handle), kZnSHandleStatusOk);
  EXPECT_EQ(ZnSHandleReadExactly(&c, 1, handle), kZnSHandleStatusOk);
  EXPECT_EQ(c, 'a');
  ZnSHandleClose(handle);
}

TEST(StreamHandlesTest, GrowingMemoryTakesWritesAndHandsThemOver) {
  ZnSystemFileHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&handle));
  std::string big(5000, 'q');
  EXPECT_EQ(ZnSHandleWrite(big.data(), 1, 5000, handle), kZnSHandleStatusOk);
  EXPECT_EQ(ZnSHandleGetFileSize(handle), 5000);
  // Writing at an offset puts the position back where it was.
  EXPECT_EQ(ZnSHandleWriteAt("AB", 2, 10, handle), kZnSHandleStatusOk);
  // The two bytes went to offset 10, yet the position is still at the end, where the next plain
  // write would append.
  EXPECT_EQ(ZnSHandleTell(handle), 5000);
  // Offset 6000 lies past the 5000 bytes written. The write fails instead of filling the gap.
  EXPECT_EQ(ZnSHandleWriteAt("AB", 2, 6000, handle), kZnSHandleStatusError);
  void* bytes = nullptr;
  uint32_t length = 0;
  // Success closes the handle, so no ZnSHandleClose follows. The buffer now belongs to the caller,
  // who frees it with ZnMemoryDeallocate.
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(handle, &bytes, &length), kZnSHandleStatusOk);
  ASSERT_EQ(length, 5000u);
  // Compares bytes 9 to 12: the overwritten pair at 10 and 11 and one untouched neighbour on each
  // side.
  EXPECT_EQ(std::memcmp(static_cast<char*>(bytes) + 9, "qABq", 4), 0);
  ZnMemoryDeallocate(bytes);
}

// The context behind the callback handle. It borrows the bytes and holds the one read position
// that the four functions below share.
struct CallbackSource {
  const char* bytes;
  uint32_t length;
  uint32_t position;
};

// Copies the smaller of the request and what is left. With position 3 of 5 and a request for 8, it
// delivers 2 bytes and reports the end.
int32_t ReadSource(void* context, void* buffer, uint32_t size, uint32_t* r_count) {
  auto* source = static_cast<CallbackSource*>(context);
  // Relies on position staying at or below length, because the difference is unsigned.
  uint32_t count = source->length - source->position < size ? source->length - source->position : size;
  std::memcpy(buffer, source->bytes + source->position, count);
  source->position += count;
  *r_count = count;
  return count < size ? kZnSHandleStatusEnd : kZnSHandleStatusOk;
}
int64_t TellSource(void* context) { return static_cast<CallbackSource*>(context)->position; }
int32_t SeekSourceTo(void* context, int64_t offset) {
  static_cast<CallbackSource*>(context)->position = static_cast<uint32_t>(offset);
  return 0;
}
// A negative offset works through unsigned wrap-around: -1 converts to 0xFFFFFFFF, and adding that
// steps back by one.
int32_t SeekSourceBy(void* context, int64_t offset) {
  static_cast<CallbackSource*>(context)->position += static_cast<uint32_t>(offset);
  return 0;
}

TEST(StreamHandlesTest, CallbackHandlesReadAndSeekThroughTheirTable) {
  // The entries are matched by place: read, tell, absolute seek, relative seek. The two seek
  // functions have the same signature, so swapping them would still compile.
  static const ZnSHandleCallbacks kCallbacks = {ReadSource, TellSource, SeekSourceTo, SeekSourceBy};
  CallbackSource source = {"hello", 5, 0};
  ZnSystemFileHandle* handle = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&kCallbacks, &source, &handle));
  char buffer[8];
  uint32_t count = 0;
  EXPECT_EQ(ZnSHandleRead(buffer, 2, handle, &count), kZnSHandleStatusOk);
  // Two bytes read and one skipped leave position 3, so "lo" is what remains for the next read.
  EXPECT_EQ(ZnSHandleSeekRelative(handle, 1), kZnSHandleStatusOk);
  EXPECT_EQ(ZnSHandleTell(handle), 3);
  EXPECT_EQ(ZnSHandleRead(buffer, 8, handle, &count), kZnSHandleStatusEnd);
  EXPECT_EQ(std::string(buffer, count), "lo");
  // The table has no entry that gives a size or takes a write, and both requests answer with an
  // error.
  EXPECT_EQ(ZnSHandleSeekFromEnd(handle, 0), kZnSHandleStatusError);
  EXPECT_EQ(ZnSHandleWrite("x", 1, 1, handle), kZnSHandleStatusError);
  ZnSHandleClose(handle);
}

TEST(StreamHandlesTest, ByteOrderMarksNameTheEncodingAndTheirLength) {
  struct Case {
    std::string bytes;
    uint32_t encoding;
    uint32_t header;
  };
  // The UTF-16LE mark is the start of the UTF-32LE one, so the longer mark has to win: FF FE 00 00
  // gives a header of 4, FF FE 00 one of 2. Rows with nul bytes pass an explicit length, since a
  // plain literal would end at the first nul.
  const Case cases[] = {
      {std::string("\xFF\xFE\x00\x00", 4), kZnFileEncodingUTF32LE, 4},
      {std::string("\x00\x00\xFE\xFF", 4), kZnFileEncodingUTF32BE, 4},
      {std::string("\xFF\xFE\x00", 3), kZnFileEncodingUTF16LE, 2},
      {"\xFE\xFFxy", kZnFileEncodingUTF16BE, 2},
      {"\xEF\xBB\xBFx", kZnFileEncodingUTF8, 3},
      {"\xEF\xBB", kZnFileEncodingNative, 0},
      {"plain", kZnFileEncodingNative, 0},
      {"", kZnFileEncodingNative, 0},
  };
  for (const Case& c : cases) {
    // A text without a mark must set the header to 0, which shows only if it starts at something
    // else.
    uint32_t header = 99;
    EXPECT_EQ(ZnSTextDetectBOM(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                               static_cast<uint32_t>(c.bytes.size()), &header),
              c.encoding);
    EXPECT_EQ(header, c.header);
    // The handle's probe gives the same and leaves the position alone.
    ZnSystemFileHandle* handle = nullptr;
    ASSERT_TRUE(ZnSHandleCreateForData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &handle));
    // Position 1 makes the probe look back at the start and then return. The empty source has no
    // position 1 to seek to, so it stays at 0.
    if (!c.bytes.empty()) {
      ZnSHandleSeekAbsolute(handle, 1);
    }
    EXPECT_EQ(ZnSHandleDetectEncoding(handle, &header), c.encoding);
    EXPECT_EQ(ZnSHandleTell(handle), c.bytes.empty() ? 0 : 1);
    ZnSHandleClose(handle);
  }
}

}  // namespace
