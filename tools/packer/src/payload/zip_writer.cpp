/*
 * Writes the payload as a ZIP archive at the current position of an open file. WritePayloadZip
 * reads every file once for its CRC-32, builds the manifest from the results, and then has
 * PayloadZipWriter add the manifest followed by the files, each read again while it is packed. A
 * member is deflated first and stored instead when that does not make it smaller; its header is
 * reserved up front and filled in afterwards. The bytes go through ZipOutput, which buffers them
 * and counts positions from the archive's start. Finish must come last, as it writes the directory
 * that describes the members.
 */
#include "payload/zip_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "payload/member_names.h"

namespace {

// Written low byte first, each signature starts with the letters "PK" in the file.
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralEntrySignature = 0x02014b50;
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;
// Version 2.0 for deflate, 1.0 for stored; made by version 2.0 on MS-DOS,
// the host whose attributes and name rules the names follow.
constexpr uint16_t kVersionDeflate = 20;
constexpr uint16_t kVersionStored = 10;
constexpr uint16_t kVersionMadeBy = 20;
// The fixed part of a local header; the member's name follows it directly.
constexpr uint32_t kLocalHeaderSize = 30;
constexpr int kDeflateLevel = 6;
// Size of the read, deflate and output buffers alike, small enough for a count to fit zlib's uInt.
constexpr size_t kChunk = 1024 * 1024;
// Offsets and sizes must stay below the ZIP64 markers, and the archive with
// its section's 4-byte length word must be countable in 32 bits.
constexpr uint64_t kLargestArchive = 0xFFFFFFFFull - 4;

// ZIP fields are little-endian. Storing byte by byte gives that order on any host and needs no
// alignment.
void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The low half goes first: 0x04034b50 is stored as 50 4B 03 04.
void PutU32(uint8_t* at, uint32_t value) {
  PutU16(at, static_cast<uint16_t>(value));
  PutU16(at + 2, static_cast<uint16_t>(value >> 16));
}

// MS-DOS date and time of a file's modification, in local time as ZIP
// tools read it; times before 1980 become 1 January 1980.
void DosTime(time_t time, uint16_t* r_time, uint16_t* r_date) {
  // The time packs hours, minutes and half seconds into 5, 6 and 5 bits: 13:45:30 gives 13 << 11 |
  // 45 << 5 | 15 = 28079. An odd second is rounded down. The date counts its years from 1980.
  struct tm local {};
  localtime_r(&time, &local);
  if (local.tm_year < 80) {
    *r_time = 0;
    *r_date = (1 << 5) | 1;
    return;
  }
  *r_time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  *r_date = static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

// What a member's bytes are read from, twice when deflate does not pay.
class MemberInput {
 public:
  virtual ~MemberInput() = default;
  // Goes back to the first byte. Store calls it before reading; Deflate does not, and expects an
  // input that is still at its start.
  virtual bool Rewind() = 0;
  // Up to `capacity` bytes; 0 at the end.
  virtual bool Read(uint8_t* buffer, size_t capacity, size_t* r_count) = 0;
};

// Keeps a reference, not a copy: the string must outlive this object and stay unchanged while it
// is read.
class MemoryInput final : public MemberInput {
 public:
  explicit MemoryInput(const std::string& bytes) : bytes_(bytes) {}
  bool Rewind() override {
    at_ = 0;
    return true;
  }
  bool Read(uint8_t* buffer, size_t capacity, size_t* r_count) override {
    *r_count = std::min(capacity, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, *r_count);
    at_ += *r_count;
    return true;
  }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// Owns its descriptor and closes it when destroyed, so callers can return early. Open is for one
// call per object, since a second would overwrite the first descriptor without closing it.
class FileInput final : public MemberInput {
 public:
  ~FileInput() override {
    if (fd_ >= 0) close(fd_);
  }
  bool Open(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
  }
  bool Rewind() override { return lseek(fd_, 0, SEEK_SET) == 0; }
  bool Read(uint8_t* buffer, size_t capacity, size_t* r_count) override {
    for (;;) {
      const ssize_t got = read(fd_, buffer, capacity);
      // A signal may interrupt the read before any data arrives; that is neither an error nor the
      // end, so it is tried again. Short reads are passed on as they are, because callers loop
      // until they get 0.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      *r_count = static_cast<size_t>(got);
      return true;
    }
  }

 private:
  int fd_ = -1;
};

// The archive being written: buffered, with its position counted from the
// archive's first byte.
class ZipOutput {
 public:
  // `base` is the file offset of the archive's first byte; whatever precedes it in the file is not
  // touched. The descriptor stays the caller's to close.
  ZipOutput(int fd, off_t base) : fd_(fd), base_(base), buffer_(new uint8_t[kChunk]) {}

  uint64_t position() const { return position_; }

  bool Write(const void* bytes, size_t count) {
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
      const size_t room = std::min(count, kChunk - filled_);
      std::memcpy(buffer_.get() + filled_, at, room);
      filled_ += room;
      position_ += room;
      at += room;
      count -= room;
      // Flushing as soon as the buffer is full leaves room for at least one byte at the next
      // round, so the loop moves forward.
      if (filled_ == kChunk && !Flush()) return false;
    }
    return true;
  }

  bool Flush() {
    size_t done = 0;
    while (done < filled_) {
      // position_ includes the buffered bytes, so the buffer's first byte belongs at position_ -
      // filled_: with base 4, position 130 and 30 bytes buffered, it goes to file offset 104.
      // pwrite takes the offset explicitly and leaves the descriptor's own position alone.
      const ssize_t written = pwrite(fd_, buffer_.get() + done, filled_ - done,
                                     base_ + static_cast<off_t>(position_ - filled_ + done));
      if (written < 0 && errno == EINTR) continue;
      // Zero counts as a failure too, or the loop could spin without progress.
      if (written <= 0) return false;
      done += static_cast<size_t>(written);
    }
    filled_ = 0;
    return true;
  }

  // Drops everything from `position` on.
  bool CutBackTo(uint64_t position) {
    // The flush empties the buffer, which may hold bytes from both sides of the cut. Only then can
    // the file be shortened and position_ set back with nothing pending.
    if (!Flush() || ftruncate(fd_, base_ + static_cast<off_t>(position)) != 0) return false;
    position_ = position;
    return true;
  }

  // Overwrites bytes already written (a local header, once its member is known).
  bool WriteAt(uint64_t position, const void* bytes, size_t count) {
    // The flush must come first: the placeholder for these bytes may still be in the buffer, and
    // flushing it later would overwrite the new ones. A partial write counts as failure.
    return Flush() && pwrite(fd_, bytes, count, base_ + static_cast<off_t>(position)) == static_cast<ssize_t>(count);
  }

 private:
  int fd_;
  off_t base_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t filled_ = 0;
  uint64_t position_ = 0;
};

// What the directory repeats about a member, kept in memory until Finish because the directory
// follows all the member data.
struct CentralEntry {
  std::string name;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t size;
  uint32_t local_header_offset;
};

// Call AddMember for each member in archive order, then Finish once. The output is borrowed and
// must outlive the writer. After a failure the archive is incomplete and the writer should not be
// used further.
class PayloadZipWriter {
 public:
  explicit PayloadZipWriter(ZipOutput* output)
      : output_(output), chunk_(new uint8_t[kChunk]), packed_(new uint8_t[kChunk]) {}

  // Writes one member whose size and CRC-32 are known.
  bool AddMember(const std::string& name, time_t modified, MemberInput* input, uint64_t size, uint32_t crc,
                 std::string* r_error);
  bool Finish(uint64_t* r_size, std::string* r_error);

 private:
  // Deflates the input into the output; false in `r_pays` when the result
  // would not be smaller than the input.
  bool Deflate(MemberInput* input, uint64_t size, uint32_t* r_crc, uint64_t* r_compressed, bool* r_pays);
  bool Store(MemberInput* input, uint32_t* r_crc);
  bool Fits(uint64_t more) const { return output_->position() + more <= kLargestArchive; }

  // Shared by all members; chunk_ holds bytes read from the input, packed_ what deflate makes of
  // them.
  ZipOutput* output_;
  std::unique_ptr<uint8_t[]> chunk_;
  std::unique_ptr<uint8_t[]> packed_;
  std::vector<CentralEntry> entries_;
};

bool PayloadZipWriter::Deflate(MemberInput* input, uint64_t size, uint32_t* r_crc, uint64_t* r_compressed,
                               bool* r_pays) {
  z_stream stream{};
  // Negative window bits ask zlib for raw deflate data without its own header and checksum, which
  // is the form ZIP members use.
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  uLong crc = crc32(0, nullptr, 0);
  uint64_t compressed = 0;
  bool ok = true;
  bool ended = false;
  *r_pays = true;
  while (ok && !ended) {
    size_t count;
    if (!input->Read(chunk_.get(), kChunk, &count)) {
      ok = false;
      break;
    }
    // The CRC-32 covers the unpacked bytes, so it comes out the same whether the member is
    // deflated or stored.
    crc = crc32(crc, chunk_.get(), static_cast<uInt>(count));
    stream.next_in = chunk_.get();
    stream.avail_in = static_cast<uInt>(count);
    // An empty read marks the end of the input and asks deflate to finish, so the end needs no
    // separate step after the loop.
    const int flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled output buffer means deflate may hold more, so it is called again with
    // the same input. Room left over means the input is used up and the next chunk can be read.
    do {
      stream.next_out = packed_.get();
      stream.avail_out = static_cast<uInt>(kChunk);
      const int status = deflate(&stream, flush);
      // Z_BUF_ERROR is not treated as a failure: it just says that no progress was possible, as
      // when the previous call filled the buffer exactly and nothing was left.
      if (status == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      const size_t produced = kChunk - stream.avail_out;
      compressed += produced;
      // Once deflate has produced as much as the input holds, storing wins.
      if (compressed >= size) {
        *r_pays = false;
        // Leaves both loops with `ok` still true. This round's output is not written, but earlier
        // rounds' is, and AddMember cuts it off. An empty member ends here at once, since 0 >= 0,
        // and is stored. The CRC may then cover just part of the input, so Store computes it anew.
        ended = true;
        break;
      }
      if (!Fits(produced) || !output_->Write(packed_.get(), produced)) {
        ok = false;
        break;
      }
      if (status == Z_STREAM_END) ended = true;
    } while (stream.avail_out == 0 && !ended);
  }
  // Reached from every exit of the loops, which break instead of returning, so zlib's memory is
  // released on failure as well.
  deflateEnd(&stream);
  *r_crc = static_cast<uint32_t>(crc);
  *r_compressed = compressed;
  return ok;
}

// Reads to the end of the input instead of stopping at the announced size, so that AddMember can
// notice a file that has grown.
bool PayloadZipWriter::Store(MemberInput* input, uint32_t* r_crc) {
  if (!input->Rewind()) return false;
  uLong crc = crc32(0, nullptr, 0);
  for (;;) {
    size_t count;
    if (!input->Read(chunk_.get(), kChunk, &count)) return false;
    if (count == 0) break;
    crc = crc32(crc, chunk_.get(), static_cast<uInt>(count));
    // Checked again for each chunk because the file may have grown since its size was taken for
    // AddMember's check.
    if (!Fits(count) || !output_->Write(chunk_.get(), count)) return false;
  }
  *r_crc = static_cast<uint32_t>(crc);
  return true;
}

bool PayloadZipWriter::AddMember(const std::string& name, time_t modified, MemberInput* input, uint64_t size,
                                 uint32_t crc, std::string* r_error) {
  // The offset is taken before the header is written, so it points at the header. Size and offset
  // are narrowed here, but a member too large for the fields is refused just below, before they
  // are used.
  CentralEntry entry{name, kMethodDeflate, 0, 0, crc, 0, static_cast<uint32_t>(size),
                     static_cast<uint32_t>(output_->position())};
  DosTime(modified, &entry.time, &entry.date);
  // Assumes the largest outcome, storing the member uncompressed: the header, the name and all of
  // its bytes.
  if (!Fits(kLocalHeaderSize + name.size() + size)) {
    *r_error = "the payload would reach 4 GiB and need ZIP64";
    return false;
  }
  // The header is written again once the member's method and sizes are known.
  uint8_t header[kLocalHeaderSize] = {};
  // Failures of writing or reading leave r_error empty; WritePayloadZip then supplies a general
  // message.
  if (!output_->Write(header, sizeof header) || !output_->Write(name.data(), name.size())) return false;
  const uint64_t data_start = output_->position();
  uint32_t written_crc;
  uint64_t compressed;
  bool pays;
  if (!Deflate(input, size, &written_crc, &compressed, &pays)) return false;
  if (!pays) {
    entry.method = kMethodStored;
    // The deflated bytes must be gone before Store writes, so that the stored data begins right
    // after the name.
    if (!output_->CutBackTo(data_start) || !Store(input, &written_crc)) return false;
  }
  // Taken from the output position, which gives the right figure for either method.
  entry.compressed_size = static_cast<uint32_t>(output_->position() - data_start);
  // The bytes packed must be the ones the manifest describes.
  if (written_crc != crc || (entry.method == kMethodStored && entry.compressed_size != size)) {
    *r_error = MemberNameToUtf8(name) + ": changed while it was packed";
    return false;
  }
  // The bytes not set here stay zero: no flags, which also means that the sizes stand in this
  // header and not after the data, and no extra field.
  PutU32(header, kLocalHeaderSignature);
  PutU16(header + 4, entry.method == kMethodDeflate ? kVersionDeflate : kVersionStored);
  PutU16(header + 8, entry.method);
  PutU16(header + 10, entry.time);
  PutU16(header + 12, entry.date);
  PutU32(header + 14, entry.crc32);
  PutU32(header + 18, entry.compressed_size);
  PutU32(header + 22, entry.size);
  PutU16(header + 26, static_cast<uint16_t>(name.size()));
  if (!output_->WriteAt(entry.local_header_offset, header, sizeof header)) return false;
  // Recorded only once the header is in place, so a member that failed does not enter the
  // directory.
  entries_.push_back(std::move(entry));
  return true;
}

bool PayloadZipWriter::Finish(uint64_t* r_size, std::string* r_error) {
  const uint64_t directory_offset = output_->position();
  for (const CentralEntry& entry : entries_) {
    // Fields left at zero say that there is no extra field, no comment, a single disk and no file
    // attributes.
    uint8_t record[46] = {};
    PutU32(record, kCentralEntrySignature);
    PutU16(record + 4, kVersionMadeBy);
    PutU16(record + 6, entry.method == kMethodDeflate ? kVersionDeflate : kVersionStored);
    PutU16(record + 10, entry.method);
    PutU16(record + 12, entry.time);
    PutU16(record + 14, entry.date);
    PutU32(record + 16, entry.crc32);
    PutU32(record + 20, entry.compressed_size);
    PutU32(record + 24, entry.size);
    PutU16(record + 28, static_cast<uint16_t>(entry.name.size()));
    PutU32(record + 42, entry.local_header_offset);
    // 22 is the size of the end record. Counting it with each entry makes sure that it still fits
    // after the last one.
    if (!Fits(sizeof record + entry.name.size() + 22)) {
      *r_error = "the payload would reach 4 GiB and need ZIP64";
      return false;
    }
    if (!output_->Write(record, sizeof record) || !output_->Write(entry.name.data(), entry.name.size()))
      return false;
  }
  uint8_t end[22] = {};
  PutU32(end, kEndRecordSignature);
  // The count appears twice, for this disk and for the whole archive. It fits 16 bits as long as
  // the list respects ListPayloadFolder's limit.
  PutU16(end + 8, static_cast<uint16_t>(entries_.size()));
  PutU16(end + 10, static_cast<uint16_t>(entries_.size()));
  // Must be computed before the end record is written, since the directory's size does not include
  // that record.
  PutU32(end + 12, static_cast<uint32_t>(output_->position() - directory_offset));
  PutU32(end + 16, static_cast<uint32_t>(directory_offset));
  if (!output_->Write(end, sizeof end) || !output_->Flush()) return false;
  *r_size = output_->position();
  return true;
}

// Reads a file once for its CRC-32, before the manifest that lists it is written.
bool FileCrc(const PayloadFile& file, uint8_t* chunk, uint32_t* r_crc) {
  FileInput input;
  if (!input.Open(file.path)) return false;
  uLong crc = crc32(0, nullptr, 0);
  uint64_t total = 0;
  for (;;) {
    size_t count;
    if (!input.Read(chunk, kChunk, &count)) return false;
    if (count == 0) break;
    crc = crc32(crc, chunk, static_cast<uInt>(count));
    total += count;
  }
  *r_crc = static_cast<uint32_t>(crc);
  // A length other than the listed one means the file changed after the folder was read, and its
  // manifest line would be wrong.
  return total == file.size;
}

}  // namespace

// Each file is read twice because the manifest comes first in the archive and has to list
// checksums of files packed after it. On failure, r_size is not set and bytes already written stay
// in the file.
bool WritePayloadZip(int fd, const std::vector<PayloadFile>& files, uint64_t* r_size, std::string* r_error) {
  // Also refuses pipes and the like, which have no position; the writer must go back to fill in
  // headers.
  const off_t base = lseek(fd, 0, SEEK_CUR);
  if (base < 0) {
    *r_error = "cannot write the payload";
    return false;
  }
  std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
  std::vector<uint32_t> crcs;
  std::string manifest;
  for (const PayloadFile& file : files) {
    uint32_t crc;
    if (!FileCrc(file, chunk.get(), &crc)) {
      *r_error = MemberNameToUtf8(file.name) + ": cannot read it whole";
      return false;
    }
    crcs.push_back(crc);
    // One line per file: name, size and CRC-32 in decimal, separated by tabs, such as
    // "bin/app.exe", 1024 and 305419896. The name keeps its archive encoding.
    manifest += file.name + "\t" + std::to_string(file.size) + "\t" + std::to_string(crc) + "\n";
  }
  ZipOutput output(fd, base);
  PayloadZipWriter writer(&output);
  std::string reason;
  // Refers to `manifest`, which must not change from here on.
  MemoryInput manifest_input(manifest);
  bool ok = writer.AddMember(kManifestName, time(nullptr), &manifest_input, manifest.size(),
                             static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(manifest.data()),
                                                         static_cast<uInt>(manifest.size()))),
                             &reason);
  // crcs[i] belongs to files[i]. AddMember compares it with the bytes it packs, which catches a
  // file modified between the two reads.
  for (size_t i = 0; ok && i < files.size(); ++i) {
    FileInput input;
    ok = input.Open(files[i].path) &&
         writer.AddMember(files[i].name, files[i].modified, &input, files[i].size, crcs[i], &reason);
    if (!ok && reason.empty()) reason = MemberNameToUtf8(files[i].name) + ": cannot read it";
  }
  ok = ok && writer.Finish(r_size, &reason);
  if (!ok) *r_error = reason.empty() ? "cannot write the payload" : reason;
  return ok;
}
