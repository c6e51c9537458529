// Scan conversion of a path into a region: a pixel belongs to the region
// when its centre lies inside the path under the path's fill rule. Edges
// are taken half-open in y (a centre on an edge's top row counts, on its
// bottom row not) and spans half-open in x, so that two shapes sharing an
// edge never both claim, nor both miss, a pixel on it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "kit/region.h"
#include "region_builder.h"

namespace kit {

namespace {

struct Edge {
  double x0, y0, x1, y1;
  int winding;  // +1 downwards, -1 upwards
};

struct Crossing {
  double x;
  int winding;
};

void AddEdge(Point a, Point b, std::vector<Edge>* edges) {
  if (a.y == b.y) return;
  if (a.y < b.y) {
    edges->push_back({a.x, a.y, b.x, b.y, 1});
  } else {
    edges->push_back({b.x, b.y, a.x, a.y, -1});
  }
}

// Number of straight pieces for a curve whose control polygon is so long.
int PiecesFor(double length) { return static_cast<int>(std::clamp(std::ceil(std::sqrt(length)), 1.0, 100.0)); }

double Distance(Point a, Point b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

Point Lerp(Point a, Point b, double t) { return {float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t)}; }

// The path's outline as straight edges, every contour closed.
bool Flatten(const Path& path, std::vector<Edge>* edges) {
  Path::Iterator iterator(path);
  Point points[3];
  bool closing = false;
  Point start = {0, 0}, last = {0, 0};
  bool open = false;
  for (Verb verb = iterator.Next(points, &closing); verb != Verb::kDone; verb = iterator.Next(points, &closing)) {
    for (int i = 0; i < 3; ++i) {
      if ((verb == Verb::kMove || verb == Verb::kLine) && i > 0) break;
      if (verb == Verb::kQuad && i > 1) break;
      if (verb == Verb::kClose) break;
      if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    }
    switch (verb) {
      case Verb::kMove:
        if (open) AddEdge(last, start, edges);
        start = last = points[0];
        open = true;
        break;
      case Verb::kLine:
        AddEdge(last, points[0], edges);
        last = points[0];
        break;
      case Verb::kQuad: {
        int pieces = PiecesFor(Distance(last, points[0]) + Distance(points[0], points[1]));
        Point from = last;
        for (int i = 1; i <= pieces; ++i) {
          double t = double(i) / pieces;
          Point to = Lerp(Lerp(last, points[0], t), Lerp(points[0], points[1], t), t);
          if (i == pieces) to = points[1];
          AddEdge(from, to, edges);
          from = to;
        }
        last = points[1];
        break;
      }
      case Verb::kCubic: {
        int pieces = PiecesFor(Distance(last, points[0]) + Distance(points[0], points[1]) +
                               Distance(points[1], points[2]));
        Point from = last;
        for (int i = 1; i <= pieces; ++i) {
          double t = double(i) / pieces;
          Point ab = Lerp(last, points[0], t), bc = Lerp(points[0], points[1], t), cd = Lerp(points[1], points[2], t);
          Point to = Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t);
          if (i == pieces) to = points[2];
          AddEdge(from, to, edges);
          from = to;
        }
        last = points[2];
        break;
      }
      case Verb::kClose:
        AddEdge(last, start, edges);
        last = start;
        open = false;
        break;
      case Verb::kDone:
        break;
    }
  }
  if (open) AddEdge(last, start, edges);
  return true;
}

// The first pixel column whose centre is at or right of x, clamped to the clip.
int32_t ColumnAt(double x, const IRect& clip) {
  double column = std::ceil(x - 0.5);
  return static_cast<int32_t>(std::clamp(column, double(clip.left), double(clip.right)));
}

}  // namespace

bool Region::SetPath(const Path& path, const IRect& clip) {
  try {
    std::vector<Edge> edges;
    if (!Flatten(path, &edges)) return false;
    RegionBuilder builder;
    if (!edges.empty() && !clip.IsEmpty()) {
      Rect bounds = path.Bounds();
      int64_t first_row = std::max<int64_t>(clip.top, static_cast<int64_t>(std::floor(std::max<double>(bounds.top, clip.top))));
      int64_t end_row = std::min<int64_t>(clip.bottom, static_cast<int64_t>(std::ceil(std::min<double>(bounds.bottom, clip.bottom))));
      std::vector<Crossing> crossings;
      std::vector<int32_t> spans;
      for (int64_t row = first_row; row < end_row; ++row) {
        double centre = double(row) + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
          if (centre < e.y0 || centre >= e.y1) continue;
          double x = e.x0 + (centre - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
          crossings.push_back({x, e.winding});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        spans.clear();
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
          winding += crossings[i].winding;
          bool inside = path.GetFillRule() == FillRule::kEvenOdd ? (winding & 1) != 0 : winding != 0;
          if (!inside) continue;
          int32_t left = ColumnAt(crossings[i].x, clip);
          int32_t right = ColumnAt(crossings[i + 1].x, clip);
          if (left >= right) continue;
          if (!spans.empty() && spans.back() >= left) {
            spans.back() = std::max(spans.back(), right);
          } else {
            spans.push_back(left);
            spans.push_back(right);
          }
        }
        builder.AddBand(static_cast<int32_t>(row), static_cast<int32_t>(row + 1), spans);
      }
    }
    builder.MoveInto(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
