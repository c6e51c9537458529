// bench-tile-compositor: the tile cache's software compositor putting a
// 1920x1088 frame of 2,040 tiles onto a window surface (one sprite layer of
// source over at opacity 255 and 128, over opaque and random premultiplied
// pixels), beside pixman_image_composite32 OVER of the same tiles and a
// memcpy of the frame as the roof; then a full-frame redraw of a card-like
// scene drawn directly against the same scene rendered into tiles and
// composited, and against an unchanged frame composited from the tiles it
// kept. Every composite is compared with pixman's, pixel for pixel. Prints
// the best time of several rounds and the ratios; nothing is asserted about
// the times.
//
// This program has its own main: the jobs are timed side by side in one
// table. Arguments are ignored.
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

#include "compositor/tile_cache.h"
#include "foundation/value.h"
#include "graphics/context.h"
#include "graphics/inks.h"
#include "tile_scene.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr int kTile = 32;
constexpr int kRounds = 15;

double BestMilliseconds(const std::function<void()>& job, int rounds = kRounds) {
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    job();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

std::vector<uint32_t> MakeSource(bool opaque, uint32_t seed) {
  std::mt19937 engine(seed);
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (uint32_t& p : pixels) {
    uint32_t bits = engine();
    if (opaque) {
      p = bits | 0xff000000u;
    } else {
      uint32_t a = bits >> 24;
      auto channel = [&](int shift) { return (((bits >> shift) & 0xff) * a / 255) << shift; };
      p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  return pixels;
}

// A sprite whose pixels are the source frame's.
struct FrameSprite {
  const std::vector<uint32_t>* source;
};

bool CopyFrame(void* context, ZnGContextRef target, const ZnGIntegerRectangle& area) {
  const FrameSprite* sprite = static_cast<FrameSprite*>(context);
  uint32_t* pixels = static_cast<uint32_t*>(ZnGContextGetPixelAddress(target));
  const uint32_t width = ZnGContextGetPixelWidth(target);
  for (int32_t y = 0; y < area.height; ++y) {
    std::memcpy(pixels + size_t(y) * width, sprite->source->data() + size_t(area.y + y) * kWidth + area.x,
                size_t(area.width) * 4);
  }
  return true;
}

void CompositeJobs() {
  std::printf("compositing a %dx%d frame of %d tiles, best of %d rounds, milliseconds per frame\n", kWidth, kHeight,
              (kWidth / kTile) * (kHeight / kTile), kRounds);
  std::printf("%-7s %3s | %9s %9s %9s | %9s %9s %9s | %s\n", "data", "c", "tiles", "pixman", "memcpy", "tiles/px",
              "tiles/mem", "px/mem", "exact");
  for (bool opaque : {true, false}) {
    for (uint8_t opacity : {uint8_t(255), uint8_t(128)}) {
      const std::vector<uint32_t> source = MakeSource(opaque, 1);
      const std::vector<uint32_t> start = MakeSource(true, 2);
      ZnTileCacheRef cache = MakeSoftwareCache(kWidth, kHeight);
      FrameSprite sprite{&source};
      ZnTileCacheBeginFrame(cache);
      ZnTileCacheLayer layer{0,       {0, 0, kWidth, kHeight}, false, {0, 0, kWidth, kHeight},
                             opacity, kZnInkBlendSrcOver,      CopyFrame, &sprite};
      ZnTileCacheAddSpriteLayer(cache, &layer);
      ZnTileCacheEndFrame(cache);
      MemorySurface surface(kWidth, kHeight);
      const ZnGEdgeRectangle all = {0, 0, kWidth, kHeight};
      surface.Pixels() = start;
      const double tiles = BestMilliseconds([&] { ZnTileCacheComposite(cache, &surface, all); });
      surface.Pixels() = start;
      ZnTileCacheComposite(cache, &surface, all);
      const std::vector<uint32_t> ours = surface.Pixels();

      // pixman over the same 32x32 tiles, each a block of its own.
      std::vector<uint32_t> blocks(source.size());
      std::vector<pixman_image_t*> images;
      for (int ty = 0; ty < kHeight / kTile; ++ty) {
        for (int tx = 0; tx < kWidth / kTile; ++tx) {
          uint32_t* block = &blocks[size_t(images.size()) * kTile * kTile];
          for (int y = 0; y < kTile; ++y)
            std::memcpy(block + y * kTile, &source[size_t(ty * kTile + y) * kWidth + tx * kTile], kTile * 4);
          images.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile, kTile, block, kTile * 4));
        }
      }
      std::vector<uint32_t> target = start;
      pixman_image_t* destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
      pixman_image_t* mask = nullptr;
      if (opacity != 255) {
        pixman_color_t color = {0, 0, 0, uint16_t(opacity * 257)};
        mask = pixman_image_create_solid_fill(&color);
      }
      auto run_pixman = [&] {
        size_t i = 0;
        for (int ty = 0; ty < kHeight / kTile; ++ty)
          for (int tx = 0; tx < kWidth / kTile; ++tx, ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, images[i], mask, destination, 0, 0, 0, 0, tx * kTile,
                                     ty * kTile, kTile, kTile);
      };
      const double pixman = BestMilliseconds(run_pixman);
      std::copy(start.begin(), start.end(), target.begin());
      run_pixman();
      const bool exact = target == ours;
      std::vector<uint32_t> copy(source.size());
      const double roof = BestMilliseconds([&] { std::memcpy(copy.data(), source.data(), source.size() * 4); });
      std::printf("%-7s %3d | %9.3f %9.3f %9.3f | %9.2f %9.2f %9.2f | %s\n", opaque ? "opaque" : "random", opacity,
                  tiles, pixman, roof, tiles / pixman, tiles / roof, pixman / roof, exact ? "yes" : "NO");
      for (pixman_image_t* image : images) pixman_image_unref(image);
      if (mask != nullptr) pixman_image_unref(mask);
      pixman_image_unref(destination);
      ZnTileCacheDestroy(cache);
    }
  }
}

// A card-like scene: 40 controls (filled and anti-aliased ovals and
// rectangles) over an opaque background.
Scene CardScene() {
  Scene scene;
  std::mt19937 engine(7);
  for (int i = 0; i < 40; ++i) {
    const float x = float(engine() % (kWidth - 300));
    const float y = float(engine() % (kHeight - 200));
    const float w = 60 + float(engine() % 240);
    const float h = 40 + float(engine() % 160);
    const float r = float(engine() % 256) / 255.0f;
    const float g = float(engine() % 256) / 255.0f;
    const bool oval = (i & 1) != 0;
    SceneLayer layer;
    layer.bounds = {int32_t(x), int32_t(y), int32_t(w) + 2, int32_t(h) + 2};
    layer.draw = [=](ZnGContextRef context) {
      ZnGContextSetShouldAntialias(context, true);
      ZnGContextSetFillRGBAColor(context, r, g, 0.5f, 1.0f);
      if (oval) {
        ZnGContextAddEllipse(context, ZnGPoint{x + w / 2, y + h / 2}, ZnGSize{w / 2, h / 2}, 0);
      } else {
        ZnGContextAddRectangle(context, ZnGRectangle{x + 0.5f, y + 0.5f, w, h});
      }
      ZnGContextFill(context);
    };
    scene.layers.push_back(layer);
  }
  SceneLayer background;
  background.bounds = {0, 0, 8192, 8192};
  background.opaque = true;
  background.draw = FillRect({0, 0, 8192, 8192}, 0.95f, 0.93f, 0.9f);
  scene.layers.push_back(background);
  return scene;
}

void RedrawJobs() {
  std::printf("\na full-frame redraw of 40 shapes over a background, %dx%d, best of %d rounds, milliseconds\n", kWidth,
              kHeight, 5);
  Scene scene = CardScene();
  MemorySurface direct(kWidth, kHeight);
  const double drawn = BestMilliseconds([&] { scene.Direct(direct); }, 5);
  ZnTileCacheRef cache = MakeSoftwareCache(kWidth, kHeight, 0x4000000);
  MemorySurface tiled(kWidth, kHeight);
  const ZnGEdgeRectangle all = {0, 0, kWidth, kHeight};
  const double rendered = BestMilliseconds(
      [&] {
        ZnTileCacheFlush(cache);
        for (SceneLayer& layer : scene.layers) layer.id = 0;
        scene.Frame(cache);
        ZnTileCacheComposite(cache, &tiled, all);
      },
      5);
  const double kept = BestMilliseconds(
      [&] {
        scene.Frame(cache);
        ZnTileCacheComposite(cache, &tiled, all);
      },
      5);
  const bool same = tiled.Pixels() == direct.Pixels();
  std::printf("%-34s %9.3f\n", "drawn directly", drawn);
  std::printf("%-34s %9.3f   tiled/direct %.2f\n", "all tiles rendered and composited", rendered, rendered / drawn);
  std::printf("%-34s %9.3f   kept/direct %.2f\n", "unchanged: tiles kept, composited", kept, kept / drawn);
  std::printf("tiled pixels %s the direct ones\n", same ? "equal" : "DIFFER from");
  ZnTileCacheDestroy(cache);
}

}  // namespace

int main() {
  // One processor, so that the jobs compared run under the same conditions.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  CPU_SET(sched_getcpu(), &cpus);
  sched_setaffinity(0, sizeof(cpus), &cpus);
  if (!ZnInitialize() || !ZnGInitialize()) return 1;
  CompositeJobs();
  RedrawJobs();
  ZnGFinalize();
  ZnFinalize();
  return 0;
}
