// The buffered big-endian reader of object records.
#include <bit>
#include <cstring>

#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/object_streams.h"

// Serves the fields of one record of byte_count bytes from a handle, through a single buffer that
// is allocated on the first Fill. Fill pulls bytes from the handle, Read copies or discards them,
// and the typed readers build on Read, while ReadNativeChars scans the buffer directly. remaining_
// counts the bytes not yet pulled from the handle, so the unread bytes between position_ and
// limit_ are already deducted from it. Mark and Skip work on offsets within the record, and
// SkipRest drains the handle to the record's end.
ZnObjectInputStream::ZnObjectInputStream(ZnIOHandle* handle, uint32_t byte_count, bool version7000)
    : handle_(handle), remaining_(byte_count), version7000_(version7000) {}

ZnObjectInputStream::~ZnObjectInputStream() { ZnMemoryDeallocate(buffer_); }

// Returns the end status once the record's budget is spent, without looking at the buffer, so
// callers ask for more only when position_ has reached limit_. The handle is not touched in that
// case.
int32_t ZnObjectInputStream::Fill() {
  if (remaining_ == 0) return kZnIOStatusEnd;
  if (buffer_ == nullptr) {
    void* block;
    if (!ZnMemoryAllocate(kZnObjectStreamBufferSize, &block)) return kZnIOStatusError;
    buffer_ = static_cast<uint8_t*>(block);
  }
  uint32_t unread = limit_ - position_;
  if (position_ > 0) {
    std::memmove(buffer_, buffer_ + position_, unread);
    // buffer_offset_ is the record offset of buffer_[0]. It must grow by position_ before
    // position_ is zeroed, so that their sum stays the same for Mark and Skip: offset 0 with
    // position 100 becomes offset 100 with position 0.
    buffer_offset_ += position_;
    position_ = 0;
    limit_ = unread;
  }
  uint32_t room = kZnObjectStreamBufferSize - limit_;
  // The cap by remaining_ keeps the handle from being read past this record into whatever follows
  // it.
  uint32_t pull = room < remaining_ ? room : remaining_;
  if (ZnSHandleReadExactly(buffer_ + limit_, pull, handle_) != kZnIOStatusOk) return kZnIOStatusError;
  limit_ += pull;
  remaining_ -= pull;
  return kZnIOStatusOk;
}

// Copies across as many refills as needed; a null destination passes over the bytes instead. When
// the record ends part-way, the bytes before that point are already consumed and copied. A count
// of zero succeeds even at the record's end.
int32_t ZnObjectInputStream::Read(void* destination, uint32_t n) {
  auto* out = static_cast<uint8_t*>(destination);
  while (n > 0) {
    if (position_ == limit_) {
      int32_t status = Fill();
      if (status != kZnIOStatusOk) return status;
    }
    uint32_t take = limit_ - position_ < n ? limit_ - position_ : n;
    if (out != nullptr) {
      std::memcpy(out, buffer_ + position_, take);
      out += take;
    }
    position_ += take;
    n -= take;
  }
  return kZnIOStatusOk;
}

void ZnObjectInputStream::Mark() { mark_ = static_cast<int64_t>(buffer_offset_ + position_); }

// Moves to n bytes after the mark, not after the current position. With the mark at 100, n of 50
// and the position at 120, 30 bytes are passed over; at position 160 the target of 150 lies
// behind, which is an error. The mark is used up even on failure, so each Skip needs its own Mark.
int32_t ZnObjectInputStream::Skip(uint32_t n) {
  int64_t mark = mark_;
  mark_ = -1;
  if (mark < 0) return kZnIOStatusError;
  uint64_t target = static_cast<uint64_t>(mark) + n;
  uint64_t current = buffer_offset_ + position_;
  if (target < current) return kZnIOStatusError;
  uint64_t distance = target - current;
  while (distance > 0) {
    uint32_t step = distance > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(distance);
    int32_t status = Read(nullptr, step);
    if (status != kZnIOStatusOk) return status;
    distance -= step;
  }
  return kZnIOStatusOk;
}

// Drains only what the buffer has not pulled yet, leaving the handle just past the record. Unread
// bytes in the buffer stay readable, and the next Fill reports the end.
int32_t ZnObjectInputStream::SkipRest() {
  uint8_t scratch[1024];
  while (remaining_ > 0) {
    uint32_t step = remaining_ < sizeof(scratch) ? remaining_ : static_cast<uint32_t>(sizeof(scratch));
    if (ZnSHandleReadExactly(scratch, step, handle_) != kZnIOStatusOk) return kZnIOStatusError;
    remaining_ -= step;
  }
  return kZnIOStatusOk;
}

template <typename T>
int32_t ZnObjectInputStream::ReadBigEndian(T* r_value) {
  uint8_t bytes[sizeof(T)];
  int32_t status = Read(bytes, sizeof(T));
  if (status != kZnIOStatusOk) return status;
  T value = 0;
  // The first byte ends up highest whatever the host's byte order: 0x12 then 0x34 gives 0x1234.
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>((value << 8) | bytes[i]);
  *r_value = value;
  return kZnIOStatusOk;
}

int32_t ZnObjectInputStream::ReadUInt8(uint8_t* r_value) { return Read(r_value, 1); }
int32_t ZnObjectInputStream::ReadInt8(int8_t* r_value) { return Read(r_value, 1); }
int32_t ZnObjectInputStream::ReadUInt16(uint16_t* r_value) { return ReadBigEndian(r_value); }
int32_t ZnObjectInputStream::ReadInt16(int16_t* r_value) { return ReadBigEndian(r_value); }
int32_t ZnObjectInputStream::ReadUInt32(uint32_t* r_value) { return ReadBigEndian(r_value); }
int32_t ZnObjectInputStream::ReadInt32(int32_t* r_value) { return ReadBigEndian(r_value); }
int32_t ZnObjectInputStream::ReadUInt64(uint64_t* r_value) { return ReadBigEndian(r_value); }

int32_t ZnObjectInputStream::ReadFloat32(float* r_value) {
  uint32_t bits;
  int32_t status = ReadBigEndian(&bits);
  if (status == kZnIOStatusOk) *r_value = std::bit_cast<float>(bits);
  return status;
}

int32_t ZnObjectInputStream::ReadFloat64(double* r_value) {
  uint64_t bits;
  int32_t status = ReadBigEndian(&bits);
  if (status == kZnIOStatusOk) *r_value = std::bit_cast<double>(bits);
  return status;
}

int32_t ZnObjectInputStream::ReadColor(ZnColor* r_color) {
  // Collected in a local so that the caller's color changes only when all three components were
  // read.
  ZnColor color = {};
  int32_t status = ReadUInt16(&color.red);
  if (status == kZnIOStatusOk) status = ReadUInt16(&color.green);
  if (status == kZnIOStatusOk) status = ReadUInt16(&color.blue);
  if (status == kZnIOStatusOk) *r_color = color;
  return status;
}

// A header is one word or two. The first holds the tag's low 8 bits, then 23 bits of length; its
// top bit announces a second word with the tag's upper 24 bits and 8 more bits of length.
// 0x00000C05 is tag 5, length 12; 0x80000105 followed by 0x01000002 is tag 0x205, length 8388609.
int32_t ZnObjectInputStream::ReadTag(uint32_t* r_tag, uint32_t* r_length, uint32_t* r_header_size) {
  uint32_t first;
  int32_t status = ReadUInt32(&first);
  if (status != kZnIOStatusOk) return status;
  uint32_t tag = first & 0xFF;
  uint32_t length = (first >> 8) & 0x7FFFFF;
  uint32_t header_size = 4;
  if ((first & 0x80000000u) != 0) {
    uint32_t second;
    status = ReadUInt32(&second);
    if (status != kZnIOStatusOk) return status;
    tag |= (second & 0xFFFFFF) << 8;
    length |= (second >> 24) << 23;
    header_size = 8;
  }
  *r_tag = tag;
  *r_length = length;
  *r_header_size = header_size;
  return kZnIOStatusOk;
}

// Collects text up to a NUL, which may lie several refills away. The caller owns the block and
// must go by the count, since no terminator is stored. An empty text gives a null block and a
// count of 0.
int32_t ZnObjectInputStream::ReadNativeChars(char** r_chars, uint32_t* r_count) {
  // The text grows with the bytes actually read, so a missing NUL costs no
  // more than the record holds.
  char* chars = nullptr;
  uint32_t count = 0;
  for (;;) {
    if (position_ == limit_) {
      int32_t status = Fill();
      if (status != kZnIOStatusOk) {
        ZnMemoryDeallocate(chars);
        return status;
      }
    }
    const uint8_t* start = buffer_ + position_;
    uint32_t available = limit_ - position_;
    const void* nul = std::memchr(start, 0, available);
    uint32_t take = nul == nullptr ? available : static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - start);
    if (take > 0) {
      void* grown;
      if (!ZnMemoryReallocate(chars, size_t{count} + take + 1, &grown)) {
        ZnMemoryDeallocate(chars);
        return kZnIOStatusError;
      }
      chars = static_cast<char*>(grown);
      std::memcpy(chars + count, start, take);
      count += take;
    }
    position_ += take;
    if (nul != nullptr) {
      // The NUL is consumed but not counted, so the next field starts right after it.
      position_ += 1;
      break;
    }
  }
  *r_chars = chars;
  *r_count = count;
  return kZnIOStatusOk;
}

namespace {

// Takes over the bytes and frees them whether or not the string could be made, so callers must not
// touch them afterwards.
int32_t StringFromBytes(char* bytes, uint32_t count, uint32_t encoding, ZnStringRef* r_string) {
  bool created = ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(bytes), count, encoding, false, r_string);
  ZnMemoryDeallocate(bytes);
  return created ? kZnIOStatusOk : kZnIOStatusError;
}

}  // namespace

int32_t ZnObjectInputStream::ReadNativeText(ZnStringRef* r_string, bool translate) {
  char* chars = nullptr;
  uint32_t count = 0;
  int32_t status = ReadNativeChars(&chars, &count);
  if (status != kZnIOStatusOk) return status;
  if (translate) ZnMacRomanToNativeInPlace(chars, count);
  return StringFromBytes(chars, count, kZnStringEncodingNative, r_string);
}

// The two forms differ in layout, not just in encoding: native text runs to a NUL, while the
// unicode form is a 4-byte count followed by that many UTF-8 bytes.
int32_t ZnObjectInputStream::ReadString(ZnStringRef* r_string, bool unicode) {
  if (!unicode) return ReadNativeText(r_string, false);
  uint32_t count;
  int32_t status = ReadUInt32(&count);
  if (status != kZnIOStatusOk) return status;
  // A count beyond the record reads into its end.
  if (count > GetAvailable()) return kZnIOStatusEnd;
  void* block = nullptr;
  if (count > 0 && !ZnMemoryAllocate(count, &block)) return kZnIOStatusError;
  char* chars = static_cast<char*>(block);
  status = Read(chars, count);
  if (status != kZnIOStatusOk) {
    ZnMemoryDeallocate(chars);
    return status;
  }
  return StringFromBytes(chars, count, kZnStringEncodingUTF8, r_string);
}

int32_t ZnObjectInputStream::ReadName(ZnNameRef* r_name, bool unicode) {
  ZnStringRef string = nullptr;
  int32_t status = ReadString(&string, unicode);
  if (status != kZnIOStatusOk) return status;
  // On success the name creation has taken over the string's reference; only on failure is it
  // still ours to release.
  if (ZnNameCreateAndRelease(string, r_name)) return kZnIOStatusOk;
  ZnValueRelease(string);
  return kZnIOStatusError;
}

// Unlike ReadString, which takes native bytes as they are, this translates from MacRoman when
// Znforeigncharset is set.
int32_t ZnObjectInputStream::ReadNativeString(ZnStringRef* r_string) {
  return ReadNativeText(r_string, Znforeigncharset);
}
