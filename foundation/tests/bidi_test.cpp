// Bidirectional levels: the first strong character, the explicit rules with
// their overflow counters, the weak, neutral and implicit rules, and a check
// against the Unicode conformance data where these rules apply.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/foundation.h"
#include "test_values.h"

namespace {

std::vector<uint8_t> Levels(ZnStringRef string, int32_t base_level) {
  uint8_t* levels = nullptr;
  uint32_t count = 0;
  EXPECT_TRUE(ZnStringComputeBidiLevels(string, base_level, &levels, &count));
  std::vector<uint8_t> result(levels, levels + count);
  EXPECT_EQ(count, ZnStringGetLength(string));
  ZnMemoryDeallocate(levels);
  return result;
}

std::vector<uint8_t> Levels(const std::u16string& units, int32_t base_level) {
  Held string(MakeUnicodeString(units));
  return Levels(string.get(), base_level);
}

std::string Show(const std::vector<uint8_t>& levels) {
  std::string text;
  for (uint8_t level : levels) text += std::to_string(level) + " ";
  return text;
}

TEST(BidiTest, FirstStrongCharacter) {
  const struct {
    std::u16string text;
    uint32_t start;
    bool rtl;
  } cases[] = {
      {u"  a\u05D0", 0, false},
      {u"1 \u05D0a", 0, true},
      {u"12\u0627", 0, true},             // AL
      {u"\U00010900x", 0, true},          // R outside the BMP
      {u"\u2067\u05D0\u2069a", 0, false}, // an isolate's content is skipped
      {u"\u2066\u05D0", 0, false},        // an isolate left open hides the rest
      {u"\u2068\u05D0", 0, true},         // FSI does not open a level of depth
      {u"\u2069\u05D0", 0, true},         // a PDI with nothing open changes nothing
      {u"a\u05D0", 1, true},
      {u"a\u05D0", 2, false},
      {u"a\u05D0", 90, false},
      {u"", 0, false},
      {u"123 !?", 0, false},
  };
  for (const auto& c : cases) {
    Held string(MakeUnicodeString(c.text));
    EXPECT_EQ(ZnStringIsFirstStrongRightToLeft(string.get(), c.start), c.rtl)
        << "case " << (&c - cases) << " from " << c.start;
  }
  Held native(MakeString("abc"));
  EXPECT_FALSE(ZnStringIsFirstStrongRightToLeft(native.get(), 0));
}

TEST(BidiTest, ResolvedLevels) {
  const struct {
    std::u16string text;
    int32_t base;
    std::vector<uint8_t> levels;
  } cases[] = {
      {u"abc", -1, {0, 0, 0}},
      {u"\u05D0\u05D1\u05D2", -1, {1, 1, 1}},
      {u"\u05D0\u05D1\u05D2", 0, {1, 1, 1}},
      {u"abc", 1, {2, 2, 2}},
      // Digits after Arabic letters are Arabic numbers.
      {u"\u0627\u0628 12", 0, {1, 1, 1, 2, 2}},
      {u"\u0627\u0628 12", -1, {1, 1, 1, 2, 2}},
      // European digits after Hebrew stay European: level 2 either way.
      {u"\u05D0 12", 0, {1, 1, 2, 2}},
      {u"a 12", 0, {0, 0, 0, 0}},
      // An embedding in a right-to-left paragraph; back to 1 after the PDF.
      {u"\u05D0\u202B\u05D1\u202C\u05D2", 1, {1, 3, 3, 1, 1}},
      {u"a\u202Bb\u202Cc", 0, {0, 1, 2, 0, 0}},
      // Overrides change the class of what they hold.
      {u"\u202D\u05D0\u05D1\u202C", 1, {2, 2, 2, 1}},
      {u"\u202Eab\u202C", 0, {1, 1, 1, 0}},
      // An isolate: initiator and PDI keep the outer level.
      {u"a\u2067\u05D0\u2069b", 0, {0, 0, 1, 0, 0}},
      {u"a\u2067\u05D0\u2069\u2069b", 0, {0, 0, 1, 0, 0, 0}},
      {u"\u2068\u05D0\u2069", 0, {0, 1, 0}},
      {u"\u2068a\u2069", 0, {0, 2, 0}},
      // A PDF cannot close an isolate.
      {u"\u2067\u05D0\u202C\u05D1\u2069", 0, {0, 1, 1, 1, 0}},
      // A European terminator before digits takes their class; between
      // letters, or away from the digits, it does not.
      {u"\u05D0$1", 1, {1, 2, 2}},
      {u"\u05D01$", 1, {1, 2, 2}},
      {u"\u05D0$\u05D1", 1, {1, 1, 1}},
      {u"\u05D0$ 1", 1, {1, 1, 1, 2}},
      // One separator between numbers of one kind joins them; two do not.
      {u"1,2", 1, {2, 2, 2}},
      {u"1+2", 1, {2, 2, 2}},
      {u"1,,2", 1, {2, 1, 1, 2}},
      {u"\u0661,\u0662", 0, {2, 2, 2}},
      {u"\u0661+\u0662", 0, {2, 1, 2}},
      // BN units are skipped (a zero-width space between digit and comma)
      // and keep the embedding level.
      {u"1\u200B,\u200B2", 1, {2, 1, 2, 1, 2}},
      // A non-spacing mark takes the class before it: R after Hebrew; ON
      // after an isolate initiator.
      {u"a\u05D0\u0301", 0, {0, 1, 1}},
      {u"\u05D0\u2066\u0301\u2069", 1, {1, 1, 2, 1}},
      // Neutrals between different directions take the embedding's.
      {u"a \u05D0", 0, {0, 0, 1}},
      {u"a \u05D0", 1, {2, 1, 1}},
      // A paragraph separator keeps level 0.
      {u"a\u2029b", 0, {0, 0, 0}},
      {u"", 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show(Levels(c.text, c.base)), Show(c.levels)) << "case " << (&c - cases);
}

TEST(BidiTest, NativeText) {
  Held native(MakeString("Hello, world 42!"));
  EXPECT_EQ(Show(Levels(native.get(), -1)), Show(std::vector<uint8_t>(16, 0)));
  EXPECT_TRUE(ZnStringIsNative(native.get()));
  // In a right-to-left paragraph: letters, digits after them and the
  // neutrals between them go to 2; the final "!" takes the paragraph's R.
  EXPECT_EQ(Show(Levels(native.get(), 1)), "2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 1 ");
}

TEST(BidiTest, EmptyString) {
  Held empty(MakeString(""));
  uint8_t* levels = nullptr;
  uint32_t count = 99;
  ASSERT_TRUE(ZnStringComputeBidiLevels(empty.get(), -1, &levels, &count));
  EXPECT_EQ(count, 0u);
  EXPECT_NE(levels, nullptr);
  ZnMemoryDeallocate(levels);
}

// Nested embeddings alternating RLE and LRE from level 0 climb by one; the
// 126th overflows, and the PDFs first cancel the overflow, then pop.
TEST(BidiTest, DeepNestingOverflows) {
  std::u16string text;
  for (int i = 0; i < 126; ++i) text += (i % 2 == 0) ? u'\u202B' : u'\u202A';
  text += u"a\u202Cb\u202Cc";
  std::vector<uint8_t> levels = Levels(text, 0);
  ASSERT_EQ(levels.size(), 131u);
  for (int i = 0; i < 125; ++i) EXPECT_EQ(levels[i], i + 1) << "initiator " << i + 1;
  EXPECT_EQ(levels[125], 125);  // the 126th: overflow, no new level
  EXPECT_EQ(levels[126], 126);  // a: L at odd level 125
  EXPECT_EQ(levels[127], 125);  // the first PDF cancels the overflow
  EXPECT_EQ(levels[128], 126);  // b still at 125
  EXPECT_EQ(levels[129], 124);  // the second PDF pops
  EXPECT_EQ(levels[130], 124);  // c: L at even level 124
}

// Same-parity pushes climb by two; no explicit level passes 125.
TEST(BidiTest, NoLevelPassesTheMaximumDepth) {
  std::u16string text(64, u'\u202B');
  text += u"\u05D0";
  std::vector<uint8_t> levels = Levels(text, 0);
  ASSERT_EQ(levels.size(), 65u);
  EXPECT_EQ(levels[62], 125);
  EXPECT_EQ(levels[63], 125);  // the 64th RLE overflows
  EXPECT_EQ(levels[64], 125);  // R at odd level

  // From a right-to-left paragraph, alternating pushes reach 125 after 124.
  std::u16string alternating;
  for (int i = 0; i < 125; ++i) alternating += (i % 2 == 0) ? u'\u202A' : u'\u202B';
  alternating += u"\u2067\u05D0\u2069";
  levels = Levels(alternating, 1);
  ASSERT_EQ(levels.size(), 128u);
  EXPECT_EQ(levels[123], 125);
  EXPECT_EQ(levels[124], 125);  // the 125th push would reach 126
  // An isolate that cannot be pushed overflows too; its PDI then only
  // cancels that overflow.
  EXPECT_EQ(levels[125], 125);
  EXPECT_EQ(levels[126], 125);
  EXPECT_EQ(levels[127], 125);
  for (uint8_t level : levels) EXPECT_LE(level, 126);
}

// Isolates overflow on their own counter: PDIs of overflowed isolates are
// matched first, and embeddings inside an overflowed isolate are ignored.
TEST(BidiTest, OverflowedIsolatesAreMatchedFirst) {
  std::u16string text;
  for (int i = 0; i < 125; ++i) text += (i % 2 == 0) ? u'\u2067' : u'\u2066';
  // Two initiators overflow; an RLE inside them does not count; then three
  // PDIs: two cancel the overflow, the third closes the 125th isolate.
  text += u"\u2067\u2066\u202Bx\u202C\u2069\u2069\u2069y";
  std::vector<uint8_t> levels = Levels(text, 0);
  ASSERT_EQ(levels.size(), 134u);
  EXPECT_EQ(levels[124], 124);  // the 125th initiator sits at the level before it
  // Inside: the two overflowed initiators, the ignored RLE and PDF, x, and
  // the two PDIs that cancel the overflow all stay at explicit level 125.
  for (int i = 125; i <= 131; ++i) EXPECT_TRUE(levels[i] == 125 || levels[i] == 126) << i;
  EXPECT_EQ(levels[128], 126);  // x: L at odd level 125
  EXPECT_EQ(levels[132], 124);  // the third PDI closes the 125th isolate
  EXPECT_EQ(levels[133], 124);  // y: L at even level 124
}

// ---------------------------------------------------------------------------
// Conformance data.
//
// The levels resolved here stop after the implicit rules, with one
// sequence per level run and no bracket pairs, while the Unicode test data
// gives final levels (after the line rules) and leaves out the units that
// the algorithm removes. The data is therefore filtered to what these rules
// cover:
// - a case with a paired bracket (the bracket-pair rule) or an isolate
//   control (the data's isolating run sequences join the text on both
//   sides of an isolate, which runs per level run do not) is left out;
// - a case where removed units stand between two kept units is left out:
//   the algorithm joins the kept units into one run when their explicit
//   levels agree, while here the removed units (kept as BN with their
//   embedding level) can break it, and the data does not give explicit
//   levels to tell the two apart;
// - within a case, units marked x are not compared (they are removed by the
//   algorithm), nor the units that the line rule resets to the paragraph
//   level: segment and paragraph separators and the white space (and
//   removed units) before them or at the end of the line.

// Opens a Unicode test data file, plain or compressed.
FILE* OpenUnicodeData(const char* name, bool* r_pipe) {
  const char* folders[] = {"/usr/share/unicode/", "/usr/share/unicode-data/"};
  for (const char* folder : folders) {
    std::string path = std::string(folder) + name;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
      *r_pipe = false;
      return file;
    }
  }
  for (const char* folder : folders) {
    std::string path = std::string(folder) + name + ".bz2";
    if (FILE* probe = std::fopen(path.c_str(), "r")) {
      std::fclose(probe);
      std::string command = "bzcat '" + path + "'";
      if (FILE* pipe = popen(command.c_str(), "r")) {
        *r_pipe = true;
        return pipe;
      }
    }
  }
  return nullptr;
}

void CloseUnicodeData(FILE* file, bool is_pipe) {
  if (is_pipe)
    pclose(file);
  else
    std::fclose(file);
}

// Fields separated by the separator; views into the text.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// Space- or tab-separated tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// Expected levels: a number, or -1 for x (a removed unit).
std::vector<int32_t> ExpectedLevels(std::string_view text) {
  std::vector<int32_t> levels;
  for (std::string_view token : Tokens(text)) levels.push_back(token == "x" ? -1 : std::atoi(std::string(token).c_str()));
  return levels;
}

// Reads one line (without its line end) into the buffer; false at the end.
bool ReadLine(FILE* file, std::string* r_line) {
  r_line->clear();
  char buffer[4096];
  bool any = false;
  while (std::fgets(buffer, sizeof buffer, file)) {
    any = true;
    *r_line += buffer;
    if (r_line->back() == '\n') break;
  }
  while (!r_line->empty() && (r_line->back() == '\n' || r_line->back() == '\r')) r_line->pop_back();
  return any;
}

// One test case: code points with their classes, the paragraph direction
// (0, 1, or 2 for automatic) and the expected levels.
struct ConformanceCase {
  std::vector<uint32_t> cps;
  std::vector<int32_t> classes;
  int32_t direction = 0;
  std::vector<int32_t> expected;
};

enum class Outcome { kSkipped, kPassed, kFailed };

Outcome CheckCase(const ConformanceCase& c, std::string* r_got) {
  size_t n = c.cps.size();
  if (c.expected.size() != n || c.classes.size() != n) return Outcome::kSkipped;
  for (size_t i = 0; i < n; ++i) {
    if (c.classes[i] >= kZnBidiClassFSI && c.classes[i] <= kZnBidiClassPDI) return Outcome::kSkipped;
    if (u_getIntPropertyValue(c.cps[i], UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE) return Outcome::kSkipped;
  }
  size_t last_kept = n;
  for (size_t i = 0; i < n; ++i) {
    if (c.expected[i] < 0) continue;
    if (last_kept != n && last_kept + 1 < i) return Outcome::kSkipped;
    last_kept = i;
  }
  std::vector<bool> compare(n, true);
  bool trailing = true;
  for (size_t i = n; i-- > 0;) {
    int32_t cls = c.classes[i];
    bool removed = c.expected[i] < 0;
    if (cls == kZnBidiClassS || cls == kZnBidiClassB) {
      compare[i] = false;
      trailing = true;
    } else if (trailing && (cls == kZnBidiClassWS || removed)) {
      compare[i] = false;
    } else {
      trailing = false;
    }
    if (removed) compare[i] = false;
  }
  std::u16string units;
  std::vector<size_t> first_unit;
  for (uint32_t cp : c.cps) {
    first_unit.push_back(units.size());
    if (cp > 0xFFFF) {
      units += static_cast<char16_t>(0xD7C0 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
  }
  std::vector<uint8_t> levels = Levels(units, c.direction == 2 ? kZnBidiLevelAutomatic : c.direction);
  for (size_t i = 0; i < n; ++i) {
    if (compare[i] && levels[first_unit[i]] != c.expected[i]) {
      *r_got = Show(levels);
      return Outcome::kFailed;
    }
  }
  return Outcome::kPassed;
}

TEST(BidiTest, CharacterConformanceData) {
  bool is_pipe = false;
  FILE* file = OpenUnicodeData("BidiCharacterTest.txt", &is_pipe);
  ASSERT_NE(file, nullptr) << "BidiCharacterTest.txt (unicode-data) is not installed";
  uint32_t checked = 0;
  uint32_t failed = 0;
  std::string line;
  while (ReadLine(file, &line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string_view> fields = SplitFields(line, ';');
    if (fields.size() < 4) continue;
    ConformanceCase c;
    bool bracket = false;
    for (std::string_view hex : Tokens(fields[0])) {
      uint32_t cp = static_cast<uint32_t>(std::strtoul(std::string(hex).c_str(), nullptr, 16));
      // Cases with brackets are left out (see CheckCase); most of the
      // file's are, so they are dropped before going on.
      if (u_getIntPropertyValue(cp, UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE) {
        bracket = true;
        break;
      }
      c.cps.push_back(cp);
      c.classes.push_back(ZnUnicodeGetIntegerProperty(cp, kZnUnicodePropertyBidiClass));
    }
    if (bracket) continue;
    c.direction = std::atoi(std::string(fields[1]).c_str());
    c.expected = ExpectedLevels(fields[3]);
    std::string got;
    Outcome outcome = CheckCase(c, &got);
    if (outcome == Outcome::kSkipped) continue;
    ++checked;
    if (outcome == Outcome::kFailed && ++failed <= 20) ADD_FAILURE() << line << "\n  got " << got;
  }
  CloseUnicodeData(file, is_pipe);
  // Nearly every case of this file holds a bracket pair or an isolate; a
  // handful remain (the class data below covers the rest).
  EXPECT_GT(checked, 5u);
  EXPECT_EQ(failed, 0u) << "of " << checked;
}

// The class-based data: each class stands for one code point of it (none
// of them a bracket).
TEST(BidiTest, ClassConformanceData) {
  bool is_pipe = false;
  FILE* file = OpenUnicodeData("BidiTest.txt", &is_pipe);
  ASSERT_NE(file, nullptr) << "BidiTest.txt (unicode-data) is not installed";
  // In class order, so that the index is the class.
  const struct {
    std::string_view name;
    uint32_t cp;
  } kSamples[] = {
      {"L", 0x0061},   {"R", 0x05D0},   {"EN", 0x0031},  {"ES", 0x002B},  {"ET", 0x0024},  {"AN", 0x0661},
      {"CS", 0x002C},  {"B", 0x2029},   {"S", 0x0009},   {"WS", 0x0020},  {"ON", 0x0021},  {"LRE", 0x202A},
      {"LRO", 0x202D}, {"AL", 0x0627},  {"RLE", 0x202B}, {"RLO", 0x202E}, {"PDF", 0x202C}, {"NSM", 0x0300},
      {"BN", 0x00AD},  {"FSI", 0x2068}, {"LRI", 0x2066}, {"RLI", 0x2067}, {"PDI", 0x2069},
  };
  for (const auto& sample : kSamples)
    ASSERT_EQ(ZnUnicodeGetIntegerProperty(sample.cp, kZnUnicodePropertyBidiClass), &sample - kSamples)
        << sample.name;
  std::vector<int32_t> expected;
  uint32_t checked = 0;
  uint32_t failed = 0;
  std::string line;
  while (ReadLine(file, &line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("@Levels:", 0) == 0) {
      expected = ExpectedLevels(std::string_view(line).substr(8));
      continue;
    }
    if (line[0] == '@') continue;
    // Cases with isolates are left out (see CheckCase); most of the file's
    // are, so they are dropped before parsing.
    if (line.find("LRI") != std::string::npos || line.find("RLI") != std::string::npos ||
        line.find("FSI") != std::string::npos || line.find("PDI") != std::string::npos)
      continue;
    std::vector<std::string_view> fields = SplitFields(line, ';');
    if (fields.size() < 2) continue;
    ConformanceCase c;
    bool known = true;
    for (std::string_view name : Tokens(fields[0])) {
      size_t k = 0;
      while (k < std::size(kSamples) && name != kSamples[k].name) ++k;
      if (k == std::size(kSamples)) {
        known = false;
        break;
      }
      c.cps.push_back(kSamples[k].cp);
      c.classes.push_back(static_cast<int32_t>(k));
    }
    if (!known) continue;
    c.expected = expected;
    // Bit 0: automatic, bit 1: left to right, bit 2: right to left.
    uint32_t bits = static_cast<uint32_t>(std::strtoul(std::string(fields[1]).c_str(), nullptr, 10));
    const int32_t directions[] = {2, 0, 1};
    for (uint32_t bit = 0; bit < 3; ++bit) {
      if ((bits & (1u << bit)) == 0) continue;
      c.direction = directions[bit];
      std::string got;
      Outcome outcome = CheckCase(c, &got);
      if (outcome == Outcome::kSkipped) continue;
      ++checked;
      if (outcome == Outcome::kFailed && ++failed <= 20)
        ADD_FAILURE() << line << " (direction " << c.direction << ")\n  got " << got;
    }
  }
  CloseUnicodeData(file, is_pipe);
  EXPECT_GT(checked, 10000u);
  EXPECT_EQ(failed, 0u) << "of " << checked;
  RecordProperty("CasesChecked", std::to_string(checked));
}

}  // namespace
