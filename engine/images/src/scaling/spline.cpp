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

template <uint32_t kLanes>
void ZnSplineResampler::ResampleLanesOf(const uint32_t* pixels, size_t lane_step, size_t sample_step,
                                        uint32_t* outputs, size_t output_lane_step, size_t output_step) {
  const uint32_t n = n_, m = m_;
  // Two pairs a pixel: blue and green in the low pair, red and alpha in the
  // high; the lanes' pairs side by side for each sample.
  constexpr uint32_t kPairs = 2 * kLanes;
  const size_t needed = size_t(n) * kPairs * 2 + 2;
  if (lanes_y_.size() < needed) {
    lanes_y_.resize(needed);
    lanes_derivative_.resize(needed);
  }
  auto aligned = [](std::vector<double>& storage) {
    auto address = reinterpret_cast<uintptr_t>(storage.data());
    return reinterpret_cast<Pair*>((address + 15) & ~uintptr_t{15});
  };
  Pair* y = aligned(lanes_y_);
  Pair* d = aligned(lanes_derivative_);
  const double* inverse = inverse_diagonal_.data();
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const uint32_t pixel = pixels[lane * lane_step + i * sample_step];
      y[i * kPairs + 2 * lane] = Pair{double(pixel & 0xFF), double((pixel >> 8) & 0xFF)} / 255.0;
      y[i * kPairs + 2 * lane + 1] = Pair{double((pixel >> 16) & 0xFF), double(pixel >> 24)} / 255.0;
    }
  }
  // Every lane's pairs in one loop, so that each waits less for its own
  // sums.
  for (uint32_t h = 0; h < kPairs; ++h) d[(n - 1) * kPairs + h] = 3 * (y[(n - 1) * kPairs + h] - y[(n - 2) * kPairs + h]);
  for (uint32_t k = n - 2; k >= 1; --k) {
    const double factor = inverse[k + 1];
    for (uint32_t h = 0; h < kPairs; ++h) {
      d[k * kPairs + h] = 3 * (y[(k + 1) * kPairs + h] - y[(k - 1) * kPairs + h]) - d[(k + 1) * kPairs + h] * factor;
    }
  }
  for (uint32_t h = 0; h < kPairs; ++h) d[h] = (3 * (y[kPairs + h] - y[h]) - d[kPairs + h] * inverse[1]) * inverse[0];
  for (uint32_t k = 1; k < n; ++k) {
    const double factor = inverse[k];
    for (uint32_t h = 0; h < kPairs; ++h) d[k * kPairs + h] = (d[k * kPairs + h] - d[(k - 1) * kPairs + h]) * factor;
  }
  PairSegment segments[kPairs];
  auto load = [&](uint32_t k) {
    for (uint32_t h = 0; h < kPairs; ++h) {
      const Pair yk = y[k * kPairs + h], yk1 = y[(k + 1) * kPairs + h];
      const Pair dk = d[k * kPairs + h], dk1 = d[(k + 1) * kPairs + h];
      segments[h] = PairSegment{yk, dk, 3 * (yk1 - yk) - 2 * dk - dk1, 2 * (yk - yk1) + dk + dk1};
    }
  };
  auto pixel_of = [](Pair low, Pair high) {
    return uint32_t(Stored(low[0])) | uint32_t(Stored(low[1])) << 8 | uint32_t(Stored(high[0])) << 16 |
           uint32_t(Stored(high[1])) << 24;
  };
  uint32_t k = 0;
  load(0);
  if (n < m) {
    const double step = double(n - 1) / m;
    double x = 0;
    for (uint32_t i = 0; i < m; ++i, x += step) {
      bool moved = false;
      while (k < n - 2 && x - k >= 0.99999999) {
        ++k;
        moved = true;
      }
      if (moved) load(k);
      for (uint32_t lane = 0; lane < kLanes; ++lane) {
        outputs[lane * output_lane_step + i * output_step] =
            pixel_of(segments[2 * lane].At(x - k), segments[2 * lane + 1].At(x - k));
      }
    }
    return;
  }
  const double length = double(n - 1) / m;
  Pair whole[kPairs], before[kPairs];
  for (uint32_t h = 0; h < kPairs; ++h) whole[h] = before[h] = Pair{0, 0};
  for (uint32_t i = 0; i < m; ++i) {
    const double end = (i + 1) * length;
    while (k < n - 2 && end - k >= 1 - 1e-8) {
      for (uint32_t h = 0; h < kPairs; ++h) whole[h] += segments[h].Integral(1);
      load(++k);
    }
    Pair mean[kPairs];
    for (uint32_t h = 0; h < kPairs; ++h) {
      const Pair after = whole[h] + segments[h].Integral(end - k);
      mean[h] = (after - before[h]) / length;
      before[h] = after;
    }
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      outputs[lane * output_lane_step + i * output_step] = pixel_of(mean[2 * lane], mean[2 * lane + 1]);
    }
  }
}

void ZnSplineResampler::ResampleLanes(uint32_t lanes, const uint32_t* pixels, size_t lane_step, size_t sample_step,
                                      uint32_t* outputs, size_t output_lane_step, size_t output_step) {
  const uint32_t n = n_, m = m_;
  if (n < 3 || m == n || m == 1) {
    // The small cases and copies, channel by channel.
    for (uint32_t lane = 0; lane < lanes; ++lane) {
      auto* in = reinterpret_cast<const uint8_t*>(pixels + lane * lane_step);
      auto* out = reinterpret_cast<uint8_t*>(outputs + lane * output_lane_step);
      for (uint32_t channel = 0; channel < 4; ++channel) {
        Resample(in + channel, uint32_t(sample_step * 4), out + channel, uint32_t(output_step * 4));
      }
    }
    return;
  }
  for (uint32_t lane = 0; lane < lanes;) {
    const uint32_t left = lanes - lane;
    const uint32_t* in = pixels + lane * lane_step;
    uint32_t* out = outputs + lane * output_lane_step;
    if (left >= 8) {
      ResampleLanesOf<8>(in, lane_step, sample_step, out, output_lane_step, output_step);
      lane += 8;
    } else if (left >= 4) {
      ResampleLanesOf<4>(in, lane_step, sample_step, out, output_lane_step, output_step);
      lane += 4;
    } else if (left >= 2) {
      ResampleLanesOf<2>(in, lane_step, sample_step, out, output_lane_step, output_step);
      lane += 2;
    } else {
      ResampleLanesOf<1>(in, lane_step, sample_step, out, output_lane_step, output_step);
      lane += 1;
    }
  }
}

void ZnResampleChannelSpline(const uint8_t* samples, uint32_t n, uint32_t sample_step, uint8_t* outputs, uint32_t m,
                             uint32_t output_step, double*, double*, double*) {
  ZnSplineResampler(n, m).Resample(samples, sample_step, outputs, output_step);
}
