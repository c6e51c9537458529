#include "media/media_scales.h"

#include <cmath>

namespace {

constexpr double kStoredUnit = 65535.0;
// How far below a whole number a product may fall through the division
// and multiplication by 65535 alone, relative to its size.
constexpr double kRoundingTolerance = 1e-12;

}  // namespace

int32_t ZnMediaScaleToStored(double scale) {
  const double product = scale * kStoredUnit;
  const double nearest = std::nearbyint(product);
  const double value = std::fabs(product - nearest) <= std::fabs(nearest) * kRoundingTolerance ? nearest
                                                                                                : std::trunc(product);
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

double ZnMediaScaleFromStored(int32_t stored) { return stored / kStoredUnit; }
