// Paths of glyph outlines: FreeType's outline walked into figures of
// lines and cubic curves (its quadratic arcs raised to cubics), each
// figure closed, as GDI's path calls give them.
#include "text/paths.h"

#include <cmath>
#include <new>

#include "gdi/gdi_objects.h"

namespace {

// The state FreeType's callbacks share through their `user` pointer: the path being filled, the
// glyph's origin in logical coordinates, and whether a figure has been started and not yet closed.
struct Walk {
  ZnTextPath* path;
  double x;
  double y;
  // The last point, in 26.6 outline units.
  FT_Vector last;
  bool figure;
};

// Outline units are 64ths of a pixel and grow upwards, so y is subtracted: origin (10, 20) with
// outline point (64, 128) gives (11, 18).
POINT Logical(const Walk& walk, double ox, double oy) {
  return POINT{static_cast<LONG>(std::lround(walk.x + ox / 64.0)), static_cast<LONG>(std::lround(walk.y - oy / 64.0))};
}

// The close flag is added to the type of the last point recorded, so this must run before the next
// figure's first point is added.
void CloseFigure(Walk* walk) {
  if (walk->figure && !walk->path->types.empty()) walk->path->types.back() |= PT_CLOSEFIGURE;
  walk->figure = false;
}

void Add(Walk* walk, BYTE type, double ox, double oy) {
  walk->path->points.push_back(Logical(*walk, ox, oy));
  walk->path->types.push_back(type);
}

int MoveTo(const FT_Vector* to, void* user) {
  auto* walk = static_cast<Walk*>(user);
  CloseFigure(walk);
  Add(walk, PT_MOVETO, to->x, to->y);
  // Kept in unrounded outline units, since ConicTo computes its control points from it.
  walk->last = *to;
  walk->figure = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* walk = static_cast<Walk*>(user);
  Add(walk, PT_LINETO, to->x, to->y);
  walk->last = *to;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* walk = static_cast<Walk*>(user);
  Add(walk, PT_BEZIERTO, c1->x, c1->y);
  Add(walk, PT_BEZIERTO, c2->x, c2->y);
  Add(walk, PT_BEZIERTO, to->x, to->y);
  walk->last = *to;
  return 0;
}

// Raises a quadratic arc to a cubic: each control point lies two thirds of the way from an end to
// the quadratic's control. For x, start 0, control 96 and end 192 give 64 and 128.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* walk = static_cast<Walk*>(user);
  const double x0 = walk->last.x, y0 = walk->last.y;
  Add(walk, PT_BEZIERTO, x0 + 2.0 / 3.0 * (control->x - x0), y0 + 2.0 / 3.0 * (control->y - y0));
  Add(walk, PT_BEZIERTO, to->x + 2.0 / 3.0 * (control->x - to->x), to->y + 2.0 / 3.0 * (control->y - to->y));
  Add(walk, PT_BEZIERTO, to->x, to->y);
  walk->last = *to;
  return 0;
}

const FT_Outline_Funcs kWalkFunctions = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};

}  // namespace

void ZnTextPathAddOutline(ZnTextPath* path, FT_Outline* outline, double x, double y) {
  Walk walk{path, x, y, {0, 0}, false};
  Znft.FT_Outline_Decompose(outline, &kWalkFunctions, &walk);
  // Decomposing closes a figure only when the next one begins, so the last is closed here.
  CloseFigure(&walk);
}

void ZnTextFreePath(ZnTextPath* path) { delete path; }

bool BeginPath(HDC dc) {
  if (dc == nullptr) return false;
  // Allocated before the old path is deleted, so a failed call leaves the context's path as it
  // was.
  auto* path = new (std::nothrow) ZnTextPath();
  if (path == nullptr) return false;
  delete dc->path;
  dc->path = path;
  return true;
}

bool EndPath(HDC dc) {
  if (dc == nullptr || dc->path == nullptr || !dc->path->open) return false;
  dc->path->open = false;
  return true;
}

bool AbortPath(HDC dc) {
  if (dc == nullptr) return false;
  delete dc->path;
  dc->path = nullptr;
  return true;
}

// Answers only for a path that EndPath has closed. Size 0 asks for the point count and needs no
// arrays; a size below the count gives -1 and copies nothing.
int GetPath(HDC dc, POINT* r_points, BYTE* r_types, int size) {
  if (dc == nullptr || dc->path == nullptr || dc->path->open || size < 0) return -1;
  const int count = static_cast<int>(dc->path->points.size());
  if (size == 0) return count;
  if (size < count || r_points == nullptr || r_types == nullptr) return -1;
  for (int i = 0; i < count; i++) {
    r_points[i] = dc->path->points[i];
    r_types[i] = dc->path->types[i];
  }
  return count;
}
