// Path values of the canvas module: shapes, point lists, reading back and
// altering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paths.h"
#include "graphics/path.h"

namespace {

// The commands of a path, one letter each (M L C Q Z).
std::string Commands(ZnValueRef path) {
  // The callback captures nothing, so the string reaches it through the context pointer; returning
  // true keeps the walk going.
  std::string commands;
  ZnGPathIterate(
      ZnCanvasPathGetPath(path),
      [](void* context, uint32_t command, const ZnGPoint*, uint32_t) {
        // The command number is the index into this string: 1 gives M and 5 gives Z. Number 0
        // would give '?', but the check below leaves it out of the result.
        static const char kLetters[] = "?MLCQZ";
        if (command != 0) static_cast<std::string*>(context)->push_back(kLetters[command]);
        return true;
      },
      &commands);
  return commands;
}

std::string Text(ZnValueRef path) {
  Held text;
  ZnCanvasPathGetInstructionsAsString(path, text.slot());
  return TestNative(text);
}

// Hands the caller a reference to release, which the tests do by putting it in a Held. The result
// stays null if the parser sets nothing.
ZnValueRef Parsed(const char* text) {
  Held string(TestString(text));
  ZnValueRef path = nullptr;
  ZnCanvasPathMakeWithInstructionsAsString(string, &path);
  return path;
}

ZnValueRef Point(float x, float y) {
  ZnValueRef point = nullptr;
  ZnCanvasPointMake(x, y, &point);
  return point;
}

}  // namespace

// The checks on get() compare addresses, so they ask for one shared value. Parsing an empty text
// must lead to that same value, not to a second empty path.
TEST(CanvasPaths, EmptyPathIsSharedAndWritesNothing) {
  Held first, second;
  ZnCanvasPathMakeEmpty(first.slot());
  ZnCanvasPathMakeEmpty(second.slot());
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(Text(first), "");
  Held parsed(Parsed(""));
  EXPECT_EQ(parsed.get(), first.get());
}

TEST(CanvasPaths, Shapes) {
  Held rectangle, path;
  ZnCanvasRectangleMakeWithLTRB(0, 0, 10, 10, rectangle.slot());
  ZnCanvasPathMakeWithRectangle(rectangle, path.slot());
  // Three lines join the four corners, and the closing Z draws the fourth side.
  EXPECT_EQ(Commands(path), "MLLLZ");
  Held bounds;
  ZnCanvasPathGetBoundingBox(path, bounds.slot());
  // This compares addresses too: a bounding box with the same numbers is the very rectangle value
  // made above.
  EXPECT_EQ(bounds.get(), rectangle.get());

  Held rounded, rounded_radii, rounded_list;
  ZnCanvasPathMakeWithRoundedRectangle(rectangle, 2, rounded.slot());
  ZnCanvasPathMakeWithRoundedRectangleWithRadii(rectangle, 2, 2, rounded_radii.slot());
  Held radii(TestNumberList({2, 2}));
  ZnCanvasPathMakeWithRoundedRectangleWithRadiiAsList(rectangle, radii, rounded_list.slot());
  // Two null results would compare equal, so the null check has to come before the comparisons.
  ASSERT_NE(rounded.get(), nullptr);
  EXPECT_EQ(rounded.get(), rounded_radii.get());
  EXPECT_EQ(rounded.get(), rounded_list.get());

  Held centre(Point(5, 5));
  Held circle, ellipse, ellipse_list;
  ZnCanvasPathMakeWithCircle(centre, 5, circle.slot());
  ZnCanvasPathMakeWithEllipse(centre, 5, 5, ellipse.slot());
  Held five(TestNumberList({5, 5}));
  ZnCanvasPathMakeWithEllipseWithRadiiAsList(centre, five, ellipse_list.slot());
  ASSERT_NE(circle.get(), nullptr);
  EXPECT_EQ(circle.get(), ellipse.get());
  EXPECT_EQ(circle.get(), ellipse_list.get());
  Held circle_bounds;
  ZnCanvasPathGetBoundingBox(circle, circle_bounds.slot());
  // Centre 5 and radius 5 span 0 to 10 on the x axis. The outline is computed in floats, hence the
  // small tolerance.
  ZnGRectangle b = ZnCanvasRectangleGet(circle_bounds);
  EXPECT_NEAR(b.x, 0.0f, 1e-4);
  EXPECT_NEAR(b.width, 10.0f, 1e-4);

  Held start(Point(1, 2)), end(Point(3, 4)), line;
  ZnCanvasPathMakeWithLine(start, end, line.slot());
  EXPECT_EQ(Text(line), "M1.000000 2.000000L3.000000 4.000000");

  Held bad_radii(TestNumberList({1}));
  Held none;
  // A list of one number is refused: the slot stays null and an error is left for TestTakeError to
  // pick up.
  ZnCanvasPathMakeWithEllipseWithRadiiAsList(centre, bad_radii, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Radii parameter must be a list of 2 numbers.");
}

TEST(CanvasPaths, ArcsSectorsAndSegments) {
  Held centre(Point(0, 0));
  Held arc, sector, segment, arc_list;
  ZnCanvasPathMakeWithArcWithRadius(centre, 10, 0, 90, arc.slot());
  ZnCanvasPathMakeWithSectorWithRadius(centre, 10, 0, 90, sector.slot());
  ZnCanvasPathMakeWithSegmentWithRadius(centre, 10, 0, 90, segment.slot());
  Held radii(TestNumberList({10, 10}));
  ZnCanvasPathMakeWithArcWithRadiiAsList(centre, radii, 0, 90, arc_list.slot());
  ASSERT_NE(arc.get(), nullptr);
  EXPECT_EQ(arc.get(), arc_list.get());
  // How many curves make up the arc is left open. Only its start and its lack of a close are
  // checked, and the other two shapes are then compared with it.
  std::string arc_commands = Commands(arc);
  ASSERT_FALSE(arc_commands.empty());
  EXPECT_EQ(arc_commands[0], 'M');
  EXPECT_NE(arc_commands.back(), 'Z');
  // A sector adds a line to the centre and a close, a segment only a close.
  EXPECT_EQ(Commands(sector), arc_commands + "LZ");
  EXPECT_EQ(Commands(segment), arc_commands + "Z");
  Held sector_list, segment_list;
  ZnCanvasPathMakeWithSectorWithRadiiAsList(centre, radii, 0, 90, sector_list.slot());
  ZnCanvasPathMakeWithSegmentWithRadiiAsList(centre, radii, 0, 90, segment_list.slot());
  EXPECT_EQ(sector_list.get(), sector.get());
  EXPECT_EQ(segment_list.get(), segment.get());
}

TEST(CanvasPaths, Points) {
  Held a(Point(0, 0)), b(Point(10, 0)), c(Point(10, 10));
  Held list(TestList({a.get(), b.get(), c.get()}));
  Held open, closed;
  ZnCanvasPathMakeWithPoints(false, list, open.slot());
  ZnCanvasPathMakeWithPoints(true, list, closed.slot());
  EXPECT_EQ(Commands(open), "MLL");
  EXPECT_EQ(Commands(closed), "MLLZ");
  Held number(TestNumberList({1}));
  // The first element is a valid point and the second a number. One bad element refuses the whole
  // list, so no path of the points before it comes back.
  Held mixed(TestList({a.get(), ZnProperListFetchElementAtIndex(number, 0)}));
  Held none;
  ZnCanvasPathMakeWithPoints(true, mixed, none.slot());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(TestTakeError(), "Invalid value in list of points.");
}

// Each M starts a subpath, and they are counted from 0, so this path has subpaths 0 and 1.
TEST(CanvasPaths, Subpaths) {
  Held path(Parsed("M0 0 L1 1 M5 5 L6 6"));
  Held first, second, both, beyond;
  ZnCanvasPathGetSubpath(0, path, first.slot());
  ZnCanvasPathGetSubpath(1, path, second.slot());
  // The last index is included: 0 to 1 takes in both subpaths and gives back the original path
  // value.
  ZnCanvasPathGetSubpaths(0, 1, path, both.slot());
  ZnCanvasPathGetSubpath(5, path, beyond.slot());
  EXPECT_EQ(Text(first), "M0.000000 0.000000L1.000000 1.000000");
  EXPECT_EQ(Text(second), "M5.000000 5.000000L6.000000 6.000000");
  EXPECT_EQ(both.get(), path.get());
  // An index past the end is no failure; it yields the shared empty path, not null.
  ASSERT_NE(beyond.get(), nullptr);
  EXPECT_EQ(beyond.get(), ZnCanvasEmptyPath());
}

// The altering calls take the slot as both input and output: they read the path in it and leave
// the altered path there. Other holders of the old value must see no change.
TEST(CanvasPaths, Altering) {
  Held path;
  ZnCanvasPathMakeEmpty(path.slot());
  Held origin(Point(0, 0)), right(Point(10, 0)), corner(Point(10, 10)), up(Point(0, 10));
  ZnCanvasPathMoveTo(origin, path.slot());
  ZnCanvasPathLineTo(right, path.slot());
  ZnCanvasPathCurveThroughPoint(corner, up, path.slot());
  ZnCanvasPathCurveThroughPoints(right, corner, origin, path.slot());
  ZnCanvasPathClosePath(path.slot());
  EXPECT_EQ(Commands(path), "MLQCZ");
  // The empty path value is untouched.
  EXPECT_TRUE(ZnGPathIsEmpty(ZnCanvasPathGetPath(ZnCanvasEmptyPath())));

  // The extra reference lets this Held replace and release its value while path keeps its own for
  // the later steps.
  Held moved(ZnValueRetain(path));
  // The path spans x 0 to 10. Moving by 5 gives 5 to 15, and doubling gives 10 to 30, so x is 10
  // and the width 20. Scaling first would give 5 to 25 instead.
  ZnCanvasPathTranslate(moved.slot(), 5, 0);
  ZnCanvasPathScale(moved.slot(), 2, 1);
  Held bounds;
  ZnCanvasPathGetBoundingBox(moved, bounds.slot());
  ZnGRectangle b = ZnCanvasRectangleGet(bounds);
  EXPECT_EQ(b.x, 10.0f);
  EXPECT_EQ(b.width, 20.0f);
  Held moved_with_lists(ZnValueRetain(path));
  Held offsets(TestNumberList({5, 0})), factors(TestNumberList({2, 1}));
  ZnCanvasPathTranslateWithList(moved_with_lists.slot(), offsets);
  ZnCanvasPathScaleWithList(moved_with_lists.slot(), factors);
  EXPECT_EQ(moved_with_lists.get(), moved.get());
  Held transform, transformed(ZnValueRetain(path));
  // The matrix maps x to 2x + 10, which equals (x + 5) * 2, the move and scale above done in one
  // step.
  ZnCanvasTransformMakeWithMatrixValues(2, 0, 0, 1, 10, 0, transform.slot());
  ZnCanvasPathTransform(transformed.slot(), transform);
  EXPECT_EQ(transformed.get(), moved.get());
  Held rotated(ZnValueRetain(path));
  // A quarter turn takes y to -x, so the y span 0 to 10 becomes x -10 to 0.
  ZnCanvasPathRotate(rotated.slot(), 90);
  Held rotated_bounds;
  ZnCanvasPathGetBoundingBox(rotated, rotated_bounds.slot());
  EXPECT_NEAR(ZnCanvasRectangleGet(rotated_bounds).x, -10.0f, 1e-4);

  Held added(ZnValueRetain(path));
  // The slot starts out with the very path being added, so source and target are one value here.
  ZnCanvasPathAddPath(path, added.slot());
  EXPECT_EQ(Commands(added), "MLQCZMLQCZ");
}

TEST(CanvasPaths, ArcsToPoints) {
  Held start(Parsed("M0 0"));
  Held corner(Point(10, 0)), end(Point(10, 10));
  Held tangent(ZnValueRetain(start));
  ZnCanvasPathArcTo(corner, end, 5, tangent.slot());
  // Since start still holds the old value, a different address means that a new path was put in
  // the slot.
  EXPECT_NE(tangent.get(), start.get());
  Held radii(TestNumberList({10, 10}));
  Held elliptic(ZnValueRetain(start)), flagged(ZnValueRetain(start));
  ZnCanvasPathEllipticArcToWithRadiiAsList(end, radii, 0, elliptic.slot());
  ZnCanvasPathEllipticArcToWithFlagsWithRadiiAsList(end, radii, 0, false, true, flagged.slot());
  EXPECT_NE(elliptic.get(), start.get());
  EXPECT_NE(flagged.get(), start.get());
  Held current;
  ZnCanvasPathGetBoundingBox(flagged, current.slot());
  ZnGRectangle b = ZnCanvasRectangleGet(current);
  EXPECT_NEAR(b.x + b.width, 10.0f, 1e-3);
  // A radii list that does not fit changes nothing.
  Held bad(TestNumberList({1, 2, 3}));
  // A borrowed pointer, used only for comparing addresses after the refused call.
  ZnValueRef before = flagged.get();
  ZnCanvasPathEllipticArcToWithFlagsWithRadiiAsList(end, bad, 0, false, true, flagged.slot());
  EXPECT_EQ(TestTakeError(), "Radii parameter must be a list of 2 numbers.");
  EXPECT_EQ(flagged.get(), before);
}

TEST(CanvasPaths, EqualPathsAreOneValueAndHashAlike) {
  // The two texts differ only in spaces and commas, so they must parse to one value.
  Held first(Parsed("M 10 20 L 30 40"));
  Held second(Parsed("M10,20L30,40"));
  EXPECT_EQ(first.get(), second.get());
  ZnGPathRef copy = nullptr;
  // Parsing again would return the shared value. To get an equal path at another address, the test
  // copies the path and wraps the copy in a custom value by hand.
  ASSERT_TRUE(ZnGPathMutableCopy(ZnCanvasPathGetPath(first), &copy));
  ZnValueRef apart = nullptr;
  ASSERT_TRUE(ZnValueCreateCustom(kZnCanvasPathTypeInfo, sizeof(ZnGPathRef), &apart));
  *static_cast<ZnGPathRef*>(ZnValueGetExtraBytesPtr(apart)) = copy;
  EXPECT_TRUE(ZnValueIsEqualTo(first, apart));
  // Values that compare equal must hash alike, or a lookup by hash could miss an equal one.
  EXPECT_EQ(ZnValueHash(first), ZnValueHash(apart));
  // The copy was handed over to the value's extra bytes, so only the value is released here.
  ZnValueRelease(apart);
}
