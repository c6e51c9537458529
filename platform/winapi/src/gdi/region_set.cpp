// The banded pixel sets behind regions and update areas.
#include "gdi/region_set.h"

#include <algorithm>

namespace {

// Stores a pixel set as a flat list of half-open rectangles and does its set arithmetic by
// sweeping over rows. Combine regroups both operands into bands, cuts the rows at every band top
// and bottom, and combines the spans of the two sides strip by strip. AppendBand joins equal
// neighbouring strips, and FromBands flattens the bands into rects_, the only state of a set.
// SetRects runs a similar sweep over unordered input; Combine needs lists that are already in band
// order, so rectangles from outside have to enter through SetRect or SetRects.
struct Span {
  LONG left;
  LONG right;
  bool operator==(const Span& other) const { return left == other.left && right == other.right; }
};

struct Band {
  LONG top;
  LONG bottom;
  std::vector<Span> spans;
};

bool RectIsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Starts a new band only when top changes, and takes the bottom from the first rectangle of the
// band. This needs rectangles of one band to be adjacent in the list and to share both top and
// bottom.
std::vector<Band> ToBands(const std::vector<RECT>& rects) {
  std::vector<Band> bands;
  for (const RECT& rect : rects) {
    if (bands.empty() || bands.back().top != rect.top) bands.push_back({rect.top, rect.bottom, {}});
    bands.back().spans.push_back({rect.left, rect.right});
  }
  return bands;
}

// Appends a band, merging it into the band above when it continues it with
// the same spans.
void AppendBand(std::vector<Band>* x_bands, LONG top, LONG bottom, std::vector<Span>&& spans) {
  // A strip without spans leaves a gap in the rows, and the test of bottom against top below then
  // keeps the bands on either side of it apart.
  if (spans.empty()) return;
  // Rows 0 to 5 and 5 to 9 that both hold the span 2 to 8 become one band, 0 to 9.
  if (!x_bands->empty() && x_bands->back().bottom == top && x_bands->back().spans == spans) {
    x_bands->back().bottom = bottom;
    return;
  }
  x_bands->push_back({top, bottom, std::move(spans)});
}

std::vector<RECT> FromBands(const std::vector<Band>& bands) {
  std::vector<RECT> rects;
  for (const Band& band : bands)
    for (const Span& span : band.spans) rects.push_back({span.left, band.top, span.right, band.bottom});
  return rects;
}

bool Keeps(int mode, bool in_a, bool in_b) {
  switch (mode) {
    case RGN_AND:
      return in_a && in_b;
    case RGN_OR:
      return in_a || in_b;
    case RGN_XOR:
      return in_a != in_b;
    case RGN_DIFF:
      return in_a && !in_b;
    // Any other mode keeps no point, so Combine returns an empty set for it.
    default:
      return false;
  }
}

// The spans of the points that the operation keeps of two sorted, disjoint
// span lists, merged where they touch.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
  std::vector<LONG> edges;
  edges.reserve(2 * (a.size() + b.size()));
  for (const Span& span : a) edges.insert(edges.end(), {span.left, span.right});
  for (const Span& span : b) edges.insert(edges.end(), {span.left, span.right});
  std::sort(edges.begin(), edges.end());
  // Without duplicates each pair of neighbouring edges is a piece of non-zero width. For 0..10 and
  // 5..15 the edges are 0, 5, 10, 15: RGN_XOR keeps 0..5 and 10..15, RGN_OR keeps all three pieces
  // and joins them into 0..15.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<Span> result;
  size_t ia = 0;
  size_t ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    LONG x0 = edges[i];
    LONG x1 = edges[i + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    // Testing x0 alone is enough: every span end is an edge, so no span starts or stops between x0
    // and x1.
    bool in_a = ia < a.size() && a[ia].left <= x0;
    bool in_b = ib < b.size() && b[ib].left <= x0;
    if (!Keeps(mode, in_a, in_b)) continue;
    if (!result.empty() && result.back().right == x0) {
      result.back().right = x1;
    } else {
      result.push_back({x0, x1});
    }
  }
  return result;
}

// The band of the list that covers row y (the list is walked from *x_at on,
// which moves past the bands above y).
const std::vector<Span>* BandAt(const std::vector<Band>& bands, size_t* x_at, LONG y) {
  // Static, so the pointer returned for an uncovered row stays valid after the call.
  static const std::vector<Span> kNone;
  while (*x_at < bands.size() && bands[*x_at].bottom <= y) ++*x_at;
  // The index never moves back, so successive calls with the same index must pass rows in
  // ascending order. A row in a gap between bands fails this test and gets the empty list.
  if (*x_at < bands.size() && bands[*x_at].top <= y) return &bands[*x_at].spans;
  return &kNone;
}

}  // namespace

RECT ZnRegionSet::Bounds() const {
  if (rects_.empty()) return {0, 0, 0, 0};
  // The top needs no update in the loop, because the first rectangle belongs to the topmost band.
  RECT bounds = rects_.front();
  for (const RECT& rect : rects_) {
    bounds.left = std::min(bounds.left, rect.left);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::max(bounds.bottom, rect.bottom);
  }
  return bounds;
}

// One entry means a plain rectangle only because bands are merged: two stacked rectangles of equal
// width are stored as one and count as SIMPLEREGION.
int ZnRegionSet::Kind() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void ZnRegionSet::SetRect(const RECT& rect) {
  rects_.clear();
  if (!RectIsEmpty(rect)) rects_.push_back(rect);
}

void ZnRegionSet::SetRects(const RECT* rects, size_t count) {
  std::vector<RECT> sorted;
  sorted.reserve(count);
  std::vector<LONG> edges;
  for (size_t i = 0; i < count; ++i) {
    if (RectIsEmpty(rects[i])) continue;
    sorted.push_back(rects[i]);
    edges.insert(edges.end(), {rects[i].top, rects[i].bottom});
  }
  std::sort(sorted.begin(), sorted.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  std::sort(edges.begin(), edges.end());
  // With no usable rectangle this stays empty, and the loop below, written as i + 1 < size, does
  // not run.
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<Band> bands;
  size_t first_open = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    LONG y0 = edges[i];
    LONG y1 = edges[i + 1];
    // Only a finished prefix is skipped. A finished rectangle behind one that is still open stays
    // in the range and is dropped by the bottom test below.
    while (first_open < sorted.size() && sorted[first_open].bottom <= y0 && sorted[first_open].top < y0)
      ++first_open;
    std::vector<Span> spans;
    for (size_t j = first_open; j < sorted.size() && sorted[j].top <= y0; ++j)
      if (sorted[j].bottom >= y1) spans.push_back({sorted[j].left, sorted[j].right});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& span : spans) {
      // Touching spans are joined as well as overlapping ones, or equal sets could get different
      // lists. The max matters for nested spans: 2..5 inside 0..10 must leave the right end at 10.
      if (!merged.empty() && span.left <= merged.back().right) {
        merged.back().right = std::max(merged.back().right, span.right);
      } else {
        merged.push_back(span);
      }
    }
    AppendBand(&bands, y0, y1, std::move(merged));
  }
  rects_ = FromBands(bands);
}

// All rectangles move by the same amount, so band order and merging survive and nothing has to be
// rebuilt.
void ZnRegionSet::Offset(int dx, int dy) {
  for (RECT& rect : rects_) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
  }
}

bool ZnRegionSet::Contains(int x, int y) const {
  for (const RECT& rect : rects_)
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
  return false;
}

bool ZnRegionSet::Intersects(const RECT& other) const {
  if (RectIsEmpty(other)) return false;
  // The strict comparisons mean that rectangles which merely share an edge do not intersect, such
  // as 0..5 and 5..9.
  for (const RECT& rect : rects_)
    if (rect.left < other.right && other.left < rect.right && rect.top < other.bottom && other.top < rect.bottom)
      return true;
  return false;
}

bool ZnRegionSet::operator==(const ZnRegionSet& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT& a = rects_[i];
    const RECT& b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

ZnRegionSet ZnRegionSet::Combine(const ZnRegionSet& a, const ZnRegionSet& b, int mode) {
  std::vector<Band> bands_a = ToBands(a.rects_);
  std::vector<Band> bands_b = ToBands(b.rects_);
  std::vector<LONG> edges;
  for (const Band& band : bands_a) edges.insert(edges.end(), {band.top, band.bottom});
  for (const Band& band : bands_b) edges.insert(edges.end(), {band.top, band.bottom});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<Band> bands;
  // Each operand has its own index into its bands; y0 only grows, as BandAt requires.
  size_t at_a = 0;
  size_t at_b = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    LONG y0 = edges[i];
    const std::vector<Span>* spans_a = BandAt(bands_a, &at_a, y0);
    const std::vector<Span>* spans_b = BandAt(bands_b, &at_b, y0);
    AppendBand(&bands, y0, edges[i + 1], CombineSpans(*spans_a, *spans_b, mode));
  }
  // The result is built apart from the operands, which lets Unite and Intersect pass *this as one
  // and then assign to it.
  ZnRegionSet result;
  result.rects_ = FromBands(bands);
  return result;
}

void ZnRegionSet::Unite(const RECT& rect) {
  if (RectIsEmpty(rect)) return;
  *this = Combine(*this, ZnRegionSet(rect), RGN_OR);
}

// An empty rectangle has no early return here, unlike in Unite: it becomes an empty set, and the
// intersection clears this one.
void ZnRegionSet::Intersect(const RECT& rect) { *this = Combine(*this, ZnRegionSet(rect), RGN_AND); }
