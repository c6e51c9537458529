// Graphics paths: the validity rule, copies, builders, arcs, iteration and
// subpaths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/path.h"

namespace {

// Builds paths with the public functions and reads them back to check their segments, bounds and
// validity. Segments collects what ZnGPathIterate reports and Commands reduces that to the command
// list, which closes with an end command even for an empty path. The fixture gives a test one
// fresh mutable path and releases it afterwards; further paths are released by the tests
// themselves. Most builders are called without a result to check, since a refused step marks the
// path as invalid and ZnGPathIsValid reports it later.
struct Segment {
  uint32_t command;
  std::vector<ZnGPoint> points;
};

// The callback captures nothing, so it converts to a plain function pointer, and the vector
// reaches it through the context argument. The points are copied into each segment, so the result
// can be used after the path is released.
std::vector<Segment> Segments(ZnGPathRef path) {
  std::vector<Segment> segments;
  ZnGPathIterate(
      path,
      [](void* context, uint32_t command, const ZnGPoint* points, uint32_t count) {
        static_cast<std::vector<Segment>*>(context)->push_back({command, std::vector<ZnGPoint>(points, points + count)});
        // Answering true keeps the walk going up to the end command.
        return true;
      },
      &segments);
  return segments;
}

std::vector<uint32_t> Commands(ZnGPathRef path) {
  std::vector<uint32_t> commands;
  for (const Segment& s : Segments(path)) commands.push_back(s.command);
  return commands;
}

class PathTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ZnGPathCreateMutable(&path_)); }
  // CopyAndReleaseForms gives its reference away and sets path_ to null, so this also runs with a
  // null path.
  void TearDown() override { ZnGPathRelease(path_); }
  ZnGPathRef path_ = nullptr;
};

constexpr uint32_t kEnd = kZnGPathCommandEnd, kMove = kZnGPathCommandMoveTo, kLine = kZnGPathCommandLineTo,
                   kCubic = kZnGPathCommandCubicTo, kQuad = kZnGPathCommandQuadraticTo,
                   kClose = kZnGPathCommandCloseSubpath;

TEST_F(PathTest, BuildersAndIterationWithoutTheClosingLine) {
  EXPECT_TRUE(ZnGPathIsEmpty(path_));
  // An empty path still reports its end, so the lists compared in these tests finish with kEnd.
  EXPECT_EQ(Commands(path_), (std::vector<uint32_t>{kEnd}));
  ZnGPathAddRectangle(path_, 1, 2, 10, 20);
  ZnGPathMoveTo(path_, 0, 0);
  ZnGPathQuadraticTo(path_, 1, 1, 2, 0);
  ZnGPathCubicTo(path_, 3, 1, 4, 1, 5, 0);
  ZnGPathLineTo(path_, 0, 0);
  ZnGPathCloseSubpath(path_);
  const ZnGPoint polyline[3] = {{0, 0}, {5, 5}, {9, 0}};
  ZnGPathAddPolyline(path_, polyline, 3);
  ASSERT_TRUE(ZnGPathIsValid(path_));
  // The rectangle's close is reported alone: the line back to its start
  // that a walker adds is not passed on, and the open polyline stays open.
  EXPECT_EQ(Commands(path_), (std::vector<uint32_t>{kMove, kLine, kLine, kLine, kClose, kMove, kQuad, kCubic, kLine,
                                                    kClose, kMove, kLine, kLine, kEnd}));
  std::vector<Segment> segments = Segments(path_);
  // Segment 2 is the rectangle's corner opposite the start: (1 + 10, 2 + 20) = (11, 22).
  EXPECT_EQ(segments[2].points[0].x, 11);
  EXPECT_EQ(segments[2].points[0].y, 22);
  // A curve reports its control points and its end but not its start: two points for the
  // quadratic, three for the cubic.
  EXPECT_EQ(segments[6].points.size(), 2u);
  EXPECT_EQ(segments[7].points.size(), 3u);
  ZnGRectangle bounds;
  ASSERT_TRUE(ZnGPathGetBoundingBox(path_, &bounds));
  // The rectangle reaches from (1, 2) to (11, 22) and the other subpaths start at (0, 0), so the
  // union is 11 wide and 22 high.
  EXPECT_EQ(bounds.x, 0);
  EXPECT_EQ(bounds.width, 11);
  EXPECT_EQ(bounds.height, 22);
  ZnGPoint point;
  ASSERT_TRUE(ZnGPathGetCurrentPoint(path_, &point));
  // The polyline came last, so the current point is its end (9, 0) and the previous one its middle
  // (5, 5).
  EXPECT_EQ(point.x, 9);
  ASSERT_TRUE(ZnGPathGetPreviousPoint(path_, &point));
  EXPECT_EQ(point.x, 5);
}

TEST_F(PathTest, EmptyAndOnePointPaths) {
  ZnGPoint point;
  // Filled with ones first, so the zeros below show that the call wrote the rectangle of an empty
  // path.
  ZnGRectangle bounds = {1, 1, 1, 1};
  EXPECT_FALSE(ZnGPathGetCurrentPoint(path_, &point));
  EXPECT_FALSE(ZnGPathGetPreviousPoint(path_, &point));
  ASSERT_TRUE(ZnGPathGetBoundingBox(path_, &bounds));
  EXPECT_EQ(bounds.width, 0);
  EXPECT_EQ(bounds.x, 0);
  ZnGPathMoveTo(path_, 3, 4);
  EXPECT_TRUE(ZnGPathGetCurrentPoint(path_, &point));
  // One move-to gives a current point, but a previous point needs two.
  EXPECT_FALSE(ZnGPathGetPreviousPoint(path_, &point));
  // A null array with a count of 0 is accepted and does not invalidate the path.
  ZnGPathAddPolygon(path_, nullptr, 0);
  EXPECT_TRUE(ZnGPathIsValid(path_));
  EXPECT_FALSE(ZnGPathIterate(nullptr, nullptr, nullptr));
  // A callback that answers false stops the walk.
  int calls = 0;
  // The first call raises the counter to 1, and 1 > 5 is false, so the walk stops there and the
  // iteration itself reports false.
  EXPECT_FALSE(ZnGPathIterate(
      path_, [](void* context, uint32_t, const ZnGPoint*, uint32_t) { return ++*static_cast<int*>(context) > 5; },
      &calls));
  EXPECT_EQ(calls, 1);
}

TEST_F(PathTest, ImmutablePathsRefuseGeometryAndBecomeInvalid) {
  ZnGPathAddLine(path_, 0, 0, 1, 1);
  ZnGPathRef copy = nullptr;
  ASSERT_TRUE(ZnGPathCopy(path_, &copy));
  EXPECT_FALSE(ZnGPathIsMutable(copy));
  EXPECT_TRUE(ZnGPathIsEqualTo(copy, path_));
  ZnGPathRef again = nullptr;
  ASSERT_TRUE(ZnGPathCopy(copy, &again));
  EXPECT_EQ(again, copy) << "an immutable path is shared, not copied";
  // The shared path came back with a reference of its own, so again needs a release besides the
  // one for copy.
  ZnGPathRelease(again);
  // An immutable path answers a builder by becoming invalid, not by changing. From then on it can
  // be neither transformed nor copied, in either form.
  ZnGPathLineTo(copy, 5, 5);
  EXPECT_FALSE(ZnGPathIsValid(copy));
  EXPECT_TRUE(ZnGPathIsEqualTo(copy, path_)) << "the segments are unchanged";
  EXPECT_FALSE(ZnGPathTransform(copy, ZnGAffineTransformMakeScale(2, 2)));
  ZnGPathRef none = nullptr;
  EXPECT_FALSE(ZnGPathCopy(copy, &none));
  // The refused copy leaves the output pointer null, so there is nothing to release.
  EXPECT_EQ(none, nullptr);
  ZnGPathLineTo(copy, 6, 6);  // an invalid path is left alone
  EXPECT_FALSE(ZnGPathMutableCopy(copy, &none));
  ZnGPathRelease(copy);
  // Adding a missing or invalid path invalidates the target.
  ZnGPathAddPath(path_, nullptr);
  EXPECT_FALSE(ZnGPathIsValid(path_));
}

TEST_F(PathTest, CopyAndReleaseForms) {
  ZnGPathAddRectangle(path_, 0, 0, 1, 1);
  ZnGPathRef result = nullptr;
  ZnGPathRef held = path_;
  // The reference passes to the call through held; clearing path_ keeps TearDown from releasing it
  // a second time.
  path_ = nullptr;
  ASSERT_TRUE(ZnGPathCopyAndRelease(held, &result));
  EXPECT_EQ(result, held) << "an unshared mutable path becomes the result itself";
  EXPECT_FALSE(ZnGPathIsMutable(result));
  ZnGPathRef mutable_copy = nullptr;
  // The call consumes one reference, so an extra one is taken first and result remains usable for
  // the comparison and its own release.
  ASSERT_TRUE(ZnGPathMutableCopyAndRelease(ZnGPathRetain(result), &mutable_copy));
  EXPECT_TRUE(ZnGPathIsMutable(mutable_copy));
  EXPECT_TRUE(ZnGPathIsEqualTo(mutable_copy, result));
  // Shared and mutable: a copy, and the caller's reference goes.
  ZnGPathRef shared = ZnGPathRetain(mutable_copy);
  ZnGPathRef immutable = nullptr;
  // Two references to mutable_copy exist here, so turning it immutable in place would change it
  // for the other holder; a separate path is made and one reference is given up.
  ASSERT_TRUE(ZnGPathCopyAndRelease(shared, &immutable));
  EXPECT_NE(immutable, mutable_copy);
  EXPECT_TRUE(ZnGPathIsMutable(mutable_copy));
  ZnGPathRelease(immutable);
  ZnGPathRelease(mutable_copy);
  ZnGPathRelease(result);
}

TEST_F(PathTest, NonFiniteGeometryIsRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  ZnGPathMoveTo(path_, 0, 0);
  ZnGPathRef probes[4];
  // Invalidity sticks to a path, so the four refused steps get a copy each; on one shared path the
  // first would hide the rest.
  for (ZnGPathRef& p : probes) ASSERT_TRUE(ZnGPathMutableCopy(path_, &p));
  ZnGPathLineTo(probes[0], std::nanf(""), 0);
  ZnGPathAddArc(probes[1], {0, 0}, {inf, 1}, 30, 0, 90);
  // These arguments are finite. The radii lie 60 powers of ten apart, more than float arithmetic
  // can span, so the refusal comes from what is computed from them.
  ZnGPathArcTo(probes[2], {1e30f, 1e-30f}, 0, false, false, {1e30f, 1e30f});
  ZnGPathAddEllipse(probes[3], {0, 0}, {1, 1}, inf);
  for (ZnGPathRef p : probes) {
    EXPECT_FALSE(ZnGPathIsValid(p));
    ZnGPathRelease(p);
  }
  // A matrix that is not finite is refused by the return value and leaves the path valid, unlike a
  // refused builder step.
  EXPECT_FALSE(ZnGPathTransform(path_, ZnGAffineTransformMake(std::nanf(""), 0, 0, 1, 0, 0)));
  EXPECT_TRUE(ZnGPathIsValid(path_));
}

TEST_F(PathTest, EndpointArcs) {
  // Radii (1, 1) from (0, 0) to (10, 0): scaled to 5, two quarter-turn cubics.
  ZnGPathMoveTo(path_, 0, 0);
  ZnGPathArcTo(path_, {1, 1}, 0, false, false, {10, 0});
  ASSERT_TRUE(ZnGPathIsValid(path_));
  std::vector<Segment> segments = Segments(path_);
  ASSERT_EQ(Commands(path_), (std::vector<uint32_t>{kMove, kCubic, kCubic, kEnd}));
  // The ends are 10 apart, so a radius must be at least 5 to reach both. The scaled arc is a half
  // circle around (5, 0), and its two cubics meet at the top or bottom of it, 5 from the axis.
  EXPECT_NEAR(segments[1].points[2].x, 5, 1e-5);
  EXPECT_NEAR(std::fabs(segments[1].points[2].y), 5, 1e-5);
  EXPECT_NEAR(segments[2].points[2].x, 10, 1e-5);
  EXPECT_NEAR(segments[2].points[2].y, 0, 1e-5);
  // An end point equal to the current point adds nothing; a zero radius a line.
  ZnGPathArcTo(path_, {3, 3}, 0, true, true, segments[2].points[2]);
  // Still the move, two cubics and the end: the flags make no difference when the arc has no
  // length.
  EXPECT_EQ(Segments(path_).size(), 4u);
  ZnGPathArcTo(path_, {0, 3}, 0, true, true, {20, 0});
  EXPECT_EQ(Commands(path_), (std::vector<uint32_t>{kMove, kCubic, kCubic, kLine, kEnd}));
  EXPECT_TRUE(ZnGPathIsValid(path_));
}

TEST_F(PathTest, EndpointArcFlagsChooseTheArc) {
  // A radius-5 circle arc from (0, 0) to (5, 5): the small arc with the
  // sweep flag set bulges up and right, the large one goes the long way.
  auto bounds_of = [](bool large, bool sweep) {
    ZnGPathRef p = nullptr;
    ZnGPathCreateMutable(&p);
    ZnGPathMoveTo(p, 0, 0);
    ZnGPathArcTo(p, {5, 5}, 0, large, sweep, {5, 5});
    ZnGRectangle b;
    ZnGPathGetBoundingBox(p, &b);
    // The number of segments stands for the length of the arc, as longer arcs need more cubics.
    size_t count = Segments(p).size();
    ZnGPathRelease(p);
    return std::make_pair(b, count);
  };
  auto [small_sweep, small_count] = bounds_of(false, true);
  auto [large_sweep, large_count] = bounds_of(true, true);
  EXPECT_LT(small_sweep.width * small_sweep.height, large_sweep.width * large_sweep.height);
  // The ends are 5 x sqrt(2) apart, which at radius 5 spans 90 degrees: the small arc is a quarter
  // turn and the large one the remaining 270 degrees.
  EXPECT_LT(small_count, large_count);
}

TEST_F(PathTest, SmoothAndTangentArcs) {
  ZnGPathMoveTo(path_, 0, 0);
  ZnGPathLineTo(path_, 10, 0);
  // No control point or flag is given: the arc's direction at its start comes from the line before
  // it, which heads right.
  ZnGPathArcToSmooth(path_, {5, 5}, 0, {10, 10});
  ASSERT_TRUE(ZnGPathIsValid(path_));
  std::vector<Segment> segments = Segments(path_);
  ASSERT_GE(segments.size(), 4u);
  EXPECT_EQ(segments[2].command, kCubic);
  // Continuing the line to the right, the arc first heads right, not left.
  EXPECT_GT(segments[2].points[0].x, 10);

  ZnGPathRef tangent = nullptr;
  ASSERT_TRUE(ZnGPathCreateMutable(&tangent));
  ZnGPathMoveTo(tangent, 0, 0);
  ZnGPathArcToTangent(tangent, {10, 0}, {10, 10}, 2);
  ASSERT_TRUE(ZnGPathIsValid(tangent));
  segments = Segments(tangent);
  ASSERT_EQ(segments[1].command, kLine);
  // At a right angle the tangent points lie radius x tan(45 degrees) = 2 from the corner (10, 0).
  // The line therefore stops at (8, 0), the arc ends at (10, 2), and a last line goes on to (10,
  // 10).
  EXPECT_NEAR(segments[1].points[0].x, 8, 1e-5);
  EXPECT_EQ(segments[2].command, kCubic);
  EXPECT_NEAR(segments[2].points[2].x, 10, 1e-5);
  EXPECT_NEAR(segments[2].points[2].y, 2, 1e-5);
  EXPECT_EQ(segments.back().command, kEnd);
  // The last entry is the end command, so the one before it holds the final drawn point.
  EXPECT_EQ(segments[segments.size() - 2].points[0].y, 10);
  ZnGPathRelease(tangent);

  // A corner on the line through both ends: the tangent distance is 0 or
  // infinite; the path stays valid and ends at the end point.
  for (ZnGPoint corner : {ZnGPoint{5, 0}, ZnGPoint{-5, 0}}) {
    ASSERT_TRUE(ZnGPathCreateMutable(&tangent));
    ZnGPathMoveTo(tangent, 0, 0);
    // The tangent distance is radius x tan(turn / 2). Through (5, 0) the path runs straight on,
    // turn 0; through (-5, 0) it folds back on itself, turn 180, where the tangent has no finite
    // value.
    ZnGPathArcToTangent(tangent, corner, {10, 0}, 2);
    EXPECT_TRUE(ZnGPathIsValid(tangent));
    ZnGPoint current;
    ASSERT_TRUE(ZnGPathGetCurrentPoint(tangent, &current));
    EXPECT_EQ(current.x, 10);
    ZnGPathRelease(tangent);
  }
}

TEST_F(PathTest, EllipsesArcsSectorsAndSegments) {
  ZnGPathAddEllipse(path_, {0, 0}, {10, 5}, 90);
  EXPECT_EQ(Commands(path_), (std::vector<uint32_t>{kMove, kCubic, kCubic, kCubic, kCubic, kClose, kEnd}));
  ZnGRectangle bounds;
  ZnGPathGetBoundingBox(path_, &bounds);
  // Turned by 90 degrees, the radii 10 and 5 swap axes: 10 wide and 20 high. The unrotated ellipse
  // further down is 20 wide.
  EXPECT_NEAR(bounds.width, 10, 1e-4);
  EXPECT_NEAR(bounds.height, 20, 1e-4);

  ZnGPathRef p = nullptr;
  ASSERT_TRUE(ZnGPathCreateMutable(&p));
  ZnGPathAddArc(p, {0, 0}, {5, 5}, 30, 45, 45);
  EXPECT_TRUE(ZnGPathIsEmpty(p)) << "a rotated arc of sweep 0 adds nothing, not even the move-to";
  ZnGPathAddEllipse(p, {0, 0}, {10, 5}, 0);
  EXPECT_EQ(Commands(p), (std::vector<uint32_t>{kMove, kCubic, kCubic, kCubic, kCubic, kClose, kEnd}));
  ZnGPathGetBoundingBox(p, &bounds);
  EXPECT_NEAR(bounds.width, 20, 1e-4);
  ZnGPathRelease(p);

  ASSERT_TRUE(ZnGPathCreateMutable(&p));
  // A sector starts at the centre, goes out by a line to the start of the arc and closes back to
  // the centre. A segment has no centre point, so its closing line is the chord, and a plain arc
  // stays open.
  ZnGPathAddSector(p, {0, 0}, {10, 10}, 0, 0, 90);
  EXPECT_EQ(Commands(p), (std::vector<uint32_t>{kMove, kLine, kCubic, kClose, kEnd}));
  ZnGPathAddSector(p, {0, 0}, {10, 10}, 15, 0, 180);
  ZnGPathAddSegment(p, {0, 0}, {10, 10}, 15, 0, 90);
  // A cubic covers up to a quarter turn, so arcs of 90, 180 and 270 degrees take one, two and
  // three of them, with or without rotation.
  ZnGPathAddArc(p, {0, 0}, {10, 10}, 0, 0, 270);
  EXPECT_EQ(Commands(p), (std::vector<uint32_t>{kMove, kLine, kCubic, kClose,           // sector
                                                kMove, kLine, kCubic, kCubic, kClose,   // rotated sector
                                                kMove, kCubic, kClose,                  // rotated segment
                                                kMove, kCubic, kCubic, kCubic, kEnd}));  // arc
  ZnGPathRelease(p);
}

TEST_F(PathTest, RoundedRectanglesAndTransforms) {
  ZnGPathAddRoundedRectangle(path_, 0, 0, 10, 4, 20, 20);  // radii too big: scaled to fit
  ZnGRectangle bounds;
  ZnGPathGetBoundingBox(path_, &bounds);
  // The corners shrink to fit and the rectangle does not grow, so the bounds stay exactly 10 by 4.
  EXPECT_EQ(bounds.width, 10);
  EXPECT_EQ(bounds.height, 4);
  // The matrix maps x to 2x + 1 and y to 3y + 1: the origin moves to 1, the width 10 becomes 20
  // and the height 4 becomes 12.
  ASSERT_TRUE(ZnGPathTransform(path_, ZnGAffineTransformMake(2, 0, 0, 3, 1, 1)));
  ZnGPathGetBoundingBox(path_, &bounds);
  EXPECT_EQ(bounds.x, 1);
  EXPECT_EQ(bounds.width, 20);
  EXPECT_EQ(bounds.height, 12);
}

TEST_F(PathTest, Subpaths) {
  // Three subpaths that start at x = 0, 10 and 20, so the first point of a result tells which one
  // it is. The middle one is closed, the other two are open.
  ZnGPathMoveTo(path_, 0, 0);
  ZnGPathLineTo(path_, 1, 0);
  ZnGPathMoveTo(path_, 10, 0);
  ZnGPathLineTo(path_, 11, 0);
  ZnGPathCloseSubpath(path_);
  ZnGPathMoveTo(path_, 20, 0);
  ZnGPathLineTo(path_, 21, 0);
  ZnGPathRef middle = nullptr;
  ASSERT_TRUE(ZnGPathGetSubpaths(path_, 1, 1, &middle));
  std::vector<Segment> segments = Segments(middle);
  // The extracted path keeps the close command and has its own end. It is a separate mutable path,
  // to be released by the caller.
  EXPECT_EQ(Commands(middle), (std::vector<uint32_t>{kMove, kLine, kClose, kEnd}));
  EXPECT_EQ(segments[0].points[0].x, 10);
  EXPECT_TRUE(ZnGPathIsMutable(middle));
  ZnGPathRelease(middle);
  ZnGPathRef tail = nullptr;
  // There are three subpaths, so 9 reaches past the last one; the call still succeeds and its
  // result starts at the third.
  ASSERT_TRUE(ZnGPathGetSubpaths(path_, 2, 9, &tail));
  EXPECT_EQ(Segments(tail)[0].points[0].x, 20);
  ZnGPathRelease(tail);
  EXPECT_FALSE(ZnGPathGetSubpaths(nullptr, 0, 0, &tail));
}

}  // namespace
