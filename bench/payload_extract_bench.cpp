// bench-payload-extract: extracting every member of a 150 MB payload (text
// files that deflate well and random files that are stored) to files, by
// the engine's payload reader and by `unzip -q -o` on the same ZIP, side by
// side in one run; and raw zlib inflate of the same members into memory as
// the floor. Each job runs in a fresh process so that its peak memory is
// its own. Prints the best of three rounds of each, the ratios to unzip and
// the peak memory; nothing is asserted.
//
// The engine runs twice: over the ZIP file by path (read with pread) and
// over the ZIP mapped read-only (as the installer reads its own section).
//
// This program has its own main, and runs itself as the engine's jobs:
// "--job file|mapped|inflate ZIP FOLDER", and makes the payload with
// "--job make ZIP FOLDER". Other arguments are ignored.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_job.h"
#include "foundation/foundation.h"
#include "foundation/string.h"
#include "installer/payload.h"
#include "payload/member_names.h"
#include "payload/payload_folder.h"
#include "payload/zip_writer.h"

extern char** environ;

namespace {

constexpr int kRounds = 3;
constexpr size_t kTextFiles = 30;
constexpr size_t kRandomFiles = 15;
constexpr size_t kFileSize = 5 << 20;
constexpr size_t kTextFileSize = kFileSize / 2;

// --- The jobs, each run in its own process -------------------------------

bool MapFile(const char* path, const uint8_t** r_bytes, uint32_t* r_size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return false;
  void* mapped = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) return false;
  *r_bytes = static_cast<const uint8_t*>(mapped);
  *r_size = static_cast<uint32_t>(status.st_size);
  return true;
}

std::string MemberPath(const std::string& folder, ZnStringRef name) {
  uint32_t length;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(name, &length);
  return folder + "/" + MemberNameToUtf8(std::string(chars, length));
}

int ExtractAll(ZnPayloadRef archive, const std::string& folder) {
  for (uint32_t i = 0; i < ZnPayloadGetEntryCount(archive); ++i) {
    ZnStringRef name;
    ZnPayloadGetEntry(archive, i, &name, nullptr);
    if (!ZnPayloadExtractToFile(archive, name, MemberPath(folder, name).c_str(), nullptr, nullptr)) return 1;
  }
  return 0;
}

uint32_t Le32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

uint16_t Le16(const uint8_t* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The floor: every deflated member inflated into one 65,536-byte buffer and
// every stored member copied through it, nothing checked and nothing
// written. The packer's ZIP has no comment, so its end record is its last
// 22 bytes.
int InflateAll(const uint8_t* zip, uint32_t size) {
  if (size < 22) return 1;
  const uint8_t* end = zip + size - 22;
  const uint16_t count = Le16(end + 10);
  const uint8_t* entry = zip + Le32(end + 16);
  std::vector<uint8_t> out(65536);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t method = Le16(entry + 10);
    const uint32_t compressed = Le32(entry + 20);
    const uint8_t* local = zip + Le32(entry + 42);
    const uint8_t* data = local + 30 + Le16(local + 26) + Le16(local + 28);
    if (method == 8) {
      z_stream stream{};
      inflateInit2(&stream, -15);
      stream.next_in = const_cast<Bytef*>(data);
      stream.avail_in = compressed;
      int result;
      do {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        result = inflate(&stream, Z_SYNC_FLUSH);
      } while (result == Z_OK);
      inflateEnd(&stream);
      if (result != Z_STREAM_END) return 1;
    } else {
      for (uint32_t done = 0; done < compressed; done += static_cast<uint32_t>(out.size()))
        std::memcpy(out.data(), data + done, std::min<size_t>(out.size(), compressed - done));
    }
    entry += 46 + Le16(entry + 28) + Le16(entry + 30) + Le16(entry + 32);
  }
  return 0;
}

int RunJob(const std::string& kind, const char* zip, const std::string& folder) {
  if (!ZnInitialize()) return 1;
  ZnPayloadRef archive = nullptr;
  int status = 1;
  const uint8_t* bytes;
  uint32_t size;
  if (kind == "file") {
    if (ZnPayloadOpenFile(zip, &archive)) status = ExtractAll(archive, folder);
  } else if (MapFile(zip, &bytes, &size)) {
    if (kind == "inflate") {
      status = InflateAll(bytes, size);
    } else if (ZnPayloadOpen(bytes, size, &archive)) {
      status = ExtractAll(archive, folder);
    }
  }
  ZnPayloadClose(archive);
  ZnFinalize();
  return status;
}

}  // namespace

namespace {

// --- The driver ------------------------------------------------------------

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Half the payload is text in the manner of logs and sources, half random.
void MakePayloadFolder(const std::string& folder) {
  std::filesystem::create_directories(folder + "/text");
  std::filesystem::create_directories(folder + "/data");
  uint64_t state = 88172645463325252ull;
  for (size_t f = 0; f < kTextFiles; ++f) {
    std::string text;
    for (size_t line = 0; text.size() < kTextFileSize; ++line) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      text += "2026-01-0" + std::to_string(f % 9 + 1) + " entry " + std::to_string(line) + " value " +
              std::to_string(state % 100000) + " status ok\n";
    }
    WriteBytes(folder + "/text/log" + std::to_string(f) + ".txt", std::vector<uint8_t>(text.begin(), text.end()));
  }
  for (size_t f = 0; f < kRandomFiles; ++f) {
    std::vector<uint8_t> bytes(kFileSize);
    for (uint8_t& byte : bytes) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      byte = static_cast<uint8_t>(state >> 32);
    }
    WriteBytes(folder + "/data/blob" + std::to_string(f) + ".bin", bytes);
  }
}

bool MakeZip(const std::string& folder, const std::string& zip) {
  std::vector<PayloadFile> files;
  std::string error;
  if (!ListPayloadFolder(folder, &files, &error)) {
    std::fprintf(stderr, "bench-payload-extract: %s\n", error.c_str());
    return false;
  }
  const int fd = open(zip.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  uint64_t size;
  const bool ok = fd >= 0 && WritePayloadZip(fd, files, &size, &error);
  if (fd >= 0) close(fd);
  if (!ok) std::fprintf(stderr, "bench-payload-extract: %s\n", error.c_str());
  return ok;
}

// Empties the output folder and makes the two folders of the payload.
void ResetOutput(const std::string& out) {
  std::error_code error;
  std::filesystem::remove_all(out, error);
  std::filesystem::create_directories(out + "/text");
  std::filesystem::create_directories(out + "/data");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--job") == 0) {
    if (std::strcmp(argv[2], "make") != 0) return RunJob(argv[2], argv[3], argv[4]);
    if (!ZnInitialize()) return 1;
    MakePayloadFolder(argv[4]);
    const bool made = MakeZip(argv[4], argv[3]);
    ZnFinalize();
    return made ? 0 : 1;
  }
  // The driver stays small: a child's peak memory as the system reports
  // it includes the driver's resident memory at the moment of the spawn.
  char pattern[] = "/tmp/kestrova-payload-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string work = pattern;
  const std::string zip = work + "/payload.zip";
  const std::string out = work + "/out";
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  if (!RunChildJob({program, "--job", "make", zip, work + "/in"}).ok) return 1;
  struct stat status;
  stat(zip.c_str(), &status);
  std::printf("payload: %zu text files of %zu bytes and %zu random files of %zu bytes; ZIP %lld bytes\n", kTextFiles,
              kTextFileSize, kRandomFiles, kFileSize, static_cast<long long>(status.st_size));

  struct Job {
    const char* title;
    std::vector<std::string> command;
    ChildOutcome best{1e9, 0, true};
  };
  Job jobs[] = {
      {"engine, ZIP by path, to files", {program, "--job", "file", zip, out}},
      {"engine, ZIP mapped, to files", {program, "--job", "mapped", zip, out}},
      {"unzip -q -o, to files", {"unzip", "-q", "-o", zip, "-d", out}},
      {"zlib inflate, to memory (floor)", {program, "--job", "inflate", zip, out}},
  };
  for (int round = 0; round < kRounds; ++round) {
    for (Job& job : jobs) {
      ResetOutput(out);
      const ChildOutcome outcome = RunChildJob(job.command);
      if (!outcome.ok) {
        std::fprintf(stderr, "bench-payload-extract: %s failed\n", job.title);
        job.best.ok = false;
      }
      if (outcome.seconds < job.best.seconds) job.best.seconds = outcome.seconds;
      if (outcome.peak_kib > job.best.peak_kib) job.best.peak_kib = outcome.peak_kib;
    }
  }
  const double unzip_seconds = jobs[2].best.seconds;
  std::printf("%-34s %10s %12s %14s\n", "job (best of 3)", "seconds", "vs unzip", "peak memory");
  for (const Job& job : jobs) {
    std::printf("%-34s %10.3f %11.2fx %11ld KiB%s\n", job.title, job.best.seconds, job.best.seconds / unzip_seconds,
                job.best.peak_kib, job.best.ok ? "" : "  (failed)");
  }
  std::error_code error;
  std::filesystem::remove_all(work, error);
  return 0;
}
