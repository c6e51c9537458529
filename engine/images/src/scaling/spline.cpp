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

// The four channels of a pixel (blue, green, red, alpha) as one value of
// four doubles: each operation works on all four alike, as the one-channel
// code does on one. Where the processor has AVX2 one instruction does it.
typedef double Quad __attribute__((vector_size(32)));
typedef int32_t QuadInt __attribute__((vector_size(16)));

#define ZN_SPLINE_INLINE inline __attribute__((always_inline))

// Sample bytes as fractions: entry i is i / 255.0, so a look-up gives the
// very value the division does.
const double* ByteFractions() {
  static const struct Table {
    double values[256];
    Table() {
      for (int i = 0; i < 256; ++i) values[i] = i / 255.0;
    }
  } table;
  return table.values;
}

ZN_SPLINE_INLINE void Fractions(uint32_t pixel, const double* fractions, Quad* r_value) {
  *r_value = Quad{fractions[pixel & 0xFF], fractions[(pixel >> 8) & 0xFF], fractions[(pixel >> 16) & 0xFF],
                  fractions[pixel >> 24]};
}

// The four channels stored as Stored() stores one.
ZN_SPLINE_INLINE uint32_t PixelOf(const Quad& unclamped) {
  const Quad zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
  Quad value = unclamped < zero ? zero : unclamped;
  value = one < value ? one : value;
  const QuadInt bytes = __builtin_convertvector(value * 255 + 0.5, QuadInt);
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

struct LaneWork {
  const uint32_t* pixels;
  size_t lane_step;
  size_t sample_step;
  uint32_t* outputs;
  size_t output_lane_step;
  size_t output_step;
  Quad* y;
  Quad* d;
  const double* inverse;
  uint32_t n;
  uint32_t m;
};

// Sample k of each lane: its fractions, and the derivative eliminated from
// the last row up (each step needs the samples below and above it, so the
// samples are read as the elimination climbs).
template <uint32_t kLanes>
ZN_SPLINE_INLINE void EliminateUp(const LaneWork& work) {
  const uint32_t n = work.n;
  const double* fractions = ByteFractions();
  Quad* y = work.y;
  Quad* d = work.d;
  auto* pixels = work.pixels;
  for (uint32_t lane = 0; lane < kLanes; ++lane) {
    const uint32_t* in = pixels + lane * work.lane_step;
    Fractions(in[(n - 1) * work.sample_step], fractions, &y[(n - 1) * kLanes + lane]);
    Fractions(in[(n - 2) * work.sample_step], fractions, &y[(n - 2) * kLanes + lane]);
    d[(n - 1) * kLanes + lane] = 3 * (y[(n - 1) * kLanes + lane] - y[(n - 2) * kLanes + lane]);
  }
  for (uint32_t k = n - 2; k >= 1; --k) {
    const double factor = work.inverse[k + 1];
    const uint32_t* in = pixels + (k - 1) * work.sample_step;
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      Fractions(in[lane * work.lane_step], fractions, &y[(k - 1) * kLanes + lane]);
      d[k * kLanes + lane] =
          3 * (y[(k + 1) * kLanes + lane] - y[(k - 1) * kLanes + lane]) - d[(k + 1) * kLanes + lane] * factor;
    }
  }
  for (uint32_t lane = 0; lane < kLanes; ++lane) {
    d[lane] = (3 * (y[kLanes + lane] - y[lane]) - d[kLanes + lane] * work.inverse[1]) * work.inverse[0];
  }
}

// The derivative of sample j substituted forward (j − 1 done already).
template <uint32_t kLanes>
ZN_SPLINE_INLINE void SubstituteDown(const LaneWork& work, uint32_t j) {
  Quad* d = work.d;
  const double factor = work.inverse[j];
  for (uint32_t lane = 0; lane < kLanes; ++lane) {
    d[j * kLanes + lane] = (d[j * kLanes + lane] - d[(j - 1) * kLanes + lane]) * factor;
  }
}

// Enlarging: each output sampled on its segment's cubic, a + t(b + t(c +
// t d)); segment k wants the derivatives of k and k + 1, substituted just
// before it is reached.
template <uint32_t kLanes>
ZN_SPLINE_INLINE void SampleSegments(const LaneWork& work) {
  const uint32_t n = work.n, m = work.m;
  const Quad* y = work.y;
  const Quad* d = work.d;
  Quad a[kLanes], b[kLanes], c[kLanes], e[kLanes];
  uint32_t k = 0;
  auto load = [&](uint32_t at) __attribute__((always_inline)) {
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const Quad yk = y[at * kLanes + lane], yk1 = y[(at + 1) * kLanes + lane];
      const Quad dk = d[at * kLanes + lane], dk1 = d[(at + 1) * kLanes + lane];
      a[lane] = yk, b[lane] = dk;
      c[lane] = 3 * (yk1 - yk) - 2 * dk - dk1;
      e[lane] = 2 * (yk - yk1) + dk + dk1;
    }
  };
  SubstituteDown<kLanes>(work, 1);
  load(0);
  const double step = double(n - 1) / m;
  double x = 0;
  for (uint32_t i = 0; i < m; ++i, x += step) {
    bool moved = false;
    while (k < n - 2 && x - k >= 0.99999999) {
      ++k;
      SubstituteDown<kLanes>(work, k + 1);
      moved = true;
    }
    if (moved) load(k);
    const double t = x - k;
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      work.outputs[lane * work.output_lane_step + i * work.output_step] =
          PixelOf(a[lane] + t * (b[lane] + t * (c[lane] + t * e[lane])));
    }
  }
}

// Reducing: each output the mean over its interval, from the running
// integral of the spline; a segment's integral from 0 to t is t(a + t(b/2
// + t(c/3 + t d / 4))), b/2 and c/3 worked out once a segment.
template <uint32_t kLanes>
ZN_SPLINE_INLINE void AverageSegments(const LaneWork& work) {
  const uint32_t n = work.n, m = work.m;
  const Quad* y = work.y;
  const Quad* d = work.d;
  Quad a[kLanes], half_b[kLanes], third_c[kLanes], e[kLanes], whole[kLanes], before[kLanes];
  uint32_t k = 0;
  auto load = [&](uint32_t at) __attribute__((always_inline)) {
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const Quad yk = y[at * kLanes + lane], yk1 = y[(at + 1) * kLanes + lane];
      const Quad dk = d[at * kLanes + lane], dk1 = d[(at + 1) * kLanes + lane];
      a[lane] = yk, half_b[lane] = dk / 2;
      third_c[lane] = (3 * (yk1 - yk) - 2 * dk - dk1) / 3;
      e[lane] = 2 * (yk - yk1) + dk + dk1;
    }
  };
  for (uint32_t lane = 0; lane < kLanes; ++lane) whole[lane] = before[lane] = Quad{0, 0, 0, 0};
  SubstituteDown<kLanes>(work, 1);
  load(0);
  const double length = double(n - 1) / m;
  for (uint32_t i = 0; i < m; ++i) {
    const double end = (i + 1) * length;
    while (k < n - 2 && end - k >= 1 - 1e-8) {
      // The integral over the whole segment (t = 1).
      for (uint32_t lane = 0; lane < kLanes; ++lane) {
        whole[lane] += a[lane] + (half_b[lane] + (third_c[lane] + e[lane] / 4));
      }
      ++k;
      SubstituteDown<kLanes>(work, k + 1);
      load(k);
    }
    const double t = end - k;
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
      const Quad after = whole[lane] + t * (a[lane] + t * (half_b[lane] + t * (third_c[lane] + t * e[lane] / 4)));
      const Quad mean = (after - before[lane]) / length;
      before[lane] = after;
      work.outputs[lane * work.output_lane_step + i * work.output_step] = PixelOf(mean);
    }
  }
}

template <uint32_t kLanes>
ZN_SPLINE_INLINE void ResampleLaneGroup(const LaneWork& work) {
  EliminateUp<kLanes>(work);
  if (work.n < work.m) {
    SampleSegments<kLanes>(work);
  } else {
    AverageSegments<kLanes>(work);
  }
}

template <uint32_t kLanes>
void ResampleLaneGroupPlain(const LaneWork& work) {
  ResampleLaneGroup<kLanes>(work);
}

template <uint32_t kLanes>
__attribute__((target("avx2"))) void ResampleLaneGroupAVX2(const LaneWork& work) {
  ResampleLaneGroup<kLanes>(work);
}

bool HasAVX2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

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
  const size_t needed = size_t(n) * 8 * 4 + 4;
  if (lanes_y_.size() < needed) {
    lanes_y_.resize(needed);
    lanes_derivative_.resize(needed);
  }
  // Aligned to the 32 bytes of a pixel's four doubles.
  auto aligned = [](std::vector<double>& storage) {
    auto address = reinterpret_cast<uintptr_t>(storage.data());
    return reinterpret_cast<Quad*>((address + 31) & ~uintptr_t{31});
  };
  LaneWork work = {pixels, lane_step, sample_step, outputs, output_lane_step, output_step, aligned(lanes_y_),
                   aligned(lanes_derivative_), inverse_diagonal_.data(), n, m};
  const bool avx2 = HasAVX2();
  for (uint32_t lane = 0; lane < lanes;) {
    const uint32_t left = lanes - lane;
    work.pixels = pixels + lane * lane_step;
    work.outputs = outputs + lane * output_lane_step;
    const uint32_t group = left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1;
    switch (group) {
      case 8:
        avx2 ? ResampleLaneGroupAVX2<8>(work) : ResampleLaneGroupPlain<8>(work);
        break;
      case 4:
        avx2 ? ResampleLaneGroupAVX2<4>(work) : ResampleLaneGroupPlain<4>(work);
        break;
      case 2:
        avx2 ? ResampleLaneGroupAVX2<2>(work) : ResampleLaneGroupPlain<2>(work);
        break;
      default:
        avx2 ? ResampleLaneGroupAVX2<1>(work) : ResampleLaneGroupPlain<1>(work);
        break;
    }
    lane += group;
  }
}

void ZnResampleChannelSpline(const uint8_t* samples, uint32_t n, uint32_t sample_step, uint8_t* outputs, uint32_t m,
                             uint32_t output_step, double*, double*, double*) {
  ZnSplineResampler(n, m).Resample(samples, sample_step, outputs, output_step);
}
