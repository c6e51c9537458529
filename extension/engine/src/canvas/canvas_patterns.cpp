// Patterns of the canvas module: an image tiled through a transform that
// maps the image's space to user space.
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "foundation/foundation.h"

namespace {

// Wraps the plain transform in a temporary value, since patterns are made from values, and gives
// the finished pattern to the caller. If either creation fails, r_pattern is left as it was.
void MakePattern(ZnValueRef image, const ZnGAffineTransform& transform, ZnValueRef* r_pattern) {
  ZnValueRef made_transform = nullptr;
  if (!ZnCanvasTransformCreate(transform, &made_transform)) return;
  ZnValueRef made = nullptr;
  if (ZnCanvasPatternCreate(image, made_transform, &made)) *r_pattern = made;
  // The temporary's reference is given up whether or not the pattern was made.
  ZnValueRelease(made_transform);
}

// Changes a pattern by making a new one and putting it in x_pattern's place. The image or
// transform passed in may be borrowed from the old pattern, so the new one has to exist before the
// old one is replaced. If it cannot be made, x_pattern keeps its old value.
void StorePattern(ZnValueRef image, ZnValueRef transform, ZnValueRef* x_pattern) {
  ZnValueRef made = nullptr;
  if (ZnCanvasPatternCreate(image, transform, &made)) ZnCanvasStoreInOut(x_pattern, made);
}

// The pattern's transform times b.
void StoreProduct(ZnValueRef* x_pattern, const ZnGAffineTransform& b) {
  // The stored transform is the left operand. Matrix products do not commute, so swapping the
  // operands would change the result, for instance with a rotation and a translation.
  ZnGAffineTransform t = ZnCanvasTransformGet(ZnCanvasPatternGetTransformValue(*x_pattern));
  ZnValueRef made_transform = nullptr;
  if (!ZnCanvasTransformCreate(ZnCanvasTransformMultiplied(t, b), &made_transform)) return;
  StorePattern(ZnCanvasPatternGetImageValue(*x_pattern), made_transform, x_pattern);
  ZnValueRelease(made_transform);
}

}  // namespace

void ZnCanvasPatternMakeWithTransformedImage(ZnValueRef image, const ZnGAffineTransform& transform,
                                             ZnValueRef* r_pattern) {
  MakePattern(image, transform, r_pattern);
}

void ZnCanvasPatternMakeWithImage(ZnValueRef image, ZnValueRef* r_pattern) {
  ZnValueRef made = nullptr;
  // The identity value is borrowed, so nothing is released here, unlike the temporary in
  // MakePattern.
  if (ZnCanvasPatternCreate(image, ZnCanvasIdentityTransform(), &made)) *r_pattern = made;
}

void ZnCanvasPatternMakeWithTransformedImage(ZnValueRef image, ZnValueRef transform, ZnValueRef* r_pattern) {
  ZnValueRef made = nullptr;
  if (ZnCanvasPatternCreate(image, transform, &made)) *r_pattern = made;
}

void ZnCanvasPatternMakeWithScaledImage(ZnValueRef image, float sx, float sy, ZnValueRef* r_pattern) {
  MakePattern(image, ZnGAffineTransformMakeScale(sx, sy), r_pattern);
}

void ZnCanvasPatternMakeWithImageScaledWithList(ZnValueRef image, ZnValueRef list, ZnValueRef* r_pattern) {
  // Neither number has a value until the list has been read, so both may be used only after a
  // successful parse. A list that cannot be read leaves r_pattern untouched.
  float sx, sy;
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasPatternMakeWithScaledImage(image, sx, sy, r_pattern);
}

void ZnCanvasPatternMakeWithRotatedImage(ZnValueRef image, float angle, ZnValueRef* r_pattern) {
  MakePattern(image, ZnGAffineTransformMakeRotation(angle), r_pattern);
}

void ZnCanvasPatternMakeWithTranslatedImage(ZnValueRef image, float tx, float ty, ZnValueRef* r_pattern) {
  MakePattern(image, ZnGAffineTransformMakeTranslation(tx, ty), r_pattern);
}

void ZnCanvasPatternMakeWithImageTranslatedWithList(ZnValueRef image, ZnValueRef list, ZnValueRef* r_pattern) {
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasPatternMakeWithTranslatedImage(image, tx, ty, r_pattern);
}

// The caller gets a reference of its own and has to release it.
void ZnCanvasPatternGetImage(ZnValueRef pattern, ZnValueRef* r_image) {
  *r_image = ZnValueRetain(ZnCanvasPatternGetImageValue(pattern));
}

void ZnCanvasPatternGetTransform(ZnValueRef pattern, ZnValueRef* r_transform) {
  *r_transform = ZnValueRetain(ZnCanvasPatternGetTransformValue(pattern));
}

void ZnCanvasPatternSetImage(ZnValueRef image, ZnValueRef* x_pattern) {
  // The old pattern's transform carries over, so the new image is tiled the same way.
  StorePattern(image, ZnCanvasPatternGetTransformValue(*x_pattern), x_pattern);
}

void ZnCanvasPatternSetTransform(ZnValueRef transform, ZnValueRef* x_pattern) {
  StorePattern(ZnCanvasPatternGetImageValue(*x_pattern), transform, x_pattern);
}

void ZnCanvasPatternTransform(ZnValueRef* x_pattern, ZnValueRef transform) {
  StoreProduct(x_pattern, ZnCanvasTransformGet(transform));
}

void ZnCanvasPatternScale(ZnValueRef* x_pattern, float sx, float sy) {
  StoreProduct(x_pattern, ZnGAffineTransformMakeScale(sx, sy));
}

void ZnCanvasPatternScaleWithList(ZnValueRef* x_pattern, ZnValueRef list) {
  float sx, sy;
  if (ZnCanvasScaleFromList(list, &sx, &sy)) ZnCanvasPatternScale(x_pattern, sx, sy);
}

void ZnCanvasPatternRotate(ZnValueRef* x_pattern, float angle) {
  StoreProduct(x_pattern, ZnGAffineTransformMakeRotation(angle));
}

void ZnCanvasPatternTranslate(ZnValueRef* x_pattern, float tx, float ty) {
  StoreProduct(x_pattern, ZnGAffineTransformMakeTranslation(tx, ty));
}

void ZnCanvasPatternTranslateWithList(ZnValueRef* x_pattern, ZnValueRef list) {
  // As with scaling, a list that cannot be read leaves the pattern unchanged.
  float tx, ty;
  if (ZnCanvasTranslationFromList(list, &tx, &ty)) ZnCanvasPatternTranslate(x_pattern, tx, ty);
}
