// ZnStringHash of native and UTF-16 strings of a few sizes; each iteration
// hashes one string, so the reported time is per hash. The native loop is
// FNV-1a over table-converted bytes; UTF-16 text goes through the Unicode
// services' filtered hash. Option 2 (caseless) shows the cost of folding.
// main() comes from bench-main, which starts and stops the foundation.
#include <string>

#include "bench_main.h"

namespace {

ZnStringRef MakeNative(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 52));
  ZnStringRef string = nullptr;
  ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string);
  return string;
}

ZnStringRef MakeUnicode(size_t length) {
  // One unit outside the native set keeps the text UTF-16.
  std::u16string units;
  units.push_back(0x4E00);
  for (size_t i = 1; i < length; ++i) units.push_back(static_cast<char16_t>(u'a' + i % 26));
  ZnStringRef string = nullptr;
  ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string);
  return string;
}

void Hash(benchmark::State& state, ZnStringRef string, uint32_t option) {
  if (string == nullptr) {
    state.SkipWithError("string creation failed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ZnStringHash(string, option));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * ZnStringGetLength(string));
  ZnValueRelease(string);
}

void BM_StringHashNative(benchmark::State& state) {
  Hash(state, MakeNative(static_cast<size_t>(state.range(0))), static_cast<uint32_t>(state.range(1)));
}

void BM_StringHashUTF16(benchmark::State& state) {
  Hash(state, MakeUnicode(static_cast<size_t>(state.range(0))), static_cast<uint32_t>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_StringHashNative)->ArgsProduct({{8, 64, 1024}, {0, 2}});
BENCHMARK(BM_StringHashUTF16)->ArgsProduct({{8, 64, 1024}, {0, 2}});
