// A path of contours: move-to, line-to, quadratic and cubic curves and
// closes, with a fill rule. Building operations answer false only when
// memory runs out (the path is then left as far as it got).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/geometry.h"
#include "kit/matrix.h"

namespace kit {

// Segment kinds, numbered as the graphics library reports them.
enum class Verb : uint8_t { kDone = 0, kMove = 1, kLine = 2, kCubic = 3, kQuad = 4, kClose = 5 };

enum class FillRule : uint8_t { kWinding, kEvenOdd };

enum class Direction : uint8_t { kClockwise, kCounterClockwise };

class Path {
 public:
  bool MoveTo(Point p);
  // A segment that starts no contour of its own (the path is empty or its
  // last contour was closed) first moves to where the last contour started,
  // or to (0, 0).
  bool LineTo(Point p);
  bool QuadTo(Point control, Point end);
  bool CubicTo(Point control1, Point control2, Point end);
  bool Close();

  // Closed contours. A rectangle starts at its top left corner; an oval at
  // the middle of its right edge. Clockwise is clockwise on a screen, y
  // growing downwards.
  bool AddRect(const Rect& rect, Direction direction = Direction::kClockwise);
  bool AddOval(const Rect& oval, Direction direction = Direction::kClockwise);
  // Radii that do not fit are scaled down together; a radius of 0 or less
  // gives the plain rectangle.
  bool AddRoundRect(const Rect& rect, float rx, float ry, Direction direction = Direction::kClockwise);
  // An arc of the oval inscribed in the rectangle, angles in degrees,
  // clockwise for a positive sweep, in cubic pieces of at most a quarter
  // turn. It begins with a move-to its start when force_move_to is set or no
  // contour is open, otherwise with a line-to it. A sweep of 0 adds only
  // that first point.
  bool ArcTo(const Rect& oval, float start_degrees, float sweep_degrees, bool force_move_to);
  // Appends other's segments, every point mapped by the matrix.
  bool AddPath(const Path& other, const Matrix& matrix);

  void Transform(const Matrix& matrix);
  void Reset();

  bool IsEmpty() const { return verbs_.empty(); }
  size_t CountPoints() const { return points_.size(); }
  size_t CountVerbs() const { return verbs_.size(); }
  Point PointAt(size_t index) const { return points_[index]; }
  Verb VerbAt(size_t index) const { return verbs_[index]; }
  bool GetLastPoint(Point* r_point) const;
  // The smallest rectangle holding every point, control points included;
  // all zeros for an empty path.
  Rect Bounds() const;
  // One contour of four axis-aligned corners (a fifth point back at the
  // first allowed), as a fill would see it: r_rect gets its sorted edges.
  bool IsRect(Rect* r_rect) const;
  // Every point finite.
  bool IsFinite() const;

  FillRule GetFillRule() const { return fill_rule_; }
  void SetFillRule(FillRule rule) { fill_rule_ = rule; }

  // Same fill rule, segments and points.
  bool operator==(const Path& other) const;

  // Walks the segments. Next fills points with the segment's own points (the
  // move-to point; the end point of a line; control and end points of
  // curves; nothing for a close) and answers its kind, then kDone. Before
  // the close of a contour whose last point is not its first, it reports a
  // line back to the first point, flagged as a closing line.
  class Iterator {
   public:
    explicit Iterator(const Path& path) : path_(path) {}
    Verb Next(Point r_points[3], bool* r_closing_line);

   private:
    const Path& path_;
    size_t verb_ = 0;
    size_t point_ = 0;
    Point start_{0, 0};
    Point last_{0, 0};
    bool close_line_done_ = false;
  };

 private:
  bool InjectMoveIfNeeded();
  bool Append(Verb verb, const Point* points, size_t count);

  std::vector<Verb> verbs_;
  std::vector<Point> points_;
  // Index of the point that began the last contour; -1 when there is none.
  // contour_open_ is false after a close.
  ptrdiff_t last_move_ = -1;
  bool contour_open_ = false;
  FillRule fill_rule_ = FillRule::kWinding;
};

}  // namespace kit
