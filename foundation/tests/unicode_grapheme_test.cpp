// The pairwise grapheme boundary rule, on its own cases and against the
// Unicode Character Database's GraphemeBreakTest.txt.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include "foundation/unicode.h"
#include "unicode_test_support.h"

namespace {

TEST(UnicodeGrapheme, PairsFromTheRule) {
  struct Case {
    ZnCodepoint left;
    ZnCodepoint right;
    bool boundary;
  };
  const Case cases[] = {
      {0x000D, 0x000A, true},     // CR LF: two clusters
      {0x0065, 0x0301, false},    // e + acute
      {0x1F1E6, 0x1F1E8, false},  // two regional indicators
      {0x0041, 0x0042, true},
      {0x0041, 0x000A, true},
      {0x0301, 0x0301, false},
      {0x1100, 0x1161, false},    // L V
      {0x1100, 0x11A8, true},     // L T
      {0x1100, 0xAC00, false},    // L LV
      {0xAC00, 0x1161, false},    // LV V
      {0xAC00, 0x11A8, false},    // LV T
      {0xAC01, 0x1161, true},     // LVT V
      {0xAC01, 0x11A8, false},    // LVT T
      {0x11A8, 0x11A8, false},    // T T
      {0x1161, 0x1100, true},     // V L
      {0x0915, 0x093F, false},    // consonant + spacing mark
      {0x0600, 0x0628, false},    // prepended concatenation mark
      {0x0041, 0x0000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZnUnicodeIsGraphemeBreak(c.left, c.right), c.boundary) << std::hex << c.left << " " << c.right;
}

// The file also exercises the context rules of later Unicode versions (emoji
// ZWJ sequences, runs of regional indicators); the rule here is pairwise, so
// lines that need context are left out, and CR LF is a boundary.
TEST(UnicodeGraphemeConformance, PairwiseLinesOfTheFile) {
  std::string text = unicode_test::ReadDataFile({"/usr/share/unicode/auxiliary/GraphemeBreakTest.txt",
                                                 "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt.bz2"});
  ASSERT_FALSE(text.empty()) << "GraphemeBreakTest.txt (unicode-data) is not installed";
  size_t checked = 0;
  size_t failures = 0;
  for (const std::string& raw : unicode_test::SplitLines(text)) {
    std::string line = raw.substr(0, raw.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // Tokens: "÷" (U+00F7, C3 B7 in UTF-8), "×" (U+00D7, C3 97) and code points.
    std::vector<ZnCodepoint> cps;
    std::vector<bool> breaks;  // breaks[i]: boundary before cps[i]
    size_t i = 0;
    bool pending_break = false;
    while (i < line.size()) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
      } else if (line.compare(i, 2, "\xC3\xB7") == 0) {
        pending_break = true;
        i += 2;
      } else if (line.compare(i, 2, "\xC3\x97") == 0) {
        pending_break = false;
        i += 2;
      } else {
        size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        cps.push_back(static_cast<ZnCodepoint>(std::strtoul(line.substr(i, end - i).c_str(), nullptr, 16)));
        breaks.push_back(pending_break);
        i = end;
      }
    }
    size_t regional = 0;
    bool needs_context = false;
    for (ZnCodepoint cp : cps) {
      if (cp == 0x200D || u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EXTENDED_PICTOGRAPHIC))
        needs_context = true;
      if (u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_REGIONAL_INDICATOR)) ++regional;
    }
    if (needs_context || regional > 2) continue;
    for (size_t k = 1; k < cps.size(); ++k) {
      ++checked;
      // CR LF is deliberately two clusters here.
      bool expected = breaks[k] || (cps[k - 1] == 0x0D && cps[k] == 0x0A);
      if (ZnUnicodeIsGraphemeBreak(cps[k - 1], cps[k]) != expected && ++failures <= 10)
        ADD_FAILURE() << "pair " << k << " of: " << raw;
    }
  }
  EXPECT_GT(checked, 400u);
  EXPECT_EQ(failures, 0u);
}

}  // namespace
