// The engine-wide state of the paint tools that lives between events: the
// right button's erasing, the area of the last shape preview and the
// points of the polygon and curve tools. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

struct ZnPaintPoint {
  int16_t x;
  int16_t y;
};

struct ZnPaintState {
  bool erasing = false;
  // Bitmap coordinates.
  ZnRectangle shape_rect = {0, 0, 0, 0};
  std::vector<ZnPaintPoint> points;
  uint32_t points_capacity = 0;
};

ZnPaintState& ZnPaintGetState();
