// Palette reduction: the optimal palette and the median cut, nearest
// colours, dithering, flattening alpha and palette texts.
#include "foundation/string.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/quantise.h"

namespace {

// Palette entries have 16 bits a channel; × 257 maps 0 to 0 and 255 to 65535 exactly.
ZnImageIndexedColor Color8(uint32_t r, uint32_t g, uint32_t b) {
  return {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
}

bool operator==(const ZnImageIndexedColor& a, const ZnImageIndexedColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(OptimalPalette, FewColoursAreKeptSortedByBlueThenGreenThenRed) {
  BitmapHolder bitmap(MakeBitmap(6, 1, {Opaque(0x0000FF), Opaque(0xFF0000), Opaque(0x00FF00), Opaque(0x010000),
                                        Opaque(0xFF0000), Opaque(0x000100)}));
  ZnImageIndexedColor* colors = nullptr;
  // Five distinct colours among six pixels, as 0xFF0000 occurs twice. The three entries left over
  // of the eight asked for must be black, so the loop below checks them too.
  ASSERT_TRUE(ZnImageOptimalPalette(bitmap.bitmap, 8, &colors));
  const ZnImageIndexedColor expected[8] = {Color8(1, 0, 0), Color8(255, 0, 0), Color8(0, 1, 0), Color8(0, 255, 0),
                                           Color8(0, 0, 255), Color8(0, 0, 0), Color8(0, 0, 0), Color8(0, 0, 0)};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(colors[i] == expected[i]) << i;
  ZnMemoryDeleteArray(colors);
}

TEST(OptimalPalette, TheMedianCutFindsClusters) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 50; ++i) {
    // The reds run from 240 to 249 with a mean of 244.5, the blues from 10 to 19 with a mean of
    // 14.5. Either neighbour of the half is accepted below.
    pixels.push_back(Opaque(uint32_t(240 + i % 10) << 16));
    pixels.push_back(Opaque(10 + i % 10));
  }
  BitmapHolder bitmap(MakeBitmap(10, 10, pixels));
  ZnImageIndexedColor* colors = nullptr;
  ASSERT_TRUE(ZnImageOptimalPalette(bitmap.bitmap, 2, &colors));
  // Each box's colour is the rounded mean of its pixels.
  bool red = false, blue = false;
  for (int i = 0; i < 2; ++i) {
    if (colors[i] == Color8(245, 0, 0) || colors[i] == Color8(244, 0, 0)) red = true;
    if (colors[i] == Color8(0, 0, 15) || colors[i] == Color8(0, 0, 14)) blue = true;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
  ZnMemoryDeleteArray(colors);

  // Many colours onto 16 entries: each entry is somewhere among them.
  std::vector<uint32_t> ramp;
  // The product wraps at 32 bits. Its factor is odd, so the low 24 bits differ for all 1000
  // pixels, and the colours lie scattered over the whole range.
  for (uint32_t i = 0; i < 1000; ++i) ramp.push_back(Opaque((i * 2654435761u) & 0xFFFFFF));
  BitmapHolder noisy(MakeBitmap(40, 25, ramp));
  colors = nullptr;
  ASSERT_TRUE(ZnImageOptimalPalette(noisy.bitmap, 16, &colors));
  int distinct = 0;
  for (int i = 0; i < 16; ++i) {
    bool seen = false;
    // An entry counts as new if no earlier one equals it; 16 distinct entries mean that no box was
    // wasted on a repeated colour.
    for (int j = 0; j < i; ++j) seen = seen || colors[i] == colors[j];
    distinct += seen ? 0 : 1;
  }
  EXPECT_EQ(distinct, 16);
  ZnMemoryDeleteArray(colors);
}

TEST(Reduction, Optimal256KeepingTransparencyLeavesTheLastEntryForIt) {
  std::vector<uint32_t> pixels;
  // 600 distinct colours, far more than the palette holds, so a real reduction has to take place.
  for (uint32_t i = 0; i < 600; ++i) pixels.push_back(Opaque(i * 0x010307));
  pixels[3] = 0;
  BitmapHolder bitmap(MakeBitmap(30, 20, pixels));
  ZnImagePaletteSettings settings = {kZnImagePaletteOptimal, nullptr, 256};
  ZnImageIndexed* image = nullptr;
  // The 256 entries asked for include the transparent one: 255 are left for colours, and index
  // 255, filled with white, marks the hole.
  ASSERT_TRUE(ZnImageReduceToPalette(bitmap.bitmap, settings, false, true, &image));
  EXPECT_EQ(image->color_count, 256u);
  EXPECT_EQ(image->transparent_index, 255u);
  EXPECT_TRUE(image->colors[255] == Color8(255, 255, 255));
  EXPECT_EQ(image->indices[3], 255);
  ZnImageIndexedFree(image);

  // A kind of palette that does not exist must make the call fail, not fall back on another kind.
  ZnImagePaletteSettings unknown = {7, nullptr, 4};
  EXPECT_FALSE(ZnImageReduceToPalette(bitmap.bitmap, unknown, false, true, &image));
}

TEST(Reduction, CustomAndWebSafePalettes) {
  BitmapHolder bitmap(MakeBitmap(3, 1, {Opaque(0xFA0000), Opaque(0x0000FA), Argb(128, 255, 255, 255)}));
  ZnImageIndexedColor custom[2] = {Color8(255, 0, 0), Color8(0, 0, 255)};
  ZnImageIndexed* image = nullptr;
  // Neither colour is in the palette exactly: 250 red is nearest to entry 0 and 250 blue to entry
  // 1. Since transparency is not kept, no third entry is added.
  ASSERT_TRUE(ZnImageReduceToPalette(bitmap.bitmap, {kZnImagePaletteCustom, custom, 2}, false, false, &image));
  EXPECT_EQ(image->color_count, 2u);
  EXPECT_EQ(image->indices[0], 0);
  EXPECT_EQ(image->indices[1], 1);
  ZnImageIndexedFree(image);
  // The web-safe palette needs no colours from the caller, hence the null and the 0. It has 6 × 6
  // × 6 = 216 entries, here from white down to black.
  ASSERT_TRUE(ZnImageReduceToPalette(bitmap.bitmap, {kZnImagePaletteWebSafe, nullptr, 0}, false, false, &image));
  EXPECT_EQ(image->color_count, 216u);
  EXPECT_TRUE(image->colors[0] == Color8(255, 255, 255));
  EXPECT_TRUE(image->colors[215] == Color8(0, 0, 0));
  EXPECT_TRUE(image->colors[image->indices[0]] == Color8(255, 0, 0));
  // Alpha 128 over black gives 128. The web-safe levels are 51 apart, and 153 is 25 away while 102
  // is 26 away.
  EXPECT_TRUE(image->colors[image->indices[2]] == Color8(153, 153, 153)) << "half white over black is grey";
  ZnImageIndexedFree(image);
}

TEST(Mapping, GreyOnBlackAndWhiteWithAndWithoutDither) {
  BitmapHolder grey(MakeBitmap(16, 16, std::vector<uint32_t>(256, Opaque(0x808080))));
  ZnImageIndexedColor bw[2] = {Color8(0, 0, 0), Color8(255, 255, 255)};
  ZnImageIndexed* plain = nullptr;
  ASSERT_TRUE(ZnImageBitmapToIndexed(grey.bitmap, bw, 2, false, false, &plain));
  int white = 0;
  // White is index 1 and black index 0, so the sum of the indices counts the white pixels.
  for (uint32_t i = 0; i < 256; ++i) white += plain->indices[i];
  EXPECT_EQ(white, 256) << "128 is nearer to 255";
  ZnImageIndexedFree(plain);
  ZnImageIndexed* dithered = nullptr;
  ASSERT_TRUE(ZnImageBitmapToIndexed(grey.bitmap, bw, 2, true, false, &dithered));
  white = 0;
  for (uint32_t i = 0; i < 256; ++i) white += dithered->indices[i];
  // The mean brightness should survive: 256 × 128 / 255 is about 128 white pixels, and the limits
  // leave some 28 to either side.
  EXPECT_GT(white, 100);
  EXPECT_LT(white, 156) << "about half white";
  ZnImageIndexedFree(dithered);

  // 0x7F is 127, exactly as far from 0 as from 254.
  ZnImageIndexedColor tie[2] = {Color8(0, 0, 0), Color8(254, 254, 254)};
  EXPECT_EQ(ZnImageFindNearestColor(Opaque(0x7F7F7F), tie, 2), 0u) << "a tie keeps the lower index";
  EXPECT_EQ(ZnImageFindNearestColor(Opaque(0xFEFEFE), tie, 2), 1u);
}

TEST(Mapping, TransparentPixelsGetAnEntryUnlessTheTableIsFull) {
  BitmapHolder bitmap(MakeBitmap(2, 1, {0, Opaque(0)}));
  ZnImageIndexedColor one[1] = {Color8(0, 0, 0)};
  ZnImageIndexed* image = nullptr;
  // The table has one colour, so the entry for transparency is added behind it as index 1,
  // although the hole's colour bits equal entry 0.
  ASSERT_TRUE(ZnImageBitmapToIndexed(bitmap.bitmap, one, 1, true, true, &image));
  EXPECT_EQ(image->transparent_index, 1u);
  EXPECT_EQ(image->indices[0], 1);
  ZnImageIndexedFree(image);
  std::vector<ZnImageIndexedColor> full(256, Color8(0, 0, 0));
  // With 256 entries in use there is no index left for transparency, so keeping it fails. Without
  // keeping it the same table works.
  EXPECT_FALSE(ZnImageBitmapToIndexed(bitmap.bitmap, full.data(), 256, false, true, &image));
  ASSERT_TRUE(ZnImageBitmapToIndexed(bitmap.bitmap, full.data(), 256, false, false, &image)) << "mapped by colour";
  ZnImageIndexedFree(image);
}

TEST(Flattening, PartialAlphaGoesOverBlack) {
  BitmapHolder off(MakeBitmap(3, 1, {0, Argb(128, 255, 255, 255), Opaque(0x123456)}));
  // Without keeping, the hole turns into opaque black and white at alpha 128 into 255 × 128 / 255
  // = 0x80 grey; an opaque pixel stays as it is.
  ZnImageBitmapFlattenAlpha(off.bitmap, false);
  EXPECT_EQ(PixelsOf(off.bitmap), (std::vector<uint32_t>{Opaque(0), Opaque(0x808080), Opaque(0x123456)}));
  EXPECT_FALSE(off->has_transparency);
  // The partial pixel makes the flattening run, and the hole beside it then loses its white colour
  // bits and becomes 0. In the third bitmap nothing is partial and those bits remain.
  BitmapHolder keep(MakeBitmap(2, 1, {0x00FFFFFF, Argb(128, 255, 255, 255)}));
  ZnImageBitmapFlattenAlpha(keep.bitmap, true);
  EXPECT_EQ(PixelsOf(keep.bitmap), (std::vector<uint32_t>{0, Opaque(0x808080)}));
  EXPECT_TRUE(keep->has_transparency);
  EXPECT_FALSE(keep->has_alpha);
  BitmapHolder holes(MakeBitmap(2, 1, {0x00FFFFFF, Opaque(1)}));
  ZnImageBitmapFlattenAlpha(holes.bitmap, true);
  EXPECT_EQ(holes->pixels[0], 0x00FFFFFFu) << "nothing partial: nothing to do while keeping";
}

TEST(Dithering, AlphaBecomesAllOrNothing) {
  BitmapHolder bitmap(MakeBitmap(8, 8, std::vector<uint32_t>(64, Argb(128, 10, 20, 30))));
  ASSERT_TRUE(ZnImageBitmapDitherAlpha(bitmap.bitmap));
  int opaque = 0;
  for (uint32_t pixel : PixelsOf(bitmap.bitmap)) {
    EXPECT_TRUE((pixel >> 24) == 0 || (pixel >> 24) == 255);
    // Holds for the pixels made transparent too: they keep 10, 20, 30 under alpha 0 and are not
    // cleared to 0.
    EXPECT_EQ(pixel & 0xFFFFFF, 0x0A141Eu) << "the colour stays";
    opaque += (pixel >> 24) == 255;
  }
  // Alpha 128 should leave about half of the 64 pixels opaque: 32, with 25 to 39 accepted.
  EXPECT_GT(opaque, 24);
  EXPECT_LT(opaque, 40);
  EXPECT_FALSE(bitmap->has_alpha);
}

// The caller owns the string and has to release it.
ZnStringRef Text(const char* text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithCString(text, &string));
  return string;
}

TEST(PaletteTexts, OneColourALine) {
  ZnStringRef text = Text("255,0,0\nblack\n#00FF00");
  uint32_t count = 0;
  ZnImageIndexedColor* colors = nullptr;
  ASSERT_TRUE(ZnImagePaletteParse(text, &count, &colors));
  // The text is released before the colours are read, so the parsed palette must not depend on it.
  ZnValueRelease(text);
  EXPECT_EQ(count, 3u);
  EXPECT_TRUE(colors[0] == Color8(255, 0, 0));
  EXPECT_TRUE(colors[1] == Color8(0, 0, 0));
  EXPECT_TRUE(colors[2] == Color8(0, 255, 0));
  ZnMemoryDeleteArray(colors);
  // One unreadable line spoils the whole text even after a good one, and a line with two numbers
  // is no colour.
  for (const char* bad : {"", "255,0,0\nno such colour", "1,2"}) {
    text = Text(bad);
    EXPECT_FALSE(ZnImagePaletteParse(text, &count, &colors)) << bad;
    ZnValueRelease(text);
  }
}

TEST(PaletteImages, AConversionFallsBackOnTheDefaultPalette) {
  std::vector<uint32_t> pixels;
  // The 300 values are all distinct, and the 299 left beside the hole exceed the 255 entries that
  // remain next to a transparent one, which brings in the default palette.
  for (uint32_t i = 0; i < 300; ++i) pixels.push_back(Opaque(i * 0x010101 % 0xFFFFFF + i));
  pixels[1] = 0;
  BitmapHolder bitmap(MakeBitmap(300, 1, pixels));
  ZnImageIndexed* image = nullptr;
  ASSERT_TRUE(ZnImageIndexedFromBitmap(bitmap.bitmap, false, &image));
  EXPECT_EQ(image->color_count, 256u);
  EXPECT_EQ(image->transparent_index, 255u);
  EXPECT_EQ(image->indices[1], 255);
  ZnImageIndexedFree(image);
}

}  // namespace
