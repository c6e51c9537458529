// The drag that sizes a control made by a creation tool.
#pragma once

#include <cstdint>

class ZnControl;

// The control, just made by a creation tool pressed at the point (x, y),
// starts as one creation unit square at the point snapped to the grid,
// selected and held by its bottom-right handle, and is resized toward the
// point; the drag that follows sizes it, and its release sends
// "new<type>" (ZnControl::EndEditDrag).
void ZnControlBeginCreateDrag(ZnControl& control, int32_t x, int32_t y);
