// The scan converters of FillPath (see kit/scan.h for the rules).
//
// Edges are straight lines in device space; every quantity a pixel's
// coverage depends on is worked out from the edge's own ends and absolute
// positions (never stepped along from where a row or span began), so the
// result does not depend on where the drawing starts or how it is clipped.
#include <algorithm>
#include <cmath>
#include <climits>
#include <limits>
#include <new>

#include "kit/scan.h"
#include "raster/fixed_point.h"
#include "raster/flatten.h"

namespace kit {

namespace {

// The ends come from float points and stay floats, so that an edge and
// what the converters ask of it at each cut fill one cache line.
struct alignas(64) Edge {
  float x0, y0, x1, y1;  // y0 < y1
  double dxdy;
  int winding;  // +1 downwards, -1 upwards
  int64_t top, bottom;  // with anti-aliasing: the ends in 1/3840 pixel
  // The last x worked out, in 1/256 pixel, and at which y: rows are cut
  // top to bottom, so each cut's x serves the piece below it too.
  mutable int64_t cached_y = INT64_MIN;
  mutable int64_t cached_x = 0;
  double XAt(double y) const { return double(x0) + (y - double(y0)) * dxdy; }
  // At y in 1/3840 pixel, which is y_pixels in pixels (worked out once
  // for every edge at that height).
  int64_t FixedXAt(int64_t y, double y_pixels) const {
    if (y != cached_y) {
      cached_x = y == top      ? RoundToInt64(double(x0) * 256)
                 : y == bottom ? RoundToInt64(double(x1) * 256)
                               : RoundToInt64(XAt(y_pixels) * 256);
      cached_y = y;
    }
    return cached_x;
  }
  // x (in 1/256 pixel) is this edge's at y, as worked out already.
  void Keep(int64_t y, int64_t x) const {
    cached_y = y;
    cached_x = x;
  }
};

bool Inside(int winding, bool even_odd) { return even_odd ? (winding & 1) != 0 : winding != 0; }

void SortEdges(std::vector<Edge>* edges) {
  std::sort(edges->begin(), edges->end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
}

// Nearly sorted from one row to the next: insertion sort.
template <class T, class Key>
void InsertionSort(std::vector<T>* items, Key key) {
  for (size_t i = 1; i < items->size(); ++i) {
    T item = (*items)[i];
    size_t j = i;
    while (j > 0 && key((*items)[j - 1]) > key(item)) {
      (*items)[j] = (*items)[j - 1];
      --j;
    }
    (*items)[j] = item;
  }
}

template <class T, class Key>
void InsertionSort(T* items, size_t count, Key key) {
  for (size_t i = 1; i < count; ++i) {
    if (!(key(items[i - 1]) > key(items[i]))) continue;
    T item = items[i];
    size_t j = i;
    while (j > 0 && key(items[j - 1]) > key(item)) {
      items[j] = items[j - 1];
      --j;
    }
    items[j] = item;
  }
}

// --- Without anti-aliasing: pixel centres ----------------------------------

class CentreScanConverter {
 public:
  CentreScanConverter(bool even_odd, const Clip& clip, SpanSink* sink)
      : even_odd_(even_odd), bounds_(clip.Bounds()), sink_(clip, sink) {}

  void AddLine(Point a, Point b, int winding) {
    if (a.y == b.y) return;
    if (a.y > b.y) std::swap(a, b);
    edges_.push_back({a.x, a.y, b.x, b.y, (double(b.x) - a.x) / (double(b.y) - a.y), winding, 0, 0});
  }

  void Run() {
    if (edges_.empty() || bounds_.IsEmpty()) return;
    SortEdges(&edges_);
    // Row r holds the centre y = r + 0.5: an edge covers the rows whose
    // centres lie in [y0, y1).
    auto first_row = [](double y) { return int64_t(std::ceil(y - 0.5)); };
    int64_t last = std::numeric_limits<int64_t>::min();
    for (const Edge& e : edges_) last = std::max(last, first_row(e.y1));
    last = std::min<int64_t>(last, bounds_.bottom);
    size_t next = 0;
    for (int64_t row = std::max<int64_t>(first_row(edges_.front().y0), bounds_.top); row < last; ++row) {
      double y = double(row) + 0.5;
      while (next < edges_.size() && edges_[next].y0 <= y) active_.push_back(&edges_[next++]);
      active_.erase(std::remove_if(active_.begin(), active_.end(), [y](const Edge* e) { return e->y1 <= y; }),
                    active_.end());
      if (active_.empty()) {
        if (next >= edges_.size()) break;
        row = std::max(row, first_row(edges_[next].y0) - 1);
        continue;
      }
      Row(row, y);
    }
  }

 private:
  struct Crossing {
    int64_t column;
    int winding;
  };

  void Row(int64_t row, double y) {
    crossings_.clear();
    for (const Edge* e : active_) {
      if (y < e->y0 || y >= e->y1) continue;
      // The first column whose centre is at or right of the crossing.
      double column = std::ceil(e->XAt(y) - 0.5);
      crossings_.push_back({std::clamp<int64_t>(int64_t(std::clamp(column, -1e12, 1e12)), bounds_.left, bounds_.right),
                            e->winding});
    }
    InsertionSort(&crossings_, [](const Crossing& c) { return c.column; });
    int winding = 0;
    int64_t start = 0, end = -1;
    bool pending = false;
    for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
      winding += crossings_[i].winding;
      int64_t a = crossings_[i].column, b = crossings_[i + 1].column;
      if (!Inside(winding, even_odd_) || a >= b) continue;
      // Spans come left to right; touching ones go out as one.
      if (pending && a <= end) {
        end = std::max(end, b);
        continue;
      }
      if (pending) sink_.BlitSolid(int32_t(start), int32_t(row), int32_t(end - start));
      pending = true;
      start = a;
      end = b;
    }
    if (pending) sink_.BlitSolid(int32_t(start), int32_t(row), int32_t(end - start));
  }

  bool even_odd_;
  IRect bounds_;
  ClippingSink sink_;
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  std::vector<Crossing> crossings_;
};

// --- With anti-aliasing: exact area ----------------------------------------
//
// Each pixel row is cut into 15 strips. In a strip the edges are ordered by
// their x halfway through it, and the fill rule, walked along that order,
// says which edges begin an inside stretch and which end one. A pixel's
// coverage is the area to the right of the edges that begin one less the
// area to the right of the edges that end one, within the pixel: exact
// while edges do not cross inside a strip. Areas are integers in units of
// 1/256 pixel across by 1/3840 pixel down (doubled, so halves stay whole),
// and every edge meets a column boundary at a y worked out from its own
// ends, so a sum over many columns is the same wherever it is cut.

constexpr int kStrips = 15;
constexpr int64_t kYUnits = 3840;  // per pixel: 15 strips of 256
constexpr int64_t kStripUnits = kYUnits / kStrips;
constexpr int64_t kFullArea = 512 * kYUnits;  // doubled

class AreaScanConverter {
 public:
  AreaScanConverter(bool even_odd, const Clip& clip, SpanSink* sink)
      : even_odd_(even_odd), bounds_(clip.Bounds()), sink_(clip, sink) {}

  void AddLine(Point a, Point b, int winding) {
    if (a.y > b.y) std::swap(a, b);
    int64_t top = RoundToInt64(double(a.y) * kYUnits), bottom = RoundToInt64(double(b.y) * kYUnits);
    if (top >= bottom) return;
    edges_.push_back({a.x, a.y, b.x, b.y, (double(b.x) - a.x) / (double(b.y) - a.y), winding, top, bottom});
  }

  void Run();

 private:
  // An edge between the band's top and bottom (kept in band_top_ and
  // band_bottom_): its x at each.
  struct Piece {
    const Edge* edge;
    int winding;  // the edge's, kept at hand for the fill rule's walk
    int64_t x0, x1;
    int64_t Middle() const { return x0 + x1; }  // twice the x halfway
  };

  // Insertion sort by the x halfway down: the order changes little from
  // one band to the next.
  static void SortByMiddle(Piece* pieces, size_t count);
  void Row(int64_t top);
  void Band(int64_t top, int64_t bottom, int depth);
  bool CollectPieces(int64_t top, int64_t bottom);
  void SubStrip(int64_t top, int64_t bottom);
  struct Cells;
  void Accumulate();
  void FlushRow(int64_t row);

  bool even_odd_;
  IRect bounds_;
  ClippingSink sink_;
  std::vector<Edge> edges_;
  std::vector<const Edge*> active_;
  std::vector<Piece> pieces_;  // the first piece_count_ are the current band's
  size_t piece_count_ = 0;
  int64_t band_top_ = 0, band_bottom_ = 0;
  std::vector<const Edge*> others_;
  std::vector<int64_t> events_;
  std::vector<int64_t> cuts_[4];
  std::vector<int64_t> cells_;
  std::vector<int64_t> runs_;
  std::vector<uint8_t> coverage_;
  int64_t touched_left_ = std::numeric_limits<int64_t>::max();
  int64_t touched_right_ = -1;
};

void AreaScanConverter::Run() {
  if (edges_.empty() || bounds_.IsEmpty()) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  size_t width = size_t(int64_t(bounds_.right) - bounds_.left);
  cells_.assign(width + 2, 0);
  runs_.assign(width + 2, 0);
  coverage_.assign(width + 2, 0);
  int64_t lowest = edges_.front().bottom;
  for (const Edge& e : edges_) lowest = std::max(lowest, e.bottom);
  auto row_of = [](int64_t y) { return y >= 0 ? y / kYUnits : -((-y + kYUnits - 1) / kYUnits); };
  int64_t last = std::min<int64_t>(row_of(lowest - 1) + 1, bounds_.bottom);
  size_t next = 0;
  for (int64_t row = std::max<int64_t>(row_of(edges_.front().top), bounds_.top); row < last; ++row) {
    int64_t row_top = row * kYUnits, row_bottom = row_top + kYUnits;
    while (next < edges_.size() && edges_[next].top < row_bottom) active_.push_back(&edges_[next++]);
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [row_top](const Edge* e) { return e->bottom <= row_top; }),
                  active_.end());
    if (active_.empty()) {
      if (next >= edges_.size()) break;
      row = std::max(row, row_of(edges_[next].top) - 1);
      continue;
    }
    Row(row_top);
    FlushRow(row);
  }
}

// A row is cut where edges begin or end, so that every edge in a piece of
// it runs from the piece's top to its bottom. Where no two edges cross, a
// piece's area is exact whatever its height; a piece where some cross is
// cut further into fifteenths of the row.
void AreaScanConverter::Row(int64_t top) {
  int64_t bottom = top + kYUnits;
  events_.clear();
  events_.push_back(top);
  for (const Edge* e : active_) {
    if (e->top > top && e->top < bottom) events_.push_back(e->top);
    if (e->bottom > top && e->bottom < bottom) events_.push_back(e->bottom);
  }
  events_.push_back(bottom);
  std::sort(events_.begin(), events_.end());
  for (size_t i = 0; i + 1 < events_.size(); ++i) {
    int64_t a = events_[i], b = events_[i + 1];
    if (a >= b) continue;
    Band(a, b, 0);
  }
}

// A piece of a row where every edge runs from top to bottom. Where edges
// cross, it is cut at the heights where neighbours cross, and again if the
// parts still hold crossings, down to fifteenths of the row.
void AreaScanConverter::Band(int64_t top, int64_t bottom, int depth) {
  if (CollectPieces(top, bottom) || bottom - top <= 1) {
    Accumulate();
    return;
  }
  if (depth >= 4) {
    int64_t row_top = top - ((top % kYUnits) + kYUnits) % kYUnits;
    for (int64_t strip = row_top + (top - row_top) / kStripUnits * kStripUnits; strip < bottom; strip += kStripUnits) {
      SubStrip(std::max(top, strip), std::min(bottom, strip + kStripUnits));
    }
    return;
  }
  // The first part begins at this top again: each edge keeps its x there
  // rather than the bottom's.
  for (size_t i = 0; i < piece_count_; ++i) pieces_[i].edge->Keep(top, pieces_[i].x0);
  // Neighbours in the order at the top that swap by the bottom cross in
  // between, where their x's meet.
  std::vector<int64_t>& cuts = cuts_[size_t(depth)];
  cuts.clear();
  InsertionSort(pieces_.data(), piece_count_, [](const Piece& p) { return p.x0; });
  for (size_t i = 1; i < piece_count_; ++i) {
    const Piece& l = pieces_[i - 1];
    const Piece& r = pieces_[i];
    int64_t gap_top = r.x0 - l.x0, gap_bottom = r.x1 - l.x1;
    if (gap_bottom >= 0 || gap_top - gap_bottom == 0) continue;
    int64_t y = top + (bottom - top) * gap_top / (gap_top - gap_bottom);
    if (y > top && y < bottom) cuts.push_back(y);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  if (cuts.empty()) cuts.push_back(top + (bottom - top) / 2);
  int64_t from = top;
  for (int64_t y : cuts) {
    Band(from, y, depth + 1);
    from = y;
  }
  Band(from, bottom, depth + 1);
}

// The pieces of the edges between top and bottom, ordered; false when
// some edge begins or ends in between or two edges cross there.
bool AreaScanConverter::CollectPieces(int64_t top, int64_t bottom) {
  double top_pixels = double(top) / kYUnits, bottom_pixels = double(bottom) / kYUnits;
  size_t active = active_.size();
  if (pieces_.size() < active) pieces_.resize(active);
  others_.clear();
  bool whole = true;
  size_t count = 0;
  Piece* pieces = pieces_.data();
  for (const Edge* e : active_) {
    // Not from top to bottom (top < bottom): above, below, or beginning or
    // ending in between.
    if (e->top > top || e->bottom < bottom) {
      whole = whole && (e->top >= bottom || e->bottom <= top);
      others_.push_back(e);
      continue;
    }
    Piece& p = pieces[count++];
    p.edge = e;
    p.winding = e->winding;
    p.x0 = e->FixedXAt(top, top_pixels);
    p.x1 = e->FixedXAt(bottom, bottom_pixels);
  }
  piece_count_ = count;
  band_top_ = top;
  band_bottom_ = bottom;
  SortByMiddle(pieces, count);
  // The active edges keep this order, so the next cut finds them nearly
  // sorted. Order kept at both ends (within 1/128 pixel, rounding's share)
  // means no crossing inside.
  const Edge** edges = active_.data();
  bool crossed = false;
  int64_t last_x0 = std::numeric_limits<int64_t>::min(), last_x1 = last_x0;
  for (size_t i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    edges[i] = p.edge;
    crossed |= (last_x0 > p.x0 + 2) | (last_x1 > p.x1 + 2);
    last_x0 = p.x0;
    last_x1 = p.x1;
  }
  if (!others_.empty()) std::copy(others_.begin(), others_.end(), edges + count);
  return whole && !crossed;
}

void AreaScanConverter::SortByMiddle(Piece* pieces, size_t count) {
  if (count < 2) return;
  int64_t previous = pieces[0].Middle();
  for (size_t i = 1; i < count; ++i) {
    int64_t key = pieces[i].Middle();
    if (previous <= key) {
      previous = key;
      continue;
    }
    Piece item = pieces[i];
    size_t j = i;
    while (j > 0 && pieces[j - 1].Middle() > key) {
      pieces[j] = pieces[j - 1];
      --j;
    }
    pieces[j] = item;
  }
}

void AreaScanConverter::SubStrip(int64_t top, int64_t bottom) {
  CollectPieces(top, bottom);
  Accumulate();
}

// What adding a band's areas needs, held apart from the converter so that
// it stays in registers while the cells are written.
struct AreaScanConverter::Cells {
  int64_t* cells;
  int64_t* runs;
  int64_t left, right;  // the clip's columns
  int64_t top, bottom;  // the band's
  int64_t touched_left, touched_right;

  // dy carries the sign of the area.
  void Add(int64_t column, int64_t xa, int64_t xb, int64_t dy) {
    int64_t index = column - left;
    cells[index] += dy * (512 * (column + 1) - xa - xb);
    runs[index + 1] += dy * 512;
  }
  // Cells first..last (from the clip's left) hold something.
  void Touch(int64_t first, int64_t last) {
    touched_left = std::min(touched_left, first);
    touched_right = std::max(touched_right, last + 1);
  }
  void RunFromLeft(int64_t dy, int sign) {
    runs[0] += sign * dy * 512;
    touched_left = 0;
    touched_right = std::max<int64_t>(touched_right, 0);
  }
  void AddArea(const Piece& p, int sign);
};

void AreaScanConverter::Accumulate() {
  Cells cells = {cells_.data(), runs_.data(), bounds_.left, bounds_.right, band_top_, band_bottom_,
                 touched_left_, touched_right_};
  // Inside by the rule: an odd winding, or one other than 0.
  const int mask = even_odd_ ? 1 : ~0;
  int winding = 0;
  bool inside = false;
  const Piece* pieces = pieces_.data();
  const size_t count = piece_count_;
  for (size_t i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    winding += p.winding;
    bool now = (winding & mask) != 0;
    if (now != inside) cells.AddArea(p, now ? 1 : -1);
    inside = now;
  }
  touched_left_ = cells.touched_left;
  touched_right_ = cells.touched_right;
}

inline void AreaScanConverter::Cells::AddArea(const Piece& p, int sign) {
  int64_t down = bottom - top;
  // x in 1/256 pixel to its column (an arithmetic shift floors).
  auto floor_column = [](int64_t x) { return x >> 8; };
  if (p.x0 == p.x1) {
    int64_t column = floor_column(p.x0);
    if (column < left) {
      RunFromLeft(down, sign);
    } else if (column < right) {
      Add(column, p.x0, p.x0, sign * down);
      Touch(column - left, column - left);
    }
    return;
  }
  int64_t lo = std::min(p.x0, p.x1), hi = std::max(p.x0, p.x1);
  int64_t first = floor_column(lo), last = floor_column(hi - 1);
  // Within one column the piece meets its sides at its own ends.
  if (first == last && first >= left) {
    if (first < right) {
      Add(first, lo, hi, sign * down);
      Touch(first - left, first - left);
    }
    return;
  }
  // y where the edge meets x, from the piece's own ends (monotonic in x).
  // (x - x0) and (x1 - x0) have the same sign and y1 > y0, so the quotient
  // is that of their sizes: at most 2^31 across by 3840 down, exact in a
  // double, whose quotient is off by less than one and then put right.
  int64_t across = hi - lo;
  int64_t known_x = p.x0, known_y = top;
  auto y_at = [&](int64_t x) {
    if (x == p.x1) return bottom;
    if (x != known_x) {
      int64_t n = (x > p.x0 ? x - p.x0 : p.x0 - x) * down;
      int64_t q = int64_t(double(n) / double(across));
      int64_t r = n - q * across;
      q += r < 0 ? -1 : r >= across ? 1 : 0;
      known_x = x;
      known_y = top + q;
    }
    return known_y;
  };
  // The column's left end first: it is the last one's right end.
  auto dy_between = [&](int64_t a, int64_t b) {
    int64_t ya = y_at(a);
    int64_t d = y_at(b) - ya;
    return d < 0 ? -d : d;
  };
  if (first < left) {
    int64_t stop = std::min(hi, left * 256);
    RunFromLeft(dy_between(lo, stop), sign);
    first = left;
  }
  int64_t stop = std::min(last, right - 1);
  for (int64_t column = first; column <= stop; ++column) {
    int64_t xa = std::max(lo, column * 256), xb = std::min(hi, column * 256 + 256);
    Add(column, xa, xb, sign * dy_between(xa, xb));
  }
  if (first <= stop) Touch(first - left, stop - left);
}

void AreaScanConverter::FlushRow(int64_t row) {
  if (touched_right_ < touched_left_) return;
  int64_t width = int64_t(bounds_.right) - bounds_.left;
  int64_t end = std::min(touched_right_ + 1, width);
  int64_t run = 0;
  int64_t span_start = -1, solid_start = -1;
  int32_t left = bounds_.left, y = int32_t(row);
  auto alpha_of = [](int64_t c) {
    return c <= 0 ? uint8_t(0) : c >= kFullArea ? uint8_t(255) : uint8_t((c * 255 + kFullArea / 2) / kFullArea);
  };
  auto flush = [&](int64_t stop) {
    if (span_start >= 0) sink_.BlitCoverage(left + int32_t(span_start), y, int32_t(stop - span_start), &coverage_[span_start]);
    if (solid_start >= 0) sink_.BlitSolid(left + int32_t(solid_start), y, int32_t(stop - solid_start));
    span_start = solid_start = -1;
  };
  // Each cell is emptied as it is read; the stretches skipped are empty.
  int64_t* cells = cells_.data();
  int64_t* runs = runs_.data();
  for (int64_t x = touched_left_; x < end; ++x) {
    run += runs[x];
    uint8_t alpha = alpha_of(cells[x] + run);
    cells[x] = 0;
    runs[x] = 0;
    if (alpha == 255) {
      if (span_start >= 0) flush(x);
      if (solid_start < 0) solid_start = x;
    } else if (alpha == 0) {
      flush(x);
      // Nothing covered until a cell or a run begins again.
      if (run == 0) {
        while (x + 1 < end && runs[x + 1] == 0 && cells[x + 1] == 0) ++x;
      }
    } else {
      if (solid_start >= 0) flush(x);
      coverage_[size_t(x)] = alpha;
      if (span_start < 0) span_start = x;
    }
  }
  flush(end);
  // A shape that reaches past the clip's right side covers the rest of the
  // row evenly.
  if (run != 0 && end < width) {
    uint8_t alpha = alpha_of(run);
    if (alpha == 255) {
      sink_.BlitSolid(left + int32_t(end), y, int32_t(width - end));
    } else if (alpha > 0) {
      std::fill(coverage_.begin() + end, coverage_.begin() + width, alpha);
      sink_.BlitCoverage(left + int32_t(end), y, int32_t(width - end), &coverage_[size_t(end)]);
    }
  }
  int64_t clear_end = std::min<int64_t>(touched_right_ + 1, int64_t(cells_.size()));
  for (int64_t x = std::max(end, touched_left_); x < clear_end; ++x) cells[x] = runs[x] = 0;
  touched_left_ = std::numeric_limits<int64_t>::max();
  touched_right_ = -1;
}

template <class Converter>
void AddOutline(const Polylines& lines, Converter* converter) {
  for (const Polylines::Contour& c : lines.contours) {
    const Point* p = &lines.points[c.first];
    auto add = [&](Point a, Point b) { converter->AddLine(a, b, a.y < b.y ? 1 : -1); };
    for (size_t i = 0; i + 1 < c.count; ++i) add(p[i], p[i + 1]);
    if (c.count > 1) add(p[c.count - 1], p[0]);
  }
}

}  // namespace

bool FillPath(const Path& path, const Matrix& matrix, bool antialias, const Clip& clip, SpanSink* sink) {
  try {
    Polylines lines;
    FlattenPath(path, &matrix, kDeviceTolerance, true, &lines);
    if (!lines.finite || clip.IsEmpty()) return true;
    bool even_odd = path.GetFillRule() == FillRule::kEvenOdd;
    if (antialias) {
      AreaScanConverter converter(even_odd, clip, sink);
      AddOutline(lines, &converter);
      converter.Run();
    } else {
      CentreScanConverter converter(even_odd, clip, sink);
      AddOutline(lines, &converter);
      converter.Run();
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
