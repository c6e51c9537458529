// Points and edge rectangles of the raster kit.
#pragma once

#include <cstdint>

namespace kit {

struct Point {
  float x;
  float y;
  bool operator==(const Point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Point& other) const { return !(*this == other); }
};

// A float rectangle by its edges.
struct Rect {
  float left;
  float top;
  float right;
  float bottom;
  bool IsEmpty() const { return !(left < right && top < bottom); }
  // The same rectangle with left <= right and top <= bottom.
  Rect Sorted() const;
};

// An integer rectangle by its edges, right and bottom exclusive.
struct IRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool IsEmpty() const { return left >= right || top >= bottom; }
  bool operator==(const IRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

}  // namespace kit
