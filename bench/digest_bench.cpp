// MD5 and SHA-1 throughput of the engine's digests beside OpenSSL's EVP
// digests over the same bytes, in MB/s, for 1 MB and 64 MB inputs.
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "bench_main.h"
#include "engine/digest.h"

namespace {

// The same pseudo-random bytes for every run.
const std::vector<uint8_t>& Input(size_t size) {
  // One buffer serves all benchmarks and only grows, so it may be longer than asked for: callers
  // must pass their own size, not the vector's. Growing refills it from the same seed, so the
  // first 1 MB is the same bytes before and after.
  static std::vector<uint8_t> bytes;
  if (bytes.size() < size) {
    bytes.resize(size);
    // The seed must not be 0, from which these shifts and xors would only ever give 0.
    uint32_t x = 0x9E3779B9;
    for (auto& byte : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      byte = static_cast<uint8_t>(x);
    }
  }
  return bytes;
}

void Report(benchmark::State& state, size_t size) {
  // Needs the final iteration count, so it is called after the loop. MB here means 10^6 bytes:
  // 1,000 iterations over 1,048,576 bytes in 2 s give about 524.3 MB/s.
  const double bytes = static_cast<double>(size) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void BM_EngineMD5(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t>& input = Input(size);
  uint8_t digest[kZnMD5DigestSize];
  for (auto _ : state) {
    ZnMD5Digest(input.data(), static_cast<uint32_t>(size), digest);
    benchmark::DoNotOptimize(digest);
  }
  Report(state, size);
}

void BM_EngineSHA1(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t>& input = Input(size);
  uint8_t digest[kZnSHA1DigestSize];
  for (auto _ : state) {
    // A fresh context for each iteration, so every digest covers the input exactly once; its setup
    // and finish are timed too.
    ZnSHA1Context context;
    ZnSHA1Init(&context);
    ZnSHA1Update(&context, input.data(), static_cast<uint32_t>(size));
    ZnSHA1Final(&context, digest);
    benchmark::DoNotOptimize(digest);
  }
  Report(state, size);
}

void OpenSSLDigest(benchmark::State& state, const EVP_MD* md) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t>& input = Input(size);
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int digest_size = 0;
  for (auto _ : state) {
    // EVP_Digest does setup, hashing and finish in one call and answers 1 on success.
    // SkipWithError does not leave the loop by itself, hence the break.
    if (EVP_Digest(input.data(), size, digest, &digest_size, md, nullptr) != 1) {
      state.SkipWithError("EVP_Digest failed");
      break;
    }
    benchmark::DoNotOptimize(digest);
  }
  Report(state, size);
}

void BM_OpenSSLMD5(benchmark::State& state) { OpenSSLDigest(state, EVP_md5()); }
void BM_OpenSSLSHA1(benchmark::State& state) { OpenSSLDigest(state, EVP_sha1()); }

constexpr int64_t kOneMB = 1 << 20;
// 67,108,864 bytes, which still fits the uint32_t length that the engine's digests are given.
constexpr int64_t kSixtyFourMB = 64 << 20;

}  // namespace

// Each Arg becomes range(0), the input size in bytes.
BENCHMARK(BM_EngineMD5)->Arg(kOneMB)->Arg(kSixtyFourMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSSLMD5)->Arg(kOneMB)->Arg(kSixtyFourMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSHA1)->Arg(kOneMB)->Arg(kSixtyFourMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSSLSHA1)->Arg(kOneMB)->Arg(kSixtyFourMB)->Unit(benchmark::kMillisecond);
