/*
 * Turns a path into polylines in one walk over its verbs. Points are mapped first and curves cut
 * afterwards, so the tolerance counts in the mapped space. CurvePieces sets the number of pieces
 * from how far the control points bend, and contours record index ranges in the shared point list.
 */
#include "raster/flatten.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

float Clamp(float v) { return std::clamp(v, -kLargestCoordinate, kLargestCoordinate); }

float Hypot(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

int CurvePieces(float second_difference, float tolerance, bool cubic) {
  // A curve's distance from its chords, cut into n equal steps of t, is at
  // most M / (8 n^2) with M its largest second derivative: 2 d for a
  // quadratic and 6 d for a cubic, d the largest second difference.
  float m = (cubic ? 6.0f : 2.0f) * second_difference;
  // A quadratic with d = 4 at a tolerance of 1/512 has m = 8, so n is sqrt(512) = 22.6, rounded up
  // to 23.
  float n = std::ceil(std::sqrt(m / (8.0f * tolerance)));
  // Negated so that NaN, like a straight curve's 0, yields one piece. The limit below applies
  // before the conversion, so an infinite n becomes 4096.
  if (!(n >= 1)) return 1;
  return int(std::min(n, 4096.0f));
}

void FlattenPath(const Path& path, const Matrix* matrix, float tolerance, bool clamp, Polylines* r_lines) {
  r_lines->Clear();
  std::vector<Point>& out = r_lines->points;
  Polylines::Contour* contour = nullptr;
  // A point that is not finite is replaced by the origin and the walk goes on; callers have to
  // look at finite before using the lines.
  auto map = [&](Point p) {
    if (matrix != nullptr) p = matrix->MapPoint(p);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      r_lines->finite = false;
      return Point{0, 0};
    }
    return clamp ? Point{Clamp(p.x), Clamp(p.y)} : p;
  };
  // Needs a current contour, which Path ensures by putting a move before the first segment and
  // after each close.
  auto add = [&](Point p) {
    out.push_back(p);
    contour->count += 1;
    contour->has_segments = true;
  };
  Point last = {0, 0};
  size_t point = 0;
  for (size_t v = 0; v < path.CountVerbs(); ++v) {
    Verb verb = path.VerbAt(v);
    switch (verb) {
      case Verb::kMove:
        last = map(path.PointAt(point++));
        r_lines->contours.push_back({out.size(), 1, false, false});
        // Taken afresh after each push_back, as growth may move the contours and leave the old
        // pointer dangling.
        contour = &r_lines->contours.back();
        out.push_back(last);
        break;
      case Verb::kLine:
        last = map(path.PointAt(point++));
        add(last);
        break;
      case Verb::kQuad: {
        Point c = map(path.PointAt(point));
        Point e = map(path.PointAt(point + 1));
        point += 2;
        float d = Hypot(last.x - 2 * c.x + e.x, last.y - 2 * c.y + e.y);
        int pieces = CurvePieces(d, tolerance, false);
        for (int i = 1; i < pieces; ++i) {
          float t = float(i) / pieces, u = 1 - t;
          add({u * u * last.x + 2 * u * t * c.x + t * t * e.x, u * u * last.y + 2 * u * t * c.y + t * t * e.y});
        }
        // The end is added as it is rather than computed at t = 1, so the next segment starts at
        // exactly this point.
        add(e);
        last = e;
        break;
      }
      case Verb::kCubic: {
        Point c1 = map(path.PointAt(point));
        Point c2 = map(path.PointAt(point + 1));
        Point e = map(path.PointAt(point + 2));
        point += 3;
        // The second derivative of a cubic runs linearly between its two end values, so the larger
        // second difference bounds it.
        float d = std::max(Hypot(last.x - 2 * c1.x + c2.x, last.y - 2 * c1.y + c2.y),
                           Hypot(c1.x - 2 * c2.x + e.x, c1.y - 2 * c2.y + e.y));
        int pieces = CurvePieces(d, tolerance, true);
        for (int i = 1; i < pieces; ++i) {
          float t = float(i) / pieces, u = 1 - t;
          float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, dd = t * t * t;
          add({a * last.x + b * c1.x + cc * c2.x + dd * e.x, a * last.y + b * c1.y + cc * c2.y + dd * e.y});
        }
        add(e);
        last = e;
        break;
      }
      case Verb::kClose:
        if (contour != nullptr) {
          contour->closed = true;
          contour->has_segments = true;
          // A close adds no point; the closing side is only marked, and the pen returns to the
          // contour's first point.
          last = out[contour->first];
        }
        break;
      case Verb::kDone:
        break;
    }
  }
}

}  // namespace kit
