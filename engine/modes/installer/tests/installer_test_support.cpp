#include "installer_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/string.h"

extern char** environ;

namespace installer_test {

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes RandomBytes(size_t count, uint32_t seed) {
  Bytes bytes(count);
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

Bytes RawDeflate(const Bytes& data, int level) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&stream, data.size()) + 16);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

uint32_t Crc32(const Bytes& data) {
  return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-installer-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::vector<std::string> TemporaryFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::optional<Bytes> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int RunTool(const std::vector<std::string>& arguments, const std::string& folder, std::string* r_output) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  TemporaryFolder output_folder;
  const std::string output_path = output_folder.Path("output");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, r_output != nullptr ? output_path.c_str() : "/dev/null",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (r_output != nullptr) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (r_output != nullptr) {
    const Bytes output = ReadFile(output_path).value_or(Bytes{});
    r_output->assign(output.begin(), output.end());
  }
  // The shell's status for a program that was not found.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

ZnStringRef NativeString(const std::string& native) {
  ZnStringRef string = nullptr;
  ZnStringCreateWithNativeChars(native.data(), static_cast<uint32_t>(native.size()), &string);
  return string;
}

void PutU16(Bytes* bytes, size_t at, uint16_t value) {
  (*bytes)[at] = static_cast<uint8_t>(value);
  (*bytes)[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(Bytes* bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, static_cast<uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

namespace {

void AppendU16(Bytes* bytes, uint16_t value) {
  bytes->resize(bytes->size() + 2);
  PutU16(bytes, bytes->size() - 2, value);
}

void AppendU32(Bytes* bytes, uint32_t value) {
  bytes->resize(bytes->size() + 4);
  PutU32(bytes, bytes->size() - 4, value);
}

void Append(Bytes* bytes, const Bytes& more) { bytes->insert(bytes->end(), more.begin(), more.end()); }

void AppendText(Bytes* bytes, const std::string& text) { bytes->insert(bytes->end(), text.begin(), text.end()); }

}  // namespace

Bytes EndRecord(uint16_t entries_on_disk, uint16_t total_entries, uint32_t directory_size,
                uint32_t directory_offset, uint16_t comment_length) {
  Bytes bytes;
  AppendU32(&bytes, 0x06054b50);
  AppendU16(&bytes, 0);
  AppendU16(&bytes, 0);
  AppendU16(&bytes, entries_on_disk);
  AppendU16(&bytes, total_entries);
  AppendU32(&bytes, directory_size);
  AppendU32(&bytes, directory_offset);
  AppendU16(&bytes, comment_length);
  return bytes;
}

ZipLayout BuildZip(const std::vector<ZipMember>& members, const std::string& comment) {
  ZipLayout layout;
  Bytes& out = layout.bytes;
  std::vector<uint32_t> offsets;
  std::vector<Bytes> stored;
  for (const ZipMember& member : members) {
    stored.push_back(member.stored ? *member.stored : member.method == 8 ? RawDeflate(member.data) : member.data);
    offsets.push_back(static_cast<uint32_t>(out.size()));
    AppendU32(&out, 0x04034b50);
    AppendU16(&out, 20);
    AppendU16(&out, 0);
    AppendU16(&out, member.method);
    AppendU16(&out, 0);
    AppendU16(&out, 0);
    AppendU32(&out, Crc32(member.data));
    AppendU32(&out, static_cast<uint32_t>(stored.back().size()));
    AppendU32(&out, static_cast<uint32_t>(member.data.size()));
    AppendU16(&out, static_cast<uint16_t>(member.name.size()));
    AppendU16(&out, 0);
    AppendText(&out, member.name);
    Append(&out, stored.back());
  }
  layout.directory_offset = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < members.size(); ++i) {
    const ZipMember& member = members[i];
    AppendU32(&out, 0x02014b50);
    AppendU16(&out, 20);
    AppendU16(&out, 20);
    AppendU16(&out, 0);
    AppendU16(&out, member.method);
    AppendU16(&out, 0);
    AppendU16(&out, 0);
    AppendU32(&out, member.crc32.value_or(Crc32(member.data)));
    AppendU32(&out, member.compressed_size.value_or(static_cast<uint32_t>(stored[i].size())));
    AppendU32(&out, member.uncompressed_size.value_or(static_cast<uint32_t>(member.data.size())));
    AppendU16(&out, static_cast<uint16_t>(member.name.size()));
    AppendU16(&out, 0);
    AppendU16(&out, 0);
    AppendU16(&out, 0);
    AppendU16(&out, 0);
    AppendU32(&out, 0);
    AppendU32(&out, member.local_header_offset.value_or(offsets[i]));
    AppendText(&out, member.name);
  }
  layout.end_offset = static_cast<uint32_t>(out.size());
  const uint16_t count = static_cast<uint16_t>(members.size());
  Append(&out, EndRecord(count, count, layout.end_offset - layout.directory_offset, layout.directory_offset,
                         static_cast<uint16_t>(comment.size())));
  AppendText(&out, comment);
  return layout;
}

}  // namespace installer_test
