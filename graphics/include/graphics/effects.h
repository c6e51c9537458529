// Effects layers: a layer of the context whose content, when it ends, is
// composited with up to five effects derived from its coverage: a drop
// shadow and an outer glow under the content, an inner shadow, an inner
// glow and a colour overlay over it.
//
// Colours are 0xAARRGGBB, the alpha byte being the effect's opacity; blend
// modes index the blend-mode table (ZnGBlendMode). Sizes and offsets are in
// user space, spreads the fraction (0 .. 1) of the size that is solid.
#pragma once

#include <cstdint>

#include "graphics/context.h"

enum ZnGBitmapEffectFlags : uint8_t {
  kZnGBitmapEffectColorOverlay = 1 << 0,
  kZnGBitmapEffectInnerGlow = 1 << 1,
  kZnGBitmapEffectInnerShadow = 1 << 2,
  kZnGBitmapEffectOuterGlow = 1 << 3,
  kZnGBitmapEffectDropShadow = 1 << 4,
};

struct ZnGLayerEffect {
  uint32_t color;
  int32_t blend_mode;
};

struct ZnGGlowEffect {
  uint32_t color;
  int32_t blend_mode;
  float size;
  float spread;
  // Inner glow only: set, the glow starts at the shape's edge; clear, at
  // its centre.
  bool inverted;
};

struct ZnGShadowEffect {
  uint32_t color;
  int32_t blend_mode;
  float size;
  float spread;
  float x_offset;
  float y_offset;
  // Drop shadow only: the shadow is taken away where the shape covers.
  bool knockout;
};

struct ZnGBitmapEffects {
  uint8_t flags;
  ZnGLayerEffect layer;
  ZnGGlowEffect inner_glow;
  ZnGShadowEffect inner_shadow;
  ZnGGlowEffect outer_glow;
  ZnGShadowEffect drop_shadow;
};

// Begins an effects layer for drawing within rectangle (user space); the
// effects are copied. Ends with ZnGContextEndLayer. A layer that no effect
// pixel or content pixel can show is only counted.
void ZnGContextBeginLayerWithEffects(ZnGContextRef context, const ZnGRectangle& rectangle,
                                     const ZnGBitmapEffects& effects);
