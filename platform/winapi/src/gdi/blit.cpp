// Blits with the raster operations of a source and a destination.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_objects.h"
#include "user/desktop_internal.h"

namespace {

// The operation's truth table for the pattern 0: bit (s << 1 | d).
uint32_t Table(DWORD operation) { return (operation >> 16) & 0x0F; }

// The low two bits of the table are the results for a source bit of 0, the high two those for 1;
// if the pairs match, the source has no influence. SRCCOPY has table 0xC, pairs 0 and 3, so it
// reads the source. DSTINVERT has 0x5, pairs 1 and 1, so it does not.
bool ReadsSource(DWORD operation) { return (Table(operation) & 0x3) != ((Table(operation) >> 2) & 0x3); }

RECT Intersection(const RECT& a, const RECT& b) {
  RECT result = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  // Areas that do not meet give a zero rectangle, not one with its edges crossed, so a later
  // intersection or emptiness test works on it as usual.
  if (result.right <= result.left || result.bottom <= result.top) return {0, 0, 0, 0};
  return result;
}

// The stride is in bytes, hence the step through a byte pointer. y must not be negative, as the
// cast would turn it into a huge offset.
uint32_t* Row(const ZnGdiTarget& target, LONG y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) + static_cast<size_t>(y) * target.stride);
}

}  // namespace

uint32_t ZnGdiApplyRasterOperation(DWORD operation, uint32_t source, uint32_t destination) {
  uint32_t table = Table(operation);
  uint32_t result = 0;
  for (uint32_t s = 0; s < 2; ++s) {
    for (uint32_t d = 0; d < 2; ++d) {
      // Each set table bit adds the positions where source and destination have that pair of
      // values, for all 32 bits at once. SRCAND has table 0x8, so only s = 1, d = 1 contributes
      // and the result is source & destination.
      if (((table >> (s << 1 | d)) & 1) == 0) continue;
      result |= (s != 0 ? source : ~source) & (d != 0 ? destination : ~destination);
    }
  }
  return result;
}

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD operation) {
  ZnGdiTarget to;
  if (!ZnGdiGetTarget(destination, &to) || width <= 0 || height <= 0) return false;
  bool reads = ReadsSource(operation);
  ZnGdiTarget from;
  // An operation that ignores the source accepts any source context, including null.
  if (reads && !ZnGdiGetTarget(source, &from)) return false;

  // The destination area within its target and, for the source, within
  // the source's target.
  RECT area = Intersection({x, y, x + width, y + height}, {0, 0, to.width, to.height});
  if (reads) {
    RECT source_area = {source_x, source_y, source_x + width, source_y + height};
    source_area = Intersection(source_area, {0, 0, from.width, from.height});
    // The usable source area, moved into destination coordinates. With x = 10, source_x = -5 and
    // width 20, the source columns -5 to 15 are cut to 0 to 15 and land on 15 to 30, so
    // destination columns 10 to 14 stay untouched.
    RECT mapped = {source_area.left + x - source_x, source_area.top + y - source_y, source_area.right + x - source_x,
                   source_area.bottom + y - source_y};
    area = Intersection(area, mapped);
  }
  // Nothing to draw counts as success, not as an error.
  if (area.right <= area.left) return true;
  ZnRegionSet parts(area);
  if (destination->has_clip) parts = ZnRegionSet::Combine(parts, destination->clip, RGN_AND);
  if (parts.IsEmpty()) return true;

  // A source that is the destination itself is read before it is written.
  std::vector<uint32_t> copy;
  LONG copy_width = area.right - area.left;
  // Overlapping areas would otherwise read pixels already overwritten. The copy covers the whole
  // area, before clipping, so its index depends on area alone and not on the part being drawn.
  if (reads && from.pixels == to.pixels) {
    copy.resize(static_cast<size_t>(copy_width) * static_cast<size_t>(area.bottom - area.top));
    for (LONG row = area.top; row < area.bottom; ++row)
      std::memcpy(&copy[static_cast<size_t>(row - area.top) * copy_width],
                  Row(from, row + source_y - y) + (area.left + source_x - x), copy_width * sizeof(uint32_t));
  }
  auto source_pixel = [&](LONG column, LONG row) -> uint32_t {
    if (!reads) return 0;
    if (!copy.empty()) return copy[static_cast<size_t>(row - area.top) * copy_width + (column - area.left)];
    return Row(from, row + source_y - y)[column + source_x - x];
  };
  bool copying = operation == SRCCOPY;
  for (const RECT& part : parts.Rects()) {
    for (LONG row = part.top; row < part.bottom; ++row) {
      uint32_t* out = Row(to, row);
      // An empty copy means that source and destination are different pixel buffers, so whole rows
      // can go through memcpy.
      if (copying && copy.empty()) {
        std::memcpy(out + part.left, Row(from, row + source_y - y) + (part.left + source_x - x),
                    static_cast<size_t>(part.right - part.left) * sizeof(uint32_t));
        continue;
      }
      for (LONG column = part.left; column < part.right; ++column)
        out[column] = ZnGdiApplyRasterOperation(operation, source_pixel(column, row), out[column]);
    }
  }
  // Window pixels must be handed to the desktop to be seen; a memory context has nothing to show.
  if (destination->window != nullptr) ZnDesktopPresent(ZnDesktopFind(destination->window), parts.Bounds());
  return true;
}

bool GdiFlush() {
  ZnDesktopBackend* backend = ZnDesktopBackendGet();
  if (backend != nullptr) backend->Flush();
  return true;
}
