// The surface a stack window is painted into: a 32-bit buffer over the
// bounds of the update area, whose drawn parts go to the window in one blit
// when the paint ends.
#pragma once

#include "engine/stack_window.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "windows/window_regions.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

class ZnWin32WindowSurface final : public ZnStackSurface {
 public:
  // Over the paint context of a window, for its update area (window
  // pixels), with the window's 8-bit mask when it has an alpha shape.
  ZnWin32WindowSurface(HWND window, HDC paint_dc, HDC memory_dc, ZnGRegionRef update, const ZnWin32Mask* mask,
                       bool opaque);
  ~ZnWin32WindowSurface() override;
  ZnWin32WindowSurface(const ZnWin32WindowSurface&) = delete;
  ZnWin32WindowSurface& operator=(const ZnWin32WindowSurface&) = delete;

  // Makes the buffer and the dirty area; false (nothing to draw) for an
  // empty update area, a second lock or a buffer that cannot be made.
  bool Lock();
  // Applies the mask, blits what was drawn to the window and frees the
  // buffer.
  void Unlock();
  // The buffer's pixels and their place (window pixels), for tests.
  const uint32_t* BufferPixels() const { return pixels_; }
  const ZnGIntegerRectangle& Bounds() const { return bounds_; }
  uint32_t BufferStride() const { return stride_; }

  bool LockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef* r_context, ZnGRaster* r_raster) override;
  void UnlockGraphics(const ZnGIntegerRectangle& area, ZnGContextRef context, const ZnGRaster& raster) override;
  bool LockPixels(const ZnGIntegerRectangle& area, ZnGRaster* r_raster, ZnGIntegerRectangle* r_locked) override;
  void UnlockPixels(const ZnGIntegerRectangle&, const ZnGRaster&) override {}
  bool LockTarget(void**) override { return false; }
  void UnlockTarget() override {}
  bool Composite(const ZnGRectangle& destination, ZnGImageRef image, const ZnGRectangle& source, float opacity,
                 int32_t blend_mode) override;

 private:
  // A copy of the buffer for the tests that keep paint records.
  void FileRecord();

  HWND window_;
  HDC paint_dc_;
  HDC memory_dc_;
  ZnGRegionRef update_;
  const ZnWin32Mask* mask_;
  bool opaque_;
  bool locked_ = false;
  ZnGRegionRef dirty_ = nullptr;
  ZnGIntegerRectangle bounds_ = {0, 0, 0, 0};
  HBITMAP buffer_ = nullptr;
  uint32_t* pixels_ = nullptr;
  uint32_t stride_ = 0;
};

// The bounds of a graphics region; all zero when it is empty.
ZnGIntegerRectangle ZnWin32RegionBounds(ZnGRegionRef region);

// The last paint's buffer as it went to a window, for tests that compare
// it with what the desktop shows: a copy of the pixels and their place.
struct ZnWin32PaintRecord {
  HWND window;
  ZnGIntegerRectangle bounds;
  uint32_t* pixels;  // ZnMemoryAllocate'd, bounds.width × bounds.height
};
// Keeps a copy of every paint's buffer while on (off at start); the copy
// of the last paint of the window, or false.
void ZnWin32KeepPaintRecords(bool on);
bool ZnWin32GetPaintRecord(HWND window, ZnWin32PaintRecord* r_record);
