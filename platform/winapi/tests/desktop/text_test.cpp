// Fonts over the tests' own pinned font set: faces and their stand-ins,
// sizes and metrics, widths beside HarfBuzz's own shaping tool, font lists,
// added font files and the system's fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "winapi/text.h"

// fontconfig drops the character sets of the faces it scans when a font
// file is added to the application's set; its frames have no frame
// pointers, so the leak is known by the library alone.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so.1\n"; }

namespace {

// The fonts of every test here are the pinned set, whatever the machine has.
class PinnedFonts : public testing::Environment {
 public:
  // Gtest runs the environments before the first test, so the variable is set before fontconfig
  // reads it to load its configuration. The last argument of 1 replaces a value the machine
  // already has.
  void SetUp() override { setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1); }
};
// The constant is there for its initializer, which registers the environment before main runs the
// tests. Gtest owns the object and deletes it.
const testing::Environment* const kPinnedFonts = testing::AddGlobalTestEnvironment(new PinnedFonts);

// Height follows the sign rule the tests check: below zero it is the em, above zero the whole
// cell. A weight of 0 leaves the choice open and comes out as 400.
LOGFONTW Request(const char16_t* face, LONG height, LONG weight = 0, BYTE italic = 0) {
  LOGFONTW logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = weight;
  logfont.lfItalic = italic;
  logfont.lfCharSet = DEFAULT_CHARSET;
  std::u16string name(face);
  // copy writes no terminator. It takes at most LF_FACESIZE - 1 units, so the zeros from the
  // braces end the name and fill its tail, which the memcmp in
  // AFontInUseIsNotFreedAndReportsItsRequest also needs.
  name.copy(logfont.lfFaceName, LF_FACESIZE - 1);
  return logfont;
}

// A memory context holding a font of the request.
class SelectedFont {
 public:
  // The members are initialized in the order they are declared, the context before the font. A
  // font that could not be made is reported and left unselected, and the test goes on.
  explicit SelectedFont(const LOGFONTW& logfont) : dc_(CreateCompatibleDC(nullptr)), font_(CreateFontIndirectW(&logfont)) {
    EXPECT_NE(font_, nullptr);
    if (font_ != nullptr) SelectObject(dc_, font_);
  }
  // The context must go first: a font still selected in a context is not freed, and DeleteObject
  // would answer false.
  ~SelectedFont() {
    DeleteDC(dc_);
    EXPECT_TRUE(DeleteObject(font_));
  }
  HDC dc() const { return dc_; }

  // GetTextFaceW answers the length without the terminator, so that count builds the string
  // exactly.
  std::u16string Face() const {
    char16_t face[LF_FACESIZE];
    const int length = GetTextFaceW(dc_, LF_FACESIZE, face);
    return std::u16string(face, length);
  }
  TEXTMETRICW Metrics() const {
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc_, &metrics));
    return metrics;
  }
  // The length goes along with the pointer, so the width covers exactly the units of the string.
  LONG Width(const std::u16string& text) const {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  }

 private:
  HDC dc_;
  HFONT font_;
};

// Runs a shell command and returns what it prints to standard output. If no pipe opens, the output
// is empty, which the caller sees as a wrong number of advances.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(("timeout 30 " + command).c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, read);
  // pclose gives the wait status, 0 only for a clean exit. A command stopped by timeout exits with
  // 124 and fails here too.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

// The advances that hb-shape prints for the text ("[g=0+7.123|...]").
std::vector<double> PeerAdvances(const std::string& font_file, int em_pixels, const std::string& text) {
  // With kerning and ligatures off, plain Latin text keeps one unadjusted advance per character.
  // The font size equals the em in pixels, so the advances are pixels as well. The text sits in
  // single quotes for the shell and must hold none itself.
  const std::string output = Run("hb-shape --font-size=" + std::to_string(em_pixels) +
                                 " --font-funcs=ot --features=-kern,-liga,-clig --no-glyph-names --no-clusters " +
                                 font_file + " '" + text + "'");
  std::vector<double> advances;
  // A plus sign stands before each advance, and glyph names, which might hold one, are turned off.
  // stod stops at the first character that is no part of the number, so "[3+7|5+6]" gives 7 and 6.
  for (size_t at = output.find('+'); at != std::string::npos; at = output.find('+', at + 1))
    advances.push_back(std::stod(output.substr(at + 1)));
  return advances;
}

TEST(FontTest, NegativeHeightIsTheEmAndMetricsComeFromTheWindowsAscentAndDescent) {
  SelectedFont font(Request(u"DejaVu Sans", -12));
  EXPECT_EQ(font.Face(), u"DejaVu Sans");
  const TEXTMETRICW metrics = font.Metrics();
  // 1901 and 483 of 2048 units at 12 pixels.
  EXPECT_EQ(metrics.tmAscent, 11);
  // 1901 * 12 / 2048 is 11.14 and 483 * 12 / 2048 is 2.83, which round to 11 and 3; the height is
  // the sum of the rounded values.
  EXPECT_EQ(metrics.tmDescent, 3);
  EXPECT_EQ(metrics.tmHeight, 14);
  // What the cell has beyond the em: 14 - 12.
  EXPECT_EQ(metrics.tmInternalLeading, 2);
  EXPECT_EQ(metrics.tmExternalLeading, 0);
  EXPECT_EQ(metrics.tmAveCharWidth, 6);
  EXPECT_NE(metrics.tmPitchAndFamily & TMPF_TRUETYPE, 0);
  EXPECT_NE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // set means variable pitch
}

TEST(FontTest, PositiveHeightIsTheCellHeight) {
  // 15 pixels for 1854 + 434 units: an em of 13.4 pixels.
  SelectedFont font(Request(u"Liberation Sans", 15));
  const TEXTMETRICW metrics = font.Metrics();
  EXPECT_EQ(metrics.tmHeight, 15);
  // The cell is shared out by the font's units: 15 * 1854 / 2288 is 12.15 and 15 * 434 / 2288 is
  // 2.85. The internal leading is 15 - 13.4, rounded to 2.
  EXPECT_EQ(metrics.tmAscent, 12);
  EXPECT_EQ(metrics.tmDescent, 3);
  EXPECT_EQ(metrics.tmInternalLeading, 2);
  EXPECT_EQ(metrics.tmAveCharWidth, 8);
}

TEST(FontTest, WindowsFacesStandOnTheirMetricTwins) {
  struct Case {
    const char16_t* face;
    const char16_t* twin;
  };
  for (const Case& c : {Case{u"Arial", u"Liberation Sans"}, Case{u"times new roman", u"Liberation Serif"},
                        Case{u"Courier New", u"Liberation Mono"}, Case{u"Tahoma", u"DejaVu Sans"},
                        Case{u"Lucida Console", u"DejaVu Sans Mono"}}) {
    SelectedFont windows(Request(c.face, -16));
    SelectedFont twin(Request(c.twin, -16));
    // A Windows face keeps the name it was requested by, down to the lower case of "times new
    // roman", while its height and widths are those of the twin.
    EXPECT_EQ(windows.Face(), c.face);
    EXPECT_EQ(windows.Metrics().tmHeight, twin.Metrics().tmHeight);
    EXPECT_EQ(windows.Width(u"The quick brown fox"), twin.Width(u"The quick brown fox"));
  }
}

TEST(FontTest, AMissingFaceNamesTheFontThatStandsInForIt) {
  // fontconfig always matches something; the face tells the caller it is
  // not what was asked for.
  for (const char16_t* face : {u"Helvetica", u"No Such Face", u""}) {
    // Unlike the Windows faces above, these names do not come back. The empty name is held to the
    // same rule, so it must yield a real face.
    SelectedFont font(Request(face, -12));
    EXPECT_NE(font.Face(), face);
    EXPECT_FALSE(font.Face().empty());
  }
}

TEST(FontTest, TheFaceIsCutToTheCallersRoom) {
  SelectedFont font(Request(u"Liberation Sans", -12));
  char16_t face[4] = {u'x', u'x', u'x', u'x'};
  // Room for four units is three letters and the terminator, and the answer leaves the terminator
  // out. The array starts full of x, so the string compared next ends properly only if a zero was
  // written.
  EXPECT_EQ(GetTextFaceW(font.dc(), 4, face), 3);
  EXPECT_EQ(std::u16string(face), u"Lib");
  // With no room nothing fits, not even a terminator, and the answer is 0.
  EXPECT_EQ(GetTextFaceW(font.dc(), 0, face), 0);
}

TEST(FontTest, BoldAndItalicRequestsGetTheirStyles) {
  SelectedFont plain(Request(u"DejaVu Sans", -24));
  SelectedFont bold(Request(u"DejaVu Sans", -24, FW_BOLD));
  SelectedFont italic(Request(u"DejaVu Sans", -24, 0, 1));
  EXPECT_EQ(bold.Metrics().tmWeight, 700);
  // The plain font was requested with weight 0, so this is the weight of the face that was found.
  EXPECT_EQ(plain.Metrics().tmWeight, 400);
  EXPECT_EQ(italic.Metrics().tmItalic, 1);
  EXPECT_GT(bold.Width(u"Wide words"), plain.Width(u"Wide words"));
}

TEST(FontTest, AFixedPitchFontAdvancesByWholePixels) {
  // 1229 of 2048 units at 20 pixels is 12.0.
  SelectedFont font(Request(u"Liberation Mono", -20));
  EXPECT_EQ(font.Width(u"a"), 12);
  // Seven advances of 12 make 84, with no fraction gathering along the text.
  EXPECT_EQ(font.Width(u"abcdefg"), 7 * 12);
  // The bit has the opposite sense to its name: clear means fixed pitch.
  EXPECT_EQ(font.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  SIZE size{};
  // Empty text is measured successfully: no width, but the full height of a line. A negative
  // count, below, is refused instead.
  EXPECT_TRUE(GetTextExtentPoint32W(font.dc(), u"", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, font.Metrics().tmHeight);
  EXPECT_FALSE(GetTextExtentPoint32W(font.dc(), u"a", -1, &size));
}

TEST(FontTest, WidthsStayWithinAPixelPerGlyphOfHarfBuzzsOwnShaping) {
  // Pairs such as "fi" and "AV" are where fonts form ligatures or kern, which PeerAdvances turns
  // off.
  const std::string text = "Kestrova measures fifty-two glyphs, AVAST!";
  struct Case {
    const char16_t* face;
    const char* file;
  };
  for (const Case& c : {Case{u"DejaVu Sans", "dejavu/DejaVuSans.ttf"},
                        Case{u"Liberation Sans", "liberation2/LiberationSans-Regular.ttf"},
                        Case{u"Liberation Mono", "liberation2/LiberationMono-Regular.ttf"}}) {
    for (int em : {9, 12, 24}) {
      const std::vector<double> peer = PeerAdvances(std::string(KESTROVA_TEST_FONT_FOLDER "/") + c.file, em, text);
      // The tolerance below counts glyphs, so there must be one advance for each of the 42
      // characters. Empty output from the tool also stops the test here.
      ASSERT_EQ(peer.size(), text.size());
      double peer_width = 0;
      for (double advance : peer) peer_width += advance;
      SelectedFont font(Request(c.face, -em));
      // The text is ASCII, so widening it char by char gives the right UTF-16.
      const LONG width = font.Width(std::u16string(text.begin(), text.end()));
      // The peer's advances may have fractions while the measured width is whole, so each glyph
      // may differ by up to a pixel, 42 in all. A failure is labelled with the face's first letter
      // and the em, such as D12.
      EXPECT_LE(std::abs(width - peer_width), static_cast<double>(peer.size())) << static_cast<char>(c.face[0]) << em;
    }
  }
}

TEST(FontTest, CharacterSpacingAddsUpToTheAdvance) {
  SelectedFont font(Request(u"DejaVu Sans", -24, 0, 1));
  ABCFLOAT widths[26];
  // Both ends of the range count, so a to z fills all 26 entries.
  ASSERT_TRUE(GetCharABCWidthsFloatW(font.dc(), 'a', 'z', widths));
  bool some_negative = false;
  for (int i = 0; i < 26; i++) {
    const char16_t c = static_cast<char16_t>('a' + i);
    // A is the space before the glyph, B its ink and C the space after; A and C may be negative,
    // yet the three still add up to the width of the letter measured alone.
    EXPECT_FLOAT_EQ(widths[i].abcfA + widths[i].abcfB + widths[i].abcfC, static_cast<float>(font.Width({c})));
    EXPECT_GT(widths[i].abcfB, 0);
    some_negative = some_negative || widths[i].abcfA < 0;
  }
  // The italic j starts left of its pen.
  EXPECT_TRUE(some_negative);
  EXPECT_FALSE(GetCharABCWidthsFloatW(font.dc(), 'z', 'a', widths));
}

// A new context here starts with no font selected, so both calls must fail rather than fall back
// to some default.
TEST(FontTest, TextWithoutAFontIsNotMeasured) {
  HDC dc = CreateCompatibleDC(nullptr);
  SIZE size{};
  TEXTMETRICW metrics{};
  EXPECT_FALSE(GetTextExtentPoint32W(dc, u"a", 1, &size));
  EXPECT_FALSE(GetTextMetricsW(dc, &metrics));
  DeleteDC(dc);
}

TEST(FontTest, AFontInUseIsNotFreedAndReportsItsRequest) {
  LOGFONTW request = Request(u"Arial", -13, FW_BOLD);
  HFONT font = CreateFontIndirectW(&request);
  HDC dc = CreateCompatibleDC(nullptr);
  // SelectObject answers the object it replaces, and a new context has no font to give back.
  EXPECT_EQ(SelectObject(dc, font), nullptr);
  // The refusal must leave the font usable: it is still described below, and freed once its
  // context is gone.
  EXPECT_FALSE(DeleteObject(font));
  LOGFONTW described{};
  // The answer is the number of bytes written.
  EXPECT_EQ(GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(LOGFONTW)));
  // Every byte is compared, so the font must describe itself as the request for Arial at -13, not
  // as the font standing in for it.
  EXPECT_EQ(std::memcmp(&described, &request, sizeof(LOGFONTW)), 0);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(font));
}

// stop_after is the number of faces after which Collect ends the listing. The count is at least 1
// when compared, so -1 lets the listing run to its end.
struct Listed {
  std::vector<std::u16string> faces;
  std::vector<DWORD> types;
  int stop_after = -1;
};

// Data carries the address of a Listed, which must outlive the enumeration. Returning 0 ends the
// listing, and EnumFontFamiliesExW passes the last value returned here on to its caller.
int Collect(const LOGFONTW* logfont, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto* listed = reinterpret_cast<Listed*>(data);
  listed->faces.emplace_back(logfont->lfFaceName);
  listed->types.push_back(type);
  return static_cast<int>(listed->faces.size()) == listed->stop_after ? 0 : 1;
}

// The comparison is exact, case included, so a face must be listed in the spelling the tests use.
bool Has(const std::vector<std::u16string>& faces, const std::u16string& face) {
  for (const auto& f : faces) {
    if (f == face) return true;
  }
  return false;
}

TEST(FontListTest, ListsTheInstalledFamiliesAndTheWindowsFacesOnThem) {
  // An empty face name asks for all families, while a name, as below, asks for the styles of that
  // one.
  LOGFONTW everything = Request(u"", 0);
  Listed listed;
  EXPECT_EQ(EnumFontFamiliesExW(nullptr, &everything, Collect, reinterpret_cast<LPARAM>(&listed), 0), 1);
  for (const char16_t* face : {u"DejaVu Sans", u"Liberation Sans", u"Liberation Mono", u"Arial", u"Courier New", u"Segoe UI"})
    EXPECT_TRUE(Has(listed.faces, face)) << std::string(face, face + std::char_traits<char16_t>::length(face));
  EXPECT_FALSE(Has(listed.faces, u"Helvetica"));

  LOGFONTW mono = Request(u"courier new", 0);
  Listed styles;
  EXPECT_EQ(EnumFontFamiliesExW(nullptr, &mono, Collect, reinterpret_cast<LPARAM>(&styles), 0), 1);
  EXPECT_EQ(styles.faces.size(), 4u);  // regular, bold, italic, bold italic
  for (DWORD type : styles.types) EXPECT_EQ(type, TRUETYPE_FONTTYPE);

  Listed stopped;
  // The second call of Collect returns 0, so two faces are gathered and the 0 comes back as the
  // result.
  stopped.stop_after = 2;
  EXPECT_EQ(EnumFontFamiliesExW(nullptr, &everything, Collect, reinterpret_cast<LPARAM>(&stopped), 0), 0);
  EXPECT_EQ(stopped.faces.size(), 2u);
}

TEST(FontListTest, AddsTheFontsOfAFile) {
  // The empty u"" literal joins with the macro's narrow literal and makes the whole path UTF-16.
  const std::u16string file = u"" KESTROVA_TEST_FONT_FOLDER "/dejavu/DejaVuSans.ttf";
  // The result counts the fonts added, so a missing file and a file that is no font both give 0.
  EXPECT_EQ(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 1);
  EXPECT_EQ(AddFontResourceExW(u"/no/such/font.ttf", FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(AddFontResourceExW(u"/etc/hostname", FR_PRIVATE, nullptr), 0);
}

TEST(FontListTest, TakesBackOnlyTheFilesItAdded) {
  const std::u16string sans = u"" KESTROVA_TEST_FONT_FOLDER "/dejavu/DejaVuSans.ttf";
  const std::u16string mono = u"" KESTROVA_TEST_FONT_FOLDER "/dejavu/DejaVuSansMono.ttf";
  // When the test above runs first in the same process, this file has been added already. The
  // checks below then need one removal to undo both additions.
  ASSERT_EQ(AddFontResourceExW(sans.c_str(), FR_PRIVATE, nullptr), 1);
  ASSERT_EQ(AddFontResourceExW(mono.c_str(), FR_PRIVATE, nullptr), 1);
  EXPECT_TRUE(RemoveFontResourceExW(sans.c_str(), FR_PRIVATE, nullptr));
  // Taken back once: a second time it is no longer there.
  EXPECT_FALSE(RemoveFontResourceExW(sans.c_str(), FR_PRIVATE, nullptr));
  EXPECT_FALSE(RemoveFontResourceExW(u"/etc/hostname", FR_PRIVATE, nullptr));
  // The file still added is still there to take back, and the faces of the
  // installed fonts are still listed.
  EXPECT_TRUE(RemoveFontResourceExW(mono.c_str(), FR_PRIVATE, nullptr));
  LOGFONTW everything = Request(u"", 0);
  Listed listed;
  EXPECT_EQ(EnumFontFamiliesExW(nullptr, &everything, Collect, reinterpret_cast<LPARAM>(&listed), 0), 1);
  EXPECT_FALSE(listed.faces.empty());
}

TEST(SystemFontTest, TheNonClientFontsAreDejaVuSansOfTwelvePixels) {
  // The shorter size is that of the structure without its last field, the four-byte
  // iPaddedBorderWidth, which older callers pass. Both sizes must give the same fonts.
  for (UINT size : {static_cast<UINT>(sizeof(NONCLIENTMETRICSW)), static_cast<UINT>(sizeof(NONCLIENTMETRICSW) - 4)}) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = size;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, size, &metrics, 0));
    for (const LOGFONTW* font : {&metrics.lfMessageFont, &metrics.lfMenuFont, &metrics.lfStatusFont}) {
      EXPECT_EQ(std::u16string(font->lfFaceName), u"DejaVu Sans");
      EXPECT_EQ(font->lfHeight, -12);
    }
  }
  NONCLIENTMETRICSW wrong{};
  // 100 matches neither accepted size, so the call is refused.
  wrong.cbSize = 100;
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 100, &wrong, 0));
}

}  // namespace
