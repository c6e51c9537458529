// Ellipses, arcs, sectors and segments, and the three arc-to forms. Arcs are
// cubic pieces of at most a quarter turn. The constants are pinned: 2*pi as
// the float 6.2831855 (6.2831854820251465 as a double) for the turn taken
// off start angles, the double 2*pi for the sweep fix of endpoint arcs, and
// pi/2 as the double 1.5707963267948966 to choose the last piece and the
// float 1.5707964 as the size of every other piece.
#include <cmath>
#include <new>
#include <vector>

#include "paths/path_private.h"

using namespace zn_path;

namespace {

constexpr float kTurnFloat = 6.2831855f;
constexpr double kTurnOfFloat = 6.2831854820251465;
constexpr double kTurnDouble = 6.283185307179586;
constexpr double kQuarterTurnDouble = 1.5707963267948966;
constexpr float kQuarterTurnFloat = 1.5707964f;
constexpr float kPi = 3.14159265f;
// Sweeps beyond this many radians (about 160,000 turns) cannot be cut into
// quarter turns in float arithmetic and are refused.
constexpr float kLargestSweep = 1.0e6f;

enum class Join { kNone, kMove, kLine };

// The small float vector operations of the arc constructions.
struct Vec {
  float x;
  float y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec Normalise(Vec a) { return a * (1.0f / Length(a)); }
Vec Midpoint(Vec a, Vec b) { return (a + b) * 0.5f; }
Vec Rotate(Vec v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float Square(float v) { return v * v; }
bool operator==(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// The signed angle from u to v.
float SignedAngle(Vec u, Vec v) {
  float cosine = Dot(u, v) / (Length(u) * Length(v));
  if (cosine < -1) cosine = -1;
  if (cosine > 1) cosine = 1;
  float angle = std::acos(cosine);
  return u.x * v.y - u.y * v.x < 0 ? -angle : angle;
}

// The segments of one arc, gathered before any reaches the path so that an
// arc whose points are not finite adds nothing.
class ArcSegments {
 public:
  void Move(Vec p) { Add(kit::Verb::kMove, p, p, p); }
  void Line(Vec p) { Add(kit::Verb::kLine, p, p, p); }
  void Cubic(Vec c1, Vec c2, Vec end) { Add(kit::Verb::kCubic, c1, c2, end); }
  void Close() { Add(kit::Verb::kClose, {0, 0}, {0, 0}, {0, 0}); }
  void Fail() { failed_ = true; }

  // One cubic piece of sweep phi <= a quarter turn from angle start.
  void Piece(Vec centre, Vec radii, float start, float phi, float rotation, Join join) {
    float k = static_cast<float>(std::tan(static_cast<double>(phi * 0.25f)) * 4.0 / 3.0);
    float m = k * radii.x;
    float l = k * radii.y;
    float end = start + phi;
    float cos_s = std::cos(start), sin_s = std::sin(start);
    float cos_e = std::cos(end), sin_e = std::sin(end);
    Vec p0 = {radii.x * cos_s, radii.y * sin_s};
    Vec p1 = {radii.x * cos_s - m * sin_s, radii.y * sin_s + l * cos_s};
    Vec p2 = {radii.x * cos_e + m * sin_e, radii.y * sin_e - l * cos_e};
    Vec p3 = {radii.x * cos_e, radii.y * sin_e};
    float cos_r = std::cos(rotation), sin_r = std::sin(rotation);
    auto place = [&](Vec p) -> Vec {
      return {centre.x + cos_r * p.x - sin_r * p.y, centre.y + cos_r * p.y + sin_r * p.x};
    };
    if (join == Join::kMove) Move(place(p0));
    if (join == Join::kLine) Line(place(p0));
    Cubic(place(p1), place(p2), place(p3));
  }

  // An arc of any sweep; a sweep of 0 adds nothing, not even the join.
  void Arc(Vec centre, Vec radii, float start, float sweep, float rotation, Join join) {
    if (!std::isfinite(sweep) || !std::isfinite(start) || std::fabs(sweep) > kLargestSweep) {
      Fail();
      return;
    }
    start = static_cast<float>(std::fmod(static_cast<double>(start), kTurnOfFloat));
    float remaining = sweep;
    while (remaining > 0) {
      float piece = remaining < kQuarterTurnDouble ? remaining : kQuarterTurnFloat;
      Piece(centre, radii, start, piece, rotation, join);
      start += piece;
      remaining -= piece;
      join = Join::kNone;
    }
    while (remaining < 0) {
      float piece = -remaining < kQuarterTurnDouble ? remaining : -kQuarterTurnFloat;
      Piece(centre, radii, start, piece, rotation, join);
      start += piece;
      remaining -= piece;
      join = Join::kNone;
    }
  }

  // Adds the segments to path when every point is finite; otherwise the
  // path becomes invalid and nothing is added.
  void CommitTo(ZnGPathRef path, kit::Path* target) {
    for (const Segment& s : segments_) {
      for (const Vec& p : s.points) failed_ |= !std::isfinite(p.x) || !std::isfinite(p.y);
    }
    if (failed_) {
      path->valid = false;
      return;
    }
    bool ok = true;
    for (const Segment& s : segments_) {
      if (!ok) break;
      switch (s.verb) {
        case kit::Verb::kMove: ok = target->MoveTo(ToKit(s.points[0])); break;
        case kit::Verb::kLine: ok = target->LineTo(ToKit(s.points[0])); break;
        case kit::Verb::kCubic:
          ok = target->CubicTo(ToKit(s.points[0]), ToKit(s.points[1]), ToKit(s.points[2]));
          break;
        case kit::Verb::kClose: ok = target->Close(); break;
        default: break;
      }
    }
    Settle(path, ok);
  }

 private:
  struct Segment {
    kit::Verb verb;
    Vec points[3];
  };
  static kit::Point ToKit(Vec v) { return {v.x, v.y}; }
  void Add(kit::Verb verb, Vec a, Vec b, Vec c) {
    if (failed_) return;
    try {
      segments_.push_back({verb, {a, b, c}});
    } catch (const std::bad_alloc&) {
      failed_ = true;
    }
  }

  std::vector<Segment> segments_;
  bool failed_ = false;
};

Vec CurrentPoint(const kit::Path& path) {
  kit::Point p{0, 0};
  path.GetLastPoint(&p);
  return {p.x, p.y};
}

// The centre and angles of an endpoint arc, steps shared by the plain and
// the smooth form.
struct EndpointArc {
  Vec middle;      // M, halfway between the ends
  Vec local_end;   // (x', y'): the start point relative to M, unrotated
  Vec radii;
  Vec local_centre;
};

EndpointArc SolveEndpointArc(Vec from, Vec to, Vec radii, float rotation, bool negate_root) {
  EndpointArc arc;
  arc.middle = Midpoint(from, to);
  Vec p = Rotate(from - arc.middle, -rotation);
  arc.local_end = p;
  float rx = std::fabs(radii.x), ry = std::fabs(radii.y);
  float lambda = Square(p.x) / Square(rx) + Square(p.y) / Square(ry);
  if (lambda > 1) {
    float grow = std::sqrt(lambda);
    rx *= grow;
    ry *= grow;
    arc.local_centre = {0, 0};
  } else {
    float numerator = Square(rx) * Square(ry) - Square(rx) * Square(p.y) - Square(ry) * Square(p.x);
    // Within the radii the numerator is rx^2 ry^2 (1 - lambda) >= 0; float
    // rounding can take it just below 0, which would make the root NaN.
    if (numerator < 0) numerator = 0;
    float q = std::sqrt(numerator / (Square(rx) * Square(p.y) + Square(ry) * Square(p.x)));
    if (negate_root) q = -q;
    arc.local_centre = {q * rx * p.y / ry, -q * ry * p.x / rx};
  }
  arc.radii = {rx, ry};
  return arc;
}

// Adds the arc from the current point around the chosen local centre.
void AddEndpointArc(ArcSegments* segments, const EndpointArc& arc, Vec local_centre, bool positive, float rotation) {
  Vec centre = Rotate(local_centre, rotation) + arc.middle;
  Vec p = arc.local_end;
  Vec u = {(p.x - local_centre.x) / arc.radii.x, (p.y - local_centre.y) / arc.radii.y};
  Vec v = {(-p.x - local_centre.x) / arc.radii.x, (-p.y - local_centre.y) / arc.radii.y};
  float start = SignedAngle({1, 0}, u);
  float sweep = static_cast<float>(std::fmod(static_cast<double>(SignedAngle(u, v)), kTurnOfFloat));
  if (positive && sweep < 0) sweep = static_cast<float>(sweep + kTurnDouble);
  if (!positive && sweep > 0) sweep = static_cast<float>(sweep - kTurnDouble);
  segments->Arc(centre, arc.radii, start, sweep, rotation, Join::kNone);
}

Vec RadiiOf(ZnGSize radii) { return {radii.width, radii.height}; }
Vec PointOf(ZnGPoint p) { return {p.x, p.y}; }

// Arc, sector and segment with the angles in degrees.
enum class ArcShape { kArc, kSector, kSegment };

void AddArcShape(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end,
                 ArcShape shape) {
  kit::Path* target =
      FiniteBuildTarget(path, {centre.x, centre.y, radii.width, radii.height, rotation, start, end});
  if (target == nullptr) return;
  float sweep = end - start;
  if (rotation == 0) {
    kit::Rect oval = {centre.x - radii.width, centre.y - radii.height, centre.x + radii.width,
                      centre.y + radii.height};
    bool ok = true;
    if (shape == ArcShape::kSector) ok = target->MoveTo({centre.x, centre.y});
    ok = ok && target->ArcTo(oval, start, sweep, shape == ArcShape::kArc);
    if (shape != ArcShape::kArc) ok = ok && target->Close();
    Settle(path, ok);
    return;
  }
  ArcSegments segments;
  if (shape == ArcShape::kSector) segments.Move(PointOf(centre));
  segments.Arc(PointOf(centre), RadiiOf(radii), DegreesToRadians(start), DegreesToRadians(sweep),
               DegreesToRadians(rotation), shape == ArcShape::kSector ? Join::kLine : Join::kMove);
  if (shape != ArcShape::kArc) segments.Close();
  segments.CommitTo(path, target);
}

}  // namespace

void ZnGPathAddEllipse(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation) {
  kit::Path* target = FiniteBuildTarget(path, {centre.x, centre.y, radii.width, radii.height, rotation});
  if (target == nullptr) return;
  if (rotation == 0) {
    Settle(path, target->AddOval({centre.x - radii.width, centre.y - radii.height, centre.x + radii.width,
                                  centre.y + radii.height}));
    return;
  }
  ArcSegments segments;
  segments.Arc(PointOf(centre), RadiiOf(radii), 0, kTurnFloat, DegreesToRadians(rotation), Join::kMove);
  segments.Close();
  segments.CommitTo(path, target);
}

void ZnGPathAddArc(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end) {
  AddArcShape(path, centre, radii, rotation, start, end, ArcShape::kArc);
}

void ZnGPathAddSector(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end) {
  AddArcShape(path, centre, radii, rotation, start, end, ArcShape::kSector);
}

void ZnGPathAddSegment(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end) {
  AddArcShape(path, centre, radii, rotation, start, end, ArcShape::kSegment);
}

void ZnGPathArcTo(ZnGPathRef path, ZnGSize radii, float rotation, bool large_arc, bool sweep, ZnGPoint end) {
  kit::Path* target = FiniteBuildTarget(path, {radii.width, radii.height, rotation, end.x, end.y});
  if (target == nullptr) return;
  if (radii.width == 0 || radii.height == 0) {
    Settle(path, target->LineTo({end.x, end.y}));
    return;
  }
  Vec from = CurrentPoint(*target);
  Vec to = PointOf(end);
  if (from == to) return;
  float theta = DegreesToRadians(rotation);
  EndpointArc arc = SolveEndpointArc(from, to, RadiiOf(radii), theta, large_arc == sweep);
  ArcSegments segments;
  AddEndpointArc(&segments, arc, arc.local_centre, sweep, theta);
  segments.CommitTo(path, target);
}

void ZnGPathArcToSmooth(ZnGPathRef path, ZnGSize radii, float rotation, ZnGPoint end) {
  kit::Path* target = FiniteBuildTarget(path, {radii.width, radii.height, rotation, end.x, end.y});
  if (target == nullptr) return;
  if (radii.width == 0 || radii.height == 0) {
    Settle(path, target->LineTo({end.x, end.y}));
    return;
  }
  Vec from = CurrentPoint(*target);
  Vec to = PointOf(end);
  if (from == to) return;
  float theta = DegreesToRadians(rotation);
  EndpointArc arc = SolveEndpointArc(from, to, RadiiOf(radii), theta, false);

  Vec centre = arc.local_centre;
  bool positive = true;
  Vec previous = {0, 0};
  if (target->CountPoints() >= 2) {
    kit::Point p = target->PointAt(target->CountPoints() - 2);
    previous = {p.x, p.y};
  }
  if (!(previous == from)) {
    // The direction in which the previous segment arrives, in the arc's
    // unrotated frame, against a probe of the arc's direction at its start
    // around each candidate centre.
    Vec arrival = arc.local_end - Rotate(previous - arc.middle, -theta);
    auto probe = [&](Vec c) -> Vec {
      float alpha = (arc.local_end.x - c.x) / arc.radii.x;
      float beta = (arc.local_end.y - c.y) / arc.radii.y;
      return {c.x + arc.radii.x * (alpha + beta) - arc.local_end.x,
              c.y + arc.radii.y * (beta - alpha) - arc.local_end.y};
    };
    float a = std::fabs(SignedAngle(probe(centre), arrival));
    float b = std::fabs(SignedAngle(probe(-centre), arrival));
    if (std::fmin(b, kPi - b) >= std::fmin(a, kPi - a)) {
      positive = kPi - a < a;
    } else {
      centre = -centre;
      positive = kPi - b < b;
    }
  }
  ArcSegments segments;
  AddEndpointArc(&segments, arc, centre, positive, theta);
  segments.CommitTo(path, target);
}

void ZnGPathArcToTangent(ZnGPathRef path, ZnGPoint corner, ZnGPoint end, float radius) {
  kit::Path* target = FiniteBuildTarget(path, {corner.x, corner.y, end.x, end.y, radius});
  if (target == nullptr) return;
  Vec from = CurrentPoint(*target);
  Vec c = PointOf(corner);
  Vec e = PointOf(end);
  Vec a = from - c;
  Vec b = e - c;
  float omega = SignedAngle(a, b);
  float t = std::fabs(radius / std::tan(omega / 2));
  Vec first = t < Length(a) ? c + Normalise(a) * t : from;
  Vec second = t < Length(b) ? c + Normalise(b) * t : e;
  ZnGPathLineTo(path, first.x, first.y);
  ZnGPathArcTo(path, {radius, radius}, 0, false, omega < 0, {second.x, second.y});
  ZnGPathLineTo(path, e.x, e.y);
}
