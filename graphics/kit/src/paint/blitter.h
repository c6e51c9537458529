// Paints covered pixels into a bitmap: the paint's colour or shader gives
// each source pixel, an optional alpha-only shader and the mask filter thin
// the coverage, and the transfer mode (source over without one) combines
// source and destination, mixed with the old pixel by the coverage.
#pragma once

#include <vector>

#include "kit/bitmap.h"
#include "kit/canvas.h"
#include "kit/paint.h"
#include "kit/scan.h"

namespace kit {

class PaintBlitter : public SpanSink {
 public:
  // coverage_shader, when given, is an alpha-only shader whose alpha thins
  // the coverage (an 8-bit mask drawn in the paint's colour).
  PaintBlitter(const DeviceTarget& target, const Paint& paint, Shader* coverage_shader = nullptr);
  // Sets the shaders up for a draw under total; false when nothing can be
  // drawn.
  bool Prepare(const Matrix& total);

  void BlitSolid(int32_t x, int32_t y, int32_t count) override;
  void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) override;
  // Small areas: every row's first and last pixel fetched ahead, so that
  // the rows' cache misses overlap.
  void WillBlit(const IRect& area) override;

 private:
  // The pixels of row y from x that the bitmap holds; null when none.
  uint32_t* Row(int32_t* x, int32_t y, int32_t* count, int32_t* skipped);
  void Blend(uint32_t* dst, int32_t x, int32_t y, int32_t count, const uint8_t* coverage);

  const DeviceTarget& target_;
  const Paint& paint_;
  Shader* coverage_shader_;
  uint32_t premultiplied_;
  bool plain_;       // solid colour, source over, no shader or mask filter
  bool image_over_;  // an opaque-strength colour shader, source over, nothing else
  // Scratch rows, one set per thread: no blit runs inside another.
  struct Scratch {
    std::vector<uint32_t> source;
    std::vector<uint32_t> samples;
    std::vector<uint8_t> coverage;
  };
  static Scratch& ThreadScratch();
};

}  // namespace kit
