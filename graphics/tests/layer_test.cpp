// Layers: skipped when they would change nothing, composited once as a
// group with the opacity and blend mode of their begin, bounded by the clip.
#include "context/context_private.h"
#include "context_test_support.h"

namespace {

using Layers = GraphicsTest;

// Paints in opaque colour, so any translucency in a result comes from the layer or the context's
// opacity. A failed fill ends this helper only, not the test that called it.
void FillRect(ZnGContextRef c, ZnGRectangle r, float red, float green, float blue) {
  ZnGContextSetFillRGBAColor(c, red, green, blue, 1);
  ZnGContextAddRectangle(c, r);
  ASSERT_TRUE(ZnGContextFill(c));
}

TEST_F(Layers, AtFullOpacityTheyAreOnlyCounted) {
  Surface with(10, 10, 0xffffffffu), without(10, 10, 0xffffffffu);
  // False lets the context skip a layer that would change nothing; true asks for a real one.
  ZnGContextBeginLayer(*with, false);
  EXPECT_EQ((*with)->layer->skip_count, 1u);
  // No second layer was pushed: the begin only raised the count on the current one, and the end
  // lowers it again.
  EXPECT_EQ((*with)->layer->next, nullptr);
  FillRect(*with, {1, 1, 5, 5}, 1, 0, 0);
  ZnGContextEndLayer(*with);
  EXPECT_EQ((*with)->layer->skip_count, 0u);
  FillRect(*without, {1, 1, 5, 5}, 1, 0, 0);
  EXPECT_EQ(with.Pixels(), without.Pixels());
  // An empty clip makes even a forced layer a skipped one.
  ZnGContextClipToRect(*with, {20, 20, 5, 5});
  ZnGContextBeginLayer(*with, true);
  EXPECT_EQ((*with)->layer->skip_count, 1u);
  ZnGContextEndLayer(*with);
  EXPECT_EQ((*with)->layer->next, nullptr);
  EXPECT_TRUE(ZnGContextIsValid(*with));
}

TEST_F(Layers, HalfOpacityThinsTheGroupOnce) {
  Surface s(10, 10, 0xffffffffu);
  ZnGContextSetOpacity(*s, 0.5f);
  ZnGContextBeginLayer(*s, false);
  ASSERT_NE((*s)->layer->next, nullptr);
  // The begin hands the opacity to the layer and resets the state to 1. Otherwise the shapes would
  // be thinned here and again at the end.
  EXPECT_EQ((*s)->state->opacity, 1.0f) << "inside, shapes draw at full strength";
  // Two overlapping opaque shapes: the overlap looks like the rest.
  FillRect(*s, {0, 0, 6, 10}, 1, 0, 0);
  // Columns 4 and 5 are covered twice. With the opacity applied to each shape, column 5 would come
  // out a deeper red than columns 1 and 8.
  FillRect(*s, {4, 0, 6, 10}, 1, 0, 0);
  ZnGContextEndLayer(*s);
  // 127 of red over white: 255, 128, 128.
  for (int x : {1, 5, 8}) EXPECT_EQ(s.At(x, 5), Argb(255, 255, 128, 128)) << x;
  EXPECT_EQ((*s)->state->opacity, 0.5f);
  EXPECT_EQ((*s)->layer->next, nullptr);
}

TEST_F(Layers, NestedHalvesGiveAboutAQuarter) {
  Surface s(10, 10);
  ZnGContextSetOpacity(*s, 0.5f);
  ZnGContextBeginLayer(*s, false);
  // The outer begin reset the opacity to 1, so the inner layer needs its own half.
  ZnGContextSetOpacity(*s, 0.5f);
  ZnGContextBeginLayer(*s, false);
  FillRect(*s, {0, 0, 10, 10}, 0, 0, 1);
  ZnGContextEndLayer(*s);
  ZnGContextEndLayer(*s);
  uint32_t alpha = s.At(5, 5) >> 24;
  EXPECT_NEAR(int(alpha), 64, 1);
  // The rounded division by 255: 127 x 127 + 128 = 16257, plus 16257 >> 8 = 63 is 16320, and >> 8
  // gives 63.
  EXPECT_EQ(alpha, (127u * 127u + 128 + ((127u * 127u + 128) >> 8)) >> 8);
}

TEST_F(Layers, StatesSavedInsideAreDiscardedAtTheEnd) {
  Surface s(10, 10);
  ZnGContextSetStrokeWidth(*s, 2);
  ZnGContextSetOpacity(*s, 0.75f);
  ZnGState* before = (*s)->state;
  ZnGContextBeginLayer(*s, true);
  ZnGContextSave(*s);
  ZnGContextSetStrokeWidth(*s, 9);
  ZnGContextSave(*s);
  // Two saves are still open here; the end drops both, along with the width of 9.
  ZnGContextEndLayer(*s);
  // Compares addresses: the very state that was current before the begin has to come back, not an
  // equal copy.
  EXPECT_EQ((*s)->state, before);
  EXPECT_FALSE(before->layer_mark);
  EXPECT_EQ((*s)->state->stroke_width, 2.0f);
  // A restore inside a layer never pops the state the layer began with.
  ZnGContextBeginLayer(*s, true);
  ZnGState* inside = (*s)->state;
  ZnGContextRestore(*s);
  EXPECT_EQ((*s)->state, inside);
  EXPECT_TRUE(ZnGContextIsValid(*s));
  ZnGContextEndLayer(*s);
  EXPECT_EQ((*s)->state, before);
}

TEST_F(Layers, TheBitmapCoversTheClipBoundsOnly) {
  Surface s(20, 20);
  ZnGContextClipToRect(*s, {5, 5, 5, 5});
  ZnGContextBeginLayer(*s, true);
  ZnGLayer* layer = (*s)->layer;
  EXPECT_EQ(layer->x, 5);
  EXPECT_EQ(layer->y, 5);
  EXPECT_EQ(layer->canvas->Device().Width(), 5u);
  // The reported address does not follow the layer, although drawing now goes to the layer's
  // bitmap.
  EXPECT_EQ(ZnGContextGetPixelAddress(*s), s.Pixels().data()) << "the context's own bitmap";
  // Widening the clip inside the layer gains nothing.
  ZnGContextSetClipToRect(*s, {0, 0, 20, 20});
  // The clip now allows 20 x 20, but the layer's bitmap has just 5 x 5 pixels to receive the fill.
  FillRect(*s, {0, 0, 20, 20}, 0, 1, 0);
  ZnGContextEndLayer(*s);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 5 && x < 10 && y >= 5 && y < 10;
      EXPECT_EQ(s.At(x, y), inside ? Argb(255, 0, 255, 0) : 0u) << x << "," << y;
    }
  }
}

TEST_F(Layers, TheParentsClipAndTransformCarryIn) {
  Surface s(20, 20);
  ZnGContextTranslateCTM(*s, 4, 0);
  ZnGContextClipToRect(*s, {0, 0, 10, 10});  // device 4 .. 14
  ZnGRegionRef region = nullptr;
  ASSERT_TRUE(ZnGRegionCreate(&region));
  // The region is in device pixels, so the translation does not move it: rows 2 .. 6 at full
  // width.
  ASSERT_TRUE(ZnGRegionSetRect(region, {0, 2, 20, 4}));
  ZnGContextClipToDeviceRegion(*s, region);
  // Destroyed before anything is drawn, so the clip must not need the caller's region any more.
  ZnGRegionDestroy(region);
  ZnGContextSetBlendMode(*s, kZnGBlendModeMultiply);
  ZnGContextBeginLayer(*s, false);
  // User columns 0 .. 2 land on device 4 .. 6, and the region cuts the 20 rows to 2 .. 6. Multiply
  // over an empty surface leaves the source, so the white stays visible.
  FillRect(*s, {0, 0, 2, 20}, 1, 1, 1);
  ZnGContextEndLayer(*s);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(s.At(x, y) != 0, inside) << x << "," << y;
    }
  }
}

}  // namespace
