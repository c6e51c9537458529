// The kit's fast paths give exactly the pixels of its general code: every
// drawing here is made twice, with the fast paths off and on, and the two
// must be equal to the bit, under translations, scales, flips, rotations
// and shears, clips, opacities, every filter level, with and without
// anti-aliasing, for images whose edges the samples reach, opaque and
// translucent, and for the fills, strokes and rectangles of the drawings
// the fast paths speed up.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "context_test_support.h"
#include "graphics/image.h"
#include "kit/fast_paths.h"

namespace {

constexpr uint32_t kWidth = 96, kHeight = 80;

class FastPaths : public GraphicsTest {
 protected:
  void TearDown() override {
    kit::SetFastPathsEnabled(true);
    GraphicsTest::TearDown();
  }

  // The drawing made with the fast paths off and on, over a background
  // that is not plain, so that blending shows.
  static void ExpectSame(const std::string& what, const std::function<void(ZnGContextRef)>& draw) {
    std::vector<uint32_t> results[2];
    for (int fast = 0; fast < 2; ++fast) {
      kit::SetFastPathsEnabled(fast != 0);
      Surface s(kWidth, kHeight);
      for (uint32_t i = 0; i < kWidth * kHeight; ++i) s.Pixels()[i] = (i / 7) % 3 == 0 ? Argb(255, 30, 60, 90) : 0;
      draw(*s);
      EXPECT_TRUE(ZnGContextIsValid(*s)) << what;
      results[fast] = s.Pixels();
    }
    kit::SetFastPathsEnabled(true);
    EXPECT_EQ(MaxChannelDifference(results[0], results[1]), 0)
        << what << ": " << WorstPixel(results[1], results[0], kWidth);
  }
};

// A premultiplied image with an opaque and a translucent half, and its
// opaque (xRGB) twin with rubbish in the unused byte.
std::vector<uint32_t> ImagePixels(uint32_t width, uint32_t height, bool opaque) {
  std::mt19937 engine(width * 31 + height);
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t bits = engine();
      uint32_t a = opaque || y < height / 2 ? 255 : bits >> 24;
      auto channel = [&](int shift) { return (((bits >> shift) & 0xff) * a + 127) / 255; };
      uint32_t p = Argb(a, channel(0), channel(8), channel(16));
      pixels[size_t(y) * width + x] = opaque ? (p & 0x00ffffffu) | ((bits & 0x3u) << 24) : p;
    }
  }
  return pixels;
}

struct Transform {
  const char* name;
  ZnGAffineTransform m;
};

const Transform kTransforms[] = {
    {"identity", {1, 0, 0, 1, 0, 0}},
    {"translate", {1, 0, 0, 1, 3.25f, -2.5f}},
    {"whole translate", {1, 0, 0, 1, 7, 5}},
    {"scale up", {2.734375f, 0, 0, 2.734375f, 1.5f, 2}},
    {"scale down", {0.4f, 0, 0, 0.6f, 10, 3}},
    {"stretch", {3.1f, 0, 0, 1.2f, -4, 0.5f}},
    {"flip x", {-2.5f, 0, 0, 2.5f, 90, 0}},
    {"flip y", {1.5f, 0, 0, -1.75f, 2, 78}},
    {"rotate 90", {0, 2, -2, 0, 80, 1}},
    {"rotate 30", {1.7320508f, 1, -1, 1.7320508f, 40, -5}},
    {"shear", {1.5f, 0.3f, 0.6f, 1.4f, -3, 2}},
};

class FastPathImages : public FastPaths {};

TEST_F(FastPathImages, ImagesUnderEveryTransformFilterClipAndOpacity) {
  for (bool opaque : {false, true}) {
    std::vector<uint32_t> pixels = ImagePixels(23, 17, opaque);
    ZnGRaster raster = {opaque ? kZnGRasterFormatxRGB : kZnGRasterFormatARGB, 23, 17, 23 * 4, pixels.data()};
    ZnGImageRef image = nullptr;
    ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
    for (const Transform& t : kTransforms) {
      for (ZnGImageFilter filter : {0, 1, 2, 3}) {
        for (int variant = 0; variant < 4; ++variant) {
          std::string what = std::string(t.name) + (opaque ? " opaque" : " translucent") + " filter " +
                             std::to_string(filter) + " variant " + std::to_string(variant);
          ExpectSame(what, [&](ZnGContextRef c) {
            ZnGContextConcatCTM(c, t.m);
            if (variant == 1) ZnGContextSetOpacity(c, 0.625f);
            if (variant == 2) ZnGContextClipToRect(c, {3.5f, 2.25f, 19, 13.5f});
            if (variant == 3) ZnGContextSetShouldAntialias(c, true);
            ZnGContextDrawImage(c, image, {1.5f, 0.75f, 27, 21}, filter);
            // A part of the image, whose samples stop at the part's edges.
            ZnGContextDrawRectOfImage(c, image, {4, 3, 9, 7}, {2, 18, 30, 12}, filter);
            // The image at its own size, off whole pixels.
            ZnGContextDrawImage(c, image, {5.25f, 40.5f, 23, 17}, filter);
          });
        }
      }
    }
    ZnGImageRelease(image);
  }
}

TEST_F(FastPathImages, PixelsOfOneRowOrColumnAndLargeScales) {
  std::vector<uint32_t> pixels = ImagePixels(9, 9, false);
  for (auto [w, h] : {std::pair{1u, 9u}, std::pair{9u, 1u}, std::pair{1u, 1u}, std::pair{2u, 2u}}) {
    ZnGRaster raster = {kZnGRasterFormatARGB, w, h, 9 * 4, pixels.data()};
    for (ZnGImageFilter filter : {0, 1, 2, 3}) {
      ExpectSame("size " + std::to_string(w) + "x" + std::to_string(h) + " filter " + std::to_string(filter),
                 [&](ZnGContextRef c) {
                   ZnGContextDrawPixels(c, raster, {2.5f, 3.5f, 40, 30}, filter);
                   ZnGContextRotateCTM(c, 20);
                   ZnGContextDrawPixels(c, raster, {50, 10, 35, 60}, filter);
                 });
    }
  }
  ZnGRaster raster = {kZnGRasterFormatARGB, 9, 9, 9 * 4, pixels.data()};
  for (ZnGImageFilter filter : {0, 1, 2, 3}) {
    ExpectSame("scaled far filter " + std::to_string(filter), [&](ZnGContextRef c) {
      ZnGContextDrawPixels(c, raster, {-300, -250, 700, 650}, filter);
    });
  }
}

TEST_F(FastPathImages, PatternsRepeatTheSameWay) {
  std::vector<uint32_t> pixels = ImagePixels(7, 5, false);
  ZnGRaster raster = {kZnGRasterFormatARGB, 7, 5, 7 * 4, pixels.data()};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  for (const Transform& t : kTransforms) {
    for (ZnGImageFilter filter : {0, 1, 2, 3}) {
      ExpectSame(std::string("pattern ") + t.name + " filter " + std::to_string(filter), [&](ZnGContextRef c) {
        ZnGContextSetFillPattern(c, image, t.m, filter);
        ZnGContextSetShouldAntialias(c, true);
        ZnGContextAddEllipse(c, {48, 40}, {40, 33}, 0);
        ZnGContextFill(c);
      });
    }
  }
  ZnGImageRelease(image);
}

class FastPathShapes : public FastPaths {};

// Rectangles narrow and wide, on and off whole pixels, anti-aliased or
// not, under a clip of one rectangle, of several, of an anti-aliased
// ellipse, with paints that blend differently.
TEST_F(FastPathShapes, RectanglesUnderEveryClipAndPaint) {
  std::vector<uint32_t> pixels = ImagePixels(5, 4, false);
  ZnGRaster raster = {kZnGRasterFormatARGB, 5, 4, 5 * 4, pixels.data()};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  const ZnGRectangle rectangles[] = {{3.25f, 2.5f, 9.5f, 6.25f},   {10, 10, 12, 7},        {-4.5f, -3.2f, 20, 9},
                                     {20.1f, 30.7f, 0.3f, 0.2f},   {1.5f, 40.5f, 90, 20},  {60.6f, 3.3f, 70, 1.2f},
                                     {40.25f, 50.75f, 64, 3.5f},   {30, 20, 65.5f, 30.25f}};
  for (bool antialias : {false, true}) {
    for (int clip = 0; clip < 4; ++clip) {
      for (int paint = 0; paint < 5; ++paint) {
        ExpectSame("rectangles antialias " + std::to_string(antialias) + " clip " + std::to_string(clip) + " paint " +
                       std::to_string(paint),
                   [&](ZnGContextRef c) {
                     ZnGContextSetShouldAntialias(c, antialias);
                     if (clip == 1) ZnGContextClipToRect(c, {4, 3, 70, 60});
                     if (clip == 2) {
                       ZnGContextAddRectangle(c, {0, 0, 30, 30});
                       ZnGContextAddRectangle(c, {40, 20, 50, 50});
                       ZnGContextClipToPath(c);
                     }
                     if (clip == 3) {
                       ZnGContextSetShouldAntialias(c, true);
                       ZnGContextAddEllipse(c, {48, 40}, {41, 30}, 0);
                       ZnGContextClipToPath(c);
                       ZnGContextSetShouldAntialias(c, antialias);
                     }
                     ZnGContextSetFillRGBAColor(c, 0.8f, 0.3f, 0.1f, paint == 1 ? 0.5f : 1);
                     if (paint == 2) ZnGContextSetFillPattern(c, image, {1.5f, 0, 0, 1.5f, 0.5f, 0}, 1);
                     if (paint == 3) ZnGContextSetBlendMode(c, kZnGBlendModeSourceAtop);
                     if (paint == 4) ZnGContextSetFillPaintStyle(c, kZnGPaintStyleStippled);
                     for (const ZnGRectangle& r : rectangles) {
                       ZnGContextAddRectangle(c, r);
                       ZnGContextFill(c);
                     }
                   });
      }
    }
  }
  ZnGImageRelease(image);
}

// Anti-aliased and plain fills and strokes in colours solid and
// translucent, whose coverage spans are long and short, with and without a
// clip.
TEST_F(FastPathShapes, FillsAndStrokesInEveryColourAndClip) {
  std::mt19937 engine(11);
  std::uniform_real_distribution<float> at(-10, 106);
  std::vector<ZnGPoint> polyline;
  for (int i = 0; i < 60; ++i) polyline.push_back({at(engine), at(engine)});
  for (bool antialias : {false, true}) {
    for (float alpha : {1.0f, 0.55f}) {
      for (int clip = 0; clip < 3; ++clip) {
        ExpectSame("fills and strokes antialias " + std::to_string(antialias) + " alpha " + std::to_string(alpha) +
                       " clip " + std::to_string(clip),
                   [&](ZnGContextRef c) {
                     ZnGContextSetShouldAntialias(c, antialias);
                     if (clip == 1) ZnGContextClipToRect(c, {5.5f, 4, 80, 70.25f});
                     if (clip == 2) {
                       ZnGContextSetShouldAntialias(c, true);
                       ZnGContextAddEllipse(c, {40, 44}, {45, 31}, 0);
                       ZnGContextClipToPath(c);
                       ZnGContextSetShouldAntialias(c, antialias);
                     }
                     ZnGContextSetFillRGBAColor(c, 0.2f, 0.4f, 0.8f, alpha);
                     ZnGContextAddPolygon(c, polyline.data(), 12);
                     ZnGContextFill(c);
                     ZnGContextAddEllipse(c, {60, 30}, {30, 22}, 0.3f);
                     ZnGContextFill(c);
                     ZnGContextSetStrokeRGBAColor(c, 0.9f, 0.1f, 0.3f, alpha);
                     for (float width : {0.0f, 1.0f, 5.0f}) {
                       ZnGContextSetStrokeWidth(c, width);
                       ZnGContextAddPolyline(c, polyline.data(), uint32_t(polyline.size()));
                       ZnGContextStroke(c);
                     }
                   });
      }
    }
  }
}

}  // namespace
