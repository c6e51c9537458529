// Fill patterns: counting, and the image a pattern paints with at a
// device scale.
#include "render/fill_pattern.h"

#include <cmath>
#include <cstdlib>

#include "graphics/context.h"

namespace {

// The frame's image resampled under the transform into a new image over
// the transformed bounds; r_offset is where those bounds start.
bool Resample(ZnGImageRef image, const ZnGAffineTransform& transform, uint32_t filter, ZnGImageRef* r_image,
              ZnGPoint* r_offset) {
  // Transforms the image's rectangle to learn how large the new image must be. Bounds without any
  // pixel make no image, and the answer is then false.
  ZnGSize size = ZnGImageGetSize(image);
  ZnGRectangle bounds = ZnGRectangleApplyAffineTransform(ZnGRectangle{0.0f, 0.0f, size.width, size.height}, transform);
  ZnGIntegerRectangle pixels = ZnGRectangleGetIntegerBounds(bounds);
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreate(static_cast<uint32_t>(pixels.width), static_cast<uint32_t>(pixels.height), true, &context))
    return false;
  // Moves the origin of the bounds to the corner of the context; without it, a frame turned into
  // negative coordinates would fall outside the new image.
  ZnGContextTranslateCTM(context, static_cast<float>(-pixels.x), static_cast<float>(-pixels.y));
  ZnGContextConcatCTM(context, transform);
  ZnGContextDrawImage(context, image, ZnGRectangle{0.0f, 0.0f, size.width, size.height},
                      static_cast<ZnGImageFilter>(filter));
  // The context is checked after drawing and released on both outcomes. On success the new image
  // belongs to the caller.
  bool made = ZnGContextIsValid(context) && ZnGContextCopyImage(context, r_image);
  ZnGContextRelease(context);
  *r_offset = ZnGPoint{static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
  return made;
}

}  // namespace

// The pattern takes its own reference to the source and hands its first count to the caller. On
// failure r_pattern is not written.
bool ZnPatternCreateWithSource(ZnPatternSource* source, const ZnGAffineTransform& transform, uint32_t filter,
                               ZnPattern** r_pattern) {
  if (source == nullptr) return false;
  // The zeroed block leaves image and cached_image null, and the other functions tell the two
  // sorts of pattern apart by that.
  auto* pattern = static_cast<ZnPattern*>(std::calloc(1, sizeof(ZnPattern)));
  if (pattern == nullptr) return false;
  source->Retain();
  pattern->source = source;
  pattern->transform = transform;
  pattern->filter = filter;
  pattern->count = 1;
  *r_pattern = pattern;
  return true;
}

bool ZnPatternCreateWithImage(ZnGImageRef image, float scale, uint32_t filter, ZnPattern** r_pattern) {
  if (image == nullptr) return false;
  auto* pattern = static_cast<ZnPattern*>(std::calloc(1, sizeof(ZnPattern)));
  if (pattern == nullptr) return false;
  pattern->image = ZnGImageRetain(image);
  // The scale leads from image pixels to pattern units: at 0.5 an image 200 pixels wide covers 100
  // units.
  pattern->transform = ZnGAffineTransformMakeScale(scale, scale);
  pattern->filter = filter;
  pattern->count = 1;
  *r_pattern = pattern;
  return true;
}

ZnPattern* ZnPatternRetain(ZnPattern* pattern) {
  if (pattern != nullptr) ++pattern->count;
  return pattern;
}

// Only the last holder gets past the first line. It gives back the image, the turned copy kept by
// ZnPatternLockImage and the source, and then the block.
void ZnPatternRelease(ZnPattern* pattern) {
  if (pattern == nullptr || --pattern->count != 0) return;
  ZnGImageRelease(pattern->image);
  ZnGImageRelease(pattern->cached_image);
  if (pattern->source != nullptr) pattern->source->Release();
  std::free(pattern);
}

uint32_t ZnPatternGetFilter(const ZnPattern* pattern) { return pattern == nullptr ? 0 : pattern->filter; }

void ZnPatternCopyTransform(const ZnPattern* pattern, ZnGAffineTransform* r_transform) {
  *r_transform = pattern == nullptr ? ZnGAffineTransformMakeIdentity() : pattern->transform;
}

// Only an image can answer true; a pattern with a source counts as not opaque, whatever its frames
// hold.
bool ZnPatternIsOpaque(const ZnPattern* pattern) {
  return pattern != nullptr && pattern->image != nullptr && ZnGImageIsOpaque(pattern->image);
}

// Measures the pattern after its transform, rounded up to whole units: 101 pixels at scale 0.5 are
// 50.5 and answer 51. The results are left unwritten when there is no size.
bool ZnPatternGetSize(const ZnPattern* pattern, uint32_t* r_width, uint32_t* r_height) {
  if (pattern == nullptr) return false;
  uint32_t width = 0, height = 0;
  if (pattern->image != nullptr) {
    width = ZnGImageGetWidth(pattern->image);
    height = ZnGImageGetHeight(pattern->image);
  } else if (pattern->source == nullptr || !pattern->source->GetPixelSize(&width, &height)) {
    return false;
  }
  const ZnGRectangle bounds = ZnGRectangleApplyAffineTransformNormalised(
      ZnGRectangle{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, pattern->transform);
  *r_width = static_cast<uint32_t>(std::ceil(bounds.width));
  *r_height = static_cast<uint32_t>(std::ceil(bounds.height));
  return true;
}

// Adds the absolute parts for each axis and takes the larger sum. Scales of 2 and 3 give 3, and a
// turn by 45 degrees gives about 1.41, so turned patterns ask their source for a denser frame.
float ZnAffineTransformGetMaxScale(const ZnGAffineTransform& t) {
  return std::fmax(std::fabs(t.a) + std::fabs(t.c), std::fabs(t.b) + std::fabs(t.d));
}

// Answers an image with a reference for the caller and the transform from its pixels to the
// pattern's space. A successful call is paired with ZnPatternUnlockImage; after a false answer
// there is nothing to give back.
bool ZnPatternLockImage(ZnPattern* pattern, const ZnGAffineTransform& device, ZnGImageRef* r_image,
                        ZnGAffineTransform* r_transform) {
  if (pattern == nullptr) return false;
  if (pattern->image != nullptr) {
    *r_image = ZnGImageRetain(pattern->image);
    *r_transform = pattern->transform;
    return true;
  }
  if (pattern->source == nullptr) return false;
  // The device transform is joined in so that the source can choose a frame fitting the final size
  // on the device.
  float scale = ZnAffineTransformGetMaxScale(ZnGAffineTransformConcat(device, pattern->transform));
  ZnGImageRef frame = nullptr;
  float x_density = 1.0f;
  float y_density = 1.0f;
  if (!pattern->source->LockFrame(scale, &frame, &x_density, &y_density)) return false;
  // A density of 0 would make the division below infinite, so it counts as 1.
  if (x_density == 0.0f) x_density = 1.0f;
  if (y_density == 0.0f) y_density = 1.0f;
  // Frame pixels to pattern units.
  ZnGAffineTransform density = ZnGAffineTransformMakeScale(1.0f / x_density, 1.0f / y_density);
  bool locked = true;
  const ZnGAffineTransform& t = pattern->transform;
  // Without turn or skew the frame serves as it is. With density 2 its pixels are first halved
  // into units and then go through the pattern's transform.
  if (t.b == 0.0f && t.c == 0.0f) {
    *r_image = ZnGImageRetain(frame);
    *r_transform = ZnGAffineTransformConcat(pattern->transform, density);
  } else {
    // The turned copy is kept between calls and is only good for the density it was made at.
    if (pattern->cached_image != nullptr &&
        (pattern->cached_x_scale != x_density || pattern->cached_y_scale != y_density)) {
      ZnGImageRelease(pattern->cached_image);
      pattern->cached_image = nullptr;
    }
    if (pattern->cached_image == nullptr) {
      // The frame turned and skewed at its own density: S⁻¹ · T · S.
      ZnGAffineTransform inverse_density = ZnGAffineTransformMakeScale(x_density, y_density);
      // The rightmost transform acts first: pixels to units, the pattern's transform, then back to
      // pixels. For a plain turn with equal densities the scales cancel, and the copy keeps the
      // frame's resolution.
      ZnGAffineTransform resample =
          ZnGAffineTransformConcat(inverse_density, ZnGAffineTransformConcat(pattern->transform, density));
      ZnGImageRef copy = nullptr;
      ZnGPoint offset = {0.0f, 0.0f};
      if (Resample(frame, resample, pattern->filter, &copy, &offset)) {
        pattern->cached_image = copy;
        pattern->cached_x_scale = x_density;
        pattern->cached_y_scale = y_density;
        // The copy starts where the turned frame's bounds start.
        pattern->cached_transform = ZnGAffineTransformConcat(density, ZnGAffineTransformMakeTranslation(offset.x, offset.y));
      } else {
        // The outputs stay unwritten, but control still reaches the unlock below, so the frame is
        // given back on failure too.
        locked = false;
      }
    }
    if (locked) {
      *r_image = ZnGImageRetain(pattern->cached_image);
      *r_transform = pattern->cached_transform;
    }
  }
  // Every path after a successful LockFrame passes here. The caller's image has its own reference
  // by now, taken before the frame goes back.
  pattern->source->UnlockFrame(frame);
  return locked;
}

// Gives back the reference from ZnPatternLockImage. The source is not involved, since its frame
// was unlocked before that call returned.
void ZnPatternUnlockImage(ZnPattern* pattern, ZnGImageRef image) {
  if (pattern != nullptr) ZnGImageRelease(image);
}
