// The optimal palette: a histogram of the distinct colours, then the
// median cut when there are more of them than entries.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/error.h"
#include "foundation/value.h"
#include "images/quantise.h"

namespace {

struct Entry {
  uint8_t channel[3];  // red, green, blue
  uint32_t count;
  uint32_t Key() const { return uint32_t(channel[0]) | uint32_t(channel[1]) << 8 | uint32_t(channel[2]) << 16; }
};

struct Box {
  uint32_t first;
  uint32_t last;  // inclusive
  uint64_t offset;
  uint64_t total;
  uint8_t low[3];
  uint8_t high[3];
  uint32_t longest;   // the channel with the largest extent
  uint32_t side;      // its extent
  uint64_t volume;
};

void Measure(const std::vector<Entry>& entries, Box* box) {
  box->total = 0;
  for (int c = 0; c < 3; ++c) {
    box->low[c] = 255;
    box->high[c] = 0;
  }
  for (uint32_t i = box->first; i <= box->last; ++i) {
    box->total += entries[i].count;
    for (int c = 0; c < 3; ++c) {
      box->low[c] = std::min(box->low[c], entries[i].channel[c]);
      box->high[c] = std::max(box->high[c], entries[i].channel[c]);
    }
  }
  box->volume = 1;
  box->side = 0;
  box->longest = 0;
  for (uint32_t c = 0; c < 3; ++c) {
    uint32_t extent = uint32_t(box->high[c] - box->low[c]);
    box->volume *= extent + 1;
    // The first of red, green, blue wins a tie.
    if (extent > box->side) {
      box->side = extent;
      box->longest = c;
    }
  }
}

// Priority of a box against another: its share of the larger total times
// its volume.
uint64_t Priority(const Box& box, const Box& other) {
  uint64_t larger = std::max(box.total, other.total);
  if (larger == 0) return 0;
  return (box.total * 255 / larger) * box.volume >> 8;
}

class MedianCut {
 public:
  explicit MedianCut(std::vector<Entry>& entries) : entries_(entries) {}

  // Up to n boxes, in the finished list's order.
  std::vector<Box> Run(uint32_t n) {
    Box all = {0, uint32_t(entries_.size() - 1), 0, 0, {}, {}, 0, 0, 0};
    Measure(entries_, &all);
    Place(all);
    while (finished_.size() + queue_.size() < n && !queue_.empty()) {
      Box box = queue_.front();
      queue_.erase(queue_.begin());
      Split(box);
    }
    for (const Box& box : queue_) finished_.insert(finished_.begin(), box);
    return finished_;
  }

 private:
  void Place(const Box& box) {
    if (box.volume == 1) {
      finished_.insert(finished_.begin(), box);
      return;
    }
    // Descending priority; a new box goes before those of equal priority.
    auto at = std::find_if(queue_.begin(), queue_.end(),
                           [&](const Box& queued) { return Priority(box, queued) >= Priority(queued, box); });
    queue_.insert(at, box);
  }

  void Split(const Box& box) {
    const uint32_t c = box.longest;
    auto begin = entries_.begin() + box.first, end = entries_.begin() + box.last + 1;
    std::sort(begin, end, [c](const Entry& a, const Entry& b) { return a.channel[c] < b.channel[c]; });
    // The entry whose share of the pixels holds the middle one.
    const uint64_t middle = (box.total - 1) / 2;
    uint64_t seen = 0;
    uint32_t median = box.first;
    for (uint32_t i = box.first; i <= box.last; ++i) {
      seen += entries_[i].count;
      if (seen > middle) {
        median = i;
        break;
      }
    }
    const uint32_t g = entries_[median].channel[c], lo = box.low[c], hi = box.high[c];
    const uint32_t cut = hi - g < g - lo ? (g + lo) / 2 : (g + hi) / 2;
    // Sorted by the channel, the entries at or below the cut come first.
    uint32_t split = box.first;
    while (split <= box.last && entries_[split].channel[c] <= cut) ++split;
    Box lower = {box.first, split - 1, box.offset, 0, {}, {}, 0, 0, 0};
    Measure(entries_, &lower);
    Box upper = {split, box.last, box.offset + lower.total, 0, {}, {}, 0, 0, 0};
    Measure(entries_, &upper);
    Place(lower);
    Place(upper);
  }

  std::vector<Entry>& entries_;
  std::vector<Box> queue_;
  std::vector<Box> finished_;
};

}  // namespace

namespace {

// The distinct colours of the visible pixels and their counts, in key
// order (blue most significant). Throws std::bad_alloc.
void DistinctBySorting(const ZnImageBitmap* bitmap, std::vector<Entry>* r_entries) {
  std::vector<Entry>& entries = *r_entries;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      entries.push_back({{uint8_t(ZnImagePixelRed(row[x])), uint8_t(ZnImagePixelGreen(row[x])),
                          uint8_t(ZnImagePixelBlue(row[x]))},
                         1});
    }
  }
  // Equal colours merge.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Key() < b.Key(); });
  size_t distinct = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (distinct > 0 && entries[distinct - 1].Key() == entries[i].Key()) {
      entries[distinct - 1].count += entries[i].count;
    } else {
      entries[distinct++] = entries[i];
    }
  }
  entries.resize(distinct);
}

// The same for a large picture, without sorting its pixels: each colour
// counted in a table per blue value (made when the first pixel of that
// blue comes), the tables then read in key order.
void DistinctByCounting(const ZnImageBitmap* bitmap, std::vector<Entry>* r_entries) {
  std::vector<std::unique_ptr<uint32_t[]>> counts(256);
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t pixel = row[x];
      if ((pixel >> 24) == 0) continue;
      std::unique_ptr<uint32_t[]>& block = counts[ZnImagePixelBlue(pixel)];
      if (block == nullptr) block.reset(new uint32_t[65536]());
      ++block[ZnImagePixelGreen(pixel) << 8 | ZnImagePixelRed(pixel)];
    }
  }
  for (uint32_t blue = 0; blue < 256; ++blue) {
    const uint32_t* block = counts[blue].get();
    if (block == nullptr) continue;
    for (uint32_t key = 0; key < 65536; ++key) {
      if (block[key] != 0) r_entries->push_back({{uint8_t(key), uint8_t(key >> 8), uint8_t(blue)}, block[key]});
    }
  }
}

// Pictures of at least this many pixels are counted rather than sorted.
constexpr uint64_t kCountedPixels = uint64_t{1} << 18;

}  // namespace

bool ZnImageOptimalPalette(const ZnImageBitmap* bitmap, uint32_t count, ZnImageIndexedColor** x_colors) {
  std::vector<Entry> entries;
  try {
    if (uint64_t{bitmap->width} * bitmap->height >= kCountedPixels) {
      DistinctByCounting(bitmap, &entries);
    } else {
      DistinctBySorting(bitmap, &entries);
    }
  } catch (const std::bad_alloc&) {
    return ZnErrorThrowOutOfMemory();
  }
  const size_t distinct = entries.size();

  if (*x_colors == nullptr && !ZnMemoryNewArray(count, *x_colors)) return false;
  ZnImageIndexedColor* colors = *x_colors;
  for (uint32_t i = 0; i < count; ++i) colors[i] = {0, 0, 0};
  if (distinct <= count) {
    for (size_t i = 0; i < distinct; ++i) {
      colors[i] = {uint16_t(entries[i].channel[0] * 257), uint16_t(entries[i].channel[1] * 257),
                   uint16_t(entries[i].channel[2] * 257)};
    }
    return true;
  }
  std::vector<Box> boxes = MedianCut(entries).Run(count);
  for (size_t i = 0; i < boxes.size() && i < count; ++i) {
    const Box& box = boxes[i];
    uint64_t sums[3] = {0, 0, 0};
    for (uint32_t e = box.first; e <= box.last; ++e) {
      for (int c = 0; c < 3; ++c) sums[c] += uint64_t{entries[e].count} * entries[e].channel[c];
    }
    uint16_t mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = uint16_t((sums[c] + box.total / 2) / box.total * 257);
    colors[i] = {mean[0], mean[1], mean[2]};
  }
  return true;
}
