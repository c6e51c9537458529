// One channel resampled on a natural cubic spline with unit sample
// spacing: enlarging samples the spline, reducing takes its mean over
// each output's interval. The elimination's diagonal depends only on the
// number of samples, so a resampler works it out once for every row of a
// pass.
#include "scaling/spline.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Stored(double value) { return uint8_t(std::clamp(value, 0.0, 1.0) * 255 + 0.5); }

struct Segment {
  double a, b, c, d;
  double At(double t) const { return a + t * (b + t * (c + t * d)); }
  // The antiderivative from 0.
  double Integral(double t) const { return t * (a + t * (b / 2 + t * (c / 3 + t * d / 4))); }
};

}  // namespace

ZnSplineResampler::ZnSplineResampler(uint32_t n, uint32_t m) : n_(n), m_(m) {
  const size_t largest = std::max<size_t>(n, m) + 1;
  y_.resize(largest);
  derivative_.resize(largest);
  if (n < 3) return;
  // The system's diagonal after eliminating from the last row up: 2, then
  // 4 − 1 / previous, then 2 − 1 / previous for the first row.
  inverse_diagonal_.resize(n);
  std::vector<double> diagonal(n);
  diagonal[n - 1] = 2;
  for (uint32_t k = n - 2; k >= 1; --k) diagonal[k] = 4 - 1 / diagonal[k + 1];
  diagonal[0] = 2 - 1 / diagonal[1];
  for (uint32_t k = 0; k < n; ++k) inverse_diagonal_[k] = 1 / diagonal[k];
}

void ZnSplineResampler::Resample(const uint8_t* samples, uint32_t sample_step, uint8_t* outputs,
                                 uint32_t output_step) {
  const uint32_t n = n_, m = m_;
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
  double* y = y_.data();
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

  // The derivatives: the right-hand sides eliminated from the last row up
  // (kept in derivative[]), then substituted forward from the first.
  double* d = derivative_.data();
  const double* inverse = inverse_diagonal_.data();
  d[n - 1] = 3 * (y[n - 1] - y[n - 2]);
  for (uint32_t k = n - 2; k >= 1; --k) d[k] = 3 * (y[k + 1] - y[k - 1]) - d[k + 1] * inverse[k + 1];
  d[0] = (3 * (y[1] - y[0]) - d[1] * inverse[1]) * inverse[0];
  for (uint32_t k = 1; k < n; ++k) d[k] = (d[k] - d[k - 1]) * inverse[k];

  auto segment = [&](uint32_t k) {
    const double dk = d[k], dk1 = d[k + 1];
    return Segment{y[k], dk, 3 * (y[k + 1] - y[k]) - 2 * dk - dk1, 2 * (y[k] - y[k + 1]) + dk + dk1};
  };

  if (n < m) {
    const double step = double(n - 1) / m;
    double x = 0;
    uint32_t k = 0;
    Segment current = segment(0);
    for (uint32_t i = 0; i < m; ++i, x += step) {
      bool moved = false;
      while (k < n - 2 && x - k >= 0.99999999) {
        ++k;
        moved = true;
      }
      if (moved) current = segment(k);
      put(i, Stored(current.At(x - k)));
    }
    return;
  }

  // Reducing: each output the mean over an interval of length L, from the
  // running integral of the spline (the last segment continues past its
  // end, should rounding carry an interval there).
  const double length = double(n - 1) / m;
  uint32_t k = 0;
  Segment current = segment(0);
  double whole = 0, before = 0;
  for (uint32_t i = 0; i < m; ++i) {
    const double end = (i + 1) * length;
    while (k < n - 2 && end - k >= 1 - 1e-8) {
      whole += current.Integral(1);
      current = segment(++k);
    }
    const double after = whole + current.Integral(end - k);
    put(i, Stored((after - before) / length));
    before = after;
  }
}

namespace {

// Two channels as one value of two doubles (the machine's vector width):
// each operation works on both alike, as the one-channel code would.
typedef double Pair __attribute__((vector_size(16)));

struct PairSegment {
  Pair a, b, c, d;
  Pair At(double t) const { return a + t * (b + t * (c + t * d)); }
  Pair Integral(double t) const { return t * (a + t * (b / 2 + t * (c / 3 + t * d / 4))); }
};

}  // namespace

void ZnSplineResampler::ResamplePixels(const uint32_t* pixels, uint32_t* outputs) {
  const uint32_t n = n_, m = m_;
  if (n < 3 || m == n || m == 1) {
    // The small cases and copies, channel by channel.
    auto* in = reinterpret_cast<const uint8_t*>(pixels);
    auto* out = reinterpret_cast<uint8_t*>(outputs);
    for (uint32_t channel = 0; channel < 4; ++channel) Resample(in + channel, 4, out + channel, 4);
    return;
  }
  if (lanes_y_.empty()) {
    lanes_y_.resize(size_t(n) * 4 + 2);
    lanes_derivative_.resize(size_t(n) * 4 + 2);
  }
  auto aligned = [](std::vector<double>& storage) {
    auto address = reinterpret_cast<uintptr_t>(storage.data());
    return reinterpret_cast<Pair*>((address + 15) & ~uintptr_t{15});
  };
  // Blue and green in the low pair of each pixel, red and alpha in the high.
  Pair* y = aligned(lanes_y_);
  Pair* d = aligned(lanes_derivative_);
  const double* inverse = inverse_diagonal_.data();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t pixel = pixels[i];
    y[2 * i] = Pair{double(pixel & 0xFF), double((pixel >> 8) & 0xFF)} / 255.0;
    y[2 * i + 1] = Pair{double((pixel >> 16) & 0xFF), double(pixel >> 24)} / 255.0;
  }
  // Both pairs in one loop, so that each waits less for its own sums.
  for (uint32_t h = 0; h < 2; ++h) d[2 * (n - 1) + h] = 3 * (y[2 * (n - 1) + h] - y[2 * (n - 2) + h]);
  for (uint32_t k = n - 2; k >= 1; --k) {
    const double factor = inverse[k + 1];
    d[2 * k] = 3 * (y[2 * (k + 1)] - y[2 * (k - 1)]) - d[2 * (k + 1)] * factor;
    d[2 * k + 1] = 3 * (y[2 * (k + 1) + 1] - y[2 * (k - 1) + 1]) - d[2 * (k + 1) + 1] * factor;
  }
  for (uint32_t h = 0; h < 2; ++h) d[h] = (3 * (y[2 + h] - y[h]) - d[2 + h] * inverse[1]) * inverse[0];
  for (uint32_t k = 1; k < n; ++k) {
    d[2 * k] = (d[2 * k] - d[2 * (k - 1)]) * inverse[k];
    d[2 * k + 1] = (d[2 * k + 1] - d[2 * (k - 1) + 1]) * inverse[k];
  }
  auto segment = [&](uint32_t k, uint32_t h) {
    const Pair yk = y[2 * k + h], yk1 = y[2 * (k + 1) + h], dk = d[2 * k + h], dk1 = d[2 * (k + 1) + h];
    return PairSegment{yk, dk, 3 * (yk1 - yk) - 2 * dk - dk1, 2 * (yk - yk1) + dk + dk1};
  };
  auto pixel_of = [](Pair low, Pair high) {
    return uint32_t(Stored(low[0])) | uint32_t(Stored(low[1])) << 8 | uint32_t(Stored(high[0])) << 16 |
           uint32_t(Stored(high[1])) << 24;
  };
  uint32_t k = 0;
  PairSegment low = segment(0, 0), high = segment(0, 1);
  if (n < m) {
    const double step = double(n - 1) / m;
    double x = 0;
    for (uint32_t i = 0; i < m; ++i, x += step) {
      bool moved = false;
      while (k < n - 2 && x - k >= 0.99999999) {
        ++k;
        moved = true;
      }
      if (moved) {
        low = segment(k, 0);
        high = segment(k, 1);
      }
      outputs[i] = pixel_of(low.At(x - k), high.At(x - k));
    }
    return;
  }
  const double length = double(n - 1) / m;
  Pair whole_low = {0, 0}, whole_high = {0, 0}, before_low = {0, 0}, before_high = {0, 0};
  for (uint32_t i = 0; i < m; ++i) {
    const double end = (i + 1) * length;
    while (k < n - 2 && end - k >= 1 - 1e-8) {
      whole_low += low.Integral(1);
      whole_high += high.Integral(1);
      ++k;
      low = segment(k, 0);
      high = segment(k, 1);
    }
    const Pair after_low = whole_low + low.Integral(end - k), after_high = whole_high + high.Integral(end - k);
    outputs[i] = pixel_of((after_low - before_low) / length, (after_high - before_high) / length);
    before_low = after_low;
    before_high = after_high;
  }
}

void ZnResampleChannelSpline(const uint8_t* samples, uint32_t n, uint32_t sample_step, uint8_t* outputs, uint32_t m,
                             uint32_t output_step, double*, double*, double*) {
  ZnSplineResampler(n, m).Resample(samples, sample_step, outputs, output_step);
}
