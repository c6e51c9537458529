// Scan conversion: the pixels a path covers, handed row by row to a sink.
//
// Without anti-aliasing a pixel is covered when its centre lies inside the
// path under its fill rule (a centre on a top edge or a left edge counts, on
// a bottom or right edge not). With anti-aliasing every pixel row is sampled
// on 15 sub-rows (at the middle of each fifteenth) and each sub-row's span
// is measured exactly to 1/256 of a pixel; the coverage is the share of the
// pixel so covered. Both rules look only at absolute device positions, so a
// pixel's coverage never depends on how the drawing is cut into tiles.
//
// Coordinates are held to +-2^22 pixels before they become fixed point;
// every sum is computed in 64 bits, and no span runs outside the clip.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/geometry.h"
#include "kit/matrix.h"
#include "kit/path.h"
#include "kit/region.h"

namespace kit {

// Receives covered pixels. Rows may come in any order.
class SpanSink {
 public:
  virtual ~SpanSink() = default;
  // count pixels of row y from x, fully covered.
  virtual void BlitSolid(int32_t x, int32_t y, int32_t count) = 0;
  // count pixels with coverage 1 .. 255 each (0 may appear too).
  virtual void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) = 0;
  // A hint that spans within area follow, so that a sink over memory can
  // start fetching it.
  virtual void WillBlit(const IRect& area) { (void)area; }
};

// An 8-bit coverage mask over a device rectangle.
struct Mask {
  IRect bounds = {0, 0, 0, 0};
  std::vector<uint8_t> alpha;  // row after row, bounds width bytes each
  uint8_t At(int32_t x, int32_t y) const {
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) return 0;
    return alpha[size_t(y - bounds.top) * size_t(bounds.right - bounds.left) + size_t(x - bounds.left)];
  }
};

// Where drawing may go: a set of whole pixels and, after anti-aliased
// clipping, a mask that thins them.
struct Clip {
  Region region;
  std::shared_ptr<const Mask> mask;
  IRect Bounds() const { return region.Bounds(); }
  bool IsEmpty() const { return region.IsEmpty(); }
};

// The pixels a path covers, clipped. The path is mapped by matrix first;
// curves are followed by straight pieces within 1/512 of a pixel. False
// when memory runs out.
bool FillPath(const Path& path, const Matrix& matrix, bool antialias, const Clip& clip, SpanSink* sink);

// A device rectangle: without anti-aliasing the pixels whose centres it
// holds; with anti-aliasing each pixel's exact share of area.
void FillRect(const Rect& rect, bool antialias, const Clip& clip, SpanSink* sink);

// One-pixel lines along the path mapped by matrix: each segment covers,
// along its longer axis, the pixels whose centres lie from its start
// (included) to its end (excluded), one per column or row.
bool HairlinePath(const Path& path, const Matrix& matrix, const Clip& clip, SpanSink* sink);

// A sink that passes on only what lies inside clip (and thins it by the
// clip's mask).
class ClippingSink : public SpanSink {
 public:
  ClippingSink(const Clip& clip, SpanSink* sink) : clip_(clip), sink_(sink) {}
  void BlitSolid(int32_t x, int32_t y, int32_t count) override;
  void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) override;
  void WillBlit(const IRect& area) override { sink_->WillBlit(area); }

 private:
  void Pass(int32_t x, int32_t y, int32_t count, const uint8_t* coverage);
  const Clip& clip_;
  SpanSink* sink_;
  std::vector<uint8_t> scratch_;
};

}  // namespace kit
