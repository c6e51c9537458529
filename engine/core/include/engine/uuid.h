// Universally unique identifiers (RFC 4122, RFC 9562): random ones
// (version 4), name-based ones over MD5 (version 3) and SHA-1 (version 5),
// and the 36-character text form.
#pragma once

#include <cstdint>

// The fields in host order. The network form is the same 16 bytes with
// time_low, time_mid and time_hi_and_version big-endian.
struct ZnUuid {
  uint32_t time_low;
  uint16_t time_mid;
  uint16_t time_hi_and_version;
  uint8_t clock_seq_hi_and_reserved;
  uint8_t clock_seq_low;
  uint8_t node[6];
};
static_assert(sizeof(ZnUuid) == 16, "a UUID is 16 bytes without padding");

// 36 characters and the terminating NUL.
constexpr uint32_t kZnUuidTextSize = 37;

// Writes the lower-case text form, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
void ZnUuidFormat(const ZnUuid* uuid, char r_text[kZnUuidTextSize]);
// Reads the text form: exactly 36 characters, "-" at positions 8, 13, 18 and
// 23 and a hexadecimal digit (either case) everywhere else. False, with
// nothing pending, for any other text (null included); *r_uuid is then
// unchanged.
bool ZnUuidParse(const char* text, ZnUuid* r_uuid);

void ZnUuidToNetworkBytes(const ZnUuid* uuid, uint8_t r_bytes[16]);
void ZnUuidFromNetworkBytes(const uint8_t bytes[16], ZnUuid* r_uuid);

// Version 4, from the system's random source. False with the random
// source's error pending when it fails.
bool ZnUuidGenerateRandom(ZnUuid* r_uuid);
// Version 3: MD5 over the namespace's network bytes followed by the name.
void ZnUuidGenerateMD5(const ZnUuid* name_space, const void* name, uint32_t length, ZnUuid* r_uuid);
// Version 5: the same over SHA-1.
void ZnUuidGenerateSHA1(const ZnUuid* name_space, const void* name, uint32_t length, ZnUuid* r_uuid);
