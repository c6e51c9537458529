// The canvas module's layer effects, images, fonts and the canvas itself:
// the effect values that a layer is drawn with, images over image
// representations, fonts over the shared font handles, and the canvas that
// keeps a stack of drawing states over a graphics context, with the
// current canvas of the running paint handler.
#pragma once

#include "extension/canvas_values.h"

struct ZnGBitmapEffects;

// ---- Effects --------------------------------------------------------------------
// The layer-effects record of the effect: its kind's flag and fields.
void ZnCanvasEffectToBitmapEffects(ZnCanvasEffectRef effect, ZnGBitmapEffects* r_effects);

ZN_API void ZnCanvasEffectEvaluateType(int32_t kind, int32_t* r_kind);
ZN_API void ZnCanvasEffectMake(int32_t kind, ZnValueRef* r_effect);
ZN_API void ZnCanvasEffectMakeWithPropertyArray(int32_t kind, ZnValueRef properties, ZnValueRef* r_effect);
ZN_API void ZnCanvasEffectGetTypeAsString(ZnValueRef effect, ZnValueRef* r_type);
ZN_API void ZnCanvasEffectGetColor(ZnValueRef effect, ZnValueRef* r_color);
ZN_API void ZnCanvasEffectSetColor(ZnValueRef color, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetBlendModeAsString(ZnValueRef effect, ZnValueRef* r_mode);
ZN_API void ZnCanvasEffectSetBlendModeAsString(ZnValueRef mode, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetSize(ZnValueRef effect, float* r_size);
ZN_API void ZnCanvasEffectSetSize(float size, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetSpread(ZnValueRef effect, float* r_spread);
ZN_API void ZnCanvasEffectSetSpread(float spread, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetDistance(ZnValueRef effect, float* r_distance);
ZN_API void ZnCanvasEffectSetDistance(float distance, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetAngle(ZnValueRef effect, float* r_angle);
ZN_API void ZnCanvasEffectSetAngle(float angle, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetKnockOut(ZnValueRef effect, bool* r_knockout);
ZN_API void ZnCanvasEffectSetKnockOut(bool knockout, ZnValueRef* x_effect);
ZN_API void ZnCanvasEffectGetSourceAsString(ZnValueRef effect, ZnValueRef* r_source);
ZN_API void ZnCanvasEffectSetSourceAsString(ZnValueRef source, ZnValueRef* x_effect);

// ---- Images ---------------------------------------------------------------------
// The host object that a path image is resolved for: installed by the
// widget module while a widget is current; without it a path image fails.
using ZnCanvasImagePathResolver = bool (*)(ZnStringRef path, ZnImageRep** r_rep);
void ZnCanvasSetImagePathResolver(ZnCanvasImagePathResolver resolver);

ZN_API void ZnCanvasImageMakeWithPath(ZnValueRef path, ZnValueRef* r_image);
ZN_API void ZnCanvasImageMakeWithResourceFile(ZnValueRef path, ZnValueRef* r_image);
ZN_API void ZnCanvasImageMakeWithData(ZnValueRef data, ZnValueRef* r_image);
ZN_API void ZnCanvasImageMakeWithPixels(int32_t width, int32_t height, ZnValueRef pixels, ZnValueRef* r_image);
ZN_API void ZnCanvasImageMakeWithPixelsWithSizeAsList(ZnValueRef size, ZnValueRef pixels, ZnValueRef* r_image);
ZN_API void ZnCanvasImageGetWidth(ZnValueRef image, uint32_t* r_width);
ZN_API void ZnCanvasImageGetHeight(ZnValueRef image, uint32_t* r_height);
ZN_API void ZnCanvasImageGetPixels(ZnValueRef image, ZnValueRef* r_pixels);

// ---- Fonts ----------------------------------------------------------------------
// Style bits of a canvas font.
enum : uint32_t { kZnCanvasFontStyleBold = 1u << 0, kZnCanvasFontStyleItalic = 1u << 1 };

// A font value for (name, style bits, size); false with the error pending.
bool ZnCanvasFontCreateWithName(ZnStringRef name, uint32_t style, uint32_t size, ZnCanvasFontRef* r_font);
// "Helvetica", plain, 12: made when first asked for, kept for the run (not
// retained; null when it cannot be made, with the error pending).
ZnCanvasFontRef ZnCanvasDefaultFont();
void ZnCanvasFontsFinalize();

ZN_API void ZnCanvasFontMake(ZnValueRef name, ZnValueRef* r_font);
ZN_API void ZnCanvasFontMakeWithStyle(ZnValueRef name, bool bold, bool italic, ZnValueRef* r_font);
ZN_API void ZnCanvasFontMakeWithSize(ZnValueRef name, bool bold, bool italic, int32_t size, ZnValueRef* r_font);
ZN_API void ZnCanvasFontGetName(ZnValueRef font, ZnValueRef* r_name);
ZN_API void ZnCanvasFontGetBold(ZnValueRef font, bool* r_bold);
ZN_API void ZnCanvasFontGetItalic(ZnValueRef font, bool* r_italic);
ZN_API void ZnCanvasFontGetSize(ZnValueRef font, uint32_t* r_size);
ZN_API void ZnCanvasFontSetName(ZnValueRef name, ZnValueRef* x_font);
ZN_API void ZnCanvasFontSetBold(bool bold, ZnValueRef* x_font);
ZN_API void ZnCanvasFontSetItalic(bool italic, ZnValueRef* x_font);
ZN_API void ZnCanvasFontSetSize(uint32_t size, ZnValueRef* x_font);
ZN_API void ZnCanvasFontMeasureTextTypographicBounds(ZnValueRef text, ZnValueRef font, ZnValueRef* r_rectangle);
ZN_API void ZnCanvasFontMeasureTextTypographicBoundsOnCanvas(ZnValueRef text, ZnValueRef canvas,
                                                            ZnValueRef* r_rectangle);
ZN_API void ZnCanvasFontMeasureTextImageBounds(ZnValueRef text, ZnValueRef font, ZnValueRef* r_rectangle);
ZN_API void ZnCanvasFontMeasureTextImageBoundsOnCanvas(ZnValueRef text, ZnValueRef canvas, ZnValueRef* r_rectangle);

// ---- The canvas -----------------------------------------------------------------
// Dirty bits of the canvas state.
enum : uint16_t {
  kZnCanvasDirtyPaint = 0x001,
  kZnCanvasDirtyFillRule = 0x002,
  kZnCanvasDirtyAntialias = 0x004,
  kZnCanvasDirtyOpacity = 0x008,
  kZnCanvasDirtyBlendMode = 0x010,
  kZnCanvasDirtyStrokeWidth = 0x020,
  kZnCanvasDirtyJoinStyle = 0x040,
  kZnCanvasDirtyCapStyle = 0x080,
  kZnCanvasDirtyMiterLimit = 0x100,
  kZnCanvasDirtyDashes = 0x200,
  kZnCanvasDirtyAll = 0x3FF,
};

bool ZnCanvasCreate(ZnGContext* context, ZnCanvasRef* r_canvas);
// Passes the dirty state to the graphics context.
void ZnCanvasApplyState(ZnCanvasRef canvas);
bool ZnCanvasPushState(ZnCanvasRef canvas);
bool ZnCanvasPopState(ZnCanvasRef canvas);
// The current canvas as a stack: push makes a canvas over the context
// current and hands back the one that was (its reference moves to the
// caller); pop makes the handed-back canvas current again.
void ZnCanvasPushCurrent(ZnGContext* context, ZnCanvasRef* r_previous);
void ZnCanvasPopCurrent(ZnCanvasRef previous);
// Restores and ends what the current canvas's user saved or began and left
// open, down to the state the canvas was made with.
void ZnCanvasUnwindCurrent();
// Drops the current canvas (end of the module).
void ZnCanvasCurrentFinalize();

ZN_API void ZnCanvasThisCanvas(ZnValueRef* r_canvas);
ZN_API void ZnCanvasPretendToAssignToThisCanvas(ZnValueRef canvas);
ZN_API void ZnCanvasNewCanvasWithSize(ZnValueRef size, ZnValueRef* r_canvas);
ZN_API void ZnCanvasGetPixelWidthOfCanvas(ZnValueRef canvas, uint32_t* r_width);
ZN_API void ZnCanvasGetPixelHeightOfCanvas(ZnValueRef canvas, uint32_t* r_height);
ZN_API void ZnCanvasGetPixelDataOfCanvas(ZnValueRef canvas, ZnValueRef* r_data);

ZN_API void ZnCanvasGetPaint(ZnValueRef canvas, ZnValueRef* r_paint);
ZN_API void ZnCanvasSetPaint(ZnValueRef paint, ZnValueRef canvas);
ZN_API void ZnCanvasGetFillRuleAsString(ZnValueRef canvas, ZnValueRef* r_rule);
ZN_API void ZnCanvasSetFillRuleAsString(ZnValueRef rule, ZnValueRef canvas);
ZN_API void ZnCanvasGetAntialias(ZnValueRef canvas, bool* r_antialias);
ZN_API void ZnCanvasSetAntialias(bool antialias, ZnValueRef canvas);
ZN_API void ZnCanvasGetOpacity(ZnValueRef canvas, float* r_opacity);
ZN_API void ZnCanvasSetOpacity(float opacity, ZnValueRef canvas);
ZN_API void ZnCanvasGetBlendModeAsString(ZnValueRef canvas, ZnValueRef* r_mode);
ZN_API void ZnCanvasSetBlendModeAsString(ZnValueRef mode, ZnValueRef canvas);
ZN_API void ZnCanvasGetStippled(ZnValueRef canvas, bool* r_stippled);
ZN_API void ZnCanvasSetStippled(bool stippled, ZnValueRef canvas);
ZN_API void ZnCanvasGetImageResizeQualityAsString(ZnValueRef canvas, ZnValueRef* r_quality);
ZN_API void ZnCanvasSetImageResizeQualityAsString(ZnValueRef quality, ZnValueRef canvas);
ZN_API void ZnCanvasGetStrokeWidth(ZnValueRef canvas, float* r_width);
ZN_API void ZnCanvasSetStrokeWidth(float width, ZnValueRef canvas);
ZN_API void ZnCanvasGetFont(ZnValueRef canvas, ZnValueRef* r_font);
ZN_API void ZnCanvasSetFont(ZnValueRef font, ZnValueRef canvas);
ZN_API void ZnCanvasGetJoinStyleAsString(ZnValueRef canvas, ZnValueRef* r_style);
ZN_API void ZnCanvasSetJoinStyleAsString(ZnValueRef style, ZnValueRef canvas);
ZN_API void ZnCanvasGetCapStyleAsString(ZnValueRef canvas, ZnValueRef* r_style);
ZN_API void ZnCanvasSetCapStyleAsString(ZnValueRef style, ZnValueRef canvas);
ZN_API void ZnCanvasGetMiterLimit(ZnValueRef canvas, float* r_limit);
ZN_API void ZnCanvasSetMiterLimit(float limit, ZnValueRef canvas);
ZN_API void ZnCanvasGetDashes(ZnValueRef canvas, ZnValueRef* r_dashes);
ZN_API void ZnCanvasSetDashes(ZnValueRef dashes, ZnValueRef canvas);
ZN_API void ZnCanvasGetDashPhase(ZnValueRef canvas, float* r_phase);
ZN_API void ZnCanvasSetDashPhase(float phase, ZnValueRef canvas);
ZN_API void ZnCanvasGetClipBounds(ZnValueRef canvas, ZnValueRef* r_bounds);

ZN_API void ZnCanvasTransform(ZnValueRef canvas, ZnValueRef transform);
ZN_API void ZnCanvasScale(ZnValueRef canvas, float sx, float sy);
ZN_API void ZnCanvasScaleWithList(ZnValueRef canvas, ZnValueRef list);
ZN_API void ZnCanvasRotate(ZnValueRef canvas, float angle);
ZN_API void ZnCanvasTranslate(ZnValueRef canvas, float tx, float ty);
ZN_API void ZnCanvasTranslateWithList(ZnValueRef canvas, ZnValueRef list);

ZN_API void ZnCanvasSaveState(ZnValueRef canvas);
ZN_API void ZnCanvasRestoreState(ZnValueRef canvas);
ZN_API void ZnCanvasBeginLayer(ZnValueRef canvas);
ZN_API void ZnCanvasBeginLayerWithEffect(ZnValueRef effect, ZnValueRef canvas);
ZN_API void ZnCanvasEndLayer(ZnValueRef canvas);

ZN_API void ZnCanvasMoveTo(ZnValueRef point, ZnValueRef canvas);
ZN_API void ZnCanvasLineTo(ZnValueRef point, ZnValueRef canvas);
ZN_API void ZnCanvasCurveThroughPoint(ZnValueRef control, ZnValueRef end, ZnValueRef canvas);
ZN_API void ZnCanvasCurveThroughPoints(ZnValueRef first, ZnValueRef second, ZnValueRef end, ZnValueRef canvas);
ZN_API void ZnCanvasClosePath(ZnValueRef canvas);
ZN_API void ZnCanvasAddPath(ZnValueRef path, ZnValueRef canvas);
ZN_API void ZnCanvasClipToRect(ZnValueRef rectangle, ZnValueRef canvas);

ZN_API void ZnCanvasFill(ZnValueRef canvas);
ZN_API void ZnCanvasStroke(ZnValueRef canvas);
ZN_API void ZnCanvasFillPath(ZnValueRef path, ZnValueRef canvas);
ZN_API void ZnCanvasStrokePath(ZnValueRef path, ZnValueRef canvas);
ZN_API void ZnCanvasDrawImage(ZnValueRef image, ZnValueRef destination, ZnValueRef canvas);
ZN_API void ZnCanvasDrawRectOfImage(ZnValueRef source, ZnValueRef image, ZnValueRef destination, ZnValueRef canvas);
ZN_API void ZnCanvasFillText(ZnValueRef text, ZnValueRef point, ZnValueRef canvas);
ZN_API void ZnCanvasFillTextAligned(ZnValueRef text, int32_t alignment, ZnValueRef rectangle, ZnValueRef canvas);
ZN_API ZnValueRef ZnCanvasMeasureText(ZnValueRef text, ZnValueRef canvas);
ZN_API void ZnCanvasAlignmentEvaluate(int32_t horizontal, int32_t vertical, int32_t* r_alignment);
