// Fonts: shared handles, the pieces text is measured in, the monospace
// probe, style words and their text forms, null platform fonts, and font
// files through the screen.
#include <string>
#include <vector>

#include "engine/screen.h"
#include "fields_test_support.h"
#include "objects/dispatch.h"
#include "objects/font.h"

namespace {

using fields_test::FixedFontTest;
using objects_test::ObjectsTest;
using objects_test::ValueText;

const ZnGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

// The caller owns one count of the handle that comes back and must give it up with ZnFontRelease;
// the handle counts checked below depend on that. A failed create is recorded by EXPECT_TRUE but
// does not stop the test.
ZnFontRef MakeFont(const char* name, uint32_t flags, uint32_t size) {
  Held font_name(MakeName(name));
  ZnFontRef font = nullptr;
  EXPECT_TRUE(ZnFontCreate(static_cast<ZnNameRef>(font_name.get()), flags, size, &font));
  return font;
}

// The lengths of the pieces a range goes to the platform in.
std::vector<uint32_t> Pieces(ZnFontRef font, ZnStringRef text, bool backwards = false) {
  std::vector<uint32_t> lengths;
  // The lambda captures nothing, so the result vector travels through the data pointer. The vector
  // is a local, which means the callback has to run before the split call returns.
  ZnFontSplitForPlatform(
      font, text, 0, ZnStringGetLength(text),
      [](ZnFontRef, ZnStringRef piece, uint32_t, uint32_t length, void* data) {
        // Each piece arrives as a string of its own, cut to length, and not as the whole text with
        // a range to apply.
        EXPECT_EQ(ZnStringGetLength(piece), length);
        static_cast<std::vector<uint32_t>*>(data)->push_back(length);
      },
      &lengths, backwards);
  return lengths;
}

using FontHandleTest = FixedFontTest;

TEST_F(FontHandleTest, OneCombinationIsOneHandleUntilItsLastRelease) {
  // Counts are compared with this starting value because the table may already hold handles when
  // the test begins.
  const uint32_t before = ZnFontCountHandles();
  ZnFontRef first = MakeFont("Courier", 0, 12);
  ZnFontRef second = MakeFont("Courier", 0, 12);
  ZnFontRef other = MakeFont("Courier", kZnFontFlagBold, 12);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->count, 2u);
  EXPECT_NE(first, other);
  // Three creates add only two handles: the two plain requests share one, and the bold flag alone
  // is enough to make another.
  EXPECT_EQ(ZnFontCountHandles(), before + 2);
  ZnFontRelease(first);
  ZnFontRelease(second);
  ZnFontRelease(other);
  // Releasing null is accepted and must leave the count unchanged.
  ZnFontRelease(nullptr);
  EXPECT_EQ(ZnFontCountHandles(), before);
}

TEST_F(FontHandleTest, TheTestFontIsMonospacedAndMeasuresSevenAUnit) {
  ZnFontRef font = MakeFont("Courier", 0, 12);
  EXPECT_EQ(font->fixed_advance, 7u);
  EXPECT_EQ(ZnFontGetAscent(font), 10);
  EXPECT_EQ(ZnFontGetDescent(font), 3);
  EXPECT_EQ(ZnFontGetLeading(font), 2);
  Held text(MakeString("two words"));
  // Nine units, the space included, at 7 pixels each make 63. The substring below starts at offset
  // 4 and takes the 5 units of "words", so 35.
  EXPECT_EQ(ZnFontMeasureTextFloat(font, static_cast<ZnStringRef>(text.get()), kIdentity), 63);
  EXPECT_EQ(ZnFontMeasureSubstring(font, static_cast<ZnStringRef>(text.get()), 4, 5, kIdentity), 35);
  ZnGRectangle bounds;
  ASSERT_TRUE(ZnFontMeasureTextBounds(font, static_cast<ZnStringRef>(text.get()), kIdentity, &bounds));
  EXPECT_EQ(bounds.width, 63);
  // The height is ascent plus descent, 10 + 3; the leading of 2 is not part of the bounds.
  EXPECT_EQ(bounds.height, 13);
  ZnFontRelease(font);
}

TEST_F(FontHandleTest, RangesGoToThePlatformInPieces) {
  ZnFontRef font = MakeFont("Courier", 0, 12);
  struct Case {
    std::u16string text;
    std::vector<uint32_t> pieces;
  };
  // One base letter and 80 combining marks make 81 units. They are expected as a single piece,
  // because a cut before a combining mark would part it from its letter, even though plain text is
  // cut at 63.
  std::u16string marks = std::u16string(u"e").append(80, u'\u0301');
  // The first part is 11 + 40 = 51 units and the rest 1 + 40 = 41. The cut falls before the last
  // slash instead of at unit 63, while the short "a/b/c" is not cut at its slashes at all.
  std::u16string path = u"/usr/share/" + std::u16string(40, u'a') + u"/" + std::u16string(40, u'b');
  // A surrogate pair whose high unit stands at offset 62 and low at 63.
  std::u16string pair = std::u16string(62, u'a') + u"\U0001F600" + std::u16string(10, u'a');
  // A space starts a new piece even in a short text: "ab cd" goes as "ab" and " cd". Without a
  // better place the limit is 63 units, so 64 leaves a piece of 1. For the surrogate pair a cut at
  // 63 would separate its halves, so the first piece stops at 62 and the second holds 2 + 10
  // units.
  const Case cases[] = {
      {u"ab cd", {2, 3}},
      {std::u16string(100, u'x'), {63, 37}},
      {std::u16string(64, u'x'), {63, 1}},
      {std::u16string(50, u'x'), {50}},
      {marks, {81}},
      {u"a/b/c", {5}},
      {path, {51, 41}},
      {pair, {62, 12}},
  };
  for (const Case& each : cases) {
    Held text(MakeUnicodeString(each.text));
    EXPECT_EQ(Pieces(font, static_cast<ZnStringRef>(text.get())), each.pieces) << each.text.size();
  }
  // Backwards the same pieces come from the end.
  Held words(MakeString("ab cd"));
  EXPECT_EQ(Pieces(font, static_cast<ZnStringRef>(words.get()), true), (std::vector<uint32_t>{3, 2}));
  // A native text is cut as its units read.
  Held native(MakeString(std::string(100, 'y')));
  EXPECT_EQ(Pieces(font, static_cast<ZnStringRef>(native.get())), (std::vector<uint32_t>{63, 37}));
  ZnFontRelease(font);
}

// A platform whose characters differ in width: not monospaced.
float ProportionalMeasure(ZnGContextRef, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord&,
                          const ZnGAffineTransform&) {
  float width = 0;
  // The length comes in bytes, two to a UTF-16 unit, hence the halving. "mi" measures 9 + 4 = 13,
  // so no single advance fits all characters.
  for (uint32_t i = 0; i < byte_length / 2; ++i) width += units[i] == u'm' || units[i] == u'w' ? 9 : 4;
  return width;
}

TEST_F(ObjectsTest, AProportionalFontHasNoFixedAdvanceAndANullPlatformMeasuresNothing) {
  // Working on a copy keeps the shared test font unchanged; only the measuring function is
  // replaced. The plain ObjectsTest fixture is used because this test installs its own platforms.
  ZnFontPlatform proportional = *fixture::FixedTestFont();
  proportional.text_measure = ProportionalMeasure;
  ZnFontSetPlatform(&proportional);
  ZnFontRef font = MakeFont("Times", 0, 12);
  EXPECT_EQ(font->fixed_advance, 0u);
  ZnFontRelease(font);
  // The font is released before the table is deleted, and the table is deleted before the platform
  // changes. The second half asks for the same name, flags and size, and needs a handle made
  // without a platform.
  ZnDispatch::DeleteFontTable();
  ZnFontSetPlatform(nullptr);

  ZnFontRef null_font = MakeFont("Times", 0, 12);
  EXPECT_EQ(ZnFontGetPlatformFont(null_font), nullptr);
  EXPECT_FALSE(ZnFontHasPrinterMetrics(null_font));
  EXPECT_EQ(ZnFontGetAscent(null_font), 0);
  Held text(MakeString("anything"));
  EXPECT_EQ(ZnFontMeasureTextFloat(null_font, static_cast<ZnStringRef>(text.get()), kIdentity), 0);
  // Starting from ones shows that the call writes the zero width itself and does not just leave
  // the rectangle alone.
  ZnGRectangle bounds = {1, 1, 1, 1};
  EXPECT_TRUE(ZnFontMeasureTextBounds(null_font, static_cast<ZnStringRef>(text.get()), kIdentity, &bounds));
  EXPECT_EQ(bounds.width, 0);
  EXPECT_TRUE(Pieces(null_font, static_cast<ZnStringRef>(text.get())).empty());
  // Without platform fonts every request shares the one null handle.
  ZnFontRef other = MakeFont("Courier", kZnFontFlagBold, 30);
  // Name, flags and size all differ here, yet the handle is the same, so it takes two releases
  // below.
  EXPECT_EQ(other, null_font);
  ZnFontRelease(other);
  ZnFontRelease(null_font);
}

using FontStyleTest = ObjectsTest;

TEST_F(FontStyleTest, FlagsAndStylesConvertBothWays) {
  EXPECT_EQ(ZnFontComputeFlagsFromStyle(kZnFontStylePlain), 0u);
  // The low byte of a style holds the width in its high four bits and the weight in its low four:
  // 0x37 is width 3, condensed, and weight 7, bold. The normal value is 5 for both, which gives
  // 0x55, or 85.
  EXPECT_EQ(ZnFontComputeFlagsFromStyle(0x37 | kZnFontStyleItalic), kZnFontFlagBold | kZnFontFlagItalic | kZnFontFlagCondensed);
  // A width of 0 ("undefined") counts as condensed.
  EXPECT_EQ(ZnFontComputeFlagsFromStyle(0), kZnFontFlagCondensed);
  EXPECT_EQ(ZnFontStyleFromFlags(kZnFontFlagBold | kZnFontFlagOblique), 0x57 | kZnFontStyleOblique);
  // Condensed wins over expanded.
  EXPECT_EQ(ZnFontStyleFromFlags(kZnFontFlagExpanded | kZnFontFlagCondensed), 0x35);
  EXPECT_STREQ(ZnFontStyleGetWeightName(0x0C), "undefined");
  EXPECT_STREQ(ZnFontStyleGetWidthName(0x95), "ultraexpanded");
  // With both slant bits set, italic is the one named.
  EXPECT_STREQ(ZnFontStyleGetSlantName(kZnFontStyleItalic | kZnFontStyleOblique), "italic");
  uint16_t style = kZnFontStylePlain;
  Held light(MakeString("LIGHT"));
  EXPECT_TRUE(ZnFontStyleParseWeight(&style, static_cast<ZnStringRef>(light.get())));
  // Parsing ignores case and replaces only the weight: 0x55 becomes 0x53 and the width stays 5. A
  // weight word is refused by the width parser.
  EXPECT_EQ(style, 0x53);
  EXPECT_FALSE(ZnFontStyleParseWidth(&style, static_cast<ZnStringRef>(light.get())));
}

TEST_F(FontStyleTest, StyleIndexesTestAndSetOneAttribute) {
  struct Case {
    const char* word;
    uint32_t index;
  };
  // "group" and "link" are two words for the same index, 10.
  const Case cases[] = {{"bold", 1}, {"Condensed", 2}, {"expanded", 3}, {"italic", 4}, {"oblique", 5}, {"box", 6},
                        {"threedbox", 7}, {"underline", 8}, {"strikeout", 9}, {"group", 10}, {"link", 10}};
  for (const Case& each : cases) {
    Held word(MakeString(each.word));
    uint32_t index = 0;
    ZnExecContext context;
    ASSERT_TRUE(ZnFontStyleParse(context, static_cast<ZnStringRef>(word.get()), &index)) << each.word;
    EXPECT_EQ(index, each.index);
    uint16_t style = kZnFontStylePlain;
    EXPECT_FALSE(ZnFontStyleHasIndex(style, index));
    ZnFontStyleSetIndex(&style, index, true);
    EXPECT_TRUE(ZnFontStyleHasIndex(style, index)) << each.word;
    ZnFontStyleSetIndex(&style, index, false);
    // Clearing must restore the plain style exactly. For bold, condensed and expanded that means
    // going back to the normal value 5, not to 0.
    EXPECT_EQ(style, kZnFontStylePlain) << each.word;
  }
  Held shiny(MakeString("shiny"));
  uint32_t index = 0;
  ZnExecContext context;
  EXPECT_FALSE(ZnFontStyleParse(context, static_cast<ZnStringRef>(shiny.get()), &index));
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "346,0,0,shiny");
  // Index 11 lies past the last attribute and reads as false even with all the bits of 0x7F00 set.
  EXPECT_FALSE(ZnFontStyleHasIndex(kZnFontStylePlain | 0x7F00, 11));
}

TEST_F(FontStyleTest, TextStyleTextsParseAndFormat) {
  struct Case {
    const char* text;
    uint16_t style;
  };
  // Words apply from left to right on top of plain. Of box and threedbox the later one replaces
  // the earlier, and "mixed" resets to 85, dropping the underline before it. A space after the
  // comma is allowed.
  const Case cases[] = {{"", 0},
                        {"plain", 85},
                        {"bold, italic", 0x57 | kZnFontStyleItalic},
                        {"box,threedbox", 85 | kZnFontStyleThreeDBox},
                        {"threedbox,box", 85 | kZnFontStyleBox},
                        {"underline,mixed", 85},
                        {"ultrabold,condensed,link", 0x39 | kZnFontStyleLink}};
  for (const Case& each : cases) {
    Held text(MakeString(each.text));
    // No case expects 1, so a style the setter failed to write would show.
    uint16_t style = 1;
    ZnExecContext context;
    EXPECT_TRUE(ZnTextStylePropertySet(context, kZnPropertyTextStyle, static_cast<ZnStringRef>(text.get()), &style));
    EXPECT_EQ(style, each.style) << each.text;
  }
  Held bad(MakeString("bold,shiny"));
  uint16_t style = 0;
  ZnExecContext context;
  EXPECT_FALSE(ZnTextStylePropertySet(context, kZnPropertyTextStyle, static_cast<ZnStringRef>(bad.get()), &style));
  // A failed parse keeps what came before the bad word, here bold. The error quotes the whole
  // list, not just the word that failed.
  EXPECT_EQ(style, 0x57);
  EXPECT_EQ(objects_test::ErrorText(Znexecerrors), "346,0,0,bold,shiny");

  struct Form {
    uint32_t property;
    uint32_t alignment;
    uint16_t style;
    const char* text;
  };
  // Weight is written before width, and "plain" stands for a style with nothing to list. With all
  // seven attribute bits set, oblique is left out because italic wins, but box and threedbox both
  // appear, although the parser would keep only one. The alignment property reads the alignment
  // argument instead of the style.
  const Form forms[] = {{kZnPropertyTextStyle, 0, 85, "plain"},
                        {kZnPropertyTextStyle, 0, 0x37, "bold,condensed"},
                        {kZnPropertyTextStyle, 0, 0x55 | 0x7F00, "italic,box,threedbox,underline,strikeout,link"},
                        {kZnPropertyTextAlign, 0x200, 0, "center"},
                        {kZnPropertyTextAlign, 0x600, 0, "justify"}};
  for (const Form& form : forms) {
    Held text;
    ZnExecContext get_context;
    ASSERT_TRUE(ZnTextStylePropertyGet(get_context, form.property, form.alignment, form.style,
                                       reinterpret_cast<ZnStringRef*>(text.out())));
    EXPECT_EQ(ValueText(text.get()), form.text);
  }
}

// A screen that loads every font file and counts the loads.
class FontFileScreen : public ZnScreen {
 public:
  // Here the token is the address of a variable to fill, passed as an integer. The first load
  // stores 41 and the second 42, so an unload can be matched to its load.
  bool LoadFont(ZnStringRef, bool globally, uintptr_t token) override {
    loads += 1;
    last_globally = globally;
    *reinterpret_cast<uintptr_t*>(token) = 40 + loads;
    return true;
  }
  // Unlike in LoadFont, the token is the stored value itself, not an address.
  bool UnloadFont(ZnStringRef, bool, uintptr_t token) override {
    unloads += 1;
    last_token = token;
    return true;
  }
  int loads = 0;
  int unloads = 0;
  // Starts as true so that the false expected later can only come from a load.
  bool last_globally = true;
  uintptr_t last_token = 0;
};

TEST_F(ObjectsTest, FontFilesLoadOnceAScopeAndNeverForOtherPrograms) {
  FontFileScreen screen;
  Znscreen = &screen;
  Held path(MakeString("/fonts/a.ttf"));
  ZnStringRef file = static_cast<ZnStringRef>(path.get());
  EXPECT_TRUE(ZnFontLoadFile(file, false));
  // Loading again in the same scope succeeds without reaching the screen.
  EXPECT_TRUE(ZnFontLoadFile(file, false));
  EXPECT_EQ(screen.loads, 1);
  // The other scope unloads and loads again; the screen is never asked to
  // load for all programs.
  EXPECT_TRUE(ZnFontLoadFile(file, true));
  EXPECT_EQ(screen.unloads, 1);
  // The unload gets 41, the token of the first load, before the second load runs.
  EXPECT_EQ(screen.last_token, 41u);
  EXPECT_EQ(screen.loads, 2);
  EXPECT_FALSE(screen.last_globally);
  uint32_t count = 0;
  ZnStringRef* paths = nullptr;
  ASSERT_TRUE(ZnFontListLoadedFiles(&count, &paths));
  // Changing the scope replaced the entry, so the file is listed once.
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(ValueText(paths[0]), "/fonts/a.ttf");
  // The caller owns both the listed strings and the array, and releases the strings first.
  ZnValueRelease(paths[0]);
  ZnMemoryDeallocate(paths);
  Held never(MakeString("/fonts/b.ttf"));
  // Unloading a file that was never loaded succeeds and does not reach the screen, so the count
  // below rises only from 1 to 2.
  EXPECT_TRUE(ZnFontUnloadFile(static_cast<ZnStringRef>(never.get())));
  EXPECT_TRUE(ZnFontUnloadFile(file));
  EXPECT_EQ(screen.unloads, 2);
  ASSERT_TRUE(ZnFontListLoadedFiles(&count, &paths));
  EXPECT_EQ(count, 0u);
  ZnMemoryDeallocate(paths);
  // The global must not keep pointing at the local screen once the test returns.
  Znscreen = nullptr;
}

TEST_F(FixedFontTest, AnOpenObjectHoldsItsFontAndSharesItsParentsUnlessItSetsItsOwn) {
  ZnControl* button = path().button;
  path().card->Open();
  ASSERT_NE(path().card->GetFont(), nullptr);
  EXPECT_EQ(button->GetFont(), path().card->GetFont());
  Held name(MakeName("Courier"));
  ASSERT_TRUE(button->SetFontAttributes(kZnObjectTextFontSet | kZnObjectTextSizeSet, static_cast<ZnNameRef>(name.get()),
                                        0, 20));
  // The new attributes are mapped with the card's font as the parent's. Since the button now sets
  // its own name and size, it gets a handle of its own instead of sharing.
  EXPECT_TRUE(button->MapFont(path().card->GetFont(), false));
  ASSERT_NE(button->GetFont(), path().card->GetFont());
  EXPECT_EQ(ZnFontGetSize(button->GetFont()), 20u);
  // This compares the name references themselves, not their text.
  EXPECT_EQ(ZnFontGetName(button->GetFont()), name.get());
  EXPECT_EQ(button->GetEffectiveTextHeight(), 26u);
  path().card->Close();
  // Closing the card also closes the button's use of its font, even though that handle was not the
  // shared one.
  EXPECT_EQ(button->GetFont(), nullptr);
}

}  // namespace
