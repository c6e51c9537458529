// Transforms to and from the kit's 3x3 matrices: row 1 (a, c, tx), row 2
// (b, d, ty), row 3 (0, 0, 1), the matrix's kind left to be worked out when
// the kit needs it; back, the perspective row is ignored.
#pragma once

#include "graphics/geometry.h"
#include "kit/matrix.h"

namespace zn_geometry {

inline kit::Matrix ToKitMatrix(const ZnGAffineTransform& t) {
  kit::Matrix m;
  m.SetAll(t.a, t.c, t.tx, t.b, t.d, t.ty, 0, 0, 1);
  return m;
}

inline ZnGAffineTransform FromKitMatrix(const kit::Matrix& m) {
  return {m.Get(kit::Matrix::kScaleX), m.Get(kit::Matrix::kSkewY),  m.Get(kit::Matrix::kSkewX),
          m.Get(kit::Matrix::kScaleY), m.Get(kit::Matrix::kTransX), m.Get(kit::Matrix::kTransY)};
}

}  // namespace zn_geometry
