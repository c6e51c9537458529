// Name creation beside std::unordered_map<std::string, int> in the same run.
// Each iteration is one operation, so the reported time is per operation:
//   hit: the exact spelling exists; mixed case: another spelling of an
//   existing name (the name exists too, so only the group is walked);
//   lookup: the caseless key of a spelling that was never made a name;
//   miss: a new text is made a name and released again.
// The map peers do the same with std::string keys (the caseless one lowers
// the key first, as a caseless map has to).
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_main.h"

namespace {

constexpr size_t kWordCount = 4096;

std::string Word(size_t i) {
  char text[32];
  std::snprintf(text, sizeof(text), "handlerName%zu", i);
  return text;
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

ZnStringRef MakeString(const std::string& text) {
  ZnStringRef string = nullptr;
  ZnStringCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), &string);
  return string;
}

// Strings of the words and, held for the whole run, names of them and of
// their capitals spellings.
struct NameFixture {
  std::vector<ZnStringRef> words, capitals, lower, misses;
  std::vector<ZnNameRef> names;
  std::vector<std::string> word_texts, capitals_texts, miss_texts;

  NameFixture() {
    for (size_t i = 0; i < kWordCount; ++i) {
      word_texts.push_back(Word(i));
      capitals_texts.push_back(Capitals(Word(i)));
      miss_texts.push_back("missingName" + std::to_string(i));
      words.push_back(MakeString(word_texts.back()));
      capitals.push_back(MakeString(capitals_texts.back()));
      lower.push_back(MakeString(Lower(Word(i))));
      misses.push_back(MakeString(miss_texts.back()));
      ZnNameRef name = nullptr, upper = nullptr;
      ZnNameCreate(words.back(), &name);
      ZnNameCreate(capitals.back(), &upper);
      names.push_back(name);
      names.push_back(upper);
    }
  }
  ~NameFixture() {
    for (auto* list : {&words, &capitals, &lower, &misses})
      for (ZnValueRef value : *list) ZnValueRelease(value);
    for (ZnNameRef name : names) ZnValueRelease(name);
  }
};

NameFixture& Fixture() {
  // Made on first use, after the foundation has started.
  static NameFixture* fixture = new NameFixture;
  return *fixture;
}

std::unordered_map<std::string, int>& Map() {
  static auto* map = [] {
    auto* m = new std::unordered_map<std::string, int>;
    for (size_t i = 0; i < kWordCount; ++i) {
      (*m)[Word(i)] = static_cast<int>(i);
      (*m)[Lower(Word(i))] = static_cast<int>(i);
    }
    return m;
  }();
  return *map;
}

void BM_NameCreateHit(benchmark::State& state) {
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    ZnNameRef name;
    ZnNameCreate(f.words[i], &name);
    ZnValueRelease(name);
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_NameCreateHit);

void BM_NameCreateHitMixedCase(benchmark::State& state) {
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    ZnNameRef name;
    ZnNameCreate(f.capitals[i], &name);
    ZnValueRelease(name);
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_NameCreateHitMixedCase);

void BM_NameLookupCaseless(benchmark::State& state) {
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZnNameLookup(f.lower[i]));
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_NameLookupCaseless);

void BM_NameCreateMiss(benchmark::State& state) {
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    ZnNameRef name;
    ZnNameCreate(f.misses[i], &name);
    ZnValueRelease(name);
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_NameCreateMiss);

void BM_MapFindHit(benchmark::State& state) {
  auto& map = Map();
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(f.word_texts[i]));
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_MapFindHit);

void BM_MapFindCaseless(benchmark::State& state) {
  auto& map = Map();
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(Lower(f.capitals_texts[i])));
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_MapFindCaseless);

void BM_MapInsertEraseMiss(benchmark::State& state) {
  auto& map = Map();
  NameFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    auto inserted = map.emplace(f.miss_texts[i], 0);
    map.erase(inserted.first);
    i = (i + 1) % kWordCount;
  }
}
BENCHMARK(BM_MapInsertEraseMiss);

}  // namespace
