// The byte layer's fixed-size fields: integers in the order the swap-bytes
// switch gives, reals least significant byte first, colours, compact
// lengths, raw blocks, lines and the rest of a handle.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/stream_handle.h"
#include "foundation/data.h"
#include "foundation/value.h"
#include "objects/byte_layer.h"

// Turns numbers, colours and lengths into bytes on a handle and back. Integers of 2 and 4 bytes
// pass through StoreInteger and LoadInteger, which look at this switch on each call, so a reader
// needs the setting the writer had. Reals ignore it. ZnIOReadBlock and ZnIOWriteBlock carry the
// bytes and reduce any failure of the handle, the end included, to kZnIOStatusError. Stored
// lengths are held against ZnIOGetRemaining before memory is taken for them.
bool Znswapbytes = true;
// While true, C strings read with conversion asked for are taken as Mac Roman and made native in
// place (see ZnIOReadCStringBlock).
bool Znforeigncharset = false;

namespace {

// Stored order of a 2- or 4-byte integer: big-endian while the switch is
// on, the host's order otherwise.
template <typename T>
void StoreInteger(T value, uint8_t* bytes) {
  if (!Znswapbytes) {
    std::memcpy(bytes, &value, sizeof(T));
    return;
  }
  // The highest byte goes first: 0x1234 is shifted by 8, then by 0, giving 12 34. The cast keeps
  // the low eight bits, so negative values store their two's complement bytes.
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
}

template <typename T>
T LoadInteger(const uint8_t* bytes) {
  T value = 0;
  if (!Znswapbytes) {
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // The reverse of StoreInteger: 12 34 gives 0x12, then 0x1200 | 0x34 = 0x1234.
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>((value << 8) | bytes[i]);
  return value;
}

template <typename T>
int32_t ReadInteger(T* r_value, ZnIOHandle* handle) {
  uint8_t bytes[sizeof(T)];
  int32_t status = ZnIOReadBlock(bytes, sizeof(T), handle);
  // The result is set only after a full read, so a failed one leaves the caller's value as it was.
  if (status == kZnIOStatusOk) *r_value = LoadInteger<T>(bytes);
  return status;
}

template <typename T>
int32_t WriteInteger(T value, ZnIOHandle* handle) {
  uint8_t bytes[sizeof(T)];
  StoreInteger<T>(value, bytes);
  return ZnIOWriteBlock(bytes, sizeof(T), 1, handle);
}

// Reals: the IEEE bits least significant byte first, never swapped.
template <typename Bits>
int32_t WriteLittleEndian(Bits bits, ZnIOHandle* handle) {
  uint8_t bytes[sizeof(Bits)];
  // 1.0 as a float has the bits 0x3F800000 and is stored as 00 00 80 3F.
  for (size_t i = 0; i < sizeof(Bits); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  return ZnIOWriteBlock(bytes, sizeof(Bits), 1, handle);
}

template <typename Bits>
int32_t ReadLittleEndian(Bits* r_bits, ZnIOHandle* handle) {
  uint8_t bytes[sizeof(Bits)];
  int32_t status = ZnIOReadBlock(bytes, sizeof(Bits), handle);
  if (status != kZnIOStatusOk) return status;
  Bits bits = 0;
  // The byte is widened before the shift, since shifts of up to 56 bits would not fit an int.
  for (size_t i = 0; i < sizeof(Bits); ++i) bits |= static_cast<Bits>(bytes[i]) << (8 * i);
  *r_bits = bits;
  return kZnIOStatusOk;
}

// Lengths below this are written in one 16-bit word, the others in two.
constexpr uint32_t kCompactShortLimit = 16384;

}  // namespace

// A handle that cannot tell its size or position counts as having nothing left, so the length
// checks built on this refuse any non-empty block from it.
uint64_t ZnIOGetRemaining(ZnIOHandle* handle) {
  int64_t size = ZnSHandleGetFileSize(handle);
  int64_t position = ZnSHandleTell(handle);
  if (size < 0 || position < 0 || position >= size) return 0;
  return static_cast<uint64_t>(size - position);
}

int32_t ZnIOReadBlock(void* buffer, uint32_t n, ZnIOHandle* handle) {
  return ZnSHandleReadExactly(buffer, n, handle) == kZnIOStatusOk ? kZnIOStatusOk : kZnIOStatusError;
}

// The block comes from malloc, so the caller releases it with free and not with
// ZnMemoryDeallocate. A size of 0 succeeds with a null block; on failure neither result is set.
int32_t ZnIOReadSizedBlock(uint8_t** r_data, uint32_t* r_size, ZnIOHandle* handle) {
  uint32_t size = 0;
  int32_t status = ZnIOReadUInt32(&size, handle);
  if (status != kZnIOStatusOk) return status;
  uint8_t* data = nullptr;
  if (size > 0) {
    // Checked before allocating, so that a damaged size such as 0xFFFFFFFF fails at once instead
    // of asking for 4 GB.
    if (size > ZnIOGetRemaining(handle)) return kZnIOStatusError;
    data = static_cast<uint8_t*>(std::malloc(size));
    if (data == nullptr) return kZnIOStatusError;
    status = ZnIOReadBlock(data, size, handle);
    if (status != kZnIOStatusOk) {
      std::free(data);
      return status;
    }
  }
  *r_data = data;
  *r_size = size;
  return kZnIOStatusOk;
}

int32_t ZnIOWriteBlock(const void* buffer, uint32_t size, uint32_t count, ZnIOHandle* handle) {
  return ZnSHandleWrite(buffer, size, count, handle) == kZnIOStatusOk ? kZnIOStatusOk : kZnIOStatusError;
}

int32_t ZnIOReadUInt32(uint32_t* r_value, ZnIOHandle* handle) { return ReadInteger(r_value, handle); }
int32_t ZnIOReadInt32(int32_t* r_value, ZnIOHandle* handle) { return ReadInteger(r_value, handle); }
int32_t ZnIOReadUInt16(uint16_t* r_value, ZnIOHandle* handle) { return ReadInteger(r_value, handle); }
int32_t ZnIOReadInt16(int16_t* r_value, ZnIOHandle* handle) { return ReadInteger(r_value, handle); }
// Single bytes have no order, so these go straight to the block functions.
int32_t ZnIOReadUInt8(uint8_t* r_value, ZnIOHandle* handle) { return ZnIOReadBlock(r_value, 1, handle); }
int32_t ZnIOReadInt8(int8_t* r_value, ZnIOHandle* handle) { return ZnIOReadBlock(r_value, 1, handle); }
int32_t ZnIOWriteUInt32(uint32_t value, ZnIOHandle* handle) { return WriteInteger(value, handle); }
int32_t ZnIOWriteInt32(int32_t value, ZnIOHandle* handle) { return WriteInteger(value, handle); }
int32_t ZnIOWriteUInt16(uint16_t value, ZnIOHandle* handle) { return WriteInteger(value, handle); }
int32_t ZnIOWriteInt16(int16_t value, ZnIOHandle* handle) { return WriteInteger(value, handle); }
int32_t ZnIOWriteUInt8(uint8_t value, ZnIOHandle* handle) { return ZnIOWriteBlock(&value, 1, 1, handle); }
int32_t ZnIOWriteInt8(int8_t value, ZnIOHandle* handle) { return ZnIOWriteBlock(&value, 1, 1, handle); }

// Uses the same byte order as ZnIOWriteUInt32, so a field written earlier with that function can
// be overwritten in place once its value is known.
int32_t ZnIOWriteUInt32At(uint32_t value, int64_t offset, ZnIOHandle* handle) {
  uint8_t bytes[4];
  StoreInteger<uint32_t>(value, bytes);
  // Stream handles place such writes by a 32-bit offset.
  if (offset < 0 || offset > UINT32_MAX) return kZnIOStatusError;
  return ZnSHandleWriteAt(bytes, 4, static_cast<uint32_t>(offset), handle) == kZnIOStatusOk ? kZnIOStatusOk
                                                                                             : kZnIOStatusError;
}

int32_t ZnIOReadReal(double* r_value, ZnIOHandle* handle) {
  uint64_t bits;
  int32_t status = ReadLittleEndian(&bits, handle);
  if (status == kZnIOStatusOk) *r_value = std::bit_cast<double>(bits);
  return status;
}

int32_t ZnIOWriteReal(double value, ZnIOHandle* handle) {
  return WriteLittleEndian(std::bit_cast<uint64_t>(value), handle);
}

int32_t ZnIOReadFloat(float* r_value, ZnIOHandle* handle) {
  uint32_t bits;
  int32_t status = ReadLittleEndian(&bits, handle);
  if (status == kZnIOStatusOk) *r_value = std::bit_cast<float>(bits);
  return status;
}

int32_t ZnIOWriteFloat(float value, ZnIOHandle* handle) {
  return WriteLittleEndian(std::bit_cast<uint32_t>(value), handle);
}

int32_t ZnIOReadColor(ZnColor* r_color, ZnIOHandle* handle) {
  // Filled locally, so that a failure halfway does not leave the caller a mix of old and new
  // components.
  ZnColor color = {};
  int32_t status = ZnIOReadUInt16(&color.red, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&color.green, handle);
  if (status == kZnIOStatusOk) status = ZnIOReadUInt16(&color.blue, handle);
  if (status == kZnIOStatusOk) *r_color = color;
  return status;
}

int32_t ZnIOWriteColor(const ZnColor& color, ZnIOHandle* handle) {
  int32_t status = ZnIOWriteUInt16(color.red, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(color.green, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(color.blue, handle);
  return status;
}

int32_t ZnIOReadCompactLength(uint32_t* r_length, ZnIOHandle* handle) {
  uint16_t first;
  int32_t status = ZnIOReadUInt16(&first, handle);
  if (status != kZnIOStatusOk) return status;
  // A clear top bit means that the word is the whole length.
  if ((first & 0x8000) == 0) {
    *r_length = first;
    return kZnIOStatusOk;
  }
  uint16_t second;
  status = ZnIOReadUInt16(&second, handle);
  // The first word holds the low 15 bits and the second those above: 0x86A0 and 3 give 3 * 32768 +
  // 0x6A0 = 100000. The second is widened first, as the shifted value can need 31 bits.
  if (status == kZnIOStatusOk) *r_length = (uint32_t{second} << 15) | (first & 0x7FFF);
  return status;
}

// Two words carry 31 bits, so the length must be below 2^31. 16383 is stored as the one word
// 0x3FFF, 16384 as 0xC000 and 0.
int32_t ZnIOWriteCompactLength(uint32_t length, ZnIOHandle* handle) {
  if (length < kCompactShortLimit) return ZnIOWriteUInt16(static_cast<uint16_t>(length), handle);
  int32_t status = ZnIOWriteUInt16(static_cast<uint16_t>((length & 0x7FFF) | 0x8000), handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt16(static_cast<uint16_t>(length >> 15), handle);
  return status;
}

// Reads ahead in blocks, cuts at the first line feed that follows other text, and seeks back to
// just after it. Leading line feeds do not end the line, but they stay at the front of the buffer.
// With room enough, "\n\nab\ncd" gives "\n\nab" and a seek back by 2, so the next call starts at
// "cd".
int32_t ZnIOReadLine(char* buffer, uint32_t capacity, ZnIOHandle* handle) {
  if (capacity < 2) return kZnIOStatusError;
  // One place stays free for the 0, so that a line without a line feed
  // loses none of its bytes (a longer line arrives in pieces).
  uint32_t count = 0;
  // A read may deliver less than asked, so it repeats until the buffer is full or the handle ends.
  while (count < capacity - 1) {
    uint32_t got = 0;
    int32_t status = ZnSHandleRead(buffer + count, capacity - 1 - count, handle, &got);
    // A read that reaches the end still delivers what it got.
    count += got;
    if (status == kZnIOStatusEnd) break;
    if (status != kZnIOStatusOk) return kZnIOStatusError;
  }
  // Nothing read at all means the end, which callers get as an error and not as an empty line.
  if (count == 0) return kZnIOStatusError;
  uint32_t start = 0;
  while (start < count && buffer[start] == '\n') ++start;
  for (uint32_t i = start; i < count; ++i) {
    if (buffer[i] != '\n') continue;
    buffer[i] = 0;
    uint32_t beyond = count - i - 1;
    if (beyond > 0 && ZnSHandleSeekRelative(handle, -int64_t{beyond}) != kZnIOStatusOk) return kZnIOStatusError;
    return kZnIOStatusOk;
  }
  // Reached when no line feed ends the text: the last line of a handle, a piece of a long line, or
  // line feeds alone.
  buffer[count] = 0;
  return kZnIOStatusOk;
}

// The caller owns the data on success. A handle of unknown size gives empty data, since
// ZnIOGetRemaining reports 0 for it.
int32_t ZnIOReadRemainingAsData(ZnIOHandle* handle, ZnDataRef* r_data) {
  uint64_t remaining = ZnIOGetRemaining(handle);
  // The length of a data value is a 32-bit count, so a longer rest is refused rather than cut.
  if (remaining > UINT32_MAX) return kZnIOStatusError;
  auto count = static_cast<uint32_t>(remaining);
  if (count == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return kZnIOStatusOk;
  }
  void* bytes;
  if (!ZnMemoryAllocate(count, &bytes)) return kZnIOStatusError;
  if (ZnIOReadBlock(bytes, count, handle) != kZnIOStatusOk) {
    ZnMemoryDeallocate(bytes);
    return kZnIOStatusError;
  }
  // The data value takes over the block only on success; otherwise it is freed here.
  if (!ZnDataCreateWithBytesAndRelease(bytes, count, r_data)) {
    ZnMemoryDeallocate(bytes);
    return kZnIOStatusError;
  }
  return kZnIOStatusOk;
}
