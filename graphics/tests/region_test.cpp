// Graphics regions: the edge table, missing regions and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/region.h"

namespace {

// Checks regions made of integer rectangles: combining and clipping them, calls with null regions,
// and transforms. Rects reads a region back through ZnGRegionIterate in the order it reports, so
// the tests can compare exact rectangles with ExpectRect. The fixture starts a test with an empty
// region_ and destroys it afterwards, while further regions made by a copy or a transform are
// destroyed by the tests. The edits are checked by their results as well as by what the region
// holds afterwards.
std::vector<ZnGIntegerRectangle> Rects(ZnGRegionRef region) {
  std::vector<ZnGIntegerRectangle> rects;
  ZnGRegionIterate(
      region,
      [](void* context, const ZnGIntegerRectangle& r) {
        static_cast<std::vector<ZnGIntegerRectangle>*>(context)->push_back(r);
        return true;
      },
      &rects);
  return rects;
}

// The checks are non-fatal, so a wrong rectangle reports all of its differing fields at once.
void ExpectRect(const ZnGIntegerRectangle& r, int32_t x, int32_t y, int32_t width, int32_t height) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

class RegionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnGRegionCreate(&region_)); }
  void TearDown() override { ZnGRegionDestroy(region_); }
  ZnGRegionRef region_ = nullptr;
};

TEST_F(RegionTest, UnionIterationAndIntersection) {
  EXPECT_TRUE(ZnGRegionIsEmpty(region_));
  ASSERT_TRUE(ZnGRegionAddRect(region_, {0, 0, 10, 10}));
  ASSERT_TRUE(ZnGRegionAddRect(region_, {20, 0, 10, 10}));
  std::vector<ZnGIntegerRectangle> rects = Rects(region_);
  // Both rectangles cover rows 0 to 10 with a gap between them, so they share a band and are
  // reported from left to right.
  ASSERT_EQ(rects.size(), 2u) << "one band";
  ExpectRect(rects[0], 0, 0, 10, 10);
  ExpectRect(rects[1], 20, 0, 10, 10);
  int calls = 0;
  // The callback's first answer is 1 > 5, false, which ends the walk after one rectangle and
  // becomes the result.
  EXPECT_FALSE(ZnGRegionIterate(
      region_, [](void* context, const ZnGIntegerRectangle&) { return ++*static_cast<int*>(context) > 5; }, &calls));
  EXPECT_EQ(calls, 1);

  ZnGRegionRef other = nullptr;
  ASSERT_TRUE(ZnGRegionCopy(region_, &other));
  // The clip covers 5 to 25 on both axes: it cuts the first rectangle to 5..10 and the second to
  // 20..25, both in rows 5 to 10.
  ASSERT_TRUE(ZnGRegionIntersectRect(other, {5, 5, 20, 20}));
  rects = Rects(other);
  ASSERT_EQ(rects.size(), 2u);
  ExpectRect(rects[0], 5, 5, 5, 5);
  ExpectRect(rects[1], 20, 5, 5, 5);
  // The clipped pieces lie inside region_, so the union is the two full rectangles again and not
  // four pieces.
  ASSERT_TRUE(ZnGRegionAddRegion(other, region_));
  EXPECT_EQ(Rects(other).size(), 2u);
  ASSERT_TRUE(ZnGRegionIntersectRegion(other, region_));
  ASSERT_TRUE(ZnGRegionIntersectRect(other, {100, 100, 1, 1}));
  EXPECT_TRUE(ZnGRegionIsEmpty(other)) << "intersected with a disjoint rectangle";
  // The region is empty at this point, and setting it replaces the contents without needing a new
  // region.
  ASSERT_TRUE(ZnGRegionSetRegion(other, region_));
  ASSERT_TRUE(ZnGRegionOffset(other, 1, 2));
  ExpectRect(Rects(other)[0], 1, 2, 10, 10);
  // A rectangle without area is accepted and empties the region; it is not reported as a failure.
  ASSERT_TRUE(ZnGRegionSetRect(other, {3, 3, 0, 5}));
  EXPECT_TRUE(ZnGRegionIsEmpty(other)) << "a rectangle of width 0 holds nothing";
  // One pixel is put back first, so that there is something for the next call to remove.
  ASSERT_TRUE(ZnGRegionSetRect(other, {3, 3, 1, 1}));
  ASSERT_TRUE(ZnGRegionSetEmpty(other));
  EXPECT_TRUE(ZnGRegionIsEmpty(other));
  ZnGRegionDestroy(other);
}

TEST_F(RegionTest, MissingRegions) {
  ZnGRegionRef copy = nullptr;
  // A missing region counts as empty when asked, but changing, copying or walking it reports
  // failure.
  EXPECT_TRUE(ZnGRegionIsEmpty(nullptr));
  EXPECT_FALSE(ZnGRegionCopy(nullptr, &copy));
  EXPECT_FALSE(ZnGRegionSetEmpty(nullptr));
  EXPECT_FALSE(ZnGRegionSetRect(nullptr, {0, 0, 1, 1}));
  EXPECT_FALSE(ZnGRegionSetRegion(region_, nullptr));
  EXPECT_FALSE(ZnGRegionAddRegion(nullptr, region_));
  EXPECT_FALSE(ZnGRegionIntersectRegion(region_, nullptr));
  EXPECT_FALSE(ZnGRegionOffset(nullptr, 1, 1));
  EXPECT_FALSE(ZnGRegionIterate(nullptr, nullptr, nullptr));
  EXPECT_TRUE(ZnGRegionIterate(region_, nullptr, nullptr)) << "an empty region calls nothing";
  EXPECT_FALSE(ZnGRegionTransform(nullptr, ZnGAffineTransformMakeIdentity(), &copy));
  ZnGRegionDestroy(nullptr);
  ZnGEdgeRectangle edges = {1, 2, 5, 9};
  // The four numbers are edges, left, top, right and bottom, so the width is 5 - 1 = 4 and the
  // height 9 - 2 = 7.
  ExpectRect(ZnGRegionRectangleFromBounds(&edges), 1, 2, 4, 7);
  ExpectRect(ZnGRegionRectangleFromBounds(nullptr), 0, 0, 0, 0);
}

TEST_F(RegionTest, Transforms) {
  ASSERT_TRUE(ZnGRegionSetRect(region_, {0, 0, 3, 3}));
  ZnGRegionRef scaled = nullptr;
  // The result is a new region and region_ keeps its contents, so the mirror below starts from the
  // same 3 by 3 square.
  ASSERT_TRUE(ZnGRegionTransform(region_, ZnGAffineTransformMakeScale(1.5f, 1.5f), &scaled));
  std::vector<ZnGIntegerRectangle> rects = Rects(scaled);
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0], 0, 0, 5, 5);  // 4.5 rounded up
  ZnGRegionDestroy(scaled);

  // A mirror moves the pixels to the other side of the axis.
  ZnGRegionRef mirrored = nullptr;
  ASSERT_TRUE(ZnGRegionTransform(region_, ZnGAffineTransformMakeScale(-1, 1), &mirrored));
  rects = Rects(mirrored);
  ASSERT_EQ(rects.size(), 1u);
  // Columns 0 to 3 become -3 to 0, so the rectangle starts at -3 and keeps its width.
  ExpectRect(rects[0], -3, 0, 3, 3);
  ZnGRegionDestroy(mirrored);

  // A 45-degree turn gives a diamond of pixels, not its bounding box.
  ASSERT_TRUE(ZnGRegionSetRect(region_, {0, 0, 10, 10}));
  ZnGRegionRef turned = nullptr;
  ASSERT_TRUE(ZnGRegionTransform(region_, ZnGAffineTransformMakeRotation(45), &turned));
  rects = Rects(turned);
  // A bounding box would be a single rectangle; a diamond needs many, as its rows differ in width.
  ASSERT_GT(rects.size(), 4u);
  int64_t area = 0;
  int32_t widest = 0;
  for (const ZnGIntegerRectangle& r : rects) {
    area += int64_t(r.width) * r.height;
    widest = std::max(widest, r.width);
  }
  EXPECT_NEAR(double(area), 100.0, 12.0);  // the square's area, not the box's 200
  EXPECT_NEAR(widest, 14, 1);              // the diagonal, at the middle rows
  ZnGRegionDestroy(turned);
  // A matrix holding a NaN is refused.
  EXPECT_FALSE(ZnGRegionTransform(region_, ZnGAffineTransformMake(1, std::nanf(""), 0, 1, 0, 0), &turned));
}

}  // namespace
