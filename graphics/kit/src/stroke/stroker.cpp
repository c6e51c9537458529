#include <cmath>
#include <algorithm>
#include <new>
#include <vector>

#include "kit/stroke.h"
#include "raster/flatten.h"

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec Perpendicular(Vec a) { return {-a.y, a.x}; }
Vec Unit(Vec a) {
  double length = std::sqrt(Dot(a, a));
  return {a.x / length, a.y / length};
}

class Outline {
 public:
  Outline(Path* out, double half_width, double tolerance) : out_(out), half_(half_width) {
    // The angle each side of a polygon may span to follow a circle of this
    // radius within tolerance.
    double ratio = std::min(1.0, tolerance / std::max(half_width, 1e-9));
    step_ = std::max(2 * std::acos(1 - ratio), 2 * kPi / 1024);
  }

  // A closed polygon wound positively.
  void Polygon(const Vec* points, int count) {
    double area = 0;
    for (int i = 0; i < count; ++i) area += Cross(points[i], points[(i + 1) % count]);
    if (area == 0) return;
    bool reverse = area < 0;
    for (int i = 0; i < count; ++i) {
      const Vec& p = points[reverse ? count - 1 - i : i];
      Point q = {float(p.x), float(p.y)};
      if (!(i == 0 ? out_->MoveTo(q) : out_->LineTo(q))) throw std::bad_alloc();
    }
    if (!out_->Close()) throw std::bad_alloc();
  }

  void Disc(Vec centre) { Pie(centre, 0, 2 * kPi, false); }

  // The slice of the pen's disc from angle start through sweep (both in
  // radians), with the centre as a corner unless it is the whole disc.
  void Pie(Vec centre, double start, double sweep, bool with_centre) {
    int sides = int(std::clamp(std::ceil(std::fabs(sweep) / step_), 1.0, 1024.0));
    std::vector<Vec>& points = scratch_;
    points.clear();
    if (with_centre) points.push_back(centre);
    int count = with_centre ? sides + 1 : sides;
    for (int i = 0; i < count; ++i) {
      double angle = start + sweep * i / sides;
      points.push_back({centre.x + half_ * std::cos(angle), centre.y + half_ * std::sin(angle)});
    }
    if (points.size() >= 3) Polygon(points.data(), int(points.size()));
  }

  void Segment(Vec a, Vec b) {
    Vec n = Perpendicular(Unit(b - a)) * half_;
    Vec quad[4] = {a + n, b + n, b - n, a - n};
    Polygon(quad, 4);
  }

  void JoinAt(Vec v, Vec u0, Vec u1, const StrokeStyle& style) {
    double cross = Cross(u0, u1), dot = Dot(u0, u1);
    if (std::fabs(cross) < 1e-12 && dot > 0) return;  // straight on
    double side = cross > 0 ? -1 : 1;
    Vec o0 = v + Perpendicular(u0) * (half_ * side);
    Vec o1 = v + Perpendicular(u1) * (half_ * side);
    if (style.join == Join::kRound) {
      // The slice of the disc between the two outer corners.
      double a0 = std::atan2(o0.y - v.y, o0.x - v.x);
      double turn = std::atan2(cross, dot);
      Pie(v, a0, turn, true);
      return;
    }
    if (style.join == Join::kMiter) {
      // The miter's length over the width is 1 / sin(half the angle between
      // the segments).
      double sine = std::sqrt(std::max(0.0, (1 + dot) / 2));
      if (sine > 0 && 1 / sine <= style.miter_limit) {
        Vec tip = v + Unit((o0 - v) + (o1 - v)) * (half_ / sine);
        Vec wedge[4] = {v, o0, tip, o1};
        Polygon(wedge, 4);
        return;
      }
    }
    Vec wedge[3] = {v, o0, o1};
    Polygon(wedge, 3);
  }

  void CapAt(Vec end, Vec outward, Cap cap) {
    if (cap == Cap::kRound) {
      // Half the disc, beyond the end.
      Vec n = Perpendicular(outward);
      Pie(end, std::atan2(n.y, n.x), -kPi, true);
    } else if (cap == Cap::kSquare) {
      Vec n = Perpendicular(outward) * half_;
      Vec far = outward * half_;
      Vec square[4] = {end + n, end + n + far, end - n + far, end - n};
      Polygon(square, 4);
    }
  }

 private:
  Path* out_;
  double half_;
  double step_;
  std::vector<Vec> scratch_;
};

}  // namespace

bool StrokePath(const Path& path, const StrokeStyle& style, float tolerance, Path* r_outline) {
  r_outline->Reset();
  r_outline->SetFillRule(FillRule::kWinding);
  if (!(style.width > 0)) return true;
  try {
    Polylines lines;
    FlattenPath(path, nullptr, tolerance, false, &lines);
    if (!lines.finite) return true;
    Outline outline(r_outline, double(style.width) / 2, tolerance);
    std::vector<Vec> points;
    for (const Polylines::Contour& c : lines.contours) {
      points.clear();
      for (size_t i = 0; i < c.count; ++i) {
        Point p = lines.points[c.first + i];
        Vec v = {p.x, p.y};
        if (points.empty() || v.x != points.back().x || v.y != points.back().y) points.push_back(v);
      }
      bool closed = c.closed;
      if (closed && points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y) {
        points.pop_back();
      }
      size_t n = points.size();
      if (n == 1) {
        // A segment of length 0 leaves a dot where its caps would be.
        if (c.has_segments && style.cap != Cap::kButt) {
          if (style.cap == Cap::kRound) {
            outline.Disc(points[0]);
          } else {
            double h = double(style.width) / 2;
            Vec square[4] = {points[0] + Vec{-h, -h}, points[0] + Vec{h, -h}, points[0] + Vec{h, h},
                             points[0] + Vec{-h, h}};
            outline.Polygon(square, 4);
          }
        }
        continue;
      }
      size_t segments = closed ? n : n - 1;
      for (size_t i = 0; i < segments; ++i) outline.Segment(points[i], points[(i + 1) % n]);
      auto direction = [&](size_t i) { return Unit(points[(i + 1) % n] - points[i]); };
      size_t first_join = closed ? 0 : 1;
      size_t end_join = closed ? n : n - 1;
      for (size_t i = first_join; i < end_join; ++i) {
        size_t before = (i + n - 1) % n;
        outline.JoinAt(points[i], direction(before), direction(i), style);
      }
      if (!closed) {
        outline.CapAt(points[0], direction(0) * -1, style.cap);
        outline.CapAt(points[n - 1], direction(n - 2), style.cap);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
