// Effects layers and the mask operations under them: box passes, the
// three-pass blur per axis, the elliptical spread, and each effect drawn
// from a layer's coverage.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "context_test_support.h"
#include "effects/effect_mask.h"
#include "graphics/effects.h"

namespace {

uint32_t Alpha(uint32_t p) { return p >> 24; }

// A mask of width x height at (left, top), every byte value.
struct OwnedMask {
  // The mask points into this vector and does not own it, so bytes written here later show through
  // the mask. Resizing the vector, or copying the struct, would leave a mask pointing at the wrong
  // storage.
  std::vector<uint8_t> bytes;
  ZnGEffectMask mask;
  OwnedMask(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t value)
      : bytes(size_t(width) * size_t(height), value) {
    // Right and bottom are exclusive, and rows follow each other without padding. A 10 x 10 mask
    // at (5, 7) has bounds 5, 7, 15, 17 and a row length of 10.
    mask = {bytes.data(), {left, top, left + width, top + height}, uint32_t(width)};
  }
};

// One box pass written out plainly: output x sums source x - 2r .. x.
std::vector<uint8_t> ReferencePass(const std::vector<uint8_t>& in, int32_t width, int32_t height, int32_t r,
                                   bool along_rows, int32_t* r_width, int32_t* r_height) {
  // The output grows by 2r along the axis of the pass only: a width of 9 at radius 2 becomes 13.
  int32_t ow = along_rows ? width + 2 * r : width, oh = along_rows ? height : height + 2 * r;
  std::vector<uint8_t> out(size_t(ow) * size_t(oh));
  // The reciprocal of the window length in 24-bit fixed point, rounded down. Radius 1 gives
  // 16777216 / 3 = 5592405.
  uint32_t scale = (1u << 24) / uint32_t(2 * r + 1);
  for (int32_t y = 0; y < oh; ++y) {
    for (int32_t x = 0; x < ow; ++x) {
      uint32_t sum = 0;
      for (int32_t k = 0; k <= 2 * r; ++k) {
        int32_t sx = along_rows ? x - k : x, sy = along_rows ? y : y - k;
        // Positions outside the source count as 0, which makes the edges fade out.
        if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += in[size_t(sy) * width + sx];
      }
      // The product fits 32 bits at any radius: the sum is at most 255 x (2r + 1), so the product
      // never exceeds 255 x 2^24. The shift truncates, as the pass under test must.
      out[size_t(y) * ow + x] = uint8_t((sum * scale) >> 24);
    }
  }
  *r_width = ow;
  *r_height = oh;
  return out;
}

using MaskTest = GraphicsTest;

TEST_F(MaskTest, BoxPassOfRadiusOneTurnsARunOf255Into254) {
  std::vector<uint8_t> run(10, 255), out(12);
  // The return value is the length of an output row, here 10 + 2 x 1.
  EXPECT_EQ(ZnGBoxBlurPass(1, run.data(), 10, out.data(), 10, 1, false), 12);
  EXPECT_EQ(out[0], 84);  // 255 x 5592405 >> 24: no rounding term
  EXPECT_EQ(out[1], 169);
  // A full window sums to 765, and 765 x 5592405 falls just short of 255 x 2^24, so truncation
  // leaves 254.
  for (int x = 2; x < 10; ++x) EXPECT_EQ(out[x], 254) << "x " << x;
  EXPECT_EQ(out[11], 84);
  // Radius 0 copies the row.
  std::vector<uint8_t> row = {0, 7, 255, 128}, copy(4);
  EXPECT_EQ(ZnGBoxBlurPass(0, row.data(), 4, copy.data(), 4, 1, false), 4);
  EXPECT_EQ(copy, row);
}

TEST_F(MaskTest, FullyCoveredAreaBlurredAtRadiusOne) {
  OwnedMask source(5, 7, 10, 10, 255);
  ZnGEffectMask result;
  ASSERT_TRUE(ZnGBlurMask(source.mask, 1, 1, 0, 0, &result));
  // The blur size of 1 is added on each side: 5, 7, 15, 17 becomes 4, 6, 16, 18.
  EXPECT_EQ(result.bounds.left, 4);
  EXPECT_EQ(result.bounds.top, 6);
  EXPECT_EQ(result.bounds.right, 16);
  EXPECT_EQ(result.bounds.bottom, 18);
  // 254 across, then 254 three times down: 762 x 5592405 >> 24.
  EXPECT_EQ(result.buffer[size_t(6) * result.row_length + 6], 253);
  std::vector<uint8_t> one_axis(12 * 10);
  ZnGBoxBlurPass(1, source.bytes.data(), 10, one_axis.data(), 10, 10, false);
  // After the row pass alone the middle is 254. Those are the values the column pass then sums to
  // 762.
  EXPECT_EQ(one_axis[size_t(5) * 12 + 6], 254);
  // The result buffer belongs to the caller and goes back through the matching free function.
  ZnGEffectMaskFree(result.buffer);
}

TEST_F(MaskTest, SizeFiveBlursWithPassesOfTwoTwoAndOnePerAxis) {
  const int32_t w = 9, h = 6;
  OwnedMask source(0, 0, w, h, 0);
  for (int32_t y = 0; y < h; ++y) {
    // The steps of 37 across and 91 down differ, so swapping the axes would change the bytes.
    for (int32_t x = 0; x < w; ++x) source.bytes[size_t(y) * w + x] = uint8_t((x * 37 + y * 91) % 256);
  }
  ZnGEffectMask result;
  ASSERT_TRUE(ZnGBlurMask(source.mask, 5, 5, 0, 0, &result));
  EXPECT_EQ(result.bounds.right - result.bounds.left, w + 10);
  EXPECT_EQ(result.bounds.bottom - result.bounds.top, h + 10);
  std::vector<uint8_t> expected = source.bytes;
  int32_t ew = w, eh = h;
  // The current size goes in by value and the new one comes back through the pointers, so each
  // pass feeds the next. Every pass truncates, so the order matters for exact equality: all rows
  // first, then all columns.
  for (int32_t r : {2, 2, 1}) expected = ReferencePass(expected, ew, eh, r, true, &ew, &eh);
  for (int32_t r : {2, 2, 1}) expected = ReferencePass(expected, ew, eh, r, false, &ew, &eh);
  ASSERT_EQ(ew, w + 10);
  ASSERT_EQ(eh, h + 10);
  // Reads the result as one packed run, 19 bytes a row and 16 rows.
  EXPECT_EQ(std::vector<uint8_t>(result.buffer, result.buffer + expected.size()), expected);
  ZnGEffectMaskFree(result.buffer);
}

TEST_F(MaskTest, FullSpreadIsAHardEdgedEllipticalDilation) {
  // The dot is only 40, yet a full spread must lift it to 255: coverage is not carried over in
  // proportion.
  OwnedMask dot(20, 20, 1, 1, 40);
  ZnGEffectMask result;
  ASSERT_TRUE(ZnGBlurMask(dot.mask, 3, 3, 1.0f, 1.0f, &result));
  // Fatal on a mismatch, because the lookup below indexes with a fixed row length of 7.
  ASSERT_EQ(result.row_length, 7u) << "spread radius 3, blur radius 0";
  // Offsets count from the dot, which lies at (3, 3) in the grown mask.
  auto at = [&](int dx, int dy) { return result.buffer[size_t(3 + dy) * 7 + size_t(3 + dx)]; };
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      // The offset (2, 2) gives 8 and is covered, while (3, 0) gives 9 and is not.
      uint8_t expected = dx * dx + dy * dy < 9 ? 255 : 0;  // strictly inside radius 3
      EXPECT_EQ(at(dx, dy), expected) << dx << ", " << dy;
    }
  }
  ZnGEffectMaskFree(result.buffer);
}

TEST_F(MaskTest, OneZeroSpreadRadiusDilatesAlongTheOtherAxis) {
  OwnedMask dot(0, 0, 1, 1, 255);
  // The caller provides room for the grown mask: 1 + 2 x 3 across, and a single row because the
  // other radius is 0.
  std::vector<uint8_t> out(7 * 1);
  int32_t ow = 0, oh = 0;
  ZnGSpreadMask(dot.bytes.data(), 1, out.data(), 3, 0, 1, 1, &ow, &oh);
  EXPECT_EQ(ow, 7);
  EXPECT_EQ(oh, 1);
  // The ends lie at distance 3, not strictly inside the radius, so they stay 0.
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 255, 255, 255, 255, 255, 0}));
}

TEST_F(MaskTest, NegativeSizesCountByTheirMagnitudes) {
  OwnedMask source(0, 0, 4, 4, 255);
  ZnGEffectMask a, b;
  ASSERT_TRUE(ZnGBlurMask(source.mask, 3, 2, 0.5f, 0.5f, &a));
  ASSERT_TRUE(ZnGBlurMask(source.mask, -3, -2, -0.5f, -0.5f, &b));
  EXPECT_EQ(a.row_length, b.row_length);
  // Covers the whole buffer, margins included, so the comparison takes in the blurred edges too.
  size_t size = size_t(a.row_length) * size_t(a.bounds.bottom - a.bounds.top);
  EXPECT_EQ(std::vector<uint8_t>(a.buffer, a.buffer + size), std::vector<uint8_t>(b.buffer, b.buffer + size));
  ZnGEffectMaskFree(a.buffer);
  ZnGEffectMaskFree(b.buffer);
}

// --- Effects layers through the context ------------------------------------

using EffectsTest = GraphicsTest;

// Fills the fields by position, so it depends on their declared order. The colour is opaque black;
// a test that needs another opacity changes it afterwards. Size 0 gives hard edges, which lets a
// test name exact pixels.
ZnGShadowEffect Shadow(float size, float dx, float dy, bool knockout = false) {
  return {0xff000000u, kZnGBlendModeSourceOver, size, 0, dx, dy, knockout};
}

// Draws a square of colour at (x, y) inside an effects layer.
void DrawWithEffects(Surface& s, const ZnGBitmapEffects& effects, ZnGRectangle square, float r, float g, float b,
                     float a = 1) {
  // The layer's rectangle is the square itself, yet the tests find shadows and glows beyond it: it
  // bounds the content, not what the effects paint.
  ZnGContextBeginLayerWithEffects(*s, square, effects);
  ZnGContextSetFillRGBAColor(*s, r, g, b, a);
  ZnGContextAddRectangle(*s, square);
  ZnGContextFill(*s);
  ZnGContextEndLayer(*s);
  ASSERT_TRUE(ZnGContextIsValid(*s));
}

TEST_F(EffectsTest, DropShadowOffsetThreeAndAHalfIsDrawnAtThree) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectDropShadow;
  e.drop_shadow = Shadow(0, 3.5f, 0);
  Surface s(40, 20);
  DrawWithEffects(s, e, {10, 10, 4, 4}, 1, 1, 1);
  EXPECT_EQ(s.At(13, 11), 0xffffffffu) << "the content lies over its shadow";
  // The square covers 10 .. 14 and its shadow 13 .. 17, so 14 is the first column with shadow
  // alone and 16 the last.
  EXPECT_EQ(s.At(14, 11), 0xff000000u);
  EXPECT_EQ(s.At(16, 11), 0xff000000u);
  EXPECT_EQ(s.At(17, 11), 0u) << "moved by 3, not 4";
  EXPECT_EQ(s.At(9, 11), 0u);
}

TEST_F(EffectsTest, SizeZeroShadowIsTheCoverageMovedAndScaledByTheOpacity) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectDropShadow;
  e.drop_shadow = Shadow(0, 0, 6);
  e.drop_shadow.color = 0x80000000u;  // opacity 128: 255 x 129 >> 8
  Surface s(20, 20);
  DrawWithEffects(s, e, {2, 2, 4, 4}, 1, 1, 1);
  // The square's rows 2 .. 6 move to 8 .. 12: row 9 is inside the shadow and row 12 is the first
  // one past it.
  EXPECT_EQ(s.At(3, 9), Argb(128, 0, 0, 0));
  EXPECT_EQ(s.At(3, 12), 0u);
}

TEST_F(EffectsTest, KnockoutShadowCarriedOffItsShapeIsDrawnPlain) {
  ZnGBitmapEffects plain = {};
  plain.flags = kZnGBitmapEffectDropShadow;
  // Moved by 20, the shadow lies at 24 .. 30 before its blur, well clear of the shape at 4 .. 10,
  // so the knockout has nothing to remove.
  plain.drop_shadow = Shadow(2, 20, 0);
  ZnGBitmapEffects knockout = plain;
  knockout.drop_shadow.knockout = true;
  Surface a(50, 20), b(50, 20);
  // Half-opaque content lets what lies beneath it show. Opaque content would hide the difference
  // between a plain and a knockout shadow.
  DrawWithEffects(a, plain, {4, 6, 6, 6}, 1, 0, 0, 0.5f);
  DrawWithEffects(b, knockout, {4, 6, 6, 6}, 1, 0, 0, 0.5f);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_GT(Alpha(b.At(26, 8)), 100u) << "a shadow of the half-covered shape";
  // Overlapping its shape, the knockout takes the shadow away under it.
  plain.drop_shadow.x_offset = knockout.drop_shadow.x_offset = 1;
  Surface c(50, 20), d(50, 20);
  DrawWithEffects(c, plain, {4, 6, 6, 6}, 1, 0, 0, 0.5f);
  DrawWithEffects(d, knockout, {4, 6, 6, 6}, 1, 0, 0, 0.5f);
  // Inside the shape the plain shadow adds its alpha to the half-opaque content, while the
  // knockout leaves less beneath it.
  EXPECT_GT(Alpha(c.At(7, 8)), Alpha(d.At(7, 8)));
}

TEST_F(EffectsTest, ColourOverlayAtFullOpacityPaintsTheShapeAndAtZeroNothing) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectColorOverlay;
  e.layer = {0xff0000ffu, kZnGBlendModeSourceOver};
  Surface full(16, 16), none(16, 16), bare(16, 16);
  DrawWithEffects(full, e, {3, 3, 8, 8}, 1, 0, 0);
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 16; ++x) {
      bool inside = x >= 3 && x < 11 && y >= 3 && y < 11;
      ASSERT_EQ(full.At(x, y), inside ? 0xff0000ffu : 0u) << x << ", " << y;
    }
  }
  // Only the top byte changes: the colour is still blue, but its opacity is 0.
  e.layer.color = 0x000000ffu;
  DrawWithEffects(none, e, {3, 3, 8, 8}, 1, 0, 0);
  // The reference is drawn without a layer, so equal pixels show that neither the effect nor the
  // layer left a trace.
  ZnGContextSetFillRGBAColor(*bare, 1, 0, 0, 1);
  ZnGContextAddRectangle(*bare, {3, 3, 8, 8});
  ZnGContextFill(*bare);
  EXPECT_EQ(none.Pixels(), bare.Pixels());
}

TEST_F(EffectsTest, InnerGlowInvertedIsStrongestAtTheEdgeOtherwiseInTheMiddle) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectInnerGlow;
  e.inner_glow = {0xffffffffu, kZnGBlendModeSourceOver, 8, 0, true};
  Surface edge(40, 40), middle(40, 40);
  DrawWithEffects(edge, e, {4, 4, 32, 32}, 0, 0, 0);
  e.inner_glow.inverted = false;
  DrawWithEffects(middle, e, {4, 4, 32, 32}, 0, 0, 0);
  // The glow is white over black content, so the red channel alone measures its strength.
  auto brightness = [](uint32_t p) { return (p >> 16) & 0xff; };
  EXPECT_GT(brightness(edge.At(4, 20)), 100u);
  // The centre is 16 pixels from the edges, beyond the reach of a glow of size 8.
  EXPECT_LT(brightness(edge.At(20, 20)), 10u);
  EXPECT_GT(brightness(middle.At(20, 20)), 245u);
  EXPECT_LT(brightness(middle.At(4, 20)), 150u);
  EXPECT_EQ(edge.At(2, 20), 0u) << "inner effects stay inside the shape";
  EXPECT_EQ(middle.At(2, 20), 0u);
}

TEST_F(EffectsTest, OuterGlowAndShadowsLieOutsideTheShapeUnderTheContent) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectOuterGlow | kZnGBitmapEffectInnerShadow;
  e.outer_glow = {0xffff0000u, kZnGBlendModeSourceOver, 4, 0.5f, false};
  e.inner_shadow = Shadow(2, 2, 2);
  Surface s(40, 40);
  DrawWithEffects(s, e, {10, 10, 20, 20}, 1, 1, 1);
  EXPECT_GT(Alpha(s.At(8, 20)), 60u) << "the glow outside the shape";
  // Pixels are premultiplied, so pure red has a red channel equal to its alpha.
  EXPECT_EQ((s.At(8, 20) >> 16) & 0xff, Alpha(s.At(8, 20))) << "red";
  // The shadow is offset by (2, 2), which leaves the dark band along the top and left edges. Green
  // is read because the content is white and the shadow takes it away.
  EXPECT_LT((s.At(11, 11) >> 8) & 0xff, 200u) << "the inner shadow darkens the top-left edge";
  // The blurred shadow mask falls a little short of 255 in the middle
  // (each pass truncates), so the inner shadow barely touches it.
  EXPECT_GT((s.At(20, 20) >> 8) & 0xff, 245u);
}

TEST_F(EffectsTest, LayerOutsideTheClipIsOnlyCountedAndItsEndPairs) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectOuterGlow;
  e.outer_glow = {0xffff0000u, kZnGBlendModeSourceOver, 2, 0, false};
  Surface s(20, 20);
  ZnGContextClipToRect(*s, {0, 0, 5, 5});
  // Even with its glow of 2 the layer reaches only to 10, outside the clip at 0 .. 5, so nothing
  // of it could show.
  ZnGContextBeginLayerWithEffects(*s, {12, 12, 4, 4}, e);
  ZnGContextBeginLayer(*s, true);  // a real layer inside the skipped one
  ZnGContextEndLayer(*s);
  // The first end closes the inner layer and this one the skipped layer. If they paired wrongly,
  // the fill below would not land on the surface.
  ZnGContextEndLayer(*s);
  ZnGContextAddRectangle(*s, {0, 0, 20, 20});
  ZnGContextFill(*s);
  ASSERT_TRUE(ZnGContextIsValid(*s));
  EXPECT_EQ(s.At(1, 1), 0xff000000u);
  EXPECT_EQ(s.At(10, 10), 0u);
}

TEST_F(EffectsTest, OpacityAtTheBeginAppliesToTheWholeComposite) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectDropShadow;
  e.drop_shadow = Shadow(0, 5, 0);
  Surface s(20, 10);
  // Set before the begin, so it belongs to the layer as a whole and not to the shapes inside it.
  ZnGContextSetOpacity(*s, 0.5f);
  DrawWithEffects(s, e, {2, 2, 4, 4}, 1, 1, 1);
  EXPECT_EQ(Alpha(s.At(3, 3)), 127u);
  // Column 9 holds shadow alone, as the content ends at 6. It is thinned to 127 just like the
  // content, once and not twice.
  EXPECT_EQ(Alpha(s.At(9, 3)), 127u);
}

TEST_F(EffectsTest, ReflectingTransformStillDrawsTheShadowWithMagnitudes) {
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectDropShadow;
  e.drop_shadow = Shadow(2, 0, 0);
  Surface flat(30, 30), mirrored(30, 30);
  DrawWithEffects(flat, e, {10, 10, 6, 6}, 1, 1, 1);
  // Together with the scale this maps x to 30 - x, so the square at 14 .. 20 lands on 10 .. 16.
  ZnGContextTranslateCTM(*mirrored, 30, 0);
  ZnGContextScaleCTM(*mirrored, -1, 1);
  DrawWithEffects(mirrored, e, {14, 10, 6, 6}, 1, 1, 1);
  // The shape at device 10 .. 16 either way: the same pixels.
  EXPECT_EQ(flat.Pixels(), mirrored.Pixels());
  // One pixel left of the shape: equal pictures would also result if both shadows were missing,
  // and this rules that out.
  EXPECT_GT(Alpha(mirrored.At(9, 12)), 0u);
}

TEST_F(EffectsTest, AShapeTooWideForItsEffectStillDrawsItsContent) {
  // 40,000 pixels across: wider than any effect mask, so the shadow is left
  // out, but the content is laid down.
  ZnGBitmapEffects e = {};
  e.flags = kZnGBitmapEffectDropShadow;
  e.drop_shadow = Shadow(2, 0, 1);
  Surface s(40000, 4);
  DrawWithEffects(s, e, {0, 0, 40000, 2}, 1, 1, 1);
  EXPECT_EQ(s.At(20000, 1), 0xffffffffu);
  // The content ends at row 2. A shadow moved down by 1 and blurred by 2 would reach row 3, so an
  // empty pixel here shows that it was left out.
  EXPECT_EQ(s.At(20000, 3), 0u) << "no shadow below";
}

}  // namespace
