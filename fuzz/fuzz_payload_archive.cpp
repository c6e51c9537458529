// The payload archive's ZIP reader: the input is an archive. It is opened
// in memory and, through a file, by path; both must agree on the directory
// and on every member. Every member is looked up by its name (the lookup
// must find a member whose name equals it without regard to case, at or
// before it) and extracted to a consumer and to memory: chunks arrive in
// order, never past the declared size, and a success delivers exactly that
// size. Nothing may be left pending.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "fuzz_support.h"
#include "installer/payload.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

struct Delivery {
  std::vector<uint8_t> bytes;
  uint32_t total = 0;
};

bool Consume(void* context, const uint8_t* bytes, uint32_t count, uint32_t delivered, uint32_t total) {
  Delivery* delivery = static_cast<Delivery*>(context);
  FuzzCheck(delivered == delivery->bytes.size(), "chunks arrive in order");
  FuzzCheck(uint64_t{delivered} + count <= total, "no chunk goes past the declared size");
  delivery->bytes.insert(delivery->bytes.end(), bytes, bytes + count);
  delivery->total = total;
  return true;
}

struct MemberResult {
  bool extracted;
  int32_t code;
  std::vector<uint8_t> bytes;
};

// Everything the reader says about the archive, to compare the two sources.
std::vector<MemberResult> ReadEverything(ZnPayloadRef archive) {
  std::vector<MemberResult> results;
  const uint32_t count = ZnPayloadGetEntryCount(archive);
  for (uint32_t i = 0; i < count; ++i) {
    ZnStringRef name;
    ZnPayloadDescription description;
    FuzzCheck(ZnPayloadGetEntry(archive, i, &name, &description), "every entry can be described");
    ZnPayloadDescription found;
    FuzzCheck(ZnPayloadLookup(archive, name, &found), "every entry's name can be looked up");
    uint32_t first = 0;
    ZnStringRef first_name;
    for (; first <= i; ++first) {
      ZnPayloadGetEntry(archive, first, &first_name, nullptr);
      if (ZnStringIsEqualTo(first_name, name, kZnStringOptionCaseless)) break;
    }
    ZnPayloadDescription first_description;
    ZnPayloadGetEntry(archive, first, nullptr, &first_description);
    FuzzCheck(std::memcmp(&found, &first_description, sizeof found) == 0, "the lookup finds the first match");

    Delivery delivery;
    ZnPayloadSetLastError(kZnPayloadErrorNone);
    const bool extracted = ZnPayloadExtractEntry(archive, i, Consume, &delivery);
    if (extracted) FuzzCheck(delivery.bytes.size() == description.uncompressed_size, "success delivers the size");
    results.push_back({extracted, ZnPayloadGetLastError(), delivery.bytes});

    uint8_t* bytes;
    uint32_t size;
    if (ZnPayloadExtractToMemory(archive, name, &bytes, &size)) {
      FuzzCheck(size == first_description.uncompressed_size, "memory holds the declared size");
      std::free(bytes);
    }
    FuzzCheckNoPendingError("extraction leaves nothing pending");
  }
  return results;
}

// The input as a file, by a path that reads a memory file.
bool OpenThroughFile(const uint8_t* data, size_t size, int* r_fd, ZnPayloadRef* r_archive) {
  const int fd = memfd_create("payload", MFD_CLOEXEC);
  FuzzCheck(fd >= 0, "memfd_create");
  FuzzCheck(write(fd, data, size) == static_cast<ssize_t>(size), "writing the memory file");
  *r_fd = fd;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return ZnPayloadOpenFile(path.c_str(), r_archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  ZnPayloadRef in_memory = nullptr;
  const bool opened = ZnPayloadOpen(data, static_cast<uint32_t>(size), &in_memory);
  const int32_t open_code = ZnPayloadGetLastError();
  FuzzCheckNoPendingError("opening leaves nothing pending");
  int fd = -1;
  ZnPayloadRef from_file = nullptr;
  const bool opened_file = OpenThroughFile(data, size, &fd, &from_file);
  FuzzCheck(opened == opened_file, "memory and file agree on opening");
  if (!opened) {
    FuzzCheck(ZnPayloadGetLastError() == open_code, "memory and file agree on the code");
    close(fd);
    return 0;
  }
  FuzzCheck(ZnPayloadGetEntryCount(in_memory) == ZnPayloadGetEntryCount(from_file), "the same entries");
  size_t names = 0;
  auto count_name = [](void* context, ZnStringRef) {
    ++*static_cast<size_t*>(context);
    return true;
  };
  ZnPayloadForEachName(in_memory, count_name, &names);
  FuzzCheck(names == ZnPayloadGetEntryCount(in_memory), "every name is listed");
  const std::vector<MemberResult> memory_results = ReadEverything(in_memory);
  const std::vector<MemberResult> file_results = ReadEverything(from_file);
  for (size_t i = 0; i < memory_results.size(); ++i) {
    FuzzCheck(memory_results[i].extracted == file_results[i].extracted, "memory and file agree on members");
    FuzzCheck(memory_results[i].code == file_results[i].code, "memory and file agree on codes");
    if (memory_results[i].extracted) FuzzCheck(memory_results[i].bytes == file_results[i].bytes, "same bytes");
  }
  ZnPayloadClose(from_file);
  ZnPayloadClose(in_memory);
  close(fd);
  return 0;
}
