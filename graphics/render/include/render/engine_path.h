// The engine's own compact path: a reference-counted block of command
// bytes and 24.8 fixed-point points. Graphic controls build polygons with
// it, printing builds every shape it prints with it, and the drawing
// context strokes and fills it through a graphics path.
//
// Commands, one byte each, ended by 0: 1 move (one point), 2 line (one
// point), 3 cubic (control, control, end), 4 quadratic (control, end),
// 5 close. Points are pairs of i32 in 1/256 pixel; the shape makers store
// (2 · coordinate + half) · 128, so every value is a whole or half pixel.
//
// The shapes that printing asks for most (line, dot, empty, rectangle,
// rounded rectangle, arc, pie slice) each live in one reusable block: it is
// filled again in place when the previous answer was released, otherwise
// a new block takes its place. Main thread only.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "graphics/path.h"

enum : uint8_t {
  kZnPathEnd = 0,
  kZnPathMove = 1,
  kZnPathLine = 2,
  kZnPathCubic = 3,
  kZnPathQuadratic = 4,
  kZnPathClose = 5,
};

class ZnPath {
 public:
  ZnPath* Retain();
  // At zero references the block is freed.
  void Release();
  // Every command byte plus one for the end byte; one point per move or
  // line, three per cubic, two per quadratic.
  void CountCommandsAndPoints(uint32_t* r_commands, uint32_t* r_points) const;
  // A new path (with no reference yet: the caller retains it) whose point
  // values are multiplied by the factor; null when memory runs out.
  ZnPath* CopyScaled(int32_t factor) const;
  // A new mutable graphics path on the half-pixel grid, or null.
  ZnGPathRef ToGPath() const;

  const uint8_t* GetCommands() const { return commands_; }
  // Two values (x, y) per point.
  const int32_t* GetPoints() const { return points_; }
  uint32_t GetReferences() const { return references_; }

  uint32_t references_;
  uint8_t* commands_;
  int32_t* points_;
  // The capacities the block was made with.
  uint32_t command_capacity_;
  uint32_t point_capacity_;
};

// An empty block (only the end byte) with one reference.
ZnPath* ZnPathCreate(uint32_t command_capacity, uint32_t point_capacity);
// A block holding copies of the bytes (an end byte is added) and of the
// point values (two per point); null when a command is unknown or the
// values are fewer than the commands need.
ZnPath* ZnPathCreateWithData(const uint8_t* commands, uint32_t command_count, const int32_t* values,
                             uint32_t value_count);

// Shapes over the engine's 16-bit geometry; half (0 or 1) puts them on
// pixel centres.
ZnPath* ZnPathCreatePolyline(const ZnPoint* points, uint16_t count, uint32_t half);
ZnPath* ZnPathCreatePolygon(const ZnPoint* points, uint16_t count, uint32_t half);
// A point whose x is -32768 is a gap: the next point starts a subpath.
ZnPath* ZnPathCreatePolygonWithGaps(const ZnPoint* points, uint16_t count, uint32_t half);
ZnPath* ZnPathCreateSegments(const int16_t (*segments)[4], uint16_t count, uint32_t half);

// The reusable shapes: each answer holds one reference for the caller.
ZnPath* ZnPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t half);
ZnPath* ZnPathCreateDot(int16_t x, int16_t y);
ZnPath* ZnPathCreateEmpty();
ZnPath* ZnPathCreateRectangle(const ZnRectangle& rect, uint32_t half);
ZnPath* ZnPathCreateRoundRectangle(const ZnRectangle& rect, uint16_t radius, uint32_t half);
ZnPath* ZnPathCreateArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, uint32_t half);
ZnPath* ZnPathCreatePie(const ZnRectangle& rect, uint16_t start, uint16_t angle, uint32_t half);
