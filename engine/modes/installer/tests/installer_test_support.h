// What the installer tests share: byte vectors, temporary folders, files,
// running a tool, and archives built byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/api.h"

namespace installer_test {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text);
// Deterministic pseudo-random bytes.
Bytes RandomBytes(size_t count, uint32_t seed);
Bytes RawDeflate(const Bytes& data, int level = 6);
uint32_t Crc32(const Bytes& data);

// A folder that is removed with everything in it when the object goes.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string Path(const std::string& relative) const { return path_ + "/" + relative; }
  // The names in the folder (not recursive), sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

bool WriteFile(const std::string& path, const Bytes& bytes);
std::optional<Bytes> ReadFile(const std::string& path);

// Runs the program (found on PATH) with the arguments in `folder`; its exit
// status, or -1 when it could not be started. With `r_output`, what it
// wrote to standard output and standard error.
int RunTool(const std::vector<std::string>& arguments, const std::string& folder, std::string* r_output = nullptr);

// A native (Windows-1252) string value; released by the caller.
ZnStringRef NativeString(const std::string& native);

// One member of an archive built by hand. The central entry takes the
// member's true values unless an override is set.
struct ZipMember {
  ZipMember(std::string member_name, Bytes member_data, uint16_t member_method = 0)
      : name(std::move(member_name)), data(std::move(member_data)), method(member_method) {}

  std::string name;
  Bytes data;
  uint16_t method = 0;
  // The bytes stored in the archive; by default `data` itself (method 0)
  // or its raw deflate (method 8).
  std::optional<Bytes> stored;
  std::optional<uint32_t> crc32;
  std::optional<uint32_t> compressed_size;
  std::optional<uint32_t> uncompressed_size;
  std::optional<uint32_t> local_header_offset;
};

struct ZipLayout {
  Bytes bytes;
  // Where the central directory and the end record start.
  uint32_t directory_offset;
  uint32_t end_offset;
};

ZipLayout BuildZip(const std::vector<ZipMember>& members, const std::string& comment = "");

// The 22-byte end record with the given fields.
Bytes EndRecord(uint16_t entries_on_disk, uint16_t total_entries, uint32_t directory_size,
                uint32_t directory_offset, uint16_t comment_length);

void PutU16(Bytes* bytes, size_t at, uint16_t value);
void PutU32(Bytes* bytes, size_t at, uint32_t value);

}  // namespace installer_test
