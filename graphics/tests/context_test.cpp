// The graphics context: its state and the validity rule, paints, clips,
// and the drawing that must be exact (without anti-aliasing, and images
// that need no filtering).
#include "context/context_private.h"
#include "context_test_support.h"

namespace {

using ContextState = GraphicsTest;

TEST_F(ContextState, StartsWithTheDocumentedDefaults) {
  Surface s(4, 4);
  const ZnGState& state = *(*s)->state;
  EXPECT_EQ(state.opacity, 1.0f);
  EXPECT_EQ(state.blend_mode, kZnGBlendModeSourceOver);
  EXPECT_FALSE(state.antialias);
  EXPECT_EQ(state.fill_color, 0xff000000u);
  EXPECT_EQ(state.stroke_color, 0xff000000u);
  EXPECT_EQ(state.stroke_width, 0.0f);
  EXPECT_EQ(state.join_style, kZnGJoinStyleBevel);
  EXPECT_EQ(state.cap_style, kZnGCapStyleButt);
  EXPECT_EQ(state.miter_limit, 0.0f);
  EXPECT_EQ(state.dashes, nullptr);
  EXPECT_EQ(state.fill_rule, 0);
  EXPECT_EQ((*s)->path, nullptr);
  EXPECT_TRUE(ZnGContextIsValid(*s));
}

TEST_F(ContextState, ColourComponentsAreClampedAndTruncated) {
  Surface s(4, 4);
  ZnGContextSetFillRGBAColor(*s, 2.0f, -1.0f, 0.5f, 1.0f);
  EXPECT_EQ((*s)->state->fill_color, Argb(255, 255, 0, 127));
  ZnGContextSetStrokeRGBAColor(*s, 0.999f, 0.0039f, 0.004f, 0.5f);
  EXPECT_EQ((*s)->state->stroke_color, Argb(127, 254, 0, 1));
  ZnGContextSetOpacity(*s, 3.0f);
  EXPECT_EQ((*s)->state->opacity, 1.0f);
  ZnGContextSetOpacity(*s, -1.0f);
  EXPECT_EQ((*s)->state->opacity, 0.0f);
}

TEST_F(ContextState, EachPaintShowsOneKind) {
  Surface s(4, 4);
  uint32_t pixel = 0xff00ff00u;
  ZnGRaster raster = {kZnGRasterFormatARGB, 1, 1, 4, &pixel};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  ZnGAffineTransform identity = ZnGAffineTransformMakeIdentity();
  ZnGContextSetFillPattern(*s, image, identity, 0);
  ASSERT_NE((*s)->state->fill_pattern, nullptr);
  ZnGContextSetFillRGBAColor(*s, 1, 0, 0, 1);
  EXPECT_EQ((*s)->state->fill_pattern, nullptr) << "a colour drops the pattern";
  float stops[2] = {0, 1};
  uint32_t colours[2] = {0xff000000u, 0xffffffffu};
  ZnGContextSetFillPattern(*s, image, identity, 0);
  ZnGContextSetStrokePattern(*s, image, identity, 0);
  ZnGContextSetFillGradient(*s, 0, stops, colours, 2, false, false, 1, identity, 0);
  EXPECT_EQ((*s)->state->fill_pattern, nullptr) << "a gradient drops the fill pattern";
  EXPECT_NE((*s)->state->fill_gradient, nullptr);
  EXPECT_NE((*s)->state->stroke_pattern, nullptr) << "and keeps the stroke's";
  // A missing image leaves the paint without a pattern, the context valid.
  ZnGContextSetStrokePattern(*s, nullptr, identity, 0);
  EXPECT_EQ((*s)->state->stroke_pattern, nullptr);
  EXPECT_TRUE(ZnGContextIsValid(*s));
  // Saved states hold their own references: the image outlives the pops.
  ZnGContextSetFillPattern(*s, image, identity, 0);
  ZnGContextSave(*s);
  ZnGContextRestore(*s);
  ZnGImageRelease(image);
  EXPECT_NE((*s)->state->fill_pattern, nullptr);
}

TEST_F(ContextState, TheValidFlagIsSticky) {
  {
    // Restore without a save invalidates; later fills draw nothing.
    Surface s(8, 8, 0xffffffffu);
    ZnGContextRestore(*s);
    EXPECT_FALSE(ZnGContextIsValid(*s));
    ZnGContextAddRectangle(*s, {0, 0, 8, 8});
    EXPECT_FALSE(ZnGContextFill(*s));
    EXPECT_EQ(s.At(3, 3), 0xffffffffu);
    // Images too.
    uint32_t pixel = 0xff000000u;
    ZnGRaster raster = {kZnGRasterFormatARGB, 1, 1, 4, &pixel};
    ZnGContextDrawPixels(*s, raster, {0, 0, 8, 8}, 0);
    EXPECT_EQ(s.At(3, 3), 0xffffffffu);
  }
  {
    Surface s(8, 8);
    ZnGContextBeginPath(*s);
    EXPECT_TRUE(ZnGContextIsValid(*s));
    ZnGContextBeginPath(*s);
    EXPECT_FALSE(ZnGContextIsValid(*s)) << "a second begin with a path current";
  }
  {
    Surface s(8, 8);
    EXPECT_FALSE(ZnGContextFill(*s)) << "no path";
    EXPECT_TRUE(ZnGContextIsValid(*s)) << "and no harm done";
    // A path made invalid (non-finite geometry) invalidates the context.
    ZnGContextMoveTo(*s, 0, 0);
    ZnGContextLineTo(*s, std::numeric_limits<float>::infinity(), 0);
    EXPECT_FALSE(ZnGContextIsValid(*s));
  }
}

TEST_F(ContextState, SaveAndRestorePairTheStateAndTheCanvas) {
  Surface s(10, 10);
  ZnGContextSetStrokeWidth(*s, 3);
  ZnGContextTranslateCTM(*s, 2, 0);
  ZnGContextSave(*s);
  ZnGContextSetStrokeWidth(*s, 7);
  ZnGContextScaleCTM(*s, 2, 2);
  ZnGContextClipToRect(*s, {0, 0, 1, 1});
  EXPECT_EQ(ZnGContextGetDeviceTransform(*s).a, 2.0f);
  ZnGContextRestore(*s);
  EXPECT_EQ((*s)->state->stroke_width, 3.0f);
  ZnGAffineTransform t = ZnGContextGetDeviceTransform(*s);
  EXPECT_EQ(t.a, 1.0f);
  EXPECT_EQ(t.tx, 2.0f);
  ZnGRectangle bounds = ZnGContextGetDeviceBounds(*s);
  EXPECT_EQ(bounds.width, 10.0f) << "the clip came back";
  ZnGRectangle user = ZnGContextGetClipBounds(*s);
  EXPECT_EQ(user.x, -2.0f);
}

// Fills a 20 x 20 surface black after the clips and answers which pixels
// it reached.
std::vector<bool> Reached(const std::function<void(ZnGContextRef)>& clip) {
  Surface s(20, 20);
  clip(*s);
  ZnGContextAddRectangle(*s, {0, 0, 20, 20});
  EXPECT_TRUE(ZnGContextFill(*s));
  std::vector<bool> reached;
  for (uint32_t p : s.Pixels()) reached.push_back(p != 0);
  return reached;
}

std::vector<bool> RectPixels(int l, int t, int r, int b) {
  std::vector<bool> pixels(400, false);
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) pixels[y * 20 + x] = true;
  }
  return pixels;
}

TEST_F(ContextState, ClipReplaceAgainstIntersect) {
  EXPECT_EQ(Reached([](ZnGContextRef c) {
              ZnGContextClipToRect(c, {2, 2, 10, 10});
              ZnGContextClipToRect(c, {8, 8, 10, 10});
            }),
            RectPixels(8, 8, 12, 12));
  EXPECT_EQ(Reached([](ZnGContextRef c) {
              ZnGContextClipToRect(c, {2, 2, 10, 10});
              ZnGContextSetClipToRect(c, {8, 8, 10, 10});
            }),
            RectPixels(8, 8, 18, 18));
  // Replace keeps to the device.
  EXPECT_EQ(Reached([](ZnGContextRef c) { ZnGContextSetClipToRect(c, {-5, -5, 100, 100}); }), RectPixels(0, 0, 20, 20));
  // Regions: user space through the transform, or device space.
  ZnGRegionRef region = nullptr;
  ASSERT_TRUE(ZnGRegionCreate(&region));
  ASSERT_TRUE(ZnGRegionSetRect(region, {1, 1, 3, 3}));
  EXPECT_EQ(Reached([&](ZnGContextRef c) {
              ZnGContextScaleCTM(c, 2, 2);
              ZnGContextClipToRegion(c, region);
            }),
            RectPixels(2, 2, 8, 8));
  EXPECT_EQ(Reached([&](ZnGContextRef c) {
              ZnGContextClipToRect(c, {0, 0, 3, 3});
              ZnGContextSetClipToDeviceRegion(c, region);
            }),
            RectPixels(1, 1, 4, 4));
  EXPECT_EQ(Reached([&](ZnGContextRef c) {
              ZnGContextClipToRect(c, {0, 0, 3, 3});
              ZnGContextClipToDeviceRegion(c, region);
            }),
            RectPixels(1, 1, 3, 3));
  ZnGRegionDestroy(region);
  // The current path, used up by the clip.
  EXPECT_EQ(Reached([](ZnGContextRef c) {
              ZnGContextAddRectangle(c, {5, 6, 3, 2});
              ZnGContextClipToPath(c);
              EXPECT_EQ(c->path, nullptr);
            }),
            RectPixels(5, 6, 8, 8));
}

TEST_F(ContextState, HairlinesAndIntegerFillsAreExact) {
  // A width-0 stroke of the outline through pixel centres 10.5 .. 29.5.
  Surface s(40, 40);
  ZnGContextAddRectangle(*s, {10.5f, 10.5f, 19, 19});
  ASSERT_TRUE(ZnGContextStroke(*s));
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      bool on_outline = (x >= 10 && x <= 29 && (y == 10 || y == 29)) || (y >= 10 && y <= 29 && (x == 10 || x == 29));
      EXPECT_EQ(s.At(x, y), on_outline ? 0xff000000u : 0u) << x << "," << y;
    }
  }
  // Each outline pixel once: an xor ink leaves every one set.
  Surface x(40, 40);
  ZnGContextSetBlendMode(*x, kZnGBlendModeXor);
  ZnGContextAddRectangle(*x, {10.5f, 10.5f, 19, 19});
  ASSERT_TRUE(ZnGContextStroke(*x));
  EXPECT_EQ(x.Pixels(), s.Pixels());
  // Whole-pixel fills cover exactly their pixels, anti-aliased or not.
  for (bool antialias : {false, true}) {
    Surface f(20, 20);
    ZnGContextSetShouldAntialias(*f, antialias);
    ZnGContextAddRectangle(*f, {3, 4, 10, 5});
    ASSERT_TRUE(ZnGContextFill(*f));
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        bool inside = x >= 3 && x < 13 && y >= 4 && y < 9;
        EXPECT_EQ(f.At(x, y), inside ? 0xff000000u : 0u) << antialias << " " << x << "," << y;
      }
    }
  }
}

TEST_F(ContextState, WidthOneIsWidenedOnlyWithAntialiasing) {
  // A vertical line at x = 11 of width 1 covers the centres from 10.5 up
  // to (not including) 11.5: one column. At 1.01 a second column's centre
  // falls inside.
  auto columns = [](bool antialias, float width) {
    Surface s(20, 4);
    ZnGContextSetShouldAntialias(*s, antialias);
    ZnGContextSetStrokeWidth(*s, width);
    ZnGContextAddLine(*s, {11, 0}, {11, 4});
    EXPECT_TRUE(ZnGContextStroke(*s));
    std::vector<uint32_t> row;
    for (int x = 9; x < 13; ++x) row.push_back(s.At(x, 2) >> 24);
    return row;
  };
  EXPECT_EQ(columns(false, 1.0f), (std::vector<uint32_t>{0, 255, 0, 0}));
  EXPECT_EQ(columns(false, 1.01f), (std::vector<uint32_t>{0, 255, 255, 0}));
  // With anti-aliasing 1.0 is taken as 1.01: each side gains 0.005 pixel.
  EXPECT_EQ(columns(true, 1.0f), columns(true, 1.01f));
  std::vector<uint32_t> widened = columns(true, 1.0f);
  EXPECT_GT(widened[1], 120u);
  EXPECT_GT(widened[2], 120u);
  // 1.5 stays 1.5.
  std::vector<uint32_t> wider = columns(true, 1.5f);
  EXPECT_EQ(wider[0], 0u);
  EXPECT_GT(wider[1], 180u);
}

TEST_F(ContextState, AWidthOneOutlineOnWholePixelsIsMitredOrBevelled) {
  // The outline of (1,1)-(7,6) at width 1 covers the centres of the ring
  // 0..6 by 0..5. The outer corner at the top left is the centre of pixel
  // 0,0: a mitre within its limit covers it, a bevel (the default join,
  // and what a mitre past its limit becomes) cuts it off.
  for (ZnGJoinStyle join : {kZnGJoinStyleMiter, kZnGJoinStyleBevel}) {
    Surface s(9, 8);
    ZnGContextSetShouldAntialias(*s, false);
    ZnGContextSetStrokeWidth(*s, 1.0f);
    ZnGContextSetStrokeJoinStyle(*s, join);
    ZnGContextSetStrokeMiterLimit(*s, 10);
    ZnGContextAddRectangle(*s, {1, 1, 6, 5});
    ASSERT_TRUE(ZnGContextStroke(*s));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 9; ++x) {
        bool on_ring = (x <= 6 && y <= 5) && (x == 0 || x == 6 || y == 0 || y == 5);
        if (join == kZnGJoinStyleBevel && x == 0 && y == 0) on_ring = false;
        EXPECT_EQ(s.At(x, y) >> 24, on_ring ? 255u : 0u) << join << " " << x << "," << y;
      }
    }
  }
}

TEST_F(ContextState, ImagesAtIntegerOffsetsAreCopiedUnfiltered) {
  std::vector<uint32_t> pixels(6 * 5);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Argb(255, uint32_t(i * 40 % 256), uint32_t(i * 7 % 256), 9);
  pixels[7] = Argb(128, 100, 20, 3);
  ZnGRaster raster = {kZnGRasterFormatARGB, 6, 5, 24, pixels.data()};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  for (ZnGImageFilter filter : {0, 1, 2, 3}) {
    Surface s(20, 20);
    ZnGContextTranslateCTM(*s, 3, 0);
    ZnGContextDrawImage(*s, image, {4, 9, 6, 5}, filter);
    ASSERT_TRUE(ZnGContextIsValid(*s));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) EXPECT_EQ(s.At(7 + x, 9 + y), pixels[y * 6 + x]) << filter;
    }
    EXPECT_EQ(s.At(6, 9), 0u);
    EXPECT_EQ(s.At(13, 9), 0u);
  }
  // Scaled onto exactly as many whole pixels, half a pixel off: unfiltered too.
  Surface shifted(20, 20);
  ZnGContextDrawImage(*shifted, image, {4.25f, 9.25f, 6, 5}, 3);
  EXPECT_EQ(shifted.At(4, 9), pixels[0]);
  // An opacity thins the image; an alpha-only image paints the fill colour
  // and ignores the opacity.
  Surface thin(20, 20);
  ZnGContextSetOpacity(*thin, 0.5f);
  ZnGContextDrawImage(*thin, image, {0, 0, 6, 5}, 0);
  EXPECT_EQ(thin.At(0, 0), ZnGPixelScale(pixels[0], 127));
  uint8_t mask[4] = {255, 0, 128, 255};
  ZnGRaster alpha = {kZnGRasterFormatA, 2, 2, 2, mask};
  ZnGImageRef mask_image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(alpha, &mask_image));
  Surface red(4, 4);
  ZnGContextSetOpacity(*red, 0.25f);
  ZnGContextSetFillRGBAColor(*red, 1, 0, 0, 1);
  ZnGContextDrawImage(*red, mask_image, {1, 1, 2, 2}, 0);
  EXPECT_EQ(red.At(1, 1), Argb(255, 255, 0, 0));
  EXPECT_EQ(red.At(2, 1), 0u);
  EXPECT_EQ(red.At(1, 2), Argb(128, 128, 0, 0));
  // The same mask through FillMask, in device pixels.
  Surface masked(4, 4);
  ZnGContextSetFillRGBAColor(*masked, 1, 0, 0, 1);
  ZnGContextTranslateCTM(*masked, 50, 50);
  ZnGMask description = {kZnGMaskKind8Bit, 0, 0, 2, 2, mask};
  ZnGContextFillMask(*masked, description, 1, 1);
  EXPECT_EQ(masked.Pixels(), red.Pixels());
  ZnGImageRelease(mask_image);
  ZnGImageRelease(image);
}

TEST_F(ContextState, CopiedImagesSeeLaterDrawing) {
  Surface s(8, 8);
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGContextCopyImage(*s, &image));
  ZnGContextAddRectangle(*s, {0, 0, 8, 8});
  ASSERT_TRUE(ZnGContextFill(*s));
  uint32_t value = 0;
  ASSERT_TRUE(ZnGImageGetPixel(image, 4, 4, &value));
  EXPECT_EQ(value, 0xff000000u);
  ZnGImageRelease(image);
  EXPECT_EQ(ZnGContextGetPixelAddress(*s), s.Pixels().data());
  EXPECT_EQ(ZnGContextGetPixelWidth(*s), 8u);
}

TEST_F(ContextState, StippleKeepsEveryOtherPixel) {
  Surface s(6, 6);
  ZnGContextSetFillPaintStyle(*s, kZnGPaintStyleStippled);
  ZnGContextAddRectangle(*s, {0, 0, 6, 6});
  ASSERT_TRUE(ZnGContextFill(*s));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(s.At(x, y), (x + y) % 2 == 0 ? 0xff000000u : 0u);
  }
}

TEST_F(ContextState, PatternsRepeatTheirImage) {
  uint32_t tile[4] = {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 0, 255), Argb(255, 9, 9, 9)};
  ZnGRaster raster = {kZnGRasterFormatARGB, 2, 2, 8, tile};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  Surface s(8, 8);
  ZnGContextSetFillPattern(*s, image, ZnGAffineTransformMakeTranslation(1, 0), 3);
  ZnGImageRelease(image);
  ZnGContextAddRectangle(*s, {0, 0, 8, 8});
  ASSERT_TRUE(ZnGContextFill(*s));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s.At(x, y), tile[(y % 2) * 2 + (x + 1) % 2]) << x << "," << y;
  }
}

TEST_F(ContextState, GradientPaintsDrawThroughTheGradientShader) {
  Surface s(8, 8);
  float stops[2] = {0, 1};
  uint32_t colours[2] = {0xff000000u, 0xffffffffu};
  // Axes one pixel long: the ramp lies within the first pixel column.
  ZnGContextSetFillGradient(*s, 0, stops, colours, 2, false, false, 1, ZnGAffineTransformMakeIdentity(), 0);
  ZnGContextAddRectangle(*s, {0, 0, 8, 8});
  EXPECT_TRUE(ZnGContextFill(*s));
  EXPECT_TRUE(ZnGContextIsValid(*s));
  EXPECT_EQ(s.At(5, 5), 0xffffffffu);
  uint32_t red = (s.At(0, 5) >> 16) & 0xff;
  EXPECT_GT(red, 100u);
  EXPECT_LT(red, 160u);
}

}  // namespace
