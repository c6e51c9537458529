// The gzip and base64 filters over 10 MB, each beside a peer in the same
// run: zlib's own gzip mode (deflateInit2/inflateInit2 with window bits 31,
// the same level and memory level) and a plain table-driven base64 loop
// without line breaks. Every benchmark reports the input rate as "MB/s"
// (10^6 bytes of the uncompressed or unencoded side per second).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_main.h"
#include "foundation/data.h"

namespace {

// The count is decimal, so each pass over the input is exactly 10 MB in ReportRate. It also fits
// the 32-bit lengths that the fixture and zlib's uInt take.
constexpr size_t kInputSize = 10 * 1000 * 1000;
// A character's index is the six-bit value it stands for, from A as 0 to / as 63. The array has a
// 65th element, the terminating NUL, so code that inverts it must stop at 64.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Text-like bytes with some noise: words from a small vocabulary and a
// pseudo-random byte every so often, so deflate finds matches and literals.
std::vector<uint8_t> MakeInput() {
  static const char* const kWords[] = {"card ", "stack ", "field ", "button ", "put ", "into ", "the ",
                                       "of ",   "line ",  "word ",  "item ",   "\n",   "42 ",  "script "};
  std::vector<uint8_t> bytes;
  bytes.reserve(kInputSize);
  // The seed is fixed, so each run works on the same bytes and the ratios stay comparable between
  // runs.
  uint32_t state = 12345;
  while (bytes.size() < kInputSize) {
    state = state * 1103515245u + 12345u;
    // About one draw in sixteen adds a raw byte instead of a word. The choices use the upper bits
    // because the low bits of a generator modulo 2^32 repeat after short periods.
    if ((state >> 16) % 16 == 0) {
      bytes.push_back(static_cast<uint8_t>(state >> 8));
      continue;
    }
    // A word is cut short at the limit, so the result has exactly kInputSize bytes.
    // BM_ZlibGzipDecompress relies on that number to check its output.
    for (const char* c = kWords[(state >> 20) % 14]; *c != 0 && bytes.size() < kInputSize; ++c)
      bytes.push_back(static_cast<uint8_t>(*c));
  }
  return bytes;
}

// Inputs shared by all the benchmarks. The constructor fills the engine's values; zlib_compressed
// and plain_encoded stay empty until the peer decoding benchmark that needs them runs.
struct Fixture {
  std::vector<uint8_t> input = MakeInput();
  ZnDataRef data = nullptr;
  ZnDataRef compressed = nullptr;
  ZnStringRef encoded = nullptr;
  std::vector<uint8_t> zlib_compressed;
  std::string plain_encoded;

  Fixture() {
    // The order matters: data is made from input, then both compressed and encoded are made from
    // data.
    if (!ZnDataCreateWithBytes(input.data(), static_cast<uint32_t>(input.size()), &data) ||
        !ZnGzipCompress(data, &compressed) || !ZnBase64Encode(data, &encoded)) {
      std::fprintf(stderr, "filters_bench: setting up failed\n");
      std::abort();
    }
  }
};

// Each benchmark calls this before its timing loop, so the setup is not measured. The object is
// never deleted and its values last until the process ends.
Fixture& TheFixture() {
  // Made on first use, after the foundation has started.
  static Fixture* fixture = new Fixture;
  return *fixture;
}

// Call it after the timing loop, when iterations() holds the final count. The counter divides by
// the measured time: 20 iterations are 200 MB, and over 2 seconds that gives 100 MB/s.
void ReportRate(benchmark::State& state) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kInputSize / 1e6,
                                              benchmark::Counter::kIsRate);
}

std::vector<uint8_t> ZlibGzip(const std::vector<uint8_t>& input) {
  z_stream stream{};
  // The 31 is 15, a 32 KB window, plus 16, which asks for a gzip header and trailer instead of
  // zlib's own.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound needs the initialised stream, since the bound depends on its settings. With that
  // much room a single deflate call with Z_FINISH can complete.
  std::vector<uint8_t> output(deflateBound(&stream, input.size()));
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  deflate(&stream, Z_FINISH);
  output.resize(stream.total_out);
  deflateEnd(&stream);
  return output;
}

// The caller must size x_output for the whole result beforehand: its size is the output limit and
// it is not grown here. The return value is the number of bytes produced.
size_t ZlibGunzip(const std::vector<uint8_t>& input, std::vector<uint8_t>* x_output) {
  z_stream stream{};
  inflateInit2(&stream, 31);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = x_output->data();
  stream.avail_out = static_cast<uInt>(x_output->size());
  inflate(&stream, Z_FINISH);
  const size_t produced = stream.total_out;
  inflateEnd(&stream);
  return produced;
}

std::string PlainBase64Encode(const std::vector<uint8_t>& in) {
  // Four characters for each started group of three bytes: 10,000,000 bytes give 3,333,334 groups
  // and 13,333,336 characters. Filling with '=' puts the padding in place in advance.
  std::string out((in.size() + 2) / 3 * 4, '=');
  size_t o = 0, i = 0;
  for (; i + 3 <= in.size(); i += 3, o += 4) {
    // Three bytes form a 24-bit number, first byte highest, which is cut into four six-bit
    // indexes. "Man" is 0x4D616E, giving 19, 22, 5 and 46, or "TWFu".
    const uint32_t bits = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    out[o] = kAlphabet[bits >> 18];
    out[o + 1] = kAlphabet[(bits >> 12) & 63];
    out[o + 2] = kAlphabet[(bits >> 6) & 63];
    out[o + 3] = kAlphabet[bits & 63];
  }
  if (i < in.size()) {
    // One or two bytes are left, and the absent ones count as zero bits. "M" gives 19 and 16, so
    // "TQ" is written and the two '=' already there remain.
    const uint32_t bits = uint32_t{in[i]} << 16 | (i + 1 < in.size() ? uint32_t{in[i + 1]} << 8 : 0);
    out[o] = kAlphabet[bits >> 18];
    out[o + 1] = kAlphabet[(bits >> 12) & 63];
    if (i + 1 < in.size()) out[o + 2] = kAlphabet[(bits >> 6) & 63];
  }
  return out;
}

std::vector<uint8_t> PlainBase64Decode(const std::string& text) {
  // Built once, on the first call. It covers all 256 byte values, so any character can be looked
  // up after the cast to uint8_t; -1 marks those outside the alphabet.
  static const auto table = [] {
    std::vector<int> t(256, -1);
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = i;
    return t;
  }();
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int have = 0;
  for (char c : text) {
    const int v = table[static_cast<uint8_t>(c)];
    // Padding, line breaks and other foreign characters are skipped and do not count towards a
    // group.
    if (v < 0) continue;
    // The accumulator is not cleared between groups. Four new values push the old bits to position
    // 24 and above, where the casts to uint8_t drop them.
    bits = bits << 6 | static_cast<uint32_t>(v);
    if (++have == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      have = 0;
    }
  }
  // Two leftover characters hold 12 bits, so the byte is found by shifting 4; three hold 18, so
  // the shifts are 10 and 2. "TQ" gives 0x4D0, and shifting by 4 returns 0x4D, "M".
  if (have >= 2) out.push_back(static_cast<uint8_t>(bits >> (6 * have - 8)));
  if (have == 3) out.push_back(static_cast<uint8_t>(bits >> 2));
  return out;
}

void BM_GzipCompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    ZnDataRef out;
    if (!ZnGzipCompress(f.data, &out)) state.SkipWithError("ZnGzipCompress failed");
    ZnValueRelease(out);
  }
  // Compressed size over input size, so smaller is better. It comes from the fixture's value, not
  // from the outputs of the loop, which are already released.
  state.counters["ratio"] = static_cast<double>(ZnDataGetLength(f.compressed)) / kInputSize;
  ReportRate(state);
}
BENCHMARK(BM_GzipCompress)->Unit(benchmark::kMillisecond);

void BM_ZlibGzipCompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = ZlibGzip(f.input);
    // The size is kept outside the loop because the vector is destroyed at the end of each
    // iteration, within the measured time.
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ratio"] = static_cast<double>(size) / kInputSize;
  ReportRate(state);
}
BENCHMARK(BM_ZlibGzipCompress)->Unit(benchmark::kMillisecond);

void BM_GzipDecompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    ZnDataRef out;
    if (!ZnGzipDecompress(f.compressed, &out)) state.SkipWithError("ZnGzipDecompress failed");
    ZnValueRelease(out);
  }
  ReportRate(state);
}
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond);

void BM_ZlibGzipDecompress(benchmark::State& state) {
  Fixture& f = TheFixture();
  // Filled ahead of the loop so that compressing is not timed, and kept in the fixture because the
  // library may call this function several times while it settles the iteration count.
  if (f.zlib_compressed.empty()) f.zlib_compressed = ZlibGzip(f.input);
  for (auto _ : state) {
    // The output buffer is made each time, as a value would be.
    std::vector<uint8_t> out(kInputSize);
    if (ZlibGunzip(f.zlib_compressed, &out) != kInputSize) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  ReportRate(state);
}
BENCHMARK(BM_ZlibGzipDecompress)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    ZnStringRef out;
    if (!ZnBase64Encode(f.data, &out)) state.SkipWithError("ZnBase64Encode failed");
    ZnValueRelease(out);
  }
  ReportRate(state);
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

void BM_PlainBase64Encode(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    std::string out = PlainBase64Encode(f.input);
    benchmark::DoNotOptimize(out.data());
  }
  ReportRate(state);
}
BENCHMARK(BM_PlainBase64Encode)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    ZnDataRef out;
    if (!ZnBase64Decode(f.encoded, &out)) state.SkipWithError("ZnBase64Decode failed");
    ZnValueRelease(out);
  }
  ReportRate(state);
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

void BM_PlainBase64Decode(benchmark::State& state) {
  Fixture& f = TheFixture();
  // Encoded once, outside the timed loop, and reused if the function is called again.
  if (f.plain_encoded.empty()) f.plain_encoded = PlainBase64Encode(f.input);
  for (auto _ : state) {
    std::vector<uint8_t> out = PlainBase64Decode(f.plain_encoded);
    benchmark::DoNotOptimize(out.data());
  }
  ReportRate(state);
}
BENCHMARK(BM_PlainBase64Decode)->Unit(benchmark::kMillisecond);

}  // namespace
