// Scaling at the three qualities, flips and the resampled representation.
#include <cmath>
#include <cstring>

#include "foundation/data.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/scale.h"

namespace {

// The caller owns the result. A false return fails the test, so the cases below with an unknown
// quality or a zero width also check that scaling succeeds.
ZnImageBitmap* Scaled(const ZnImageBitmap* source, uint32_t width, uint32_t height, uint32_t quality) {
  ZnImageBitmap* scaled = nullptr;
  EXPECT_TRUE(ZnImageBitmapScale(source, width, height, quality, &scaled));
  return scaled;
}

TEST(Scaling, NearestRepeatsSamples) {
  // Target x takes source x × 3 / 6 rounded down, which gives 0 0 1 1 2 2.
  BitmapHolder source(MakeBitmap(3, 1, {Opaque(0), Opaque(1), Opaque(2)}));
  for (uint32_t quality : {kZnImageQualityNormal, kZnImageQualityCursor}) {
    BitmapHolder scaled(Scaled(source.bitmap, 6, 1, quality));
    EXPECT_EQ(PixelsOf(scaled.bitmap),
              (std::vector<uint32_t>{Opaque(0), Opaque(0), Opaque(1), Opaque(1), Opaque(2), Opaque(2)}));
  }
}

TEST(Scaling, NearestPositionsDoNotOverflowPast65536Pixels) {
  // Target 6 reads source 6 × 70000 / 7 = 60000. A width of 70000 with 16 fraction bits does not
  // fit in 32 bits, so the stepping needs wider numbers.
  std::vector<uint32_t> pixels(70000);
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = Opaque(i);
  BitmapHolder source(MakeBitmap(70000, 1, pixels));
  BitmapHolder scaled(Scaled(source.bitmap, 7, 1, kZnImageQualityNormal));
  EXPECT_EQ(PixelsOf(scaled.bitmap), (std::vector<uint32_t>{Opaque(0), Opaque(10000), Opaque(20000), Opaque(30000),
                                                            Opaque(40000), Opaque(50000), Opaque(60000)}));
}

TEST(Scaling, BilinearLastColumnIsItsOwnNeighbour) {
  BitmapHolder source(MakeBitmap(2, 1, {Opaque(0), Opaque(0xFFFFFF)}));
  // The targets lie at 0, 0.5, 1 and 1.5. The second is the mean of both pixels, 127.5 rounded to
  // 0x80. The last would mix with a pixel past the row, so the edge pixel is mixed with itself.
  BitmapHolder scaled(Scaled(source.bitmap, 4, 1, kZnImageQualityGood));
  EXPECT_EQ(PixelsOf(scaled.bitmap),
            (std::vector<uint32_t>{Opaque(0), Opaque(0x808080), Opaque(0xFFFFFF), Opaque(0xFFFFFF)}));
  // Three sources over seven targets: the stepping stays exact.
  BitmapHolder three(MakeBitmap(3, 1, {Opaque(0), Opaque(0x0000FF), Opaque(0)}));
  BitmapHolder seven(Scaled(three.bitmap, 7, 1, kZnImageQualityGood));
  EXPECT_EQ(seven->pixels[0], Opaque(0));
  EXPECT_EQ(seven->pixels[6], Opaque(0)) << "position 6 × 3 / 7 lands in the last pixel";
}

TEST(Scaling, FlagsFollowTheQuality) {
  BitmapHolder source(MakeBitmap(2, 2, {0, Opaque(1), Opaque(2), Opaque(3)}));
  // The source has alpha of 0 or 255 but nothing between: that sets has_transparency and not
  // has_alpha.
  EXPECT_FALSE(source->has_alpha);
  BitmapHolder nearest(Scaled(source.bitmap, 4, 4, kZnImageQualityNormal));
  EXPECT_TRUE(nearest->has_transparency);
  EXPECT_FALSE(nearest->has_alpha);
  BitmapHolder bilinear(Scaled(source.bitmap, 4, 4, kZnImageQualityGood));
  EXPECT_TRUE(bilinear->has_alpha) << "interpolation makes partial alpha";
  // An unknown quality is no failure: it gives a bitmap of the asked size with its pixels cleared.
  BitmapHolder unknown(Scaled(source.bitmap, 4, 4, 9));
  EXPECT_EQ(PixelsOf(unknown.bitmap), std::vector<uint32_t>(16, 0));
  // A zero side gives an empty bitmap and not an error.
  BitmapHolder empty(Scaled(source.bitmap, 0, 4, kZnImageQualityBest));
  EXPECT_EQ(empty->width, 0u);
}

std::vector<uint8_t> Spline(const std::vector<uint8_t>& samples, uint32_t m) {
  std::vector<uint8_t> out(m, 0);
  // The spline needs three work arrays. Sizing them by the longer of input and output serves both
  // enlarging and reducing, and one block is cut into the three.
  size_t largest = std::max<size_t>(samples.size(), m);
  std::vector<double> work(largest * 3);
  ZnResampleChannelSpline(samples.data(), uint32_t(samples.size()), 1, out.data(), m, 1, work.data(),
                          work.data() + largest, work.data() + 2 * largest);
  return out;
}

TEST(Scaling, TheSplineReproducesRampsAndConstants) {
  // A ramp enlarged: output i lies at i × (n - 1) / m on the line.
  std::vector<uint8_t> ramp = {0, 50, 100, 150, 200, 250};
  std::vector<uint8_t> enlarged = Spline(ramp, 15);
  for (uint32_t i = 0; i < 15; ++i) {
    // Six samples over 15 outputs put output i at i / 3. Output 1 is 16.67, rounded to 17. The
    // last output lies at 4.67, so the final sample of 250 is not reached.
    double x = i * 5.0 / 15;
    EXPECT_EQ(enlarged[i], uint8_t(x * 50 + 0.5)) << i;
  }
  EXPECT_EQ(Spline(std::vector<uint8_t>(9, 77), 4), std::vector<uint8_t>(4, 77)) << "reduction of a constant";
  // Enlarging a constant must not overshoot, which a spline could do near the ends.
  EXPECT_EQ(Spline(std::vector<uint8_t>(3, 200), 8), std::vector<uint8_t>(8, 200));
  // Two samples follow another rule than the ramp above: the outputs run from end to end, so
  // output 4 is 255 and output 2 is 127.5, rounded to 128.
  std::vector<uint8_t> two = Spline({0, 255}, 5);
  EXPECT_EQ(two.front(), 0);
  EXPECT_EQ(two.back(), 255);
  EXPECT_EQ(two[2], 128);
  EXPECT_EQ(Spline({10, 20, 60}, 1), std::vector<uint8_t>{30}) << "one output is the mean";
  EXPECT_EQ(Spline({42}, 3), std::vector<uint8_t>(3, 42));
  // Equal lengths copy the samples unchanged.
  EXPECT_EQ(Spline({1, 2, 3}, 3), (std::vector<uint8_t>{1, 2, 3}));
  // A ramp reduced is the mean of each interval: still on the ramp.
  std::vector<uint8_t> long_ramp;
  for (uint32_t i = 0; i < 11; ++i) long_ramp.push_back(uint8_t(i * 20));
  std::vector<uint8_t> reduced = Spline(long_ramp, 5);
  // Ten steps over 5 outputs make intervals two samples wide, centred at 1, 3, 5, 7 and 9. The
  // values are 20, 60, 100, 140 and 180.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(reduced[i], uint8_t((i + 0.5) * 2 * 20 + 0.5)) << i;
}

TEST(Scaling, BestQualityScalesEachChannel) {
  // Both rows are the same, so scaling down the columns changes nothing and the numbers below show
  // the row pass alone.
  BitmapHolder source(MakeBitmap(3, 2, {Argb(0, 0, 0, 0), Argb(100, 50, 100, 75), Argb(200, 100, 200, 150),
                                        Argb(0, 0, 0, 0), Argb(100, 50, 100, 75), Argb(200, 100, 200, 150)}));
  BitmapHolder scaled(Scaled(source.bitmap, 6, 4, kZnImageQualityBest));
  for (uint32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(ZnImageBitmapGetPixel(scaled.bitmap, 0, y), 0u);
    // x = 2 lies at 2 × 2 / 6 on a line through the samples.
    EXPECT_EQ(ZnImageBitmapGetPixel(scaled.bitmap, 2, y), Argb(67, 33, 67, 50)) << y;
  }
}

TEST(Scaling, BestQualityIsTheSplineOfRowsThenColumnsChannelByChannel) {
  // Enlarged across, reduced down, from noise: every channel of every pixel
  // as the one-channel spline gives it.
  const uint32_t w = 9, h = 11, nw = 23, nh = 4;
  std::vector<uint32_t> pixels;
  // The product wraps at 32 bits and scatters the bits over all four channels, alpha included.
  for (uint32_t i = 0; i < w * h; ++i) pixels.push_back(i * 2654435761u);
  BitmapHolder source(MakeBitmap(w, h, pixels));
  BitmapHolder scaled(Scaled(source.bitmap, nw, nh, kZnImageQualityBest));
  // The middle picture has the new width and the old height. Rows must come first: the spline
  // rounds its output to bytes, so columns first could give slightly different pixels.
  std::vector<uint8_t> middle(size_t(nw) * h * 4), expected(size_t(nw) * nh * 4);
  // Each work array gets 64 places, more than the longest side here, 23. Larger sides need more.
  std::vector<double> work(3 * 64);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t c = 0; c < 4; ++c) {
      // A stride of 4 bytes stays within one channel along the row. The source rows are taken to
      // follow each other without a gap.
      ZnResampleChannelSpline(reinterpret_cast<const uint8_t*>(source->pixels + y * w) + c, w, 4,
                              middle.data() + size_t(y) * nw * 4 + c, nw, 4, work.data(), work.data() + 64,
                              work.data() + 128);
    }
  }
  for (uint32_t x = 0; x < nw; ++x) {
    for (uint32_t c = 0; c < 4; ++c) {
      // A stride of one whole row, nw × 4 bytes, walks down a column.
      ZnResampleChannelSpline(middle.data() + size_t(x) * 4 + c, h, nw * 4, expected.data() + size_t(x) * 4 + c, nh,
                              nw * 4, work.data(), work.data() + 64, work.data() + 128);
    }
  }
  EXPECT_EQ(std::memcmp(scaled->pixels, expected.data(), expected.size()), 0);
}

TEST(Flipping, EachWayAndBoth) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 9; ++i) pixels.push_back(Opaque(i));
  BitmapHolder both(MakeBitmap(3, 3, pixels));
  // The flip works in place. Both ways together reverse the order of the pixels, so pixel i goes
  // to 8 - i.
  ZnImageBitmapFlip(both.bitmap, true, true);
  EXPECT_EQ(both->pixels[7], Opaque(1)) << "the centre column's top pixel is at its bottom";
  EXPECT_EQ(both->pixels[0], Opaque(8));
  BitmapHolder across(MakeBitmap(3, 3, pixels));
  ZnImageBitmapFlip(across.bitmap, true, false);
  EXPECT_EQ(PixelsOf(across.bitmap)[0], Opaque(2));
  BitmapHolder down(MakeBitmap(3, 3, pixels));
  ZnImageBitmapFlip(down.bitmap, false, true);
  EXPECT_EQ(PixelsOf(down.bitmap)[0], Opaque(6));
  BitmapHolder row(MakeBitmap(3, 1, pixels));
  ZnImageBitmapFlip(row.bitmap, false, true);
  EXPECT_EQ(row->pixels[0], Opaque(0)) << "one row has nothing to exchange";
  // A null bitmap is accepted and ignored.
  ZnImageBitmapFlip(nullptr, true, true);
}

TEST(ResampledReps, AResizedFlippedCopyOfAnother) {
  ZnImageRepCacheInitialize();
  const uint32_t words[2] = {Opaque(0x0000FF), Opaque(0xFF0000)};
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnDataCreateWithBytes(words, sizeof words, &data));
  ZnImageRep* source = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithPixels(data, 2, 1, kZnImagePixelsNative, false, &source));
  // The test gives up its reference here although the pixels are read further down, so the
  // representation must keep what it needs.
  ZnValueRelease(data);
  ZnImageRep* resized = nullptr;
  ASSERT_TRUE(ZnImageRepCreateResized(4, 2, true, false, source, &resized));
  // One reference is the test's and one belongs to the resized copy, which reads its pixels from
  // the source.
  EXPECT_EQ(source->references_, 2u);
  EXPECT_EQ(resized->GetType(), uint32_t(kZnImageRepResampled));
  EXPECT_EQ(resized->GetFrameCount(), 1u);
  // A match needs the same source, size and flips. A representation that is not resampled does not
  // match, even when compared with itself.
  EXPECT_TRUE(ZnResampledImageRepMatches(resized, source, 4, 2, true, false));
  EXPECT_FALSE(ZnResampledImageRepMatches(resized, source, 4, 2, false, false));
  EXPECT_FALSE(ZnResampledImageRepMatches(source, source, 4, 2, true, false));
  uint32_t width = 0, height = 0;
  // The new size is known before the bitmap is locked.
  ASSERT_TRUE(ZnImageRepGetGeometry(resized, &width, &height));
  EXPECT_EQ(width, 4u);
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageRepLockBitmap(resized, 0, 1.0, &bitmap));
  EXPECT_EQ(bitmap->width, 4u);
  EXPECT_EQ(bitmap->height, 2u);
  EXPECT_EQ(bitmap->pixels[0], Opaque(0xFF0000)) << "flipped across: red comes first";
  EXPECT_EQ(bitmap->pixels[3], Opaque(0x0000FF));
  // The unlock comes before the release, while the representation that lent the bitmap still
  // exists.
  ZnImageRepUnlockBitmap(resized, 0, bitmap);
  ZnImageRepRelease(resized);
  // Releasing the copy gives back its hold on the source at once.
  EXPECT_EQ(source->references_, 1u);
  ZnImageRepRelease(source);
}

}  // namespace
