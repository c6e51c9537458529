// The graphics context: a stack of graphics states over a stack of layers,
// each layer drawing into a 32-bit premultiplied bitmap, and one current
// path.
//
// A context carries a sticky valid flag: an operation that fails clears it,
// and while it is clear drawing, path, clip and state operations do
// nothing; callers draw a whole scene and test ZnGContextIsValid once.
// Colours arrive as floats, each clamped to 0 .. 1 and turned into a byte
// as trunc(c * 255). Angles are in degrees.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"
#include "graphics/paint.h"
#include "graphics/path.h"
#include "graphics/region.h"

struct ZnGContext;
using ZnGContextRef = ZnGContext*;

// Blend modes: 0-27 the compositing operations, 28-53 the legacy inks (see
// ZnGBlendModeTableGet); anything else draws as source over.
enum ZnGBlendMode : int32_t {
  kZnGBlendModeClear = 0,
  kZnGBlendModeCopy = 1,
  kZnGBlendModeSourceOver = 2,
  kZnGBlendModeSourceIn = 3,
  kZnGBlendModeSourceOut = 4,
  kZnGBlendModeSourceAtop = 5,
  kZnGBlendModeDestinationOver = 6,
  kZnGBlendModeDestinationIn = 7,
  kZnGBlendModeDestinationOut = 8,
  kZnGBlendModeDestinationAtop = 9,
  kZnGBlendModeXor = 10,
  kZnGBlendModePlusDarker = 11,
  kZnGBlendModePlusLighter = 12,
  kZnGBlendModeMultiply = 13,
  kZnGBlendModeScreen = 14,
  kZnGBlendModeOverlay = 15,
  kZnGBlendModeDarken = 16,
  kZnGBlendModeLighten = 17,
  kZnGBlendModeColorDodge = 18,
  kZnGBlendModeColorBurn = 19,
  kZnGBlendModeSoftLight = 20,
  kZnGBlendModeHardLight = 21,
  kZnGBlendModeDifference = 22,
  kZnGBlendModeExclusion = 23,
  kZnGBlendModeHue = 24,
  kZnGBlendModeSaturation = 25,
  kZnGBlendModeColor = 26,
  kZnGBlendModeLuminosity = 27,
  kZnGBlendModeLegacyClear = 28,
  kZnGBlendModeLegacyBlendDst = 53,
};
constexpr int32_t kZnGBlendModeCount = 54;

// Fill rules: 0 non-zero winding, any other value even-odd. Joins: 0 bevel,
// 1 round, any other miter. Caps: 1 round, 2 square, any other butt.
enum ZnGFillRule : int32_t { kZnGFillRuleNonZero = 0, kZnGFillRuleEvenOdd = 1 };
enum ZnGJoinStyle : int32_t { kZnGJoinStyleBevel = 0, kZnGJoinStyleRound = 1, kZnGJoinStyleMiter = 2 };
enum ZnGCapStyle : int32_t { kZnGCapStyleButt = 0, kZnGCapStyleRound = 1, kZnGCapStyleSquare = 2 };
// Paint styles: 1 stippled (every other pixel), any other value plain.
enum ZnGPaintStyle : int32_t { kZnGPaintStylePlain = 0, kZnGPaintStyleStippled = 1 };

// --- The library ---------------------------------------------------------

// Once at engine start and end: the blend-mode table and the text-measuring
// cache.
bool ZnGInitialize();
void ZnGFinalize();
// Empties the text-measuring cache.
void ZnGFlushMeasureCache();

// --- Lifetime ------------------------------------------------------------

// A new bitmap of width x height, premultiplied when has_alpha, else opaque.
bool ZnGContextCreate(uint32_t width, uint32_t height, bool has_alpha, ZnGContextRef* r_context);
// Draws into the raster's pixels (a straight-alpha raster into a
// premultiplied copy).
bool ZnGContextCreateWithRaster(const ZnGRaster& raster, ZnGContextRef* r_context);
// Draws into caller-owned 32-bit premultiplied pixels.
bool ZnGContextCreateWithPixels(uint32_t width, uint32_t height, uint32_t stride, void* pixels, bool has_alpha,
                                ZnGContextRef* r_context);
ZnGContextRef ZnGContextRetain(ZnGContextRef context);
void ZnGContextRelease(ZnGContextRef context);
bool ZnGContextIsValid(ZnGContextRef context);

// --- State ---------------------------------------------------------------

void ZnGContextSave(ZnGContextRef context);
// Without a saved state the context becomes invalid.
void ZnGContextRestore(ZnGContextRef context);
void ZnGContextSetOpacity(ZnGContextRef context, float opacity);
void ZnGContextSetBlendMode(ZnGContextRef context, int32_t mode);
void ZnGContextSetFlatness(ZnGContextRef context, float flatness);
void ZnGContextSetShouldAntialias(ZnGContextRef context, bool antialias);
void ZnGContextSetFillRule(ZnGContextRef context, int32_t rule);
void ZnGContextSetFillRGBAColor(ZnGContextRef context, float red, float green, float blue, float alpha);
void ZnGContextSetFillPattern(ZnGContextRef context, ZnGImageRef image, const ZnGAffineTransform& transform,
                              ZnGImageFilter filter);
void ZnGContextSetFillGradient(ZnGContextRef context, uint32_t kind, const float* stops, const uint32_t* colours,
                               uint32_t count, bool mirror, bool wrap, uint32_t repeat,
                               const ZnGAffineTransform& transform, ZnGImageFilter filter);
void ZnGContextSetFillPaintStyle(ZnGContextRef context, int32_t style);
void ZnGContextSetStrokeRGBAColor(ZnGContextRef context, float red, float green, float blue, float alpha);
void ZnGContextSetStrokePattern(ZnGContextRef context, ZnGImageRef image, const ZnGAffineTransform& transform,
                                ZnGImageFilter filter);
void ZnGContextSetStrokeGradient(ZnGContextRef context, uint32_t kind, const float* stops, const uint32_t* colours,
                                 uint32_t count, bool mirror, bool wrap, uint32_t repeat,
                                 const ZnGAffineTransform& transform, ZnGImageFilter filter);
void ZnGContextSetStrokePaintStyle(ZnGContextRef context, int32_t style);
// Width 0 strokes a hairline, one device pixel wide.
void ZnGContextSetStrokeWidth(ZnGContextRef context, float width);
void ZnGContextSetStrokeMiterLimit(ZnGContextRef context, float limit);
void ZnGContextSetStrokeJoinStyle(ZnGContextRef context, int32_t join);
void ZnGContextSetStrokeCapStyle(ZnGContextRef context, int32_t cap);
// count 0 makes the stroke solid again.
void ZnGContextSetStrokeDashes(ZnGContextRef context, float phase, const float* lengths, uint32_t count);

// --- Transform -----------------------------------------------------------

// Each new transform applies first.
void ZnGContextConcatCTM(ZnGContextRef context, const ZnGAffineTransform& transform);
void ZnGContextTranslateCTM(ZnGContextRef context, float tx, float ty);
void ZnGContextScaleCTM(ZnGContextRef context, float sx, float sy);
void ZnGContextRotateCTM(ZnGContextRef context, float degrees);
// Replace the transform whatever the valid flag.
void ZnGContextSetCTM(ZnGContextRef context, const ZnGAffineTransform& transform);
void ZnGContextResetCTM(ZnGContextRef context);
ZnGAffineTransform ZnGContextGetDeviceTransform(ZnGContextRef context);

// --- Clip ----------------------------------------------------------------

// User-space rectangles, anti-aliased when the state says so: intersect,
// replace.
void ZnGContextClipToRect(ZnGContextRef context, const ZnGRectangle& rect);
void ZnGContextSetClipToRect(ZnGContextRef context, const ZnGRectangle& rect);
// A user-space region, mapped by the current transform.
void ZnGContextClipToRegion(ZnGContextRef context, ZnGRegionRef region);
void ZnGContextClipToDeviceRegion(ZnGContextRef context, ZnGRegionRef region);
void ZnGContextSetClipToDeviceRegion(ZnGContextRef context, ZnGRegionRef region);
// Intersects with the current path, which it uses up.
void ZnGContextClipToPath(ZnGContextRef context);
ZnGRectangle ZnGContextGetDeviceBounds(ZnGContextRef context);
ZnGRectangle ZnGContextGetClipBounds(ZnGContextRef context);

// --- The current path ----------------------------------------------------

void ZnGContextBeginPath(ZnGContextRef context);
void ZnGContextMoveTo(ZnGContextRef context, float x, float y);
void ZnGContextLineTo(ZnGContextRef context, float x, float y);
void ZnGContextQuadraticTo(ZnGContextRef context, float cx, float cy, float x, float y);
void ZnGContextCubicTo(ZnGContextRef context, float c1x, float c1y, float c2x, float c2y, float x, float y);
void ZnGContextCloseSubpath(ZnGContextRef context);
void ZnGContextAddRectangle(ZnGContextRef context, const ZnGRectangle& rect);
void ZnGContextAddRoundedRectangle(ZnGContextRef context, const ZnGRectangle& rect, ZnGSize radii);
void ZnGContextAddEllipse(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation);
void ZnGContextAddArc(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start, float end);
void ZnGContextAddSector(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start,
                         float end);
void ZnGContextAddSegment(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float rotation, float start,
                          float end);
void ZnGContextAddLine(ZnGContextRef context, ZnGPoint from, ZnGPoint to);
void ZnGContextAddPolygon(ZnGContextRef context, const ZnGPoint* points, uint32_t count);
void ZnGContextAddPolyline(ZnGContextRef context, const ZnGPoint* points, uint32_t count);
void ZnGContextAddPath(ZnGContextRef context, ZnGPathRef path);
void ZnGContextArcTo(ZnGContextRef context, ZnGSize radii, float rotation, bool large_arc, bool sweep, ZnGPoint end);
// A 0.25 x 0.25 square at (x, y).
void ZnGContextAddDot(ZnGContextRef context, float x, float y);
bool ZnGContextCopyPath(ZnGContextRef context, ZnGPathRef* r_path);

// --- Drawing -------------------------------------------------------------

// Each uses up the current path when it succeeds; without one it does
// nothing and answers false.
bool ZnGContextFill(ZnGContextRef context);
bool ZnGContextStroke(ZnGContextRef context);
bool ZnGContextFillAndStroke(ZnGContextRef context);

// Images: a 32-bit image at the state's opacity, an alpha-only image as a
// mask in the fill paint. Integer offsets and unscaled draws are never
// filtered.
void ZnGContextDrawImage(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& destination,
                         ZnGImageFilter filter);
void ZnGContextDrawRectOfImage(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& source,
                               const ZnGRectangle& destination, ZnGImageFilter filter);
// Nine pieces around the centre rectangle (in image pixels).
void ZnGContextDrawImageWithCenter(ZnGContextRef context, ZnGImageRef image, const ZnGRectangle& centre,
                                   const ZnGRectangle& destination, ZnGImageFilter filter);
void ZnGContextDrawPixels(ZnGContextRef context, const ZnGRaster& raster, const ZnGRectangle& destination,
                          ZnGImageFilter filter);
// The mask, moved by (dx, dy), in device pixels, painted in the fill colour.
void ZnGContextFillMask(ZnGContextRef context, const ZnGMask& mask, int32_t dx, int32_t dy);

// --- Pixels --------------------------------------------------------------

// An image over the top layer's bitmap: later drawing shows in it.
bool ZnGContextCopyImage(ZnGContextRef context, ZnGImageRef* r_image);
// The context's own bitmap, whatever layers are open.
void* ZnGContextGetPixelAddress(ZnGContextRef context);
uint32_t ZnGContextGetPixelWidth(ZnGContextRef context);
uint32_t ZnGContextGetPixelHeight(ZnGContextRef context);

// --- Layers --------------------------------------------------------------

// Draws what follows into a transparent layer over the clip bounds, which
// the matching end composites with the opacity and blend mode in force at
// the begin. Without forced, a layer at opacity 1 and source over (or over
// an empty clip) is only counted.
void ZnGContextBeginLayer(ZnGContextRef context, bool forced);
void ZnGContextEndLayer(ZnGContextRef context);
