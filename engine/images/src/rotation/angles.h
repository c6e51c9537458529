// Sine and cosine of an angle in degrees, exact at the quarter turns (so
// that 90 degrees turns a 100 × 50 picture into exactly 50 × 100).
#pragma once

#include <cmath>

inline void ZnImageSineAndCosine(double degrees, double* r_sine, double* r_cosine) {
  double turns = degrees / 90;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
    static const double kSines[4] = {0, 1, 0, -1};
    int quarter = int(std::fmod(std::fmod(turns, 4) + 4, 4));
    *r_sine = kSines[quarter];
    *r_cosine = kSines[(quarter + 1) % 4];
    return;
  }
  double radians = degrees * 3.141592653589793 / 180;
  *r_sine = std::sin(radians);
  *r_cosine = std::cos(radians);
}
