// Scan conversion of a path into a region: the pixels whose centres the
// path covers under its fill rule, through the scan converter without
// anti-aliasing (kit/scan.h), row after row into bands. A path with a
// point that is not finite is refused.
#include <new>

#include "kit/region.h"
#include "kit/scan.h"
#include "region_builder.h"

namespace kit {

namespace {

// Rows arrive top to bottom, spans left to right and apart.
class BandSink : public SpanSink {
 public:
  explicit BandSink(RegionBuilder* builder) : builder_(builder) {}
  void BlitSolid(int32_t x, int32_t y, int32_t count) override {
    if (y != row_) Flush();
    row_ = y;
    if (!edges_.empty() && edges_.back() == x) {
      edges_.back() = x + count;
    } else {
      edges_.push_back(x);
      edges_.push_back(x + count);
    }
  }
  void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t*) override { BlitSolid(x, y, count); }
  void Flush() {
    if (!edges_.empty()) builder_->AddBand(row_, row_ + 1, edges_);
    edges_.clear();
  }

 private:
  RegionBuilder* builder_;
  int32_t row_ = 0;
  std::vector<int32_t> edges_;
};

}  // namespace

bool Region::SetPath(const Path& path, const IRect& clip) {
  if (!path.IsFinite()) return false;
  try {
    Clip bounds;
    if (!bounds.region.SetRect(clip)) return false;
    RegionBuilder builder;
    BandSink sink(&builder);
    if (!FillPath(path, Matrix(), false, bounds, &sink)) return false;
    sink.Flush();
    builder.MoveInto(this);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
