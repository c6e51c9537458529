// The geometry rows of a class whose geometry scripts may read but not set
// (cards): rect, width, height, the four edges and the four corners, each
// in its plain and its effective form, all read-only.
#pragma once

#include "engine/geometry.h"
#include "objects/object.h"
#include "properties/property_rows.h"

namespace zn_read_only_geometry {

using namespace zn_property_rows;

// The values serve only as template arguments of EdgeOf, so their numeric order has no effect on
// what is read.
enum Side { kLeft, kRight, kBottom, kTop };

// The flag goes straight to GetRectangle: false reads the plain rectangle, true the effective one.
// The other getters here use it the same way, so the two forms of a property differ in nothing
// else.
template <bool Effective>
void Rect(ZnExecContext&, const ZnPropertyTarget& target, ZnRectangle* r_rect) {
  *r_rect = ZnObject::From(target.object)->GetRectangle(Effective);
}
// Width picks one of the two sizes at compile time, so the width and height rows share this body.
template <bool Effective, bool Width>
void Size(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_size) {
  const ZnRectangle rect = ZnObject::From(target.object)->GetRectangle(Effective);
  *r_size = Width ? rect.width : rect.height;
}
// Right and bottom are sums of origin and size: x 10 with width 30 gives a right edge of 40. The
// sum goes out as a 32-bit value and is not narrowed here, although the rows use a 16-bit kind.
template <bool Effective, Side Edge>
void EdgeOf(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_value) {
  const ZnRectangle rect = ZnObject::From(target.object)->GetRectangle(Effective);
  switch (Edge) {
    case kLeft: *r_value = rect.x; break;
    case kRight: *r_value = rect.x + rect.width; break;
    case kBottom: *r_value = rect.y + rect.height; break;
    case kTop: *r_value = rect.y; break;
  }
}
// Each flag adds one size to the origin. With a rectangle at (10, 5) sized 30 by 20, false and
// false give (10, 5), true and false give (40, 5), and true and true give (40, 25). The casts
// narrow each sum to the 16-bit coordinates of a point.
template <bool Effective, bool Right, bool Bottom>
void Corner(ZnExecContext&, const ZnPropertyTarget& target, ZnPoint* r_point) {
  // One read serves both coordinates, so they belong to the same rectangle.
  const ZnRectangle rect = ZnObject::From(target.object)->GetRectangle(Effective);
  *r_point = {static_cast<int16_t>(rect.x + (Right ? rect.width : 0)),
              static_cast<int16_t>(rect.y + (Bottom ? rect.height : 0))};
}

}  // namespace zn_read_only_geometry

// The 22 rows, plain form then effective form of each property.
#define ZN_READ_ONLY_GEOMETRY_FORMS(Form, E)                                                                     \
  Form(263, kRect, nullptr, Op<&zn_read_only_geometry::Rect<E>>("Object.Rect"), kReadOnly, "rect"),             \
      Form(273, kUInt16, nullptr, Op<&zn_read_only_geometry::Size<E, true>>("Object.Width"), kReadOnly, "width"), \
      Form(256, kUInt16, nullptr, Op<&zn_read_only_geometry::Size<E, false>>("Object.Height"), kReadOnly,       \
           "height"),                                                                                           \
      Form(257, kInt16, nullptr, Op<&zn_read_only_geometry::EdgeOf<E, zn_read_only_geometry::kLeft>>("Object.Edge"), \
           kReadOnly, "left"),                                                                                  \
      Form(264, kInt16, nullptr,                                                                                \
           Op<&zn_read_only_geometry::EdgeOf<E, zn_read_only_geometry::kRight>>("Object.Edge"), kReadOnly, "right"), \
      Form(227, kInt16, nullptr,                                                                                \
           Op<&zn_read_only_geometry::EdgeOf<E, zn_read_only_geometry::kBottom>>("Object.Edge"), kReadOnly,     \
           "bottom"),                                                                                           \
      Form(268, kInt16, nullptr, Op<&zn_read_only_geometry::EdgeOf<E, zn_read_only_geometry::kTop>>("Object.Edge"), \
           kReadOnly, "top"),                                                                                   \
      Form(269, kPoint, nullptr, Op<&zn_read_only_geometry::Corner<E, false, false>>("Object.Corner"), kReadOnly, \
           "topleft"),                                                                                          \
      Form(270, kPoint, nullptr, Op<&zn_read_only_geometry::Corner<E, true, false>>("Object.Corner"), kReadOnly, \
           "topright"),                                                                                         \
      Form(228, kPoint, nullptr, Op<&zn_read_only_geometry::Corner<E, false, true>>("Object.Corner"), kReadOnly, \
           "bottomleft"),                                                                                       \
      Form(229, kPoint, nullptr, Op<&zn_read_only_geometry::Corner<E, true, true>>("Object.Corner"), kReadOnly, \
           "bottomright")
// The row builder and the flag must agree: Plain goes with false and Effective with true, or a row
// would answer with the other form's rectangle. The expansion has no comma after its last row, so
// a table that continues after it has to add one.
#define ZN_READ_ONLY_GEOMETRY_ROWS \
  ZN_READ_ONLY_GEOMETRY_FORMS(Plain, false), ZN_READ_ONLY_GEOMETRY_FORMS(Effective, true)
