/*
 * Splits an elliptical arc into cubic curves that never cross a quarter turn, and returns how many
 * it wrote. Angles are whole degrees, and y falls as the sine rises. Each piece takes its end
 * points from SinCos and its handles from the tangents there, scaled by the piece's angle. One
 * piece ends at the same degree where the next begins, so their shared point is identical.
 */
#include "paths/arc_pieces.h"

#include <algorithm>
#include <cmath>

namespace {

// The handle length of a quarter circle over its radius, in 1/65536.
constexpr int64_t kQuarterHandle = 36195;
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Sine and cosine of whole degrees, exact at the quarter turns, where the
// pieces meet: a value a hair below a whole number would truncate to the
// number below.
void SinCos(uint32_t degrees, double* r_sin, double* r_cos) {
  static const double kQuarterSin[4] = {0.0, 1.0, 0.0, -1.0};
  static const double kQuarterCos[4] = {1.0, 0.0, -1.0, 0.0};
  if (degrees % 90 == 0) {
    *r_sin = kQuarterSin[(degrees / 90) % 4];
    *r_cos = kQuarterCos[(degrees / 90) % 4];
    return;
  }
  *r_sin = std::sin(Radians(degrees));
  *r_cos = std::cos(Radians(degrees));
}

}  // namespace

uint32_t ZnArcPieces(int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint32_t start, uint32_t angle,
                     ZnArcPiece (&r_pieces)[5]) {
  uint32_t left = std::min<uint32_t>(angle, 360);
  uint32_t at = start % 360;
  uint32_t count = 0;
  while (left > 0 && count < 5) {
    // The first piece runs just to the next quarter turn. Start 45 with angle 360 gives 45, 90,
    // 90, 90 and 45, the most there can be, hence five slots.
    uint32_t piece = std::min(left, 90 - at % 90);
    uint32_t end = at + piece;
    int64_t hx;
    int64_t hy;
    if (piece == 90) {
      // Quarters stay in whole-number arithmetic: radius 100 gives a handle of 55.
      hx = rx * kQuarterHandle / 65536;
      hy = ry * kQuarterHandle / 65536;
    } else {
      // The usual handle length for a circular arc, which depends on a quarter of its angle.
      double factor = 4.0 / 3.0 * std::tan(Radians(piece) / 4.0);
      hx = static_cast<int64_t>(static_cast<double>(rx) * factor);
      hy = static_cast<int64_t>(static_cast<double>(ry) * factor);
    }
    double sin0, cos0, sin1, cos1;
    SinCos(at, &sin0, &cos0);
    SinCos(end, &sin1, &cos1);
    double x0 = static_cast<double>(cx) + static_cast<double>(rx) * cos0;
    double y0 = static_cast<double>(cy) - static_cast<double>(ry) * sin0;
    double x3 = static_cast<double>(cx) + static_cast<double>(rx) * cos1;
    double y3 = static_cast<double>(cy) - static_cast<double>(ry) * sin1;
    // Truncates towards zero, and is applied last so that the handles start from unrounded end
    // points.
    auto whole = [](double value) { return static_cast<int64_t>(value); };
    ZnArcPiece& out = r_pieces[count++];
    out.p0 = {whole(x0), whole(y0)};
    out.c1 = {whole(x0 - static_cast<double>(hx) * sin0), whole(y0 - static_cast<double>(hy) * cos0)};
    out.c2 = {whole(x3 + static_cast<double>(hx) * sin1), whole(y3 + static_cast<double>(hy) * cos1)};
    out.p3 = {whole(x3), whole(y3)};
    left -= piece;
    // May reach 360 or more; SinCos wraps quarter turns itself and the sine and cosine repeat.
    at = end;
  }
  return count;
}
