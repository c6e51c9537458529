// The spline resampler of one channel: made once for n samples to m
// outputs, then run over every row (or column) of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "images/scale.h"

class ZnSplineResampler {
 public:
  ZnSplineResampler(uint32_t n, uint32_t m);
  void Resample(const uint8_t* samples, uint32_t sample_step, uint8_t* outputs, uint32_t output_step);
  // All four channels of several sequences of pixels (lanes) at once,
  // each as Resample would do it alone: the sums of the channels and lanes
  // run side by side, so that one waits less for another. Sample k of lane
  // r is pixels[r × lane_step + k × sample_step], its output i
  // outputs[r × output_lane_step + i × output_step].
  void ResampleLanes(uint32_t lanes, const uint32_t* pixels, size_t lane_step, size_t sample_step, uint32_t* outputs,
                     size_t output_lane_step, size_t output_step);

 private:
  uint32_t n_;
  uint32_t m_;
  std::vector<double> inverse_diagonal_;
  std::vector<double> y_;
  std::vector<double> derivative_;
  std::vector<double> lanes_y_;
  std::vector<double> lanes_derivative_;
};
