// Array store, fetch and remove of 10^6 name keys beside
// std::unordered_map<std::string, ZnValueRef> with the same keys, in the same
// run; then 10^6 indexes stored and fetched in rising order, and 10^6 short
// texts of 50,000 keys stored, as script loops give them. Each iteration
// handles all keys; "per_op" is the time per key (in seconds).
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_main.h"

namespace {

// Also the upper bound of the index loops, which cast it to int32_t; 1,000,000 fits.
constexpr size_t kKeyCount = 1000000;

// Call after the timed loop, when iterations() gives the number of rounds done. kIsRate divides
// the key count by the measured time and kInvert turns that over: 10 iterations in 0.5 s are 10^7
// keys, so 5e-8 s per key. Time spent paused does not count.
void SetTimePerOp(benchmark::State& state) {
  state.counters["per_op"] = benchmark::Counter(static_cast<double>(state.iterations() * kKeyCount),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The keys as names (held for the whole run) and as std::string.
struct Keys {
  // Both vectors hold the same text at the same position, so the array and map benchmarks visit
  // equal keys in equal order.
  std::vector<ZnNameRef> names;
  std::vector<std::string> texts;
  Keys() {
    names.reserve(kKeyCount);
    texts.reserve(kKeyCount);
    char text[32];
    for (size_t i = 0; i < kKeyCount; ++i) {
      // The longest text is "key999999", 9 characters, so nothing is cut off. The length excludes
      // the terminating zero and is passed on as it is.
      int length = std::snprintf(text, sizeof(text), "key%zu", i);
      texts.emplace_back(text, static_cast<size_t>(length));
      ZnNameRef name = nullptr;
      ZnNameCreateWithNativeChars(text, static_cast<uint32_t>(length), &name);
      names.push_back(name);
    }
  }
};

// Benchmarks that use these keys call this before their timed loop, so that making them is not
// measured.
Keys& TheKeys() {
  // Made on first use, after the foundation has started; kept to the end.
  static Keys* keys = new Keys;
  return *keys;
}

// The caller owns the array and ends it with ZnValueRelease.
ZnArrayRef FilledArray() {
  Keys& keys = TheKeys();
  ZnArrayRef array = nullptr;
  ZnArrayCreateMutable(&array);
  for (ZnNameRef name : keys.names) ZnArrayStoreValue(array, false, name, kZnTrue);
  return array;
}

// The map copies each text into its own key. No buckets are reserved, so it rehashes as it grows.
std::unordered_map<std::string, ZnValueRef> FilledMap() {
  std::unordered_map<std::string, ZnValueRef> map;
  for (const std::string& text : TheKeys().texts) map[text] = kZnTrue;
  return map;
}

// Each iteration starts from a new array, so every store adds a key instead of replacing a value.
// Creating and growing the array is part of the time.
void BM_ArrayStore(benchmark::State& state) {
  Keys& keys = TheKeys();
  for (auto _ : state) {
    ZnArrayRef array = nullptr;
    ZnArrayCreateMutable(&array);
    for (ZnNameRef name : keys.names) ZnArrayStoreValue(array, false, name, kZnTrue);
    // Freeing a million entries is not part of storing them.
    state.PauseTiming();
    ZnValueRelease(array);
    state.ResumeTiming();
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayStore)->Unit(benchmark::kMillisecond);

void BM_MapStore(benchmark::State& state) {
  Keys& keys = TheKeys();
  for (auto _ : state) {
    std::unordered_map<std::string, ZnValueRef> map;
    for (const std::string& text : keys.texts) map[text] = kZnTrue;
    state.PauseTiming();
    // The map's destructor runs after timing resumes. Clearing it here frees the entries while
    // paused and leaves little for the destructor to do.
    map.clear();
    state.ResumeTiming();
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_MapStore)->Unit(benchmark::kMillisecond);

void BM_ArrayFetch(benchmark::State& state) {
  Keys& keys = TheKeys();
  // Filled once, outside the timing; the fetches find every key in each iteration.
  ZnArrayRef array = FilledArray();
  for (auto _ : state) {
    for (ZnNameRef name : keys.names) {
      ZnValueRef value;
      // Keeps the compiler from treating the result of the fetch as unused, since the value is
      // never read.
      benchmark::DoNotOptimize(ZnArrayFetchValue(array, false, name, &value));
    }
  }
  ZnValueRelease(array);
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayFetch)->Unit(benchmark::kMillisecond);

// The same array and keys as BM_ArrayFetch; only the flag given to the fetch differs, so the two
// times show what it costs.
void BM_ArrayFetchCaseSensitive(benchmark::State& state) {
  Keys& keys = TheKeys();
  ZnArrayRef array = FilledArray();
  for (auto _ : state) {
    for (ZnNameRef name : keys.names) {
      ZnValueRef value;
      benchmark::DoNotOptimize(ZnArrayFetchValue(array, true, name, &value));
    }
  }
  ZnValueRelease(array);
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayFetchCaseSensitive)->Unit(benchmark::kMillisecond);

void BM_MapFetch(benchmark::State& state) {
  Keys& keys = TheKeys();
  auto map = FilledMap();
  for (auto _ : state) {
    // Each find hashes the text anew, as std::string keeps no hash.
    for (const std::string& text : keys.texts) benchmark::DoNotOptimize(map.find(text));
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_MapFetch)->Unit(benchmark::kMillisecond);

void BM_ArrayRemove(benchmark::State& state) {
  Keys& keys = TheKeys();
  for (auto _ : state) {
    state.PauseTiming();
    // Removing empties the array, so each iteration needs a full one, made and later released
    // while paused.
    ZnArrayRef array = FilledArray();
    state.ResumeTiming();
    for (ZnNameRef name : keys.names) ZnArrayRemoveValue(array, false, name);
    state.PauseTiming();
    ZnValueRelease(array);
    state.ResumeTiming();
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayRemove)->Unit(benchmark::kMillisecond);

void BM_MapRemove(benchmark::State& state) {
  Keys& keys = TheKeys();
  for (auto _ : state) {
    state.PauseTiming();
    auto map = FilledMap();
    state.ResumeTiming();
    // Erasing every key leaves the map empty, so its destructor, which runs with the timing on,
    // has no entries left to free.
    for (const std::string& text : keys.texts) map.erase(text);
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_MapRemove)->Unit(benchmark::kMillisecond);

// Indexes 1 to 10^6 stored in order, as "put x into a[i]" in a loop.
void BM_ArrayStoreIndexes(benchmark::State& state) {
  for (auto _ : state) {
    ZnArrayRef array = nullptr;
    ZnArrayCreateMutable(&array);
    // The cast keeps the comparison between signed numbers, matching the index type.
    for (int32_t i = 1; i <= static_cast<int32_t>(kKeyCount); ++i) ZnArrayStoreValueAtIndex(array, i, kZnTrue);
    state.PauseTiming();
    ZnValueRelease(array);
    state.ResumeTiming();
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayStoreIndexes)->Unit(benchmark::kMillisecond);

void BM_ArrayFetchIndexes(benchmark::State& state) {
  ZnArrayRef array = nullptr;
  ZnArrayCreateMutable(&array);
  // The fill is done before the loop, so only fetches of present indexes are timed.
  for (int32_t i = 1; i <= static_cast<int32_t>(kKeyCount); ++i) ZnArrayStoreValueAtIndex(array, i, kZnTrue);
  for (auto _ : state) {
    for (int32_t i = 1; i <= static_cast<int32_t>(kKeyCount); ++i) {
      ZnValueRef value;
      benchmark::DoNotOptimize(ZnArrayFetchValueAtIndex(array, i, &value));
    }
  }
  ZnValueRelease(array);
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayFetchIndexes)->Unit(benchmark::kMillisecond);

// "k0" to "k49999" stored as texts 10^6 times, as a loop counting into
// c["k" & (i mod 50000)] gives them.
void BM_ArrayStoreShortTexts(benchmark::State& state) {
  std::vector<std::string> texts;
  // The texts are built beforehand, so that making strings is not timed.
  for (size_t i = 0; i < 50000; ++i) texts.push_back(std::string("k").append(std::to_string(i)));
  for (auto _ : state) {
    ZnArrayRef array = nullptr;
    ZnArrayCreateMutable(&array);
    for (size_t i = 0; i < kKeyCount; ++i) {
      // In each iteration the first 50,000 stores add keys and the other 950,000 replace values: i
      // = 50,000 comes back to "k0", and each key is stored 20 times.
      const std::string& text = texts[i % texts.size()];
      ZnArrayStoreValueWithNativeChars(array, false, text.data(), static_cast<uint32_t>(text.size()), kZnTrue);
    }
    state.PauseTiming();
    ZnValueRelease(array);
    state.ResumeTiming();
  }
  SetTimePerOp(state);
}
BENCHMARK(BM_ArrayStoreShortTexts)->Unit(benchmark::kMillisecond);

}  // namespace
