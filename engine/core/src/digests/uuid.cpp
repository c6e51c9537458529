// UUIDs: the text form, the network byte order, random (version 4) and
// name-based (versions 3 and 5) identifiers.
#include "engine/uuid.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/digest.h"
#include "foundation/data.h"
#include "foundation/random.h"
#include "foundation/value.h"

namespace {

// Turns identifiers between a struct of numeric fields, their text and 16 bytes in network order,
// and makes new ones from random data or from a hash. The name-based generators hash the
// namespace's network bytes and then the name, and read the digest back through the network form.
// That keeps the result independent of the host's byte order. Every generator finishes by
// overwriting the version and variant bits, since those positions hold arbitrary bits until then.
constexpr uint32_t kTextLength = 36;

// The four dashes of the text form.
bool IsDashPosition(uint32_t index) { return index == 8 || index == 13 || index == 18 || index == 23; }

// The value of one hexadecimal digit, or -1; no other character counts as one.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The `count` digits at `text`, already checked to be hexadecimal.
uint32_t HexValue(const char* text, uint32_t count) {
  // Digits enter from the right, so "1f" gives 1 and then 1 * 16 + 15 = 31. Eight digits fill the
  // result; with more, the leading ones would be shifted out.
  uint32_t value = 0;
  for (uint32_t i = 0; i < count; ++i) value = value << 4 | static_cast<uint32_t>(HexDigitValue(text[i]));
  return value;
}

// Takes the first 16 digest bytes as the identifier's network form and sets
// the version and the RFC 4122 variant.
void FromDigest(const uint8_t* digest, uint16_t version, ZnUuid* r_uuid) {
  ZnUuidFromNetworkBytes(digest, r_uuid);
  // The version arrives already in the top four bits: 0xABCD with version 0x5000 becomes 0x5BCD.
  // The variant takes the top two bits of its byte, so 0xFF becomes 0xBF.
  r_uuid->time_hi_and_version = static_cast<uint16_t>((r_uuid->time_hi_and_version & 0x0FFF) | version);
  r_uuid->clock_seq_hi_and_reserved = static_cast<uint8_t>((r_uuid->clock_seq_hi_and_reserved & 0x3F) | 0x80);
}

}  // namespace

// Writes lowercase digits and keeps leading zeros, so a time_low of 0x1F reads 0000001f and the
// fields with their dashes come to the 36 characters that ZnUuidParse requires.
void ZnUuidFormat(const ZnUuid* uuid, char r_text[kZnUuidTextSize]) {
  // time_low is printed as a 32-bit value: a long is 64 bits here.
  std::snprintf(r_text, kZnUuidTextSize, "%08" PRIx32 "-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", uuid->time_low,
                static_cast<unsigned>(uuid->time_mid), static_cast<unsigned>(uuid->time_hi_and_version),
                static_cast<unsigned>(uuid->clock_seq_hi_and_reserved), static_cast<unsigned>(uuid->clock_seq_low),
                static_cast<unsigned>(uuid->node[0]), static_cast<unsigned>(uuid->node[1]),
                static_cast<unsigned>(uuid->node[2]), static_cast<unsigned>(uuid->node[3]),
                static_cast<unsigned>(uuid->node[4]), static_cast<unsigned>(uuid->node[5]));
}

// Accepts digits of either case but no braces or blanks, and does not look at version or variant.
// The result is written only on success.
bool ZnUuidParse(const char* text, ZnUuid* r_uuid) {
  if (text == nullptr) return false;
  // Never reads past the terminator, however long the text is.
  if (strnlen(text, kTextLength + 1) != kTextLength) return false;
  // Must finish before any HexValue call: a -1 from a bad digit would turn into all one bits
  // there.
  for (uint32_t index = 0; index < kTextLength; ++index) {
    if (IsDashPosition(index) ? text[index] != '-' : HexDigitValue(text[index]) < 0) return false;
  }

  ZnUuid uuid;
  uuid.time_low = HexValue(text, 8);
  uuid.time_mid = static_cast<uint16_t>(HexValue(text + 9, 4));
  uuid.time_hi_and_version = static_cast<uint16_t>(HexValue(text + 14, 4));
  // These four digits span two fields: "a1b2" gives 0xa1 and 0xb2.
  const uint32_t clock_seq = HexValue(text + 19, 4);
  uuid.clock_seq_hi_and_reserved = static_cast<uint8_t>(clock_seq >> 8);
  uuid.clock_seq_low = static_cast<uint8_t>(clock_seq);
  for (uint32_t i = 0; i < 6; ++i) uuid.node[i] = static_cast<uint8_t>(HexValue(text + 24 + 2 * i, 2));
  *r_uuid = uuid;
  return true;
}

// Shifts rather than a copy of the struct, so a time_low of 0x12345678 comes out as 12 34 56 78 on
// any host. ZnUuidFromNetworkBytes is the exact inverse.
void ZnUuidToNetworkBytes(const ZnUuid* uuid, uint8_t r_bytes[16]) {
  r_bytes[0] = static_cast<uint8_t>(uuid->time_low >> 24);
  r_bytes[1] = static_cast<uint8_t>(uuid->time_low >> 16);
  r_bytes[2] = static_cast<uint8_t>(uuid->time_low >> 8);
  r_bytes[3] = static_cast<uint8_t>(uuid->time_low);
  r_bytes[4] = static_cast<uint8_t>(uuid->time_mid >> 8);
  r_bytes[5] = static_cast<uint8_t>(uuid->time_mid);
  r_bytes[6] = static_cast<uint8_t>(uuid->time_hi_and_version >> 8);
  r_bytes[7] = static_cast<uint8_t>(uuid->time_hi_and_version);
  r_bytes[8] = uuid->clock_seq_hi_and_reserved;
  r_bytes[9] = uuid->clock_seq_low;
  std::memcpy(r_bytes + 10, uuid->node, 6);
}

void ZnUuidFromNetworkBytes(const uint8_t bytes[16], ZnUuid* r_uuid) {
  r_uuid->time_low = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                     static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
  r_uuid->time_mid = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  r_uuid->time_hi_and_version = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  r_uuid->clock_seq_hi_and_reserved = bytes[8];
  r_uuid->clock_seq_low = bytes[9];
  std::memcpy(r_uuid->node, bytes + 10, 6);
}

// The random bytes may fill the struct in host order, since no order matters among them. Fixing
// six bits leaves 122 random ones. On failure r_uuid is untouched.
bool ZnUuidGenerateRandom(ZnUuid* r_uuid) {
  ZnDataRef data;
  if (!ZnSRandomData(sizeof(ZnUuid), &data)) return false;
  ZnUuid uuid;
  // Copied out before the data is released.
  std::memcpy(&uuid, ZnDataGetBytePtr(data), sizeof uuid);
  ZnValueRelease(data);
  uuid.time_hi_and_version = static_cast<uint16_t>((uuid.time_hi_and_version & 0x0FFF) | 0x4000);
  uuid.clock_seq_hi_and_reserved = static_cast<uint8_t>((uuid.clock_seq_hi_and_reserved & 0x3F) | 0x80);
  *r_uuid = uuid;
  return true;
}

void ZnUuidGenerateMD5(const ZnUuid* name_space, const void* name, uint32_t length, ZnUuid* r_uuid) {
  uint8_t space[16];
  ZnUuidToNetworkBytes(name_space, space);
  ZnMD5Context context;
  ZnMD5Init(&context);
  ZnMD5Update(&context, space, sizeof space);
  ZnMD5Update(&context, name, length);
  uint8_t digest[kZnMD5DigestSize];
  ZnMD5Final(&context, digest);
  FromDigest(digest, 0x3000, r_uuid);
}

void ZnUuidGenerateSHA1(const ZnUuid* name_space, const void* name, uint32_t length, ZnUuid* r_uuid) {
  uint8_t space[16];
  ZnUuidToNetworkBytes(name_space, space);
  ZnSHA1Context context;
  ZnSHA1Init(&context);
  ZnSHA1Update(&context, space, sizeof space);
  ZnSHA1Update(&context, name, length);
  uint8_t digest[kZnSHA1DigestSize];
  ZnSHA1Final(&context, digest);
  // SHA-1 yields 20 bytes; the last four play no part in the identifier.
  FromDigest(digest, 0x5000, r_uuid);
}
