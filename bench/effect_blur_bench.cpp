// bench-effect-blur: the blur under every layer effect, radius 5 (three box
// passes of radii 2, 2 and 1 per axis), over an 8-bit coverage frame of
// 1920x1088, beside a memcpy of the blurred frame's bytes as the roof. The
// coverage is a field of soft-edged shapes, as effects layers hold. Prints
// the best time of several rounds and the ratio; nothing is asserted.
//
// This program has its own main: the two jobs are timed side by side in one
// table. Arguments are ignored.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/effect_mask.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr int kRounds = 15;

template <class Job>
double BestSeconds(Job job) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    job();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() < best) best = elapsed.count();
  }
  return best;
}

}  // namespace

int main() {
  std::vector<uint8_t> frame(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int cx = x % 160 - 80, cy = y % 120 - 60;
      int d = cx * cx + cy * cy;
      frame[size_t(y) * kWidth + x] = d < 2500 ? 255 : d < 3000 ? uint8_t((3000 - d) / 2) : 0;
    }
  }
  ZnGEffectMask source = {frame.data(), {0, 0, kWidth, kHeight}, uint32_t(kWidth)};
  ZnGEffectMask probe;
  if (!ZnGBlurMask(source, 5, 5, 0, 0, &probe)) {
    std::fprintf(stderr, "bench-effect-blur: the blur could not allocate its buffers\n");
    return 1;
  }
  size_t blurred_bytes = size_t(probe.row_length) * size_t(probe.bounds.bottom - probe.bounds.top);
  ZnGEffectMaskFree(probe.buffer);
  std::vector<uint8_t> from(blurred_bytes, 7), to(blurred_bytes);
  volatile uint8_t sink = 0;
  double blur = BestSeconds([&] {
    ZnGEffectMask result;
    if (ZnGBlurMask(source, 5, 5, 0, 0, &result)) {
      sink = sink + result.buffer[blurred_bytes / 2];
      ZnGEffectMaskFree(result.buffer);
    }
  });
  double roof = BestSeconds([&] {
    std::memcpy(to.data(), from.data(), blurred_bytes);
    sink = sink + to[blurred_bytes / 2];
  });
  std::printf("%-34s %12s %10s\n", "job (1920x1088 A8, best of 15)", "ms", "x memcpy");
  std::printf("%-34s %12.3f %10.2f\n", "blur radius 5 (3 passes per axis)", blur * 1e3, blur / roof);
  std::printf("%-34s %12.3f %10.2f\n", "memcpy of the blurred bytes", roof * 1e3, 1.0);
  return 0;
}
