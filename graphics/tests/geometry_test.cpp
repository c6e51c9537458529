// Transforms and rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/geometry.h"

namespace {

// Pins the arithmetic of affine transforms and of float, integer and edge rectangles with small
// hand-computed cases. Points and rectangles are pushed through transforms and the results
// compared exactly where floats can hold them, and with a tolerance where a rotation brings in
// rounding. The rectangle tests fix the edge rules: rounding outwards, empty operands, disjoint
// operands and saturation at the ends of int32_t. The tests share no state, so their order doesn't
// matter.
void ExpectRectangle(const ZnGRectangle& r, float x, float y, float width, float height, float tolerance = 0) {
  EXPECT_NEAR(r.x, x, tolerance);
  EXPECT_NEAR(r.y, y, tolerance);
  EXPECT_NEAR(r.width, width, tolerance);
  EXPECT_NEAR(r.height, height, tolerance);
}

TEST(AffineTransform, MakersAndComposition) {
  // The first argument lands in c, the x gained per unit of y, and the second in b, the y gained
  // per unit of x.
  ZnGAffineTransform skew = ZnGAffineTransformMakeSkew(2, 3);
  EXPECT_EQ(skew.c, 2);
  EXPECT_EQ(skew.b, 3);
  // Concat(M, N) maps by N first.
  ZnGAffineTransform t = ZnGAffineTransformConcat(ZnGAffineTransformMakeTranslation(10, 0), ZnGAffineTransformMakeScale(2, 2));
  // The scale takes (1, 1) to (2, 2) and the translation then adds 10 to x, giving 12; the other
  // order would give 22.
  ZnGPoint p = ZnGAffineTransformApplyToPoint({1, 1}, t);
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 2);
  // Pre- forms apply the given transform first, plain forms the new one first.
  ZnGAffineTransform scale = ZnGAffineTransformMakeScale(2, 2);
  p = ZnGAffineTransformApplyToPoint({1, 1}, ZnGAffineTransformPreTranslate(scale, 10, 0));
  EXPECT_EQ(p.x, 12);
  // Here the move comes before the scale: (1 + 10) * 2 = 22, against 1 * 2 + 10 = 12 above.
  p = ZnGAffineTransformApplyToPoint({1, 1}, ZnGAffineTransformTranslate(scale, 10, 0));
  EXPECT_EQ(p.x, 22);
  ZnGAffineTransform rotation = ZnGAffineTransformMakeRotation(90);
  // Angles are in degrees, and a positive quarter turn takes +x to +y. The tolerance is there
  // because the cosine of 90 degrees need not come out as exactly 0.
  p = ZnGAffineTransformApplyToPoint({1, 0}, rotation);
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  // A size has no position, so the translation of 100 must not show in it.
  ZnGSize s = ZnGAffineTransformApplyToSize({3, 4}, ZnGAffineTransformMake(1, 0, 0, 1, 100, 100));
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.height, 4);
}

TEST(AffineTransform, Predicates) {
  EXPECT_TRUE(ZnGAffineTransformIsIdentity(ZnGAffineTransformMakeIdentity()));
  // The comparison is exact: even an offset of 1e-30 makes a transform differ from the identity.
  EXPECT_FALSE(ZnGAffineTransformIsIdentity(ZnGAffineTransformMakeTranslation(0, 1e-30f)));
  ZnGAffineTransform nan = ZnGAffineTransformMake(std::nanf(""), 0, 0, 1, 0, 0);
  // NaN is unequal to itself, so a transform holding one isn't equal even to itself; a bytewise
  // comparison would break this.
  EXPECT_FALSE(ZnGAffineTransformIsEqual(nan, nan));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(ZnGAffineTransformMakeScale(2, 3), ZnGAffineTransformMakeScale(2, 3)));
  EXPECT_TRUE(ZnGAffineTransformIsRectilinear(ZnGAffineTransformMakeScale(-1, 5)));
  EXPECT_TRUE(ZnGAffineTransformIsNotRectilinear(ZnGAffineTransformMakeSkew(0, 1)));
}

TEST(AffineTransform, InvertRefusesSingularAndNonFiniteTransforms) {
  ZnGAffineTransform inverse;
  ASSERT_TRUE(ZnGAffineTransformInvert(ZnGAffineTransformMake(2, 0, 0, 4, 10, 20), &inverse));
  ZnGPoint p = ZnGAffineTransformApplyToPoint({12, 24}, inverse);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 1);
  // The second entry is singular since 1 * 4 - 2 * 2 = 0. In the fourth the determinant, 1e-39, is
  // still a nonzero subnormal float, but undoing the offset needs 1e30 / 1e-20 = 1e50, beyond a
  // float.
  const ZnGAffineTransform refused[] = {
      ZnGAffineTransformMakeScale(0, 1),
      ZnGAffineTransformMake(1, 2, 2, 4, 0, 0),
      ZnGAffineTransformMake(1e-30f, 0, 0, 1e-30f, 0, 0),  // det underflows to 0
      ZnGAffineTransformMake(1e-20f, 0, 0, 1e-19f, 1e30f, 0),  // inverse overflows
      ZnGAffineTransformMake(std::numeric_limits<float>::infinity(), 0, 0, 1, 0, 0),
      ZnGAffineTransformMake(1, 0, 0, 1, std::nanf(""), 0),
  };
  for (const ZnGAffineTransform& t : refused) {
    // Starts from a recognisable value to show that a refused inversion leaves the output as it
    // was.
    ZnGAffineTransform untouched = ZnGAffineTransformMakeTranslation(7, 7);
    EXPECT_FALSE(ZnGAffineTransformInvert(t, &untouched));
    EXPECT_TRUE(ZnGAffineTransformIsEqual(untouched, ZnGAffineTransformMakeTranslation(7, 7)));
  }
}

TEST(AffineTransform, FromRectanglesAndPoints) {
  ZnGAffineTransform t = ZnGAffineTransformFromRectangles({10, 10, 20, 40}, {0, 0, 40, 20});
  // The source's far corner must land on the target's: x is (30 - 10) * 2 = 40 and y is (50 - 10)
  // * 0.5 = 20.
  ZnGPoint p = ZnGAffineTransformApplyToPoint({30, 50}, t);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 20);
  const ZnGPoint from[3] = {{0, 0}, {1, 0}, {0, 1}};
  const ZnGPoint to[3] = {{5, 6}, {7, 6}, {5, 9}};
  ASSERT_TRUE(ZnGAffineTransformFromPoints(from, to, &t));
  EXPECT_TRUE(ZnGAffineTransformIsEqual(t, ZnGAffineTransformMake(2, 0, 0, 3, 5, 6)));
  // Points on one line span no area, so they can't determine a transform.
  const ZnGPoint on_a_line[3] = {{0, 0}, {1, 1}, {2, 2}};
  EXPECT_FALSE(ZnGAffineTransformFromPoints(on_a_line, to, &t));
}

TEST(Rectangles, EdgeTable) {
  // A zero width empties the whole result: the height of 10 becomes 0 too, while the origin is
  // still rounded down.
  ZnGIntegerRectangle bounds = ZnGRectangleGetIntegerBounds({1.5f, 2.5f, 0, 10});
  EXPECT_EQ(bounds.x, 1);
  EXPECT_EQ(bounds.y, 2);
  EXPECT_EQ(bounds.width, 0);
  EXPECT_EQ(bounds.height, 0);
  // The edges 0.5 and 1.5 round outwards to 0 and 2, so a unit square off the grid covers two
  // pixels each way.
  bounds = ZnGRectangleGetIntegerBounds({0.5f, 0.5f, 1, 1});
  EXPECT_EQ(bounds.x, 0);
  EXPECT_EQ(bounds.width, 2);
  EXPECT_EQ(bounds.height, 2);
  // An operand with a zero side adds nothing to a union, whichever side it is on; otherwise this
  // result would reach back to (0, 0).
  ExpectRectangle(ZnGRectangleUnion({0, 0, 0, 5}, {1, 1, 2, 2}), 1, 1, 2, 2);
  ExpectRectangle(ZnGRectangleUnion({1, 1, 2, 2}, {5, 5, 0, 0}), 1, 1, 2, 2);
  ExpectRectangle(ZnGRectangleUnion({0, 0, 1, 1}, {5, 5, 1, 1}), 0, 0, 6, 6);
  // Disjoint rectangles meet in an empty one placed at the larger left and top edges, with its
  // size held at 0 instead of going negative.
  ExpectRectangle(ZnGRectangleIntersection({0, 0, 2, 2}, {5, 6, 1, 1}), 5, 6, 0, 0);
  ExpectRectangle(ZnGRectangleIntersection({0, 0, 4, 4}, {2, 1, 5, 5}), 2, 1, 2, 3);
  // The flip keeps its sign as a width of -10, whereas the quarter turn below gives the bounding
  // box of the turned corners, x from -20 to 0.
  ExpectRectangle(ZnGRectangleApplyAffineTransform({0, 0, 10, 10}, ZnGAffineTransformMakeScale(-1, 1)), 0, 0, -10, 10);
  ExpectRectangle(ZnGRectangleApplyAffineTransform({0, 0, 10, 20}, ZnGAffineTransformMakeRotation(90)), -20, 0, 20, 10,
                  1e-5f);
}

TEST(Rectangles, IntegerAndEdgeForms) {
  ZnGEdgeRectangle edges = ZnGRectangleGetIntegerEdges({-0.5f, 1.25f, 1, 1});
  EXPECT_EQ(edges.left, -1);
  EXPECT_EQ(edges.top, 1);
  EXPECT_EQ(edges.right, 1);
  EXPECT_EQ(edges.bottom, 3);
  ZnGRectangle r = ZnGRectangleFromEdges(&edges);
  ExpectRectangle(r, -1, 1, 2, 2);
  ExpectRectangle(ZnGRectangleFromEdges(nullptr), 0, 0, 0, 0);
  // Each axis is clamped by itself: x would run from 20 to 10 and gets width 0, while y keeps its
  // overlap from 5 to 10.
  ZnGIntegerRectangle i = ZnGIntegerRectangleIntersection({0, 0, 10, 10}, {20, 5, 5, 5});
  EXPECT_EQ(i.x, 20);
  EXPECT_EQ(i.width, 0);
  EXPECT_EQ(i.height, 5);
  // 3 * 1.5 = 4.5 is rounded outwards to 5, so the result still covers the scaled area.
  i = ZnGIntegerRectangleApplyAffineTransform({0, 0, 3, 3}, ZnGAffineTransformMakeScale(1.5f, 1.5f));
  EXPECT_EQ(i.width, 5);
  EXPECT_EQ(i.height, 5);
  ZnGEdgeRectangle a = ZnGEdgeRectangleMake(0, 0, 10, 10), b = ZnGEdgeRectangleMake(20, 5, 30, 8);
  ZnGEdgeRectangle u = ZnGEdgeRectangleUnion(a, b);
  EXPECT_EQ(u.right, 30);
  ZnGEdgeRectangle n = ZnGEdgeRectangleIntersection(a, b);  // not clamped
  EXPECT_EQ(n.left, 20);
  EXPECT_EQ(n.right, 10);
  // The offset gives (1, 2, 11, 12); the outset then moves left and right out by 3, and top and
  // bottom by 4.
  ZnGEdgeRectangle o = ZnGEdgeRectangleOutset(ZnGEdgeRectangleOffset(a, 1, 2), 3, 4);
  EXPECT_EQ(o.left, -2);
  EXPECT_EQ(o.top, -2);
  EXPECT_EQ(o.right, 14);
  EXPECT_EQ(o.bottom, 16);
  EXPECT_EQ(ZnGIntegerMin(-3, 2), -3);
  EXPECT_EQ(ZnGIntegerMax(-3, 2), 2);
}

// Coordinates beyond the integer range stop at its ends instead of
// overflowing; NaN becomes 0.
TEST(Rectangles, HugeCoordinatesAreHeldToTheIntegerRange) {
  // The edges saturate at both ends of int32_t, and the distance between them, 2^32 - 1, doesn't
  // fit either, so the width is held at the maximum as well.
  ZnGIntegerRectangle bounds = ZnGRectangleGetIntegerBounds({-1e20f, 0, 3e20f, 1});
  EXPECT_EQ(bounds.x, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(bounds.width, std::numeric_limits<int32_t>::max());
  bounds = ZnGRectangleGetIntegerBounds({std::nanf(""), 2, 1, 1});
  EXPECT_EQ(bounds.x, 0);
  ZnGEdgeRectangle edges = ZnGEdgeRectangleOffset({0, 0, std::numeric_limits<int32_t>::max(), 1}, 5, 0);
  EXPECT_EQ(edges.right, std::numeric_limits<int32_t>::max());
}

}  // namespace
