// The kit's banded regions against a plain pixel grid: union, intersection,
// difference and xor of random rectangles keep exactly the pixels the
// operation asks for, in the one canonical band form; and scan conversion.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kit/region.h"

namespace {

constexpr int kSize = 24;

using Grid = std::vector<bool>;

Grid ToGrid(const kit::Region& region) {
  Grid grid(kSize * kSize, false);
  kit::Region::Iterator iterator(region);
  kit::IRect r;
  while (iterator.Next(&r)) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) grid[y * kSize + x] = true;
    }
  }
  return grid;
}

// Bands sorted and disjoint, touching bands different, spans disjoint and
// not touching: every set of pixels has one form.
void ExpectCanonical(const kit::Region& region) {
  kit::Region::Iterator iterator(region);
  kit::IRect r, previous{0, 0, 0, 0};
  bool first = true;
  std::vector<std::vector<int>> bands;
  std::vector<std::pair<int, int>> band_rows;
  while (iterator.Next(&r)) {
    ASSERT_LT(r.left, r.right);
    ASSERT_LT(r.top, r.bottom);
    if (!first && r.top == previous.top) {
      ASSERT_EQ(r.bottom, previous.bottom);
      ASSERT_GT(r.left, previous.right) << "spans of a band never touch";
      bands.back().push_back(r.left);
      bands.back().push_back(r.right);
    } else {
      if (!first) {
        ASSERT_GE(r.top, previous.bottom);
      }
      bands.push_back({r.left, r.right});
      band_rows.push_back({r.top, r.bottom});
    }
    previous = r;
    first = false;
  }
  for (size_t i = 1; i < bands.size(); ++i) {
    if (band_rows[i].first == band_rows[i - 1].second) {
      EXPECT_NE(bands[i], bands[i - 1]) << "unmerged bands";
    }
  }
}

TEST(KitRegion, SetOperationsAgainstAPixelGrid) {
  std::mt19937 engine(5);
  auto coordinate = [&] { return std::uniform_int_distribution<int>(0, kSize)(engine); };
  auto random_region = [&](kit::Region* region, Grid* grid) {
    region->SetEmpty();
    grid->assign(kSize * kSize, false);
    for (int i = 0; i < 5; ++i) {
      kit::IRect r = {coordinate(), coordinate(), coordinate(), coordinate()};
      ASSERT_TRUE(region->Combine(r, kit::Region::Op::kUnion));
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) (*grid)[y * kSize + x] = true;
      }
    }
  };
  const kit::Region::Op ops[] = {kit::Region::Op::kUnion, kit::Region::Op::kIntersect, kit::Region::Op::kDifference,
                                 kit::Region::Op::kXor};
  for (int round = 0; round < 300; ++round) {
    kit::Region a, b;
    Grid ga, gb;
    random_region(&a, &ga);
    random_region(&b, &gb);
    ASSERT_EQ(ToGrid(a), ga);
    ExpectCanonical(a);
    for (kit::Region::Op op : ops) {
      kit::Region result;
      ASSERT_TRUE(result.Set(a));
      ASSERT_TRUE(result.Combine(b, op));
      Grid expected(kSize * kSize);
      for (int i = 0; i < kSize * kSize; ++i) {
        switch (op) {
          case kit::Region::Op::kUnion: expected[i] = ga[i] || gb[i]; break;
          case kit::Region::Op::kIntersect: expected[i] = ga[i] && gb[i]; break;
          case kit::Region::Op::kDifference: expected[i] = ga[i] && !gb[i]; break;
          case kit::Region::Op::kXor: expected[i] = ga[i] != gb[i]; break;
        }
      }
      ASSERT_EQ(ToGrid(result), expected) << "round " << round << " op " << int(op);
      ExpectCanonical(result);
      EXPECT_EQ(result.IsEmpty(), std::find(expected.begin(), expected.end(), true) == expected.end());
    }
  }
}

TEST(KitRegion, BandsMergeAndSplit) {
  kit::Region region;
  region.SetRect({0, 0, 10, 10});
  region.Combine(kit::IRect{0, 10, 10, 20}, kit::Region::Op::kUnion);
  EXPECT_EQ(region.CountRects(), 1u) << "equal touching bands are one";
  region.Combine(kit::IRect{20, 5, 30, 15}, kit::Region::Op::kUnion);
  EXPECT_EQ(region.CountRects(), 4u);  // rows 0-5, 5-15 (two spans), 15-20
  EXPECT_TRUE(region.Contains(25, 5));
  EXPECT_FALSE(region.Contains(25, 15));
  EXPECT_EQ(region.Bounds(), (kit::IRect{0, 0, 30, 20}));
  region.Combine(kit::IRect{20, 5, 30, 15}, kit::Region::Op::kDifference);
  EXPECT_EQ(region.CountRects(), 1u) << "taking the addition away restores the one band";
  region.Translate(-5, 3);
  EXPECT_EQ(region.Bounds(), (kit::IRect{-5, 3, 5, 23}));
  region.Translate(INT32_MAX, 0);
  EXPECT_EQ(region.Bounds().right, INT32_MAX) << "held at the end of the range";
  region.Translate(INT32_MAX, 0);  // both edges at the end: nothing is left
  EXPECT_TRUE(region.IsEmpty());
}

TEST(KitRegion, ScanConversionTakesPixelCentres) {
  // A diamond of radius 3.3 round (5, 5): the pixels whose centres are
  // inside (no centre lies on its outline).
  kit::Path diamond;
  diamond.MoveTo({5, 1.7f});
  diamond.LineTo({8.3f, 5});
  diamond.LineTo({5, 8.3f});
  diamond.LineTo({1.7f, 5});
  diamond.Close();
  kit::Region region;
  ASSERT_TRUE(region.SetPath(diamond, {0, 0, 10, 10}));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      double cx = x + 0.5 - 5, cy = y + 0.5 - 5;
      bool inside = std::abs(cx) + std::abs(cy) < 3.3;
      EXPECT_EQ(region.Contains(x, y), inside) << x << "," << y;
    }
  }
  // Centres on the outline belong to the shape on its left and top edges
  // only, so two shapes sharing an edge share no pixel and leave no gap.
  kit::Path left, right;
  left.AddRect({0, 0, 5, 4});
  right.AddRect({5, 0, 9, 4});
  kit::Region a, b;
  ASSERT_TRUE(a.SetPath(left, {0, 0, 10, 10}));
  ASSERT_TRUE(b.SetPath(right, {0, 0, 10, 10}));
  EXPECT_EQ(a.Bounds(), (kit::IRect{0, 0, 5, 4}));
  EXPECT_EQ(b.Bounds(), (kit::IRect{5, 0, 9, 4}));
  // Clipped, and refused for points that are not finite.
  ASSERT_TRUE(region.SetPath(diamond, {0, 0, 5, 10}));
  EXPECT_EQ(region.Bounds().right, 5);
  kit::Path broken;
  broken.MoveTo({0, 0});
  broken.LineTo({std::numeric_limits<float>::quiet_NaN(), 4});
  EXPECT_FALSE(region.SetPath(broken, {0, 0, 10, 10}));
  EXPECT_EQ(region.Bounds().right, 5) << "a refused path leaves the region as it was";
  // Even-odd leaves the hole of two nested squares, winding fills it when
  // both run the same way.
  kit::Path squares;
  squares.AddRect({0, 0, 6, 6});
  squares.AddRect({2, 2, 4, 4});
  ASSERT_TRUE(region.SetPath(squares, {0, 0, 10, 10}));
  EXPECT_TRUE(region.Contains(3, 3));
  squares.SetFillRule(kit::FillRule::kEvenOdd);
  ASSERT_TRUE(region.SetPath(squares, {0, 0, 10, 10}));
  EXPECT_FALSE(region.Contains(3, 3));
  EXPECT_TRUE(region.Contains(1, 3));
}

TEST(KitRegion, BoundaryPathFillsBackToTheRegion) {
  kit::Region region;
  region.SetRect({0, 0, 4, 4});
  region.Combine(kit::IRect{2, 2, 9, 7}, kit::Region::Op::kUnion);
  kit::Path outline;
  ASSERT_TRUE(region.GetBoundaryPath(&outline));
  kit::Region filled;
  ASSERT_TRUE(filled.SetPath(outline, region.Bounds()));
  EXPECT_TRUE(filled == region);
}

}  // namespace
