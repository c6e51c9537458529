// The gradient shader through the context: the fixed-point ramp along an
// axis, repeats with and without mirror, collapsed axes, supersampling and
// mirrored matrices.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "context_test_support.h"
#include "graphics/context.h"

namespace {

constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;

// The stops and colours must have the same length, because FillWith passes the length of the stops
// as the count for both arrays.
struct Gradient {
  uint32_t kind = 0;
  std::vector<float> stops = {0, 1};
  std::vector<uint32_t> colours = {kBlack, kWhite};
  bool mirror = false;
  bool wrap = false;
  uint32_t repeat = 1;
  // The gradient's unit axis is stretched to 256 pixels, so pixel 128 is sampled at 128.5 / 256,
  // just past the middle of the ramp.
  ZnGAffineTransform transform = {256, 0, 0, 256, 0, 0};
  int32_t filter = 0;
};

// Fills the whole surface with the gradient.
void FillWith(Surface& surface, const Gradient& g) {
  ZnGContextSetFillGradient(*surface, g.kind, g.stops.data(), g.colours.data(), uint32_t(g.stops.size()), g.mirror,
                            g.wrap, g.repeat, g.transform, g.filter);
  // The rectangle goes through the current matrix like other geometry, so a mirror set by the
  // caller must map the surface onto itself for the fill to cover it.
  ZnGContextAddRectangle(*surface, {0, 0, float(surface.Width()), float(surface.Height())});
  ZnGContextFill(*surface);
  // A fatal assertion returns from this helper alone, so the calling test carries on and still
  // reads its pixels.
  ASSERT_TRUE(ZnGContextIsValid(*surface));
}

// The black-to-white ramps are grey, so the red channel can stand for the brightness.
uint32_t Red(uint32_t p) { return (p >> 16) & 0xff; }

using GradientTest = GraphicsTest;

TEST_F(GradientTest, LinearRampRisesAboutOneStepAPixelSampledAtPixelCentres) {
  Surface s(256, 2);
  FillWith(s, Gradient{});
  for (uint32_t x = 0; x < 256; ++x) {
    // u = 127 + 255 x (half a step of 255 per pixel), weighted by the
    // segment's reciprocal over 2^24.
    uint32_t expected = uint32_t((uint64_t(127 + 255 * x) * (0xff000000u / 65535)) >> 24);
    ASSERT_EQ(s.At(x, 0), Argb(255, expected, expected, expected)) << "x " << x;
    ASSERT_EQ(s.At(x, 1), s.At(x, 0)) << "the second axis changes nothing along a linear gradient";
    if (x > 0) {
      // The subtraction is unsigned, so a ramp that fell would wrap to a huge number: this one
      // check refuses both a fall and a rise of more than 1.
      ASSERT_LE(Red(s.At(x, 0)) - Red(s.At(x - 1, 0)), 1u);
    }
  }
  EXPECT_EQ(Red(s.At(0, 0)), 0u);
  // The last centre gives 127 + 255 x 255 = 65152; times 65280 and shifted down by 24 bits that is
  // 253, so the ramp ends short of full white.
  EXPECT_EQ(Red(s.At(255, 0)), 253u);
}

TEST_F(GradientTest, RepeatThreeMakesSawteethAndMirroredATriangleWave) {
  Gradient g;
  g.repeat = 3;
  Surface saw(256, 1);
  FillWith(saw, g);
  g.mirror = true;
  Surface triangle(256, 1);
  FillWith(triangle, g);
  int saw_drops = 0, turns = 0;
  for (uint32_t x = 1; x < 256; ++x) {
    // The 200 is added on the left because subtracting it from an unsigned value below 200 would
    // wrap.
    if (Red(saw.At(x, 0)) + 200 < Red(saw.At(x - 1, 0))) saw_drops += 1;
  }
  EXPECT_EQ(saw_drops, 2) << "three ramps, two falls back to black";
  // A ramp is 256 / 3 = 85.3 pixels long: pixel 84 samples 84.5 / 85.3, nearly white, and pixel 87
  // lies 2.2 pixels into the second ramp, nearly black again.
  EXPECT_LT(Red(saw.At(2, 0)), 10u);
  EXPECT_GT(Red(saw.At(84, 0)), 245u);
  EXPECT_LT(Red(saw.At(87, 0)), 10u);
  // Black, white, black, white: rising, falling, rising, never jumping.
  for (uint32_t x = 1; x < 256; ++x) {
    int step = int(Red(triangle.At(x, 0))) - int(Red(triangle.At(x - 1, 0)));
    // The slope is 255 / 85.3, about 3 a pixel, so 4 leaves room for rounding while a sawtooth's
    // fall would fail.
    ASSERT_LE(std::abs(step), 4) << "x " << x;
    if (x >= 2) {
      int before = int(Red(triangle.At(x - 1, 0))) - int(Red(triangle.At(x - 2, 0)));
      if ((before > 0 && step < 0) || (before < 0 && step > 0)) turns += 1;
    }
  }
  EXPECT_EQ(turns, 2);
  EXPECT_LT(Red(triangle.At(0, 0)), 10u);
  EXPECT_GT(Red(triangle.At(85, 0)), 245u);
  EXPECT_LT(Red(triangle.At(170, 0)), 10u);
  EXPECT_GT(Red(triangle.At(255, 0)), 245u);
}

// The matrix sends both unit axes along x, with determinant 100 x 0 - 0 x 200 = 0, so it has no
// inverse to take pixels back to gradient space. The surface must then be one flat colour, which
// is pinned down for kind 0 alone.
TEST_F(GradientTest, CollapsedAxesPaintTheKindsColourAtTheOrigin) {
  for (uint32_t kind = 0; kind <= 6; ++kind) {
    Gradient g;
    g.kind = kind;
    g.colours = {0xffff0000u, 0xff0000ffu};
    g.transform = {100, 0, 200, 0, 5, 5};  // Δ = 0
    Surface s(16, 16);
    FillWith(s, g);
    uint32_t first = s.At(0, 0);
    for (uint32_t y = 0; y < 16; ++y) {
      for (uint32_t x = 0; x < 16; ++x) ASSERT_EQ(s.At(x, y), first) << "kind " << kind;
    }
    if (kind == 0) {
      EXPECT_EQ(first, 0xffff0000u) << "linear: the first colour";
    }
  }
}

TEST_F(GradientTest, SupersamplingAveragesAHardEdgeThatPlainSamplingKeepsHard) {
  Gradient g;
  // Two stops at the same place with different colours leave no length to blend over, which makes
  // the hard edge.
  g.stops = {0, 0.5f, 0.5f, 1};
  g.colours = {kBlack, kBlack, kWhite, kWhite};
  g.transform = {101, 0, 0, 101, 0, 0};  // the edge falls in the middle of pixel 50
  Surface plain(101, 1);
  FillWith(plain, g);
  g.filter = 1;
  Surface smooth(101, 1);
  FillWith(smooth, g);
  int intermediate_plain = 0, intermediate_smooth = 0;
  for (uint32_t x = 0; x < 101; ++x) {
    uint32_t p = plain.At(x, 0), q = smooth.At(x, 0);
    ASSERT_TRUE(p == kBlack || p == kWhite) << "x " << x;
    if (q != kBlack && q != kWhite) intermediate_smooth += 1;
    if (p != kBlack && p != kWhite) intermediate_plain += 1;
  }
  EXPECT_EQ(intermediate_plain, 0);
  EXPECT_GE(intermediate_smooth, 1);
  // Two black and two white samples: red and blue (0 + 0 + 255 + 255) / 4,
  // alpha and green quartered before summing (4 x 63 = 252), then
  // premultiplied: 127 and 126 at alpha 252.
  EXPECT_EQ(smooth.At(50, 0), Argb(252, 126, 125, 126));
}

TEST_F(GradientTest, RadialGradientBeyondItsAxisShowsTheLastColourOrWrapsAround) {
  Gradient g;
  g.kind = 1;
  g.transform = {20, 0, 0, 20, 0, 0};
  Surface plain(40, 1);
  FillWith(plain, g);
  // Pixel 30 lies about 1.5 axis lengths out, where the ramp without wrap holds its last colour.
  // With wrap, pixel 22 is at 22.5 / 20 = 1.125, an eighth into the next ramp, so its red is near
  // 32.
  EXPECT_EQ(plain.At(30, 0), kWhite);
  g.wrap = true;
  Surface wrapped(40, 1);
  FillWith(wrapped, g);
  EXPECT_LT(Red(wrapped.At(22, 0)), 40u) << "past one axis length the ramp starts again";
}

TEST_F(GradientTest, MirrorWithoutWrapShowsTheFirstColourPastTheEndForAnEvenRepeat) {
  Gradient g;
  g.mirror = true;
  g.transform = {20, 0, 0, 20, 0, 0};
  // Two mirrored ramps run black, white, black and so end on black; three end on white. Pixel 30
  // is beyond the axis and shows that end colour.
  g.repeat = 2;
  Surface even(40, 1);
  FillWith(even, g);
  EXPECT_EQ(even.At(30, 0), kBlack);
  g.repeat = 3;
  Surface odd(40, 1);
  FillWith(odd, g);
  EXPECT_EQ(odd.At(30, 0), kWhite);
}

TEST_F(GradientTest, MirroredMatrixStillDraws) {
  Surface s(64, 4);
  // Together the two calls map x to 64 - x. The translation has to come first, or the mirrored
  // rectangle would land left of the surface.
  ZnGContextTranslateCTM(*s, 64, 0);
  ZnGContextScaleCTM(*s, -1, 1);
  Gradient g;
  g.transform = {64, 0, 0, 64, 0, 0};
  FillWith(s, g);
  EXPECT_GT(Red(s.At(1, 0)), 240u) << "the ramp runs right to left";
  EXPECT_LT(Red(s.At(62, 0)), 16u);
}

TEST_F(GradientTest, GradientWithoutStopsOrWithAnUnknownKindDrawsNothing) {
  Surface s(8, 8, 0xff123456u);
  ZnGAffineTransform t = {8, 0, 0, 8, 0, 0};
  // The count passed is 0; the arrays have one element because C++ has no arrays of length zero.
  const float no_stops[1] = {0};
  const uint32_t no_colours[1] = {0xffffffffu};
  ZnGContextSetFillGradient(*s, 0, no_stops, no_colours, 0, false, false, 1, t, 0);
  ZnGContextAddRectangle(*s, {0, 0, 8, 8});
  ZnGContextFill(*s);
  // Drawing nothing is not an error here: the context stays valid, and FillWith checks the same
  // for the unknown kind.
  EXPECT_TRUE(ZnGContextIsValid(*s));
  Gradient g;
  g.kind = 7;
  FillWith(s, g);
  for (uint32_t p : s.Pixels()) ASSERT_EQ(p, 0xff123456u);
}

TEST_F(GradientTest, SpansWiderThanTheClipAtCreationStayInsideTheSampleRows) {
  // Every kind, plain and supersampled, on a wide surface: the sample rows
  // are bounded, so no span writes past them (the sanitizer build checks).
  for (uint32_t kind = 0; kind <= 6; ++kind) {
    for (int32_t filter : {0, 1, 3}) {
      Gradient g;
      g.kind = kind;
      g.filter = filter;
      g.stops = {0, 0.3f, 1};
      g.colours = {0x80ff0000u, 0xff00ff00u, 0x000000ffu};
      // Both axes are slanted, so moving along a row changes both gradient coordinates.
      g.transform = {3000, 500, -700, 2500, 100, -50};
      Surface s(5000, 2);
      FillWith(s, g);
    }
  }
}

}  // namespace
