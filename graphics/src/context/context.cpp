// Context lifetime, the state stack and its setters, transforms and clips.
#include <cmath>
#include <new>

#include "context/context_private.h"
#include "foundation/value.h"
#include "geometry/kit_matrix.h"
#include "images/raster_bitmap.h"
#include "paths/path_private.h"
#include "regions/region_private.h"

using namespace zn_context;

namespace zn_context {

// Returns an unlinked copy that owns its own references to the patterns, gradients and dashes, or
// null when memory runs out. Both copies can then be freed in any order. The retains also run on
// the null pointers of kInitialState, so they must accept null.
ZnGState* CopyState(const ZnGState& state) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGState), &block)) return nullptr;
  ZnGState* copy = static_cast<ZnGState*>(block);
  *copy = state;
  // The mark and the link belong to the original's place in the stack. The caller sets the link
  // when it pushes the copy.
  copy->layer_mark = false;
  copy->previous = nullptr;
  ZnGPatternRetain(copy->fill_pattern);
  ZnGGradientRetain(copy->fill_gradient);
  ZnGPatternRetain(copy->stroke_pattern);
  ZnGGradientRetain(copy->stroke_gradient);
  ZnGDashesRetain(copy->dashes);
  return copy;
}

// Undoes CopyState by dropping one reference to each shared object. It does not unlink the state,
// so read previous before calling it.
void FreeState(ZnGState* state) {
  ZnGPatternRelease(state->fill_pattern);
  ZnGGradientRelease(state->fill_gradient);
  ZnGPatternRelease(state->stroke_pattern);
  ZnGGradientRelease(state->stroke_gradient);
  ZnGDashesRelease(state->dashes);
  ZnMemoryDelete(state);
}

// On success the layer takes over the caller's reference to the canvas. On failure it returns null
// and the caller still has to drop that reference.
ZnGLayer* NewLayer(kit::Canvas* canvas, int32_t x, int32_t y) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(ZnGLayer), &block)) return nullptr;
  ZnGLayer* layer = static_cast<ZnGLayer*>(block);
  *layer = {canvas, 0, x, y, 0, nullptr, false, {}};
  return layer;
}

// Drops the canvas reference along with the layer. The next link is left to the caller, who must
// read it first.
void FreeLayer(ZnGLayer* layer) {
  layer->canvas->Unref();
  ZnMemoryDelete(layer);
}

kit::RefPtr<kit::Xfermode> TransferMode(int32_t blend_mode) {
  // Adopt takes over a reference without adding one, so the table call has to hand out a reference
  // that the caller owns.
  return kit::RefPtr<kit::Xfermode>::Adopt(ZnGBlendModeTableGet(blend_mode));
}

uint8_t OpacityAlpha(float opacity) {
  long double alpha = static_cast<long double>(opacity) * 255;
  // Written as a negated test so that NaN gives 0 as well as negative values. Fractions are cut
  // off: an opacity of 0.5 gives 127.5 and so 127.
  if (!(alpha > 0)) return 0;
  return alpha >= 255 ? 255 : uint8_t(alpha);
}

}  // namespace zn_context

namespace {

// The values are positional and must follow the field order of ZnGState. Both colours are opaque
// black. The null link at the end marks the bottom of the stack.
constexpr ZnGState kInitialState = {
    1.0f, kZnGBlendModeSourceOver, 0.0f, false, 0xff000000u, 0, nullptr, nullptr, 0,
    0xff000000u, 0.0f, 0, 0, 0.0f, nullptr, nullptr, nullptr, 0, false, nullptr,
};

// Builds the canvas, its layer, the bottom state and the context in that order, and on a failure
// undoes what exists so far. *r_context is written on success alone.
bool CreateWithBitmap(const kit::Bitmap& bitmap, ZnGContextRef* r_context) {
  kit::Canvas* canvas = kit::Canvas::Make(bitmap);
  if (canvas == nullptr) return false;
  ZnGLayer* layer = NewLayer(canvas, 0, 0);
  if (layer == nullptr) {
    // There is no layer yet to own the canvas, so it is dropped directly. Later failures drop it
    // through FreeLayer.
    canvas->Unref();
    return false;
  }
  ZnGState* state = CopyState(kInitialState);
  void* block = nullptr;
  // The context is not allocated when the state failed, so this branch has at most a state and a
  // layer to free.
  if (state == nullptr || !ZnMemoryNew(sizeof(ZnGContext), &block)) {
    if (state != nullptr) FreeState(state);
    FreeLayer(layer);
    return false;
  }
  ZnGContextRef context = static_cast<ZnGContextRef>(block);
  *context = {state, layer, nullptr, true, 1};
  *r_context = context;
  return true;
}

kit::ImageInfo ContextInfo(uint32_t width, uint32_t height, bool has_alpha) {
  kit::ImageInfo info;
  info.color_type = kit::ColorType::kN32;
  info.alpha_type = has_alpha ? kit::AlphaType::kPremultiplied : kit::AlphaType::kOpaque;
  info.width = width;
  info.height = height;
  return info;
}

// The colour byte of a float: clamped to 0 .. 1, trunc(c * 255) in float.
uint32_t ColourByte(float c) {
  float scaled = c * 255.0f;
  // The negated test sends NaN to 0. Both limits are checked before the cast, because converting a
  // float outside the integer's range is undefined.
  if (!(scaled > 0)) return 0;
  return scaled >= 255 ? 255 : uint32_t(scaled);
}

// Packs to 0xAARRGGBB without multiplying the colour by its alpha: red at alpha 0.5 becomes
// 0x7FFF0000.
uint32_t PackColour(float red, float green, float blue, float alpha) {
  return (ColourByte(alpha) << 24) | (ColourByte(red) << 16) | (ColourByte(green) << 8) | ColourByte(blue);
}

// Takes the addresses of the state's fields so that it can clear them. A pointer left behind would
// be released a second time by FreeState.
void DropPaint(ZnGPatternRef* pattern, ZnGGradientRef* gradient) {
  ZnGPatternRelease(*pattern);
  ZnGGradientRelease(*gradient);
  *pattern = nullptr;
  *gradient = nullptr;
}

// Fill and stroke each hold a pattern or a gradient, not both, so the old paint of either sort
// goes first.
void SetPattern(ZnGContextRef context, bool fill, ZnGImageRef image, const ZnGAffineTransform& transform,
                ZnGImageFilter filter) {
  if (!IsUsable(context)) return;
  ZnGState* s = context->state;
  ZnGPatternRef* pattern = fill ? &s->fill_pattern : &s->stroke_pattern;
  DropPaint(pattern, fill ? &s->fill_gradient : &s->stroke_gradient);
  // Comes after the drop, so an invalid image removes the old pattern and gradient, leaves the
  // solid colour in place and keeps the context valid.
  if (!ZnGImageIsValid(image)) return;
  // A failed create makes the context invalid, and later setters then return without doing
  // anything.
  context->valid = ZnGPatternCreate(image, transform, filter, pattern);
}

void SetGradient(ZnGContextRef context, bool fill, uint32_t kind, const float* stops, const uint32_t* colours,
                 uint32_t count, bool mirror, bool wrap, uint32_t repeat, const ZnGAffineTransform& transform,
                 ZnGImageFilter filter) {
  if (!IsUsable(context)) return;
  ZnGState* s = context->state;
  ZnGGradientRef* gradient = fill ? &s->fill_gradient : &s->stroke_gradient;
  // Drops the pattern as well as the old gradient. With null stops or colours the call ends after
  // this, which clears the paint and is not an error.
  DropPaint(fill ? &s->fill_pattern : &s->stroke_pattern, gradient);
  if (stops == nullptr || colours == nullptr) return;
  context->valid = ZnGGradientCreate(kind, stops, colours, count, mirror, wrap, repeat, transform, filter, gradient);
}

}  // namespace

bool ZnGContextCreate(uint32_t width, uint32_t height, bool has_alpha, ZnGContextRef* r_context) {
  kit::Bitmap bitmap;
  // The width is widened before the multiplication. In 32 bits, a width of 0x40000000 times 4
  // would wrap to 0.
  bitmap.SetInfo(ContextInfo(width, height, has_alpha), size_t(width) * 4);
  return bitmap.AllocatePixels() && CreateWithBitmap(bitmap, r_context);
}

bool ZnGContextCreateWithRaster(const ZnGRaster& raster, ZnGContextRef* r_context) {
  kit::Bitmap bitmap;
  return ZnGRasterToBitmap(raster, kZnGRasterCopyShare, &bitmap) && CreateWithBitmap(bitmap, r_context);
}

// Draws into the caller's memory, which must stay in place for as long as the context is used. The
// stride is in bytes, so rows may be longer than width * 4.
bool ZnGContextCreateWithPixels(uint32_t width, uint32_t height, uint32_t stride, void* pixels, bool has_alpha,
                                ZnGContextRef* r_context) {
  kit::Bitmap bitmap;
  bitmap.SetInfo(ContextInfo(width, height, has_alpha), stride);
  return bitmap.InstallPixels(pixels) && CreateWithBitmap(bitmap, r_context);
}

ZnGContextRef ZnGContextRetain(ZnGContextRef context) {
  // A plain count, not an atomic one: retains and releases of the same context must not run on two
  // threads at once.
  if (context != nullptr) context->references += 1;
  return context;
}

void ZnGContextRelease(ZnGContextRef context) {
  // The null test comes first, so null is accepted. Just the call that brings the count to 0 goes
  // on to free anything.
  if (context == nullptr || --context->references > 0) return;
  while (context->state != nullptr) {
    // Read before the state is freed, as the link lives inside it. The loop also clears states
    // from saves that were never restored.
    ZnGState* below = context->state->previous;
    FreeState(context->state);
    context->state = below;
  }
  // Layers that were never ended are dropped here without being drawn onto the one below.
  while (context->layer != nullptr) {
    ZnGLayer* below = context->layer->next;
    FreeLayer(context->layer);
    context->layer = below;
  }
  ZnGPathRelease(context->path);
  ZnMemoryDelete(context);
}

bool ZnGContextIsValid(ZnGContextRef context) { return IsUsable(context); }

// Two stacks move together: the canvas keeps the transform and clip, the state list keeps paints,
// stroke settings and the like. If either push fails the context becomes invalid, so a canvas that
// is one save ahead is not used as if the two matched.
void ZnGContextSave(ZnGContextRef context) {
  if (!IsUsable(context)) return;
  if (!TopCanvas(context).Save()) {
    context->valid = false;
    return;
  }
  ZnGState* copy = CopyState(*context->state);
  if (copy == nullptr) {
    context->valid = false;
    return;
  }
  // The copy becomes the working state and the original below it stays untouched until the
  // matching restore.
  copy->previous = context->state;
  context->state = copy;
}

void ZnGContextRestore(ZnGContextRef context) {
  if (!IsUsable(context)) return;
  ZnGState* below = context->state->previous;
  // The bottom state has nothing below it, so this restore has no matching save. It makes the
  // context invalid instead of emptying the stack.
  if (below == nullptr) {
    context->valid = false;
    return;
  }
  // The state a layer began with stays until the layer ends.
  if (!below->layer_mark) {
    FreeState(context->state);
    context->state = below;
  }
  // Runs whether or not a state was popped, and brings back the canvas's own transform and clip.
  TopCanvas(context).Restore();
}

void ZnGContextSetOpacity(ZnGContextRef context, float opacity) {
  if (!IsUsable(context)) return;
  // Clamps to 0 .. 1. NaN fails both comparisons and becomes 0.
  context->state->opacity = opacity > 1 ? 1 : opacity > 0 ? opacity : 0;
}

void ZnGContextSetBlendMode(ZnGContextRef context, int32_t mode) {
  if (IsUsable(context)) context->state->blend_mode = mode;
}

void ZnGContextSetFlatness(ZnGContextRef context, float flatness) {
  if (IsUsable(context)) context->state->flatness = flatness;
}

void ZnGContextSetShouldAntialias(ZnGContextRef context, bool antialias) {
  if (IsUsable(context)) context->state->antialias = antialias;
}

void ZnGContextSetFillRule(ZnGContextRef context, int32_t rule) {
  if (IsUsable(context)) context->state->fill_rule = rule;
}

void ZnGContextSetFillRGBAColor(ZnGContextRef context, float red, float green, float blue, float alpha) {
  if (!IsUsable(context)) return;
  // A new colour replaces any pattern or gradient, which would otherwise remain set beside it.
  DropPaint(&context->state->fill_pattern, &context->state->fill_gradient);
  context->state->fill_color = PackColour(red, green, blue, alpha);
}

void ZnGContextSetStrokeRGBAColor(ZnGContextRef context, float red, float green, float blue, float alpha) {
  if (!IsUsable(context)) return;
  DropPaint(&context->state->stroke_pattern, &context->state->stroke_gradient);
  context->state->stroke_color = PackColour(red, green, blue, alpha);
}

void ZnGContextSetFillPattern(ZnGContextRef context, ZnGImageRef image, const ZnGAffineTransform& transform,
                              ZnGImageFilter filter) {
  SetPattern(context, true, image, transform, filter);
}

void ZnGContextSetStrokePattern(ZnGContextRef context, ZnGImageRef image, const ZnGAffineTransform& transform,
                                ZnGImageFilter filter) {
  SetPattern(context, false, image, transform, filter);
}

void ZnGContextSetFillGradient(ZnGContextRef context, uint32_t kind, const float* stops, const uint32_t* colours,
                               uint32_t count, bool mirror, bool wrap, uint32_t repeat,
                               const ZnGAffineTransform& transform, ZnGImageFilter filter) {
  SetGradient(context, true, kind, stops, colours, count, mirror, wrap, repeat, transform, filter);
}

void ZnGContextSetStrokeGradient(ZnGContextRef context, uint32_t kind, const float* stops, const uint32_t* colours,
                                 uint32_t count, bool mirror, bool wrap, uint32_t repeat,
                                 const ZnGAffineTransform& transform, ZnGImageFilter filter) {
  SetGradient(context, false, kind, stops, colours, count, mirror, wrap, repeat, transform, filter);
}

void ZnGContextSetFillPaintStyle(ZnGContextRef context, int32_t style) {
  if (!IsUsable(context)) return;
  // Removes the pattern and gradient but keeps fill_color, so the colour set earlier remains in
  // the state with the new style.
  DropPaint(&context->state->fill_pattern, &context->state->fill_gradient);
  context->state->fill_stipple = style;
}

void ZnGContextSetStrokePaintStyle(ZnGContextRef context, int32_t style) {
  if (!IsUsable(context)) return;
  DropPaint(&context->state->stroke_pattern, &context->state->stroke_gradient);
  context->state->stroke_stipple = style;
}

void ZnGContextSetStrokeWidth(ZnGContextRef context, float width) {
  if (IsUsable(context)) context->state->stroke_width = width;
}

void ZnGContextSetStrokeMiterLimit(ZnGContextRef context, float limit) {
  if (IsUsable(context)) context->state->miter_limit = limit;
}

void ZnGContextSetStrokeJoinStyle(ZnGContextRef context, int32_t join) {
  if (IsUsable(context)) context->state->join_style = join;
}

void ZnGContextSetStrokeCapStyle(ZnGContextRef context, int32_t cap) {
  if (IsUsable(context)) context->state->cap_style = cap;
}

void ZnGContextSetStrokeDashes(ZnGContextRef context, float phase, const float* lengths, uint32_t count) {
  if (!IsUsable(context)) return;
  ZnGDashesRelease(context->state->dashes);
  // Cleared before the create, so a count of 0 leaves no dashes and the state never keeps a
  // released pointer. With a count of 0, lengths is not read and may be null.
  context->state->dashes = nullptr;
  if (count > 0) context->valid = ZnGDashesCreate(phase, lengths, count, &context->state->dashes);
}

// --- Transform -----------------------------------------------------------

void ZnGContextConcatCTM(ZnGContextRef context, const ZnGAffineTransform& transform) {
  // The transform lives in the canvas, not in ZnGState, so it is the canvas's save and restore
  // that bring it back. The translate, scale and rotate calls come through here and share this
  // check.
  if (IsUsable(context)) TopCanvas(context).Concat(zn_geometry::ToKitMatrix(transform));
}

void ZnGContextTranslateCTM(ZnGContextRef context, float tx, float ty) {
  ZnGContextConcatCTM(context, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnGContextScaleCTM(ZnGContextRef context, float sx, float sy) {
  ZnGContextConcatCTM(context, ZnGAffineTransformMakeScale(sx, sy));
}

void ZnGContextRotateCTM(ZnGContextRef context, float degrees) {
  ZnGContextConcatCTM(context, ZnGAffineTransformMakeRotation(degrees));
}

void ZnGContextSetCTM(ZnGContextRef context, const ZnGAffineTransform& transform) {
  // Replaces the whole matrix, where the concat calls build on the current one.
  if (context != nullptr) TopCanvas(context).SetMatrix(zn_geometry::ToKitMatrix(transform));
}

void ZnGContextResetCTM(ZnGContextRef context) { ZnGContextSetCTM(context, ZnGAffineTransformMakeIdentity()); }

// Reads the top canvas directly, so the context must not be null.
ZnGAffineTransform ZnGContextGetDeviceTransform(ZnGContextRef context) {
  return zn_geometry::FromKitMatrix(TopCanvas(context).TotalMatrix());
}

// --- Clip ----------------------------------------------------------------

namespace {

void ClipRectangle(ZnGContextRef context, const ZnGRectangle& rect, kit::ClipOp op) {
  if (!IsUsable(context)) return;
  // Changes origin and size into edges: {10, 20, 30, 40} becomes left 10, top 20, right 40, bottom
  // 60.
  kit::Rect r = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  if (!TopCanvas(context).ClipRect(r, op, context->state->antialias)) context->valid = false;
}

}  // namespace

void ZnGContextClipToRect(ZnGContextRef context, const ZnGRectangle& rect) {
  ClipRectangle(context, rect, kit::ClipOp::kIntersect);
}

void ZnGContextSetClipToRect(ZnGContextRef context, const ZnGRectangle& rect) {
  // Replacing can make the clip larger again, while intersecting can only shrink it.
  ClipRectangle(context, rect, kit::ClipOp::kReplace);
}

// The region is in user coordinates. It is mapped through the current transform first, because the
// device call below takes no account of that transform. With an identity transform the region is
// used as it is, which saves a temporary one.
void ZnGContextClipToRegion(ZnGContextRef context, ZnGRegionRef region) {
  if (!IsUsable(context) || region == nullptr) return;
  ZnGAffineTransform total = ZnGContextGetDeviceTransform(context);
  if (ZnGAffineTransformIsIdentity(total)) {
    ZnGContextClipToDeviceRegion(context, region);
    return;
  }
  ZnGRegionRef mapped = nullptr;
  if (!ZnGRegionTransform(region, total, &mapped)) {
    context->valid = false;
    return;
  }
  ZnGContextClipToDeviceRegion(context, mapped);
  // The mapped region belongs to this function. It is destroyed even if the clip failed, since the
  // device call has already recorded that in the context.
  ZnGRegionDestroy(mapped);
}

// The region is taken in device pixels, whatever the current transform. A null region leaves the
// clip as it was and is not an error.
void ZnGContextClipToDeviceRegion(ZnGContextRef context, ZnGRegionRef region) {
  if (!IsUsable(context) || region == nullptr) return;
  if (!TopCanvas(context).ClipDeviceRegion(*ZnGRegionGetKitRegion(region), kit::ClipOp::kIntersect)) {
    context->valid = false;
  }
}

void ZnGContextSetClipToDeviceRegion(ZnGContextRef context, ZnGRegionRef region) {
  if (!IsUsable(context) || region == nullptr) return;
  if (!TopCanvas(context).ClipDeviceRegion(*ZnGRegionGetKitRegion(region), kit::ClipOp::kReplace)) {
    context->valid = false;
  }
}

// Uses up the context's current path: it is released whether or not the clip succeeds, and later
// drawing starts with no path. Without a path the clip stays as it is.
void ZnGContextClipToPath(ZnGContextRef context) {
  if (!IsUsable(context) || context->path == nullptr) return;
  kit::Path& path = context->path->path;
  // The rule is kept in the state but the canvas reads it from the path, so it is copied over just
  // before use. Zero means winding, any other value even-odd.
  path.SetFillRule(context->state->fill_rule != 0 ? kit::FillRule::kEvenOdd : kit::FillRule::kWinding);
  if (!TopCanvas(context).ClipPath(path, kit::ClipOp::kIntersect, context->state->antialias)) context->valid = false;
  ZnGPathRelease(context->path);
  context->path = nullptr;
}

ZnGRectangle ZnGContextGetDeviceBounds(ZnGContextRef context) {
  kit::IRect b = TopCanvas(context).DeviceClipBounds();
  if (b.IsEmpty()) return {0, 0, 0, 0};
  // Subtracts in 64 bits because the distance between two 32-bit edges may not fit in 32: from
  // -2147483648 to 2147483647 is 4294967295.
  return {float(b.left), float(b.top), float(int64_t(b.right) - b.left), float(int64_t(b.bottom) - b.top)};
}

// Maps the device bounds back through the inverse transform. At a scale of 2, device bounds of 40
// x 20 at the origin give 20 x 10. Under a rotation the result is an upright box around the clip,
// not its exact shape.
ZnGRectangle ZnGContextGetClipBounds(ZnGContextRef context) {
  ZnGRectangle device = ZnGContextGetDeviceBounds(context);
  kit::Matrix inverse;
  // A transform that flattens everything, such as a scale by 0, has no inverse, and the bounds are
  // then reported as empty.
  if (!TopCanvas(context).TotalMatrix().Invert(&inverse)) return {0, 0, 0, 0};
  kit::Rect r = inverse.MapRect({device.x, device.y, device.x + device.width, device.y + device.height});
  // For an empty clip the size is 0, but x and y may not be, since the origin is mapped too: after
  // a translation by 5, x is -5. Test the width and height for emptiness.
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
