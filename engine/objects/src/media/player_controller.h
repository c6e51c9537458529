// What the controller bar and its popups share: the bar colour, the
// drawing helpers over the graphics library's canvas and the knob's
// gradient.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"
#include "graphics/context.h"

class ZnObject;

namespace player_controller {

// The bar's dark grey.
constexpr float kBarGrey = 0x2222 / 65535.0f;
// The groove's inner line and shadow.
constexpr float kGrooveGrey = 56 / 255.0f;

// The object's colour of the index along its parents; where none sets it,
// the bar's own defaults: white icons, a dark blue hilite, the engine's
// foreground.
ZnColor ControllerColor(const ZnObject& object, uint32_t index);
void SetFill(ZnGContextRef context, const ZnColor& color);
void SetFillGrey(ZnGContextRef context, float grey);
void FillRect(ZnGContextRef context, float x, float y, float width, float height);
void FillRoundRect(ZnGContextRef context, float x, float y, float width, float height, float radius);
// The knob: an ellipse with a grey-white-grey gradient from `bottom` up to
// `top` along the vertical at x.
void FillKnob(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float x, float bottom, float top);
// Begins a layer over the area whose content gets an inner shadow of the
// colour (0xAARRGGBB) moved by (dx, dy), without blur; ZnGContextEndLayer
// ends it.
void BeginShadowLayer(ZnGContextRef context, const ZnRectangle& area, uint32_t shadow, float dx, float dy);
// The loudness (0 to 100) that a point at Y of a volume track stands for:
// the track's bottom is silence, its top the full volume.
uint16_t LoudnessAt(const ZnRectangle& track, int32_t y);

}  // namespace player_controller
