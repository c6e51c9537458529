// The open archive's record, shared by the directory reader and extraction.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "installer/payload.h"
#include "payload/payload_name_index.h"
#include "payload/payload_source.h"

// The compression methods of a member that extraction knows.
constexpr uint32_t kZnPayloadMethodStored = 0;
constexpr uint32_t kZnPayloadMethodDeflate = 8;

struct ZnPayloadEntry {
  ZnStringRef name;
  uint32_t method;
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint32_t local_header_offset;
};

struct ZnPayload {
  ZnPayloadSource source;
  uint32_t entry_count = 0;
  ZnPayloadEntry* entries = nullptr;
  ZnPayloadNameIndex names;
};

// Sets the last error and answers false, for `return Fail(code);`.
bool ZnPayloadFail(int32_t code);
// The index of the first entry named `name` without regard to case, from
// the archive's name index.
bool ZnPayloadFindEntry(ZnPayloadRef archive, ZnStringRef name, uint32_t* r_index);
