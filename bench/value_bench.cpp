// Cell allocation and release: numbers and strings made and released one at
// a time, beside new/delete of plain structs of the same size as a baseline.
// The time of each single benchmark is per create-and-release pair; the batch
// benchmarks make 1024 cells and then release them, and report per_cell.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_main.h"

namespace {

// The same size as a number cell: the two-word header and a 64-bit value.
struct PlainNumberCell {
  uint32_t references;
  uint32_t flags;
  int64_t value;
};

// The same shape as a native string: a cell with a pointer to its
// characters, the characters in a block of their own.
struct PlainStringCell {
  uint32_t references;
  uint32_t flags;
  uint32_t length;
  uint32_t capacity;
  char* chars;
};

// The batch benchmarks report, besides the time per batch, the time per
// cell ("per_cell", in seconds).
void SetTimePerCell(benchmark::State& state, size_t batch) {
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(state.iterations() * batch),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr char kShortText[] = "kestrova";
constexpr char kLongText[] = "the quick brown fox jumps over the lazy dog, twice over";

void BM_NumberCreateRelease(benchmark::State& state) {
  int32_t value = 1000;
  for (auto _ : state) {
    ZnNumberRef number;
    if (!ZnNumberCreateWithInteger(value++, &number)) {
      state.SkipWithError("ZnNumberCreateWithInteger failed");
      break;
    }
    benchmark::DoNotOptimize(number);
    ZnValueRelease(number);
  }
}
BENCHMARK(BM_NumberCreateRelease);

void BM_RealCreateRelease(benchmark::State& state) {
  double value = 0.5;
  for (auto _ : state) {
    ZnNumberRef number;
    if (!ZnNumberCreateWithReal(value, &number)) {
      state.SkipWithError("ZnNumberCreateWithReal failed");
      break;
    }
    value += 1.0;
    benchmark::DoNotOptimize(number);
    ZnValueRelease(number);
  }
}
BENCHMARK(BM_RealCreateRelease);

// Many live cells at once, released in creation order, so that the
// allocator cannot just hand back the block it was given last.
void BM_NumberCreateReleaseBatch(benchmark::State& state) {
  const size_t batch = static_cast<size_t>(state.range(0));
  std::vector<ZnNumberRef> numbers(batch);
  for (auto _ : state) {
    for (size_t i = 0; i < batch; ++i) {
      if (!ZnNumberCreateWithInteger(static_cast<int32_t>(i) + 1000, &numbers[i])) {
        state.SkipWithError("ZnNumberCreateWithInteger failed");
        return;
      }
    }
    benchmark::ClobberMemory();
    for (size_t i = 0; i < batch; ++i) ZnValueRelease(numbers[i]);
  }
  SetTimePerCell(state, batch);
}
BENCHMARK(BM_NumberCreateReleaseBatch)->Arg(1024);

void BM_PlainNewDelete(benchmark::State& state) {
  int64_t value = 1000;
  for (auto _ : state) {
    auto* cell = new PlainNumberCell{1, 2u << 28, value++};
    benchmark::DoNotOptimize(cell);
    delete cell;
  }
}
BENCHMARK(BM_PlainNewDelete);

void BM_PlainNewDeleteBatch(benchmark::State& state) {
  const size_t batch = static_cast<size_t>(state.range(0));
  std::vector<PlainNumberCell*> cells(batch);
  for (auto _ : state) {
    for (size_t i = 0; i < batch; ++i) cells[i] = new PlainNumberCell{1, 2u << 28, static_cast<int64_t>(i)};
    benchmark::ClobberMemory();
    for (size_t i = 0; i < batch; ++i) delete cells[i];
  }
  SetTimePerCell(state, batch);
}
BENCHMARK(BM_PlainNewDeleteBatch)->Arg(1024);

template <size_t N>
void BM_StringCreateRelease(benchmark::State& state, const char (&text)[N]) {
  for (auto _ : state) {
    ZnStringRef string;
    if (!ZnStringCreateWithNativeChars(text, N - 1, &string)) {
      state.SkipWithError("ZnStringCreateWithNativeChars failed");
      break;
    }
    benchmark::DoNotOptimize(string);
    ZnValueRelease(string);
  }
}
BENCHMARK_CAPTURE(BM_StringCreateRelease, short, kShortText);
BENCHMARK_CAPTURE(BM_StringCreateRelease, long, kLongText);

// UTF-16 units that all have native characters: the string comes out native.
void BM_StringCreateWithCharsRelease(benchmark::State& state) {
  ZnChar units[sizeof kShortText - 1];
  for (size_t i = 0; i < sizeof units / sizeof units[0]; ++i) units[i] = static_cast<ZnChar>(kShortText[i]);
  for (auto _ : state) {
    ZnStringRef string;
    if (!ZnStringCreateWithChars(units, sizeof units / sizeof units[0], &string)) {
      state.SkipWithError("ZnStringCreateWithChars failed");
      break;
    }
    benchmark::DoNotOptimize(string);
    ZnValueRelease(string);
  }
}
BENCHMARK(BM_StringCreateWithCharsRelease);

template <size_t N>
void BM_PlainStringNewDelete(benchmark::State& state, const char (&text)[N]) {
  for (auto _ : state) {
    auto* cell = new PlainStringCell{1, 4u << 28, N - 1, N, new char[N]};
    std::memcpy(cell->chars, text, N);
    benchmark::DoNotOptimize(cell);
    delete[] cell->chars;
    delete cell;
  }
}
BENCHMARK_CAPTURE(BM_PlainStringNewDelete, short, kShortText);
BENCHMARK_CAPTURE(BM_PlainStringNewDelete, long, kLongText);

}  // namespace
