// The scan converter of FillPath (see kit/scan.h for the sampling rules).
//
// Edges are kept as straight lines in device space. A sample row g (of R
// per pixel: 1 without anti-aliasing, 15 with) sits at y = (g + 0.5) / R; an
// edge covers the sample rows between its ends by a half-open rule, and its
// crossing x is worked out afresh for each row from the edge's own ends, so
// no error builds up along it and a row's samples do not depend on where the
// drawing started.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "kit/scan.h"
#include "raster/flatten.h"

namespace kit {

namespace {

constexpr int kSubRows = 15;
constexpr int32_t kFullCoverage = kSubRows * 256;

struct Edge {
  int64_t top;     // first sample row covered
  int64_t bottom;  // first sample row not covered
  double x0, y0, dxdy;
  int winding;
};

struct Crossing {
  int64_t x;  // 1/256 pixel with anti-aliasing, else a pixel column
  int winding;
};

// The sample row at or below y: without anti-aliasing the first pixel row
// whose centre is at or below y; with it y in 24.8 fixed point, scaled to
// fifteenths and rounded (halves up).
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int64_t SampleRow(double y, bool antialias) {
  if (!antialias) return int64_t(std::ceil(y - 0.5));
  int64_t fixed = std::llround(y * 256);
  int64_t scaled = fixed * kSubRows + 128;
  return FloorDiv(scaled, 256);
}

class ScanConverter {
 public:
  ScanConverter(bool antialias, bool even_odd, const Clip& clip, SpanSink* sink)
      : antialias_(antialias), even_odd_(even_odd), clip_bounds_(clip.Bounds()), sink_(clip, sink) {}

  void AddLine(Point a, Point b) {
    int winding = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      winding = -1;
    }
    int64_t top = SampleRow(a.y, antialias_);
    int64_t bottom = SampleRow(b.y, antialias_);
    if (top >= bottom) return;
    double dxdy = (double(b.x) - a.x) / (double(b.y) - a.y);
    edges_.push_back({top, bottom, a.x, a.y, dxdy, winding});
  }

  void Run();

 private:
  double SampleY(int64_t row) const { return (double(row) + 0.5) / (antialias_ ? kSubRows : 1); }
  void CollectCrossings(int64_t row);
  void FillSampleRow(int64_t row);
  void AccumulateInterval(int64_t a, int64_t b);
  void FlushPixelRow(int32_t y);

  bool antialias_;
  bool even_odd_;
  IRect clip_bounds_;
  ClippingSink sink_;
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  std::vector<Crossing> crossings_;
  // Anti-aliasing: per pixel of the clip's width, coverage of partly covered
  // cells and the steps of whole-pixel runs, both in 1/256 x 1/15 units.
  std::vector<int32_t> cells_;
  std::vector<int32_t> runs_;
  std::vector<uint8_t> coverage_;
  int64_t touched_left_ = 0, touched_right_ = -1;
};

void ScanConverter::CollectCrossings(int64_t row) {
  crossings_.clear();
  double y = SampleY(row);
  int64_t left = int64_t(clip_bounds_.left), right = int64_t(clip_bounds_.right);
  for (const Edge* e : active_) {
    if (row < e->top || row >= e->bottom) continue;
    double x = e->x0 + (y - e->y0) * e->dxdy;
    int64_t cx;
    if (antialias_) {
      cx = std::clamp<int64_t>(std::llround(x * 256), left * 256, right * 256);
    } else {
      cx = std::clamp<int64_t>(int64_t(std::ceil(x - 0.5)), left, right);
    }
    crossings_.push_back({cx, e->winding});
  }
  // Nearly sorted from one row to the next: insertion sort.
  for (size_t i = 1; i < crossings_.size(); ++i) {
    Crossing c = crossings_[i];
    size_t j = i;
    while (j > 0 && crossings_[j - 1].x > c.x) {
      crossings_[j] = crossings_[j - 1];
      --j;
    }
    crossings_[j] = c;
  }
}

void ScanConverter::AccumulateInterval(int64_t a, int64_t b) {
  if (a >= b) return;
  int64_t origin = int64_t(clip_bounds_.left) * 256;
  a -= origin;
  b -= origin;
  int64_t ia = a >> 8, ib = b >> 8;
  int32_t fa = int32_t(a & 255), fb = int32_t(b & 255);
  if (ia == ib) {
    cells_[ia] += fb - fa;
  } else {
    cells_[ia] += 256 - fa;
    runs_[ia + 1] += 256;
    runs_[ib] -= 256;
    cells_[ib] += fb;
  }
  touched_left_ = std::min(touched_left_, ia);
  touched_right_ = std::max(touched_right_, ib);
}

void ScanConverter::FillSampleRow(int64_t row) {
  CollectCrossings(row);
  int winding = 0;
  int64_t pending_start = 0, pending_end = -1;
  bool pending = false;
  for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
    winding += crossings_[i].winding;
    bool inside = even_odd_ ? (winding & 1) != 0 : winding != 0;
    int64_t a = crossings_[i].x, b = crossings_[i + 1].x;
    if (!inside || a >= b) continue;
    if (antialias_) {
      AccumulateInterval(a, b);
      continue;
    }
    // Pixel spans in increasing order; touching ones go out as one.
    if (pending && a <= pending_end) {
      pending_end = std::max(pending_end, b);
      continue;
    }
    if (pending) sink_.BlitSolid(int32_t(pending_start), int32_t(row), int32_t(pending_end - pending_start));
    pending = true;
    pending_start = a;
    pending_end = b;
  }
  if (pending) sink_.BlitSolid(int32_t(pending_start), int32_t(row), int32_t(pending_end - pending_start));
}

void ScanConverter::FlushPixelRow(int32_t y) {
  if (touched_right_ < touched_left_) return;
  int64_t end = std::min<int64_t>(touched_right_, int64_t(cells_.size()) - 2);
  int32_t run = 0;
  int64_t span_start = -1;  // start of a partly covered stretch
  int64_t solid_start = -1;
  int32_t left = clip_bounds_.left;
  auto flush_partial = [&](int64_t stop) {
    if (span_start >= 0) {
      sink_.BlitCoverage(left + int32_t(span_start), y, int32_t(stop - span_start), &coverage_[span_start]);
      span_start = -1;
    }
  };
  auto flush_solid = [&](int64_t stop) {
    if (solid_start >= 0) {
      sink_.BlitSolid(left + int32_t(solid_start), y, int32_t(stop - solid_start));
      solid_start = -1;
    }
  };
  for (int64_t x = touched_left_; x <= end; ++x) {
    run += runs_[x];
    int32_t c = cells_[x] + run;
    cells_[x] = 0;
    runs_[x] = 0;
    if (c >= kFullCoverage) {
      flush_partial(x);
      if (solid_start < 0) solid_start = x;
    } else if (c <= 0) {
      flush_partial(x);
      flush_solid(x);
    } else {
      flush_solid(x);
      coverage_[x] = uint8_t((c * 255 + kFullCoverage / 2) / kFullCoverage);
      if (span_start < 0) span_start = x;
    }
  }
  flush_partial(end + 1);
  flush_solid(end + 1);
  for (int64_t x = end + 1; x < int64_t(runs_.size()); ++x) {
    if (runs_[x] == 0 && cells_[x] == 0) break;
    runs_[x] = 0;
    cells_[x] = 0;
  }
  touched_left_ = std::numeric_limits<int64_t>::max();
  touched_right_ = -1;
}

void ScanConverter::Run() {
  if (edges_.empty() || clip_bounds_.IsEmpty()) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  int64_t per_pixel = antialias_ ? kSubRows : 1;
  int64_t first = std::max<int64_t>(edges_.front().top, int64_t(clip_bounds_.top) * per_pixel);
  int64_t last = std::numeric_limits<int64_t>::min();
  for (const Edge& e : edges_) last = std::max(last, e.bottom);
  last = std::min<int64_t>(last, int64_t(clip_bounds_.bottom) * per_pixel);
  if (antialias_) {
    size_t width = size_t(int64_t(clip_bounds_.right) - clip_bounds_.left);
    cells_.assign(width + 2, 0);
    runs_.assign(width + 2, 0);
    coverage_.assign(width + 2, 0);
    touched_left_ = std::numeric_limits<int64_t>::max();
    touched_right_ = -1;
  }
  int64_t pixel_row = FloorDiv(first, per_pixel);
  size_t next = 0;
  for (int64_t row = first; row < last; ++row) {
    if (antialias_ && FloorDiv(row, kSubRows) != pixel_row) {
      FlushPixelRow(int32_t(pixel_row));
      pixel_row = FloorDiv(row, kSubRows);
    }
    // Edges that begin by this row join; those that ended leave.
    while (next < edges_.size() && edges_[next].top <= row) active_.push_back(&edges_[next++]);
    active_.erase(std::remove_if(active_.begin(), active_.end(), [row](const Edge* e) { return e->bottom <= row; }),
                  active_.end());
    if (active_.empty()) {
      if (next >= edges_.size()) break;
      // Nothing until the next edge begins.
      row = edges_[next].top - 1;
      continue;
    }
    FillSampleRow(row);
  }
  if (antialias_) FlushPixelRow(int32_t(pixel_row));
}

}  // namespace

bool FillPath(const Path& path, const Matrix& matrix, bool antialias, const Clip& clip, SpanSink* sink) {
  try {
    Polylines lines;
    FlattenPath(path, &matrix, kDeviceTolerance, true, &lines);
    if (!lines.finite || clip.IsEmpty()) return true;
    ScanConverter converter(antialias, path.GetFillRule() == FillRule::kEvenOdd, clip, sink);
    for (const Polylines::Contour& c : lines.contours) {
      const Point* p = &lines.points[c.first];
      for (size_t i = 0; i + 1 < c.count; ++i) converter.AddLine(p[i], p[i + 1]);
      if (c.count > 1) converter.AddLine(p[c.count - 1], p[0]);
    }
    converter.Run();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
