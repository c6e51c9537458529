// Fill patterns over pictures: the frame of the density that fits the
// device scale, with its density in the transform.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/data.h"
#include "images/file_names.h"
#include "images/image_pattern.h"
#include "test_values.h"

namespace {

// A picture of one colour, width × width pixels.
ZnImageRep* Plain(uint32_t width, uint32_t colour) {
  // The square has width × width pixels, so Plain(2, …) makes 4 words and Plain(4, …) makes 16,
  // four bytes apiece.
  std::vector<uint32_t> pixels(width * width, colour);
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(reinterpret_cast<const uint8_t*>(pixels.data()),
                                    static_cast<uint32_t>(pixels.size() * 4), &data));
  ZnImageRep* rep = nullptr;
  EXPECT_TRUE(ZnImageRepCreateWithPixels(data, width, width, kZnImagePixelsNative, true, &rep));
  // The local reference to the data goes before the representation is returned, so the caller has
  // just the representation to release.
  ZnValueRelease(data);
  return rep;
}

TEST(ImagePatterns, APatternPaintsFromTheDensityTheDeviceScaleAsksFor) {
  ZnImageRepCacheInitialize();
  // The two variants differ in both size and colour, so the width and the pixel read below each
  // tell which one was chosen.
  ZnImageVariant variants[] = {{Plain(2, 0xFFFF0000), 1.0f}, {Plain(4, 0xFF0000FF), 2.0f}};
  ZnImageRep* picture = nullptr;
  Held key(MakeString("pattern picture"));
  ASSERT_TRUE(ZnDensityImageRepCreate(static_cast<ZnStringRef>(key.get()), variants, 2, &picture));
  ZnPattern* pattern = nullptr;
  ASSERT_TRUE(ZnPatternCreateWithImageRep(picture, ZnGAffineTransformMakeIdentity(), 1, &pattern));
  ZnImageRepRelease(picture);
  // With the picture and both variants released here, the pattern alone has to keep alive what the
  // locks below use.
  for (ZnImageVariant& variant : variants) ZnImageRepRelease(variant.rep);

  ZnGImageRef image = nullptr;
  ZnGAffineTransform transform;
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeScale(2.0f, 2.0f), &image, &transform));
  EXPECT_EQ(ZnGImageGetWidth(image), 4u);
  // The frame for scale 2 is 4 pixels wide but stands for 2 units, so one of its pixels covers 1 /
  // 2 = 0.5 of a unit. The identity lock further down picks the 2-pixel frame and gets 1.
  EXPECT_EQ(transform.a, 0.5f);
  EXPECT_EQ(transform.d, 0.5f);
  uint32_t pixel = 0;
  ASSERT_TRUE(ZnGImageGetPixel(image, 0, 0, &pixel));
  EXPECT_EQ(pixel, 0xFF0000FFu);
  // The image is handed back before the same variable takes the next one, so each lock has its own
  // unlock.
  ZnPatternUnlockImage(pattern, image);
  ASSERT_TRUE(ZnPatternLockImage(pattern, ZnGAffineTransformMakeIdentity(), &image, &transform));
  EXPECT_EQ(ZnGImageGetWidth(image), 2u);
  EXPECT_EQ(transform.a, 1.0f);
  ZnPatternUnlockImage(pattern, image);
  EXPECT_EQ(ZnPatternGetFilter(pattern), 1u);
  ZnPatternRelease(pattern);
}

}  // namespace
