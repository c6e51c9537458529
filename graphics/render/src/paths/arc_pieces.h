// Arcs on the doubled integer grid, cut into pieces that end at multiples
// of 90 degrees, one cubic each: what the drawing context strokes and what
// the engine path stores, point for point.
#pragma once

#include <cstdint>

struct ZnArcPoint {
  int64_t x;
  int64_t y;
};

// One piece: its start (p0), controls and end, on the doubled grid.
struct ZnArcPiece {
  ZnArcPoint p0;
  ZnArcPoint c1;
  ZnArcPoint c2;
  ZnArcPoint p3;
};

// The pieces of the sweep from start (taken modulo 360) over angle
// (limited to 360), degrees counter-clockwise with y down, around the
// centre with the radii; at most five. Answers their number (0 for an
// angle of 0).
uint32_t ZnArcPieces(int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint32_t start, uint32_t angle,
                     ZnArcPiece (&r_pieces)[5]);
