// Fill patterns: the density chosen for the device scale, the resampled
// copy of turned patterns, counting, and patterns as the context's paint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/context.h"
#include "render/drawing_context.h"
#include "render/fill_pattern.h"

namespace {

// A one-colour image of the size.
ZnGImageRef MakeImage(uint32_t width, uint32_t height, uint32_t colour) {
  // The pixels are local to this function, so the image has to be made from a copy. The caller
  // owns the reference returned. EXPECT is used because ASSERT cannot return from a function with
  // a result.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
  ZnGRaster raster = {kZnGRasterFormatARGB, width, height, width * 4, pixels.data()};
  ZnGImageRef image = nullptr;
  EXPECT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  return image;
}

// A picture with a red frame at density 1 (4 × 4) and a blue one at
// density 2 (8 × 8); it picks the double one for scales above 1.
class TwoDensities : public ZnPatternSource {
 public:
  TwoDensities() : single_(MakeImage(4, 4, 0xFFFF0000)), twice_(MakeImage(8, 8, 0xFF0000FF)) {}
  ~TwoDensities() override {
    ZnGImageRelease(single_);
    ZnGImageRelease(twice_);
  }
  // Retain and Release only count and never delete, because the tests keep the source on the
  // stack. The count starts at 0, so it shows just the references others hold.
  void Retain() override { ++references_; }
  void Release() override { --references_; }
  bool LockFrame(float scale, ZnGImageRef* r_image, float* r_x_scale, float* r_y_scale) override {
    // Failure returns before the lock count or the outputs are touched, so a failed lock needs no
    // unlock.
    if (fail_) return false;
    ++locked_;
    // A scale of exactly 1 still takes the single frame. On success the caller gets a reference of
    // its own, which UnlockFrame gives back.
    bool dense = scale > 1.0f;
    *r_image = ZnGImageRetain(dense ? twice_ : single_);
    *r_x_scale = *r_y_scale = dense ? 2.0f : 1.0f;
    return true;
  }
  void UnlockFrame(ZnGImageRef image) override {
    --locked_;
    ZnGImageRelease(image);
  }

  int references_ = 0;
  int locked_ = 0;
  bool fail_ = false;
  // Public so that tests can tell by pointer which frame was chosen.
  ZnGImageRef single_;
  ZnGImageRef twice_;
};

TEST(FillPatternTest, TheMaxScaleOfATurnByFortyFiveDegreesIsTheRootOfTwo) {
  // The scale is a sum of absolute matrix entries, not a length: at 45 degrees 0.707 + 0.707 =
  // 1.414, although a turn does not change lengths.
  EXPECT_NEAR(ZnAffineTransformGetMaxScale(ZnGAffineTransformMakeRotation(45.0f)), std::sqrt(2.0f), 1e-6);
  // The sign is dropped, so a mirrored axis of -3 counts as 3.
  EXPECT_EQ(ZnAffineTransformGetMaxScale(ZnGAffineTransformMakeScale(2.0f, -3.0f)), 3.0f);
  // 3 and 1 add up to 4, more than the other pair's sum of 3. The translation of 9, 9 takes no
  // part.
  EXPECT_EQ(ZnAffineTransformGetMaxScale(ZnGAffineTransformMake(1, 2, 3, 1, 9, 9)), 4.0f);
}

TEST(FillPatternTest, TheDeviceScaleChoosesTheFrameAndItsDensityScalesTheTransform) {
  TwoDensities source;
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithSource(&source, ZnGAffineTransformMakeTranslation(3.0f, 0.0f), 0, &pattern));
  EXPECT_EQ(source.references_, 1);
  ZnGImageRef image = nullptr;
  ZnGAffineTransform transform;
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeScale(2.0f, 2.0f), &image, &transform));
  EXPECT_EQ(image, source.twice_);
  EXPECT_EQ(source.locked_, 0);  // the frame went back before the answer
  // The double frame has two pixels per unit, so the transform shrinks it by 1 / 2. The offset of
  // 3 is in pattern units and stays as it was.
  EXPECT_EQ(transform.a, 0.5f);
  EXPECT_EQ(transform.d, 0.5f);
  EXPECT_EQ(transform.tx, 3.0f);
  ZnPatternUnlockImage(pattern, image);
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeIdentity(), &image, &transform));
  EXPECT_EQ(image, source.single_);
  EXPECT_EQ(transform.a, 1.0f);
  ZnPatternUnlockImage(pattern, image);
  // A source without a frame: no image.
  source.fail_ = true;
  EXPECT_FALSE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeIdentity(), &image, &transform));
  EXPECT_FALSE(ZnPatternLockImage(nullptr, ZnGAffineTransformMakeIdentity(), &image, &transform));
  // The source is released together with the pattern's last reference, not before: the extra
  // retain and release leave its count at 1.
  ZnPatternRetain(pattern);
  ZnPatternRelease(pattern);
  EXPECT_EQ(source.references_, 1);
  ZnPatternRelease(pattern);
  EXPECT_EQ(source.references_, 0);
  ZnPatternRelease(nullptr);
}

TEST(FillPatternTest, ATurnedPatternIsResampledOncePerDensity) {
  TwoDensities source;
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithSource(&source, ZnGAffineTransformMakeRotation(90.0f), 0, &pattern));
  ZnGImageRef first = nullptr;
  ZnGAffineTransform transform;
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeIdentity(), &first, &transform));
  // The turn is drawn into a new image, so the transform handed back has no rotation left, only
  // the density scale. A 4 × 4 image turned by 90 degrees stays 4 × 4.
  EXPECT_NE(first, source.single_);
  EXPECT_EQ(ZnGImageGetWidth(first), 4u);
  EXPECT_EQ(transform.a, 1.0f);
  EXPECT_EQ(transform.b, 0.0f);
  uint32_t pixel = 0;
  // An inner pixel is read, away from the edges where resampling could blend with the transparent
  // surroundings.
  ASSERT_TRUE(ZnGImageGetPixel(first, 1, 1, &pixel));
  EXPECT_EQ(pixel, 0xFFFF0000u);
  ZnGImageRef again = nullptr;
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeIdentity(), &again, &transform));
  // The same pointer shows that the copy was kept and not made again for an unchanged density.
  EXPECT_EQ(again, first);
  ZnPatternUnlockImage(pattern, again);
  // Another density resamples again, from the double frame.
  ZnGImageRef dense = nullptr;
  // The first image is still held here, so a new image cannot reuse its address and the pointer
  // comparison below means something.
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeScale(2.0f, 2.0f), &dense, &transform));
  EXPECT_NE(dense, first);
  EXPECT_EQ(ZnGImageGetWidth(dense), 8u);
  EXPECT_EQ(transform.a, 0.5f);
  ASSERT_TRUE(ZnGImageGetPixel(dense, 1, 1, &pixel));
  EXPECT_EQ(pixel, 0xFF0000FFu);
  ZnPatternUnlockImage(pattern, dense);
  // Unlocking with no pattern leaves the image alone: the caller still
  // owns its reference.
  ZnPatternUnlockImage(nullptr, first);
  EXPECT_EQ(ZnGImageGetWidth(first), 4u);
  ZnGImageRelease(first);
  ZnPatternRelease(pattern);
}

TEST(FillPatternTest, AContextPaintsWithThePatternFromItsOriginAndKeepsItWhenLockingFails) {
  // A 2 × 2 checker of red and green from the origin (1, 0).
  const uint32_t checker[] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000};
  ZnGRaster raster = {kZnGRasterFormatARGB, 2, 2, 8, const_cast<uint32_t*>(checker)};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithImage(image, 1.0f, 0, &pattern));
  // The pattern holds its own reference to the image, so the test can give up its own at once.
  ZnGImageRelease(image);
  std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
  {
    ZnGraphicsContext context(16, 16, 16 * 4, pixels.data(), false);
    context.SetInk(3);
    context.SetOpacity(255);
    context.SetFillStyle(1, pattern, 1, 0);
    context.FillRect(ZnRectangle{0, 0, 4, 4}, false);
    uint16_t style = 0;
    ZnPattern* kept = nullptr;
    int16_t x = 0, y = 0;
    context.GetFillStyle(&style, &kept, &x, &y);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(kept, pattern);
    EXPECT_EQ(x, 1);
    // One reference is the test's and one the context's; GetFillStyle adds none, so kept must not
    // be released. The context gives its reference back at the end of the scope, where the count
    // drops to 1.
    EXPECT_EQ(pattern->count, 2u);
  }
  EXPECT_EQ(pattern->count, 1u);
  // With the origin at x = 1, pixel 0 falls on column -1, which wraps to column 1: green. Pixel 1
  // is column 0: red. One row down, the same column is green.
  EXPECT_EQ(pixels[0], 0xFF00FF00u);
  EXPECT_EQ(pixels[1], 0xFFFF0000u);
  EXPECT_EQ(pixels[2], 0xFF00FF00u);
  EXPECT_EQ(pixels[16 + 1], 0xFF00FF00u);
  ZnPatternRelease(pattern);

  TwoDensities source;
  source.fail_ = true;
  ZnPattern* unlockable = nullptr;
  // Creation succeeds although the source cannot give a frame, since the frame is asked for only
  // when the pattern is locked.
  ASSERT_TRUE(ZnPatternCreateWithSource(&source, ZnGAffineTransformMakeIdentity(), 0, &unlockable));
  std::vector<uint32_t> plain(16 * 16, 0xFFFFFFFF);
  {
    ZnGraphicsContext context(16, 16, 16 * 4, plain.data(), false);
    context.SetInk(3);
    context.SetOpacity(255);
    // The foreground is set because the fill falls back to it: the pixels come out blue while the
    // pattern stays set as the fill style.
    context.SetForeground(ZnColor{0, 0, 0xFFFF, 0});
    context.SetFillStyle(1, unlockable, 0, 0);
    context.FillRect(ZnRectangle{0, 0, 2, 2}, false);
    uint16_t style = 0;
    ZnPattern* kept = nullptr;
    int16_t x = 0, y = 0;
    context.GetFillStyle(&style, &kept, &x, &y);
    EXPECT_EQ(kept, unlockable);
  }
  EXPECT_EQ(plain[0], 0xFF0000FFu);
  ZnPatternRelease(unlockable);
}

// A source of a fixed pixel size that never gives a frame.
class SizedSource : public ZnPatternSource {
 public:
  SizedSource(uint32_t width, uint32_t height) : width_(width), height_(height) {}
  void Retain() override {}
  void Release() override {}
  // Giving no frame proves that the size is found without locking one.
  bool LockFrame(float, ZnGImageRef*, float*, float*) override { return false; }
  void UnlockFrame(ZnGImageRef) override {}
  // TwoDensities does not override this, so the base class answers for it and its pattern has no
  // size.
  bool GetPixelSize(uint32_t* r_width, uint32_t* r_height) override {
    *r_width = width_;
    *r_height = height_;
    return true;
  }

 private:
  uint32_t width_;
  uint32_t height_;
};

TEST(FillPatternTest, TheSizeIsTheSourceThroughTheTransformTakenUpToWholePixels) {
  uint32_t width = 0, height = 0;
  SizedSource square(10, 10);
  ZnPattern* turned = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithSource(&square, ZnGAffineTransformMakeRotation(45.0f), 0, &turned));
  ASSERT_TRUE(ZnPatternGetSize(turned, &width, &height));
  // 10 × the root of two is 14.14...: each side goes up to 15.
  EXPECT_EQ(width, 15u);
  EXPECT_EQ(height, 15u);
  EXPECT_FALSE(ZnPatternIsOpaque(turned));
  ZnGAffineTransform transform;
  ZnPatternCopyTransform(turned, &transform);
  // For a turn, b is the sine of the angle, and the sine of 45 degrees is the root of one half.
  EXPECT_NEAR(transform.b, std::sqrt(0.5f), 1e-6);
  ZnPatternRelease(turned);

  ZnGImageRef image = MakeImage(4, 3, 0xFF00FF00);
  ZnPattern* scaled = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithImage(image, 2.0f, 0, &scaled));
  ZnGImageRelease(image);
  // 4 × 3 pixels at scale 2 come to exactly 8 × 6, so nothing is rounded up.
  ASSERT_TRUE(ZnPatternGetSize(scaled, &width, &height));
  EXPECT_EQ(width, 8u);
  EXPECT_EQ(height, 6u);
  ZnPatternRelease(scaled);

  // A source that has no size to give, and no pattern at all.
  TwoDensities unsized;
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithSource(&unsized, ZnGAffineTransformMakeIdentity(), 0, &pattern));
  EXPECT_FALSE(ZnPatternGetSize(pattern, &width, &height));
  ZnPatternRelease(pattern);
  EXPECT_FALSE(ZnPatternGetSize(nullptr, &width, &height));
  // The transform still holds the 45-degree turn copied earlier, so these checks show that a null
  // pattern writes the identity and does not leave the output alone.
  ZnPatternCopyTransform(nullptr, &transform);
  EXPECT_EQ(transform.a, 1.0f);
  EXPECT_EQ(transform.b, 0.0f);
  EXPECT_EQ(transform.tx, 0.0f);
  EXPECT_FALSE(ZnPatternIsOpaque(nullptr));
}

TEST(FillPatternTest, OnlyAPatternOverAnImageWithoutAlphaIsOpaque) {
  const struct {
    uint32_t format;
    bool opaque;
  } cases[] = {{kZnGRasterFormatxRGB, true}, {kZnGRasterFormatARGB, false}};
  for (const auto& c : cases) {
    // Every pixel has full alpha in both cases, so the answer depends on the image's format and
    // not on a scan of its pixels.
    std::vector<uint32_t> pixels(4, 0xFF336699);
    ZnGRaster raster = {c.format, 2, 2, 8, pixels.data()};
    ZnGImageRef image = nullptr;
    ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
    ZnPattern* pattern = nullptr;
    ASSERT_TRUE(ZnPatternCreateWithImage(image, 1.0f, 0, &pattern));
    ZnGImageRelease(image);
    EXPECT_EQ(ZnPatternIsOpaque(pattern), c.opaque) << c.format;
    ZnPatternRelease(pattern);
  }
}

}  // namespace
