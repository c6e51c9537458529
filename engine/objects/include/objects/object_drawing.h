// Drawing helpers that belong to no one object: the selection marquee,
// and whether two objects overlap.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

class ZnDrawingContext;
class ZnObject;
struct ZnImageBitmap;

// What an object covers for the pixel test of ZnObjectIntersect: nothing,
// its whole rectangle as opaque, a mask of pixels, or its rectangle.
enum : uint32_t { kZnShapeNone = 0, kZnShapeOpaque = 1, kZnShapeMask = 2, kZnShapeRectangle = 3 };
struct ZnObjectShape {
  uint32_t kind = kZnShapeNone;
  // Card coordinates: the rectangle, or where the mask's pixels lie (one
  // a point).
  ZnRectangle rect = {};
  // A mask's pixels, 0xAARRGGBB words of rect's size; the object keeps
  // them until ReleaseShape.
  const ZnImageBitmap* mask = nullptr;
};

// The selection marquee: black dashes of 4 from offset 0, then white ones
// from offset 4, one pixel wide; the line attributes are then reset.
void ZnDrawMarqueeRect(ZnDrawingContext& context, const ZnRectangle& rect);

// Whether the two objects overlap where both are at least as opaque as
// the threshold: false above 255; with 0 the test of their rectangles in
// their windows. Otherwise their shapes decide: a mask counts its pixels
// whose alpha exceeds the threshold against a rectangle, and those whose
// alpha reaches it against another mask; a rectangle is taken as painted
// all over.
bool ZnObjectIntersect(ZnObject* object, ZnObject* other, uint32_t threshold);
