// bench-ink-kernels: the source-over kernel and two legacy inks ("srcAnd"
// and "addOver") over a 1920x1088 frame, side by side with
// pixman_image_composite32 (OVER, through a solid mask below opacity 255)
// and with a memcpy of the same pixels as the roof. Each job runs whole (one
// call over the frame) and in 32x32 tiles (one call per tile, the source a
// tile buffer of its own, as the tile compositor calls the kernels), at
// opacity 255 and 128, over opaque, random premultiplied and zero source
// pixels. Every source-over result is compared with pixman's, pixel for
// pixel. Prints the best time of several rounds and the ratios; nothing is
// asserted about the times.
//
// This program has its own main: the jobs are timed side by side in one
// table, which Google Benchmark's reports do not give. Arguments are ignored.
#include <pixman.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "graphics/ink_kernels.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr int kTile = 32;
constexpr int kTilesAcross = kWidth / kTile;
constexpr int kTilesDown = kHeight / kTile;
constexpr int kRounds = 15;

enum class Data { kOpaque, kRandom, kZero };
const char* DataName(Data data) { return data == Data::kOpaque ? "opaque" : data == Data::kRandom ? "random" : "zero"; }

std::vector<uint32_t> MakeSource(Data data, uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (uint32_t& p : pixels) {
    uint32_t bits = engine();
    if (data == Data::kZero) {
      p = 0;
    } else if (data == Data::kOpaque) {
      p = bits | 0xff000000u;
    } else {
      uint32_t a = bits >> 24;
      auto channel = [&](int shift) { return (((bits >> shift) & 0xff) * a / 255) << shift; };
      p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  return pixels;
}

// The frame cut into tiles, each stored as its own 32x32 block.
std::vector<uint32_t> ToTiles(const std::vector<uint32_t>& frame) {
  std::vector<uint32_t> tiles(frame.size());
  size_t out = 0;
  for (int ty = 0; ty < kTilesDown; ++ty) {
    for (int tx = 0; tx < kTilesAcross; ++tx) {
      for (int y = 0; y < kTile; ++y) {
        const uint32_t* row = &frame[size_t(ty * kTile + y) * kWidth + tx * kTile];
        std::memcpy(&tiles[out], row, kTile * 4);
        out += kTile;
      }
    }
  }
  return tiles;
}

double BestMilliseconds(const std::function<void()>& job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    job();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

struct Frames {
  std::vector<uint32_t> source;
  std::vector<uint32_t> tiles;
  std::vector<uint32_t> target;
};

void RunKernel(ZnInkKernel kernel, Frames& f, bool tiled, uint8_t opacity) {
  if (!tiled) {
    kernel(f.target.data(), kWidth * 4, f.source.data(), kWidth * 4, kWidth, kHeight, opacity);
    return;
  }
  const uint32_t* tile = f.tiles.data();
  for (int ty = 0; ty < kTilesDown; ++ty) {
    for (int tx = 0; tx < kTilesAcross; ++tx, tile += kTile * kTile) {
      uint32_t* dst = &f.target[size_t(ty * kTile) * kWidth + tx * kTile];
      kernel(dst, kWidth * 4, tile, kTile * 4, kTile, kTile, opacity);
    }
  }
}

void RunMemcpy(Frames& f, bool tiled) {
  if (!tiled) {
    std::memcpy(f.target.data(), f.source.data(), f.source.size() * 4);
    return;
  }
  const uint32_t* tile = f.tiles.data();
  for (int ty = 0; ty < kTilesDown; ++ty) {
    for (int tx = 0; tx < kTilesAcross; ++tx, tile += kTile * kTile) {
      for (int y = 0; y < kTile; ++y) {
        std::memcpy(&f.target[size_t(ty * kTile + y) * kWidth + tx * kTile], tile + y * kTile, kTile * 4);
      }
    }
  }
}

// pixman's images over the same buffers, made once outside the timing.
struct PixmanFrames {
  pixman_image_t* source = nullptr;
  pixman_image_t* target = nullptr;
  pixman_image_t* mask = nullptr;
  std::vector<pixman_image_t*> tiles;

  PixmanFrames(Frames& f, uint8_t opacity) {
    source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, f.source.data(), kWidth * 4);
    target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, f.target.data(), kWidth * 4);
    if (opacity != 255) {
      pixman_color_t color = {0, 0, 0, static_cast<uint16_t>(opacity * 257)};
      mask = pixman_image_create_solid_fill(&color);
    }
    for (size_t i = 0; i < size_t(kTilesAcross) * kTilesDown; ++i) {
      tiles.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile, kTile, &f.tiles[i * kTile * kTile], kTile * 4));
    }
  }
  ~PixmanFrames() {
    for (pixman_image_t* tile : tiles) pixman_image_unref(tile);
    if (mask != nullptr) pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(target);
  }

  void Run(bool tiled) {
    if (!tiled) {
      pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
      return;
    }
    size_t i = 0;
    for (int ty = 0; ty < kTilesDown; ++ty) {
      for (int tx = 0; tx < kTilesAcross; ++tx, ++i) {
        pixman_image_composite32(PIXMAN_OP_OVER, tiles[i], mask, target, 0, 0, 0, 0, tx * kTile, ty * kTile, kTile,
                                 kTile);
      }
    }
  }
};

}  // namespace

int main() {
  // One processor, so that the jobs compared run under the same conditions.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  CPU_SET(sched_getcpu(), &cpus);
  sched_setaffinity(0, sizeof(cpus), &cpus);

  std::printf("ink kernels over a %dx%d frame, best of %d rounds, milliseconds per frame\n", kWidth, kHeight, kRounds);
  std::printf("%-10s %-6s %-7s %3s | %8s %8s %8s %8s | %9s %9s %9s | %9s %9s %s\n", "layout", "data", "", "c",
              "over", "srcAnd", "addOver", "pixman", "over/px", "srcAnd/px", "addOv/px", "over/mem", "memcpy",
              "exact");
  bool all_exact = true;
  double worst_over_ratio = 0;
  for (bool tiled : {false, true}) {
    for (Data data : {Data::kOpaque, Data::kRandom, Data::kZero}) {
      for (uint8_t opacity : {uint8_t(255), uint8_t(128)}) {
        Frames f;
        f.source = MakeSource(data, 1);
        f.tiles = ToTiles(f.source);
        std::vector<uint32_t> start = MakeSource(Data::kOpaque, 2);

        f.target = start;
        double over = BestMilliseconds([&] { RunKernel(ZnInkKernelTable[kZnInkSrcCopy], f, tiled, opacity); });
        // Exactness: one pass of each over the same starting frame.
        f.target = start;
        RunKernel(ZnInkKernelTable[kZnInkSrcCopy], f, tiled, opacity);
        std::vector<uint32_t> ours = f.target;

        f.target = start;
        double src_and = BestMilliseconds([&] { RunKernel(ZnInkKernelTable[kZnInkSrcAnd], f, tiled, opacity); });
        f.target = start;
        double add_over = BestMilliseconds([&] { RunKernel(ZnInkKernelTable[kZnInkAddOver], f, tiled, opacity); });

        f.target = start;
        double pixman = 0;
        bool exact = false;
        {
          PixmanFrames p(f, opacity);
          pixman = BestMilliseconds([&] { p.Run(tiled); });
          std::copy(start.begin(), start.end(), f.target.begin());
          p.Run(tiled);
          exact = f.target == ours;
        }
        double roof = BestMilliseconds([&] { RunMemcpy(f, tiled); });
        all_exact &= exact;
        worst_over_ratio = std::max(worst_over_ratio, over / pixman);
        std::printf("%-10s %-6s %-7s %3d | %8.3f %8.3f %8.3f %8.3f | %9.2f %9.2f %9.2f | %9.2f %9.3f %s\n",
                    tiled ? "32x32 tile" : "whole", DataName(data), "", opacity, over, src_and, add_over, pixman,
                    over / pixman, src_and / pixman, add_over / pixman, over / roof, roof, exact ? "yes" : "NO");
      }
    }
  }
  std::printf("source over against pixman OVER: worst ratio %.2f; results %s\n", worst_over_ratio,
              all_exact ? "identical in every job" : "DIFFER");
  return all_exact ? 0 : 1;
}
