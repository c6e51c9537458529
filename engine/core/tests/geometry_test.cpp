// Rectangles, the grid, point lists, polyline and polygon hits, ovals and
// arcs, and point lists read from text.
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/random_math.h"
#include "foundation/foundation.h"
#include "test_values.h"

// Global, so that argument-dependent lookup finds them for the global types.
static bool operator==(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static bool operator==(const ZnPoint& a, const ZnPoint& b) { return a.x == b.x && a.y == b.y; }

static std::ostream& operator<<(std::ostream& out, const ZnRectangle& r) {
  return out << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

static std::ostream& operator<<(std::ostream& out, const ZnPoint& p) { return out << "(" << p.x << "," << p.y << ")"; }

namespace {

ZnRectangle Rect(int x, int y, int w, int h) {
  return ZnRectangleSet(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                        static_cast<uint16_t>(h));
}

constexpr ZnPoint kGap{kZnPointGap, kZnPointGap};

// Owns an array from the geometry functions.
struct PointArray {
  ZnPoint* points = nullptr;
  uint32_t count = 0;
  ~PointArray() { ZnMemoryDeallocate(points); }
  std::vector<ZnPoint> vector() const { return std::vector<ZnPoint>(points, points + count); }
};

// ---------------------------------------------------------------------------
// Rectangles

TEST(GeometryRectangle, SetAndFromPoints) {
  EXPECT_EQ(Rect(1, 2, 3, 4), (ZnRectangle{1, 2, 3, 4}));
  ZnRectangle32 wide;
  ZnRectangle32Set(&wide, -70000, 70000, 100000, 5);
  EXPECT_EQ(wide.x, -70000);
  EXPECT_EQ(wide.y, 70000);
  EXPECT_EQ(wide.width, 100000);
  EXPECT_EQ(wide.height, 5);

  struct Case {
    int x1, y1, x2, y2;
    ZnRectangle expected;
  };
  const Case cases[] = {
      {0, 0, 9, 4, Rect(0, 0, 10, 5)},
      {9, 4, 0, 0, Rect(0, 0, 10, 5)},
      {5, 5, 5, 5, Rect(5, 5, 1, 1)},
      {-3, 2, 3, -2, Rect(-3, -2, 7, 5)},
      // 65536 does not fit a size: held to 65535.
      {-32768, 0, 32767, 0, Rect(-32768, 0, 65535, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnRectangleFromPoints(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1),
                                    static_cast<int16_t>(c.x2), static_cast<int16_t>(c.y2)),
              c.expected)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(GeometryRectangle, ContainsPointAtEdges) {
  struct Case {
    ZnRectangle r;
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), 0, 0, true},
      {Rect(0, 0, 10, 10), 9, 9, true},
      {Rect(0, 0, 10, 10), 10, 5, false},
      {Rect(0, 0, 10, 10), 5, 10, false},
      {Rect(0, 0, 10, 10), -1, 5, false},
      {Rect(0, 0, 10, 10), 5, -1, false},
      {Rect(0, 0, 0, 10), 0, 5, false},
      // The right edge lies beyond 32767: measured without wrapping.
      {Rect(32000, 0, 2000, 10), 32767, 5, true},
      {Rect(-32768, -32768, 65535, 65535), 32766, 32766, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnRectangleContainsPoint(c.r, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.inside)
        << c.r << " " << c.x << "," << c.y;
  }
}

TEST(GeometryRectangle, IsInside) {
  EXPECT_TRUE(ZnRectangleIsInside(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)));
  EXPECT_TRUE(ZnRectangleIsInside(Rect(2, 2, 3, 3), Rect(0, 0, 10, 10)));
  EXPECT_FALSE(ZnRectangleIsInside(Rect(2, 2, 9, 3), Rect(0, 0, 10, 10)));
  EXPECT_FALSE(ZnRectangleIsInside(Rect(-1, 2, 3, 3), Rect(0, 0, 10, 10)));
  EXPECT_FALSE(ZnRectangleIsInside(Rect(0, 0, 10, 10), Rect(2, 2, 3, 3)));
}

TEST(GeometryRectangle, IntersectUnionTable) {
  struct Case {
    ZnRectangle a, b, intersection, union_;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), Rect(20, 20, 0, 0), Rect(0, 0, 25, 25)},
      {Rect(0, 0, 0, 10), Rect(3, 3, 4, 4), Rect(0, 0, 0, 10), Rect(3, 3, 4, 4)},
      {Rect(3, 3, 4, 4), Rect(0, 0, 0, 10), Rect(0, 0, 0, 10), Rect(3, 3, 4, 4)},
      {Rect(0, 0, 0, 0), Rect(5, 5, 2, 2), Rect(0, 0, 0, 0), Rect(5, 5, 2, 2)},
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 15, 15)},
      {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5), Rect(0, 0, 10, 10)},
      // Touching edges share nothing.
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 10), Rect(10, 0, 0, 10), Rect(0, 0, 15, 10)},
      // A union wider than 65535 is held there, not wrapped.
      {Rect(-32767, 0, 10, 10), Rect(32000, 0, 2000, 10), Rect(32000, 0, 0, 10), Rect(-32767, 0, 65535, 10)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnRectangleIntersect(c.a, c.b), c.intersection) << c.a << " " << c.b;
    EXPECT_EQ(ZnRectangleUnion(c.a, c.b), c.union_) << c.a << " " << c.b;
  }
}

TEST(GeometryRectangle, Overlaps) {
  struct Case {
    ZnRectangle a, b;
    bool overlaps;
  };
  const Case cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true},
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), false},
      {Rect(0, 0, 10, 10), Rect(20, 20, 5, 5), false},
      // A vertical line inside a counts as one pixel wide.
      {Rect(0, 0, 10, 10), Rect(5, 0, 0, 10), true},
      // A horizontal line likewise.
      {Rect(0, 0, 10, 10), Rect(0, 5, 10, 0), true},
      // A line left of a moves one further left: still no overlap.
      {Rect(0, 0, 10, 10), Rect(-1, 0, 0, 10), false},
      {Rect(0, 0, 10, 10), Rect(9, 0, 0, 10), true},
      // An empty a overlaps nothing.
      {Rect(0, 0, 0, 10), Rect(0, 0, 10, 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnRectangleOverlaps(c.a, c.b), c.overlaps) << c.a << " " << c.b;
}

TEST(GeometryRectangle, InsetScaleOffsetTable) {
  EXPECT_EQ(ZnRectangleInset(Rect(0, 0, 3, 3), 2), Rect(2, 2, 0, 0));
  EXPECT_EQ(ZnRectangleInset(Rect(0, 0, 10, 6), 2), Rect(2, 2, 6, 2));
  EXPECT_EQ(ZnRectangleInset(Rect(0, 0, 10, 4), 2), Rect(2, 2, 6, 0));
  EXPECT_EQ(ZnRectangleInset(Rect(5, 5, 10, 10), -3), Rect(2, 2, 16, 16));
  EXPECT_EQ(ZnRectangleInset(Rect(-32767, 0, 65530, 10), -10), Rect(-32767, -10, 65535, 30));

  EXPECT_EQ(ZnRectangleScale(Rect(1, -2, 3, 4), 3), Rect(3, -6, 9, 12));
  EXPECT_EQ(ZnRectangleScale(Rect(7, -7, 9, 10), -2), Rect(3, -3, 4, 5));
  EXPECT_EQ(ZnRectangleScale(Rect(1, 2, 3, 4), 0), Rect(0, 0, 0, 0));
  EXPECT_EQ(ZnRectangleScale(Rect(20000, -20000, 40000, 1), 2), Rect(32767, -32767, 65535, 2));

  EXPECT_EQ(ZnRectangleOffset(Rect(1, 2, 3, 4), 10, -20), Rect(11, -18, 3, 4));
  // Moving past the ends holds the coordinate at ±32767 instead of wrapping.
  EXPECT_EQ(ZnRectangleOffset(Rect(32000, -32000, 3, 4), 1000, -1000), Rect(32767, -32767, 3, 4));
}

TEST(GeometryRectangle, CenterInShiftsArithmetically) {
  EXPECT_EQ(ZnRectangleCenterIn(Rect(0, 0, 10, 10), Rect(100, 100, 4, 4)), Rect(3, 3, 4, 4));
  EXPECT_EQ(ZnRectangleCenterIn(Rect(0, 0, 11, 11), Rect(0, 0, 4, 4)), Rect(3, 3, 4, 4));
  // A larger inner rectangle: -3 >> 1 is -2 (towards minus infinity).
  EXPECT_EQ(ZnRectangleCenterIn(Rect(10, 20, 10, 10), Rect(0, 0, 13, 13)), Rect(8, 18, 13, 13));
  EXPECT_EQ(ZnRectangleCenterIn(Rect(10, 20, 10, 10), Rect(0, 0, 12, 12)), Rect(9, 19, 12, 12));
}

TEST(GeometryRectangle, ConstrainTo) {
  // Already inside.
  EXPECT_EQ(ZnRectangleConstrainTo(Rect(5, 5, 10, 10), 0, 0, 100, 100), Rect(5, 5, 10, 10));
  // Beyond the right and bottom edges.
  EXPECT_EQ(ZnRectangleConstrainTo(Rect(95, 98, 10, 10), 0, 0, 100, 100), Rect(90, 90, 10, 10));
  // Before the left and top edges.
  EXPECT_EQ(ZnRectangleConstrainTo(Rect(-5, -8, 10, 10), 0, 0, 100, 100), Rect(0, 0, 10, 10));
  // Wider and higher than the bounds: the left and top edges win.
  EXPECT_EQ(ZnRectangleConstrainTo(Rect(50, 50, 200, 300), 10, 20, 100, 100), Rect(10, 20, 200, 300));
}

TEST(GeometryRectangle, ClipTo) {
  EXPECT_EQ(ZnRectangleClipTo(Rect(5, 5, 10, 10), 0, 0, 100, 100), Rect(5, 5, 10, 10));
  EXPECT_EQ(ZnRectangleClipTo(Rect(-5, 95, 10, 10), 0, 0, 100, 100), Rect(0, 95, 5, 5));
  EXPECT_EQ(ZnRectangleClipTo(Rect(-50, -50, 300, 300), 0, 0, 100, 100), Rect(0, 0, 100, 100));
  // No overlap: size 0, the edges pulled onto the bounds.
  EXPECT_EQ(ZnRectangleClipTo(Rect(150, 10, 10, 10), 0, 0, 100, 100), Rect(100, 10, 0, 10));
  EXPECT_EQ(ZnRectangleClipTo(Rect(10, -30, 10, 10), 0, 0, 100, 100), Rect(10, 0, 10, 0));
}

// ---------------------------------------------------------------------------
// The grid

class GeometryGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_grid_ = Zngrid;
    saved_size_ = Zngridsize;
  }
  void TearDown() override {
    Zngrid = saved_grid_;
    Zngridsize = saved_size_;
  }

  static int16_t Snap(int v) {
    int16_t value = static_cast<int16_t>(v);
    ZnUtilSnapToGrid(&value);
    return value;
  }

 private:
  bool saved_grid_ = false;
  uint16_t saved_size_ = 0;
};

TEST_F(GeometryGrid, SnapsToTheNearestMultiple) {
  Zngrid = true;
  Zngridsize = 4;
  struct Case {
    int in, out;
  };
  const Case cases[] = {{5, 4}, {6, 8}, {-1, 0}, {0, 0}, {4, 4}, {7, 8}, {-2, 0}, {-3, 0}, {-6, -4},
                        {32767, 32767}, {-32768, -32764}};
  for (const Case& c : cases) EXPECT_EQ(Snap(c.in), c.out) << c.in;
}

TEST_F(GeometryGrid, OffOrSizeZero) {
  Zngrid = false;
  Zngridsize = 4;
  EXPECT_EQ(Snap(5), 5);
  Zngrid = true;
  Zngridsize = 0;
  EXPECT_EQ(Snap(5), 5);
  Zngridsize = 10;
  EXPECT_EQ(Snap(14), 10);
  EXPECT_EQ(Snap(15), 20);
}

// ---------------------------------------------------------------------------
// Point lists

TEST(GeometryPoints, OffsetSkipsGapsAndNeverMakesOne) {
  ZnPoint points[] = {{1, 2}, kGap, {30000, -30000}, {-1, 0}};
  ZnPointArrayOffset(points, 4, 10, -10);
  EXPECT_EQ(points[0], (ZnPoint{11, -8}));
  EXPECT_EQ(points[1], kGap);
  EXPECT_EQ(points[2], (ZnPoint{30010, -30010}));
  EXPECT_EQ(points[3], (ZnPoint{9, -10}));
  // Landing on -32768 would turn the point into a gap marker: held at -32767.
  ZnPoint edge[] = {{-32760, -32760}, {32760, 0}};
  ZnPointArrayOffset(edge, 2, -8, -8);
  EXPECT_EQ(edge[0], (ZnPoint{-32767, -32767}));
  EXPECT_FALSE(ZnPointIsGap(edge[0]));
  ZnPointArrayOffset(edge, 2, 100, 0);
  EXPECT_EQ(edge[1], (ZnPoint{32767, -8}));
}

TEST(GeometryPolyline, HitWithinSquaredDistanceOfEverySegment) {
  const ZnPoint line[] = {{0, 0}, {100, 0}, {100, 100}};
  struct Case {
    int x, y;
    bool hit;
  };
  // Width 5: (5 >> 1)² + 16 = 20, so squared distances up to 19 hit.
  const Case cases[] = {
      {50, 0, true},  {50, 4, true},    {50, -4, true},   {50, 5, false},   {50, -5, false},
      {-4, 0, true},  {-3, 3, true},    {-4, 1, true},    {-4, 2, false},    {-4, 3, false},   {-5, 0, false},
      // The last segment counts too.
      {104, 50, true}, {105, 50, false}, {103, 103, true}, {103, 104, false}, {100, 104, true},
      {3, 3, true},    {20, 20, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZnUtilPolylineHit(line, 3, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 5), c.hit)
        << c.x << "," << c.y;
  }
}

TEST(GeometryPolyline, DegenerateAndGapSegments) {
  const ZnPoint one[] = {{10, 10}};
  EXPECT_FALSE(ZnUtilPolylineHit(one, 1, 10, 10, 5));
  EXPECT_FALSE(ZnUtilPolylineHit(nullptr, 0, 10, 10, 5));
  // A zero-length segment measures to its point.
  const ZnPoint dot[] = {{10, 10}, {10, 10}};
  EXPECT_TRUE(ZnUtilPolylineHit(dot, 2, 13, 13, 5));
  EXPECT_FALSE(ZnUtilPolylineHit(dot, 2, 13, 14, 5));
  // Two polylines with a gap: nothing runs to or from the marker.
  const ZnPoint parts[] = {{0, 0}, {10, 0}, kGap, {0, 100}, {10, 100}};
  EXPECT_TRUE(ZnUtilPolylineHit(parts, 5, 5, 2, 5));
  EXPECT_TRUE(ZnUtilPolylineHit(parts, 5, 5, 98, 5));
  EXPECT_FALSE(ZnUtilPolylineHit(parts, 5, 5, 50, 5));
  EXPECT_FALSE(ZnUtilPolylineHit(parts, 5, -100, -100, 5));
  // A wide line keeps its full threshold: (600 >> 1)² + 16 = 90016.
  const ZnPoint wide[] = {{0, 0}, {1000, 0}};
  EXPECT_TRUE(ZnUtilPolylineHit(wide, 2, 500, 300, 600));
  EXPECT_FALSE(ZnUtilPolylineHit(wide, 2, 500, 301, 600));
}

TEST(GeometryPolygon, EvenOddInsideOutside) {
  const ZnPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{5, 5, true},   {1, 1, true},   {9, 9, true},    {-1, 5, false}, {11, 5, false},
                        {5, -1, false}, {5, 11, false}, {-50, 5, false}, {50, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZnUtilPolygonContains(square, 5, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.inside)
        << c.x << "," << c.y;
  }
  // A concave shape: a U opening upwards.
  const ZnPoint u[] = {{0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_TRUE(ZnUtilPolygonContains(u, 9, 1, 5));
  EXPECT_TRUE(ZnUtilPolygonContains(u, 9, 5, 8));
  EXPECT_FALSE(ZnUtilPolygonContains(u, 9, 5, 3));
  EXPECT_TRUE(ZnUtilPolygonContains(u, 9, 8, 3));
  // Fewer than two points.
  EXPECT_FALSE(ZnUtilPolygonContains(square, 1, 0, 0));
  EXPECT_FALSE(ZnUtilPolygonContains(nullptr, 0, 0, 0));
}

TEST(GeometryPolygon, RunsBetweenGapsStandApart) {
  const ZnPoint parts[] = {{0, 0},   {10, 0},   {10, 10},  {0, 10},  {0, 0}, kGap,
                           {20, 20}, {30, 20},  {30, 30},  {20, 30}, {20, 20}, kGap};
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{5, 5, true},   {25, 25, true},  {15, 15, false}, {5, 25, false},
                        {25, 5, false}, {-5, 5, false},  {15, 5, false},  {15, 25, false},
                        {1, 9, true},   {29, 21, true},  {35, 25, false}, {-5, 25, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZnUtilPolygonContains(parts, 12, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.inside)
        << c.x << "," << c.y;
  }
}

TEST(GeometryPolygon, PointsAreNeverMovedEvenWhenTheyWouldLandOnAGapMarker) {
  // Taking the test point (32767, 0) off the vertex x = -1 gives -32768: a
  // polygon moved in place would mistake that vertex for a gap marker.
  ZnPoint polygon[] = {{-1, -10}, {30000, -10}, {30000, 10}, {-1, 10}, {-1, -10}};
  ZnPoint copy[5];
  std::memcpy(copy, polygon, sizeof polygon);
  EXPECT_FALSE(ZnUtilPolygonContains(polygon, 5, 32767, 0));
  EXPECT_EQ(std::memcmp(copy, polygon, sizeof polygon), 0);
  EXPECT_TRUE(ZnUtilPolygonContains(polygon, 5, 0, 0));
  EXPECT_TRUE(ZnUtilPolygonContains(polygon, 5, 29999, 9));
  EXPECT_EQ(std::memcmp(copy, polygon, sizeof polygon), 0);
}

TEST(GeometryPolygon, DifferencesBeyondSixteenBits) {
  // -32000 - 20000 does not fit 16 bits; the edge must still count as left
  // of the point.
  const ZnPoint wide[] = {{-32000, -10}, {32000, -10}, {32000, 10}, {-32000, 10}, {-32000, -10}};
  EXPECT_TRUE(ZnUtilPolygonContains(wide, 5, 20000, 0));
  EXPECT_TRUE(ZnUtilPolygonContains(wide, 5, -20000, 0));
  EXPECT_FALSE(ZnUtilPolygonContains(wide, 5, 32100, 0));
  EXPECT_FALSE(ZnUtilPolygonContains(wide, 5, 0, 20));
  // A diagonal edge: the crossing x is computed.
  const ZnPoint triangle[] = {{0, 0}, {20, 0}, {0, 20}, {0, 0}};
  EXPECT_TRUE(ZnUtilPolygonContains(triangle, 4, 5, 5));
  EXPECT_TRUE(ZnUtilPolygonContains(triangle, 4, 9, 9));
  EXPECT_FALSE(ZnUtilPolygonContains(triangle, 4, 12, 12));
}

// ---------------------------------------------------------------------------
// Ovals and arcs

class GeometryOval : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ZnQuarterCircle[90].x != 32767) ZnEngineInitializeMath();
    ASSERT_EQ(ZnQuarterCircle[90].x, 32767);
  }

  static std::vector<ZnPoint> Oval(const ZnRectangle& r, int32_t radius, int32_t start, int32_t arc,
                                   uint32_t flags = 0) {
    PointArray array;
    EXPECT_TRUE(ZnUtilMakeOvalPoints(&array.points, &array.count, r, radius, start, arc, flags));
    return array.vector();
  }

  static bool HasRepeats(const std::vector<ZnPoint>& points) {
    for (size_t i = 1; i < points.size(); ++i) {
      if (points[i] == points[i - 1]) return true;
    }
    return false;
  }

  static size_t IndexOf(const std::vector<ZnPoint>& points, ZnPoint point) {
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i] == point) return i;
    }
    return points.size();
  }
};

TEST_F(GeometryOval, FullOvalStartsAtTheRightAndPassesTheTop) {
  std::vector<ZnPoint> oval = Oval(Rect(0, 0, 101, 51), 10000, 0, 0);
  ASSERT_FALSE(oval.empty());
  EXPECT_LE(oval.size(), 360u);
  EXPECT_EQ(oval.front(), (ZnPoint{100, 25}));
  EXPECT_LT(IndexOf(oval, ZnPoint{50, 0}), oval.size());
  EXPECT_LT(IndexOf(oval, ZnPoint{0, 25}), oval.size());
  EXPECT_LT(IndexOf(oval, ZnPoint{50, 50}), oval.size());
  EXPECT_FALSE(HasRepeats(oval));
  for (const ZnPoint& p : oval) {
    EXPECT_TRUE(ZnRectangleContainsPoint(Rect(0, 0, 101, 51), p.x, p.y)) << p;
  }
  // Start 0 with extent 360 is the whole oval too.
  EXPECT_EQ(Oval(Rect(0, 0, 101, 51), 10000, 0, 360), oval);
}

TEST_F(GeometryOval, ArcCoversOnlyItsSteps) {
  std::vector<ZnPoint> oval = Oval(Rect(0, 0, 101, 51), 10000, 0, 0);
  // Start 90, extent 270: steps 90 to 359. Step 89 and step 90 both round to
  // (50, 0), so the arc is the oval from that point on.
  std::vector<ZnPoint> arc = Oval(Rect(0, 0, 101, 51), 10000, 90, 270);
  size_t top = IndexOf(oval, ZnPoint{50, 0});
  ASSERT_LT(top, oval.size());
  EXPECT_EQ(arc, std::vector<ZnPoint>(oval.begin() + static_cast<std::ptrdiff_t>(top), oval.end()));

  // Start 300, extent 100: steps 0 to 40 and 300 to 359; the others left out.
  std::vector<ZnPoint> wrap = Oval(Rect(0, 0, 101, 51), 10000, 300, 100);
  EXPECT_EQ(wrap.front(), (ZnPoint{100, 25}));
  EXPECT_LT(wrap.size(), oval.size());
  EXPECT_EQ(IndexOf(wrap, ZnPoint{0, 25}), wrap.size());
  EXPECT_EQ(IndexOf(wrap, ZnPoint{50, 0}), wrap.size());
  for (const ZnPoint& p : wrap) EXPECT_GT(p.x, 50) << p;
}

TEST_F(GeometryOval, PieWedgeGoesThroughTheCentre) {
  std::vector<ZnPoint> plain = Oval(Rect(0, 0, 101, 51), 10000, 0, 90);
  std::vector<ZnPoint> pie = Oval(Rect(0, 0, 101, 51), 10000, 0, 90, kZnOvalPieWedge);
  ASSERT_EQ(pie.size(), plain.size() + 1);
  EXPECT_EQ(std::vector<ZnPoint>(pie.begin(), pie.end() - 1), plain);
  EXPECT_EQ(pie.back(), (ZnPoint{50, 25}));
  EXPECT_EQ(plain.front(), (ZnPoint{100, 25}));
  EXPECT_EQ(plain.back(), (ZnPoint{50, 0}));
  // Starting later: the centre comes first, then the arc.
  std::vector<ZnPoint> late = Oval(Rect(0, 0, 101, 51), 10000, 180, 90, kZnOvalPieWedge);
  EXPECT_EQ(late.front(), (ZnPoint{50, 25}));
  EXPECT_EQ(late[1], (ZnPoint{0, 25}));
  EXPECT_EQ(late.back(), (ZnPoint{50, 25}));
}

TEST_F(GeometryOval, RoundedRectangleAndSmallShapes) {
  std::vector<ZnPoint> rounded = Oval(Rect(10, 20, 100, 50), 10, 0, 0);
  EXPECT_EQ(rounded.front(), (ZnPoint{109, 30}));
  EXPECT_LT(IndexOf(rounded, ZnPoint{10, 30}), rounded.size());
  EXPECT_LT(IndexOf(rounded, ZnPoint{10, 59}), rounded.size());
  EXPECT_LT(IndexOf(rounded, ZnPoint{109, 59}), rounded.size());
  EXPECT_FALSE(HasRepeats(rounded));
  for (const ZnPoint& p : rounded) EXPECT_TRUE(ZnRectangleContainsPoint(Rect(10, 20, 100, 50), p.x, p.y)) << p;

  // A one-pixel rectangle gives one point; an empty one does not fail.
  EXPECT_EQ(Oval(Rect(5, 5, 1, 1), 100, 0, 0), std::vector<ZnPoint>{(ZnPoint{5, 5})});
  PointArray empty;
  EXPECT_TRUE(ZnUtilMakeOvalPoints(&empty.points, &empty.count, Rect(5, 5, 0, 0), 100, 0, 0, 0));
  // Near the top of the coordinate range nothing wraps.
  for (const ZnPoint& p : Oval(Rect(32000, 32000, 2000, 2000), 5000, 0, 0)) {
    EXPECT_GE(p.x, 32000) << p;
    EXPECT_GE(p.y, 32000) << p;
  }
}

// ---------------------------------------------------------------------------
// Point lists from text

struct PointListResult {
  bool complete;
  std::vector<ZnPoint> points;
};

PointListResult ReadPoints(ZnStringRef text) {
  PointArray array;
  bool complete = ZnUtilStringToPointList(text, &array.points, &array.count);
  EXPECT_FALSE(ZnErrorIsPending());
  return PointListResult{complete, array.vector()};
}

PointListResult ReadPoints(std::string_view text) {
  Held string(MakeString(text));
  return ReadPoints(string.get());
}

TEST(GeometryPointList, ReadsLinesOfPairs) {
  struct Case {
    std::string_view text;
    bool complete;
    std::vector<ZnPoint> points;
  };
  const Case cases[] = {
      {"", true, {}},
      {"10,20", true, {{10, 20}}},
      {"10,20\n30,40\n", true, {{10, 20}, {30, 40}}},
      {" 10 , 20 \n -30,+40", true, {{10, 20}, {-30, 40}}},
      {"1.5,2.4\n-1.5,0", true, {{2, 2}, {-2, 0}}},
      {"10,20,30,40", true, {{10, 20}, {30, 40}}},
      // Other characters between pairs are skipped.
      {"10,20\nabc\n30,40", true, {{10, 20}, {30, 40}}},
      // An empty line: a gap marker, and the result is false.
      {"10,20\n\n30,40", false, {{10, 20}, kGap, {30, 40}}},
      {"1,2\n3,4\n\n5,6\n7,8\n\n", false, {{1, 2}, {3, 4}, kGap, {5, 6}, {7, 8}, kGap}},
      // A pair that does not read.
      {"10,20\n30\n", false, {{10, 20}, kGap}},
      {"10,x\n5,6", false, {kGap, {5, 6}}},
      {"abc\n5,6", false, {kGap, {5, 6}}},
      // Values are held to the coordinate range; -32768 is no gap marker.
      {"40000,-40000\n-32768,5", true, {{32767, -32767}, {-32767, 5}}},
  };
  for (const Case& c : cases) {
    PointListResult result = ReadPoints(c.text);
    EXPECT_EQ(result.complete, c.complete) << c.text;
    EXPECT_EQ(result.points, c.points) << c.text;
  }
}

TEST(GeometryPointList, TextEndsAtNulAndUnicodeIsRead) {
  PointListResult cut = ReadPoints(std::string_view("1,2\n\0 3,4", 9));
  EXPECT_TRUE(cut.complete);
  EXPECT_EQ(cut.points, std::vector<ZnPoint>{(ZnPoint{1, 2})});

  Held unicode(MakeUnicodeString(u"1,2\n3,4\n\u4e00"));
  PointListResult wide = ReadPoints(static_cast<ZnStringRef>(unicode.get()));
  EXPECT_TRUE(wide.complete);
  EXPECT_EQ(wide.points, (std::vector<ZnPoint>{{1, 2}, {3, 4}}));

  PointArray none;
  Held empty(MakeString(""));
  EXPECT_TRUE(ZnUtilStringToPointList(empty.get(), &none.points, &none.count));
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.points, nullptr);
}

}  // namespace
