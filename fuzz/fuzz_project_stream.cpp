// The project stream reader: the input is one byte that chooses how the
// rest is cut into pieces, then a compressed container. The container is
// read in a streaming pass (one final block) and in incremental passes (the
// pieces, processed after each one, the last one final), by a handler that
// reads part of each body, steps back and skips ahead; and once more
// through the installer's own section handler. A section stream never
// delivers or moves past its body, both passes hand over the same sections
// as far as both get, and nothing is left pending.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "installer/project_startup.h"
#include "installer/project_stream.h"
#include "objects/io_handle_standin.h"
#include "script/exec_context_ops.h"

namespace {

constexpr size_t kMaximumInput = 1 << 14;

struct Seen {
  uint32_t type;
  uint32_t length;
  uint8_t digest[kZnMD5DigestSize];
};

struct Run {
  std::vector<Seen> sections;
  // How much of each body to read, from the input's first byte.
  uint32_t read_limit;
  // Every body comes through the reader's own section stream (an
  // incremental pass hands over buffered bodies as memory streams, which
  // move more freely).
  bool section_streams;
};

// Reads up to the limit, checking the stream's position against the body.
void ReadSome(ZnIOHandle* stream, uint32_t length, uint32_t limit) {
  uint8_t buffer[257];
  uint32_t done = 0;
  while (done < limit) {
    uint32_t count = 0;
    const uint32_t ask = std::min<uint32_t>(sizeof buffer, limit - done);
    if (ZnSHandleRead(buffer, ask, stream, &count) != kZnIOStatusOk) break;
    FuzzCheck(count > 0 && count <= ask, "a read delivers what was asked or less");
    done += count;
    const int64_t position = ZnSHandleTell(stream);
    FuzzCheck(position >= 0 && static_cast<uint64_t>(position) <= length, "reads stay inside the body");
  }
}

bool Handle(void* context, const uint8_t* digest, uint32_t type, uint32_t length, ZnIOHandle* stream) {
  auto* run = static_cast<Run*>(context);
  Seen seen{type, length, {}};
  std::memcpy(seen.digest, digest, sizeof seen.digest);
  run->sections.push_back(seen);
  ReadSome(stream, length, std::min(length, run->read_limit));
  // A step back and the byte again, then a skip.
  uint8_t byte;
  uint32_t count;
  if (ZnSHandleSeekRelative(-1, stream) == kZnIOStatusOk) {
    const bool again = ZnSHandleSeekRelative(-1, stream) == kZnIOStatusOk;
    FuzzCheck(!run->section_streams || !again, "only one step back at a time");
    FuzzCheck(ZnSHandleRead(&byte, 1, stream, &count) == kZnIOStatusOk, "a stepped-back byte reads again");
  }
  const int64_t position = ZnSHandleTell(stream);
  if (position >= 0 && position + run->read_limit % 97 <= length)
    ZnSHandleSeekAbsolute(position + run->read_limit % 97, stream);
  if (run->section_streams)
    FuzzCheck(ZnSHandleSeekAbsolute(int64_t{length} + 1, stream) != kZnIOStatusOk, "no seek past the body");
  return true;
}

bool Streaming(const uint8_t* data, size_t size, Run* run) {
  ZnProjectStream* stream = nullptr;
  FuzzCheck(ZnProjectStreamCreate(Handle, run, &stream), "a stream can be made");
  const bool ok = ZnProjectStreamAddBorrowedBlock(stream, data, static_cast<uint32_t>(size), true) &&
                  ZnProjectStreamProcess(stream);
  ZnProjectStreamDestroy(stream);
  return ok;
}

bool Incremental(const uint8_t* data, size_t size, size_t piece, Run* run) {
  ZnProjectStream* stream = nullptr;
  FuzzCheck(ZnProjectStreamCreate(Handle, run, &stream), "a stream can be made");
  bool ok = true;
  size_t at = 0;
  do {
    const size_t count = std::min(piece, size - at);
    ok = ZnProjectStreamAddCopiedBlock(stream, data + at, static_cast<uint32_t>(count), at + count == size) &&
         ZnProjectStreamProcess(stream);
    at += count;
  } while (ok && at < size);
  ZnProjectStreamDestroy(stream);
  return ok;
}

bool SameSections(const std::vector<Seen>& a, const std::vector<Seen>& b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i].type != b[i].type || a[i].length != b[i].length ||
        std::memcmp(a[i].digest, b[i].digest, kZnMD5DigestSize) != 0)
      return false;
  }
  return true;
}

// Reads a little of each stack, as a loader that fails late would.
class PeekingLoader : public ZnProjectStackLoader {
 public:
  bool LoadMainStack(ZnIOHandle* stream, uint32_t length, bool, ZnObject** r_stack) override {
    *r_stack = nullptr;
    ReadSome(stream, length, std::min<uint32_t>(length, 64));
    return true;
  }
  bool LoadAuxiliaryStack(ZnIOHandle* stream, uint32_t length, bool script_only) override {
    ReadSome(stream, length, std::min<uint32_t>(length, 64));
    return !script_only || length % 2 == 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaximumInput) return 0;
  FuzzStartFoundation();
  const uint8_t choice = data[0];
  ++data;
  --size;

  Run streaming{{}, choice * 37u, true};
  const bool streamed = Streaming(data, size, &streaming);
  Run incremental{{}, choice * 37u, false};
  const bool processed = Incremental(data, size, 1 + choice * 13u, &incremental);
  const size_t common = std::min(streaming.sections.size(), incremental.sections.size());
  FuzzCheck(SameSections(streaming.sections, incremental.sections, common), "both passes agree on each section");
  if (streamed && processed)
    FuzzCheck(streaming.sections.size() == incremental.sections.size(), "both passes hand over every section");

  PeekingLoader loader;
  ZnInstallerProjectContext context(&loader);
  ZnProjectStream* stream = nullptr;
  FuzzCheck(ZnProjectStreamCreate(ZnInstallerHandleProjectSection, &context, &stream), "a stream can be made");
  if (ZnProjectStreamAddBorrowedBlock(stream, data, static_cast<uint32_t>(size), true))
    ZnInstallerProcessProject(stream, &context);
  ZnProjectStreamDestroy(stream);
  ZnResultClear();
  FuzzCheckNoPendingError("reading a project leaves nothing pending");
  return 0;
}
