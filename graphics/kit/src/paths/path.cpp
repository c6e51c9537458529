/*
 * Stores a path as a list of verbs and a separate list of points; each verb implies how many
 * points it uses: one for a move or line, two for a quad, three for a cubic, none for a close. The
 * builders, shapes included, all add through Append and return false when memory runs out, which
 * can leave a shape half added. last_move_ and contour_open_ track the current contour so that a
 * segment never lacks a move before it. Readers must step through both lists together, as Iterator
 * and AddPath do.
 */
#include "kit/path.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kit {
namespace {

// The handle length of a cubic quarter circle of radius 1.
constexpr float kQuarterCircleHandle = 0.5522847498f;

}  // namespace

bool Path::Append(Verb verb, const Point* points, size_t count) {
  try {
    // Most paths are small: room for a rectangle or two from the start.
    if (verbs_.capacity() == 0) {
      verbs_.reserve(8);
      points_.reserve(8);
    }
    points_.insert(points_.end(), points, points + count);
    verbs_.push_back(verb);
  } catch (const std::bad_alloc&) {
    points_.resize(points_.size() - std::min(points_.size(), count));
    return false;
  }
  return true;
}

// After a close, the next segment starts a new contour at the point of the last move: move to (5,
// 5), close, then a line puts a second move to (5, 5) before the line. With no move yet, the
// contour starts at (0, 0).
bool Path::InjectMoveIfNeeded() {
  if (contour_open_) return true;
  Point start = last_move_ >= 0 ? points_[last_move_] : Point{0, 0};
  return MoveTo(start);
}

bool Path::MoveTo(Point p) {
  if (!Append(Verb::kMove, &p, 1)) return false;
  // Kept as an index because the points may relocate as the list grows; it also finds the mapped
  // point after Transform.
  last_move_ = static_cast<ptrdiff_t>(points_.size()) - 1;
  contour_open_ = true;
  return true;
}

bool Path::LineTo(Point p) { return InjectMoveIfNeeded() && Append(Verb::kLine, &p, 1); }

bool Path::QuadTo(Point control, Point end) {
  Point points[2] = {control, end};
  return InjectMoveIfNeeded() && Append(Verb::kQuad, points, 2);
}

bool Path::CubicTo(Point control1, Point control2, Point end) {
  Point points[3] = {control1, control2, end};
  return InjectMoveIfNeeded() && Append(Verb::kCubic, points, 3);
}

bool Path::Close() {
  // Closing twice, or before anything was drawn, adds no verb.
  if (!contour_open_) return true;
  if (!Append(Verb::kClose, nullptr, 0)) return false;
  // last_move_ stays as it was, since InjectMoveIfNeeded restarts from it.
  contour_open_ = false;
  return true;
}

bool Path::AddRect(const Rect& r, Direction direction) {
  Point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  if (!MoveTo(corners[0])) return false;
  for (int i = 1; i < 4; ++i) {
    // Both directions begin at the left top corner; the other one visits corners 3, 2, 1.
    int index = direction == Direction::kClockwise ? i : 4 - i;
    if (!LineTo(corners[index])) return false;
  }
  return Close();
}

bool Path::AddOval(const Rect& oval, Direction direction) {
  float cx = (oval.left + oval.right) * 0.5f;
  float cy = (oval.top + oval.bottom) * 0.5f;
  float hx = (oval.right - oval.left) * 0.5f * kQuarterCircleHandle;
  float hy = (oval.bottom - oval.top) * 0.5f * kQuarterCircleHandle;
  // The four extremes, clockwise from the right, and the handles around each.
  Point extremes[4] = {{oval.right, cy}, {cx, oval.bottom}, {oval.left, cy}, {cx, oval.top}};
  // The step from each extreme to its outgoing handle, with y pointing down: from the right
  // extreme the curve sets off downwards.
  Point out_clockwise[4] = {{0, hy}, {-hx, 0}, {0, -hy}, {hx, 0}};
  if (!MoveTo(extremes[0])) return false;
  float sign = direction == Direction::kClockwise ? 1.0f : -1.0f;
  for (int step = 0; step < 4; ++step) {
    // Counter-clockwise the steps run 0 to 3, 3 to 2, 2 to 1 and 1 to 0.
    int from = direction == Direction::kClockwise ? step : (4 - step) % 4;
    int to = direction == Direction::kClockwise ? (step + 1) % 4 : (3 - step) % 4;
    Point c1 = {extremes[from].x + sign * out_clockwise[from].x, extremes[from].y + sign * out_clockwise[from].y};
    // The curve arrives along the tangent, so its second handle lies behind the extreme: the
    // outgoing step is subtracted. sign turns both handles round for the other direction.
    Point c2 = {extremes[to].x - sign * out_clockwise[to].x, extremes[to].y - sign * out_clockwise[to].y};
    if (!CubicTo(c1, c2, extremes[to])) return false;
  }
  return Close();
}

bool Path::AddRoundRect(const Rect& rect, float rx, float ry, Direction direction) {
  Rect r = rect.Sorted();
  float width = r.right - r.left;
  float height = r.bottom - r.top;
  // Written as a negated test so that a NaN radius also falls back to the plain rectangle.
  if (!(rx > 0 && ry > 0) || r.IsEmpty()) return AddRect(r, direction);
  // One factor shrinks both radii, which keeps the corners' proportions. In a 100 by 40 rectangle,
  // radii 30 and 40 need 80 of height, so the scale is 0.5 and they become 15 and 20.
  float scale = 1;
  if (rx * 2 > width) scale = width / (rx * 2);
  if (ry * 2 > height) scale = std::min(scale, height / (ry * 2));
  rx *= scale;
  ry *= scale;
  // Distance of a handle from the rectangle's corner, not from the arc's end: about 4.48 for a
  // radius of 10.
  float hx = rx * (1 - kQuarterCircleHandle);
  float hy = ry * (1 - kQuarterCircleHandle);
  // Clockwise from the start of the top edge: each corner is an edge end,
  // a cubic, the next edge start.
  struct Corner {
    Point edge_end, control1, control2, next_start;
  };
  Corner corners[4] = {
      {{r.right - rx, r.top}, {r.right - hx, r.top}, {r.right, r.top + hy}, {r.right, r.top + ry}},
      {{r.right, r.bottom - ry}, {r.right, r.bottom - hy}, {r.right - hx, r.bottom}, {r.right - rx, r.bottom}},
      {{r.left + rx, r.bottom}, {r.left + hx, r.bottom}, {r.left, r.bottom - hy}, {r.left, r.bottom - ry}},
      {{r.left, r.top + ry}, {r.left, r.top + hy}, {r.left + hx, r.top}, {r.left + rx, r.top}},
  };
  if (direction == Direction::kClockwise) {
    if (!MoveTo(corners[3].next_start)) return false;
    for (const Corner& c : corners) {
      if (!LineTo(c.edge_end) || !CubicTo(c.control1, c.control2, c.next_start)) return false;
    }
  } else {
    if (!MoveTo(corners[3].next_start)) return false;
    for (int i = 3; i >= 0; --i) {
      const Corner& c = corners[i];
      // Walked backwards, a corner swaps its controls and ends at its edge_end; the line then runs
      // to where the preceding corner ended. For i = 0 that is corner 3, which brings the outline
      // back to its start along the top edge.
      if (!CubicTo(c.control2, c.control1, c.edge_end)) return false;
      const Corner& before = corners[(i + 3) % 4];
      if (!LineTo(before.next_start)) return false;
    }
  }
  return Close();
}

bool Path::ArcTo(const Rect& oval, float start_degrees, float sweep_degrees, bool force_move_to) {
  double cx = (double(oval.left) + oval.right) * 0.5;
  double cy = (double(oval.top) + oval.bottom) * 0.5;
  double rx = (double(oval.right) - oval.left) * 0.5;
  double ry = (double(oval.bottom) - oval.top) * 0.5;
  // More than a full turn is cut to one, which bounds the number of pieces at four.
  double sweep = std::clamp(double(sweep_degrees), -360.0, 360.0) * M_PI / 180.0;
  double angle = double(start_degrees) * M_PI / 180.0;
  Point start = {float(cx + rx * std::cos(angle)), float(cy + ry * std::sin(angle))};
  // With a contour open, a line joins its last point to the start of the arc, unless a new contour
  // is forced.
  if (force_move_to || !contour_open_) {
    if (!MoveTo(start)) return false;
  } else if (!LineTo(start)) {
    return false;
  }
  // One cubic covers at most a quarter turn: 100 degrees take two pieces of 50. The small
  // subtraction keeps a quarter turn that rounds just above 1 from becoming two pieces. A sweep of
  // 0 gives none, leaving only the move or line to the start.
  int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9));
  for (int i = 0; i < pieces; ++i) {
    double step = sweep / pieces;
    // Worked out from the arc's start each time, so rounding errors do not add up from piece to
    // piece.
    double a0 = angle + step * i;
    double a1 = a0 + step;
    // Handle length for an arc of this angle: for 90 degrees 4/3 * tan(22.5 degrees) = 0.5523, the
    // quarter circle's constant. A negative sweep makes k negative, which turns the handles round.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    Point c1 = {float(cx + rx * (std::cos(a0) - k * std::sin(a0))), float(cy + ry * (std::sin(a0) + k * std::cos(a0)))};
    Point c2 = {float(cx + rx * (std::cos(a1) + k * std::sin(a1))), float(cy + ry * (std::sin(a1) - k * std::cos(a1)))};
    Point end = {float(cx + rx * std::cos(a1)), float(cy + ry * std::sin(a1))};
    if (!CubicTo(c1, c2, end)) return false;
  }
  return true;
}

// Replays the other path through the builders so that the contour state here stays right. other
// must not be this path, as appending would invalidate the loop over its verbs. A failure leaves
// the part added so far.
bool Path::AddPath(const Path& other, const Matrix& matrix) {
  size_t point = 0;
  for (Verb verb : other.verbs_) {
    Point mapped[3];
    size_t count = verb == Verb::kMove || verb == Verb::kLine ? 1 : verb == Verb::kQuad ? 2 : verb == Verb::kCubic ? 3 : 0;
    for (size_t i = 0; i < count; ++i) mapped[i] = matrix.MapPoint(other.points_[point + i]);
    point += count;
    bool ok = true;
    switch (verb) {
      case Verb::kMove: ok = MoveTo(mapped[0]); break;
      case Verb::kLine: ok = LineTo(mapped[0]); break;
      case Verb::kQuad: ok = QuadTo(mapped[0], mapped[1]); break;
      case Verb::kCubic: ok = CubicTo(mapped[0], mapped[1], mapped[2]); break;
      case Verb::kClose: ok = Close(); break;
      case Verb::kDone: break;
    }
    if (!ok) return false;
  }
  return true;
}

void Path::Transform(const Matrix& matrix) { matrix.MapPoints(points_.data(), points_.size()); }

// The fill rule is not reset.
void Path::Reset() {
  verbs_.clear();
  points_.clear();
  last_move_ = -1;
  contour_open_ = false;
}

bool Path::GetLastPoint(Point* r_point) const {
  if (points_.empty()) return false;
  *r_point = points_.back();
  return true;
}

// Bounds of all stored points, control points included, so curves may stay well inside: a quad (0,
// 0), (5, 10), (10, 0) gives a bottom of 10 though the curve reaches only 5.
Rect Path::Bounds() const {
  if (points_.empty()) return {0, 0, 0, 0};
  Rect bounds = {points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const Point& p : points_) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  }
  return bounds;
}

bool Path::IsFinite() const {
  for (const Point& p : points_) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

bool Path::IsRect(Rect* r_rect) const {
  size_t n = points_.size();
  // Four points leave the last side implied; five must return to the first.
  if (verbs_.empty() || verbs_[0] != Verb::kMove || (n != 4 && n != 5)) return false;
  for (size_t i = 1; i < verbs_.size(); ++i) {
    Verb v = verbs_[i];
    // A second move, a curve or a close before the end rules a rectangle out.
    if (v != Verb::kLine && !(v == Verb::kClose && i == verbs_.size() - 1)) return false;
  }
  if (n == 5 && points_[4] != points_[0]) return false;
  // Each side runs along one axis, turning at every corner.
  for (size_t i = 0; i < 4; ++i) {
    // Indices wrap round, so the implied closing side is tested too. A side of length 0 is neither
    // horizontal nor vertical and fails.
    Point a = points_[i], b = points_[(i + 1) % 4], c = points_[(i + 2) % 4];
    bool ab_horizontal = a.y == b.y && a.x != b.x;
    bool ab_vertical = a.x == b.x && a.y != b.y;
    bool bc_horizontal = b.y == c.y && b.x != c.x;
    bool bc_vertical = b.x == c.x && b.y != c.y;
    if (!((ab_horizontal && bc_vertical) || (ab_vertical && bc_horizontal))) return false;
  }
  *r_rect = Rect{points_[0].x, points_[0].y, points_[2].x, points_[2].y}.Sorted();
  return true;
}

// Compares how the paths were built, not what they cover: the same rectangle begun at another
// corner is unequal.
bool Path::operator==(const Path& other) const {
  return fill_rule_ == other.fill_rule_ && verbs_ == other.verbs_ && points_ == other.points_;
}

// Returns a path's verbs one by one, then kDone on every further call. A close that finds the pen
// away from the contour's start comes out as two results, first a line back with r_closing_line
// set, then the close.
Verb Path::Iterator::Next(Point r_points[3], bool* r_closing_line) {
  *r_closing_line = false;
  if (verb_ >= path_.verbs_.size()) return Verb::kDone;
  Verb verb = path_.verbs_[verb_];
  switch (verb) {
    case Verb::kMove:
      start_ = last_ = r_points[0] = path_.points_[point_++];
      break;
    case Verb::kLine:
      last_ = r_points[0] = path_.points_[point_++];
      break;
    case Verb::kQuad:
      r_points[0] = path_.points_[point_++];
      last_ = r_points[1] = path_.points_[point_++];
      break;
    case Verb::kCubic:
      r_points[0] = path_.points_[point_++];
      r_points[1] = path_.points_[point_++];
      last_ = r_points[2] = path_.points_[point_++];
      break;
    case Verb::kClose:
      if (!close_line_done_ && last_ != start_) {
        // Returning here skips the advance of verb_, so the next call meets the same close; the
        // flag sends it on to the close proper.
        close_line_done_ = true;
        last_ = r_points[0] = start_;
        *r_closing_line = true;
        return Verb::kLine;
      }
      close_line_done_ = false;
      last_ = start_;
      break;
    case Verb::kDone:
      break;
  }
  ++verb_;
  return verb;
}

}  // namespace kit
