// The base screen's display cache and its questions: which display a
// rectangle belongs to and the displays' pixel scales.
#include <cstring>

#include "engine/screen.h"
#include "foundation/foundation.h"

namespace {

// Keeps one array of display records, listed on demand and owned by the screen, and answers
// geometry and scale questions from it. The questions below go through GetDisplays with effective
// false, so asking one can replace an array that was listed with effective true. RefreshDisplays
// relists with the last flag used and tells whether anything differs. Either call may free the
// array, so a record pointer handed out earlier must not be kept across them.
struct Centre {
  int32_t x;
  int32_t y;
};

Centre CentreOf(const ZnRectangle& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// The area two rectangles share, as width × height.
uint32_t Overlap(const ZnRectangle& a, const ZnRectangle& b) {
  // Touching or separate rectangles also give 0, by the later test. For x 0 width 100 against x 60
  // width 100, both at y 0 with height 50, left is 60 and right 100, so the area is 40 × 50 =
  // 2000.
  if (a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0) return 0;
  int32_t left = a.x > b.x ? a.x : b.x;
  int32_t top = a.y > b.y ? a.y : b.y;
  int32_t right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
  int32_t bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
  if (right <= left || bottom <= top) return 0;
  return static_cast<uint32_t>(right - left) * static_cast<uint32_t>(bottom - top);
}

// Compares position by position, so the same displays listed in another order count as different.
// Both arrays must hold at least count records.
bool SameRecords(const ZnDisplayInfo* a, const ZnDisplayInfo* b, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const ZnDisplayInfo& x = a[i];
    const ZnDisplayInfo& y = b[i];
    bool same = x.index == y.index && std::memcmp(&x.viewport, &y.viewport, sizeof x.viewport) == 0 &&
                std::memcmp(&x.workarea, &y.workarea, sizeof x.workarea) == 0 &&
                std::memcmp(&x.pixel_scale, &y.pixel_scale, sizeof x.pixel_scale) == 0;
    if (!same) return false;
  }
  return true;
}

}  // namespace

uint32_t ZnScreen::GetDisplays(const ZnDisplayInfo** r_displays, bool effective) {
  // An empty cache is listed again on each call, so a failed listing is retried.
  if (effective != displays_effective_ || !CanCacheDisplays() || displays_ == nullptr) {
    ZnMemoryDeleteArray(displays_);
    displays_ = nullptr;
    display_count_ = 0;
    // A failed listing leaves the cache empty.
    ZnDisplayInfo* listed = nullptr;
    uint32_t count = 0;
    if (ListDisplays(effective, &listed, &count) && listed != nullptr) {
      displays_ = listed;
      display_count_ = count;
    } else {
      ZnMemoryDeleteArray(listed);
    }
    // Kept even when the listing failed, since RefreshDisplays lists with this flag.
    displays_effective_ = effective;
  }
  *r_displays = displays_;
  return display_count_;
}

void ZnScreen::RefreshDisplays(bool* r_changed) {
  ZnDisplayInfo* listed = nullptr;
  uint32_t count = 0;
  if (!ListDisplays(displays_effective_, &listed, &count) || listed == nullptr) {
    ZnMemoryDeleteArray(listed);
    listed = nullptr;
    count = 0;
  }
  // The counts are compared first, so SameRecords never reads past the old array; this must happen
  // before that array is deleted. A failed listing counts as a change only if displays were held
  // before.
  bool changed = count != display_count_ || (count > 0 && !SameRecords(listed, displays_, count));
  if (r_changed != nullptr) *r_changed = changed;
  ZnMemoryDeleteArray(displays_);
  displays_ = listed;
  display_count_ = count;
}

const ZnDisplayInfo* ZnScreen::FindDisplayForRect(const ZnRectangle& rect) {
  const ZnDisplayInfo* displays = nullptr;
  uint32_t count = GetDisplays(&displays, false);
  if (count == 0) return nullptr;
  const ZnDisplayInfo* largest = nullptr;
  uint32_t largest_overlap = 0;
  const ZnDisplayInfo* nearest = nullptr;
  uint64_t nearest_distance = 0;
  Centre centre = CentreOf(rect);
  for (uint32_t i = 0; i < count; ++i) {
    const ZnDisplayInfo& display = displays[i];
    uint32_t overlap = Overlap(rect, display.workarea);
    // Strict comparisons let the earlier display win a tie, here and for the distance.
    if (largest == nullptr || overlap > largest_overlap) {
      largest = &display;
      largest_overlap = overlap;
    }
    // The squared distance of the centres, in 64 bits: as an unsigned
    // 32-bit number it would wrap for displays far apart and pick the wrong
    // one.
    Centre other = CentreOf(display.workarea);
    int64_t dx = static_cast<int64_t>(other.x) - centre.x;
    int64_t dy = static_cast<int64_t>(other.y) - centre.y;
    uint64_t distance = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    if (nearest == nullptr || distance < nearest_distance) {
      nearest = &display;
      nearest_distance = distance;
    }
  }
  // A rectangle that overlaps no work area goes to the display whose centre is nearest; null comes
  // back only when there are no displays.
  return largest_overlap != 0 ? largest : nearest;
}

bool ZnScreen::GetMaxPixelScale(float* r_scale) {
  const ZnDisplayInfo* displays = nullptr;
  uint32_t count = GetDisplays(&displays, false);
  float scale = count == 0 ? 1.0f : displays[0].pixel_scale;
  for (uint32_t i = 1; i < count; ++i)
    if (displays[i].pixel_scale > scale) scale = displays[i].pixel_scale;
  *r_scale = scale;
  return true;
}

bool ZnScreen::ListPixelScales(bool all, double** r_scales, uint32_t* r_count) {
  const ZnDisplayInfo* displays = nullptr;
  uint32_t count = GetDisplays(&displays, false);
  // Without all, only the first display's scale is given. No displays is a success with a null
  // array and a count of 0.
  if (!all && count > 1) count = 1;
  *r_scales = nullptr;
  *r_count = 0;
  if (count == 0) return true;
  void* block = nullptr;
  if (!ZnMemoryAllocate(count * sizeof(double), &block)) return false;
  auto* scales = static_cast<double*>(block);
  for (uint32_t i = 0; i < count; ++i) scales[i] = displays[i].pixel_scale;
  *r_scales = scales;
  *r_count = count;
  return true;
}
