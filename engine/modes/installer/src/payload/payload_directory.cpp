// Opening an archive: the backward scan for the end of central directory
// record, the reading of the central directory into the entry table and
// the caseless index of its names.
#include <cstdlib>
#include <new>

#include "bytes/little_endian.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/value.h"
#include "payload/payload_private.h"

namespace {

constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kCentralEntrySignature = 0x02014b50;
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kCentralEntrySize = 46;
// The end record's bound on the directory size counts this many bytes per
// entry, not the 46 of a central entry's fixed part.
constexpr uint64_t kDirectoryBytesPerEntry = 48;
// The backward scan reads a file in windows of this many bytes.
constexpr uint32_t kScanWindow = 64 * 1024;

// One code serves all archives, and a successful call does not clear it, so it is worth reading
// only right after a failure.
int32_t g_last_error = kZnPayloadErrorNone;

// The part of the accepted record that ReadDirectory uses: central entries have to lie between
// directory_offset and position, so both are bounds as well as places.
struct EndRecord {
  uint32_t position;
  uint16_t entries_on_disk;
  uint32_t directory_offset;
};

// The end record's fields at `position` pass every test of acceptance.
bool AcceptEndRecord(const ZnLittleEndianRecord& record, uint32_t position, uint32_t size) {
  if (record.U32(0) != kEndRecordSignature) return false;
  const uint16_t entries_on_disk = record.U16(8);
  const uint16_t total_entries = record.U16(10);
  const uint32_t directory_size = record.U32(12);
  const uint32_t directory_offset = record.U32(16);
  const uint16_t comment_length = record.U16(20);
  // Bytes may follow the comment, but it must fit. With size 1000 and position 978, a comment
  // length of 0 gives 1000 and passes, while 1 gives 1001 and fails. The sum and the product are
  // 64-bit, so large fields cannot wrap into range. Three entries need a directory size of at
  // least 144.
  return uint64_t{position} + kEndRecordSize + comment_length <= size && directory_offset < position &&
         directory_size < size && entries_on_disk <= total_entries &&
         entries_on_disk * kDirectoryBytesPerEntry <= directory_size;
}

// Scans backwards one byte at a time from the last place an end record fits.
bool FindEndRecord(const ZnPayloadSource& source, EndRecord* r_end) {
  const uint32_t size = source.size();
  // Below 22 bytes the unsigned subtraction that starts the scan would wrap round to a huge
  // position.
  if (size < kEndRecordSize) return ZnPayloadFail(kZnPayloadErrorNoEndRecord);
  uint8_t* window = nullptr;
  if (!source.in_memory()) {
    window = static_cast<uint8_t*>(std::malloc(kScanWindow));
    if (window == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  }
  // The window holds [window_start, window_end); in memory it is everything.
  const uint8_t* bytes = nullptr;
  uint64_t window_start = 0;
  uint64_t window_end = 0;
  bool found = false;
  for (int64_t position = size - kEndRecordSize; position >= 0 && !found; --position) {
    // A new window ends where the record at `position` ends, so it overlaps the previous one by 21
    // bytes and a record across the border is still seen whole. For a file of 200000 bytes the
    // first window is [134464, 200000); position 134463 then loads [68949, 134485).
    if (bytes == nullptr || static_cast<uint64_t>(position) < window_start) {
      window_end = position + kEndRecordSize;
      window_start = source.in_memory() || window_end < kScanWindow ? 0 : window_end - kScanWindow;
      bytes = source.View(window_start, static_cast<uint32_t>(window_end - window_start), window);
      if (bytes == nullptr) break;
    }
    ZnLittleEndianRecord record;
    if (!ZnLittleEndianRecord::Take(bytes, window_end - window_start, position - window_start, kEndRecordSize,
                                    &record) ||
        !AcceptEndRecord(record, static_cast<uint32_t>(position), size))
      continue;
    *r_end = {static_cast<uint32_t>(position), record.U16(8), record.U32(16)};
    found = true;
  }
  std::free(window);
  return found || ZnPayloadFail(kZnPayloadErrorNoEndRecord);
}

// Makes the entry's name from its native bytes; any pending error of the
// foundation becomes code 1.
bool CreateName(const uint8_t* bytes, uint16_t length, ZnStringRef* r_name) {
  if (ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes), length, r_name)) return true;
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
}

// Walks the central entries from directory_offset, trusting no length before it is checked against
// the end record's position. The caller must have allocated entries_on_disk slots. On failure the
// entries read so far stay in the archive for ZnPayloadClose to release.
bool ReadDirectory(ZnPayload* archive, const EndRecord& end) {
  const ZnPayloadSource& source = archive->source;
  uint8_t fixed[kCentralEntrySize];
  // Names, extra fields and comments of a file source: at most three
  // 16-bit lengths.
  uint8_t* variable = nullptr;
  if (!source.in_memory()) {
    variable = static_cast<uint8_t*>(std::malloc(3 * 0xFFFF));
    if (variable == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  }
  bool ok = true;
  // Kept in 64 bits so that adding 32-bit offsets and 16-bit lengths cannot wrap past the bounds
  // checks.
  uint64_t at = end.directory_offset;
  for (uint32_t i = 0; i < end.entries_on_disk && ok; ++i) {
    if (at + kCentralEntrySize > end.position) {
      ok = ZnPayloadFail(kZnPayloadErrorEntryPastEnd);
      break;
    }
    ZnLittleEndianRecord entry;
    if (!source.Read(at, fixed, kCentralEntrySize) ||
        !ZnLittleEndianRecord::Take(fixed, kCentralEntrySize, 0, kCentralEntrySize, &entry)) {
      ok = ZnPayloadFail(kZnPayloadErrorEntryPastEnd);
      break;
    }
    if (entry.U32(0) != kCentralEntrySignature) {
      ok = ZnPayloadFail(kZnPayloadErrorEntrySignature);
      break;
    }
    const uint16_t name_length = entry.U16(28);
    // Name, extra field and comment follow the fixed part in this order. Only the name is kept,
    // but all three lengths count towards the next entry: at 100 with lengths 5, 0 and 0 it starts
    // at 100 + 46 + 5 = 151.
    const uint64_t variable_length = uint64_t{name_length} + entry.U16(30) + entry.U16(32);
    if (at + kCentralEntrySize + variable_length > end.position) {
      ok = ZnPayloadFail(kZnPayloadErrorEntryFieldsPastEnd);
      break;
    }
    // Method, CRC-32, compressed size, uncompressed size, local header offset.
    ZnPayloadEntry record{nullptr, entry.U16(10), entry.U32(16), entry.U32(20), entry.U32(24), entry.U32(42)};
    // Offset and size are each held below the directory's start on their own; LocateData checks
    // their sum with the local header's lengths when a member is extracted.
    if (record.local_header_offset > end.directory_offset || record.compressed_size > end.directory_offset) {
      ok = ZnPayloadFail(kZnPayloadErrorEntryPastDirectory);
      break;
    }
    // In memory this points into the archive; from a file the bytes land in `variable`, which the
    // next entry overwrites.
    const uint8_t* name = source.View(at + kCentralEntrySize, name_length, variable);
    if (name == nullptr) {
      ok = ZnPayloadFail(kZnPayloadErrorEntryFieldsPastEnd);
      break;
    }
    ok = CreateName(name, name_length, &record.name);
    if (!ok) break;
    // The count goes up only once the name exists, so ZnPayloadClose releases exactly the names
    // that were created.
    archive->entries[archive->entry_count++] = record;
    at += kCentralEntrySize + variable_length;
  }
  std::free(variable);
  return ok;
}

// Reads the directory of an archive whose source is set; frees it on failure.
bool OpenOverSource(ZnPayload* archive, ZnPayloadRef* r_archive) {
  EndRecord end;
  if (archive->source.size() == 0) {
    ZnPayloadFail(kZnPayloadErrorEmpty);
  } else if (FindEndRecord(archive->source, &end)) {
    // An archive without entries still asks for one slot, because calloc may answer null for zero
    // items and that would look like running out of memory.
    archive->entries = static_cast<ZnPayloadEntry*>(std::calloc(end.entries_on_disk == 0 ? 1 : end.entries_on_disk,
                                                                 sizeof(ZnPayloadEntry)));
    if (archive->entries == nullptr) {
      ZnPayloadFail(kZnPayloadErrorOutOfMemory);
    } else if (ReadDirectory(archive, end)) {
      // The index stores positions in `entries`, so it is built after the last entry is in place.
      if (archive->names.Build(archive->entries, archive->entry_count)) {
        *r_archive = archive;
        return true;
      }
      ZnPayloadFail(kZnPayloadErrorOutOfMemory);
    }
  }
  ZnPayloadClose(archive);
  return false;
}

}  // namespace

bool ZnPayloadFail(int32_t code) {
  g_last_error = code;
  return false;
}

int32_t ZnPayloadGetLastError() { return g_last_error; }

void ZnPayloadSetLastError(int32_t code) { g_last_error = code; }

// Only the pointer is kept, so the caller's bytes must outlive the archive. r_archive is written
// on success only.
bool ZnPayloadOpen(const uint8_t* data, uint32_t size, ZnPayloadRef* r_archive) {
  ZnPayload* archive = new (std::nothrow) ZnPayload;
  if (archive == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  archive->source.SetMemory(data, size);
  return OpenOverSource(archive, r_archive);
}

bool ZnPayloadOpenFile(const char* native_path, ZnPayloadRef* r_archive) {
  ZnPayload* archive = new (std::nothrow) ZnPayload;
  if (archive == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  if (!archive->source.SetFile(native_path)) {
    // Nothing but the record itself exists yet, so a plain delete is enough. No archive byte was
    // read either, hence the code for no archive error.
    delete archive;
    return ZnPayloadFail(kZnPayloadErrorNone);
  }
  return OpenOverSource(archive, r_archive);
}

// Releases the names before the array that holds them; deleting the record then frees the index's
// slots and closes a file source through their destructors.
void ZnPayloadClose(ZnPayloadRef archive) {
  if (archive == nullptr) return;
  for (uint32_t i = 0; i < archive->entry_count; ++i) ZnValueRelease(archive->entries[i].name);
  std::free(archive->entries);
  delete archive;
}

uint32_t ZnPayloadGetEntryCount(ZnPayloadRef archive) { return archive->entry_count; }

// Either result may be null if not wanted. The name is the archive's own reference, handed out
// without a retain, and ZnPayloadClose releases it.
bool ZnPayloadGetEntry(ZnPayloadRef archive, uint32_t index, ZnStringRef* r_name,
                       ZnPayloadDescription* r_description) {
  if (index >= archive->entry_count) return ZnPayloadFail(kZnPayloadErrorNoSuchEntry);
  const ZnPayloadEntry& entry = archive->entries[index];
  if (r_name != nullptr) *r_name = entry.name;
  if (r_description != nullptr)
    *r_description = {entry.crc32, entry.compressed_size, entry.uncompressed_size, 0};
  return true;
}

// Goes in directory order and stops at the first false from the callback, which leaves the last
// error unchanged.
bool ZnPayloadForEachName(ZnPayloadRef archive, bool (*callback)(void* context, ZnStringRef name), void* context) {
  for (uint32_t i = 0; i < archive->entry_count; ++i) {
    if (!callback(context, archive->entries[i].name)) return false;
  }
  return true;
}

bool ZnPayloadFindEntry(ZnPayloadRef archive, ZnStringRef name, uint32_t* r_index) {
  return archive->names.Find(archive->entries, name, r_index) || ZnPayloadFail(kZnPayloadErrorNoSuchEntry);
}

// An index that was just found is in range, so only a missing name makes this fail.
bool ZnPayloadLookup(ZnPayloadRef archive, ZnStringRef name, ZnPayloadDescription* r_description) {
  uint32_t index;
  return ZnPayloadFindEntry(archive, name, &index) && ZnPayloadGetEntry(archive, index, nullptr, r_description);
}

// False means either a missing name or another method; only the missing name sets the last error.
bool ZnPayloadIsStored(ZnPayloadRef archive, ZnStringRef name) {
  uint32_t index;
  if (!ZnPayloadFindEntry(archive, name, &index)) return false;
  return archive->entries[index].method == kZnPayloadMethodStored;
}
