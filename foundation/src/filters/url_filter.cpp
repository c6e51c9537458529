// Form-style URL encoding of a text's UTF-8 bytes, and its decoding back
// into text.
#include <cstring>

#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
// ZnUrlEncodeBytes adds one for the closing zero, so the largest block it asks for is 0x7FFFFFFF
// bytes.
constexpr uint64_t kMaximumLength = 0x7FFFFFFE;  // the longest string

// Spelled out as ASCII ranges, so the result doesn't depend on the locale and bytes from 0x80 up
// are always escaped.
bool IsCopied(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

// The characters a byte becomes.
uint32_t EncodedSize(uint8_t byte) {
  if (IsCopied(byte) || byte == ' ') return 1;
  if (byte == '\n') return 6;  // %0D%0A
  return 3;
}

// A hexadecimal digit's value; anything else counts as 0.
uint8_t HexValue(ZnNativeChar nchar) {
  const auto c = static_cast<uint8_t>(nchar);
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  return 0;
}

// The UTF-8 bytes of the string, in a block the caller frees.
bool CopyUTF8(ZnStringRef string, char** r_bytes, uint32_t* r_count) {
  if (ZnStringIsNative(string)) {
    uint32_t length = 0;
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
    if (chars == nullptr) return false;
    // Every native character is a unit below U+10000: at most three bytes.
    void* block;
    // Widened before multiplying, since three times a 32-bit length can pass 32 bits: 0x60000000 *
    // 3 is 0x120000000.
    if (!ZnMemoryAllocate(uint64_t{length} * 3, &block)) return false;
    char* out = static_cast<char*>(block);
    uint32_t produced = 0;
    for (uint32_t i = 0; i < length; ++i) {
      const ZnChar unit = ZnUnicodeNativeToUnit(chars[i]);
      produced += ZnUnicodeUnitsToUTF8(&unit, 1, out + produced, 3);
    }
    *r_bytes = out;
    *r_count = produced;
    return true;
  }
  const uint32_t length = ZnStringGetLength(string);
  const ZnChar* units = ZnStringGetCharPtr(string);
  if (units == nullptr) return false;
  // The first call, with no buffer, only measures; the second fills a block of exactly that size.
  const uint32_t needed = ZnUnicodeUnitsToUTF8(units, length, nullptr, 0);
  void* block;
  if (!ZnMemoryAllocate(needed, &block)) return false;
  char* out = static_cast<char*>(block);
  *r_count = needed == 0 ? 0 : ZnUnicodeUnitsToUTF8(units, length, out, needed);
  *r_bytes = out;
  return true;
}

}  // namespace

// Works in two passes: the first adds up the encoded size, the second writes into a block of that
// size plus a closing zero. The bytes "a b\n" take 1 + 1 + 1 + 6 = 9 characters and become
// "a+b%0D%0A".
bool ZnUrlEncodeBytes(const uint8_t* bytes, uint32_t count, ZnStringRef* r_string) {
  // 64 bits wide, because up to six characters for each of a 32-bit count of bytes can pass 32
  // bits.
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) total += EncodedSize(bytes[i]);
  // Each byte adds at least one, so the total is zero only for empty input.
  if (total == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (total > kMaximumLength) return ZnErrorThrowOutOfMemory();
  void* block;
  if (!ZnMemoryAllocate(total + 1, &block)) return false;
  char* out = static_cast<char*>(block);
  char* at = out;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (IsCopied(byte)) {
      *at++ = static_cast<char>(byte);
    } else if (byte == ' ') {
      *at++ = '+';
    } else if (byte == '\n') {
      std::memcpy(at, "%0D%0A", 6);
      at += 6;
    } else {
      at[0] = '%';
      // High half first: 0xE9 gives 14 and 9, written "%E9".
      at[1] = kUpperHexDigits[byte >> 4];
      at[2] = kUpperHexDigits[byte & 15];
      at += 3;
    }
  }
  const auto length = static_cast<uint32_t>(at - out);
  *at = 0;
  // On success the string takes over the block; on failure it is still ours to free.
  if (!ZnStringCreateWithNativeCharBufferAndRelease(out, length, length + 1, r_string)) {
    ZnMemoryDeallocate(out);
    return false;
  }
  return true;
}

// With keep_short_escapes, a '%' with fewer than two characters after it is copied as it stands;
// without it, "%4" gives 0x40 and a lone '%' at the end gives a zero byte. On success the caller
// frees the block, even when the count is 0.
bool ZnUrlDecodeBytes(const ZnNativeChar* chars, uint32_t length, bool keep_short_escapes, char** r_bytes,
                      uint32_t* r_count) {
  // Decoding never lengthens the text.
  void* block;
  if (!ZnMemoryAllocate(length == 0 ? 1 : length, &block)) return false;
  char* bytes = static_cast<char*>(block);
  uint32_t count = 0;
  uint32_t i = 0;
  while (i < length) {
    // The index is never past length after this step, so the unsigned length - i below can't wrap.
    const ZnNativeChar nchar = chars[i++];
    if (nchar == '+') {
      bytes[count++] = ' ';
    } else if (nchar == '\r') {
      bytes[count++] = '\n';
      // A literal "\r\n" pair gives one line feed, as a lone "\r" does.
      if (i < length && chars[i] == '\n') ++i;
    } else if (nchar == '%' && (length - i >= 2 || !keep_short_escapes)) {
      // Two digits follow; a missing one counts as 0.
      uint8_t value = 0;
      for (int digit = 0; digit < 2; ++digit) {
        value = static_cast<uint8_t>(value << 4);
        // A character that is not a hexadecimal digit is still consumed: "%G1" gives 0x01.
        if (i < length) value = static_cast<uint8_t>(value | HexValue(chars[i++]));
      }
      // An encoded carriage return is dropped: "%0D%0A" is one line feed.
      if (value != '\r') bytes[count++] = static_cast<char>(value);
    } else {
      bytes[count++] = nchar;
    }
  }
  *r_bytes = bytes;
  *r_count = count;
  return true;
}

bool ZnUrlEncode(ZnStringRef string, ZnStringRef* r_string) {
  char* bytes;
  uint32_t count;
  if (!CopyUTF8(string, &bytes, &count)) return false;
  bool encoded = ZnUrlEncodeBytes(reinterpret_cast<const uint8_t*>(bytes), count, r_string);
  ZnMemoryDeallocate(bytes);
  return encoded;
}

// Decodes to bytes first and reads them as UTF-8 only afterwards, because one character may span
// several escapes: "%C3%A9" is the single character U+00E9.
bool ZnUrlDecode(ZnStringRef string, ZnStringRef* r_string) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (chars == nullptr) return false;
  char* bytes;
  uint32_t count;
  if (!ZnUrlDecodeBytes(chars, length, false, &bytes, &count)) return false;
  const uint32_t needed = ZnUnicodeUTF8ToUnits(bytes, count, nullptr, 0);
  if (needed == 0) {
    ZnMemoryDeallocate(bytes);
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  void* units_block;
  if (!ZnMemoryAllocate(uint64_t{needed} * sizeof(ZnChar), &units_block)) {
    ZnMemoryDeallocate(bytes);
    return false;
  }
  auto* units = static_cast<ZnChar*>(units_block);
  ZnUnicodeUTF8ToUnits(bytes, count, units, needed);
  // The units no longer depend on the decoded bytes, so these can go before the string is made.
  ZnMemoryDeallocate(bytes);
  const bool made = ZnStringCreateWithChars(units, needed, r_string);
  ZnMemoryDeallocate(units);
  return made;
}
