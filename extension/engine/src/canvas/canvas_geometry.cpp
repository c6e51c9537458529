// Rectangles, points and transforms of the canvas module.
#include "extension/canvas_geometry.h"

#include <cmath>

#include "foundation/foundation.h"

namespace {

// Gives rectangles, points and transforms their constructors, getters and setters, together with
// the transform algebra behind them. The values are treated as immutable: a Make helper writes a
// new value to a result, while a Store helper replaces the value in the caller's variable, and
// both leave it alone when creation fails. Relative changes such as scaling multiply the matrix
// through StoreProduct. Setting a single part, such as the rotation, instead decomposes the
// matrix, changes that part and composes it again. Angles are degrees at the interface and radians
// inside ZnCanvasTransformParts.
constexpr double kPi = 3.14159265358979323846;

// Creates into a local first, so a failed creation leaves the caller's result unwritten.
// MakePoint, MakeTransform and MakeList follow the same pattern.
void MakeRectangle(const ZnGRectangle& rectangle, ZnValueRef* r_rectangle) {
  ZnValueRef made = nullptr;
  if (ZnCanvasRectangleCreate(rectangle, &made)) *r_rectangle = made;
}

// For a variable that already holds a value: ZnCanvasStoreInOut swaps the new one in, and it is
// reached only once the new value exists.
void StoreRectangle(const ZnGRectangle& rectangle, ZnValueRef* x_rectangle) {
  ZnValueRef made = nullptr;
  if (ZnCanvasRectangleCreate(rectangle, &made)) ZnCanvasStoreInOut(x_rectangle, made);
}

void MakePoint(const ZnGPoint& point, ZnValueRef* r_point) {
  ZnValueRef made = nullptr;
  if (ZnCanvasPointCreate(point, &made)) *r_point = made;
}

void StorePoint(const ZnGPoint& point, ZnValueRef* x_point) {
  ZnValueRef made = nullptr;
  if (ZnCanvasPointCreate(point, &made)) ZnCanvasStoreInOut(x_point, made);
}

void MakeTransform(const ZnGAffineTransform& transform, ZnValueRef* r_transform) {
  ZnValueRef made = nullptr;
  if (ZnCanvasTransformCreate(transform, &made)) *r_transform = made;
}

void StoreTransform(const ZnGAffineTransform& transform, ZnValueRef* x_transform) {
  ZnValueRef made = nullptr;
  if (ZnCanvasTransformCreate(transform, &made)) ZnCanvasStoreInOut(x_transform, made);
}

// The variable's transform times b.
void StoreProduct(ZnValueRef* x_transform, const ZnGAffineTransform& b) {
  // The variable's transform is the left factor. Matrix products do not commute, so swapping the
  // arguments would change what scaling or rotating an existing transform gives.
  StoreTransform(ZnCanvasTransformMultiplied(ZnCanvasTransformGet(*x_transform), b), x_transform);
}

void MakeList(const float* values, uint32_t count, ZnValueRef* r_list) {
  ZnValueRef list = nullptr;
  if (ZnCanvasListFromFloats(values, count, &list)) *r_list = list;
}

// Works in double, since kPi is a double, and rounds to float once at the end. A quarter turn,
// about 1.5708, gives 90.
float Degrees(float radians) { return static_cast<float>(radians * 180.0 / kPi); }
float Radians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }

}  // namespace

// ---- The algebra -----------------------------------------------------------------

ZnGAffineTransform ZnCanvasTransformMultiplied(const ZnGAffineTransform& a, const ZnGAffineTransform& b) {
  // Keeps the order of the factors: a on the left, b on the right.
  return ZnGAffineTransformConcat(a, b);
}

// By the determinant, which is not tested: a singular transform gives
// entries that are not finite.
ZnGAffineTransform ZnCanvasTransformInverse(const ZnGAffineTransform& t) {
  // For {2, 0, 0, 4, 10, 20} this is 2 * 4 - 0 * 0 = 8.
  float det = t.a * t.d - t.c * t.b;
  ZnGAffineTransform inverse;
  inverse.a = t.d / det;
  inverse.b = -t.b / det;
  inverse.c = -t.c / det;
  inverse.d = t.a / det;
  // The translation is the old one sent through the inverted linear part and negated. For {2, 0,
  // 0, 4, 10, 20} the inverse has a = 0.5 and d = 0.25, so tx = 0 - 0.5 * 10 = -5 and ty = 0 -
  // 0.25 * 20 = -5.
  inverse.tx = (t.c / det) * t.ty - inverse.a * t.tx;
  inverse.ty = (t.b / det) * t.tx - (t.a / det) * t.ty;
  return inverse;
}

// Splits a matrix into translation, rotation, skew and scale by turning the rotation back and
// reading the rest from what remains. When it cannot, it throws, returns false and leaves r_parts
// untouched, so callers just return. For {2, 0, 0, 3, 5, 7} it gives scale 2 and 3, rotation 0,
// skew 0 and translation 5 and 7.
bool ZnCanvasTransformDecompose(const ZnGAffineTransform& t, ZnCanvasTransformParts* r_parts) {
  // The translation is left out here so that it does not get mixed into the product below; it is
  // copied unchanged from t at the end.
  ZnGAffineTransform linear = {t.a, t.b, t.c, t.d, 0.0f, 0.0f};
  // The direction into which the x axis maps.
  float theta = std::atan2(t.b, t.a);
  // Theta is in radians while the rotation constructor takes degrees, hence the conversion.
  ZnGAffineTransform upright =
      ZnGAffineTransformConcat(ZnGAffineTransformMakeRotation(-Degrees(theta)), linear);
  // Both values are divisors below. An all-zero linear part, for one, gives theta 0 and a zero
  // here, and so throws. The test is for exact zero, so a very small scale passes and can give
  // very large skews.
  if (upright.a == 0.0f || upright.d == 0.0f) return ZnCanvasThrowError(kZnCanvasTransformDecomposeErrorTypeInfo);
  // The rotation is taken out first, so a mirror in x does not come back as a negative x scale:
  // {-1, 0, 0, 1, 0, 0} has theta = pi and yields a scale of about 1 and -1 with a half turn.
  r_parts->scale_x = upright.a;
  r_parts->scale_y = upright.d;
  // Kept in radians; ZnCanvasTransformGetRotation and ZnCanvasTransformSetRotation convert at the
  // interface.
  r_parts->rotation = theta;
  // The skews are relative to the scales, so changing a scale later keeps them. With upright.c = 6
  // and upright.d = 3, skew_x is 2.
  r_parts->skew_x = upright.c / upright.d;
  r_parts->skew_y = upright.b / upright.a;
  r_parts->translate_x = t.tx;
  r_parts->translate_y = t.ty;
  return true;
}

// Rebuilds a matrix as translation * rotation * skew * scale. The order has to agree with how
// ZnCanvasTransformDecompose takes the matrix apart, or setting one part would disturb the others.
// The rebuilt entries can differ from the original by rounding.
ZnGAffineTransform ZnCanvasTransformCompose(const ZnCanvasTransformParts& parts) {
  ZnGAffineTransform t = ZnGAffineTransformMakeTranslation(parts.translate_x, parts.translate_y);
  t = ZnGAffineTransformConcat(t, ZnGAffineTransformMakeRotation(Degrees(parts.rotation)));
  t = ZnGAffineTransformConcat(t, ZnGAffineTransformMakeSkew(parts.skew_x, parts.skew_y));
  return ZnGAffineTransformConcat(t, ZnGAffineTransformMakeScale(parts.scale_x, parts.scale_y));
}

void ZnCanvasRectangleGetFloatRect(ZnCanvasRectangleRef rectangle, ZnGRectangle* r_rectangle) {
  *r_rectangle = ZnCanvasRectangleGet(rectangle);
}

void ZnCanvasPointGetFloatPoint(ZnCanvasPointRef point, ZnGPoint* r_point) { *r_point = ZnCanvasPointGet(point); }

// ---- Rectangles ------------------------------------------------------------------------

void ZnCanvasRectangleMakeWithLTRB(float left, float top, float right, float bottom, ZnValueRef* r_rectangle) {
  // Edges become origin and size: 10, 20, 110, 70 gives {10, 20, 100, 50}. The edges are not
  // sorted, so a right edge smaller than the left one gives a negative width.
  MakeRectangle({left, top, right - left, bottom - top}, r_rectangle);
}

void ZnCanvasRectangleMakeWithList(ZnValueRef list, ZnValueRef* r_rectangle) {
  ZnGRectangle rectangle;
  // The local is uninitialized until the list has been read, so it may be used only on success.
  if (ZnCanvasRectangleFromList(list, &rectangle)) MakeRectangle(rectangle, r_rectangle);
}

void ZnCanvasRectangleGetLeft(ZnValueRef rectangle, float* r_value) { *r_value = ZnCanvasRectangleGet(rectangle).x; }
void ZnCanvasRectangleGetTop(ZnValueRef rectangle, float* r_value) { *r_value = ZnCanvasRectangleGet(rectangle).y; }
void ZnCanvasRectangleGetRight(ZnValueRef rectangle, float* r_value) {
  // The right edge is not stored but derived: {10, 20, 100, 50} gives 110.
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  *r_value = r.x + r.width;
}
void ZnCanvasRectangleGetBottom(ZnValueRef rectangle, float* r_value) {
  ZnGRectangle r = ZnCanvasRectangleGet(rectangle);
  *r_value = r.y + r.height;
}
void ZnCanvasRectangleGetWidth(ZnValueRef rectangle, float* r_value) {
  *r_value = ZnCanvasRectangleGet(rectangle).width;
}
void ZnCanvasRectangleGetHeight(ZnValueRef rectangle, float* r_value) {
  *r_value = ZnCanvasRectangleGet(rectangle).height;
}

// Moves the rectangle and keeps its width, so the right edge moves along. Setting left to 30 on
// {10, 20, 100, 50} gives {30, 20, 100, 50}, whose right edge is now 130.
void ZnCanvasRectangleSetLeft(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  r.x = value;
  StoreRectangle(r, x_rectangle);
}
// As with the left edge, the height is kept and the bottom edge moves along.
void ZnCanvasRectangleSetTop(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  r.y = value;
  StoreRectangle(r, x_rectangle);
}
// The rectangle moves so that its right edge lies at the value.
void ZnCanvasRectangleSetRight(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  // For {10, 20, 100, 50} and a value of 200, x becomes 200 - 100 = 100.
  r.x = value - r.width;
  StoreRectangle(r, x_rectangle);
}
void ZnCanvasRectangleSetBottom(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  // The height is kept: for {10, 20, 100, 50} and a value of 100, y becomes 100 - 50 = 50.
  r.y = value - r.height;
  StoreRectangle(r, x_rectangle);
}
// The left edge stays and the right edge moves. The value is not checked, so zero and negative
// widths are passed on.
void ZnCanvasRectangleSetWidth(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  r.width = value;
  StoreRectangle(r, x_rectangle);
}
// The top edge stays and the bottom edge moves.
void ZnCanvasRectangleSetHeight(float value, ZnValueRef* x_rectangle) {
  ZnGRectangle r = ZnCanvasRectangleGet(*x_rectangle);
  r.height = value;
  StoreRectangle(r, x_rectangle);
}

// ---- Points ---------------------------------------------------------------------------------

void ZnCanvasPointMake(float x, float y, ZnValueRef* r_point) { MakePoint({x, y}, r_point); }

void ZnCanvasPointMakeWithList(ZnValueRef list, ZnValueRef* r_point) {
  ZnGPoint point;
  // A list that cannot be read leaves r_point unwritten.
  if (ZnCanvasPointFromList(list, &point)) MakePoint(point, r_point);
}

void ZnCanvasPointGetX(ZnValueRef point, float* r_value) { *r_value = ZnCanvasPointGet(point).x; }
void ZnCanvasPointGetY(ZnValueRef point, float* r_value) { *r_value = ZnCanvasPointGet(point).y; }

// Changes a copy of the coordinates and stores a new point, so other holders of the old point
// value do not see the change.
void ZnCanvasPointSetX(float value, ZnValueRef* x_point) {
  ZnGPoint p = ZnCanvasPointGet(*x_point);
  p.x = value;
  StorePoint(p, x_point);
}
void ZnCanvasPointSetY(float value, ZnValueRef* x_point) {
  ZnGPoint p = ZnCanvasPointGet(*x_point);
  p.y = value;
  StorePoint(p, x_point);
}

// ---- Transforms, making ------------------------------------------------------------------

void ZnCanvasTransformMakeIdentity(ZnValueRef* r_transform) {
  *r_transform = ZnValueRetain(ZnCanvasIdentityTransform());
}

void ZnCanvasTransformMakeScale(float sx, float sy, ZnValueRef* r_transform) {
  MakeTransform(ZnGAffineTransformMakeScale(sx, sy), r_transform);
}

void ZnCanvasTransformMakeScaleWithList(ZnValueRef list, ZnValueRef* r_transform) {
  float sx, sy;
  // The factors are written by the list reader, so they are used only when it succeeds.
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasTransformMakeScale(sx, sy, r_transform);
}

// The angle is in degrees and is not reduced to a single turn here.
void ZnCanvasTransformMakeRotation(float angle, ZnValueRef* r_transform) {
  MakeTransform(ZnGAffineTransformMakeRotation(angle), r_transform);
}

void ZnCanvasTransformMakeTranslation(float tx, float ty, ZnValueRef* r_transform) {
  MakeTransform(ZnGAffineTransformMakeTranslation(tx, ty), r_transform);
}

void ZnCanvasTransformMakeTranslationWithList(ZnValueRef list, ZnValueRef* r_transform) {
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasTransformMakeTranslation(tx, ty, r_transform);
}

void ZnCanvasTransformMakeSkew(float kx, float ky, ZnValueRef* r_transform) {
  MakeTransform(ZnGAffineTransformMakeSkew(kx, ky), r_transform);
}

void ZnCanvasTransformMakeSkewWithList(ZnValueRef list, ZnValueRef* r_transform) {
  float kx, ky;
  if (ZnCanvasSkewFromList(list, &kx, &ky)) ZnCanvasTransformMakeSkew(kx, ky, r_transform);
}

// Takes the entries as they are, singular matrices included; inverting or decomposing is where
// such a matrix makes a difference.
void ZnCanvasTransformMakeWithMatrixValues(float a, float b, float c, float d, float tx, float ty,
                                           ZnValueRef* r_transform) {
  MakeTransform({a, b, c, d, tx, ty}, r_transform);
}

void ZnCanvasTransformMakeWithMatrixAsList(ZnValueRef list, ZnValueRef* r_transform) {
  ZnGAffineTransform t;
  if (ZnCanvasMatrixFromList(list, &t)) MakeTransform(t, r_transform);
}

// Leaves both operands alone and writes the product to a separate result, where
// ZnCanvasTransformConcat replaces its first operand.
void ZnCanvasTransformMultiply(ZnValueRef a, ZnValueRef b, ZnValueRef* r_transform) {
  MakeTransform(ZnCanvasTransformMultiplied(ZnCanvasTransformGet(a), ZnCanvasTransformGet(b)), r_transform);
}

// ---- Transforms, altering -------------------------------------------------------------------

void ZnCanvasTransformConcat(ZnValueRef* x_transform, ZnValueRef b) {
  StoreProduct(x_transform, ZnCanvasTransformGet(b));
}

// Multiplies the matrix directly and does not decompose it, so unlike
// ZnCanvasTransformSetScaleAsList it also works on a transform that has no parts.
void ZnCanvasTransformScale(ZnValueRef* x_transform, float sx, float sy) {
  StoreProduct(x_transform, ZnGAffineTransformMakeScale(sx, sy));
}

void ZnCanvasTransformScaleWithList(ZnValueRef* x_transform, ZnValueRef list) {
  float sx, sy;
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasTransformScale(x_transform, sx, sy);
}

// Adds to the rotation already present, while ZnCanvasTransformSetRotation replaces it.
void ZnCanvasTransformRotate(ZnValueRef* x_transform, float angle) {
  StoreProduct(x_transform, ZnGAffineTransformMakeRotation(angle));
}

// A product, not an addition to tx and ty, so the linear part already in the transform has a say
// in the result.
void ZnCanvasTransformTranslate(ZnValueRef* x_transform, float tx, float ty) {
  StoreProduct(x_transform, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnCanvasTransformTranslateWithList(ZnValueRef* x_transform, ZnValueRef list) {
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasTransformTranslate(x_transform, tx, ty);
}

void ZnCanvasTransformSkew(ZnValueRef* x_transform, float kx, float ky) {
  StoreProduct(x_transform, ZnGAffineTransformMakeSkew(kx, ky));
}

// On a list that cannot be read, the variable keeps its transform.
void ZnCanvasTransformSkewWithList(ZnValueRef* x_transform, ZnValueRef list) {
  float kx, ky;
  if (ZnCanvasSkewFromList(list, &kx, &ky)) ZnCanvasTransformSkew(x_transform, kx, ky);
}

// ---- Transforms, parts --------------------------------------------------------------------------

void ZnCanvasTransformGetMatrixAsList(ZnValueRef transform, ZnValueRef* r_list) {
  ZnGAffineTransform t = ZnCanvasTransformGet(transform);
  // The same order as the parameters of ZnCanvasTransformMakeWithMatrixValues.
  const float values[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
  MakeList(values, 6, r_list);
}

// Replaces the whole matrix, so the old transform is neither read nor decomposed.
void ZnCanvasTransformSetMatrixAsList(ZnValueRef list, ZnValueRef* x_transform) {
  ZnGAffineTransform t;
  if (ZnCanvasMatrixFromList(list, &t)) StoreTransform(t, x_transform);
}

void ZnCanvasTransformGetInverse(ZnValueRef transform, ZnValueRef* r_transform) {
  MakeTransform(ZnCanvasTransformInverse(ZnCanvasTransformGet(transform)), r_transform);
}

void ZnCanvasTransformGetScaleAsList(ZnValueRef transform, ZnValueRef* r_list) {
  ZnCanvasTransformParts parts = {};
  // The error has already been thrown by the decomposition, so returning is enough; r_list stays
  // unwritten.
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(transform), &parts)) return;
  const float values[2] = {parts.scale_x, parts.scale_y};
  MakeList(values, 2, r_list);
}

// Setting a part decomposes first: a transform without parts throws before
// the argument is looked at.
void ZnCanvasTransformSetScaleAsList(ZnValueRef list, ZnValueRef* x_transform) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(*x_transform), &parts)) return;
  // Overwrites the two scale entries in place; rotation, skew and translation go into the
  // composition as they were read.
  if (!ZnCanvasScaleFromList(list, &parts.scale_x, &parts.scale_y)) return;
  StoreTransform(ZnCanvasTransformCompose(parts), x_transform);
}

// The result lies between -180 and 180 degrees, since the angle comes from atan2. Without parts an
// error is thrown and r_angle is not written.
void ZnCanvasTransformGetRotation(ZnValueRef transform, float* r_angle) {
  ZnCanvasTransformParts parts = {};
  if (ZnCanvasTransformDecompose(ZnCanvasTransformGet(transform), &parts)) *r_angle = Degrees(parts.rotation);
}

void ZnCanvasTransformSetRotation(float angle, ZnValueRef* x_transform) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(*x_transform), &parts)) return;
  // Parts hold radians. Setting 90 stores about 1.5708, which ZnCanvasTransformCompose turns back
  // into 90 for the rotation constructor.
  parts.rotation = Radians(angle);
  StoreTransform(ZnCanvasTransformCompose(parts), x_transform);
}

// Reports the skew as factors relative to the scale, as the decomposition leaves them, not as
// angles.
void ZnCanvasTransformGetSkewAsList(ZnValueRef transform, ZnValueRef* r_list) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(transform), &parts)) return;
  const float values[2] = {parts.skew_x, parts.skew_y};
  MakeList(values, 2, r_list);
}

void ZnCanvasTransformSetSkewAsList(ZnValueRef list, ZnValueRef* x_transform) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(*x_transform), &parts)) return;
  // Returning here keeps the old transform even if the reader had already written to the parts,
  // because those are only a local copy.
  if (!ZnCanvasSkewFromList(list, &parts.skew_x, &parts.skew_y)) return;
  StoreTransform(ZnCanvasTransformCompose(parts), x_transform);
}

// The values equal the matrix's tx and ty, but they are read through the decomposition, so a
// transform without parts throws here too.
void ZnCanvasTransformGetTranslationAsList(ZnValueRef transform, ZnValueRef* r_list) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(transform), &parts)) return;
  const float values[2] = {parts.translate_x, parts.translate_y};
  MakeList(values, 2, r_list);
}

void ZnCanvasTransformSetTranslationAsList(ZnValueRef list, ZnValueRef* x_transform) {
  ZnCanvasTransformParts parts = {};
  if (!ZnCanvasTransformDecompose(ZnCanvasTransformGet(*x_transform), &parts)) return;
  if (!ZnCanvasTranslationFromList(list, &parts.translate_x, &parts.translate_y)) return;
  // The whole matrix is rebuilt from its parts, so its linear entries may change by rounding even
  // though only the translation was set.
  StoreTransform(ZnCanvasTransformCompose(parts), x_transform);
}
