// The engine's fonts over the tests' pinned font set: heights from sizes,
// the table's matching (case, printer flag, size 0), special names,
// substitutions, the comma cut, styles, metrics, the font lists and the
// themed controls' fonts, and nothing at all without a user interface.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "windows/win32_fonts.h"

namespace {

// The setup of a global environment runs before the first test, so the variable is in place before
// a test asks for a font. Otherwise the faces and metrics would depend on the fonts of the
// machine.
class PinnedFonts : public testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1); }
};
// The initializer registers the environment before main runs the tests. googletest owns the object
// and deletes it, so nothing here does.
const testing::Environment* const kPinnedFonts = testing::AddGlobalTestEnvironment(new PinnedFonts);

std::u16string Text(ZnStringRef string) {
  std::u16string text(ZnStringGetLength(string), u'\0');
  // An empty string is not asked for its characters.
  if (!text.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(text.size()), text.data());
  return text;
}

// Gives the items as one text with a line break between them. The copied string is released here,
// while the list stays with the caller.
std::u16string ListText(ZnListRef list) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnListCopyAsString(list, &string));
  std::u16string text = Text(string);
  ZnValueRelease(string);
  return text;
}

class Win32FontTest : public ::testing::Test {
 protected:
  // Each test gets a new, empty table, which the checks of its count and of its first entry rely
  // on.
  void SetUp() override { ASSERT_TRUE(ZnWin32FontTableCreate(&table_)); }
  void TearDown() override { ZnWin32FontTableDestroy(table_); }

  ZnWin32PlatformFont* Get(const char* name, uint16_t size, uint16_t style = 0, uint8_t printer = 0) {
    return ZnWin32FontTableGetFont(table_, ZnNAME(name), size, style, printer);
  }
  // Gives the face and values that were asked of GDI. ActualFace below tells what GDI chose for
  // them, and the two can differ when a face is missing.
  static LOGFONTW Request(const ZnWin32PlatformFont* font) {
    LOGFONTW logfont{};
    EXPECT_TRUE(ZnWin32FontTableGetRequest(font, &logfont));
    return logfont;
  }
  // The face GDI made the font with.
  static std::u16string ActualFace(const ZnWin32PlatformFont* font) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font->font);
    char16_t face[LF_FACESIZE];
    const int length = GetTextFaceW(dc, LF_FACESIZE, face);
    // Deleting the context also ends the selection of the font, which the table must be free to
    // delete later.
    DeleteDC(dc);
    return std::u16string(face, length > 0 ? length : 0);
  }

  ZnWin32FontTable* table_ = nullptr;
};

TEST_F(Win32FontTest, SizesBecomeCellHeightsOfSevenEighthsAtNinetySixDots) {
  EXPECT_EQ(ZnWin32MulDiv(12, 7, 8), 11);   // 10.5 rounds up
  EXPECT_EQ(ZnWin32MulDiv(11, 96, 72), 15);  // 14.67
  EXPECT_EQ(ZnWin32MulDiv(-12, 7, 8), -11);  // halves away from zero
  EXPECT_EQ(ZnWin32MulDiv(1, 2, 0), -1);
  // The size is cut to seven eighths first and scaled to pixels second, each step with its own
  // rounding: 12 becomes 10.5, so 11, then 14.67, so 15. In the other order it would be 16 and
  // then 14.
  EXPECT_EQ(ZnWin32FontHeightOfSize(12), 15);
  const ZnWin32PlatformFont* font = Get("Arial", 12);
  ASSERT_NE(font, nullptr);
  // A positive lfHeight asks GDI for a height of the whole cell; a negative one would mean the
  // height of the characters without the internal leading.
  EXPECT_EQ(Request(font).lfHeight, 15);
  EXPECT_EQ(font->size, 12);
  // The metrics split the internal leading over ascent and descent.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font->font);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  DeleteDC(dc);
  // The odd pixel goes to the ascent: an internal leading of 3 adds 2 here and 1 to the descent,
  // so the two halves always add up to the whole.
  EXPECT_EQ(font->ascent, metrics.tmAscent + (metrics.tmInternalLeading + 1) / 2);
  EXPECT_EQ(font->descent, metrics.tmDescent + metrics.tmInternalLeading / 2);
  EXPECT_EQ(font->leading, metrics.tmExternalLeading);
  EXPECT_EQ(font->average_width, metrics.tmAveCharWidth);
  EXPECT_GT(font->ascent, 0);
}

TEST_F(Win32FontTest, TheTableAnswersTheSameFontForTheSameRequest) {
  ZnWin32PlatformFont* arial = Get("Arial", 12);
  EXPECT_EQ(Get("ARIAL", 12), arial);
  EXPECT_NE(Get("Arial", 14), arial);
  EXPECT_NE(Get("Arial", 12, 7), arial);
  EXPECT_NE(Get("Arial", 12, 0, 1), arial);
  // Size 0 takes the first entry of the name and flag, whatever its size.
  EXPECT_EQ(Get("arial", 0), arial);
  EXPECT_EQ(Get("Arial", 0, 0, 1), Get("Arial", 12, 0, 1));
  // The entries are size 12, size 14, style 7 and the printer font. The requests with size 0 or
  // another letter case found one of them and added none.
  EXPECT_EQ(ZnWin32FontTableCount(table_), 4u);
  ZnNameRef name = nullptr;
  uint16_t size = 0, style = 0;
  // Starts at a value the entry does not have, so the 0 below shows that the search wrote it.
  uint8_t printer = 9;
  ASSERT_TRUE(ZnWin32FontTableFind(table_, Get("Arial", 14), &name, &size, &style, &printer));
  EXPECT_TRUE(ZnNameIsEqualToCaseless(name, ZnNAME("arial")));
  EXPECT_EQ(size, 14);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(printer, 0);
  // The search goes by the font object itself, so one that the table did not make is not found.
  ZnWin32PlatformFont stranger{};
  EXPECT_FALSE(ZnWin32FontTableFind(table_, &stranger, &name, &size, &style, &printer));
  // Every font has its own number.
  EXPECT_NE(Get("Arial", 14)->id, arial->id);
  ZnWin32FontTableClear(table_);
  EXPECT_EQ(ZnWin32FontTableCount(table_), 0u);
}

TEST_F(Win32FontTest, FacesOfOtherSystemsAreSubstitutedWhenMissing) {
  const ZnWin32PlatformFont* helvetica = Get("Helvetica", 12);
  ZnNameRef name = nullptr;
  uint16_t size = 0, style = 0;
  uint8_t printer = 0;
  ASSERT_TRUE(ZnWin32FontTableFind(table_, helvetica, &name, &size, &style, &printer));
  // The table keeps the name that was asked for. The substitute shows only in the request to GDI,
  // so a later request for "Helvetica" still finds this entry.
  EXPECT_EQ(Text(ZnNameGetString(name)), u"Helvetica");
  const LOGFONTW request = Request(helvetica);
  EXPECT_EQ(std::u16string(request.lfFaceName), u"Arial");
  // A substituted face is asked for with the ANSI character set and as TrueType only, unlike the
  // installed face at the end of this test.
  EXPECT_EQ(request.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(request.lfOutPrecision, OUT_TT_ONLY_PRECIS);
  EXPECT_EQ(ActualFace(helvetica), u"Arial");
  EXPECT_EQ(std::u16string(Request(Get("geneva", 10)).lfFaceName), u"MS Sans Serif");
  // A face in no row: "Arial" for printing, else its own face and the
  // system's nearest font.
  EXPECT_EQ(std::u16string(Request(Get("No Such Face", 12, 0, 1)).lfFaceName), u"Arial");
  const ZnWin32PlatformFont* screen = Get("No Such Face", 12);
  EXPECT_EQ(std::u16string(Request(screen).lfFaceName), u"No Such Face");
  EXPECT_EQ(ActualFace(screen), u"DejaVu Sans");
  // A face that is there is taken as asked, with the default character set.
  const LOGFONTW dejavu = Request(Get("DejaVu Sans", 12));
  EXPECT_EQ(dejavu.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(dejavu.lfOutPrecision, OUT_DEFAULT_PRECIS);
}

TEST_F(Win32FontTest, ACommaCutsTheFaceAndLongFacesAreCut) {
  const ZnWin32PlatformFont* font = Get("Liberation Mono,Courier New", 12);
  EXPECT_EQ(std::u16string(Request(font).lfFaceName), u"Liberation Mono");
  EXPECT_EQ(ActualFace(font), u"Liberation Mono");
  const LOGFONTW cut = Request(Get("A face name much longer than thirty-one units", 12));
  // LF_FACESIZE is 32 with the closing zero, so 31 units of the name are left.
  EXPECT_EQ(std::u16string(cut.lfFaceName), u"A face name much longer than th");
}

TEST_F(Win32FontTest, SpecialNamesStandForTheSystemFonts) {
  // These names, with their brackets, stand for a role and not for a face; with the pinned font
  // set each of them leads to "DejaVu Sans".
  for (const char* special : {"(Text)", "(Styled Text)", "(Message)", "(System)", "(Menu)", "(Tooltip)"}) {
    const ZnWin32PlatformFont* font = Get(special, 12);
    EXPECT_EQ(std::u16string(Request(font).lfFaceName), u"DejaVu Sans") << special;
  }
  // "(Default)" is an ordinary face.
  EXPECT_EQ(std::u16string(Request(Get("(Default)", 12)).lfFaceName), u"(Default)");
}

TEST_F(Win32FontTest, TheStyleWordGivesWeightAndSlant) {
  // The low part of the style is the weight in hundreds: 7 gives 700 and 4 gives 400. For 12,
  // which would be beyond GDI's range, the weight is 0, and GDI picks its default.
  EXPECT_EQ(Request(Get("Arial", 12, 7)).lfWeight, 700);
  EXPECT_EQ(Request(Get("Arial", 12, 4)).lfWeight, 400);
  EXPECT_EQ(Request(Get("Arial", 12, 12)).lfWeight, 0);
  const LOGFONTW italic = Request(Get("Arial", 12, 0x100));
  EXPECT_EQ(italic.lfItalic, 1);
  EXPECT_EQ(italic.lfOrientation, 0);
  // The orientation counts in tenths of a degree, so 3450 is 345 degrees. The italic flag 0x100
  // leaves it at 0.
  EXPECT_EQ(Request(Get("Arial", 12, 0x200)).lfOrientation, 3450);
  EXPECT_EQ(ActualFace(Get("Arial", 12, 7)), u"Arial");
}

TEST_F(Win32FontTest, WithoutAUserInterfaceFontsHaveNothing) {
  Znnoui = true;
  const ZnWin32PlatformFont* font = Get("Arial", 12);
  ZnListRef names = nullptr, styles = nullptr;
  EXPECT_TRUE(ZnWin32ListFontNames(nullptr, &names));
  EXPECT_TRUE(ZnWin32ListFontStyles(nullptr, 12, &styles));
  // The flag is global and is cleared before the first fatal assertion, so a failure below cannot
  // leave it set for other tests.
  Znnoui = false;
  ASSERT_NE(font, nullptr);
  // The request still gives a record with the size it was asked for, but without a GDI font and
  // with zero metrics, so users of the record must expect a null handle.
  EXPECT_EQ(font->font, nullptr);
  EXPECT_EQ(font->ascent, 0);
  EXPECT_EQ(font->average_width, 0);
  EXPECT_EQ(font->size, 12);
  EXPECT_EQ(ListText(names), u"");
  EXPECT_EQ(ListText(styles), u"");
  ZnValueRelease(names);
  ZnValueRelease(styles);
}

TEST(Win32FontListTest, NamesSizesAndStyles) {
  ZnListRef names = nullptr;
  ASSERT_TRUE(ZnWin32ListFontNames(ZnSTR("printer"), &names));
  const std::u16string listed = ListText(names);
  ZnValueRelease(names);
  std::vector<std::u16string> lines;
  // The "<=" lets the loop take the last line, which has no line break after it. With "a\nb" the
  // lines start at 0 and 2; start then becomes 4, past the length of 3, and the loop ends.
  for (size_t start = 0; start <= listed.size();) {
    size_t end = listed.find(u'\n', start);
    if (end == std::u16string::npos) end = listed.size();
    lines.push_back(listed.substr(start, end - start));
    start = end + 1;
  }
  // Each face must be listed exactly once, however many styles of it are installed.
  for (const char16_t* face : {u"DejaVu Sans", u"Liberation Serif", u"Arial", u"Courier New"})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::u16string(face)), 1);
  ZnListRef sizes = nullptr;
  ASSERT_TRUE(ZnWin32ListFontSizes(ZnSTR("DejaVu Sans"), &sizes));
  // The single entry 0 stands for a face that scales, in place of a list of fixed sizes.
  EXPECT_EQ(ListText(sizes), u"0");
  ZnValueRelease(sizes);
  // The name has 32 units, which leaves no room for the closing zero in a LOGFONTW, so the call
  // fails and does not cut it as the font table does.
  EXPECT_FALSE(ZnWin32ListFontSizes(ZnSTR("A face name of thirty-two units!"), &sizes));
  // 13 pixels at 96 dots per inch are 9.75 points, which round to 10.
  EXPECT_EQ(ZnWin32FontSizeOfCellHeight(13), 10);
  ZnListRef styles = nullptr;
  // The four styles are the same for any face and size, even for a face that does not exist.
  ASSERT_TRUE(ZnWin32ListFontStyles(ZnSTR("Anything at all"), 99, &styles));
  EXPECT_EQ(ListText(styles), u"plain\nbold\nitalic\nbold-italic");
  ZnValueRelease(styles);
}

TEST(Win32ThemeFontTest, ControlsTakeTheSystemFontsAndTheirSizes) {
  LOGFONTW logfont{};
  for (uint32_t type : {9u, 10u, 11u, 12u, 14u, 20u, 1u}) {
    ASSERT_TRUE(ZnWin32GetNonClientFont(type, &logfont));
    EXPECT_EQ(std::u16string(logfont.lfFaceName), u"DejaVu Sans");
    // Being negative, this is the height of the characters and not of the cell, unlike the heights
    // that the font table asks for.
    EXPECT_EQ(logfont.lfHeight, -12);
  }
  int32_t size = 0;
  // Without a desktop the resolution is 96 dots per inch.
  ASSERT_TRUE(ZnWin32GetThemeFontSize(1, 0, 0, 2, &size));
  EXPECT_EQ(size, 12);
  EXPECT_FALSE(ZnWin32GetThemeFontSize(1, 0, 0, 3, &size));
  ASSERT_TRUE(ZnWin32GetThemeFontSize(1, 0, 0x80000000u, 2, &size));
  EXPECT_EQ(size, 12);
  ZnNameRef face = nullptr;
  ASSERT_TRUE(ZnWin32GetThemeFont(20, 0, 0, 0, &face, &size));
  EXPECT_EQ(Text(ZnNameGetString(face)), u"DejaVu Sans");
  EXPECT_EQ(size, 12);
  // The name comes back as a reference of the caller's and must be released before the next call
  // overwrites the pointer.
  ZnValueRelease(face);
  // With the high bit set in the third argument the face is "Segoe UI" and no longer the system
  // font; the size call above gives 12 either way.
  ASSERT_TRUE(ZnWin32GetThemeFont(20, 0, 0x80000000u, 0, &face, &size));
  EXPECT_EQ(Text(ZnNameGetString(face)), u"Segoe UI");
  ZnValueRelease(face);
  EXPECT_FALSE(ZnWin32GetThemeFont(20, 0, 0, 2, &face, &size));
}

}  // namespace
