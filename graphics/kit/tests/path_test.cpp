// The kit's paths: implicit move-tos, the closing line the iterator
// reports, shapes and equality.
#include <gtest/gtest.h>

#include "kit/path.h"

namespace {

// The seven verbs are move, line, move, line, close, move, line. Close stores no point, so the
// move put in after it is verb 5 but point 4.
TEST(KitPath, SegmentsAfterACloseStartWhereTheContourStarted) {
  kit::Path path;
  path.LineTo({3, 4});  // no contour yet: from (0, 0)
  path.MoveTo({10, 10});
  path.LineTo({20, 10});
  path.Close();
  path.LineTo({20, 20});
  ASSERT_EQ(path.CountVerbs(), 7u);
  EXPECT_EQ(path.VerbAt(0), kit::Verb::kMove);
  EXPECT_EQ(path.PointAt(0), (kit::Point{0, 0}));
  EXPECT_EQ(path.VerbAt(5), kit::Verb::kMove);
  EXPECT_EQ(path.PointAt(4), (kit::Point{10, 10}));
}

// A rectangle has four corners, yet four lines come back: the last returns to the start and alone
// carries the closing flag, ahead of kClose.
TEST(KitPath, IteratorReportsTheClosingLine) {
  kit::Path path;
  path.AddRect({0, 0, 2, 2});
  kit::Path::Iterator iterator(path);
  kit::Point points[3];
  bool closing = false;
  std::vector<kit::Verb> verbs;
  std::vector<bool> closings;
  for (kit::Verb v = iterator.Next(points, &closing); v != kit::Verb::kDone; v = iterator.Next(points, &closing)) {
    verbs.push_back(v);
    closings.push_back(closing);
  }
  EXPECT_EQ(verbs, (std::vector<kit::Verb>{kit::Verb::kMove, kit::Verb::kLine, kit::Verb::kLine, kit::Verb::kLine,
                                           kit::Verb::kLine, kit::Verb::kClose}));
  EXPECT_EQ(closings, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST(KitPath, ShapesArcsAndEquality) {
  kit::Path oval;
  oval.AddOval({0, 0, 10, 4});
  EXPECT_EQ(oval.PointAt(0), (kit::Point{10, 2}));
  kit::Rect bounds = oval.Bounds();
  EXPECT_EQ(bounds.right, 10);
  EXPECT_EQ(bounds.bottom, 4);
  kit::Path reverse;
  reverse.AddOval({0, 0, 10, 4}, kit::Direction::kCounterClockwise);
  EXPECT_FALSE(reverse == oval);
  // Point 3 is where the first quarter turn ends. Since y grows downwards, (5, 0) is the top of
  // the oval.
  EXPECT_EQ(reverse.PointAt(3), (kit::Point{5, 0})) << "counter-clockwise goes up first";

  kit::Path arc;
  arc.ArcTo({-1, -1, 1, 1}, 0, 0, true);
  EXPECT_EQ(arc.CountVerbs(), 1u) << "a sweep of 0 adds its start point only";
  arc.ArcTo({-1, -1, 1, 1}, 0, 180, false);
  // The count goes from 1 to 4: the earlier start point, then one line and two curves. Half a turn
  // from (1, 0) ends at x = -1, checked with a tolerance because the end is computed.
  EXPECT_EQ(arc.CountVerbs(), 4u) << "a line to the start, two quarter turns";
  kit::Point last;
  ASSERT_TRUE(arc.GetLastPoint(&last));
  EXPECT_NEAR(last.x, -1, 1e-6);

  kit::Path a, b;
  a.AddRoundRect({0, 0, 10, 10}, 2, 2);
  b.AddPath(a, kit::Matrix());
  EXPECT_TRUE(a == b);
  // Equality takes in the fill rule, so the same outline with another rule is a different path.
  b.SetFillRule(kit::FillRule::kEvenOdd);
  EXPECT_FALSE(a == b);
}

TEST(KitMatrix, KindIsWorkedOutWhenAsked) {
  kit::Matrix m;
  // The values go in row by row, so (1, 1) maps to (2 * 1 + 5, 2 * 1) = (7, 2). SetAll leaves the
  // kind open, and GetKind works it out and remembers it.
  m.SetAll(2, 0, 5, 0, 2, 0, 0, 0, 1);
  EXPECT_FALSE(m.IsKindKnown());
  EXPECT_EQ(m.GetKind(), kit::Matrix::kScale | kit::Matrix::kTranslate);
  EXPECT_TRUE(m.IsKindKnown());
  EXPECT_EQ(m.MapPoint({1, 1}), (kit::Point{7, 2}));
}

}  // namespace
