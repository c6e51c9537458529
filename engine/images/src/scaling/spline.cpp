// One channel resampled on a natural cubic spline with unit sample
// spacing: enlarging samples the spline, reducing takes its mean over
// each output's interval.
#include <algorithm>
#include <cmath>

#include "images/scale.h"

namespace {

uint8_t Stored(double value) { return uint8_t(std::clamp(value, 0.0, 1.0) * 255 + 0.5); }

struct Segment {
  double a, b, c, d;
  double At(double t) const { return a + t * (b + t * (c + t * d)); }
  // The antiderivative from 0.
  double Integral(double t) const { return t * (a + t * (b / 2 + t * (c / 3 + t * d / 4))); }
};

}  // namespace

void ZnResampleChannelSpline(const uint8_t* samples, uint32_t n, uint32_t sample_step, uint8_t* outputs, uint32_t m,
                             uint32_t output_step, double* y, double* derivative, double* diagonal) {
  auto sample = [&](uint32_t i) { return samples[size_t(i) * sample_step]; };
  auto put = [&](uint32_t i, uint8_t value) { outputs[size_t(i) * output_step] = value; };
  if (n == 0 || m == 0) return;
  if (m == n) {
    for (uint32_t i = 0; i < n; ++i) put(i, sample(i));
    return;
  }
  if (n == 1) {
    for (uint32_t i = 0; i < m; ++i) put(i, sample(0));
    return;
  }
  for (uint32_t i = 0; i < n; ++i) y[i] = sample(i) / 255.0;
  if (m == 1) {
    double sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += y[i];
    put(0, Stored(sum / n));
    return;
  }
  if (n == 2) {
    for (uint32_t i = 0; i < m; ++i) put(i, Stored(y[0] + i * (y[1] - y[0]) / (m - 1)));
    return;
  }

  // The derivatives: the tridiagonal system eliminated from the last row up
  // (the right-hand sides kept in derivative[]), then substituted forward.
  diagonal[n - 1] = 2;
  derivative[n - 1] = 3 * (y[n - 1] - y[n - 2]);
  for (uint32_t k = n - 2; k >= 1; --k) {
    diagonal[k] = 4 - 1 / diagonal[k + 1];
    derivative[k] = 3 * (y[k + 1] - y[k - 1]) - derivative[k + 1] / diagonal[k + 1];
  }
  diagonal[0] = 2 - 1 / diagonal[1];
  derivative[0] = (3 * (y[1] - y[0]) - derivative[1] / diagonal[1]) / diagonal[0];
  for (uint32_t k = 1; k < n; ++k) derivative[k] = (derivative[k] - derivative[k - 1]) / diagonal[k];

  auto segment = [&](uint32_t k) {
    double dk = derivative[k], dk1 = derivative[k + 1];
    return Segment{y[k], dk, 3 * (y[k + 1] - y[k]) - 2 * dk - dk1, 2 * (y[k] - y[k + 1]) + dk + dk1};
  };

  if (n < m) {
    const double step = double(n - 1) / m;
    double x = 0;
    uint32_t k = 0;
    for (uint32_t i = 0; i < m; ++i, x += step) {
      while (k < n - 2 && x - k >= 0.99999999) ++k;
      put(i, Stored(segment(k).At(x - k)));
    }
    return;
  }

  // Reducing: each output the mean over an interval of length L, from the
  // running integral of the spline (the last segment continues past its
  // end, should rounding carry an interval there).
  const double length = double(n - 1) / m;
  auto integral_to = [&](double x, uint32_t* x_k, double* x_whole) {
    // *x_whole is the integral of the segments before *x_k.
    while (*x_k < n - 2 && x - *x_k >= 1 - 1e-8) {
      *x_whole += segment(*x_k).Integral(1);
      ++*x_k;
    }
    return *x_whole + segment(*x_k).Integral(x - *x_k);
  };
  uint32_t k = 0;
  double whole = 0, before = 0;
  for (uint32_t i = 0; i < m; ++i) {
    double after = integral_to((i + 1) * length, &k, &whole);
    put(i, Stored((after - before) / length));
    before = after;
  }
}
