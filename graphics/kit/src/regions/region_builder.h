// Builds a region band by band, top to bottom.
#pragma once

#include <algorithm>
#include <vector>

#include "kit/region.h"

namespace kit {

// Appends bands in order from top to bottom, merging a band into the one
// above when they touch and have the same spans.
class RegionBuilder {
 public:
  void AddBand(int32_t top, int32_t bottom, const std::vector<int32_t>& edges) {
    if (edges.empty() || top >= bottom) return;
    if (!bands_.empty()) {
      Region::Band& last = bands_.back();
      if (last.bottom == top && last.count == edges.size() &&
          std::equal(edges.begin(), edges.end(), spans_.begin() + last.first)) {
        last.bottom = bottom;
        return;
      }
    }
    bands_.push_back({top, bottom, static_cast<uint32_t>(spans_.size()), static_cast<uint32_t>(edges.size())});
    spans_.insert(spans_.end(), edges.begin(), edges.end());
  }

  void MoveInto(Region* region) {
    region->bands_.swap(bands_);
    region->spans_.swap(spans_);
  }

 private:
  std::vector<Region::Band> bands_;
  std::vector<int32_t> spans_;
};

}  // namespace kit
