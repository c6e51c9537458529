// Extracting a member: the local header, the bounds of its data, and the
// stored and deflate paths with their CRC-32 checks.
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bytes/little_endian.h"
#include "installer/replacement_file.h"
#include "payload/payload_private.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kLocalHeaderSize = 30;
// Deflated members come out through one buffer of this size.
constexpr uint32_t kInflateBufferSize = 65536;
// Compressed bytes (and stored bytes) read from a file per call.
constexpr uint32_t kFileReadSize = 1024 * 1024;
// Deflate cannot expand data by more than this factor, so a member that
// declares more cannot be honest, and nothing is allocated for it.
constexpr uint64_t kDeflateMaximumExpansion = 1032;
constexpr int kRawDeflateWindowBits = -15;

// Where a member's data lies, once its local header checked out.
struct MemberData {
  const ZnPayloadEntry* entry;
  uint64_t start;
};

bool LocateData(const ZnPayload* archive, uint32_t index, MemberData* r_data) {
  const ZnPayloadEntry& entry = archive->entries[index];
  uint8_t header[kLocalHeaderSize];
  ZnLittleEndianRecord local;
  // A local header outside the archive counts as a missing one.
  if (!archive->source.Read(entry.local_header_offset, header, kLocalHeaderSize) ||
      !ZnLittleEndianRecord::Take(header, kLocalHeaderSize, 0, kLocalHeaderSize, &local) ||
      local.U32(0) != kLocalHeaderSignature)
    return ZnPayloadFail(kZnPayloadErrorLocalSignature);
  const uint64_t start = uint64_t{entry.local_header_offset} + kLocalHeaderSize + local.U16(26) + local.U16(28);
  if (start + entry.compressed_size > archive->source.size()) return ZnPayloadFail(kZnPayloadErrorDataPastEnd);
  if (entry.method == kZnPayloadMethodStored && entry.compressed_size != entry.uncompressed_size)
    return ZnPayloadFail(kZnPayloadErrorDataPastEnd);
  if (entry.method == kZnPayloadMethodDeflate &&
      entry.uncompressed_size > uint64_t{entry.compressed_size} * kDeflateMaximumExpansion)
    return ZnPayloadFail(kZnPayloadErrorInflate);
  if (entry.method != kZnPayloadMethodStored && entry.method != kZnPayloadMethodDeflate)
    return ZnPayloadFail(kZnPayloadErrorInflate);
  *r_data = {&entry, start};
  return true;
}

uint32_t UpdateCrc(uint32_t crc, const uint8_t* bytes, uint32_t count) {
  return static_cast<uint32_t>(crc32(crc, bytes, count));
}

// A stored member in memory: checked whole, then handed over in one piece.
bool ExtractStoredInMemory(const ZnPayload* archive, const MemberData& data, ZnPayloadConsumer consumer,
                           void* context) {
  const uint32_t size = data.entry->uncompressed_size;
  uint8_t none = 0;
  const uint8_t* bytes = archive->source.View(data.start, size, &none);
  if (bytes == nullptr) return ZnPayloadFail(kZnPayloadErrorDataPastEnd);
  if (UpdateCrc(0, bytes, size) != data.entry->crc32) return ZnPayloadFail(kZnPayloadErrorCrcMismatch);
  return consumer(context, bytes, size, 0, size);
}

// A stored member of a file: read once to check it, then again to deliver
// it in chunks. The second reading is checked too, so that a file changed
// in between still fails the member (after the chunks were delivered).
bool ExtractStoredFromFile(const ZnPayload* archive, const MemberData& data, ZnPayloadConsumer consumer,
                           void* context) {
  const uint32_t size = data.entry->uncompressed_size;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(1, std::min(size, kFileReadSize))));
  if (buffer == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  bool ok = true;
  for (int pass = 0; pass < 2 && ok; ++pass) {
    uint32_t crc = 0;
    uint32_t done = 0;
    do {
      const uint32_t count = std::min(size - done, kFileReadSize);
      const uint8_t* bytes = archive->source.View(data.start + done, count, buffer);
      if (bytes == nullptr) {
        ok = ZnPayloadFail(kZnPayloadErrorDataPastEnd);
        break;
      }
      crc = UpdateCrc(crc, bytes, count);
      if (pass == 1 && !consumer(context, bytes, count, done, size)) {
        ok = false;
        break;
      }
      done += count;
    } while (done < size);
    if (ok && crc != data.entry->crc32) ok = ZnPayloadFail(kZnPayloadErrorCrcMismatch);
  }
  std::free(buffer);
  return ok;
}

// Feeds a raw inflater the member's compressed bytes: all at once in
// memory, a slice at a time from a file.
class CompressedInput {
 public:
  CompressedInput(const ZnPayload* archive, const MemberData& data)
      : source_(archive->source), next_(data.start), remaining_(data.entry->compressed_size) {}
  ~CompressedInput() { std::free(buffer_); }

  // Refills the inflater when it has used up what it was given.
  bool Refill(z_stream* stream) {
    if (stream->avail_in != 0 || remaining_ == 0) return true;
    uint32_t count = remaining_;
    if (!source_.in_memory()) {
      count = std::min(remaining_, kFileReadSize);
      if (buffer_ == nullptr) {
        buffer_ = static_cast<uint8_t*>(std::malloc(count));
        if (buffer_ == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
      }
    }
    const uint8_t* bytes = source_.View(next_, count, buffer_);
    if (bytes == nullptr) return ZnPayloadFail(kZnPayloadErrorDataPastEnd);
    stream->next_in = const_cast<Bytef*>(bytes);
    stream->avail_in = count;
    next_ += count;
    remaining_ -= count;
    return true;
  }

 private:
  const ZnPayloadSource& source_;
  uint64_t next_;
  uint32_t remaining_;
  uint8_t* buffer_ = nullptr;
};

// Inflates into the buffer, never past the declared size: once that many
// bytes came out, the stream must end without another byte.
bool InflateMember(const ZnPayload* archive, const MemberData& data, z_stream* stream, uint8_t* buffer,
                   ZnPayloadConsumer consumer, void* context) {
  const uint32_t total = data.entry->uncompressed_size;
  CompressedInput input(archive, data);
  uint32_t delivered = 0;
  uint32_t crc = 0;
  for (;;) {
    if (!input.Refill(stream)) return false;
    // Past the declared size a one-byte probe shows whether more would come.
    uint8_t probe;
    const uint32_t room = std::min(total - delivered, kInflateBufferSize);
    stream->next_out = room == 0 ? &probe : buffer;
    stream->avail_out = room == 0 ? 1 : room;
    const int status = inflate(stream, Z_SYNC_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) return ZnPayloadFail(kZnPayloadErrorInflate);
    if (room == 0) {
      if (stream->avail_out == 0) return ZnPayloadFail(kZnPayloadErrorInflate);
    } else if (const uint32_t count = room - stream->avail_out; count > 0) {
      if (!consumer(context, buffer, count, delivered, total)) return false;
      crc = UpdateCrc(crc, buffer, count);
      delivered += count;
    }
    if (status == Z_STREAM_END) {
      if (delivered != total) return ZnPayloadFail(kZnPayloadErrorInflate);
      return crc == data.entry->crc32 || ZnPayloadFail(kZnPayloadErrorCrcMismatch);
    }
  }
}

bool ExtractDeflated(const ZnPayload* archive, const MemberData& data, ZnPayloadConsumer consumer,
                     void* context) {
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(kInflateBufferSize));
  if (buffer == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) {
    std::free(buffer);
    return ZnPayloadFail(kZnPayloadErrorInflate);
  }
  const bool ok = InflateMember(archive, data, &stream, buffer, consumer, context);
  inflateEnd(&stream);
  std::free(buffer);
  return ok;
}

bool ExtractLocated(const ZnPayload* archive, const MemberData& data, ZnPayloadConsumer consumer, void* context) {
  if (data.entry->method == kZnPayloadMethodDeflate) return ExtractDeflated(archive, data, consumer, context);
  if (archive->source.in_memory()) return ExtractStoredInMemory(archive, data, consumer, context);
  return ExtractStoredFromFile(archive, data, consumer, context);
}

struct MemoryTarget {
  uint8_t* bytes;
  uint32_t size;
};

bool CopyToMemory(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t) {
  MemoryTarget* target = static_cast<MemoryTarget*>(context);
  if (delivered > target->size || target->size - delivered < count) return false;
  if (count != 0) std::memcpy(target->bytes + delivered, bytes, count);
  return true;
}

struct FileTarget {
  ZnReplacementFile file;
  ZnPayloadConsumer progress;
  void* context;
};

bool WriteToFile(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t total) {
  FileTarget* target = static_cast<FileTarget*>(context);
  if (!target->file.Write(bytes, count)) return false;
  return target->progress == nullptr || target->progress(target->context, bytes, count, delivered, total);
}

}  // namespace

bool ZnPayloadExtractEntry(ZnPayloadRef archive, uint32_t index, ZnPayloadConsumer consumer, void* context) {
  if (index >= archive->entry_count) return ZnPayloadFail(kZnPayloadErrorNoSuchEntry);
  MemberData data;
  return LocateData(archive, index, &data) && ExtractLocated(archive, data, consumer, context);
}

bool ZnPayloadExtract(ZnPayloadRef archive, ZnStringRef name, ZnPayloadConsumer consumer, void* context) {
  uint32_t index;
  return ZnPayloadFindEntry(archive, name, &index) && ZnPayloadExtractEntry(archive, index, consumer, context);
}

bool ZnPayloadExtractToMemory(ZnPayloadRef archive, ZnStringRef name, uint8_t** r_bytes, uint32_t* r_count) {
  uint32_t index;
  MemberData data;
  if (!ZnPayloadFindEntry(archive, name, &index) || !LocateData(archive, index, &data)) return false;
  // The declared size is bounded by the archive (stored) or by what deflate
  // can expand to (deflated), so the block is not larger than the data allows.
  const uint32_t size = data.entry->uncompressed_size;
  MemoryTarget target{static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size)), size};
  if (target.bytes == nullptr) return ZnPayloadFail(kZnPayloadErrorOutOfMemory);
  if (!ExtractLocated(archive, data, CopyToMemory, &target)) {
    std::free(target.bytes);
    return false;
  }
  *r_bytes = target.bytes;
  *r_count = size;
  return true;
}

bool ZnPayloadExtractToFile(ZnPayloadRef archive, ZnStringRef name, const char* native_path,
                            ZnPayloadConsumer progress, void* context) {
  uint32_t index;
  MemberData data;
  if (!ZnPayloadFindEntry(archive, name, &index) || !LocateData(archive, index, &data)) return false;
  FileTarget target{{}, progress, context};
  if (!target.file.Open(native_path)) return false;
  // The file takes the target's place only when the whole member checked out.
  return ExtractLocated(archive, data, WriteToFile, &target) && target.file.Commit();
}
