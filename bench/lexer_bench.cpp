// The script lexer over a generated script of 10,000 lines: handlers with
// commands, expressions, quoted strings, numbers, comments and continued
// lines. One run reads every token (ZnScriptCursor::NextTokenAcrossLines);
// another also looks every word up in the factor table, as the expression
// parser does. Each reports MB/s of script text (the counter "MB", a rate:
// one byte per character of the native text).
// main() comes from bench-main, which starts and stops the foundation.
#include <random>
#include <string>

#include "bench_main.h"
#include "script/keyword_tables.h"
#include "script/script_cursor.h"

namespace {

constexpr int kLines = 10000;

std::string MakeScript() {
  static const char* const kLinesOfBody[] = {
      "  put the length of tText + 12 into tCount -- how many",
      "  if tCount > 3.5e2 and char 1 of tText is \"a\" then beep",
      "  repeat with i = 1 to the number of lines of tList",
      "    add item i of line 2 of field \"Results\" to tSum # running total",
      "  end repeat",
      "  set the itemdelimiter to comma",
      "  put \"alpha, beta\" & quote & space & 0x1F into tLabel",
      "  put tValue * (2 - tOther) / 7 \\",
      "        + round(tTotal, 2) into tAnswer",
      "  /* a block comment */ get max(1, 2, 3)",
      "  answer \"Done: \" && tAnswer with \"OK\"",
  };
  std::mt19937 random(5);
  std::string script;
  int line = 0;
  int handler = 0;
  while (line < kLines) {
    script += "on handler" + std::to_string(handler++) + " pFirst, pSecond\n";
    ++line;
    for (int i = 0; i < 20 && line < kLines - 1; ++i, ++line) {
      script += kLinesOfBody[random() % (sizeof kLinesOfBody / sizeof kLinesOfBody[0])];
      script += '\n';
    }
    script += "end handler\n";
    ++line;
  }
  return script;
}

void Report(benchmark::State& state, size_t bytes) {
  state.counters["MB"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(bytes) /
                                                (1000.0 * 1000.0),
                                            benchmark::Counter::kIsRate);
}

void BM_LexerTokens(benchmark::State& state) {
  std::string script = MakeScript();
  ZnStringRef text;
  if (!ZnStringCreateWithNativeChars(script.data(), static_cast<uint32_t>(script.size()), &text)) {
    state.SkipWithError("no text");
    return;
  }
  uint64_t tokens = 0;
  for (auto _ : state) {
    ZnScriptCursor cursor(nullptr, nullptr, text);
    uint32_t type;
    while (cursor.NextTokenAcrossLines(&type) == kZnParseNormal) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.counters["tokens"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
  Report(state, script.size());
  ZnValueRelease(text);
}

void BM_LexerTokensAndKeywords(benchmark::State& state) {
  std::string script = MakeScript();
  ZnStringRef text;
  if (!ZnStringCreateWithNativeChars(script.data(), static_cast<uint32_t>(script.size()), &text)) {
    state.SkipWithError("no text");
    return;
  }
  uint64_t found = 0;
  for (auto _ : state) {
    ZnScriptCursor cursor(nullptr, nullptr, text);
    uint32_t type;
    while (cursor.NextTokenAcrossLines(&type) == kZnParseNormal) {
      const ZnKeywordEntry* entry;
      if (type == kZnTokenWord && cursor.LookupKeyword(kZnKeywordTableFactor, &entry) == kZnParseNormal) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  Report(state, script.size());
  ZnValueRelease(text);
}

}  // namespace

BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LexerTokensAndKeywords)->Unit(benchmark::kMillisecond);
