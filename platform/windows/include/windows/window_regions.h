// Windows regions and the graphics library's regions, converted both ways;
// the region of a window's shape; and applying a window's 8-bit mask to the
// pixels drawn for it.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

bool ZnWin32RegionCreateEmpty(HRGN* r_region);
void ZnWin32RegionDestroy(HRGN region);
bool ZnWin32RegionOffset(HRGN region, int32_t dx, int32_t dy);
bool ZnWin32RegionAddRect(HRGN region, const ZnRectangle& rect);
// The window takes the region over; true.
bool ZnWin32RegionSetOnWindow(HRGN region, HWND window);
// Each rectangle in the system's order until the callback answers false
// (whose answer is the answer).
using ZnWin32RegionRectCallback = bool (*)(void* context, const ZnRectangle& rect);
bool ZnWin32RegionForEachRect(HRGN region, ZnWin32RegionRectCallback callback, void* context);
// A region of the runs of pixels whose alpha is not 0 in a 32-bit raster
// (an image's pixels); null for none or when memory runs out.
HRGN ZnWin32CreateRegionFromMask(const ZnGRaster* raster);
// A new graphics region of every rectangle of the Windows region (freed
// again when a rectangle cannot be added).
bool ZnWin32RegionToGraphicsRegion(HRGN region, ZnGRegionRef* r_region);
// A new Windows region of every rectangle of the graphics region, each
// held to the 16-bit range.
bool ZnWin32RegionFromGraphicsRegion(ZnGRegionRef region, HRGN* r_region);
// The context's clip becomes the region (its rectangles are in the
// context's device coordinates already); unchanged when it cannot be made.
bool ZnWin32SelectClipRegion(ZnGRegionRef region, HDC dc);

// An 8-bit mask over a 32-bit raster, its top-left corner at the offset:
// the pixels outside the mask are cleared, those inside scaled by the mask
// value (to the nearest integer) with the mask value as their alpha; the
// raster becomes premultiplied ARGB.
struct ZnWin32Mask {
  uint32_t width;
  uint32_t height;
  uint32_t stride;
  const uint8_t* values;
};
void ZnWin32RasterApplyMask(ZnGRaster* x_raster, const ZnWin32Mask& mask, int32_t offset_x, int32_t offset_y);
// Zeroes the part of the rectangle that lies on the raster.
void ZnWin32RasterClearRect(ZnGRaster* x_raster, const ZnGIntegerRectangle& rect);
