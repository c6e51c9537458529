// Decoding strings from bytes in an encoding, and the encoding and decoding
// operations over data values.
#include <bit>
#include <cstring>

#include "foundation/data.h"
#include "foundation/string_convert.h"
#include "string_private.h"

namespace {

// The largest byte count ZnStringCreateWithDataAsChars accepts; a longer input ends in an
// out-of-memory error there.
constexpr uint32_t kMaximumLength = 0x7FFFFFFEu;
constexpr ZnCodepoint kReplacementCharacter = 0xFFFD;

// Encodings are accepted by number, up to UTF32, with MacRoman and ISO8859_1 carved out of that
// span. The switch in ZnStringCreateWithBytes relies on this: its default case reads as UTF-32
// whatever passes here without a case of its own.
bool IsSupported(uint32_t encoding) {
  return encoding <= kZnStringEncodingUTF32 && encoding != kZnStringEncodingMacRoman &&
         encoding != kZnStringEncodingISO8859_1;
}

// Allocates one unit more than count so that a caller can write a terminating zero at
// units[count]. The block is not filled; whoever receives it must free it or hand it on.
bool NewUnits(size_t count, ZnChar** r_units) {
  void* block;
  if (!ZnMemoryAllocate((count + 1) * sizeof(ZnChar), &block)) return false;
  *r_units = static_cast<ZnChar*>(block);
  return true;
}

// Takes over units in both outcomes: the buffer is freed whether or not the string was made, so
// the caller must not touch it afterwards.
bool MakeFromUnits(ZnChar* units, uint32_t count, ZnStringRef* r_string) {
  bool made = ZnStringCreateWithChars(units, count, r_string);
  ZnMemoryDeallocate(units);
  return made;
}

// Runs the converter twice: once with no output to count the units, then into a buffer of that
// size. The two bytes C3 A9, for example, give the one unit 0x00E9.
bool DecodeUTF8(const uint8_t* bytes, uint32_t count, ZnStringRef* r_string) {
  const char* text = reinterpret_cast<const char*>(bytes);
  // Never more units than bytes.
  uint32_t unit_count = ZnUnicodeUTF8ToUnits(text, count, nullptr, 0);
  if (unit_count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  ZnChar* units;
  if (!NewUnits(unit_count, &units)) return false;
  ZnUnicodeUTF8ToUnits(text, count, units, unit_count);
  units[unit_count] = 0;
  // On success the new string owns units; on failure the buffer is still ours and has to be freed
  // here.
  if (ZnStringCreateWithCharsAndRelease(units, unit_count, r_string)) return true;
  ZnMemoryDeallocate(units);
  return false;
}

bool DecodeUTF16(const uint8_t* bytes, uint32_t count, bool swap, ZnStringRef* r_string) {
  // A trailing odd byte is ignored. The bytes need not be aligned for units,
  // so they are copied rather than read in place.
  uint32_t unit_count = count / 2;
  if (unit_count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  ZnChar* units;
  if (!NewUnits(unit_count, &units)) return false;
  std::memcpy(units, bytes, size_t{unit_count} * 2);
  if (swap) {
    // The shifts work on int, so the cast cuts off the surplus high bits: 0x3DD8 becomes 0x3DD83D
    // and then 0xD83D.
    for (uint32_t i = 0; i < unit_count; ++i) units[i] = static_cast<ZnChar>(units[i] << 8 | units[i] >> 8);
  }
  return MakeFromUnits(units, unit_count, r_string);
}

bool DecodeUTF32(const uint8_t* bytes, uint32_t count, bool swap, ZnStringRef* r_string) {
  // A trailing partial value is ignored.
  uint32_t value_count = count / 4;
  auto value_at = [&](uint32_t i) {
    uint32_t value;
    std::memcpy(&value, bytes + size_t{i} * 4, 4);
    value = swap ? __builtin_bswap32(value) : value;
    // A value beyond the last code point has no UTF-16 form; it reads as the
    // replacement character rather than as unrelated units.
    return value > 0x10FFFF ? kReplacementCharacter : value;
  };
  // value_count is at most 0x3FFFFFFF, so even all pairs fit.
  uint32_t unit_count = 0;
  // Counts with the same value_at as the writing loop below, so the buffer fits exactly. The
  // 0xFFFF threshold must match the one there, or the second pass could run over the end.
  for (uint32_t i = 0; i < value_count; ++i) unit_count += value_at(i) > 0xFFFF ? 2 : 1;
  if (unit_count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  ZnChar* units;
  if (!NewUnits(unit_count, &units)) return false;
  uint32_t n = 0;
  for (uint32_t i = 0; i < value_count; ++i) {
    uint32_t value = value_at(i);
    if (value <= 0xFFFF) {
      units[n++] = static_cast<ZnChar>(value);
    } else {
      // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset and adds the high surrogate
      // base in one step. For 0x1F600 the shift gives 0x7D and so 0xD83D; the low ten bits are
      // 0x200 and give 0xDE00.
      units[n++] = static_cast<ZnChar>((value >> 10) + 0xD7C0);
      units[n++] = static_cast<ZnChar>(0xDC00 | (value & 0x3FF));
    }
  }
  return MakeFromUnits(units, unit_count, r_string);
}

// The decoders swap when the named byte order differs from the host's: on a little-endian host the
// LE forms pass false and the BE forms true.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

}  // namespace

bool ZnStringCreateWithBytes(const uint8_t* bytes, uint32_t count, uint32_t encoding, bool, ZnStringRef* r_string) {
  if (!IsSupported(encoding)) return false;
  if (count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  switch (encoding) {
    case kZnStringEncodingASCII:
    case kZnStringEncodingNative:
      // Bytes of 0x80 and above are kept for ASCII too.
      return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes), count, r_string);
    case kZnStringEncodingUTF8:
      return DecodeUTF8(bytes, count, r_string);
    case kZnStringEncodingUTF16LE:
      return DecodeUTF16(bytes, count, !kLittleEndian, r_string);
    case kZnStringEncodingUTF16BE:
      return DecodeUTF16(bytes, count, kLittleEndian, r_string);
    case kZnStringEncodingUTF16:
      // No byte order is named, so the units are read in host order; a byte order mark is not
      // looked for here.
      return DecodeUTF16(bytes, count, false, r_string);
    case kZnStringEncodingUTF32LE:
      return DecodeUTF32(bytes, count, !kLittleEndian, r_string);
    case kZnStringEncodingUTF32BE:
      return DecodeUTF32(bytes, count, kLittleEndian, r_string);
    default:
      return DecodeUTF32(bytes, count, false, r_string);
  }
}

// In the decoding path the bytes are consumed only on success; after a false return they still
// belong to the caller.
bool ZnStringCreateWithBytesAndRelease(uint8_t* bytes, uint32_t count, uint32_t encoding, bool external,
                                       ZnStringRef* r_string) {
  if (!IsSupported(encoding)) return false;
  // ASCII and native bytes need no decoding, so the buffer itself is handed over instead of being
  // read and then freed.
  if (encoding == kZnStringEncodingASCII || encoding == kZnStringEncodingNative || count == 0)
    return ZnStringCreateWithNativeCharsAndRelease(reinterpret_cast<ZnNativeChar*>(bytes), count, r_string);
  if (!ZnStringCreateWithBytes(bytes, count, encoding, external, r_string)) return false;
  ZnMemoryDeallocate(bytes);
  return true;
}

bool ZnStringDecode(ZnDataRef data, uint32_t encoding, bool external, ZnStringRef* r_string) {
  return ZnStringCreateWithBytes(ZnDataGetBytePtr(data), ZnDataGetLength(data), encoding, external, r_string);
}

// The data is released only after a successful decode; on failure the caller keeps its reference.
bool ZnStringDecodeAndRelease(ZnDataRef data, uint32_t encoding, bool external, ZnStringRef* r_string) {
  if (!ZnStringDecode(data, encoding, external, r_string)) return false;
  ZnValueRelease(data);
  return true;
}

// The converted bytes change hands: a newly made data value takes over the block, otherwise it is
// freed here.
bool ZnStringEncode(ZnStringRef string, uint32_t encoding, bool external, ZnDataRef* r_data) {
  uint8_t* bytes;
  uint32_t count;
  if (!ZnStringConvertToBytes(string, encoding, external, &bytes, &count)) return false;
  if (ZnDataCreateWithBytesAndRelease(bytes, count, r_data)) return true;
  ZnMemoryDeallocate(bytes);
  return false;
}

bool ZnStringEncodeAndRelease(ZnStringRef string, uint32_t encoding, bool external, ZnDataRef* r_data) {
  if (!ZnStringEncode(string, encoding, external, r_data)) return false;
  ZnValueRelease(string);
  return true;
}

// Each byte becomes the unit of the same value, with no mapping through the native character set:
// 0x80 gives 0x0080.
bool ZnStringCreateWithDataAsChars(ZnDataRef data, ZnStringRef* r_string) {
  uint32_t count = ZnDataGetLength(data);
  if (count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (count > kMaximumLength) return ZnErrorThrowOutOfMemory();
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  ZnChar* units;
  if (!NewUnits(count, &units)) return false;
  for (uint32_t i = 0; i < count; ++i) units[i] = bytes[i];
  units[count] = 0;
  // Built as a UTF-16 cell directly: going through ZnStringCreateWithChars
  // would store text of native characters natively.
  ZnStringCell* cell;
  if (!ZnStringAllocateCell(kZnStringFlagUnicode, &cell)) {
    ZnMemoryDeallocate(units);
    return false;
  }
  // From here on the cell owns units, so nothing after this point may free them.
  cell->buffer = units;
  cell->length = count;
  *r_string = cell;
  return true;
}
