// Path lifetime, copies, the plain building operations, queries,
// transforms, iteration and subpaths. Arcs are in path_arcs.cpp.
#include <new>
#include <vector>

#include "foundation/value.h"
#include "geometry/kit_matrix.h"
#include "paths/path_private.h"

using namespace zn_path;

namespace zn_path {

// Builds reference-counted paths from a kit path and a validity flag that, once false, stays
// false. The building operations return nothing: they fetch the kit path through BuildTarget or
// FiniteBuildTarget, and Settle records a failed step, so a caller can chain many calls and check
// ZnGPathIsValid once at the end. Copies share an immutable path and duplicate a mutable one.
// Iteration hands the kit's verbs to a callback as path commands, and subpath extraction replays
// those commands through the public building operations into a new path.
float DegreesToRadians(float degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180.0); }

}  // namespace zn_path

namespace {

// The new path starts valid with one reference, which belongs to the caller. On failure r_path is
// left unwritten.
bool NewPath(bool is_mutable, ZnGPathRef* r_path) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGPath), &block)) return false;
  *r_path = new (block) ZnGPath{kit::Path(), true, is_mutable, 1};
  return true;
}

// The record was constructed by placement new inside a ZnMemoryNew block, so its destructor runs
// by hand before the block is given back.
void FreePath(ZnGPathRef path) {
  path->~ZnGPath();
  ZnMemoryDelete(path);
}

}  // namespace

bool ZnGPathCreateMutable(ZnGPathRef* r_path) { return NewPath(true, r_path); }

ZnGPathRef ZnGPathRetain(ZnGPathRef path) {
  if (path != nullptr) path->references += 1;
  return path;
}

void ZnGPathRelease(ZnGPathRef path) {
  if (path == nullptr) return;
  if (--path->references == 0) FreePath(path);
}

bool ZnGPathIsValid(ZnGPathRef path) { return path != nullptr && path->valid; }

bool ZnGPathIsMutable(ZnGPathRef path) { return path != nullptr && path->is_mutable; }

// The path must not be null, here and in ZnGPathIsEqualTo; the two queries above accept null.
bool ZnGPathIsEmpty(ZnGPathRef path) { return path->path.IsEmpty(); }

bool ZnGPathIsEqualTo(ZnGPathRef path, ZnGPathRef other) { return path->path == other->path; }

// The caller owns one reference to the result in either case and releases it the same way. On
// failure r_copy is null.
bool ZnGPathCopy(ZnGPathRef path, ZnGPathRef* r_copy) {
  *r_copy = nullptr;
  if (!ZnGPathIsValid(path)) return false;
  // Building on an immutable path is refused, so another reference serves as the copy and no
  // memory is needed.
  if (!path->is_mutable) {
    *r_copy = ZnGPathRetain(path);
    return true;
  }
  ZnGPathRef copy = nullptr;
  if (!NewPath(false, &copy)) return false;
  if (!copy->path.AddPath(path->path, kit::Matrix())) {
    FreePath(copy);
    return false;
  }
  // The fill rule is set apart from the geometry; a copy without it could fill different areas.
  copy->path.SetFillRule(path->path.GetFillRule());
  *r_copy = copy;
  return true;
}

// On success the caller's reference to path is used up; on failure the caller still holds it and
// must release it.
bool ZnGPathCopyAndRelease(ZnGPathRef path, ZnGPathRef* r_copy) {
  *r_copy = nullptr;
  if (!ZnGPathIsValid(path)) return false;
  if (!path->is_mutable) {
    *r_copy = path;
    return true;
  }
  // With a single reference nobody else can be building on the path, so it is frozen in place
  // without a copy. With 2 references the other holder may still add to it, so a duplicate is made
  // and the count drops to 1.
  if (path->references == 1) {
    path->is_mutable = false;
    *r_copy = path;
    return true;
  }
  if (!ZnGPathCopy(path, r_copy)) return false;
  ZnGPathRelease(path);
  return true;
}

// Duplicates even an immutable path, because the result will be changed and other holders of the
// source must not see that.
bool ZnGPathMutableCopy(ZnGPathRef path, ZnGPathRef* r_copy) {
  *r_copy = nullptr;
  if (!ZnGPathIsValid(path)) return false;
  ZnGPathRef copy = nullptr;
  if (!NewPath(true, &copy)) return false;
  if (!copy->path.AddPath(path->path, kit::Matrix())) {
    FreePath(copy);
    return false;
  }
  copy->path.SetFillRule(path->path.GetFillRule());
  *r_copy = copy;
  return true;
}

bool ZnGPathMutableCopyAndRelease(ZnGPathRef path, ZnGPathRef* r_copy) {
  if (!ZnGPathMutableCopy(path, r_copy)) return false;
  ZnGPathRelease(path);
  return true;
}

void ZnGPathMoveTo(ZnGPathRef path, float x, float y) {
  if (kit::Path* target = FiniteBuildTarget(path, {x, y})) Settle(path, target->MoveTo({x, y}));
}

void ZnGPathLineTo(ZnGPathRef path, float x, float y) {
  if (kit::Path* target = FiniteBuildTarget(path, {x, y})) Settle(path, target->LineTo({x, y}));
}

void ZnGPathQuadraticTo(ZnGPathRef path, float cx, float cy, float x, float y) {
  if (kit::Path* target = FiniteBuildTarget(path, {cx, cy, x, y})) Settle(path, target->QuadTo({cx, cy}, {x, y}));
}

void ZnGPathCubicTo(ZnGPathRef path, float c1x, float c1y, float c2x, float c2y, float x, float y) {
  if (kit::Path* target = FiniteBuildTarget(path, {c1x, c1y, c2x, c2y, x, y})) {
    Settle(path, target->CubicTo({c1x, c1y}, {c2x, c2y}, {x, y}));
  }
}

void ZnGPathCloseSubpath(ZnGPathRef path) {
  if (kit::Path* target = BuildTarget(path)) Settle(path, target->Close());
}

void ZnGPathAddLine(ZnGPathRef path, float x1, float y1, float x2, float y2) {
  if (kit::Path* target = FiniteBuildTarget(path, {x1, y1, x2, y2})) {
    // The line is tried only after the move succeeded; otherwise it would start from whatever
    // point came before.
    Settle(path, target->MoveTo({x1, y1}) && target->LineTo({x2, y2}));
  }
}

void ZnGPathAddRectangle(ZnGPathRef path, float x, float y, float width, float height) {
  if (kit::Path* target = FiniteBuildTarget(path, {x, y, width, height})) {
    // The kit takes edges, not a size: x 10 with width 5 becomes left 10 and right 15.
    Settle(path, target->AddRect({x, y, x + width, y + height}));
  }
}

void ZnGPathAddRoundedRectangle(ZnGPathRef path, float x, float y, float width, float height, float rx, float ry) {
  if (kit::Path* target = FiniteBuildTarget(path, {x, y, width, height, rx, ry})) {
    Settle(path, target->AddRoundRect({x, y, x + width, y + height}, rx, ry));
  }
}

namespace {

void AddPoints(ZnGPathRef path, const ZnGPoint* points, uint32_t count, bool close) {
  kit::Path* target = BuildTarget(path);
  // No points means nothing to add and leaves the path valid; it also keeps copy[0] below within
  // range.
  if (target == nullptr || count == 0) return;
  // The points are copied first: a caller may pass a view of its own
  // storage that changes while the path grows.
  std::vector<kit::Point> copy;
  try {
    // Reserving the full count here puts the only allocation of the vector inside the try, so
    // push_back cannot throw later.
    copy.reserve(count);
  } catch (const std::bad_alloc&) {
    path->valid = false;
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    // The points are checked before the first kit call, so a bad one in the middle invalidates the
    // path without leaving half the figure in it.
    if (!AllFinite({points[i].x, points[i].y})) {
      path->valid = false;
      return;
    }
    copy.push_back(ToKit(points[i]));
  }
  bool ok = target->MoveTo(copy[0]);
  for (uint32_t i = 1; ok && i < count; ++i) ok = target->LineTo(copy[i]);
  if (ok && close) ok = target->Close();
  Settle(path, ok);
}

}  // namespace

void ZnGPathAddPolygon(ZnGPathRef path, const ZnGPoint* points, uint32_t count) { AddPoints(path, points, count, true); }

void ZnGPathAddPolyline(ZnGPathRef path, const ZnGPoint* points, uint32_t count) {
  AddPoints(path, points, count, false);
}

void ZnGPathAddPath(ZnGPathRef path, ZnGPathRef other) {
  kit::Path* target = BuildTarget(path);
  if (target == nullptr) return;
  // An invalid or null source makes the target invalid too, so an earlier failure is not lost when
  // paths are put together.
  if (!ZnGPathIsValid(other)) {
    path->valid = false;
    return;
  }
  // Appending a path to itself reads from a copy.
  kit::Path source;
  const kit::Path* from = &other->path;
  if (other == path) {
    if (!source.AddPath(other->path, kit::Matrix())) {
      path->valid = false;
      return;
    }
    from = &source;
  }
  Settle(path, target->AddPath(*from, kit::Matrix()));
}

bool ZnGPathGetCurrentPoint(ZnGPathRef path, ZnGPoint* r_point) {
  kit::Point p;
  if (path == nullptr || !path->path.GetLastPoint(&p)) return false;
  *r_point = FromKit(p);
  return true;
}

// Counts the kit's stored points, not its segments: with 5 points the answer is the one at index
// 3. With fewer than 2 r_point is left alone.
bool ZnGPathGetPreviousPoint(ZnGPathRef path, ZnGPoint* r_point) {
  if (path == nullptr || path->path.CountPoints() < 2) return false;
  *r_point = FromKit(path->path.PointAt(path->path.CountPoints() - 2));
  return true;
}

bool ZnGPathGetBoundingBox(ZnGPathRef path, ZnGRectangle* r_bounds) {
  if (!ZnGPathIsValid(path)) return false;
  kit::Rect bounds = path->path.Bounds();
  *r_bounds = {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
  return true;
}

// Changes the path in place, so an immutable one is refused. Unlike the building operations, a
// refusal here returns false and leaves the path's validity as it was.
bool ZnGPathTransform(ZnGPathRef path, const ZnGAffineTransform& t) {
  if (!ZnGPathIsValid(path) || !path->is_mutable || !ZnGAffineTransformIsFinite(t)) return false;
  path->path.Transform(zn_geometry::ToKitMatrix(t));
  return true;
}

bool ZnGPathIterate(ZnGPathRef path, ZnGPathIterateCallback callback, void* context) {
  if (!ZnGPathIsValid(path)) return false;
  kit::Path::Iterator iterator(path->path);
  kit::Point points[3];
  bool closing_line = false;
  for (;;) {
    kit::Verb verb = iterator.Next(points, &closing_line);
    if (verb == kit::Verb::kDone) break;
    // Lines flagged as closing ones are not reported. CopySubpathSegment would otherwise add them
    // as ordinary lines.
    if (closing_line) continue;
    uint32_t count = 0;
    switch (verb) {
      case kit::Verb::kMove:
      case kit::Verb::kLine: count = 1; break;
      case kit::Verb::kQuad: count = 2; break;
      case kit::Verb::kCubic: count = 3; break;
      default: count = 0; break;
    }
    ZnGPoint converted[3];
    for (uint32_t i = 0; i < count; ++i) converted[i] = FromKit(points[i]);
    // The verb's number is passed on as the command, so the kit::Verb values must stay equal to
    // the kZnGPathCommand constants. A callback that returns false ends the walk at once, without
    // the end command.
    if (!callback(context, static_cast<uint32_t>(verb), converted, count)) return false;
  }
  // The end command carries a null pointer and no points, so a callback must look at the command
  // before it reads any.
  return callback(context, kZnGPathCommandEnd, nullptr, 0);
}

namespace {

struct SubpathWalk {
  ZnGPathRef target;
  uint32_t first;
  uint32_t last;
  // Starts at -1 so that the first move makes it 0. The signed 64-bit type holds that start as
  // well as any 32-bit index it is compared with.
  int64_t subpath = -1;
};

bool CopySubpathSegment(void* context, uint32_t command, const ZnGPoint* p, uint32_t) {
  SubpathWalk& walk = *static_cast<SubpathWalk*>(context);
  if (command == kZnGPathCommandMoveTo) {
    walk.subpath += 1;
    // The range includes last. With first 1 and last 1, the move to subpath 0 is skipped, subpath
    // 1 is copied, and the move that makes the index 2 stops the walk.
    if (walk.subpath > int64_t(walk.last)) return false;
  }
  if (command == kZnGPathCommandEnd || walk.subpath < int64_t(walk.first)) return true;
  switch (command) {
    case kZnGPathCommandMoveTo: ZnGPathMoveTo(walk.target, p[0].x, p[0].y); break;
    case kZnGPathCommandLineTo: ZnGPathLineTo(walk.target, p[0].x, p[0].y); break;
    case kZnGPathCommandQuadraticTo: ZnGPathQuadraticTo(walk.target, p[0].x, p[0].y, p[1].x, p[1].y); break;
    case kZnGPathCommandCubicTo:
      ZnGPathCubicTo(walk.target, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
      break;
    case kZnGPathCommandCloseSubpath: ZnGPathCloseSubpath(walk.target); break;
    default: break;
  }
  return true;
}

}  // namespace

// Gives a new mutable path with one reference for the caller. A range that matches no subpath
// gives an empty path and true.
bool ZnGPathGetSubpaths(ZnGPathRef path, uint32_t first, uint32_t last, ZnGPathRef* r_path) {
  if (!ZnGPathIsValid(path)) return false;
  ZnGPathRef result = nullptr;
  if (!ZnGPathCreateMutable(&result)) return false;
  SubpathWalk walk{result, first, last};
  // The answer is ignored because false also means the walk stopped early after the last wanted
  // subpath. A failed building step shows in the result's validity instead, which is checked next.
  ZnGPathIterate(path, CopySubpathSegment, &walk);
  if (!ZnGPathIsValid(result)) {
    ZnGPathRelease(result);
    return false;
  }
  *r_path = result;
  return true;
}
