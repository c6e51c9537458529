// The geometry of a graphic's shape: the rectangle around its points, the
// box back from a rectangle, scaling from a resize reference, closing
// sub-paths, regular polygons and angles.
#include "graphics/graphic_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ZnGraphicStroke Stroke(uint32_t style, uint16_t line_size) {
  ZnGraphicStroke stroke;
  stroke.style = style;
  stroke.line_size = line_size;
  return stroke;
}

// The checks don't stop at the first mismatch, so a failure shows every wrong number. It is
// reported at this helper's lines, so a loop needs SCOPED_TRACE to tell which case it was.
void ExpectRect(const ZnRectangle& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

TEST(GraphicGeometry, ALineOfSizeFourGetsRoomForItsStrokeAndGivesItsBoxBack) {
  const ZnPoint points[] = {{10, 10}, {50, 10}};
  ZnRectangle box;
  ASSERT_TRUE(ZnGraphicPointBounds(points, 2, &box));
  ExpectRect(box, 10, 10, 40, 0);
  const ZnGraphicStroke stroke = Stroke(kZnGraphicLine, 4);
  const ZnRectangle rect = ZnGraphicShapeToRect(stroke, box);
  // The margin is 4 / 2 + 1 = 3 on each side: 10 - 3 = 7, 40 + 6 = 46 and 0 + 6 = 6.
  ExpectRect(rect, 7, 7, 46, 6);
  ExpectRect(ZnGraphicRectToShape(stroke, rect), 10, 10, 40, 0);
}

TEST(GraphicGeometry, TheMarginFollowsArrowsJoinsCapsAndNoStroke) {
  const ZnRectangle box = {100, 100, 20, 20};
  struct Case {
    const char* what;
    ZnGraphicStroke stroke;
    // Pixels added on every side. A plain stroke gets line size / 2 + 1 in whole numbers, so 2
    // gives 2, 4 gives 3 and 8 gives 5; the cases whose extra setting doesn't apply to their shape
    // expect these values.
    int margin;
  };
  ZnGraphicStroke arrows = Stroke(kZnGraphicLine, 2);
  arrows.arrows = true;  // trunc(2 × 11 / 8) + 3 + 2
  ZnGraphicStroke mitred = Stroke(kZnGraphicPolygon, 2);
  mitred.mitred_join = true;  // ceil(2 × 10) / 2 + 1
  ZnGraphicStroke mitred_line = Stroke(kZnGraphicLine, 2);
  mitred_line.mitred_join = true;  // lines have no joins
  ZnGraphicStroke square = Stroke(kZnGraphicLine, 4);
  square.square_cap = true;  // ceil(4 × 1.414…) / 2 + 1
  ZnGraphicStroke square_oval = Stroke(kZnGraphicOval, 4);
  square_oval.square_cap = true;  // closed shapes have no caps
  ZnGraphicStroke regular_arrows = Stroke(kZnGraphicRegular, 8);
  regular_arrows.arrows = true;  // trunc(8 × 11 / 8) + 3 + 2
  ZnGraphicStroke oval_arrows = Stroke(kZnGraphicOval, 8);
  oval_arrows.arrows = true;
  const Case cases[] = {
      {"arrows", arrows, 7},          {"mitred polygon", mitred, 11}, {"mitred line", mitred_line, 2},
      {"square cap", square, 4},      {"square oval", square_oval, 3}, {"regular arrows", regular_arrows, 16},
      {"oval arrows", oval_arrows, 5}, {"no stroke", Stroke(kZnGraphicRectangle, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A margin moves the corner by its size and grows each side by twice that: 7 turns 100 and 20
    // into 93 and 34. The way back must give the box again.
    const ZnRectangle rect = ZnGraphicShapeToRect(c.stroke, box);
    ExpectRect(rect, 100 - c.margin, 100 - c.margin, 20 + 2 * c.margin, 20 + 2 * c.margin);
    ExpectRect(ZnGraphicRectToShape(c.stroke, rect), 100, 100, 20, 20);
  }
  ZnGraphicStroke fixed = Stroke(kZnGraphicLine, 4);
  // This flag drops the margin in both directions, although a line size of 4 would otherwise ask
  // for 3.
  fixed.dont_resize = true;
  ExpectRect(ZnGraphicShapeToRect(fixed, box), 100, 100, 20, 20);
  ExpectRect(ZnGraphicRectToShape(fixed, box), 100, 100, 20, 20);
}

TEST(GraphicGeometry, MarkersReachPastTheVerticesAndAThinPolygonIsEightWide) {
  ZnGraphicStroke stroke = Stroke(kZnGraphicPolygon, 1);
  stroke.markers_drawn = true;
  stroke.marker_bounds = {-3, -2, 6, 8};  // out 3 left, 2 up, 3 right, 6 down
  stroke.marker_line_size = 3;            // and 2 on every side
  const ZnRectangle rect = ZnGraphicShapeToRect(stroke, {10, 10, 20, 20});
  // With the 2 added, the reach is 5 left, 4 up, 5 right and 8 down, so the corner goes to 5,6 and
  // the size to 20 + 10 = 30 by 20 + 12 = 32.
  ExpectRect(rect, 5, 6, 30, 32);
  ExpectRect(ZnGraphicRectToShape(stroke, rect), 10, 10, 20, 20);
  // A rectangle too small for the markers keeps a pixel of the shape.
  ExpectRect(ZnGraphicRectToShape(stroke, {0, 0, 4, 4}), 5, 4, 1, 1);
  // Without markers a vertical polygon is widened around its centre.
  ExpectRect(ZnGraphicShapeToRect(Stroke(kZnGraphicPolygon, 1), {50, 10, 0, 40}), 46, 9, 8, 42);
}

TEST(GraphicGeometry, BoundsSkipTheGapsAndNoPointsHaveNone) {
  // A gap is known by its x alone; the two here differ in y and both are skipped. The real points
  // span -20 to 5 and 7 to 30, giving 25 by 23.
  const ZnPoint points[] = {{5, 7}, {kZnPointGap, 0}, {-20, 30}, {kZnPointGap, kZnPointGap}};
  ZnRectangle box;
  ASSERT_TRUE(ZnGraphicPointBounds(points, 4, &box));
  ExpectRect(box, -20, 7, 25, 23);
  const ZnPoint gaps[] = {{kZnPointGap, 1}};
  EXPECT_FALSE(ZnGraphicPointBounds(gaps, 1, &box));
  EXPECT_FALSE(ZnGraphicPointBounds(nullptr, 0, &box));
}

TEST(GraphicGeometry, AVerticalTwoPointLineScalesWithoutDividingByZero) {
  const ZnPoint points[] = {{10, 10}, {10, 50}};
  const ZnGraphicResizeReference reference = ZnGraphicMakeResizeReference(points, 2, {10, 10, 0, 40});
  // The width of 0 is raised to 1, since scaling divides by it.
  EXPECT_EQ(reference.width, 1);
  EXPECT_EQ(reference.height, 40);
  std::vector<ZnPoint> scaled;
  ZnGraphicScaleFromReference(reference, {20, 20, 10, 80}, &scaled);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_EQ(scaled[0].x, 20);
  EXPECT_EQ(scaled[0].y, 20);
  // Both points began at x 10, but the second lands as if the reference held it one pixel further
  // right: 20 + 1 × 10 / 1 = 30. The y is plain scaling, 20 + 40 × 80 / 40 = 100.
  EXPECT_EQ(scaled[1].x, 30);
  EXPECT_EQ(scaled[1].y, 100);
}

TEST(GraphicGeometry, RepeatedResizesScaleFromTheReferenceAndKeepGaps) {
  const ZnPoint points[] = {{0, 0}, {30, 10}, {kZnPointGap, 0}, {10, 20}};
  const ZnGraphicResizeReference reference = ZnGraphicMakeResizeReference(points, 4, {0, 0, 30, 20});
  std::vector<ZnPoint> scaled;
  // This size is too small to keep the shape. Scaling on from its rounded points would bring x 10
  // to 2 and then to about 117; from the reference it is 100 + 10 × 60 / 30 = 120.
  ZnGraphicScaleFromReference(reference, {0, 0, 7, 3}, &scaled);
  ZnGraphicScaleFromReference(reference, {100, 200, 60, 40}, &scaled);
  ASSERT_EQ(scaled.size(), 4u);
  EXPECT_EQ(scaled[1].x, 160);
  EXPECT_EQ(scaled[1].y, 220);
  EXPECT_EQ(scaled[2].x, kZnPointGap);
  EXPECT_EQ(scaled[3].x, 120);
  EXPECT_EQ(scaled[3].y, 240);
  // A flip mirrors the reference, so the next size turns the shape over.
  ZnGraphicResizeReference flipped = reference;
  // True mirrors x: in a width of 30 the values 0, 30 and 10 become 30, 0 and 20. False, used
  // further down, mirrors y, so 20 becomes 0.
  ZnGraphicFlipReference(&flipped, true);
  ZnGraphicScaleFromReference(flipped, {0, 0, 30, 20}, &scaled);
  EXPECT_EQ(scaled[0].x, 30);
  EXPECT_EQ(scaled[1].x, 0);
  EXPECT_EQ(scaled[3].x, 20);
  EXPECT_EQ(scaled[3].y, 20);
  ZnGraphicFlipReference(&flipped, false);
  ZnGraphicScaleFromReference(flipped, {0, 0, 30, 20}, &scaled);
  EXPECT_EQ(scaled[3].y, 0);
}

TEST(GraphicGeometry, SubpathsCloseOnTheirFirstPointAndATrailingGapStaysLast) {
  // The first sub-path is open and gains its first point before the gap; the second already ends
  // where it began and gains nothing. Eight points become nine.
  std::vector<ZnPoint> points = {{0, 0}, {10, 0}, {10, 10}, {kZnPointGap, 0}, {20, 20}, {30, 30}, {20, 20},
                                 {kZnPointGap, 0}};
  ASSERT_TRUE(ZnGraphicCloseSubpaths(&points));
  const std::vector<ZnPoint> expected = {{0, 0},   {10, 0},  {10, 10},         {0, 0},
                                         {kZnPointGap, 0}, {20, 20}, {30, 30}, {20, 20}, {kZnPointGap, 0}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, expected[i].x) << i;
    EXPECT_EQ(points[i].y, expected[i].y) << i;
  }
  // One point more than a list may hold fails and changes nothing.
  std::vector<ZnPoint> full(kZnGraphicMaxPoints, ZnPoint{1, 1});
  // The last point must differ from the first, or the list would count as closed and need no extra
  // point.
  full.back() = {2, 2};
  EXPECT_FALSE(ZnGraphicCloseSubpaths(&full));
  EXPECT_EQ(full.size(), kZnGraphicMaxPoints);
}

TEST(GraphicGeometry, ARegularPolygonRepeatsItsFirstVertexAndTurnsByItsAngle) {
  const std::vector<ZnPoint> square = ZnGraphicRegularPoints({0, 0, 100, 100}, 4, 0);
  // The centre is 50,50 and the radius 49. The vertices start at the right and, as y grows
  // downward, go on to the bottom, left and top.
  const std::vector<ZnPoint> expected = {{99, 50}, {50, 99}, {1, 50}, {50, 1}, {99, 50}};
  ASSERT_EQ(square.size(), expected.size());
  for (size_t i = 0; i < square.size(); ++i) {
    EXPECT_EQ(square[i].x, expected[i].x) << i;
    EXPECT_EQ(square[i].y, expected[i].y) << i;
  }
  const std::vector<ZnPoint> turned = ZnGraphicRegularPoints({0, 0, 100, 100}, 4, 90);
  EXPECT_EQ(turned[0].x, 50);
  EXPECT_EQ(turned[0].y, 99);
  // One side is raised to three: a triangle plus its repeated first vertex makes four points.
  EXPECT_EQ(ZnGraphicRegularPoints({0, 0, 100, 100}, 1, 0).size(), 4u);
}

TEST(GraphicGeometry, AnglesWrapIntoTheCircleAndArcsAreHeldToIt) {
  EXPECT_EQ(ZnGraphicNormaliseAngle(-30), 330);
  EXPECT_EQ(ZnGraphicNormaliseAngle(720), 0);
  EXPECT_EQ(ZnGraphicNormaliseAngle(-390), 330);
  EXPECT_EQ(ZnGraphicNormaliseAngle(359), 359);
  // An arc is cut off instead of wrapped, because wrapping would turn 400 into 40 and a full 360
  // into 0.
  EXPECT_EQ(ZnGraphicClampArcAngle(400), 360);
  EXPECT_EQ(ZnGraphicClampArcAngle(-5), 0);
  EXPECT_EQ(ZnGraphicClampArcAngle(90), 90);
}

}  // namespace
