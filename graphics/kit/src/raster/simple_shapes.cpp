// Rectangles and hairlines: shapes the scan converter need not see.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "kit/fast_paths.h"
#include "kit/scan.h"
#include "raster/fixed_point.h"
#include "raster/flatten.h"

namespace kit {

namespace {

int64_t ToFixed(float v) { return RoundToInt64(double(std::clamp(v, -kLargestCoordinate, kLargestCoordinate)) * 256); }

// The first pixel whose centre is at or after v.
int64_t CentreIndex(float v) {
  return int64_t(std::ceil(double(std::clamp(v, -kLargestCoordinate, kLargestCoordinate)) - 0.5));
}

// Coverage in 1/256 of the pixel at index i by the fixed-point span [a, b).
int32_t Overlap(int64_t a, int64_t b, int64_t i) {
  int64_t lo = std::max(a, i * 256), hi = std::min(b, i * 256 + 256);
  return hi > lo ? int32_t(hi - lo) : 0;
}

// Rectangles up to this many pixels across go out a row at a time.
constexpr size_t kNarrowRect = 64;

int64_t FloorPixel(int64_t fixed) { return fixed >= 0 ? fixed >> 8 : -((-fixed + 255) >> 8); }

}  // namespace

void FillRect(const Rect& rect, bool antialias, const Clip& clip, SpanSink* sink) {
  IRect bounds = clip.Bounds();
  if (bounds.IsEmpty() || !(rect.left < rect.right) || !(rect.top < rect.bottom)) return;
  ClippingSink clipping(clip, sink);
  // Every span below stays inside the clip's bounds: a clip of one
  // rectangle need not look at them.
  bool plain_clip = FastPathsEnabled() && clip.mask == nullptr && clip.region.IsRect();
  SpanSink& clipped = plain_clip ? *sink : clipping;
  if (!antialias) {
    int64_t left = std::max<int64_t>(CentreIndex(rect.left), bounds.left);
    int64_t right = std::min<int64_t>(CentreIndex(rect.right), bounds.right);
    int64_t top = std::max<int64_t>(CentreIndex(rect.top), bounds.top);
    int64_t bottom = std::min<int64_t>(CentreIndex(rect.bottom), bounds.bottom);
    if (left >= right) return;
    if (top < bottom) clipped.WillBlit({int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
    for (int64_t y = top; y < bottom; ++y) clipped.BlitSolid(int32_t(left), int32_t(y), int32_t(right - left));
    return;
  }
  // Each pixel's share of the area, from the edges in 24.8 fixed point.
  int64_t l = ToFixed(rect.left), r = ToFixed(rect.right), t = ToFixed(rect.top), b = ToFixed(rect.bottom);
  int64_t first_x = std::max<int64_t>(FloorPixel(l), bounds.left);
  int64_t last_x = std::min<int64_t>(FloorPixel(r - 1), int64_t(bounds.right) - 1);
  int64_t first_y = std::max<int64_t>(FloorPixel(t), bounds.top);
  int64_t last_y = std::min<int64_t>(FloorPixel(b - 1), int64_t(bounds.bottom) - 1);
  if (first_x > last_x || first_y > last_y) return;
  clipped.WillBlit({int32_t(first_x), int32_t(first_y), int32_t(last_x + 1), int32_t(last_y + 1)});
  thread_local std::vector<uint8_t> row;
  size_t width = size_t(last_x - first_x + 1);
  if (row.size() < width) row.resize(width);
  if (FastPathsEnabled() && width <= kNarrowRect) {
    // A narrow rectangle: each row in one span, its columns' shares worked
    // out once (a share of the whole pixel comes to 255, so the fully
    // covered pixels blend as a solid span's would).
    thread_local std::vector<int32_t> columns;
    if (columns.size() < width) columns.resize(width);
    for (size_t i = 0; i < width; ++i) columns[i] = Overlap(l, r, first_x + int64_t(i));
    for (int64_t y = first_y; y <= last_y; ++y) {
      int64_t cy = Overlap(t, b, y);
      for (size_t i = 0; i < width; ++i) row[i] = uint8_t((columns[i] * cy * 255 + 32768) >> 16);
      clipped.BlitCoverage(int32_t(first_x), int32_t(y), int32_t(width), row.data());
    }
    return;
  }
  for (int64_t y = first_y; y <= last_y; ++y) {
    int32_t cy = Overlap(t, b, y);
    bool solid_row = cy == 256;
    int64_t x = first_x;
    while (x <= last_x) {
      int32_t cx = Overlap(l, r, x);
      if (solid_row && cx == 256) {
        int64_t run_end = x;
        while (run_end + 1 <= last_x && Overlap(l, r, run_end + 1) == 256) ++run_end;
        clipped.BlitSolid(int32_t(x), int32_t(y), int32_t(run_end - x + 1));
        x = run_end + 1;
        continue;
      }
      // A stretch of partly covered pixels.
      int64_t start = x;
      size_t n = 0;
      while (x <= last_x) {
        int32_t c = Overlap(l, r, x);
        if (solid_row && c == 256) break;
        row[n++] = uint8_t((int64_t(c) * cy * 255 + 32768) >> 16);
        ++x;
      }
      clipped.BlitCoverage(int32_t(start), int32_t(y), int32_t(n), row.data());
    }
  }
}

namespace {

// Gathers the single pixels of hairlines into horizontal runs.
class RunGatherer {
 public:
  explicit RunGatherer(SpanSink* sink) : sink_(sink) {}
  ~RunGatherer() { Flush(); }
  void Plot(int64_t x, int64_t y) {
    if (count_ > 0 && y == y_ && x == x_ + count_) {
      ++count_;
      return;
    }
    Flush();
    x_ = x;
    y_ = y;
    count_ = 1;
  }
  void Flush() {
    if (count_ > 0) sink_->BlitSolid(int32_t(x_), int32_t(y_), int32_t(count_));
    count_ = 0;
  }

 private:
  SpanSink* sink_;
  int64_t x_ = 0, y_ = 0, count_ = 0;
};

// One segment: along the major axis the pixels whose centres lie from a
// (included) to b (excluded); across it the pixel holding the line there.
void Hairline(Point a, Point b, const IRect& bounds, RunGatherer* out) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  bool x_major = std::fabs(dx) >= std::fabs(dy);
  double a_major = x_major ? a.x : a.y, b_major = x_major ? b.x : b.y;
  double a_minor = x_major ? a.y : a.x;
  double slope = x_major ? (dx != 0 ? dy / dx : 0) : (dy != 0 ? dx / dy : 0);
  int64_t low = x_major ? bounds.left : bounds.top, high = x_major ? bounds.right : bounds.bottom;
  int64_t minor_low = x_major ? bounds.top : bounds.left, minor_high = x_major ? bounds.bottom : bounds.right;
  int64_t first, last;  // inclusive, in the direction of travel
  int step;
  if (b_major > a_major) {
    first = int64_t(std::ceil(a_major - 0.5));
    last = int64_t(std::ceil(b_major - 0.5)) - 1;
    first = std::max(first, low);
    last = std::min(last, high - 1);
    step = 1;
  } else if (b_major < a_major) {
    first = int64_t(std::floor(a_major - 0.5));
    last = int64_t(std::floor(b_major - 0.5)) + 1;
    first = std::min(first, high - 1);
    last = std::max(last, low);
    step = -1;
  } else {
    return;
  }
  for (int64_t i = first; step > 0 ? i <= last : i >= last; i += step) {
    double centre = double(i) + 0.5;
    int64_t minor = int64_t(std::floor(a_minor + (centre - a_major) * slope));
    if (minor < minor_low || minor >= minor_high) continue;
    if (x_major) {
      out->Plot(i, minor);
    } else {
      out->Plot(minor, i);
    }
  }
}

}  // namespace

bool HairlinePath(const Path& path, const Matrix& matrix, const Clip& clip, SpanSink* sink) {
  try {
    Polylines lines;
    FlattenPath(path, &matrix, kDeviceTolerance, true, &lines);
    if (!lines.finite || clip.IsEmpty()) return true;
    IRect bounds = clip.Bounds();
    ClippingSink clipped(clip, sink);
    RunGatherer runs(&clipped);
    for (const Polylines::Contour& c : lines.contours) {
      const Point* p = &lines.points[c.first];
      for (size_t i = 0; i + 1 < c.count; ++i) Hairline(p[i], p[i + 1], bounds, &runs);
      if (c.closed && c.count > 1) Hairline(p[c.count - 1], p[0], bounds, &runs);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
