// Rasters, images and the packed-pixel operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "graphics/image.h"
#include "pixel_test_support.h"

namespace {

// Checks packed ARGB arithmetic against exact integer rounding, then the life of an image from
// raster to last release. Images are made by sharing, copying, allocating or adopting pixels, and
// the raster read back shows which storage and format each ended up with. Straight alpha is stored
// premultiplied, in separate storage unless the image has adopted the pixels. The last tests cover
// ownership: the free callback runs when the last reference goes, null images are tolerated, and
// the count holds across threads.
TEST(Pixels, PremultiplyIsExact) {
  EXPECT_EQ(ZnGPixelPremultiply(Argb(128, 255, 128, 64)), Argb(128, 128, 64, 32));
  EXPECT_EQ(ZnGPixelPremultiply(Argb(0, 255, 200, 100)), 0u);
  EXPECT_EQ(ZnGPixelPremultiply(Argb(255, 1, 2, 3)), Argb(255, 1, 2, 3));
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      // In integers, so the expected value has no rounding error of its own: for c = a = 128 it is
      // (32768 + 255) / 510 = 64.
      uint32_t expected = (2 * c * a + 255) / 510;  // round(c * a / 255), halves up
      ASSERT_EQ(ZnGPixelPremultiply(Argb(a, c, c, c)), Argb(a, expected, expected, expected)) << a << " " << c;
    }
  }
  // Scaling multiplies alpha along with the colours, which keeps a premultiplied pixel
  // premultiplied.
  EXPECT_EQ(ZnGPixelScale(Argb(255, 255, 128, 0), 128), Argb(128, 128, 64, 0));
}

// The raster borrows the vector's storage, so the vector must outlive it and must not be resized
// meanwhile. The stride is in bytes.
ZnGRaster RasterOf(std::vector<uint32_t>& pixels, uint32_t format, uint32_t width, uint32_t height, uint32_t stride) {
  return {format, width, height, stride, pixels.data()};
}

TEST(Images, RasterModesAndFormats) {
  std::vector<uint32_t> straight = {Argb(128, 255, 128, 64), Argb(255, 1, 2, 3), 0xdeadbeef, Argb(0, 9, 9, 9)};
  const std::vector<uint32_t> original = straight;
  for (ZnGRasterCopyMode mode : {kZnGRasterCopyShare, kZnGRasterCopyData, kZnGRasterCopyAllocate}) {
    ZnGImageRef image = nullptr;
    // Two pixels a row, rows 12 bytes apart: the third word is padding.
    ASSERT_TRUE(ZnGImageCreateWithRasterMode(RasterOf(straight, kZnGRasterFormatUnpremultipliedARGB, 2, 1, 8), mode,
                                             &image));
    EXPECT_EQ(straight, original) << "the caller's straight pixels stay as they are";
    ZnGRaster raster;
    ASSERT_TRUE(ZnGImageGetRaster(image, &raster));
    EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatARGB));
    // Even the sharing mode needs storage of its own here, since premultiplying in place would
    // alter the caller's pixels.
    EXPECT_NE(raster.pixels, static_cast<void*>(straight.data()));
    uint32_t value = 0;
    ASSERT_TRUE(ZnGImageGetPixel(image, 0, 0, &value));
    EXPECT_EQ(value, Argb(128, 128, 64, 32));
    // With a width of 2, x = 2 is the first column outside. The next call passes the largest
    // uint32_t, which a test such as x + 1 > width would wrap to 0 and let through.
    EXPECT_FALSE(ZnGImageGetPixel(image, 2, 0, &value));
    EXPECT_FALSE(ZnGImageGetPixel(image, uint32_t(-1), 0, &value));
    EXPECT_TRUE(ZnGImageHasPartialTransparency(image));
    ZnGImageRelease(image);
  }

  // The top bytes 17 and 200 are not alpha in xRGB, so the image must still count as opaque.
  std::vector<uint32_t> opaque = {Argb(17, 1, 2, 3), Argb(200, 4, 5, 6)};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterNoCopy(RasterOf(opaque, kZnGRasterFormatxRGB, 2, 1, 8), &image));
  ZnGRaster raster;
  ASSERT_TRUE(ZnGImageGetRaster(image, &raster));
  EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatxRGB));
  EXPECT_EQ(raster.pixels, static_cast<void*>(opaque.data())) << "mode 0 shares the pixels";
  EXPECT_TRUE(ZnGImageIsOpaque(image));
  EXPECT_FALSE(ZnGImageHasPartialTransparency(image));
  EXPECT_EQ(ZnGImageGetSize(image).width, 2);
  ZnGImageRelease(image);

  // On a little-endian machine the word's bytes are 1, 2, 3, 4 in memory, one alpha value per
  // pixel, so x = 2 reads 3.
  std::vector<uint32_t> mask_words = {0x04030201u};
  ASSERT_TRUE(ZnGImageCreateWithRasterAllocate(RasterOf(mask_words, 77, 4, 1, 4), &image));
  ASSERT_TRUE(ZnGImageGetRaster(image, &raster));
  EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatA)) << "unknown formats are alpha-only";
  uint32_t value = 0;
  ASSERT_TRUE(ZnGImageGetPixel(image, 2, 0, &value));
  EXPECT_EQ(value, 3u);
  EXPECT_TRUE(ZnGImageHasPartialTransparency(image));
  ZnGImageRelease(image);
}

// Global because the free function receives nothing but the pixel pointer.
int g_adopted_frees = 0;
void FreeAdopted(void* pixels) {
  ++g_adopted_frees;
  std::free(pixels);
}

TEST(Images, AdoptedPixelsAreTheImagesAndFreedWithIt) {
  // Allocated with malloc to match the std::free in FreeAdopted. Once adopted, the block belongs
  // to the image and the test must not free it.
  auto* pixels = static_cast<uint32_t*>(std::malloc(2 * sizeof(uint32_t)));
  pixels[0] = Argb(128, 255, 128, 64);
  pixels[1] = Argb(255, 1, 2, 3);
  ZnGImageRef image = nullptr;
  g_adopted_frees = 0;
  ASSERT_TRUE(ZnGImageCreateWithRasterAdopt({kZnGRasterFormatUnpremultipliedARGB, 2, 1, 8, pixels}, FreeAdopted,
                                            &image));
  ZnGRaster raster;
  ASSERT_TRUE(ZnGImageGetRaster(image, &raster));
  EXPECT_EQ(raster.pixels, static_cast<void*>(pixels)) << "no copy is made";
  EXPECT_EQ(raster.format, uint32_t(kZnGRasterFormatARGB));
  EXPECT_EQ(pixels[0], Argb(128, 128, 64, 32)) << "straight pixels are premultiplied in place";
  // With two references held, the first release must not free the pixels; the second must, exactly
  // once.
  ZnGImageRef second = ZnGImageRetain(image);
  ZnGImageRelease(image);
  EXPECT_EQ(g_adopted_frees, 0);
  ZnGImageRelease(second);
  EXPECT_EQ(g_adopted_frees, 1);
}

TEST(Images, MissingImagesAndCountsAcrossThreads) {
  EXPECT_FALSE(ZnGImageIsValid(nullptr));
  // Null passes through retain and release, has size 0, and is neither opaque nor partly
  // transparent.
  EXPECT_EQ(ZnGImageRetain(nullptr), nullptr);
  ZnGImageRelease(nullptr);
  EXPECT_EQ(ZnGImageGetSize(nullptr).width, 0);
  EXPECT_FALSE(ZnGImageIsOpaque(nullptr));
  EXPECT_FALSE(ZnGImageHasPartialTransparency(nullptr));
  ZnGRaster raster;
  EXPECT_FALSE(ZnGImageGetRaster(nullptr, &raster));

  std::vector<uint32_t> pixels(16, Argb(255, 1, 1, 1));
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(RasterOf(pixels, kZnGRasterFormatARGB, 4, 4, 16), &image));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([image] {
      // Each pass drops the reference it has just taken, so the count should end where it began.
      // With a count that isn't atomic, a lost increment could free the image while the test still
      // holds it.
      for (int i = 0; i < 10000; ++i) ZnGImageRelease(ZnGImageRetain(image));
    });
  }
  // The threads must finish before the image is checked and the reference from its creation is
  // released.
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(ZnGImageIsValid(image));
  EXPECT_FALSE(ZnGImageHasPartialTransparency(image));
  ZnGImageRelease(image);
}

}  // namespace
