// Engine regions: the areas the engine keeps for redrawing (what a stack
// must redraw, what an effect covers), as graphics regions reached with
// 16-bit rectangles; and the small rectangle and pixel conversions that
// the drawing code shares.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "graphics/geometry.h"
#include "graphics/region.h"

// ---- Regions -----------------------------------------------------------------------

bool ZnRegionCreate(ZnGRegionRef* r_region);
void ZnRegionDestroy(ZnGRegionRef region);
bool ZnRegionIsEmpty(ZnGRegionRef region);
bool ZnRegionSetEmpty(ZnGRegionRef region);
bool ZnRegionSetRect(ZnGRegionRef region, const ZnRectangle& rect);
bool ZnRegionAddRect(ZnGRegionRef region, const ZnRectangle& rect);
bool ZnRegionAddRegion(ZnGRegionRef region, ZnGRegionRef other);
// target = a ∪ b through a copy of a, so that the target may be a or b.
bool ZnRegionSetToUnion(ZnGRegionRef target, ZnGRegionRef a, ZnGRegionRef b);
bool ZnRegionTransform(ZnGRegionRef region, const ZnGAffineTransform& transform, ZnGRegionRef* r_region);
// Each rectangle held to 16 bits until the callback answers false (the
// answer then).
using ZnRegionRectCallback = bool (*)(void* context, const ZnRectangle& rect);
bool ZnRegionForEachRect(ZnGRegionRef region, ZnRegionRectCallback callback, void* context);
// Adds the device bounds of the rectangle under the transform.
struct ZnTransformedRegion {
  ZnGRegionRef region;
  ZnGAffineTransform transform;
};
bool ZnRegionAddTransformedRect(const ZnTransformedRegion& target, const ZnRectangle& rect);

// ---- Rectangles ---------------------------------------------------------------------

ZnRectangle ZnRectMake(int16_t x, int16_t y, uint16_t width, uint16_t height);
bool ZnRectangleEqual(const ZnRectangle& a, const ZnRectangle& b);
inline int32_t ZnIntMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t ZnIntMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline uint32_t ZnUIntMin(uint32_t a, uint32_t b) { return a < b ? a : b; }
// The larger left and top, the smaller right and bottom; a negative size
// becomes 0.
ZnRectangle32 ZnRect32Intersect(const ZnRectangle32& a, const ZnRectangle32& b);
// Width and height capped at 65535, x and y held to -32768 .. 32767.
ZnRectangle ZnRectToShortRect(const ZnRectangle32& rect);
// The rectangle's integer bounds under the transform (the far edges ceiled,
// the origin floored), its size capped at 0x7FFFFFFF.
ZnRectangle32 ZnRect32Transform(const ZnRectangle32& rect, const ZnGAffineTransform& transform);
ZnRectangle32 ZnRectangle32FromRectangleTransform(const ZnRectangle& rect, const ZnGAffineTransform& transform);
ZnRectangle ZnRect32ToRectangle(const ZnRectangle32& rect, const ZnGAffineTransform& transform);
// {left, top, right - left, bottom - top} held to 16 bits.
ZnRectangle ZnRectangleFromIntEdges(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The device pixels the rectangle covers under the transform, held to 16
// bits.
ZnRectangle ZnRectangleTransform(const ZnRectangle& rect, const ZnGAffineTransform& transform);
// value × 255 as a byte: 255 from 255 up, 0 at 0 and below, else truncated.
uint8_t ZnColorComponentFromFloat(float value);

// ---- Pixels ---------------------------------------------------------------------------

// Byte orders: 0 0xAABBGGRR, 1 0xAARRGGBB, 2 0xRRGGBBAA, 3 0xBBGGRRAA;
// another code packs 0 and unpacks nothing.
uint32_t ZnPixelPack(uint32_t order, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
void ZnPixelUnpack(uint32_t order, uint32_t pixel, uint8_t* r_red, uint8_t* r_green, uint8_t* r_blue,
                   uint8_t* r_alpha);
// The high byte of each channel, alpha 255.
uint32_t ZnColorToPixel(const ZnColor& color, uint32_t order);
// Each byte c becomes c × 257.
void ZnPixelToColor(uint32_t order, uint32_t pixel, ZnColor* r_color);
