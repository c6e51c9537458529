// Gradients and gradient stops of the canvas module. A gradient's geometry
// is its transform from gradient space to user space, named by three
// points: from = T(0, 0), to = T(1, 0), via = T(0, 1).
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"

namespace {

// Builds and edits gradients and their stops, keeping each ramp a list of stops in order of
// offset. A ramp set as a whole passes through CheckRamp, while ZnCanvasGradientAddStop finds the
// right place for one stop. Setters copy the gradient's payload, change one field and let
// StoreGradient replace the value in the caller's variable. Changes of geometry, whether by moving
// a point or by scaling, rotating and translating, end in StoreTransform.
bool IsStop(ZnValueRef value) { return ZnCanvasValueIsOfType(value, kZnCanvasGradientStopTypeInfo); }

// An element that is not a stop has no error of the canvas's own; it fails
// with the generic error, so that the caller sees the failure.
bool ThrowNotAStop() { return ZnErrorThrowGeneric(ZnSTR("gradient ramp element is not a gradient stop")); }

// Every element a stop, offsets in 0..1 and never decreasing.
bool CheckRamp(ZnValueRef ramp) {
  // An empty list passes, since the loop does not run; ZnCanvasGradientMakeWithRamp tests for that
  // case itself.
  uint32_t count = ZnProperListGetLength(ramp);
  float previous = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    ZnValueRef stop = ZnProperListFetchElementAtIndex(ramp, i);
    // The type is tested first because the offset may be read only from a stop.
    if (!IsStop(stop)) return ThrowNotAStop();
    float offset = ZnCanvasGradientStopGetOffsetValue(stop);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(offset >= 0.0f && offset <= 1.0f)) return ZnCanvasThrowError(kZnCanvasGradientStopRangeErrorTypeInfo);
    // Equal offsets are allowed and make a hard colour edge: 0.5, 0.5 passes, while 0.5, 0.4
    // throws.
    if (i > 0 && offset < previous) return ZnCanvasThrowError(kZnCanvasGradientStopOrderErrorTypeInfo);
    previous = offset;
  }
  return true;
}

// Tells only whether the value is a list; its elements are left to CheckRamp.
bool IsRamp(ZnValueRef ramp) { return ramp != nullptr && ZnValueGetTypeCode(ramp) == kZnValueTypeCodeProperList; }

// Makes a new gradient from the payload and swaps it into the variable; on failure the old
// gradient stays.
void StoreGradient(const ZnCanvasGradientPayload& gradient, ZnValueRef* x_gradient) {
  ZnValueRef made = nullptr;
  if (ZnCanvasGradientCreate(gradient, &made)) ZnCanvasStoreInOut(x_gradient, made);
}

// Wraps the matrix in a transform value and puts it into a copy of the payload, so ramp, kind and
// flags carry over.
void StoreTransform(const ZnGAffineTransform& transform, ZnValueRef* x_gradient) {
  ZnValueRef made_transform = nullptr;
  if (!ZnCanvasTransformCreate(transform, &made_transform)) return;
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  gradient.transform = made_transform;
  StoreGradient(gradient, x_gradient);
  // The payload only borrowed the transform, so the local reference is dropped here, after the
  // gradient has been made.
  ZnValueRelease(made_transform);
}

// The gradient's own transform is the left factor, as for the canvas's transform values.
void StoreProduct(ZnValueRef* x_gradient, const ZnGAffineTransform& b) {
  ZnGAffineTransform t = ZnCanvasTransformGet(ZnCanvasGradientGet(*x_gradient).transform);
  StoreTransform(ZnCanvasTransformMultiplied(t, b), x_gradient);
}

void StoreFlag(uint8_t flag, bool on, ZnValueRef* x_gradient) {
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  // Touches one flag and keeps the others: with wrap and mirror both set, clearing wrap leaves
  // mirror.
  gradient.flags = on ? uint8_t(gradient.flags | flag) : uint8_t(gradient.flags & ~flag);
  StoreGradient(gradient, x_gradient);
}

// The values index the points arrays in GetCorner and SetCorner, so their order must match the
// order of the entries there.
enum Corner { kFrom, kTo, kVia };

void GetCorner(ZnValueRef gradient, Corner corner, ZnValueRef* r_point) {
  ZnGAffineTransform t = ZnCanvasTransformGet(ZnCanvasGradientGet(gradient).transform);
  // Each entry is the transform applied to (0, 0), (1, 0) and (0, 1). For {100, 0, 0, 50, 10, 20}
  // the points are (10, 20), (110, 20) and (10, 70).
  ZnGPoint points[3] = {{t.tx, t.ty}, {t.a + t.tx, t.b + t.ty}, {t.c + t.tx, t.d + t.ty}};
  ZnValueRef made = nullptr;
  if (ZnCanvasPointCreate(points[corner], &made)) *r_point = made;
}

// One of the three points moves; the other two stay where they are.
void SetCorner(ZnValueRef point, Corner corner, ZnValueRef* x_gradient) {
  ZnGAffineTransform t = ZnCanvasTransformGet(ZnCanvasGradientGet(*x_gradient).transform);
  // All three points are worked out before one is replaced; changing tx and ty alone for a new
  // from would drag the other two along.
  ZnGPoint points[3] = {{t.tx, t.ty}, {t.a + t.tx, t.b + t.ty}, {t.c + t.tx, t.d + t.ty}};
  points[corner] = ZnCanvasPointGet(point);
  const ZnGPoint& from = points[kFrom];
  const ZnGPoint& to = points[kTo];
  const ZnGPoint& via = points[kVia];
  // Turns the points back into a matrix, with both axes measured from the from point. Moving from
  // to (0, 0) in the example of GetCorner gives {110, 20, 10, 70, 0, 0}, which still maps (1, 0)
  // to (110, 20).
  StoreTransform({to.x - from.x, to.y - from.y, via.x - from.x, via.y - from.y, from.x, from.y}, x_gradient);
}

}  // namespace

// ---- Stops ------------------------------------------------------------------------------

void ZnCanvasGradientStopMake(float offset, ZnValueRef color, ZnValueRef* r_stop) {
  // The range of the offset is tested when the stop enters a ramp, by CheckRamp or
  // ZnCanvasGradientAddStop.
  ZnValueRef made = nullptr;
  if (ZnCanvasGradientStopCreate(offset, color, &made)) *r_stop = made;
}

void ZnCanvasGradientStopGetOffset(ZnValueRef stop, float* r_offset) {
  *r_offset = ZnCanvasGradientStopGetOffsetValue(stop);
}

void ZnCanvasGradientStopGetColor(ZnValueRef stop, ZnValueRef* r_color) {
  *r_color = ZnValueRetain(ZnCanvasGradientStopGetColorValue(stop));
}

void ZnCanvasGradientStopSetOffset(float offset, ZnValueRef* x_stop) {
  ZnValueRef made = nullptr;
  // The colour is borrowed from the old stop, so the new stop has to be made before the variable
  // is overwritten.
  if (ZnCanvasGradientStopCreate(offset, ZnCanvasGradientStopGetColorValue(*x_stop), &made))
    ZnCanvasStoreInOut(x_stop, made);
}

void ZnCanvasGradientStopSetColor(ZnValueRef color, ZnValueRef* x_stop) {
  ZnValueRef made = nullptr;
  if (ZnCanvasGradientStopCreate(ZnCanvasGradientStopGetOffsetValue(*x_stop), color, &made))
    ZnCanvasStoreInOut(x_stop, made);
}

// ---- Gradients ---------------------------------------------------------------------------

void ZnCanvasGradientEvaluateType(int32_t kind, int32_t* r_kind) { *r_kind = kind; }

void ZnCanvasGradientMakeWithRamp(int32_t kind, ZnValueRef ramp, ZnValueRef* r_gradient) {
  // A value that is not a list returns with no error thrown here, and r_gradient stays unwritten.
  if (!IsRamp(ramp)) return;
  if (ZnProperListGetLength(ramp) == 0) {
    ZnCanvasThrowError(kZnCanvasGradientInvalidRampErrorTypeInfo);
    return;
  }
  if (!CheckRamp(ramp)) return;
  ZnValueRef held = nullptr;
  if (!ZnProperListCopy(ramp, &held)) return;
  // The identity transform puts the three points at (0, 0), (1, 0) and (0, 1) until the geometry
  // is set. The kind is cast as it comes and not checked here.
  ZnCanvasGradientPayload gradient = {static_cast<uint32_t>(kind), held, 0, 1, ZnCanvasIdentityTransform(), 0};
  ZnValueRef made = nullptr;
  if (ZnCanvasGradientCreate(gradient, &made)) *r_gradient = made;
  // Drops the local reference to the copied ramp whether or not the gradient was made.
  ZnValueRelease(held);
}

void ZnCanvasGradientGetRamp(ZnValueRef gradient, ZnValueRef* r_ramp) {
  *r_ramp = ZnValueRetain(ZnCanvasGradientGet(gradient).ramp);
}

// An empty ramp is accepted here.
void ZnCanvasGradientSetRamp(ZnValueRef ramp, ZnValueRef* x_gradient) {
  // Both tests come before anything is copied, so a bad ramp leaves the gradient as it was.
  if (!IsRamp(ramp) || !CheckRamp(ramp)) return;
  ZnValueRef held = nullptr;
  if (!ZnProperListCopy(ramp, &held)) return;
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  gradient.ramp = held;
  StoreGradient(gradient, x_gradient);
  ZnValueRelease(held);
}

void ZnCanvasGradientGetTypeAsString(ZnValueRef gradient, ZnValueRef* r_type) {
  ZnNameRef word = ZnCanvasVocabularyGetWord(kZnCanvasVocabularyGradientKinds, ZnCanvasGradientGet(gradient).kind);
  // A kind without a word in the vocabulary leaves r_type unwritten and throws nothing here.
  if (word != nullptr) *r_type = ZnValueRetain(ZnNameGetString(word));
}

void ZnCanvasGradientSetTypeAsString(ZnValueRef type, ZnValueRef* x_gradient) {
  uint32_t kind = 0;
  // An unknown word throws and returns before the gradient is read, so its old kind stays.
  if (!ZnCanvasVocabularyLookup(kZnCanvasVocabularyGradientKinds, type, &kind)) {
    ZnCanvasThrowError(kZnCanvasGradientTypeErrorTypeInfo);
    return;
  }
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  gradient.kind = kind;
  StoreGradient(gradient, x_gradient);
}

void ZnCanvasGradientGetRepeat(ZnValueRef gradient, int32_t* r_repeat) {
  *r_repeat = ZnCanvasGradientGet(gradient).repeat;
}

void ZnCanvasGradientSetRepeat(int32_t repeat, ZnValueRef* x_gradient) {
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  gradient.repeat = repeat;
  StoreGradient(gradient, x_gradient);
}

void ZnCanvasGradientGetWrap(ZnValueRef gradient, bool* r_wrap) {
  *r_wrap = (ZnCanvasGradientGet(gradient).flags & kZnCanvasGradientFlagWrap) != 0;
}

void ZnCanvasGradientSetWrap(bool wrap, ZnValueRef* x_gradient) {
  StoreFlag(kZnCanvasGradientFlagWrap, wrap, x_gradient);
}

void ZnCanvasGradientGetMirror(ZnValueRef gradient, bool* r_mirror) {
  *r_mirror = (ZnCanvasGradientGet(gradient).flags & kZnCanvasGradientFlagMirror) != 0;
}

void ZnCanvasGradientSetMirror(bool mirror, ZnValueRef* x_gradient) {
  StoreFlag(kZnCanvasGradientFlagMirror, mirror, x_gradient);
}

void ZnCanvasGradientGetFrom(ZnValueRef gradient, ZnValueRef* r_point) { GetCorner(gradient, kFrom, r_point); }
void ZnCanvasGradientGetTo(ZnValueRef gradient, ZnValueRef* r_point) { GetCorner(gradient, kTo, r_point); }
void ZnCanvasGradientGetVia(ZnValueRef gradient, ZnValueRef* r_point) { GetCorner(gradient, kVia, r_point); }
void ZnCanvasGradientSetFrom(ZnValueRef point, ZnValueRef* x_gradient) { SetCorner(point, kFrom, x_gradient); }
void ZnCanvasGradientSetTo(ZnValueRef point, ZnValueRef* x_gradient) { SetCorner(point, kTo, x_gradient); }
void ZnCanvasGradientSetVia(ZnValueRef point, ZnValueRef* x_gradient) { SetCorner(point, kVia, x_gradient); }

void ZnCanvasGradientGetTransform(ZnValueRef gradient, ZnValueRef* r_transform) {
  *r_transform = ZnValueRetain(ZnCanvasGradientGet(gradient).transform);
}

// Replaces the transform, and with it all three points at once; ZnCanvasGradientTransform
// multiplies instead.
void ZnCanvasGradientSetTransform(ZnValueRef transform, ZnValueRef* x_gradient) {
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  gradient.transform = transform;
  StoreGradient(gradient, x_gradient);
}

void ZnCanvasGradientTransform(ZnValueRef* x_gradient, ZnValueRef transform) {
  StoreProduct(x_gradient, ZnCanvasTransformGet(transform));
}

// Acts on the geometry only; the stops and their offsets stay the same. Rotating and translating
// work alike.
void ZnCanvasGradientScale(ZnValueRef* x_gradient, float sx, float sy) {
  StoreProduct(x_gradient, ZnGAffineTransformMakeScale(sx, sy));
}

void ZnCanvasGradientScaleWithList(ZnValueRef* x_gradient, ZnValueRef list) {
  float sx, sy;
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasGradientScale(x_gradient, sx, sy);
}

// The angle is in degrees, as for the canvas's transforms.
void ZnCanvasGradientRotate(ZnValueRef* x_gradient, float angle) {
  StoreProduct(x_gradient, ZnGAffineTransformMakeRotation(angle));
}

void ZnCanvasGradientTranslate(ZnValueRef* x_gradient, float tx, float ty) {
  StoreProduct(x_gradient, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnCanvasGradientTranslateWithList(ZnValueRef* x_gradient, ZnValueRef list) {
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasGradientTranslate(x_gradient, tx, ty);
}

// The new stop goes after every stop of an equal or smaller offset.
void ZnCanvasGradientAddStop(ZnValueRef stop, ZnValueRef* x_gradient) {
  float offset = ZnCanvasGradientStopGetOffsetValue(stop);
  // The same test as in CheckRamp, NaN included, made before any copy so that failing here needs
  // no cleanup.
  if (!(offset >= 0.0f && offset <= 1.0f)) {
    ZnCanvasThrowError(kZnCanvasGradientStopRangeErrorTypeInfo);
    return;
  }
  ZnCanvasGradientPayload gradient = ZnCanvasGradientGet(*x_gradient);
  ZnValueRef ramp = nullptr;
  // The stop is inserted into a copy, because the ramp in the payload still belongs to the
  // gradient in the caller's variable.
  if (!ZnProperListMutableCopy(gradient.ramp, &ramp)) return;
  uint32_t count = ZnProperListGetLength(ramp);
  uint32_t index = 0;
  // Looks for the first stop with a larger offset. With 0, 0.5, 0.5, 1 and a new stop at 0.5 the
  // index ends at 3, before the 1; if no offset is larger it ends at count and the stop is
  // appended.
  for (; index < count; ++index) {
    ZnValueRef element = ZnProperListFetchElementAtIndex(ramp, index);
    if (!IsStop(element)) {
      // The early return would otherwise leak the mutable copy.
      ZnValueRelease(ramp);
      ThrowNotAStop();
      return;
    }
    if (ZnCanvasGradientStopGetOffsetValue(element) > offset) break;
  }
  ZnValueRef held = nullptr;
  // When both calls succeed, the mutable list has been consumed and held is the reference to
  // release. The return in this branch keeps the release below from dropping the list a second
  // time.
  if (ZnProperListInsertElement(ramp, stop, index) && ZnProperListCopyAndRelease(ramp, &held)) {
    gradient.ramp = held;
    StoreGradient(gradient, x_gradient);
    ZnValueRelease(held);
    return;
  }
  // Reached when inserting or copying failed; the mutable list is then still owned here, and the
  // gradient is unchanged.
  ZnValueRelease(ramp);
}
