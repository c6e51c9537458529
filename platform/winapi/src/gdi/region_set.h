// A set of pixels as rectangles in bands: each band is a run of rows that
// holds the same sorted, disjoint spans; bands are sorted top to bottom and
// two adjacent bands never hold the same spans (they are merged). So two
// equal sets have equal rectangle lists, and the rectangles come out top
// to bottom and left to right, as GDI gives them.
#pragma once

#include <cstdint>
#include <vector>

#include "winapi/gdi.h"

class ZnRegionSet {
 public:
  ZnRegionSet() = default;
  explicit ZnRegionSet(const RECT& rect) { SetRect(rect); }

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  // The bounding rectangle; all zero when empty.
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;

  void Clear() { rects_.clear(); }
  // An empty rectangle (right <= left or bottom <= top) empties the set.
  void SetRect(const RECT& rect);
  // The union of any rectangles (overlapping or not, in any order).
  void SetRects(const RECT* rects, size_t count);
  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  bool operator==(const ZnRegionSet& other) const;

  // The set operations of CombineRgn (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF).
  static ZnRegionSet Combine(const ZnRegionSet& a, const ZnRegionSet& b, int mode);
  void Unite(const RECT& rect);
  void Intersect(const RECT& rect);

 private:
  std::vector<RECT> rects_;
};
