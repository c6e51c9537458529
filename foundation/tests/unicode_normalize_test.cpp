// Normalisation to the four forms, folding, and the normalised comparison
// kernels, checked against the Unicode Character Database's own
// NormalizationTest.txt.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <array>
#include <string>

#include "foundation/unicode.h"
#include "foundation/value.h"
#include "unicode_test_support.h"

namespace {

using NormalizeFn = bool (*)(const ZnChar*, uint32_t, ZnChar**, uint32_t*);

std::string Hex(const std::u16string& text) {
  std::string out;
  char buffer[8];
  for (char16_t unit : text) {
    std::snprintf(buffer, sizeof(buffer), "%04X ", static_cast<unsigned>(unit));
    out += buffer;
  }
  return out;
}

std::u16string Apply(NormalizeFn fn, const std::u16string& text, bool* r_ok = nullptr) {
  ZnChar* chars = nullptr;
  uint32_t count = 0;
  bool ok = fn(text.data(), static_cast<uint32_t>(text.size()), &chars, &count);
  if (r_ok != nullptr) *r_ok = ok;
  if (!ok) return u"<failed>";
  std::u16string result(chars, count);
  ZnMemoryDeallocate(chars);
  return result;
}

TEST(UnicodeNormalize, FormsOfTheFiLigature) {
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFKD, u"\uFB01")), Hex(u"fi"));
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFKC, u"\uFB01")), Hex(u"fi"));
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFD, u"\uFB01")), Hex(u"\uFB01"));
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFC, u"\uFB01")), Hex(u"\uFB01"));
}

TEST(UnicodeNormalize, ComposesAndDecomposes) {
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFC, u"e\u0301")), Hex(u"\u00E9"));
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFD, u"\u00E9")), Hex(u"e\u0301"));
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFC, u"\U0010FFFF")), Hex(u"\U0010FFFF"));
}

TEST(UnicodeNormalize, EmptyTextAndTerminator) {
  bool ok = false;
  EXPECT_EQ(Hex(Apply(ZnUnicodeNormalizeNFC, u"", &ok)), Hex(u""));
  EXPECT_TRUE(ok);
  ZnChar* chars = nullptr;
  uint32_t count = 99;
  ASSERT_TRUE(ZnUnicodeNormalizeNFD(u"\u00C5", 1, &chars, &count));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(chars[2], 0);  // a NUL follows the result
  ZnMemoryDeallocate(chars);
}

TEST(UnicodeFold, SimpleUppercaseOfEachCodepoint) {
  struct Case {
    std::u16string in;
    std::u16string out;
  };
  const Case cases[] = {
      {u"abc", u"ABC"},
      {u"\u00DF", u"\u00DF"},             // sharp s has no simple upper case
      {u"\u00FF", u"\u0178"},             // y diaeresis
      {u"\U00010428", u"\U00010400"},     // Deseret, a surrogate pair
      {u"a\xD800z", u"A\xD800Z"},         // a lone surrogate passes through
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(Apply(ZnUnicodeFold, c.in)), Hex(c.out));
}

// ---------------------------------------------------------------------------
// The conformance file.

struct NormalizationLine {
  std::array<std::u16string, 5> columns;
  // Hangul jamo or syllables, or a combining character that counts as a
  // base character (so a chunk of the normalised comparison starts there).
  bool crosses_chunks = false;
  std::string text;
};

bool CrossesChunks(ZnCodepoint cp) {
  if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF))
    return true;
  return u_getCombiningClass(static_cast<UChar32>(cp)) != 0 &&
         u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_GRAPHEME_BASE);
}

std::vector<NormalizationLine> LoadNormalizationTest() {
  std::string text = unicode_test::ReadDataFile({"/usr/share/unicode/NormalizationTest.txt",
                                                 "/usr/share/unicode/NormalizationTest.txt.bz2"});
  std::vector<NormalizationLine> lines;
  for (const std::string& raw : unicode_test::SplitLines(text)) {
    if (raw.empty() || raw[0] == '#' || raw[0] == '@') continue;
    NormalizationLine line;
    line.text = raw;
    size_t start = 0;
    bool complete = true;
    for (size_t i = 0; i < 5; ++i) {
      size_t end = raw.find(';', start);
      if (end == std::string::npos) {
        complete = false;
        break;
      }
      std::vector<ZnCodepoint> cps = unicode_test::ParseCodepoints(raw.substr(start, end - start));
      for (ZnCodepoint cp : cps) line.crosses_chunks = line.crosses_chunks || CrossesChunks(cp);
      line.columns[i] = unicode_test::ToUTF16(cps);
      start = end + 1;
    }
    if (!complete) continue;
    lines.push_back(line);
  }
  return lines;
}

const std::vector<NormalizationLine>& NormalizationLines() {
  static const std::vector<NormalizationLine> lines = LoadNormalizationTest();
  return lines;
}

TEST(UnicodeNormalizeConformance, FourFormsMatchTheFile) {
  const std::vector<NormalizationLine>& lines = NormalizationLines();
  ASSERT_FALSE(lines.empty()) << "NormalizationTest.txt (unicode-data) is not installed";
  ASSERT_GT(lines.size(), 10000u);
  size_t failures = 0;
  for (const NormalizationLine& line : lines) {
    const auto& c = line.columns;
    for (size_t i = 0; i < 5; ++i) {
      // NFC: c2 for c1-c3, c4 for c4-c5; NFD: c3 and c5; NFKC: c4; NFKD: c5.
      const std::u16string& nfc = i < 3 ? c[1] : c[3];
      const std::u16string& nfd = i < 3 ? c[2] : c[4];
      bool ok = Apply(ZnUnicodeNormalizeNFC, c[i]) == nfc && Apply(ZnUnicodeNormalizeNFD, c[i]) == nfd &&
                Apply(ZnUnicodeNormalizeNFKC, c[i]) == c[3] && Apply(ZnUnicodeNormalizeNFKD, c[i]) == c[4];
      if (!ok && ++failures <= 10) ADD_FAILURE() << "column " << i + 1 << ": " << line.text;
    }
  }
  EXPECT_EQ(failures, 0u);
}

// The normalised comparison composes chunk by chunk (a base character and
// the marks after it), so lines are left out where a chunk would start in
// the middle of what normalisation treats as one unit: Hangul syllables
// (each jamo is a base character) and the few combining characters that
// are base characters too.
TEST(UnicodeNormalizeConformance, NormalisedComparisonFindsEquivalents) {
  const std::vector<NormalizationLine>& lines = NormalizationLines();
  ASSERT_FALSE(lines.empty()) << "NormalizationTest.txt (unicode-data) is not installed";
  size_t failures = 0;
  size_t checked = 0;
  for (const NormalizationLine& line : lines) {
    if (line.crosses_chunks) continue;
    const auto& c = line.columns;
    const std::pair<size_t, size_t> equivalent[] = {{0, 1}, {0, 2}, {1, 2}, {3, 4}};
    for (auto [x, y] : equivalent) {
      ++checked;
      int32_t forward = ZnUnicodeCompare(c[x].data(), static_cast<uint32_t>(c[x].size()), false, c[y].data(),
                                         static_cast<uint32_t>(c[y].size()), false, kZnStringOptionNormalized);
      uint32_t hx = ZnUnicodeHash(c[x].data(), static_cast<uint32_t>(c[x].size()), kZnStringOptionNormalized);
      uint32_t hy = ZnUnicodeHash(c[y].data(), static_cast<uint32_t>(c[y].size()), kZnStringOptionNormalized);
      uint32_t lx = 0, ly = 0;
      ZnUnicodeSharedSuffix(c[x].data(), static_cast<uint32_t>(c[x].size()), false, c[y].data(),
                            static_cast<uint32_t>(c[y].size()), false, kZnStringOptionNormalized, &lx, &ly);
      bool ok = forward == 0 && hx == hy && lx == c[x].size() && ly == c[y].size();
      if (!ok && ++failures <= 10)
        ADD_FAILURE() << "columns " << x + 1 << "/" << y + 1 << " compare " << forward << ": " << line.text;
    }
  }
  EXPECT_GT(checked, 25000u);
  EXPECT_EQ(failures, 0u);
}

}  // namespace
