// Whole-bitmap edits of the paint tools: the flood fill's coverage and the
// bounds of the visible content.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "images/bitmap.h"

// Sets the mask (one byte a pixel, a row every bitmap width bytes) to 255
// over every pixel connected to (x, y) through 4-neighbours whose word
// equals the target exactly. Pending spans are kept in a table of 4096
// entries; spans that do not fit are dropped, so a very intricate region
// can stay partly unfilled. False only when the table cannot be allocated.
bool ZnImageBitmapFloodFillMask(const ZnImageBitmap* bitmap, uint32_t target, uint8_t* mask, int32_t x, int32_t y);
// The smallest rectangle holding every pixel whose alpha exceeds the
// threshold; the whole bitmap without transparency, (0, 0, 0, 0) when no
// pixel qualifies.
ZnRectangle ZnImageBitmapContentBounds(const ZnImageBitmap* bitmap, uint8_t threshold);
