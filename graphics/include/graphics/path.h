// Graphics paths: a reference-counted path with a sticky valid flag and a
// mutable flag.
//
// Every building operation follows one rule: a missing or invalid path is
// left alone; a mutable path takes the geometry and stays valid; an
// immutable one takes nothing and becomes invalid, for good. Callers test
// ZnGPathIsValid once after building. Immutable paths come only from the
// copy operations and are shared by reference. Angles are in degrees.
//
// Geometry that is not finite (a coordinate, radius or angle that is NaN or
// infinite, or an arc whose construction overflows) is refused the same way:
// the path becomes invalid and nothing is added.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct ZnGPath;
using ZnGPathRef = ZnGPath*;

// Segment kinds reported by iteration.
enum ZnGPathCommand : uint32_t {
  kZnGPathCommandEnd = 0,
  kZnGPathCommandMoveTo = 1,
  kZnGPathCommandLineTo = 2,
  kZnGPathCommandCubicTo = 3,
  kZnGPathCommandQuadraticTo = 4,
  kZnGPathCommandCloseSubpath = 5,
};

bool ZnGPathCreateMutable(ZnGPathRef* r_path);
ZnGPathRef ZnGPathRetain(ZnGPathRef path);
void ZnGPathRelease(ZnGPathRef path);

bool ZnGPathIsValid(ZnGPathRef path);
bool ZnGPathIsMutable(ZnGPathRef path);
// The caller passes a real path.
bool ZnGPathIsEmpty(ZnGPathRef path);
// Same fill rule, segments and points.
bool ZnGPathIsEqualTo(ZnGPathRef path, ZnGPathRef other);

// An immutable copy: the source itself when it is immutable; null for a
// missing or invalid source or when the copy fails.
bool ZnGPathCopy(ZnGPathRef path, ZnGPathRef* r_copy);
// Consumes the caller's reference: an unshared mutable path becomes the
// immutable result itself.
bool ZnGPathCopyAndRelease(ZnGPathRef path, ZnGPathRef* r_copy);
// A new mutable path with the source's segments.
bool ZnGPathMutableCopy(ZnGPathRef path, ZnGPathRef* r_copy);
bool ZnGPathMutableCopyAndRelease(ZnGPathRef path, ZnGPathRef* r_copy);

void ZnGPathMoveTo(ZnGPathRef path, float x, float y);
void ZnGPathLineTo(ZnGPathRef path, float x, float y);
void ZnGPathQuadraticTo(ZnGPathRef path, float cx, float cy, float x, float y);
void ZnGPathCubicTo(ZnGPathRef path, float c1x, float c1y, float c2x, float c2y, float x, float y);
void ZnGPathCloseSubpath(ZnGPathRef path);
void ZnGPathAddLine(ZnGPathRef path, float x1, float y1, float x2, float y2);
void ZnGPathAddRectangle(ZnGPathRef path, float x, float y, float width, float height);
void ZnGPathAddRoundedRectangle(ZnGPathRef path, float x, float y, float width, float height, float rx, float ry);
void ZnGPathAddPolygon(ZnGPathRef path, const ZnGPoint* points, uint32_t count);
void ZnGPathAddPolyline(ZnGPathRef path, const ZnGPoint* points, uint32_t count);
void ZnGPathAddEllipse(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation);
void ZnGPathAddArc(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end);
void ZnGPathAddSector(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end);
void ZnGPathAddSegment(ZnGPathRef path, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end);
// Appends other's segments; a missing or invalid other invalidates the path.
void ZnGPathAddPath(ZnGPathRef path, ZnGPathRef other);
// The SVG endpoint arc from the current point to end.
void ZnGPathArcTo(ZnGPathRef path, ZnGSize radii, float rotation, bool large_arc, bool sweep, ZnGPoint end);
// An endpoint arc whose centre and direction continue the previous segment.
void ZnGPathArcToSmooth(ZnGPathRef path, ZnGSize radii, float rotation, ZnGPoint end);
// The arc of the given radius tangent to the lines current point - corner and
// corner - end, with the lines to and from it.
void ZnGPathArcToTangent(ZnGPathRef path, ZnGPoint corner, ZnGPoint end, float radius);

// The last point; false for an empty path.
bool ZnGPathGetCurrentPoint(ZnGPathRef path, ZnGPoint* r_point);
// The point before the last; false with fewer than two points.
bool ZnGPathGetPreviousPoint(ZnGPathRef path, ZnGPoint* r_point);
// Bounds of every point, control points included; zeros for an empty path.
bool ZnGPathGetBoundingBox(ZnGPathRef path, ZnGRectangle* r_bounds);
// Maps every point; false, with no change, for a missing, invalid or
// immutable path or a transform that is not finite.
bool ZnGPathTransform(ZnGPathRef path, const ZnGAffineTransform& transform);

// Called once per segment with its own points (1 for move-to and line-to,
// 2 for quadratic, 3 for cubic, 0 for close), then once with code 0; open
// contours are not closed and no line closing a contour is reported. A
// callback answering false stops the walk.
using ZnGPathIterateCallback = bool (*)(void* context, uint32_t command, const ZnGPoint* points, uint32_t count);
bool ZnGPathIterate(ZnGPathRef path, ZnGPathIterateCallback callback, void* context);

// A new mutable path of subpaths first .. last (numbered from 0 at each move-to).
bool ZnGPathGetSubpaths(ZnGPathRef path, uint32_t first, uint32_t last, ZnGPathRef* r_path);
