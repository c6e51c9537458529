// A canvas's paint handed to the graphics context for both filling and
// stroking: a solid colour with the state's stippling, a pattern's image
// at the density its transform asks for, or a gradient's ramp as bytes.
#include <cstdlib>

#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "images/image_rep.h"
#include "render/fill_pattern.h"

namespace {

void ApplySolid(ZnGContextRef context, const ZnCanvasState& state, ZnValueRef paint) {
  ZnCanvasColor c = ZnCanvasColorGet(ZnCanvasSolidPaintGetColorValue(paint));
  ZnGContextSetFillRGBAColor(context, c.red, c.green, c.blue, c.alpha);
  ZnGContextSetStrokeRGBAColor(context, c.red, c.green, c.blue, c.alpha);
  int32_t style = state.stippled ? kZnGPaintStyleStippled : kZnGPaintStylePlain;
  ZnGContextSetFillPaintStyle(context, style);
  ZnGContextSetStrokePaintStyle(context, style);
}

// A frame that cannot be locked leaves the context's previous paint.
void ApplyPattern(ZnGContextRef context, const ZnCanvasState& state, ZnValueRef paint) {
  ZnGAffineTransform t = ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(paint));
  float density =
      ZnAffineTransformGetMaxScale(ZnCanvasTransformMultiplied(t, ZnGContextGetDeviceTransform(context)));
  ZnImageRep* rep = ZnCanvasImageGetRep(ZnCanvasPatternGetImageValue(paint));
  ZnGImageFrame frame = {};
  if (rep == nullptr || !ZnImageRepLockFrame(rep, 0, density, &frame)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  // A frame made for a higher density is drawn at the pattern's size.
  ZnGAffineTransform placed =
      ZnCanvasTransformMultiplied(t, ZnGAffineTransformMakeScale(1.0f / frame.x_scale, 1.0f / frame.y_scale));
  auto quality = static_cast<ZnGImageFilter>(state.image_resize_quality);
  ZnGContextSetFillPattern(context, frame.image, placed, quality);
  ZnGContextSetStrokePattern(context, frame.image, placed, quality);
  ZnImageRepUnlockFrame(rep, 0, &frame);
}

void ApplyGradient(ZnGContextRef context, ZnValueRef paint) {
  const ZnCanvasGradientPayload& gradient = ZnCanvasGradientGet(paint);
  uint32_t count = ZnProperListGetLength(gradient.ramp);
  // Both arrays have at least one entry, so that an empty ramp still sets
  // the paint.
  auto* offsets = static_cast<float*>(std::calloc(count > 0 ? count : 1, sizeof(float)));
  auto* colours = static_cast<uint32_t*>(std::calloc(count > 0 ? count : 1, sizeof(uint32_t)));
  if (offsets != nullptr && colours != nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      ZnValueRef stop = ZnProperListFetchElementAtIndex(gradient.ramp, i);
      offsets[i] = ZnCanvasGradientStopGetOffsetValue(stop);
      colours[i] = ZnCanvasColorPack(ZnCanvasGradientStopGetColorValue(stop));
    }
    bool mirror = (gradient.flags & kZnCanvasGradientFlagMirror) != 0;
    bool wrap = (gradient.flags & kZnCanvasGradientFlagWrap) != 0;
    ZnGAffineTransform t = ZnCanvasTransformGet(gradient.transform);
    auto repeat = static_cast<uint32_t>(gradient.repeat);
    auto filter = static_cast<ZnGImageFilter>(gradient.filter);
    ZnGContextSetFillGradient(context, gradient.kind, offsets, colours, count, mirror, wrap, repeat, t, filter);
    ZnGContextSetStrokeGradient(context, gradient.kind, offsets, colours, count, mirror, wrap, repeat, t, filter);
  }
  std::free(offsets);
  std::free(colours);
}

}  // namespace

void ZnCanvasApplyPaint(ZnGContext* context, const ZnCanvasState& state, ZnCanvasPaintRef paint) {
  if (context == nullptr || paint == nullptr) return;
  if (ZnCanvasValueIsOfType(paint, kZnCanvasSolidPaintTypeInfo)) {
    ApplySolid(context, state, paint);
  } else if (ZnCanvasValueIsOfType(paint, kZnCanvasPatternTypeInfo)) {
    ApplyPattern(context, state, paint);
  } else if (ZnCanvasValueIsOfType(paint, kZnCanvasGradientTypeInfo)) {
    ApplyGradient(context, paint);
  }
}
