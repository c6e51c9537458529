// The engine's number text conversions beside the C library in the same run.
// Each iteration converts one value, so the reported time is per call:
//   format: a real to text under the default number format (‘0.######’)
//   into a reused buffer, beside snprintf with the same "%0*.*f" (the
//   engine also trims the fraction and the sign of a negative zero); the
//   string form also makes the string value and caches the number in it.
//   parse: text to a real (integers first, then decimal reals) beside
//   strtod, and text to an integer beside strtol.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"

namespace {

constexpr size_t kValueCount = 1024;

std::vector<double> Values() {
  std::vector<double> values;
  values.reserve(kValueCount);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < kValueCount; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
    switch (i % 4) {
      case 0: values.push_back(static_cast<double>(static_cast<int64_t>(unit * 100000) - 50000)); break;
      case 1: values.push_back(unit * 1000); break;
      case 2: values.push_back(unit / 1000); break;
      default: values.push_back((unit - 0.5) * 1e9); break;
    }
  }
  return values;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  char buffer[64];
  for (double value : Values()) {
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    texts.emplace_back(buffer);
  }
  return texts;
}

void BM_EngineFormatRealToBuffer(benchmark::State& state) {
  std::vector<double> values = Values();
  char* buffer = nullptr;
  uint32_t capacity = 0;
  size_t i = 0;
  for (auto _ : state) {
    uint32_t length;
    ZnUtilFormatRealToBuffer(&buffer, &capacity, values[i++ % kValueCount], 8, 6, 0, &length);
    benchmark::DoNotOptimize(buffer);
    benchmark::DoNotOptimize(length);
  }
  ZnMemoryDeallocate(buffer);
}
BENCHMARK(BM_EngineFormatRealToBuffer);

void BM_SnprintfFormat(benchmark::State& state) {
  std::vector<double> values = Values();
  char buffer[kZnNumberFormatMinimumBuffer];
  size_t i = 0;
  for (auto _ : state) {
    int length = std::snprintf(buffer, sizeof buffer, "%0*.*f", 8, 6, values[i++ % kValueCount]);
    benchmark::DoNotOptimize(buffer);
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_SnprintfFormat);

void BM_EngineFormatRealToString(benchmark::State& state) {
  std::vector<double> values = Values();
  size_t i = 0;
  for (auto _ : state) {
    ZnStringRef text;
    ZnUtilFormatReal(values[i++ % kValueCount], 8, 6, 0, &text);
    benchmark::DoNotOptimize(text);
    ZnValueRelease(text);
  }
}
BENCHMARK(BM_EngineFormatRealToString);

void BM_EngineCharsToReal(benchmark::State& state) {
  std::vector<std::string> texts = Texts();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kValueCount];
    double value;
    bool ok = ZnUtilCharsToReal(ZnCStringRef{text.data(), static_cast<uint32_t>(text.size())}, &value, false);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_EngineCharsToReal);

void BM_Strtod(benchmark::State& state) {
  std::vector<std::string> texts = Texts();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kValueCount];
    char* end;
    double value = std::strtod(text.c_str(), &end);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_Strtod);

void BM_EngineCharsToInteger(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double value : Values()) texts.push_back(std::to_string(static_cast<int32_t>(value)));
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kValueCount];
    int32_t value;
    bool ok = ZnUtilCharsToInteger(ZnCStringRef{text.data(), static_cast<uint32_t>(text.size())}, &value);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_EngineCharsToInteger);

void BM_Strtol(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double value : Values()) texts.push_back(std::to_string(static_cast<int32_t>(value)));
  size_t i = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % kValueCount];
    char* end;
    long value = std::strtol(text.c_str(), &end, 10);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_Strtol);

}  // namespace
