/*
 * Cuts horizontal spans to a clip and passes what remains to another sink. Solid and coverage
 * spans both go through Pass, which intersects them with the region's row and, where the clip has
 * a mask, multiplies the mask in.
 */
#include <algorithm>

#include "kit/scan.h"

namespace kit {

namespace {

// Rounded a * b / 255, so full coverage leaves the other factor unchanged; 128 and 128 give 64.
uint8_t MulCoverage(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return uint8_t((t + (t >> 8)) >> 8);
}

}  // namespace

void ClippingSink::BlitSolid(int32_t x, int32_t y, int32_t count) { Pass(x, y, count, nullptr); }

void ClippingSink::BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) {
  Pass(x, y, count, coverage);
}

void ClippingSink::Pass(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) {
  if (count <= 0) return;
  const int32_t* edges = nullptr;
  uint32_t edge_count = 0;
  clip_.region.RowSpans(y, &edges, &edge_count);
  // In 64 bits, because x + count may pass the 32-bit range.
  int64_t end = int64_t(x) + count;
  // Edges come in pairs, left then right (exclusive), in ascending order, which is why the break
  // below can end the walk.
  for (uint32_t i = 0; i < edge_count; i += 2) {
    int64_t left = std::max<int64_t>(x, edges[i]);
    int64_t right = std::min<int64_t>(end, edges[i + 1]);
    if (edges[i] >= end) break;
    if (left >= right) continue;
    int32_t n = int32_t(right - left);
    // Coverage is indexed from the span's start: a span at x = 10 cut at 14 begins with
    // coverage[4].
    const uint8_t* cov = coverage != nullptr ? coverage + (left - x) : nullptr;
    if (clip_.mask == nullptr) {
      if (cov == nullptr) {
        sink_->BlitSolid(int32_t(left), y, n);
      } else {
        sink_->BlitCoverage(int32_t(left), y, n, cov);
      }
      continue;
    }
    // Thinned by the mask of an anti-aliased clip.
    if (scratch_.size() < size_t(n)) scratch_.resize(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
      uint32_t m = clip_.mask->At(int32_t(left) + k, y);
      scratch_[k] = cov == nullptr ? uint8_t(m) : MulCoverage(cov[k], m);
    }
    sink_->BlitCoverage(int32_t(left), y, n, scratch_.data());
  }
}

}  // namespace kit
