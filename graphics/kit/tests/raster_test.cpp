// The kit's rasteriser on its own: anti-aliased coverage adds up to the
// exact area of the shape, the fill rules, the stroker's outline area, the
// dash lengths, and hairlines of one pixel per step.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kit/paint.h"
#include "kit/scan.h"
#include "kit/stroke.h"

namespace {

constexpr int kSize = 64;

// Records the last coverage written to each pixel and how often it was written. Area counts a full
// pixel as 1, so partial pixels add their fraction.
struct CoverageSink : kit::SpanSink {
  std::vector<int> alpha = std::vector<int>(kSize * kSize, 0);
  std::vector<int> hits = std::vector<int>(kSize * kSize, 0);
  void BlitSolid(int32_t x, int32_t y, int32_t count) override {
    for (int32_t i = 0; i < count; ++i) Set(x + i, y, 255);
  }
  void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) override {
    for (int32_t i = 0; i < count; ++i) Set(x + i, y, coverage[i]);
  }
  void Set(int32_t x, int32_t y, int value) {
    // Checked before the index is formed, so a span that leaves the grid fails the test instead of
    // writing outside the vectors.
    ASSERT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize) << x << "," << y;
    alpha[y * kSize + x] = value;
    hits[y * kSize + x] += 1;
  }
  double Area() const {
    double sum = 0;
    for (int a : alpha) sum += a / 255.0;
    return sum;
  }
};

kit::Clip WholeClip() {
  kit::Clip clip;
  clip.region.SetRect({0, 0, kSize, kSize});
  return clip;
}

// Sums the cross products of neighbouring corners, which gives twice the signed area. Dropping the
// sign makes the direction of the outline irrelevant; the outline must not cross itself.
double PolygonArea(const std::vector<kit::Point>& p) {
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const kit::Point& a = p[i];
    const kit::Point& b = p[(i + 1) % p.size()];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::fabs(area) / 2;
}

TEST(KitRaster, AntialiasedCoverageAddsUpToTheArea) {
  // The fixed seed makes each run draw the same polygons, so a failing round can be repeated.
  std::mt19937 engine(5);
  std::uniform_real_distribution<float> at(2, 62);
  for (int round = 0; round < 20; ++round) {
    // A convex polygon: points round a centre in angle order.
    std::vector<kit::Point> points;
    int n = 3 + round % 6;
    for (int i = 0; i < n; ++i) {
      // The jitter is 0, 0.3 or 0.6 of a step, less than a whole one, so the corners stay in angle
      // order and the outline doesn't cross itself.
      double angle = 6.283185307179586 * (i + 0.3 * (engine() % 3)) / n;
      // The radius is between 8 and 27 round (32, 32), which keeps every corner between 5 and 59
      // and so inside the grid. Nothing is clipped away from the expected area.
      double r = 8 + (engine() % 20);
      points.push_back({float(32 + r * std::cos(angle)), float(32 + r * std::sin(angle))});
    }
    kit::Path path;
    path.MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) path.LineTo(points[i]);
    path.Close();
    CoverageSink sink;
    ASSERT_TRUE(kit::FillPath(path, kit::Matrix(), true, WholeClip(), &sink));
    // Each pixel rounds its share to 1/255; the rounding errors stay small.
    EXPECT_NEAR(sink.Area(), PolygonArea(points), 0.002 * PolygonArea(points) + 0.5) << round;
    for (int h : sink.hits) EXPECT_LE(h, 1) << "a pixel written twice";
    (void)at;
  }
}

TEST(KitRaster, FillRulesOfOverlappingContours) {
  // Two squares, the second inside the first, both clockwise: non-zero
  // fills the middle, even-odd leaves it empty; with anti-aliasing too.
  for (bool antialias : {false, true}) {
    kit::Path path;
    path.AddRect({8, 8, 40, 40});
    path.AddRect({16, 16, 32, 32});
    CoverageSink winding;
    ASSERT_TRUE(kit::FillPath(path, kit::Matrix(), antialias, WholeClip(), &winding));
    // Pixel (20, 20) lies in both squares: its winding number is 2, which is filled under non-zero
    // and empty under even-odd. Pixel (10, 10) below lies in the outer square only.
    EXPECT_EQ(winding.alpha[20 * kSize + 20], 255);
    path.SetFillRule(kit::FillRule::kEvenOdd);
    CoverageSink even_odd;
    ASSERT_TRUE(kit::FillPath(path, kit::Matrix(), antialias, WholeClip(), &even_odd));
    EXPECT_EQ(even_odd.alpha[20 * kSize + 20], 0);
    EXPECT_EQ(even_odd.alpha[10 * kSize + 10], 255);
    EXPECT_NEAR(even_odd.Area(), 32 * 32 - 16 * 16, 0.01);
  }
}

TEST(KitRaster, StrokeOutlinesCoverThePensSweep) {
  // A straight stroke with butt caps: length by width; square caps add a
  // width; a closed square's outline is the ring between the offsets.
  kit::Path line;
  line.MoveTo({10.3f, 20.1f});
  line.LineTo({50.7f, 41.6f});
  double length = std::hypot(50.7 - 10.3, 41.6 - 20.1);
  struct Case {
    kit::Cap cap;
    // The width is 6. Square caps add 3 at either end, so the length grows by 6; round caps add
    // two half discs of radius 3, together 9 times pi.
    double area;
  } cases[] = {{kit::Cap::kButt, length * 6}, {kit::Cap::kSquare, (length + 6) * 6},
               {kit::Cap::kRound, length * 6 + 3.14159265 * 9}};
  for (const Case& c : cases) {
    kit::Path outline;
    ASSERT_TRUE(kit::StrokePath(line, {6, kit::Join::kMiter, c.cap, 4}, 1.0f / 512, &outline));
    CoverageSink sink;
    ASSERT_TRUE(kit::FillPath(outline, kit::Matrix(), true, WholeClip(), &sink));
    EXPECT_NEAR(sink.Area(), c.area, 0.5) << int(c.cap);
  }
  kit::Path square;
  square.AddRect({10, 10, 50, 50});
  for (kit::Join join : {kit::Join::kMiter, kit::Join::kBevel}) {
    kit::Path outline;
    ASSERT_TRUE(kit::StrokePath(square, {4, join, kit::Cap::kButt, 4}, 1.0f / 512, &outline));
    CoverageSink sink;
    ASSERT_TRUE(kit::FillPath(outline, kit::Matrix(), true, WholeClip(), &sink));
    // A width of 4 puts the offsets 2 to either side of the 40 by 40 square, so the ring lies
    // between squares of 44 and 36: 1936 - 1296 = 640.
    double ring = 44.0 * 44 - 36.0 * 36;
    // A bevel cuts a triangle with legs of 2, and so an area of 2, off each of the four outer
    // corners: 640 - 8 = 632.
    EXPECT_NEAR(sink.Area(), join == kit::Join::kMiter ? ring : ring - 4 * 2, 0.5);
    EXPECT_EQ(sink.alpha[30 * kSize + 30], 0) << "the middle stays empty";
  }
}

TEST(KitRaster, DashesFollowTheIntervals) {
  float intervals[] = {4, 2};
  kit::RefPtr<kit::DashEffect> dash = kit::RefPtr<kit::DashEffect>::Adopt(kit::DashEffect::Create(intervals, 2, 1));
  ASSERT_TRUE(dash);
  kit::Path line;
  line.MoveTo({0, 0});
  line.LineTo({20, 0});
  kit::Path dashes;
  ASSERT_TRUE(dash->Apply(line, 0.01f, &dashes));
  // Phase 1: on 3, off 2, on 4, off 2, on 4, off 2, on 3.
  std::vector<float> starts, ends;
  // The line is a single segment, so each dash is one move and one line, and its points come in
  // pairs of start and end.
  for (size_t i = 0; i < dashes.CountPoints(); i += 2) {
    starts.push_back(dashes.PointAt(i).x);
    ends.push_back(dashes.PointAt(i + 1).x);
  }
  // The last dash starts at 17 and would run to 21, but the line ends at 20.
  EXPECT_EQ(starts, (std::vector<float>{0, 5, 11, 17}));
  EXPECT_EQ(ends, (std::vector<float>{3, 9, 15, 20}));
  float bad[] = {0, 0};
  EXPECT_EQ(kit::DashEffect::Create(bad, 2, 0), nullptr);
  float odd[] = {1, 2, 3};
  EXPECT_EQ(kit::DashEffect::Create(odd, 3, 0), nullptr);
}

TEST(KitRaster, HairlinesTakeOnePixelPerStep) {
  // The ends lie on pixel centres. The first line goes 38 across and 17 down, the second 10 back
  // and 40 down, so each has a clear main direction.
  kit::Path path;
  path.MoveTo({2.5f, 3.5f});
  path.LineTo({40.5f, 20.5f});  // mostly across: one pixel per column
  path.LineTo({30.5f, 60.5f});  // mostly down: one pixel per row
  CoverageSink sink;
  ASSERT_TRUE(kit::HairlinePath(path, kit::Matrix(), WholeClip(), &sink));
  // Column 40 is left out because the second line starts there, and its pixels would be counted
  // too.
  for (int x = 2; x < 40; ++x) {
    int count = 0;
    for (int y = 0; y < 21; ++y) count += sink.alpha[y * kSize + x] != 0;
    EXPECT_EQ(count, 1) << "column " << x;
  }
  // The first line ends in row 20, so from row 21 on only the second one is counted.
  for (int y = 21; y < 60; ++y) {
    int count = 0;
    for (int x = 30; x <= 40; ++x) count += sink.alpha[y * kSize + x] != 0;
    EXPECT_EQ(count, 1) << "row " << y;
  }
  EXPECT_EQ(sink.alpha[60 * kSize + 30], 0) << "the end point is left out";
}

// In the first part the check is the sink itself: its assertion fails if coordinates far beyond
// the integer range produce a span outside the grid.
TEST(KitRaster, SpansStayInsideTheClipAndTheCoordinatesAreHeld) {
  kit::Path huge;
  huge.MoveTo({-1e30f, -1e30f});
  huge.LineTo({1e30f, -1e29f});
  huge.LineTo({3e29f, 1e30f});
  huge.Close();
  for (bool antialias : {false, true}) {
    CoverageSink sink;
    ASSERT_TRUE(kit::FillPath(huge, kit::Matrix(), antialias, WholeClip(), &sink));
  }
  kit::Clip clip;
  clip.region.SetRect({10, 10, 20, 20});
  kit::Path rect;
  rect.AddRect({0, 0, 64, 64});
  CoverageSink clipped;
  ASSERT_TRUE(kit::FillPath(rect, kit::Matrix(), true, clip, &clipped));
  // The rectangle covers the whole grid, so what remains is the clip's own 10 by 10 pixels, each
  // fully covered.
  EXPECT_NEAR(clipped.Area(), 100, 0.01);
}

}  // namespace
