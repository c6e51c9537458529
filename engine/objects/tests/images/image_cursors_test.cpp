// Cursors from images: a picture larger than the screen's largest cursor
// is scaled down with its hot spot, soft edges are dithered away where
// cursors show no partial alpha, and colourless cursors get plain black
// and white.
#include <set>
#include <vector>

#include "image_test_support.h"

namespace {

using image_test::ImageTest;
using image_test::PngOf;
using image_test::SetBytes;

class ImageCursorsTest : public ImageTest {
 protected:
  void TearDown() override {
    Znimagecursorcapabilities = {32, true, true, true};
    ImageTest::TearDown();
  }
};

TEST_F(ImageCursorsTest, ASixtyFourByFortyEightImageBecomesAThirtyTwoByTwentyFourCursor) {
  ZnImage image;
  image.SetRectRaw({0, 0, 64, 48});
  SetBytes(image, PngOf(64, 48, std::vector<uint32_t>(64 * 48, 0xFF336699u)));
  image.ApplyRepGeometry();
  image.SetHotSpot(32, 24);
  ZnImageBitmap* bitmap = nullptr;
  int16_t hot_x = 0, hot_y = 0;
  ASSERT_TRUE(image.MakeCursorBitmap(&bitmap, &hot_x, &hot_y));
  EXPECT_EQ(bitmap->width, 32u);
  EXPECT_EQ(bitmap->height, 24u);
  EXPECT_EQ(hot_x, 16);
  EXPECT_EQ(hot_y, 12);
  EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 5, 5), 0xFF336699u);
  ZnImageBitmapDestroy(bitmap);
  // A small image keeps its size and hot spot.
  ZnImage small;
  small.SetRectRaw({0, 0, 8, 8});
  SetBytes(small, PngOf(8, 8, std::vector<uint32_t>(64, 0xFF000000u)));
  small.ApplyRepGeometry();
  small.SetHotSpot(3, 5);
  ASSERT_TRUE(small.MakeCursorBitmap(&bitmap, &hot_x, &hot_y));
  EXPECT_EQ(bitmap->width, 8u);
  EXPECT_EQ(hot_x, 3);
  EXPECT_EQ(hot_y, 5);
  ZnImageBitmapDestroy(bitmap);
}

TEST_F(ImageCursorsTest, WithoutPartialAlphaOrColoursTheCursorIsOpaqueOrClearInBlackAndWhite) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 16 * 16; ++i) pixels.push_back((i % 256) << 24 | 0x00C08040u);
  ZnImage image;
  image.SetRectRaw({0, 0, 16, 16});
  SetBytes(image, PngOf(16, 16, pixels));
  image.ApplyRepGeometry();
  Znimagecursorcapabilities = {32, false, false, true};
  ZnImageBitmap* bitmap = nullptr;
  int16_t hot_x = 0, hot_y = 0;
  ASSERT_TRUE(image.MakeCursorBitmap(&bitmap, &hot_x, &hot_y));
  std::set<uint32_t> alphas, colours;
  for (uint32_t y = 0; y < bitmap->height; ++y)
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t pixel = ZnImageBitmapGetPixel(bitmap, x, y);
      alphas.insert(pixel >> 24);
      if (pixel >> 24 != 0) colours.insert(pixel & 0xFFFFFFu);
    }
  ZnImageBitmapDestroy(bitmap);
  for (uint32_t alpha : alphas) EXPECT_TRUE(alpha == 0 || alpha == 255) << alpha;
  for (uint32_t colour : colours) EXPECT_TRUE(colour == 0 || colour == 0xFFFFFF) << std::hex << colour;
  // No screen: no platform cursor.
  EXPECT_EQ(image.CreateCursor(), nullptr);
}

}  // namespace
