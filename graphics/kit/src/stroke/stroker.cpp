// The stroker: each open contour becomes one closed outline (the offset
// line on one side, the end cap, the offset line on the other side back,
// the start cap), each closed contour two (the offset loops on either
// side, one reversed). Outer corners get the join; inner corners meet where
// the two offset lines cross, or, when they don't cross within both
// segments, run through the corner itself. Every outline is wound the same
// way, so overlaps add up under the non-zero rule.
#include <algorithm>
#include <cmath>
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

class Stroker {
 public:
  Stroker(const StrokeStyle& style, double tolerance, Path* out) : style_(style), half_(style.width / 2.0), out_(out) {
    // The angle each side of a polygon may span to follow a circle of this
    // radius within tolerance.
    double ratio = std::min(1.0, tolerance / std::max(half_, 1e-9));
    step_ = std::max(2 * std::acos(1 - ratio), 2 * kPi / 1024);
  }

  void Contour(const std::vector<Vec>& points, bool closed, bool has_segments) {
    size_t n = points.size();
    if (n == 1) {
      DotAt(points[0], has_segments);
      return;
    }
    if (closed) {
      outline_.clear();
      Side(points, true);
      size_t outer = outline_.size();
      std::vector<Vec> reversed(points.rbegin(), points.rend());
      Side(reversed, true);
      // The first loop decides the winding of both.
      Emit(0, outer, SignedArea(0, outer) < 0);
      Emit(outer, outline_.size(), SignedArea(0, outer) < 0);
      return;
    }
    outline_.clear();
    Side(points, false);
    Cap(points[n - 1], Unit(points[n - 1] - points[n - 2]));
    std::vector<Vec> reversed(points.rbegin(), points.rend());
    Side(reversed, false);
    Cap(points[0], Unit(points[0] - points[1]));
    Emit(0, outline_.size(), SignedArea(0, outline_.size()) < 0);
  }

 private:
  // The offset line on the left of points (perpendicular (-dy, dx)), from
  // the first point's offset to the last's, joins at the corners.
  void Side(const std::vector<Vec>& p, bool closed) {
    size_t n = p.size();
    size_t segments = closed ? n : n - 1;
    auto direction = [&](size_t i) { return Unit(p[(i + 1) % n] - p[i]); };
    auto offset = [&](size_t i) { return Perpendicular(direction(i)) * half_; };
    if (!closed) outline_.push_back(p[0] + offset(0));
    size_t first = closed ? 0 : 1;
    size_t last = closed ? n : n - 1;
    for (size_t j = first; j < last; ++j) {
      size_t before = (j + segments - 1) % segments;
      Corner(p[j], p[(j + n - 1) % n], p[(j + 1) % n], direction(before), direction(j % segments));
    }
    if (!closed) outline_.push_back(p[n - 1] + offset(n - 2));
  }

  void Corner(Vec q, Vec previous, Vec next, Vec d0, Vec d1) {
    Vec n0 = Perpendicular(d0) * half_, n1 = Perpendicular(d1) * half_;
    Vec a = q + n0, b = q + n1;
    double cross = Cross(d0, d1), dot = Dot(d0, d1);
    if (std::fabs(cross) < 1e-12 && dot > 0) {
      outline_.push_back(b);
      return;
    }
    if (cross > 0) {
      // The inside of the turn: where the offset lines meet, if they meet
      // along both segments.
      Vec from = previous + n0, to = next + n1;
      Vec r = a - from, s = to - b;
      double denominator = Cross(r, s);
      if (denominator != 0) {
        double t = Cross(b - from, s) / denominator;
        double u = Cross(b - from, r) / denominator;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
          outline_.push_back(from + r * t);
          return;
        }
      }
      outline_.push_back(a);
      outline_.push_back(q);
      outline_.push_back(b);
      return;
    }
    outline_.push_back(a);
    if (style_.join == Join::kRound) {
      Arc(q, a, std::atan2(cross, dot));
    } else if (style_.join == Join::kMiter) {
      // The miter's length over the width is 1 / sin(half the angle
      // between the segments).
      double sine = std::sqrt(std::max(0.0, (1 + dot) / 2));
      if (sine > 0 && 1 / sine <= style_.miter_limit) outline_.push_back(q + Unit(n0 + n1) * (half_ / sine));
    }
    outline_.push_back(b);
  }

  // Points strictly between the start and the end of an arc round centre.
  void Arc(Vec centre, Vec start, double sweep) {
    double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    int sides = int(std::clamp(std::ceil(std::fabs(sweep) / step_), 1.0, 1024.0));
    for (int i = 1; i < sides; ++i) {
      double angle = a0 + sweep * i / sides;
      outline_.push_back({centre.x + half_ * std::cos(angle), centre.y + half_ * std::sin(angle)});
    }
  }

  // From the left offset of the end to the right one, past the end.
  void Cap(Vec end, Vec outward) {
    Vec n = Perpendicular(outward) * half_;
    if (style_.cap == Cap::kSquare) {
      outline_.push_back(end + n + outward * half_);
      outline_.push_back(end - n + outward * half_);
    } else if (style_.cap == Cap::kRound) {
      Arc(end, end + n, -kPi);
    }
  }

  void DotAt(Vec at, bool has_segments) {
    // A segment of length 0 leaves a dot where its caps would be.
    if (!has_segments || style_.cap == Cap::kButt) return;
    outline_.clear();
    if (style_.cap == Cap::kRound) {
      outline_.push_back({at.x + half_, at.y});
      Arc(at, {at.x + half_, at.y}, 2 * kPi);
    } else {
      double h = half_;
      outline_ = {at + Vec{-h, -h}, at + Vec{h, -h}, at + Vec{h, h}, at + Vec{-h, h}};
    }
    Emit(0, outline_.size(), SignedArea(0, outline_.size()) < 0);
  }

  double SignedArea(size_t begin, size_t end) const {
    double area = 0;
    for (size_t i = begin; i < end; ++i) area += Cross(outline_[i], outline_[i + 1 < end ? i + 1 : begin]);
    return area;
  }

  void Emit(size_t begin, size_t end, bool reverse) {
    for (size_t k = 0; k < end - begin; ++k) {
      const Vec& v = outline_[reverse ? end - 1 - k : begin + k];
      Point p = {float(v.x), float(v.y)};
      if (!(k == 0 ? out_->MoveTo(p) : out_->LineTo(p))) throw std::bad_alloc();
    }
    if (end > begin && !out_->Close()) throw std::bad_alloc();
  }

  StrokeStyle style_;
  double half_;
  double step_;
  Path* out_;
  std::vector<Vec> outline_;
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
    Stroker stroker(style, tolerance, r_outline);
    std::vector<Vec> points;
    for (const Polylines::Contour& c : lines.contours) {
      points.clear();
      for (size_t i = 0; i < c.count; ++i) {
        Point p = lines.points[c.first + i];
        Vec v = {p.x, p.y};
        if (points.empty() || v.x != points.back().x || v.y != points.back().y) points.push_back(v);
      }
      bool closed = c.closed && points.size() > 2;
      if (c.closed && points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y) {
        points.pop_back();
      }
      if (points.empty()) continue;
      stroker.Contour(points, closed && points.size() > 2, c.has_segments);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
