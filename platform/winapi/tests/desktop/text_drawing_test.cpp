// Drawing text into DIB sections and outlining it into paths, over the
// tests' pinned font set: grey coverage inside the text's box only, the
// background modes, the sub-pixel origin and the world transform, the
// clip, and the figures of glyph outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/text.h"

namespace {

class PinnedFonts : public testing::Environment {
 public:
  void SetUp() override { setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 1); }
};
const testing::Environment* const kPinnedFonts = testing::AddGlobalTestEnvironment(new PinnedFonts);

// A white 32-bit canvas in a memory context with a DejaVu Sans font,
// turned by the escapement and orientation given.
class Canvas {
 public:
  Canvas(int width, int height, LONG font_height = -20, LONG escapement = 0, LONG orientation = 0)
      : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    std::fill(pixels_, pixels_ + width * height, 0xFFFFFFFFu);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
    LOGFONTW logfont{};
    logfont.lfHeight = font_height;
    logfont.lfEscapement = escapement;
    logfont.lfOrientation = orientation;
    std::u16string(u"DejaVu Sans").copy(logfont.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logfont);
    EXPECT_NE(font_, nullptr);
    SelectObject(dc_, font_);
  }
  ~Canvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
  }
  HDC dc() const { return dc_; }
  uint32_t At(int x, int y) const { return pixels_[y * width_ + x]; }
  std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(pixels_, pixels_ + width_ * height_); }
  // The bounds of the pixels that are not white.
  RECT Ink() const {
    RECT ink = {width_, height_, 0, 0};
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        if (At(x, y) == 0xFFFFFFFFu) continue;
        ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
               std::max<LONG>(ink.bottom, y + 1)};
      }
    }
    return ink;
  }

 private:
  int width_;
  int height_;
  uint32_t* pixels_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

TEST(TextDrawingTest, BlackTextIsGreyCoverageWithinItsBox) {
  Canvas canvas(120, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextAlign(canvas.dc(), TA_BASELINE);
  ASSERT_TRUE(TextOutW(canvas.dc(), 10, 30, u"Hxg", 3));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), u"Hxg", 3, &size));
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &metrics));
  const RECT ink = canvas.Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 30 - metrics.tmAscent);
  EXPECT_LE(ink.bottom, 30 + metrics.tmDescent);
  // The descender of g reaches below the baseline.
  EXPECT_GT(ink.bottom, 30);
  bool full = false;
  bool partial = false;
  for (uint32_t pixel : canvas.Pixels()) {
    const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    full = full || r == 0;
    partial = partial || (r > 0 && r < 255);
  }
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);
}

TEST(TextDrawingTest, TheAlignmentPlacesTheReferencePoint) {
  Canvas top(120, 60), baseline(120, 60);
  for (Canvas* canvas : {&top, &baseline}) SetBkMode(canvas->dc(), TRANSPARENT);
  SetTextAlign(baseline.dc(), TA_BASELINE);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(top.dc(), &metrics));
  ASSERT_TRUE(TextOutW(top.dc(), 10, 10, u"H", 1));
  ASSERT_TRUE(TextOutW(baseline.dc(), 10, 10 + metrics.tmAscent, u"H", 1));
  EXPECT_EQ(top.Pixels(), baseline.Pixels());
  Canvas right(120, 60);
  SetBkMode(right.dc(), TRANSPARENT);
  SetTextAlign(right.dc(), TA_RIGHT);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(right.dc(), u"H", 1, &size));
  ASSERT_TRUE(TextOutW(right.dc(), 10 + size.cx, 10, u"H", 1));
  EXPECT_EQ(top.Pixels(), right.Pixels());
}

TEST(TextDrawingTest, TheOpaqueModeFillsTheCellWithTheBackgroundColour) {
  Canvas canvas(100, 40);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  ASSERT_TRUE(TextOutW(canvas.dc(), 5, 5, u"i i", 3));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), u"i i", 3, &size));
  EXPECT_EQ(canvas.Ink().left, 5);
  EXPECT_EQ(canvas.Ink().top, 5);
  EXPECT_EQ(canvas.Ink().right, 5 + size.cx);
  EXPECT_EQ(canvas.Ink().bottom, 5 + size.cy);
  // The middle of the space is background; the text is red over blue.
  SIZE i{};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), u"i", 1, &i));
  EXPECT_EQ(canvas.At(5 + i.cx + 1, 5 + size.cy / 2), 0xFF0000FFu);
  bool red = false;
  for (uint32_t pixel : canvas.Pixels()) red = red || pixel == 0xFFFF0000u;
  EXPECT_TRUE(red);
  // ETO_OPAQUE fills the rectangle, ETO_CLIPPED keeps the text inside it.
  Canvas clipped(100, 40);
  SetBkMode(clipped.dc(), TRANSPARENT);
  SetBkColor(clipped.dc(), RGB(0, 255, 0));
  const RECT rect = {0, 0, 12, 40};
  ASSERT_TRUE(ExtTextOutW(clipped.dc(), 5, 5, ETO_OPAQUE | ETO_CLIPPED, &rect, u"WWW", 3, nullptr));
  EXPECT_EQ(clipped.Ink().right, 12);
  EXPECT_EQ(clipped.At(0, 0), 0xFF00FF00u);
}

TEST(TextDrawingTest, TheWorldTransformPlacesGlyphsAtSubPixelOrigins) {
  Canvas whole(80, 40), half(80, 40), next(80, 40);
  for (Canvas* canvas : {&whole, &half, &next}) {
    SetBkMode(canvas->dc(), TRANSPARENT);
    ASSERT_EQ(SetGraphicsMode(canvas->dc(), GM_ADVANCED), GM_COMPATIBLE);
  }
  const XFORM shifted = {1, 0, 0, 1, 0.5f, 0};
  const XFORM moved = {1, 0, 0, 1, 1, 0};
  ASSERT_TRUE(SetWorldTransform(half.dc(), &shifted));
  ASSERT_TRUE(SetWorldTransform(next.dc(), &moved));
  for (Canvas* canvas : {&whole, &half, &next}) ASSERT_TRUE(TextOutW(canvas->dc(), 10, 5, u"l", 1));
  // Half a pixel along is neither the same pixels nor those one pixel on.
  EXPECT_NE(whole.Pixels(), half.Pixels());
  EXPECT_NE(half.Pixels(), next.Pixels());
  EXPECT_EQ(next.Ink().left, whole.Ink().left + 1);
  // A quarter turn stands the text up: its ink is taller than wide.
  Canvas turned(80, 120);
  SetBkMode(turned.dc(), TRANSPARENT);
  SetGraphicsMode(turned.dc(), GM_ADVANCED);
  const XFORM quarter = {0, -1, 1, 0, 0, 0};
  ASSERT_TRUE(SetWorldTransform(turned.dc(), &quarter));
  ASSERT_TRUE(TextOutW(turned.dc(), -110, 10, u"WWWW", 4));
  const RECT ink = turned.Ink();
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  XFORM back{};
  ASSERT_TRUE(GetWorldTransform(turned.dc(), &back));
  EXPECT_EQ(back.eM12, -1);
  // The compatible mode takes no transform, and none that cannot be undone.
  Canvas plain(10, 10);
  EXPECT_FALSE(SetWorldTransform(plain.dc(), &shifted));
  SetGraphicsMode(plain.dc(), GM_ADVANCED);
  const XFORM flat = {1, 1, 1, 1, 0, 0};
  EXPECT_FALSE(SetWorldTransform(plain.dc(), &flat));
}

TEST(TextDrawingTest, TheFontsEscapementTurnsTheBaselineAndItsOrientationTheGlyphs) {
  // A quarter turn of the escapement draws what a quarter turn of the
  // world about the reference point draws.
  Canvas by_font(120, 120, -20, 900), by_world(120, 120);
  SetGraphicsMode(by_world.dc(), GM_ADVANCED);
  const XFORM about = {0, -1, 1, 0, 40 - 100, 40 + 100};
  ASSERT_TRUE(SetWorldTransform(by_world.dc(), &about));
  for (Canvas* canvas : {&by_font, &by_world}) {
    SetBkMode(canvas->dc(), TRANSPARENT);
    ASSERT_TRUE(TextOutW(canvas->dc(), 40, 100, u"Hxg", 3));
  }
  EXPECT_EQ(by_font.Pixels(), by_world.Pixels());
  const RECT ink = by_font.Ink();
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
  EXPECT_LE(ink.bottom, 100);

  // The compatible mode turns the glyphs with the baseline whatever the
  // orientation; the advanced mode keeps them upright at orientation 0, so
  // the glyphs climb the turned baseline one above the other (its origin
  // on the reference point).
  Canvas compatible(120, 120, -20, 900, 0), upright(120, 120, -20, 900, 0), one(120, 120);
  SetGraphicsMode(upright.dc(), GM_ADVANCED);
  for (Canvas* canvas : {&compatible, &upright, &one}) SetBkMode(canvas->dc(), TRANSPARENT);
  for (Canvas* canvas : {&upright, &one}) SetTextAlign(canvas->dc(), TA_BASELINE);
  ASSERT_TRUE(TextOutW(compatible.dc(), 40, 100, u"Hxg", 3));
  EXPECT_EQ(compatible.Pixels(), by_font.Pixels());
  ASSERT_TRUE(TextOutW(upright.dc(), 40, 100, u"WWW", 3));
  ASSERT_TRUE(TextOutW(one.dc(), 40, 100, u"W", 1));
  EXPECT_EQ(upright.Ink().left, one.Ink().left);
  EXPECT_EQ(upright.Ink().right, one.Ink().right);
  EXPECT_LT(upright.Ink().top, one.Ink().top - 20);

  // Thirty degrees: the baseline rises to the right, with the background
  // cell turned along with it.
  Canvas thirty(160, 120, -20, 300), flat(160, 120);
  for (Canvas* canvas : {&thirty, &flat}) {
    SetBkColor(canvas->dc(), RGB(0, 0, 255));
    ASSERT_TRUE(TextOutW(canvas->dc(), 20, 80, u"WWWWWW", 6));
  }
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(thirty.dc(), u"WWWWWW", 6, &size));
  const RECT turned = thirty.Ink(), level = flat.Ink();
  EXPECT_EQ(level.bottom - level.top, size.cy);
  EXPECT_LT(turned.top, 80 - size.cx / 2 + 2);
  EXPECT_GT(turned.bottom - turned.top, size.cx / 2);
  EXPECT_NEAR(turned.right - turned.left, size.cx * 0.866 + size.cy * 0.5, 2);
  // The cell's far corner along the baseline is background, not white.
  EXPECT_NE(thirty.At(20 + static_cast<int>(size.cx * 0.866) - 3, 80 - size.cx / 2 + 4), 0xFFFFFFFFu);
  EXPECT_EQ(thirty.At(20 + size.cx - 3, 80 + 2), 0xFFFFFFFFu);
}

TEST(TextDrawingTest, TextStaysInsideTheClip) {
  Canvas canvas(100, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  HRGN clip = CreateRectRgn(20, 0, 30, 40);
  SelectClipRgn(canvas.dc(), clip);
  DeleteObject(clip);
  ASSERT_TRUE(TextOutW(canvas.dc(), 5, 5, u"WWWWWW", 6));
  const RECT ink = canvas.Ink();
  EXPECT_EQ(ink.left, 20);
  EXPECT_EQ(ink.right, 30);
  // Text far outside the bitmap draws nothing and does not fail.
  Canvas far(20, 20);
  ASSERT_TRUE(TextOutW(far.dc(), -100000, 5, u"W", 1));
  ASSERT_TRUE(TextOutW(far.dc(), 5, 1 << 30, u"W", 1));
  EXPECT_EQ(far.Ink().right, 0);
}

TEST(TextDrawingTest, AdvancesGivenPerCodeUnitSpaceTheGlyphs) {
  Canvas canvas(200, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  const int dx[] = {30, 30, 30};
  ASSERT_TRUE(ExtTextOutW(canvas.dc(), 0, 5, 0, nullptr, u"lll", 3, dx));
  Canvas single(200, 40);
  SetBkMode(single.dc(), TRANSPARENT);
  ASSERT_TRUE(TextOutW(single.dc(), 60, 5, u"l", 1));
  EXPECT_EQ(canvas.Ink().right, single.Ink().right);
}

TEST(TextPathTest, TheEscapementTurnsTheOutlines) {
  Canvas level(10, 10, -256), turned(10, 10, -256, 900);
  std::vector<POINT> points[2];
  Canvas* canvases[] = {&level, &turned};
  for (int i = 0; i < 2; i++) {
    HDC dc = canvases[i]->dc();
    SetTextAlign(dc, TA_BASELINE);
    ASSERT_TRUE(BeginPath(dc));
    ASSERT_TRUE(TextOutW(dc, 0, 0, u"lo", 2));
    ASSERT_TRUE(EndPath(dc));
    const int count = GetPath(dc, nullptr, nullptr, 0);
    ASSERT_GT(count, 8);
    points[i].resize(count);
    std::vector<BYTE> types(count);
    ASSERT_EQ(GetPath(dc, points[i].data(), types.data(), count), count);
  }
  // A quarter turn counter-clockwise on the screen takes (x, y) to (y, -x).
  ASSERT_EQ(points[0].size(), points[1].size());
  for (size_t i = 0; i < points[0].size(); i++) {
    EXPECT_EQ(points[1][i].x, points[0][i].y) << i;
    EXPECT_EQ(points[1][i].y, -points[0][i].x) << i;
  }
}

TEST(TextPathTest, GlyphOutlinesBecomeClosedFigures) {
  Canvas canvas(10, 10, -256);
  EXPECT_EQ(GetPath(canvas.dc(), nullptr, nullptr, 0), -1);
  ASSERT_TRUE(BeginPath(canvas.dc()));
  SetTextAlign(canvas.dc(), TA_BASELINE);
  ASSERT_TRUE(TextOutW(canvas.dc(), 0, 0, u"lo", 2));
  // An open path cannot be read; drawing into it left the pixels alone.
  EXPECT_EQ(GetPath(canvas.dc(), nullptr, nullptr, 0), -1);
  EXPECT_EQ(canvas.Ink().right, 0);
  ASSERT_TRUE(EndPath(canvas.dc()));
  const int count = GetPath(canvas.dc(), nullptr, nullptr, 0);
  ASSERT_GT(count, 8);
  std::vector<POINT> points(count);
  std::vector<BYTE> types(count);
  EXPECT_EQ(GetPath(canvas.dc(), points.data(), types.data(), count - 1), -1);
  ASSERT_EQ(GetPath(canvas.dc(), points.data(), types.data(), count), count);
  // "l" is one rectangle of lines, "o" two figures of curves.
  EXPECT_EQ(types[0], PT_MOVETO);
  int figures = 0, curves = 0;
  for (int i = 0; i < count; i++) {
    figures += types[i] == PT_MOVETO;
    if ((types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) curves++;
  }
  EXPECT_EQ(figures, 3);
  EXPECT_EQ(curves % 3, 0);
  EXPECT_GT(curves, 0);
  EXPECT_EQ(types[4] & PT_CLOSEFIGURE, PT_CLOSEFIGURE);
  for (int i = 0; i < 5; i++) EXPECT_EQ(types[i] & ~PT_CLOSEFIGURE, i == 0 ? PT_MOVETO : PT_LINETO);
  // The l stands on the baseline and reaches up by its height (1556 of
  // 2048 units at 256 pixels is 194.5).
  LONG top = 0, bottom = -1000;
  for (int i = 0; i < 5; i++) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  EXPECT_EQ(bottom, 0);
  EXPECT_NEAR(top, -195, 1);
  ASSERT_TRUE(AbortPath(canvas.dc()));
  EXPECT_EQ(GetPath(canvas.dc(), nullptr, nullptr, 0), -1);
  EXPECT_FALSE(EndPath(canvas.dc()));
}

}  // namespace
