// Lenient UTF-8 conversion and the character-set conversions built on it.
#include "engine/text_encoding.h"

#include <cstring>

#include "engine/system_services.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/native_charset.h"
#include "foundation/value.h"

namespace {

constexpr uint32_t kNoLimit = UINT32_MAX;

// What a conversion may produce: everything when measuring (no output, or
// no room at all, which also measures).
uint32_t OutputLimit(const void* output, uint32_t capacity) {
  return (output == nullptr || capacity == 0) ? kNoLimit : capacity;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The size of the sequence that a lead byte begins and the bits it holds;
// 0 for a byte that begins none.
uint32_t Utf8LeadSize(uint8_t lead, uint32_t* r_bits) {
  if (lead < 0x80) {
    *r_bits = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    *r_bits = lead & 0x1Fu;
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    *r_bits = lead & 0x0Fu;
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    *r_bits = lead & 0x07u;
    return 4;
  }
  return 0;
}

uint32_t NulTerminatedLength(const ZnChar* units) {
  uint32_t count = 0;
  while (units[count] != 0) count += 1;
  return count;
}

// Converts a whole data value with a measuring pass, an allocation of
// exactly the size needed and the conversion.
template <typename Convert>
bool ConvertData(ZnDataRef data, ZnDataRef* r_data, Convert convert) {
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  uint32_t length = ZnDataGetLength(data);
  // UTF-16 of n bytes can take 2n bytes: longer input cannot be measured in
  // 32 bits, and no block of that size could be had anyway.
  if (length > kNoLimit / 2) return ZnErrorThrowOutOfMemory();
  uint32_t needed = convert(bytes, length, nullptr, 0);
  if (needed == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  void* block = nullptr;
  if (!ZnMemoryAllocate(needed, &block)) return false;
  uint32_t produced = convert(bytes, length, static_cast<uint8_t*>(block), needed);
  if (!ZnDataCreateWithBytesAndRelease(block, produced, r_data)) {
    ZnMemoryDeallocate(block);
    return false;
  }
  return true;
}

}  // namespace

uint32_t ZnUtilUtf8Decode(const uint8_t* bytes, uint32_t length, ZnChar* r_units, uint32_t capacity) {
  if (bytes == nullptr) return 0;
  uint32_t limit = OutputLimit(r_units, capacity);
  bool writing = limit != kNoLimit;
  uint32_t produced = 0;
  uint32_t index = 0;
  while (index < length) {
    uint32_t codepoint = 0;
    uint32_t size = Utf8LeadSize(bytes[index], &codepoint);
    bool complete = size != 0 && size <= length - index;
    for (uint32_t k = 1; complete && k < size; ++k) {
      uint8_t next = bytes[index + k];
      if ((next & 0xC0) != 0x80) {
        complete = false;
      } else {
        codepoint = (codepoint << 6) | (next & 0x3Fu);
      }
    }
    // Four bytes can carry up to 0x1FFFFF; what UTF-16 cannot hold is
    // treated like any other unusable byte rather than written as a
    // malformed pair: the one byte stands for U+FFFD, as in the
    // foundation's decoding.
    if (!complete || codepoint > 0x10FFFF) {
      codepoint = 0xFFFD;
      size = 1;
    }
    uint32_t needed = codepoint > 0xFFFF ? 4 : 2;
    if (needed > limit - produced) break;
    if (writing) {
      ZnChar* out = r_units + produced / 2;
      if (codepoint > 0xFFFF) {
        out[0] = static_cast<ZnChar>((codepoint >> 10) + 0xD7C0);
        out[1] = static_cast<ZnChar>(0xDC00 + (codepoint & 0x3FF));
      } else {
        out[0] = static_cast<ZnChar>(codepoint);
      }
    }
    produced += needed;
    index += size;
  }
  return produced;
}

uint32_t ZnUtilUtf8Encode(const ZnChar* units, uint32_t length, uint8_t* r_bytes, uint32_t capacity) {
  if (units == nullptr) return 0;
  uint32_t limit = OutputLimit(r_bytes, capacity);
  bool writing = limit != kNoLimit;
  uint32_t count = length / 2;
  uint32_t produced = 0;
  uint32_t index = 0;
  while (index < count) {
    uint32_t codepoint = units[index];
    uint32_t consumed = 1;
    if (IsHighSurrogate(codepoint) && index + 1 < count && IsLowSurrogate(units[index + 1])) {
      codepoint = codepoint * 1024 + units[index + 1] - 0x35FDC00;
      consumed = 2;
    }
    uint32_t size = codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : codepoint < 0x10000 ? 3 : 4;
    if (size > limit - produced) break;
    if (writing) {
      uint8_t* out = r_bytes + produced;
      switch (size) {
        case 1:
          out[0] = static_cast<uint8_t>(codepoint);
          break;
        case 2:
          out[0] = static_cast<uint8_t>(0xC0 | (codepoint >> 6));
          out[1] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
          break;
        case 3:
          out[0] = static_cast<uint8_t>(0xE0 | (codepoint >> 12));
          out[1] = static_cast<uint8_t>(0x80 | ((codepoint >> 6) & 0x3F));
          out[2] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
          break;
        default:
          out[0] = static_cast<uint8_t>(0xF0 | (codepoint >> 18));
          out[1] = static_cast<uint8_t>(0x80 | ((codepoint >> 12) & 0x3F));
          out[2] = static_cast<uint8_t>(0x80 | ((codepoint >> 6) & 0x3F));
          out[3] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
          break;
      }
    }
    produced += size;
    index += consumed;
  }
  return produced;
}

bool ZnUtilUtf8ToWide(const char* utf8, ZnChar** r_wide) {
  size_t length = utf8 == nullptr ? 0 : std::strlen(utf8);
  if (length > kNoLimit / 2) return ZnErrorThrowOutOfMemory();
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8);
  uint32_t needed = ZnUtilUtf8Decode(bytes, static_cast<uint32_t>(length), nullptr, 0);
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t{needed} + sizeof(ZnChar), &block)) return false;
  ZnChar* wide = static_cast<ZnChar*>(block);
  uint32_t produced = needed == 0 ? 0 : ZnUtilUtf8Decode(bytes, static_cast<uint32_t>(length), wide, needed);
  wide[produced / 2] = 0;
  *r_wide = wide;
  return true;
}

bool ZnUtilWideToUtf8(const ZnChar* units, uint32_t count, char** r_utf8) {
  // Each unit takes at most three bytes (a pair four for two units).
  if (count > (kNoLimit - 1) / 3) return ZnErrorThrowOutOfMemory();
  uint32_t length = count * 2;
  uint32_t needed = ZnUtilUtf8Encode(units, length, nullptr, 0);
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t{needed} + 1, &block)) return false;
  char* utf8 = static_cast<char*>(block);
  uint32_t produced = needed == 0 ? 0 : ZnUtilUtf8Encode(units, length, reinterpret_cast<uint8_t*>(utf8), needed);
  utf8[produced] = '\0';
  *r_utf8 = utf8;
  return true;
}

bool ZnUtilWideCStringToUtf8(const ZnChar* units, char** r_utf8) {
  return ZnUtilWideToUtf8(units, units == nullptr ? 0 : NulTerminatedLength(units), r_utf8);
}

uint32_t ZnUtilCharsetToWide(const uint8_t* bytes, uint32_t length, ZnChar* r_units, uint32_t capacity,
                             uint32_t charset) {
  if (charset == kZnCharsetUtf8) return ZnUtilUtf8Decode(bytes, length, r_units, capacity);
  return ZnSCharsetConvert(bytes, length, r_units, capacity, charset, kZnCharsetUnicode);
}

uint32_t ZnUtilWideToCharset(const ZnChar* units, uint32_t length, uint8_t* r_bytes, uint32_t capacity,
                             uint32_t charset) {
  if (charset == kZnCharsetUtf8) return ZnUtilUtf8Encode(units, length, r_bytes, capacity);
  return ZnSCharsetConvert(units, length, r_bytes, capacity, kZnCharsetUnicode, charset);
}

bool ZnUtilDataToWide(ZnDataRef data, uint32_t charset, ZnDataRef* r_data) {
  return ConvertData(data, r_data, [charset](const uint8_t* bytes, uint32_t length, uint8_t* out, uint32_t capacity) {
    return ZnUtilCharsetToWide(bytes, length, reinterpret_cast<ZnChar*>(out), capacity, charset);
  });
}

bool ZnUtilWideToData(ZnDataRef data, uint32_t charset, ZnDataRef* r_data) {
  // The data's bytes are UTF-16 units; read them without assuming that the
  // data's buffer is aligned for them.
  uint32_t length = ZnDataGetLength(data) & ~1u;
  if (length == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  void* block = nullptr;
  if (!ZnMemoryAllocateCopy(ZnDataGetBytePtr(data), length, &block)) return false;
  const ZnChar* units = static_cast<const ZnChar*>(block);
  uint32_t needed = ZnUtilWideToCharset(units, length, nullptr, 0, charset);
  bool ok = true;
  if (needed == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
  } else {
    void* out = nullptr;
    ok = ZnMemoryAllocate(needed, &out);
    if (ok) {
      uint32_t produced = ZnUtilWideToCharset(units, length, static_cast<uint8_t*>(out), needed, charset);
      ok = ZnDataCreateWithBytesAndRelease(out, produced, r_data);
      if (!ok) ZnMemoryDeallocate(out);
    }
  }
  ZnMemoryDeallocate(block);
  return ok;
}
