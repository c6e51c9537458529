// The stream encoding: fixed-width big-endian fields read and written
// through a stream's read and write operations, and the readers that decode
// booleans, numbers, strings, names, sets, tagged values and arrays from it.
//
// Every count in the encoding comes from outside. A reader checks it against
// the bytes the stream says remain before it allocates; on a stream that
// cannot say, the block grows only with the bytes that actually arrive.
#include <cstring>

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/set.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "value/value_private.h"

namespace {

// Turns bytes from a stream into numbers and values, and numbers into bytes, using only the
// stream's generic operations. The integer readers and writers go through ReadBigEndian and
// WriteBigEndian; strings, names and sets add a 32-bit count and fetch their data with
// ReadCountedBytes. ZnStreamReadArray sits on top, reading a name and a tagged value for each
// entry. A failed reader returns false without rewinding, so the bytes it has consumed stay
// consumed. Objects and blocks built along the way are released before a failure is returned.
template <size_t N>
bool ReadField(ZnStreamRef stream, uint8_t (&r_bytes)[N]) {
  return ZnStreamRead(stream, r_bytes, N);
}

// Folds the bytes in from the most significant end: 01 02 becomes 1, then 1 * 256 + 2 = 258. N
// must be at most 8 for the value to fit.
template <size_t N>
uint64_t BigEndianValue(const uint8_t (&bytes)[N]) {
  uint64_t value = 0;
  for (size_t i = 0; i < N; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Writes the low N bytes of value, highest first: for N = 2 and 258 the shifts are 8 and 0, giving
// 01 02. Higher bits are dropped.
template <size_t N>
bool WriteBigEndian(ZnStreamRef stream, uint64_t value) {
  uint8_t bytes[N];
  for (size_t i = 0; i < N; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * (N - 1 - i)));
  return ZnStreamWrite(stream, bytes, N);
}

// The width comes from T, so the type of the caller's variable decides how many bytes are
// consumed. For int16_t, FF FE gives 65534, which converts to -2.
template <typename T>
bool ReadBigEndian(ZnStreamRef stream, T* r_value) {
  uint8_t bytes[sizeof(T)];
  if (!ReadField(stream, bytes)) return false;
  // Unsigned to signed conversion is modular (two's complement) in C++20.
  *r_value = static_cast<T>(BigEndianValue(bytes));
  return true;
}

// Bytes a stream without an availability count is read in, so that a large
// count from the stream costs memory only as its bytes arrive.
constexpr size_t kZnCountedReadChunk = 65536;

// True with `*r_known` false when the stream cannot say how much remains.
bool BytesRemaining(ZnStreamRef stream, bool* r_known, uint64_t* r_remaining) {
  // The table is tested first because ZnStreamGetAvailableForRead also returns false for a missing
  // operation, which is no failure here.
  if (ZnStreamGetCallbacks(stream)->get_available_for_read == nullptr) {
    *r_known = false;
    return true;
  }
  uint32_t available;
  if (!ZnStreamGetAvailableForRead(stream, &available)) return false;
  *r_known = true;
  *r_remaining = available;
  return true;
}

// Reads `count` (> 0) bytes into a new block from ZnMemoryAllocate. Short
// data fails with nothing pending.
bool ReadCountedBytes(ZnStreamRef stream, uint64_t count, uint8_t** r_block) {
  bool known;
  uint64_t remaining = 0;
  if (!BytesRemaining(stream, &known, &remaining)) return false;
  if (known) {
    // Refused before anything is allocated. Past this test count is at most a 32-bit amount, so
    // the cast in the read below loses nothing.
    if (count > remaining) return false;
    void* block;
    if (!ZnMemoryAllocate(count, &block)) return false;
    if (!ZnStreamRead(stream, block, static_cast<uint32_t>(count))) {
      ZnMemoryDeallocate(block);
      return false;
    }
    *r_block = static_cast<uint8_t*>(block);
    return true;
  }
  void* block = nullptr;
  size_t capacity = 0;
  size_t filled = 0;
  while (filled < count) {
    if (filled == capacity) {
      // Doubles the block but never beyond count. For a count of 150000 the capacities are 65536,
      // 131072 and 150000, and the last piece read is 18928 bytes.
      size_t grown = capacity == 0 ? kZnCountedReadChunk : capacity * 2;
      if (grown > count) grown = count;
      void* larger;
      if (!ZnMemoryReallocate(block, grown, &larger)) {
        // A failed reallocation leaves the old block with this function, so it is freed here; on
        // the first round it is still null.
        ZnMemoryDeallocate(block);
        return false;
      }
      block = larger;
      capacity = grown;
    }
    size_t piece = capacity - filled;
    // Even when doubling has made more room, one read asks for at most one chunk, so a stream that
    // ends early is noticed within that chunk.
    if (piece > kZnCountedReadChunk) piece = kZnCountedReadChunk;
    if (!ZnStreamRead(stream, static_cast<uint8_t*>(block) + filled, static_cast<uint32_t>(piece))) {
      ZnMemoryDeallocate(block);
      return false;
    }
    filled += piece;
  }
  *r_block = static_cast<uint8_t*>(block);
  return true;
}

// The value tags of ZnStreamReadValue.
enum : uint8_t {
  // These numbers are matched against bytes in the stream, so changing one would misread data
  // already encoded. No tag stands for an array, so values do not nest.
  kZnStreamTagNull = 0,
  kZnStreamTagTrue = 1,
  kZnStreamTagFalse = 2,
  kZnStreamTagInteger = 3,
  kZnStreamTagString = 4,
  kZnStreamTagName = 5,
  kZnStreamTagSet = 6,
};

// The fewest bytes an array entry takes: a key count and a value tag.
constexpr uint64_t kZnArrayEntryMinimumSize = 4 + 1;

}  // namespace

bool ZnStreamReadUInt8(ZnStreamRef stream, uint8_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadInt8(ZnStreamRef stream, int8_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadUInt16(ZnStreamRef stream, uint16_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadInt16(ZnStreamRef stream, int16_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadUInt32(ZnStreamRef stream, uint32_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadInt32(ZnStreamRef stream, int32_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadUInt64(ZnStreamRef stream, uint64_t* r_value) { return ReadBigEndian(stream, r_value); }
bool ZnStreamReadInt64(ZnStreamRef stream, int64_t* r_value) { return ReadBigEndian(stream, r_value); }

bool ZnStreamReadDouble(ZnStreamRef stream, double* r_value) {
  uint64_t bits;
  if (!ReadBigEndian(stream, &bits)) return false;
  // Copies the bit pattern instead of converting the integer's value, as ZnStreamWriteDouble does
  // in the other direction.
  std::memcpy(r_value, &bits, sizeof(bits));
  return true;
}

bool ZnStreamWriteUInt8(ZnStreamRef stream, uint8_t value) { return WriteBigEndian<1>(stream, value); }
bool ZnStreamWriteInt8(ZnStreamRef stream, int8_t value) {
  // The cast keeps the bit pattern: -2 becomes 254 and is written as FE, which ZnStreamReadInt8
  // turns back into -2. The wider signed writers work alike.
  return WriteBigEndian<1>(stream, static_cast<uint8_t>(value));
}
bool ZnStreamWriteUInt16(ZnStreamRef stream, uint16_t value) { return WriteBigEndian<2>(stream, value); }
bool ZnStreamWriteInt16(ZnStreamRef stream, int16_t value) {
  return WriteBigEndian<2>(stream, static_cast<uint16_t>(value));
}
bool ZnStreamWriteUInt32(ZnStreamRef stream, uint32_t value) { return WriteBigEndian<4>(stream, value); }
bool ZnStreamWriteInt32(ZnStreamRef stream, int32_t value) {
  return WriteBigEndian<4>(stream, static_cast<uint32_t>(value));
}
bool ZnStreamWriteUInt64(ZnStreamRef stream, uint64_t value) { return WriteBigEndian<8>(stream, value); }
bool ZnStreamWriteInt64(ZnStreamRef stream, int64_t value) {
  return WriteBigEndian<8>(stream, static_cast<uint64_t>(value));
}

bool ZnStreamWriteDouble(ZnStreamRef stream, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return WriteBigEndian<8>(stream, bits);
}

bool ZnStreamReadBoolean(ZnStreamRef stream, ZnBooleanRef* r_boolean) {
  uint8_t byte;
  if (!ZnStreamReadUInt8(stream, &byte)) return false;
  // Any non-zero byte counts as true. Tagged values differ: there 1 is true and 2 is false.
  return ZnBooleanCreateWithBool(byte != 0, r_boolean);
}

bool ZnStreamReadNumber(ZnStreamRef stream, ZnNumberRef* r_number) {
  uint8_t flag;
  if (!ZnStreamReadUInt8(stream, &flag)) return false;
  // Flag 0 announces a 4-byte integer, and any other flag an 8-byte double. The flag is not one of
  // the value tags; a tagged integer follows its tag directly, without this byte.
  if (flag == 0) {
    int32_t integer;
    if (!ZnStreamReadInt32(stream, &integer)) return false;
    return ZnNumberCreateWithInteger(integer, r_number);
  }
  double real;
  if (!ZnStreamReadDouble(stream, &real)) return false;
  return ZnNumberCreateWithReal(real, r_number);
}

bool ZnStreamReadString(ZnStreamRef stream, ZnStringRef* r_string) {
  uint32_t count;
  if (!ZnStreamReadUInt32(stream, &count)) return false;
  // Handled apart because ReadCountedBytes needs a count above zero. The shared empty string is
  // retained, so the caller owns a reference in either case.
  if (count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  uint8_t* chars;
  if (!ReadCountedBytes(stream, count, &chars)) return false;
  // On success the string takes over the block; on failure it is still ours and must be freed.
  // ZnStreamReadName and ZnStreamReadSet follow the same rule with their own creation calls.
  if (!ZnStringCreateWithNativeCharsAndRelease(reinterpret_cast<ZnNativeChar*>(chars), count, r_string)) {
    ZnMemoryDeallocate(chars);
    return false;
  }
  return true;
}

bool ZnStreamReadName(ZnStreamRef stream, ZnNameRef* r_name) {
  ZnStringRef string;
  if (!ZnStreamReadString(stream, &string)) return false;
  if (!ZnNameCreateAndRelease(string, r_name)) {
    ZnValueRelease(string);
    return false;
  }
  return true;
}

bool ZnStreamReadSet(ZnStreamRef stream, ZnSetRef* r_set) {
  uint32_t limb_count;
  if (!ZnStreamReadUInt32(stream, &limb_count)) return false;
  if (limb_count == 0) return ZnSetCreateWithIndices(nullptr, 0, r_set);
  uint8_t* bytes;
  // The product is formed in 64 bits, because a limb count of 1073741824 or more would wrap in 32.
  if (!ReadCountedBytes(stream, uint64_t{limb_count} * 4, &bytes)) return false;
  // The limbs are the encoding's only little-endian fields; convert them in
  // place to the machine's order.
  uint32_t* limbs = reinterpret_cast<uint32_t*>(bytes);
  for (uint32_t i = 0; i < limb_count; ++i) {
    const uint8_t* limb = bytes + size_t{i} * 4;
    // All four bytes are read before the result overwrites them, which is what makes the
    // conversion in place work. Bytes 01 02 00 00 give 513 on a machine of either byte order.
    const uint32_t value = uint32_t{limb[0]} | uint32_t{limb[1]} << 8 | uint32_t{limb[2]} << 16 |
                           uint32_t{limb[3]} << 24;
    std::memcpy(&limbs[i], &value, sizeof(value));
  }
  if (!ZnSetCreateWithLimbsAndRelease(limbs, limb_count, r_set)) {
    ZnMemoryDeallocate(limbs);
    return false;
  }
  return true;
}

bool ZnStreamReadValue(ZnStreamRef stream, ZnValueRef* r_value) {
  uint8_t tag;
  if (!ZnStreamReadUInt8(stream, &tag)) return false;
  switch (tag) {
    case kZnStreamTagNull:
      *r_value = ZnValueRetain(kZnNull);
      return true;
    case kZnStreamTagTrue:
      *r_value = ZnValueRetain(kZnTrue);
      return true;
    case kZnStreamTagFalse:
      *r_value = ZnValueRetain(kZnFalse);
      return true;
    case kZnStreamTagInteger: {
      int32_t integer;
      if (!ZnStreamReadInt32(stream, &integer)) return false;
      return ZnNumberCreateWithInteger(integer, r_value);
    }
    case kZnStreamTagString:
      return ZnStreamReadString(stream, r_value);
    case kZnStreamTagName:
      return ZnStreamReadName(stream, r_value);
    case kZnStreamTagSet:
      return ZnStreamReadSet(stream, r_value);
    default:
      // An unknown tag says nothing about how many bytes belong to it, so it cannot be skipped and
      // the read fails.
      return false;
  }
}

bool ZnStreamReadArray(ZnStreamRef stream, ZnArrayRef* r_array) {
  uint32_t count;
  if (!ZnStreamReadUInt32(stream, &count)) return false;
  if (count == 0) {
    *r_array = ZnValueRetain(kZnEmptyArray);
    return true;
  }
  bool known;
  uint64_t remaining = 0;
  if (!BytesRemaining(stream, &known, &remaining)) return false;
  // A count of 1000 needs at least 5000 bytes. This is only a lower bound, so the entry reads
  // below can still run short.
  if (known && uint64_t{count} * kZnArrayEntryMinimumSize > remaining) return false;

  ZnArrayRef array;
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ZnNameRef key;
    if (!ZnStreamReadName(stream, &key)) {
      ZnValueRelease(array);
      return false;
    }
    ZnValueRef value;
    if (!ZnStreamReadValue(stream, &value)) {
      ZnValueRelease(key);
      ZnValueRelease(array);
      return false;
    }
    const bool stored = ZnArrayStoreValue(array, true, key, value);
    // Both references are dropped before the result is looked at, so success and failure release
    // them alike.
    ZnValueRelease(key);
    ZnValueRelease(value);
    if (!stored) {
      ZnValueRelease(array);
      return false;
    }
  }
  // The caller gets the result of this copy, not the mutable array filled above. If the copy
  // fails, that array is still ours to release.
  if (!ZnArrayCopyAndRelease(array, r_array)) {
    ZnValueRelease(array);
    return false;
  }
  return true;
}
