// Resampling bitmaps at the image's three qualities ("normal" nearest
// neighbour, "good" bilinear, "best" cubic spline; 3 is nearest for
// cursors), flipping them, and the resampled representation that keeps a
// resized and flipped copy of another one.
#pragma once

#include <cstdint>

#include "images/bitmap.h"
#include "images/image_rep.h"

enum : uint32_t {
  kZnImageQualityNormal = 0,
  kZnImageQualityGood = 1,
  kZnImageQualityBest = 2,
  kZnImageQualityCursor = 3,
};

// A new bitmap of the size (all 0 for an unknown quality); false only when
// memory runs out.
bool ZnImageBitmapScale(const ZnImageBitmap* source, uint32_t width, uint32_t height, uint32_t quality,
                        ZnImageBitmap** r_bitmap);
// In place; null is ignored.
void ZnImageBitmapFlip(ZnImageBitmap* bitmap, bool horizontally, bool vertically);
// One channel of n samples resampled to m outputs on a natural cubic spline
// (sample values 0 to 255; every output clamped and rounded to 0 .. 255).
// The work arrays hold at least max(n, m) doubles each.
void ZnResampleChannelSpline(const uint8_t* samples, uint32_t n, uint32_t sample_step, uint8_t* outputs, uint32_t m,
                             uint32_t output_step, double* work_a, double* work_b, double* work_c);

// A representation of the source's frames scaled (best quality) to the size
// and flipped as asked; it retains the source.
bool ZnImageRepCreateResized(uint32_t width, uint32_t height, bool flip_horizontally, bool flip_vertically,
                             ZnImageRep* source, ZnImageRep** r_rep);
// Whether a representation is the resampled one of exactly these.
bool ZnResampledImageRepMatches(ZnImageRep* rep, ZnImageRep* source, uint32_t width, uint32_t height,
                                bool flip_horizontally, bool flip_vertically);
