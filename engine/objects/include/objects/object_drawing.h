// Drawing helpers that belong to no one object: the selection marquee,
// and whether two objects overlap.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

class ZnDrawingContext;
class ZnObject;

// The selection marquee: black dashes of 4 from offset 0, then white ones
// from offset 4, one pixel wide; the line attributes are then reset.
void ZnDrawMarqueeRect(ZnDrawingContext& context, const ZnRectangle& rect);

// Whether the two objects overlap where both are at least as opaque as
// the threshold: false above 255; with 0 the test of their rectangles in
// their windows. Controls paint every pixel of their rectangle until they
// can be drawn into masks, so any other threshold is the rectangle test
// too.
bool ZnObjectIntersect(ZnObject* object, ZnObject* other, uint32_t threshold);
