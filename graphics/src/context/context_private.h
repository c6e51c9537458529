// The context's records: graphics states, layer records, and the context.
#pragma once

#include "graphics/context.h"
#include "graphics/effects.h"
#include "kit/canvas.h"
#include "paints/paint_records.h"

struct ZnGState {
  float opacity;
  int32_t blend_mode;
  float flatness;
  bool antialias;
  uint32_t fill_color;
  int32_t fill_rule;
  ZnGPatternRef fill_pattern;
  ZnGGradientRef fill_gradient;
  int32_t fill_stipple;
  uint32_t stroke_color;
  float stroke_width;
  int32_t join_style;
  int32_t cap_style;
  float miter_limit;
  ZnGDashesRef dashes;
  ZnGPatternRef stroke_pattern;
  ZnGGradientRef stroke_gradient;
  int32_t stroke_stipple;
  // This state was current when a layer began.
  bool layer_mark;
  ZnGState* previous;
};

// One open layer; the bottom record holds the canvas over the context's
// own bitmap.
struct ZnGLayer {
  kit::Canvas* canvas;  // one reference
  uint32_t skip_count;  // layers begun on top of this one but not made
  int32_t x;            // device position of the bitmap in the canvas below
  int32_t y;
  uint8_t flags;
  ZnGLayer* next;
  // An effects layer composites its content with these when it ends.
  bool has_effects;
  ZnGBitmapEffects effects;
};

struct ZnGContext {
  ZnGState* state;
  ZnGLayer* layer;
  ZnGPathRef path;
  bool valid;
  int32_t references;
};

namespace zn_context {

inline bool IsUsable(ZnGContextRef context) { return context != nullptr && context->valid; }
inline kit::Canvas& TopCanvas(ZnGContextRef context) { return *context->layer->canvas; }

// A copy of state (the copy's layer mark clear, previous unset) with its own
// references; null when memory runs out.
ZnGState* CopyState(const ZnGState& state);
// Releases the state's references and frees it.
void FreeState(ZnGState* state);

// A layer record for canvas (taking the caller's reference); null when
// memory runs out.
ZnGLayer* NewLayer(kit::Canvas* canvas, int32_t x, int32_t y);
void FreeLayer(ZnGLayer* layer);

// The transfer mode of a blend index (null: source over).
kit::RefPtr<kit::Xfermode> TransferMode(int32_t blend_mode);

// Composites an ended effects layer onto the context's current canvas.
void ApplyLayerEffects(ZnGContextRef context, ZnGLayer* layer);

// trunc(opacity * 255) in extended precision.
uint8_t OpacityAlpha(float opacity);

}  // namespace zn_context
