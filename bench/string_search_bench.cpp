// String search over 1 and 10 MB of text with needles of 1, 8 and 64
// characters, exact (option 0) and caseless (option 2), for native and
// UTF-16 strings, beside peers in the same run: memmem, strcasestr and
// std::search over the same bytes, std::search over the same UTF-16 units,
// ICU's u_strFindFirst, and ICU folding both texts before u_strFindFirst as
// the caseless peer. The only occurrence of the needle ends the text, so
// every iteration scans it all; the text is made of the needle's letters,
// so partial matches are frequent. Each benchmark reports MB/s (the
// counter "MB", a rate).
// main() comes from bench-main, which starts and stops the foundation.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_main.h"

namespace {

constexpr size_t kMegabyte = 1000 * 1000;

// Text of letters a-p and spaces (fixed seed), ending with the needle.
struct Corpus {
  std::string text;
  std::string needle;      // as searched: upper case for the caseless runs
  std::string lower_needle;
};

Corpus MakeCorpus(size_t megabytes, size_t needle_length, bool caseless) {
  std::mt19937 random(77);
  Corpus corpus;
  corpus.lower_needle.reserve(needle_length);
  for (size_t i = 0; i + 1 < needle_length; ++i) corpus.lower_needle.push_back(static_cast<char>('a' + random() % 16));
  // The last letter never occurs elsewhere.
  corpus.lower_needle.push_back('z');
  size_t length = megabytes * kMegabyte;
  corpus.text.reserve(length);
  while (corpus.text.size() + needle_length < length) {
    uint32_t r = random() % 20;
    corpus.text.push_back(r < 16 ? static_cast<char>('a' + r) : ' ');
  }
  corpus.text += corpus.lower_needle;
  corpus.needle = corpus.lower_needle;
  if (caseless) {
    for (char& c : corpus.needle) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return corpus;
}

std::u16string ToUnits(const std::string& text) { return std::u16string(text.begin(), text.end()); }

void Report(benchmark::State& state, size_t bytes) {
  state.counters["MB"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(bytes) /
                                                  static_cast<double>(kMegabyte),
                                              benchmark::Counter::kIsRate);
}

size_t Megabytes(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }
size_t NeedleLength(const benchmark::State& state) { return static_cast<size_t>(state.range(1)); }
uint32_t Option(const benchmark::State& state) { return static_cast<uint32_t>(state.range(2)); }

// ---------------------------------------------------------------------------
// The foundation.

void Search(benchmark::State& state, bool utf16) {
  uint32_t option = Option(state);
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), option >= 2);
  ZnStringRef text = nullptr;
  ZnStringRef needle = nullptr;
  bool made;
  if (utf16) {
    // One unit outside the native set keeps the text UTF-16.
    std::u16string units = u"\u4E00" + ToUnits(corpus.text);
    made = ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &text);
  } else {
    made = ZnStringCreateWithNativeChars(corpus.text.data(), static_cast<uint32_t>(corpus.text.size()), &text);
  }
  made = made && ZnStringCreateWithNativeChars(corpus.needle.data(), static_cast<uint32_t>(corpus.needle.size()),
                                               &needle);
  if (!made) {
    state.SkipWithError("string creation failed");
    ZnValueRelease(text);
    return;
  }
  uint32_t offset = 0;
  for (auto _ : state) {
    bool found = ZnStringFirstIndexOf(text, needle, 0, option, &offset);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(offset);
  }
  if (offset + corpus.needle.size() != ZnStringGetLength(text)) state.SkipWithError("needle not found at the end");
  Report(state, corpus.text.size());
  ZnValueRelease(needle);
  ZnValueRelease(text);
}

void BM_ZnSearchNative(benchmark::State& state) { Search(state, false); }
void BM_ZnSearchUTF16(benchmark::State& state) { Search(state, true); }

// ---------------------------------------------------------------------------
// Peers over native bytes.

void BM_PeerMemmem(benchmark::State& state) {
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), false);
  for (auto _ : state) {
    const void* hit = memmem(corpus.text.data(), corpus.text.size(), corpus.needle.data(), corpus.needle.size());
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

void BM_PeerStrcasestr(benchmark::State& state) {
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), true);
  for (auto _ : state) {
    const char* hit = strcasestr(corpus.text.c_str(), corpus.needle.c_str());
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

void BM_PeerStdSearch(benchmark::State& state) {
  bool caseless = Option(state) >= 2;
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), caseless);
  auto fold_equal = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  for (auto _ : state) {
    auto hit = caseless ? std::search(corpus.text.begin(), corpus.text.end(), corpus.needle.begin(),
                                      corpus.needle.end(), fold_equal)
                        : std::search(corpus.text.begin(), corpus.text.end(), corpus.needle.begin(),
                                      corpus.needle.end());
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

// ---------------------------------------------------------------------------
// Peers over UTF-16 units.

void BM_PeerStdSearchUTF16(benchmark::State& state) {
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), false);
  std::u16string text = ToUnits(corpus.text);
  std::u16string needle = ToUnits(corpus.needle);
  for (auto _ : state) {
    auto hit = std::search(text.begin(), text.end(), needle.begin(), needle.end());
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

void BM_PeerIcuFindFirst(benchmark::State& state) {
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), false);
  std::u16string text = ToUnits(corpus.text);
  std::u16string needle = ToUnits(corpus.needle);
  for (auto _ : state) {
    UChar* hit = u_strFindFirst(text.data(), static_cast<int32_t>(text.size()), needle.data(),
                                static_cast<int32_t>(needle.size()));
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

// Caseless: ICU folds both texts (into buffers made once), then finds.
void BM_PeerIcuFoldThenFind(benchmark::State& state) {
  Corpus corpus = MakeCorpus(Megabytes(state), NeedleLength(state), true);
  std::u16string text = ToUnits(corpus.text);
  std::u16string needle = ToUnits(corpus.needle);
  std::vector<UChar> folded_text(text.size() * 3 + 1);
  std::vector<UChar> folded_needle(needle.size() * 3 + 1);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t text_length = u_strFoldCase(folded_text.data(), static_cast<int32_t>(folded_text.size()), text.data(),
                                        static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    int32_t needle_length =
        u_strFoldCase(folded_needle.data(), static_cast<int32_t>(folded_needle.size()), needle.data(),
                      static_cast<int32_t>(needle.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
      state.SkipWithError("u_strFoldCase failed");
      break;
    }
    UChar* hit = u_strFindFirst(folded_text.data(), text_length, folded_needle.data(), needle_length);
    benchmark::DoNotOptimize(hit);
  }
  Report(state, corpus.text.size());
}

}  // namespace

// {megabytes, needle length, option}
BENCHMARK(BM_ZnSearchNative)->ArgsProduct({{1, 10}, {1, 8, 64}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerMemmem)->ArgsProduct({{1, 10}, {1, 8, 64}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStrcasestr)->ArgsProduct({{1, 10}, {1, 8, 64}, {2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStdSearch)->ArgsProduct({{1, 10}, {1, 8, 64}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZnSearchUTF16)->ArgsProduct({{1, 10}, {1, 8, 64}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStdSearchUTF16)->ArgsProduct({{1, 10}, {1, 8, 64}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerIcuFindFirst)->ArgsProduct({{1, 10}, {1, 8, 64}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerIcuFoldThenFind)->ArgsProduct({{1, 10}, {1, 8, 64}, {2}})->Unit(benchmark::kMillisecond);
