// Graphics regions: sets of integer pixels kept as banded rectangles.
// Rectangles cross this interface as {x, y, width, height}; a rectangle of
// width or height 0 or less holds no pixels. Operations answer false for a
// missing argument or when memory runs out.
#pragma once

#include "graphics/geometry.h"

struct ZnGRegion;
using ZnGRegionRef = ZnGRegion*;

bool ZnGRegionCreate(ZnGRegionRef* r_region);
void ZnGRegionDestroy(ZnGRegionRef region);
bool ZnGRegionCopy(ZnGRegionRef region, ZnGRegionRef* r_copy);

// True for a missing region too.
bool ZnGRegionIsEmpty(ZnGRegionRef region);
bool ZnGRegionSetEmpty(ZnGRegionRef region);
bool ZnGRegionSetRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect);
bool ZnGRegionSetRegion(ZnGRegionRef region, ZnGRegionRef other);

bool ZnGRegionAddRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect);
bool ZnGRegionAddRegion(ZnGRegionRef region, ZnGRegionRef other);
bool ZnGRegionIntersectRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect);
bool ZnGRegionIntersectRegion(ZnGRegionRef region, ZnGRegionRef other);

// Moves every rectangle; coordinates stop at the ends of the 32-bit range.
bool ZnGRegionOffset(ZnGRegionRef region, int32_t dx, int32_t dy);

// Calls back once per rectangle, bands top to bottom and left to right
// within a band, until a callback answers false; the result is the last
// callback's (true for an empty region).
using ZnGRegionIterateCallback = bool (*)(void* context, const ZnGIntegerRectangle& rect);
bool ZnGRegionIterate(ZnGRegionRef region, ZnGRegionIterateCallback callback, void* context);

// A new region: without rotation or skew every rectangle mapped to its
// integer bounds (so non-integer scales round outwards); otherwise the
// pixels whose centres the mapped outline covers. False also for a
// transform that is not finite.
bool ZnGRegionTransform(ZnGRegionRef region, const ZnGAffineTransform& transform, ZnGRegionRef* r_region);

// {left, top, right - left, bottom - top}; a missing edge rectangle gives zeros.
ZnGIntegerRectangle ZnGRegionRectangleFromBounds(const ZnGEdgeRectangle* bounds);
