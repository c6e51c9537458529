/*
 * Stores a set of pixels as bands of rows, each naming a stretch of one shared array of x edges
 * that runs left, right, left, right. Combine walks the bands of two regions downwards, merges
 * their edges for each range of rows and passes the result to RegionBuilder, which drops empty
 * bands and joins equal ones that touch. The queries rely on bands being sorted and disjoint.
 * SetRect, Set and Combine build their result aside and swap it in last, so when memory runs out
 * they return false and the region keeps its pixels.
 */
#include "kit/region.h"

#include "region_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace kit {

namespace {

// Every op gives false when both inputs are false, so nothing outside the two operands can enter
// the result.
bool Apply(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::kUnion: return a || b;
    case Region::Op::kIntersect: return a && b;
    case Region::Op::kDifference: return a && !b;
    case Region::Op::kXor: return a != b;
  }
  return false;
}

// Merges two sorted edge lists (left, right, left, right ...) by op.
void CombineSpans(const int32_t* a, size_t na, const int32_t* b, size_t nb, Region::Op op,
                  std::vector<int32_t>* r_edges) {
  r_edges->clear();
  size_t ja = 0, jb = 0;
  bool in_a = false, in_b = false, inside = false;
  while (ja < na || jb < nb) {
    int32_t x = std::numeric_limits<int32_t>::max();
    if (ja < na) x = std::min(x, a[ja]);
    if (jb < nb) x = std::min(x, b[jb]);
    // An edge at x in both lists is consumed from both before the op is evaluated. The union of
    // 0-5 and 5-9 therefore sees no gap at 5 and yields 0, 9.
    if (ja < na && a[ja] == x) {
      in_a = !in_a;
      ++ja;
    }
    if (jb < nb && b[jb] == x) {
      in_b = !in_b;
      ++jb;
    }
    bool now = Apply(op, in_a, in_b);
    // Only a flip of the result writes an edge, which keeps the output strictly increasing and its
    // spans apart.
    if (now != inside) {
      r_edges->push_back(x);
      inside = now;
    }
  }
}

// The sum is taken in 64 bits, so it can't overflow before it is clamped: INT32_MAX plus 1 stays
// INT32_MAX.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t sum = int64_t(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Region::SetEmpty() {
  bands_.clear();
  spans_.clear();
}

bool Region::SetRect(const IRect& rect) {
  // An empty rectangle is a valid way to clear the region, not a failure; storing it would break
  // the rule that left is less than right.
  if (rect.IsEmpty()) {
    SetEmpty();
    return true;
  }
  try {
    std::vector<Band> bands = {{rect.top, rect.bottom, 0, 2}};
    std::vector<int32_t> spans = {rect.left, rect.right};
    bands_.swap(bands);
    spans_.swap(spans);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Region::Set(const Region& other) {
  if (this == &other) return true;
  try {
    std::vector<Band> bands = other.bands_;
    std::vector<int32_t> spans = other.spans_;
    bands_.swap(bands);
    spans_.swap(spans);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Region::Combine(const IRect& rect, Op op) {
  Region other;
  return other.SetRect(rect) && Combine(other, op);
}

// The other region may be this one, since both are only read until MoveInto swaps the result in.
bool Region::Combine(const Region& other, Op op) {
  try {
    RegionBuilder builder;
    std::vector<int32_t> edges;
    const std::vector<Band>& a = bands_;
    const std::vector<Band>& b = other.bands_;
    size_t ia = 0, ib = 0;
    int64_t y = std::numeric_limits<int64_t>::max();
    if (!a.empty()) y = a[0].top;
    if (!b.empty()) y = std::min<int64_t>(y, b[0].top);
    while (ia < a.size() || ib < b.size()) {
      // The next row where either region changes, and which bands cover y.
      int64_t next = std::numeric_limits<int64_t>::max();
      bool covered_a = false, covered_b = false;
      // Inside a band the next change is its bottom, above it its top. Bands 0-10 and 5-15 are
      // thus cut into rows 0-5, 5-10 and 10-15.
      if (ia < a.size()) {
        covered_a = y >= a[ia].top;
        next = std::min<int64_t>(next, covered_a ? a[ia].bottom : a[ia].top);
      }
      if (ib < b.size()) {
        covered_b = y >= b[ib].top;
        next = std::min<int64_t>(next, covered_b ? b[ib].bottom : b[ib].top);
      }
      CombineSpans(covered_a ? &spans_[a[ia].first] : nullptr, covered_a ? a[ia].count : 0,
                   covered_b ? &other.spans_[b[ib].first] : nullptr, covered_b ? b[ib].count : 0, op, &edges);
      builder.AddBand(static_cast<int32_t>(y), static_cast<int32_t>(next), edges);
      y = next;
      // No step goes beyond the nearer bottom, so a band is left exactly when y reaches its end
      // and none is skipped.
      if (ia < a.size() && y >= a[ia].bottom) ++ia;
      if (ib < b.size() && y >= b[ib].bottom) ++ib;
    }
    builder.MoveInto(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Region::Translate(int32_t dx, int32_t dy) {
  for (Band& band : bands_) {
    band.top = SaturatingAdd(band.top, dy);
    band.bottom = SaturatingAdd(band.bottom, dy);
  }
  for (int32_t& x : spans_) x = SaturatingAdd(x, dx);
  // Saturation may squeeze bands or spans to nothing; rebuild the form.
  bool degenerate = false;
  // Comparing each edge with its neighbour finds spans without width as well as spans that now
  // touch.
  for (const Band& band : bands_) {
    degenerate |= band.top >= band.bottom;
    for (uint32_t i = 0; i + 1 < band.count; ++i) degenerate |= spans_[band.first + i] >= spans_[band.first + i + 1];
  }
  if (!degenerate) return true;
  try {
    RegionBuilder builder;
    std::vector<int32_t> edges;
    for (const Band& band : bands_) {
      edges.clear();
      for (uint32_t i = 0; i < band.count; i += 2) {
        int32_t l = spans_[band.first + i], r = spans_[band.first + i + 1];
        // With M for INT32_MAX, spans M-10 to M-5 and M-3 to M moved by 4 become M-6 to M-1 and M
        // to M; the second is dropped here.
        if (l < r) {
          if (!edges.empty() && edges.back() >= l) {
            edges.back() = std::max(edges.back(), r);
          } else {
            edges.push_back(l);
            edges.push_back(r);
          }
        }
      }
      builder.AddBand(band.top, band.bottom, edges);
    }
    builder.MoveInto(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

IRect Region::Bounds() const {
  if (bands_.empty()) return {0, 0, 0, 0};
  IRect bounds = {std::numeric_limits<int32_t>::max(), bands_.front().top, std::numeric_limits<int32_t>::min(),
                  bands_.back().bottom};
  // The first and last bands give top and bottom, but any band may reach furthest left or right.
  for (const Band& band : bands_) {
    bounds.left = std::min(bounds.left, spans_[band.first]);
    bounds.right = std::max(bounds.right, spans_[band.first + band.count - 1]);
  }
  return bounds;
}

// Right and bottom edges are exclusive: a region of 0-10 by 0-10 holds (9, 9) but not (10, 9).
// Bands are sorted, so a row above the current band lies in a gap and ends the search.
bool Region::Contains(int32_t x, int32_t y) const {
  for (const Band& band : bands_) {
    if (y < band.top) return false;
    if (y >= band.bottom) continue;
    for (uint32_t i = 0; i < band.count; i += 2) {
      if (x >= spans_[band.first + i] && x < spans_[band.first + i + 1]) return true;
    }
    return false;
  }
  return false;
}

size_t Region::CountRects() const { return spans_.size() / 2; }

void Region::RowSpans(int32_t y, const int32_t** r_edges, uint32_t* r_count) const {
  // Finds the first band whose bottom is greater than y. The row can still lie in the gap above
  // that band, hence the second test.
  auto band = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int32_t row, const Band& b) { return row < b.bottom; });
  if (band == bands_.end() || y < band->top) {
    *r_count = 0;
    *r_edges = nullptr;
    return;
  }
  *r_edges = &spans_[band->first];
  *r_count = band->count;
}

bool Region::Iterator::Next(IRect* r_rect) {
  while (band_ < region_.bands_.size()) {
    const Band& band = region_.bands_[band_];
    if (span_ < band.count) {
      *r_rect = {region_.spans_[band.first + span_], band.top, region_.spans_[band.first + span_ + 1], band.bottom};
      span_ += 2;
      return true;
    }
    ++band_;
    span_ = 0;
  }
  return false;
}

// Adds one rectangle per span of each band rather than tracing the outer edge. The rectangles
// don't overlap, so either fill rule gives the same pixels.
bool Region::GetBoundaryPath(Path* r_path) const {
  r_path->Reset();
  Iterator iterator(*this);
  IRect r;
  while (iterator.Next(&r)) {
    if (!r_path->AddRect({float(r.left), float(r.top), float(r.right), float(r.bottom)})) return false;
  }
  return true;
}

}  // namespace kit
