// Windows regions as graphics regions and back, clip regions, and a window
// mask applied to drawn pixels.
#include "windows/window_regions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Holds a coordinate within -32767 to 32767, so 40000 becomes 32767.
int32_t Clamp16(int32_t value) { return value < -32767 ? -32767 : value > 32767 ? 32767 : value; }

}  // namespace

// An empty region is still a real handle, which CombineRgn needs as its destination; the caller
// has to destroy it.
bool ZnWin32RegionCreateEmpty(HRGN* r_region) {
  *r_region = CreateRectRgn(0, 0, 0, 0);
  return *r_region != nullptr;
}

void ZnWin32RegionDestroy(HRGN region) {
  if (region != nullptr) DeleteObject(region);
}

// ERROR is the only failure; a region that is empty after the move still counts as success.
bool ZnWin32RegionOffset(HRGN region, int32_t dx, int32_t dy) { return OffsetRgn(region, dx, dy) != ERROR; }

// CombineRgn copies the area into the region, so the temporary part is deleted whether or not the
// joining worked. The right and bottom edges are exclusive.
bool ZnWin32RegionAddRect(HRGN region, const ZnRectangle& rect) {
  HRGN part = CreateRectRgn(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
  if (part == nullptr) return false;
  bool combined = CombineRgn(region, region, part, RGN_OR) != ERROR;
  DeleteObject(part);
  return combined;
}

// Once SetWindowRgn succeeds the system owns the region, and the caller must neither use nor
// destroy the handle again.
bool ZnWin32RegionSetOnWindow(HRGN region, HWND window) {
  SetWindowRgn(window, region, true);
  return true;
}

namespace {

// The region's rectangles in order.
bool RectsOf(HRGN region, std::vector<RECT>* r_rects) {
  // The first call asks for the size, the second fills the buffer. An empty region still has a
  // header, so it succeeds with no rectangles.
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return false;
  std::vector<char> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (GetRegionData(region, size, data) != size) return false;
  r_rects->resize(data->rdh.nCount);
  if (data->rdh.nCount > 0) std::memcpy(r_rects->data(), data->Buffer, data->rdh.nCount * sizeof(RECT));
  return true;
}

}  // namespace

// The rectangles are copied out before the first callback, so a callback may change the region
// without upsetting the walk. A callback that returns false ends it, and the result is then false
// too.
bool ZnWin32RegionForEachRect(HRGN region, ZnWin32RegionRectCallback callback, void* context) {
  std::vector<RECT> rects;
  if (!RectsOf(region, &rects)) return false;
  for (const RECT& rect : rects) {
    // Positions are narrowed to signed 16 bits and sizes to unsigned 16 bits, so the region's
    // rectangles have to lie within those ranges.
    ZnRectangle engine = {static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                          static_cast<uint16_t>(rect.right - rect.left), static_cast<uint16_t>(rect.bottom - rect.top)};
    if (!callback(context, engine)) return false;
  }
  return true;
}

bool ZnWin32RegionToGraphicsRegion(HRGN region, ZnGRegionRef* r_region) {
  std::vector<RECT> rects;
  ZnGRegionRef result = nullptr;
  // The rectangles are read first, so a failure there leaves no graphics region to destroy.
  if (!RectsOf(region, &rects) || !ZnGRegionCreate(&result)) return false;
  for (const RECT& rect : rects) {
    ZnRectangle engine = {static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.top),
                          static_cast<uint16_t>(rect.right - rect.left), static_cast<uint16_t>(rect.bottom - rect.top)};
    ZnGIntegerRectangle added = {engine.x, engine.y, engine.width, engine.height};
    if (!ZnGRegionAddRect(result, added)) {
      ZnGRegionDestroy(result);
      return false;
    }
  }
  *r_region = result;
  return true;
}

// Joins the rectangles one by one into a new region, which the caller owns on success and which is
// deleted on failure.
bool ZnWin32RegionFromGraphicsRegion(ZnGRegionRef region, HRGN* r_region) {
  HRGN result = nullptr;
  if (!ZnWin32RegionCreateEmpty(&result)) return false;
  // The lambda captures nothing, so the region and the outcome reach it through the context
  // pointer.
  struct State {
    HRGN region;
    bool ok;
  } state = {result, true};
  ZnGRegionIterate(
      region,
      [](void* context, const ZnGIntegerRectangle& rect) {
        auto* held = static_cast<State*>(context);
        // The edges are clamped after the sum, not the width itself: x of -40000 with a width of
        // 50000 gives -32767 to 10000.
        HRGN part = CreateRectRgn(Clamp16(rect.x), Clamp16(rect.y), Clamp16(rect.x + rect.width),
                                  Clamp16(rect.y + rect.height));
        held->ok = part != nullptr && CombineRgn(held->region, held->region, part, RGN_OR) != ERROR;
        if (part != nullptr) DeleteObject(part);
        return held->ok;
      },
      &state);
  if (!state.ok) {
    DeleteObject(result);
    return false;
  }
  *r_region = result;
  return true;
}

bool ZnWin32SelectClipRegion(ZnGRegionRef region, HDC dc) {
  // Logical and device coordinates of a device context are the same here.
  HRGN clip = nullptr;
  // The clip region is only a temporary: SelectClipRgn works with a copy, so the handle is deleted
  // below in either case.
  if (!ZnWin32RegionFromGraphicsRegion(region, &clip)) return false;
  bool selected = SelectClipRgn(dc, clip) != ERROR;
  DeleteObject(clip);
  return selected;
}

// Clears only the part of the rectangle inside the raster: x of -5 with a width of 20 clears
// columns 0 to 14. Empty or outside rectangles do nothing, which the mask code below relies on.
void ZnWin32RasterClearRect(ZnGRaster* x_raster, const ZnGIntegerRectangle& rect) {
  int32_t left = std::max(rect.x, 0);
  int32_t top = std::max(rect.y, 0);
  // The sum is made in 64 bits so that a large position plus width cannot overflow before it is
  // cut to the raster.
  int32_t right = std::min<int64_t>(static_cast<int64_t>(rect.x) + rect.width, x_raster->width);
  int32_t bottom = std::min<int64_t>(static_cast<int64_t>(rect.y) + rect.height, x_raster->height);
  if (right <= left || bottom <= top) return;
  auto* base = static_cast<uint8_t*>(x_raster->pixels);
  for (int32_t y = top; y < bottom; ++y)
    std::memset(base + static_cast<size_t>(y) * x_raster->stride + static_cast<size_t>(left) * 4, 0,
                static_cast<size_t>(right - left) * 4);
}

// Multiplies the pixels by the mask's values placed at the offset, and clears whatever the mask
// does not cover. If the two do not meet, the whole raster is cleared.
void ZnWin32RasterApplyMask(ZnGRaster* x_raster, const ZnWin32Mask& mask, int32_t offset_x, int32_t offset_y) {
  int32_t width = static_cast<int32_t>(x_raster->width);
  int32_t height = static_cast<int32_t>(x_raster->height);
  int32_t left = std::max(0, offset_x);
  int32_t top = std::max(0, offset_y);
  int32_t right = static_cast<int32_t>(std::min<int64_t>(width, static_cast<int64_t>(offset_x) + mask.width));
  int32_t bottom = static_cast<int32_t>(std::min<int64_t>(height, static_cast<int64_t>(offset_y) + mask.height));
  if (right <= left || bottom <= top) {
    ZnWin32RasterClearRect(x_raster, ZnGIntegerRectangle{0, 0, width, height});
  } else {
    // Four bands surround the covered part without overlapping. For a raster of 100 by 80 and a
    // mask of 60 by 40 at (10, 20), they are rows 0 to 19, rows 60 to 79, and between them columns
    // 0 to 9 and 70 to 99.
    ZnWin32RasterClearRect(x_raster, ZnGIntegerRectangle{0, 0, width, top});
    ZnWin32RasterClearRect(x_raster, ZnGIntegerRectangle{0, bottom, width, height - bottom});
    ZnWin32RasterClearRect(x_raster, ZnGIntegerRectangle{0, top, left, bottom - top});
    ZnWin32RasterClearRect(x_raster, ZnGIntegerRectangle{right, top, width - right, bottom - top});
    auto* base = static_cast<uint8_t*>(x_raster->pixels);
    for (int32_t y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * x_raster->stride);
      // A negative offset starts inside the mask: at -5, raster row 0 takes mask row 5.
      const uint8_t* values = mask.values + static_cast<size_t>(y - offset_y) * mask.stride;
      for (int32_t x = left; x < right; ++x) {
        uint32_t m = values[x - offset_x];
        uint32_t pixel = row[x];
        // Divides by 255 with rounding, without a division: a channel of 200 under a mask value of
        // 128 gives 100, and a mask value of 255 leaves the channel unchanged.
        auto scale = [m](uint32_t channel) {
          uint32_t v = channel * m + 128;
          return (v + (v >> 8)) >> 8;
        };
        // The mask value replaces the pixel's own alpha, which is not read, and the scaled
        // channels make the result premultiplied.
        row[x] = m << 24 | scale(pixel >> 16 & 0xFF) << 16 | scale(pixel >> 8 & 0xFF) << 8 | scale(pixel & 0xFF);
      }
    }
  }
  // Set even when everything was cleared, since the alpha byte now has meaning.
  x_raster->format = kZnGRasterFormatARGB;
}

// A pixel is visible at any alpha above 0. The caller owns the region; it is empty when nothing is
// visible, and null means failure.
HRGN ZnWin32CreateRegionFromMask(const ZnGRaster* raster) {
  if (raster == nullptr || raster->pixels == nullptr) return nullptr;
  // Runs of visible pixels, gathered in chunks of at most 2000 rectangles,
  // each chunk made a region and joined to the result.
  constexpr size_t kChunk = 2000;
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  if (result == nullptr) return nullptr;
  std::vector<RECT> rects;
  rects.reserve(100);
  auto flush = [&]() {
    // Nothing gathered counts as success, so the last flush also works after a full chunk or for a
    // clear raster.
    if (rects.empty()) return true;
    std::vector<char> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    data->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                 static_cast<DWORD>(rects.size() * sizeof(RECT)), {0, 0, 0, 0}};
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    HRGN chunk = ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), data);
    rects.clear();
    if (chunk == nullptr) return false;
    bool joined = CombineRgn(result, result, chunk, RGN_OR) != ERROR;
    DeleteObject(chunk);
    return joined;
  };
  for (uint32_t y = 0; y < raster->height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(raster->pixels) +
                                                        static_cast<size_t>(y) * raster->stride);
    for (uint32_t x = 0; x < raster->width;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      // Each run becomes a rectangle one row high with an exclusive right edge: alphas 0, 9, 9, 0,
      // 5 give columns 1 to 3 and 4 to 5.
      uint32_t start = x;
      while (x < raster->width && (row[x] >> 24) != 0) ++x;
      rects.push_back(RECT{static_cast<LONG>(start), static_cast<LONG>(y), static_cast<LONG>(x), static_cast<LONG>(y + 1)});
      if (rects.size() == kChunk && !flush()) {
        DeleteObject(result);
        return nullptr;
      }
    }
  }
  // Joins the runs left over from the last chunk, which would otherwise be missing from the
  // region.
  if (!flush()) {
    DeleteObject(result);
    return nullptr;
  }
  return result;
}
