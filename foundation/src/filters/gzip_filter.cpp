// Gzip members (RFC 1952) around zlib's raw deflate streams.
//
// Compression writes one member with a fixed header. Decompression accepts
// exactly one member that fills the data: every header field is bounded by
// the bytes that remain, the deflate stream must end exactly where the
// 8-byte trailer begins, and the trailer's CRC-32 and size must match what
// inflate produced. The output grows as inflate produces it; the size the
// trailer declares is only a hint, bounded by the input, since it comes
// from outside.
#include <zlib.h>

#include <cstring>
#include <initializer_list>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/value.h"

namespace {

constexpr uint8_t kGzipId1 = 0x1F;
constexpr uint8_t kGzipId2 = 0x8B;
constexpr uint8_t kGzipMethodDeflate = 8;
constexpr uint32_t kGzipHeaderSize = 10;
constexpr uint32_t kGzipTrailerSize = 8;

// Header flags.
constexpr uint8_t kGzipFlagHeaderCrc = 2;
constexpr uint8_t kGzipFlagExtra = 4;
constexpr uint8_t kGzipFlagName = 8;
constexpr uint8_t kGzipFlagComment = 16;
constexpr uint8_t kGzipReservedFlags = 0xE0;

// Deflate, method 8, no flags, modification time 0, no extra flags, Unix.
constexpr uint8_t kGzipFixedHeader[kGzipHeaderSize] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};

// Raw deflate streams.
constexpr int kRawDeflateWindowBits = -15;
constexpr int kDeflateMemoryLevel = 8;

// The first output block of a decompression: the trailer's size when the
// input could plausibly give it, never more than this many bytes per input
// byte (deflate cannot expand beyond about 1032 to 1).
constexpr uint64_t kInitialExpansionLimit = 8;
constexpr uint64_t kInitialMinimum = 256;
// Output handed to inflate per call, small enough to stay in the cache for
// the CRC that follows.
constexpr uint64_t kInflateSlice = 256 * 1024;
// Data values count their bytes in 32 bits.
constexpr uint64_t kMaximumDataLength = UINT32_MAX;

void PutLittleEndian32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetLittleEndian32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// zlib's crc32 takes its length as uInt; feed it in pieces that fit.
uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  uLong value = crc;
  while (count > 0) {
    const uInt piece = count > UINT32_MAX ? UINT32_MAX : static_cast<uInt>(count);
    value = crc32(value, bytes, piece);
    bytes += piece;
    count -= piece;
  }
  return static_cast<uint32_t>(value);
}

// Makes the data value, taking over the block; an empty result gives the
// shared empty data and frees the block.
bool AdoptBlock(void* block, uint32_t count, ZnDataRef* r_data) {
  if (count == 0) {
    ZnMemoryDeallocate(block);
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  if (!ZnDataCreateWithBytesAndRelease(block, count, r_data)) {
    ZnMemoryDeallocate(block);
    return false;
  }
  return true;
}

// Gives back the room after the first `size` bytes; when that fails the
// larger block still serves.
void ShrinkBlock(void** x_block, uint64_t size) {
  void* moved;
  if (ZnMemoryReallocate(*x_block, size, &moved)) {
    *x_block = moved;
    return;
  }
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// Finds where the deflate stream starts, walking the optional header fields
// in their order. False when a field runs past the data, a reserved flag is
// set, or the header CRC does not match.
bool FindDeflateStart(const uint8_t* bytes, uint32_t count, uint32_t* r_start) {
  if (count < kGzipHeaderSize) return false;
  if (bytes[0] != kGzipId1 || bytes[1] != kGzipId2 || bytes[2] != kGzipMethodDeflate) return false;
  const uint8_t flags = bytes[3];
  if ((flags & kGzipReservedFlags) != 0) return false;
  uint32_t at = kGzipHeaderSize;
  if ((flags & kGzipFlagExtra) != 0) {
    if (count - at < 2) return false;
    const uint32_t length = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
    at += 2;
    if (count - at < length) return false;
    at += length;
  }
  for (uint8_t flag : {kGzipFlagName, kGzipFlagComment}) {
    if ((flags & flag) == 0) continue;
    const void* end = std::memchr(bytes + at, 0, count - at);
    if (end == nullptr) return false;
    at = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - bytes) + 1;
  }
  if ((flags & kGzipFlagHeaderCrc) != 0) {
    if (count - at < 2) return false;
    const uint32_t stored = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
    if ((Crc32(0, bytes, at) & 0xFFFF) != stored) return false;
    at += 2;
  }
  *r_start = at;
  return true;
}

// The error that a failing zlib call leaves: only running out of memory is
// reported; every other failure is the data's.
bool ZlibFailure(int status) {
  if (status == Z_MEM_ERROR) return ZnErrorThrowOutOfMemory();
  return false;
}

// Inflates the raw deflate stream, which must end exactly at the end of the
// bytes given, and gives the output with its CRC-32. The output block grows
// as inflate fills it; inflate writes a slice at a time so that the CRC is
// taken while the slice is still in the cache.
bool InflateAll(const uint8_t* input, uint32_t input_count, uint32_t size_hint, void** r_block,
                uint32_t* r_count, uint32_t* r_crc) {
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int status = inflateInit2(&stream, kRawDeflateWindowBits);
  if (status != Z_OK) return ZlibFailure(status);

  uint64_t capacity = size_hint;
  const uint64_t plausible = uint64_t{input_count} * kInitialExpansionLimit + kInitialMinimum;
  if (capacity > plausible) capacity = plausible;
  if (capacity == 0) capacity = kInitialMinimum;
  void* block;
  if (!ZnMemoryAllocate(capacity, &block)) {
    inflateEnd(&stream);
    return false;
  }

  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = input_count;
  uint64_t produced = 0;
  uint32_t crc = 0;
  bool sound = false;
  for (;;) {
    if (produced == capacity) {
      if (capacity >= kMaximumDataLength) break;  // more than a data value holds
      uint64_t grown = capacity * 2;
      if (grown > kMaximumDataLength) grown = kMaximumDataLength;
      void* moved;
      if (!ZnMemoryReallocate(block, grown, &moved)) {
        ZnMemoryDeallocate(block);
        inflateEnd(&stream);
        return false;
      }
      block = moved;
      capacity = grown;
    }
    uint8_t* slice = static_cast<uint8_t*>(block) + produced;
    const uint64_t room = capacity - produced;
    const auto slice_size = static_cast<uInt>(room < kInflateSlice ? room : kInflateSlice);
    stream.next_out = slice;
    stream.avail_out = slice_size;
    status = inflate(&stream, Z_NO_FLUSH);
    const uInt written = slice_size - stream.avail_out;
    crc = Crc32(crc, slice, written);
    produced += written;
    if (status == Z_STREAM_END) {
      // Bytes between the end of the stream and the trailer are not part of
      // a sound member.
      sound = stream.avail_in == 0;
      break;
    }
    if (status == Z_OK) continue;
    if (status == Z_BUF_ERROR && stream.avail_out == 0) continue;  // needs room
    // Z_BUF_ERROR with room left: the stream is cut short. Anything else is
    // corrupt data or a lack of memory.
    if (status == Z_MEM_ERROR) {
      ZnMemoryDeallocate(block);
      inflateEnd(&stream);
      return ZnErrorThrowOutOfMemory();
    }
    break;
  }
  inflateEnd(&stream);
  if (!sound) {
    ZnMemoryDeallocate(block);
    return false;
  }
  if (produced != 0 && produced < capacity) ShrinkBlock(&block, produced);
  *r_block = block;
  *r_count = static_cast<uint32_t>(produced);
  *r_crc = crc;
  return true;
}

}  // namespace

bool ZnGzipIsCompressed(ZnDataRef data) {
  const uint32_t count = ZnDataGetLength(data);
  if (count < kGzipHeaderSize) return false;
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  return bytes[0] == kGzipId1 && bytes[1] == kGzipId2 && bytes[2] == kGzipMethodDeflate && bytes[3] < 32;
}

bool ZnGzipCompress(ZnDataRef data, ZnDataRef* r_data) {
  const uint32_t length = ZnDataGetLength(data);
  const uint8_t* input = length == 0 ? nullptr : ZnDataGetBytePtr(data);

  // Room for the header, the deflate output and the trailer; the deflate
  // share is above zlib's bound for a raw stream of this length.
  const uint64_t size = (uint64_t{length} + 30) + (uint64_t{length} + 30) / 999;
  const uint64_t room = size - kGzipHeaderSize - kGzipTrailerSize;
  void* block;
  if (!ZnMemoryAllocate(size, &block)) return false;
  uint8_t* out = static_cast<uint8_t*>(block);
  std::memcpy(out, kGzipFixedHeader, kGzipHeaderSize);

  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  int status = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits,
                            kDeflateMemoryLevel, Z_DEFAULT_STRATEGY);
  if (status != Z_OK) {
    ZnMemoryDeallocate(block);
    return ZlibFailure(status);
  }
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = length;
  stream.next_out = out + kGzipHeaderSize;
  // The room exceeds 32 bits only for inputs near 4 GB; deflate then just
  // has less room than the buffer offers.
  stream.avail_out = room > UINT32_MAX ? UINT32_MAX : static_cast<uInt>(room);
  status = deflate(&stream, Z_FINISH);
  const uint64_t compressed = stream.total_out;
  const int end_status = deflateEnd(&stream);
  const uint64_t total = kGzipHeaderSize + compressed + kGzipTrailerSize;
  if (status != Z_STREAM_END || end_status != Z_OK || total > kMaximumDataLength) {
    ZnMemoryDeallocate(block);
    return ZlibFailure(status == Z_STREAM_END ? end_status : status);
  }

  uint8_t* trailer = out + kGzipHeaderSize + compressed;
  PutLittleEndian32(trailer, Crc32(0, input, length));
  PutLittleEndian32(trailer + 4, length);

  ShrinkBlock(&block, total);
  return AdoptBlock(block, static_cast<uint32_t>(total), r_data);
}

bool ZnGzipDecompress(ZnDataRef data, ZnDataRef* r_data) {
  const uint32_t count = ZnDataGetLength(data);
  if (count == 0) return false;
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  uint32_t start;
  if (!FindDeflateStart(bytes, count, &start)) return false;
  if (count - start < kGzipTrailerSize) return false;

  const uint32_t stream_count = count - start - kGzipTrailerSize;
  const uint8_t* trailer = bytes + count - kGzipTrailerSize;
  const uint32_t stored_crc = GetLittleEndian32(trailer);
  const uint32_t stored_size = GetLittleEndian32(trailer + 4);

  void* block = nullptr;
  uint32_t produced = 0;
  uint32_t crc = 0;
  if (!InflateAll(bytes + start, stream_count, stored_size, &block, &produced, &crc)) return false;
  if (produced != stored_size || crc != stored_crc) {
    ZnMemoryDeallocate(block);
    return false;
  }
  return AdoptBlock(block, produced, r_data);
}
