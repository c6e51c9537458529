// The payload archive: a ZIP reader over bytes that stay where they are
// (the ".payload" section of the running executable, mapped read-only) or
// over a ZIP file named by path. It reads the central directory once, looks
// members up by name without regard to case (the first match wins) through
// an index of the names built as it opens, in constant time on average, and
// extracts stored and deflated members with their CRC-32 checked, to a
// consumer, to memory or to a file.
//
// Single-disk archives only, methods 0 (stored) and 8 (deflate), no
// ZIP64. Every read stays inside the archive: a stored member's two sizes
// must agree, a local header must lie inside the archive, and inflating
// stops at the declared size (more output fails the member).
//
// Each failure sets the last error to one of the codes below; a consumer
// that refuses a chunk ends the extraction with false and leaves the code as
// it was. Entry names are native (Windows-1252) strings. Main thread only.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnPayload;
typedef ZnPayload* ZnPayloadRef;

enum : int32_t {
  kZnPayloadErrorNone = 0,
  kZnPayloadErrorOutOfMemory = 1,
  kZnPayloadErrorEmpty = 2,
  kZnPayloadErrorNoEndRecord = 3,
  kZnPayloadErrorEntryPastEnd = 4,
  kZnPayloadErrorEntrySignature = 5,
  kZnPayloadErrorEntryFieldsPastEnd = 6,
  kZnPayloadErrorEntryPastDirectory = 7,
  kZnPayloadErrorNoSuchEntry = 8,
  // Also a local header that does not lie inside the archive.
  kZnPayloadErrorLocalSignature = 9,
  // Also a stored member whose two sizes differ.
  kZnPayloadErrorDataPastEnd = 10,
  kZnPayloadErrorCrcMismatch = 11,
  // Also a method other than stored and deflate, and deflate data that
  // gives more or fewer bytes than the member declares.
  kZnPayloadErrorInflate = 12,
};

struct ZnPayloadDescription {
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint32_t reserved;
};

// Takes each chunk of a member: `delivered` bytes came before it, `total` is
// the member's uncompressed size. False stops the extraction.
typedef bool (*ZnPayloadConsumer)(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered,
                                  uint32_t total);

// Opens the archive over `size` bytes at `data`, which stay valid and
// unchanged until it is closed. False on codes 1-7.
bool ZnPayloadOpen(const uint8_t* data, uint32_t size, ZnPayloadRef* r_archive);
// Opens the ZIP file at the path (UTF-8). False on codes 1-7, or with the
// last error 0 when the file cannot be opened or holds 4 GiB or more.
bool ZnPayloadOpenFile(const char* native_path, ZnPayloadRef* r_archive);
void ZnPayloadClose(ZnPayloadRef archive);

int32_t ZnPayloadGetLastError();
void ZnPayloadSetLastError(int32_t code);

// The archive's data inside the ".payload" section of the running
// executable, or inside a section's bytes: the bytes after the section's
// length word. False ("could not find payload") when there is no section,
// or its length word is 16 or less or claims more than the section holds.
bool ZnPayloadFindInExecutable(const uint8_t** r_data, uint32_t* r_size);
bool ZnPayloadFindInSection(const uint8_t* section, uint64_t section_size, const uint8_t** r_data,
                            uint32_t* r_size);

// The members in directory order. The name is not retained.
uint32_t ZnPayloadGetEntryCount(ZnPayloadRef archive);
bool ZnPayloadGetEntry(ZnPayloadRef archive, uint32_t index, ZnStringRef* r_name,
                       ZnPayloadDescription* r_description);
// Calls back with each name in directory order; false at the first false.
bool ZnPayloadForEachName(ZnPayloadRef archive, bool (*callback)(void* context, ZnStringRef name), void* context);

// The first member whose name equals `name` without regard to case.
bool ZnPayloadLookup(ZnPayloadRef archive, ZnStringRef name, ZnPayloadDescription* r_description);
// Whether that member is stored (not compressed); false for a missing one.
bool ZnPayloadIsStored(ZnPayloadRef archive, ZnStringRef name);

// Delivers the member's bytes to the consumer. A stored member is checked
// whole before any of it is delivered, in memory in one call; over a file
// in chunks, checked again as they are read. A deflated member comes in
// chunks of at most 65,536 bytes and its CRC-32 is compared at the end.
bool ZnPayloadExtract(ZnPayloadRef archive, ZnStringRef name, ZnPayloadConsumer consumer, void* context);
bool ZnPayloadExtractEntry(ZnPayloadRef archive, uint32_t index, ZnPayloadConsumer consumer, void* context);
// The member's bytes in a new block that the caller frees with std::free
// (never null on success, even for an empty member).
bool ZnPayloadExtractToMemory(ZnPayloadRef archive, ZnStringRef name, uint8_t** r_bytes, uint32_t* r_count);
// Writes the member to a temporary file beside the path (UTF-8) and renames
// it over the path once the whole member checked out; on failure the
// temporary file is deleted and an old file at the path is left as it was.
// `progress` (may be null) sees each chunk after it was written; false from
// it stops the extraction. A file that cannot be created or written fails
// with the code left as it was.
bool ZnPayloadExtractToFile(ZnPayloadRef archive, ZnStringRef name, const char* native_path,
                            ZnPayloadConsumer progress, void* context);
