// The canvas module's geometry: rectangles, points and transforms, made,
// read and altered, and the transform algebra the other canvas values use.
// Out parameters receive a new reference; in-out ones hold the caller's
// value and are replaced (an equal result leaves the same value in place).
#pragma once

#include "extension/canvas_values.h"

// The decomposed form: transform = translation × rotation × skew × scale.
struct ZnCanvasTransformParts {
  // Scale acts on a point first, because the rightmost factor of the product applies first. With
  // scale_x 2, translate_x 10 and no skew or rotation, x = 3 becomes 3 × 2 + 10 = 16.
  float scale_x;
  float scale_y;
  // Turns what is already scaled and skewed: with scale_x 2 and a quarter turn, about 1.5708, the
  // point (1, 0) ends at distance 2 along the y axis.
  float rotation;  // radians
  float skew_x;
  float skew_y;
  // Added last, so no other part alters it: the origin lands exactly on (translate_x,
  // translate_y).
  float translate_x;
  float translate_y;
};

// Elementary transforms and the product a × b (b applies first).
ZnGAffineTransform ZnCanvasTransformMultiplied(const ZnGAffineTransform& a, const ZnGAffineTransform& b);
// Undoes the mapping: where t takes x = 3 to 16 by scale 2 and shift 10, the inverse gives (16 −
// 10) / 2 = 3. A transform that flattens the plane, such as a scale by 0, has no mathematical
// inverse, and the signature carries no success flag.
ZnGAffineTransform ZnCanvasTransformInverse(const ZnGAffineTransform& t);
// False, with TransformDecomposeError thrown, when the transform has no
// such form.
bool ZnCanvasTransformDecompose(const ZnGAffineTransform& t, ZnCanvasTransformParts* r_parts);
// The counterpart of ZnCanvasTransformDecompose. The factor order must match in both: shifting by
// 10 before scaling by 2 would take x = 3 to 26 instead of 16.
ZnGAffineTransform ZnCanvasTransformCompose(const ZnCanvasTransformParts& parts);

// For native callers.
void ZnCanvasRectangleGetFloatRect(ZnCanvasRectangleRef rectangle, ZnGRectangle* r_rectangle);
// Takes the typed reference, not a ZnValueRef, so the caller has to know already that its value is
// a point.
void ZnCanvasPointGetFloatPoint(ZnCanvasPointRef point, ZnGPoint* r_point);

// ---- Rectangles ---------------------------------------------------------------
ZN_API void ZnCanvasRectangleMakeWithLTRB(float left, float top, float right, float bottom, ZnValueRef* r_rectangle);
ZN_API void ZnCanvasRectangleMakeWithList(ZnValueRef list, ZnValueRef* r_rectangle);
ZN_API void ZnCanvasRectangleGetLeft(ZnValueRef rectangle, float* r_value);
ZN_API void ZnCanvasRectangleGetTop(ZnValueRef rectangle, float* r_value);
ZN_API void ZnCanvasRectangleGetRight(ZnValueRef rectangle, float* r_value);
ZN_API void ZnCanvasRectangleGetBottom(ZnValueRef rectangle, float* r_value);
// The distance between the edges: a rectangle made with left 10, top 20, right 110, bottom 70 has
// width 100 and height 50.
ZN_API void ZnCanvasRectangleGetWidth(ZnValueRef rectangle, float* r_value);
ZN_API void ZnCanvasRectangleGetHeight(ZnValueRef rectangle, float* r_value);
// The rectangle is replaced in the caller's slot, so a pointer copied out before the call does not
// show the new edge; read the slot again.
ZN_API void ZnCanvasRectangleSetLeft(float value, ZnValueRef* x_rectangle);
ZN_API void ZnCanvasRectangleSetTop(float value, ZnValueRef* x_rectangle);
ZN_API void ZnCanvasRectangleSetRight(float value, ZnValueRef* x_rectangle);
ZN_API void ZnCanvasRectangleSetBottom(float value, ZnValueRef* x_rectangle);
ZN_API void ZnCanvasRectangleSetWidth(float value, ZnValueRef* x_rectangle);
ZN_API void ZnCanvasRectangleSetHeight(float value, ZnValueRef* x_rectangle);

// ---- Points -------------------------------------------------------------------
ZN_API void ZnCanvasPointMake(float x, float y, ZnValueRef* r_point);
ZN_API void ZnCanvasPointMakeWithList(ZnValueRef list, ZnValueRef* r_point);
ZN_API void ZnCanvasPointGetX(ZnValueRef point, float* r_value);
ZN_API void ZnCanvasPointGetY(ZnValueRef point, float* r_value);
ZN_API void ZnCanvasPointSetX(float value, ZnValueRef* x_point);
ZN_API void ZnCanvasPointSetY(float value, ZnValueRef* x_point);

// ---- Transforms -----------------------------------------------------------------
ZN_API void ZnCanvasTransformMakeIdentity(ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeScale(float sx, float sy, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeScaleWithList(ZnValueRef list, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeRotation(float angle, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeTranslation(float tx, float ty, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeTranslationWithList(ZnValueRef list, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeSkew(float kx, float ky, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeSkewWithList(ZnValueRef list, ZnValueRef* r_transform);
// The identity is 1, 0, 0, 1, 0, 0; tx and ty are the translation.
ZN_API void ZnCanvasTransformMakeWithMatrixValues(float a, float b, float c, float d, float tx, float ty,
                                                  ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMakeWithMatrixAsList(ZnValueRef list, ZnValueRef* r_transform);
ZN_API void ZnCanvasTransformMultiply(ZnValueRef a, ZnValueRef b, ZnValueRef* r_transform);
// Writes its result over the first operand's slot, where ZnCanvasTransformMultiply leaves both
// operands and hands out a separate transform.
ZN_API void ZnCanvasTransformConcat(ZnValueRef* x_transform, ZnValueRef b);
ZN_API void ZnCanvasTransformScale(ZnValueRef* x_transform, float sx, float sy);
ZN_API void ZnCanvasTransformScaleWithList(ZnValueRef* x_transform, ZnValueRef list);
ZN_API void ZnCanvasTransformRotate(ZnValueRef* x_transform, float angle);
ZN_API void ZnCanvasTransformTranslate(ZnValueRef* x_transform, float tx, float ty);
ZN_API void ZnCanvasTransformTranslateWithList(ZnValueRef* x_transform, ZnValueRef list);
ZN_API void ZnCanvasTransformSkew(ZnValueRef* x_transform, float kx, float ky);
ZN_API void ZnCanvasTransformSkewWithList(ZnValueRef* x_transform, ZnValueRef list);
ZN_API void ZnCanvasTransformGetMatrixAsList(ZnValueRef transform, ZnValueRef* r_list);
ZN_API void ZnCanvasTransformSetMatrixAsList(ZnValueRef list, ZnValueRef* x_transform);
ZN_API void ZnCanvasTransformGetInverse(ZnValueRef transform, ZnValueRef* r_transform);
// Scale is not simply the matrix entries a and d: a pure quarter turn has 0 in both places, yet it
// scales by 1 and 1.
ZN_API void ZnCanvasTransformGetScaleAsList(ZnValueRef transform, ZnValueRef* r_list);
ZN_API void ZnCanvasTransformSetScaleAsList(ZnValueRef list, ZnValueRef* x_transform);
ZN_API void ZnCanvasTransformGetRotation(ZnValueRef transform, float* r_angle);
// Sets the angle, where ZnCanvasTransformRotate turns further from the present one.
ZN_API void ZnCanvasTransformSetRotation(float angle, ZnValueRef* x_transform);
ZN_API void ZnCanvasTransformGetSkewAsList(ZnValueRef transform, ZnValueRef* r_list);
ZN_API void ZnCanvasTransformSetSkewAsList(ZnValueRef list, ZnValueRef* x_transform);
// Equal to the tx and ty entries of the matrix, since translation is the leftmost factor.
ZN_API void ZnCanvasTransformGetTranslationAsList(ZnValueRef transform, ZnValueRef* r_list);
ZN_API void ZnCanvasTransformSetTranslationAsList(ZnValueRef list, ZnValueRef* x_transform);
