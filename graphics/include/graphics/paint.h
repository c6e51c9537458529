// The paint records that outlive a call: patterns (tiled images), gradients
// (colour ramps) and dash patterns, each counted with a plain integer and
// immutable once made; and the description of an alpha mask.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"

struct ZnGPattern;
using ZnGPatternRef = ZnGPattern*;
struct ZnGGradient;
using ZnGGradientRef = ZnGGradient*;
struct ZnGDashes;
using ZnGDashesRef = ZnGDashes*;

// Image filter quality: 0 none, 1 low, 2 medium, 3 high.
using ZnGImageFilter = int32_t;

// Creators answer false when memory runs out, out argument untouched.
// Retain and release take null.
bool ZnGPatternCreate(ZnGImageRef image, const ZnGAffineTransform& transform, ZnGImageFilter filter,
                      ZnGPatternRef* r_pattern);
ZnGPatternRef ZnGPatternRetain(ZnGPatternRef pattern);
void ZnGPatternRelease(ZnGPatternRef pattern);

// Copies count stops and count colours (0xAARRGGBB, straight alpha).
bool ZnGGradientCreate(uint32_t kind, const float* stops, const uint32_t* colours, uint32_t count, bool mirror,
                       bool wrap, uint32_t repeat, const ZnGAffineTransform& transform, ZnGImageFilter filter,
                       ZnGGradientRef* r_gradient);
ZnGGradientRef ZnGGradientRetain(ZnGGradientRef gradient);
void ZnGGradientRelease(ZnGGradientRef gradient);

// Copies the lengths.
bool ZnGDashesCreate(float phase, const float* lengths, uint32_t count, ZnGDashesRef* r_dashes);
ZnGDashesRef ZnGDashesRetain(ZnGDashesRef dashes);
void ZnGDashesRelease(ZnGDashesRef dashes);

// An alpha mask: kind 0 one bit per pixel (most significant bit first,
// width bytes a row), 1 eight bits (width bytes a row), 2 four bytes per
// pixel of subpixel coverage (width * 4 bytes a row).
enum ZnGMaskKind : uint32_t { kZnGMaskKind1Bit = 0, kZnGMaskKind8Bit = 1, kZnGMaskKindSubpixel = 2 };
struct ZnGMask {
  uint32_t kind;
  int32_t x;
  int32_t y;
  uint32_t width;
  uint32_t height;
  const void* pixels;
};
