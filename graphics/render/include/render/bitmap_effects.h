// The bitmap effects a control may carry: a drop shadow, an inner shadow,
// an outer glow, an inner glow and a colour overlay, each present or not;
// their defaults, the block they are stored in inside stack files, how far
// they take an object's drawing, and their form for the graphics library's
// effects layers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/geometry.h"
#include "graphics/effects.h"

// Effect kinds; the record's flag bit k says kind k is present.
enum ZnBitmapEffectKind : uint32_t {
  kZnBitmapEffectDropShadow = 0,
  kZnBitmapEffectInnerShadow = 1,
  kZnBitmapEffectOuterGlow = 2,
  kZnBitmapEffectInnerGlow = 3,
  kZnBitmapEffectColorOverlay = 4,
  kZnBitmapEffectKindCount = 5,
};

// One effect; each kind uses the fields its keys name.
struct ZnBitmapEffect {
  uint32_t color;      // 0xAARRGGBB, the alpha byte the opacity
  uint8_t blend_mode;  // effect blend value 0 .. 15
  uint8_t filter;      // 0 gaussian, 1 box1pass, 2 box2pass, 3 box3pass (3 bits)
  uint8_t size;
  uint8_t spread;      // 255: the whole size solid
  uint16_t angle;      // shadows, 0 .. 359 degrees
  uint8_t range;       // glows
  uint8_t source;      // glows: 0 edge, 1 center
  uint16_t distance;   // shadows, 0 .. 32767
  bool knockout;       // shadows (drawn for the drop shadow)
};

struct ZnBitmapEffects {
  uint32_t flags;
  ZnBitmapEffect effects[kZnBitmapEffectKindCount];
};

// The defaults of a new effect of the kind.
void ZnBitmapEffectInitialize(ZnBitmapEffect& effect, uint32_t kind);

// Bytes of the stored block: 4, then 10 per shadow, 8 per glow and 5 for
// the overlay (45 with all five).
uint32_t ZnBitmapEffectsMeasure(const ZnBitmapEffects* effects);
// The block into out, which holds ZnBitmapEffectsMeasure bytes.
void ZnBitmapEffectsEncode(const ZnBitmapEffects& effects, uint8_t* out);
// The 16-bit length at the head of a block.
uint32_t ZnBitmapEffectsBlockLength(const uint8_t* head);
// A block of `size` bytes (its whole stored length) into r_effects; bytes
// beyond the announced effects are passed over. False when the length
// word differs from size or is smaller than the effects need.
bool ZnBitmapEffectsDecode(const uint8_t* bytes, size_t size, ZnBitmapEffects* r_effects);

// The offset of a shadow: angle 0 points right, 90 down.
void ZnBitmapEffectShadowOffset(const ZnBitmapEffect& shadow, int32_t* r_dx, int32_t* r_dy);
// The rectangle the object's drawing reaches with its effects.
ZnRectangle ZnBitmapEffectsComputeBounds(const ZnBitmapEffects* effects, const ZnRectangle& rectangle);
// The part of the object rectangle to draw so that the effects are right
// inside area.
ZnRectangle ZnBitmapEffectsComputeClip(const ZnBitmapEffects* effects, const ZnRectangle& rectangle,
                                       const ZnRectangle& area);
// Nothing is drawn outside the object's rectangle: no record, or neither a
// drop shadow nor an outer glow.
bool ZnBitmapEffectsStayInside(const ZnBitmapEffects* effects);

// *x_effects becomes a new copy of source (or null), the old record freed;
// false, the old record kept, when memory runs out.
bool ZnBitmapEffectsAssign(ZnBitmapEffects** x_effects, const ZnBitmapEffects* source);
void ZnBitmapEffectsDestroy(ZnBitmapEffects** x_effects);

// The graphics blend index of an effect blend value.
int32_t ZnBitmapEffectBlendIndex(uint8_t blend_mode);
// The record as the graphics library's layer effects.
ZnGBitmapEffects ZnBitmapEffectsToGraphics(const ZnBitmapEffects& effects);
