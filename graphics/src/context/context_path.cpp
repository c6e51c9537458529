// The current path: made on the first path operation, used up by a fill,
// stroke or clip. Each operation passes the path's validity on to the
// context.
#include "context/context_private.h"

using namespace zn_context;

namespace {

// The current path, made when there is none; null when the context is
// unusable or the path can't be made.
ZnGPathRef CurrentPath(ZnGContextRef context) {
  if (!IsUsable(context)) return nullptr;
  // Creation writes straight into the context, so later operations find the same path and extend
  // it.
  if (context->path == nullptr && !ZnGPathCreateMutable(&context->path)) {
    context->valid = false;
    return nullptr;
  }
  return context->path;
}

// Must run after the operation, with a path present. Once a path turns invalid the context does
// too, and IsUsable then turns away every later path operation, fill and stroke.
void Settle(ZnGContextRef context) { context->valid = ZnGPathIsValid(context->path); }

}  // namespace

// Optional, since the other operations make a path on demand. Beginning while a path is still
// current is an error that invalidates the context; the old path stays in place.
void ZnGContextBeginPath(ZnGContextRef context) {
  if (!IsUsable(context)) return;
  if (context->path != nullptr) {
    context->valid = false;
    return;
  }
  context->valid = ZnGPathCreateMutable(&context->path);
}

// Each path operation: the path, the operation, the validity.
#define ZN_CONTEXT_PATH_OPERATION(call)            \
  ZnGPathRef path = CurrentPath(context);          \
  if (path == nullptr) return;                     \
  call;                                            \
  Settle(context)

// The macro declares a local named path and may return early, so it serves as the whole body of a
// void function and can appear only once in each.
void ZnGContextMoveTo(ZnGContextRef context, float x, float y) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathMoveTo(path, x, y));
}

void ZnGContextLineTo(ZnGContextRef context, float x, float y) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathLineTo(path, x, y));
}

void ZnGContextQuadraticTo(ZnGContextRef context, float cx, float cy, float x, float y) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathQuadraticTo(path, cx, cy, x, y));
}

void ZnGContextCubicTo(ZnGContextRef context, float c1x, float c1y, float c2x, float c2y, float x, float y) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathCubicTo(path, c1x, c1y, c2x, c2y, x, y));
}

void ZnGContextCloseSubpath(ZnGContextRef context) { ZN_CONTEXT_PATH_OPERATION(ZnGPathCloseSubpath(path)); }

// Like the other operations, this one makes a path if there is none, so a shape can be added
// without ZnGContextBeginPath.
void ZnGContextAddRectangle(ZnGContextRef context, const ZnGRectangle& r) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddRectangle(path, r.x, r.y, r.width, r.height));
}

// The one radii pair gives the horizontal and vertical radius, and no corner can be given its own.
void ZnGContextAddRoundedRectangle(ZnGContextRef context, const ZnGRectangle& r, ZnGSize radii) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddRoundedRectangle(path, r.x, r.y, r.width, r.height, radii.width, radii.height));
}

void ZnGContextAddEllipse(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddEllipse(path, centre, radii, rotation));
}

void ZnGContextAddArc(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddArc(path, centre, radii, rotation, start, end));
}

void ZnGContextAddSector(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start,
                         float end) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddSector(path, centre, radii, rotation, start, end));
}

void ZnGContextAddSegment(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start,
                          float end) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddSegment(path, centre, radii, rotation, start, end));
}

void ZnGContextAddLine(ZnGContextRef context, ZnGPoint from, ZnGPoint to) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddLine(path, from.x, from.y, to.x, to.y));
}

void ZnGContextAddPolygon(ZnGContextRef context, const ZnGPoint* points, uint32_t count) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddPolygon(path, points, count));
}

void ZnGContextAddPolyline(ZnGContextRef context, const ZnGPoint* points, uint32_t count) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddPolyline(path, points, count));
}

// The current path is fetched or made first, so other is added to whatever has been built so far.
void ZnGContextAddPath(ZnGContextRef context, ZnGPathRef other) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddPath(path, other));
}

void ZnGContextArcTo(ZnGContextRef context, ZnGSize radii, float rotation, bool large_arc, bool sweep, ZnGPoint end) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathArcTo(path, radii, rotation, large_arc, sweep, end));
}

// A dot is a square of 0.25 units with its corner, not its centre, at the point: (3, 4) covers
// 3..3.25 by 4..4.25.
void ZnGContextAddDot(ZnGContextRef context, float x, float y) {
  ZN_CONTEXT_PATH_OPERATION(ZnGPathAddRectangle(path, x, y, 0.25f, 0.25f));
}

#undef ZN_CONTEXT_PATH_OPERATION

// The current path stays current, and none is made when it is missing. On an unusable context
// r_path isn't written.
bool ZnGContextCopyPath(ZnGContextRef context, ZnGPathRef* r_path) {
  if (!IsUsable(context)) return false;
  ZnGPathRef copy = nullptr;
  ZnGPathCopy(context->path, &copy);
  // The context takes on the validity of the copy, so a failed copy can stop further drawing.
  context->valid = ZnGPathIsValid(copy);
  *r_path = copy;
  // Tells only whether a copy exists; its validity shows in the context instead.
  return copy != nullptr;
}
