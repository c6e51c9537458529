// The canvas module's colours and paints: solid paints, image patterns
// and gradients with their stops, and how a paint reaches the graphics
// context. Components are kept as given, also outside 0 to 1.
#pragma once

#include "extension/canvas_values.h"

// A colour component as a byte: ×255, clamped to 0..255, truncated.
uint8_t ZnCanvasColorComponentToByte(float component);
// alpha << 24 | red << 16 | green << 8 | blue of the colour value.
uint32_t ZnCanvasColorPack(ZnCanvasColorRef color);

// Passes the paint to the context's fill and stroke, with the state's
// stippling and image resize quality.
void ZnCanvasApplyPaint(ZnGContext* context, const ZnCanvasState& state, ZnCanvasPaintRef paint);

// For native callers.
void ZnCanvasColorCreateRGBA(float red, float green, float blue, float alpha, ZnValueRef* r_color);
// The pattern of an image through the transform; failure only leaves the
// error pending.
void ZnCanvasPatternMakeWithTransformedImage(ZnValueRef image, const ZnGAffineTransform& transform,
                                             ZnValueRef* r_pattern);

// ---- Colours --------------------------------------------------------------------
ZN_API void ZnCanvasColorMakeRGBA(float red, float green, float blue, float alpha, ZnValueRef* r_color);
ZN_API void ZnCanvasColorMakeWithList(ZnValueRef list, ZnValueRef* r_color);
// The getters work in floats, so a red of 1.5 stays 1.5 here. Only the byte form limits it: 1.5 ×
// 255 = 382.5 gives 255, 0.5 gives 127.5 and then 127, and −0.2 gives 0.
ZN_API void ZnCanvasColorGetRed(ZnValueRef color, float* r_value);
ZN_API void ZnCanvasColorGetGreen(ZnValueRef color, float* r_value);
ZN_API void ZnCanvasColorGetBlue(ZnValueRef color, float* r_value);
// Alpha takes the top byte when a colour is packed: alpha 1, red 1, green 0.5, blue 0 make
// 0xFFFF7F00.
ZN_API void ZnCanvasColorGetAlpha(ZnValueRef color, float* r_value);
// Values outside 0 to 1 are kept, so a caller that needs the usual range has to limit the value
// before the call.
ZN_API void ZnCanvasColorSetRed(float value, ZnValueRef* x_color);
ZN_API void ZnCanvasColorSetGreen(float value, ZnValueRef* x_color);
ZN_API void ZnCanvasColorSetBlue(float value, ZnValueRef* x_color);
ZN_API void ZnCanvasColorSetAlpha(float value, ZnValueRef* x_color);

// ---- Solid paints -------------------------------------------------------------------
ZN_API void ZnCanvasSolidPaintMakeWithColor(ZnValueRef color, ZnValueRef* r_paint);
ZN_API void ZnCanvasSolidPaintGetColor(ZnValueRef paint, ZnValueRef* r_color);
// The paint is passed by the address of its slot so that another value can be put there; code that
// kept the earlier reference has to read the slot again.
ZN_API void ZnCanvasSolidPaintSetColor(ZnValueRef color, ZnValueRef* x_paint);

// ---- Patterns -----------------------------------------------------------------------
ZN_API void ZnCanvasPatternMakeWithImage(ZnValueRef image, ZnValueRef* r_pattern);
// Shares its name with the native function above. The second argument picks the overload: a script
// transform value here, a ZnGAffineTransform there.
ZN_API void ZnCanvasPatternMakeWithTransformedImage(ZnValueRef image, ZnValueRef transform, ZnValueRef* r_pattern);
// A short form for a pattern whose transform is a pure scale: sx 2 and sy 1 draw an image 32 wide
// as 64 wide at its old height.
ZN_API void ZnCanvasPatternMakeWithScaledImage(ZnValueRef image, float sx, float sy, ZnValueRef* r_pattern);
ZN_API void ZnCanvasPatternMakeWithImageScaledWithList(ZnValueRef image, ZnValueRef list, ZnValueRef* r_pattern);
ZN_API void ZnCanvasPatternMakeWithRotatedImage(ZnValueRef image, float angle, ZnValueRef* r_pattern);
ZN_API void ZnCanvasPatternMakeWithTranslatedImage(ZnValueRef image, float tx, float ty, ZnValueRef* r_pattern);
ZN_API void ZnCanvasPatternMakeWithImageTranslatedWithList(ZnValueRef image, ZnValueRef list, ZnValueRef* r_pattern);
ZN_API void ZnCanvasPatternGetImage(ZnValueRef pattern, ZnValueRef* r_image);
ZN_API void ZnCanvasPatternGetTransform(ZnValueRef pattern, ZnValueRef* r_transform);
ZN_API void ZnCanvasPatternSetImage(ZnValueRef image, ZnValueRef* x_pattern);
// Replaces the transform outright, where the functions that follow build on the present one: a
// pattern at scale 2 given a scale of 3 here ends at 3.
ZN_API void ZnCanvasPatternSetTransform(ZnValueRef transform, ZnValueRef* x_pattern);
ZN_API void ZnCanvasPatternTransform(ZnValueRef* x_pattern, ZnValueRef transform);
// Adds to the scale already there: 2 followed by 3 gives 6.
ZN_API void ZnCanvasPatternScale(ZnValueRef* x_pattern, float sx, float sy);
ZN_API void ZnCanvasPatternScaleWithList(ZnValueRef* x_pattern, ZnValueRef list);
ZN_API void ZnCanvasPatternRotate(ZnValueRef* x_pattern, float angle);
// The order of scale and translate calls matters: scale 2 and shift 10 take x = 3 to 16 or to 26,
// depending on which applies first.
ZN_API void ZnCanvasPatternTranslate(ZnValueRef* x_pattern, float tx, float ty);
ZN_API void ZnCanvasPatternTranslateWithList(ZnValueRef* x_pattern, ZnValueRef list);

// ---- Gradient stops -------------------------------------------------------------------
ZN_API void ZnCanvasGradientStopMake(float offset, ZnValueRef color, ZnValueRef* r_stop);
// A stop pairs one offset with one colour, and each half has its own getter and setter.
ZN_API void ZnCanvasGradientStopGetOffset(ZnValueRef stop, float* r_offset);
ZN_API void ZnCanvasGradientStopGetColor(ZnValueRef stop, ZnValueRef* r_color);
ZN_API void ZnCanvasGradientStopSetOffset(float offset, ZnValueRef* x_stop);
ZN_API void ZnCanvasGradientStopSetColor(ZnValueRef color, ZnValueRef* x_stop);

// ---- Gradients -----------------------------------------------------------------------
ZN_API void ZnCanvasGradientEvaluateType(int32_t kind, int32_t* r_kind);
// The kind is an integer here, in the form ZnCanvasGradientEvaluateType deals in, while the type
// property below is read and set as text.
ZN_API void ZnCanvasGradientMakeWithRamp(int32_t kind, ZnValueRef ramp, ZnValueRef* r_gradient);
ZN_API void ZnCanvasGradientGetRamp(ZnValueRef gradient, ZnValueRef* r_ramp);
// Exchanges the whole ramp; ZnCanvasGradientAddStop is the call for a single further stop.
ZN_API void ZnCanvasGradientSetRamp(ZnValueRef ramp, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientGetTypeAsString(ZnValueRef gradient, ZnValueRef* r_type);
ZN_API void ZnCanvasGradientSetTypeAsString(ZnValueRef type, ZnValueRef* x_gradient);
// Repeat is a number, whereas wrap and mirror are plain switches.
ZN_API void ZnCanvasGradientGetRepeat(ZnValueRef gradient, int32_t* r_repeat);
ZN_API void ZnCanvasGradientSetRepeat(int32_t repeat, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientGetWrap(ZnValueRef gradient, bool* r_wrap);
ZN_API void ZnCanvasGradientSetWrap(bool wrap, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientGetMirror(ZnValueRef gradient, bool* r_mirror);
ZN_API void ZnCanvasGradientSetMirror(bool mirror, ZnValueRef* x_gradient);
// From, to and via together hold 3 × 2 = 6 coordinates, as many as an affine transform has
// entries, so three points not on one line are enough to fix a gradient's position, size, turn and
// skew.
ZN_API void ZnCanvasGradientGetFrom(ZnValueRef gradient, ZnValueRef* r_point);
ZN_API void ZnCanvasGradientGetTo(ZnValueRef gradient, ZnValueRef* r_point);
ZN_API void ZnCanvasGradientGetVia(ZnValueRef gradient, ZnValueRef* r_point);
ZN_API void ZnCanvasGradientSetFrom(ZnValueRef point, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientSetTo(ZnValueRef point, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientSetVia(ZnValueRef point, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientGetTransform(ZnValueRef gradient, ZnValueRef* r_transform);
// Discards the earlier transform; ZnCanvasGradientTransform, next, combines with it.
ZN_API void ZnCanvasGradientSetTransform(ZnValueRef transform, ZnValueRef* x_gradient);
ZN_API void ZnCanvasGradientTransform(ZnValueRef* x_gradient, ZnValueRef transform);
ZN_API void ZnCanvasGradientScale(ZnValueRef* x_gradient, float sx, float sy);
ZN_API void ZnCanvasGradientScaleWithList(ZnValueRef* x_gradient, ZnValueRef list);
ZN_API void ZnCanvasGradientRotate(ZnValueRef* x_gradient, float angle);
ZN_API void ZnCanvasGradientTranslate(ZnValueRef* x_gradient, float tx, float ty);
ZN_API void ZnCanvasGradientTranslateWithList(ZnValueRef* x_gradient, ZnValueRef list);
// The gradient slot comes last, as in the setters, and not first as in the transform, scale,
// rotate and translate calls just above.
ZN_API void ZnCanvasGradientAddStop(ZnValueRef stop, ZnValueRef* x_gradient);
