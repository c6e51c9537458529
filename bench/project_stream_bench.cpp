// bench-project-stream: reading a 64 MB project stream (one stack section,
// half text that deflates well and half random bytes) through the project
// stream reader, as start-up reads it: the whole container as one final
// block, the body pulled by the handler in 64 KiB pieces or skipped
// unread. Beside it the floor: the same raw deflate data inflated by zlib
// straight into a 64 KiB buffer, with and without the MD5 the reader keeps.
// Throughput is reported as bytes of decompressed stream per second;
// nothing is asserted.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/digest.h"
#include "installer/project_stream.h"
#include "objects/io_handle_standin.h"

namespace {

constexpr size_t kStackSize = 64 << 20;
constexpr uint32_t kPiece = 64 << 10;

struct Project {
  std::vector<uint8_t> stream;
  std::vector<uint8_t> container;
  // The raw deflate data alone.
  size_t deflate_size = 0;
};

const Project& TheProject() {
  static const Project project = [] {
    Project made;
    std::vector<uint8_t> body(kStackSize);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < body.size(); ++i) {
      if (i < body.size() / 2) {
        body[i] = static_cast<uint8_t>("a stack's text, repeated "[i % 25]);
      } else {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        body[i] = static_cast<uint8_t>(state >> 24);
      }
    }
    uint8_t header[kZnProjectSectionHeaderMaximumSize];
    const uint32_t size =
        ZnProjectEncodeSectionHeader(kZnProjectSectionMainStack, static_cast<uint32_t>(body.size()), header);
    made.stream.assign(header, header + size);
    made.stream.insert(made.stream.end(), body.begin(), body.end());
    made.stream.insert(made.stream.end(), {0, 0, 0, 0});  // the epilogue
    z_stream deflater{};
    deflateInit2(&deflater, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    made.container.resize(deflateBound(&deflater, made.stream.size()) + 8);
    deflater.next_in = made.stream.data();
    deflater.avail_in = static_cast<uInt>(made.stream.size());
    deflater.next_out = made.container.data();
    deflater.avail_out = static_cast<uInt>(made.container.size());
    deflate(&deflater, Z_FINISH);
    made.deflate_size = deflater.total_out;
    deflateEnd(&deflater);
    made.container.resize(((made.deflate_size + 3) & ~size_t{3}) + 4, 0);
    return made;
  }();
  return project;
}

bool ReadInPieces(void*, const uint8_t*, uint32_t, uint32_t length, ZnIOHandle* stream) {
  static std::vector<uint8_t> piece(kPiece);
  for (uint32_t done = 0; done < length;) {
    uint32_t count = 0;
    if (ZnSHandleRead(piece.data(), kPiece, stream, &count) != kZnIOStatusOk) return false;
    done += count;
  }
  return true;
}

bool LeaveUnread(void*, const uint8_t*, uint32_t, uint32_t, ZnIOHandle*) { return true; }

void ReadProject(benchmark::State& state, ZnProjectSectionHandler handler) {
  const Project& project = TheProject();
  for (auto _ : state) {
    ZnProjectStream* stream = nullptr;
    bool ok = ZnProjectStreamCreate(handler, nullptr, &stream) &&
              ZnProjectStreamAddBorrowedBlock(stream, project.container.data(),
                                              static_cast<uint32_t>(project.container.size()), true) &&
              ZnProjectStreamProcess(stream);
    ZnProjectStreamDestroy(stream);
    if (!ok) state.SkipWithError("the project did not read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * project.stream.size()));
}

void BM_ProjectStreamReadInPieces(benchmark::State& state) { ReadProject(state, ReadInPieces); }
void BM_ProjectStreamSkipUnread(benchmark::State& state) { ReadProject(state, LeaveUnread); }

void Inflate(benchmark::State& state, bool with_md5) {
  const Project& project = TheProject();
  std::vector<uint8_t> out(kPiece);
  for (auto _ : state) {
    z_stream inflater{};
    inflateInit2(&inflater, -15);
    ZnMD5Context md5;
    ZnMD5Init(&md5);
    inflater.next_in = const_cast<Bytef*>(project.container.data());
    inflater.avail_in = static_cast<uInt>(project.deflate_size);
    int result;
    do {
      inflater.next_out = out.data();
      inflater.avail_out = kPiece;
      result = inflate(&inflater, Z_NO_FLUSH);
      if (with_md5) ZnMD5Update(&md5, out.data(), kPiece - inflater.avail_out);
    } while (result == Z_OK);
    inflateEnd(&inflater);
    uint8_t digest[kZnMD5DigestSize];
    ZnMD5Final(&md5, digest);
    benchmark::DoNotOptimize(digest);
    if (result != Z_STREAM_END) state.SkipWithError("the floor did not inflate");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * project.stream.size()));
}

void BM_ZlibInflateWithMd5(benchmark::State& state) { Inflate(state, true); }
void BM_ZlibInflateOnly(benchmark::State& state) { Inflate(state, false); }

BENCHMARK(BM_ProjectStreamReadInPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectStreamSkipUnread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateWithMd5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateOnly)->Unit(benchmark::kMillisecond);

}  // namespace
