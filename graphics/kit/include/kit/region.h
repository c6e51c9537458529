// A set of pixels kept as bands: runs of rows [top, bottom) that share one
// sorted list of disjoint spans [left, right). Bands are sorted top to bottom
// and never overlap; neighbouring bands that touch always differ in their
// spans (equal ones are merged), and spans within a band never touch, so
// every set of pixels has exactly one form. Operations that allocate answer
// false when memory runs out and leave the region as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/geometry.h"
#include "kit/path.h"

namespace kit {

class Region {
 public:
  enum class Op : uint8_t { kUnion, kIntersect, kDifference, kXor };

  bool IsEmpty() const { return bands_.empty(); }
  void SetEmpty();
  // An empty rectangle gives the empty region.
  bool SetRect(const IRect& rect);
  bool Set(const Region& other);

  // this = this op other.
  bool Combine(const Region& other, Op op);
  bool Combine(const IRect& rect, Op op);

  // Moves every pixel; coordinates that would leave the 32-bit range stop at
  // its ends (squeezing what is pushed past them to nothing).
  bool Translate(int32_t dx, int32_t dy);

  IRect Bounds() const;
  bool Contains(int32_t x, int32_t y) const;
  size_t CountRects() const;
  // One rectangle (its bounds).
  bool IsRect() const { return bands_.size() == 1 && spans_.size() == 2; }
  // The edges (left, right, left, right ...) of the spans on row y; a count
  // of 0 when the row holds none.
  void RowSpans(int32_t y, const int32_t** r_edges, uint32_t* r_count) const;
  bool operator==(const Region& other) const { return bands_ == other.bands_ && spans_ == other.spans_; }

  // The rectangles, bands top to bottom, left to right within a band.
  class Iterator {
   public:
    explicit Iterator(const Region& region) : region_(region) {}
    bool Next(IRect* r_rect);

   private:
    const Region& region_;
    size_t band_ = 0;
    size_t span_ = 0;
  };

  // The region's outline as closed contours (clockwise, one per rectangle
  // of the region), whose filled interior is exactly the region.
  bool GetBoundaryPath(Path* r_path) const;

  // The pixels whose centres the path covers under its fill rule, clipped to
  // clip. Curves are followed by straight pieces.
  bool SetPath(const Path& path, const IRect& clip);

 private:
  struct Band {
    int32_t top;
    int32_t bottom;
    uint32_t first;  // index into spans_ of the first left edge
    uint32_t count;  // number of edges (twice the number of spans)
    bool operator==(const Band& other) const {
      return top == other.top && bottom == other.bottom && first == other.first && count == other.count;
    }
  };
  friend class RegionBuilder;

  std::vector<Band> bands_;
  std::vector<int32_t> spans_;  // left, right, left, right ... per band
};

}  // namespace kit
