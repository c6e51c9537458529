// Path values of the canvas module: made from shapes and point lists, read
// back and altered. Every operation works on a mutable path of its own and
// makes the new value from it only while the path is still valid; a path
// that the graphics library left invalid gives no value and no error.
#include "extension/canvas_paths.h"

#include <cstdlib>

#include "extension/canvas_geometry.h"
#include "foundation/foundation.h"
#include "graphics/path.h"

namespace {

// A mutable path, released with the holder.
class MutablePath {
 public:
  // A failed creation is recorded as a null path, which made() then reports, since a constructor
  // has no result to return.
  MutablePath() {
    if (!ZnGPathCreateMutable(&path_)) path_ = nullptr;
  }
  // Takes a copy of the value's path, so that altering it leaves the value itself, and whoever
  // else holds it, unchanged.
  explicit MutablePath(ZnValueRef value) {
    if (!ZnGPathMutableCopy(ZnCanvasPathGetPath(value), &path_)) path_ = nullptr;
  }
  ~MutablePath() { ZnGPathRelease(path_); }
  // Two holders of one path would each release it, so copying is ruled out.
  MutablePath(const MutablePath&) = delete;
  MutablePath& operator=(const MutablePath&) = delete;

  ZnGPathRef get() const { return path_; }
  // False, with an error pending, when the path could not be made.
  bool made() const {
    // Callers test this before they use get(). An error already pending is kept, and out of memory
    // is thrown only when the failed creation left none.
    if (path_ != nullptr) return true;
    if (!ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
    return false;
  }

  // The value of the path, into an out variable.
  void MakeInto(ZnValueRef* r_path) const {
    // The result goes through a local so that r_path is written only on success. The holder keeps
    // its own reference and releases it as usual.
    ZnValueRef made = nullptr;
    if (path_ != nullptr && ZnCanvasPathCreate(path_, &made)) *r_path = made;
  }
  // The value of the path, replacing an in-out variable's.
  void StoreInto(ZnValueRef* x_path) const {
    // The in-out variable keeps its old value unless a new one was made; ZnCanvasStoreInOut does
    // the replacing.
    ZnValueRef made = nullptr;
    if (path_ != nullptr && ZnCanvasPathCreate(path_, &made)) ZnCanvasStoreInOut(x_path, made);
  }

 private:
  ZnGPathRef path_ = nullptr;
};

// Common route of all the transforming operations: copy the path, transform the copy, then swap in
// a value made from it. If any step fails, the caller's variable still holds the path it had.
void TransformPath(ZnValueRef* x_path, const ZnGAffineTransform& transform) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  if (!ZnGPathTransform(path.get(), transform)) return;
  path.StoreInto(x_path);
}

// The shapes share one arc and differ in how it is finished: kArc stays open, kSegment is closed
// by a straight chord, and kSector runs through the centre before closing.
enum class ArcShape { kArc, kSector, kSegment };

// Adds the arc to a new path and finishes it according to the shape. Results of the drawing calls
// are not tested here, because MakeInto stores nothing when no value can be made from the path.
void MakeArc(ArcShape shape, ZnValueRef centre_value, float rx, float ry, float start, float end, ZnValueRef* r_path) {
  MutablePath path;
  if (!path.made()) return;
  ZnGPoint centre = ZnCanvasPointGet(centre_value);
  ZnGPathAddArc(path.get(), centre, {rx, ry}, 0.0f, start, end);
  // The line to the centre must come before the close, which then draws the second radius back to
  // the arc's start. Without it a sector would be closed by a chord, like a segment.
  if (shape == ArcShape::kSector) ZnGPathLineTo(path.get(), centre.x, centre.y);
  if (shape != ArcShape::kArc) ZnGPathCloseSubpath(path.get());
  path.MakeInto(r_path);
}

// Reads the two radii from the list and hands over to MakeArc. When the list does not fit, its
// error is already pending and rx and ry, which are then unset, are not used.
void MakeArcWithList(ArcShape shape, ZnValueRef centre, ZnValueRef radii, float start, float end, ZnValueRef* r_path) {
  float rx, ry;
  if (ZnCanvasRadiiFromList(radii, &rx, &ry)) MakeArc(shape, centre, rx, ry, start, end, r_path);
}

}  // namespace

// ---- Making ---------------------------------------------------------------------------

void ZnCanvasPathMakeEmpty(ZnValueRef* r_path) { *r_path = ZnValueRetain(ZnCanvasEmptyPath()); }

void ZnCanvasPathMakeWithInstructionsAsString(ZnValueRef text, ZnValueRef* r_path) {
  MutablePath path;
  // Instructions that cannot be added end the call before MakeInto, so a path built from only part
  // of the text is never returned.
  if (!path.made() || !ZnCanvasPathAddInstructions(text, path.get())) return;
  path.MakeInto(r_path);
}

void ZnCanvasPathMakeWithRectangle(ZnValueRef rectangle, ZnValueRef* r_path) {
  MutablePath path;
  if (!path.made()) return;
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  ZnGPathAddRectangle(path.get(), r.x, r.y, r.width, r.height);
  path.MakeInto(r_path);
}

// One radius serves both axes; the version with two radii does the work.
void ZnCanvasPathMakeWithRoundedRectangle(ZnValueRef rectangle, float radius, ZnValueRef* r_path) {
  ZnCanvasPathMakeWithRoundedRectangleWithRadii(rectangle, radius, radius, r_path);
}

void ZnCanvasPathMakeWithRoundedRectangleWithRadii(ZnValueRef rectangle, float rx, float ry, ZnValueRef* r_path) {
  MutablePath path;
  if (!path.made()) return;
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  // The radii are passed on as given, with no check here against the rectangle's size.
  ZnGPathAddRoundedRectangle(path.get(), r.x, r.y, r.width, r.height, rx, ry);
  path.MakeInto(r_path);
}

void ZnCanvasPathMakeWithRoundedRectangleWithRadiiAsList(ZnValueRef rectangle, ZnValueRef radii, ZnValueRef* r_path) {
  float rx, ry;
  // ReadPair has thrown the list's error when this test fails, so nothing more is reported here.
  if (ZnCanvasRadiiFromList(radii, &rx, &ry)) ZnCanvasPathMakeWithRoundedRectangleWithRadii(rectangle, rx, ry, r_path);
}

void ZnCanvasPathMakeWithEllipse(ZnValueRef centre, float rx, float ry, ZnValueRef* r_path) {
  MutablePath path;
  if (!path.made()) return;
  // The last argument is the rotation, held at zero: ellipses made here have their axes along x
  // and y.
  ZnGPathAddEllipse(path.get(), ZnCanvasPointGet(centre), {rx, ry}, 0.0f);
  path.MakeInto(r_path);
}

void ZnCanvasPathMakeWithEllipseWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, ZnValueRef* r_path) {
  float rx, ry;
  if (ZnCanvasRadiiFromList(radii, &rx, &ry)) ZnCanvasPathMakeWithEllipse(centre, rx, ry, r_path);
}

// A circle is an ellipse with equal radii, so its failures are those of
// ZnCanvasPathMakeWithEllipse.
void ZnCanvasPathMakeWithCircle(ZnValueRef centre, float radius, ZnValueRef* r_path) {
  ZnCanvasPathMakeWithEllipse(centre, radius, radius, r_path);
}

void ZnCanvasPathMakeWithLine(ZnValueRef start, ZnValueRef end, ZnValueRef* r_path) {
  MutablePath path;
  if (!path.made()) return;
  ZnGPoint from = ZnCanvasPointGet(start);
  ZnGPoint to = ZnCanvasPointGet(end);
  ZnGPathAddLine(path.get(), from.x, from.y, to.x, to.y);
  path.MakeInto(r_path);
}

// Checks and copies all the points before any path is made, then adds them as a closed polygon or
// an open polyline. A list with one wrong element gives the format error and no path, not a path
// of the points before it.
void ZnCanvasPathMakeWithPoints(bool close, ZnValueRef points, ZnValueRef* r_path) {
  if (points == nullptr || ZnValueGetTypeCode(points) != kZnValueTypeCodeProperList) {
    ZnCanvasThrowError(kZnCanvasPathPointListFormatErrorTypeInfo);
    return;
  }
  uint32_t count = ZnProperListGetLength(points);
  // At least one entry is asked for, so that a null result means a failed allocation even for an
  // empty list, which then goes on with a count of 0.
  auto* vertices = static_cast<ZnGPoint*>(std::calloc(count > 0 ? count : 1, sizeof(ZnGPoint)));
  if (vertices == nullptr) {
    ZnErrorThrowOutOfMemory();
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(points, i);
    if (!ZnCanvasValueIsOfType(element, kZnCanvasPointTypeInfo)) {
      // The array is plain memory with no holder, so this early return has to free it.
      std::free(vertices);
      ZnCanvasThrowError(kZnCanvasPathPointListFormatErrorTypeInfo);
      return;
    }
    vertices[i] = ZnCanvasPointGet(element);
  }
  MutablePath path;
  if (path.made()) {
    if (close) {
      ZnGPathAddPolygon(path.get(), vertices, count);
    } else {
      ZnGPathAddPolyline(path.get(), vertices, count);
    }
    path.MakeInto(r_path);
  }
  // Reached with or without a path; the vertices are needed only until the polygon or polyline has
  // been added.
  std::free(vertices);
}

// The arc functions from here on only choose the shape and the form of the radii; MakeArc builds
// the path for all of them.
void ZnCanvasPathMakeWithArcWithRadius(ZnValueRef centre, float radius, float start, float end, ZnValueRef* r_path) {
  MakeArc(ArcShape::kArc, centre, radius, radius, start, end, r_path);
}

void ZnCanvasPathMakeWithArcWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                            ZnValueRef* r_path) {
  MakeArcWithList(ArcShape::kArc, centre, radii, start, end, r_path);
}

void ZnCanvasPathMakeWithSectorWithRadius(ZnValueRef centre, float radius, float start, float end,
                                          ZnValueRef* r_path) {
  MakeArc(ArcShape::kSector, centre, radius, radius, start, end, r_path);
}

void ZnCanvasPathMakeWithSectorWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                               ZnValueRef* r_path) {
  MakeArcWithList(ArcShape::kSector, centre, radii, start, end, r_path);
}

void ZnCanvasPathMakeWithSegmentWithRadius(ZnValueRef centre, float radius, float start, float end,
                                           ZnValueRef* r_path) {
  MakeArc(ArcShape::kSegment, centre, radius, radius, start, end, r_path);
}

void ZnCanvasPathMakeWithSegmentWithRadiiAsList(ZnValueRef centre, ZnValueRef radii, float start, float end,
                                                ZnValueRef* r_path) {
  MakeArcWithList(ArcShape::kSegment, centre, radii, start, end, r_path);
}

// ---- Reading ------------------------------------------------------------------------------

// Subpaths are numbered from 0; a range that holds none gives an empty path.
void ZnCanvasPathGetSubpaths(int32_t first, int32_t last, ZnValueRef path, ZnValueRef* r_path) {
  // A negative or reversed range is answered before the casts below, which would turn a negative
  // last into a huge index. So 3 to 1, or -5 to -1, gives the empty path.
  if (last < 0 || last < first) {
    ZnCanvasPathMakeEmpty(r_path);
    return;
  }
  ZnGPathRef subpaths = nullptr;
  // A range that starts below 0 is cut to start at the first subpath: -2 to 1 reads subpaths 0 and
  // 1.
  uint32_t from = first < 0 ? 0u : static_cast<uint32_t>(first);
  if (!ZnGPathGetSubpaths(ZnCanvasPathGetPath(path), from, static_cast<uint32_t>(last), &subpaths)) {
    ZnGPathRelease(subpaths);
    return;
  }
  ZnValueRef made = nullptr;
  // The value is made from the new path, and the reference held here is dropped on the next line
  // whether or not that succeeded.
  if (ZnCanvasPathCreate(subpaths, &made)) *r_path = made;
  ZnGPathRelease(subpaths);
}

// Reads the range of one subpath, so a negative index gives an empty path and not an error.
void ZnCanvasPathGetSubpath(int32_t index, ZnValueRef path, ZnValueRef* r_path) {
  ZnCanvasPathGetSubpaths(index, index, path, r_path);
}

void ZnCanvasPathGetBoundingBox(ZnValueRef path, ZnValueRef* r_rectangle) {
  ZnGRectangle bounds = {0.0f, 0.0f, 0.0f, 0.0f};
  // When the bounds cannot be found, r_rectangle is left as it was and the zero rectangle above is
  // not returned.
  if (!ZnGPathGetBoundingBox(ZnCanvasPathGetPath(path), &bounds)) return;
  ZnValueRef made = nullptr;
  if (ZnCanvasRectangleCreate(bounds, &made)) *r_rectangle = made;
}

void ZnCanvasPathGetInstructionsAsString(ZnValueRef path, ZnValueRef* r_text) {
  ZnStringRef text = nullptr;
  // The string is handed over to the caller, which gets the reference made here.
  if (ZnCanvasPathInstructionsToString(ZnCanvasPathGetPath(path), &text)) *r_text = text;
}

// ---- Altering ---------------------------------------------------------------------------------

void ZnCanvasPathTransform(ZnValueRef* x_path, ZnValueRef transform) {
  // The value's transform is read out and applied to a copy of the path, as in the operations
  // below that build theirs from numbers.
  TransformPath(x_path, ZnCanvasTransformGet(transform));
}

void ZnCanvasPathScale(ZnValueRef* x_path, float sx, float sy) {
  TransformPath(x_path, ZnGAffineTransformMakeScale(sx, sy));
}

void ZnCanvasPathScaleWithList(ZnValueRef* x_path, ZnValueRef list) {
  float sx, sy;
  // The list may hold one number for both axes or two, so the list 2 doubles the path in both
  // directions.
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasPathScale(x_path, sx, sy);
}

// The angle goes to the matrix unchanged, in the unit that ZnGAffineTransformMakeRotation takes.
void ZnCanvasPathRotate(ZnValueRef* x_path, float angle) { TransformPath(x_path, ZnGAffineTransformMakeRotation(angle)); }

void ZnCanvasPathTranslate(ZnValueRef* x_path, float tx, float ty) {
  TransformPath(x_path, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnCanvasPathTranslateWithList(ZnValueRef* x_path, ZnValueRef list) {
  float tx, ty;
  // Unlike a scale, a translation needs exactly two numbers; any other list throws and leaves the
  // path alone.
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasPathTranslate(x_path, tx, ty);
}

// The target is a copy, so source may be the very value held in x_path: its path is then read
// while only the copy grows.
void ZnCanvasPathAddPath(ZnValueRef source, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPathAddPath(path.get(), ZnCanvasPathGetPath(source));
  path.StoreInto(x_path);
}

// The pattern of the drawing operations from here down: copy the path, add one instruction to the
// copy, and store a new value. Each call copies the whole path, so a long path built step by step
// is copied at every step.
void ZnCanvasPathMoveTo(ZnValueRef point, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPoint p = ZnCanvasPointGet(point);
  ZnGPathMoveTo(path.get(), p.x, p.y);
  path.StoreInto(x_path);
}

void ZnCanvasPathLineTo(ZnValueRef point, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPoint p = ZnCanvasPointGet(point);
  ZnGPathLineTo(path.get(), p.x, p.y);
  path.StoreInto(x_path);
}

void ZnCanvasPathCurveThroughPoint(ZnValueRef control, ZnValueRef end, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPoint c = ZnCanvasPointGet(control);
  ZnGPoint p = ZnCanvasPointGet(end);
  // One control point makes this a quadratic curve; ZnCanvasPathCurveThroughPoints takes two and
  // adds a cubic one. In both, the control points come before the end point.
  ZnGPathQuadraticTo(path.get(), c.x, c.y, p.x, p.y);
  path.StoreInto(x_path);
}

void ZnCanvasPathCurveThroughPoints(ZnValueRef first, ZnValueRef second, ZnValueRef end, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPoint c1 = ZnCanvasPointGet(first);
  ZnGPoint c2 = ZnCanvasPointGet(second);
  ZnGPoint p = ZnCanvasPointGet(end);
  ZnGPathCubicTo(path.get(), c1.x, c1.y, c2.x, c2.y, p.x, p.y);
  path.StoreInto(x_path);
}

void ZnCanvasPathArcTo(ZnValueRef corner, ZnValueRef end, float radius, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  ZnGPathArcToTangent(path.get(), ZnCanvasPointGet(corner), ZnCanvasPointGet(end), radius);
  path.StoreInto(x_path);
}

void ZnCanvasPathEllipticArcToWithRadiiAsList(ZnValueRef end, ZnValueRef radii, float rotation, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  float rx, ry;
  // Returning here drops the copy through its holder and leaves x_path unchanged, with the radii
  // error pending.
  if (!ZnCanvasRadiiFromList(radii, &rx, &ry)) return;
  // No flags are passed, so the choice of arc is left to the graphics library; the version below
  // lets the caller make it.
  ZnGPathArcToSmooth(path.get(), {rx, ry}, rotation, ZnCanvasPointGet(end));
  path.StoreInto(x_path);
}

void ZnCanvasPathEllipticArcToWithFlagsWithRadiiAsList(ZnValueRef end, ZnValueRef radii, float rotation, bool largest,
                                                       bool clockwise, ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  float rx, ry;
  if (!ZnCanvasRadiiFromList(radii, &rx, &ry)) return;
  // Two points and two radii can be joined by several arcs: largest picks the longer or shorter
  // sweep, and clockwise the direction.
  ZnGPathArcTo(path.get(), {rx, ry}, rotation, largest, clockwise, ZnCanvasPointGet(end));
  path.StoreInto(x_path);
}

void ZnCanvasPathClosePath(ZnValueRef* x_path) {
  MutablePath path(*x_path);
  if (!path.made()) return;
  // Closes the copy's current subpath; the path value held before the call stays open for anyone
  // else who has it.
  ZnGPathCloseSubpath(path.get());
  path.StoreInto(x_path);
}
