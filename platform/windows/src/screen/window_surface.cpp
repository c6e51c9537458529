// The window surface of a stack window's paint.
#include "screen/window_surface.h"

#include <cstring>
#include <map>

#include "foundation/foundation.h"
#include "windows/gdi_utilities.h"

namespace {

// While off, Unlock files no copies; turning it off also frees the copies already held.
bool g_keep_records = false;
// One record per window, each owning its pixel block. Removing or overwriting an entry has to go
// through Forget first, or the block leaks.
std::map<HWND, ZnWin32PaintRecord> g_records;

void Forget(ZnWin32PaintRecord& record) {
  ZnMemoryDeallocate(record.pixels);
  record.pixels = nullptr;
}

// The overlap of two rectangles, or all zero when they are apart or merely touch. {0, 0, 100, 50}
// and {60, 20, 100, 100} give left 60, top 20, right 100, bottom 50, so {60, 20, 40, 30}.
ZnGIntegerRectangle Intersection(const ZnGIntegerRectangle& a, const ZnGIntegerRectangle& b) {
  int64_t left = a.x > b.x ? a.x : b.x;
  int64_t top = a.y > b.y ? a.y : b.y;
  // The far edges are summed in 64 bits because x + width can exceed the 32-bit range.
  int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

}  // namespace

ZnGIntegerRectangle ZnWin32RegionBounds(ZnGRegionRef region) {
  struct Bounds {
    bool any;
    int64_t left, top, right, bottom;
  } bounds = {false, 0, 0, 0, 0};
  ZnGRegionIterate(
      region,
      [](void* context, const ZnGIntegerRectangle& rect) {
        auto* held = static_cast<Bounds*>(context);
        int64_t right = int64_t{rect.x} + rect.width;
        int64_t bottom = int64_t{rect.y} + rect.height;
        // The first rectangle seeds the bounds; merging it with the initial zeros would pull the
        // origin in. {10, 10, 5, 5} then {20, 12, 5, 10} end as edges 10, 10, 25, 22, returned as
        // {10, 10, 15, 12}.
        if (!held->any) {
          *held = {true, rect.x, rect.y, right, bottom};
        } else {
          held->left = std::min<int64_t>(held->left, rect.x);
          held->top = std::min<int64_t>(held->top, rect.y);
          held->right = std::max(held->right, right);
          held->bottom = std::max(held->bottom, bottom);
        }
        return true;
      },
      &bounds);
  if (!bounds.any) return {0, 0, 0, 0};
  return {static_cast<int32_t>(bounds.left), static_cast<int32_t>(bounds.top),
          static_cast<int32_t>(bounds.right - bounds.left), static_cast<int32_t>(bounds.bottom - bounds.top)};
}

void ZnWin32KeepPaintRecords(bool on) {
  g_keep_records = on;
  if (!on) {
    for (auto& entry : g_records) Forget(entry.second);
    g_records.clear();
  }
}

// The record handed out shares its pixel pointer with the map. The caller must not free it, and it
// dangles after the window's next filed paint or once records are turned off.
bool ZnWin32GetPaintRecord(HWND window, ZnWin32PaintRecord* r_record) {
  auto found = g_records.find(window);
  if (found == g_records.end()) return false;
  *r_record = found->second;
  return true;
}

ZnWin32WindowSurface::ZnWin32WindowSurface(HWND window, HDC paint_dc, HDC memory_dc, ZnGRegionRef update,
                                           const ZnWin32Mask* mask, bool opaque)
    : window_(window), paint_dc_(paint_dc), memory_dc_(memory_dc), update_(update), mask_(mask), opaque_(opaque) {}

// A surface still locked is blitted here, so both device contexts, the update region and the mask
// must outlive it.
ZnWin32WindowSurface::~ZnWin32WindowSurface() {
  if (locked_) Unlock();
}

bool ZnWin32WindowSurface::Lock() {
  bounds_ = ZnWin32RegionBounds(update_);
  if (locked_ || bounds_.width <= 0 || bounds_.height <= 0) return false;
  // The dirty region starts empty and grows with each LockPixels; Unlock blits only what it
  // covers.
  if (!ZnGRegionCreate(&dirty_)) return false;
  void* pixels = nullptr;
  if (!ZnWin32CreateDIBSection32(paint_dc_, bounds_.width, bounds_.height, &buffer_, &pixels)) {
    ZnGRegionDestroy(dirty_);
    dirty_ = nullptr;
    return false;
  }
  pixels_ = static_cast<uint32_t*>(pixels);
  stride_ = static_cast<uint32_t>(bounds_.width) * 4;
  locked_ = true;
  return true;
}

// The order matters: mask the pixels, blit them, copy them for the record, then free the buffer. A
// repeated call returns at once, so the destructor may follow an explicit Unlock.
void ZnWin32WindowSurface::Unlock() {
  if (!locked_) return;
  locked_ = false;
  if (mask_ != nullptr) {
    ZnGRaster raster = {kZnGRasterFormatARGB, static_cast<uint32_t>(bounds_.width),
                        static_cast<uint32_t>(bounds_.height), stride_, pixels_};
    // The negative offset lines the mask up with the buffer, whose first pixel is the window pixel
    // at the bounds' origin. With bounds at (40, 10) the mask shifts by (-40, -10).
    ZnWin32RasterApplyMask(&raster, *mask_, -bounds_.x, -bounds_.y);
  }
  HRGN dirty = nullptr;
  if (ZnWin32RegionFromGraphicsRegion(dirty_, &dirty)) {
    HRGN kept = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the context has a clip region, which is then copied into
    // kept.
    bool had_clip = kept != nullptr && GetClipRgn(paint_dc_, kept) == 1;
    HGDIOBJ previous = SelectObject(memory_dc_, buffer_);
    // SelectClipRgn replaces the current clip, so the earlier one is intersected in by hand to
    // keep the blit inside it.
    if (had_clip) CombineRgn(dirty, dirty, kept, RGN_AND);
    SelectClipRgn(paint_dc_, dirty);
    BitBlt(paint_dc_, bounds_.x, bounds_.y, bounds_.width, bounds_.height, memory_dc_, 0, 0, SRCCOPY);
    // Puts the caller's clip back, or removes clipping if there was none. GDI copies the region it
    // is given, so both handles can be deleted below.
    SelectClipRgn(paint_dc_, had_clip ? kept : nullptr);
    // The buffer has to leave the memory context before DeleteObject, which fails on a bitmap that
    // is still selected.
    if (previous != nullptr) SelectObject(memory_dc_, previous);
    if (kept != nullptr) DeleteObject(kept);
    DeleteObject(dirty);
  }
  if (g_keep_records) FileRecord();
  ZnGRegionDestroy(dirty_);
  dirty_ = nullptr;
  DeleteObject(buffer_);
  buffer_ = nullptr;
  pixels_ = nullptr;
}

bool ZnWin32WindowSurface::LockPixels(const ZnGIntegerRectangle& area, ZnGRaster* r_raster,
                                      ZnGIntegerRectangle* r_locked) {
  if (!locked_) return false;
  ZnGIntegerRectangle part = Intersection(area, bounds_);
  if (part.width <= 0 || part.height <= 0) return false;
  // The part counts as drawn from the moment it is locked, whether or not the caller writes to
  // every pixel.
  if (!ZnGRegionAddRect(dirty_, part)) return false;
  // Rows advance by the whole buffer's stride, not the part's width. With bounds {10, 20, 100, 50}
  // and a part at (15, 22), the offset is 2 * 400 + 5 * 4 = 820 bytes.
  uint8_t* first = reinterpret_cast<uint8_t*>(pixels_) + static_cast<size_t>(part.y - bounds_.y) * stride_ +
                   static_cast<size_t>(part.x - bounds_.x) * 4;
  *r_raster = {opaque_ ? kZnGRasterFormatxRGB : kZnGRasterFormatARGB, static_cast<uint32_t>(part.width),
               static_cast<uint32_t>(part.height), stride_, first};
  *r_locked = part;
  return true;
}

bool ZnWin32WindowSurface::LockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef* r_context,
                                        ZnGRaster* r_raster) {
  ZnGIntegerRectangle part;
  if (!LockPixels(area, r_raster, &part)) return false;
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreateWithRaster(*r_raster, &context)) {
    UnlockPixels(area, *r_raster);
    return false;
  }
  // The context draws in window pixels, within the update area and the
  // area asked for.
  ZnGContextTranslateCTM(context, static_cast<float>(-part.x), static_cast<float>(-part.y));
  ZnGContextClipToRegion(context, update_);
  ZnGContextClipToRect(context, ZnGRectangle{static_cast<float>(area.x), static_cast<float>(area.y),
                                             static_cast<float>(area.width), static_cast<float>(area.height)});
  *r_context = context;
  return true;
}

void ZnWin32WindowSurface::UnlockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef context,
                                          const ZnGRaster& raster) {
  ZnGContextRelease(context);
  UnlockPixels(area, raster);
}

// Draws through a short-lived context from LockGraphics; false when the destination misses the
// bounds or the surface is not locked.
bool ZnWin32WindowSurface::Composite(const ZnGRectangle& destination, ZnGImageRef image, const ZnGRectangle& source,
                                     float opacity, int32_t blend_mode) {
  ZnGIntegerRectangle area = ZnGRectangleGetIntegerBounds(destination);
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  if (!LockGraphics(area, &context, &raster)) return false;
  ZnGContextSetBlendMode(context, blend_mode);
  ZnGContextSetOpacity(context, opacity);
  ZnGContextDrawRectOfImage(context, image, source, destination, 0);
  UnlockGraphics(area, context, raster);
  return true;
}

void ZnWin32WindowSurface::FileRecord() {
  void* block = nullptr;
  size_t row = static_cast<size_t>(bounds_.width) * 4;
  // If memory runs out, the window's previous record stays in place.
  if (!ZnMemoryAllocate(row * static_cast<size_t>(bounds_.height), &block)) return;
  for (int32_t y = 0; y < bounds_.height; ++y)
    std::memcpy(static_cast<uint8_t*>(block) + y * row, reinterpret_cast<const uint8_t*>(pixels_) + y * stride_, row);
  auto& record = g_records[window_];
  // Frees the window's previous copy before its pointer is overwritten; a new entry holds null
  // here.
  Forget(record);
  record = {window_, bounds_, static_cast<uint32_t*>(block)};
}
