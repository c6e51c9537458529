// The canvas: a graphics context with a stack of drawing states. Setting a
// property stores it and marks it dirty; the dirty properties reach the
// context just before something is drawn, and a popped state marks every
// property dirty so that the restored one is passed again in full.
#include <cmath>

#include "extension/canvas_drawing.h"
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/effects.h"
#include "images/image_rep.h"
#include "images/limits.h"
#include "objects/font.h"
#include "render/fill_pattern.h"

namespace {

// Room for the bottom state and four pushed ones; the fifth push makes ZnCanvasPushState grow the
// array.
constexpr uint32_t kInitialCapacity = 5;
// An index into the blend mode vocabulary. The same number is passed to the context as its blend
// mode, so the two numberings have to agree.
constexpr uint32_t kSourceOverBlendMode = 2;
// An index into the resize quality vocabulary, which DrawRectOfImage casts straight to
// ZnGImageFilter.
constexpr uint32_t kMediumQuality = 2;

// The current canvas of the running paint handler (one reference).
ZnCanvasRef s_current = nullptr;

// The reference points into an array that ZnCanvasPushState may move, so it must not be kept
// across a push.
ZnCanvasState& Top(ZnCanvasPayload* canvas) { return canvas->states[canvas->current]; }

// Null is given the null type code, so a missing value is simply not text and callers need no null
// check of their own.
bool IsText(ZnValueRef value) {
  uint32_t code = value != nullptr ? ZnValueGetTypeCode(value) : kZnValueTypeCodeNull;
  return code == kZnValueTypeCodeString || code == kZnValueTypeCodeName;
}

// Call this only after IsText has accepted the value: whatever is not a name is cast to a string
// unchecked. The string comes back without a new reference.
ZnStringRef TextOf(ZnValueRef value) {
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeName ? ZnNameGetString(static_cast<ZnNameRef>(value))
                                                           : static_cast<ZnStringRef>(value);
}

// A value that is not text is treated like an unknown word.
bool Lookup(ZnCanvasVocabulary vocabulary, ZnValueRef word, uint32_t* r_index) {
  return IsText(word) && ZnCanvasVocabularyLookup(vocabulary, TextOf(word), r_index);
}

// Turns a stored index back into its word, with a reference for the caller. An index without a
// word leaves r_word untouched.
void CopyWord(ZnCanvasVocabulary vocabulary, uint32_t index, ZnValueRef* r_word) {
  ZnNameRef word = ZnCanvasVocabularyGetWord(vocabulary, index);
  if (word != nullptr) *r_word = ZnValueRetain(ZnNameGetString(word));
}

// Clearing the slot matters as much as the releases: a later push overwrites it without releasing
// anything, so no reference may remain in it.
void ReleaseValues(ZnCanvasState& state) {
  ZnValueRelease(state.paint);
  ZnValueRelease(state.font);
  ZnValueRelease(state.dashes);
  state = {};
}

// A pattern paint also depends on the transform and on the resize quality, so changes to those ask
// this to decide whether the paint must be passed again.
bool IsPattern(ZnCanvasPayload* canvas) { return ZnCanvasValueIsOfType(Top(canvas).paint, kZnCanvasPatternTypeInfo); }

// A word property of the state: stored and marked when the word is known.
void SetWord(ZnValueRef canvas, ZnCanvasVocabulary vocabulary, uint32_t ZnCanvasState::*field, uint16_t bit,
             ZnValueRef word) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  uint32_t index = 0;
  // An unknown word changes neither the value nor the dirty bits, unlike in the blend mode and
  // resize quality setters.
  if (!Lookup(vocabulary, word, &index)) return;
  Top(payload).*field = index;
  payload->dirty |= bit;
}

template <typename T>
void SetField(ZnValueRef canvas, T ZnCanvasState::*field, uint16_t bit, T value) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  Top(payload).*field = value;
  // The bit is set even if the value is the same as before; the cost is one repeated call to the
  // context at the next draw.
  payload->dirty |= bit;
}

template <typename T>
void GetField(ZnValueRef canvas, T ZnCanvasState::*field, T* r_value) {
  *r_value = Top(ZnCanvasGetPayload(canvas)).*field;
}

void ApplyDashes(ZnGContext* context, const ZnCanvasState& state) {
  // A null list counts as no dashes. With a count of zero nothing is allocated, and the context
  // gets a null array, a zero count and the phase.
  uint32_t count = state.dashes != nullptr ? ZnProperListGetLength(state.dashes) : 0;
  float* lengths = nullptr;
  if (count > 0 && !ZnMemoryNewArray(count, lengths)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(state.dashes, i);
    // The cast relies on ZnCanvasSetDashes, which refuses a list holding anything but numbers.
    lengths[i] = static_cast<float>(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(element)));
  }
  ZnGContextSetStrokeDashes(context, state.dash_phase, lengths, count);
  ZnMemoryDeleteArray(lengths);
}

// A new canvas's transform composed onto the context: the new one applies
// first; a pattern's frame depends on the device scale.
void Concat(ZnValueRef canvas, const ZnGAffineTransform& transform) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // The transform goes to the context at once and is not kept in the canvas state, so only the
  // context's own save and restore can bring an earlier one back.
  ZnGContextConcatCTM(payload->context, transform);
  if (IsPattern(payload)) payload->dirty |= kZnCanvasDirtyPaint;
}

// Fill or stroke the current path composited as one unit.
void Paint(ZnValueRef canvas, bool (*draw)(ZnGContextRef)) {
  // The properties are passed first, so that the opacity and blend mode are already in force when
  // the layer is opened.
  ZnCanvasApplyState(canvas);
  ZnGContext* context = ZnCanvasGetPayload(canvas)->context;
  // This layer has no entry on the canvas's state stack. It begins and ends within this function,
  // so ZnCanvasUnwindCurrent need not know of it.
  ZnGContextBeginLayer(context, false);
  draw(context);
  ZnGContextEndLayer(context);
}

bool PointArgument(ZnValueRef point, ZnGPoint* r_point) {
  // For a value of another type r_point stays unset, so callers must test the result before
  // reading the point.
  if (!ZnCanvasValueIsOfType(point, kZnCanvasPointTypeInfo)) return false;
  *r_point = ZnCanvasPointGet(point);
  return true;
}

void DrawRectOfImage(const ZnGRectangle& source, ZnValueRef image, const ZnGRectangle& destination,
                     ZnValueRef canvas) {
  ZnCanvasApplyState(canvas);
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // Tells the image how dense a frame is wanted. Under a transform that scales by 2 across and 3
  // down, the density asked for is 3.
  float density = ZnAffineTransformGetMaxScale(ZnGContextGetDeviceTransform(payload->context));
  ZnImageRep* rep = ZnCanvasImageGetRep(image);
  ZnGImageFrame frame = {};
  if (rep == nullptr || !ZnImageRepLockFrame(rep, 0, density, &frame)) {
    // A picture that cannot be had draws nothing, silently.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  // The source is given in the image's own units, while the locked frame may have more or fewer
  // pixels. With an x_scale of 2, a source starting at 10 and 50 wide becomes 20 and 100. The
  // destination stays in user space and is not scaled.
  ZnGRectangle scaled = {source.x * frame.x_scale, source.y * frame.y_scale, source.width * frame.x_scale,
                         source.height * frame.y_scale};
  ZnGContextDrawRectOfImage(payload->context, frame.image, scaled, destination,
                            static_cast<ZnGImageFilter>(Top(payload).image_resize_quality));
  // The frame has to stay locked until the draw call has returned, because that call reads
  // frame.image. The early return above has no lock to undo.
  ZnImageRepUnlockFrame(rep, 0, &frame);
}

}  // namespace

// ---- Making canvases ---------------------------------------------------------

bool ZnCanvasCreate(ZnGContext* context, ZnCanvasRef* r_canvas) {
  // Borrowed: the state retains the font further down, so the failure paths release the paint and
  // the array but not the font.
  ZnCanvasFontRef font = ZnCanvasDefaultFont();
  if (font == nullptr) return false;
  ZnValueRef paint = nullptr;
  if (!ZnCanvasSolidPaintCreate(ZnCanvasOpaqueBlack(), &paint)) return false;
  ZnCanvasState* states = nullptr;
  if (!ZnMemoryNewArray(kInitialCapacity, states)) {
    ZnValueRelease(paint);
    return false;
  }
  ZnValueRef canvas = nullptr;
  // The last step that can fail. Everything the payload needs has been made by now, so a canvas
  // never exists with half of its fields set.
  if (!ZnValueCreateCustom(kZnCanvasTypeInfo, sizeof(ZnCanvasPayload), &canvas)) {
    ZnMemoryDeleteArray(states);
    ZnValueRelease(paint);
    return false;
  }
  ZnCanvasState& bottom = states[0];
  // Fields not named below, such as the stroke width and miter limit, keep the defaults the struct
  // gives them.
  bottom = {};
  // The state takes over the reference from the creation, so the paint is not retained again.
  bottom.paint = paint;
  bottom.fill_rule = 0;
  bottom.antialias = true;
  bottom.opacity = 1.0f;
  bottom.blend_mode = kSourceOverBlendMode;
  bottom.stippled = false;
  bottom.image_resize_quality = kMediumQuality;
  bottom.font = ZnValueRetain(font);
  bottom.dashes = ZnValueRetain(kZnEmptyProperList);
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // Nothing has been passed to the context yet, so the first ZnCanvasApplyState has to pass every
  // property.
  payload->dirty = kZnCanvasDirtyAll;
  payload->states = states;
  payload->capacity = kInitialCapacity;
  payload->current = 0;
  // The canvas holds its own reference; the caller's stays with the caller.
  payload->context = ZnGContextRetain(context);
  *r_canvas = canvas;
  return true;
}

// Puts a copy of the top state above it. The context is not touched: the caller must follow a
// successful push with the matching save or layer, and a failed one with neither. On failure the
// stack is unchanged.
bool ZnCanvasPushState(ZnCanvasRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // With a capacity of 5 and the top at index 4, the next state would need index 5, so the array
  // grows first.
  if (payload->current + 1 >= payload->capacity) {
    void* block = payload->states;
    size_t count = payload->capacity;
    // The resize works on local copies of the pointer and count, so a failure leaves the payload
    // describing the old array.
    if (!ZnMemoryResizeArray(count + 1, sizeof(ZnCanvasState), &block, &count)) return false;
    payload->states = static_cast<ZnCanvasState*>(block);
    payload->capacity = static_cast<uint32_t>(count);
  }
  // Taken after the growth, because the states may have moved to a new block.
  ZnCanvasState& above = payload->states[payload->current + 1];
  above = Top(payload);
  // The copy shares these three values with the state below, and ReleaseValues will drop them when
  // it is popped, so it needs references of its own.
  ZnValueRetain(above.paint);
  ZnValueRetain(above.font);
  ZnValueRetain(above.dashes);
  // The copied flag describes the state below. Left set, it would make unwinding end a layer where
  // a plain save has to be restored.
  above.layer = false;
  payload->current += 1;
  return true;
}

// The bottom state cannot be popped. False tells the caller to leave the context alone too, which
// keeps the two stacks at the same depth.
bool ZnCanvasPopState(ZnCanvasRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  if (payload->current == 0) return false;
  ReleaseValues(Top(payload));
  payload->current -= 1;
  // The context returns to what it held at the save, which may be older than the restored state.
  // If an opacity is set, the state saved and something drawn, the opacity is first passed inside
  // the save and its bit cleared; the restore then takes it away from the context.
  payload->dirty = kZnCanvasDirtyAll;
  return true;
}

// Drawing functions call this before they draw. Between draws the context may lag behind the top
// state, and the dirty bits say in which properties.
void ZnCanvasApplyState(ZnCanvasRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  ZnGContext* context = payload->context;
  const ZnCanvasState& state = Top(payload);
  uint16_t dirty = payload->dirty;
  // The whole state goes along, because the paint also depends on properties such as stippling,
  // whose setter marks this same bit.
  if (dirty & kZnCanvasDirtyPaint) ZnCanvasApplyPaint(context, state, state.paint);
  // Word properties are stored as vocabulary indices and passed on as the context's numbers
  // without translation.
  if (dirty & kZnCanvasDirtyFillRule) ZnGContextSetFillRule(context, int32_t(state.fill_rule));
  if (dirty & kZnCanvasDirtyAntialias) ZnGContextSetShouldAntialias(context, state.antialias);
  if (dirty & kZnCanvasDirtyOpacity) ZnGContextSetOpacity(context, state.opacity);
  if (dirty & kZnCanvasDirtyBlendMode) ZnGContextSetBlendMode(context, int32_t(state.blend_mode));
  if (dirty & kZnCanvasDirtyStrokeWidth) ZnGContextSetStrokeWidth(context, state.stroke_width);
  if (dirty & kZnCanvasDirtyJoinStyle) ZnGContextSetStrokeJoinStyle(context, int32_t(state.join_style));
  if (dirty & kZnCanvasDirtyCapStyle) ZnGContextSetStrokeCapStyle(context, int32_t(state.cap_style));
  if (dirty & kZnCanvasDirtyMiterLimit) ZnGContextSetStrokeMiterLimit(context, state.miter_limit);
  // Covers the phase as well as the lengths, since the context takes both in one call.
  if (dirty & kZnCanvasDirtyDashes) ApplyDashes(context, state);
  payload->dirty = 0;
}

// ---- The current canvas ----------------------------------------------------------

void ZnCanvasPushCurrent(ZnGContext* context, ZnCanvasRef* r_previous) {
  *r_previous = s_current;
  // Cleared before the creation, so that if it fails there is no current canvas, and
  // ZnCanvasThisCanvas throws instead of giving out the outer handler's canvas.
  s_current = nullptr;
  ZnCanvasRef canvas = nullptr;
  if (ZnCanvasCreate(context, &canvas)) s_current = canvas;
}

// Takes back the reference that ZnCanvasPushCurrent handed out as r_previous, without retaining
// it. The two calls therefore have to nest, each previous value being given back once.
void ZnCanvasPopCurrent(ZnCanvasRef previous) {
  ZnValueRelease(s_current);
  s_current = previous;
}

// Closes whatever a handler left open, innermost first, and leaves the canvas itself current.
// After a save, a layer and another save, the context gets a restore, an end of layer and a
// restore.
void ZnCanvasUnwindCurrent() {
  if (s_current == nullptr) return;
  ZnCanvasPayload* payload = ZnCanvasGetPayload(s_current);
  while (payload->current > 0) {
    // Read before the pop, which clears the slot.
    const bool layer = Top(payload).layer;
    ZnCanvasPopState(s_current);
    if (layer)
      ZnGContextEndLayer(payload->context);
    else
      ZnGContextRestore(payload->context);
  }
}

void ZnCanvasCurrentFinalize() {
  ZnValueRelease(s_current);
  s_current = nullptr;
}

void ZnCanvasThisCanvas(ZnValueRef* r_canvas) {
  // Outside a paint handler, or when its canvas could not be made, there is nothing to return.
  if (s_current == nullptr) {
    ZnErrorThrowGeneric(ZnSTR("no current canvas"));
    return;
  }
  *r_canvas = ZnValueRetain(s_current);
}

void ZnCanvasPretendToAssignToThisCanvas(ZnValueRef) {}

void ZnCanvasNewCanvasWithSize(ZnValueRef size, ZnValueRef* r_canvas) {
  float sx = 0.0f;
  float sy = 0.0f;
  if (!ZnCanvasScaleFromList(size, &sx, &sy)) return;
  // Rounds up so that a fraction still gets a whole pixel: 10.2 by 4 becomes 11 by 4.
  double width = std::ceil(double(sx));
  double height = std::ceil(double(sy));
  ZnGContextRef context = nullptr;
  // The image limits keep a size from a script from asking for more memory
  // than any picture may have.
  bool sized = width >= 0.0 && height >= 0.0 && ZnImageSizeIsWithinLimits(uint64_t(width), uint64_t(height));
  if (!sized || !ZnGContextCreate(uint32_t(width), uint32_t(height), false, &context)) {
    // A more detailed error may be pending from the context's creation, or none if the size was
    // refused. Dropping it gives the script the same message either way.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    ZnErrorThrowGeneric(ZnSTR("could not create gcontext"));
    return;
  }
  ZnValueRef canvas = nullptr;
  if (ZnCanvasCreate(context, &canvas)) *r_canvas = canvas;
  // The canvas has its own reference to the context. If the canvas could not be made, this release
  // is what frees the context.
  ZnGContextRelease(context);
}

void ZnCanvasGetPixelWidthOfCanvas(ZnValueRef canvas, uint32_t* r_width) {
  *r_width = ZnGContextGetPixelWidth(ZnCanvasGetPayload(canvas)->context);
}

void ZnCanvasGetPixelHeightOfCanvas(ZnValueRef canvas, uint32_t* r_height) {
  *r_height = ZnGContextGetPixelHeight(ZnCanvasGetPayload(canvas)->context);
}

void ZnCanvasGetPixelDataOfCanvas(ZnValueRef canvas, ZnValueRef* r_data) {
  ZnGContext* context = ZnCanvasGetPayload(canvas)->context;
  // Widened before multiplying: 40000 by 40000 pixels take 6.4 billion bytes, which would wrap
  // around in 32 bits.
  uint64_t count = uint64_t(ZnGContextGetPixelWidth(context)) * ZnGContextGetPixelHeight(context) * 4;
  const auto* pixels = static_cast<const uint8_t*>(ZnGContextGetPixelAddress(context));
  void* block = nullptr;
  // Data lengths are 32 bits, so a larger count is refused before anything is allocated. An empty
  // canvas still allocates one byte, but the data made from it has length zero.
  if (count > UINT32_MAX || !ZnMemoryAllocate(count > 0 ? size_t(count) : 1, &block)) {
    // A refused count has thrown nothing yet, while a failed allocation may have; an error already
    // pending is kept.
    if (!ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
    return;
  }
  auto* out = static_cast<uint8_t*>(block);
  // Each pixel word, blue green red alpha in memory, reads alpha first.
  for (uint64_t i = 0; pixels != nullptr && i < count; i += 4) {
    // Bytes 10, 20, 30, 255 in memory come out as 255, 30, 20, 10.
    out[i] = pixels[i + 3];
    out[i + 1] = pixels[i + 2];
    out[i + 2] = pixels[i + 1];
    out[i + 3] = pixels[i];
  }
  ZnDataRef data = nullptr;
  if (!ZnDataCreateWithBytesAndRelease(block, uint32_t(count), &data)) {
    // The data takes over the block only if it was created; otherwise the block is still owned
    // here.
    ZnMemoryDeallocate(block);
    return;
  }
  *r_data = data;
}

// ---- State properties ---------------------------------------------------------------

void ZnCanvasGetPaint(ZnValueRef canvas, ZnValueRef* r_paint) {
  *r_paint = ZnValueRetain(Top(ZnCanvasGetPayload(canvas)).paint);
}

void ZnCanvasSetPaint(ZnValueRef paint, ZnValueRef canvas) {
  // Anything that is not a paint is ignored without an error.
  if (!ZnCanvasValueIsPaint(paint)) return;
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // Retained before the old paint is released: if both are the same value, the release could
  // otherwise drop its last reference.
  ZnValueRetain(paint);
  ZnValueRelease(Top(payload).paint);
  Top(payload).paint = paint;
  payload->dirty |= kZnCanvasDirtyPaint;
}

void ZnCanvasGetFillRuleAsString(ZnValueRef canvas, ZnValueRef* r_rule) {
  CopyWord(kZnCanvasVocabularyFillRules, Top(ZnCanvasGetPayload(canvas)).fill_rule, r_rule);
}
void ZnCanvasSetFillRuleAsString(ZnValueRef rule, ZnValueRef canvas) {
  SetWord(canvas, kZnCanvasVocabularyFillRules, &ZnCanvasState::fill_rule, kZnCanvasDirtyFillRule, rule);
}

void ZnCanvasGetAntialias(ZnValueRef canvas, bool* r_antialias) {
  GetField(canvas, &ZnCanvasState::antialias, r_antialias);
}
void ZnCanvasSetAntialias(bool antialias, ZnValueRef canvas) {
  SetField(canvas, &ZnCanvasState::antialias, kZnCanvasDirtyAntialias, antialias);
}

void ZnCanvasGetOpacity(ZnValueRef canvas, float* r_opacity) { GetField(canvas, &ZnCanvasState::opacity, r_opacity); }
void ZnCanvasSetOpacity(float opacity, ZnValueRef canvas) {
  SetField(canvas, &ZnCanvasState::opacity, kZnCanvasDirtyOpacity, opacity);
}

void ZnCanvasGetBlendModeAsString(ZnValueRef canvas, ZnValueRef* r_mode) {
  CopyWord(kZnCanvasVocabularyBlendModes, Top(ZnCanvasGetPayload(canvas)).blend_mode, r_mode);
}
// An unknown word keeps the mode but still marks it.
void ZnCanvasSetBlendModeAsString(ZnValueRef mode, ZnValueRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  uint32_t index = 0;
  if (Lookup(kZnCanvasVocabularyBlendModes, mode, &index)) Top(payload).blend_mode = index;
  payload->dirty |= kZnCanvasDirtyBlendMode;
}

void ZnCanvasGetStippled(ZnValueRef canvas, bool* r_stippled) {
  GetField(canvas, &ZnCanvasState::stippled, r_stippled);
}
void ZnCanvasSetStippled(bool stippled, ZnValueRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  Top(payload).stippled = stippled;
  // Only a solid paint has to be passed again. With another paint the flag is just stored, and it
  // takes effect when a solid paint is set, since that marks the paint anyway.
  if (ZnCanvasValueIsOfType(Top(payload).paint, kZnCanvasSolidPaintTypeInfo)) payload->dirty |= kZnCanvasDirtyPaint;
}

void ZnCanvasGetImageResizeQualityAsString(ZnValueRef canvas, ZnValueRef* r_quality) {
  CopyWord(kZnCanvasVocabularyImageResizeQualities, Top(ZnCanvasGetPayload(canvas)).image_resize_quality, r_quality);
}
void ZnCanvasSetImageResizeQualityAsString(ZnValueRef quality, ZnValueRef canvas) {
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  uint32_t index = 0;
  if (Lookup(kZnCanvasVocabularyImageResizeQualities, quality, &index)) Top(payload).image_resize_quality = index;
  // Images read the quality when they are drawn, so only a pattern paint, which was passed to the
  // context earlier, has to be passed again. An unknown word keeps the old quality but still marks
  // the pattern.
  if (IsPattern(payload)) payload->dirty |= kZnCanvasDirtyPaint;
}

void ZnCanvasGetStrokeWidth(ZnValueRef canvas, float* r_width) {
  GetField(canvas, &ZnCanvasState::stroke_width, r_width);
}
void ZnCanvasSetStrokeWidth(float width, ZnValueRef canvas) {
  SetField(canvas, &ZnCanvasState::stroke_width, kZnCanvasDirtyStrokeWidth, width);
}

void ZnCanvasGetFont(ZnValueRef canvas, ZnValueRef* r_font) {
  *r_font = ZnValueRetain(Top(ZnCanvasGetPayload(canvas)).font);
}
// The font is read when text is drawn or measured: nothing to mark.
void ZnCanvasSetFont(ZnValueRef font, ZnValueRef canvas) {
  if (!ZnCanvasValueIsOfType(font, kZnCanvasFontTypeInfo)) return;
  ZnCanvasState& state = Top(ZnCanvasGetPayload(canvas));
  // Retained first, because the new font may be the very one being released.
  ZnValueRetain(font);
  ZnValueRelease(state.font);
  state.font = font;
}

void ZnCanvasGetJoinStyleAsString(ZnValueRef canvas, ZnValueRef* r_style) {
  CopyWord(kZnCanvasVocabularyJoinStyles, Top(ZnCanvasGetPayload(canvas)).join_style, r_style);
}
void ZnCanvasSetJoinStyleAsString(ZnValueRef style, ZnValueRef canvas) {
  SetWord(canvas, kZnCanvasVocabularyJoinStyles, &ZnCanvasState::join_style, kZnCanvasDirtyJoinStyle, style);
}

void ZnCanvasGetCapStyleAsString(ZnValueRef canvas, ZnValueRef* r_style) {
  CopyWord(kZnCanvasVocabularyCapStyles, Top(ZnCanvasGetPayload(canvas)).cap_style, r_style);
}
void ZnCanvasSetCapStyleAsString(ZnValueRef style, ZnValueRef canvas) {
  SetWord(canvas, kZnCanvasVocabularyCapStyles, &ZnCanvasState::cap_style, kZnCanvasDirtyCapStyle, style);
}

void ZnCanvasGetMiterLimit(ZnValueRef canvas, float* r_limit) {
  GetField(canvas, &ZnCanvasState::miter_limit, r_limit);
}
void ZnCanvasSetMiterLimit(float limit, ZnValueRef canvas) {
  SetField(canvas, &ZnCanvasState::miter_limit, kZnCanvasDirtyMiterLimit, limit);
}

void ZnCanvasGetDashes(ZnValueRef canvas, ZnValueRef* r_dashes) {
  *r_dashes = ZnValueRetain(Top(ZnCanvasGetPayload(canvas)).dashes);
}
// A list with anything but numbers in it changes nothing.
void ZnCanvasSetDashes(ZnValueRef dashes, ZnValueRef canvas) {
  if (dashes == nullptr || ZnValueGetTypeCode(dashes) != kZnValueTypeCodeProperList) return;
  uint32_t count = ZnProperListGetLength(dashes);
  // The whole list is checked before the state is touched, so a bad element at the end cannot
  // leave a partial change. ApplyDashes later casts the elements without checking. An empty list
  // passes and means no dashes.
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(dashes, i);
    if (element == nullptr || ZnValueGetTypeCode(element) != kZnValueTypeCodeNumber) return;
  }
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  ZnValueRetain(dashes);
  ZnValueRelease(Top(payload).dashes);
  Top(payload).dashes = dashes;
  payload->dirty |= kZnCanvasDirtyDashes;
}

void ZnCanvasGetDashPhase(ZnValueRef canvas, float* r_phase) {
  GetField(canvas, &ZnCanvasState::dash_phase, r_phase);
}
void ZnCanvasSetDashPhase(float phase, ZnValueRef canvas) {
  // Shares the dashes' bit, because lengths and phase reach the context together.
  SetField(canvas, &ZnCanvasState::dash_phase, kZnCanvasDirtyDashes, phase);
}

void ZnCanvasGetClipBounds(ZnValueRef canvas, ZnValueRef* r_bounds) {
  ZnValueRef made = nullptr;
  // The bounds come from the context, not from the state, and are wrapped in a new rectangle
  // value.
  if (ZnCanvasRectangleCreate(ZnGContextGetClipBounds(ZnCanvasGetPayload(canvas)->context), &made)) *r_bounds = made;
}

// ---- Transforming ---------------------------------------------------------------

void ZnCanvasTransform(ZnValueRef canvas, ZnValueRef transform) { Concat(canvas, ZnCanvasTransformGet(transform)); }

void ZnCanvasScale(ZnValueRef canvas, float sx, float sy) { Concat(canvas, ZnGAffineTransformMakeScale(sx, sy)); }

void ZnCanvasScaleWithList(ZnValueRef canvas, ZnValueRef list) {
  float sx, sy;
  // The numbers are set only by a successful parse; any other list leaves the transform alone.
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasScale(canvas, sx, sy);
}

void ZnCanvasRotate(ZnValueRef canvas, float angle) { Concat(canvas, ZnGAffineTransformMakeRotation(angle)); }

void ZnCanvasTranslate(ZnValueRef canvas, float tx, float ty) {
  Concat(canvas, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnCanvasTranslateWithList(ZnValueRef canvas, ZnValueRef list) {
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasTranslate(canvas, tx, ty);
}

// ---- States and layers -------------------------------------------------------------

void ZnCanvasSaveState(ZnValueRef canvas) {
  // The state is pushed first because that step can fail; saving the context anyway would leave a
  // save that no pop matches. Properties still marked dirty stay so and are passed at the next
  // draw.
  if (!ZnCanvasPushState(canvas)) return;
  ZnGContextSave(ZnCanvasGetPayload(canvas)->context);
}

void ZnCanvasRestoreState(ZnValueRef canvas) {
  // With nothing saved, the context must not be restored either.
  if (!ZnCanvasPopState(canvas)) return;
  ZnGContextRestore(ZnCanvasGetPayload(canvas)->context);
}

// A layer whose state cannot be pushed is not begun, so that its end
// finds the stack as it was.
void ZnCanvasBeginLayer(ZnValueRef canvas) {
  // Properties set so far belong outside the layer, so they are passed before it begins.
  ZnCanvasApplyState(canvas);
  if (!ZnCanvasPushState(canvas)) return;
  // Lets ZnCanvasUnwindCurrent end this level as a layer rather than restore it as a save.
  Top(ZnCanvasGetPayload(canvas)).layer = true;
  ZnGContextBeginLayer(ZnCanvasGetPayload(canvas)->context, true);
}

void ZnCanvasBeginLayerWithEffect(ZnValueRef effect, ZnValueRef canvas) {
  ZnCanvasApplyState(canvas);
  if (!ZnCanvasPushState(canvas)) return;
  Top(ZnCanvasGetPayload(canvas)).layer = true;
  ZnGBitmapEffects effects;
  ZnCanvasEffectToBitmapEffects(effect, &effects);
  ZnGContext* context = ZnCanvasGetPayload(canvas)->context;
  // The layer is limited to the current clip bounds, read before it begins.
  ZnGContextBeginLayerWithEffects(context, ZnGContextGetClipBounds(context), effects);
}

void ZnCanvasEndLayer(ZnValueRef canvas) {
  // The pop marks every property dirty, so those changed inside the layer are set back at the next
  // draw.
  if (!ZnCanvasPopState(canvas)) return;
  ZnGContextEndLayer(ZnCanvasGetPayload(canvas)->context);
}

// ---- The current path -------------------------------------------------------------

void ZnCanvasMoveTo(ZnValueRef point, ZnValueRef canvas) {
  ZnGPoint p;
  if (PointArgument(point, &p)) ZnGContextMoveTo(ZnCanvasGetPayload(canvas)->context, p.x, p.y);
}

void ZnCanvasLineTo(ZnValueRef point, ZnValueRef canvas) {
  ZnGPoint p;
  if (PointArgument(point, &p)) ZnGContextLineTo(ZnCanvasGetPayload(canvas)->context, p.x, p.y);
}

void ZnCanvasCurveThroughPoint(ZnValueRef control, ZnValueRef end, ZnValueRef canvas) {
  ZnGPoint c, e;
  // Both points are checked before the context is called, so one bad argument adds no segment at
  // all.
  if (PointArgument(control, &c) && PointArgument(end, &e))
    ZnGContextQuadraticTo(ZnCanvasGetPayload(canvas)->context, c.x, c.y, e.x, e.y);
}

void ZnCanvasCurveThroughPoints(ZnValueRef first, ZnValueRef second, ZnValueRef end, ZnValueRef canvas) {
  ZnGPoint a, b, e;
  if (PointArgument(first, &a) && PointArgument(second, &b) && PointArgument(end, &e))
    ZnGContextCubicTo(ZnCanvasGetPayload(canvas)->context, a.x, a.y, b.x, b.y, e.x, e.y);
}

void ZnCanvasClosePath(ZnValueRef canvas) { ZnGContextCloseSubpath(ZnCanvasGetPayload(canvas)->context); }

// Appends to the current path rather than replacing it.
void ZnCanvasAddPath(ZnValueRef path, ZnValueRef canvas) {
  if (ZnCanvasValueIsOfType(path, kZnCanvasPathTypeInfo))
    ZnGContextAddPath(ZnCanvasGetPayload(canvas)->context, ZnCanvasPathGetPath(path));
}

void ZnCanvasClipToRect(ZnValueRef rectangle, ZnValueRef canvas) {
  if (ZnCanvasValueIsOfType(rectangle, kZnCanvasRectangleTypeInfo))
    ZnGContextClipToRect(ZnCanvasGetPayload(canvas)->context, ZnCanvasRectangleGet(rectangle));
}

// ---- Drawing -------------------------------------------------------------------------

void ZnCanvasFill(ZnValueRef canvas) { Paint(canvas, ZnGContextFill); }

void ZnCanvasStroke(ZnValueRef canvas) { Paint(canvas, ZnGContextStroke); }

void ZnCanvasFillPath(ZnValueRef path, ZnValueRef canvas) {
  // Segments already in the current path are filled along with the added ones.
  ZnCanvasAddPath(path, canvas);
  ZnCanvasFill(canvas);
}

void ZnCanvasStrokePath(ZnValueRef path, ZnValueRef canvas) {
  ZnCanvasAddPath(path, canvas);
  ZnCanvasStroke(canvas);
}

void ZnCanvasDrawImage(ZnValueRef image, ZnValueRef destination, ZnValueRef canvas) {
  uint32_t width = 0;
  uint32_t height = 0;
  // The size is needed to name the whole image as the source. Failure here replaces any pending
  // error with the canvas's own, whereas a frame that cannot be locked later is passed over
  // silently.
  if (!ZnImageRepGetGeometry(ZnCanvasImageGetRep(image), &width, &height)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    ZnCanvasThrowError(kZnCanvasImageRepGetGeometryErrorTypeInfo);
    return;
  }
  DrawRectOfImage({0.0f, 0.0f, float(width), float(height)}, image, ZnCanvasRectangleGet(destination), canvas);
}

void ZnCanvasDrawRectOfImage(ZnValueRef source, ZnValueRef image, ZnValueRef destination, ZnValueRef canvas) {
  DrawRectOfImage(ZnCanvasRectangleGet(source), image, ZnCanvasRectangleGet(destination), canvas);
}

void ZnCanvasFillText(ZnValueRef text, ZnValueRef point, ZnValueRef canvas) {
  ZnGPoint p;
  if (!IsText(text) || !PointArgument(point, &p)) return;
  ZnCanvasApplyState(canvas);
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  // The point gives the left end of the text's baseline; the font comes from the top state, not
  // from the context.
  ZnFontDrawText(payload->context, p.x, p.y, TextOf(text), ZnCanvasFontGetFont(Top(payload).font), false, false);
}

void ZnCanvasFillTextAligned(ZnValueRef text, int32_t alignment, ZnValueRef rectangle, ZnValueRef canvas) {
  if (!IsText(text)) return;
  // Undoes ZnCanvasAlignmentEvaluate: the low two bits hold the horizontal part and the next two
  // the vertical, both shifted up by one. For 5, 5 & 3 is 1 and 5 >> 2 is 1, so both parts are 0,
  // the centre.
  int32_t h = (alignment & 3) - 1;
  int32_t v = ((alignment >> 2) & 3) - 1;
  // Two bits can also hold 3, which decodes to 2 and is no alignment, so nothing is drawn.
  if (h > 1 || v > 1) return;
  ZnCanvasPayload* payload = ZnCanvasGetPayload(canvas);
  ZnFont* font = ZnCanvasFontGetFont(Top(payload).font);
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  auto w = float(ZnFontMeasureText(font, TextOf(text), ZnGContextGetDeviceTransform(payload->context)));
  float ascent = ZnFontGetAscent(font);
  float descent = ZnFontGetDescent(font);
  // For a rectangle 100 wide and text 31 wide, left gives 0, centre 34.5 and right 69. Text wider
  // than the rectangle gives negative offsets for centre and right, so it runs over on the left.
  float dx = h < 0 ? 0.0f : h == 0 ? (r.width - w) * 0.5f : r.width - w;
  // Places the baseline, not the top of the text. With a height of 40, an ascent of 12 and a
  // descent of 4, top gives 12, middle (40 - 16) / 2 + 12 = 24, and bottom 36.
  float dy = v < 0 ? ascent : v == 0 ? (r.height - (descent + ascent)) * 0.5f + ascent : r.height - descent;
  ZnCanvasApplyState(canvas);
  // Only the offsets are cut to whole units, towards zero, so a centred 34.5 becomes 34; a
  // fraction in the rectangle's own origin is kept.
  ZnFontDrawText(payload->context, r.x + std::trunc(dx), r.y + std::trunc(dy), TextOf(text), font, false, false);
}

ZnValueRef ZnCanvasMeasureText(ZnValueRef text, ZnValueRef canvas) {
  // Stays null, and is returned so, if the measuring call stores nothing.
  ZnValueRef bounds = nullptr;
  ZnCanvasFontMeasureTextTypographicBoundsOnCanvas(text, canvas, &bounds);
  return bounds;
}

// Packs two parts from -1 to 1 into one number that ZnCanvasFillTextAligned takes apart. Right (1)
// and top (-1) give 2 + 0 = 2; left (-1) and bottom (1) give 0 + 8 = 8.
void ZnCanvasAlignmentEvaluate(int32_t horizontal, int32_t vertical, int32_t* r_alignment) {
  *r_alignment = (horizontal + 1) + 4 * (vertical + 1);
}
