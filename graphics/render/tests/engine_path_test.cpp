// Engine paths: the stored values of the shape makers, the arc pieces, the
// reusable blocks, copying and the conversion to graphics paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/path.h"
#include "render/engine_path.h"

namespace {

// The command bytes up to the end byte, as digits.
std::string Commands(const ZnPath* path) {
  std::string text;
  // The digits are the command values: 1 move, 2 line, 3 cubic, 4 quadratic, 5 close. The loop
  // relies on the terminating 0 byte, which is left out of the text.
  for (const uint8_t* command = path->GetCommands(); *command != 0; ++command)
    text += static_cast<char>('0' + *command);
  return text;
}

// Point i's values.
std::pair<int32_t, int32_t> Point(const ZnPath* path, uint32_t i) {
  // Points lie as x, y pairs in one flat array, so point i starts at value 2 * i. The index is not
  // checked against the number of points.
  return {path->GetPoints()[2 * i], path->GetPoints()[2 * i + 1]};
}

TEST(EnginePathTest, PolygonsStoreTheDoubledGridAndGapsStartSubpaths) {
  const ZnPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
  // A pixel is 256 units, and coordinates are doubled and multiplied by 128. The last argument
  // adds one half-pixel step: with 1, x = 10 gives (2 * 10 + 1) * 128 = 21 * 128, a pixel centre;
  // with 0 it gives 20 * 128, a pixel edge.
  ZnPath* polygon = ZnPathCreatePolygon(triangle, 3, 1);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(Commands(polygon), "1225");
  EXPECT_EQ(Point(polygon, 0), std::make_pair(128, 128));
  EXPECT_EQ(Point(polygon, 1), std::make_pair(21 * 128, 128));
  EXPECT_EQ(Point(polygon, 2), std::make_pair(11 * 128, 17 * 128));
  polygon->Release();

  ZnPath* polyline = ZnPathCreatePolyline(triangle, 3, 0);
  // A polyline has no close command, which is its only difference in commands from the polygon.
  EXPECT_EQ(Commands(polyline), "122");
  EXPECT_EQ(Point(polyline, 2), std::make_pair(10 * 128, 16 * 128));
  polyline->Release();

  // An x of -32768 marks a gap. The entry is not stored as a point; the next one starts a subpath
  // with a move. Only the last subpath is closed here.
  const ZnPoint gapped[] = {{0, 0}, {10, 0}, {-32768, 0}, {0, 10}, {10, 10}};
  ZnPath* gaps = ZnPathCreatePolygonWithGaps(gapped, 5, 0);
  EXPECT_EQ(Commands(gaps), "12125");
  uint32_t commands = 0;
  uint32_t points = 0;
  gaps->CountCommandsAndPoints(&commands, &points);
  // The count includes the end byte: five commands and the terminator make 6. The gap leaves four
  // of the five entries as points, so (0, 10) is point 2.
  EXPECT_EQ(commands, 6u);
  EXPECT_EQ(points, 4u);
  EXPECT_EQ(Point(gaps, 2), std::make_pair(0, 20 * 128));
  gaps->Release();

  // Each segment is x1, y1, x2, y2 and gets its own move and line, even where segments could be
  // joined. Point 3 is the end of the second one: (2 * 1 + 1, 2 * 5 + 1) = (3, 11).
  const int16_t segments[][4] = {{0, 0, 4, 0}, {1, 1, 1, 5}};
  ZnPath* lines = ZnPathCreateSegments(segments, 2, 1);
  EXPECT_EQ(Commands(lines), "1212");
  EXPECT_EQ(Point(lines, 3), std::make_pair(3 * 128, 11 * 128));
  lines->Release();
}

TEST(EnginePathTest, AFullCircleFromFortyFiveDegreesTakesFivePiecesAndCloses) {
  // On the doubled grid the centre is (100, 100) and the radius 100. Pieces are cut at the quarter
  // marks, so a start at 45 gives pieces of 45, 90, 90, 90 and 45 degrees.
  ZnPath* circle = ZnPathCreateArc(ZnRectangle{0, 0, 100, 100}, 45, 360, 0);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(Commands(circle), "1333335");
  // The pieces end at 90, 180, 270, 360 and 405 degrees.
  EXPECT_EQ(Point(circle, 3), std::make_pair(100 * 128, 0));
  EXPECT_EQ(Point(circle, 6), std::make_pair(0, 100 * 128));
  EXPECT_EQ(Point(circle, 9), std::make_pair(100 * 128, 200 * 128));
  EXPECT_EQ(Point(circle, 12), std::make_pair(200 * 128, 100 * 128));
  // The last point must equal the first exactly, or the closing line would leave a tiny extra
  // edge.
  EXPECT_EQ(Point(circle, 15), Point(circle, 0));
  // Whole quarters take the handle 36195/65536 of the radius: 100 gives
  // 55; the 45-degree pieces take 4/3 · tan(11.25°): 100 gives 26.
  EXPECT_EQ(Point(circle, 4), std::make_pair((100 - 55) * 128, 0));
  EXPECT_EQ(Point(circle, 5), std::make_pair(0, (100 - 55) * 128));
  auto [x0, y0] = Point(circle, 0);
  auto [c1x, c1y] = Point(circle, 1);
  EXPECT_EQ(x0, 170 * 128);  // 100 + 100 cos 45°, truncated
  EXPECT_EQ(y0, 29 * 128);   // 100 - 100 sin 45°, truncated
  // The handle is taken from the exact start, not the stored one: 170.71 - 18.38 = 152.33 gives
  // 152, whereas starting from the truncated 170 would give 151.
  EXPECT_EQ(c1x, 152 * 128);  // 170.71 - 26 sin 45°
  EXPECT_EQ(c1y, 10 * 128);   // 29.29 - 26 cos 45°
  circle->Release();

  // An open arc is not closed; a pie slice ends at the centre.
  ZnPath* arc = ZnPathCreateArc(ZnRectangle{0, 0, 100, 100}, 0, 90, 1);
  EXPECT_EQ(Commands(arc), "13");
  // Radius width - half: 99 gives the handle 54.
  EXPECT_EQ(Point(arc, 0), std::make_pair(199 * 128, 100 * 128));
  EXPECT_EQ(Point(arc, 1), std::make_pair(199 * 128, (100 - 54) * 128));
  arc->Release();
  // A start of 450 is 90, the top of the ellipse. The slice runs from (100, 0) to (0, 50), then a
  // line goes to the centre (100, 50) and the close returns to the start.
  ZnPath* pie = ZnPathCreatePie(ZnRectangle{0, 0, 100, 50}, 450, 90, 0);
  EXPECT_EQ(Commands(pie), "1325");
  EXPECT_EQ(Point(pie, 0), std::make_pair(100 * 128, 0));
  EXPECT_EQ(Point(pie, 3), std::make_pair(0, 50 * 128));
  EXPECT_EQ(Point(pie, 4), std::make_pair(100 * 128, 50 * 128));
  pie->Release();

  // Angle 0 or an empty rectangle: the empty path; angles above 360 are
  // a full turn.
  for (ZnPath* empty : {ZnPathCreateArc(ZnRectangle{0, 0, 10, 10}, 0, 0, 0),
                        ZnPathCreatePie(ZnRectangle{0, 0, 0, 10}, 0, 90, 0)}) {
    EXPECT_EQ(Commands(empty), "");
    empty->Release();
  }
  // 400 is limited to 360. From a start at 0 that is four whole quarters, one piece fewer than
  // from 45.
  ZnPath* over = ZnPathCreateArc(ZnRectangle{0, 0, 10, 10}, 0, 400, 0);
  EXPECT_EQ(Commands(over), "133335");
  over->Release();
}

TEST(EnginePathTest, RectanglesRoundedRectanglesAndDots) {
  ZnPath* rect = ZnPathCreateRectangle(ZnRectangle{10, 10, 20, 20}, 1);
  EXPECT_EQ(Commands(rect), "12225");
  EXPECT_EQ(Point(rect, 0), std::make_pair(21 * 128, 21 * 128));
  // With the half step the far corner is 2 * 30 - 1 = 59, the centre of pixel 29. The outline so
  // stays on the rectangle's own pixels.
  EXPECT_EQ(Point(rect, 2), std::make_pair(59 * 128, 59 * 128));
  rect->Release();

  ZnPath* round = ZnPathCreateRoundRectangle(ZnRectangle{0, 0, 40, 20}, 8, 0);
  // Four curves are joined by three lines; the close command draws the fourth side.
  EXPECT_EQ(Commands(round), "132323235");
  // rx = ry = 16 on the doubled grid, handles 16 · 36195 / 65536 = 8.
  EXPECT_EQ(Point(round, 0), std::make_pair((80 - 16) * 128, 0));
  EXPECT_EQ(Point(round, 1), std::make_pair((80 - 16 + 8) * 128, 0));
  EXPECT_EQ(Point(round, 2), std::make_pair(80 * 128, (16 - 8) * 128));
  EXPECT_EQ(Point(round, 3), std::make_pair(80 * 128, 16 * 128));
  round->Release();
  // Radius 0, or handles that come out 0, answer the rectangle; a width of
  // 1 on pixel centres answers the empty path.
  for (ZnPath* plain : {ZnPathCreateRoundRectangle(ZnRectangle{0, 0, 40, 20}, 0, 0),
                        ZnPathCreateRoundRectangle(ZnRectangle{0, 0, 1, 1}, 4, 0)}) {
    EXPECT_EQ(Commands(plain), "12225");
    plain->Release();
  }
  // On pixel centres the left side is 1 and the right side 2 * 1 - 1 = 1, so no width is left.
  ZnPath* thin = ZnPathCreateRoundRectangle(ZnRectangle{0, 0, 1, 20}, 4, 1);
  EXPECT_EQ(Commands(thin), "");
  thin->Release();

  ZnPath* dot = ZnPathCreateDot(3, 4);
  EXPECT_EQ(Commands(dot), "12");
  // The two points sit one unit either side of the pixel's centre, 128, so the line has a length,
  // if only 2/256 of a pixel.
  EXPECT_EQ(Point(dot, 0), std::make_pair(256 * 3 + 127, 256 * 4 + 128));
  EXPECT_EQ(Point(dot, 1), std::make_pair(256 * 3 + 129, 256 * 4 + 128));
  dot->Release();
}

TEST(EnginePathTest, AReusableBlockIsRefilledOnlyOnceItsAnswerWasReleased) {
  // The first line is still held when the second is made, so the second needs another block, and
  // the first must keep its values. After both are released, the third call refills the second
  // block, so released pointers must not be read any more.
  ZnPath* first = ZnPathCreateLine(0, 0, 5, 5, 0);
  ZnPath* second = ZnPathCreateLine(1, 1, 6, 6, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(Point(first, 1), std::make_pair(10 * 128, 10 * 128));
  first->Release();
  second->Release();
  ZnPath* third = ZnPathCreateLine(2, 2, 7, 7, 1);
  EXPECT_EQ(third, second);
  EXPECT_EQ(Point(third, 0), std::make_pair(5 * 128, 5 * 128));
  third->Release();
  // The empty path is one block shared by every caller.
  ZnPath* a = ZnPathCreateEmpty();
  ZnPath* b = ZnPathCreateEmpty();
  EXPECT_EQ(a, b);
  uint32_t commands = 0;
  // Starting at 9 shows that the call really writes the 0. The single command is the end byte.
  uint32_t points = 9;
  a->CountCommandsAndPoints(&commands, &points);
  EXPECT_EQ(commands, 1u);
  EXPECT_EQ(points, 0u);
  // The shared block is still counted: each create is paired with a release.
  a->Release();
  b->Release();
}

TEST(EnginePathTest, CopiesScaleTheValuesAndConversionKeepsTheHalfPixelGrid) {
  const uint8_t commands[] = {kZnPathMove, kZnPathQuadratic, kZnPathCubic, kZnPathClose};
  // The commands take 1, 2, 3 and 0 points, six in all, which are exactly these 12 values.
  const int32_t values[] = {128, 384, 256, 256, 512, 0, 0, 0, 0, 0, 1024, -129};
  ZnPath* path = ZnPathCreateWithData(commands, 4, values, 12);
  ASSERT_NE(path, nullptr);
  ZnPath* scaled = path->CopyScaled(3);
  ASSERT_NE(scaled, nullptr);
  // A copy arrives with no reference, unlike the paths from the create functions. It has to be
  // retained before it can be released.
  EXPECT_EQ(scaled->GetReferences(), 0u);
  scaled->Retain();
  EXPECT_EQ(Commands(scaled), "1435");
  EXPECT_EQ(Point(scaled, 0), std::make_pair(384, 1152));
  scaled->Release();

  ZnGPathRef converted = path->ToGPath();
  ASSERT_NE(converted, nullptr);
  std::vector<std::pair<uint32_t, std::vector<float>>> seen;
  ZnGPathIterate(
      converted,
      [](void* context, uint32_t command, const ZnGPoint* points, uint32_t count) {
        std::vector<float> values;
        for (uint32_t i = 0; i < count; ++i) {
          values.push_back(points[i].x);
          values.push_back(points[i].y);
        }
        static_cast<std::vector<std::pair<uint32_t, std::vector<float>>>*>(context)->push_back({command, values});
        return true;
      },
      &seen);
  ZnGPathRelease(converted);
  // The checks below index seen directly, so a short result has to end the test here.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, kZnGPathCommandMoveTo);
  // Values are shifted right by 7 and then halved: 128 gives 1 and 0.5, 384 gives 3 and 1.5.
  EXPECT_EQ(seen[0].second, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(seen[1].first, kZnGPathCommandQuadraticTo);
  EXPECT_EQ(seen[1].second, (std::vector<float>{1.0f, 1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(seen[2].first, kZnGPathCommandCubicTo);
  // -129 >> 7 is -2: arithmetic shift, so -1.0.
  EXPECT_EQ(seen[2].second[5], -1.0f);
  EXPECT_EQ(seen[2].second[4], 4.0f);
  path->Release();

  // Commands naming more points than the values hold, or unknown ones,
  // make no path.
  const uint8_t cubic[] = {kZnPathMove, kZnPathCubic};
  // A move and a cubic need four points, or 8 values. The last argument counts values, not points,
  // so 7 is one short and 8 below is just enough.
  EXPECT_EQ(ZnPathCreateWithData(cubic, 2, values, 7), nullptr);
  const uint8_t unknown[] = {kZnPathMove, 9};
  EXPECT_EQ(ZnPathCreateWithData(unknown, 2, values, 12), nullptr);
  ZnPath* enough = ZnPathCreateWithData(cubic, 2, values, 8);
  ASSERT_NE(enough, nullptr);
  enough->Release();
}

}  // namespace
