// Paths as polylines: every curve followed by straight pieces within a
// tolerance, every point mapped by a matrix first and held to the range
// that the fixed-point steps can take.
#pragma once

#include <cstddef>
#include <vector>

#include "kit/matrix.h"
#include "kit/path.h"

namespace kit {

// Device coordinates beyond this many pixels are held to it.
constexpr float kLargestCoordinate = 4194304.0f;  // 2^22

// Curves in device space are followed within this distance.
constexpr float kDeviceTolerance = 1.0f / 512;

struct Polylines {
  struct Contour {
    size_t first;        // index of the first point
    size_t count;        // points, the first included
    bool closed;         // a close ended it: a segment runs back to the first point
    bool has_segments;   // it had a segment after its move-to (perhaps of length 0)
  };
  std::vector<Point> points;
  std::vector<Contour> contours;
  // A point was not finite: nothing should be drawn.
  bool finite = true;

  void Clear() {
    points.clear();
    contours.clear();
    finite = true;
  }
};

// Fills r_lines from path, each point mapped by matrix (when given) and, with
// clamp set, held to +-kLargestCoordinate. Throws std::bad_alloc.
void FlattenPath(const Path& path, const Matrix* matrix, float tolerance, bool clamp, Polylines* r_lines);

// The number of straight pieces that follow a curve within tolerance, given
// the largest second difference of its control points.
int CurvePieces(float second_difference, float tolerance, bool cubic);

}  // namespace kit
