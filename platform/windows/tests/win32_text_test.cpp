// The engine's text for the graphics library over the tests' pinned font
// set: measuring on the device and ideally, drawing as pixels on opaque
// and transparent destinations, clipping, outlines of printing fonts, ink
// bounds, and glyph runs with fallback in visual order.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "graphics/context.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

// Each test gets its fonts from one table and compares what the engine's text calls return or draw
// with a second source: GDI called directly, the hb-shape tool, or arithmetic on known values. The
// environment points fontconfig at the pinned set before the first fixture is built, so results
// don't depend on installed fonts. The fixture then makes the table and hooks in the measurer,
// which the drawing and layout tests share. Lengths are in bytes for measuring and drawing but in
// UTF-16 units for layout, and the small helpers below hide that difference.
class PinnedFonts : public testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1); }
};
// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership and deletes it, so nothing here may.
const testing::Environment* const kPinnedFonts = testing::AddGlobalTestEnvironment(new PinnedFonts);

// Owns the font table for one test. The measurer hook is global state, so a test that replaces it
// must leave it fit for the next one; TearDown clears it in any case.
class Win32TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnWin32FontTableCreate(&table_));
    ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
  }
  void TearDown() override {
    // The hook goes first and the table last, because the font handles used by the tests belong to
    // the table and must outlive the text code's cleanup.
    ZnGSetPlatformTextMeasurer(nullptr);
    ZnWin32TextFinalize();
    ZnWin32FreeTextLayoutCaches();
    ZnWin32FontTableDestroy(table_);
  }

  // Builds the font description that measuring and drawing take. Bit 0 of the flags asks the table
  // for a printing font, while the whole byte is passed on in the result. The HFONT is borrowed
  // from the table: tests select it but never delete it.
  ZnGPlatformFont Font(const char* name, uint16_t size, uint8_t flags = 0, uint16_t fixed_advance = 0) {
    ZnWin32PlatformFont* font = ZnWin32FontTableGetFont(table_, ZnNAME(name), size, 0, flags & 1);
    return {font->font, font->id, size, fixed_advance, font->ascent, font->descent, font->leading, flags};
  }
  // Gives the table's own entry, which layout takes in place of the description above; always a
  // screen font.
  ZnWin32PlatformFont* TableFont(const char* name, uint16_t size) {
    return ZnWin32FontTableGetFont(table_, ZnNAME(name), size, 0, 0);
  }

  ZnWin32FontTable* table_ = nullptr;
};

// The length is passed in bytes, two for each UTF-16 unit, so "Kestrova" goes in as 16.
float Measure(const std::u16string& text, const ZnGPlatformFont& font, ZnGAffineTransform transform = {1, 0, 0, 1, 0, 0}) {
  return ZnWin32MeasureText(nullptr, text.data(), static_cast<uint32_t>(text.size() * 2), font, transform);
}

// Draws in the context's current fill colour with y as the baseline, so callers set the colour
// first.
void Draw(ZnGContextRef context, const std::u16string& text, float x, float y, const ZnGPlatformFont& font) {
  ZnWin32DrawText(context, text.data(), static_cast<uint32_t>(text.size() * 2), x, y, font, false);
}

// Copies the pixels row after row with no padding between rows, so pixel (x, y) is at y * width +
// x. Being a copy, it doesn't follow later drawing.
std::vector<uint32_t> Pixels(ZnGContextRef context) {
  const auto* pixels = static_cast<const uint32_t*>(ZnGContextGetPixelAddress(context));
  return std::vector<uint32_t>(pixels, pixels + ZnGContextGetPixelWidth(context) * ZnGContextGetPixelHeight(context));
}

// The 124.5 is a weighted brightness, 0.30 * 200 + 0.59 * 100 + 0.11 * 50, and not the plain
// average of about 117. For greys the brightness is the channel itself, so the last two cases pin
// the boundary between 126 and 127.
TEST(Win32TextColourTest, LightTextIsAtLeastHalfBright) {
  EXPECT_FALSE(ZnWin32TextIsLight(0xFFC86432));  // 200, 100, 50: 124.5
  EXPECT_TRUE(ZnWin32TextIsLight(0xFFFFFFFF));
  EXPECT_FALSE(ZnWin32TextIsLight(0xFF000000));
  EXPECT_TRUE(ZnWin32TextIsLight(0xFF7F7F7F));  // 127
  EXPECT_FALSE(ZnWin32TextIsLight(0xFF7E7E7E));
}

TEST_F(Win32TextTest, ScreenFontsMeasureOnTheDeviceAndPrintingFontsIdeally) {
  const ZnGPlatformFont screen = Font("DejaVu Sans", 12);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, static_cast<HFONT>(screen.font));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Kestrova", 8, &size));
  DeleteDC(dc);
  // A screen font must give exactly the whole-pixel extent GDI reports for the same HFONT, hinting
  // included.
  EXPECT_EQ(Measure(u"Kestrova", screen), size.cx);
  // An odd byte is dropped; nothing measures 0; a flat transform fails.
  EXPECT_EQ(ZnWin32MeasureText(nullptr, u"Kestrova", 17, screen, {1, 0, 0, 1, 0, 0}), size.cx);
  // The 17 bytes above hold 8 whole units and one spare byte, hence the same width as 16 bytes.
  EXPECT_EQ(Measure(u"", screen), 0);
  EXPECT_EQ(Measure(u"Kestrova", screen, {0, 0, 0, 0, 0, 0}), 0);
  // Printing: the fixed advance times the units, else 256-pixel widths
  // scaled to the size.
  EXPECT_EQ(Measure(u"0123456789", Font("DejaVu Sans Mono", 12, 1, 7)), 70);
  const float ideal = Measure(u"Kestrova", Font("DejaVu Sans", 12, 1));
  // Within a pixel per glyph of the hinted width.
  EXPECT_NEAR(ideal, size.cx, 8);
  // A printing width is a sum of 256-pixel advances times 12 / 256, so it normally has a fraction.
  // A whole number here would suggest that device widths had been used.
  EXPECT_NE(ideal, std::floor(ideal));
}

// The unhinted advances hb-shape prints for the text in the font file at
// an em of `em` pixels (kerning and ligatures off, as measuring has them).
double PeerWidth(const std::string& font_file, int em, const std::string& text) {
  // The text stands between single quotes in a shell command, so it must not contain one itself.
  // The timeout keeps a hanging tool from blocking the test run.
  const std::string command = "timeout 30 hb-shape --font-size=" + std::to_string(em) +
                              " --font-funcs=ot --features=-kern,-liga,-clig --no-glyph-names --no-clusters " +
                              font_file + " '" + text + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  size_t read = 0;
  while (pipe != nullptr && (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, read);
  // pclose gives the command's exit status, so a missing tool, a bad font path or a timeout fails
  // here and not as a puzzling width later.
  EXPECT_TRUE(pipe != nullptr && pclose(pipe) == 0) << command;
  double width = 0;
  // Each glyph is printed as its index, a plus and its advance, so the number after every plus is
  // summed; stod stops at the separator that follows. Output such as [46+168|72+158] would give
  // 326.
  for (size_t at = output.find('+'); at != std::string::npos; at = output.find('+', at + 1))
    width += std::stod(output.substr(at + 1));
  return width;
}

TEST_F(Win32TextTest, IdealWidthsAreTheUnhintedAdvancesOfTheFontFile) {
  // Both are whole pixels of a 256-pixel em scaled to the size: within a
  // 256th of an em per glyph of each other.
  const std::string text = "Kestrova measures";
  const double peer = PeerWidth("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 256, text);
  // Stops if the tool printed no advances, since comparing against 0 would only give misleading
  // failures below.
  ASSERT_GT(peer, 0);
  for (uint16_t size : {9, 12, 24}) {
    const float ideal = Measure(std::u16string(text.begin(), text.end()), Font("DejaVu Sans", size, 1));
    // The tolerance grows with text and size: 17 characters at size 12 allow 17 * 12 / 256, about
    // 0.8 of a pixel in all.
    EXPECT_NEAR(ideal, peer * size / 256, text.size() * 1.0 * size / 256) << size;
  }
}

// Follows one cached width through changes of measurer. The order matters, because each step
// relies on the entry left by the first call until the flush removes it.
TEST_F(Win32TextTest, TheMeasureCacheAnswersRepeatsAndKeysTheTransform) {
  ASSERT_TRUE(ZnGInitialize());
  const ZnGPlatformFont font = Font("DejaVu Sans", 12);
  const ZnGAffineTransform identity = {1, 0, 0, 1, 0, 0};
  const float width = ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, identity);
  EXPECT_GT(width, 0);
  // With the measurer gone, only what the cache holds is answered.
  ZnGSetPlatformTextMeasurer(nullptr);
  // Without a measurer the call gives 0, even for the text just measured, and that 0 must not
  // replace the stored width, as the next calls check.
  EXPECT_EQ(ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, identity), 0);
  ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
  EXPECT_EQ(ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, identity), width);
  ZnGSetPlatformTextMeasurer([](ZnGContextRef, const char16_t*, uint32_t, const ZnGPlatformFont&,
                                const ZnGAffineTransform&) { return 1234.0f; });
  EXPECT_EQ(ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, identity), width);
  // The same text and font under a doubled scale is a different key, so this one does reach the
  // measurer.
  EXPECT_EQ(ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, {2, 0, 0, 2, 0, 0}), 1234.0f);
  ZnGFlushMeasureCache();
  // After the flush even the identity transform has to be measured again.
  EXPECT_EQ(ZnGContextMeasurePlatformText(nullptr, u"cached", 12, font, identity), 1234.0f);
  ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
  ZnGFinalize();
}

TEST_F(Win32TextTest, TextOnAnOpaqueCardIsGdisOwnOverTheBackground) {
  ZnGContextRef context = nullptr;
  ASSERT_TRUE(ZnGContextCreate(100, 30, false, &context));
  // Text takes the fill colour too, so the white background is filled first and the colour is
  // changed to black before drawing.
  ZnGContextSetFillRGBAColor(context, 1, 1, 1, 1);
  ZnGContextBeginPath(context);
  ZnGContextAddRectangle(context, {0, 0, 100, 30});
  ZnGContextFill(context);
  ZnGContextSetFillRGBAColor(context, 0, 0, 0, 1);
  const ZnGPlatformFont font = Font("DejaVu Sans", 12);
  Draw(context, u"Opaque", 5.25f, 20, font);
  EXPECT_TRUE(ZnGContextIsValid(context));
  // The same text drawn by GDI straight onto white at the same place.
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so its rows come in the same order as the
  // context's and the two buffers can be compared directly.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 100, -30, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* expected = static_cast<uint32_t*>(bits);
  std::fill(expected, expected + 3000, 0xFFFFFFFFu);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  SelectObject(dc, static_cast<HFONT>(font.font));
  // SetWorldTransform fails unless the DC is in advanced graphics mode, so this has to come first.
  SetGraphicsMode(dc, GM_ADVANCED);
  // TextOutW takes whole coordinates only, so the quarter pixel of x = 5.25 is carried by the
  // transform and the text is drawn at 0, 0.
  const XFORM at = {1, 0, 0, 1, 5.25f, 20};
  SetWorldTransform(dc, &at);
  // Keeps GDI from painting a background box behind the glyphs; the baseline alignment below makes
  // y = 20 mean what it means to the engine.
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  ASSERT_TRUE(TextOutW(dc, 0, 0, u"Opaque", 6));
  EXPECT_EQ(Pixels(context), std::vector<uint32_t>(expected, expected + 3000));
  // The table's font is taken out of the DC before the DC goes, and the bitmap is deleted last
  // because GDI won't delete one that is still selected.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
  DeleteObject(bitmap);
  ZnGContextRelease(context);
}

TEST_F(Win32TextTest, TextOnATransparentLayerIsGreyCoverageOfTheFill) {
  ZnGContextRef context = nullptr;
  ASSERT_TRUE(ZnGContextCreate(100, 30, true, &context));
  ZnGContextSetFillRGBAColor(context, 1, 1, 1, 1);
  Draw(context, u"Clear", 5, 20, Font("DejaVu Sans", 12));
  EXPECT_TRUE(ZnGContextIsValid(context));
  bool full = false, partial = false;
  for (uint32_t pixel : Pixels(context)) {
    const uint32_t alpha = pixel >> 24;
    // Premultiplied white has all four bytes equal to the coverage, for example 0x80808080 at
    // alpha 128. Coverage that differed between the channels, as subpixel text has, would break
    // this.
    EXPECT_EQ(pixel, alpha * 0x01010101u);
    full = full || alpha == 255;
    partial = partial || (alpha > 0 && alpha < 255);
  }
  // Both kinds must occur: full pixels show that strokes reach the whole colour, partial ones that
  // edges are smoothed. An empty layer would pass the loop alone.
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);
  // Dark text on a transparent layer: its colour in premultiplied form.
  ZnGContextRef dark = nullptr;
  ASSERT_TRUE(ZnGContextCreate(100, 30, true, &dark));
  ZnGContextSetFillRGBAColor(dark, 200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1);
  Draw(dark, u"Clear", 5, 20, Font("DejaVu Sans", 12));
  bool solid = false;
  // A fully covered pixel holds the fill unchanged: 200, 100, 50 is C8, 64, 32. One is enough,
  // since edge pixels are scaled down by their coverage.
  for (uint32_t pixel : Pixels(dark)) solid = solid || pixel == 0xFFC86432u;
  EXPECT_TRUE(solid);
  ZnGContextRelease(dark);
  ZnGContextRelease(context);
}

TEST_F(Win32TextTest, TextOutsideTheClipDrawsNothingAndLeavesTheContextValid) {
  ZnGContextRef context = nullptr;
  ASSERT_TRUE(ZnGContextCreate(100, 30, true, &context));
  // Leaves only columns 60 to 99 open to drawing.
  ZnGContextClipToRect(context, {60, 0, 40, 30});
  ZnGContextSetFillRGBAColor(context, 0, 0, 0, 1);
  const ZnGPlatformFont font = Font("DejaVu Sans", 12);
  Draw(context, u"left", 2, 20, font);
  Draw(context, u"below", 2, 500, font);
  // The x is far beyond the range of an int, so this also covers positions that can't be turned
  // into pixel coordinates.
  Draw(context, u"far", 1e20f, 20, font);
  EXPECT_TRUE(ZnGContextIsValid(context));
  for (uint32_t pixel : Pixels(context)) EXPECT_EQ(pixel, 0u);
  // Text across the clip's edge draws only inside it.
  Draw(context, u"WWWWWWWWWW", 2, 20, font);
  const auto pixels = Pixels(context);
  for (int y = 0; y < 30; y++) {
    for (int x = 0; x < 60; x++) EXPECT_EQ(pixels[y * 100 + x], 0u);
  }
  // Some pixel must be set, otherwise text that was dropped altogether would satisfy the loop
  // above.
  EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0u), static_cast<long>(pixels.size()));
  // An invalid context draws nothing.
  ZnGContextRestore(context);
  // A restore without a matching save is what makes a context invalid; the fresh one below is
  // spoiled the same way while its pixels are still known to be blank.
  ASSERT_FALSE(ZnGContextIsValid(context));
  ZnGContextRef fresh = nullptr;
  ASSERT_TRUE(ZnGContextCreate(100, 30, true, &fresh));
  ZnGContextRestore(fresh);
  Draw(fresh, u"WWW", 2, 20, font);
  for (uint32_t pixel : Pixels(fresh)) EXPECT_EQ(pixel, 0u);
  ZnGContextRelease(fresh);
  ZnGContextRelease(context);
}

// Flag 0 draws with a screen font and flag 1 with a printing font; both must obey the same turned
// transform.
TEST_F(Win32TextTest, RotatedTextStillDrawsAsPixelsAndPrintingFontsAsOutlines) {
  for (uint8_t flags : {0, 1}) {
    ZnGContextRef context = nullptr;
    ASSERT_TRUE(ZnGContextCreate(80, 80, true, &context));
    // Translating before rotating puts the text's origin at pixel (20, 20) and turns the line
    // around that point.
    ZnGContextTranslateCTM(context, 20, 20);
    ZnGContextRotateCTM(context, 30);
    ZnGContextSetFillRGBAColor(context, 0, 0, 1, 1);
    Draw(context, u"Turn", 0, 0, Font("Liberation Sans", 14, flags));
    EXPECT_TRUE(ZnGContextIsValid(context));
    // The ink falls below and right of the origin along the turned line.
    const auto pixels = Pixels(context);
    int lowest = 0, inked = 0;
    for (int y = 0; y < 80; y++) {
      for (int x = 0; x < 80; x++) {
        if (pixels[y * 80 + x] == 0) continue;
        inked++;
        lowest = std::max(lowest, y);
        EXPECT_EQ(pixels[y * 80 + x] & 0x00FFFF00u, 0u);  // blue only
      }
    }
    EXPECT_GT(inked, 40) << int(flags);
    // Unturned, these letters would stand on row 20 and reach no lower. Ink below row 30 shows
    // that the line really turns downwards.
    EXPECT_GT(lowest, 30) << int(flags);
    ZnGContextRelease(context);
  }
}

TEST_F(Win32TextTest, InkBoundsComeFromTheOutline) {
  const ZnGPlatformFont font = Font("DejaVu Sans", 12);
  // Starts from values no right answer has, so a field left unwritten would show.
  ZnGRectangle bounds = {-1, -1, -1, -1};
  ASSERT_TRUE(ZnWin32MeasureTextBounds(nullptr, u"l", 2, font, {1, 0, 0, 1, 0, 0}, &bounds));
  TEXTMETRICW metrics{};
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, static_cast<HFONT>(font.font));
  GetTextMetricsW(dc, &metrics);
  DeleteDC(dc);
  // The l stands on the baseline and reaches nearly to the ascent.
  EXPECT_EQ(bounds.y + bounds.height, 0);
  EXPECT_LT(bounds.y, -metrics.tmAscent * 0.7f);
  EXPECT_GT(bounds.x, 0);
  EXPECT_GT(bounds.width, 0);
  // Spaces have no ink.
  ASSERT_TRUE(ZnWin32MeasureTextBounds(nullptr, u"  ", 4, font, {1, 0, 0, 1, 0, 0}, &bounds));
  EXPECT_EQ(bounds.width, 0);
  EXPECT_EQ(bounds.height, 0);
  // A flat scale leaves the answer as it was.
  bounds = {5, 6, 7, 8};
  ASSERT_TRUE(ZnWin32MeasureTextBounds(nullptr, u"l", 2, font, {0, 0, 0, 0, 0, 0}, &bounds));
  // The call still returns true for a flat transform, so a caller can't tell from the result that
  // its rectangle was not written.
  EXPECT_EQ(bounds.x, 5);
}

// What Collect saw, one entry in each vector for every run and in the order of the calls, so the
// same index in all four means the same run.
struct Collected {
  std::vector<std::u16string> characters;
  // For each character of the run, the index of its glyph within that run.
  std::vector<std::vector<uint16_t>> maps;
  std::vector<std::vector<ZnWin32PositionedGlyph>> glyphs;
  std::vector<std::u16string> faces;
  // The number of runs after which Collect asks to stop; -1 never equals a count, so all runs are
  // taken.
  int stop_after = -1;
};

// Copies everything out of the run so that tests can look at it after layout has returned.
// Returning false ends the layout.
bool Collect(void* context, const ZnWin32GlyphRunInfo& run) {
  auto* collected = static_cast<Collected*>(context);
  collected->characters.emplace_back(run.characters, run.character_count);
  collected->maps.emplace_back(run.cluster_map, run.cluster_map + run.character_count);
  collected->glyphs.emplace_back(run.glyphs, run.glyphs + run.glyph_count);
  LOGFONTW logfont{};
  GetObjectW(run.font, sizeof(logfont), &logfont);
  collected->faces.emplace_back(logfont.lfFaceName);
  EXPECT_EQ(logfont.lfHeight, -256);
  // Runs arrive with a font 256 pixels high, which must scale back to 12, so every test that lays
  // text out has to use a font of size 12.
  EXPECT_EQ(ZnWin32GetScaledFontHeight(12, run.font), 12);
  return static_cast<int>(collected->characters.size()) != collected->stop_after;
}

// Unlike Measure and Draw, this passes the length in UTF-16 units.
bool Layout(const std::u16string& text, const ZnWin32PlatformFont& font, Collected* collected) {
  return ZnWin32LayoutText(text.data(), static_cast<uint32_t>(text.size()), font, Collect, collected);
}

TEST_F(Win32TextTest, LatinTextIsOneRunInItsFont) {
  Collected runs;
  ASSERT_TRUE(Layout(u"Glyph runs", *TableFont("Liberation Serif", 12), &runs));
  ASSERT_EQ(runs.characters.size(), 1u);
  EXPECT_EQ(runs.characters[0], u"Glyph runs");
  EXPECT_EQ(runs.faces[0], u"Liberation Serif");
  ASSERT_EQ(runs.glyphs[0].size(), 10u);
  for (size_t i = 1; i < runs.glyphs[0].size(); i++) EXPECT_GT(runs.glyphs[0][i].x, runs.glyphs[0][i - 1].x);
  for (size_t i = 0; i < 10; i++) EXPECT_EQ(runs.maps[0][i], i);
  // The glyphs' places are in points of the size: 10 glyphs of about half
  // an em.
  EXPECT_NEAR(runs.glyphs[0].back().x, 9 * 6, 20);
  Collected none;
  EXPECT_FALSE(Layout(u"", *TableFont("Liberation Serif", 12), &none));
  Collected stopped;
  stopped.stop_after = 1;
  // Stopping early gives false just as empty text does; the count below tells that one run was
  // delivered first.
  EXPECT_FALSE(Layout(u"stop", *TableFont("Liberation Serif", 12), &stopped));
  EXPECT_EQ(stopped.characters.size(), 1u);
}

TEST_F(Win32TextTest, MixedLatinAndArabicRunsComeInVisualOrder) {
  // "abc salaam def": Liberation Sans has no Arabic, DejaVu Sans has.
  const std::u16string text = u"abc \u0633\u0644\u0627\u0645 def";
  Collected runs;
  ASSERT_TRUE(Layout(text, *TableFont("Arial", 12), &runs));
  ASSERT_EQ(runs.characters.size(), 3u);
  EXPECT_EQ(runs.characters[0], u"abc ");
  EXPECT_EQ(runs.characters[1], u"\u0633\u0644\u0627\u0645");
  EXPECT_EQ(runs.characters[2], u" def");
  EXPECT_EQ(runs.faces[0], u"Arial");
  EXPECT_EQ(runs.faces[1], u"DejaVu Sans");
  EXPECT_EQ(runs.faces[2], u"Arial");
  // The Arabic glyphs are reversed: the first character's glyph is the
  // run's last.
  const std::vector<uint16_t>& map = runs.maps[1];
  // The map still goes by characters in reading order, so a right-to-left run shows as falling
  // glyph indices.
  EXPECT_GT(map[0], map[3]);
  double last_x = -1;
  for (const auto& run : runs.glyphs) {
    for (const ZnWin32PositionedGlyph& glyph : run) {
      // The last x is carried over from run to run, so glyph places must count from the start of
      // the whole line and not of their run.
      EXPECT_GE(glyph.x, last_x);
      EXPECT_NE(glyph.index, 0u);
      last_x = glyph.x;
    }
  }
}

TEST_F(Win32TextTest, ACharacterNoFontHoldsIsTheMissingGlyphOfTheFont) {
  const std::u16string text = u"a\U0010FFFDb";
  Collected runs;
  ASSERT_TRUE(Layout(text, *TableFont("Liberation Sans", 12), &runs));
  std::vector<uint32_t> indices;
  for (size_t r = 0; r < runs.glyphs.size(); r++) {
    EXPECT_EQ(runs.faces[r], u"Liberation Sans");
    for (const ZnWin32PositionedGlyph& glyph : runs.glyphs[r]) indices.push_back(glyph.index);
  }
  // The middle character is a surrogate pair, so four UTF-16 units must give three glyphs. They
  // are gathered over all runs, because the test doesn't fix how many there are.
  ASSERT_EQ(indices.size(), 3u);
  EXPECT_NE(indices[0], 0u);
  EXPECT_EQ(indices[1], 0u);
  EXPECT_NE(indices[2], 0u);
}

}  // namespace
