// Graphics regions over the kit's banded regions.
#include <cmath>
#include <new>

#include "foundation/value.h"
#include "geometry/kit_matrix.h"
#include "geometry/geometry_private.h"
#include "graphics/region.h"
#include "kit/region.h"
#include "regions/region_private.h"

// Keeps a set of integer pixels as a kit region in a heap record that has one owner and no
// reference count. Callers pass rectangles as origin and size, which ToEdges turns into the kit's
// edges, and iteration turns them back. The editing functions change the region in place and
// return false for a null argument or when the kit reports failure. A transform builds a separate
// region, rectangle by rectangle where the shape allows it and through an outline otherwise.
struct ZnGRegion {
  kit::Region region;
};

namespace {

// The far edges are added in 64 bits and then clamped: x 2147483640 with width 100 does not fit in
// 32 bits and would overflow if added there.
kit::IRect ToEdges(const ZnGIntegerRectangle& r) {
  return {r.x, r.y, zn_geometry::ClampToInt(int64_t(r.x) + r.width), zn_geometry::ClampToInt(int64_t(r.y) + r.height)};
}

// The integer bounds of a rectangle under a rectilinear transform. A
// negative scale turns the mapped rectangle inside out; it is set right
// side out first, so that mirroring a region moves its pixels instead of
// losing them.
ZnGIntegerRectangle MapRectangle(const kit::IRect& r, const ZnGAffineTransform& t) {
  ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(
      {float(r.left), float(r.top), float(int64_t(r.right) - r.left), float(int64_t(r.bottom) - r.top)}, t);
  // With an x scale of -1, left 2 and width 3 map to x -2 and width -3, which becomes x -5 and
  // width 3, the same span.
  if (mapped.width < 0) {
    mapped.x += mapped.width;
    mapped.width = -mapped.width;
  }
  if (mapped.height < 0) {
    mapped.y += mapped.height;
    mapped.height = -mapped.height;
  }
  return ZnGRectangleGetIntegerBounds(mapped);
}

bool New(ZnGRegionRef* r_region) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGRegion), &block)) return false;
  *r_region = new (block) ZnGRegion;
  return true;
}

}  // namespace

bool ZnGRegionCreate(ZnGRegionRef* r_region) { return New(r_region); }

// The pointer is borrowed from the record and is good only until the region is destroyed. The
// region must not be null.
const kit::Region* ZnGRegionGetKitRegion(ZnGRegionRef region) { return &region->region; }

void ZnGRegionDestroy(ZnGRegionRef region) {
  if (region == nullptr) return;
  region->~ZnGRegion();
  ZnMemoryDelete(region);
}

bool ZnGRegionCopy(ZnGRegionRef region, ZnGRegionRef* r_copy) {
  if (region == nullptr) return false;
  ZnGRegionRef copy = nullptr;
  if (!New(&copy)) return false;
  // The kit's assignment can fail, so the half-made copy is destroyed and r_copy stays unwritten.
  if (!copy->region.Set(region->region)) {
    ZnGRegionDestroy(copy);
    return false;
  }
  *r_copy = copy;
  return true;
}

// A null region counts as empty, although the editing functions refuse it.
bool ZnGRegionIsEmpty(ZnGRegionRef region) { return region == nullptr || region->region.IsEmpty(); }

bool ZnGRegionSetEmpty(ZnGRegionRef region) {
  if (region == nullptr) return false;
  region->region.SetEmpty();
  return true;
}

bool ZnGRegionSetRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect) {
  return region != nullptr && region->region.SetRect(ToEdges(rect));
}

bool ZnGRegionSetRegion(ZnGRegionRef region, ZnGRegionRef other) {
  return region != nullptr && other != nullptr && region->region.Set(other->region);
}

bool ZnGRegionAddRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect) {
  return region != nullptr && region->region.Combine(ToEdges(rect), kit::Region::Op::kUnion);
}

bool ZnGRegionAddRegion(ZnGRegionRef region, ZnGRegionRef other) {
  return region != nullptr && other != nullptr && region->region.Combine(other->region, kit::Region::Op::kUnion);
}

bool ZnGRegionIntersectRect(ZnGRegionRef region, const ZnGIntegerRectangle& rect) {
  return region != nullptr && region->region.Combine(ToEdges(rect), kit::Region::Op::kIntersect);
}

bool ZnGRegionIntersectRegion(ZnGRegionRef region, ZnGRegionRef other) {
  return region != nullptr && other != nullptr && region->region.Combine(other->region, kit::Region::Op::kIntersect);
}

bool ZnGRegionOffset(ZnGRegionRef region, int32_t dx, int32_t dy) {
  return region != nullptr && region->region.Translate(dx, dy);
}

// Returns true when the callback accepted every rectangle, which includes an empty region where it
// is never called. The first false stops the walk and is returned.
bool ZnGRegionIterate(ZnGRegionRef region, ZnGRegionIterateCallback callback, void* context) {
  if (region == nullptr) return false;
  kit::Region::Iterator iterator(region->region);
  kit::IRect r;
  bool result = true;
  while (iterator.Next(&r)) {
    result = callback(context, {r.left, r.top, r.right - r.left, r.bottom - r.top});
    if (!result) break;
  }
  return result;
}

// The source is left unchanged. The caller owns the new region, and r_region is written only on
// success.
bool ZnGRegionTransform(ZnGRegionRef region, const ZnGAffineTransform& t, ZnGRegionRef* r_region) {
  if (region == nullptr || !ZnGAffineTransformIsFinite(t)) return false;
  ZnGRegionRef result = nullptr;
  if (!New(&result)) return false;
  bool ok = true;
  // A rectilinear transform keeps rectangles as rectangles, so each is mapped alone. Their integer
  // bounds may overlap after rounding, which the union absorbs.
  if (ZnGAffineTransformIsRectilinear(t)) {
    kit::Region::Iterator iterator(region->region);
    kit::IRect r;
    while (ok && iterator.Next(&r)) {
      ZnGIntegerRectangle mapped = MapRectangle(r, t);
      ok = result->region.Combine(ToEdges(mapped), kit::Region::Op::kUnion);
    }
  } else {
    // Under any other transform the rectangles tilt, and their separate bounds would cover too
    // much. The boundary is transformed as one outline and turned back into pixels.
    kit::Path outline;
    ok = region->region.GetBoundaryPath(&outline);
    if (ok) {
      outline.Transform(zn_geometry::ToKitMatrix(t));
      kit::Rect bounds = outline.Bounds();
      // The clip is rounded outwards so that it cuts off no part of the outline: bounds from 0.4
      // to 3.2 give 0 to 4.
      kit::IRect clip = {zn_geometry::FloorToInt(bounds.left), zn_geometry::FloorToInt(bounds.top),
                         zn_geometry::CeilToInt(bounds.right), zn_geometry::CeilToInt(bounds.bottom)};
      ok = result->region.SetPath(outline, clip);
    }
  }
  if (!ok) {
    ZnGRegionDestroy(result);
    return false;
  }
  *r_region = result;
  return true;
}

// Null gives the zero rectangle. The sizes are subtracted in 64 bits, since left -2000000000 and
// right 2000000000 lie 4000000000 apart, and are then clamped.
ZnGIntegerRectangle ZnGRegionRectangleFromBounds(const ZnGEdgeRectangle* bounds) {
  if (bounds == nullptr) return {0, 0, 0, 0};
  return {bounds->left, bounds->top, zn_geometry::ClampToInt(int64_t(bounds->right) - bounds->left),
          zn_geometry::ClampToInt(int64_t(bounds->bottom) - bounds->top)};
}
